// The option pages driven offscreen: steps posted into the modal loop by a
// timer, a watchdog that cancels what is still open. Font sizes and tab
// positions refused on their controls, the Delete button, the name page's
// extensions field, and sets added, renamed and deleted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/options/tv_options_page.h"
#include "Platform/user_interface.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

using step = std::function<void()>;

// What run_page shares with its two timer callbacks. run_step plays steps in order, one per tick,
// while a window titled caption exists; next is the index of the step to run, and watchdog_fired
// tells run_page that the dialogs had to be cancelled.
struct runner_state {
  std::string caption;
  std::vector<step> steps;
  size_t next = 0;
  bool watchdog_fired = false;
};
// Timer callbacks get no pointer of the caller's, so they reach the state through this one object.
// Only one run_page can therefore be active at a time.
runner_state& runner() {
  static runner_state s;
  return s;
}

void run_step(HWND, UINT, UINT_PTR timer, DWORD) {
  runner_state& s = runner();
  // With no such window the tick is dropped and next stays put, so the step is delayed and not
  // lost.
  if (!FindWindowA(nullptr, s.caption.c_str())) return;
  if (s.next < s.steps.size()) {
    // A step may open a nested loop; the next one waits for its window.
    step current = s.steps[s.next++];
    // next already points past this step. A nested loop inside the call therefore ticks on to the
    // following step, and wait_for can lower next to have itself run again.
    current();
    return;
  }
  // Reached when the steps are used up and the window is still open; the dialog then stays until
  // something closes it or the watchdog fires.
  KillTimer(nullptr, timer);
}

// Fires at most once, as it stops its own timer first. Without it a step that never finds its
// window would leave the modal loop running and hang the test.
void watchdog(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  // The nested set dialogs come before the sheet that opened them. IDCANCEL is posted, not sent,
  // so the callback returns before a dialog closes.
  for (const char* caption : {"Add Text View Option Set", "Edit Text View Option Set", "Text / Code View"})
    if (HWND open = FindWindowA(nullptr, caption)) PostMessageA(open, WM_COMMAND, IDCANCEL, 0);
  runner().watchdog_fired = true;
}

// The option page in a sheet of its own, captioned as the page.
int run_page(tv_options_page* page, std::vector<step> steps) {
  // The state outlives each run, so every field is set again here before the timers start.
  runner_state& s = runner();
  s.caption = "Text / Code View";
  s.steps = std::move(steps);
  s.next = 0;
  s.watchdog_fired = false;
  ::dialog sheet;
  sheet.hinstance = textview::instance();
  // As the program shows it: a page of a property sheet, which wraps its
  // pages up on OK.
  sheet.mode = ::dialog::PROPERTY_SHEET;
  std::snprintf(sheet.caption, sizeof sheet.caption, "%s", "Text / Code View");
  sheet.pages[0] = page;
  sheet.page_count = 1;
  // Both timers must exist before open(), which does not return until the sheet closes: a step
  // every 20 ms, and the watchdog after 8 seconds.
  UINT_PTR stepper = SetTimer(nullptr, 0, 20, run_step);
  UINT_PTR dog = SetTimer(nullptr, 0, 8000, watchdog);
  const int result = sheet.open();
  // Either callback may already have stopped its timer; stopping it again merely fails. A timer
  // left running would tick into the next test's dialog.
  KillTimer(nullptr, stepper);
  KillTimer(nullptr, dog);
  EXPECT_FALSE(s.watchdog_fired);
  return result;
}

// A page over the library's sets; the dialog deletes it when it closes.
tv_options_page* new_page() { return tv_options_page::create(); }

HWND page_window(const char* caption = "Text / Code View") { return FindWindowA(nullptr, caption); }

// Imitates a control's notice: the code in the high word, the control's id in the low word. With
// code 1 and id 5, wParam is 0x10005. It is sent, so the page has handled it on return.
void notify(HWND window, int control, int code) {
  SendMessageA(window, WM_COMMAND, (static_cast<WPARAM>(code) << 16) | static_cast<WPARAM>(control),
               reinterpret_cast<LPARAM>(GetDlgItem(window, control)));
}
step select_row(tv_options_page* page, int row) {
  // hw_page is read when the step runs, because the window does not exist yet when the list of
  // steps is built. The notice follows the selection so that the page sees the new row.
  return [page, row] {
    dc_ctrl::set_row_selection(page->hw_page, tv_options_page::LIST, row);
    notify(page->hw_page, tv_options_page::LIST, DCN_SELECT_CHANGE);
  };
}
step post(const char* caption, int command) {
  // The window is looked up when the step runs. Posting lets the step return before the command
  // closes the dialog or opens another.
  return [caption, command] { PostMessageA(FindWindowA(nullptr, caption), WM_COMMAND, static_cast<WPARAM>(command), 0); };
}
step cancel() { return post("Text / Code View", IDCANCEL); }
// Holds the steps until a window of this caption is open.
step wait_for(const char* caption) {
  return [caption] {
    // run_step raised next before this call, so lowering it brings the same step back on the next
    // tick: next goes from 1 to 2 and back to 1.
    if (FindWindowA(nullptr, caption) == nullptr) --runner().next;
  };
}

class TvOptionPages : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a platform already chosen in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    dialog_module::register_window_classes();
    platform::ui_set_quiet(true);
    // With EDGAR mode off the defaults make nine sets, and the row numbers in these tests count on
    // that. The mode must be cleared before set_defaults.
    textview::app()->flags &= ~textview::APP_EDGAR_MODE;
    tv_option_sets::settings().set_defaults();
  }
  void TearDown() override {
    platform::ui_set_quiet(false);
    // The settings object is shared by the whole process, so edits made by a test are undone here.
    tv_option_sets::settings().set_defaults();
  }
};

// A size word is the high bit plus the size in hundredths of a point: 8.5 points is 850, or 0x352,
// giving 0x80000352. The limits 4 and 24 are themselves accepted, while 3.5 and 24.01 are refused.
TEST(TvFontSizeText, TheComboTextAsASizeWord) {
  struct row {
    const char* text;
    uint32_t size;  // 0: refused
  } rows[] = {{"8pt", 0x80000320u},  {"8.5pt", 0x80000352u}, {" 10 pt ", 0x800003E8u}, {"4", 0x80000190u},
              {"24pt", 0x80000960u}, {"7.25", 0x800002D5u},  {"3.5", 0},              {"25pt", 0},
              {"24.01", 0},          {"", 0},                {"pt", 0},               {"8pt8", 0},
              {"-8", 0},             {"99999999999999999999", 0}};
  for (const row& r : rows) {
    int32_t size = 0;
    const int result = tv_options_page::read_font_size(r.text, &size);
    EXPECT_EQ(result == 0, r.size != 0) << r.text;
    if (r.size != 0) EXPECT_EQ(static_cast<uint32_t>(size), r.size) << r.text;
  }
  char text[32];
  // The way back writes no needless decimals: 850 becomes "8.5pt" and 800 becomes "8pt".
  tv_options_page::font_size_text(static_cast<int32_t>(0x80000352u), text, sizeof text);
  EXPECT_STREQ(text, "8.5pt");
  tv_options_page::font_size_text(static_cast<int32_t>(0x80000320u), text, sizeof text);
  EXPECT_STREQ(text, "8pt");
}

TEST_F(TvOptionPages, FontSizesAndTabPositionsAreRefusedOnTheirControls) {
  struct row {
    int control;
    const char* text;
    int result;  // 0: accepted
  } rows[] = {
      {tv_options_page::FONT_SIZE, "3.5", TV_FONT_SIZE_REFUSED},
      {tv_options_page::FONT_SIZE, "25 pt", TV_FONT_SIZE_REFUSED},
      {tv_options_page::FONT_SIZE, "9pt", 0},
      {tv_options_page::TAB_SPACING, "1", -1},
      {tv_options_page::TAB_SPACING, "33", -1},
      {tv_options_page::FIRST_TAB, "1", -1},
      {tv_options_page::NEXT_TAB, "33", -1},
      {tv_options_page::NEXT_TAB, "32", 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::to_string(r.control) + " " + r.text);
    // Each row needs a new page, because the sheet deletes it on closing. After run_page only the
    // captured results may be used, not page.
    tv_options_page& page = *new_page();
    int result = 0;
    bool focus_on_control = false;
    // The count runs on through the process, so only the difference from this value tells whether
    // a box was shown.
    const uint64_t boxes = platform::ui_box_count();
    run_page(&page, {[&] {
                       cb::set_edit_text(page.hw_page, r.control, r.text);
                       result = page.validate();
                       HWND focused = GetFocus(), control = GetDlgItem(page.hw_page, r.control);
                       // In a combo box the focus can sit in the edit field inside it, hence the
                       // look at the parent.
                       focus_on_control = focused != nullptr && (focused == control || GetParent(focused) == control);
                     },
                     cancel()});
    if (r.result == 0) {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(platform::ui_box_count(), boxes);
      continue;
    }
    // -1 in the table stands for any refusal; only the font size rows name an exact code.
    if (r.result != -1) EXPECT_EQ(result, r.result);
    EXPECT_NE(result, 0);
    EXPECT_EQ(platform::ui_box_count(), boxes + 1);
    if (r.control == tv_options_page::FONT_SIZE)
      EXPECT_NE(platform::ui_last_box_text().find("Font Size must be from 4 to 24 points"), std::string::npos)
          << platform::ui_last_box_text();
    EXPECT_TRUE(focus_on_control) << "the offending control has the focus";
  }
}

TEST_F(TvOptionPages, DeleteOnlyAfterTheFourthRow) {
  tv_options_page& page = *new_page();
  std::vector<bool> enabled;
  std::vector<step> steps;
  for (int row = 0; row < 9; ++row) {
    steps.push_back(select_row(&page, row));
    // The state is read in a step of its own, after the selection step. The results carry no row
    // number, so their order alone ties them to the rows.
    steps.push_back([&] { enabled.push_back(IsWindowEnabled(GetDlgItem(page.hw_page, tv_options_page::REMOVE)) != 0); });
  }
  steps.push_back(cancel());
  run_page(&page, steps);
  // Stops here if a step was not run, since the loop below indexes by row.
  ASSERT_EQ(enabled.size(), 9u);
  for (int row = 0; row < 9; ++row) EXPECT_EQ(enabled[size_t(row)], row >= 4) << row;
}

TEST_F(TvOptionPages, AddRenameAndDeleteSets) {
  tv_options_page& page = *new_page();
  const char* add = "Add Text View Option Set";
  const char* edit = "Edit Text View Option Set";
  // Both start as the opposite of what is expected, so a step that never runs fails the test.
  bool extensions_enabled_by_extension = false, extensions_enabled_by_type = true;
  run_page(&page, {
                      [&] { PostMessageA(page.hw_page, WM_COMMAND, tv_options_page::ADD, 0); },
                      wait_for(add),
                      // The name page, identified by extension: its field is open.
                      [&] {
                        HWND name_page = page_window(add);
                        ASSERT_NE(name_page, nullptr);
                        runner().caption = add;
                        tc::set(name_page, tvo_set_name_page::NAME, "Markdown");
                        // Item 0 identifies the set by extension and item 2 by a file type. The
                        // page is told by hand after each selection, and going back to item 0
                        // opens the field again before it is filled.
                        cb::select_lb_item(name_page, tvo_set_name_page::FILE_TYPE, 0);
                        notify(name_page, tvo_set_name_page::FILE_TYPE, 1);
                        extensions_enabled_by_extension =
                            IsWindowEnabled(GetDlgItem(name_page, tvo_set_name_page::EXTENSIONS)) != 0;
                        cb::select_lb_item(name_page, tvo_set_name_page::FILE_TYPE, 2);
                        notify(name_page, tvo_set_name_page::FILE_TYPE, 1);
                        extensions_enabled_by_type =
                            IsWindowEnabled(GetDlgItem(name_page, tvo_set_name_page::EXTENSIONS)) != 0;
                        cb::select_lb_item(name_page, tvo_set_name_page::FILE_TYPE, 0);
                        notify(name_page, tvo_set_name_page::FILE_TYPE, 1);
                        tc::set(name_page, tvo_set_name_page::EXTENSIONS, ".md .markdown");
                        // The caption returns to the page before OK is posted, because the next
                        // steps must find a window after this dialog has gone.
                        runner().caption = "Text / Code View";
                        PostMessageA(name_page, WM_COMMAND, IDOK, 0);
                      },
                      // The new tenth set, renamed through a row activation.
                      [&] { PostMessageA(page.hw_page, WM_COMMAND, (static_cast<WPARAM>(DCN_DOUBLE_CLICK) << 16) |
                                         tv_options_page::LIST, reinterpret_cast<LPARAM>(GetDlgItem(page.hw_page, tv_options_page::LIST))); },
                      wait_for(edit),
                      [&] {
                        HWND name_page = page_window(edit);
                        ASSERT_NE(name_page, nullptr);
                        runner().caption = edit;
                        tc::set(name_page, tvo_set_name_page::NAME, "Markdown Notes");
                        runner().caption = "Text / Code View";
                        PostMessageA(name_page, WM_COMMAND, IDOK, 0);
                      },
                      // The "CSS File" set deleted.
                      select_row(&page, 6),
                      [&] { PostMessageA(page.hw_page, WM_COMMAND, tv_options_page::REMOVE, 0); },
                      post("Text / Code View", IDOK),
                  });
  EXPECT_TRUE(extensions_enabled_by_extension);
  EXPECT_FALSE(extensions_enabled_by_type);
  const tv_option_set_s* sets = tv_option_sets::settings().sets;
  // Nine sets, one added and one deleted. Removing row 6 moves SASS from 7 to 6 and the new set
  // from 9 to 8.
  ASSERT_EQ(tv_option_sets::count(sets), 9);
  EXPECT_STREQ(sets[6].name, "SASS File");
  EXPECT_STREQ(sets[8].name, "Markdown Notes");
  // A set identified by extension carries no type code.
  EXPECT_EQ(sets[8].file_type_code, 0);
  EXPECT_STREQ(sets[8].extension_override, ".md .markdown");
  EXPECT_EQ(sets[8].tab_spacing, sets[0].tab_spacing) << "a new set starts as the default set";
}

TEST_F(TvOptionPages, TheSettingsObjectOffersOnePage) {
  tv_options& settings = tv_option_sets::settings();
  EXPECT_EQ(settings.get_query_page(1, 0, 0), nullptr);
  EXPECT_EQ(settings.get_query_page(0, 1, 0), nullptr);
  auto* page = static_cast<dialog_page*>(settings.get_query_page(0, 0, 0));
  ASSERT_NE(page, nullptr);
  EXPECT_STREQ(page->template_name, "TextViewOptions01Dlg");
  // No dialog took this page over, so the test releases it itself.
  page->release(page);
}

}  // namespace
