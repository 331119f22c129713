// Window classes, creation and destruction, handles, longs, text, geometry
// and the default procedure.
#include "Platform/win/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/win/handles.h"
#include "Platform/win/message.h"

using namespace win;

namespace {

// Every message a recording window received, as "name:message".
std::vector<std::string> journal;
// What recording_proc answers to WM_CREATE when non-zero; zero leaves the answer to the default
// procedure. SetUp clears it, so a test that sets -1 does not spoil the next one.
LRESULT create_answer = 0;

// Names each message by the window's tag. The tag arrives as the create parameter, is stored in
// GWLP_USERDATA on WM_NCCREATE and is read back from there for later messages; one arriving before
// WM_NCCREATE would be logged under 0.
LRESULT recording_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  std::string who = std::to_string(static_cast<int>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)));
  if (message == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lparam);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    // `who` was read before the tag was stored, so it must be made again or WM_NCCREATE itself
    // would be logged under 0.
    who = std::to_string(static_cast<int>(reinterpret_cast<intptr_t>(cs->lpCreateParams)));
  }
  // Logged before the default procedure runs, so a message sent from inside it lands after the one
  // that caused it, as 10:3 after 10:71 in the geometry test.
  journal.push_back(who + ":" + std::to_string(message));
  if (message == WM_CREATE && create_answer) return create_answer;
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// Sets an environment variable for the life of the object, or removes it when `value` is null, and
// puts the earlier state back at the end.
struct scoped_env {
  std::string name;
  std::string old;
  // Tells a variable that was unset from one that was set but empty; the destructor must remove
  // the first and restore the second.
  bool had;
  scoped_env(const char* n, const char* value) : name(n) {
    const char* v = std::getenv(n);
    had = v != nullptr;
    // Copied before setenv runs, since the pointer from getenv may no longer hold the old value
    // afterwards.
    if (had) old = v;
    if (value) setenv(n, value, 1);
    else unsetenv(n);
  }
  ~scoped_env() {
    if (had) setenv(name.c_str(), old.c_str(), 1);
    else unsetenv(name.c_str());
  }
};

// The window class is registered once for the whole suite, while the journal and create_answer
// start afresh for each test. A test that unregistered the class would break those after it.
class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = recording_proc;
    // Room for two pointer-sized values, at 0 and 8; the test of window longs counts on exactly
    // this size.
    wc.cbWndExtra = 16;
    wc.lpszClassName = "Recording_Window";
    ASSERT_NE(RegisterClassExA(&wc), 0);
  }
  void SetUp() override {
    journal.clear();
    create_answer = 0;
  }
  // Makes a window of the recording class whose tag is its journal name and, plus 100, its control
  // ID: tag 10 answers to ID 110. A parent adds WS_CHILD. The lower-case class name leans on
  // lookups that ignore case.
  static HWND make(int tag, HWND parent = nullptr, DWORD style = WS_OVERLAPPED, const char* text = "") {
    return CreateWindowExA(0, "recording_window", text, style | (parent ? static_cast<DWORD>(WS_CHILD) : 0u), 10, 20, 300, 200, parent,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(100 + tag)), nullptr,
                           reinterpret_cast<void*>(static_cast<intptr_t>(tag)));
  }
  // Built before SetUp and destroyed after the test body, so windows can be made without a real
  // screen.
  scoped_env display{"QT_QPA_PLATFORM", "offscreen"};
};

TEST_F(WindowTest, ClassNamesIgnoreCaseAndRefuseDuplicates) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = recording_proc;
  wc.lpszClassName = "RECORDING_WINDOW";
  SetLastError(0);
  EXPECT_EQ(RegisterClassExA(&wc), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
  WNDCLASSEXA info{};
  ASSERT_NE(GetClassInfoExA(nullptr, "recording_WINDOW", &info), 0);
  EXPECT_EQ(info.cbWndExtra, 16);
  EXPECT_EQ(CreateWindowExA(0, "no such class", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);

  HWND w = make(1);
  ASSERT_NE(w, nullptr);
  // A live window holds its class; the refusal also keeps the class there for the remaining tests.
  EXPECT_FALSE(UnregisterClassA("Recording_Window", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
  char name[8];
  EXPECT_EQ(GetClassNameA(w, name, sizeof name), 7);  // cut to the buffer
  EXPECT_STREQ(name, "Recordi");
  DestroyWindow(w);
  EXPECT_FALSE(UnregisterClassA("never registered", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
}

// The journal holds decimal message numbers: 129 is WM_NCCREATE, 1 WM_CREATE, 5 WM_SIZE, 3 WM_MOVE
// and 528 WM_PARENTNOTIFY, which the parent gets last, once the child is complete. In destruction,
// 2 is WM_DESTROY and 130 WM_NCDESTROY.
TEST_F(WindowTest, CreationAndDestructionSendTheirMessagesInOrder) {
  HWND parent = make(1);
  HWND child = make(2, parent);
  ASSERT_NE(child, nullptr);
  std::vector<std::string> created = {"1:129", "1:1", "1:5", "1:3", "2:129", "2:1", "2:5", "2:3", "1:528"};
  EXPECT_EQ(journal, created);
  journal.clear();
  EXPECT_TRUE(DestroyWindow(parent));
  // WM_DESTROY reaches the parent before the child, WM_NCDESTROY after it.
  std::vector<std::string> destroyed = {"1:2", "2:2", "2:130", "1:130"};
  EXPECT_EQ(journal, destroyed);
  EXPECT_FALSE(IsWindow(parent));
  EXPECT_FALSE(IsWindow(child));
}

// The refused window gets no WM_SIZE or WM_MOVE but still gets both destroy messages, so a
// procedure can free what it took in WM_NCCREATE.
TEST_F(WindowTest, CreateAnsweringMinusOneDestroysTheWindow) {
  create_answer = -1;
  EXPECT_EQ(make(3), nullptr);
  std::vector<std::string> expected = {"3:129", "3:1", "3:2", "3:130"};
  EXPECT_EQ(journal, expected);
}

TEST_F(WindowTest, StaleAndGarbageHandlesAreRefused) {
  HWND w = make(4);
  ASSERT_TRUE(IsWindow(w));
  EXPECT_GE(reinterpret_cast<uintptr_t>(w), 0x10000u);
  // With bit 31 clear, a handle cut to 32 bits widens back to the same value whether it is
  // sign-extended or zero-extended.
  EXPECT_LT(reinterpret_cast<uintptr_t>(w), 0x80000000u);  // survives a 32-bit trip
  DestroyWindow(w);
  HWND reborn = make(5);  // may not reuse the stale value
  EXPECT_NE(reborn, w);
  // Small numbers, the destroyed handle, near misses of a stale and a live handle, and values
  // wider than 32 bits. Matching part of a handle's bits is therefore not enough to pass.
  uintptr_t garbage[] = {0, 1, 0xFFFF, 0x10000, reinterpret_cast<uintptr_t>(w), reinterpret_cast<uintptr_t>(w) + (uintptr_t{1} << 18),
                         reinterpret_cast<uintptr_t>(reborn) ^ (uintptr_t{1} << 27), ~uintptr_t{0},
                         uintptr_t{0xDEADBEEFCAFE}};
  for (uintptr_t value : garbage) {
    HWND bad = reinterpret_cast<HWND>(value);
    SCOPED_TRACE(value);
    EXPECT_FALSE(IsWindow(bad));
    SetLastError(0);
    EXPECT_EQ(SendMessageA(bad, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    // A null window is let through here because PostMessageA then posts to the calling thread and
    // may succeed.
    EXPECT_FALSE(PostMessageA(bad, WM_USER, 0, 0) && value != 0);
    EXPECT_EQ(GetWindowLongPtrA(bad, GWLP_USERDATA), 0);
    RECT r;
    EXPECT_FALSE(GetClientRect(bad, &r));
    EXPECT_FALSE(DestroyWindow(bad));
  }
  DestroyWindow(reborn);
}

TEST_F(WindowTest, WindowLongsAndExtraBytes) {
  HWND w = make(6);
  // A value takes eight bytes, so index 8 ends exactly at 16 and fits, while 9 would end at 17. A
  // negative index must be one of the known ones.
  struct { int index; LONG_PTR value; bool ok; } cases[] = {
      {0, 0x1122334455667788, true}, {8, -5, true}, {9, 1, false}, {16, 1, false}, {-100, 1, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.index);
    SetLastError(0);
    SetWindowLongPtrA(w, c.index, c.value);
    LONG_PTR read = GetWindowLongPtrA(w, c.index);
    if (c.ok) {
      EXPECT_EQ(read, c.value);
      EXPECT_EQ(GetLastError(), 0u);
    } else {
      EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    }
  }
  EXPECT_EQ(GetWindowLongA(w, 12), -1);  // the high half of -5
  // Four bytes from 13 would end at 17, past the 16 extra bytes; the read at 12 just fits.
  EXPECT_EQ(GetWindowLongA(w, 13), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
  // The answer is the previous value, here the tag stored during WM_NCCREATE. From now on the
  // journal would name this window 77.
  EXPECT_EQ(SetWindowLongPtrA(w, GWLP_USERDATA, 77), 6);
  EXPECT_EQ(GetWindowLongPtrA(w, GWLP_USERDATA), 77);
  DestroyWindow(w);
}

TEST_F(WindowTest, TextThroughTheDefaultProcedure) {
  HWND w = make(7, nullptr, 0, "abcdef");
  char buffer[16];
  EXPECT_EQ(GetWindowTextLengthA(w), 6);
  // The size counts the terminator, so 5 leaves room for four characters.
  EXPECT_EQ(GetWindowTextA(w, buffer, 5), 4);
  EXPECT_STREQ(buffer, "abcd");
  EXPECT_EQ(GetWindowTextA(w, buffer, 16), 6);
  EXPECT_TRUE(SetWindowTextA(w, "xy"));
  EXPECT_EQ(GetWindowTextA(w, buffer, 16), 2);
  EXPECT_STREQ(buffer, "xy");
  EXPECT_EQ(GetWindowTextA(w, buffer, 0), 0);
  DestroyWindow(w);
}

TEST_F(WindowTest, TreeGeometryAndIds) {
  HWND parent = make(8);
  HWND first = make(9, parent);
  HWND second = make(10, parent);
  EXPECT_EQ(GetParent(first), parent);
  EXPECT_EQ(GetWindow(parent, GW_CHILD), first);  // creation order is tab order
  EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
  EXPECT_EQ(GetDlgItem(parent, 110), second);
  EXPECT_EQ(GetDlgCtrlID(first), 109);
  EXPECT_EQ(GetDlgItem(parent, 999), nullptr);
  EXPECT_TRUE(IsChild(parent, second));
  POINT p{1, 2};
  // The y sum is 20 + 20 + 2 = 42: both windows sit at 10, 20 in their parent's space and no frame
  // shifts the client area.
  ClientToScreen(first, &p);
  EXPECT_EQ(p.x, 21);  // 10 + 10 + 1
  EXPECT_EQ(p.y, 42);
  ScreenToClient(first, &p);
  EXPECT_EQ(p.x, 1);
  RECT r;
  GetWindowRect(second, &r);
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.right, 320);
  journal.clear();
  MoveWindow(second, 0, 0, 50, 40, FALSE);
  GetClientRect(second, &r);
  EXPECT_EQ(r.right, 50);
  EXPECT_EQ(r.bottom, 40);
  // WM_WINDOWPOSCHANGED, then WM_MOVE and WM_SIZE from the default procedure.
  std::vector<std::string> expected = {"10:71", "10:3", "10:5"};
  EXPECT_EQ(journal, expected);
  EXPECT_EQ(SetParent(second, first), parent);
  // `second` now lies under `first`, so the opposite move would close a circle; it is refused with
  // null.
  EXPECT_EQ(SetParent(first, second), nullptr);  // no loops in the tree
  DestroyWindow(parent);
}

TEST_F(WindowTest, WithoutADisplayOnlyMessageWindowsExist) {
  // These are undone before the fixture's `display`, which then restores what was set before the
  // test.
  scoped_env a("QT_QPA_PLATFORM", nullptr), b("DISPLAY", nullptr), c("WAYLAND_DISPLAY", nullptr);
  SetLastError(0);
  EXPECT_EQ(make(11), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_REQUIRES_INTERACTIVE_WINDOWSTATION);
  HWND message_only = CreateWindowExA(0, "recording_window", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                      reinterpret_cast<void*>(12));
  ASSERT_NE(message_only, nullptr);
  EXPECT_EQ(SendMessageA(message_only, WM_GETTEXTLENGTH, 0, 0), 0);
  // A child of a message-only window needs no display either.
  HWND inside = make(13, message_only);
  EXPECT_NE(inside, nullptr);
  DestroyWindow(message_only);
}

// EnableWindow answers whether the window was disabled before, ShowWindow whether it was visible.
// Two WM_ENABLE (10) and one WM_SHOWWINDOW (24) remain, as the second ShowWindow changes nothing.
TEST_F(WindowTest, EnableAndShowSendTheirMessagesOnChangeOnly) {
  HWND w = make(14);
  journal.clear();
  EXPECT_FALSE(EnableWindow(w, TRUE));  // already enabled: nothing sent
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(EnableWindow(w, FALSE));
  EXPECT_FALSE(IsWindowEnabled(w));
  EXPECT_TRUE(EnableWindow(w, TRUE));
  EXPECT_FALSE(ShowWindow(w, SW_SHOW));
  EXPECT_TRUE(ShowWindow(w, SW_SHOW));
  std::vector<std::string> expected = {"14:10", "14:10", "14:24"};
  EXPECT_EQ(journal, expected);
  EXPECT_TRUE(IsWindowVisible(w));
  DestroyWindow(w);
}

TEST(RectTest, Operations) {
  RECT a{0, 0, 10, 10}, b{5, 5, 20, 20}, out;
  EXPECT_TRUE(IntersectRect(&out, &a, &b));
  EXPECT_EQ(out.left, 5);
  EXPECT_EQ(out.right, 10);
  RECT far{30, 30, 40, 40};
  EXPECT_FALSE(IntersectRect(&out, &a, &far));
  EXPECT_TRUE(IsRectEmpty(&out));
  // The union covers the gap between the two as well, from 0 to 40.
  UnionRect(&out, &a, &far);
  EXPECT_EQ(out.right, 40);
  EXPECT_TRUE(PtInRect(&a, POINT{0, 0}));
  EXPECT_FALSE(PtInRect(&a, POINT{10, 5}));  // right edge excluded
}

}  // namespace

namespace {

// A family of two classes, "family_first" and "Family_Second", counting its
// registrations.
int family_runs = 0;
// Folds ASCII letters by hand, so a name matches in any case and whatever the locale.
bool family_names(const char* name) {
  const std::string lower = [&] {
    std::string out = name;
    for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
  }();
  return lower == "family_first" || lower == "family_second";
}
// Registers in a fixed order, which the test later reads from the rising atoms.
void family_register() {
  ++family_runs;
  for (const char* name : {"family_first", "Family_Second"}) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = name;
    RegisterClassExA(&wc);
  }
}
// The same address adds and withdraws the family, so the object must outlive its time on the list.
const class_family family{&family_names, &family_register};

// Clears the classes between the stages of the test; otherwise a later lookup would find them and
// never need the family.
void unregister_family() {
  UnregisterClassA("family_first", nullptr);
  UnregisterClassA("family_second", nullptr);
}

// A family waits for the first lookup that misses, registers once in its
// order, takes its names before a registration of one of them, and is gone
// once withdrawn.
TEST_F(WindowTest, ClassFamiliesRegisterOnFirstNeed) {
  WNDCLASSEXA info{};
  family_runs = 0;
  add_class_family(&family);
  add_class_family(&family);  // once only
  // A class found is no need; another family's name is no need either.
  ASSERT_TRUE(GetClassInfoExA(nullptr, "recording_window", &info));
  WNDCLASSEXA other{};
  other.cbSize = sizeof other;
  other.lpfnWndProc = DefWindowProcA;
  other.lpszClassName = "family_neighbour";
  // Its atom is the mark to compare with: the family's atoms come out greater, which shows that it
  // registered afterwards.
  ATOM neighbour = RegisterClassExA(&other);
  ASSERT_NE(neighbour, 0);
  EXPECT_EQ(family_runs, 0);
  // A miss of any name registers the family, then looks again.
  ASSERT_TRUE(GetClassInfoExA(nullptr, "FAMILY_SECOND", &info));
  EXPECT_EQ(family_runs, 1);
  // A successful lookup answers the class's atom, not just a true value.
  ATOM first = static_cast<ATOM>(GetClassInfoExA(nullptr, "family_first", &info));
  ATOM second = static_cast<ATOM>(GetClassInfoExA(nullptr, "family_second", &info));
  EXPECT_GT(first, neighbour);
  EXPECT_GT(second, first);
  EXPECT_FALSE(GetClassInfoExA(nullptr, "no family has this", &info));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
  EXPECT_EQ(family_runs, 1);
  unregister_family();
  UnregisterClassA("family_neighbour", nullptr);

  // Pending, the family takes its own names first: registering one of them
  // is refused as it was when the family registered at start.
  add_class_family(&family);
  other.lpszClassName = "Family_First";
  SetLastError(0);
  // The name matches the family whatever its case, so the family registers first and this call
  // then meets a duplicate; the run count rises to 2.
  EXPECT_EQ(RegisterClassExA(&other), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  EXPECT_EQ(family_runs, 2);
  unregister_family();

  // Withdrawn before any need, it registers nothing; a window of its class
  // cannot be made.
  add_class_family(&family);
  withdraw_class_family(&family);
  EXPECT_EQ(CreateWindowExA(0, "family_first", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
  EXPECT_FALSE(UnregisterClassA("family_first", nullptr));
  EXPECT_EQ(family_runs, 2);
}

// A window made with a child window as its owner is owned by the child's
// top-level window and is destroyed with it, a grandchild's as a child's.
TEST_F(WindowTest, APopupMadeUnderAChildBelongsToItsTopLevelWindow) {
  HWND top = make(40);
  HWND child = make(41, top, WS_VISIBLE);
  HWND grandchild = make(42, child, WS_VISIBLE);
  // With WS_POPUP and no WS_CHILD, the window passed as parent is taken as an owner, so the popup
  // is no child of it.
  auto popup_of = [](HWND owner, int tag) {
    return CreateWindowExA(0, "recording_window", "", WS_POPUP, 0, 0, 10, 10, owner, nullptr, nullptr,
                           reinterpret_cast<void*>(static_cast<intptr_t>(tag)));
  };
  HWND under_child = popup_of(child, 43);
  HWND under_grandchild = popup_of(grandchild, 44);
  HWND under_top = popup_of(top, 45);
  ASSERT_NE(under_child, nullptr);
  ASSERT_NE(under_grandchild, nullptr);
  EXPECT_EQ(GetWindow(under_child, GW_OWNER), top);
  EXPECT_EQ(GetWindow(under_grandchild, GW_OWNER), top);
  EXPECT_EQ(GetWindow(under_top, GW_OWNER), top);
  // One call must take down the children through the tree and the popups through their owner.
  DestroyWindow(top);
  for (HWND gone : {child, grandchild, under_child, under_grandchild, under_top}) EXPECT_FALSE(IsWindow(gone));
}

}  // namespace
