// The grid's column heading, row heading and corner windows: captions and
// their frames, selection highlight, the sort mark, resizing and pressing
// with the mouse (modal drags), and the notifications to the grid.
#include "FrameWork/Dialog/grid/heading_controls.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Dialog/grid/grid_detail.h"
#include "FrameWork/Dialog/grid/dialog_templates.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_column_letters.h"
#include "FrameWork/Support/ui/drag.h"
#include "FrameWork/Support/ui/gdi_object.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/font_metrics.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
using namespace grid_detail;

namespace {

// Each window procedure builds its object on WM_CREATE, finds it again through the window's user
// data and hands it later messages as packets. The column and row headings own no column or row
// records: they point at the grid's own arrays, handed over by messages 3085, 3088 and 3090, which
// refuse other pointers. Drags write widths, heights and flags straight into those arrays and
// report to the grid through notify(). Painting and hit testing read the same arrays, so layout()
// has to run after a column's width or caption changes.
constexpr LRESULT DONE = 0x20000000;
// How near an edge, in pixels, the pointer must be for the hit tests to report a resize zone.
constexpr int COLUMN_EDGE = 5, ROW_EDGE = 3;

// Shared window procedure for the three classes. T must be the class the window was registered
// for, because the user data is cast to T without a check of its kind.
template <typename T>
LRESULT heading_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  wm_packet_s packet{window, message, wparam, lparam, nullptr, static_cast<uint32_t>(wparam),
                     static_cast<uint32_t>(lparam), 0};
  if (message == WM_CREATE) {
    auto* object = new T();
    LRESULT result = object->message_dispatch(&packet);
    if (result < 0) {
      // The slot is emptied before the delete, so the messages Windows sends while it tears down
      // the refused window find no object and get default handling. Returning -1 from WM_CREATE is
      // what makes the creation fail.
      if (GetWindowLongPtrA(window, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(object))
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      delete object;
      return -1;
    }
    return result;
  }
  auto* object = reinterpret_cast<T*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  // Messages sent before WM_CREATE, such as WM_NCCREATE, arrive while the slot is still empty.
  if (!object || !wfc::is_valid_class(object)) return DefWindowProcA(window, message, wparam, lparam);
  return object->message_dispatch(&packet);
}

// The heading's font: its own (WM_SETFONT), else the theme's dialog font,
// else one made once from the platform's default face.
HFONT heading_font(HFONT own) {
  if (own) return own;
  if (theme* look = shared_theme()) return look->getfont(0);
  static HFONT made = [] {
    platform::font_request_s request{};
    platform::font_info_s info{};
    platform::get_font_info(platform::default_font(), &request, &info);
    return CreateFontA(request.height, 0, 0, 0, request.weight, 0, 0, 0, 0, 0, 0, 0, 0, request.face);
  }();
  return made;
}

// Stock cursors are named by a small number passed in place of a string pointer, with a null
// module.
HCURSOR cursor(uintptr_t id) { return LoadCursorA(nullptr, reinterpret_cast<const char*>(id)); }

// The resize pointers "GRIP_CUR_V" (columns) and "GRIP_CUR_H" (rows) from
// the library's cursor table, loaded on first use; the stock sizing shapes
// when the table lacks them.
HCURSOR grip_cursor(bool rows) {
  static HCURSOR column_grip = nullptr, row_grip = nullptr;
  HCURSOR& grip = rows ? row_grip : column_grip;
  // A load that fails leaves the handle null, so the next call tries again. Calling module() first
  // matters, as it runs the cursor registration before the lookup.
  if (!grip) grip = LoadCursorA(dialog_templates::module(), rows ? "GRIP_CUR_H" : "GRIP_CUR_V");
  return grip ? grip : cursor(rows ? IDC_SIZENS : IDC_SIZEWE);
}

COLORREF theme_color(int index, COLORREF fallback) {
  theme* look = shared_theme();
  return look ? look->getsyscolor(index) : fallback;
}

// A resize drag: the width (height) follows the pointer's travel.
class size_tracker : public drag {
 public:
  // `rows` decides which class size() and apply() cast the heading to, so it must be true for a
  // row_control and false for a column_control.
  size_tracker(grid_heading* heading, int item, int start, bool rows)
      : heading_(heading), item_(item), start_(start), rows_(rows) {}
  int drag_begin() override {
    // While this bit is set, mouse_move_message() returns early and leaves the grip pointer alone.
    heading_->heading_state |= HC_RESIZING;
    // A column's notification packs the width above the index: column 3 at width 80 gives
    // 0x500003. A row's carries the index alone.
    heading_->notify(2, rows_ ? item_ : (int64_t(start_) << 16) | item_);
    return 0;
  }
  int drag_move() override {
    // Travel is measured from the press, not from the last move, so rounding or limits do not add
    // up. A column 80 wide pressed at x 200 and dragged to 230 becomes 110.
    int travel = rows_ ? current_point.y - start_point.y : current_point.x - start_point.x;
    apply(start_ + travel);
    // Running notifications go out only when the window has style bit 0x4000; without it the grid
    // hears of the drag at its start and end.
    if (heading_->window_style & 0x4000) heading_->notify(3, rows_ ? item_ : (int64_t(size()) << 16) | item_);
    return 0;
  }
  int drag_end() override {
    // For rows, code 5 carries the new height above the index and goes out before code 4, which
    // has only the row. The resizing bit is still set while the grid handles both.
    if (rows_) heading_->notify(5, (int64_t(size()) << 16) | item_);
    heading_->notify(4, rows_ ? item_ : (int64_t(size()) << 16) | item_);
    heading_->heading_state &= ~HC_RESIZING;
    return 1;
  }

 private:
  // Reads the size back from the array, so notifications report what apply() really stored after
  // its limits. An index no longer in the array reads as 0.
  int size() const {
    if (rows_) {
      auto* rows = static_cast<row_control*>(heading_)->rows;
      return rows && item_ < static_cast<int>(rows->size()) ? (*rows)[static_cast<size_t>(item_)].height : 0;
    }
    auto* columns = static_cast<column_control*>(heading_)->columns;
    return columns && item_ < static_cast<int>(columns->size()) ? (*columns)[static_cast<size_t>(item_)].width : 0;
  }
  void apply(int value) {
    if (rows_) {
      auto* rows = static_cast<row_control*>(heading_)->rows;
      if (!rows || item_ >= static_cast<int>(rows->size())) return;
      // Heights are stored in 16 bits, so values that would wrap are caught here. Dragging a row
      // of height 20 up by 30 gives -10, stored as 0, and paint_message() then skips rows the grid
      // lists with no height.
      if (value < 0 || value >= 0xFFF1) value = 0;
      (*rows)[static_cast<size_t>(item_)].height = static_cast<uint16_t>(value);
      if (data_control* g = heading_->grid()) g->sheet->row_update_positions();
    } else {
      auto* heading = static_cast<column_control*>(heading_);
      if (!heading->columns || item_ >= static_cast<int>(heading->columns->size())) return;
      (*heading->columns)[static_cast<size_t>(item_)].width = std::max(value, 0);
      // Columns to the right start where this one ends, so their positions must be worked out
      // again before the repaint.
      heading->layout();
    }
    InvalidateRect(heading_->hwnd, nullptr, FALSE);
    UpdateWindow(heading_->hwnd);
  }
  grid_heading* heading_;
  int item_, start_;
  bool rows_;
};

// A press: a click, or a move once the pointer travels more than 5 pixels
// where dragging is allowed.
class press_tracker : public drag {
 public:
  // `flags` points into a column or row record, and the tracker writes through it until the drag
  // ends; the array must not be reallocated meanwhile.
  press_tracker(grid_heading* heading, uint32_t* flags, uint32_t pressed_bit, bool press, bool move)
      : heading_(heading), flags_(flags), bit_(pressed_bit), press_(press), move_(move) {}
  int drag_begin() override {
    *flags_ |= bit_;
    repaint();
    return 0;
  }
  int drag_move() override {
    // Leaving the window before a move has begun lifts the pressed look, and coming back restores
    // it, as with a push button.
    bool outside = (drag_flags & OUTSIDE_CLIENT) != 0;
    if (outside && !moving) *flags_ &= ~bit_;
    else if (!outside && press_) *flags_ |= bit_;
    // Either axis is enough. Pressed at x 100, the pointer may reach 105 and still count as a
    // click; at 106 the move starts, and it stays a move even if the pointer returns.
    if (move_ && !moving &&
        (std::abs(current_point.x - start_point.x) > 5 || std::abs(current_point.y - start_point.y) > 5)) {
      moving = true;
      heading_->heading_state |= HC_MOVING;
    }
    repaint();
    return 0;
  }
  int drag_end() override {
    *flags_ &= ~bit_;
    heading_->heading_state &= ~HC_MOVING;
    // A click needs a release inside the window with no move begun. The button-down handlers read
    // this once drag_n_track() has returned.
    clicked = !moving && !(drag_flags & OUTSIDE_CLIENT);
    repaint();
    return 1;
  }
  bool moving = false, clicked = false;

 private:
  void repaint() {
    InvalidateRect(heading_->hwnd, nullptr, FALSE);
    UpdateWindow(heading_->hwnd);
  }
  grid_heading* heading_;
  uint32_t* flags_;
  uint32_t bit_;
  bool press_, move_;
};

// `mode` 0x800 centres the caption, 0xC00 sets it right and other values set it left.
// `extra_right` moves right-aligned text clear of the sort mark: a cell ending at 100 with 8 extra
// puts the text's right end at 88.
void draw_caption(gdi_object* gdi, const RECT& cell, const char* text, uint32_t mode, bool pressed, int extra_right) {
  const int length = static_cast<int>(std::strlen(text));
  if (length == 0) return;
  const int height = std::max(gdi->text_measure_height(), 1);
  // Centres the line in height: a cell from 0 to 20 with text 12 high starts at 4.
  int x = cell.left + 4, y = cell.top + (cell.bottom - cell.top - height) / 2;
  if (mode == 0x800) {
    gdi->text_set_align(TA_CENTER_);
    x = cell.left + (cell.right - cell.left) / 2;
  } else if (mode == 0xC00) {
    gdi->text_set_align(TA_RIGHT_);
    x = cell.right - 4 - extra_right;
  } else {
    gdi->text_set_align(TA_LEFT_);
  }
  // One pixel down and right makes the caption seem to sink with the frame.
  if (pressed) ++x, ++y;
  RECT clip = cell;
  std::string copy(text);
  gdi->text_draw_utf(x, y, copy.data(), length, &clip, ETO_CLIPPED, nullptr);
}

}  // namespace

// ---- What the three windows share ----

grid_heading::grid_heading() {
  third_color = theme_color(26, 0);
  background_mode = 0;
}

// Looked up anew at each call and may be null, so callers test it before reaching for the sheet.
data_control* grid_heading::grid() const { return data_control::from_window(parent_window); }

// Sends WM_COMMAND with the code in the high word and the control's id in the low word: code 3
// from id 100 gives 0x30064. The value takes the place where Windows controls put their handle.
// SendMessageA returns only after the grid has handled it, so the grid may have changed shared
// data by then.
int grid_heading::notify(int code, int64_t value) {
  WPARAM wparam = (static_cast<WPARAM>(static_cast<uint16_t>(code)) << 16) | static_cast<uint16_t>(GetDlgCtrlID(hwnd));
  return static_cast<int>(SendMessageA(parent_window, WM_COMMAND, wparam, static_cast<LPARAM>(value)));
}

LRESULT grid_heading::set_font_message(wm_packet_s* p) {
  font = reinterpret_cast<HFONT>(p->wparam);
  InvalidateRect(hwnd, nullptr, FALSE);
  return 0;
}

// The object must come from new, as heading_proc makes it, and must not be touched after this
// returns. Emptying the slot first sends later messages to default handling.
LRESULT grid_heading::destroy_class_message(wm_packet_s* p) {
  if (GetWindowLongPtrA(p->hwnd, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(this))
    SetWindowLongPtrA(p->hwnd, GWLP_USERDATA, 0);
  delete this;
  return 0;
}

LRESULT grid_heading::link_message(wm_packet_s* p) {
  // Copies the pointers, not what they point at: the selection, its kind and the caret stay the
  // giver's and must outlive the link. A null argument keeps the link as it was.
  if (auto* given = reinterpret_cast<const dc_header_link_s*>(p->lparam)) link = *given;
  return 0;
}

// wparam picks the colour: 0 resets, 1 is the background, 2 the text, 3 the third colour. The
// corner draws no text, so it accepts 2 and changes nothing.
LRESULT grid_heading::colour_message(wm_packet_s* p, bool corner) {
  switch (p->wparam) {
    case 0:
      back_color = 0xFF000000u;
      text_color = 0;
      third_color = theme_color(26, 0);
      break;
    case 1: back_color = p->lparam32; break;
    case 2:
      if (!corner) text_color = p->lparam32;
      break;
    case 3: third_color = p->lparam32; break;
    default: return static_cast<int>(ERROR_PARAMETER | 2);
  }
  InvalidateRect(hwnd, nullptr, FALSE);
  return DONE;
}

void grid_heading::fill_background(gdi_object* gdi, const RECT& all) {
  RECT r = all;
  // A real colour has a zero high byte, so 0xFF000000 can stand for "none set" and selects the
  // theme's colour.
  if (!(back_color & 0xFF000000u)) gdi->fill_rect(&r, back_color);
  else gdi->fill_rect(&r, theme_color(15, 0xF0F0F0));
}

// Returns true only when there are captions to draw. With no array attached the background is
// still filled, so the window does not keep old pixels; with an empty client area nothing is
// drawn.
bool grid_heading::start_paint(gdi_object* gdi, bool has_array) {
  gdi->set_up_for_paint(hwnd);
  if (client_width <= 0 || client_height <= 0) return false;
  gdi->set_up_paint_buffer(nullptr);
  gdi->origin_x = gdi->origin_y = 0;
  RECT all{0, 0, client_width, client_height};
  fill_background(gdi, all);
  if (!has_array) return false;
  gdi->set_font(heading_font(font));
  gdi->text_refresh_metrics();
  gdi->text_set_color(text_color);
  return true;
}

// The selection's (or, without one, the caret's) mark on a caption.
void grid_heading::highlight(gdi_object* gdi, const RECT& cell, int line, bool rows) {
  if (!highlighting()) return;
  const std::vector<ds_select_s>* selection = link.selection;
  const int kind = link.select_kind ? *link.select_kind : DS_SELECT_NONE;
  RECT fill = cell;
  if (selection && !selection->empty()) {
    bool selected = false;
    for (const ds_select_s& s : *selection) selected = selected || (rows ? s.row : s.column) == line;
    // Selecting whole rows leaves column captions unmarked, and whole columns leave row captions
    // unmarked, since every caption across would light up. A caption whose own whole line is
    // selected gets colour 107, one merely crossed by selected cells 101.
    if (selected && kind != (rows ? DS_SELECT_COLUMNS : DS_SELECT_ROWS))
      gdi->fill_rect(&fill, theme_color(kind == (rows ? DS_SELECT_ROWS : DS_SELECT_COLUMNS) ? 107 : 101, 0xFFE0C0));
    // Any selection at all hides the caret's mark, even when this line is not part of it.
    return;
  }
  int32_t* caret = rows ? link.caret_row : link.caret_column;
  if (caret && *caret == line) gdi->fill_rect(&fill, theme_color(101, 0xFFE0C0));
}

void grid_heading::frame(gdi_object* gdi, const RECT& r, bool pressed) {
  const COLORREF dark = theme_color(21, 0x404040), light = theme_color(20, 0xFFFFFF), shadow = theme_color(16, 0xA0A0A0);
  // Style bit 0x8000 gives flat cells: a right and a bottom line only, the same whether pressed or
  // not.
  if (window_style & 0x8000) {
    gdi->line(r.right - 1, r.top, r.right - 1, r.bottom, 1, dark);
    gdi->line(r.left, r.bottom - 1, r.right, r.bottom - 1, 1, dark);
    return;
  }
  gdi->line(r.left, r.bottom - 1, r.right - 1, r.bottom - 1, 1, dark);
  gdi->line(r.right - 1, r.top, r.right - 1, r.bottom, 1, dark);
  gdi->line(r.left, r.top, r.right - 1, r.top, 1, pressed ? shadow : light);
  gdi->line(r.left, r.top, r.left, r.bottom - 1, 1, pressed ? shadow : light);
  // The inner shadow is what makes the cell look raised, so a pressed cell goes without it.
  if (!pressed) {
    gdi->line(r.left + 1, r.bottom - 2, r.right - 2, r.bottom - 2, 1, shadow);
    gdi->line(r.right - 2, r.top + 1, r.right - 2, r.bottom - 1, 1, shadow);
  }
}

// ---- Column heading ----

LRESULT column_control::message_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return heading_proc<column_control>(window, message, wparam, lparam);
}

// The smaller of the sheet's count and the array's size, so an index below it is valid in both.
// Without a grid or an array it is 0, which makes the loops over columns do nothing.
int column_control::column_count() const {
  data_control* g = grid();
  if (!g || !columns) return 0;
  return std::min(g->sheet->column_count, static_cast<int>(columns->size()));
}

// Measures each caption and assigns each column its left edge. Hidden and zero-width columns get a
// position but take no room: widths 50, hidden, 30 start at 0, 52 and 52, and the sheet's width
// becomes 84.
int column_control::layout() {
  if (!columns) return ERROR_SOFT;
  gdi_object gdi;
  HDC dc = GetDC(hwnd);
  gdi.set_up_dc(dc, client_width, client_height);
  gdi.set_font(heading_font(font));
  gdi.text_refresh_metrics();
  int x = 0, tallest = 0;
  for (int c = 0; c < column_count(); ++c) {
    ds_column_s& column = (*columns)[static_cast<size_t>(c)];
    // The stored name is cut at its last byte first, since strlen below needs an end.
    column.name[sizeof column.name - 1] = 0;
    int length = static_cast<int>(std::strlen(column.name));
    column.text_width = length ? gdi.text_measure_width(column.name, length) : 0;
    if (length) tallest = std::max(tallest, gdi.text_measure_height());
    column.x_position = x;
    if (!(column.flags & DS_CC_HIDDEN) && column.width != 0) x += column.width + 2;
  }
  ReleaseDC(hwnd, dc);
  caption_height = tallest ? tallest : client_height;
  total_width = x - 5;
  if (data_control* g = grid()) g->sheet->sheet_width = static_cast<uint32_t>(std::max(x, 0));
  return 0;
}

// Takes a window x and returns the column or -1; zone is 0 inside, 1 near the left edge, 2 near
// the right. A column at 52 with width 50 ends at 104: x 52 to 56 is zone 1 and 99 to 103 zone 2,
// reaching 109 if no column follows.
int column_control::hit_test(int x, int* zone) const {
  *zone = 0;
  const int count = column_count();
  if (count == 0) return -1;
  x += offset;
  int found = -1;
  for (int c = 0; c < count; ++c) {
    const ds_column_s& column = (*columns)[static_cast<size_t>(c)];
    if (column.flags & DS_CC_HIDDEN) continue;
    // Positions never decrease, so the last match wins; a zero-width column therefore yields to
    // the visible one that starts at the same place.
    if (column.x_position <= x) found = c;
  }
  if (found < 0) return -1;
  const ds_column_s& column = (*columns)[static_cast<size_t>(found)];
  const int right = column.x_position + column.width + 2;
  if (x > right + COLUMN_EDGE) return -1;
  // Column 0 has no left neighbour to resize, so it never reports zone 1.
  if (found > 0 && x - column.x_position < COLUMN_EDGE) *zone = 1;
  else if (right - x <= COLUMN_EDGE) *zone = 2;
  return found;
}

void column_control::caption_of(int column, char* out, size_t size) const {
  const ds_column_s& entry = (*columns)[static_cast<size_t>(column)];
  // Letters appear only when the name is empty and the flag asks for them; an empty name without
  // the flag stays blank.
  if (entry.name[0] == 0 && (entry.flags & DS_CC_DEFAULT_NAME)) {
    char letters[16] = {};
    xString::int_to_alpha_ob(column, letters);
    std::snprintf(out, size, "%s", letters);
    return;
  }
  std::snprintf(out, size, "%.255s", entry.name);
}

LRESULT column_control::private_message(wm_packet_s* p, int* code) {
  *code = 0;
  switch (p->message) {
    case 2472: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case 3073: {
      if (!columns) return static_cast<int>(ERROR_SOFT);
      layout();
      InvalidateRect(hwnd, nullptr, FALSE);
      return 1;
    }
    case 3075: return column_count();
    case 3077: {
      if (!columns) return static_cast<int>(ERROR_SOFT);
      auto* out = reinterpret_cast<ds_column_s*>(p->lparam);
      if (!out) return static_cast<int>(ERROR_PARAMETER | 2);
      // Writes column_count() records, so the caller's buffer must hold that many; message 3075
      // gives the number.
      std::copy_n(columns->begin(), column_count(), out);
      return column_count();
    }
    case 3079: return 0;
    case 3081: {
      auto column = static_cast<int64_t>(p->wparam);
      if (column < 0 || column >= column_count()) return static_cast<int>(ERROR_RANGE | 1);
      const char* text = reinterpret_cast<const char*>(p->lparam);
      if (client_height > 1) {
        ds_column_s& entry = (*columns)[static_cast<size_t>(column)];
        // A null text clears the name. Longer text is cut at 255 bytes, and the zero is added by
        // hand because memcpy does not bring one.
        size_t length = text ? strnlen(text, 255) : 0;
        std::memcpy(entry.name, text ? text : "", length);
        entry.name[length] = 0;
        layout();
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return DONE;
    }
    case 3083: return colour_message(p, false);
    case 3085: {
      data_control* g = grid();
      auto* given = reinterpret_cast<std::vector<ds_column_s>*>(p->lparam);
      // Only the sheet's own array is accepted, because drags write widths and flags through this
      // pointer.
      if (!g || !given || given != &g->sheet->column_store()) return static_cast<int>(ERROR_PARAMETER | 2);
      columns = given;
      InvalidateRect(hwnd, nullptr, FALSE);
      return 1;
    }
    case 3089:
      offset = p->lparam32;
      // Keeps the right edge in step with the scroll offset: offset 120 in a window 300 wide gives
      // 420.
      right_edge = offset + client_width;
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case 3091: {
      if (!columns) return static_cast<int>(ERROR_SOFT);
      // Going through 32 signed bits makes 0xFFFFFFFF read as -1, which clears the mark from all
      // columns and skips the column check. 0 marks the column ascending, other values descending.
      auto direction = static_cast<int64_t>(static_cast<int32_t>(p->wparam32));
      auto column = static_cast<int64_t>(p->lparam);
      if (direction != -1 && (column < 0 || column >= column_count())) return static_cast<int>(ERROR_PARAMETER | 1);
      for (int c = 0; c < column_count(); ++c) (*columns)[static_cast<size_t>(c)].flags &= ~(DS_CC_SORT_ACTIVE | DS_CC_SORT_DESCEND);
      if (direction != -1)
        (*columns)[static_cast<size_t>(column)].flags |= DS_CC_SORT_ACTIVE | (direction ? DS_CC_SORT_DESCEND : 0);
      InvalidateRect(hwnd, nullptr, FALSE);
      return DONE;
    }
    case 3093: return link_message(p);
    case 3095:
      // The caller replaces just the upper 16 bits; the lower half of the state is kept.
      heading_state = (heading_state & 0xFFFF) | (p->lparam32 & 0xFFFF0000u);
      return 0;
    default: *code = ERROR_FUNCTION_NOT_SUPPORTED; return 0;
  }
}

LRESULT column_control::paint_message(wm_packet_s*) {
  gdi_object gdi;
  if (!start_paint(&gdi, columns != nullptr)) return 0;
  int last_right = 0;
  for (int c = 0; c < column_count(); ++c) {
    ds_column_s& column = (*columns)[static_cast<size_t>(c)];
    if ((column.flags & DS_CC_HIDDEN) || column.width == 0) continue;
    RECT cell{column.x_position - offset, 0, column.x_position - offset + column.width + 2, client_height};
    // Noted before the off-screen test, so the filler after the loop starts where the columns
    // really end.
    last_right = cell.right;
    if (cell.right < 0 || cell.left > client_width) continue;
    // The highlight fills the cell, so it has to come before the frame and caption or it would
    // cover them.
    highlight(&gdi, cell, c, false);
    const bool pressed = (column.flags & HC_COLUMN_PRESSED) != 0;
    frame(&gdi, cell, pressed);
    char caption[260];
    caption_of(c, caption, sizeof caption);
    const bool sorted = (column.flags & DS_CC_SORT_ACTIVE) != 0;
    draw_caption(&gdi, cell, caption, column.flags & DS_CC_TEXT_MODE_MASK, pressed, sorted ? 8 : 0);
    if (sorted) {
      // The mark stays inside the window when the column runs past it. For a cell ending at 100 in
      // a wide window x is 92, and the triangle spans 88 to 96, pointing down for descending.
      const int x = std::min(cell.right - 8, client_width - 8), middle = client_height / 2;
      const bool down = (column.flags & DS_CC_SORT_DESCEND) != 0;
      POINT mark[3] = {{x - 4, down ? middle - 2 : middle + 2}, {x + 4, down ? middle - 2 : middle + 2},
                       {x, down ? middle + 2 : middle - 2}};
      gdi.fill_poly(mark, 3, theme_color(17, 0x808080), PS_SOLID, 1);
    }
  }
  // The space right of the last column gets an empty raised cell, so the heading reads as one bar.
  if (client_height >= 3 && last_right < client_width) {
    RECT rest{last_right, 0, client_width, client_height};
    frame(&gdi, rest, false);
  }
  return 0;
}

LRESULT column_control::mouse_move_message(wm_packet_s* p) {
  if (!columns || (heading_state & HC_RESIZING) || !IsWindowEnabled(hwnd)) return 0;
  int zone = 0;
  int column = hit_test(GET_X_LPARAM(p->lparam), &zone);
  // The left edge of a column is the right edge of the one before, so zone 1 resizes column - 1.
  int target = zone == 1 ? column - 1 : column;
  bool resize = column >= 0 && zone != 0 && target >= 0 && !((*columns)[static_cast<size_t>(target)].flags & DS_CC_NO_RESIZE);
  SetCursor(resize ? grip_cursor(false) : cursor(IDC_ARROW));
  return 0;
}

LRESULT column_control::left_button_down_message(wm_packet_s* p) {
  if (!columns || !IsWindowEnabled(hwnd) || client_height <= 1) return 0;
  int zone = 0;
  const int x = GET_X_LPARAM(p->lparam), y = GET_Y_LPARAM(p->lparam);
  int column = hit_test(x, &zone);
  if (column < 0) return 0;
  if (zone != 0) {
    int target = zone == 1 ? column - 1 : column;
    if (target < 0 || ((*columns)[static_cast<size_t>(target)].flags & DS_CC_NO_RESIZE)) return 0;
    size_tracker tracker(this, target, (*columns)[static_cast<size_t>(target)].width, false);
    tracker.window = hwnd;
    tracker.start_point = POINT{x, y};
    SetCursor(grip_cursor(false));
    tracker.drag_n_track();
    return 0;
  }
  ds_column_s& entry = (*columns)[static_cast<size_t>(column)];
  const bool press = (entry.flags & DS_CC_ALLOW_PRESS) != 0, move = (entry.flags & DS_CC_ALLOW_DRAG) != 0;
  if (!press && !move) return 0;
  press_tracker tracker(this, &entry.flags, HC_COLUMN_PRESSED, press, move);
  tracker.window = hwnd;
  tracker.start_point = POINT{x, y};
  SetCursor(cursor(IDC_HAND));
  tracker.drag_n_track();
  // A finished move or a release outside ends here: no press notification and no change of
  // sorting.
  if (!tracker.clicked) return 0;
  if (press) notify(0, column);
  // The record is fetched again because the grid handled the press inside notify() and may have
  // changed the array.
  ds_column_s& clicked = (*columns)[static_cast<size_t>(column)];
  if (clicked.flags & DS_CC_SORT_TYPE_MASK) {
    // The first click on a sortable column makes it the only active one, ascending; later clicks
    // flip its direction.
    if (!(clicked.flags & DS_CC_SORT_ACTIVE)) {
      for (int c = 0; c < column_count(); ++c) (*columns)[static_cast<size_t>(c)].flags &= ~(DS_CC_SORT_ACTIVE | DS_CC_SORT_DESCEND);
      clicked.flags |= DS_CC_SORT_ACTIVE;
    } else {
      clicked.flags ^= DS_CC_SORT_DESCEND;
    }
  }
  // Bit 16 carries the direction: column 2 sorted descending is sent as 0x10002. The heading only
  // sets the mark and leaves the sorting to the grid.
  if (clicked.flags & DS_CC_SORT_ACTIVE) notify(1, column | ((clicked.flags & DS_CC_SORT_DESCEND) ? 0x10000 : 0));
  InvalidateRect(hwnd, nullptr, FALSE);
  return 0;
}

LRESULT column_control::right_button_down_message(wm_packet_s* p) {
  int zone = 0;
  int column = hit_test(GET_X_LPARAM(p->lparam), &zone);
  // A click outside the columns is still reported, with 0x80000000 in place of an index. The row
  // heading stays silent in that case.
  notify(6, column >= 0 ? column : 0x80000000LL);
  return 0;
}

// ---- Row heading ----

LRESULT row_control::message_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return heading_proc<row_control>(window, message, wparam, lparam);
}

int row_control::row_count() const {
  data_control* g = grid();
  if (!g || !rows) return 0;
  return std::min(g->sheet->row_count, static_cast<int>(rows->size()));
}

// Rows are found through the paint list, which holds the y and height of what is on screen, not
// through the row array. Entries are tried in order and the first match wins, each reaching 3
// pixels below its end: a row at 20 with height 16 gives zone 2 from 33 to 38.
int row_control::hit_test(int y, int* zone) const {
  *zone = 0;
  for (size_t i = 0; i < paint_list->size(); ++i) {
    const dc_row_paint_s& e = (*paint_list)[i];
    if (e.height <= 0 || y < e.y || y >= e.y + e.height + ROW_EDGE) continue;
    if (y >= e.y + e.height - ROW_EDGE) *zone = 2;
    else if (y - e.y < ROW_EDGE && i > 0) *zone = 1;
    return e.row;
  }
  return -1;
}

LRESULT row_control::private_message(wm_packet_s* p, int* code) {
  *code = 0;
  switch (p->message) {
    case 2472: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case 3074: return reinterpret_cast<LRESULT>(paint_list);
    case 3076: {
      if (!rows) return static_cast<int>(ERROR_SOFT);
      auto* out = reinterpret_cast<ds_row_s*>(p->lparam);
      if (!out) return static_cast<int>(ERROR_PARAMETER | 2);
      std::copy_n(rows->begin(), row_count(), out);
      return row_count();
    }
    case 3078: return row_count();
    case 3080: return 0;
    case 3082: {
      auto row = static_cast<int64_t>(p->wparam);
      if (row < 0 || row >= row_count()) return static_cast<int>(ERROR_RANGE | 1);
      const char* text = reinterpret_cast<const char*>(p->lparam);
      // Unlike the column heading, a null text is refused here; an empty string is the way back to
      // the row's number.
      if (!text) return static_cast<int>(ERROR_PARAMETER | 2);
      if (client_width > 1) {
        // Captions are stored only as far as needed: naming row 7 when three exist grows the list
        // to eight, the new ones empty.
        if (static_cast<int64_t>(captions.size()) <= row) captions.resize(static_cast<size_t>(row) + 1);
        captions[static_cast<size_t>(row)].assign(text, strnlen(text, 255));
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return DONE;
    }
    case 3084: return colour_message(p, false);
    case 3086: {
      auto count = static_cast<int64_t>(p->wparam);
      // At least one row must stay unfrozen: of 10 rows 9 may be frozen, 10 is refused. Zero is
      // always accepted.
      if (count < 0 || (count > 0 && count >= std::max(row_count(), 1))) return static_cast<int>(ERROR_RANGE);
      frozen_rows = static_cast<int32_t>(count);
      frozen_height = p->lparam32;
      InvalidateRect(hwnd, nullptr, FALSE);
      return DONE;
    }
    case 3088: {
      data_control* g = grid();
      auto* given = reinterpret_cast<std::vector<dc_row_paint_s>*>(p->lparam);
      // Only the grid's own paint list is accepted, so what the heading draws follows the rows the
      // grid lists.
      if (!g || !given || given != &g->row_paint_list) return static_cast<int>(ERROR_PARAMETER | 2);
      paint_list = given;
      InvalidateRect(hwnd, nullptr, FALSE);
      return 1;
    }
    case 3090: {
      data_control* g = grid();
      auto* given = reinterpret_cast<std::vector<ds_row_s>*>(p->lparam);
      if (!g || !given || given != &g->sheet->row_store()) return static_cast<int>(ERROR_PARAMETER | 2);
      rows = given;
      InvalidateRect(hwnd, nullptr, FALSE);
      return 1;
    }
    case 3092: {
      auto top = static_cast<int64_t>(p->lparam);
      // A top row equal to the row count is allowed, which lets an empty sheet pass with 0.
      if (top < 0 || top > row_count()) return static_cast<int>(ERROR_PARAMETER | 2);
      offset = p->wparam32;
      top_row = static_cast<int32_t>(top);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case 3094: return link_message(p);
    default: *code = ERROR_FUNCTION_NOT_SUPPORTED; return 0;
  }
}

LRESULT row_control::paint_message(wm_packet_s*) {
  gdi_object gdi;
  if (!start_paint(&gdi, rows != nullptr)) return 0;
  int bottom = 0;
  for (const dc_row_paint_s& e : *paint_list) {
    const int row = e.row;
    // The paint list may still name rows the sheet no longer has; these are passed over before the
    // array is indexed.
    if (row < 0 || row >= row_count()) continue;
    const ds_row_s& record = (*rows)[static_cast<size_t>(row)];
    if ((record.flags & DS_RC_HIDDEN) || e.height == 0) continue;
    RECT cell{0, e.y, client_width, e.y + e.height};
    bottom = std::max(bottom, static_cast<int>(cell.bottom));
    if (cell.top > client_height) continue;
    highlight(&gdi, cell, row, true);
    const bool pressed = (record.flags & HC_ROW_PRESSED) != 0;
    frame(&gdi, cell, pressed);
    char caption[260];
    // Without a caption of its own a row shows its number counted from 1, so row 0 reads "1".
    if (row < static_cast<int>(captions.size()) && !captions[static_cast<size_t>(row)].empty())
      std::snprintf(caption, sizeof caption, "%s", captions[static_cast<size_t>(row)].c_str());
    else
      std::snprintf(caption, sizeof caption, "%d", row + 1);
    uint32_t mode = record.flags & DS_RC_LABEL_MASK;
    // Turns the row's alignment flags into the mode values draw_caption() shares with the columns.
    draw_caption(&gdi, cell, caption, mode == DS_RC_LABEL_CENTER ? 0x800 : mode == DS_RC_LABEL_RIGHT ? 0xC00 : 0,
                 pressed, 0);
  }
  if (client_width >= 3 && bottom < client_height) {
    RECT rest{0, bottom, client_width, client_height};
    frame(&gdi, rest, false);
  }
  return 0;
}

LRESULT row_control::mouse_move_message(wm_packet_s* p) {
  if (!rows || (heading_state & HC_RESIZING) || !IsWindowEnabled(hwnd)) return 0;
  int zone = 0;
  int row = hit_test(GET_Y_LPARAM(p->lparam), &zone);
  bool resize = row >= 0 && zone == 2 && !((*rows)[static_cast<size_t>(row)].flags & DS_RC_NO_RESIZE);
  SetCursor(resize ? grip_cursor(true) : cursor(IDC_ARROW));
  return 0;
}

LRESULT row_control::left_button_down_message(wm_packet_s* p) {
  if (!rows || !IsWindowEnabled(hwnd) || client_width <= 1) return 0;
  int zone = 0;
  const int x = GET_X_LPARAM(p->lparam), y = GET_Y_LPARAM(p->lparam);
  int row = hit_test(y, &zone);
  // The row comes from the paint list, so it is checked against the array before any record is
  // read.
  if (row < 0 || row >= row_count()) return 0;
  if (zone == 1) {
    // The edge above belongs to the row painted before this one.
    for (size_t i = 1; i < paint_list->size(); ++i)
      if ((*paint_list)[i].row == row) {
        row = (*paint_list)[i - 1].row;
        zone = 2;
        break;
      }
  }
  if (zone == 2) {
    if ((*rows)[static_cast<size_t>(row)].flags & DS_RC_NO_RESIZE) return 0;
    size_tracker tracker(this, row, (*rows)[static_cast<size_t>(row)].height, true);
    tracker.window = hwnd;
    tracker.start_point = POINT{x, y};
    SetCursor(grip_cursor(true));
    tracker.drag_n_track();
    return 0;
  }
  ds_row_s& record = (*rows)[static_cast<size_t>(row)];
  const bool press = (record.flags & DS_RC_ALLOW_PRESS) != 0, move = (record.flags & DS_RC_ALLOW_DRAG) != 0;
  if (!press && !move) return 0;
  // The tracker sets the pressed bit in the row's own record, where paint_message() looks for it.
  press_tracker tracker(this, &record.flags, HC_ROW_PRESSED, press, move);
  tracker.window = hwnd;
  tracker.start_point = POINT{x, y};
  SetCursor(cursor(IDC_HAND));
  tracker.drag_n_track();
  // A row has no sort state, so a click sends just the press.
  if (tracker.clicked && press) notify(0, row);
  return 0;
}

LRESULT row_control::right_button_down_message(wm_packet_s* p) {
  int zone = 0;
  int row = hit_test(GET_Y_LPARAM(p->lparam), &zone);
  if (row >= 0) notify(6, row);
  return 0;
}

// ---- Corner ----

LRESULT corner_control::message_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return heading_proc<corner_control>(window, message, wparam, lparam);
}

// Numbers are read per window class: 3082 sets colours here but a caption in the row heading, and
// 3084 sets state bits here but colours there. A sender must know which window it addresses.
LRESULT corner_control::private_message(wm_packet_s* p, int* code) {
  *code = 0;
  switch (p->message) {
    case 2472: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case 3082: return colour_message(p, true);
    case 3084: heading_state = (heading_state & 0xFFFF) | (p->lparam32 & 0xFFFF0000u); return 0;
    default: *code = ERROR_FUNCTION_NOT_SUPPORTED; return 0;
  }
}

LRESULT corner_control::paint_message(wm_packet_s*) {
  gdi_object gdi;
  gdi.set_up_for_paint(hwnd);
  if (client_width <= 0 || client_height <= 0) return 0;
  gdi.set_up_paint_buffer(nullptr);
  gdi.origin_x = gdi.origin_y = 0;
  RECT all{0, 0, client_width, client_height};
  // Pressed, the corner takes the shadow colour and ignores a background set by message.
  if (pressed) gdi.fill_rect(&all, theme_color(16, 0xA0A0A0));
  else fill_background(&gdi, all);
  frame(&gdi, all, pressed);
  return 0;
}

LRESULT corner_control::left_button_down_message(wm_packet_s*) {
  // Set before the hold starts, so the corner looks pressed from the first repaint. The grid gets
  // code 2 at this point, ahead of the hold.
  pressed = true;
  InvalidateRect(hwnd, nullptr, FALSE);
  notify(2, reinterpret_cast<intptr_t>(hwnd));
  RECT client{0, 0, client_width, client_height};
  left_button_hold(&client);
  return 0;
}

// Follows the pointer in and out of the corner, returning 1 only when the pressed look changes and
// 0 otherwise.
int corner_control::left_button_hold_move(POINT*, int inside) {
  bool was = pressed;
  pressed = inside != 0;
  return was != pressed ? 1 : 0;
}

LRESULT corner_control::left_button_up_message(wm_packet_s*) {
  // Cleared before the grid is told, so a repaint caused by its handlers shows the corner
  // released. Code 0 goes out ahead of code 3.
  pressed = false;
  notify(0, reinterpret_cast<intptr_t>(hwnd));
  notify(3, reinterpret_cast<intptr_t>(hwnd));
  InvalidateRect(hwnd, nullptr, FALSE);
  return 0;
}

int corner_control::left_button_double_click(wm_packet_s*) {
  notify(1, reinterpret_cast<intptr_t>(hwnd));
  return 0;
}

LRESULT corner_control::right_button_down_message(wm_packet_s*) {
  // The corner has no index to report, so its notifications carry its window handle as the value.
  notify(4, reinterpret_cast<intptr_t>(hwnd));
  return 0;
}
