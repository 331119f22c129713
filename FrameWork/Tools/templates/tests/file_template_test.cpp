// File templates: the template list's records and its skip rules, and a
// template file loaded over a new document (and refused for an edited one).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/templates/file_template.h"
#include "Platform/process.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace {

// A static list behind a function, because the message box runner is a plain function and cannot
// reach the fixture's members. SetUp empties it, so each test sees its own boxes.
std::vector<std::string>& template_boxes() {
  static std::vector<std::string> shown;
  return shown;
}
// Stands in for the message box: the text is kept for the checks, and the answer is OK at once, so
// no box waits for a user.
int template_record_box(mb::mb_control_s* box) {
  template_boxes().push_back(box->text);
  return mb::IDOK;
}

// Base of all the fixtures here. It puts a private application record and the recording box runner
// in place for one test and takes them out again afterwards.
class FileTemplate : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    template_boxes().clear();
    mb::set_dialog_runner(template_record_box);
    record = std::make_unique<dll_control_s>();
    record->cs_size = APP_RECORD_SIZE;
    // The previous record has to be read before the new one replaces it, or TearDown would have
    // nothing to put back.
    saved_record = html_tools::app();
    html_tools::keep_app_record(record.get());
  }
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    // The fixture's own record is destroyed with the fixture, after TearDown, so the global
    // pointer must be moved off it here.
    html_tools::keep_app_record(saved_record);
  }
  // Reads a list and reduces it to the template names, in list order. A failed read is reported
  // without ending the test, and the names then fail to match as well.
  std::vector<std::string> names(const char* text) {
    std::vector<file_template_s> list;
    EXPECT_GE(file_template::read_list(text, &list), 0);
    std::vector<std::string> out;
    for (const auto& t : list) out.push_back(t.name);
    return out;
  }
  std::unique_ptr<dll_control_s> record;
  dll_control_s* saved_record = nullptr;
};

TEST_F(FileTemplate, ListRecordsAndSkippedLines) {
  // One line for each rule: an ordinary record, an empty first field, a leading '-', a line
  // holding "Beta", a blank line, and a quoted name whose comma belongs to the field. With both
  // flags off, the first and the last remain.
  const char* list =
      "10-K,Annual Report,Form 10-K|for the year,forms/10k.htm,K\r\n"
      ",No name,,x.htm,\r\n"
      "-Separator,,,,\r\n"
      "S-1 Beta,Registration,New form,forms/s1.htm,S\r\n"
      "\r\n"
      "\"8-K, current\",Current Report,,/abs/8k.htm,\r\n";
  EXPECT_EQ(names(list), (std::vector<std::string>{"10-K", "8-K, current"}));
  std::vector<file_template_s> read;
  ASSERT_EQ(file_template::read_list(list, &read), 2);
  EXPECT_STREQ(read[0].title, "Annual Report");
  // The '|' in the list has become a line break within the record.
  EXPECT_STREQ(read[0].description, "Form 10-K\nfor the year");
  EXPECT_STREQ(read[0].file, "forms/10k.htm");
  EXPECT_STREQ(read[0].extra, "K");
  // Beta lines with the beta-functions or the developer flag.
  record->ebf_flag = 1;
  EXPECT_EQ(names(list), (std::vector<std::string>{"10-K", "S-1 Beta", "8-K, current"}));
  record->ebf_flag = 0;
  record->dev_flag = 1;
  // The developer flag alone has the same effect as the beta flag, giving three records again.
  EXPECT_EQ(names(list).size(), 3u);
  record->dev_flag = 0;
  // Here the word stands in the title and in lower case, while "S-1 Beta" had it capitalised in
  // the name: the rule looks at the line, not at one field, and ignores case.
  EXPECT_EQ(names("only,beta line,,x,\n"), std::vector<std::string>{});
}

TEST_F(FileTemplate, HugeFieldsAreCutToTheirRecord) {
  // The name has 300 characters for an array of 64 and the title 9000 for one of 128, so 63 and
  // 127 are kept, each with its terminating zero.
  const std::string line = std::string(300, 'n') + "," + std::string(9000, 't') + ",d,f,e\n";
  std::vector<file_template_s> read;
  ASSERT_EQ(file_template::read_list(line.c_str(), &read), 1);
  EXPECT_EQ(std::string(read[0].name).size(), sizeof read[0].name - 1);
  EXPECT_EQ(std::string(read[0].title).size(), sizeof read[0].title - 1);
  // Null text is an error, unlike text without usable lines, which gives a count of 0.
  EXPECT_EQ(file_template::read_list(nullptr, &read), ERROR_PARAMETER);
}

TEST_F(FileTemplate, LoadsOnlyIntoANewDocument) {
  const std::string file = ::testing::TempDir() + "file_template_test.htm";
  // Binary mode writes the "\r\n" pairs just as they stand here.
  std::ofstream(file, std::ios::binary) << "<HTML>\r\n<BODY>form</BODY>\r\n</HTML>";
  mapped_data document;
  // An assertion, not an expectation: nothing below makes sense without a mapped document.
  ASSERT_EQ(document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, 6401, 0), 0);
  ASSERT_EQ(file_template::load_template(&document, file.c_str()), 0);
  EXPECT_EQ(document_text(document), "<HTML>\n<BODY>form</BODY>\n</HTML>");
  // The document has now been edited: a second template is refused.
  EXPECT_EQ(file_template::load_template(&document, file.c_str()), ERROR_CONDITION);
  // The refusal must leave the first template's text as it was.
  EXPECT_EQ(document_text(document), "<HTML>\n<BODY>form</BODY>\n</HTML>");
  document.map_close();

  // A second, unedited document is needed, as the first would be refused for its edits before the
  // missing file mattered.
  mapped_data fresh;
  ASSERT_EQ(fresh.map_new(MD_MAP_SILENT | MD_MAP_UNDO, 6401, 0), 0);
  // A missing file is a severe failure of the file layer: its code, no text.
  EXPECT_LT(file_template::load_template(&fresh, (file + ".missing").c_str()), 0);
  EXPECT_EQ(document_text(fresh), "");
  // With no edit counted the document still passes as new, so another template could be loaded
  // into it after the failure.
  EXPECT_EQ(fresh.total_edits, 0u);
  fresh.map_close();
}

// Lists and files in a template folder of the program's record.
class FileTemplateFolder : public FileTemplate {
 protected:
  void SetUp() override {
    FileTemplate::SetUp();
    // The process id in the name keeps test runs that go on at the same time out of each other's
    // folder.
    folder = ::testing::TempDir() + "file_template_folder_" + std::to_string(platform::current_process_id()) + "/";
    std::system(("mkdir -p '" + folder + "forms'").c_str());
    // The file named by "Gone" is never created, so this record reads well but does not resolve.
    std::ofstream(folder + "forms.csv", std::ios::binary)
        << "10-K,Annual Report,Form 10-K,forms/10k.htm,K\r\nGone,Missing,,forms/none.htm,\r\n";
    // The file of this record exists, so the beta rule alone decides whether the list has a usable
    // template.
    std::ofstream(folder + "betaonly.csv", std::ios::binary) << "S-1,Beta form,,forms/10k.htm,\r\n";
    std::ofstream(folder + "forms/10k.htm", std::ios::binary) << "<HTML></HTML>";
    // The whole array is saved, not just its string, so TearDown restores it byte for byte.
    std::memcpy(saved_path, support::app()->template_path, sizeof saved_path);
    std::snprintf(support::app()->template_path, sizeof support::app()->template_path, "%s", folder.c_str());
    // The pointer is saved, not the text. Tests aim it at arrays on their own stack.
    saved_params = support::app()->c_function_params;
  }
  void TearDown() override {
    std::memcpy(support::app()->template_path, saved_path, sizeof saved_path);
    // The test's local arrays are gone by the time TearDown runs, so the pointer must not stay on
    // them.
    support::app()->c_function_params = saved_params;
    std::system(("rm -rf '" + folder + "'").c_str());
    FileTemplate::TearDown();
  }
  std::string folder;
  char saved_path[sizeof(dll_control_s::template_path)];
  char* saved_params = nullptr;
};

TEST_F(FileTemplateFolder, TemplateParameterChoosesWithoutADialog) {
  EXPECT_EQ(file_template::has_templates("forms"), 1);
  // The list is found, but its one line is skipped for the word "Beta".
  EXPECT_EQ(file_template::has_templates("betaonly"), 0);
  record->ebf_flag = 1;
  EXPECT_EQ(file_template::has_templates("betaonly"), 1);
  record->ebf_flag = 0;
  // A list that cannot be found counts as one without templates, not as an error.
  EXPECT_EQ(file_template::has_templates("no_such_list"), 0);

  // A writable array, because the parameter field is a char pointer that is not const.
  char missing[] = "Template: Missing";
  support::app()->c_function_params = missing;
  std::string path, extra, name;
  EXPECT_EQ(file_template::select_template("forms", &path, &extra, &name), ERROR_EOD);
  // An unknown name is reported through the return code alone, with no message box.
  EXPECT_TRUE(template_boxes().empty());

  char chosen[] = "Template: 10-K";
  support::app()->c_function_params = chosen;
  ASSERT_EQ(file_template::select_template("forms", &path, &extra, &name), 0);
  // The relative field "forms/10k.htm" has been joined to the folder that holds the list.
  EXPECT_EQ(path, folder + "forms/10k.htm");
  EXPECT_EQ(extra, "K");
  EXPECT_EQ(name, "10-K");

  // This name is in the list but its file does not exist, which is a different failure from an
  // unknown name: a box is shown.
  char gone[] = "Template: Gone";
  support::app()->c_function_params = gone;
  EXPECT_LT(file_template::select_template("forms", &path, &extra, &name), 0);
  ASSERT_FALSE(template_boxes().empty());
  // The message quotes the field as the list has it, not a full path.
  EXPECT_NE(template_boxes().back().find("Unable to locate template \"forms/none.htm\""), std::string::npos)
      << template_boxes().back();
}

// ---- The template dialog ----

// What the dialog showed at one moment.
struct select_form_view {
  std::vector<std::string> entries;
  // Stays -1 until the dialog has been read, so an unread view cannot pass for one with the prompt
  // selected.
  int selected = -1;
  std::string title, description;
};

// Takes a copy of the controls while the window exists. The checks run after the dialog has
// closed, when there is no window left to ask.
select_form_view select_form_read(HWND w) {
  select_form_view view;
  const int count = static_cast<int>(win::SendDlgItemMessageA(w, 201, win::CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // CB_GETLBTEXT takes no buffer size, so the array must hold the longest entry. Names have at
    // most 63 characters and the prompt is shorter still.
    char item[128] = "";
    win::SendDlgItemMessageA(w, 201, win::CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
    view.entries.push_back(item);
  }
  view.selected = static_cast<int>(win::SendDlgItemMessageA(w, 201, win::CB_GETCURSEL, 0, 0));
  // Large enough even for the worst description: 511 line breaks, each shown as two characters,
  // make 1022 and a terminating zero.
  char text[1024] = "";
  win::GetDlgItemTextA(w, 202, text, sizeof text);
  view.title = text;
  win::GetDlgItemTextA(w, 203, text, sizeof text);
  view.description = text;
  return view;
}

// Chooses list entry `entry` as the user would: the selection, then its
// change notification.
void select_form_choose(HWND w, int entry) {
  // CB_SETCURSEL does not notify the parent window, so without the message that follows the page
  // would not update its title and description.
  win::SendDlgItemMessageA(w, 201, win::CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
  // WM_COMMAND carries the notification code in the high word, the control number in the low word
  // and the control's window in the last argument. Sent, not posted, so the page has handled it
  // before the next read.
  win::SendMessageA(w, win::WM_COMMAND, (static_cast<WPARAM>(win::CBN_SELCHANGE) << 16) | 201u,
                    reinterpret_cast<LPARAM>(win::GetDlgItem(w, 201)));
}

class FileTemplateDialog : public FileTemplateFolder {
 protected:
  // The final 0 keeps a platform already chosen in the environment. It is set once for the suite,
  // before its first dialog opens.
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
  void SetUp() override {
    FileTemplateFolder::SetUp();
    // The record without a file stands in the middle on purpose: "8-K" is the third record but the
    // second template shown, so a mix-up of the two numberings would be noticed.
    std::ofstream(folder + "dialog.csv", std::ios::binary)
        << "10-K,Annual Report,Form 10-K|for the year,forms/10k.htm,K\r\n"
           "Gone,Missing,,forms/none.htm,\r\n"
           "8-K,Current Report,Form 8-K,forms/8k.htm,E\r\n";
    std::ofstream(folder + "forms/8k.htm", std::ios::binary) << "<HTML>8-K</HTML>";
    // Without a "Template" parameter the selection goes through the dialog.
    support::app()->c_function_params = nullptr;
    // Steps left over from an earlier test would otherwise run in this one's dialog.
    modal_steps::reset();
  }
  // Queues the steps under the dialog's title, then runs the selection, which blocks until the
  // dialog ends. The results land in the fixture's members, where the test can check them.
  int choose(const std::vector<std::function<void(HWND)>>& steps) {
    for (const auto& step : steps) modal_steps::driver().steps.push_back({"Select SEC Form Template", step});
    return modal_steps::run_queued([&] { return file_template::select_template("dialog", &path, &extra, &name); },
                                   {"Select SEC Form Template"});
  }
  std::string path, extra, name;
};

TEST_F(FileTemplateDialog, ListsUsableTemplatesAndShowsTheChosenOne) {
  // Filled by reference inside the step and checked after the dialog has closed.
  select_form_view first, second;
  const int rc = choose({[&](HWND w) {
    first = select_form_read(w);
    select_form_choose(w, 2);
    second = select_form_read(w);
    // Posted, so the step can return before OK is handled and the dialog closes.
    win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
  }});
  ASSERT_EQ(rc, 0) << (template_boxes().empty() ? "" : template_boxes().back());
  // The prompt and the templates whose files exist, the prompt selected.
  EXPECT_EQ(first.entries, (std::vector<std::string>{"(select a template)", "10-K", "8-K"}));
  EXPECT_EQ(first.selected, 0);
  EXPECT_EQ(first.title, "");
  EXPECT_EQ(first.description, "");
  EXPECT_EQ(second.title, "Current Report");
  EXPECT_EQ(second.description, "Form 8-K");
  // List entry 2 led to the third record, past the one left out.
  EXPECT_EQ(path, folder + "forms/8k.htm");
  EXPECT_EQ(extra, "E");
  EXPECT_EQ(name, "8-K");
  EXPECT_TRUE(template_boxes().empty());
}

TEST_F(FileTemplateDialog, NeedsATemplateAndCancels) {
  select_form_view chosen;
  // OK on the prompt keeps the page open with 6003; Cancel then ends it.
  const int rc = choose({[&](HWND w) {
                           // A real template comes first, then the prompt again: OK must judge the
                           // selection as it stands, not one made earlier.
                           select_form_choose(w, 1);
                           chosen = select_form_read(w);
                           select_form_choose(w, 0);
                           win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
                         },
                         [](HWND w) { win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0); }});
  EXPECT_EQ(rc, ERROR_CANCEL);
  EXPECT_EQ(chosen.title, "Annual Report");
  // The edit control shows "\r\n", where the record read from the list holds a bare "\n".
  EXPECT_EQ(chosen.description, "Form 10-K\r\nfor the year");
  // One box from OK on the prompt; Cancel adds none.
  ASSERT_EQ(template_boxes().size(), 1u);
  EXPECT_EQ(template_boxes().back(), "Select a template to proceed.");
  // A cancelled selection leaves the caller's strings untouched.
  EXPECT_TRUE(path.empty());
  EXPECT_TRUE(name.empty());
}

// ---- Template scripts ----

class FileTemplateScript : public FileTemplate {
 protected:
  void SetUp() override {
    FileTemplate::SetUp();
    folder = ::testing::TempDir() + "file_template_scripts_" + std::to_string(platform::current_process_id()) + "/";
    // Removed first, since a process id can come round again and an old script would upset the
    // search order.
    std::system(("rm -rf '" + folder + "'; mkdir -p '" + folder + "Scripts' '" + folder + "Templates/User'").c_str());
    std::memcpy(saved_app_path, support::app()->app_path, sizeof saved_app_path);
    // The program folder now leads to the scratch tree, so the search finds the scripts written
    // there.
    std::snprintf(support::app()->app_path, sizeof support::app()->app_path, "%s", folder.c_str());
    fresh();
  }
  void TearDown() override {
    // The document is closed while the folder and the application record are still in place.
    document->map_close();
    std::memcpy(support::app()->app_path, saved_app_path, sizeof saved_app_path);
    std::system(("rm -rf '" + folder + "'").c_str());
    FileTemplate::TearDown();
  }
  // The second argument is pasted in as a script expression, not as text, so a string literal must
  // bring its own quotes. An existing file of that name is overwritten.
  std::string write_script(const std::string& relative, const std::string& returned) {
    const std::string path = folder + relative;
    std::ofstream(path, std::ios::binary)
        << "string create_content(string name, string options) {\n  return " << returned << ";\n}\n";
    return path;
  }
  // A new document of its own (one that has seen no transaction).
  void fresh() {
    // The first call, from SetUp, finds no document to close.
    if (document) document->map_close();
    document = std::make_unique<mapped_data>();
    ASSERT_EQ(document->map_new(MD_MAP_SILENT | MD_MAP_UNDO, 6401, 0), 0);
  }
  std::string folder;
  char saved_app_path[sizeof(dll_control_s::app_path)];
  std::unique_ptr<mapped_data> document;
};

TEST_F(FileTemplateScript, ReturnedTextDecides) {
  // The first row joins both arguments, so "<P>10-K annual</P>" also shows that the name arrives
  // before the options. The second uses lower case to show that the reserved words match
  // regardless of case.
  const struct {
    const char* name;
    const char* returned;
    int rc;
    const char* text;
  } rows[] = {
      {"text fills the document", "\"<P>\" + name + \" \" + options + \"</P>\"", 0, "<P>10-K annual</P>"},
      {"ERROR_NONE leaves it empty", "\"error_none\"", 0, ""},
      {"ERROR_CANCEL", "\"ERROR_CANCEL\"", ERROR_CANCEL, ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // The first row edits its document, which would make the next call end in ERROR_CONDITION.
    fresh();
    // The path is absolute, so the script is read directly, without the folder search.
    const std::string path = write_script("qualified.ls", r.returned);
    EXPECT_EQ(file_template::load_from_script(document.get(), path.c_str(), "10-K", "annual"), r.rc)
        << (template_boxes().empty() ? "" : template_boxes().back());
    EXPECT_EQ(document_text(*document), r.text);
  }
}

TEST_F(FileTemplateScript, SearchOrderAndFailures) {
  write_script("Scripts/form.ls", "\"from scripts\"");
  // The same name in two searched folders with different text: the document shows which copy was
  // run.
  write_script("Templates/User/form.ls", "\"from user templates\"");
  // Null name and options are accepted.
  EXPECT_EQ(file_template::load_from_script(document.get(), "form.ls", nullptr, nullptr), 0);
  EXPECT_EQ(document_text(*document), "from user templates");
  // An edited document is refused.
  EXPECT_EQ(file_template::load_from_script(document.get(), "form.ls", nullptr, nullptr), ERROR_CONDITION);

  // One document serves the three failures that follow. Each must leave it unedited, or the next
  // call would be refused before it reached its own script.
  fresh();
  EXPECT_LT(file_template::load_from_script(document.get(), "nowhere.ls", nullptr, nullptr), 0);
  ASSERT_FALSE(template_boxes().empty());
  EXPECT_NE(template_boxes().back().find("Unable to locate script \"nowhere.ls\""), std::string::npos);

  // The parameter list is never closed, so the script is found but cannot run.
  std::ofstream(folder + "Scripts/broken.ls", std::ios::binary) << "string create_content(string name {\n";
  EXPECT_LT(file_template::load_from_script(document.get(), "broken.ls", nullptr, nullptr), 0);
  EXPECT_NE(template_boxes().back().find("Selected script \"broken.ls\" contains one or more errors"),
            std::string::npos)
      << template_boxes().back();

  // This script runs properly but returns a number, which leads to the message about the result,
  // not the one about errors.
  std::ofstream(folder + "Scripts/number.ls", std::ios::binary)
      << "int create_content(string name, string options) {\n  return 5;\n}\n";
  // The return value is not checked here; the message and the untouched document are.
  file_template::load_from_script(document.get(), "number.ls", nullptr, nullptr);
  EXPECT_NE(template_boxes().back().find("Template script \"number.ls\" should return an 8-bit string."),
            std::string::npos)
      << template_boxes().back();
  EXPECT_EQ(document_text(*document), "");
  // Stronger than the empty text above: no edit was even made and undone.
  EXPECT_EQ(document->total_edits, 0u);
}

TEST_F(FileTemplateScript, SharingViolationStopsTheSearch) {
  write_script("Templates/User/form.ls", "\"from user templates\"");
  write_script("Scripts/form.ls", "\"from scripts\"");
  // Another open that shares nothing holds the first copy found.
  int opened = 0;
  // The last argument receives the error code, which the assertion below prints if the file cannot
  // be held.
  HANDLE holder = file::open((folder + "Templates/User/form.ls").c_str(), file::FO_WRITE, &opened);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE) << opened;
  const int rc = file_template::load_from_script(document.get(), "form.ls", nullptr, nullptr);
  // Released before the checks, so the file is free again whatever they find.
  file::close(holder);
  EXPECT_LT(rc, 0);
  // The low 16 bits carry the system's sharing violation code, 32, beneath the severity bits that
  // make the result negative.
  EXPECT_EQ(rc & 0xFFFF, 32);
  ASSERT_FALSE(template_boxes().empty());
  EXPECT_NE(template_boxes().back().find("Unable to locate script \"form.ls\""), std::string::npos)
      << template_boxes().back();
  EXPECT_EQ(document_text(*document), "");  // the later copy was not taken
  // Released, the same copy is read.
  EXPECT_EQ(file_template::load_from_script(document.get(), "form.ls", nullptr, nullptr), 0);
  EXPECT_EQ(document_text(*document), "from user templates");
}

}  // namespace
