// Trace log: file naming, the start banner, timestamped lines, results,
// trimming of a long log and "Log Mode" 0.
#include "FrameWork/Support/core/trace_log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <regex>
#include <sstream>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/file_save.h"
#include "Platform/settings_storage.h"
#include "Platform/user_interface.h"

namespace {

namespace fs = std::filesystem;

// Regular expression fragment for one timestamp: bracketed date and time with six fractional
// digits. The blank after the bracket belongs to it, so an entry's text follows the fragment
// directly in a pattern.
const char* const STAMP = "\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{6}\\] ";

// Points the process-wide record at a scratch folder for one test. The record outlives each test,
// so a test may overwrite its fields freely as long as TearDown puts the saved copy back.
class TraceLog : public ::testing::Test {
 protected:
  void SetUp() override {
    record = support::app();
    saved = *record;
    // The random suffix keeps parallel runs apart, and the remove_all below clears a leftover
    // folder that happens to have the same number.
    folder = fs::temp_directory_path() / ("trace_log_" + std::to_string(std::random_device{}()));
    fs::remove_all(folder);
    fs::create_directories(folder / "Quorvane");
    platform::set_user_config_folder(folder.string().c_str());
    std::memset(record->uad_path, 0, sizeof record->uad_path);
    std::memset(record->vendor_name, 0, sizeof record->vendor_name);
    record->dev_flag = 0;
    use_settings("app.v2.ini");
  }
  void TearDown() override {
    *record = saved;
    platform::set_user_config_folder(nullptr);
    fs::remove_all(folder);
  }
  void use_settings(const char* name) { std::snprintf(record->ini_name, sizeof record->ini_name, "%s", name); }
  void set_mode(const char* mode) { ini::put_single_entry(nullptr, "Application Control", "Log Mode", mode); }
  std::string log_name(const char* name) { return (folder / "Quorvane" / name).string(); }
  // Binary mode keeps each \r\n as two characters, which the patterns and offsets count on. A file
  // that is missing or cannot be opened reads as an empty string, the same as an empty file.
  static std::string read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Goes by the name now in the record, so it follows a log_create that switched files.
  std::string contents() { return read(record->fnLog); }
  // Changes the log's file in the ways other programs do, writing an entry
  // after each; `moved` is a free name in the log's folder.
  void write_through_changes(const std::string& moved);
  // Starts logging into an empty file.
  void start() {
    // log_create writes the banner, and the truncation below drops it so that patterns can be
    // anchored at the first entry. A failed ASSERT here leaves only this helper; the test itself
    // runs on.
    ASSERT_EQ(0, support::log_create());
    std::ofstream(record->fnLog, std::ios::binary | std::ios::trunc).close();
  }

  dll_control_s* record = nullptr;
  dll_control_s saved{};
  fs::path folder;
};

TEST_F(TraceLog, FileIsNamedAfterTheSettingsFile) {
  struct name_case {
    const char* settings;
    const char* log;
  };
  // The last extension alone is replaced: "app.v2.ini" keeps its ".v2", and a name without an
  // extension just gains ".log".
  const name_case cases[] = {{"app.v2.ini", "app.v2.log"}, {"settings", "settings.log"}};
  for (const name_case& c : cases) {
    use_settings(c.settings);
    ASSERT_EQ(0, support::log_create()) << c.settings;
    EXPECT_EQ(log_name(c.log), record->fnLog);
    EXPECT_TRUE(fs::exists(log_name(c.log)));
  }
}

TEST_F(TraceLog, BannerAtEveryStart) {
  std::snprintf(record->app_title, sizeof record->app_title, "Cadrel Test");
  ASSERT_EQ(0, support::log_create());
  std::string first = contents();
  // Position 0 means a new file gets no blank lines ahead of its banner. The start time differs on
  // each run, so only its label is matched.
  EXPECT_EQ(0u, first.find(">> Application Startup:\r\n    Name:          Cadrel Test\r\n    Platform:      x64\r\n"
                           "    Start Time:    "));
  EXPECT_NE(std::string::npos, first.find("\r\n    Module Path:   /"));
  EXPECT_NE(std::string::npos, first.find("\r\n    Workstation:   "));
  EXPECT_NE(std::string::npos, first.find("\r\n    Username:      "));
  EXPECT_TRUE(std::regex_search(first, std::regex("\r\n    Administrator: (Yes|No)[^\r\n]*\r\n$")));
  EXPECT_EQ(std::string::npos, first.find("] >>"));  // no timestamp
  ASSERT_EQ(0, support::log_create());
  // The second banner is appended exactly where the first one ended, with an empty line between
  // them. Logging started again does not replace the earlier text.
  EXPECT_EQ(first.size(), contents().find("\r\n\r\n>> Application Startup:"));
}

TEST_F(TraceLog, LinesAndResults) {
  start();
  // The leading 1 keeps the line open, so the result that follows lands on the same line, behind a
  // second timestamp: "Saving...", stamp, "OK".
  ASSERT_EQ(0, support::log_print(1, "Saving..."));
  EXPECT_EQ(1, support::log_is_partial_line());
  ASSERT_EQ(0, support::log_wrap_up_entry(0, nullptr));
  EXPECT_EQ(0, support::log_is_partial_line());
  // With no line open, a result gets an indented line of its own. It is titled by the given name,
  // or by "Result" when the name is null; code 5 is printed as eight padded digits.
  support::log_wrap_up_entry(ERROR_CANCEL, "Save");
  support::log_wrap_up_entry(5, nullptr);
  // log_message writes the text unstamped with its inner line break intact, and ends the line. The
  // formatted calls below turn a tab or newline into a dot instead, so one entry stays on one
  // line.
  support::log_message("raw\r\ntext", 0);
  support::log_print("tab\there %d", 7);
  support::log_supplement("x\ny");
  support::log_print(1, "open");
  // Closes the line that "open" left unfinished before writing its own, so the two entries do not
  // run together.
  support::log_new_line("next");
  std::string s = STAMP;
  std::regex expected("^" + s + "Saving\\.\\.\\." + s + "OK\r\n" + s + "        Save: Cancel\r\n" + s +
                      "        Result: Code: 00000005\r\nraw\r\ntext\r\n" + s + "tab\\.here 7\r\n" + s +
                      "        Data: x\\.y\r\n" + s + "open\r\n" + s + "next\r\n$");
  EXPECT_TRUE(std::regex_match(contents(), expected)) << contents();
}

TEST_F(TraceLog, LongResultCodesUseTheirNames) {
  start();
  // Both checks are plain searches: the indented title, and the digits of the code anywhere in the
  // file. The words around them may change without failing the test.
  support::log_wrap_up_entry(ERROR_SYNTAX, "Parse");
  EXPECT_NE(std::string::npos, contents().find("        Parse: ")) << contents();
  EXPECT_NE(std::string::npos, contents().find("84000000")) << contents();
}

TEST_F(TraceLog, MessageLogsAreCopied) {
  start();
  // The class keyword is needed because the math function log hides the type of the same name.
  class log source;
  source.add_message("one");
  // 4093 characters and the 3 of the prefix make 4096. An entry this long comes out as the bare
  // prefix on its line, not as a shortened text.
  source.add_message(LOG_ERROR, "%s", std::string(4093, 'x').c_str());
  ASSERT_EQ(0, support::log_append_log(&source, ">> "));
  std::string s = STAMP;
  EXPECT_TRUE(std::regex_match(contents(), std::regex("^" + s + ">> one\r\n" + s + ">> \r\n$"))) << contents();
  EXPECT_EQ(ERROR_CONDITION, support::log_append_log(nullptr, ""));
}

TEST_F(TraceLog, TrimsALongLogInModeOne) {
  struct trim_case {
    const char* mode;
    size_t size;
    bool trimmed;
  };
  // Trimming needs both mode 1 and a long file: 600 KB is cut, 400 KB is not, and mode 2 leaves
  // even 600 KB alone.
  const trim_case cases[] = {{"1", 600 * 1024, true}, {"1", 400 * 1024, false}, {"2", 600 * 1024, false}};
  for (const trim_case& c : cases) {
    set_mode(c.mode);
    const size_t tail = 100 * 1024;
    // The two strings add up to the case's size. At 600 KB the second banner sits at byte 512000,
    // inside the last 256 KB, while the early one at byte 1000 lies well before them.
    std::string old(c.size - tail, 'o');
    std::memcpy(&old[1000], ">> Application Startup:", 23);  // an early banner, outside the kept part
    std::string recent = ">> Application Startup:" + std::string(tail - 23, 'r');
    { std::ofstream(log_name("app.v2.log"), std::ios::binary) << old << recent; }
    // The stream above sits in a block of its own, so the file is flushed and closed before
    // log_create looks at its size.
    ASSERT_EQ(0, support::log_create());
    std::string text = contents();
    if (c.trimmed) {
      EXPECT_EQ(0u, text.find(recent)) << c.mode;
      // The search starts at 1 to step over the banner that now opens the file. The new one
      // follows the 102400 kept bytes and two line ends, at 102404.
      EXPECT_EQ(recent.size() + 4, text.find(">> Application Startup:", 1));
    } else {
      EXPECT_EQ(c.size + 4, text.find(">> Application Startup:", c.size - tail + 1)) << c.mode << " " << c.size;
    }
  }
}

TEST_F(TraceLog, TrimWithoutABannerKeepsTheLast256KB) {
  std::string old(600 * 1024, 'a');
  // Marks the first byte that should survive: 614400 - 262144 = 352256. A cut one byte early or
  // late would put something other than "B" first.
  old.replace(old.size() - 0x40000, 1, "B");
  { std::ofstream(log_name("app.v2.log"), std::ios::binary) << old; }
  ASSERT_EQ(0, support::log_create());
  std::string text = contents();
  EXPECT_EQ(0u, text.find("B" + std::string(0x40000 - 1, 'a') + "\r\n\r\n>> Application Startup:")) << text.size() << text.substr(0, 10);
}

TEST_F(TraceLog, LogModeZeroWritesNothing) {
  set_mode("0");
  ASSERT_EQ(0, support::log_create());
  // An empty name is how the record shows that logging is off; log_print then reports success
  // without creating a file.
  EXPECT_STREQ("", record->fnLog);
  EXPECT_EQ(0, support::log_print("nothing"));
  EXPECT_FALSE(fs::exists(log_name("app.v2.log")));
}

TEST_F(TraceLog, AnUnopenableFileStopsLogging) {
  // Opening a folder for writing fails. The first entry reports that and clears the name, so later
  // entries return 0 quietly instead of failing each time.
  std::snprintf(record->fnLog, sizeof record->fnLog, "%s", folder.string().c_str());  // a folder
  EXPECT_EQ(ERROR_FILE_INTERNAL, support::log_print("lost"));
  EXPECT_STREQ("", record->fnLog);
  EXPECT_EQ(0, support::log_print("quiet"));
}

TEST_F(TraceLog, ALineThatCannotBeWrittenIsReported) {
  // The file opens but takes nothing: the line is lost, and said to be.
  std::snprintf(record->fnLog, sizeof record->fnLog, "%s", "/dev/full");
  // Linux's /dev/full accepts the open and refuses the write, which gives a different code from a
  // failed open and leaves the name in place.
  EXPECT_EQ(ERROR_FILE_IO, support::log_print("lost"));
  EXPECT_STREQ("/dev/full", record->fnLog);
  // Its line end was lost with it: the next entry starts a line of its own.
  EXPECT_EQ(1, support::log_is_partial_line());
}

TEST_F(TraceLog, MessageBoxesLeaveTheirNotes) {
  start();
  platform::ui_set_quiet(true);
  EXPECT_EQ(mb::ok("Disk is full", "X"), mb::IDOK);
  platform::ui_set_quiet(false);
  std::string text = contents();
  // The note holds the title in brackets, then the text, then a dash ahead of the answer. Quiet
  // mode still yields both an answer and a note.
  EXPECT_NE(text.find("MessageBox: [X] Disk is full - "), std::string::npos) << text;
  EXPECT_NE(text.find("OK"), std::string::npos) << text;
}

TEST_F(TraceLog, InternalErrorsMarkTheExceptionModeWithoutReportingForEver) {
  platform::ui_set_quiet(true);
  mb::internal("demo::step", 1, -1);
  // Zeroed so that an entry that was not written reads as 0 and fails the comparison below.
  char mode[16] = {};
  ini::get_single_entry(nullptr, "Application Control", "Exception Mode", mode, sizeof mode);
  EXPECT_EQ(atoi(mode), 2);

  // A settings file that cannot be written reports that once; the report
  // does not try to write the mode again.
  const uint64_t before = platform::ui_box_count();
  // The count is far above what one report needs, so a repeated attempt would fail as well and
  // show up as more boxes. The later call with 0 lifts whatever is left of it.
  platform::fail_next_atomic_writes(1000);
  mb::internal("demo::step", 2, -1);
  platform::fail_next_atomic_writes(0);
  platform::ui_set_quiet(false);
  EXPECT_LE(platform::ui_box_count() - before, 3u);
}

TEST_F(TraceLog, BufferDumpsSitUnderTheirTitle) {
  start();
  // Nineteen letters and the terminating zero make 20 bytes, which fill one row of 16 and start a
  // second at offset 0010 with Q, R, S and 00.
  const char data[20] = "ABCDEFGHIJKLMNOPQRS";
  EXPECT_EQ(support::log_dump_buffer("  Buffer:", data, 20), 0);
  std::string text = contents();
  EXPECT_TRUE(std::regex_search(text, std::regex(std::string(STAMP) + "  Buffer:\r\n"))) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex(std::string(STAMP) + " {10}0000: 41 42"))) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex(std::string(STAMP) + " {10}0010: 51 52 53 00"))) << text;
}

TEST_F(TraceLog, FailedSettingsWritesLeaveTheirDetails) {
  start();
  platform::ui_set_quiet(true);
  ini settings;
  ASSERT_GE(settings.set_section("Main"), 0);
  platform::fail_next_atomic_writes(1);
  EXPECT_LT(settings.write("Colour", "blue"), 0);
  platform::ui_set_quiet(false);
  std::string text = contents();
  // Each detail is looked up on its own, so the test pins their wording but not their order.
  for (const char* detail : {"Data: ini:write - File ", "Data:     Section: Main", "Data:     Entry  : Colour",
                             "Data:     Value  : blue"})
    EXPECT_NE(text.find(detail), std::string::npos) << detail << "\n" << text;
}

// Every entry is in the file under the log's name as soon as it is
// written, whatever another program did to that name since the last one:
// among a log's first entries (each opened and closed) and after many
// (the file kept open while the system's notices vouch for its name).
TEST_F(TraceLog, EachEntryReachesTheFileThatHasTheLogsNameNow) {
  for (const bool after_many : {false, true}) {
    SCOPED_TRACE(after_many ? "after many entries" : "among the first entries");
    start();
    if (after_many) {
      // A hundred entries take the log past its first ones. The file is then emptied from outside,
      // so that the patterns still begin at the file's start.
      for (int i = 0; i < 100; ++i) ASSERT_EQ(0, support::log_print("filler %d", i));
      std::ofstream(record->fnLog, std::ios::binary | std::ios::trunc).close();
    }
    write_through_changes(log_name(after_many ? "moved2.log" : "moved1.log"));
  }
}

void TraceLog::write_through_changes(const std::string& moved) {
  // Copied once, because the changes below act on this path from outside while the log goes by the
  // record.
  const std::string name = record->fnLog;
  struct step {
    const char* what;
    std::function<void()> change;
    std::string before;  // what the file holds ahead of the new entry (a pattern)
  } steps[] = {
      {"nothing", [] {}, std::string(STAMP) + "one\r\n"},
      {"saved whole by another program (a trim)",
       [&] { ASSERT_TRUE(platform::save_whole_file(name.c_str(), "kept\r\n", 6)); }, "kept\r\n"},
      {"removed", [&] { fs::remove(name); }, ""},
      {"renamed away", [&] { fs::rename(name, moved); }, ""},
      {"emptied in place", [&] { std::ofstream(name, std::ios::binary | std::ios::trunc).close(); }, ""},
      {"its folder made anew",
       [&] {
         fs::remove_all(folder / "Quorvane");
         fs::create_directories(folder / "Quorvane");
       },
       ""},
  };
  // This entry is what the "nothing" step expects ahead of its own line; the later steps each
  // replace, empty or remove what was there.
  ASSERT_EQ(0, support::log_print("one"));
  for (const step& s : steps) {
    SCOPED_TRACE(s.what);
    // No log_create runs between the change and the entry, so the log has to notice by itself that
    // its name now leads to another file or to none.
    s.change();
    ASSERT_EQ(0, support::log_print("%s", s.what));
    const std::string text = contents();
    // Parentheses in a step's label are escaped; otherwise "(a trim)" would be read as a group and
    // not match the logged text.
    const std::regex form(std::string("^") + s.before + STAMP + std::regex_replace(s.what, std::regex("[()]"), "\\$&") +
                          "\r\n$");
    EXPECT_TRUE(std::regex_search(text, form)) << text;
  }
  EXPECT_EQ(read(moved).find("emptied"), std::string::npos) << "the moved file keeps what it had";
}

}  // namespace
