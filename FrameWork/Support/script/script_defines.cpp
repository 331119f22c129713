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
  state->defines_ready = true;
  return 0;
}

const sl_sdk_define_image_s& sdk_image() { return script_sdk_defines::image(); }

// A name or text of the table, from the pool or from the SDK image.
const char* text_at(const sl_define_atom_s* state, int32_t position) {
  if (position < 0) return sdk_image().text + (-int64_t(position) - 1);
  return state->define_pool->get_string_pointer(position);
}

const char* define_name(const sl_define_atom_s* state, const sl_define_s& entry) { return text_at(state, entry.name); }

int table_count(const sl_define_atom_s* state) { return state->image_count + static_cast<int>(state->defines.size()); }

sl_define_s image_row(int row) {
  const sl_sdk_define_place_s& place = sdk_image().places[row];
  return sl_define_s{-place.name - 1, -place.text - 1, place.text_length, -1, -1};
}

// The define at a table index (which the caller has checked): one of the
// sorted prefix, a merged define or an image row, or one of the tail.
sl_define_s entry_at(const sl_define_atom_s* state, int index) {
  const size_t merged = state->merged_at.size();
  if (index >= state->sorted_count) return state->defines[merged + size_t(index - state->sorted_count)];
  auto at = std::lower_bound(state->merged_at.begin(), state->merged_at.end(), index);
  const size_t before = size_t(at - state->merged_at.begin());
  if (at != state->merged_at.end() && *at == index) return state->defines[before];
  return image_row(index - static_cast<int>(before));
}

// How many image rows sort before a name or equal it.
int32_t image_rows_up_to(const sl_define_atom_s* state, const char* name) {
  // (Rows of a lower first byte all sort before the name, of a higher one
  // after it: the bisection reads the rows of its first byte alone.)
  int low = 0, high = state->image_count;
  if (high == sdk_image().count && high > 0) {
    const unsigned char first = static_cast<unsigned char>(name[0]);
    low = sdk_image().first_places[first];
    high = sdk_image().first_places[first + 1];
  }
  while (low < high) {
    int middle = low + (high - low) / 2;
    if (std::strcmp(sdk_image().text + sdk_image().places[middle].name, name) <= 0)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

// The table in index order as plain defines, with nothing sorted, so that
// image rows can be added beside them and everything sorted again.
void flatten(sl_define_atom_s* state) {
  std::vector<sl_define_s> all;
  all.reserve(size_t(table_count(state)));
  for (int at = 0; at < table_count(state); ++at) all.push_back(entry_at(state, at));
  state->defines.swap(all);
  state->merged_at.clear();
  state->image_count = 0;
  state->sorted_count = 0;
}

// Sorts the defines after the sorted prefix into it.
void merge_tail(sl_define_atom_s* state) {
  const size_t merged = state->merged_at.size();
  if (merged == state->defines.size()) return;
  // The sorted prefix is in order: the tail is sorted (stable) and merged
  // in after the equal names of the prefix, which orders the table as a
  // stable sort of all of it would. Each define keeps the count of image
  // rows before it, so its table index follows from its rank.
  struct placed {
    sl_define_s entry;
    int32_t image_before;
  };
  std::vector<placed> prefix, tail, all;
  prefix.reserve(merged);
  for (size_t k = 0; k < merged; ++k) prefix.push_back({state->defines[k], state->merged_at[k] - int32_t(k)});
  tail.reserve(state->defines.size() - merged);
  for (size_t k = merged; k < state->defines.size(); ++k) {
    const sl_define_s& entry = state->defines[k];
    tail.push_back({entry, image_rows_up_to(state, define_name(state, entry))});
  }
  auto by_name = [state](const placed& a, const placed& b) {
    return std::strcmp(define_name(state, a.entry), define_name(state, b.entry)) < 0;
  };
  std::stable_sort(tail.begin(), tail.end(), by_name);
  all.resize(prefix.size() + tail.size());
  std::merge(prefix.begin(), prefix.end(), tail.begin(), tail.end(), all.begin(), by_name);
  state->merged_at.resize(all.size());
  for (size_t rank = 0; rank < all.size(); ++rank) {
    state->defines[rank] = all[rank].entry;
    state->merged_at[rank] = int32_t(rank) + all[rank].image_before;
  }
  state->sorted_count = table_count(state);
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

namespace {

// The table indexes of the sorted prefix whose names start with the byte
// first (and from - to empty when none do): the image rows of that byte and
// the merged defines of it. The whole prefix when it is not the image with
// merged defines (a table flattened by an import after other defines).
void first_byte_span(const sl_define_atom_s* state, unsigned char first, int sorted, int* from, int* to) {
  const sl_sdk_define_image_s& image = sdk_image();
  const int merged = static_cast<int>(state->merged_at.size());
  *from = 0;
  *to = sorted;
  if (state->image_count != image.count || image.count == 0 || sorted != image.count + merged) return;
  // How many merged defines (in name order) start with a byte below b.
  auto merged_below = [state, merged](unsigned b) {
    int low = 0, high = merged;
    while (low < high) {
      const int middle = low + (high - low) / 2;
      if (static_cast<unsigned char>(define_name(state, state->defines[size_t(middle)])[0]) < b)
        low = middle + 1;
      else
        high = middle;
    }
    return low;
  };
  *from = image.first_places[first] + (merged == 0 ? 0 : merged_below(first));
  *to = image.first_places[first + 1] + (merged == 0 ? 0 : merged_below(first + 1u));
}

// True when the sorted prefix may hold the name: a name of the image (or
// of the few others its filter holds), or that of a merged define among
// those of its first byte (from - to, first_byte_span's).
bool sorted_may_hold(const sl_define_atom_s* state, int sorted, const char* name, int from, int to) {
  const sl_sdk_define_image_s& image = sdk_image();
  const int merged = static_cast<int>(state->merged_at.size());
  if (state->image_count != image.count || image.count == 0 || sorted != image.count + merged ||
      script_sdk_defines::name_filter_holds(image.name_filter, name))
    return true;
  const unsigned char first = static_cast<unsigned char>(name[0]);
  if (to - from == image.first_places[first + 1] - image.first_places[first]) return false;
  int low = 0, high = merged - 1;
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    const int order = std::strcmp(name, define_name(state, state->defines[size_t(middle)]));
    if (order == 0) return true;
    if (order < 0)
      high = middle - 1;
    else
      low = middle + 1;
  }
  return false;
}

}  // namespace

int script::define_find(const char* name) {
  if (define_start() < 0) return ERROR_EOD;
  sl_define_atom_s* state = defines_atoms.get();
  if (name == nullptr || !state->defines_ready) return ERROR_EOD;
  int count = table_count(state);
  int sorted = std::min<int>(state->sorted_count, count);
  // The bisection of the whole prefix, its steps outside the names of the
  // word's first byte taken without reading them: a name of a lower first
  // byte sorts before the word, one of a higher after it, as their
  // comparison would find.
  int from = 0, to = sorted;
  first_byte_span(state, static_cast<unsigned char>(name[0]), sorted, &from, &to);
  int low = 0, high = sorted - 1;
  // A word the image's filter turns away (most of a script's words) is in
  // the sorted prefix only if one of the merged defines has its name: when
  // none does, only the tail is searched, and nothing of the image is read.
  if (!sorted_may_hold(state, sorted, name, from, to)) high = -1;
  while (low <= high) {
    int middle = low + (high - low) / 2;
    int order = middle < from ? 1
                : middle >= to ? -1
                               : std::strcmp(name, define_name(state, entry_at(state, middle)));
    if (order == 0) return middle;
    if (order < 0)
      high = middle - 1;
    else
      low = middle + 1;
  }
  for (int at = sorted; at < count; ++at)
    if (std::strcmp(name, define_name(state, entry_at(state, at))) == 0) return at;
  return ERROR_EOD;
}

int script::define_sort_list() {
  sl_define_atom_s* state = defines_atoms.get();
  if (state->start != sl_define_atom_s::START_DONE) {
    state->start = sl_define_atom_s::START_PENDING_SORTED;
    return 0;
  }
  if (!state->defines_ready) return 0;
  try {
    merge_tail(state);
  } catch (const std::bad_alloc&) {
    mb::internal("script::define_sort_list", 1, ERROR_MEMORY);
    return ERROR_MEMORY;
  }
  return 0;
}

int script::define_reset() {
  sl_define_atom_s* state = defines_atoms.get();
  state->start = sl_define_atom_s::START_DONE;  // put in and cleared at once
  state->defines.clear();
  state->merged_at.clear();
  state->image_count = 0;
  state->sorted_count = 0;
  state->sdk_count = 0;
  if (!state->defines_ready) return 0;
  state->define_pool->reset();
  return state->define_pool->put_string("--");
}

int script::define_get_count() {
  define_start();
  return table_count(defines_atoms.get());
}

int script::define_get_sdk_count() {
  define_start();
  return defines_atoms->sdk_count;
}

const char* script::define_get_name(int index) {
  define_start();
  sl_define_atom_s* state = defines_atoms.get();
  if (index < 0 || index >= table_count(state)) return nullptr;
  return define_name(state, entry_at(state, index));
}

const char* script::define_get_text(int index) {
  define_start();
  sl_define_atom_s* state = defines_atoms.get();
  if (index < 0 || index >= table_count(state)) return nullptr;
  return text_at(state, entry_at(state, index).text);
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
  int text_length = entry_at(defines_atoms.get(), index).text_length;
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
  const sl_sdk_define_image_s& image = sdk_image();
  sl_define_atom_s* state = defines_atoms.get();
  int result = prepare_defines(state);
  if (result < 0) return result;
  // The image's rows are in name order and are read where they lie.
  if (table_count(state) == 0) {
    state->image_count = image.count;
    state->sorted_count = image.count;
    state->sdk_count = image.count;
    return 0;
  }
  // Defines made before the import: the rows join them and the whole table
  // is sorted.
  try {
    flatten(state);
    state->defines.reserve(state->defines.size() + size_t(image.count));
    for (int n = 0; n < image.count; ++n) state->defines.push_back(image_row(n));
    define_sort_list();
  } catch (const std::bad_alloc&) {
    mb::internal("xStringPool::index_set_last_position", 1, ERROR_MEMORY);
    return ERROR_MEMORY;
  }
  state->sorted_count = table_count(state);
  state->sdk_count = state->sorted_count;
  return 0;
}

int script::define_export(const char* path) {
  if (path == nullptr) return ERROR_PARAMETER;
  int result = define_start();
  if (result < 0) return result;
  sl_define_atom_s* state = defines_atoms.get();
  if (state->sorted_count != table_count(state)) define_sort_list();
  HANDLE file_handle = file::create(path, 1, &result, "Cadrel Export Defines");
  if (file_handle == INVALID_HANDLE_VALUE) return result < 0 ? result : ERROR_FILE_EXTERNAL;
  std::string line;
  for (int at = 0; at < table_count(state); ++at) {
    const sl_define_s entry = entry_at(state, at);
    line = define_name(state, entry);
    line += ' ';
    line.append(text_at(state, entry.text), entry.text_length);
    line += "\r\n";
    result = file::write(file_handle, line.data(), static_cast<int>(line.size()));
    if (result < 0) break;
  }
  result = file::finish(file_handle, result);
  return result < 0 ? result : 0;
}

int script::get_define_source_info(int index, int* line, char* file_name, int* file_index) {
  define_start();
  sl_define_atom_s* state = defines_atoms.get();
  if (index < 0 || index >= table_count(state)) {
    mb::internal("script::get_define_source_info", 1, -1);
    return ERROR_CONDITION;
  }
  const sl_define_s entry = entry_at(state, index);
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
