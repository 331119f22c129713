// Drives a modal dialog in a unit test: steps run from a timer 60 ms apart
// once the dialog's window exists, and a watchdog cancels every window it
// names after 8 s, so that no test waits for a person.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace posted_steps {

using namespace win;

struct state {
  std::vector<std::function<void()>> steps;
  size_t next = 0;
  std::string caption;                // the steps wait for this window
  std::vector<std::string> cancels;   // what the watchdog cancels, innermost first
  bool fired = false;
};

inline state& current() {
  static state s;
  return s;
}

inline void step(HWND, UINT, UINT_PTR timer, DWORD) {
  state& s = current();
  if (!FindWindowA(nullptr, s.caption.c_str())) return;
  if (s.next < s.steps.size()) {
    s.steps[s.next++]();
    return;
  }
  KillTimer(nullptr, timer);
}

// A step that holds the script until `ready` answers true, for what arrives
// from another thread or process; the watchdog still ends a wait that never
// does.
inline std::function<void()> wait_until(std::function<bool()> ready) {
  return [ready] {
    if (!ready()) --current().next;
  };
}

inline void watchdog(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  for (const auto& caption : current().cancels)
    if (HWND window = FindWindowA(nullptr, caption.c_str()))
      PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
  current().fired = true;
}

// A step that holds the later steps back until a window of that title is
// open (a dialog that an earlier step opened inside the first one).
inline std::function<void()> wait_for(std::string caption) {
  return [caption] {
    if (!FindWindowA(nullptr, caption.c_str())) --current().next;
  };
}

// Runs `open` (which shows the dialog modally) with the steps; its result.
// `fired` tells whether the watchdog had to end the dialog.
inline int run(const std::string& caption, std::vector<std::string> cancels, std::vector<std::function<void()>> steps,
               const std::function<int()>& open, bool* fired) {
  state& s = current();
  s = state{std::move(steps), 0, caption, std::move(cancels), false};
  UINT_PTR stepper = SetTimer(nullptr, 0, 60, step);
  UINT_PTR dog = SetTimer(nullptr, 0, 8000, watchdog);
  const int result = open();
  KillTimer(nullptr, stepper);
  KillTimer(nullptr, dog);
  if (fired) *fired = s.fired;
  return result;
}

}  // namespace posted_steps
