// A window's pixels as the screen shows them: the toolkit's own picture of
// the top-level window, cut to the window asked for. For checks of what a
// window draws and for saving pictures of it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/win/win_defs.h"

namespace win {

// A 32-bit picture: 0x00RRGGBB pixels, rows top to bottom.
struct window_picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
  // Pixels equal to `rgb` (0x00RRGGBB) inside `area` (picture coordinates,
  // cut to the picture).
  int count(const RECT& area, uint32_t rgb) const;
};

// Paints what is pending in `hwnd`'s top-level window and its children, then
// takes the picture the toolkit shows of `hwnd`'s window rectangle. Called on
// the thread that runs the toolkit; false (and `out` emptied) for no window,
// a window not shown, no toolkit back end, or another thread.
bool capture_window(HWND hwnd, window_picture* out);
// True when the calling thread runs the toolkit, so that pictures can be
// taken here (false before the back end is loaded or when another thread
// of the process started it).
bool capture_on_this_thread();

}  // namespace win
