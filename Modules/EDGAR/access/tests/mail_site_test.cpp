// Get Mail's filing-site route against the stand-in filing site: the
// company area entered, the status page read, finished notices fetched and
// stored, in-progress ones merged only, and EDGAR's error pages; without a
// site the login's failure ends the pass with nothing written. The stand-in
// is the one the API tests share (one throw-away CA for the process).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "Modules/EDGAR/access/edgar_message.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/mail_box.h"
#include "Modules/EDGAR/access/tests/api_test_support.h"
#include "Modules/EDGAR/access/tests/sec_man_fixtures.h"

namespace {

// Value 0x210 joins 0x10, which puts a notice's .txt in the mailbox folder, with 0x200, which adds
// the .htm beside it. The status page test relies on both bits when it looks for the two files.
unsigned mail_site_flags() { return 0x210; }
std::vector<int> g_mail_site_boxes;
// Stands in for the dialogs so that no test waits for a user: it notes the string number of the
// box and answers yes to kind 2 and OK to other kinds.
int mail_site_runner(mb::mb_control_s* box) {
  g_mail_site_boxes.push_back(box->string_id);
  return box->button_kind == 2 ? mb::IDYES : mb::IDOK;
}

// Escapes a text so it can stand inside a quoted string of the scenario JSON. Quotes and
// backslashes get a backslash before them, and line ends become the two characters \n or \r. Other
// control characters pass through unchanged, so a fixture with tabs would not give valid JSON.
std::string mail_site_json(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    if (c == '\r') {
      out += "\\r";
      continue;
    }
    out += c;
  }
  return out;
}

class MailSite : public sec_login_test {
 protected:
  void SetUp() override {
    site = api_test::shared_server();
    ASSERT_TRUE(site->ready()) << "the EDGAR stand-in did not start";
    sec_login_test::SetUp();
    std::snprintf(sec_man::sec_site, sizeof sec_man::sec_site, "%s", site->site_end_point("filing").c_str());
    // The server is shared by the whole process, so a scenario left by an earlier test has to be
    // cleared before this one runs.
    site->set_scenario("{}");
    auto& p = edgar_prefs::preferences();
    std::snprintf(p.cik, sizeof p.cik, "0000123456");
    std::snprintf(p.password, sizeof p.password, "pw#1");
    box_folder = folder / "mailbox";
    std::filesystem::create_directories(box_folder);
    // Kept before the next line overwrites it, because the preferences outlive the test and
    // TearDown has to put the old path back.
    saved_path = p.mailbox_path;
    mail_box_detail::set_field(p.mailbox_path, sizeof p.mailbox_path, box_folder.c_str());
    std::strcpy(box.cik, "0000123456");
    std::strcpy(box.ccc, "A1b2#c3d");
    box.running = 1;
    sec_man::qss_set_flags_function(mail_site_flags);
    mb::set_dialog_runner(mail_site_runner);
    g_mail_site_boxes.clear();
    edgar_message::load_error_table(EDGAR_MESSAGE_TABLE);
  }
  // The dialog runner, the flags function and the preferences are shared by the whole process, so
  // they are put back here before the base class takes down its own part.
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    sec_man::qss_set_flags_function(nullptr);
    auto& p = edgar_prefs::preferences();
    mail_box_detail::set_field(p.mailbox_path, sizeof p.mailbox_path, saved_path.c_str());
    p.cik[0] = p.password[0] = 0;
    site->set_scenario("{}");
    sec_login_test::TearDown();
  }
  // Reads a fixture notice and gives it another accession number by replacing everything from the
  // label up to the line feed. The fixture must contain the label: without it the position is npos
  // and replace throws.
  std::string notice(const char* fixture, const char* accession) const {
    std::string text = test_files::read_file(std::string(EDGAR_NOTICE_DATA) + "/" + fixture);
    const size_t at = text.find("ACCESSION NUMBER:");
    text.replace(at, text.find('\n', at) - at, std::string("ACCESSION NUMBER:   ") + accession);
    return text;
  }
  edgar_stand_in* site = nullptr;
  std::filesystem::path box_folder;
  std::string saved_path;
  mail_box box;
};

TEST_F(MailSite, StatusPageRowsAndTheirNotices) {
  const std::string done = "0000123456-27-000001", working = "0000123456-27-000002";
  // Two rows, but a notice for the finished one alone. The in-progress row has nothing to fetch,
  // so a request for it would show up in the handler list below.
  site->set_scenario(
      "{\"mail_rows\": [[\"" + done + "\", \"10-K\", \"03/14/2027\", \"LIVE\", \"ACCEPTED\"], [\"" + working +
      "\", \"8-K\", \"03/14/2027\", \"TEST\", \"In-Progress\"]], \"mail_notices\": {\"" + done + "\": \"" +
      mail_site_json(notice("test_accepted_xbrl.txt", done.c_str())) + "\"}}");
  const size_t logged = site->requests().size();  // the shared site's earlier tests
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(box.check_status_site(), 0) << box.last_error;
  ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(box.entries.size(), 2u);
  EXPECT_EQ(box.entries[0].has_message, 1);
  // The row said ACCEPTED. The status seen here comes from the text of the stored notice, which
  // replaces that of the page.
  EXPECT_STREQ(box.entries[0].status, "XBRL Truncated");
  EXPECT_EQ(box.entries[1].has_message, 0);
  EXPECT_TRUE(std::filesystem::exists(box_folder / (done + ".txt")));
  EXPECT_TRUE(std::filesystem::exists(box_folder / (done + ".htm")));
  EXPECT_FALSE(std::filesystem::exists(box_folder / (working + ".txt")));
  std::vector<std::string> handlers;
  const std::vector<std::string> requests = site->requests();
  // Starts at the count taken before the pass, so the requests of earlier tests are not looked at.
  // Lines with none of the three handlers, such as those of the login, are passed over.
  for (size_t i = logged; i < requests.size(); ++i) {
    const std::string& line = requests[i];
    for (const char* h : {"handler=cikccc", "handler=submitquery", "handler=notice"})
      if (line.find(h) != std::string::npos) handlers.push_back(h);
  }
  // Order and number both matter: company area, status page, then a single notice. A second
  // handler=notice would mean the in-progress row had been fetched too.
  EXPECT_EQ(handlers, (std::vector<std::string>{"handler=cikccc", "handler=submitquery", "handler=notice"}));
  // The pass has to give back its login session at the end, or a later user of session 0 would
  // find it taken.
  EXPECT_TRUE(sec_man::testing::session_is_free(0));
}

TEST_F(MailSite, ErrorPagesOfNotices) {
  const std::string accession = "0000123456-27-000003";
  const struct {
    const char* error;
    int rc;
  } cases[] = {
      {"Notification Access Failure", 0},  // skipped quietly, tried again next pass
      {"Invalid Accession Number", ERROR_CONDITION},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    // A new mailbox for each case, so the entry merged by the first case cannot satisfy the checks
    // of the second.
    mail_box fresh;
    std::strcpy(fresh.cik, "0000123456");
    std::strcpy(fresh.ccc, "A1b2#c3d");
    fresh.running = 1;
    site->set_scenario("{\"mail_rows\": [[\"" + accession +
                                     "\", \"10-K\", \"03/14/2027\", \"LIVE\", \"ACCEPTED\"]], \"mail_error\": \"" +
                                     c.error + "\"}");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(fresh.check_status_site(), c.rc);
    ::testing::internal::GetCapturedStderr();
    // The row is merged before its notice is asked for, so the entry is there whichever error page
    // comes back. It stays without a message and no file is made.
    ASSERT_EQ(fresh.entries.size(), 1u);
    EXPECT_EQ(fresh.entries[0].has_message, 0);
    EXPECT_FALSE(std::filesystem::exists(box_folder / (accession + ".txt")));
  }
}

TEST_F(MailSite, WrongCccEndsThePass) {
  std::strcpy(box.ccc, "wrong");
  ::testing::internal::CaptureStderr();
  // A refused CCC gives a negative result before any row is merged, so the list stays empty.
  EXPECT_LT(box.check_status_site(), 0);
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(box.entries.empty());
}

TEST_F(MailSite, WithoutASiteNothingIsWritten) {
  std::snprintf(sec_man::sec_site, sizeof sec_man::sec_site, "127.0.0.1:1");
  ::testing::internal::CaptureStderr();
  EXPECT_LT(box.check_status_site(), 0);
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(box.entries.empty());
  EXPECT_TRUE(std::filesystem::is_empty(box_folder));
  // The whole list is compared, so the failure must be shown in one box and not repeated for later
  // steps.
  EXPECT_EQ(g_mail_site_boxes, std::vector<int>{6145});
  EXPECT_NE(std::string(box.last_error), "");
}

}  // namespace
