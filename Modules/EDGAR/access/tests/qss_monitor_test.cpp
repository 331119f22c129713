// The QSS and QMS monitor threads against the stand-in service's files,
// with the waits under a recording sleep: the folder set late, the slices
// of a poll time, rereading only changed lists, version 2 until a restart,
// the administrator view's forced reread and the mail status records.
#include "Modules/EDGAR/access/qss_monitor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "FrameWork/Frame/views/vic.h"
#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Support/files/tests/local_test_server.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/qss_filings.h"
#include "Platform/process.h"

namespace qss_monitor_test {

namespace fs = std::filesystem;

// Both counters are raised on the monitor threads and read by the tests, hence atomic. Nothing
// sets them back, so a test that measures a rate must subtract a starting value.
std::atomic<uint64_t> short_sleeps{0};  // the 250 ms slices
std::atomic<uint64_t> long_sleeps{0};   // the 1000 ms waits

// Sleeps 1 ms whatever was asked, so a poll of 1000 ms, made of four slices, passes in a few
// milliseconds. The requested length survives only in the counters, and lengths other than 250 and
// 1000 are not counted.
void recording_sleep(uint32_t milliseconds) {
  if (milliseconds == 250) ++short_sleeps;
  if (milliseconds == 1000) ++long_sleeps;
  platform::sleep_milliseconds(1);
}

// Counts the calls a watching view receives. The count is atomic because the test reads it while
// the monitors run.
class counting_view : public vic {
 public:
  int qss_update() override {
    ++updates;
    return 0;
  }
  std::atomic<int> updates{0};
};

// The monitor threads may be reading the preferences, so the text is changed under their lock. The
// field must have room for EDGAR_PATH_SIZE bytes; a longer value is cut.
void set_monitor_folder(char* field, const std::string& value) {
  auto_mutex hold(&edgar_prefs::preferences_lock());
  std::snprintf(field, EDGAR_PATH_SIZE, "%s", value.c_str());
}

// Waits up to 10 s for the condition.
template <typename Condition>
bool eventually(Condition condition) {
  // 2000 rounds of 5 ms make the 10 s, not counting the time the condition itself takes. The check
  // after the loop covers a change during the last sleep.
  for (int i = 0; i < 2000; ++i) {
    if (condition()) return true;
    platform::sleep_milliseconds(5);
  }
  return condition();
}

// Each test starts with no monitor folders set and an empty folder of its own. The test decides
// when to write the service's files, set the preference and start the threads, and that order is
// often what is being tested.
class qss_monitor_test : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folder.
    folder_ = fs::temp_directory_path() / ("cadrel-qss-monitor-" + std::to_string(platform::current_process_id()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    sec_man::qss_set_sleep_function(recording_sleep);
    set_monitor_folder(edgar_prefs::preferences().qss_output, "");
    set_monitor_folder(edgar_prefs::preferences().mailbox_path, "");
    // 1000 ms is four slices of 250 ms, the figure that the rate test counts on.
    edgar_prefs::preferences().qss_poll_time = 1000;
  }
  void TearDown() override {
    sec_man::qss_remove_view();
    // The monitors must stop before the sleep function is reset and the folder is removed, because
    // their threads use both.
    sec_man::stop_monitors();
    sec_man::qss_set_sleep_function(nullptr);
    set_monitor_folder(edgar_prefs::preferences().qss_output, "");
    set_monitor_folder(edgar_prefs::preferences().mailbox_path, "");
    fs::remove_all(folder_);
  }
  // Returns once the script has ended, so its files are complete when the test goes on. The paths
  // are quoted because they may hold spaces; the arguments are not, so that one string can carry
  // several options.
  void stand_in(const std::string& command, const std::string& arguments) const {
    const std::string line = "/usr/bin/python3 '" +
                             local_test_server::script_path("qss_stand_in.py", "Modules/EDGAR/access/tests") + "' " +
                             command + " '" + folder_.string() + "' " + arguments;
    ASSERT_EQ(std::system(line.c_str()), 0);
  }
  // Takes the data lock itself. A caller must not hold it already, since std::mutex cannot be
  // locked twice by one thread; the tests therefore call this before taking their own lock.
  static size_t pending_count() {
    std::lock_guard<std::mutex> hold(sec_man::qss_data_lock());
    return sec_man::qss_get_data().pending.size();
  }
  fs::path folder_;
};

// The poll time is divided by 250 and rounded down, with at least one slice. 999 gives 3 slices,
// so its last 249 ms are dropped; 100 gives a single slice of 100 ms; 0 still waits 250 ms, which
// keeps the loop from spinning.
TEST(qss_poll_slices_test, SlicesOfAPollTime) {
  struct slice_case {
    uint32_t poll;
    int slices;
    uint32_t slice_ms;
  };
  const slice_case cases[] = {{0, 1, 250}, {100, 1, 100}, {250, 1, 250}, {251, 1, 250},
                              {999, 3, 250}, {1000, 4, 250}, {1100, 4, 250}, {5000, 20, 250}};
  for (const slice_case& c : cases) {
    SCOPED_TRACE(c.poll);
    uint32_t slice_ms = 0;
    EXPECT_EQ(sec_man::qss_poll_slices(c.poll, &slice_ms), c.slices);
    EXPECT_EQ(slice_ms, c.slice_ms);
  }
}

// Only ASCII letters and digits survive, and a space joins the two names. Emptiness is judged
// before filtering: an empty name gives an empty tag, but "..." gives " pc". In the case with
// dots, the b lies past the 32nd character and is cut before the dots are removed. The two UTF-8
// bytes of the o umlaut both go.
TEST(qss_user_tag_test, LettersAndDigitsOfBothNames) {
  struct tag_case {
    const char* user;
    const char* computer;
    const char* tag;
  } cases[] = {
      {"alice", "WS1", "alice WS1"},
      {"a.b-c_d", "host.example.com", "abcd hostexamplecom"},
      {"abcdefghijklmnopqrstuvwxyz0123456789", "pc", "abcdefghijklmnopqrstuvwxyz012345 pc"},
      {"........................a.......b", "pc", "a pc"},  // cut to 32 before filtering
      {"J\xc3\xb6rg", "pc", "Jrg pc"},
      {"...", "pc", " pc"},
      {"", "pc", ""},
      {"bob", "", ""},
  };
  for (const tag_case& c : cases) {
    SCOPED_TRACE(c.user);
    EXPECT_EQ(sec_man::qss_user_tag(c.user, c.computer), c.tag);
  }
  EXPECT_EQ(sec_man::qss_get_username(), 0);
  std::lock_guard<std::mutex> hold(sec_man::qss_data_lock());
  std::string& tag = sec_man::qss_get_data().user_tag;
  EXPECT_NE(tag.find(' '), std::string::npos) << tag;
  // Room for 32 characters of each name and the space between them.
  EXPECT_LE(tag.size(), 65u);
  // The tag lives in data shared by all tests and filters the pending list, so it must not be left
  // set.
  tag.clear();
}

// The threads start with no folder and keep waiting 1000 ms at a time. Once the preference is set
// they pick it up on their own, and the service's files, written beforehand, are read.
TEST_F(qss_monitor_test, WaitsForTheFolderThenWatchesWithoutRestart) {
  stand_in("write", "running");
  sec_man::start_monitors();
  // Several waits must have passed before the next check means anything; otherwise no reads could
  // simply mean that the threads had not run yet.
  ASSERT_TRUE(eventually([] { return long_sleeps.load() >= 3; }));
  EXPECT_EQ(sec_man::qss_read_count(2), 0u);
  EXPECT_EQ(sec_man::qss_available(), 0);
  set_monitor_folder(edgar_prefs::preferences().qss_output, folder_.string());
  // Availability follows the preference at once; it does not need a completed read.
  EXPECT_EQ(sec_man::qss_available(), 1);
  const uint64_t before = sec_man::qss_read_count(2);
  ASSERT_TRUE(eventually([&] { return sec_man::qss_read_count(2) > before; }));
  EXPECT_EQ(pending_count(), 3u);  // no user tag: every filing
  std::lock_guard<std::mutex> hold(sec_man::qss_data_lock());
  EXPECT_EQ(sec_man::qss_get_data().service_status, 1);
}

// The active list is read in every poll, so its count serves as a clock. The pending and finished
// lists are read once at the start and then again only after the service's files change.
TEST_F(qss_monitor_test, OnlyChangedListsAreReread) {
  stand_in("write", "running");
  set_monitor_folder(edgar_prefs::preferences().qss_output, folder_.string());
  counting_view view;
  sec_man::qss_add_view(&view);
  // Index 0 counts reads of the pending list, 1 of the finished and 2 of the active one. The
  // counts run on from test to test, so only differences from these starting values are checked.
  const uint64_t pending = sec_man::qss_read_count(0), finished = sec_man::qss_read_count(1);
  sec_man::start_monitors();
  ASSERT_TRUE(eventually([&] { return sec_man::qss_read_count(0) == pending + 1; }));
  const uint64_t active = sec_man::qss_read_count(2);
  // Three further polls over unchanged files give the monitor the chance to reread needlessly,
  // which the next two checks would catch.
  ASSERT_TRUE(eventually([&] { return sec_man::qss_read_count(2) >= active + 3; }));
  EXPECT_EQ(sec_man::qss_read_count(0), pending + 1);
  EXPECT_EQ(sec_man::qss_read_count(1), finished + 1);
  EXPECT_GE(view.updates.load(), 3);
  stand_in("write", "running --counter 2 --finished 6");
  // Waits for the finished list but then checks the pending count without a wait, so within one
  // poll the pending list must be read no later than the finished one.
  ASSERT_TRUE(eventually([&] { return sec_man::qss_read_count(1) == finished + 2; }));
  EXPECT_EQ(sec_man::qss_read_count(0), pending + 2);
  std::lock_guard<std::mutex> hold(sec_man::qss_data_lock());
  EXPECT_EQ(sec_man::qss_get_data().finished.size(), 6u);
}

// Counts the 250 ms slices between reads of the active list. With a view or a wait dialog, the
// 1000 ms poll takes 4 slices; with neither, it takes five times as many, 20.
TEST_F(qss_monitor_test, FivefoldSlowerWithoutAWatcher) {
  stand_in("write", "running");
  set_monitor_folder(edgar_prefs::preferences().qss_output, folder_.string());
  struct rate_case {
    const char* name;
    bool view;
    bool wait_dialog;
    uint64_t slices_per_cycle;
  };
  const rate_case cases[] = {{"no watcher", false, false, 20}, {"view", true, false, 4}, {"wait dialog", false, true, 4}};
  counting_view view;
  for (const rate_case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.view) sec_man::qss_add_view(&view);
    sec_man::qss_set_wait_dialog(c.wait_dialog ? 1 : 0);
    // The restart also starts the monitor, so start_monitors is not called. It gives each case a
    // fresh thread that begins with the watcher already set.
    sec_man::restart_qss();
    ASSERT_TRUE(eventually([] { return sec_man::qss_read_count(2) > 0 && short_sleeps.load() > 0; }));
    // Count from one cycle's read to a later one.
    const uint64_t first = sec_man::qss_read_count(2);
    // Waiting for one more read puts the start of the count close to the beginning of a cycle
    // instead of somewhere within it.
    ASSERT_TRUE(eventually([&] { return sec_man::qss_read_count(2) > first; }));
    const uint64_t cycles_from = sec_man::qss_read_count(2), sleeps_from = short_sleeps.load();
    ASSERT_TRUE(eventually([&] { return sec_man::qss_read_count(2) >= cycles_from + 2; }));
    const uint64_t cycles = sec_man::qss_read_count(2) - cycles_from;
    const uint64_t sleeps = short_sleeps.load() - sleeps_from;
    // The two counters are not read at the same instant, so a few slices may be off. Half the
    // expected value is allowed: 10 to 30 for the slow rate and 2 to 6 for the fast one, ranges
    // that do not meet.
    EXPECT_NEAR(static_cast<double>(sleeps) / static_cast<double>(cycles), c.slices_per_cycle, c.slices_per_cycle / 2.0);
    sec_man::qss_remove_view();
    sec_man::qss_set_wait_dialog(0);
  }
}

// Files of version 2 end the monitor, which then stays ended even when readable files take their
// place. Only the restart clears the done flag and brings the reads back.
TEST_F(qss_monitor_test, VersionTwoStopsUntilRestart) {
  stand_in("write", "version2");
  set_monitor_folder(edgar_prefs::preferences().qss_output, folder_.string());
  sec_man::start_monitors();
  ASSERT_TRUE(eventually([] { return sec_man::qss_is_done() == 1; }));
  stand_in("write", "running");
  const uint64_t reads = sec_man::qss_read_count(2);
  // With the recorded sleep, an unwatched poll of 20 slices takes some 20 ms, so a thread that was
  // still running would have read again by now.
  platform::sleep_milliseconds(100);
  EXPECT_EQ(sec_man::qss_is_done(), 1);
  EXPECT_EQ(sec_man::qss_read_count(2), reads);
  EXPECT_EQ(sec_man::restart_qss(), 0);
  EXPECT_EQ(sec_man::qss_is_done(), 0);
  ASSERT_TRUE(eventually([&] { return sec_man::qss_read_count(2) > reads; }));
  EXPECT_EQ(pending_count(), 3u);
}

// In the administrator view all three pending filings are listed in spite of the user tag.
// Removing the view ends that, and the tag leaves two. The service's files do not change in
// between, so only a forced reread can raise the count.
TEST_F(qss_monitor_test, RemovingTheAdministratorViewForcesAReread) {
  stand_in("write", "running");
  set_monitor_folder(edgar_prefs::preferences().qss_output, folder_.string());
  counting_view view;
  sec_man::qss_add_view(&view);
  {
    // Tag and flag are set before the threads start, so that the first read already sees both.
    std::lock_guard<std::mutex> hold(sec_man::qss_data_lock());
    sec_man::qss_get_data().user_tag = "alice WS1";
    sec_man::qss_get_data().admin_view = 1;
  }
  sec_man::start_monitors();
  ASSERT_TRUE(eventually([] { return pending_count() == 3; }));
  const uint64_t rereads = sec_man::qss_read_count(0);
  EXPECT_EQ(sec_man::qss_has_view(), 1);
  sec_man::qss_remove_view();
  EXPECT_EQ(sec_man::qss_has_view(), 0);
  ASSERT_TRUE(eventually([&] { return sec_man::qss_read_count(0) > rereads; }));
  ASSERT_TRUE(eventually([] { return pending_count() == 2; }));
  std::lock_guard<std::mutex> hold(sec_man::qss_data_lock());
  sec_man::qss_get_data().user_tag.clear();
}

// The mail monitor follows its own folder, mailbox_path, and has its own done flag and restart. It
// counts as running once a status file has been read, even one with no records, as the last step
// shows.
TEST_F(qss_monitor_test, MailStatusRecords) {
  stand_in("qms", "2");
  sec_man::start_monitors();
  EXPECT_EQ(sec_man::qms_running(), 0);
  set_monitor_folder(edgar_prefs::preferences().mailbox_path, folder_.string());
  ASSERT_TRUE(eventually([] { return sec_man::qms_running() == 1; }));
  {
    std::lock_guard<std::mutex> hold(sec_man::qms_data_lock());
    EXPECT_EQ(sec_man::qms_get_data().record_count, 2u);
  }
  stand_in("qms", "2 --version 2");
  ASSERT_TRUE(eventually([] { return sec_man::qms_is_done() == 1; }));
  EXPECT_EQ(sec_man::qms_running(), 0);
  // Written before the restart, so that the new thread does not meet the version 2 file and end
  // again.
  stand_in("qms", "0");
  EXPECT_EQ(sec_man::restart_qms(), 0);
  ASSERT_TRUE(eventually([] { return sec_man::qms_running() == 1; }));
  std::lock_guard<std::mutex> hold(sec_man::qms_data_lock());
  EXPECT_EQ(sec_man::qms_get_data().record_count, 0u);
}

std::string opened_log;
// Takes the place of the function that opens a log, so the test learns the path without starting a
// viewer.
int record_open(const std::string& path, int) {
  opened_log = path;
  return 0;
}

// The index in the list of the first record whose job path holds `word`,
// or -1.
template <typename List>
int index_of(const List& list, const char* word) {
  // A record holds its fields at fixed places, so the job path is cut out by offset and width
  // before it is searched.
  for (size_t i = 0; i < list.size(); ++i)
    if (qss_status::record_text(list[i].data(), list[i].size(), QSS_JOB_PATH, QSS_PATH_WIDTH).find(word) !=
        std::string::npos)
      return static_cast<int>(i);
  return -1;
}

// Follows two jobs through a live service process: both become pending, then active, one is
// cancelled there and the other finishes with a log. The cancelled job must leave neither a
// finished record nor a log, and the input folder must end up empty.
TEST_F(qss_monitor_test, ServedJobsFinishWithTheirLogOrAreCancelled) {
  const fs::path input = folder_ / "in";
  fs::create_directories(input);
  set_monitor_folder(edgar_prefs::preferences().qss_input, input.string());
  set_monitor_folder(edgar_prefs::preferences().qss_output, folder_.string());
  {
    std::lock_guard<std::mutex> hold(sec_man::qss_data_lock());
    sec_man::qss_get_data().user_tag = "alice WS1";
  }
  sec_man::qss_set_open_function(record_open);
  std::ofstream(input / "20270101T120000 alice WS1 keep.pqs") << "[Filing]\r\n";
  std::ofstream(input / "20270101T120001 alice WS1 drop.pqs") << "[Filing]\r\n";
  sec_man::start_monitors();
  const std::string line = "/usr/bin/python3 '" +
                           local_test_server::script_path("qss_stand_in.py", "Modules/EDGAR/access/tests") +
                           "' serve '" + input.string() + "' '" + folder_.string() + "' --steps 40 --interval 0.3";
  // The call blocks until the service ends, hence the thread. Up to the join, the checks are
  // EXPECT and not ASSERT: an early return would destroy a thread that is still joinable, which
  // terminates the whole program.
  std::thread service([line] { EXPECT_EQ(std::system(line.c_str()), 0); });

  // Both are taken and pending, then active: the second is cancelled there.
  EXPECT_TRUE(eventually([] {
    std::lock_guard<std::mutex> hold(sec_man::qss_data_lock());
    return sec_man::qss_get_data().pending.size() == 2;
  }));
  int drop = -1;
  EXPECT_TRUE(eventually([&] {
    std::lock_guard<std::mutex> hold(sec_man::qss_data_lock());
    drop = index_of(sec_man::qss_get_data().active, "drop");
    return drop >= 0;
  }));
  EXPECT_EQ(sec_man::qss_cancel_active_filing(drop, 1), 0);
  // The service runs on meanwhile. Either the cancel file is still there, or the service has
  // already acted on it and the .inprog file is gone; both are right.
  EXPECT_TRUE(fs::exists(input / "20270101T120001 alice WS1 drop.pqs.cancel") ||
              !fs::exists(input / "20270101T120001 alice WS1 drop.pqs.inprog"));
  EXPECT_TRUE(eventually([] {
    std::lock_guard<std::mutex> hold(sec_man::qss_data_lock());
    const qss_lists& lists = sec_man::qss_get_data();
    return lists.finished.size() == 1 && lists.active.empty() && lists.pending.empty();
  }));
  EXPECT_TRUE(eventually([&] { return fs::is_empty(input); }));
  // The stop file must come before the join, which waits for the service process to end.
  std::ofstream(folder_ / "stand-in.stop").close();
  service.join();

  {
    std::lock_guard<std::mutex> hold(sec_man::qss_data_lock());
    const qss_lists& lists = sec_man::qss_get_data();
    ASSERT_EQ(lists.finished.size(), 1u);
    EXPECT_EQ(index_of(lists.finished, "keep"), 0);
    EXPECT_EQ(qss_status::record_text(lists.finished[0].data(), QSS_RECORD_SIZE, QSS_ACCESSION, 32),
              "0009999999-27-000000");
  }
  EXPECT_EQ(sec_man::qss_launch_log(0), 0);
  // The log lies in the output folder under the job's own name, with .log in place of .pqs.
  EXPECT_EQ(opened_log, (folder_ / "20270101T120000 alice WS1 keep.log").string());
  std::ifstream log(opened_log);
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_EQ(text.str(), "Filed 20270101T120000 alice WS1 keep\n");
  EXPECT_FALSE(fs::exists(folder_ / "20270101T120001 alice WS1 drop.log"));

  sec_man::qss_set_open_function(nullptr);
  // TearDown resets the output and mailbox folders but not the input folder, so the test clears
  // that one itself.
  set_monitor_folder(edgar_prefs::preferences().qss_input, "");
  std::lock_guard<std::mutex> hold(sec_man::qss_data_lock());
  sec_man::qss_get_data().user_tag.clear();
}

// A monitor stuck in a wait that never looks at its run flag (as a hung
// file system call would be): stops and restarts wait their limit, leave
// the thread detached and go on.
std::atomic<bool> hold_stuck{false};
// Counts the threads held inside the sleep at this moment, which tells the test when the monitors
// are really stuck and when they have been let go.
std::atomic<int> stuck_now{0};
std::atomic<int> stop_waits{0};
std::atomic<uint32_t> stop_wait_ms{0};

// Holds only the 1000 ms waits, the ones a monitor makes while its folder is not set; other waits
// pass through. The held loop sleeps 1 ms a round so that it does not burden the processor.
void sticking_sleep(uint32_t milliseconds) {
  if (milliseconds == 1000 && hold_stuck.load()) {
    ++stuck_now;
    while (hold_stuck.load()) platform::sleep_milliseconds(1);
    --stuck_now;
    return;
  }
  recording_sleep(milliseconds);
}

// What a restart's progress window was told: caption, messages, bar.
std::vector<std::string> progress_seen;
int progress_updates = 0;
// Turns the calls to a progress window into a list of texts that can be compared as a whole. The
// bar's updates are only counted, as a restart makes up to a hundred of them.
class noting_progress : public progress {
 public:
  int create(const char* caption, int delay, const char*, HINSTANCE) override {
    progress_seen.push_back(std::string(caption) + " after " + std::to_string(delay) + " ms");
    return 0;
  }
  int set_message(const char* format, ...) override {
    va_list arguments;
    va_start(arguments, format);
    char text[256];
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    progress_seen.push_back(text);
    return 0;
  }
  int update(int, int) override {
    ++progress_updates;
    return 0;
  }
  int destroy() override {
    progress_seen.push_back("closed");
    return 0;
  }
};
// Hands out a new window at each call; nothing on the test's side deletes it.
progress* make_noting_progress() { return new noting_progress; }

// Notes the requested length but waits only 2 ms, so the 100 waits of 300 ms before a restart
// gives up take about 0.2 s instead of 30 s.
void counting_stop_wait(uint32_t milliseconds) {
  ++stop_waits;
  stop_wait_ms = milliseconds;
  platform::sleep_milliseconds(2);
}

// Each case starts both monitors, holds them in their folder wait and calls one stop or restart.
// That call must return 0 after exactly its limit of waits: 100 of 300 ms for a restart, 120 of
// 500 ms for the full stop, whose limit covers both threads together.
TEST_F(qss_monitor_test, StuckMonitorsAreLeftAfterTheLimit) {
  struct stuck_case {
    const char* name;
    int (*stop)();
    int stuck_threads;  // how many the stop waits for in vain
    int waits;
    uint32_t wait_ms;
    int done_after;  // the QSS monitor's done flag afterwards
    std::vector<std::string> window;
  } cases[] = {
      {"restart_qss", sec_man::restart_qss, 1, 100, 300, 0,
       {"Restarting QSS Monitor... after 1000 ms", "Stopping QSS Monitor...", "Starting QSS Monitor...", "closed"}},
      {"restart_qms", sec_man::restart_qms, 1, 100, 300, 0,
       {"Restarting QMS Monitor... after 1000 ms", "Stopping QMS Monitor...", "Starting QMS Monitor...", "closed"}},
      {"stop_monitors", sec_man::stop_monitors, 2, 120, 500, 1, {}},
  };
  sec_man::qss_set_stop_wait_function(counting_stop_wait);
  sec_man::qss_set_progress_factory(make_noting_progress);
  for (const stuck_case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the threads start, so that their very first folder wait is already held.
    hold_stuck = true;
    sec_man::qss_set_sleep_function(sticking_sleep);
    sec_man::start_monitors();
    ASSERT_TRUE(eventually([] { return stuck_now.load() == 2; }));  // both wait for their folders
    stop_waits = 0;
    progress_seen.clear();
    progress_updates = 0;
    EXPECT_EQ(c.stop(), 0);
    EXPECT_EQ(stop_waits.load(), c.waits);
    EXPECT_EQ(progress_seen, c.window);
    // The bar moves once for each wait. The full stop opens no window and so has no updates.
    EXPECT_EQ(progress_updates, c.window.empty() ? 0 : c.waits);
    EXPECT_EQ(stop_wait_ms.load(), c.wait_ms);
    // A restart leaves a new monitor running, so its flag is 0 although the old thread is still
    // stuck; after the full stop it is 1.
    EXPECT_EQ(sec_man::qss_is_done(), c.done_after);
    // Released, the left threads end on their own; the new ones stop at
    // once.
    hold_stuck = false;
    // The next case waits for exactly two held threads, so none from this case may still be
    // counted.
    ASSERT_TRUE(eventually([] { return stuck_now.load() == 0; }));
    stop_waits = 0;
    EXPECT_EQ(sec_man::stop_monitors(), 0);
    // Threads that look at their run flag end after a sleep of about 1 ms, so a few waits are
    // enough; 20 leaves room for a slow machine.
    EXPECT_LE(stop_waits.load(), 20);
    EXPECT_EQ(sec_man::qss_is_done(), 1);
    EXPECT_EQ(sec_man::qms_is_done(), 1);
  }
  // These two functions are not reset by TearDown, unlike the sleep function.
  sec_man::qss_set_stop_wait_function(nullptr);
  sec_man::qss_set_progress_factory(nullptr);
}

}  // namespace qss_monitor_test
