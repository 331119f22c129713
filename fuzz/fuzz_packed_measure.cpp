// Hostile measure and style texts: reading a measure, writing any word back,
// converting it and reading declaration lists must stay in bounds and agree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Support/strings/xstring.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.substr(0, text.find('\0'));

  // A measure that reads writes a text that reads back as the same word; a
  // signed zero has no sign to show and reads back as a plain zero.
  uint32_t word = 0;
  if (xString::string_to_pvalue(text.c_str(), &word) == 0) {
    char written[32];
    if (xString::pvalue_to_string(word, written) != 0) abort();
    uint32_t again = 0;
    if ((word & ~xString::PT_IMPORTANT) == xString::PT_SIGNED_INT) word &= xString::PT_IMPORTANT;
    if (xString::string_to_pvalue(written, &again) != 0 || again != word) abort();
  }

  // Any four bytes as a word: every conversion answers without overrun.
  uint32_t raw = 0;
  std::memcpy(&raw, data, size < 4 ? size : 4);
  char out[32];
  xString::pvalue_to_string(raw, out);
  if (std::strlen(out) >= sizeof out) abort();
  int twips = 0, pixels = 0;
  short s = 0;
  unsigned short u = 0;
  xString::pv_to_twips(raw, &twips, static_cast<int>(raw >> 8), static_cast<int>(raw));
  xString::pv_to_twips(raw, &s);
  xString::pv_to_pixels(raw, &u);
  xString::pv_to_pixels(raw, &pixels);
  xString::twips_to_pv(twips, raw, static_cast<int>(raw & 1));
  xString::pv_normalize_units(word, raw);
  xString::pv_add(raw, word);
  xString::pv_subtract(raw, word);
  xString::pv_multiply(raw, static_cast<float>(twips) / 7.0f);
  xString::pv_divide(raw, static_cast<float>(pixels));
  int first = 0, second = 0;
  xString::pv_complex_to_values(raw, &first, &second, nullptr);

  xString::css_simple_s record;
  char messages[256];
  xString::css_properties_to_structure(text.c_str(), &record, messages);
  if (std::strlen(messages) >= sizeof messages || std::strlen(record.font_family) > 125) abort();
  xString::css_s_border_s border;
  xString::css_to_border_style(text.c_str(), &border);
  char style[40] = "a: b";
  xString::css_set_parameter(text.c_str(), text.c_str(), style, nullptr, sizeof style);
  xString::css_set_parameter("x", raw, style, nullptr, sizeof style);
  if (std::strlen(style) >= sizeof style) abort();
  return 0;
}
