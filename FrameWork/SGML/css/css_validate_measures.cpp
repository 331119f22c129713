// The validators of properties whose value is one measure (a length, a
// number, a time, an angle or a speech measure), possibly one of a few
// keywords.
#include <cstring>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/css_keyword_lists.h"
#include "FrameWork/SGML/css/css_validate.h"
#include "FrameWork/SGML/css/css_validate_detail.h"
#include "FrameWork/Support/core/result_codes.h"

using namespace css_detail;

namespace {

// Unlike its namesake among the keyword validators, this one also writes the word and answers yes
// or no. With pre::none it answers no and the value goes on to the next step.
bool recognised(pre step, const char* value, uint32_t* word) {
  switch (step) {
    case pre::global: return global(css_validate::is_inherit(value), word);
    case pre::auto_global: return global(css_validate::is_auto_inherit(value), word);
    case pre::none_global: return global(css_validate::is_none_inherit(value), word);
    default: return false;
  }
}

// Bare numbers are refused as lengths outside style sheets and loose HTML.
bool strict_dtd(sgml_element* e) {
  // With no element or no document type there is nothing to be strict about, so bare numbers pass.
  if (!e || !e->sgml_dtd) return false;
  switch (e->sgml_dtd->dtd_type & 0xFF) {
    // These are the same low-byte values that length_unit_check lets through. A change to one list
    // must be made in the other, or properties would disagree about bare numbers in the same
    // document.
    case 0: case 1: case 3: case 16: return false;
    default: return true;
  }
}

// empty; recogniser; SASS; convert; unit check (element or none).
int simple_measure(sgml_element* e, char* value, uint32_t* word, pre step, bool unit_element, uint32_t* out) {
  // The answer has three forms: negative for a failure, 1 when a keyword or SASS settled the
  // value, and 0 when a measure was read. Just the last fills out, so callers must turn 1 into
  // success before they look at the measure.
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (recognised(step, value, word)) return 1;
  if (sass(e, value)) return 1;
  // Passing no element switches off the document type part of the unit rule, so bare numbers are
  // then accepted everywhere.
  const int rc = read_measure(value, unit_element ? e : nullptr, {measure_units::dtd_length}, out, word, nullptr);
  return rc < 0 ? rc : 0;
}

// A measure that may not be negative (after the same steps).
int non_negative_measure(sgml_element* e, char* value, uint32_t* word, pre step) {
  uint32_t w = 0;
  const int rc = simple_measure(e, value, word, step, true, &w);
  // With a positive answer w still holds its initial 0 and says nothing about the value, so the
  // sign test must be skipped.
  if (rc) return rc > 0 ? 0 : rc;
  return is_negative(w) ? fail(KIND_RANGE) : 0;
}

// An angle with its keyword list, messages and range (stored times 100).
int angle(sgml_element* e, char* value, uint32_t* word, char* message, const char* const* list,
          const char* units_text, const char* range_text, int32_t limit) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  // Keywords are tried before the conversion, because read_measure would fail on them with its own
  // code.
  if (keyword(list, value, word)) return 0;
  if (sass(e, value)) return 0;
  measure_rule rule{measure_units::angle, units_text};
  // The limit is on the stored scale and serves both directions. For elevation it is 9000: 90deg
  // is stored as 9000 and passes, 91deg as 9100 and fails with the range text. Negative angles
  // need no sign rule, as the minimum covers them.
  rule.minimum = -limit;
  rule.maximum = limit;
  rule.range_message = range_text;
  uint32_t w = 0;
  return read_measure(value, e, rule, &w, word, message);
}

// Border radius and width after their first steps.
int non_negative_length(sgml_element* e, char* value, uint32_t* word, char* message) {
  uint32_t w = 0;
  // Here -2px fails with KIND_RANGE and sets the message, while the word has already been written
  // by read_measure.
  return read_measure(value, e, {measure_units::dtd_length, nullptr, true, "cannot be negative"}, &w, word, message);
}

}  // namespace

int css_validate::azimuth(sgml_element* e, char* value, uint32_t* word, char* message) {
  return angle(e, value, word, message, css_lists::azimuth, "must be degrees ('ie, 90deg')",
               "must be from -360deg to 360deg", 36000);
}

int css_validate::elevation(sgml_element* e, char* value, uint32_t* word, char* message) {
  return angle(e, value, word, message, css_lists::elevation, "must be degrees (ie, '90deg')",
               "must be from -90deg to 90deg", 9000);
}

int css_validate::animation_delay(sgml_element* e, char* value, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (sass(e, value)) return 0;
  if (global(is_inherit(value), word)) return 0;
  // validate_time begins again with its own trim and keyword steps. Repeating the trim changes
  // nothing, as the text is already cut.
  return validate_time(e, value, word, message);
}

int css_validate::border_radius(sgml_element* e, char* value, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  // Global keywords come from the recogniser here, while border_width below relies on its list for
  // them.
  if (global(is_inherit(value), word)) return 0;
  if (sass(e, value)) return 0;
  return non_negative_length(e, value, word, message);
}

int css_validate::border_width(sgml_element* e, char* value, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (keyword(css_lists::border_width, value, word)) return 0;
  if (sass(e, value)) return 0;
  return non_negative_length(e, value, word, message);
}

// Takes one or two lengths. One is returned directly as its word; two do not fit in a word, so
// they are stored with the element and the word refers to them.
int css_validate::border_spacing(sgml_element* e, char* value, uint32_t* word, char*) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (global(is_inherit(value), word)) return 0;
  if (sass(e, value)) return 0;
  char copy[2048];
  // The split works on a copy so that the caller's text stays whole. A value of 2048 characters or
  // more does not fit and is refused.
  if (!copy_fits(value, copy, sizeof copy)) return fail(KIND_TOO_LARGE);
  char* parts[2];
  const int count = split_on_spaces(copy, parts, 2);
  if (count < 1) return fail(KIND_SYNTAX);
  uint32_t words[2] = {};
  for (int i = 0; i < count; ++i) {
    int rc = css_string_to_pvalue(parts[i], &words[i]);
    // A severe result is passed on unchanged. Any other conversion failure keeps its kind but is
    // given again through soft.
    if (rc < 0) return IsSevere(rc) ? rc : soft(kind_of(rc));
    rc = length_unit_check(words[i], e);
    if (rc < 0) return rc;
    if (class_of(words[i]) == 0x08000000u && is_negative(words[i])) return fail(KIND_RANGE);
  }
  if (count == 1) {
    if (word) *word = words[0];
    return 0;
  }
  uint32_t position = 0;
  // Both words are stored as one block of 8 bytes. Without an element, or if the store fails, the
  // value is still accepted, but the word says TEXT and the caller has to work from the text.
  if (!e || sgml_data::put_data(&e->data, reinterpret_cast<const unsigned char*>(words), sizeof words, &position) < 0) {
    if (word) *word = TEXT;
    return 0;
  }
  // The position is merged into the low bits of a fixed tag: position 0x40 gives 0xE8800040. This
  // holds as long as the position stays below the tag's bits.
  if (word) *word = 0xE8800000u | position;
  return 0;
}

int css_validate::flex_basis(sgml_element* e, char* value, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (sass(e, value)) return 0;
  if (global(is_auto_inherit(value), word)) return 0;
  // The property's one keyword of its own is compared directly and gets ordinal 1, without a list.
  if (equal_nc(value, "content")) {
    if (word) *word = KEYWORD | 1;
    return 0;
  }
  // Any failure of the length check is reported as a syntax failure, so the original code is lost,
  // though a message already set remains.
  return validate_length(value, false, message, word) < 0 ? fail(KIND_SYNTAX) : 0;
}

int css_validate::font_size(sgml_element* e, char* value, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (keyword(css_lists::font_size, value, word)) return 0;
  if (sass(e, value)) return 0;
  uint32_t w = 0;
  // Units are left open in the rule because the switch below sorts the classes itself. The sign is
  // already settled by then, so the switch need not look at it.
  const int rc = read_measure(value, e, {measure_units::any, nullptr, true, "cannot be negative"}, &w, word, message);
  if (rc < 0) return rc;
  switch (class_of(w)) {
    case 0x48000000u: case 0x58000000u: case 0x90000000u: case 0xA0000000u: case 0xB0000000u:
    case 0xC0000000u: case 0xD0000000u: case 0xE0000000u: case 0xF0000000u:
      return fail(KIND_UNITS);
    case 0x00000000u: case 0x08000000u:
      // Under a strict document type this refuses a bare 0 as well, whereas length_unit_check lets
      // zero pass.
      if (strict_dtd(e)) return fail(KIND_UNITS);
      break;
    case 0x10000000u: case 0x20000000u: case 0x30000000u: case 0x68000000u: case 0x40000000u: case 0x80000000u:
    case 0x70000000u: case 0x50000000u: case 0x60000000u:
      break;
    case 0x18000000u:
      // A percentage needs a lower bound as well: 0% has magnitude 0 and is refused, while the
      // other sizes below are tested against the upper bound alone.
      return magnitude(w) >= 1 && magnitude(w) <= 0x80000 ? 0 : fail(KIND_RANGE);
    default:
      // Classes not named above are accepted without the size limit at the end.
      return 0;
  }
  return magnitude(w) <= 0x80000 ? 0 : fail(KIND_RANGE);
}

int css_validate::font_size_adjust(sgml_element* e, char* value, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (global(is_none_inherit(value), word)) return 0;
  if (sass(e, value)) return 0;
  uint32_t w = 0;
  // The sign is tested before the units, so -2px reports the negative value and not the wrong
  // unit. Plain 2px then fails on its unit, since a number is required.
  return read_measure(value, e, {measure_units::number, nullptr, true, "cannot be negative", true}, &w, word, message);
}

int css_validate::height(sgml_element* e, char* value, uint32_t* word, char*) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (global(is_auto_inherit(value), word)) return 0;
  if (sass(e, value)) return 0;
  if (keyword(css_lists::height, value, word)) return 0;
  uint32_t w = 0;
  // No message buffer is passed on, so a negative height is reported by its code alone.
  return read_measure(value, e, {measure_units::dtd_length, nullptr, true}, &w, word, nullptr);
}

int css_validate::letter_spacing(sgml_element* e, char* value, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (equal_nc(value, "normal")) {
    if (word) *word = KEYWORD | 1;
    return 0;
  }
  if (global(is_inherit(value), word)) return 0;
  if (sass(e, value)) return 0;
  uint32_t w = 0;
  const int rc = read_measure(value, e, {measure_units::dtd_length}, &w, word, nullptr);
  if (rc < 0) return rc;
  // The length rule lets percentages through, so they are refused here. The word already holds the
  // percentage at this point, and negative lengths are accepted.
  if (class_of(w) == 0x18000000u) {
    set_message(message, "percent units not allowed");
    return fail(KIND_UNITS);
  }
  return 0;
}

int css_validate::line_height(sgml_element* e, char* value, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (equal_nc(value, "normal")) {
    if (word) *word = KEYWORD | 1;
    return 0;
  }
  if (global(is_inherit(value), word)) return 0;
  if (sass(e, value)) return 0;
  uint32_t w = 0;
  // The plain length rule is used on purpose of the bare number: a value such as 1.5 passes under
  // any document type, where dtd_length would refuse it under a strict one.
  return read_measure(value, e, {measure_units::length, nullptr, true, "negative value not allowed"}, &w, word, message);
}

int css_validate::margin(sgml_element* e, char* value, uint32_t* word, char*) {
  uint32_t w = 0;
  const int rc = simple_measure(e, value, word, pre::auto_global, true, &w);
  // No sign test follows, so negative margins are accepted. A settled keyword or SASS value,
  // answered as 1, becomes success.
  return rc > 0 ? 0 : rc;
}

int css_validate::marker_offset(sgml_element* e, char* value, uint32_t* word, char*) {
  uint32_t w = 0;
  // The false argument withholds the element from the unit rule, so unlike margin this accepts a
  // bare number under any document type.
  const int rc = simple_measure(e, value, word, pre::auto_global, false, &w);
  return rc > 0 ? 0 : rc;
}

int css_validate::width(sgml_element* e, char* value, uint32_t* word, char*) {
  // Width takes auto, max_height takes none and min_height takes neither; the choice of recogniser
  // is the whole difference between the three.
  return non_negative_measure(e, value, word, pre::auto_global);
}

int css_validate::max_height(sgml_element* e, char* value, uint32_t* word, char*) {
  return non_negative_measure(e, value, word, pre::none_global);
}

int css_validate::min_height(sgml_element* e, char* value, uint32_t* word, char*) {
  return non_negative_measure(e, value, word, pre::global);
}

int css_validate::padding(sgml_element* e, char* value, uint32_t* word, char*) {
  uint32_t w = 0;
  const int rc = simple_measure(e, value, word, pre::auto_global, true, &w);
  if (rc) return rc > 0 ? 0 : rc;
  return class_of(w) == 0x08000000u && is_negative(w) ? fail(KIND_RANGE) : 0;
}

int css_validate::vertical_align(sgml_element* e, char* value, uint32_t* word, char*) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (keyword(css_lists::vertical_align, value, word)) return 0;
  if (sass(e, value)) return 0;
  uint32_t w = 0;
  // Lengths and percentages of either sign pass, because the rule asks for no sign test and the
  // length classes include percent.
  return read_measure(value, e, {measure_units::dtd_length}, &w, word, nullptr);
}

int css_validate::z_index(sgml_element* e, char* value, uint32_t* word, char*) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (keyword(css_lists::z_index, value, word)) return 0;
  if (sass(e, value)) return 0;
  uint32_t w = 0;
  const int rc = read_measure(value, e, {}, &w, word, nullptr);
  if (rc < 0) return rc;
  // The IMPORTANT bit is cleared first so that it cannot push a number over the limit. What
  // remains above 0x0FFFFFFF belongs to a class with a unit: a percentage starts at 0x18000000 and
  // fails.
  return (w & ~IMPORTANT) > 0x0FFFFFFFu ? fail(KIND_UNITS) : 0;
}

int css_validate::orphans(sgml_element* e, char* value, uint32_t* word, char*) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (sass(e, value)) return 0;
  if (global(is_inherit(value), word)) return 0;
  uint32_t w = 0;
  const int rc = read_measure(value, e, {measure_units::any, nullptr, true, nullptr, true}, &w, word, nullptr);
  if (rc < 0) return rc;
  // The limit is lower than in z_index, so words of class 0x08000000 are refused here as well as
  // those with a unit.
  return (w & ~IMPORTANT) > 0x07FFFFFFu ? fail(KIND_UNITS) : 0;
}

int css_validate::opacity(sgml_element* e, char* value, uint32_t* word, char*) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (global(is_inherit(value), word)) return 0;
  if (sass(e, value)) return 0;
  uint32_t w = 0;
  int rc = css_string_to_pvalue(value, &w);
  if (rc < 0) return rc;
  if ((w & ~IMPORTANT) > 0x0FFFFFFFu) {
    // The word is filled in on this failure too, matching what read_measure does for the other
    // properties.
    if (word) *word = w;
    return fail(KIND_UNITS);
  }
  // Values outside the range are replaced, not refused. The scale is hundredths, so 1.5 has
  // magnitude 150 and becomes 1.0, and -0.5 becomes 0.0. Converting a text gives the replacement
  // the same form as a value that was read.
  if (is_negative(w)) {
    css_string_to_pvalue("0.0", &w);
  } else if (magnitude(w) > 100) {
    css_string_to_pvalue("1.0", &w);
  }
  if (word) *word = w;
  return 0;
}

int css_validate::rotation(sgml_element* e, char* value, uint32_t* word, char*) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (sass(e, value)) return 0;
  measure_rule rule{measure_units::number_or_angle};
  // The zero minimum refuses negative values through the range test, so the rule needs no sign
  // test. The maximum is 360 on the stored scale.
  rule.minimum = 0;
  rule.maximum = 36000;
  uint32_t w = 0;
  return read_measure(value, e, rule, &w, word, nullptr);
}

int css_validate::word_spacing(sgml_element* e, char* value, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (equal_nc(value, "normal")) {
    if (word) *word = KEYWORD | 1;
    return 0;
  }
  if (sass(e, value)) return 0;
  if (global(is_inherit(value), word)) return 0;
  uint32_t w = 0;
  // The broad length rule is used here, and the stricter tests follow below because they cover one
  // more class than length_unit_check does.
  const int rc = read_measure(value, e, {measure_units::length}, &w, word, nullptr);
  if (rc < 0) return rc;
  const uint32_t c = class_of(w);
  // A bare zero passes under any document type; a bare number other than zero needs a loose one.
  if ((c == 0 || c == 0x08000000u || c == 0x78000000u) && magnitude(w) && strict_dtd(e)) return fail(KIND_UNITS);
  if (c == 0x18000000u) {
    set_message(message, "percent units not allowed");
    return fail(KIND_UNITS);
  }
  return 0;
}

int css_validate::volume(sgml_element* e, char* value, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (global(is_auto_inherit(value), word)) return 0;
  if (sass(e, value)) return 0;
  if (keyword(css_lists::volume, value, word)) return 0;
  measure_rule rule{measure_units::number_or_percent, nullptr, true, "cannot be negative", true};
  // The limit is 100 on the stored scale. The sign test runs first, so -5px reports the negative
  // value before its unit is looked at.
  rule.maximum = 10000;
  uint32_t w = 0;
  return read_measure(value, e, rule, &w, word, message);
}

int css_validate::pitch(sgml_element* e, char* value, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (sass(e, value)) return 0;
  if (keyword(css_lists::pitch, value, word)) return 0;
  // The frequency check's own code is replaced by a syntax failure; the message buffer is handed
  // down so that a text can still reach the caller.
  return validate_frequency(e, value, word, message) >= 0 ? 0 : fail(KIND_SYNTAX);
}

int css_validate::speech_rate(sgml_element* e, char* value, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (sass(e, value)) return 0;
  if (keyword(css_lists::speech_rate, value, word)) return 0;
  // As in pitch, the detailed code is folded into a syntax failure. The keyword list must be tried
  // first, since its words are not numbers.
  return validate_number(e, value, false, word, message) >= 0 ? 0 : fail(KIND_SYNTAX);
}

// Also serves animation_delay and pause_generic, which hand over a text they have already trimmed.
// A time needs its unit, so a bare number fails, and negative times are refused.
int css_validate::validate_time(sgml_element* e, char* value, uint32_t* word, char*) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (global(is_auto_inherit(value), word)) return 0;
  if (sass(e, value)) return 0;
  uint32_t w = 0;
  return read_measure(value, e, {measure_units::time, nullptr, true}, &w, word, nullptr);
}

int css_validate::pause_generic(sgml_element* e, char* value, uint32_t* word, char* message) {
  if (!trim(value)) return fail(KIND_REQUIRED);
  if (global(is_auto_inherit(value), word)) return 0;
  if (sass(e, value)) return 0;
  char copy[2048];
  // The value is parsed in a copy, which leaves the caller's text whole. The part found points
  // into that copy and is used just while this call runs.
  if (!copy_fits(value, copy, sizeof copy)) return fail(KIND_TOO_LARGE);
  char* parts[16];
  const int count = shorthand_parse_values(copy, parts);
  // Exactly one part is allowed. A parser failure keeps its own code, while no part or several
  // parts are a syntax failure.
  if (count != 1) return count < 0 ? count : fail(KIND_SYNTAX);
  if (keyword(css_lists::pause, parts[0], word)) return 0;
  // The part is trimmed again inside validate_time, which cuts the copy and not the caller's
  // value.
  return validate_time(e, parts[0], word, message);
}
