// The page view's drag tools, each a small class over the support layer's
// drag loop: the selection with auto-scrolling, the hand, guides, the
// sidebar partition, image grips, the trackers that change nothing, and the
// view's minimal part of the family's OLE drag-and-drop protocol.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/layout/table_records.h"
#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/PageControl/view/pc_control.h"
#include "FrameWork/PageControl/view/pc_drag_measures.h"
#include "FrameWork/PageControl/view/pc_messages.h"
#include "FrameWork/PageControl/view/pc_table_map.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/Support/ui/drag.h"
#include "Platform/clock.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr uint32_t PC_DISPLAY_SIDEBAR = 0x4;
constexpr uint32_t PC_VIEW_NO_PARENT_NOTICES = 0x400000;
// Covers bits 24 to 26 of display_flags, so after the shift by UNIT_SHIFT the unit is a number
// from 0 to 7.
constexpr uint32_t UNIT_MASK = 0x7000000u;
constexpr int UNIT_SHIFT = 24;
constexpr int SLOT_IBEAM = 1;
constexpr int MAX_CAPTURED_FORMATS = 16;
constexpr uint32_t ELEMENT_TABLE = 0x1000006Du, ELEMENT_TD = 0x1000006Fu, ELEMENT_TH = 0x10000073u;
constexpr const char* GRID_DRAG = "page_control::drag_table_grid_line";
constexpr const char* NOT_PERCENT_TIP = "Error in Measurement\r(Can Only Drag Percent Style)";
constexpr const char* NOT_PERCENT = "Error in Measurement";
constexpr const char* NO_LEFT_COLUMN = "Error in Columns";
constexpr const char* NO_RIGHT_COLUMN = "Set Table Width\rin Table Properties";
constexpr const char* NO_WIDTH_ROW = "Unable to find row to write widths";

bool shift_held() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

uint64_t system_clock() { return platform::tick_count_ms(); }

// A tool of one view.
class pc_drag_tool : public drag {
 public:
  // The window is copied from the view because the auto-scroll timer is set and killed on it. The
  // view is held as a plain pointer, so it must outlive the tool; the starting methods keep each
  // tool as a local for one drag.
  explicit pc_drag_tool(page_control* v) : view(v) { window = v->hwnd; }
  page_control* view;
};

// ---- Guides ----

class pc_drag_guide : public pc_drag_tool {
 public:
  // The index counts from 0, while page_control::drag_guide takes guide numbers from 1 and
  // subtracts one before it builds the tool.
  pc_drag_guide(page_control* v, int index, bool added) : pc_drag_tool(v), index_(index), added_(added) {}
  int drag_begin() override {
    view->drag_tip = added_ ? "Drag to Add Guide" : "Drag Guide to Position";
    return 0;
  }
  // Nothing is erased while the pointer moves. At or left of client x 0 the guide is only parked
  // at x 0, so the user can still bring it back; drag_end decides by the last x.
  int drag_move() override {
    guide_s& g = view->guides[static_cast<size_t>(index_)];
    if (current_point.x <= 0) {
      g.x = 0;
      view->drag_tip = "Delete Guide";
      return 0;
    }
    // Pointer pixels become page units before scroll and origin are applied, and the
    // multiplication comes first to keep precision. With hundred_px_lu 1500, pointer 40, scroll
    // 300 and origin 100 this gives 600 + 300 - 100 = 800.
    const int32_t x = current_point.x * view->hundred_px_lu / 100 + view->scroll_x - view->content_origin();
    const pc_guide_measure m = pc_guide_measure_at(x, g.measure, view->options.zoom, !shift_held());
    g.measure = m.measure;
    // The position is the one returned with the measure, not the raw pointer position, so the
    // guide, its measure and the tip agree.
    g.x = m.x;
    view->drag_tip = m.text;
    return 0;
  }
  int drag_end() override {
    view->drag_tip.clear();
    std::vector<guide_s>& guides = view->guides;
    // A copy, not a reference, since the erase calls below shift the elements of the vector.
    const guide_s moved = guides[static_cast<size_t>(index_)];
    // Left over the edge: the guide goes (a new one is never kept).
    if (moved.x <= 0) {
      guides.erase(guides.begin() + index_);
      return 0;
    }
    // Dropped on another guide: that one goes.
    for (size_t i = 0; i < guides.size(); ++i) {
      // Only an exact match in x counts, and the guide is not compared with itself. With guides at
      // 300, 600 and 900, dropping the third on 300 removes the first and leaves two. The loop
      // must stop after the erase, because index_ may then no longer name the dragged guide.
      if (static_cast<int>(i) == index_ || guides[i].x != moved.x) continue;
      guides.erase(guides.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
    return 0;
  }

 private:
  int index_;
  bool added_;
};

// ---- The sidebar partition ----

class pc_drag_partition : public pc_drag_tool {
 public:
  using pc_drag_tool::pc_drag_tool;
  int drag_begin() override {
    if (view->horizontal_ruler_window != nullptr) {
      SendMessageA(view->horizontal_ruler_window, HRM_SET_CARET_MARKER, static_cast<WPARAM>(-1), 0);
      SendMessageA(view->horizontal_ruler_window, HRM_SET_CURSOR_MARKER, static_cast<WPARAM>(-1), 0);
    }
    return 0;
  }
  int drag_move() override {
    // A pointer left of the client edge gives width 0 rather than a negative one, and drag_end
    // takes exactly 0 as the sign to switch the sidebar off.
    view->options.sidebar_width = std::max<int32_t>(0, current_point.x);
    if (view->horizontal_ruler_window != nullptr) InvalidateRect(view->horizontal_ruler_window, nullptr, TRUE);
    view->repaint_view(false);
    return 0;
  }
  int drag_end() override {
    if (view->options.sidebar_width == 0) view->options.display_flags &= ~PC_DISPLAY_SIDEBAR;
    return 0;
  }
};

// ---- The hand ----

class pc_drag_screen : public pc_drag_tool {
 public:
  using pc_drag_tool::pc_drag_tool;
  int drag_begin() override {
    // The scroll position at the press is kept so that each move is worked out from the start of
    // the drag. Rounding and clamping in one move therefore do not add up over the next ones.
    x0_ = view->scroll_x;
    y0_ = view->scroll_y;
    return 0;
  }
  int drag_move() override {
    const int32_t width = view->composed_width();
    // The range lets the page go past its right edge by half its composed width. With composed
    // width 10000, option width 12000, origin 200 and view width 8000 the limit is 12000 + 5000 +
    // 200 - 8000 = 9200.
    const int32_t max_x = std::max(width, view->options.compose_width_lu) + width / 2 + view->content_origin() -
                          view->view_width_lu;
    const int32_t max_y = view->composed_height() + view->scroll_step_y - view->view_height_lu;
    // The page follows the hand, so scroll runs against the pointer: 20 pixels to the right at
    // pixel_lu 15 lowers scroll_x by 300. The inner max keeps the upper bound at 0 or more when
    // the content is smaller than the view, as std::clamp needs its low bound not above its high
    // one.
    const int32_t x = std::clamp(x0_ - (current_point.x - start_point.x) * view->pixel_lu, 0, std::max(0, max_x));
    const int32_t y = std::clamp(y0_ - (current_point.y - start_point.y) * view->pixel_lu, 0, std::max(0, max_y));
    // Compared before scroll_x is overwritten; a purely vertical move then leaves the ruler alone.
    const bool horizontal = x != view->scroll_x;
    view->scroll_x = x;
    view->scroll_y = y;
    view->repaint_view(false);
    view->scrollbar_update();
    if (horizontal && view->horizontal_ruler_window != nullptr)
      InvalidateRect(view->horizontal_ruler_window, nullptr, TRUE);
    return 0;
  }

 private:
  int32_t x0_ = 0, y0_ = 0;
};

// ---- The selection and its auto-scroll ----

class pc_drag_select : public pc_drag_tool {
 public:
  using pc_drag_tool::pc_drag_tool;
  int drag_begin() override {
    // An existing selection keeps its anchor, so the drag extends it. Otherwise the anchor is the
    // caret, not the pressed point, so the caret must already stand where the selection is to
    // begin.
    if (view->status.sel_mode == 0) {
      view->status.anchor_x = view->status.caret_x;
      view->status.anchor_y = view->status.caret_y;
    }
    return 0;
  }
  int drag_move() override {
    // Inside the text area the selection is extended at once. Outside, this method only sets
    // direction and timer, and drag_timer does the scrolling. A point left of viewport_margin
    // counts as outside even when it lies within the client rectangle, and then sets no direction
    // bit by itself.
    const bool outside = (drag_flags & OUTSIDE_CLIENT) != 0 || current_point.x * view->pixel_lu < view->viewport_margin;
    if (!outside) {
      stop_timer();
      extend();
      return 0;
    }
    // Direction bits and how far out the pointer is.
    directions_ = 0;
    int far = 0;
    // Bit 1 is left, 2 right, 4 up and 8 down, and far keeps the largest overshoot in pixels. A
    // pointer 30 pixels left of and 12 above the client area gives directions 5 and far 30.
    if (current_point.x < client_rect.left) directions_ |= 1, far = std::max(far, client_rect.left - current_point.x);
    if (current_point.x > client_rect.right) directions_ |= 2, far = std::max(far, current_point.x - client_rect.right);
    if (current_point.y < client_rect.top) directions_ |= 4, far = std::max(far, client_rect.top - current_point.y);
    if (current_point.y > client_rect.bottom)
      directions_ |= 8, far = std::max(far, current_point.y - client_rect.bottom);
    const UINT interval = pc_auto_scroll_interval(far, GetSystemMetrics(SM_CYHSCROLL));
    // Setting a timer again under the same id restarts its countdown, so it is done only when the
    // interval changes. Otherwise steady mouse movement could keep putting off the next tick.
    if (interval != interval_) {
      interval_ = interval;
      SetTimer(window, AUTOSCROLL_TIMER, interval_, nullptr);
    }
    // The time far out counts from the first far move.
    if (interval_ == 16) {
      if (!far_) far_since_ = page_control::drag_clock(), far_ = true;
    } else {
      // Coming closer forgets the time, so going far out again starts the count from zero.
      far_ = false;
    }
    return 0;
  }
  int drag_timer() override {
    const uint64_t held = far_ ? page_control::drag_clock() - far_since_ : 0;
    // One step serves both axes and is a fraction of the view's height, also for sideways
    // scrolling. The divisor depends on how long the pointer has been held far out; a height of
    // 9000 with a divisor of 10 would give steps of 900.
    const int32_t step = view->view_height_lu / pc_auto_scroll_divisor(held);
    // Scrolling may run on until half a view lies beyond the content: height 20000 with a view of
    // 9000 stops at 15500. Content shorter than half a view gives 0.
    const int32_t max_y = std::max(0, view->composed_height() - view->view_height_lu / 2);
    const int32_t max_x = std::max(0, view->composed_width() - view->view_width_lu / 2);
    if (directions_ & 4) view->scroll_y = std::max(0, view->scroll_y - step);
    if (directions_ & 8) view->scroll_y = std::min(max_y, view->scroll_y + step);
    if (directions_ & 1) view->scroll_x = std::max(0, view->scroll_x - step);
    if (directions_ & 2) view->scroll_x = std::min(max_x, view->scroll_x + step);
    ++ticks;
    view->repaint_view(false);
    view->scrollbar_update();
    // The pointer has not moved, but the scroll has put other text under it, so the selection must
    // be worked out again. It has to follow the new scroll values.
    extend();
    return 0;
  }
  int drag_end() override {
    // The timer belongs to the window and would go on ticking after the drag if it were not killed
    // here.
    stop_timer();
    if (view->status.sel_mode != 0)
      view->caret_hide();
    view->notify_parent(PCN_DRAG_SELECT_DONE, -1, 0);
    return 0;
  }
  int ticks = 0;

 private:
  void stop_timer() {
    // An interval_ of 0 means that no timer is running, so calling this again does no harm.
    if (interval_ != 0) KillTimer(window, AUTOSCROLL_TIMER);
    interval_ = 0;
    far_ = false;
  }
  // The selection from the anchor to the text under the point.
  void extend() {
    // Page y grows upward here, hence the minus sign: at pixel_lu 15 the client point (40, 100)
    // becomes (600, -1500). Scroll is not yet in these values; x gets it below, in the look-up of
    // the entry.
    POINT page{current_point.x * view->pixel_lu, -current_point.y * view->pixel_lu};
    int region = view->mrt_find_region(&page, 1);
    // This and the other early returns leave the selection as it was, so crossing a gap or an
    // unsuitable region does not lose it.
    if (region < 0) return;
    const mouse_region_s& r = view->mrt_entry(region);
    if (r.r_type >= 2) return;
    // The entry look-up below is given only an x, so the caret map must first be set to the object
    // under the pointer.
    if (view->caret_map_positions(r.ox) < 0) return;
    int entry = -1;
    if (view->cm_find_entry(page.x - view->content_origin() + view->scroll_x, &entry) < 0 || entry < 0) return;
    // Both values are compared, because the same entry number can occur in the map of another
    // object. The check spares a new selection and a parent notice for each small move within one
    // position.
    if (entry == last_entry_ && r.ox == last_ox_) return;
    last_entry_ = entry, last_ox_ = r.ox;
    const cm_entry_s& e = view->cm.entries[static_cast<size_t>(entry)];
    int sx = view->status.anchor_x, sy = view->status.anchor_y, ex = e.x_file, ey = e.y_file;
    if (ey < sy || (ey == sy && ex < sx)) std::swap(sx, ex), std::swap(sy, ey);
    view->select_linear_area(sx, sy, ex, ey, 0);
    view->status.sel_type = 0;
    // Back at the anchor the selection is empty and the mode returns to 0, which drag_end and
    // page_control::drag_select read to choose whether the caret is shown.
    view->status.sel_mode = sx == ex && sy == ey ? 0 : 1;
    view->set_caret_position(e.x_file, e.y_file, 0);
    view->notify_parent(PCN_STATUS_CHANGED, -1, 0);
  }
  unsigned directions_ = 0;
  UINT interval_ = 0;
  uint64_t far_since_ = 0;
  bool far_ = false;
  int last_entry_ = -1;
  int32_t last_ox_ = -1;
};

// ---- Image grips ----

class pc_drag_image : public pc_drag_tool {
 public:
  pc_drag_image(page_control* v, int grip, uint32_t width, uint32_t height, const ro_display_s& image)
      : pc_drag_tool(v), grip_(grip), width_(width), height_(height), image_(image) {
    // Starting from the present size means that a click without a move leaves size_ equal to the
    // old values, and drag_image then writes nothing.
    size_ = {true, width, height, true, true, 0, 0};
  }
  int drag_begin() override {
    view->outline = {image_.a_x, image_.a_y, image_.width, image_.height, true};
    show_tip();
    return 0;
  }
  int drag_move() override {
    // Points at or beyond the top or left client edge are ignored, and the last accepted size
    // stands.
    if (current_point.x <= 0 || current_point.y <= 0) return 0;
    // The size is always computed from the original one and the whole distance since the press,
    // never from the previous move.
    size_ = pc_image_resize(grip_, width_, height_, current_point.x - start_point.x, current_point.y - start_point.y);
    const int32_t p = view->pixel_lu;
    const bool left = grip_ == 10 || grip_ == 16 || grip_ == 17, top = grip_ >= 10 && grip_ <= 12;
    // The distances come back in pixels and the outline is in page units. A width of 3000 with dx
    // 20 at pixel_lu 15 becomes 3300; an axis that does not follow keeps its old extent.
    view->outline.width = image_.width + (size_.follow_x ? size_.dx * p : 0);
    view->outline.height = image_.height + (size_.follow_y ? size_.dy * p : 0);
    // A left grip moves the left edge and holds the right one. An image at x 1000 with width 3000,
    // widened to 3300, starts at 700 and still ends at 4000. The top grips do the same with y.
    view->outline.x = left ? image_.a_x + image_.width - view->outline.width : image_.a_x;
    view->outline.y = top ? image_.a_y + image_.height - view->outline.height : image_.a_y;
    view->repaint_view(false);
    show_tip();
    return 0;
  }
  int drag_end() override {
    view->drag_tip.clear();
    view->outline.visible = false;
    return 0;
  }
  // Public because drag_image reads the final size after the loop has ended.
  pc_image_size size_{};

 private:
  void show_tip() {
    view->drag_tip = "Height: " + pc_measure_text(size_.height) + "   Width: " + pc_measure_text(size_.width);
  }
  int grip_;
  uint32_t width_, height_;
  ro_display_s image_;
};

// ---- Table column boundaries ----

// The two columns beside a dragged boundary: their positions, widths in
// pixels and width values, and what the tool remembers to say.
struct pc_grid_pair {
  int left = -1, right = -1;  // column positions, -1 none
  int left_px = 0, right_px = 0;
  // These stay at 0xFFFFFFFF unless both columns were found. The tool starts its new widths from
  // them, so a drag without two columns ends with no difference and nothing to write.
  uint32_t left_width = 0xFFFFFFFFu, right_width = 0xFFFFFFFFu;
  std::string message;
};

// Works out two new width values and shows them, but leaves the table alone; drag_table_grid_line
// reads new_left, new_right and remembered after the loop and does the writing.
class pc_drag_table_grid : public pc_drag_tool {
 public:
  pc_drag_table_grid(page_control* v, const pc_grid_pair& pair) : pc_drag_tool(v), pair_(pair) {
    new_left = pair.left_width;
    new_right = pair.right_width;
  }
  int drag_begin() override {
    view->drag_tip.clear();
    return 0;
  }
  int drag_move() override {
    // Vertical movement has no effect. The starting value of last_x_ is the largest int, so the
    // first move gets through.
    if (current_point.x == last_x_) return 0;
    last_x_ = current_point.x;
    // The line follows the pointer even when no widths can be changed; drag_end sets it back to 0.
    view->grid_drag_x = current_point.x * view->hundred_px_lu / 100 + view->scroll_x - view->content_origin();
    if (pair_.left < 0 || pair_.right < 0) {
      view->drag_tip = pair_.message;
    } else {
      // The last argument is the left column's wanted width in pixels: 120 pixels dragged 15 to
      // the right asks for 135. The original widths go in each time, so moves do not build on each
      // other.
      const pc_column_pair r = pc_column_pair_resize(pair_.left_width, pair_.right_width, pair_.left_px,
                                                     pair_.right_px, pair_.left_px + current_point.x - start_point.x);
      if (!r.ok) {
        view->drag_tip = NOT_PERCENT_TIP;
        // The last good widths stay in place, and the message is kept even if a later move
        // succeeds. It is shown only when the drag ends with the widths unchanged.
        remembered = NOT_PERCENT;
      } else {
        new_left = r.left;
        new_right = r.right;
        view->drag_tip = pc_measure_text(new_left) + " | " + pc_measure_text(new_right);
      }
    }
    view->repaint_view(false);
    return 0;
  }
  int drag_end() override {
    view->grid_drag_x = 0;
    view->drag_tip.clear();
    return 0;
  }
  uint32_t new_left, new_right;
  std::string remembered;

 private:
  pc_grid_pair pair_;
  int last_x_ = 0x7FFFFFFF;
};

// Steps 1 and 2 of the column boundary drag: the cell, its table and the
// columns beside the cell's right edge.
int grid_columns_of(page_control* view, int ox, pc_grid_pair* pair, int32_t* table_x, int32_t* table_y) {
  compose* compose_object = view->compose_object;
  box_state_s cell{};
  cell.size = BOX_STATE_SIZE;
  int result = compose_object->get_object(ox, &cell);
  if (result < 0 || (cell.element != ELEMENT_TD && cell.element != ELEMENT_TH)) {
    mb::internal(GRID_DRAG, 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  box_state_s table{};
  table.size = BOX_STATE_SIZE;
  // The climb goes through the parents until a table turns up. The guard ends it after 4096 steps,
  // so a chain that loops back cannot hang the drag.
  for (int32_t up = cell.p_ox, guard = 0; up > 0 && guard < 4096; ++guard) {
    if (compose_object->get_object(up, &table) < 0) break;
    if (table.element == ELEMENT_TABLE) break;
    up = table.p_ox;
    table.element = 0;
  }
  if (table.element != ELEMENT_TABLE) {
    mb::internal(GRID_DRAG, 2, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  *table_x = table.s_x;
  *table_y = table.s_y;
  // The boundary lies after the cell's last column.
  const int column = cell.table_words[2] & 0xFFFF;
  // The low half of the word is the cell's first column and the high half its span, with 0 taken
  // as 1. The word 0x00020003 means column 3 with span 2, so the boundary is 5 and the columns
  // beside it are 4 and 5.
  const int span = std::max(1, static_cast<int>(static_cast<uint32_t>(cell.table_words[2]) >> 16));
  const int boundary = column + span;
  for (int32_t next = table.first_column, guard = 0; next > 0 && guard < 65536; ++guard) {
    table_column_s record{};
    record.size = TABLE_COLUMN_SIZE;
    if (compose_object->get_object(next, &record) < 0) break;
    const int start = record.column_words[TCW_START_SPAN] & 0xFFFF;
    const int record_span = static_cast<int>(static_cast<uint32_t>(record.column_words[TCW_START_SPAN]) >> 16);
    const int pixels = record.column_words[TCW_FINAL_WIDTH] / std::max(view->pixel_lu, 1);
    // Only records that cover a single column are accepted, since the width of a wider one could
    // not be given to one column.
    if (record_span <= 1 && start + 1 == boundary) pair->left = start, pair->left_px = pixels;
    if (record_span <= 1 && start == boundary) pair->right = start, pair->right_px = pixels;
    next = record.n_ox;
  }
  // A missing neighbour is not an error: the function still returns 0, the drag runs and the
  // message becomes its tip. A missing left column is reported before a missing right one.
  if (pair->left < 0)
    pair->message = NO_LEFT_COLUMN;
  else if (pair->right < 0)
    pair->message = NO_RIGHT_COLUMN;
  return 0;
}

// ---- Trackers that change nothing ----

class pc_drag_tracker : public pc_drag_tool {
 public:
  using pc_drag_tool::pc_drag_tool;
  int drag_begin() override {
    SetCursor(pc_control::cursor(SLOT_IBEAM));
    return 0;
  }
};

// Common frame of all the tools. It hides the caret and does not show it again, so each caller
// must restore it as its tool requires. Positive results become 0, leaving callers only negative
// values to test for.
int run_tool(page_control* view, pc_drag_tool* tool, POINT* point) {
  if (point != nullptr) tool->start_point = *point;
  view->caret_hide();
  const int result = tool->drag_n_track();
  return result < 0 ? result : 0;
}

}  // namespace

// A replaceable pointer: the selection tool reads time only through it, so another clock can be
// put in to control how long the pointer seems to be held far out.
uint64_t (*page_control::drag_clock)() = system_clock;

// ---- Starting the tools ----

int page_control::drag_guide(POINT* point, int guide) {
  bool added = false;
  if (guide == -1) {
    // A new guide from the strip: the default measure, else an empty one in the view's unit.
    const uint32_t unit = (options.display_flags & UNIT_MASK) >> UNIT_SHIFT;
    // The new guide starts at x 0, which drag_end treats as deleted, so it survives only if it was
    // dragged to a position above 0.
    guide_s g{guide_default_measure != 0 ? guide_default_measure : pc_unit_measure_class(unit), 0,
              guide_default_color};
    guides.push_back(g);
    // Guide numbers count from 1, so the size after the push is the new guide's number: with two
    // guides present it becomes number 3, index 2.
    guide = static_cast<int>(guides.size());
    added = true;
    guides_shown = true;
  }
  const int index = guide - 1;
  // Number 0 gives index -1 and is refused here with the other values out of range.
  if (index < 0 || index >= static_cast<int>(guides.size())) return ERROR_RANGE;
  pc_drag_guide tool(this, index, added);
  const int result = run_tool(this, &tool, point);
  repaint_view(false);
  return result;
}

int page_control::drag_image(POINT* point, mouse_region_s* region) {
  if (region == nullptr || compose_object == nullptr || document == nullptr) return ERROR_PARAMETER;
  // 1. The image and its tag.
  ro_display_s image{};
  image.size = RO_BOX_SIZE;
  int result = compose_object->get_object(region->ox, &image);
  if (result < 0) return result;
  sgml_access parser;
  if ((result = parser.setup(document, -1, -1, -1, -1)) < 0) return result;
  // The element must be attached before the tag is read, because the width and height are later
  // taken from it and written back through it.
  parser.parse.set_sgml_element_class(&parser.element);
  if ((result = parser.parse.get_tag_at_position(image.s_pos, image.s_line)) < 0) return result;
  dtd* grammar = parser.get_dtd();
  uint32_t width_token = 0, height_token = 0;
  if (grammar == nullptr || grammar->attribute_to_token("WIDTH", &width_token) < 0 ||
      grammar->attribute_to_token("HEIGHT", &height_token) < 0)
    return ERROR_CONDITION;
  // A value not given is the displayed size in CSS pixels (15 page units).
  uint32_t width = 0xFFFFFFFFu, height = 0xFFFFFFFFu;
  // A missing, zero or 0xFFFFFFFF value falls back to the displayed size, held in hundredths of a
  // pixel: an image 3000 units wide gives 3000 / 15 * 100 = 20000.
  if (parser.element.get_parameter(width_token, &width) < 0 || width == 0 || width == 0xFFFFFFFFu)
    width = MEASURE_PIXELS | static_cast<uint32_t>(image.width / 15 * 100);
  if (parser.element.get_parameter(height_token, &height) < 0 || height == 0 || height == 0xFFFFFFFFu)
    height = MEASURE_PIXELS | static_cast<uint32_t>(image.height / 15 * 100);
  // Normalised to CSS: a bare number is pixels.
  for (uint32_t* value : {&width, &height})
    if ((*value & MEASURE_CLASS_MASK) == 0) *value |= MEASURE_PIXELS;
  // 2.
  if (!pc_image_resize(region->id, width, height, 0, 0).ok) return ERROR_SOFT;  // 0x80000000
  // 3.
  pc_drag_image tool(this, region->id, width, height, image);
  if ((result = run_tool(this, &tool, point)) < 0) return result;
  // 4. The new size written into the tag in one transaction.
  state_flags &= ~WS_LEFT_HELD;
  // An unchanged size opens no transaction, so a mere click on a grip does not edit the document.
  if (tool.size_.width == width && tool.size_.height == height) return 0;
  // These two calls change only the parsed element; the document changes when write_tag runs
  // inside the transaction.
  parser.element.set_parameter(width_token, tool.size_.width);
  parser.element.set_parameter(height_token, tool.size_.height);
  edit_data_exchange exchange;
  if ((result = get_edx(&exchange)) < 0) return result;
  if ((result = exchange.transaction_open(0)) < 0) return result;
  result = parser.element.write_tag(document, &exchange);
  // Closed before the result is looked at, so that a failed write does not leave the transaction
  // open.
  exchange.transaction_close();
  if (result < 0) return result;
  select_reset(1);
  set_caret_position(image.s_pos + 1, image.s_line, 0);
  return 0;
}

int page_control::drag_table_grid_line(POINT* point, int ox) {
  if (compose_object == nullptr || document == nullptr) return ERROR_PARAMETER;
  // 1. and 2.
  pc_grid_pair pair;
  int32_t table_x = 0, table_y = 0;
  int result = grid_columns_of(this, ox, &pair, &table_x, &table_y);
  if (result < 0) return result;
  // 3. The table's width values.
  pc_table_map map;
  std::vector<uint32_t> widths;
  // The width values are read only when both columns exist. Otherwise the vector stays empty, and
  // the comparison after the drag returns before it is indexed.
  if (pair.left >= 0 && pair.right >= 0) {
    if ((result = map.map(document, table_x, table_y)) < 0 || (result = map.column_widths(&widths)) < 0)
      return result;
    pair.left_width = widths[static_cast<size_t>(pair.left)];
    pair.right_width = widths[static_cast<size_t>(pair.right)];
  }
  pc_drag_table_grid tool(this, pair);
  if ((result = run_tool(this, &tool, point)) < 0) return result;
  state_flags &= ~WS_LEFT_HELD;
  repaint_view(false);
  // 4.
  if (pair.left < 0) return next_position_error();
  // What the tool met during the drag goes before the message about a missing column.
  const std::string said = !tool.remembered.empty() ? tool.remembered : pair.message;
  if (tool.new_left == pair.left_width && tool.new_right == pair.right_width) {
    if (said.empty()) return next_position_error();
    return status_bar_warning("%s", said.c_str());
  }
  widths[static_cast<size_t>(pair.left)] = tool.new_left;
  widths[static_cast<size_t>(pair.right)] = tool.new_right;
  // The caret keeps its distance from its line's end.
  int before = 0, count = 0;
  document->get_native_data_size(status.caret_y, &before, &count);
  // Rewriting widths can change the length of the caret's line. With a length of 80 and the caret
  // at 30 the distance is 50; if the line grows to 84, the caret goes to 34.
  const int from_end = before - status.caret_x;
  if ((result = edit_open_action(0)) < 0) return result;
  result = map.write_column_widths(widths);
  if (result == ERROR_SOFT) {
    // The action was opened before the write, so it must be closed on this way out too, before the
    // warning.
    edit_close_action(0);
    return status_bar_warning("%s", NO_WIDTH_ROW);
  }
  edit_close_action(0);
  if (result < 0) return result;
  select_reset(1);
  int after = 0;
  document->get_native_data_size(status.caret_y, &after, &count);
  // The line may have become shorter than the kept distance, in which case the caret goes to its
  // start.
  status.caret_x = std::max(0, after - from_end);
  repaint_view(false);
  set_caret_position(status.caret_x, status.caret_y, 0);
  return 0;
}

int page_control::drag_partition(POINT* point) {
  // Set before the drag so that a hidden sidebar can be pulled into view; the tool clears the flag
  // again if the width ends at 0.
  options.display_flags |= PC_DISPLAY_SIDEBAR;
  pc_drag_partition tool(this);
  const int result = run_tool(this, &tool, point);
  if (!(view_flags & PC_VIEW_NO_PARENT_NOTICES)) notify_parent(PCN_STATUS_CHANGED, -1, 0);
  return result;
}

int page_control::drag_screen(POINT* point) {
  pc_drag_screen tool(this);
  const int result = run_tool(this, &tool, point);
  // The hand has moved the page and run_tool has hidden the caret, so the caret is placed anew at
  // its unchanged document position.
  set_caret_position(status.caret_x, status.caret_y, 0);
  return result;
}

int page_control::drag_select(POINT* start, POINT*) {
  pc_drag_select tool(this);
  const int result = run_tool(this, &tool, start);
  // Only an empty selection gets the caret back; with a real one it stays hidden.
  if (status.sel_mode == 0) caret_show(caret_cm_index);
  return result;
}

// Passes no start point and changes no content. The form control and ruler drags use it as it is.
int page_control::drag_object() {
  pc_drag_tracker tool(this);
  const int result = run_tool(this, &tool, nullptr);
  caret_show(caret_cm_index);
  return result;
}

int page_control::drag_form_control() { return drag_object(); }

int page_control::drag_ruler() { return drag_object(); }

// ---- Drag and drop ----

int page_control::begin_ole_drag(POINT, int) { return ERROR_CANCEL; }
int page_control::check_for_internal_drag() { return ERROR_CANCEL; }

int page_control::ddw_drag_target_enter() {
  drop_target_active = true;
  return 0;
}
int page_control::ddw_drag_target_over() { return 0; }
int page_control::ddw_drag_target_drop() { return 0; }
int page_control::ddw_drag_target_scroll() { return 0; }
int page_control::ddw_drag_target_leave() { return 0; }
int page_control::ddw_hook_clip_available(unsigned, void*) { return 0; }
void* page_control::ddw_hook_get_data(unsigned, void*) { return nullptr; }
void* page_control::ddw_hook_set_data(unsigned, void*, void*) { return nullptr; }

void* page_control::ddw_hook_set_data_delayed(unsigned format, void* data, void* view) {
  auto* self = static_cast<page_control*>(view);
  // Null means that nothing was recorded, either for want of a view or because 16 formats are
  // already held. Only the data pointer is stored, not a copy of what it points to.
  if (self == nullptr || static_cast<int>(self->captured_formats.size()) >= MAX_CAPTURED_FORMATS) return nullptr;
  self->captured_formats.push_back({format, data});
  return data;
}

void* page_control::ddw_drag_render_clip_format(unsigned format) {
  // The hooks are set up once per view. If the exchange cannot be had, the flag stays clear and
  // the next request tries again.
  if (!drag_formats_captured) {
    edit_data_exchange exchange;
    if (get_edx(&exchange) < 0) return nullptr;
    // Nothing writes to the redirected clipboard between here and the
    // look-up below, so the captured table stays empty.
    clipboard::hk_fake_open = 1;
    clipboard::hk_param = this;
    clipboard::hk_set_data = &page_control::ddw_hook_set_data_delayed;
    drag_formats_captured = true;
  }
  // The first entry with the format wins, and a format not captured gives null.
  for (const captured_format_s& c : captured_formats)
    if (c.format == format) return c.data;
  return nullptr;
}

int page_control::ddw_set_clip_formats() {
  edit_data_exchange exchange;
  const int result = get_edx(&exchange);
  // Reports only whether an exchange can be obtained; positive results count as success.
  return result < 0 ? result : 0;
}

int page_control::is_drop_before_selection() {
  int x = 0, y = 0;
  if (status.sel_mode == 1 && sm_last > 0) {
    x = sm[0].start_column, y = sm[0].start_line;
  } else if ((status.sel_mode == 2 || status.sel_mode == 3) && sm_last > 0) {
    x = sm[0].start_column, y = sm[0].start_line;
    for (int i = 1; i < sm_last; ++i) {
      const edx_select_s& e = sm[static_cast<size_t>(i)];
      if (e.start_line < y || (e.start_line == y && e.start_column < x)) x = e.start_column, y = e.start_line;
    }
  }
  return status.caret_y < y || (status.caret_y == y && status.caret_x < x) ? 1 : 0;
}
