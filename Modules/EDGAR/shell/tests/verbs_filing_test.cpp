// The filing verbs through the dispatcher with the module started as the
// IDE starts it (no session manager): the parameter checks, a message
// already in the mailbox folder read and copied out, and what they answer
// where the session manager would be needed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/shell/tests/verbs_test_host.h"

namespace verbs_filing_tests {

using namespace verbs_testing;

// The preferences are shared by the whole process, so this fixture saves them, points the mailbox
// at a scratch folder and puts them back after each test.
struct filing_verbs : verbs_host {
  void SetUp() override {
    // The base must run first: the mailbox path is built from its folder.
    verbs_host::SetUp();
    saved = edgar_prefs::preferences();
    mailbox = folder + "/mail";
    std::filesystem::create_directories(mailbox);
    // The size comes from the same field of the saved copy. snprintf cuts a longer path to fit and
    // still ends it with a null.
    std::snprintf(edgar_prefs::preferences().mailbox_path, sizeof saved.mailbox_path, "%s", mailbox.c_str());
  }
  void TearDown() override {
    // Restores the whole structure, so the CIK, password and mailbox path that the tests clear
    // also come back.
    edgar_prefs::preferences() = saved;
    verbs_host::TearDown();
  }
  qvxedgar_pref_s saved{};
  std::string mailbox;
};

constexpr const char* ACCESSION = "0001234567-27-000004";

// The order of steps matters: the "not found" answers need an empty mailbox, the reading steps
// need the files written afterwards, and the last step clears the mailbox path.
TEST_F(filing_verbs, AcceptanceMessageFromTheMailbox) {
  int answer = 0;
  EXPECT_EQ(run("/GetAcceptanceMessage /Accession:", &answer),
            "Error: Parameter 'Accession' (Number) missing\nResult: 0x84000000\n");
  EXPECT_EQ(run("/GetAcceptanceMessage /Accession:" + std::string(32, '1'), &answer),
            "Error: Parameter 'Accession' syntax error\nResult: 0x84000000\n");
  EXPECT_EQ(run(std::string("/GetAcceptanceMessage /DoNotGetMail /Accession:") + ACCESSION, &answer),
            "Error: Not Found (Not Retrieving Mail)\nResult: 0x80000002\n");
  // No session manager: the mail fetch is not there.
  EXPECT_EQ(run(std::string("/GetAcceptanceMessage /Accession:") + ACCESSION, &answer),
            "Error: EDGAR system access is not started\nError: Internal Error 0xC8000000 Processing Verb\nResult: 0xC8000000\n");

  const std::string text = read_text(std::string(EDGAR_NOTICE_DATA) + "/test_accepted.txt");
  // A message is found by file name, the accession number with .txt, and its enhanced twin has the
  // same name with .htm. Once they are there, the command that just failed for want of mail access
  // succeeds.
  write_text(mailbox + "/" + ACCESSION + ".txt", text);
  write_text(mailbox + "/" + ACCESSION + ".htm", read_text(std::string(EDGAR_NOTICE_DATA) + "/test_accepted.htm"));
  // The trailing slash makes OutFile a folder, so both files are copied into it under their own
  // names.
  const std::string out = folder + "/out/";
  std::filesystem::create_directories(out);
  const std::string lines = run(std::string("/GetAcceptanceMessage /Accession:") + ACCESSION + " /outfile:" + q(out), &answer);
  EXPECT_EQ(answer, 1) << lines;
  // Only the beginning is compared, since the notice supplies many more lines; the later checks
  // pick out the result code and the end of the block.
  EXPECT_EQ(lines.rfind("Message File: " + mailbox + "/" + ACCESSION + ".txt\nEnhanced Message File: " + mailbox + "/" +
                            ACCESSION + ".htm\nBegin Acceptance Information:\n  Accession Number: " + ACCESSION + "\n",
                        0),
            0u)
      << lines;
  EXPECT_NE(lines.find("  Result Code:      2 The TEST submission has been ACCEPTED\n  Test Filing:      1\n"),
            std::string::npos)
      << lines;
  EXPECT_NE(lines.find("  End Acceptance Information\nResult: 0x00000000\n"), std::string::npos);
  // The copied message must equal the notice byte for byte; for the enhanced twin its presence is
  // enough.
  EXPECT_EQ(read_text(out + ACCESSION + ".txt"), text);
  EXPECT_TRUE(std::filesystem::exists(out + ACCESSION + ".htm"));

  // The enhanced message written to an ".htm" OutFile stays there: no
  // twin is copied over it (here there is none to copy).
  std::filesystem::remove(mailbox + "/" + ACCESSION + ".htm");
  const std::string page = folder + "/page.htm";
  const std::string made =
      run(std::string("/GetAcceptanceMessage /CreateEnhancedMessage /Accession:") + ACCESSION + " /outfile:" + q(page), &answer);
  EXPECT_NE(made.find("Created Enhanced Message File: " + page + "\n"), std::string::npos) << made;
  EXPECT_EQ(answer, 1) << made;
  EXPECT_NE(read_text(page).find("Enhanced EDGAR Submission Message"), std::string::npos);

  // The message file is still in the folder, so this shows that an empty path is refused before
  // any search.
  edgar_prefs::preferences().mailbox_path[0] = 0;
  EXPECT_EQ(run(std::string("/GetAcceptanceMessage /Accession:") + ACCESSION, &answer),
            "Error: Mailbox Not Setup\nResult: 0x80000005\n");
}

TEST_F(filing_verbs, SubmitChecks) {
  const std::string project = make_project("p.pqp", "/infile:" + q(file("a.htm")));
  int answer = 0;
  // The rows follow the order of the checks: parameter sizes, then missing credentials, then
  // system access. The last row gives both credentials and so gets as far as the access error.
  const struct {
    std::string arguments, lines;
  } rows[] = {
      {"/CIK:" + std::string(32, '1'), "Error: 'CIK' Parameter Too Large\nResult: 0x84000000\n"},
      {"/Password:" + std::string(32, 'p'), "Error: 'Password' Parameter Too Large\nResult: 0x84000000\n"},
      {"/SubmittedFile:" + std::string(4096, 's'), "Error: 'SubmittedFile' Parameter Too Large\nResult: 0x84000000\n"},
      {"", "Error: Agent CIK/Password Not Setup\nResult: 0x80000000\n"},
      {"/CIK:0001234567 /Password:secret", "Error: EDGAR system access is not started\nError: Internal Error 0xC8000000 Processing Verb\nResult: 0xC8000000\n"},
  };
  // Submit and QueueSubmit must give the same lines for the same arguments, so one table serves
  // both.
  for (const char* verb : {"Submit", "QueueSubmit"}) {
    for (const auto& r : rows) {
      SCOPED_TRACE(std::string(verb) + " " + r.arguments.substr(0, 40));
      EXPECT_EQ(run(std::string("/") + verb + " /project:" + q(project) + " " + r.arguments, &answer), r.lines);
      // The row without arguments expects no credentials to be set up. Clearing both fields after
      // each command keeps anything left in the preferences from reaching the next row, or the
      // second verb's pass.
      edgar_prefs::preferences().cik[0] = edgar_prefs::preferences().password[0] = 0;
    }
  }
  // Nothing was filed: no submission file is left beside the project.
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    EXPECT_NE(entry.path().filename().string().rfind("pqsub", 0), 0u) << entry.path();
}

}  // namespace verbs_filing_tests
