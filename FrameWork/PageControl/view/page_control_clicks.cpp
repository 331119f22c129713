// What the second and later clicks of a series select (a word, a sentence,
// blocks further and further out), the table selections of the selector
// regions and of Shift or Ctrl clicks in cells, and the right-button menu's
// extra items: spelling suggestions and the properties labels.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/PageControl/view/page_control_detail.h"
#include "FrameWork/PageControl/view/pc_messages.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/dictionary.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "Platform/sound.h"
#include "Platform/win/menu.h"

using namespace win;

namespace {

// Turns repeated clicks and clicks in tables into selections, and fills in the spelling and
// properties parts of a context menu. The word and sentence clicks walk the caret's character map
// in both directions with step_in_map, which moves the caret's own state, so each walk is followed
// by a restore before anything is selected. Further clicks climb the parent chain of display
// boxes. Table clicks look up ranges in a cached table map, combine them with the present table
// selection and hand the sorted result to select_array. click_level and status.sel_type record
// which kind of selection was made.
constexpr uint32_t STEP_THROUGH_THREAD = 0x40000;
constexpr uint32_t BOX_TABLE_ELEMENT = 0x1000006Du;
constexpr uint32_t MISSPELT = 0x10000000u;
constexpr int SPELL_RUN_MAX = 254;
constexpr int SUGGESTION_ITEMS_MAX = 6;
constexpr UINT CMD_SPELL = 13444, CMD_SPELL_ADD = 13445, CMD_SPELL_IGNORE_ALL = 13446, CMD_SPELL_NONE = 13450,
               CMD_SPELL_SUGGESTION = 13451;
constexpr int TABLE_HIGHLIGHT_COLOR = 64;

void click_beep(page_control* view) {
  ++view->beep_count;
  platform::message_beep(0x40);
}

// 0 counts as a space because line_reader::at returns it past the line's end, so a word stops
// there.
bool is_click_space(unsigned char c) { return c == ' ' || c == '\t' || c == 0; }
bool opens_word(unsigned char c) { return c != 0 && std::strchr("\"&'([`{", c) != nullptr; }
// Larger than the opening set, so the two walks differ: in "a:b" a walk right from a stops before
// the colon, while a walk left from b passes it.
bool closes_word(unsigned char c) { return c != 0 && std::strchr("!\"&'():;<?[]`{}", c) != nullptr; }
// Bytes from 0xC0 up are read as Latin-1 letters, except 0xD7 and 0xF7, the multiplication and
// division signs.
bool is_word_letter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

// The characters of the document by position, a line kept at a time.
class line_reader {
 public:
  // The document is borrowed and one line is cached, so a reader should live no longer than one
  // click, during which the text does not change.
  explicit line_reader(mapped_data* document) : document_(document) {}
  // The byte at a position, 0 past the line's end.
  unsigned char at(int x, int y) {
    if (y != line_) load(y);
    return x >= 0 && x < static_cast<int>(text_.size()) ? static_cast<unsigned char>(text_[static_cast<size_t>(x)]) : 0;
  }
  // The reference is into the cache: a later call for another line replaces the text behind it.
  const std::string& line(int y) {
    if (y != line_) load(y);
    return text_;
  }

 private:
  void load(int y) {
    // Recorded before the read, so a line that is out of range or fails to read is kept as empty
    // and not tried again at each character.
    line_ = y;
    text_.clear();
    if (document_ == nullptr || y < 0 || y >= document_->get_total_lines()) return;
    std::vector<char> buffer(static_cast<size_t>(MD_MAX_LINE_LENGTH) * 3 + 8);
    int length = 0;
    if (document_->read_line(y, buffer.data(), &length) >= 0) text_.assign(buffer.data(), static_cast<size_t>(std::max(length, 0)));
  }
  mapped_data* document_;
  int line_ = -1;
  std::string text_;
};

// A position of the character map with the character that starts there; a
// word space of the map reads as a space.
struct map_step {
  int index;
  int x, y;
  unsigned char c;
};

// Steps through the caret's character map and on into the neighbouring
// runs of its block; false at a block boundary or the document's end. The
// caller puts the caret's state back afterwards.
bool step_in_map(page_control* view, line_reader* text, map_step* at, bool left) {
  int index = at->index;
  move_s move{};
  const int result = left ? view->next_char_left(&index, &move) : view->next_char_right(&index, &move);
  if (result < 0 || (move.flags & STEP_THROUGH_THREAD)) return false;
  // Read after the step, because the new index belongs to the map as the step leaves it. A failed
  // step returns earlier and leaves *at on the last good position.
  const cm_entry_s& e = view->cm.entries[static_cast<size_t>(index)];
  at->index = index;
  at->x = e.x_file, at->y = e.y_file;
  at->c = (e.flags & (CM_WORD_SPACE | CM_LINE_END)) ? ' ' : text->at(e.x_file, e.y_file);
  return true;
}

map_step caret_step(page_control* view, line_reader* text) {
  const int index = view->caret_cm_index;
  const cm_entry_s& e = view->cm.entries[static_cast<size_t>(index)];
  const unsigned char c = (e.flags & (CM_WORD_SPACE | CM_LINE_END)) ? ' ' : text->at(e.x_file, e.y_file);
  return {index, e.x_file, e.y_file, c};
}

// The length of a character entity starting at x ("&amp;", "&#233;"), 0 for none.
int entity_length(const std::string& line, int x) {
  if (x < 0 || x >= static_cast<int>(line.size()) || line[static_cast<size_t>(x)] != '&') return 0;
  int i = x + 1;
  if (i < static_cast<int>(line.size()) && line[static_cast<size_t>(i)] == '#') ++i;
  const int name_start = i;
  // Scans letters and digits up to 34 characters from the '&'. In "&amp;" at column 0 it stops at
  // 4 on the ';' and the length is 5; "&;" has no name and gives 0.
  while (i < static_cast<int>(line.size()) && i - x < 34 && std::isalnum(static_cast<unsigned char>(line[static_cast<size_t>(i)])))
    ++i;
  if (i == name_start || i >= static_cast<int>(line.size()) || line[static_cast<size_t>(i)] != ';') return 0;
  return i + 1 - x;
}

}  // namespace

// ---- Double, triple and further clicks ----

int page_control::click_double() {
  // 1.
  if (status.caret_x < 0 || status.caret_y < 0) {
    click_beep(this);
    return ERROR_EOD;
  }
  // Stays 0 when an object, a space or an entity was clicked; only the word selection at the end
  // raises it to 3.
  click_level = 0;
  // 2. An object is selected rather than a caret in text.
  if (caret_cm_index < 0 || caret_cm_index >= cm.last) {
    // The caret index outside the map means there is no text position to extend from, so the
    // object itself counts as selected and the text selection mode is cleared.
    caret_hide();
    caret_mode = CARET_OBJECT_SELECTED;
    status.sel_mode = 0;
    select_update();
    update_position_info(0);
    notify_parent(PCN_DOUBLE_CLICK, -1, 0);
    return 0;
  }
  line_reader text(document);
  const map_step caret = caret_step(this, &text);
  // 3.
  if (is_click_space(caret.c)) {
    click_beep(this);
    notify_parent(PCN_DOUBLE_CLICK, -1, 0);
    return ERROR_EOD;
  }
  // 4. A character entity is selected whole.
  if (caret.c == '&') {
    const int length = entity_length(text.line(caret.y), caret.x);
    if (length > 0) {
      select_linear_area(caret.x, caret.y, caret.x + length, caret.y, 1);
      notify_parent(PCN_DOUBLE_CLICK, -1, 0);
      return 0;
    }
  }
  ::caret_state_s saved{};
  // Needed because step_in_map can carry the caret into neighbouring runs.
  caret_state_save(&saved);
  // Remembers whether the word has shown a letter so far, which decides if ',' and '.' end it. A
  // click in "3.14" sees only digits and takes all four characters, while in "end.Next" a click on
  // N stops at the dot. The value carries over from the left walk to the right one.
  bool letter = is_word_letter(caret.c);
  // 5. The start.
  map_step start = caret, walk = caret;
  while (step_in_map(this, &text, &walk, true)) {
    if (is_click_space(walk.c) || opens_word(walk.c) || (letter && (walk.c == ',' || walk.c == '.'))) break;
    letter = letter || is_word_letter(walk.c);
    start = walk;
  }
  // The right walk starts from the clicked index, which is valid only in the map of the clicked
  // object. Without this restore it could be applied to the map of a run further left.
  caret_state_restore(&saved);
  // 6. The end.
  map_step end = caret;
  walk = caret;
  // A click on a closing character or on a '.' after a letter ends the selection at that
  // character, with no walk to the right.
  if (!(is_click_space(caret.c) || closes_word(caret.c) || (letter && (caret.c == ',' || caret.c == '.')))) {
    while (step_in_map(this, &text, &walk, false)) {
      if (is_click_space(walk.c) || closes_word(walk.c) || (letter && (walk.c == ',' || walk.c == '.'))) break;
      letter = letter || is_word_letter(walk.c);
      end = walk;
    }
  }
  caret_state_restore(&saved);
  // 7.
  int end_x = end.x;
  // The selection end is exclusive: for a word in columns 10 to 12, end.x is 12 and end_x becomes
  // 13.
  if (end.c != '&' && end.c != '<' && !is_click_space(end.c)) ++end_x;
  select_linear_area(start.x, start.y, end_x, end.y, 0);
  select_update();
  click_level = 3;
  caret_hide();
  // The caret is put at the word's end, which is why click_triple takes its anchor from the
  // selection and not from the caret.
  status.caret_x = end_x;
  status.caret_y = end.y;
  caret_cm_index2 = -1;
  update_position_info(0);
  // Sent last, so the parent is told once the selection and caret fields hold their new values.
  notify_parent(PCN_DOUBLE_CLICK, -1, 0);
  return 0;
}

int page_control::click_triple() {
  if (status.caret_x < 0 || status.caret_y < 0) {
    click_beep(this);
    return ERROR_EOD;
  }
  if (caret_cm_index < 0 || caret_cm_index >= cm.last) return 0;
  line_reader text(document);
  ::caret_state_s saved{};
  caret_state_save(&saved);
  // From the selection's anchor: the word the double click selected.
  map_step anchor = caret_step(this, &text);
  // Without a linear selection the caret's own position stays the anchor. The lookup takes the
  // nearest entry before the selection's start if there is no exact one.
  if (sm_last > 0 && status.sel_mode == 1) {
    int index = -1;
    if (cm_find_entry_xy(sm[0].start_column, sm[0].start_line, &index) >= 0) {
      const cm_entry_s& e = cm.entries[static_cast<size_t>(index)];
      anchor = {index, e.x_file, e.y_file, text.at(e.x_file, e.y_file)};
    }
  }
  // Left to a sentence delimiter; the start is the first non-space after it.
  map_step walk = anchor, start = anchor;
  // Characters met on the way left, nearest first. Read backwards they are in text order, so with
  // '.' as a delimiter and "Hi. The cat" clicked at c, the space after the dot is skipped and T
  // becomes the start. If all of them are spaces, the anchor stays the start.
  std::vector<map_step> passed;
  while (step_in_map(this, &text, &walk, true)) {
    if (xString::is_sentence_delimiter(static_cast<char>(walk.c))) break;
    passed.push_back(walk);
  }
  // The first non-space after the delimiter, in text order.
  for (auto it = passed.rbegin(); it != passed.rend(); ++it)
    if (!is_click_space(it->c)) {
      start = *it;
      break;
    }
  caret_state_restore(&saved);
  // Right to a sentence delimiter, which is selected with the sentence.
  walk = anchor;
  map_step end = anchor;
  // An anchor that is itself a delimiter already ends the sentence, so the walk right is skipped.
  bool delimited = xString::is_sentence_delimiter(static_cast<char>(anchor.c)) != 0;
  while (!delimited && step_in_map(this, &text, &walk, false)) {
    end = walk;
    delimited = xString::is_sentence_delimiter(static_cast<char>(walk.c)) != 0;
  }
  caret_state_restore(&saved);
  // One column is added to take in the delimiter. If the walk ended at a block boundary instead,
  // the last position reached is used as it is.
  const int end_x = delimited ? end.x + 1 : end.x;
  select_linear_area(start.x, start.y, end_x, end.y, 0);
  select_update();
  click_level = 4;
  caret_hide();
  update_position_info(0);
  notify_parent(PCN_TRIPLE_CLICK, -1, 0);
  return 0;
}

int page_control::click_multiple(POINT, int extra) {
  if (status.caret_x < 0 || status.caret_y < 0) {
    click_beep(this);
    return ERROR_EOD;
  }
  if (caret_cm_index < 0 || compose_object == nullptr) return 0;
  box_state_s box{};
  box.size = BOX_STATE_SIZE;
  // Starts at the parent of the caret's object, the field caret_map_positions fills, so with
  // `extra` at 0 the block around the text is selected.
  int result = compose_object->get_object(caret_p_ox, &box);
  if (result < 0) return result;
  click_level = 5;
  status.sel_type = 2;
  // Climbs until `extra` boxes that count have been passed or the root is reached. With extra 1
  // and an anonymous block as the next parent, i stays 0 there and the climb goes on to the box
  // above it.
  for (int i = 0; i < extra && box.p_ox > 0;) {
    box_state_s parent{};
    parent.size = BOX_STATE_SIZE;
    if ((result = compose_object->get_object(box.p_ox, &parent)) < 0) return result;
    box = parent;
    click_level = 6;
    // Anonymous boxes do not use up a click.
    if (box.element != BOX_ANONYMOUS_BLOCK && box.element != BOX_PLAIN_TEXT) ++i;
  }
  // A box that still has a parent is selected by its source range; the root stands for the whole
  // document. click_level tells the cases apart: 5 with no climb, 6 after a climb, 7 for
  // everything.
  if (box.p_ox > 0) {
    select_linear_area(box.s_x, box.s_y, box.e_x, box.e_y, 0);
    status.sel_type = 2;
  } else {
    if ((result = select_all_linear(0)) < 0) return result;
    click_level = 7;
    status.sel_type = 1;
  }
  status.sel_mode = 1;
  select_update();
  caret_hide();
  update_position_info(0);
  return 0;
}

// ---- Table selections ----

int page_control::click_select_table_map(box_state_s* box) {
  if (compose_object == nullptr || box == nullptr) return ERROR_EOD;
  // A copy, since the climb to the table overwrites it and the caller's box must stay as it was.
  box_state_s table = *box;
  while (table.element != BOX_TABLE_ELEMENT) {
    // The chain ended without a table: the box does not lie in one.
    if (table.p_ox <= 0) return ERROR_EOD;
    const int32_t parent = table.p_ox;
    table = {};
    table.size = BOX_STATE_SIZE;
    int result = compose_object->get_object(parent, &table);
    if (result < 0) return result;
  }
  if (!table_map) {
    table_map.reset(new pc_table_map);
    table_map_key_x = table_map_key_y = -1;
  }
  const int32_t serial = document != nullptr ? document->change_counter : 0;
  // The map is reused while the table starts at the same position and the document's change
  // counter has the same value; a difference in either builds it again.
  if (table_map_key_x == table.s_x && table_map_key_y == table.s_y && table_map_serial == serial) return 0;
  int result = table_map->map(document, table.s_x, table.s_y);
  if (result < 0) {
    // A failed build must not look like a cached one, so the key is cleared and the next click
    // tries again.
    table_map_key_x = table_map_key_y = -1;
    return result;
  }
  table_map_key_x = table.s_x;
  table_map_key_y = table.s_y;
  table_map_serial = serial;
  return 0;
}

namespace {

// Ranges count as the same row or cell when they start at the same position; their ends are not
// compared.
bool same_start(const edx_select_s& a, const edx_select_s& b) {
  return a.start_line == b.start_line && a.start_column == b.start_column;
}

}  // namespace

int page_control::click_select_table_rows_or_cells(box_state_s* box, int column, int line, int mode, bool rows) {
  // 1.
  int result = click_select_table_map(box);
  if (result < 0) return result;
  pc_table_entry_s clicked{};
  result = rows ? table_map->find_row(column, line, &clicked) : table_map->find_cell(column, line, &clicked);
  if (result < 0) return result;
  int32_t table_x = -1, table_y = -1;
  table_map->table_start(&table_x, &table_y);
  // Checked before the caret or the selection is touched. The table anchor is written by mode 0
  // alone, so a Shift click is measured against the last plain click.
  if (mode == 2 && (table_x != table_anchor_x || table_y != table_anchor_y)) {
    // 3. A Shift click in another table changes nothing.
    status_bar_write("Cannot cross different tables", options.colors[pc_detail::COLOR_STATUS]);
    return ERROR_SOFT;
  }
  set_caret_position(column, line, 0);
  // Only a table selection (sel_mode 3) is built upon; after any other selection the list starts
  // empty. The changes are made to this copy, and sm stays as it is if a later step returns early.
  std::vector<edx_select_s> chosen(sm.begin(), sm.begin() + (status.sel_mode == 3 ? sm_last : 0));
  const char* name = "cell";
  int type = rows ? 5 : 3;
  if (mode == 3 && rows) {
    // 5. Only a highlight of the row.
    ham_reset();
    edit_highlight_s mark{clicked.range.start_column, clicked.range.start_line, clicked.range.end_column,
                          clicked.range.end_line, {}};
    std::memcpy(mark.paint, &options.colors[TABLE_HIGHLIGHT_COLOR], sizeof(uint32_t));
    ham_add_entry(&mark);
    update_window(1, nullptr);
    return 0;
  }
  // For cells, mode 3 is the same toggle as mode 1; for rows it has already returned above with a
  // highlight and no new selection.
  if (mode == 3) mode = 1;
  if (mode == 0) {
    // 2.
    chosen.assign(1, clicked.range);
    // This anchor stays fixed over later Shift and toggle clicks. A plain click in row 2, then
    // Shift clicks in rows 5 and 3, ask for rows 2 to 5 and then rows 2 to 3.
    status.anchor_x = column;
    status.anchor_y = line;
    table_anchor_x = table_x;
    table_anchor_y = table_y;
    table_anchor_row = clicked.row;
    table_anchor_column = clicked.column;
  } else if (mode == 2) {
    chosen = rows ? table_map->rows_between(table_anchor_row, clicked.row)
                  : table_map->cells_between(table_anchor_row, table_anchor_column, clicked.row, clicked.column);
    if (!rows) type = 6, name = "region";
  } else {
    // 4.
    auto same = std::find_if(chosen.begin(), chosen.end(), [&](const edx_select_s& s) { return same_start(s, clicked.range); });
    if (same != chosen.end())
      chosen.erase(same);
    else
      chosen.push_back(clicked.range);
    if (!rows) name = "cells";
  }
  // Toggling off the last range leaves nothing to select, so the selection is reset instead of
  // passing an empty array on.
  if (chosen.empty()) return select_reset(1);
  // A toggled range was appended at the end wherever it stands in the table, so the list is put in
  // order before it is selected.
  select_sort_array(chosen.data(), static_cast<int>(chosen.size()));
  if ((result = select_array(chosen.data(), static_cast<int>(chosen.size()), 0)) < 0) return result;
  status.sel_type = type;
  // 6.
  update_window(1, nullptr);
  select_update_status_bar(name);
  return 0;
}

int page_control::click_select_table_row(box_state_s* box, int column, int line, int mode) {
  return click_select_table_rows_or_cells(box, column, line, mode, true);
}

int page_control::click_select_table_cell(box_state_s* box, int column, int line, int mode) {
  return click_select_table_rows_or_cells(box, column, line, mode, false);
}

int page_control::click_select_table_column(int column, int line, int mode) {
  std::vector<edx_select_s> cells;
  // Works from the document directly and uses neither the cached table map nor the table anchor.
  int result = pc_table_map::column_cells(document, column, line, &cells);
  if (result == ERROR_CANCEL) {
    mb::internal("page_control::click_select_table_column", 2, ERROR_CANCEL);
    return ERROR_CANCEL;
  }
  if (result < 0) return result;
  std::vector<edx_select_s> chosen(sm.begin(), sm.begin() + (status.sel_mode == 3 ? sm_last : 0));
  auto in_column = [&](const edx_select_s& s) {
    return std::any_of(cells.begin(), cells.end(), [&](const edx_select_s& c) { return same_start(c, s); });
  };
  switch (mode) {
    case 0:
      if (!cells.empty()) set_caret_position(cells[0].start_column, cells[0].start_line, 0);
      chosen = cells;
      break;
    case 1:
      // The column's first cell decides for all: if it is selected, each of the column's cells is
      // removed, otherwise the whole column is added.
      if (!cells.empty() && std::any_of(chosen.begin(), chosen.end(), [&](const edx_select_s& s) { return same_start(s, cells[0]); }))
        chosen.erase(std::remove_if(chosen.begin(), chosen.end(), in_column), chosen.end());
      else
        chosen.insert(chosen.end(), cells.begin(), cells.end());
      break;
    // An emptied list leads to select_reset below, so mode 2 clears the selection.
    case 2: chosen.clear(); break;
    default:
      for (const edx_select_s& c : cells) {
        edit_highlight_s mark{c.start_column, c.start_line, c.end_column, c.end_line, {}};
        std::memcpy(mark.paint, &options.colors[TABLE_HIGHLIGHT_COLOR], sizeof(uint32_t));
        ham_add_entry(&mark);
      }
      update_window(1, nullptr);
      return 0;
  }
  if (chosen.empty()) return select_reset(1);
  // Cells of a toggled column are appended after those of other columns, though they alternate
  // with them in the text, so sorting is needed.
  select_sort_array(chosen.data(), static_cast<int>(chosen.size()));
  if ((result = select_array(chosen.data(), static_cast<int>(chosen.size()), 1)) < 0) return result;
  status.sel_type = 4;
  select_update_status_bar("column");
  return 0;
}

// ---- The right-button menu's items ----

int page_control::rb_spell_menu(HMENU menu) {
  if (document == nullptr || status.caret_y < 0) return ERROR_SOFT;
  std::vector<char> text(static_cast<size_t>(MD_MAX_LINE_LENGTH) * 3 + 8);
  // Runs parallel to the text: marks[i] holds the flag bits of text[i], and MISSPELT among them
  // marks the characters of a faulty word.
  std::vector<uint32_t> marks(text.size());
  int length = 0;
  int result = document->read_line(status.caret_y, text.data(), marks.data(), &length);
  if (result < 0) return result;
  const int x = status.caret_x;
  if (x < 0 || x >= length || !(marks[static_cast<size_t>(x)] & MISSPELT)) return ERROR_SOFT;
  // The marked run around the caret.
  int start = x, end = x + 1;
  while (start > 0 && (marks[static_cast<size_t>(start) - 1] & MISSPELT) && end - start < SPELL_RUN_MAX) --start;
  while (end < length && (marks[static_cast<size_t>(end)] & MISSPELT) && end - start < SPELL_RUN_MAX) ++end;
  // The recorded end is exclusive: marks on columns 5 to 9 give 5 and 10. The span covers any tags
  // inside the run, although the word looked up below leaves them out.
  status.spell_start_x = start, status.spell_start_y = status.caret_y;
  status.spell_end_x = end, status.spell_end_y = status.caret_y;
  // The word without its markup.
  std::string word;
  // The quote character that opened an attribute value, or 0. A '>' inside quotes must not end the
  // tag: te<b title="a>b">h reads as "teh".
  char quote = 0;
  bool in_tag = false;
  for (int i = start; i < end; ++i) {
    const char c = text[static_cast<size_t>(i)];
    if (in_tag) {
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        in_tag = false;
      }
      continue;
    }
    if (c == '<') {
      in_tag = true;
      continue;
    }
    word += c;
  }
  std::vector<char> list(4096, 0);
  result = dictionary::suggest_words(word.c_str(), list.data(), static_cast<int>(list.size()), 5);
  // Only codes from 0xC0000000 up end the call. A milder negative code such as 0x80000005 goes on
  // without suggestions, and the menu gets its single CMD_SPELL_NONE item.
  if (result < 0 && static_cast<uint32_t>(result) >= 0xC0000000u) return result;
  HMENU sub = GetSubMenu(menu, 0);
  // GetSubMenu returns null when the first item opens no submenu; the items then go into the menu
  // itself.
  if (sub == nullptr) sub = menu;
  // Counts up with each insertion, so the new items stand at the top in this order, above what the
  // menu already held.
  UINT at = 0;
  int suggestions = 0;
  if (result >= 0) {
    // The list is a series of zero-terminated words closed by an empty one. A suggestion's place
    // is coded in its command, so the third one gets 13453.
    for (const char* s = list.data(); *s != 0 && suggestions < SUGGESTION_ITEMS_MAX; s += std::strlen(s) + 1) {
      std::string label;
      // A single '&' in a menu label marks the access key, so "R&D" has to be passed as "R&&D" to
      // show as written.
      for (const char* c = s; *c; ++c) label += *c == '&' ? std::string("&&") : std::string(1, *c);
      InsertMenuA(sub, at++, MF_BYPOSITION | MF_STRING, CMD_SPELL_SUGGESTION + static_cast<UINT>(suggestions), label.c_str());
      ++suggestions;
    }
  }
  if (suggestions == 0) InsertMenuA(sub, at++, MF_BYPOSITION | MF_STRING, CMD_SPELL_NONE, "[..]");
  InsertMenuA(sub, at++, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
  for (UINT id : {CMD_SPELL_IGNORE_ALL, CMD_SPELL_ADD, CMD_SPELL}) InsertMenuA(sub, at++, MF_BYPOSITION | MF_STRING, id, "[..]");
  InsertMenuA(sub, at++, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
  return 0;
}

namespace {

const char* props_label(uint32_t kind) {
  // The kinds are matched as whole values, so a combination such as 6 has no label and gives null.
  switch (kind) {
    case 0: return "&HTML Tag Properties";
    case 2: return "&Block Properties";
    case 4: return "&List Properties";
    case 8: return "List &Item Properties";
    case 16: return "&Table Properties";
    case 32: return "&Row Properties";
    case 64: return "Row &Group Properties";
    case 128: return "&Cell Properties";
    case 256: return "&Form Properties";
    case 512: return "R&ule/Line Properties";
    default: return nullptr;
  }
}

}  // namespace

int page_control::rb_get_props_menu_string(int entry, char* text) {
  if (text == nullptr) return ERROR_PARAMETER;
  if (entry < 0 || entry >= std::min(status.menu_entry_count, PC_MENU_ENTRY_COUNT)) {
    // The buffer gets a text on this path too, so a caller that ignores the result still has a
    // terminated string.
    std::strcpy(text, "--Error--");
    return ERROR_PARAMETER;
  }
  const pc_menu_entry_s& e = status.menu_entries[entry];
  const char* label = props_label(e.kind);
  char name[DTD_NAME_BUFFER] = "";
  if (setup_access() >= 0 && access->get_dtd() != nullptr) {
    int length = 0;
    // Without access, a DTD or a known element the name stays empty and the label ends in "for
    // <>".
    if (access->get_dtd()->token_to_element(e.element, name, &length) < 0) name[0] = 0;
    name[sizeof name - 1] = 0;
  }
  // The caller's buffer must hold PC_PROPS_LABEL_SIZE bytes; longer labels are cut there.
  std::snprintf(text, PC_PROPS_LABEL_SIZE, "%s for <%s>", label != nullptr ? label : "--Error--", name);
  return 0;
}

int page_control::rb_block_props(int entry) {
  const int count = std::min(status.menu_entry_count, PC_MENU_ENTRY_COUNT);
  if (entry < 0 || entry >= count) {
    mb::internal("rb_block_props", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  // Entries count from the last.
  const pc_menu_entry_s& e = status.menu_entries[count - 1 - entry];
  if (props_label(e.kind) == nullptr) {
    mb::internal("rb_block_props", 4, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  if (e.kind == 0 || e.kind == 2) select_reset(1);
  // The recorded position as an absolute character position (line ends
  // counted as the document writes them), moved by as many characters as
  // lines came or went since the entries were recorded, and back.
  int column = e.column, line = e.line;
  if (document != nullptr) {
    const int delta = document->get_total_lines() - menu_entry_lines;
    int64_t absolute = 0;
    // With no change in the line count, or if either conversion fails, the recorded column and
    // line are used as they are. Two added lines move the absolute position on by 2, and a result
    // below 0 is held at 0.
    if (delta != 0 && document->get_abs_character_position(e.column, e.line, &absolute, 0) >= 0) {
      int moved_column = 0, moved_line = 0;
      if (document->get_x_y_position_from_abs(std::max<int64_t>(0, absolute + delta), &moved_column, &moved_line,
                                              0) >= 0)
        column = moved_column, line = moved_line;
    }
  }
  const int result = set_caret_position(column, line, 0);
  // Positive results are turned into 0, so the caller sees either 0 or an error code.
  return result < 0 ? result : 0;
}
