// The script's own log lines: the start-up line and its indentation, and the
// trace file with its echoed errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"

TEST(ScriptLogs, TraceFileGetsLinesAndEchoedErrors) {
  std::string path = (std::filesystem::temp_directory_path() / "cadrel_script_trace_test.txt").string();
  {
    script s;
    EXPECT_EQ(s.trace_message("nowhere %d", 1), 0);  // no trace file: nothing happens
    s.trace_file = file::create(path.c_str(), 1);
    ASSERT_NE(s.trace_file, INVALID_HANDLE_VALUE);
    s.trace_message("Script Engine Entry: %s  Parent: %s", "main", "CommandLine");
    s.log_error(-1, -1, static_cast<int>(0x80000FA0u));  // information: not echoed
    s.log_error(-1, -1, static_cast<int>(0x800010A9u));  // warning 4265
    s.trace_message("%s", std::string(5000, 'x').c_str());
  }  // destruction closes the file after its last line
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string expected = "Script Engine Entry: main  Parent: CommandLine\r\n"
                         "  > Warning 1265: Nothing to run.\r\n" +
                         std::string(4093, 'x') + "\r\n***Script Engine Destroy***\r\n";
  EXPECT_EQ(text, expected);
  std::filesystem::remove(path);
}

TEST(ScriptLogs, StartupLineIndentsTheEntriesAfterIt) {
  script s;
  s.log_startup_message("'a.cx'");
  s.log_message("note %d", 1);
  char text[512];
  s.error_log()->get_message(0, text, sizeof text);
  EXPECT_EQ(std::string(text).find("Cadrel Script 1.6b Startup at "), 0u);
  EXPECT_NE(std::string(text).find(" for: 'a.cx'"), std::string::npos);
  s.error_log()->get_message(1, text, sizeof text);
  EXPECT_STREQ(text, "     note 1");
}

namespace {

// Runs a script with the trace going to a file and gives back what the
// trace holds.
std::string traced_run(const std::string& source, const char* file_name) {
  std::string path = (std::filesystem::temp_directory_path() / file_name).string();
  {
    script s;
    s.trace_file = file::create(path.c_str(), 1);
    EXPECT_NE(s.trace_file, INVALID_HANDLE_VALUE);
    if (s.trace_file == INVALID_HANDLE_VALUE) return {};
    xStringPool pool{"test source"};
    pool.append_string(source.data(), static_cast<int>(source.size()));
    sl_run_s request{};
    request.source = &pool;
    EXPECT_EQ(s.run(&request), 0);
  }
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  return text;
}

}  // namespace

TEST(ScriptLogs, TraceShowsEachCallsEntryAndParameters) {
  const std::string text = traced_run(
      "int f(int n, string t) {\n  return n;\n}\n"
      "int main() {\n  int k;\n  for (k = 0; k < 2; k++) {\n    f(k + 5, \"a\\tb\");\n  }\n  return 0;\n}\n",
      "cadrel_script_call_trace_test.txt");
  // Both calls, the second from a frame taken again.
  for (const char* line : {"Function Entry: f\r\n  p-1 int    'n': 5 (0x00000005)\r\n  p-2 string 't': \"a.b\"\r\n",
                           "Function Entry: f\r\n  p-1 int    'n': 6 (0x00000006)\r\n  p-2 string 't': \"a.b\"\r\n",
                           "Function f returns int: 6 (0x6)"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

// The line a call's entry writes names the function's declaration: its line
// number and its text, with four blanks after the marker column's "::".
TEST(ScriptLogs, TraceEntryLineShowsTheFunctionsDeclaration) {
  const std::string text = traced_run(
      "int g;\n\nint twice(int n) {\n  int unused_here;\n  return n * 2;\n}\n"
      "int main() {\n  g = twice(4);\n  return 0;\n}\n",
      "cadrel_script_entry_trace_test.txt");
  const size_t entry = text.find("Function Entry: twice\r\n  p-1 int    'n': 4 (0x00000004)\r\n");
  ASSERT_NE(entry, std::string::npos) << text;
  const size_t start = text.find("\r\n", text.find("p-1 int", entry)) + 2;
  const std::string line = text.substr(start, text.find("\r\n", start) - start);
  // "    %08X %6d  | %2d %5d  [%2d]  ::    %s": file 0, line 3, depth 2.
  const size_t bar = line.find("  |  0     3  [ 2]  ::    int twice(int n) {");
  EXPECT_NE(bar, std::string::npos) << line;
  EXPECT_EQ(bar, 4u + 8 + 1 + 6) << line;
}
