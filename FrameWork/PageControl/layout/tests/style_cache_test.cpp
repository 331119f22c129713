// The style cache: font sizes by unit class, the weight keywords, line
// heights, borders and spacing made from properties, equal styles sharing
// one entry, and a style turned back into properties for its children.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "FrameWork/PageControl/layout/tests/compose_fixture.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

using compose_test::ComposeFixture;

// Packs a property value the way the style code reads it: the unit tag in the high bits, the
// number in the low 26 as two's complement. The mask keeps a negative number from running into the
// tag, so pv(U_SIGNED, -500) is 0x08000000 | 0x03FFFE0C = 0x0BFFFE0C. Numbers are mostly
// hundredths (1200 with U_PT is 12pt), but one inch is written 10000 and a keyword carries its
// plain ordinal.
constexpr int32_t pv(uint32_t unit, int32_t number) {
  return static_cast<int32_t>(unit | (static_cast<uint32_t>(number) & 0x03FFFFFFu));
}
constexpr uint32_t U_INT = 0x00000000u, U_SIGNED = 0x08000000u, U_MM = 0x10000000u, U_PERCENT = 0x18000000u,
                   U_CM = 0x20000000u, U_KEYWORD = 0x38000000u, U_PX = 0x40000000u, U_EM = 0x50000000u,
                   U_EX = 0x60000000u, U_IN = 0x68000000u, U_PC = 0x70000000u, U_PT = 0x80000000u,
                   U_DEG = 0x90000000u;

// Each test gets a fresh fixture, so props start unset and box empty. Within one test props keep
// what earlier cases wrote, and a loop has to overwrite every field it varies.
class StyleCache : public ComposeFixture {
 protected:
  void SetUp() override {
    // Set before the base SetUp because Qt reads the variable when its application object is
    // created. The last argument 0 leaves a platform already chosen in the environment alone.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ComposeFixture::SetUp();
    // Entry 0, which the tests copy as their starting style, is read from the opened document, so
    // a failed open stops the test here.
    ASSERT_EQ(open("<BODY>x"), 0);
    css::css_props_init(&props);
  }
  // A style made from `props` for a block box 9000 twips wide, starting
  // from the document default.
  style_cache_s made() {
    // Works on a copy, so entry 0 itself stays as it was. The box is cleared on each call and then
    // left for the caller to inspect: box.implied_sides and box.text_align describe the latest
    // call only. The width of 9000 is the base for percentages. The check is an EXPECT because
    // gtest's ASSERT macros can't be used in a function that returns a value.
    style_cache_s entry = object->style_entry(0);
    box = box_state_s{};
    box.content.width = 9000;
    EXPECT_EQ(object->make_style(&props, &box, &entry), 0);
    return entry;
  }
  css_props_s props{};
  box_state_s box{};
};

// ---- Font sizes ----

TEST_F(StyleCache, FontSizeOfEachUnitClass) {
  // Results are tenths of a point, so 120 is 12pt. Keywords 1 to 7 set the size step directly; 8
  // and 9 move it by one, and signed numbers by their value, always held within 1 to 7: -5 at step
  // 3 would be -2 and becomes 1, which is 75. Lengths, percentages and plain numbers leave the
  // step alone. The relative ones start from the entry's 120: 2em gives 240, 1ex half an em or 60,
  // and plain 3 gives 120 * 3 / 10 = 36.
  struct {
    const char* what;
    int32_t value;
    int32_t step;  // the entry's size step before
    int32_t points, step_after;
  } cases[] = {
      {"one inch", pv(U_IN, 10000), 3, 722, 3},
      {"Medium", pv(U_KEYWORD, 4), 3, 140, 4},
      {"XX-Small", pv(U_KEYWORD, 1), 3, 75, 1},
      {"XX-Large", pv(U_KEYWORD, 7), 3, 360, 7},
      {"Larger at step 7", pv(U_KEYWORD, 8), 7, 360, 7},
      {"Larger at step 3", pv(U_KEYWORD, 8), 3, 140, 4},
      {"Smaller at step 1", pv(U_KEYWORD, 9), 1, 75, 1},
      {"implied keyword", pv(U_KEYWORD, 0), 5, 75, 1},
      {"+2 at step 3", pv(U_SIGNED, 200), 3, 180, 5},
      {"-5 at step 3", pv(U_SIGNED, -500), 3, 75, 1},
      {"+9 at step 6", pv(U_SIGNED, 900), 6, 360, 7},
      {"12pt", pv(U_PT, 1200), 3, 120, 3},
      {"16px", pv(U_PX, 1600), 3, 118, 3},
      {"2em of 12pt", pv(U_EM, 200), 3, 240, 3},
      {"1ex of 12pt", pv(U_EX, 100), 3, 60, 3},
      {"50%", pv(U_PERCENT, 5000), 3, 60, 3},
      {"10mm", pv(U_MM, 1000), 3, 284, 3},
      {"1cm", pv(U_CM, 100), 3, 284, 3},
      {"1pc", pv(U_PC, 100), 3, 120, 3},
      // A plain number is the current size times the number / 10.
      {"plain 3", pv(U_INT, 300), 3, 36, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new copy for each case, since font_size_points writes the step back into the entry and the
    // next case must not start from it.
    style_cache_s entry = object->style_entry(0);
    entry.sr = c.step;
    int32_t points = -1;
    EXPECT_EQ(object->font_size_points(&entry, c.value, &points), 0);
    EXPECT_EQ(points, c.points);
    EXPECT_EQ(entry.sr, c.step_after);
  }
}

TEST_F(StyleCache, FontSizeInAnotherUnitIsRefused) {
  style_cache_s entry = object->style_entry(0);
  // 77 is a marker: a refused unit must leave the caller's value untouched as well as return the
  // error code.
  int32_t points = 77;
  EXPECT_EQ(static_cast<uint32_t>(object->font_size_points(&entry, pv(U_DEG, 9000), &points)), 0x81000000u);
  EXPECT_EQ(points, 77);
  // The style keeps its size, and a tiny size is raised to one point.
  props.font_size = pv(U_DEG, 9000);
  // made() also expects make_style to return 0, so a refused font size does not fail the whole
  // style; the entry simply keeps the 120 it was copied with.
  EXPECT_EQ(made().font.size, 120);
  // 0.1pt is one tenth of a point, below the floor of 10 tenths.
  props.font_size = pv(U_PT, 10);
  EXPECT_EQ(made().font.size, 10);
  // Negative sizes are raised to one point, huge ones cut to what the entry holds.
  props.font_size = pv(U_PT, -1200);
  EXPECT_EQ(made().font.size, 10);
  // 30000pt would be 300000 tenths, more than the 32767 the size is cut to. The width check below
  // shows that a font of the capped size can still be measured.
  props.font_size = pv(U_PT, 3000000);
  const style_cache_s huge = made();
  EXPECT_EQ(huge.font.size, 32767);
  EXPECT_GT(object->font_width_entry(huge.fw_x).widths['M'], 0);
}

// ---- Weight, style, variant ----

TEST_F(StyleCache, WeightKeywords) {
  // Ordinals 6 to 14 are the hundreds, (ordinal - 5) * 100, so 9 is 400 and 14 is 900. The weight
  // before is chosen to differ from the expected one where the ordinal sets a weight, so that a
  // value merely left over would fail.
  struct {
    uint8_t ordinal;
    int16_t before, weight;
  } cases[] = {
      {1, 700, 400},   {2, 400, 700},   {3, 400, 700},   {4, 400, 100}, {5, 400, 100},
      {6, 400, 100},   {7, 400, 200},   {8, 400, 300},   {9, 700, 400}, {10, 400, 500},
      {11, 400, 600},  {12, 400, 700},  {13, 400, 800},  {14, 400, 900},
      {252, 700, 400},  // the keyword value for the initial weight
      {0, 700, 700},    // implied keeps the weight
      {0, 300, 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ordinal " << int(c.ordinal) << " from " << c.before);
    style_cache_s entry = object->style_entry(0);
    entry.font.weight = c.before;
    props.font_weight = c.ordinal;
    ASSERT_EQ(object->style_from_props(&props, &entry), 0);
    EXPECT_EQ(entry.font.weight, c.weight);
    // The bold bit follows the resulting weight, not the keyword: 500 already counts as bold, and
    // an implied weight of 700 sets the bit although the test changed only font.weight beforehand.
    EXPECT_EQ((entry.at & AT_BOLD) != 0, c.weight > 400);
  }
}

// Italic and small caps are each held twice, in font.style and in the at bits, and the two must
// agree after every change. Italic and Oblique end up as the same bit.
TEST_F(StyleCache, ItalicObliqueAndSmallCaps) {
  struct {
    uint8_t font_style, font_variant;
    bool italic_before, italic, small_caps;
  } cases[] = {
      {2, 0, false, true, false},  // Italic
      {3, 0, false, true, false},  // Oblique
      {1, 0, true, false, false},  // Normal clears
      {252, 0, true, false, false},
      {0, 0, true, true, false},   // implied keeps
      {0, 2, false, false, true},  // Small-Caps
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.font_style) << "/" << int(c.font_variant));
    style_cache_s entry = object->style_entry(0);
    // Both copies of the bit are set by hand, so the Normal cases show that both are cleared and
    // the implied case that both survive.
    if (c.italic_before) {
      entry.font.style |= FONT_STYLE_ITALIC;
      entry.at |= AT_ITALIC;
    }
    props.font_style = c.font_style;
    props.font_variant = c.font_variant;
    ASSERT_EQ(object->style_from_props(&props, &entry), 0);
    EXPECT_EQ((entry.font.style & FONT_STYLE_ITALIC) != 0, c.italic);
    EXPECT_EQ((entry.at & AT_ITALIC) != 0, c.italic);
    EXPECT_EQ((entry.font.style & FONT_STYLE_SMALL_CAPS) != 0, c.small_caps);
    EXPECT_EQ((entry.at & AT_SMALL_CAPS) != 0, c.small_caps);
  }
}

TEST_F(StyleCache, DecorationsReplaceTheLegacyLineBits) {
  style_cache_s entry = object->style_entry(0);
  // Bits left from an inherited style. Once the properties name a decoration, the decoration field
  // alone carries the lines and these bits must be gone.
  entry.at |= 0x100 | 0x800;
  props.text_decoration_line = 4;  // underline and line-through
  props.text_decoration_style = 5;  // wavy
  props.text_decoration_color = 0x0000FFu;
  ASSERT_EQ(object->style_from_props(&props, &entry), 0);
  EXPECT_EQ(entry.decoration, DECORATION_UNDERLINE | DECORATION_LINE_THROUGH | DECORATION_WAVY);
  EXPECT_EQ(entry.decoration_color, 0x0000FFu);
  EXPECT_EQ(entry.at & (AT_LEGACY_LINE_A | AT_LEGACY_LINE_B), 0u);
}

// ---- Line height, borders, spacing ----

TEST_F(StyleCache, LineHeightInTwips) {
  // Heights are twips, and -1 stands for normal, which is also the result for an unset or negative
  // value. Relative values multiply the font size: 12pt is 240 twips, so 150% and 1.5 both give
  // 360, and 2em gives 480. A pixel counts as 15 twips, so 20px is 300.
  struct {
    const char* what;
    int32_t value;
    int16_t twips;
  } cases[] = {
      {"unset", CSS_PROPS_NO_MEASURE, -1},
      {"normal", pv(U_KEYWORD, 1), -1},
      {"150%", pv(U_PERCENT, 15000), 360},
      {"1.5", pv(U_INT, 150), 360},
      {"-1.5", pv(U_SIGNED, -150), -1},
      {"-20%", pv(U_PERCENT, -2000), -1},
      {"18pt", pv(U_PT, 1800), 360},
      {"20px", pv(U_PX, 2000), 300},
      {"2em", pv(U_EM, 200), 480},
      {"-3pt", pv(U_PT, -300), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    props.line_height = c.value;
    EXPECT_EQ(made().line_height, c.twips);
  }
}

TEST_F(StyleCache, BorderSides) {
  // Widths come out in twips: thin is 15, medium 45, thick 75, and 2px is 30. The style decides
  // first: with none or no style, width and color are dropped too, whatever was given. With a
  // visible style a missing width becomes medium, a missing color 0, and a negative width 0 while
  // the style stays.
  struct {
    const char* what;
    uint8_t style;
    int32_t width;
    uint32_t color;
    uint8_t kept_style;
    int16_t kept_width;
    uint32_t kept_color;
  } cases[] = {
      {"solid, no width: medium", 5, CSS_PROPS_NO_MEASURE, 0x00FF00u, 5, 45, 0x00FF00u},
      {"dotted thin, no colour", 3, pv(U_KEYWORD, 2), CSS_PROPS_NO_COLOR, 3, 15, 0},
      {"double thick", 6, pv(U_KEYWORD, 4), 0x1u, 6, 75, 0x1u},
      {"solid 2px", 5, pv(U_PX, 200), 0x1u, 5, 30, 0x1u},
      {"solid, negative width", 5, pv(U_PX, -200), 0x1u, 5, 0, 0x1u},
      {"none", 1, pv(U_PX, 200), 0x1u, 0, 0, 0},
      {"no style", 0, pv(U_PX, 200), 0x1u, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    props.border_left.style = c.style;
    props.border_left.width = c.width;
    props.border_left.color = c.color;
    const style_cache_s entry = made();
    EXPECT_EQ(entry.border_left.style, c.kept_style);
    EXPECT_EQ(entry.border_left.width, c.kept_width);
    EXPECT_EQ(entry.border_left.color, c.kept_color);
    // border_width_left repeats the width of border_left and must follow it to 0 when the border
    // is dropped. The right side, never set here, must not pick up the left one's value.
    EXPECT_EQ(entry.border_width_left, c.kept_width);
    EXPECT_EQ(entry.border_width_right, 0);
  }
}

TEST_F(StyleCache, SpacingAndTheImpliedSides) {
  props.padding_left = pv(U_PERCENT, 1000);   // 10% of 9000
  props.padding_top = pv(U_PX, -500);         // no negative padding
  props.margin_top = pv(U_EM, 100);           // 1em of 12pt
  props.margin_left = pv(U_KEYWORD, 0xF8);    // auto
  props.margin_right = pv(U_PX, -1000);       // margins may be negative
  props.text_align = 3;
  const style_cache_s entry = made();
  EXPECT_EQ(entry.padding_left, 900);
  EXPECT_EQ(entry.padding_top, 0);
  EXPECT_EQ(entry.margin_top, 240);
  EXPECT_EQ(entry.margin_left, 0);
  EXPECT_EQ(entry.margin_right, -150);
  // A side is implied when it was unset or auto. The top padding is missing from the mask: its
  // negative value was raised to 0, but it was still given. The left margin is 0 as well, yet
  // counts as implied because auto leaves it open.
  EXPECT_EQ(box.implied_sides, IMPLIED_PADDING_RIGHT | IMPLIED_PADDING_BOTTOM | IMPLIED_MARGIN_BOTTOM |
                                   IMPLIED_MARGIN_LEFT);
  EXPECT_EQ(box.text_align, 3);
  // Inline boxes have no spacing of their own.
  props.display = 6;
  // props still hold the paddings and margins from above, so the zero padding and the empty mask
  // come from the inline display alone. Even sides that were never set are not marked as implied.
  box = box_state_s{};
  style_cache_s inline_entry = object->style_entry(0);
  box.content.width = 9000;
  ASSERT_EQ(object->make_style(&props, &box, &inline_entry), 0);
  EXPECT_EQ(inline_entry.padding_left, 0);
  EXPECT_EQ(box.implied_sides, 0);
}

TEST_F(StyleCache, BackgroundPositionAndRepeat) {
  props.aux_value_a = pv(U_PERCENT, 5000);
  props.aux_value_b = pv(U_PX, 1000);
  props.background_repeat = 3;  // repeat-x
  props.background_attachment = 3;
  style_cache_s entry = made();
  // A percentage is stored as its hundredths, 5000 for 50%, and only BG_H_PERCENT tells it from a
  // length in twips. The vertical position is 10px, so it is stored as 150 without a percent flag.
  EXPECT_EQ(entry.h_pos, 5000);
  EXPECT_EQ(entry.v_pos, 150);
  EXPECT_EQ(entry.background_flags, BG_H_PERCENT | BG_FIXED | BG_REPEAT_X);
  // A percentage above 327.67% is capped.
  props.aux_value_a = pv(U_PERCENT, 90000);
  props.background_repeat = 6;  // space: repeats
  entry = made();
  // 900% is 90000 hundredths, which would not fit a signed 16-bit position.
  EXPECT_EQ(entry.h_pos, 0x7FFF);
  EXPECT_EQ(entry.background_flags & BG_REPEAT_MASK, BG_REPEAT);
}

TEST_F(StyleCache, BackgroundPropertiesWithoutAnImageAreOutOfContext) {
  // The repeat is set first but reported second: the messages come in the checker's own order. The
  // call still returns 0, since ignored properties are reported and are not an error.
  props.background_repeat = 1;
  props.aux_value_a = pv(U_PX, 100);
  ASSERT_EQ(object->check_background_context(&props), 0);
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "3 CSS \"background-position\" property is out of context and will be ignored",
                          "3 CSS \"background-repeat\" property is out of context and will be ignored"}));
}

// ---- Sharing ----

TEST_F(StyleCache, HashRotatesByFourAndXorsEachByte) {
  // The hash word itself is left out of the hash, so storing the result in an entry does not
  // change what the entry hashes to.
  style_cache_s entry{};
  EXPECT_EQ(compose::style_hash(entry), 0u);
  // The first byte after the hash word, rotated 4 bits for each of the 131
  // bytes after it: 524 bits, that is 12.
  entry.background_color = 0x12;
  // A rotation by 12 moves 0x12 to 0x12000. The byte count is part of this value: a field added to
  // or removed from style_cache_s changes how far the first byte is turned.
  EXPECT_EQ(compose::style_hash(entry), 0x00012000u);
  // The last byte is taken as it is.
  entry = style_cache_s{};
  reinterpret_cast<uint8_t*>(&entry)[sizeof entry - 1] = 0xA5;
  EXPECT_EQ(compose::style_hash(entry), 0xA5u);
}

TEST_F(StyleCache, EqualStylesShareOneEntry) {
  const int32_t before = object->style_count();
  props.color = 0x000080u;
  props.font_weight = 2;
  // Two separate builds from the same properties must agree in every byte that is hashed, or they
  // would not end up in one entry.
  style_cache_s first = made(), second = made();
  int32_t a = -1, b = -1;
  ASSERT_EQ(object->style_find_or_add(&first, &a), 0);
  ASSERT_EQ(object->style_find_or_add(&second, &b), 0);
  EXPECT_EQ(a, b);
  EXPECT_EQ(object->style_count(), before + 1);
  // Both builds began as copies of entry 0, so this makes sure the stored hash belongs to the new
  // content and not to the default style.
  EXPECT_EQ(object->style_entry(a).hash_id, compose::style_hash(object->style_entry(a)));
  // Another colour is another entry; the default style is still shared.
  props.color = 0x000081u;
  style_cache_s third = made();
  int32_t c = -1;
  ASSERT_EQ(object->style_find_or_add(&third, &c), 0);
  EXPECT_NE(c, a);
  style_cache_s copy_of_default = object->style_entry(0);
  int32_t d = -1;
  ASSERT_EQ(object->style_find_or_add(&copy_of_default, &d), 0);
  EXPECT_EQ(d, 0);
  // Two entries were added in all, for the two colors; the second build and the copy of the
  // default found existing ones.
  EXPECT_EQ(object->style_count(), before + 2);
}

TEST_F(StyleCache, TheDefaultEntry) {
  const style_cache_s& entry = object->style_entry(0);
  EXPECT_EQ(entry.font.size, 120);
  EXPECT_EQ(entry.font.weight, 400);
  EXPECT_EQ(entry.sr, 3);
  EXPECT_EQ(entry.background_color, 0x00FFFFFFu);
  EXPECT_EQ(entry.at & AT_DEFAULT_ENTRY, AT_DEFAULT_ENTRY);
  EXPECT_STREQ(object->font_index_entry(entry.font.face).o_name, "Times New Roman");
  ASSERT_NE(entry.hFont, nullptr);
  // The entry and its width table have to refer to the same font, or text would be measured with
  // one font and drawn with another.
  EXPECT_EQ(object->font_width_entry(entry.fw_x).font, entry.hFont);
}

// ---- Back to properties ----

TEST_F(StyleCache, PropertiesFromAStyle) {
  props.font_weight = 2;
  props.font_style = 2;
  props.font_variant = 2;
  props.text_transform = 2;
  props.color = 0x0000C0u;
  props.line_height = pv(U_PT, 1800);
  props.cursor = 3;
  props.display = 1;
  style_cache_s entry = made();
  entry.at |= 0x100;  // a legacy underline
  css_props_s back{};
  ASSERT_EQ(object->props_from_style(&back, &entry), 0);
  EXPECT_STREQ(back.font_family, "Times New Roman");
  // The point tag 0x80000000 with 0x4B0 = 1200 hundredths: the entry's 120 tenths turned back into
  // 12pt.
  EXPECT_EQ(static_cast<uint32_t>(back.font_size), 0x800004B0u);
  EXPECT_EQ(back.font_weight, 2);
  EXPECT_EQ(back.font_style, 2);
  EXPECT_EQ(back.font_variant, 2);
  EXPECT_EQ(back.text_transform, 2);
  EXPECT_EQ(back.text_decoration_line, 1);
  EXPECT_EQ(back.color, 0x0000C0u);
  // The entry holds 360 twips; at 20 twips a point that is 18pt, or 1800 hundredths.
  EXPECT_EQ(static_cast<uint32_t>(back.line_height), 0x80000000u | 1800u);
  EXPECT_EQ(back.cursor, 3);
  EXPECT_EQ(back.display, 1);
  // The same style made again from those properties is the same style.
  style_cache_s again = object->style_entry(0);
  box = box_state_s{};
  box.content.width = 9000;
  // The underline was put into entry by hand and not by props, so it is taken out before the style
  // is made again.
  back.text_decoration_line = 0;
  ASSERT_EQ(object->make_style(&back, &box, &again), 0);
  EXPECT_EQ(again.font.weight, entry.font.weight);
  EXPECT_EQ(again.font.style, entry.font.style);
  EXPECT_EQ(again.line_height, entry.line_height);
  EXPECT_EQ(again.fw_x, entry.fw_x);

  // A TABLE starts again from 12pt normal text in the document's colour.
  uint32_t table = 0;
  object->access->get_dtd()->element_to_token("TABLE", &table);
  // The third argument carries the element: its token in the low 16 bits under the tag 0x10000000.
  // For a TABLE the weight, style and variant go from 2 back to 1 and the transform from 2 to 4,
  // instead of following the entry.
  ASSERT_EQ(object->props_from_style(&back, &entry, 0x10000000u | (table & 0xFFFFu)), 0);
  EXPECT_EQ(static_cast<uint32_t>(back.font_size), 0x800004B0u);
  EXPECT_EQ(back.font_weight, 1);
  EXPECT_EQ(back.font_style, 1);
  EXPECT_EQ(back.font_variant, 1);
  EXPECT_EQ(back.text_transform, 4);
  EXPECT_EQ(back.color, object->doc.text);
}

TEST_F(StyleCache, BodyStyleBecomesTheDefaultEntry) {
  ASSERT_EQ(open_head("<HTML><BODY STYLE=\"font-family: Arial; font-size: 10pt; color: #102030\">x"), 0);
  // Taken only after the second document is open, so that it shows the entry as the BODY style
  // left it.
  const style_cache_s& entry = object->style_entry(0);
  EXPECT_STREQ(object->font_index_entry(entry.font.face).s_name, "Arial");
  EXPECT_EQ(entry.font.size, 100);
  // The red byte is the lowest one, so #102030 is stored as 0x302010.
  EXPECT_EQ(entry.fc, 0x00302010u);
  // Entry 0 is changed in place, so its hash has to be worked out again for the new content; the
  // lookup below relies on finding it at index 0.
  EXPECT_EQ(entry.hash_id, compose::style_hash(entry));
  EXPECT_EQ(object->doc.font_size, 100);
  // The changed default is still the one equal styles share.
  style_cache_s copy = entry;
  int32_t index = -1;
  const int32_t count = object->style_count();
  ASSERT_EQ(object->style_find_or_add(&copy, &index), 0);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(object->style_count(), count);
}

}  // namespace
