// PDF to print image over documents made in memory: the grid's columns from
// the crop box, the vertical scaling, clipped characters, leaders, which
// stroked lines become rules, the reader's messages and the front end's
// file conversion.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Translate/conversion/pdf_print_image.h"
#include "FrameWork/Translate/pdf/tests/pdf_interpreter_support.h"

namespace {

const char* const ppi_font = "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";
// Helvetica with the Windows code page: the spacing accents at \250 (¨),
// \264 (´) and \210 (ˆ).
const char* const ppi_ansi_font =
    "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> >> >>";

// One conversion into memory as ANSI text: the lines, the objects of the
// last page and the messages.
struct ppi_run {
  explicit ppi_run(const std::string& bytes, const ppi_options_s* given = nullptr, bool wide = false)
      : data(bytes) {
    memory.assign(1 << 22, 0);
    input.set_silent();
    input.give_pointer(data.data(), int(data.size()));
    output.set_silent();
    output.give_pointer(memory.data(), int(memory.size()));
    if (wide) output.set_flags(int(OS_UNICODE));
    converter.input = &input;
    converter.output_stream = &output;
    if (given) converter.options = *given;
    result = converter.stream_to_image("PDF to Print Image");
    int used = 0;
    output.get_position(&used);
    std::string text(memory.data(), size_t(used));
    if (wide) {
      std::u16string units;
      for (size_t n = 0; n + 1 < text.size(); n += 2)
        units += char16_t(uint8_t(text[n]) | uint8_t(text[n + 1]) << 8);
      for (size_t at = 0; at < units.size();) {
        size_t end = units.find(u"\r\n", at);
        if (end == std::u16string::npos) end = units.size();
        wide_lines.push_back(units.substr(at, end - at));
        at = end + 2;
      }
    }
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find("\r\n", at);
      if (end == std::string::npos) end = text.size();
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    xObject& list = converter.image.message_list();
    for (int n = 0; n < list.record_count(); ++n) {
      pi_message_s head{};
      std::vector<char> body(2048, 0);
      list.get_object(uint32_t(n), &head, body.data());
      std::string message(body.data());
      const size_t first = message.find_first_not_of(' ');
      messages.push_back(first == std::string::npos ? message : message.substr(first));
    }
  }
  // The line where a word first stands, -1 when on none.
  int line_of(const std::string& word) const {
    for (size_t n = 0; n < lines.size(); ++n)
      if (lines[n].find(word) != std::string::npos) return int(n);
    return -1;
  }
  // The column where a word first stands, -1 when on no line.
  int column_of(const std::string& word) const {
    for (const std::string& line : lines)
      if (const size_t at = line.find(word); at != std::string::npos) return int(at);
    return -1;
  }
  int rules() const {
    int n = 0;
    for (const pi_object_s& o : converter.image.object_list())
      if (!(o.flags & PI_REMOVED) && (o.flags & 0xFFFF0000u) == uint32_t(PI_TYPE_RULE)) ++n;
    return n;
  }
  const pi_object_s* first_text() const {
    for (const pi_object_s& o : converter.image.object_list())
      if ((o.flags & 0xFFFF0000u) == uint32_t(PI_TYPE_TEXT)) return &o;
    return nullptr;
  }
  // The words of the page's lines, written as UTF-16 (a run made with
  // `wide`), one line after the other with a bar after each.
  std::u16string wide_text() const {
    std::u16string all;
    for (const std::u16string& line : wide_lines) {
      size_t at = 0;
      for (;;) {
        const size_t word = line.find_first_not_of(u' ', at);
        if (word == std::u16string::npos) break;
        at = line.find(u' ', word);
        if (at == std::u16string::npos) at = line.size();
        if (!all.empty() && all.back() != u'|') all += u' ';
        all += line.substr(word, at - word);
      }
      if (!all.empty() && all.back() != u'|') all += u'|';
    }
    return all;
  }
  bool has_message(const std::string& text) const {
    for (const std::string& m : messages)
      if (m == text) return true;
    return false;
  }
  std::string data;
  std::vector<char> memory;
  iStream input;
  oStream output;
  pdf_to_print_image converter;
  int result = 0;
  std::vector<std::string> lines;
  std::vector<std::u16string> wide_lines;
  std::vector<std::string> messages;
};

ppi_options_s ppi_defaults() {
  ppi_options_s o{};
  pdf_to_print_image::set_default_options(&o);
  return o;
}

TEST(PdfToPrintImage, ColumnsComeFromTheCropBox) {
  // "A" at the content's left, "B" 300 points on: the cell width is the
  // content's width over the page's columns (123 for 612 points, 132 in
  // place of the 60 of a 300-point box).
  const std::string content = "BT /F1 12 Tf 0 700 Td (A) Tj 300 0 Td (B) Tj ET";
  const struct {
    const char* crop;
    int columns;
  } cases[] = {{"", 123}, {"/CropBox [0 0 300 792]", 132}};
  for (const auto& c : cases) {
    ppi_run run(pages_pdf({content}, c.crop, ppi_font));
    ASSERT_EQ(run.result, 0) << c.crop;
    // R = (300 + 0.667 x 12) points in twentieths; u = R / columns.
    const int right = int((300 + 0.667 * 12) * 20);
    const int u = right / c.columns;
    EXPECT_EQ(run.column_of("A"), 0) << c.crop;
    EXPECT_EQ(run.column_of("B"), 6000 / u) << c.crop;
  }
  EXPECT_EQ(pdf_to_print_image::page_columns(12240), 123);
  EXPECT_EQ(pdf_to_print_image::page_columns(6000), 60);
}

TEST(PdfToPrintImage, VerticalScalingMovesTextDown) {
  const struct {
    double baseline;  // points from the bottom of a 792-point page
    int scaling;
    int y;
  } cases[] = {
      {(15840 - 100.4) / 20, 0, 100},  // v = 100.4 kept as 100
      {(15840 - 100.0) / 20, 2, 108},  // v = 100 times 1.08
      {(15840 - 100.0) / 20, 4, 115},  // 115.99999...: truncated
      {(15840 - 100.0) / 20, 9, 100},  // anything else is 1.0
  };
  for (const auto& c : cases) {
    char content[128];
    std::snprintf(content, sizeof content, "BT /F1 12 Tf 72 %.3f Td (Word) Tj ET", c.baseline);
    ppi_options_s options = ppi_defaults();
    options.vertical_scaling = c.scaling;
    ppi_run run(page_pdf(content, ppi_font), &options);
    ASSERT_EQ(run.result, 0);
    const pi_object_s* text = run.first_text();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->y, c.y) << c.scaling;
  }
}

TEST(PdfToPrintImage, ClippedCharactersAreBlanksUnlessShown) {
  // "cd" starts outside the clip, "ab" inside it; a clip over the whole
  // page clips nothing.
  const struct {
    const char* clip;
    int shown;
    const char* seen;
    const char* unseen;
  } cases[] = {
      {"0 0 80 792 re W n", 0, "ab", "abcd"},
      {"0 0 80 792 re W n", 1, "abcd", nullptr},
      {"0 0 612 792 re W n", 0, "abcd", nullptr},
      {"", 0, "abcd", nullptr},
  };
  for (const auto& c : cases) {
    ppi_options_s options = ppi_defaults();
    options.display_clipped = c.shown;
    options.use_lexicon = 0;
    ppi_run run(page_pdf(std::string(c.clip) + " BT /F1 12 Tf 72 700 Td (ab) Tj (cd) Tj ET", ppi_font), &options);
    ASSERT_EQ(run.result, 0);
    EXPECT_GE(run.column_of(c.seen), 0) << c.clip << " " << c.shown;
    if (c.unseen) EXPECT_EQ(run.column_of(c.unseen), -1) << c.clip;
  }
}

TEST(PdfToPrintImage, LeadersLoseTheirShareOfDots) {
  const struct {
    const char* text;
    int reduce;
    const char* result;
  } cases[] = {
      {"Total ......... 5", 1, "Total ...... 5"},    // inner run: every third dot goes
      {"Total ......... 5", 2, "Total ... 5"},       // the second and third of every three
      {"Total ......... 5", 3, "Total ..... 5"},     // every second dot, nothing outside the run
      {"Total .........", 1, "Total ......"},        // a trailing leader of 9 loses 3
      {"Total .........", 2, "Total ..."},           // or 6
      {"Total .........", 3, "Total "},              // or all 9
      {"Total .....", 1, "Total ....."},             // a leader of 5 is kept
      {"a. b. c. d. e. f", 1, "a. b. c. d. e. f"},   // single dots stay
  };
  for (const auto& c : cases) {
    std::u16string wide;
    for (const char* p = c.text; *p; ++p) wide += char16_t(*p);
    std::vector<char16_t> text(wide.begin(), wide.end());
    std::vector<uint32_t> attributes;
    for (size_t n = 0; n < text.size(); ++n) attributes.push_back(uint32_t(n));
    const int length = pdf_to_print_image::reduce_leaders(&text, &attributes, c.reduce);
    std::string narrow(text.begin(), text.end());
    EXPECT_EQ(narrow, c.result) << c.text << " R=" << c.reduce;
    EXPECT_EQ(length, int(narrow.size()));
    ASSERT_EQ(attributes.size(), text.size());
    // Each kept character keeps its own attribute: the last is the digit's.
    if (narrow.back() == '5') EXPECT_EQ(attributes.back(), uint32_t(std::string(c.text).size() - 1)) << c.text;
  }
}

TEST(PdfToPrintImage, LeadersAreReducedInTheOutput) {
  const std::string content = "BT /F1 10 Tf 72 700 Td (Total ......... 5) Tj ET";
  ppi_run run(page_pdf(content, ppi_font));
  ASSERT_EQ(run.result, 0);
  EXPECT_GE(run.column_of("Total ...... 5"), 0);
  EXPECT_EQ(run.column_of("......."), -1);
}

TEST(PdfToPrintImage, OnlyDarkStrokedLinesBecomeRules) {
  const std::string text = "BT /F1 12 Tf 72 720 Td (Heading) Tj ET ";
  const struct {
    const char* drawing;
    int rules;
  } cases[] = {
      {"0 G 1 w 72 700 m 300 700 l S", 1},               // black, one point
      {"0 G 1 w 300 700 m 72 700 l S", 1},               // drawn leftward
      {"0.9 G 1 w 72 700 m 300 700 l S", 0},             // grey: too bright
      {"0 G 0.2 w 72 700 m 300 700 l S", 0},             // a hairline
      {"0 g 72 700 228 1 re f", 0},                      // a fill
      // A box: its two horizontal sides, and its left side, drawn downward,
      // as a run at its top (a side drawn upward is a stub).
      {"0 G 1 w 72 700 228 20 re S", 3},
  };
  for (const auto& c : cases) {
    ppi_run run(page_pdf(text + c.drawing, ppi_font));
    ASSERT_EQ(run.result, 0) << c.drawing;
    EXPECT_EQ(run.rules(), c.rules) << c.drawing;
  }
}

TEST(PdfToPrintImage, RunsOnALineJoinIntoWords) {
  // A kern inside a word, a word space and a column gap, as TJ numbers; a
  // letter lowered and one raised inside a word; a line 14 points below.
  const struct {
    const char* shown;
    const char* line;
    int objects;
  } cases[] = {
      {"[(Pro) -20 (ject)] TJ", "Project", 1},
      {"[(two) -333 (words)] TJ", "two words", 1},
      {"[(V) 80 (ersion)] TJ", "Version", 1},  // a kern that moves back
      {"[(left) -3000 (right)] TJ", nullptr, 2},
      {"(T) Tj 7 -3 Td (E) Tj 7 3 Td (X) Tj", "TEX", 1},
      {"(note) Tj 24 4 Td (1) Tj", "note1", 1},
      {"(one) Tj 0 -14 Td (two) Tj", "two", 2},
      // TJ shifts before a piece's first string move it and what follows
      // from its pen: an indent, a contents page number at the margin.
      {"[-500 (Should) -321 (it)] TJ", "Should it", 1},
      {"(Introduction) Tj [-20000 (2)] TJ", nullptr, 2},
      // A gap of 0.9 points after a 7-point mark is a word space (more than
      // a tenth of the mark's em), as it would not be after 12-point text.
      {"/F1 7 Tf 0 4 Td (3) Tj /F1 12 Tf 4.79 -4 Td (iff) Tj", "3 iff", 1},
      {"(note) Tj 24 0 Td (xt) Tj", "notext", 1},
  };
  for (const auto& c : cases) {
    ppi_options_s options = ppi_defaults();
    options.use_lexicon = 0;
    ppi_run run(page_pdf(std::string("BT /F1 12 Tf 72 700 Td ") + c.shown + " ET", ppi_font), &options);
    ASSERT_EQ(run.result, 0) << c.shown;
    if (c.line) EXPECT_GE(run.column_of(c.line), 0) << c.shown;
    int objects = 0;
    for (const pi_object_s& o : run.converter.image.object_list())
      objects += (o.flags & 0xFFFF0000u) == uint32_t(PI_TYPE_TEXT);
    EXPECT_EQ(objects, c.objects) << c.shown;
  }
}

TEST(PdfToPrintImage, AWordSpaceIsATenthOfTheExactTypeSize) {
  // TeX's 10 points are 9.96264: a gap of 0.993 points after "a" (556
  // units wide) is under a tenth of that em, though over a tenth of the
  // 9.9 the record keeps in tenths; a text matrix that scales the type
  // leaves the size to those tenths.
  const struct {
    const char* shown;
    const char* line;
  } cases[] = {
      {"/F1 9.96264 Tf 72 700 Td (a) Tj 6.532 0 Td (b) Tj", "ab"},
      {"/F1 9.96264 Tf 72 700 Td (a) Tj 6.6 0 Td (b) Tj", "a b"},
      {"/F1 1 Tf 9.96264 0 0 9.96264 72 700 Tm (a) Tj 0.65565 0 Td (b) Tj", "a b"},
  };
  for (const auto& c : cases) {
    ppi_options_s options = ppi_defaults();
    options.use_lexicon = 0;
    ppi_run run(page_pdf(std::string("BT ") + c.shown + " ET", ppi_font), &options);
    ASSERT_EQ(run.result, 0) << c.shown;
    EXPECT_GE(run.column_of(c.line), 0) << c.shown;
    if (std::string(c.line) == "ab") EXPECT_EQ(run.column_of("a b"), -1) << c.shown;
  }
}

TEST(PdfToPrintImage, ALargeHeadingKeepsTheLineUnderIt) {
  // 14 points below a 40-point heading lies within 0.4 of its em but more
  // than the small line's own em away: the lines stay apart, as they do
  // 3 points apart under a heading of 12.
  const struct {
    const char* shown;
    bool apart;
  } cases[] = {
      {"/F1 40 Tf (Heading) Tj /F1 10 Tf 0 -14 Td (small words) Tj", true},
      {"/F1 12 Tf (Heading) Tj /F1 7 Tf 60 3 Td (sup) Tj", false},
  };
  for (const auto& c : cases) {
    ppi_options_s options = ppi_defaults();
    options.use_lexicon = 0;
    ppi_run run(page_pdf(std::string("BT 72 700 Td ") + c.shown + " ET", ppi_font), &options);
    ASSERT_EQ(run.result, 0) << c.shown;
    const int heading = run.line_of("Heading"), other = run.line_of(c.apart ? "small words" : "sup");
    ASSERT_GE(heading, 0) << c.shown;
    ASSERT_GE(other, 0) << c.shown;
    EXPECT_EQ(heading != other, c.apart) << c.shown;
  }
}

TEST(PdfToPrintImage, AccentsOverLettersComposeWithThem) {
  // Helvetica's widths: accents 333, o 556, O 778, n 556, e 556. TeX draws
  // the accent first and kerns back to the letter; others draw the letter
  // first and move back to put the accent over it.
  const struct {
    const char* shown;
    const char16_t* texts;
  } cases[] = {
      {"[(Sch) (\\250) 278 (opf)] TJ", u"Sch\u00F6pf|\f|"},          // accent, then its letter
      {"[(Scho) 444.5 (\\250) -111.5 (pf)] TJ", u"Sch\u00F6pf|\f|"}, // letter, then the accent
      {"(Sch) Tj 3 Ts (\\250) Tj 0 Ts [278 (Opf)] TJ", u"Sch\u00D6pf|\f|"},  // raised over a capital
      {"[(Wolin) -2000 (\\264)] TJ", u"Wolin \u00B4|\f|"},         // over no letter: kept
      {"[(q) 444.5 (\\250)] TJ", u"q\u00A8|\f|"},                     // no such letter: kept
      {"(a^^b) Tj", u"a^^b|\f|"},                                     // carets beside letters
      {"[(Sch) (\\250) 278 (o) -2000 (n) 444.5 (\\264)] TJ", u"Sch\u00F6 \u0144|\f|"},
  };
  for (const auto& c : cases) {
    ppi_options_s options = ppi_defaults();
    options.use_lexicon = 0;
    ppi_run run(page_pdf(std::string("BT /F1 12 Tf 72 700 Td ") + c.shown + " ET", ppi_ansi_font), &options, true);
    ASSERT_EQ(run.result, 0) << c.shown;
    EXPECT_EQ(run.wide_text(), std::u16string(c.texts)) << c.shown;
  }
}

TEST(PdfToPrintImage, ARunThatStepsBackIsReadInPlace) {
  // "end", drawn first a millionth of a point above the baseline of "start
  // here", shares that baseline: the line reads from the left.
  ppi_options_s options = ppi_defaults();
  options.use_lexicon = 0;
  ppi_run run(page_pdf("BT /F1 12 Tf 1 0 0 1 300 700.0000005 Tm (end) Tj 1 0 0 1 72 700 Tm (start) Tj "
                       "1 0 0 1 104 700 Tm (here) Tj ET",
                       ppi_font),
              &options, true);
  ASSERT_EQ(run.result, 0);
  EXPECT_EQ(run.wide_text(), u"start here end|\f|");
}

TEST(PdfToPrintImage, AGlyphDrawnOverTheOneBeforeStandsAfterIt) {
  // A slash drawn through an O on its baseline (the reader keeps it a run
  // of its own) stands right after it; one set a point lower, as a second
  // name in a margin is, stays apart.
  ppi_options_s options = ppi_defaults();
  options.use_lexicon = 0;
  const struct {
    const char* slash_at;
    const char16_t* text;
  } cases[] = {
      {"74 700", u"O/ next|\f|"},
      {"74 699", u"O / next|\f|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slash_at);
    ppi_run run(page_pdf(std::string("BT /F1 12 Tf 1 0 0 1 72 700 Tm (O) Tj 1 0 0 1 ") + c.slash_at +
                             " Tm (/) Tj 1 0 0 1 84 700 Tm (next) Tj ET",
                         ppi_font),
                &options, true);
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.wide_text(), c.text);
  }
}

TEST(PdfToPrintImage, AMarkAboveSmallTypeStaysOnItsLine) {
  // A 7-point mark 3.7 points up comes first; the line under it starts in
  // 9-point type, too small to take the mark, and goes on in 12-point type,
  // which would have: the mark ends up on the line, after its word.
  ppi_options_s options = ppi_defaults();
  options.use_lexicon = 0;
  ppi_run run(page_pdf("BT /F1 7 Tf 1 0 0 1 159.4 703.7 Tm (4) Tj /F1 9 Tf 1 0 0 1 72 700 Tm (code) Tj "
                       "/F1 12 Tf 1 0 0 1 100 700 Tm (characters.) Tj 1 0 0 1 166 700 Tm (The) Tj ET",
                       ppi_font),
              &options);
  ASSERT_EQ(run.result, 0);
  EXPECT_GE(run.column_of("characters.4 The"), 0);
  EXPECT_EQ(run.line_of("4"), run.line_of("code"));
}

TEST(PdfToPrintImage, ALeaderKeepsABlankBeforeItsPageNumber) {
  // A line of text to 540 points makes a cell about 3.8 points wide; forty
  // dots 5 points apart take 79 cells of the grid (300 points) and only 200
  // points of the page: the page number 10 points after them still stands
  // apart.
  std::string content = "BT /F1 12 Tf 72 720 Td (text) Tj 468 0 Td (end) Tj ET BT /F1 12 Tf 72 700 Td (Title) Tj 40 0 Td";
  for (int n = 0; n < 40; ++n) content += " (.) Tj 5 0 Td";
  content += " 10 0 Td (17) Tj ET";
  ppi_options_s options = ppi_defaults();
  options.use_lexicon = 0;
  options.reduce_leaders = 0;
  ppi_run run(page_pdf(content, ppi_font), &options);
  ASSERT_EQ(run.result, 0);
  EXPECT_GE(run.column_of(". . 17"), 0);
  EXPECT_EQ(run.column_of(".17"), -1);
}

TEST(PdfToPrintImage, PagesEndWithAFormFeedAndTheSummary) {
  ppi_run run(pages_pdf({"BT /F1 12 Tf 72 700 Td (One) Tj ET", "BT /F1 12 Tf 72 700 Td (Two) Tj ET"}, "", ppi_font));
  ASSERT_EQ(run.result, 0);
  int form_feeds = 0;
  for (const std::string& line : run.lines) form_feeds += line == "\f";
  EXPECT_EQ(form_feeds, 2);
  EXPECT_GE(run.column_of("One"), 0);
  EXPECT_GE(run.column_of("Two"), 0);
  EXPECT_TRUE(run.has_message("PDF to Print Image"));
  EXPECT_TRUE(run.has_message("Parsing File..."));
  EXPECT_TRUE(run.has_message("Page 1..."));
  EXPECT_TRUE(run.has_message("Page 2..."));
  EXPECT_TRUE(run.has_message("No Warnings, No Errors."));
}

TEST(PdfToPrintImage, ReaderProblemsBecomeMessages) {
  // A page without a MediaBox is reported by the reader through log_error.
  std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>",
                                     "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                     std::string("<< /Type /Page /Parent 2 0 R /Resources ") + ppi_font +
                                         " /Contents 4 0 R >>",
                                     "<< /Length 32 >>\nstream\nBT /F1 12 Tf 72 700 Td (X) Tj ET\nendstream"};
  ppi_run run(build_pdf(bodies, "/Root 1 0 R"));
  ASSERT_EQ(run.result, 0);
  bool found = false;
  for (const std::string& m : run.messages) found = found || m.find("has no media information") != std::string::npos;
  EXPECT_TRUE(found);
  EXPECT_GE(run.column_of("X"), 0);
}

TEST(PdfToPrintImage, DamagedInputEndsWithAnError) {
  for (const std::string& bytes : {std::string(), std::string("%PDF-1.4\nnot a document"),
                                   std::string("%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << >>\n")}) {
    ppi_run run(bytes);
    EXPECT_LT(run.result, 0) << bytes;
  }
}

}  // namespace
