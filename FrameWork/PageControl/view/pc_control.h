// The page library's start-up: the application record, the window classes
// "page_control" and "pc_horizontal_ruler", the cursor table shared by every
// page view and the module object "Page Control".
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/app_record.h"
#include "Platform/win/win_defs.h"

// Slots of the cursor table; a page view adds PC_CURSOR_OVER_TEXT or
// PC_CURSOR_ELSEWHERE to a CSS cursor number (1 to 16) to pick one.
constexpr int PC_CURSOR_COUNT = 67;
constexpr int PC_CURSOR_OVER_TEXT = 30;
constexpr int PC_CURSOR_ELSEWHERE = 50;
constexpr int PC_CSS_CURSOR_FIRST = 1;
constexpr int PC_CSS_CURSOR_LAST = 16;
constexpr int PC_CLASS_NAME_SIZE = 13;

class pc_control {
 public:
  // Keeps the program's record; the first call with a good record registers
  // the classes, loads the cursors and registers the module. 0, or
  // ERROR_PARAMETER for a record of another size, ERROR_WINDOWS_API when
  // "page_control" cannot be registered.
  static int set_app_data(dll_control_s* record);
  // Copies the class name ("" before set-up) into `buffer`, which holds at
  // least PC_CLASS_NAME_SIZE bytes. Always 0.
  static int get_page_control_class(char* buffer);
  // Unregisters "page_control" (the library's unload).
  static void dll_destroy();
  // The "Page Control" script group; it registers nothing yet.
  static int script_register();

  // The record page views read: the built-in default until set_app_data.
  static dll_control_s* app();
  // The library's module handle, under which its resources are kept.
  static HINSTANCE instance();

  // The cursor of a slot, null for an empty slot or an index out of range.
  static win::HCURSOR cursor(int slot);
  // The resource name a slot is loaded from; "" for the system cursors, the
  // empty slots and indexes out of range.
  static const char* cursor_name(int slot);
  // The slot of a CSS cursor number shown over text or elsewhere; -1 for a
  // number outside 1 to 16.
  static int css_cursor_slot(int css_cursor, bool over_text);

  // The classes' atoms, 0 while unregistered.
  static win::ATOM page_control_atom();
  static win::ATOM ruler_atom();
};
