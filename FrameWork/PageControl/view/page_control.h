// The page view window "page_control": its window procedure. The view's
// state, its messages and its painting join this class as they are built.
#pragma once
#include "Platform/win/win_defs.h"

class page_control {
 public:
  static LRESULT message_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
};

// The horizontal ruler "pc_horizontal_ruler" beside a page view.
class horizontal_ruler {
 public:
  static LRESULT message_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
};
