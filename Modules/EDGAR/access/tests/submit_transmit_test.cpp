// The two transmission routes against the stand-in EDGAR sites: the
// multipart upload as the filing site receives it, the site's replies (one
// or two accession numbers, EDGAR's error pages, a redirect, a connection
// cut after the body), the application-log lines, the function responses,
// the mailbox entries, the saved copy, and the API's single and bulk
// filings; also the upload reply's reader on pages no server sends.
#include "Modules/EDGAR/access/submit_transmit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "Modules/EDGAR/access/tests/submit_test_support.h"

namespace {

using namespace submit_testing;

// The cast makes the code a negative int, like the results it is compared with, so a check for
// "less than zero" covers these two as well.
constexpr int TRANSMIT_SITE_ERROR = static_cast<int>(0x80001005u);
constexpr int TRANSMIT_NO_ACCESSION = static_cast<int>(0x80001006u);
// Has to stay an array: the upload form test takes sizeof minus one as the number of bytes sent.
const char TRANSMIT_SUBMISSION[] = "<?xml version=\"1.0\"?>\r\n<edgarSubmission><submissionType>10-K</submissionType>"
                          "</edgarSubmission>\r\n";

// Applies the mailbox's own rule for accession numbers, so the tests accept just what the mailbox
// would.
bool transmit_is_accession(const std::string& text) { return mail_box_detail::is_accession_number(text.c_str()); }

// Keeps the order of the log, so index 1 of the result is the second matching line that was
// written.
std::vector<std::string> transmit_lines_starting(const std::vector<std::string>& lines, const std::string& start) {
  std::vector<std::string> out;
  for (const std::string& line : lines)
    if (line.rfind(start, 0) == 0) out.push_back(line);
  return out;
}

// The reader alone: labels, runs and pages without markers.
TEST(SubmitReply, AccessionNumbersOfAPage) {
  struct reply_case {
    const char* page;
    std::vector<std::string> numbers;
    bool labelled;
  };
  // One run of 100000 digits after a label, to show that a number is cut at MAX_ACCESSION_RUN
  // instead of growing with the page.
  const std::string flood = "Accession Number: " + std::string(100000, '7');
  // `labelled` tells the "Accession Number:" form from the sentence "Your accession number for
  // this submission is:". A page with both gives the sentence's 3-4 alone, unlabelled. A tag
  // straight after the label leaves an empty run, which yields no number although the label was
  // seen.
  const reply_case cases[] = {
      {"Your accession number for this submission is: 0000123456-27-000001<BR>", {"0000123456-27-000001"}, false},
      {"Your accession number for this submission is:0000123456-27-000001 and", {"0000123456-27-000001"}, false},
      {"<P>Accession Number: 0000123456-27-000001</P><P>Accession Number:  0000123456-27-000002</P>",
       {"0000123456-27-000001", "0000123456-27-000002"},
       true},
      // The first label found decides the form.
      {"Accession Number: 1-2 Your accession number for this submission is: 3-4", {"3-4"}, false},
      {"Accession Number: <B>0000123456-27-000001</B>", {}, true},
      {"Your accession number for this submission is: ", {}, false},
      {"<html><body>Submission received.</body></html>", {}, false},
      {"", {}, false},
  };
  for (const reply_case& c : cases) {
    SCOPED_TRACE(c.page);
    // Starts as the opposite of the expected value, so the check fails if the reader does not
    // write it.
    bool labelled = !c.labelled;
    EXPECT_EQ(submit_reply::accession_numbers(c.page, std::strlen(c.page), &labelled), c.numbers);
    EXPECT_EQ(labelled, c.labelled);
  }
  // Passing null for the label result is allowed when the caller does not need it.
  const auto flooded = submit_reply::accession_numbers(flood.data(), flood.size(), nullptr);
  ASSERT_EQ(flooded.size(), 1u);
  EXPECT_EQ(flooded[0].size(), submit_reply::MAX_ACCESSION_RUN);
}

TEST(SubmitReply, EdgarErrorTexts) {
  struct error_case {
    const char* page;
    int kind;
    const char* shown;
  };
  // Kind 1 is the unavailable page, without a text of its own; kind 2 carries the text to show; 0
  // means no known error page. The first row contains both an unavailable title and "Invalid
  // Login" and must give 1, so the unavailable page takes precedence.
  const error_case cases[] = {
      {"<title>EDGAR Unavailable</title> Invalid Login", 1, ""},
      {"EDGAR OnlineForms Unavailable", 1, ""},
      {"<FONT>Invalid Login</FONT>", 2, "Invalid login"},
      {"Account Disabled", 2, "Login is disabled for 15 minutes"},
      {"Login Session Discontinued", 2, "Login Discontinued"},
      {"Invalid Accession Number", 2, "Invalid Accession Number.  Format is NNNNNNNNNN-YY-NNNNNN"},
      {"File Transmission Problem", 2, "File Transmission Problem encountered.  Check file size"},
      {"invalid login", 0, ""},  // the texts are matched exactly
      {"Accession Number: 0000123456-27-000001", 0, ""},
  };
  for (const error_case& c : cases) {
    SCOPED_TRACE(c.page);
    std::string shown;
    EXPECT_EQ(submit_reply::site_error(c.page, std::strlen(c.page), &shown), c.kind);
    EXPECT_EQ(shown, c.shown);
  }
}

class submit_transmit_test : public submit_test {};

// The site's replies, one upload each: the result, whether the file counts
// as sent, and what the user is told.
TEST_F(submit_transmit_test, TheFilingSiteReplies) {
  // A result of -1 stands for any negative code, not for that exact value. `sent` is compared with
  // request.posted, and it differs from success: an error page after a complete upload still
  // counts as sent.
  struct site_case {
    const char* mode;
    int result;
    int sent;
    const char* shown;  // the start of the one text shown, or null for none
  };
  const site_case cases[] = {
      {"", 0, 1, nullptr},
      {"yours", 0, 1, nullptr},
      {"two-numbers", 0, 1, nullptr},
      {"302", ERROR_FILE_EXTERNAL, 0, "|X||Error communicating with https://"},
      {"invalid-login", TRANSMIT_SITE_ERROR, 1, "|X||Task \"Submit\" could not access site localhost:"},
      {"unavailable", TRANSMIT_SITE_ERROR, 1, "|X||The EDGAR System is currently unavailable."},
      {"no-accession", TRANSMIT_NO_ACCESSION, 1, "|X||Error communicating with https://"},
      {"cut-after-upload", -1, 1, "|X||Error communicating with https://"},
  };
  for (const site_case& c : cases) {
    SCOPED_TRACE(c.mode);
    server->set_scenario(std::string("{\"upload_mode\": \"") + c.mode + "\"}");
    open_document(TRANSMIT_SUBMISSION);
    shown() = shown_s{};
    // The upload log is shared by all the cases, so each takes its own starting count. Even the
    // redirect adds one upload, although its request is not marked as posted.
    const size_t before = uploads().size();
    const int result = sec_man::submit_file_int(&request);
    if (c.result == -1) EXPECT_LT(result, 0);
    else EXPECT_EQ(result, c.result);
    EXPECT_EQ(request.posted, c.sent);
    EXPECT_EQ(uploads().size() - before, 1u) << "one upload per filing";
    if (c.shown) {
      ASSERT_EQ(shown().texts.size(), 1u);
      // Compares the beginning only, because the rest of the text depends on the site's address
      // and port.
      EXPECT_EQ(shown().texts[0].rfind(c.shown, 0), 0u) << shown().texts[0];
    } else {
      EXPECT_TRUE(shown().texts.empty()) << shown().texts[0];
    }
    if (result == 0) EXPECT_TRUE(transmit_is_accession(request.accession)) << request.accession;
  }
  // The log gathers all eight cases. The redirect writes neither line, the cut connection writes
  // the "no response" one, and the other six, error pages included, write "sent", which makes 1
  // and 6.
  const std::vector<std::string> log = app_log();
  EXPECT_EQ(transmit_lines_starting(log, ">>>FILE WAS POSTED BUT NO RESPONSE<<<").size(), 1u);
  EXPECT_EQ(transmit_lines_starting(log, ">>>FILE WAS SENT TO EDGAR SYSTEM<<<").size(), 6u);
}

// Two numbers after "Accession Number:": the first is stored, both are
// logged numbered, and the mailbox gets one entry; the reasons of
// EDGAR's pages name the site's own words.
TEST_F(submit_transmit_test, TwoNumbersLoggedOneMailboxEntry) {
  server->set_scenario("{\"upload_mode\": \"two-numbers\"}");
  open_document(TRANSMIT_SUBMISSION);
  ASSERT_EQ(sec_man::submit_file_int(&request), 0);
  const std::vector<std::string> log = app_log();
  // The blank at the end of the prefix selects the numbered lines; a line starting "Accession
  // Number:" would not match.
  const std::vector<std::string> numbered = transmit_lines_starting(log, "Accession Number ");
  ASSERT_EQ(numbered.size(), 2u);
  EXPECT_EQ(numbered[0], std::string("Accession Number 1: ") + request.accession);
  const std::string second = numbered[1].substr(std::strlen("Accession Number 2: "));
  EXPECT_EQ(numbered[1].rfind("Accession Number 2: ", 0), 0u);
  EXPECT_TRUE(transmit_is_accession(second));
  // Guards against the first number being logged twice under different counts.
  EXPECT_NE(second, request.accession);
  ASSERT_EQ(transmit_lines_starting(log, "Begin Time      : ").size(), 1u);
  EXPECT_EQ(transmit_lines_starting(log, "Begin Time      : ")[0], std::string("Begin Time      : ") + request.begin_time);
  EXPECT_EQ(transmit_lines_starting(log, "Complete Time   : ")[0],
            std::string("Complete Time   : ") + request.complete_time);
  // Read through a new mailbox object, so the entry must have reached the disk and not just the
  // memory of the sending code.
  const std::vector<mail_entry_s> entries = mailbox_entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_STREQ(entries[0].accession, request.accession);
  EXPECT_STREQ(entries[0].mode, "Test");
  EXPECT_STREQ(entries[0].status, "Unknown");
  EXPECT_STREQ(entries[0].form_type, "10-K");
  EXPECT_EQ(entries[0].retain, 1);
  // This line comes from the transmission log that capture_log collects, separate from the
  // application log checked above.
  EXPECT_NE(std::find(log_lines().begin(), log_lines().end(),
                      std::string("Filing Sent. Accession Number 2: ") + second),
            log_lines().end());
  EXPECT_EQ(transmit_lines_starting(log_lines(), "[tab] File Submission ").size(), 1u);
}

// The form exactly as the site reads it: the fields, the token in the form
// and the path, the ftype, the file as "text/xml" with its own bytes.
TEST_F(submit_transmit_test, TheUploadForm) {
  // The rows show that the bulk form needs the exact spelling "BULK": "Bulk" is sent as a single
  // filing. Kind and mode are joined, so "BULK" with live 0 gives "BulkTest".
  struct form_case {
    const char* form_type;
    int live;
    const char* ftype;
  };
  const form_case cases[] = {{"10-K", 0, "SingleTest"}, {"Bulk", 1, "SingleLive"}, {"BULK", 0, "BulkTest"}};
  for (const form_case& c : cases) {
    SCOPED_TRACE(c.form_type);
    open_document(TRANSMIT_SUBMISSION, c.form_type, c.live);
    const size_t before = uploads().size();
    ASSERT_EQ(sec_man::submit_file_int(&request), 0);
    const std::vector<std::string> all = uploads();
    // Must hold before back() is used, and shows that the last line belongs to this upload.
    ASSERT_EQ(all.size(), before + 1);
    const std::string& upload = all.back();
    EXPECT_NE(upload.find(std::string("\"ftype\": \"") + c.ftype + "\""), std::string::npos) << upload;
    const std::string token = std::string("xmltok-EDGARTransmit") + c.ftype + ".htm";
    EXPECT_NE(upload.find("\"query_token\": \"" + token + "\""), std::string::npos) << upload;
    const std::string live_word = c.live ? "Live" : "Test";
    const std::string bulk_word = std::strcmp(c.form_type, "BULK") == 0 ? "Bulk" : "Single";
    // Each search starts where the part before it was found, so the fields must also come in this
    // order; a field that is present but too early fails.
    size_t at = 0;
    for (const std::string& expected :
         {std::string("{\"name\": \"file\", \"filename\": \"pqsub1.xml\", \"type\": \"text/xml\", \"length\": ") +
              std::to_string(sizeof TRANSMIT_SUBMISSION - 1),
          "{\"name\": \"LiveTestFlag\", \"filename\": null, \"type\": null, \"length\": 4, \"value\": \"" +
              live_word + "\"",
          "{\"name\": \"BulkSingleFlag\", \"filename\": null, \"type\": null, \"length\": " +
              std::to_string(bulk_word.size()) + ", \"value\": \"" + bulk_word + "\"",
          std::string("{\"name\": \"msg\", \"filename\": null, \"type\": null, \"length\": 0, \"value\": \"\""),
          std::string("{\"name\": \"EdgarLinkFlag\", \"filename\": null, \"type\": null, \"length\": 5, "
                      "\"value\": \"false\""),
          "{\"name\": \"TransmitXMLToken_Form\", \"filename\": null, \"type\": null, \"length\": " +
              std::to_string(token.size()) + ", \"value\": \"" + token + "\""}) {
      const size_t found = upload.find(expected, at);
      EXPECT_NE(found, std::string::npos) << expected << "\n" << upload;
      // After a miss the position stays where it was, so the remaining fields are still checked
      // and one missing field does not fail all the later ones.
      if (found != std::string::npos) at = found;
    }
  }
}

// The saved copy is the file sent, byte for byte, named after the
// accession number and the filing's kind.
TEST_F(submit_transmit_test, TheSavedLiveCopyIsTheFileSent) {
  std::string bytes(300000, '\0');
  // Since 251 is prime, the pattern runs through all values from 0 to 250 before it repeats. It
  // thus contains zero bytes and line ends, which a text-mode or zero-terminated copy would
  // damage, and its odd period exposes blocks that are repeated or swapped.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131) % 251);
  open_document(bytes, "10-K", 1);
  ASSERT_EQ(sec_man::submit_file_int(&request), 0);
  // The copy lies beside the document that was sent, in the project folder.
  const fs::path copy = folder / "project" / (std::string(request.accession) + " [LIVE].xml");
  ASSERT_TRUE(fs::exists(copy)) << copy;
  EXPECT_EQ(test_files::read_file(copy.string()), bytes);
  EXPECT_NE(response().find(std::string("AccessionNumber: ") + request.accession), std::string::npos) << response();
  EXPECT_NE(response().find("LiveFiling: 1"), std::string::npos) << response();
  EXPECT_NE(response().find("AgentCIK: 0000123456"), std::string::npos) << response();
}

// "Silent" keeps 6149 and 6153 away but not EDGAR's own pages.
TEST_F(submit_transmit_test, SilentSuppressesOnlyTheCommunicationMessages) {
  set_parameters("Silent: 1");
  struct silent_case {
    const char* mode;
    bool shown;
  };
  // The first two replies are failures of communication and are silenced; the other two are pages
  // from EDGAR itself and are still shown. All four must return a negative result, so silence
  // never turns a failure into success.
  for (const silent_case& c : {silent_case{"no-accession", false}, silent_case{"302", false},
                               silent_case{"invalid-login", true}, silent_case{"unavailable", true}}) {
    SCOPED_TRACE(c.mode);
    server->set_scenario(std::string("{\"upload_mode\": \"") + c.mode + "\"}");
    open_document(TRANSMIT_SUBMISSION);
    shown() = shown_s{};
    EXPECT_LT(sec_man::submit_file_int(&request), 0);
    EXPECT_EQ(shown().texts.size(), c.shown ? 1u : 0u);
  }
}

// With nothing listening the login stops before anything is sent.
TEST_F(submit_transmit_test, NoServerStopsAtTheLogin) {
  // Replaces the address that SetUp stored; TearDown puts the saved one back.
  std::snprintf(sec_man::sec_site, sizeof sec_man::sec_site, "127.0.0.1:1");
  open_document(TRANSMIT_SUBMISSION);
  EXPECT_LT(sec_man::submit_file_int(&request), 0);
  EXPECT_EQ(request.posted, 0);
  EXPECT_EQ(request.accession[0], 0);
  EXPECT_TRUE(mailbox_entries().empty());
  // The login says why (6144); the test process's progress window, which
  // has no window system here, reports itself too.
  const std::string why = "Task \"Submit\" could not connect to site 127.0.0.1:1.";
  // The login's message goes through the dialog layer, so it is looked for in `boxes`. Counting
  // matches instead of comparing the whole list leaves room for other boxes.
  EXPECT_EQ(std::count_if(shown().boxes.begin(), shown().boxes.end(),
                          [&](const std::string& box) { return box.rfind(why, 0) == 0; }),
            1);
}

class submit_api_test : public submit_test {
 protected:
  void SetUp() override {
    // The base comes first: it creates the server that supplies the tokens below. Its TearDown
    // also empties these three fields, so this fixture needs none of its own.
    submit_test::SetUp();
    auto_mutex hold(&edgar_prefs::preferences_lock());
    qvxedgar_pref_s& p = edgar_prefs::preferences();
    std::snprintf(p.filer_token, sizeof p.filer_token, "%s", server->token("filer").c_str());
    std::snprintf(p.user_token, sizeof p.user_token, "%s", server->token("user").c_str());
    std::snprintf(p.agent_cik, sizeof p.agent_cik, "0000123456");
  }
};

// A bulk of three: the numbers' responses, three mailbox entries, the copy
// named after the third.
TEST_F(submit_api_test, ABulkOfThree) {
  server->set_scenario("{\"api_bulk_count\": 3}");
  open_document(TRANSMIT_SUBMISSION, "BULK", 0);
  ASSERT_EQ(sec_man::submit_file_int_api(&request), 0);
  const std::vector<std::string> numbered = transmit_lines_starting(app_log(), "Accession Number ");
  ASSERT_EQ(numbered.size(), 3u);
  std::vector<std::string> numbers;
  // The number starts after the first ": ", two characters on: "Accession Number 2: X" gives X.
  for (const std::string& line : numbered) numbers.push_back(line.substr(line.find(": ") + 2));
  EXPECT_EQ(numbered[2], "Accession Number 3: " + numbers[2]);
  // On this route the request keeps the last number of the bulk, whereas the upload with two
  // numbers keeps the first. The saved copy follows the request, which is why its name carries the
  // third.
  EXPECT_EQ(request.accession, numbers[2]);
  const std::string r = response();
  // The first number's field has no counter; the others count on from 002 in three digits. The
  // leading "; " ties the match to the start of a field.
  EXPECT_NE(r.find("; AccessionNumber: " + numbers[0]), std::string::npos) << r;
  EXPECT_NE(r.find("; AccessionNumber002: " + numbers[1]), std::string::npos) << r;
  EXPECT_NE(r.find("; AccessionNumber003: " + numbers[2]), std::string::npos) << r;
  EXPECT_NE(r.find("APILocator: LOC-bulk-test"), std::string::npos) << r;
  const std::vector<mail_entry_s> entries = mailbox_entries();
  ASSERT_EQ(entries.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    // The entries must come in the order in which the numbers were logged.
    EXPECT_EQ(entries[k].accession, numbers[k]);
    EXPECT_STREQ(entries[k].mode, "TEST");
    EXPECT_STREQ(entries[k].status, "RECEIVED");
  }
  EXPECT_TRUE(fs::exists(folder / "project" / (numbers[2] + " [TEST].xml")));
  // One file was sent, so there is one copy and none under the first number.
  EXPECT_FALSE(fs::exists(folder / "project" / (numbers[0] + " [TEST].xml")));
  EXPECT_EQ(api_submissions() >= 1, true);
  const std::vector<std::string> log = app_log();
  EXPECT_EQ(transmit_lines_starting(log, "SEC API locator: LOC-bulk-test").size(), 1u);
  EXPECT_EQ(transmit_lines_starting(log, "SEC API tracking: TRK-").size(), 1u);
}

// The API's refusals: its own message with 6153 and ERROR_EOD, a reply
// without a number 0x80001006.
TEST_F(submit_api_test, RefusalsAndMissingNumbers) {
  // As with the filing site, -1 accepts any negative result. A null text means success without a
  // message.
  struct api_case {
    const char* scenario;
    int result;
    const char* shown;
  };
  const api_case cases[] = {
      {"{\"status\": 403, \"message\": \"Token revoked\"}", ERROR_EOD,
       "|X||Task \"Submit\" encountered an API error. Token revoked"},
      {"{\"api_upload_mode\": \"no-accession\"}", TRANSMIT_NO_ACCESSION,
       "|X||Task \"Submit\" encountered an API error. Failed to obtain accession number."},
      // A reply that is no JSON: the reader's failure, the file counted sent.
      {"{\"api_upload_mode\": \"no-json\"}", -1, "|X||Task \"Submit\" encountered an API error. "},
      {"{}", 0, nullptr},
  };
  for (const api_case& c : cases) {
    SCOPED_TRACE(c.scenario);
    server->set_scenario(c.scenario);
    open_document(TRANSMIT_SUBMISSION);
    shown() = shown_s{};
    const int result = sec_man::submit_file_int_api(&request);
    if (c.result == -1) {
      EXPECT_LT(result, 0);
      // Checked because the bytes had gone out before the reply proved unreadable, so the filing
      // may exist at EDGAR.
      EXPECT_EQ(request.posted, 1);
    } else {
      EXPECT_EQ(result, c.result);
    }
    if (c.shown) {
      ASSERT_EQ(shown().texts.size(), 1u);
      EXPECT_EQ(shown().texts[0].rfind(c.shown, 0), 0u) << shown().texts[0];
    } else {
      EXPECT_TRUE(shown().texts.empty());
      EXPECT_TRUE(transmit_is_accession(request.accession));
    }
  }
}

TEST_F(submit_api_test, SilentSuppresses6153) {
  set_parameters("Silent: 1");
  server->set_scenario("{\"api_upload_mode\": \"no-accession\"}");
  open_document(TRANSMIT_SUBMISSION);
  EXPECT_EQ(sec_man::submit_file_int_api(&request), TRANSMIT_NO_ACCESSION);
  // Silence drops the message alone: the result code and the mark that the file was sent stay as
  // they are without it.
  EXPECT_EQ(request.posted, 1);
  EXPECT_TRUE(shown().texts.empty());
}

}  // namespace
