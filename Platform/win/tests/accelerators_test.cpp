// Accelerator tables and their translation, the MDI client's keys and the
// frame default procedure, window placement, and the monitor of a rectangle.
#include "Platform/win/accelerators.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "Platform/key_state.h"
#include "Platform/win/input.h"
#include "Platform/win/mdi.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Filled by the window procedure below and shared by all tests of the fixture. SetUp empties only
// this list; a test that looks at menu_messages clears that one itself.
std::vector<WPARAM> commands;
std::vector<UINT> menu_messages;

LRESULT recording(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND) commands.push_back(wparam);
  // The low four bits of a WM_SYSCOMMAND parameter are reserved for the system, so they are masked
  // off before the value is compared with SC_KEYMENU.
  if (message == WM_SYSCOMMAND) menu_messages.push_back(static_cast<UINT>(wparam & 0xFFF0));
  if (message == WM_ENTERMENULOOP || message == WM_EXITMENULOOP || message == WM_MENUCHAR)
    menu_messages.push_back(message);
  // Recording must not swallow the message: the default procedure is what turns Alt keys into the
  // menu commands and loop messages the tests wait for.
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// Gives each test a fresh, hidden top-level window whose procedure records, and afterwards lifts
// all simulated keys, since key state outlives a single test and a Ctrl left down would change the
// next one's chords.
class LayerFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The final 0 keeps a platform that is already set in the environment; otherwise the toolkit
    // runs without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = recording;
    wc.lpszClassName = "accelerator_test_window";
    RegisterClassExA(&wc);
    window = CreateWindowExA(0, "accelerator_test_window", "w", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, nullptr,
                             nullptr, nullptr, nullptr);
    commands.clear();
  }
  void TearDown() override {
    DestroyWindow(window);
    platform::release_all_keys();
  }
  HWND window = nullptr;
};

TEST_F(LayerFrameTest, ChordsNeedExactlyTheirModifiers) {
  // One entry of each kind: a virtual key with Ctrl, a bare virtual key, a plain character and a
  // character with Alt. Case matters for the character entries, which are compared with character
  // messages and not with key codes.
  const ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'O', 11302}, {FVIRTKEY, VK_F6, 14600}, {0, 'q', 11209},
                           {FALT, 'x', 11600}};
  HACCEL table = CreateAcceleratorTableA(entries, 4);
  ASSERT_NE(table, nullptr);
  // With no destination the call returns the number of entries.
  EXPECT_EQ(CopyAcceleratorTableA(table, nullptr, 0), 4);
  struct row_s {
    UINT message;
    WPARAM key;
    bool control, shift;
    int expected;  // 0: not translated
  };
  // Ctrl+O matches, but O alone and Ctrl+Shift+O do not: a modifier too many is as wrong as one
  // too few. Virtual keys act on key down only. The plain 'q' answers WM_CHAR and the Alt entry
  // 'x' answers WM_SYSCHAR, never the other way round.
  const row_s rows[] = {
      {WM_KEYDOWN, 'O', true, false, 11302}, {WM_KEYDOWN, 'O', false, false, 0},
      {WM_KEYDOWN, 'O', true, true, 0},      {WM_KEYDOWN, VK_F6, false, false, 14600},
      {WM_KEYUP, VK_F6, false, false, 0},    {WM_CHAR, 'q', false, false, 11209},
      {WM_SYSCHAR, 'q', false, false, 0},    {WM_SYSCHAR, 'x', false, false, 11600},
      {WM_CHAR, 'x', false, false, 0},
  };
  for (const row_s& row : rows) {
    platform::set_key_down(VK_CONTROL, row.control);
    platform::set_key_down(VK_SHIFT, row.shift);
    commands.clear();
    MSG msg{window, row.message, row.key, 0, 0, {0, 0}};
    EXPECT_EQ(TranslateAcceleratorA(window, table, &msg), row.expected ? 1 : 0) << row.key;
    if (row.expected) {
      // The high word 1 marks a command that came from an accelerator; a menu would send 0 there.
      EXPECT_EQ(commands, std::vector<WPARAM>{MAKEWPARAM(row.expected, 1)});
    }
  }
  EXPECT_TRUE(DestroyAcceleratorTable(table));
  MSG msg{window, WM_KEYDOWN, VK_F6, 0, 0, {0, 0}};
  EXPECT_EQ(TranslateAcceleratorA(window, table, &msg), 0);  // stale
  EXPECT_FALSE(DestroyAcceleratorTable(table));
  EXPECT_EQ(CreateAcceleratorTableA(entries, 0), nullptr);
}

TEST_F(LayerFrameTest, PlacementFollowsTheWindow) {
  WINDOWPLACEMENT placement{};
  EXPECT_FALSE(GetWindowPlacement(window, &placement));  // the length must be set
  placement.length = sizeof placement;
  ASSERT_TRUE(GetWindowPlacement(window, &placement));
  EXPECT_EQ(placement.rcNormalPosition.left, 10);
  // The window was created at y = 20 with height 200, so its bottom is 220.
  EXPECT_EQ(placement.rcNormalPosition.bottom, 220);
  // The fixture creates the window without WS_VISIBLE and nothing has shown it yet.
  EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_HIDE));
  ShowWindow(window, SW_SHOWMAXIMIZED);
  GetWindowPlacement(window, &placement);
  EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
  EXPECT_TRUE(RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW));
  EXPECT_FALSE(RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE));
}

TEST(LayerMonitors, RectanglesOffTheScreenHaveNoMonitor) {
  // The screen as it was comes back at the end.
  MONITORINFO before{};
  before.cbSize = sizeof before;
  GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &before);
  // The geometry is shared by the process, so a destructor puts it back when the test leaves its
  // scope.
  struct restore_screen {
    MONITORINFO info;
    ~restore_screen() { set_screen_geometry(info.rcMonitor, info.rcWork); }
  } restore{before};
  set_screen_geometry(RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1040});
  struct row_s {
    RECT r;
    bool on;
  };
  // Right and bottom edges are exclusive. On a 1920 by 1080 screen, a rectangle from (1919, 1079)
  // shares one pixel with it, while one starting at x = 1920 shares none. Likewise, one ending at
  // (1, 1) still covers pixel (0, 0), and one ending at (0, 0) does not.
  const row_s rows[] = {{{4920, 0, 5320, 300}, false}, {{1919, 1079, 2300, 1300}, true},
                        {{1920, 0, 2300, 300}, false}, {{-400, -300, 1, 1}, true},
                        {{-400, -300, 0, 0}, false}};
  for (const row_s& row : rows) {
    EXPECT_EQ(MonitorFromRect(&row.r, MONITOR_DEFAULTTONULL) != nullptr, row.on) << row.r.left << "," << row.r.top;
    // The nearest-monitor flag must find a monitor for every row, even those that touch none.
    EXPECT_NE(MonitorFromRect(&row.r, MONITOR_DEFAULTTONEAREST), nullptr);
  }
  EXPECT_EQ(MonitorFromPoint(POINT{-5, 5}, MONITOR_DEFAULTTONULL), nullptr);
  EXPECT_NE(MonitorFromPoint(POINT{5, 5}, MONITOR_DEFAULTTONULL), nullptr);
}

TEST_F(LayerFrameTest, MdiKeysAndTheFrameDefault) {
  // No window menu is given; 100 is the id of the first child.
  CLIENTCREATESTRUCT create{nullptr, 100};
  HWND client = CreateWindowExA(0, MDI_CLIENT_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, window, nullptr,
                                nullptr, &create);
  ASSERT_NE(client, nullptr);
  MDICREATESTRUCTA child{"accelerator_test_window", "a", nullptr, 0, 0, 50, 50, 0, 0};
  HWND a = reinterpret_cast<HWND>(SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&child)));
  HWND b = reinterpret_cast<HWND>(SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&child)));
  ASSERT_NE(b, nullptr);
  auto active = [&] { return reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)); };
  // Creating a child activates it, so the later of the two is in front.
  EXPECT_EQ(active(), b);
  MSG next{client, WM_KEYDOWN, VK_F6, 0, 0, {0, 0}};
  EXPECT_FALSE(TranslateMDISysAccel(client, &next));  // no Ctrl
  platform::set_key_down(VK_CONTROL, true);
  // Only Ctrl has changed since the refused call above. With two children, moving on from b leads
  // to a.
  EXPECT_TRUE(TranslateMDISysAccel(client, &next));
  EXPECT_EQ(active(), a);
  // Ctrl is still down from above, which makes this Ctrl+F4, the key that closes the active child.
  MSG close{client, WM_KEYDOWN, VK_F4, 0, 0, {0, 0}};
  EXPECT_TRUE(TranslateMDISysAccel(client, &close));
  platform::set_key_down(VK_CONTROL, false);
  // The frame default: window-menu ids activate children, a resize fills.
  DefFrameProcA(window, client, WM_SIZE, 0, MAKELPARAM(300, 200));
  RECT r{};
  GetClientRect(window, &r);
  RECT c{};
  GetWindowRect(client, &c);
  // The client was created 10 wide, so it can only match the frame's client width if the resize
  // reached it. The width is compared with GetClientRect because borders make it differ from the
  // window's 300.
  EXPECT_EQ(c.right - c.left, r.right);
  (void)a;
}

TEST_F(LayerFrameTest, AltAloneAndAltWithACharacterReachTheMenuLoop) {
  HMENU bar = CreateMenu(), file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, 11302, "&Open");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<uintptr_t>(file), "&File");
  SetMenu(window, bar);
  // Cleared after the menu is attached, so that only messages caused by the keys below are
  // counted.
  menu_messages.clear();
  SendMessageA(window, WM_SYSKEYDOWN, VK_MENU, 0);
  SendMessageA(window, WM_SYSKEYUP, VK_MENU, 0);
  // The menu loop is entered and left before SendMessageA returns, so the whole sequence is
  // already recorded here.
  EXPECT_EQ(menu_messages, (std::vector<UINT>{SC_KEYMENU, WM_ENTERMENULOOP, WM_EXITMENULOOP}));
  // Alt, another key, then Alt up: no menu.
  menu_messages.clear();
  SendMessageA(window, WM_SYSKEYDOWN, VK_MENU, 0);
  SendMessageA(window, WM_SYSKEYDOWN, 'Q', 0);
  SendMessageA(window, WM_SYSKEYUP, VK_MENU, 0);
  EXPECT_TRUE(menu_messages.empty());
  // A character no entry has: the window is asked.
  SendMessageA(window, WM_SYSCHAR, 'q', 0);
  // The only mnemonic in the bar is the F of "&File", so 'q' finds no entry and WM_MENUCHAR
  // appears between entering and leaving the loop. The list was empty before, as the check above
  // shows.
  EXPECT_EQ(menu_messages, (std::vector<UINT>{SC_KEYMENU, WM_ENTERMENULOOP, WM_MENUCHAR, WM_EXITMENULOOP}));
  // A window destroys the menu attached to it, so the bar is detached first and then destroyed
  // once, taking its submenu along.
  SetMenu(window, nullptr);
  DestroyMenu(bar);
}

// Accelerator resources: found by name without case or by number, each
// load a table of its own; an unknown name or module finds nothing.
TEST(AcceleratorResources, LoadsMakeTablesOfTheirOwn) {
  // Only the address matters: it gives the test a module handle that no other module can share.
  static const char module_mark = 0;
  HINSTANCE module = const_cast<char*>(&module_mark);
  const ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'S', 11342}, {FVIRTKEY, VK_F1, 16011}, {FALT, 'x', 7}};
  ASSERT_TRUE(add_accelerator_resource(module, "MainAccels", entries, 3));
  // A small integer in place of the name pointer is a resource number, here 12.
  ASSERT_TRUE(add_accelerator_resource(module, reinterpret_cast<const char*>(uintptr_t{12}), entries, 1));
  EXPECT_FALSE(add_accelerator_resource(module, "Empty", entries, 0));
  HACCEL first = LoadAcceleratorsA(module, "mainaccels");
  HACCEL second = LoadAcceleratorsA(module, "MAINACCELS");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Both spellings find the same resource, yet each load returns a separate handle with its own
  // lifetime.
  EXPECT_NE(first, second);
  ACCEL copy[3]{};
  ASSERT_EQ(CopyAcceleratorTableA(first, copy, 3), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(copy[i].fVirt, entries[i].fVirt) << i;
    EXPECT_EQ(copy[i].key, entries[i].key) << i;
    EXPECT_EQ(copy[i].cmd, entries[i].cmd) << i;
  }
  // Destroying one leaves the other.
  EXPECT_TRUE(DestroyAcceleratorTable(first));
  // The second table must still hold all three entries, which would fail if both handles shared
  // storage.
  EXPECT_EQ(CopyAcceleratorTableA(second, nullptr, 0), 3);
  DestroyAcceleratorTable(second);
  HACCEL by_number = LoadAcceleratorsA(module, reinterpret_cast<const char*>(uintptr_t{12}));
  ASSERT_NE(by_number, nullptr);
  EXPECT_EQ(CopyAcceleratorTableA(by_number, nullptr, 0), 1);
  DestroyAcceleratorTable(by_number);
  // Two ways to miss: an unknown name in a known module, and a known name under a null module.
  for (HINSTANCE where : {module, static_cast<HINSTANCE>(nullptr)}) {
    // Resets the error so that the expected code can only come from the call below, not from the
    // previous round.
    SetLastError(0);
    EXPECT_EQ(LoadAcceleratorsA(where, where ? "OtherAccels" : "MainAccels"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  }
  EXPECT_EQ(LoadAcceleratorsA(module, nullptr), nullptr);
}

}  // namespace
