// Colour functions of the scripts: colour texts turned into colour values
// and back, colours taken apart, built and tinted towards white. Texts are
// read and written by the colour palette.
#include <cstring>

#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_call_table.h"
#include "FrameWork/Support/strings/colour_text.h"
#include "FrameWork/Support/ui/color_palette.h"

namespace {

constexpr int TINT_RANGE = static_cast<int>(0x87000002u);

bool tint_in_range(int amount) { return amount >= 0 && amount <= 100; }

// A colour text by its first character: # or a digit hexadecimal only, rgb
// the functional form, anything else a name.
int read_colour(const char* text, uint32_t* colour) {
  unsigned long value = 0;
  int result = color_palette::string_to_rgb(text, &value, 2);
  if (result == 0) *colour = static_cast<uint32_t>(value);
  return result;
}

// The colour in form 0 to 3 (SL_COLOUR_TEXT_SIZE bytes); another form is
// the palette's internal error and the empty text.
void write_colour(uint32_t colour, int form, char* text) { color_palette::rgb_to_name(colour, text, form); }

}  // namespace

int script::apply_tint_to_color(sp_call_s* call) {
  char text[SL_COLOUR_TEXT_SIZE];
  int n = 0, amount = 0;
  int result = get_parameter(call, &n, text, SL_COLOUR_TEXT_SIZE);
  if (result < 0) return result;
  if ((result = get_parameter(call, &n, &amount)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (!tint_in_range(amount)) {
    set_last_error(TINT_RANGE);
    return set_return_value(call, "");
  }
  // Hexadecimal is tried whatever the first character; the functional form wins.
  uint32_t colour = 0;
  unsigned long hex = 0, functional = 0;
  int form = 0;
  bool hex_read = color_palette::hex_to_rgb(text, &hex) == 0;
  if (color_palette::decimal_to_rgb(text, &functional) == 0) {
    colour = static_cast<uint32_t>(functional);
    form = 2;
  } else if (hex_read) {
    colour = static_cast<uint32_t>(hex);
  } else {
    int failure = read_colour(text, &colour);
    if (failure < 0) {
      set_last_error(failure);
      return set_return_value(call, "");
    }
    form = 3;
  }
  char out[SL_COLOUR_TEXT_SIZE];
  write_colour(sl_colour::tint(colour, amount), form, out);
  return set_return_value(call, out);
}

int script::apply_tint_to_rgb(sp_call_s* call) {
  int n = 0, amount = 0;
  uint32_t colour = 0;
  int result = get_parameter(call, &n, &colour);
  if (result < 0) return result;
  if ((result = get_parameter(call, &n, &amount)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (!tint_in_range(amount)) {
    set_last_error(TINT_RANGE);
    return set_return_value(call, 0x87000000u);
  }
  return set_return_value(call, sl_colour::tint(colour, amount));
}

int script::color_to_rgb(sp_call_s* call) {
  char text[SL_COLOUR_TEXT_SIZE];
  int n = 0;
  int result = get_parameter(call, &n, text, SL_COLOUR_TEXT_SIZE);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  uint32_t colour = 0;
  int failure = read_colour(text, &colour);
  if (failure < 0) {
    set_last_error(failure);
    return set_return_value(call, SL_COLOUR_DEFAULT);
  }
  return set_return_value(call, colour);
}

// A dword colour or an ANSI colour text; the channel at shift, or -1 when
// the text cannot be read.
int script::colour_channel(sp_call_s* call, int shift) {
  int n = 0;
  uint32_t colour = 0;
  uint32_t type = get_parameter_base_type(call, 0);
  int result = 0;
  if (type == VP_BASE_ASTRING) {
    char text[SL_COLOUR_TEXT_SIZE];
    if ((result = get_parameter(call, &n, text, SL_COLOUR_TEXT_SIZE)) < 0) return result;
    if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
    if (text[0] == 0) {
      colour = 0xFFFFFFFFu;  // an empty text is not read
    } else {
      int failure = read_colour(text, &colour);
      if (failure < 0) {
        set_last_error(failure);
        return set_return_value(call, -1);
      }
    }
  } else if (type == VP_BASE_WSTRING) {
    set_parameter_error(0, "%s", sp_details::astring.wrong_type);
    return SP_ERROR_TYPE;
  } else {
    if ((result = get_parameter(call, &n, &colour)) < 0) return result;
    if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  }
  return set_return_value(call, colour >> shift & 0xFF);
}

int script::get_red_value(sp_call_s* call) { return colour_channel(call, 0); }
int script::get_green_value(sp_call_s* call) { return colour_channel(call, 8); }
int script::get_blue_value(sp_call_s* call) { return colour_channel(call, 16); }

int script::is_default_color(sp_call_s* call) {
  int n = 0;
  uint32_t colour = 0;
  int result = get_parameter(call, &n, &colour);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  return set_return_value(call, colour == SL_COLOUR_DEFAULT ? 1u : 0u);
}

int script::make_rgb_color(sp_call_s* call) {
  int n = 0;
  int result = 0;
  uint32_t type = get_parameter_base_type(call, 0);
  if (type == VP_BASE_WSTRING) {
    set_parameter_error(0, "%s", sp_details::astring.wrong_type);
    return SP_ERROR_TYPE;
  }
  if (type == VP_BASE_ASTRING) {
    char text[SL_COLOUR_TEXT_SIZE];
    if ((result = get_parameter(call, &n, text, SL_COLOUR_TEXT_SIZE)) < 0) return result;
    if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
    uint32_t colour = 0;
    int failure = read_colour(text, &colour);
    if (failure < 0) {
      set_last_error(failure);
      return set_return_value(call, SL_COLOUR_DEFAULT);
    }
    return set_return_value(call, colour);
  }
  unsigned char channel[3] = {0, 0, 0};
  for (unsigned char& value : channel)
    if ((result = get_parameter(call, &n, &value)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  return set_return_value(call, uint32_t(channel[0]) | uint32_t(channel[1]) << 8 | uint32_t(channel[2]) << 16);
}

int script::rgb_to_color(sp_call_s* call) {
  int n = 0;
  int result = 0;
  uint32_t colour = 0;
  if (get_parameter_count(call) >= 3) {
    unsigned char channel[3] = {0, 0, 0};
    for (unsigned char& value : channel)
      if ((result = get_parameter(call, &n, &value)) < 0) return result;
    colour = uint32_t(channel[0]) | uint32_t(channel[1]) << 8 | uint32_t(channel[2]) << 16;
  } else if ((result = get_parameter(call, &n, &colour)) < 0) {
    return result;
  }
  int form = 0;
  if ((result = get_optional_parameter(call, &n, &form)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  char text[SL_COLOUR_TEXT_SIZE];
  write_colour(colour, form, text);
  return set_return_value(call, text);
}
