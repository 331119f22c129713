// Packed measures as lengths: conversions between pvalue words, twips and
// pixels, plain numbers in the word, and the word's arithmetic.
#pragma once
#include <cstdint>

#include "FrameWork/Support/strings/xstring_pvalue.h"

namespace xString {

// Bits 0-10 and 11-21 of a PT_SCALAR word, sign-extended, and its type
// bits; second and type may be null. Returns 0.
int pv_complex_to_values(uint32_t value, int* first, int* second, uint32_t* type);

// The word as twips (percent_base defaults to 8640, font_base to 240 when
// not positive). 0; ERROR_FUNCTION_NOT_SUPPORTED (output 0) for PT_STRING
// words; ERROR_EOD (a pixel guess written) for classes that are no length.
// The output may be null. The short forms clamp to their range and leave
// the output untouched on failure; a negative length gives 0 unsigned.
int pv_to_twips(uint32_t value, int* twips, int percent_base = 0, int font_base = 0);
int pv_to_twips(uint32_t value, short* twips, int percent_base = 0, int font_base = 0);
int pv_to_twips(uint32_t value, unsigned short* twips, int percent_base = 0, int font_base = 0);

// Twips / 15, clamped like the twips forms; the int form does not clamp and
// on failure keeps what the twips conversion wrote.
int pv_to_pixels(uint32_t value, int* pixels, int percent_base = 0, int font_base = 0);
int pv_to_pixels(uint32_t value, short* pixels, int percent_base = 0, int font_base = 0);
int pv_to_pixels(uint32_t value, unsigned short* pixels, int percent_base = 0, int font_base = 0);

// The whole number of a PT_INT or PT_SIGNED_INT word (out is -1 first);
// ERROR_SOFT for any other class.
int pv_to_int(uint32_t value, int* out);
// The signed value in hundredths. Returns 0.
int pv_to_data(uint32_t value, int* out);
// 1 unless the word is 0, PT_IMPLIED or PT_MIXED.
int pv_has_data(uint32_t value);

int pixels_to_pv(int pixels, uint32_t* out);
int twips_to_pixels(int twips, int* out);
// Twips as a word of the unit word's class, rounded to a whole hundred when
// round is not 0; PT_UNTRANSLATED for classes that are no length.
uint32_t twips_to_pv(int twips, uint32_t unit, int round);

// n times 100 as PT_INT, or as PT_SIGNED_INT when negative; pt_int_to_pv
// keeps -1 and -2 (PT_IMPLIED, PT_MIXED) as they are.
uint32_t int_to_pv(int n);
uint32_t pt_int_to_pv(int n);

// The rounded number (ties to even) in the value field, class bits zero.
// ERROR_OVERFLOW with PT_UNTRANSLATED stored when it does not fit the field.
int float_type_to_pv_value(float x, uint32_t* out);
int int_type_to_pv_value(int n, uint32_t* out);

// Arithmetic on words; PT_UNTRANSLATED when it cannot be done.
uint32_t pv_normalize_units(uint32_t unit, uint32_t value);
uint32_t pv_multiply(uint32_t value, float factor);
uint32_t pv_divide(uint32_t value, float divisor);
uint32_t pv_add(uint32_t a, uint32_t b);
uint32_t pv_subtract(uint32_t a, uint32_t b);

}  // namespace xString
