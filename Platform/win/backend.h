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
};

// What the back end library's entry point, qvxwin_backend_entry, hands back;
// the entry point is told whether a display was named.
struct backend_entry {
  text_backend* text;
  window_backend* windows;
  void (*desktop)(COLORREF* colors, RECT* screen, RECT* work);
  // Writes 0xAARRGGBB pixels (rows top to bottom) as a PNG file.
  bool (*save_png)(const uint32_t* pixels, int width, int height, const char* path);
};
typedef backend_entry (*backend_entry_function)(bool display_named);

// The back end library, loaded on first need from the program folder. Null
// (with ERROR_MOD_NOT_FOUND as last error) when it cannot be loaded.
text_backend* load_text_backend();
// The back end's PNG writer, loading the library when needed; null when it
// cannot be loaded.
typedef bool (*save_png_function)(const uint32_t* pixels, int width, int height, const char* path);
save_png_function load_png_writer();
// Whether the back end library is loaded in this process.
bool backend_loaded();

// The loaded back end's window side, or null while none is loaded.
window_backend* current_window_backend();
// Installs a window back end (the toolkit library does this when loaded).
void set_window_backend(window_backend* backend);

}  // namespace win
