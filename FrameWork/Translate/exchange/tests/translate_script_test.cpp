// The "Translate" script group run by scripts on a host that registers it:
// its names and codes, ConvertFile's choice of conversion and its refusals,
// the conversions scripts add and the pre- and post-process hooks.
#include <gtest/gtest.h>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "Platform/user_interface.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>
#include <algorithm>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"
#include "FrameWork/Support/script/script_hooks.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/script/tests/script_host.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "tests/support/scratch_folder.h"

namespace {

// The group joins the name table before the first script of the program runs.
const int translate_group_registered = translate::script_register();

// Put before the script's main, so a test can assign to the global list and then call show. It
// reads the last error before it touches the array, then prints one line, such as: removed {}
// 81000000 Pre process hook not set.
const char* const HELPERS = R"(
string list[];
void show(string title) {
  int i;
  int e;
  string m;
  e = GetLastError();
  m = GetLastErrorMessage();
  printf("%s {", title);
  for (i = 0; i < ArrayGetAxisDepth(list); i++) {
    if (i > 0) { printf(","); }
    printf("\"%s\":\"%s\"", ArrayGetKeyName(list, i), list[i]);
  }
  printf("} %08X %s\n", e, m);
}
)";

// The conversion list and the two hooks belong to the whole process, not to a test. SetUp and
// TearDown therefore both reset them, so that a conversion or hook added by one script can't
// change what the next test finds.
struct translate_scripts : ::testing::Test {
  std::string folder = test_support::scratch_folder("translate_script_").string();
  void SetUp() override {
    // The registration ran while the program's statics were set up, where nothing could report a
    // failure, so its result is checked here.
    ASSERT_EQ(translate_group_registered, 0);
    std::filesystem::create_directories(folder);
    translate::initialize_conversion_list();
    *translate::pre_process_hook() = sl_hook_s{};
    *translate::post_process_hook() = sl_hook_s{};
  }
  void TearDown() override {
    // With an error code the removal does not throw, and the resets below still run when a file
    // can't be deleted.
    std::error_code left;
    std::filesystem::remove_all(folder, left);
    translate::initialize_conversion_list();
    *translate::pre_process_hook() = sl_hook_s{};
    *translate::post_process_hook() = sl_hook_s{};
  }
  // Returns the full path, which the tests paste into script text. The path comes back even when
  // the file could not be opened.
  std::string file(const std::string& name, const std::string& content) {
    const std::string path = folder + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
      std::fwrite(content.data(), 1, content.size(), f);
      std::fclose(f);
    }
    return path;
  }
  // The body becomes the inside of main, so it can hold statements and local variables but no
  // functions of its own. The answer is what the script printed.
  static std::string run(const std::string& body) {
    return script_testing::run_script(std::string(HELPERS) + "int main() {\n" + body + "\nreturn 0;\n}\n");
  }
  // Counts from entry 0 up to the first empty name, or to the end of a full list. The result is
  // also the index at which TranslateAddHook appends its next entry.
  static int in_use() {
    int n = 0;
    while (n < XLCL_ENTRY_COUNT && translate::conversion_list()[n].name[0]) ++n;
    return n;
  }
};

TEST_F(translate_scripts, NamesCodesAndDescriptions) {
  // Scripts are bound to these numbers through the name table, so a changed code is a failure even
  // when the name is still found.
  const struct {
    const char* name;
    uint32_t code;
  } rows[] = {{"ConvertFile", 0x5B000011},
              {"ExcelAddSheet", 0x5B000021},
              {"ExcelAddWorkbook", 0x5B000022},
              {"ExcelCreateObject", 0x5B000023},
              {"ExcelExport", 0x5B000024},
              {"ExcelExportDataSheet", 0x5B000025},
              {"ExcelExportDataView", 0x5B000026},
              {"TranslateAddHook", 0x5B000051},
              {"TranslateGetHook", 0x5B000052},
              {"TranslateGetPostProcessHook", 0x5B000062},
              {"TranslateGetPreProcessHook", 0x5B000061},
              {"TranslateSetPostProcessHook", 0x5B000064},
              {"TranslateSetPreProcessHook", 0x5B000063},
              {"ConvertCFFtoOTF", 0x5B000081},
              {"_GetPDFStats", 0x5B000101}};
  int count = 0;
  // The table has no count of its own; a row with an empty name ends it.
  for (const gtm_s_entry_s* row = translate::script_function_table(); row->name[0]; ++row) ++count;
  EXPECT_EQ(count, 15);
  // The table is put together by the first script run, or here.
  script_name_table::process()->build();
  for (const auto& r : rows) {
    uint32_t code = 0;
    EXPECT_EQ(script_name_table::process()->find(r.name, &code), 0) << r.name;
    EXPECT_EQ(code, r.code) << r.name;
  }
  // The buffer starts with text in it, and the second call finds the first description there. An
  // unknown code therefore has to write an empty string and not just leave the buffer alone.
  char text[64] = "x";
  translate::script_get_object_description(nullptr, 0x5B000001, text);
  EXPECT_STREQ(text, "Excel Export Object");
  translate::script_get_object_description(nullptr, 0x5B000002, text);
  EXPECT_STREQ(text, "");
  sl_dll_session_s session{};
  // A code of the group's range that no function has is answered with 0, and the dispatcher gets
  // by without arguments.
  EXPECT_EQ(translate::script_function_dispatch(&session, 0x5B000099, nullptr), 0);
  EXPECT_EQ(run("printf(\"%d %d %d %d\\n\", ExcelAddWorkbook(), ExcelExportDataSheet(), ExcelExportDataView(), "
                "TranslateGetHook());"),
            "0 0 0 0\n");
}

TEST_F(translate_scripts, ConvertFileChoosesAndRefuses) {
  const std::string csv = file("a.csv", "a,b\n1,2\n");
  const std::string html = file("a.htm", "<p>x</p>\n");
  // A pre-process hook tells which conversion was chosen by ending it.
  const std::string hooks = file("which.cx",
                                 "string which(string name, string s, string d, string f, int flags, string o) {\n"
                                 "  if (name == \"HTMLtoTidy\") { return \"ResultCode: ERROR_RANGE\"; }\n"
                                 "  return \"ResultCode: ERROR_CANCEL\";\n"
                                 "}\n");
  // The hook is written straight into its record, without TranslateSetPreProcessHook, so this test
  // does not depend on that function.
  std::snprintf(translate::pre_process_hook()->script_name, SL_HOOK_SCRIPT_NAME_SIZE, "%s", hooks.c_str());
  std::snprintf(translate::pre_process_hook()->hook_function, SL_HOOK_FUNCTION_SIZE, "%s", "which");
  const std::string out = folder + "/b.htm";
  // The first call picks its conversion by name, the second by the extensions of the two files.
  // The file a.qqq is not created, yet the answer is about its type. The pair of HTML and PDF has
  // two known types but no conversion between them. The last call passes a data sheet handle where
  // the others pass flags.
  const std::string script =
      "printf(\"%08X %s\\n\", ConvertFile(\"" + html + "\", \"" + out + "\", 0, \"ConversionName: HTMLtoTidy\"), GetLastErrorMessage());\n" +
      "printf(\"%08X\\n\", ConvertFile(\"" + html + "\", \"" + out + "\"));\n" +
      "printf(\"%08X %s\\n\", ConvertFile(\"" + html + "\", \"" + out + "\", 0, \"ConversionName: NoSuch\"), GetLastErrorMessage());\n" +
      "printf(\"%08X %s\\n\", ConvertFile(\"" + folder + "/a.qqq\", \"" + out + "\"), GetLastErrorMessage());\n" +
      "printf(\"%08X %s\\n\", ConvertFile(\"" + html + "\", \"" + folder + "/b.qqq\"), GetLastErrorMessage());\n" +
      "printf(\"%08X %s\\n\", ConvertFile(\"" + html + "\", \"" + folder + "/b.pdf\"), GetLastErrorMessage());\n" +
      "handle sheet;\nsheet = DataSheetCreate();\n"
      "printf(\"%08X\\n\", ConvertFile(\"" + csv + "\", \"" + folder + "/b.csv\", sheet));\n";
  // The hook turns the choice into a result: HTMLtoTidy ends with ERROR_RANGE, and a conversion of
  // another name with ERROR_CANCEL. Two different codes thus prove two different choices without a
  // conversion being run.
  const std::string expected = "87000000 Failed from import module.\n"  // ERROR_RANGE: the tidy conversion
                               "82000000\n"                             // ERROR_CANCEL: the HTMLtoHTML one
                               "86000000 Unable to Locate Conversion Name\n"
                               "8A000001 Unknown Source File Type\n"
                               "8A000002 Unknown Destination File Type\n"
                               "86000000 Unable to Determine Conversion Type\n"
                               "85000006\n";
  EXPECT_EQ(run(script), expected);
}

TEST_F(translate_scripts, AddHookDisablesReplacesAndRefuses) {
  const std::string conversion = file("conv.cx", "int convert(string s, string d, string f, int flags, string o) {\n  return 0;\n}\n");
  const std::string c = "\"" + conversion + "\"";
  // Taken before the script runs, this is the index the first new entry will get.
  const int end = in_use();
  // Formats can be passed as numbers or as FT_ names. The four calls on the last line each spoil
  // one argument: an empty name, a zero source format, an unknown format name and an empty
  // function name.
  const std::string script =
      // A built-in name: that entry is disabled, the new one appended.
      "printf(\"%08X %08X\\n\", TranslateAddHook(\"PDFtoHTML\", 4625, 6401, \"mine\", " + c + ", \"convert\"), GetLastError());\n"
      // The same name again: the script entry is replaced in place.
      "printf(\"%08X %08X\\n\", TranslateAddHook(\"pdftohtml\", \"FT_PDF\", \"FT_HTML\", \"again\", " + c + ", \"convert\"), GetLastError());\n"
      // The formats of an existing conversion, kept with flags 1.
      "printf(\"%08X %08X\\n\", TranslateAddHook(\"RTFagain\", 6404, 6145, \"\", " + c + ", \"convert\", 1), GetLastError());\n"
      "printf(\"%08X %08X %08X %08X\\n\", TranslateAddHook(\"\", 6404, 6145, \"\", " + c + ", \"f\"),"
      " TranslateAddHook(\"x\", 0, 6145, \"\", " + c + ", \"f\"), TranslateAddHook(\"x\", 6404, \"FT_NOSUCH\", \"\", " + c + ", \"f\"),"
      " TranslateAddHook(\"x\", 6404, 6145, \"\", " + c + ", \"\"));\n";
  char expected[512];
  // A successful call returns the new entry's code, which counts up from 20000000 even for a
  // replacement. The last error then carries the entry's index in its low bits beside flag bits:
  // with end at 40 the three values are 00060028, 00070028 and 00040029. The refusals are numbered
  // 1 to 4 in the order of their calls.
  std::snprintf(expected, sizeof expected, "20000000 %08X\n20000001 %08X\n20000002 %08X\n87000001 87000002 87000003 87000004\n",
                end | 0x60000, end | 0x70000, (end + 1) | 0x40000);
  EXPECT_EQ(run(script), expected);
  const xlcl_entry_s* list = translate::conversion_list();
  // The positions 16 here and 18 below follow from the order of the built-in conversions, so a
  // change of that order has to change these numbers too.
  EXPECT_NE(list[16].code & XLCL_DISABLED, 0u);
  EXPECT_STREQ(list[end].description, "again");
  // The replaced entry carries the code of the second call, so the code returned by the first one
  // no longer stands in the list.
  EXPECT_EQ(list[end].code, 0x20000001u);
  EXPECT_EQ(list[18].code & XLCL_DISABLED, 0u);
  // Three calls succeeded but only two entries were added, since the second call reused the entry
  // of the first.
  EXPECT_EQ(in_use(), end + 2);
  // The built-in conversion for this pair comes earlier in the list; the search has to pass over
  // it because it is disabled.
  EXPECT_EQ(translate::xlcl_find_by_format(FT_PDF, FT_HTML), end);
}

TEST_F(translate_scripts, AddHookOverflowsAtSixtyFour) {
  const std::string conversion = file("conv.cx", "int convert(string s, string d, string f, int flags, string o) {\n  return 0;\n}\n");
  // Worked out from the list and not written as a number, so the test still fills it exactly when
  // built-in conversions are added.
  const int room = XLCL_ENTRY_COUNT - in_use();
  // The loop adds S0, S1 and so on with flags 1, which leaves existing conversions enabled. The
  // last call goes without that flag, so it would be free to disable a matching entry if it were
  // not refused first.
  const std::string script = "int i;\nint r;\nfor (i = 0; i < " + std::to_string(room) +
                             "; i++) {\n  r = TranslateAddHook(\"S\" + FormatString(\"%d\", i), 4625, 10241, \"\", \"" +
                             conversion + "\", \"convert\", 1);\n}\n"
                             "printf(\"%08X %08X\\n\", TranslateAddHook(\"Last\", 6404, 10241, \"\", \"" + conversion +
                             "\", \"convert\"), GetLastError());\n";
  // On a full list the return value and the last error are the same code.
  EXPECT_EQ(run(script), "83000000 83000000\n");
  EXPECT_EQ(in_use(), XLCL_ENTRY_COUNT);
  // The refused call disabled nothing.
  for (int i = 1; i < XLCL_ENTRY_COUNT; ++i) EXPECT_EQ(translate::conversion_list()[i].code & XLCL_DISABLED, 0u) << i;
}

TEST_F(translate_scripts, HooksSetGetAndRemove) {
  const std::string hooks = file("hooks.cx", "int pre(string n, string s, string d, string f, int flags, string o) {\n  return 0;\n}\n");
  // Two empty strings remove a hook and count as success, while a script name with an empty
  // function name is refused.
  const std::string script =
      "printf(\"%08X\\n\", TranslateSetPreProcessHook(\"" + hooks + "\", \"pre\"));\n"
      "list = TranslateGetPreProcessHook();\nshow(\"pre\");\n"
      "printf(\"%08X\\n\", TranslateSetPreProcessHook(\"\", \"\"));\n"
      "list = TranslateGetPreProcessHook();\nshow(\"removed\");\n"
      "list = TranslateGetPostProcessHook();\nshow(\"post\");\n"
      "printf(\"%08X\\n\", TranslateSetPostProcessHook(\"" + hooks + "\", \"\"));\n"
      "printf(\"%08X\\n\", TranslateSetPostProcessHook(\"" + folder + "/missing.cx\", \"post\"));\n"
      "printf(\"%08X\\n\", TranslateSetPostProcessHook(\"hooks.cx\", \"post\"));\n";
  // Asking for a hook that is not set gives an empty list and an error with its own text for each
  // of the two hooks. The file time of a hook that has just been set is still zero.
  const std::string expected =
      "00000000\n"
      "pre {\"RelatedCode\":\"0\",\"RelatedID\":\"\",\"Flags\":\"0x00000000\",\"ScriptName\":\"" + hooks +
      "\",\"HookFunction\":\"pre\",\"ScriptFileTime\":\"0x0000000000000000\"} 00000000 \n"
      "00000000\n"
      "removed {} 81000000 Pre process hook not set.\n"
      "post {} 81000000 Post process hook not set.\n"
      "C6000002\n";
  const std::string output = run(script);
  // Only the output up to the refused empty function name is compared in full, because the line
  // after it depends on the system's error code.
  EXPECT_EQ(output.substr(0, expected.size()), expected);
  // A missing file answers the system's error; a bare name is not in the
  // folder of the test's script.
  EXPECT_NE(output.find("C6000002\n"), std::string::npos);
  // None of the three refused calls has left a script name in the post-process hook.
  EXPECT_EQ(translate::post_process_hook()->script_name[0], 0);
}

TEST_F(translate_scripts, ConvertCFFtoOTFWrapsTheProgram) {
  const std::string program = folder + "/test.cff";
  // Works on a copy, because the font is written beside its source when no destination is given:
  // test.cff becomes test.otf.
  std::filesystem::copy_file(std::string(CADREL_TEST_DATA) + "/cff/cadrel_test.cff", program,
                             std::filesystem::copy_options::overwrite_existing);
  const std::string font = folder + "/test.otf";
  // With an old font gone, the file opened further down can only come from this run.
  std::filesystem::remove(font);
  // The second call passes the new font as the source, so the name derived for its destination is
  // the source itself.
  const std::string script = "printf(\"%08X\\n\", ConvertCFFtoOTF(\"" + program + "\"));\n"
                             "printf(\"%08X\\n\", ConvertCFFtoOTF(\"" + font + "\"));\n"
                             "printf(\"%08X\\n\", ConvertCFFtoOTF(\"" + folder + "/missing.cff\", \"" + folder + "/m.otf\"));\n";
  const std::string output = run(script);
  // The source given as its own destination is refused; a missing one fails.
  EXPECT_EQ(output.substr(0, 18), "00000000\nC6000000\n") << output;
  EXPECT_NE(output.substr(18), "00000000\n");
  std::FILE* f = std::fopen(font.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char tag[4] = {};
  EXPECT_EQ(std::fread(tag, 1, 4, f), 4u);
  std::fclose(f);
  // These are the first four bytes of an OpenType font with CFF outlines. They are read after the
  // refused second call, so that call has not spoilt the file either.
  EXPECT_EQ(std::string(tag, 4), "OTTO");
  // The failed conversion leaves no destination file behind.
  EXPECT_FALSE(std::filesystem::exists(folder + "/m.otf"));
}

// The value of "Name: value" lines (poppler's "Name:   value" too).
std::string line_value(const std::string& text, const std::string& name) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // The lines of _GetPDFStats end in a carriage return and a line feed, and getline removes just
    // the second.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The name has to open the line and be followed at once by the colon; the first such line
    // wins.
    if (line.rfind(name + ":", 0) != 0) continue;
    // Skips the padding behind the colon, so "Pages:   4" gives "4". A name without a value gives
    // an empty string, a missing name "(none)", and the two stay distinct in a failure message.
    const size_t start = line.find_first_not_of(' ', name.size() + 1);
    return start == std::string::npos ? "" : line.substr(start);
  }
  return "(none)";
}

TEST_F(translate_scripts, PdfStatsAgreeWithPopplerAndQpdf) {
  if (!peer::have("pdfinfo") || !peer::have("qpdf")) GTEST_SKIP() << "pdfinfo or qpdf is not installed";
  // The first manuals of Debian's texlive documentation, in name order.
  std::vector<std::string> manuals;
  const std::filesystem::path docs = "/usr/share/doc/texlive-doc";
  std::error_code error;
  if (std::filesystem::is_directory(docs, error))
    for (const auto& entry : std::filesystem::recursive_directory_iterator(docs, error))
      if (entry.path().extension() == ".pdf") manuals.push_back(entry.path().string());
  // A directory walk has no fixed order; without the sort, the cut to 40 could keep different
  // files from run to run.
  std::sort(manuals.begin(), manuals.end());
  if (manuals.size() > 40) manuals.resize(40);
  // And the reader's own small files: the forms qpdf writes, both kinds of
  // encryption with an empty password and an incremental update.
  for (const char* name : {"aes_object_streams", "qpdf_compressed", "qpdf_linearized", "qpdf_object_streams",
                           "qpdf_plain", "rc4_40", "updated"})
    manuals.push_back(std::string(CADREL_TEST_DATA) + "/pdf/reader/" + name + ".pdf");
  int compared = 0;
  for (const std::string& manual_name : manuals) {
    const char* manual = manual_name.c_str();
    const std::string stats = run("printf(\"%s\", _GetPDFStats(\"" + std::string(manual) + "\"));");
    const std::string info = peer::output(std::string("pdfinfo '") + manual + "'");
    const std::string pages = peer::output(std::string("qpdf --show-npages '") + manual + "'");
    const std::string xref = peer::output(std::string("qpdf --show-xref '") + manual + "'");
    int xref_lines = 0;
    // qpdf writes one line per object, so the line feeds count the objects.
    for (char ch : xref) xref_lines += ch == '\n';
    // The header's version (pdfinfo shows the catalog's /Version where one overrides it).
    const std::string head = peer::read_file(manual).substr(0, 8);
    // The first eight bytes, such as "%PDF-1.4", are the header up to the version.
    EXPECT_EQ("%PDF-" + line_value(stats, "Version"), head) << manual;
    EXPECT_EQ(line_value(stats, "Pages"), line_value(info, "Pages")) << manual;
    // qpdf ends its number with a line feed, so one is added before the comparison.
    EXPECT_EQ(line_value(stats, "Pages") + "\n", pages) << manual;
    EXPECT_EQ(line_value(stats, "Objects"), std::to_string(xref_lines)) << manual;
    // pdfinfo lists the permissions behind "yes", so just the start of the value is tested.
    const bool encrypted = line_value(info, "Encrypted").rfind("yes", 0) == 0;
    EXPECT_EQ(line_value(stats, "Encrypted"), encrypted ? "Yes - Password is empty" : "No") << manual;
    ++compared;
  }
  EXPECT_EQ(compared, int(manuals.size()));
  // A file that is not a PDF gives an empty text and its error.
  const std::string text = file("not.pdf", "plain text\n");
  // The brackets make the empty text visible, and the error is checked for being set, not for its
  // value.
  EXPECT_EQ(run("string s;\ns = _GetPDFStats(\"" + text + "\");\nprintf(\"[%s] %d\\n\", s, GetLastError() != 0);"),
            "[] 1\n");
}

}  // namespace

namespace {

// A PDF whose page tree holds no page, with its cross-reference table.
std::string pdf_without_pages() {
  // The cross-reference table needs the byte offset of each object, so the offsets are noted while
  // the text grows. The first object starts at 9, right behind the header line.
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (const char* object : {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>"}) {
    offsets.push_back(pdf.size());
    // The offset has already been pushed, so the size of the vector is the object's number: 1 for
    // the catalog, 2 for the page tree.
    pdf += std::to_string(offsets.size()) + " 0 obj\n" + object + "\nendobj\n";
  }
  const size_t xref = pdf.size();
  // Three entries: the free entry 0 that opens a table, and the two objects. An entry has to be
  // exactly 20 bytes long, which is why a space stands before the line feed.
  pdf += "xref\n0 3\n0000000000 65535 f \n";
  for (size_t at : offsets) {
    char line[24];
    // The first object gives "0000000009 00000 n " and a line feed: 20 characters, which fit the
    // buffer together with the closing zero.
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", at);
    pdf += line;
  }
  pdf += "trailer\n<< /Size 3 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

TEST_F(translate_scripts, PdfStatsOfADocumentWithoutPages) {
  const std::string empty = file("empty.pdf", pdf_without_pages());
  // The reader's box says there is nothing to convert; the counts stand.
  test_boxes::box_texts().clear();
  // The runner answers the box in place of a user and keeps its text for the checks below. It is
  // taken out again right after the script, so the second half runs without it.
  mb::set_dialog_runner(test_boxes::answer_box<1>);
  const std::string stats = run("printf(\"%s|%d\", _GetPDFStats(\"" + empty + "\"), GetLastError());");
  mb::set_dialog_runner(nullptr);
  // The missing pages are no error: the last error is 0 and the other counts are still filled in.
  // Objects counts the two objects and not the free entry 0.
  EXPECT_EQ(stats, "Version: 1.4\r\nEncrypted: No\r\nTrailers: 1\r\nObjects: 2\r\nPages: 0\r\nFonts: 0\r\n|0");
  ASSERT_EQ(test_boxes::box_texts().size(), 1u);
  EXPECT_NE(test_boxes::box_texts()[0].find("PDF document did not contain any pages."), std::string::npos);
  // Without a window layer and without a terminal the box takes its default
  // at once and its text goes to standard error.
  platform::ui_set_quiet(false);
  ::testing::internal::CaptureStderr();
  const std::string again = run("printf(\"%s|%d\", _GetPDFStats(\"" + empty + "\"), GetLastError());");
  const std::string written = ::testing::internal::GetCapturedStderr();
  // The counts do not depend on how the box was shown or answered.
  EXPECT_EQ(again, stats);
  EXPECT_NE(written.find("PDF document did not contain any pages.  Nothing to convert."), std::string::npos) << written;
}

}  // namespace
