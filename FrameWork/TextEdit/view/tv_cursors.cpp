// The pointer pictures of guide dragging ("CUR_DRAG_GUIDE" over a guide,
// "CUR_DRAG_GUIDEPOS" while one is placed), made once per process under the
// library's instance and loaded by every view's constructor.
#include <mutex>

#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "Platform/win/input.h"

using namespace win;

namespace {

constexpr int CURSOR_SIZE = 32;
constexpr int CURSOR_HOT = 16;
constexpr uint32_t INK = 0xFF000000u, EDGE = 0xFFFFFFFFu;

// A vertical guide line through the hot spot, with arrows pointing left and
// right (dragging) or down onto the line (placing).
void draw_cursor(uint32_t* pixels, bool placing) {
  auto put = [pixels](int x, int y, uint32_t colour) {
    if (x >= 0 && x < CURSOR_SIZE && y >= 0 && y < CURSOR_SIZE) pixels[y * CURSOR_SIZE + x] = colour;
  };
  for (int y = 2; y < 30; ++y) {
    put(CURSOR_HOT - 2, y, EDGE);
    put(CURSOR_HOT - 1, y, INK);
    put(CURSOR_HOT, y, INK);
    put(CURSOR_HOT + 1, y, EDGE);
  }
  for (int i = 0; i < 5; ++i) {
    if (placing) {
      for (int x = CURSOR_HOT - 5 + i; x <= CURSOR_HOT + 4 - i; ++x) put(x, 2 + i, INK);
    } else {
      for (int y = CURSOR_HOT - i; y <= CURSOR_HOT + i; ++y) {
        put(CURSOR_HOT - 8 + i, y, INK);
        put(CURSOR_HOT + 7 - i, y, INK);
      }
    }
  }
}

HCURSOR drag_cursor = nullptr, place_cursor = nullptr;

}  // namespace

void text_view::load_guide_cursors() {
  static std::once_flag made;
  std::call_once(made, [] {
    uint32_t pixels[CURSOR_SIZE * CURSOR_SIZE];
    for (const bool placing : {false, true}) {
      for (uint32_t& pixel : pixels) pixel = 0;
      draw_cursor(pixels, placing);
      add_cursor_resource(textview::instance(), placing ? "CUR_DRAG_GUIDEPOS" : "CUR_DRAG_GUIDE", CURSOR_SIZE,
                          CURSOR_SIZE, CURSOR_HOT, CURSOR_HOT, pixels);
    }
    drag_cursor = LoadCursorA(textview::instance(), "CUR_DRAG_GUIDE");
    place_cursor = LoadCursorA(textview::instance(), "CUR_DRAG_GUIDEPOS");
  });
}

HCURSOR text_view::guide_cursor(bool placing) { return placing ? place_cursor : drag_cursor; }
