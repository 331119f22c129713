// The job numbers: number and date patterns, the local next number with the
// settings saved after each change, roll back, and the shared number file
// taken from by several processes, held by another, and set up on local,
// network and relative folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Project/interface/project_record.h"
#include "FrameWork/Project/tools/project_tools.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/Support/strings/tests/system_time.h"
#include "Platform/clock_seam.h"
#include "Platform/file_handle.h"
#include "Platform/library.h"
#include "Platform/process.h"
#include "Platform/user_interface.h"
#include "Platform/volumes.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

namespace fs = std::filesystem;
using test_boxes::box_answers;
using test_boxes::box_texts;

// Kept in a function because the window procedure, a plain callback without access to the fixture,
// has to reach it. SetUp empties it for each test.
std::vector<WPARAM>& tools_frame_commands() {
  static std::vector<WPARAM> commands;
  return commands;
}
// Stands in for the application's frame window: it records the commands it receives, which is how
// the tests see that a settings save was requested.
LRESULT tools_frame_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == win::WM_COMMAND) {
    tools_frame_commands().push_back(wparam);
    return 0;
  }
  return win::DefWindowProcA(window, message, wparam, lparam);
}

// The shared file's four bytes as a number; -1 when it is not four bytes.
int64_t tools_file_value(const fs::path& file) {
  // A missing file reads as no bytes at all and so also answers -1.
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() != 4) return -1;
  uint32_t v = 0;
  // Starts with the highest byte, which lies last: E8 03 00 00 becomes 0x3E8, or 1000.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[static_cast<size_t>(i)]);
  return static_cast<int32_t>(v);
}

// Builds the bytes without the tools' own code, so a wrong byte order there would show up as a
// wrong number in the tests.
void tools_write_value(const fs::path& file, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  const char bytes[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                         static_cast<char>(v >> 24)};
  std::ofstream(file, std::ios::binary).write(bytes, 4);
}

// The exclusive open the tools make, held by the test.
HANDLE tools_hold(const fs::path& file) {
  // Write access without sharing is enough for the tools' open to fail as "in use". The caller
  // closes the handle to release the file.
  platform::file_open_request request;
  request.write = true;
  request.share_read = false;
  request.share_write = false;
  return platform::file_open_shared(file.c_str(), request);
}

// Gives each test its own settings record, an empty folder and a recording frame window. What it
// replaces is process-wide (settings, frame, dialog runner, clock, mount table), so TearDown has
// to put it all back for the tests that follow.
class ProjectTools : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The last argument 0 keeps a value already set in the environment, so a developer can still
    // choose another Qt platform.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    win::WNDCLASSEXA kind{};
    kind.cbSize = sizeof kind;
    kind.lpfnWndProc = tools_frame_procedure;
    kind.lpszClassName = "project_tools_frame";
    // Registered once for the suite; the window that SetUp creates finds its procedure through
    // this class name.
    win::RegisterClassExA(&kind);
  }
  void SetUp() override {
    platform::ui_set_quiet(true);
    // Message boxes are answered Yes unless a test has queued other answers in box_answers, so no
    // test stops to wait for a user.
    mb::set_dialog_runner(test_boxes::answer_box<mb::IDYES>);
    box_texts().clear();
    box_answers().clear();
    tools_frame_commands().clear();
    // The process id keeps test programs running at the same time out of each other's folders;
    // remove_all clears what an aborted run with the same id may have left.
    folder = fs::temp_directory_path() / ("cadrel-tools-" + std::to_string(platform::current_process_id()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    record = pt_settings_s{};
    std::snprintf(record.number_format, sizeof record.number_format, "%s", "<05>");
    std::snprintf(record.date_format, sizeof record.date_format, "%s", "2YMD");
    std::snprintf(record.default_project_path, sizeof record.default_project_path, "%s", folder.c_str());
    // The low four bits are 1, the local method, with the short client names flag set besides.
    // Tests pick another method by replacing the whole value.
    record.flags = 0x10001;
    // The tools keep a pointer to this record, so a test can change its fields directly and the
    // next call sees them.
    saved_settings = project_tools::use_settings(&record);
    // The override folder is static and would otherwise win over the temporary folder set above.
    project_tools::clear_override_path();
    project_tools::set_wait(10, 1000);
    // A message-only window: it is never shown but still receives the commands sent to the frame.
    frame = win::CreateWindowExA(0, "project_tools_frame", "", 0, 0, 0, 10, 10, win::HWND_MESSAGE, nullptr, nullptr,
                                 nullptr);
    saved_frame = project::app()->hwFrame;
    project::app()->hwFrame = frame;
  }
  // Runs after failed assertions too. The settings pointer must go back before the fixture is
  // destroyed, as it points into the fixture's own record.
  void TearDown() override {
    project::app()->hwFrame = saved_frame;
    win::DestroyWindow(frame);
    project_tools::use_settings(saved_settings);
    project_tools::clear_override_path();
    project_tools::set_wait(10, 1000);
    // Lets go of the day that the date test fixed; the next line does the same for the mount table
    // of the set-up test.
    platform::seam_release();
    platform::volume_set_mount_table(nullptr);
    mb::set_dialog_runner(nullptr);
    fs::remove_all(folder);
  }
  // Counts the save requests since the list was last cleared; some tests clear it midway to leave
  // out earlier steps.
  int saves() const {
    return static_cast<int>(std::count(tools_frame_commands().begin(), tools_frame_commands().end(),
                                       static_cast<WPARAM>(project_tools::FILE_SETTINGS_SAVE)));
  }
  fs::path shared() const { return folder / project_tools::SHARED_FILE; }
  std::string last_box() const { return box_texts().empty() ? std::string() : box_texts().back(); }

  // Temporary folder that also serves as the default project path, so the shared file lies
  // directly in it.
  fs::path folder;
  pt_settings_s record{};
  pt_settings_s* saved_settings = nullptr;  // the module's
  HWND frame = nullptr, saved_frame = nullptr;
};

// Runs every format against the local method and checks four effects together: the text, the
// number, the stored next number and the save request.
TEST_F(ProjectTools, NumberFormatsWithTheLocalNumber) {
  struct case_s {
    const char* format;
    int next;
    int take;
    int rc;
    const char* text;
  };
  // Digits starting with 0 fill with zeros up to the width, the sign included: <05> turns -42 into
  // -0042. Without the 0 the width has no visible effect, so <5> gives plain 42. The overflow row
  // asks for far more digits than the 64 bytes of room.
  const case_s cases[] = {
      {"<05>", 7, 1, 0, "00007"},
      {"<05>", 7, 0, 0, "00007"},
      {"<5>", 42, 0, 0, "42"},  // no leading spaces
      {"<>", 42, 0, 0, "42"},
      {"JOB-<05>", 42, 0, 0, "JOB-00042"},
      {"<03>-<2>", 5, 0, 0, "005-<2>"},  // only the first placeholder
      {"<05>", -42, 0, 0, "-0042"},
      {"<74>", 42, 0, 0, "42"},  // a width past the number's own buffer
      {"<030>", 42, 0, 0, "000000000000000000000000000042"},
      {"<0999999999>", 42, 0, ERROR_OVERFLOW, ""},
      {"N-<0A>", 7, 1, ERROR_SYNTAX, ""},
      {"no placeholder", 7, 1, ERROR_SYNTAX, ""},
      {"x>y<05", 7, 1, ERROR_SYNTAX, ""},
      {"<00000000000000000000000000005>", 7, 1, ERROR_SYNTAX, ""},  // ">" past 28 bytes
  };
  for (const case_s& c : cases) {
    std::snprintf(record.number_format, sizeof record.number_format, "%s", c.format);
    record.project_number = c.next;
    tools_frame_commands().clear();
    // Filled beforehand, so the rows that expect an empty text prove that a failing call clears
    // the buffer.
    char out[64] = "?";
    int number = -1;
    EXPECT_EQ(project_tools::get_serial_number(out, sizeof out, c.take, &number), c.rc) << c.format;
    EXPECT_STREQ(out, c.text) << c.format;
    // A bad format must not use up a number: the syntax rows ask for a take, yet 7 stays the next
    // number and nothing is saved.
    const bool taken = c.rc == 0 && c.take;
    EXPECT_EQ(record.project_number, taken ? c.next + 1 : c.next) << c.format;
    EXPECT_EQ(saves(), taken ? 1 : 0) << c.format;
    if (c.rc == 0) EXPECT_EQ(number, c.next) << c.format;
  }
}

// With method 2 the pattern is still filled, using zero, and the calls that would change a number
// succeed without doing so.
TEST_F(ProjectTools, MethodNoneGivesZeroAndChangesNothing) {
  record.flags = 0x10002;
  record.project_number = 12;
  std::snprintf(record.number_format, sizeof record.number_format, "%s", "JOB-<05>");
  char out[64] = "";
  // Also shows that the number pointer may be null.
  EXPECT_EQ(project_tools::get_serial_number(out, sizeof out, 1, nullptr), 0);
  EXPECT_STREQ(out, "JOB-00000");
  EXPECT_EQ(project_tools::set_serial_value("99", project_tools::SETTINGS_METHOD), 0);
  // 11 is exactly one below the next number, so under the local method's arithmetic it would look
  // like the last one taken. The record still keeps 12.
  EXPECT_EQ(project_tools::roll_back_serial_value(11), 0);
  EXPECT_EQ(record.project_number, 12);
  EXPECT_EQ(saves(), 0);
  EXPECT_FALSE(fs::exists(shared()));
}

TEST_F(ProjectTools, RollBackOnlyTheLastLocalNumber) {
  // 7 was taken before 8: giving back 8 makes 8 the next number again, but 7
  // stays taken although the next number is now 7 plus one.
  record.project_number = 7;
  int first = 0;
  ASSERT_EQ(project_tools::get_serial_value(&first, 1, project_tools::LOCAL), 0);
  // Drops the save of the first take, so the count of 2 below covers the second take and its roll
  // back.
  tools_frame_commands().clear();
  int taken = 0;
  ASSERT_EQ(project_tools::get_serial_value(&taken, 1, project_tools::SETTINGS_METHOD), 0);
  EXPECT_EQ(taken, 8);
  EXPECT_EQ(record.project_number, 9);
  EXPECT_EQ(project_tools::roll_back_serial_value(8), 0);
  EXPECT_EQ(record.project_number, 8);
  EXPECT_EQ(saves(), 2);
  // The next number is 8 again, one above 7, so comparing those two alone would accept this call.
  // The refusal shows that a number can't be given back on that ground.
  EXPECT_EQ(project_tools::roll_back_serial_value(7), ERROR_CANCEL);
  EXPECT_EQ(last_box(), "The job number 7 could not be rolled back.");
  EXPECT_EQ(record.project_number, 8);
  // The shared method never rolls back.
  record.flags = 0x10000;
  box_texts().clear();
  EXPECT_EQ(project_tools::roll_back_serial_value(7), ERROR_CANCEL);
  EXPECT_EQ(box_texts().size(), 1u);
}

TEST_F(ProjectTools, SetNextValueFromText) {
  struct case_s {
    const char* text;
    int rc;
    int32_t stored;
  };
  // The whole text must be a number that fits: trailing letters, an empty text and a value beyond
  // 32 bits are all refused, and the stored 5 survives.
  const case_s cases[] = {{"120", 0, 120}, {"-3", 0, -3}, {"12a", ERROR_SYNTAX, 5}, {"", ERROR_SYNTAX, 5},
                          {"99999999999", ERROR_SYNTAX, 5}};
  for (const case_s& c : cases) {
    record.project_number = 5;
    EXPECT_EQ(project_tools::set_serial_value(c.text, project_tools::LOCAL), c.rc) << c.text;
    EXPECT_EQ(record.project_number, c.stored) << c.text;
  }
}

// Upper-case M and D give two digits, lower-case ones no leading zero, and a digit before the year
// sets its length. For 4 March 2009, "2y-Mm" is 09, a dash, 03 and then 3, hence "09-033".
TEST_F(ProjectTools, DatePatternsOfAFixedDay) {
  struct case_s {
    SYSTEMTIME day;
    const char* format;
    const char* text;
  };
  const case_s cases[] = {
      {date_testing::system_time(2024, 12, 16), "2YMD", "241216"},
      {date_testing::system_time(2024, 12, 16), "M-4Y", "12-2024"},
      {date_testing::system_time(2024, 1, 5), "m/d/4y", "1/5/2024"},
      {date_testing::system_time(2024, 1, 5), "YMD", "240105"},
      {date_testing::system_time(2024, 1, 5), "Dated", "05ate5"},  // letters inside words too
      {date_testing::system_time(2009, 3, 4), "2y-Mm", "09-033"},
      {date_testing::system_time(2009, 3, 4), "no keys", "no ke09s"},
      {date_testing::system_time(2009, 3, 4), "Job ", "Job "},
  };
  for (const case_s& c : cases) {
    // Pins today's date for the tools, so the expected texts hold on whatever day the test runs.
    platform::seam_fix(0, &c.day, 1);
    std::snprintf(record.date_format, sizeof record.date_format, "%s", c.format);
    char out[64] = "";
    EXPECT_EQ(project_tools::get_date(out, sizeof out), 0);
    EXPECT_STREQ(out, c.text) << c.format;
  }
}

TEST_F(ProjectTools, SharedFileTakesAndSetsTheNextNumber) {
  record.flags = 0x10000;
  // Different from the 41 set below, to tell the number that the set-up puts in the file from the
  // one written afterwards.
  record.project_number = 500;
  // The first set makes the file (asking about the local folder), then writes the value.
  EXPECT_EQ(project_tools::sf_is_setup(), 0);
  EXPECT_EQ(project_tools::set_serial_value(41, project_tools::SETTINGS_METHOD), 0);
  // The one box is the question about a folder off the network, answered Yes by the default
  // runner.
  EXPECT_EQ(box_texts().size(), 1u);
  EXPECT_EQ(tools_file_value(shared()), 41);
  EXPECT_EQ(project_tools::sf_is_setup(), 1);
  char out[64] = "";
  int number = 0;
  EXPECT_EQ(project_tools::get_serial_number(out, sizeof out, 1, &number), 0);
  EXPECT_STREQ(out, "00041");
  EXPECT_EQ(tools_file_value(shared()), 42);
  // Asking without taking shows 42 and leaves it in the file for the next caller.
  EXPECT_EQ(project_tools::get_serial_value(&number, 0, project_tools::SHARED), 0);
  EXPECT_EQ(number, 42);
  EXPECT_EQ(tools_file_value(shared()), 42);
  EXPECT_EQ(saves(), 0);  // the settings hold nothing of the shared method
  // The override folder replaces the default path.
  const fs::path other = folder / "other";
  fs::create_directories(other);
  // A second number file with its own count: the take below must answer 7 from here and leave 42
  // in the first one.
  tools_write_value(other / project_tools::SHARED_FILE, 7);
  project_tools::set_override_path(other.c_str());
  EXPECT_EQ(project_tools::get_serial_value(&number, 1, project_tools::SHARED), 0);
  EXPECT_EQ(number, 7);
  EXPECT_EQ(tools_file_value(shared()), 42);
}

TEST_F(ProjectTools, SharedFileMissingOrTruncated) {
  int number = -1;
  // Taking from a missing file fails with Windows' "file not found"; it doesn't create the file,
  // which is left to setting a value.
  EXPECT_EQ(project_tools::get_serial_value(&number, 1, project_tools::SHARED), ERROR_WINDOWS_API | 2);
  // The -1 it held before was replaced, so a caller sees 0 after a failure and no stale number.
  EXPECT_EQ(number, 0);
  std::ofstream(shared(), std::ios::binary) << "ab";
  EXPECT_EQ(project_tools::get_serial_value(&number, 1, project_tools::SHARED), ERROR_WINDOWS_API | 38);
  // Still two bytes: the failed take neither padded nor rewrote the file.
  EXPECT_EQ(fs::file_size(shared()), 2u);
}

TEST_F(ProjectTools, SharedFileHeldElsewhereIsInUseAndNotMadeAgain) {
  tools_write_value(shared(), 300);
  // Compared again at the end, since a file made anew with the same 300 would pass a check of the
  // value alone.
  const auto made = fs::last_write_time(shared());
  HANDLE held = tools_hold(shared());
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // Keeps the two calls that must time out below to about 100 ms each, in place of ten seconds.
  project_tools::set_wait(2, 50);
  EXPECT_EQ(project_tools::sf_is_setup(), 1);
  const int rc = project_tools::set_serial_value(9, project_tools::SHARED);
  // Splits the result into the Windows code in the low 20 bits and the error class above them.
  EXPECT_EQ(rc & 0xFFFFF, 32);
  EXPECT_EQ(rc & static_cast<int>(0xFFF00000u), ERROR_WINDOWS_API);
  int number = -1;
  EXPECT_EQ(project_tools::get_serial_value(&number, 1, project_tools::SHARED) & 0xFFFFF, 32);
  platform::file_close(held);
  EXPECT_TRUE(box_texts().empty());  // no set-up was asked for
  EXPECT_EQ(tools_file_value(shared()), 300);
  EXPECT_EQ(fs::last_write_time(shared()), made);
  // Released within the wait, the take goes through.
  held = tools_hold(shared());
  // Releases the file after 30 ms, well inside the ten seconds allowed below, so the take has to
  // succeed by trying again.
  std::thread release([held] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    platform::file_close(held);
  });
  project_tools::set_wait(10, 1000);
  EXPECT_EQ(project_tools::get_serial_value(&number, 1, project_tools::SHARED), 0);
  // The thread must be joined before the test returns, as destroying a running std::thread ends
  // the program.
  release.join();
  EXPECT_EQ(number, 300);
  EXPECT_EQ(tools_file_value(shared()), 301);
}

TEST_F(ProjectTools, SetUpNeedsARootedFolderAndAsksOffTheNetwork) {
  record.project_number = 77;
  // A relative folder.
  std::snprintf(record.default_project_path, sizeof record.default_project_path, "%s", "jobs/shared");
  // Refused before any question is asked or folder made.
  EXPECT_EQ(project_tools::sf_run_setup(), ERROR_CONDITION);
  EXPECT_EQ(last_box(), "The project path listed in not a valid windows root.");
  // A local folder: asked, No refuses.
  const fs::path local = folder / "local" / "deeper";
  std::snprintf(record.default_project_path, sizeof record.default_project_path, "%s", local.c_str());
  box_texts().clear();
  // One queued answer, used up by the next box; the second set-up further down gets the runner's
  // Yes again.
  box_answers() = {mb::IDNO};
  EXPECT_EQ(project_tools::sf_run_setup(), ERROR_CONDITION);
  ASSERT_EQ(box_texts().size(), 1u);
  EXPECT_NE(box_texts()[0].find("is not a network location"), std::string::npos) << box_texts()[0];
  EXPECT_FALSE(fs::exists(local / project_tools::SHARED_FILE));
  // Yes makes the folders and the file with the local next number.
  EXPECT_EQ(project_tools::sf_run_setup(), 0);
  EXPECT_EQ(tools_file_value(local / project_tools::SHARED_FILE), 77);
  // On a network mount nothing is asked.
  const fs::path mount = folder / "net";
  fs::create_directories(mount);
  // Two lines in the form of Linux's mountinfo: a local ext4 root, and an nfs4 mount on the test's
  // folder. The folder itself is an ordinary local one, so no real network is needed.
  const std::string table = "20 1 8:1 / / rw - ext4 /dev/sda1 rw\n21 20 0:50 / " + mount.string() +
                            " rw - nfs4 server:/export rw\n";
  platform::volume_set_mount_table(table.c_str());
  std::snprintf(record.default_project_path, sizeof record.default_project_path, "%s", mount.c_str());
  box_texts().clear();
  EXPECT_EQ(project_tools::sf_run_setup(), 0);
  EXPECT_TRUE(box_texts().empty());
  EXPECT_EQ(tools_file_value(mount / project_tools::SHARED_FILE), 77);
}

// ---- Several processes taking from one file ----

// In a child process (the test program started again with the variables
// below): takes numbers from the shared file in the given folder and writes
// them to its own list.
TEST(ProjectToolsChild, TakeNumbers) {
  // In a normal run of the test program neither variable is set and the test skips itself; the
  // parent test below sets both.
  const char* folder = std::getenv("CADREL_SJN_FOLDER");
  const char* count = std::getenv("CADREL_SJN_TAKES");
  if (folder == nullptr || count == nullptr) GTEST_SKIP() << "run by SharedFileTakenByEightProcesses";
  pt_settings_s settings{};
  std::snprintf(settings.number_format, sizeof settings.number_format, "%s", "<05>");
  std::snprintf(settings.default_project_path, sizeof settings.default_project_path, "%s", folder);
  settings.flags = project_tools::SHARED;
  pt_settings_s* before = project_tools::use_settings(&settings);
  // Named by process id so that the children never write into the same list.
  std::ofstream out(std::string(folder) + "/taken-" + std::to_string(platform::current_process_id()) + ".txt");
  for (int i = 0; i < std::atoi(count); ++i) {
    int number = -1;
    // A failed take ends the test here and gives the child a non-zero exit code, which the parent
    // checks.
    ASSERT_EQ(project_tools::get_serial_value(&number, 1, project_tools::SETTINGS_METHOD), 0);
    out << number << "\n";
  }
  project_tools::use_settings(before);
}

// Eight processes take 100 numbers each from one file that starts at 1000. Separate processes, not
// threads, stand for the separate workstations that share it.
TEST_F(ProjectTools, SharedFileTakenByEightProcesses) {
  tools_write_value(shared(), 1000);
  // Set before the children start, because they inherit the environment at that moment.
  setenv("CADREL_SJN_FOLDER", folder.c_str(), 1);
  setenv("CADREL_SJN_TAKES", "100", 1);
  // The test program itself, started again with a filter that selects just the child test; the
  // name must match the built program.
  const std::string program = platform::program_folder() + "/qvxproject_tests";
  std::vector<uint32_t> children;
  for (int i = 0; i < 8; ++i) {
    uint32_t id = 0;
    ASSERT_TRUE(platform::start_process(program.c_str(), {program, "--gtest_filter=ProjectToolsChild.TakeNumbers"},
                                        INVALID_HANDLE_VALUE, &id));
    children.push_back(id);
  }
  // Removed again, so the child test skips itself if it runs later in this process.
  unsetenv("CADREL_SJN_FOLDER");
  unsetenv("CADREL_SJN_TAKES");
  for (const uint32_t id : children) {
    int code = -1;
    EXPECT_EQ(platform::wait_process(id, true, &code), 1);
    EXPECT_EQ(code, 0);
  }
  // A set drops duplicates while the line count does not, so 800 of both means that no number was
  // given out twice.
  std::set<int> numbers;
  size_t lines = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    // The shared number file lies in the same folder and is not a list of taken numbers.
    if (entry.path().filename().string().rfind("taken-", 0) != 0) continue;
    std::ifstream in(entry.path());
    for (int number = 0; in >> number; ++lines) numbers.insert(number);
  }
  EXPECT_EQ(lines, 800u);
  ASSERT_EQ(numbers.size(), 800u);
  EXPECT_EQ(*numbers.begin(), 1000);
  // 800 different numbers with 1000 as the lowest and 1799 as the highest leave no gap, so none
  // was lost either.
  EXPECT_EQ(*numbers.rbegin(), 1799);
  // 1000 plus 800 takes: every increment reached the file.
  EXPECT_EQ(tools_file_value(shared()), 1800);
}

}  // namespace
