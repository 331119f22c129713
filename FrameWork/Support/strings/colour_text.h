// Colour texts: hexadecimal, rgb() and named colours read into colour
// references (red in the low byte), and written back; the script colour
// functions and the CSS reader share them.
#pragma once
#include <cstdint>

struct sl_colour_name_s {
  const char* name;
  uint32_t colour;
};

constexpr uint32_t SL_COLOUR_DEFAULT = 0xFF000000u;  // no colour set
constexpr int SL_COLOUR_TEXT_SIZE = 128;             // 127 characters and the NUL
constexpr int SL_COLOUR_BAD_FORM = static_cast<int>(0x80400000u);
constexpr int SL_COLOUR_TOO_LONG = static_cast<int>(0x82400000u);
constexpr int SL_COLOUR_UNKNOWN_NAME = static_cast<int>(0x81800000u);

namespace sl_colour {

const sl_colour_name_s* name_table(int* count);
// Each reader: 0 and the colour, or its failure code (the colour untouched).
// Three or six hex digits, with or without a leading #.
int hex_to_rgb(const char* text, uint32_t* colour);
// rgb(r,g,b), the letters in any case, blanks allowed around the parts.
int decimal_to_rgb(const char* text, uint32_t* colour);
int name_to_rgb(const char* text, uint32_t* colour);
// A colour text by its first character: # or a digit hex only, rgb the
// functional form, anything else a name.
int read_colour(const char* text, uint32_t* colour);
// The name a name table gives a colour, or null when it has none.
typedef const char* (*colour_namer)(uint32_t colour);
// Writes the colour in form 0 to 3 into text (SL_COLOUR_TEXT_SIZE bytes);
// another form reports an internal error and writes the empty text. Form 3
// names the colour from `name_of`, from this library's table without it.
void rgb_to_name(uint32_t colour, int form, char* text, colour_namer name_of = nullptr);
// One channel moved towards white: tint 100 keeps it, 0 gives 255.
uint32_t tint(uint32_t colour, int tint);

}  // namespace sl_colour
