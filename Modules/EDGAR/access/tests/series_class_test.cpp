// The series/class table: series pages told apart and read, the sort by
// series name, the CSV export read back with Python's csv module, and the
// page fetched from the stand-in public site.
#include "Modules/EDGAR/access/series_class.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Modules/EDGAR/access/tests/api_test_support.h"

namespace {

std::string scl_test_row(const std::vector<std::string>& cells) {
  std::string row = "<tr>";
  for (const std::string& c : cells) row += "<td>" + c + "</td>";
  return row + "</tr>\n";
}

// A series page: the heading, four heading rows, the trust row and `rows`.
std::string scl_test_page(const std::vector<std::vector<std::string>>& rows,
                          const char* heading = "<h2>Series for CIK: 0000012345 A TRUST</h2>") {
  std::string page = std::string("<html><body>\n") + heading + "\n<table>\n";
  for (int i = 0; i < 4; ++i) page += scl_test_row({"", "", "", "", ""});
  page += scl_test_row({"0000099999", "", "", "A &amp; B TRUST", ""});
  for (const auto& r : rows) page += scl_test_row(r);
  return page + "</table></body></html>";
}

TEST(SeriesClass, PagesAreReadIntoRecords) {
  series_class table;
  const std::string page = scl_test_page({{"", "", "C000000009", "Orphan class", "ORPH"},
                                          {"", "S000001111", "", "Growth Fund", ""},
                                          {"", "", "C000001001", "Class A", "GRWAX"},
                                          {"", "", "", "a row of neither", ""},
                                          {"", "S000002222", "", "Bond <b>Fund</b>", ""}});
  ASSERT_EQ(table.load_from_string(page.c_str()), 0);
  EXPECT_STREQ(table.trust_cik, "0000012345");  // the heading's CIK comes first
  EXPECT_STREQ(table.trust_name, "A & B TRUST");
  ASSERT_EQ(table.count(), 4);
  EXPECT_STREQ(table.record(0)->series_id, "");  // a class before the first series
  EXPECT_STREQ(table.record(0)->class_id, "C000000009");
  EXPECT_STREQ(table.record(2)->series_id, "S000001111");
  EXPECT_STREQ(table.record(2)->ticker, "GRWAX");
  EXPECT_STREQ(table.record(3)->series_name, "Bond Fund");

  // "Series with Series": the CIK comes from the trust row.
  series_class other;
  ASSERT_EQ(other.load_from_string(
                scl_test_page({{"", "S000001111", "", "Growth", ""}}, "<h2>Series with Series ID S1</h2>").c_str()),
            0);
  EXPECT_STREQ(other.trust_cik, "0000099999");

  struct Case {
    const char* name;
    std::string page;
    int result;
  };
  const Case cases[] = {
      {"exactly five rows", scl_test_page({}), 0},
      {"an eleven-character series", scl_test_page({{"", "S0000011112", "", "Too long", ""}}), SC_ERROR_ID_FORMAT},
      {"an eleven-character class", scl_test_page({{"", "", "C0000011112", "Too long", ""}}), SC_ERROR_ID_FORMAT},
      {"no heading", "<table><tr><td>x</td></tr></table>", SC_ERROR_UNEXPECTED},
      {"a CIK with letters", "<h2>Series for CIK: 12ab</h2><table></table>", SC_ERROR_UNEXPECTED},
      {"no table", "<h2>Series for CIK: 0000012345</h2><p>none</p>", SC_ERROR_NO_TABLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    series_class t;
    EXPECT_EQ(t.load_from_string(c.page.c_str()), c.result);
    if (c.result == 0) {
      EXPECT_EQ(t.count(), 0);
    }
  }
}

TEST(SeriesClass, SortOrdersSeriesByNameThenTheirClasses) {
  series_class table;
  // The classes of "Zeta" have names before those of "Alpha".
  const std::string page = scl_test_page({{"", "S000000001", "", "Zeta Fund", ""},
                                          {"", "", "C000000011", "A class", ""},
                                          {"", "S000000002", "", "Alpha Fund", ""},
                                          {"", "", "C000000022", "Z class", ""},
                                          {"", "", "C000000021", "Y class", ""}});
  ASSERT_EQ(table.load_from_string(page.c_str()), 0);
  ASSERT_EQ(table.sort_classes(), 0);
  std::vector<std::string> ids;
  for (int n : table.order()) ids.push_back(table.record(n)->class_id[0] ? table.record(n)->class_id
                                                                         : table.record(n)->series_id);
  EXPECT_EQ(ids, (std::vector<std::string>{"S000000002", "C000000021", "C000000022", "S000000001", "C000000011"}));
}

// Python's csv module's rows of a file, fields joined by "|".
std::vector<std::string> scl_python_rows(const std::string& path) {
  const std::string command = "/usr/bin/python3 -c \"import csv,sys; [print('|'.join(r)) for r in "
                              "csv.reader(open(sys.argv[1], newline=''))]\" " + path;
  std::vector<std::string> rows;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return rows;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) {
    std::string r = buffer;
    if (!r.empty() && r.back() == '\n') r.pop_back();
    rows.push_back(r);
  }
  ::pclose(pipe);
  return rows;
}

TEST(SeriesClass, ExportWritesThePickedRows) {
  series_class table;
  ASSERT_EQ(table.load_from_string(scl_test_page({{"", "S000000001", "", "Growth, \"Plus\"", ""},
                                                  {"", "", "C000000011", "Class A", "GRWAX"},
                                                  {"", "", "C000000012", "Class B", ""}})
                                       .c_str()),
            0);
  table.record(1)->flags = SC_SELECTED;
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("series_class_" + std::to_string(::getpid()) + ".csv");
  ASSERT_EQ(table.export_to_csv(file.string().c_str(), SC_SELECTED), 0);
  EXPECT_EQ(scl_python_rows(file.string()),
            (std::vector<std::string>{"Trust CIK|Trust Name|Series ID|Series Name|Class ID|Class Name|Ticker",
                                      "0000012345|A & B TRUST|||||", "||||C000000011|Class A|GRWAX"}));
  table.record(0)->flags = 2;
  ASSERT_EQ(table.export_to_csv(file.string().c_str(), 3), 0);
  const auto rows = scl_python_rows(file.string());
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[2], "||S000000001|Growth, \"Plus\"|||");
  std::ifstream in(file, std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t line_ends = 0;
  for (size_t i = 0; i < raw.size(); ++i)
    if (raw[i] == '\n') {
      EXPECT_TRUE(i > 0 && raw[i - 1] == '\r') << "a line without CR at " << i;
      ++line_ends;
    }
  EXPECT_EQ(line_ends, 4u);
  std::filesystem::remove(file);
}

TEST(SeriesClass, ErrorTexts) {
  series_class table;
  table.load_detail = static_cast<int>(0x85000002u);
  struct Case {
    int code;
    const char* expected;
  };
  const Case cases[] = {
      {SC_ERROR_NO_CIK, "The CIK Does Not Exist (a page was not returned for that CIK)"},
      {SC_ERROR_ID_FORMAT, "Series or Class ID Format Error (the requested page contains data in an unexpected "
                           "format, contact technical support)"},
      {SC_ERROR_LOADING, "Error Loading Page (extended code 0x85000002)"},
      {static_cast<int>(0xC8000001u), "Error C8000001 Series/Class data"},
      {static_cast<int>(0x80000009u), "Error 80000009 Series/Class data"},
  };
  for (const Case& c : cases) {
    char out[256] = {};
    EXPECT_EQ(table.translate_error(c.code, out), 0);
    EXPECT_STREQ(out, c.expected);
  }
  char out[256] = {};
  table.translate_error(static_cast<int>(0x85000002u), out);
  EXPECT_EQ(std::string(out).rfind("Error reading Series/Class data: ", 0), 0u) << out;
}

// The public site's series page, fetched from the stand-in the API tests
// share.
class series_class_site_test : public api_test {};

TEST_F(series_class_site_test, PagesFromThePublicSite) {
  edgar_stand_in* site = server;
  const std::filesystem::path settings =
      std::filesystem::temp_directory_path() / ("series_class_ini_" + std::to_string(::getpid()) + ".ini");
  std::ofstream(settings, std::ios::binary) << "[EDGAR Hosts]\r\nPublic Site=https://" + site->site_end_point("public")
                                               << "\r\n";
  const std::string saved = support::app()->ini_name;
  support::set_record_text(support::app()->ini_name, settings.string());
  struct Case {
    const char* cik;
    int raw;
  };
  const Case cases[] = {{"1", SC_ERROR_NO_CIK},    {"2", SC_ERROR_NO_DATA},    {"3", SC_ERROR_BAD_QUERY},
                        {"4", SC_ERROR_UNEXPECTED}, {"12345", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cik);
    series_class table;
    xStringPool pool;
    EXPECT_EQ(table.load_raw_sec_data(c.cik, &pool), c.raw);
  }
  series_class table;
  EXPECT_EQ(table.load_from_sec("12345"), 0);
  EXPECT_STREQ(table.trust_cik, "0000012345");
  EXPECT_STREQ(table.trust_name, "STAND-IN TRUST");
  EXPECT_EQ(table.count(), 5);
  bool asked = false;
  for (const std::string& line : site->requests())
    asked |= line.find("/cgi-bin/browse-edgar?scd=series&CIK=12345&action=getcompany") != std::string::npos;
  EXPECT_TRUE(asked);
  // Nothing listening: the fetch's code is kept as the detail.
  std::ofstream(settings, std::ios::binary) << "[EDGAR Hosts]\r\nPublic Site=https://127.0.0.1:1\r\n";
  xStringPool pool;
  EXPECT_EQ(table.load_raw_sec_data("12345", &pool), SC_ERROR_LOADING);
  EXPECT_LT(table.load_detail, 0);
  support::set_record_text(support::app()->ini_name, saved);
  std::filesystem::remove(settings);
}

}  // namespace
