// The hint thread with a real worker: matches and call tips shown for the
// latest request, stale requests dropped, the mark and status cleared on an
// injected clock, and stopping while the thread is busy or stuck.
#include "FrameWork/TextEdit/hints/tv_hint_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// What the thread showed, in order, as text.
struct hint_recorder {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<std::string> events;

  void add(const std::string& event) {
    std::lock_guard<std::mutex> hold(lock);
    events.push_back(event);
    changed.notify_all();
  }
  // Waits (bounded) until an event equal to `event` has been seen `times` times.
  bool wait_for(const std::string& event, int times = 1) {
    std::unique_lock<std::mutex> hold(lock);
    return changed.wait_for(hold, 5s, [&] {
      int seen = 0;
      for (const std::string& e : events) seen += e == event;
      return seen >= times;
    });
  }
  int count_of(const std::string& event) {
    std::lock_guard<std::mutex> hold(lock);
    int seen = 0;
    for (const std::string& e : events) seen += e == event;
    return seen;
  }
  tv_hint_outputs_s outputs() {
    tv_hint_outputs_s o;
    o.status = [this](const std::string& text, uint32_t colour) {
      char c[16];
      std::snprintf(c, sizeof c, "%06X", colour);
      add("status " + text + " " + c);
    };
    o.mark = [this](int column, int line, int match_column, int match_line) {
      add("mark " + std::to_string(column) + "," + std::to_string(line) + " " + std::to_string(match_column) + "," +
          std::to_string(match_line));
    };
    o.tip = [this](const std::string& text, int column, int line, int ms) {
      add("tip " + text + " @" + std::to_string(column) + "," + std::to_string(line) + " " + std::to_string(ms));
    };
    return o;
  }
};

tv_line_source lines_of(std::vector<std::string> text) {
  return [text](int line, std::string* out) {
    if (line < 0 || line >= static_cast<int>(text.size())) return false;
    *out = text[static_cast<size_t>(line)];
    return true;
  };
}

std::shared_ptr<tv_call_tips> help() {
  auto tips = std::make_shared<tv_call_tips>();
  tips->load_text("int,StrLen,(string s),The length.\nint,f,(int a),F.");
  return tips;
}

struct fake_clock {
  std::shared_ptr<std::atomic<uint64_t>> now = std::make_shared<std::atomic<uint64_t>>(1000000);
  std::function<uint64_t()> get() const {
    auto n = now;
    return [n] { return n->load(); };
  }
};

TEST(HintWorker, TheMatchOfTheNestedCaseIsShown) {
  hint_recorder seen;
  fake_clock clock;
  tv_hint_options_s options;
  options.clock = clock.get();
  tv_hint_worker worker(lines_of({"f(a,(b),c)"}), nullptr, seen.outputs(), options);
  ASSERT_TRUE(seen.wait_for("status Ready 000000"));  // idle at once
  ASSERT_TRUE(worker.request('(', 1, 0));
  EXPECT_TRUE(seen.wait_for("mark 1,0 9,0"));
  EXPECT_TRUE(seen.wait_for("status 1:f(a,(b),c<B>)</B> FF0000"));
  // Two seconds on: the mark and the status are cleared.
  clock.now->fetch_add(1999);
  std::this_thread::sleep_for(150ms);
  EXPECT_EQ(seen.count_of("status Ready 000000"), 1);
  clock.now->fetch_add(1);
  EXPECT_TRUE(seen.wait_for("status Ready 000000", 2));
  // (The idle's mark follows its status: waited for, not counted at once.)
  EXPECT_TRUE(seen.wait_for("mark -1,-1 -1,-1", 3));  // the start, the first idle, after the match
  // Then "Ready" again only after two minutes without requests.
  clock.now->fetch_add(119999);
  std::this_thread::sleep_for(150ms);
  EXPECT_EQ(seen.count_of("status Ready 000000"), 2);
  clock.now->fetch_add(1);
  EXPECT_TRUE(seen.wait_for("status Ready 000000", 3));
  EXPECT_EQ(worker.stop(), 0);
  EXPECT_EQ(worker.pending(), -3);
}

TEST(HintWorker, AKnownNameShowsItsTipForTenSeconds) {
  struct row {
    const char* line;
    int column;
    const char* tip;
  };
  const row rows[] = {
      {"n = StrLen(s);", 10, "tip int <b>StrLen</b> (string s)\r\rThe length. @11,1 10000"},
      {"n = StrLen (s);", 11, "tip int <b>StrLen</b> (string s)\r\rThe length. @12,1 10000"},
      {"n = Unknown(s);", 11, nullptr},
  };
  for (const row& r : rows) {
    hint_recorder seen;
    tv_hint_options_s options;
    options.call_tips = true;
    tv_hint_worker worker(lines_of({r.line}), help(), seen.outputs(), options);
    ASSERT_TRUE(worker.request('(', r.column, 0));
    // The bracket match is shown either way; the tip only for a known name.
    ASSERT_TRUE(seen.wait_for("mark " + std::to_string(r.column) + ",0 " + std::to_string(r.column + 2) + ",0"))
        << r.line;
    // A second request, answered only once the first is done with.
    ASSERT_TRUE(worker.request(')', r.column + 2, 0));
    ASSERT_TRUE(seen.wait_for("mark " + std::to_string(r.column + 2) + ",0 " + std::to_string(r.column) + ",0"));
    worker.stop();
    std::lock_guard<std::mutex> hold(seen.lock);
    int tips = 0;
    for (const std::string& e : seen.events)
      if (e.rfind("tip ", 0) == 0) {
        ++tips;
        EXPECT_EQ(e, r.tip ? r.tip : "") << r.line;
      }
    EXPECT_EQ(tips, r.tip ? 1 : 0) << r.line;
  }
  // A view without call tips (not script or JavaScript) shows none.
  hint_recorder seen;
  tv_hint_worker worker(lines_of({"n = StrLen(s);"}), help(), seen.outputs(), tv_hint_options_s{});
  worker.request('(', 10, 0);
  ASSERT_TRUE(seen.wait_for("mark 10,0 12,0"));
  worker.request(')', 12, 0);
  ASSERT_TRUE(seen.wait_for("mark 12,0 10,0"));
  worker.stop();
  for (const std::string& e : seen.events) EXPECT_NE(e.rfind("tip ", 0), 0u);
}

TEST(HintWorker, StaleRequestsAreDropped) {
  hint_recorder seen;
  std::mutex gate;
  std::unique_lock<std::mutex> closed(gate);
  std::atomic<int> reads{0};
  const std::vector<std::string> text = {"(a) (b) (c) (d)"};
  tv_line_source lines = [&](int line, std::string* out) {
    if (reads++ == 0) std::lock_guard<std::mutex> wait(gate);  // the first read waits at the gate
    if (line != 0) return false;
    *out = text[0];
    return true;
  };
  tv_hint_worker worker(lines, nullptr, seen.outputs(), tv_hint_options_s{});
  ASSERT_TRUE(worker.request('(', 0, 0));
  while (reads.load() == 0) std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(worker.request('(', 4, 0));
  ASSERT_TRUE(worker.request('(', 8, 0));
  ASSERT_TRUE(worker.request('(', 12, 0));
  closed.unlock();
  ASSERT_TRUE(seen.wait_for("mark 12,0 14,0"));
  worker.stop();
  for (const char* stale : {"mark 0,0 2,0", "mark 4,0 6,0", "mark 8,0 10,0"}) EXPECT_EQ(seen.count_of(stale), 0);
}

TEST(HintWorker, TheQueueHasItsLimit) {
  hint_recorder seen;
  std::mutex gate;
  std::unique_lock<std::mutex> closed(gate);
  std::atomic<int> reads{0};
  tv_line_source lines = [&](int, std::string* out) {
    if (reads++ == 0) std::lock_guard<std::mutex> wait(gate);
    *out = "()";
    return true;
  };
  tv_hint_worker worker(lines, nullptr, seen.outputs(), tv_hint_options_s{});
  // One place is queued once, however often its bracket is typed.
  ASSERT_TRUE(worker.request('(', 0, 0));
  for (int n = 0; n < 10; ++n) EXPECT_TRUE(worker.request('(', 0, 0));
  while (reads.load() == 0) std::this_thread::sleep_for(1ms);  // the first is taken and waits
  EXPECT_EQ(worker.pending(), 1);
  int queued = 1;
  for (int n = 1; n < 200; ++n) queued += worker.request('(', n, 0);
  EXPECT_EQ(queued, tv_hint_worker::REQUESTS);
  EXPECT_FALSE(worker.request('(', 500, 0)) << "full";
  closed.unlock();
  worker.stop();
  EXPECT_FALSE(worker.request('(', 0, 0));  // stopped
}

TEST(HintWorker, StoppingWhileBusyEndsTheSearch) {
  // A search that would read a hundred thousand slow lines.
  hint_recorder seen;
  tv_line_source lines = [](int line, std::string* out) {
    if (line < 0 || line >= 100000) return false;
    std::this_thread::sleep_for(1ms);
    *out = line == 0 ? "(" : "x";
    return true;
  };
  tv_hint_options_s options;
  options.stop_polls = 4;
  auto worker = std::make_unique<tv_hint_worker>(lines, nullptr, seen.outputs(), options);
  worker->request('(', 0, 0);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(worker->stop(), 0);  // ended within the wait, not left running
  EXPECT_EQ(worker->pending(), -3);
  worker.reset();
  EXPECT_EQ(seen.count_of("mark 0,0 0,0"), 0);
}

TEST(HintWorker, AThreadStuckInAnOutputIsLeftRunningAndTouchesNothingMore) {
  auto seen = std::make_shared<hint_recorder>();
  auto release = std::make_shared<std::atomic<bool>>(false);
  auto entered = std::make_shared<std::atomic<bool>>(false);
  tv_hint_outputs_s outputs = seen->outputs();
  outputs.status = [seen, release, entered](const std::string& text, uint32_t) {
    entered->store(true);
    while (!release->load()) std::this_thread::sleep_for(1ms);  // a status bar that hangs
    seen->add("status " + text);
  };
  tv_hint_options_s options;
  options.stop_polls = 2;
  options.stop_poll_ms = 50;
  {
    tv_hint_worker worker(lines_of({"()"}), nullptr, outputs, options);
    while (!entered->load()) std::this_thread::sleep_for(1ms);
    worker.request('(', 0, 0);
    EXPECT_EQ(worker.stop(), 1);  // detached after the wait
  }
  release->store(true);
  // The output under way finishes; nothing follows it.
  ASSERT_TRUE(seen->wait_for("status Ready"));
  std::this_thread::sleep_for(100ms);
  std::lock_guard<std::mutex> hold(seen->lock);
  // The first mark clear, then the idle output under way (its status and
  // its mark clear); no match of the request is shown.
  EXPECT_EQ(seen->events, (std::vector<std::string>{"mark -1,-1 -1,-1", "status Ready", "mark -1,-1 -1,-1"}));
}

}  // namespace
