// CadrelIDE's ways out and its library chains.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "Applications/IDE/exit_table.h"
#include "Applications/IDE/ide_host.h"
#include "Applications/IDE/library_chains.h"

namespace {

// Rows are matched by position, because neither column identifies a line alone: 0x80000201 stands
// beside two texts, and the "DLL Init #2" text beside two results.
TEST(IdeExitTable, InitializeLinesAndResults) {
  struct row {
    uint32_t result;
    const char* text;
  };
  const row expected[] = {
      {0x80000101u, ">> Exit: DLL Init #1 - 0x%08X"},
      {0x80000102u, ">> Exit: DLL Init #2 - 0x%08X"},
      {0x80000103u, ">> Exit: DLL Init #2 - 0x%08X"},
      {0x80000104u, ">> Exit: Initialization Error #07, 0x%08X"},
      {0x80000105u, ">> Exit: Initialization Error #03"},
      {0x80000201u, ">> Exit: Command Line #1 0x%08X"},
      {0x80000201u, ">> Exit: Command Line #2 0x%08X"},
      {0x80000202u, ">> Exit: Command Line #3 0x%08X"},
      {257u, ">> Exit: Command Line #4"},
      {0xC8000000u, ">> Exit: Initialization Error #01"},
      {0u, ">> Exit: Initialization Error #02, 0x%08X"},
  };
  // The sizes must agree first, since the loop uses one index for both tables.
  ASSERT_EQ(std::size(expected), std::size(ide::initialize_exit_lines));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(expected[i].result, ide::initialize_exit_lines[i].result) << i;
    EXPECT_STREQ(expected[i].text, ide::initialize_exit_lines[i].text) << i;
  }
}

TEST(IdeExitTable, ExitStatus) {
  struct row {
    int result;
    int status;
  };
  // A process status keeps only eight bits, so the result can't be passed on as it is: 0xC8000000
  // ends in a zero byte and would read as success, and 0x80000103 would read as 3. Results 0 and 1
  // both count as success.
  const row rows[] = {
      {0, 0},
      {1, 0},
      {257, 2},  // handed over: 257 would read as 1 in eight bits
      {static_cast<int>(0x80000101u), 1},
      {static_cast<int>(0x80000102u), 1},
      {static_cast<int>(0x80000103u), 1},
      {static_cast<int>(0x80000201u), 1},
      {static_cast<int>(0xC8000000u), 1},
  };
  for (const row& r : rows) EXPECT_EQ(r.status, ide::exit_status_of_initialize(r.result)) << r.result;
}

// These texts are separate constants, so each is compared on its own, with its format specifier
// still unfilled. The windowed start test finds its log by the ">> Exit:" beginning and then looks
// for the message loop line, so rewording either affects that test too.
TEST(IdeExitTable, LaterLines) {
  EXPECT_STREQ(">> Exit: Command Line Script 0x%08X", ide::exit_text::COMMAND_LINE_SCRIPT);
  EXPECT_STREQ(">> Exit: Startup Script 0x%08X", ide::exit_text::STARTUP_SCRIPT);
  EXPECT_STREQ(">> Exit: AMS Fail 0x%08X", ide::exit_text::AMS_FAIL);
  EXPECT_STREQ(">> Exit: AMS Exit Request", ide::exit_text::AMS_EXIT);
  EXPECT_STREQ(">> Exit: PPS Fail 0x%08X", ide::exit_text::PPS_FAIL);
  EXPECT_STREQ(">> Exit: Command Line #10, 0x%08X", ide::exit_text::COMMAND_LINE_10);
  EXPECT_STREQ(">> Exit: Command Line #11", ide::exit_text::COMMAND_LINE_11);
  EXPECT_STREQ(">> Exit: NoGUI Request", ide::exit_text::NOGUI_REQUEST);
  EXPECT_STREQ(">> Exit: Initialization Error #05, 0x%08X", ide::exit_text::INIT_05);
  EXPECT_STREQ(">> Exit: Initialization Error #06, 0x%08X", ide::exit_text::INIT_06);
  EXPECT_STREQ(">> Exit: Normal message loop at %s", ide::exit_text::MESSAGE_LOOP);
  EXPECT_STREQ(">> Exit: Shutdown Script 0x%08X", ide::exit_text::SHUTDOWN_SCRIPT);
}

// The chains' order and step codes, as the start-up makes them.
TEST(IdeLibraryChains, OrderAndCodes) {
  struct row {
    int chain;
    uint32_t code;
    const char* stage;
  };
  // The codes have gaps, such as 0x0E followed by 0x16, and 0x2A occurs twice in chain 3, so a
  // code can't be derived from a row's position and doesn't always identify one step.
  const row expected[] = {
      {1, 0x01, ""}, {1, 0x02, ""}, {1, 0x03, ""}, {1, 0x04, ""},
      {2, 0x0A, "Communications"}, {2, 0x0B, "AFX Interface"}, {2, 0x0C, "Drag Drop Support"},
      {2, 0x0D, "JPEG Library"}, {2, 0x0E, "PDF Export"}, {2, 0x16, "SGML Support"},
      {2, 0x17, "File Translations"}, {2, 0x18, "Database Support"}, {2, 0x19, "Fonts"},
      {2, 0x1A, "Graphics"}, {2, 0x1F, "Images"}, {2, 0x20, "Clipboard"}, {2, 0x21, "Editing"},
      {2, 0x22, "Format"}, {2, 0x24, "Printing"}, {2, 0x25, "Information View"},
      {2, 0x26, "Revision Support"}, {3, 0x29, "Application Tools"}, {3, 0x2A, "Text View"},
      {3, 0x2A, "Page Control"}, {3, 0x3C, "qvxedgar"},
  };
  ASSERT_EQ(std::size(expected), ide::library_step_count);
  for (size_t i = 0; i < ide::library_step_count; ++i) {
    EXPECT_EQ(expected[i].chain, ide::library_steps[i].chain) << i;
    EXPECT_EQ(expected[i].code, ide::library_steps[i].code) << i;
    EXPECT_STREQ(expected[i].stage, ide::library_steps[i].stage) << i;
  }
}

// The recording steps receive only the library's control pointer, so what they note and which one
// fails are kept at namespace scope. Each test clears or sets these before a run.
std::vector<size_t> started_steps;
// This is an index into the table; a value equal to the table's length matches no step, so all of
// them succeed.
size_t failing_step = 0;

// A step of the test table: it notes itself and fails when it is the one.
template <size_t I>
int recording_step(dll_control_s*) {
  // The index is a template argument, which gives every row its own function. Noting it before the
  // result is decided means a failing step is recorded as well, as the last entry.
  started_steps.push_back(I);
  // The low byte of this result is zero, which leaves room for the step code: ORed with 0x16 it
  // becomes 0x80000616.
  return I == failing_step ? static_cast<int>(0x80000600u) : 0;
}

// Chain, code and stage are copied from the real table and only the function is replaced, so the
// order under test is the real one while no library is started. The indexes must lie within
// library_steps.
template <size_t... I>
std::vector<ide::chain_step> recording_table(std::index_sequence<I...>) {
  return {ide::chain_step{ide::library_steps[I].chain, ide::library_steps[I].code, ide::library_steps[I].stage,
                          recording_step<I>}...};
}

// A stand-in failing at each step ends its chain with the step code ORed in;
// the steps after it in that chain do not run.
TEST(IdeLibraryChains, FailingStepEndsItsChain) {
  // make_index_sequence needs its count at compile time, so the number is written out, and the
  // assert below ties it to the real table before any row is read.
  constexpr size_t COUNT = 25;
  ASSERT_EQ(COUNT, ide::library_step_count);
  std::vector<ide::chain_step> table = recording_table(std::make_index_sequence<COUNT>());
  for (size_t fail = 0; fail < COUNT; ++fail) {
    failing_step = fail;
    started_steps.clear();
    int chain = table[fail].chain;
    int result = ide::run_chain(chain, nullptr, table.data(), table.size());
    // Row 4, for example, is the first of chain 2 with code 0x0A, so its failure must give
    // 0x8000060A. The cast is there because the returned int is negative.
    EXPECT_EQ(0x80000600u | table[fail].code, static_cast<uint32_t>(result)) << fail;
    // Calling back() on an empty vector is undefined, so this check has to end the test first.
    ASSERT_FALSE(started_steps.empty());
    EXPECT_EQ(fail, started_steps.back()) << "a step after the failing one ran";
    for (size_t step : started_steps) EXPECT_EQ(chain, table[step].chain);
  }
  // With no step failing, each chain must run through and return 0.
  failing_step = COUNT;
  for (int chain = 1; chain <= 3; ++chain) EXPECT_EQ(0, ide::run_chain(chain, nullptr, table.data(), table.size()));
}

// The report callback below captures nothing, so it writes its lines here.
std::vector<std::string> reported_stages;

// Each step's progress sub-message is told before the step runs, and chain
// 1 has none.
TEST(IdeLibraryChains, StagesAreToldBeforeTheirSteps) {
  constexpr size_t COUNT = 25;
  std::vector<ide::chain_step> table = recording_table(std::make_index_sequence<COUNT>());
  failing_step = COUNT;
  // The number of steps already started is taken at the moment of the report. "Communications
  // before 0" means its step had not yet run; a report made after the step would say 1.
  ide::set_chain_stage_report([](const char* stage) {
    reported_stages.push_back(std::string(stage) + " before " + std::to_string(started_steps.size()));
  });
  for (int chain = 1; chain <= 3; ++chain) {
    // Both lists are emptied for each chain, so the numbering begins at 0 again for chain 3.
    started_steps.clear();
    reported_stages.clear();
    ASSERT_EQ(0, ide::run_chain(chain, nullptr, table.data(), table.size()));
    std::vector<std::string> expected;
    // `n` counts only named steps, and it equals the number of started steps because chain 1 has
    // no names at all while every step of chains 2 and 3 has one. An unnamed step added among them
    // would make `n` fall behind.
    for (size_t i = 0, n = 0; i < COUNT; ++i)
      if (table[i].chain == chain && *table[i].stage) expected.push_back(std::string(table[i].stage) + " before " +
                                                                        std::to_string(n++));
    EXPECT_EQ(expected, reported_stages) << chain;
  }
  // The report is set outside this test's own objects and would otherwise stay in place for later
  // tests in the process.
  ide::set_chain_stage_report(nullptr);
}

TEST(IdeCommandLine, JoinArguments) {
  // The program's name is counted but left out of the result. A word with a blank is quoted whole,
  // while an option is quoted only around its value.
  const char* arguments[] = {"CadrelIDE", "/nogui", "/runscript:/tmp/my script.cx", "plain word", "x"};
  EXPECT_EQ("/nogui /runscript:\"/tmp/my script.cx\" \"plain word\" x", ide::join_arguments(5, arguments));
  // Absolute file names stay file names for the frame's parser; options
  // whose value is one do not change.
  const char* files[] = {"CadrelIDE", "/tmp/a.cx", "/home/u/my notes.txt", "/result:/tmp/r.txt", "/x"};
  // "/tmp/a.cx" holds no blank and is quoted only because of its leading slash; in
  // "/result:/tmp/r.txt" the slash belongs to the value, so nothing is added.
  EXPECT_EQ("\"/tmp/a.cx\" \"/home/u/my notes.txt\" /result:/tmp/r.txt /x", ide::join_arguments(5, files));
}

}  // namespace

namespace {

// A command line handed to a running instance: relative file names move
// into the handing instance's folder (a leading one quoted, as the parser
// takes a word starting with '/' for an option); options, addresses, drive
// letters and names already absolute stay as written.
TEST(IdeHandOver, RelativeFileNamesNameTheHandingFolder) {
  struct row {
    const char* text;
    const char* handed;
  };
  // Not every value that looks like a file moves: those of /scriptparams and the unknown
  // /NoSuchVerb stay, while /openfile, /runscript, /project and /result take the folder. /OpenFile
  // shows that case is ignored in matching but kept in the output. Runs of blanks are kept, and an
  // option with an empty value gains no folder.
  const row rows[] = {
      {"notes.txt", "\"/home/u/work/notes.txt\""},
      {"sub/notes.txt /newinstance", "\"/home/u/work/sub/notes.txt\" /newinstance"},
      {"\"my notes.txt\"", "\"/home/u/work/my notes.txt\""},
      {"\"/tmp/a.cx\"", "\"/tmp/a.cx\""},
      {"/openfile:a.htm /openfile:/abs/b.htm", "/openfile:/home/u/work/a.htm /openfile:/abs/b.htm"},
      {"/OpenFile:\"two words.htm\"", "/OpenFile:\"/home/u/work/two words.htm\""},
      {"/runscript:s.cx /scriptparams:a.txt", "/runscript:/home/u/work/s.cx /scriptparams:a.txt"},
      {"/project:p.qpj /result:r.txt", "/project:/home/u/work/p.qpj /result:/home/u/work/r.txt"},
      {"/openfile:C:\\docs\\a.htm /openfile:\\\\server\\a.htm", "/openfile:C:\\docs\\a.htm /openfile:\\\\server\\a.htm"},
      {"/openfile:https://example.com/a.htm", "/openfile:https://example.com/a.htm"},
      {"/nogui /NoSuchVerb:x.txt /openmenu", "/nogui /NoSuchVerb:x.txt /openmenu"},
      {"  a.txt   /openfile:", "  \"/home/u/work/a.txt\"   /openfile:"},
      {"", ""},
  };
  // The folder has no closing slash here, so one is put in: "sub/notes.txt" becomes
  // "/home/u/work/sub/notes.txt".
  for (const row& r : rows) EXPECT_EQ(r.handed, ide::hand_over_text(r.text, "/home/u/work")) << r.text;
  // A folder given with its delimiter gives the same names.
  EXPECT_EQ("\"/home/u/work/a.txt\"", ide::hand_over_text("a.txt", "/home/u/work/"));
}

}  // namespace
