// The seam between the window layer and the toolkit back end, which lives in
// its own shared library and is loaded on first need. The layer works alone
// for queues, timers and message-only windows; drawing, fonts and visible
// windows go through the back end.
#pragma once
#include <string>
#include <vector>

#include "Platform/win/win_defs.h"

namespace win {

// True when a display was named (DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM).
bool display_named();

// What the layer asks of the back end about windows. Calls come on the
// thread that owns the window; the back end forwards them to its own thread.
struct window_backend {
  virtual ~window_backend() = default;
  virtual void window_created(HWND hwnd) = 0;
  virtual void window_destroyed(HWND hwnd) = 0;
  virtual void window_changed(HWND hwnd) = 0;  // shown, hidden, moved, sized or retitled
  virtual void window_invalidated(HWND hwnd) = 0;
  virtual void surface_changed(HWND top_level) = 0;  // a window DC was released
  // Whether the calling thread runs the toolkit: the layer serves the
  // toolkit's events in that thread's waits.
  virtual bool toolkit_thread() = 0;
  // Serves the toolkit's pending events; called on the toolkit's thread only.
  virtual void pump() = 0;
  // The cursor the layer set (an IDC_ shape, 0 for none) is now worn by
  // the pointer over the layer's windows.
  virtual void cursor_changed(uintptr_t shape) { (void)shape; }
  // Asks the window system for the user's attention to a top-level window
  // (FlashWindow); back ends without such a notion ignore it.
  virtual void request_attention(HWND top_level) { (void)top_level; }
  // The window system's bell (MessageBeep); true when the back end took the
  // beep, rung or (offscreen) silent, false when it has no say.
  virtual bool beep() { return false; }
  // The modifier keys the desktop holds down now, keys pressed before the
  // program had a window included: desktop_shift, desktop_control and
  // desktop_alt bits, or -1 when the back end cannot ask.
  virtual int desktop_modifiers() { return -1; }
  // The picture the toolkit shows of a top-level window (0xAARRGGBB, rows
  // top to bottom, its window rectangle) once the layer's pending changes
  // are applied; called on the toolkit's thread. False when the back end
  // shows no such window.
  virtual bool grab(HWND top_level, std::vector<uint32_t>* pixels, int* width, int* height) {
    (void)top_level, (void)pixels, (void)width, (void)height;
    return false;
  }
};

enum desktop_modifier : int { desktop_shift = 1, desktop_control = 2, desktop_alt = 4 };

// What input the back end posts is, for the layer to look at when the
// receiving thread first finds it: mouse messages (activation, cursor and
// mouse tracking come first), and WM_NULL records of the window manager's
// activation changes and of the pointer leaving a window.
// input_state records carry the SIZE_ kind of the window manager's
// minimising, maximising or restoring in their wParam; input_place records
// a user's move or resize of a window of another thread (x and y in the
// wParam's low and high 32 bits, width and height in the lParam's).
enum input_kind : int {
  input_mouse = 0, input_activate = 1, input_deactivate = 2, input_leave = 3, input_state = 4, input_place = 5
};

// A window as the back end mirrors it.
struct window_view {
  bool shown_top_level = false;  // visible, top level and not message-only
  bool enabled = true;
  DWORD style = 0;
  DWORD ex_style = 0;
  RECT rect{};  // on the screen
  DWORD thread = 0;
  char title[256] = {};
  // The constant alpha of a layered window; 255 for every other window.
  BYTE alpha = 255;
  // The icons the desktop shows for it: WM_SETICON's, else the class's.
  HICON big_icon = nullptr;
  HICON small_icon = nullptr;
};

// What the back end may ask of the layer. The back end links none of the
// layer's code (programs link the layer statically), so the loader hands it
// these.
struct layer_calls {
  // False when `hwnd` is no window.
  bool (*describe)(HWND hwnd, window_view* out);
  // Calls `paint` with the pixels of a top-level window's drawing surface
  // (0xAARRGGBB, rows top to bottom) while the surface is held; false when
  // the window has no surface yet.
  bool (*read_surface)(HWND hwnd, void (*paint)(void* context, const uint32_t* pixels, int width, int height),
                       void* context);
  // The window a mouse event at `point` (client coordinates of `top_level`)
  // goes to: the capture, else the deepest visible child under the point;
  // `point` comes back in its client coordinates (above the client area, for
  // a point on a top-level window's menu bar). Null when the event is
  // dropped (a disabled window).
  HWND (*mouse_target)(HWND top_level, POINT* point, UINT* class_style);
  // The window keys typed into `top_level` go to: the focus when it lies in
  // it, else the window itself.
  HWND (*key_target)(HWND top_level);
  BOOL (*post)(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  void (*set_key_state)(int virtual_key, bool down);
  void (*set_cursor_position)(int x, int y);
  DWORD (*current_thread)();
  // A user's move or resize of a top-level window (screen coordinates);
  // called on the window's thread.
  void (*place)(HWND hwnd, int x, int y, int width, int height);
  // Posts a key-down with the UTF-16 text the toolkit typed with it, which
  // TranslateMessage turns into WM_CHAR or WM_SYSCHAR.
  BOOL (*post_key)(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, const char16_t* text, int length);
  // Posts input of an `input_kind`; mouse input on a menu bar becomes the
  // bar's non-client messages.
  BOOL (*post_input)(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, int kind);
  // The picture of a module's cursor shape (cursor_pixels); false for the
  // stock shapes.
  bool (*cursor_pixels)(uintptr_t shape, const uint32_t** argb, int* width, int* height, POINT* hot_spot);
  // Files dropped at `point` (client coordinates of `target`) as a URI list:
  // posted as WM_DROPFILES to the nearest window that takes them; false when
  // none does.
  BOOL (*drop_files)(HWND target, POINT point, const char* uri_list);
  // An icon's picture as straight 0xAARRGGBB pixels (rows top to bottom, the
  // mask made transparent); false for a stale handle.
  bool (*icon_pixels)(HICON icon, std::vector<uint32_t>* argb, int* width, int* height);
};

struct LOGFONTA;
struct TEXTMETRICA;

// One installed font family as the toolkit reports it.
struct font_family {
  std::string face;
  bool fixed_pitch = false;
  bool scalable = true;  // an outline face (TrueType or OpenType)
  bool symbol = false;   // a symbol face (no text writing system)
};

// Fonts through the toolkit (fontconfig faces): measuring and drawing text
// into 32-bit pixels. Heights are device pixels (negative: em height).
struct text_backend {
  virtual ~text_backend() = default;
  // Advances: `advances[i]` is the width of the first i + 1 units.
  virtual bool measure(const LOGFONTA& font, const char16_t* text, int length, int* advances, SIZE* size) = 0;
  virtual bool metrics(const LOGFONTA& font, TEXTMETRICA* out) = 0;
  virtual bool draw(const LOGFONTA& font, uint32_t* pixels, int width, int height, const RECT& clip, int x, int y,
                    const char16_t* text, int length, COLORREF color) = 0;
  // The family the font resolves to.
  virtual bool face_name(const LOGFONTA& font, char* out, int size) = 0;
  // The installed families, in the toolkit's order.
  virtual bool families(std::vector<font_family>* out) = 0;
  // Font file bytes made usable by this process alone: an id above 0 and
  // the number of faces the data holds, or 0 when the data holds no font.
  virtual int add_font_data(const void* data, int size, int* faces) = 0;
  virtual bool remove_font_data(int id) = 0;
};

// Standard parts of the controls (buttons, frames, arrows, tabs, bars,
// headers, expanders) as the desktop's toolkit style draws them. The layer
// keeps each control's geometry, states and hit tests; only the pixels of a
// part inside its rectangle come from here.
enum style_part : int {
  part_push_button = 1, part_check_box, part_radio_button, part_group_box, part_combo_button, part_spin_up,
  part_spin_down, part_spin_left, part_spin_right, part_tab, part_tab_page, part_progress_groove,
  part_progress_bar, part_header_item, part_tree_expander, part_scroll_up, part_scroll_down, part_scroll_left,
  part_scroll_right, part_scroll_track_vertical, part_scroll_track_horizontal, part_scroll_thumb_vertical,
  part_scroll_thumb_horizontal, part_edit_frame, part_sunken_frame, part_size_grip, part_menu_bar_item,
  part_tool_button
};
// States of a part, combined.
enum style_state : unsigned {
  part_disabled = 1, part_pressed = 2, part_checked = 4, part_mixed = 8, part_focused = 16, part_default = 32,
  part_hot = 64, part_open = 128, part_selected = 256, part_has_children = 512
};
struct style_request {
  int part = 0;
  unsigned state = 0;
  RECT rect{};     // the part's place in the pixels
  RECT clip{};     // what may be touched
  // The system colour table (31 entries), which the style paints with.
  const COLORREF* colors = nullptr;
  // A progress bar's range and position; a tab's place in its row (-1 first,
  // 1 last, 0 between, 2 alone).
  int minimum = 0, maximum = 0, value = 0;
};
struct style_backend {
  virtual ~style_backend() = default;
  // Draws a part into 0xAARRGGBB pixels (rows top to bottom); false when
  // the style has no such part.
  virtual bool draw(uint32_t* pixels, int width, int height, const style_request& request) = 0;
};

// What the back end library's entry point, qvxwin_backend_entry, hands back;
// the entry point is told whether a display was named and given the layer's
// calls.
struct backend_entry {
  text_backend* text;
  window_backend* windows;
  void (*desktop)(COLORREF* colors, RECT* screen, RECT* work);
  // Writes 0xAARRGGBB pixels (rows top to bottom) as a PNG file.
  bool (*save_png)(const uint32_t* pixels, int width, int height, const char* path);
  style_backend* style;
};
typedef backend_entry (*backend_entry_function)(bool display_named, const layer_calls* layer);

// The back end library, loaded on first need from the program folder. Null
// (with ERROR_MOD_NOT_FOUND as last error) when it cannot be loaded.
text_backend* load_text_backend();
// The back end's style painter, loading the library when needed; null
// when it cannot be loaded.
style_backend* load_style_backend();
// The back end's PNG writer, loading the library when needed; null when it
// cannot be loaded.
typedef bool (*save_png_function)(const uint32_t* pixels, int width, int height, const char* path);
save_png_function load_png_writer();
// Loads the back end for a window about to be shown; null when it cannot be
// loaded.
window_backend* load_window_backend();
// Whether the back end library is loaded in this process.
bool backend_loaded();

// The loaded back end's window side, or null while none is loaded.
window_backend* current_window_backend();
// Installs a window back end (the toolkit library does this when loaded).
void set_window_backend(window_backend* backend);

}  // namespace win
