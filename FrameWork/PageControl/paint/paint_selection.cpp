// The selection tests the painters ask of the page view's selection: where
// a document position lies and how an object's source range relates to it.
#include <algorithm>

#include "FrameWork/PageControl/paint/paint_detail.h"
#include "FrameWork/PageControl/view/page_control.h"

namespace {

// Answers whether document positions and source ranges fall in the view's selection, with the mode
// taken from status.sel_mode and the ranges from sm. Both queries bound their loop with
// select_entries and test through position_in, so they agree on which entries count and on the
// open end of a range. Modes other than 1 and 3 have no entries here; object_select_state alone
// gives modes 0 and 4 a test of the caret instead.
constexpr int32_t SELECT_LINEAR = 1, SELECT_MULTIPLE = 3;
constexpr int32_t CARET_OBJECT = 2;

// Positions compare by line, then column; a range holds its start, not its end.
bool position_before(int32_t column_a, int32_t line_a, int32_t column_b, int32_t line_b) {
  return line_a != line_b ? line_a < line_b : column_a < column_b;
}

bool position_in(const edx_select_s& range, int32_t column, int32_t line) {
  return !position_before(column, line, range.start_column, range.start_line) &&
         position_before(column, line, range.end_column, range.end_line);
}

int32_t select_entries(const page_control* view) {
  const int32_t mode = view->status.sel_mode;
  // Linear mode uses entry 0 alone, and multiple mode takes sm_last as a count, not an index. The
  // clamp keeps the loops inside sm even when it is empty.
  const int32_t count = mode == SELECT_LINEAR ? 1 : mode == SELECT_MULTIPLE ? view->sm_last : 0;
  return std::clamp<int32_t>(count, 0, static_cast<int32_t>(view->sm.size()));
}

}  // namespace

int pc_paint::select_region_answer(const page_control* view, int32_t column, int32_t line, int32_t* entry) {
  const int32_t count = select_entries(view);
  for (int32_t i = 0; i < count; i++) {
    if (!position_in(view->sm[static_cast<size_t>(i)], column, line)) continue;
    if (entry) *entry = i;
    return view->status.sel_mode == SELECT_LINEAR ? 1 : 3;
  }
  return 0;
}

int pc_paint::object_select_state(const page_control* view, int32_t s_x, int32_t s_y, int32_t e_x, int32_t e_y) {
  const int32_t mode = view->status.sel_mode;
  if (mode == 0 || mode == 4) {
    const bool caret_inside = !position_before(view->status.caret_x, view->status.caret_y, s_x, s_y) &&
                              position_before(view->status.caret_x, view->status.caret_y, e_x, e_y);
    return caret_inside && view->caret_mode == CARET_OBJECT ? 2 : 0;
  }
  if (mode != SELECT_LINEAR && mode != SELECT_MULTIPLE) return 0;
  const int32_t count = select_entries(view);
  for (int32_t i = 0; i < count; i++) {
    const edx_select_s& range = view->sm[static_cast<size_t>(i)];
    // The end of an object is exclusive, so an object ending at column 8 is tested at column 7.
    if (position_in(range, s_x, s_y) || position_in(range, e_x - 1, e_y)) return 1;
  }
  return 0;
}
