// Text showing: the worked example's advances, widths and end points
// exact, the positioning and state operators, TJ's numbers, word spacing,
// hex strings, text without a font or outside a text object, the sizes and
// clip flags of the text pieces the page record receives.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/work_buffers.h"
#include "FrameWork/Translate/pdf/tests/pdf_interpreter_support.h"

namespace {

// An operator list read from words, executed on a recorder whose page has
// just started; the font state is set by the caller first.
struct text_bench {
  text_bench() : run(page_pdf("")) {
    EXPECT_EQ(run.run(), 0);
    r = run.recorder.get();
    r->page_image.start_page(win::RECT{0, 15840, 12240, 0}, 20);
    r->gss_intialize();
    r->path_intialize();
    r->clip_reset();
  }
  // Gives the font loaded state with these widths (the rest 1000).
  void font(const std::vector<std::pair<int, int>>& widths, double size) {
    r->state_flags |= PDF_FONT_LOADED;
    r->first_char = 0;
    r->last_char = 65534;
    for (const auto& w : widths) r->widths[w.first] = w.second;
    r->gs.font_size = size;
  }
  int execute(const std::string& words) {
    text = words;
    bytes.close();
    bytes.set_silent();
    bytes.give_pointer(text.data(), int(text.size()));
    list = std::make_unique<pdfstr_to_cmds>();
    list->input = &bytes;
    list->load();
    return r->process_command_stream(list.get(), 0);
  }
  std::vector<double> doubles(int entry, int (pdf_page_image::*reader)(int, big_buffer&, int)) {
    big_buffer buffer;
    const int bytes_copied = (r->page_image.*reader)(entry, buffer, 1);
    std::vector<double> out;
    if (bytes_copied < 0) return out;
    const int count = r->page_image.entry(entry)->glyph_count;
    out.resize(size_t(count));
    std::memcpy(out.data(), static_cast<char*>(buffer), size_t(count) * sizeof(double));
    return out;
  }
  recorder_run run;
  pdf_page_recorder* r = nullptr;
  std::string text;
  iStream bytes;
  std::unique_ptr<pdfstr_to_cmds> list;
};

void expect_values(const std::vector<double>& got, const std::vector<double>& wanted) {
  ASSERT_EQ(got.size(), wanted.size());
  for (size_t n = 0; n < got.size(); n++) EXPECT_NEAR(got[n], wanted[n], 1e-9) << "at " << n;
}

}  // namespace

TEST(PdfText, WorkedExample) {
  text_bench t;
  t.font({{72, 722}, {32, 250}, {105, 278}}, 10);
  t.r->gs.char_spacing = 1;
  t.r->gs.word_spacing = 2;
  t.r->state_flags |= PDF_STATE_IN_TEXT;
  ASSERT_EQ(t.execute("[(H i) -100] TJ"), 0);
  ASSERT_EQ(t.r->page_image.entry_count(), 1);
  const pdf_pi_entry_s* e = t.r->page_image.entry(0);
  EXPECT_EQ(e->glyph_count, 3);
  EXPECT_DOUBLE_EQ(e->x, 0);
  EXPECT_DOUBLE_EQ(e->y, 0);
  EXPECT_NEAR(e->value_6, 17.5, 1e-9);  // EA - S
  EXPECT_NEAR(e->width, 18.5, 1e-9);    // ET - S
  EXPECT_NEAR(t.r->text_matrix.e, 18.5, 1e-9);
  expect_values(t.doubles(0, &pdf_page_image::get_width_data), {8.22, 5.5, 4.78});
  expect_values(t.doubles(0, &pdf_page_image::get_cwidth_data), {7.22, 2.5, 2.78});
  expect_values(t.doubles(0, &pdf_page_image::get_height_data), {0, 0, 0});
  // The piece's height is the font's device size in whole units.
  EXPECT_DOUBLE_EQ(e->height, 10);
  EXPECT_EQ(e->state.size10, 100);
  big_buffer text;
  ASSERT_GE(t.r->page_image.get_text_data(0, text), 0);
  EXPECT_STREQ(static_cast<char*>(text), "H i");
}

TEST(PdfText, Advances) {
  struct {
    const char* name;
    const char* words;
    bool two_byte;
    std::vector<double> advances;  // of the first piece
    double end_x;                  // the text matrix's e at the end
  } cases[] = {
      {"Tz 50 halves advances", "BT 50 Tz (ab) Tj ET", false, {5, 5}, 10},
      {"word spacing on code 32 only", "BT 3 Tw (a b) Tj ET", false, {10, 13, 10}, 33},
      {"character spacing on every code", "BT 1 Tc (ab) Tj ET", false, {11, 11}, 22},
      {"a two-byte space gets the word spacing", "BT 3 Tw <00200041> Tj ET", true, {13, 10}, 23},
      {"a two-byte code 0x2000 does not", "BT 3 Tw <20000041> Tj ET", true, {10, 10}, 20},
      {"TJ numbers that follow no string are skipped", "BT [100 (a) 500 -500 (b)] TJ ET", false, {5}, 15},
      {"an odd hex string ends with the digit times 16", "BT <616> Tj ET", false, {10, 10}, 20},
      {"the double quote sets both spacings", "BT 2 1 (a a) \" ET", false, {11, 13, 11}, 35},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    text_bench t;
    // Every code 1000 units wide, size 10: each glyph moves 10 before
    // spacing; BT clears the font bits, so they are set again by hand.
    std::string words = c.words;
    const size_t bt = words.find("BT ");
    ASSERT_EQ(t.execute(words.substr(0, bt + 3)), 0);
    t.font({}, 10);
    if (c.two_byte) t.r->state_flags |= PDF_FONT_TWO_BYTE;
    ASSERT_EQ(t.execute(words.substr(bt + 3)), 0);
    EXPECT_EQ(t.run.count(6036), 0);
    ASSERT_GE(t.r->page_image.entry_count(), 1);
    if (std::string(c.name).find("TJ numbers") != std::string::npos) {
      // "a" shown with the adjustment 500, then "b".
      ASSERT_EQ(t.r->page_image.entry_count(), 2);
      expect_values(t.doubles(0, &pdf_page_image::get_width_data), {5});
    } else {
      expect_values(t.doubles(0, &pdf_page_image::get_width_data), c.advances);
    }
    EXPECT_NEAR(t.r->text_matrix.e, c.end_x, 1e-9);
  }
  // Hex digits decode to the string's bytes.
  text_bench hex;
  hex.execute("BT <616> Tj ET");
  big_buffer bytes;
  ASSERT_GE(hex.r->page_image.get_text_data(0, bytes), 0);
  EXPECT_EQ(std::string(static_cast<char*>(bytes), 2), std::string("a`"));
}

TEST(PdfText, WithoutAFontEachCodeMovesBySizeTimesSize) {
  text_bench t;
  t.r->gs.font_size = 3;
  ASSERT_EQ(t.execute("BT 3 0 0 1 0 0 Tm 1 Tc (ab) Tj ET"), 0);
  // BT does not reset the size: 3 × 3 + 1 per code, through Tm's scale 3.
  expect_values(t.doubles(0, &pdf_page_image::get_width_data), {30, 30});
}

TEST(PdfText, PositioningAndState) {
  text_bench t;
  ASSERT_EQ(t.execute("BT 0 -14 TD T* 5 7 Td"), 0);
  EXPECT_DOUBLE_EQ(t.r->gs.leading, 14);
  EXPECT_DOUBLE_EQ(t.r->text_matrix.f, -28 + 7);
  EXPECT_DOUBLE_EQ(t.r->text_matrix.e, 5);
  EXPECT_DOUBLE_EQ(t.r->line_matrix.f, -21);
  ASSERT_EQ(t.execute("2 0 0 2 100 200 Tm 1 2 Td"), 0);
  EXPECT_DOUBLE_EQ(t.r->text_matrix.e, 102);
  EXPECT_DOUBLE_EQ(t.r->text_matrix.f, 204);
  ASSERT_EQ(t.execute("20 TL 3 Tr 4 Ts 75 Tz"), 0);
  EXPECT_DOUBLE_EQ(t.r->gs.leading, 20);
  EXPECT_EQ(t.r->gs.render_mode, 3);
  EXPECT_DOUBLE_EQ(t.r->gs.rise, 4);
  EXPECT_DOUBLE_EQ(t.r->gs.horizontal_scale, 0.75);
  // ' moves to the next line first.
  ASSERT_EQ(t.execute("0 0 Td (a) '"), 0);
  // Two lines of 20 in the matrix's scale 2, and the rise 4 scaled too.
  EXPECT_DOUBLE_EQ(t.r->page_image.entry(0)->y, 204 - 40 + 8);
  // q and Q leave the text matrices alone; ET keeps them.
  ASSERT_EQ(t.execute("q 1 0 0 1 7 8 Tm Q ET"), 0);
  EXPECT_DOUBLE_EQ(t.r->text_matrix.e, 7);
  EXPECT_EQ(t.r->state_flags & PDF_STATE_IN_TEXT, 0u);
}

TEST(PdfText, OutsideATextObject) {
  // Text shown outside BT and ET starts at the CTM's origin.
  recorder_run run(page_pdf("1 0 0 1 50 60 cm (ab) Tj"));
  ASSERT_EQ(run.run(), 0);
  ASSERT_EQ(run.page().entry_count(), 1);
  EXPECT_DOUBLE_EQ(run.page().entry(0)->x, 50);
  EXPECT_DOUBLE_EQ(run.page().entry(0)->y, 60);
  EXPECT_DOUBLE_EQ(run.page().entry(0)->value_6, 0);
}

TEST(PdfText, EmptyStringsShowNothing) {
  text_bench t;
  t.font({}, 10);
  t.r->state_flags |= PDF_STATE_IN_TEXT;
  ASSERT_EQ(t.execute("[() 500] TJ () Tj"), 0);
  EXPECT_EQ(t.r->page_image.entry_count(), 0);
  EXPECT_DOUBLE_EQ(t.r->text_matrix.e, 0);
}

TEST(PdfText, PiecesInThePageRecord) {
  // Size 10 at angle 0: size10 100, a height of 12 for the run, the start
  // point's clip flag on every glyph.
  text_bench t;
  ASSERT_EQ(t.execute("0 0 100 100 re W n BT"), 0);
  t.font({}, 10);
  ASSERT_EQ(t.execute("1 0 0 1 10 10 Tm (abc) Tj 1 0 0 1 200 10 Tm (d) Tj ET"), 0);
  pdf_page_image& page = t.r->page_image;
  ASSERT_EQ(page.entry_count(), 2);
  EXPECT_EQ(page.entry(0)->state.size10, 100);
  double width = 0, height = 0;
  ASSERT_EQ(page.get_text_size(0, &width, &height), 0);
  EXPECT_DOUBLE_EQ(height, 12);
  EXPECT_DOUBLE_EQ(width, 30);
  big_buffer flags;
  ASSERT_GE(page.get_clip_data(0, flags), 0);
  EXPECT_EQ(std::string(static_cast<char*>(flags), 3), std::string("\1\1\1"));
  ASSERT_GE(page.get_clip_data(1, flags), 0);
  EXPECT_EQ(flags[0], 0);
  EXPECT_EQ(page.text_rotation, 0);
  EXPECT_DOUBLE_EQ(page.entry(0)->state.angle, 0);
  // Rotated text: its angle, its size from the rendering matrix.
  text_bench turned;
  ASSERT_EQ(turned.execute("BT"), 0);
  turned.font({}, 10);
  ASSERT_EQ(turned.execute("0 1 -1 0 300 300 Tm (a) Tj ET"), 0);
  ASSERT_EQ(turned.r->page_image.entry_count(), 1);
  EXPECT_NEAR(turned.r->page_image.entry(0)->state.angle, 1.5707963267948966, 1e-12);
  EXPECT_EQ(turned.r->page_image.entry(0)->state.size10, 100);
  EXPECT_EQ(turned.r->page_image.text_rotation, 1);
}

TEST(PdfText, LongStringsAreCutAtTheWorkBuffers) {
  text_bench t;
  t.font({}, 1);
  t.r->state_flags |= PDF_STATE_IN_TEXT;
  const std::string words = "(" + std::string(PDF_MAX_STRING_CODES + 1000, 'a') + ") Tj";
  ASSERT_EQ(t.execute(words), 0);
  ASSERT_EQ(t.r->page_image.entry_count(), 1);
  EXPECT_EQ(t.r->page_image.entry(0)->glyph_count, PDF_MAX_STRING_CODES);
}
