// Sheet styles: style text read and written back in both forms, border
// values, shared records, references and profiles.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/tests/data_sheet_test_support.h"

namespace {

// The text is written back even when parsing reports an error, so a test can see which properties
// survived. The result and the error text are handed out only to callers that ask for them.
std::string round_trip(const char* text, int form, int* result = nullptr, std::string* errors = nullptr) {
  ds_style_info_s info;
  char error_text[256];
  int r = data_sheet::string_to_style(text, &info, error_text, nullptr);
  if (result != nullptr) *result = r;
  if (errors != nullptr) *errors = error_text;
  std::vector<char> out(4096);
  data_sheet::style_to_string(&info, out.data(), form);
  return out.data();
}

TEST(DataSheetStyles, RoundTrips) {
  // Colours come back by name where one fits and as rgb otherwise: #102030 becomes 16, 32, 48.
  // Names are written in lower case and properties in a fixed order, so text-indent comes out
  // before padding-left whatever the input order. Form 1 splits the combined text-align value into
  // separate properties and drops the wrap word. Entries with no colon or no value are passed over
  // without an error.
  const struct {
    const char* text;
    int form;
    const char* written;
  } cases[] = {
      {"color: #f00", 0, "color: red"},
      {"color: transparent", 0, ""},
      {"background-color: transparent", 0, ""},
      {"color: #000000", 0, ""},  // black counts as not set
      {"color: rgb(1, 2, 3)", 0, "color: rgb(1,2,3)"},
      {"background-color: AliceBlue", 0, "background-color: aliceblue"},
      {"vertical-align: sub", 0, "vertical-align: sub"},
      {"text-align: center wrap middle", 0, "text-align: center wrap middle"},
      {"text-align: center wrap middle", 1, "text-align: center; vertical-align: middle"},
      {"border-top: black thin solid", 0, "border-top: black thin solid"},
      {"border-left: #102030 2px dashed", 0, "border-left: rgb(16,32,48) 2px dashed"},
      {"border-bottom: red thick double", 0, "border-bottom: red thick double"},
      {"font-family: Arial, sans-serif; font-size: 12pt; font-weight: bold; font-style: italic", 0,
       "font-family: Arial, sans-serif; font-size: 12pt; font-weight: bold; font-style: italic"},
      {"text-decoration: double-underline accounting", 0, "text-decoration: double-underline accounting"},
      {"padding-left: 4px;\r\ntext-indent: 1em", 0, "text-indent: 1em; padding-left: 4px"},
      {"FONT-WEIGHT: BOLD", 0, "font-weight: bold"},
      {"no colon; color:", 0, ""},
  };
  for (const auto& c : cases) {
    int result = -1;
    EXPECT_EQ(round_trip(c.text, c.form, &result), c.written) << c.text;
    EXPECT_EQ(result, 0) << c.text;
  }
}

TEST(DataSheetStyles, Errors) {
  // One bad property does not stop the parse. Each failure adds its quoted name, at times with a
  // detail, to a comma-separated list, and the good properties are kept. In "left right" the first
  // word is used and the second reported.
  const struct {
    const char* text;
    const char* errors;
    const char* written;
  } cases[] = {
      {"colour: red; color: nosuch; font-weight: bold", "'colour' unknown property, 'color' color syntax",
       "font-weight: bold"},
      {"text-align: left right", "'text-align' right", "text-align: left"},
      {"text-align: align(2)", "'text-align' align(2)", ""},
      {"border-top: red thin wavy", "'border-top'", ""},
      {"font-size: big", "'font-size'", ""},
  };
  for (const auto& c : cases) {
    int result = 0;
    std::string errors;
    EXPECT_EQ(round_trip(c.text, 0, &result, &errors), c.written) << c.text;
    EXPECT_EQ(result, ERROR_SYNTAX) << c.text;
    EXPECT_EQ(errors, c.errors) << c.text;
  }
  ds_style_info_s info;
  unsigned long mask = 0;
  data_sheet::string_to_style("color: transparent; vertical-align: sub", &info, nullptr, &mask);
  // The mask joins the bits of the properties found: 0x40000 for the text colour and 0x30 for the
  // vertical alignment.
  EXPECT_EQ(mask, 0x40000ul | 0x30);
  // Transparent has a value of its own, so it can be told from black, which is 0. Red is held in
  // the lowest byte, as the next check shows.
  EXPECT_EQ(info.text_color, 0xFF000000u);
  data_sheet::string_to_style("color: #f00", &info, nullptr, nullptr);
  EXPECT_EQ(info.text_color, 0x0000FFu);
}

TEST(DataSheetStyles, BorderValues) {
  ds_border_s border{};
  // A border value needs colour, width and style. A missing part is a syntax error, an unknown
  // width gives ERROR_EOD, and a bad hex colour returns a code of its own. The implied marker is
  // refused in place of either the width or the style.
  const struct {
    const char* text;
    int result;
  } cases[] = {{"black thin solid", 0}, {"black thin", ERROR_SYNTAX}, {"black wide solid", ERROR_EOD},
               {"black -@implied@- solid", ERROR_SYNTAX}, {"black thin -@implied@-", ERROR_SYNTAX},
               {"#zz0000 thin solid", static_cast<int>(0x80400000u)}};
  for (const auto& c : cases) EXPECT_EQ(data_sheet::string_to_border_style(c.text, &border), c.result) << c.text;
  // Writing can fail as well: these raw numbers do not form a border that can be put into words.
  ds_border_s bad{0x12345678, 0, 0x38000002};
  char text[64];
  EXPECT_EQ(data_sheet::style_to_string_border(&bad, text), ERROR_SYNTAX);
}

TEST(DataSheetStyles, SharedRecordsAndReferences) {
  data_sheet sheet;
  sheet.initialize_sheet();
  sheet.set_sheet_size(2, 2, 0);
  // Index 0 is the default style, so the first new one is 1. The same text asked for again returns
  // the same record, and the next different text gets 2.
  int bold = sheet.style_index_for_text("font-weight: bold");
  EXPECT_EQ(bold, 1);
  EXPECT_EQ(sheet.style_index_for_text("font-weight: bold"), bold);
  EXPECT_NE(sheet.styles[bold].font, nullptr);
  EXPECT_EQ(sheet.style_index_for_text("color: red"), 2);
  sheet.set_cell_style_index(0, 1, bold);
  std::vector<ds_select_s> list;
  EXPECT_EQ(sheet.style_get_references("#0", &list), 3);  // null positions read as style 0
  EXPECT_EQ(sheet.style_get_references("#1", &list), 1);
  // The list is emptied by each call: had the second one appended, entry 0 would still be cell (0,
  // 0) from the first.
  EXPECT_EQ(list[0].column, 1);
  // A bare "#" is a malformed reference, "#9" a number past the last style, and a plain word a
  // name that is not found. Each code also carries the argument number 1.
  EXPECT_EQ(sheet.style_get_references("#", &list), ERROR_PARAMETER | 1);
  EXPECT_EQ(sheet.style_get_references("#9", &list), ERROR_RANGE | 1);
  EXPECT_EQ(sheet.style_get_references("nameless", &list), ERROR_EOD | 1);
  // The table of used styles is built after the cell was given its style, and before the question
  // that follows.
  sheet.style_create_use_table();
  EXPECT_EQ(sheet.is_style_referenced(bold), 1);
  ds_style_s style;
  EXPECT_EQ(sheet.get_style(7, &style), ERROR_EOD);
  char text[256];
  EXPECT_EQ(sheet.style_to_string(bold, text, 0), 0);
  EXPECT_STREQ(text, "font-weight: bold");
}

TEST(DataSheetStyles, Profiles) {
  data_sheet sheet;
  sheet.initialize_sheet();
  sheet.set_sheet_size(2, 1, 0);
  sheet.set_cell_style_index(0, 0, sheet.style_index_for_text("color: red; font-weight: bold"));
  sheet.set_cell_style_index(0, 1, sheet.style_index_for_text("color: blue; font-weight: bold"));
  ds_select_s cells[] = {{0, 0}, {0, 1}};
  ds_set_style_s profile{};
  profile.size = sizeof(profile);
  profile.cell_count = 2;
  profile.cell_list = cells;
  sheet.style_get_cell_profile(&profile);
  // After reading, the mask marks the properties on which the cells disagree. Red and blue differ,
  // so the colour bit is set and the colour holds a special mixed value; bold is common to both
  // and sets no bit.
  EXPECT_EQ(static_cast<uint32_t>(profile.mask), 0x40000u);
  EXPECT_EQ(profile.style.text_color, 0xFD000000u);
  // Applying italic alone keeps each cell's colour and shares equal records.
  profile.mask = 0x2;
  // When applying, the mask selects what to change. The mixed colour is still in the profile from
  // the read, and only the mask keeps it from being written into the cells.
  profile.style.font_style_bits = 0x3;
  int before = sheet.style_get_record_count();
  ASSERT_EQ(sheet.style_set_cell_profile(&profile), 0);
  // Two records are added, red and blue each with bold and italic, because the cells' colours
  // still differ.
  EXPECT_EQ(sheet.style_get_record_count(), before + 2);
  char text[256];
  sheet.style_to_string(sheet.get_cell_style_index(0, 0), text, 0);
  EXPECT_STREQ(text, "color: red; font-weight: bold; font-style: italic");
}

}  // namespace
