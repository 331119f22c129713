// Queueing a submission without the wait: where the copy goes when the
// input folder or the submission lies on a share (6017, 6018), the job
// file's names and keys, the EDGAR Next credentials check (6126), the
// failures that leave nothing behind (6019) and the function responses.
#include "Modules/EDGAR/access/qss_queue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/function_response.h"
#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/protected_text.h"
#include "Modules/EDGAR/access/qss_messages.h"
#include "Modules/EDGAR/access/qss_monitor.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Platform/file_handle.h"
#include "Platform/process.h"

namespace {

namespace fs = std::filesystem;

constexpr SYSTEMTIME NOW_UTC = {2027, 1, 5, 1, 15, 30, 0, 0};
// Built from the fixed clock, the user tag set in SetUp and the name of annual.xml without its
// extension. A change to one of these must be made here as well.
constexpr const char* STEM = "20270101T153000 alice WS1 annual";

// Shared by the prompt function and the tests: a test sets the answers before it submits and reads
// the questions afterwards.
struct prompts_s {
  std::vector<std::string> asked;
  std::vector<int> answers;  // given in turn; IDYES once they run out
} prompts;

int recording_prompt(const std::string& text, int) {
  prompts.asked.push_back(text);
  // The question is already in the list, so its size is the number of this prompt: the first one
  // has size 1 and takes answers[0].
  if (prompts.asked.size() <= prompts.answers.size()) return prompts.answers[prompts.asked.size() - 1];
  return mb::IDYES;
}

void fixed_clock(SYSTEMTIME* utc) { *utc = NOW_UTC; }

// Paths below these local folders are "on a share".
std::vector<std::pair<std::string, std::string>> shares;

int fake_unc(const std::string& path, std::string* unc) {
  for (const auto& [local, network] : shares)
    if (path.rfind(local, 0) == 0) {
      *unc = network + path.substr(local.size());
      return 0;
    }
  return ERROR_WINDOWS_API | 2250;
}

// The fields differ in length, so the size is passed along. To empty a field any size within it
// will do, since only the closing zero is written.
void set_text(char* field, size_t size, const std::string& value) {
  auto_mutex hold(&edgar_prefs::preferences_lock());
  std::snprintf(field, size, "%s", value.c_str());
}

using test_files::read_file;

// Lists everything below the folder, subfolders included, so an empty "Local Files" left behind
// would show up too. A missing folder gives an empty set.
std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  if (!fs::exists(folder)) return names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    names.insert(fs::relative(entry.path(), folder).string());
  return names;
}

// The value of a job file line ("" when missing).
std::string job_value(const std::string& job, const std::string& key) {
  // The CR LF in front ties the key to the start of a line; without it, "CIK" would also be found
  // inside "FiledCIK=".
  const size_t at = job.find("\r\n" + key + "=");
  if (at == std::string::npos) return "";
  // The 3 stands for the CR, the LF and the equals sign around the key.
  const size_t start = at + key.size() + 3;
  return job.substr(start, job.find("\r\n", start) - start);
}

// Sets up a complete classic EDGAR request on local folders that queues without a question about
// the copy. Each test then changes only what it is about.
class qss_queue_test : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("cadrel-qss-queue-" + std::to_string(platform::current_process_id()));
    fs::remove_all(folder_);
    fs::create_directories(input());
    fs::create_directories(work());
    std::ofstream(work() / "annual.xml", std::ios::binary) << "<submission>annual</submission>\n";
    prompts = prompts_s{};
    shares.clear();
    sec_man::qss_set_prompt_function(recording_prompt);
    sec_man::qss_set_clock_function(fixed_clock);
    sec_man::qss_set_unc_function(fake_unc);
    sec_man::create();
    sec_man::set_en_beta_mode(0);
    qvxedgar_pref_s& prefs = edgar_prefs::preferences();
    set_text(prefs.qss_input, sizeof prefs.qss_input, input().string());
    set_text(prefs.cik, sizeof prefs.cik, "0001234567");
    set_text(prefs.password, sizeof prefs.password, "classic#1");
    set_text(prefs.agent_cik, sizeof prefs.agent_cik, "0009999999");
    for (char* token : {prefs.filer_token, prefs.user_token, prefs.en_totp}) set_text(token, 8, "");
    // Without the wait, a successful submission ends with the "queued" message, which the tests
    // expect as the last prompt.
    prefs.qss_wait_after_queue = 0;
    {
      std::lock_guard<std::mutex> hold(sec_man::qss_data_lock());
      sec_man::qss_get_data().user_tag = "alice WS1";
    }
    support::clear_function_response();
    request_ = qvxedgar_submit_s{};
    // No open file is handed over, so the submission is read by its path; one test below sets a
    // handle instead.
    request_.file = INVALID_HANDLE_VALUE;
    std::snprintf(request_.document_path, sizeof request_.document_path, "%s", (work() / "annual.xml").c_str());
    std::snprintf(request_.form_type, sizeof request_.form_type, "%s", "10-K");
    std::snprintf(request_.primary_cik, sizeof request_.primary_cik, "%s", "0007654321");
  }
  // Some tests call this and SetUp again between their cases. The two must therefore stay a
  // matched pair that can be repeated, with everything SetUp creates released here.
  void TearDown() override {
    sec_man::qss_set_prompt_function(nullptr);
    sec_man::qss_set_clock_function(nullptr);
    sec_man::qss_set_unc_function(nullptr);
    qvxedgar_pref_s& prefs = edgar_prefs::preferences();
    for (char* field : {prefs.qss_input, prefs.cik, prefs.password, prefs.agent_cik, prefs.en_totp, prefs.en_username,
                        prefs.en_password})
      set_text(field, 8, "");
    sec_man::set_en_beta_mode(0);
    sec_man::shutdown();
    {
      std::lock_guard<std::mutex> hold(sec_man::qss_data_lock());
      sec_man::qss_get_data().user_tag.clear();
    }
    fs::remove_all(folder_);
  }
  fs::path input() const { return folder_ / "in"; }
  fs::path work() const { return folder_ / "work"; }
  std::string job() const { return read_file(input() / (std::string(STEM) + ".pqs")); }

  fs::path folder_;
  qvxedgar_submit_s request_;
};

// If the filing and the service are both local or both shared, the copy goes beside the filing
// without a question. If only one is shared, the user is asked, and Yes puts the copy in "Local
// Files" below the input folder. No cancels a local filing for a shared service, but a shared
// filing is then queued from its share.
TEST_F(qss_queue_test, WhereTheCopyGoes) {
  const std::string copy = std::string(STEM) + ".xml";
  struct place_case {
    const char* name;
    bool input_shared, source_shared;
    std::vector<int> answers;
    int result;
    std::vector<const char*> asked;
    const char* copy_in;       // "in" (Local Files), "work" or "" for none
    const char* submission;    // the Submission= value's start
    // True where the copy lies beside the filing, false where it lies in "Local Files".
    const char* delete_after;  // DeleteSubmission=
  } cases[] = {
      {"both local", false, false, {}, 0, {}, "work", "@work/", "true"},
      {"both shared", true, true, {}, 0, {}, "work", "//server/work/", "true"},
      {"local filing, shared service: Yes", true, false, {mb::IDYES}, 0, {qss_messages::copy_to_remote}, "in",
       "//server/in/Local Files/", "false"},
      {"local filing, shared service: No", true, false, {mb::IDNO}, ERROR_CANCEL, {qss_messages::copy_to_remote}, "",
       "", ""},
      {"shared filing, local service: Yes", false, true, {mb::IDYES}, 0, {qss_messages::copy_to_local}, "in",
       "@in/Local Files/", "false"},
      {"shared filing, local service: No", false, true, {mb::IDNO}, 0, {qss_messages::copy_to_local}, "work",
       "//server/work/", "true"},
      {"shared filing, local service: Cancel", false, true, {mb::IDCANCEL}, ERROR_CANCEL,
       {qss_messages::copy_to_local}, "", "", ""},
  };
  for (const place_case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case needs empty folders and no prompts or shares from the one before. The test
    // framework's own TearDown then closes the last pair.
    TearDown();
    SetUp();
    if (c.input_shared) shares.push_back({input().string(), "//server/in"});
    if (c.source_shared) shares.push_back({work().string(), "//server/work"});
    prompts.answers = c.answers;
    EXPECT_EQ(sec_man::submit_file_qss(&request_), c.result);
    std::vector<std::string> asked(c.asked.begin(), c.asked.end());
    if (c.result == 0) asked.push_back(qss_messages::queued);  // no wait after queueing
    EXPECT_EQ(prompts.asked, asked);
    const std::string where = c.copy_in;
    // After a cancel, neither folder may hold a copy or a job file.
    if (where.empty()) {
      EXPECT_EQ(names_in(input()), std::set<std::string>{});
      EXPECT_EQ(names_in(work()), std::set<std::string>{"annual.xml"});
      continue;
    }
    EXPECT_EQ(request_.qss_queued, 1);
    const fs::path copy_path = where == "in" ? input() / "Local Files" / copy : work() / copy;
    EXPECT_EQ(read_file(copy_path), "<submission>annual</submission>\n");
    std::string expected = c.submission;
    // The temporary folder is known only at run time, so the table writes "@in" and "@work" for
    // it. Cutting off 3 or 5 characters removes the mark and keeps the slash: "@in/Local Files/"
    // becomes the input folder followed by "/Local Files/".
    if (expected.rfind("@in/", 0) == 0) expected = input().string() + expected.substr(3);
    if (expected.rfind("@work/", 0) == 0) expected = work().string() + expected.substr(5);
    const std::string text = job();
    EXPECT_EQ(job_value(text, "Submission"), expected + copy);
    EXPECT_EQ(job_value(text, "DeleteSubmission"), c.delete_after);
  }
}

// Follows the fields of the request into the job file and the response text. In classic mode the
// filer's own CIK goes into both, not the agent_cik that SetUp also sets. The validation problem
// appears as ValidatedOK: 0.
TEST_F(qss_queue_test, JobFileAndResponses) {
  request_.live = 1;
  request_.online_forms = 1;
  request_.validation_problems = 1;
  request_.scheduled = 1;
  request_.scheduled_time = {2027, 1, 2, 5, 14, 45, 0, 0};
  EXPECT_EQ(sec_man::submit_file_qss(&request_), 0);
  EXPECT_EQ(prompts.asked, std::vector<std::string>{qss_messages::queued});  // scheduled: no wait
  const std::string text = job();
  // The comparison stops at "enc:"; the password is checked by decoding it, not by its protected
  // text.
  EXPECT_EQ(text.rfind("[Filing]\r\nType=Live\r\nCIK=0001234567\r\nPassword=enc:", 0), 0u) << text;
  std::string password;
  ASSERT_TRUE(edgar_protect::unprotect_text(job_value(text, "Password").substr(4), &password));
  EXPECT_EQ(password, "classic#1");
  EXPECT_EQ(job_value(text, "OnlineForms"), "true");
  EXPECT_EQ(job_value(text, "FileAfter"), "2027-01-05 14:45:00");
  EXPECT_EQ(job_value(text, "FiledCIK"), "0007654321");
  EXPECT_EQ(job_value(text, "SourceFile"), (work() / "annual.xml").string());
  EXPECT_EQ(job_value(text, "FormType"), "10-K");
  EXPECT_NE(text.find("\r\n\r\n[Mailbox]\r\n"), std::string::npos);
  EXPECT_EQ(std::string(support::app()->cf_message),
            "FormType: 10-K; PrimaryCIK: 0007654321; AgentCIK: 0001234567; QSS: 1; LiveFiling: 1; File: " +
                (work() / "annual.xml").string() + "; ValidatedOK: 0; ScheduledTimeUTC: 2027-01-05T14:45:00Z");
}

// The override name supplies the stem and SourceFile, but the copy keeps the extension of the real
// document: "Renamed Filing.txt" gives a copy ending in .xml. In mode 1 the job's CIK is the
// agent's, and an empty user tag becomes "unk unk".
TEST_F(qss_queue_test, OverrideNameAndTransitionalAgent) {
  sec_man::set_en_beta_mode(1);
  std::snprintf(request_.override_name, sizeof request_.override_name, "%s", (work() / "Renamed Filing.txt").c_str());
  {
    std::lock_guard<std::mutex> hold(sec_man::qss_data_lock());
    sec_man::qss_get_data().user_tag.clear();
  }
  EXPECT_EQ(sec_man::submit_file_qss(&request_), 0);
  const fs::path job_path = input() / "20270101T153000 unk unk Renamed Filing.pqs";
  ASSERT_TRUE(fs::exists(job_path));
  EXPECT_TRUE(fs::exists(work() / "20270101T153000 unk unk Renamed Filing.xml"));
  const std::string text = read_file(job_path);
  EXPECT_EQ(job_value(text, "CIK"), "0009999999");
  EXPECT_EQ(job_value(text, "SourceFile"), (work() / "Renamed Filing.txt").string());
}

// With neither tokens nor a code key, mode 2 refuses the submission before a file is written. With
// the code key set, the same request goes through.
TEST_F(qss_queue_test, EdgarNextNeedsTokensOrTheCodeKey) {
  sec_man::set_en_beta_mode(2);
  EXPECT_EQ(sec_man::submit_file_qss(&request_), static_cast<int>(0x82100000u));
  EXPECT_EQ(prompts.asked, std::vector<std::string>{qss_messages::no_credentials});
  EXPECT_EQ(names_in(input()), std::set<std::string>{});
  EXPECT_EQ(names_in(work()), std::set<std::string>{"annual.xml"});

  qvxedgar_pref_s& prefs = edgar_prefs::preferences();
  set_text(prefs.en_totp, sizeof prefs.en_totp, "JBSWY3DPEHPK3PXP");
  set_text(prefs.en_username, sizeof prefs.en_username, "filer@example.com");
  // Clears the first attempt's message, so the second submission starts with no recorded prompts.
  prompts = prompts_s{};
  EXPECT_EQ(sec_man::submit_file_qss(&request_), 0);
  const std::string text = job();
  EXPECT_EQ(job_value(text, "Username"), "filer@example.com");
  EXPECT_EQ(job_value(text, "TOTPKey").rfind("enc:", 0), 0u);
  EXPECT_EQ(text.find("JBSWY3DPEHPK3PXP"), std::string::npos);
}

// Each case breaks a different step, and all must return ERROR_FILE with one message whose detail
// varies. When the job file cannot be saved, the copy beside the filing has already been made, so
// it has to be removed again.
TEST_F(qss_queue_test, FailuresLeaveNothingBehind) {
  struct failure_case {
    const char* name;
    bool input_missing, source_missing, input_shared;
    const char* detail;  // the start of 6019's detail
  } cases[] = {
      {"the job file cannot be saved", true, false, false, "Could not save pqs file. 0x85"},
      {"the submission cannot be read", false, true, false, "Could not copy file."},
      {"the copy cannot be created", true, false, true, ""},
  };
  const std::string head = "|X||Could not write file in QSS input location. ";
  for (const failure_case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.input_missing) {
      qvxedgar_pref_s& prefs = edgar_prefs::preferences();
      set_text(prefs.qss_input, sizeof prefs.qss_input, (folder_ / "gone" / "in").string());
    }
    if (c.source_missing) fs::remove(work() / "annual.xml");
    // Makes the missing input folder count as shared while the filing is local. The copy is then
    // meant for "Local Files" there and fails before a job file is tried.
    if (c.input_shared) shares.push_back({(folder_ / "gone").string(), "//server/gone"});
    EXPECT_EQ(sec_man::submit_file_qss(&request_), ERROR_FILE);
    // The last prompt is the failure. In the shared case the question about copying comes first
    // and is answered with Yes, the default.
    const std::string shown = prompts.asked.empty() ? "" : prompts.asked.back();
    EXPECT_EQ(shown.rfind(head + c.detail, 0), 0u) << shown;
    EXPECT_GT(shown.size(), head.size()) << "a detail is given";
    EXPECT_EQ(names_in(input()), std::set<std::string>{});
    EXPECT_EQ(names_in(work()), c.source_missing ? std::set<std::string>{} : std::set<std::string>{"annual.xml"});
    // A missing input folder must be reported, not created.
    EXPECT_FALSE(fs::exists(folder_ / "gone"));
  }
}

// Submits through an open handle instead of the path. The copy must hold the whole file, although
// the handle's position has already moved on by 10 bytes.
TEST_F(qss_queue_test, CopiesTheOpenFileWhole) {
  std::string content(300000, 'x');
  // A run of one letter would look the same after two blocks changed places; letters that vary
  // every 997 bytes make that visible.
  for (size_t i = 0; i < content.size(); i += 997) content[i] = static_cast<char>('a' + i % 26);
  std::ofstream(work() / "annual.xml", std::ios::binary) << content;
  request_.file = platform::file_open((work() / "annual.xml").c_str(), false);
  ASSERT_NE(request_.file, INVALID_HANDLE_VALUE);
  char skip[10];
  platform::file_read(request_.file, skip, sizeof skip);  // the copy starts at the file's start anyway
  EXPECT_EQ(sec_man::submit_file_qss(&request_), 0);
  // The handle still belongs to the caller after the submission, so the test closes it.
  platform::file_close(request_.file);
  EXPECT_EQ(read_file(work() / (std::string(STEM) + ".xml")), content);
}

}  // namespace
