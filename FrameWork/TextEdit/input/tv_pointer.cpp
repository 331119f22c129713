// The pointer over the zones of the text view and the drags a mouse move
// with the left button held starts: the partition, guides, the text.
#include <mutex>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/TextEdit/input/tv_drags.h"
#include "FrameWork/TextEdit/input/tv_input.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "Platform/win/input.h"

using namespace tv_drags;

using namespace win;

// Made at build time from cursors/*.svg.
int register_tv_input_cursor_pictures(HINSTANCE module);

namespace {

HCURSOR partition_cursor = nullptr, text_drag_cursor = nullptr;

HCURSOR pointer_stock_cursor(uintptr_t shape) { return LoadCursorA(nullptr, reinterpret_cast<const char*>(shape)); }

// The drag of the text: the hand moves the view, otherwise the I-beam selects.
void drag_in_text(text_view* view, int x, int y) {
  view->drag_shift = tv_input::key_down(VK_SHIFT) ? 1 : 0;
  view->drag_control = tv_input::key_down(VK_CONTROL) ? 1 : 0;
  view->drag_alt = tv_input::key_down(VK_MENU) ? 1 : 0;
  HCURSOR before = GetCursor();
  if (view->drag_control && view->drag_alt) {
    SetCursor(pointer_stock_cursor(IDC_HAND));
    view->hide_caret();
    drag_port tool(view, view->view_area.left_column, view->view_area.top_line);
    tool.window = view->own_window;
    tool.start_point = POINT{x, y};
    tool.drag_flags |= drag::END_ON_CAPTURE_LOSS;
    tool.drag_n_track();
    view->update_caret_if_focused();
  } else {
    SetCursor(pointer_stock_cursor(IDC_IBEAM));
    view->hide_caret();
    drag_select tool(view);
    tool.window = view->own_window;
    tool.start_point = POINT{x, y};
    tool.drag_flags |= drag::END_ON_CAPTURE_LOSS;
    tool.drag_n_track();
    view->repaint();
    view->update_caret_if_focused();
  }
  SetCursor(before);
}

}  // namespace

void text_view::load_input_cursors() {
  static std::once_flag made;
  std::call_once(made, [] {
    register_tv_input_cursor_pictures(textview::instance());
    partition_cursor = LoadCursorA(textview::instance(), "CUR_DRAG_PARTITION");
    text_drag_cursor = LoadCursorA(textview::instance(), "CUR_DRAG_TEXT");
  });
}

int text_view::wm_mousemove(wm_packet_s* packet) {
  load_input_cursors();
  const int x = GET_X_LPARAM(packet->lparam), y = GET_Y_LPARAM(packet->lparam);
  const bool left = (packet->wparam & MK_LBUTTON) != 0;
  const int s = sidebar_width;
  // 1. Over the sidebar: its edge moves the partition.
  if (x < s + 1) {
    if (s - x > 3) {
      SetCursor(pointer_stock_cursor(IDC_ARROW));
      if (left) {
        drag_null tool;
        tool.window = own_window;
        tool.start_point = POINT{x, y};
        tool.drag_flags |= drag::END_ON_CAPTURE_LOSS;
        tool.drag_n_track();
        window_flags &= ~TVW_BUTTON_HELD;
      }
      return 0;
    }
    SetCursor(partition_cursor);
    if (left) {
      hide_caret();
      drag_partition tool(this);
      tool.window = own_window;
      tool.start_point = POINT{x, y};
      tool.drag_flags |= drag::END_ON_CAPTURE_LOSS;
      tool.drag_n_track();
      update_caret_if_focused();
    }
    return 0;
  }
  // 2. The strip where new guides are pulled out.
  if (x < s + 3) {
    SetCursor(guide_cursor(false));
    if (left) guide_drag(-1, x, y);
    return 0;
  }
  // 3. A guide, unless a selection is there to be dragged.
  if (select_mode == EDO_NOT_SELECTED && (edit_flags & TVE_SHOW_GUIDES)) {
    if (const int guide = guide_hit_test(x); guide >= 0) {
      SetCursor(guide_cursor(true));
      if (left) guide_drag(guide, x, y);
      return 0;
    }
  }
  // 4. A drag in the text.
  if (left && (window_flags & TVW_BUTTON_HELD)) {
    drag_in_text(this, x, y);
    return 0;
  }
  // 5. The pointer by the screen map's cell.
  const int64_t cell = char_width > 0 && line_height > 0
                           ? static_cast<int64_t>((x - s) / char_width) +
                                 static_cast<int64_t>(y / line_height) * (visible_columns + 1)
                           : -1;
  const auto* map = static_cast<const uint8_t*>(screen_map_memory.pointer);
  if (map == nullptr || cell < 0 || cell >= screen_map_memory.allocated) {
    SetCursor(pointer_stock_cursor(IDC_ARROW));
    return 0;
  }
  switch (map[cell] & 0x3) {
    case 1: SetCursor(pointer_stock_cursor(IDC_IBEAM)); break;
    case 2: SetCursor(text_drag_cursor); break;
    default: SetCursor(pointer_stock_cursor(IDC_ARROW)); break;
  }
  return 0;
}
