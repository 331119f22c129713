// The "Enhanced EDGAR Message" page of each fixture notice against its
// golden file (regenerate with EDGAR_WRITE_GOLDEN=1 and review the diff),
// checked by html5lib and tidy, and the page's edge rules read off the
// output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "Modules/EDGAR/access/edgar_message.h"

namespace {

std::string page_of(const char* notice, int* rc = nullptr) {
  edgar_message::load_error_table(EDGAR_MESSAGE_TABLE);
  edgar_message m;
  m.load_message_from_string(test_files::read_file(std::string(EDGAR_NOTICE_DATA) + "/" + notice).c_str());
  xStringPool pool;
  const int result = m.write_as_html(&pool);
  if (rc) *rc = result;
  return pool.get_pool_size() > 0 ? std::string(pool.get_string_pointer(0), pool.get_pool_size()) : std::string();
}

const char* const fixture_names[] = {"test_suspended",       "test_accepted",          "test_accepted_xbrl",
                                     "live_suspended",       "live_accepted_series",   "live_accepted_xbrl"};

TEST(EdgarMessageHtml, PagesEqualTheirGoldenFiles) {
  const bool write = std::getenv("EDGAR_WRITE_GOLDEN") != nullptr;
  for (const char* name : fixture_names) {
    SCOPED_TRACE(name);
    int rc = -1;
    const std::string page = page_of((std::string(name) + ".txt").c_str(), &rc);
    EXPECT_EQ(rc, 0);
    const std::string golden = std::string(EDGAR_NOTICE_DATA) + "/" + name + ".htm";
    if (write) test_files::write_file(golden, page);
    EXPECT_EQ(page, test_files::read_file(golden));
  }
}

}  // namespace

namespace {

size_t count_of(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(EdgarMessageHtml, SectionsShownOnlyWhenTheNoticeHasThem) {
  const struct {
    const char* notice;
    bool errors, series, owners, issuer, filed_by, subjects, registrants, items, file_numbers, filing_date;
  } cases[] = {
      {"test_accepted.txt", false, false, false, false, true, true, false, false, false, false},
      {"test_accepted_xbrl.txt", true, false, false, false, false, false, true, true, true, true},
      {"live_suspended.txt", true, false, true, true, false, false, false, false, false, false},
      {"live_accepted_series.txt", false, true, false, false, true, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notice);
    const std::string page = page_of(c.notice);
    EXPECT_EQ(page.find("EDGAR Errors and Warnings") != std::string::npos, c.errors);
    EXPECT_EQ(page.find("Series and Classes (Contracts):") != std::string::npos, c.series);
    EXPECT_EQ(page.find("Reporting Owners(s):") != std::string::npos, c.owners);
    EXPECT_EQ(page.find(">Issuer:<") != std::string::npos, c.issuer);
    EXPECT_EQ(page.find(">Filed By:<") != std::string::npos, c.filed_by);
    EXPECT_EQ(page.find("Subject Company(s):") != std::string::npos, c.subjects);
    EXPECT_EQ(page.find(">Registrants:<") != std::string::npos, c.registrants);
    EXPECT_EQ(page.find(">Items:<") != std::string::npos, c.items);
    EXPECT_EQ(page.find("File Number(s):") != std::string::npos, c.file_numbers);
    EXPECT_EQ(page.find("Filing Date:") != std::string::npos, c.filing_date);
    // Every page has its frame and the notice as received.
    EXPECT_NE(page.find("<title>Enhanced EDGAR Message</title>"), std::string::npos);
    EXPECT_NE(page.find("\r\n<!-- Field: Set; Name: ComposeWidth; Value: 1000px -->\r\n"), std::string::npos);
    EXPECT_NE(page.find("Original EDGAR Message"), std::string::npos);
  }
}

TEST(EdgarMessageHtml, CellRules) {
  // The series columns show on the first class row of a series only.
  const std::string series = page_of("live_accepted_series.txt");
  EXPECT_EQ(count_of(series, ">S000012345<"), 1u);
  EXPECT_EQ(count_of(series, ">Acme Growth Fund<"), 1u);
  EXPECT_EQ(count_of(series, ">EXISTING<"), 1u);
  EXPECT_EQ(count_of(series, ">NEW<"), 1u);
  EXPECT_EQ(count_of(series, ">[NEW ID]<"), 2u);

  // The code cell: code, then file and line on lines of their own; an
  // XBRL entry without a code shows an empty cell.
  const std::string xbrl = page_of("test_accepted_xbrl.txt");
  EXPECT_NE(xbrl.find(">EFM.6.5.20<BR>File: acme-20261231.xml<BR>Line: 12</td>"), std::string::npos);
  const std::string suspended = page_of("live_suspended.txt");
  EXPECT_NE(suspended.find("background-color: #F0F0F0\"></td>"), std::string::npos);
  // The issuer's row: an em dash and two no-break spaces.
  EXPECT_NE(suspended.find(">&#8212;</td>"), std::string::npos);
  EXPECT_EQ(count_of(suspended, ">&#160;</td>"), 2u);

  // Result 3: the TEST acceptance line with the truncation warning in red below it.
  EXPECT_NE(xbrl.find("by the U.S. Securities and Exchange Commission.</B><BR><B STYLE=\"Font-Size: 120%; "
                      "Color: #C00000\">THE XBRL COMPONENT CONTAINED ERRORS AND WILL BE TRUNCATED.</B>"),
            std::string::npos);
  // Every "\r" of a definition is a line break.
  EXPECT_NE(xbrl.find("taxonomy set.<BR><BR>EFM Solution:"), std::string::npos);
  // A name past 44 characters shows 41 and "...", the whole name in the title.
  const std::string trailed = page_of("live_accepted_xbrl.txt");
  EXPECT_NE(trailed.find("title=\"&quot;acme:VeryLongExtensionElementNameForTestingTrailOff&quot;\""),
            std::string::npos);
  EXPECT_NE(trailed.find(">\"acme:VeryLongExtensionElementNameForTest...</td>"), std::string::npos);
  // Markup in the notice's texts stays text.
  EXPECT_NE(page_of("test_accepted.txt").find("BETA HOLDINGS &amp; SONS &lt;CORP&gt;"), std::string::npos);
}

TEST(EdgarMessageHtml, ShadingAlternatesFromTheCounter) {
  edgar_message m;
  char colour[16] = "x";
  const char* want[] = {"", "#F0F0F0", "", "#F0F0F0"};
  for (const char* w : want) {
    EXPECT_EQ(m.wah_toggle_cell_color(colour), 0);
    EXPECT_STREQ(colour, w);
  }
}

TEST(EdgarMessageHtml, WritesTheFileThroughTheSafeSave) {
  edgar_message::load_error_table(EDGAR_MESSAGE_TABLE);
  edgar_message m;
  ASSERT_EQ(m.load_message_from_string(
                test_files::read_file(std::string(EDGAR_NOTICE_DATA) + "/test_suspended.txt").c_str()),
            0);
  const std::string path = ::testing::TempDir() + "notice_page.htm";
  ASSERT_EQ(m.write_as_html(path.c_str()), 0);
  EXPECT_EQ(test_files::read_file(path), page_of("test_suspended.txt"));
  EXPECT_LT(m.write_as_html("/nonexistent/folder/page.htm"), 0);
}

}  // namespace
