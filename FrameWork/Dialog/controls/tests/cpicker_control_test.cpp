// The colour picker offscreen: presses run the control's own loop over
// posted mouse messages (a watchdog posts a release if one is missing); swap,
// default, a swatch's chooser, a release outside, single-colour mode and
// the tool-mode layout.
#include "FrameWork/Dialog/controls/cpicker_control.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "FrameWork/Dialog/controls/tests/control_fixture.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Plays complete mouse gestures into a colour picker and checks its colours and the notifications
// its parent receives. The click helper queues the moves and the release first, then sends the
// press, whose handler loops over the queue until the release. Meanwhile parent_proc and chooser
// write to the variables below, because a window procedure or callback gets no access to the
// fixture. SetUp clears the recorded codes and offers and installs the chooser, so each test
// starts from a fresh parent and makes its own picker.
constexpr int PICKER_ID = 4200;
std::vector<int> codes;  // notification codes the parent got from the picker
// The colour handed to the chooser at each call, before any answer is written over it.
std::vector<uint32_t> offered;
// 0 accepts and hands back the chosen colour; another value is returned as the chooser's result
// with the colour untouched.
int chooser_answer = 0;
uint32_t chosen = 0;
HWND picker_window = nullptr;
bool watchdog_fired = false;

LRESULT parent_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND && LOWORD(wparam) == PICKER_ID) codes.push_back(HIWORD(wparam));
  return DefWindowProcA(window, message, wparam, lparam);
}

int chooser(HWND, uint32_t* colour) {
  offered.push_back(*colour);
  if (chooser_answer == 0) *colour = chosen;
  return chooser_answer;
}

// Frees a press loop that found no release. The point (1000, 1000) lies outside the 63 by 63
// picker, so the forced release lands on none of its parts, and the flag makes click report the
// failure.
void watchdog(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  watchdog_fired = true;
  if (picker_window) PostMessageA(picker_window, WM_LBUTTONUP, 0, MAKELPARAM(1000, 1000));
}

LPARAM at(int x, int y) { return MAKELPARAM(x, y); }

class CPicker : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Done once for the suite, since a window class stays registered between tests.
    control_testing::start_offscreen("cpicker_parent", parent_proc);
  }
  void SetUp() override {
    parent = CreateWindowExA(0, "cpicker_parent", "Parent", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                             nullptr, nullptr);
    codes.clear();
    offered.clear();
    chooser_answer = 0;
    watchdog_fired = false;
    // Set again for each test because TearDown, and the colour mixer test, put it back to null.
    cpicker_control::set_colour_chooser(&chooser);
  }
  void TearDown() override {
    cpicker_control::set_colour_chooser(nullptr);
    DestroyWindow(parent);
    picker_window = nullptr;
  }
  HWND make(DWORD style = 0) {
    picker_window = CreateWindowExA(0, "cpicker_control", "", WS_CHILD | WS_VISIBLE | style, 0, 0, 63, 63, parent,
                                    reinterpret_cast<HMENU>(static_cast<intptr_t>(PICKER_ID)), nullptr, nullptr);
    return picker_window;
  }
  // A press at `down`, the moves, a release at `up`.
  void click(HWND picker, LPARAM down, LPARAM up, std::vector<LPARAM> moves = {}) {
    // Everything the loop will read has to be queued before the press: SendMessageA does not
    // return until the control has finished with the gesture, so nothing could be posted after it.
    for (LPARAM m : moves) PostMessageA(picker, WM_MOUSEMOVE, 0, m);
    PostMessageA(picker, WM_LBUTTONUP, 0, up);
    UINT_PTR dog = SetTimer(nullptr, 0, 3000, watchdog);
    SendMessageA(picker, WM_LBUTTONDOWN, MK_LBUTTON, down);
    KillTimer(nullptr, dog);
    EXPECT_FALSE(watchdog_fired);
  }
  // The control answers with the address of two values, foreground then background. They are
  // copied into the pair, so a result can be compared after further messages.
  static std::pair<uint32_t, uint32_t> colours(HWND picker) {
    auto* pair = reinterpret_cast<uint32_t*>(SendMessageA(picker, ribbon_control::GET_VALUE, 0, 0));
    return {pair[0], pair[1]};
  }
  HWND parent = nullptr;
};

TEST_F(CPicker, SwapThenDefault) {
  HWND picker = make();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(colours(picker), std::make_pair(0u, 0u));
  // A colour keeps red in its low byte, so 0x0000FF is red and 0xFF0000 is blue.
  uint32_t red_on_blue[2] = {0x0000FF, 0xFF0000};
  SendMessageA(picker, ribbon_control::SET_VALUE, reinterpret_cast<WPARAM>(red_on_blue), 0);
  // The release is one pixel away from the press but still on the swap icon, so it counts and the
  // two colours trade places.
  click(picker, at(45, 8), at(46, 9));
  EXPECT_EQ(colours(picker), std::make_pair(0xFF0000u, 0x0000FFu));
  // The default icon gives black on white, whatever the colours were before.
  click(picker, at(8, 45), at(8, 45));
  EXPECT_EQ(colours(picker), std::make_pair(0u, 0xFFFFFFu));
  // Without BS_NOTIFY a completed click reports just code 0, once for the swap and once for the
  // default.
  EXPECT_EQ(codes, (std::vector<int>{0, 0}));
  EXPECT_TRUE(offered.empty());
}

TEST_F(CPicker, SwatchesOpenTheChooserOnlyWhenReleasedOverThem) {
  // BS_NOTIFY adds the pushed and unpushed codes to the plain click code.
  HWND picker = make(BS_NOTIFY);
  uint32_t pair[2] = {0x111111, 0x222222};
  SendMessageA(picker, ribbon_control::SET_VALUE, reinterpret_cast<WPARAM>(pair), 0);
  // Pressed on the background, released outside: nothing opens.
  click(picker, at(50, 50), at(200, 150), {at(52, 52), at(200, 150)});
  EXPECT_TRUE(offered.empty());
  EXPECT_EQ(codes, (std::vector<int>{cpicker_control::BN_PUSHED_CODE}));
  // Released over it: the chooser starts from the background colour.
  codes.clear();
  chosen = 0x00FF00;
  click(picker, at(50, 50), at(50, 51));
  EXPECT_EQ(offered, (std::vector<uint32_t>{0x222222}));
  EXPECT_EQ(colours(picker), std::make_pair(0x111111u, 0x00FF00u));
  EXPECT_EQ(codes, (std::vector<int>{cpicker_control::BN_PUSHED_CODE, 0}));
  // Where the swatches overlap the foreground wins; a cancelled chooser
  // changes nothing and says so.
  codes.clear();
  // The chosen colour is still 0x00FF00 here, but chooser doesn't write it when its answer is
  // non-zero, so the foreground has to stay 0x111111.
  chooser_answer = ERROR_CANCEL;
  click(picker, at(30, 30), at(30, 30));
  EXPECT_EQ(offered.back(), 0x111111u);
  EXPECT_EQ(colours(picker), std::make_pair(0x111111u, 0x00FF00u));
  // A cancel ends with the unpushed code where an accepted colour ends with 0.
  EXPECT_EQ(codes, (std::vector<int>{cpicker_control::BN_PUSHED_CODE, cpicker_control::BN_UNPUSHED_CODE}));
  // A press on no part still tells the parent.
  codes.clear();
  click(picker, at(60, 5), at(60, 5));
  EXPECT_EQ(codes, (std::vector<int>{cpicker_control::BN_PUSHED_CODE}));
  // Sent directly, with no gesture queued; the last code is the one checked.
  SendMessageA(picker, WM_LBUTTONDBLCLK, 0, at(30, 30));
  EXPECT_EQ(codes.back(), static_cast<int>(BN_DOUBLECLICKED));
}

TEST_F(CPicker, SingleColourModeHasOnlyTheForeground) {
  HWND picker = make();
  SendMessageA(picker, ribbon_control::SINGLE_COLOUR, 0, 0);
  chosen = 0x0000FF;
  click(picker, at(50, 50), at(50, 50));  // where the background swatch would be
  click(picker, at(45, 8), at(45, 8));    // where the swap icon would be
  EXPECT_TRUE(offered.empty());
  EXPECT_TRUE(codes.empty());
  click(picker, at(10, 10), at(10, 10));
  EXPECT_EQ(colours(picker).first, 0x0000FFu);
  EXPECT_EQ(codes, (std::vector<int>{0}));
  // Disabled, a press does nothing at all.
  EnableWindow(picker, FALSE);
  codes.clear();
  // No release is queued and no watchdog is set, so this call must return without entering the
  // loop.
  SendMessageA(picker, WM_LBUTTONDOWN, MK_LBUTTON, at(10, 10));
  EXPECT_TRUE(codes.empty());
}

namespace {
int mixer_steps = 0;
bool mixer_name_disabled = false;
std::string mixer_start_hex;
// Runs every 60 ms and does nothing until the mixer window exists. The first tick that finds it
// reads the starting colour and types a new one; the next presses OK, which gives the mixer's loop
// a turn between the edit and the answer.
void answer_default_chooser(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND mixer = FindWindowA(nullptr, "Color Mixer");
  if (!mixer) return;
  if (mixer_steps++ == 0) {
    char hex[16] = {};
    GetDlgItemTextA(mixer, 205, hex, sizeof hex);
    mixer_start_hex = hex;
    mixer_name_disabled = !IsWindowEnabled(GetDlgItem(mixer, 201));
    SetDlgItemTextA(mixer, 205, "#123456");
    return;
  }
  KillTimer(nullptr, timer);
  PostMessageA(mixer, WM_COMMAND, IDOK, 0);
}
// Cancels a mixer that is still open, since a mouse release posted to the picker would not close
// it.
void default_chooser_watchdog(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (HWND mixer = FindWindowA(nullptr, "Color Mixer")) PostMessageA(mixer, WM_COMMAND, IDCANCEL, 0);
  watchdog_fired = true;
}
}  // namespace

// Without a chooser of the owner's, a swatch opens the colour mixer.
TEST_F(CPicker, TheColourMixerIsTheDefaultChooser) {
  cpicker_control::set_colour_chooser(nullptr);
  HWND picker = make();
  uint32_t pair[2] = {0x0000FF, 0xFF0000};
  SendMessageA(picker, ribbon_control::SET_VALUE, reinterpret_cast<WPARAM>(pair), 0);
  mixer_steps = 0;
  UINT_PTR steps = SetTimer(nullptr, 0, 60, answer_default_chooser);
  // The click below also arms its own 3000 ms timer, and that one covers the whole visit to the
  // mixer. The steps must therefore finish within 3 seconds, or watchdog_fired is set.
  UINT_PTR dog = SetTimer(nullptr, 0, 8000, default_chooser_watchdog);
  click(picker, at(10, 10), at(10, 10));
  KillTimer(nullptr, steps);
  KillTimer(nullptr, dog);
  EXPECT_FALSE(watchdog_fired);
  EXPECT_EQ(mixer_start_hex, "#FF0000");
  EXPECT_TRUE(mixer_name_disabled);
  // The hex text is in red, green, blue order and the stored value has red lowest, so "#123456"
  // comes back as 0x563412. The background keeps its blue.
  EXPECT_EQ(colours(picker), std::make_pair(0x563412u, 0xFF0000u));
  EXPECT_EQ(codes, (std::vector<int>{0}));
}

TEST_F(CPicker, ToolModeLaysThePartsOutByTheWidth) {
  HWND picker = make();
  cpicker_control_s* r = cpicker_control::record(picker);
  ASSERT_NE(r, nullptr);
  // The picker is created 63 wide, so laying it out again for 63 must reproduce these rectangles
  // exactly. They are copied because layout writes into the same record.
  const RECT creation[4] = {r->foreground_rect, r->background_rect, r->swap_rect, r->default_rect};
  cpicker_control::layout(r, 63);
  const RECT laid[4] = {r->foreground_rect, r->background_rect, r->swap_rect, r->default_rect};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(laid[i].left, creation[i].left) << i;
    EXPECT_EQ(laid[i].top, creation[i].top) << i;
    EXPECT_EQ(laid[i].right, creation[i].right) << i;
    EXPECT_EQ(laid[i].bottom, creation[i].bottom) << i;
  }
  // A second width shows that the parts follow the argument and not the size of the window, which
  // is still 63.
  cpicker_control::layout(r, 80);
  EXPECT_EQ(r->foreground_rect.right, 55);
  EXPECT_EQ(r->background_rect.bottom, 73);
  EXPECT_EQ(r->swap_rect.left, 57);
  EXPECT_EQ(r->default_rect.top, 56);
}

}  // namespace
