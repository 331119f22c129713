// Static access to the application's menu_support (the object the
// application record's menu field holds) for libraries that have no pointer
// to it: each forward checks the object first.
#pragma once
#include <cstdint>

#include "FrameWork/Support/ui/menu_support.h"

class menu_static {
 public:
  static int find_function(const char* code, int* id, menu_function_s* record);
  static int find_function(int id, char* code, menu_function_s* record);
  static int get_function_description(int kind, const char* code, char* text);
  static int get_function_description(int kind, int id, char* text);
  static int get_functions_in_group(const char* function_class, int* ids, int max);
  static int get_icon(int id, uint32_t which, win::HBITMAP* bitmap);
  static int set_quick_key_text(int position, const char* text);
  static int get_adjusted_menu_text(int position, char* text);
  static int get_adjusted_popup_text(int position, char* text);
  static int cb_add_classes(HWND dialog, int control_id, int filter);
  static int lb_add_functions(HWND dialog, int control_id, int filter, const char* function_class,
                              const int* exclude);
  static int get_function_status(int id, uint32_t flags);
  static int display_extensions_popup(const win::POINT* point, const char* function_class = nullptr);
  static win::HMENU load_menu_object(HINSTANCE module, const char* name);
  static int append_file_history(win::HMENU menu, int first_id);
  static int present_popup_menu(win::HMENU menu, const win::POINT* point, int flags, HWND window);
  static int draw_item_message(HWND window, WPARAM wparam, LPARAM lparam);
  static int measure_item_message(HWND window, WPARAM wparam, LPARAM lparam);
  static int release_icon_cache();

  // The static menu operations, without a check.
  static int present_popup_menu(HINSTANCE module, const char* name, HWND dialog, int control_id, int flags) {
    return menu_support::present_popup_menu(module, name, dialog, control_id, flags);
  }
  static int present_popup_menu(HINSTANCE module, const char* name, const win::POINT* point, int flags) {
    return menu_support::present_popup_menu(module, name, point, flags);
  }
  static int append_item(win::HMENU menu, int id, const char* text, int no_owner_draw) {
    return menu_support::append_item(menu, id, text, no_owner_draw);
  }
  static int append_item(win::HMENU menu, int id, int no_owner_draw) {
    return menu_support::append_item(menu, id, no_owner_draw);
  }
  static int append_item_popup(win::HMENU menu, const char* text) { return menu_support::append_item_popup(menu, text); }
  static int delete_duplicate_separators(win::HMENU menu) { return menu_support::delete_duplicate_separators(menu); }
  static int find_submenu(win::HMENU menu, const char* name) { return menu_support::find_submenu(menu, name); }
  static int find_command(win::HMENU menu, int id) { return menu_support::find_command(menu, id); }
  static int delete_item(win::HMENU menu, int id) { return menu_support::delete_item(menu, id); }
  static int enable_item(win::HMENU menu, int id) { return menu_support::enable_item(menu, id); }
  static int disable_item(win::HMENU menu, int id) { return menu_support::disable_item(menu, id); }
};
