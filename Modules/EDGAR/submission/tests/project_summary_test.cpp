// The project summary of small fixture projects: the marks of required and
// empty fields, the hide settings, which sections appear, list numbering
// and the order of the share items, each compared with a golden file (read
// as a document by html5lib); and the template problems.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Print/proof/proof.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/filelist/open_project.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/files/file_io.h"
#include "Modules/EDGAR/submission/edgar_access_seam.h"
#include "Modules/EDGAR/submission/project_summary.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Platform/user_interface.h"

namespace {

namespace fs = std::filesystem;

// Three forms: an annual report with documents and co-registrants, a
// registration with co-registrants, fees and notifications, and a fee form
// with share lines.
const char* const summary_forms =
    "v\nskip\n"
    "[10-K]\nTemplate=CoReg\nTabs=D,C\nDescription=Annual report\n"
    "oFiler_sCIK=R\noFiler_sCCC=R\nsConName=O\nsConPhone=O\nbRetCopy=O\n"
    "oCoRegs_sCIK=R\noCoRegs_sCCC=R\noCoRegs_sNum=O\noDocs_sType=R\noDocs_sName=R\noDocs_sDesc=O\n"
    "[S-1]\nTemplate=CoReg_Fee\nTabs=C,FB,N\nDescription=Registration\n"
    "oFiler_sCIK=R\noFiler_sCCC=R\nsSubComName=O\noCoRegs_sCIK=R\noCoRegs_sCCC=O\n"
    "sPayorCIK=O\nsPayorCCC=O\nsFeeAmount=O\noOffers_sSecName=O\noOffers_sOffering=O\n"
    "oOffers_sAmntPerShare=O\noOffers_sPrice=O\nbOverrideInternet=O\noEmails_s=O\n"
    "[24F-2NT]\nTemplate=SingleFiler\nTabs=FF\nDescription=Fund fees\n"
    "oFiler_sCIK=R\noFiler_sCCC=R\nsPayorCIK=O\nsPayorCCC=O\nsFeeAmount=O\nbLastFiling=O\nsPaymentYear=O\n"
    "sPaymentFYE=O\noShares_sSalesProceeds=O\noShares_sRedeemedValCur=O\noShares_sRedeemedValPri=O\n"
    "oShares_sRedeemedValCrd=O\n"
    "[485BPOS]\nTemplate=SingleFiler_SC\nTabs=SB\nDescription=Fund amendment\n"
    "oFiler_sCIK=R\noFiler_sCCC=R\noExSeries_sSeriesID=O\noExSeries_sClassID=O\noExSeries_bAllClass=O\n"
    "oExSeries_bAllSeries=O\n";

// The access table below holds plain function pointers, which can't carry a fixture, so the
// running test's settings map is reached through this pointer. SetUp points it at the fixture's
// map and TearDown sets it back to null. summary_get dereferences it without a check, so the table
// must be installed only between those two.
std::map<std::string, std::string>* summary_settings = nullptr;
// A key that is not in the map reads as an empty string with return 0, so a test names only the
// settings it changes. snprintf cuts a long value to the buffer and still ends it with a null.
int summary_get(const char* key, char* buffer, size_t size) {
  auto found = summary_settings->find(key);
  std::snprintf(buffer, size, "%s", found == summary_settings->end() ? "" : found->second.c_str());
  return 0;
}
// Writes are accepted and dropped, so a summary can't change the map a test has prepared.
int summary_put(const char*, const char*) { return 0; }
// Downloads fail at once, which keeps the tests off the network.
int summary_download(const char*) { return ERROR_CONDITION; }
int summary_mode() { return 0; }
// The initialiser is positional: download, mode, get, put. The order has to follow the members of
// the struct.
const qvxedgar_access_s summary_access = {summary_download, summary_mode, summary_get, summary_put};

// String ids of the message boxes raised since the last clear, in order of appearance.
std::vector<int> summary_boxes;
// Takes the place of the dialog runner: it notes which message was raised and answers OK at once,
// so no test waits for a user.
int summary_capture_box(mb::mb_control_s* box) {
  summary_boxes.push_back(box->string_id);
  return mb::IDOK;
}

// Starts from new_filer rather than a zeroed struct, because a cleared filer has fields whose
// empty value is -1, not 0. Only the three text fields are then filled, each cut to its own size.
qvxedgar_filer_s summary_filer(const char* cik, const char* ccc, const char* name) {
  qvxedgar_filer_s filer = qvxedgar::new_filer();
  std::snprintf(filer.sCIK, sizeof filer.sCIK, "%s", cik);
  std::snprintf(filer.sCCC, sizeof filer.sCCC, "%s", ccc);
  std::snprintf(filer.sName, sizeof filer.sName, "%s", name);
  return filer;
}

class ProjectSummary : public ::testing::Test {
 protected:
  // The forms manager is a single shared instance, so the small library is loaded once for the
  // whole suite. A load that fails is reported here, before a test looks up a form name.
  static void SetUpTestSuite() {
    ASSERT_EQ(qvxedgar_man::instance().load_forms_text(summary_forms, static_cast<int>(std::strlen(summary_forms))),
              0);
  }
  // Puts the regular forms file back into the shared manager, so suites that run later in this
  // process don't see the four small forms.
  static void TearDownTestSuite() { qvxedgar_man::instance().load_forms_library(EDGAR_FORMS_FILE); }
  void SetUp() override {
    platform::ui_set_quiet(true);
    // The application flags are global. They are saved before the console bit is cleared, and
    // TearDown writes the saved value back whole.
    saved_flags = support::app()->flags;
    support::app()->flags &= ~mb::FLAG_CONSOLE;
    // Set before the access table is installed, since summary_get needs the map from its first
    // call on.
    summary_settings = &settings;
    qvxedgar_access::set(&summary_access);
    mb::set_dialog_runner(summary_capture_box);
    summary_boxes.clear();
    // The folder carries the test's name, so tests don't share files. Removing it first clears
    // what an earlier run left, and an output file read later can only come from this run.
    folder = fs::path(::testing::TempDir()) /
             ("summary_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  // Undoes SetUp and also the template path that TemplateProblems sets, which would otherwise
  // point later tests into that test's folder. GoogleTest calls it even when a fatal assertion
  // ended the test body early. The access table goes before the settings pointer is cleared, so
  // summary_get is never installed with a null map.
  void TearDown() override {
    qvxedgar_summary::set_template_path(nullptr);
    mb::set_dialog_runner(nullptr);
    qvxedgar_access::set(nullptr);
    summary_settings = nullptr;
    support::app()->flags = saved_flags;
    platform::ui_set_quiet(false);
  }
  // The summary of the model as written to a file.
  std::string summary(qvxedgar& model, proof* object, int* result = nullptr) {
    const std::string path = (folder / "summary.htm").string();
    HANDLE file = file::create(path.c_str(), file::FO_WRITE);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    // The result is kept until the file is closed, so the handle is released whether or not the
    // summary succeeded.
    const int r = model.create_summary(file, object);
    // Closed before the file is read back, so that the text returned is complete.
    file::close(file);
    // A caller that passes a result pointer judges the code itself, as TemplateProblems does for
    // an expected failure. Without one, anything but 0 fails the test.
    if (result) *result = r;
    else EXPECT_EQ(r, 0);
    return test_files::read_file(path);
  }
  // Compares with the golden file as documents (CADREL_WRITE_GOLDEN writes it).
  void expect_golden(const std::string& text, const char* golden) {
    const std::string golden_path = std::string(EDGAR_TEST_DATA) + "/" + golden;
    // With the variable set, the golden file is rewritten first, and the comparison below then
    // reads the text just written.
    if (std::getenv("CADREL_WRITE_GOLDEN")) test_files::write_file(golden_path, text);
    const std::string actual = (folder / golden).string();
    // The comparing script takes two paths, so the actual text is stored in the test folder under
    // the golden file's name, where it can also be looked at after a failure.
    test_files::write_file(actual, text);
    // Probes for a Python that can import html5lib. Where that fails, the texts are compared
    // character by character, which is stricter: a difference in markup that parses to the same
    // document then counts too.
    if (std::system("/usr/bin/python3 -c 'import html5lib' 2>/dev/null") != 0) {
      EXPECT_EQ(text, test_files::read_file(golden_path)) << golden;
      return;
    }
    // The single quotes keep a path with spaces together as one shell argument.
    const std::string command = "/usr/bin/python3 '" + std::string(EDGAR_TEST_DATA) + "/../compare_html.py' '" +
                                golden_path + "' '" + actual + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << golden;
  }
  static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  // The search resumes one character after each hit, so overlapping matches count as well: "aa"
  // occurs twice in "aaa". The labels counted here don't overlap themselves.
  static size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  // Filled by a test before it asks for a summary; it may also change between two summaries, as
  // the graphics test does.
  std::map<std::string, std::string> settings;
  fs::path folder;
  uint64_t saved_flags = 0;
};

TEST_F(ProjectSummary, RequiredFieldsAndCoregistrantNumbers) {
  qvxedgar model;
  ASSERT_EQ(model.set_form_name("10-K"), 0);
  // The CCC is left empty on purpose: it is required by this form, so it shows the mark of a
  // required field without a value, while the CIK beside it shows the mark of a filled one.
  model.oFiler = summary_filer("0000021076", "", "ACME CORP");
  std::snprintf(model.sConName, sizeof model.sConName, "Pat Doe");
  model.CoReg.push_back(summary_filer("0000000001", "aaaa#1aa", "FIRST CO"));
  model.CoReg.push_back(summary_filer("0000000002", "bbbb#2bb", "SECOND CO"));
  proof object;
  const std::string text = summary(model, &object);
  // Required and empty: bold and red with a star; required and filled: red.
  EXPECT_TRUE(has(text, "<td class=\"name\"><SPAN STYLE=\"color: red;\"><B>Filer CCC</B>*</SPAN></td>\r\n<td></td>"));
  EXPECT_TRUE(has(text, "<SPAN STYLE=\"color: red;\">Filer CIK*</SPAN></td>\r\n<td>0000021076 ACME CORP</td>"));
  // Optional and empty: bold only.
  EXPECT_TRUE(has(text, "<td class=\"name\"><B>Contact Phone</B></td>\r\n<td></td>"));
  EXPECT_TRUE(has(text, "<td class=\"name\">Contact Name</td>\r\n<td>Pat Doe</td>"));
  // List fields are numbered by entry.
  EXPECT_TRUE(has(text, "Coregistrant CIK 1*</SPAN></td>\r\n<td>0000000001 FIRST CO</td>"));
  EXPECT_TRUE(has(text, "Coregistrant CIK 2*</SPAN></td>\r\n<td>0000000002 SECOND CO</td>"));
  EXPECT_TRUE(has(text, "<th colspan=\"2\">Document Information</th>"));
  // No project is set, so the count is 0. The label has no bold tag before its star, which shows
  // that 0 is a value and not an empty field.
  EXPECT_TRUE(has(text, "File Count*</SPAN></td>\r\n<td>0</td>"));
  EXPECT_EQ(count(text, "<table class=\"summary\">"), 3u);
  expect_golden(text, "summary_10k.htm");
}

// The setting removes the name after the CIK of the filer and the co-registrants. The payor's name
// is printed all the same, so the two absent names and the one present name have to be checked
// together.
TEST_F(ProjectSummary, HiddenNamesKeepThePayorAndEmptyListsGiveOneSet) {
  settings["Hide Names on Summary"] = "1";
  qvxedgar model;
  ASSERT_EQ(model.set_form_name("S-1"), 0);
  model.oFiler = summary_filer("0000021076", "acme#1cc", "ACME CORP");
  model.CoReg.push_back(summary_filer("0000000001", "aaaa#1aa", "FIRST CO"));
  std::snprintf(model.sPayorCIK, sizeof model.sPayorCIK, "0000099999");
  std::snprintf(model.sPayorName, sizeof model.sPayorName, "PAYOR INC");
  std::snprintf(model.sPayorCCC, sizeof model.sPayorCCC, "payo#1cc");
  std::snprintf(model.sFeeAmount, sizeof model.sFeeAmount, "$1,234.00");
  model.bOverrideInternet = 1;
  proof object;
  // Hiding the CCCs is an option of the proof object, separate from the settings map that hides
  // the names. The bit is added with OR so that the object's other options stay as constructed.
  object.options |= PRF_HIDE_CCCS;
  const std::string text = summary(model, &object);
  EXPECT_TRUE(has(text, "<td>0000000001</td>"));
  EXPECT_FALSE(has(text, "FIRST CO"));
  EXPECT_FALSE(has(text, "ACME CORP"));
  EXPECT_TRUE(has(text, "Payor CIK</td>\r\n<td>0000099999 PAYOR INC</td>"));
  // Hidden protected data: CCCs as stars.
  EXPECT_TRUE(has(text, "Payor CCC</td>\r\n<td>**********</td>"));
  // The mask has ten stars for a code of eight characters, so it doesn't give away the length
  // either.
  EXPECT_FALSE(has(text, "payo#1cc"));
  // No offering, yet one set of offering items; no address, yet one item.
  EXPECT_EQ(count(text, "Offering Security Type 1"), 1u);
  EXPECT_FALSE(has(text, "Offering Security Type 2"));
  // The angle brackets tie the match to the whole label, so a longer number such as "E-mail 10"
  // would not count.
  EXPECT_EQ(count(text, ">E-mail 1<"), 1u);
  // The form's tabs are C, FB and N. Without a D tab the document section is absent altogether,
  // not merely empty.
  EXPECT_FALSE(has(text, "Document Information"));
  expect_golden(text, "summary_s1_hidden.htm");
}

TEST_F(ProjectSummary, ShareLinesInTheirOwnOrder) {
  qvxedgar model;
  ASSERT_EQ(model.set_form_name("24F-2NT"), 0);
  model.oFiler = summary_filer("0000021076", "acme#1cc", "ACME FUND");
  for (const char* amount : {"100.00", "200.00"}) {
    // The braces zero the line, so share fields the test doesn't set print as empty text.
    qvxedgar_shares_s line{};
    std::snprintf(line.sSalesProceeds, sizeof line.sSalesProceeds, "$%s", amount);
    std::snprintf(line.sRedeemedValCur, sizeof line.sRedeemedValCur, "cur %s", amount);
    std::snprintf(line.sRedeemedValPri, sizeof line.sRedeemedValPri, "pri %s", amount);
    std::snprintf(line.sRedeemedValCrd, sizeof line.sRedeemedValCrd, "crd %s", amount);
    model.Shares.push_back(line);
  }
  proof object;
  const std::string text = summary(model, &object);
  const char* const order[] = {"Shares Sales-Proceeds 1", "Shares Redeemed Value (Current) 1",
                               "Shares Redeemed Value (Prior) 1", "Shares Redeemed Value (Credits) 1",
                               "Shares Sales-Proceeds 2", "Shares Redeemed Value (Current) 2",
                               "Shares Redeemed Value (Prior) 2", "Shares Redeemed Value (Credits) 2"};
  // The search starts at the last label ahead of the share items, so an earlier mention of a share
  // label can't satisfy it.
  size_t at = text.find("Fiscal Year End");
  ASSERT_NE(at, std::string::npos);
  for (const char* label : order) {
    // Each search begins at the previous hit, so a label that appears too early is not found and
    // the test stops there. Starting on the hit itself is harmless, as no two labels in the list
    // are equal.
    const size_t next = text.find(label, at);
    ASSERT_NE(next, std::string::npos) << label;
    // Each group starts after a data spacer.
    if (std::strstr(label, "Sales-Proceeds"))
      EXPECT_NE(text.rfind("<td colspan=\"2\">&nbsp;</td>", next), std::string::npos);
    at = next;
  }
  EXPECT_TRUE(has(text, "Shares Redeemed Value (Prior) 2</td>\r\n<td>pri 200.00</td>"));
  EXPECT_FALSE(has(text, "Coregistrants"));
  EXPECT_FALSE(has(text, "Document Information"));
  expect_golden(text, "summary_24f2nt.htm");
}

// Documents come from the project's file list, built afresh; graphics are
// left out when the setting asks for it.
TEST_F(ProjectSummary, DocumentsFromTheProjectsFileList) {
  // Project and edit manager are declared before the model. Locals are destroyed in reverse order,
  // so both outlive the model that refers to the project.
  pdb_class pdb;
  edit_manager manager;
  pdb.set_project_filename((folder / "p.pqp").c_str());
  pdb.set_base_path((folder.string() + "/").c_str());
  ASSERT_EQ(manager.init(), 0);
  // The current edit manager and project are process-wide. Both are saved here and restored at the
  // end, because they are about to point at locals of this test.
  void* saved_manager = support::app()->edit_manager;
  support::app()->edit_manager = &manager;
  pdb_class* saved_project = project::set_pdb_class(&pdb);
  struct Document {
    const char* name;
    const char* type;
    const char* description;
  } documents[] = {{"annual.htm", "10-K", "Annual report"}, {"logo.jpg", "GRAPHIC", ""},
                   {"ex21.htm", "EX-21", "Subsidiaries"}};
  for (const Document& d : documents) {
    // The file must exist on disk under the base path set above. Its content is just its own name.
    test_files::write_file(folder / d.name, d.name);
    pdb_entry_s entry{};
    entry.name = const_cast<char*>(d.name);
    entry.file_type = 6401;
    entry.document_type = const_cast<char*>(d.type);
    entry.description = const_cast<char*>(d.description);
    entry.member_flags = 8;
    // Position -1 appends, so the list order is that of the table above: report, graphic, exhibit.
    // A negative result means that the entry was not taken.
    ASSERT_GE(pdb.insert_entry(&entry, -1), 0);
  }
  qvxedgar model;
  // The 0 leaves the project with the test. It lives on the stack, so the model must not delete
  // it.
  model.set_project(&pdb, 0);
  ASSERT_EQ(model.set_form_name("10-K"), 0);
  // The same model is summarised twice with only the setting changed, so nothing from the first
  // pass may linger in the second.
  for (const char* hide : {"0", "1"}) {
    settings["Hide Graphics on Summary"] = hide;
    proof object;
    const std::string text = summary(model, &object);
    // The count stays 3 in both passes: leaving a graphic out of the listing doesn't take it out
    // of the count.
    EXPECT_TRUE(has(text, "File Count*</SPAN></td>\r\n<td>3</td>")) << hide;
    EXPECT_TRUE(has(text, "Document Name 1*</SPAN></td>\r\n<td>annual.htm</td>")) << hide;
    EXPECT_TRUE(has(text, "Document Type 1*</SPAN></td>\r\n<td>10-K</td>")) << hide;
    EXPECT_TRUE(has(text, "Document Description 1</td>\r\n<td>Annual report</td>")) << hide;
    EXPECT_EQ(has(text, "logo.jpg"), hide[0] == '0') << hide;
    // Entries keep their place in the list: the exhibit is document 3.
    EXPECT_TRUE(has(text, "Document Name 3*</SPAN></td>\r\n<td>ex21.htm</td>")) << hide;
  }
  // Releases the file handles of the model's list while the project is still current.
  model.file_list.close_all_handles();
  project::set_pdb_class(saved_project);
  support::app()->edit_manager = saved_manager;
}

// Existing series: the series items count series, the class items count
// entries of the whole list.
TEST_F(ProjectSummary, ExistingSeriesAreNumberedBySeriesAndClassesByEntry) {
  qvxedgar model;
  ASSERT_EQ(model.set_form_name("485BPOS"), 0);
  // Columns are series ID, series name, class ID and class name. The first two rows share a
  // series, which is what makes the two numberings drift apart.
  const char* const pairs[][4] = {{"S000000001", "Growth", "C000000001", "A"},
                                  {"S000000001", "Growth", "C000000002", "B"},
                                  {"S000000002", "Income", "C000000003", "A"}};
  for (const auto& pair : pairs) {
    qvxedgar_series_s entry = qvxedgar::new_series();
    std::snprintf(entry.sSeriesID, sizeof entry.sSeriesID, "%s", pair[0]);
    std::snprintf(entry.sSeriesName, sizeof entry.sSeriesName, "%s", pair[1]);
    std::snprintf(entry.sClassID, sizeof entry.sClassID, "%s", pair[2]);
    std::snprintf(entry.sClassName, sizeof entry.sClassName, "%s", pair[3]);
    model.ExSer.push_back(entry);
  }
  proof object;
  const std::string text = summary(model, &object);
  // Row 1 opens series 1 and gives class 1. Row 2 has the same series, so it adds only class 2.
  // Row 3 opens series 2, but its class is number 3, since classes count rows and don't restart
  // with a series.
  const char* const order[] = {"Existing Series ID 1", "S000000001 (Growth)", "Existing Class ID 1",
                               "C000000001 (A)",       "Existing Class ID 2", "C000000002 (B)",
                               "Existing Series ID 2", "S000000002 (Income)", "Existing Class ID 3",
                               "C000000003 (A)"};
  size_t at = text.find("<th colspan=\"2\">Existing Series</th>");
  ASSERT_NE(at, std::string::npos);
  for (const char* part : order) {
    const size_t next = text.find(part, at);
    ASSERT_NE(next, std::string::npos) << part;
    at = next;
  }
  // Three rows but two distinct series, so a third series number would mean that rows were counted
  // instead.
  EXPECT_FALSE(has(text, "Existing Series ID 3"));
  EXPECT_FALSE(has(text, "Existing Class ID 4"));
}

TEST_F(ProjectSummary, TemplateProblems) {
  qvxedgar model;
  ASSERT_EQ(model.set_form_name("10-K"), 0);
  // A negative result accepts any negative code, and a negative box means that no message may
  // appear. The middle case returns 0 although it raises a message and writes nothing, so callers
  // can't tell that case from the result alone. The last case shows that data item markers alone
  // are enough, and that placeholder names match in any case.
  struct Case {
    const char* label;
    const char* template_text;  // null: no file
    int result;
    int box;
    bool empty;
  } cases[] = {
      {"missing file", nullptr, -1, 6165, true},
      {"no markers", "<html><body>{SubIgnore_fieldName_}</body></html>\r\n", 0, 6166, true},
      {"data item only", "<!-- DATAITEM -->\r\n  {subignore_FIELDNAME_}={SubIgnore_fieldData_} {Other}\r\n"
                         "\t<!-- ENDDATAITEM -->\r\n",
       0, -2, false},
  };
  for (const Case& c : cases) {
    const std::string path = (folder / "template.htm").string();
    // Removes the template of the case before; removing a file that isn't there is no error, so
    // the first case needs no exception.
    fs::remove(path);
    if (c.template_text) test_files::write_file(path, c.template_text);
    qvxedgar_summary::set_template_path(path.c_str());
    summary_boxes.clear();
    proof object;
    // Passed to summary so that the missing-file case is judged here and doesn't fail inside the
    // helper.
    int result = 0;
    const std::string text = summary(model, &object, &result);
    if (c.result < 0) EXPECT_LT(result, 0) << c.label;
    else EXPECT_EQ(result, c.result) << c.label;
    if (c.box >= 0) {
      // Fatal, because the next line reads element 0 and must not run on an empty vector.
      ASSERT_EQ(summary_boxes.size(), 1u) << c.label;
      EXPECT_EQ(summary_boxes[0], c.box) << c.label;
    } else {
      EXPECT_TRUE(summary_boxes.empty()) << c.label;
    }
    EXPECT_EQ(text.empty(), c.empty) << c.label;
    if (!c.empty) {
      // Only the first placeholder of a line is replaced; other braces stay.
      EXPECT_TRUE(has(text, "  <SPAN STYLE=\"color: red;\">Form Type*</SPAN>={SubIgnore_fieldData_} {Other}\r\n")) << text;
      // The marker lines steer the output and are not copied into it.
      EXPECT_FALSE(has(text, "DATAITEM"));
    }
  }
  // An invalid handle is refused with an error code, here with a null proof object as well.
  EXPECT_EQ(model.create_summary(INVALID_HANDLE_VALUE, nullptr), ERROR_CONDITION);
}

}  // namespace
