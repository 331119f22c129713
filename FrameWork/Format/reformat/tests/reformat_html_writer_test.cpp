// The HTML writer over element tables built by hand: paragraph tags with
// their indents and styles, headings, PRE blocks, unrecognised text, source
// line widths, quotes and characters as references, rules and page breaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FrameWork/Format/reformat/reformat.h"
#include "FrameWork/Format/reformat/tests/reformat_writer_fixture.h"

namespace {

// Marks a measure in points, kept in hundredths of a point: POINTS | 4000 is 40pt and POINTS |
// 45600 is 456pt.
constexpr uint32_t POINTS = 0x80000000u;
// Left open inside the style attribute, so that each expectation can add more declarations or
// close it with a quote and bracket. The values follow from the defaults that SetUp loads.
const std::string P_STYLE =
    "<p style=\"font: 10pt Times New Roman, Times, Serif; margin-top: 0pt; margin-bottom: 6pt; text-align: justify";

class HtmlWriter : public ReformatWriterFixture {
 protected:
  void SetUp() override {
    ReformatWriterFixture::SetUp();
    reformat::html_defaults(&engine.options);
    engine.html_flag = 1;
  }
  // EXPECT is used because gtest's ASSERT macros cannot stand in a function that returns a value;
  // after a failed write the output is still returned and compared.
  std::string run() {
    EXPECT_EQ(engine.write_html(), 0);
    return output();
  }
  std::string para_tag(int first_indent, int body_indent) {
    add_line("Text.");
    const int index = add_paragraph(0, 0, 80, first_indent, body_indent);
    rt_html_code_s code{};
    EXPECT_EQ(engine.html_get_code_para(index, &code), 0);
    EXPECT_STREQ(code.close, "</p>");
    return code.open;
  }
};

TEST_F(HtmlWriter, IndentsBecomeMarginAndTextIndent) {
  struct row {
    int first, body;
    const char* tail;
  } rows[] = {
      {0, 0, "\">"},
      {0, 8, "; margin-left: 40pt\">"},
      {8, 0, "; text-indent: 40pt\">"},
      {4, 10, "; margin-left: 60pt; text-indent: 20pt\">"},
  };
  for (const row& r : rows) {
    restart();
    EXPECT_EQ(para_tag(r.first, r.body), P_STYLE + r.tail) << r.first << "/" << r.body;
  }
}

// The fraction is taken of the 456pt default text width, then rounded to whole steps. 8/80 gives
// 45.6pt: 2.28 steps of 20pt become 2, so 40pt; with step 0 it is 4.56 steps of 10pt, which become
// 5, so 50pt.
TEST_F(HtmlWriter, IndentsGoToTheNearestStep) {
  struct row {
    float fraction;
    uint32_t step;
    uint32_t expected;
  } rows[] = {
      {8.0f / 80, POINTS | 2000, POINTS | 4000},   // 45.6pt
      {10.0f / 80, POINTS | 2000, POINTS | 6000},  // 57pt
      {50.0f / 456, POINTS | 2000, POINTS | 4000}, // 50pt: an exact half goes down
      {8.0f / 80, POINTS | 0, POINTS | 5000},      // no step: 10pt
      {0.0f, POINTS | 2000, POINTS | 0},
  };
  for (const row& r : rows) {
    engine.options.indent_step = r.step;
    uint32_t measure = 0;
    EXPECT_EQ(engine.html_factor_indent(r.fraction, &measure), 0);
    EXPECT_EQ(measure, r.expected) << r.fraction;
  }
}

// A width of -1 puts each word on its own line. At 20 the opening tag is already too long, so the
// text starts on a new line; "alpha beta gamma" takes 16 columns and "delta" would make it 22. At
// 400 the tag and text share one line.
TEST_F(HtmlWriter, ParagraphWordsOnSourceLinesOfTheLineWidth) {
  struct row {
    int width;
    const char* words;
  } rows[] = {
      {-1, "\nalpha\nbeta\ngamma\ndelta</p>\n\n"},
      {20, "\nalpha beta gamma\ndelta</p>\n\n"},
      {400, "alpha beta gamma delta</p>\n\n"},
  };
  for (const row& r : rows) {
    restart();
    engine.options.html_line_width = r.width;
    add_lines({"alpha beta", "gamma delta"});
    add_paragraph(0, 1, 80);
    EXPECT_EQ(run(), P_STYLE + "\">" + r.words) << r.width;
  }
}

TEST_F(HtmlWriter, TableTextKeepsMarkupCharactersAsEntities) {
  add_lines({"a < b & c", "", "x > y"});
  add_element(RT_TABLE, 0, 2);
  EXPECT_EQ(run(), "<PRE>\n\na &lt; b &amp; c\n\nx &gt; y\n</PRE>\n\n");
}

// The surrogate pair of U+1F600 must be joined into one reference, 128512, not two. None of these
// characters leaves a message, unlike the Latin character tested further down.
TEST_F(HtmlWriter, QuotesAndWideCharactersBecomeReferences) {
  engine.options.html_line_width = 400;
  add_line(u"say \"hello\" to x\u4E2Dy and \U0001F600");
  add_paragraph(0, 0, 80);
  EXPECT_EQ(run(), P_STYLE + "\">say &#8220;hello&#8221; to x&#20013;y and &#128512;</p>\n\n");
  EXPECT_EQ(engine.message_count, 0);
}

TEST_F(HtmlWriter, CharactersHtmlCannotReferToBecomeTheReplacementCharacter) {
  engine.options.html_line_width = 400;
  // A byte Windows-1252 leaves undefined, a control character, DEL, a C1
  // control above U+00FF's reach and a lone surrogate.
  std::u16string text = u"a\u0081b \u0001c \u007Fd Xe \u0001";
  // A string literal cannot name a surrogate, so the only X in the text holds its place. The
  // letter e follows, which leaves the surrogate without a partner.
  text[text.find(u'X')] = static_cast<char16_t>(0xD800);
  add_line(text);
  add_paragraph(0, 0, 80);
  EXPECT_EQ(run(), P_STYLE + "\">a&#65533;b &#65533;c &#65533;d &#65533;e &#65533;</p>\n\n");
}

TEST_F(HtmlWriter, QuotesStayStraightWhenNotConverted) {
  engine.options.html_line_width = 400;
  engine.options.convert_quotes = 0;
  add_line("say \"hello\"");
  add_paragraph(0, 0, 80);
  EXPECT_EQ(run(), P_STYLE + "\">say \"hello\"</p>\n\n");
}

// Quotes are replaced in the word's own buffer by single Windows-1252 bytes, so the length stays
// the same. A quote with a letter after it opens, even behind a digit; one between two dashes
// stays straight. The literal for 1"a is split because the hex escape would otherwise take in the
// a.
TEST_F(HtmlWriter, QuoteTranslationByPosition) {
  struct row {
    const char* in;
    const char* out;
  } rows[] = {
      {"\"word\"", "\x93word\x94"}, {"'tis", "\x91tis"},     {"don't", "don\x92t"},
      {"1\"a", "1\x93""a"},         {"-\"-", "-\"-"},        {"\"", "\x93"},
  };
  for (const row& r : rows) {
    std::string word = r.in;
    reformat::html_translate_quotes(word.data());
    EXPECT_EQ(word, r.out) << r.in;
  }
}

// With no element over the lines, the tag has no style, the source line breaks stay and the
// trailing blank lines are dropped.
TEST_F(HtmlWriter, UnrecognisedTextIsAPlainParagraph) {
  add_lines({"loose", "text", "", ""});
  EXPECT_EQ(run(), "<P>\nloose\ntext</P>\n\n");
}

TEST_F(HtmlWriter, LatinCharacterIsAReferenceAndReported) {
  engine.options.html_line_width = 400;
  add_line(u"caf\u00e9");
  add_paragraph(0, 0, 80);
  EXPECT_EQ(run(), P_STYLE + "\">caf&#233;</p>\n\n");
  // Stops the test here on a mismatch, before messages[0] is read.
  ASSERT_EQ(engine.message_count, 1);
  EXPECT_EQ(message(0), "Error: Character 233 (U+00E9) was not translated");
  // The message points at the reference's first column, counted from 0: 108 for the style text, 2
  // for the closing quote and bracket, 3 for "caf", so 113.
  EXPECT_EQ(engine.messages[0].sx, static_cast<int>(P_STYLE.size()) + 2 + 3);
  EXPECT_EQ(engine.messages[0].sy, 0);
}

TEST_F(HtmlWriter, CentredHeadingGetsItsAlignment) {
  engine.options.html_line_width = 400;
  add_line("                Annual Report");
  rt_element_s values{};
  values.value_3 = 80;
  // The alignment is taken from this value, not from the 16 leading spaces, which do not reach the
  // output.
  values.value_5 = RT_ALIGN_CENTRE;
  add_element(RT_HEADING, 0, 0, values);
  EXPECT_EQ(run(), "<p style=\"font: 10pt Times New Roman, Times, Serif; margin-top: 0pt; margin-bottom: 6pt; "
                   "text-align: center\">Annual Report</p>\n\n");
}

TEST_F(HtmlWriter, RulesAndPageBreaksComeFromTheirTools) {
  add_lines({"----------", "\f"});
  rt_element_s rule{};
  rule.flags = RT_RULE_FULL;
  rule.body_indent = 10;
  add_element(RT_RULE, 0, 0, rule);
  add_element(RT_PAGE_BREAK, 1, 1);
  const std::string text = run();
  // rfind with position 0 can match only at the start, so this checks that the output begins with
  // the rule's comment.
  EXPECT_EQ(text.rfind("<!-- Field: Rule-Page -->", 0), 0u) << text;
  EXPECT_NE(text.find("width: 100%"), std::string::npos);
  EXPECT_NE(text.find("\n\n<!-- Field: Page; Sequence: 0 -->\n"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
  // The line counter follows every line end the tools wrote.
  EXPECT_EQ(engine.output_line, static_cast<int>(std::count(text.begin(), text.end(), '\n')));
}

TEST_F(HtmlWriter, DefaultsOfTheHtmlOptions) {
  rt_options_s options{};
  ASSERT_EQ(reformat::html_defaults(&options), 0);
  EXPECT_EQ(options.html_line_width, -1);
  EXPECT_EQ(options.paragraph_width, 0xFFFFFFFFu);
  EXPECT_EQ(options.text_width, POINTS | 45600);
  EXPECT_EQ(options.indent_step, POINTS | 2000);
  EXPECT_STREQ(options.font_face, "Times New Roman, Times, Serif");
  EXPECT_EQ(options.styles[0].text_align, 0x38000002u);
  EXPECT_EQ(options.styles[6].margin_bottom, POINTS | 600);
  EXPECT_EQ(options.styles[6].text_align, 0x38000004u);
  // Only the width still at -1 is replaced here, by 120; the 60 set below survives a second call.
  ASSERT_EQ(reformat::html_apply_application_defaults(&options), 0);
  EXPECT_EQ(options.html_line_width, 120);
  options.html_line_width = 60;
  reformat::html_apply_application_defaults(&options);
  EXPECT_EQ(options.html_line_width, 60);
}

}  // namespace
