// The MDI client: children made through WM_MDICREATE get their ids from the
// first child id, the newest is active, activation is told to the old and
// the new child, maximising fills the client and passes to the next active
// child, restoring gives the place back, and closing through
// DefMDIChildProcA destroys the child and activates another.
#include "Platform/win/mdi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <utility>
#include <vector>

#include "Platform/win/gdi.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// (child, old, new) of every WM_MDIACTIVATE a child gets.
struct activation_s {
  HWND child, old_active, new_active;
  bool operator==(const activation_s&) const = default;
};
std::vector<activation_s> activations;

LRESULT child_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_MDIACTIVATE)
    activations.push_back({hwnd, reinterpret_cast<HWND>(wparam), reinterpret_cast<HWND>(lparam)});
  return DefMDIChildProcA(hwnd, message, wparam, lparam);
}

class MdiClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Top-level windows need a screen; the toolkit's offscreen one will do.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "mdi_test_frame";
    RegisterClassExA(&wc);
    wc.lpfnWndProc = child_proc;
    wc.lpszClassName = "mdi_test_child";
    RegisterClassExA(&wc);
    frame = CreateWindowExA(0, "mdi_test_frame", "", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                            nullptr);
    CLIENTCREATESTRUCT create{nullptr, 50000};
    client = CreateWindowExA(0, MDI_CLIENT_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 600, 400, frame, nullptr, nullptr,
                             &create);
    ASSERT_NE(client, nullptr);
    activations.clear();
  }
  void TearDown() override { DestroyWindow(frame); }
  HWND make_child(const char* title, DWORD style = 0, int x = CW_USEDEFAULT, int y = 0, int cx = 200, int cy = 100) {
    MDICREATESTRUCTA request{"mdi_test_child", title, nullptr, x, y, cx, cy, style, 0};
    return reinterpret_cast<HWND>(SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&request)));
  }
  HWND active(BOOL* maximized = nullptr) {
    return reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
  }
  RECT place(HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    POINT corner{r.left, r.top};
    ScreenToClient(client, &corner);
    return RECT{corner.x, corner.y, corner.x + r.right - r.left, corner.y + r.bottom - r.top};
  }
  HWND frame = nullptr;
  HWND client = nullptr;
};

TEST_F(MdiClientTest, ChildrenAreNumberedAndTheNewestIsActive) {
  HWND a = make_child("a");
  HWND b = make_child("b", 0, 30, 40, 200, 100);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(GetParent(a), client);
  EXPECT_EQ(GetDlgCtrlID(a), 50000);
  EXPECT_EQ(GetDlgCtrlID(b), 50001);
  EXPECT_TRUE(GetWindowLongA(a, GWL_EXSTYLE) & WS_EX_MDICHILD);
  EXPECT_EQ(active(), b);
  EXPECT_EQ(activations, (std::vector<activation_s>{{a, nullptr, a}, {a, a, b}, {b, a, b}}));
  RECT r = place(b);
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.top, 40);
  EXPECT_EQ(r.right - r.left, 200);

  activations.clear();
  SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
  EXPECT_EQ(active(), a);
  EXPECT_EQ(activations, (std::vector<activation_s>{{b, b, a}, {a, b, a}}));
  activations.clear();
  SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);  // already active
  EXPECT_TRUE(activations.empty());
  SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(frame), 0);  // not a child
  EXPECT_EQ(active(), a);
}

TEST_F(MdiClientTest, NextAndPreviousWalkTheChildren) {
  HWND a = make_child("a"), b = make_child("b"), c = make_child("c");
  struct {
    HWND from;
    LPARAM previous;
    HWND then;
  } cases[] = {{c, 0, a}, {a, 0, b}, {b, 1, a}, {a, 1, c}, {nullptr, 0, a}};
  for (const auto& step : cases) {
    SendMessageA(client, WM_MDINEXT, reinterpret_cast<WPARAM>(step.from), step.previous);
    EXPECT_EQ(active(), step.then);
  }
}

TEST_F(MdiClientTest, MaximisingFillsTheClientAndGoesWithTheActivation) {
  HWND a = make_child("a", 0, 10, 10, 200, 100);
  HWND b = make_child("b", 0, 20, 20, 150, 90);
  SendMessageA(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(b), 0);
  BOOL maximized = FALSE;
  EXPECT_EQ(active(&maximized), b);
  EXPECT_TRUE(maximized);
  RECT area{};
  GetClientRect(client, &area);
  RECT r = place(b);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right - r.left, area.right);
  EXPECT_EQ(r.bottom - r.top, area.bottom);
  EXPECT_TRUE(IsZoomed(b));
  // The next active child is maximised and the last one restored.
  SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
  EXPECT_TRUE(IsZoomed(a));
  EXPECT_FALSE(IsZoomed(b));
  r = place(b);
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.right - r.left, 150);
  // A new child comes maximised too.
  HWND c = make_child("c");
  EXPECT_TRUE(IsZoomed(c));
  EXPECT_FALSE(IsZoomed(a));
  SendMessageA(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(c), 0);
  EXPECT_FALSE(IsZoomed(c));
  active(&maximized);
  EXPECT_FALSE(maximized);
}

TEST_F(MdiClientTest, ClosingAChildActivatesAnother) {
  HWND a = make_child("a"), b = make_child("b"), c = make_child("c");
  SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(b), 0);
  SendMessageA(b, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(b));
  EXPECT_EQ(active(), a);
  SendMessageA(a, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(a));
  EXPECT_EQ(active(), c);
  SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(c), 0);
  EXPECT_FALSE(IsWindow(c));
  EXPECT_EQ(active(), nullptr);
  SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(frame), 0);  // not a child: nothing
  EXPECT_TRUE(IsWindow(frame));
}

TEST_F(MdiClientTest, TheSystemCommandsOfAChildGoThroughTheClient) {
  HWND a = make_child("a"), b = make_child("b");
  SendMessageA(b, WM_SYSCOMMAND, SC_MAXIMIZE_MDI, 0);
  EXPECT_TRUE(IsZoomed(b));
  SendMessageA(b, WM_SYSCOMMAND, SC_RESTORE_MDI, 0);
  EXPECT_FALSE(IsZoomed(b));
  SendMessageA(b, WM_SYSCOMMAND, SC_NEXTWINDOW_MDI, 0);
  EXPECT_EQ(active(), a);
  SendMessageA(b, WM_CHILDACTIVATE, 0, 0);
  EXPECT_EQ(active(), b);
}

}  // namespace

namespace {

std::vector<std::string> menu_texts(HMENU menu) {
  std::vector<std::string> out;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    if (state & MF_SEPARATOR) {
      out.push_back("-");
      continue;
    }
    char text[128] = {};
    GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    out.push_back(std::string(text) + ((state & MF_CHECKED) ? " *" : "") + " " +
                  std::to_string(GetMenuItemID(menu, i)));
  }
  return out;
}

class MdiWindowMenuTest : public MdiClientTest {
 protected:
  void SetUp() override {
    MdiClientTest::SetUp();
    DestroyWindow(client);
    window_menu = CreatePopupMenu();
    AppendMenuA(window_menu, MF_STRING, 100, "&Cascade");
    CLIENTCREATESTRUCT create{window_menu, 50000};
    client = CreateWindowExA(0, MDI_CLIENT_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 600, 400, frame, nullptr, nullptr,
                             &create);
    ASSERT_NE(client, nullptr);
  }
  void TearDown() override {
    MdiClientTest::TearDown();
    DestroyMenu(window_menu);
  }
  HMENU window_menu = nullptr;
};

TEST_F(MdiWindowMenuTest, TheWindowMenuListsTheChildrenAndActivatesTheChosenOne) {
  EXPECT_EQ(menu_texts(window_menu), (std::vector<std::string>{"&Cascade 100"}));
  HWND a = make_child("report");
  HWND b = make_child("notes");
  HWND c = make_child("filing");
  EXPECT_EQ(menu_texts(window_menu), (std::vector<std::string>{"&Cascade 100", "-", "&1 report 50000",
                                                                "&2 notes 50001", "&3 filing * 50002"}));
  // A choice handed on by the frame activates that child.
  SendMessageA(client, WM_COMMAND, 50000, 0);
  EXPECT_EQ(active(), a);
  EXPECT_EQ(menu_texts(window_menu)[2], "&1 report * 50000");
  // A new title shows; closing renumbers the rest; the last close leaves the
  // menu as it was.
  SetWindowTextA(b, "memo");
  EXPECT_EQ(menu_texts(window_menu)[3], "&2 memo 50001");
  SendMessageA(a, WM_CLOSE, 0, 0);
  EXPECT_EQ(GetDlgCtrlID(b), 50000);
  EXPECT_EQ(GetDlgCtrlID(c), 50001);
  EXPECT_EQ(menu_texts(window_menu).size(), 4u);
  EXPECT_EQ(menu_texts(window_menu)[2].substr(0, 7), "&1 memo");
  SendMessageA(b, WM_CLOSE, 0, 0);
  SendMessageA(c, WM_CLOSE, 0, 0);
  EXPECT_EQ(menu_texts(window_menu), (std::vector<std::string>{"&Cascade 100"}));
}

TEST_F(MdiWindowMenuTest, AtMostNineChildrenAreListedAndTheListMovesWithANewMenu) {
  for (int i = 0; i < 11; ++i) make_child(("doc " + std::to_string(i + 1)).c_str());
  std::vector<std::string> texts = menu_texts(window_menu);
  ASSERT_EQ(texts.size(), 2u + 9u);
  EXPECT_EQ(texts.back(), "&9 doc 9 50008");
  // Choosing an id past the children does nothing.
  HWND before = active();
  SendMessageA(client, WM_COMMAND, 50000 + 40, 0);
  EXPECT_EQ(active(), before);
  HMENU other = CreatePopupMenu();
  SendMessageA(client, WM_MDISETMENU, 0, reinterpret_cast<LPARAM>(other));
  EXPECT_EQ(menu_texts(window_menu), (std::vector<std::string>{"&Cascade 100"}));
  EXPECT_EQ(menu_texts(other).size(), 1u + 9u);
  DestroyMenu(other);
}

// Siblings in z-order: SetWindowPos moves a child to the top, the bottom
// or below another; the active MDI child is on top; the topmost child gets
// the mouse and a child that clips its siblings does not draw over those
// above it.
TEST_F(MdiClientTest, SiblingsKeepTheirZOrder) {
  HWND a = make_child("a", 0, 0, 0, 200, 100);
  HWND b = make_child("b", 0, 100, 50, 200, 100);
  HWND c = make_child("c", 0, 150, 80, 200, 100);
  auto order = [&] {
    std::vector<HWND> out;
    for (HWND w = GetWindow(client, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) out.push_back(w);
    return out;
  };
  EXPECT_EQ(order(), (std::vector<HWND>{c, b, a}));  // each new active child went on top
  struct row {
    const char* what;
    HWND window, after;
    std::vector<HWND> expected;
  } rows[] = {
      {"a to the top", a, HWND_TOP, {a, c, b}},
      {"a to the bottom", a, HWND_BOTTOM, {c, b, a}},
      {"c below b", c, b, {b, c, a}},
      {"below a window that is no sibling: unchanged", c, frame, {b, c, a}},
      {"below itself: unchanged", c, c, {b, c, a}},
  };
  for (const row& r : rows) {
    SetWindowPos(r.window, r.after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(order(), r.expected) << r.what;
  }
  SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(order(), (std::vector<HWND>{b, c, a})) << "SWP_NOZORDER";
  SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
  EXPECT_EQ(order().front(), a);
  // a (0,0)-(200,100) lies on top of b (100,50)-(300,150): the point they
  // share is a's, and b's drawing there leaves a's pixels alone.
  POINT shared{150, 75};
  EXPECT_EQ(ChildWindowFromPoint(client, shared), a);
  ShowWindow(frame, SW_SHOWNOACTIVATE);
  HDC dc = GetDC(b);
  RECT all{0, 0, 200, 100};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &all, red);
  DeleteObject(red);
  EXPECT_NE(GetPixel(dc, 20, 10), RGB(255, 0, 0));   // under a
  EXPECT_EQ(GetPixel(dc, 150, 80), RGB(255, 0, 0));  // b's own
  ReleaseDC(b, dc);
}

}  // namespace
