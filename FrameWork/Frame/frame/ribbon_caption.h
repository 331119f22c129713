// The caption tool group: with the frame flag for it, the ribbon manager
// paints the frame's caption (background, title) and keeps a tool group at
// its left, next to the system icon. The window manager draws the real
// caption here, so this paints wherever it is asked to (a memory device
// context in the tests) and answers the frame's non-client messages.
#pragma once
#include "FrameWork/Frame/frame/ribbon_manager.h"

class caption_group : public ribbon_group {
 public:
  explicit caption_group(ribbonmanager* manager);

  int handle_nc_message(HWND frame, unsigned message, WPARAM wparam, LPARAM lparam);
  // Paints the caption of the window rectangle's size into hdc (window
  // coordinates): background, title and, while active, the group.
  int paint_caption_into(HWND frame, win::HDC hdc);
  int paint_caption(HWND frame, win::HRGN region);
  // The caption rectangle in window coordinates.
  static win::RECT caption_rect(HWND frame);
  // Where the title starts for a caption G wide, a group E wide and a title
  // T wide (relative to the caption's left).
  static int title_x(int caption_width, int group_width, int title_width);
  bool update_tools();
  HWND tool_window() const override { return frame_window; }

  int tracking = 0;
  int active = 1;
  HWND frame_window = nullptr;
};
