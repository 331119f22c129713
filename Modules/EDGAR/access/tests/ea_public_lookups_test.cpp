// The page readers of the public EDGAR look-ups over browse pages in the
// public site's shapes: archive paths, filing rows with their stop rules,
// and the company block of a file-number page.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/access/ea_object.h"

namespace {

struct browse_row {
  std::string form, date, accession, file_cell, extra;
};

// A browse page of the company's filings, newest first.
std::string browse_page(const std::vector<browse_row>& filings) {
  std::string page =
      "<html><body>\n<div id=\"seriesDiv\">\n<table class=\"tableFile2\" summary=\"Results\">\n"
      "<tr><th>Filings</th><th>Format</th><th>Description</th><th>Filing Date</th><th>File/Film Number</th></tr>\n";
  for (const browse_row& f : filings) {
    const std::string folder = f.accession.substr(0, 10) + f.accession.substr(11, 2) + f.accession.substr(14);
    page += "<tr>\n<td nowrap=\"nowrap\">" + f.form + "</td>\n<td nowrap=\"nowrap\"><a href=\"/Archives/edgar/data/1445305/" +
            folder + "/" + f.accession + "-index.htm\" id=\"documentsbutton\">&nbsp;Documents</a></td>\n" +
            "<td class=\"small\" >Current report<br />Acc-no: " + f.accession + f.extra +
            "&nbsp;(34 Act)&nbsp;&nbsp;Size: 2 MB</td>\n<td>" + f.date + "</td>\n<td nowrap=\"nowrap\">" + f.file_cell +
            "</td>\n</tr>\n";
  }
  return page + "</table>\n</div>\n</body></html>\n";
}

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
    ea_object object;
    object.max_count = c.max_count;
    std::snprintf(object.stop_date, sizeof object.stop_date, "%s", c.stop_date);
    EXPECT_EQ(object.read_archive_folder_page(c.page, c.boundary), c.result);
    ASSERT_EQ(object.get_archive_list().size(), c.records);
    if (c.records > 0)
      EXPECT_EQ(object.get_archive_list()[0].path, "000144530522000900/0001445305-22-000900.txt");
  }
}

TEST(ea_public_lookups_test, FilingRows) {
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
  EXPECT_EQ(got[0].description.substr(0, 15), "Current report\r");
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
  EXPECT_EQ(bare.read_filing_index_page("<p>>Acc-no: 0001445305-22-000900</p>", nullptr), ERROR_EOD);
}

TEST(ea_public_lookups_test, CompanyByFileNumber) {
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
  EXPECT_STREQ(company.cik, "0001445305");
  EXPECT_STREQ(company.sic, "7372");
  EXPECT_STREQ(company.state_of_inc, "DE");
  EXPECT_STREQ(company.fye, "1231");
  EXPECT_STREQ(company.file_number, "001-36773");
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

}  // namespace
