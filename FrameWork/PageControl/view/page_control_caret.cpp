// The page view's caret: placing it at a document position through the
// mouse regions the painters registered, showing and hiding the system caret,
// saving and restoring its state, keeping it in the viewport, the marker and
// the caret context record.
#include <algorithm>
#include <cstring>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/PageControl/view/pc_messages.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_pointer.h"
#include "Platform/win/caret.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr int CARET_MIN_WIDTH = 25;
constexpr int CARET_MIN_HEIGHT = 120;
constexpr int CARET_SHORT_DROP = 40;
constexpr int SELECT_OBJECT_MODE = 4;
constexpr int MAX_MARKER_X = 0xFFFFF;
constexpr int32_t SET_CARET_REQUEST_SIZE = 20;

// scroll_y that shows a page y by a reposition mode.
int32_t reposition_scroll(int32_t y, int32_t height, unsigned mode) {
  // With y 8000 and height 4000, mode 1 gives 7500 (y an eighth down the view), mode 2 gives 6000
  // (the middle) and mode 3 gives 4500 (an eighth above the foot). Other modes put y at the top
  // edge.
  int32_t top = y;
  switch (mode) {
    case 1: top = y - height / 8; break;
    case 2: top = y - height / 2; break;
    case 3: top = y + height / 8 - height; break;
    default: break;
  }
  return std::max(top, 0);
}

}  // namespace

pc_region_painter page_control::region_painter = nullptr;

int32_t page_control::composed_height() const { return compose_object ? compose_object->composed_height : 0; }
int32_t page_control::composed_width() const { return compose_object ? compose_object->composed_width : 0; }

bool page_control::caret_allowed() const {
  return !(view_flags & PC_VIEW_READ_ONLY) && hwnd != nullptr && IsWindowEnabled(hwnd) && !is_browse_mode_enabled();
}

// Asks for the whole height of the region to be inside the view; is_caret_pos_on_screen accepts a
// partial overlap. The index must be valid for mrt_table.
bool page_control::region_in_view(int region) const {
  const mouse_region_s& r = mrt_table[static_cast<size_t>(region)];
  return r.a_sy >= scroll_y && r.a_ey <= scroll_y + view_height_lu;
}

int page_control::repaint_view(bool erase) {
  // The regions belong to the previous paint, so they are dropped before the painters register new
  // ones.
  mrt_reset();
  return update_window(erase ? 2 : 1, nullptr);
}

// ---- Placing the caret ----

int page_control::find_usable_region(int* x, int* y, unsigned flags) {
  // 1.
  int region = mrt_find_edit_position(*x, *y);
  // A region in full view ends the search at once, whatever the flags say, so a reposition request
  // does not scroll a position that is already visible.
  if (region >= 0 && region_in_view(region)) return region;
  // 2. The position's object, then its painted region.
  if (compose_object == nullptr) return ERROR_EOD;
  int32_t slot = 0;
  ra_entry_s entry{};
  int result = compose_object->find_object_at_point(*x, *y, &slot, &entry);
  if (result < 0) return result;
  // The position is pulled onto the nearer end of the found entry and handed back through x and y,
  // because the searches below and the caller's entry lookup both work with the adjusted values.
  const bool before = *y < entry.s_line || (*y == entry.s_line && *x < entry.s_pos);
  const bool after = *y > entry.e_line || (*y == entry.e_line && *x >= entry.e_pos);
  if (before) *x = entry.s_pos, *y = entry.s_line;
  else if (after) *x = entry.e_pos, *y = entry.e_line;
  repaint_view(false);
  // The repaint at the unchanged scroll may already have registered the region, and then no
  // scrolling is needed. CARET_ALWAYS_REPOSITION skips this shortcut.
  if (!(flags & CARET_ALWAYS_REPOSITION)) {
    region = mrt_find_edit_position(*x, *y);
    if (region >= 0) return region;
  }
  const unsigned mode = flags & CARET_REPOSITION_MASK;
  // Without a reposition mode the view must stay where it is, so an unpainted position is reported
  // as ERROR_EOD.
  if (mode == 0) return ERROR_EOD;
  scroll_y = reposition_scroll(entry.r_y, view_height_lu, mode);
  // The scroll offset is kept twice, in the view and in status; both have to change before the
  // scroll bar and the repaint use them.
  status.scroll_y = scroll_y;
  scrollbar_update();
  repaint_view(true);
  region = mrt_find_edit_position(*x, *y);
  return region >= 0 ? region : ERROR_EOD;
}

int page_control::set_caret_position(int x, int y, unsigned flags) {
  // 1. and 2.
  const int region = find_usable_region(&x, &y, flags);
  if (region < 0) return region;
  // A copy, so the steps below do not depend on mrt_table staying unchanged while focus moves and
  // the view is invalidated.
  const mouse_region_s found = mrt_table[static_cast<size_t>(region)];
  // 3. An object selected instead of a caret.
  if (found.r_type == MR_IMAGE && status.sel_mode == SELECT_OBJECT_MODE) {
    caret_hide();
    caret_region = region;
    caret_region_type = found.r_type;
    caret_cm_index = caret_cm_index2 = -1;
    caret_ox = -1;
    // The object's number is stored directly when its positions cannot be mapped, so the selection
    // still knows its object.
    if (caret_map_positions(found.ox) < 0) caret_ox = found.ox;
    caret_mode = CARET_OBJECT_SELECTED;
    invalidate_object(found.ox, 0);
    return update_position_info(0);
  }
  // 4. The region's object and the entry of the position.
  caret_ox = -1;
  int result = caret_map_positions(found.ox);
  if (result < 0) return result;
  // Relies on the entries being ordered by line, then column. The last entry is the default for a
  // position beyond all of them, and an empty map gives -1, refused after the loop. With entries
  // at columns 0, 5 and 9 of a line, column 7 stops at 9 and steps back to 5.
  int index = cm.last - 1;
  for (int i = 0; i < cm.last; ++i) {
    const cm_entry_s& e = cm.entries[static_cast<size_t>(i)];
    if (e.y_file > y) {
      index = std::max(i - 1, 0);
      break;
    }
    if (e.y_file == y && e.x_file == x) {
      index = i;
      break;
    }
    if (e.y_file == y && e.x_file > x) {
      index = std::max(i - 1, 0);
      break;
    }
  }
  if (index < 0) return ERROR_EOD;
  // 5.
  if (!(flags & CARET_NO_FOCUS)) {
    // SetFocus runs the focus handlers before it returns, so the caret is created after they have
    // finished.
    if (GetFocus() != hwnd) SetFocus(hwnd);
    caret_show(index);
  }
  // 6. The caret snaps to the mapped position.
  const cm_entry_s& e = cm.entries[static_cast<size_t>(index)];
  // Stored even if caret_show declined to draw, and also under CARET_NO_FOCUS, so the logical
  // position does not depend on a visible caret.
  status.caret_x = e.x_file;
  status.caret_y = e.y_file;
  caret_region_type = found.r_type;
  caret_region = region;
  caret_cm_index = index;
  return update_position_info(flags);
}

// A -1 in either coordinate keeps the stored position. The zero flags mean no scrolling, so a
// position that gets no region in the current view returns an error.
int page_control::update_caret(int x, int y) {
  if (x != -1 && y != -1) status.caret_x = x, status.caret_y = y;
  return set_caret_position(status.caret_x, status.caret_y, 0);
}

int page_control::get_caret_pos(int* x, int* y) {
  if (x) *x = status.caret_x;
  if (y) *y = status.caret_y;
  return 0;
}

int page_control::set_caret_position_pcm_message(wm_packet_s* packet) {
  auto* request = reinterpret_cast<pc_set_caret_s*>(packet->lparam);
  if (request == nullptr || xString::is_bad_write_pointer(request, sizeof *request)) return ERROR_CONDITION;
  // The size field serves as the layout check for the caller's structure, and is tested before any
  // other field is read or written.
  if (request->size != SET_CARET_REQUEST_SIZE) {
    mb::internal("page_control::set_caret_position_message", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  mrt_reset();
  // The position held inside the document, written back.
  const int lines = document != nullptr ? document->get_total_lines() : 0;
  // With 10 lines, y is held to 0 through 9. Without a document both the line count and size stay
  // 0, so x and y become 0.
  request->y = request->y < 0 ? 0 : std::min(request->y, std::max(lines - 1, 0));
  int size = 0, attributes = 0;
  if (document != nullptr && lines > 0) document->get_native_data_size(request->y, &size, &attributes);
  request->x = std::clamp(request->x, 0, std::max(size, 0));
  // Selecting an object needs no painted region: the position is recorded directly and the object
  // comes from the layout. If none is found, the mode and position are still set while caret_ox
  // keeps its old value.
  if (request->mode == SELECT_OBJECT_MODE) {
    caret_mode = CARET_OBJECT_SELECTED;
    status.caret_x = request->x;
    status.caret_y = request->y;
    int32_t slot = 0;
    ra_entry_s entry{};
    if (compose_object != nullptr && compose_object->find_object_at_point(request->x, request->y, &slot, &entry) >= 0) {
      caret_ox = entry.ox;
      caret_region_type = MR_IMAGE;
    }
    return update_position_info(0);
  }
  const int result = set_caret_position(request->x, request->y, request->flags);
  // Positive results are folded into 0, so the sender sees either an error or plain success.
  return result < 0 ? result : 0;
}

// ---- The system caret ----

int page_control::place_system_caret(int index, bool dragging) {
  const cm_entry_s& e = cm.entries[static_cast<size_t>(index)];
  // The application's keyboard state word: 0 there is overtype.
  const auto* state_word = reinterpret_cast<const int32_t*>(keyboard_state);
  // A missing or unreadable state word counts as insert mode.
  const bool overtype = state_word != nullptr && !xString::is_bad_read_pointer(state_word, 4) && *state_word == 0;
  pc_caret_shape_s shape{};
  int32_t reach = caret_height;
  // For a caret_height of 400, dragging in overtype gives a shape 100 wide and 120 high, reaching
  // 200 below caret_top. The other cases give 25 by 400 with the full reach.
  if (dragging && overtype) {
    shape.width = caret_height / 4;
    shape.height = std::max(CARET_MIN_HEIGHT, caret_height / 4);
    reach = caret_height / 2;
  } else {
    shape.width = std::max(CARET_MIN_WIDTH, caret_height / 40);
    shape.height = std::max(CARET_MIN_HEIGHT, caret_height);
  }
  shape.grey = dragging || overtype;
  shape.x = e.x_pos - shape.width / 2;
  // The caret's foot stands on the object's foot, 40 lower for a short one.
  int32_t foot = caret_top + reach;
  // With a caret_height of 80 the shape is raised to 120 high; the extra 40 puts the foot at
  // caret_top + 120, so its top still meets caret_top in the usual case.
  if (caret_height < CARET_MIN_HEIGHT) foot += CARET_SHORT_DROP;
  shape.y = foot - shape.height;
  caret_shape = shape;
  // pixel_lu converts layout units to pixels. The lower bound of 1 prevents a division by zero,
  // and the bounds on the results keep a thin caret at least one pixel wide and high.
  const int32_t unit = std::max(pixel_lu, 1);
  // A bitmap handle of 1 asks Windows for a grey caret. CreateCaret replaces any earlier caret and
  // leaves the new one hidden, hence the ShowCaret call afterwards.
  CreateCaret(hwnd, shape.grey ? reinterpret_cast<HBITMAP>(1) : nullptr, std::max(shape.width / unit, 1),
              std::max(shape.height / unit, 1));
  SetCaretPos(shape.x / unit, shape.y / unit);
  ShowCaret(hwnd);
  return 0;
}

int page_control::caret_show(int index) {
  // Declining to show is not an error: the result is 0 and caret_mode keeps its value, so callers
  // needing to know must look at caret_mode.
  if (!caret_allowed() || index < 0 || index >= cm.last) return 0;
  place_system_caret(index, false);
  if (horizontal_ruler_window != nullptr)
    SendMessageA(horizontal_ruler_window, HRM_SET_CARET_MARKER, static_cast<WPARAM>(cm.entries[static_cast<size_t>(index)].x_pos), 0);
  caret_mode = CARET_SHOWN;
  return 0;
}

int page_control::show_dragging_caret(int index) {
  if (!caret_allowed() || index < 0 || index >= cm.last) return 0;
  place_system_caret(index, true);
  caret_mode = CARET_DROP;
  return 0;
}

int page_control::caret_hide() {
  if (!caret_allowed()) return 0;
  // HideCaret calls accumulate in Windows, and each needs its own ShowCaret. Switching on
  // caret_mode and then setting CARET_HIDDEN keeps a second call from hiding twice.
  switch (caret_mode) {
    case CARET_SHOWN:
      if (horizontal_ruler_window != nullptr)
        SendMessageA(horizontal_ruler_window, HRM_SET_CARET_MARKER, static_cast<WPARAM>(-1), 0);
      HideCaret(hwnd);
      break;
    case CARET_DROP: HideCaret(hwnd); break;
    case CARET_OBJECT_SELECTED:
      // A selected object has no system caret, so it is invalidated to be redrawn without its
      // selection.
      if (caret_ox > 1) invalidate_object(caret_ox, 0);
      break;
    default: break;
  }
  caret_mode = CARET_HIDDEN;
  return 0;
}

// The values are matched to the structure's members by position, caret_y before caret_x, so the
// two orders must change together. caret_mode and the scroll offsets are not part of the saved
// state.
int page_control::caret_state_save(::caret_state_s* state) {
  *state = {status.caret_y, status.caret_x, caret_region, caret_region_type, caret_cm_index, caret_cm_index2, caret_ox};
  return 0;
}

int page_control::caret_state_restore(::caret_state_s* state) {
  status.caret_y = state->caret_y;
  status.caret_x = state->caret_x;
  caret_region = state->caret_region;
  caret_region_type = state->caret_region_type;
  caret_cm_index = state->caret_cm_index;
  caret_cm_index2 = state->caret_cm_index2;
  // By now the other fields are restored; ERROR_EOD says there is no object whose positions could
  // be mapped again. This call does not show the caret either.
  if (state->caret_ox == -1) return ERROR_EOD;
  caret_ox = -1;
  return caret_map_positions(state->caret_ox);
}

// ---- The viewport ----

int page_control::adjust_viewport_to_caret() {
  // A selected object has no caret to follow, so the view stays put.
  if (caret_mode == CARET_OBJECT_SELECTED) return 0;
  unsigned flags = 0;
  if (caret_ox > 0 && compose_object != nullptr) {
    ro_box_s record{};
    record.size = RO_BOX_SIZE;
    int result = compose_object->get_object(caret_ox, &record);
    if (result < 0) return result;
    const int32_t y = record.a_y, h = record.height;
    // A view lower than the caret cannot hold it whole, so any overlap with the object is enough
    // there. Otherwise the object must fit in the view completely.
    if (view_height_lu < caret_height) {
      if (y + h > scroll_y && y < scroll_y + view_height_lu) return 0;
    } else if (y >= scroll_y && y + h <= scroll_y + view_height_lu) {
      return 0;
    }
    // An object above the view is brought near the top, any other near the foot, which keeps the
    // scroll short in both directions.
    flags = y < scroll_y ? CARET_ALWAYS_REPOSITION | 1 : CARET_ALWAYS_REPOSITION | 3;
  } else {
    // Without a caret object the stored position decides, and the mode found for it serves as the
    // flags.
    int mode = 2;
    int result = get_viewport_reposition_mode(status.caret_x, status.caret_y, &mode);
    if (result < 0) return result;
    flags = static_cast<unsigned>(mode);
  }
  return set_caret_position(status.caret_x, status.caret_y, flags);
}

int page_control::get_viewport_reposition_mode(int x, int y, int* mode) {
  *mode = 2;
  if (compose_object == nullptr) return ERROR_EOD;
  int32_t slot = 0;
  ra_entry_s entry{};
  int result = compose_object->find_object_at_point(x, y, &slot, &entry);
  if (result < 0) return result;
  // With scroll_y 1000 and a view of 4000, an entry at 800 with height 300 gives mode 1, and one
  // at 4900 gives mode 3 because it ends at 5200. An entry crossing both edges ends as 3, since
  // the second test overwrites the first.
  if (entry.r_y < scroll_y) *mode = 1;
  if (entry.r_y + entry.height > scroll_y + view_height_lu) *mode = 3;
  return 0;
}

// Scrolls to a position without moving the caret. Mode 0 forbids scrolling and returns success
// even if the position is out of view.
int page_control::adjust_viewport(int x, int y, int mode) {
  const int region = mrt_find_edit_position(x, y);
  if ((region >= 0 && region_in_view(region)) || mode == 0) return 0;
  if (compose_object == nullptr) return ERROR_EOD;
  int32_t slot = 0;
  ra_entry_s entry{};
  int result = compose_object->find_object_at_point(x, y, &slot, &entry);
  if (result < 0) return result;
  scroll_y = status.scroll_y = reposition_scroll(entry.r_y, view_height_lu, static_cast<unsigned>(mode));
  scrollbar_update();
  repaint_view(true);
  return 0;
}

int page_control::scroll_horizontally_to_caret(int32_t delta) {
  // Read before caret_hide, which changes caret_mode and would lose the answer.
  const bool shown = caret_mode == CARET_SHOWN;
  caret_hide();
  scroll_x += delta;
  status.scroll_x = scroll_x;
  scrollbar_update();
  repaint_view(true);
  for (HWND ruler : {horizontal_ruler_window, vertical_ruler_window}) {
    if (ruler == nullptr) continue;
    InvalidateRect(ruler, nullptr, FALSE);
    UpdateWindow(ruler);
  }
  // The entries' x_pos values are relative to the view and are out of date after the scroll, so
  // they are mapped again before the caret is drawn from them.
  int result = caret_map_remap();
  if (result < 0) return result;
  if (shown) caret_show(caret_cm_index);
  return 0;
}

// ERROR_EOD also means that no scrolling was needed. With x_pos -100 and a view 8000 wide, delta
// is -1100 and the caret lands at 1000, an eighth from the left edge.
int page_control::adjust_viewport_left() {
  if (caret_cm_index < 0 || caret_cm_index >= cm.last) return ERROR_EOD;
  const int32_t x_pos = cm.entries[static_cast<size_t>(caret_cm_index)].x_pos;
  if (x_pos >= 0) return ERROR_EOD;
  return scroll_horizontally_to_caret(x_pos - view_width_lu / 8);
}

int page_control::adjust_viewport_right() {
  if (caret_cm_index < 0 || caret_cm_index >= cm.last) return ERROR_EOD;
  const int32_t x_pos = cm.entries[static_cast<size_t>(caret_cm_index)].x_pos;
  // The scroll starts a margin before the right edge. In a view 8000 wide, x_pos 7900 is past the
  // limit of 7760 (7940 with track width); delta is 900 and the caret lands at 7000.
  if (x_pos < view_width_lu - (is_track_width() ? 60 : 240)) return ERROR_EOD;
  const int32_t delta = x_pos + view_width_lu / 8 - view_width_lu;
  // In a narrow view the margin can exceed an eighth of the width and make delta negative; the
  // bound stops a move to the right from scrolling left.
  return scroll_horizontally_to_caret(std::max(delta, 0));
}

int page_control::is_caret_pos_on_screen(int x, int y) {
  if (x == -1 || y == -1) x = status.caret_x, y = status.caret_y;
  const int region = mrt_find_edit_position(x, y);
  if (region < 0) return 0;
  const mouse_region_s& r = mrt_table[static_cast<size_t>(region)];
  return r.a_ey >= scroll_y && r.a_sy <= scroll_y + view_height_lu ? 1 : 0;
}

// ---- The marker ----

int page_control::set_marker_position(int x, int y) {
  // A -1 in either coordinate switches the marker off and leaves its last position stored.
  if (x == -1 || y == -1) {
    marker_on = false;
    return 0;
  }
  // Column and line failures have separate negative codes. Without a document the line count is 0,
  // so every line is refused.
  if (x > MAX_MARKER_X) return static_cast<int>(0x80000001u);
  const int lines = document != nullptr ? document->get_total_lines() : 0;
  if (y < 0 || y >= lines) return static_cast<int>(0x80000002u);
  marker_x = x;
  marker_y = y;
  marker_on = true;
  return 0;
}

int page_control::set_marker_position_messages(wm_packet_s* packet) {
  const auto* given = reinterpret_cast<const int32_t*>(packet->lparam);
  int result = 0;
  // A null pointer in the message is the request to switch the marker off; otherwise it points to
  // two 32-bit values, x then y.
  if (given == nullptr) {
    result = set_marker_position(-1, -1);
  } else {
    if (xString::is_bad_read_pointer(given, 8)) return ERROR_CONDITION;
    result = set_marker_position(given[0], given[1]);
  }
  if (result < 0) return result;
  repaint_view(false);
  return 0;
}

// ---- The caret's context ----

int page_control::get_context(page_view_context_s* context) {
  // Cleared first, so the error returns leave an all-zero record instead of the caller's old
  // contents.
  std::memset(context, 0, sizeof *context);
  if (caret_ox < 2 || compose_object == nullptr) return ERROR_EOD;
  ro_box_s record{};
  record.size = RO_BOX_SIZE;
  int result = compose_object->get_object(caret_ox, &record);
  if (result < 0) return result;
  if (record.flags & 0x1000) context->flags |= 0x1;
  // The second flag depends on the first: record flags of 0x3000 give 0x3, while 0x2000 alone
  // gives 0.
  if ((record.flags & 0x1000) && (record.flags & 0x2000)) context->flags |= 0x2;
  context->caret_x = status.caret_x;
  context->caret_y = status.caret_y;
  context->table_id = record.table_id;
  context->table_depth = record.table_depth;
  context->table_row = record.table_row;
  context->table_column = record.table_column;
  return 0;
}
