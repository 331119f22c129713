// Inside the window layer: the records behind window handles and classes, the
// per-thread queues, and the lock that guards the window tree. Only the
// layer's own sources include this.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/win/handles.h"
#include "Platform/win/win_defs.h"

namespace win {
struct layer_calls;
}

namespace win::detail {

using clock = std::chrono::steady_clock;

struct window_class_record {
  std::string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int class_extra = 0;
  int window_extra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON small_icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::string menu_name;
  std::vector<uint8_t> extra;
  int windows = 0;
};

struct thread_queue;

// One scroll bar's values: a window's own horizontal and vertical bars and,
// for a scroll-bar control, its bar.
struct scroll_bar_state {
  int min = 0;
  int max = 100;
  UINT page = 0;
  int pos = 0;
  int track = 0;
};

struct window_record : handle_object {
  HWND hwnd = nullptr;
  std::shared_ptr<window_class_record> window_class;
  WNDPROC proc = nullptr;
  std::u16string text;  // UTF-16; the A forms convert through Windows-1252
  uint32_t style = 0;
  uint32_t ex_style = 0;
  // The constant alpha of a layered window (SetLayeredWindowAttributes).
  uint8_t layered_alpha = 255;
  uint32_t layered_flags = 0;
  COLORREF layered_key = 0;
  HWND parent = nullptr;  // null for top-level windows
  HWND owner = nullptr;
  bool message_only = false;
  std::vector<HWND> children;  // z-order, top first; a new child goes to the bottom
  RECT rect{};                 // in the parent's client coordinates, or the screen's
  LONG_PTR user_data = 0;
  LONG_PTR id = 0;
  HMENU menu = nullptr;
  HINSTANCE instance = nullptr;
  std::vector<uint8_t> extra;
  std::shared_ptr<thread_queue> queue;
  uint32_t thread_id = 0;
  bool destroying = false;
  bool update_pending = false;  // part of the window waits for WM_PAINT (set_update_pending)
  bool update_erase = false;
  RECT update{};
  scroll_bar_state scroll[3];  // SB_HORZ, SB_VERT, SB_CTL
  std::shared_ptr<handle_object> control;  // a standard control's own state
  HFONT font = nullptr;                    // WM_SETFONT, answered by WM_GETFONT
};

struct sent_message {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
  LRESULT result = 0;
  bool done = false;
  std::shared_ptr<thread_queue> sender;
};

struct timer_record {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT interval = 0;
  TIMERPROC proc = nullptr;
  clock::time_point due;
};

struct thread_queue {
  std::mutex lock;
  std::condition_variable wake;
  uint32_t thread_id = 0;
  bool alive = true;
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<sent_message>> incoming;
  std::vector<timer_record> timers;
  bool quit_posted = false;
  int quit_code = 0;
  uint64_t wake_count = 0;  // rises on every post, send, invalidation or timer change
  // Input state of the thread (Windows keeps it per input queue).
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  HCURSOR cursor = nullptr;
  int send_depth = 0;
  DWORD last_time = 0;
  UINT_PTR next_thread_timer = 1;
  // The text the toolkit typed with its key-downs still in (or taken from)
  // the queue: TranslateMessage posts it instead of its own key table.
  struct typed_key {
    MSG msg;
    std::u16string text;
  };
  std::deque<typed_key> typed;
  // Toolkit input still in the queue and not yet looked at (an input_kind each).
  struct raw_record {
    MSG msg;
    int kind;
  };
  std::deque<raw_record> raw;
  HWND tracked = nullptr;  // the window watched for the mouse leaving it
  bool tracked_non_client = false;  // it hears WM_NCMOUSELEAVE instead
};

// The calling thread's queue, created on first use.
std::shared_ptr<thread_queue> current_queue();
std::shared_ptr<thread_queue> queue_of_thread(uint32_t thread_id);
// Wakes a queue's waiting thread after a change it must look at.
void poke(thread_queue& queue);

// The window tree lock: held only to read or change records, never while a
// window procedure runs.
std::recursive_mutex& tree_lock();
std::shared_ptr<window_record> find_window(HWND hwnd);
// The places, on the top-level surface, of the visible siblings above a
// window that clips its siblings (WS_CLIPSIBLINGS), and above each of its
// ancestors that does; its drawing leaves them alone.
std::vector<RECT> covering_siblings(HWND hwnd);
// All live windows owned by a thread (snapshot).
std::vector<HWND> windows_of_thread(uint32_t thread_id);
void register_window(HWND hwnd);
void unregister_window(HWND hwnd);
// A window of the thread that waits for WM_PAINT and matches the filter.
HWND window_needing_paint(uint32_t thread_id, HWND filter);
// The height of the menu bar above a top-level window's client area: the
// bar's line when the window has a menu, else 0 (tree lock held or not
// needed: it reads the record alone).
int menu_band(const window_record& window);
// The client rectangle of a window, below its menu bar (tree lock held).
RECT client_of(const window_record& window);
// A DC over a top-level window's menu bar, released with ReleaseDC; null
// without a bar (gdi_objects.cpp).
HDC menu_bar_dc(HWND hwnd);
// Draws a top-level window's menu bar from its menu (menu_bar.cpp); the
// entries' places on the bar, in window coordinates.
void paint_menu_bar(HWND hwnd);
std::vector<RECT> menu_bar_places(HWND hwnd);
// The bar entry shown open (-1: none); setting it repaints the bar.
int menu_bar_open_entry(HWND hwnd);
void set_menu_bar_open_entry(HWND hwnd, int item);

// Sets a window's update_pending, keeping count of the windows that wait for
// WM_PAINT; called with the tree lock held.
void set_update_pending(window_record& window, bool pending);

// Calls the window procedure on the current thread.
LRESULT call_procedure(const std::shared_ptr<window_record>& window, UINT message, WPARAM wparam, LPARAM lparam);

// Timers of a window go with it, and so do the messages posted to it and
// still waiting: a loop that takes every message of the thread (a drag's)
// would otherwise act on input meant for a window gone.
void drop_window_entries(HWND hwnd, thread_queue& queue);
// So does its drawing surface, if it has one (gdi_objects.cpp).
void free_window_surface(HWND hwnd);
// Calls `paint` with a top-level window's surface pixels while holding the
// surface; false when it has none (gdi_objects.cpp).
bool read_window_surface(HWND hwnd, void (*paint)(void* context, const uint32_t* pixels, int width, int height),
                         void* context);

DWORD tick_now();

// Windows-1252 text to UTF-16 and back (characters outside it become '?').
std::u16string ansi_to_wide(const char* text, size_t length);
std::u16string ansi_to_wide(const char* text);
std::string wide_to_ansi(const std::u16string& text);
// UTF-16 and UTF-8, surrogate pairs kept whole; broken sequences become
// U+FFFD (clipboard_mime.cpp).
std::string utf8_of(const std::u16string& wide);
// Little-endian UTF-16 units (up to the first NUL unit when asked) as UTF-8;
// or its size, and the text written at `out` (that size).
std::string utf8_of_units(const void* data, size_t units, bool stop_at_nul);
size_t utf8_size_of_units(const void* data, size_t units, bool stop_at_nul);
void write_utf8_of_units(const void* data, size_t units, bool stop_at_nul, char* out);
std::u16string wide_of(const std::string& utf8);
// Copies text into a caller's buffer of `size` units with a terminator.
int copy_out(const std::string& text, char* buffer, int size);
int copy_out(const std::u16string& text, char16_t* buffer, int size);
size_t wide_length(const char16_t* text);

// Posts a key-down the toolkit made, with the text it typed (message_queue.cpp).
BOOL post_typed_key(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, const char16_t* text, int length);

// Posts toolkit input of an input_kind, looked at by raw_input_arrived on the
// receiving thread when it first finds it (message_queue.cpp).
BOOL post_raw_input(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, int kind);
// Activation, hit test, WM_MOUSEACTIVATE, cursor and mouse tracking for
// toolkit input found in the queue; true when the message is not delivered
// (input.cpp).
bool raw_input_arrived(const MSG& msg, int kind);

// The window manager minimised (SIZE_MINIMIZED), maximised (SIZE_MAXIMIZED)
// or restored (SIZE_RESTORED) a top-level window: its style follows and it
// hears WM_SIZE of that kind (window.cpp).
void window_state_changed(HWND hwnd, int size_state);

// The calls handed to the toolkit back end when it loads (backend_calls.cpp).
const layer_calls* backend_layer_calls();

// Registers the standard control classes once (controls.cpp).
void ensure_standard_controls();

}  // namespace win::detail
