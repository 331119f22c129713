// The font face, size and colour boxes and the edit up-down offscreen: child
// sizes by the control's width, the list fillers of 3124, the typed-text
// protocol (Escape, focus loss, a chosen item), and the up-down's value and
// limits.
#include "FrameWork/Dialog/controls/ribbon_controls.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/tests/control_fixture.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr int CONTROL_ID = 4100;

std::vector<std::pair<int, int>> commands;  // (control id, code) the parent got

LRESULT parent_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND) commands.emplace_back(LOWORD(wparam), HIWORD(wparam));
  return DefWindowProcA(window, message, wparam, lparam);
}

class RibbonControls : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    control_testing::start_offscreen("ribbon_controls_parent", parent_proc);
  }
  void SetUp() override {
    parent = CreateWindowExA(0, "ribbon_controls_parent", "Parent", WS_OVERLAPPEDWINDOW, 0, 0, 600, 300, nullptr,
                             nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    commands.clear();
  }
  void TearDown() override { DestroyWindow(parent); }
  HWND make(const char* class_name, int width, int height = 24) {
    return CreateWindowExA(0, class_name, "Label", WS_CHILD | WS_VISIBLE, 0, 0, width, height, parent,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(CONTROL_ID)), nullptr, nullptr);
  }
  static int width_of(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r.right - r.left;
  }
  static std::string text_of(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
  }
  int reports() const {
    int count = 0;
    for (const auto& c : commands) count += c.first == CONTROL_ID && c.second == 0;
    return count;
  }
  HWND parent = nullptr;
};

TEST_F(RibbonControls, ChildWidthsFollowTheControlsWidth) {
  struct row {
    const char* class_name;
    int width;
    int child;
    int dropped;
  } rows[] = {
      {"rc_fontface", 300, 160, 334}, {"rc_fontface", 200, 148, 222}, {"rc_fontface", 219, 162, 243},
      {"rc_fontsize", 120, 85, 127},  {"rc_fontsize", 300, 160, 397}, {"rc_fontcolor", 300, 160, 334},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.class_name) + " " + std::to_string(r.width));
    HWND control = make(r.class_name, r.width, 40);
    ASSERT_NE(control, nullptr);
    HWND child = GetDlgItem(control, 201);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(width_of(child), r.child);
    EXPECT_EQ(ribbon_controls::font_record(control)->child_width, r.child);
    RECT place{};
    GetWindowRect(child, &place);
    MapWindowPoints(nullptr, control, reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.right, r.width - 1);
    if (std::strcmp(r.class_name, "rc_fontcolor") == 0) {
      EXPECT_EQ(place.top, (40 - 21) / 2);
    } else {
      EXPECT_EQ(place.top, 4);
      EXPECT_EQ(SendMessageA(child, CB_GETDROPPEDWIDTH, 0, 0), r.dropped);
    }
    DestroyWindow(control);
  }
}

TEST_F(RibbonControls, ListsAreFilledFromStringsPackedTextsOrTheChild) {
  HWND control = make("rc_fontsize", 120);
  HWND child = GetDlgItem(control, 201);
  rc_font_request_s request{1, 0, 0, -2, 0};
  SendMessageA(control, ribbon_control::SET_VALUE, reinterpret_cast<WPARAM>(&request), 0);
  ASSERT_EQ(SendMessageA(child, CB_GETCOUNT, 0, 0), 24);
  char text[64] = {};
  SendMessageA(child, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "(default)");
  SendMessageA(child, CB_GETLBTEXT, 23, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "Smaller");

  static const char packed[] = "Arial\0Courier New\0Tahoma\0";
  rc_font_request_s list{1, 0, 0, -1, reinterpret_cast<int64_t>(packed)};
  SendMessageA(control, ribbon_control::SET_VALUE, reinterpret_cast<WPARAM>(&list), 0);
  EXPECT_EQ(SendMessageA(child, CB_GETCOUNT, 0, 0), 3);
  rc_font_request_s count{100, 0, CB_GETCOUNT, 0, 0};
  EXPECT_EQ(SendMessageA(control, ribbon_control::SET_VALUE, reinterpret_cast<WPARAM>(&count), 0), 3);
  EXPECT_EQ(SendMessageA(control, ribbon_control::SET_VALUE, 0, 0), 0);  // no record: ignored
  auto* value = reinterpret_cast<uint32_t*>(SendMessageA(control, ribbon_control::GET_VALUE, 0, 0));
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(*value, 0u);
  DestroyWindow(control);
}

TEST_F(RibbonControls, TypedTextIsReportedOnceAndEscapeRestoresTheChoice) {
  for (const char* class_name : {"rc_fontface", "rc_fontsize"}) {
    SCOPED_TRACE(class_name);
    commands.clear();
    HWND control = make(class_name, 300);
    HWND child = GetDlgItem(control, 201);
    static const char packed[] = "Arial\0Tahoma\0";
    rc_font_request_s list{1, 0, 0, -1, reinterpret_cast<int64_t>(packed)};
    SendMessageA(control, ribbon_control::SET_VALUE, reinterpret_cast<WPARAM>(&list), 0);
    const LPARAM from = reinterpret_cast<LPARAM>(child);

    // Choosing an item reports at once, and not again when focus leaves.
    SendMessageA(child, CB_SETCURSEL, 1, 0);
    SendMessageA(control, WM_COMMAND, MAKEWPARAM(201, CBN_SELCHANGE), from);
    EXPECT_EQ(reports(), 1);
    EXPECT_EQ(text_of(child), "Tahoma");
    SendMessageA(control, WM_COMMAND, MAKEWPARAM(201, CBN_KILLFOCUS), from);
    EXPECT_EQ(reports(), 1);

    // Typing then Escape brings the chosen face back without a report.
    SetWindowTextA(child, "Verd");
    SendMessageA(control, WM_COMMAND, MAKEWPARAM(201, CBN_EDITCHANGE), from);
    SendMessageA(control, WM_CHAR, VK_ESCAPE, 0);
    EXPECT_EQ(text_of(child), "Tahoma");
    SendMessageA(control, WM_COMMAND, MAKEWPARAM(201, CBN_KILLFOCUS), from);
    EXPECT_EQ(reports(), 1);

    // Typing then leaving reports once, however many focus losses follow.
    SetWindowTextA(child, "Verdana");
    SendMessageA(control, WM_COMMAND, MAKEWPARAM(201, CBN_EDITCHANGE), from);
    SendMessageA(control, WM_COMMAND, MAKEWPARAM(201, CBN_KILLFOCUS), from);
    SendMessageA(control, WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(reports(), 2);
    // Enter reports a typed text and makes it the one Escape restores.
    SetWindowTextA(child, "Georgia");
    SendMessageA(control, WM_COMMAND, MAKEWPARAM(201, CBN_EDITCHANGE), from);
    SendMessageA(control, WM_CHAR, VK_RETURN, 0);
    EXPECT_EQ(reports(), 3);
    SetWindowTextA(child, "x");
    SendMessageA(control, WM_CHAR, VK_ESCAPE, 0);
    EXPECT_EQ(text_of(child), "Georgia");
    DestroyWindow(control);
  }
}

TEST_F(RibbonControls, ColourBoxPassesItsComboesChanges) {
  HWND control = make("rc_fontcolor", 200, 30);
  SendMessageA(control, WM_COMMAND, MAKEWPARAM(201, 0), reinterpret_cast<LPARAM>(GetDlgItem(control, 201)));
  SendMessageA(control, WM_COMMAND, MAKEWPARAM(201, 5), reinterpret_cast<LPARAM>(GetDlgItem(control, 201)));
  EXPECT_EQ(reports(), 1);
  DestroyWindow(control);
}

TEST_F(RibbonControls, EditUpDownTakesItsValueAndLimits) {
  HWND control = make("rc_editupdown", 150);
  ASSERT_NE(control, nullptr);
  HWND edit = GetDlgItem(control, 201);
  HWND spin = GetDlgItem(control, 301);
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(spin, nullptr);
  auto range = [&] {
    int lower = -1, upper = -1;
    SendMessageA(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
    return std::make_pair(lower, upper);
  };
  EXPECT_EQ(range(), std::make_pair(0, 1000));

  rc_updown_value_s limited{5, 500, 1, 1};
  SendMessageA(control, ribbon_control::SET_VALUE, reinterpret_cast<WPARAM>(&limited), 0);
  EXPECT_EQ(text_of(edit), "5");
  EXPECT_EQ(range(), std::make_pair(1, 500));
  EXPECT_GE(reports(), 1);  // the edit's change reaches the parent

  rc_updown_value_s unlimited{7, 900, 2, 0};
  SendMessageA(control, ribbon_control::SET_VALUE, reinterpret_cast<WPARAM>(&unlimited), 0);
  EXPECT_EQ(text_of(edit), "7");
  EXPECT_EQ(range(), std::make_pair(1, 500));

  // Spinning stays within the limits.
  SendMessageA(spin, UDM_SETPOS32, 0, 499);
  SendMessageA(spin, WM_KEYDOWN, VK_UP, 0);
  SendMessageA(spin, WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(text_of(edit), "500");

  SetWindowTextA(edit, "42");
  auto* value = reinterpret_cast<rc_updown_value_s*>(SendMessageA(control, ribbon_control::GET_VALUE, 0, 0));
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->value, 42);
  EXPECT_EQ(value->use_limits, 0);
  EXPECT_EQ(value->lower, 1);
  EXPECT_EQ(value->upper, 500);

  // A second WM_CREATE is refused.
  CREATESTRUCTA again{};
  again.hwndParent = parent;
  EXPECT_EQ(SendMessageA(control, WM_CREATE, 0, reinterpret_cast<LPARAM>(&again)), -1);
  DestroyWindow(control);
}

}  // namespace
