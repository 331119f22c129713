// Exception reports: the function recorder, code names, the report written
// by a child process that faults (and how it ends), the settings mark left
// for the next start, and linker-map lines as CSV.
#include "FrameWork/Support/core/exception_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/function_recorder.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/settings_test_folder.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/core/trace_log.h"

namespace {

// ---- The function recorder ----

class RecorderTest : public ::testing::Test {
 protected:
  // The recorder's names and messages are static and outlive a test, so they are cleared on both
  // sides of each one.
  void SetUp() override { lsd_object::clear_functions(); }
  void TearDown() override { lsd_object::clear_functions(); }
};

TEST_F(RecorderTest, SeventeenthNestedNameOverwritesTheSixteenth) {
  // Held by pointer so that the loop at the end can destroy the scopes newest first, as nested
  // scopes would end; a vector does not promise that order for its own elements.
  std::vector<std::unique_ptr<lsd_object>> scopes;
  int start = lsd_object::current_depth();
  for (int n = 0; n < 17; n++) scopes.push_back(std::make_unique<lsd_object>(("f" + std::to_string(n)).c_str()));
  // The depth stops at 15, the last slot. From an empty recorder f0 to f15 fill slots 0 to 15, and
  // f16 then goes into slot 15 over f15.
  EXPECT_EQ(lsd_object::current_depth(), 15);
  // The slot numbers below hold only if no scope was open when the test began.
  if (start == 0) {
    EXPECT_STREQ(lsd_object::name_at(14), "f14");
    EXPECT_STREQ(lsd_object::name_at(15), "f16");
  }
  while (!scopes.empty()) scopes.pop_back();
  // Names that shared the last slot are still counted on the way out, so the depth comes back to
  // where it began.
  EXPECT_EQ(lsd_object::current_depth(), start);
}

TEST_F(RecorderTest, NamesAreCutAndScopesEmptyTheirSlot) {
  int depth = lsd_object::current_depth();
  {
    // A slot holds 63 characters and the terminator, so 37 of these 100 are dropped.
    lsd_object scope(std::string(100, 'n').c_str());
    EXPECT_EQ(std::string(lsd_object::name_at(depth)), std::string(63, 'n'));
    // Renaming writes to the scope's own slot and does not open a deeper one.
    scope.set_function("other");
    EXPECT_STREQ(lsd_object::name_at(depth), "other");
    lsd_object::add_message("kept until the scope ends");
  }
  // The destructor has emptied the name slot, and the message added inside the scope is gone with
  // it.
  EXPECT_STREQ(lsd_object::name_at(depth), "");
  EXPECT_STREQ(lsd_object::message_at(0), "");
}

TEST_F(RecorderTest, RingKeepsTheLastSixteenMessages) {
  // Twenty messages go round sixteen slots: m17 to m20 overwrite slots 0 to 3, so the next slot to
  // write is 4.
  for (int n = 1; n <= 20; n++) lsd_object::add_print("m%d", n);
  EXPECT_EQ(lsd_object::next_message(), 4);
  std::vector<std::string> oldest_first;
  // The next slot to be written holds the oldest message once the ring is full, so reading starts
  // there and wraps by the remainder.
  for (int n = 0; n < 16; n++) oldest_first.push_back(lsd_object::message_at((lsd_object::next_message() + n) % 16));
  EXPECT_EQ(oldest_first.front(), "m5");
  EXPECT_EQ(oldest_first.back(), "m20");
  // A null message is stored as an empty text and still uses up a slot: here slot 4, which held
  // m5. The long message after it therefore lands in slot 5, cut to 255 characters.
  lsd_object::add_message(nullptr);
  EXPECT_STREQ(lsd_object::message_at(4), "");
  lsd_object::add_message(std::string(300, 'x').c_str());
  EXPECT_EQ(strlen(lsd_object::message_at(5)), 255u);
}

// ---- Code texts ----

TEST(ExceptionCodes, NamesAndFallbacks) {
  // Known codes give their names. Others give "USER: " and eight hexadecimal digits, so 0 is
  // padded to 00000000.
  struct {
    unsigned long code;
    const char* text;
  } cases[] = {{0xC0000005, "EXCEPTION_ACCESS_VIOLATION"}, {0x80000002, "EXCEPTION_DATATYPE_MISALIGNMENT"},
               {0xC00000FD, "EXCEPTION_STACK_OVERFLOW"}, {0xC0000094, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
               {0xE06D7363, "USER: E06D7363"}, {0, "USER: 00000000"}};
  char out[64];
  for (const auto& c : cases) {
    EXPECT_EQ(support::exception_code_to_string(c.code, out), 0);
    EXPECT_STREQ(out, c.text);
  }
  // A status without a text still succeeds, with the code inside the fallback message.
  EXPECT_EQ(support::ntstatus_to_string(0xC0000135, out), 0);
  EXPECT_STREQ(out, "Message not available (C0000135)");
  EXPECT_EQ(support::exception_code_to_string(1, nullptr), ERROR_PARAMETER);
}

// ---- Reports ----

// Report lines carry the trace log's stamp "[Y-m-d H:i:s.u] ".
std::string strip_stamp(const std::string& line) {
  // Static, so the expression is compiled once and not for each line.
  static const std::regex stamp("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{6}\\] ");
  std::smatch match;
  // A line without a stamp fails the test but does not end it; the line is then returned whole.
  EXPECT_TRUE(std::regex_search(line, match, stamp)) << line;
  // The match is anchored at the start, so its length is where the text begins: 29 characters for
  // a stamp such as "[2026-12-16 21:00:00.123456] ".
  return match.empty() ? line : line.substr(match.length(0));
}

// Points the application record at a log and a settings name of its own. Most reports are written
// by a forked child whose memory is lost to the test, so what the tests compare is read back from
// files in the temporary folder.
class ExceptionReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The whole record is copied as bytes, so a test may change any field and `TearDown` puts it
    // back.
    std::memcpy(&saved, support::app(), sizeof saved);
    log = temp.path("app.log");
    std::snprintf(support::app()->fnLog, sizeof(support::app()->fnLog), "%s", log.c_str());
    std::strcpy(support::app()->ini_name, "app.ini");
    // Developer mode would keep the exception mark from being written or reported.
    support::app()->dev_flag = 0;
    support::app()->log_flags |= 1;  // the last trace-log line is complete
    lsd_object::clear_functions();
  }
  void TearDown() override {
    std::memcpy(support::app(), &saved, sizeof saved);
    lsd_object::clear_functions();
  }
  // Read from disk at each call, so it includes what a child process has written meanwhile.
  std::string report() const { return settings_test_folder::contents(log); }
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    std::string text = report();
    // Each line must end in CR LF; text after the last line end is not returned. `end + 2` steps
    // over the two characters.
    for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
      out.push_back(strip_stamp(text.substr(at, end - at)));
    return out;
  }

  settings_test_folder temp;
  dll_control_s saved;
  std::string log;
};

// Builds the records of a write fault by hand and dumps them. It runs in a child process, since
// the dump ends the process when its data is usable.
void dump_write_fault() {
  lsd_object outer("app::save");
  lsd_object inner("file::write");
  // Four more than the ring holds, so steps 1 to 4 are lost and the report lists 5 to 20.
  for (int n = 1; n <= 20; n++) lsd_object::add_print("step %d", n);
  EXCEPTION_RECORD record{};
  record.ExceptionCode = 0xC0000005;
  record.ExceptionAddress = reinterpret_cast<void*>(0x1234ABCD);
  // The first parameter, 1, is reported as "write" and the second as the address that was written
  // to, 000DEAD0.
  record.NumberParameters = 2;
  record.ExceptionInformation[0] = 1;
  record.ExceptionInformation[1] = 0xDEAD0;
  // Zeroed first, so the registers not set here have a known value.
  CONTEXT context{};
  context.SegCs = 0x33;
  context.SegSs = 0x2B;
  context.EFlags = 0x10246;
  EXCEPTION_POINTERS pointers{&record, &context};
  // Called while both scopes are open, which is why their names appear in the report, outermost
  // first.
  support::exception_dump(&pointers);
}

TEST_F(ExceptionReportTest, ReportLinesAndStop) {
  // The child must leave with exit code 3 and print the stop message on its error output; the
  // pattern escapes the final full stop.
  EXPECT_EXIT(dump_write_fault(), ::testing::ExitedWithCode(3),
              "An unrecoverable exception stopped excution 0xC0000005\\.");
  std::vector<std::string> got = lines();
  // 14 heading lines, the module base, 2 function names, 16 messages and the exit line make 34. It
  // is an assertion because the checks below index into the list.
  ASSERT_EQ(got.size(), 34u);
  std::vector<std::string> head(got.begin(), got.begin() + 14);
  EXPECT_EQ(head, (std::vector<std::string>{
                      "PROGRAM EXCEPTION:", "    Exception information:",
                      "        Code:     EXCEPTION_ACCESS_VIOLATION", "        Address:  1234ABCD", "    Registers:",
                      "        SegCs:    00000033", "        EFlags:   00010246", "        SegSs:    0000002B",
                      "    Other:", "        Heap:     0", "        Action:   write", "        Loc:      000DEAD0",
                      "    Module:", "        Name:     "}));
  // The made-up address belongs to no named module, so the name is empty and the base is zero.
  EXPECT_EQ(got[14], "        Base:     00000000");
  EXPECT_EQ(got[15], "                  app::save");
  EXPECT_EQ(got[16], "                  file::write");
  EXPECT_EQ(got[17], "                  -- step 5");
  EXPECT_EQ(got[32], "                  -- step 20");
  // The time of the exit varies, so only the start of the line and its length are compared.
  EXPECT_EQ(got[33].rfind(">> Abnormal exit at 20", 0), 0u) << got[33];
  EXPECT_EQ(got[33].size(), std::string(">> Abnormal exit at 2026-12-16 21:00:00").size());
  // The mark for the next start.
  EXPECT_EQ(support::log_is_exception_outstanding(), 1);
}

TEST_F(ExceptionReportTest, UnusableDataEndsTheReportWithoutStopping) {
  // Without usable data the dump returns to its caller, so no child process is needed here.
  EXPECT_EQ(support::exception_dump(nullptr), ERROR_SOFT);
  // The outer pointer is valid but the exception record is null, which gives message (2) and not
  // (1).
  EXCEPTION_POINTERS empty{nullptr, nullptr};
  EXPECT_EQ(support::exception_dump(&empty), ERROR_SOFT);
  EXPECT_EQ(lines(), (std::vector<std::string>{"PROGRAM EXCEPTION:", "    Additional data not available (1).",
                                               "PROGRAM EXCEPTION:", "    No data given with exception (2)."}));
  // Bit 0x80 in the flags is set even when the report had to be cut short.
  EXPECT_NE(support::app()->flags & 0x80, 0u);
  // A trace-log line left open is ended before the report.
  std::filesystem::remove(log);
  // The log is removed first, so the three lines expected below come from these two calls alone.
  support::log_message("Saving...", 1);
  support::exception_dump(nullptr);
  EXPECT_EQ(lines(), (std::vector<std::string>{"Saving...", "PROGRAM EXCEPTION:",
                                               "    Additional data not available (1)."}));
  // A report that ended early leaves no mark for the next start.
  EXPECT_EQ(support::log_is_exception_outstanding(), 0);
}

// Volatile, so the compiler can neither work out the division by zero in advance nor drop its
// result.
volatile int divisor = 0;
volatile int quotient = 0;

// A way to fault, the signal the child must die by, and the code as its eight digits appear in the
// stop message.
struct fault_case {
  void (*fault)();
  int signal;
  const char* code;
};

// Under AddressSanitizer its own handler takes processor faults first.
#if defined(__SANITIZE_ADDRESS__)
#define SKIP_UNDER_SANITIZER() GTEST_SKIP() << "the sanitizer handles processor faults itself"
#else
// A macro and not a function, because `GTEST_SKIP` returns from the function it stands in, which
// has to be the test body.
#define SKIP_UNDER_SANITIZER() (void)0
#endif

// The address comes from a volatile, so that the compiler cannot see the
// null and drop the write as undefined (it did once the test was inlined).
volatile int* volatile null_address = nullptr;
void write_null() { *null_address = 1; }
void divide_zero() { quotient = 10 / divisor; }
void call_abort() { abort(); }
// Uses up the stack with a frame of at least 512 bytes per call. The frame is volatile and is read
// again after the inner call, so the compiler cannot drop it or reuse it for the next call.
int recurse(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (depth < 0) return 0;  // never: the stack runs out first
  return recurse(depth + 1) + frame[0];
}
void overflow_stack() { recurse(0); }

// Each child installs the handler and then faults. The report is written first and the process
// still dies by the signal of its fault, whereas a direct call of the dump leaves with exit code
// 3.
TEST_F(ExceptionReportTest, ProcessorExceptionsInAChild) {
  SKIP_UNDER_SANITIZER();
  fault_case cases[] = {{write_null, SIGSEGV, "C0000005"}, {divide_zero, SIGFPE, "C0000094"},
                        {overflow_stack, SIGSEGV, "C00000FD"}, {call_abort, SIGABRT, "40000015"}};
  for (const auto& c : cases) {
    // Removed so that the checks in this round cannot pass on the report of the round before.
    std::filesystem::remove(log);
    EXPECT_EXIT(
        {
          support::exception_catch(1);
          c.fault();
        },
        ::testing::KilledBySignal(c.signal), std::string("stopped excution 0x") + c.code);
    // `at` throws on an empty list, so a missing report fails the test instead of being read out
    // of range.
    EXPECT_EQ(lines().at(0), "PROGRAM EXCEPTION:") << c.code;
    std::string text = report();
    EXPECT_NE(text.find(">> Abnormal exit at "), std::string::npos) << c.code;
    // A real fault address lies in a loaded module, so the name is an absolute path here.
    EXPECT_NE(text.find("        Name:     /"), std::string::npos) << c.code;
  }
  // The log still holds the report of the last case, the abort, whose code has no name of its own.
  std::string text = report();
  EXPECT_NE(text.find("        Code:     USER: 40000015\r\n"), std::string::npos);
}

TEST_F(ExceptionReportTest, NullWriteIsAnAccessViolationOnWrite) {
  SKIP_UNDER_SANITIZER();
  EXPECT_EXIT(
      {
        support::exception_catch(1);
        write_null();
      },
      ::testing::KilledBySignal(SIGSEGV), "");
  std::string text = report();
  EXPECT_NE(text.find("        Code:     EXCEPTION_ACCESS_VIOLATION\r\n"), std::string::npos);
#if defined(__x86_64__)
  std::vector<std::string> got = lines();
  // The address is checked through the line after the action, so the action line has to be found
  // first.
  auto action = std::find(got.begin(), got.end(), "        Action:   write");
  ASSERT_NE(action, got.end()) << text;
  EXPECT_EQ(action[1], "        Loc:      00000000");
#endif
}

// ---- Settings ----

TEST_F(ExceptionReportTest, OutstandingEventsAndAutoReports) {
  // Mode 0 reports nothing. Modes 1 and 2 report an event unless their own key is set to "0"; a
  // mode without such a key, like 7, counts as an event.
  struct {
    int mode;
    const char* key;
    const char* value;
    int expected;
  } cases[] = {{0, nullptr, nullptr, 0},          {1, nullptr, nullptr, 1},
               {1, "Auto Report on Exception", "0", 0}, {2, nullptr, nullptr, 1},
               {2, "Auto Report on Internal Error", "0", 0}, {7, nullptr, nullptr, 1}};
  for (const auto& c : cases) {
    // Starts each case without settings, so that a key switched off by an earlier case does not
    // carry over.
    std::filesystem::remove(temp.path("Quorvane/app.ini"));
    support::log_set_exception_mode(c.mode);
    if (c.key) {
      ini settings;
      settings.set_section("Application Control");
      settings.write(c.key, c.value);
    }
    EXPECT_EQ(support::log_is_exception_outstanding(), c.expected) << c.mode << " " << (c.key ? c.key : "");
  }
  // Automatic submission is off until its key is set to "1".
  EXPECT_EQ(support::log_is_auto_upload(), 0);
  ini settings;
  settings.set_section("Application Control");
  settings.write("Automatically Submit Report", "1");
  EXPECT_EQ(support::log_is_auto_upload(), 1);
}

// Mode 2 is stored first. In developer mode the attempt to store 1 is dropped and both queries
// answer 0, yet the stored 2 is still there afterwards.
TEST_F(ExceptionReportTest, DeveloperModeLeavesTheMarkUntouched) {
  support::log_set_exception_mode(2);
  support::app()->dev_flag = 1;
  support::log_set_exception_mode(1);
  EXPECT_EQ(support::log_is_exception_outstanding(), 0);
  EXPECT_EQ(support::log_is_auto_upload(), 0);
  support::app()->dev_flag = 0;
  ini settings;
  settings.set_section("Application Control");
  int mode = 0;
  settings.read("Exception Mode", &mode);
  EXPECT_EQ(mode, 2);
  // With no settings file named there is nowhere to read a mark from, so the answer is 0 although
  // the file still holds mode 2.
  support::app()->ini_name[0] = 0;
  EXPECT_EQ(support::log_is_exception_outstanding(), 0);
}

// ---- Linker maps ----

TEST(LinkerMap, RowsFromMapLines) {
  // `form` picks the converter, `start` is what the row already holds and `row` the whole result.
  // Form a makes one field of each word and doubles quotes inside it. Form b splits a decorated
  // name, so `?get@xString@@` gives "xString","get", while `_main` gets an empty class field; the
  // single letters before the object file are dropped and the blanks in front of its name are
  // kept.
  struct {
    int form;
    const char* start;
    const char* line;
    const char* row;
  } cases[] = {
      {'a', "", " 0001:00000000  ___x  \"q\"\r\n", "\"0001:00000000\",\"___x\",\"\"\"q\"\"\""},
      {'a', "\"k\"", "one", "\"k\",\"one\""},
      {'a', "", "", ""},
      {'b', "", "0001:00000010  ?get@xString@@YAHPEAD@Z 0000000140001010 f i   xstring.obj",
       "\"0001:00000010\",\"xString\",\"get\",\"0000000140001010\",\"   xstring.obj\""},
      {'b', "", "0002:00000020  _main 0000000140002020 main.obj",
       "\"0002:00000020\",\"\",\"_main\",\"0000000140002020\",\" main.obj\""},
      {'b', "", "0002:00000020", "\"0002:00000020\""},
  };
  for (const auto& c : cases) {
    std::vector<char> out(0x100000, 0);
    // The converters add to the text already in the buffer, so even an empty start needs its
    // terminator.
    std::strcpy(out.data(), c.start);
    if (c.form == 'a')
      EXPECT_EQ(support::vs_map_convert_to_csv_a(c.line, out.data()), 0);
    else
      EXPECT_EQ(support::vs_map_convert_to_csv_b(c.line, out.data()), 0);
    EXPECT_STREQ(out.data(), c.row) << c.line;
  }
}

TEST(LinkerMap, LongWordsAndBadInput) {
  std::vector<char> out(0x100000, 0);
  // A word of 254 characters ends the conversion: neither it nor anything after it reaches the
  // row, while fields before it stay.
  std::string long_word(254, 'w');
  support::vs_map_convert_to_csv_a((long_word + " b").c_str(), out.data());
  EXPECT_STREQ(out.data(), "");
  // The buffer can be used again without clearing, because the call before left it empty.
  support::vs_map_convert_to_csv_a(("a " + long_word + " c").c_str(), out.data());
  EXPECT_STREQ(out.data(), "\"a\"");
  EXPECT_EQ(support::vs_map_convert_to_csv_a(nullptr, out.data()), ERROR_PARAMETER);
  EXPECT_EQ(support::vs_map_convert_to_csv_b("x", nullptr), ERROR_PARAMETER);
  // The row stays below its limit however many fields come.
  std::string many;
  for (int n = 0; n < 40000; n++) many += "abcdefghijklmnop ";
  // Emptied again, since the new row would otherwise follow the "a" left from before.
  out.assign(0x100000, 0);
  support::vs_map_convert_to_csv_a(many.c_str(), out.data());
  EXPECT_LT(strlen(out.data()), 0xFFFFFu);
}

}  // namespace

#undef SKIP_UNDER_SANITIZER
