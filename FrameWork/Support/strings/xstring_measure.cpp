// Twips, pixels and arithmetic for packed measures. Products are taken in
// 64 bits so that values near the ends of the field convert exactly.
#include "FrameWork/Support/strings/xstring_measure.h"

#include <cmath>

#include "FrameWork/Support/core/result_codes.h"

namespace xString {

namespace {

// Converts packed measure words to twips, pixels and plain numbers and back, and does arithmetic
// on them. A word holds a unit class in its high bits and a signed value in its low bits.
// signed_value unpacks the value, the work is done in long long or double, and pack puts it back
// under a class. Conversions between units go through twips: length_to_twips leads in,
// twips_to_length leads out, and pv_normalize_units joins the two. These bounds are what the value
// field can hold.
constexpr long long field_min = -0x2000000LL;
constexpr long long field_max = 0x1FFFFFFLL;

// Extends the field's sign by hand: -100 is stored as 0x3FFFF9C, and taking 0x4000000 from it
// gives -100 again.
long long signed_value(uint32_t value) {
  uint32_t field = value & PT_VALUE_MASK;
  return (field & PT_SIGN_BIT) ? static_cast<long long>(field) - 0x4000000LL : field;
}

// Masks without a range test, so callers that can leave the field check first, as pv_multiply does
// through fit_rounded.
uint32_t pack(uint32_t unit_class, long long value) {
  return unit_class | (static_cast<uint32_t>(value) & PT_VALUE_MASK);
}

int clamp_int(long long v) {
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int>(v);
}

// Twips of a length class, or false for classes that are no length.
bool length_to_twips(uint32_t unit_class, long long v, long long percent_base, long long font_base,
                     long long* twips) {
  // Each case multiplies before it divides, to keep the fraction until the end. PT_PX 100 (one
  // pixel) gives 20000 / 1333 = 15 twips, and PT_PERCENT 5000 (50%) of 8640 gives 4320. PT_EM
  // takes font_base twice and PT_EX once, so at 240 a value of 100 gives 480 and 240. PT_IN is
  // finer than the others: 10000 makes the 1440 twips of an inch.
  switch (unit_class) {
    case PT_INT: case PT_SIGNED_INT: case PT_PX: *twips = v * 200 / 1333; return true;
    case PT_MM: *twips = v * 284 / 500; return true;
    case PT_PERCENT: *twips = v * percent_base / 10000; return true;
    case PT_CM: *twips = v * 284 / 50; return true;
    case PT_IN_100: *twips = v * 7227 / 500; return true;
    case PT_EM: *twips = v * font_base * 2 / 100; return true;
    case PT_EX: *twips = v * font_base / 100; return true;
    case PT_IN: *twips = v * 72 / 500; return true;
    case PT_PC: *twips = v * 24 / 10; return true;
    case PT_PT: *twips = v / 5; return true;
    default: return false;
  }
}

// Takes fewer classes than length_to_twips: percent, em and ex would need a base, and the integer
// classes are refused too. The factors are not exact inverses, so 567 twips become PT_CM 100,
// which reads back as 568.
bool twips_to_length(uint32_t unit_class, long long t, long long* value) {
  switch (unit_class) {
    case PT_MM: *value = t * 1000 / 567; return true;
    case PT_CM: *value = t * 100 / 567; return true;
    case PT_IN_100: *value = t * 10 / 144; return true;
    case PT_PX: *value = t * 100 / 15; return true;
    case PT_IN: *value = t * 1000 / 144; return true;
    case PT_PC: *value = t * 10 / 24; return true;
    case PT_PT: *value = t * 5; return true;
    default: return false;
  }
}

// Rounds to a whole hundred; exactly 50 and negative remainders go toward zero.
long long round_hundred(long long value) {
  long long q = value / 100;
  long long r = value - 100 * q;
  // 250 gives 200, 251 gives 300, and -275 gives -200.
  return r > 50 ? 100 * q + 100 : 100 * q;
}

// A rounded result that fits the value field, or false. The field holds
// -2^25 .. 2^25-1; anything wider would read back with another sign.
bool fit_rounded(double x, long long* out) {
  if (!std::isfinite(x)) return false;
  double rounded = std::nearbyint(x);
  // The range is tested while the number is still a double, since casting one that long long
  // cannot hold is undefined.
  if (rounded < static_cast<double>(field_min) || rounded > static_cast<double>(field_max)) return false;
  *out = static_cast<long long>(rounded);
  return true;
}

// Shared by the short forms, with divisor 1 for twips and 15 for pixels. It divides before it
// clamps, so the limit applies to the final unit: 600000 twips are 40000 pixels, which fit
// unsigned short but become 32767 in a short.
template <typename T>
int narrow_twips(uint32_t value, T* out, int percent_base, int font_base, long long divisor) {
  int twips = 0;
  int result = pv_to_twips(value, &twips, percent_base, font_base);
  if (result) return result;
  long long v = twips / divisor;
  // Only an unsigned T turns -1 into a positive number; this picks 0..65535 over -32768..32767.
  long long low = sizeof(T) == 2 && static_cast<T>(-1) > 0 ? 0 : -32768;
  long long high = low == 0 ? 65535 : 32767;
  if (out) *out = static_cast<T>(v < low ? low : v > high ? high : v);
  return 0;
}

}  // namespace

int pv_complex_to_values(uint32_t value, int* first, int* second, uint32_t* type) {
  // Bit 0x400 is the sign of an 11-bit part: 0x7FF becomes 2047 - 2048 = -1.
  auto eleven = [](uint32_t bits) { return (bits & 0x400) ? static_cast<int>(bits) - 0x800 : static_cast<int>(bits); };
  if (first) *first = eleven(value & 0x7FF);
  if (second) *second = eleven((value >> 11) & 0x7FF);
  if (type) *type = value & PT_SCALAR_TYPE_MASK;
  return 0;
}

int pv_to_twips(uint32_t value, int* twips, int percent_base, int font_base) {
  uint32_t unit_class = value & PT_MASK;
  long long v = signed_value(value);
  // Tested first, so that a string word yields 0 and its own error instead of the guess below.
  if (unit_class == PT_STRING) {
    if (twips) *twips = 0;
    return ERROR_FUNCTION_NOT_SUPPORTED;
  }
  long long result = 0;
  if (!length_to_twips(unit_class, v, percent_base > 0 ? percent_base : 8640, font_base > 0 ? font_base : 240,
                       &result)) {
    if (twips) *twips = clamp_int(v * 2000 / 1333);
    return ERROR_EOD;
  }
  if (twips) *twips = clamp_int(result);
  return 0;
}

int pv_to_twips(uint32_t value, short* twips, int percent_base, int font_base) {
  return narrow_twips(value, twips, percent_base, font_base, 1);
}

int pv_to_twips(uint32_t value, unsigned short* twips, int percent_base, int font_base) {
  return narrow_twips(value, twips, percent_base, font_base, 1);
}

int pv_to_pixels(uint32_t value, int* pixels, int percent_base, int font_base) {
  int twips = 0;
  int result = pv_to_twips(value, &twips, percent_base, font_base);
  // Division truncates toward zero: 29 twips give 1 pixel, -29 give -1.
  if (pixels) *pixels = result ? twips : twips / 15;
  return result;
}

int pv_to_pixels(uint32_t value, short* pixels, int percent_base, int font_base) {
  return narrow_twips(value, pixels, percent_base, font_base, 15);
}

int pv_to_pixels(uint32_t value, unsigned short* pixels, int percent_base, int font_base) {
  return narrow_twips(value, pixels, percent_base, font_base, 15);
}

int pv_to_int(uint32_t value, int* out) {
  int dummy = 0;
  // Points at a local so that the branches below can store without a null test.
  if (out == nullptr) out = &dummy;
  *out = -1;
  switch (value & PT_MASK) {
    // PT_INT is read without a sign, which doubles its positive range: int_to_pv(335545) stores
    // 33554500, past field_max, and still comes back as 335545.
    case PT_INT: *out = static_cast<int>((value & PT_VALUE_MASK) / 100); return 0;
    case PT_SIGNED_INT: *out = static_cast<int>(signed_value(value) / 100); return 0;
    default: return ERROR_SOFT;
  }
}

int pv_to_data(uint32_t value, int* out) {
  if (out) *out = static_cast<int>(signed_value(value));
  return 0;
}

int pv_has_data(uint32_t value) { return (value == 0 || value == PT_IMPLIED || value == PT_MIXED) ? 0 : 1; }

int pixels_to_pv(int pixels, uint32_t* out) {
  if (out) *out = pack(PT_PX, static_cast<long long>(pixels) * 100);
  return 0;
}

int twips_to_pixels(int twips, int* out) {
  if (out) *out = twips / 15;
  return 0;
}

uint32_t twips_to_pv(int twips, uint32_t unit, int round) {
  uint32_t unit_class = unit & PT_MASK;
  long long value = 0;
  if (!twips_to_length(unit_class, twips, &value)) return PT_UNTRANSLATED;
  // Rounds to whole units in classes that count hundredths: 1000 twips are PT_CM 176, stored as
  // 200.
  if (round) value = round_hundred(value);
  return pack(unit_class, value);
}

uint32_t int_to_pv(int n) {
  long long scaled = static_cast<long long>(n) * 100;
  if (n >= 0) return pack(PT_INT, scaled);
  // Keeps the low 25 bits and sets class and sign with the constant: -1 is scaled to -100 and
  // becomes 0x0BFFFF9C, which signed_value reads as -100.
  return (static_cast<uint32_t>(scaled) & 0x01FFFFFFu) | 0x0A000000u;
}

// int_to_pv would turn the markers -1 and -2 into ordinary negative numbers.
uint32_t pt_int_to_pv(int n) { return (n == -1 || n == -2) ? static_cast<uint32_t>(n) : int_to_pv(n); }

// The number goes in as it stands, not times 100 as in int_to_pv: 150.0 is stored as 150.
int float_type_to_pv_value(float x, uint32_t* out) {
  long long rounded = 0;
  bool fits = fit_rounded(x, &rounded);
  if (out) *out = fits ? pack(0, rounded) : PT_UNTRANSLATED;
  return fits ? 0 : ERROR_OVERFLOW;
}

int int_type_to_pv_value(int n, uint32_t* out) {
  bool fits = n >= field_min && n <= field_max;
  if (out) *out = fits ? pack(0, n) : PT_UNTRANSLATED;
  return fits ? 0 : ERROR_OVERFLOW;
}

uint32_t pv_normalize_units(uint32_t unit, uint32_t value) {
  // Returning early avoids the loss of a trip through twips and keeps words such as percentages,
  // which twips_to_length cannot produce.
  if ((unit & PT_MASK) == (value & PT_MASK)) return value;
  int twips = 0;
  pv_to_twips(value, &twips, 0, 0);  // even a failed conversion's guess is used
  return twips_to_pv(twips, unit, 0);
}

// Scales the value and keeps the class; ties go to even, so 25 times 0.5 is 12.5 and is stored as
// 12.
uint32_t pv_multiply(uint32_t value, float factor) {
  long long result = 0;
  if (!fit_rounded(static_cast<double>(signed_value(value)) * static_cast<double>(factor), &result))
    return PT_UNTRANSLATED;
  return pack(value & PT_MASK, result);
}

uint32_t pv_divide(uint32_t value, float divisor) {
  // An infinite divisor is let through and gives 0.
  if (divisor == 0.0f || std::isnan(divisor)) return PT_UNTRANSLATED;
  long long result = 0;
  if (!fit_rounded(static_cast<double>(signed_value(value)) / static_cast<double>(divisor), &result))
    return PT_UNTRANSLATED;
  return pack(value & PT_MASK, result);
}

uint32_t pv_add(uint32_t a, uint32_t b) {
  if ((a & PT_MASK) != (b & PT_MASK)) return PT_UNTRANSLATED;
  return pack(a & PT_MASK, signed_value(a) + signed_value(b));
}

uint32_t pv_subtract(uint32_t a, uint32_t b) {
  if (b == 0) return a;
  // Unlike pv_add, a PT_INT word may be taken from any class, value from value: PT_PX 500 minus
  // int_to_pv(2), which holds 200, leaves PT_PX 300.
  if ((a & PT_MASK) != (b & PT_MASK) && (b & PT_MASK) != PT_INT) return PT_UNTRANSLATED;
  return pack(a & PT_MASK, signed_value(a) - signed_value(b));
}

}  // namespace xString
