// A run of writes a command hands over together: each is the in-line
// segment write it would be alone (journal entry, undo record, counts, the
// line stored once), while what a document tells about a change is told once
// for the run: one notice before and one after, one change in the change log,
// and the dirty lines as runs of neighbouring lines instead of one a write.
#include <algorithm>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

bool line_run_at_or_before(int line_a, int column_a, int line_b, int column_b) {
  return line_a < line_b || (line_a == line_b && column_a <= column_b);
}

// Neighbouring lines written by a run, kept as one dirty area.
struct line_run_dirty {
  int first = -1, last = -1;
};

}  // namespace

int mapped_data::write_line_run(md_line_write_s* writes, size_t count, size_t* done) {
  *done = 0;
  if (count == 0) return 0;
  // The refusals of a segment write.
  if (state & MD_STATE_ERROR) return ERROR_SOFT | 1;
  if ((state & MD_STATE_TRANSACTIONS_ONLY) && open_change == nullptr) {
    if (!quiet()) mb::internal("mapped_data::write_line_run", 1, -1);
    return ERROR_CONDITION | 1;
  }
  auto_mutex hold(&lock);
  // The writes of the run: one line each, inside the document, in order.
  size_t taken = 0;
  for (; taken < count; ++taken) {
    const edit_area_s& area = writes[taken].region;
    if (area.start_y != area.end_y || area.start_y < 0 || area.start_y >= line_count || area.end_x < area.start_x)
      break;
    if (taken > 0) {
      const edit_area_s& before = writes[taken - 1].region;
      if (!line_run_at_or_before(area.end_y, area.end_x, before.start_y, before.start_x)) break;
    }
  }
  if (taken == 0) return 0;
  // A run whose first write cannot go this way tells nothing.
  md_in_line_s found;
  if (const int r = in_line_check(writes[0].region, nullptr, writes[0].text, writes[0].text_size, &found); r <= 0)
    return r;

  // Notice 1, over the stretch the run covers.
  md_change_s* change = open_change;
  if (change != nullptr) {
    change->lines_now = static_cast<uint32_t>(line_count);
    change->longest_now = static_cast<uint32_t>(longest_line);
    change->text = writes[0].text;
    change->attributes = nullptr;
    change->region_start_column = writes[taken - 1].region.start_x;
    change->region_start_line = writes[taken - 1].region.start_y;
    change->region_end_column = writes[0].region.end_x;
    change->region_end_line = writes[0].region.end_y;
    send_notice(change, 1);
  }

  const bool record_undo = (state & MD_MAP_UNDO) != 0;
  int result = 0;
  size_t written = 0;
  int end_line = -1, end_column = -1;
  line_run_dirty dirty_run;
  auto add_dirty_run = [&] {
    if (dirty_run.first < 0) return;
    const md_dirty_area_s area{2, total_edits, static_cast<uint32_t>(line_count), static_cast<uint32_t>(line_count),
                               dirty_run.first, dirty_run.last};
    dirty_list_add_region(&area);
  };
  {
    // Every write is at or after the last one's start.
    const edit_area_s& earliest = writes[taken - 1].region;
    md_change_group change_group(&change_log, earliest.start_y, std::max(earliest.start_x, 0));
    for (; written < taken; ++written) {
      md_line_write_s& write = writes[written];
      if (written > 0) {
        if (const int r = in_line_check(write.region, nullptr, write.text, write.text_size, &found); r <= 0) {
          result = r;
          break;
        }
      }
      md_undo_entry_s undo;
      const int after = in_line_store(&found, write.region, write.text, write.text_size, record_undo, 0, 0, &undo);
      if (after < 0) {
        result = after;
        break;
      }
      const int line = write.region.start_y;
      write.end_column_after = after;
      write.end_line_after = line;
      if (end_line < 0 || !line_run_at_or_before(line, after, end_line, end_column)) {
        end_line = line;
        end_column = after;
      }
      if (dirty_run.first >= 0 && (line == dirty_run.first || line + 1 == dirty_run.first)) {
        dirty_run.first = line;
      } else {
        add_dirty_run();
        dirty_run.first = dirty_run.last = line;
      }
      if (record_undo) {
        if (const int r = push_undo_entry(undo); r < 0) {
          // The line is written, as a segment write failing here leaves it.
          ++written;
          result = r;
          break;
        }
      }
    }
  }
  add_dirty_run();
  *done = written;

  // Notice 2 and the change hook, once.
  if (change != nullptr) {
    if (end_line > change->changed_end_line ||
        (end_line == change->changed_end_line && end_column > change->changed_end_column)) {
      change->changed_end_line = end_line;
      change->changed_end_column = end_column;
    }
    change->lines_now = static_cast<uint32_t>(line_count);
    change->longest_now = static_cast<uint32_t>(longest_line);
    change->text = writes[written - 1].text;
    change->attributes = nullptr;
    send_notice(change, 2);
  }
  if (change_notice_hook) change_notice_hook(this, static_cast<int>(edits_since_save));
  return result;
}
