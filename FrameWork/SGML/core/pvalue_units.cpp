// Property value words as measures: conversion between units through twips,
// arithmetic on the value field, and the tests on words. Products that can
// pass 32 bits (inches, percentages of a large base) are taken in 64 bits
// and clamped.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Converts, combines and tests measures packed into 32-bit words. The top five bits give the kind,
// and the low 26 bits hold a signed field, in hundredths for most units. Conversions between kinds
// go through whole twips: pv_to_twips reads a word and twips_to_pv writes one, so fractions are
// cut on the way. The plain arithmetic works on the field and wants matching kinds, while the
// normalizing forms convert first and answer in the unit of their first operand. Work that cannot
// be done is reported as PV_MISMATCH.
constexpr uint32_t kind_mask = 0xF8000000u;
constexpr uint32_t field_mask = 0x03FFFFFFu;

uint32_t kind_of(uint32_t word) { return word & kind_mask; }

// Bit 25 is the sign of the 26-bit field, so the range is -33554432 to 33554431. A field of
// 0x03FFFFFF has the bit set and becomes 0x03FFFFFF - 0x04000000 = -1.
int64_t signed_field(uint32_t word) {
  int64_t v = word & field_mask;
  if (v & 0x02000000) v -= 0x04000000;
  return v;
}

int clamp_int(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int>(v);
}

// Masking turns a negative value back into its 26-bit form and keeps it out of the kind bits: -1
// is stored as 0x03FFFFFF.
uint32_t with_field(uint32_t kind, int64_t value) { return kind | (static_cast<uint32_t>(value) & field_mask); }

}  // namespace

// The result is stored even when the return code is not 0, so a caller may use the estimate or
// check the code. A base or font size of zero or less falls back to 8640 or 240 twips.
int sgml_element::pv_to_twips(uint32_t word, int* twips, int percent_base, int font_size) {
  if (percent_base <= 0) percent_base = 8640;
  if (font_size <= 0) font_size = 240;
  const int64_t v = signed_field(word);
  int64_t t = 0;
  int rc = 0;
  switch (kind_of(word)) {
    // These three kinds share one scale: a field of 100 gives 20000 / 1333 = 15 twips, the size of
    // one pixel here.
    case 0x00000000u: case 0x08000000u: case 0x40000000u: t = v * 200 / 1333; break;
    case 0x10000000u: t = v * 284 / 500; break;
    case 0x20000000u: t = v * 284 / 50; break;
    // The field is in hundredths of a percent: 5000 (50%) of a base of 8640 gives 4320 twips.
    case 0x18000000u: t = v * percent_base / 10000; break;
    case 0x30000000u: t = v * 7227 / 500; break;
    case 0x68000000u: t = v * 72 / 500; break;
    case 0x70000000u: t = v * 24 / 10; break;
    case 0x80000000u: t = v / 5; break;
    case 0x50000000u: t = v * font_size * 2 / 100; break;
    case 0x60000000u: t = v * font_size / 100; break;
    // A keyword has no number to scale, so its ordinal in the low 16 bits picks a fixed width;
    // ordinals outside 1 to 4 give 20 twips.
    case 0x38000000u: {
      uint32_t ordinal = word & 0xFFFF;
      t = (ordinal == 1 || ordinal == 2) ? 15 : ordinal == 3 ? 45 : ordinal == 4 ? 90 : 20;
      break;
    }
    case 0xF8000000u: t = 0; rc = ERROR_FUNCTION_NOT_SUPPORTED; break;
    // Other kinds still yield an estimate from the field, marked by ERROR_EOD.
    default: t = v * 2000 / 1333; rc = ERROR_EOD; break;
  }
  if (twips) *twips = clamp_int(t);
  return rc;
}

// Converts in full width first and then clamps, so a large measure becomes 32767 or -32768 instead
// of wrapping to the other sign.
int sgml_element::pv_to_twips(uint32_t word, short* twips, int percent_base, int font_size) {
  int t = 0;
  int rc = pv_to_twips(word, &t, percent_base, font_size);
  if (twips) *twips = static_cast<short>(t > 32767 ? 32767 : t < -32768 ? -32768 : t);
  return rc;
}

int sgml_element::pv_to_twips(uint32_t word, unsigned short* twips, int percent_base, int font_size) {
  int t = 0;
  int rc = pv_to_twips(word, &t, percent_base, font_size);
  if (twips) *twips = static_cast<unsigned short>(t > 65535 ? 65535 : t);
  return rc;
}

// Division cuts toward zero: 44 twips give 2 pixels and -20 give -1.
int sgml_element::pv_to_pixels(uint32_t word, int* pixels, int percent_base, int font_size) {
  int t = 0;
  int rc = pv_to_twips(word, &t, percent_base, font_size);
  if (pixels) *pixels = t / 15;
  return rc;
}

int sgml_element::pv_to_pixels(uint32_t word, short* pixels, int percent_base, int font_size) {
  int p = 0;
  int rc = pv_to_pixels(word, &p, percent_base, font_size);
  if (pixels) *pixels = static_cast<short>(p > 32767 ? 32767 : p < -32768 ? -32768 : p);
  return rc;
}

int sgml_element::pv_to_pixels(uint32_t word, unsigned short* pixels, int percent_base, int font_size) {
  int p = 0;
  int rc = pv_to_pixels(word, &p, percent_base, font_size);
  if (pixels) *pixels = static_cast<unsigned short>(p > 65535 ? 65535 : p);
  return rc;
}

int sgml_element::twips_to_pixels(int twips, int* pixels) {
  if (pixels) *pixels = twips / 15;
  return 0;
}

// The field holds hundredths of a pixel, so counts from -335544 to 335544 fit in its 26 bits.
int sgml_element::pixels_to_pv(int pixels, uint32_t* word) {
  if (word) *word = with_field(0x40000000u, int64_t(pixels) * 100);
  return 0;
}

// Only the kind bits of unit_word matter, so any measure in the wanted unit can serve as the
// pattern. Kinds without a fixed size in twips, such as percentages, and plain numbers give
// PV_MISMATCH.
uint32_t sgml_element::twips_to_pv(int twips, uint32_t unit_word, int round) {
  const int64_t t = twips;
  int64_t v = 0;
  const uint32_t unit = kind_of(unit_word);
  switch (unit) {
    case 0x10000000u: v = t * 1000 / 567; break;
    case 0x20000000u: v = t * 100 / 567; break;
    case 0x30000000u: v = t * 10 / 144; break;
    case 0x40000000u: v = t * 100 / 15; break;
    case 0x68000000u: v = t * 1000 / 144; break;
    case 0x70000000u: v = t * 10 / 24; break;
    case 0x80000000u: v = t * 5; break;
    default: return PV_MISMATCH;
  }
  // Rounds to a multiple of 100 on the magnitude, so both signs behave alike. A remainder of
  // exactly 50 goes toward zero: 250 becomes 200, 251 becomes 300 and -251 becomes -300.
  if (round) {
    int64_t magnitude = v < 0 ? -v : v;
    int64_t rest = magnitude % 100;
    magnitude = rest > 50 ? magnitude - rest + 100 : magnitude - rest;
    v = v < 0 ? -magnitude : magnitude;
  }
  return with_field(unit, v);
}

// Accepts the two plain number kinds only and drops the hundredths: 1250 gives 12. Check the
// return code rather than the value, because -1 is also a valid result for the signed kind.
int sgml_element::pv_to_int(uint32_t word, int* value) {
  if (value) *value = -1;
  if (kind_of(word) == 0) {
    if (value) *value = static_cast<int>((word & field_mask) / 100);
    return 0;
  }
  if (kind_of(word) == 0x08000000u) {
    if (value) *value = static_cast<int>(signed_field(word) / 100);
    return 0;
  }
  return ERROR_SOFT;
}

int sgml_element::pv_to_data(uint32_t word, int* value) {
  if (value) *value = static_cast<int>(signed_field(word));
  return 0;
}

// A word already of the wanted kind is returned untouched, which spares it the rounding of a trip
// through twips.
uint32_t sgml_element::pv_normalize_units(uint32_t unit_word, uint32_t word) {
  if (kind_of(unit_word) == kind_of(word)) return word;
  int twips = 0;
  pv_to_twips(word, &twips);
  return twips_to_pv(twips, unit_word, 0);
}

uint32_t sgml_element::pv_add(uint32_t a, uint32_t b) {
  if (kind_of(a) != kind_of(b)) return PV_MISMATCH;
  return with_field(kind_of(a), signed_field(a) + signed_field(b));
}

// More lenient than pv_add: b may also be a plain number, whose field is taken as being in the
// unit of a. A field of 500 less a plain 200 leaves 300 in the kind of a.
uint32_t sgml_element::pv_subtract(uint32_t a, uint32_t b) {
  if (b == 0) return a;
  if (kind_of(a) != kind_of(b) && kind_of(b) != 0) return PV_MISMATCH;
  return with_field(kind_of(a), signed_field(a) - signed_field(b));
}

// Adds across units. With a of kind 0x40000000 and field 200 (30 twips) and b of kind 0x80000000
// and field 300 (60 twips), the 90 twips come back as field 600 in the kind of a. The unit of a
// must be one that twips_to_pv can write, unless b is 0.
uint32_t sgml_element::pv_add_normalize(uint32_t a, uint32_t b) {
  if (b == 0) return a;
  int ta = 0, tb = 0;
  pv_to_twips(a, &ta);
  pv_to_twips(b, &tb);
  return twips_to_pv(clamp_int(int64_t(ta) + tb), a, 0);
}

uint32_t sgml_element::pv_subtract_normalize(uint32_t a, uint32_t b) {
  if (b == 0) return a;
  int ta = 0, tb = 0;
  pv_to_twips(a, &ta);
  pv_to_twips(b, &tb);
  return twips_to_pv(clamp_int(int64_t(ta) - tb), a, 0);
}

// Scales the field and keeps the kind, cutting toward zero: 125 times 1.5 is 187. The finite check
// comes first because converting a NaN or infinity to an integer is undefined.
uint32_t sgml_element::pv_multiply(uint32_t word, float factor) {
  if (!std::isfinite(factor)) return PV_MISMATCH;
  double product = std::trunc(static_cast<double>(signed_field(word)) * factor);
  if (product < -134217728.0 || product > 134217727.0) return PV_MISMATCH;
  return with_field(kind_of(word), static_cast<int64_t>(product));
}

uint32_t sgml_element::pv_divide(uint32_t word, float divisor) {
  if (divisor == 0 || !std::isfinite(divisor)) return PV_MISMATCH;
  // A negative quotient is a measure like any other (the data is signed, as
  // for a product); only one past the 28-bit range is refused.
  double quotient = std::trunc(static_cast<double>(signed_field(word)) / divisor);
  if (quotient < -134217728.0 || quotient > 134217727.0) return PV_MISMATCH;
  return with_field(kind_of(word), static_cast<int64_t>(quotient));
}

// Gives the whole-number ratio of two measures, not a measure: 150 twips by 100 gives 1. A zero
// word as divisor gives 0.
int sgml_element::pv_divide(uint32_t a, uint32_t b) {
  if (b == 0) return 0;
  int ta = 0, tb = 0;
  pv_to_twips(a, &ta);
  pv_to_twips(b, &tb);
  if (tb == 0) return static_cast<int>(a);
  // The one quotient that does not fit an int; dividing would be undefined.
  if (ta == INT32_MIN && tb == -1) return INT32_MAX;
  return ta / tb;
}

// ---- Tests ----

int sgml_element::is_mixed(const char* text) {
  if (!text) return 0;
  static const char prefix[] = "(mixed";
  for (int i = 0; prefix[i]; ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != prefix[i]) return 0;
  }
  return 1;
}

int sgml_element::is_actual_measurement(uint32_t word) {
  // The four highest words are marks, not measures; RULE_NOT_GIVEN and RULE_DIFFERS are among
  // them.
  if (word >= 0xFFFFFFFCu || is_pt_string(word)) return 0;
  switch (kind_of(word)) {
    case 0x28000000u: case 0x38000000u: case 0x48000000u: case 0x58000000u: case 0x90000000u:
    case 0xA0000000u: case 0xB0000000u: case 0xC0000000u: case 0xD0000000u: case 0xD8000000u:
    case 0xE0000000u: case 0xF0000000u:
      return 0;
    default:
      return 1;
  }
}

int sgml_element::is_whole_units(uint32_t word) {
  // Kind 0x68000000 counts 10000 to the unit (1440 twips convert to 10000), the others 100.
  return signed_field(word) % (kind_of(word) == 0x68000000u ? 10000 : 100) == 0 ? 1 : 0;
}

// In the kinds listed here bit 25 is not read as a sign, so they are never negative.
int sgml_element::is_negative(uint32_t word) {
  switch (kind_of(word)) {
    case 0x38000000u: case 0x58000000u: case 0x28000000u: case 0x48000000u: case 0xD8000000u: case 0xF8000000u:
      return 0;
    default:
      return (word & 0x02000000u) ? 1 : 0;
  }
}

// Bold, Bolder and 600 to 900 of the Font-Weight list; the global keywords
// (inherit, auto ...) are not weights.
int sgml_element::is_css_bold(uint32_t word) {
  // Zero and the four highest marks are ruled out before the ordinal is read, since their low bits
  // would otherwise pass for a keyword.
  if (word == 0 || word >= 0xFFFFFFFCu || !is_pt_keyword(word)) return 0;
  uint32_t ordinal = word & 0xFFFF;
  return (ordinal == 2 || ordinal == 3 || (ordinal > 10 && !is_keyword_global(ordinal))) ? 1 : 0;
}

int sgml_element::is_sloppy_css(uint32_t dtd_type) {
  uint32_t kind = dtd_type & 0xFF;
  return (kind == 0 || kind == 1 || kind == 3 || kind == 16) ? 1 : 0;
}

// Needs a record that is not null. The pointers are set up before the parameters are walked, and
// slots marked deleted are passed over, so a removed border no longer counts.
int sgml_element::is_border_defined(sgml_data_s* record) {
  static const uint32_t borders[] = {0x7000001Du, 0x7000001Eu, 0x70000022u, 0x7000002Cu, 0x7000002Eu,
                                     0x70000031u, 0x70000033u, 0x70000036u, 0x70000037u, 0x7000003Bu};
  init_pointers(record);
  for (int i = 0; i < record->parameter_count; ++i) {
    const sgml_parameter_s& slot = record->parameters[i];
    if (!slot.token || (slot.flags & SGML_PARAM_DELETED)) continue;
    for (uint32_t token : borders)
      if (slot.token == token) return 1;
  }
  return 0;
}
