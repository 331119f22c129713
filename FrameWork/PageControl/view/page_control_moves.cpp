// The caret's movements over the composed page: by position, word, visual
// line, line end, half page, block, table cell and document end. Each takes
// the caret's character-map entry by pointer (-1: no map loaded) and leaves
// the new entry there; ERROR_EOD means there is nowhere to go.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/PageControl/view/page_control_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_char_class.h"

namespace {

// A move works on three linked pieces of state: the loaded box (caret_ox), its character map (cm)
// and the caller's index into that map. Moves inside a box change just the index. Leaving the box
// means following the links between runs, then the thread between blocks, and landing on the new
// box, which scrolls it into view and reloads the map. Vertical moves also share goal_x, the
// column they aim at, which character moves clear and the line-end moves set anew. Half pages and
// document ends go through the vertical index, which is brought up to date first.
constexpr uint32_t MOVE_NEW_BOX = 0x10000;
constexpr uint32_t MOVE_NEW_BOX_FLAGGED = 0x20000;
// The box flags lie above the low 16 bits, which carry the flags of the character-map entry, so
// both fit into one move value. The mask covers bits 16 to 19 and so catches both flags above.
constexpr uint32_t MOVE_BOX_FLAGS = 0xF0000;
constexpr uint32_t RUN_FLAG_0400 = 0x400;

// Row and column alone do not identify a cell: another table, or a nested one, can have the same
// numbers, so table and depth are compared too.
bool same_cell(const ro_box_s& a, const ro_box_s& b) {
  return a.table_id == b.table_id && a.table_depth == b.table_depth && a.table_row == b.table_row &&
         a.table_column == b.table_column;
}

// The vertical index made current before a move reads it. An edit's
// recompose appends the runs of its section after the sorted part, so the
// index's last records are the edited section's, not the document's end,
// and a running shift is still moving the records it sorts by. Wait for the
// shift; then, while records remain appended, sort them in (not during a
// compose, which is still appending).
int make_vertical_index_current(compose* object) {
  if (object == nullptr) return ERROR_EOD;
  // The quick way out when nothing is pending; the moves call this often, and the work below is
  // needed only after an edit.
  if (!object->shift_running() && object->sorted_count() == object->active_count()) return 0;
  int result = object->dop_shift_task_wait();
  if (result < 0) return result;
  // The counts are compared again, because the shift just waited for may have changed them.
  if (object->sorted_count() != object->active_count() && (object->phase_flags & COMPOSE_INCREMENTAL) == 0)
    result = object->build_active_index();
  return result < 0 ? result : 0;
}

}  // namespace

// ---- Records ----

int page_control::read_run(int32_t ox, ro_box_s* record) {
  // Links use values below 1 for no neighbour, so such an ox is refused before the lookup.
  if (compose_object == nullptr || ox < 1) return ERROR_EOD;
  *record = ro_box_s{};
  // The size is set after clearing and before the call: it tells get_object which record layout
  // the caller holds.
  record->size = RO_BOX_SIZE;
  return compose_object->get_object(ox, record);
}

int page_control::read_block(int32_t ox, box_state_s* record) {
  if (compose_object == nullptr || ox < 1) return ERROR_EOD;
  *record = box_state_s{};
  record->size = BOX_STATE_SIZE;
  return compose_object->get_object(ox, record);
}

// Follows l_ox from block to block and passes over blocks without runs. It gives the block found
// and its last run, the place where a caret moving backwards enters. The outputs are not written
// on failure; a buffer passed in holds the last block read.
int page_control::next_thread_up(box_state_s* buffer, int32_t block, int32_t* block_out, int32_t* box_out) {
  box_state_s local{};
  box_state_s* b = buffer != nullptr ? buffer : &local;
  if (read_block(block, b) < 0) return ERROR_EOD;
  for (int32_t at = b->l_ox; at > 0;) {
    if (read_block(at, b) < 0) return ERROR_EOD;
    if (b->ro_last > 0) {
      *block_out = at, *box_out = b->ro_last;
      return 0;
    }
    at = b->l_ox;
  }
  return ERROR_EOD;
}

// The counterpart of next_thread_up: it follows n_ox and gives the first run of the next block
// that has one.
int page_control::next_thread_down(box_state_s* buffer, int32_t block, int32_t* block_out, int32_t* box_out) {
  box_state_s local{};
  box_state_s* b = buffer != nullptr ? buffer : &local;
  if (read_block(block, b) < 0) return ERROR_EOD;
  for (int32_t at = b->n_ox; at > 0;) {
    if (read_block(at, b) < 0) return ERROR_EOD;
    if (b->r_ox > 0) {
      *block_out = at, *box_out = b->r_ox;
      return 0;
    }
    at = b->n_ox;
  }
  return ERROR_EOD;
}

// The shared step of entering a box above or below the window.
void page_control::scroll_to_box(const ro_box_s& box) {
  // Here y grows downward from the page top. A box above the window is brought to its upper edge,
  // one below it to its lower edge: with a window 1000 high at scroll 0, a box at 1200 of height
  // 50 gives 1250 - 1000 = 250.
  int32_t top = scroll_y;
  if (box.a_y < scroll_y)
    top = box.a_y;
  else if (box.a_y + box.height > scroll_y + view_height_lu)
    top = std::max(box.a_y + box.height - view_height_lu, 0);
  // A box that is already in view causes no scroll and no repaint.
  if (top == scroll_y) return;
  scroll_y = status.scroll_y = top;
  // The map holds positions relative to the window, so it is no longer valid after scrolling.
  caret_ox = -1;
  repaint_view(true);
  vscroll_update_pos();
}

int page_control::land_on_box(const ro_box_s& box) {
  // Scrolling comes first, as the map must be loaded for the final scroll position. Clearing
  // caret_ox again covers the case where no scroll was needed.
  scroll_to_box(box);
  caret_ox = -1;
  return caret_map_positions(box.ox);
}

int page_control::start_from_caret_box(int* index) {
  if (caret_ox < 1) return ERROR_EOD;
  caret_hide();
  const int ox = caret_ox;
  // The ox is saved and caret_ox cleared so that the map is loaded anew. The index stays -1, and
  // the caller picks the entry that suits its direction.
  caret_ox = -1;
  int result = caret_map_positions(ox);
  if (result < 0) return result;
  *index = -1;
  return 0;
}

int page_control::goal_from_caret(int index) {
  // The goal is taken only when none is set, so a run of vertical moves keeps its column across
  // short lines. The window x becomes a page x: 500 with scroll_x 200 and an origin of 100 gives
  // 600. land_at_goal does the reverse.
  if (goal_x == -1 && index >= 0 && index < cm.last)
    goal_x = cm.entries[static_cast<size_t>(index)].x_pos + scroll_x - content_origin();
  return goal_x;
}

// ---- One position ----

int page_control::next_char_left(int* index, move_s* move) {
  // A sideways move gives up the remembered column; the next vertical move takes a new one from
  // the caret.
  goal_x = -1;
  *move = {status.caret_x, status.caret_y, status.caret_x, status.caret_y, 0};
  if (*index == -1) {
    int result = start_from_caret_box(index);
    if (result < 0) return result;
    move->flags |= MOVE_NEW_BOX;
    *index = 0;
  } else if (*index == 0) {
    // The entry being left, and the neighbour's ox, are read before land_on_box replaces the map
    // and the caret's links.
    const cm_entry_s left = cm.entries[0];
    int32_t target = caret_l_ox;
    uint32_t flags = MOVE_NEW_BOX;
    // No run before this one in the block: go to the last run of the previous block in the thread,
    // and mark the move so that word moves can stop there.
    if (target == -1) {
      int32_t block = 0;
      if (next_thread_up(nullptr, caret_p_ox, &block, &target) < 0) return ERROR_EOD;
      flags |= pc_detail::MOVE_THROUGH_THREAD;
    }
    ro_box_s box{};
    int result = read_run(target, &box);
    if (result < 0) return result;
    if (box.flags & RUN_FLAG_0400) flags |= MOVE_NEW_BOX_FLAGGED;
    if ((result = land_on_box(box)) < 0) return result;
    move->flags |= flags;
    const int n = cm.last;
    if (n == 0) return ERROR_EOD;
    *index = n - 1;
    const cm_entry_s& last = cm.entries[static_cast<size_t>(n) - 1];
    // Neighbouring boxes can share the position at their border. If one box ends at column 5 and
    // the next begins there, moving left from the second lands on the entry before column 5;
    // otherwise the caret would seem to stand still for one key press.
    if (n > 1 && last.x_file == left.x_file && last.y_file == left.y_file) *index = n - 2;
  } else {
    --*index;
  }
  const cm_entry_s& e = cm.entries[static_cast<size_t>(*index)];
  // The new position is reported in the move; status keeps the old caret position here.
  move->to_x = e.x_file, move->to_y = e.y_file;
  move->flags |= static_cast<uint16_t>(e.flags);
  return 0;
}

int page_control::next_char_right(int* index, move_s* move) {
  goal_x = -1;
  *move = {status.caret_x, status.caret_y, status.caret_x, status.caret_y, 0};
  if (*index == -1) {
    int result = start_from_caret_box(index);
    if (result < 0) return result;
    move->flags |= MOVE_NEW_BOX;
    if (cm.last == 0) return ERROR_EOD;
    *index = cm.last - 1;
  } else if (*index >= cm.last - 1) {
    const cm_entry_s left = cm.entries[static_cast<size_t>(*index)];
    int32_t target = caret_n_ox;
    uint32_t flags = MOVE_NEW_BOX;
    if (target == -1) {
      int32_t block = 0;
      if (next_thread_down(nullptr, caret_p_ox, &block, &target) < 0) return ERROR_EOD;
      flags |= pc_detail::MOVE_THROUGH_THREAD;
    }
    ro_box_s box{};
    int result = read_run(target, &box);
    if (result < 0) return result;
    if (box.flags & RUN_FLAG_0400) flags |= MOVE_NEW_BOX_FLAGGED;
    if ((result = land_on_box(box)) < 0) return result;
    move->flags |= flags;
    if (cm.last == 0) return ERROR_EOD;
    *index = 0;
    const cm_entry_s& first = cm.entries[0];
    // The same border rule as in next_char_left: a first entry at the position just left is
    // skipped when the box has a second one.
    if (cm.last > 1 && first.x_file == left.x_file && first.y_file == left.y_file) *index = 1;
  } else {
    ++*index;
  }
  const cm_entry_s& e = cm.entries[static_cast<size_t>(*index)];
  move->to_x = e.x_file, move->to_y = e.y_file;
  move->flags |= static_cast<uint16_t>(e.flags);
  return 0;
}

// ---- Words ----

int page_control::next_word_is_skip_char(const char* text, int position) {
  const char c = text[position];
  // The end of the text counts as a separator, so a word at the end of a line is closed by it.
  if (c == 0 || xString::is_word_space(static_cast<unsigned char>(c))) return 1;
  // A non-breaking space is written as an entity in the source line, so its text is compared. The
  // test matches at the ampersand.
  return std::strncmp(text + position, "&nbsp;", 6) == 0 || std::strncmp(text + position, "&#160;", 6) == 0 ? 1 : 0;
}

bool page_control::caret_on_separator(int index) {
  // An index outside the map counts as a separator. For -1 this makes the word loops take a step,
  // which loads the map.
  if (document == nullptr || index < 0 || index >= cm.last) return true;
  const cm_entry_s& e = cm.entries[static_cast<size_t>(index)];
  int size = 0, attributes = 0;
  document->get_native_data_size(e.y_file, &size, &attributes);
  // The line is measured before it is read, because read_line writes into the buffer given to it.
  std::string text(static_cast<size_t>(std::max(size, 0)) * 3 + 16, '\0');
  int length = 0;
  document->read_line(e.y_file, text.data(), &length);
  // An offset at or behind the end of the line is a separator, and it must be caught before the
  // text is indexed with it.
  if (e.x_file < 0 || static_cast<size_t>(e.x_file) >= std::strlen(text.c_str())) return true;
  return next_word_is_skip_char(text.c_str(), e.x_file) != 0;
}

int page_control::next_word_right(int* index) {
  move_s move{};
  int steps = 0, result = 0;
  // Over the word.
  while (!caret_on_separator(*index)) {
    // Running out of page is an error just on the first step; after that the caret has moved and
    // the word move counts as done.
    if ((result = next_char_right(index, &move)) < 0) return steps ? 0 : result;
    ++steps;
    if (steps == 1 && (move.flags & pc_detail::MOVE_THROUGH_THREAD)) return 0;
    // A new box in the middle of the word ends the move. The step into it is taken back, so the
    // caret stops at the end of the box it was in. On the first step there is nothing to take back
    // to.
    if (steps > 1 && (move.flags & MOVE_BOX_FLAGS)) {
      next_char_left(index, &move);
      return 0;
    }
  }
  // Over the separators after it.
  while (caret_on_separator(*index)) {
    if ((result = next_char_right(index, &move)) < 0) return steps ? 0 : result;
    ++steps;
    if (move.flags & pc_detail::MOVE_THROUGH_THREAD) return 0;
  }
  return 0;
}

int page_control::next_word_left(int* index) {
  move_s move{};
  int steps = 0, result = 0;
  if (caret_on_separator(*index)) {
    if ((result = next_char_left(index, &move)) < 0) return result;
    ++steps;
  }
  while (!caret_on_separator(*index)) {
    // As in next_word_right, failing after at least one step is a success with the caret where it
    // got to.
    if ((result = next_char_left(index, &move)) < 0) return steps ? 0 : result;
    ++steps;
    if (steps == 1 && (move.flags & pc_detail::MOVE_THROUGH_THREAD)) return 0;
    if (steps > 1 && (move.flags & MOVE_BOX_FLAGS)) {
      next_char_right(index, &move);
      return 0;
    }
  }
  // The test for an index above 0 keeps this loop inside the current box.
  while (caret_on_separator(*index) && *index > 0) {
    if ((result = next_char_left(index, &move)) < 0) break;
  }
  next_char_right(index, &move);
  return 0;
}

// ---- Visual lines ----

int page_control::land_at_goal(const ro_box_s& box) {
  int result = land_on_box(box);
  if (result < 0) return result;
  // The sum is made in 64 bits, and the goal is held to the box's right edge. This turns the
  // INT_MAX left by the End move into the end of the line: a box at 100 of width 400 gives 500.
  const int64_t right = static_cast<int64_t>(box.a_x) + box.width;
  const auto x = static_cast<int32_t>(std::min<int64_t>(goal_x, right));
  // The index starts at 0, so the first entry is used if the search sets nothing.
  int index = 0;
  cm_find_entry(content_origin() + x - scroll_x, &index);
  return index;
}

int page_control::next_line_up(int* index) { return next_line(index, true); }
int page_control::next_line_down(int* index) { return next_line(index, false); }

int page_control::next_line(int* index, bool up) {
  ro_box_s here{};
  int result = 0;
  // 1.
  if (*index == -1) {
    if ((result = start_from_caret_box(index)) < 0) return result;
    *index = up ? std::max(cm.last - 1, 0) : 0;
    if (read_run(caret_ox, &here) < 0) return ERROR_EOD;
    // With no map loaded there is no entry to take the column from, so the middle of the object
    // serves: at 100 with a width of 60 the goal is 130.
    if (goal_x == -1) goal_x = here.a_x + here.width / 2;
  }
  goal_from_caret(*index);
  if ((result = read_run(caret_ox, &here)) < 0) return result;
  // 2. The first object on another visual line.
  ro_box_s target{};
  bool found = false;
  // First the runs of the same block, in order. Those sharing the caret's line number are passed
  // over.
  for (int32_t at = up ? here.l_ox : here.n_ox; at > 0;) {
    if (read_run(at, &target) < 0) break;
    if (target.line != here.line) {
      found = true;
      break;
    }
    at = up ? target.l_ox : target.n_ox;
  }
  // The block has no further line, so the thread is followed. Outside a table the first block with
  // runs is taken. Inside one, blocks of other columns are passed by, so that moving down from
  // column 2 reaches column 2 of the next row and not the cell beside it. A change of depth also
  // ends the search: upward to a shallower level, downward to a different one.
  for (int32_t block = caret_p_ox; !found;) {
    int32_t next_block = 0, box = 0;
    if ((up ? next_thread_up(nullptr, block, &next_block, &box) : next_thread_down(nullptr, block, &next_block, &box)) < 0)
      return ERROR_EOD;
    if (read_run(box, &target) < 0) return ERROR_EOD;
    block = next_block;
    if (here.table_depth == 0 || target.table_column == here.table_column ||
        (up ? target.table_depth < here.table_depth : target.table_depth != here.table_depth))
      found = true;
  }
  // 3. Along the target line to the box under goal_x.
  for (;;) {
    ro_box_s side{};
    const int32_t at = up ? target.l_ox : target.n_ox;
    if (up) {
      if (target.a_x <= goal_x || at <= 0 || read_run(at, &side) < 0 || side.a_y != target.a_y) break;
    } else {
      const bool within = goal_x >= target.a_x && goal_x <= target.a_x + target.width;
      if (within || at <= 0 || read_run(at, &side) < 0 || side.a_y != target.a_y) break;
    }
    target = side;
  }
  // 4.
  const int landed = land_at_goal(target);
  if (landed < 0) return landed;
  *index = landed;
  return 0;
}

// ---- Line ends ----

int page_control::line_end_box(bool end, ro_box_s* box) {
  int result = read_run(caret_ox, box);
  if (result < 0) return result;
  // Walks along the runs while they keep the same line number, so box ends as the outermost run of
  // the visual line on the chosen side.
  for (;;) {
    ro_box_s side{};
    const int32_t at = end ? box->n_ox : box->l_ox;
    if (at <= 0 || read_run(at, &side) < 0 || side.line != box->line) return 0;
    *box = side;
  }
}

int page_control::goto_line_end(int* index, bool end) {
  // INT_MAX makes the vertical moves that follow keep to the right end of each line, whatever its
  // length. For the line start the goal is cleared and taken from the caret later.
  goal_x = end ? INT_MAX : -1;
  if (*index == -1) {
    int result = start_from_caret_box(index);
    if (result < 0) return result;
  }
  // The first pass handles the caret's own line. The second is reached only when the caret was
  // already at its end inside a table cell and has been moved to the neighbouring cell.
  for (int cells = 0; cells < 2; ++cells) {
    // 1. and 2.
    ro_box_s box{};
    int result = line_end_box(end, &box);
    if (result < 0) return result;
    // The line ends in another box, so that box is loaded and entered at its outer entry.
    if (box.ox != caret_ox) {
      if ((result = land_on_box(box)) < 0) return result;
      *index = end ? cm.last - 1 : 0;
      return 0;
    }
    const int wanted = end ? cm.last - 1 : 0;
    if (*index != wanted) {
      *index = wanted;
      return 0;
    }
    // 3. At the line's end already: the next cell of the row, if any.
    box_state_s block{};
    if (read_block(caret_p_ox, &block) < 0 || !(block.flags & BOX_CELL)) return ERROR_EOD;
    if ((result = end ? next_table_cell(index, 1) : previous_table_cell(index, 1)) < 0) return result;
    // The cell move calls goal_from_caret, which replaces a cleared goal with the caret's column,
    // so the goal is set again.
    goal_x = end ? INT_MAX : -1;
  }
  return 0;
}

int page_control::goto_bol(int* index) { return goto_line_end(index, false); }
int page_control::goto_eol(int* index) { return goto_line_end(index, true); }

// ---- Table cells ----

int page_control::table_cell(int* index, int same_row, bool forward) {
  ro_box_s here{};
  int result = read_run(caret_ox, &here);
  if (result < 0) return result;
  if (here.table_depth == 0) return ERROR_EOD;
  goal_from_caret(*index);
  ro_box_s target{};
  // A cell can hold several blocks, so the thread is followed until a run lies in a different
  // cell.
  for (int32_t block = caret_p_ox;;) {
    int32_t next_block = 0, box = 0;
    if ((forward ? next_thread_down(nullptr, block, &next_block, &box) : next_thread_up(nullptr, block, &next_block, &box)) < 0)
      return ERROR_EOD;
    if (read_run(box, &target) < 0) return ERROR_EOD;
    block = next_block;
    if (!same_cell(target, here)) break;
  }
  // With same_row set, leaving the row or the table is a failure, and it is found before the caret
  // or the scroll position has changed.
  if (same_row && (target.table_row != here.table_row || target.table_id != here.table_id)) return ERROR_EOD;
  if ((result = land_on_box(target)) < 0) return result;
  *index = forward ? 0 : std::max(cm.last - 1, 0);
  return 0;
}

int page_control::next_table_cell(int* index, int same_row) { return table_cell(index, same_row, true); }
int page_control::previous_table_cell(int* index, int same_row) { return table_cell(index, same_row, false); }

// ---- Blocks ----

int page_control::next_block_up(int* index) {
  ro_box_s here{};
  int result = read_run(caret_ox, &here);
  if (result < 0) return result;
  box_state_s block{};
  if ((result = read_block(caret_p_ox, &block)) < 0) return result;
  ro_box_s target{};
  // From inside a block the first move goes to the block's own beginning; only from there does the
  // next one go to the previous block.
  if (here.l_ox > 0 || *index > 0) {
    if ((result = read_run(block.r_ox, &target)) < 0) return result;
  } else {
    int32_t found_block = 0, box = 0;
    if (next_thread_up(nullptr, caret_p_ox, &found_block, &box) < 0 || found_block == caret_p_ox) return ERROR_EOD;
    box_state_s previous{};
    if ((result = read_block(found_block, &previous)) < 0) return result;
    // The thread gives the last run of the block above, but the caret goes to its first, hence the
    // second lookup. The last run is used if no first one is recorded.
    if ((result = read_run(previous.r_ox > 0 ? previous.r_ox : box, &target)) < 0) return result;
  }
  if ((result = land_on_box(target)) < 0) return result;
  *index = 0;
  return 0;
}

int page_control::block_down(int* index, bool cell_rule) {
  ro_box_s here{};
  int result = read_run(caret_ox, &here);
  if (result < 0) return result;
  ro_box_s target{};
  for (int32_t block = caret_p_ox;;) {
    int32_t next_block = 0, box = 0;
    if (next_thread_down(nullptr, block, &next_block, &box) < 0) return ERROR_EOD;
    // If the thread leads back to the starting block, there is no block below and the caret goes
    // to the end of its line.
    if (next_block == caret_p_ox) return goto_eol(index);
    if ((result = read_run(box, &target)) < 0) return result;
    block = next_block;
    // With cell_rule, the other cells of the caret's row are passed over, so that a move down
    // leaves the row. Without it the next block in the thread is taken, even one in the
    // neighbouring cell.
    if (!cell_rule || here.table_depth == 0 || target.table_row != here.table_row || target.table_id != here.table_id)
      break;
  }
  if ((result = land_on_box(target)) < 0) return result;
  *index = 0;
  return 0;
}

int page_control::next_block_down(int* index) { return block_down(index, true); }
int page_control::next_preformatted_block_down(int* index) { return block_down(index, false); }

// ---- Half pages and document ends ----

int page_control::get_first_ro_record(int* index, ra_entry_s* record, int direction) {
  if (compose_object == nullptr) return ERROR_EOD;
  const int current = make_vertical_index_current(compose_object);
  if (current < 0) return current;
  const int32_t count = compose_object->active_count();
  for (int at = *index; at >= 0 && at < count; at += direction == 1 ? -1 : 1) {
    if (compose_object->ra_get_active(at, record) != 0) continue;
    // The kind sits in bits 16 to 19: flags of 0x00020000 give kind 2, which is accepted. Kinds 0
    // and 3 are passed over.
    const uint32_t kind = (record->flags >> 16) & 0xF;
    if (kind != 0 && kind != 3) {
      *index = at;
      return 0;
    }
  }
  return ERROR_EOD;
}

int page_control::document_end(int* index, bool end) {
  if (compose_object == nullptr) return ERROR_EOD;
  // The index must be current before active_count is read, or the last record could be one from an
  // edited section in the middle of the document.
  int result = make_vertical_index_current(compose_object);
  if (result < 0) return result;
  if (compose_object->active_count() == 0) return ERROR_EOD;
  int at = end ? compose_object->active_count() - 1 : 0;
  ra_entry_s entry{};
  // The outermost record may be of a kind that takes no caret, so the search goes inward from it.
  if (get_first_ro_record(&at, &entry, end ? 1 : 0) < 0) return ERROR_EOD;
  ro_box_s box{};
  if ((result = read_run(entry.ox, &box)) < 0) return result;
  if ((result = land_on_box(box)) < 0) return result;
  *index = end ? std::max(cm.last - 1, 0) : 0;
  // The line end of the box's visual line; a box that ends its line has
  // nowhere further to go, and that is where the caret stays.
  result = end ? goto_eol(index) : goto_bol(index);
  return result == static_cast<int>(ERROR_EOD) ? 0 : result;
}

int page_control::goto_bod(int* index) { return document_end(index, false); }
int page_control::goto_eod(int* index) { return document_end(index, true); }

int page_control::screen_move(int* index, bool up) {
  if (status.caret_x < 0 || status.caret_y < 0 || compose_object == nullptr) return ERROR_EOD;
  int result = make_vertical_index_current(compose_object);
  if (result < 0) return result;
  if (*index == -1) {
    if ((result = start_from_caret_box(index)) < 0) return result;
    *index = std::max(cm.last - 1, 0);
    ro_box_s here{};
    if (read_run(caret_ox, &here) >= 0) goal_x = here.a_x + here.width / 2;
  }
  goal_from_caret(*index);
  // 2. and 3.
  const int32_t target_y = scroll_y + caret_top + (up ? -view_height_lu / 2 : view_height_lu / 2);
  // Half a window up would pass the top of the page, so the move becomes a jump to the document's
  // beginning.
  if (up && target_y < 0) return goto_bod(index);
  int at = compose_object->find_display_index(target_y);
  // No record was found for that height: begin with the first one going up and the last one going
  // down.
  if (at < 0) at = up ? 0 : compose_object->active_count() - 1;
  ra_entry_s entry{};
  // The search runs towards the start in both directions. If nothing usable lies there, the move
  // ends at the document's beginning or end.
  if (get_first_ro_record(&at, &entry, 1) < 0) return up ? goto_bod(index) : goto_eod(index);
  // Going up must not stop at a record level with or below the target, so the next usable one
  // before it is taken.
  if (up && entry.r_y >= target_y) {
    --at;
    if (get_first_ro_record(&at, &entry, 1) < 0) return goto_bod(index);
  }
  // 4. Among the caret targets of that line (same top), the box under
  // goal_x, else the nearest edge (the right-hand box on a tie).
  ro_box_s chosen{};
  if ((result = read_run(entry.ox, &chosen)) < 0) return result;
  // The point of the box closest to the goal. For a goal of 180, a box from 0 to 100 gives 100 at
  // distance 80 and one from 250 to 300 gives 250 at distance 70, so the second wins. Distances
  // are 64-bit because the goal may be INT_MAX.
  int32_t chosen_x = std::clamp(goal_x, chosen.a_x, chosen.a_x + chosen.width);
  int64_t best = std::abs(static_cast<int64_t>(goal_x) - chosen_x);
  const int32_t line_top = entry.r_y;
  // Looks to both sides of the record found. Records with the same top stand next to each other in
  // the sorted index, so the first different r_y ends that side.
  for (int direction = -1; direction <= 1; direction += 2) {
    for (int other_at = at + direction; other_at >= 0 && other_at < compose_object->active_count(); other_at += direction) {
      ra_entry_s other_entry{};
      if (compose_object->ra_get_active(other_at, &other_entry) != 0 || other_entry.r_y != line_top) break;
      const uint32_t kind = (other_entry.flags >> 16) & 0xF;
      ro_box_s other{};
      if (kind == 0 || kind == 3 || read_run(other_entry.ox, &other) < 0) continue;
      const int32_t x = std::clamp(goal_x, other.a_x, other.a_x + other.width);
      const int64_t distance = std::abs(static_cast<int64_t>(goal_x) - x);
      if (distance < best || (distance == best && other.a_x > chosen.a_x)) chosen = other, chosen_x = x, best = distance;
    }
  }
  // 5. The caret keeps its place in the window.
  int32_t top = chosen.a_y - caret_top;
  // A box shorter than half the window is kept fully visible. With a window of 1000, caret_top 900
  // and a box at 2800 of height 200, top is first 1900; the box would end at 3000, past 2900, so
  // top becomes 3000 - 900 = 2100. Taller boxes simply keep the caret's height.
  if (chosen.height < view_height_lu / 2) {
    if (chosen.a_y + chosen.height > top + view_height_lu) top = chosen.a_y + chosen.height - caret_top;
    if (chosen.a_y < top) top = chosen.a_y;
  }
  scroll_y = status.scroll_y = std::max(top, 0);
  repaint_view(true);
  vscroll_update_pos();
  // As in land_on_box, the map is loaded after the scroll position is final.
  caret_ox = -1;
  if ((result = caret_map_positions(chosen.ox)) < 0) return result;
  int found = 0;
  // The entry is looked up at the point chosen inside the box. goal_x itself is left alone, so the
  // next half page aims at the same column again.
  cm_find_entry(content_origin() + chosen_x - scroll_x, &found);
  *index = found;
  return 0;
}

int page_control::screen_up(int* index) { return screen_move(index, true); }
int page_control::screen_down(int* index) { return screen_move(index, false); }
