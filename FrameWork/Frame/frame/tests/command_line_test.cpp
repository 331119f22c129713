// The command line: parsing (as a table of command lines and what each
// records), command files, the error report and the dump, the result file's
// line forms, verb dispatch and the non-frame request.
#include "FrameWork/Frame/frame/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "FrameWork/Frame/frame/tests/frame_jig.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/module_path.h"

namespace {

using frame_jig::read_file;

void write_file(const std::string& name, const std::string& text) {
  std::ofstream(name, std::ios::binary) << text;
}

std::string test_stem() {
  return platform::temp_folder() + "cl_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

// What a parse recorded, in one line: the error position, the lists, the
// named values, the flags that are set and the free parameters.
std::string recorded(const command_line& line) {
  std::string out = line.has_error() ? "err=" + std::to_string(line.error_position) : "ok";
  auto list = [&](const char* label, char* const* files, int count) {
    if (count == 0) return;
    out += std::string(" ") + label + "=";
    for (int i = 0; i < count; ++i) out += (i ? "|" : "") + std::string(files[i]);
  };
  list("open", line.open_files, line.open_file_count);
  list("in", line.input_files, line.input_file_count);
  const std::pair<const char*, const char*> values[] = {
      {"info", line.information_file}, {"project", line.project},         {"script", line.script},
      {"result", line.result_file_name}, {"out", line.output_file},       {"params", line.parameters_text},
      {"pfile", line.parameter_file},  {"decode", line.decode},           {"sparams", line.script_parameters},
      {"prefs", line.preferences},
  };
  for (const auto& [label, value] : values)
    if (value) out += std::string(" ") + label + "='" + value + "'";
  const std::pair<const char*, uint8_t> flags[] = {
      {"help", line.help},       {"noframe", line.no_frame}, {"openmenu", line.open_menus},
      {"nomenu", line.no_menu},  {"nologo", line.no_logo},   {"new", line.new_instance},
      {"client", line.client},   {"progress", line.progress}, {"nogui", line.no_gui},
  };
  for (const auto& [label, set] : flags)
    if (set) out += std::string(" +") + label;
  for (int i = 0; i < command_line::MAX_PARAMETERS && line.parameters[i].name; ++i) {
    const command_line::parameter_s& p = line.parameters[i];
    out += " [" + std::string(p.name) + (p.value ? "=" + std::string(p.value) : "") + "@" +
           std::to_string(p.position) + "]";
  }
  return out;
}

struct parse_case {
  const char* text;
  int result;
  const char* recorded;
};

TEST(CommandLine, ParsesTheTableOfCommandLines) {
  const parse_case cases[] = {
      {"", 0, "ok"},
      {"   ", 0, "ok"},
      {"\"C:\\My Files\\a.txt\" /openfile:b.txt /infile:c.txt", 0, "ok open=C:\\My Files\\a.txt|b.txt in=c.txt"},
      {"'a b.txt' -openfile:'x y.txt'", 0, "ok open=a b.txt|x y.txt"},
      {"/result", ERROR_SOFT, "err=1 result=''"},
      {"/result:a.txt /result:b.txt", ERROR_SOFT, "err=15 result='a.txt'"},
      {"/nologo:1", ERROR_SOFT, "err=1 +nologo"},
      {"/nologo:", 0, "ok +nologo"},
      {"a.txt b.txt", ERROR_SOFT, "err=6 open=a.txt"},
      {"a.txt b.txt c-d /x", ERROR_SOFT, "err=6 open=a.txt [d@14] [x@17]"},
      {"/Silent", 0, "ok [Silent@1]"},
      {"/OpenFile:x", 0, "ok open=x"},
      {"/OPENPROJECTFILE:p.prj /project:q.prj", ERROR_SOFT, "err=24 project='p.prj'"},
      {"/client /nogui /?", 0, "ok +help +new +client +nogui"},
      {"/newinstance /noframe /nomenu /openmenu /progress", 0, "ok +noframe +openmenu +nomenu +new +progress"},
      {"/scriptparams /decode", 0, "ok decode='' sparams=''"},
      {"/scriptparams:\"a b\" /decode:x /decode:y", ERROR_SOFT, "err=31 decode='x' sparams='a b'"},
      {"/runscript:s.cx /outfile:o.txt /openinfofile:i.xml /preferences:p.ini", 0,
       "ok info='i.xml' script='s.cx' out='o.txt' prefs='p.ini'"},
      {"/parameters:'a;b' /parameterfile:pf.txt", 0, "ok params='a;b' pfile='pf.txt'"},
      {"/infile /openfile", ERROR_SOFT, "err=1"},
      {"/name:value /flag /n:'q v'", 0, "ok [name=value@1] [flag@13] [n=q v@19]"},
      {"/x:", 0, "ok [x=@1]"},
      // Unbalanced quotes run to the end of the text.
      {"\"open a.txt /nologo", 0, "ok open=open a.txt /nologo"},
      {"/result:\"a b /nologo", 0, "ok result='a b /nologo'"},
      // A quoted value ends at its quote; what follows it is the next item.
      {"/result:\"a\"b", ERROR_SOFT, "err=11 result='a'"},
      {"\t/infile:a\r\n/infile:b\f", 0, "ok in=a|b"},
  };
  for (const parse_case& c : cases) {
    SCOPED_TRACE(c.text);
    command_line line;
    EXPECT_EQ(line.parse_command_line(c.text), c.result);
    EXPECT_EQ(recorded(line), c.recorded);
  }
}

TEST(CommandLine, ValuesAndLookUpsIgnoreTheCaseOfNames) {
  command_line line;
  ASSERT_EQ(line.parse_command_line("/Silent /Mode:fast /mode:slow"), 0);
  EXPECT_EQ(line.get_parameter_value("silent"), nullptr);
  EXPECT_EQ(line.find_parameter("SILENT", 0), 0);
  EXPECT_STREQ(line.get_parameter_value("MODE"), "fast");
  EXPECT_EQ(line.find_parameter("mode", 2), 2);
  EXPECT_EQ(line.find_parameter("mode", 3), ERROR_EOD);
  EXPECT_EQ(line.find_parameter("other", 0), ERROR_EOD);
  EXPECT_EQ(line.find_parameter(nullptr, 0), ERROR_EOD);
  EXPECT_EQ(line.find_parameter("mode", -1), ERROR_EOD);
}

TEST(CommandLine, TheTableHolds256FreeParameters) {
  std::string text;
  for (int i = 0; i < 256; ++i) text += "/p" + std::to_string(i) + " ";
  const int last = static_cast<int>(text.size()) + 1;
  command_line line;
  ASSERT_EQ(line.parse_command_line(text.c_str()), 0);
  EXPECT_STREQ(line.parameters[255].name, "p255");
  text += "/p256 /openfile:still.txt";
  ASSERT_EQ(line.reset_class(), 0);
  EXPECT_EQ(line.parse_command_line(text.c_str()), ERROR_SOFT);
  EXPECT_EQ(line.error_position, last);
  EXPECT_EQ(line.find_parameter("p256", 0), ERROR_EOD);
  ASSERT_EQ(line.open_file_count, 1);
  EXPECT_STREQ(line.open_files[0], "still.txt");
  EXPECT_EQ(line.open_files[1], nullptr);
}

TEST(CommandLine, ResetClearsEverythingAndTheObjectCanParseAgain) {
  command_line line;
  EXPECT_EQ(command_line::is_valid_class(&line), 1);
  EXPECT_EQ(command_line::is_valid_class(nullptr), 0);
  ASSERT_EQ(line.parse_command_line("a.txt /result /nologo /x:1"), ERROR_SOFT);
  ASSERT_EQ(line.reset_class(), 0);
  EXPECT_EQ(recorded(line), "ok");
  EXPECT_EQ(line.open_files[0], nullptr);
  EXPECT_EQ(line.parse_command_line("/infile:b"), 0);
  EXPECT_EQ(recorded(line), "ok in=b");
  line.size = 7607;
  EXPECT_EQ(command_line::is_valid_class(&line), 0);
  line.size = command_line::OBJECT_SIZE;
}

TEST(CommandLine, AnApplicationThatTakesItsOwnCommandLineRecordsNothing) {
  dll_control_s saved = *support::app();
  support::app()->app_bits = 0x10180004;
  command_line line;
  EXPECT_EQ(line.parse_command_line("a.txt b.txt /nologo"), 0);
  EXPECT_EQ(recorded(line), "ok");
  EXPECT_NE(line.text, nullptr);
  *support::app() = saved;
}

class CommandFiles : public ::testing::Test {
 protected:
  void SetUp() override { stem = test_stem(); }
  void TearDown() override {
    for (const std::string& name : made) std::filesystem::remove(name);
  }
  std::string file(const std::string& suffix, const std::string& text) {
    std::string name = stem + suffix;
    write_file(name, text);
    made.push_back(name);
    return name;
  }
  std::string stem;
  std::vector<std::string> made;
};

TEST_F(CommandFiles, AFileTakesThePlaceOfTheRestOfTheLine) {
  std::string name = file("_a.txt", "/openfile:x.txt\r\n/nologo /result:'r.txt'\r\n");
  command_line line;
  std::string text = "first.txt /commandfile:\"" + name + "\" /noframe /openfile:never.txt";
  EXPECT_EQ(line.parse_command_line(text.c_str()), 0);
  EXPECT_EQ(recorded(line), "ok open=first.txt|x.txt result='r.txt' +nologo");
}

TEST_F(CommandFiles, ErrorsInAFileCountInItsText) {
  // A file name at the start of a file is not an option.
  std::string name = file("_b.txt", "x.txt /nomenu /result");
  command_line line;
  std::string text = "/commandfile:" + name;
  EXPECT_EQ(line.parse_command_line(text.c_str()), ERROR_SOFT);
  EXPECT_EQ(recorded(line), "err=0 result='' +nomenu");
}

TEST_F(CommandFiles, FilesThatCannotBeReadAreErrorsAtTheirOption) {
  std::string self = stem + "_self.txt";
  file("_self.txt", "/infile:one /commandfile:" + self + " /infile:two");
  std::string second = stem + "_second.txt";
  std::string first = file("_first.txt", "/infile:a /commandfile:" + second);
  file("_second.txt", "/infile:b /commandfile:" + first);
  std::string huge = file("_huge.txt", std::string(command_line::MAX_COMMAND_FILE + 1, ' ') + "/nologo");
  std::string binary = file("_binary.txt", std::string("/infile:z\0/nologo", 17));
  const struct {
    std::string text;
    std::string recorded;
  } cases[] = {
      // Itself: its options up to the option that names it again, then on.
      {"/commandfile:" + self, "err=13 in=one|two"},
      // A file already being read, through another.
      {"/commandfile:" + first, "err=11 in=a|b"},
      // The rest of the command line is parsed then.
      {"/commandfile:" + stem + "_missing.txt /nologo", "err=1 +nologo"},
      {"/commandfile:" + std::filesystem::path(stem).parent_path().string() + " /nologo", "err=1 +nologo"},
      {"/commandfile", "err=1"},
      {"/commandfile:" + huge, "err=1"},
      // Text ends at a zero byte.
      {"/commandfile:" + binary, "ok in=z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    command_line line;
    line.parse_command_line(c.text.c_str());
    EXPECT_EQ(recorded(line), c.recorded);
  }
}

class CommandLineReports : public frame_jig::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    stem = test_stem();
    adm_name = stem + "_adm.txt";
    std::snprintf(support::app()->fnADM, sizeof support::app()->fnADM, "%s", adm_name.c_str());
    support::adm_force_start();
    trace_name = stem + "_trace.log";
    std::snprintf(support::app()->fnLog, sizeof support::app()->fnLog, "%s", trace_name.c_str());
    result_name = stem + "_result.txt";
  }
  void TearDown() override {
    support::adm_hold_open(0);
    for (const std::string& name : {adm_name, trace_name, result_name}) std::filesystem::remove(name);
    FrameTest::TearDown();
  }
  std::string stem, adm_name, trace_name, result_name;
};

TEST_F(CommandLineReports, TheErrorGoesToTheLogAndTheResultFile) {
  command_line line;
  std::string text = "/result:" + result_name + " " + std::string(100, 'z');
  ASSERT_EQ(line.parse_command_line(text.c_str()), ERROR_SOFT);
  ASSERT_EQ(line.display_error(text.c_str()), 0);
  const std::string message = "Syntax error in the command line at " + std::to_string(result_name.size() + 9) +
                              ": \"" + std::string(57, 'z') + "...\"";
  line.result_close();
  EXPECT_EQ(read_file(result_name), "Error: " + message + "\r\n");
  EXPECT_NE(read_file(trace_name).find("  Error: " + message), std::string::npos);
  EXPECT_TRUE(frame_jig::box_texts().empty());
}

TEST_F(CommandLineReports, WithoutAResultFileTheErrorIsMessage1107) {
  const struct {
    std::string text;
    std::string box;
  } cases[] = {
      {"a.txt b.txt", "Syntax error in the command line at 6: \"b.txt\""},
      {"/x /y " + std::string(70, 'q'), "Syntax error in the command line at 6: \"" + std::string(70, 'q') + "\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    frame_jig::box_texts().clear();
    command_line line;
    line.parse_command_line(c.text.c_str());
    ASSERT_EQ(line.display_error(c.text.c_str()), 0);
    ASSERT_EQ(frame_jig::box_texts().size(), 1u);
    EXPECT_NE(frame_jig::box_texts()[0].find(c.box), std::string::npos) << frame_jig::box_texts()[0];
  }
  // Nothing to report; a given text shorter than the position quotes nothing.
  frame_jig::box_texts().clear();
  command_line clean;
  clean.parse_command_line("/nologo");
  EXPECT_EQ(clean.display_error("/nologo"), 0);
  EXPECT_TRUE(frame_jig::box_texts().empty());
  command_line line;
  line.parse_command_line("a.txt b.txt");
  EXPECT_EQ(line.display_error("a"), 0);
  ASSERT_EQ(frame_jig::box_texts().size(), 1u);
  EXPECT_NE(frame_jig::box_texts()[0].find("Syntax error in the command line at 6: \"\""), std::string::npos);
}

TEST_F(CommandLineReports, DumpWritesEveryFieldInOrder) {
  command_line line;
  ASSERT_EQ(line.parse_command_line("a.txt /infile:i1 /infile:i2 /project:p.prj /result:r.txt /nologo /x:1 /silent"),
            0);
  ASSERT_EQ(line.dump(), 0);
  support::adm_hold_open(0);
  EXPECT_EQ(read_file(adm_name),
            "Command Line Class:\r\n"
            "    Error Position:        00000000\r\n"
            "    Display Help Flag:     0\r\n"
            "    No Frame Flag:         0\r\n"
            "    Open Menus Flag:       0\r\n"
            "    No Menu Flag:          0\r\n"
            "    No App Logo Flag:      1\r\n"
            "    New App Instance Flag: 0\r\n"
            "    Progress Display Flag: 0\r\n"
            "    Information File:      -\r\n"
            "    Input File 00:         i1\r\n"
            "    Input File 01:         i2\r\n"
            "    Project File:          p.prj\r\n"
            "    Script File:           -\r\n"
            "    Result File:           r.txt\r\n"
            "    Open File 00:          a.txt\r\n"
            "    Output File:           -\r\n"
            "    Other Parameters:\r\n"
            "         0 at  66 - x                       : 1\r\n"
            "         1 at  71 - silent                  :\r\n");
  std::filesystem::remove(adm_name);
  command_line empty;
  empty.parse_command_line("/q");
  support::adm_create();
  empty.dump();
  support::adm_hold_open(0);
  const std::string text = read_file(adm_name);
  EXPECT_NE(text.find("    Input File:            -\r\n"), std::string::npos);
  EXPECT_NE(text.find("    Open File:             -\r\n"), std::string::npos);
}

// ---- The result file ----

class ResultFile : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = *support::app();
    result_name = test_stem() + "_result.txt";
    std::string text = "/result:" + result_name;
    ASSERT_EQ(line.parse_command_line(text.c_str()), 0);
  }
  void TearDown() override {
    line.result_close();
    std::filesystem::remove(result_name);
    *support::app() = saved;
  }
  std::string result_text() {
    line.result_close();
    return read_file(result_name);
  }
  dll_control_s saved;
  std::string result_name;
  command_line line;
};

TEST_F(ResultFile, OpensAtTheFirstNeedAndIsPublished) {
  EXPECT_EQ(line.is_result_file_open(), 0);
  EXPECT_EQ(line.result_print("x"), ERROR_SOFT);
  EXPECT_EQ(line.result_add_message("x"), ERROR_SOFT);
  write_file(result_name, "old text");
  ASSERT_EQ(line.result_create_file(), 0);
  EXPECT_EQ(support::app()->hResult, line.result_file);
  EXPECT_EQ(line.result_create_file(), 0);  // already open
  EXPECT_EQ(line.result_print("Line %d", 1), 0);
  EXPECT_EQ(line.result_add_message("two"), 0);
  EXPECT_EQ(line.result_add_message("three", 1), 0);
  EXPECT_EQ(line.result_set_error("bad"), 0);
  EXPECT_EQ(line.result_set_result(ERROR_FUNCTION_NOT_SUPPORTED), 0);
  EXPECT_EQ(result_text(), "Line 1\r\ntwo\r\nthreeError: bad\r\nResult: 0x86000000\r\n");
  EXPECT_EQ(support::app()->hResult, INVALID_HANDLE_VALUE);
  // Nothing to do without a name.
  command_line nameless;
  EXPECT_EQ(nameless.result_create_file(), 0);
  EXPECT_EQ(nameless.is_result_file_open(), 0);
}

TEST_F(ResultFile, LongLinesAreCutTo4096Bytes) {
  ASSERT_EQ(line.result_create_file(), 0);
  std::string long_text(5000, 'a');
  EXPECT_EQ(line.result_print("%s", long_text.c_str()), 0);
  EXPECT_EQ(result_text(), std::string(4095, 'a') + "\r\n");
}

TEST_F(ResultFile, LogEntriesOfTheSelectedKinds) {
  class log entries;
  entries.add_message(LOG_NONE, "%s", "plain");
  entries.add_message(LOG_INFO, "%s", "info");
  entries.add_message(LOG_ADVISORY, "%s", "advice");
  entries.add_message(LOG_WARNING, "%s", "careful");
  entries.add_message(LOG_ERROR, "%s", "broken");
  entries.add_message(LOG_FATAL, "%s", "gone");
  entries.add_message(LOG_STRING_ONLY, "%s", "text");
  const struct {
    unsigned long kinds;
    const char* lines;
  } cases[] = {
      {0, "Error: broken\r\n"},
      {0x10, "Error: broken\r\n"},
      {0x7F,
       "Message: plain\r\nInfo: info\r\nAdvisory: advice\r\nWarning: careful\r\nError: broken\r\nFatal Error: "
       "gone\r\nMessage: text\r\n"},
      {0x01 | 0x40, "Message: plain\r\nMessage: text\r\n"},
      {0x28, "Warning: careful\r\nFatal Error: gone\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kinds);
    ASSERT_EQ(line.result_create_file(), 0);
    EXPECT_EQ(line.result_append_log(&entries, c.kinds), 0);
    EXPECT_EQ(result_text(), c.lines);
  }
  class log empty;
  ASSERT_EQ(line.result_create_file(), 0);
  EXPECT_EQ(line.result_append_log(&empty, 0), ERROR_SOFT);
}

// A module with two verbs that answers what the test asks of it.
class verb_module : public dll_control {
 public:
  int verb_process_command(int index, const char* verb, char* parameters, command_line* line) override {
    last_index = index;
    last_value = parameters ? parameters : "(null)";
    line->result_print("Module: %s", verb);
    return answer;
  }
  int answer = 1;
  int last_index = -1;
  std::string last_value;
};

verb_module& registered_verbs() {
  static const dll_verb_s table[] = {{"TestVerbOne", {}}, {"TestVerbTwo", {}}, {nullptr, {}}};
  static verb_module module = [] {
    verb_module made;
    made.verbs = table;
    return made;
  }();
  static const bool once = app_control::register_dll(&module) >= 0;
  (void)once;
  return module;
}

TEST_F(ResultFile, AVerbRunsInItsModuleAndItsAnswerIsTheResult) {
  verb_module& module = registered_verbs();
  const std::regex date_line("Date: .+\r\n");
  const struct {
    int answer;
    const char* result;
  } cases[] = {{1, "Result: 0x00000000"}, {int(0x86000000u), "Result: 0x86000000"}, {0, "Result: 0x00000000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    module.answer = c.answer;
    line.reset_class();
    std::string text = "/result:" + result_name + " /other /testverbtwo:v1 /TestVerbOne";
    ASSERT_EQ(line.parse_command_line(text.c_str()), 0);
    EXPECT_EQ(line.dispatch_verbs(text.c_str()), c.answer);
    EXPECT_EQ(module.last_index, 1);
    EXPECT_EQ(module.last_value, "v1");
    std::string written = result_text();
    std::smatch date;
    ASSERT_TRUE(std::regex_search(written, date, date_line)) << written;
    EXPECT_EQ(written, "Request: testverbtwo\r\n" + date.str() + "Command Line: " + text +
                           "\r\nModule: testverbtwo\r\n" + c.result + "\r\n");
  }
}

TEST_F(ResultFile, WithoutAVerbNothingIsWrittenAndTheAnswerIs2) {
  registered_verbs();
  line.reset_class();
  std::string text = "/result:" + result_name + " /silent /x:TestVerbOne";
  ASSERT_EQ(line.parse_command_line(text.c_str()), 0);
  EXPECT_EQ(line.dispatch_verbs(nullptr), 2);
  EXPECT_EQ(result_text(), "");
  // The command line is quoted in at most 1024 bytes; none without a text.
  verb_module& module = registered_verbs();
  module.answer = 1;
  line.reset_class();
  std::string long_text = "/result:" + result_name + " /TestVerbOne /pad:" + std::string(2000, 'p');
  ASSERT_EQ(line.parse_command_line(long_text.c_str()), 0);
  EXPECT_EQ(line.dispatch_verbs(long_text.c_str()), 1);
  std::string written = result_text();
  EXPECT_NE(written.find("Command Line: " + long_text.substr(0, 1017) + "...\r\n"), std::string::npos);
}

TEST(CommandLine, NonFrameCommands) {
  const struct {
    const char* text;
    int answer;
  } cases[] = {
      {"/result:r.txt", 1},        {"/result:r.txt /infile:x", 1}, {"a.txt /result:r.txt", 0},
      {"/openfile:a /result:r", 0}, {"/result", 0},                 {"/result:''", 0},
      {"/nologo", 0},              {"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    command_line line;
    line.parse_command_line(c.text);
    EXPECT_EQ(line.is_non_frame_command(), c.answer);
  }
}

}  // namespace
