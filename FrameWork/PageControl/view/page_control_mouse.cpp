// The page view's mouse: button presses counted into single, double, triple
// and further clicks (one series shared by all page views), the hit test of a
// single click against the painted mouse regions, object selection, link
// clicks, the wheel, mouse moves and the right and middle buttons.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/PageControl/view/page_control_detail.h"
#include "FrameWork/PageControl/view/pc_control.h"
#include "FrameWork/PageControl/view/pc_messages.h"
#include "FrameWork/PageControl/view/pc_view_strings.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_uri.h"
#include "Platform/clock_seam.h"
#include "Platform/sound.h"
#include "Platform/win/input.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Window messages arrive in the button, wheel and move handlers, which turn client pixels into
// page units with y growing upward. A left press extends or restarts the shared click series, and
// the count picks the click method. A single click finds a mouse region, exact or snapped, and
// branches on its type to place the caret, select an object or table part, or handle a link. The
// press also leaves last_mouse_point, WS_LEFT_HELD and the caret region behind, and a later move
// reads these to decide whether a drag starts and with which tool. The right and middle buttons
// reuse the left press by passing on a modified copy of their packet.
constexpr int ERROR_CLICK = ERROR_EOD;  // 0x81000000
constexpr uint32_t DEFAULT_DOUBLE_CLICK_MS = 250;
constexpr int WHEEL_NOTCH = 120;
constexpr int WHEEL_DOUBLE = 200;
constexpr int SLOT_ARROW = 0, SLOT_MULTI_SELECT = 20, SLOT_POSITION = 21;
constexpr int SELECT_OBJECT = 4;
constexpr int SEL_TYPE_OBJECT = 8, SEL_TYPE_CONTROL = 11;
constexpr uint32_t BOX_TD = 0x1000006Fu, BOX_TH = 0x10000073u;
constexpr int LINK_LOOK_BACK = 100;
constexpr uint8_t MR_LINKED_IMAGE = 4;

// The click series of all page views: the last press, the count and the
// first point of the series (page units), and the system's double-click
// time and rectangle, read once.
struct click_series_s {
  // The time limit runs from the previous press, while the distance is measured from the first
  // point of the series. Slow drift over many presses therefore ends a series once it leaves the
  // rectangle around that first point.
  uint64_t last_press = 0;
  int count = 0;
  POINT first{};
  bool metrics_read = false;
  uint32_t time = 0;
  int width = 0, height = 0;
};

// The function-local static is built on first use and is one object for the whole process, so a
// press in one view can continue a series begun in another.
click_series_s& shared_clicks() {
  static click_series_s series;
  return series;
}

void read_click_metrics(click_series_s* s) {
  if (s->metrics_read) return;
  s->time = GetDoubleClickTime();
  // A zero time would let only presses within the same millisecond continue a series, so 250 ms
  // stands in for it.
  if (s->time == 0) s->time = DEFAULT_DOUBLE_CLICK_MS;
  s->width = GetSystemMetrics(SM_CXDOUBLECLK);
  s->height = GetSystemMetrics(SM_CYDOUBLECLK);
  s->metrics_read = true;
}

// The cursor an Alt-press put aside for its release.
HCURSOR& alt_saved_cursor() {
  // Null means that no Alt press is waiting for its release; left_button_up_message relies on this
  // to leave the cursor alone after an ordinary click.
  static HCURSOR cursor = nullptr;
  return cursor;
}

// GetKeyState reports a held key in its high bit; the low bit is the toggle state and must be
// masked out.
bool key_held(int key) { return (GetKeyState(key) & 0x8000) != 0; }

void mouse_beep(page_control* view) {
  ++view->beep_count;
  platform::message_beep(0x40);  // MB_ICONINFORMATION
}

// Types 0 and 1 with a non-zero ox count as text here. The snapping in snap_below considers just
// these, so a click in empty space cannot land on an image or a table border by that path.
bool is_text_region(const mouse_region_s& r) { return r.ox != 0 && r.r_type < 2; }

}  // namespace

int32_t page_control::ruler_marker_x = -1;

// With the count at zero the test for a continued series fails, so the next press is counted as a
// first click however soon it comes.
void page_control::click_series_reset() {
  shared_clicks().count = 0;
  shared_clicks().last_press = 0;
}

// ---- Button presses ----

LRESULT page_control::left_button_down_message(wm_packet_s* p) {
  // 1.
  if (error_mode) return ERROR_CLICK;
  // 2. A press that activates the window.
  click_activated = click_activated == 2 ? 1 : 0;
  HWND focus = GetFocus();
  // A press that takes the focus from another window is spent on the activation: it returns before
  // the click series and before WS_LEFT_HELD, so it neither moves the caret nor starts a drag. It
  // goes on as a normal click when no window had the focus, when the peer view had it, in browse
  // mode, or in a dialog control.
  if (focus != hwnd) {
    click_activated = 1;
    SetFocus(hwnd);
    if (focus != nullptr && focus != peer_view && !is_browse_mode_enabled() && !is_dialog_control()) return 0;
  }
  // 3. The point in page units, y upward.
  const auto lparam = static_cast<uint64_t>(p->lparam);
  last_mouse_point = {static_cast<LONG>(lparam & 0xFFFF), static_cast<LONG>((lparam >> 16) & 0xFFFF)};
  // Client pixels grow downward and page units upward, hence the negated y. With pixel_lu at 15,
  // the pixel (10, 20) becomes (150, -300).
  const POINT page{last_mouse_point.x * pixel_lu, -last_mouse_point.y * pixel_lu};
  // mouse_move_message starts a drag only while this flag is set, so a button pressed elsewhere
  // and moved into the view does not start one.
  state_flags |= WS_LEFT_HELD;
  // 4. Alt pans the view on the moves that follow.
  if (key_held(VK_MENU)) {
    const bool arrow = is_browse_mode_enabled() || is_dialog_read_only();
    // SetCursor returns the cursor it replaces, which is kept for the release to restore. The
    // return below comes before the click series, so an Alt press is not counted as a click.
    alt_saved_cursor() = SetCursor(pc_control::cursor(arrow ? SLOT_ARROW : SLOT_POSITION));
    return 0;
  }
  // 5.
  if (document != nullptr) document->tickle_view_activity();
  // 6. The click series.
  click_series_s& s = shared_clicks();
  read_click_metrics(&s);
  // The clock tests can fix, so that a series spans what they do between presses.
  const uint64_t now = platform::seam_tick_count_ms();
  // The difference is cut to 32 bits and read as signed. A clock that stepped back gives a
  // negative value, which starts a new series instead of passing as a huge unsigned time.
  const auto elapsed = static_cast<int32_t>(static_cast<uint32_t>(now - s.last_press));
  // The system gives the full width and height of the rectangle, so half reaches to each side of
  // the first point. A width of 4 pixels with pixel_lu at 15 allows 4 * 15 / 2 = 30 units left or
  // right.
  const int32_t reach_x = s.width * pixel_lu / 2, reach_y = s.height * pixel_lu / 2;
  // The message must be WM_LBUTTONDOWN itself. This is why the right and middle handlers rewrite
  // the message in their copy of the packet.
  const bool continues = p->message == WM_LBUTTONDOWN && s.count > 0 && elapsed >= 0 &&
                         static_cast<uint32_t>(elapsed) <= s.time && std::abs(page.x - s.first.x) <= reach_x &&
                         std::abs(page.y - s.first.y) <= reach_y;
  if (continues) {
    ++s.count;
  } else {
    s.count = 1;
    s.first = page;
  }
  // Updated on continued presses too, so the time limit applies between neighbouring presses. With
  // a limit of 250 ms, presses at 0, 200 and 400 ms make a triple click although 400 ms have
  // passed in total.
  s.last_press = now;
  // 7.
  switch (s.count) {
    case 1: click_single(page); break;
    case 2: click_double(); break;
    case 3: click_triple(); break;
    // The fourth press passes 0, the fifth 1, and so on.
    default: click_multiple(page, s.count - 4); break;
  }
  return 0;
}

LRESULT page_control::left_button_up_message(wm_packet_s*) {
  if (error_mode) return ERROR_CLICK;
  // The cursor is restored and the slot set back to null, so a second release does not restore it
  // again.
  if (alt_saved_cursor() != nullptr) {
    SetCursor(alt_saved_cursor());
    alt_saved_cursor() = nullptr;
  }
  state_flags &= ~WS_LEFT_HELD;
  return 0;
}

LRESULT page_control::right_button_down_message(wm_packet_s* p) {
  if (error_mode) return ERROR_CLICK;
  if (GetFocus() != hwnd) SetFocus(hwnd);
  // Nothing or an object selected: the right click places the caret (or
  // selects the object) as a left click does; a text selection stays.
  if (status.sel_mode == 0 || status.sel_mode == SELECT_OBJECT) {
    // The reset makes the forwarded press a single click even when it follows closely on a left
    // click at the same spot.
    click_series_reset();
    wm_packet_s press = *p;
    press.message = WM_LBUTTONDOWN;
    left_button_down_message(&press);
    // The forwarded press set the flag although the left button is not down. Left set, it would
    // break the rule that the flag stands for a real left press.
    state_flags &= ~WS_LEFT_HELD;
  }
  return 0;
}

// The context menu opens on the release, at the release point.
LRESULT page_control::right_button_up_message(wm_packet_s* p) {
  if (error_mode) return ERROR_CLICK;
  const auto lparam = static_cast<uint64_t>(p->lparam);
  // The two halves are sign-extended, because a release left of or above the client area carries
  // negative coordinates: 0xFFFB is -5, not 65531.
  present_context_menu(1, static_cast<int16_t>(lparam & 0xFFFF), static_cast<int16_t>((lparam >> 16) & 0xFFFF));
  return 0;
}

int page_control::middle_button_down_message(wm_packet_s* p) {
  dll_control_s* app = pc_control::app();
  // Without an application record or with dev_flag at zero the middle button does nothing, not
  // even reset the click series.
  if (app == nullptr || app->dev_flag == 0) return 0;
  click_series_reset();
  // The caret is moved to the press only when nothing is selected, so the menu can be opened over
  // an existing selection without losing it.
  if (status.sel_mode == 0 && p != nullptr) {
    wm_packet_s press = *p;
    press.message = WM_LBUTTONDOWN;
    left_button_down_message(&press);
    state_flags &= ~WS_LEFT_HELD;
  }
  if (debug_menu == nullptr) debug_menu = LoadMenuA(pc_control::instance(), "PV_DebugPopup01");
  // The menu is loaded once and kept in debug_menu. It is not shown while caret_ox is -1, that is,
  // while no character map is loaded.
  if (debug_menu == nullptr || caret_ox == -1) return 0;
  POINT at{};
  GetCursorPos(&at);
  // TrackPopupMenu takes screen coordinates, which is why the position comes from GetCursorPos and
  // not from the packet. The chosen command goes to the frame window, not to this view.
  TrackPopupMenu(GetSubMenu(debug_menu, 0), TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, app->hwFrame, nullptr);
  return 0;
}

// ---- The single click ----

namespace {

// Step 3 of the click: among text regions whose band holds the point, the
// one ending nearest to its left (x becomes its right edge), else the
// leftmost (x becomes its left edge).
int snap_in_band(page_control* view, POINT* point) {
  // The search writes into a local x, so a failed search leaves the caller's point as it was for
  // snap_below to use.
  int x = point->x;
  const int found = view->mrt_find_closest_x_region(point, &x);
  if (found >= 0) point->x = x;
  return found;
}

// Step 4: below the text of the page.
int snap_below(page_control* view, POINT* point) {
  // The first choice is the first text region in table order whose top lies below the point; if
  // there is none, the one reaching furthest down the page. With y upward, a point at -500 and
  // tops at -200, -600 and -700 in that order give the region at -600.
  int first_below = -1, lowest = -1, last_text = -1;
  for (int i = 0; i < view->mrt_count(); ++i) {
    const mouse_region_s& r = view->mrt_entry(i);
    if (!is_text_region(r)) continue;
    last_text = i;
    if (first_below < 0 && r.rc.top < point->y) first_below = i;
    if (lowest < 0 || r.rc.bottom < view->mrt_entry(lowest).rc.bottom) lowest = i;
  }
  int taken = first_below >= 0 ? first_below : lowest >= 0 ? lowest : last_text;
  if (taken < 0) return ERROR_EOD;
  const mouse_region_s& r = view->mrt_entry(taken);
  if (r.rc.bottom > 0) return ERROR_EOD;  // above the page origin
  // The point is moved onto the region, since click_single goes on with the changed point and not
  // with the place that was pressed.
  point->y = r.rc.top;
  // The caret goes to the region's end when the point lies right of it.
  point->x = std::clamp<int>(point->x, r.rc.left, r.rc.right);
  return taken;
}

}  // namespace

int page_control::click_single(POINT point) {
  // 1.
  const bool shift = key_held(VK_SHIFT), control = key_held(VK_CONTROL);
  // The caret position is taken before anything moves it: click_text needs the old one as the
  // anchor when Shift extends from a caret with no selection.
  const int previous_x = status.caret_x, previous_y = status.caret_y;
  // 2. An exact hit.
  int region = mrt_find_region(&point, 0);
  const bool exact = region >= 0;
  // 3. and 4. A snapped click.
  if (!exact) region = snap_in_band(this, &point);
  if (region < 0) region = snap_below(this, &point);
  if (region < 0) return 0;
  // The entry is copied, so the calls below cannot change it under the switch even if they alter
  // the region table.
  const mouse_region_s r = mrt_entry(region);
  const bool nothing_selected = status.sel_mode == 0;
  int result = 0;
  // 5.
  switch (r.r_type) {
    case MR_LINK_TEXT:
    case MR_LINKED_IMAGE: {
      // A link is followed only from an unselected state. Link text also needs an exact hit, so a
      // click in the blank space beside it just places the caret; a linked image needs no exact
      // hit.
      const bool follow = nothing_selected && (exact || r.r_type == MR_LINKED_IMAGE);
      if (follow) {
        if (is_browse_mode_enabled()) {
          click_single_browse(r.r_type, r.ox);
          break;
        }
        // Outside browse mode the parent is told of the link first. With PC_VIEW_NAV_NOTIFY set
        // that is all the click does; otherwise it goes on to place the caret or select the image.
        click_single_nav_notify(r.r_type, r.ox);
        if (view_flags & PC_VIEW_NAV_NOTIFY) break;
      }
      result = r.r_type == MR_LINK_TEXT ? click_text(region, point.x, shift, control, previous_x, previous_y)
                                        : click_image(region);
      break;
    }
    case MR_IMAGE: result = click_image(region); break;
    case MR_TEXT: result = click_text(region, point.x, shift, control, previous_x, previous_y); break;
    case MR_RULE:
      activate_window();
      // The type -1 asks click_select_object to keep the selection type that was there before.
      if (!is_browse_mode_enabled()) result = click_select_object(region, SELECT_OBJECT, -1);
      break;
    case MR_FORM_CONTROL:
    case MR_INLINE_FRAME:
    case MR_EMBEDDED_OBJECT:
      activate_window();
      if (!is_browse_mode_enabled()) result = click_select_object(region, SELECT_OBJECT, SEL_TYPE_CONTROL);
      break;
    case MR_LIST_MARKER:
      activate_window();
      // Mode 0 means that the status shows no selection afterwards, although the marker's range is
      // passed to select_linear_area like that of the other objects.
      if (!is_browse_mode_enabled()) result = click_select_object(region, 0, -1);
      break;
    case MR_COLUMN_SELECTOR:
    case MR_ROW_SELECTOR:
    case MR_CELL_SELECTOR:
      activate_window();
      if (!is_browse_mode_enabled()) result = click_selector(region, shift, control);
      break;
    case MR_GUIDE:
      if (!is_browse_mode_enabled()) {
        caret_region_type = MR_GUIDE;
        caret_region = region;
        // The region carries the guide's number counted from one and current_guide counts from
        // zero, so ox 3 becomes guide 2.
        current_guide = r.ox - 1;
      }
      break;
    case MR_PARTITION:
    case MR_PARTITION_GUIDE:
      // Nothing is selected here. The region and its type are recorded for start_drag_from, which
      // picks the drag tool from them on the next move with the button held.
      caret_region_type = r.r_type;
      caret_region = region;
      break;
    case MR_GRID_LINE: caret_region = region; break;
    case MR_CELL_BORDER: result = click_cell_border(region, point, shift, control, previous_x, previous_y); break;
    default: break;
  }
  // 6.
  notify_parent(PCN_SINGLE_CLICK, -1, 0);
  return result;
}

int page_control::click_cell_border(int region, POINT point, bool shift, bool control, int previous_x,
                                    int previous_y) {
  const mouse_region_s cell = mrt_entry(region);
  // The cell's text on the band of the point, as a snapped click.
  int x = point.x;
  // The search is limited to the cell whose border was hit. It returns the x to click at, which
  // replaces the pointer's own x in click_text.
  const int text = mrt_find_closest_cell_region(&point, &x, region);
  if (text >= 0) return click_text(text, x, shift, control, previous_x, previous_y);
  // No text there: the caret goes to the cell's start.
  return set_caret_position(cell.s_x, cell.s_y, 0);
}

// ---- Text clicks and object selection ----

int page_control::click_text(int region, int x, bool shift, bool control, int previous_x, int previous_y) {
  const mouse_region_s r = mrt_entry(region);
  // 1.
  activate_window();
  caret_hide();
  // The value -1 marks the character map as not loaded, so caret_map_positions starts from a clean
  // state for this box.
  caret_ox = -1;
  int result = caret_map_positions(r.ox);
  if (result < 0) return result;
  // 2. The boundary nearest to x.
  int index = 0;
  // An x that matches no entry falls back to the first one. An empty map ends the click on the
  // next line, before an entry is read.
  if (cm.last > 0 && cm_find_entry(x, &index) < 0) index = 0;
  if (cm.last == 0) return 0;
  // Copied, because the selection calls below may replace the character map while the clicked file
  // position is still needed.
  const cm_entry_s entry = cm.entries[static_cast<size_t>(index)];
  // 3. A table selection grows through the clicked cell.
  if (status.sel_mode == 3 && (shift || control)) {
    // Control wins when both keys are held. The numbers agree with click_selector, where 1 goes
    // with Control and 2 with Shift.
    const int mode = control ? 1 : 2;
    box_state_s box{};
    box.size = BOX_STATE_SIZE;
    if (compose_object != nullptr && caret_p_ox > 0) compose_object->get_object(caret_p_ox, &box);
    switch (status.sel_type) {
      case 3:
      case 6: result = click_select_table_cell(&box, entry.x_file, entry.y_file, mode); break;
      case 4: result = click_select_table_column(entry.x_file, entry.y_file, mode); break;
      case 5: result = click_select_table_row(&box, entry.x_file, entry.y_file, mode); break;
      default: break;
    }
    // This path returns before caret_show, so the caret stays hidden while table cells are
    // selected, and the anchor and caret position are not rewritten here.
    update_position_info(0);
    return result;
  }
  // 4.
  caret_show(index);
  if (shift && previous_x >= 0 && previous_y >= 0) {
    // Without a linear selection to extend, an empty one is first made at the old caret position,
    // so that sm[0] has an end equal to the anchor.
    if (status.sel_mode != 1 || sm_last < 1) {
      status.anchor_x = previous_x;
      status.anchor_y = previous_y;
      select_linear_area(previous_x, previous_y, previous_x, previous_y, 0);
    }
    edx_select_s e = sm[0];
    // The end at the anchor stays and the other one moves. With the anchor at column 5 and columns
    // 5 to 9 selected, a click at 3 gives 5 to 3, swapped below to 3 to 5. A following click at 8
    // finds the start is not the anchor, moves the start to 8 and swaps to 5 to 8.
    if (e.start_column == status.anchor_x && e.start_line == status.anchor_y) {
      e.end_column = entry.x_file, e.end_line = entry.y_file;
    } else {
      e.start_column = entry.x_file, e.start_line = entry.y_file;
    }
    if (e.end_line < e.start_line || (e.end_line == e.start_line && e.end_column < e.start_column)) {
      std::swap(e.start_line, e.end_line);
      std::swap(e.start_column, e.end_column);
    }
    select_linear_area(&e, 0);
    select_update();
  } else {
    // A plain click drops the selection and makes the clicked position the anchor for a later
    // Shift click.
    if (status.sel_mode != 0 || sm_last != 0) select_reset(1);
    status.anchor_x = entry.x_file;
    status.anchor_y = entry.y_file;
  }
  // 5.
  status.caret_y = entry.y_file;
  status.caret_x = entry.x_file;
  caret_region_type = r.r_type;
  caret_region = region;
  caret_cm_index = index;
  caret_cm_index2 = -1;
  return update_position_info(0);
}

int page_control::click_image(int region) {
  activate_window();
  if (is_browse_mode_enabled()) return 0;
  // In a read-only view or a disabled window a click on an image clears the selection instead of
  // selecting the image.
  if ((view_flags & PC_VIEW_READ_ONLY) || !IsWindowEnabled(hwnd)) return select_reset(1);
  return click_select_object(region, SELECT_OBJECT, SEL_TYPE_OBJECT);
}

int page_control::click_select_object(int region, int mode, int type) {
  const mouse_region_s r = mrt_entry(region);
  caret_hide();
  caret_mode = CARET_OBJECT_SELECTED;
  ro_display_s object{};
  object.size = RO_BOX_SIZE;
  if (compose_object == nullptr) return ERROR_EOD;
  int result = compose_object->get_object(r.ox, &object);
  if (result < 0) return result;
  status.caret_y = object.s_line;
  status.caret_x = object.s_pos + 1;
  caret_region_type = r.r_type;
  caret_region = region;
  // An object has no place in a character map, so the index is -1. With caret_ox set to the
  // object, the caret moves can load its map from there when they meet that index.
  caret_cm_index = -1;
  caret_ox = r.ox;
  // Rules and list markers keep the selection type they had.
  const int32_t kept_type = status.sel_type;
  select_linear_area(object.s_pos, object.s_line, object.e_pos, object.e_line, 0);
  // Mode and type are written after select_linear_area, so they replace whatever that call left in
  // the status.
  status.sel_mode = mode;
  status.sel_type = type >= 0 ? type : kept_type;
  select_update();
  invalidate_object(r.ox, 0);
  return update_position_info(0);
}

int page_control::click_selector(int region, bool shift, bool control) {
  const mouse_region_s r = mrt_entry(region);
  // This is just the number put into the error report: 1 for the column selector, counting up from
  // there with the region type.
  const int step = r.r_type - MR_COLUMN_SELECTOR + 1;
  box_state_s box{};
  box.size = BOX_STATE_SIZE;
  int result = compose_object != nullptr ? compose_object->get_object(r.ox, &box) : ERROR_EOD;
  if (result < 0 || (box.element != BOX_TD && box.element != BOX_TH)) {
    mb::internal("page_control::click_single", step, result < 0 ? result : ERROR_CONDITION);
    return result < 0 ? result : ERROR_CONDITION;
  }
  const int kind_type = r.r_type == MR_COLUMN_SELECTOR ? 4 : r.r_type == MR_ROW_SELECTOR ? 5 : 3;
  // Selection type 6 counts as a cell selection as well as type 3, so a cell selector can extend
  // either.
  const bool same_kind = status.sel_mode == 3 && (status.sel_type == kind_type || (kind_type == 3 && status.sel_type == 6));
  // Without a modifier, or when the modifier meets a selection of another kind, the old selection
  // is dropped and the click can start a new one.
  if ((!shift && !control) || !same_kind) select_reset(1);
  const bool table_selection = status.sel_mode == 3;
  // Mode 0 starts a selection, 1 is the Control click and 2 the Shift click. A column selector
  // does not take Shift, so Shift on it while columns are selected leaves -1 and just beeps.
  int mode = -1;
  if (status.sel_mode == 0 && sm_last == 0) {
    mode = 0;
  } else if (table_selection && control) {
    mode = 1;
  } else if (table_selection && shift && r.r_type != MR_COLUMN_SELECTOR) {
    mode = 2;
  }
  if (mode < 0) {
    mouse_beep(this);
  } else {
    switch (r.r_type) {
      case MR_COLUMN_SELECTOR: result = click_select_table_column(box.s_x + 1, box.s_y, mode); break;
      case MR_ROW_SELECTOR: result = click_select_table_row(&box, box.s_x, box.s_y, mode); break;
      default: result = click_select_table_cell(&box, box.s_x, box.s_y, mode); break;
    }
  }
  update_position_info(0);
  return result;
}

// ---- Links ----

int page_control::find_link_of(int32_t ox) {
  if (compose_object == nullptr) return ERROR_EOD;
  ro_box_s object{};
  object.size = RO_BOX_SIZE;
  int result = compose_object->get_object(ox, &object);
  if (result < 0) return result;
  if (object.s_pos == -1) return 1;  // no source position: nothing to do
  if ((result = setup_access()) < 0) return result;
  dtd* grammar = access->get_dtd();
  uint32_t anchor = 0, href = 0, target = 0;
  if (grammar != nullptr) {
    grammar->element_to_token("A", &anchor);
    grammar->attribute_to_token("HREF", &href);
    grammar->attribute_to_token("TARGET", &target);
  }
  // The zero ends the list of element tokens the look-back searches for.
  const uint32_t list[2] = {anchor, 0};
  char tag[1024];
  result = access->parse.look_back_for_element(tag, sizeof tag, object.s_pos, object.s_line, list, nullptr,
                                               LINK_LOOK_BACK);
  if (result < 0) return result;
  nav_uri[0] = nav_target[0] = 0;
  // A missing attribute is not a failure: its string is left empty and the click goes on.
  if (href == 0 || access->element.get_parameter(href, nav_uri, PC_NAV_URI_SIZE) < 0) nav_uri[0] = 0;
  if (target == 0 || access->element.get_parameter(target, nav_target, PC_NAV_TARGET_SIZE) < 0) nav_target[0] = 0;
  nav_uri[PC_NAV_URI_SIZE - 1] = nav_target[PC_NAV_TARGET_SIZE - 1] = 0;
  return 0;
}

namespace {

int link_failed(int result) {
  // Soft failures explain themselves; severe ones were reported already.
  if (result < 0 && static_cast<uint32_t>(result) < 0xC0000000u) pc_view_strings::show(pc_detail::MSG_LINK_NOT_FOUND);
  return result;
}

}  // namespace

int page_control::click_single_nav_notify(int type, int32_t ox) {
  if (type != MR_LINK_TEXT && type != MR_IMAGE + 1) return 0;
  const int found = find_link_of(ox);
  if (found == 1) return 0;
  if (found < 0) return link_failed(found);
  // The notice goes out after find_link_of has filled nav_uri and nav_target, so the parent can
  // read the link while handling it.
  notify_parent(PCN_LINK_CLICKED, -1, 0);
  return 0;
}

int page_control::click_single_browse(int type, int32_t ox) {
  if (type != MR_LINK_TEXT && type != MR_IMAGE + 1) return 0;
  const int found = find_link_of(ox);
  if (found == 1) return 0;
  if (found < 0) return link_failed(found);
  char qualified[PC_NAV_URI_SIZE];
  int flags = 0;
  // A base address given by the document itself takes precedence; only when it is empty is the
  // link resolved against the document.
  int result = compose_object != nullptr && compose_object->doc.base[0] != 0
                   ? file::qualify_url(compose_object->doc.base, nav_uri, qualified, &flags, sizeof qualified)
                   : file::qualify_url(document, nav_uri, qualified, &flags);
  if (result < 0) return link_failed(result);
  // Until the pool is moved into browse_pools this local owns it, so a failed append frees it on
  // return.
  auto pool = std::make_unique<xStringPool>("PageView");
  // The URL and the target, each with its terminator.
  if (pool->append_string(qualified, static_cast<int>(std::strlen(qualified)) + 1) < 0 ||
      pool->append_string(nav_target, static_cast<int>(std::strlen(nav_target)) + 1) < 0)
    return ERROR_MEMORY;
  xStringPool* posted = pool.get();
  // The view keeps ownership and the message carries a bare pointer. The pool must be in the list
  // before posting, because browse_link_message recognises it there; when posting fails the entry
  // just added is removed again.
  browse_pools.push_back(std::move(pool));
  if (!PostMessageA(hwnd, WM_BROWSE_LINK, 0, reinterpret_cast<LPARAM>(posted))) {
    browse_pools.pop_back();
    return ERROR_WINDOWS_API;
  }
  return 0;
}

int page_control::browse_link_message(wm_packet_s* p) {
  // Only pools this view posted are taken; anything else is left alone.
  auto* pool = reinterpret_cast<xStringPool*>(p->lparam);
  // The pointer from the message is only compared with the held ones, not followed. A foreign
  // value, or the same message arriving twice, ends in ERROR_PARAMETER.
  auto it = std::find_if(browse_pools.begin(), browse_pools.end(),
                         [pool](const std::unique_ptr<xStringPool>& held_pool) { return held_pool.get() == pool; });
  if (it == browse_pools.end()) return ERROR_PARAMETER;
  // Erasing the entry destroys the pool, so the pointer in the packet must not be used afterwards.
  browse_pools.erase(it);
  return 0;
}

// ---- The wheel ----

LRESULT page_control::mouse_wheel_move_message(wm_packet_s* p) {
  if (error_mode) return 0;
  if (document != nullptr) document->tickle_view_activity();
  const auto wparam = static_cast<uint64_t>(p->wparam);
  // The wheel distance is the signed high word: 0xFF88 is -120, one notch towards the user.
  const int delta = static_cast<int16_t>((wparam >> 16) & 0xFFFF);
  const unsigned keys = static_cast<unsigned>(wparam & 0xFFFF);
  const bool control = (keys & MK_CONTROL) != 0, shift = (keys & MK_SHIFT) != 0, alt = key_held(VK_MENU);
  // Movements smaller than a notch are dropped and not added up across messages.
  if (delta > -WHEEL_NOTCH && delta < WHEEL_NOTCH) return 0;
  const bool up = delta >= WHEEL_NOTCH;
  auto send = [this](UINT message, UINT code, int times) {
    // SendMessageA returns after the scroll has been handled, so the steps run one after another
    // before this handler ends.
    for (int i = 0; i < times; ++i) SendMessageA(hwnd, message, code, 0);
  };
  if (control && alt) {
    // The limits are tested before rounding down to a multiple of ten. From 125 a notch up gives
    // 135 and then 130; from 55 a notch down gives 45, which is refused with a beep.
    const int zoom = options.zoom + (up ? 10 : -10);
    if (zoom < 50 || zoom > 800) {
      mouse_beep(this);
      return ERROR_CLICK;
    }
    zoom_window(zoom - zoom % 10);
  } else if (shift && alt) {
    // The horizontal codes (SB_PAGELEFT, SB_LINELEFT ...) share the vertical ones.
    send(WM_HSCROLL, up ? SB_PAGEUP : SB_PAGEDOWN, 1);
  } else if (shift) {
    send(WM_HSCROLL, up ? SB_LINEUP : SB_LINEDOWN, 3);
  } else if (control) {
    send(WM_VSCROLL, up ? SB_PAGEUP : SB_PAGEDOWN, 1);
  } else {
    // One notch of 120 scrolls three lines; a fast turn reported as 240 exceeds 200 and scrolls
    // six.
    const int lines = std::abs(delta) > WHEEL_DOUBLE ? 6 : 3;
    send(WM_VSCROLL, up ? SB_LINEUP : SB_LINEDOWN, lines);
  }
  return 0;
}

// ---- Mouse moves ----

LRESULT page_control::mouse_move_message(wm_packet_s* p) {
  // 1.
  if (error_mode) return ERROR_CLICK;
  const auto lparam = static_cast<uint64_t>(p->lparam);
  // Sign-extended, since a move can be reported with coordinates left of or above the client area.
  const int px = static_cast<int16_t>(lparam & 0xFFFF), py = static_cast<int16_t>((lparam >> 16) & 0xFFFF);
  POINT page{px * pixel_lu, -py * pixel_lu};
  const bool focused = GetFocus() == hwnd;
  // 2. The ruler's cursor marker follows the page x.
  if (focused) update_ruler_cursor_marker(page.x - content_origin() + scroll_x);
  // 3. Drags start from a held button.
  const auto keys = static_cast<unsigned>(static_cast<uint64_t>(p->wparam) & 0xFFFF);
  // Three conditions guard a drag: the button is down now, the view has the focus, and the press
  // was taken by this view and not yet used up by a drag.
  if ((keys & MK_LBUTTON) && focused && (state_flags & WS_LEFT_HELD)) {
    POINT at{px, py};
    if (key_held(VK_MENU)) {
      const bool arrow = is_browse_mode_enabled() || is_dialog_read_only();
      HCURSOR previous = SetCursor(pc_control::cursor(arrow ? SLOT_ARROW : SLOT_POSITION));
      // Panning starts from the point of the press. The cursor is switched just for the duration
      // of drag_screen and then put back.
      drag_screen(&last_mouse_point);
      SetCursor(previous);
      return 0;
    }
    // A false result means that no drag fits the region, and the move goes on to set the cursor as
    // usual.
    if (!is_browse_mode_enabled() && start_drag_from(at)) return 0;
  }
  // 4. The cursor of the region under the point.
  const int region = mrt_find_region(&page, 0);
  if (region < 0) {
    // An armed CSS cursor uses the slots from 50 up over empty space and those from 30 up over
    // regions with cursor type 1: number 2 gives slot 52 here and 32 there.
    set_cursor(armed_css_cursor != 0 ? 50 + armed_css_cursor : SLOT_ARROW);
    return 0;
  }
  const mouse_region_s& r = mrt_entry(region);
  int index = r.c_type;
  if (r.c_type == 1 && status.sel_mode == 3 && (keys & MK_CONTROL))
    index = is_browse_mode_enabled() || is_dialog_read_only() ? SLOT_ARROW : SLOT_MULTI_SELECT;
  else if (r.c_type == 1 && armed_css_cursor != 0)
    index = 30 + armed_css_cursor;
  set_cursor(index);
  return 0;
}

// Starts the drag the held button's region asks for; true when one ran.
bool page_control::start_drag_from(POINT at) {
  // The region recorded by the click is used while its index still fits the table. Otherwise the
  // press point is looked up again, first for a hit and then for the closest region by y. The
  // press counts, not the present position, since the mouse has moved on.
  int region = caret_region >= 0 && caret_region < mrt_count() ? caret_region : -1;
  if (region < 0) {
    POINT press{last_mouse_point.x * pixel_lu, -last_mouse_point.y * pixel_lu};
    region = mrt_find_region(&press, 1);
    if (region < 0) {
      int y = 0;
      region = mrt_find_closest_y_region(&press, &y);
    }
  }
  if (region < 0) return false;
  const mouse_region_s r = mrt_entry(region);
  // Types 21 and 26 speak for themselves, and types below 2 are text. For the others
  // caret_region_type decides: a region of type 9 with caret_region_type 0 gives kind 0 and so a
  // text selection.
  const int kind = r.r_type == 21 || r.r_type == 26 ? r.r_type : r.r_type >= 2 ? caret_region_type : r.r_type;
  int result = 0;
  if (kind >= 2) {
    switch (kind) {
      case 3: {
        // With the image selected, a press on one of its grips resizes it.
        POINT press{last_mouse_point.x * pixel_lu, -last_mouse_point.y * pixel_lu};
        // The recorded region is the image itself, so the press point is tested again to find
        // whether a grip of type 20 lies there.
        const int under = mrt_find_region(&press, 0);
        if (status.sel_mode != SELECT_OBJECT || under < 0 || mrt_entry(under).r_type != 20) return false;
        mouse_region_s grip = mrt_entry(under);
        result = drag_image(&last_mouse_point, &grip);
        break;
      }
      case 8: result = drag_object(); break;
      case 21: result = drag_table_grid_line(&last_mouse_point, r.ox); break;
      case 26: result = drag_guide(&last_mouse_point, r.ox); break;
      case 28: result = drag_partition(&last_mouse_point); break;
      default: return false;  // the rest start no drag here
    }
  } else {
    // While an object is selected, dragging from text does not start a text selection.
    if (status.sel_mode == SELECT_OBJECT) return false;
    result = drag_select(&last_mouse_point, &at);
  }
  // The press is used up: moves after the drag start no other one until the left button is pressed
  // again.
  state_flags &= ~WS_LEFT_HELD;
  repaint_view(false);
  (void)result;  // a tool reports its own failures
  return true;
}

// Builds the packet a real move would bring, from the present pointer and key state, so that
// cursor, ruler and drags are handled by the same code without a message.
int page_control::mouse_move_message() {
  POINT at{};
  GetCursorPos(&at);
  ScreenToClient(hwnd, &at);
  WPARAM keys = 0;
  if (key_held(VK_CONTROL)) keys |= MK_CONTROL;
  if (key_held(VK_SHIFT)) keys |= MK_SHIFT;
  if (key_held(VK_LBUTTON)) keys |= MK_LBUTTON;
  if (key_held(VK_RBUTTON)) keys |= MK_RBUTTON;
  // Both coordinates are cut to 16 bits and packed with y in the high half. A negative one
  // survives, because the handler sign-extends it: -5 is packed as 0xFFFB and read back as -5.
  wm_packet_s packet{hwnd, WM_MOUSEMOVE, keys,
                     static_cast<LPARAM>((static_cast<uint32_t>(at.y) & 0xFFFF) << 16 | (static_cast<uint32_t>(at.x) & 0xFFFF)),
                     nullptr, static_cast<uint32_t>(keys), 0, 0};
  return static_cast<int>(mouse_move_message(&packet));
}
