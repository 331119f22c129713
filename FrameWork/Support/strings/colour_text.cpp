// Reading and writing colour texts, for the script colour functions and the
// CSS reader.
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/colour_text.h"

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Folds ASCII letters only, so matching does not depend on the locale.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

bool same_name(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (lower(*a) != lower(*b)) return false;
  // The loop stops at the first terminator, so this holds only when both texts end together: "red"
  // does not match "redder".
  return *a == *b;
}

const char* skip_blanks(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

// A decimal channel 0 to 255: the text after it, or null.
const char* read_channel(const char* p, uint32_t* value) {
  p = skip_blanks(p);
  if (*p < '0' || *p > '9') return nullptr;
  uint32_t number = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    number = number * 10 + static_cast<uint32_t>(*p - '0');
    // Checking after each digit keeps number at 255 or less before the next multiplication, so a
    // long run of digits cannot wrap around to a valid value.
    if (number > 255) return nullptr;
  }
  *value = number;
  return skip_blanks(p);
}

// Red takes the low byte: channels 0x12, 0x34, 0x56 give 0x563412.
uint32_t pack(uint32_t red, uint32_t green, uint32_t blue) { return red | green << 8 | blue << 16; }

const char* own_name(uint32_t colour) {
  int count = 0;
  const sl_colour_name_s* names = sl_colour::name_table(&count);
  // When several names share a colour, the earliest table entry wins.
  for (int i = 0; i < count; ++i)
    if (names[i].colour == colour) return names[i].name;
  return nullptr;
}

}  // namespace

namespace sl_colour {

int hex_to_rgb(const char* text, uint32_t* colour) {
  if (text == nullptr || colour == nullptr) return ERROR_PARAMETER;
  size_t length = std::strlen(text);
  if (length > 126) return ERROR_OVERFLOW;
  const char* digits = text[0] == '#' ? text + 1 : text;
  size_t count = std::strlen(digits);
  if (count != 3 && count != 6) return ERROR_SOFT;
  uint32_t channel[3];
  for (size_t i = 0; i < 3; ++i) {
    // The short form uses each digit for both halves of its channel: in "#1af" the second digit
    // gives 0xAA. The long form takes digits 2i and 2i + 1.
    int high = hex_digit(digits[count == 3 ? i : 2 * i]);
    int low = hex_digit(digits[count == 3 ? i : 2 * i + 1]);
    if (high < 0 || low < 0) return ERROR_SOFT;
    channel[i] = static_cast<uint32_t>(high << 4 | low);
  }
  *colour = pack(channel[0], channel[1], channel[2]);
  return 0;
}

int decimal_to_rgb(const char* text, uint32_t* colour) {
  if (text == nullptr || colour == nullptr) return ERROR_PARAMETER;
  if (std::strlen(text) >= 128) return SL_COLOUR_TOO_LONG;
  // The || stops at the first mismatch, a terminator included, so a text shorter than three
  // characters is not read past its end.
  if (lower(text[0]) != 'r' || lower(text[1]) != 'g' || lower(text[2]) != 'b') return SL_COLOUR_BAD_FORM;
  const char* p = skip_blanks(text + 3);
  if (*p++ != '(') return SL_COLOUR_BAD_FORM;
  uint32_t channel[3];
  for (int i = 0; i < 3; ++i) {
    p = read_channel(p, &channel[i]);
    // The null test must come first, as p is dereferenced and stepped past the separator in the
    // same condition.
    if (p == nullptr || *p++ != (i < 2 ? ',' : ')')) return SL_COLOUR_BAD_FORM;
  }
  if (*skip_blanks(p) != 0) return SL_COLOUR_BAD_FORM;
  *colour = pack(channel[0], channel[1], channel[2]);
  return 0;
}

int name_to_rgb(const char* text, uint32_t* colour) {
  if (text == nullptr || colour == nullptr) return ERROR_PARAMETER;
  int count = 0;
  const sl_colour_name_s* names = name_table(&count);
  for (int i = 0; i < count; ++i) {
    if (same_name(names[i].name, text)) {
      *colour = names[i].colour;
      return 0;
    }
  }
  return SL_COLOUR_UNKNOWN_NAME;
}

int read_colour(const char* text, uint32_t* colour) {
  if (text == nullptr || colour == nullptr) return ERROR_PARAMETER;
  // A leading digit commits the text to hexadecimal, so a name starting with one is not looked up;
  // any failure becomes SL_COLOUR_BAD_FORM.
  if (text[0] == '#' || (text[0] >= '0' && text[0] <= '9'))
    return hex_to_rgb(text, colour) == 0 ? 0 : SL_COLOUR_BAD_FORM;
  if (lower(text[0]) == 'r' && lower(text[1]) == 'g' && lower(text[2]) == 'b') return decimal_to_rgb(text, colour);
  return name_to_rgb(text, colour);
}

void rgb_to_name(uint32_t colour, int form, char* text, colour_namer name_of) {
  text[0] = 0;
  uint32_t red = colour & 0xFF, green = colour >> 8 & 0xFF, blue = colour >> 16 & 0xFF;
  if (form < 0 || form > 3) {
    mb::internal("color_palette::rgb_to_name", 1, -1);
    return;
  }
  // Anything above 24 bits, SL_COLOUR_DEFAULT included, is no real colour: form 0 leaves the text
  // empty, the others write "transparent".
  if (colour > 0xFFFFFF) {
    if (form != 0) std::snprintf(text, SL_COLOUR_TEXT_SIZE, "transparent");
    return;
  }
  if (form == 3) {
    if (const char* name = (name_of ? name_of : own_name)(colour)) {
      std::snprintf(text, SL_COLOUR_TEXT_SIZE, "%s", name);
      return;
    }
    // A colour without a name falls through to the rgb() form.
    form = 2;
  }
  if (form == 2)
    std::snprintf(text, SL_COLOUR_TEXT_SIZE, "rgb(%u,%u,%u)", red, green, blue);
  else
    std::snprintf(text, SL_COLOUR_TEXT_SIZE, "#%02X%02X%02X", red, green, blue);
}

uint32_t tint(uint32_t colour, int amount) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    uint32_t channel = colour >> shift & 0xFF;
    // Scales the distance to white, rounding it down: channel 0 at amount 50 gives 255 - 127 =
    // 128. Amounts from 0 to 100 keep the result within its byte; bits above the three channels
    // are dropped.
    uint32_t tinted = 255 - (255 - channel) * static_cast<uint32_t>(amount) / 100;
    out |= tinted << shift;
  }
  return out;
}

}  // namespace sl_colour
