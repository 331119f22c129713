// Focus, activation, capture, mouse tracking, key states, cursors, metrics
// and the one monitor. Focus, activation and capture are kept per thread, as
// Windows keeps them per input queue.
#include "Platform/win/input.h"
#include "Platform/win/cursor_shapes.h"

#include <array>
#include <cstring>
#include <atomic>
#include <map>
#include <mutex>

#include "Platform/key_state.h"
#include "Platform/win/backend.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "Platform/win/window_detail.h"
#include "Platform/win_error.h"

namespace win {

using detail::find_window;

namespace {

// Holds the input state and turns its changes into window messages. Focus, activation, capture,
// the window watched for leaving and the current cursor sit in the calling thread's queue; screen
// rectangles, pointer position, stock cursors and the monitor sit in one screen_state, and module
// cursors in a table of their own, each with its lock. SetFocus, activate and SetCapture swap the
// value under the queue's lock and send messages only after releasing it, as a handler may call
// back in. Window input enters through raw_input_arrived, which settles activation, leaving, hit
// testing and the cursor shape first.
struct cursor_record : handle_object {
  // 0 is also what cursor_shape gives for a handle that is no cursor, so registered records carry
  // another number: stock shapes from IDC_ARROW on, module pictures from FIRST_MODULE_SHAPE on.
  uintptr_t shape = 0;
  // A module's own picture (shapes from FIRST_MODULE_SHAPE on).
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  POINT hot_spot{0, 0};
};

// Stock shapes pass through LoadCursorA as names below 0x10000, so numbering module pictures from
// here keeps the two ranges apart.
constexpr uintptr_t FIRST_MODULE_SHAPE = 0x10000;

struct monitor_record : handle_object {};

struct screen_state {
  // Not recursive: a function that holds it must not call another one here that takes it, such as
  // GetSystemMetrics or the_monitor.
  std::mutex lock;
  RECT screen{0, 0, 1920, 1080};
  // Until set_screen_geometry is called, the work area leaves out a strip 40 pixels high at the
  // bottom (1080 - 1040).
  RECT work{0, 0, 1920, 1040};
  POINT cursor{0, 0};
  std::map<uintptr_t, HCURSOR> cursors;
  HMONITOR monitor = nullptr;
};

screen_state& screen() {
  // Never deleted, so the state still stands for code that runs while static objects are being
  // destroyed at exit.
  static auto* state = new screen_state;
  return *state;
}

// One toggle bit per virtual key, flipped by set_key_state on a press and read by GetKeyState.
std::array<std::atomic<bool>, 256> toggled{};

// Only windows of the calling thread take part in its focus and capture.
std::shared_ptr<detail::window_record> own_window(HWND hwnd) {
  auto window = find_window(hwnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (window->thread_id != GetCurrentThreadId()) {
    SetLastError(win_error::access_denied);
    return nullptr;
  }
  return window;
}

}  // namespace

HWND SetFocus(HWND hwnd) {
  if (hwnd && !own_window(hwnd)) return nullptr;
  auto queue = detail::current_queue();
  HWND old;
  {
    std::lock_guard guard(queue->lock);
    old = queue->focus;
    if (old == hwnd) return old;
    // Recorded before any message goes out, so a handler that calls GetFocus already sees the new
    // window.
    queue->focus = hwnd;
  }
  if (old && IsWindow(old)) SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  // Checked again here because the old window's WM_KILLFOCUS handler may have destroyed this one.
  if (hwnd && IsWindow(hwnd)) SendMessageA(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() {
  auto queue = detail::current_queue();
  std::lock_guard guard(queue->lock);
  return queue->focus;
}

namespace {

// Makes `hwnd` (a top-level window of this thread, or null) the active
// window, telling the old and the new one how (WA_ACTIVE or WA_CLICKACTIVE).
HWND activate(HWND hwnd, int how) {
  auto queue = detail::current_queue();
  HWND old;
  {
    std::lock_guard guard(queue->lock);
    old = queue->active;
    // Activating the window that is already active sends nothing, so repeated notices from the
    // toolkit do no harm.
    if (old == hwnd) return old;
    queue->active = hwnd;
  }
  // Each hears first that its caption changes, then that it is (de)activated.
  if (old && IsWindow(old)) {
    SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
    SendMessageA(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
  }
  if (hwnd) {
    SendMessageA(hwnd, WM_NCACTIVATE, TRUE, 0);
    SendMessageA(hwnd, WM_ACTIVATE, static_cast<WPARAM>(how), reinterpret_cast<LPARAM>(old));
  }
  return old;
}

}  // namespace

HWND SetActiveWindow(HWND hwnd) {
  if (hwnd && !own_window(hwnd)) return nullptr;
  // Activation belongs to top-level windows: given a button in a dialog, this activates the
  // dialog.
  if (hwnd) hwnd = GetAncestor(hwnd, GA_ROOT);
  return activate(hwnd, WA_ACTIVE);
}

HWND GetActiveWindow() {
  auto queue = detail::current_queue();
  std::lock_guard guard(queue->lock);
  return queue->active;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }
// SetActiveWindow returns the window that was active before, which may well be null, so its result
// is dropped. TRUE says only that hwnd is a window.
BOOL SetForegroundWindow(HWND hwnd) { return IsWindow(hwnd) && (SetActiveWindow(hwnd), true) ? TRUE : FALSE; }

HWND SetCapture(HWND hwnd) {
  if (hwnd && !own_window(hwnd)) return nullptr;
  auto queue = detail::current_queue();
  HWND old;
  {
    std::lock_guard guard(queue->lock);
    old = queue->capture;
    queue->capture = hwnd;
  }
  // Taking the capture again with the same window is no change and sends no message.
  if (old && old != hwnd && IsWindow(old)) SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

BOOL ReleaseCapture() {
  auto queue = detail::current_queue();
  HWND old;
  {
    std::lock_guard guard(queue->lock);
    old = queue->capture;
    queue->capture = nullptr;
  }
  if (old && IsWindow(old)) SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  auto queue = detail::current_queue();
  std::lock_guard guard(queue->lock);
  HWND capture = queue->capture;
  // The queue may still name a window that has since been destroyed; callers get null for it.
  return IsWindow(capture) ? capture : nullptr;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* event) {
  if (!event || event->cbSize != sizeof(TRACKMOUSEEVENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!IsWindow(event->hwndTrack)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // One window per thread is watched for the mouse leaving it; hovering is
  // accepted but not reported.
  auto queue = detail::current_queue();
  std::lock_guard guard(queue->lock);
  if (event->dwFlags & TME_CANCEL) {
    // A cancel ends the watch only if it names the window being watched, so one window cannot call
    // off another's request.
    if ((event->dwFlags & TME_LEAVE) && queue->tracked == event->hwndTrack) queue->tracked = nullptr;
  } else if (event->dwFlags & TME_LEAVE) {
    queue->tracked = event->hwndTrack;
    queue->tracked_non_client = (event->dwFlags & TME_NONCLIENT) != 0;
  }
  return TRUE;
}

namespace detail {

namespace {

// A double click counts as a press, since the second press arrives under that message in place of
// the plain one.
bool button_down(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: case WM_XBUTTONDOWN: case WM_XBUTTONDBLCLK: return true;
    default: return false;
  }
}

// The watched window hears WM_MOUSELEAVE once when the mouse is no longer
// over it (another window, or off the toolkit window of `top_level`).
void mouse_left(HWND now_over, HWND top_level) {
  auto queue = current_queue();
  HWND tracked;
  bool non_client;
  {
    std::lock_guard guard(queue->lock);
    tracked = queue->tracked;
    non_client = queue->tracked_non_client;
    if (!tracked || tracked == now_over) return;
    // When the mouse leaves a whole top-level window, only a watch on that window or one of its
    // children ends; a window elsewhere keeps its watch.
    if (top_level && tracked != top_level && !IsChild(top_level, tracked)) return;
    // Cleared before posting, which is what makes the message come once: the window has to call
    // TrackMouseEvent again to hear of the next time.
    queue->tracked = nullptr;
  }
  if (IsWindow(tracked)) PostMessageA(tracked, non_client ? UINT(WM_NCMOUSELEAVE) : UINT(WM_MOUSELEAVE), 0, 0);
}

}  // namespace

// Returns true when nothing is left for the caller to deliver: a notice was dealt with, the click
// was eaten, or the window is unknown, gone or another thread's. False means that a mouse message
// should still go to the window.
bool raw_input_arrived(const MSG& msg, int kind) {
  HWND hwnd = msg.hwnd;
  auto window = find_window(hwnd);
  if (!window || window->thread_id != GetCurrentThreadId()) return true;
  switch (kind) {
    case input_activate:
      // A window that asks not to be activated stays as it is, and so does a
      // disabled one, such as the owner of an open modal dialog: the
      // toolkit's notice can arrive after the activation has moved on.
      if (!(window->ex_style & WS_EX_NOACTIVATE) && IsWindowEnabled(hwnd)) activate(hwnd, WA_ACTIVE);
      return true;
    case input_deactivate:
      // A late notice for a window that is no longer active must not take activation from its
      // successor. The focus is cleared only if it lies in this window, since a handler may have
      // moved it elsewhere.
      if (GetActiveWindow() == hwnd) {
        activate(nullptr, WA_INACTIVE);
        HWND focus = GetFocus();
        if (focus && (focus == hwnd || IsChild(hwnd, focus))) SetFocus(nullptr);
      }
      return true;
    case input_leave:
      mouse_left(nullptr, hwnd);
      return true;
    case input_state:
      window_state_changed(hwnd, static_cast<int>(msg.wParam));
      return true;
    case input_place: {
      // The place arrives as signed 32-bit halves, x and y in wParam, width and height in lParam.
      // Going through int32_t keeps negative positions: with wParam 0x00000064FFFFFFF6, low gives
      // -10 and high gives 100.
      auto low = [](uint64_t v) { return static_cast<int>(static_cast<int32_t>(v & 0xFFFFFFFFu)); };
      auto high = [](uint64_t v) { return static_cast<int>(static_cast<int32_t>(v >> 32)); };
      SetWindowPos(hwnd, nullptr, low(msg.wParam), high(msg.wParam), low(static_cast<uint64_t>(msg.lParam)),
                   high(static_cast<uint64_t>(msg.lParam)), SWP_NOZORDER | SWP_NOACTIVATE);
      return true;
    }
    default: break;
  }
  // Done before the window under the mouse hears anything, so the watched window learns of the
  // leaving first. With no top-level window given, any watched window other than hwnd qualifies.
  mouse_left(hwnd, nullptr);
  // Under the capture the window keeps its cursor and nothing is asked.
  bool captured = GetCapture() != nullptr;
  // Under capture no hit test is sent, and the press below is reported as one in the client area.
  LRESULT hit = HTCLIENT;
  if (!captured) {
    POINT at;
    GetCursorPos(&at);
    hit = SendMessageA(hwnd, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y));
  }
  if (button_down(msg.message)) {
    HWND top = GetAncestor(hwnd, GA_ROOT);
    // A window that asks not to be activated is clicked as it is.
    const bool no_activate = top && (static_cast<DWORD>(GetWindowLongA(top, GWL_EXSTYLE)) & WS_EX_NOACTIVATE);
    if (top && top != GetActiveWindow() && !no_activate) {
      // The window that was clicked is asked, though it is its top-level window that would be
      // activated. The low word carries the hit-test result and the high word the button message.
      LRESULT answer =
          SendMessageA(hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(static_cast<int>(hit), msg.message));
      // The answer settles two separate things, activating and eating: MA_ACTIVATEANDEAT activates
      // the window and swallows the click, MA_NOACTIVATE does neither. The window is checked again
      // because the handler may have destroyed it.
      if (answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT && IsWindow(top)) activate(top, WA_CLICKACTIVE);
      if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT) return true;
    }
  }
  if (!captured && IsWindow(hwnd))
    SendMessageA(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(static_cast<int>(hit), msg.message));
  // The handlers called above may have destroyed the window; true then keeps the caller from
  // delivering to it.
  return !IsWindow(hwnd);
}

}  // namespace detail

namespace {
// The desktop's modifier bit standing for a modifier key (plain or sided),
// 0 for every other key.
int desktop_bit_of(int virtual_key) {
  switch (virtual_key) {
    case VK_SHIFT: case VK_LSHIFT: case VK_RSHIFT: return desktop_shift;
    case VK_CONTROL: case VK_LCONTROL: case VK_RCONTROL: return desktop_control;
    case VK_MENU: case VK_LMENU: case VK_RMENU: return desktop_alt;
    default: return 0;
  }
}
}  // namespace

short GetAsyncKeyState(int virtual_key) {
  // 0x8000 is the sign bit of a short, so a key that is down reads as a negative number.
  if (platform::key_is_down(virtual_key)) return static_cast<short>(0x8000);
  // A modifier the layer never saw move (held before our first window, or
  // pressed over another program's) is asked of the desktop; the desktop
  // does not tell the sides apart, so a sided key reads as its modifier.
  const int bit = desktop_bit_of(virtual_key);
  // The desktop is asked only about modifiers whose state the layer has never recorded; once a key
  // has been seen to move, the layer's own record decides.
  if (bit == 0 || platform::key_state_known(virtual_key) || !display_named()) return 0;
  window_backend* backend = current_window_backend();
  if (!backend) return 0;
  const int held = backend->desktop_modifiers();
  // The sign is tested before the bits because a negative number has high bits set: -1 would
  // otherwise read as every modifier held.
  return held > 0 && (held & bit) ? static_cast<short>(0x8000) : 0;
}

short GetKeyState(int virtual_key) {
  short state = GetAsyncKeyState(virtual_key);
  // The toggle goes into the lowest bit beside the down bit, so a held key that is toggled on
  // reads 0x8001. The range check comes first, as the array has 256 entries.
  if (virtual_key >= 0 && virtual_key < 256 && toggled[virtual_key]) state |= 1;
  return state;
}

void set_key_state(int virtual_key, bool down) {
  if (virtual_key < 0 || virtual_key >= 256) return;
  // Must come before set_key_down, since it compares with the old state. Only a change from up to
  // down flips the toggle, so the repeated presses of a held key leave it alone.
  if (down && !platform::key_is_down(virtual_key)) toggled[virtual_key] = !toggled[virtual_key];
  platform::set_key_down(virtual_key, down);
  // The sided keys also move the plain modifier.
  switch (virtual_key) {
    case VK_LSHIFT: case VK_RSHIFT: platform::set_key_down(VK_SHIFT, down); break;
    case VK_LCONTROL: case VK_RCONTROL: platform::set_key_down(VK_CONTROL, down); break;
    case VK_LMENU: case VK_RMENU: platform::set_key_down(VK_MENU, down); break;
    default: break;
  }
}

// The cursors modules put into their tables, by module and lower-case name,
// and their pictures by shape number.
namespace {
// Both maps lead to the same cursors: by_name gives the handle LoadCursorA returns, by_shape the
// record whose picture cursor_pixels hands out. Use either only with the lock held.
struct module_cursors {
  std::mutex lock;
  std::map<std::pair<HINSTANCE, std::string>, HCURSOR> by_name;
  std::map<uintptr_t, std::shared_ptr<cursor_record>> by_shape;
  uintptr_t next_shape = FIRST_MODULE_SHAPE;
};
module_cursors& cursor_table() {
  static module_cursors table;
  return table;
}
}  // namespace

// Folds only A to Z and leaves other bytes as they are, so the result does not depend on the
// locale. The name must be a real string, not a number below 0x10000.
std::string lower_name(const char* name) {
  std::string out = name;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

BOOL add_cursor_resource(HINSTANCE module, const char* name, int width, int height, int hot_x, int hot_y,
                         const uint32_t* argb) {
  // The test for a number comes before *name, which would otherwise read through a value that is
  // no pointer. The hot spot must lie inside the picture: for a width of 32, hot_x runs from 0 to
  // 31.
  if (!name || reinterpret_cast<uintptr_t>(name) < 0x10000 || !*name || !argb || width <= 0 || height <= 0 ||
      width > 256 || height > 256 || hot_x < 0 || hot_y < 0 || hot_x >= width || hot_y >= height) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto record = std::make_shared<cursor_record>();
  record->pixels.assign(argb, argb + static_cast<size_t>(width) * static_cast<size_t>(height));
  record->width = width;
  record->height = height;
  record->hot_spot = POINT{hot_x, hot_y};
  auto& table = cursor_table();
  std::lock_guard guard(table.lock);
  record->shape = table.next_shape++;
  table.by_shape[record->shape] = record;
  // Adding a name again points it at the new cursor; the older picture stays in by_shape under its
  // own number, so handles already given out keep their shape.
  table.by_name[{module, lower_name(name)}] = reinterpret_cast<HCURSOR>(handles::add(handle_kind::cursor, record));
  return TRUE;
}

BOOL add_cursor_shape_resource(HINSTANCE module, const char* name, uintptr_t shape) {
  if (!name || reinterpret_cast<uintptr_t>(name) < 0x10000 || !*name || shape < IDC_ARROW || shape > IDC_LAST_STOCK) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The module's name is tied to the shared stock handle, so no new cursor is made. The call takes
  // the screen's lock and is finished before the table's lock is taken.
  HCURSOR stock = LoadCursorA(nullptr, reinterpret_cast<const char*>(shape));
  if (!stock) return FALSE;
  auto& table = cursor_table();
  std::lock_guard guard(table.lock);
  table.by_name[{module, lower_name(name)}] = stock;
  return TRUE;
}

bool cursor_pixels(uintptr_t shape, const uint32_t** argb, int* width, int* height, POINT* hot_spot) {
  auto& table = cursor_table();
  std::lock_guard guard(table.lock);
  auto found = table.by_shape.find(shape);
  if (found == table.by_shape.end()) return false;
  const cursor_record& record = *found->second;
  // The pointer outlives the lock because entries are not erased from by_shape and a record's
  // pixels do not change once it is in there. Code that starts removing cursors would have to hand
  // out a copy.
  if (argb) *argb = record.pixels.data();
  if (width) *width = record.width;
  if (height) *height = record.height;
  if (hot_spot) *hot_spot = record.hot_spot;
  return true;
}

HCURSOR LoadCursorA(HINSTANCE module, const char* name) {
  uintptr_t shape = reinterpret_cast<uintptr_t>(name);
  if (shape >= 0x10000) {
    auto& table = cursor_table();
    std::lock_guard guard(table.lock);
    auto found = table.by_name.find({module, lower_name(name)});
    if (found != table.by_name.end()) return found->second;
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  if (shape < IDC_ARROW || shape > IDC_LAST_STOCK) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  auto& s = screen();
  std::lock_guard guard(s.lock);
  // A new entry starts as null and is filled on first use, so each stock shape has one handle,
  // shared by every later call; the module plays no part for stock shapes.
  HCURSOR& cursor = s.cursors[shape];
  if (!cursor) {
    auto record = std::make_shared<cursor_record>();
    record->shape = shape;
    cursor = reinterpret_cast<HCURSOR>(handles::add(handle_kind::cursor, record));
  }
  return cursor;
}

uintptr_t cursor_shape(HCURSOR cursor) {
  auto record = handles::find_as<cursor_record>(reinterpret_cast<uintptr_t>(cursor), handle_kind::cursor);
  return record ? record->shape : 0;
}

HCURSOR SetCursor(HCURSOR cursor) {
  // A shape of 0 means the handle is not a cursor. A null cursor is let through, because it hides
  // the pointer.
  if (cursor && !cursor_shape(cursor)) {
    SetLastError(ERROR_INVALID_CURSOR_HANDLE);
    return nullptr;
  }
  auto queue = detail::current_queue();
  HCURSOR old;
  {
    std::lock_guard guard(queue->lock);
    old = queue->cursor;
    queue->cursor = cursor;
  }
  // The pointer on the screen wears it (none hides the pointer).
  if (old != cursor)
    if (window_backend* backend = current_window_backend()) backend->cursor_changed(cursor_shape(cursor));
  return old;
}

HCURSOR GetCursor() {
  auto queue = detail::current_queue();
  std::lock_guard guard(queue->lock);
  return queue->cursor;
}

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  auto& s = screen();
  std::lock_guard guard(s.lock);
  *point = s.cursor;
  return TRUE;
}

// Records the position that GetCursorPos reports and raw_input_arrived uses for hit testing.
BOOL SetCursorPos(int x, int y) {
  auto& s = screen();
  std::lock_guard guard(s.lock);
  s.cursor = POINT{x, y};
  return TRUE;
}

UINT GetDoubleClickTime() { return 500; }

// Takes the screen's lock, because set_screen_geometry may change the rectangles from another
// thread. An index not listed gives 0 and sets no error.
int GetSystemMetrics(int index) {
  auto& s = screen();
  std::lock_guard guard(s.lock);
  switch (index) {
    case SM_CXSCREEN: case SM_CXVIRTUALSCREEN: return s.screen.right - s.screen.left;
    case SM_CYSCREEN: case SM_CYVIRTUALSCREEN: return s.screen.bottom - s.screen.top;
    case SM_CXVSCROLL: case SM_CYVSCROLL: case SM_CYHSCROLL: return 17;
    case SM_CYCAPTION: return 23;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CYSMCAPTION: return 17;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 20;
    case SM_CXMENUCHECK: case SM_CYMENUCHECK: return 15;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: case SM_CXDRAG: case SM_CYDRAG: return 4;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CMONITORS: return 1;
    default: return 0;
  }
}

void set_screen_geometry(const RECT& screen_rect, const RECT& work_area) {
  auto& s = screen();
  std::lock_guard guard(s.lock);
  s.screen = screen_rect;
  s.work = work_area;
}

namespace {

HMONITOR the_monitor() {
  auto& s = screen();
  std::lock_guard guard(s.lock);
  // The monitor's handle is made on first use and kept, so callers can compare the handles they
  // get.
  if (!s.monitor)
    s.monitor = reinterpret_cast<HMONITOR>(handles::add(handle_kind::monitor, std::make_shared<monitor_record>()));
  return s.monitor;
}

// Whether a rectangle (right and bottom outside) meets the screen.
bool meets_screen(const RECT& r) {
  auto& s = screen();
  std::lock_guard guard(s.lock);
  // Touching edges do not count: on a screen 1920 wide, the point x = 1919 becomes 1919 to 1920
  // and meets it, while x = 1920 fails the first test.
  return r.left < s.screen.right && r.right > s.screen.left && r.top < s.screen.bottom && r.bottom > s.screen.top;
}

}  // namespace

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
  if (flags == MONITOR_DEFAULTTONULL && !meets_screen(RECT{point.x, point.y, point.x + 1, point.y + 1}))
    return nullptr;
  return the_monitor();
}

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
  if (flags == MONITOR_DEFAULTTONULL && (!rect || !meets_screen(*rect))) return nullptr;
  return the_monitor();
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
  RECT r{};
  if (!IsWindow(hwnd) || !GetWindowRect(hwnd, &r)) return flags == MONITOR_DEFAULTTONULL ? nullptr : the_monitor();
  // An empty window is widened to one pixel, or it could miss the screen it stands on: at 0, 0
  // with no size its right edge 0 is not beyond the screen's left edge 0.
  if (r.right <= r.left) r.right = r.left + 1;
  if (r.bottom <= r.top) r.bottom = r.top + 1;
  return MonitorFromRect(&r, flags);
}

BOOL GetMonitorInfoA(HMONITOR monitor, MONITORINFO* info) {
  // A larger cbSize is accepted, and only the fields of MONITORINFO are filled in.
  if (!info || info->cbSize < sizeof(MONITORINFO) ||
      handles::kind_of(reinterpret_cast<uintptr_t>(monitor)) != handle_kind::monitor) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto& s = screen();
  std::lock_guard guard(s.lock);
  info->rcMonitor = s.screen;
  info->rcWork = s.work;
  info->dwFlags = 1;  // MONITORINFOF_PRIMARY
  return TRUE;
}

BOOL SystemParametersInfoA(UINT action, UINT param, void* data, UINT) {
  // Shared by the whole process and kept only in memory: a value set here is what later reads
  // return, starting from 400.
  static std::atomic<UINT> menu_show_delay{400};
  if (action == SPI_GETMENUSHOWDELAY && data) {
    *static_cast<UINT*>(data) = menu_show_delay.load();
    return TRUE;
  }
  if (action == SPI_SETMENUSHOWDELAY) {
    menu_show_delay = param;
    return TRUE;
  }
  if (action == SPI_GETNONCLIENTMETRICS && data) {
    auto* metrics = static_cast<NONCLIENTMETRICSA*>(data);
    // The size must match exactly, because the whole structure is overwritten below, cbSize
    // included.
    if (metrics->cbSize != sizeof(NONCLIENTMETRICSA)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    // The interface faces of a current desktop: 9 points at 96 pixels per inch.
    LOGFONTA face{};
    // A negative height asks for the character height without the leading: 9 points * 96 / 72 = 12
    // pixels.
    face.lfHeight = -12;
    face.lfWeight = 400;
    face.lfQuality = 5;
    // Copying at most LF_FACESIZE - 1 characters into the zeroed structure leaves the terminating
    // null in place.
    std::strncpy(face.lfFaceName, "Segoe UI", LF_FACESIZE - 1);
    *metrics = NONCLIENTMETRICSA{sizeof(NONCLIENTMETRICSA), 1, 17, 17, 36, 23, face, 22, 22, face, 19, 19,
                                 face, face, face, 0};
    return TRUE;
  }
  if (action == SPI_GETWORKAREA && data) {
    auto& s = screen();
    std::lock_guard guard(s.lock);
    *static_cast<RECT*>(data) = s.work;
    return TRUE;
  }
  // Reached by actions not handled above and by the reading ones when data is null.
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

}  // namespace win
