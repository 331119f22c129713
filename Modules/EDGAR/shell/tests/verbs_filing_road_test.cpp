// The filing verbs against the stand-in EDGAR sites, with the session
// manager in full operation (legacy EDGAR, mode 0): Submit and QueueSubmit
// upload the project's submission XML and keep, copy or delete it by
// SubmittedFile; GetAcceptanceMessage checks the mailbox credentials before
// it fetches mail.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Modules/EDGAR/access/tests/submit_test_support.h"
#include "Modules/EDGAR/shell/tests/verbs_test_host.h"

namespace verbs_filing_road_tests {

using verbs_testing::q;
using verbs_testing::read_text;

struct filing_road : submit_testing::submit_test, verbs_testing::verb_runner {
  static void SetUpTestSuite() { verbs_testing::start_verbs_module(); }
  void SetUp() override {
    submit_test::SetUp();
    work = (folder / "project").string();
    start_runner();
  }
  void TearDown() override {
    stop_runner();
    submit_test::TearDown();
  }
  // The names in the project folder that begin with `start`.
  std::vector<std::string> names_starting(const std::string& start) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(work))
      if (entry.path().filename().string().rfind(start, 0) == 0) names.push_back(entry.path().filename().string());
    return names;
  }
  // The accession number of an "Accession Number:" line.
  static std::string accession_of(const std::string& lines) {
    const size_t at = lines.find("Accession Number: ");
    if (at == std::string::npos) return {};
    const size_t end = lines.find('\n', at);
    return lines.substr(at + 18, end - at - 18);
  }
};

TEST_F(filing_road, SubmitKeepsCopiesOrDeletesTheSubmissionFile) {
  const std::string project = make_project("p.pqp", "/infile:" + q(file("a.htm")));
  const std::string saved = read_text(project);
  int answer = 0;
  // TEST by default: the file stays under the accession number.
  std::string lines = run("/Submit /project:" + q(project), &answer);
  ASSERT_EQ(answer, 1) << lines;
  const std::string accession = accession_of(lines);
  ASSERT_FALSE(accession.empty()) << lines;
  EXPECT_EQ(new_uploads().size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(work + "/" + accession + " [TEST].xml"));
  EXPECT_NE(read_text(work + "/" + accession + " [TEST].xml").find("<cor:submissionType>10-K</cor:submissionType>"),
            std::string::npos);
  EXPECT_TRUE(names_starting("pqsub").empty());
  EXPECT_EQ(read_text(project), saved);  // Submit saves nothing

  lines = run("/Submit /SubmittedFile:DELETE /project:" + q(project), &answer);
  ASSERT_EQ(answer, 1) << lines;
  EXPECT_TRUE(names_starting("pqsub").empty());
  EXPECT_FALSE(std::filesystem::exists(work + "/" + accession_of(lines) + " [TEST].xml"));

  lines = run("/QueueSubmit /SubmittedFile:sent.xml /project:" + q(project), &answer);
  ASSERT_EQ(answer, 1) << lines;
  EXPECT_TRUE(std::filesystem::exists(work + "/sent.xml"));
  EXPECT_TRUE(names_starting("pqsub").empty());
  EXPECT_EQ(new_uploads().size(), 3u);

  // A CIK of 32 characters files nothing.
  lines = run("/Submit /CIK:" + std::string(32, '1') + " /project:" + q(project), &answer);
  EXPECT_EQ(lines, "Error: 'CIK' Parameter Too Large\nResult: 0x84000000\n");
  EXPECT_EQ(new_uploads().size(), 3u);
}

TEST_F(filing_road, AFailedFilingRemovesItsSubmissionFile) {
  const std::string project = make_project("p.pqp", "/infile:" + q(file("a.htm")));
  server->set_scenario("{\"upload_mode\": \"cut-after-upload\"}");
  int answer = 0;
  const std::string lines = run("/Submit /project:" + q(project), &answer);
  EXPECT_LT(answer, 0) << lines;
  EXPECT_EQ(lines.find("Accession Number:"), std::string::npos);
  EXPECT_TRUE(names_starting("pqsub").empty());
}

TEST_F(filing_road, MailboxCredentialsBeforeMail) {
  int answer = 0;
  {
    auto_mutex hold(&edgar_prefs::preferences_lock());
    edgar_prefs::preferences().ccc[0] = 0;
  }
  // Legacy EDGAR without a CCC: answered No, the question's own code;
  // answered Yes with no frame to open the preferences in, the code of the
  // setting still missing.
  mb::set_dialog_runner([](mb::mb_control_s*) { return int(mb::IDNO); });
  EXPECT_EQ(run("/GetAcceptanceMessage /Accession:0000123456-27-000001", &answer),
            "Error: Mailbox setup error (82000000)\nResult: 0x80000006\n");
  mb::set_dialog_runner(submit_testing::answer_box_yes);
  EXPECT_EQ(run("/GetAcceptanceMessage /Accession:0000123456-27-000001", &answer),
            "Error: Mailbox setup error (82000003)\nResult: 0x80000006\n");
  EXPECT_FALSE(the_mail_box().running.load());
}

// A text as a JSON string's contents.
std::string road_json(const std::string& text) {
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

// One Get Mail pass fetches the message when the site has it, else the
// verb says it was not found; the thread has ended either way.
TEST_F(filing_road, GetMailPass) {
  const std::string wanted = "0000123456-27-000001";
  int answer = 0;
  std::string lines = run("/GetAcceptanceMessage /Accession:" + wanted, &answer);
  EXPECT_EQ(answer, int(0x80000001u)) << lines;
  EXPECT_NE(lines.find("Message: Waiting for Mail Thread\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("Error: Not Found (Retrieved Mail)\nResult: 0x80000001\n"), std::string::npos) << lines;
  EXPECT_EQ(the_mail_box().ended.load(), 1);

  std::string notice = read_text(std::string(EDGAR_NOTICE_DATA) + "/test_accepted.txt");
  const size_t at = notice.find("ACCESSION NUMBER:");
  notice.replace(at, notice.find('\n', at) - at, "ACCESSION NUMBER:   " + wanted);
  server->set_scenario("{\"mail_rows\": [[\"" + wanted + "\", \"SC 13D\", \"01/10/2027\", \"TEST\", \"ACCEPTED\"]], "
                       "\"mail_notices\": {\"" + wanted + "\": \"" + road_json(notice) + "\"}}");
  lines = run("/GetAcceptanceMessage /Accession:" + wanted, &answer);
  EXPECT_EQ(answer, 1) << lines;
  EXPECT_NE(lines.find("Message File: " + (folder / "mail").string() + "/" + wanted + ".txt\n"), std::string::npos)
      << lines;
  EXPECT_NE(lines.find("  Accession Number: " + wanted + "\n"), std::string::npos) << lines;
  // Now it is in the folder: read again without starting the thread.
  const size_t logged = server->requests().size();
  lines = run("/GetAcceptanceMessage /DoNotGetMail /Accession:" + wanted, &answer);
  EXPECT_EQ(answer, 1) << lines;
  EXPECT_EQ(lines.find("Waiting for Mail Thread"), std::string::npos);
  EXPECT_EQ(server->requests().size(), logged);
}

}  // namespace verbs_filing_road_tests
