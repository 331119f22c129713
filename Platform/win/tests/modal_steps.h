// Drives a modal loop in a test: a timer runs one step at a time once the
// window the step waits for is open, and a watchdog closes whatever is still
// open so that a test never hangs. A step may open a nested loop: the timer
// keeps firing in it and runs the steps that follow.
//
//   int result = modal_steps::run({{"Insert Date", [](HWND d) { ... }}},
//                                 [&] { return tool.insert_date(&exchange); });
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace modal_steps {

struct step_s {
  std::string caption;  // the top-level window the step waits for
  std::function<void(HWND)> run;
};

struct driver_s {
  std::vector<step_s> steps;
  std::vector<std::string> cancel;  // more windows the watchdog closes
  size_t next = 0;
  bool watchdog_fired = false;
};

inline driver_s& driver() {
  static driver_s d;
  return d;
}

inline void run_next_step(HWND, UINT, win::UINT_PTR, DWORD) {
  driver_s& d = driver();
  if (d.next >= d.steps.size()) return;
  HWND window = win::FindWindowA(nullptr, d.steps[d.next].caption.c_str());
  if (window == nullptr) return;
  const size_t index = d.next++;
  d.steps[index].run(window);
}

inline void watchdog(HWND, UINT, win::UINT_PTR timer, DWORD) {
  win::KillTimer(nullptr, timer);
  driver_s& d = driver();
  d.watchdog_fired = true;
  win::EndMenu();
  std::vector<std::string> captions = d.cancel;
  for (const step_s& step : d.steps) captions.push_back(step.caption);
  for (const std::string& caption : captions)
    if (HWND open = win::FindWindowA(nullptr, caption.c_str())) win::PostMessageA(open, win::WM_COMMAND, win::IDCANCEL, 0);
}

// Forgets the steps of an earlier run; a test may then queue its steps in
// driver().steps and call run_queued.
inline void reset() { driver() = driver_s{}; }

// Runs `open`, which enters the modal loop, with the steps queued in
// driver().steps and not yet run posted into it; expects every step run and
// the watchdog quiet. Answers what `open` answers.
inline int run_queued(const std::function<int()>& open, std::vector<std::string> cancel = {},
                      unsigned watchdog_ms = 8000) {
  driver_s& d = driver();
  d.cancel = std::move(cancel);
  d.watchdog_fired = false;
  const win::UINT_PTR stepper = win::SetTimer(nullptr, 0, 20, run_next_step);
  const win::UINT_PTR dog = win::SetTimer(nullptr, 0, watchdog_ms, watchdog);
  const int result = open();
  win::KillTimer(nullptr, stepper);
  win::KillTimer(nullptr, dog);
  EXPECT_FALSE(d.watchdog_fired) << "a dialog was left open";
  EXPECT_EQ(d.next, d.steps.size()) << "steps not run";
  return result;
}

// The same with `steps` in place of those queued.
inline int run(std::vector<step_s> steps, const std::function<int()>& open, std::vector<std::string> cancel = {},
               unsigned watchdog_ms = 8000) {
  driver().steps = std::move(steps);
  driver().next = 0;
  return run_queued(open, std::move(cancel), watchdog_ms);
}

// The same with every step waiting for one window.
inline int run(const std::string& caption, const std::vector<std::function<void(HWND)>>& steps,
               const std::function<int()>& open, unsigned watchdog_ms = 8000) {
  std::vector<step_s> each;
  for (const auto& step : steps) each.push_back({caption, step});
  return run(std::move(each), open, {}, watchdog_ms);
}

}  // namespace modal_steps
