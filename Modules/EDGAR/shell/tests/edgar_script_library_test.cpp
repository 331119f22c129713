// The EDGAR script group's library and compressed-project functions
// through a script host, with the handlers the module's start-up hands the
// group: a project compressed and expanded again, the codes of a missing
// source and an unwritable destination, the libraries cleared, merged into
// and exported in a folder of their own, and the library folder setting.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <cstdlib>
#include <cstring>

#include "FrameWork/Frame/frame/app_manager.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/script/tests/script_host.h"
#include "Modules/EDGAR/shell/edgar_script.h"
#include "Modules/EDGAR/shell/libraries/cik_library.h"
#include "Modules/EDGAR/shell/libraries/ro_library.h"
#include "Modules/EDGAR/shell/libraries/sc_library.h"
#include "Modules/EDGAR/shell/libraries/tests/library_test_support.h"
#include "Modules/EDGAR/shell/module_control.h"
#include "Modules/EDGAR/submission/form_select_dialog.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Platform/user_interface.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace {

namespace fs = std::filesystem;

// The script names are read once, by the first script the process runs.
const int edgar_library_group_registered = qvxedgar_script::script_register();

// Scripts and C++ code here work on the same library folder, which the base class supplies, so a
// test can compare the files' bytes before and after a script. Each test registers the module's
// script handlers again once the folder is set up. Bodies given to run reach the folder through a
// script define.
class edgar_script_library_test : public library_testing::LibraryFolder {
 protected:
  void SetUp() override {
    LibraryFolder::SetUp();
    qvxedgar_shell::register_script_handlers();
  }
  std::string run(const std::string& body) {
    // The define expands to a quoted text, so a body can write folder + "/project.gfp" and get a
    // full path.
    return script_testing::run_script("#define folder \"" + folder.string() + "\"\nint main() {\n" + body +
                                      "\nreturn 0;\n}\n");
  }
  // A CIK library of one entry, written by its own close.
  void make_cik_library() {
    // Silent keeps the library from asking questions while the test runs. A failed ASSERT in here
    // returns from this helper only, not from the test that called it.
    cik_library lib;
    lib.silent = 1;
    ASSERT_EQ(lib.open(1, 0), 0);
    ASSERT_EQ(lib.import_csv("CIK,Entry Name\r\n1234,Acme Widgets\r\n", 0), 0);
    // Set by hand, so that the write at close does not depend on whether the import marks the
    // library as changed.
    lib.modified = 1;
    ASSERT_EQ(lib.close(), 0);
  }
};

TEST_F(edgar_script_library_test, CompressedProjectsRoundTripAndTheirFailureCodes) {
  std::string project = "<?xml version=\"1.0\"?>\n<project>\n";
  // Five thousand nearly equal lines make a project of 178,933 bytes that compresses well; the
  // size check further down then asks for fewer than 44,733 bytes, a quarter of that.
  for (int i = 0; i < 5000; ++i) project += "  <field name=\"f" + std::to_string(i) + "\">value</field>\n";
  project += "</project>\n";
  test_files::write_file(folder / "project.gfp", project);
  // For the two failed expansions only the top twelve bits of the result are printed: C4000002
  // would show as C40. The lower bits are left out of the comparison, and the second number shows
  // that the last error equals the whole result.
  const std::string out = run(
      "int r;\n"
      "r = CompressEIS(folder + \"/project.gfp\", folder + \"/project.eis\");\n"
      "ConsolePrint(\"compress %08X %08X\\n\", r, GetLastError());\n"
      "r = DecompressEIS(folder + \"/project.eis\", folder + \"/back.gfp\");\n"
      "ConsolePrint(\"expand %08X %08X\\n\", r, GetLastError());\n"
      "r = DecompressEIS(folder + \"/missing.eis\", folder + \"/none.gfp\");\n"
      "ConsolePrint(\"missing source %03X %d\\n\", (r >> 20) & 0xFFF, GetLastError() == r);\n"
      "r = DecompressEIS(folder + \"/project.eis\", folder + \"/no/such/folder/x.gfp\");\n"
      "ConsolePrint(\"unwritable destination %03X %d\\n\", (r >> 20) & 0xFFF, GetLastError() == r);\n"
      "SetLastError(0);\n"
      "r = CompressEIS(folder + \"/missing.gfp\", folder + \"/m.eis\");\n"
      "ConsolePrint(\"missing project %08X, last error %08X\\n\", r, GetLastError());\n");
  // The missing project is the one case where the two codes part: the function returns C4000002
  // while the last error stays at the 0 set just before.
  EXPECT_EQ(out,
            "compress 00000000 00000000\n"
            "expand 00000000 00000000\n"
            "missing source C41 1\n"
            "unwritable destination C42 1\n"
            "missing project C4000002, last error 00000000\n");
  EXPECT_EQ(test_files::read_file(folder / "back.gfp"), project);
  EXPECT_LT(fs::file_size(folder / "project.eis"), project.size() / 4);
  // A failed call must not leave an empty or partial destination file behind; this holds for
  // expanding and, on the next line, for compressing.
  EXPECT_FALSE(fs::exists(folder / "none.gfp"));
  EXPECT_FALSE(fs::exists(folder / "m.eis"));
}

TEST_F(edgar_script_library_test, ClearImportAndExport) {
  make_cik_library();
  // Both files are kept as bytes, the entries and the control file, so that a refused call that
  // rewrote either one would show.
  const std::string before = test_files::read_file(folder / "cikdata.bin");
  const std::string control = test_files::read_file(folder / "libctrl.bin");

  // Out-of-range selectors and a failed import leave every file alone.
  std::string out = run(
      "int r;\n"
      "r = EDGARClearLibrary(3);\n"
      "ConsolePrint(\"clear 3: %08X %08X\\n\", r, GetLastError());\n"
      "r = EDGARClearLibrary(-1);\n"
      "ConsolePrint(\"clear -1: %08X\\n\", r);\n"
      "r = EDGARImportLibrary(0, \"Name Only\\r\\nAcme\\r\\n\");\n"
      "ConsolePrint(\"bad import: %08X %08X\\n\", r, GetLastError());\n"
      "ConsolePrint(\"export 7: '%s' %08X\\n\", EDGARExportLibrary(7), GetLastError());\n");
  // The selectors 3, -1 and 7 lie outside the range at either end and give 87000000. A text whose
  // only column is "Name Only" passes the selector check and fails in the import with 84000000.
  EXPECT_EQ(out,
            "clear 3: 87000000 87000000\n"
            "clear -1: 87000000\n"
            "bad import: 84000000 84000000\n"
            "export 7: '' 87000000\n");
  EXPECT_EQ(test_files::read_file(folder / "cikdata.bin"), before);
  EXPECT_EQ(test_files::read_file(folder / "libctrl.bin"), control);
  // The refused calls must not create a series and class file as a side effect either.
  EXPECT_FALSE(fs::exists(folder / "scdata.bin"));

  // A merge adds to the entry there; the export shows both; the series and
  // class library has no CSV export.
  out = run(
      "string t;\n"
      "ConsolePrint(\"import: %08X\\n\", EDGARImportLibrary(EAL_CIK_LIBRARY, \"CIK,Entry Name\\r\\n77,Beta Corp\\r\\n\"));\n"
      "t = EDGARExportLibrary(EAL_CIK_LIBRARY);\n"
      "ConsolePrint(\"Acme %d, Beta %d, 0000000077 %d\\n\", FindInString(t, \"Acme Widgets\") >= 0,\n"
      "             FindInString(t, \"Beta Corp\") >= 0, FindInString(t, \"0000000077\") >= 0);\n"
      "SetLastError(0);\n"
      "ConsolePrint(\"series export: '%s' %08X\\n\", EDGARExportLibrary(EAL_SC_LIBRARY), GetLastError());\n");
  // CIK 77 goes in as two digits and comes out padded to ten, 0000000077. Acme is still there, so
  // the import merged and did not replace. Exporting the series and class library gives an empty
  // text with no error, so a caller cannot take the last error as the sign of a missing export.
  EXPECT_EQ(out,
            "import: 00000000\n"
            "Acme 1, Beta 1, 0000000077 1\n"
            "series export: '' 00000000\n");
  // The library is not left silent: its own callers get their questions.
  EXPECT_EQ(cik_library::module_library().silent, 0);
  // This object is shared by the whole module, so a flag the script functions changed and did not
  // put back would alter how later users of the library behave.
  EXPECT_EQ(cik_library::module_library().auto_convert, 0);

  // Clearing empties the CIK library; the series and class library takes
  // an import of its own and is cleared too.
  out = run(
      "ConsolePrint(\"clear: %08X\\n\", EDGARClearLibrary(EAL_CIK_LIBRARY));\n"
      "ConsolePrint(\"left: %d\\n\", FindInString(EDGARExportLibrary(EAL_CIK_LIBRARY), \"Acme\") >= 0);\n"
      "ConsolePrint(\"series import: %08X\\n\", EDGARImportLibrary(EAL_SC_LIBRARY,\n"
      "    \"Trust CIK,Trust Name,Series ID,Series Name,Class ID,Class Name,Ticker\\r\\n42,Acme Funds,,,,,\\r\\n,Acme Funds,S000000001,Growth,,,\\r\\n\"));\n"
      "ConsolePrint(\"series clear: %08X\\n\", EDGARClearLibrary(EAL_SC_LIBRARY));\n");
  // The import lists the trust in one row and its series in the next, with the trust's CIK left
  // empty in the second.
  EXPECT_EQ(out,
            "clear: 00000000\n"
            "left: 0\n"
            "series import: 00000000\n"
            "series clear: 00000000\n");
  // The result is checked through a library object of the test's own, opened after the script has
  // ended, and not through the object the script functions use. A result of -1 from find_series
  // means no such series.
  sc_library series;
  series.silent = 1;
  ASSERT_EQ(series.open(0, 1), 0);
  EXPECT_EQ(series.find_series("S000000001"), -1);
  series.close();
}

TEST_F(edgar_script_library_test, ReportingOwnerLibraryIsImportedExportedAndCleared) {
  // The header comes from the library's own constant, but the row below is written by position
  // with 18 values, so a change of columns in the constant needs the same change in the row.
  const std::string header = ro_library::EXPORT_HEADER;
  std::string out = run(
      "string t;\n"
      "ConsolePrint(\"import: %08X\\n\", EDGARImportLibrary(EAL_RO_LIBRARY, \"" + header +
      "\\r\\n1234,,Doe John,1 Main St,,Springfield,IL,62701,789,Acme Corp,N,Y,N,N,,,John Doe,ACME\\r\\n\"));\n"
      "t = EDGARExportLibrary(EAL_RO_LIBRARY);\n"
      "ConsolePrint(\"header %d, owner %d, issuer %d\\n\", FindInString(t, \"Reporting Owner CIK,\") == 0,\n"
      "             FindInString(t, \"Doe John\") > 0, FindInString(t, \"Acme Corp\") > 0);\n");
  // The header has to be at position 0 of the export, while the owner and the issuer only have to
  // come somewhere after it.
  EXPECT_EQ(out, "import: 00000000\nheader 1, owner 1, issuer 1\n");
  // The file must exist before its bytes are taken as the reference for the failed import.
  ASSERT_TRUE(fs::exists(folder / "rodata.bin"));

  // A failed import leaves the file as it was; clearing empties it.
  const std::string before = test_files::read_file(folder / "rodata.bin");
  // The text has a header and a row, but its one column, "Colour", is none the import can use.
  out = run(
      "ConsolePrint(\"bad import: %08X\\n\", EDGARImportLibrary(EAL_RO_LIBRARY, \"Colour\\r\\nblue\\r\\n\"));\n");
  EXPECT_EQ(out, "bad import: 84000000\n");
  EXPECT_EQ(test_files::read_file(folder / "rodata.bin"), before);
  out = run(
      "ConsolePrint(\"clear: %08X\\n\", EDGARClearLibrary(EAL_RO_LIBRARY));\n"
      "ConsolePrint(\"left: %d\\n\", FindInString(EDGARExportLibrary(EAL_RO_LIBRARY), \"Doe John\") >= 0);\n");
  EXPECT_EQ(out, "clear: 00000000\nleft: 0\n");
  // As with the CIK library, the shared object must not stay silent after the calls.
  EXPECT_EQ(ro_library::module_library().silent, 0);
}

TEST_F(edgar_script_library_test, LibraryFolderSetting) {
  // The current folder is read before and after each attempt. The bare word "plain" is refused
  // with 85000000 and must leave the old folder in force; folder + "/other" is accepted at once,
  // though the test does not create it.
  const std::string out = run(
      "ConsolePrint(\"%d\\n\", EDGARGetLibraryFolder() == folder);\n"
      "ConsolePrint(\"%08X %08X\\n\", EDGARSetLibraryFolder(\"plain\"), GetLastError());\n"
      "ConsolePrint(\"%d\\n\", EDGARGetLibraryFolder() == folder);\n"
      "ConsolePrint(\"%08X\\n\", EDGARSetLibraryFolder(folder + \"/other\"));\n"
      "ConsolePrint(\"%d\\n\", EDGARGetLibraryFolder() == folder + \"/other\");\n");
  EXPECT_EQ(out, "1\n85000000 85000000\n1\n00000000\n1\n");
}


// EDGARSelectForm over a frame whose form list holds three forms.
class edgar_script_select_form_test : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The last argument 0 means do not overwrite: a Qt platform already chosen in the environment
    // is kept, and otherwise the windows need no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Loaded once for the suite into the shared instance; SetUp then builds a form list of its own
    // for each test.
    ASSERT_EQ(qvxedgar_man::instance().load_forms_library(EDGAR_FORMS_FILE), 0);
  }
  void SetUp() override {
    qvxedgar_shell::register_script_handlers();
    // A process-wide switch, so TearDown has to turn it off again.
    platform::ui_set_quiet(true);
    qvxedgar_form_select::set_sort_mode(0);
    // Room for eight records is asked for and three are used. The list works in raw bytes, so
    // every step below has to use the same FORM_RECORD_SIZE.
    ASSERT_EQ(frame.form_list.alloc(app_manager::FORM_RECORD_SIZE, "Forms", "test", 8), 0);
    for (const char* name : {"8-K", "10-Q", "10-K"}) {
      void* at = nullptr;
      // Growing the list may move it, so both the start address and the header are fetched again
      // for each name.
      ASSERT_GE(frame.form_list.auto_realloc(&at, 1), 0);
      mem_acd_s* d = frame.form_list;
      // The address handed back is the start of the list, and the count of used records gives the
      // offset: the third name, with used at 2, goes two record sizes in.
      char* record = static_cast<char*>(at) + static_cast<size_t>(d->used) * app_manager::FORM_RECORD_SIZE;
      // The whole record is zeroed first because only the name, which sits at its start, is filled
      // in.
      std::memset(record, 0, app_manager::FORM_RECORD_SIZE);
      std::strcpy(record, name);
      // The count is raised by hand; without it the next name would overwrite this record.
      d->used++;
    }
    // Taken only after the last record is added, since an earlier pointer could be left behind
    // when the list grows. It points into the list itself, so the sort below reorders the list's
    // own records.
    frame.sorted_forms = frame.form_list.get_pointer();
    // The count 3 must match the number of names in the loop above. Sorting uses the forms
    // library's own name comparison and not plain text order.
    std::qsort(frame.sorted_forms, 3, app_manager::FORM_RECORD_SIZE, [](const void* a, const void* b) {
      return qvxedgar_man::compare_forms_by_name(static_cast<const edgar_form_s*>(a),
                                                 static_cast<const edgar_form_s*>(b));
    });
  }
  void TearDown() override {
    // The frame is a member that dies with the test, so the global pointer to it has to be cleared
    // here.
    qvxedgar_shell::app_record()->amc = nullptr;
    platform::ui_set_quiet(false);
  }
  static std::string run(const std::string& body) {
    return script_testing::run_script("int main() {\nstring s[];\n" + body + "\nreturn 0;\n}\n");
  }
  // Each test gets a new fixture object, and with it a new frame whose form list starts out empty.
  app_manager frame;
};

TEST_F(edgar_script_select_form_test, WithoutAFrameAndOutOfScope) {
  // Clears the frame so that the first call meets none; the pointer is set only after that script
  // has ended.
  qvxedgar_shell::app_record()->amc = nullptr;
  std::string out = run("ConsolePrint(\"'%s' %08X '%s'\\n\", EDGARSelectForm(), GetLastError(), GetLastErrorMessage());");
  EXPECT_EQ(out, "'' 86000001 'No frame infrastructure'\n");
  qvxedgar_shell::app_record()->amc = &frame;
  // No dialog opens for these (the watchdog would say so).
  const int result = modal_steps::run(std::vector<modal_steps::step_s>{}, [&] {
    // The form 10-K is in the frame's list but not in the scope of 10-Q and 8-K, which gives
    // 84000002. X-99 is passed with no scope and is not in the frame's list, which gives 84000001.
    out = run(
        "s[0] = \"10-Q\";\n"
        "s[1] = \"8-K\";\n"
        "ConsolePrint(\"'%s' %08X '%s'\\n\", EDGARSelectForm(\"Pick\", \"10-K\", s), GetLastError(), GetLastErrorMessage());\n"
        "ConsolePrint(\"'%s' %08X '%s'\\n\", EDGARSelectForm(\"Pick\", \"X-99\"), GetLastError(), GetLastErrorMessage());\n");
    return 0;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(out,
            "'' 84000002 'Form not in scope list'\n"
            "'' 84000001 'Form not in application form list'\n");
  // A scope that is no list fails the statement.
  const script_testing::script_run refused = script_testing::run_keeping_errors(
      "int main() {\nstring t[][];\nt[0][0] = \"10-K\";\nEDGARSelectForm(\"Pick\", \"\", t);\nreturn 0;\n}\n");
  // The script runs with its errors kept, so the refusal shows as a nonzero result.
  EXPECT_NE(refused.result, 0);
}

TEST_F(edgar_script_select_form_test, ChoiceMadeInTheDialog) {
  qvxedgar_shell::app_record()->amc = &frame;
  std::string out;
  // The step is tied to the window titled "Pick a form", the same text the script passes as the
  // first argument. The script call blocks in the dialog while the step types and presses OK.
  int result = modal_steps::run(
      {{"Pick a form", [](HWND w) {
          HWND edit = win::GetDlgItem(w, qvxedgar_form_select::ID_FORM);
          win::SendMessageA(edit, win::EM_SETSEL, 0, -1);  // typed over the current form
          // The form is typed without its hyphen; the script still gets 10-Q, the name as the list
          // has it. The cast keeps a character from being widened as a negative number.
          for (const char* p = "10Q"; *p; ++p) win::SendMessageA(edit, win::WM_CHAR, static_cast<unsigned char>(*p), 0);
          // Posted and not sent, so the step returns before the dialog handles the button.
          win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
        }}},
      [&] {
        out = run("ConsolePrint(\"'%s' %08X\\n\", EDGARSelectForm(\"Pick a form\", \"10-K\"), GetLastError());");
        return 0;
      });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(out, "'10-Q' 00000000\n");
  // Cancelled: the empty text and the dialog's code.
  result = modal_steps::run(
      {{"Select Form Type", [](HWND w) { win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0); }}}, [&] {
        // Called with no arguments, the function opens its dialog under the title "Select Form
        // Type", which is the title the step above waits for.
        out = run("ConsolePrint(\"'%s' %08X\\n\", EDGARSelectForm(), GetLastError());");
        return 0;
      });
  EXPECT_EQ(out, "'' 82000000\n");
}

}  // namespace
