// Word divisions read from small Word-saved fragments: bordered paragraph
// divisions, rules, sections, table alignment and comments; Word border
// texts; page breaks and passed-through comment-coded fields.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Translate/exchange/html_to_html.h"
#include "FrameWork/Translate/exchange/translate_options.h"

namespace {

// A converter over `html` with the parser after its first tag.
struct hth_division_fixture {
  html_to_html converter;
  // The class keyword is needed because log also names a C math function.
  class log message_log;
  explicit hth_division_fixture(const std::string& html) {
    translate_options::set_hth_defaults(&converter.options);
    converter.message_log = &message_log;
    EXPECT_EQ(converter.access.set_dtd(4), 0);
    EXPECT_EQ(converter.work_access.set_dtd(4), 0);
    EXPECT_EQ(converter.access.set_string(html.c_str()), 0);
    // Reads the first tag, so that the converter methods called by the tests find it as the
    // parser's current item.
    next();
  }
  // The next item that is not white space.
  std::string next() {
    sgml_access& a = converter.access;
    for (;;) {
      // A non-zero result, at the end of the data or on an error, gives an empty string. Tests
      // that compare with a tag or text then fail instead of looping.
      if (a.parse.next_item(a.get_item_buffer(), a.get_item_buffer_size()) != 0) return std::string();
      if (a.parse.item_type != SPI_TYPE_SPACE) return a.get_item_buffer();
    }
  }
  std::string logged() {
    std::string text;
    char line[1024];
    // Messages are read by index until the call returns a negative value. Each gets a line end, so
    // a test can also check where a message stops.
    for (int i = 0; message_log.get_message(i, line, sizeof line) >= 0; ++i) text += std::string(line) + "\n";
    return text;
  }
};

std::string division_pool_text(xStringPool& pool) {
  // An empty pool gives an empty string, so string 0 is asked for only when the pool holds
  // something.
  return pool.get_pool_size() > 0 ? std::string(pool.get_string_pointer(0)) : std::string();
}

bool division_has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

size_t division_count(const std::string& text, const std::string& part) {
  size_t n = 0;
  // The search resumes one character after each match, so overlapping matches count too: "aa" is
  // found twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Only the opening tag: each test adds the content and the closing tag. The top is the one side
// given a border, after border:none has cleared them all.
const char* const para_border_div =
    "<DIV STYLE='mso-element:para-border-div;border:none;"
    "border-top:solid windowtext .75pt;padding:1.0pt 0in 0in 0in;mso-border-top-alt:solid windowtext .75pt'>";

TEST(HthWordDivision, ParagraphBorderDivisionAroundOneParagraphMovesOntoIt) {
  hth_division_fixture f(std::string(para_border_div) + "<P CLASS=MsoNormal>Text</P></DIV><P>after</P>");
  hth_ms_division_s d{};
  ASSERT_EQ(f.converter.get_ms_division_properties(&d, nullptr, nullptr), 0);
  EXPECT_EQ(d.kind, HTH_DIV_DISSOLVED);
  // With a single paragraph inside, no DIV is needed: the border waits in pending_border for that
  // paragraph. Slot 0 takes the top border, and slot 2 stays at zero because the style gives it
  // none.
  EXPECT_EQ(f.converter.pending_border[0].border_style, 5u);  // solid
  // Widths are held in hundredths of a point with the high bit set, so .75pt becomes 75 under that
  // bit.
  EXPECT_EQ(f.converter.pending_border[0].width, 0x80000000u | 75u);
  EXPECT_STREQ(f.converter.pending_border[0].color, "Black");
  EXPECT_EQ(f.converter.pending_border[2].border_style, 0u);
  // The parser is back just after the DIV tag: the paragraph comes next.
  EXPECT_EQ(f.next().substr(0, 2), "<P");
}

TEST(HthWordDivision, ParagraphBorderDivisionAroundTwoParagraphsIsWrittenAsDiv) {
  hth_division_fixture f(std::string(para_border_div) + "<P>One</P><P>Two</P></DIV>");
  hth_ms_division_s d{};
  ASSERT_EQ(f.converter.get_ms_division_properties(&d, nullptr, nullptr), 0);
  // A border around two paragraphs cannot move onto one of them without changing what it encloses,
  // so the division keeps it.
  EXPECT_EQ(d.kind, HTH_DIV_PARA_BORDER);
  EXPECT_EQ(d.bordered, 1);
  EXPECT_EQ(d.rule, 0);
  xStringPool pool;
  EXPECT_EQ(f.converter.write_division_border(&d, &pool, nullptr), 1);  // the caller closes it
  const std::string text = division_pool_text(pool);
  EXPECT_TRUE(division_has(text, "<DIV")) << text;
  // The border is rebuilt from the parsed values, not copied: windowtext comes out as Black, .75pt
  // as 0.75pt, and the style goes last.
  EXPECT_TRUE(division_has(text, "border-top: Black 0.75pt solid")) << text;
  EXPECT_FALSE(division_has(text, "mso-")) << text;
  EXPECT_EQ(f.next().substr(0, 2), "<P");  // content still to translate
}

TEST(HthWordDivision, EmptyBorderedDivisionsBecomeRules) {
  struct rule_case {
    const char* border;
    const char* first;
    const char* second;
    const char* gap;
  };
  // Each row gives the Word border, then the upper line, the lower line and the gap expected from
  // it. The double border splits evenly, 2.25pt into three parts of 0.75pt. For the 3.0pt borders
  // the two lines share the width as 2pt and 1pt, in an order set by the style name, and the gap
  // is 1pt.
  const rule_case cases[] = {
      {"double windowtext 2.25pt", "0.75pt", "0.75pt", "0.75pt"},
      {"thin-thick-small-gap windowtext 3.0pt", "2pt", "1pt", "1pt"},
      {"thick-thin-small-gap windowtext 3.0pt", "1pt", "2pt", "1pt"},
  };
  for (const rule_case& c : cases) {
    // A paragraph holding just a non-breaking space counts as empty; that is what turns the
    // bordered division into a rule.
    hth_division_fixture f(std::string("<DIV STYLE='mso-element:para-border-div;border:none;mso-border-bottom-alt:") +
                           c.border + "'><P>&nbsp;</P></DIV><P>after</P>");
    hth_ms_division_s d{};
    ASSERT_EQ(f.converter.get_ms_division_properties(&d, nullptr, nullptr), 0) << c.border;
    EXPECT_EQ(d.rule, 1) << c.border;
    xStringPool pool;
    // Zero means that the rule is written complete and the caller has no DIV to close, unlike the
    // result 1 for a division with content.
    EXPECT_EQ(f.converter.write_division_border(&d, &pool, nullptr), 0) << c.border;
    const std::string text = division_pool_text(pool);
    EXPECT_TRUE(division_has(text, "Rule-Page")) << text;
    // The gap is the inner block's font size, the lines its two borders.
    const std::string lines = std::string("font-size: ") + c.gap + "; border-top: Black " + c.first +
                              " solid; border-bottom: Black " + c.second + " solid";
    EXPECT_TRUE(division_has(text, lines)) << c.border << "\n" << text;
    EXPECT_TRUE(division_has(text, "width: 100%")) << text;
    // The content was consumed with the division.
    EXPECT_EQ(f.next(), "<P>") << c.border;
    EXPECT_EQ(f.next(), "after") << c.border;
  }
}

TEST(HthWordDivision, KindsOfDivisions) {
  struct kind_case {
    const char* html;
    int32_t kind;
    uint32_t section;
  };
  // The section number comes from the digits ending the class name, with or without the Word
  // prefix. ALIGN makes a table alignment division only if a table follows, and the line break
  // before it does not matter; before a paragraph the division is plain. Element names match in
  // any case, and an unknown one falls back to plain.
  const kind_case cases[] = {
      {"<DIV CLASS=WordSection2><P>x</P></DIV>", HTH_DIV_SECTION, 2},
      {"<DIV CLASS=Section1><P>x</P></DIV>", HTH_DIV_SECTION, 1},
      {"<DIV ALIGN=center>\r\n<TABLE><TR><TD>x</TD></TR></TABLE></DIV>", HTH_DIV_TABLE_ALIGN, 0},
      {"<DIV ALIGN=center><P>x</P></DIV>", HTH_DIV_PLAIN, 0},
      {"<DIV STYLE='mso-element:footnote'><P>x</P></DIV>", 4, 0},
      {"<DIV STYLE='mso-element:FRAME'><P>x</P></DIV>", 6, 0},
      {"<DIV STYLE='mso-element:none-such'><P>x</P></DIV>", HTH_DIV_PLAIN, 0},
  };
  for (const kind_case& c : cases) {
    hth_division_fixture f(c.html);
    hth_ms_division_s d{};
    ASSERT_EQ(f.converter.get_ms_division_properties(&d, nullptr, nullptr), 0) << c.html;
    EXPECT_EQ(d.kind, c.kind) << c.html;
    EXPECT_EQ(d.section, c.section) << c.html;
    // All bits set stands for a margin that was not given. The structure starts zeroed, so this
    // also shows that the method fills the field in.
    EXPECT_EQ(d.margin_left, 0xFFFFFFFFu) << c.html;
    if (c.kind == HTH_DIV_TABLE_ALIGN) {
      EXPECT_NE(d.align, 0xFFFFFFFFu);
    }
    // None of these consumes the content.
    EXPECT_NE(f.next().find('<'), std::string::npos) << c.html;
  }
}

TEST(HthWordDivision, WordCommentIsLoggedAndRemoved) {
  // Longer than the 100 characters that the log message keeps.
  const std::string words(150, 'w');
  hth_division_fixture f("<DIV STYLE='mso-element:comment'><P CLASS=MsoCommentText>" + words +
                         "</P></DIV><P>kept</P>");
  hth_ms_division_s d{};
  ASSERT_EQ(f.converter.get_ms_division_properties(&d, nullptr, nullptr), 0);
  EXPECT_EQ(d.kind, HTH_DIV_COMMENT);
  const std::string log_text = f.logged();
  // The line end added by logged() must follow the hundredth character directly, which proves the
  // cut.
  EXPECT_TRUE(division_has(log_text, "Annotation removed: " + words.substr(0, 100) + "\n")) << log_text;
  EXPECT_EQ(f.next(), "<P>");
  EXPECT_EQ(f.next(), "kept");
}

TEST(HthWordDivision, WordBorderTexts) {
  struct border_case {
    const char* text;
    int result;
    uint32_t style;
    const char* color;
    uint32_t width;
  };
  // Keywords match in any case, windowtext turns into Black, and other colors, auto included, are
  // kept as written. An unknown style, a bad unit or an empty text fails. The -1 only marks a
  // failing row: any negative result is accepted.
  const border_case cases[] = {
      {"solid windowtext .75pt", 0, 5, "Black", 0x80000000u | 75u},
      {"SOLID WindowText 1.0pt", 0, 5, "Black", 0x80000000u | 100u},
      {"double red 2.25pt", 0, 6, "red", 0x80000000u | 225u},
      {"dash-small-gap #FF0000 1pt", 0, 100, "#FF0000", 0x80000000u | 100u},
      {"inset windowtext 1pt", 0, 9, "Black", 0x80000000u | 100u},  // the CSS keyword comes first
      {"thin-thick-thin-large-gap auto 6pt", 0, 112, "auto", 0x80000000u | 600u},
      {"sparkle windowtext 1pt", -1, 0, "", 0},
      {"solid windowtext 1zz", -1, 0, "", 0},
      {"", -1, 0, "", 0},
  };
  for (const border_case& c : cases) {
    hth_ms_border_s border{};
    const int result = html_to_html::translate_ms_border(c.text, &border);
    if (c.result == 0) {
      EXPECT_EQ(result, 0) << c.text;
      EXPECT_EQ(border.border_style, c.style) << c.text;
      EXPECT_STREQ(border.color, c.color) << c.text;
      EXPECT_EQ(border.width, c.width) << c.text;
    } else {
      EXPECT_LT(result, 0) << c.text;
      EXPECT_EQ(border.border_style, 0u) << c.text;  // the side stays without a border
    }
  }
}

TEST(HthWordDivision, PageBreaksAndSoftBreaks) {
  struct break_case {
    int add_soft;
    int remove;
    int table_depth;
    bool text_between;
    size_t breaks;
  };
  // Two breaks are requested in each row. With add_soft set they leave one field if nothing stands
  // between them, but two if text does. Without it both are written. Inside a table, or with
  // removal on, none is.
  const break_case cases[] = {
      {1, 0, 0, false, 1}, {0, 0, 0, false, 2}, {1, 0, 0, true, 2},
      {0, 0, 1, false, 0}, {0, 1, 0, false, 0},
  };
  for (const break_case& c : cases) {
    hth_division_fixture f("<P>x</P>");
    f.converter.options.add_soft_page_breaks = c.add_soft;
    f.converter.options.remove_page_breaks = c.remove;
    f.converter.table_depth = c.table_depth;
    xStringPool pool;
    // A suppressed break is still a success, so the result is 0 in every row.
    EXPECT_EQ(f.converter.process_page_break(nullptr, &pool), 0);
    if (c.text_between) pool.append_string("<P>words</P>");
    EXPECT_EQ(f.converter.process_page_break(nullptr, &pool), 0);
    const std::string text = division_pool_text(pool);
    EXPECT_EQ(division_count(text, "Field: Page;"), c.breaks) << c.add_soft << c.table_depth << "\n" << text;
    // The page number advances only with a written field, so it ends equal to their count.
    EXPECT_EQ(f.converter.page_number, static_cast<int32_t>(c.breaks));
  }
}

TEST(HthWordDivision, BreakElementsAskForPageBreaks) {
  struct element_case {
    const char* html;
    size_t breaks;
  };
  // Both before and after properties ask for a break, with the values always, page or right. The
  // value avoid does not, nor does page-break-inside.
  const element_case cases[] = {
      {"<P STYLE='page-break-before:always'>x</P>", 1},
      {"<P STYLE='page-break-before:avoid'>x</P>", 0},
      {"<P STYLE='break-before:page'>x</P>", 1},
      {"<BR STYLE='page-break-before:always;mso-break-type:section-break'>", 1},
      {"<P STYLE='page-break-after:right'>x</P>", 1},
      {"<P STYLE='page-break-inside:avoid'>x</P>", 0},
      {"<P>x</P>", 0},
  };
  for (const element_case& c : cases) {
    hth_division_fixture f(c.html);
    xStringPool pool;
    EXPECT_EQ(f.converter.process_break(nullptr, &pool), 0) << c.html;
    EXPECT_EQ(division_count(division_pool_text(pool), "Field: Page;"), c.breaks) << c.html;
    // The flag tells whether this element led to a break, and stays 0 when none was asked for.
    EXPECT_EQ(f.converter.break_written, c.breaks ? 1 : 0) << c.html;
  }
}

TEST(HthWordDivision, CommentCodedFieldsPassUnchanged) {
  hth_division_fixture f(
      "<!-- Field: Rule-Page --><DIV STYLE='width: 100%'><!-- Field: Page; Sequence: 1 --></DIV>"
      "<!-- Field: /Rule-Page --><P>after</P>");
  xStringPool pool;
  // The Page field nested inside must not end the copying, which runs on to the matching end
  // comment of the outer field.
  EXPECT_EQ(f.converter.process_sgml_field(nullptr, &pool), 0);
  const std::string text = division_pool_text(pool);
  // The opening comment is exactly 25 characters long, so it must stand first and unaltered in the
  // output.
  EXPECT_EQ(text.substr(0, 25), "<!-- Field: Rule-Page -->");
  EXPECT_TRUE(division_has(text, "<!-- Field: /Rule-Page -->")) << text;
  EXPECT_TRUE(division_has(text, "Sequence: 1")) << text;
  EXPECT_FALSE(division_has(text, "after")) << text;
  EXPECT_EQ(f.next(), "<P>");
  // A field whose end never comes stops at the end of the data.
  hth_division_fixture open("<!-- Field: Rule-Page --><P>text</P>");
  xStringPool rest;
  // What was read before the data ran out stays in the pool, even though the call reports an
  // error.
  EXPECT_EQ(open.converter.process_sgml_field(nullptr, &rest), ERROR_EOD);
  EXPECT_TRUE(division_has(division_pool_text(rest), "text"));
}

}  // namespace
