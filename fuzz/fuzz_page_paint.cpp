// Composes arbitrary bytes as an HTML document in an offscreen page view
// and paints it: every screen from the top at a zoom the input chooses,
// then screens at scroll positions the input chooses (beyond the end too).
// Nothing may crash, hang or touch memory outside what it owns; a paint
// ends either normally or in the view's error mode.
// Input: byte 0 the zoom, bytes 1 to 4 the scroll choices, the rest the
// document (NUL bytes read as spaces, as a mapped text keeps no NUL).
#include <algorithm>
#include <cstdint>
#include <string>

#include "FrameWork/PageControl/paint/tests/offscreen_view.h"
#include "fuzz_require.h"

namespace {

constexpr int FUZZ_WIDTH = 320, FUZZ_HEIGHT = 240;
// Screens painted from the top before the chosen ones; enough to reach
// tables and lists well down a seed, few enough to keep a run quick.
constexpr int SCREENS_FROM_TOP = 6;
constexpr int ZOOMS[] = {50, 75, 100, 150, 200, 400, 800};

int paint_input(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  static paint_offscreen::view_window* shot = new paint_offscreen::view_window(FUZZ_WIDTH, FUZZ_HEIGHT);
  if (!shot->view) return 0;
  const int zoom = ZOOMS[data[0] % (sizeof ZOOMS / sizeof ZOOMS[0])];
  std::string text(reinterpret_cast<const char*>(data + 5), size - 5);
  std::replace(text.begin(), text.end(), '\0', ' ');

  shot->zoom(zoom);
  if (shot->attach(text) != 0) {
    shot->detach();
    return 0;
  }
  page_control* view = shot->view;
  require(view->compose_object != nullptr);
  const int32_t height = std::max(shot->document_height(), 0);
  const int32_t screen = std::max(view->view_height_lu, 1);
  int32_t y = 0;
  for (int i = 0; i < SCREENS_FROM_TOP && y <= height; ++i, y += screen) shot->paint(y);
  // The chosen places: anywhere from the top to a screen past the end.
  for (int i = 1; i <= 4; ++i) {
    const int64_t span = int64_t{height} + screen + 1;
    shot->paint(static_cast<int32_t>(int64_t{data[i]} * span / 255));
  }
  view->error_mode = 0;
  shot->detach();
  return 0;
}

}  // namespace

// One small document first, so that what the libraries make once a thread
// (the toolkit, per-thread buffers) is not taken for a leak of the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static const char warm_up[] =
      "\x02\x10\x40\x80\xC0<HTML><BODY><P>a <B>b</B></P><UL><LI>c</UL><TABLE BORDER><TR><TD>d</TABLE>"
      "<IMG SRC=\"none.png\" ALT=\"e\"><HR></BODY></HTML>";
  paint_input(reinterpret_cast<const uint8_t*>(warm_up), sizeof warm_up - 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return paint_input(data, size); }
