// The background spelling worker of a document: starting and the stop
// protocol, the wait for a pause in typing, and the check of one dirty
// area whose marks are written only when the document has not changed.
#include "FrameWork/Tools/spell/bg_spell_check.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <system_error>
#include <vector>

#include "FrameWork/Frame/frame/status_bar.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/dictionary.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

// Keeps one checker for a document in a table and lets it work on its own thread. run_bg_check
// registers the checker and starts the thread; check then takes dirty areas one at a time, has
// check_area mark them and asks the visible view to repaint. close clears enabled, waits for ended
// and takes the checker out of the table. mCreate guards the table, while flags and counts shared
// between threads are atomics. Before a write the worker compares the document's counters with
// those it remembered, so results for text that has since changed are dropped and the area is
// checked again.
std::mutex bg_spell_check::mCreate;
std::atomic<bg_spell_check::before_write_fn> bg_spell_check::before_write{nullptr};
std::atomic<bg_spell_check::repaint_fn> bg_spell_check::repaint{nullptr};
std::atomic<int> bg_spell_check::stop_polls{bg_spell_check::STOP_POLLS};

namespace {

constexpr int BG_TICKLER = 1;
constexpr int BG_ANIMATION = 5101;
constexpr int BG_IDLE_FRAME = 4;
constexpr int BG_MARK_LIMIT = 0xFFFFE;
constexpr int BG_VIEW_QUERY_MS = 250;

// The checkers by document: each owned here and by its running worker, so
// that a worker outliving the stop protocol keeps its checker.
std::map<const mapped_data*, std::shared_ptr<bg_spell_check>>& checkers() {
  // Built at the first call. The callers hold mCreate for as long as they use the table or an
  // iterator into it.
  static std::map<const mapped_data*, std::shared_ptr<bg_spell_check>> table;
  return table;
}

void stop_task(mapped_data* document) { bg_spell_check::close(document); }

status_bar* bar() {
  dll_control_s* record = support::app();
  return record != nullptr ? static_cast<status_bar*>(record->status_bar) : nullptr;
}

edit_manager* manager() {
  dll_control_s* record = support::app();
  return record != nullptr ? static_cast<edit_manager*>(record->edit_manager) : nullptr;
}

// The application's own callback comes first, then the status bar; with neither, the text is
// dropped.
void show_status(const char* text) {
  dll_control_s* record = support::app();
  if (record != nullptr && record->sb_set_status != nullptr)
    record->sb_set_status(const_cast<char*>(text));
  else if (status_bar* status = bar())
    status->set_left_message(text);
}

}  // namespace

bg_spell_check::bg_spell_check(mapped_data* target) {
  document = target;
  suggestions_wanted = false;
}

// Destroying a std::thread that is still joinable ends the process, so it is detached here.
// Joining is no choice: the last reference may be the worker's own, and a thread cannot join
// itself.
bg_spell_check::~bg_spell_check() {
  if (thread.joinable()) thread.detach();
}

// The pointer carries no ownership: the checker may be freed once close has taken it out of the
// table.
bg_spell_check* bg_spell_check::of(const mapped_data* target) {
  if (target == nullptr) return nullptr;
  std::lock_guard<std::mutex> hold(mCreate);
  auto found = checkers().find(target);
  return found != checkers().end() ? found->second.get() : nullptr;
}

void bg_spell_check::set_word_end(mapped_data* target) {
  // The flag is raised before the signal, so that the worker woken by it finds word_end already
  // set.
  if (bg_spell_check* checker = of(target)) checker->word_end = true;
  if (target != nullptr) target->background_condition()->signal_all();
}

// A failed exchange reloads now, so the test against 0 is made again on the fresh value and a
// concurrent change can't take the count below 0.
void bg_spell_check::lower_misspelt() {
  uint32_t now = misspelt.load();
  while (now > 0 && !misspelt.compare_exchange_weak(now, now - 1)) {
  }
}

// ---- Starting and stopping ----

int bg_spell_check::run_bg_check(edit_data_exchange* exchange) {
  if (exchange == nullptr || exchange->document == nullptr) return ERROR_PARAMETER;
  // 1.
  if (!(spell_check::opt_flags.load() & SPELL_ON_SCREEN)) return 0;
  mapped_data* target = exchange->document;
  std::shared_ptr<bg_spell_check> checker;
  {
    // 2.
    std::lock_guard<std::mutex> hold(mCreate);
    // A document that already has a checker keeps it, and the call still counts as a success.
    if (checkers().count(target) != 0) return 0;
    checker = std::make_shared<bg_spell_check>(target);
    checker->document = nullptr;  // the caret reset takes the document
    const int reset_result = checker->reset(exchange);
    // Only a severe error other than ERROR_EOD stops the start, and it does so before anything is
    // registered, so there is nothing to undo.
    if (reset_result < 0 && IsSevere(reset_result) && reset_result != ERROR_EOD) return reset_result;
    checker->document = target;
    checkers()[target] = checker;
    // The slot gives the document the callback that stops this worker. It is filled under the same
    // lock as the table entry, so the two are set together.
    target->background_slots[TASK_SLOT] = md_background_slot_s{checker.get(), &stop_task};
  }
  // 3.
  checker->enabled = true;
  try {
    // The thread's function captures this reference by value, which keeps the checker alive even
    // after close has dropped the table's reference.
    std::shared_ptr<bg_spell_check> owner = checker;
    checker->thread = std::thread([owner] {
      owner->exit_code = check(owner.get());
      // Set last, after exit_code is stored: close takes ended as the sign that a join will return
      // almost at once.
      owner->ended = true;
    });
  } catch (const std::system_error& e) {
    // No worker exists to set ended, so it is set here.
    checker->ended = true;
    return ERROR_WINDOWS_API | (e.code().value() & 0xFFFF);
  }
  return 0;
}

int bg_spell_check::refresh_bg_check(edit_data_exchange* exchange) {
  if (exchange == nullptr || exchange->document == nullptr) return ERROR_PARAMETER;
  // The old checker has to go first, since run_bg_check returns at once for a document that is
  // still registered.
  close(exchange->document);
  return run_bg_check(exchange);
}

int bg_spell_check::close(mapped_data* target) {
  std::shared_ptr<bg_spell_check> checker;
  {
    // The lock covers only the look-up. The poll below lets the interface handle messages, and one
    // of these may call of(), which takes the same mutex; holding it here would deadlock.
    std::lock_guard<std::mutex> hold(mCreate);
    auto found = checkers().find(target);
    if (found == checkers().end()) return 0;
    checker = found->second;
  }
  // The exchange lets only the first caller that finds the flag up do the polling.
  if (checker->enabled.exchange(false) && checker->thread.joinable()) {
    // 1.-2. The worker sees the flag between lines, mistakes and look-ups
    // and in its wait; the interface keeps answering it meanwhile.
    auto_wait_cursor busy;
    const dll_control_s* record = support::app();
    HWND frame = record != nullptr ? record->hwFrame : nullptr;
    // At least one poll is made. With 500 polls of 25 ms the sleeps add up to 12.5 seconds,
    // besides the time spent in messages.
    const int polls = std::max(stop_polls.load(), 1);
    for (int poll = 1; poll <= polls && !checker->ended.load(); ++poll) {
      // Signalled at each poll, because a signal sent while the worker is not waiting may be
      // missed; without one it could sleep out its 1500 ms slice.
      target->background_condition()->signal_all();
      if (frame != nullptr) win::SendMessageA(frame, WM_YIELD_FOR_MESSAGES, 0, 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(STOP_POLL_MS));
      // The first report comes at poll 80, after about 2 seconds of sleep, then one every 20
      // polls, or half a second. The number shown at poll 80 is (500 - 80) / 40 = 10, and at poll
      // 120 it is 9.
      if (poll >= STOP_REPORT_FROM && (poll - STOP_REPORT_FROM) % STOP_REPORT_EVERY == 0) {
        char text[64];
        std::snprintf(text, sizeof text, "Waiting for threads to close (%d)", (STOP_POLLS - poll) / 40);
        show_status(text);
        busy.set_wait();
      }
    }
  }
  // 3.-4. A worker past the bound is never killed: it goes on alone with
  // its own reference to the checker and touches the document no more.
  if (checker->thread.joinable()) {
    if (checker->ended.load())
      checker->thread.join();
    else
      checker->thread.detach();
  }
  {
    std::lock_guard<std::mutex> hold(mCreate);
    // This drops the table's reference only. The local one keeps the checker until the return, and
    // a detached worker holds its own for longer.
    checkers().erase(target);
    target->background_slots[TASK_SLOT] = md_background_slot_s{};
  }
  target->dirty_list_destroy(DIRTY_LIST);
  return 0;
}

// ---- The worker ----

int bg_spell_check::wait_for_pause() {
  using clock = std::chrono::steady_clock;
  int signals = 0;
  clock::time_point previous_slice = clock::now();
  for (;;) {
    if (stopping()) return WAIT_DISABLED;
    const clock::time_point slice = clock::now();
    const int result = document->background_wait(WAIT_SLICE_MS);
    if (stopping()) return WAIT_DISABLED;
    if (result == ERROR_TIME_OUT) {
      // A slice without a signal is a pause only after some typing was seen. With no signal so
      // far, the worker goes on waiting.
      if (signals > 0) return WAIT_PAUSE;
      previous_slice = slice;
      continue;
    }
    if (word_end.load()) return WAIT_WORD_END;
    // The count is tested before it is raised, so 18 signals are absorbed and the 19th ends the
    // wait; steady typing can't put off the check for ever.
    if (signals >= WAIT_SIGNAL_CAP) return WAIT_SIGNAL_CAP_REACHED;
    // previous_slice is the start of the slice before this one, so the time spans two waits.
    // Signals 300 ms apart give 600 ms and the wait goes on; 600 ms apart they give 1200 ms and it
    // ends. After an idle slice of 1500 ms the very next signal ends it.
    if (clock::now() - previous_slice > std::chrono::milliseconds(WAIT_SINCE_SLICE_MS)) return WAIT_SLOW_SIGNALS;
    ++signals;
    previous_slice = slice;
  }
}

uint32_t bg_spell_check::check(bg_spell_check* checker) {
  mapped_data* document = checker->document;
  // 1.
  if (status_bar* status = bar()) status->start_tickler(BG_TICKLER, spell_check::instance(), BG_ANIMATION, 1);
  dictionary::is_string_in_dictionaries("the", nullptr);
  int result = 0;
  // 2.
  while (result >= 0 && !checker->stopping()) {
    std::this_thread::yield();
    // The counters are taken before the list and the text are read, so that any later change shows
    // up as a difference when the marks are to be written.
    checker->remember_counters();
    md_dirty_area_s area{};
    if (document->dirty_list_peek_next_item(DIRTY_LIST, &area) < 0) {
      if (status_bar* status = bar()) {
        status->pause_tickler(BG_TICKLER, BG_IDLE_FRAME);
        status->set_tickler_tip(BG_TICKLER, "Idle");
      }
      checker->wait_for_pause();
      // The request is used up here; left set, it would end the next wait at its first signal. Why
      // the wait ended doesn't matter, as the loop tests for a stop itself.
      checker->word_end = false;
      continue;
    }
    const md_dirty_area_s listed = area;
    if (area.kind != 0 && area.kind != 2) {
      document->dirty_list_delete_item(DIRTY_LIST, &listed);
      continue;
    }
    if (status_bar* status = bar()) {
      status->resume_tickler(BG_TICKLER);
      status->set_tickler_tip(BG_TICKLER, "Checking spelling...");
    }
    const int total = checker->total_lines();
    if (area.first_line < 0 || area.first_line >= total || area.last_line >= total) {
      document->dirty_list_delete_item(DIRTY_LIST, &listed);
      continue;
    }
    int r = checker->reset(document, area.first_line, area.last_line);
    if (r < 0) {
      // A severe error ends the worker; after any other, including ERROR_EOD, the area is dropped
      // and the loop goes on.
      if (IsSevere(r) && r != ERROR_EOD) result = r;
      else document->dirty_list_delete_item(DIRTY_LIST, &listed);
      continue;
    }
    r = checker->check_area(area);
    if (checker->stopping()) break;
    if (r < 0) {
      if (IsSevere(r)) result = r;  // the marks written so far stay
      continue;                     // others: the area is checked again
    }
    if (r == 1) {
      ++checker->passes_given_up;
      continue;  // the document changed: the area again
    }
    // 4.
    document->dirty_list_delete_item(DIRTY_LIST, &listed);
    // Tested until lines_visible has looked up the view. An edit manager that has no entry for the
    // document ends the worker.
    if (!checker->view_known && repaint.load() == nullptr) {
      if (edit_manager* edits = manager()) {
        const int entry = edits->find_entry(document);
        if (entry < 0) {
          result = ERROR_CONDITION;
          break;
        }
      }
    }
    if (checker->lines_visible(area.first_line, area.last_line))
      checker->repaint_lines(area.first_line, area.last_line);
  }
  // 3.
  if (status_bar* status = bar()) status->stop_tickler(BG_TICKLER);
  return static_cast<uint32_t>(result < 0 ? result : 0);
}

// ---- One area ----

void bg_spell_check::remember_counters() {
  // check_area calls this while it holds the document's lock, so that lock must allow the same
  // thread to take it again.
  document->mutex_lock();
  seen_change_counter = document->change_counter;
  document->mutex_unlock();
  seen_text_changes = document->get_text_change_count();
}

bool bg_spell_check::lock_if_unchanged() {
  if (const before_write_fn hook = before_write.load()) hook(this);
  if (stopping()) return false;
  // On true the caller holds the document's lock and must release it; on false it is not held.
  if (document->mutex_conditional_lock(seen_change_counter, 0) != 0) return false;
  // Text writes do not all move the change counter: the text-change count
  // is compared too.
  if (document->get_text_change_count() != seen_text_changes) {
    document->mutex_unlock();
    return false;
  }
  return true;
}

int bg_spell_check::read_attributes(int number, std::vector<uint32_t>* attributes) {
  // Resetting last_line_read makes read_line_at fetch the line anew instead of relying on what was
  // read before.
  last_line_read = -1;
  if (const int r = read_line_at(number); r < 0) return r;
  *attributes = line_attributes;
  return 0;
}

int bg_spell_check::write_attributes(int number, const std::vector<uint32_t>& attributes) {
  if (attributes.empty()) return 0;
  return document->write_attribute(number, attributes.data(), static_cast<int>(attributes.size()));
}

int bg_spell_check::clear_marks(std::vector<uint32_t>* attributes) {
  int removed = 0;
  for (uint32_t& value : *attributes) {
    // Characters ignored once keep their word untouched and are not counted as removed.
    if (value & SPELL_MARK_IGNORED_ONCE) continue;
    if (value & SPELL_MARK_MISSPELT) ++removed;
    value &= ~(SPELL_MARK_MISSPELT | SPELL_MARK_IGNORED_ONCE);
    // No word is left at 0. A word that was 0 already is changed too, but does not count as
    // removed.
    if (value == 0) value = SPELL_MARK_NONZERO;
  }
  return removed;
}

void bg_spell_check::count_written(int added, int removed) {
  // Removed marks go first. A line checked again with the same 5 marks goes down 5 and up 5, so
  // repeated passes do not inflate the count.
  for (; removed > 0; --removed) lower_misspelt();
  for (; added > 0; --added) {
    uint32_t now = misspelt.load();
    while (now != 0xFFFFFFFFu && !misspelt.compare_exchange_weak(now, now + 1)) {
    }
  }
}

int bg_spell_check::check_area(const md_dirty_area_s& area) {
  // 1. The first line, its marks cleared. The count follows the marks that
  // are written: a pass given up changes nothing.
  int current = std::max<int>(area.first_line, 0);
  std::vector<uint32_t> marks;
  if (const int r = read_attributes(current, &marks); r < 0) return r;
  int removed = clear_marks(&marks), added = 0;
  bool changed = removed > 0;
  // 2. Mistake by mistake.
  int reached = current;
  for (;;) {
    if (stopping()) return ERROR_CANCEL;
    const int r = get_next_mistake();
    // Tested ahead of the general error check, since running out of text is the normal end of the
    // walk.
    if (r == ERROR_EOD) break;
    if (r < 0) return r;
    if (range.start_line > area.last_line) break;
    if (range.start_line > current) {
      if (!lock_if_unchanged()) return 1;
      int w = changed ? write_attributes(current, marks) : 0;
      // The count moves only once the write has succeeded; with nothing changed, both numbers are
      // 0.
      if (w >= 0) count_written(added, removed);
      added = removed = 0;
      changed = false;
      for (int number = current + 1; w >= 0 && number <= range.start_line; ++number) {
        std::vector<uint32_t> next;
        if ((w = read_attributes(number, &next)) < 0) break;
        const int cleared = clear_marks(&next);
        if (number < range.start_line) {
          if (cleared > 0 && (w = write_attributes(number, next)) >= 0) count_written(0, cleared);
        } else {
          marks = std::move(next);
          removed = cleared;
          changed = cleared > 0;
        }
      }
      // Taken again while still locked, so that the worker's own writes don't look like someone
      // else's change at the next lock.
      remember_counters();
      document->mutex_unlock();
      if (w < 0) return w;
      current = reached = range.start_line;
      // The walk's own line is read again after the writes.
      last_line_read = -1;
    }
    // The end column is exclusive and is cut to the line's length: columns 4 to 9 on a line of 7
    // characters mark 4, 5 and 6.
    const int end = std::min({range.end_column, static_cast<int>(marks.size()), range.start_column + BG_MARK_LIMIT});
    for (int i = std::max(range.start_column, 0); i < end; ++i) {
      uint32_t& value = marks[static_cast<size_t>(i)];
      // A character already marked is passed over, so overlapping mistakes count it once. The
      // count is of characters, not words.
      if (value & (SPELL_MARK_IGNORED_ONCE | SPELL_MARK_MISSPELT)) continue;
      value |= SPELL_MARK_MISSPELT;
      ++added;
      changed = true;
    }
  }
  // 3. The rest of the area.
  if (stopping()) return ERROR_CANCEL;
  if (!lock_if_unchanged()) return 1;
  int w = changed ? write_attributes(current, marks) : 0;
  if (w >= 0) count_written(added, removed);
  // The line total is read again under the lock, which keeps the clearing inside the document.
  const int last = std::min(area.last_line, total_lines() - 1);
  for (int number = reached + 1; w >= 0 && number <= last; ++number) {
    std::vector<uint32_t> next;
    if ((w = read_attributes(number, &next)) < 0) break;
    if (const int cleared = clear_marks(&next); cleared > 0 && (w = write_attributes(number, next)) >= 0)
      count_written(0, cleared);
  }
  remember_counters();
  document->mutex_unlock();
  return w < 0 ? w : 0;
}

// ---- Repainting ----

bool bg_spell_check::lines_visible(int first_line, int last_line) {
  if (!view_known) {
    // Set before the look-up, so it is made only once, even when it finds no view.
    view_known = true;
    view = nullptr;
    if (edit_manager* edits = manager()) {
      const int entry = edits->find_entry(document);
      if (entry >= 0) view = edits->get_view_handle(entry, 0);
    } else {
      view = document->get_window(0);
    }
  }
  const sc_visible_lines_s* record = &default_record;
  if (view != nullptr && win::IsWindow(view)) {
    uintptr_t answer = 0;
    // The time limit keeps the worker from hanging on a view whose thread is busy, and so from
    // holding up a stop.
    if (win::SendMessageTimeoutA(view, spell_messages::WM_GET_VISIBLE_LINES, 0, 0, 0, BG_VIEW_QUERY_MS, &answer) != 0 &&
        answer != 0) {
      const auto* given = reinterpret_cast<const sc_visible_lines_s*>(answer);
      if (given->size == sizeof(sc_visible_lines_s)) record = given;
    }
  }
  // Any checked line that is visible.
  return first_line <= record->last_line && last_line >= record->first_line;
}

void bg_spell_check::repaint_lines(int first_line, int last_line) {
  if (const repaint_fn hook = repaint.load()) {
    hook(document, first_line, last_line);
    return;
  }
  if (edit_manager* edits = manager()) {
    edits->post_omnibus_message(document, spell_messages::WM_INVALIDATE_LINES, static_cast<WPARAM>(first_line),
                                static_cast<LPARAM>(last_line));
    return;
  }
  // Without an edit manager, each window of the document is told directly. The message is posted,
  // so the worker doesn't wait for the painting.
  for (int slot = 0; slot < 48; ++slot)
    if (HWND window = document->get_window(slot))
      win::PostMessageA(window, spell_messages::WM_INVALIDATE_LINES, static_cast<WPARAM>(first_line),
                        static_cast<LPARAM>(last_line));
}
