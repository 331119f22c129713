// Page breaks: the Page field text (the opening comment with its
// parameters, the footer of the page that ends, the header that carries the
// page break, the closing comment), the cell table by layout code, the
// breaks written without fields, and reading fields, kinds and areas back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_page_break.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"

namespace {

// Returning c_str() cuts the string at its end mark and drops the unused rest of the buffer. The
// check is an EXPECT because a failing ASSERT returns without a value, which does not compile in a
// function that returns a string.
std::string written(html_page_break& breaks, const hpb_entry_s* entry) {
  std::string out(HPB_TEXT_SIZE + 1, '\0');
  EXPECT_EQ(breaks.create_break_string(entry, out.data(), static_cast<int>(out.size())), 0);
  return out.c_str();
}

TEST(PageBreak, FieldTextByFlags) {
  platform::ui_set_quiet(true);
  html_page_break breaks;
  ASSERT_EQ(breaks.set_up_local_sgml(48), 0);
  const std::string footer = "    <div style=\"margin-bottom: 6pt\">";
  const std::string header = "    <div style=\"break-before: page; margin-top: 6pt\">";
  // This header has the top margin alone, the one above carries the page break too. The first page
  // gets this kind, as no page comes before it to break from.
  const std::string first_header = "    <div style=\"margin-top: 6pt\">";
  struct row {
    int first, last;
    const char* section;
    int new_section, page_no;
    const char* opening;
    bool has_footer, has_header, has_break;
  };
  // First leaves out the footer, as no page ends there, and Last leaves out the header; with both
  // set neither is written. A page_no of 0 gives no Value parameter, and NewSection comes before
  // First and Last in the options.
  const row rows[] = {
      {0, 0, "", 0, 0, "<!-- Field: Page; Sequence: 1 -->\r", true, true, true},
      {1, 0, "", 0, 0, "<!-- Field: Page; Sequence: 1; Options: First -->\r", false, true, false},
      {0, 1, "Notes", 0, 7, "<!-- Field: Page; Sequence: 1; Section: Notes; Options: Last; Value: 7 -->\r", true,
       false, false},
      {1, 1, "", 1, 0, "<!-- Field: Page; Sequence: 1; Options: NewSection First Last -->\r", false, false, false},
  };
  for (const row& r : rows) {
    hpb_entry_s entry{};
    entry.sequence = 1;
    entry.first_flag = r.first;
    entry.last_flag = r.last;
    entry.sns_flag = r.new_section;
    entry.page_no = r.page_no;
    std::snprintf(entry.section, sizeof entry.section, "%s", r.section);
    const std::string text = written(breaks, &entry);
    // rfind from position 0 can match at the start alone, so this tests for a prefix.
    EXPECT_EQ(text.rfind(r.opening, 0), 0u) << text;
    EXPECT_EQ(text.find(footer) != std::string::npos, r.has_footer) << text;
    EXPECT_EQ(text.find(header) != std::string::npos, r.has_break) << text;
    EXPECT_EQ(text.find(header) != std::string::npos || text.find(first_header) != std::string::npos, r.has_header)
        << text;
    // Four spaces and the 21 characters of the closing comment make 25, so the text ends there
    // without a line end.
    EXPECT_EQ(text.size() - text.rfind("    <!-- Field: /Page -->"), 25u) << text;
  }
}

TEST(PageBreak, CellTablesByLayout) {
  html_page_break breaks;
  ASSERT_EQ(breaks.set_up_local_sgml(48), 0);
  // Arrays and not literals, because the text pointers of an entry are not const.
  char a[] = "Left", b[] = "Middle", c[] = "Right";
  struct row {
    int format;
    char *text_a, *text_b, *text_c;
    const char* cells;
  };
  // A missing text leaves a cell with a no-break space, so the widths, 33 + 34 + 33 or twice 50,
  // still add up to 100.
  const row rows[] = {
      {HPB_FORMAT_LEFT_RIGHT, a, nullptr, c,
       "<td style=\"text-align: left; width: 50%\">Left</td><td style=\"text-align: right; width: 50%\">Right</td>"},
      {HPB_FORMAT_THREE, a, b, nullptr,
       "<td style=\"text-align: left; width: 33%\">Left</td><td style=\"text-align: center; width: 34%\">Middle</td>"
       "<td style=\"text-align: right; width: 33%\">&nbsp;</td>"},
      // No known layout: the texts present decide; two show as left and right.
      {9, nullptr, b, c,
       "<td style=\"text-align: left; width: 50%\">&nbsp;</td><td style=\"text-align: right; width: 50%\">Right</td>"},
  };
  for (const row& r : rows) {
    hpb_entry_s entry{};
    // The last break has a footer but no header, so a match can come from the footer's cells
    // alone.
    entry.last_flag = 1;
    entry.footer.format = r.format;
    entry.footer.text_a = r.text_a;
    entry.footer.text_b = r.text_b;
    entry.footer.text_c = r.text_c;
    const std::string text = written(breaks, &entry);
    EXPECT_NE(text.find(r.cells), std::string::npos) << text;
  }
  // Without a bundle nothing can be composed.
  html_page_break bare;
  char out[16];
  EXPECT_EQ(bare.create_break_string(nullptr, out, sizeof out), ERROR_CONDITION);
}

}  // namespace

namespace {

// A document held by a bundle of its own, read by a page-break object set
// up over it the way callers do.
class PageBreakRead : public ::testing::Test {
 protected:
  void SetUp() override { platform::ui_set_quiet(true); }
  void load(const std::string& html) {
    ASSERT_EQ(holder.set_string(html.c_str()), 0);
    ASSERT_EQ(breaks.set_mapped_data(holder.own_document), 0);
  }
  // Puts the parser after the first item of the document.
  void read_first_item() {
    sgml_parse& p = breaks.get_sgml_access()->parse;
    p.set_data_range(0, 0, -1, -1);
    sgml_access* a = breaks.get_sgml_access();
    // Steps over white space and leaves the parser on the first real item, which the functions for
    // the kind and the area then look at. On an empty document next_item fails and the loop ends.
    while (p.next_item(a->get_item_buffer(), a->get_item_buffer_size()) == 0 && p.item_type == SPI_TYPE_SPACE) {
    }
  }
  int area_of_first_item(edit_area_s* area) {
    read_first_item();
    return breaks.get_page_break_area(area);
  }
  int read_whole(hpb_entry_p_s* record) {
    edit_area_s all{0, 0, -1, -1};
    return breaks.read_break_string(&all, record);
  }
  std::string field_text(html_page_break& writer, const hpb_entry_s& entry) {
    std::string out(HPB_TEXT_SIZE + 1, '\0');
    EXPECT_EQ(writer.create_break_string(&entry, out.data(), static_cast<int>(out.size())), 0);
    return out.c_str();
  }

  sgml_access holder;
  html_page_break breaks;
};

TEST_F(PageBreakRead, WrittenBreaksReadBack) {
  // The writer has a bundle of its own, apart from the document that breaks reads, so what comes
  // back has passed through the text alone.
  html_page_break writer;
  ASSERT_EQ(writer.set_up_local_sgml(48), 0);
  char left[] = "Company <b>A</b>", center[] = "Page 4", right[] = "2024", only[] = "Notes";
  hpb_entry_s entry{};
  entry.sequence = 4;
  entry.sns_flag = 1;
  entry.page_no = 9;
  std::snprintf(entry.section, sizeof entry.section, "%s", "Part II");
  entry.footer.format = HPB_FORMAT_THREE;
  entry.footer.text_a = left;
  entry.footer.text_b = center;
  entry.footer.text_c = right;
  entry.footer.space = 0x80000190u;
  std::snprintf(entry.footer.style_default.font_family, 128, "%s", "Arial");
  entry.footer.style_default.font_size = 0x800003E8u;
  entry.footer.style_default.bold = 1;
  entry.footer.style_default.padding_top = 0xFFFFFFFFu;
  entry.header.format = HPB_FORMAT_RIGHT;
  entry.header.text_c = only;
  entry.header.space = 0x80000258u;
  load(field_text(writer, entry));
  auto record = std::make_unique<hpb_entry_p_s>();
  ASSERT_EQ(read_whole(record.get()), 0);
  EXPECT_EQ(record->sequence, 4);
  EXPECT_EQ(record->page_no, 9);
  EXPECT_EQ(record->sns_flag, 1);
  EXPECT_EQ(record->first_flag, 0);
  EXPECT_STREQ(record->section, "Part II");
  // No field parameter names the layout; the reader works it out from the alignment of the cells.
  EXPECT_EQ(record->footer.format, HPB_FORMAT_THREE);
  EXPECT_STREQ(record->footer.text_a, "Company <b>A</b>");
  EXPECT_STREQ(record->footer.text_b, "Page 4");
  EXPECT_STREQ(record->footer.text_c, "2024");
  EXPECT_EQ(record->footer.space, 0x80000190u);
  EXPECT_STREQ(record->footer.style_default.font_family, "Arial");
  EXPECT_EQ(record->footer.style_default.font_size, 0x800003E8u);
  EXPECT_EQ(record->footer.style_default.bold, 1);
  EXPECT_EQ(record->footer.style_default.italic, 0);
  EXPECT_EQ(record->header.format, HPB_FORMAT_RIGHT);
  EXPECT_STREQ(record->header.text_c, "Notes");
  EXPECT_EQ(record->header.space, 0x80000258u);
  // Every text that was not read is an empty string in the record's area.
  ASSERT_NE(record->header.text_a, nullptr);
  EXPECT_STREQ(record->header.text_a, "");
  EXPECT_STREQ(record->text_area, "--");
}

TEST_F(PageBreakRead, CellAlignmentGivesTheLayout) {
  // Options: Last lets the field end after one block, with no header. The margin is at the top
  // here but at the bottom in written footers, and the reader takes the space from either: 2pt is
  // 200 hundredths, 0x800000C8.
  const std::string open = "<!-- Field: Page; Sequence: 2; Options: Last -->\r<div style=\"margin-top: 2pt\">";
  struct row {
    const char* cells;
    int format;
    // A text goes to a, b or c by the alignment of its cell, and a first cell without one counts
    // as centred. Runs of spaces and line ends inside a text shrink to one space, while markup
    // stays.
    const char *a, *b, *c;
  } rows[] = {
      {"<td style=\"text-align: left\">L</td><td style=\"text-align: right\">R</td>", HPB_FORMAT_LEFT_RIGHT, "L", "",
       "R"},
      {"<td>Only</td>", HPB_FORMAT_CENTER, "", "Only", ""},
      // A second unaligned cell is dropped.
      {"<td>One</td><td>Two</td>", HPB_FORMAT_CENTER, "", "One", ""},
      {"<td style=\"text-align: left\">x  <i>y</i>\r z</td>", HPB_FORMAT_LEFT, "x <i>y</i> z", "", ""},
      // Left and centre alone keep the layout the record had (zero).
      {"<td style=\"text-align: left\">L</td><td style=\"text-align: center\">C</td>", 0, "L", "C", ""},
  };
  for (const row& r : rows) {
    load(open + "<table><tr>" + r.cells + "</tr></table></div>\r<!-- Field: /Page -->");
    auto record = std::make_unique<hpb_entry_p_s>();
    ASSERT_EQ(read_whole(record.get()), 0) << r.cells;
    EXPECT_EQ(record->footer.format, r.format) << r.cells;
    EXPECT_STREQ(record->footer.text_a, r.a) << r.cells;
    EXPECT_STREQ(record->footer.text_b, r.b) << r.cells;
    EXPECT_STREQ(record->footer.text_c, r.c) << r.cells;
    EXPECT_EQ(record->footer.space, 0x800000C8u) << r.cells;
  }
}

TEST_F(PageBreakRead, MalformedFieldsGiveTheirCodes) {
  struct row {
    const char* html;
    // The code tells how far the reader got. In these rows a fault at the header has the number of
    // the same fault at the footer plus seven: 4 and B for a missing block, 5 and C for a wrong
    // tag, A and 11 for a block left open after a cell.
    uint32_t code;
  } rows[] = {
      {"", 0x84000001u},
      {"<p>text</p>", 0x84000002u},
      {"<!-- plain comment -->", 0x84000002u},
      {"<!-- Field: Sequence; Name: PageNo -->", 0x84000003u},
      {"<!-- Field: Page; Sequence: 1 -->", 0x84000004u},
      {"<!-- Field: Page; Sequence: 1 --><p>x</p>", 0x84000005u},
      {"<!-- Field: Page; Sequence: 1 --><div>", 0x84000007u},
      {"<!-- Field: Page; Sequence: 1 --><div><table><tr><td>cut", 0x84000009u},
      {"<!-- Field: Page; Sequence: 1 --><div><td>a</td>", 0x8400000Au},
      {"<!-- Field: Page; Sequence: 1 --><div><table>", 0x84000008u},
      {"<!-- Field: Page; Sequence: 1 --><div></div>", 0x8400000Bu},
      {"<!-- Field: Page; Sequence: 1 --><div></div><span>", 0x8400000Cu},
      {"<!-- Field: Page; Sequence: 1 --><div></div><div>", 0x8400000Eu},
      {"<!-- Field: Page; Sequence: 1 --><div></div><div><td>a</td>", 0x84000011u},
  };
  for (const row& r : rows) {
    load(r.html);
    auto record = std::make_unique<hpb_entry_p_s>();
    EXPECT_EQ(static_cast<uint32_t>(read_whole(record.get())), r.code) << r.html;
    // The reader sets this pointer even when it fails, so the text can be looked at after an error
    // code.
    EXPECT_NE(record->footer.text_b, nullptr) << r.html;
  }
  html_page_break bare;
  edit_area_s all{0, 0, -1, -1};
  auto record = std::make_unique<hpb_entry_p_s>();
  EXPECT_EQ(bare.read_break_string(&all, record.get()), ERROR_CONDITION);
}

TEST_F(PageBreakRead, FreeFormBlocksAndFullTextAreas) {
  // In free form a block is taken whole, markup and all, into text_free, and needs no cell table.
  // A block left open gives code 6 here, where the table reading of an open block gives 7.
  breaks.flags |= HPB_FREE_FORM;
  load("<!-- Field: Page; Sequence: 1; Options: Last -->\r<div><p>Free <b>form</b></p></div>\r"
       "<!-- Field: /Page -->");
  auto record = std::make_unique<hpb_entry_p_s>();
  ASSERT_EQ(read_whole(record.get()), 0);
  EXPECT_EQ(record->footer.format, HPB_FORMAT_FREE);
  EXPECT_STREQ(record->footer.text_free, "<p>Free <b>form</b></p>");
  load("<!-- Field: Page; Sequence: 1; Options: Last --><div><p>open");
  EXPECT_EQ(static_cast<uint32_t>(read_whole(record.get())), 0x84000006u);
  // A cell text larger than the record's text area stops the reader.
  breaks.flags &= ~HPB_FREE_FORM;
  load("<!-- Field: Page; Sequence: 1; Options: Last --><div><table><tr><td>" + std::string(9000, 'x') +
       "</td></tr></table></div>");
  EXPECT_EQ(read_whole(record.get()), ERROR_OVERFLOW);
  // The text that did not fit is left empty, not cut to the part that would have fitted.
  EXPECT_STREQ(record->footer.text_b, "");
}

TEST_F(PageBreakRead, KindsOfBreak) {
  // The high byte gives the type of the value and the low one the choice: 9 is Page under 38 but
  // part of a measure under 80, so testing the low byte alone would be wrong.
  EXPECT_EQ(html_page_break::is_css_page_break(0x38000003u), 0);  // Avoid
  EXPECT_EQ(html_page_break::is_css_page_break(0x38000001u), 0);  // All
  EXPECT_EQ(html_page_break::is_css_page_break(0x38000002u), 1);  // Always
  EXPECT_EQ(html_page_break::is_css_page_break(0x38000009u), 1);  // Page
  EXPECT_EQ(html_page_break::is_css_page_break(0x80000009u), 0);  // a measure
  struct row {
    const char* html;
    // The kind says which property is present, not whether it breaks: avoid gives
    // HPB_KIND_CSS_BEFORE too, and is_css_page_break judges the value. The id has to be in
    // capitals here, while map_pages takes pgbrk as well. Page-Caption is a kind of its own.
    int kind;
  } rows[] = {
      {"<!-- Field: Page; Sequence: 1 -->", HPB_KIND_PAGE_FIELD},
      {"<!-- Field: Page-Caption; Name: x -->", HPB_KIND_PAGE_CAPTION},
      {"<!-- Field: Sequence; Name: PageNo -->", HPB_KIND_NONE},
      {"<div id=\"PGBRK\">", HPB_KIND_LEGACY_GROUP},
      {"<div id=\"pgbrk\">", HPB_KIND_NONE},
      {"<p style=\"page-break-before: avoid\">", HPB_KIND_CSS_BEFORE},
      {"<p style=\"break-after: always\">", HPB_KIND_CSS_AFTER},
      {"<p style=\"page-break-inside: avoid\">", HPB_KIND_CSS_INSIDE},
      {"<p style=\"margin-top: 2pt\">", HPB_KIND_NONE},
      {"plain", HPB_KIND_NONE},
  };
  for (const row& r : rows) {
    load(r.html);
    read_first_item();
    EXPECT_EQ(breaks.get_page_break_type(nullptr), r.kind) << r.html;
  }
}

TEST_F(PageBreakRead, AreasOfBreaks) {
  struct row {
    const char* html;
    // Fields and old groups give 1 when their close is found, a CSS break gives its kind. Another
    // Page field before the close gives ERROR_EOD; a group inside a group, or five tables in one,
    // gives ERROR_SYNTAX.
    int result;
    int end_x;  // on line 0; -1 when the area is not closed
  } rows[] = {
      {"<!-- Field: Page; Sequence: 1 --><div>f</div><!-- Field: /Page --><p>", 1, 66},
      {"<!-- Field: Page; Sequence: 1 --><div>f</div><!-- Field: Page; Sequence: 2 -->", ERROR_EOD, -1},
      {"<div id=PGBRK><div id=FTR>f</div><div id=HDR><table></table></div></div><p>", 1, 72},
      {"<div id=PGBRK><div id=pgbrk></div></div>", ERROR_SYNTAX, -1},
      {"<div id=PGBRK><table></table><table></table><table></table><table></table><table></table></div>",
       ERROR_SYNTAX, -1},
      {"<p style=\"break-before: page\">x</p>", HPB_KIND_CSS_BEFORE, 30},
  };
  for (const row& r : rows) {
    load(r.html);
    edit_area_s area{};
    EXPECT_EQ(area_of_first_item(&area), r.result) << r.html;
    EXPECT_EQ(area.start_x, 0) << r.html;
    if (r.end_x >= 0) {
      // One past the last character of the break: 33 for the opening comment, 12 for the block and
      // 21 for the close make 66. A CSS break ends after its start tag, 30 characters here,
      // whereas map_pages goes on to the closing tag.
      EXPECT_EQ(area.end_x, r.end_x) << r.html;
    }
    if (r.result < 0) {
      // The parser is back after the first item, which it holds again.
      sgml_parse& p = breaks.get_sgml_access()->parse;
      EXPECT_EQ(p.item_start_x, 0) << r.html;
      // The kind can still be asked for after a failure, so a caller may treat the item in another
      // way without parsing it again.
      EXPECT_NE(breaks.get_page_break_type(nullptr), 0) << r.html;
    }
  }
  std::string legacy = "<div id=PGBRK>";
  for (int i = 0; i < 20; ++i) legacy += "<div id=PN>";
  load(legacy);
  edit_area_s area{};
  EXPECT_EQ(area_of_first_item(&area), ERROR_SYNTAX);
}

TEST(PageBreakWrite, BreaksWithoutFieldsAndSmallBuffers) {
  platform::ui_set_quiet(true);
  html_page_break breaks;
  ASSERT_EQ(breaks.set_up_local_sgml(48), 0);
  hpb_entry_s entry{};
  std::string out(HPB_TEXT_SIZE + 1, '\0');
  const int size = static_cast<int>(out.size());
  const std::string paragraph =
      "<p style=\"break-before: page; margin-top: 0pt; margin-bottom: 0pt; font-size: 4pt\">&#160;</p>\r";
  // The last argument picks the property: 0 writes break-before: page, 1 the older
  // page-break-before: always.
  ASSERT_EQ(breaks.create_non_page_break_string(&entry, out.data(), size, 0), 0);
  EXPECT_EQ(std::string(out.c_str()), paragraph);
  ASSERT_EQ(breaks.create_non_page_break_string(&entry, out.data(), size, 1), 0);
  EXPECT_NE(std::string(out.c_str()).find("page-break-before: always"), std::string::npos) << out.c_str();
  // Here the break sits in a paragraph of its own between the two blocks. The header therefore has
  // no break property; with one, the page would break twice.
  ASSERT_EQ(breaks.create_non_field_break_string(&entry, out.data(), size, 0), 0);
  std::string text = out.c_str();
  EXPECT_EQ(text.find("<!--"), std::string::npos) << text;
  const size_t p = text.find(paragraph), footer = text.find("margin-bottom: 6pt"),
               header = text.find("<div style=\"margin-top: 6pt\">");
  ASSERT_NE(p, std::string::npos) << text;
  EXPECT_LT(footer, p) << text;
  EXPECT_GT(header, p) << text;
  // The first page has nothing to break from, so the text for a break alone is empty and the
  // combined one leaves out its paragraph. Both calls still succeed.
  entry.first_flag = 1;
  ASSERT_EQ(breaks.create_non_page_break_string(&entry, out.data(), size, 0), 0);
  EXPECT_STREQ(out.c_str(), "");
  ASSERT_EQ(breaks.create_non_field_break_string(&entry, out.data(), size, 0), 0);
  EXPECT_EQ(std::string(out.c_str()).find("<p"), std::string::npos) << out.c_str();
  // A buffer too small for the text is left empty.
  char small[40] = "junk";
  // The old content must go as well: a caller that overlooks the error then finds an empty string
  // and not half a field.
  EXPECT_EQ(breaks.create_break_string(&entry, small, sizeof small), ERROR_OVERFLOW);
  EXPECT_STREQ(small, "");
  EXPECT_EQ(breaks.create_non_page_break_string(nullptr, small, 10, 0), ERROR_OVERFLOW);
  EXPECT_EQ(html_page_break::is_valid_class(&breaks), 1);
  EXPECT_EQ(html_page_break::is_valid_class(nullptr), 0);
}

}  // namespace
