// Walking the layout's boxes and display objects for the editing tools: the
// enclosing block, the next block, and the first display object past the
// zero-size marker runs.
#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/layout/display_records.h"
#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/PageControl/view/pc_entry_detail.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// A display object without extent (an element boundary's marker run).
constexpr uint32_t RO_ZERO_SIZE = 0x8000u;
// The element code of the layout's own cell-like block.
constexpr uint32_t E_CELL_LIKE = 0x1000007Fu;

bool is_block(const box_state_s& box) { return (box.box_flags & BOXF_BLOCK) != 0; }

}  // namespace

// Both a missing layout and a null record end as ERROR_EOD, so the walks below need no null check
// before their first read. The callers fill in the record's size field before each call.
int page_control::get_object(void* record, int32_t index) {
  if (compose_object == nullptr || record == nullptr) return ERROR_EOD;
  return compose_object->get_object(index, record);
}

// Climbs the p_ox links starting with index itself, so a block passed in can be its own answer. A
// block without a parent (p_ox below 1) is passed over and the climb ends in ERROR_EOD, with state
// holding the last box read.
int page_control::get_parent_block(int32_t index, box_state_s* state) {
  *state = box_state_s{};
  // A chain longer than the store has a loop in it.
  const int32_t limit = compose_object != nullptr ? compose_object->object_count() + 1 : 0;
  for (int32_t at = index, steps = 0; at >= 1 && steps <= limit; steps++) {
    state->size = BOX_STATE_SIZE;
    if (get_object(state, at) < 0) break;
    if (is_block(*state) && state->p_ox >= 1) return 0;
    at = state->p_ox;
  }
  return ERROR_EOD;
}

// Starts one level up, at the box's parent, so the box itself is not a candidate.
int page_control::get_parent_block(const box_state_s& box, box_state_s* state) {
  const int32_t parent = box.p_ox;
  return get_parent_block(parent, state);
}

int page_control::is_table_cell_level(const box_state_s& box) {
  return box.element == pc_entry::E_TD || box.element == pc_entry::E_TH ? 1 : 0;
}

// With line at 0 or above, looks for the record that starts (or with by_end, ends) exactly at
// column and line; with a negative line, takes the first record that has extent. by_end also turns
// the walk backwards, along l_ox.
int page_control::move_to_non_zero_object(int32_t object, int by_end, int column, int line) {
  const bool positioned = line >= 0;
  const int32_t limit = compose_object != nullptr ? compose_object->object_count() + 1 : 0;
  ro_box_s record{};
  record.size = RO_BOX_SIZE;
  if (get_object(&record, object) < 0) return ERROR_EOD;
  for (int32_t steps = 0;; steps++) {
    if (positioned) {
      const bool at = by_end ? record.e_pos == column && record.e_line == line
                             : record.s_pos == column && record.s_line == line;
      // Tested before the extent check, so a zero-size record at the exact position is a valid
      // answer.
      if (at) return record.ox;
    }
    if ((record.flags & RO_ZERO_SIZE) == 0) break;
    const int32_t next = by_end ? record.l_ox : record.n_ox;
    if (next < 1 || steps > limit) return ERROR_EOD;
    record = ro_box_s{};
    record.size = RO_BOX_SIZE;
    if (get_object(&record, next) < 0) return ERROR_EOD;
  }
  // A positioned search stops at the first record with extent; if that one did not match, the
  // position counts as not found.
  return positioned ? ERROR_EOD : record.ox;
}

int page_control::move_to_next_block(int32_t box, box_state_s* state, uint32_t mask, int value) {
  box_state_s local{};
  box_state_s* b = state != nullptr ? state : &local;
  *b = box_state_s{};
  b->size = BOX_STATE_SIZE;
  if (get_object(b, box) < 0) return ERROR_EOD;
  // compose_object needs no check here, since the get_object call above has already failed if it
  // is null.
  const int32_t limit = compose_object->object_count() + 1;
  for (int32_t steps = 0;; steps++) {
    const int32_t next = b->n_ox;
    if (next < 1 || steps > limit) return ERROR_EOD;
    *b = box_state_s{};
    b->size = BOX_STATE_SIZE;
    if (get_object(b, next) < 0) return ERROR_EOD;
    if (is_block(*b)) break;
  }
  const int32_t index = b->ox;
  // The tagged results are negative as an int although a block was found: block 5 comes back as
  // 0x80000005 for a cell and 0x81000005 for a differing z. The cell test comes first and wins
  // when both apply, and state is filled either way.
  if ((mask & 1) != 0 && (b->element == pc_entry::E_TD || b->element == pc_entry::E_TH || b->element == E_CELL_LIKE))
    return static_cast<int>(static_cast<uint32_t>(index) | 0x80000000u);
  if (value != 0 && value != b->z) return static_cast<int>(static_cast<uint32_t>(index) | 0x81000000u);
  return index;
}
