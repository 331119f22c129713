// `time_combo_dlg`: the base of dialog pages whose drop-down combo boxes
// pick a time of day. The opened list of such a combo shows a grid of the
// 24 hours, the minutes (in 5-minute steps or every minute) and two toggle
// buttons; a click writes the time into the combo as 12-hour clock text
// ("9:07 PM"). Pages call `add_combo` in their load step and read the time
// back as the combo's text.
#pragma once
#include <cstdint>

#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/win/win_defs.h"

class mem_object;

// One time combo of the process (48 bytes).
struct tc_combo_s {
  win::WNDPROC combo_procedure;  // the combo's own, restored on removal
  HWND combo;                    // null in a free entry
  class time_combo_dlg* owner;   // the page that added it; null marks a free entry
  win::WNDPROC list_procedure;   // the list window's own while it is subclassed
  HWND list;                     // the drop-down list while subclassed, else null
  int32_t shown;                 // 1 while the grid is shown for this combo
};

// The grid of one page.
struct tc_drop_data_s {
  win::RECT client;
  win::RECT hours[24];
  win::RECT minutes[60];
  win::RECT buttons[2];  // the 24-hour toggle, the minute toggle
  int32_t every_minute;  // 1 every minute, 0 in 5-minute steps
  int32_t hours24;       // 1 hours 0 to 23, 0 the 12-hour clock
  win::RECT am, pm;
  int32_t row_height, column_width;
  int32_t hour;    // 0 to 23, or -1
  int32_t minute;  // the step (0 to 11) in 5-minute mode, else 0 to 59, or -1
  int32_t pressed_hour, pressed_minute, pressed_button;
  HWND combo;  // the combo whose list is open
  char text[64];
};

class time_combo_dlg : public dialog_page {
 public:
  static constexpr int BUTTON_24_HOUR = 0, BUTTON_MINUTES = 1;

  time_combo_dlg();
  ~time_combo_dlg() override;

  int set_up();
  int add_combo(int id);
  int remove_combo(int id);
  int prep_drop_down();
  int show_drop_down();
  int hide_drop_down();

  static LRESULT combo_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT drop_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  // The time text of an hour (0 to 23) and a minute: "9:07 PM", "12:00 AM".
  static void format_time(int hour, int minute, char* text, int size);
  // The entry of a combo or of a subclassed list, or null.
  static tc_combo_s* find_combo(HWND combo);
  static tc_combo_s* find_list(HWND list);
  static int entry_count() { return count; }

  tc_drop_data_s* drop = nullptr;
  tc_combo_s* current = nullptr;
  int32_t list_width = 0, list_height = 0;
  uint32_t set_up_flags = 0;

 private:
  void measure(HWND combo);
  void size_and_lay_out();
  void paint(HWND list);
  void write_time(bool enter);
  int minute_value() const;
  void forget_list(tc_combo_s* entry);

  win::POINT mouse{-1, -1};  // the last mouse point over the grid

  static tc_combo_s* ca;
  static mem_object* cm;
  static int count;
};
