// The graphics state as a page's operators leave it: q and Q, the CTM, the
// line state, colours and ExtGState dictionaries.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FrameWork/Translate/pdf/tests/pdf_interpreter_support.h"


// Runs one-page and two-page documents through the recorder and then reads recorder->gs, which
// still holds the state the last page's operators left once run() has returned. The tests check
// that state directly, field by field, and use the counts of logged messages to tell an operator
// that was refused from one that was accepted without effect. Each case builds a fresh
// recorder_run, so the values it doesn't set are the interpreter's defaults.
TEST(PdfGraphicsState, StateAfterThePage) {
  recorder_run run(page_pdf("2 0 0 2 0 0 cm 2 0 0 2 0 0 cm"));
  ASSERT_EQ(run.run(), 0);
  EXPECT_DOUBLE_EQ(run.recorder->gs.ctm.a, 4);
  EXPECT_DOUBLE_EQ(run.recorder->gs.ctm.d, 4);

  // The second cm works in the space of the first: the origin moves by
  // (20, 40).
  recorder_run moved(page_pdf("2 0 0 2 0 0 cm 1 0 0 1 10 20 cm"));
  ASSERT_EQ(moved.run(), 0);
  // 10 * 2 = 20 and 20 * 2 = 40. With the matrices multiplied in the other order the offsets would
  // stay 10 and 20.
  EXPECT_DOUBLE_EQ(moved.recorder->gs.ctm.e, 20);
  EXPECT_DOUBLE_EQ(moved.recorder->gs.ctm.f, 40);

  recorder_run lines(page_pdf("3.5 w 1 J 2 j 4 M 0.5 i [3 2] 1 d /Saturation ri"));
  ASSERT_EQ(lines.run(), 0);
  const pdf_gs_s& g = lines.recorder->gs;
  EXPECT_DOUBLE_EQ(g.line_width, 3.5);
  EXPECT_EQ(g.line_cap, 1);
  EXPECT_EQ(g.line_join, 2);
  EXPECT_DOUBLE_EQ(g.miter_limit, 4);
  EXPECT_DOUBLE_EQ(g.flatness, 0.5);
  EXPECT_EQ(g.dash_phase, 1);
  // 0 marks a dash set by the d operator; the /D entry of an ExtGState dictionary gives 1 in the
  // test further down.
  EXPECT_EQ(g.dash_source, 0);
  // The array is held as a number, with -1 for no dash, so the check only asks for one that is not
  // negative.
  ASSERT_GE(g.dash_array, 0);
  EXPECT_EQ(g.rendering_intent, 2);

  // An empty dash array means none; a refused intent keeps the default.
  recorder_run plain(page_pdf("[3 2] 1 d [] 0 d /Loud ri"));
  ASSERT_EQ(plain.run(), 0);
  EXPECT_EQ(plain.recorder->gs.dash_array, -1);
  EXPECT_EQ(plain.recorder->gs.rendering_intent, 1);
}

TEST(PdfGraphicsState, SaveAndRestore) {
  // Q brings back everything of the state.
  recorder_run run(page_pdf("q 2 w 1 0 0 rg 2 0 0 2 5 5 cm Q"));
  ASSERT_EQ(run.run(), 0);
  // The three operators touch separate parts of the state (line width, fill colour, CTM), so a
  // restore that forgot one of them would show here.
  EXPECT_DOUBLE_EQ(run.recorder->gs.line_width, 1);
  EXPECT_EQ(run.recorder->gs.fill_rgb, 0u);
  EXPECT_DOUBLE_EQ(run.recorder->gs.ctm.a, 1);
  EXPECT_EQ(run.recorder->gs_depth(), 0);

  // An unbalanced q leaves nothing for the next page; Q on the empty stack
  // changes nothing.
  recorder_run pages(pages_pdf({"q q q 5 w", "Q 7 w"}));
  ASSERT_EQ(pages.run(), 0);
  EXPECT_EQ(pages.recorder->gs_depth(), 0);
  EXPECT_DOUBLE_EQ(pages.recorder->gs.line_width, 7);
  // The one 6036 is the second page's Q. Had the first page's three saves survived, that Q would
  // have found one to restore and logged nothing.
  EXPECT_EQ(pages.count(6036), 1);

  // Saving is bounded.
  std::string deep;
  // Ten saves more than the limit: each of those is refused with its own 6036, the depth stays at
  // the limit and the run still succeeds.
  for (int n = 0; n < PDF_MAX_GS_DEPTH + 10; n++) deep += "q ";
  recorder_run bounded(page_pdf(deep));
  ASSERT_EQ(bounded.run(), 0);
  EXPECT_EQ(bounded.recorder->gs_depth(), PDF_MAX_GS_DEPTH);
  EXPECT_EQ(bounded.count(6036), 10);
}

TEST(PdfGraphicsState, Colours) {
  struct {
    const char* content;
    int stroke_space, fill_space;
    // The words hold red in the low byte and blue in the high one: 0 0 1 RG gives 0xFF0000.
    // Components are clamped to 0..1 and the product with 255 is cut, not rounded: 0.25 gives
    // 63.75 and so 0x3F, 0.5 gives 0x7F.
    uint32_t stroke_rgb, fill_rgb;
  } cases[] = {
      {"1 0 0 rg 0 0 1 RG", 1, 1, 0xFF0000, 0x0000FF},
      {"0.5 g", 0, 0, 0, 0x7F7F7F},
      {"0 0 0 0 k 1 0 0 0 K", 2, 2, 0xFFFF00, 0xFFFFFF},
      {"0 0 0 1 k", 0, 2, 0, 0},
      {"2 -1 0.5 rg", 0, 1, 0, 0x7F00FF},
      {"/DeviceRGB cs 0 1 0 sc", 0, 1, 0, 0x00FF00},
      {"/DeviceCMYK CS 0 1 0 0 SC", 2, 0, 0xFF00FF, 0},
      {"/DeviceGray cs 1 scn", 0, 0, 0, 0xFFFFFF},
      {"/Pattern cs", 0, 10, 0, 0xFFFFFF},
      {"/CS0 cs 0.25 0.5 1 sc", 0, 1, 0, 0xFF7F3F},
      {"/CS1 CS 0 0 0 1 SC", 2, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    // The profile stream the ICCBased space names is object 5.
    const std::string content = c.content;
    recorder_run run(build_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources "
                                "<< /ColorSpace << /CS0 [/ICCBased 5 0 R] /CS1 [/CalCMYK << >>] >> >> >>",
                                "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                                    "\nendstream",
                                "<< /N 3 /Length 0 >>\nstream\n\nendstream"},
                               "/Root 1 0 R"));
    ASSERT_EQ(run.run(), 0);
    // Out-of-range components count as valid input: 2 -1 0.5 rg is drawn as 1 0 0.5 without a
    // refusal.
    EXPECT_EQ(run.count(6036), 0);
    EXPECT_EQ(run.recorder->gs.stroke_space, c.stroke_space);
    // The expected numbers are 0 for gray, 1 for RGB, 2 for CMYK and 10 for Pattern. An ICCBased
    // space with /N 3 ends up as 1 and CalCMYK as 2, so both behave like the device spaces.
    EXPECT_EQ(run.recorder->gs.fill_space, c.fill_space);
    EXPECT_EQ(run.recorder->gs.stroke_rgb, c.stroke_rgb);
    EXPECT_EQ(run.recorder->gs.fill_rgb, c.fill_rgb);
  }
}

TEST(PdfGraphicsState, ExtGStateDictionaries) {
  const std::string states =
      "<< /ExtGState << "
      "/Lines << /Type /ExtGState /LW 4 /LC 2 /LJ 1 /ML 3 /D [[4 1] 2] /RI /Perceptual /FL 2 /SM 0.5 /SA true >> "
      "/Alpha << /Type /ExtGState /CA 0.5 /ca 0.25 /AIS true /TK true /OP true /OPM 1 >> "
      "/Both << /Type /ExtGState /OP true /op false >> "
      "/Blend1 << /Type /ExtGState /BM [/Foo /Multiply] >> "
      "/Blend0 << /Type /ExtGState /BM [/Foo] >> "
      "/BlendBad << /Type /ExtGState /BM /Foo >> "
      "/Ref << /Type /ExtGState /LW 7 0 R /LC 1 >> "
      "/Odd << /Type /ExtGState /Zap 1 /Zip 2 /LW 2 >> "
      "/Untyped << /LW 9 >> "
      "/Wrong << /Type /Font /LW 9 >> "
      "/Mask << /Type /ExtGState /SMask /None /BG 1 /TR /Identity /HT /Default >> "
      "/Font << /Type /ExtGState /Font [6 0 R 12] >> "
      "/BadFont << /Type /ExtGState /Font [6 0 R] >> "
      ">> >>";
  // The run lives on the heap because its stream points into its own data and its recorder points
  // at that stream, so it must not change address. EXPECT is used since a fatal assertion can't
  // stand in a lambda that returns a value.
  auto run_with = [&](const std::string& content) {
    auto run = std::make_unique<recorder_run>(build_pdf(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources 5 0 R >>",
         "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream", states,
         "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>", "3"},
        "/Root 1 0 R"));
    EXPECT_EQ(run->run(), 0);
    return run;
  };
  {
    auto run = run_with("/Lines gs");
    const pdf_gs_s& g = run->recorder->gs;
    EXPECT_DOUBLE_EQ(g.line_width, 4);
    EXPECT_EQ(g.line_cap, 2);
    EXPECT_EQ(g.line_join, 1);
    EXPECT_DOUBLE_EQ(g.miter_limit, 3);
    EXPECT_EQ(g.dash_source, 1);
    EXPECT_EQ(g.dash_phase, 2);
    EXPECT_GT(g.dash_array, 0);
    EXPECT_EQ(g.rendering_intent, 3);
    EXPECT_DOUBLE_EQ(g.flatness, 2);
    EXPECT_DOUBLE_EQ(g.smoothness, 0.5);
    EXPECT_EQ(g.stroke_adjust, 1);
    EXPECT_EQ(run->count(6036) + run->count(6038) + run->count(6039), 0);
  }
  {
    auto run = run_with("/Alpha gs");
    const pdf_gs_s& g = run->recorder->gs;
    EXPECT_DOUBLE_EQ(g.stroke_alpha, 0.5);
    // The case of the key decides: CA sets the stroke's alpha, ca the fill's.
    EXPECT_DOUBLE_EQ(g.fill_alpha, 0.25);
    EXPECT_EQ(g.alpha_is_shape, 1);
    EXPECT_EQ(g.text_knockout, 1);
    EXPECT_EQ(g.stroke_overprint, 1);
    EXPECT_EQ(g.fill_overprint, 1);  // no op entry: OP sets both
    EXPECT_EQ(g.overprint_mode, 1);
  }
  {
    auto run = run_with("/Both gs");
    EXPECT_EQ(run->recorder->gs.stroke_overprint, 1);
    EXPECT_EQ(run->recorder->gs.fill_overprint, 0);
  }
  EXPECT_EQ(run_with("/Blend1 gs")->recorder->gs.blend_mode, 1);
  // Blend1 runs first so that 0 is a change and not just the default. An array takes the first
  // name it knows (/Multiply, 1) and falls back to 0 when it knows none.
  EXPECT_EQ(run_with("/Blend1 gs /Blend0 gs")->recorder->gs.blend_mode, 0);
  {
    auto run = run_with("/Blend1 gs /BlendBad gs");
    // A single unknown name, unlike an array of them, is an error and leaves the earlier mode in
    // place.
    EXPECT_EQ(run->recorder->gs.blend_mode, 1);
    EXPECT_TRUE(run->logged("Error processing ExtGState entry \"BM\" - 0x81000004."));
  }
  {
    // A reference where a direct value belongs fails that entry only.
    auto run = run_with("/Ref gs");
    EXPECT_TRUE(run->logged("Error processing ExtGState entry \"LW\" - 0x81000002."));
    // Object 7 is a plain 3, so the width would be 3 if the reference were followed. It keeps its
    // default of 1, while LC in the same dictionary still takes effect.
    EXPECT_DOUBLE_EQ(run->recorder->gs.line_width, 1);
    EXPECT_EQ(run->recorder->gs.line_cap, 1);
  }
  {
    // Unknown keys warn once for the interpreter's life.
    auto run = run_with("/Odd gs /Odd gs");
    // Two keys in two gs operators make four chances to warn; only the first, Zap, does. LW beside
    // them is still applied.
    EXPECT_EQ(run->count(6038), 1);
    EXPECT_TRUE(run->logged("Unknown ExtGState entry \"Zap\".  No further warnings for unknown ExtGState entries "
                             "will be displayed."));
    EXPECT_DOUBLE_EQ(run->recorder->gs.line_width, 2);
  }
  {
    auto run = run_with("/Untyped gs /Wrong gs /Missing gs");
    EXPECT_TRUE(run->logged(refusal("gs", 0x81000005)));
    EXPECT_TRUE(run->logged(refusal("gs", 0x81000007)));
    EXPECT_TRUE(run->logged(refusal("gs", 0x81000004)));
    // Two of the refused dictionaries carry /LW 9, so a width of 1 shows that none of their
    // entries was applied.
    EXPECT_DOUBLE_EQ(run->recorder->gs.line_width, 1);
  }
  {
    auto run = run_with("/Mask gs");
    EXPECT_EQ(run->recorder->gs.soft_mask, -1);
    EXPECT_EQ(run->count(6036) + run->count(6038) + run->count(6039), 0);
  }
  {
    auto run = run_with("/Font gs");
    EXPECT_DOUBLE_EQ(run->recorder->gs.font_size, 12);
    EXPECT_GT(run->recorder->gs.font_object, 0);
    auto bad = run_with("/BadFont gs");
    // The array needs both a font reference and a size; without the size the entry is refused.
    EXPECT_TRUE(bad->logged("Error processing ExtGState entry \"Font\" - 0x81000002."));
  }
}
