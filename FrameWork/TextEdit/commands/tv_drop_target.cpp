// The text view as a drop target: text and RTF dragged from other views and
// programs are pasted at the point of the drop, a selection dragged inside
// its own document is moved (or copied with Ctrl), and other drags, such as
// files, go to the base class. While a callback reads the drag, the
// clipboard's reads go to the drag's record.
#include <algorithm>
#include <cstring>

#include "FrameWork/Clipboard/offers/paste_types.h"
#include "FrameWork/FrameAux/dragdrop/dd_window.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/TextEdit/commands/tv_clipboard.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "Platform/key_state.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/input.h"

namespace {

constexpr int32_t DROP_POINT_UNSET = -12354;

// The clipboard redirected to a drag's record for one callback, restored on
// every path out.
class tv_drop_hooks {
 public:
  explicit tv_drop_hooks(dd_window* drag)
      : open_(clipboard::hk_fake_open), param_(clipboard::hk_param), avail_(clipboard::hk_avail),
        get_(clipboard::hk_get_data), set_(clipboard::hk_set_data) {
    clipboard::hk_fake_open = 1;
    clipboard::hk_param = drag;
    clipboard::hk_avail = &clipboard_hook_available;
    clipboard::hk_get_data = &clipboard_hook_get_data;
    clipboard::hk_set_data = &clipboard_hook_set_data;
  }
  ~tv_drop_hooks() {
    clipboard::hk_fake_open = open_;
    clipboard::hk_param = param_;
    clipboard::hk_avail = avail_;
    clipboard::hk_get_data = get_;
    clipboard::hk_set_data = set_;
  }
  tv_drop_hooks(const tv_drop_hooks&) = delete;
  tv_drop_hooks& operator=(const tv_drop_hooks&) = delete;

 private:
  int open_;
  void* param_;
  clipboard::avail_hook avail_;
  clipboard::get_data_hook get_;
  clipboard::set_data_hook set_;
};

bool tv_drop_before(int line, int column, const edx_select_s& area) {
  return line < area.start_line || (line == area.start_line && column < area.start_column);
}

}  // namespace

int clipboard_hook_available(unsigned format, void* drag) {
  return drag != nullptr ? static_cast<dd_window*>(drag)->format_available(format) : 0;
}

void* clipboard_hook_get_data(unsigned format, void* drag) {
  return drag != nullptr ? static_cast<dd_window*>(drag)->get_data_handle(format) : nullptr;
}

void* clipboard_hook_set_data(unsigned format, void* block, void* drag) {
  return drag != nullptr ? static_cast<dd_window*>(drag)->set_data_handle(format, block) : nullptr;
}

int text_view::ddw_drag_target_enter() {
  drop_effect = drop_same_file = drop_to_base = drop_answer = 0;
  delete drop_saved_area;
  drop_saved_area = nullptr;
  drop_saved_mode = drop_saved_clue = 0;
  drag_point[0] = drag_point[1] = DROP_POINT_UNSET;
  dd_window* drag = drag_window;
  if (drag != nullptr && document != nullptr) {
    if (drag->source_view == static_cast<void*>(this)) {
      // Dragged out of this very view: the same file, named or not.
      drop_same_file = 1;
      drop_effect = 2;
    } else if (drag->format_available(clipboard::registered_id(CBF_CONTROL))) {
      tv_drop_hooks hooks(drag);
      char source[1024] = "", own[4096] = "";
      document->get_qualified_filename(own);
      const int type = clipboard::get_control_source(source, sizeof source);
      drop_same_file = type >= 0 && own[0] != 0 && std::strcmp(source, own) == 0 ? 1 : 0;
      drop_effect = drop_same_file ? 2 : 1;
    } else if (drag->format_available(win::CF_TEXT) || drag->format_available(clipboard::registered_id(CBF_RTF))) {
      drop_effect = 1;
    }
  }
  if (drop_effect != 0) {
    drag_start_line = caret_line;
    drag_start_column = caret_column;
    return drop_effect;
  }
  drop_to_base = 1;
  return vic::ddw_drag_target_enter();
}

int text_view::ddw_drag_target_over() {
  if (drop_to_base) return vic::ddw_drag_target_over();
  if (drag_window == nullptr || document == nullptr) return 0;
  const win::POINT point = drag_window->cursor;
  if (point.x == drag_point[0] && point.y == drag_point[1]) return drop_answer;
  drag_point[0] = point.x;
  drag_point[1] = point.y;
  if (point.x <= sidebar_width + 1 || line_height <= 0 || char_width <= 0) return drop_answer = 0;
  drop_answer = platform::key_is_down(win::VK_CONTROL) ? 1 : drop_effect;
  // The caret goes to the character cell under the point.
  const int last_line = std::max(0, document->get_total_lines() - 1);
  const int line = std::clamp(view_area.top_line + point.y / line_height, 0, last_line);
  int column = std::max(0, view_area.left_column + (point.x - sidebar_width) / char_width);
  if (!(drag_shift && drag_alt)) {
    int length = 0;
    if (document->get_realized_data_size(line, &length) >= 0) column = std::min(column, std::max(0, length));
  }
  caret_line = drop_line = line;
  caret_column = drop_column = column;
  update_caret_if_focused();
  // Inside the same file the selection itself takes no drop.
  if (drop_same_file) {
    const int64_t cell = static_cast<int64_t>(point.y / line_height) * (visible_columns + 1) +
                         (point.x - sidebar_width) / char_width;
    const auto* map = static_cast<const uint8_t*>(screen_map_memory.pointer);
    if (map != nullptr && cell >= 0 && cell < screen_map_memory.allocated && (map[cell] & 0x3) == 2) drop_answer = 0;
  }
  return drop_answer;
}

int text_view::ddw_drag_target_leave() {
  if (drop_to_base) return vic::ddw_drag_target_leave();
  caret_line = drag_start_line;
  caret_column = drag_start_column;
  update_caret_if_focused();
  return 0;
}

int text_view::ddw_drag_target_drop() {
  if (drop_to_base) return vic::ddw_drag_target_drop();
  dd_window* drag = drag_window;
  if (drag == nullptr || document == nullptr || drop_answer == 0) return 0;
  const int answer = drop_answer;
  int result = 0;
  {
    tv_drop_hooks hooks(drag);
    const int line = caret_line, column = caret_column;
    const edx_select_s* source = areas();
    // Only a selection of several areas counts them; the others hold one.
    const int area_count = select_mode == EDO_ARRAY_SELECT ? select_area_count : 1;
    if (answer == 2 && select_mode != EDO_NOT_SELECTED && source != nullptr && area_count > 0) {
      // A move inside the file: the source's first position decides the order.
      edx_select_s first = source[0];
      for (int n = 1; n < area_count; ++n)
        if (tv_drop_before(source[n].start_line, source[n].start_column, first)) first = source[n];
      if (tv_drop_before(line, column, first)) {
        // Deleted first, the text before the drop point stays where it is;
        // the deletion and the paste count as one edit action.
        if (const int cleared = edit_clear(-1); cleared < 0) result = cleared;
        document->transaction_adjust_edit_action();
        caret_line = line;
        caret_column = column;
        if (result >= 0) result = paste_ansi_at_caret(nullptr);
      } else {
        // After the source: the drag source deletes the kept area later.
        drop_same_file = 3;
        drop_saved_area = new edx_select_s(source[0]);
        drop_saved_mode = select_mode;
        drop_saved_clue = select_sub_mode;
        clear_selection(0);
        caret_line = line;
        caret_column = column;
        result = paste_ansi_at_caret(nullptr);
      }
      drag_point[0] = drag_point[1] = DROP_POINT_UNSET;
      ddw_drag_target_over();
    } else {
      // A copy: at the drop point, whatever was selected.
      clear_selection(0);
      caret_line = line;
      caret_column = column;
      if (clipboard::rtf_available()) result = edit_clipboard_paste_special(clip::EDIT_PASTE_RTF_ANSI);
      else result = paste_ansi_at_caret(nullptr);
    }
  }
  drag->clear_converted_objects();
  return result < 0 ? result : answer;
}
