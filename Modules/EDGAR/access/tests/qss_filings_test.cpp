// Cancelling queued filings and opening their logs over lists read from the
// stand-in's files: the questions' texts, declining, the names written or
// deleted in "QSS Input", missing folders and indexes no longer listed.
#include "Modules/EDGAR/access/qss_filings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/tests/local_test_server.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/qss_monitor.h"
#include "Platform/file_handle.h"

namespace {

namespace fs = std::filesystem;

// The hooks below append to these in call order. They live outside the fixture, so whatever one
// test leaves would be seen by the next unless SetUp empties them.
std::vector<std::string> filing_questions, filing_messages, filing_opened;
// Stands in for the user's button press: record_question returns it for each question, so a test
// sets it before the call it should affect.
int filing_answer = mb::IDYES;

int record_question(const std::string& text) {
  filing_questions.push_back(text);
  return filing_answer;
}
void record_message(const std::string& text) { filing_messages.push_back(text); }
// Path and type are joined into one string, so a single comparison checks both, as in
// "<output>/20270101T100001 bob WS2 f1.log 6145".
int record_open(const std::string& path, int file_type) {
  filing_opened.push_back(path + " " + std::to_string(file_type));
  return 0;
}

// The field must hold at least EDGAR_PATH_SIZE bytes; a longer value is cut to fit with its
// terminator. The preferences lock is held only for the copy and is released before the caller
// goes on.
void set_filing_folder(char* field, const std::string& value) {
  auto_mutex hold(&edgar_prefs::preferences_lock());
  std::snprintf(field, EDGAR_PATH_SIZE, "%s", value.c_str());
}

// Gives each test its own input and output folders, lists filled from freshly written files, and
// hooks that record instead of showing dialogs or opening files.
class qss_filings_test : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders;
    // remove_all then drops leftovers of an earlier process with the same id.
    root_ = fs::temp_directory_path() / ("cadrel-qss-filings-" + std::to_string(platform::current_process_id()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "input");
    fs::create_directories(root_ / "output");
    // The script writes the .bin files that are read below, so it must succeed first. Its
    // arguments are quoted because the shell would split a path with spaces.
    const std::string line = "/usr/bin/python3 '" +
                             local_test_server::script_path("qss_stand_in.py", "Modules/EDGAR/access/tests") +
                             "' write '" + (root_ / "output").string() + "' running";
    ASSERT_EQ(std::system(line.c_str()), 0);
    qss_lists& lists = sec_man::qss_get_data();
    {
      // The lists are shared with the code under test, so they are filled under their lock. The
      // block ends before the preferences lock is taken, so the two are not nested here. The tests
      // themselves run with admin_view back at 0.
      std::lock_guard<std::mutex> hold(sec_man::qss_data_lock());
      lists.admin_view = 1;
      lists.run = 1;
      read("master.bin", [&](qss_source& s) { int32_t c[2] = {0, 0}; qss_status::read_master(s, lists, &c[0], &c[1]); });
      read("pending.bin", [&](qss_source& s) { qss_status::read_pending(s, lists); });
      read("active.bin", [&](qss_source& s) { qss_status::read_active(s, lists); });
      read("finished.bin", [&](qss_source& s) { qss_status::read_finished(s, lists); });
      lists.admin_view = 0;
    }
    set_filing_folder(edgar_prefs::preferences().qss_input, (root_ / "input").string());
    set_filing_folder(edgar_prefs::preferences().qss_output, (root_ / "output").string());
    sec_man::qss_set_message_functions(record_question, record_message);
    sec_man::qss_set_open_function(record_open);
    filing_questions.clear();
    filing_messages.clear();
    filing_opened.clear();
    filing_answer = mb::IDYES;
  }
  // The hooks, folders and lists outlive the fixture, so they are reset here. Otherwise later
  // tests in this process would see these filings and a folder that is gone.
  void TearDown() override {
    sec_man::qss_set_message_functions(nullptr, nullptr);
    sec_man::qss_set_open_function(nullptr);
    set_filing_folder(edgar_prefs::preferences().qss_input, "");
    set_filing_folder(edgar_prefs::preferences().qss_output, "");
    std::lock_guard<std::mutex> hold(sec_man::qss_data_lock());
    sec_man::qss_get_data().pending.clear();
    sec_man::qss_get_data().active.clear();
    sec_man::qss_get_data().finished.clear();
    fs::remove_all(root_);
  }
  // A failed open returns from this helper only, and SetUp carries on; the recorded fatal failure
  // still keeps the test body from running. The source works on the open handle, so the reader
  // must finish before the handle is closed.
  template <typename Read>
  void read(const char* name, Read reader) {
    HANDLE handle = platform::file_open((root_ / "output" / name).string().c_str(), false);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    qss_file_source source(handle);
    reader(source);
    platform::file_close(handle);
  }
  // Directory order is unspecified, so the names are sorted to compare reliably. The iterator
  // throws if the folder is missing, so this can't be called once "input" has been removed.
  std::vector<std::string> input_files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root_ / "input")) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path root_;
};

const char* const filing_not_found =
    "|X||Could not cancel filing.  Filing was not found.|Filing may have already been cancelled or has completed.";

TEST_F(qss_filings_test, CancelActiveFiling) {
  // A null question or message means that none may appear, and written is the whole expected
  // content of the input folder, not just a name it must include.
  struct cancel_case {
    const char* name;
    int index;
    int quiet;
    int filing_answer;
    int result;
    const char* question;
    std::vector<std::string> written;
    const char* message;
  };
  // The lists hold active filings 0 and 1, so 2, 7 and -1 are not found. The "quiet" row answers
  // IDNO yet expects the file, which shows that no question was consulted. A missing filing still
  // returns 0; quiet only drops the message.
  const cancel_case cases[] = {
      {"asks, yes", 0, 0, mb::IDYES, 0, "|Q||Cancel LIVE filing of \"Delta Filing.xml\" (Form 8-K)?",
       {"20270101T110000 alice WS1 delta.pqs.cancel"}, nullptr},
      {"asks, no", 0, 0, mb::IDNO, ERROR_CANCEL, "|Q||Cancel LIVE filing of \"Delta Filing.xml\" (Form 8-K)?", {}, nullptr},
      {"quiet", 1, 1, mb::IDNO, 0, nullptr, {"20270101T110001 bob WS2 omega.pqs.cancel"}, nullptr},
      {"TEST filing", 1, 0, mb::IDYES, 0, "|Q||Cancel TEST filing of \"\" (Form 10-Q)?",
       {"20270101T110001 bob WS2 omega.pqs.cancel"}, nullptr},
      {"gone", 2, 0, mb::IDYES, 0, nullptr, {}, filing_not_found},
      {"negative", -1, 0, mb::IDYES, 0, nullptr, {}, filing_not_found},
      {"gone, quiet", 7, 1, mb::IDYES, 0, nullptr, {}, nullptr},
  };
  for (const cancel_case& c : cases) {
    SCOPED_TRACE(c.name);
    filing_questions.clear();
    filing_messages.clear();
    filing_answer = c.filing_answer;
    // Two rows expect the same omega file, so one left from the earlier row would hide a failure
    // to write it. input_files returns a separate list, so removing files doesn't disturb the
    // loop.
    for (const std::string& name : input_files()) fs::remove(root_ / "input" / name);
    EXPECT_EQ(sec_man::qss_cancel_active_filing(c.index, c.quiet), c.result);
    EXPECT_EQ(filing_questions, c.question ? std::vector<std::string>{c.question} : std::vector<std::string>{});
    EXPECT_EQ(input_files(), c.written);
    EXPECT_EQ(filing_messages, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
  }
}

// "QSS Input" set but gone: the cancel file cannot be made (6192 with the
// system's error, unless quiet), and nothing is written anywhere else.
TEST_F(qss_filings_test, CancelFileInAVanishedInputFolder) {
  fs::remove_all(root_ / "input");
  EXPECT_EQ(sec_man::qss_cancel_active_filing(0, 1), 0);
  EXPECT_TRUE(filing_messages.empty());
  EXPECT_EQ(sec_man::qss_cancel_active_filing(0, 0), 0);
  // Exactly one message after both calls shows that the quiet one added none.
  EXPECT_EQ(filing_messages, std::vector<std::string>{"|X||Could not cancel filing.  Error 3 creating cancel file."});
  EXPECT_EQ(sec_man::qss_cancel_pending_filing(0, 0), 0);
  // Cancelling a pending filing has no job file to delete here, and that passes without a further
  // message: the count stays at 1.
  EXPECT_EQ(filing_messages.size(), 1u);
  EXPECT_FALSE(fs::exists(root_ / "input"));
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(root_)) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"output"});
  fs::create_directories(root_ / "input");
}

TEST_F(qss_filings_test, CancelPendingFilingDeletesOnlyItsJob) {
  // These names match pending entries 0 and 2, which SetUp read from the output folder; only the
  // job files have to be made here.
  const std::string alpha = "20270101T120000 alice WS1 alpha.pqs";
  const std::string gamma = "20270101T120002 alice WS1 gamma.pqs";
  std::ofstream(root_ / "input" / alpha).put('x');
  std::ofstream(root_ / "input" / gamma).put('x');
  filing_answer = mb::IDNO;
  // Declining returns ERROR_CANCEL and leaves both job files in place.
  EXPECT_EQ(sec_man::qss_cancel_pending_filing(0, 0), ERROR_CANCEL);
  EXPECT_EQ(filing_questions, std::vector<std::string>{"|Q||Cancel pending filing of \"alpha.xml\"?"});
  EXPECT_EQ(input_files().size(), 2u);
  filing_answer = mb::IDYES;
  EXPECT_EQ(sec_man::qss_cancel_pending_filing(0, 0), 0);
  EXPECT_EQ(input_files(), std::vector<std::string>{gamma});
  // No source path: the question names the job itself.
  filing_questions.clear();
  // Deleting alpha's file did not shorten the list, so gamma is still at index 2 and index 3 is
  // the one not found.
  EXPECT_EQ(sec_man::qss_cancel_pending_filing(2, 0), 0);
  EXPECT_EQ(filing_questions, std::vector<std::string>{"|Q||Cancel pending filing of \"" + gamma + "\"?"});
  EXPECT_TRUE(input_files().empty());
  EXPECT_EQ(sec_man::qss_cancel_pending_filing(3, 0), 0);
  EXPECT_EQ(filing_messages, std::vector<std::string>{filing_not_found});
}

TEST_F(qss_filings_test, LaunchLog) {
  // Both calls return 0, so the recorded path and the message are what tell a found log from a
  // missing filing.
  EXPECT_EQ(sec_man::qss_launch_log(1), 0);
  EXPECT_EQ(filing_opened, std::vector<std::string>{(root_ / "output" / "20270101T100001 bob WS2 f1.log").string() + " 6145"});
  EXPECT_EQ(sec_man::qss_launch_log(4), 0);
  EXPECT_EQ(filing_messages, std::vector<std::string>{"|X||Could not view log.  Filing was not found.|Filing may have already "
                                           "been removed by the service."});
}

// Filing 0 exists in the lists, so the messages come from the folder check. No question is
// recorded either, so that check comes before asking.
TEST_F(qss_filings_test, MissingFolders) {
  set_filing_folder(edgar_prefs::preferences().qss_input, "");
  set_filing_folder(edgar_prefs::preferences().qss_output, "");
  EXPECT_EQ(sec_man::qss_cancel_active_filing(0, 1), 0);
  EXPECT_TRUE(filing_messages.empty());
  EXPECT_EQ(sec_man::qss_cancel_active_filing(0, 0), 0);
  EXPECT_EQ(sec_man::qss_cancel_pending_filing(0, 0), 0);
  EXPECT_EQ(sec_man::qss_launch_log(0), 0);
  const std::string no_input = "|I||Cannot cancel filings if the QSS input directory is not set in the preferences.";
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ(filing_messages, (std::vector<std::string>{no_input, no_input,
                                            "|I||Cannot view logs if the QSS output directory is not set in the "
                                            "preferences."}));
  EXPECT_TRUE(filing_questions.empty());
  EXPECT_TRUE(filing_opened.empty());
}

}  // namespace
