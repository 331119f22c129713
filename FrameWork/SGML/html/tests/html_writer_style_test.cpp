// The HTML writer's style records and inline styles: reading CSS names and
// values into a record, the property groups each kind of record writes,
// border sides, and inline styles that replace what earlier words carried.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/SGML/html/html_style.h"
#include "FrameWork/SGML/html/html_writer.h"
#include "FrameWork/SGML/html/tests/html_writer_fixture.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"

namespace {

using namespace html_writer_test;

class Styles : public WriterFixture {
 protected:
  // Values go through a writable copy, since set_style_by_name takes a non-const char* and callers
  // here pass literals. A value over 255 characters would be cut by the copy; the result code
  // comes back unchanged, so callers can compare exact errors.
  int set(const char* name, const char* value, hc_style_s* style) {
    char copy[256];
    std::snprintf(copy, sizeof copy, "%s", value);
    return writer.set_style_by_name(name, copy, style);
  }
};

TEST_F(Styles, NamesAndValues) {
  struct row {
    const char* name;
    const char* value;
    int result;
    uint32_t hc_style_s::*field;
    uint32_t stored;
  };
  // Names match without regard to case, and trailing blanks in a value are ignored. Lengths are
  // stored as a unit in the high bits and hundredths below: 12pt becomes 0x80000000 | 1200. Where
  // the value is refused, as with 950 or an empty alignment, the field still reads 0xFFFFFFFF, as
  // in a cleared record.
  const row rows[] = {
      {"font-weight", "bold", 0, &hc_style_s::font_weight, 0x38000002u},
      {"FONT-WEIGHT", "Bold  ", 0, &hc_style_s::font_weight, 0x38000002u},
      {"Font-Weight", "950", static_cast<int>(0x81800000u), &hc_style_s::font_weight, 0xFFFFFFFFu},
      {"Text-Align", "", static_cast<int>(0x81C00000u), &hc_style_s::text_align, 0xFFFFFFFFu},
      {"Text-Align", "center", 0, &hc_style_s::text_align, 0x38000003u},
      {"Font-Style", "inherit", 0, &hc_style_s::font_style, 0x380000FAu},
      {"Font-Size", "12pt", 0, &hc_style_s::font_size, 0x80000000u | 1200},
      {"Margin-Left", "0.5in", 0, &hc_style_s::margin_left, 0},
      {"Border-Bottom-Style", "double", 0, nullptr, 0},
  };
  for (const row& r : rows) {
    hc_style_s style{};
    html_code::clear_style(&style);
    EXPECT_EQ(set(r.name, r.value, &style), r.result) << r.name << ": " << r.value;
    // Two rows check the result alone: Margin-Left gives 0 as its stored value, and
    // Border-Bottom-Style has no field pointer because its value lies inside borders[2], which is
    // read separately below.
    if (r.field && r.stored) { EXPECT_EQ(style.*r.field, r.stored) << r.name << ": " << r.value; }
  }
  hc_style_s style{};
  html_code::clear_style(&style);
  EXPECT_EQ(set("Border-Bottom-Style", "double", &style), 0);
  // Sides are indexed: 0 is the top, 2 the bottom and 3 the left, as the BorderSides test also
  // relies on.
  EXPECT_EQ(style.borders[2].style, 0x38000006u);
  EXPECT_EQ(set("Text-Align", "right", &style), 0);
  EXPECT_EQ(set("Text-Align", "", &style), static_cast<int>(0x81C00000u));
  EXPECT_EQ(style.text_align, 0x38000002u);  // the old value stays
  EXPECT_EQ(set("Text-Shadow", "none", &style), ERROR_SOFT + 1);
  // An overflow still changes the record: of the 70 characters the first 63 are stored, although
  // the call returns ERROR_OVERFLOW. That differs from the refused alignment above, which leaves
  // the field alone.
  const std::string long_colour(70, 'c');
  EXPECT_EQ(set("Color", long_colour.c_str(), &style), ERROR_OVERFLOW);
  EXPECT_EQ(std::string(style.color), long_colour.substr(0, 63));
}

TEST_F(Styles, KindsWriteTheirGroups) {
  hc_style_s full{};
  html_code::clear_style(&full);
  // One record with margin, padding, indent, border and colour is copied to the row, table and
  // cell, so any difference in the output comes from the kind alone.
  for (const char* name : {"Margin-Top", "Padding-Left", "Text-Indent"}) ASSERT_EQ(set(name, "2pt", &full), 0);
  html_code::set_bottom_border(&full, 1, nullptr, 0);
  ASSERT_EQ(set("Color", "red", &full), 0);

  writer.row_style = full;
  // The kind is set after the copy, because assigning the whole record overwrites it.
  writer.row_style.kind = HC_STYLE_ROW;
  writer.table_style = full;
  writer.table_style.kind = HC_STYLE_TABLE;
  writer.cell_style = full;
  writer.cell_style.kind = HC_STYLE_CELL;
  // With both row alignments at 0 the row adds no alignment of its own, so its tag can be compared
  // exactly.
  writer.row_text_align = 0;
  writer.row_vertical_align = 0;
  ASSERT_EQ(writer.table_open(0, 0, 0), 0);
  ASSERT_EQ(writer.table_row_open(0, nullptr, 0, 0, 0, 0), 0);
  ASSERT_EQ(writer.table_cell_open(0, 1, 0), 0);
  const std::string html = text();
  // Each slice runs from one opening tag to the next, so a property found in it belongs to that
  // element and not to its neighbour.
  const std::string table = html.substr(html.find("<table"), html.find("<tr") - html.find("<table"));
  const std::string row = html.substr(html.find("<tr"), html.find("<td") - html.find("<tr"));
  const std::string cell = html.substr(html.find("<td"));
  // Of all the properties set, a row writes just the colour. The line feed and four blanks are the
  // indentation before the cell.
  EXPECT_EQ(row, "<tr style=\"color: red\">\n    ") << row;
  EXPECT_NE(table.find("margin-top: 2pt"), std::string::npos) << table;
  EXPECT_NE(table.find("padding-left: 2pt"), std::string::npos) << table;
  EXPECT_EQ(table.find("text-indent"), std::string::npos) << table;
  EXPECT_EQ(cell.find("margin-top"), std::string::npos) << cell;
  EXPECT_NE(cell.find("text-indent: 2pt"), std::string::npos) << cell;
  EXPECT_NE(cell.find("border-bottom"), std::string::npos) << cell;
}

TEST_F(Styles, BorderSides) {
  hc_style_s style{};
  html_code::clear_style(&style);
  // A null colour and a style of 0 take defaults, and a plain width of 1 is read as one point,
  // stored as 100 hundredths.
  html_code::set_bottom_border(&style, 1, nullptr, 0);
  EXPECT_STREQ(style.borders[2].color, "Black");
  EXPECT_EQ(style.borders[2].style, 0x38000005u);
  EXPECT_EQ(style.borders[2].width, 0x80000000u | 100);
  // A width that already carries a unit is stored as given, not converted to points.
  html_code::set_top_border(&style, 0x40000000u | 3, "#FF0000", 0x38000004u);
  EXPECT_EQ(style.borders[0].width, 0x40000000u | 3);
  EXPECT_EQ(style.borders[0].style, 0x38000004u);
  // A width of 0 removes the side whatever else is given.
  html_code::set_bottom_border(&style, 0, "red", 0x38000005u);
  EXPECT_EQ(style.borders[2].style, 0u);
  EXPECT_STREQ(style.borders[2].color, "");
  // A colour too long for the field is cut to 63 characters.
  const std::string long_colour(80, 'r');
  html_code::set_left_border(&style, 1, long_colour.c_str(), 0);
  EXPECT_EQ(std::strlen(style.borders[3].color), 63u);
}

TEST_F(Styles, InlineStyleReplacesWhatCameBefore) {
  ASSERT_EQ(writer.para_begin(), 0);
  ASSERT_EQ(writer.add_text("bold", TA_BOLD), 0);
  ASSERT_EQ(writer.set_inline_style("color: red; font-size: 14pt"), 0);
  ASSERT_EQ(writer.add_text(" red", TA_NULL), 0);
  ASSERT_EQ(writer.set_inline_style("font-variant: small-caps"), 0);
  ASSERT_EQ(writer.add_text(" caps", TA_NULL), 0);
  ASSERT_EQ(writer.set_inline_style(""), 0);
  ASSERT_EQ(writer.add_text(" plain", TA_NULL), 0);
  ASSERT_EQ(writer.para_complete(), 0);
  const std::string html = text();
  const size_t caps = html.find(">caps") + 1;
  ASSERT_NE(caps, std::string::npos) << html;
  // The small-caps run carries nothing else: its element opens with it alone.
  const size_t open = html.rfind('<', caps);
  // The slice is the innermost tag before the words. The blank that began " caps" is written
  // outside the element, which is why the words directly follow the '>'.
  EXPECT_EQ(html.substr(open, caps - open), "<font style=\"font-variant: small-caps\">") << html;
  // The empty style ended the markup, so the last words stand bare after the closing tag.
  EXPECT_NE(html.find("</font> plain</p>"), std::string::npos) << html;
}

TEST_F(Styles, InlineStyleMisuse) {
  EXPECT_EQ(writer.set_inline_style("color: red"), ERROR_CONDITION + 1);
  css_inline_s record{};
  EXPECT_EQ(writer.set_inline_style(&record), ERROR_CONDITION + 1);
  ASSERT_EQ(writer.para_begin(), 0);
  // The first bad pair ends the call with its position; nothing is applied.
  const int rc = writer.set_inline_style("color: red; font-weight: heavy");
  // The result packs two things: the error code in the high byte and the position of the bad pair
  // in the low 24 bits.
  EXPECT_EQ(rc & static_cast<int>(0xFF000000u), ERROR_SYNTAX);
  EXPECT_GT(rc & 0xFFFFFF, 0);
  // Initializing marks each property as not given, with "(default)" for text and 0xFFFFFFFF for
  // numbers. Setting the colour afterwards therefore changes nothing else.
  ASSERT_EQ(writer.initialize_inline_style(&record), 0);
  EXPECT_STREQ(record.color, "(default)");
  EXPECT_EQ(record.font_size, 0xFFFFFFFFu);
  std::snprintf(record.color, sizeof record.color, "blue");
  ASSERT_EQ(writer.set_inline_style(&record), 0);
  ASSERT_EQ(writer.add_text("blue", TA_NULL), 0);
  ASSERT_EQ(writer.para_complete(), 0);
  EXPECT_NE(text().find("color: blue"), std::string::npos) << text();
}

}  // namespace
