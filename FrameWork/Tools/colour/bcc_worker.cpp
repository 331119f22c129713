// The colouring worker of bg_color_code: start and stop, the worker's loop
// over the colour dirty list, and its three steps (size, colour, write).
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <new>
#include <system_error>
#include <thread>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Tools/colour/bg_color_code.h"
#include "Platform/message_bus.h"

// Shared by every document: run holds it from testing the task slot to filling it. Without it, two
// calls for one document could both find the slot empty and start two workers.
std::mutex bg_color_code::mCreate;

namespace {

constexpr UINT BCC_WM_INVALIDATE_LINES = 0x09A4;
constexpr uint32_t BCC_EDGAR_FEATURES = 0x01000000u;
constexpr int BCC_WIDEN_LINES = 500;

// The stop function the colouring puts in the document's task slot.
void bcc_stop_task(mapped_data* document) { bg_color_code::close(document); }

// Does nothing when there is no application record or no edit manager, so colouring can run with
// no view to repaint.
void bcc_post_to_views(mapped_data* document, int first_line, int last_line) {
  dll_control_s* record = support::app();
  auto* manager = record != nullptr ? static_cast<edit_manager*>(record->edit_manager) : nullptr;
  if (manager != nullptr)
    manager->post_omnibus_message(document, BCC_WM_INVALIDATE_LINES, static_cast<WPARAM>(first_line),
                                  static_cast<LPARAM>(last_line));
}

// Also true for scanner kind 'M' with no DTD loaded. It decides whether size_segment looks for
// tags, which scanners process_segment may use, and whether write_segment marks lines.
bool bcc_has_dtd(const bg_color_code& colour) {
  return colour.document->document_dtd != nullptr || colour.scanner_kind() == 'M';
}

}  // namespace

// Takes the document lock just for the count, so the number may be out of date once it returns.
// The worker relies on the checks before writing to catch that.
int bcc_total_lines(mapped_data* document) {
  document->mutex_lock();
  const int lines = document->get_total_lines();
  document->mutex_unlock();
  return lines;
}

int bcc_line_length(mapped_data* document, int line, int* length) {
  document->mutex_lock();
  const int r = document->get_native_data_size(line, length, nullptr);
  document->mutex_unlock();
  return r;
}

// close normally has joined the thread and cleared document by now. The slot test keeps an object
// that doesn't own the slot from destroying a dirty list belonging to the one that does.
bg_color_code::~bg_color_code() {
  if (thread.joinable()) {
    run_flag = 0;
    thread.join();
  }
  if (document != nullptr && of(document) == this) document->dirty_list_destroy(BCC_DIRTY_LIST);
}

// The stop function serves as the type tag: the context is cast only when the slot holds
// bcc_stop_task, so another task's context gives nullptr.
bg_color_code* bg_color_code::of(const mapped_data* document) {
  if (document == nullptr) return nullptr;
  const md_background_slot_s& slot = document->background_slots[BCC_TASK_SLOT];
  return slot.stop == &bcc_stop_task ? static_cast<bg_color_code*>(slot.context) : nullptr;
}

// Returns 0 without starting anything when the slot is taken, even by a colouring whose worker has
// already ended. Such an object stays in the slot until close, so a restart goes through refresh.
int bg_color_code::run(edit_data_exchange* exchange) {
  if (exchange == nullptr || exchange->document == nullptr) return ERROR_PARAMETER;
  mapped_data* document = exchange->document;
  bg_color_code* colour = nullptr;
  {
    std::lock_guard<std::mutex> hold(mCreate);
    if (document->background_slots[BCC_TASK_SLOT].context != nullptr) return 0;
    colour = new (std::nothrow) bg_color_code(document);
    if (colour == nullptr) return ERROR_MEMORY;
    const dll_control_s* record = support::app();
    colour->edgar_features = record != nullptr && (record->flags & BCC_EDGAR_FEATURES) ? 1 : 0;
    colour->reset(exchange);
    document->background_slots[BCC_TASK_SLOT] = md_background_slot_s{colour, &bcc_stop_task};
  }
  // Set before the thread exists, because check leaves its loop as soon as it reads anything but
  // 1.
  colour->run_flag = 1;
  try {
    colour->thread = std::thread([colour] { colour->exit_code = check(colour); });
  } catch (const std::system_error& e) {
    // The object stays in the slot without a thread. Marking it ended matches that state, and a
    // later close skips the waiting and frees it.
    colour->ended = 1;
    return ERROR_WINDOWS_API | (e.code().value() & 0xFFFF);
  }
  return 0;
}

int bg_color_code::refresh(edit_data_exchange* exchange) {
  if (exchange == nullptr || exchange->document == nullptr) return ERROR_PARAMETER;
  close(exchange->document);
  return run(exchange);
}

// Order matters: stop the worker, join it, empty the slot, destroy the list, then delete the
// object. It must not run on the worker thread, which would wait for its own ended flag.
int bg_color_code::close(mapped_data* document) {
  bg_color_code* colour = of(document);
  if (colour == nullptr) return 0;
  if (colour->run_flag.exchange(0) == 1 && colour->thread.joinable()) {
    auto_wait_cursor busy;
    // Signalled after the flag is cleared, so a thread woken by it reads 0.
    document->background_condition()->signal_all();
    const dll_control_s* record = support::app();
    HWND frame = record != nullptr ? record->hwFrame : nullptr;
    // The worker polls the flag at every line and item; the interface keeps
    // dispatching while it finishes. A thread is never killed: past 500
    // looks the wait is reported once and goes on.
    for (int looks = 1; colour->ended.load() == 0; ++looks) {
      if (frame != nullptr) platform::send_message(frame, WM_YIELD_FOR_MESSAGES, 0, 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
      // 500 looks of 25 ms come to at least 12.5 seconds. The test is for equality, so later looks
      // stay silent.
      if (looks == 500) mb::internal("bg_color_code::close", 1, -1);
    }
  }
  // Still needed after ended is seen: the thread stores exit_code in this object after check has
  // returned, so deleting before the join would leave it writing to freed memory.
  if (colour->thread.joinable()) colour->thread.join();
  document->background_slots[BCC_TASK_SLOT] = md_background_slot_s{};
  document->dirty_list_destroy(BCC_DIRTY_LIST);
  colour->document = nullptr;
  delete colour;
  return 0;
}

// Takes the lock the worker holds while creating the table and sizing a segment, so the dump
// doesn't run in the middle of either.
int bg_color_code::debug_dump(mapped_data* document) {
  bg_color_code* colour = of(document);
  if (colour == nullptr) return 0;
  std::lock_guard<std::mutex> hold(colour->table_lock);
  return colour->eda_dump();
}

int bg_color_code::reset(edit_data_exchange* exchange) {
  if (exchange == nullptr || exchange->document == nullptr) return ERROR_PARAMETER;
  document = exchange->document;
  document->dirty_list_create(BCC_DIRTY_LIST, 1, 10);  // an existing list stays; a failure is not reported
  segment_start = segment_end = 0;
  return 0;
}

// An item is only peeked at and stays listed until its colours are written or it is dropped, so a
// retry finds it again. A requested stop returns 0; a negative result means the worker gave up.
uint32_t bg_color_code::check(void* object) {
  auto* colour = static_cast<bg_color_code*>(object);
  mapped_data* document = colour->document;
  int result = 0;
  {
    std::lock_guard<std::mutex> hold(colour->table_lock);
    result = colour->create_eda();
  }
  bool wrote = false;
  while (result >= 0 && colour->run_flag.load() == 1 && !document->is_shutting_down()) {
    // Both counts are taken before the text is read. Taken afterwards, they would already include
    // an edit made in between, and stale colours would pass the check.
    document->mutex_lock();
    colour->seen_change_count = document->change_counter;
    colour->seen_edits = document->total_edits;
    document->mutex_unlock();
    md_dirty_area_s item{};
    if (document->dirty_list_peek_next_item(BCC_DIRTY_LIST, &item) < 0) {
      document->background_wait(100);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    // size_segment overwrites the lines in item, so the deletions use this untouched copy.
    const md_dirty_area_s listed = item;
    if (item.kind != 0 && item.kind != 3) {
      document->dirty_list_delete_item(BCC_DIRTY_LIST, &listed);
      continue;
    }
    int r = 0;
    {
      std::lock_guard<std::mutex> hold(colour->table_lock);
      r = colour->size_segment(&item);
    }
    if (r < 0) {
      // Codes from 0xC0000000 up end the worker; smaller negative ones drop just this item. For
      // example, 0xC0000005 stops the loop, while 0x80000005 moves on to the next item.
      if (static_cast<uint32_t>(r) >= 0xC0000000u) {
        result = r;
        break;
      }
      document->dirty_list_delete_item(BCC_DIRTY_LIST, &listed);
      continue;
    }
    // A stop seen here or after colouring leaves the document unwritten and the item listed.
    if (colour->run_flag.load() == 0) break;
    r = colour->process_segment();
    if (colour->run_flag.load() == 0) break;
    if (r < 0) {
      result = r;
      break;
    }
    // Written only when nothing changed since the segment was read; else
    // the item is coloured again, widened by this one.
    // The change count does not move for every text write, so the edit
    // count is compared too, and the segment's lines must still have the
    // lengths they had when read.
    colour->pending = item;
    // Called with the segment coloured but before this loop takes the document lock, so a change
    // made during the call is still caught by the checks below.
    if (const coloured_fn coloured = colour->segment_coloured.load()) coloured(colour);
    // A nonzero result means the lock was not obtained, so there is nothing to release here. The
    // next test fails with the lock held and has to unlock.
    if (document->mutex_conditional_lock(colour->seen_change_count, 0) != 0) continue;
    if (document->total_edits != colour->seen_edits || !colour->segment_still_fits()) {
      document->mutex_unlock();
      continue;
    }
    // Kind -1 means no refused segment is waiting, so size_segment won't widen a later item by
    // this one.
    colour->pending.kind = -1;
    r = colour->write_segment();
    colour->seen_change_count = document->change_counter;
    document->mutex_unlock();
    if (r < 0) {
      result = r;
      break;
    }
    document->dirty_list_delete_item(BCC_DIRTY_LIST, &listed);
    // Loaded once, so the test and the call below use the same hook even if it is changed
    // meanwhile.
    const invalidate_fn hook = colour->invalidate_lines.load();
    // Looked up only after the first write, and only without a hook. A document the manager has no
    // entry for ends the worker with ERROR_CONDITION.
    if (!wrote && hook == nullptr) {
      dll_control_s* record = support::app();
      auto* manager = record != nullptr ? static_cast<edit_manager*>(record->edit_manager) : nullptr;
      if (manager != nullptr) {
        const int entry = manager->find_entry(document);
        if (entry < 0) {
          result = ERROR_CONDITION;
          break;
        }
        colour->views[0] = manager->get_view_handle(entry, 0);
      }
    }
    wrote = true;
    (hook != nullptr ? hook : bcc_post_to_views)(document, item.first_line, item.last_line);
  }
  // Set on every way out of the loop, since close keeps waiting until it sees it.
  colour->ended = 1;
  return static_cast<uint32_t>(result < 0 ? result : 0);
}

// Turns a dirty item into the segment to colour, storing it in the members and its lines back in
// area, so pending and the repaint cover the final range. The worker calls it with table_lock
// held.
int bg_color_code::size_segment(md_dirty_area_s* area) {
  const int last_document_line = bcc_total_lines(document) - 1;
  if (last_document_line < 0) return ERROR_EOD;
  // In a document of 100 lines, an item for 90 to 250 becomes 90 to 99, and one for 120 to 130
  // becomes 99 to 99. A last line before the first is raised to it.
  int first = std::clamp<int>(area->first_line, 0, last_document_line);
  int last = std::clamp<int>(area->last_line, first, last_document_line);
  const int updated = eda_update_context(area);
  if (updated < 0) return updated;
  bool widened = false;
  if (updated & 1) {
    const int wide_first = std::clamp<int>(area->first_line, 0, last_document_line);
    const int wide_last = std::clamp<int>(area->last_line, 0, last_document_line);
    if (wide_first < first) {
      // One pass grows by at most 500 lines on each side: with first at 1000, a wanted start of
      // 200 gives 500, and one of 700 gives 700.
      first = std::max(wide_first, first - BCC_WIDEN_LINES);
      widened = true;
    }
    if (wide_last > last) {
      last = std::min(wide_last, last + BCC_WIDEN_LINES);
      widened = true;
    }
    // The previous attempt at this change was coloured but refused at the write, so its lines are
    // joined to the new range.
    if (pending.kind != -1 && pending.change_number == area->change_number) {
      first = std::clamp<int>(std::min<int>(first, pending.first_line), 0, last_document_line);
      last = std::clamp<int>(std::max<int>(last, pending.last_line), first, last_document_line);
      widened = true;
    }
  }
  int start = 0;
  int end = 0;
  if (const int r = bcc_line_length(document, last, &end); IsSevere(r)) return r;
  int covering = -1;
  start_context = static_cast<uint32_t>(eda_get_context(first, 0, &covering));
  const bool hides = (start_context & BCC_HIDES_MARKUP) != 0;
  if (!(hides && !widened) && document->file_type != FT_ANSI &&
      (start_context == BCC_SCRIPT || start_context == (BCC_BLOCK_COMMENT | BCC_HIDES_MARKUP)) && covering >= 0) {
    const bcc_slot_s& s = slots[static_cast<size_t>(covering)];
    if (s.start_line < first || (s.start_line == first && s.start_position > 0)) {
      first = s.start_line;
      start = s.start_position;
    }
  } else if (!(hides && !widened) && bcc_has_dtd(*this)) {
    // A tag across the segment's start or end: the segment takes it whole.
    if (!colour_markup) colour_markup.reset(new (std::nothrow) sgml_access());
    // The parser is created once and reused. If allocation or setup fails, the segment keeps its
    // whole-line bounds.
    if (colour_markup && colour_markup->setup(document, -1, -1, -1, -1) >= 0) {
      sgml_parse& parse = colour_markup->parse;
      if (parse.get_tag_at_position(start, first) == 0 &&
          (parse.item_start_y < first || (parse.item_start_y == first && parse.item_start_x < start))) {
        first = std::clamp(parse.item_start_y, 0, last_document_line);
        start = std::max(parse.item_start_x, 0);
      }
      if (end > 0 && parse.get_tag_at_position(end - 1, last) == 0 &&
          (parse.item_end_y > last || (parse.item_end_y == last && parse.item_end_x > end))) {
        last = std::clamp(parse.item_end_y, first, last_document_line);
        int length = 0;
        bcc_line_length(document, last, &length);
        end = std::clamp(parse.item_end_x, 0, length);
      }
    }
  }
  segment_first_line = first;
  segment_start = start;
  segment_last_line = last;
  segment_end = end;
  area->first_line = first;
  area->last_line = last;
  // A single empty line has nothing to colour; the negative result makes the worker drop the item.
  return first == last && end == 0 && start == 0 ? ERROR_EOD : 0;
}

// Colours whole lines without a dirty item: no widening, no move to a tag or block start, and
// nothing written to the document. The results stay in the segment buffers.
int bg_color_code::read_lines(int first_line, int last_line) {
  const int last_document_line = bcc_total_lines(document) - 1;
  if (last_document_line < 0) return ERROR_EOD;
  segment_first_line = std::clamp(first_line, 0, last_document_line);
  segment_last_line = std::clamp(last_line, segment_first_line, last_document_line);
  segment_start = 0;
  bcc_line_length(document, segment_last_line, &segment_end);
  start_context = static_cast<uint32_t>(eda_get_context(segment_first_line, 0));
  return process_segment();
}

// Works only on the segment's own buffers; write_segment later carries them to the document. The
// text, its attribute words and the line starts must stay in step, one word to each character.
int bg_color_code::process_segment() {
  md_segment_s segment{};
  segment.region = edit_area_s{segment_start, segment_first_line, segment_end, segment_last_line};
  segment.flags = 0x8D;  // own buffers, attribute words, "\r" line ends, exact
  // The buffers still hold the previous segment, so an empty one has to clear them.
  if (segment_first_line == segment_last_line && segment_end == 0 && segment_start == 0) {
    segment_text.clear();
    segment_attributes.clear();
  } else {
    if (const int r = document->read_segment(&segment); r < 0) return r;
    segment_text.assign(segment.text_block.begin(), segment.text_block.end());
    while (!segment_text.empty() && segment_text.back() == 0) segment_text.pop_back();
    segment_attributes = std::move(segment.attribute_block);
    segment_attributes.resize(segment_text.size(), 0);
  }
  // Text "ab\rc" gives starts 0 and 3. A closing "\r" adds a start at the text's end, for an empty
  // last line.
  segment_line_starts.assign(1, 0);
  for (size_t i = 0; i < segment_text.size(); ++i)
    if (segment_text[i] == '\r') segment_line_starts.push_back(static_cast<int32_t>(i + 1));
  // Clears bits 23 to 27 and keeps the rest, before any scanner adds its own values.
  for (uint32_t& word : segment_attributes) word = word == 0 ? BCC_ATTR_NO_COLOUR : (word & 0xF07FFFFFu);
  mixed_mode = 0;
  if (segment_text.empty()) return 0;
  if (bcc_has_dtd(*this)) {
    // The segment opens inside script, so the script scanner starts it. mixed_mode must be set
    // before the call, to tell this from a plain script file.
    if (start_context == BCC_SCRIPT) {
      mixed_mode = 1;
      const int r = process_segment_script(-1);
      return r < 0 ? r : 0;
    }
    if (start_context == (BCC_PHP | BCC_HIDES_MARKUP)) {
      mixed_mode = 1;
      const int r = process_segment_php(-1);
      return r < 0 ? r : 0;
    }
    return process_segment_sgml(-1, -1, -1);
  }
  int r = 0;
  // A type without a case, or FT_ANSI without edgar_features, keeps the words as prepared above,
  // and they are still written.
  switch (document->file_type) {
    case FT_ANSI:
      r = edgar_features ? process_segment_edgar() : 0;
      break;
    case FT_C: case FT_C_PLUSPLUS:
      r = process_segment_c_cpp(-1);
      break;
    case FT_C_HEADER: case FT_RESOURCE_SCRIPT: case FT_CADREL:
      r = process_segment_cadrel(-1);
      break;
    case FT_JAVASCRIPT:
      r = process_segment_script(-1);
      break;
    default:
      break;
  }
  return r < 0 ? r : 0;
}

// Runs with the document lock held, so the lengths it compares still hold for the write that
// follows.
bool bg_color_code::segment_still_fits() const {
  const int lines = static_cast<int>(segment_line_starts.size());
  if (segment_first_line + lines - 1 != segment_last_line || segment_last_line >= document->get_total_lines())
    return false;
  for (int k = 0; k < lines; ++k) {
    const int line = segment_first_line + k;
    const int from = segment_line_starts[static_cast<size_t>(k)];
    // The 1 taken off is the "\r": with starts 0 and 3, the first line runs from 0 to 2.
    const int to = k + 1 < lines ? segment_line_starts[static_cast<size_t>(k + 1)] - 1
                                 : static_cast<int>(segment_text.size());
    int length = 0;
    document->get_native_data_size(line, &length, nullptr);
    // A segment may begin inside its first line: from column 8 with 12 characters read, that line
    // must be 20 long.
    const int first = k == 0 ? segment_start : 0;
    // The last line's text ends at the segment's end, the others at the
    // line's end.
    if (k + 1 < lines ? length != first + (to - from) : length < first + (to - from)) return false;
  }
  return true;
}

// Needs the document lock held by the caller from the checks through to the end of the overlay.
int bg_color_code::write_segment() {
  if (bcc_has_dtd(*this)) {
    for (int line = segment_first_line; line <= segment_last_line; ++line) {
      // The low four bits are cleared first, so a line that is no longer in PHP or script loses
      // its old mark. The context is taken at column 0, so a script opening in mid-line marks only
      // the lines after it.
      document->and_line_user_flags(line, 0xFFF0);
      const int context = eda_get_context(line, 0);
      if (context == (BCC_PHP | BCC_HIDES_MARKUP))
        document->or_line_user_flags(line, 1);
      else if (context == BCC_SCRIPT)
        document->or_line_user_flags(line, 2);
    }
  }
  // The line marks above are still updated when there is no text to overlay.
  if (segment_attributes.empty()) return 0;
  return document->overlay_segment_attribute(segment_start, segment_first_line, segment_end, segment_last_line,
                                             segment_attributes.data());
}
