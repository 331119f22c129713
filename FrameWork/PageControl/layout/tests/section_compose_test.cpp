// Whole sections composed through compose_section: character entities and
// their diagnostics, list markers and list levels, hidden content, the
// revision-mark pseudo tag, rules, line breaks, tables, and a cancel from
// the progress window; every compose leaves a consistent object thread.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "FrameWork/PageControl/layout/tests/compose_fixture.h"
#include "FrameWork/PageControl/layout/tests/section_fixture.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/progress.h"

namespace {

using compose_test::SectionFixture;
using compose_test::section_run;

// Composes short HTML documents and checks the records the layout left in the store. Most tests
// walk a table of cases: compose_html runs the whole compose, then boxes_of, runs, lines and
// records_of_kind read the result back, and messages holds the diagnostics. Tests that need a
// progress window or a page mode call open, set fields on the object and then call
// compose_document, since the settings must be in place before composing starts. Lengths are in
// units of 15 to a pixel and 20 to a point, so 100 pixels are 1500 and 30 points are 600.
class SectionCompose : public SectionFixture {};

// A run's source with the tags inside it taken out.
std::string without_tags(const std::string& text) {
  // Spaces are dropped as well, so that comparisons do not depend on where a run keeps them: "x
  // </TD><TD>y" gives "xy". A lone less-than sign would swallow the text up to the next
  // greater-than sign.
  std::string out;
  bool in_tag = false;
  for (char c : text) {
    if (c == '<') in_tag = true;
    else if (c == '>') in_tag = false;
    else if (!in_tag && c != ' ') out += c;
  }
  return out;
}

// Looks for a part of a message, so callers can give the level digit and the start of the wording,
// such as "3 Invalid ALIGN value", and leave out the rest.
bool has_message(const std::vector<std::string>& messages, const std::string& text) {
  for (const std::string& m : messages)
    if (m.find(text) != std::string::npos) return true;
  return false;
}

TEST_F(SectionCompose, CharacterEntitiesAndTheirDiagnostics) {
  // The decimal 16777216 and the hexadecimal 1000000 are the same value, yet the first is reported
  // as a range error and the second as an invalid entity. Both compose a question mark. The tab
  // yields 32 and no message with COMPOSE_TAB_AS_SPACE, and 9 with a message without it.
  struct {
    const char* body;
    uint32_t options2;
    int32_t code;            // the special character composed, -1 none
    const char* diagnostic;  // expected at level 4, null for none
  } cases[] = {
      {"a&#9;b", COMPOSE_TAB_AS_SPACE, 32, nullptr},
      {"a&#9;b", 0, 9, "Control char '&#9;' ignored in most browsers"},
      {"a&#xD800;b", 0, '?', "UTF-16 conflict with entity \"&#xD800;\""},
      {"a&#1;b", 0, 1, "Control char '&#1;' ignored in most browsers"},
      {"a&nosuchentity;b", 0, '?', "Invalid character entity \"&nosuchentity;\""},
      {"a&#16777216;b", 0, '?', "Range error in entity \"&#16777216;\""},
      {"a&#x1000000;b", 0, '?', "Invalid character entity \"&#x1000000;\""},
      {"a&#233;b", 0, 233, nullptr},
      {"a&#x263A;b", 0, 0x263A, nullptr},
      // Line ends outside PRE are spaces between the words.
      {"a&#10;b", 0, -1, "Control char '&#10;' ignored in most browsers"},
      {"a&#13;b", 0, -1, "Control char '&#13;' ignored in most browsers"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    compose_html(std::string("<HTML><BODY>") + c.body + "</BODY></HTML>", c.options2);
    // Comparing the whole list also catches a second special run, which a search for the expected
    // code would miss.
    std::vector<int32_t> codes;
    for (const section_run& run : runs())
      if (run.record.flags & RUN_SPECIAL) codes.push_back(run.record.char_code);
    if (c.code >= 0) {
      EXPECT_EQ(codes, std::vector<int32_t>{c.code});
    } else {
      EXPECT_TRUE(codes.empty());
      EXPECT_EQ(lines().size(), 1u);
      // A space between words may be counted inside a run or be flagged as following it, so both
      // are added up. For a line end between a and b the sum has to be exactly 1.
      int spaces = 0;
      for (const section_run& run : runs()) spaces += run.record.space_count + ((run.record.flags & RUN_SPACE_AFTER) ? 1 : 0);
      EXPECT_EQ(spaces, 1);
    }
    // A case without a diagnostic expects no message of any level, not merely the absence of a
    // certain one.
    if (c.diagnostic) EXPECT_TRUE(has_message(messages, std::string("4 ") + c.diagnostic)) << ::testing::PrintToString(messages);
    else EXPECT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
  }
}

TEST_F(SectionCompose, AnEntityInsideTheTitleGoesToTheTitle) {
  compose_html("<HTML><HEAD><TITLE>A&amp;B</TITLE></HEAD><BODY>x</BODY></HTML>");
  // The entity is decoded into the title and leaves no run behind, so the body still has the
  // single line x.
  EXPECT_STREQ(object->doc.title, "A&B");
  EXPECT_EQ(lines(), std::vector<std::string>{"x"});
}

TEST_F(SectionCompose, MarkerTextsOfEachStyleCode) {
  // Alphabetic markers go on with two letters after the last one: 28 is 26 + 2 and gives "ab.",
  // and Greek 25 is 24 + 1 and gives two alphas. Codes 11 and LIST_STYLE_LAST give plain decimals,
  // while LIST_STYLE_NONE and the code after the last give no text, not even the full stop. The
  // zero-padded style pads to two digits, so 7 becomes "07." and 123 stays as it is.
  struct {
    int code, number;
    std::u16string text;
  } cases[] = {
      {LIST_STYLE_IMPLIED, 1, u"\u25CF"},
      {LIST_STYLE_DISC, 1, u"\u2022"},
      {LIST_STYLE_CIRCLE, 1, u"\u25CB"},
      {LIST_STYLE_SQUARE, 1, u"\u25AA"},
      {LIST_STYLE_DECIMAL, 12, u"12."},
      {11, 3, u"3."},
      {LIST_STYLE_LAST, 4, u"4."},
      {LIST_STYLE_DECIMAL_ZERO, 7, u"07."},
      {LIST_STYLE_DECIMAL_ZERO, 123, u"123."},
      {LIST_STYLE_LOWER_ROMAN, 14, u"xiv."},
      {LIST_STYLE_UPPER_ROMAN, 49, u"XLIX."},
      {LIST_STYLE_LOWER_ALPHA, 1, u"a."},
      {LIST_STYLE_LOWER_ALPHA, 28, u"ab."},
      {LIST_STYLE_UPPER_ALPHA, 26, u"Z."},
      {LIST_STYLE_LOWER_GREEK, 1, u"\u03B1."},
      {LIST_STYLE_LOWER_GREEK, 17, u"\u03C1."},
      // The final sigma's place is skipped.
      {LIST_STYLE_LOWER_GREEK, 18, u"\u03C3."},
      {LIST_STYLE_LOWER_GREEK, 24, u"\u03C9."},
      {LIST_STYLE_LOWER_GREEK, 25, u"\u03B1\u03B1."},
      {LIST_STYLE_LOWER_GREEK, 60, u"\u03B1\u03C9."},
      {LIST_STYLE_UPPER_GREEK, 2, u"\u0392."},
      {LIST_STYLE_UPPER_GREEK, 18, u"\u03A3."},
      {LIST_STYLE_HEBREW, 3, u"\u05D2."},
      {LIST_STYLE_HEBREW, 0, u"\u05D0."},
      {LIST_STYLE_HEBREW, 20, u"\u05D8."},
      {LIST_STYLE_NONE, 5, u""},
      {LIST_STYLE_LAST + 1, 5, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(c.number));
    char text[LIST_MARKER_TEXT_SIZE];
    char16_t wide[LIST_MARKER_TEXT_SIZE];
    // The return value counts the UTF-16 units written, and the comparison uses that count instead
    // of a terminator, so a wrong count fails as surely as a wrong letter.
    const int units = compose::list_marker_text(c.code, c.number, text, wide);
    EXPECT_EQ(std::u16string(wide, static_cast<size_t>(units)), c.text);
  }
  // The byte form has a question mark for what Windows-1252 cannot carry.
  char text[LIST_MARKER_TEXT_SIZE];
  char16_t wide[LIST_MARKER_TEXT_SIZE];
  compose::list_marker_text(LIST_STYLE_LOWER_GREEK, 2, text, wide);
  EXPECT_STREQ(text, "?.");
}

TEST_F(SectionCompose, ListsNumberAndStyleTheirItems) {
  // An inner list counts on its own, which gives 1, 1, 2 for the first case. VALUE resets the
  // running number for the items after it: START=3 gives 3 and 4, then VALUE=10 gives 10 and 11.
  // TYPE on an item changes that item alone, so the next one is back at code 5.
  struct {
    const char* body;
    std::vector<int> codes, numbers;
  } cases[] = {
      {"<UL><LI>a<OL><LI>b<LI>c</OL></UL>", {2, 5, 5}, {1, 1, 2}},
      // The base sheet declares the style of every UL.
      {"<UL><LI>a<UL><LI>b<UL><LI>c</UL></UL></UL>", {2, 2, 2}, {1, 1, 1}},
      {"<OL START=3><LI>a<LI>b<LI VALUE=10>c<LI>d</OL>", {5, 5, 5, 5}, {3, 4, 10, 11}},
      {"<OL><LI TYPE=i>a<LI>b</OL>", {7, 5}, {1, 2}},
      {"<OL style=\"list-style-type: upper-greek\"><LI>a<LI>b</OL>", {14, 14}, {1, 2}},
      {"<OL><LI style=\"list-style-type: hebrew\">a</OL>", {15}, {1}},
      {"<OL style=\"list-style-type: decimal-leading-zero\"><LI>a</OL>", {6}, {1}},
      {"<DIR><LI>a</DIR>", {2}, {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    compose_html(std::string("<HTML><BODY>") + c.body + "</BODY></HTML>");
    std::vector<int> codes, numbers;
    for (const ro_box_s& marker : records_of_kind(RO_LIST_MARKER)) {
      // A marker record holds the style code in run_f and the item's number in char_code, the
      // field that holds the character in a special run.
      codes.push_back(marker.run_f);
      numbers.push_back(marker.char_code);
    }
    EXPECT_EQ(codes, c.codes);
    EXPECT_EQ(numbers, c.numbers);
  }
}

TEST_F(SectionCompose, UnstyledListsTakeTheirBulletByLevel) {
  // A base sheet that gives the lists no list-style-type.
  write_file(folder / "templates" / "Default HTML.css",
             "ul { display: block; margin-left: 40px } ol { display: block } li { display: list-item }");
  // Composed after the sheet is written, so that this compose works with lists that have no
  // declared style.
  compose_html("<HTML><BODY><UL><LI>a<UL><LI>b<UL><LI>c<UL><LI>d</UL></UL></UL><OL><LI>e</OL></UL></BODY></HTML>");
  std::vector<int> codes;
  for (const ro_box_s& marker : records_of_kind(RO_LIST_MARKER)) codes.push_back(marker.run_f);
  // Bullets change with the depth of the UL: 2, 3, 4 for the first three levels, and the fourth
  // level stays at 4. The OL inside the outer UL takes 5 whatever its depth.
  EXPECT_EQ(codes, (std::vector<int>{2, 3, 4, 4, 5}));
}

TEST_F(SectionCompose, ItemsOutsideListsAndItemsAfterItems) {
  compose_html("<HTML><BODY><DIV><LI>x</LI></DIV></BODY></HTML>");
  const std::vector<box_state_s> div = boxes_of("DIV"), item = boxes_of("LI");
  ASSERT_EQ(div.size(), 1u);
  ASSERT_EQ(item.size(), 1u);
  // With no list to give an indent, the item makes its own room: its content moves 240 units, or
  // 16 pixels, to the right, and the marker stands at the DIV's content edge.
  EXPECT_EQ(item[0].content.x, div[0].content.x + 240);
  const std::vector<ro_box_s> markers = records_of_kind(RO_LIST_MARKER);
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(markers[0].a_x, div[0].content.x);
  EXPECT_EQ(markers[0].p_ox, item[0].ox);
  // The marker is a child of the item and also the first entry of its run chain, ahead of the
  // text.
  EXPECT_EQ(item[0].r_ox, markers[0].ox);
  // Inside a list the marker hangs left of the item.
  compose_html("<HTML><BODY><UL><LI>a<LI>b</UL><OL><LI>c</OL></BODY></HTML>");
  const std::vector<box_state_s> items = boxes_of("LI"), lists = boxes_of("UL");
  ASSERT_EQ(items.size(), 3u);
  ASSERT_EQ(lists.size(), 1u);
  // The second LI closed the first: both are children of the UL.
  EXPECT_EQ(items[0].p_ox, lists[0].ox);
  EXPECT_EQ(items[1].p_ox, lists[0].ox);
  EXPECT_GT(items[1].content.y, items[0].content.y);
  const std::vector<ro_box_s> hanging = records_of_kind(RO_LIST_MARKER);
  ASSERT_EQ(hanging.size(), 3u);
  // The bullet starts 240 units left of the item's border edge and the number of the ordered list
  // 160 units left of it, so the two kinds of marker have different offsets.
  EXPECT_EQ(hanging[0].a_x, items[0].border.x - 240);
  EXPECT_EQ(hanging[2].a_x, items[2].border.x - 160);
  EXPECT_EQ(lines(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(SectionCompose, HiddenContentIsSkippedUnlessShown) {
  struct {
    const char* body;
    uint32_t options2;
    std::vector<std::string> lines;
  } cases[] = {
      {"<DIV style=\"display: none\">hidden</DIV>shown", 0, {"shown"}},
      {"<DIV style=\"display: none\">hidden</DIV>shown", COMPOSE_SHOW_HIDDEN, {"hidden shown"}},
      // Its own element nested inside does not end it.
      {"<DIV style=\"display:none\"><DIV>in</DIV>still</DIV>after", 0, {"after"}},
      {"<SPAN style=\"display:none\">a<B>b</B></SPAN>c", 0, {"c"}},
      // An empty element hides nothing after it.
      {"<IMG style=\"display:none\" SRC=\"x.png\" ALT=\"\">after", 0, {"after"}},
      // Hidden up to the end of an unclosed element.
      {"before<DIV style=\"display:none\">never closed", 0, {"before"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    compose_html(std::string("<HTML><BODY>") + c.body + "</BODY></HTML>", c.options2);
    // Empty lines are left out, so a case states which words remain and not how many lines the
    // boxes around them open.
    std::vector<std::string> words;
    for (const std::string& line : lines())
      if (!line.empty()) words.push_back(line);
    // For the case with COMPOSE_SHOW_HIDDEN the check is that some run contains the hidden word;
    // its line list is not compared.
    if (c.options2) {
      // Shown, it is composed with the rest.
      bool hidden_shown = false;
      for (const section_run& run : runs()) hidden_shown |= run.text.find("hidden") != std::string::npos;
      EXPECT_TRUE(hidden_shown);
    } else {
      EXPECT_EQ(words, c.lines);
    }
  }
}

TEST_F(SectionCompose, TheRevisionMarkPseudoTag) {
  // Without semicolons the sequence for less-than, R and greater-than acts as a tag: it opens and
  // closes a box for element R, and its characters do not reach the line, which reads "a bb c".
  compose_html("<HTML><BODY>a &ltR&gtbb&lt/R&gt c</BODY></HTML>");
  const std::vector<box_state_s> marks = boxes_of("R");
  ASSERT_EQ(marks.size(), 1u);
  std::vector<std::string> inside;
  // Looks at the source of the individual runs as well, because the joined line alone would not
  // show whether a run had taken in part of the pseudo tag.
  for (const section_run& run : runs())
    if (run.record.p_ox >= 1 && !run.text.empty()) inside.push_back(run.text);
  EXPECT_EQ(lines(), std::vector<std::string>{"a bb c"});
  for (const std::string& text : inside) EXPECT_EQ(text.find("&lt"), std::string::npos) << text;
  // With a semicolon it is the entity.
  compose_html("<HTML><BODY>&lt;R&gt;</BODY></HTML>");
  EXPECT_TRUE(boxes_of("R").empty());
}

TEST_F(SectionCompose, RulesTakeWidthThicknessAndColour) {
  // SIZE counts pixels, so 4 gives 60 units; without it the rule is 30 thick, and SIZE=0 still
  // gives 10. A width beyond the content, such as 50000px, is cut to the content width. Colours
  // hold red in the lowest byte, so red is 0x0000FF. Giving a colour makes the rule solid just as
  // NOSHADE does.
  struct {
    const char* hr;
    int32_t width;  // -1: the content width, -2: half of it
    int32_t thickness;
    uint32_t color;
    bool solid;
    int align;  // 1 left, 2 right, 3 centre
  } cases[] = {
      {"<HR>", -1, 30, 0x808080, false, 3},
      {"<HR WIDTH=\"50%\" SIZE=4 NOSHADE>", -2, 60, 0x808080, true, 3},
      {"<HR WIDTH=100 COLOR=red ALIGN=left>", 1500, 30, 0x0000FF, true, 1},
      {"<HR WIDTH=100 ALIGN=right>", 1500, 30, 0x808080, false, 2},
      {"<HR WIDTH=100 ALIGN=justify>", 1500, 30, 0x808080, false, 3},
      // CSS text-align centres whatever ALIGN says.
      {"<HR WIDTH=100 ALIGN=left style=\"text-align: left\">", 1500, 30, 0x808080, false, 3},
      {"<HR style=\"width: 50000px; height: 2px; color: #00FF00\">", -1, 60, 0x00FF00, true, 3},
      {"<HR SIZE=0>", -1, 10, 0x808080, false, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hr);
    compose_html(std::string("<HTML><BODY>") + c.hr + "</BODY></HTML>");
    const std::vector<box_state_s> hr = boxes_of("HR");
    const std::vector<ro_box_s> rules = records_of_kind(RO_RULE);
    ASSERT_EQ(hr.size(), 1u);
    ASSERT_EQ(rules.size(), 1u);
    // The list of rules gives the object number; the record is read again as ro_display_s to reach
    // the width, height and object data.
    ro_display_s rule{};
    rule.size = RO_BOX_SIZE;
    ASSERT_EQ(object->get_object(rules[0].ox, &rule), 0);
    const int32_t content = hr[0].content.width;
    const int32_t width = c.width == -1 ? content : c.width == -2 ? content / 2 : c.width;
    EXPECT_EQ(rule.width, width);
    EXPECT_EQ(rule.height, c.thickness);
    uint32_t color = 0;
    // The colour is the first four bytes of the object data, copied out so that no alignment of
    // that area is assumed.
    std::memcpy(&color, rule.object_data, sizeof color);
    EXPECT_EQ(color, c.color);
    EXPECT_EQ((rule.flags & RULE_SOLID) != 0, c.solid);
    // With a content width of 9000 and a rule of 1500, left adds 0 to the content edge, right adds
    // 7500 and centre adds 3750.
    const int32_t x = c.align == 1 ? hr[0].content.x : c.align == 2 ? hr[0].content.x + content - width
                                                                    : hr[0].content.x + (content - width) / 2;
    EXPECT_EQ(rule.a_x, x);
    EXPECT_GE(hr[0].content.height, c.thickness);
  }
}

TEST_F(SectionCompose, LineBreaksKeepEmptyLines) {
  compose_html("<HTML><BODY>a<BR>b<BR><BR>c</BODY></HTML>");
  // The second of two breaks in a row ends a line with nothing on it, and that line is kept: 3
  // breaks give 4 lines.
  EXPECT_EQ(lines(), (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_EQ(object->section_counts.breaks, 3);
}

TEST_F(SectionCompose, LinksAreUnderlinedInTheLinkColour) {
  compose_html("<HTML><BODY LINK=\"#00FF00\"><A HREF=\"x.htm\">go</A> <A NAME=\"n\">here</A></BODY></HTML>");
  const std::vector<box_state_s> anchors = boxes_of("A");
  ASSERT_EQ(anchors.size(), 2u);
  // An anchor with HREF takes the LINK colour and the underline bit. One with only NAME is no
  // link, so it keeps the colour of style entry 0 and has no underline.
  const style_cache_s& link = object->style_entry(anchors[0].style);
  const style_cache_s& name = object->style_entry(anchors[1].style);
  EXPECT_EQ(link.fc, 0x0000FF00u);
  EXPECT_NE(link.decoration & 1u, 0u);
  EXPECT_EQ(name.decoration & 1u, 0u);
  EXPECT_EQ(name.fc, object->style_entry(0).fc);
  EXPECT_EQ(lines(), std::vector<std::string>{"go here"});
}

TEST_F(SectionCompose, ChildBlocksInheritTheLineHeight) {
  compose_html("<HTML><BODY><DIV STYLE=\"line-height: 30pt\"><DIV>x</DIV><DIV STYLE=\"line-height: normal\">y</DIV>"
               "</DIV></BODY></HTML>");
  const std::vector<box_state_s> blocks = boxes_of("DIV");
  ASSERT_EQ(blocks.size(), 3u);
  // 30 points are 600 units. The first inner DIV declares nothing and gets the same 600, while the
  // second resets it, and the cache stores normal as -1.
  EXPECT_EQ(object->style_entry(blocks[0].style).line_height, 600);
  EXPECT_EQ(object->style_entry(blocks[1].style).line_height, 600) << "inherited";
  EXPECT_EQ(object->style_entry(blocks[2].style).line_height, -1) << "normal again";
}

TEST_F(SectionCompose, AnXmlDeclarationNamesTheCharacterSet) {
  // Either kind of quote, capitals in the name and spaces around the equals sign are accepted. The
  // encoding counts only in a real XML declaration: a stylesheet instruction, or a declaration
  // inside a comment, leaves the character set at 0.
  const struct {
    const char* head;
    uint32_t charset;
  } cases[] = {
      {"<?xml version='1.0' encoding='utf-8'?>\r\n", DOC_CHARSET_UTF8},
      {"<?xml version=\"1.0\" encoding = \"UTF-8\" ?>", DOC_CHARSET_UTF8},
      {"<?xml version='1.0' encoding='windows-1252'?>\r\n", 3},
      {"<?xml version='1.0'?>\r\n", 0},
      {"<?xml-stylesheet href='a' encoding='utf-8'?>\r\n", 0},
      {"<!-- <?xml version='1.0' encoding='utf-8'?> -->\r\n", 0},
      {"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.head);
    compose_html(std::string(c.head) + "<HTML><BODY><P>text</P></BODY></HTML>");
    EXPECT_EQ(object->doc.charset, c.charset);
  }
  // A META charset still has the last word.
  compose_html("<?xml version='1.0' encoding='utf-8'?><HTML><HEAD><META CHARSET=\"ISO-8859-1\"></HEAD><BODY>x</BODY>"
               "</HTML>");
  EXPECT_EQ(object->doc.charset, 1u);
}

TEST_F(SectionCompose, TablesComposeInsideTheSection) {
  // The cell count guards the skipped parts: a TD inside hidden content, a SCRIPT or a MAP must
  // not become a cell. The measuring and the layout pass have to skip the same source, or they
  // would disagree on the number of cells.
  struct {
    const char* body;
    std::vector<std::string> lines;
    size_t cells;
  } cases[] = {
      {"<TABLE><TR><TD>x</TD><TD>y</TD></TR></TABLE>after", {"x", "y", "after"}, 2},
      // Text between the cells is no part of the table.
      {"<TABLE>junk<TR>more<TD>x</TD></TR></TABLE>", {"x"}, 1},
      // Tables left open end with the section.
      {"<TABLE><TR><TD>x<TABLE><TR><TD>y", {"x", "y"}, 2},
      {"<TABLE><TR><TD><UL><LI>x</UL></TD></TR></TABLE>", {"x"}, 1},
      // What the measuring pass read past between the cells is read past
      // when the table is laid out.
      {"<TABLE><DIV style=\"display:none\"><TD>h</TD></DIV><TR><TD>x</TD></TR></TABLE>", {"x"}, 1},
      {"<TABLE><SCRIPT>document.write('<td>s</td>')</SCRIPT><TR><TD>x</TD></TR></TABLE>", {"x"}, 1},
      {"<TABLE><MAP NAME=m><TD>m</TD></MAP><TR><TD>x</TD></TR></TABLE>", {"x"}, 1},
      // Stray table parts outside a table.
      {"</TD><TR><TD>x</TD></TR></TABLE>y", {"xy"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    compose_html(std::string("<HTML><BODY>") + c.body + "</BODY></HTML>");
    std::vector<std::string> shown;
    for (const section_run& run : runs())
      if (!run.text.empty()) shown.push_back(without_tags(run.text));
    EXPECT_EQ(shown, c.lines);
    EXPECT_EQ(boxes_of("TD").size(), c.cells);
    // Zero means that the table state was unwound, also in the cases whose tables are left open in
    // the source.
    EXPECT_EQ(object->table_mode, 0u);
  }
  compose_html("<HTML><BODY><TABLE>junk<TR><TD>x</TD></TR></TABLE></BODY></HTML>");
  const std::vector<box_state_s> tables = boxes_of("TABLE");
  ASSERT_EQ(tables.size(), 1u);
  // The stray text is not composed, but the table box keeps a flag saying that it was there.
  EXPECT_NE(tables[0].flags & BOX_TEXT_OUTSIDE_CELLS, 0u);
}

// A progress window whose user cancels at once.
class cancelling_progress : public progress {
 public:
  // Notes the call before it asks for the cancel, so a test can tell a cancelled compose from one
  // that did not report progress at all.
  int update(int percentage) override {
    updates.push_back(percentage);
    return ERROR_CANCEL;
  }
  std::vector<int> updates;
};

// A progress window that keeps what it was told.
class listening_progress : public progress {
 public:
  int update(int percentage) override {
    updates.push_back(percentage);
    return 0;
  }
  // Formats into a fixed buffer, where vsnprintf cuts anything longer than 255 characters, and
  // keeps just the latest message.
  int set_message(const char* format, ...) override {
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    last_message = text;
    return 0;
  }
  std::vector<int> updates;
  std::string last_message;
};

TEST_F(SectionCompose, TheProgressWindowFollowsTheLines) {
  std::string body;
  for (int i = 0; i < 40; ++i) body += "<P>line " + std::to_string(i) + "</P>\r\n";
  listening_progress window;
  ASSERT_EQ(open("<HTML><BODY>\r\n" + body + "</BODY></HTML>\r\n"), 0);
  // Set between open and compose_document, so the window is in place when composing begins.
  object->progress_window = &window;
  ASSERT_EQ(compose_document(), 0);
  ASSERT_GE(window.updates.size(), 10u);
  // Told only when the percentage grows, up to the last line's.
  for (size_t i = 1; i < window.updates.size(); ++i) EXPECT_GT(window.updates[i], window.updates[i - 1]);
  EXPECT_LE(window.updates.back(), 100);
  EXPECT_GE(window.updates.back(), 90);
  EXPECT_EQ(window.last_message, "Line 41 of 43");
}

TEST_F(SectionCompose, ACancelKeepsWhatWasComposed) {
  std::string body;
  for (int i = 0; i < 50; ++i) body += "<P>paragraph " + std::to_string(i) + "</P>\r\n";
  cancelling_progress window;
  ASSERT_EQ(open("<HTML><BODY>\r\n" + body + "<TABLE><TR><TD>x</TD></TR></TABLE></BODY></HTML>\r\n"), 0);
  object->progress_window = &window;
  // The code returned by update comes out of the compose unchanged, so a caller can tell a cancel
  // from success.
  EXPECT_EQ(compose_document(), ERROR_CANCEL);
  ASSERT_FALSE(window.updates.empty());
  // Leaving early must still close what was open: no table in progress, no boxes on the stack, and
  // links that pass the consistency check.
  EXPECT_EQ(object->table_mode, 0u);
  EXPECT_EQ(object->box_depth, 0);
  expect_consistent();
}

TEST_F(SectionCompose, MarkupThatNeverClosesIsText) {
  // The less-than sign is followed by a space, so it starts no tag and the words after it are not
  // lost.
  compose_html("<HTML><BODY>a < b</BODY></HTML>");
  EXPECT_EQ(lines(), std::vector<std::string>{"a < b"});
}

}  // namespace

namespace {

TEST_F(SectionCompose, BoxesOnALineOfMegabytes) {
  // One line longer than a line buffer, with boxes on both sides of a
  // megabyte comment.
  std::string body;
  for (int i = 0; i < 200; ++i) body += "<P>para</P>";
  body += "<!--" + std::string(1200000, 'x') + "-->";
  for (int i = 0; i < 200; ++i) body += "<P>para</P>";
  compose_html("<HTML><BODY>" + body + "<P>last</P></BODY></HTML>");
  const std::vector<box_state_s> paragraphs = boxes_of("P");
  // 200 before the comment, 200 after it and the last one. They share one source line, so the
  // later boxes start at positions beyond 1,200,000, far more than 16 bits can hold.
  ASSERT_EQ(paragraphs.size(), 401u);
  // The last box is found at its start through the document's attributes.
  const box_state_s& last = paragraphs.back();
  ro_header_s found[8] = {};
  // Goes in as the room in the array and comes back as the number of objects found, which bounds
  // the loop below.
  int32_t count = 8;
  ASSERT_EQ(object->get_objects_at_position(found, &count, last.s_x, last.s_y), 0);
  bool named = false;
  for (int32_t i = 0; i < count; ++i) named |= found[i].ox == last.ox;
  EXPECT_TRUE(named);
}

}  // namespace

namespace {

TEST_F(SectionCompose, PresentationalAttributesFillWhatCssLeaves) {
  // On a DIV, left, right and center go to the block alignment as 0, 2 and 3, while justify goes
  // to the text alignment as 4. On P and headings, ALIGN sets the text alignment. Font sizes are
  // in tenths of a point, so SIZE=7 gives 360, or 36 points.
  struct {
    const char* body;
    const char* element;
    int32_t font_size;  // tenths of a point, 0 not checked
    uint32_t color;     // 0xFF000000 not checked
    int text_align;     // 0 not checked
    int block_align;    // -1 not checked
  } cases[] = {
      {"<FONT SIZE=7>x</FONT>", "FONT", 360, 0xFF000000u, 0, -1},
      {"<FONT SIZE=\"+1\">x</FONT>", "FONT", 140, 0xFF000000u, 0, -1},
      {"<FONT SIZE=\"-2\">x</FONT>", "FONT", 75, 0xFF000000u, 0, -1},
      {"<FONT COLOR=red>x</FONT>", "FONT", 0, 0x000000FFu, 0, -1},
      // CSS wins over the attribute.
      {"<FONT COLOR=red style=\"color: #00FF00\" SIZE=7 style=\"\">x</FONT>", "FONT", 0, 0x0000FF00u, 0, -1},
      {"<P ALIGN=center>x</P>", "P", 0, 0xFF000000u, 3, -1},
      {"<P ALIGN=center style=\"text-align: right\">x</P>", "P", 0, 0xFF000000u, 2, -1},
      {"<H2 ALIGN=justify>x</H2>", "H2", 0, 0xFF000000u, 4, -1},
      {"<DIV ALIGN=justify>x</DIV>", "DIV", 0, 0xFF000000u, 4, 0},
      {"<DIV ALIGN=right>x</DIV>", "DIV", 0, 0xFF000000u, 0, 2},
      {"<DIV ALIGN=center>x</DIV>", "DIV", 0, 0xFF000000u, 0, 3},
      {"<DIV ALIGN=left>x</DIV>", "DIV", 0, 0xFF000000u, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    compose_html(std::string("<HTML><BODY>") + c.body + "</BODY></HTML>");
    const std::vector<box_state_s> boxes = boxes_of(c.element);
    ASSERT_EQ(boxes.size(), 1u);
    const style_cache_s& style = object->style_entry(boxes[0].style);
    if (c.font_size) {
      EXPECT_EQ(style.font.size, c.font_size);
    }
    if (c.color != 0xFF000000u) {
      EXPECT_EQ(style.fc, c.color);
    }
    if (c.text_align) {
      EXPECT_EQ(boxes[0].text_align, c.text_align);
    }
    // Zero is a real block alignment here, the one for left, so -1 marks the cases that leave it
    // unchecked.
    if (c.block_align >= 0) {
      EXPECT_EQ(boxes[0].block_align, c.block_align);
    }
  }
  // An unknown value is reported at level 3 and does not stop the compose.
  compose_html("<HTML><BODY><P ALIGN=sideways>x</P></BODY></HTML>");
  EXPECT_TRUE(has_message(messages, "3 Invalid ALIGN value")) << ::testing::PrintToString(messages);
}

TEST_F(SectionCompose, ElementsWhoseContentIsNotLaidOut) {
  compose_html("<HTML><BODY><P>a</P><SCRIPT>document.write(\"<b>no</b>\")</SCRIPT><P>b</P>"
               "<MAP NAME=m><AREA HREF=x>area text</MAP><P>c</P>"
               "<STYLE>.big { font-size: 20pt }</STYLE><SPAN CLASS=big>d</SPAN></BODY></HTML>");
  std::vector<std::string> words;
  for (const section_run& run : runs())
    if (!run.text.empty()) words.push_back(without_tags(run.text));
  EXPECT_EQ(words, (std::vector<std::string>{"a", "b", "c", "d"}));
  // The script's source is kept in the object, although none of it, including the markup in its
  // string, is composed.
  EXPECT_NE(object->script_text.find("document.write"), std::string::npos);
  // The STYLE element's rule applied to what followed it.
  const std::vector<box_state_s> spans = boxes_of("SPAN");
  ASSERT_EQ(spans.size(), 1u);
  // 20 points are 200 tenths, which shows that a STYLE element inside the body is read before the
  // elements after it are styled.
  EXPECT_EQ(object->style_entry(spans[0].style).font.size, 200);
  // The body's background went to the view.
  EXPECT_GE(view.background_calls, 1);
}

}  // namespace

namespace {

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST_F(SectionCompose, BadInputComposesConsistently) {
  struct {
    const char* name;
    std::string body;
    int result;
    // Boxes nested deeper than the check follows parents (100) are
    // reported as parent loops, and only those.
    bool deep;
  } cases[] = {
      {"10,000 nested blocks", repeated("<DIV>", 10000) + "deep", 0, true},
      {"10,000 nested lists", repeated("<UL><LI>", 10000) + "deep", 0, true},
      {"10,000 nested inline boxes", repeated("<B><I>", 5000) + "deep", 0, true},
      {"17 nested tables", repeated("<TABLE><TR><TD>", 17) + "deep" + repeated("</TD></TR></TABLE>", 17), 0, false},
      // The 513th discrete column ends the compose; what came before stays.
      {"600 columns", "<P>before</P><TABLE><TR>" + repeated("<TD>c</TD>", 600) + "</TR></TABLE>", ERROR_CONDITION, false},
      {"40 row spans", "<TABLE>" + repeated("<TR><TD ROWSPAN=40>s</TD><TD>c</TD></TR>", 40) + "</TABLE>", 0, false},
      {"misnested tags", "<B><P>a<I></B>b</P></I><TD>c</TR></TABLE></UL></LI>d", 0, false},
      {"stray table parts", "</TABLE></TR><TD>a<TH>b</TD><TR><CAPTION>c</CAPTION>", 0, false},
      {"huge widths and spans", "<TABLE WIDTH=99999999><TR><TD COLSPAN=99999 WIDTH=\"900%\">a</TD></TR></TABLE>"
                                "<HR WIDTH=2147483647 SIZE=2147483647><IMG WIDTH=99999999 HEIGHT=99999999>", 0, false},
      {"entity garbage", "&#; &#x; &#99999999999; &&&; &#xD800;&#xDFFF; &ltR&gt&ltR&gt &lt/R&gt&lt/R&gt&lt/R&gt", 0, false},
      {"broken UTF-8", "<META CHARSET=\"UTF-8\">a\xC3 \xE2\x82 \xF0\x9F\x98 \xFF\xFE b", 0, false},
      {"hidden to the end", "a<DIV style=\"display:none\"><DIV style=\"display:none\">", 0, false},
      {"lists without items", "<OL START=-5><OL START=99999999><LI VALUE=-1>x<LI VALUE=abc>y", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(open("<HTML><BODY>" + c.body + "</BODY></HTML>"), 0);
    // The expected result is part of the case: bad markup composes with 0, and only the table with
    // too many columns ends with ERROR_CONDITION.
    EXPECT_EQ(compose_document(), c.result);
    EXPECT_EQ(object->table_mode, 0u);
    EXPECT_EQ(object->box_depth, 0);
    std::vector<std::string> report;
    // The checker sends its findings line by line through this callback, so a failure can show
    // what was wrong. The lambda refers to a local vector, so the callback is cleared right after
    // the check, before that vector goes away.
    object->debug_output = [&report](const std::string& line) { report.push_back(line); };
    const int checked = object->check_object_thread();
    object->debug_output = nullptr;
    if (!c.deep) {
      EXPECT_EQ(checked, 0) << ::testing::PrintToString(report);
      // A compose that broke off has not reached all the text, so the test that each byte lies in
      // one run applies only where the result is 0.
      if (c.result == 0) expect_text_in_one_run();
      continue;
    }
    // For the deep cases the return value is not tested. Instead, each reported error has to be
    // the parent loop message, so any other damage still fails.
    for (const std::string& line : report) {
      if (line.find("Error") != std::string::npos) {
        EXPECT_NE(line.find("Parent Thread Loop Error"), std::string::npos) << line;
      }
    }
  }
  // The next compose of the same object starts clean.
  compose_html("<HTML><BODY><TABLE><TR><TD>x</TD></TR></TABLE></BODY></HTML>");
  EXPECT_EQ(boxes_of("TD").size(), 1u);
}

}  // namespace

namespace {

TEST_F(SectionCompose, RevisionsMarkTheirOwnBoxOnly) {
  struct {
    const char* body;
    uint32_t bits;  // of DEL or INS
  } cases[] = {
      {"<DEL>gone</DEL> <SPAN>after</SPAN>", AT_REVISION_DELETED},
      {"<INS>new</INS> <SPAN>after</SPAN>", AT_REVISION_MARKED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    compose_html(std::string("<HTML><BODY>") + c.body + "</BODY></HTML>");
    std::vector<box_state_s> marked = boxes_of("DEL");
    // A case contains either DEL or INS, so an empty first search means that the other element is
    // the one to look at.
    if (marked.empty()) marked = boxes_of("INS");
    const std::vector<box_state_s> after = boxes_of("SPAN");
    ASSERT_EQ(marked.size(), 1u);
    ASSERT_EQ(after.size(), 1u);
    // The mask leaves just the revision bits, so other attributes of the style do not matter. The
    // SPAN after the closed element must have none of them, or the mark would have leaked to its
    // neighbour.
    EXPECT_EQ(object->style_entry(marked[0].style).at & AT_REVISION_MASK, c.bits);
    EXPECT_EQ(object->style_entry(after[0].style).at & AT_REVISION_MASK, 0u);
  }
}

TEST_F(SectionCompose, AFormFeedBreaksThePageInFormFeedMode) {
  // Pagination is on in both rounds, so the form feed mode is the one difference between them:
  // with it the second paragraph lands one page later, without it both stay on the same page.
  for (bool mode : {false, true}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(open("<HTML><BODY><P>one</P>\f<P>two</P></BODY></HTML>"), 0);
    object->form_feed_mode = mode;
    object->pagination_mode = true;
    ASSERT_EQ(compose_document(), 0);
    const std::vector<box_state_s> paragraphs = boxes_of("P");
    ASSERT_EQ(paragraphs.size(), 2u);
    EXPECT_EQ(paragraphs[1].page - paragraphs[0].page, mode ? 1 : 0);
    expect_consistent();
  }
}

}  // namespace
