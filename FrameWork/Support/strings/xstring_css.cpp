// Appending CSS declarations to style strings and reading simple
// declaration lists into css_simple_s, with a message list of failures.
#include "FrameWork/Support/strings/xstring_css.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/colour_text.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/strings/xstring_case.h"

namespace xString {

namespace {

// Builds style text one declaration at a time and reads such text back into a css_simple_s.
// Reading resets the record, then splits the text into name and value, lower-cases the name and
// hands both to apply_declaration, which picks the colour, border, measure or keyword reader by
// name. Failures collect in a message_list whose count decides the result, so one bad value does
// not stop the declarations after it. Appending goes through append_piece, which keeps the text
// terminated after every piece; the packed form of css_set_parameter turns its value into text and
// calls the other.
constexpr int default_size = 1048575;
constexpr int longest_part = 255;  // a longer name or value ends the scan
constexpr int message_size = 256;

bool is_css_space(char c) { return c == 8 || c == 9 || c == 10 || c == 12 || c == 13 || c == ' '; }

// The && chain stops at the first mismatch, so a word shorter than three characters is not read
// past its terminator.
bool starts_rgb(const char* text) {
  return detail::ascii_lower(text[0]) == 'r' && detail::ascii_lower(text[1]) == 'g' &&
         detail::ascii_lower(text[2]) == 'b';
}

// Appends one piece when it and the terminator fit within size.
bool append_piece(char* style, long long& length, long long size, const char* piece) {
  size_t n = std::strlen(piece);
  // length leaves out the terminator, hence the + 1: with size 10 and length 4 a piece of 5
  // characters just fits, one of 6 is refused and nothing is written.
  if (length + static_cast<long long>(n) + 1 > size) return false;
  std::memcpy(style + length, piece, n + 1);
  length += static_cast<long long>(n);
  return true;
}

// A colour value by its first character: "#" or a digit hexadecimal,
// "rgb" the functional form, anything else a colour name.
int read_colour_word(const char* word, uint32_t* colour) {
  // Any failure of the hexadecimal reader becomes SL_COLOUR_BAD_FORM, while the two readers below
  // pass their own codes on.
  if (word[0] == '#' || (word[0] >= '0' && word[0] <= '9'))
    return sl_colour::hex_to_rgb(word, colour) == 0 ? 0 : SL_COLOUR_BAD_FORM;
  if (starts_rgb(word)) return sl_colour::decimal_to_rgb(word, colour);
  return sl_colour::name_to_rgb(word, colour);
}

// A keyword of a table as index | PT_KEYWORD; false for the placeholder or
// a miss.
bool keyword_word(detail::css_table table, const char* value, uint32_t* word) {
  int index = detail::css_keyword_index(table, value);
  // Both 0 (placeholder) and -1 (miss) leave the word as it was, which lets vertical-align try a
  // measure afterwards.
  if (index <= 0) return false;
  *word = PT_KEYWORD | static_cast<uint32_t>(index);
  return true;
}

// The message list: joined with ", ", kept within 256 bytes.
struct message_list {
  // Borrowed, not owned: it must hold message_size bytes and be terminated before the first add,
  // which measures it with strlen.
  char* text;
  int errors = 0;

  void add(const char* name, const char* detail) {
    // Counted before the room check, so a failure whose message is dropped still makes the final
    // result ERROR_SYNTAX.
    ++errors;
    char message[600];
    std::snprintf(message, sizeof message, "'%s' %s", name, detail);
    size_t used = std::strlen(text);
    size_t n = std::strlen(message);
    // The 3 covers the ", " and the terminator. A message that does not fit is dropped whole, and
    // a later, shorter one may still go in.
    if (used + n + 3 >= message_size) return;
    if (used) std::strcat(text, ", ");
    std::strcat(text, message);
  }
};

void reset_record(css_simple_s* record) {
  record->font_family[0] = 0;
  record->bold = record->italic = 0;
  // The null colour and PT_IMPLIED mark fields that no declaration has set.
  record->color = record->background_color = PT_NULL_COLOR;
  for (uint32_t* word : {&record->font_size, &record->text_decoration, &record->text_align,
                         &record->vertical_align, &record->text_indent, &record->margin_top,
                         &record->margin_right, &record->margin_bottom, &record->margin_left,
                         &record->padding_top, &record->padding_right, &record->padding_bottom,
                         &record->padding_left})
    *word = PT_IMPLIED;
  for (css_s_border_s* border :
       {&record->border_top, &record->border_right, &record->border_bottom, &record->border_left})
    *border = css_s_border_s{};
}

// The pvalue fields read with string_to_pvalue, by property name.
uint32_t* measure_field(css_simple_s* record, const char* name) {
  struct entry {
    const char* name;
    // A member pointer rather than an address, so that one static table serves every record.
    uint32_t css_simple_s::*field;
  };
  static const entry fields[] = {
      {"font-size", &css_simple_s::font_size},         {"text-indent", &css_simple_s::text_indent},
      {"margin-top", &css_simple_s::margin_top},       {"margin-right", &css_simple_s::margin_right},
      {"margin-bottom", &css_simple_s::margin_bottom}, {"margin-left", &css_simple_s::margin_left},
      {"padding-top", &css_simple_s::padding_top},     {"padding-right", &css_simple_s::padding_right},
      {"padding-bottom", &css_simple_s::padding_bottom}, {"padding-left", &css_simple_s::padding_left},
  };
  // The comparison is exact and the table is in lower case, so the name must be lower-cased by the
  // caller.
  for (const entry& e : fields)
    if (std::strcmp(e.name, name) == 0) return &(record->*e.field);
  return nullptr;
}

// Null for any other name, including plain "border", which therefore ends up as an unknown
// property.
css_s_border_s* border_field(css_simple_s* record, const char* name) {
  if (std::strcmp(name, "border-top") == 0) return &record->border_top;
  if (std::strcmp(name, "border-right") == 0) return &record->border_right;
  if (std::strcmp(name, "border-bottom") == 0) return &record->border_bottom;
  if (std::strcmp(name, "border-left") == 0) return &record->border_left;
  return nullptr;
}

// "color": transparent changes nothing; a failure records two messages.
void apply_color(const char* value, css_simple_s* record, message_list& messages) {
  // The colour keeps its start value or the one an earlier declaration gave it.
  if (detail::equal_no_case(value, "transparent")) return;
  if (read_colour_word(value, &record->color) == 0) return;
  messages.add("color", "color syntax");
  messages.add("color", value);
}

// Step 3: one declaration into the record; false when it failed (the
// message is then still to be added, except where recorded here).
bool apply_declaration(const char* name, const char* value, css_simple_s* record, message_list& messages) {
  if (std::strcmp(name, "color") == 0) {
    apply_color(value, record, messages);
    // True even after a failure, because apply_color has added its own messages and the caller
    // would add a third.
    return true;
  }
  if (std::strcmp(name, "background-color") == 0) return read_colour_word(value, &record->background_color) == 0;
  if (css_s_border_s* border = border_field(record, name)) return css_to_border_style(value, border) == 0;
  if (std::strcmp(name, "font-family") == 0) {
    size_t n = std::strlen(value);
    // An over-long family is stored cut and still reported: of 130 characters 125 are kept and the
    // result is false.
    size_t kept = n > 125 ? 125 : n;
    std::memcpy(record->font_family, value, kept);
    record->font_family[kept] = 0;
    return n < 126;
  }
  if (uint32_t* field = measure_field(record, name)) return string_to_pvalue(value, field) == 0;
  // The assignment yields 1 and so doubles as the success result. Any value but "bold" is reported
  // and leaves the field alone; font-style works the same way with "italic".
  if (std::strcmp(name, "font-weight") == 0) return detail::equal_no_case(value, "bold") && (record->bold = 1);
  if (std::strcmp(name, "font-style") == 0) return detail::equal_no_case(value, "italic") && (record->italic = 1);
  if (std::strcmp(name, "text-decoration") == 0)
    return keyword_word(detail::css_table::text_decoration, value, &record->text_decoration);
  if (std::strcmp(name, "text-align") == 0)
    return keyword_word(detail::css_table::text_align, value, &record->text_align);
  // Keywords go first; only a miss is read as a measure.
  if (std::strcmp(name, "vertical-align") == 0)
    return keyword_word(detail::css_table::vertical_align, value, &record->vertical_align) ||
           string_to_pvalue(value, &record->vertical_align) == 0;
  messages.add(name, "unknown property");
  return true;
}

// Copies [start, end) without trailing white space; false when longer than
// the longest part.
bool take_part(const char* start, const char* end, char* out) {
  while (end > start && is_css_space(end[-1])) --end;
  // Measured after trimming; 255 characters and the terminator exactly fill the caller's 256
  // bytes.
  if (end - start > longest_part) return false;
  std::memcpy(out, start, static_cast<size_t>(end - start));
  out[end - start] = 0;
  return true;
}

}  // namespace

int css_set_parameter(const char* name, const char* value, char* style, int* length, int size) {
  if (name == nullptr || value == nullptr || style == nullptr) return ERROR_PARAMETER;
  // Appending would overwrite the terminator of a source that is the style buffer itself.
  if (name == style || value == style) return mb::internal("xString::append_string", 1, -1), ERROR_CONDITION;
  long long limit = size > 0 ? size : default_size;
  // A given length is taken as the position of the terminator, and the new text is written from
  // there.
  long long used = length ? *length : static_cast<long long>(std::strlen(style));
  if (used < 0 || used >= limit) return ERROR_OVERFLOW;
  int result = 0;
  if (used > 0) {
    // Asks for one byte more than "; " and its terminator, so a separator is not added when no
    // character could follow it. With a limit of 20, 16 used characters pass and 17 do not.
    if (used + 3 < limit) {
      append_piece(style, used, limit, "; ");
    } else {
      result = ERROR_OVERFLOW;
    }
  }
  // Stops at the first piece that does not fit. Appending color and red to "a: b" gives "a: b;
  // color: red", 16 characters, which needs size 17; with size 16 the text ends after "color: "
  // and the length is 13.
  if (result == 0 && !(append_piece(style, used, limit, name) && append_piece(style, used, limit, ": ") &&
                       append_piece(style, used, limit, value)))
    result = ERROR_OVERFLOW;
  // Also stored after an overflow, so that the length matches the pieces kept.
  if (length) *length = static_cast<int>(used);
  return result;
}

int css_set_parameter(const char* name, uint32_t value, char* style, int* length, int size) {
  char text[256];
  int result = pvalue_to_string(value, text);
  // Returned before the style text or the length is touched.
  if (result) return result;
  return css_set_parameter(name, text, style, length, size);
}

int css_properties_to_structure(const char* declarations, css_simple_s* record, char* messages) {
  if (record == nullptr) return ERROR_PARAMETER;
  char own_messages[message_size];
  // The local buffer lets failures be counted the same way when the caller wants no messages.
  message_list list{messages ? messages : own_messages};
  list.text[0] = 0;
  // Comes before the null test, so a null list still yields a record of start values.
  reset_record(record);
  if (declarations == nullptr) return 0;
  const char* p = declarations;
  char name[longest_part + 1], value[longest_part + 1];
  for (;;) {
    while (is_css_space(*p) || *p == ';') ++p;
    if (*p == 0) break;
    const char* start = p;
    while (*p && *p != ':' && *p != '\r' && *p != '\n') ++p;
    // Leaves the loop without counting a failure; what was read before stays in the record.
    if (!take_part(start, p, name)) break;
    if (*p != ':') continue;  // a name without ':' is skipped
    ++p;
    while (*p == ' ' || *p == '\t') ++p;
    // Only blanks and TABs were skipped after the ':', so a value must begin on the same line: in
    // "color:", LF, "red" the value is empty and "red" is then taken as a name without ':'.
    start = p;
    while (*p && *p != ';' && *p != '\r' && *p != '\n') ++p;
    if (!take_part(start, p, value)) break;
    // The value keeps its case, since the font family is stored as written and keywords are
    // compared without case.
    for (char* c = name; *c; ++c) *c = static_cast<char>(ansi_lower(static_cast<unsigned char>(*c)));
    // An empty value is passed over and is not an error.
    if (value[0] == 0) continue;
    if (!apply_declaration(name, value, record, list)) list.add(name, value);
  }
  return list.errors ? ERROR_SYNTAX : 0;
}

int css_to_border_style(const char* text, css_s_border_s* border) {
  if (text == nullptr || border == nullptr) return ERROR_PARAMETER;
  char words[3][63];
  const char* p = text;
  for (auto& word : words) {
    while (is_css_space(*p)) ++p;
    int n = 0;
    while (*p && !is_css_space(*p) && n < 62) word[n++] = *p++;
    word[n] = 0;
    // All three words are collected first, so a missing one is found before the border is changed.
    // Text after the third word is ignored.
    if (n == 0) return ERROR_SYNTAX;
  }
  // From here fields are written as their words are read, so a failure in a later word leaves the
  // earlier fields set. "red solid thin" stores the colour, then PT_KEYWORD | 5 and PT_KEYWORD |
  // 2.
  int result = read_colour_word(words[0], &border->color);
  if (result) return result;
  // A leading digit selects a measure; any other word must be a border style.
  if (words[1][0] >= '0' && words[1][0] <= '9') {
    result = string_to_pvalue(words[1], &border->width_or_style);
    if (result) return result;
  } else {
    int index = detail::css_keyword_index(detail::css_table::border_style, words[1]);
    if (index < 0) return ERROR_EOD;
    if (index == 0) return ERROR_SYNTAX;
    border->width_or_style = PT_KEYWORD | static_cast<uint32_t>(index);
  }
  // The third word is looked up as a keyword only; a measure here gives ERROR_EOD.
  int index = detail::css_keyword_index(detail::css_table::border_width, words[2]);
  if (index < 0) return ERROR_EOD;
  if (index == 0) return ERROR_SYNTAX;
  border->width_keyword = PT_KEYWORD | static_cast<uint32_t>(index);
  return 0;
}

}  // namespace xString
