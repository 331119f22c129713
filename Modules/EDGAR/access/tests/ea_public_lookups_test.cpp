// The public EDGAR look-ups: the page readers over browse pages in the
// public site's shapes (archive paths, filing rows with their stop rules,
// the company block of a file-number page), then the fetches and walks
// against the stand-in site.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/access/ea_object.h"
#include "Modules/EDGAR/access/tests/ea_public_site.h"
#include "Modules/EDGAR/access/tests/progress_recorder.h"

namespace {

// The raw material for one table row. file_cell is HTML and goes into the page unescaped, so a
// case can choose whether it holds one line or two. extra lands directly behind the accession
// number, where a reader that cuts the number too late would pick it up.
struct browse_row {
  std::string form, date, accession, file_cell, extra;
};

// A browse page of the company's filings, newest first.
std::string browse_page(const std::vector<browse_row>& filings) {
  std::string page =
      "<html><body>\n<div id=\"seriesDiv\">\n<table class=\"tableFile2\" summary=\"Results\">\n"
      "<tr><th>Filings</th><th>Format</th><th>Description</th><th>Filing Date</th><th>File/Film Number</th></tr>\n";
  for (const browse_row& f : filings) {
    // The folder name is the accession number without its dashes: 0001445305-22-000900 becomes
    // 000144530522000900. The fixed offsets need the 10-2-6 digit layout that browse_rows
    // produces.
    const std::string folder = f.accession.substr(0, 10) + f.accession.substr(11, 2) + f.accession.substr(14);
    page += "<tr>\n<td nowrap=\"nowrap\">" + f.form + "</td>\n<td nowrap=\"nowrap\"><a href=\"/Archives/edgar/data/1445305/" +
            folder + "/" + f.accession + "-index.htm\" id=\"documentsbutton\">&nbsp;Documents</a></td>\n" +
            "<td class=\"small\" >Current report<br />Acc-no: " + f.accession + f.extra +
            "&nbsp;(34 Act)&nbsp;&nbsp;Size: 2 MB</td>\n<td>" + f.date + "</td>\n<td nowrap=\"nowrap\">" + f.file_cell +
            "</td>\n</tr>\n";
  }
  return page + "</table>\n</div>\n</body></html>\n";
}

// Makes rows one day apart, newest first, in months of 28 days so that each date exists. Row 0 is
// 2022-12-28, row 27 is 2022-12-01 and row 28 is 2022-11-28. Accession numbers fall from 000900 by
// one a row. The expected counts in the tests below are worked out from this calendar, so a change
// here shifts them.
std::vector<browse_row> browse_rows(int count, int first_day_back = 0) {
  std::vector<browse_row> out;
  for (int i = 0; i < count; ++i) {
    char date[16], accession[32];
    const int day = first_day_back + i;
    std::snprintf(date, sizeof date, "2022-%02d-%02d", 12 - day / 28 % 12, 28 - day % 28);
    std::snprintf(accession, sizeof accession, "0001445305-22-%06d", 900 - i);
    out.push_back({"8-K", date, accession, "<a href=\"x\">001-36773</a><br>22123456", ""});
  }
  return out;
}

TEST(ea_public_lookups_test, ArchivePagesAndTheirStops) {
  // One page and the settings it is read under. A max_count of 0 means no limit, an empty
  // stop_date means no stop, and a null boundary means no month limit. records is what the object
  // must hold afterwards, including when the reader returns a code other than 0.
  struct page_case {
    const char* name;
    std::string page;
    uint32_t max_count;
    const char* stop_date;
    const char* boundary;
    int result;
    size_t records;
  };
  const std::vector<browse_row> hundred = browse_rows(100);
  // The result tells a walk why reading ended: 0 when the page ran out with no stop, 1 for the
  // stop date after some rows, 2 for the month boundary, ERROR_EOD for a reached maximum or
  // nothing collected. A row dated on the stop date is itself left out, so 2022-12-25 keeps the
  // 28th, 27th and 26th. The boundary 2022-11-30 keeps the 28 December rows and ends at row 28,
  // dated 2022-11-28.
  const page_case cases[] = {
      {"a full page", browse_page(hundred), 0, "", nullptr, 0, 100},
      {"a maximum of five", browse_page(hundred), 5, "", nullptr, ERROR_EOD, 5},
      {"stop date before the first row", browse_page(hundred), 0, "2022-12-28", nullptr, ERROR_EOD, 0},
      {"stop date after three rows", browse_page(hundred), 0, "2022-12-25", nullptr, 1, 3},
      {"month boundary after 28 rows", browse_page(hundred), 0, "", "2022-11-30", 2, 28},
      {"no matching CIK", "<html><h1>>No matching CIK.</h1></html>", 0, "", nullptr, static_cast<int>(0x88000002u), 0},
      {"an empty reply", "", 0, "", nullptr, static_cast<int>(0x88000002u), 0},
      {"invalid parameter", "<p>>Invalid parameter</p>", 0, "", nullptr, ERROR_OVERFLOW, 0},
      {"no filings", browse_page({}), 0, "", nullptr, ERROR_EOD, 0},
  };
  for (const page_case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each case, because the list and the limits live in the object and would
    // carry over into the next one.
    ea_object object;
    object.max_count = c.max_count;
    std::snprintf(object.stop_date, sizeof object.stop_date, "%s", c.stop_date);
    EXPECT_EQ(object.read_archive_folder_page(c.page, c.boundary), c.result);
    ASSERT_EQ(object.get_archive_list().size(), c.records);
    if (c.records > 0) {
      // The page links to the -index.htm file, but the record names the .txt file of the whole
      // submission. The path starts at the folder, so it can be appended to the address that
      // fetch_archive_url gives.
      EXPECT_EQ(object.get_archive_list()[0].path, "000144530522000900/0001445305-22-000900.txt");
    }
  }
}

TEST(ea_public_lookups_test, FilingRows) {
  // Row 0 stays regular, row 1 gets words after its accession number, and row 2 has a file cell
  // without a line break.
  std::vector<browse_row> rows = browse_rows(3);
  rows[1].extra = "&nbsp;and more words";
  rows[2].file_cell = "<a href=\"x\">001-36773</a>";  // one line: no film number
  ea_object object;
  ASSERT_EQ(object.read_filing_index_page(browse_page(rows), nullptr), 0);
  const auto& got = object.get_filing_rows();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].form, "8-K");
  EXPECT_EQ(got[0].date, "2022-12-28");
  EXPECT_EQ(got[0].accession, "0001445305-22-000900");
  EXPECT_EQ(got[0].index_path, "/Archives/edgar/data/1445305/000144530522000900/0001445305-22-000900-index.htm");
  EXPECT_EQ(got[0].file_number, "001-36773");
  EXPECT_EQ(got[0].film_number, "22123456");
  // The line break in the cell comes out as a carriage return: 14 letters and spaces of "Current
  // report" and then the return make the 15 characters compared.
  EXPECT_EQ(got[0].description.substr(0, 15), "Current report\r");
  // The accession number ends at the "&nbsp;" after it, so the extra words given to this row must
  // not show up here.
  EXPECT_EQ(got[1].accession, "0001445305-22-000899");
  EXPECT_EQ(got[2].file_number, "001-36773");
  EXPECT_EQ(got[2].film_number, "");

  // The stop rules on the rows' dates.
  struct stop_case {
    const char* stop;
    uint32_t max_count;
    int result;
    size_t rows;
  } stops[] = {{"2022-12-28", 0, ERROR_EOD, 0}, {"2022-12-26", 0, 1, 2}, {"", 2, ERROR_EOD, 2}};
  for (const stop_case& s : stops) {
    SCOPED_TRACE(s.stop);
    ea_object stopped;
    std::snprintf(stopped.stop_date, sizeof stopped.stop_date, "%s", s.stop);
    stopped.max_count = s.max_count;
    EXPECT_EQ(stopped.read_filing_index_page(browse_page(browse_rows(5)), nullptr), s.result);
    EXPECT_EQ(stopped.get_filing_rows().size(), s.rows);
  }
  // A page without the results table has no rows.
  ea_object bare;
  // The text holds a well-formed accession number, which shows that rows are looked for in the
  // results table and not anywhere on the page.
  EXPECT_EQ(bare.read_filing_index_page("<p>>Acc-no: 0001445305-22-000900</p>", nullptr), ERROR_EOD);
}

TEST(ea_public_lookups_test, CompanyByFileNumber) {
  // The block puts similar values close together: two address blocks of the same class, a state of
  // location (IA) beside the state of incorporation (DE), and a CIK that appears both in a link
  // and in its text. A reader that takes the wrong neighbour fails one of the checks below.
  const std::string page =
      "<html><body>\n<!-- START FILER DIV -->\n<div style=\"margin: 15px 0 10px 0; padding: 3px;\">\n"
      "<div class=\"mailer\">Mailing Address\n<span class=\"mailerAddress\">2900 UNIVERSITY BLVD</span>\n"
      "<span class=\"mailerAddress\">AMES IA 50010</span>\n</div>\n"
      "<div class=\"mailer\">Business Address\n<span class=\"mailerAddress\">2900 UNIVERSITY BLVD</span>\n"
      "<span class=\"mailerAddress\">AMES IA 50010</span>\n"
      "<span class=\"mailerAddress\">888-275-3125</span>\n</div>\n"
      "<div class=\"companyInfo\">\n<span class=\"companyName\">Workiva Inc <acronym title=\"Central Index "
      "Key\">CIK</acronym>#: <a href=\"/cgi-bin/browse-edgar?action=getcompany&amp;CIK=0001445305\">0001445305 (see "
      "all company filings)</a></span>\n<p class=\"identInfo\"><acronym title=\"Standard Industrial Code\">SIC</acronym>: "
      "<a href=\"x\">7372</a> - SERVICES-PREPACKAGED SOFTWARE<br />State location: <a href=\"y\">IA</a> | State of "
      "Inc.: <strong>DE</strong> | Fiscal Year End: 1231<br />File Number: 001-36773</p>\n</div>\n</div>\n"
      "<!-- END FILER DIV -->\n</body></html>\n";
  ea_filer_data_s company;
  ASSERT_EQ(ea_object::read_company_page(page, &company), 0);
  EXPECT_STREQ(company.company_name, "Workiva Inc");
  // The link text goes on with "(see all company filings)", so the number has to be cut at the
  // space after its ten digits.
  EXPECT_STREQ(company.cik, "0001445305");
  EXPECT_STREQ(company.sic, "7372");
  EXPECT_STREQ(company.state_of_inc, "DE");
  EXPECT_STREQ(company.fye, "1231");
  EXPECT_STREQ(company.file_number, "001-36773");
  // Address lines are joined by a carriage return, with none at the end.
  EXPECT_STREQ(company.mailing_address, "2900 UNIVERSITY BLVD\rAMES IA 50010");
  // Three business lines: the first two kept, the third taken as the phone.
  EXPECT_STREQ(company.business_address, "2900 UNIVERSITY BLVD\rAMES IA 50010");
  EXPECT_STREQ(company.phone, "888-275-3125");

  const struct {
    const char* name;
    std::string page;
    int result;
  } failures[] = {
      {"no matching", "<b>>No matching CIK.</b>", static_cast<int>(0x88000002u)},
      {"invalid parameter", "<b>>Invalid parameter</b>", ERROR_PARAMETER},
      {"no filer block", "<html></html>", static_cast<int>(0x88000002u)},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(ea_object::read_company_page(f.page, &company), f.result);
  }
}

// ---- Against the stand-in site ----

constexpr int NO_SUCH_FILER = static_cast<int>(0x88000002u);

// Sets up the tests that go through real HTTP requests. One site serves the whole suite, while the
// settings file and the request log are put back to a known state before each test.
class ea_public_fetch_test : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The check keeps an existing site if the suite is set up again in the same process, as
    // happens when the tests are repeated.
    if (!site) site = new ea_public_site();
  }
  void SetUp() override {
    ASSERT_TRUE(site->ready()) << "the public EDGAR stand-in did not start";
    site->trust();
    settings_file = site->folder / "application.ini";
    saved_name = support::app()->ini_name;
    support::set_record_text(support::app()->ini_name, settings_file.string());
    // Needs settings_file, which is set above. Rewriting the hosts here also undoes what an
    // earlier test wrote with write_settings.
    point_at_site();
    // Request counts and asked[0] in the tests refer to what the test itself caused, so the log
    // must start empty.
    site->clear_requests();
  }
  void TearDown() override { support::set_record_text(support::app()->ini_name, saved_name); }
  // The stream is a temporary: it truncates the file, writes, and closes at the end of the
  // statement, so the text is complete on disk before the next look-up reads it.
  void point_at_site() const { std::ofstream(settings_file, std::ios::binary) << site->hosts_section(); }
  void write_settings(const std::string& text) const { std::ofstream(settings_file, std::ios::binary) << text; }

  static ea_public_site* site;
  std::filesystem::path settings_file;
  std::string saved_name;
};

ea_public_site* ea_public_fetch_test::site = nullptr;

// The filings the fixture gives Workiva: 232, of which 57 were made as a
// reporting owner.
constexpr size_t WORKIVA_ALL = 232;
constexpr size_t WORKIVA_OWNER = 57;

TEST_F(ea_public_fetch_test, PagedWalks) {
  struct walk_case {
    const char* name;
    bool rows;  // filing rows, else the archive list
    uint64_t cik;
    const char* file_number;
    int exclude_owner;
    uint32_t max_count;
    const char* stop_date;
    const char* before_date;
    // -1 stands for a failure whose exact code is left open; the loop below then accepts a
    // negative value other than ERROR_EOD.
    int result;
    size_t collected;
    // Counts the pages asked for, which shows where a walk ends. A short page does not end it, an
    // empty one does: 232 rows take pages of 100, 100 and 32 and then an empty fourth, and the 175
    // rows without owner filings take 100, 75 and an empty third.
    size_t requests;
  };
  // A paged walk turns the page reader's ordinary stops (maximum, stop date, no more rows) into 0,
  // while errors pass through with the rows of earlier pages kept. The last case shows the limit
  // on a listing without end: after PAGE_CAP pages the walk gives up with ERROR_OVERFLOW. Stop
  // dates are written with dashes and before-dates without, since the before-date goes into the
  // query as it stands.
  const walk_case cases[] = {
      {"every archive, four pages", false, 1445305, nullptr, 0, 0, "", "", 0, WORKIVA_ALL, 4},
      {"every filing row", true, 1445305, nullptr, 0, 0, "", "", 0, WORKIVA_ALL, 4},
      {"owner filings left out", true, 1445305, nullptr, 1, 0, "", "", 0, WORKIVA_ALL - WORKIVA_OWNER, 3},
      {"a maximum of five", false, 1445305, nullptr, 0, 5, "", "", 0, 5, 1},
      {"a stop date after one row", true, 1445305, nullptr, 0, 0, "2024-12-25", "", 0, 1, 1},
      {"a stop date before every row", false, 1445305, nullptr, 0, 0, "2024-12-30", "", 0, 0, 1},
      {"a before-date and a stop date", true, 1445305, nullptr, 0, 0, "2024-11-30", "20241215", 0, 5, 1},
      {"no matching CIK", false, 12, nullptr, 0, 0, "", "", NO_SUCH_FILER, 0, 1},
      {"a company without filings", true, 1000004, nullptr, 0, 0, "", "", 0, 0, 1},
      {"a failure after a page keeps its rows", true, 1000002, nullptr, 0, 0, "", "", -1, 100, 2},
      {"a refusal after a page", false, 1000003, nullptr, 0, 0, "", "", ERROR_OVERFLOW, 100, 2},
      {"by file number, owners left out", true, 0, "001-36773", 1, 0, "", "", 0, WORKIVA_ALL - WORKIVA_OWNER, 3},
      {"by file number with owners", true, 0, "001-36773", 0, 0, "", "", 0, WORKIVA_ALL, 4},
      {"a file number cannot add a parameter", true, 0, "001-36773&CIK=1445305", 0, 0, "", "", NO_SUCH_FILER, 0, 1},
      {"a site that never stops listing", false, 1000001, nullptr, 0, 0, "", "", ERROR_OVERFLOW,
       100u * ea_object::PAGE_CAP, static_cast<size_t>(ea_object::PAGE_CAP)},
  };
  for (const walk_case& c : cases) {
    SCOPED_TRACE(c.name);
    site->clear_requests();
    ea_object object;
    object.max_count = c.max_count;
    std::snprintf(object.stop_date, sizeof object.stop_date, "%s", c.stop_date);
    std::snprintf(object.before_date, sizeof object.before_date, "%s", c.before_date);
    // Only the filing index can be asked by file number, so cases that give one must set rows to
    // true.
    const int result = c.rows ? object.fetch_filing_index(c.cik, c.file_number, c.exclude_owner)
                              : object.fetch_archive_list(c.cik, c.exclude_owner);
    if (c.result == -1) {
      EXPECT_LT(result, 0);
      EXPECT_NE(result, ERROR_EOD);
    } else {
      EXPECT_EQ(result, c.result);
    }
    EXPECT_EQ(c.rows ? object.get_filing_rows().size() : object.get_archive_list().size(), c.collected);
    const std::vector<std::string> asked = site->requests();
    EXPECT_EQ(asked.size(), c.requests);
    if (!asked.empty()) {
      // 100 rows a page, the owner choice and the before-date in every query.
      EXPECT_NE(asked[0].find("&start=0&count=100"), std::string::npos) << asked[0];
      EXPECT_NE(asked[0].find(c.exclude_owner ? "&owner=exclude" : "&owner=include"), std::string::npos);
      // The closing "&" makes this an exact match: with no before-date the query must hold an
      // empty "&dateb=&", not some other date.
      EXPECT_NE(asked[0].find(std::string("&dateb=") + c.before_date + "&"), std::string::npos);
    }
  }
}

TEST_F(ea_public_fetch_test, RowsCarryTheirColumns) {
  ea_object object;
  object.max_count = 3;
  ASSERT_EQ(object.fetch_filing_index(1445305, nullptr, 0), 0);
  const auto& rows = object.get_filing_rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].form, "10-K");
  EXPECT_EQ(rows[0].date, "2024-12-27");
  // The site's rows are dated two years after those of browse_rows, so these values come from the
  // fixture and not from the helpers above.
  EXPECT_EQ(rows[0].accession, "0001445305-24-000130");  // cut at its "&nbsp;"
  EXPECT_EQ(rows[0].file_number, "001-36773");
  EXPECT_EQ(rows[0].film_number, "24123456");
  EXPECT_EQ(rows[0].index_path, "/Archives/edgar/data/1445305/000144530524000130/0001445305-24-000130-index.htm");
  EXPECT_EQ(rows[1].film_number, "");  // a one-line file/film cell
  ea_object archives;
  archives.max_count = 1;
  ASSERT_EQ(archives.fetch_archive_list(1445305, 0), 0);
  ASSERT_EQ(archives.get_archive_list().size(), 1u);
  EXPECT_EQ(archives.get_archive_list()[0].path, "000144530524000130/0001445305-24-000130.txt");
  std::string folder;
  ASSERT_EQ(archives.fetch_archive_url(1445305, &folder), 0);
  // The archive address uses the site's plain HTTP port, while the browse pages come from the
  // secure one. It ends in a slash, so folder plus the path checked above is the address of the
  // filing.
  EXPECT_EQ(folder, "http://127.0.0.1:" + std::to_string(site->http_port) + "/Archives/edgar/data/1445305/");
}

// The month walk, newest month first, each month bounded by the one
// before: every filing once, whatever year the walk starts in.
TEST_F(ea_public_fetch_test, MonthWalk) {
  ea_object object;
  // A paging value of 0 selects the walk by month; the other tests that leave it alone get the
  // walk by pages of 100.
  object.paging = 0;
  progress_recorder window;
  object.set_progress(&window);
  ASSERT_EQ(object.fetch_filing_index(1445305, nullptr, 0), 0);
  const auto& rows = object.get_filing_rows();
  EXPECT_EQ(rows.size(), WORKIVA_ALL);
  std::set<std::string> seen;
  // insert reports false in second for a number already present, so a filing found in two
  // neighbouring months fails here with its number. Together with the size check this shows that
  // none is lost or doubled.
  for (const auto& r : rows) EXPECT_TRUE(seen.insert(r.accession).second) << r.accession << " twice";
  // The comparison is strict, so several filings on the same day count as sorted.
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.date > b.date; }));
  const auto asked = site->requests();
  ASSERT_FALSE(asked.empty());
  // The walk starts with December of this year.
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  // tm_year counts from 1900. The walk does not start earlier than 2017, whatever the clock says.
  EXPECT_NE(asked[0].find("&dateb=" + std::to_string(std::max(2017, parts.tm_year + 1900)) + "1231&"),
            std::string::npos)
      << asked[0];
  EXPECT_NE(std::find(window.submessages.begin(), window.submessages.end(), "Discovered 9 items (2024-12)"),
            window.submessages.end());
  // The year before the oldest filing is asked, the one before it is not.
  bool asked_2022 = false, asked_2021 = false;
  for (const auto& path : asked) {
    // January is the last month asked of a year, because the walk runs backwards. Finding 202201
    // therefore shows that it went through to the end of 2022 before giving up.
    asked_2022 = asked_2022 || path.find("&dateb=202201") != std::string::npos;
    asked_2021 = asked_2021 || path.find("&dateb=2021") != std::string::npos;
  }
  EXPECT_TRUE(asked_2022);
  EXPECT_FALSE(asked_2021);

  // A stop date ends the walk with 1.
  ea_object stopped;
  stopped.paging = 0;
  std::snprintf(stopped.stop_date, sizeof stopped.stop_date, "%s", "2024-12-22");
  // The month walk passes the 1 on to its caller, unlike the paged walk, which returns 0 for a
  // stop date. The two filings dated after 2024-12-22 are kept.
  EXPECT_EQ(stopped.fetch_archive_list(1445305, 0), 1);
  EXPECT_EQ(stopped.get_archive_list().size(), 2u);
}

// A progress window that cancels once it has seen a page.
class cancelling_window : public progress_recorder {
 public:
  // The first call lets the walk go on and later calls cancel it. The count belongs to the window,
  // so a second walk needs a new one.
  int update(int) override { return ++calls > 1 ? ERROR_CANCEL : 0; }
  int calls = 0;
};

TEST_F(ea_public_fetch_test, ProgressAndCancel) {
  progress_recorder window;
  ea_object object;
  object.set_progress(&window);
  ASSERT_EQ(object.fetch_archive_list(1445305, 0), 0);
  // One message for each page asked for, with the running total. The last total appears twice
  // because the empty page that ends the walk is reported too.
  const std::vector<std::string> expected = {"Discovered 100 items", "Discovered 200 items", "Discovered 232 items",
                                             "Discovered 232 items"};
  EXPECT_EQ(window.submessages, expected);
  for (int paging = 1; paging >= 0; --paging) {
    SCOPED_TRACE(paging ? "paged" : "month walk");
    cancelling_window cancel;
    ea_object cancelled;
    cancelled.paging = paging;
    cancelled.set_progress(&cancel);
    EXPECT_EQ(cancelled.fetch_filing_index(1445305, nullptr, 0), ERROR_CANCEL);
    // Cancelling keeps what was collected so far: the first page of 100 in the paged walk. The
    // month walk has nothing yet, because it starts at December of this year and the newest filing
    // of the fixture is from 2024-12-27, so the first months it asks for are empty.
    EXPECT_EQ(cancelled.get_filing_rows().size(), paging ? 100u : 0u);
  }
}

TEST_F(ea_public_fetch_test, CompanyByFileNumber) {
  ea_filer_data_s company;
  ASSERT_EQ(ea_object::fetch_company_data_by_file_number("001-36773", &company), 0);
  EXPECT_STREQ(company.company_name, "Workiva Inc");
  EXPECT_STREQ(company.cik, "0001445305");
  EXPECT_STREQ(company.file_number, "001-36773");
  EXPECT_STREQ(company.business_address, "2900 UNIVERSITY BLVD\rAMES IA 50010");
  EXPECT_STREQ(company.phone, "888-275-3125");
  const auto asked = site->requests();
  // asked is a copy taken before the second look-up, so it holds the one request made for
  // 001-36773.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "/cgi-bin/browse-edgar?&filenum=001-36773&owner=exclude");
  EXPECT_EQ(ea_object::fetch_company_data_by_file_number("999-99999", &company), NO_SUCH_FILER);
  // The same record is used again on purpose: a failed look-up must clear the name that the
  // successful one left in it.
  EXPECT_STREQ(company.company_name, "");
}

TEST_F(ea_public_fetch_test, HostsFromTheSettings) {
  const std::string https = "https://localhost:" + std::to_string(site->port);
  const struct {
    const char* text;
    std::string site, archives;
  } cases[] = {
      {"", "https://www.sec.gov", "http://www.sec.gov"},
      {"[EDGAR Hosts]\r\nPublic Site=https://edgar.example:8443/\r\n", "https://edgar.example:8443",
       "http://www.sec.gov"},
      {"[EDGAR Hosts]\r\nPublic Site=https://evil.example/path?x=1\r\nPublic Archives=ftp://x\r\n",
       "https://www.sec.gov", "http://www.sec.gov"},
      {"[EDGAR Hosts]\r\nPublic Site=https://user@evil.example\r\nPublic Archives=http://\r\n",
       "https://www.sec.gov", "http://www.sec.gov"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    write_settings(c.text);
    // The file is rewritten between cases in one process, so these functions must follow the
    // current settings and not a value kept from an earlier call.
    EXPECT_EQ(ea_object::public_site(), c.site);
    EXPECT_EQ(ea_object::public_archives(), c.archives);
  }
  // Nothing listening: no rows and the HTTP layer's code.
  write_settings("[EDGAR Hosts]\r\nPublic Site=https://127.0.0.1:1\r\n");
  ea_object object;
  const int result = object.fetch_filing_index(1445305, nullptr, 0);
  EXPECT_LT(result, 0);
  // ERROR_EOD would mean a listing with nothing in it; a failed connection must stay
  // distinguishable from that.
  EXPECT_NE(result, ERROR_EOD);
  EXPECT_TRUE(object.get_filing_rows().empty());
}

// The rows the walks collected equal what lxml.html reads from the same
// pages (ea_public_rows_lxml.py).
TEST_F(ea_public_fetch_test, RowsAgreeWithLxml) {
  const struct {
    const char* name;
    uint64_t cik;
    const char* file_number;
    int exclude_owner;
  } cases[] = {{"by CIK", 1445305, nullptr, 0}, {"by file number", 0, "001-36773", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The logged paths are handed to the script below, so requests left from the case before would
    // add pages that this object did not read.
    site->clear_requests();
    ea_object object;
    ASSERT_EQ(object.fetch_filing_index(c.cik, c.file_number, c.exclude_owner), 0);
    ASSERT_FALSE(object.get_filing_rows().empty());
    const std::filesystem::path paths = site->folder / "paths.txt", ours = site->folder / "rows.tsv";
    {
      std::ofstream out(paths.string(), std::ios::binary);
      for (const std::string& path : site->requests()) out << path << "\n";
    }
    {
      std::ofstream out(ours.string(), std::ios::binary);
      for (const ea_object::filing_row& r : object.get_filing_rows()) {
        // The order of the columns is an agreement with the script that reads the file, and the
        // loop's 7 is the number of entries here; change them together.
        const std::string fields[] = {r.form, r.index_path, r.date, r.file_number, r.film_number, r.description,
                                      r.accession};
        for (size_t k = 0; k < 7; ++k) {
          std::string field = fields[k];
          // Descriptions contain carriage returns, which could break a row in the file, so each is
          // written as a backslash and an r. The search goes on two characters further, past the
          // replacement.
          for (size_t at = field.find('\r'); at != std::string::npos; at = field.find('\r', at + 2))
            field.replace(at, 1, "\\r");
          out << (k ? "\t" : "") << field;
        }
        out << "\n";
      }
    }
    const std::string script = local_test_server::script_path("ea_public_rows_lxml.py", "Modules/EDGAR/access/tests");
    uint32_t id = 0;
    // The program path is given twice: once to start it and once as the first entry of its
    // argument list, where a program expects its own name.
    ASSERT_TRUE(platform::start_process("/usr/bin/python3",
                                        {"/usr/bin/python3", script, "--site", "https://localhost:" + std::to_string(site->port),
                                         "--ca", (site->folder / "ca.pem").string(), "--paths", paths.string(), "--ours",
                                         ours.string()},
                                        INVALID_HANDLE_VALUE, &id));
    // Starts at -1 so that a wait which sets no exit code cannot pass as the 0 expected below.
    int code = -1;
    platform::wait_process(id, true, &code);
    EXPECT_EQ(code, 0) << "the rows differ from lxml's (see the output above)";
  }
}

}  // namespace
