// The page view's edit transactions: every change it makes is one
// transaction of its document, opened on the first write (after the
// protected-area question), recorded for undo with the selection, and closed
// once, which places the caret and announces the change to the views.
#include <algorithm>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/PageControl/view/page_control_detail.h"
#include "FrameWork/PageControl/view/pc_edit.h"
#include "FrameWork/PageControl/view/pc_messages.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "Platform/win/window.h"

namespace {

constexpr uint32_t CANCEL_CLASS_FIRST = 0x82000000u, CANCEL_CLASS_END = 0x83000000u;
constexpr int IDCANCEL_ANSWER = 2;
constexpr int CARET_CENTRED = 2;

bool is_cancel_answer(int answer) {
  const auto bits = static_cast<uint32_t>(answer);
  return (bits >= CANCEL_CLASS_FIRST && bits < CANCEL_CLASS_END) || answer == IDCANCEL_ANSWER;
}

}  // namespace

// ---- Opening and closing ----

int page_control::open_transaction(md_change_s* change, const char* caller) {
  // 1.
  if (edit_flags & PC_EDIT_OPEN) return 0;
  if (document == nullptr) return ERROR_CONDITION;
  // 2. The protected-area question, once for the life of the view.
  if (protect_check && !(edit_flags & PC_EDIT_PROTECT_ANSWERED)) {
    if (is_cancel_answer(edit_data_exchange::edit_lock_query())) return ERROR_CANCEL;
    edit_flags |= PC_EDIT_PROTECT_ANSWERED;
  }
  // 3.
  change->undo_callback = nullptr;
  change->redo_callback = nullptr;
  height_at_open = composed_height();
  int result = document->transaction_open(hwnd, change);
  if (result < 0) {
    mb::internal(caller, 1, result);
    return ERROR_CONDITION;
  }
  // 4. The selection and scroll position as undo finds them again.
  md_undo_entry_s selection{};
  selection.kind = 0;
  selection.word_1 = static_cast<uint32_t>(status.sel_type * 16 + status.sel_mode);
  const bool selected = status.sel_mode != 0 && sm_last > 0 && !sm.empty();
  selection.start_column = selected ? sm[0].start_column : status.caret_x;
  selection.end_column = selected ? sm[0].end_column : status.caret_x;
  selection.start_line = selected ? sm[0].start_line : status.caret_y;
  selection.end_line = selected ? sm[0].end_line : status.caret_y;
  selection.new_end_column = scroll_x;
  selection.new_end_line = scroll_y;
  selection.caret_column_after = static_cast<int16_t>(status.caret_x);
  selection.caret_line_after = status.caret_y;
  selection.redo_function = ~uint64_t{0};
  result = document->undo_add_select(&selection);
  if (result < 0 && result != static_cast<int>(ERROR_SOFT)) return result;
  edit_flags |= PC_EDIT_OPEN;
  return 0;
}

int page_control::close_transaction(bool place_caret) {
  // 1.
  if (!(edit_flags & PC_EDIT_OPEN)) return 0;
  edit_flags &= ~PC_EDIT_OPEN;
  int result = document != nullptr ? document->transaction_close() : ERROR_CONDITION;
  if (result < 0 && result != static_cast<int>(ERROR_SOFT)) return result;
  // 2. A new height brings the bars up to date; a caret it pushed out of
  // view is placed centred.
  unsigned flags = 0;
  if (composed_height() != height_at_open) {
    scrollbar_update();
    const int region = mrt_find_edit_position(status.caret_x, status.caret_y);
    if (region < 0) {
      flags = CARET_CENTRED;
    } else {
      const mouse_region_s& r = mrt_table[static_cast<size_t>(region)];
      if (r.a_ey <= scroll_y || r.a_sy >= scroll_y + view_height_lu) flags = CARET_CENTRED;
    }
  }
  // 3.
  if (place_caret) {
    set_caret_position(status.caret_x, status.caret_y, flags);
    if (document != nullptr) document->undo_add_new_caret_pos(status.caret_x, status.caret_y);
  }
  // 4.
  notify_parent(PCN_DOCUMENT_CHANGED, -1, 0);
  return 0;
}

int page_control::edit_open_action(int merge) {
  if (merge && document != nullptr) document->transaction_adjust_edit_action();
  return open_transaction(&own_change, "page_control::edit_open_action");
}

int page_control::edit_split_action() {
  if (document == nullptr) return ERROR_CONDITION;
  int result = document->transaction_split_edit_action();
  if (result < 0) return result;
  md_undo_entry_s selection{};
  selection.word_1 = static_cast<uint32_t>(status.sel_type * 16 + status.sel_mode);
  const bool selected = status.sel_mode != 0 && sm_last > 0 && !sm.empty();
  selection.start_column = (selected ? sm[0].start_column : status.caret_x) + 1;
  selection.end_column = (selected ? sm[0].end_column : status.caret_x) + 1;
  selection.start_line = selected ? sm[0].start_line : status.caret_y;
  selection.end_line = selected ? sm[0].end_line : status.caret_y;
  selection.new_end_column = scroll_x;
  selection.new_end_line = scroll_y;
  selection.caret_column_after = static_cast<int16_t>(status.caret_x + 1);
  selection.caret_line_after = status.caret_y;
  selection.redo_function = ~uint64_t{0};
  result = document->undo_add_select(&selection);
  return result == static_cast<int>(ERROR_SOFT) ? 0 : result;
}

int page_control::edit_close_action(int place_caret) { return close_transaction(place_caret != 0); }

// ---- The document's change notices ----

namespace {

// The two notices of one write: the area before it (1), and the same area
// after it (2), whose end is where the text after the area begins again.
void record_change(mapped_data* document, compose* layout, uint32_t code, const md_change_s& change) {
  const int32_t start_x = change.region_start_column, start_y = change.region_start_line;
  if (code == 1) {
    int size = 0, attribute_count = 0;
    if (document->get_native_data_size(change.region_end_line, &size, &attribute_count) < 0) size = 0;
    layout->im_tail_bytes = std::max(size - change.region_end_column, 0);
    layout->im_add_change(1, start_x, start_y, change.region_end_column, change.region_end_line);
    return;
  }
  const int32_t end_y = change.region_end_line + (document->get_total_lines() - layout->im_line_count);
  int size = 0, attribute_count = 0;
  if (document->get_native_data_size(end_y, &size, &attribute_count) < 0) size = layout->im_tail_bytes;
  layout->im_add_change(2, start_x, start_y, std::max(size - layout->im_tail_bytes, 0), end_y);
}

// The close notice: the changed section composed again in place, or the
// whole document when the section cannot be found or matters to all of it.
int close_notice(page_control& view) {
  view.is_destroyed = view.edit_busy_saved;
  compose* layout = view.compose_object;
  const bool changed = view.edit_changes_seen;
  view.edit_changes_seen = false;
  // Another view of the document drives its compose object: this one repaints.
  if (layout != nullptr && layout->im_driver != &view) {
    if (changed) view.update_window(1, nullptr);
    return 0;
  }
  if (layout == nullptr) {
    return changed ? view.invalidate_all(pc_detail::INVALIDATE_RECOMPOSE | pc_detail::INVALIDATE_RESTORE_CARET |
                                    pc_detail::INVALIDATE_NO_CANCEL)
                   : 0;
  }
  const int32_t height_before = layout->composed_height;
  const bool recorded = (layout->im_flags & IM_CHANGES) != 0;
  layout->im_close_edit_transaction();
  int result = 0;
  if (layout->im_needs_full_compose()) {
    // Compose all, keeping the caret.
    layout->im_end_transaction();
    layout->im_driver = nullptr;
    result = view.invalidate_all(pc_detail::INVALIDATE_RECOMPOSE | pc_detail::INVALIDATE_RESTORE_CARET |
                            pc_detail::INVALIDATE_NO_CANCEL);
    for (HWND ruler : {view.horizontal_ruler_window, view.vertical_ruler_window})
      if (ruler != nullptr) win::InvalidateRect(ruler, nullptr, FALSE);
    view.update_window(1, nullptr);
    return result;
  }
  if (recorded) {
    // The section's new objects are painted; the changed range is kept for
    // the painter, and one that covers the whole view resets its regions.
    view.cm.last = 0;
    if (layout->im_bias != 0 || layout->composed_height != height_before) view.scrollbar_update();
    const int32_t top = view.scroll_y, bottom = view.scroll_y + view.view_height_lu;
    const int32_t low = std::max(layout->changed_low, top);
    const int32_t high = layout->im_bias != 0 ? bottom : std::min(layout->changed_high, bottom);
    if (layout->changed_any && low <= top && high >= bottom) layout->state_flags |= COMPOSE_MRT_RESET;
  }
  if (layout->state_flags & COMPOSE_MRT_RESET) {
    layout->state_flags &= ~COMPOSE_MRT_RESET;
    view.mrt_reset();
  }
  view.update_window(1, nullptr);
  layout->im_end_transaction();
  layout->im_driver = nullptr;
  return result;
}

}  // namespace

int page_control::edit_file_change_message(wm_packet_s* packet) {
  const uint32_t code = static_cast<uint32_t>(packet->wparam) & 0xF;
  compose* layout = compose_object;
  if (layout != nullptr && layout->im_ignore_notices) return 0;
  const auto* change = reinterpret_cast<const md_change_s*>(packet->lparam);
  switch (code) {
    case 0:
      support::adm_dump_message("int compose::im_open_edit_transaction()", hwnd, WM_MD_CHANGE_NOTICE, packet->wparam,
                                packet->lparam);
      // Busy until the close: no focus, recompose requests or timers.
      edit_busy_saved = is_destroyed;
      is_destroyed = 1;
      edit_changes_seen = false;
      caret_hide();
      // The first page view told drives the document's compose object.
      if (layout != nullptr && (layout->im_driver == nullptr || layout->im_driver == this)) {
        layout->im_driver = this;
        layout->im_open_edit_transaction();
      }
      return 0;
    case 1:
    case 2:
      if (packet->wparam > 0xFFFFFFFFu) return ERROR_PARAMETER;
      edit_changes_seen = true;
      if (layout != nullptr && layout->im_driver == this && change != nullptr && document != nullptr)
        record_change(document, layout, code, *change);
      return 0;
    case 3:
      support::adm_dump_message("int compose::im_close_edit_transaction()", hwnd, WM_MD_CHANGE_NOTICE, packet->wparam,
                                packet->lparam);
      return close_notice(*this);
    default: return 0;
  }
}

// ---- One edit ----

pc_edit::pc_edit(page_control* view_, mapped_data* document_) : view(view_), document(document_) {}

pc_edit::~pc_edit() {
  if (view != nullptr && document != nullptr) view->close_transaction(no_caret == 0);
}

int pc_edit::open_action() {
  if (view == nullptr || document == nullptr) return ERROR_CONDITION;
  return view->open_transaction(&change, "pc_edit::open_action");
}

int pc_edit::write_segment(int move_caret) {
  if (view == nullptr || document == nullptr) {
    mb::internal("pc_edit::write_segment", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  int result = open_action();
  if (result < 0) return result;
  if ((result = document->write_segment(&segment)) < 0) return result;
  result_x = segment.end_column_after;
  result_y = segment.end_line_after;
  if (move_caret) {
    view->status.caret_x = result_x;
    view->status.caret_y = result_y;
  }
  return 0;
}

int pc_edit::compose_update() {
  if (view == nullptr || document == nullptr) {
    mb::internal("pc_edit::compose_update", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  int result = view->close_transaction(true);
  if (result < 0) return result;
  if ((result = open_action()) < 0) {
    if (result == ERROR_CANCEL) return result;
    mb::internal("pc_edit::compose_update", 2, result);
    return ERROR_CONDITION;
  }
  return 0;
}
