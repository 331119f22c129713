// The page record: entries with their state and clip, consolidation at each
// level (bounds, baselines, runs, rules), text rotation and run sizes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/work_buffers.h"
#include "FrameWork/Translate/pdf/pdf_page_image.h"
#include "FrameWork/Translate/pdf/tests/pdf_interpreter_support.h"

namespace {

// Builds a zeroed state and then sets the few fields the page record's decisions depend on. With
// the defaults an em is 10 units, so a piece set back by 1 unit is a tenth of an em closer. The
// zeroed clip length makes the state an unclipped one.
std::unique_ptr<pdf_pi_state_s> make_state(double line_width = 1, int size10 = 100, double width_scale = 1) {
  auto state = std::make_unique<pdf_pi_state_s>();
  // The fill wipes whatever the constructor set, so it must come before the assignments below.
  std::memset(static_cast<void*>(state.get()), 0, sizeof(pdf_pi_state_s));
  state->gs.line_width = line_width;
  // A solid line is -1, not 0, so the zero fill alone would not give one; the rule tests depend on
  // this.
  state->gs.dash_array = -1;
  state->size10 = size10;
  state->width_scale = width_scale;
  return state;
}

// A one-glyph text piece at (x, y) of the given width, height and advance.
int add_text(pdf_page_image& page, double x, double y, double width, double height, double advance,
             const pdf_pi_state_s& state, const char* text = "a") {
  // The same arrays serve as glyph and character sizes, so these pieces cannot show a mix-up of
  // the two; RunReadersJoinThePiecesOfARun uses distinct values for that. The glyph count stays 1
  // however long the text is, and strlen ends the text at its first zero byte.
  const double w[1] = {width}, h[1] = {height};
  const uint8_t clip[1] = {0};
  return page.add_text_object(x, y, advance, 0, width, height, text, int(std::strlen(text)), 1, clip, w, w, h, h,
                              nullptr, 0, &state);
}

// Records a horizontal stroke of two points, a move and a line. The line's end point, at index 1,
// is the one whose type changes when two rules pair.
int add_rule(pdf_page_image& page, double left, double right, double y, const pdf_pi_state_s& state) {
  pdf_line_s points[2] = {};
  points[0] = {PDF_LINE_MOVE, 1, 0, left, y, 0, 0, 0, 0};
  points[1] = {PDF_LINE_LINE, 1, 0, right, y, 0, 0, 0, 0};
  return page.add_path_object(PDF_PI_STROKE, 2, points, &state);
}

}  // namespace

TEST(PdfPageImage, BaselinesAlignWithinTheLevelsTolerance) {
  // The baselines lie 0.4 apart. Levels 2 and 8 close that distance, levels 0 and 1 do not, and
  // neither does level 9, so a higher level does not simply mean more alignment.
  struct {
    int level;
    bool aligned;
  } cases[] = {{0, false}, {1, false}, {2, true}, {8, true}, {9, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    pdf_page_image page;
    auto state = make_state();
    // The lower piece is recorded first, so the order checked below can only come from the sort.
    ASSERT_EQ(add_text(page, 200, 100, 5, 12, 5, *state), 0);
    ASSERT_EQ(add_text(page, 10, 100.4, 5, 12, 5, *state), 0);
    ASSERT_EQ(page.consolidate_page(c.level), 0);
    // Sorted by y descending, then x: the piece at 100.4 comes first.
    EXPECT_DOUBLE_EQ(page.entry(0)->y, 100.4);
    EXPECT_DOUBLE_EQ(page.entry(1)->y, c.aligned ? 100.4 : 100);
    EXPECT_EQ(page.entry(1)->flags & PDF_PI_MOVED, c.aligned ? PDF_PI_MOVED : 0);
    // The y from before the move is kept in unaligned_y, here 100, and is checked only for a piece
    // that moved.
    if (c.aligned) {
      EXPECT_DOUBLE_EQ(page.entry(1)->unaligned_y, 100);
    }
  }
  // Pieces of other heights stay where they are.
  pdf_page_image page;
  // Level 8 aligned the same distance of 0.4 above, so the heights, 12 against 10, are what keeps
  // these pieces apart.
  auto state = make_state();
  add_text(page, 10, 100, 5, 12, 5, *state);
  add_text(page, 200, 100.4, 5, 10, 5, *state);
  page.consolidate_page(8);
  EXPECT_DOUBLE_EQ(page.entry(1)->y, 100);
}

TEST(PdfPageImage, RunsJoinByGapAndSpread) {
  struct {
    const char* name;
    double second_x;  // the first piece spans 10 to 30
    // The spread is the advance less the width of 20, so an advance of 20.3 gives 0.3. It has a
    // tolerance of its own: a touching piece is still refused at level 1 when the spread is too
    // large.
    double first_advance;
    // A differing state prevents the join even for touching pieces at level 8, since a run is read
    // with one state.
    int state_flags;  // of the second piece
    int level;
    bool joined;
  } cases[] = {
      {"touching at level 0", 30, 20, 0, 0, true},
      {"gap 0.04 at level 0", 30.04, 20, 0, 0, false},
      {"gap 0.04 at level 1", 30.04, 20, 0, 1, true},
      {"gap 0.08 at level 3", 30.08, 20, 0, 3, false},
      {"gap 0.08 at level 4", 30.08, 20, 0, 4, true},
      {"gap 0.15 at level 8", 30.15, 20, 0, 8, true},
      {"gap 0.25 at level 8", 30.25, 20, 0, 8, false},
      {"kerned a tenth of an em closer", 29, 20, 0, 1, true},
      {"set half an em back over it", 25, 20, 0, 8, false},
      {"spread 0.3 at level 1", 30, 20.3, 0, 1, false},
      {"spread 0.3 at level 2", 30, 20.3, 0, 2, true},
      {"other state", 30, 20, 0x10, 8, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pdf_page_image page;
    auto state = make_state();
    auto other = make_state();
    other->state_flags = uint32_t(c.state_flags);
    ASSERT_EQ(add_text(page, 10, 100, 20, 12, c.first_advance, *state), 0);
    ASSERT_EQ(add_text(page, c.second_x, 100, 20, 12, 20, *other), 0);
    ASSERT_EQ(page.consolidate_page(c.level), 0);
    EXPECT_EQ(page.entry(0)->kind, PDF_PI_TEXT);
    // A join is marked on the later piece only: it becomes PDF_PI_TEXT_RUN, while the piece that
    // starts the run stays PDF_PI_TEXT.
    EXPECT_EQ(page.entry(1)->kind, c.joined ? PDF_PI_TEXT_RUN : PDF_PI_TEXT);
  }
  // A run of three, and its size; a continuing piece is not a run's start.
  pdf_page_image page;
  auto state = make_state(1, 100);
  // The pieces span 10 to 30, 30 to 50 and 50 to 70, so the run's width is 60 and its height that
  // of one piece.
  for (double x : {10.0, 30.0, 50.0}) add_text(page, x, 100, 20, 12, 20, *state);
  page.consolidate_page(1);
  EXPECT_EQ(page.entry(2)->kind, PDF_PI_TEXT_RUN);
  double width = 0, height = 0;
  ASSERT_EQ(page.get_text_size(0, &width, &height), 0);
  EXPECT_DOUBLE_EQ(width, 60);
  EXPECT_DOUBLE_EQ(height, 12);
  // Index 1 continues a run and index 3 lies just past the last entry; both are refused in the
  // same way.
  EXPECT_EQ(page.get_text_size(1, &width, &height), ERROR_PARAMETER);
  EXPECT_EQ(page.get_text_size(3, &width, &height), ERROR_PARAMETER);
}

namespace {

// Pieces of text the interpreter records from a page set in Courier (600
// units a glyph), consolidated: the texts of the runs in their order.
std::vector<std::u16string> consolidated_runs(const std::string& content, int level) {
  // At size 10 a Courier glyph is 6 units wide, so "abc" set at 72 ends at 90, which is where the
  // cases below place or miss the next piece.
  recorder_run run(page_pdf(content, "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Courier >> >> >>"));
  std::vector<std::u16string> runs;
  // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
  // returns one. The test on recorded_count then keeps page 0 from being read when there is none.
  EXPECT_EQ(run.run(), 0);
  if (run.recorder->recorded_count() < 1) return runs;
  pdf_page_image& page = run.page(0);
  EXPECT_EQ(page.consolidate_page(level), 0);
  for (int n = 0; n < page.entry_count(); n++) {
    // Continuing pieces are skipped because reading from a run's first piece already gives the
    // text of the whole run; without this they would be asked for again.
    if (page.entry(n)->kind != PDF_PI_TEXT) continue;
    text_unicode text;
    if (page.get_text_actual(n, text) >= 0) runs.emplace_back(text.text);
  }
  return runs;
}

}  // namespace

// A run holds text in reading order: a piece joins it only where it starts
// at the end of the piece before or nearly so, and pieces of one baseline
// stand in x order even when their y differ in the last digits.
TEST(PdfPageImage, RunsFollowTheLineFromLeftToRight) {
  // Td counts from the start of the line, so "6 0 Td" puts "de" at 78, 12 units before the end of
  // "abc". In a TJ array 500 moves back 0.5 em, from 90 to 85, and starts a new run, while 100
  // moves back to 89 and still joins. The cases 1e-7 apart draw the right piece slightly higher: a
  // strict sort by y would put it first, even at level 0, where baselines are not aligned.
  struct {
    const char* name;
    const char* content;
    int level;
    std::vector<std::u16string> runs;
  } cases[] = {
      {"strings that meet", "BT /F1 10 Tf 72 700 Td (abc) Tj (de) Tj ET", 3, {u"abcde"}},
      // "de" is drawn over "bc".
      {"a Td step back over the line", "BT /F1 10 Tf 72 700 Td (abc) Tj 6 0 Td (de) Tj ET", 8, {u"abc", u"de"}},
      // With the size in the text matrix the spread allows the step at level 8.
      {"a TJ number setting the next string half an em back",
       "BT /F1 1 Tf 10 0 0 10 72 700 Tm [(abc) 500 (d)] TJ ET", 8, {u"abc", u"d"}},
      {"a TJ kern of a tenth of an em", "BT /F1 1 Tf 10 0 0 10 72 700 Tm [(abc) 100 (d)] TJ ET", 8, {u"abcd"}},
      {"baselines 1e-7 apart drawn right to left",
       "BT /F1 10 Tf 1 0 0 1 90 700.0000001 Tm (de) Tj 1 0 0 1 72 700 Tm (abc) Tj ET", 3, {u"abcde"}},
      {"the same at level 0", "BT /F1 10 Tf 1 0 0 1 90 700.0000001 Tm (de) Tj 1 0 0 1 72 700 Tm (abc) Tj ET", 0,
       {u"abcde"}},
      {"baselines 1e-7 apart, pieces apart",
       "BT /F1 10 Tf 1 0 0 1 200 700.0000001 Tm (de) Tj 1 0 0 1 72 700 Tm (abc) Tj ET", 3, {u"abc", u"de"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(consolidated_runs(c.content, c.level), c.runs);
  }
}

TEST(PdfPageImage, RulesCloseTogetherPair) {
  struct {
    // The first rule lies at y 100, so the distances are 2.5, 3.6 and 4, and the last is too far
    // to pair. The other cases keep the distance of 2.5 and change one thing each: the left end,
    // the line width or the dash.
    double second_y;
    double second_left;
    double second_width;
    int dash_array;
    int first_type, second_type;  // of the upper rule's end point, then the lower one's
  } cases[] = {
      {102.5, 72, 1, -1, PDF_LINE_RULE_FIRST, PDF_LINE_RULE_SECOND},
      {103.6, 72, 1, -1, PDF_LINE_RULE_FIRST, PDF_LINE_RULE_SECOND},
      {104, 72, 1, -1, PDF_LINE_LINE, PDF_LINE_LINE},
      {102.5, 80, 1, -1, PDF_LINE_LINE, PDF_LINE_LINE},
      {102.5, 72, 2, -1, PDF_LINE_LINE, PDF_LINE_LINE},
      {102.5, 72, 1, 7, PDF_LINE_LINE, PDF_LINE_LINE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second_y);
    pdf_page_image page;
    auto state = make_state();
    auto second = make_state(c.second_width);
    second->gs.dash_array = c.dash_array;
    ASSERT_EQ(add_rule(page, 72, 300, 100, *state), 0);
    ASSERT_EQ(add_rule(page, c.second_left, 300, c.second_y, *second), 0);
    ASSERT_EQ(page.consolidate_page(0), 0);
    // The paths sort by y descending: the second rule comes first.
    const pdf_pi_entry_s* upper = page.entry(0);
    const pdf_pi_entry_s* lower = page.entry(1);
    // For a path data_offset counts points, so adding 1 gives the end point of the rule.
    EXPECT_EQ(page.point(upper->data_offset + 1)->type, c.first_type);
    EXPECT_EQ(page.point(lower->data_offset + 1)->type, c.second_type);
    // A dashed line is not counted as a rule at all, while solid rules that fail to pair still
    // are.
    EXPECT_EQ(page.rule_count(), c.dash_array == -1 ? 2 : 1);
  }
}

TEST(PdfPageImage, ContentBoundsAndPathBoxes) {
  pdf_page_image empty;
  // With no entries the content box must come out as zeros, not as the extreme values a search for
  // a minimum and maximum may start from.
  ASSERT_EQ(empty.consolidate_page(4), 0);
  EXPECT_EQ(empty.content_left, 0);
  EXPECT_EQ(empty.content_top, 0);
  EXPECT_EQ(empty.content_right, 0);
  EXPECT_EQ(empty.content_bottom, 0);

  pdf_page_image one;
  auto thick = make_state(2.5);
  // A horizontal line has no height: the line width stands in for it.
  ASSERT_EQ(add_rule(one, 72, 300, 100, *thick), 0);
  // The box is worked out when the path is recorded, so it can be read before any consolidation.
  const pdf_pi_entry_s* path = one.entry(0);
  EXPECT_DOUBLE_EQ(path->x, 72);
  EXPECT_DOUBLE_EQ(path->y, 100);
  EXPECT_DOUBLE_EQ(path->width, 228);
  EXPECT_DOUBLE_EQ(path->height, 2.5);
  EXPECT_DOUBLE_EQ(path->value_7, 2.5);
  EXPECT_EQ(path->data_length, 2);
  ASSERT_EQ(one.consolidate_page(0), 0);
  EXPECT_DOUBLE_EQ(one.content_left, 72);
  EXPECT_DOUBLE_EQ(one.content_right, 300);
  EXPECT_DOUBLE_EQ(one.content_bottom, 100);
  EXPECT_DOUBLE_EQ(one.content_top, 102.5);

  auto state = make_state();
  add_text(one, 10, 700, 30, 12, 30, *state);
  // Consolidating again after an addition works the bounds out anew over both entries: the left
  // edge moves from 72 to 10 and the top from 102.5 to 700 + 12.
  ASSERT_EQ(one.consolidate_page(0), 0);
  EXPECT_DOUBLE_EQ(one.content_left, 10);
  EXPECT_DOUBLE_EQ(one.content_top, 712);
  // Text sorts before paths.
  EXPECT_EQ(one.entry(0)->kind, PDF_PI_TEXT);
}

TEST(PdfPageImage, TextRotationFollowsTheAngles) {
  struct {
    // The rotation counts quarter turns, and angles a full turn apart are the same: -1.57079633
    // and 4.71238898 both give 3. Pieces that disagree give 0, in whichever order they come, and
    // -1 means no text so far.
    std::vector<double> angles;
    int rotation;
  } cases[] = {
      {{}, -1},
      {{0}, 0},
      {{1.57079633}, 1},
      {{3.14159265, 3.14159265}, 2},
      {{-1.57079633, 4.71238898}, 3},
      {{1.57079633, 0}, 0},
      {{0, 1.57079633}, 0},
      {{4.71238898, 1.0}, 0},
  };
  for (const auto& c : cases) {
    pdf_page_image page;
    auto state = make_state();
    for (double angle : c.angles) {
      // One state serves all the pieces, so its angle must be taken at the time of each call. No
      // consolidation is needed: text_rotation is kept up to date as text is added.
      state->angle = angle;
      add_text(page, 0, 0, 1, 1, 1, *state);
    }
    EXPECT_EQ(page.text_rotation, c.rotation);
  }
}

TEST(PdfPageImage, EntriesKeepTheirDataStateAndClip) {
  pdf_page_image page;
  std::vector<pdf_line_s> stack(3);
  stack[0] = {PDF_LINE_MOVE, 1, 0, 0, 0, 0, 0, 0, 0};
  stack[1] = {PDF_LINE_LINE, 1, 0, 100, 0, 0, 0, 0, 0};
  stack[2] = {PDF_LINE_LINE, 1, 1, 100, 100, 0, 0, 0, 0};
  mem_object clip_stack;
  ASSERT_EQ(clip_stack.alloc(sizeof(pdf_line_s), "Pts", "PDFClip", 3), 0);
  std::memcpy(clip_stack.acd.pointer, stack.data(), sizeof(pdf_line_s) * 3);
  // The points were copied in directly, so the fill counts of the buffer and, further down, of its
  // index array have to be set by hand.
  clip_stack.acd.used = 3;
  ASSERT_EQ(clip_stack.create_index_array(0, 4), 0);
  // Each point has one byte in the index array. The value 2 is looked for again behind the copied
  // points.
  for (int n = 0; n < 3; n++) clip_stack.acd.index_arrays[0][n] = 2;
  clip_stack.acd.index_used[0] = 3;

  auto unclipped = make_state();
  auto clipped = make_state();
  // The length says how many points of the clip stack belong to this state. The id tells clips
  // apart, so the text and the rule recorded with id 7 share one record.
  clipped->gs.clip_length = 3;
  clipped->gs.clip_id = 7;
  clipped->gs.stroke_rgb = 0x0000FF;
  const win::RECT box{0, 100000, 100000, 0};

  // Without a region nothing is recorded.
  page.set_clipping_source(&clip_stack, win::RECT{-PDF_NO_CLIP_EXTENT, PDF_NO_CLIP_EXTENT, PDF_NO_CLIP_EXTENT,
                                                  -PDF_NO_CLIP_EXTENT},
                           PDF_REGION_NONE);
  // The state has a clip, yet index -1 is expected because the region type is PDF_REGION_NONE.
  ASSERT_EQ(add_text(page, 1, 2, 3, 4, 5, *clipped, "x"), 0);
  EXPECT_EQ(page.entry(0)->state.clip_index, -1);

  page.set_clipping_source(&clip_stack, box, PDF_REGION_SIMPLE);
  // Here the region is set but the state has a clip length of 0, which also gives -1.
  ASSERT_EQ(add_text(page, 1, 2, 3, 4, 5, *unclipped, "y"), 0);
  EXPECT_EQ(page.entry(1)->state.clip_index, -1);
  ASSERT_EQ(add_text(page, 10, 20, 30, 40, 50, *clipped, "AB"), 0);
  ASSERT_EQ(add_rule(page, 0, 10, 5, *clipped), 0);
  EXPECT_EQ(page.clip_count(), 1);  // the same clip id is one record
  const pdf_pi_entry_s* text = page.entry(2);
  EXPECT_EQ(text->state.clip_index, 0);
  EXPECT_EQ(text->state.gs.stroke_rgb, 0x0000FFu);
  EXPECT_EQ(page.entry(3)->state.clip_index, 0);

  const pdf_pi_clip_s* record = page.clip(0);
  EXPECT_EQ(record->clip_id, 7);
  EXPECT_EQ(record->region_type, PDF_REGION_SIMPLE);
  EXPECT_EQ(record->box.top, 100000);
  ASSERT_EQ(record->point_count, 3);
  pdf_line_s copied;
  // The offset skips two points to reach the third, the one with closed set and y 100. Reading
  // through memcpy avoids assuming that the data is aligned.
  std::memcpy(&copied, page.data() + record->data_offset + 2 * sizeof(pdf_line_s), sizeof(copied));
  EXPECT_EQ(copied.closed, 1);
  EXPECT_EQ(copied.y, 100);
  EXPECT_EQ(page.data()[record->data_offset + 3 * sizeof(pdf_line_s)], 2);

  // The text's data follows the clip data: text, clip bytes, four arrays.
  EXPECT_EQ(text->data_offset, record->data_offset + 3 * int(sizeof(pdf_line_s)) + 3);
  EXPECT_EQ(std::string(page.data() + text->data_offset, 2), "AB");
  EXPECT_EQ(text->glyph_count, 1);
  double width = 0;
  // The widths start after 2 bytes of text and 1 clip byte, an offset that need not suit a double,
  // hence the memcpy.
  std::memcpy(&width, page.data() + text->data_offset + 2 + 1, sizeof(width));
  EXPECT_DOUBLE_EQ(width, 30);
  EXPECT_DOUBLE_EQ(text->value_6, 50);

  // Images carry their mask index and flag; shadings their record.
  const char pixels[4] = {1, 2, 3, 4};
  // For images the glyph_count field holds the mask index, here 5, and PDF_PI_HAS_MASK is added to
  // the flags passed in. The failed image below passes -1 for no mask.
  ASSERT_EQ(page.add_image_object(PDF_PI_IMAGE, 0, 0, 2, 2, 10, 10, pixels, 4, unclipped.get(), 0x01, 5), 0);
  ASSERT_EQ(page.add_image_object(PDF_PI_IMAGE_FAILED, 0, 0, 2, 2, 10, 10, nullptr, 0, unclipped.get(), 0, -1), 0);
  ASSERT_EQ(page.add_shade_object(0, 0, 5, 5, pixels, 4, unclipped.get()), 0);
  EXPECT_EQ(page.entry(4)->flags, 0x01 | PDF_PI_HAS_MASK);
  EXPECT_EQ(page.entry(4)->glyph_count, 5);
  EXPECT_DOUBLE_EQ(page.entry(4)->value_6, 2);
  EXPECT_EQ(page.entry(5)->glyph_count, -1);
  EXPECT_EQ(page.entry(5)->data_length, 0);
  EXPECT_EQ(page.entry(6)->kind, PDF_PI_SHADE);
  EXPECT_EQ(std::memcmp(page.data() + page.entry(6)->data_offset, pixels, 4), 0);

  // A copy holds the tables without the clipping source; a new page
  // empties them.
  pdf_page_image copy(page);
  // Three texts, one rule, two images and one shading make seven.
  EXPECT_EQ(copy.entry_count(), 7);
  EXPECT_EQ(copy.clipping_source, nullptr);
  EXPECT_EQ(std::string(copy.data() + copy.entry(2)->data_offset, 2), "AB");
  ASSERT_EQ(page.start_page(win::RECT{0, 792 * 20, 612 * 20, 0}, 20), 0);
  EXPECT_EQ(page.entry_count(), 0);
  EXPECT_EQ(page.text_rotation, -1);
  EXPECT_EQ(page.page_box.right, 12240);
  // Emptying the page leaves the copy as it was, so the two share no tables.
  EXPECT_EQ(copy.entry_count(), 7);
}

TEST(PdfPageImage, TolerantComparisons) {
  struct {
    double a, b, t;
    // Near values satisfy both orderings: 0.875 and 1.0 within 0.25 are equal, less and greater at
    // once. The edge counts for equality and the "eq" forms but not for the strict one on that
    // side: 1.25 is not less than 1.0 + 0.25. The values are exact in binary, so rounding cannot
    // blur these edges.
    bool equals, lesseq, less, greatereq, greater;
  } cases[] = {
      {1.0, 1.0, 0.0, true, true, false, true, false},
      {1.25, 1.0, 0.25, true, true, false, true, true},
      {1.5, 1.0, 0.25, false, false, false, true, true},
      {0.875, 1.0, 0.25, true, true, true, true, true},
      {0.5, 1.0, 0.25, false, true, true, false, false},
      // The orderings take a negative tolerance as its size; equality
      // holds for none.
      {1.125, 1.0, -0.25, false, true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a);
    EXPECT_EQ(pdf_page_image::double_equals(c.a, c.b, c.t), c.equals);
    EXPECT_EQ(pdf_page_image::double_lesseq(c.a, c.b, c.t), c.lesseq);
    EXPECT_EQ(pdf_page_image::double_less(c.a, c.b, c.t), c.less);
    EXPECT_EQ(pdf_page_image::double_greatereq(c.a, c.b, c.t), c.greatereq);
    EXPECT_EQ(pdf_page_image::double_greater(c.a, c.b, c.t), c.greater);
  }
}

TEST(PdfPageImage, RunReadersJoinThePiecesOfARun) {
  pdf_page_image page;
  auto state = make_state();
  // The four arrays hold different numbers so that a reader returning the wrong one is noticed.
  const double widths[2] = {4, 5}, char_widths[2] = {3, 4}, heights[2] = {10, 11}, char_heights[2] = {8, 9};
  const uint8_t clip_first[2] = {1, 0}, clip_second[2] = {0, 1};
  const char glyphs[3] = {'g', 'l', 'y'};
  ASSERT_EQ(page.add_text_object(10, 100, 9, 0, 9, 12, " 1", 2, 2, clip_first, widths, char_widths, heights,
                                 char_heights, glyphs, 3, state.get()),
            0);
  ASSERT_EQ(page.add_text_object(19, 100, 9, 0, 9, 12, "(.", 2, 2, clip_second, widths, char_widths, heights,
                                 char_heights, nullptr, 0, state.get()),
            0);
  // The first piece spans 10 to 19 and the second starts at 19, so they join even at level 0.
  ASSERT_EQ(page.consolidate_page(0), 0);
  ASSERT_EQ(page.entry(1)->kind, PDF_PI_TEXT_RUN);

  big_buffer buffer;
  ASSERT_EQ(page.get_text_data(0, buffer), 4);
  // Six bytes are compared for a length of 4, because two zero bytes must close the text and the
  // returned length leaves them out.
  EXPECT_EQ(std::string(buffer.text, 6), std::string(" 1(.\0\0", 6));
  ASSERT_EQ(page.get_clip_data(0, buffer), 4);
  EXPECT_EQ(std::string(buffer.text, 4), std::string("\1\0\0\1", 4));
  const auto doubles = [&buffer](int count) {
    std::vector<double> values(static_cast<size_t>(count));
    std::memcpy(values.data(), buffer.text, sizeof(double) * size_t(count));
    return values;
  };
  // The result is a count of bytes: four glyphs of 8 bytes give 32.
  ASSERT_EQ(page.get_width_data(0, buffer), 32);
  EXPECT_EQ(doubles(4), (std::vector<double>{4, 5, 4, 5}));
  ASSERT_EQ(page.get_cheight_data(0, buffer), 32);
  EXPECT_EQ(doubles(4), (std::vector<double>{8, 9, 8, 9}));
  // Vertical text trades widths and heights unless asked not to.
  page.vertical = 1;
  ASSERT_EQ(page.get_width_data(0, buffer), 32);
  EXPECT_EQ(doubles(2), (std::vector<double>{10, 11}));
  // The last argument keeps the true widths, 3 and 4, although the page is still vertical.
  ASSERT_EQ(page.get_cwidth_data(0, buffer, 1), 32);
  EXPECT_EQ(doubles(2), (std::vector<double>{3, 4}));
  page.vertical = 0;
  ASSERT_NE(page.get_glyph_pointer(0), nullptr);
  // The glyph data is not known to end in a zero, so its length is given.
  EXPECT_EQ(std::string(page.get_glyph_pointer(0), 3), "gly");
  EXPECT_EQ(page.get_glyph_pointer(1), nullptr);

  // Starting at -1 shows that each count is really written.
  int spaces = -1, digits = -1, brackets = -1, periods = -1, leading = -1;
  double average = 0;
  EXPECT_EQ(page.get_text_length(0, &spaces, &digits, &brackets, &periods, &average, &leading), 4);
  EXPECT_EQ(spaces, 1);
  EXPECT_EQ(digits, 1);
  EXPECT_EQ(brackets, 1);
  EXPECT_EQ(periods, 1);
  EXPECT_EQ(leading, 1);
  // The average is taken over the character widths, (3 + 4 + 3 + 4) / 4 = 3.5; the glyph widths
  // would give 4.5.
  EXPECT_DOUBLE_EQ(average, 3.5);
  EXPECT_EQ(page.is_text_wordspace(0), 0);

  text_unicode unicode;
  ASSERT_EQ(page.get_text_actual(0, unicode), 4);
  EXPECT_EQ(std::u16string(unicode.text), u" 1(.");

  // Continuing pieces and other kinds are refused.
  EXPECT_EQ(page.get_text_data(1, buffer), ERROR_PARAMETER);
  EXPECT_EQ(page.get_text_length(1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), ERROR_PARAMETER);
  // Unlike the other readers this one answers a continuing piece with 0 and an empty text, so a
  // caller cannot tell it from a run without characters by the result.
  EXPECT_EQ(page.get_text_actual(1, unicode), 0);
  EXPECT_EQ(unicode.text[0], 0);
}

TEST(PdfPageImage, TwoByteTextSpacesAndLongRuns) {
  pdf_page_image page;
  auto two_byte = make_state();
  two_byte->state_flags = PDF_PI_TWO_BYTE_TEXT;
  const double w[2] = {1, 1};
  const uint8_t clip[2] = {0, 0};
  // U+4E2D, then a tab shown as a space.
  const char codes[4] = {0x4E, 0x2D, 0x00, 0x09};
  // Four bytes make two glyphs. The high byte comes first, so 0x4E 0x2D reads as U+4E2D, and the
  // lengths below count characters, not bytes.
  ASSERT_EQ(page.add_text_object(0, 0, 2, 0, 2, 1, codes, 4, 2, clip, w, w, w, w, nullptr, 0, two_byte.get()), 0);
  auto blank = make_state();
  ASSERT_EQ(add_text(page, 0, 50, 1, 1, 1, *blank, "  "), 0);
  ASSERT_EQ(add_text(page, 0, 80, 1, 1, 1, *blank, ""), 0);

  text_unicode unicode;
  ASSERT_EQ(page.get_text_actual(0, unicode), 2);
  EXPECT_EQ(std::u16string(unicode.text), u"\u4E2D ");
  EXPECT_EQ(page.get_text_length(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 2);
  EXPECT_EQ(page.is_text_wordspace(1), 1);
  EXPECT_EQ(page.is_text_wordspace(2), 1);  // an empty piece too

  // A run that would not fit the work buffer with its two closing bytes.
  pdf_page_image large;
  // With its two closing bytes this text needs PDF_PI_RUN_BYTES + 1, one more than the limit.
  const std::string text(PDF_PI_RUN_BYTES - 1, 'x');
  ASSERT_EQ(large.add_text_object(0, 0, 1, 0, 1, 1, text.data(), int(text.size()), 0, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, 0, blank.get()),
            0);
  big_buffer buffer;
  EXPECT_EQ(large.get_text_data(0, buffer), ERROR_OVERFLOW);
  // The piece has no glyphs, so there are no clip bytes to gather and the long text does not
  // matter here.
  EXPECT_EQ(large.get_clip_data(0, buffer), 0);
  // The text reader reports the same overlong run as ERROR_EOD, not as ERROR_OVERFLOW.
  EXPECT_EQ(large.get_text_actual(0, unicode), ERROR_EOD);
}
