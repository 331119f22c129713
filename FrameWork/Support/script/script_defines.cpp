// The define table of a script: SDK defines and #define names with their
// texts, found by bisection over the sorted prefix and a scan of the rest,
// replaced in the lexer's line, exported and traced back to their source.
#include "FrameWork/Support/script/script_defines.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_sdk_defines.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring_next_word.h"

namespace {

constexpr char SDK_HEADER_PATH[] = "Scripts/Includes/SDK/CadrelDefaultSDK.h";

}  // namespace

sl_define_atom_s::sl_define_atom_s() = default;
sl_define_atom_s::~sl_define_atom_s() = default;

namespace {

// Sets the define pool up with "--" first, so position 0 names no define.
int prepare_defines(sl_define_atom_s* state) {
  if (state->defines_ready) return 0;
  if (!state->define_pool) state->define_pool = std::make_unique<xStringPool>("s:dam");
  int result = state->define_pool->init_pool(sl_define_atom_s::DEFINE_POOL_SIZE);
  if (result < 0) return result;
  result = state->define_pool->put_string("--");
  if (result < 0) return result;
  try {
    state->defines.reserve(sl_define_atom_s::DEFINE_INDEX_SIZE);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  state->defines_ready = true;
  return 0;
}

const char* define_name(sl_define_atom_s* state, const sl_define_s& entry) {
  return state->define_pool->get_string_pointer(entry.name);
}

}  // namespace

int script::define_start() {
  sl_define_atom_s* state = defines_atoms.get();
  if (state->start == sl_define_atom_s::START_DONE) return 0;
  const bool sort = state->start == sl_define_atom_s::START_PENDING_SORTED;
  state->start = sl_define_atom_s::START_DONE;
  int result = define_import_sdk();
  if (result >= 0) result = define_add("x64", "", -1, -1);
  if (result >= 0 && sort) result = define_sort_list();
  return result < 0 ? result : 0;
}

int script::define_add(const char* name, const char* text, int file_index, int line) {
  if (name == nullptr) return ERROR_PARAMETER;
  if (text == nullptr) text = "";
  int result = define_start();
  if (result < 0) return result;
  sl_define_atom_s* state = defines_atoms.get();
  result = prepare_defines(state);
  if (result < 0) return result;
  sl_define_s entry{0, 0, static_cast<int32_t>(std::strlen(text)), file_index, line};
  result = state->define_pool->put_string(name, -1, &entry.name);
  if (result >= 0) result = state->define_pool->put_string(text, entry.text_length, &entry.text);
  if (result < 0) return result;
  try {
    state->defines.push_back(entry);
  } catch (const std::bad_alloc&) {
    mb::internal("xStringPool::index_set_last_position", 1, ERROR_MEMORY);
    return ERROR_MEMORY;
  }
  return 0;
}

int script::define_find(const char* name) {
  if (define_start() < 0) return ERROR_EOD;
  sl_define_atom_s* state = defines_atoms.get();
  if (name == nullptr || !state->defines_ready) return ERROR_EOD;
  int count = static_cast<int>(state->defines.size());
  int sorted = std::min<int>(state->sorted_count, count);
  int low = 0, high = sorted - 1;
  while (low <= high) {
    int middle = low + (high - low) / 2;
    int order = std::strcmp(name, define_name(state, state->defines[middle]));
    if (order == 0) return middle;
    if (order < 0)
      high = middle - 1;
    else
      low = middle + 1;
  }
  for (int at = sorted; at < count; ++at)
    if (std::strcmp(name, define_name(state, state->defines[at])) == 0) return at;
  return ERROR_EOD;
}

int script::define_sort_list() {
  sl_define_atom_s* state = defines_atoms.get();
  if (state->start != sl_define_atom_s::START_DONE) {
    state->start = sl_define_atom_s::START_PENDING_SORTED;
    return 0;
  }
  if (!state->defines_ready) return 0;
  // The pool's text does not move while sorting.
  const char* base = state->define_pool->get_string_pointer(0);
  auto by_name = [base](const sl_define_s& a, const sl_define_s& b) { return std::strcmp(base + a.name, base + b.name) < 0; };
  // The first sorted-count entries are in order (the SDK import, or any
  // prefix of an earlier sort): only the entries after them are sorted and
  // merged in, which orders the table as a stable sort of all of it would.
  auto middle = state->defines.begin() + std::min<size_t>(size_t(std::max(state->sorted_count, 0)), state->defines.size());
  std::stable_sort(middle, state->defines.end(), by_name);
  std::inplace_merge(state->defines.begin(), middle, state->defines.end(), by_name);
  return 0;
}

int script::define_reset() {
  sl_define_atom_s* state = defines_atoms.get();
  state->start = sl_define_atom_s::START_DONE;  // put in and cleared at once
  state->defines.clear();
  state->sorted_count = 0;
  state->sdk_count = 0;
  if (!state->defines_ready) return 0;
  state->define_pool->reset();
  return state->define_pool->put_string("--");
}

int script::define_get_count() {
  define_start();
  return static_cast<int>(defines_atoms->defines.size());
}

int script::define_get_sdk_count() {
  define_start();
  return defines_atoms->sdk_count;
}

const char* script::define_get_name(int index) {
  define_start();
  sl_define_atom_s* state = defines_atoms.get();
  if (index < 0 || index >= static_cast<int>(state->defines.size())) return nullptr;
  return define_name(state, state->defines[index]);
}

const char* script::define_get_text(int index) {
  define_start();
  sl_define_atom_s* state = defines_atoms.get();
  if (index < 0 || index >= static_cast<int>(state->defines.size())) return nullptr;
  return state->define_pool->get_string_pointer(state->defines[index].text);
}

// The word that the scanner just read ends at its position and is its
// length long; the define's text takes its place in the line.
int script::define_replace(next_word_s* word, int index, int line_size) {
  const char* text = define_get_text(index);
  if (word == nullptr || word->data == nullptr || text == nullptr || line_size <= 0) return ERROR_PARAMETER;
  int word_length = word->length;
  int start = word->position - word_length;
  int line_length = static_cast<int>(strnlen(word->data, line_size));
  if (line_length >= line_size || word_length < 0 || start < 0 || word->position > line_length)
    return ERROR_PARAMETER;
  int text_length = defines_atoms->defines[index].text_length;
  int d = text_length - word_length;
  if (line_length + d + 1 > line_size) return ERROR_OVERFLOW;
  char* at = word->data + start;
  std::memmove(at + text_length, at + word_length, line_length - word->position + 1);
  std::memcpy(at, text, text_length);
  if (word->stop_position != 0) word->stop_position += d;
  word->position += d;
  word->end_x += d;
  word->length = text_length;
  return 0;
}

int script::define_import_sdk() {
  const sl_sdk_define_image_s& image = script_sdk_defines::image();
  sl_define_atom_s* state = defines_atoms.get();
  int result = prepare_defines(state);
  if (result < 0) return result;
  // The image is the defines text as read in place: one copy of it in the
  // define pool, the places made when the program was compiled.
  int origin = 0;
  result = state->define_pool->put_string(image.text, image.size, &origin);
  if (result < 0) {
    mb::internal("xString::get_html_string", 2, result);
    return 0;
  }
  int before = define_get_count();
  try {
    state->defines.reserve(state->defines.size() + size_t(image.count));
    for (int n = 0; n < image.count; ++n) {
      const sl_sdk_define_place_s& place = image.places[n];
      state->defines.push_back(sl_define_s{origin + place.name, origin + place.text, place.text_length, -1, -1});
    }
  } catch (const std::bad_alloc&) {
    mb::internal("xStringPool::index_set_last_position", 1, ERROR_MEMORY);
    return ERROR_MEMORY;
  }
  // The rows are in name order; defines made before them are not, so the
  // bisection may rely on the whole table only after a sort.
  if (before > 0) {
    state->sorted_count = 0;
    define_sort_list();
  }
  state->sorted_count = static_cast<int32_t>(state->defines.size());
  state->sdk_count = state->sorted_count;
  return 0;
}

int script::define_export(const char* path) {
  if (path == nullptr) return ERROR_PARAMETER;
  int result = define_start();
  if (result < 0) return result;
  sl_define_atom_s* state = defines_atoms.get();
  if (state->sorted_count != static_cast<int>(state->defines.size())) define_sort_list();
  HANDLE file_handle = file::create(path, 1, &result, "Cadrel Export Defines");
  if (file_handle == INVALID_HANDLE_VALUE) return result < 0 ? result : ERROR_FILE_EXTERNAL;
  std::string line;
  for (const sl_define_s& entry : state->defines) {
    line = define_name(state, entry);
    line += ' ';
    line.append(state->define_pool->get_string_pointer(entry.text), entry.text_length);
    line += "\r\n";
    result = file::write(file_handle, line.data(), static_cast<int>(line.size()));
    if (result < 0) break;
  }
  file::close(file_handle);
  return result < 0 ? result : 0;
}

int script::get_define_source_info(int index, int* line, char* file_name, int* file_index) {
  define_start();
  sl_define_atom_s* state = defines_atoms.get();
  if (index < 0 || index >= static_cast<int>(state->defines.size())) {
    mb::internal("script::get_define_source_info", 1, -1);
    return ERROR_CONDITION;
  }
  const sl_define_s& entry = state->defines[index];
  if (line != nullptr) *line = entry.line;
  if (file_index != nullptr) *file_index = entry.file;
  if (file_name == nullptr) return 0;
  if (entry.file < 0) {
    std::snprintf(file_name, PATH_SIZE, "%s%s", support::program_folder().c_str(), SDK_HEADER_PATH);
    if (line != nullptr) *line = -1;
  } else if (entry.file == 0) {
    std::snprintf(file_name, PATH_SIZE, "%s", file_path);
  } else {
    // Included files are named by the loader's file table.
    file_name[0] = 0;
  }
  return 0;
}
