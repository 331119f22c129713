// The print settings: reading "Print Options" and "Browser Locations" from
// parameter text into print::po and writing them back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Print/print/print.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"

namespace {

class PrintOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    reset();
  }
  // The settings are the library's own: tests later in the program (proofs,
  // the print query) read them, so each test leaves the defaults behind.
  void TearDown() override {
    reset();
    platform::ui_set_quiet(false);
  }
  void reset() {
    for (int i = 0; i < BROWSER_ENTRY_COUNT; ++i) print_dll_options::browser_entry(i)[0] = 0;
    options.set_defaults();
  }

  std::string written() {
    xStringPool pool("test");
    EXPECT_EQ(options.get_parameters(&pool), 0);
    const int size = pool.get_pool_size();
    return size > 0 ? std::string(pool.get_string_pointer(0), size) : std::string();
  }

  print_dll_options options;
  print_options_s& po = print::po;
};

TEST_F(PrintOptions, DefaultsComeFromTheTableAndTheHtmlResources) {
  EXPECT_EQ(po.setup.top_margin, 0x68001D4Cu);
  EXPECT_EQ(po.setup.bottom_margin, 0x68001D4Cu);
  EXPECT_EQ(po.setup.left_margin, 0x68001388u);
  EXPECT_EQ(po.setup.right_margin, 0x68001388u);
  EXPECT_EQ(po.header_flag, 0);
  EXPECT_EQ(po.header_vertical, 0x680009C4u);
  EXPECT_EQ(po.header_horizontal, 0x680009C4u);
  EXPECT_NE(std::strstr(po.header_data, "[project-agent-name]"), nullptr);
  EXPECT_NE(std::strstr(po.header_data, "Last Modified [file-modified mm/dd/yy hh:mm] (Rev [project-revision])"),
            nullptr);
  EXPECT_NE(std::strstr(po.footer_data, "Confidential"), nullptr);
  EXPECT_NE(std::strstr(po.footer_data, "Color: Red"), nullptr);
  EXPECT_EQ(po.proof_shell_path[0], 0);
}

TEST_F(PrintOptions, EverySettingReadsInMixedCaseAndUnknownKeysAreSkipped) {
  const char* text =
      "[print options]\r\n"
      "TOP MARGIN=0x68000001\r\n"
      "bottom margin=68000002\r\n"
      "Left Margin=0x68000003\r\n"
      "right MARGIN=0x68000004\r\n"
      "print header flag=1\r\n"
      "top/bottom margin position=0x68000005\r\n"
      "LEFT/RIGHT MARGIN POSITION=0x68000006\r\n"
      "header data=<b>h</b>\\r\\n\"q\"\r\n"
      "Footer Data=f\r\n"
      "proof output shell path=/usr/bin/browser\r\n"
      "html revision style=color:red\r\n"
      "ixbrl tag style=border:1px\r\n"
      "Not A Key=whatever\r\n"
      "[BROWSER LOCATIONS]\r\n"
      "entry a=first\r\n"
      "ENTRY E=fifth\r\n"
      "Entry F=ignored\r\n";
  ASSERT_EQ(options.set_parameters(text), 0);
  EXPECT_EQ(po.setup.top_margin, 0x68000001u);
  EXPECT_EQ(po.setup.bottom_margin, 0x68000002u);  // the "0x" prefix is optional
  EXPECT_EQ(po.setup.left_margin, 0x68000003u);
  EXPECT_EQ(po.setup.right_margin, 0x68000004u);
  EXPECT_EQ(po.header_flag, 1);
  EXPECT_EQ(po.header_vertical, 0x68000005u);
  EXPECT_EQ(po.header_horizontal, 0x68000006u);
  EXPECT_STREQ(po.header_data, "<b>h</b>\r\n\"q\"");
  EXPECT_STREQ(po.footer_data, "f");
  EXPECT_STREQ(po.proof_shell_path, "/usr/bin/browser");
  EXPECT_STREQ(po.revision_style, "color:red");
  EXPECT_STREQ(po.ixbrl_tag_style, "border:1px");
  EXPECT_STREQ(print_dll_options::browser_entry(0), "first");
  EXPECT_STREQ(print_dll_options::browser_entry(4), "fifth");
  EXPECT_STREQ(print_dll_options::browser_entry(1), "");
}

TEST_F(PrintOptions, WithoutThePrintOptionsSectionNothingChanges) {
  const uint32_t before = po.setup.top_margin;
  EXPECT_LT(options.set_parameters("[Browser Locations]\r\nEntry A=x\r\n"), 0);
  EXPECT_EQ(po.setup.top_margin, before);
  EXPECT_STREQ(print_dll_options::browser_entry(0), "");
}

TEST_F(PrintOptions, HeaderAndFooterSurviveWritingAndReadingBack) {
  const char* header = "<table>\r\n<tr><td style=\"x\">a\\b\ttab</td></tr>\n</table>";
  std::strcpy(po.header_data, header);
  std::strcpy(po.footer_data, "line one\r\nline \"two\"");
  const std::string text = written();
  po.header_data[0] = po.footer_data[0] = 0;
  ASSERT_EQ(options.set_parameters(text.c_str()), 0);
  EXPECT_STREQ(po.header_data, header);
  EXPECT_STREQ(po.footer_data, "line one\r\nline \"two\"");
}

TEST_F(PrintOptions, WritingGivesTheKeysInOrderAndOnlyTheBrowserEntriesThatAreSet) {
  std::strcpy(print_dll_options::browser_entry(1), "second browser");
  const std::string text = written();
  EXPECT_NE(text.find("[Print Options]"), std::string::npos);
  EXPECT_NE(text.find("Top Margin=0x68001D4C"), std::string::npos);
  EXPECT_NE(text.find("Print Header Flag=0"), std::string::npos);
  EXPECT_LT(text.find("Top Margin="), text.find("iXBRL Tag Style="));
  const size_t section = text.find("[Browser Locations]");
  ASSERT_NE(section, std::string::npos);
  const std::string browsers = text.substr(section);
  EXPECT_NE(browsers.find("Entry B=second browser"), std::string::npos);
  EXPECT_EQ(browsers.find("Entry A"), std::string::npos);
  EXPECT_EQ(browsers.find("Entry C"), std::string::npos);
}

TEST_F(PrintOptions, OverlongValuesAreCutToTheirBuffers) {
  const std::string header(3000, 'h');
  const std::string style(500, 's');
  const std::string browser(900, 'b');
  const std::string text = "[Print Options]\r\nHeader Data=" + header + "\r\nHTML Revision Style=" + style +
                           "\r\n[Browser Locations]\r\nEntry C=" + browser + "\r\n";
  ASSERT_EQ(options.set_parameters(text.c_str()), 0);
  EXPECT_EQ(std::strlen(po.header_data), 2047u);
  EXPECT_EQ(std::strlen(po.revision_style), 127u);
  EXPECT_EQ(std::strlen(print_dll_options::browser_entry(2)), 511u);
}

TEST(PrintObject, ConstructionResetsTheJobDefaultsOnly) {
  std::string saved_printer = print::po.printer_name;
  std::strcpy(print::po.printer_name, "kept");
  print::po.copies = 7;
  print::po.setup.orientation = 2;
  print::po.setup.paper_size = 9;
  print p;
  EXPECT_EQ(print::po.copies, 1);
  EXPECT_EQ(print::po.collate, 1);
  EXPECT_EQ(print::po.setup.orientation, 1);
  EXPECT_EQ(print::po.setup.paper_size, 1);
  EXPECT_STREQ(print::po.printer_name, "kept");
  EXPECT_EQ(p.caret_column, -1);
  EXPECT_EQ(p.caret_line, -1);
  std::strcpy(print::po.printer_name, saved_printer.c_str());
}

}  // namespace
