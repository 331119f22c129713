// The property validators, called directly: keyword lists with their
// place holders and global fallbacks, measures with their ranges, units and
// messages. Each row is one call: result, word and message.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "FrameWork/SGML/css/tests/css_test_fixture.h"

namespace {

using namespace css_test;

// The first two members keep this order because V() fills them as a pair. A row with word 0 tests
// the result alone. An empty string as message is still a real check: it demands that the
// validator wrote no text, as in the font_size row for 6000pt.
struct property_case {
  const char* name;
  validator run;
  const char* value;
  int rc;
  uint32_t word;          // checked when not 0
  const char* message;    // checked when not null
};

// Table runner that calls validators without the dispatcher. The element is a parameter so that a
// test can pass null, which leaves the validator no DTD to consult, or the fixture's e once
// use_kind() has set its kind.
class Properties : public CssFixture {
 protected:
  // Runs the cases with the fixture's element (its DTD decides the unit rule).
  void run(const property_case* cases, size_t count, sgml_element* element) {
    for (size_t i = 0; i < count; ++i) {
      const property_case& c = cases[i];
      // The validator gets a writable copy of the row's text, never the literal itself. Copy,
      // message and word are new for each row, so nothing left by one call can satisfy the checks
      // of the next.
      char value[256], message[256] = "";
      std::snprintf(value, sizeof value, "%s", c.value);
      uint32_t word = 0;
      // EXPECT, not ASSERT: one wrong row is reported with its name and value, and the remaining
      // rows still run.
      EXPECT_EQ(c.run(element, value, &word, message), c.rc) << c.name << ": " << c.value;
      if (c.word) { EXPECT_EQ(word, c.word) << c.name << ": " << c.value << std::hex << " " << word; }
      if (c.message) { EXPECT_STREQ(message, c.message) << c.name << ": " << c.value; }
    }
  }
};

// Expands to two initialisers, the validator's name as text and its address, so V(clear) gives
// "clear", css_validate::clear. Any row type that uses it has to begin with a name and a
// validator.
#define V(fn) #fn, css_validate::fn

// Keyword matching ignores case and outer blanks, and the result is 0x38000000 plus a number that
// belongs to the property's own list.
TEST_F(Properties, KeywordLists) {
  // The same keyword can have different numbers: "none" is 0x0E for display, 1 for clear and the
  // shared 0xF6 for text_line_style. Other shared numbers are 0xF4 for initial, 0xF8 for auto and
  // 0xFA for inherit. A trailing !important adds 0x04000000, so inherit goes from 0x380000FA to
  // 0x3C0000FA. Empty and blank text give fail(7), where an unknown keyword mostly gives fail(6).
  const property_case cases[] = {
      {V(display), "INLINE-BLOCK", 0, 0x38000007, nullptr},
      {V(display), "auto", 0, 0x380000F8, nullptr},
      {V(display), "none", 0, 0x3800000E, nullptr},
      {V(display), "  block   ", 0, 0x38000001, nullptr},
      {V(display), "block inline", fail(6), 0, nullptr},
      {V(break_inside), "Avoid", 0, 0x38000003, nullptr},
      {V(break_after_n_before), "avoid", 0, 0x38000003, nullptr},
      {V(break_inside), "Page", fail(6), 0, nullptr},
      {V(break_inside), ">void<", fail(6), 0, nullptr},
      {V(font_weight), "400", 0, 0x38000009, nullptr},
      {V(font_weight), "450", fail(6), 0, nullptr},
      {V(animation_name), "spin", fail(6), 0, nullptr},
      {V(animation_name), "initial", 0, 0x380000F4, nullptr},
      {V(grid_auto_flow), "row   \t dense", 0, 0x38000005, nullptr},
      {V(grid_auto_flow), "dense row", fail(6), 0, nullptr},
      {V(grid_auto_flow), "inherit", fail(6), 0, nullptr},
      {V(font_family), "12pt", fail(1), 0, nullptr},
      {V(font_family), "\"Gill Sans\", sans-serif", 0, 0, nullptr},
      {V(align_content), "inherit !important", 0, 0x3C0000FA, nullptr},
      {V(page_break), "left", 0, 0x38000008, nullptr},
      {V(page_break), "right", 0, 0x3800000C, nullptr},
      {V(page_break), "always", 0, 0x38000002, nullptr},
      {V(page_break_inside), "avoid", 0, 0x38000003, nullptr},
      {V(list_style_type), "INHERIT", 0, 0x380000FA, nullptr},
      {V(text_align), "center !important", 0, 0x3C000003, nullptr},
      {V(white_space), "preserve nowrap", 0, 0x38000008, nullptr},
      {V(white_space), "pre-wrap", 0, 0x38000007, nullptr},
      {V(sec_extract), "summary", 0, 0x38000002, nullptr},
      {V(sec_extract), "other", fail(6), 0, nullptr},
      {V(sec_ix_redline), "true", 0, 0x38000001, nullptr},
      {V(outline_style), "auto", 0, 0x380000F8, nullptr},
      {V(text_line_style), "none", 0, 0x380000F6, nullptr},
      {V(animation_fill_mode), "none", 0, 0x380000F6, nullptr},
      {V(clear), "none", 0, 0x38000001, nullptr},
      {V(text_decoration_style), "  wavy  ", 0, 0x38000005, nullptr},
      {V(font_optical_sizing), "auto", 0, 0x380000F8, nullptr},
      {V(font_optical_sizing), "none", fail(6), 0, nullptr},
      {V(position), "", fail(7), 0, nullptr},
      {V(position), "   ", fail(7), 0, nullptr},
  };
  // These rows need neither a DTD nor a heap, so the element is null.
  run(cases, std::size(cases), nullptr);
  // Text accepted as it is: the word is left alone.
  const property_case text_cases[] = {
      {V(visibility), "shown", 0, 0x12345678, nullptr},
      {V(transform), "rotate(45deg)", 0, 0x12345678, nullptr},
      {V(transform_origin), "left top", 0, 0x12345678, nullptr},
      {V(font_variant_alternates), "stylistic(x)", 0, 0x12345678, nullptr},
  };
  // run() can't serve here because it starts from word 0 and skips the check for 0. A recognisable
  // start value shows whether the validator wrote to the word at all.
  for (const property_case& c : text_cases) {
    char value[64];
    std::snprintf(value, sizeof value, "%s", c.value);
    uint32_t word = 0x12345678;
    EXPECT_EQ(c.run(nullptr, value, &word, nullptr), 0) << c.name;
    EXPECT_EQ(word, c.word) << c.name;
  }
}

// Numbers are stored in hundredths, with the unit in the high bits: 90deg is 0x90000000 plus 9000,
// 12pt is 0x80000000 plus 1200, and a plain 1.5 is just 150.
TEST_F(Properties, Measures) {
  // A negative number fills the low 26 bits in two's complement: z-index -3 is -300, which is
  // 0x03FFFED4, with 0x08000000 set above it. Opacity is clamped instead of refused, so 1.5 is
  // stored as 100. In most rows a wrong unit gives fail(3) and a value out of range fail(4), but
  // some validators answer fail(1), such as flex_basis for -5px where width gives fail(4).
  const property_case cases[] = {
      {V(azimuth), "90deg", 0, 0x90000000 | 9000, nullptr},
      {V(azimuth), "400deg", fail(4), 0, "must be from -360deg to 360deg"},
      {V(azimuth), "90", fail(3), 0, "must be degrees ('ie, 90deg')"},
      {V(azimuth), "center-left", 0, 0x38000004, nullptr},
      {V(azimuth), "behind", 0, 0x3800000A, nullptr},
      {V(azimuth), "behind left", fail(1), 0, nullptr},
      {V(elevation), "-90deg", 0, 0, nullptr},
      {V(elevation), "-91deg", fail(4), 0, "must be from -90deg to 90deg"},
      {V(font_size), "12pt", 0, 0x80000000 | 1200, nullptr},
      {V(font_size), "6000pt", fail(4), 0, ""},
      {V(font_size), "0%", fail(4), 0, nullptr},
      {V(font_size), "100%", 0, 0x18000000 | 10000, nullptr},
      {V(font_size), "larger", 0, 0x38000008, nullptr},
      {V(font_size), "-2pt", fail(4), 0, "cannot be negative"},
      {V(font_size), "2s", fail(3), 0, nullptr},
      {V(line_height), "1.5", 0, 150, nullptr},
      {V(line_height), "-1", fail(4), 0, "negative value not allowed"},
      {V(line_height), "normal", 0, 0x38000001, nullptr},
      {V(line_height), "normal !important", fail(1), 0, nullptr},
      {V(letter_spacing), "-1px", 0, 0, nullptr},
      {V(letter_spacing), "10%", fail(3), 0, "percent units not allowed"},
      {V(border_width), "Thin", 0, 0x38000002, nullptr},
      {V(border_width), "auto", 0, 0x380000F8, nullptr},
      {V(border_width), "-1px", fail(4), 0, "cannot be negative"},
      {V(flex_basis), "content", 0, 0x38000001, nullptr},
      {V(flex_basis), "-5px", fail(1), 0, "cannot be negative"},
      {V(margin), "-5px", 0, 0, nullptr},
      {V(width), "-5px", fail(4), 0, nullptr},
      {V(padding), "-5px", 0, 0, nullptr},
      {V(padding), "-5", fail(4), 0, nullptr},
      {V(min_height), "auto", fail(1), 0, nullptr},
      {V(max_height), "none", 0, 0x380000F6, nullptr},
      {V(height), "min-content", 0, 0x38000003, nullptr},
      {V(height), "-1px", fail(4), 0, ""},
      {V(opacity), "1.5", 0, 100, nullptr},
      {V(opacity), "-0.2", 0, 0, nullptr},
      {V(opacity), "50%", fail(3), 0, nullptr},
      {V(rotation), "90deg", 0, 0, nullptr},
      {V(rotation), "360", 0, 36000, nullptr},
      {V(rotation), "361deg", fail(4), 0, nullptr},
      {V(rotation), "-10deg", fail(4), 0, nullptr},
      {V(rotation), "1rad", fail(3), 0, nullptr},
      {V(volume), "50", 0, 5000, nullptr},
      {V(volume), "100%", 0, 0, nullptr},
      {V(volume), "101", fail(4), 0, nullptr},
      {V(volume), "-1", fail(4), 0, "cannot be negative"},
      {V(volume), "x-loud", 0, 0x38000006, nullptr},
      {V(pause_generic), "weak", 0, 0x38000003, nullptr},
      {V(pause_generic), "200ms", 0, 0xE0000000 | 20000, nullptr},
      {V(pause_generic), "1s 2s", fail(1), 0, nullptr},
      {V(pause_generic), "2px", fail(3), 0, nullptr},
      {V(word_spacing), "10%", fail(3), 0, "percent units not allowed"},
      {V(word_spacing), "normal", 0, 0x38000001, nullptr},
      {V(orphans), "2", 0, 200, nullptr},
      {V(orphans), "2px", fail(3), 0, nullptr},
      {V(orphans), "1.5", 0, 150, nullptr},
      {V(z_index), "-3", 0, 0x08000000 | 0x03FFFED4, nullptr},
      {V(z_index), "3px", fail(3), 0, nullptr},
      {V(z_index), "auto", 0, 0x38000001, nullptr},
      {V(pitch), "high", 0, 0x38000004, nullptr},
      {V(pitch), "200Hz", 0, 0xC0000000 | 20000, nullptr},
      {V(pitch), "200px", fail(1), 0, nullptr},
      {V(speech_rate), "faster", 0, 0x38000006, nullptr},
      {V(speech_rate), "-1", fail(1), 0, nullptr},
      {V(validate_time), "1s", 0, 0xF0000000 | 100, nullptr},
      {V(validate_time), "-1s", fail(4), 0, nullptr},
      {V(vertical_align), "-2px", 0, 0, nullptr},
      {V(vertical_align), "text-top", 0, 0x38000007, nullptr},
      {V(border_spacing), "2px 4px 6px", fail(1), 0, nullptr},
  };
  run(cases, std::size(cases), nullptr);
}

// The same text passes or fails depending on the kind set on e, so use_kind() has to come before
// the calls that rely on it.
TEST_F(Properties, UnitRuleFollowsTheDtd) {
  use_kind(48);
  // Under this kind a length needs a unit. Margin makes an exception for 0, font_size doesn't even
  // allow that, and marker_offset and line_height still take plain numbers.
  const property_case strict[] = {
      {V(font_size), "12", fail(3), 0, nullptr},
      {V(font_size), "0", fail(3), 0, nullptr},
      {V(margin), "0", 0, 0, nullptr},
      {V(margin), "5", fail(3), 0, nullptr},
      {V(marker_offset), "5", 0, 500, nullptr},
      {V(line_height), "1.5", 0, 150, nullptr},
      {V(word_spacing), "2", fail(3), 0, nullptr},
  };
  run(strict, std::size(strict), &e);
  use_kind(3);
  // With this kind the bare number is accepted and stored without unit bits: 12 becomes 1200, not
  // 0x80000000 plus 1200.
  const property_case loose[] = {
      {V(font_size), "12", 0, 1200, nullptr},
      {V(margin), "5", 0, 500, nullptr},
  };
  run(loose, std::size(loose), &e);
  // In an SCSS sheet a variable passes every validator as text.
  use_kind(0x1C00);
  const property_case sass[] = {
      {V(margin), "$gap", 0, 0x12345678, nullptr},  {V(font_size), "$big", 0, 0x12345678, nullptr},
      {V(display), "$d", 0, 0x12345678, nullptr},   {V(pause_generic), "$p", 0, 0x12345678, nullptr},
      {V(opacity), "$o", 0, 0x12345678, nullptr},   {V(border_spacing), "$s", 0, 0x12345678, nullptr},
  };
  for (const property_case& c : sass) {
    char value[32];
    std::snprintf(value, sizeof value, "%s", c.value);
    // Seeded so that a variable turned into a keyword or a measure would show up as a changed
    // word.
    uint32_t word = 0x12345678;
    EXPECT_EQ(c.run(&e, value, &word, nullptr), 0) << c.name;
    EXPECT_EQ(word, c.word) << c.name;
  }
}

// Two lengths don't fit in one word, so they go to the element heap and the word only describes
// where they are.
TEST_F(Properties, BorderSpacingPairs) {
  char two[] = "2px 4px";
  uint32_t word = 0;
  // ASSERT, because after a failure the word would hold no usable heap offset for the copy below.
  ASSERT_EQ(css_validate::border_spacing(&e, two, &word, nullptr), 0);
  // The top five bits, 0xE8000000, mark an array, and the next bits from 22 up hold the count: 2
  // << 22 is 0x00800000, which makes 0xE8800000. The low 22 bits are the byte offset into the heap
  // and are masked off here.
  ASSERT_EQ(word & 0xFFC00000u, 0xE8800000u);
  uint32_t entries[2] = {};
  std::memcpy(entries, e.data.heap + (word & 0x3FFFFF), sizeof entries);
  EXPECT_EQ(entries[0], 0x40000000u | 200);
  EXPECT_EQ(entries[1], 0x40000000u | 400);
  // A word that is no measure is a soft failure: stored as an error, the
  // validator not counted as failed.
  char bad[] = "2px wide";
  const int rc = css_validate::border_spacing(&e, bad, &word, nullptr);
  // A check for rc < 0 would miss this failure. Its number has to be taken from bits 22 to 26,
  // which hold 1 here.
  EXPECT_GT(rc, 0);
  EXPECT_EQ((rc >> 22) & 0x1F, 1);
}

}  // namespace

namespace {

using namespace css_test;

// Values kept in the element heap: the array entries behind the word.
class Structured : public CssFixture {
 protected:
  // What one call leaves behind, with entries and message copied out. A word that refers to text
  // still points into the heap of e, so that text must be read before the next run() resets the
  // element.
  struct result {
    int rc;
    uint32_t word;
    std::vector<uint32_t> entries;
    std::string message;
  };
  result run(validator fn, const char* text) {
    // Each call starts from a reset element, so values stored by earlier rows can't mix with this
    // one.
    e.reset(0x10000055);
    result r{};
    char value[512], message[256] = "";
    std::snprintf(value, sizeof value, "%s", text);
    r.rc = fn(&e, value, &r.word, message);
    r.message = message;
    // Only a result that isn't negative and whose top five bits mark an array is unpacked. For a
    // single keyword or a failure, entries stays empty.
    if (r.rc >= 0 && (r.word & 0xF8000000u) == 0xE8000000u) {
      // Array words stand at any offset of the heap: copied, not read in place.
      r.entries.resize((r.word >> 22) & 7);
      std::memcpy(r.entries.data(), e.data.heap + (r.word & 0x3FFFFF), 4 * r.entries.size());
    }
    return r;
  }
};

// Covers values with several parts: which combinations are accepted, which slot each part lands in
// and which message names the offending word.
TEST_F(Structured, ArraysAndLists) {
  // Fills the slots of a fixed-size array that the text didn't supply: "cover" gives its keyword
  // and then this value.
  const uint32_t none = 0xFFFFFFFFu;
  struct array_case {
    const char* name;
    validator fn;
    const char* value;
    int rc;
    std::vector<uint32_t> entries;  // checked when the result is an array
    const char* message;
  };
  // Worked row: "10% fill 20" gives 0x18000000 plus 1000 for the percentage, keyword 1 for fill,
  // 2000 for the plain number and two unused slots. In rect() commas and blanks separate equally
  // well, and 1px to 4px become 0x40000064 to 0x40000190 after the keyword for rect. A row with
  // empty braces tests no entries, even if the call produces some.
  const array_case cases[] = {
      {V(background_size), "cover", 0, {0x38000001, none}, nullptr},
      {V(background_size), "auto auto", 0, {0x380000F8, 0x380000F8}, nullptr},
      {V(background_size), "10px cover", fail(1), {}, nullptr},
      {V(background_size), "cover 10px", 0, {0x38000001, 0x40000000 | 1000}, nullptr},
      {V(background_size), "0 10px", fail(1), {}, nullptr},
      {V(background_position), "left 10px", 0, {}, nullptr},
      {V(background_position), "top bottom", fail(12), {}, nullptr},
      {V(background_position), "10px 20px 30px", fail(9), {}, nullptr},
      {V(background_position), "middle", fail(6), {}, "middle"},
      {V(border_image_slice), "10% fill 20", 0, {0x18000000 | 1000, 0x38000001, 2000, none, none}, nullptr},
      {V(border_image_slice), "fill fill", fail(1), {}, nullptr},
      {V(border_image_slice), "-5", fail(1), {}, "cannot be negative"},
      {V(border_image_outset), "1px 2px", 0, {0x40000000 | 100, 0x40000000 | 200, none, none}, nullptr},
      {V(border_image_outset), "1deg", fail(3), {}, nullptr},
      {V(border_image_repeat), "round", 0, {0x38000003, none}, nullptr},
      {V(border_image_repeat), "round space stretch", fail(1), {}, nullptr},
      {V(border_image_width), "1 auto", 0, {100, 0x380000F8, none, none}, nullptr},
      {V(clip), "rect(1px, 2px, 3px, 4px)", 0, {0x38000001, 0x40000064, 0x400000C8, 0x4000012C, 0x40000190}, nullptr},
      {V(clip), "rect(1px 2px 3px 4px)", 0, {0x38000001, 0x40000064, 0x400000C8, 0x4000012C, 0x40000190}, nullptr},
      {V(clip), "rect(1px 2px 3px)", fail(1), {}, "Too few coordinate parameters"},
      {V(clip), "auto", 0, {}, nullptr},
      {V(clip), "auto(1px)", fail(12), {}, nullptr},
      {V(clip), "rect(1px 2px 3px 5deg)", fail(1), {}, "Value \"5deg\" has invalid unit"},
      {V(counter_reset), "a 1", 0, {}, nullptr},
      {V(counter_reset), "1 2", fail(1), {}, nullptr},
      {V(counter_reset), "2x", fail(1), {}, nullptr},
      {V(cursor), "url(a.cur) 4, pointer", fail(1), {}, nullptr},
      {V(cursor), "url(a.cur), 4", fail(6), {}, nullptr},
      {V(cursor), "url(a.cur)", fail(6), {}, nullptr},
      {V(text_decoration_line), "overline underline", 0, {}, nullptr},
      {V(text_decoration_line), "underline underline", fail(8), {}, "underline"},
      {V(text_decoration_line), "underline blink", fail(6), {}, "blink"},
      {V(transition_timing_function), "cubic-bezier(0.1, 0.7, 1.0, 0.1)", 0, {}, nullptr},
      {V(transition_timing_function), "ease(2)", fail(7), {}, nullptr},
      {V(transition_property), "width, height", 0, {0x3800000B, 0x3800000A}, nullptr},
      {V(transition_property), "width, colour", fail(6), {}, "'colour' is invalid parameter"},
      {V(marks), "cross crop", 0, {0x38000002, 0x38000001}, nullptr},
      {V(marks), "crop crop", fail(1), {}, nullptr},
      {V(play_during), "url(a.wav) repeat repeat", fail(8), {}, nullptr},
      {V(custom_ident), "-1abc", fail(1), {}, nullptr},
      {V(custom_ident), "--x", fail(1), {}, nullptr},
      {V(custom_ident), "default", fail(1), {}, nullptr},
      {V(custom_ident), "my\\.name", 0, {}, nullptr},
      {V(custom_ident), "a.b", fail(1), {}, nullptr},
  };
  for (const array_case& c : cases) {
    // This run() reports nothing itself, so the trace is what identifies the row when a check
    // below fails.
    SCOPED_TRACE(std::string(c.name) + ": " + c.value);
    const result r = run(c.fn, c.value);
    EXPECT_EQ(r.rc, c.rc);
    if (!c.entries.empty()) { EXPECT_EQ(r.entries, c.entries); }
    if (c.message) { EXPECT_EQ(r.message, c.message); }
  }
  // Single words where the Part names them.
  EXPECT_EQ(run(css_validate::counter_reset, "none").word, 0x380000F6u);
  // Two keywords become one combined number, 5, and no array. Likewise a lone "width" below is a
  // plain keyword word, although "width, height" in the table gives an array of two.
  EXPECT_EQ(run(css_validate::text_decoration_line, "overline underline").word, 0x38000005u);
  EXPECT_EQ(run(css_validate::transition_timing_function, "linear").word, 0x3800000Au);
  EXPECT_EQ(run(css_validate::transition_property, "width").word, 0x3800000Bu);
  EXPECT_EQ(run(css_validate::clip, "auto").word, 0x380000F8u);
  // A cursor image takes either no numbers or two, and a keyword must end the list: the table
  // refuses one number, and also a url with nothing after it.
  const result cursor = run(css_validate::cursor, "url(a.cur) 4 4, pointer");
  // Both ASSERTs guard the indexing below, since entries is empty when the call fails.
  ASSERT_EQ(cursor.rc, 0);
  ASSERT_EQ(cursor.entries.size(), 4u);
  // The first entry refers to text in the heap of e, still intact because run() hasn't been called
  // again. The number 4 follows as 400, and the final entry is the keyword pointer.
  EXPECT_EQ(heap_text(cursor.entries[0]), "a.cur");
  EXPECT_EQ(cursor.entries[1], 400u);
  EXPECT_EQ(cursor.entries[3], 0x38000003u);
  const result play = run(css_validate::play_during, "url(a.wav) mix repeat");
  ASSERT_EQ(play.rc, 0);
  EXPECT_EQ(play.entries.size(), 3u);
}

TEST_F(Structured, Shadows) {
  // The single-shadow validators write into an array supplied by the caller and return a positive
  // count on success, not 0.
  uint32_t entries[6];
  char one[] = "2px 2px 4px red";
  EXPECT_EQ(css_validate::box_shadow_individual(&e, one, nullptr, entries, nullptr), 5);
  // Only three lengths were given, so the slot for the fourth holds the filler. The colour doesn't
  // move down into it.
  EXPECT_EQ(entries[3], 0xFFFFFFFFu);
  // One length isn't enough for a shadow, even with inset.
  char inset[] = "inset 1px";
  EXPECT_EQ(css_validate::box_shadow_individual(&e, inset, nullptr, entries, nullptr), fail(1));
  char seven[] = "1px 1px 1px 1px 1px 1px 1px";
  EXPECT_EQ(css_validate::box_shadow_individual(&e, seven, nullptr, entries, nullptr), fail(1));
  uint32_t words[4];
  char text[] = "1px 2px red";
  EXPECT_EQ(css_validate::text_shadow(&e, text, nullptr, words, nullptr), 4);
  // The same rule for text shadows: with two lengths, the third slot is filled and the result is
  // still 4.
  EXPECT_EQ(words[2], 0xFFFFFFFFu);
  char red_first[] = "red 1px";
  EXPECT_EQ(css_validate::text_shadow(&e, red_first, nullptr, words, nullptr), fail(1));
  // Through the dispatcher: none, and eight shadows overflow the list.
  EXPECT_EQ(validate("Text-Shadow", "none").word, 0x380000F6u);
  const stored_value two = validate("Box-Shadow", "1px 1px red, inset 2px 2px 3px blue");
  // The count field reads 2, one for each shadow and not one for each length. Next to the array
  // bits 0xE8000000 this word also has 0x02000000 set, unlike the border spacing pair.
  EXPECT_EQ(two.word & 0xFFC00000u, 0xEA800000u);
  std::string eight;
  // Builds "1px 1px, 1px 1px, ..." with a separator before every shadow but the first. The count
  // field that run() reads is three bits wide, so 7 is its largest value and eight shadows are one
  // too many.
  for (int i = 0; i < 8; ++i) eight += std::string(i ? ", " : "") + "1px 1px";
  const stored_value too_many = validate("Text-Shadow", eight.c_str());
  // rfind with position 0 tests for a prefix, so the stored text may go on after the message.
  EXPECT_EQ(too_many.text.rfind("Conflicting Values or Parameters", 0), 0u) << too_many.text;
}

}  // namespace
