// Zoning and paragraph export: the word scores of a line, the building of
// text lines and their typical spacing, the gaps across a line, and what
// the paragraph export makes of pages set in Helvetica.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Translate/conversion/pdf_to_html.h"
#include "FrameWork/Translate/pdf/tests/pdf_interpreter_support.h"

namespace {

namespace fs = std::filesystem;

// The font is one of the standard fourteen and gives neither widths nor an encoding, so its
// measures come from the built-in metrics. The point widths quoted in the tests below rest on
// that.
const char* kHelvetica = "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";

// Lines of 12-point Helvetica: each {x, y, text}.
struct placed {
  double x, y;
  std::string text;
};
// Each run is placed with its own Tm, so no position depends on the run before. The text goes into
// the PDF string as it is: parentheses must be balanced, as in "Item (12).", and a backslash would
// start an escape. std::to_string writes 1e7 as 10000000.000000, which matters because PDF numbers
// have no exponent form.
std::string text_page(const std::vector<placed>& lines, double size = 12) {
  std::string content = "BT /F1 " + std::to_string(size) + " Tf\n";
  for (const placed& p : lines)
    content += "1 0 0 1 " + std::to_string(p.x) + " " + std::to_string(p.y) + " Tm (" + p.text + ") Tj\n";
  return content + "ET";
}

// Converts a whole file held in memory and returns the HTML. A negative result comes back as the
// text "<failed N>", so a search for expected words fails and prints the reason. The folder name
// depends on the process id alone, so calls within one process must follow one another.
std::string convert(const std::string& pdf, pth_options_s* changes = nullptr) {
  const fs::path folder = fs::temp_directory_path() / ("pth_zoning_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string name = (folder / "out.htm").string();
  iStream input;
  input.set_silent();
  // A copy that can be handed out as a non-const pointer and that outlives the converter, because
  // it is declared before it.
  std::string bytes = pdf;
  input.give_pointer(bytes.data(), int(bytes.size()));
  oStream output;
  output.set_silent();
  output.give_file(name.c_str(), 1);
  pdf_to_html converter;
  converter.set_default_options();
  // Replaces the whole set of options. The flags are assigned afterwards, so flags passed in by
  // the caller have no effect and the result is always the bare pages.
  if (changes) converter.options = *changes;
  converter.dtd = 48;
  converter.options.flags = PTH_FLAG_NO_HEAD_FOOT;
  converter.input = &input;
  converter.output_stream = &output;
  converter.output_file_name = name;
  const int result = converter.stream_to_image("test");
  // The output must be closed before it is read, and read before the folder is removed.
  output.close();
  std::string html = test_files::read_file(name);
  fs::remove_all(folder);
  return result < 0 ? "<failed " + std::to_string(result) + ">" : html;
}

// The text a reader of the page sees: tags left out (inline ones such as SUP
// join their neighbours), entities of ASCII read, blanks as one space.
std::string reader_text(const std::string& html) {
  std::string text;
  bool in_tag = false;
  for (size_t i = 0; i < html.size(); ++i) {
    const char c = html[i];
    if (c == '<') {
      // Only these tags part words. "one.<sup>2</sup>" therefore reads as "one.2", while a new
      // paragraph, table cell or line break puts a blank between its neighbours.
      const bool breaks = html.compare(i, 2, "<p") == 0 || html.compare(i, 3, "</p") == 0 ||
                          html.compare(i, 3, "<td") == 0 || html.compare(i, 3, "<br") == 0;
      if (breaks) text += ' ';
      in_tag = true;
    } else if (c == '>') {
      in_tag = false;
    } else if (!in_tag) {
      // For "&#65;" atoi reads 65 and stops at the semicolon, "A" is added, and i moves to the
      // semicolon so that the loop goes on behind it. A reference outside 32 to 126, such as
      // "&#160;", and a named one such as "&amp;" stay in the text as written.
      if (c == '&' && i + 2 < html.size() && html[i + 1] == '#') {
        const size_t end = html.find(';', i);
        const int code = std::atoi(html.c_str() + i + 2);
        if (end != std::string::npos && code >= 32 && code < 127) {
          text += char(code);
          i = end;
          continue;
        }
      }
      const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\r';
      // A blank is added only after something that is not a blank, so a run of spaces and line
      // ends shrinks to one and the text does not begin with one.
      if (!blank || (!text.empty() && text.back() != ' ')) text += blank ? ' ' : c;
    }
  }
  return text;
}

int count_of(const std::string& html, const std::string& what) {
  int n = 0;
  for (size_t at = html.find(what); at != std::string::npos; at = html.find(what, at + 1)) ++n;
  return n;
}

// The three scores are no percentages, as they can fall below zero. An empty text gives 70, 40, 0,
// and so does a line that opens with "2021.", while one that opens with "1." gives 60, 10, 70: a
// four-digit number is not taken for an item number.
TEST(PdfZoning, WordScoresOfALine) {
  struct row {
    const char16_t* text;
    int p, t, h;
  } rows[] = {
      {u"The quick brown fox jumps over", 90, 0, 10},
      {u"Revenue 1,234 5,678 9,012", 40, 70, -30},
      // "(a)" is also a footnote reference.
      {u"(a) First item text here", 90, -50, 90},
      {u"1. First item text here", 60, 10, 70},
      {u"2021. First item text here", 70, 40, 0},
      {u"a First item text here", 90, 0, 10},
      {u"Contents ........ 12", 60, 55, -10},
      {u"", 70, 40, 0},
  };
  for (const row& r : rows) {
    // Narrows each UTF-16 unit to one char for the trace, which works because all the texts in the
    // table are ASCII.
    SCOPED_TRACE(std::string(r.text, r.text + std::char_traits<char16_t>::length(r.text)));
    int p = 0, t = 0, h = 0;
    EXPECT_EQ(pdf_html_page::az_get_text_probabilities(r.text, &p, &t, &h), 0);
    EXPECT_EQ(p, r.p);
    EXPECT_EQ(t, r.t);
    EXPECT_EQ(h, r.h);
  }
}

// Lines built from a page interpreted from a content stream.
struct lines_run {
  // Takes a content stream as far as build_lines() needs it: interpret the page, measure the
  // content, load the entries into a region, sort them. Each step uses the result of the one
  // before. EXPECT is used and not ASSERT, because ASSERT returns from the function and cannot
  // stand in a constructor.
  explicit lines_run(const std::string& content) : run(page_pdf(content, kHelvetica)) {
    EXPECT_EQ(run.run(), 0);
    page = std::make_unique<pdf_html_page>(&run.page());
    page->calculate_margins(nullptr);
    // The region is one point larger than the content on each side, so that entries lying exactly
    // on the content's edge are inside it.
    region.left = page->content_left - 1;
    region.right = page->content_right + 1;
    region.top = page->content_top + 1;
    region.bottom = page->content_bottom - 1;
    EXPECT_EQ(page->load_zone_content(&region, 0), 0);
    int32_t* first = page->content_index(region.content_first);
    // Sorts the entry numbers of the region in place, not the entries themselves. The sort is
    // stable, so entries that compare equal keep the order they were loaded in. build_lines() is
    // given the region in this sorted state.
    std::stable_sort(first, first + (region.content_end - region.content_first),
                     [&](int32_t a, int32_t b) { return pdf_html_page::sort_zone_data(page.get(), &a, &b) < 0; });
  }
  // Fills lines, count, pitch and width. Mode 0 drops lines of nothing but spaces and mode 1 keeps
  // them. The lines come lowest first, so the top line of the page is the last one.
  int build(int mode) {
    return page->build_lines(&region, &lines, &count, &pitch, &width, mode);
  }
  // The page is made over the interpreter's page by pointer, so run must outlive it. Declaring run
  // first ensures that, as members are destroyed in reverse order.
  recorder_run run;
  std::unique_ptr<pdf_html_page> page;
  pdfth_zone_s region{};
  std::vector<pdfth_tl_s> lines;
  int count = 0;
  double pitch = 0, width = 0;
};

// A rule drawn under a turned line: once the page is turned upright its
// points lie under the turned line as its box does, and mark it as an
// underline; one under the next line marks nothing here. Turned text has
// its letters' tops toward the turned page's foot (a negative height), so
// "under" is measured from the baseline away from the tops. Eight lines of
// "Turned line n of the page", "Turned" 38 points long.
TEST(PdfTextLines, RulesUnderTurnedLinesTurnWithThePage) {
  struct turned_form {
    const char* name;
    int rotation;
    std::string (*line)(int n);
    // Text running up has the tops of its letters to the left, so "under" the baseline at 388
    // means to the right, 389.5. Text running down has them to the right, so under the baseline at
    // 500 is 498.5. The third rule, at 374, lies 14 points off on the side of the tops.
    double rule_x;  // on the page, beside the first line's baseline
    bool underlined;
  } forms[] = {
      {"up, the rule right of the baseline", 1,
       [](int n) { return "BT /F1 12 Tf 0 1 -1 0 " + std::to_string(388 + 16 * n) + " 100 Tm"; }, 389.5, true},
      {"down, the rule left of the baseline", 3,
       [](int n) { return "BT /F1 12 Tf 0 -1 1 0 " + std::to_string(500 - 16 * n) + " 700 Tm"; }, 498.5, true},
      {"up, the rule on the letters' side, over the tops", 1,
       [](int n) { return "BT /F1 12 Tf 0 1 -1 0 " + std::to_string(388 + 16 * n) + " 100 Tm"; }, 374, false},
  };
  for (const turned_form& form : forms) {
    SCOPED_TRACE(form.name);
    // The rule covers the 38 points of the first word, in the direction the text runs: from 100 up
    // to 138, or from 700 down to 662.
    const double y0 = form.rotation == 1 ? 100 : 700, y1 = form.rotation == 1 ? 138 : 662;
    std::string content = "0.5 w " + std::to_string(form.rule_x) + " " + std::to_string(y0) + " m " +
                          std::to_string(form.rule_x) + " " + std::to_string(y1) + " l S\n";
    for (int n = 0; n < 8; ++n) content += form.line(n) + " (Turned line " + std::to_string(n) + " of the page) Tj ET\n";
    recorder_run run(page_pdf(content, kHelvetica));
    ASSERT_EQ(run.run(), 0);
    pdf_html_page page(&run.page());
    page.text_rotation = form.rotation;
    // The page is turned before its margins are measured, so that content box, region and lines
    // are all in turned coordinates. Measured earlier, the region would describe the sideways page
    // and miss the entries.
    ASSERT_EQ(page.apply_rotate(), 0);
    page.calculate_margins(nullptr);
    pdfth_zone_s region{};
    region.left = page.content_left - 1;
    region.right = page.content_right + 1;
    region.top = page.content_top + 1;
    region.bottom = page.content_bottom - 1;
    ASSERT_EQ(page.load_zone_content(&region, 0), 0);
    int32_t* first = page.content_index(region.content_first);
    std::stable_sort(first, first + (region.content_end - region.content_first),
                     [&](int32_t a, int32_t b) { return pdf_html_page::sort_zone_data(&page, &a, &b) < 0; });
    std::vector<pdfth_tl_s> lines;
    int count = 0;
    double pitch = 0, width = 0;
    ASSERT_EQ(page.build_lines(&region, &lines, &count, &pitch, &width, 0), 0);
    int underlined = 0;
    // The field is an index and negative when the line has no underline. All eight lines are
    // counted, so the test also fails when one rule marks two lines.
    for (int i = 0; i < count; ++i) underlined += lines[size_t(i)].underlines >= 0;
    EXPECT_EQ(underlined, form.underlined ? 1 : 0);
    EXPECT_EQ(page.apply_rotate(), 0);
  }
}

// The limit between one line and two lies at 2 points. The drift shows that it is not measured
// from the first run alone: 102.4 is 2.4 above 100, yet each step is 1.2 and all three runs end up
// in one line.
TEST(PdfZoning, RunsGroupIntoLinesByBaseline) {
  struct row {
    const char* name;
    std::vector<placed> runs;
    int mode;
    int lines;
  } rows[] = {
      {"1.9 points apart join", {{72, 700, "one"}, {120, 701.9, "two"}}, 0, 1},
      {"2.1 points apart part", {{72, 700, "one"}, {120, 702.1, "two"}}, 0, 2},
      {"a drift of 100, 101.2, 102.4 collapses and joins", {{72, 100, "a"}, {120, 101.2, "b"}, {170, 102.4, "c"}}, 0, 1},
      {"a line of spaces is dropped in mode 0", {{72, 700, "top"}, {72, 680, "   "}, {72, 660, "bottom"}}, 0, 2},
      {"and kept in mode 1", {{72, 700, "top"}, {72, 680, "   "}, {72, 660, "bottom"}}, 1, 3},
      {"the top line, built last, stays even when blank", {{72, 700, "   "}, {72, 660, "bottom"}}, 0, 2},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    lines_run run(text_page(r.runs));
    ASSERT_EQ(run.build(r.mode), 0);
    EXPECT_EQ(run.count, r.lines);
  }
}

TEST(PdfZoning, LineCountsAndTheirPitch) {
  lines_run run(text_page({{72, 700, "Item (12). Done"}, {72, 686, "Second line"}}));
  ASSERT_EQ(run.build(0), 0);
  ASSERT_EQ(run.count, 2);
  // Index 1 is the upper line, because lines are built from the bottom of the page up.
  const pdfth_tl_s& top = run.lines[1];
  // "Item (12). Done" has 15 characters with its two spaces counted in. The two digits are 1 and
  // 2, and the opening and the closing parenthesis count one each.
  EXPECT_EQ(top.char_count, 15);
  EXPECT_EQ(top.space_count, 2);
  EXPECT_EQ(top.digit_count, 2);
  EXPECT_EQ(top.paren_count, 2);
  EXPECT_EQ(top.point_count, 1);
  EXPECT_EQ(top.bottom, 700);
  // (14 between the lines + the last line's height) / 2.
  EXPECT_NEAR(run.pitch, (14 + run.page->entry(*run.page->content_index(run.lines[1].first))->height) / 2, 1e-9);
  EXPECT_GT(run.width, 0);
}

// The distances in the first row are 24, 12, 12, 12, and the run of equal ones wins. In the second
// they are 14, 13, 12, no two alike, and the mean 39 / 3 = 13 is taken. A single line has no
// distance and gives 0.
TEST(PdfZoning, TypicalSpacingIsTheLongestRunOrTheMean) {
  struct row {
    std::vector<double> bottoms;  // lowest line first
    double spacing;
  } rows[] = {
      {{640, 664, 676, 688, 700}, 12},
      {{661, 675, 688, 700}, 13},
      {{666, 678, 690, 700}, 12},
      {{700}, 0},
      {{688, 700}, 12},
  };
  for (const row& r : rows) {
    std::vector<pdfth_tl_s> lines(r.bottoms.size());
    for (size_t n = 0; n < lines.size(); ++n) {
      lines[n] = pdfth_tl_s{};
      lines[n].bottom = r.bottoms[n];
      lines[n].char_count = 5;
    }
    EXPECT_EQ(pdf_html_page::get_text_lines_spacing_avg(lines.data(), int(lines.size()), 0), r.spacing);
  }
  std::vector<pdfth_tl_s> lefts(4);
  const double values[] = {72, 90, 72, 72.0000001};
  for (int n = 0; n < 4; ++n) lefts[n] = pdfth_tl_s{}, lefts[n].left = values[n];
  // The typical left edge is the commonest one, 72, not the mean, which would be 76.5. A
  // difference in the seventh decimal does not disturb the result.
  EXPECT_EQ(pdf_html_page::get_text_lines_left_avg(lefts.data(), 4, 0), 72);
}

// Each line ends with a gap that reaches to the region's right edge and is marked as the last, so
// the count is never zero. Single spaces between words make no gap. Three spaces make one, and so
// does an indent, here from 72 to 150.
TEST(PdfZoning, GapsAcrossALine) {
  struct row {
    const char* name;
    std::vector<placed> runs;
    int gaps;
  } rows[] = {
      {"words one space apart give none but the end", {{72, 700, "two words"}}, 1},
      {"three spaces between columns give one more", {{72, 700, "left   right"}}, 2},
      {"a line set in from the zone's left opens with one", {{150, 700, "late start"}}, 2},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    lines_run run(text_page(r.runs));
    // The region is set to fixed edges after the content has been loaded, so that the gaps at both
    // ends have known limits.
    run.region.left = 72;
    run.region.right = 400;
    ASSERT_EQ(run.build(0), 0);
    ASSERT_EQ(run.count, 1);
    double mean = 0;
    ASSERT_EQ(run.page->load_space_map(&run.region, &run.lines[0], &mean), 0);
    EXPECT_EQ(run.page->gap_count(), r.gaps);
    EXPECT_EQ(run.page->gap(run.page->gap_count() - 1)->x1, 400);
    EXPECT_EQ(run.page->gap(run.page->gap_count() - 1)->last, 1);
    // A second call leaves the line's gaps as they are.
    ASSERT_EQ(run.page->load_space_map(&run.region, &run.lines[0], nullptr), 0);
    EXPECT_EQ(run.page->gap_count(), r.gaps);
  }
  lines_run blank(text_page({{72, 700, "    "}}));
  blank.region.left = 72;
  blank.region.right = 400;
  // Mode 1 keeps the line of spaces. With no visible text in it the line becomes one gap across
  // the whole region, from 72 to 400.
  ASSERT_EQ(blank.build(1), 0);
  double mean = 0;
  ASSERT_EQ(blank.page->load_space_map(&blank.region, &blank.lines[0], &mean), 0);
  ASSERT_EQ(blank.page->gap_count(), 1);
  EXPECT_EQ(blank.page->gap(0)->x0, 72);
  EXPECT_EQ(blank.page->gap(0)->x1, 400);
}

TEST(PdfZoning, GuessingAPictureOnlyZone) {
  // The text lies outside the zone tested below. Inside it is only the filled square from 100 to
  // 150 each way.
  lines_run run(text_page({{72, 700, "Some prose on the page"}}) + " 100 100 50 50 re f");
  pdfth_zone_s picture{};
  picture.left = 90;
  picture.right = 160;
  picture.top = 160;
  picture.bottom = 90;
  EXPECT_EQ(run.page->auto_zone_guess_zone(&picture), 0);
  EXPECT_EQ(picture.kind, PTH_ZONE_TABLE);
  // A page without entries gives an image for the very same zone. The kind still holds the table
  // value from the first guess, so the check also shows that the guess overwrites it.
  pdf_html_page empty;
  EXPECT_EQ(empty.auto_zone_guess_zone(&picture), 0);
  EXPECT_EQ(picture.kind, PTH_ZONE_IMAGE);
}

// Each page is converted from start to end, and the raw HTML is searched, with references and tags
// as written. For the four spaces the leading ">" shows that they open the paragraph, and the
// absent run of five shows that no more than four are written.
TEST(PdfParagraphs, WhatTheExportWrites) {
  struct row {
    const char* name;
    std::vector<placed> lines;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  } rows[] = {
      {"one line is justified", {{72, 700, "A single line of prose."}}, {"text-align: justify", "A single line of prose."}, {}},
      {"four leading spaces become no-break spaces",
       {{72, 700, "    Four spaces first"}},
       {">&#160;&#160;&#160;&#160;Four"},
       {"&#160;&#160;&#160;&#160;&#160;"}},
      {"three leading spaces do not", {{72, 700, "   Three spaces first"}}, {"Three spaces first"}, {"&#160;"}},
      {"a hyphen joins the next line without a space",
       {{72, 700, "The quick brown fox jumps over the hyphen-"}, {72, 686, "ated word"}},
       {"hyphen-ated word"},
       {}},
      {"markup characters are escaped", {{72, 700, "a <b> & c"}}, {"a &lt;b&gt; &amp; c"}, {"<b>"}},
      {"a margin of 20 points or less is not written", {{92, 700, "Indented by twenty"}}, {}, {"margin-left"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string html = convert(page_pdf(text_page(r.lines), kHelvetica));
    for (const std::string& p : r.present) EXPECT_NE(html.find(p), std::string::npos) << p << "\n" << html;
    for (const std::string& a : r.absent) EXPECT_EQ(html.find(a), std::string::npos) << a << "\n" << html;
  }
}

// A Type0 font whose ToUnicode map gives code 1 the character `value`,
// showing codes 2, 1, 2: "A", the character, "A".
std::string mapped_character_pdf(const std::string& value) {
  // The character is given as four hex digits of UTF-16, and code 2 is always mapped to "A". The
  // two letters round the tested character show whether it was replaced, written or dropped.
  const std::string cmap = "2 beginbfchar <0001> <" + value + "> <0002> <0041> endbfchar";
  const std::string content = "BT /F1 12 Tf 72 700 Td <000200010002> Tj ET";
  // The references follow the order of this list: page 3, content 4, font 5, map 6, descendant
  // font 7. Moving an entry means changing the numbers in the others.
  return build_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >>"
                    " /Contents 4 0 R >>",
                    "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
                    "<< /Type /Font /Subtype /Type0 /BaseFont /C /Encoding /Identity-H /ToUnicode 6 0 R"
                    " /DescendantFonts [7 0 R] >>",
                    "<< /Length " + std::to_string(cmap.size()) + " >>\nstream\n" + cmap + "\nendstream",
                    "<< /Type /Font /Subtype /CIDFontType2 >>"},
                   "/Root 1 0 R");
}

TEST(PdfParagraphs, ControlCodesFromAFontsMapAreNotWritten) {
  // HTML forbids C1 codes and DEL as characters and as references: the C1
  // codes Windows-1252 has become its characters, the others are dropped.
  struct row {
    const char* value;
    const char* written;  // between the two A's
  } rows[] = {
      {"0091", "&#8216;"}, {"0080", "&#8364;"}, {"0098", "&#732;"}, {"0081", ""},
      {"0090", ""},        {"009D", ""},        {"007F", ""},       {"00E9", "&#233;"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.value);
    const std::string html = convert(mapped_character_pdf(r.value));
    // For a dropped code the text searched for is "AA", so nothing at all, not even a blank, may
    // be left in its place.
    EXPECT_NE(html.find(std::string("A") + r.written + "A"), std::string::npos) << html;
    // Covers the decimal references from &#127; to &#159;. The check after the loop looks for DEL
    // as a raw byte.
    for (int code = 0x7F; code <= 0x9F; ++code)
      EXPECT_EQ(html.find("&#" + std::to_string(code) + ";"), std::string::npos) << code << "\n" << html;
    EXPECT_EQ(html.find('\x7f'), std::string::npos) << html;
  }
}

// A margin is coded as the top bit plus hundredths of a point: 50 points are 5000. A negative one
// keeps its low 26 bits, so -7200 becomes 0x3FFE3E0. The maximum of 72 points cuts both 100 and
// -100, each with its own sign.
TEST(PdfParagraphs, MarginsAreLimitedByTheMaximum) {
  pdf_html_page page;
  page.options_copy.maximum_margin_size = 0x80000000u | 7200;  // 72pt
  struct row {
    double length;
    uint32_t value;
  } rows[] = {
      {100, 0x80000000u | 7200},
      {-100, 0x80000000u | (uint32_t(-7200) & 0x03FFFFFFu)},
      {50, 0x80000000u | 5000},
  };
  for (const row& r : rows) EXPECT_EQ(page.pdf_to_pt_margin(r.length, 0), r.value) << r.length;
  page.options_copy.remove_negative_margins_indents = 1;
  // With negative margins removed the amount is zero, but the top bit stays set, so the result is
  // not plain 0.
  EXPECT_EQ(page.pdf_to_pt_margin(-100, 0), 0x80000000u);
}

TEST(PdfParagraphs, ARealManualPage) {
  const std::string pdf = test_files::read_file(fs::path(CADREL_TEST_DATA) / "pdf/ltnews18.pdf");
  ASSERT_FALSE(pdf.empty());
  const std::string html = convert(pdf);
  // The words are looked for in the reader's text, because inline tags inside a word or phrase
  // would break up a search in the HTML. The tags themselves are then compared as pairs in the
  // HTML.
  const std::string text = reader_text(html);
  for (const char* words : {"Issue 18, December 2007", "This news never existed.", "Project Team; Copyright 2007",
                            "LATEX News"})
    EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << html;
  EXPECT_EQ(count_of(html, "<p"), count_of(html, "</p>"));
}

}  // namespace

namespace {

// The words are written as "wN." so that each can be found by a plain search: the letter in front
// and the point behind keep "w1." from matching inside "w11.".
TEST(PdfParagraphs, HostilePagesKeepTheirWordsAndStayWellFormed) {
  struct row {
    const char* name;
    std::vector<placed> lines;
    int words;  // distinct words "wN" expected in the output
  };
  std::vector<placed> drifting, far, many;
  // Baselines 0.037 points apart: one line that drifts up the page.
  for (int i = 0; i < 300; ++i) drifting.push_back({72.0 + (i % 7) * 60, 100 + i * 0.037, "w" + std::to_string(i) + "."});
  // Zero, negative and huge coordinates beside ordinary ones.
  far = {{0, 0, "w0."}, {-500, 300, "w1."}, {1e7, 400, "w2."}, {72, -1e6, "w3."}, {72, 700, "w4."}, {72, 1e9, "w5."}};
  // Five columns of 600 rows, with i / 5 as an integer division. The rows are 1.3 points apart,
  // closer than the line limit, and run from 780 down to 1.3, so all the runs stay on the page.
  for (int i = 0; i < 3000; ++i) many.push_back({72.0 + (i % 5) * 100, 780 - (i / 5) * 1.3, "w" + std::to_string(i) + "."});
  const row rows[] = {
      {"a drifting baseline", drifting, 300},
      {"coordinates off the page are left out", far, 2},
      {"three thousand runs", many, 3000},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string html = convert(page_pdf(text_page(r.lines), kHelvetica));
    int found = 0;
    for (const placed& p : r.lines)
      if (html.find(p.text) != std::string::npos) ++found;
    // The count must match exactly, so a run that belongs off the page and is written all the same
    // fails the test just as a lost word does.
    EXPECT_EQ(found, r.words);
    EXPECT_EQ(count_of(html, "<p"), count_of(html, "</p>"));
  }
}

}  // namespace

namespace {

TEST(PdfZoning, SmallLinesFoldIntoTheirNeighbours) {
  const std::string sixty = "The sixty characters of this line make it the receiving one.";
  ASSERT_EQ(sixty.size(), 60u);
  double right = 0;
  {
    // Measures where the long line ends when it stands alone. The small runs below are placed
    // relative to that edge, so no width of the text has to be written down here.
    lines_run plain(text_page({{72, 700, sixty}}));
    ASSERT_EQ(plain.build(0), 0);
    right = plain.lines[0].right;
  }
  struct row {
    const char* name;
    double x_after, rise;  // the small run's start after the line's end, its rise
    bool folded;
  } rows[] = {
      {"a superscript 4 points up, 1 point after the end", 1, 4, true},
      {"3 points after the end stays a line of its own", 3, 4, false},
      {"on the same baseline it is never folded", 1, 0.1, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string content = "BT /F1 12 Tf 1 0 0 1 72 700 Tm (" + sixty + ") Tj /F1 7 Tf 1 0 0 1 " +
                                std::to_string(right + r.x_after) + " " + std::to_string(700 + r.rise) +
                                " Tm (2) Tj ET";
    lines_run run(content);
    ASSERT_EQ(run.build(0), 0);
    // At a rise of 0.1 the small run belongs to the baseline of the long one, so a single line is
    // built and no superscript is recorded.
    if (r.rise < 1) {
      EXPECT_EQ(run.count, 1);
      EXPECT_LT(run.lines[0].superscripts, 0);
      continue;
    }
    ASSERT_EQ(run.count, 2);
    const pdfth_tl_s& receiving = run.lines[0];
    // Folding does not remove the small line: both are still counted, and the small one is only
    // marked as consumed. Code that walks the lines has to skip those so marked.
    EXPECT_EQ(run.lines[1].consumed, r.folded ? 1 : 0);
    EXPECT_EQ(receiving.superscripts >= 0, r.folded);
    if (r.folded) {
      // The line's superscripts field is an index into the page's pool of such items, negative for
      // none. The pool's pointer is untyped and must be cast before the index is added.
      const auto* item = static_cast<const pdfth_subsup_s*>(run.page->superscripts.acd.pointer) + receiving.superscripts;
      // The item is attached after the last entry of the receiving line and points to the first
      // entry of the small one, both as positions in the content index. Its own last field is 1,
      // as no other item follows.
      EXPECT_EQ(item->position, receiving.last);
      EXPECT_EQ(item->entry, run.lines[1].first);
      EXPECT_EQ(item->last, 1);
      const std::string html = convert(page_pdf(content, kHelvetica));
      // The digit must come straight after the full stop, without a blank, and the small line must
      // not show up as an indent.
      EXPECT_NE(html.find("receiving one.<sup>2</sup>"), std::string::npos) << html;
      EXPECT_EQ(html.find("text-indent"), std::string::npos) << html;
    }
  }
}

// Words as a reader reads them from pages set the way TeX sets them: logos
// with raised and lowered letters kerned back, TJ shifts before a piece's
// first string, kerns either side of a tenth of an em, and lines that end
// in hyphens. Helvetica at 10 points: "The L" is 25.57 points wide, "T"
// 6.11, "A" at 7 points 4.67, "E" 6.67, "a line with a mark and an index"
// 137.84.
TEST(PdfParagraphs, WordsAsTheReaderReadsThem) {
  // The logo: the A kerned back 3.6 points over the L, raised by `rise`, the
  // E kerned back 1.67 points under the T, lowered as much.
  auto logo = [](double rise) {
    // Td moves from the start of the previous string, not from its end, so the steps add up: the A
    // starts at 72 + 21.97 = 93.97, which is 3.6 before the end of "The L" at 97.57. The heights
    // go up, down, down, up, which puts the A above, the T on, the E below and the rest on the
    // baseline.
    const std::string up = std::to_string(rise), down = std::to_string(-rise);
    return "BT /F1 10 Tf 72 700 Td (The L)Tj /F1 7 Tf 21.97 " + up + " Td (A)Tj /F1 10 Tf 3.17 " + down +
           " Td (T)Tj 4.44 " + down + " Td (E)Tj 5.42 " + up + " Td (X is here)Tj ET";
  };
  struct row {
    const char* name;
    // A number in TJ is in thousandths of the font size and moves the pen back when positive. At
    // 10 points, -120 is a step of 1.2 points forward, 50 is half a point back, and -30000 carries
    // the page number 300 points to the right.
    std::string content;
    std::vector<std::string> present;
    // The wrong readings a row guards against: a missing blank such as "Introduction2", a blank
    // too many such as "W /", or letters out of order such as "E The".
    std::vector<std::string> absent;
  } rows[] = {
      {"a logo whose letters leave the baseline by more than the line tolerance", logo(2.2), {"The LATEX is here"}, {}},
      {"one within it: the lowered E is not written first", logo(1.5), {"The LATEX is here"}, {"E The"}},
      {"a receiving line takes superscripts from above and subscripts from below",
       "BT /F1 10 Tf 72 700 Td (a line with a mark and an index)Tj /F1 6 Tf 138.3 4 Td (1)Tj 0 -7 Td (i)Tj ET",
       {"a line with a mark and an index1i"},
       {}},
      {"a shift before a piece's first string places it (a contents page number)",
       "BT /F1 10 Tf 72 700 Td [(Introduction)]TJ [-30000(2)]TJ ET",
       {"Introduction 2"},
       {"Introduction2"}},
      {"and every piece that goes on from its pen",
       "BT /F1 10 Tf 72 700 Td [-500(Should)-321(it)-321(b)-28(ecome)]TJ ET",
       {"Should it become"},
       {"Shouldit"}},
      {"a kern of 0.12 em parts words, one of 0.05 em does not",
       "BT /F1 10 Tf 72 700 Td [(X)-120(2 and pac)50(k)-50(age)]TJ ET",
       {"X 2 and package"},
       {}},
      {"a run of hyphens at a line end is no broken word",
       "BT /F1 10 Tf 72 700 Td (The quick brown fox jumps over the rule ----)Tj 0 -12 Td (340 and on)Tj ET",
       {"---- 340"},
       {"----340"}},
      {"a hyphen after a figure is none either",
       "BT /F1 10 Tf 72 700 Td (The quick brown fox jumps over pages 12-)Tj 0 -12 Td (14 and on)Tj ET",
       {"12- 14"},
       {}},
      // "the square root" is 67.26 points wide, "V" 6.67.
      {"a raised mark a word space after the run before is a word of its own (a root sign)",
       "BT /F1 10 Tf 72 700 Td (the square root)Tj 70.04 3 Td (V)Tj 6.67 -3 Td (x, and more)Tj ET",
       {"root Vx, and more"},
       {"rootV"}},
      // "array" is 22.78 points wide, "W" 9.44.
      {"two notes printed over each other, 0.6 em back, stay two words",
       "BT /F1 10 Tf 72 700 Td (array)Tj 16.78 0 Td (tabular)Tj ET",
       {"array tabular"},
       {"arraytabular"}},
      // "a line ending in W" is 79.48 points wide.
      // "(" is 3.33 points wide, "/" 2.78.
      {"the second note may begin with a glyph of its own, 1.2 em back, that the next run goes on from",
       "BT /F1 10 Tf 72 700 Td (array)Tj 10.78 0 Td (\\()Tj 3.33 0 Td (env.)Tj ET",
       {"array (env."},
       {"array("}},
      {"a glyph 0.6 em back that the next run goes on from stays with the glyph it is laid over",
       "BT /F1 10 Tf 72 700 Td (a line ending in W)Tj 73.48 0 Td (/)Tj 2.78 0 Td (x and more)Tj ET",
       {"in W/x and more"},
       {"W /"}},
      {"a single glyph set 0.6 em back over the one before is part of it (a slash over a relation)",
       "BT /F1 10 Tf 72 700 Td (a line ending in W)Tj 73.48 0 Td (/)Tj ET",
       {"in W/"},
       {"W /"}},
      {"a letter kerned 0.3 em back stays in its word", "BT /F1 10 Tf 72 700 Td (W)Tj 6.44 0 Td (ord and more)Tj ET",
       {"Word and more"},
       {}},
      {"a word broken after a letter is joined", "BT /F1 10 Tf 72 700 Td (The quick brown fox jumps over the com-)Tj 0 -12 Td (mand and more)Tj ET",
       {"com-mand and more"},
       {}},
  };
  // The steps back in the rows follow from the widths: "array" is 22.78 wide, so a run placed at
  // 16.78 starts 6 points or 0.6 em back, and one at 10.78 starts 1.2 em back. The root sign at
  // 70.04 stands 2.78 after the end of its line at 67.26, the width of a space.
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string html = convert(page_pdf(r.content, kHelvetica));
    // Both lists are checked against the text without tags, so a raised letter in a SUP element
    // joins its neighbours as it does for a reader. The HTML is only printed on failure.
    const std::string text = reader_text(html);
    for (const std::string& p : r.present) EXPECT_NE(text.find(p), std::string::npos) << p << "\n" << html;
    for (const std::string& a : r.absent) EXPECT_EQ(text.find(a), std::string::npos) << a << "\n" << html;
  }
}

// An accent TeX sets as a glyph of its own over the next letter becomes the
// letter's combining mark; one that stands free stays as it is. Helvetica
// in WinAnsi (0xA8 the dieresis): "Sch" is 17.23 points wide at 10 points,
// the dieresis 3.33, the o 5.56, set centred under it.
TEST(PdfParagraphs, AnAccentOverALetterIsItsMark) {
  // These rows need the WinAnsi encoding, because code 0xA8, octal 250 in the strings, is a
  // different glyph in the standard encoding.
  const char* fonts =
      "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> >> >>";
  // The letter starts 1.115 points before the accent, half the difference of their widths: (5.56 -
  // 3.33) / 2. In the HTML the order is reversed, letter first and then the mark &#776;, as a
  // combining mark follows its base. In the third row the accent stands 10 points after "Sch", and
  // the blank must go before the letter, not between letter and mark.
  struct row {
    const char* name;
    const char* content;
    const char* written;
  } rows[] = {
      {"over the o", "BT /F1 10 Tf 72 700 Td (Sch)Tj 17.23 0 Td (\\250)Tj -1.115 0 Td (opf and more)Tj ET",
       "Scho&#776;pf and more"},
      {"standing free", "BT /F1 10 Tf 72 700 Td (a \\250 b)Tj ET", "a &#168; b"},
      {"over the first letter of a word a gap after the one before",
       "BT /F1 10 Tf 72 700 Td (Sch)Tj 27.23 0 Td (\\250)Tj -1.115 0 Td (opf and more)Tj ET", "Sch o&#776;pf and more"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string html = convert(page_pdf(r.content, fonts));
    EXPECT_NE(html.find(r.written), std::string::npos) << html;
  }
}

}  // namespace
