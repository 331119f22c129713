// The background validators that take more than a keyword, and the
// border-image family: the shorthand, which stores its longhands through
// the dispatcher, and the longhands' arrays.
#include <cstdio>
#include <cstring>

#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/css_keyword_lists.h"
#include "FrameWork/SGML/css/css_validate.h"
#include "FrameWork/SGML/css/css_validate_detail.h"
#include "FrameWork/Support/strings/xstring_segment.h"

using namespace css_detail;

namespace {

constexpr uint32_t token_outset = 0x70000027u, token_repeat = 0x70000028u, token_slice = 0x70000029u,
                   token_source = 0x7000002Au, token_width = 0x7000002Bu;
// Marks a list entry that the value text did not give. It differs from 0 so that the lists can
// keep a fixed length and a reader can still tell how many words there were.
constexpr uint32_t ABSENT = 0xFFFFFFFFu;

// The word may already be filled when the unit check fails, so use it only after a true result.
bool measure_passes(const char* text, sgml_element* e, uint32_t* word) {
  return css_validate::css_string_to_pvalue(text, word) >= 0 && css_validate::length_unit_check(*word, e) >= 0;
}

// The words of a value split at blanks into a copy; the count or a failure.
int words_of(char* value, char* copy, int size, char** parts) {
  // The splitter cuts the text in place, so it works on the copy. The parts point into that copy,
  // and the caller's buffer must outlive them. The callers here supply 2048 bytes and 16 pointers.
  if (!copy_fits(trim_both(value), copy, size)) return fail(KIND_TOO_LARGE);
  return css_validate::shorthand_parse_values(copy, parts);
}

}  // namespace

int css_validate::background_image(sgml_element* e, char* value, uint32_t* word, char* message, unsigned long* kind) {
  // Cleared before any test, so each way out that is not a URI reports kind 0.
  if (kind) *kind = 0;
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (sass(e, value)) return 0;
  if (global(is_inherit(value), word)) return 0;
  if (equal_nc(value, "none")) {
    if (word) *word = KEYWORD | 1;
    return 0;
  }
  // A separate 32-bit variable is needed because validate_uri writes a uint32_t, while the
  // caller's unsigned long can be wider.
  uint32_t uri_kind = 0;
  const int rc = validate_uri(value, word, message, nullptr, nullptr, nullptr, nullptr, &uri_kind);
  if (kind) *kind = uri_kind;
  return rc;
}

int css_validate::background_position(sgml_element* e, char* value, uint32_t*, char* message) {
  const int length = trim(value);
  if (!length) return fail(KIND_REQUIRED);
  if (sass(e, value)) return 0;
  // With at most 254 characters in the value, any single word fits the 256-byte token with its
  // terminator.
  if (length >= 255) return fail(KIND_SYNTAX);
  int position = 0, count = 0;
  uint32_t previous = 0;
  char token[256];
  while (xString::next_word(value, token, &position, sizeof token) >= 0) {
    if (++count > 2) return fail(KIND_OVERFLOW);
    uint32_t w = 0;
    if (css_string_to_pvalue(token, &w) >= 0) {
      if (length_unit_check(w, e) < 0) return fail(KIND_UNITS);
      // A measure belongs to no axis, so it clears the memory of the previous keyword.
      previous = 0;
      continue;
    }
    if (!keyword(css_lists::background_position, token, &w)) {
      set_message(message, token);
      return fail(KIND_KEYWORD);
    }
    // Left 1, Center 2, Right 3, Top 4, Bottom 5: two of one axis conflict.
    const uint32_t ordinal = w & 0xFFFF;
    // "left right" gives axis 1 twice and fails, while "left top" gives 1 and then 2 and passes.
    // Center has axis 0 and can stand beside any other word, itself included.
    const int axis = ordinal == 1 || ordinal == 3 ? 1 : ordinal == 4 || ordinal == 5 ? 2 : 0;
    if (axis && previous == static_cast<uint32_t>(axis)) return fail(KIND_CONFLICT);
    previous = static_cast<uint32_t>(axis);
  }
  return 0;
}

int css_validate::background_size_individual(sgml_element* e, char* value, uint32_t*, uint32_t* pair, char*) {
  pair[0] = pair[1] = 0;
  char* text = trim_both(value);
  int position = 0;
  char token[2048];
  for (int index = 0; index < 2; ++index) {
    const int rc = xString::next_word(text, token, &position, sizeof token);
    if (rc < 0) {
      if (index == 0) return fail(KIND_RANGE);
      break;
    }
    uint32_t w = 0;
    if (equal_nc(token, "auto")) {
      w = KEYWORD | 248;
    } else if (keyword(css_lists::background_size, token, &w)) {
      // A keyword from this list is accepted only as the first word. "auto" is tested before it
      // and may stand in either place.
      if (pair[0]) return fail(KIND_SYNTAX);
    } else if (!measure_passes(token, e, &w)) {
      return fail(KIND_SYNTAX);
    }
    // A zero measure counts as unset.
    if (pair[0] == 0) {
      pair[0] = w;
      if (index == 1) return fail(KIND_SYNTAX);
    } else {
      pair[1] = w;
      return 0;
    }
  }
  if (pair[1] == 0) pair[1] = ABSENT;
  return 0;
}

int css_validate::background_size(sgml_element* e, char* value, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  // A value without a blank is stored directly as one pair whose second entry is ABSENT. Only a
  // value with blanks is split into layers.
  if (!std::strchr(value, ' ')) {
    if (global(is_inherit(value), word)) return 0;
    if (sass(e, value)) return 0;
    uint32_t pair[2] = {0, ABSENT};
    if (!keyword(css_lists::background_size, value, &pair[0]) && !measure_passes(value, e, &pair[0]))
      return fail(KIND_SYNTAX);
    return put_list(e, pair, 2, false, word);
  }
  char copy[2048];
  if (!copy_fits(value, copy, sizeof copy)) return fail(KIND_TOO_LARGE);
  char* layers[16];
  const int count = split_on_char(copy, layers, 16, ',');
  uint32_t words[16];
  for (int i = 0; i < count; ++i) {
    // Seven layers at most: the eighth ends the call with HEAP_FULL, even though the arrays have
    // room for 16.
    if (i >= 7) return HEAP_FULL;
    uint32_t pair[2];
    const int rc = background_size_individual(e, layers[i], nullptr, pair, message);
    if (rc < 0) return rc;
    // Each layer's pair becomes a list of its own, and words[i] refers to it. With one layer that
    // word is the result. With several, the words go into an outer list, stored with `true`
    // because its entries are themselves list words.
    if (put_list(e, pair, 2, false, &words[i]) < 0) return HEAP_FULL;
  }
  if (count == 1) {
    if (word) *word = words[0];
    return 0;
  }
  return put_list(e, words, count, true, word);
}

int css_validate::border_image_outset(sgml_element* e, char* value, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (global(is_auto_inherit(value), word)) return 0;
  if (sass(e, value)) return 0;
  uint32_t entries[4] = {ABSENT, ABSENT, ABSENT, ABSENT};
  int position = 0, count = 0;
  char token[256];
  while (xString::next_word(value, token, &position, sizeof token) >= 0) {
    if (count >= 4) return fail(KIND_SYNTAX);
    uint32_t w = 0;
    const int rc = css_string_to_pvalue(token, &w);
    if (rc < 0) return rc;
    if (!is_length_class(w)) return fail(KIND_UNITS);
    if (is_negative(w)) {
      set_message(message, "cannot be negative");
      return fail(KIND_RANGE);
    }
    entries[count++] = w;
  }
  // When the list cannot be stored, the checked value is kept as text and the call still succeeds.
  // The other border-image longhands return the failure of put_list instead.
  if (put_list(e, entries, 4, false, word) < 0 && word) *word = TEXT;
  return 0;
}

int css_validate::border_image_repeat(sgml_element* e, char* value, uint32_t* word, char*) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (global(is_inherit(value), word)) return 0;
  if (sass(e, value)) return 0;
  char copy[2048];
  char* parts[16];
  const int count = words_of(value, copy, sizeof copy, parts);
  if (count < 1) return count < 0 ? count : fail(KIND_REQUIRED);
  if (count > 2) return fail(KIND_SYNTAX);
  // One word leaves the second entry ABSENT; it is not copied from the first.
  uint32_t entries[2] = {ABSENT, ABSENT};
  for (int i = 0; i < count; ++i) {
    if (!trim(parts[i])) return fail(KIND_REQUIRED);
    if (!keyword(css_lists::image_repeat, parts[i], &entries[i])) return fail(KIND_KEYWORD);
  }
  return put_list(e, entries, 2, false, word);
}

int css_validate::border_image_slice(sgml_element* e, char* value, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (global(is_inherit(value), word)) return 0;
  if (sass(e, value)) return 0;
  char copy[2048];
  char* parts[16];
  const int count = words_of(value, copy, sizeof copy, parts);
  if (count < 1) return fail(KIND_SYNTAX);
  uint32_t entries[5] = {};
  int values = 0, place = 0;
  bool fill = false;
  for (int i = 0; i < count; ++i) {
    uint32_t w = 0;
    if (equal_nc(parts[i], "fill")) {
      // "fill" may stand anywhere among the values but only once, and it takes the next free
      // place. "10 fill 20" gives the word for 10, KEYWORD | 1, the word for 20, and two ABSENT
      // entries.
      if (fill || place >= 5) return fail(KIND_SYNTAX);
      fill = true;
      entries[place++] = KEYWORD | 1;
      continue;
    }
    // A global keyword skips the number tests but still counts as one of the four values.
    if (!global(is_auto_inherit(parts[i]), &w)) {
      if (css_string_to_pvalue(parts[i], &w) < 0) return fail(KIND_SYNTAX);
      const bool number = is_plain_number(w) || class_of(w) == 0x18000000u;
      if (number && is_negative(w)) {
        set_message(message, "cannot be negative");
        return fail(KIND_SYNTAX);
      }
      if (class_of(w) != 0 && class_of(w) != 0x18000000u) return fail(KIND_SYNTAX);
    }
    if (++values > 4 || place >= 5) return fail(KIND_SYNTAX);
    entries[place++] = w;
  }
  if (!values) return fail(KIND_SYNTAX);
  // Four values and "fill" need five places, so the length of the list also shows whether "fill"
  // was given.
  const int stored = fill ? 5 : 4;
  for (int i = 0; i < stored; ++i)
    if (entries[i] == 0) entries[i] = ABSENT;
  return put_list(e, entries, stored, false, word);
}

int css_validate::border_image_width(sgml_element* e, char* value, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (global(is_inherit(value), word)) return 0;
  if (sass(e, value)) return 0;
  char copy[2048];
  char* parts[16];
  const int count = words_of(value, copy, sizeof copy, parts);
  if (count < 1 || count > 4) return fail(KIND_SYNTAX);
  uint32_t entries[4] = {ABSENT, ABSENT, ABSENT, ABSENT};
  for (int i = 0; i < count; ++i) {
    uint32_t w = 0;
    // Keywords are tried for each word, so "10px auto" is valid and gives two filled entries and
    // two ABSENT ones. Only words that are not keywords go through the length and sign tests.
    if (!global(is_auto_inherit(parts[i]), &w)) {
      if (css_string_to_pvalue(parts[i], &w) < 0 || !is_length_class(w)) return fail(KIND_SYNTAX);
      if (is_negative(w)) {
        set_message(message, "cannot be negative");
        return fail(KIND_SYNTAX);
      }
    }
    entries[i] = w;
  }
  return put_list(e, entries, 4, false, word);
}

int css_validate::border_image(sgml_element* e, char* value, uint32_t* word, int* slot, char* message) {
  const int length = trim(value);
  if (!length) return fail(KIND_REQUIRED);
  if (global(is_none_inherit(value), word)) return 0;
  if (sass(e, value)) return 0;
  if (length < 6) return fail(KIND_REQUIRED);
  if (!starts_nc(value, "url")) return fail(KIND_SYNTAX);
  // 2: the source.
  const int group = shorthand_parse_values_url(value);
  // Leaves room for the terminator in the 256-byte source buffer.
  if (group < 0 || group >= 256) return fail(KIND_SYNTAX);
  char source[256];
  std::memcpy(source, value, static_cast<size_t>(group));
  source[group] = 0;
  // validate_uri takes writable text, so it gets a copy and `source` reaches validate_value
  // unchanged.
  char checked[256];
  std::memcpy(checked, source, static_cast<size_t>(group) + 1);
  if (validate_uri(checked, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)) return fail(KIND_SYNTAX);
  // Longhands are stored one at a time as they pass, so the source already has its slot when the
  // later groups are checked.
  int rc = validate_value(e, token_source, source, slot, nullptr, 0);
  if (rc < 0) return rc;
  const char* rest = value + group;
  while (is_blank(*rest)) ++rest;
  if (!*rest) return rc;
  // 3-5: slice / width / outset, and the repeat part inside the last group.
  char groups[2048];
  if (!copy_fits(rest, groups, sizeof groups)) return fail(KIND_TOO_LARGE);
  char* parts[16];
  const int count = shorthand_split_on_slash(groups, parts);
  if (count < 0 || count > 3) return fail(KIND_SYNTAX);
  // The two tables run in parallel, and the index of a slash group selects its token and its
  // check. In "30 / 10px / 5px", 30 is the slice, 10px the width and 5px the outset.
  static const uint32_t tokens[3] = {token_slice, token_width, token_outset};
  static const validator checks[3] = {border_image_slice, border_image_width, border_image_outset};
  for (int i = 0; i < count; ++i) {
    char part[256];
    if (!copy_fits(parts[i], part, sizeof part)) return fail(KIND_SYNTAX);
    char* repeat = nullptr;
    // The repeat words may only end the value, so only the last group is searched. In "30 / 10px
    // round" the scan passes 10px and stops at round, and the group is cut there.
    if (i == count - 1) {
      // The first repeat keyword starts the repeat part.
      for (char* p = part; *p;) {
        while (is_blank(*p)) ++p;
        char* start = p;
        while (*p && !is_blank(*p)) ++p;
        // The word is ended with a temporary zero so that it can be tested as a string; the saved
        // character is put back before the scan goes on.
        const char saved = *p;
        *p = 0;
        uint32_t w = 0;
        const bool is_repeat = *start && (keyword(css_lists::image_repeat, start, &w) || sass(e, start));
        *p = saved;
        // Ordinals from 240 up do not start the repeat part. A word accepted by `sass` does,
        // because that test leaves w at 0.
        if (is_repeat && (w & 0xFFFF) != 248 && (w & 0xFFFF) < 240) {
          repeat = start;
          break;
        }
      }
    }
    char repeat_text[256] = "";
    if (repeat) {
      // Copied out first, because the next statement cuts the group at this point and would empty
      // the text that `repeat` points to.
      std::snprintf(repeat_text, sizeof repeat_text, "%s", repeat);
      *repeat = 0;
    }
    char* group_text = trim_both(part);
    if (*group_text) {
      char scratch[256];
      std::snprintf(scratch, sizeof scratch, "%s", group_text);
      uint32_t w = 0;
      // Checked here before the store, since validate_value can keep a bad value as an error word,
      // and so that the explanation reaches the caller's message. The check may change its text,
      // so the scratch copy is filled again before the store.
      rc = checks[i](e, scratch, &w, message);
      if (rc < 0) {
        // A single last word may be the repeat part on its own.
        char alone[256];
        std::snprintf(alone, sizeof alone, "%s", group_text);
        // The second try is made only for the last group, when no repeat part was found and the
        // group is a single word. Otherwise the failure of the measure check stands.
        if (i != count - 1 || repeat || std::strchr(group_text, ' ')) return rc;
        if (border_image_repeat(e, alone, &w, nullptr) < 0) return fail(KIND_SYNTAX);
        std::snprintf(repeat_text, sizeof repeat_text, "%s", group_text);
      } else {
        std::snprintf(scratch, sizeof scratch, "%s", group_text);
        rc = validate_value(e, tokens[i], scratch, slot, nullptr, 0);
        if (rc < 0) return rc;
      }
    }
    if (repeat_text[0]) {
      rc = validate_value(e, token_repeat, repeat_text, slot, nullptr, 0);
      if (rc < 0) return rc;
    }
  }
  return rc;
}
