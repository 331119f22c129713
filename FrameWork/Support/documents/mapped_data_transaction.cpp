// Edit transactions and dirty areas: the bracket that holds the document
// lock around one caller's edit, numbers its undo step and tells every view
// through message 2408; and the four ring buffers of changed lines that
// background workers drain at their own pace.
#include <algorithm>
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/mapped_data_detail.h"
#include "Platform/message_bus.h"

namespace {

// Brackets each edit between transaction_open and transaction_close, which hold the lock from one
// to the other and share the caller's record through open_change. Opening and closing both queue a
// dirty area and send a notice, though a close without writes only sends the notice. Up to four
// independent lists receive each area, cut into pieces of the list's own granularity. A list is a
// ring read at head and filled at tail: equal positions mean empty, and a first line of -1 marks a
// blank slot. BAD_LIST answers a list number outside 0 to 3.
constexpr int BAD_LIST = ERROR_SOFT | 0x1001;

}  // namespace

// The opener is told first, with an extra bit in the code, and is skipped in the loop so that it
// hears of each notice once. The window table is packed from the front: the first null ends it.
void mapped_data::send_notice(md_change_s* change, int code) {
  const LPARAM record = reinterpret_cast<LPARAM>(change);
  if (change->window != nullptr)
    platform::send_message(change->window, WM_MD_CHANGE_NOTICE, static_cast<WPARAM>(code | MD_NOTICE_OPENER),
                           record);
  for (int i = 0; i < 48 && windows[i] != nullptr; ++i) {
    if (windows[i] == change->window) continue;
    platform::send_message(windows[i], WM_MD_CHANGE_NOTICE, static_cast<WPARAM>(code), record);
  }
}

int mapped_data::transaction_send_message(md_change_s* change, int code) {
  send_notice(change, code);
  return 0;
}

// On success the lock stays held until transaction_close; the failure paths after locking clear
// open_change and release it. A second open during a transaction gets ERROR_SOFT. A null window is
// allowed, as undo and redo use it, and then no opener is told.
int mapped_data::transaction_open(HWND window, md_change_s* change) {
  if (open_change != nullptr) return ERROR_SOFT;
  if (change == nullptr) return ERROR_PARAMETER;
  lock.lock();
  open_change = change;
  if (window != nullptr) {
    bool listed = false;
    // A window that is given must already be in the table, or the open is refused.
    for (int i = 0; i < 48 && windows[i] != nullptr && !listed; ++i) listed = windows[i] == window;
    if (!listed) {
      if (!quiet()) mb::internal("mapped_data::transaction_open", 1, -1);
      open_change = nullptr;
      lock.unlock();
      return ERROR_CONDITION;
    }
  }
  change->write_count = 0;
  // The change takes the present count and the count moves on: with total_edits at 41 the change
  // is number 41 and the next one gets 42.
  change->change_number = total_edits++;
  change->window = window;
  change->lines_at_opening = change->lines_now = static_cast<uint32_t>(line_count);
  change->longest_at_opening = change->longest_now = static_cast<uint32_t>(longest_line);
  // An empty range, with the start past any line and the end before the first, until
  // transaction_edit_action stores a real one.
  change->changed_start_column = change->changed_start_line = 0x7FFFFFFF;
  change->changed_end_column = change->changed_end_line = -1;
  change->text = nullptr;
  change->attributes = nullptr;
  if (change->undo_callback != nullptr || change->redo_callback != nullptr) {
    // This needs open_change and change_number, so it comes after both are set. ERROR_SOFT only
    // says that undo is off for this document and does not stop the open.
    if (const int r = undo_add_callback(); r < 0 && r != ERROR_SOFT) {
      open_change = nullptr;
      lock.unlock();
      return r;
    }
  }
  const md_dirty_area_s area{1, total_edits, static_cast<uint32_t>(line_count), static_cast<uint32_t>(line_count),
                             0, 0};
  dirty_list_add_region(&area);
  send_notice(change, 0);
  return 0;
}

int mapped_data::transaction_close() {
  md_change_s* change = open_change;
  if (change == nullptr) return ERROR_SOFT;
  // Without writes there is no area to queue and last_edit_time stays as it was, but the closing
  // notice is still sent so that views can pair it with the opening one.
  if (change->write_count == 0) {
    open_change = nullptr;
    send_notice(change, 3);
    lock.unlock();
    return 0;
  }
  const md_dirty_area_s area{3, total_edits, change->lines_at_opening, static_cast<uint32_t>(line_count),
                             change->changed_start_line, change->changed_end_line};
  dirty_list_add_region(&area);
  change->lines_now = static_cast<uint32_t>(line_count);
  change->longest_now = static_cast<uint32_t>(longest_line);
  // The text pointers belong to an edit already announced, so the closing notice goes out without
  // them.
  change->text = nullptr;
  change->attributes = nullptr;
  send_notice(change, 3);
  open_change = nullptr;
  lock.unlock();
  last_edit_time = md_detail::now_seconds();
  return 0;
}

int mapped_data::transaction_split_edit_action() {
  if (open_change == nullptr) {
    if (!quiet()) mb::internal("mapped_data::transaction_split_edit_action", 1, -1);
    return ERROR_CONDITION;
  }
  // Undo groups neighbouring entries by number, so what is recorded from here on becomes a step of
  // its own within the same transaction.
  open_change->change_number = total_edits++;
  return 0;
}

// Gives the last number back. If a change took 41 and the count is 42, it drops to 41, the next
// change is also 41, and undo takes both as one step.
int mapped_data::transaction_adjust_edit_action() {
  --total_edits;
  return 0;
}

// Stores the range of this edit over that of the one before; ranges are not merged. Only the
// pointers to text and attributes are kept, so both must stay valid while the notice is sent.
int mapped_data::transaction_edit_action(const char* text, const uint32_t* attributes, int code, int start_column,
                                         int start_line, int end_column, int end_line) {
  md_change_s* change = open_change;
  if (change == nullptr) return ERROR_SOFT;
  change->lines_now = static_cast<uint32_t>(line_count);
  change->longest_now = static_cast<uint32_t>(longest_line);
  change->changed_start_column = start_column;
  change->changed_start_line = start_line;
  change->changed_end_column = end_column;
  change->changed_end_line = end_line;
  change->text = text;
  change->attributes = attributes;
  send_notice(change, code);
  return 0;
}

int mapped_data::tickle_view_activity() {
  last_view_time = md_detail::now_seconds();
  return 0;
}

int mapped_data::tickle_edit_activity() {
  last_edit_time = md_detail::now_seconds();
  return 0;
}

// ---------------------------------------------------------------------------
// Dirty-area lists.

int mapped_data::dirty_list_create(int list, int prefill, int granularity) {
  if (list < 0 || list > 3) return BAD_LIST;
  // A list that exists is left as it is, with its entries and granularity, and 1 tells the caller
  // so.
  if (dirty[list].exists) return 1;
  if (granularity < 1) granularity = 10;
  auto_mutex hold(&lock);
  dirty_list_s& d = dirty[list];
  d = dirty_list_s{};
  // Room for one entry for each piece of the document. At granularity 10 and the minimum of 1170
  // lines this is 118, and the ring gets 120 slots.
  const size_t capacity = std::max<size_t>(lines.capacity(), 1170) / static_cast<size_t>(granularity) + 1;
  try {
    d.ring.assign(capacity + 2, md_dirty_area_s{0, 0, 0, 0, -1, -1});
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  d.granularity = granularity;
  d.exists = true;
  if (prefill != 0 && line_count > 0) {
    md_dirty_area_s all{0, total_edits, static_cast<uint32_t>(line_count), static_cast<uint32_t>(line_count), 0,
                        line_count - 1};
    md_dirty_area_s* only = &all;
    // The prefill goes to this list alone.
    dirty_list_s saved[4];
    // dirty_list_add_region serves every list that exists, so the others are swapped for empty
    // ones during the call. They have to be back in place before the result is looked at, or a
    // failure would lose them.
    for (int k = 0; k < 4; ++k)
      if (k != list) std::swap(saved[k], dirty[k]);
    const int r = dirty_list_add_region(only);
    for (int k = 0; k < 4; ++k)
      if (k != list) std::swap(saved[k], dirty[k]);
    if (r < 0) return r;
  }
  return 0;
}

int mapped_data::dirty_list_destroy(int list) {
  if (list < 0 || list > 3) return BAD_LIST;
  auto_mutex hold(&lock);
  dirty[list] = dirty_list_s{};
  return 0;
}

int mapped_data::dirty_list_add_region(const md_dirty_area_s* area) {
  for (auto& d : dirty) {
    if (!d.exists) continue;
    const int32_t granularity = d.granularity;
    // An area whose end lies before its start counts as span 0 and still queues one entry.
    const uint32_t span = area->last_line >= area->first_line ? uint32_t(area->last_line - area->first_line) : 0;
    // May be one more than the loop uses: the 25 lines above give 33 / 10 + 1 = 4 for three
    // pieces.
    const uint32_t need = (span + uint32_t(granularity) - 1) / uint32_t(granularity) + 1;
    const uint32_t capacity = static_cast<uint32_t>(d.ring.size());
    // With 120 slots, head 5 and tail 25 there are 120 + 5 - 25 = 100 free. Equal positions give
    // the full capacity, as that means empty.
    const uint32_t free = d.head > d.tail ? d.head - d.tail : capacity + d.head - d.tail;
    // The margin keeps tail from catching up with head, which would make a full ring look empty.
    if (need + 2 >= free) {
      // Grown by half at least: a command writing line after line adds an
      // area a line, and growing by a fixed step would copy the ring again
      // and again.
      const uint32_t grow = std::max<uint32_t>({need + 100, 100, capacity / 2});
      try {
        d.ring.resize(capacity + grow, md_dirty_area_s{0, 0, 0, 0, -1, -1});
      } catch (const std::bad_alloc&) {
        return ERROR_MEMORY;
      }
      // A wrapped buffer moves its older part to the end of the new block.
      if (d.head > d.tail) {
        const uint32_t moved = capacity - d.head;
        // Copied from the top down, because old and new places overlap when more entries move than
        // the ring grows by. With 120 slots, head 110 and growth 104, entries 110-119 move to
        // 214-223 and head becomes 214.
        for (uint32_t k = 0; k < moved; ++k) {
          const uint32_t from = capacity - 1 - k;
          d.ring[capacity + grow - 1 - k] = d.ring[from];
          d.ring[from] = md_dirty_area_s{0, 0, 0, 0, -1, -1};
        }
        d.head += grow;
      }
    }
    const uint32_t size = static_cast<uint32_t>(d.ring.size());
    // Counted in 64 bits so that adding the granularity near the largest line number cannot
    // overflow. The second condition lets a reversed area through once.
    for (int64_t first = area->first_line; first <= area->last_line || first == area->first_line;
         first += granularity) {
      md_dirty_area_s entry = *area;
      entry.first_line = static_cast<int32_t>(first);
      entry.last_line = static_cast<int32_t>(std::min<int64_t>(first + granularity - 1, area->last_line));
      d.ring[d.tail] = entry;
      d.tail = (d.tail + 1) % size;
      if (first + granularity > area->last_line) break;
    }
  }
  if (background.has_waiters()) background.signal_all();
  return 0;
}

// Moves queued areas along with their lines. An area that spans the place grows instead: 5-12 with
// 3 lines inserted at 10 becomes 5-15.
int mapped_data::dirty_list_insert_lines(int line, int count) {
  for (auto& d : dirty) {
    if (!d.exists) continue;
    const uint32_t size = static_cast<uint32_t>(d.ring.size());
    for (uint32_t k = d.head; k != d.tail; k = (k + 1) % size) {
      md_dirty_area_s& entry = d.ring[k];
      if (entry.first_line == -1 && line >= 0) continue;
      if (entry.first_line >= line) entry.first_line += count;
      if (entry.last_line >= line) entry.last_line += count;
    }
  }
  return 0;
}

// Leaves the entry in the ring, so a second look gives the same one; a missing or empty list gives
// ERROR_EOD.
int mapped_data::dirty_list_peek_next_item(int list, md_dirty_area_s* area) {
  if (list < 0 || list > 3) return BAD_LIST;
  auto_mutex hold(&lock);
  dirty_list_s& d = dirty[list];
  if (!d.exists || d.head == d.tail) return ERROR_EOD;
  const uint32_t size = static_cast<uint32_t>(d.ring.size());
  while (d.head != d.tail) {
    if (d.ring[d.head].first_line != -1) {
      *area = d.ring[d.head];
      return 0;
    }
    // Blank slots are passed for good: head itself moves, not a copy of it.
    d.head = (d.head + 1) % size;
  }
  return ERROR_EOD;
}

int mapped_data::dirty_list_pop_item(int list, md_dirty_area_s* area) {
  // Held over both the look and the removal, so that no other thread takes the same entry. The
  // peek takes the lock again, so it has to be one its holder can enter twice.
  auto_mutex hold(&lock);
  if (const int r = dirty_list_peek_next_item(list, area); r < 0) return r;
  dirty_list_s& d = dirty[list];
  // The peek left head on the entry it returned, so this is the slot to blank.
  d.ring[d.head] = md_dirty_area_s{0, 0, 0, 0, -1, -1};
  d.head = (d.head + 1) % static_cast<uint32_t>(d.ring.size());
  return 0;
}

// Drops the oldest entry without handing it out; a null area drops it without any comparison.
int mapped_data::dirty_list_delete_item(int list, const md_dirty_area_s* area) {
  if (list < 0 || list > 3) return BAD_LIST;
  auto_mutex hold(&lock);
  dirty_list_s& d = dirty[list];
  if (!d.exists || d.head == d.tail) return ERROR_EOD;
  md_dirty_area_s& head = d.ring[d.head];
  if (area != nullptr && head.first_line != area->first_line && head.last_line != area->last_line) return ERROR_EOD;
  head = md_dirty_area_s{0, 0, 0, 0, -1, -1};
  d.head = (d.head + 1) % static_cast<uint32_t>(d.ring.size());
  return 0;
}
