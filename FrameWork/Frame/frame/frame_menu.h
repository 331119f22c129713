// The application's menu-support object: what only the frame knows of a
// function's status (the active view, the docks, the frame's own functions),
// the icons of the Window menu's list, menu states and the status line.
#pragma once
#include "FrameWork/Support/ui/menu_support.h"

class menu : public menu_support {
 public:
  menu();
  ~menu() override = default;

  // The frame's own functions, registered for view type 0.
  static void register_frame_functions();
  // The zero-ended list of the frame's 41 functions and the frame status
  // table (ended by a zero id).
  static const int* frame_functions();
  static const menu_status_s* frame_status_table();
  static int is_valid_class(menu* object);
  // Loads the frame module's definitions from first (negative: 10000) to
  // last (negative: 20000), both included.
  int load_frame_functions(int first, int last);

  int get_function_status_for_frame(int id, uint32_t flags) override;
  int get_function_status_for_dock(int id, uint32_t flags) override;
  int get_function_status_for_view(int id, uint32_t flags) override;
  HICON draw_window_item_get_icon(int index) override;
  int set_menu_state(win::HMENU menu) override;
  int set_status(const char* text) override;
  int set_menu_state_recurse(win::HMENU menu);

  static int present_popup_menu(HINSTANCE module, const char* menu_name, HWND window, int control_id,
                                unsigned long flags);
  static int present_popup_menu(HINSTANCE module, const char* menu_name, win::POINT* point, unsigned long flags);
};
