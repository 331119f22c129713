// Validators of values made of several words or items: word and comma
// lists kept in the element heap, combined and function keywords, custom
// identifiers, and the comma-list drivers with the text-shadow item.
#include <cstdio>
#include <cstring>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/css_keyword_lists.h"
#include "FrameWork/SGML/css/css_validate.h"
#include "FrameWork/SGML/css/css_validate_detail.h"

using namespace css_detail;

namespace css_detail {

// A null element gives the same HEAP_FULL result as a full heap, so a validator that ends here
// cannot be used as a pure check without an element. The word pointer may be null: the entries are
// then still stored, but their place is not handed back.
int put_list(sgml_element* e, const uint32_t* entries, int count, bool commas, uint32_t* word) {
  if (count < 1 || count > 7 || !e) return HEAP_FULL;
  uint32_t position = 0;
  if (sgml_data::put_data(&e->data, reinterpret_cast<const unsigned char*>(entries),
                          count * static_cast<int>(sizeof(uint32_t)), &position) < 0)
    return HEAP_FULL;
  // The place shares its word with the count and the comma flag and has the low 22 bits, so a
  // larger one would spill into the count.
  if (position > 0x3FFFFF) return HEAP_FULL;
  // The count sits in bits 22-24, which is why seven is the limit, and bit 25 marks a comma list.
  // Two entries with commas at place 0x10 give 0xE8000000 + 0x02000000 + 0x00800000 + 0x10 =
  // 0xEA800010.
  if (word) *word = 0xE8000000u | (commas ? 0x02000000u : 0u) | (static_cast<uint32_t>(count) << 22) | position;
  return 0;
}

}  // namespace css_detail

namespace {

constexpr uint32_t token_counter_increment = 0x7000005Eu, token_counter_reset = 0x7000005Fu;
constexpr uint32_t token_transition_property = 0x70000123u;
constexpr uint32_t token_list_style_type = 0x700000AAu;
constexpr uint32_t token_text_shadow = 0x70000114u, token_box_shadow = 0x70000047u;

// Position in these lists is the ordinal that list_index returns. Entry 0 is a placeholder the
// search skips, and the empty string ends the list, so both must stay in place.
const char* const decoration_lines[] = {"-@implied@-", "Underline", "Line-Through", "Overline", ""};
// The two entries written with "()" are at positions 1 and 13, and transition_timing_function
// tests for those numbers. Inserting or moving an entry means changing that test too.
const char* const timing_functions[] = {"-@implied@-", "cubic-bezier()", "ease", "ease-in", "ease-in-out", "ease-out",
                                        "jump-both", "jump-end", "jump-none", "jump-start", "linear", "step-end",
                                        "step-start", "steps()", ""};
// Each position here has its stored number at the same position in transition_ordinals: "all" is 1
// in both, but "border" at 2 is stored as 3 and "width" at 10 as 11. The two arrays must grow
// together.
const char* const transition_properties[] = {"-@implied@-", "all", "border", "border-color", "border-style",
                                             "border-width", "color", "font-size", "font-weight", "height",
                                             "width", ""};
// The order of the list above is not the stored one: these are the ordinals.
const int transition_ordinals[] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11};

// Starts at 1 to pass over the placeholder and returns -1 when nothing matches, so a result can
// index the list or be OR-ed into a keyword word once it is known not to be negative.
int list_index(const char* const* list, const char* text) {
  for (int i = 1; list[i][0]; ++i)
    if (equal_nc(list[i], text)) return i;
  return -1;
}

}  // namespace

// Tries the cheap readings first and leaves whatever remains to the URI validator. The value is
// trimmed in place, so the caller's buffer must be writable; the same holds for the other
// validators here that begin with trim.
int css_validate::list_style_image(sgml_element* e, char* value, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (sass(e, value)) return 0;
  if (equal_nc(value, "none")) {
    if (word) *word = KEYWORD | 1;
    return 0;
  }
  if (global(is_inherit(value), word)) return 0;
  return validate_uri(value, word, message, nullptr, nullptr, nullptr, nullptr, nullptr);
}

int css_validate::outline_color(sgml_element* e, char* value, uint32_t* word, char*) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (global(is_auto_inherit(value), word)) return 0;
  if (equal_nc(value, "invert")) {
    if (word) *word = KEYWORD | 1;
    return 0;
  }
  if (sass(e, value)) return 0;
  // The text is converted even when there is nowhere to store the result, so a bad colour fails in
  // a pure check as well.
  uint32_t rgb = 0;
  int rc = sgml_element::string_to_rgb(value, &rgb, 2);
  if (rc < 0) return rc;
  // Storing needs the element as well as the word, since put_color is a call on the element. With
  // either one missing the validator stops after the check and returns 0.
  if (word && e) {
    rc = e->put_color(rgb, value, word);
    if (rc < 0) return rc;
  }
  return 0;
}

// Accepts the line words in any order, each at most once, and folds the set into one keyword
// ordinal instead of storing a list.
int css_validate::text_decoration_line(sgml_element* e, char* value, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (sass(e, value)) return 0;
  if (global(is_none_inherit(value), word)) return 0;
  // The loop below ends each word by writing a zero over the blank after it, so it works on a copy
  // and the caller's text stays whole.
  char copy[2048];
  if (!copy_fits(value, copy, sizeof copy)) return fail(KIND_TOO_LARGE);
  bool seen[4] = {};
  int words = 0;
  for (char* p = copy; *p;) {
    while (is_blank(*p)) ++p;
    if (!*p) break;
    char* start = p;
    while (*p && !is_blank(*p)) ++p;
    if (*p) *p++ = 0;
    const int index = list_index(decoration_lines, start);
    if (index < 0) {
      set_message(message, start);
      return fail(KIND_KEYWORD);
    }
    // "underline underline" fails here; a plain bit mask without this test would quietly accept
    // the repeat.
    if (seen[index]) {
      set_message(message, start);
      return fail(KIND_DUPLICATE);
    }
    seen[index] = true;
    ++words;
  }
  if (!words) return fail(KIND_REQUIRED);
  // Underline counts 1, line-through 2 and overline 4, so the mask no longer knows the order in
  // which the words were written.
  const int mask = (seen[1] ? 1 : 0) | (seen[2] ? 2 : 0) | (seen[3] ? 4 : 0);
  // Turns the mask into the stored ordinal, which is not the mask itself: "underline line-through"
  // has mask 3 and is stored as 4, while "overline" alone has mask 4 and is stored as 3.
  static const int ordinal_by_mask[8] = {0, 1, 2, 4, 3, 5, 7, 6};
  if (word) *word = KEYWORD | static_cast<uint32_t>(ordinal_by_mask[mask]);
  return 0;
}

int css_validate::text_decoration_thickness(sgml_element* e, char* value, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (global(is_auto_inherit(value), word)) return 0;
  if (sass(e, value)) return 0;
  if (equal_nc(value, "From-Font")) {
    if (word) *word = KEYWORD | 1;
    return 0;
  }
  // Reached once the keywords and the SASS case are ruled out, so the measure reader never sees
  // "from-font" or "auto".
  return validate_length_percent(value, false, word, message);
}

// Reduces a function call to its name with empty parentheses and looks that up, so "steps(4,
// jump-end)" becomes "steps()" and is stored as ordinal 13. The arguments are not part of the
// stored word.
int css_validate::transition_timing_function(sgml_element* e, char* value, uint32_t* word, char*) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (global(is_inherit(value), word)) return 0;
  if (sass(e, value)) return 0;
  char copy[64];
  // At most 47 characters are kept in the 64-byte buffer, which leaves room for the "()" appended
  // below.
  std::snprintf(copy, 48, "%s", value);
  // The search starts at the second character, so a value that opens with a parenthesis is not
  // taken for a function with an empty name. The value is known not to be empty, so copy + 1 is at
  // worst its terminator.
  char* paren = std::strchr(copy + 1, '(');
  const bool has_paren = paren != nullptr;
  if (paren) {
    *paren = 0;
    trim(copy);
    std::strcat(copy, "()");
  }
  int ordinal = list_index(timing_functions, copy);
  // A function keyword of another name with arguments: the name is known,
  // its arguments are missing their place.
  if (ordinal < 0 && has_paren) {
    // Takes the two characters "()" off again: "ease(1)" was not found as "ease()" but is found as
    // "ease".
    copy[std::strlen(copy) - 2] = 0;
    ordinal = list_index(timing_functions, copy);
  }
  if (ordinal < 0) return fail(KIND_KEYWORD);
  // The word is written before the next test, so a caller may find it set although the result is a
  // failure.
  if (word) *word = KEYWORD | static_cast<uint32_t>(ordinal);
  // Ordinals 1 and 13 are cubic-bezier() and steps(), the names that take arguments here.
  // "linear(0)" finds ordinal 10 and fails on this line.
  if (has_paren && ordinal != 1 && ordinal != 13) return fail(KIND_REQUIRED);
  return 0;
}

// Stores a single name as a plain keyword word and two to seven names as a comma list, so a reader
// of the word must expect both forms.
int css_validate::transition_property(sgml_element* e, char* value, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (global(is_inherit(value), word)) return 0;
  if (sass(e, value)) return 0;
  char copy[2048];
  if (!copy_fits(value, copy, sizeof copy)) return fail(KIND_TOO_LARGE);
  char* fields[16];
  const int count = split_on_char(copy, fields, 16, ',');
  uint32_t entries[10];
  for (int i = 0; i < count; ++i) {
    // Keeps the index inside the ten entries, as the split may yield up to 16 fields. The tenth
    // name gets this message; eight or nine names pass the loop and are refused below with
    // HEAP_FULL.
    if (i == 9) {
      set_message(message, "too many properties");
      return fail(KIND_OVERFLOW);
    }
    char* field = trim_both(fields[i]);
    // Cuts an overlong name so that it stays short in the message; the names in the list are all
    // far below 47 characters, so none can match through the cut.
    if (std::strlen(field) > 47) field[47] = 0;
    const int index = list_index(transition_properties, field);
    if (index < 0) {
      // Up to 256 bytes are written, so a caller that passes a message buffer must give it at
      // least that size.
      if (message) std::snprintf(message, 256, "'%s' is invalid parameter", field);
      return fail(KIND_KEYWORD);
    }
    entries[i] = KEYWORD | static_cast<uint32_t>(transition_ordinals[index]);
  }
  if (count == 1) {
    if (word) *word = entries[0];
    return 0;
  }
  if (count > 7) return HEAP_FULL;
  return put_list(e, entries, count, true, word);
}

// One word may be none, crop or cross; two words must be crop and cross in either order. Even a
// single word is stored as a list of one entry, unlike in transition_property.
int css_validate::marks(sgml_element* e, char* value, uint32_t* word, char*) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (global(is_auto_inherit(value), word)) return 0;
  if (sass(e, value)) return 0;
  char copy[2048];
  if (!copy_fits(value, copy, sizeof copy)) return fail(KIND_TOO_LARGE);
  char* parts[16];
  const int count = shorthand_parse_values(copy, parts);
  uint32_t entries[2];
  if (count == 1) {
    if (equal_nc(parts[0], "none")) entries[0] = KEYWORD | 3;
    else if (equal_nc(parts[0], "crop")) entries[0] = KEYWORD | 1;
    else if (equal_nc(parts[0], "cross")) entries[0] = KEYWORD | 2;
    else return fail(KIND_SYNTAX);
  } else if (count == 2) {
    // Zero stands for a word that does not belong in a pair, so "none crop" is caught by the next
    // test, together with "crop crop".
    for (int i = 0; i < 2; ++i) entries[i] = equal_nc(parts[i], "crop") ? KEYWORD | 1 : equal_nc(parts[i], "cross") ? KEYWORD | 2 : 0;
    if (!entries[0] || !entries[1] || entries[0] == entries[1]) return fail(KIND_SYNTAX);
  } else {
    return fail(KIND_SYNTAX);
  }
  return put_list(e, entries, count, false, word);
}

// The result is a blank-separated list: first the stored text of the URI, then a keyword for each
// of mix and repeat in the order written. "none" stands alone and needs no heap.
int css_validate::play_during(sgml_element* e, char* value, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (global(is_auto_inherit(value), word)) return 0;
  if (sass(e, value)) return 0;
  if (equal_nc(value, "none")) {
    if (word) *word = KEYWORD | 246;
    return 0;
  }
  char copy[2048];
  if (!copy_fits(value, copy, sizeof copy)) return fail(KIND_TOO_LARGE);
  char* parts[16];
  const int count = shorthand_parse_values(copy, parts);
  if (count < 1) return count < 0 ? count : fail(KIND_REQUIRED);
  if (count > 3) return fail(KIND_TOO_LARGE);
  // The word pointer is null because this call is wanted for its check alone; the text itself is
  // put into the heap just below.
  int rc = validate_uri(parts[0], nullptr, message, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (rc) return rc;
  if (!e) return HEAP_FULL;
  uint32_t entries[3];
  if (sgml_data::put_string(&e->data, parts[0], &entries[0]) < 0) return HEAP_FULL;
  bool mix = false, repeat = false;
  for (int i = 1; i < count; ++i) {
    // The reference falls on repeat for every word other than mix, so the test on the next line
    // has to reject unknown words before seen is read or set.
    bool& seen = equal_nc(parts[i], "mix") ? mix : repeat;
    if (!equal_nc(parts[i], "mix") && !equal_nc(parts[i], "repeat")) return fail(KIND_KEYWORD);
    if (seen) return fail(KIND_DUPLICATE);
    seen = true;
    entries[i] = KEYWORD | (equal_nc(parts[i], "mix") ? 2u : 4u);
  }
  return put_list(e, entries, count, false, word);
}

// Refuses names that would be mistaken for keywords, checks the characters and stores the text in
// the heap. Without an element it is a check only, and the element-dependent names are not tested.
int css_validate::custom_ident(sgml_element* e, char* value, uint32_t* word, char*) {
  const int length = trim(value);
  if (!length) return fail(KIND_REQUIRED);
  if (length > 2048) return fail(KIND_TOO_LARGE);
  const char c0 = value[0], c1 = value[1];
  // A name may start with one hyphen but not with a digit, two hyphens, or a hyphen and a digit:
  // "-a" passes, "1a", "--a" and "-1" fail.
  if ((c0 >= '0' && c0 <= '9') || (c0 == '-' && (c1 == '-' || (c1 >= '0' && c1 <= '9')))) return fail(KIND_SYNTAX);
  // The null word asks whether the value is a global keyword without storing it; here a match is
  // an error.
  if (global(is_auto_inherit(value), nullptr) || equal_nc(value, "default")) return fail(KIND_SYNTAX);
  if (e) {
    // The property being set decides which further words are reserved, because "none" or "auto"
    // already has a meaning of its own there.
    switch (e->data.element) {
      case token_counter_increment: case token_counter_reset: case token_transition_property:
        if (equal_nc(value, "none")) return fail(KIND_SYNTAX);
        break;
      case 0x7000008Cu: case 0x7000008Eu: case 0x70000091u: case 0x70000093u:
        if (equal_nc(value, "span") || equal_nc(value, "auto")) return fail(KIND_SYNTAX);
        break;
      case token_list_style_type:
        if (equal_nc(value, "none") || equal_nc(value, "inline") || equal_nc(value, "outside")) return fail(KIND_SYNTAX);
        break;
      default:
        break;
    }
  }
  for (const char* p = value; *p; ++p) {
    // A backslash lets the next character through unchecked, so "a\!b" passes where "a!b" fails.
    // One at the very end has nothing to escape and must fail before the pointer steps past the
    // terminator.
    if (*p == '\\') {
      if (!p[1]) return fail(KIND_SYNTAX);
      ++p;
      continue;
    }
    const char c = *p;
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                         c == '_' || c == ' ';
    if (!allowed) return fail(KIND_SYNTAX);
  }
  if (!e) return 0;
  uint32_t stored = 0;
  const int rc = sgml_data::put_string(&e->data, value, &stored);
  if (rc < 0) return rc;
  if (word) *word = stored;
  return 0;
}

// The global keywords have to be taken here first, since custom_ident would turn "auto" into a
// syntax error.
int css_validate::page(sgml_element* e, char* value, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (sass(e, value)) return 0;
  if (global(is_auto_inherit(value), word)) return 0;
  return custom_ident(e, value, word, message);
}

int css_validate::validate_token(sgml_element* e, char* value, uint32_t* word, char*) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (global(is_auto_inherit(value), nullptr)) return fail(KIND_SYNTAX);
  if (sass(e, value)) return 0;
  if (!e || !e->sgml_dtd) return fail(KIND_SYNTAX);
  int index = -1;
  // The look-up in the DTD's property table serves as the test of the name. The index is dropped,
  // and what is stored is the text.
  const int rc = e->sgml_dtd->string_to_entry_index(&e->sgml_dtd->properties, value, &index);
  if (rc < 0) return rc;
  uint32_t stored = 0;
  if (sgml_data::put_string(&e->data, value, &stored) < 0) return HEAP_FULL;
  if (word) *word = stored;
  return 0;
}

namespace {

// Items at commas outside parentheses, leading blanks skipped.
int split_items(char* text, char** items, int maximum) {
  int count = 0;
  bool inside = false;
  char* start = text;
  for (char* p = text;; ++p) {
    if (*p == '(' || *p == ')') inside = !inside;
    if ((*p == ',' && !inside) || !*p) {
      // Has to be noted before the zero is written, or a comma could no longer be told from the
      // end of the text.
      const bool end = !*p;
      *p = 0;
      while (*start == ' ') ++start;
      // Further items are dropped without a sign, but both drivers refuse more than seven, so a
      // list cut at 16 is never stored. An empty item, as in "a,,b" or after a last comma, is kept
      // and goes to the item validator.
      if (count >= maximum) return count;
      items[count++] = start;
      if (end) return count;
      start = p + 1;
    }
  }
}

}  // namespace

// Runs one validator over each item, each giving one word, and stores the words as a comma list,
// even when there is a single item.
int css_validate::validate_comma_list_single(sgml_element* e, char* value, uint32_t token, validator item,
                                            uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (global(is_auto_inherit(value), word)) return 0;
  if (sass(e, value)) return 0;
  // For this property "all" and "none" stand for the whole value, so they are stored as keywords
  // before the item validator can see them.
  if (token == token_transition_property) {
    if (equal_nc(value, "all")) {
      if (word) *word = KEYWORD | 1;
      return 0;
    }
    if (equal_nc(value, "none")) {
      if (word) *word = KEYWORD | 246;
      return 0;
    }
  }
  char copy[2048];
  if (!copy_fits(value, copy, sizeof copy)) return fail(KIND_TOO_LARGE);
  char* items[16];
  const int count = split_items(copy, items, 16);
  uint32_t entries[16];
  for (int i = 0; i < count; ++i) {
    const int rc = item(e, items[i], &entries[i], message);
    // Only negative results stop the list; a soft failure has no sign bit and counts as accepted.
    if (rc < 0) return rc;
  }
  // The count is tested after the loop, so a bad item is reported ahead of a list that is too
  // long.
  return count > 7 ? HEAP_FULL : put_list(e, entries, count, true, word);
}

// Builds two levels: each item fills several words that become a blank-separated list, and the
// words of those lists become the entries of one comma list. "1px 1px red, 2px 2px blue" with
// text_shadow gives two inner lists of four words each.
int css_validate::validate_comma_list_multiple(sgml_element* e, char* value, uint32_t token, item_validator item,
                                              int per_item, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (global(is_inherit(value), word)) return 0;
  if (sass(e, value)) return 0;
  if ((token == token_box_shadow || token == token_text_shadow) && equal_nc(value, "none")) {
    if (word) *word = KEYWORD | 246;
    return 0;
  }
  // Also keeps the division by per_item in the loop from dividing by zero.
  if (per_item < 1 || per_item > 7) return HEAP_FULL;
  char copy[2048];
  if (!copy_fits(value, copy, sizeof copy)) return fail(KIND_TOO_LARGE);
  char* items[16];
  const int count = split_items(copy, items, 16);
  uint32_t entries[16];
  for (int i = 0; i < count; ++i) {
    if (i >= 256 / per_item) return fail(KIND_TOO_LARGE);
    uint32_t words[8];
    const int filled = item(e, items[i], nullptr, words, message);
    if (filled < 0) return filled;
    if (filled > 7) return HEAP_FULL;
    // The outer list holds seven entries at most, so an eighth item ends here before its inner
    // list is stored.
    if (i >= 7) return HEAP_FULL;
    const int rc = put_list(e, words, filled, false, &entries[i]);
    if (rc < 0) return rc;
  }
  return put_list(e, entries, count, true, word);
}

// Item validator for validate_comma_list_multiple: it fills words and returns how many, or a
// negative failure. Each part is tried as a colour first, and one that is not a colour must begin
// the run of lengths.
int css_validate::text_shadow(sgml_element* e, char* item, uint32_t*, uint32_t* words, char* message) {
  for (int i = 0; i < 4; ++i) words[i] = 0;
  char copy[2048];
  if (!copy_fits(trim_both(item), copy, sizeof copy)) return fail(KIND_TOO_LARGE);
  char* parts[16];
  const int count = shorthand_parse_values(copy, parts);
  if (count < 0 || count > 4) return fail(KIND_SYNTAX);
  int filled = 0, lengths = 0, runs = 0;
  for (int i = 0; i < count;) {
    uint32_t w = 0;
    char colour_text[2048];
    // The colour reader gets its own writable copy, so parts[i] is still as written if it has to
    // be read as a length afterwards.
    std::snprintf(colour_text, sizeof colour_text, "%s", parts[i]);
    if (color(e, colour_text, &w, message) >= 0) {
      words[filled++] = w;
      ++i;
      continue;
    }
    // All lengths must stand together, so "1px 2px red 3px" fails when the second run begins.
    if (runs++) return fail(KIND_SYNTAX);
    int run = 0;
    while (i < count && css_string_to_pvalue(parts[i], &w) >= 0 && is_length_class(w)) {
      words[filled++] = w;
      ++run;
      ++i;
      if (filled >= 4) break;
    }
    if (run < 2) return fail(KIND_SYNTAX);
    // Fills the place of a missing third length, so that a colour after the lengths is in the same
    // position either way: "1px 2px red" and "1px 2px 3px red" both give four words with the
    // colour last.
    if (run == 2 && filled < 4) words[filled++] = 0xFFFFFFFFu;
    lengths += run;
    // "red 1px 2px blue" has its four words after the second length, filler included, so the part
    // left over is an error.
    if (filled >= 4 && i < count) return fail(KIND_SYNTAX);
  }
  // A colour without offsets, such as "red", has no lengths and fails here.
  return lengths >= 2 ? filled : fail(KIND_SYNTAX);
}
