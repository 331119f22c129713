// Dialog boxes: templates read in both layouts and refused when malformed,
// controls placed in dialog units, the creation sequence, and modal loops
// driven by messages posted before the loop, each under a watchdog timer.
#include "Platform/win/dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/sound.h"
#include "Platform/win/backend.h"
#include "Platform/win/controls.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/dialog_template_builder.h"
#include "Platform/win/tests/posted_messages.h"
#include "Platform/win/window.h"

using namespace win;
using win::testing::template_builder;

namespace {

// Runs dialogs from in-memory templates through parsing, window creation, key handling and the
// value returned at the end. Tests that use script_proc steer and observe it through a
// dialog_script, reached by the global pointer that the fixture sets before each test and clears
// after it. A modal call returns only when its loop ends, so the messages that end it are queued
// from WM_INITDIALOG. If none of them does, the fixture's timer posts WM_QUIT after three seconds.
constexpr DWORD CHILD_TAB = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// Two edits, a disabled edit, OK (default) and Cancel.
template_builder form_template(bool extended = false) {
  // The style lacks WS_VISIBLE, so a modeless dialog made from this template stays hidden until a
  // test calls ShowWindow.
  template_builder t(WS_POPUP | WS_CAPTION, 10, 10, 200, 100, u"Form", 8, u"DejaVu Sans", extended);
  t.control(u"Edit", u"", 101, CHILD_TAB | WS_BORDER, 10, 10, 100, 12);
  // With an ordinal given, the builder ignores the empty class name and writes 0x81. Names and
  // ordinals are mixed on purpose so that one template exercises both forms.
  t.control(u"", u"", 102, CHILD_TAB | WS_BORDER, 10, 30, 100, 12, 0x81);
  t.control(u"Edit", u"", 103, CHILD_TAB | WS_DISABLED, 10, 50, 100, 12);
  t.control(u"", u"OK", IDOK, CHILD_TAB | BS_DEFPUSHBUTTON, 120, 70, 40, 14, 0x80);
  t.control(u"Button", u"Cancel", IDCANCEL, CHILD_TAB, 160, 70, 40, 14);
  return t;
}

// What a test's dialog procedure saw and does.
struct dialog_script {
  std::vector<UINT> seen;
  std::vector<int> commands;  // clicks only: the edits' focus notifications are left out
  LPARAM init_param = 0;
  bool font_before_init = false;
  std::vector<MSG> post_at_init;  // hwnd null means the dialog itself
  // Pairs of control id and virtual key, each posted to that control as WM_KEYDOWN.
  std::vector<std::pair<int, UINT>> post_to_control;
  // When false, commands are recorded but EndDialog is not called, as the modeless list test
  // needs.
  bool end_on_command = true;
  // Null until WM_INITDIALOG arrives, which is how script_proc can tell whether WM_SETFONT came
  // earlier.
  HWND dialog = nullptr;
  // TRUE lets the dialog manager set the focus to the first tab stop.
  BOOL init_answer = TRUE;
};
dialog_script* script = nullptr;

INT_PTR script_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  // The pointer is null outside a running DialogTest, so a message that comes then is left to
  // default handling.
  if (!script) return FALSE;
  script->seen.push_back(message);
  switch (message) {
    case WM_INITDIALOG:
      script->dialog = dialog;
      script->init_param = lparam;
      // Posted and not sent, so the messages wait until initialisation has returned and the loop
      // fetches them.
      for (const MSG& m : script->post_at_init)
        PostMessageA(m.hwnd ? m.hwnd : dialog, m.message, m.wParam, m.lParam);
      for (auto [id, key] : script->post_to_control) PostMessageA(GetDlgItem(dialog, id), WM_KEYDOWN, key, 0);
      return script->init_answer;
    case WM_SETFONT:
      // A font message that came after initialisation would turn this back to false, since the
      // dialog handle is set by then.
      script->font_before_init = script->dialog == nullptr;
      return FALSE;
    case WM_COMMAND:
      // BN_CLICKED is 0, so commands that carry no notification code, such as the Cancel made from
      // Escape, are recorded as well.
      if (HIWORD(wparam) == BN_CLICKED) script->commands.push_back(LOWORD(wparam));
      // The results 100 and 200 differ from the button ids and from the 0 and -1 that DialogBox
      // gives without an EndDialog value, so a test can tell that this call ended the loop.
      if (script->end_on_command && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL))
        EndDialog(dialog, LOWORD(wparam) == IDOK ? 100 : 200);
      return TRUE;
    default: return FALSE;
  }
}

// The watchdog: a thread timer that ends the loop with WM_QUIT.
void watchdog_fired(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(99); }

class DialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The last argument 0 keeps a platform that the caller's environment has already chosen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "dialog_test_owner";
    RegisterClassExA(&wc);
  }
  void SetUp() override {
    // Set before any window exists, so that script_proc has a place to record from its first
    // message. The pointer stays good when a test assigns a new dialog_script to state, because
    // that overwrites the same object.
    script = &state;
    owner = CreateWindowExA(0, "dialog_test_owner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 600, 400,
                            nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    // Without a window SetTimer ignores the id passed and returns a new one, which KillTimer needs
    // later.
    watchdog = SetTimer(nullptr, 0, 3000, watchdog_fired);
  }
  void TearDown() override {
    // Stopped first, so that it cannot post a late WM_QUIT into the next test.
    KillTimer(nullptr, watchdog);
    // Destroying the owner also destroys any dialog it still owns, so script is cleared only
    // afterwards.
    DestroyWindow(owner);
    script = nullptr;
    // Messages left in the thread's queue would otherwise reach the next test's loop.
    win_testing::drop_posted_messages();
  }
  dialog_script state;
  HWND owner = nullptr;
  UINT_PTR watchdog = 0;
};

TEST(DialogTemplate, BothLayoutsReadTheSameDialog) {
  for (bool extended : {false, true}) {
    SCOPED_TRACE(extended ? "extended" : "plain");
    template_builder t = form_template(extended);
    dialog_template_info info;
    ASSERT_TRUE(read_dialog_template(t.bytes().data(), t.bytes().size(), &info));
    EXPECT_EQ(info.extended, extended);
    // DS_SETFONT is expected although form_template does not pass it: the builder adds it for a
    // non-zero point size.
    EXPECT_EQ(info.style, WS_POPUP | WS_CAPTION | DS_SETFONT);
    EXPECT_EQ(info.cx, 200);
    EXPECT_EQ(info.title, u"Form");
    EXPECT_TRUE(info.has_font);
    EXPECT_EQ(info.point_size, 8);
    EXPECT_EQ(info.face, "DejaVu Sans");
    // The plain layout stores neither weight nor italic, so the reader fills in 400 and false; the
    // builder writes 700 and 1 in the extended one.
    EXPECT_EQ(info.weight, extended ? 700 : 400);
    EXPECT_EQ(info.italic, extended);
    ASSERT_EQ(info.items.size(), 5u);
    EXPECT_EQ(info.items[1].class_name, "Edit");  // from the ordinal
    EXPECT_EQ(info.items[3].class_name, "Button");
    EXPECT_EQ(info.items[3].text, u"OK");
    EXPECT_EQ(info.items[4].id, static_cast<DWORD>(IDCANCEL));
    EXPECT_EQ(info.items[2].style & WS_DISABLED, WS_DISABLED);
  }
}

TEST(DialogTemplate, TruncatedAndMalformedTemplatesAreRefused) {
  template_builder t = form_template();
  // The final two bytes are the last control's creation data count. The loop below stops at
  // full.size() - 3, so lengths that cut into just that word are not tested.
  const std::vector<uint8_t>& full = t.bytes();
  dialog_template_info info;
  // Every prefix that cuts the last control short is refused; none crashes.
  for (size_t size = 0; size + 2 < full.size(); ++size)
    EXPECT_FALSE(read_dialog_template(full.data(), size, &info)) << size;
  EXPECT_TRUE(read_dialog_template(full.data(), full.size(), &info));

  struct case_ {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  template_builder more_claimed = form_template();
  // The template holds five controls, so a claim of six sends the reader past the end of the data.
  more_claimed.claim_count(6);
  template_builder no_class(0, 0, 0, 10, 10);
  // No ordinal is passed, so the class is written as a lone zero word, which is an empty name.
  no_class.control(u"", u"x", 1, WS_CHILD, 0, 0, 1, 1);
  // The third case is a plain header of 18 bytes, an empty menu and an empty class of 2 bytes
  // each, then a title of one 'A' with no zero word to end it.
  std::vector<case_> cases{
      {"a count beyond the controls", more_claimed.bytes()},
      {"a control with an empty class", no_class.bytes()},
      {"an unterminated title", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'A', 0}},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(read_dialog_template(c.bytes.data(), c.bytes.size(), &info)) << c.what;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << c.what;
  }
  // The vector is shorter than the size claimed here, so the limit has to be checked before the
  // bytes are walked.
  EXPECT_FALSE(read_dialog_template(full.data(), DIALOG_TEMPLATE_LIMIT + 1, &info));
}

TEST_F(DialogTest, ControlsArePlacedInDialogUnitsAndInitSeesTheFontFirst) {
  template_builder t = form_template();
  // The value 4242 must come back as the lParam of WM_INITDIALOG.
  HWND dialog = CreateDialogIndirectParamA(nullptr, t.get(), owner, script_proc, 4242);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(is_dialog_window(dialog));
  EXPECT_FALSE(is_modal_dialog(dialog));
  EXPECT_EQ(state.init_param, 4242);
  EXPECT_TRUE(state.font_before_init);
  EXPECT_NE(SendMessageA(dialog, WM_GETFONT, 0, 0), 0);
  EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner);

  // A RECT holds edges, not sizes: OK sits at 120, 70 and measures 40 by 14, so its far corner is
  // 160, 84.
  RECT expected{120, 70, 160, 84};
  ASSERT_TRUE(MapDialogRect(dialog, &expected));
  RECT ok_rect;
  GetWindowRect(GetDlgItem(dialog, IDOK), &ok_rect);
  POINT origin{0, 0};
  // GetWindowRect answers in screen coordinates, so the client origin is subtracted before
  // comparing with the mapped rectangle.
  ClientToScreen(dialog, &origin);
  EXPECT_EQ(ok_rect.left - origin.x, expected.left);
  EXPECT_EQ(ok_rect.bottom - origin.y, expected.bottom);
  // Dialog units are quarters of the base width and eighths of the base height, so mapping 4 by 8
  // yields the base units themselves.
  RECT unit{0, 0, 4, 8};
  MapDialogRect(dialog, &unit);
  EXPECT_GT(unit.right, 2);  // a real font measured, not nothing
  EXPECT_GT(unit.bottom, 8);

  // Placed relative to the owner's client area; the focus went to the first stop.
  RECT dialog_rect;
  GetWindowRect(dialog, &dialog_rect);
  // The template places the dialog at 10, 10 in dialog units, which must be mapped to pixels
  // before the owner's origin is added.
  RECT ten{10, 10, 0, 0};
  MapDialogRect(dialog, &ten);
  POINT owner_origin{0, 0};
  ClientToScreen(owner, &owner_origin);
  EXPECT_EQ(dialog_rect.left, owner_origin.x + ten.left);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 101));
  // The answer packs the default button's id in the low word and the DC_HASDEFID flag in the high
  // word.
  EXPECT_EQ(static_cast<int>(SendMessageA(dialog, DM_GETDEFID, 0, 0)), MAKELPARAM(IDOK, DC_HASDEFID));
  DestroyWindow(dialog);
  EXPECT_FALSE(is_dialog_window(dialog));
}

// The base units of a font as the layer measures text: the rounded average
// width of the 52 Latin letters and the character height.
SIZE measured_units(HFONT font, char* face, int face_size) {
  HDC hdc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(hdc, font);
  SIZE letters{0, 0};
  GetTextExtentPoint32A(hdc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
  TEXTMETRICA metrics{};
  GetTextMetricsA(hdc, &metrics);
  if (face) GetTextFaceA(hdc, face_size, face);
  // The font belongs to the caller, so it is taken out of the DC before the DC is deleted.
  SelectObject(hdc, old);
  DeleteDC(hdc);
  // Dividing by 26 gives twice the average width of 52 letters, and adding 1 before halving rounds
  // it. A total of 312 gives 12, then 6; a total of 338 gives 13, then 7, for an average of 6.5.
  return SIZE{(letters.cx / 26 + 1) / 2, metrics.tmHeight};
}

// The Windows dialog faces are drawn in their metric twin, and the dialog's
// units are those of the face drawn: the classic 6 by 13 of "MS Sans Serif"
// at 8 points becomes 6 by 12 in Liberation Sans as the toolkit measures it.
TEST_F(DialogTest, DialogFacesAreDrawnInTheirMetricTwinAndScaleTheirUnits) {
  for (const char16_t* face : {u"MS Sans Serif", u"MS Shell Dlg", u"MS Shell Dlg 2"}) {
    template_builder t(WS_POPUP, 0, 0, 100, 50, u"", 8, face);
    HWND dialog = CreateDialogIndirectParamA(nullptr, t.get(), owner, script_proc, 0);
    ASSERT_NE(dialog, nullptr);
    char drawn[64] = "";
    // Measured while the dialog is alive, since the font is obtained from it.
    SIZE units = measured_units(reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)), drawn, sizeof drawn);
    // 400 by 800 dialog units are 100 base units each way, so a fraction lost in the base units
    // would show: a width of 6 maps to 600.
    RECT unit{0, 0, 400, 800};
    MapDialogRect(dialog, &unit);
    DestroyWindow(dialog);
    // GetTextFace names the font really drawn, so another name means the twin is absent. The
    // dialog is already destroyed here, so skipping leaves none behind.
    if (std::string(drawn) != "Liberation Sans") GTEST_SKIP() << "fonts-liberation2 is not installed";
    EXPECT_EQ(unit.right, units.cx * 100);
    EXPECT_EQ(unit.bottom, units.cy * 100);
    EXPECT_EQ(units.cx, 6);
    EXPECT_EQ(units.cy, 12);
  }
}

// A dialog procedure that colours its face through WM_CTLCOLORDLG.
HBRUSH dialog_face_brush = nullptr;
INT_PTR coloured_face_proc(HWND, UINT message, WPARAM, LPARAM) {
  // For the WM_CTLCOLOR messages a dialog procedure returns the brush itself, not TRUE with a
  // separate result.
  if (message == WM_CTLCOLORDLG) return reinterpret_cast<INT_PTR>(dialog_face_brush);
  return message == WM_INITDIALOG;
}

TEST_F(DialogTest, DialogsEraseWithTheFaceTheirLabelsAreDrawnOn) {
  // The dialog is visible from the start because UpdateWindow has to paint it before its pixels
  // are read.
  template_builder t(WS_POPUP | WS_VISIBLE, 0, 0, 120, 60, u"", 8, u"MS Shell Dlg");
  t.control(u"Static", u"Label:", 101, WS_CHILD | WS_VISIBLE, 4, 4, 40, 8);
  HWND dialog = CreateDialogIndirectParamA(nullptr, t.get(), owner, script_proc, 0);
  ASSERT_NE(dialog, nullptr);
  UpdateWindow(dialog);
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) UpdateWindow(child);
  HDC dc = GetDC(dialog);
  // With base units of 6 by 12 the dialog is 180 by 90 pixels and the label spans 6, 6 to 66, 18,
  // so this point lies on the bare face.
  EXPECT_EQ(GetPixel(dc, 150, 70), GetSysColor(COLOR_BTNFACE));  // the dialog's face
  ReleaseDC(dialog, dc);
  HWND label = GetDlgItem(dialog, 101);
  dc = GetDC(label);
  // The label is 60 by 12 pixels in those units, which puts this point near its bottom right
  // corner.
  EXPECT_EQ(GetPixel(dc, 58, 10), GetSysColor(COLOR_BTNFACE));  // the label's, past its text
  ReleaseDC(label, dc);
  DestroyWindow(dialog);
  // A procedure's own brush colours the face.
  dialog_face_brush = CreateSolidBrush(RGB(10, 120, 200));
  HWND own = CreateDialogIndirectParamA(nullptr, t.get(), owner, coloured_face_proc, 0);
  ASSERT_NE(own, nullptr);
  UpdateWindow(own);
  dc = GetDC(own);
  EXPECT_EQ(GetPixel(dc, 150, 70), RGB(10, 120, 200));
  ReleaseDC(own, dc);
  DestroyWindow(own);
  // The procedure hands this brush out while the window lives, so it is deleted after the window.
  DeleteObject(dialog_face_brush);
}

TEST_F(DialogTest, TheDialogBaseUnitsAreThoseOfTheSystemFont) {
  SIZE units = measured_units(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), nullptr, 0);
  LONG base = GetDialogBaseUnits();
  // GetDialogBaseUnits packs the width in the low word and the height in the high word.
  EXPECT_EQ(LOWORD(base), units.cx);
  EXPECT_EQ(HIWORD(base), units.cy);
  // A template without a font takes them as its units.
  template_builder t(WS_POPUP, 0, 0, 100, 50);
  HWND dialog = CreateDialogIndirectParamA(nullptr, t.get(), owner, script_proc, 0);
  ASSERT_NE(dialog, nullptr);
  RECT unit{0, 0, 4, 8};
  MapDialogRect(dialog, &unit);
  EXPECT_EQ(unit.right, units.cx);
  EXPECT_EQ(unit.bottom, units.cy);
  DestroyWindow(dialog);
}

TEST_F(DialogTest, AnUnknownControlClassFailsTheDialogUnlessToldNotTo) {
  // The first pass has no extra style and must fail; the second adds DS_NOFAILCREATE and must
  // succeed.
  for (DWORD extra : {0u, static_cast<DWORD>(DS_NOFAILCREATE)}) {
    template_builder t(WS_POPUP | extra, 0, 0, 100, 50);
    t.control(u"no_such_class", u"", 5, WS_CHILD, 0, 0, 10, 10);
    t.control(u"Button", u"b", 6, WS_CHILD, 0, 20, 10, 10);
    HWND dialog = CreateDialogIndirectParamA(nullptr, t.get(), owner, script_proc, 0);
    if (extra) {
      ASSERT_NE(dialog, nullptr);
      // Button 6 comes after the unknown class in the template, so finding it shows that creation
      // went on past the failure.
      EXPECT_NE(GetDlgItem(dialog, 6), nullptr);
      DestroyWindow(dialog);
    } else {
      EXPECT_EQ(dialog, nullptr);
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
      // The dialog window existed before its control failed, so it must have been destroyed again.
      EXPECT_EQ(FindWindowA(DIALOG_CLASS, nullptr), nullptr);
    }
  }
  // A modal dialog that cannot be made answers -1 and leaves its owner enabled.
  template_builder bad(WS_POPUP, 0, 0, 100, 50);
  bad.control(u"no_such_class", u"", 5, WS_CHILD, 0, 0, 10, 10);
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, bad.get(), owner, script_proc, 0), -1);
  EXPECT_TRUE(IsWindowEnabled(owner));
}

// Owner state seen by the procedure while the modal loop runs.
bool owner_enabled_inside = true;
INT_PTR owner_probe_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  if (message == WM_COMMAND && LOWORD(wparam) == 500) {
    owner_enabled_inside = IsWindowEnabled(GetWindow(dialog, GW_OWNER));
    EndDialog(dialog, 7);
    return TRUE;
  }
  // Posted so that the probe runs inside the modal loop and not while the dialog is still being
  // created.
  if (message == WM_INITDIALOG) PostMessageA(dialog, WM_COMMAND, 500, 0);
  return message == WM_INITDIALOG;
}

TEST_F(DialogTest, TheModalLoopDisablesTheOwnerAndReturnsTheEndValue) {
  template_builder t = form_template();
  // Starts as true so that the check below fails if the probe never runs.
  owner_enabled_inside = true;
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, t.get(), owner, owner_probe_proc, 0), 7);
  EXPECT_FALSE(owner_enabled_inside);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(FindWindowA(DIALOG_CLASS, nullptr), nullptr);  // destroyed

  // An owner that was disabled already stays disabled.
  EnableWindow(owner, FALSE);
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, t.get(), owner, owner_probe_proc, 0), 7);
  // The loop must put back the state it found, not simply enable the owner when it ends.
  EXPECT_FALSE(IsWindowEnabled(owner));
  EnableWindow(owner, TRUE);
}

TEST_F(DialogTest, KeysEndTheLoopThroughTheDialogsButtons) {
  struct case_ {
    const char* what;
    std::vector<std::pair<int, UINT>> keys;  // (control id, key) posted at init
    // A null window in one of these messages stands for the dialog, whose handle is not known
    // until it has been created.
    std::vector<MSG> posts;
    INT_PTR result;
    std::vector<int> commands;
  };
  // Each row's result follows from the button pressed: OK gives 100 and Cancel 200. Enter on the
  // edit falls to the default button, while Enter on Cancel presses Cancel although OK is the
  // default.
  std::vector<case_> cases{
      {"Enter presses the default button", {{101, VK_RETURN}}, {}, 100, {IDOK}},
      {"Escape presses Cancel", {{102, VK_ESCAPE}}, {}, 200, {IDCANCEL}},
      {"Enter on a push button presses it", {{IDCANCEL, VK_RETURN}}, {}, 200, {IDCANCEL}},
      {"closing the dialog is Cancel", {}, {{nullptr, WM_CLOSE, 0, 0, 0, {}}}, 200, {IDCANCEL}},
  };
  template_builder t = form_template();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the commands and the dialog handle left by the previous case.
    state = dialog_script{};
    state.post_to_control = c.keys;
    state.post_at_init = c.posts;
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, t.get(), owner, script_proc, 0), c.result);
    EXPECT_EQ(state.commands, c.commands);
  }
}

TEST_F(DialogTest, EscapeWithCancelDisabledDoesNothingAndQuitEndsTheLoop) {
  template_builder t = form_template();
  // Cancel disabled at init: Escape presses nothing; then WM_QUIT ends the loop.
  struct local {
    static INT_PTR proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
      if (message == WM_INITDIALOG) {
        // Disabled before the Escape is posted, so the key finds no usable Cancel button.
        EnableWindow(GetDlgItem(dialog, IDCANCEL), FALSE);
        PostMessageA(GetDlgItem(dialog, 101), WM_KEYDOWN, VK_ESCAPE, 0);
        // WM_QUIT is delivered after the messages already posted, so the Escape is handled before
        // the loop ends.
        PostQuitMessage(3);
      }
      return script_proc(dialog, message, wparam, lparam);
    }
  };
  // The result is 0 because the loop ended by WM_QUIT and no EndDialog supplied a value.
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, t.get(), owner, local::proc, 0), 0);
  EXPECT_TRUE(state.commands.empty());
  MSG msg;
  // The modal loop takes WM_QUIT for itself and posts it again for the loop outside. Removing it
  // here also checks that.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));  // posted again
  // The code 3 shows that this is the test's own quit; the watchdog would have left 99.
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(DialogTest, TabVisitsTheEnabledStopsInOrderBothWays) {
  template_builder t = form_template();
  HWND dialog = CreateDialogIndirectParamA(nullptr, t.get(), owner, script_proc, 0);
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOW);
  // Hands a made-up Tab for the focused control straight to IsDialogMessage, without the queue,
  // and returns the id that then has the focus. Shift is set in the layer's key state because the
  // message itself does not carry it, and is released again for the next step.
  auto tab = [&](bool shift) {
    set_key_state(VK_SHIFT, shift);
    MSG msg{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_TRUE(IsDialogMessageA(dialog, &msg));
    set_key_state(VK_SHIFT, false);
    return GetDlgCtrlID(GetFocus());
  };
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 101);
  EXPECT_EQ(tab(false), 102);
  EXPECT_EQ(tab(false), IDOK);  // 103 is disabled
  EXPECT_EQ(tab(false), IDCANCEL);
  EXPECT_EQ(tab(false), 101);  // wraps
  EXPECT_EQ(tab(true), IDCANCEL);
  // A message for another window is not the dialog's.
  MSG other{owner, WM_KEYDOWN, VK_TAB, 0, 0, {}};
  EXPECT_FALSE(IsDialogMessageA(dialog, &other));
  DestroyWindow(dialog);
}

// Lists and combo boxes keep their arrows and characters, but Tab, Enter
// and Escape pressed on them are the dialog's; only an open drop-down list
// takes Enter and Escape, to close itself.
TEST_F(DialogTest, TabEnterAndEscapeOnListsAreTheDialogs) {
  template_builder t(WS_POPUP | WS_CAPTION, 10, 10, 200, 120, u"Lists", 8, u"DejaVu Sans");
  t.control(u"ListBox", u"", 104, CHILD_TAB | WS_BORDER, 10, 10, 100, 40);
  t.control(u"ComboBox", u"", 105, CHILD_TAB | CBS_DROPDOWNLIST, 10, 60, 100, 60);
  t.control(u"Button", u"OK", IDOK, CHILD_TAB | BS_DEFPUSHBUTTON, 120, 90, 40, 14);
  t.control(u"Button", u"Cancel", IDCANCEL, CHILD_TAB, 160, 90, 40, 14);
  struct case_ {
    const char* what;
    std::pair<int, UINT> key;
    INT_PTR result;
    std::vector<int> commands;
  };
  const case_ cases[] = {
      {"Escape on the list", {104, VK_ESCAPE}, 200, {IDCANCEL}},
      {"Enter on the list", {104, VK_RETURN}, 100, {IDOK}},
      {"Escape on the combo box", {105, VK_ESCAPE}, 200, {IDCANCEL}},
      {"Enter on the combo box", {105, VK_RETURN}, 100, {IDOK}},
  };
  for (const case_& c : cases) {
    SCOPED_TRACE(c.what);
    state = dialog_script{};
    // Each case posts a single key to one control, so the one command recorded can come from
    // nothing else.
    state.post_to_control = {c.key};
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, t.get(), owner, script_proc, 0), c.result);
    EXPECT_EQ(state.commands, c.commands);
  }

  state = dialog_script{};
  // This dialog is modeless and is closed with DestroyWindow, so the procedure must record
  // commands without calling EndDialog.
  state.end_on_command = false;
  HWND dialog = CreateDialogIndirectParamA(nullptr, t.get(), owner, script_proc, 0);
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOW);
  auto key = [&](UINT vk) {
    MSG msg{GetFocus(), WM_KEYDOWN, vk, 0, 0, {}};
    EXPECT_TRUE(IsDialogMessageA(dialog, &msg));
    return GetDlgCtrlID(GetFocus());
  };
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 104);
  EXPECT_EQ(key(VK_TAB), 105);
  EXPECT_EQ(key(VK_TAB), IDOK);
  HWND combo = GetDlgItem(dialog, 105);
  SetFocus(combo);
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  ASSERT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  // The first Escape goes to the open list and produces no command; the second finds it closed and
  // becomes IDCANCEL.
  key(VK_ESCAPE);
  EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_TRUE(state.commands.empty()) << "Escape closed the list, not the dialog";
  key(VK_ESCAPE);
  EXPECT_EQ(state.commands, std::vector<int>{IDCANCEL});
  DestroyWindow(dialog);
}

TEST_F(DialogTest, DialogsComeFromTheModuleTableByNameOrNumber) {
  template_builder t = form_template();
  // The handle serves as a lookup key for the dialog table; no library is loaded at this address.
  auto module = reinterpret_cast<HINSTANCE>(0x5000);
  ASSERT_TRUE(add_dialog_resource(module, "Form01Dlg", t.bytes().data(), t.bytes().size()));
  ASSERT_TRUE(add_dialog_resource(module, MAKEINTRESOURCEA(300), t.bytes().data(), t.bytes().size()));
  state.post_to_control = {{101, VK_RETURN}};
  // The name is registered as "Form01Dlg", so finding it in lower case shows that the lookup
  // ignores case.
  EXPECT_EQ(DialogBoxParamA(module, "form01dlg", owner, script_proc, 0), 100);
  state = dialog_script{};
  state.post_to_control = {{101, VK_ESCAPE}};
  // "#300" is the text form of the number 300, so it finds the entry added with MAKEINTRESOURCE.
  EXPECT_EQ(DialogBoxParamA(module, "#300", owner, script_proc, 0), 200);
  HWND modeless = CreateDialogParamA(module, MAKEINTRESOURCEA(300), owner, script_proc, 0);
  EXPECT_NE(modeless, nullptr);
  DestroyWindow(modeless);

  EXPECT_EQ(DialogBoxParamA(module, "Missing", owner, script_proc, 0), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(DialogBoxParamA(nullptr, "Form01Dlg", owner, script_proc, 0), -1);  // another module
}

TEST_F(DialogTest, DialogItemIntegers) {
  template_builder t = form_template();
  HWND dialog = CreateDialogIndirectParamA(nullptr, t.get(), owner, script_proc, 0);
  ASSERT_NE(dialog, nullptr);
  struct case_ {
    const char* text;
    BOOL is_signed;
    BOOL ok;
    UINT value;
  };
  // The rows sit on the edges of the ranges: 4294967295 fits unsigned and one more fails, while
  // signed 2147483648 fails and -2147483648 fits. Blanks around a number are accepted, but a stray
  // letter or an empty text fails with the value 0.
  const case_ cases[] = {
      {"42", FALSE, TRUE, 42},          {" 17 ", FALSE, TRUE, 17},  {"-5", TRUE, TRUE, static_cast<UINT>(-5)},
      {"-5", FALSE, FALSE, 0},          {"4294967295", FALSE, TRUE, 4294967295u},
      {"4294967296", FALSE, FALSE, 0},  {"2147483648", TRUE, FALSE, 0},
      {"-2147483648", TRUE, TRUE, 0x80000000u}, {"12a", FALSE, FALSE, 0}, {"", FALSE, FALSE, 0},
  };
  for (const auto& c : cases) {
    SetDlgItemTextA(dialog, 101, c.text);
    // Neither TRUE nor FALSE, so a flag that the call left unwritten would fail the check below.
    BOOL ok = 2;
    EXPECT_EQ(GetDlgItemInt(dialog, 101, &ok, c.is_signed), c.value) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
  }
  // The value travels as a UINT; the TRUE makes it print as -12 and not as 4294967284.
  SetDlgItemInt(dialog, 102, static_cast<UINT>(-12), TRUE);
  char text[16];
  GetDlgItemTextA(dialog, 102, text, sizeof text);
  EXPECT_STREQ(text, "-12");
  DestroyWindow(dialog);
}

// FlashWindow asks the back end for attention to the top-level window.
TEST_F(DialogTest, FlashWindowAsksTheBackEndForTheTopLevel) {
  struct recording_backend : window_backend {
    std::vector<HWND> asked;
    void window_created(HWND) override {}
    void window_destroyed(HWND) override {}
    void window_changed(HWND) override {}
    void window_invalidated(HWND) override {}
    void surface_changed(HWND) override {}
    bool toolkit_thread() override { return true; }
    void pump() override {}
    void request_attention(HWND top_level) override { asked.push_back(top_level); }
  } recorder;
  window_backend* real = current_window_backend();
  // Installed before the dialog is created and removed after it is destroyed, so one back end sees
  // the window's whole life.
  set_window_backend(&recorder);
  template_builder t = form_template();
  HWND dialog = CreateDialogIndirectParamA(nullptr, t.get(), owner, script_proc, 0);
  HWND control = GetDlgItem(dialog, 101);
  // Flashing the edit must name its dialog to the back end, not the edit itself.
  FlashWindow(control, TRUE);
  SetLastError(0);
  // A bad handle must fail without reaching the back end, so the list checked at the end holds a
  // single entry.
  EXPECT_FALSE(FlashWindow(reinterpret_cast<HWND>(0x12345), TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  DestroyWindow(dialog);
  // The recorder is a local object, so the real back end must return before the test ends.
  set_window_backend(real);
  EXPECT_EQ(recorder.asked, std::vector<HWND>{dialog});
}

// MessageBeep rings the back end's bell while one takes it, and counts
// every beep either way.
TEST_F(DialogTest, MessageBeepGoesToTheBackEndAndIsCounted) {
  struct bell_backend : window_backend {
    int rung = 0;
    // The answer beep gives: false means that the back end did not ring.
    bool takes = true;
    void window_created(HWND) override {}
    void window_destroyed(HWND) override {}
    void window_changed(HWND) override {}
    void window_invalidated(HWND) override {}
    void surface_changed(HWND) override {}
    bool toolkit_thread() override { return true; }
    void pump() override {}
    bool beep() override {
      ++rung;
      return takes;
    }
  } bell;
  window_backend* real = current_window_backend();
  set_window_backend(&bell);
  // The count is shared by the whole process, so the test compares the difference and not the
  // total.
  const uint64_t before = platform::message_beep_count();
  EXPECT_TRUE(MessageBeep(0));
  bell.takes = false;  // the terminal's bell then, where there is one
  EXPECT_TRUE(MessageBeep(0xFFFFFFFF));
  set_window_backend(real);
  // Both calls reached the back end, even the one it declined, and MessageBeep answered TRUE each
  // time.
  EXPECT_EQ(bell.rung, 2);
  EXPECT_EQ(platform::message_beep_count() - before, 2u);
}

}  // namespace
