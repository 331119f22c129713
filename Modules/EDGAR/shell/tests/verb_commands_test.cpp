// The EDGAR module's command verbs through the command line's dispatcher:
// the result and error lines of the verbs that need little of their own,
// the project checks that come before every verb that opens a project, and
// the listings written to the result file or to OutFile.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameWork/Frame/frame/command_line.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Modules/EDGAR/shell/module_control.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Platform/user_interface.h"
#include "tests/support/scratch_folder.h"

namespace {

// Quotes a value so that a path with spaces stays one parameter on the command line. Quotes inside
// the value are not escaped, so callers must pass text without them.
std::string q(const std::string& value) { return "\"" + value + "\""; }

// Binary mode keeps CR and LF as they are on disk, which the listing and decompression tests
// compare. A file that cannot be opened gives an empty string instead of an error, so a missing
// file shows up as a mismatch in the caller.
std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

struct verb_commands_test : ::testing::Test {
  static void SetUpTestSuite() {
    int index = -1;
    // Registers the module only if the dispatcher does not already route one of its verbs to it.
    // The index is an out parameter whose value is not read here.
    if (app_control::get_dll_control_class_for_verb("GetFormTypeList", &index) != &qvxedgar_shell::module_control()) {
      ASSERT_EQ(qvxedgar_man::set_app_data(support::app(), 1), 0);  // the forms library's entry forwards
    }
    ASSERT_EQ(qvxedgar_man::instance().load_forms_library(EDGAR_FORMS_FILE), 0);
  }
  void SetUp() override {
    platform::ui_set_quiet(true);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    platform::ui_set_quiet(false);  // later tests read the boxes' text on stderr
    // The error_code overload reports a failed removal in `left` instead of throwing, so a
    // leftover file cannot fail a test whose checks have passed.
    std::error_code left;
    std::filesystem::remove_all(folder, left);
  }
  // The result file's lines after the request, date and command-line
  // lines, with LF line ends.
  std::string run(const std::string& text, int* answer) {
    // The previous command's file goes first; otherwise a verb that wrote nothing would be judged
    // by old lines.
    std::filesystem::remove(result_name);
    command_line line;
    EXPECT_EQ(line.parse_command_line((text + " /result:" + q(result_name)).c_str()), 0);
    *answer = line.dispatch_verbs(nullptr);
    // The result must be closed before it is read back, or lines still buffered could be missing.
    line.result_close();
    std::string kept, l;
    std::istringstream lines(read_text(result_name));
    while (std::getline(lines, l)) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      // These header lines vary with the clock and the scratch path, so exact comparison needs
      // them gone. rfind with position 0 is a prefix test: it matches at the start of the line or
      // not at all.
      if (l.rfind("Request:", 0) == 0 || l.rfind("Date:", 0) == 0 || l.rfind("Command Line:", 0) == 0) continue;
      kept += l + "\n";
    }
    return kept;
  }
  std::string folder = test_support::scratch_folder("edgar_verbs_").string();
  // Built from `folder`, so it must stay declared after it: members are initialised in declaration
  // order.
  std::string result_name = folder + "/result.txt";
};

// The answer and the printed Result are checked separately because they differ on success:
// /GetSeriesClassList answers 1 while its line reads 0x00000000.
TEST_F(verb_commands_test, LinesAndAnswers) {
  const struct {
    std::string arguments;
    std::string lines;
    int answer;
  } rows[] = {
      {"/GetFormTemplate", "Error: Function Not Complete\nResult: 0x86000000\n", ERROR_FUNCTION_NOT_SUPPORTED},
      {"/PutFormData /project:" + q(folder + "/a.pqp"), "Result: 0x86000000\n", ERROR_FUNCTION_NOT_SUPPORTED},
      // Missing or relative projects: severe, but no "Internal Error" line.
      {"/GetProjectProperties /project:a.pqp", "Error: Parameter Missing Path 'Project'\nResult: 0xC6000000\n",
       ERROR_PARAMETER},
      {"/Submit", "Error: Parameter Missing 'Project'\nResult: 0xC6000000\n", ERROR_PARAMETER},
      {"/ExtractEDGARArchive", "Error: Parameter Missing 'Project'\nResult: 0xC6000000\n", ERROR_PARAMETER},
      {"/GetSeriesClassList", "Result: 0x00000000\n", 1},
      {"/GetDocumentTypeList", "Error: Parameter Required 'FormType'\nResult: 0x84000000\n", ERROR_SYNTAX},
      // Letter for letter: the library names the form in upper case.
      {"/GetDocumentTypeList /FormType:10-k", "Error: Invalid Value for 'FormType'\nResult: 0x84000000\n",
       ERROR_SYNTAX},
      {"/GetDocumentTypeList /FormType:CORRESP",
       "Document Type: CORRESP\nDocument Type: COVER\nDocument Type: GRAPHIC\nResult: 0x00000000\n", 1},
      {"/DecompressEIS", "Error: InFile Required Parameter\nResult: 0x84000000\n", ERROR_SYNTAX},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.arguments);
    int answer = 0;
    EXPECT_EQ(run(r.arguments, &answer), r.lines);
    EXPECT_EQ(answer, r.answer);
  }
}

TEST_F(verb_commands_test, NoResultFileDoesNothing) {
  command_line line;
  ASSERT_EQ(line.parse_command_line(("/Submit /project:" + q(folder + "/a.eis")).c_str()), 0);
  EXPECT_EQ(qvxedgar_shell::module_control().verb_process_command(22, "Submit", nullptr, &line), 0);
  EXPECT_EQ(qvxedgar_shell::module_control().verb_process_command(12, "GetFormTypeList", nullptr, &line), 0);
}

TEST_F(verb_commands_test, ListingsGoToTheResultFileOrOutFile) {
  int answer = 0;
  const std::string general = run("/GetDocumentTypeList /FormType:10-K", &answer);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(general.rfind("Document Type: 10-K\nDocument Type: COVER\n", 0), 0u) << general;
  size_t lines = 0;
  for (char c : general) lines += c == '\n';
  // 209 lines in all, so a type dropped or listed twice changes the count even when the first and
  // last lines still match.
  EXPECT_EQ(lines, 1u + 207u + 1u);  // the form, the general types, the result
  // Pins the end of the list: the last type is followed directly by the result line.
  EXPECT_NE(general.find("Document Type: EX-99.4o FORM OF ISP\nResult: 0x00000000\n"), std::string::npos);
  EXPECT_EQ(run("/GetDocumentTypeList /FormType:MODULE", &answer).rfind("Document Type: TYPE1\n", 0), 0u);
  // A Regulation A form: its own 36 types.
  const std::string rega = run("/GetDocumentTypeList /FormType:1-A", &answer);
  EXPECT_EQ(rega.rfind("Document Type: 1-A\nDocument Type: COVER\nDocument Type: CORRESP\nDocument Type: GRAPHIC\n"
                       "Document Type: EX1SA-1 UNDR AGMT\n",
                       0),
            0u)
      << rega;
  // The counter is reused from the 10-K listing and must start again from zero; the expected total
  // here is 38.
  lines = 0;
  for (char c : rega) lines += c == '\n';
  EXPECT_EQ(lines, 1u + 36u + 1u);

  const std::string outfile = folder + "/forms.txt";
  // With an OutFile the listing leaves the result file, where just the result line remains.
  EXPECT_EQ(run("/GetFormTypeList /outfile:" + q(outfile), &answer), "Result: 0x00000000\n");
  const std::string listed = read_text(outfile);
  const qvxedgar_man& forms = qvxedgar_man::instance();
  ASSERT_GT(forms.get_form_count(), 0);
  // The OutFile is read raw, so its CR LF line ends are visible here; run() strips the CR from
  // result lines.
  EXPECT_EQ(listed.rfind(std::string("Form Type: ") + forms.get_form(0)->name + "\r\n", 0), 0u);
  size_t count = 0;
  // Each search restarts one character past the last match, so the loop moves on and ends at npos.
  for (size_t at = listed.find("Form Type: "); at != std::string::npos; at = listed.find("Form Type: ", at + 1)) ++count;
  EXPECT_EQ(count, static_cast<size_t>(forms.get_form_count()));
}

TEST_F(verb_commands_test, DecompressEisWritesBesideItsSource) {
  const std::string text = "<?xml version=\"1.0\"?>\r\n<edgarSubmission/>\r\n";
  xStringPool pool("verb test");
  // The compressed source is made by the library itself, so the test is a round trip and needs no
  // stored sample.
  ASSERT_GE(pool.append_string(text.data(), static_cast<int>(text.size())), 0);
  mem_object block;
  ASSERT_EQ(qvxedgar::sf_compress_file(&pool, &block, nullptr), 0);
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the verb opens it.
  const std::string source = folder + "/a.eis";
  std::ofstream(source, std::ios::binary)
      .write(static_cast<const char*>(block.acd.pointer), static_cast<std::streamsize>(block.acd.used));
  int answer = 0;
  EXPECT_EQ(run("/DecompressEIS /infile:" + q(source), &answer), "Result: 0x00000000\n");
  // Without an OutFile the output takes the source's folder and base name with the extension .xml:
  // a.eis gives a.xml.
  EXPECT_EQ(read_text(folder + "/a.xml"), text);
  EXPECT_EQ(run("/DecompressEIS /infile:" + q(source) + " /outfile:" + q(folder + "/b.txt"), &answer),
            "Result: 0x00000000\n");
  EXPECT_EQ(read_text(folder + "/b.txt"), text);
  // A file that is no compressed project.
  std::ofstream(folder + "/bad.eis", std::ios::binary) << "not compressed";
  const std::string failed = run("/DecompressEIS /infile:" + q(folder + "/bad.eis"), &answer);
  EXPECT_LT(answer, 0);
  EXPECT_NE(failed.find("Error: Error decompressing file\n"), std::string::npos) << failed;
  // A source that cannot be opened: the source flag and the system error.
  run("/DecompressEIS /infile:" + q(folder + "/missing.eis"), &answer);
  // The mask keeps the top 12 bits and drops the low 20, where the system's own error number may
  // differ: 0xC4100002 would pass as 0xC4100000. The cast makes the negative answer unsigned
  // before masking.
  EXPECT_EQ(static_cast<uint32_t>(answer) & 0xFFF00000u, 0xC4100000u);
}

}  // namespace
