// The colour functions: colour texts read and written, channels, tints and
// the default colour.
#include <gtest/gtest.h>

#include "FrameWork/Support/strings/colour_text.h"
#include "FrameWork/Support/script/tests/script_call_fixture.h"
#include "FrameWork/Support/core/tests/test_support.h"

namespace {

// Passes colours as texts or numbers to the script's colour handlers and checks the result, the
// last error and the handler's status. A colour number holds red in its low byte, then green, then
// blue, so "#FF8000" becomes 0x000080FF. A text that names no colour still gives status 0 and
// reports through the result and last error, while a parameter of the wrong type, size or count
// fails the status and leaves a message. Each case uses a new call_fixture, so no last error
// carries over.
uint32_t code_of(call_fixture& f) { return static_cast<uint32_t>(f.call->result.integer_result); }

TEST(ScriptColour, ColorToRGBReadsEachForm) {
  struct row {
    const char* text;
    // Colours leave the top byte zero, which frees 0xFF000000 to mean failure. Short forms double
    // each digit, so "#F80" reads as FF, 88, 00. Percentages round down: 50% of 255 is 127, or
    // 0x7F.
    uint32_t value;
    uint32_t last_error;
  } rows[] = {
      {"#FF8000", 0x000080FF, 0},
      {"#ff8000", 0x000080FF, 0},
      {"#F80", 0x000088FF, 0},
      {"008000", 0x00008000, 0},           // a leading digit: hexadecimal
      {"FF8000", 0xFF000000u, 0x81800000u},  // a leading letter: a name
      {"Red", 0x000000FF, 0},
      {"RED", 0x000000FF, 0},
      {"rebeccapurple", 0xFF000000u, 0x81800000u},  // not in the palette's table
      {"LightGrey", 0x00D3D3D3, 0},
      {"grey", 0xFF000000u, 0x81800000u},
      {"nosuchcolour", 0xFF000000u, 0x81800000u},
      {"abc", 0xFF000000u, 0x81800000u},
      {"rgb(255,128,0)", 0x000080FF, 0},
      {"RGB( 1, 2, 3)", 0x00030201, 0},
      {"RGB( 1 , 2 , 3 )", 0xFF000000u, 0x80400000u},  // blanks before a comma
      {"rgb(100%,50%,0%)", 0x00007FFF, 0},
      {"rgb(256,0,0)", 0xFF000000u, 0x81000000u},
      {"rgb(,0,0)", 0xFF000000u, 0x81C00000u},
      {"rgb(1,2)", 0xFF000000u, 0x80400000u},
      {"#12345", 0xFF000000u, 0x80400000u},
      {"#12G", 0xFF000000u, 0x80400000u},
      {"", 0xFF000000u, 0x81800000u},
  };
  for (const row& r : rows) {
    call_fixture f;
    f.astring(r.text);
    EXPECT_EQ(f.s.color_to_rgb(f.call.get()), 0) << r.text;
    EXPECT_EQ(code_of(f), r.value) << r.text;
    EXPECT_EQ(static_cast<uint32_t>(f.s.last_error_code), r.last_error) << r.text;
  }
}

TEST(ScriptColour, TextParameterLimits) {
  call_fixture f;
  // Exactly 128 characters are already refused, although the message names 128 as the maximum.
  f.astring(std::string(128, 'a').c_str());
  EXPECT_EQ(f.s.color_to_rgb(f.call.get()), SP_ERROR_TOO_LONG);
  EXPECT_NE(f.extended().find("maximum of 128 characters"), std::string::npos);
  call_fixture g;
  // A wide text is refused by type, not converted, even when it spells a known colour.
  g.wstring(u"Red");
  EXPECT_EQ(g.s.color_to_rgb(g.call.get()), SP_ERROR_TYPE);
  EXPECT_NE(g.extended().find("must be compatible ANSI string"), std::string::npos);
  call_fixture h;
  h.astring("Red").integer(1);
  EXPECT_EQ(h.s.color_to_rgb(h.call.get()), SP_ERROR_EXTRA);
}

TEST(ScriptColour, ApplyTintToColorKeepsTheInputForm) {
  struct row {
    const char* text;
    // The percentage of the colour that is kept: 100 changes nothing and 0 gives white. Half of
    // black is 127.5 in each channel, rounded up to 128.
    int tint;
    // The answer keeps the form of the input where it can: a name comes back in the table's
    // spelling, so "black" becomes "Black", and a tinted colour without a name falls back to
    // rgb(). Unlike ColorToRGB, "abc" is read here as hexadecimal.
    const char* result;
    uint32_t last_error;
  } rows[] = {
      {"#000000", 50, "#808080", 0},
      {"#000000", 0, "#FFFFFF", 0},
      {"#000000", 100, "#000000", 0},
      {"#000000", 101, "", 0x87000002u},
      {"#000000", -1, "", 0x87000002u},
      {"abc", 100, "#AABBCC", 0},  // hexadecimal first, whatever the first character
      {"rgb(0,0,0)", 50, "rgb(128,128,128)", 0},
      {"Black", 100, "Black", 0},
      {"black", 100, "Black", 0},
      {"Red", 50, "rgb(255,128,128)", 0},  // no name for the tinted colour
      {"nosuch", 50, "", 0x81800000u},
      {"#12", 50, "", 0x80400000u},
  };
  for (const row& r : rows) {
    call_fixture f;
    f.astring(r.text).integer(r.tint);
    EXPECT_EQ(f.s.apply_tint_to_color(f.call.get()), 0) << r.text;
    EXPECT_EQ(f.string_result(), r.result) << r.text << " " << r.tint;
    EXPECT_EQ(static_cast<uint32_t>(f.s.last_error_code), r.last_error) << r.text;
  }
}

TEST(ScriptColour, ApplyTintToRGB) {
  struct row {
    int64_t colour;
    int tint;
    // A tint out of range gives two different codes: 0x87000000 as the result and 0x87000002 as
    // the last error.
    uint32_t result;
    uint32_t last_error;
  } rows[] = {
      {0xFF000000u, 100, 0, 0},  // the top byte is dropped
      {0x000000, 50, 0x808080, 0},
      {0x0080FF, 0, 0xFFFFFF, 0},
      {0x123456, 100, 0x123456, 0},
      {0x123456, 101, 0x87000000u, 0x87000002u},
  };
  for (const row& r : rows) {
    call_fixture f;
    f.integer(r.colour).integer(r.tint);
    EXPECT_EQ(f.s.apply_tint_to_rgb(f.call.get()), 0);
    EXPECT_EQ(code_of(f), r.result) << std::hex << r.colour;
    EXPECT_EQ(static_cast<uint32_t>(f.s.last_error_code), r.last_error);
  }
}

TEST(ScriptColour, Channels) {
  using handler = int (script::*)(sp_call_s*);
  struct row {
    handler function;
    // Number and text run in opposite directions: 0x123456 has its red in the low byte, 0x56,
    // while "#123456" starts with red, 0x12.
    const char* text;  // null: the number
    int64_t number;
    int64_t result;
  } rows[] = {
      {&script::get_blue_value, nullptr, 0x123456, 0x12},
      {&script::get_green_value, nullptr, 0x123456, 0x34},
      {&script::get_red_value, nullptr, 0x123456, 0x56},
      {&script::get_red_value, "#123456", 0, 0x12},
      {&script::get_blue_value, "#123456", 0, 0x56},
      {&script::get_red_value, "", 0, 255},
      {&script::get_green_value, "nosuch", 0, -1},
  };
  for (const row& r : rows) {
    call_fixture f;
    if (r.text) f.astring(r.text);
    else f.integer(r.number);
    EXPECT_EQ((f.s.*r.function)(f.call.get()), 0);
    // Compared directly and not through code_of, whose unsigned cast would turn the -1 of an
    // unknown name into 0xFFFFFFFF.
    EXPECT_EQ(f.call->result.integer_result, r.result) << (r.text ? r.text : "number");
  }
  struct fault {
    int kind;  // 0 wide, 1 float, 2 missing, 3 too large
    int status;
    const char* text;
  } faults[] = {
      {0, SP_ERROR_TYPE, "must be compatible ANSI string"},
      {1, SP_ERROR_TYPE, "must be compatible integer (dword)"},
      {2, SP_ERROR_MISSING, "expected dword value"},
      {3, SP_ERROR_RANGE, "overflow on dword value"},
  };
  for (const fault& r : faults) {
    // Kind 2 matches none of the conditions below, so the call is made without an argument.
    call_fixture f;
    if (r.kind == 0) f.wstring(u"Red");
    if (r.kind == 1) f.real(1.0);
    // The cast comes first because shifting a plain int by 40 is undefined; the value then has
    // more bits than a dword can hold.
    if (r.kind == 3) f.integer(int64_t(1) << 40);
    EXPECT_EQ(f.s.get_red_value(f.call.get()), r.status) << r.kind;
    EXPECT_NE(f.extended().find(r.text), std::string::npos) << f.extended();
  }
}

TEST(ScriptColour, DefaultAndMake) {
  struct row {
    int64_t colour;
    // Only 0xFF000000 counts as the default colour, the same number that a failed colour text
    // gives; black and white do not.
    uint32_t result;
  } rows[] = {{0xFF000000u, 1}, {0x00FFFFFF, 0}, {0, 0}};
  for (const row& r : rows) {
    call_fixture f;
    f.integer(r.colour);
    EXPECT_EQ(f.s.is_default_color(f.call.get()), 0);
    EXPECT_EQ(code_of(f), r.result);
  }
  call_fixture f;
  // Three numbers are red, green and blue in that order; a single text, as in the next call, is
  // accepted in their place.
  f.integer(255).integer(128).integer(0);
  EXPECT_EQ(f.s.make_rgb_color(f.call.get()), 0);
  EXPECT_EQ(code_of(f), 0x000080FFu);
  call_fixture g;
  g.astring("#FF8000");
  EXPECT_EQ(g.s.make_rgb_color(g.call.get()), 0);
  EXPECT_EQ(code_of(g), 0x000080FFu);
  call_fixture h;
  h.astring("nosuch");
  EXPECT_EQ(h.s.make_rgb_color(h.call.get()), 0);
  EXPECT_EQ(code_of(h), 0xFF000000u);
  EXPECT_EQ(static_cast<uint32_t>(h.s.last_error_code), 0x81800000u);

  struct fault {
    int64_t red;
    bool real;
    int status;
    const char* text;
  } faults[] = {
      {256, false, SP_ERROR_RANGE, "overflow on char/byte value"},
      {0, true, SP_ERROR_TYPE, "Parameter 1, must be compatible byte/char"},
  };
  for (const fault& r : faults) {
    call_fixture k;
    if (r.real) k.real(1.0);
    else k.integer(r.red);
    // Green and blue are valid, so the error can only come from the first parameter.
    k.integer(0).integer(0);
    EXPECT_EQ(k.s.make_rgb_color(k.call.get()), r.status);
    EXPECT_NE(k.extended().find(r.text), std::string::npos) << k.extended();
  }
}

TEST(ScriptColour, RGBToColorForms) {
  struct row {
    // One or two numbers are a colour and an optional form, three or four are the channels and an
    // optional form. Forms 0 and 1 write hexadecimal and differ for 0x01000000, where only 1 says
    // "transparent". Form 2 writes rgb(), and 3 writes a name or, where there is none, rgb().
    std::initializer_list<int64_t> parts;
    const char* text;
  } rows[] = {
      {{0x000080FF}, "#FF8000"},
      {{0x000080FF, 0}, "#FF8000"},
      {{0x000080FF, 1}, "#FF8000"},
      {{0x000080FF, 2}, "rgb(255,128,0)"},
      {{0x000000FF, 3}, "Red"},
      {{0x00FFFF00, 3}, "Aqua"},          // the first name of the colour
      {{0x000080FF, 3}, "rgb(255,128,0)"},
      {{0x01000000, 1}, "transparent"},
      {{0x01000000, 0}, ""},
      {{255, 128, 0, 2}, "rgb(255,128,0)"},
      {{255, 128, 0}, "#FF8000"},
  };
  for (const row& r : rows) {
    call_fixture f;
    for (int64_t part : r.parts) f.integer(part);
    EXPECT_EQ(f.s.rgb_to_color(f.call.get()), 0);
    EXPECT_EQ(f.string_result(), r.text) << r.parts.size();
  }
  // Made before the call so that it is in place when the unknown form 7 raises its box. The
  // handler still returns 0, with an empty text.
  box_counter boxes;
  call_fixture f;
  f.integer(0x123456).integer(7);
  EXPECT_EQ(f.s.rgb_to_color(f.call.get()), 0);
  EXPECT_EQ(f.string_result(), "");
  EXPECT_EQ(boxes.count(), 1u);
}

}  // namespace
