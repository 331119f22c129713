// Loads the toolkit back end, a shared library beside the program, by its
// absolute path and only once; nothing of the toolkit is mapped before.
#include <mutex>
#include <string>

#include "Platform/library.h"
#include "Platform/win/backend.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/window.h"
#include "Platform/win/window_detail.h"

namespace win {

namespace {

struct loaded_backend {
  std::once_flag once;
  void* library = nullptr;
  text_backend* text = nullptr;
  save_png_function save_png = nullptr;
  style_backend* style = nullptr;
};

loaded_backend& backend_state() {
  static auto* s = new loaded_backend;
  return *s;
}

void load() {
  auto& s = backend_state();
  std::string folder = platform::program_folder();
  if (folder.empty()) return;
  std::string file = folder + "/libqvxwin_qt.so";
  s.library = platform::load_library(file.c_str());
  if (!s.library) return;
  auto entry = reinterpret_cast<backend_entry_function>(platform::library_symbol(s.library, "qvxwin_backend_entry"));
  if (!entry) return;
  backend_entry e = entry(display_named(), detail::backend_layer_calls());
  s.text = e.text;
  s.save_png = e.save_png;
  s.style = e.style;
  if (e.windows) set_window_backend(e.windows);
  // System colours from the toolkit's palette, the work area from its screen.
  if (e.desktop) {
    COLORREF colors[31];
    for (int i = 0; i < 31; ++i) colors[i] = GetSysColor(i);
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    e.desktop(colors, &screen, &work);
    for (int i = 0; i < 31; ++i) set_sys_color(i, colors[i]);
    if (!IsRectEmpty(&screen)) set_screen_geometry(screen, work);
  }
}

}  // namespace

text_backend* load_text_backend() {
  auto& s = backend_state();
  std::call_once(s.once, load);
  if (!s.text) SetLastError(126);  // ERROR_MOD_NOT_FOUND
  return s.text;
}

save_png_function load_png_writer() {
  auto& s = backend_state();
  std::call_once(s.once, load);
  if (!s.save_png) SetLastError(126);  // ERROR_MOD_NOT_FOUND
  return s.save_png;
}

style_backend* load_style_backend() {
  auto& s = backend_state();
  std::call_once(s.once, load);
  if (!s.style) SetLastError(126);  // ERROR_MOD_NOT_FOUND
  return s.style;
}

window_backend* load_window_backend() {
  load_text_backend();
  return current_window_backend();
}

bool backend_loaded() { return backend_state().library != nullptr; }

}  // namespace win
