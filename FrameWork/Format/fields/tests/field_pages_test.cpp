// The field dialogs offscreen: steps posted into each modal loop under a
// watchdog, the values they hand back, their refusals, and a picture of the
// Insert field dialog.
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Format/fields/field_pages.h"
#include "FrameWork/Format/fields/tests/field_fixture.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/library.h"
#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/message.h"
#include "Platform/win/property_sheet.h"
#include "Platform/win/window.h"

namespace field_pages_test {

using step = std::function<void(HWND page)>;

struct run_state {
  std::string caption;
  std::vector<step> steps;
  size_t next = 0;
  bool watchdog_fired = false;
};
run_state& state() {
  static run_state s;
  return s;
}
HWND open_sheet() { return win::FindWindowA(nullptr, state().caption.c_str()); }

void run_step(HWND, UINT, win::UINT_PTR timer, DWORD) {
  run_state& s = state();
  HWND sheet = open_sheet();
  if (!sheet) return;
  HWND page = reinterpret_cast<HWND>(win::SendMessageA(sheet, win::PSM_GETCURRENTPAGEHWND, 0, 0));
  if (!page) return;
  if (s.next < s.steps.size()) {
    s.steps[s.next++](page);
    return;
  }
  win::KillTimer(nullptr, timer);
}

void watchdog(HWND, UINT, win::UINT_PTR timer, DWORD) {
  win::KillTimer(nullptr, timer);
  if (HWND sheet = open_sheet()) win::PostMessageA(sheet, win::WM_COMMAND, win::IDCANCEL, 0);
  state().watchdog_fired = true;
}

int run(const char* caption, std::vector<step> steps, const std::function<int()>& open) {
  run_state& s = state();
  s = run_state{caption, std::move(steps), 0, false};
  win::UINT_PTR stepper = win::SetTimer(nullptr, 0, 20, run_step);
  win::UINT_PTR dog = win::SetTimer(nullptr, 0, 5000, watchdog);
  const int result = open();
  win::KillTimer(nullptr, stepper);
  win::KillTimer(nullptr, dog);
  EXPECT_FALSE(s.watchdog_fired) << caption << " ran into its watchdog";
  EXPECT_EQ(s.next, s.steps.size()) << "every step ran";
  return result;
}

step press(int button) {
  return [button](HWND) { win::PostMessageA(open_sheet(), win::WM_COMMAND, static_cast<WPARAM>(button), 0); };
}
step set_check(int id, int on) {
  return [id, on](HWND page) {
    bc::set(page, id, on);
    win::PostMessageA(page, win::WM_COMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(win::GetDlgItem(page, id)));
  };
}
step combo_text(int id, const char* text) {
  return [id, text](HWND page) { cb::set_edit_text(page, id, text); };
}
step read_combo(int id, std::string* out) {
  return [id, out](HWND page) {
    char text[512] = {};
    cb::get_edit_text(page, id, text, sizeof text);
    *out = text;
  };
}
step read_enabled(int id, bool* out) {
  return [id, out](HWND page) { *out = win::IsWindowEnabled(win::GetDlgItem(page, id)) != 0; };
}
step select_line(int id, int index) {
  return [id, index](HWND page) {
    lb::select(page, id, index);
    win::PostMessageA(page, win::WM_COMMAND, static_cast<WPARAM>(id | (1 << 16)),
                      reinterpret_cast<LPARAM>(win::GetDlgItem(page, id)));
  };
}
step read_list(int id, std::vector<std::string>* out) {
  return [id, out](HWND page) {
    for (int i = 0; i < lb::get_item_count(page, id); ++i) {
      char line[512] = {};
      lb::get_item_text(page, id, i, line);
      out->push_back(line);
    }
  };
}
step picture(const char* caption, bool* saved, int* width) {
  return [caption, saved, width](HWND) {
    HWND window = win::FindWindowA(nullptr, caption);
    ASSERT_NE(window, nullptr);
    win::InvalidateRect(window, nullptr, TRUE);
    win::UpdateWindow(window);
    win::HBITMAP surface = win::window_surface(window);
    ASSERT_NE(surface, nullptr);
    const std::string path = platform::program_folder() + "/field_insert_dialog.png";
    *saved = win::save_bitmap_png(surface, path.c_str()) != 0;
    win::BITMAP shape{};
    win::GetObjectA(surface, sizeof shape, &shape);
    *width = shape.bmWidth;
  };
}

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
  const int rc = run("Select Field", {read_list(201, &lines), select_line(201, 1), press(win::IDOK)},
                     [&] { return tool.field_properties(&exchange, nullptr); });
  EXPECT_EQ(rc, 0);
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
