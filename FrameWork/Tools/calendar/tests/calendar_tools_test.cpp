// The calendar block: always one "(No Entries)" cell, the request's class on
// the table; the block parses as HTML (python3-html5lib, when installed).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Tools/calendar/calendar_tools.h"

namespace {

// Renders the calendar block for several parameter texts and checks the result, first by counting
// tags in the text and then with an HTML parser. Each render uses a fresh pool, and the text is
// copied into a string before that pool goes out of scope.
std::string calendar_block(const char* parameters) {
  xStringPool pool;
  EXPECT_EQ(calendar_tools::get_calendar_as_html(&pool, parameters), 0);
  if (pool.get_pool_size() <= 0) return {};
  return std::string(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size()));
}

// The search moves on by one character after a hit, so overlapping matches count too: "aa" is
// found twice in "aaa".
size_t calendar_count(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

TEST(CalendarTools, OneCellTableWhateverTheRequest) {
  const struct {
    const char* name;
    const char* parameters;
    const char* table_class;  // expected on the table, or null
  } rows[] = {
      {"null", nullptr, nullptr},
      {"empty", "", nullptr},
      {"all keys", "Columns: fl; Size: 3; Mask: 7; Class: cal", "cal"},
      {"class alone", "Class: news-block", "news-block"},
      {"broken size", "Size: lots; Class: x", "x"},
      {"class too long is ignored", ("Class: " + std::string(200, 'c')).c_str(), nullptr},
  };
  std::string empty_block;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string html = calendar_block(r.parameters);
    EXPECT_EQ(calendar_count(html, "(No Entries)"), 1u) << html;
    // The tag is searched without its ">", so attributes may follow; "</table>" does not match
    // because of its slash.
    EXPECT_EQ(calendar_count(html, "<table"), 1u) << html;
    EXPECT_EQ(calendar_count(html, "<tr"), 1u) << html;
    EXPECT_EQ(calendar_count(html, "<td"), 1u) << html;
    EXPECT_EQ(calendar_count(html, "</table>"), 1u) << html;
    if (r.table_class != nullptr) {
      EXPECT_NE(html.find(std::string("class=\"") + r.table_class + "\""), std::string::npos) << html;
    } else {
      EXPECT_EQ(html.find("class="), std::string::npos) << html;
      // The first row without a class supplies the reference text, and the rows without a class
      // must match it exactly.
      if (empty_block.empty()) empty_block = html;
      EXPECT_EQ(html, empty_block);
    }
  }
}

TEST(CalendarTools, BlockParsesAsHtml) {
  // A missing interpreter and a missing module both give a non-zero status, so the test is skipped
  // instead of failing.
  if (std::system("/usr/bin/python3 -c 'import html5lib' 2> /dev/null") != 0) GTEST_SKIP() << "no html5lib";
  // The process number in the name keeps test runs at the same time from sharing a file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("calendar_block_" + std::to_string(getpid()) + ".html");
  // The unnamed stream closes at the end of this statement, so the whole text is on disk before
  // the parser opens it.
  std::ofstream(file) << calendar_block("Class: cal");
  // The script exits with 0 only for exactly one cell with the expected text and a table of class
  // "cal". Turning namespaces off lets the plain names "td" and "table" match.
  const std::string check =
      "/usr/bin/python3 -c 'import html5lib,sys; d = html5lib.parse(open(sys.argv[1], \"rb\"), "
      "namespaceHTMLElements=False); cells = d.findall(\".//td\"); "
      "sys.exit(0 if len(cells) == 1 and \"\".join(cells[0].itertext()).strip() == \"(No Entries)\" "
      "and d.find(\".//table\").get(\"class\") == \"cal\" else 1)' '" + file.string() + "'";
  EXPECT_EQ(std::system(check.c_str()), 0);
  std::filesystem::remove(file);
}

}  // namespace
