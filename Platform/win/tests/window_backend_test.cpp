// Layer windows on a screen (the toolkit's offscreen one): each shown
// top-level window has a toolkit window that shows its surface, and input
// sent to that toolkit window comes back as the layer's messages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QEnterEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QUrl>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "Platform/win/capture.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/shell_drop.h"
#include "Platform/win/window.h"
#include "Platform/win/backend.h"
#include "Platform/win/window_detail.h"

using namespace win;

namespace {

// Members not set here stay zero, so the class has no cursor and no background brush, and the
// default procedure handles its messages. The result is ignored because the fixture calls this
// again before each test in the same process: what the tests need is that the name can be used
// afterwards, not that this call created it.
void register_class(const char* name, UINT style) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = style;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = name;
  RegisterClassExA(&wc);
}

// The toolkit window that mirrors a layer window, or null.
QWidget* mirror_of(HWND hwnd) {
  // Without an application object there can be no widgets, so the answer is null rather than an
  // error.
  if (!QApplication::instance()) return nullptr;
  // A widget is tied to its layer window by a dynamic property holding the handle as a number. A
  // widget without that property reads as 0, so `hwnd` must not be null or such a widget could
  // match. Hidden widgets are passed over, so null means "no toolkit window, or one that is not
  // showing".
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->property("qvxwin_hwnd").toULongLong() == reinterpret_cast<uintptr_t>(hwnd) && widget->isVisible())
      return widget;
  return nullptr;
}

// Serves the toolkit (an empty peek does) until `done` or a watchdog's
// two seconds have passed.
template <typename Done>
bool pump_until(Done done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // The condition is tested before the deadline, so one that already holds returns true without a
  // peek or a sleep.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    MSG msg;
    // The filter admits a single message number and nothing is removed, so the layer's own
    // messages stay queued and a test can still collect them with input() after waiting.
    PeekMessageA(&msg, nullptr, WM_USER + 100, WM_USER + 100, PM_NOREMOVE);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// A page of 200x100 at (10, 20) on the screen, holding a child of 60x40 at (50, 30). In page
// coordinates the child covers x 50 to 109 and y 30 to 69, and the points used in the tests are
// chosen against those edges. Input goes to `widget`, the page's toolkit window, and is read back
// from this thread's message queue.
class WindowBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This must come before the first window, because the toolkit reads the variable when its
    // application object is built. The last argument 0 keeps a platform already chosen in the
    // environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    register_class("backend_page", 0);
    register_class("backend_clicks", CS_DBLCLKS);
    page = CreateWindowExA(0, "backend_page", "Page", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 200, 100, nullptr,
                           nullptr, nullptr, nullptr);
    ASSERT_NE(page, nullptr);
    child = CreateWindowExA(0, "backend_clicks", "", WS_CHILD | WS_VISIBLE, 50, 30, 60, 40, page, nullptr, nullptr,
                            nullptr);
    ASSERT_NE(child, nullptr);
    // The page was created visible, so its toolkit window has to exist at once, without a pump in
    // between.
    widget = mirror_of(page);
    ASSERT_NE(widget, nullptr);
    // Creating and showing windows leaves messages behind; removing them lets a test take whatever
    // input() returns as its own doing.
    drain();
  }
  void TearDown() override {
    // The capture is not part of the fixture, so one left by a test that ended early would
    // otherwise redirect the mouse input of the next test.
    ReleaseCapture();
    // Some tests destroy the page themselves. Destroying it takes the child along, so the child
    // needs no call of its own.
    if (IsWindow(page)) DestroyWindow(page);
    drain();
  }
  // Dispatches every message waiting, leaving the queue empty.
  void drain() {
    // No TranslateMessage here, so key-downs that are drained do not turn into characters.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  // The input messages now waiting (paints are dispatched).
  std::vector<MSG> input() {
    // The messages are taken off the queue but not dispatched, so the windows have not reacted to
    // them yet. A test that wants the reaction dispatches the message itself.
    std::vector<MSG> out;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // A paint message keeps coming back until the window has been validated, which dispatching
      // does; merely removing it would keep this loop running.
      if (msg.message == WM_PAINT) DispatchMessageA(&msg);
      else out.push_back(msg);
    }
    return out;
  }
  // `at` is in the page's coordinates and the screen position is derived from it. `buttons` is the
  // state after the event, so a press includes its own button and a release does not. sendEvent is
  // synchronous: the layer has handled the event when this returns.
  void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
  }
  // The event carries no text, so what arrives depends on the key code and modifiers alone.
  // `repeat` marks it as one of the toolkit's auto-repeat events.
  void key(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false) {
    QKeyEvent event(type, key, modifiers, QString(), repeat);
    QApplication::sendEvent(widget, &event);
  }
  // Null until SetUp fills them, because TearDown also runs after a SetUp that stopped at a failed
  // assertion.
  HWND page = nullptr;
  HWND child = nullptr;
  QWidget* widget = nullptr;
};

TEST_F(WindowBackendTest, ShownTopLevelWindowsAreMirroredWhereTheLayerPutsThem) {
  // The layer's window rectangle maps straight onto the widget's geometry, which in the toolkit
  // excludes any frame the window manager adds.
  EXPECT_EQ(widget->geometry(), QRect(10, 20, 200, 100));
  EXPECT_EQ(widget->windowTitle(), QString("Page"));
  EXPECT_EQ(mirror_of(child), nullptr);  // children draw into their top-level window
  MoveWindow(page, 30, 40, 250, 120, TRUE);
  EXPECT_EQ(widget->geometry(), QRect(30, 40, 250, 120));
  SetWindowTextA(page, "Renamed");
  EXPECT_EQ(widget->windowTitle(), QString("Renamed"));
  ShowWindow(page, SW_HIDE);
  EXPECT_EQ(mirror_of(page), nullptr);
  ShowWindow(page, SW_SHOW);
  // The same widget comes back after hiding and showing, so a pointer kept across the two remains
  // usable.
  EXPECT_EQ(mirror_of(page), widget);
  DestroyWindow(page);
  EXPECT_EQ(mirror_of(page), nullptr);
  drain();  // the retired toolkit window is deleted in the next pump
}

// An enter event still queued for a pop-up that has closed reaches its
// toolkit window after the layer window is gone; a cursor change after that
// must not touch the toolkit window, which the next pump frees.
TEST_F(WindowBackendTest, AClosedPopupNeverStaysTheWindowUnderThePointer) {
  // The pop-up is deliberately not drained after creation, so the steps below run against a
  // toolkit window that has just been made.
  HWND popup = CreateWindowExA(0, "backend_page", "", WS_POPUP | WS_VISIBLE, 30, 30, 50, 50, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(popup, nullptr);
  QWidget* mirror = mirror_of(popup);
  ASSERT_NE(mirror, nullptr);
  // postEvent takes ownership of the heap event and only queues it; sendEvent would deliver it
  // before the window closes and miss the case. The screen point (35, 35) is the pop-up's corner
  // (30, 30) plus the local (5, 5).
  QCoreApplication::postEvent(mirror, new QEnterEvent(QPointF(5, 5), QPointF(5, 5), QPointF(35, 35)));
  DestroyWindow(popup);
  drain();
  // The cursor is changed between two pumps, after the queued enter event had its chance to arrive
  // and before the last look at the mirror.
  SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_WAIT)));
  drain();
  EXPECT_EQ(mirror_of(popup), nullptr);
}

TEST_F(WindowBackendTest, MouseButtonsArriveAtTheWindowUnderThePointerInItsCoordinates) {
  // `at` is where the toolkit reports the pointer on the page, `local` what the receiving window
  // should see. For the child, (50, 30) is subtracted: (109, 69) becomes (59, 39), its last pixel,
  // while (110, 70) is one past it in both directions and stays with the page. `target` points at
  // a fixture member that holds the expected handle.
  struct {
    const char* name;
    QEvent::Type type;
    Qt::MouseButton button;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    QPoint at;
    UINT message;
    HWND* target;
    POINT local;
    WPARAM keys;
  } cases[] = {
      {"left down on the page", QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, {5, 6},
       WM_LBUTTONDOWN, &page, {5, 6}, MK_LBUTTON},
      {"left up on the child", QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, {55, 35},
       WM_LBUTTONUP, &child, {5, 5}, 0},
      {"right down with shift", QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, Qt::ShiftModifier,
       {109, 69}, WM_RBUTTONDOWN, &child, {59, 39}, MK_RBUTTON | MK_SHIFT},
      {"middle down with control, just outside the child", QEvent::MouseButtonPress, Qt::MiddleButton,
       Qt::MiddleButton, Qt::ControlModifier, {110, 70}, WM_MBUTTONDOWN, &page, {110, 70}, MK_MBUTTON | MK_CONTROL},
      {"move with the left button held", QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::NoModifier, {60, 40},
       WM_MOUSEMOVE, &child, {10, 10}, MK_LBUTTON},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    mouse(c.type, c.at, c.button, c.buttons, c.modifiers);
    auto got = input();
    // One toolkit event must give exactly one queued message. Stopping here also protects the
    // indexing below.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, c.message);
    EXPECT_EQ(got[0].hwnd, *c.target);
    // The key word describes the state after the event, hence 0 for the left button's release but
    // MK_LBUTTON for a move with it held.
    EXPECT_EQ(got[0].wParam, c.keys);
    EXPECT_EQ(GET_X_LPARAM(got[0].lParam), c.local.x);
    EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), c.local.y);
  }
  // The pointer's place on the screen follows.
  POINT cursor;
  // This depends on the last case in the table, the move to (60, 40): added to the page's corner
  // (10, 20) it gives (70, 60). A case appended to the table changes these two numbers.
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, 10 + 60);
  EXPECT_EQ(cursor.y, 20 + 40);
}

TEST_F(WindowBackendTest, ButtonStatesCaptureAndDisabledWindows) {
  mouse(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
  // The high bit means "down now". The state follows the event itself, since no message has been
  // taken from the queue yet.
  EXPECT_TRUE(GetAsyncKeyState(VK_LBUTTON) & 0x8000);
  mouse(QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(GetAsyncKeyState(VK_LBUTTON) & 0x8000);
  drain();

  // The capture gets the mouse wherever it is, in its own coordinates.
  SetCapture(child);
  // The pointer is over the page, yet the child holds the capture. Its corner is at (50, 30), so
  // (5, 5) becomes (-45, -25). The signed macros matter: read as an unsigned word, -45 would be
  // 65491.
  mouse(QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::NoButton);
  auto got = input();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].hwnd, child);
  EXPECT_EQ(GET_X_LPARAM(got[0].lParam), -45);
  EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), -25);
  ReleaseCapture();
  drain();

  // A disabled window gets no mouse input.
  EnableWindow(child, FALSE);
  // The point lies on the disabled child. The empty result also shows that the enabled page behind
  // it does not receive the click in its place.
  mouse(QEvent::MouseButtonPress, {55, 35}, Qt::LeftButton, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, {55, 35}, Qt::LeftButton, Qt::NoButton);
  EXPECT_TRUE(input().empty());
}

TEST_F(WindowBackendTest, SecondPressesAreDoubleClicksOnlyForClassesThatAskForThem) {
  // Two full clicks at one point with no delay, so time and distance both qualify as a double
  // click and the window's class decides. Collecting with input() empties the queue for the next
  // series.
  auto two_clicks = [&](QPoint at) {
    for (int i = 0; i < 2; ++i) {
      mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
      mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    std::vector<UINT> messages;
    for (auto& m : input()) messages.push_back(m.message);
    return messages;
  };
  // The child's class has CS_DBLCLKS, the page's has not.
  EXPECT_EQ(two_clicks({55, 35}), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
  EXPECT_EQ(two_clicks({5, 5}), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
  // After a double click, the next press starts a new series.
  two_clicks({55, 35});
  // This is the third press at the same spot in quick succession. If the double click had not
  // ended the series, it would arrive as another WM_LBUTTONDBLCLK.
  mouse(QEvent::MouseButtonPress, {55, 35}, Qt::LeftButton, Qt::LeftButton);
  auto third = input();
  ASSERT_EQ(third.size(), 1u);
  EXPECT_EQ(third[0].message, WM_LBUTTONDOWN);
  // The button is let go so that its pressed state does not outlive the test.
  mouse(QEvent::MouseButtonRelease, {55, 35}, Qt::LeftButton, Qt::NoButton);
}

TEST_F(WindowBackendTest, KeysArriveAsVirtualKeysWithTheirFlags) {
  // The toolkit names the symbol, the layer the key: an exclamation mark with Shift has to become
  // the '1' key. `extended` separates the arrow keys from the keypad's arrows, which share a
  // virtual key. `alt` is the context bit, which F10 leaves clear although it is a system key.
  struct {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    UINT message;
    WPARAM vk;
    bool extended;
    bool alt;
  } cases[] = {
      {"letter", Qt::Key_A, Qt::NoModifier, WM_KEYDOWN, 'A', false, false},
      {"shifted digit", Qt::Key_Exclam, Qt::ShiftModifier, WM_KEYDOWN, '1', false, false},
      {"arrow", Qt::Key_Left, Qt::NoModifier, WM_KEYDOWN, VK_LEFT, true, false},
      {"keypad arrow", Qt::Key_Left, Qt::KeypadModifier, WM_KEYDOWN, VK_LEFT, false, false},
      {"keypad digit with Alt", Qt::Key_5, Qt::KeypadModifier | Qt::AltModifier, WM_SYSKEYDOWN, VK_NUMPAD0 + 5, false,
       true},
      {"Alt+Control is no system key", Qt::Key_Q, Qt::AltModifier | Qt::ControlModifier, WM_KEYDOWN, 'Q', false,
       false},
      {"F10 opens the menu bar", Qt::Key_F10, Qt::NoModifier, WM_SYSKEYDOWN, VK_F10, false, false},
      {"return", Qt::Key_Return, Qt::NoModifier, WM_KEYDOWN, VK_RETURN, false, false},
      {"tab stays a key", Qt::Key_Tab, Qt::NoModifier, WM_KEYDOWN, VK_TAB, false, false},
      {"punctuation", Qt::Key_Semicolon, Qt::NoModifier, WM_KEYDOWN, 0xBA, false, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    key(QEvent::KeyPress, c.key, c.modifiers);
    key(QEvent::KeyRelease, c.key, c.modifiers);
    auto got = input();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, c.message);
    // Key-up numbers directly follow their key-downs, for plain keys (0x100 and 0x101) and for
    // system keys (0x104 and 0x105) alike, so one addition covers both.
    EXPECT_EQ(got[1].message, c.message + 1);  // the matching key-up
    EXPECT_EQ(got[0].wParam, c.vk);
    EXPECT_EQ(got[0].hwnd, page);  // no focus inside the page: the page itself
    // Bit 24 of lParam is the extended-key flag.
    EXPECT_EQ((got[0].lParam >> 24) & 1, c.extended ? 1 : 0);
    // Bit 29 is set when Alt is held for a system key; Alt together with Control counts as
    // ordinary typing and leaves it clear.
    EXPECT_EQ((got[0].lParam >> 29) & 1, c.alt ? 1 : 0);
    // The low word is the repeat count, which is 1 for a single press.
    EXPECT_EQ(got[0].lParam & 0xFFFF, 1);
    // Bit 30 says the key was down before and bit 31 that it is going up, so a first press reads 0
    // and a release 3.
    EXPECT_EQ((got[0].lParam >> 30) & 3, 0);  // down, and not down before
    EXPECT_EQ((got[1].lParam >> 30) & 3, 3);  // up, and down before
  }
}

TEST_F(WindowBackendTest, KeysGoToTheFocusAndMoveTheKeyStates) {
  // With the focus on the child, keys sent to the page's toolkit window must arrive at the child.
  // The drain afterwards removes anything the focus change left in the queue.
  SetFocus(child);
  drain();
  key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_TRUE(GetAsyncKeyState(VK_SHIFT) & 0x8000);
  key(QEvent::KeyPress, Qt::Key_B, Qt::ShiftModifier);
  key(QEvent::KeyPress, Qt::Key_B, Qt::ShiftModifier, true);  // held down
  key(QEvent::KeyRelease, Qt::Key_B, Qt::ShiftModifier, true);  // the toolkit's repeat pairs: dropped
  key(QEvent::KeyRelease, Qt::Key_B, Qt::ShiftModifier);
  key(QEvent::KeyRelease, Qt::Key_Shift);
  EXPECT_FALSE(GetAsyncKeyState(VK_SHIFT) & 0x8000);
  auto got = input();
  // Six events went in and five messages come out, because the release half of the auto-repeat
  // pair gives none. If it got through, a held key would look as if it were let go and pressed
  // again.
  ASSERT_EQ(got.size(), 5u);
  std::vector<std::pair<UINT, WPARAM>> expected{
      {WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, 'B'}, {WM_KEYDOWN, 'B'}, {WM_KEYUP, 'B'}, {WM_KEYUP, VK_SHIFT}};
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].hwnd, child);
    EXPECT_EQ(got[i].message, expected[i].first) << i;
    EXPECT_EQ(got[i].wParam, expected[i].second) << i;
  }
  // Index 2 is the repeated B; its bit 30 is what tells a held key from a new press.
  EXPECT_EQ((got[2].lParam >> 30) & 1, 1);  // a repeat was down before
}

TEST_F(WindowBackendTest, CloseRequestsArePostedAndLeaveTheDecisionToTheWindow) {
  QCloseEvent event;
  QApplication::sendEvent(widget, &event);
  // Toolkit events start out accepted, so false proves the layer refused this one. Accepting it
  // would let the toolkit close its window before the layer window had decided.
  EXPECT_FALSE(event.isAccepted());
  auto got = input();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].message, WM_CLOSE);
  EXPECT_EQ(got[0].hwnd, page);
  // Posting WM_CLOSE changes nothing yet: the window lives until the message is dispatched.
  EXPECT_TRUE(IsWindow(page));
  DispatchMessageA(&got[0]);  // the default procedure destroys the window
  EXPECT_FALSE(IsWindow(page));
  EXPECT_EQ(mirror_of(page), nullptr);
}

TEST_F(WindowBackendTest, AUserResizeResizesTheLayerWindow) {
  // Resizing the widget directly plays the part of the user dragging its border.
  widget->resize(260, 140);
  ASSERT_TRUE(pump_until([&] {
    RECT r;
    GetClientRect(page, &r);
    return r.right == 260 && r.bottom == 140;
  }));
  // The layer's own moves are not taken for the user's.
  MoveWindow(page, 10, 20, 180, 90, TRUE);
  // The condition never holds, so this runs the full two seconds and its false result is expected.
  // Any late resize notice from the toolkit gets time to arrive and, if mistaken for the user's,
  // to disturb the rectangle checked below.
  pump_until([] { return false; });  // two seconds of serving the toolkit
  RECT r;
  GetWindowRect(page, &r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right - r.left, 180);
  EXPECT_EQ(r.bottom - r.top, 90);
}

TEST_F(WindowBackendTest, PaintingShowsTheSurfacePixels) {
  // Drawing goes through GetDC, not WM_PAINT, so the pixels have to last in the surface until the
  // toolkit asks for them.
  HDC dc = GetDC(page);
  RECT left{0, 0, 100, 100}, right{100, 0, 200, 100};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(dc, &left, red);
  FillRect(dc, &right, blue);
  ReleaseDC(page, dc);
  // A child draws into its top-level window's surface at its place.
  dc = GetDC(child);
  // The coordinates are the child's own; on the page the square covers (50, 30) up to, but not
  // including, (60, 40).
  RECT inside{0, 0, 10, 10};
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  FillRect(dc, &inside, green);
  ReleaseDC(child, dc);
  // grab() makes the widget paint itself into a pixmap. Its size is in device pixels, so the
  // comparison with 200x100 expects a scale of 1.
  QImage image = widget->grab().toImage();
  ASSERT_EQ(image.size(), QSize(200, 100));
  // Row 80 is below the child, which ends at row 69, so the first two samples see the page's own
  // halves. The third, (55, 35), is (5, 5) in the child and falls in the green square.
  EXPECT_EQ(image.pixelColor(20, 80), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(180, 80), QColor(0, 0, 255));
  EXPECT_EQ(image.pixelColor(55, 35), QColor(0, 255, 0));
  DeleteObject(red);
  DeleteObject(blue);
  DeleteObject(green);
}

// A child window that paints itself on WM_PAINT: green, with a red
// square in its top-left corner.
LRESULT painting_child(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // Everything but painting goes to the default procedure, creation messages included, without
  // which the window could not be created.
  if (message != WM_PAINT) return DefWindowProcA(hwnd, message, wparam, lparam);
  PAINTSTRUCT ps;
  // BeginPaint also validates the window; without it the paint message would stay pending.
  HDC dc = BeginPaint(hwnd, &ps);
  // The sizes match the 60x40 the test gives the window. FillRect leaves out the right and bottom
  // edges, so the corner is exactly 10 x 10 = 100 pixels.
  RECT all{0, 0, 60, 40}, corner{0, 0, 10, 10};
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0)), red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &all, green);
  FillRect(dc, &corner, red);
  DeleteObject(green);
  DeleteObject(red);
  EndPaint(hwnd, &ps);
  return 0;
}

TEST_F(WindowBackendTest, CapturesShowPendingPaintsCutToTheWindowAsked) {
  // The class is registered here and not through register_class because it needs its own window
  // procedure.
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = painting_child;
  wc.lpszClassName = "backend_painting";
  RegisterClassExA(&wc);
  // Nothing dispatches its WM_PAINT: the capture paints what is pending.
  HWND painted = CreateWindowExA(0, "backend_painting", "", WS_CHILD | WS_VISIBLE, 120, 50, 60, 40, page, nullptr,
                                 nullptr, nullptr);
  ASSERT_NE(painted, nullptr);
  window_picture picture;
  ASSERT_TRUE(capture_window(painted, &picture));
  ASSERT_EQ(picture.width, 60);
  ASSERT_EQ(picture.height, 40);
  // Picture coordinates start at the captured window's corner, not the page's. Colours are written
  // 0xRRGGBB, the reverse of the byte order RGB() yields: pure red is 0xFF0000 here but 0x0000FF
  // as a brush colour.
  EXPECT_EQ(picture.count(RECT{0, 0, 10, 10}, 0xFF0000), 100);
  // The green area is 60 x 40 = 2400 pixels less the 100 of the red corner, so 2300.
  EXPECT_EQ(picture.count(RECT{0, 0, 60, 40}, 0x00FF00), 60 * 40 - 100);
  // The whole top level holds the child at its place.
  window_picture whole;
  ASSERT_TRUE(capture_window(page, &whole));
  ASSERT_EQ(whole.width, 200);
  ASSERT_EQ(whole.height, 100);
  // The child's place in the page's picture is the difference of the two screen rectangles, here
  // (120, 50), and the pixel there is the top-left one of the red corner.
  RECT top_rect{}, child_rect{};
  GetWindowRect(page, &top_rect);
  GetWindowRect(painted, &child_rect);
  EXPECT_EQ(whole.at(child_rect.left - top_rect.left, child_rect.top - top_rect.top), 0xFF0000u);
  // A hidden window, a destroyed one and a call from another thread give no picture.
  ShowWindow(painted, SW_HIDE);
  EXPECT_FALSE(capture_window(painted, &picture));
  // A failed capture empties the picture, which still held the 60x40 image from above, so a caller
  // cannot take an old image for a new one.
  EXPECT_EQ(picture.width, 0);
  // It starts as true so that false afterwards can only come from the call. The join makes reading
  // it, and sharing `picture` by reference, free of races.
  bool other_thread = true;
  std::thread([&] { other_thread = capture_window(page, &picture); }).join();
  EXPECT_FALSE(other_thread);
  DestroyWindow(painted);
  EXPECT_FALSE(capture_window(painted, &picture));
}

TEST_F(WindowBackendTest, WindowsOfOtherThreadsAreShownWhenTheToolkitThreadWaits) {
  // The handle and the stop flag cross between two threads, so both are atomic.
  std::atomic<HWND> other{nullptr};
  std::atomic<bool> finish{false};
  std::thread owner([&] {
    // The owner thread creates the window but serves no messages while it waits, so its toolkit
    // window must come from the toolkit's thread, when pump_until below peeks.
    HWND hwnd = CreateWindowExA(0, "backend_page", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 80, 60,
                                nullptr, nullptr, nullptr, nullptr);
    other = hwnd;
    while (!finish) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // A window can be destroyed only by the thread that created it, so the test asks for this
    // through `finish`.
    DestroyWindow(hwnd);
  });
  // The handle is tested first: until the owner has stored it, it is null, which mirror_of must
  // not be given.
  ASSERT_TRUE(pump_until([&] { return other.load() && mirror_of(other.load()); }));
  EXPECT_EQ(mirror_of(other.load())->geometry(), QRect(300, 300, 80, 60));
  finish = true;
  owner.join();
  // After the join the layer window is gone, but its toolkit window belongs to this thread and
  // disappears when this thread next serves the toolkit. The old handle serves merely as a search
  // key.
  ASSERT_TRUE(pump_until([&] { return !mirror_of(other.load()); }));
}

TEST_F(WindowBackendTest, AUserResizeOfAnotherThreadsWindowReachesItsThread) {
  std::atomic<HWND> other{nullptr};
  std::atomic<bool> finish{false};
  std::thread owner([&] {
    HWND hwnd = CreateWindowExA(0, "backend_page", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 80, 60,
                                nullptr, nullptr, nullptr, nullptr);
    other = hwnd;
    MSG msg;
    // This owner does dispatch its messages, since the new size has to reach the window through
    // its own thread.
    while (!finish) {
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    DestroyWindow(hwnd);
  });
  ASSERT_TRUE(pump_until([&] { return other.load() && mirror_of(other.load()); }));
  // The position and size (310, 320, 120, 90) give the right edge 310 + 120 = 430 and the bottom
  // 320 + 90 = 410 awaited below.
  mirror_of(other.load())->setGeometry(310, 320, 120, 90);
  // An expectation, not an assertion: on failure the test goes on to stop and join the owner,
  // which must happen before `owner` goes out of scope.
  EXPECT_TRUE(pump_until([&] {
    RECT r;
    GetWindowRect(other.load(), &r);
    return r.left == 310 && r.top == 320 && r.right == 430 && r.bottom == 410;
  }));
  // The flag must be set before the join, or the owner would loop forever.
  finish = true;
  owner.join();
}

}  // namespace

namespace {

// Typed text: the toolkit's text for a key-down becomes the characters
// TranslateMessage posts; input methods commit characters directly.
class TypedTextTest : public WindowBackendTest {
 protected:
  // The base runs first because the edit is created as a child of its page. The edit then takes
  // the focus, so keys sent to the page's toolkit window are typed into it.
  void SetUp() override {
    WindowBackendTest::SetUp();
    edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 5, 5, 120, 20, page, nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    SetFocus(edit);
    drain();
  }
  // Both halves carry the text, as real key events may. Each case still expects one set of
  // characters, so the release must add none.
  void typed(int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &up);
  }
  // Translates and dispatches everything waiting; the characters posted, in order.
  std::vector<std::pair<UINT, WPARAM>> characters() {
    // TranslateMessage posts its characters to this same queue, so the loop meets them on a later
    // turn and ends once they too are dispatched. They are noted before dispatching and reach the
    // edit as well, which lets a test compare the list with edit_text().
    std::vector<std::pair<UINT, WPARAM>> out;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) out.emplace_back(msg.message, msg.wParam);
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    return out;
  }
  std::string edit_text() {
    // The text comes back in the ANSI code page, one byte for each character in these tests, and
    // at most 63 of them fit beside the terminator.
    char buffer[64] = {};
    GetWindowTextA(edit, buffer, sizeof buffer);
    return buffer;
  }
  // It is a child of the page, so the base TearDown destroys it too.
  HWND edit = nullptr;
};

using chars = std::vector<std::pair<UINT, WPARAM>>;

TEST_F(TypedTextTest, KeyDownsTypeTheToolkitsText) {
  // The toolkit's text decides the character when there is one. WM_CHAR carries the UTF-16 unit
  // itself, so 0x20AC arrives whole and not as a code page byte. Empty expectations are keys that
  // must type nothing, and the last case falls back to the key table, which gives a lower-case
  // letter without Shift.
  struct {
    const char* name;
    int key;
    QString text;
    Qt::KeyboardModifiers modifiers;
    chars expected;
  } cases[] = {
      {"punctuation", Qt::Key_Semicolon, ";", Qt::NoModifier, {{WM_CHAR, ';'}}},
      {"a shifted symbol", Qt::Key_Exclam, "!", Qt::ShiftModifier, {{WM_CHAR, '!'}}},
      {"a lower-case letter", Qt::Key_A, "a", Qt::NoModifier, {{WM_CHAR, 'a'}}},
      {"a letter of another layout", Qt::Key_Eacute, QString(QChar(0xE9)), Qt::NoModifier, {{WM_CHAR, 0xE9}}},
      {"beyond Latin-1", Qt::Key_currency, QString(QChar(0x20AC)), Qt::NoModifier, {{WM_CHAR, 0x20AC}}},
      {"a control character", Qt::Key_C, QString(QChar(3)), Qt::ControlModifier, {{WM_CHAR, 3}}},
      {"Alt with a letter", Qt::Key_F, "f", Qt::AltModifier, {{WM_SYSCHAR, 'f'}}},
      {"delete types nothing", Qt::Key_Delete, QString(QChar(0x7F)), Qt::NoModifier, {}},
      {"Alt with keypad digits types nothing yet", Qt::Key_6, "6", Qt::AltModifier | Qt::KeypadModifier, {}},
      {"no text: the key table", Qt::Key_B, QString(), Qt::NoModifier, {{WM_CHAR, 'b'}}},
  };
  // characters() runs until the queue is empty, so no case leaves messages for the next one.
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    typed(c.key, c.text, c.modifiers);
    EXPECT_EQ(characters(), c.expected);
  }
}

TEST_F(TypedTextTest, EditsReceiveTheTypedCharacters) {
  typed(Qt::Key_H, "H", Qt::ShiftModifier);
  typed(Qt::Key_Question, "?", Qt::ShiftModifier);
  typed(Qt::Key_Eacute, QString(QChar(0xE9)));
  typed(Qt::Key_currency, QString(QChar(0x20AC)));
  // Called for its effect: it translates the key-downs and delivers the characters to the edit.
  // The list it returns is not needed.
  characters();
  // U+00E9 keeps its value as a byte, while U+20AC becomes 0x80, as in Windows-1252.
  EXPECT_EQ(edit_text(), "H?\xE9\x80");  // in the ANSI code page
}

TEST_F(TypedTextTest, InputMethodsCommitCharactersAndSurrogatePairsAsTwo) {
  QInputMethodEvent event;
  // A character beyond 16 bits: 0x1D11E less 0x10000 is 0xD11E. Its upper ten bits, 0x34, give
  // 0xD834 and its lower ten, 0x11E, give 0xDD1E, the two units expected below.
  QString clef = QString::fromUtf16(u"\U0001D11E");
  event.setCommitString(QString::fromUtf16(u"\u00FC") + clef);
  QApplication::sendEvent(widget, &event);
  // No key messages are involved; the committed text arrives directly as characters, in order.
  EXPECT_EQ(characters(), (chars{{WM_CHAR, 0xFC}, {WM_CHAR, 0xD834}, {WM_CHAR, 0xDD1E}}));
  // The edit keeps the pair as one character: one '?' in the ANSI code page.
  EXPECT_EQ(edit_text(), "\xFC?");
  // Pre-edit text without a commit types nothing.
  QInputMethodEvent preedit("k", {});
  QApplication::sendEvent(widget, &preedit);
  EXPECT_TRUE(characters().empty());
}

TEST_F(TypedTextTest, PostedKeyDownsKeepTheKeyTable) {
  // A key-down the toolkit typed does not lend its text to a posted one.
  typed(Qt::Key_A, QString(QChar(0xE4)));
  MSG toolkit_down;
  // The filter takes the key-down alone; its key-up stays queued until characters() runs.
  ASSERT_TRUE(PeekMessageA(&toolkit_down, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
  MSG posted = toolkit_down;
  // The copy now differs from the toolkit's message in lParam alone, and that must be enough for
  // the layer to tell them apart.
  posted.lParam = 0;
  // The posted copy is translated first, to show that it neither receives the toolkit's text nor
  // uses it up: it yields 'a' from the table, and the real key-down still yields 0xE4 after it.
  EXPECT_TRUE(TranslateMessage(&posted));
  EXPECT_TRUE(TranslateMessage(&toolkit_down));
  EXPECT_EQ(characters(), (chars{{WM_CHAR, 'a'}, {WM_CHAR, 0xE4}}));
  // Translated once only: a second translation falls back to the table.
  EXPECT_TRUE(TranslateMessage(&toolkit_down));
  EXPECT_EQ(characters(), (chars{{WM_CHAR, 'a'}}));
}

}  // namespace

namespace {

// What a recording window heard, in order.
struct heard {
  // The handle is kept with each message because several windows write to one journal and many
  // checks are about which window heard what.
  HWND hwnd;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};
// The window procedures are plain functions, so the journal and the two answers below are shared
// globals. settle() and look() empty the journal, and the fixture's TearDown resets the answers so
// that they do not leak into the next test.
std::vector<heard> heard_messages;
LRESULT mouse_activate_answer = 0;  // 0: the default procedure answers
HCURSOR cursor_answer = nullptr;    // set by the "busy" class on WM_SETCURSOR

// A message left out here never reaches the journal. Some tests compare whole sequences, so adding
// one changes what they must expect: WM_LBUTTONUP is absent, for instance, and a click's release
// shows up merely as a hit test and cursor requests.
bool journaled(UINT message) {
  switch (message) {
    case WM_ACTIVATE: case WM_NCACTIVATE: case WM_SETFOCUS: case WM_KILLFOCUS: case WM_MOUSEACTIVATE:
    case WM_SETCURSOR: case WM_NCHITTEST: case WM_MOUSELEAVE: case WM_NCMOUSELEAVE: case WM_LBUTTONDOWN: case WM_XBUTTONDOWN: case WM_XBUTTONUP:
    case WM_XBUTTONDBLCLK: case WM_SIZE: return true;
    default: return false;
  }
}

LRESULT journaling_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // Noted before any handling, so messages that the default procedure sends on, such as a child's
  // WM_MOUSEACTIVATE passed to its parent, follow the one that caused them.
  if (journaled(message)) heard_messages.push_back({hwnd, message, wparam, lparam});
  if (message == WM_MOUSEACTIVATE && mouse_activate_answer) return mouse_activate_answer;
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

LRESULT busy_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // TRUE ends the search for a cursor, so neither the class cursor nor a child further in is
  // consulted. A request answered here is not journaled. With no answer set, the class behaves
  // like the journaling one.
  if (message == WM_SETCURSOR && cursor_answer) {
    SetCursor(cursor_answer);
    return TRUE;
  }
  return journaling_proc(hwnd, message, wparam, lparam);
}

// Stock cursors are named by a small number passed in place of a string pointer, with a null
// instance.
HCURSOR stock(uintptr_t shape) { return LoadCursorA(nullptr, reinterpret_cast<const char*>(shape)); }

void register_recording_class(const char* name, WNDPROC proc, uintptr_t cursor, UINT style = 0) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name;
  wc.hCursor = cursor ? stock(cursor) : nullptr;
  RegisterClassExA(&wc);
}

// Two shown top-level windows, each with a child; the first is active and
// its child has the focus. Input is sent to the second one's toolkit window.
class ActivationTest : public ::testing::Test {
 protected:
  // The class of the second page's child asks for double clicks, which the test of the extra
  // buttons needs. The pages lie at x 10 and x 300, each 200 wide, so they do not overlap.
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    register_recording_class("journal_page", journaling_proc, IDC_ARROW);
    register_recording_class("journal_hand", journaling_proc, IDC_HAND, CS_DBLCLKS);
    register_recording_class("journal_busy", busy_proc, IDC_ARROW);
    first = make_page("First", 10);
    second = make_page("Second", 300);
    first_child = make_child(first, "journal_page");
    second_child = make_child(second, "journal_hand");
    // The toolkit activates windows it shows: let it, then choose our own.
    settle();
    // The active window comes before the focus, since activating a window moves the focus to that
    // window itself and would undo a SetFocus made earlier.
    SetActiveWindow(first);
    SetFocus(first_child);
    widget = mirror_of(second);
    ASSERT_NE(widget, nullptr);
    // Forgets the messages that these last activations caused, so that a test's journal starts
    // empty.
    settle();
  }
  void TearDown() override {
    ReleaseCapture();
    // Either page may already be gone; each one takes its child along.
    for (HWND hwnd : {first, second})
      if (IsWindow(hwnd)) DestroyWindow(hwnd);
    settle();
    mouse_activate_answer = 0;
    cursor_answer = nullptr;
  }
  HWND make_page(const char* title, int x) {
    return CreateWindowExA(0, "journal_page", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, 20, 200, 100, nullptr,
                           nullptr, nullptr, nullptr);
  }
  HWND make_child(HWND parent, const char* class_name) {
    return CreateWindowExA(0, class_name, "", WS_CHILD | WS_VISIBLE, 50, 30, 60, 40, parent, nullptr, nullptr,
                           nullptr);
  }
  // Dispatches everything waiting and forgets what was heard.
  void settle() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    // Cleared after dispatching, because dispatching itself adds to the journal.
    heard_messages.clear();
  }
  // Dispatches everything waiting; what was heard since the last look.
  std::vector<heard> look() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    std::vector<heard> out;
    // The swap hands over the journal and leaves it empty, so the next look starts where this one
    // ended.
    out.swap(heard_messages);
    return out;
  }
  static std::vector<UINT> messages_of(const std::vector<heard>& seen) {
    std::vector<UINT> out;
    for (auto& h : seen) out.push_back(h.message);
    return out;
  }
  void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  }
  void click(QPoint at) {
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  }
  void move(QPoint at) { mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
  // The layer's cursor shows as the cursor of the toolkit window, so that is where it is read.
  Qt::CursorShape pointer() { return widget->cursor().shape(); }
  // Dispatches messages (keeping what is heard) and serves the toolkit until
  // `done` or a watchdog's two seconds have passed.
  template <typename Done>
  bool serve_until(Done done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // The journal is not cleared in here, so a condition may search heard_messages for something
    // that arrives while waiting.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  HWND first = nullptr, second = nullptr, first_child = nullptr, second_child = nullptr;
  QWidget* widget = nullptr;
};

TEST_F(ActivationTest, AClickActivatesTheWindowAndMovesTheFocusBeforeTheClickArrives) {
  click({55, 35});  // on the second page's child
  auto seen = look();
  // The press gives everything up to WM_LBUTTONDOWN. The last three entries belong to the release,
  // whose own message is not journaled. WM_SETCURSOR comes in pairs because the child's default
  // handling also asks its parent.
  EXPECT_EQ(messages_of(seen),
            (std::vector<UINT>{WM_NCHITTEST, WM_MOUSEACTIVATE, WM_MOUSEACTIVATE, WM_NCACTIVATE, WM_ACTIVATE,
                               WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS, WM_SETCURSOR, WM_SETCURSOR,
                               WM_LBUTTONDOWN, WM_NCHITTEST, WM_SETCURSOR, WM_SETCURSOR}));
  // The child asks its parent first, for the top-level window and the click.
  EXPECT_EQ(seen[1].hwnd, second_child);
  EXPECT_EQ(seen[2].hwnd, second);
  EXPECT_EQ(reinterpret_cast<HWND>(seen[1].wparam), second);
  // The low word is the hit-test result, the high word the mouse message that caused the question.
  EXPECT_EQ(seen[1].lparam, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
  // The old window hears that its caption goes inactive and of the new
  // window, the new one that its caption is active and that a click did
  // it; then the focus moves.
  EXPECT_EQ(seen[3].hwnd, first);
  EXPECT_EQ(seen[3].wparam, WPARAM{FALSE});
  EXPECT_EQ(seen[4].hwnd, first);
  EXPECT_EQ(seen[4].wparam, WPARAM{WA_INACTIVE});
  EXPECT_EQ(seen[5].hwnd, second);
  EXPECT_EQ(seen[5].wparam, WPARAM{TRUE});
  EXPECT_EQ(seen[6].hwnd, second);
  EXPECT_EQ(seen[6].wparam, WPARAM{WA_CLICKACTIVE});
  EXPECT_EQ(seen[7].hwnd, first_child);
  EXPECT_EQ(seen[8].hwnd, second);
  EXPECT_EQ(reinterpret_cast<HWND>(seen[8].wparam), first_child);
  EXPECT_EQ(GetActiveWindow(), second);
  // The focus lands on the page and not on the child that was clicked, as neither window procedure
  // calls SetFocus for itself.
  EXPECT_EQ(GetFocus(), second);
  // A click in the active window activates nothing.
  click({5, 5});
  // The pointer is on the page itself, with no parent to ask, so each event has a single
  // WM_SETCURSOR.
  EXPECT_EQ(messages_of(look()), (std::vector<UINT>{WM_NCHITTEST, WM_SETCURSOR, WM_LBUTTONDOWN, WM_NCHITTEST,
                                                    WM_SETCURSOR}));
}

TEST_F(ActivationTest, TheMouseActivateAnswerDecidesActivationAndDelivery) {
  // Activation and delivery are separate decisions, and the four answers cover their four
  // combinations.
  struct {
    LRESULT answer;
    bool activated;
    bool delivered;
  } cases[] = {
      {MA_ACTIVATE, true, true},
      {MA_ACTIVATEANDEAT, true, false},
      {MA_NOACTIVATE, false, true},
      {MA_NOACTIVATEANDEAT, false, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // The first page is made active again for each case, since a click in a window that is already
    // active asks nothing.
    SetActiveWindow(first);
    settle();
    mouse_activate_answer = c.answer;
    mouse(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    auto seen = messages_of(look());
    EXPECT_EQ(GetActiveWindow() == second, c.activated);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), WM_LBUTTONDOWN), c.delivered ? 1 : 0);
    // The release pairs with the press even where the press was withheld; what it leaves in the
    // journal is cleared by the next settle().
    mouse(QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
  }
}

TEST_F(ActivationTest, TheToolkitsActivationChangesFollowTheWindowManager) {
  // A toolkit window of no layer window stands for another program's.
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(serve_until([&] { return QApplication::activeWindow() == &other; }));
  // The layer's own activation sets a known start, so that activating the second widget afterwards
  // is a real change.
  SetActiveWindow(first);
  SetFocus(first_child);
  widget->activateWindow();
  ASSERT_TRUE(serve_until([&] { return GetActiveWindow() == second; }));
  EXPECT_EQ(GetFocus(), second);  // the focus went with it
  // The other program taking over: nothing of ours is active.
  other.activateWindow();
  // The layer learns of the loss through the toolkit's events, which need serving, so the test
  // waits and does not check at once.
  ASSERT_TRUE(serve_until([&] { return GetActiveWindow() == nullptr; }));
  EXPECT_EQ(GetFocus(), nullptr);
  auto seen = look();
  bool killed = false;
  // The journal covers the whole test so far. The second page first gained the focus above, so its
  // WM_KILLFOCUS can come from nothing earlier.
  for (auto& h : seen) killed |= h.message == WM_KILLFOCUS && h.hwnd == second;
  EXPECT_TRUE(killed);
  // Coming back activates the window again.
  widget->activateWindow();
  ASSERT_TRUE(serve_until([&] { return GetActiveWindow() == second; }));
}

TEST_F(ActivationTest, TheToolkitsLateActivationOfADisabledOwnerIsPassedOver) {
  // The owner of a modal dialog is disabled; the toolkit's notice that it
  // became active can come after the dialog took the activation.
  SetActiveWindow(first);
  SetFocus(first_child);
  EnableWindow(second, FALSE);
  // Posting the notice by hand fixes the order under test: the window is already disabled when its
  // activation arrives.
  ASSERT_TRUE(detail::post_raw_input(second, WM_NULL, 0, 0, input_activate));
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  EXPECT_EQ(GetActiveWindow(), first);
  EXPECT_EQ(GetFocus(), first_child);
  EnableWindow(second, TRUE);
}

TEST_F(ActivationTest, TrackedWindowsHearOnceThatTheMouseLeftThem) {
  // The fields are the structure's size, the flags, the window to watch and the hover time, which
  // TME_LEAVE does not use.
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, second_child, 0};
  ASSERT_TRUE(TrackMouseEvent(&track));
  move({55, 35});  // over the child: nothing
  move({60, 40});
  // Each count goes through look() and so empties the journal: it covers just the time since the
  // previous count.
  auto count_leaves = [&](HWND hwnd) {
    int n = 0;
    for (auto& h : look()) n += h.message == WM_MOUSELEAVE && h.hwnd == hwnd;
    return n;
  };
  EXPECT_EQ(count_leaves(second_child), 0);
  move({5, 5});  // onto the page
  // A second move on the page must not report the leaving again, because a watch ends when it has
  // fired. That is why the tests below ask for a new one each time.
  move({6, 6});
  EXPECT_EQ(count_leaves(second_child), 1);
  // Leaving the toolkit window tells a tracked page.
  track.hwndTrack = second;
  ASSERT_TRUE(TrackMouseEvent(&track));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(widget, &leave);
  EXPECT_EQ(count_leaves(second), 1);
  // A cancelled watch tells nothing.
  ASSERT_TRUE(TrackMouseEvent(&track));
  TRACKMOUSEEVENT cancel{sizeof(TRACKMOUSEEVENT), TME_LEAVE | TME_CANCEL, second, 0};
  ASSERT_TRUE(TrackMouseEvent(&cancel));
  QApplication::sendEvent(widget, &leave);
  EXPECT_EQ(count_leaves(second), 0);
  // A watch of the non-client area hears the non-client leave instead.
  TRACKMOUSEEVENT non_client{sizeof(TRACKMOUSEEVENT), TME_LEAVE | TME_NONCLIENT, second, 0};
  ASSERT_TRUE(TrackMouseEvent(&non_client));
  QApplication::sendEvent(widget, &leave);
  auto seen = messages_of(look());
  // The two counts together show that the non-client message replaces the ordinary one and does
  // not come in addition to it.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), WM_NCMOUSELEAVE), 1);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), WM_MOUSELEAVE), 0);
  // Bad requests are refused.
  TRACKMOUSEEVENT wrong_size{sizeof(TRACKMOUSEEVENT) + 1, TME_LEAVE, second, 0};
  EXPECT_FALSE(TrackMouseEvent(&wrong_size));
  TRACKMOUSEEVENT stale{sizeof(TRACKMOUSEEVENT), TME_LEAVE, reinterpret_cast<HWND>(0x12345678), 0};
  EXPECT_FALSE(TrackMouseEvent(&stale));
}

TEST_F(ActivationTest, ExtraButtonsArriveWithTheirNumber) {
  // With the page already active, the presses bring no activation messages into the journal.
  SetActiveWindow(second);
  settle();
  mouse(QEvent::MouseButtonPress, {55, 35}, Qt::XButton1, Qt::XButton1);
  EXPECT_TRUE(GetAsyncKeyState(VK_XBUTTON1) & 0x8000);
  mouse(QEvent::MouseButtonRelease, {55, 35}, Qt::XButton1, Qt::NoButton);
  EXPECT_FALSE(GetAsyncKeyState(VK_XBUTTON1) & 0x8000);
  // The other X button soon after is no double click; the same one again is.
  mouse(QEvent::MouseButtonPress, {55, 35}, Qt::XButton2, Qt::XButton2);
  mouse(QEvent::MouseButtonRelease, {55, 35}, Qt::XButton2, Qt::NoButton);
  mouse(QEvent::MouseButtonPress, {55, 35}, Qt::XButton2, Qt::XButton2);
  std::vector<heard> buttons;
  // Hit tests and cursor requests accompany each of the mouse events and are dropped, leaving the
  // buttons' own messages.
  for (auto& h : look())
    if (h.message != WM_NCHITTEST && h.message != WM_SETCURSOR) buttons.push_back(h);
  ASSERT_EQ(messages_of(buttons), (std::vector<UINT>{WM_XBUTTONDOWN, WM_XBUTTONUP, WM_XBUTTONDOWN, WM_XBUTTONUP,
                                                     WM_XBUTTONDBLCLK}));
  // The high word names the button that changed, the low word those still held. The first press
  // gives (1 << 16) | 0x20 = 0x10020; on its release the low word is 0.
  EXPECT_EQ(buttons[0].wparam, (WPARAM{XBUTTON1} << 16) | MK_XBUTTON1);
  EXPECT_EQ(buttons[1].wparam, WPARAM{XBUTTON1} << 16);
  EXPECT_EQ(buttons[2].wparam, (WPARAM{XBUTTON2} << 16) | MK_XBUTTON2);
  EXPECT_EQ(buttons[4].hwnd, second_child);
  mouse(QEvent::MouseButtonRelease, {55, 35}, Qt::XButton2, Qt::NoButton);
}

TEST_F(ActivationTest, ThePointerWearsTheCursorTheWindowsChoose) {
  SetActiveWindow(second);
  settle();
  move({55, 35});  // the child's class cursor
  // The cursor is settled while messages are served, so a look must come between the move and the
  // check.
  look();
  EXPECT_EQ(pointer(), Qt::PointingHandCursor);
  move({5, 5});  // the page's
  look();
  EXPECT_EQ(pointer(), Qt::ArrowCursor);
  // A window that answers WM_SETCURSOR itself.
  HWND busy = CreateWindowExA(0, "journal_busy", "", WS_CHILD | WS_VISIBLE, 120, 10, 40, 40, second, nullptr, nullptr,
                              nullptr);
  // The window's class cursor is the arrow, so a wait cursor can come only from its answer.
  cursor_answer = stock(IDC_WAIT);
  move({130, 20});
  look();
  EXPECT_EQ(pointer(), Qt::WaitCursor);
  // A parent that answers for its children wins over their class cursors.
  cursor_answer = stock(IDC_CROSS);
  SetParent(second_child, busy);
  // The child now covers x 120 to 139 and y 10 to 29 of the page, so the move to (125, 15) is over
  // it. Its class asks for the hand, but its parent is consulted first and answers with the cross.
  MoveWindow(second_child, 0, 0, 20, 20, TRUE);
  move({125, 15});
  auto seen = look();
  EXPECT_EQ(pointer(), Qt::CrossCursor);
  // Under the capture nothing is asked and the cursor stays.
  SetCapture(second);
  move({5, 5});
  seen = look();
  // The pointer is back over the page, whose class would give an arrow, so a cross that stays
  // shows that the capture suppressed the request.
  EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const heard& h) { return h.message == WM_SETCURSOR; }), 0);
  EXPECT_EQ(pointer(), Qt::CrossCursor);
  ReleaseCapture();
  // No cursor hides the pointer; a cursor set by the program shows at once.
  SetCursor(nullptr);
  // No look() before this check: SetCursor takes effect without serving messages.
  EXPECT_EQ(pointer(), Qt::BlankCursor);
  SetCursor(stock(IDC_SIZEWE));
  EXPECT_EQ(pointer(), Qt::SizeHorCursor);
}

TEST_F(ActivationTest, EditsWearTheTextCursor) {
  SetActiveWindow(second);
  HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 120, 10, 60, 20, second, nullptr, nullptr,
                              nullptr);
  ASSERT_NE(edit, nullptr);
  settle();
  // The edit covers x 120 to 179 and y 10 to 29, so the point is inside it. Its class is the
  // built-in one, not one registered here.
  move({130, 15});
  look();
  EXPECT_EQ(pointer(), Qt::IBeamCursor);
}

TEST_F(ActivationTest, TheWindowManagersMinimisingAndMaximisingArriveAsSizeKinds) {
  // The order matters, as each case starts from the state the previous one left: minimised from
  // normal and back, then maximised, minimised from there, and restored.
  struct {
    Qt::WindowStates state;
    WPARAM kind;
    bool iconic;
    bool zoomed;
  } cases[] = {
      {Qt::WindowMinimized, SIZE_MINIMIZED, true, false},
      {Qt::WindowNoState, SIZE_RESTORED, false, false},
      {Qt::WindowMaximized, SIZE_MAXIMIZED, false, true},
      {Qt::WindowMinimized, SIZE_MINIMIZED, true, false},
      {Qt::WindowNoState, SIZE_RESTORED, false, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.kind);
    widget->setWindowState(c.state);
    ASSERT_TRUE(serve_until([&] {
      for (auto& h : heard_messages)
        if (h.message == WM_SIZE && h.hwnd == second && h.wparam == c.kind) return true;
      return false;
    }));
    EXPECT_EQ(IsIconic(second) != FALSE, c.iconic);
    EXPECT_EQ(IsZoomed(second) != FALSE, c.zoomed);
    settle();
  }
  // The layer's own resizes of a maximised window keep its kind.
  widget->setWindowState(Qt::WindowMaximized);
  ASSERT_TRUE(serve_until([&] { return IsZoomed(second) != FALSE; }));
  settle();
  // A resize by the program changes the size but not the state, so WM_SIZE must still report the
  // maximised kind with the new 400x300.
  MoveWindow(second, 0, 0, 400, 300, TRUE);
  auto seen = look();
  auto size = std::find_if(seen.begin(), seen.end(), [&](const heard& h) { return h.message == WM_SIZE; });
  ASSERT_NE(size, seen.end());
  EXPECT_EQ(size->wparam, WPARAM{SIZE_MAXIMIZED});
  EXPECT_EQ(size->lparam, MAKELPARAM(400, 300));
  EXPECT_FALSE(IsIconic(reinterpret_cast<HWND>(0x12345678)));
}

TEST_F(WindowBackendTest, FilesDroppedOnTheToolkitWindowReachTheWindowThatTakesThem) {
  DragAcceptFiles(page, TRUE);
  auto drop = [&](const QList<QUrl>& urls, QPoint at) {
    // The drag events keep a pointer to this data, so it has to outlive all three of them.
    QMimeData data;
    data.setUrls(urls);
    // A drag enters and moves over the window before it is dropped.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QDropEvent event(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
    return event.isAccepted();
  };
  // Over the child, which does not take files: its parent gets them.
  EXPECT_TRUE(drop({QUrl::fromLocalFile("/data/a b.htm"), QUrl("https://example.com/x"), QUrl::fromLocalFile("/data/c")},
                   QPoint(60, 40)));
  // The message is not dispatched, so the drop handle in its wParam is still there for the test to
  // read and release.
  std::vector<MSG> got = input();
  auto found = std::find_if(got.begin(), got.end(), [](const MSG& m) { return m.message == WM_DROPFILES; });
  ASSERT_NE(found, got.end());
  EXPECT_EQ(found->hwnd, page);
  HDROP handle = reinterpret_cast<HDROP>(found->wParam);
  // The index 0xFFFFFFFF asks for the number of files. Three addresses were dropped and the web
  // one is left out, so the answer is 2.
  EXPECT_EQ(DragQueryFileA(handle, 0xFFFFFFFFu, nullptr, 0), 2u);
  char name[64];
  // The length excludes the terminator: 6 for "/data/" and 7 for "a b.htm". The space arrives as a
  // space, not in its encoded form.
  EXPECT_EQ(DragQueryFileA(handle, 0, name, sizeof name), 13u);
  EXPECT_STREQ(name, "/data/a b.htm");
  DragQueryFileA(handle, 1, name, sizeof name);
  EXPECT_STREQ(name, "/data/c");
  // The receiver of a drop releases its handle; the names must have been copied out by then.
  DragFinish(handle);

  // Web addresses alone, or a window tree that takes nothing, drop nothing.
  EXPECT_FALSE(drop({QUrl("https://example.com/x")}, QPoint(60, 40)));
  DragAcceptFiles(page, FALSE);
  EXPECT_FALSE(drop({QUrl::fromLocalFile("/data/c")}, QPoint(60, 40)));
  got = input();
  EXPECT_TRUE(std::none_of(got.begin(), got.end(), [](const MSG& m) { return m.message == WM_DROPFILES; }));
}

TEST_F(WindowBackendTest, LayeredTopmostAndNoActivateWindowsCarryTheirLookToTheToolkit) {
  EXPECT_EQ(widget->windowOpacity(), 1.0);
  EXPECT_FALSE(SetLayeredWindowAttributes(page, 0, 128, LWA_ALPHA));  // not layered
  // The new bit is combined with the bits already there, because SetWindowLong replaces the whole
  // value.
  SetWindowLongA(page, GWL_EXSTYLE, GetWindowLongA(page, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_LAYERED));
  ASSERT_TRUE(SetLayeredWindowAttributes(page, 0, 128, LWA_ALPHA));
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(page, nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 128);
  EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));
  QWidget* mirror = mirror_of(page);
  ASSERT_NE(mirror, nullptr);
  // An alpha of 128 out of 255 is about 0.502; the margin allows for rounding on the way to the
  // toolkit.
  EXPECT_NEAR(mirror->windowOpacity(), 128 / 255.0, 0.01);

  // With these flags the call changes the stacking alone, and the four zeros are ignored.
  SetWindowPos(page, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_TRUE(GetWindowLongA(page, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // Changing a toolkit window's flags hides it, so the mirror is looked up again. Finding it
  // proves that it was shown again, and the lookup also holds if a new widget took its place.
  mirror = mirror_of(page);
  ASSERT_NE(mirror, nullptr);
  EXPECT_TRUE(mirror->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  SetWindowPos(page, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  mirror = mirror_of(page);
  ASSERT_NE(mirror, nullptr);
  EXPECT_FALSE(mirror->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

  SetWindowLongA(page, GWL_EXSTYLE, GetWindowLongA(page, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_NOACTIVATE));
  // Nothing is moved, resized or restacked; the call gives the layer an occasion to apply the
  // changed style before the look is checked.
  SetWindowPos(page, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  mirror = mirror_of(page);
  ASSERT_NE(mirror, nullptr);
  EXPECT_TRUE(mirror->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
}

TEST_F(WindowBackendTest, AChildMadeATopLevelToolWindowIsMirroredAndGoesBack) {
  EXPECT_EQ(mirror_of(child), nullptr);
  // The style changes before the parent does: a window without a parent has to stop being a child.
  // The way back below follows the same order.
  SetWindowLongA(child, GWL_STYLE, (GetWindowLongA(child, GWL_STYLE) & ~static_cast<LONG>(WS_CHILD)) | static_cast<LONG>(WS_POPUP));
  SetWindowLongA(child, GWL_EXSTYLE, GetWindowLongA(child, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_TOOLWINDOW));
  SetParent(child, nullptr);
  // As a top-level window its position is now in screen coordinates, which the mirror's geometry
  // confirms.
  SetWindowPos(child, nullptr, 300, 200, 60, 40, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  QWidget* floating = mirror_of(child);
  ASSERT_NE(floating, nullptr);
  EXPECT_EQ(floating->geometry(), QRect(300, 200, 60, 40));
  SetWindowLongA(child, GWL_STYLE, (GetWindowLongA(child, GWL_STYLE) & ~static_cast<LONG>(WS_POPUP)) | static_cast<LONG>(WS_CHILD));
  SetParent(child, page);
  // As a child again, (10, 10) counts from the page's corner.
  SetWindowPos(child, nullptr, 10, 10, 60, 40, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  EXPECT_EQ(mirror_of(child), nullptr);
  EXPECT_EQ(GetParent(child), page);
}

TEST_F(WindowBackendTest, AClickLeavesANoActivateWindowInactive) {
  HWND other = CreateWindowExA(WS_EX_NOACTIVATE, "backend_page", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 250, 20, 100,
                               80, nullptr, nullptr, nullptr, nullptr);
  QWidget* mirror = mirror_of(other);
  ASSERT_NE(mirror, nullptr);
  // The events go to this window's own toolkit window, so the fixture's mouse(), which is bound to
  // the page, does not serve here. The drain dispatches the messages, so any activation is
  // complete when the helper returns.
  auto click = [&] {
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(mirror->mapToGlobal(QPoint(10, 10))),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(mirror, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(mirror->mapToGlobal(QPoint(10, 10))),
                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(mirror, &up);
    drain();
  };
  SetActiveWindow(page);
  drain();
  click();
  EXPECT_NE(GetActiveWindow(), other);
  // The same click with the style removed must activate the window, which shows that the style,
  // and not the way the click is sent, held it back before.
  SetWindowLongA(other, GWL_EXSTYLE, GetWindowLongA(other, GWL_EXSTYLE) & ~static_cast<LONG>(WS_EX_NOACTIVATE));
  click();
  EXPECT_EQ(GetActiveWindow(), other);
  // TearDown knows nothing of this window, so the test destroys it.
  DestroyWindow(other);
}

}  // namespace
