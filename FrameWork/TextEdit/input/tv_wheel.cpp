// The mouse wheel in the text view: lines or columns (Shift), a fraction
// of the page with Ctrl, and zooming with Ctrl+Alt on whole notches.
#include <algorithm>
#include <cstdlib>

#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/TextEdit/input/tv_input.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "Platform/win/input.h"

using namespace win;

namespace {

constexpr int WHEEL_NOTCH = 120;

// The lines or columns one wheel message moves, by its size.
int wheel_amount(int delta, bool ctrl, int page) {
  const int size = std::abs(delta);
  if (ctrl) {
    if (size >= WHEEL_NOTCH) return page / 2;
    if (size >= 60) return page / 4;
    if (size >= 30) return page / 8;
    return 0;
  }
  if (size >= WHEEL_NOTCH) return 4;
  if (size >= 60) return 2;
  if (size >= 30) return 1;
  return 0;
}

}  // namespace

int text_view::wm_mousewheel(wm_packet_s* packet) {
  const int delta = static_cast<short>(HIWORD(packet->wparam));
  const bool ctrl = tv_input::key_down(VK_CONTROL), shift = tv_input::key_down(VK_SHIFT),
             alt = tv_input::key_down(VK_MENU);
  // 1.
  if (document != nullptr) document->tickle_view_activity();
  if (ctrl && alt) {
    if (delta <= -WHEEL_NOTCH) {
      tv_input::record_operation(this, "view_zoom_down");
      view_zoom_down();
    } else if (delta >= WHEEL_NOTCH) {
      tv_input::record_operation(this, "view_zoom_up");
      view_zoom_up();
    }
    return 0;
  }
  // 2, 3. Towards the start for a positive delta.
  const int page = shift ? visible_columns : visible_lines;
  const int amount = wheel_amount(delta, ctrl, page) * (delta > 0 ? -1 : 1);
  if (shift) {
    const int most = std::max(widest_line() + 5 - visible_columns, 0);
    view_area.left_column = std::clamp(view_area.left_column + amount, 0, most);
    view_area.right_column = view_area.left_column + visible_columns;
  } else {
    const int most = std::max(line_total() + 5 - visible_lines, 0);
    view_area.top_line = std::clamp(view_area.top_line + amount, 0, most);
    view_area.bottom_line = view_area.top_line + visible_lines;
  }
  // 4.
  repaint();
  reset_scroll_bars(false);
  update_caret_if_focused();
  return 0;
}
