// color_palette: colour names, #RRGGBB and #RGB texts, rgb()/rgba()/hsl()
// functional forms and the 16 HTML colours, to and from Windows colour values
// (red in the low byte). Bits 24-31 set mean "no colour".
#pragma once
#include <cstdint>

// Result codes of the palette besides the shared ones.
constexpr int CP_ERROR_FORM = static_cast<int>(0x80400000u);
constexpr int CP_ERROR_UNKNOWN_NAME = static_cast<int>(0x81800000u);
constexpr int CP_ERROR_EMPTY = static_cast<int>(0x81C00000u);
constexpr int CP_ERROR_TOO_LONG = static_cast<int>(0x82400000u);

struct color_hsl_s {
  float hue;         // degrees, 0 up to 360
  float saturation;  // percent
  float lightness;   // percent
  float alpha;       // 0 to 1
};

// One record of a font library's colour table.
struct act_ent_s {
  char name[64];
  char value[64];
  int32_t standard;  // 1 for a built-in colour, 0 for a user colour
  int32_t removed;   // 1 once removed in the table dialog
};

// One entry of the named-colour table; value is 0xRRGGBB until the table is
// prepared, a colour value afterwards.
struct color_name_s {
  char name[36];
  uint32_t value;
  uint32_t basic;  // 0 for the 16 standard colours
};

class color_palette {
 public:
  static int load_html_16_color_palette(unsigned long* palette);
  static int ta_color_to_name(unsigned long index, char* name);
  static int color_to_standard_index(unsigned long colour);
  static int string_to_rgb(const char* text, unsigned long* colour, int mode);
  static int string_to_rgba(const char* text, unsigned long* colour);
  static int name_to_rgb(const char* name, unsigned long* colour, int* index);
  static int rgb_to_name(unsigned long colour, char* text, int type);
  static int hex_to_rgb(const char* text, unsigned long* colour);
  static int decimal_to_rgb(const char* text, unsigned long* colour);
  static int decimal_to_rgba(const char* text, unsigned long* colour);
  static int decimal_to_rgb_color(char* text);
  static int string_to_hsl(const char* text, color_hsl_s* hsl);
  static int hsl_to_rgb(const color_hsl_s* hsl, unsigned long* colour);
  static int rgb_to_hsl(const unsigned long* colour, color_hsl_s* hsl);
  static int parse_color(const char* record, act_ent_s* entry);

  // The prepared name table and its entry count (for tests and writers).
  static const color_name_s* name_table(int* count);
};
