// The validator's checks of the characters outside tags: control bytes in
// white space, raw markup and non-ASCII characters in text words, character
// entities that do not resolve or name private or out-of-range code points,
// and comments (control characters, malformed comments, office-program
// data, conversion clues, comment-coded field syntax and annotations).
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/xstring_shorten.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/validator/hv_messages.h"
#include "FrameWork/Tools/validator/hv_state.h"

namespace {

// Checks the white space, text words, entities and comments the parser hands over as its current
// item, and queues a finding for each problem. The character walks keep their own column and line,
// starting from the item's place, and report through hv_text_at; findings about the item as a
// whole go straight to hv_se_add_error. A negative code from queuing a finding is handed back to
// the caller at once, which ends that check. The run's edgar switch raises severities, its utf8
// switch decides whether bytes are grouped into characters, and bits in its once_flags hold some
// findings to one per run.
constexpr int HV_ONCE_TAB_ENTITY = 0x200;
constexpr int HV_ONCE_CONVERSION_CLUE = 0x400;
constexpr uint32_t HV_TEXT_ANNOTATION = 0x30001;
constexpr int HV_TEXT_ANNOTATION_TEXT = 0x10002;

// Shortened to `keep` characters, control codes removed.
std::string hv_text_shown(const char* text, int keep) {
  std::string clean;
  // The comparison is made on the unsigned value, so bytes of 128 and above stay in the text; as a
  // signed char they could be negative and be dropped with the control codes.
  for (const char* c = text; *c; ++c)
    if (static_cast<unsigned char>(*c) >= 32) clean += *c;
  // The length is counted in bytes after the control codes are gone, so a word of exactly `keep`
  // bytes comes back whole.
  if (static_cast<int>(clean.size()) <= keep) return clean;
  std::vector<char> out(static_cast<size_t>(keep) + 8);
  xString::trail_off(clean.c_str(), out.data(), keep + 1);
  return out.data();
}

// Tries each start position in turn and folds only A to Z, on both sides, so the locale has no
// influence. An empty `wanted` matches at position 0.
bool hv_text_contains_no_case(const std::string& text, const char* wanted) {
  const size_t n = std::strlen(wanted);
  if (text.size() < n) return false;
  for (size_t i = 0; i + n <= text.size(); ++i) {
    size_t j = 0;
    for (; j < n; ++j) {
      char a = text[i + j], b = wanted[j];
      if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
      if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
      if (a != b) break;
    }
    if (j == n) return true;
  }
  return false;
}

// Only `text` is folded to lower case, so `wanted` has to be passed in lower case. A text that
// ends early differs at its terminating null, so nothing behind it is read.
bool hv_text_starts_no_case(const char* text, const char* wanted) {
  for (; *wanted; ++text, ++wanted) {
    char a = *text, b = *wanted;
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

// "utf-8" (or "utf8") after a declaration's "=", past quotes and spaces.
bool hv_text_names_utf8(const char* value) {
  while (*value == ' ' || *value == '"' || *value == '\'') ++value;
  // Only the start of the value is compared, so a closing quote or further attributes may follow
  // the name.
  return hv_text_starts_no_case(value, "utf-8") || hv_text_starts_no_case(value, "utf8");
}

}  // namespace

// No overlong form, no surrogate, at most U+10FFFF.
int hv_utf8_sequence(const unsigned char* c, uint32_t* value) {
  int length = 0;
  uint32_t v = 0, least = 0;
  // Lead bytes 0xC0 and 0xC1 could only begin overlong forms and 0xF5 upward would pass U+10FFFF,
  // so they fall through to the 0 result. `least` is the smallest code point that needs the chosen
  // length. For E2 82 AC the mask leaves 2, then the loop makes 0x82 and 0x20AC.
  if (*c >= 0xC2 && *c <= 0xDF) length = 2, v = *c & 0x1Fu, least = 0x80;
  else if (*c >= 0xE0 && *c <= 0xEF) length = 3, v = *c & 0x0Fu, least = 0x800;
  else if (*c >= 0xF0 && *c <= 0xF4) length = 4, v = *c & 0x07u, least = 0x10000;
  else return 0;
  for (int i = 1; i < length; ++i) {
    // A terminating null is not a continuation byte either, so a sequence cut off by the end of
    // the string ends here before any later byte is read.
    if ((c[i] & 0xC0) != 0x80) return 0;
    v = (v << 6) | (c[i] & 0x3Fu);
  }
  // E0 80 80 gives 0, below its least value 0x800, and ED A0 80 gives the surrogate 0xD800; both
  // are refused. `value` is written only on success, and the callers here depend on that: they
  // preset it to the single byte and use it when the result is 0.
  if (v < least || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
  *value = v;
  return length;
}

// A document's text is UTF-8 when it was read as such, or when its head
// says so: the XML header's encoding (UTF-8 when the header names none) or a
// META charset, within its first 4,096 bytes.
bool hv_document_is_utf8(mapped_data* document) {
  if (document == nullptr) return false;
  if (document->state & MD_STATE_ENCODING_UTF_8) return true;
  std::string head;
  std::vector<char> line(MD_MAX_LINE_LENGTH + 1);
  // The size is tested before a line is read, so the last line may carry the text past 4,096
  // bytes; the resize after the loop cuts it back. A line that cannot be read ends the collection,
  // and what was gathered so far is still searched.
  for (int i = 0; i < document->get_total_lines() && head.size() < 4096; ++i) {
    int length = 0;
    if (document->read_line(i, line.data(), &length) < 0) break;
    head.append(line.data(), static_cast<size_t>(length > 0 ? length : 0));
    // Keeps the last word of one line from joining the first word of the next.
    head += ' ';
  }
  if (head.size() > 4096) head.resize(4096);
  std::string lower = head;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  const size_t start = lower.find_first_not_of(" \t\r\n");
  if (start != std::string::npos && lower.compare(start, 5, "<?xml") == 0) {
    // A header whose end is not within the collected bytes is taken to run to the end of them.
    const size_t end = lower.find("?>", start);
    const std::string header = lower.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const size_t encoding = header.find("encoding");
    if (encoding == std::string::npos) return true;
    const size_t equals = header.find('=', encoding);
    if (equals != std::string::npos && hv_text_names_utf8(header.c_str() + equals + 1)) return true;
  }
  // Also reached when the XML header names another encoding, so a later charset can still make the
  // answer true. The search resumes 7 characters on, the length of the word, and tries each
  // occurrence until one names UTF-8.
  for (size_t at = lower.find("charset"); at != std::string::npos; at = lower.find("charset", at + 7)) {
    size_t equals = at + 7;
    while (equals < lower.size() && lower[equals] == ' ') ++equals;
    // With "=" as the last byte the pointer stands on the terminating null, which matches neither
    // spelling.
    if (equals < lower.size() && lower[equals] == '=' && hv_text_names_utf8(lower.c_str() + equals + 1)) return true;
  }
  return false;
}

// A finding at a character of the current item.
int html_tools::hv_text_at(int column, int line, int severity, int string_id, ...) {
  hv_run_s& s = *hv;
  const char* format = support::load_module_string(instance(), string_id);
  if (format == nullptr) return ERROR_EOD;
  char text[2048];
  va_list args;
  va_start(args, string_id);
  // A message longer than 2,047 characters is cut, not overrun.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  sgml_error_s entry{};
  entry.start_column = column, entry.start_line = line;
  // A single character has no end place and no tag parameter, so these are set to -1 instead of
  // the 0 left by clearing the entry.
  entry.end_column = entry.end_line = -1;
  entry.parameter = -1;
  entry.code = static_cast<uint32_t>(string_id);
  entry.severity = static_cast<int16_t>(severity);
  (void)s;
  return hv_se_add_error(&entry, text);
}

// Reports each control byte except tab, line feed, form feed and carriage return at its own place,
// as severity 5 in EDGAR mode and 3 otherwise. Only a line feed starts a new line; a carriage
// return counts as one column.
int html_tools::hv_process_space() {
  const int x = parser.parse.item_start_x, y = parser.parse.item_start_y;
  int column = x, line = y;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(item_text); *c; ++c) {
    if (*c == '\n') {
      ++line, column = 0;
      continue;
    }
    if (*c < 32 && *c != '\t' && *c != '\f' && *c != '\r')
      if (const int rc = hv_text_at(column, line, hv->edgar ? 5 : 3, HV_MSG_SPACE_CONTROL, static_cast<int>(*c));
          rc < 0)
        return rc;
    ++column;
  }
  return 0;
}

// The characters are walked only when `entity` is 0; hv_check_text runs in both cases, unless a
// finding could not be queued. A word is taken to lie on one line, so every finding here uses the
// item's start line and only the column moves.
int html_tools::hv_process_text(int entity) {
  if (entity == 0) {
    const int x = parser.parse.item_start_x, y = parser.parse.item_start_y;
    const int severity = hv->edgar ? 4 : 3;
    const std::string word = hv_text_shown(item_text, 16);
    int offset = 0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(item_text); *c; ++c, ++offset) {
      int rc = 0;
      if (*c == '&' || *c == '<' || *c == '>') {
        const char* replacement = *c == '&' ? "&amp;" : *c == '<' ? "&lt;" : "&gt;";
        rc = hv_text_at(x + offset, y, severity, HV_MSG_ESCAPE_CHARACTER, static_cast<int>(*c), word.c_str(),
                        replacement);
      } else if (*c < 32) {
        rc = hv_text_at(x + offset, y, severity, HV_MSG_WORD_CONTROL, static_cast<int>(*c), word.c_str());
      } else if (*c >= 128) {
        // A UTF-8 document's character is one finding, its code point.
        uint32_t value = *c;
        // Outside a UTF-8 document, or where the bytes form no valid sequence, the length is 0 and
        // `value` stays the single byte, so each such byte becomes a finding of its own.
        const int length = hv->utf8 ? hv_utf8_sequence(c, &value) : 0;
        char named[64] = "";
        // Suggests the named entity where there is one, and otherwise builds a decimal reference
        // from the same value.
        if (parser.element.value_to_char_entity(value, named) < 0) std::snprintf(named, sizeof named, "&#%u;", value);
        rc = hv_text_at(x + offset, y, severity, HV_MSG_NON_ASCII, static_cast<int>(value), word.c_str(), named);
        // The loop adds the last step itself. Columns count bytes: after a three-byte character at
        // offset 0 the next one stands at offset 3.
        if (length > 1) c += length - 1, offset += length - 1;
      } else if (*c == 127) {
        rc = hv_text_at(x + offset, y, severity, HV_MSG_INVALID_ASCII, static_cast<int>(*c), word.c_str());
      }
      if (rc < 0) return rc;
    }
  }
  return hv_check_text();
}

// Stops at the first rule the entity breaks, so one entity gives at most one finding. The value is
// set only once the name or number resolves, which is why the unknown case comes first.
int html_tools::hv_check_entity() {
  hv_run_s& s = *hv;
  const std::string shown = hv_text_shown(item_text, 16);
  uint32_t value = 0;
  if (parser.element.char_entity_to_value(item_text, &value) < 0)
    return hv_se_add_error(4, HV_MSG_UNKNOWN_ENTITY, shown.c_str());
  // Tab is left to the next step; line feed and carriage return references are reported like the
  // other control codes.
  if (value < 32 && value != 9) return hv_se_add_error(3, HV_MSG_CONTROL_ENTITY, shown.c_str());
  if (value == 9) {
    // With best practices off the bit stays clear, since nothing was reported.
    if (!s.options.best_practices || (s.once_flags & HV_ONCE_TAB_ENTITY)) return 0;
    s.once_flags |= HV_ONCE_TAB_ENTITY;
    return hv_se_add_error(2, HV_MSG_TAB_ENTITY);
  }
  // Tested before the range, so a private-use value is named as such even if the range test would
  // refuse it too.
  if (unicode::is_private_character(value)) return hv_se_add_error(3, HV_MSG_PRIVATE_USE, shown.c_str());
  if (!unicode::is_in_range(value)) return hv_se_add_error(4, HV_MSG_OUT_OF_RANGE, shown.c_str());
  return 0;
}

// Works in a fixed order: characters, conversion clues, XML comment syntax, office data, field
// syntax. Returns 2 when the parser's token is not the plain comment's, otherwise 0, or the
// negative code of a finding that could not be queued. The character scan and the field test read
// the item's text, while the checks between them read the whole comment when it overflowed.
int html_tools::hv_check_comment() {
  hv_run_s& s = *hv;
  const uint32_t token = parser.element.data.element;
  // Any token but the plain comment's counts as a field here; it skips the XML syntax check and
  // decides the result at the end.
  const bool field = token != TOKEN_MARKUP_COMMENT;
  const char* text = item_text;
  // A comment longer than the item buffer: the overflow is not a finding,
  // and the text checks below read the whole comment (the item holds its
  // start and its "-->" only).
  std::string whole;
  if (parser.parse.item_result & SPI_RC_OVERFLOW) {
    parser.element.delete_error(SPI_RC_OVERFLOW);
    xStringPool scratch("ht:hvcc");
    if (parser.parse.get_element_data(&scratch, -1) >= 0) {
      const char* read = scratch.get_string_pointer(0);
      if (read != nullptr) whole = read;
    }
  }
  // Control characters, by position.
  {
    const std::string shown = hv_text_shown(text, 128);
    const int severity = s.edgar ? 5 : 3;
    int column = parser.parse.item_start_x, line = parser.parse.item_start_y, found = 0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
      if (*c == '\r' || *c == '\n') {
        // CR LF is one line break, and a CR alone is one as well, unlike in hv_process_space.
        if (*c == '\r' && c[1] == '\n') ++c;
        ++line, column = 0;
        continue;
      }
      int rc = 0;
      bool finding = false;
      if (*c == 127) {
        rc = hv_text_at(column, line, severity, HV_MSG_INVALID_ASCII, static_cast<int>(*c), shown.c_str());
        finding = true;
      } else if (*c >= 128) {
        uint32_t value = *c;
        const int length = s.utf8 ? hv_utf8_sequence(c, &value) : 0;
        char named[64] = "";
        if (parser.element.value_to_char_entity(value, named) < 0) std::snprintf(named, sizeof named, "&#%u;", value);
        rc = hv_text_at(column, line, severity, HV_MSG_NON_ASCII, static_cast<int>(value), shown.c_str(), named);
        if (length > 1) c += length - 1, column += length - 1;
        finding = true;
      } else if (*c < 32 && *c != '\t') {
        rc = hv_text_at(column, line, severity, HV_MSG_WORD_CONTROL, static_cast<int>(*c), shown.c_str());
        finding = true;
      }
      if (rc < 0) return rc;
      // Only characters that gave a finding are counted. The third is still reported, followed by
      // an advisory at the same place; the later checks of the comment go on as usual.
      if (finding && ++found == 3) {
        if (const int r = hv_text_at(column, line, 2, HV_MSG_COMMENT_SCAN_STOPPED); r < 0) return r;
        break;
      }
      ++column;
    }
  }
  // `whole` is empty both when nothing overflowed and when the full text could not be fetched, so
  // the item's own text serves for either.
  const std::string comment = whole.empty() ? std::string(text) : whole;
  // Conversion clues: the first such comment of the run decides.
  if (comment.find("Field: xData;") != std::string::npos && !(s.once_flags & HV_ONCE_CONVERSION_CLUE)) {
    // Set before the option is looked at: the first clue uses up the run's one chance even with
    // best practices off.
    s.once_flags |= HV_ONCE_CONVERSION_CLUE;
    if (s.options.best_practices)
      if (const int rc = hv_se_add_error(2, HV_MSG_CONVERSION_CLUES); rc < 0) return rc;
  }
  // Well-formed as an XML comment (a comment the tokenizer found open is
  // reported there).
  if (!field && !(parser.parse.item_result & SPI_RC_NO_CLOSE_ERROR)) {
    char detail[256] = "";
    if (sgml_code::is_xml_comment(comment.c_str(), detail) == 0)
      if (const int rc = hv_se_add_error(4, HV_MSG_COMMENT_SYNTAX, detail); rc < 0) return rc;
  }
  // Office data.
  {
    std::string inner = comment;
    if (!inner.empty() && inner.front() == '<') inner.erase(0, 1);
    if (!inner.empty() && inner.back() == '>') inner.pop_back();
    // The conditional comment is matched in any letter case, the XML tags in lower case only. The
    // two are alternatives, so a conditional comment that contains XML gives one finding, not two.
    if (hv_text_contains_no_case(inner, "!--[if gte mso 9]>")) {
      if (const int rc = hv_se_add_error(3, HV_MSG_OFFICE_COMMENT); rc < 0) return rc;
    } else if (inner.find("<xml") != std::string::npos || inner.find("</xml") != std::string::npos) {
      if (const int rc = hv_se_add_error(3, HV_MSG_XML_COMMENT); rc < 0) return rc;
    }
  }
  if (!field && !sgml_field::is_field(text)) return 0;
  // A comment-coded field.
  sgml_field reader;
  // When no field can be made from the element, the syntax and annotation findings are both passed
  // over and only the result remains.
  if (reader.sgml_element_to_field(&parser.element) >= 0) {
    char errors[1024] = "";
    reader.field_errors_to_string(errors);
    if (errors[0] != 0) {
      const std::string shown = hv_text_shown(text, 48);
      if (const int rc = hv_se_add_error(4, HV_MSG_FIELD_SYNTAX, shown.c_str(), errors); rc < 0) return rc;
    }
    int name = 0;
    reader.get_field_name_token(&name);
    if (static_cast<uint32_t>(name) == HV_TEXT_ANNOTATION) {
      char note[1024] = "";
      // The size passed leaves out the last byte, which stays zero from the initializer and ends
      // the note.
      reader.get_parameter(HV_TEXT_ANNOTATION_TEXT, note, sizeof note - 1);
      const std::string shown = hv_text_shown(note, 48);
      if (const int rc = hv_se_add_error(2, HV_MSG_ANNOTATION, shown.c_str()); rc < 0) return rc;
    }
  }
  // The token alone decides: a plain comment that was read as a field above still returns 0.
  return field ? 2 : 0;
}
