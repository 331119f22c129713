// The "Text" and "Code" print option pages driven offscreen in a sheet of
// their own: the stored options shown, the EDGAR and eject boxes enabling
// the controls under them, the choices stored on OK, and a size the value
// functions refuse keeping the page open with the options as they were.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/options/tv_print_options.h"
#include "FrameWork/TextEdit/print/tv_print.h"
#include "FrameWork/TextEdit/print/tv_print_option_pages.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Opens each option page in a real modal sheet and works its controls from steps queued
// beforehand, which run while the sheet is up. A test pushes its steps first, then calls
// run_sheet, which returns once a step has ended the sheet; what was stored is checked after that.
// The steps reach the controls through find_page and the small message helpers of the fixture. The
// option records are shared settings of the whole process, so SetUp and TearDown both put the
// defaults back.
constexpr const char* FACE = "Liberation Mono";

class TvPrintOptionPages : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a platform that the environment already names; offscreen is just
    // the fallback.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    dialog_module::register_window_classes();
    platform::ui_set_quiet(true);
    tv_option_sets::settings().set_defaults();
    // The face is written over the defaults, so that both records name a font the tests can
    // compare with.
    for (tv_print_option_s& record : records()) std::snprintf(record.font_name, sizeof record.font_name, "%s", FACE);
    modal_steps::reset();
  }
  void TearDown() override {
    platform::ui_set_quiet(false);
    tv_option_sets::settings().set_defaults();
  }
  // Returns the live array by reference, not a copy: SetUp writes through it, and the checks after
  // a sheet see what OK stored.
  static tv_print_option_s (&records())[2] { return tv_option_sets::settings().print_options; }
  static tv_print_option_s& text() { return records()[tv_print_options::TEXT_PAGES]; }
  static tv_print_option_s& code() { return records()[tv_print_options::CODE_PAGES]; }

  // The page in a property sheet captioned as the page, with the steps.
  int run_sheet(int index, const char* caption) {
    // Index 0 is the text page and 1 the code page.
    dialog_page* page = tv_print::get_options_page_by_index(index);
    EXPECT_NE(page, nullptr);
    ::dialog sheet;
    sheet.hinstance = textview::instance();
    sheet.mode = ::dialog::PROPERTY_SHEET;
    std::snprintf(sheet.caption, sizeof sheet.caption, "%s", caption);
    sheet.pages[0] = page;
    sheet.page_count = 1;
    // The sheet is a local captured by reference, which works because open runs to its end inside
    // run_queued.
    return modal_steps::run_queued([&] { return sheet.open(); });
  }
  static bool enabled(HWND page, int control) { return IsWindowEnabled(GetDlgItem(page, control)) != 0; }
  static bool checked(HWND page, int control) { return SendDlgItemMessageA(page, control, BM_GETCHECK, 0, 0) == BST_CHECKED; }
  static void click(HWND page, int control, bool on) {
    // BM_SETCHECK changes the mark without notifying the parent. The page enables its dependent
    // controls on a click, so the BN_CLICKED command is sent by hand after it, with the
    // notification in the high word and the control's ID in the low word.
    SendDlgItemMessageA(page, control, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageA(page, WM_COMMAND, (static_cast<WPARAM>(BN_CLICKED) << 16) | static_cast<WPARAM>(control),
                 reinterpret_cast<LPARAM>(GetDlgItem(page, control)));
  }
  static std::string control_text(HWND page, int control) {
    char text[256] = {};
    GetDlgItemTextA(page, control, text, sizeof text);
    return text;
  }
};

// The dialog page behind a control's window.
HWND find_page(HWND sheet) {
  HWND found = nullptr;
  EnumChildWindows(
      sheet,
      [](HWND child, LPARAM out) -> BOOL {
        // GetDlgItem looks at direct children, so the match is the window that holds the face
        // control itself and not one further up.
        if (GetDlgItem(child, tp_options_page::FACE) != nullptr) {
          *reinterpret_cast<HWND*>(out) = child;
          // FALSE ends the enumeration at the first match; going on could overwrite it.
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found != nullptr ? found : sheet;
}

TEST_F(TvPrintOptionPages, TheTextPageShowsEnablesAndStoresItsOptions) {
  // Starts as true so that a step that never ran leads to the checks below and not to a skip.
  bool face_listed = true;
  modal_steps::driver().steps.push_back({"Text", [&](HWND sheet) {
    HWND page = find_page(sheet);
    // Noted and not expected: whether the list can show the face depends on the fonts of the
    // machine. The skip waits until the sheet has closed.
    face_listed = control_text(page, tp_options_page::FACE) == FACE;
    EXPECT_TRUE(checked(page, tp_options_page::EDGAR));
    // Entry 3 of the five, counted from 0, is the default revision mode.
    EXPECT_EQ(SendDlgItemMessageA(page, tp_options_page::REVISION_MODE, CB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(SendDlgItemMessageA(page, tp_options_page::REVISION_MODE, CB_GETCOUNT, 0, 0), 5);
    EXPECT_TRUE(checked(page, tp_options_page::EJECT));
    EXPECT_TRUE(checked(page, tp_options_page::BREAK_AFTER));
    EXPECT_FALSE(checked(page, tp_options_page::BREAK_BEFORE));
    // The loops rely on the controls under the EDGAR box having the unbroken IDs 204 to 211. The
    // shorter loop further down stops at 209 to leave out the two page-tag buttons, which are
    // tested by name.
    for (int control = 204; control <= 211; ++control) EXPECT_TRUE(enabled(page, control)) << control;
    // EDGAR off disables everything under it.
    click(page, tp_options_page::EDGAR, false);
    for (int control = 204; control <= 211; ++control) EXPECT_FALSE(enabled(page, control)) << control;
    // Back on, with eject off: only the page-tag choice stays disabled.
    click(page, tp_options_page::EDGAR, true);
    click(page, tp_options_page::EJECT, false);
    for (int control = 204; control <= 209; ++control) EXPECT_TRUE(enabled(page, control)) << control;
    EXPECT_FALSE(enabled(page, tp_options_page::BREAK_AFTER));
    EXPECT_FALSE(enabled(page, tp_options_page::BREAK_BEFORE));
    click(page, tp_options_page::EJECT, true);
    EXPECT_TRUE(enabled(page, tp_options_page::BREAK_BEFORE));
    // Index 4 is the last of the five entries, and differs from the 3 shown at the start, so the
    // stored value proves that the page read the list.
    SendDlgItemMessageA(page, tp_options_page::REVISION_MODE, CB_SETCURSEL, 4, 0);
    SetDlgItemTextA(page, tp_options_page::TABLE_SIZE, "9pt");
    click(page, tp_options_page::HIDE_TAGS, true);
    // Both buttons are set because BM_SETCHECK on one does not clear the other of its pair.
    SendDlgItemMessageA(page, tp_options_page::BREAK_AFTER, BM_SETCHECK, BST_UNCHECKED, 0);
    SendDlgItemMessageA(page, tp_options_page::BREAK_BEFORE, BM_SETCHECK, BST_CHECKED, 0);
    // Posted, not sent, so that this step returns before the sheet handles OK and closes.
    PostMessageA(sheet, WM_COMMAND, IDOK, 0);
  }});
  run_sheet(0, "Text");
  if (!face_listed) GTEST_SKIP() << FACE << " is not installed (fonts-liberation2)";
  EXPECT_STREQ(text().font_name, FACE);
  // The text size was not edited and must survive the trip through the page unchanged.
  EXPECT_EQ(static_cast<uint32_t>(text().font_size), 0x80000320u);
  EXPECT_EQ(tv_print_options::revision_mode(text()), 4);
  // "9pt" is stored as hundredths of a point under a set top bit: 9 * 100 = 900 = 0x384.
  EXPECT_EQ(static_cast<uint32_t>(tv_print_options::table_font_size(text())), 0x80000384u);
  EXPECT_EQ(tv_print_options::hide_tags(text()), 1);
  EXPECT_EQ(tv_print_options::break_before_page_tag(text()), 1);
  EXPECT_EQ(tv_print_options::eject_on_page_tag(text()), 1);
}

TEST_F(TvPrintOptionPages, ARefusedSizeKeepsThePageOpenAndTheOptions) {
  // A copy, since code() refers to the live record that the sheet could change.
  const tv_print_option_s before = code();
  modal_steps::driver().steps.push_back({"Code", [&](HWND sheet) {
    HWND page = find_page(sheet);
    EXPECT_TRUE(checked(page, cp_options_page::KEYWORDS));
    EXPECT_TRUE(checked(page, cp_options_page::WRAP));
    // A valid change goes in before the bad size: if the page stored its values one by one, the
    // cleared wrap flag would show up in the comparison at the end.
    click(page, cp_options_page::WRAP, false);
    SetDlgItemTextA(page, cp_options_page::SIZE, "huge");
    // Sent and not posted, so the refusal has been dealt with when this step returns and the next
    // step meets the sheet still open.
    SendMessageA(sheet, WM_COMMAND, IDOK, 0);
  }});
  modal_steps::driver().steps.push_back({"Code", [&](HWND sheet) {
    EXPECT_NE(FindWindowA(nullptr, "Code"), nullptr) << "the refused size keeps the sheet open";
    PostMessageA(sheet, WM_COMMAND, IDCANCEL, 0);
  }});
  run_sheet(1, "Code");
  // Compares whole records, so neither the refused OK nor the Cancel may have touched any field.
  EXPECT_EQ(std::memcmp(&code(), &before, sizeof before), 0);
}

}  // namespace
