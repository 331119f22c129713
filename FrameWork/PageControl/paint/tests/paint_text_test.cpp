// The text painter over composed runs: collapsed and kept spaces, the
// selection's colours, the spelling wave, the no-break space and block
// marks of the display options, the insertion marker and justification.
// Text is checked by where its characters are drawn, never by glyph pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/PageControl/paint/tests/paint_fixture.h"

namespace {

using paint_test::PaintFixture;

// The test clears and sets this bit of a composed run's flags itself, so one body serves both the
// collapsed and the kept case.
constexpr uint32_t RUN_KEEP_SPACES = 0x1000;

// The tests compose a body, take a run from it, alter that copy, hand it back with put_run, paint,
// and then read the drawn characters and the window's pixels. A change to the copy alone does not
// reach the painter. Character positions are in logical units, pixel_lu of them to a pixel, and y
// is negative below the window's top, so "lower" means subtracting and a row is -y / pixel_lu.
class PaintText : public PaintFixture {
 protected:
  // The first run of the body's one paragraph.
  ro_box_s first_run() {
    // ASSERT cannot be used in a function that returns a value, so an empty result is reported by
    // EXPECT and a zeroed run is returned; front() is never called on an empty vector.
    const auto runs = text_runs();
    EXPECT_FALSE(runs.empty());
    return runs.empty() ? ro_box_s{} : runs.front();
  }
  // Matches the code that was drawn, not the one in the source, so collapsed spaces and
  // transformed letters count as painted. The result keeps the painting order.
  std::vector<pc_drawn_char_s> drawn(char16_t code) const {
    std::vector<pc_drawn_char_s> out;
    for (const pc_drawn_char_s& c : chars)
      if (c.code == code) out.push_back(c);
    return out;
  }
  // The pointer leads into chars, so it has to be fetched again after another paint. With repeated
  // letters it is the first drawn one, which is why most bodies here use each letter once.
  const pc_drawn_char_s* drawn_first(char16_t code) const {
    for (const pc_drawn_char_s& c : chars)
      if (c.code == code) return &c;
    return nullptr;
  }
  // The width comes from the run's current style, in the same logical units as the drawn x, so it
  // can be compared with differences of positions directly.
  int32_t space_of(const ro_box_s& run) { return line_measure_of(*object, run.style).space; }
  // The cast to unsigned char keeps codes above 127 from turning into negative values where char
  // is signed.
  int32_t width_of(const ro_box_s& run, char c) {
    return line_char_width(*object, line_measure_of(*object, run.style).table, static_cast<unsigned char>(c));
  }
  // A window pixel at a logical point.
  COLORREF pixel_at(int32_t x, int32_t y) { return pixel(x / view->pixel_lu, -y / view->pixel_lu); }
  // Replaces the selection by a single range on one line. The positions count from the start of
  // the source line, as s_pos does, not from the start of the run. The entry, sm_last and sel_mode
  // are set together; with sel_mode 0 the same entry shows no selection.
  void select(int32_t line, int32_t from, int32_t to) {
    view->sm.assign(1, edx_select_s{line, from, line, to, 0});
    view->sm_last = 1;
    view->status.sel_mode = 1;
  }
};

TEST_F(PaintText, SpacesCollapseUnlessTheRunKeepsThem) {
  struct space_case {
    uint32_t flags;
    size_t spaces;
  };
  // Without the flag the three source spaces are drawn as one, with it as three.
  const space_case cases[] = {{0, 1}, {RUN_KEEP_SPACES, 3}};
  for (const space_case& c : cases) {
    compose_body("<p>ab   cd</p>");
    ro_box_s run = first_run();
    // The one run holds the three spaces.
    ASSERT_EQ(run.e_pos - run.s_pos, 7);
    // The bit is cleared before the case's value goes in, so the result does not depend on what
    // composing left there.
    run.flags = (run.flags & ~RUN_KEEP_SPACES) | c.flags;
    put_run(run);
    paint();
    EXPECT_EQ(drawn(u' ').size(), c.spaces) << c.flags;
    // The word after the spaces starts where the drawn spaces end.
    const pc_drawn_char_s* second = drawn_first(u'c');
    // This is the first of the drawn spaces, so the distance to the c is one space width in the
    // first case and three in the second.
    const pc_drawn_char_s* space = drawn_first(u' ');
    ASSERT_TRUE(second && space);
    EXPECT_EQ(second->x - space->x, static_cast<int32_t>(c.spaces) * space_of(run)) << c.flags;
  }
}

TEST_F(PaintText, SelectedTextColours) {
  struct select_case {
    const char* name;
    bool bnw, focus;
    COLORREF text, background;
    int mode;
    COLORREF fill;
  };
  // In BnW the selected text is inverted, white on an opaque black background. In colour it keeps
  // its own black and is drawn transparently over the fill, whose colour depends on the focus. The
  // fill beside the text is the same in BnW as in colour with focus.
  const select_case cases[] = {
      {"BnW", true, true, 0xFFFFFF, 0x000000, win::OPAQUE, 0xFCD3BA},
      {"colour with focus", false, true, 0x000000, 0, win::TRANSPARENT, 0xFCD3BA},
      {"colour without focus", false, false, 0x000000, 0, win::TRANSPARENT, 0xD9D9D9},
  };
  for (const select_case& c : cases) {
    compose_body("<p>abc def</p>");
    const ro_box_s run = first_run();
    select(run.s_line, run.s_pos, run.e_pos);
    view->options.display_flags = c.bnw ? PC_DISPLAY_BNW : 0;
    view->view_flags = c.focus ? (view->view_flags | PC_VIEW_FOCUS) : (view->view_flags & ~PC_VIEW_FOCUS);
    paint();
    const pc_drawn_char_s* a = drawn_first(u'a');
    ASSERT_NE(a, nullptr) << c.name;
    EXPECT_EQ(a->color, c.text) << c.name;
    EXPECT_EQ(a->background_mode, c.mode) << c.name;
    // In transparent mode GDI does not use the background colour, so it is compared only where it
    // has an effect.
    if (c.mode == win::OPAQUE) {
      EXPECT_EQ(a->background, c.background) << c.name;
    }
    // The fill reaches one pixel left of the first character.
    EXPECT_EQ(pixel_at(a->x - view->pixel_lu / 2, a->y - view->pixel_lu), c.fill) << c.name;
  }
  // Outside the selection the text keeps its colour on no fill.
  compose_body("<p>abc def</p>");
  const ro_box_s run = first_run();
  // Four positions on skips "abc ", so the d is the first selected character and the a lies
  // outside.
  select(run.s_line, run.s_pos + 4, run.e_pos);
  // BnW makes the two states differ in text colour, black outside and white inside; in the colour
  // modes both would be black.
  view->options.display_flags = PC_DISPLAY_BNW;
  paint();
  const pc_drawn_char_s* a = drawn_first(u'a');
  const pc_drawn_char_s* d = drawn_first(u'd');
  ASSERT_TRUE(a && d);
  EXPECT_EQ(a->color, 0x000000u);
  EXPECT_EQ(a->background_mode, win::TRANSPARENT);
  EXPECT_EQ(d->color, 0xFFFFFFu);
}

TEST_F(PaintText, ARunsOwnBackground) {
  struct background_case {
    const char* name;
    uint32_t background, options;
    bool selected;
    COLORREF shown;  // just left of the first character, inside the run's area
  };
  // A COLORREF holds blue, green and red from the high byte down. In the blended case blue is 0xFC
  // / 2 = 0x7E, green 0xD3 / 2 = 0x69 and red (0xBA + 0xFF) / 2 = 0xDC.
  const background_case cases[] = {
      {"own colour", 0x00FFFF, 0, false, 0x00FFFF},
      {"field colour without Fields", 0xC2E1C3, 0, false, 0xFFFFFF},
      {"field colour with Fields", 0xC2E1C3, PC_DISPLAY_FIELDS, false, 0xC2E1C3},
      {"own colour in BnW", 0x808080, PC_DISPLAY_BNW, false, 0xE0E0E0},
      // The selection is blended over the run's own colour: (0xFCD3BA + 0x0000FF) / 2.
      {"selected over its own colour", 0x0000FF, 0, true, 0x7E69DC},
  };
  for (const background_case& c : cases) {
    compose_body("<p>abc</p>");
    ro_box_s run = first_run();
    // A copy, not a reference, so the new style starts from the run's own values whatever
    // style_with does to the style table.
    const style_cache_s base = object->style_entry(run.style);
    run.style = style_with([&](style_cache_s& s) {
      s = base;
      // The copy is about to differ from its base, so it does not carry the base's hash id along.
      s.hash_id = 0;
      s.background_color = c.background;
    });
    run.flags |= 0x800;
    put_run(run);
    view->options.display_flags = c.options;
    view->view_flags |= PC_VIEW_FOCUS;
    // The range is filled in for every case; sel_mode alone decides whether it counts as selected.
    view->status.sel_mode = c.selected ? 1 : 0;
    view->sm.assign(1, edx_select_s{run.s_line, run.s_pos, run.e_line, run.e_pos, 0});
    view->sm_last = 1;
    paint();
    const pc_drawn_char_s* a = drawn_first(u'a');
    ASSERT_NE(a, nullptr) << c.name;
    const COLORREF shown = pixel_at(a->x + view->pixel_lu / 2, a->y - 2 * view->pixel_lu);
    // Red, green and blue are compared one by one, each with a tolerance of 2 for rounding in the
    // blend. Comparing the whole COLORREF would not allow that.
    for (int shift : {0, 8, 16})
      EXPECT_NEAR(static_cast<int>((shown >> shift) & 0xFF), static_cast<int>((c.shown >> shift) & 0xFF), 2)
          << c.name << " channel " << shift;
  }
}

TEST_F(PaintText, TheSpellingWaveRunsOnAcrossNeighbours) {
  compose_body("<p>xyzzy ok</p>");
  const ro_box_s run = first_run();
  // The spell checker marks the first two characters.
  std::vector<uint32_t> attributes(64, 0);
  // The line is read with its attributes, changed in memory and written back. Attributes are
  // indexed by source position, markup included, so the 64 entries have to cover the whole source
  // line and not just the run.
  int size = 0, count = 0;
  ASSERT_GE(document.get_native_data_size(run.s_line, &size, &count), 0);
  std::vector<char> text(static_cast<size_t>(size) + 2);
  int length = size;
  ASSERT_GE(document.read_line(run.s_line, text.data(), attributes.data(), &length), 0);
  attributes[static_cast<size_t>(run.s_pos)] |= 0x10000000u;
  attributes[static_cast<size_t>(run.s_pos + 1)] |= 0x10000000u;
  // The array is only a local copy, so the marks reach the painter through this call. It is made
  // once, after composing; the two cases below differ in the display option alone.
  ASSERT_EQ(document.write_attribute(run.s_line, attributes.data(), length), 0);
  struct wave_case {
    uint32_t options;
    bool wave;
  };
  const wave_case cases[] = {{PC_DISPLAY_SPELLING, true}, {0, false}};
  for (const wave_case& c : cases) {
    view->options.display_flags = c.options;
    paint();
    const pc_drawn_char_s* x = drawn_first(u'x');
    ASSERT_NE(x, nullptr);
    const font_width_s& widths = object->font_width_entry(line_measure_of(*object, run.style).table);
    // A character's y is its top, so subtracting the ascent gives the baseline, and half the
    // descent more gives the middle of the space below it.
    const int32_t y_s = x->y - widths.ascent - widths.descent / 2;
    // Half the average character width is the wave's step. The scan starts three quarters of a
    // step after a multiple of h, not at the character itself: with h = 40 and x at 250 it starts
    // at 240 + 20 + 10 = 270.
    const int32_t h = widths.average / 2;
    // Every pixel column from the first crest to the end of the second
    // character has a red pixel on the wave's rows; the third has none.
    const int32_t start = (x->x / h) * h + h / 2 + h / 4;
    // Only x and y carry the mark, so the scan covers their two widths and stops a pixel short,
    // where the wave may already have ended.
    const int32_t end = x->x + width_of(run, 'x') + width_of(run, 'y') - view->pixel_lu;
    int columns = 0, red_columns = 0;
    for (int32_t at = start; at < end; at += view->pixel_lu) {
      ++columns;
      bool red = false;
      // One column is searched from a descent below the wave's middle to a descent above it, and
      // the search ends at the first red pixel, so a column counts once.
      for (int32_t dy = -widths.descent; dy <= widths.descent && !red; dy += view->pixel_lu) {
        const COLORREF p = pixel_at(at, y_s + dy);
        // Strong red with weak green and blue, not an exact colour, so that softened edges of the
        // wave still count and the black letters do not.
        red = (p & 0xFF) > 0x80 && ((p >> 8) & 0xFF) < 0x60 && ((p >> 16) & 0xFF) < 0x60;
      }
      red_columns += red ? 1 : 0;
    }
    // Without this an empty scan would pass, as 0 red columns of 0.
    ASSERT_GT(columns, 4);
    EXPECT_EQ(red_columns, c.wave ? columns : 0) << c.options;
  }
}

TEST_F(PaintText, ANoBreakSpaceShowsItsMarkWithTheSpacesOption) {
  struct nbsp_case {
    int32_t code_point;
    uint32_t options;
    char16_t code;
    COLORREF color;
  };
  // The option swaps both the glyph and the colour: a green mark with it, a plain black space
  // without it.
  const nbsp_case cases[] = {{160, PC_DISPLAY_SPACES, u'\u25E6', 0x008000},
                             {160, 0, u' ', 0x000000},
                             {9, PC_DISPLAY_SPACES, u'\u2192', 0x008000},
                             {9, 0, u' ', 0x000000}};
  for (const nbsp_case& c : cases) {
    compose_body("<p>a b</p>");
    ro_box_s run = first_run();
    // With a code point set, the painter draws that one character in place of the run's text,
    // which is why "a b" leaves a single entry in chars.
    run.char_code = c.code_point;  // a run of one no-break space or tab
    put_run(run);
    view->options.display_flags = c.options;
    paint();
    ASSERT_EQ(chars.size(), 1u) << c.options;
    EXPECT_EQ(chars[0].code, c.code) << c.options;
    EXPECT_EQ(chars[0].color, c.color) << c.options;
    // A run's a_x is a document position; the page's left edge is added and the scroll offset
    // taken off to get the drawn x.
    EXPECT_EQ(chars[0].x, view->page_left - view->scroll_x + run.a_x);
  }
}

TEST_F(PaintText, TheBlocksOptionEndsCellsAndParagraphsWithTheirGlyphs) {
  struct block_case {
    bool cell;
    char16_t glyph;  // codes 164 and 182 of the enlarged companion
  };
  const block_case cases[] = {{false, u'\u00B6'}, {true, u'\u00A4'}};
  for (const block_case& c : cases) {
    compose_body("<p>ab</p>");
    const ro_box_s run = first_run();
    // The end mark is expected because nothing follows this run, so that is made sure of first.
    ASSERT_EQ(run.n_ox, -1);
    if (c.cell) {
      box_state_s box{};
      box.size = BOX_STATE_SIZE;
      ASSERT_EQ(object->get_object(run.p_ox, &box), 0);
      // The paragraph's own box is read, given the cell flag and written back, so the rest of its
      // state stays as composed.
      box.flags |= BOX_CELL;
      ASSERT_EQ(object->put_object(&box), 0);
    }
    view->options.display_flags = PC_DISPLAY_BLOCKS;
    paint();
    const pc_drawn_char_s* mark = drawn_first(c.glyph);
    const pc_drawn_char_s* b = drawn_first(u'b');
    ASSERT_TRUE(mark && b) << c.cell;
    EXPECT_EQ(mark->x, b->x + width_of(run, 'b') + view->pixel_lu) << c.cell;
    EXPECT_EQ(mark->color, 0x008000u);
    // The two symbol codes equal the Unicode values of their glyphs: 164 is 0xA4 and 182 is 0xB6.
    EXPECT_EQ(pc_paint::symbol_glyph(c.cell ? 164 : 182), c.glyph);
  }
}

TEST_F(PaintText, TheMarkerStandsAtItsCharactersLeftEdge) {
  compose_body("<p>abcd</p>");
  const ro_box_s run = first_run();
  pc_paint_state& ps = pc_paint::state(view);
  ps.marker_on = true;
  // The marker is placed by source position and line, not by pixels: two after the run's start is
  // the c of "abcd".
  ps.marker_x = run.s_pos + 2;
  ps.marker_y = run.s_line;
  paint();
  const pc_drawn_char_s* c = drawn_first(u'c');
  ASSERT_NE(c, nullptr);
  const int column = c->x / view->pixel_lu;
  // Three rows below the character's top, so the sample lies within the height of the marker.
  const int row = -c->y / view->pixel_lu + 3;
  EXPECT_EQ(pixel(column, row), 0x0000E0u);
  // Not at the character before it.
  const pc_drawn_char_s* b = drawn_first(u'b');
  EXPECT_NE(pixel(b->x / view->pixel_lu + 1, row), 0x0000E0u);
}

TEST_F(PaintText, JustificationGivesItsRemainderToTheFirstSpaces) {
  compose_body("<p>a b c d e</p>");
  ro_box_s run = first_run();
  // The run has four spaces. Each gets 30 units more, and the 2 left over go one apiece to the
  // first two, giving 31, 31, 30, 30, or 122 in all.
  run.justify_extra = 30;
  run.justify_left = 2;
  run.flags &= ~0x2u;  // no space owned before the run
  put_run(run);
  paint();
  const int32_t space = space_of(run);
  const char16_t letters[] = {u'a', u'b', u'c', u'd', u'e'};
  std::vector<int32_t> gaps;
  for (size_t i = 1; i < 5; i++) {
    const pc_drawn_char_s* before = drawn_first(letters[i - 1]);
    const pc_drawn_char_s* after = drawn_first(letters[i]);
    ASSERT_TRUE(before && after);
    // Taking off the letter's own width and the normal space leaves only what justification added
    // to this gap.
    gaps.push_back(after->x - before->x - width_of(run, static_cast<char>(letters[i - 1])) - space);
  }
  const std::vector<int32_t> expected = {31, 31, 30, 30};
  EXPECT_EQ(gaps, expected);
}

TEST_F(PaintText, DisplayOptionsMarkRunsWithTheirGlyphs) {
  struct mark_case {
    const char* name;
    uint32_t run_flags, options;
    char16_t glyph;
    COLORREF color;
    int where;  // 0: the end less two spaces, 1: the run's left less a space, 2: the end
  };
  // The extra marker's number sits in bits 20 to 23 of the run's flags: 0x100000 >> 20 is 1 and
  // 0xD00000 >> 20 is 13.
  const mark_case cases[] = {
      {"anchor", 0x20000, PC_DISPLAY_ANCHORS, u'\u2693', 0x008000, 0},
      {"extra marker 1", 0x100000, PC_DISPLAY_EXTRAS, u'\u2720', 0xBFAB50, 1},
      {"extra marker 13", 0xD00000, PC_DISPLAY_EXTRAS, u'\u2316', 0xBFAB50, 1},
      {"block mark", 0x4000, PC_DISPLAY_BLOCKS, u'\u21B5', 0x008000, 2},
  };
  for (const mark_case& c : cases) {
    compose_body("<p>abc</p>");
    ro_box_s run = first_run();
    run.flags |= c.run_flags;
    put_run(run);
    view->options.display_flags = c.options;
    paint();
    const pc_drawn_char_s* mark = drawn_first(c.glyph);
    const pc_drawn_char_s* last = drawn_first(u'c');
    ASSERT_TRUE(mark && last) << c.name;
    const int32_t end = last->x + width_of(run, 'c'), space = space_of(run);
    const int32_t left = view->page_left - view->scroll_x + run.a_x;
    // Indexed by the case's "where" field, so the order here has to match the comment on that
    // field.
    const int32_t x[] = {end - 2 * space, left - space, end};
    EXPECT_EQ(mark->x, x[c.where]) << c.name;
    EXPECT_EQ(mark->color, c.color) << c.name;
    // Without the option no mark.
    view->options.display_flags = 0;
    paint();
    EXPECT_EQ(drawn_first(c.glyph), nullptr) << c.name;
  }
}

TEST_F(PaintText, TheElementsOptionTagsTheFirstRunOfABox) {
  compose_body("<p>ab</p>");
  view->options.display_flags = PC_DISPLAY_ELEMENTS;
  paint();
  // The tag's characters are told from the text by their font, since both land in chars. The
  // expected tag has a space on each side of the element's name.
  std::u16string tag;
  COLORREF color = 0, background = 0;
  for (const pc_drawn_char_s& c : chars)
    if (c.font == pc_paint::state(view).tag_font) {
      tag += c.code;
      color = c.color;
      background = c.background;
    }
  EXPECT_EQ(tag, u" P ");
  EXPECT_EQ(color, 0xE0E0E0u);
  EXPECT_EQ(background, 0xC04040u);
  view->options.display_flags = 0;
  paint();
  for (const pc_drawn_char_s& c : chars) EXPECT_NE(c.font, pc_paint::state(view).tag_font);
}

TEST_F(PaintText, DecorationLinesLieBelowAndAboveTheText) {
  struct line_case {
    const char* name;
    uint32_t decoration;
    int32_t offset;  // from the run's top: -(ascent + descent / 2) + 20, or +20
    bool below;
  };
  // As y grows upward, +20 lifts a line: the overline lies 20 units above the run's top, the
  // underline 20 above the middle of the descent.
  const line_case cases[] = {{"underline", DECORATION_UNDERLINE, 20, true}, {"overline", DECORATION_OVERLINE, 20, false}};
  for (const line_case& c : cases) {
    compose_body("<p>abcabc</p>");
    ro_box_s run = first_run();
    const style_cache_s base = object->style_entry(run.style);
    run.style = style_with([&](style_cache_s& s) {
      s = base;
      s.hash_id = 0;
      s.decoration = c.decoration;
      s.decoration_color = 0x0000FF;
    });
    put_run(run);
    paint();
    const font_width_s& widths = object->font_width_entry(line_measure_of(*object, run.style).table);
    // The run's top as a logical y. With scroll_y 0, page_top 100 and a_y 200 it is -300; at 15
    // units a pixel the overline at -280 falls on row 280 / 15 = 18.
    const int32_t top = view->scroll_y - view->page_top - run.a_y;
    const int32_t y = c.below ? top - widths.ascent - widths.descent / 2 + c.offset : top + c.offset;
    const int row = -y / view->pixel_lu;
    const int left = (view->page_left - view->scroll_x + run.a_x) / view->pixel_lu;
    const int right = left + run.width / view->pixel_lu;
    int red = 0;
    for (int x = left + 1; x < right - 1; x++) {
      bool found = false;
      // One row either side is accepted, as the division to pixels may round differently from the
      // drawing.
      for (int r = row - 1; r <= row + 1 && !found; r++) found = pixel(x, r) == 0x0000FF;
      red += found ? 1 : 0;
    }
    // The loop visits left + 1 to right - 2, which is right - left - 2 columns, so the line may
    // have no gap between the run's ends.
    EXPECT_EQ(red, right - left - 2) << c.name;
  }
}

TEST_F(PaintText, InsertedTextShowsTheRevisionWave) {
  struct revision_case {
    uint32_t options;
    bool wave;
  };
  const revision_case cases[] = {{PC_DISPLAY_REVISIONS, true}, {0, false}};
  for (const revision_case& c : cases) {
    compose_body("<p>abcabc</p>");
    ro_box_s run = first_run();
    const style_cache_s base = object->style_entry(run.style);
    run.style = style_with([&](style_cache_s& s) {
      s = base;
      s.hash_id = 0;
      s.at |= AT_REVISION_INSERTED;
    });
    put_run(run);
    view->options.display_flags = c.options;
    paint();
    const font_width_s& widths = object->font_width_entry(line_measure_of(*object, run.style).table);
    const int32_t top = view->scroll_y - view->page_top - run.a_y;
    const int32_t y = top - widths.ascent - widths.descent / 2;
    // Counts columns, not pixels, because the inner loop stops at the first hit. Unlike the
    // spelling wave, this one only has to appear somewhere, so one blue column is enough.
    int blue = 0;
    const int left = (view->page_left - view->scroll_x + run.a_x) / view->pixel_lu;
    for (int x = left + 2; x < left + run.width / view->pixel_lu - 2; x++)
      for (int32_t dy = -widths.descent; dy <= widths.descent; dy += view->pixel_lu) {
        const COLORREF p = pixel(x, -(y + dy) / view->pixel_lu);
        if (((p >> 16) & 0xFF) > 0x80 && (p & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60) {
          ++blue;
          break;
        }
      }
    EXPECT_EQ(blue > 0, c.wave) << c.options;
  }
}

TEST_F(PaintText, TextTransformsApplyToTheDrawnLetters) {
  struct transform_case {
    uint32_t at;
    std::u16string shown;
  };
  // Capitalize raises a letter after any non-letter, a digit too.
  const transform_case cases[] = {{AT_CAPITALIZE, u"Abc Def9X"},
                                  {AT_UPPERCASE, u"ABC DEF9X"},
                                  {AT_LOWERCASE, u"abc def9x"},
                                  {0, u"abc dEF9x"}};
  // Traced for Capitalize: a is raised at the start, d after the space and x after the 9, while E
  // and F are lowered, giving "Abc Def9X". With no transform the source's mixed case stays.
  for (const transform_case& c : cases) {
    compose_body("<p>abc dEF9x</p>");
    ro_box_s run = first_run();
    const style_cache_s base = object->style_entry(run.style);
    run.style = style_with([&](style_cache_s& s) {
      s = base;
      s.hash_id = 0;
      // The whole transform field is cleared first, so that a case never combines with a transform
      // already in the style.
      s.at = (s.at & ~AT_TRANSFORM_MASK) | c.at;
    });
    put_run(run);
    paint();
    std::u16string shown;
    // Everything drawn is collected, the space included, so a stray mark would fail the comparison
    // too.
    for (const pc_drawn_char_s& d : chars) shown += d.code;
    EXPECT_EQ(shown, c.shown) << c.at;
  }
}

TEST_F(PaintText, SmallCapitalsDrawLowerCaseLettersInTheSmallerFont) {
  compose_body("<p>aB</p>");
  ro_box_s run = first_run();
  const style_cache_s base = object->style_entry(run.style);
  run.style = style_with([&](style_cache_s& s) {
    s = base;
    s.hash_id = 0;
    s.at |= AT_SMALL_CAPS;
  });
  put_run(run);
  paint();
  // With exactly two characters drawn, the first is the lower-case letter and the second the
  // capital.
  ASSERT_EQ(chars.size(), 2u);
  const pc_drawn_char_s& small = chars[0];
  const pc_drawn_char_s& capital = chars[1];
  EXPECT_EQ(small.code, u'A');
  EXPECT_EQ(capital.code, u'B');
  EXPECT_NE(small.font, capital.font);
  // The small letter stands on the run's baseline.
  const font_width_s& widths = object->font_width_entry(line_measure_of(*object, run.style).table);
  // The drawn character knows only its font, so the ascent is looked up by that handle. A font
  // missing from the table leaves -1, which the next assertion catches.
  int32_t small_ascent = -1;
  for (int32_t i = 0; i < object->font_width_count(); i++)
    if (object->font_width_entry(i).font == small.font) small_ascent = object->font_width_entry(i).ascent;
  ASSERT_GE(small_ascent, 0);
  EXPECT_LT(small_ascent, widths.ascent);
  // Each y is a top and the baseline is y - ascent. Equal baselines make the difference of the
  // tops that of the ascents: with 150 and 200 the small letter starts 50 units lower.
  EXPECT_EQ(small.y - capital.y, small_ascent - widths.ascent);
}

TEST_F(PaintText, MarksOfAnEnormousRunCoverOnlyTheWindow) {
  // A run record wider than any window with every line style and mark: the
  // paint ends, and its lines still reach across the window.
  const uint32_t styles[] = {0, DECORATION_DOTTED, DECORATION_DASHED, DECORATION_WAVY, DECORATION_DOUBLE};
  for (uint32_t line_style : styles) {
    compose_body("<p>abcabc</p>");
    ro_box_s run = first_run();
    const style_cache_s base = object->style_entry(run.style);
    run.style = style_with([&](style_cache_s& s) {
      s = base;
      s.hash_id = 0;
      s.decoration = DECORATION_OVERLINE | line_style;
      s.decoration_color = 0x0000FF;
      s.at |= AT_REVISION_INSERTED;
    });
    // The run reaches from -1000000000 to 1000000000, so its left edge, width and right edge all
    // still fit in 32 bits. At 15 units a pixel it spans over 133 million columns, far too many to
    // walk for each line and wave.
    run.a_x = -1000000000;
    run.width = 2000000000;
    put_run(run);
    view->options.display_flags = PC_DISPLAY_REVISIONS;
    paint();
    EXPECT_EQ(view->error_mode, 0) << line_style;
    const int32_t top = view->scroll_y - view->page_top - run.a_y;
    const int row = -(top + 20) / view->pixel_lu;
    int red = 0;
    for (int x = 0; x < paint_test::VIEW_WIDTH; x++)
      for (int r = row - 1; r <= row + 1; r++)
        if (pixel(x, r) == 0x0000FF) {
          ++red;
          break;
        }
    // A quarter of the width is enough, since the dotted and dashed styles leave gaps.
    EXPECT_GT(red, paint_test::VIEW_WIDTH / 4) << line_style;
  }
}

TEST_F(PaintText, ARunOwningTheSpaceBeforeItJoinsItsRegionToThePreviousRun) {
  struct join_case {
    uint32_t flags;
    bool joined;
  };
  // Bit 0x2 marks a run that owns the space before it. With it the region starts where the
  // previous run's region ends, so the space between them belongs to a region; without it the
  // region starts at the run's own left edge.
  const join_case cases[] = {{0x2, true}, {0, false}};
  for (const join_case& c : cases) {
    compose_body("<p>ab <b>cd</b></p>");
    const auto runs = text_runs();
    ASSERT_GE(runs.size(), 2u);
    ro_box_s second = runs[1];
    ASSERT_EQ(second.a_y, runs[0].a_y);
    second.flags = (second.flags & ~0x2u) | c.flags;
    // The bold element gives the second run another parent, so it is put under the first run's to
    // make the two neighbours in one box.
    second.p_ox = runs[0].p_ox;
    put_run(second);
    paint();
    win::RECT first_area{}, second_area{};
    for (const mouse_region_s& r : regions()) {
      if (r.ox == runs[0].ox) first_area = r.rc;
      if (r.ox == second.ox) second_area = r.rc;
    }
    const int32_t own_left = view->page_left - view->scroll_x + second.a_x;
    EXPECT_EQ(second_area.left, c.joined ? first_area.right : own_left) << c.flags;
  }
}

TEST_F(PaintText, AChangedLineIsReadAgainByTheNextPaint) {
  compose_body("<p>abcd</p>");
  const ro_box_s run = first_run();
  // This paint reads the old line, so the next one has to notice the change and not reuse what it
  // read.
  paint();
  ASSERT_NE(drawn_first(u'a'), nullptr);
  // The new text has the same markup and the same number of letters, so the run's source positions
  // still fit although nothing is composed again.
  std::string line = "<HTML><BODY><p>wxyz</p>";
  ASSERT_EQ(document.write_line(run.s_line, line.c_str(), nullptr), 0);
  paint();
  EXPECT_EQ(drawn_first(u'a'), nullptr);
  EXPECT_NE(drawn_first(u'w'), nullptr);
}

TEST_F(PaintText, ARunRegistersItsRegion) {
  compose_body("<p>ab cd</p>");
  const ro_box_s run = first_run();
  paint();
  // The checks inside the loop would all pass if no region had the run's number, so finding one is
  // recorded and tested afterwards.
  bool found = false;
  for (const mouse_region_s& region : regions()) {
    if (region.ox != run.ox) continue;
    found = true;
    EXPECT_EQ(region.r_type, MR_TEXT);
    EXPECT_EQ(region.c_type, 1);
    EXPECT_EQ(region.z_index, 3);
    EXPECT_EQ(region.s_x, run.s_pos);
    EXPECT_EQ(region.rc.left, view->page_left - view->scroll_x + run.a_x);
    // The region is one logical unit wider than the run.
    EXPECT_EQ(region.rc.right - region.rc.left, run.width + 1);
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(pc_paint::state(view).painted_low, run.s_line);
}

}  // namespace
