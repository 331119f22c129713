// Typing in the text view: characters, overwrite, Backspace and
// Ctrl+Backspace, Tab with the guides' tab stops, Enter with automatic
// indentation, character entities in HTML, typing into a column block, and
// the bracket-match requests of code files.
#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdio>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/TextEdit/input/tv_edit.h"
#include "FrameWork/TextEdit/input/tv_input.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/TextEdit/view/tv_messages.h"
#include "FrameWork/Support/core/app_record.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr int TYPING_MOST_SPACES = 510;
constexpr int TYPING_MOST_REPEATS = 1022;
constexpr int TYPING_MOST_INDENT = 1024;
constexpr int BRACKET_LOCK_TRIES = 50;
constexpr unsigned BRACKET_LOCK_WAIT_MS = 50;
constexpr char16_t CTRL_BACKSPACE = 127;

bool typing_is_tabbed(const text_view* view) { return view->document != nullptr && view->document->is_tabbed(); }

// A negative count becomes an empty string; without the clamp the cast to size_t would ask for an
// enormous one.
std::string typing_spaces(int count) { return std::string(static_cast<size_t>(std::clamp(count, 0, TYPING_MOST_SPACES)), ' '); }

// The existing guides in column order, when a drag or the dialog changed them.
void typing_sort_guides(text_view* view) {
  // A nonzero value means sorting is still due: guide_drag sets it, and it is cleared below once
  // the order holds.
  if (!view->guides_sorted) return;
  int count = 0;
  while (count < TV_GUIDE_COUNT && (view->guides[count].flags & GUIDE_EXISTS)) ++count;
  // Only the leading slots in use are sorted, and guides on the same column keep their order.
  std::stable_sort(view->guides, view->guides + count,
                   [](const guide_s& a, const guide_s& b) { return a.column < b.column; });
  view->guides_sorted = 0;
}

// The spaces a guide's tab action asks for at the caret; 0 when it has no say.
int typing_guide_spaces(text_view* view, const guide_s& guide, const std::string& text) {
  const int caret = view->caret_column, column = guide.column;
  // Reading past the end gives a blank, so the caret may stand beyond the text and the look-ahead
  // at end + 1 stays in range.
  const auto at = [&text](int i) { return i < static_cast<int>(text.size()) ? text[static_cast<size_t>(i)] : ' '; };
  const int left_align = column - caret;
  switch (guide.flags & 0xF) {
    case 1: return left_align;
    case 2:
    case 3: {
      if (tv_edit::is_blank(at(caret))) return left_align;
      // The segment ends at two blanks in a row or at the end of the text, so single blanks
      // between words belong to it.
      int end = caret;
      while (end < static_cast<int>(text.size()) && !(tv_edit::is_blank(at(end)) && tv_edit::is_blank(at(end + 1))))
        ++end;
      // For a guide at 30, a caret at 10 and a segment ending at 16, action 2 gives 14, which
      // brings the end to 30; action 3 gives 30 - 3 - 10 = 17, which centres it there.
      const int count = (guide.flags & 0xF) == 2 ? column - end : column - (end - caret) / 2 - caret;
      return count;
    }
    case 4: {
      // -1 tells typing_tab_stop_spaces to stop asking guides, and the plain tab is then used.
      if (tv_edit::is_blank(at(caret))) return -1;
      int end = caret;
      bool digits = false;
      for (; end < static_cast<int>(text.size()); ++end) {
        const auto c = static_cast<unsigned char>(at(end));
        if (tv_edit::is_blank(static_cast<char>(c)) || c == ')' || c == '*' || c == 134 || c == 135) break;
        // An opening bracket before the digits is part of the number. For "(123)" at column 10 and
        // a guide at 30 the scan stops at 14, so 16 spaces put the closing bracket on the guide.
        if (c == '(' && digits) break;
        if (c >= '0' && c <= '9') digits = true;
      }
      const int count = column - end;
      return count > 0 ? count : left_align;
    }
    default: return 0;
  }
}

// The tab stops of the guides: the spaces, or -1 when no guide decides.
int typing_tab_stop_spaces(text_view* view) {
  if (!(view->edit_flags & TVE_SHOW_GUIDES)) return -1;
  typing_sort_guides(view);
  const std::string text = tv_edit::line_text(view, view->caret_line);
  for (int i = 0; i < TV_GUIDE_COUNT && (view->guides[i].flags & GUIDE_EXISTS); ++i) {
    if (view->guides[i].column <= view->caret_column) continue;
    // A guide whose text does not fit gives no positive count and the next one is tried: action 2
    // at 12 with the caret at 10 and a segment of six gives 12 - 16 = -4.
    for (int j = i; j < TV_GUIDE_COUNT && (view->guides[j].flags & GUIDE_EXISTS); ++j) {
      const int count = typing_guide_spaces(view, view->guides[j], text);
      if (count < 0 && (view->guides[j].flags & 0xF) == 4) return -1;
      if (count > 0) return std::min(count, TYPING_MOST_SPACES);
    }
    return -1;
  }
  return -1;
}

// The plain tab: spaces up to the next multiple of the document's tab size.
int typing_plain_tab_spaces(const text_view* view) {
  int size = view->document != nullptr ? static_cast<int>(view->document->tab_size) : 8;
  if (size <= 0) size = 8;
  // With size 8, column 10 gives 6 and column 8 gives 8, so the result is at least 1.
  return std::min(size - view->caret_column % size, TYPING_MOST_SPACES);
}

// The text a typed unit stands for in the document's bytes; false when it
// has none (a character the code page lacks outside HTML, a lone surrogate).
bool typing_text_of(text_view* view, char16_t unit, int repeat, std::string* text) {
  if (unit >= 0xD800 && unit <= 0xDFFF) return false;
  if (unit < 128) {
    text->assign(static_cast<size_t>(std::min(repeat, TYPING_MOST_REPEATS)), static_cast<char>(unit));
    return true;
  }
  // A unit of 0x80 to 0x9F is a code-page byte; others are Unicode.
  uint32_t code = unit;
  if (unit < 0xA0) unicode::ansi_char_to_unicode(static_cast<char>(unit), &code);
  if (tv_edit::is_html_document(view)) {
    char entity[256] = {};
    // The vocabulary has to be chosen before document_dtd is read on the next line; it may still
    // be null, and then the numeric form is used.
    dtd::set_edit_file_dtd(view->document, 0, 0);
    auto* vocabulary = static_cast<dtd*>(view->document->document_dtd);
    if (vocabulary != nullptr && vocabulary->value_to_char_entity(code, entity) == 0 && entity[0] != 0) {
      *text = entity[0] == '&' ? std::string(entity) : "&" + std::string(entity) + ";";
    } else {
      char numeric[32];
      // Without a named entity, code 8212 becomes "&#8212;".
      std::snprintf(numeric, sizeof numeric, "&#%u;", code);
      *text = numeric;
    }
    return true;
  }
  char byte = 0;
  if (unit < 0x100 && unit >= 0xA0) byte = static_cast<char>(unit);
  else if (unit < 0xA0) byte = static_cast<char>(unit);
  else if (unicode::unicode_char_to_ansi(unit, &byte) < 0 || byte == 0 || byte == '?') return false;
  text->assign(static_cast<size_t>(std::min(repeat, TYPING_MOST_REPEATS)), byte);
  return true;
}

// A bracket typed in a code file asks the worker for its match.
void typing_queue_bracket(text_view* view, char16_t unit, int column, int line) {
  if (!view->hint_running()) return;
  if (unit != '(' && unit != ')' && unit != '[' && unit != ']' && unit != '{' && unit != '}') return;
  int tries = 0;
  while (!view->hint_lock.trylock()) {
    // After 50 failed tries, with 49 waits of 50 ms between them, the request is dropped; the
    // character is already in the text, so only the match is lost.
    if (++tries >= BRACKET_LOCK_TRIES) return;
    dll_control_s* record = textview::app();
    if (record != nullptr && record->hwFrame != nullptr) SendMessageA(record->hwFrame, WM_YIELD_FOR_MESSAGES, 0, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(BRACKET_LOCK_WAIT_MS));
  }
  // The worker keeps the queue: at most 150, none twice.
  view->hint_submit(static_cast<char>(unit), column, line);
  view->hint_lock.unlock();
}

void typing_after_edit(text_view* view, int row) {
  // The new caret column becomes the one Up and Down aim for. A negative row means no fixed row,
  // just enough scrolling to show the caret.
  view->preferred_column = view->caret_column;
  if (row >= 0) view->scroll_to_caret(row);
  view->scroll_into_view(nullptr);
  view->repaint();
  view->update_caret_if_focused();
  view->show_select_status(nullptr);
}

// Typing into a zero-width block: the character goes into every line.
int typing_into_block(text_view* view, char16_t unit, int repeat) {
  // Backspace, Tab and units from 32 up pass; Enter and the other control units are refused.
  if (unit <= 7 || (unit >= 10 && unit <= 31)) return TV_NOT_USED;
  tv_edit::action edit(view);
  edx_select_s* a = view->areas();
  const int column = a->start_column, first = a->start_line, last = std::min(a->end_line, view->line_total() - 1);
  if (unit == 8) {
    if (column == 0) return 0;
    if (const int r = tv_edit::delete_block_column(view, &edit, true); r < 0) return r;
    edit.close();
    typing_after_edit(view, -1);
    return 0;
  }
  std::string text;
  int advance = 0;
  if (unit == '\t') {
    if (typing_is_tabbed(view)) {
      text = "\t";
    } else {
      const int spaces = typing_tab_stop_spaces(view);
      text = typing_spaces(spaces > 0 ? spaces : typing_plain_tab_spaces(view));
    }
  } else if (!typing_text_of(view, unit, repeat, &text)) {
    return tv_input::beep();
  }
  // Each write moves the caret, so its line is kept here and put back after the loop.
  const int caret_line = view->caret_line;
  for (int line = first; line <= last; ++line) {
    const int length = tv_edit::line_length(view, line);
    // A line shorter than the block is filled up first: length 3 and column 6 give three blanks
    // and then the text, all written at column 3.
    const std::string fill = length < column ? std::string(static_cast<size_t>(column - length), ' ') : "";
    const int at = std::min(length, column);
    if (const int r = edit.write(at, line, at, line, fill + text); r < 0) return r;
    // Measured from the caret and not from the text's length, since a tab is one character but may
    // span several columns.
    advance = view->caret_column - column;
  }
  a = view->areas();
  // The block stays zero wide at the new column, so the next character is again typed into the
  // same lines.
  a->start_column = a->end_column = column + advance;
  view->caret_column = column + advance;
  view->caret_line = caret_line;
  edit.close();
  typing_after_edit(view, -1);
  return 0;
}

}  // namespace

int text_view::wm_char(wm_packet_s* packet) {
  const auto unit = static_cast<char16_t>(packet->wparam & 0xFFFF);
  // The low word of lparam is the repeat count of a held key; 0 is taken as 1.
  int repeat = static_cast<int>(packet->lparam & 0xFFFF);
  if (repeat <= 0) repeat = 1;
  const bool shift = tv_input::key_down(VK_SHIFT);
  // 1.
  if (IsIconic(own_window) || unit == 27 || document == nullptr) return 0;
  {
    const int lines = line_total();
    if (caret_line >= lines) caret_line = std::max(lines - 1, 0);
    if (typing_is_tabbed(this) && caret_line < lines) {
      tv_position_s position{caret_column, caret_line};
      if (snap_to_tab_stop(caret_line, &position, 2) == 0) caret_column = position.column;
    }
  }
  edx_select_s* a = areas();
  // 2.
  if (select_mode == EDO_BLOCK_SELECT && a != nullptr && a->start_column == a->end_column)
    return typing_into_block(this, unit, repeat);
  // Opened only now, because typing_into_block opens an edit of its own.
  tv_edit::action edit(this);
  // 3.
  const bool selected = select_mode != EDO_NOT_SELECTED && select_mode != EDO_OBJECT_SELECT;
  if ((unit == 8 || unit == CTRL_BACKSPACE) && selected) {
    if (const int r = tv_edit::delete_selection(this, &edit, "wm_char"); r < 0) return r;
    edit.close();
    typing_after_edit(this, -1);
    return 0;
  }
  // Only a linear selection can be typed over; in the other modes a character is refused and the
  // text stays as it is.
  if (select_mode != EDO_NOT_SELECTED && select_mode != EDO_LINEAR_SELECT && unit != 8 && unit != CTRL_BACKSPACE)
    return tv_input::beep();
  // 4. The segment the text replaces.
  const bool linear = select_mode == EDO_LINEAR_SELECT && a != nullptr;
  const int line_length = tv_edit::line_length(this, caret_line);
  edit_area_s region{caret_column, caret_line, caret_column, caret_line};
  if (linear) region = {a->start_column, a->start_line, a->end_column, a->end_line};
  const bool overwrite = insert_state != nullptr && *insert_state == 0;
  // Overwriting stops at the line's end and spares the break: length 10, caret 8 and repeat 5
  // replace just the two characters from column 8.
  if (overwrite && !linear) region.end_x = std::max(region.start_x, std::min(line_length, caret_column + repeat));
  if (!linear) {
    // A caret past the line's end types at the end.
    region.start_x = std::min(region.start_x, line_length);
    region.end_x = std::max(region.end_x, region.start_x);
    region.end_x = std::min(region.end_x, line_length);
  }
  // 5.
  window_flags &= ~TVW_AUTO_INDENTED;
  std::string text;
  tv_option_set_s set{};
  current_option_set(&set);
  const int x = caret_column, y = caret_line;
  switch (unit) {
    case 8: {
      spell_request = 1;
      if (x > 0) {
        int from = std::min(x, line_length) - 1;
        // In a tabbed document one shown column may be part of a tab, so the step back is made in
        // native positions and mapped back; the whole tab goes at once.
        if (typing_is_tabbed(this) && from >= 0) {
          int native = 0;
          if (document->realized_to_native_position(y, std::min(x, line_length), &native) == 0 && native > 0)
            document->native_to_realized_position(y, native - 1, &from);
        }
        if (from < 0) {
          caret_column = 0;
        } else if (const int r = edit.write(from, y, std::min(x, line_length), y, ""); r < 0) {
          return r;
        }
      } else {
        if (y == 0) return tv_input::beep();
        // At column 0 the break between the two lines is removed, which joins them.
        const int above = tv_edit::line_length(this, y - 1);
        if (const int r = edit.write(above, y - 1, 0, y, ""); r < 0) return r;
      }
      edit.close();
      typing_after_edit(this, visible_lines / 5);
      return 0;
    }
    case CTRL_BACKSPACE: {
      if (x == 0 && y == 0) return tv_input::beep();
      if (x > 0) {
        int column = std::min(x, line_length), line = y;
        // same_line is true, so the word search cannot leave the line; the write below relies on
        // this by using y for both ends.
        tv_input::text_word_move(this, false, true, &column, &line);
        if (const int r = edit.write(column, y, std::min(x, line_length), y, ""); r < 0) return r;
      } else {
        const int above = tv_edit::line_length(this, y - 1);
        if (const int r = edit.write(above, y - 1, 0, y, ""); r < 0) return r;
      }
      edit.close();
      typing_after_edit(this, -1);
      return 0;
    }
    case '\t':
      if (shift && select_mode == EDO_NOT_SELECTED) {
        const int spacing = x == 0 ? set.first_shift_tab : set.subsequent_tabs;
        // With a spacing of 4, column 10 gets 2 blanks to reach 12; column 0 gets the full
        // first_shift_tab.
        text = typing_spaces(spacing > 0 ? (x == 0 ? spacing : spacing - x % spacing) : typing_plain_tab_spaces(this));
      } else if (typing_is_tabbed(this)) {
        text = "\t";
      } else {
        // The selection goes first because the tab stop depends on the caret's column after the
        // deletion; region must then be rebuilt, or the write would delete a second time.
        if (linear) {
          if (const int r = tv_edit::delete_selection(this, &edit, "wm_char"); r < 0) return r;
          region = {caret_column, caret_line, caret_column, caret_line};
        }
        const int spaces = typing_tab_stop_spaces(this);
        text = typing_spaces(spaces > 0 ? spaces : typing_plain_tab_spaces(this));
        // In overwrite mode too, this Tab inserts and replaces nothing.
        if (overwrite) region.end_x = region.start_x;
      }
      break;
    case 10:
    case 12: break;
    case 13: {
      tv_input::close_tooltip(TV_CALL_HINT_TOOLTIP);
      text = "\r";
      if (set.auto_block_indent && !linear && x > 0) {
        const std::string line_now = tv_edit::line_text(this, y);
        int indent = 0;
        while (indent < static_cast<int>(line_now.size()) && tv_edit::is_blank(line_now[static_cast<size_t>(indent)]))
          ++indent;
        // An empty line with the caret beyond it takes the caret's column as its indent.
        if (line_now.empty()) indent = x;
        indent = std::min(indent, TYPING_MOST_INDENT);
        if (indent > 0) {
          if (typing_is_tabbed(this)) {
            // An indent of 19 with a tab size of 8 becomes two tabs and three spaces.
            const int size = document->tab_size > 0 ? static_cast<int>(document->tab_size) : 8;
            text += std::string(static_cast<size_t>(indent / size), '\t') +
                    std::string(static_cast<size_t>(indent % size), ' ');
          } else {
            text += std::string(static_cast<size_t>(indent), ' ');
          }
          window_flags |= TVW_AUTO_INDENTED;
        }
      }
      if (overwrite) region.end_x = region.start_x;
      break;
    }
    default:
      if (unit == ')') tv_input::close_tooltip(TV_CALL_HINT_TOOLTIP);
      if (unit < 32) return tv_input::beep();
      if (!typing_text_of(this, unit, repeat, &text)) return tv_input::beep();
      break;
  }
  // 6.
  if (!text.empty() && text[0] == ' ') spell_request = 1;
  // Remembered over the edit and set again after close, so that keys_take_back_indent still finds
  // the flag at the next key.
  const bool indented = (window_flags & TVW_AUTO_INDENTED) != 0;
  if (const int r = edit.write(region.start_x, region.start_y, region.end_x, region.end_y, text); r < 0) return r;
  clear_selection(0);
  edit.close();
  if (indented) window_flags |= TVW_AUTO_INDENTED;
  // 7.
  typing_queue_bracket(this, unit, x, y);
  // 8.
  typing_after_edit(this, -1);
  return 0;
}
