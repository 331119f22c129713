// The compose object's two background workers: the shift worker moves
// everything after a recomposed section (render-area entries in place,
// store records by their key and a shared bias), and the clean-up worker
// rewrites biased records so that bias entries are given back.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <system_error>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/layout/compose_view.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

constexpr uint32_t KEY_LINE_MASK = OX_KEY_LINE_MASK;
constexpr int SHIFT_YIELD_STEPS = 256;
constexpr int CLEANUP_YIELD_STEPS = 16;
constexpr int BIAS_CLEANUP_THRESHOLD = 128;
// The waits: the shift's waiter looks every second (in steps of 1 ms), the
// bias wait sleeps 100 ms after each round of probes.
constexpr uint32_t WAIT_ROUND_MS = 1000, WAIT_STEP_MS = 1, BIAS_ROUND_PAUSE_MS = 100;
// A shift stopped while it waited for a bias entry: the run ends as at a
// stop between records.
constexpr int SHIFT_RECORD_STOPPED = static_cast<int>(0x81000001u);
// The Windows error a thread that cannot be made reports (not enough
// resources).
constexpr int THREAD_CREATE_ERROR = 8;

using worker_clock = std::chrono::steady_clock;

std::string event_name(const char* prefix, const void* object) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%4X", prefix,
                static_cast<unsigned>(reinterpret_cast<uintptr_t>(object) & 0xFFFFu));
  return name;
}

// The size a record of a kind is read with, 0 for kinds the clean-up skips.
uint32_t cleanup_read_size(uint32_t type) {
  switch (type & RO_KIND_MASK) {
    case RO_SPECIAL_A:
    case RO_SPECIAL_B:
    case RO_SPECIAL_C:
      return RO_SPECIAL_SIZE;
    case RO_TABLE_COLUMN:
      return TABLE_COLUMN_SIZE;
    case RO_BOX:
    case RO_HIDDEN_BOX:
      return BOX_STATE_SIZE;
    case RO_BORDER:
      return RO_BORDER_SIZE;
    case RO_TEXT_RUN:
    case RO_IMAGE:
    case RO_LIST_MARKER:
    case RO_RULE:
    case RO_FORM_CONTROL:
    case RO_IFRAME:
    case RO_EMBED:
      return RO_BOX_SIZE;
    default:
      return 0;
  }
}

}  // namespace

// ---- The workers' clock ----

uint32_t compose::worker_ticks() const {
  if (worker_clock_ticks) return worker_clock_ticks();
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(worker_clock::now().time_since_epoch()).count());
}

void compose::worker_pause(uint32_t milliseconds) const {
  if (worker_clock_pause) return worker_clock_pause(milliseconds);
  if (milliseconds == 0)
    std::this_thread::yield();
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// ---- Starting and waiting ----

int compose::dop_shift_task_start(int32_t box, int32_t line_delta, int32_t y_delta) {
  // 1. The threshold and the first ancestor.
  int32_t threshold = last_section_end_line, flow_key = 0, ancestor = 0;
  if (box >= 1) {
    box_state_s record{};
    record.size = BOX_STATE_SIZE;
    const int result = get_object(box, &record);
    if (result < 0) return result;
    threshold = record.s_y;
    flow_key = record.flow_key;
    ancestor = record.p_ox;
  } else {
    y_delta = 0;
  }
  // 2. The ancestors up to the root grow with the section.
  if (line_delta != 0 || y_delta != 0) {
    for (int32_t steps = 0; ancestor > 1 && steps <= object_count(); ++steps) {
      box_state_s record{};
      record.size = BOX_STATE_SIZE;
      int result = get_object(ancestor, &record);
      if (result < 0) return result;
      // Ends after the edit move; a border record's end may still be its start.
      if (record.e_y >= threshold) record.e_y += line_delta;
      if (y_delta != 0) {
        record.margin.height += y_delta;
        record.border.height += y_delta;
        record.content.height += y_delta;
      }
      if ((result = put_object(&record)) < 0) return result;
      if (record.b_ox >= 1) {
        ro_border_s border{};
        border.size = RO_BORDER_SIZE;
        if ((result = get_object(record.b_ox, &border)) < 0) return result;
        if (border.e_line >= threshold) border.e_line += line_delta;
        if (y_delta != 0) border.height += y_delta;
        if ((result = put_object(&border)) < 0) return result;
      }
      ancestor = record.p_ox;
    }
  }
  // 3. A previous shift ends first.
  dop_shift_task_wait();
  // 4. Nothing moves: only the pass marks go, and the biases may be cleaned.
  if (line_delta == 0 && y_delta == 0) {
    {
      auto_mutex hold(&lock);
      for (int32_t index : pass_list)
        if (index >= 1 && index <= object_count()) entries[static_cast<size_t>(index)].key &= ~OX_KEY_PASS_WRITTEN;
    }
    if (bias_in_use_count() > BIAS_CLEANUP_THRESHOLD) return dop_start_cleanup();
    return 0;
  }
  // 5. to 7. The parameters and the thread, under the mutex so that the
  // worker starts only once the starter lets go of it.
  auto_mutex hold(&lock);
  if (!shift_thread_done.load(std::memory_order_acquire) || shift_running()) {
    mb::internal("compose::dop_shift_task_start", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  if (shift_event_name.empty()) shift_event_name = event_name("STAbortIDx", this);
  if (shift_thread.joinable()) shift_thread.join();
  take_shift_extents();
  shift_base_height = composed_height;
  shift_base_width = composed_width;
  begin_shift(threshold, line_delta, y_delta, flow_key);
  stalled_waits = 0;
  shift_thread_done.store(false, std::memory_order_release);
  try {
    shift_thread = std::thread(&compose::shift_thread_main, this);
  } catch (const std::system_error&) {
    shift_flags.store(0, std::memory_order_release);
    shift_thread_done.store(true, std::memory_order_release);
    mb::internal("compose::dop_shift_task_start", 3, THREAD_CREATE_ERROR);
    return ERROR_WINDOWS_API | THREAD_CREATE_ERROR;
  }
  return 0;
}

int compose::dop_shift_task_wait() {
  // 1. Never on the worker itself.
  if (shift_thread.joinable() && std::this_thread::get_id() == shift_thread.get_id()) {
    mb::internal("compose::dop_shift_task_wait", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  // 2. Nothing runs. A worker waiting for a free bias entry has cleared its
  // running bit but is still waited for.
  if (!shift_thread.joinable()) return 0;
  // 3. A second at a time, counting the seconds in which it made no progress.
  int32_t noted = shift_progress_now();
  uint32_t since = worker_ticks();
  while (!shift_thread_done.load(std::memory_order_acquire)) {
    worker_pause(WAIT_STEP_MS);
    if (worker_ticks() - since < WAIT_ROUND_MS) continue;
    since = worker_ticks();
    if (stalled_waits > stalled_wait_limit) {
      mb::internal("compose::dop_shift_task_wait", 2, ERROR_TIME_OUT);
      return ERROR_TIME_OUT;
    }
    if (shift_progress_now() == noted) ++stalled_waits;
    noted = shift_progress_now();
  }
  // 4. The ended thread is joined.
  shift_thread.join();
  take_shift_extents();
  return 0;
}

void compose::take_shift_extents() {
  if (!shift_extents_ready.exchange(false, std::memory_order_acquire)) return;
  composed_height = shift_result_height.load(std::memory_order_relaxed);
  composed_width = shift_result_width.load(std::memory_order_relaxed);
}

int compose::dop_start_cleanup() {
  auto_mutex hold(&lock);
  if (cleanup_flags.load(std::memory_order_acquire) & CLEANUP_RUNNING) return 0;
  if (cleanup_thread.joinable()) cleanup_thread.join();
  if (cleanup_event_name.empty()) cleanup_event_name = event_name("DCAbortIDx", this);
  cleanup_flags.store(CLEANUP_RUNNING, std::memory_order_release);
  try {
    cleanup_thread = std::thread(&compose::cleanup_thread_main, this);
  } catch (const std::system_error&) {
    cleanup_flags.store(0, std::memory_order_release);
    mb::internal("compose::dop_start_cleanup", 1, THREAD_CREATE_ERROR);
    return ERROR_WINDOWS_API | THREAD_CREATE_ERROR;
  }
  return 0;
}

int compose::bias_in_use_count() {
  auto_mutex hold(&lock);
  int count = 0;
  for (int bias = 1; bias < SHIFT_BIAS_COUNT; ++bias) count += biases[static_cast<size_t>(bias)].use_count > 0;
  return count;
}

void compose::stop_workers() {
  // A worker stops at its next record, or within its bias wait.
  if (shift_thread.joinable()) {
    shift_flags.fetch_or(SHIFT_STOP, std::memory_order_acq_rel);
    shift_thread.join();
  }
  stop_cleanup();
}

void compose::stop_cleanup() {
  if (!cleanup_thread.joinable()) return;
  cleanup_flags.fetch_or(CLEANUP_STOP, std::memory_order_acq_rel);
  cleanup_thread.join();
  // A stopped clean-up has cleared its flags and may start again; one that
  // failed keeps its running bit, so none starts again.
  cleanup_flags.fetch_and(~CLEANUP_STOP, std::memory_order_acq_rel);
}

// ---- The shift worker ----

void compose::shift_thread_main() {
  shift_progress.store(0, std::memory_order_release);
  if (cleanup_thread.joinable()) {
    cleanup_flags.fetch_or(CLEANUP_STOP, std::memory_order_acq_rel);
    cleanup_thread.join();
  }
  dop_shift_process();
  shift_flags.store(0, std::memory_order_release);
  shift_thread_done.store(true, std::memory_order_release);
}

int compose::choose_bias(int32_t line_delta, int32_t y_delta, int32_t flow_key, int previous) {
  auto matches = [&](const shift_bias_s& b) {
    return b.use_count > 0 && b.line_delta == line_delta && b.y_delta == y_delta && b.flow_key == flow_key;
  };
  if (previous > 0 && matches(biases[static_cast<size_t>(previous)])) return previous;
  for (int bias = 1; bias < SHIFT_BIAS_COUNT; ++bias)
    if (matches(biases[static_cast<size_t>(bias)])) return bias;
  for (int bias = 1; bias < SHIFT_BIAS_COUNT; ++bias)
    if (biases[static_cast<size_t>(bias)].use_count == 0) {
      biases[static_cast<size_t>(bias)] = {0, line_delta, y_delta, flow_key};
      return bias;
    }
  return 0;
}

// Step 3 of the shift: every bias entry is taken. The running bit is
// cleared and the mutex released while the clean-up frees entries; on
// return the mutex is held again and the running bit set. 0 once an entry
// is free, SHIFT_RECORD_STOPPED on a stop request, or 0xC8000000 when none
// came free in time.
int compose::wait_for_free_bias() {
  shift_flags.fetch_and(~SHIFT_RUNNING, std::memory_order_acq_rel);
  lock.unlock();
  int result = dop_start_cleanup();
  const uint32_t since = worker_ticks();
  bool found = false;
  while (result >= 0 && !found) {
    std::this_thread::yield();
    for (int b = 1; b < SHIFT_BIAS_COUNT && !found; ++b) {
      auto_mutex probe(&lock);
      found = biases[static_cast<size_t>(b)].use_count == 0;
    }
    if (found) break;
    if (shift_flags.load(std::memory_order_acquire) & SHIFT_STOP) {
      result = SHIFT_RECORD_STOPPED;
      break;
    }
    if (worker_ticks() - since >= bias_wait_limit_ms) {
      mb::internal("compose::dop_cleanup_wait", 1, ERROR_CONDITION);
      result = ERROR_CONDITION;
      break;
    }
    worker_pause(BIAS_ROUND_PAUSE_MS);
    if (!cleanup_running()) result = dop_start_cleanup();
  }
  lock.lock();
  if (result < 0) return result;
  shift_flags.fetch_or(SHIFT_RUNNING, std::memory_order_acq_rel);
  return 0;
}

// Step 2c for one record: its key moves past the shift and it lags by a
// bias holding the shift's deltas added to those it lagged by before. The
// bias it held is given up only once another is found (or it is reused when
// the record is its only user), so that a clean-up running while the worker
// waits for a free entry still finds the record and its bias agreeing.
int compose::shift_record(int32_t k, int* previous_bias) {
  for (;;) {
    if (k > object_count()) return 0;
    ox_entry_s& entry = entries[static_cast<size_t>(k)];
    const bool stored = (entry.state & OX_STORED) != 0 && entry.state != OX_UNKNOWN_KIND;
    if (!stored || static_cast<int32_t>(entry.key & KEY_LINE_MASK) < shift_threshold ||
        (entry.key & OX_KEY_PASS_WRITTEN) != 0) {
      worker_list.push_back(k);
      return 0;
    }
    int32_t want_line = shift_line_delta, want_y = shift_y_delta, want_flow = shift_flow_key;
    const int held = static_cast<int>(entry.key >> OX_KEY_BIAS_SHIFT);
    if (held != 0) {
      const shift_bias_s& old = biases[static_cast<size_t>(held)];
      if (old.use_count <= 0) {
        mb::internal("compose::dop_shift_process", 1, ERROR_CONDITION);
        return ERROR_CONDITION;
      }
      want_line += old.line_delta;
      want_y += old.y_delta;
      want_flow = old.flow_key;
    }
    int bias = choose_bias(want_line, want_y, want_flow, *previous_bias);
    if (bias == 0 && held != 0 && biases[static_cast<size_t>(held)].use_count == 1) {
      // The record is its bias's only user: the entry takes the sum.
      biases[static_cast<size_t>(held)] = {0, want_line, want_y, want_flow};
      bias = held;
    } else if (bias == 0) {
      // Every entry is taken: wait for the clean-up, then look again (the
      // clean-up may have caught this record up meanwhile).
      const int waited = wait_for_free_bias();
      if (waited < 0) return waited;
      continue;
    } else if (held != 0) {
      shift_bias_s& old = biases[static_cast<size_t>(held)];
      if (--old.use_count == 0) old = shift_bias_s{};
    }
    ++biases[static_cast<size_t>(bias)].use_count;
    *previous_bias = bias;
    const uint32_t line = ((entry.key & KEY_LINE_MASK) + static_cast<uint32_t>(shift_line_delta)) & KEY_LINE_MASK;
    entry.key = line | (static_cast<uint32_t>(bias) << OX_KEY_BIAS_SHIFT);
    return 0;
  }
}

int compose::dop_shift_process() {
  // 1. The worker list, and the mutex for the whole run.
  worker_list.clear();
  lock.lock();
  int32_t max_bottom = shift_base_height, max_right = shift_base_width;
  bool any_area = false;
  int previous_bias = 0;
  int result = 0;
  // 2. Render-area entries and records by the same counter.
  for (int32_t k = 0; k < ra_count() || k <= object_count(); ++k) {
    if (shift_flags.load(std::memory_order_acquire) & SHIFT_STOP) break;
    if (k % SHIFT_YIELD_STEPS == 0 && k > 0) {
      lock.unlock();
      std::this_thread::yield();
      lock.lock();
    }
    if (k < ra_count()) {
      ra_entry_s& area = ra_table[static_cast<size_t>(k)];
      const bool passed = area.ox > 0 && area.ox <= object_count() &&
                          (entries[static_cast<size_t>(area.ox)].key & OX_KEY_PASS_WRITTEN) != 0;
      if (area.flags != 0 && !passed) {
        if (area.s_line >= shift_threshold) {
          area.s_line += shift_line_delta;
          if (area.flow_key == shift_flow_key) {
            area.r_y += shift_y_delta;
            if (area.flags & RA_IN_RANGE_LIST)
              for (ra_range_s& range : ranges)
                if (range.kind == 1 && range.ra_index == k) range.start_y += shift_y_delta, range.end_y += shift_y_delta;
          }
        }
        if (area.e_line >= shift_threshold) area.e_line += shift_line_delta;
        max_bottom = std::max(max_bottom, area.r_y + area.height);
        max_right = std::max(max_right, area.a_x + area.a_w);
        any_area = true;
      }
    }
    if (k >= 1 && k <= object_count()) {
      const int step = shift_record(k, &previous_bias);
      if (step == SHIFT_RECORD_STOPPED) break;
      if (step < 0) {
        result = step;
        break;
      }
      shift_progress.store(k, std::memory_order_release);
    }
  }
  // 4. The extents, the pass marks and the end of the run.
  if (result >= 0) {
    // The extents go to the views' thread, which takes them when it next
    // waits for the shift (the views read them without the mutex).
    shift_result_height.store(std::max(shift_base_height, max_bottom), std::memory_order_relaxed);
    shift_result_width.store(any_area ? max_right : shift_base_width, std::memory_order_relaxed);
    shift_extents_ready.store(true, std::memory_order_release);
    if (any_area && max_right != shift_base_width) {
      for (compose_view* view : views) {
        if (!view) continue;
        if (!view->is_valid_view()) {
          mb::internal("compose::pc_horizontal_ruler_invalidate", 1, ERROR_CONDITION);
          break;
        }
        view->ruler_invalidate();
      }
    }
  }
  for (int32_t index : worker_list)
    if (index >= 1 && index <= object_count()) entries[static_cast<size_t>(index)].key &= ~OX_KEY_PASS_WRITTEN;
  shift_flags.fetch_and(~SHIFT_RUNNING, std::memory_order_acq_rel);
  lock.unlock();
  return result;
}

// ---- The clean-up worker ----

void compose::cleanup_thread_main() {
  if (bias_in_use_count() > 0) {
    const int result = dop_cleanup_process();
    // A failed clean-up leaves its flags set: no later one starts.
    if (result < 0) return;
  }
  cleanup_flags.store(0, std::memory_order_release);
}

int compose::dop_cleanup_process() {
  for (int32_t i = 0;; ++i) {
    if (cleanup_flags.load(std::memory_order_acquire) & CLEANUP_STOP) return 0;
    if (i % CLEANUP_YIELD_STEPS == 0) worker_pause(0);
    auto_mutex hold(&lock);
    if (i > object_count()) return 0;
    const ox_entry_s& entry = entries[static_cast<size_t>(i)];
    if ((entry.state & OX_STORED) == 0 || entry.state == OX_UNKNOWN_KIND || (entry.key >> OX_KEY_BIAS_SHIFT) == 0)
      continue;
    ro_header_s header{};
    int result = get_object_header(i, &header);
    if (result < 0) return result;
    const uint32_t size = cleanup_read_size(header.type);
    if (size == 0) continue;
    // Read while no shift runs, the record is brought up to date and
    // written back, which gives its bias back.
    alignas(8) uint8_t buffer[BOX_STATE_SIZE] = {};
    std::memcpy(buffer, &size, sizeof size);
    if ((result = get_object(i, buffer)) < 0) return result;
  }
}
