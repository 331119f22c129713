// The colour table dialog and its colour mixer offscreen: each step waits
// for the window it names and runs 60 ms after the one before; a watchdog
// cancels both dialogs; message boxes are answered by a scripted runner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/color_mixer.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Font/tables/color_table.h"
#include "FrameWork/Font/tables/table_dialogs.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace color_table_dialogs_test {

// The captions do double duty: FindWindowA finds the dialogs by them, and run_step compares
// against them to tell a step for the table from one for the mixer.
constexpr const char* TABLE = "Application Color Table Management";
constexpr const char* MIXER = "Color Mixer";

// A step keeps a caption instead of a window handle because the mixer does not exist yet when the
// script is built; run gets the handle found at the tick that starts the step.
struct step {
  const char* window;  // the caption the step waits for
  std::function<void(HWND)> run;
};

// The script lives in globals because a timer callback is a plain function and carries no pointer
// to the fixture. The run method of the fixture refills them before it starts the timers.
std::vector<step> steps;
size_t next_step = 0;
bool watchdog_fired = false;
std::vector<std::string> boxes;

// Runs at most one step a tick, inside the message loop of the open dialog. Commands posted by one
// step can therefore be handled before the next step looks at their effect.
void run_step(HWND, UINT, UINT_PTR timer, DWORD) {
  if (next_step >= steps.size()) {
    KillTimer(nullptr, timer);
    return;
  }
  // A step for the table waits while the mixer is still open over it.
  if (std::string(steps[next_step].window) == TABLE && FindWindowA(nullptr, MIXER)) return;
  // A window that has not opened yet leaves next_step alone, so the same step is tried again 60 ms
  // later.
  HWND window = FindWindowA(nullptr, steps[next_step].window);
  if (!window) return;
  // The index moves on before the step's body runs, so a tick that came in during the body could
  // not start the same step twice.
  steps[next_step++].run(window);
}

// Ends a script that is stuck, for example on a window that never opens, which would otherwise
// keep open() from returning. The mixer is cancelled before the table because it stands over it;
// the flag then fails the test in run.
void watchdog(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  for (const char* name : {MIXER, TABLE})
    if (HWND dialog = FindWindowA(nullptr, name)) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  watchdog_fired = true;
}

// Keeps the text for the checks after the dialog and answers OK, so a question such as the one
// about standard colours counts as accepted and the action goes on.
int scripted_box(mb::mb_control_s* box) {
  boxes.emplace_back(box->text);
  return IDOK;
}

// Posted, not sent: the command may open the mixer or a box, and a sent message would hold the
// timer callback until that closed. The high word of the id is zero, as for a button click.
step press(const char* window, int id) {
  return {window, [id](HWND d) { PostMessageA(d, WM_COMMAND, static_cast<WPARAM>(id), 0); }};
}
// Replaces the whole text of the field at once, so what the mixer showed before need not be
// cleared first.
step type(const char* window, int id, const char* text) {
  return {window, [id, text](HWND d) { SetDlgItemTextA(d, id, text); }};
}
// LB_SETCURSEL does not notify the parent, so LBN_SELCHANGE is posted by hand; without it the
// dialog would not hear of the new selection and could leave its buttons as they were.
step select_line(int line) {
  return {TABLE, [line](HWND d) {
            SendDlgItemMessageA(d, 303, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
            PostMessageA(d, WM_COMMAND, MAKEWPARAM(303, LBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(d, 303)));
          }};
}
// CB_SETCURSEL is silent in the same way, and the dialog needs CBN_SELCHANGE to refill list 302
// with the colours of the chosen set.
step select_set(int set) {
  return {TABLE, [set](HWND d) {
            SendDlgItemMessageA(d, 301, CB_SETCURSEL, static_cast<WPARAM>(set), 0);
            PostMessageA(d, WM_COMMAND, MAKEWPARAM(301, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(d, 301)));
          }};
}
// The function usually captures locals of the test by reference. They outlive its call because run
// kills the stepping timer before it returns, and the values are checked only after that.
step look(const char* window, std::function<void(HWND)> f) { return {window, std::move(f)}; }

std::vector<std::string> lines(HWND dialog, int id) {
  std::vector<std::string> out;
  const int count = static_cast<int>(SendDlgItemMessageA(dialog, id, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[256] = {};
    SendDlgItemMessageA(dialog, id, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    out.emplace_back(text);
  }
  return out;
}
// Gives -1 (LB_ERR) when no line is selected, the same value the tests start their variables with.
int selected(HWND dialog, int id) { return static_cast<int>(SendDlgItemMessageA(dialog, id, LB_GETCURSEL, 0, 0)); }
bool enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)); }
std::string text_of(HWND dialog, int id) {
  char text[256] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

// The middle of the swatch of a table line, painted now.
COLORREF swatch_pixel(HWND dialog, int line) {
  HWND list = GetDlgItem(dialog, 303);
  RECT r{};
  SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&r));
  InvalidateRect(list, nullptr, TRUE);
  // UpdateWindow paints before it returns, so GetPixel sees the current colour instead of waiting
  // for a later WM_PAINT.
  UpdateWindow(list);
  HDC dc = GetDC(list);
  const COLORREF c = GetPixel(dc, r.left + 8, (r.top + r.bottom) / 2);
  ReleaseDC(list, dc);
  return c;
}

class ColorTableDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a value already in the environment, so the tests can also be run
    // on a visible display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    // The mixer's dropper is a class of the dialog library's start-up.
    dialog_module::register_window_classes();
    mb::set_dialog_runner(&scripted_box);
    // boxes is shared by the tests of this fixture, and a text left from an earlier one would
    // upset the counts.
    boxes.clear();
    watchdog_fired = false;
  }
  void TearDown() override {
    // Takes the scripted runner away again, so that boxes shown after this fixture do not land in
    // its list.
    mb::set_dialog_runner(nullptr);
    platform::ui_set_quiet(false);
  }
  template <typename Open>
  int run(std::vector<step> script, Open open) {
    // The script and the index have to be in place before SetTimer, since run_step reads both on
    // its first tick.
    steps = std::move(script);
    next_step = 0;
    UINT_PTR stepper = SetTimer(nullptr, 0, 60, run_step);
    UINT_PTR dog = SetTimer(nullptr, 0, 10000, watchdog);
    // open() returns only when the dialog has ended; both timers are served by the dialog's
    // message loop until then.
    const int result = open();
    KillTimer(nullptr, stepper);
    KillTimer(nullptr, dog);
    // EXPECT is used because ASSERT needs a function returning void, and the caller still wants
    // the dialog's result.
    EXPECT_FALSE(watchdog_fired);
    // Catches a dialog that closed early, whose remaining steps would otherwise be skipped
    // unnoticed.
    EXPECT_EQ(next_step, steps.size()) << "steps left when the dialog ended";
    return result;
  }
};

TEST_F(ColorTableDialogs, AddRemoveAndTheButtons) {
  color_table table;
  ASSERT_EQ(table.reset_to_defaults(), 0);
  std::vector<std::string> first, sets_seen, web_safe, after_add_all, after_remove;
  bool remove_at_start = true, remove_all_at_start = false;
  int selected_after_add_all = -1, selected_after_remove = -1;
  bool any_after_clear = true;
  COLORREF swatch = 0, swatch_selected = 0;
  const int result = run(
      {look(TABLE,
            [&](HWND d) {
              first = lines(d, 303);
              sets_seen = {text_of(d, 301)};
              // Remove (103) and Edit (106) need a selected line, and none is selected at the
              // start; Remove All (104) only needs a table with lines.
              remove_at_start = enabled(d, 103) || enabled(d, 106);
              remove_all_at_start = enabled(d, 104);
              // The first line's swatch is filled with its colour.
              swatch = swatch_pixel(d, 0);
              // The dialog as it shows, for a person to look at.
              InvalidateRect(d, nullptr, TRUE);
              UpdateWindow(d);
              // Updating the dialog does not paint its child windows, so each child is updated
              // before the picture is saved.
              for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) UpdateWindow(c);
              save_bitmap_png(window_surface(d), "color_table_snapshot.png");
            }),
       // The X11 set's "Red" replaces the default of that name in place.
       select_set(1), look(TABLE, [&](HWND d) {
         // The start index -1 makes the search cover the whole list. The line must match in full:
         // value, blank and name.
         const int red = static_cast<int>(SendDlgItemMessageA(d, 302, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                               reinterpret_cast<LPARAM>("#FF0000 Red")));
         SendDlgItemMessageA(d, 302, LB_SETCURSEL, static_cast<WPARAM>(red), 0);
       }),
       press(TABLE, 101), look(TABLE, [&](HWND d) {
         swatch_selected = swatch_pixel(d, 11);
       }),
       select_set(2), look(TABLE, [&](HWND d) { web_safe = lines(d, 302); }), press(TABLE, 102),
       look(TABLE,
            [&](HWND d) {
              after_add_all = lines(d, 303);
              selected_after_add_all = selected(d, 303);
            }),
       // Removing the last line selects the one before it.
       select_line(231), press(TABLE, 103),
       look(TABLE,
            [&](HWND d) {
              after_remove = lines(d, 303);
              selected_after_remove = selected(d, 303);
            }),
       press(TABLE, 104), look(TABLE, [&](HWND d) { any_after_clear = enabled(d, 103) || enabled(d, 104) || enabled(d, 106); }),
       press(TABLE, IDOK)},
      [&] { return table.run_act_dialog(); });
  EXPECT_EQ(result, 0);
  ASSERT_EQ(first.size(), 16u);
  EXPECT_EQ(first[0], "#00FFFF Aqua");
  EXPECT_EQ(first[15], "#FFFF00 Yellow");
  EXPECT_EQ(sets_seen[0], "Standard Web Colors");
  EXPECT_FALSE(remove_at_start);
  EXPECT_TRUE(remove_all_at_start);
  EXPECT_EQ(swatch, RGB(0, 255, 255));
  EXPECT_EQ(swatch_selected, RGB(255, 0, 0));
  // Every web-safe colour is kept: nameless colours are keyed by value.
  ASSERT_EQ(web_safe.size(), 216u);
  // A line is value, blank, name; with an empty name the blank remains at the end.
  EXPECT_EQ(web_safe[0], "#000000 ");
  EXPECT_EQ(web_safe[215], "#FFFFFF ");
  // Red added no line, so the 16 defaults stay 16. The set's #000000 is kept beside Black although
  // the values are equal, which gives 232 lines.
  ASSERT_EQ(after_add_all.size(), 16u + 216u);
  EXPECT_EQ(after_add_all[16], "#000000 ");
  // Add All selects the last line it added: 16 + 216 - 1 = 231.
  EXPECT_EQ(selected_after_add_all, 231);
  ASSERT_EQ(after_remove.size(), 231u);
  EXPECT_EQ(selected_after_remove, 230);
  EXPECT_FALSE(any_after_clear);
  // Remove All leaves no entries to count, while a single removed entry, as in the next test, is
  // still counted.
  EXPECT_EQ(table.get_count(), 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ColorTableDialogs, RemovedEntriesStayInTheTable) {
  color_table table;
  ASSERT_EQ(table.reset_to_defaults(), 0);
  std::vector<std::string> after;
  const int result = run({select_line(0), press(TABLE, 103), look(TABLE, [&](HWND d) { after = lines(d, 303); }),
                          press(TABLE, IDCANCEL)},
                         [&] { return table.run_act_dialog(); });
  // Cancel only changes the result: the entry removed before it stays removed, since the dialog
  // works on the table itself.
  EXPECT_EQ(result, ERROR_CANCEL);
  ASSERT_EQ(after.size(), 15u);
  EXPECT_EQ(after[0], "#000000 Black");
  // Removing sets a flag and leaves the entry where it is, so the indices of the other entries do
  // not shift. The list shows 15 lines, the table still counts 16.
  EXPECT_EQ(table.get_count(), 16);
  EXPECT_EQ(table.get_entry(0)->removed, 1);
  // Adding the name again makes a new entry at the end.
  ASSERT_EQ(table.add_item("aqua", "#00FFFF", 0), 0);
  // The entry flagged as removed is not taken up again: 16 + 1 = 17.
  EXPECT_EQ(table.get_count(), 17);
}

TEST_F(ColorTableDialogs, EditingAStandardColourAddsAUserColour) {
  color_table table;
  ASSERT_EQ(table.reset_to_defaults(), 0);
  std::string start_red, start_name;
  bool name_editable = false;
  std::vector<std::string> after;
  int selected_after = -1;
  const int result = run(
      {select_line(8), press(TABLE, 106),
       look(MIXER,
            [&](HWND m) {
              start_red = text_of(m, color_mixer::ID_RED);
              start_name = text_of(m, color_mixer::ID_NAME);
              HWND name = GetDlgItem(m, color_mixer::ID_NAME);
              name_editable = IsWindowVisible(name) && IsWindowEnabled(name);
            }),
       // A standard name in another case is refused and the mixer stays.
       type(MIXER, color_mixer::ID_NAME, "navy"), press(MIXER, IDOK), type(MIXER, color_mixer::ID_NAME, "Night"),
       type(MIXER, color_mixer::ID_HEX, "#102030"), press(MIXER, IDOK),
       look(TABLE,
            [&](HWND d) {
              after = lines(d, 303);
              selected_after = selected(d, 303);
            }),
       press(TABLE, IDOK)},
      [&] { return table.run_act_dialog(); });
  EXPECT_EQ(result, 0);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].find("Cannot edit standard colors. A new color will be added instead."), std::string::npos);
  EXPECT_NE(boxes[1].find("Cannot use a standard name for an edited color."), std::string::npos);
  // The mixer started from Navy's colour without its name.
  EXPECT_EQ(start_red, "0");
  EXPECT_EQ(start_name, "");
  EXPECT_TRUE(name_editable);
  ASSERT_EQ(after.size(), 17u);
  EXPECT_EQ(after[8], "#000080 Navy");
  EXPECT_EQ(after[16], "#102030 Night");
  EXPECT_EQ(selected_after, 16);
  EXPECT_EQ(table.get_entry(8)->standard, 1);
  EXPECT_STREQ(table.get_entry(16)->value, "#102030");
  EXPECT_EQ(table.get_entry(16)->standard, 0);
}

TEST_F(ColorTableDialogs, NewColourThenEditItInPlace) {
  color_table table;
  // init gives an empty table, so the colour made here is the only entry and any extra line would
  // show.
  ASSERT_EQ(table.init(), 0);
  std::string new_name, edit_name, edit_green;
  std::vector<std::string> after_new, after_cancel, after_edit;
  // No step selects a line: Edit (106) works after New Color because the dialog selects the line
  // it has just added.
  const int result = run(
      {press(TABLE, 105), look(MIXER, [&](HWND m) { new_name = text_of(m, color_mixer::ID_NAME); }),
       type(MIXER, color_mixer::ID_NAME, "Brand"), type(MIXER, color_mixer::ID_HEX, "#0A0B0C"), press(MIXER, IDOK),
       look(TABLE, [&](HWND d) { after_new = lines(d, 303); }),
       // A cancelled mixer changes nothing.
       press(TABLE, 106), type(MIXER, color_mixer::ID_HEX, "#999999"), press(MIXER, IDCANCEL),
       look(TABLE, [&](HWND d) { after_cancel = lines(d, 303); }), press(TABLE, 106),
       look(MIXER,
            [&](HWND m) {
              edit_name = text_of(m, color_mixer::ID_NAME);
              edit_green = text_of(m, color_mixer::ID_GREEN);
            }),
       type(MIXER, color_mixer::ID_HEX, "#FFEEDD"), press(MIXER, IDOK),
       look(TABLE, [&](HWND d) { after_edit = lines(d, 303); }), press(TABLE, IDOK)},
      [&] { return table.run_act_dialog(); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(new_name, "");
  EXPECT_EQ(after_new, (std::vector<std::string>{"#0A0B0C Brand"}));
  EXPECT_EQ(after_cancel, after_new);
  EXPECT_EQ(edit_name, "Brand");
  // The channel fields are decimal: green is 0B in #0A0B0C, which shows as 11.
  EXPECT_EQ(edit_green, "11");
  EXPECT_EQ(after_edit, (std::vector<std::string>{"#FFEEDD Brand"}));
  // The entry is not a standard one, so Edit overwrites it in place with its name kept, and no box
  // appears.
  ASSERT_EQ(table.get_count(), 1);
  EXPECT_EQ(table.get_entry(0)->standard, 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ColorTableDialogs, TheMixerWritesColourAndNameBack) {
  // The number is laid out as a COLORREF, blue in the high byte and red in the low one: FF is
  // blue, 80 green and 40 red, hence the 255 expected in the blue field.
  unsigned long colour = 0x00FF8040;
  char name[64] = "Orange";
  std::string shown_name, shown_blue;
  int result = run({look(MIXER,
                         [&](HWND m) {
                           shown_name = text_of(m, color_mixer::ID_NAME);
                           shown_blue = text_of(m, color_mixer::ID_BLUE);
                         }),
                    type(MIXER, color_mixer::ID_NAME, "Sunset"), type(MIXER, color_mixer::ID_HEX, "#C08000"),
                    press(MIXER, IDOK)},
                   [&] { return color_table::run_cm_dialog(&colour, name, 1); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(shown_name, "Orange");
  EXPECT_EQ(shown_blue, "255");
  // The typed text has red first and the number has it last: #C08000 comes back as 0x0080C0.
  EXPECT_EQ(colour, 0x0080C0u);
  EXPECT_STREQ(name, "Sunset");

  // Cancel must write back neither value, so the colour and the name of the first run are expected
  // again.
  result = run({type(MIXER, color_mixer::ID_NAME, "Other"), press(MIXER, IDCANCEL)},
               [&] { return color_table::run_cm_dialog(&colour, name, 1); });
  EXPECT_EQ(result, ERROR_CANCEL);
  EXPECT_EQ(colour, 0x0080C0u);
  EXPECT_STREQ(name, "Sunset");
}

TEST_F(ColorTableDialogs, ListLinesAreFifteenPixelsHigh) {
  color_table table;
  ASSERT_EQ(table.reset_to_defaults(), 0);
  UINT measured[3] = {};
  const int result = run({look(TABLE,
                               [&](HWND d) {
                                 const int ids[3] = {302, 303, 301};
                                 for (int i = 0; i < 3; ++i) {
                                   // The height starts at 99 so that an answer can be told from no
                                   // answer: a control the dialog does not measure keeps it.
                                   MEASUREITEMSTRUCT item{ODT_LISTBOX, static_cast<UINT>(ids[i]), static_cast<UINT>(-1),
                                                          0, 99, 0};
                                   // Sent, not posted, because the structure is on the stack and
                                   // is read right after the call.
                                   SendMessageA(d, WM_MEASUREITEM, static_cast<WPARAM>(ids[i]),
                                                reinterpret_cast<LPARAM>(&item));
                                   measured[i] = item.itemHeight;
                                 }
                               }),
                          press(TABLE, IDOK)},
                         [&] { return table.run_act_dialog(); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(measured[0], 15u);
  EXPECT_EQ(measured[1], 15u);
  // 301 is the combo box of the sets; the dialog gives a height only for the two colour lists.
  EXPECT_EQ(measured[2], 99u);
}

}  // namespace color_table_dialogs_test
