// Reading source files into the statement map: the main script and its
// includes, line by line, with comments removed, continued lines joined and
// preprocessor lines handed to the directive code.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

constexpr int CODE_RECURSIVE_INCLUDE = static_cast<int>(0x80000FABu);  // 4011
constexpr int CODE_INCLUDE_ACCESS = static_cast<int>(0x80000FACu);     // 4012
constexpr int CODE_NOT_ANSI = static_cast<int>(0x80000FA8u);           // 4008
constexpr int CODE_BINARY = static_cast<int>(0x80000FA9u);             // 4009
constexpr int CODE_OPEN_SECTION = static_cast<int>(0x84000FC8u);       // 4040
constexpr int CODE_JOIN_OVERFLOW = static_cast<int>(0x84000FCBu);      // 4043
constexpr int CODE_EARLY_END = static_cast<int>(0x84000FCCu);          // 4044

bool is_trailing_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

bool has_extension(const char* path, const char* extension) {
  char found[64];
  if (file::get_extension(path, found, sizeof found) <= 0) return false;
  for (size_t n = 0;; n++) {
    char a = found[n], b = extension[n];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 0x20);
    if (a != b) return false;
    if (a == 0) return true;
  }
}

// Include-loop test: the same file named twice. Delimiters of either kind
// are the same; Windows-form names (drive or UNC) compare without case.
bool same_file(const char* a, const char* b) {
  if (!*a || !*b) return false;
  bool fold = file::is_path_windows_qualified(a) || file::is_path_windows_qualified(b);
  for (;; ++a, ++b) {
    char x = *a == '\\' ? '/' : *a, y = *b == '\\' ? '/' : *b;
    if (fold) {
      if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 0x20);
      if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 0x20);
    }
    if (x != y) return false;
    if (x == 0) return true;
  }
}

// Step 1's content checks of an included file: 0, 4008 or 4009.
int check_include_text(const char* text, int size) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  if ((size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) ||
      (size >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))))
    return CODE_NOT_ANSI;
  int scan = size < SL_PP_BINARY_SCAN ? size : SL_PP_BINARY_SCAN;
  for (int n = 0; n < scan; n++) {
    unsigned char c = bytes[n];
    if (c < 31 && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r') return CODE_BINARY;
  }
  return 0;
}

}  // namespace

int script::load_include(const char* path) {
  if (path == nullptr) return ERROR_PARAMETER;
  int result = program.allocate();
  if (result < 0) return result;
  xStringPool* pool = nullptr;
  int file_index = 0;
  result = load_open_include(path, &pool, &file_index);
  if (result < 0) return result;

  sl_include_reader_s reader;
  reader.file = file_index;
  int size = pool->get_pool_size();
  char* text = size > 0 ? pool->get_string_pointer(0) : nullptr;
  reader.text = text;
  reader.writable = text;
  reader.size = text ? static_cast<int>(strnlen(text, static_cast<size_t>(size))) : 0;
  reader.resource_file = has_extension(path, ".rc") || has_extension(path, ".cxr");
  result = load_read_lines(&reader);
  if (result < 0) return result;
  // 7. A resource section still open at the end of the file.
  if (reader.in_section) log_error(reader.file, reader.section_line, CODE_OPEN_SECTION);
  return 0;
}

// Step 1: the file-table entry of the file and its text.
int script::load_open_include(const char* path, xStringPool** pool, int* file_index) {
  // The main script: the loader may have entered it already.
  if (program.efm.count() == 1 && program.epm.count() == 0 && std::strcmp(program.efm.at(0)->path, path) == 0) {
    if (program.efm.at(0)->pool == nullptr) program.efm.at(0)->pool = source;
    *pool = program.efm.at(0)->pool;
    *file_index = 0;
    return *pool ? 0 : ERROR_PARAMETER;
  }
  if (program.efm.count() == 0) {
    if (source == nullptr) return ERROR_PARAMETER;
    sl_file_s main_file{};
    std::snprintf(main_file.path, sizeof main_file.path, "%s", path);
    main_file.pool = source;
    *pool = source;
    *file_index = 0;
    return program.efm.append(&main_file, 1, nullptr);
  }
  for (int n = 0; n < program.efm.count(); n++) {
    if (same_file(program.efm.at(n)->path, path)) {
      set_extended_error_data("%s", path);
      return CODE_RECURSIVE_INCLUDE;
    }
  }
  auto* file_pool = new xStringPool("cx:include");
  int result = file_pool->append_from_file(path, file::FO_READ | file::FO_NO_ERROR_REPORT);
  if (result < 0) {
    delete file_pool;
    set_extended_error_data("'%s'", path);
    return CODE_INCLUDE_ACCESS;
  }
  int size = file_pool->get_pool_size();
  const char* text = size > 0 ? file_pool->get_string_pointer(0) : "";
  result = check_include_text(text, size);
  if (result < 0) {
    delete file_pool;
    set_extended_error_data("%s", path);
    return result;
  }
  sl_file_s entry{};
  std::snprintf(entry.path, sizeof entry.path, "%s", path);
  entry.pool = file_pool;
  result = program.efm.append(&entry, 1, file_index);
  if (result < 0) {
    delete file_pool;
    return result;
  }
  *pool = file_pool;
  return 0;
}

// Steps 3 to 6 for every line of the file.
int script::load_read_lines(sl_include_reader_s* reader) {
  std::string text;
  while (reader->position < reader->size) {
    int line = reader->line;
    int start = reader->position;
    int length = load_read_physical_line(reader, &text);
    int entry = -1;
    // Lines longer than a statement entry can measure are refused whole.
    int result = load_add_entry(*reader, line, start, length > 0xFFFF ? 0 : length, &entry);
    if (result < 0) return result;
    if (length > 0xFFFF) {
      log_error(reader->file, line, CODE_JOIN_OVERFLOW);
      program.epm.at(entry)->word |= SEP_CONSUMED | SEP_ERROR_MARKED;
      continue;
    }
    result = load_clean_line(reader, &text, entry);
    if (result < 0) return result;
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos || text[first] != '#') continue;
    result = load_directive(reader, entry, text.c_str() + first);
    if (result < 0) return result;
  }
  return 0;
}

// One line of the file from the reader's position, without its end (CR, LF
// or CR LF); the reader moves past it. The line's length.
int script::load_read_physical_line(sl_include_reader_s* reader, std::string* text) {
  int start = reader->position;
  int end = start;
  while (end < reader->size && reader->text[end] != '\r' && reader->text[end] != '\n') end++;
  text->assign(reader->text + start, static_cast<size_t>(end - start));
  int next = end;
  if (next < reader->size && reader->text[next] == '\r') next++;
  if (next < reader->size && reader->text[next] == '\n' && (next == end || reader->text[end] == '\r')) next++;
  reader->position = next;
  reader->line++;
  return end - start;
}

int script::load_add_entry(const sl_include_reader_s& reader, int line, int position, int length, int* entry) {
  sl_statement_s statement{};
  statement.file = static_cast<uint16_t>(reader.file);
  statement.length = static_cast<uint16_t>(length);
  statement.line = line;
  statement.position = position;
  statement.first_term = -1;
  statement.first_rule = -1;
  statement.first_datum = -1;
  if (reader.in_section || reader.resource_file) statement.word = SEP_RESOURCE_LINE;
  return program.epm.append(&statement, 1, entry);
}

// Steps 4 and 5: comments, joined lines and the cleaned text written back.
int script::load_clean_line(sl_include_reader_s* reader, std::string* text, int entry) {
  int start = program.epm.at(entry)->position;
  int line = program.epm.at(entry)->line;
  int state = 0;
  int position = 0;
  bool changed = false;
  for (;;) {
    int result = remove_comments(text->data(), &position, state);
    text->resize(std::strlen(text->c_str()));
    if (result < 0) {
      log_error(reader->file, line, result);
      program.epm.at(entry)->word |= SEP_ERROR_MARKED;
      break;
    }
    if (result == SL_PP_COMMENT_REMOVED) changed = true;
    if (result != SL_PP_IN_COMMENT && result != SL_PP_CONTINUED) break;
    changed = true;
    if (reader->position >= reader->size) {
      log_error(reader->file, line, CODE_EARLY_END);
      program.epm.at(entry)->word |= SEP_ERROR_MARKED;
      break;
    }
    std::string next;
    load_read_physical_line(reader, &next);
    if (text->size() + next.size() > static_cast<size_t>(SL_PP_LINE_LIMIT)) {
      log_error(reader->file, line, CODE_JOIN_OVERFLOW);
      program.epm.at(entry)->word |= SEP_ERROR_MARKED;
      break;
    }
    position = static_cast<int>(text->size());
    text->append(next);
    state = result == SL_PP_IN_COMMENT ? SL_PP_IN_COMMENT : 0;
  }
  if (changed) {
    while (!text->empty() && is_trailing_blank(text->back())) text->pop_back();
    // The cleaned text is never longer than the lines it came from.
    if (start + static_cast<int64_t>(text->size()) > reader->size) {
      mb::internal("script::load_include", 1, ERROR_CONDITION);
      return ERROR_CONDITION;
    }
    std::memcpy(reader->writable + start, text->data(), text->size());
    if (text->size() > 0xFFFF) {
      log_error(reader->file, line, CODE_JOIN_OVERFLOW);
      program.epm.at(entry)->word |= SEP_ERROR_MARKED;
      text->clear();
    }
    program.epm.at(entry)->length = static_cast<uint16_t>(text->size());
  }
  if (text->find_first_not_of(" \t\f\v") == std::string::npos) program.epm.at(entry)->word |= SEP_CONSUMED;
  return 0;
}
