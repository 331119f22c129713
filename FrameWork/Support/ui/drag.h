// The base class of the family's mouse-drag tools: drag_n_track captures the
// mouse and runs its own message loop until the drag ends, calling the
// tool's operations for the start, moves, modifier keys, buttons, the
// auto-scroll timer (id 256) and the end.
#pragma once
#include <cstdint>

#include "Platform/win/win_defs.h"

class drag {
 public:
  static constexpr uint32_t OUTSIDE_CLIENT = 0x00001;
  static constexpr uint32_t DERIVED_FLAG = 0x00002;
  static constexpr uint32_t RIGHT_BUTTON = 0x00004;
  static constexpr uint32_t PASS_BUTTON_UP = 0x10000;
  static constexpr uint32_t DRAGGING = 0x20000;
  // The drag also ends (with its end operation) when Escape is pressed or
  // another window takes the mouse capture, so that a lost button-up never
  // leaves the loop running.
  static constexpr uint32_t END_ON_CAPTURE_LOSS = 0x40000;
  static constexpr unsigned AUTOSCROLL_TIMER = 256;

  drag();
  virtual ~drag() = default;
  // Operations: 0 goes on, a positive value ends the drag as its result, a
  // negative error code ends it too.
  virtual int drag_begin() { return 0; }
  virtual int drag_key() { return 0; }
  virtual int drag_move() { return 0; }
  virtual int drag_button() { return 0; }
  virtual int drag_timer() { return 0; }
  virtual int drag_end() { return 0; }

  int init();
  int drag_n_track();

  HWND window = nullptr;
  int64_t reserved_a = 0;
  int64_t reserved_b = 0;
  uint32_t last_message = 0;
  uint64_t last_wparam = 0;
  int64_t last_lparam = 0;
  win::POINT start_point{0, 0};
  win::POINT current_point{0, 0};
  win::RECT client_rect{0, 0, 0, 0};
  win::RECT start_rect{0, 0, 0, 0};
  uint32_t drag_flags = 0;

 private:
  int route(const win::MSG& msg, bool* done);
};
