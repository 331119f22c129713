// The job file of a queued filing: the stem of its names, the credential
// lines of each EDGAR Next mode (secrets only in their "enc:" form, which
// decodes to the settings), and the exact text with its CR LF lines.
#include "Modules/EDGAR/access/qss_job_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/protected_text.h"

namespace {

// SYSTEMTIME lists year, month, day of week, day, hour, minute, second and milliseconds, so this
// is Friday 1 January 2027 at 17:04:09. The stems below print it as 20270101T170409, without the
// weekday.
constexpr SYSTEMTIME NOON = {2027, 1, 5, 1, 17, 4, 9, 0};

// Splits at CR LF and drops the separators. A last line without its CR LF is not returned but
// fails the check after the loop, and empty text gives no lines. A lone LF does not split, so it
// would stay inside its line.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "the text ends with CR LF";
  return lines;
}

// The value of a protected line, decoded; "" (and a failure) when it is not
// in the "enc:" form.
std::string decoded(const std::string& line, const std::string& key) {
  // rfind with position 0 can only match at the start, which makes it a prefix test.
  EXPECT_EQ(line.rfind(key, 0), 0u) << line;
  const std::string value = line.substr(key.size());
  if (value.rfind("enc:", 0) != 0) {
    ADD_FAILURE() << "not protected: " << line;
    return "";
  }
  std::string plain;
  EXPECT_TRUE(edgar_protect::unprotect_text(value.substr(4), &plain));
  return plain;
}

// Gives each setting its own value, so that a line filled from the wrong field shows up in the
// comparison. The two tokens are left out: a test that wants them sets them itself, because their
// presence changes which lines are written.
std::unique_ptr<qvxedgar_pref_s> credentials() {
  auto prefs = std::make_unique<qvxedgar_pref_s>();
  std::snprintf(prefs->password, sizeof prefs->password, "%s", "classic#1");
  std::snprintf(prefs->agent_transitional_password, sizeof prefs->agent_transitional_password, "%s", "trans@2");
  std::snprintf(prefs->en_username, sizeof prefs->en_username, "%s", "filer@example.com");
  std::snprintf(prefs->en_password, sizeof prefs->en_password, "%s", "login$3");
  std::snprintf(prefs->en_totp, sizeof prefs->en_totp, "%s", "JBFHX9CSUMMI2IFV");
  std::snprintf(prefs->filer_token_description, sizeof prefs->filer_token_description, "%s", "Filer key");
  std::snprintf(prefs->token_user, sizeof prefs->token_user, "%s", "User key");
  return prefs;
}

// A stem is the time, the tag and the file name without its folders and last extension. An empty
// tag becomes "unk unk". Both kinds of slash end a folder, 10-K.2026.xml loses only .xml, and a
// leading dot does not start an extension, so .hidden stays whole.
TEST(qss_job_file_test, StemsOfTheJobNames) {
  struct stem_case {
    const char* tag;
    const char* submission;
    const char* stem;
  } cases[] = {
      {"alice WS1", "/work/filings/Annual Report.xml", "20270101T170409 alice WS1 Annual Report"},
      {"", "/work/filings/q3.xml", "20270101T170409 unk unk q3"},
      {"", "C:\\Filings\\10-K.2026.xml", "20270101T170409 unk unk 10-K.2026"},
      {"bob PC", "plain", "20270101T170409 bob PC plain"},
      {"bob PC", "/work/.hidden", "20270101T170409 bob PC .hidden"},
  };
  for (const stem_case& c : cases) {
    SCOPED_TRACE(c.submission);
    EXPECT_EQ(qss_job::stem(NOON, c.tag, c.submission), c.stem);
  }
}

// In modes 1 and 2 a token pair replaces the password or login lines altogether; in mode 0 the
// tokens change nothing. Without tokens, mode 0 writes the classic password, mode 1 the
// transitional one, and mode 2 the user name, password and code key.
TEST(qss_job_file_test, CredentialLinesByModeAndTokens) {
  struct credential_case {
    int mode;
    bool tokens;
    std::vector<std::string> keys;  // "=" ends a plain key, "enc" a protected one
    std::vector<std::string> values;
  } cases[] = {
      {0, false, {"Password=enc"}, {"classic#1"}},
      {0, true, {"Password=enc"}, {"classic#1"}},  // tokens do not count in classic EDGAR
      {1, false, {"Password=enc"}, {"trans@2"}},
      {2, false, {"Username=", "Password=enc", "TOTPKey=enc"}, {"filer@example.com", "login$3", "JBFHX9CSUMMI2IFV"}},
      {1, true, {"FilerNickname=", "FilerToken=enc", "UserNickname=", "UserToken=enc"},
       {"Filer key", "filer.token.1", "User key", "user.token.2"}},
      {2, true, {"FilerNickname=", "FilerToken=enc", "UserNickname=", "UserToken=enc"},
       {"Filer key", "filer.token.1", "User key", "user.token.2"}},
  };
  for (const credential_case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.tokens ? " with tokens" : ""));
    auto prefs = credentials();
    if (c.tokens) {
      std::snprintf(prefs->filer_token, sizeof prefs->filer_token, "%s", "filer.token.1");
      std::snprintf(prefs->user_token, sizeof prefs->user_token, "%s", "user.token.2");
    }
    std::string text;
    ASSERT_EQ(qss_job::credential_lines(c.mode, *prefs, &text), 0);
    const std::vector<std::string> lines = lines_of(text);
    // This must stop the test on a mismatch, since the loop uses the same index for the lines, the
    // keys and the values.
    ASSERT_EQ(lines.size(), c.keys.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& key = c.keys[i];
      // "Password=enc" is split here: the last three characters only mark the line as protected,
      // and "Password=" is the key that the line must start with.
      if (key.size() > 3 && key.compare(key.size() - 3, 3, "enc") == 0) {
        EXPECT_EQ(decoded(lines[i], key.substr(0, key.size() - 3)), c.values[i]);
        // Decoding alone would not notice a plain copy of the secret beside the protected one, so
        // the raw line is searched as well.
        EXPECT_EQ(lines[i].find(c.values[i]), std::string::npos) << "a secret in the clear: " << lines[i];
      } else {
        EXPECT_EQ(lines[i], key + c.values[i]);
      }
    }
  }
}

// With the filer token but no user token, mode 2 falls back to the login lines. A half pair must
// not produce token lines.
TEST(qss_job_file_test, OneTokenAloneIsNoTokenPair) {
  auto prefs = credentials();
  std::snprintf(prefs->filer_token, sizeof prefs->filer_token, "%s", "filer.token.1");
  EXPECT_EQ(qss_job::has_both_tokens(*prefs), 0);
  std::string text;
  ASSERT_EQ(qss_job::credential_lines(2, *prefs, &text), 0);
  EXPECT_EQ(text.rfind("Username=filer@example.com\r\nPassword=enc:", 0), 0u) << text;
}

// Compares the whole text, so key order, the blank line between the sections and the closing CR LF
// all count. The credential lines go in as they are and must bring their own CR LF.
TEST(qss_job_file_test, JobTextKeysInOrder) {
  qss_job_s job;
  job.live = 1;
  job.cik = "0001234567";
  job.credential_lines = "Password=enc:QUJD\r\n";
  job.submission = "//fileserver/qss/Local Files/20270101T170409 alice WS1 q3.xml";
  job.online_forms = 1;
  // DeleteSubmission is the reverse of this flag: 1 gives false here, and 0 gives true further
  // down.
  job.local_files = 1;
  job.scheduled = 1;
  // The third number is the weekday, which the text leaves out; the 14 after it is the day in
  // 2027-03-14.
  job.scheduled_utc = {2027, 3, 1, 14, 21, 5, 0, 0};
  job.filed_cik = "0007654321";
  job.user = "alice";
  job.source_file = "/work/filings/q3.xml";
  job.form_type = "10-Q";
  EXPECT_EQ(qss_job::job_text(job),
            "[Filing]\r\nType=Live\r\nCIK=0001234567\r\nPassword=enc:QUJD\r\n"
            "Submission=//fileserver/qss/Local Files/20270101T170409 alice WS1 q3.xml\r\nBulk=false\r\n"
            "OnlineForms=true\r\nDeleteSubmission=false\r\nFileAfter=2027-03-14 21:05:00\r\n\r\n"
            "[Mailbox]\r\nFiledCIK=0007654321\r\nUser=alice\r\nSourceFile=/work/filings/q3.xml\r\nFormType=10-Q\r\n");

  // The same job is used again, so the credential line and the mailbox values stay. Without
  // FileAfter, the blank line moves up to index 8 and the total is 14.
  job.live = 0;
  job.online_forms = 0;
  job.local_files = 0;
  job.scheduled = 0;
  const std::vector<std::string> lines = lines_of(qss_job::job_text(job));
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[1], "Type=Test");
  EXPECT_EQ(lines[5], "Bulk=false");
  EXPECT_EQ(lines[6], "OnlineForms=false");
  EXPECT_EQ(lines[7], "DeleteSubmission=true");
  EXPECT_EQ(lines[8], "");  // no FileAfter
  EXPECT_EQ(lines[9], "[Mailbox]");
}

// CR and LF inside a value each become one space: "\r\n" leaves two, "\n" one. Otherwise a file
// name could bring in a key of its own, such as a second Type.
TEST(qss_job_file_test, ValuesCannotAddLines) {
  qss_job_s job;
  job.source_file = "/work/evil\r\nType=Live.xml";
  job.form_type = "10-K\nCIK=1";
  const std::vector<std::string> lines = lines_of(qss_job::job_text(job));
  // One line fewer than the unscheduled job above, because this job has no credential line.
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[11], "SourceFile=/work/evil  Type=Live.xml");
  EXPECT_EQ(lines[12], "FormType=10-K CIK=1");
}

// Both texts pad their parts to two digits and skip the weekday, here 0. They differ only in the T
// between date and time and the closing Z.
TEST(qss_job_file_test, TimeTexts) {
  const SYSTEMTIME time = {2026, 11, 0, 1, 6, 30, 0, 0};
  EXPECT_EQ(qss_job::file_after_text(time), "2026-11-01 06:30:00");
  EXPECT_EQ(qss_job::iso_utc_text(time), "2026-11-01T06:30:00Z");
}

}  // namespace
