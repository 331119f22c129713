// Preprocessor directives: the directive word of a "#" line and what each
// does to its line (include, define, conditional compilation, resource
// sections), and skipping the lines of a branch that is not compiled.
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"

namespace {

constexpr int CODE_RESOLVE = static_cast<int>(0x84000FADu);          // 4013
constexpr int CODE_NAME_TOO_LONG = static_cast<int>(0x84000FAEu);    // 4014
constexpr int CODE_UNTITLED = static_cast<int>(0x84000FAFu);         // 4015
constexpr int CODE_DEFINE_NAME = static_cast<int>(0x84000FB5u);      // 4021
constexpr int CODE_DEFINE_TEXT = static_cast<int>(0x84000FB6u);      // 4022
constexpr int CODE_DEFINE_MISMATCH = static_cast<int>(0x84000FB7u);  // 4023
constexpr int CODE_IF_TERM = static_cast<int>(0x84000FBAu);          // 4026
constexpr int CODE_IF_EOF = static_cast<int>(0x84000FBBu);           // 4027
constexpr int CODE_ORPHAN_ENDIF = static_cast<int>(0x84000FBCu);     // 4028
constexpr int CODE_ORPHAN_ELSE = static_cast<int>(0x84000FBDu);      // 4029
constexpr int CODE_UNKNOWN_DIRECTIVE = static_cast<int>(0x84000FC6u);  // 4038
constexpr int CODE_OUT_OF_CONTEXT = static_cast<int>(0x84000FC7u);   // 4039
constexpr int CODE_INCLUDE_SYNTAX = static_cast<int>(0x84000FCAu);   // 4042
constexpr int SKIP_ELSE = 0;
constexpr int SKIP_ENDIF = 1;

// Letters, digits, "_", "$" and the Latin-1 letters make a directive word.
bool is_directive_char(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
         (c >= 192 && c != 215 && c != 247);
}

// A define name ends at white space or punctuation other than # $ @ _ `.
bool is_define_name_char(unsigned char c) {
  if (c <= ' ' || c == 0x7F) return false;
  if (c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  return c == '#' || c == '$' || c == '@' || c == '_' || c == '`';
}

const char* skip_directive_blanks(const char* text) {
  while (sl_pp_is_blank(*text)) text++;
  return text;
}

// The first blank-delimited word of a line, for counting nested conditionals.
std::string first_word(const std::string& line) {
  size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos) return std::string();
  size_t end = line.find_first_of(" \t", start);
  return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

// Step 6: the directive word and its effect on the line.
int script::load_directive(sl_include_reader_s* reader, int entry, const char* text) {
  int length = 1;
  while (is_directive_char(static_cast<unsigned char>(text[length]))) length++;
  const char* rest = skip_directive_blanks(text + length);
  int line = program.epm.at(entry)->line;
  int directive = sl_find_directive(text, length);
  uint32_t marks = SEP_CONSUMED;
  int result = 0;
  switch (directive) {
    case SL_DIRECTIVE_INCLUDE:
      return load_include_directive(reader, entry, rest);
    case SL_DIRECTIVE_DEFINE:
      result = load_set_define(rest, reader->file, line);
      break;
    case SL_DIRECTIVE_IFDEF:
    case SL_DIRECTIVE_IFNDEF:
    case SL_DIRECTIVE_ELSE:
    case SL_DIRECTIVE_ENDIF:
      return load_conditional(reader, entry, directive, rest);
    case SL_DIRECTIVE_BEGINRESOURCE:
    case SL_DIRECTIVE_RESOURCE:
      if (reader->in_section) result = CODE_OUT_OF_CONTEXT;
      reader->in_section = true;
      if (result == 0) reader->section_line = line;
      break;
    case SL_DIRECTIVE_ENDRESOURCE:
      if (!reader->in_section) result = CODE_OUT_OF_CONTEXT;
      reader->in_section = false;
      break;
    case SL_DIRECTIVE_PRAGMA:
      result = load_pragma(rest, reader->file, line);
      if (result == SL_PP_CODE_DISABLE) {
        program.epm.at(entry)->word |= SEP_ERROR_MARKED | SEP_CONSUMED;
        return result;
      }
      marks = result < 0 ? SEP_ERROR_MARKED : SEP_ERROR_MARKED | SEP_CONSUMED;
      break;
    case SL_DIRECTIVE_UNDEF:
      return 0;
    default:  // unknown words, and #if and #elif, which are not supported
      result = CODE_UNKNOWN_DIRECTIVE;
      break;
  }
  if (result < 0) {
    if (IsSevere(result)) return result;
    log_error(reader->file, line, result);
    marks |= SEP_ERROR_MARKED;
  }
  program.epm.at(entry)->word |= marks;
  return 0;
}

// #include: the file is read now, its lines entered before this line's
// successors.
int script::load_include_directive(sl_include_reader_s* reader, int entry, const char* rest) {
  char name[PATH_SIZE];
  int line = program.epm.at(entry)->line;
  uint32_t marks = SEP_CONSUMED | SEP_INCLUDE_LINE;
  int result = load_include_get_filename(rest, name);
  if (result >= 0) {
    char extension[16];
    if (file::get_extension(name, extension, sizeof extension) > 0 &&
        (extension[1] | 0x20) == 'r' && (extension[2] | 0x20) == 'c' && extension[3] == 0)
      marks |= SEP_RC_INCLUDE;
    result = load_include(name);
  }
  if (result < 0) {
    if (IsSevere(result) || result == SL_PP_CODE_DISABLE) {
      program.epm.at(entry)->word |= marks;
      return result;
    }
    log_error(reader->file, line, result);
    marks |= SEP_ERROR_MARKED;
  }
  program.epm.at(entry)->word |= marks;
  return 0;
}

int script::load_include_get_filename(const char* text, char* name) {
  if (text == nullptr || name == nullptr) return ERROR_PARAMETER;
  name[0] = 0;
  std::string given(text);
  while (!given.empty() && sl_pp_is_blank(given.back())) given.pop_back();
  if (given.size() < 3) return CODE_INCLUDE_SYNTAX;
  char open = given.front(), close = given.back();
  if (!((open == '"' && close == '"') || (open == '<' && close == '>'))) return CODE_INCLUDE_SYNTAX;
  std::string inner = given.substr(1, given.size() - 2);
  if (open == '<') {
    // Without a program folder there is nothing to join to.
    std::string program = support::program_folder();
    if (program.empty()) return CODE_RESOLVE;
    std::string folder = program + "Script/Include/";
    int result = file::cat_paths(folder.c_str(), inner.c_str(), name, PATH_SIZE);
    return result < 0 ? CODE_RESOLVE : 0;
  }
  // A qualified name is taken as it stands; a relative one is joined to the
  // main script's folder.
  if (file::is_path_windows_qualified(inner.c_str()) || inner[0] == '/') {
    if (inner.size() > PATH_SIZE - 1) return CODE_NAME_TOO_LONG;
    std::memcpy(name, inner.c_str(), inner.size() + 1);
    return 0;
  }
  const char* main_path = program.efm.count() > 0 ? program.efm.at(0)->path : file_path;
  if (main_path[0] == 0) return CODE_UNTITLED;
  char folder[PATH_SIZE];
  if (file::get_path(main_path, folder, sizeof folder) < 0) return CODE_UNTITLED;
  int result = file::add_paths(folder, inner.c_str(), name, PATH_SIZE);
  if (result == ERROR_OVERFLOW || result == static_cast<int>(0x80080000u)) return CODE_NAME_TOO_LONG;
  return result < 0 ? CODE_RESOLVE : 0;
}

int script::load_set_define(const char* text, int file_index, int line) {
  if (text == nullptr) return CODE_DEFINE_NAME;
  text = skip_directive_blanks(text);
  int length = 0;
  while (is_define_name_char(static_cast<unsigned char>(text[length]))) length++;
  if (length == 0 || length > SL_PP_DEFINE_NAME_MAX) return CODE_DEFINE_NAME;
  std::string name(text, static_cast<size_t>(length));
  std::string value(skip_directive_blanks(text + length));
  while (!value.empty() && sl_pp_is_blank(value.back())) value.pop_back();
  if (value.size() > static_cast<size_t>(SL_PP_DEFINE_TEXT_MAX)) return CODE_DEFINE_TEXT;
  int index = define_find(name.c_str());
  if (index < 0) return define_add(name.c_str(), value.c_str(), file_index, line);
  const char* earlier = define_get_text(index);
  if (earlier != nullptr && value == earlier) return 0;
  // The first definition stays.
  int earlier_line = -1, earlier_file = -1;
  get_define_source_info(index, &earlier_line, nullptr, &earlier_file);
  if (earlier_file < 0)
    set_extended_error_data("[Orginally defined in SDK]");
  else
    set_extended_error_data("[Orginally defined at line %d]", earlier_line + 1);
  log_error(file_index, line, CODE_DEFINE_MISMATCH);
  return 0;
}

int script::load_get_if_term(const char* text, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return ERROR_PARAMETER;
  buffer[0] = 0;
  if (text == nullptr) return CODE_IF_TERM;
  text = skip_directive_blanks(text);
  int length = 0;
  while (text[length] && !sl_pp_is_blank(text[length])) length++;
  if (length == 0 || length >= size) return CODE_IF_TERM;
  std::memcpy(buffer, text, static_cast<size_t>(length));
  buffer[length] = 0;
  return 0;
}

// #ifdef, #ifndef, #else and #endif.
int script::load_conditional(sl_include_reader_s* reader, int entry, int directive, const char* rest) {
  int line = program.epm.at(entry)->line;
  program.epm.at(entry)->word |= SEP_CONSUMED | SEP_CONDITIONAL_DIRECTIVE;
  int result = 0;
  if (directive == SL_DIRECTIVE_IFDEF || directive == SL_DIRECTIVE_IFNDEF) {
    char name[SL_PP_IF_TERM_SIZE];
    result = load_get_if_term(rest, name, sizeof name);
    if (result == 0) {
      uint32_t code = 0;
      bool defined = define_find(name) >= 0 || keyword_to_token(name, &code) == 0 ||
                     (reader->file > 0 && std::strcmp(name, "_INCLUDE_FILE") == 0);
      if (defined == (directive == SL_DIRECTIVE_IFDEF)) {
        reader->open_conditionals++;
        return 0;
      }
      result = load_skip_to_end_if(reader);
      if (result == SKIP_ELSE) reader->open_conditionals++;
    }
  } else if (directive == SL_DIRECTIVE_ELSE) {
    if (reader->open_conditionals == 0) {
      result = CODE_ORPHAN_ELSE;
    } else {
      // The branch just read was compiled: its else branch is skipped.
      reader->open_conditionals--;
      while ((result = load_skip_to_end_if(reader)) == SKIP_ELSE)
        log_error(reader->file, reader->line - 1, CODE_ORPHAN_ELSE);
    }
  } else if (reader->open_conditionals == 0) {
    result = CODE_ORPHAN_ENDIF;
  } else {
    reader->open_conditionals--;
  }
  if (result >= 0) return 0;
  if (IsSevere(result)) return result;
  log_error(reader->file, line, result);
  program.epm.at(entry)->word |= SEP_ERROR_MARKED;
  return 0;
}

// Reads past the lines of a branch that is not compiled, to the "#else"
// (SKIP_ELSE) or "#endif" (SKIP_ENDIF) of its own level; the lines get no
// statement map entries.
int script::load_skip_to_end_if(sl_include_reader_s* reader) {
  int nesting = 0;
  std::string text;
  while (reader->position < reader->size) {
    load_read_physical_line(reader, &text);
    int state = 0, position = 0;
    for (;;) {
      int result = remove_comments(text.data(), &position, state);
      text.resize(std::strlen(text.c_str()));
      if (result != SL_PP_IN_COMMENT && result != SL_PP_CONTINUED) break;
      if (reader->position >= reader->size || text.size() > static_cast<size_t>(SL_PP_LINE_LIMIT)) break;
      std::string next;
      load_read_physical_line(reader, &next);
      position = static_cast<int>(text.size());
      text.append(next);
      state = result == SL_PP_IN_COMMENT ? SL_PP_IN_COMMENT : 0;
    }
    std::string word = first_word(text);
    if (word == "#if" || word == "#ifdef" || word == "#ifndef") {
      nesting++;
    } else if (word == "#endif") {
      if (nesting == 0) return SKIP_ENDIF;
      nesting--;
    } else if (word == "#else" && nesting == 0) {
      return SKIP_ELSE;
    }
  }
  return CODE_IF_EOF;
}
