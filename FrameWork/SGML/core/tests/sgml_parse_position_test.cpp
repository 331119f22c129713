// The tokenizer's positions and navigation: what stands at a position,
// walking by elements, closing tags and sections, white space edits and the
// position guard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/SGML/core/tests/element_tokens.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

using namespace element_tokens;

namespace {

class ParsePosition : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(d.default_html(4, nullptr), 0);
    ASSERT_EQ(e.set_dtd(&d), 0);
    p.set_sgml_element_class(&e);
    p.set_default_item_buffer(buffer, sizeof buffer);
  }
  void map(const char* text) {
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(doc.map_string(text, &flags, nullptr), 0);
    ASSERT_EQ(p.set_mapped_data(&doc), 0);
  }
  std::string text_of() {
    std::string all;
    std::vector<char> line(1 << 16);
    for (int y = 0; y < doc.get_total_lines(); ++y) {
      int length = 0;
      doc.read_line(y, line.data(), &length);
      if (y) all += '\n';
      all.append(line.data(), static_cast<size_t>(length));
    }
    return all;
  }
  dtd d;
  sgml_element e;
  sgml_parse p;
  mapped_data doc;
  char buffer[4096] = {};
};

TEST_F(ParsePosition, WhatStandsAtAPosition) {
  map("ab<b class=x>cd&amp;e\n<td\n  width=5>z");
  struct row {
    int x, y;
    int tag, entity;    // results of the two searches
    int start_x, start_y;  // of the tag or entity found
  };
  const row rows[] = {
      {2, 0, 0, ERROR_EOD, 2, 0},           // on the "<"
      {5, 0, 0, ERROR_EOD, 2, 0},           // inside the tag
      {12, 0, 0, ERROR_EOD, 2, 0},          // on its ">"
      {13, 0, ERROR_EOD, ERROR_EOD, 0, 0},  // just after it
      {15, 0, ERROR_EOD, 0, 15, 0},         // on the "&"
      {19, 0, ERROR_EOD, 0, 15, 0},         // on the ";"
      {20, 0, ERROR_EOD, ERROR_EOD, 0, 0},  // after the entity
      {3, 2, 0, ERROR_EOD, 0, 1},           // a tag over two lines, from its second line
      {50, 0, ERROR_EOD, ERROR_EOD, 0, 0},  // beyond the line
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::to_string(r.x) + "," + std::to_string(r.y));
    EXPECT_EQ(p.get_tag_at_position(r.x, r.y), r.tag);
    if (r.tag == 0) {
      EXPECT_EQ(p.item_start_x, r.start_x);
      EXPECT_EQ(p.item_start_y, r.start_y);
    }
    EXPECT_EQ(p.get_entity_at_position(r.x, r.y), r.entity);
    if (r.entity == 0) {
      EXPECT_EQ(p.item_start_x, r.start_x);
    }
    EXPECT_EQ(p.get_sgml_at_position(r.x, r.y), r.tag == 0 || r.entity == 0 ? 0 : ERROR_EOD);
  }
  ASSERT_EQ(p.get_tag_at_position(3, 2), 0);
  EXPECT_EQ(e.data.element, TD);

  // Text may go in at a tag's "<" and an entity's "&", not inside them.
  const int insert[][3] = {{2, 0, 1}, {3, 0, 0}, {12, 0, 0}, {13, 0, 1}, {15, 0, 1}, {16, 0, 0}, {0, 2, 0}};
  for (const auto& c : insert) EXPECT_EQ(p.is_valid_pcdata_insert_position(c[0], c[1]), c[2]) << c[0] << "," << c[1];
}

// Markup written inside a comment is the comment's text: a position on it
// finds the comment, as the document reads from its top, however the
// comment's lines are written; a "<!--" never closed is no comment.
TEST_F(ParsePosition, ATagWrittenInsideACommentIsTheComments) {
  const std::vector<std::string> lines = {
      "<p>a<!-- <td width=5> -->b<td class=x>",  // a cell tag in a comment, then one after it
      "<!-- open",                              // a comment over three lines
      "  <span id=s> <b",
      "--><div>",
      "<!--> <tr> <!--- x ---> <b>",  // "<!-->" and "<!--->" are whole comments
      "<!-- never closed <span>",
  };
  std::string all;
  for (const std::string& line : lines) all += (all.empty() ? "" : "\n") + line;
  map(all.c_str());
  struct row {
    int y;
    const char* at;  // the position: the first character of this text on line y
    uint32_t element;
    int start_x, start_y;
  };
  const row rows[] = {
      {0, "<td width", TOKEN_MARKUP_COMMENT, 4, 0},   {0, "width", TOKEN_MARKUP_COMMENT, 4, 0},
      {0, "class", TD, 26, 0},                        {2, "id=s", TOKEN_MARKUP_COMMENT, 0, 1},
      {2, "b", TOKEN_MARKUP_COMMENT, 0, 1},           {3, "div", DIV, 3, 3},
      {4, "tr", TR, 6, 4},                            {4, "b>", B, 24, 4},
      {5, "span", SPAN, 18, 5},
  };
  for (const row& r : rows) {
    const int x = static_cast<int>(lines[static_cast<size_t>(r.y)].find(r.at));
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(r.y) + " " + r.at);
    ASSERT_EQ(p.get_tag_at_position(x, r.y), 0);
    EXPECT_EQ(e.data.element, r.element);
    EXPECT_EQ(p.item_start_x, r.start_x);
    EXPECT_EQ(p.item_start_y, r.start_y);
  }
}

// The comments found are those of the text as it now stands: an opener
// taken away or put in before a tag changes what the tag is.
TEST_F(ParsePosition, ATagIsReadInTheDocumentAsItNowStands) {
  map("<p><!-- x <td> y --></p>\n<td> -->");
  ASSERT_EQ(p.get_tag_at_position(11, 0), 0);
  EXPECT_EQ(e.data.element, TOKEN_MARKUP_COMMENT);
  ASSERT_EQ(p.get_tag_at_position(1, 1), 0);
  EXPECT_EQ(e.data.element, TD);
  ASSERT_EQ(doc.write_line(0, "<p> x <td> y --></p>", nullptr), 0);
  ASSERT_EQ(p.get_tag_at_position(7, 0), 0);
  EXPECT_EQ(e.data.element, TD);
  // A line put in above: the cell below it is now in a comment.
  ASSERT_EQ(doc.insert_line(1, "<!--"), 0);
  ASSERT_EQ(p.get_tag_at_position(1, 2), 0);
  EXPECT_EQ(e.data.element, TOKEN_MARKUP_COMMENT);
  EXPECT_EQ(p.item_start_y, 1);
  ASSERT_EQ(doc.write_line(0, "<p><!-- x <td> y --></p>", nullptr), 0);
  ASSERT_EQ(p.get_tag_at_position(11, 0), 0);
  EXPECT_EQ(e.data.element, TOKEN_MARKUP_COMMENT);
}

// A line the parser read before the document was written is read again:
// walking back from a position, or finding the tag there, after an edit of
// the line that the last question ended on gives the tags the line holds
// now, whether lines are copied or read in place (then the old text may be
// gone with the store it stood in).
TEST_F(ParsePosition, ALineWrittenSinceItWasReadIsReadAgain) {
  struct row {
    const char* question;
    bool in_place;
  };
  const row rows[] = {{"previous", false}, {"previous", true}, {"at", false}, {"at", true}};
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.question) + (r.in_place ? " in place" : " copied"));
    map("<p>x\n<b>y");
    p.set_read_in_place(r.in_place ? 1 : 0);
    // The walk reads line 1 and stays on it.
    ASSERT_EQ(p.previous_element(nullptr, 0, 1, 1), 0);
    ASSERT_EQ(e.data.element, B);
    ASSERT_EQ(doc.write_line(1, "zz<div class=c>y", nullptr), 0);
    if (std::string(r.question) == "previous") {
      ASSERT_EQ(p.previous_element(nullptr, 0, 16, 1), 0);
    } else {
      ASSERT_EQ(p.get_tag_at_position(9, 1), 0);
    }
    EXPECT_EQ(e.data.element, DIV);
    EXPECT_EQ(p.item_start_x, 2);
    EXPECT_EQ(p.item_start_y, 1);
    p.set_read_in_place(0);
  }
}

// Each document's comments are its own: questions about two documents in
// turn, and a document mapped again with other text, are answered by the
// text each holds now.
TEST_F(ParsePosition, EachDocumentsCommentsAreItsOwn) {
  const char* commented = "<p><!-- x <td> y --></p>";
  const char* plain = "<p>---- x <td> y --></p>";
  map(commented);
  mapped_data other;
  uint64_t flags = MD_MAP_KEEP_TABS;
  ASSERT_EQ(other.map_string(plain, &flags, nullptr), 0);
  sgml_parse q;
  q.set_sgml_element_class(&e);
  ASSERT_EQ(q.set_mapped_data(&other), 0);
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(p.get_tag_at_position(11, 0), 0);
    EXPECT_EQ(e.data.element, TOKEN_MARKUP_COMMENT) << round;
    ASSERT_EQ(q.get_tag_at_position(11, 0), 0);
    EXPECT_EQ(e.data.element, TD) << round;
  }
  map(plain);
  ASSERT_EQ(p.get_tag_at_position(11, 0), 0);
  EXPECT_EQ(e.data.element, TD);
}

TEST_F(ParsePosition, ParametersAtAPosition) {
  map("x<td width=5 class=ab>");
  uint32_t word = 0;
  EXPECT_GE(p.get_parameter_at_position(3, 0, 0x3000015Cu, &word), 0);  // WIDTH
  EXPECT_NE(word, 0u);
  char text[32] = "stale";
  EXPECT_GE(p.get_parameter_at_position(1, 0, 0x30000081u, text, sizeof text), 0);  // CLASS
  EXPECT_STREQ(text, "ab");
  EXPECT_EQ(p.get_parameter_at_position(-1, 0, 0x30000081u, text, sizeof text), 0);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(e.data.element, 0u);
  sgml_parse unbound;
  EXPECT_EQ(unbound.get_parameter_at_position(0, 0, 1, &word), ERROR_CONDITION);
}

TEST_F(ParsePosition, WalkingByElements) {
  map("<p>a <b>x</b>\n&nbsp; y<div>");
  ASSERT_EQ(p.previous_element(nullptr, 0, 0, 1), 0);
  EXPECT_EQ(e.data.element, closing(B));  // </b>
  ASSERT_EQ(p.previous_element(nullptr, 0, -1, -1), 0);
  EXPECT_EQ(e.data.element, B);
  ASSERT_EQ(p.previous_element(nullptr, 0, -1, -1), 0);
  EXPECT_EQ(e.data.element, P);
  EXPECT_EQ(p.previous_element(nullptr, 0, -1, -1), ERROR_EOD);

  const uint32_t list1[] = {DIV, 0}, list2[] = {TR, P, 0};
  EXPECT_EQ(p.look_back_for_element(nullptr, 0, 10, 1, list1, list2, -1), 0x10000);  // inside <div>
  EXPECT_EQ(p.look_back_for_element(nullptr, 0, 8, 1, list1, list2, -1), 0x20001);
  EXPECT_EQ(p.look_back_for_element(nullptr, 0, 8, 1, list1, nullptr, -1), ERROR_EOD);
  EXPECT_EQ(p.look_back_for_element(nullptr, 0, 8, 1, list2, nullptr, 0), ERROR_EOD);  // P is a line up

  EXPECT_EQ(p.find_next_element(DIV, 0, 0), 0);
  EXPECT_EQ(p.item_start_y, 1);
  const uint32_t list[] = {P, B, 0};
  EXPECT_EQ(p.find_next_element(list, 1, 0), 1);

  int x = 0, y = 0;
  ASSERT_EQ(p.next_non_tag_element(&x, &y), 0);
  EXPECT_EQ(x, 3);
  x = 8, y = 0;
  ASSERT_EQ(p.next_pcdata(&x, &y, 0), 0);  // from "x": itself
  x = 9;
  ASSERT_EQ(p.next_pcdata(&x, &y, 0), 0);
  EXPECT_EQ(y, 1);  // the entity
  EXPECT_EQ(x, 0);
  x = 9, y = 0;
  ASSERT_EQ(p.next_pcdata(&x, &y, 1), 0);  // passes over &nbsp;
  EXPECT_EQ(x, 7);

  // Skipping to text: out of a tag and over white space, across lines.
  struct skip_row {
    int x, y, rc, to_x, to_y;
  };
  const skip_row skips[] = {
      {1, 0, 0, 3, 0},          // inside "<p>": to "a"
      {3, 0, ERROR_EOD, 3, 0},  // already at text
      {4, 0, 0, 5, 0},          // over the blank
      {13, 0, 0, 0, 1},         // end of line 0 to line 1
      {99, 9, ERROR_EOD, 13, 1},  // beyond the data: the last line's end
  };
  for (const skip_row& s : skips) {
    x = s.x;
    y = s.y;
    EXPECT_EQ(p.skip_to_text(&x, &y), s.rc) << s.x << "," << s.y;
    EXPECT_EQ(x, s.to_x) << s.x << "," << s.y;
    EXPECT_EQ(y, s.to_y) << s.x << "," << s.y;
  }

  EXPECT_EQ(sgml_parse::scan_element_list(list, closing(B), 0), ERROR_EOD);
  EXPECT_EQ(sgml_parse::scan_element_list(list, closing(B), 2), 1);
  EXPECT_EQ(sgml_parse::scan_element_list(list, closing(B), 3), 1);
  EXPECT_EQ(sgml_parse::scan_element_list(list, B, 4), ERROR_CONDITION);
}

// Walking back, tags written inside a comment are the comment's text: the
// element before a position inside or after the comment is the comment, as
// the document reads from its top, and the walk goes on before it (a
// comment over lines, a position inside a tag in one); a "<!--" never
// closed is no comment.
TEST_F(ParsePosition, WalkingBackPassesOverTagsInComments) {
  constexpr uint32_t A = 0x10000001u, I = 0x1000003Au;
  const std::vector<std::string> lines = {
      "<p>a<!-- <b>x</b> -->y<i>z",
      "<!-- <a href=c>",
      "  old</a> --> <td>",
      "<!-- never closed <span>",
  };
  std::string all;
  for (const std::string& line : lines) all += (all.empty() ? "" : "\n") + line;
  map(all.c_str());
  const auto column = [&](int y, const char* at) {
    return static_cast<int>(lines[static_cast<size_t>(y)].find(at));
  };
  struct row {
    int y;
    const char* at;  // the walk starts at the first character of this text on line y
    uint32_t element;
    int start_x, start_y;
  };
  const row rows[] = {
      {0, "y<i>", TOKEN_MARKUP_COMMENT, 4, 0},   // after a comment of one line
      {0, "x</b>", TOKEN_MARKUP_COMMENT, 4, 0},  // inside it
      {0, "z", I, 22, 0},                        // after a tag that follows it
      {2, "old", TOKEN_MARKUP_COMMENT, 0, 1},    // inside a comment over two lines
      {1, "href", TOKEN_MARKUP_COMMENT, 0, 1},   // inside a tag inside it
      {2, " <td>", TOKEN_MARKUP_COMMENT, 0, 1},  // just after its "-->"
      {2, "td>", TD, 14, 2},                     // a tag after the comment
      {3, "span", SPAN, 18, 3},                  // after a "<!--" never closed
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::to_string(r.y) + " " + r.at);
    ASSERT_EQ(p.previous_element(nullptr, 0, column(r.y, r.at) + 1, r.y), 0);
    EXPECT_EQ(e.data.element, r.element);
    EXPECT_EQ(p.item_start_x, r.start_x);
    EXPECT_EQ(p.item_start_y, r.start_y);
  }
  // The whole walk from the end, and the look back over a comment to the
  // element looked for.
  std::vector<uint32_t> walked;
  for (int rc = p.previous_element(nullptr, 0, 99, 3); rc == 0; rc = p.previous_element(nullptr, 0, -1, -1))
    walked.push_back(e.data.element);
  EXPECT_EQ(walked, (std::vector<uint32_t>{SPAN, TOKEN_MARKUP_COMMENT, TD, TOKEN_MARKUP_COMMENT, I,
                                           TOKEN_MARKUP_COMMENT, P}));
  const uint32_t links[] = {A, 0}, paragraphs[] = {P, 0};
  EXPECT_EQ(p.look_back_for_element(nullptr, 0, column(2, "old"), 2, links, paragraphs, -1), 0x20000);
  EXPECT_EQ(p.item_start_y, 0);

  // Only a comment before the position: the comment, then nothing.
  map("<!-- <b>x</b> -->x");
  ASSERT_EQ(p.previous_element(nullptr, 0, 18, 0), 0);
  EXPECT_EQ(e.data.element, TOKEN_MARKUP_COMMENT);
  EXPECT_EQ(p.previous_element(nullptr, 0, -1, -1), ERROR_EOD);
}

TEST_F(ParsePosition, ClosingTags) {
  map("<p>a<b>b</b><div>");
  edit_area_s area{};
  EXPECT_EQ(p.find_closing_element(0, 0, P, nullptr, &area), static_cast<int>(0x80000002u));
  EXPECT_EQ(e.data.element, DIV);
  EXPECT_EQ(area.start_x, 8);  // </b>
  EXPECT_EQ(area.end_x, 12);
  const uint32_t stops[] = {TD, 0};
  EXPECT_EQ(p.find_closing_element(0, 0, P, stops, &area), ERROR_EOD);
  map("<p>a<p>b</p>");
  EXPECT_EQ(p.find_closing_element(0, 0, P, stops, &area), static_cast<int>(0x80000001u));
  EXPECT_EQ(p.find_closing_element(4, 0, P, stops, &area), 0);
  EXPECT_EQ(area.start_x, 7);

  struct content_row {
    const char* document;
    uint32_t flags;
    int rc;
    const char* text;
    edit_area_s area, inner;
  };
  const content_row rows[] = {
      {"<div>a <div>b</div> c</div>", 0x02, 0, "a b c", {0, 0, 27, 0}, {5, 0, 21, 0}},
      {"<div>a <div>b</div> c</div>", 0, 0, "a <div>b</div> c", {0, 0, 27, 0}, {5, 0, 21, 0}},
      {"<div>a <b>b</b><br>c</div>", 0x02 | 0x40, 0, "a b\rc", {0, 0, 26, 0}, {5, 0, 20, 0}},
      {"<div>x&amp;y</div>", 0x01 | 0x20, 0, "<div>x&y</div>", {0, 0, 18, 0}, {5, 0, 12, 0}},
      {"<div>x\n  y</div>", 0x10, 0, "x\r  y", {0, 0, 9, 1}, {5, 0, 3, 1}},
      {"<br/>", 0, 0, "", {0, 0, 5, 0}, {5, 0, 5, 0}},
      {"<div>a <b>b", 0x02, ERROR_SOFT, "a b", {0, 0, -1, -1}, {5, 0, -1, -1}},
  };
  for (const content_row& r : rows) {
    SCOPED_TRACE(r.document);
    map(r.document);
    char text[256] = "stale";
    edit_area_s found{0, 0, -1, -1}, inner{};
    EXPECT_EQ(p.find_closing_element(&found, text, sizeof text, r.flags, &inner), r.rc);
    EXPECT_STREQ(text, r.text);
    EXPECT_EQ(found.end_x, r.area.end_x);
    EXPECT_EQ(found.end_y, r.area.end_y);
    EXPECT_EQ(inner.start_x, r.inner.start_x);
    EXPECT_EQ(inner.end_x, r.inner.end_x);
    EXPECT_EQ(inner.end_y, r.inner.end_y);
  }
}

// Copied text holds the characters of the entities, under HTML and XHTML
// DTDs alike: a non-breaking space becomes the byte 0xA0, a character
// beyond one byte stays as written.
TEST(SectionContent, EntitiesBecomeTheirCharacters) {
  struct row {
    uint32_t kind;
    const char* html;
    const char* text;
  } rows[] = {
      {4, "<p>a&nbsp;b</p>", "a\xA0" "b"},
      {6, "<p>a&nbsp;b</p>", "a\xA0" "b"},
      {2, "<p>a&nbsp;b&#160;c&copy;</p>", "a\xA0" "b\xA0" "c\xA9"},
      {6, "<p>&lt;&amp;&euro;&#x4E2D;</p>", "<&\x80&#x4E2D;"},
      {4, "<p>x&bogus;y</p>", "x&bogus;y"},
  };
  for (const row& r : rows) {
    dtd d;
    ASSERT_EQ(d.default_html(r.kind, nullptr), 0);
    sgml_element e;
    ASSERT_EQ(e.set_dtd(&d), 0);
    sgml_parse p;
    p.set_sgml_element_class(&e);
    mapped_data doc;
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(doc.map_string(r.html, &flags, nullptr), 0);
    ASSERT_EQ(p.set_mapped_data(&doc), 0);
    char text[256];
    ASSERT_EQ(p.get_section_content(text, sizeof text, 1, 1), 0) << r.html;
    EXPECT_STREQ(text, r.text) << r.kind << " " << r.html;
  }
}

TEST_F(ParsePosition, Sections) {
  map("<p>a&amp;b</p><p>c</p>");
  char text[256];
  ASSERT_EQ(p.get_section_content(text, sizeof text, 1, 1), 0);
  EXPECT_STREQ(text, "a&b\r\rc");
  map("<table><tr><td>1<td>2 <tr><td>3</table>");
  ASSERT_EQ(p.get_section_content(text, sizeof text, 1, 0), 0);
  EXPECT_STREQ(text, "1\t2\r3");
  map("<b>a</b>\n&amp;");
  ASSERT_EQ(p.get_section_content(text, sizeof text, 0, 0), 0);
  EXPECT_STREQ(text, "<b>a</b> &amp;");
  ASSERT_EQ(p.set_data_range(0, 0, -1, -1), 0);
  ASSERT_EQ(p.get_section_html(text, sizeof text), 0);
  EXPECT_STREQ(text, "<b>a</b>\r&amp;");
  ASSERT_EQ(p.set_data_range(0, 0, -1, -1), 0);
  EXPECT_EQ(p.get_section_html(text, 5), ERROR_OVERFLOW);
  EXPECT_STREQ(text, "<b>a");
  // A selection starting before the text reads from its first character.
  for (const edx_select_s selection : {edx_select_s{0, -5, 0, 3, 0}, edx_select_s{-2, 0, 0, 3, 0}}) {
    ASSERT_EQ(p.set_data_range(&selection), 0);
    ASSERT_EQ(p.get_section_html(text, sizeof text), 0);
    EXPECT_STREQ(text, "<b>");
  }
  xStringPool pool;
  ASSERT_EQ(p.set_data_range(3, 0, 4, 1), 0);
  ASSERT_EQ(p.get_section_html(&pool), 0);
  EXPECT_EQ(std::string(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size())), "a</b>\r&amp;");

  // The document text of the last item, line ends included.
  map("<td\n class=x>");
  ASSERT_EQ(p.next_item(), 0);
  xStringPool data;
  ASSERT_EQ(p.get_element_data(&data, -1), 0);
  EXPECT_EQ(std::string(data.get_string_pointer(0), static_cast<size_t>(data.get_pool_size())), "<td\r class=x>");
  int offset = -1;
  ASSERT_EQ(p.get_absolute_offset_end(&offset), 0);
  EXPECT_GT(offset, 10);

  sgml_parse unbound;
  EXPECT_EQ(unbound.get_section_content(text, sizeof text, 1, 1), ERROR_CONDITION);
  EXPECT_EQ(unbound.get_section_html(text, sizeof text), ERROR_CONDITION);
}

TEST_F(ParsePosition, CloseUpSpace) {
  struct row {
    const char* document;
    int x, y;
    const char* with;
    int rc;
    const char* after;
    int to_x, to_y;
  };
  const row rows[] = {
      {"a   b", 2, 0, " ", 0, "a b", 2, 0},
      {"a   b", 0, 0, "", ERROR_EOD, "a   b", 0, 0},
      {"a  \n  b", 0, 1, nullptr, 0, "ab", 1, 0},
      {"a  \n  b", 3, 0, "-", 0, "a-b", 2, 0},
      {"ab", 1, 0, "x", ERROR_EOD, "ab", 1, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.document);
    map(r.document);
    int x = r.x, y = r.y;
    EXPECT_EQ(p.close_up_space(&x, &y, r.with), r.rc);
    EXPECT_EQ(text_of(), r.after);
    EXPECT_EQ(x, r.to_x);
    EXPECT_EQ(y, r.to_y);
  }
}

TEST_F(ParsePosition, SavedPositions) {
  map("<p>\nab\ncd\nef");
  ASSERT_EQ(p.set_data_range(1, 0, 2, 3), 0);
  sgml_parse_state_s state{};
  ASSERT_EQ(p.save_position(&state), 0);
  ASSERT_EQ(p.set_data_range(0, 2, -1, -1), 0);
  ASSERT_EQ(p.restore_position(&state), 0);
  int x1, y1, x2, y2;
  p.get_data_range(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x2, 2);
  EXPECT_EQ(y2, 3);

  {
    sgml_parse_state guard;
    EXPECT_EQ(guard.push(), ERROR_CONDITION);  // no parser yet
    ASSERT_EQ(guard.push(&p), 0);
    ASSERT_EQ(p.set_parse_position(1, 1), 0);
    ASSERT_EQ(guard.push(), 0);
    ASSERT_EQ(p.set_parse_position(0, 2), 0);
    ASSERT_EQ(guard.push(), 0);
    ASSERT_EQ(guard.pop(), 0);
    int x, y;
    p.get_parse_position(&x, &y);
    EXPECT_EQ(y, 2);
    for (int i = 2; i < 7; ++i) ASSERT_EQ(guard.push(), 0);  // seven saved
    EXPECT_EQ(guard.push(), ERROR_OVERFLOW);  // the eighth
    ASSERT_EQ(p.set_parse_position(1, 3), 0);
  }
  int x, y;
  p.get_parse_position(&x, &y);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 0);
  sgml_parse_state empty;
  EXPECT_EQ(empty.pop(), ERROR_SOFT);
}

}  // namespace
