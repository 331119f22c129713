// EDGAR's page error texts: what each one copies and answers, what the
// report shows (quiet or not), and the order that decides between two.
#include "Modules/EDGAR/access/site_page_errors.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/access/sec_man.h"

namespace {

std::vector<std::string> page_error_boxes;
int page_error_runner(mb::mb_control_s* box) {
  page_error_boxes.push_back(std::to_string(box->string_id) + ":" + box->text);
  return mb::IDOK;
}

class SitePageErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    page_error_boxes.clear();
    mb::set_dialog_runner(page_error_runner);
    std::snprintf(saved_site, sizeof saved_site, "%s", sec_man::sec_site);
    std::snprintf(sec_man::sec_site, sizeof sec_man::sec_site, "www.edgarfiling.sec.gov");
  }
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    std::snprintf(sec_man::sec_site, sizeof sec_man::sec_site, "%s", saved_site);
  }
  char saved_site[128] = {};
};

struct page_error_case {
  const char* page;
  const char* copied;
  int copied_result;
  const char* shown;  // null: message 6146
  int shown_result;
  bool shown_when_quiet;
};

const page_error_case PAGE_ERROR_CASES[] = {
    {"<title>EDGAR Unavailable</title>", "EDGAR Unavailable", ERROR_CANCEL, nullptr, ERROR_CANCEL, false},
    {"<p>EDGAR OnlineForms Unavailable</p>", "EDGAR OnlineForms Unavailable", ERROR_CANCEL, nullptr, ERROR_CANCEL,
     false},
    {"<FONT>Invalid Login</FONT>", "Invalid login", ERROR_CANCEL, "Invalid login", ERROR_CANCEL, false},
    {"Invalid Request", "Invalid request", ERROR_CANCEL, "Invalid request", ERROR_CANCEL, false},
    {"Login Disabled", "Login Disabled", ERROR_CANCEL, "Login is disabled for 15 minutes", ERROR_CANCEL, false},
    {"Login Password Has Expired", "Login Password Has Expired", ERROR_CANCEL, "Login Password Has Expired",
     ERROR_CANCEL, false},
    {"Account Disabled", "Account Disabled", ERROR_CANCEL, "Login is disabled for 15 minutes", ERROR_CANCEL, false},
    {"Login Session Disconnected", "Login Session Discontinued", ERROR_CANCEL, "Login Discontinued", ERROR_CANCEL,
     false},
    {"Invalid CIK/CCC", "Invalid CIK/CCC", 0, "Invalid CIK/CCC", ERROR_CANCEL, false},
    {"Notification Access Failure", "Notification Access Failure", ERROR_FILE, "Notification Access Failure",
     ERROR_FILE, false},
    {"No Submissions Are Available", "No Submissions Are Available", ERROR_CANCEL,
     "Accession Number not found or too old for retrieval", ERROR_CANCEL, true},
    {"Invalid Accession Number", "Invalid Accession Number", ERROR_CANCEL,
     "Invalid Accession Number.  Format is NNNNNNNNNN-YY-NNNNNN", ERROR_CANCEL, true},
    {"File Transmission Problem", "File Transmission Problem", ERROR_CANCEL,
     "File Transmission Problem encountered.  Check file size", ERROR_CANCEL, true},
};

TEST_F(SitePageErrors, EachTextCopiesAnswersAndShowsItsOwn) {
  for (const page_error_case& c : PAGE_ERROR_CASES) {
    char out[256] = "stale";
    EXPECT_EQ(get_site_page_error(c.page, out), c.copied_result) << c.page;
    EXPECT_STREQ(out, c.copied) << c.page;
    EXPECT_TRUE(page_error_boxes.empty()) << c.page;

    EXPECT_EQ(report_site_page_error(c.page, "Get Mail", 0), c.shown_result) << c.page;
    ASSERT_EQ(page_error_boxes.size(), 1u) << c.page;
    const std::string expected =
        c.shown ? "6145:Task \"Get Mail\" could not access site www.edgarfiling.sec.gov. " + std::string(c.shown) + "."
                : "6146:The EDGAR System is currently unavailable.";
    EXPECT_EQ(page_error_boxes[0], expected) << c.page;

    page_error_boxes.clear();
    EXPECT_EQ(report_site_page_error(c.page, "Get Mail", 1), c.shown_result) << c.page;
    EXPECT_EQ(page_error_boxes.size(), c.shown_when_quiet ? 1u : 0u) << c.page;
    page_error_boxes.clear();
  }
}

TEST_F(SitePageErrors, FirstTextOfTheTableDecidesAndCaseCounts) {
  struct {
    const char* page;
    const char* copied;
    int result;
  } cases[] = {
      {"Invalid Login ... EDGAR Unavailable", "EDGAR Unavailable", ERROR_CANCEL},
      {"Invalid CIK/CCC and Notification Access Failure", "Invalid CIK/CCC", 0},
      {"File Transmission Problem, Login Disabled", "Login Disabled", ERROR_CANCEL},
      {"invalid login", "", 0},
      {"Login Session Disco", "", 0},
      {"", "", 0},
  };
  for (const auto& c : cases) {
    char out[256] = "stale";
    EXPECT_EQ(get_site_page_error(c.page, out), c.result) << c.page;
    EXPECT_STREQ(out, c.copied) << c.page;
  }
  char out[256] = "stale";
  EXPECT_EQ(get_site_page_error(nullptr, out), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(report_site_page_error("<p>Welcome</p>", "Get Mail", 0), 0);
  EXPECT_EQ(report_site_page_error(nullptr, nullptr, 0), 0);
  EXPECT_TRUE(page_error_boxes.empty());
}

}  // namespace
