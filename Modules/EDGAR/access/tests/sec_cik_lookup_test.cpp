// The CIK and CCC checks: the verdict texts, the page readers over fixed
// pages, and both paths against the stand-in sites (their CSV read back
// with Python's csv module).
#include "Modules/EDGAR/access/sec_cik_lookup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include <unistd.h>

#include <filesystem>

#include "FrameWork/Support/core/app_record.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/access/tests/api_test_support.h"

namespace {

// Checks CIK and CCC verdicts at two levels. The plain tests give literal texts and pages to the
// readers and compare result codes and fields; the fixture tests send requests to a local server
// and also count them in its log. The beta mode picks the path: tests set 2 for the API, and the
// fixture's 0 leads to the web pages. The fixture changes process-wide state (preferences, ini
// name, filing site), so TearDown has to put it back before another test runs. Many output buffers
// start as "junk", so an empty text there was written by the call.
TEST(SecCikLookup, FailureTextsAreToldFromNames) {
  struct Case {
    const char* text;
    int expected;
    const char* ccc;
  };
  // A failure text counts with or without its parentheses, and the "Try again" row shows that more
  // words may follow "not verified." For "(CCC is incorrect - use A1b2#c3d)" the eight characters
  // A1b2#c3d come back without the closing parenthesis. A verdict of 1 does not promise a code:
  // "use the current code" gives 1 and an empty code.
  const Case cases[] = {
      {"(CIK/CCC combination is invalid)", 1, ""},
      {"CIK/CCC combination is invalid", 1, ""},
      {"Error: CIK/CCC not verified. Try again", 1, ""},
      {"(CCC is incorrect - use A1b2#c3d)", 1, "A1b2#c3d"},
      {"CCC is incorrect - use Zz9@*$#0", 1, "Zz9@*$#0"},
      {"CCC is incorrect - use the current code", 1, ""},  // no code of eight characters
      {"CIK/CCC combination is invalid.", 0, ""},          // equality, not containment
      {" (CIK/CCC combination is invalid)", 0, ""},
      {"cik/ccc not verified.", 0, ""},  // the texts compare with case
      {"The Clorox Company", 0, ""},
      {"", 0, ""},
      {nullptr, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    // Eight characters of code and the terminator fill the nine bytes. The call must clear the
    // buffer itself, also in the rows that return 0 and for the null text.
    char ccc[9] = "junk";
    EXPECT_EQ(sec_cik_lookup::is_name_bad_cik_ccc(c.text, ccc), c.expected);
    EXPECT_STREQ(ccc, c.ccc);
    // The code buffer may be left out; the verdict has to be the same without it.
    EXPECT_EQ(sec_cik_lookup::is_name_bad_cik_ccc(c.text), c.expected);
  }
}

// adjust_api_error works in place: the buffer goes in with the API's words and comes out as the
// prefix, a full stop, a space and the verdict. Known phrases give way to a short text even in the
// middle of a message, as the "Sorry:" row shows; other words are kept or shortened.
TEST(SecCikLookup, ApiMessagesBecomeVerdicts) {
  const std::string long_text(120, 'x');
  struct Case {
    const char* prefix;
    std::string message;
    int stop;
    std::string expected;
  };
  // The stop value decides the final full stop: "Forbidden" ends as "invalid." with 1 and as
  // "invalid" with 0. A message that already ends in a stop gets no second one. The 120 characters
  // of the last row become the first 76 and "...", 79 after the prefix.
  const Case cases[] = {
      {"CIK lookup failed", "Forbidden", 1, "CIK lookup failed. Filer or User token is invalid."},
      {"CIK/CCC not verified", "Forbidden", 0, "CIK/CCC not verified. Filer or User token is invalid"},
      {"CIK/CCC not verified",
       "CIK of the request does not match the filer API token CIK -OR- filer API token CIK has no active "
       "delegation from request CIK",
       0, "CIK/CCC not verified. Filer does not have permission"},
      {"P", "Sorry: has no active delegation from request the requested CIK 1", 1,
       "P. Filer does not have permission."},
      {"P", "Ends with a stop.", 1, "P. Ends with a stop."},
      {"P", long_text, 0, "P. " + long_text.substr(0, 76) + "..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Each row needs a fresh copy because the call overwrites its input. 256 bytes hold the
    // longest row whole, so the shortening in the last row comes from the call and not from
    // snprintf.
    char message[256];
    std::snprintf(message, sizeof message, "%s", c.message.c_str());
    EXPECT_EQ(sec_cik_lookup::adjust_api_error(c.prefix, message, c.stop), 0);
    EXPECT_EQ(std::string(message), c.expected);
  }
}

TEST(SecCikLookup, NotFoundPages) {
  struct Case {
    const char* page;
    int result;
    const char* text;
  };
  // The first phrase is reworded ("The selected company was not found" is told as "The CIK was not
  // found"), the second is passed on as it stands. A page with neither phrase gives 0 and an empty
  // text, also when the page itself is empty.
  const Case cases[] = {
      {"<p>The selected company was not found.</p>", ERROR_CANCEL, "The CIK was not found"},
      {"<p>No companies were found</p>", ERROR_CANCEL, "No companies were found"},
      {"<p>the selected company was not found</p>", 0, ""},  // with case
      {"<p>Company data</p>", 0, ""},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    char out[256] = "junk";
    EXPECT_EQ(sec_cik_lookup::check_not_found_page(c.page, out), c.result);
    EXPECT_STREQ(out, c.text);
  }
}

// The last table is left open on purpose: cikl_test_page closes it, while some error cases add a
// broken row and stop there. The rows hold an entity to decode, a fiscal year end longer than its
// field, and an unknown label that has to be passed over without an error.
const char* const cikl_test_page_head =
    "<html><body>\n<P>The following information was found for the selected company</P>\n<TABLE>\n"
    "<TR><TD CLASS=\"c0\">Company Name:</TD><TD CLASS=\"c2\">ACME &amp; CO</TD></TR>\n"
    "<TR><TD CLASS=\"c0\">CIK:</TD><TD CLASS=\"c2\">0000012345</TD></TR>\n"
    "<TR><TD CLASS=\"c0\">Fiscal Year End:</TD><TD CLASS=\"c2\">1231999</TD></TR>\n"
    "<TR><TD CLASS=\"c0\">Unknown Label:</TD><TD CLASS=\"c2\">ignored</TD></TR>\n";

// A page with the company part only, or a series part after it.
std::string cikl_test_page(const std::string& series) {
  // A second table is written even for an empty series text, so cikl_test_page("") shows the
  // reader an empty series table; that must count as success with no entries.
  return std::string(cikl_test_page_head) + "</TABLE>\n<TABLE>" + series + "</TABLE></body></html>";
}

// Keeps a cik_data_s together with the buffers it points to. The pointers lead into this same
// object, so a copy would still refer to the members of the original; the tests use it only as a
// local in place.
struct cikl_test_data {
  cik_data_s data{};
  char list[64] = {};
  mem_object table;
  // With false the list and table pointers are never set, which asks the reader for the company
  // part alone.
  cikl_test_data(bool with_series) {
    if (with_series) {
      data.series_list = list;
      data.series_list_size = sizeof list;
      data.series = &table;
    }
  }
  int count() { return static_cast<mem_acd_s*>(table)->used; }
  // The index is not checked, so tests assert count() before they read entries.
  const cik_series_s& at(int i) { return static_cast<const cik_series_s*>(table.get_pointer())[i]; }
};

TEST(SecCikLookup, CompanyDatabasePagesAreRead) {
  // The nested class table is read in groups of four cells: id, name, ticker, status. C000001002
  // has only two cells and must make no entry. The first series id has spaces around it, and the
  // last one has fourteen characters.
  const std::string series =
      "<TR><TD CLASS=\"c0\">Series ID:</TD><TD CLASS=\"c1\"> S000001111 </TD></TR>"
      "<TR><TD CLASS=\"c0\">Series Name:</TD><TD>Growth &amp; Income</TD></TR>"
      "<TR><TD CLASS=\"c0\">Classes (Contracts) Data:</TD><TD><TABLE><TR><TD CLASS=\"c0\">C000001001</TD>"
      "<TD CLASS=\"c0\">Class A</TD><TD CLASS=\"c0\">GRWAX</TD><TD CLASS=\"c0\">Active</TD></TR>"
      "<TR><TD CLASS=\"c0\">C000001002</TD><TD CLASS=\"c0\">Half a group</TD></TR></TABLE></TD></TR>"
      "<TR><TD CLASS=\"c0\">Series Status:</TD><TD CLASS=\"c1\">Active</TD></TR>"
      "<TR><TD CLASS=\"c0\">Series ID:</TD><TD CLASS=\"c1\">S0000022220000</TD></TR>";
  cikl_test_data d(true);
  ASSERT_EQ(sec_cik_lookup::read_company_db_page(cikl_test_page(series).c_str(), &d.data), 0);
  EXPECT_STREQ(d.data.company_name, "ACME & CO");
  EXPECT_STREQ(d.data.cik, "0000012345");
  EXPECT_STREQ(d.data.fiscal_year_end, "12319");  // cut to its width
  // Only series ids go into the list, trimmed and with one space between them; the class id
  // C000001001 stays out. Two ids take 21 characters of the 64.
  EXPECT_STREQ(d.list, "S000001111 S000002222");
  // The three entries are S000001111, its class C000001001 and S000002222. Series and classes
  // share one table in page order, and kind tells them apart.
  ASSERT_EQ(d.count(), 3);
  EXPECT_EQ(d.at(0).kind, 'S');
  EXPECT_STREQ(d.at(0).id, "S000001111");
  EXPECT_STREQ(d.at(0).name, "Growth & Income");
  EXPECT_STREQ(d.at(0).status, "Active");  // the status after the classes still lands on its series
  EXPECT_EQ(d.at(1).kind, 'C');
  EXPECT_STREQ(d.at(1).ticker, "GRWAX");
  EXPECT_STREQ(d.at(2).id, "S000002222");  // identifiers cut to ten characters

  // Without a list and a table the company part is all that is read.
  cikl_test_data plain(false);
  EXPECT_EQ(sec_cik_lookup::read_company_db_page(cikl_test_page(series).c_str(), &plain.data), 0);
  EXPECT_STREQ(plain.data.company_name, "ACME & CO");

  struct Case {
    std::string page;
    int result;
  };
  // The third page holds both the not-found phrase and the success marker, so ERROR_EOD shows that
  // not-found wins, here without regard to case. A table without its end gives 0x84001003, a label
  // without a value cell 0x84001002, and a Series ID whose cell has class c2 and holds S1 gives
  // 0x84001006. The casts turn these codes into the negative ints the reader returns.
  const Case cases[] = {
      {cikl_test_page(""), 0},
      {"<html><body>Maintenance</body></html>", CIK_DATA_NO_MARKER},
      {"<p>The Selected Company Was Not Found</p>\ninformation was found for the selected company", ERROR_EOD},
      {std::string(cikl_test_page_head) + "<TR><TD CLASS=\"c0\">SIC Code:</TD><TD CLASS=\"c1\">1</TD></TR>",
       static_cast<int>(0x84001003u)},
      {std::string(cikl_test_page_head) + "<TR><TD CLASS=\"c0\">SIC Code:</TD></TR></TABLE>",
       static_cast<int>(0x84001002u)},
      {cikl_test_page("<TR><TD CLASS=\"c0\">Series ID:</TD><TD CLASS=\"c2\">S1</TD></TR>"),
       static_cast<int>(0x84001006u)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    cikl_test_data e(true);
    EXPECT_EQ(sec_cik_lookup::read_company_db_page(c.page.c_str(), &e.data), c.result);
    if (c.result == 0) {
      EXPECT_EQ(e.count(), 0);
    }
  }
}

TEST(SecCikLookup, CompanyAreaDescriptions) {
  // The description is built from the mailing fields, those starting with m. The empty mstate
  // makes mcountry take its place, so CANADA stands where a state would. The second companyName,
  // AFTER, must not replace the first.
  const char* page =
      "company.cik = \"0000012345\";\ncompany.companyName = \"ACME WIDGETS &amp; SONS\";\n"
      "company.stateIncorp = \"DE\";\ncompany.street1 = \"1 MAIN STREET\";\ncompany.street2 = \"\";\n"
      "company.city = \"DOVER\";\ncompany.state = \"DE\";\ncompany.zip = \"19901\";\ncompany.phone = \"302\";\n"
      "company.mstreet1 = \"PO BOX 9\";\ncompany.mstreet2 = \"\";\ncompany.mcity = \"NEW YORK\";\n"
      "company.mstate = \"\";\ncompany.mcountry = \"CANADA\";\ncompany.mzip = \"10001\";\ncompany.sic = \"3580\";\n"
      "company.repNum = \"001-1\";\ncompany.regulatedEntityType = \"N/A\";\ncompany.companyName = \"AFTER\";\n";
  struct Case {
    int detailed;
    int flags;
    const char* expected;
  };
  // In the detailed form the flags append fields after the mailing address: 0x1 the phone, 0x2
  // stateIncorp, 0x4 the five fields from street1 to zip, 0x8 sic, 0x10 repNum. 0x10000 changes
  // the capitals instead and leaves CANADA alone. Without the detailed form the flags change
  // nothing, as 0x1F shows.
  const Case cases[] = {
      {0, 0, "ACME WIDGETS & SONS PO BOX 9 NEW YORK, CANADA 10001"},
      {0, 0x1F, "ACME WIDGETS & SONS PO BOX 9 NEW YORK, CANADA 10001"},
      {1, 0, "\"ACME WIDGETS & SONS\",\"PO BOX 9\",\"\",\"NEW YORK\",\"CANADA\",\"10001\""},
      {1, 0x1, "\"ACME WIDGETS & SONS\",\"PO BOX 9\",\"\",\"NEW YORK\",\"CANADA\",\"10001\",\"302\""},
      {1, 0x2 | 0x8 | 0x10,
       "\"ACME WIDGETS & SONS\",\"PO BOX 9\",\"\",\"NEW YORK\",\"CANADA\",\"10001\",\"DE\",\"3580\",\"001-1\""},
      {1, 0x4, "\"ACME WIDGETS & SONS\",\"PO BOX 9\",\"\",\"NEW YORK\",\"CANADA\",\"10001\",\"1 MAIN STREET\","
               "\"\",\"DOVER\",\"DE\",\"19901\""},
      // Initial capitals, two-letter states kept.
      {1, 0x10004, "\"Acme Widgets & Sons\",\"Po Box 9\",\"\",\"New York\",\"CANADA\",\"10001\",\"1 Main Street\","
                   "\"\",\"Dover\",\"DE\",\"19901\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(sec_cik_lookup::read_company_area(page, c.detailed, c.flags), c.expected);
  }
  // A value of 10,000 characters is cut to 511; one without its end stops the reading.
  const std::string long_value = "company.companyName = \"" + std::string(10000, 'N') + "\";\ncompany.mcity = \"X";
  // The layout is name, street, city, comma, state, zip. With only the name filled the separators
  // remain: a space before the street, one before the city, ", " before the state and a space
  // before the zip, hence "  ,  ". The mcity value X has no closing quote and is not taken.
  EXPECT_EQ(sec_cik_lookup::read_company_area(long_value.c_str(), 0, 0), std::string(511, 'N') + "  ,  ");
}

// ---- Against the stand-in sites ----

// The fields of a CSV line as Python's csv module reads them, one a line.
std::vector<std::string> cikl_python_fields(const std::filesystem::path& folder, const std::string& line) {
  const std::filesystem::path file = folder / "cikl_line.csv";
  // The unnamed stream is closed at the end of this statement, so the whole line is on disk before
  // Python opens the file.
  std::ofstream(file, std::ios::binary) << line;
  // newline='' leaves the line ends to the csv module. Each field is printed on a line of its own,
  // so an empty field arrives as an empty line and still counts.
  const std::string command = "/usr/bin/python3 -c \"import csv,sys; [print(f) for r in csv.reader(open(sys.argv[1], "
                              "newline='')) for f in r]\" " + file.string();
  std::vector<std::string> fields;
  FILE* pipe = ::popen(command.c_str(), "r");
  // An empty result makes the callers' ASSERT on the number of fields fail before a field is
  // indexed.
  if (!pipe) return fields;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) {
    std::string f = buffer;
    if (!f.empty() && f.back() == '\n') f.pop_back();
    fields.push_back(f);
  }
  ::pclose(pipe);
  return fields;
}

// The session manager pointed at the stand-in's sites (the one the API
// tests share, so that one test CA is trusted in the process).
class cik_lookup_site_test : public api_test {
 protected:
  void SetUp() override {
    // Saved before the base SetUp runs, so that TearDown gives back the preferences as they were
    // before either one touched them.
    saved = edgar_prefs::preferences();
    api_test::SetUp();
    // A fatal failure in the base SetUp only returns from that function; this check keeps the code
    // below from using a server that did not start.
    if (HasFatalFailure()) return;
    edgar_stand_in& s = *server;
    // The process id in the name keeps test runs at the same time out of each other's folder.
    folder = std::filesystem::temp_directory_path() / ("cik_lookup_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    saved_ini = support::app()->ini_name;
    support::set_record_text(support::app()->ini_name, (folder / "application.ini").string());
    std::ofstream(folder / "application.ini", std::ios::binary)
        << "[EDGAR API Options]\r\nAPI URL=" + s.end_point() + "\r\n[EDGAR Hosts]\r\nCompany Database=" +
               s.site_end_point("companydb") + "\r\n";
    // Any session manager of an earlier test is ended first, and create() comes after the new ini
    // file and its name are in place.
    sec_man::shutdown();
    ASSERT_EQ(sec_man::create(), 0);
    sec_man::set_en_beta_mode(0);
    std::snprintf(saved_site, sizeof saved_site, "%s", sec_man::sec_site);
    // The filing site is set by writing over the manager's own buffer, not through the ini file,
    // so it needs its own saved copy.
    std::snprintf(sec_man::sec_site, sizeof sec_man::sec_site, "%s", s.site_end_point("filing").c_str());
    // The server is shared and its log keeps growing; counting starts here so that requests of
    // earlier tests are left out.
    log_start = server->requests().size();
    qvxedgar_pref_s& p = edgar_prefs::preferences();
    std::snprintf(p.cik, sizeof p.cik, "%s", "0000123456");
    std::snprintf(p.password, sizeof p.password, "%s", "pw#1");
  }
  void TearDown() override {
    std::snprintf(sec_man::sec_site, sizeof sec_man::sec_site, "%s", saved_site);
    sec_man::shutdown();
    edgar_prefs::preferences() = saved;
    support::set_record_text(support::app()->ini_name, saved_ini);
    int mode = 0;
    sec_man::testing::choose_sites(&mode);
    // With an error code remove_all reports a failure without throwing, so a folder that cannot be
    // deleted does not fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  // Requests of this test to a site whose line holds `part`.
  size_t cikl_requests(const char* site, const std::string& part) const {
    // Counts log lines from log_start on. The site is matched with its quotes, as in "site":
    // "api", so a longer site name that merely contains the word is not counted.
    size_t n = 0;
    const std::vector<std::string> lines = server->requests();
    for (size_t i = log_start; i < lines.size(); ++i)
      if (const std::string& line = lines[i]; line.find(std::string("\"site\": \"") + site + "\"") != std::string::npos &&
          line.find(part) != std::string::npos)
        ++n;
    return n;
  }
  // Runs the check on whichever path the beta mode selects and returns the output split into
  // fields. The raw text stays in last_output for failure messages and for tests that look at the
  // output as a whole.
  std::vector<std::string> check(const char* ciks, const char* cccs, int detailed, int flags, int* result) {
    char output[4096] = "junk";
    *result = sec_cik_lookup::check_cik_ccc(ciks, cccs, output, sizeof output, detailed, 1, flags, 0);
    last_output = output;
    return cikl_python_fields(folder, output);
  }
  qvxedgar_pref_s saved{};
  std::string last_output;
  std::filesystem::path folder;
  std::string saved_ini;
  char saved_site[128] = {};
  size_t log_start = 0;
};

// The server answers by CIK here: 0000000777 is delegated without the user, 0000000403 has its
// token refused, and 0000000999 fails in a way that ends the run.
TEST_F(cik_lookup_site_test, ApiPathOneRequestPerCik) {
  sec_man::set_en_beta_mode(2);
  int result = 1;
  // Two CIKs, two CCCs: two requests and two fields.
  auto fields = check("0000123456,0000654321", "A1b2#c3d,A1b2#c3d", 0, 0, &result);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(fields.size(), 2u) << last_output;
  // The address has a comma of its own, yet two fields come back, so each entry must be quoted by
  // CSV rules.
  EXPECT_EQ(fields[0], "Stand-In Filer Inc 100 F Street NE Washington, DC 20549");
  EXPECT_EQ(cikl_requests("api", "/fm/0000123456"), 1u);
  EXPECT_EQ(cikl_requests("api", "/fm/0000654321"), 1u);

  // A short CCC list: the missing CCC compares as empty.
  fields = check("0000123456,0000654321", "A1b2#c3d", 1, 0x1 | 0x10, &result);
  ASSERT_EQ(fields.size(), 2u) << last_output;
  // A detailed entry is itself a CSV line, packed as one field of the outer line. Python removes
  // the outer quoting only, so the inner quotes are still there.
  EXPECT_EQ(fields[0],
            "\"Stand-In Filer Inc\",\"100 F Street NE\",\"\",\"Washington\",\"DC\",\"20549\",\"202-555-0100\","
            "\"811-01234\"");
  EXPECT_EQ(fields[1], "CCC is incorrect - use A1b2#c3d");

  // Delegated filer, refused token.
  fields = check("0000000777,0000000403", "x,y", 0, 0, &result);
  ASSERT_EQ(fields.size(), 2u) << last_output;
  EXPECT_EQ(fields[0], "CIK/CCC not verified. Filer is delegated but User is not");
  EXPECT_EQ(fields[1], "CIK/CCC not verified. Filer or User token is invalid");

  // A failure of the second of three replaces the whole output and stops.
  const size_t before = cikl_requests("api", "/fm/0000000001");
  check("0000123456,0000000999,0000000001", "A1b2#c3d,A1b2#c3d,A1b2#c3d", 0, 0, &result);
  // The failed lookup still returns 0; the caller learns of it from the text.
  EXPECT_EQ(result, 0);
  EXPECT_EQ(last_output.rfind("CIK/CCC not verified. ", 0), 0u) << last_output;
  EXPECT_EQ(last_output.find("Stand-In"), std::string::npos);
  EXPECT_EQ(cikl_requests("api", "/fm/0000000001"), before);

  // Empty lists: nothing asked.
  char output[64] = "junk";
  EXPECT_EQ(sec_cik_lookup::check_cik_ccc("", "A", output, sizeof output, 0, 1, 0, 0), 0);
  EXPECT_STREQ(output, "");
}

TEST_F(cik_lookup_site_test, ApiPathCikLookUp) {
  sec_man::set_en_beta_mode(2);
  char name[256], file_number[32], irs[32], address[512];
  // Name, file number, IRS number and address come back separately; the later calls pass null for
  // the ones they do not want.
  EXPECT_EQ(sec_cik_lookup::check_cik("0000123456", name, 1, file_number, irs, address), 0);
  EXPECT_STREQ(name, "Stand-In Filer Inc");
  EXPECT_STREQ(file_number, "811-01234");
  EXPECT_STREQ(irs, "123456789");
  EXPECT_STREQ(address, "1 Main St<BR>Suite 2<BR>Dover, DE 19901");
  // A refused token also returns 0 and puts the reason into name. Only the empty CIK below gives
  // an error code, ERROR_SOFT.
  EXPECT_EQ(sec_cik_lookup::check_cik("0000000403", name, 1, nullptr, nullptr, nullptr), 0);
  EXPECT_STREQ(name, "CIK lookup failed. Filer or User token is invalid.");
  EXPECT_EQ(sec_cik_lookup::check_cik("", name, 1, nullptr, nullptr, nullptr), ERROR_SOFT);
  EXPECT_STREQ(name, "CIK not specified.");
}

TEST_F(cik_lookup_site_test, WebPathThroughTheCompanyArea) {
  int result = 1;
  // Flags 0x10002 combine initial capitals (0x10000) with the appended state of incorporation
  // (0x2), which is the final DE of the first entry.
  auto fields = check("123456,12ab,0000000777", "A1b2#c3d,zzz,A1b2#c3d", 1, 0x10002, &result);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(fields.size(), 3u) << last_output;
  EXPECT_EQ(fields[0], "\"Acme Widgets & Sons\",\"Po Box 9\",\"Floor 3\",\"New York\",\"NY\",\"10001\",\"DE\"");
  // A rejected pair does not end the list: the third CIK is still checked and gets its own text.
  EXPECT_EQ(fields[1], "CIK/CCC combination is invalid");
  EXPECT_EQ(fields[2], "User does not have permissions to access this CIK");
  // The # of the CCC has to travel as %23, since a bare # would start the fragment and cut off the
  // rest of the query.
  EXPECT_EQ(cikl_requests("filing", "CIK=0000123456&CCC=A1b2%23c3d"), 1u);  // padded to ten digits
  EXPECT_EQ(cikl_requests("filing", "CIK=12ab&CCC=zzz"), 1u);               // letters sent as typed
  EXPECT_EQ(cikl_requests("filing", "handler=companyquery"), 1u);           // only after an accepted pair
}

TEST_F(cik_lookup_site_test, WebPathCikLookUpAndCompanyData) {
  char name[256], file_number[32], irs[32], address[512];
  EXPECT_EQ(sec_cik_lookup::check_cik("12345", name, 1, file_number, irs, address), 0);
  EXPECT_STREQ(name, "STAND-IN TRUST");
  EXPECT_STREQ(file_number, "811-01234");
  EXPECT_STREQ(irs, "123456789");
  EXPECT_STREQ(address, "1 MAIN ST<BR>DOVER, DE 19901");
  EXPECT_EQ(cikl_requests("companydb", "cik=12345&main_back=2"), 1u);  // sent unchanged
  EXPECT_EQ(sec_cik_lookup::check_cik("0000020000", name, 1, nullptr, irs, nullptr), 0);
  EXPECT_STREQ(irs, "");  // "000000000" is no number
  // Pages that say the company was not found count as answered: the result is 0 and name holds the
  // text. The server error further down gives a negative result as well as a text.
  EXPECT_EQ(sec_cik_lookup::check_cik("0000000404", name, 1, nullptr, nullptr, nullptr), 0);
  EXPECT_STREQ(name, "The CIK was not found");
  EXPECT_EQ(sec_cik_lookup::check_cik("0000000002", name, 1, nullptr, nullptr, nullptr), 0);
  EXPECT_STREQ(name, "No companies were found");
  EXPECT_LT(sec_cik_lookup::check_cik("0000000500", name, 1, nullptr, nullptr, nullptr), 0);
  EXPECT_STREQ(name, "Internal server error. CIK may be invalid.");
  // A 50 MB page is refused by the page bound, not read.
  EXPECT_LT(sec_cik_lookup::check_cik("0000000050", name, 1, nullptr, nullptr, nullptr), 0);
  EXPECT_NE(name[0], 0);

  cikl_test_data d(true);
  EXPECT_EQ(sec_cik_lookup::get_cik_data("12345", &d.data), 0);
  // get_cik_data pads the CIK to ten digits, whereas check_cik above sent 12345 as typed.
  EXPECT_EQ(cikl_requests("companydb", "cik=0000012345&main_back=2"), 1u);
  EXPECT_STREQ(d.data.company_name, "STAND-IN TRUST");
  EXPECT_STREQ(d.list, "S000001111 S000002222");
  ASSERT_EQ(d.count(), 5);
  // Pins the size of one table entry in bytes, so a change to the record's layout shows up here.
  EXPECT_EQ(static_cast<mem_acd_s*>(d.table)->element_size, 227);
  EXPECT_STREQ(d.at(0).name, "Growth & Income Fund");
  EXPECT_STREQ(d.at(2).status, "Inactive");
  EXPECT_STREQ(d.at(4).ticker, "BNDX");

  cikl_test_data none(true);
  // A company without series is a success: its name is filled and the table stays empty.
  EXPECT_EQ(sec_cik_lookup::get_cik_data("20000", &none.data), 0);
  EXPECT_EQ(none.count(), 0);
  EXPECT_STREQ(none.data.company_name, "PLAIN COMPANY INC");
  EXPECT_EQ(sec_cik_lookup::get_cik_data("1", &none.data), CIK_DATA_NO_MARKER);
  EXPECT_EQ(sec_cik_lookup::get_cik_data("404", &none.data), ERROR_EOD);
  // A CIK with letters fails here, while check_cik_ccc sends the same text on to the site.
  EXPECT_LT(sec_cik_lookup::get_cik_data("12ab", &none.data), 0);
}

}  // namespace
