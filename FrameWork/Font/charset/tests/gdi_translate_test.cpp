// The GDI translate tables: the generic sheet's rows, custom sheets with
// their syntax errors, blocks and the active font.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Font/charset/charset.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

struct translated {
  uint32_t character;
  int code;
  std::string font;
  float scale;
};

translated translate(uint32_t character) {
  char font[32] = "(unchanged)";
  float scale = -1;
  int code = charset::gdi_translate_character(&character, font, &scale);
  return {character, code, font, scale};
}

std::string sheet_xml(const char* source_font, const std::string& data_rows) {
  return std::string("<?xml version=\"1.0\"?><xds><s cols=\"6\" rows=\"40\">") +
         "<r p=\"0\"><c p=\"0\">Custom table</c></r>"
         "<r p=\"3\"><c p=\"0\">Source Font:</c><c p=\"1\">" + source_font + "</c></r>" + data_rows + "</s></xds>";
}

std::string messages(class log& target) {
  std::string all;
  for (int i = 0; i < target.get_message_count(0); ++i) {
    char text[512];
    if (target.get_message(i, text, sizeof text) < 0) break;
    all += text;
    all += "\n";
  }
  return all;
}

TEST(GdiTranslate, TheGenericSheetDrawsMissingSymbolsWithSymbolFonts) {
  charset::gdi_translate_clear();
  translated feff = translate(0xFEFF);
  EXPECT_EQ(feff.character, 0x2060u);
  EXPECT_EQ(feff.code, 0);
  EXPECT_EQ(feff.font, "(unchanged)");

  struct row {
    uint32_t source;
    uint32_t result;
    int code;
    const char* font;
  } rows[] = {
      {0x231B, 0x36, 2, "Wingdings"},    // hourglass
      {0x2316, 0xB1, 2, "Wingdings"},    // position indicator
      {0x41, 0x41, 0, "(unchanged)"},    // below the table
      {0x20AC, 0x20AC, 0, "(unchanged)"},  // in the screen fonts
      {0x10FFFF, 0x10FFFF, 0, "(unchanged)"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.source);
    translated t = translate(r.source);
    EXPECT_EQ(t.character, r.result);
    EXPECT_EQ(t.code, r.code);
    EXPECT_EQ(t.font, r.font);
    if (r.code) {
      EXPECT_EQ(t.scale, 1.0f);
    }
  }
  ASSERT_EQ(charset::gdi_translate_font_count(), 1);
  EXPECT_STREQ(charset::gdi_translate_font(0)->source_font, "Generic");
  EXPECT_EQ(charset::gdi_translate_find_font("Generic"), 0);
}

TEST(GdiTranslate, CustomSheetsLogSyntaxErrorsAndSkipTheirRows) {
  charset::gdi_translate_clear();
  class log target;
  std::string rows =
      "<r p=\"6\"><c p=\"0\">0x100</c><c p=\"1\">0x41</c><c p=\"2\">Arial</c><c p=\"3\">7</c><c p=\"4\">0.5</c>"
      "<c p=\"5\">Low</c></r>"
      "<r p=\"7\"><c p=\"0\">0x1FF</c><c p=\"1\">x1</c></r>"                  // result does not parse
      "<r p=\"8\"><c p=\"0\">- 0x150</c><c p=\"1\">0x42</c></r>"             // a comment row
      "<r p=\"9\"><c p=\"0\">300</c><c p=\"1\">0x43</c></r>"                  // decimal, no font or scale
      "<r p=\"10\"><c p=\"0\">0x120</c><c p=\"1\">0x44</c><c p=\"4\">wide</c></r>"  // bad scale
      "<r p=\"11\"><c p=\"0\">abc</c><c p=\"1\">0x45</c></r>";               // not a number
  xStringPool pool;
  std::string xml = sheet_xml("generic", rows);
  ASSERT_GE(pool.append_string(xml.c_str(), static_cast<int>(xml.size())), 0);
  EXPECT_EQ(charset::gdi_translate_load(&pool, "Custom", &target), 0);
  std::string logged = messages(target);
  EXPECT_NE(logged.find("Import resource: Custom"), std::string::npos) << logged;
  EXPECT_NE(logged.find("Syntax Error in cell B8"), std::string::npos) << logged;
  EXPECT_NE(logged.find("Syntax Error in cell E11"), std::string::npos) << logged;
  EXPECT_NE(logged.find("Syntax Error in cell A12"), std::string::npos) << logged;
  EXPECT_EQ(target.get_message_count(LOG_ERROR), 3);

  ASSERT_EQ(charset::gdi_translate_font_count(), 1);
  const gdix_font_s* font = charset::gdi_translate_font(0);
  EXPECT_STREQ(font->source_font, "generic");
  EXPECT_EQ(font->lowest, 0x100);
  EXPECT_EQ(font->highest, 0x1FF);  // the bad row still counts for the block
  translated low = translate(0x100);
  EXPECT_EQ(low.character, 0x41u);
  EXPECT_EQ(low.code, 7);
  EXPECT_EQ(low.font, "Arial");
  EXPECT_EQ(low.scale, 0.5f);
  translated plain = translate(300);
  EXPECT_EQ(plain.character, 0x43u);
  EXPECT_EQ(plain.font, "(unchanged)");  // no result font: the caller's own
  EXPECT_EQ(plain.scale, 1.0f);
  for (uint32_t skipped : {0x1FFu, 0x150u, 0x120u, 0xFFu, 0x200u}) EXPECT_EQ(translate(skipped).character, skipped);

  // A second font's block follows the first's and the first stays active.
  std::string second = sheet_xml("Other", "<r p=\"6\"><c p=\"0\">0x100</c><c p=\"1\">0x61</c></r>");
  xStringPool other;
  ASSERT_GE(other.append_string(second.c_str(), static_cast<int>(second.size())), 0);
  EXPECT_EQ(charset::gdi_translate_load(&other, "Other", &target), 0);
  ASSERT_EQ(charset::gdi_translate_font_count(), 2);
  EXPECT_EQ(charset::gdi_translate_font(1)->block_start, 0x1FF - 0x100 + 10);
  EXPECT_EQ(translate(0x100).character, 0x41u);

  // A sheet that does not import is logged and adds nothing.
  xStringPool broken;
  ASSERT_GE(broken.append_string("<xds><s cols='2' rows='1'><r><c>a</c>", -1), 0);
  EXPECT_EQ(charset::gdi_translate_load(&broken, "Broken", &target), 0);
  EXPECT_NE(messages(target).find("Importing Reource"), std::string::npos);
  EXPECT_EQ(charset::gdi_translate_font_count(), 2);
  EXPECT_EQ(charset::gdi_translate_load("/nonexistent/sheet.xml", &target), 0);
  charset::gdi_translate_clear();
}

}  // namespace
