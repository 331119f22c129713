// Hostile colour texts: every reader of the colour palette must stay inside
// its buffers and end; what it reads must write back and read again as the
// same colour.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Support/ui/color_palette.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.substr(0, text.find('\0'));
  const char* t = text.c_str();

  unsigned long colour = 0;
  for (int mode = 0; mode < 3; ++mode) {
    if (color_palette::string_to_rgb(t, &colour, mode) == 0) {
      // A colour read writes back in every form and the hex and name forms
      // read again as the same colour.
      for (int type = 0; type < 4; ++type) {
        char written[128];
        require(color_palette::rgb_to_name(colour, written, type) == 0);
        require(std::strlen(written) < sizeof written);
        unsigned long again = 0;
        if (type != 2) {
          require(color_palette::string_to_rgb(written, &again, 2) == 0);
          require(again == colour);
        }
      }
    }
  }
  color_palette::string_to_rgba(t, &colour);
  int index = -1;
  if (color_palette::name_to_rgb(t, &colour, &index) == 0) {
    int count = 0;
    color_palette::name_table(&count);
    require(index >= 0 && index < count);
  }
  color_palette::hex_to_rgb(t, nullptr);
  if (color_palette::decimal_to_rgb(t, &colour) == 0) require(colour <= 0xFFFFFF);
  color_palette::decimal_to_rgba(t, &colour);
  std::string component = text;
  int byte = color_palette::decimal_to_rgb_color(component.data());
  require(byte < 256);
  color_hsl_s hsl{};
  if (color_palette::string_to_hsl(t, &hsl) == 0) {
    require(hsl.hue >= 0 && hsl.hue <= 360);
    require(hsl.saturation >= 0 && hsl.saturation <= 100);
    require(hsl.lightness >= 0 && hsl.lightness <= 100);
    require(hsl.alpha >= 0 && hsl.alpha <= 1);
    if (color_palette::hsl_to_rgb(&hsl, &colour) == 0) require(colour <= 0xFFFFFF);
  }
  act_ent_s entry;
  if (color_palette::parse_color(t, &entry) == 0) {
    require(std::strlen(entry.name) < sizeof entry.name);
    require(std::strlen(entry.value) < sizeof entry.value);
  }
  color_palette::color_to_standard_index(static_cast<unsigned long>(size) * 2654435761u);
  return 0;
}
