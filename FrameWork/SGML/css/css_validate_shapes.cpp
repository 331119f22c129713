// The validators of structured values: the colour shared by every colour
// property, one box shadow, clip rectangles, generated content, counters,
// cues and cursor lists.
#include <cstdio>
#include <cstring>

#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/css_keyword_lists.h"
#include "FrameWork/SGML/css/css_validate.h"
#include "FrameWork/SGML/css/css_validate_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/color_palette.h"

using namespace css_detail;

// Validates CSS values that have inner structure and turns them into 32-bit words. The validators
// trim the caller's buffer in place and try shortcuts such as sass text or global keywords before
// any real parsing; those that split a value do so on a local copy, because splitting writes
// terminators. box_shadow_individual relies on color for its colour part and leaves storing the
// words to its caller, while clip and cursor collect words in an array and pass it to put_list
// with the element. A result of 0 means accepted, not that a word was written: functional colours
// and counter lists pass without one.
int css_validate::color(sgml_element* e, char* value, uint32_t* word, char*, unsigned long) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (global(is_inherit(value), word)) return 0;
  if (sass(e, value)) return 0;
  if (keyword(css_lists::color_keywords, value, word)) return 0;
  uint32_t rgb = 0;
  if (sgml_element::string_to_rgb(value, &rgb, 2) >= 0) {
    if (!word) return 0;
    // With no element to hold the colour, the word is packed directly: rgb 0xFF8040 gives
    // 0x28FF8040.
    if (!e) {
      *word = 0x28000000u | (rgb & 0xFFFFFFu);
      return 0;
    }
    const int rc = e->put_color(rgb, value, word);
    return rc < 0 ? rc : 0;
  }
  // The functional forms are kept as text, "!important" included.
  char plain[2048];
  if (!copy_fits(value, plain, sizeof plain)) return fail(KIND_SYNTAX);
  // Only the last "!" is looked at, and it is cut only when the rest is exactly the marker:
  // "rgba(0,0,0,.5) !important" is parsed as "rgba(0,0,0,.5)". The cut is made in the copy, so the
  // caller's text keeps it.
  if (char* bang = std::strrchr(plain, '!'); bang && equal_nc(bang, "!important")) {
    *bang = 0;
    trim(plain);
  }
  unsigned long rgba = 0;
  color_hsl_s hsl{};
  // The parsed numbers are dropped; the calls serve only as a syntax check. The word is not
  // written here, so a caller that reads it must give it a value first.
  if (color_palette::string_to_rgba(plain, &rgba) >= 0 || color_palette::string_to_hsl(plain, &hsl) >= 0) return 0;
  return fail(KIND_SYNTAX);
}

// Returns the number of words written to `entries`, which must have room for six, or an error.
// "inset", a colour and one run of two to four lengths may come in any order. For "2px 3px red"
// the lengths take slots 0 and 1, 0xFFFFFFFF fills slots 2 and 3, the colour goes to slot 4 and
// the result is 5.
int css_validate::box_shadow_individual(sgml_element* e, char* value, uint32_t*, uint32_t* entries, char* message) {
  for (int i = 0; i < 6; ++i) entries[i] = 0;
  char copy[2048];
  if (!copy_fits(trim_both(value), copy, sizeof copy)) return fail(KIND_TOO_LARGE);
  char* parts[16];
  const int count = shorthand_parse_values(copy, parts);
  // Six parts are the fullest shadow: inset, a colour and four lengths.
  if (count < 0 || count > 6) return fail(KIND_SYNTAX);
  int written = 0, lengths = 0;
  for (int i = 0; i < count;) {
    if (written >= 6) return fail(KIND_SYNTAX);
    if (equal_nc(parts[i], "inset")) {
      entries[written++] = KEYWORD | 1;
      ++i;
      continue;
    }
    // Starts at 0 because color() can accept a part without writing its word.
    uint32_t w = 0;
    char colour_text[2048];
    // color() trims its argument in place, so it gets a scratch copy and parts[i] stays unchanged
    // for the length parse below.
    std::snprintf(colour_text, sizeof colour_text, "%s", parts[i]);
    if (color(e, colour_text, &w, message) >= 0) {
      entries[written++] = w;
      ++i;
      continue;
    }
    // Only one run of lengths is allowed. A fifth length in a row also ends here, since the loop
    // below stops at four.
    if (lengths) return fail(KIND_SYNTAX);
    int run = 0;
    while (i < count && run < 4 && css_string_to_pvalue(parts[i], &w) >= 0 && is_length_class(w)) {
      if (written >= 6) return fail(KIND_SYNTAX);
      entries[written++] = w;
      ++run;
      ++i;
    }
    // A part that is neither inset, colour nor length leaves the run at 0 and is refused here too.
    if (run < 2) return fail(KIND_SYNTAX);
    for (; run < 4 && written < 6; ++run) entries[written++] = 0xFFFFFFFFu;
    lengths = run;
  }
  return lengths ? written : fail(KIND_SYNTAX);
}

int css_validate::clip(sgml_element* e, char* value, uint32_t* word, char* message) {
  const int length = trim(value);
  if (!length) return fail(KIND_REQUIRED);
  // Keeps the text and its terminator inside copy[256].
  if (length >= 255) return fail(KIND_SYNTAX);
  if (sass(e, value)) return 0;
  if (global(is_inherit(value), word)) return 0;
  char copy[256];
  std::memcpy(copy, value, static_cast<size_t>(length) + 1);
  char* open = std::strchr(copy, '(');
  // Cutting at the parenthesis leaves just the function name for the keyword lookup; `open` still
  // marks where the arguments begin.
  if (open) *open = 0;
  uint32_t kw = 0;
  if (!keyword(css_lists::rect, copy, &kw)) return fail(KIND_KEYWORD);
  // The low 16 bits carry the keyword's number. Keyword 248 stands alone and is stored as it is;
  // keyword 1 needs the parenthesised coordinates.
  if ((kw & 0xFFFF) == 248) {
    if (open) return fail(KIND_CONFLICT);
    if (word) *word = kw;
    return 0;
  }
  if ((kw & 0xFFFF) != 1 || !open) return fail(KIND_KEYWORD);
  char* inner = open + 1;
  const size_t inner_length = std::strlen(inner);
  if (!inner_length || inner[inner_length - 1] != ')') return fail(KIND_SYNTAX);
  inner[inner_length - 1] = 0;
  char* coordinates[16];
  int count = 0;
  // One comma anywhere makes commas the only separators. "1px 2px, 3px 4px" then gives two pieces,
  // not four, and is refused as too few.
  const bool commas = std::strchr(inner, ',') != nullptr;
  for (char* p = inner; *p;) {
    while (is_blank(*p) || (commas && *p == ',' && false)) ++p;
    if (!*p) break;
    char* start = p;
    if (commas) {
      while (*p && *p != ',') ++p;
    } else {
      while (*p && !is_blank(*p)) ++p;
    }
    // Must be read before the terminator is written, or the scan could not tell a separator from
    // the end of the text and might step past it.
    const bool end = !*p;
    *p = 0;
    // Pieces beyond the sixteenth are counted but not stored, so the array is not overrun and the
    // count check still sees them.
    if (count < 16) coordinates[count] = trim_both(start);
    ++count;
    if (!end) ++p;
  }
  // Adds to whatever the message already holds, so a non-null `message` must be a terminated
  // string in a 256-byte buffer; longer text is cut off.
  auto append = [&](const char* text) {
    if (!message) return;
    const size_t used = std::strlen(message);
    std::snprintf(message + used, 256 - used, "%s", text);
  };
  if (count < 4) {
    append("Too few coordinate parameters");
    return fail(KIND_SYNTAX);
  }
  if (count > 4) {
    append("Too many coordinate parameters");
    return fail(KIND_SYNTAX);
  }
  uint32_t entries[5] = {KEYWORD | 1};
  for (int i = 0; i < 4; ++i) {
    int rc = css_string_to_pvalue(coordinates[i], &entries[i + 1]);
    char text[300];
    if (rc < 0) {
      // Severe errors go back unchanged; other failures become a syntax error with a message
      // naming the coordinate.
      if (IsSevere(rc)) return rc;
      std::snprintf(text, sizeof text, "Value \"%s\" is invalid", coordinates[i]);
      append(text);
      return fail(KIND_SYNTAX);
    }
    if (length_unit_check(entries[i + 1], e) < 0) {
      std::snprintf(text, sizeof text, "Value \"%s\" has invalid unit", coordinates[i]);
      append(text);
      return fail(KIND_SYNTAX);
    }
  }
  // The list is written back in its function form, rect(top, right,
  // bottom, left): bit 0x04000000 of a list word asks the writer for it.
  int rc = put_list(e, entries, 5, true, word);
  if (rc >= 0 && word) *word |= 0x04000000u;
  return rc;
}

int css_validate::content(sgml_element* e, char* value, uint32_t* word, char*) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (sass(e, value)) return 0;
  // The lookup's result is not tested: any non-empty text is accepted, keyword or not.
  keyword(css_lists::content, value, word);
  return 0;
}

int css_validate::counter_increment(sgml_element* e, char* value, uint32_t* word, char*) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (sass(e, value)) return 0;
  global(is_none_inherit(value), word);
  return 0;
}

// Checks a list of counter names with optional numbers, such as "chapter 2 section", without
// writing a word for it. Two numbers in a row, as in "chapter 1 2", are refused.
int css_validate::counter_reset(sgml_element* e, char* value, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (sass(e, value)) return 0;
  if (global(is_none_inherit(value), word)) return 0;
  char copy[2048];
  if (!copy_fits(value, copy, sizeof copy)) return fail(KIND_TOO_LARGE);
  char* words[40];
  const int count = split_on_spaces(copy, words, 40);
  if (count < 1) return fail(KIND_SYNTAX);
  bool after_number = false;
  int names = 0;
  for (int i = 0; i < count; ++i) {
    char* w = trim_both(words[i]);
    uint32_t number = 0;
    // A plain number counts only if its magnitude is a multiple of 100; otherwise the word goes on
    // to the name check. Words matched by global() or sass() take a number's place.
    const bool is_number = global(is_auto_inherit(w), nullptr) || sass(e, w) ||
                           (css_string_to_pvalue(w, &number) >= 0 && class_of(number) == 0 && magnitude(number) % 100 == 0);
    if (is_number) {
      if (after_number) return fail(KIND_SYNTAX);
      after_number = true;
      continue;
    }
    // This only sets the message; whether the word is refused is decided by custom_ident below.
    if (css_string_to_pvalue(w, &number) >= 0 && is_negative(number)) set_message(message, "cannot be negative");
    after_number = false;
    if (custom_ident(nullptr, w, nullptr, nullptr) < 0) return fail(KIND_SYNTAX);
    // Twenty names, each with a number, fill the 40 slots of `words`.
    if (++names > 20) return fail(KIND_TOO_LARGE);
  }
  return 0;
}

int css_validate::cue(sgml_element* e, char* value, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (sass(e, value)) return 0;
  if (global(is_none_inherit(value), word)) return 0;
  return validate_uri(value, word, message, nullptr, nullptr, nullptr, nullptr, nullptr);
}

int css_validate::cursor(sgml_element* e, char* value, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (sass(e, value)) return 0;
  // Without a comma the value must be a single keyword, so a lone URL is refused.
  if (!std::strchr(value, ',')) return keyword(css_lists::cursor, value, word) ? 0 : fail(KIND_KEYWORD);
  char copy[2048];
  if (!copy_fits(value, copy, sizeof copy)) return fail(KIND_TOO_LARGE);
  char* items[20];
  const int count = split_on_char(copy, items, 20, ',');
  if (count < 1) return fail(KIND_SYNTAX);
  uint32_t entries[8];
  int written = 0;
  for (int i = 0; i < count; ++i) {
    char* item = trim_both(items[i]);
    if (i == count - 1) {
      if (!*item) return fail(KIND_REQUIRED);
      uint32_t w = 0;
      if (!keyword(css_lists::cursor, item, &w)) return fail(KIND_KEYWORD);
      // At most seven words are stored: two images with hot spots and the closing keyword make 3 +
      // 3 + 1.
      if (written >= 7) return fail(KIND_SYNTAX);
      entries[written++] = w;
      break;
    }
    char* parts[3];
    const int n = split_on_spaces(item, parts, 3);
    // An image stands alone or with both hot-spot coordinates; a single coordinate is refused.
    if (n != 1 && n != 3) return fail(KIND_SYNTAX);
    int rc = validate_uri(parts[0], nullptr, message, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (rc) return rc < 0 ? rc : fail(KIND_SYNTAX);
    // The URL text is stored in the element's data, so a list with images cannot be accepted
    // without an element.
    if (written >= 7 || !e) return fail(KIND_SYNTAX);
    if (sgml_data::put_string(&e->data, parts[0], &entries[written]) < 0) return fail(KIND_SYNTAX);
    ++written;
    for (int h = 1; h < n; ++h) {
      char* hot = trim_both(parts[h]);
      if (!*hot) return fail(KIND_REQUIRED);
      uint32_t w = 0;
      if (!global(is_auto_inherit(hot), &w)) {
        rc = css_string_to_pvalue(hot, &w);
        if (rc < 0) return rc;
        // The sign is tested before the unit, so a negative length reports a range error, not a
        // units error.
        if (is_negative(w)) return fail(KIND_RANGE);
        if (class_of(w) != 0) return fail(KIND_UNITS);
      }
      if (written >= 7) return fail(KIND_SYNTAX);
      entries[written++] = w;
    }
  }
  return put_list(e, entries, written, false, word) < 0 ? fail(KIND_SYNTAX) : 0;
}
