// The font table dialogs offscreen, driven by steps posted 60 ms apart
// under a watchdog; message boxes are answered by a scripted runner.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Font/tables/font_table.h"
#include "FrameWork/Font/tables/table_dialogs.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace font_table_dialogs_test {

using step = std::function<void(HWND)>;

// Global because the timer callback takes no context; run fills the script, the index and the
// caption before the timers start.
std::vector<step> steps;
size_t next_step = 0;
const char* caption = "";
bool watchdog_fired = false;
std::vector<std::string> boxes;  // the texts of the boxes shown
// Each box takes one from the front, so the order has to follow the order in which the boxes
// appear.
std::vector<int> answers;        // their answers in order (then IDOK)

// One caption serves the whole script, so a step runs on any tick at which that dialog is found.
// While it is not found the tick does nothing and the timer goes on.
void run_step(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = FindWindowA(nullptr, caption);
  if (!dialog) return;
  if (next_step < steps.size()) {
    // The index is raised before the step's body runs, so a tick during the body would go on to
    // the next step and not repeat this one.
    steps[next_step++](dialog);
    return;
  }
  KillTimer(nullptr, timer);
}

// Tries both captions, since either dialog may be the one a script has open. Cancelling lets
// run_dialog return, and the flag turns the hang into a failed test.
void watchdog(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  for (const char* name : {"Font Precedence", "Application Font Table"})
    if (HWND dialog = FindWindowA(nullptr, name)) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  watchdog_fired = true;
}

// With no scripted answer left a box counts as accepted, so only tests that want another answer,
// or a certain order, need to fill answers.
int scripted_box(mb::mb_control_s* box) {
  boxes.emplace_back(box->text);
  if (answers.empty()) return IDOK;
  int answer = answers.front();
  answers.erase(answers.begin());
  return answer;
}

// Posting lets the step return before the command is handled. A box it brings up is then answered
// from the dialog's own message handling and not from inside the timer callback.
step press(int id) {
  return [id](HWND dialog) { PostMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(id), 0); };
}
// Selects a list line and tells the dialog, as a click does.
step select_line(int id, int line) {
  return [id, line](HWND dialog) {
    SendDlgItemMessageA(dialog, id, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
  };
}
// The text has to match an entry in full, brackets included, as in "[Serif]". If it is missing,
// the search gives -1, and CB_SETCURSEL with -1 clears the selection. The notification is posted
// because setting the selection sends none.
step select_source(const char* text) {
  return [text](HWND dialog) {
    LRESULT index = SendDlgItemMessageA(dialog, 301, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(text));
    SendDlgItemMessageA(dialog, 301, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(301, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dialog, 301)));
  };
}
// Changes nothing; it only marks a step in a script as one that reads the dialog.
step check(std::function<void(HWND)> look) { return look; }

// The lines come back in display order, so an index in the result is also the line number
// select_line takes.
std::vector<std::string> list_lines(HWND dialog, int id) {
  std::vector<std::string> lines;
  int count = static_cast<int>(SendDlgItemMessageA(dialog, id, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[512] = {};
    SendDlgItemMessageA(dialog, id, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    lines.emplace_back(text);
  }
  return lines;
}

std::string item_text(HWND dialog, int id) {
  char text[512] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

class FontTableDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    mb::set_dialog_runner(&scripted_box);
    boxes.clear();
    // An answer left over from one test would be given to the first box of the next.
    answers.clear();
    watchdog_fired = false;
  }
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    platform::ui_set_quiet(false);
  }
  template <typename Run>
  int run(const char* title, std::vector<step> script, Run run_dialog) {
    // The globals are set before the timers start, because the first tick already reads them. The
    // dialog's message loop then drives the steps until run_dialog returns.
    steps = std::move(script);
    next_step = 0;
    caption = title;
    UINT_PTR stepper = SetTimer(nullptr, 0, 60, run_step);
    UINT_PTR dog = SetTimer(nullptr, 0, 8000, watchdog);
    int result = run_dialog();
    KillTimer(nullptr, stepper);
    KillTimer(nullptr, dog);
    EXPECT_FALSE(watchdog_fired);
    // A dialog that ends before its script is through fails here, even if its result is the
    // expected one.
    EXPECT_EQ(next_step, steps.size()) << "steps left when the dialog ended";
    return result;
  }
};

TEST_F(FontTableDialogs, PrecedenceMovesRemovesAndJoins) {
  // The array has the 256 bytes of GROUP_BUFFER, because OK writes the joined names back into it.
  char text[256] = "Arial, Helvetica, Sans-Serif";
  std::vector<std::string> seen;
  int result = run("Font Precedence",
                   {check([&](HWND d) { seen = list_lines(d, 303); }), select_line(303, 1), press(107),
                    select_line(303, 2), press(109), press(IDOK)},
                   [&] { return aft01a_dialog::run(text); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"Arial", "Helvetica", "Sans-Serif"}));
  EXPECT_STREQ(text, "Helvetica, Arial");
  EXPECT_TRUE(boxes.empty());

  // Removing the last name asks first: No keeps it, Yes empties the text
  // and ends the dialog as OK.
  char single[256] = "Symbol";
  answers = {IDNO, IDYES};
  // The script has no OK: the second removal has to end the dialog by itself. The line is selected
  // again before it, so the test does not depend on the selection outlasting the No.
  result = run("Font Precedence", {select_line(303, 0), press(109), select_line(303, 0), press(109)},
               [&] { return aft01a_dialog::run(single); });
  EXPECT_EQ(result, 0);
  EXPECT_STREQ(single, "");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].find("This will delete the font group"), std::string::npos);

  char kept[256] = "Courier New, Courier";
  // Whatever 108 did to the list, Cancel must leave the caller's text as it was.
  result = run("Font Precedence", {select_line(303, 0), press(108), press(IDCANCEL)},
               [&] { return aft01a_dialog::run(kept); });
  EXPECT_EQ(result, ERROR_CANCEL);
  EXPECT_STREQ(kept, "Courier New, Courier");
}

TEST_F(FontTableDialogs, TableDialogEditsTheTableAtOnce) {
  font_table table;
  ASSERT_EQ(table.reset_to_defaults(), 0);
  // add_item returns the index of the new entry; the defaults fill 0 to 8, so this group is 9.
  ASSERT_EQ(table.add_item("DejaVu Sans", 0), 9);
  std::vector<std::string> sources, groups;
  std::string info, charset_info, source_info;
  int result = run(
      "Application Font Table",
      {check([&](HWND d) {
         int count = static_cast<int>(SendDlgItemMessageA(d, 301, CB_GETCOUNT, 0, 0));
         // Five entries are enough: the four generic names come first, and the fifth shows that at
         // least one installed font follows.
         for (int i = 0; i < count && i < 5; ++i) {
           char text[64] = {};
           SendDlgItemMessageA(d, 301, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
           sources.emplace_back(text);
         }
         groups = list_lines(d, 302);
       }),
       // A new group from a generic name; again it is a duplicate.
       select_source("[Serif]"), press(101), press(101),
       // Appending a font of the same character set, then the same font.
       select_line(302, 9), select_source("DejaVu Serif"), press(102), press(102),
       check([&](HWND d) {
         // By now the last thing chosen is the source font, so 501 shows DejaVu Serif alone and
         // not the joined text of the selected group.
         info = item_text(d, 501);
         charset_info = item_text(d, 502);
         source_info = item_text(d, 503);
       }),
       // Removing the first group.
       select_line(302, 0), press(103), press(IDOK)},
      [&] { return table.run_aft_dialog(); });
  EXPECT_EQ(result, 0);
  ASSERT_GE(sources.size(), 5u);
  EXPECT_EQ(sources[0], "[Cursive]");
  EXPECT_EQ(sources[1], "[Monospace]");
  EXPECT_EQ(sources[2], "[Sans-Serif]");
  EXPECT_EQ(sources[3], "[Serif]");
  // Read before the first edit: nine defaults and the group added above.
  ASSERT_EQ(groups.size(), 10u);
  EXPECT_EQ(groups[0], "Arial, Helvetica, Sans-Serif");
  // The group is stored without the brackets of the source list. It is still entry 10 after the
  // first group was removed, because removing only sets a flag and moves no entry.
  EXPECT_EQ(table.find_item("Serif"), 10);
  EXPECT_STREQ(table.get_entry(9)->name, "DejaVu Sans, DejaVu Serif");
  // One box for the repeated 101 and one for the repeated 102; the second try of each adds
  // nothing.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].find("Creates duplicate entry in the table."), std::string::npos);
  EXPECT_NE(boxes[1].find("Creates duplicate entry in the same group."), std::string::npos);
  EXPECT_EQ(info, "DejaVu Serif");
  EXPECT_EQ(charset_info, "ANSI");
  EXPECT_EQ(source_info, "TrueType");
  EXPECT_EQ(table.get_entry(0)->removed, 1);
}

TEST_F(FontTableDialogs, GroupInformationAndTheDefaults) {
  font_table table;
  ASSERT_EQ(table.add_item("No Such Font, Serif", 0), 0);
  ASSERT_EQ(table.add_item("Serif, DejaVu Sans", 0), 1);
  ASSERT_EQ(table.add_item("DejaVu Sans", 0), 2);
  std::string missing, generic, single, missing_charset;
  // The script presses 106 twice, and each press asks before the table is reset: the first is
  // declined, the second accepted.
  answers = {IDCANCEL, IDOK};
  int result = run("Application Font Table",
                   {select_line(302, 0), check([&](HWND d) {
                      missing = item_text(d, 501);
                      missing_charset = item_text(d, 502);
                    }),
                    select_line(302, 1), check([&](HWND d) { generic = item_text(d, 501); }), select_line(302, 2),
                    check([&](HWND d) { single = item_text(d, 501); }), press(106), press(106), press(IDCANCEL)},
                   [&] { return table.run_aft_dialog(); });
  EXPECT_EQ(result, ERROR_CANCEL);
  // The first name decides. Serif stands second here and is not tried, although the next group,
  // which begins with it, is shown with a font.
  EXPECT_EQ(missing, "No Such Font, Serif (No font found)");
  EXPECT_EQ(missing_charset, "(Not available)");
  EXPECT_NE(generic.find(" shown)"), std::string::npos) << generic;
  // An installed font gives its plain name, without a remark in brackets.
  EXPECT_EQ(single, "DejaVu Sans");
  // Cancel kept the table, OK reset it; the dialog's Cancel undoes nothing.
  ASSERT_EQ(boxes.size(), 2u);
  // The reset replaces the three groups made here with the nine defaults instead of adding to
  // them.
  EXPECT_EQ(table.get_count(), 9);
  EXPECT_STREQ(table.get_entry(0)->name, "Arial, Helvetica, Sans-Serif");
}

}  // namespace font_table_dialogs_test
