// The left button in the text view: the press with its click counting,
// the single click (caret, Shift extension, Alt blocks, the start of a drag
// of the selection) and the double, triple and quadruple clicks with the
// rules of markup, style sheets and code.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/TextEdit/input/tv_drop_source.h"
#include "FrameWork/TextEdit/input/tv_edit.h"
#include "FrameWork/TextEdit/input/tv_input.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/TextEdit/view/tv_messages.h"
#include "Platform/clock_seam.h"
#include "Platform/win/input.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Turns a left press into a caret move, a selection, a drag or a call of a hook. wm_lbuttondown
// settles the focus, notes the modifier keys, converts pixels to a column and line and counts the
// clicks. It leaves these in fields of the view, where single_click and the later steps find them.
// Double and further clicks work from the caret, which the first click of the series has placed,
// and not from the new position. Negative results are failures, except where a caller sorts some
// of them out.
constexpr uint32_t CLICKS_DEFAULT_DOUBLE_TIME = 250;

using first_click_hook = int (*)(wm_packet_s* packet, mapped_data* document, int column, int line);
using repeated_click_hook = int (*)(wm_packet_s* packet, mapped_data* document, int column, int line, int count);

// In these types a double click must first tell a tag from a comparison, a triple click takes the
// line and a fourth does nothing.
bool clicks_is_code_with_markup(uint32_t type) {
  return type == FT_JAVA || type == FT_JAVASCRIPT || type == FT_PHP || type == FT_ERB;
}
bool clicks_is_html(uint32_t type) { return type == FT_HTML || type == FT_IXBRL; }

// A selection's end becomes the caret, as after Ctrl+Right.
void clicks_caret_to_area_end(text_view* view) {
  const edx_select_s* a = view->areas();
  if (a == nullptr || view->select_mode == EDO_NOT_SELECTED) return;
  // The preferred column moves along, so a following Up or Down starts from the new caret.
  view->caret_column = view->preferred_column = a->end_column;
  view->caret_line = a->end_line;
}

// The tag test of markup: a tag before the clicked column opens its
// properties, otherwise the word is selected.
int clicks_tag_test(text_view* view) {
  mapped_data* document = view->document;
  // Must come first: the element below is built on the document's DTD.
  if (const int r = dtd::set_edit_file_dtd(document, 0, 0); r < 0) return r;
  if (view->click_column > 0) {
    int native = view->click_column;
    // Converts the column on the screen into one of the stored line. The clicked column is the
    // starting value.
    document->realized_to_native_position(view->click_line, view->click_column, &native);
    sgml_element element(static_cast<dtd*>(document->document_dtd));
    // Reads from the character left of the click, which is why column 0 is left out.
    const int r = element.read_tag(document, native - 1, view->click_line, 1);
    // Only codes from 0xC0000000 up count as errors. Another negative result, such as 0x80000000,
    // means that no tag was found, and the word is selected instead.
    if (r < 0 && static_cast<uint32_t>(r) >= 0xC0000000u) return r;
    if (r >= 0) {
      tv_input::record_operation(view, "html_item_props_block");
      return view->html_item_props_block();
    }
  }
  const int r = view->select_word(view->caret_column, view->caret_line);
  clicks_caret_to_area_end(view);
  return r;
}

}  // namespace

// Runs the steps in order, and any of them may use up the press. Returns 0 for a press that was
// handled or ignored, and a negative code on failure.
int text_view::wm_lbuttondown(wm_packet_s* packet) {
  const int x = GET_X_LPARAM(packet->lparam), y = GET_Y_LPARAM(packet->lparam);
  // 1.
  window_flags &= ~TVW_AUTO_INDENTED;
  if (GetFocus() != own_window) {
    // 1 marks a press that brought the focus. single_click then starts no drag of the selection.
    mouse_activation = 1;
    HWND before = SetFocus(own_window);
    dll_control_s* record = textview::app();
    HWND frame = record != nullptr ? record->hwFrame : nullptr;
    // If the focus came from outside the frame, the press only activates the view and places no
    // caret. If it came from another child of the frame, the press goes on as a normal click.
    if (before == nullptr || frame == nullptr || !IsChild(frame, before)) return 0;
    update_caret_if_focused();
  } else {
    // A 2 marks the coming press as an activating one. It becomes 1 for this press and 0 with the
    // next.
    mouse_activation = mouse_activation == 2 ? 1 : 0;
  }
  // 2.
  window_flags |= TVW_BUTTON_HELD;
  if (document == nullptr) return 0;
  document->tickle_view_activity();
  // The keys are read once, so the rest of the click goes by the state at the press even if a key
  // is released meanwhile.
  drag_shift = tv_input::key_down(VK_SHIFT) ? 1 : 0;
  drag_control = tv_input::key_down(VK_CONTROL) ? 1 : 0;
  drag_alt = tv_input::key_down(VK_MENU) ? 1 : 0;
  // 3. The hand: the move handler drags the view.
  if (drag_control && drag_alt) {
    saved_cursor = GetCursor();
    SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(uintptr_t{IDC_HAND})));
    return 0;
  }
  // Both are divisors below.
  if (char_width <= 0 || line_height <= 0) return 0;
  // 4.
  int line = y / line_height;
  // -1 stands for the sidebar: it skips the tests for guides and for the screen map and becomes
  // column 0 of the window in step 7.
  int column = x < sidebar_width ? -1 : (x - sidebar_width) / char_width;
  // 5.
  if (column >= 0 && (edit_flags & TVE_SHOW_GUIDES)) {
    if (const int guide = guide_hit_test(x); guide >= 0) {
      SetCursor(guide_cursor(true));
      // The guide uses up the press, so caret and click count stay as they are.
      guide_drag(guide, x, y);
      return 0;
    }
  }
  // 6. A press past a line's end is a single click, never counted.
  bool counted = true;
  if (column >= 0) {
    const int64_t cell = static_cast<int64_t>(line) * (visible_columns + 1) + column;
    const auto* map = static_cast<const uint8_t*>(screen_map_memory.pointer);
    if (map == nullptr || line < 0 || cell >= screen_map_memory.allocated) return 0;
    // An empty cell has no text, so the press lies past the line's end.
    if (map[cell] == 0) counted = false;
  }
  // 7.
  column = std::max(column, 0) + view_area.left_column;
  line = std::max(line, 0) + view_area.top_line;
  if (document->is_tabbed() && line < line_total()) {
    tv_position_s position{column, line};
    // Moves a press inside a tab's width to a valid stop. TV_NOT_USED is not a failure and leaves
    // the press to go on.
    const int r = snap_to_tab_stop(line, &position, 2);
    if (r < 0 && r != TV_NOT_USED) return r;
    column = position.column;
  }
  click_column = column;
  // May still lie below the last line. single_click limits it.
  click_line = line;
  const POINT point{x, y};
  // Leaves click_count and last_click_time alone, so quick presses past a line's end do not add up
  // to a double click.
  if (!counted) return single_click(point);
  // 8.
  if (double_click_time == 0) {
    double_click_time = static_cast<int32_t>(GetDoubleClickTime());
    if (double_click_time == 0) double_click_time = CLICKS_DEFAULT_DOUBLE_TIME;
    double_click_width = GetSystemMetrics(SM_CXDOUBLECLK);
    double_click_height = GetSystemMetrics(SM_CYDOUBLECLK);
  }
  const uint64_t now = platform::seam_tick_count_ms();
  // The time runs from the latest click, the distance from the first of the series. With a limit
  // of 250 ms, presses at 0, 200 and 400 ms count up to three, but they may not drift away step by
  // step.
  if (now - last_click_time > static_cast<uint64_t>(double_click_time) ||
      std::abs(x - last_click_point.x) > double_click_width || std::abs(y - last_click_point.y) > double_click_height ||
      click_count <= 0) {
    click_count = 1;
    last_click_point = point;
  } else {
    ++click_count;
  }
  last_click_time = now;
  // 9.
  if (click_count == 1 && hooks[1] != nullptr) {
    if (reinterpret_cast<first_click_hook>(hooks[1])(packet, document, column, line) >= 0) return 0;
  } else if (click_count > 1 && hooks[2] != nullptr) {
    if (reinterpret_cast<repeated_click_hook>(hooks[2])(packet, document, column, line, click_count) >= 0) return 0;
  }
  // 10.
  const uint32_t type = document->file_type;
  switch (click_count) {
    case 1: return single_click(point);
    case 2: return double_click();
    case 3: {
      // Leaves standing what the double click has done.
      if (type == FT_HTML) return 0;
      int r = 0;
      if (clicks_is_code_with_markup(type)) {
        if ((r = select_line(caret_line, 1)) >= 0) show_select_status("line");
      } else {
        r = select_sentence();
      }
      if (r >= 0) clicks_caret_to_area_end(this);
      update_caret_if_focused();
      return r;
    }
    case 4: {
      if (type == FT_HTML || clicks_is_code_with_markup(type)) return 0;
      const int r = select_block();
      if (r >= 0) clicks_caret_to_area_end(this);
      update_caret_if_focused();
      return r;
    }
    // A fifth click and further ones do nothing until a pause or a move starts a new series.
    default: return 0;
  }
}

// Handles a press by the position and keys noted before. Without Shift it places caret and anchor,
// with Shift it stretches the selection from the anchor, and Alt makes it a block.
int text_view::single_click(POINT point) {
  const bool shift = drag_shift != 0, alt = drag_alt != 0;
  // 1. The guide strip: the press is a move with the button down.
  if (point.x < sidebar_width + 3) {
    wm_packet_s move{own_window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y), nullptr, 0, 0, 0};
    return wm_mousemove(&move);
  }
  // 2. A press on the selection may drag it away; any press drops it.
  if (select_mode != EDO_NOT_SELECTED && !shift) {
    // Converts back to a cell of the window, since the map knows only what is on the screen.
    const int64_t cell = static_cast<int64_t>(click_line - view_area.top_line) * (visible_columns + 1) +
                         (click_column - view_area.left_column);
    const auto* map = static_cast<const uint8_t*>(screen_map_memory.pointer);
    const bool on_selection =
        map != nullptr && cell >= 0 && cell < screen_map_memory.allocated && (map[cell] & 0x3) == 2;
    if (on_selection && mouse_activation != 1) {
      // A result of 0 or less means nothing was dropped, and the press goes on as a plain click.
      if (const int r = tv_drop_source::drag_selection(this, point); r > 0) {
        clear_selection(0);
        repaint();
        update_caret_if_focused();
        return 0;  // dropped: the press placed nothing
      }
    }
    clear_selection(0);
    repaint();
  }
  // 3.
  const int lines = line_total();
  // In an empty document the upper limit is held at 0, so the line becomes 0 and the range stays
  // valid.
  int line = std::clamp(click_line, 0, std::max(lines - 1, 0));
  int column = click_column;
  // Only a block may reach past the end of a line. Otherwise a click at column 20 of a line of 8
  // goes to 8.
  if (!(shift && alt)) column = std::min(column, tv_edit::line_length(this, line));
  // 4.
  if (column == caret_column && line == caret_line) return 0;
  edx_select_s* a = areas();
  if (!shift) {
    // 5.
    if (line != caret_line) tv_input::close_tooltip(TV_CALL_HINT_TOOLTIP);
    // Noted before caret_line is overwritten, for the repaint of the highlighted line below.
    const bool line_changed = line != caret_line;
    // The anchor follows the caret, so a later Shift click selects from here.
    caret_column = anchor_column = preferred_column = column;
    caret_line = anchor_line = line;
    clear_selection(0);
    if (scroll_out_bits(column, line) != 0) scroll_into_view(nullptr);
    if ((edit_flags & TVE_CARET_HIGHLIGHT) && line_changed) repaint();
  } else if (select_mode == EDO_NOT_SELECTED) {
    // 6.
    anchor_column = caret_column;
    anchor_line = caret_line;
    *a = edx_select_s{caret_line, caret_column, line, column, 0};
    select_mode = alt ? EDO_BLOCK_SELECT : EDO_LINEAR_SELECT;
    select_area_count = 1;
    // Puts the ends in order. The area then no longer tells which end is fixed, which is why the
    // anchor is kept apart.
    normalize_select_area(a);
    caret_column = column;
    caret_line = line;
    repaint();
  } else if (line == anchor_line && column == anchor_column) {
    // 7.
    caret_column = column;
    caret_line = line;
    clear_selection(0);
    repaint();
  } else {
    // Alt is judged anew at each Shift click, so a selection can change between linear and block
    // while its anchor stays.
    if (alt && select_mode == EDO_LINEAR_SELECT) select_mode = EDO_BLOCK_SELECT;
    else if (!alt && select_mode == EDO_BLOCK_SELECT) select_mode = EDO_LINEAR_SELECT;
    // Other modes keep their area, and only the caret moves. The area is built anew from the
    // anchor, so it can turn round to the other side.
    if (select_mode == EDO_LINEAR_SELECT || select_mode == EDO_BLOCK_SELECT) {
      *a = edx_select_s{anchor_line, anchor_column, line, column, 0};
      normalize_select_area(a);
    }
    caret_column = column;
    caret_line = line;
    repaint();
  }
  update_caret_if_focused();
  show_select_status(nullptr);
  return 0;
}

int text_view::double_click() {
  const uint32_t type = document != nullptr ? document->file_type : 0;
  if (clicks_is_html(type)) return clicks_tag_test(this);
  if (clicks_is_code_with_markup(type)) {
    // 1 means the word is selected, 0 that the caret is in a tag, which the tag test then handles.
    const int r = select_word_outside_tag();
    if (r == 1) {
      clicks_caret_to_area_end(this);
      update_caret_if_focused();
      return 0;
    }
    if (r < 0) return r;
    return clicks_tag_test(this);
  }
  // Style sheets ask for the declaration at the caret first; without that
  // command the word is selected, as where there is no declaration.
  if (type == FT_CSS || type == FT_SASS || type == FT_SCSS) tv_input::record_operation(this, "css_declaration_at_caret");
  const int r = select_word(caret_column, caret_line);
  clicks_caret_to_area_end(this);
  update_caret_if_focused();
  return r;
}

// Searches back from the caret on its line for the nearest angle bracket. A '>' or none at all
// means outside a tag, while a '<' is judged by what stands before it. Returns 1 with the word
// selected, 0 inside a tag with nothing selected, or a negative code.
int text_view::select_word_outside_tag() {
  const std::string text = tv_edit::line_text(this, caret_line);
  const auto at = [&text](int i) { return text[static_cast<size_t>(i)]; };
  bool outside = true;
  // Starts at the character before the caret, or at the last one when the caret is past the end.
  // On an empty line this is -1 and the search ends at once.
  int x = std::min(caret_column, static_cast<int>(text.size())) - 1;
  while (x >= 0 && at(x) != '<' && at(x) != '>') --x;
  if (x >= 0 && at(x) == '<') {
    // A '<' at the start of the line has nothing before it and opens a tag.
    if (x == 0) {
      outside = false;
    } else {
      int k = x - 1;
      while (k >= 0 && tv_edit::is_blank(at(k))) --k;
      // Only blanks, or the end of a string, statement or tag, before the '<': a tag begins here.
      // Characters that neither this test nor the next one names, such as the digit in "5 < x",
      // leave it a comparison.
      if (k < 0 || at(k) == '"' || at(k) == ';' || at(k) == '>') {
        outside = false;
      } else if ((at(k) >= 'a' && at(k) <= 'z') || (at(k) >= 'A' && at(k) <= 'Z')) {
        // A letter before the '<': code when a '$' or '(' comes first on
        // the way back to a '>' or ';', a tag otherwise.
        bool code = false;
        // In "if ($a < b" the way back from "a" meets '$', so the '<' compares. In "return <b" it
        // meets neither '$' nor '(', so the '<' opens a tag.
        for (; k >= 0 && at(k) != '>' && at(k) != ';'; --k)
          if (at(k) == '$' || at(k) == '(') code = true;
        outside = code;
      }
    }
  }
  if (!outside) return 0;
  const int r = select_word(caret_column, caret_line);
  return r < 0 ? r : 1;
}
