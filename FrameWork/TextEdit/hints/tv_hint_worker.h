// The hint thread of a program or script view: it takes the bracket
// requests the typing queues, finds the matching bracket and the called
// function's tip, and shows them through the view's outputs; idle, it
// clears the mark and returns the status bar to "Ready".
//
// The thread shares only its own reference-counted state with the view:
// the queue, the line source and the outputs. Stopping asks the thread to
// end and waits a bounded time; a thread still busy then is detached, and
// from that moment it reads no line and calls no output again.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "FrameWork/TextEdit/hints/tv_brackets.h"
#include "FrameWork/TextEdit/hints/tv_call_tips.h"

struct tv_hint_outputs_s {
  std::function<void(const std::string& text, uint32_t colour)> status;
  // The bracket mark: request column and line, match column and line (all
  // -1: no mark); the window is repainted with it.
  std::function<void(int column, int line, int match_column, int match_line)> mark;
  // A call tip at a cell, shown for milliseconds.
  std::function<void(const std::string& text, int column, int line, int milliseconds)> tip;
};

struct tv_hint_options_s {
  bool call_tips = false;                     // script and JavaScript views
  std::function<uint64_t()> clock;            // milliseconds; null: the steady clock
  int stop_polls = 60, stop_poll_ms = 500;    // the wait for the thread to end
};

class tv_hint_worker {
 public:
  static constexpr int REQUESTS = 150;
  static constexpr uint32_t MATCH_COLOUR = 0xFF0000;
  static constexpr int MARK_MS = 2000, READY_MS = 120000, TIP_MS = 10000, IDLE_POLL_MS = 50;

  tv_hint_worker(tv_line_source lines, std::shared_ptr<const tv_call_tips> tips, tv_hint_outputs_s outputs,
                 tv_hint_options_s options);
  ~tv_hint_worker();  // stops
  tv_hint_worker(const tv_hint_worker&) = delete;
  tv_hint_worker& operator=(const tv_hint_worker&) = delete;

  // Queues a request for the bracket at a cell; older requests still queued
  // are answered with nothing. False when the queue is full or stopped.
  bool request(char typed, int column, int line);
  // Ends the thread: 0 when it ended within the wait, 1 when it was left
  // running detached.
  int stop();
  // Requests queued and not yet taken; -1 stopping, -3 ended.
  int pending() const;

  struct shared_s;

 private:
  std::shared_ptr<shared_s> shared;
  bool stopped = false;
};
