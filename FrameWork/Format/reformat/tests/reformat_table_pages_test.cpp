// The dialogs of AutoFormat Text Table offscreen, driven by steps posted
// into their modal loop under a watchdog: the remembered options shown, the
// width and indent refusals (9052, 9053), the values stored, and the
// commands run through their dialogs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Format/reformat/reformat.h"
#include "FrameWork/Format/reformat/reformat_table.h"
#include "FrameWork/Format/reformat/reformat_table_pages.h"
#include "FrameWork/Format/reformat/tests/reformat_fixture.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/property_sheet.h"
#include "Platform/win/window.h"

// Named (not anonymous) so that the unity build keeps it apart from the
// options dialog tests' helpers.
namespace table_pages_test {

using step = std::function<void(HWND page)>;

struct sheet_run {
  std::string caption;
  std::vector<step> steps;
  size_t next = 0;
  // Set by bark() alone; drive() clears it before each dialog and tests it afterwards.
  bool watchdog_fired = false;
  // The texts of the message boxes belong to the run here: drive() empties them, so after a call
  // they hold only what that dialog and its command showed.
  std::vector<std::string> boxes;
};
// One object for the whole process, since the timer callbacks cannot be handed any data. This
// rules out two dialogs driven at once.
sheet_run& current() {
  static sheet_run s;
  return s;
}
HWND sheet() { return win::FindWindowA(nullptr, current().caption.c_str()); }

void next_step(HWND, UINT, win::UINT_PTR timer, DWORD) {
  sheet_run& s = current();
  HWND window = sheet();
  // The first ticks may come before the sheet is up. They leave the step index alone, so no step
  // is lost.
  if (!window) return;
  HWND page = reinterpret_cast<HWND>(win::SendMessageA(window, win::PSM_GETCURRENTPAGEHWND, 0, 0));
  if (!page) return;
  if (s.next < s.steps.size()) {
    // The index is raised before the step starts. A step that lets further messages run can thus
    // be interrupted by another tick without being repeated.
    s.steps[s.next++](page);
    return;
  }
  win::KillTimer(nullptr, timer);
}

void bark(HWND, UINT, win::UINT_PTR timer, DWORD) {
  win::KillTimer(nullptr, timer);
  // Cancel is posted to make the blocked call in drive() return; without it, a dialog that never
  // gets its last button would hang the test.
  if (HWND window = sheet()) win::PostMessageA(window, win::WM_COMMAND, win::IDCANCEL, 0);
  current().watchdog_fired = true;
}

int drive(const char* caption, std::vector<step> steps, const std::function<int()>& open) {
  sheet_run& s = current();
  s.caption = caption;
  s.steps = std::move(steps);
  // The fields are reset one by one before the timers start, because the first tick already reads
  // them.
  s.next = 0;
  s.watchdog_fired = false;
  s.boxes.clear();
  win::UINT_PTR stepper = win::SetTimer(nullptr, 0, 20, next_step);
  win::UINT_PTR dog = win::SetTimer(nullptr, 0, 5000, bark);
  // Blocks until the dialog is closed. All the steps run during this call, from the timer messages
  // of its modal loop.
  const int result = open();
  win::KillTimer(nullptr, stepper);
  win::KillTimer(nullptr, dog);
  EXPECT_FALSE(s.watchdog_fired) << caption << " ran into its watchdog";
  EXPECT_EQ(s.next, s.steps.size()) << "every step ran";
  return result;
}

// Answers each box with 1, as if OK had been pressed, so a refusal returns to the open dialog at
// once and its text can be checked later.
int record(mb::mb_control_s* box) {
  current().boxes.push_back(box->text);
  box->remember = 0;
  box->remember_choice = 0;
  return 1;
}

step check(int id, int on) {
  // Changes the mark without sending the page a command, which is enough for boxes whose state is
  // only read when OK is handled.
  return [id, on](HWND page) { bc::set(page, id, on); };
}
step type(int id, const char* text) {
  return [id, text](HWND page) { tc::set(page, id, text); };
}
step choose(int id, int index) {
  // CB_SETCURSEL does not notify the parent, so the page meets the new choice when it reads the
  // list itself.
  return [id, index](HWND page) { win::SendMessageA(win::GetDlgItem(page, id), win::CB_SETCURSEL, static_cast<WPARAM>(index), 0); };
}
step read_text(int id, std::string* out) {
  return [id, out](HWND page) {
    char text[64] = {};
    tc::get(page, id, text, sizeof text);
    *out = text;
  };
}
step read_choice(int id, int* out) {
  return [id, out](HWND page) { *out = static_cast<int>(win::SendMessageA(win::GetDlgItem(page, id), win::CB_GETCURSEL, 0, 0)); };
}
step read_check(int id, int* out) {
  return [id, out](HWND page) { *out = bc::get(page, id); };
}
step read_enabled(int id, bool* out) {
  return [id, out](HWND page) { *out = win::IsWindowEnabled(win::GetDlgItem(page, id)) != 0; };
}
step read_count(int id, int* out) {
  return [id, out](HWND page) { *out = static_cast<int>(win::SendMessageA(win::GetDlgItem(page, id), win::CB_GETCOUNT, 0, 0)); };
}
step press(int button) {
  // Posted so that the step is finished before the sheet handles the button.
  return [button](HWND) { win::PostMessageA(sheet(), win::WM_COMMAND, static_cast<WPARAM>(button), 0); };
}

class ReformatTablePages : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    mb::set_dialog_runner(record);
    // The table options are remembered for the whole process; resetting them keeps the tests
    // independent of their order.
    reformat::table_options_set_default(reformat::remembered_table_options());
  }
  void TearDown() override { mb::set_dialog_runner(nullptr); }
  int query(rt_table_ops_s* options, std::vector<step> steps) {
    return drive("AutoFormat Text Table", std::move(steps), [&] { return reformat::table_text_options_query(options); });
  }
};

const reformat_test::text_lines TABLE = {"Net sales ........  $ 1,234   $ (567)", "Cost .............        89       (1)"};

TEST_F(ReformatTablePages, TheOptionsAreShown) {
  rt_table_ops_s o{};
  reformat::table_options_set_default(&o);
  o.alignment = RT_TABLE_ALIGN_LEFT;
  o.width = 132;
  o.indent = 5;
  o.keep_row_spacing = 0;
  // The variables start with values that differ from the expected ones, so a step that never ran
  // or wrote nothing fails the checks.
  int type = -1, alignment = -1, types = 0, spacings = 0, rows = -1, dollars = -1;
  bool type_enabled = true, headings_enabled = true, alignment_enabled = false;
  std::string width, indent;
  ASSERT_EQ(query(&o, {read_choice(rt_tab_page::ID_TYPE, &type), read_count(rt_tab_page::ID_TYPE, &types),
                       read_enabled(rt_tab_page::ID_TYPE, &type_enabled),
                       read_choice(rt_tab_page::ID_ALIGNMENT, &alignment),
                       read_enabled(rt_tab_page::ID_ALIGNMENT, &alignment_enabled),
                       read_text(rt_tab_page::ID_WIDTH, &width), read_text(rt_tab_page::ID_INDENT, &indent),
                       read_count(rt_tab_page::ID_SPACING, &spacings), read_check(rt_tab_page::ID_ROW_SPACING, &rows),
                       read_check(rt_tab_page::ID_ALIGN_DOLLARS, &dollars),
                       read_enabled(rt_tab_page::ID_ALIGN_HEADINGS, &headings_enabled), press(win::IDOK)}),
            0);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(types, 3);
  EXPECT_FALSE(type_enabled);
  // The list counts from 0 and the stored alignment from 1, so left alignment shows as index 0.
  EXPECT_EQ(alignment, 0);
  EXPECT_TRUE(alignment_enabled);
  EXPECT_EQ(width, "132");
  EXPECT_EQ(indent, "5");
  EXPECT_EQ(spacings, 5);
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(dollars, 1);
  EXPECT_FALSE(headings_enabled);
  EXPECT_TRUE(current().boxes.empty());
}

TEST_F(ReformatTablePages, WidthAndIndentAreChecked) {
  // At least 40 characters have to remain for the table. For left alignment the indent is taken
  // off once: 60 - 25 = 35 is refused, 60 - 20 = 40 passes. For full width it counts on both
  // sides: 80 - 2 * 21 = 38 is refused, 80 - 2 * 20 = 40 passes. Centered tables take no indent at
  // all, and the width itself is refused at 39 and 1025 and taken at 1024.
  const struct {
    int alignment_index;  // 0 Left, 1 Right, 2 Center, 3 Full Width
    const char* indent;
    const char* width;
    const char* refusal;  // part of the message, null when accepted
  } cases[] = {
      {2, "4", "80", "Indent not allowed in center mode"},
      {2, "0", "80", nullptr},
      {0, "25", "60", "Width and indent must allow up to 40 characters"},
      {0, "20", "60", nullptr},
      {3, "21", "80", "Width and indent must allow up to 40 characters"},
      {3, "20", "80", nullptr},
      {1, "10", "1024", nullptr},
      {1, "0", "39", "Width"},
      {1, "0", "1025", "Width"},
      {1, "-1", "80", "Indent"},
  };
  for (const auto& c : cases) {
    rt_table_ops_s o{}, before{};
    reformat::table_options_set_default(&o);
    before = o;
    std::vector<step> steps = {choose(rt_tab_page::ID_ALIGNMENT, c.alignment_index), type(rt_tab_page::ID_INDENT, c.indent),
                               type(rt_tab_page::ID_WIDTH, c.width), press(win::IDOK)};
    // A refused OK keeps the dialog open; Cancel closes it.
    if (c.refusal) steps.push_back(press(win::IDCANCEL));
    const int result = query(&o, std::move(steps));
    SCOPED_TRACE(std::string(c.indent) + " / " + c.width);
    if (c.refusal) {
      EXPECT_EQ(result, ERROR_CANCEL);
      // One refusal shows exactly one box. The test stops here if there is none, because the next
      // line reads the first.
      ASSERT_EQ(current().boxes.size(), 1u);
      EXPECT_NE(current().boxes[0].find(c.refusal), std::string::npos) << current().boxes[0];
      // Nothing is stored on a refusal, not even the alignment or the field that was valid by
      // itself.
      EXPECT_EQ(std::memcmp(&o, &before, sizeof o), 0);
    } else {
      EXPECT_EQ(result, 0);
      EXPECT_TRUE(current().boxes.empty());
      EXPECT_EQ(o.alignment, c.alignment_index + 1);
      EXPECT_EQ(o.indent, std::atoi(c.indent));
      EXPECT_EQ(o.width, std::atoi(c.width));
    }
  }
}

TEST_F(ReformatTablePages, CheckBoxesAreStoredAndCancelKeepsTheOptions) {
  rt_table_ops_s o{};
  reformat::table_options_set_default(&o);
  ASSERT_EQ(query(&o, {check(rt_tab_page::ID_ALIGN_DOLLARS, 0), check(rt_tab_page::ID_ROW_SPACING, 0),
                       check(rt_tab_page::ID_EM_DASHES, 0), press(win::IDOK)}),
            0);
  EXPECT_EQ(o.align_dollars, 0);
  EXPECT_EQ(o.keep_row_spacing, 0);
  EXPECT_EQ(o.dashes_to_em_dashes, 0);
  // No step touched this box, so it has to keep its default while the three others change.
  EXPECT_EQ(o.leader_fill_stub, 1);
  // Taken after the first dialog, so the cancelled one is measured against the changed values and
  // not against the defaults.
  const rt_table_ops_s before = o;
  EXPECT_EQ(query(&o, {check(rt_tab_page::ID_LEADER_FILL, 0), press(win::IDCANCEL)}), ERROR_CANCEL);
  EXPECT_EQ(std::memcmp(&o, &before, sizeof o), 0);
}

TEST_F(ReformatTablePages, TheCommandsRunThroughTheirDialogs) {
  // OK writes the table with the values of the dialog and remembers them.
  {
    reformat_test::document_fixture doc(TABLE);
    doc.exchange.set_select(0, 0, 0, 2, 1, 0);
    reformat engine;
    const int result = drive("AutoFormat Text Table",
                             {choose(rt_tab_page::ID_ALIGNMENT, 0), type(rt_tab_page::ID_WIDTH, "60"), press(win::IDOK)},
                             [&] { return engine.auto_format_table(&doc.exchange, 0); });
    EXPECT_EQ(result, 0);
    EXPECT_NE(doc.all(), TABLE);
    // The width of 60 typed into the dialog limits the written line, which shows that the values
    // reached the formatting.
    EXPECT_LE(doc.all()[0].size(), 60u);
    EXPECT_EQ(reformat::remembered_table_options()->width, 60);
    EXPECT_EQ(reformat::remembered_table_options()->alignment, RT_TABLE_ALIGN_LEFT);
  }
  // Cancel ends the command with the dialog's code; nothing changes.
  {
    reformat_test::document_fixture doc(TABLE);
    doc.exchange.set_select(0, 0, 0, 2, 1, 0);
    reformat engine;
    const int result = drive("AutoFormat Text Table", {type(rt_tab_page::ID_WIDTH, "132"), press(win::IDCANCEL)},
                             [&] { return engine.auto_format_table(&doc.exchange, 0); });
    EXPECT_EQ(result, ERROR_CANCEL);
    EXPECT_EQ(doc.all(), TABLE);
    // Still the 60 from the block above, not the 132 typed before Cancel. The blocks therefore
    // depend on their order.
    EXPECT_EQ(reformat::remembered_table_options()->width, 60);
  }
  // DaruZovu shows its two pages and writes nothing.
  {
    reformat_test::document_fixture doc(TABLE);
    doc.exchange.set_select(0, 0, 0, 2, 1, 0);
    reformat engine;
    HWND first = nullptr;
    bool second = false;
    const int result = drive("Auto Code Text Table to HTML",
                             {[&first](HWND page) {
                                // Remembers the first page and switches to the next. The second
                                // step runs on a later tick and gets whatever page is current by
                                // then, so a different handle proves that the switch took place.
                                first = page;
                                win::SendMessageA(sheet(), win::PSM_SETCURSEL, 1, 0);
                              },
                              [&](HWND page) { second = page != first && win::GetDlgItem(page, 202) != nullptr; },
                              press(win::IDOK)},
                             [&] { return engine.auto_code_table(&doc.exchange, 0); });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(second) << "the Style page follows the Auto Code page";
    EXPECT_EQ(doc.all(), TABLE);
    // The command returns 0 although it produced nothing, so the box is the only sign of it. It
    // has to exist before back() is called.
    ASSERT_FALSE(current().boxes.empty());
    EXPECT_NE(current().boxes.back().find("No resulting data from auto format of table."), std::string::npos);
  }
}

}  // namespace table_pages_test
