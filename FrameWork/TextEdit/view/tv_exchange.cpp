// The edit exchange: what the view hands an editing tool (document,
// window, caret and selection, the selection in native positions except
// block mode) and what it takes back from the tool's update notice.
#include <algorithm>
#include <cstring>
#include <new>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/strings/xstring_pointer.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/TextEdit/view/tv_messages.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Fill flags of the exchange.
constexpr uint32_t TV_EDX_DOCUMENT = 0x1, TV_EDX_CARET = 0x4, TV_EDX_SELECTION = 0x8, TV_EDX_ARRAY = 0x10;
// The largest array an exchange may hand back.
constexpr int TV_EDX_MAX_ENTRIES = 1 << 24;

}  // namespace

int text_view::emx_get_edx(edit_data_exchange* x) {
  // 1.
  x->initialize();
  if (document != nullptr) {
    // The view's own document learns of the window at its first edit; a
    // tool's transaction may be that edit.
    if (document == &own_document) own_document.register_window(own_window);
    x->file_name = document->get_filename();
    if (document->state & MD_STATE_READ_ONLY) x->document_state |= 0x1;
    if (document->edits_since_save != 0) x->document_state |= 0x2;
  }
  x->window = edit_window;
  // The view's own document learns of its window at the first edit, which
  // may come through an exchange (a paste before any typing).
  if (document != nullptr && document == &own_document && edit_window != nullptr)
    own_document.register_window(edit_window);
  x->view_word_1 = static_cast<uint32_t>(TV_WINDOW_TYPE);
  x->caller_word_3 = reinterpret_cast<uint64_t>(static_cast<vic*>(this));
  // The first shown line and column.
  x->caller_word_1 = view_area.top_line;
  x->caller_word_2 = static_cast<uint32_t>(view_area.left_column);
  x->document = document;
  x->flags |= TV_EDX_DOCUMENT;
  // 2.
  const int lines = line_total();
  if (caret_line < lines) {
    x->caret_column = caret_column;
    x->caret_line = caret_line;
    int native = caret_column;
    if (document != nullptr && document->is_tabbed() &&
        document->realized_to_native_position(caret_line, caret_column, &native) < 0)
      native = caret_column;
    x->edit_column = native;
  } else {
    x->caret_column = x->edit_column = 0;
    x->caret_line = lines > 0 ? lines - 1 : 0;
  }
  x->edit_line = x->caret_line;
  x->flags |= TV_EDX_CARET;
  // 3, 4.
  const edx_select_s none{caret_line, caret_column, caret_line, caret_column, 0};
  const edx_select_s& first = areas() != nullptr ? areas()[0] : none;
  x->select_mode = select_mode;
  if (select_mode == EDO_NOT_SELECTED) {
    x->select_count = 0;
    x->inline_entry = first;
    x->selection = &x->inline_entry;
    x->select_realized_to_native(1);
  } else {
    x->select_sub_mode = select_sub_mode;
    if (select_mode == EDO_ARRAY_SELECT) {
      try {
        x->working_block.assign(static_cast<size_t>(std::max(select_area_count, 0)) + 20, edx_select_s{});
      } catch (const std::bad_alloc&) {
        mb::memory("text_view::emx_get_edx", ERROR_MEMORY);
        return ERROR_MEMORY;
      }
      if (select_area_count > 0) std::copy(areas(), areas() + select_area_count, x->working_block.begin());
      x->selection = x->working_block.data();
      x->select_count = select_area_count;
      x->flags |= TV_EDX_ARRAY;
    } else {
      x->inline_entry = first;
      x->selection = &x->inline_entry;
      x->select_count = 1;
    }
    x->select_realized_to_native(-1);
  }
  x->flags |= TV_EDX_SELECTION;
  // 5. The realized area.
  x->recorded_region = {first.start_column, first.start_line, first.end_column, first.end_line};
  return static_cast<int>(x->object_size);
}

int text_view::emx_set_edx(WPARAM notice, edit_data_exchange* x) {
  // 1.
  if (!edit_data_exchange::is_valid_class(x)) {
    mb::internal("text_view::emx_set_edx", 2, -1);
    return ERROR_CONDITION;
  }
  bool tell_partner = false;
  // 2.
  if (notice & TV_TAKE_SELECTION) {
    const int count = x->select_count;
    if (count < 0 || count > TV_EDX_MAX_ENTRIES ||
        (count > 0 && xString::is_bad_read_pointer(x->selection, count * static_cast<int>(sizeof(edx_select_s)))))
      return ERROR_PARAMETER | 1;
    select_mode = x->select_mode;
    select_sub_mode = x->select_sub_mode;
    select_area_count = count;
    if (const int r = ensure_areas(count); r < 0) return r;
    if (const int r = x->select_native_to_realized(); r < 0) return r;
    if (count > 0) std::memmove(select_area, x->selection, sizeof(edx_select_s) * static_cast<size_t>(count));
    if (link_visible) tell_partner = true;
  }
  // 3.
  if (notice & TV_TAKE_CARET) {
    caret_column = x->caret_column;
    caret_line = x->caret_line;
    scroll_to_caret(visible_lines / 2);
    if (window_flags & TVW_FOCUSED) {
      show_caret();
      if (link_visible) sync_linked_view(-1, -1, 1);
    }
    if (link_visible) tell_partner = true;
  }
  // 4.
  if (notice & TV_QUIET_UPDATE) return 0;
  InvalidateRect(own_window, nullptr, TRUE);
  if (tell_partner) sync_linked_view(-1, -1, 1);
  return 0;
}
