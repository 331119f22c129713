// Reading resource definitions: their lines from the source map, logging
// their errors, and the value readers of dialog definitions (numbers, ids,
// positions, style expressions and quoted texts with their escapes).
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/strings/xstring_integer.h"
#include "FrameWork/Support/strings/xstring_char_class.h"

namespace {

constexpr uint32_t SCRIPT_SYNTAX_ERROR = 0x84000000u;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// ---- Lines and errors ----

int script::resource_log_error(int line, int message, const char* text) {
  if (text != nullptr && text[0] != 0 && extended_error_text[0] == 0) set_extended_error_data("[%s]", text);
  int code = static_cast<int>(SCRIPT_SYNTAX_ERROR | static_cast<uint32_t>(message));
  log_error(line, code);
  return code | ERROR_REPORTED;
}

int script::resource_read_line(sl_resource_reader_s* reader, int statement) {
  sl_statement_s* entry = program.epm.at(statement);
  if (entry == nullptr) return ERROR_PARAMETER;
  sl_file_s* source = program.efm.at(entry->file);
  const char* text = source && source->pool ? source->pool->get_string_pointer(entry->position) : nullptr;
  reader->scan.line.assign(text ? text : "", text ? entry->length : 0);
  reader->scan.position = 0;
  reader->scan.word[0] = 0;
  reader->statement = statement;
  return 0;
}

int script::resource_next_line(sl_resource_reader_s* reader) {
  for (int next = reader->statement + 1;; next++) {
    if (next >= program.epm.count()) return resource_log_error(program.epm.count() - 1, SL_RES_M_MISSING, "");
    const sl_statement_s* entry = program.epm.at(next);
    // A definition ends with its file or its resource section.
    if (entry->file != reader->file || !(entry->word & SEP_RESOURCE_LINE))
      return resource_log_error(reader->statement, 5001, "Unexpected End of File");
    int result = resource_read_line(reader, next);
    if (result < 0) return result;
    if (load_dialog_is_eol(reader)) continue;
    // Directives (a #define or #ifdef between the lines) were carried out by
    // the preprocessor; #endresource closes the section.
    if (entry->word & SEP_CONSUMED) {
      size_t at = reader->scan.line.find_first_not_of(" \t");
      if (reader->scan.line.compare(at, 12, "#endresource") == 0)
        return resource_log_error(reader->statement, 5001, "Unexpected End of File");
      continue;
    }
    return 0;
  }
}

int script::load_dialog_is_eol(sl_resource_reader_s* reader) {
  const std::string& line = reader->scan.line;
  size_t at = reader->scan.position;
  while (at < line.size() && is_blank(line[at])) at++;
  return at >= line.size() ? 1 : 0;
}

int script::load_dialog_check_eol(sl_resource_reader_s* reader) {
  return load_dialog_is_eol(reader) ? 0 : -5005;
}

// ---- Words ----

namespace {

// The next word: its length, 0 at the end of the line, or the negated
// message id of a word too long for the scanner.
int next_dialog_word(script* owner, sl_resource_reader_s* reader) {
  int result = owner->process_resources_next_term(&reader->scan);
  if (result == ERROR_EOD) return 0;
  if (result < 0) return -SL_RES_M_TOO_LARGE;
  return result;
}

// The next word without moving past it (a define in it stays expanded).
int peek_word(script* owner, sl_resource_reader_s* reader) {
  size_t kept = reader->scan.position;
  int result = next_dialog_word(owner, reader);
  reader->scan.position = kept;
  return result;
}

int read_comma(script* owner, sl_resource_reader_s* reader, uint32_t flags) {
  if (!(flags & SL_DLG_COMMA)) return 0;
  int result = next_dialog_word(owner, reader);
  if (result < 0) return result;
  if (result == 0) return -SL_RES_M_MISSING;
  return std::strcmp(reader->scan.word, ",") == 0 ? 0 : -SL_RES_M_SYNTAX;
}

// The optional comma, then the parameter's word, which must be there:
// the scanner's positive answer with the word in place, or a negative
// message number.
int read_param_word(script* owner, sl_resource_reader_s* reader, uint32_t flags) {
  int result = read_comma(owner, reader, flags);
  if (result < 0) return result;
  result = next_dialog_word(owner, reader);
  if (result < 0) return result;
  return result == 0 ? -SL_RES_M_MISSING : result;
}

// A number word after an optional minus sign (a word of its own or joined
// to the digits): decimal digits only, as an unsigned value below 2^20.
int read_decimal(script* owner, sl_resource_reader_s* reader, bool* minus, uint32_t* value) {
  int result = next_dialog_word(owner, reader);
  if (result < 0) return result;
  if (result == 0) return -SL_RES_M_MISSING;
  const char* digits = reader->scan.word;
  *minus = digits[0] == '-';
  if (*minus && digits[1] == 0) {
    result = next_dialog_word(owner, reader);
    if (result < 0) return result;
    if (result == 0) return -SL_RES_M_MISSING;
    digits = reader->scan.word;
  } else if (*minus) {
    digits++;
  }
  if (digits[0] == 0) return -SL_RES_M_SYNTAX;
  uint32_t number = 0;
  for (const char* at = digits; *at; at++) {
    if (!xString::is_digit(*at)) return -SL_RES_M_SYNTAX;
    if (number < 0x100000) number = number * 10 + static_cast<uint32_t>(*at - '0');
  }
  *value = number;
  return 0;
}

void cut_word(const char* word, size_t limit, char* out, size_t size) {
  if (std::strlen(word) > limit)
    std::snprintf(out, size, "%.*s...", static_cast<int>(limit), word);
  else
    std::snprintf(out, size, "%s", word);
}

}  // namespace

// ---- Value readers ----

int script::load_dialog_get_param(sl_resource_reader_s* reader, int16_t* value, uint32_t flags) {
  int result = read_comma(this, reader, flags);
  if (result < 0) return result;
  bool minus = false;
  uint32_t number = 0;
  result = read_decimal(this, reader, &minus, &number);
  if (result < 0) return result;
  if (minus && !(flags & SL_DLG_MINUS)) return -SL_RES_M_NEGATIVE;
  if (minus ? (number < 1 || number > 65536) : number > 32767) return -SL_RES_M_RANGE;
  *value = static_cast<int16_t>(static_cast<uint16_t>(minus ? 0x10000 - number : number));
  return 0;
}

int script::load_dialog_get_param(sl_resource_reader_s* reader, int32_t* value, uint32_t flags) {
  int result = read_param_word(this, reader, flags);
  if (result < 0) return result;
  std::string text = reader->scan.word;
  if (text == "-") {
    result = next_dialog_word(this, reader);
    if (result <= 0) return result < 0 ? result : -SL_RES_M_MISSING;
    text += reader->scan.word;
  }
  if (text[0] == '-' && !(flags & SL_DLG_MINUS)) return -SL_RES_M_NEGATIVE;
  const char* digits = text.c_str() + (text[0] == '-' ? 1 : 0);
  if (!xString::is_digit(digits[0])) return -SL_RES_M_SYNTAX;
  int number = 0;
  result = xString::text_to_int(text.c_str(), &number);
  if (result == ERROR_OVERFLOW) return -SL_RES_M_RANGE;
  if (result < 0) return -SL_RES_M_SYNTAX;
  *value = number;
  return 0;
}

int script::load_dialog_get_param(sl_resource_reader_s* reader, uint16_t* value, uint32_t flags) {
  int result = read_param_word(this, reader, flags);
  if (result < 0) return result;
  const char* word = reader->scan.word;
  uint32_t number = 0;
  if (word[0] == '-') return -SL_RES_M_SYNTAX;
  if (xString::is_digit(word[0])) {
    result = xString::text_to_int(word, &number);
    if (result == ERROR_OVERFLOW) return -SL_RES_M_RANGE;
    if (result < 0) return -SL_RES_M_SYNTAX;
  } else {
    result = load_dialog_translate_term(word, SL_DLG_CONTEXT_ANY, &number);
    if (result < 0) return result;
  }
  if (number > 0xFFFF) return -SL_RES_M_RANGE;
  *value = static_cast<uint16_t>(number);
  return 0;
}

// A style expression: terms joined by "|", "not" before a term clears its
// bits; it ends at the end of the line or before a ",".
int script::load_dialog_get_param(sl_resource_reader_s* reader, uint32_t* value, uint32_t flags, uint32_t contexts,
                                  uint32_t conflict) {
  int result = read_comma(this, reader, flags);
  if (result < 0) return result;
  for (;;) {
    result = next_dialog_word(this, reader);
    if (result < 0) return result;
    if (result == 0) return -SL_RES_M_MISSING;
    bool clear = xString::detail::equal_no_case(reader->scan.word, "not");
    if (clear) {
      result = next_dialog_word(this, reader);
      if (result < 0) return result;
      if (result == 0) return -SL_RES_M_MISSING;
    }
    const char* word = reader->scan.word;
    uint32_t term = 0;
    if (xString::is_digit(word[0])) {
      if (xString::text_to_int(word, &term) < 0) return -SL_RES_M_SYNTAX;
    } else if (word[0] == '-') {
      return -SL_RES_M_SYNTAX;
    } else {
      result = load_dialog_translate_term(word, contexts, &term);
      if (result < 0) return result;
    }
    if (term & conflict) {
      if (extended_error_text[0] == 0) set_extended_error_data("['%s']", word);
      return -SL_RES_M_CONFLICT;
    }
    *value = clear ? (*value & ~term) : (*value | term);
    result = peek_word(this, reader);
    if (result < 0) return result;
    if (result == 0 || std::strcmp(reader->scan.word, ",") == 0) return 0;
    if (std::strcmp(reader->scan.word, "|") != 0) return -SL_RES_M_OPERATOR;
    next_dialog_word(this, reader);
  }
}

// A quoted text into size / 2 UTF-16 units, escapes applied.
int script::load_dialog_get_param(sl_resource_reader_s* reader, char16_t* text, int size, uint32_t flags) {
  int result = read_param_word(this, reader, flags);
  if (result < 0) return result;
  const char* word = reader->scan.word;
  int length = result;
  if (length < 2 || (word[0] != '"' && word[0] != '\'') || word[length - 1] != word[0]) return -SL_RES_M_NOT_STRING;
  if (length - 2 >= size / 2) return -SL_RES_M_STRING_OVERFLOW;
  return load_dialog_translate_string(word + 1, length - 2, text);
}

int script::load_dialog_get_c_id(sl_resource_reader_s* reader, uint16_t* id, uint32_t flags) {
  int result = read_param_word(this, reader, flags);
  if (result < 0) return result;
  std::string word = reader->scan.word;
  if (word == "-") {
    result = next_dialog_word(this, reader);
    if (result < 0) return result;
    word += reader->scan.word;
  }
  if (word == "-1") {
    *id = 0xFFFF;
    return 0;
  }
  uint32_t number = 0;
  if (xString::is_digit(word[0])) {
    result = xString::text_to_int(word.c_str(), &number);
    if (result == ERROR_OVERFLOW || (result >= 0 && number > 0xFFFF)) return -SL_RES_M_RANGE;
    if (result < 0) return -SL_RES_M_SYNTAX;
  } else if (load_dialog_translate_term(word.c_str(), SL_DLG_CONTEXT_COMMAND, &number) < 0) {
    // Only the command ids name controls; the term's own text gives way.
    extended_error_text[0] = 0;
    set_extended_error_data("['%s']", word.c_str());
    return -SL_RES_M_NOT_FOUND;
  }
  *id = static_cast<uint16_t>(number);
  return 0;
}

// ", x, y, cx, cy" and, while the line goes on, ", style" and ", extended
// style"; a failure names its field (the returned text).
int script::load_dialog_get_position(sl_resource_reader_s* reader, sl_dlg_control_s* control, uint32_t conflict) {
  static const char* const fields[] = {"Control X Position", "Control Y Position", "Control CX Position (width)",
                                       "Control CY Position (height)"};
  uint16_t* values[] = {&control->x, &control->y, &control->cx, &control->cy};
  for (int n = 0; n < 4; n++) {
    int result = load_dialog_get_param(reader, values[n], SL_DLG_COMMA);
    if (result < 0) return resource_log_error(reader->statement, -result, fields[n]);
  }
  if (load_dialog_is_eol(reader)) return 0;
  int result = load_dialog_get_param(reader, &control->style, SL_DLG_COMMA, SL_DLG_CONTEXT_ANY, conflict);
  if (result < 0) return resource_log_error(reader->statement, -result, "Style");
  if (load_dialog_is_eol(reader)) return 0;
  uint32_t extended = 0;
  result = load_dialog_get_param(reader, &extended, SL_DLG_COMMA, SL_DLG_CONTEXT_ANY, 0);
  if (result < 0) return resource_log_error(reader->statement, -result, "Extended Style");
  control->ex_style = extended;
  return 0;
}

// ---- Terms and escapes ----

int script::load_dialog_translate_term(const char* word, uint32_t contexts, uint32_t* value) {
  for (int n = 0; n < sl_dlg_term_count; n++) {
    if (std::strcmp(sl_dlg_terms[n].name, word) != 0) continue;
    if (!(sl_dlg_terms[n].context & contexts)) break;
    *value = sl_dlg_terms[n].value;
    return 0;
  }
  if (extended_error_text[0] == 0) {
    char shown[80];
    cut_word(word, 60, shown, sizeof shown);
    set_extended_error_data("['%s']", shown);
  }
  return -SL_RES_M_UNKNOWN_TERM;
}

int script::load_dialog_translate_string(const char* text, int length, char16_t* out) {
  int written = 0;
  for (int n = 0; n < length; n++) {
    unsigned char c = static_cast<unsigned char>(text[n]);
    if (c != '\\') {
      out[written++] = c;
      continue;
    }
    char next = n + 1 < length ? text[++n] : 0;
    const char* simple = std::strchr("\"'?\\abfnrtv", next);
    if (next != 0 && simple != nullptr) {
      static const char16_t codes[] = {'"', '\'', '?', '\\', 7, 8, 12, 10, 13, 9, 11};
      out[written++] = codes[simple - "\"'?\\abfnrtv"];
      continue;
    }
    if (next >= '0' && next <= '7') {
      int start = n, value = 0;
      while (n < length && n - start < 3 && text[n] >= '0' && text[n] <= '7') value = value * 8 + (text[n++] - '0');
      int digits = n - start;
      n--;
      if (value > 255) {
        if (extended_error_text[0] == 0) set_extended_error_data("[Octal Code '%.*s' > 255]", digits, text + start);
        return -SL_RES_M_OCTAL;
      }
      out[written++] = static_cast<char16_t>(value);
      continue;
    }
    if (next == 'x') {
      int high = n + 1 < length ? hex_digit(text[n + 1]) : -1;
      int low = n + 2 < length ? hex_digit(text[n + 2]) : -1;
      if (high < 0 || low < 0) {
        int shown = length - n - 1 < 2 ? length - n - 1 : 2;
        if (extended_error_text[0] == 0) set_extended_error_data("[Hex Code '%.*s']", shown, text + n + 1);
        return -SL_RES_M_HEX;
      }
      out[written++] = static_cast<char16_t>(high * 16 + low);
      n += 2;
      continue;
    }
    if (extended_error_text[0] == 0) set_extended_error_data("[Bad Code '%c']", next ? next : '\\');
    return -SL_RES_M_ESCAPE;
  }
  out[written] = 0;
  return 0;
}
