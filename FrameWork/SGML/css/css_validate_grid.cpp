// The grid validators: gaps, track lists, grid lines and template areas,
// the grammar-shaped track validators (line names, breadths, sizes,
// repeat()), and the grid shorthands that store their longhands through
// the dispatcher.
#include <cstdio>
#include <cstring>

#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/css_keyword_lists.h"
#include "FrameWork/SGML/css/css_shorthand.h"
#include "FrameWork/SGML/css/css_validate.h"
#include "FrameWork/SGML/css/css_validate_detail.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/strings/xstring_decimal.h"

using namespace css_detail;

namespace {

// The three tags differ in bits 22-24 and leave the low 22 bits free, enough for two 11-bit
// fields.
constexpr uint32_t TRACK = 0xC9000000u, SPAN = 0xC8400000u, LINE = 0xC8800000u;
// Numbers of the complex word are signed 11-bit fields: 1023 is the largest
// that reads back as written.
constexpr int FIELD_MAX = 1023;

// The list entries built below use these positions as literal numbers: 4 for minmax, 5 for
// fit-content, 6 for repeat, 8 and 9 for auto-fill and auto-fit. Reordering the list would make
// the stored words disagree with it.
const char* const grid_keywords[] = {"-@implied@-", "Min-Content", "Max-Content", "Auto", "Minmax", "Fit-Content",
                                     "Repeat", "Span", "Auto-Fill", "Auto-Fit", ""};
// Holds the first three names of grid_keywords in the same order, so a breadth keyword has the
// same ordinal by either list.
const char* const breadth_keywords[] = {"-@implied@-", "Min-Content", "Max-Content", "Auto", ""};
// These ordinals are 1 and 2, not those of grid_keywords; track_repeat converts them to 8 and 9.
const char* const auto_repeat[] = {"-@implied@-", "Auto-Fill", "Auto-Fit", ""};

// A token for a message: its first 12 characters and three periods when
// it is longer than 15.
const char* shortened(const char* token, char* buffer) {
  // The buffer needs 16 bytes, for twelve characters, three periods and the terminator:
  // "max-contentwidth" becomes "max-contentw...". A shorter token is returned itself, so the
  // result is valid only as long as the token is.
  if (std::strlen(token) > 15) {
    std::snprintf(buffer, 16, "%.12s...", token);
    return buffer;
  }
  return token;
}

// Joins the message and the result word in one return statement. The argument is passed even when
// the format has no place for it, which snprintf ignores. A given message buffer must hold 256
// bytes.
int failure(char* message, int kind, const char* format, const char* argument = "") {
  if (message) std::snprintf(message, 256, format, argument);
  return fail(kind);
}

// The next track token: a parenthesised group, a quoted text, or a run of
// other characters. Its length (the token is copied when it fits), -1 at the
// end, or -2 when it is longer than `size` - 1.
int next_track_token(const char* text, int* position, char* token, int size, bool* group) {
  const char* p = text + *position;
  while (is_blank(*p)) ++p;
  if (!*p) return -1;
  const char* start = p;
  *group = *p == '(';
  if (*p == '(') {
    // Counting depth keeps nested groups in one token, so "(1px, minmax(2px, 3px))" ends at its
    // last parenthesis. A group that is never closed runs to the end of the text.
    int depth = 0;
    for (; *p; ++p) {
      if (*p == '(') ++depth;
      if (*p == ')' && --depth == 0) {
        ++p;
        break;
      }
    }
  } else if (*p == '"' || *p == '\'') {
    const char* close = std::strchr(p + 1, *p);
    p = close ? close + 1 : p + std::strlen(p);
  } else {
    while (*p && !is_blank(*p) && *p != '(') ++p;
  }
  const int length = static_cast<int>(p - start);
  *position = static_cast<int>(p - text);
  // The position has already moved past the token, so after -2 the token is lost, but a further
  // call would go on behind it. Group has also been set by then.
  if (length >= size) return -2;
  std::memcpy(token, start, static_cast<size_t>(length));
  token[length] = 0;
  return length;
}

bool whole_number(const char* text, int* value) { return xString::decimal_to_int(text, value) >= 0; }

}  // namespace

// Adds "normal" to the plain length or percent; the SASS test comes first, so such a value is not
// read as a measure.
int css_validate::gap_value(sgml_element* e, char* value, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (sass(e, value)) return 0;
  if (global(is_inherit(value), word)) return 0;
  if (equal_nc(value, "normal")) {
    if (word) *word = KEYWORD | 1;
    return 0;
  }
  return validate_length_percent(value, false, word, message);
}

// Turns a track list into words and returns their number; storing them is left to the caller. The
// words array must have room for 511 entries. Bare keywords and functions become TRACK words,
// while measures keep the word css_string_to_pvalue gives them.
int css_validate::grid_parse_track_values(sgml_element* e, char* value, uint32_t* words, char* message) {
  int position = 0, count = 0;
  char token[64], shown[16];
  bool group = false;
  for (;;) {
    int length = next_track_token(value, &position, token, sizeof token, &group);
    if (length == -1) return count;
    // Tested before anything is written for this token, so the count cannot pass the end of the
    // caller's array.
    if (count >= 511) return failure(message, KIND_OVERFLOW, "expression too complex for processor");
    if (length == -2) return failure(message, KIND_OVERFLOW, "syntax error '%s'", "(token too long)");
    // A token that begins with a letter must be a keyword or a function name; anything else is
    // left to the measure reader.
    if (xString::is_alpha(token[0])) {
      if (equal_nc(token, "auto")) {
        words[count++] = TRACK | 248;
        continue;
      }
      // The code goes into the low 11 bits of the word. The flag tells whether a parenthesised
      // argument must follow, so "max-content" ends at its name and "minmax" reads on.
      static const struct { const char* name; uint32_t code; bool function; } functions[] = {
          {"calc", 1, true}, {"fit-content", 2, true}, {"max-content", 3, false}, {"min-content", 4, false},
          {"minmax", 5, true}, {"repeat", 6, true}};
      const auto* found = static_cast<decltype(&functions[0])>(nullptr);
      for (const auto& f : functions)
        if (equal_nc(token, f.name)) found = &f;
      if (!found) return failure(message, KIND_SYNTAX, "invalid keyword '%s'", shortened(token, shown));
      if (!found->function) {
        words[count++] = TRACK | found->code;
        continue;
      }
      char name[64];
      // The next token overwrites the buffer, so the name is saved for the messages below.
      std::snprintf(name, sizeof name, "%s", token);
      length = next_track_token(value, &position, token, sizeof token, &group);
      if (length == -2) return failure(message, KIND_OVERFLOW, "expression too large for '%s'", name);
      // The length has to be tested as well, because at the end of the text group still holds its
      // value from an earlier token.
      if (length < 0 || !group) return failure(message, KIND_SYNTAX, "expected parenthetical for  '%s'", name);
      // The argument without its parentheses goes to the heap; its place
      // must fit the word's 11-bit field.
      token[length - 1] = 0;
      uint32_t stored = 0;
      // Only the place is wanted here, so the upper bits of the stored word are masked off before
      // it is compared with the largest 11-bit value.
      if (!e || sgml_data::put_string(&e->data, token + 1, &stored) < 0 || (stored & 0x3FFFFF) > 0x7FF)
        return failure(message, KIND_OVERFLOW, "expression overflow");
      // The place goes into bits 11-21 and the code below it: a minmax argument at place 0x20
      // gives 0xC9000000 + 0x10000 + 5 = 0xC9010005.
      words[count++] = TRACK | ((stored & 0x7FF) << 11) | found->code;
      continue;
    }
    // A measure; a '%' that follows belongs to it.
    if (value[position] == '%' && length < 62) {
      token[length++] = '%';
      token[length] = 0;
      ++position;
    }
    uint32_t w = 0;
    const int rc = css_string_to_pvalue(token, &w);
    if (rc < 0) {
      if (message) std::snprintf(message, 256, "syntax error '%s'", shortened(token, shown));
      // Passes on the reader's own result, so the kind of failure may be more precise than the
      // syntax error named in the message.
      return rc;
    }
    words[count++] = w;
  }
}

int css_validate::grid_template_rows_columns(sgml_element* e, char* value, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (global(is_none_inherit(value), word)) return 0;
  if (sass(e, value)) return 0;
  // The size equals the limit in grid_parse_track_values, which does not know how large the array
  // is; the two must change together.
  uint32_t words[511];
  const int count = grid_parse_track_values(e, value, words, message);
  if (count < 0) return count;
  // Parsing allows far more words than a heap list can hold, so eight or more valid tracks are
  // refused here and not as a syntax error.
  if (count >= 8) return HEAP_FULL;
  if (count == 0) return fail(KIND_REQUIRED);
  return put_list(e, words, count, false, word);
}

// Reads auto, "span" with a count, or a line number into one word without using the heap.
int css_validate::grid_parse_grid_line_value(char* value, uint32_t* word, char* message) {
  char* text = trim_both(value);
  if (std::strlen(text) > 127) return failure(message, KIND_SYNTAX, "syntax error in position value");
  if (!std::strcmp(text, "auto")) {
    if (word) *word = KEYWORD | 248;
    return 0;
  }
  // Each row holds 127 characters and the terminator, matching the length limit above, so no
  // single word is cut.
  char words[3][128] = {};
  int count = 0;
  // No form has more than two words. A third is collected just so that the message can show it,
  // and anything after it is not read.
  for (char* p = text; *p && count < 3;) {
    while (is_blank(*p)) ++p;
    if (!*p) break;
    char* start = p;
    while (*p && !is_blank(*p)) ++p;
    std::snprintf(words[count++], 128, "%.*s", static_cast<int>(p - start), start);
  }
  char shown[16];
  if (count && equal_nc(words[0], "span")) {
    uint32_t n = 0;
    if (count < 2 || xString::decimal_to_int(words[1], &n) < 0)
      return failure(message, KIND_SYNTAX, "syntax error in span value");
    // Zero would span nothing, and above 1023 the number would no longer read back from its signed
    // 11-bit field.
    if (n < 1 || n > FIELD_MAX) return failure(message, KIND_RANGE, "span value out of range");
    if (count > 2) return failure(message, KIND_SYNTAX, "extraneous data '%s' after span value", shortened(words[2], shown));
    // "span 2" gives 0xC8400000 + 2 = 0xC8400002.
    if (word) *word = SPAN | n;
    return 0;
  }
  int n = 0;
  if (!count || !whole_number(words[0], &n)) return failure(message, KIND_SYNTAX, "syntax error in position value");
  if (n < -1000 || n > FIELD_MAX || n == 0) return failure(message, KIND_RANGE, "position value out of range");
  if (count > 1) return failure(message, KIND_SYNTAX, "extraneous data '%s' after span value", shortened(words[1], shown));
  // Masking keeps the low 11 bits of the two's complement form: -1 becomes 0x7FF and the word
  // 0xC88007FF. Without it the sign bits would overwrite the tag.
  if (word) *word = LINE | (static_cast<uint32_t>(n) & 0x7FF);
  return 0;
}

// Takes the global keywords and SASS values first, as the line parser knows neither.
int css_validate::grid_row_start(sgml_element* e, char* value, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (global(is_none_inherit(value), word)) return 0;
  if (sass(e, value)) return 0;
  return grid_parse_grid_line_value(value, word, message);
}

int css_validate::grid_template_areas(sgml_element* e, char* value, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (sass(e, value)) return 0;
  if (global(is_none_inherit(value), word)) return 0;
  char copy[2048];
  if (!copy_fits(value, copy, sizeof copy)) return fail(KIND_TOO_LARGE);
  // Quoted strings stay whole from the first character on (the space
  // splitter never opens a group there).
  char* strings[21];
  int count = 0;
  for (char* p = copy; *p;) {
    while (is_blank(*p)) ++p;
    if (!*p) break;
    // The array has room for this many strings. A value with 8 to 20 of them is split and then
    // refused with HEAP_FULL, while a longer one is a syntax error.
    if (count == 20) return fail(KIND_SYNTAX);
    strings[count++] = p;
    if (*p == '\'' || *p == '"') {
      // Jumps to the matching quote, so blanks between the names of one row do not split it: "'a
      // b' 'c d'" gives two strings. Without a closing quote the string runs to the end.
      char* close = std::strchr(p + 1, *p);
      p = close ? close + 1 : p + std::strlen(p);
    } else {
      while (*p && !is_blank(*p)) ++p;
    }
    if (*p) *p++ = 0;
  }
  if (count < 1) return fail(KIND_SYNTAX);
  for (int i = 0; i < count; ++i) validate_string(strings[i], message);
  if (count == 1) return 0;
  if (count >= 8) return HEAP_FULL;
  uint32_t entries[8];
  for (int i = 0; i < count; ++i) {
    const int rc = sgml_data::put_string(&e->data, trim_both(strings[i]), &entries[i]);
    if (rc < 0) return rc;
  }
  return put_list(e, entries, count, false, word);
}

// Checks a bracketed group and stores its names as a blank-separated list, so "[full start]" gives
// one word for two entries.
int css_validate::line_names(sgml_element* e, char* value, uint32_t* word, char* message) {
  char* text = trim_both(value);
  const size_t length = std::strlen(text);
  // The shortest form is "[a]". At 513 characters, 511 remain between the brackets and just fit
  // the buffer with the terminator.
  if (length < 3 || length > 513 || text[0] != '[' || text[length - 1] != ']') return fail(KIND_SYNTAX);
  char inner[512];
  std::snprintf(inner, sizeof inner, "%.*s", static_cast<int>(length - 2), text + 1);
  char* parts[16];
  const int count = shorthand_parse_values(inner, parts);
  if (count < 1) return fail(KIND_REQUIRED);
  if (count >= 8) return HEAP_FULL;
  uint32_t entries[8];
  for (int i = 0; i < count; ++i) {
    // Names follow the identifier rules, so "[auto]" is refused and each accepted name is stored
    // in the heap when there is an element.
    const int rc = custom_ident(e, parts[i], &entries[i], message);
    if (rc < 0) return rc;
  }
  return word ? put_list(e, entries, count, false, word) : 0;
}

// Accepts a breadth keyword, a length that is not negative, or a global keyword. With flexible
// set, words of class 0x88000000 pass too; the callers set it where such a size may stand.
int css_validate::track_breadth(sgml_element* e, char* value, uint32_t* word, bool flexible, char*) {
  char* text = trim_both(value);
  uint32_t w = 0;
  if (sass(e, text)) return 0;
  // Comes before the global test, so "auto" is stored with ordinal 3 from the list and not as the
  // global keyword.
  if (keyword(breadth_keywords, text, &w)) {
    if (word) *word = w;
    return 0;
  }
  int rc = css_string_to_pvalue(text, &w);
  if (rc >= 0 && is_length_class(w) && !is_negative(w)) {
    if (word) *word = w;
    return 0;
  }
  if (global(is_auto_inherit(text), word)) return 0;
  if (flexible) {
    // The reader's failure is held back until the global keywords have been tried, since those do
    // not read as measures either.
    if (rc < 0) return rc;
    if (class_of(w) != 0x88000000u) return fail(KIND_UNITS);
    if (word) *word = w;
    return 0;
  }
  return fail(KIND_SYNTAX);
}

namespace {

// The argument of "name(" ... ")": 1 to 511 characters, split at commas.
int function_parts(const char* text, const char* name, char* argument, char** parts, int maximum) {
  // The name is passed with its opening parenthesis, so a longer name that merely begins the same
  // way does not match.
  if (std::strncmp(text, name, std::strlen(name)) != 0) return fail(KIND_SYNTAX);
  const char* open = std::strchr(text, '(');
  const size_t length = std::strlen(text);
  if (!open || text[length - 1] != ')') return fail(KIND_SYNTAX);
  // For "minmax(1px,2fr)" this is 15 - 1 - 7 = 7, the length of "1px,2fr". The last character is
  // known to be the closing parenthesis, so the subtraction cannot go below zero.
  const size_t inner = length - 1 - static_cast<size_t>(open + 1 - text);
  // The caller's buffer must have 512 bytes, for 511 characters and the terminator.
  if (inner < 1 || inner > 511) return fail(KIND_SYNTAX);
  std::memcpy(argument, open + 1, inner);
  argument[inner] = 0;
  return css_validate::split_on_char(argument, parts, maximum, ',');
}

}  // namespace

// Tries the value as a single breadth, then as minmax() and fit-content(). A breadth is stored
// directly in the word, the functions as a list that begins with the function's keyword.
int css_validate::track_size(sgml_element* e, char* value, uint32_t* word, char* message) {
  char* text = trim_both(value);
  char scratch[2048];
  // The breadth test may change the text it is given, and the function tests below still need it
  // as written.
  std::snprintf(scratch, sizeof scratch, "%s", text);
  if (track_breadth(e, scratch, word, true, message) >= 0) return 0;
  char argument[512];
  char* parts[3];
  uint32_t entries[3];
  if (!std::strncmp(text, "minmax(", 7)) {
    if (function_parts(text, "minmax(", argument, parts, 3) != 2) return fail(KIND_SYNTAX);
    // The minimum may not be flexible, the maximum may; the flag is the one difference between the
    // two calls.
    int rc = track_breadth(e, parts[0], &entries[1], false, message);
    if (rc < 0) return rc;
    rc = track_breadth(e, parts[1], &entries[2], true, message);
    if (rc < 0) return rc;
    entries[0] = KEYWORD | 4;
    return put_list(e, entries, 3, false, word);
  }
  if (!std::strncmp(text, "fit-content(", 12)) {
    if (function_parts(text, "fit-content(", argument, parts, 2) != 1) return fail(KIND_SYNTAX);
    const int rc = validate_length_percent(parts[0], false, &entries[1], message);
    if (rc < 0) return rc;
    entries[0] = KEYWORD | 5;
    return put_list(e, entries, 2, false, word);
  }
  return fail(KIND_SYNTAX);
}

// Like track_size, but the size must contain a definite length or percent: either the whole value,
// or at least one side of minmax().
int css_validate::fixed_size(sgml_element* e, char* value, uint32_t* word, char* message) {
  char* text = trim_both(value);
  uint32_t w = 0;
  if (css_string_to_pvalue(text, &w) >= 0 && is_length_class(w)) {
    if (!is_negative(w)) {
      if (word) *word = w;
      return 0;
    }
    // Sets the message and goes on; a negative measure then fails the minmax test below and comes
    // back as a syntax error.
    set_message(message, "cannot be negative");
  }
  char argument[512];
  char* parts[3];
  if (std::strncmp(text, "minmax(", 7) != 0 || function_parts(text, "minmax(", argument, parts, 3) != 2)
    return fail(KIND_SYNTAX);
  uint32_t entries[3] = {KEYWORD | 4};
  // The first argument may be read twice, as a length and then as a breadth, so the first attempt
  // works on a copy.
  char first[512];
  std::snprintf(first, sizeof first, "%s", parts[0]);
  // "minmax(100px, auto)" is accepted in this branch and "minmax(auto, 100px)" in the other, while
  // "minmax(auto, auto)" fails both. The null message keeps a failed attempt from leaving a text
  // behind.
  if (validate_length_percent(first, false, &entries[1], nullptr) >= 0) {
    if (track_breadth(e, parts[1], &entries[2], true, message) < 0) return fail(KIND_SYNTAX);
  } else if (track_breadth(e, parts[0], &entries[1], false, message) < 0 ||
             validate_length_percent(parts[1], false, &entries[2], nullptr) < 0) {
    return fail(KIND_SYNTAX);
  }
  return put_list(e, entries, 3, false, word);
}

// Stores a list of the repeat keyword, the count and then one word for each item, so "repeat(2,
// [a] 10px)" gives four entries. The mode decides whether the count is a number or an auto
// keyword, and how strict the sizes are.
int css_validate::track_repeat(sgml_element* e, char* value, uint32_t* word, gridRepeat mode, char* message) {
  using gridRepeat = css_validate::gridRepeat;
  char* text = trim_both(value);
  char argument[512];
  char* parts[3];
  if (std::strncmp(text, "repeat(", 7) != 0 || function_parts(text, "repeat(", argument, parts, 3) != 2)
    return fail(KIND_SYNTAX);
  uint32_t entries[8] = {KEYWORD | 6};
  if (mode == gridRepeat::auto_repeat) {
    uint32_t w = 0;
    const int rc = validate_on_list(e, parts[0], &w, auto_repeat);
    if (rc < 0) return rc;
    // Moves the ordinal from the two-name list to the numbering of grid_keywords: 1 becomes 8 and
    // 2 becomes 9.
    entries[1] = KEYWORD | ((w & 0xFFFF) == 1 ? 8u : 9u);
  } else {
    const int rc = validate_int(e, parts[0], false, &entries[1], message);
    if (rc < 0) return rc;
  }
  char* items[41];
  const int count = split_on_spaces(trim_both(parts[1]), items, 41);
  if (count < 1) return fail(KIND_SYNTAX);
  int entry = 2;
  bool names_before = false;
  for (int i = 0; i < count; ++i) {
    // Guards the array itself. As put_list takes seven entries and two are used already, five
    // items are the most that can be stored.
    if (entry >= 8) return HEAP_FULL;
    char item[512];
    std::snprintf(item, sizeof item, "%s", items[i]);
    if (item[0] == '[' || (trim(item) && item[std::strlen(item) - 1] == ']')) {
      // Two groups of names may not stand side by side; a size must come between them, so "[a] [b]
      // 10px" fails.
      if (names_before) return fail(KIND_SYNTAX);
      const int rc = line_names(e, item, &entries[entry], message);
      if (rc < 0) return rc;
      names_before = true;
    } else {
      names_before = false;
      // Mode track allows any track size, while the fixed and auto modes demand a definite one.
      const int rc = mode == gridRepeat::track ? track_size(e, item, &entries[entry], message)
                                               : fixed_size(e, item, &entries[entry], message);
      if (rc < 0) return fail(KIND_SYNTAX);
    }
    ++entry;
  }
  return put_list(e, entries, entry, false, word);
}

// Accepts line names, fixed sizes and repeats, with exactly one automatic repeat among them. Items
// keep their order, and each one fills the entry with its own index.
int css_validate::auto_track_list(sgml_element* e, char* value, uint32_t* word, char* message) {
  char copy[2048];
  if (!copy_fits(trim_both(value), copy, sizeof copy)) return fail(KIND_TOO_LARGE);
  char* items[83];
  const int count = split_on_spaces(copy, items, 83);
  if (count < 1) return fail(KIND_SYNTAX);
  if (count >= 8) return HEAP_FULL;
  uint32_t entries[8];
  bool names_before = false;
  int auto_repeats = 0;
  for (int i = 0; i < count; ++i) {
    char* item = trim_both(items[i]);
    if (item[0] == '[') {
      if (names_before) return fail(KIND_SYNTAX);
      const int rc = line_names(e, item, &entries[i], message);
      if (rc < 0) return rc;
      names_before = true;
      continue;
    }
    names_before = false;
    // Each attempt starts from a fresh copy, because the validators trim and cut the text they
    // read.
    char scratch[2048];
    std::snprintf(scratch, sizeof scratch, "%s", item);
    // The attempts go from the plainest form to the automatic repeat and pass no message buffer,
    // since a failure here may only mean that the next form applies.
    if (fixed_size(e, scratch, &entries[i], nullptr) >= 0) continue;
    std::snprintf(scratch, sizeof scratch, "%s", item);
    if (track_repeat(e, scratch, &entries[i], css_validate::gridRepeat::fixed, nullptr) >= 0) continue;
    std::snprintf(scratch, sizeof scratch, "%s", item);
    if (track_repeat(e, scratch, &entries[i], css_validate::gridRepeat::auto_repeat, nullptr) >= 0) {
      // A second automatic repeat is refused at once, while the test after the loop catches a list
      // that has none, such as "10px 20px".
      if (++auto_repeats > 1) return fail(KIND_SYNTAX);
      continue;
    }
    return fail(KIND_SYNTAX);
  }
  if (auto_repeats != 1) return fail(KIND_SYNTAX);
  return put_list(e, entries, count, false, word);
}
