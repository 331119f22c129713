// Window classes, window records and the default window procedure.
#include "Platform/win/window.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "Platform/win/backend.h"
#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window_detail.h"
#include "Platform/win_error.h"

#include <unistd.h>

namespace win {

using detail::find_window;
using detail::tree_lock;
using detail::window_class_record;
using detail::window_record;

namespace {

// WM_SETICON and WM_GETICON with their icon kinds (ICON_SMALL, ICON_BIG,
// ICON_SMALL2); callers name them themselves.
constexpr UINT WM_GETICON_MESSAGE = 0x007F;
constexpr UINT WM_SETICON_MESSAGE = 0x0080;
constexpr WPARAM ICON_SMALL_KIND = 0;
constexpr WPARAM ICON_BIG_KIND = 1;
// This kind can be asked for but not set: DefWindowProcA answers it from the other icons and keeps
// no slot for it.
constexpr WPARAM ICON_SMALL2_KIND = 2;

// Folds just A to Z, whatever the locale, and leaves other bytes alone. "SysTreeView32" and
// "SYSTREEVIEW32" thus share the key "systreeview32". Null gives an empty string.
std::string lower_ascii(const char* text) {
  std::string out(text ? text : "");
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The registered classes under their lowered names, guarded by the tree lock. Windows hold their
// class by shared pointer too, so a record can outlive its entry here.
struct class_table {
  std::map<std::string, std::shared_ptr<window_class_record>> by_name;
  // Numbers are handed out from 0xC000 to 0xFFFE and not reused after a class is unregistered,
  // which allows 16383 registrations. They stay below 0x10000 so that a lookup can tell an atom
  // from the address of a name.
  ATOM next_atom = 0xC000;
};

// Allocated once and never deleted, so the table can still be used while static objects are
// destroyed at exit.
class_table& classes() {
  static class_table* table = new class_table;
  return *table;
}

std::shared_ptr<window_class_record> find_registered_class(const char* name);

// The class families still to register, in the order added. The lock is
// held while a family registers, so that another thread's lookup waits for
// the classes rather than missing them; the registering thread's own
// lookups pass.
struct class_families {
  std::recursive_mutex lock;
  // Holds pointers, not copies: a family must stay alive until it has registered or been
  // withdrawn.
  std::vector<const class_family*> pending;
  std::atomic<int> pending_count{0}, registering{0};
};

class_families& families() {
  static auto* all = new class_families;
  return *all;
}

// Registers the pending families (with a name, only those that register a
// class of that name). False when nothing was or is being registered, so
// that a lookup need not be tried again.
bool register_families(const char* name) {
  class_families& all = families();
  // The two counts are read without the lock, so a lookup that misses when nothing is pending or
  // registering costs no wait.
  if (all.pending_count.load() == 0 && all.registering.load() == 0) return false;
  std::lock_guard hold(all.lock);
  // (Marked registering before the count drops, so that a lookup without
  // the lock never sees neither and misses the classes being registered.)
  ++all.registering;
  // The due families leave the pending list before the first of them runs. A family's registration
  // comes back here through RegisterClassExA, and would otherwise meet the same family again while
  // the list is being walked.
  std::vector<const class_family*> due;
  for (auto at = all.pending.begin(); at != all.pending.end();) {
    if (name == nullptr || (*at)->names(name)) {
      due.push_back(*at);
      // Erasing gives the iterator of the next element, so the loop advances by itself only when
      // nothing was erased.
      at = all.pending.erase(at);
    } else {
      ++at;
    }
  }
  all.pending_count = static_cast<int>(all.pending.size());
  for (const class_family* family : due) family->register_all();
  --all.registering;
  // True even when no family was due: another thread may have registered the class while this one
  // waited for the lock, so the caller looks again.
  return true;
}

// A class name may be an atom (a value below 0x10000 in the pointer). The
// standard controls register themselves the first time any class is missed,
// and so do the families still pending.
std::shared_ptr<window_class_record> find_class(const char* name) {
  // Three tries in order of cost: the table as it is, the table after the standard controls are
  // in, and the table after the pending families are in. A name that is still unknown gives null,
  // with no error set here.
  if (auto found = find_registered_class(name)) return found;
  static std::once_flag standard;
  // A thread that arrives while another is registering the controls waits here until they are
  // complete.
  std::call_once(standard, [] { detail::ensure_standard_controls(); });
  if (auto found = find_registered_class(name)) return found;
  // Null asks for every pending family, since the name may be an atom, which cannot be matched
  // against a family's names.
  if (!register_families(nullptr)) return nullptr;
  return find_registered_class(name);
}

std::shared_ptr<window_class_record> find_registered_class(const char* name) {
  // The lookup alone, with no registration, so that find_class can repeat it between its steps.
  std::lock_guard guard(tree_lock());
  auto& table = classes();
  // The pointer is judged as a number before it is read as text: below 0x10000 it is an atom, and
  // reading it as a string would crash.
  uintptr_t value = reinterpret_cast<uintptr_t>(name);
  if (value == 0) return nullptr;
  if (value < 0x10000) {
    // The table is keyed by name, so an atom needs a walk through all the classes.
    for (auto& [key, record] : table.by_name)
      if (record->atom == value) return record;
    return nullptr;
  }
  auto found = table.by_name.find(lower_ascii(name));
  return found == table.by_name.end() ? nullptr : found->second;
}

// The lookup for calls that report a bad handle. The returned pointer keeps the record alive, not
// the window: after a message has been sent, the window may be destroyed although the record can
// still be read.
std::shared_ptr<window_record> window_or_error(HWND hwnd) {
  auto window = find_window(hwnd);
  if (!window) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return window;
}

bool is_current_thread(const window_record& window) { return window.thread_id == GetCurrentThreadId(); }

// The offset of a window's client origin on the screen.
POINT screen_origin(HWND hwnd) {
  // Each rectangle is in its parent's client coordinates, so the offsets add up on the way to the
  // top. A child at (10, 20) in a top-level window at (100, 50) with a menu bar 20 high has its
  // origin at (110, 90). A null handle gives (0, 0), which GetWindowRect uses for top-level
  // windows.
  POINT origin{0, 0};
  std::lock_guard guard(tree_lock());
  for (auto window = find_window(hwnd); window; window = find_window(window->parent)) {
    origin.x += window->rect.left;
    origin.y += window->rect.top + detail::menu_band(*window);
  }
  return origin;
}

// One hidden ancestor hides the window. A handle that is no window passes the loop and gives true,
// so IsWindowVisible checks the handle first.
bool visible_chain(HWND hwnd) {
  std::lock_guard guard(tree_lock());
  for (auto window = find_window(hwnd); window; window = find_window(window->parent))
    if (!(window->style & WS_VISIBLE)) return false;
  return true;
}

// Does nothing until a backend is loaded. Callers here call it after letting go of the tree lock.
void notify_changed(HWND hwnd) {
  if (window_backend* backend = current_window_backend()) backend->window_changed(hwnd);
}

// The size must be at least 1, for the terminating zero. "Button" into 4 bytes gives "But" and a
// count of 3.
void copy_text(const std::string& text, char* buffer, int size, int* copied) {
  int n = std::min<int>(static_cast<int>(text.size()), size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
  *copied = n;
}

// WM_DESTROY goes to a window before its children, WM_NCDESTROY after them.
void send_destroy(HWND hwnd) {
  auto window = find_window(hwnd);
  if (!window) return;
  detail::call_procedure(window, WM_DESTROY, 0, 0);
  std::vector<HWND> children;
  {
    std::lock_guard guard(tree_lock());
    // A copy is walked, because the handlers called below may destroy or move children, and no
    // lock is held while they run.
    children = window->children;
  }
  for (HWND child : children) {
    if (auto c = find_window(child)) {
      std::lock_guard guard(tree_lock());
      // Set before the child hears WM_DESTROY, so that a DestroyWindow call from its own handler
      // returns at once and does not start a second teardown.
      c->destroying = true;
    }
    send_destroy(child);
  }
}

void release_window(HWND hwnd);

// Works from the leaves up: each child has had its last message and lost its handle before the
// parent gets WM_NCDESTROY. The list is copied because release_window takes each child out of the
// original.
void send_nc_destroy(HWND hwnd) {
  auto window = find_window(hwnd);
  if (!window) return;
  std::vector<HWND> children;
  {
    std::lock_guard guard(tree_lock());
    children = window->children;
  }
  for (HWND child : children) send_nc_destroy(child);
  // The handle is still valid during this message and is freed straight after it, so a handler can
  // do its last cleaning up here.
  detail::call_procedure(window, WM_NCDESTROY, 0, 0);
  release_window(hwnd);
}

// Unlinks a destroyed window and frees its handle.
void release_window(HWND hwnd) {
  auto window = find_window(hwnd);
  if (!window) return;
  if (window->queue) {
    detail::drop_window_entries(hwnd, *window->queue);
    // The queue's lock is let go before the tree lock is taken below, so this function does not
    // nest the two.
    std::lock_guard guard(window->queue->lock);
    // The queue must not go on naming a window whose handle is about to be freed.
    if (window->queue->focus == hwnd) window->queue->focus = nullptr;
    if (window->queue->active == hwnd) window->queue->active = nullptr;
    if (window->queue->capture == hwnd) window->queue->capture = nullptr;
  }
  {
    std::lock_guard guard(tree_lock());
    if (auto parent = find_window(window->parent)) {
      auto& list = parent->children;
      list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
    }
    // Balances the increment in CreateWindowExA. UnregisterClassA refuses a class while this count
    // is above zero.
    if (window->window_class) window->window_class->windows--;
    // Takes the window out of the count of those awaiting paint. A window that died with an update
    // pending would otherwise keep the count above zero, and window_needing_paint would scan the
    // list for nothing each time.
    detail::set_update_pending(*window, false);
    // The handle and the list entry go under one hold of the lock, so a scan of the windows sees
    // both or neither.
    handles::remove(reinterpret_cast<uintptr_t>(hwnd));
    detail::unregister_window(hwnd);
  }
  detail::free_window_surface(hwnd);
  if (window_backend* backend = current_window_backend()) backend->window_destroyed(hwnd);
}

// Copies the position under the lock and sends it without, since the procedure may call back into
// any window function. The record lives on this stack, so the receiver must not keep its address.
void send_position_changed(const std::shared_ptr<window_record>& window, UINT flags) {
  WINDOWPOS pos{};
  {
    std::lock_guard guard(tree_lock());
    pos.hwnd = window->hwnd;
    pos.x = window->rect.left;
    pos.y = window->rect.top;
    pos.cx = window->rect.right - window->rect.left;
    pos.cy = window->rect.bottom - window->rect.top;
    pos.flags = flags;
  }
  detail::call_procedure(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
}

// Reads 8 bytes, or 4 with the sign extended. With 8 extra bytes, index 4 at width 4 fits, while
// index 5 would end at 9 and sets ok to false. The sign is tested before the cast, which would
// turn a negative index into a huge one. Copying bytes allows offsets that are not aligned.
LONG_PTR read_extra(const std::vector<uint8_t>& extra, int index, size_t width, bool* ok) {
  *ok = index >= 0 && static_cast<size_t>(index) + width <= extra.size();
  if (!*ok) return 0;
  if (width == 8) {
    int64_t v;
    std::memcpy(&v, extra.data() + index, 8);
    return v;
  }
  int32_t v;
  std::memcpy(&v, extra.data() + index, 4);
  return v;
}

// Checks no bounds itself: callers first run read_extra with the same index and width, and stop
// when that fails.
void write_extra(std::vector<uint8_t>& extra, int index, size_t width, LONG_PTR value) {
  if (width == 8) {
    int64_t v = value;
    std::memcpy(extra.data() + index, &v, 8);
  } else {
    int32_t v = static_cast<int32_t>(value);
    std::memcpy(extra.data() + index, &v, 4);
  }
}

// A result of 0 may be a real value or a failure. The last error is not cleared on success, so a
// caller that must know sets it to 0 first.
LONG_PTR get_long(HWND hwnd, int index, size_t width) {
  auto window = window_or_error(hwnd);
  if (!window) return 0;
  std::lock_guard guard(tree_lock());
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(window->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(window->instance);
    // For a child this is its parent, for a top-level window its owner.
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(window->parent ? window->parent : window->owner);
    // The value passes through LONG and so keeps its sign: a style with WS_POPUP comes back
    // negative.
    case GWL_STYLE: return static_cast<LONG>(window->style);
    case GWL_EXSTYLE: return static_cast<LONG>(window->ex_style);
    case GWLP_USERDATA: return width == 8 ? window->user_data : static_cast<LONG>(window->user_data);
    case GWLP_ID: return window->id;
    default: {
      bool ok;
      LONG_PTR value = read_extra(window->extra, index, width, &ok);
      if (!ok) SetLastError(ERROR_INVALID_INDEX);
      return value;
    }
  }
}

// Returns the value that was replaced. The tree lock covers the exchange, and the backend is told
// after it is released.
LONG_PTR set_long(HWND hwnd, int index, size_t width, LONG_PTR value) {
  auto window = window_or_error(hwnd);
  if (!window) return 0;
  LONG_PTR old = 0;
  bool restyled = false;
  {
    std::lock_guard guard(tree_lock());
    switch (index) {
      case GWLP_WNDPROC:
        // Refused before anything changes, because a window without a procedure could not be sent
        // messages.
        if (value == 0) {
          SetLastError(ERROR_INVALID_PARAMETER);
          return 0;
        }
        old = reinterpret_cast<LONG_PTR>(window->proc);
        // Replaces the procedure of this one window; the class and its other windows keep theirs.
        window->proc = reinterpret_cast<WNDPROC>(value);
        break;
      case GWLP_HINSTANCE:
        old = reinterpret_cast<LONG_PTR>(window->instance);
        window->instance = reinterpret_cast<HINSTANCE>(value);
        break;
      case GWL_STYLE:
        old = static_cast<LONG>(window->style);
        // Just stores the word. Setting WS_VISIBLE this way sends no WM_SHOWWINDOW and invalidates
        // nothing, unlike ShowWindow.
        window->style = static_cast<uint32_t>(value);
        restyled = true;
        break;
      case GWL_EXSTYLE:
        old = static_cast<LONG>(window->ex_style);
        window->ex_style = static_cast<uint32_t>(value);
        break;
      case GWLP_USERDATA:
        old = window->user_data;
        window->user_data = value;
        break;
      case GWLP_ID:
        old = window->id;
        window->id = value;
        break;
      case GWLP_HWNDPARENT:
        old = reinterpret_cast<LONG_PTR>(window->owner);
        window->owner = reinterpret_cast<HWND>(value);
        break;
      default: {
        bool ok;
        // The read supplies the old value and also the bounds check that write_extra relies on.
        old = read_extra(window->extra, index, width, &ok);
        if (!ok) {
          SetLastError(ERROR_INVALID_INDEX);
          return 0;
        }
        write_extra(window->extra, index, width, value);
      }
    }
  }
  if (restyled) notify_changed(hwnd);
  return old;
}

}  // namespace

namespace detail {

// The rows between the top of the window and its client area. The client size, screen origins and
// hit tests all take it from here, which keeps drawing and mouse positions in step.
int menu_band(const window_record& window) {
  if (window.parent || !window.menu || (window.style & WS_CHILD)) return 0;
  // A top-level window keeps what its creation was given; only a menu has a bar.
  if (handles::kind_of(reinterpret_cast<uintptr_t>(window.menu)) != handle_kind::menu) return 0;
  return GetSystemMetrics(SM_CYMENU);
}

// The client area starts at (0, 0) and leaves out nothing but the menu band: a 640 by 480 window
// with a band of 20 gives {0, 0, 640, 460}. A window lower than its band gets a height of 0, not a
// negative one.
RECT client_of(const window_record& window) {
  LONG height = window.rect.bottom - window.rect.top - menu_band(window);
  return RECT{0, 0, window.rect.right - window.rect.left, height > 0 ? height : 0};
}

std::vector<RECT> covering_siblings(HWND hwnd) {
  // Each level's rectangles are in its parent's client coordinates.
  std::vector<std::pair<HWND, std::vector<RECT>>> levels;
  HWND root = nullptr;
  {
    std::lock_guard guard(tree_lock());
    auto window = find_window(hwnd);
    while (window) {
      // Climbs to the top-level window, because a sibling that covers any ancestor covers this
      // window too. A window without a parent ends the climb and becomes the root.
      auto parent = find_window(window->parent);
      if (!parent) {
        root = window->hwnd;
        break;
      }
      if (window->style & WS_CLIPSIBLINGS) {
        std::vector<RECT> above;
        for (HWND sibling : parent->children) {
          // The children are listed from the top of the z-order down, so those before this window
          // lie above it and the rest cannot cover it.
          if (sibling == window->hwnd) break;
          auto s = find_window(sibling);
          if (s && (s->style & WS_VISIBLE) && !IsRectEmpty(&s->rect)) above.push_back(s->rect);
        }
        if (!above.empty()) levels.emplace_back(parent->hwnd, std::move(above));
      }
      window = parent;
    }
  }
  std::vector<RECT> covers;
  for (auto& [parent, rects] : levels) {
    POINT origin{0, 0};
    MapWindowPoints(parent, root, &origin, 1);
    for (RECT r : rects) {
      // Brings each rectangle into the root's client coordinates. With the parent's origin at
      // (100, 40), {5, 5, 15, 15} becomes {105, 45, 115, 55}. The resulting rectangles may overlap
      // one another.
      OffsetRect(&r, origin.x, origin.y);
      covers.push_back(r);
    }
  }
  return covers;
}

namespace {
// Every live window in creation order; guarded by the tree lock.
std::vector<HWND>& all_windows() {
  static auto* list = new std::vector<HWND>;
  return *list;
}

// How many windows have update_pending set: changed under the tree lock, read
// without it so that a queue with nothing to paint skips the scan.
std::atomic<int> windows_awaiting_paint{0};
}  // namespace

// One lock for the window tree, the window records and the class table. It is recursive because
// functions that hold it call others that take it again, as DestroyWindow does with
// windows_of_thread.
std::recursive_mutex& tree_lock() {
  static auto* lock = new std::recursive_mutex;
  return *lock;
}

// Gives null for a null, stale or foreign handle, without touching the last error; window_or_error
// adds that.
std::shared_ptr<window_record> find_window(HWND hwnd) {
  return handles::find_as<window_record>(reinterpret_cast<uintptr_t>(hwnd), handle_kind::window);
}

// Thread 0 stands for all threads. The result is a copy in creation order, so handles in it may
// die once the caller lets go of the tree lock.
std::vector<HWND> windows_of_thread(uint32_t thread_id) {
  std::lock_guard guard(tree_lock());
  if (thread_id == 0) return all_windows();
  std::vector<HWND> out;
  for (HWND hwnd : all_windows())
    if (auto w = find_window(hwnd); w && w->thread_id == thread_id) out.push_back(hwnd);
  return out;
}

// Returns the first match in creation order. A window under a hidden parent is passed over but
// keeps its update, so it is found once the chain is visible. A null filter accepts any window of
// the thread.
HWND window_needing_paint(uint32_t thread_id, HWND filter) {
  if (windows_awaiting_paint.load() == 0) return nullptr;
  std::lock_guard guard(tree_lock());
  for (HWND hwnd : all_windows()) {
    if (filter && hwnd != filter) continue;
    auto w = find_window(hwnd);
    if (w && w->thread_id == thread_id && w->update_pending && !w->destroying && visible_chain(hwnd)) return hwnd;
  }
  return nullptr;
}

// Keeps the flag and the counter in step, so the flag must not be written directly. Setting the
// value it already has returns early, or the window would be counted twice. The caller holds the
// tree lock.
void set_update_pending(window_record& window, bool pending) {
  if (window.update_pending == pending) return;
  window.update_pending = pending;
  windows_awaiting_paint += pending ? 1 : -1;
}

void register_window(HWND hwnd) {
  std::lock_guard guard(tree_lock());
  all_windows().push_back(hwnd);
}

void unregister_window(HWND hwnd) {
  std::lock_guard guard(tree_lock());
  auto& list = all_windows();
  list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
}

}  // namespace detail

DWORD GetLastError() { return win_error::get_last(); }
void SetLastError(DWORD code) { win_error::set_last(code); }

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
  // The order of the tests matters: the structure's size comes before its fields, and the pointer
  // is checked for being an atom before its text is read.
  if (!wc || wc->cbSize != sizeof(WNDCLASSEXA) || !wc->lpfnWndProc || !wc->lpszClassName ||
      reinterpret_cast<uintptr_t>(wc->lpszClassName) < 0x10000 || !*wc->lpszClassName ||
      std::strlen(wc->lpszClassName) > 255 || wc->cbClsExtra < 0 || wc->cbWndExtra < 0 ||
      wc->cbClsExtra > 40000 || wc->cbWndExtra > 40000) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A family that registers a class of this name does so first, as it
  // would have at its start.
  register_families(wc->lpszClassName);
  // Taken only after the pending families have run. Registering them holds the families' lock and
  // then takes this one, so the opposite order here could deadlock two threads.
  std::lock_guard guard(tree_lock());
  auto& table = classes();
  std::string key = lower_ascii(wc->lpszClassName);
  // One search finds both whether the name is taken and where it goes.
  auto place = table.by_name.lower_bound(key);
  // The key is lowered, so "button" is taken once "BUTTON" is registered.
  if (place != table.by_name.end() && place->first == key) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  if (table.next_atom == 0xFFFF) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  auto record = std::make_shared<window_class_record>();
  // The name is copied with its case as given, so the caller's structure and strings may go away
  // after the call.
  record->name = wc->lpszClassName;
  record->atom = table.next_atom++;
  record->style = wc->style;
  record->proc = wc->lpfnWndProc;
  record->class_extra = wc->cbClsExtra;
  record->window_extra = wc->cbWndExtra;
  record->instance = wc->hInstance;
  record->icon = wc->hIcon;
  record->small_icon = wc->hIconSm;
  record->cursor = wc->hCursor;
  record->background = wc->hbrBackground;
  // A menu name that is a resource number and not text is not kept; GetClassInfoExA then reports a
  // null menu name.
  if (wc->lpszMenuName && reinterpret_cast<uintptr_t>(wc->lpszMenuName) >= 0x10000) record->menu_name = wc->lpszMenuName;
  record->extra.assign(wc->cbClsExtra, 0);
  // Read now, because the record is moved into the table on the next line.
  ATOM atom = record->atom;
  // The place found by lower_bound is where the key belongs, so the insertion needs no second
  // search.
  table.by_name.emplace_hint(place, std::move(key), std::move(record));
  return atom;
}

// Registers nothing yet: the family waits until a class is missed or one of its names is
// registered. Adding the same family twice has no effect.
void add_class_family(const class_family* family) {
  if (!family || !family->names || !family->register_all) return;
  class_families& all = families();
  std::lock_guard hold(all.lock);
  if (std::find(all.pending.begin(), all.pending.end(), family) != all.pending.end()) return;
  all.pending.push_back(family);
  all.pending_count = static_cast<int>(all.pending.size());
}

// Classes that the family has already registered stay. Taking the lock waits for a registration
// running on another thread, so after the return the family is no longer in use there.
void withdraw_class_family(const class_family* family) {
  class_families& all = families();
  std::lock_guard hold(all.lock);
  std::erase(all.pending, family);
  all.pending_count = static_cast<int>(all.pending.size());
}

BOOL UnregisterClassA(const char* class_name, HINSTANCE) {
  // This lookup may itself register the standard controls and the pending families, so it is made
  // before the tree lock is taken.
  auto record = find_class(class_name);
  std::lock_guard guard(tree_lock());
  if (!record) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  if (record->windows > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  // Erased by the record's own name, since the argument may be an atom.
  classes().by_name.erase(lower_ascii(record->name.c_str()));
  return TRUE;
}

BOOL GetClassInfoExA(HINSTANCE, const char* class_name, WNDCLASSEXA* out) {
  auto record = find_class(class_name);
  if (!record || !out) {
    SetLastError(record ? ERROR_INVALID_PARAMETER : ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  std::lock_guard guard(tree_lock());
  out->cbSize = sizeof(WNDCLASSEXA);
  out->style = record->style;
  out->lpfnWndProc = record->proc;
  out->cbClsExtra = record->class_extra;
  out->cbWndExtra = record->window_extra;
  out->hInstance = record->instance;
  out->hIcon = record->icon;
  out->hIconSm = record->small_icon;
  out->hCursor = record->cursor;
  out->hbrBackground = record->background;
  // The name pointers lead into the class record, so they are good only as long as the record
  // lives. Copy the text to keep it.
  out->lpszMenuName = record->menu_name.empty() ? nullptr : record->menu_name.c_str();
  out->lpszClassName = record->name.c_str();
  // The atom serves as the TRUE of the answer; it is never 0.
  return record->atom;
}

int GetClassNameA(HWND hwnd, char* buffer, int size) {
  auto window = window_or_error(hwnd);
  if (!window) return 0;
  if (!buffer || size <= 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  int copied;
  std::lock_guard guard(tree_lock());
  // Gives the name as it was registered, not the lowered key, cut to fit the buffer.
  copy_text(window->window_class->name, buffer, size, &copied);
  return copied;
}

uintptr_t GetClassLongPtrA(HWND hwnd, int index) {
  auto window = window_or_error(hwnd);
  if (!window) return 0;
  std::lock_guard guard(tree_lock());
  auto& c = *window->window_class;
  switch (index) {
    case GCLP_HBRBACKGROUND: return reinterpret_cast<uintptr_t>(c.background);
    case GCLP_HCURSOR: return reinterpret_cast<uintptr_t>(c.cursor);
    case GCL_STYLE: return c.style;
    case GCLP_WNDPROC: return reinterpret_cast<uintptr_t>(c.proc);
    default: {
      bool ok;
      LONG_PTR value = read_extra(c.extra, index, 8, &ok);
      if (!ok) SetLastError(ERROR_INVALID_INDEX);
      return static_cast<uintptr_t>(value);
    }
  }
}

uintptr_t SetClassLongPtrA(HWND hwnd, int index, uintptr_t value) {
  auto window = window_or_error(hwnd);
  if (!window) return 0;
  std::lock_guard guard(tree_lock());
  // The record is shared, so a new brush, cursor or style shows in every window of the class.
  auto& c = *window->window_class;
  uintptr_t old = 0;
  switch (index) {
    case GCLP_HBRBACKGROUND:
      old = reinterpret_cast<uintptr_t>(c.background);
      c.background = reinterpret_cast<HBRUSH>(value);
      break;
    case GCLP_HCURSOR:
      old = reinterpret_cast<uintptr_t>(c.cursor);
      c.cursor = reinterpret_cast<HCURSOR>(value);
      break;
    case GCL_STYLE:
      old = c.style;
      c.style = static_cast<UINT>(value);
      break;
    default: {
      bool ok;
      old = static_cast<uintptr_t>(read_extra(c.extra, index, 8, &ok));
      if (!ok) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
      }
      write_extra(c.extra, index, 8, static_cast<LONG_PTR>(value));
    }
  }
  return old;
}

HWND CreateWindowExA(DWORD ex_style, const char* class_name, const char* window_name, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  // Until the handle is made below, nothing is linked anywhere, so each failed check can simply
  // return. From then on, a refusal has to take the window down again.
  auto window_class = find_class(class_name);
  if (!window_class) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  // The marker must be replaced by null before the lookup, since it names no window.
  bool message_only = parent == HWND_MESSAGE;
  if (message_only) parent = nullptr;
  std::shared_ptr<window_record> parent_record;
  if (parent) {
    parent_record = find_window(parent);
    if (!parent_record) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
  } else if ((style & WS_CHILD) && !message_only) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  // Without a screen only message-only windows (and windows inside them) exist.
  bool under_message_window = parent_record && parent_record->message_only;
  if (!message_only && !under_message_window && !display_named()) {
    SetLastError(ERROR_REQUIRES_INTERACTIVE_WINDOWSTATION);
    return nullptr;
  }
  // CW_USEDEFAULT is the lowest int and would fail this range, so it is let through and resolved
  // below.
  if (width != CW_USEDEFAULT && height != CW_USEDEFAULT &&
      (width < -32768 || width > 32767 || height < -32768 || height > 32767)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // With the style but no parent, which is allowed for message-only windows, the window is treated
  // as top-level.
  bool child = (style & WS_CHILD) && parent_record;
  // A default x sets y to 0 as well, whatever y was given.
  if (x == CW_USEDEFAULT) x = y = 0;
  // The default width decides for the height too: 640 by 480, or 0 by 0 for a child, which its
  // parent is expected to size.
  if (width == CW_USEDEFAULT) {
    width = child ? 0 : 640;
    height = child ? 0 : 480;
  }
  width = std::max(width, 0);
  height = std::max(height, 0);

  auto record = std::make_shared<window_record>();
  record->window_class = window_class;
  record->proc = window_class->proc;
  // The window starts hidden even if WS_VISIBLE was asked for. The ShowWindow call at the end then
  // sees a real change, sends WM_SHOWWINDOW and invalidates the window.
  record->style = style & ~WS_VISIBLE;
  record->ex_style = ex_style;
  record->message_only = message_only || under_message_window;
  record->rect = RECT{x, y, x + width, y + height};
  record->instance = instance;
  record->extra.assign(window_class->window_extra, 0);
  // Ties the window to the creating thread and its queue; DestroyWindow later accepts no other
  // thread.
  record->queue = detail::current_queue();
  record->thread_id = GetCurrentThreadId();
  if (child) {
    record->parent = parent;
    // For a child the menu argument carries its control id, which GetDlgItem searches for.
    record->id = reinterpret_cast<LONG_PTR>(menu);
  } else {
    // A child window owns nothing: a window made with one as its owner is
    // owned by the child's top-level window, as the system makes it, and so
    // goes when that window goes (a drop list made under a dialog's combo
    // box outlived the dialog).
    record->owner = parent_record ? GetAncestor(parent, GA_ROOT) : parent;
    record->menu = menu;
  }
  HWND hwnd;
  {
    std::lock_guard guard(tree_lock());
    // The handle, the window list, the class count and the parent's list change under one hold of
    // the lock, so no other thread finds the window half linked.
    hwnd = reinterpret_cast<HWND>(handles::add(handle_kind::window, record));
    if (!hwnd) {
      SetLastError(ERROR_NO_SYSTEM_RESOURCES);
      return nullptr;
    }
    record->hwnd = hwnd;
    detail::register_window(hwnd);
    window_class->windows++;
    // A new child goes to the end of the list, which is the bottom of the z-order.
    if (child) parent_record->children.push_back(hwnd);
  }
  if (window_backend* backend = current_window_backend()) backend->window_created(hwnd);

  // The handlers get the style as the caller gave it, including the WS_VISIBLE bit that the record
  // does not have yet.
  CREATESTRUCTA cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), window_name,
                   class_name, ex_style};
  // A procedure that answers 0 refuses the window. WM_CREATE has not been sent, so it gets
  // WM_NCDESTROY without a WM_DESTROY.
  if (!detail::call_procedure(record, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    send_nc_destroy(hwnd);
    return nullptr;
  }
  // Here -1 refuses, and the window goes through the whole of DestroyWindow because its procedure
  // has already seen WM_CREATE.
  if (detail::call_procedure(record, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (!IsWindow(hwnd)) return nullptr;  // destroyed by its own creation handler
  {
    RECT client{};
    GetClientRect(hwnd, &client);
    // The first size and position arrive after WM_CREATE, so a handler can lay out the children it
    // made there.
    detail::call_procedure(record, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  }
  detail::call_procedure(record, WM_MOVE, 0, MAKELPARAM(x, y));
  if (child && !(ex_style & WS_EX_NOPARENTNOTIFY))
    SendMessageA(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, static_cast<int>(record->id)),
                 reinterpret_cast<LPARAM>(hwnd));
  if ((style & WS_VISIBLE) && IsWindow(hwnd)) ShowWindow(hwnd, SW_SHOW);
  // Any of the messages above may have destroyed the window, in which case its old handle must not
  // be returned.
  return IsWindow(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
  auto window = window_or_error(hwnd);
  if (!window) return FALSE;
  if (!is_current_thread(*window)) {
    SetLastError(win_error::access_denied);
    return FALSE;
  }
  std::vector<HWND> owned;
  {
    std::lock_guard guard(tree_lock());
    // A second call, for instance from the WM_DESTROY handler, reports success and leaves the work
    // to the first.
    if (window->destroying) return TRUE;
    window->destroying = true;
    for (HWND other : detail::windows_of_thread(window->thread_id))
      if (auto w = find_window(other); w && w->owner == hwnd && !w->parent) owned.push_back(other);
  }
  // Owned windows go first, while their owner still exists. The calls send messages and so are
  // made without the lock.
  for (HWND other : owned) DestroyWindow(other);
  if (window->style & WS_VISIBLE) {
    std::lock_guard guard(tree_lock());
    // The window is hidden before its handlers run, with no WM_SHOWWINDOW, so it is not picked for
    // painting while it is being taken down.
    window->style &= ~WS_VISIBLE;
  }
  notify_changed(hwnd);
  HWND parent = window->parent;
  if (parent && !(window->ex_style & WS_EX_NOPARENTNOTIFY))
    SendMessageA(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, static_cast<int>(window->id)),
                 reinterpret_cast<LPARAM>(hwnd));
  // Two passes: WM_DESTROY goes from the top down while the handles are still valid, then
  // WM_NCDESTROY goes from the bottom up and frees them.
  send_destroy(hwnd);
  send_nc_destroy(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return find_window(hwnd) != nullptr; }

// True at any depth below the parent. A window is not a child of itself, and owners do not count.
BOOL IsChild(HWND parent, HWND hwnd) {
  std::lock_guard guard(tree_lock());
  auto window = find_window(hwnd);
  while (window && window->parent) {
    if (window->parent == parent) return TRUE;
    window = find_window(window->parent);
  }
  return FALSE;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* process_id) {
  auto window = window_or_error(hwnd);
  if (!window) return 0;
  if (process_id) *process_id = static_cast<DWORD>(::getpid());
  return window->thread_id;
}

// The Ptr forms move 8 bytes and the other two 4, so a pointer or a handle in user data or extra
// bytes needs the Ptr forms.
LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) { return get_long(hwnd, index, 8); }
LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) { return set_long(hwnd, index, 8, value); }
LONG GetWindowLongA(HWND hwnd, int index) { return static_cast<LONG>(get_long(hwnd, index, 4)); }
LONG SetWindowLongA(HWND hwnd, int index, LONG value) { return static_cast<LONG>(set_long(hwnd, index, 4, value)); }

HWND GetParent(HWND hwnd) {
  auto window = window_or_error(hwnd);
  if (!window) return nullptr;
  std::lock_guard guard(tree_lock());
  // The style decides, not the fields: WS_CHILD gives the parent, WS_POPUP the owner, and a window
  // with neither gives null even when it has an owner.
  if (window->style & WS_CHILD) return window->parent;
  return (window->style & WS_POPUP) ? window->owner : nullptr;
}

HWND SetParent(HWND hwnd, HWND new_parent) {
  auto window = window_or_error(hwnd);
  if (!window) return nullptr;
  std::shared_ptr<window_record> parent_record;
  if (new_parent) {
    parent_record = window_or_error(new_parent);
    if (!parent_record) return nullptr;
    // Putting a window under itself or one of its descendants would make a ring, and the walks up
    // the parents, as in screen_origin, would never end.
    if (new_parent == hwnd || IsChild(hwnd, new_parent)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
  }
  HWND old;
  {
    std::lock_guard guard(tree_lock());
    old = window->parent;
    if (auto old_record = find_window(old)) {
      auto& list = old_record->children;
      list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
    }
    // The rectangle stays as it is and from now on counts from the new parent's client area. A
    // null parent makes the window top-level but leaves its style bits alone.
    window->parent = new_parent;
    if (parent_record) {
      parent_record->children.push_back(hwnd);
      // Windows inside a message-only window are message-only themselves, so the flag follows the
      // new parent.
      window->message_only = parent_record->message_only;
    }
  }
  notify_changed(hwnd);
  return old;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  auto window = window_or_error(hwnd);
  if (!window) return nullptr;
  std::lock_guard guard(tree_lock());
  // The first in the list is the topmost child. From there GW_HWNDNEXT leads downwards and
  // GW_HWNDPREV upwards.
  if (relation == GW_CHILD) return window->children.empty() ? nullptr : window->children.front();
  if (relation == GW_OWNER) return window->owner;
  auto parent = find_window(window->parent);
  if (!parent) return nullptr;  // siblings of top-level windows are not tracked in order
  auto& list = parent->children;
  auto at = std::find(list.begin(), list.end(), hwnd);
  switch (relation) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    case GW_HWNDNEXT: return (at == list.end() || at + 1 == list.end()) ? nullptr : *(at + 1);
    case GW_HWNDPREV: return (at == list.begin() || at == list.end()) ? nullptr : *(at - 1);
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  auto window = window_or_error(hwnd);
  if (!window) return nullptr;
  std::lock_guard guard(tree_lock());
  // Null for a top-level window. The other requests climb to the root, and GA_ROOTOWNER then goes
  // on from the root along its owners.
  if (flags == GA_PARENT) return window->parent;
  while (auto parent = find_window(window->parent)) window = parent;
  if (flags == GA_ROOTOWNER)
    while (auto owner = find_window(window->owner)) window = owner;
  return window->hwnd;
}

HWND GetDlgItem(HWND dialog, int id) {
  auto window = window_or_error(dialog);
  if (!window) return nullptr;
  std::lock_guard guard(tree_lock());
  // Looks at direct children only. If two share an id, the one higher in the z-order is found.
  for (HWND child : window->children)
    if (auto c = find_window(child); c && static_cast<int>(c->id) == id) return child;
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  auto window = window_or_error(hwnd);
  return window ? static_cast<int>(window->id) : 0;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lparam) {
  auto window = window_or_error(parent);
  if (!window || !proc) return FALSE;
  std::vector<HWND> all;
  {
    std::lock_guard guard(tree_lock());
    std::vector<HWND> pending = window->children;
    // The list grows while it is walked, which yields the children before the grandchildren. The
    // loop uses an index because an insertion can move the elements and break iterators.
    for (size_t i = 0; i < pending.size(); ++i) {
      all.push_back(pending[i]);
      if (auto c = find_window(pending[i])) pending.insert(pending.end(), c->children.begin(), c->children.end());
    }
  }
  // The callback runs on a snapshot without the lock, so it may create or destroy windows; those
  // already gone are skipped. The result is TRUE even when the callback ends the walk by answering
  // 0.
  for (HWND child : all)
    if (IsWindow(child) && !proc(child, lparam)) break;
  return TRUE;
}

HWND FindWindowA(const char* class_name, const char* window_name) {
  std::shared_ptr<window_class_record> wanted;
  if (class_name) {
    // Looked up before the tree lock is taken, because it may register pending families under
    // their own lock.
    wanted = find_class(class_name);
    if (!wanted) return nullptr;
  }
  std::lock_guard guard(tree_lock());
  for (HWND hwnd : detail::windows_of_thread(0)) {
    auto window = find_window(hwnd);
    // Only top-level windows with a screen presence qualify: children and message-only windows are
    // passed over.
    if (!window || window->parent || window->message_only) continue;
    if (wanted && window->window_class != wanted) continue;
    if (window_name && window->text != detail::ansi_to_wide(window_name)) continue;
    return hwnd;
  }
  return nullptr;
}

HWND FindWindowExA(HWND parent, HWND child_after, const char* class_name, const char* window_name) {
  std::shared_ptr<window_class_record> wanted;
  if (class_name) {
    wanted = find_class(class_name);
    if (!wanted) {
      SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
      return nullptr;
    }
  }
  if ((parent && !find_window(parent)) || (child_after && !find_window(child_after))) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  std::lock_guard guard(tree_lock());
  std::vector<HWND> candidates;
  if (parent) candidates = find_window(parent)->children;
  else
    for (HWND hwnd : detail::windows_of_thread(0))
      if (auto w = find_window(hwnd); w && !w->parent && !w->message_only) candidates.push_back(hwnd);
  // With child_after given, candidates are skipped up to and including it. Passing each result
  // back in therefore steps through the matches one by one, ending with null.
  bool started = child_after == nullptr;
  for (HWND hwnd : candidates) {
    if (!started) {
      started = hwnd == child_after;
      continue;
    }
    auto window = find_window(hwnd);
    if (!window || window->destroying) continue;
    if (wanted && window->window_class != wanted) continue;
    if (window_name && window->text != detail::ansi_to_wide(window_name)) continue;
    return hwnd;
  }
  SetLastError(win_error::file_not_found);
  return nullptr;
}

// A plain top-level window as large as the screen, never shown, made on
// first demand: the layer has no desktop of its own to hand out.
HWND GetDesktopWindow() {
  // Shared by all callers. The window belongs to the thread that asked first.
  static HWND desktop = nullptr;
  static std::once_flag made;
  std::call_once(made, [] {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "#32769";
    RegisterClassExA(&wc);
    desktop = CreateWindowExA(0, "#32769", "", WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                              GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, nullptr, nullptr);
  });
  return desktop;
}

BOOL SetWindowTextA(HWND hwnd, const char* text) {
  if (!window_or_error(hwnd)) return FALSE;
  // Goes through a message so that a control with its own WM_SETTEXT handler sees the change. Null
  // text is sent as an empty string.
  return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowTextA(HWND hwnd, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Terminated up front, so the buffer holds a valid empty string even when the handle is bad or
  // the procedure writes nothing.
  buffer[0] = 0;
  if (!window_or_error(hwnd)) return 0;
  return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) {
  if (!window_or_error(hwnd)) return 0;
  return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  auto window = window_or_error(hwnd);
  if (!window || !rect) return FALSE;
  std::lock_guard guard(tree_lock());
  *rect = detail::client_of(*window);
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  auto window = window_or_error(hwnd);
  if (!window || !rect) return FALSE;
  // The rectangle is relative to the parent's client area, so it is the parent's origin that is
  // added, not the window's own.
  POINT origin = screen_origin(window->parent);
  std::lock_guard guard(tree_lock());
  *rect = window->rect;
  OffsetRect(rect, origin.x, origin.y);
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
  if (!window_or_error(hwnd) || !point) return FALSE;
  POINT origin = screen_origin(hwnd);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
  if (!window_or_error(hwnd) || !point) return FALSE;
  POINT origin = screen_origin(hwnd);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  if ((from && !window_or_error(from)) || (to && !window_or_error(to))) return 0;
  POINT a = from ? screen_origin(from) : POINT{0, 0};
  POINT b = to ? screen_origin(to) : POINT{0, 0};
  // The shift is the difference of the two origins, a null window standing for the screen. From
  // (100, 50) to (30, 20) it is (70, 30): the point (5, 5) becomes (75, 35), and the result is
  // 0x001E0046. A result of 0 can also mean that the windows share an origin.
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return static_cast<int>(static_cast<uint32_t>(dx & 0xFFFF) | (static_cast<uint32_t>(dy & 0xFFFF) << 16));
}

namespace {

// Moves a child window to the top or bottom of its siblings, or just below
// `insert_after`; a place that is no sibling leaves it where it was. True
// when the order changed. Called under the tree lock.
bool restack_child(const std::shared_ptr<window_record>& window, HWND insert_after) {
  auto parent = find_window(window->parent);
  if (!parent) return false;
  auto& list = parent->children;
  auto at = std::find(list.begin(), list.end(), window->hwnd);
  if (at == list.end() || insert_after == window->hwnd) return false;
  // The new order is built in a copy, so a place that turns out to be no sibling leaves the real
  // list untouched.
  std::vector<HWND> order = list;
  order.erase(order.begin() + (at - list.begin()));
  if (insert_after == HWND_TOP) {
    order.insert(order.begin(), window->hwnd);
  } else if (insert_after == HWND_BOTTOM) {
    order.push_back(window->hwnd);
  } else {
    auto after = std::find(order.begin(), order.end(), insert_after);
    if (after == order.end()) return false;
    // The list runs downwards, so the position after the sibling is just below it. Moving the
    // first of {A, B, C} below C gives {B, C, A}.
    order.insert(after + 1, window->hwnd);
  }
  // An unchanged order counts as no move, which spares SetWindowPos a repaint.
  if (order == list) return false;
  list.swap(order);
  return true;
}

}  // namespace

BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int width, int height, UINT flags) {
  auto window = window_or_error(hwnd);
  if (!window) return FALSE;
  // Top-level windows keep the topmost band (the window manager stacks
  // them); child windows move in their parent's list, which runs from the
  // top of the z-order down.
  bool restacked = false;
  if (!(flags & SWP_NOZORDER) && (insert_after == HWND_TOPMOST || insert_after == HWND_NOTOPMOST)) {
    std::lock_guard guard(tree_lock());
    if (insert_after == HWND_TOPMOST) window->ex_style |= WS_EX_TOPMOST;
    else window->ex_style &= ~WS_EX_TOPMOST;
  } else if (!(flags & SWP_NOZORDER)) {
    std::lock_guard guard(tree_lock());
    restacked = restack_child(window, insert_after);
  }
  // Sizes out of range are brought to the nearest limit here, where CreateWindowExA refuses those
  // beyond its own.
  if (!(flags & SWP_NOSIZE) && (width < 0 || height < 0 || width > 32767 || height > 32767)) {
    width = std::clamp(width, 0, 32767);
    height = std::clamp(height, 0, 32767);
  }
  bool resized = false;
  {
    std::lock_guard guard(tree_lock());
    RECT r = window->rect;
    // Moves the rectangle as a whole. It has to come before the sizing, which works out right and
    // bottom from the new left and top.
    if (!(flags & SWP_NOMOVE)) OffsetRect(&r, x - r.left, y - r.top);
    if (!(flags & SWP_NOSIZE)) {
      resized = (r.right - r.left) != width || (r.bottom - r.top) != height;
      r.right = r.left + width;
      r.bottom = r.top + height;
    }
    window->rect = r;
  }
  // Shown only after the new position is stored, so the WM_SHOWWINDOW handler finds the window
  // where it will be.
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, SW_SHOWNA);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  // The caller's flags go along unchanged, and DefWindowProcA leaves out WM_MOVE or WM_SIZE by
  // them.
  send_position_changed(window, flags);
  // A move alone does not invalidate; a new size or place in the z-order does, unless SWP_NOREDRAW
  // forbids it.
  if ((resized || restacked) && !(flags & SWP_NOREDRAW)) InvalidateRect(hwnd, nullptr, TRUE);
  notify_changed(hwnd);
  return TRUE;
}

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags) {
  auto window = window_or_error(hwnd);
  if (!window) return FALSE;
  {
    std::lock_guard guard(tree_lock());
    // The values are accepted only for a window that already has WS_EX_LAYERED, so that style must
    // be set first.
    if (!(window->ex_style & WS_EX_LAYERED)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    window->layered_key = key;
    window->layered_alpha = alpha;
    // The key and the alpha are stored whatever the flags say; the LWA_ bits tell which of them
    // count.
    window->layered_flags = flags;
  }
  notify_changed(hwnd);
  return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags) {
  auto window = window_or_error(hwnd);
  if (!window) return FALSE;
  std::lock_guard guard(tree_lock());
  if (!(window->ex_style & WS_EX_LAYERED)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (key) *key = window->layered_key;
  if (alpha) *alpha = window->layered_alpha;
  if (flags) *flags = window->layered_flags;
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : static_cast<UINT>(SWP_NOREDRAW)));
}

BOOL ShowWindow(HWND hwnd, int command) {
  auto window = window_or_error(hwnd);
  if (!window) return FALSE;
  // A minimised window stays visible, as on Windows: only its state changes.
  bool show = command != SW_HIDE;
  bool was_visible;
  {
    std::lock_guard guard(tree_lock());
    // Remembered because the result tells whether the window was visible before the call, not
    // whether the call worked.
    was_visible = (window->style & WS_VISIBLE) != 0;
  }
  if (show != was_visible) {
    // A top-level window shown on a screen needs the toolkit from now on.
    if (show && !window->parent && !window->message_only && !current_window_backend()) {
      // The caller's last error is put back afterwards, so that loading the backend leaves no
      // trace in it.
      DWORD error = GetLastError();
      load_window_backend();
      SetLastError(error);
    }
    // Sent before the style bit changes, so a handler that asks still finds the old visibility.
    detail::call_procedure(window, WM_SHOWWINDOW, show ? 1 : 0, 0);
    {
      std::lock_guard guard(tree_lock());
      if (show) window->style |= WS_VISIBLE;
      else window->style &= ~WS_VISIBLE;
    }
    notify_changed(hwnd);
    if (show) InvalidateRect(hwnd, nullptr, TRUE);
  }
  if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED) detail::window_state_changed(hwnd, SIZE_MINIMIZED);
  else if (command == SW_SHOWMAXIMIZED) detail::window_state_changed(hwnd, SIZE_MAXIMIZED);
  else if (command == SW_RESTORE) detail::window_state_changed(hwnd, SIZE_RESTORED);
  return was_visible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) { return find_window(hwnd) && visible_chain(hwnd) ? TRUE : FALSE; }

namespace {

bool has_style(HWND hwnd, DWORD bit) {
  auto window = find_window(hwnd);
  if (!window) return false;
  std::lock_guard guard(tree_lock());
  return (window->style & bit) != 0;
}

// The WM_SIZE kind of a window's state.
WPARAM size_kind(DWORD style) {
  if (style & WS_MINIMIZE) return SIZE_MINIMIZED;
  if (style & WS_MAXIMIZE) return SIZE_MAXIMIZED;
  return SIZE_RESTORED;
}

}  // namespace

BOOL IsIconic(HWND hwnd) { return has_style(hwnd, WS_MINIMIZE) ? TRUE : FALSE; }
BOOL IsZoomed(HWND hwnd) { return has_style(hwnd, WS_MAXIMIZE) ? TRUE : FALSE; }

void detail::window_state_changed(HWND hwnd, int size_state) {
  auto window = find_window(hwnd);
  if (!window) return;
  DWORD wanted = size_state == SIZE_MINIMIZED ? DWORD{WS_MINIMIZE} : size_state == SIZE_MAXIMIZED ? DWORD{WS_MAXIMIZE} : 0u;
  int width, height;
  {
    std::lock_guard guard(tree_lock());
    // A window already in the wanted state gets no second WM_SIZE. The bits are changed before the
    // message, so its handler sees the new state.
    if ((window->style & (WS_MINIMIZE | WS_MAXIMIZE)) == wanted) return;
    window->style = (window->style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | wanted;
    RECT client = detail::client_of(*window);
    width = client.right;
    height = client.bottom;
  }
  // A minimised window has no client area to speak of.
  if (wanted == WS_MINIMIZE) width = height = 0;
  SendMessageA(hwnd, WM_SIZE, size_kind(wanted), MAKELPARAM(width, height));
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  auto window = window_or_error(hwnd);
  if (!window) return FALSE;
  bool was_disabled;
  {
    std::lock_guard guard(tree_lock());
    was_disabled = (window->style & WS_DISABLED) != 0;
    // Nothing to do when the window is already as wanted, say disabled and asked to be disabled.
    // The negation also evens out any non-zero value of enable. Both returns tell whether the
    // window was disabled before.
    if (was_disabled == !enable) return was_disabled;
    if (enable) window->style &= ~WS_DISABLED;
    else window->style |= WS_DISABLED;
  }
  SendMessageA(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
  notify_changed(hwnd);
  return was_disabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  auto window = find_window(hwnd);
  if (!window) return FALSE;
  std::lock_guard guard(tree_lock());
  return (window->style & WS_DISABLED) ? FALSE : TRUE;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) {
  auto window = window_or_error(parent);
  if (!window) return nullptr;
  std::lock_guard guard(tree_lock());
  RECT client = detail::client_of(*window);
  // A point outside the client area gives null, while a point inside it that hits no child gives
  // the parent itself.
  if (!PtInRect(&client, point)) return nullptr;
  // Direct children only, from the top down, hidden and disabled ones included.
  for (HWND child : window->children)
    if (auto c = find_window(child); c && PtInRect(&c->rect, point)) return child;
  return parent;
}

HWND WindowFromPoint(POINT point) {
  std::lock_guard guard(tree_lock());
  for (HWND hwnd : detail::windows_of_thread(0)) {
    auto window = find_window(hwnd);
    if (!window || window->parent || window->message_only || !(window->style & WS_VISIBLE)) continue;
    if (!PtInRect(&window->rect, point)) continue;
    // Down the tree to the deepest visible child under the point.
    HWND found = hwnd;
    // The point is carried along in the coordinates of the window reached. For (115, 95) in a
    // window at (100, 50) with a menu bar 20 high this is (15, 25), and inside a child at (10, 20)
    // it becomes (5, 5).
    POINT local{point.x - window->rect.left, point.y - window->rect.top - detail::menu_band(*window)};
    for (bool deeper = true; deeper;) {
      deeper = false;
      auto current = find_window(found);
      // The first visible child that holds the point is entered, and the search starts again among
      // its children. It ends when none of them holds the point.
      for (HWND child : current->children) {
        auto c = find_window(child);
        if (c && (c->style & WS_VISIBLE) && PtInRect(&c->rect, local)) {
          found = child;
          local.x -= c->rect.left;
          local.y -= c->rect.top;
          deeper = true;
          break;
        }
      }
    }
    return found;
  }
  return nullptr;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  auto window = window_or_error(hwnd);
  if (!window) return FALSE;
  // Without WS_CLIPCHILDREN the parent's erase and paint cover its children,
  // so the children under the area are invalidated with it, as on Windows.
  struct child_area {
    HWND child;
    RECT area;
  };
  std::vector<child_area> covered_children;
  {
    std::lock_guard guard(tree_lock());
    RECT client = detail::client_of(*window);
    RECT area = client;
    // An area wholly outside the client area changes nothing and still counts as success.
    if (rect && !IntersectRect(&area, rect, &client)) return TRUE;
    // Updates gather in one bounding rectangle: {0, 0, 10, 10} and {90, 90, 100, 100} together
    // make {0, 0, 100, 100}, including the space between them.
    if (window->update_pending) UnionRect(&window->update, &window->update, &area);
    else window->update = area;
    // A client area of no size leaves nothing to paint, and the window is then not marked as
    // pending.
    detail::set_update_pending(*window, !IsRectEmpty(&window->update));
    // Once asked for, erasing stays asked for: a later call without it does not take it back.
    if (erase) window->update_erase = true;
    if (!(window->style & WS_CLIPCHILDREN))
      for (HWND child : window->children)
        if (auto record = detail::find_window(child); record && (record->style & WS_VISIBLE)) {
          RECT overlap;
          if (IntersectRect(&overlap, &area, &record->rect)) {
            // Into the child's own coordinates: an overlap of {20, 20, 30, 30} with a child at
            // (15, 15) becomes {5, 5, 15, 15}.
            OffsetRect(&overlap, -record->rect.left, -record->rect.top);
            covered_children.push_back(child_area{child, overlap});
          }
        }
  }
  if (window->queue) detail::poke(*window->queue);
  if (window_backend* backend = current_window_backend()) backend->window_invalidated(hwnd);
  // Done after the lock is released. Each child clips the area to itself and passes it on to its
  // own children.
  for (const child_area& c : covered_children) InvalidateRect(c.child, &c.area, erase);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  auto window = window_or_error(hwnd);
  if (!window) return FALSE;
  std::lock_guard guard(tree_lock());
  // The update area is kept as one rectangle: validating part of it only
  // clears it when the part covers it.
  RECT covered;
  // With {0, 0, 50, 50} pending, validating {0, 0, 50, 40} changes nothing; a null rectangle
  // clears the whole update.
  if (!rect || (IntersectRect(&covered, rect, &window->update) && EqualRect(&covered, &window->update))) {
    detail::set_update_pending(*window, false);
    window->update_erase = false;
    SetRectEmpty(&window->update);
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
  auto window = window_or_error(hwnd);
  if (!window) return FALSE;
  std::lock_guard guard(tree_lock());
  // With nothing pending the caller gets an empty rectangle, not the remains of the last update.
  if (rect) *rect = window->update_pending ? window->update : RECT{};
  return window->update_pending ? TRUE : FALSE;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
  auto window = window_or_error(hwnd);
  if (!window) return FALSE;
  // The caller has to set the length before the call, or it is refused.
  if (!placement || placement->length != sizeof(WINDOWPLACEMENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD style;
  {
    std::lock_guard guard(tree_lock());
    style = window->style;
    placement->rcNormalPosition = window->rect;
  }
  placement->flags = 0;
  // The states are tested by rank: minimised before maximised before merely visible.
  placement->showCmd = (style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                       : (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                       : (style & WS_VISIBLE)  ? SW_SHOWNORMAL
                                               : SW_HIDE;
  placement->ptMinPosition = POINT{-1, -1};
  placement->ptMaxPosition = POINT{-1, -1};
  return TRUE;
}

namespace {

// Marks areas first and paints last, so that a window painted at once has its complete update
// area.
BOOL redraw_tree(HWND hwnd, const RECT* rect, UINT flags) {
  if (flags & RDW_INVALIDATE) InvalidateRect(hwnd, rect, (flags & RDW_ERASE) ? TRUE : FALSE);
  if (flags & RDW_VALIDATE) ValidateRect(hwnd, rect);
  if (flags & RDW_ALLCHILDREN) {
    // Children are invalidated or validated whole, whatever rectangle the parent was given. The
    // flags for painting now are removed for them, so the painting waits for the outermost call.
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      redraw_tree(child, nullptr, flags & ~static_cast<UINT>(RDW_UPDATENOW | RDW_ERASENOW));
  }
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
    UpdateWindow(hwnd);
    if (flags & RDW_ALLCHILDREN)
      for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) UpdateWindow(child);
  }
  return TRUE;
}

}  // namespace

BOOL RedrawWindow(HWND hwnd, const RECT* rect, void*, UINT flags) {
  if (!window_or_error(hwnd)) return FALSE;
  return redraw_tree(hwnd, rect, flags);
}

BOOL UpdateWindow(HWND hwnd) {
  auto window = window_or_error(hwnd);
  if (!window) return FALSE;
  bool pending;
  {
    std::lock_guard guard(tree_lock());
    pending = window->update_pending;
  }
  // A window that is hidden, or inside a hidden one, is not painted and keeps its update for
  // later.
  if (pending && visible_chain(hwnd)) {
    // Sent straight to the procedure and not through the queue, so the painting is done when the
    // call returns.
    SendMessageA(hwnd, WM_PAINT, 0, 0);
    std::lock_guard guard(tree_lock());
    // A procedure that painted nothing still leaves the window valid, so
    // that no caller waits for a paint that never ends.
    detail::set_update_pending(*window, false);
  }
  return TRUE;
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return proc ? proc(hwnd, message, wparam, lparam) : 0;
}

namespace detail {
bool menu_bar_key(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* answer);
}  // namespace detail

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // The pointer keeps the record readable through the whole call, even if one of the messages sent
  // from here destroys the window.
  auto window = find_window(hwnd);
  if (!window) return 0;
  // The menu bar is asked first, and whatever it takes does not reach the switch.
  if (LRESULT answer = 0; detail::menu_bar_key(hwnd, message, wparam, lparam, &answer)) return answer;
  switch (message) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lparam);
      // A value below 0x10000 is a resource number and not text, so the window's text stays empty.
      if (cs && cs->lpszName && reinterpret_cast<uintptr_t>(cs->lpszName) >= 0x10000) {
        std::lock_guard guard(tree_lock());
        window->text = detail::ansi_to_wide(cs->lpszName);
      }
      // CreateWindowExA takes 0 as a refusal, so a procedure that handles this message itself must
      // also answer non-zero.
      return TRUE;
    }
    // The standard controls keep the font they are given, as Windows' do.
    case WM_SETFONT: {
      std::lock_guard guard(tree_lock());
      window->font = reinterpret_cast<HFONT>(wparam);
      return 0;
    }
    case WM_GETFONT: {
      std::lock_guard guard(tree_lock());
      return reinterpret_cast<LRESULT>(window->font);
    }
    // The window's own icons, which the desktop shows in its title and task
    // bar; the class's stand in until one is set.
    case WM_SETICON_MESSAGE: {
      HICON icon = reinterpret_cast<HICON>(lparam), old = nullptr;
      {
        if (wparam != ICON_BIG_KIND && wparam != ICON_SMALL_KIND) return 0;
        std::lock_guard guard(tree_lock());
        // A reference, so that the exchange below works on whichever of the two icons was chosen.
        HICON& slot = wparam == ICON_BIG_KIND ? window->big_icon : window->small_icon;
        old = slot;
        slot = icon;
      }
      notify_changed(hwnd);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON_MESSAGE: {
      std::lock_guard guard(tree_lock());
      if (wparam == ICON_BIG_KIND) return reinterpret_cast<LRESULT>(window->big_icon);
      if (wparam == ICON_SMALL_KIND) return reinterpret_cast<LRESULT>(window->small_icon);
      // ICON_SMALL2: the small icon, else the one the system would shrink.
      if (wparam == ICON_SMALL2_KIND) {
        // Tries the small icon, then the big one, then the small icon of the class. The two other
        // kinds report only what was set on the window itself.
        HICON icon = window->small_icon ? window->small_icon : window->big_icon;
        if (!icon && window->window_class) icon = window->window_class->small_icon;
        return reinterpret_cast<LRESULT>(icon);
      }
      return 0;
    }
    case WM_SETTEXT:
    case WM_SETTEXT_WIDE: {
      // Text is stored as UTF-16 whichever form it arrives in. It is converted before the lock is
      // taken.
      std::u16string text = message == WM_SETTEXT
                                ? detail::ansi_to_wide(reinterpret_cast<const char*>(lparam))
                                : std::u16string(lparam ? reinterpret_cast<const char16_t*>(lparam) : u"");
      {
        std::lock_guard guard(tree_lock());
        window->text = std::move(text);
      }
      notify_changed(hwnd);
      return TRUE;
    }
    case WM_GETTEXT: {
      std::string text;
      {
        std::lock_guard guard(tree_lock());
        text = detail::wide_to_ansi(window->text);
      }
      // The size is capped because a larger WPARAM would turn negative when cut to an int.
      return detail::copy_out(text, reinterpret_cast<char*>(lparam), static_cast<int>(std::min<WPARAM>(wparam, 0x7FFFFFFF)));
    }
    case WM_GETTEXT_WIDE: {
      std::lock_guard guard(tree_lock());
      return detail::copy_out(window->text, reinterpret_cast<char16_t*>(lparam),
                              static_cast<int>(std::min<WPARAM>(wparam, 0x7FFFFFFF)));
    }
    case WM_GETTEXTLENGTH:
    case WM_GETTEXTLENGTH_WIDE: {
      std::lock_guard guard(tree_lock());
      return static_cast<LRESULT>(window->text.size());
    }
    // A window that wants to ask before closing handles this message itself and does not pass it
    // on.
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_QUERYENDSESSION: return TRUE;
    case WM_SYSCOMMAND:
      // The low four bits are not part of the command, so 0xF062 still counts as SC_CLOSE, 0xF060.
      if ((wparam & 0xFFF0) == SC_CLOSE) SendMessageA(hwnd, WM_CLOSE, 0, 0);
      if ((wparam & 0xFFF0) == SC_RESTORE) ShowWindow(hwnd, SW_RESTORE);
      return 0;
    case WM_PAINT: {
      // Painting nothing still erases the background with the class brush.
      PAINTSTRUCT paint;
      // When painting cannot begin, the area is validated by hand; it would otherwise stay pending
      // and the window would be asked to paint again and again.
      if (BeginPaint(hwnd, &paint)) EndPaint(hwnd, &paint);
      else ValidateRect(hwnd, nullptr);
      return 0;
    }
    case WM_ERASEBKGND: return 0;
    case WM_NCHITTEST: return HTCLIENT;
    case WM_NCACTIVATE: return TRUE;  // the change of caption is accepted
    case WM_MOUSEACTIVATE:
      // The parent may answer for its children.
      if ((window->style & WS_CHILD) && window->parent)
        if (LRESULT answer = SendMessageA(window->parent, WM_MOUSEACTIVATE, wparam, lparam)) return answer;
      return MA_ACTIVATE;
    case WM_WINDOWPOSCHANGED: {
      auto* pos = reinterpret_cast<const WINDOWPOS*>(lparam);
      if (!pos) return 0;
      // WM_MOVE and WM_SIZE arise here. A procedure that handles WM_WINDOWPOSCHANGED without
      // passing it on does not get them after SetWindowPos.
      if (!(pos->flags & SWP_NOMOVE)) SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(pos->x, pos->y));
      if (!(pos->flags & SWP_NOSIZE)) {
        DWORD style;
        {
          std::lock_guard guard(tree_lock());
          style = window->style;
        }
        RECT client{};
        GetClientRect(hwnd, &client);
        // Reports the client size, which is lower than the window's by the menu bar, and not the
        // cx and cy of the record.
        SendMessageA(hwnd, WM_SIZE, size_kind(style), MAKELPARAM(client.right, client.bottom));
      }
      return 0;
    }
    case WM_RBUTTONUP: {
      POINT pt{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      // Mouse messages carry client coordinates, WM_CONTEXTMENU carries screen coordinates. It can
      // therefore travel up the parents unchanged.
      ClientToScreen(hwnd, &pt);
      SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(pt.x, pt.y));
      return 0;
    }
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
      // Travels up to the parent, which may handle it.
      if (window->style & WS_CHILD) return SendMessageA(window->parent, message, wparam, lparam);
      return 0;
    case WM_ACTIVATE:
      // An activated window takes the focus unless it holds it already.
      if (LOWORD(wparam) != WA_INACTIVE && !(window->style & WS_MINIMIZE)) {
        HWND focus = GetFocus();
        if (!focus || (focus != hwnd && !IsChild(hwnd, focus))) SetFocus(hwnd);
      }
      return 0;
    case WM_SETCURSOR: {
      // The parent may choose first; then the class cursor over the client area.
      if ((window->style & WS_CHILD) && window->parent &&
          SendMessageA(window->parent, WM_SETCURSOR, wparam, lparam))
        return TRUE;
      // The message came up from a child, which wparam names. FALSE lets that child go on and
      // choose its own cursor.
      if (reinterpret_cast<HWND>(wparam) != hwnd) return FALSE;
      HCURSOR cursor;
      {
        std::lock_guard guard(tree_lock());
        cursor = window->window_class ? window->window_class->cursor : nullptr;
      }
      // Beyond the client area the arrow takes the place of the class cursor.
      if (static_cast<int16_t>(LOWORD(lparam)) != HTCLIENT)
        cursor = LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW));
      // A class without a cursor leaves the present one alone and answers FALSE.
      if (cursor) SetCursor(cursor);
      return cursor ? TRUE : FALSE;
    }
    default: return 0;
  }
}

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
  if (!rect) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}
BOOL SetRectEmpty(RECT* rect) { return SetRect(rect, 0, 0, 0, 0); }
// A null rectangle and one whose edges are crossed count as empty too.
BOOL IsRectEmpty(const RECT* rect) { return !rect || rect->right <= rect->left || rect->bottom <= rect->top; }
// The right and bottom edges are outside, so a point on the border of two adjoining windows
// belongs to just one of them.
BOOL PtInRect(const RECT* rect, POINT p) {
  return rect && p.x >= rect->left && p.x < rect->right && p.y >= rect->top && p.y < rect->bottom;
}
BOOL OffsetRect(RECT* rect, int dx, int dy) {
  if (!rect) return FALSE;
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
  return TRUE;
}
// Each side moves, so the width grows by twice dx: {0, 0, 10, 10} by 2 becomes {-2, -2, 12, 12}.
// Negative amounts shrink the rectangle and can leave it crossed.
BOOL InflateRect(RECT* rect, int dx, int dy) {
  if (!rect) return FALSE;
  rect->left -= dx;
  rect->right += dx;
  rect->top -= dy;
  rect->bottom += dy;
  return TRUE;
}
BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b) {
  if (!out || !a || !b) return FALSE;
  // Worked out in a local first, so out may be the same rectangle as a or b. Rectangles that
  // merely touch give an empty result and FALSE.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) {
    SetRectEmpty(out);
    return FALSE;
  }
  *out = r;
  return TRUE;
}
BOOL UnionRect(RECT* out, const RECT* a, const RECT* b) {
  if (!out || !a || !b) return FALSE;
  // An empty rectangle is left out, not stretched to: joining {0, 0, 0, 0} with {50, 50, 60, 60}
  // gives the second alone. Out may be one of the inputs, as InvalidateRect uses it.
  if (IsRectEmpty(a)) *out = *b;
  else if (IsRectEmpty(b)) *out = *a;
  else
    *out = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom)};
  return !IsRectEmpty(out);
}
BOOL EqualRect(const RECT* a, const RECT* b) {
  // Compares the numbers only, so two empty rectangles at different places are not equal.
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
BOOL CopyRect(RECT* out, const RECT* in) {
  if (!out || !in) return FALSE;
  *out = *in;
  return TRUE;
}

}  // namespace win
