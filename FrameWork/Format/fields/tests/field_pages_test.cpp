// The field dialogs offscreen: steps posted into each modal loop under a
// watchdog, the values they hand back, their refusals, and a picture of the
// Insert field dialog.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Format/fields/field_pages.h"
#include "FrameWork/Format/fields/tests/field_dialog_driver.h"
#include "FrameWork/Format/fields/tests/field_fixture.h"
#include "FrameWork/Support/core/mb.h"

namespace field_pages_test {

using namespace field_dialog_driver;

std::vector<std::string>& shown() {
  static std::vector<std::string> texts;
  return texts;
}
int record_box(mb::mb_control_s* box) {
  shown().push_back(box->text);
  box->remember = 0;
  box->remember_choice = 0;
  return 1;
}

class FieldPages : public FieldTool {
 public:
  void SetUp() override {
    FieldTool::SetUp();
    mb::set_dialog_runner(record_box);
    shown().clear();
    html_field::insert_choice() = {};
  }
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    FieldTool::TearDown();
  }
};

TEST_F(FieldPages, UpdateDialogEnablesForceWithIncludeText) {
  fld_update_s request{1, 0, 0, 1, 1, 1, 1, 1, 1};
  bool force_before = true, force_after = false;
  const int rc = run("Update Global Fields",
                     {read_enabled(202, &force_before), set_check(201, 1), read_enabled(202, &force_after),
                      set_check(205, 0), press(win::IDOK)},
                     [&] { return field_pages::run_update(&request); });
  EXPECT_EQ(rc, 0);
  EXPECT_FALSE(force_before);
  EXPECT_TRUE(force_after);
  EXPECT_EQ(request.include_text, 1);
  EXPECT_EQ(request.inserts, 0);
  EXPECT_EQ(request.cross_links, 1);
}

TEST_F(FieldPages, InsertDialogRefusesAPromptAndTakesTheName) {
  char name[128] = "";
  int update = 1;
  std::string first;
  bool saved = false;
  int width = 0;
  const int rc = run("Create \"Insert\" Field",
                     {read_combo(201, &first), picture("Create \"Insert\" Field", &saved, &width),
                      combo_text(201, "(none)"), press(win::IDOK), combo_text(201, "FileName - Filename (With Out Path)"),
                      press(win::IDOK)},
                     [&] { return field_pages::run_insert(name, &update, false); });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(first, "(select field type)");
  EXPECT_STREQ(name, "FileName");
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_NE(shown()[0].find("Select a field type to insert."), std::string::npos);
  EXPECT_TRUE(saved);
  EXPECT_GT(width, 100);
}

TEST_F(FieldPages, InsertCommandThroughTheDialog) {
  load("<P>at</P>", "/d/page.htm");
  params("");
  caret("at");
  html_field tool;
  const int rc = run("Create \"Insert\" Field", {combo_text(201, "FileName"), press(win::IDOK)},
                     [&] { return tool.field_insert_inline(&exchange, 10549); });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(text(), "<P><!-- Field: Insert; Name: FileName -->page.htm<!-- Field: /Insert -->at</P>");
}

TEST_F(FieldPages, SelectOffersTheStackOutermostFirst) {
  load("<!-- Field: List; Name: L -->\n<!-- Field: Include-Text; File: x.htm -->\n<P>inside</P>\n"
       "<!-- Field: /Include-Text -->\n<!-- Field: /List -->");
  params("");
  caret("inside");
  html_field tool;
  std::vector<std::string> lines;
  // The chosen Include-Text field's properties come next; cancelled here.
  const int rc = run("Select Field", {read_list(201, &lines), select_line(201, 1), press(win::IDOK), press(win::IDCANCEL)},
                     [&] { return tool.field_properties(&exchange, nullptr); }, {"Include-Text Properties"});
  EXPECT_LT(rc, 0);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("0\t1 : 1\tList\t", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("1\t2 : 1\tInclude-Text\t", 0), 0u) << lines[1];
}

TEST_F(FieldPages, DeleteWithoutCloseReports4081) {
  load("<P>a<!-- Field: Mark; Name: m -->inner</P>");
  params("");
  caret("inner");
  html_field tool;
  const int rc = run("Delete Field", {select_line(201, 0), press(win::IDOK)},
                     [&] { return tool.field_delete(&exchange); });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(text(), "<P>ainner</P>");
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_NE(shown()[0].find("Unable to locate closing field tag."), std::string::npos);
}

TEST_F(FieldPages, SequencePropertiesRefuseLegalPageNo) {
  load("<P><!-- Field: Sequence; Type: Arabic; Name: S -->1<!-- Field: /Sequence --></P>");
  params("");
  caret("Field: Sequence");
  html_field tool;
  html_field::sequence_update_on_exit() = 0;
  const int rc = run("Automatic Sequence Numbering",
                     {[](HWND page) { cb::select_lb_item(page, 201, 6, 1); }, combo_text(203, "PageNo"),
                      press(win::IDOK), combo_text(203, "Chapter"), set_check(205, 0), press(win::IDOK)},
                     [&] { return tool.sequence_properties(&exchange, -1, -1); });
  EXPECT_EQ(rc, 0);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_NE(shown()[0].find("Legal numbering cannot be used with PageNo named field."), std::string::npos);
  EXPECT_NE(text().find("<!-- Field: Sequence; Type: Legal; Name: Chapter -->"), std::string::npos) << text();
}

}  // namespace field_pages_test

namespace field_project_test {

// A project tab window of the test's own: the file "/p/entry.htm" is entry
// 7 of the project; values are "<key>=value".
LRESULT project_tab(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == 2512) {
    const char* file = reinterpret_cast<const char*>(lparam);
    return std::string(file ? file : "") == "/p/entry.htm" ? 0x20000007 : 0x10000000;
  }
  if (message == 2514) {
    std::snprintf(reinterpret_cast<char*>(lparam), 4096, "%s=value", reinterpret_cast<const char*>(wparam));
    return 1;
  }
  return win::DefWindowProcA(window, message, wparam, lparam);
}

TEST_F(FieldTool, ProjectValuesFromTheProjectWindow) {
  static const bool registered = [] {
    win::WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = project_tab;
    wc.lpszClassName = "field_test_project_tab";
    return win::RegisterClassExA(&wc) != 0;
  }();
  ASSERT_TRUE(registered);
  HWND window = win::CreateWindowExA(0, "field_test_project_tab", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  format::app()->hwProjectTab = window;
  struct case_s {
    const char* name;
    const char* file;
    const char* expected;
  } cases[] = {
      {"EntryComment", "/p/entry.htm", "-->EntryComment[7]=value<"},
      {"EntryNumber", "/p/entry.htm", "-->7<"},
      {"EntryStatus", "/p/other.htm", "!Error"},
      {"ProjectName", "/p/other.htm", "-->ProjectName=value<"},
  };
  for (const case_s& c : cases) {
    load(std::string("<P><!-- Field: Insert; Name: ") + c.name + " -->x<!-- Field: /Insert --></P>", c.file);
    params("Inserts: true");
    html_field tool;
    ASSERT_EQ(tool.update_fields(&exchange, nullptr), 0);
    EXPECT_NE(text().find(c.expected), std::string::npos) << c.name << "\n" << text();
  }
  format::app()->hwProjectTab = nullptr;
  win::DestroyWindow(window);
}

}  // namespace field_project_test
