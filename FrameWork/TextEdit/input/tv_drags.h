// The drag tools of the text view: the partition between sidebar and text,
// column guides, the null drag over the sidebar, selecting by dragging and
// moving the view under the hand. Each lives on the stack for one
// drag::drag_n_track of the mouse-move handler.
#pragma once
#include <cstdint>

#include "FrameWork/Support/ui/drag.h"

class text_view;

// In a namespace of their own: the information pane, the grid and the image
// view have drag tools of the same names, and a program linking them
// statically must not take one library's for another's.
namespace tv_drags {

// Tracks until the button goes up.
class drag_null : public drag {};

class drag_partition : public drag {
 public:
  explicit drag_partition(text_view* owner) : view(owner) {}
  int drag_move() override;
  int drag_end() override;
  text_view* view;
};

class drag_guide : public drag {
 public:
  static constexpr uint32_t CHANGED = 0x1, SCROLL_RIGHT = 0x20000;
  drag_guide(text_view* owner, int guide_index, int guide_column)
      : view(owner), index(guide_index), column(guide_column) {}
  int drag_begin() override;
  int drag_move() override;
  int drag_timer() override;
  int drag_end() override;
  // The guide at `to`: status bar, tooltip and repaint.
  void set_column(int to);
  text_view* view;
  int index;
  int column;
  uint32_t flags = 0;
  uint64_t scroll_start = 0;
  bool timer_running = false;
};

class drag_select : public drag {
 public:
  static constexpr uint32_t BLOCK = 0x100000, SCROLL_LEFT = 0x10000, SCROLL_RIGHT = 0x20000, SCROLL_UP = 0x40000,
                            SCROLL_DOWN = 0x80000, SCROLL_BITS = 0xF0000, INTERVAL = 0xFF;
  explicit drag_select(text_view* owner) : view(owner) {}
  int drag_begin() override;
  int drag_key() override;
  int drag_move() override;
  int drag_timer() override;
  int drag_end() override;
  int extend_to_mouse();
  text_view* view;
  uint32_t select_flags = 0;
  int edge_zone = 0;
  uint64_t fast_start = 0;
};

class drag_port : public drag {
 public:
  drag_port(text_view* owner, int left, int top) : view(owner), start_left(left), start_top(top) {}
  int drag_move() override;
  int drag_end() override;
  text_view* view;
  int start_left, start_top;
  int last_left = -1, last_top = -1;
};

}  // namespace tv_drags
