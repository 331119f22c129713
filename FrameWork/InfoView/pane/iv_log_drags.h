// The log view's mouse drags: moving the gutter partition, panning the text
// with Ctrl+Alt, and selecting text with automatic scrolling past the text
// area's edges (timer 256; its interval and step grow with the distance past
// the edge and the time fast scrolling has lasted). Each tracks the mouse
// until the button is released (drag::drag_n_track).
#pragma once
#include <cstdint>

#include "FrameWork/Support/ui/drag.h"

class iv_log_proc;

// The auto-scroll interval for a distance past the edge: 16 ms beyond the
// zone, 48 ms beyond half of it, else 80 ms.
int iv_autoscroll_interval(int distance, int zone);
// Lines or columns a tick moves once fast scrolling has lasted `elapsed` ms:
// 1, 4 after 2 seconds, 10 after 5 seconds.
int iv_autoscroll_step(uint64_t elapsed);

class drag_partition : public drag {
 public:
  explicit drag_partition(iv_log_proc* view);
  int drag_move() override;
  int drag_end() override;
  iv_log_proc* view;
};

class drag_port : public drag {
 public:
  explicit drag_port(iv_log_proc* view);
  int drag_begin() override;
  int drag_move() override;
  iv_log_proc* view;
  int start_left = 0, start_top = 0;
};

class drag_select : public drag {
 public:
  // The clock the scrolling times itself by (null: the system's ticks).
  drag_select(iv_log_proc* view, uint64_t (*clock)() = nullptr);
  int drag_begin() override;
  int drag_move() override;
  int drag_timer() override;
  int drag_end() override;
  // The selection from the anchor to the character under the point.
  void follow(win::POINT point);
  // Works out the scroll direction, distance and interval for the point;
  // true when the point is outside the text and the timer runs.
  bool plan_scroll(win::POINT point);
  // One tick of scrolling; the step it moved by.
  int scroll_tick();

  iv_log_proc* view;
  uint64_t (*clock)();
  int zone = 16;
  // Direction flags: 1 left, 2 right, 4 up, 8 down; the distance past the edge.
  uint32_t direction = 0;
  int distance = 0;
  int interval = 0;
  bool timer_on = false;
  uint64_t fast_since = 0;
};

class drag_null : public drag {};
