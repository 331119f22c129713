// Processes and libraries: the listing, ending a child, running programs from
// an argument vector with captured output, and library loading rules.
#include "FrameWork/Support/core/process.h"

#include <gnu/libc-version.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <random>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/library.h"
#include "Platform/module_path.h"
#include "Platform/process.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/core/tests/test_files.h"

using test_files::read_file;

namespace {

std::string own_name() {
  std::string exe = platform::module_file_name(nullptr);
  return exe.substr(exe.find_last_of('/') + 1);
}

// The program's own file and a library's are named by their resolved
// paths: the program's as the kernel names it, a library's through its
// folders' links.
TEST(ModuleFileName, NamesTheProgramAndALibraryByTheirResolvedFiles) {
  EXPECT_EQ(platform::module_file_name(reinterpret_cast<const void*>(&own_name)),
            std::filesystem::canonical("/proc/self/exe").string());
  // A C library function the sanitizers do not take over: theirs would be
  // named by their own library.
  const std::string library = platform::module_file_name(reinterpret_cast<const void*>(&gnu_get_libc_version));
  EXPECT_NE(library.find("libc.so"), std::string::npos) << library;
  EXPECT_EQ(library, std::filesystem::canonical(library).string());
}

TEST(ProcessArguments, SplitAsACommandLine) {
  struct Case {
    const char* text;
    std::vector<std::string> words;
  } cases[] = {
      {nullptr, {}},
      {"  \t ", {}},
      {"a  b\tc", {"a", "b", "c"}},
      {"\"two words\" x", {"two words", "x"}},
      {"a\"b c\"d", {"ab cd"}},
      {"\\\"quoted\\\"", {"\"quoted\""}},
      {"x\\\\\"y z\"", {"x\\y z"}},
      {"back\\slash", {"back\\slash"}},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"$(id) `id` ;ls |cat >f", {"$(id)", "`id`", ";ls", "|cat", ">f"}},
      {"\"\"", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.words, process::split_arguments(c.text)) << (c.text ? c.text : "(null)");
}

class RunProcess : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const std::string& name : files) std::remove(name.c_str());
  }
  std::string named_output() {
    // Tests run in processes of their own, several at once and from other
    // build trees too: the name is the test's, with a random part.
    std::string name = platform::temp_folder() + "run_process_test_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                       std::to_string(std::random_device{}()) + "_" + std::to_string(files.size()) + ".txt";
    files.push_back(name);
    return name;
  }
  std::vector<std::string> files;
};

TEST_F(RunProcess, WordsArriveUnchanged) {
  process runner;
  std::string name = named_output();
  char output[PROCESS_OUTPUT_NAME_SIZE];
  std::snprintf(output, sizeof output, "%s", name.c_str());
  ASSERT_EQ(0, runner.run_process("/bin/echo", "\"$(id)\" `id` ;ls $HOME \"a  b\"", output, 0));
  EXPECT_EQ("$(id) `id` ;ls $HOME a  b\n", read_file(name));

  // A program found on PATH, and a file that is emptied first.
  ASSERT_EQ(0, runner.run_process("echo", "again", output, 0));
  EXPECT_EQ("again\n", read_file(name));
}

TEST_F(RunProcess, TemporaryOutputFile) {
  process runner;
  char output[PROCESS_OUTPUT_NAME_SIZE] = "";
  ASSERT_EQ(0, runner.run_process("/bin/sh", "-c \"echo out; echo err >&2; exit 3\"", output, 0));
  ASSERT_NE('\0', output[0]);
  files.push_back(output);
  EXPECT_NE(std::string::npos, std::string(output).find("run_process"));
  // Only standard output is captured; the exit code is not the result.
  EXPECT_EQ("out\n", read_file(output));
}

TEST_F(RunProcess, ExitCodeThroughThePlatform) {
  uint32_t id = 0;
  ASSERT_TRUE(platform::start_process("/bin/sh", {"sh", "-c", "exit 3"}, INVALID_HANDLE_VALUE, &id));
  int code = -1;
  EXPECT_EQ(1, platform::wait_process(id, true, &code));
  EXPECT_EQ(3, code);
}

TEST_F(RunProcess, MissingProgram) {
  process runner;
  EXPECT_EQ(static_cast<int>(0x80000002u), runner.run_process("/no/such/program", "x", nullptr, 0));
  EXPECT_EQ(static_cast<int>(0x80000002u), runner.run_process("no-such-program-qv", nullptr, nullptr, 0));
  EXPECT_EQ(static_cast<int>(0x80000002u), runner.run_process(nullptr, nullptr, nullptr, 0));
  // A folder given as output that cannot be created.
  char output[PROCESS_OUTPUT_NAME_SIZE] = "/no/such/folder/out.txt";
  EXPECT_EQ(ERROR_FILE_EXTERNAL, GetErrorClass(runner.run_process("/bin/echo", "x", output, 0)));
}

struct seen_output {
  int calls = 0;
  int lines = 0;
};

void count_lines(intptr_t user_data, xStringPool*, int lines) {
  seen_output* seen = reinterpret_cast<seen_output*>(user_data);
  seen->calls++;
  seen->lines += lines;
}

TEST_F(RunProcess, OutputLinesReachTheCallback) {
  process runner;
  seen_output seen;
  runner.user_data = reinterpret_cast<intptr_t>(&seen);
  runner.output_callback = count_lines;
  std::string name = named_output();
  char output[PROCESS_OUTPUT_NAME_SIZE];
  std::snprintf(output, sizeof output, "%s", name.c_str());
  ASSERT_EQ(0, runner.run_process("/bin/sh", "-c \"echo '  first  '; sleep 0.05; echo last; printf tail\"", output,
                                  PROCESS_POLL_WITHOUT_PAUSE));
  EXPECT_GE(seen.calls, 1);
  EXPECT_EQ(3, seen.lines);
  // The last complete line, trimmed; "tail" has no line break.
  EXPECT_STREQ("last", runner.progress_line);
}

// Output read while the program goes on writing: each line is counted once.
// The lines are 16 bytes, one write each, so none crosses a page of the file
// and a size read between writes always ends on a line.
TEST_F(RunProcess, LinesWrittenWhileReadAreCountedOnce) {
  process runner;
  seen_output seen;
  runner.user_data = reinterpret_cast<intptr_t>(&seen);
  runner.output_callback = count_lines;
  std::string name = named_output();
  char output[PROCESS_OUTPUT_NAME_SIZE];
  std::snprintf(output, sizeof output, "%s", name.c_str());
  const char* arguments = "-c \"i=0; while [ $i -lt 3000 ]; do printf 'line %010d\\n' $i; i=$((i+1)); done\"";
  ASSERT_EQ(0, runner.run_process("/bin/sh", arguments, output, PROCESS_POLL_WITHOUT_PAUSE));
  EXPECT_EQ(3000, seen.lines);
  EXPECT_STREQ("line 0000002999", runner.progress_line);
}

TEST(ProcessList, FindsTheTestItself) {
  box_counter boxes;
  process list;
  std::string name = own_name();
  uint32_t id = 0;
  // The first query loads the list.
  int record = list.find_process(name.c_str(), &id);
  ASSERT_GE(record, 0) << name;
  EXPECT_GT(list.get_record_count(), record);
  EXPECT_STREQ(name.c_str(), list.process_records[record].name);
  bool found_self = false;
  for (int n = 0; n < list.get_record_count(); ++n)
    if (list.process_records[n].id == platform::current_process_id())
      found_self = std::string(list.process_records[n].name) == name;
  EXPECT_TRUE(found_self);

  std::string upper;
  for (char c : name) upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  EXPECT_GE(list.get_number_of_process(upper.c_str()), 1);
  EXPECT_EQ(0, list.get_number_of_process("no-such-process-qv"));
  EXPECT_EQ(ERROR_EOD, list.find_process("no-such-process-qv"));
  EXPECT_EQ(ERROR_EOD, list.kill_process("no-such-process-qv"));

  xStringPool pool;
  ASSERT_EQ(0, list.write_process_list(&pool));
  std::string text = pool.get_string_pointer(0);
  EXPECT_EQ(0u, text.find("Process List for '"));
  EXPECT_NE(std::string::npos, text.find("\r\nNo.     ID                      Name                    \r\n----"));
  char own_line[64];
  std::snprintf(own_line, sizeof own_line, " %08X %s", platform::current_process_id(), name.c_str());
  EXPECT_NE(std::string::npos, text.find(own_line));
  EXPECT_EQ(0u, boxes.count());
}

TEST(ProcessList, EndsAChildProcess) {
  uint32_t id = 0;
  ASSERT_TRUE(platform::start_process("/bin/sleep", {"sleep", "30"}, INVALID_HANDLE_VALUE, &id));
  process list;
  ASSERT_EQ(0, list.load_process_list(0));
  bool listed = false;
  for (int n = 0; n < list.get_record_count(); ++n) listed |= list.process_records[n].id == id;
  EXPECT_TRUE(listed);
  EXPECT_EQ(0, list.kill_process(id));
  int code = 0;
  EXPECT_EQ(1, platform::wait_process(id, true, &code));
  EXPECT_EQ(128 + 9, code);
  // Gone now, and id 0 (the whole process group) is never signalled.
  EXPECT_EQ(ERROR_SOFT | 87, list.kill_process(id));
  EXPECT_EQ(ERROR_SOFT | 87, list.kill_process(uint32_t{0}));
}

// The one-call existence check agrees with the listing: a live child, this
// process and init exist; a waited-for child and ids no process can have do
// not (a negative pid_t would signal a process group instead).
TEST(ProcessList, ExistenceOfOneId) {
  uint32_t child = 0;
  ASSERT_TRUE(platform::start_process("/bin/sleep", {"sleep", "30"}, INVALID_HANDLE_VALUE, &child));
  EXPECT_EQ(1, platform::process_exists(child));
  platform::end_process(child);
  int code = 0;
  ASSERT_EQ(1, platform::wait_process(child, true, &code));
  struct exists_case {
    uint32_t id;
    int exists;
  } cases[] = {
      {platform::current_process_id(), 1},
      {1, 1},
      {child, 0},
      {0, 0},
      {0x80000000u, 0},
      {0xFFFFFFFFu, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.exists, platform::process_exists(c.id)) << c.id;
}

TEST(ProcessLibraries, LoadedOnlyFromFixedFolders) {
  HMODULE math = process::load_system_library("libm.so.6");
  ASSERT_NE(nullptr, math);
  EXPECT_NE(nullptr, platform::library_symbol(math, "cos"));
  EXPECT_EQ(0, process::free_library(math));

  const char* refused[] = {"", "../libm.so.6", "sub/libm.so.6", "..\\libm.so.6", "..", "/lib/libm.so.6", nullptr};
  for (const char* name : refused) {
    EXPECT_EQ(nullptr, process::load_system_library(name)) << (name ? name : "(null)");
    EXPECT_EQ(nullptr, process::load_local_library(name)) << (name ? name : "(null)");
  }
  // The platform loader itself takes absolute paths only.
  EXPECT_EQ(nullptr, platform::load_library("libm.so.6"));
  EXPECT_EQ(nullptr, process::load_system_library("no-such-library-qv.so"));
  EXPECT_EQ(nullptr, process::load_local_library("libm.so.6"));  // not beside the program
  EXPECT_EQ(ERROR_WINDOWS_API | 6, process::free_library(nullptr));
}

}  // namespace
