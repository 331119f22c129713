// The EDGAR module's command verbs through the command line's dispatcher:
// the result and error lines of the verbs that need little of their own,
// the project checks that come before every verb that opens a project, and
// the listings written to the result file or to OutFile.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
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
#include "Modules/EDGAR/shell/tests/verbs_test_host.h"
#include "tests/support/scratch_folder.h"

namespace verbs_tests {

using namespace verbs_testing;
using verb_commands_test = verbs_host;

TEST_F(verb_commands_test, LinesAndAnswers) {
  const struct {
    std::string arguments;
    std::string lines;
    int answer;
  } rows[] = {
      {"/GetFormTemplate", "Error: Function Not Complete\nResult: 0x86000000\n", ERROR_FUNCTION_NOT_SUPPORTED},
      {"/Validate /type:pdf /infile:" + q(folder + "/a.htm"),
       "Error: Invalid Output 'Type' Parameter\nResult: 0x84000000\n", ERROR_SYNTAX},
      {"/Validate /infile:" + q(folder + "/a.htm") + " /project:" + q(folder + "/p.pqp"),
       "Error: Conflicting Parameters 'Project'/'Infile'\nResult: 0x80000000\n", ERROR_SOFT},
      // Missing or relative projects: severe, but no "Internal Error" line.
      {"/GetProjectProperties /project:a.pqp", "Error: Parameter Missing Path 'Project'\nResult: 0xC6000000\n",
       ERROR_PARAMETER},
      {"/Submit", "Error: Parameter Missing 'Project'\nResult: 0xC6000000\n", ERROR_PARAMETER},
      // Nothing to extract: nothing is saved over the target.
      {"/ExtractEDGARArchive /project:" + q(folder + "/x.pqp"),
       "Error: Function Not Complete\nResult: 0x86000000\n", ERROR_FUNCTION_NOT_SUPPORTED},
      {"/GetDocumentList /project:" + q(folder + "/p.txt"),
       "Error: Unknown File Type 'Project'\nResult: 0xC6000000\n", ERROR_PARAMETER},
      {"/GetSeriesClassList", "Result: 0x00000000\n", 1},
      {"/GetDocumentTypeList", "Error: Parameter Required 'FormType'\nResult: 0x84000000\n", ERROR_SYNTAX},
      // Letter for letter: the library names the form in upper case.
      {"/GetDocumentTypeList /FormType:10-k", "Error: Invalid Value for 'FormType'\nResult: 0x84000000\n",
       ERROR_SYNTAX},
      {"/GetDocumentTypeList /FormType:CORRESP",
       "Document Type: CORRESP\nDocument Type: COVER\nDocument Type: GRAPHIC\nResult: 0x00000000\n", 1},
      {"/DecompressEIS", "Error: InFile Required Parameter\nResult: 0x84000000\n", ERROR_SYNTAX},
  };
  file("p.txt", "plain words\n");
  for (const auto& r : rows) {
    SCOPED_TRACE(r.arguments);
    int answer = 0;
    EXPECT_EQ(run(r.arguments, &answer), r.lines);
    EXPECT_EQ(answer, r.answer);
  }
  EXPECT_FALSE(std::filesystem::exists(folder + "/x.pqp"));
}

// The lines the dispatcher writes around a verb.
TEST_F(verb_commands_test, RequestDateAndCommandLineLines) {
  int answer = 0;
  const std::string whole = run_whole("/GetSeriesClassList", &answer);
  std::istringstream lines(whole);
  std::string request, date, command, result;
  std::getline(lines, request);
  std::getline(lines, date);
  std::getline(lines, command, '\n');
  EXPECT_EQ(request, "Request: GetSeriesClassList\r");
  EXPECT_TRUE(std::regex_match(date, std::regex("Date: [0-9]{2}/[0-9]{2}/[0-9]{2,4} [0-9]{2}:[0-9]{2}:[0-9]{2}\r"))) << date;
  EXPECT_EQ(command.rfind("Command Line: ", 0), 0u) << command;
  EXPECT_NE(command.find("/GetSeriesClassList"), std::string::npos);
  EXPECT_NE(whole.find("Result: 0x00000000\r\n"), std::string::npos) << whole;
}

TEST_F(verb_commands_test, ProjectsOpenAndSave) {
  const std::string project = make_project("p.pqp", "/infile:" + q(file("a.htm")));
  int answer = 0;
  // A project that opens: the verb itself is not supported, no line.
  EXPECT_EQ(run("/GetProjectProperties /project:" + q(project), &answer), "Result: 0x86000000\n");
  EXPECT_EQ(answer, ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_EQ(run("/PutFormData /project:" + q(project), &answer),
            "Error: Function Not Complete\nResult: 0x86000000\n");
  // A project that is not there.
  const std::string missing = run("/GetDocumentList /project:" + q(folder + "/none.pqp"), &answer);
  EXPECT_LT(answer, 0);
  EXPECT_EQ(missing.rfind("Message: Unable to Open Project " + folder + "/none.pqp\nError: ", 0), 0u) << missing;
  EXPECT_NE(missing.find("\nResult: 0x85"), std::string::npos) << missing;  // the file error itself
  EXPECT_EQ(missing.find("Unknown"), std::string::npos) << missing;
  EXPECT_FALSE(std::filesystem::exists(folder + "/none.pqp"));

  // ConvertProject: to a compressed project, from it to submission XML
  // (the compressed one unchanged), and with a ".txt" OutFile back to
  // Project itself.
  const std::string eis = folder + "/p.eis";
  EXPECT_EQ(run("/ConvertProject /project:" + q(project) + " /outfile:" + q(eis), &answer), "Result: 0x00000000\n");
  ASSERT_TRUE(std::filesystem::exists(eis));
  const std::string packed = read_text(eis);
  const std::string xml = folder + "/p.xml";
  EXPECT_EQ(run("/ConvertProject /project:" + q(eis) + " /outfile:" + q(xml), &answer), "Result: 0x00000000\n");
  EXPECT_EQ(read_text(eis), packed);
  const std::string submission = read_text(xml);
  EXPECT_NE(submission.find("<cor:submissionType>10-K</cor:submissionType>"), std::string::npos) << submission.substr(0, 2000);
  std::filesystem::last_write_time(eis, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  const auto before = std::filesystem::last_write_time(eis);
  EXPECT_EQ(run("/ConvertProject /project:" + q(eis) + " /outfile:" + q(folder + "/p.txt"), &answer),
            "Result: 0x00000000\n");
  EXPECT_NE(std::filesystem::last_write_time(eis), before);
  EXPECT_FALSE(std::filesystem::exists(folder + "/p.txt"));
  // The compressed project written back still opens with its document.
  EXPECT_NE(run("/GetDocumentList /project:" + q(eis), &answer).find("Document Relative Name: a.htm\n"),
            std::string::npos);
}

TEST_F(verb_commands_test, ProjectsThatDoNotLoadAreNotSavedBack) {
  const std::string broken = file("b.pqp", "<?xml version=\"1.0\"?>\n<!doctype pqp public \"~//QVX//DTD PROJECT 3X\">\n<pqp><oops");
  const std::string before = read_text(broken);
  int answer = 0;
  const std::string lines = run("/UpdateDocuments /project:" + q(broken), &answer);
  EXPECT_LT(answer, 0) << lines;
  EXPECT_EQ(read_text(broken), before) << lines;
  const std::string eis = file("c.eis", "not compressed at all");
  run("/SetEntryProperties /DocumentNumber:1 /parameters:\"Entry Comment: x\" /project:" + q(eis), &answer);
  EXPECT_LT(answer, 0);
  EXPECT_EQ(read_text(eis), "not compressed at all");
}

TEST_F(verb_commands_test, ValidateExports) {
  const std::string project = make_project("p.pqp", "/infile:" + q(file("a.htm")));
  int answer = 0;
  // Into the result file between its markers, in each of the four forms.
  for (const char* type : {"text", "html", "xml", "csv"}) {
    SCOPED_TRACE(type);
    const std::string lines = run(std::string("/Validate /type:") + type + " /project:" + q(project), &answer);
    EXPECT_EQ(answer, 1) << lines;
    const size_t start = lines.find(":----Start Output----:\n");
    const size_t end = lines.find("\n\n:----End Output----:\n");
    ASSERT_NE(start, std::string::npos) << lines;
    ASSERT_NE(end, std::string::npos) << lines;
    EXPECT_LT(start, end);
    EXPECT_NE(lines.find("Validation Complete:"), std::string::npos) << lines;
  }
  // OutFile ".html": HTML, as without a Type.
  const std::string html = folder + "/v.html";
  EXPECT_EQ(run("/Validate /project:" + q(project) + " /outfile:" + q(html), &answer), "Result: 0x00000000\n");
  EXPECT_NE(read_text(html).find("<"), std::string::npos);
  EXPECT_NE(read_text(html).find("Validation Complete:"), std::string::npos);
  // One file of its own, without a project.
  const std::string text = folder + "/v.txt";
  EXPECT_EQ(run("/Validate /infile:" + q(folder + "/a.htm") + " /outfile:" + q(text), &answer), "Result: 0x00000000\n");
  EXPECT_NE(read_text(text).find("Validation Complete:"), std::string::npos) << read_text(text);
  // A project without a form.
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
  EXPECT_EQ(lines, 1u + 207u + 1u);  // the form, the general types, the result
  EXPECT_NE(general.find("Document Type: EX-99.4o FORM OF ISP\nResult: 0x00000000\n"), std::string::npos);
  EXPECT_EQ(run("/GetDocumentTypeList /FormType:MODULE", &answer).rfind("Document Type: TYPE1\n", 0), 0u);
  // A Regulation A form: its own 36 types.
  const std::string rega = run("/GetDocumentTypeList /FormType:1-A", &answer);
  EXPECT_EQ(rega.rfind("Document Type: 1-A\nDocument Type: COVER\nDocument Type: CORRESP\nDocument Type: GRAPHIC\n"
                       "Document Type: EX1SA-1 UNDR AGMT\n",
                       0),
            0u)
      << rega;
  lines = 0;
  for (char c : rega) lines += c == '\n';
  EXPECT_EQ(lines, 1u + 36u + 1u);

  const std::string outfile = folder + "/forms.txt";
  EXPECT_EQ(run("/GetFormTypeList /outfile:" + q(outfile), &answer), "Result: 0x00000000\n");
  const std::string listed = read_text(outfile);
  const qvxedgar_man& forms = qvxedgar_man::instance();
  ASSERT_GT(forms.get_form_count(), 0);
  EXPECT_EQ(listed.rfind(std::string("Form Type: ") + forms.get_form(0)->name + "\r\n", 0), 0u);
  size_t count = 0;
  for (size_t at = listed.find("Form Type: "); at != std::string::npos; at = listed.find("Form Type: ", at + 1)) ++count;
  EXPECT_EQ(count, static_cast<size_t>(forms.get_form_count()));
}

// Command lines a caller may get wrong: long values, many items, parent
// steps in names, and a result file that cannot be made.
TEST_F(verb_commands_test, BadInput) {
  const std::string project = make_project("p.pqp", "/infile:" + q(file("a.htm")));
  const std::string saved = read_text(project);
  int answer = 0;
  const std::string long_value(10000, 'x');
  EXPECT_EQ(run("/InsertDocument /project:" + q(project) + " /infile:n.htm /Description:" + long_value, &answer),
            "Error: 'Description' Parameter Too Large\nResult: 0x84000000\n");
  EXPECT_EQ(run("/RenameDocument /project:" + q(project) + " /ExistingName:a.htm /NewName:" + long_value, &answer),
            "Error: 'NewName' Parameter Too Large\nResult: 0x84000000\n");
  EXPECT_EQ(run("/GetAcceptanceMessage /Accession:" + long_value, &answer),
            "Error: Parameter 'Accession' syntax error\nResult: 0x84000000\n");
  const std::string lost = run("/GetDocumentList /project:" + q(folder + "/" + long_value + ".pqp"), &answer);
  EXPECT_LT(answer, 0);
  EXPECT_NE(lost.find("Result: 0x"), std::string::npos);
  // Items up to what the command line keeps: the verb still answers; past
  // it the command line itself refuses the text.
  std::string many = "/GetFormData /project:" + q(project);
  for (int i = 0; i < 250; ++i) many += " /Item" + std::to_string(i) + ":v";
  const std::string crowded = run(many, &answer);
  EXPECT_EQ(answer, 1);
  EXPECT_NE(crowded.find("Form Type"), std::string::npos) << crowded.substr(0, 300);
  for (int i = 250; i < 300; ++i) many += " /Item" + std::to_string(i) + ":v";
  command_line too_many;
  EXPECT_LT(too_many.parse_command_line(many.c_str()), 0);
  EXPECT_TRUE(too_many.has_error());
  // A parent step names a file beside the project, no other.
  file("sub/c.htm");
  EXPECT_EQ(run("/RenameDocument /project:" + q(project) + " /ExistingName:a.htm /NewName:../a.htm", &answer),
            "Error: New and Existing paths must match\nResult: 0x80000000\n");
  EXPECT_EQ(run("/GetDocument /project:" + q(project) + " /infile:../a.htm", &answer),
            "Error: Syntax Error Parameter InFile (path specified)\nResult: 0x84000000\n");
  EXPECT_EQ(read_text(project), saved);
  // No result file: nothing is done.
  command_line line;
  const std::string text = "/DeleteDocument /DocumentNumber:1 /project:" + q(project) + " /result:" +
                           q(folder + "/missing/result.txt");
  ASSERT_EQ(line.parse_command_line(text.c_str()), 0);
  EXPECT_EQ(line.dispatch_verbs(text.c_str()), 0);
  EXPECT_EQ(read_text(project), saved);
  EXPECT_FALSE(std::filesystem::exists(folder + "/missing"));
}

// The document types by form: the lists of the module's string table,
// each in full.
TEST_F(verb_commands_test, DocumentTypeListsByForm) {
  const std::string nrsro_e = "CORRESP|GRAPHIC|EX-99.E1 NRSRO|EX-99.E2 NRSRO|EX-99.E3 NRSRO|EX-99.E4 NRSRO|"
                              "EX-99.E5 NRSRO|EX-99.E6 NRSRO|EX-99.E7 NRSRO|EX-99.E8 NRSRO|EX-99.E9 NRSRO";
  const std::string nrsro_f = "CORRESP|GRAPHIC|EX-99.Ra1 NRSRO|EX-99.Ra2 NRSRO|EX-99.Ra3 NRSRO|EX-99.Ra4 NRSRO|"
                              "EX-99.Ra5 NRSRO|EX-99.Ra6 NRSRO|EX-99.Ra6S NRSRO|EX-99.Ra7 NRSRO|EX-99.Ra7S NRSRO|"
                              "EX-99.Ra8 NRSRO";
  const struct {
    const char* form;
    std::string types;
  } rows[] = {
      {"CORRESP", "CORRESP|COVER|GRAPHIC"},
      {"DRSLTR", "DRSLTR|COVER|GRAPHIC"},
      {"IRANNOTICE", "IRANNOTICE|COVER|CORRESP|GRAPHIC"},
      {"NRSRO-WREG", "NRSRO-WREG|CORRESP|GRAPHIC"},
      {"NRSRO-CE", "NRSRO-CE|" + nrsro_e},
      {"NRSRO-UPD", "NRSRO-UPD|" + nrsro_e},
      {"NRSRO-FR", "NRSRO-FR|" + nrsro_f},
      {"SEGMENT", "TYPE1|COVER|CORRESP|GRAPHIC|EX-FILING FEES|EU-1|EX-1|EX-1.01"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.form);
    const std::string lines = run(std::string("/GetDocumentTypeList /FormType:") + r.form);
    std::string joined;
    std::istringstream in(lines);
    for (std::string l; std::getline(in, l);) {
      if (l.rfind("Document Type: ", 0) != 0) continue;
      if (!joined.empty()) joined += "|";
      joined += l.substr(15);
    }
    if (std::string(r.form) == "SEGMENT")
      EXPECT_EQ(joined.rfind(r.types, 0), 0u) << joined;
    else
      EXPECT_EQ(joined, r.types);
  }
  // Regulation A: 36 types, two of them ending with a blank.
  const std::string rega = run("/GetDocumentTypeList /FormType:1-A");
  EXPECT_EQ(count_of(rega, "Document Type: "), 37u);
  EXPECT_NE(rega.find("Document Type: EX1U-11 CONSENT \nDocument Type: EX1U-12 OPN CNSL \n"), std::string::npos);
  EXPECT_NE(rega.find("Document Type: EX1U-17 GNTR/ISSR\nDocument Type: ADD EXHB\nResult: 0x00000000\n"),
            std::string::npos);
  // The general list: 207 types from COVER to EX-99.4o FORM OF ISP.
  const std::string general = run("/GetDocumentTypeList /FormType:10-K");
  EXPECT_EQ(count_of(general, "Document Type: "), 208u);
  EXPECT_NE(general.find("Document Type: 10-K\nDocument Type: COVER\nDocument Type: CORRESP\nDocument Type: GRAPHIC\n"
                         "Document Type: EX-FILING FEES\nDocument Type: EU-1\nDocument Type: EX-1\n"),
            std::string::npos);
  for (const char* inside : {"EX-99.77Q2 ITEM 405", "EX-101.INS", "EX-2.01.SCH", "EX-99.3r FORM OF ISP"})
    EXPECT_EQ(count_of(general, std::string("Document Type: ") + inside + "\n"), 1u) << inside;
  EXPECT_EQ(count_of(general, "Document Type: EX-99.CERT\n"), 2u);  // the list names it twice
}

// Section 16 forms, let in by a forms file that allows them, have their
// own short list.
TEST_F(verb_commands_test, SectionSixteenDocumentTypes) {
  const std::string forms = "v\nskip\n# Allow Legacy Section 16\n[4]\nTemplate=Section16\nDescription=Changes\n"
                            "[10-K]\nTemplate=CoReg\nDescription=Annual\n";
  qvxedgar_man& library = qvxedgar_man::instance();
  ASSERT_EQ(library.load_forms_text(forms.data(), int(forms.size())), 0);
  const std::string lines = run("/GetDocumentTypeList /FormType:4");
  library.clear_forms_library();
  ASSERT_EQ(library.load_forms_library(EDGAR_FORMS_FILE), 0);
  EXPECT_EQ(lines,
            "Document Type: 4\nDocument Type: COVER\nDocument Type: CORRESP\nDocument Type: GRAPHIC\n"
            "Document Type: EX-24\nDocument Type: EX-99\nResult: 0x00000000\n");
}

TEST_F(verb_commands_test, DecompressEisWritesBesideItsSource) {
  const std::string text = "<?xml version=\"1.0\"?>\r\n<edgarSubmission/>\r\n";
  xStringPool pool("verb test");
  ASSERT_GE(pool.append_string(text.data(), static_cast<int>(text.size())), 0);
  mem_object block;
  ASSERT_EQ(qvxedgar::sf_compress_file(&pool, &block, nullptr), 0);
  const std::string source = folder + "/a.eis";
  std::ofstream(source, std::ios::binary)
      .write(static_cast<const char*>(block.acd.pointer), static_cast<std::streamsize>(block.acd.used));
  int answer = 0;
  EXPECT_EQ(run("/DecompressEIS /infile:" + q(source), &answer), "Result: 0x00000000\n");
  EXPECT_EQ(read_text(folder + "/a.xml"), text);
  EXPECT_EQ(run("/DecompressEIS /infile:" + q(source) + " /outfile:" + q(folder + "/b.txt"), &answer),
            "Result: 0x00000000\n");
  EXPECT_EQ(read_text(folder + "/b.txt"), text);
  // A file that is no compressed project.
  std::ofstream(folder + "/bad.eis", std::ios::binary) << "not compressed";
  const std::string failed = run("/DecompressEIS /infile:" + q(folder + "/bad.eis"), &answer);
  EXPECT_LT(answer, 0);
  EXPECT_NE(failed.find("Error: Error decompressing file\n"), std::string::npos) << failed;
  // Written through the safe save: no partial output, an existing one kept.
  EXPECT_FALSE(std::filesystem::exists(folder + "/bad.xml"));
  write_text(folder + "/kept.txt", "kept");
  run("/DecompressEIS /infile:" + q(folder + "/bad.eis") + " /outfile:" + q(folder + "/kept.txt"), &answer);
  EXPECT_LT(answer, 0);
  EXPECT_EQ(read_text(folder + "/kept.txt"), "kept");
  // A source that cannot be opened: the source flag and the system error.
  run("/DecompressEIS /infile:" + q(folder + "/missing.eis"), &answer);
  EXPECT_EQ(static_cast<uint32_t>(answer) & 0xFFF00000u, 0xC4100000u);
}

}  // namespace verbs_tests
