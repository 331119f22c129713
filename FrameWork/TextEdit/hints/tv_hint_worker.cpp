/*
 * Runs bracket searches and call tip lookups on a separate thread and reports them through
 * callbacks. A request joins a bounded queue; the thread copies the front one, works on it without
 * the queue's lock, then removes it and reports only if it is still the newest. One lock guards
 * the queue, its count and the sequence number, a second one the line reads and the outputs. The
 * thread holds its own shared pointer to the state, which therefore stays valid if the worker
 * object goes first.
 */
#include "FrameWork/TextEdit/hints/tv_hint_worker.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#include "FrameWork/Support/core/result_codes.h"

struct tv_hint_worker::shared_s {
  std::mutex lock;
  std::condition_variable wake;
  std::condition_variable ended_signal;
  std::deque<hint_request_s> queue;
  // From 0 up it is the queue's length; below 0 request refuses new entries and the thread leaves
  // its loop.
  int32_t count = 0;  // -1 stop asked, -3 ended
  int32_t sequence = 0;
  // Lines and outputs are used under use_lock alone, so that a stop never
  // waits on the queue's lock for them; past the stop's wait they are
  // not used again.
  std::mutex use_lock;
  // Atomic because stop sets it without holding use_lock, while the thread tests it under
  // use_lock.
  std::atomic<bool> stopping{false};
  bool detached = false;  // under use_lock
  tv_line_source lines;
  std::shared_ptr<const tv_call_tips> tips;
  tv_hint_outputs_s outputs;
  tv_hint_options_s options;
  std::thread thread;

  uint64_t now() {
    if (options.clock) return options.clock();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
  }
};

namespace {

using hint_shared = tv_hint_worker::shared_s;

// A line read for the thread, never once the worker was left detached.
bool hint_read_line(hint_shared& s, int line, std::string* text) {
  // The lock is held through the read itself, so a failed try_lock in stop means that a read or an
  // output is under way.
  std::lock_guard<std::mutex> hold(s.use_lock);
  if (s.detached || s.stopping.load()) return false;
  return s.lines && s.lines(line, text);
}

template <typename Call>
void hint_output(hint_shared& s, Call call) {
  std::lock_guard<std::mutex> hold(s.use_lock);
  if (!s.detached && !s.stopping.load()) call();
}

// "line: text" with the matching bracket in bold.
std::string hint_match_text(hint_shared& s, const hint_request_s& request) {
  std::string text;
  if (!hint_read_line(s, request.match_line, &text)) text.clear();
  const size_t at = static_cast<size_t>(request.match_column);
  if (at < text.size()) text = text.substr(0, at) + "<B>" + text[at] + "</B>" + text.substr(at + 1);
  return std::to_string(request.match_line + 1) + ":" + text;
}

void hint_thread_main(std::shared_ptr<hint_shared> keep) {
  hint_shared& s = *keep;
  const tv_line_source lines = [&s](int line, std::string* text) { return hint_read_line(s, line, text); };
  hint_output(s, [&] {
    if (s.outputs.mark) s.outputs.mark(-1, -1, -1, -1);
  });
  // The due time lies 100 ms back, so a first pass with an empty queue reports "Ready" without a
  // wait.
  uint64_t next_idle = s.now() - 100;
  for (;;) {
    hint_request_s request{};
    {
      std::unique_lock<std::mutex> hold(s.lock);
      if (s.count < 0) break;
      if (s.queue.empty()) {
        const uint64_t now = s.now();
        if (now >= next_idle) {
          // The outputs run without the queue's lock, so request and pending are not held up by
          // them.
          hold.unlock();
          hint_output(s, [&] {
            if (s.outputs.status) s.outputs.status("Ready", 0);
            if (s.outputs.mark) s.outputs.mark(-1, -1, -1, -1);
          });
          next_idle = now + tv_hint_worker::READY_MS;
          hold.lock();
          // A request or stop that came during the outputs signalled while nobody was waiting, so
          // both are checked again before the wait.
          if (s.count < 0 || !s.queue.empty()) continue;
        }
        s.wake.wait_for(hold, std::chrono::milliseconds(tv_hint_worker::IDLE_POLL_MS));
        continue;
      }
      // Copied but left in the queue during the search, so that request still recognises a repeat
      // of it and pending still counts it.
      request = s.queue.front();
    }
    // The search, outside the queue's lock (each line takes it alone).
    bool forward = false;
    const char other = tv_partner_bracket(request.typed, &forward);
    if (other != 0) {
      const int found = forward ? tv_find_bracket_forward(lines, &request, other)
                                : tv_find_bracket_backward(lines, &request, other);
      if (found == 0) request.matched = 1;
      else if (IsSevere(found)) break;
    }
    request.signature = -1;
    if (request.typed == '(' && s.options.call_tips && s.tips) {
      std::string text;
      if (lines(request.line, &text)) request.signature = s.tips->find(tv_call_tip_name(text, request.column));
    }
    bool latest = false;
    {
      std::lock_guard<std::mutex> hold(s.lock);
      if (s.count < 0) break;
      // The front is still the entry that was copied: request only appends, and this thread alone
      // removes.
      s.queue.pop_front();
      s.count = static_cast<int32_t>(s.queue.size());
      // With requests 1, 2 and 3 queued, 1 and 2 are worked through but only 3 is shown.
      latest = request.sequence == s.sequence;
    }
    if (!latest || (!request.matched && request.signature < 0)) continue;
    if (request.matched) {
      const std::string text = hint_match_text(s, request);
      // The two seconds count from the showing, so the clearing is due
      // before anyone can see the mark.
      next_idle = s.now() + tv_hint_worker::MARK_MS;
      hint_output(s, [&] {
        if (s.outputs.mark) s.outputs.mark(request.column, request.line, request.match_column, request.match_line);
        if (s.outputs.status) s.outputs.status(text, tv_hint_worker::MATCH_COLOUR);
      });
    }
    if (request.signature >= 0) {
      const std::string text = s.tips->tip_text(request.signature);
      hint_output(s, [&] {
        if (s.outputs.tip) s.outputs.tip(text, request.column + 1, request.line + 1, tv_hint_worker::TIP_MS);
      });
    }
  }
  std::lock_guard<std::mutex> hold(s.lock);
  // Set as the loop's last word on each way out; stop takes -3 as the sign that it can join.
  s.count = -3;
  s.ended_signal.notify_all();
}

}  // namespace

tv_hint_worker::tv_hint_worker(tv_line_source lines, std::shared_ptr<const tv_call_tips> tips,
                               tv_hint_outputs_s outputs, tv_hint_options_s options)
    : shared(std::make_shared<shared_s>()) {
  shared->lines = std::move(lines);
  shared->tips = std::move(tips);
  shared->outputs = std::move(outputs);
  shared->options = std::move(options);
  // Started last, because the thread reads the lines, tips, outputs and options without a lock
  // against this constructor.
  shared->thread = std::thread(hint_thread_main, shared);
}

tv_hint_worker::~tv_hint_worker() { stop(); }

bool tv_hint_worker::request(char typed, int column, int line) {
  std::lock_guard<std::mutex> hold(shared->lock);
  if (shared->count < 0 || shared->queue.size() >= static_cast<size_t>(REQUESTS)) return false;
  // A repeat of a queued request counts as accepted, but takes no new place and no new sequence
  // number.
  for (const hint_request_s& queued : shared->queue)
    if (queued.typed == typed && queued.column == column && queued.line == line) return true;
  hint_request_s request{typed, column, line, ++shared->sequence, -1, -1, 0, -1};
  shared->queue.push_back(request);
  shared->count = static_cast<int32_t>(shared->queue.size());
  shared->wake.notify_all();
  return true;
}

int tv_hint_worker::pending() const {
  std::lock_guard<std::mutex> hold(shared->lock);
  return shared->count;
}

int tv_hint_worker::stop() {
  // The destructor calls stop again after an explicit stop; the flag keeps the thread from being
  // joined or detached twice.
  if (stopped) return 0;
  stopped = true;
  shared->stopping.store(true);
  std::unique_lock<std::mutex> hold(shared->lock);
  if (shared->count != -3) shared->count = -1;
  shared->wake.notify_all();
  bool ended = shared->count == -3;
  // The default options allow 60 waits of 500 ms, at most 30 seconds; the thread's signal ends the
  // wait sooner.
  for (int poll = 0; !ended && poll < shared->options.stop_polls; ++poll) {
    shared->ended_signal.wait_for(hold, std::chrono::milliseconds(shared->options.stop_poll_ms));
    ended = shared->count == -3;
  }
  if (!ended) {
    // Left running: from now on it touches nothing of the view's (unless
    // it is stuck inside an output or a read, which is then its last).
    hold.unlock();
    // Only tried, since a thread stuck in a read or an output would hold this lock and block stop
    // without limit.
    std::unique_lock<std::mutex> use(shared->use_lock, std::try_to_lock);
    if (use.owns_lock()) shared->detached = true;
    std::fprintf(stderr, "text_view: the hint thread did not end in time and is left to end on its own\n");
    shared->thread.detach();
    return 1;
  }
  hold.unlock();
  // The thread has already set -3, so the join waits for no more than its return.
  shared->thread.join();
  return 0;
}
