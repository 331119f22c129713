// The window base class of every custom window of the family: one object
// bound to one window, whose procedure packs each message into a wm_packet_s
// and calls message_dispatch, which turns standard and private messages
// (2320 to 2656) into the class's virtual operations. Derived classes in
// other libraries rely on the order of the virtual operations and members.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/window_message.h"
#include "Platform/win/gdi.h"
#include "Platform/win/win_defs.h"

class xStringPool;
class gdi_object;
class theme;

// One region of the mouse-region table: a value of the derived class, the
// region's rectangle and 44 bytes of the derived class's data.
struct wfc_mrt_entry_s {
  int32_t value;
  win::RECT rect;
  uint8_t data[44];
};

class wfc {
 public:
  static constexpr LRESULT NOT_HANDLED = 0x86000000LL;  // as a 64-bit answer
  // state_flags bits.
  static constexpr uint32_t WS_DISABLED_STATE = 0x1, WS_FOCUS = 0x8, WS_ACTIVE = 0x10, WS_DIALOG_CONTROL = 0x40,
                            WS_PAINT_LOCKOUT = 0x80, WS_PAINT_ERROR = 0x100, WS_NOTIFY_HANDLE = 0x400,
                            WS_LEFT_HELD = 0x1000, WS_NO_REGION = 0x4000, WS_DRAG_STARTED = 0x8000,
                            WS_MOUSE_ACTIVATED = 0x80000;

  wfc();
  virtual ~wfc();
  wfc(const wfc&) = delete;
  wfc& operator=(const wfc&) = delete;

  // Virtual operations, in the order derived classes rely on.
  virtual int is_valid_virtual_class();
  virtual LRESULT message_dispatch(wm_packet_s* packet);
  virtual LRESULT private_message(wm_packet_s* packet, int* code);
  virtual LRESULT default_message(wm_packet_s* packet, int* code);
  virtual void* get_window_class_pointer();
  virtual void* get_window_vic_pointer();
  virtual LRESULT create_window_message(wm_packet_s* packet);
  virtual int create_window(win::CREATESTRUCTA* create);
  virtual LRESULT query_end_session_message(wm_packet_s* packet);
  virtual LRESULT close_window_message(wm_packet_s* packet);
  virtual LRESULT destroy_window_message(wm_packet_s* packet);
  virtual LRESULT destroy_class_message(wm_packet_s* packet);
  virtual LRESULT mouse_activate_message(wm_packet_s* packet);
  virtual LRESULT enable_message(wm_packet_s* packet);
  virtual int enable_window();
  virtual int disable_window();
  virtual LRESULT set_focus_message(wm_packet_s* packet);
  virtual LRESULT kill_focus_message(wm_packet_s* packet);
  virtual int timer_message(wm_packet_s* packet);
  virtual LRESULT get_font_message(wm_packet_s* packet);
  virtual LRESULT set_font_message(wm_packet_s* packet);
  virtual LRESULT get_text_length_message(wm_packet_s* packet);
  virtual LRESULT get_text_message(wm_packet_s* packet);
  virtual LRESULT set_text_message(wm_packet_s* packet);
  virtual LRESULT edit_clear_message(wm_packet_s* packet);
  virtual LRESULT edit_copy_message(wm_packet_s* packet);
  virtual LRESULT edit_cut_message(wm_packet_s* packet);
  virtual LRESULT edit_paste_message(wm_packet_s* packet);
  virtual LRESULT edit_undo_message(wm_packet_s* packet);
  virtual LRESULT window_size_set_message(wm_packet_s* packet);
  virtual int window_size_set(int height, int width);
  virtual LRESULT window_sizing_message(wm_packet_s* packet);
  virtual int window_sizing(win::RECT rect, int edge);
  virtual LRESULT window_position_changed_message(wm_packet_s* packet);
  virtual int window_position_changed(win::WINDOWPOS* position);
  virtual LRESULT vertical_scroll_message(wm_packet_s* packet);
  virtual int vertical_scroll(int delta, int code);
  virtual LRESULT horizontal_scroll_message(wm_packet_s* packet);
  virtual int horizontal_scroll(int delta, int code);
  virtual int set_vertical_scrollbar(int position);
  virtual int set_horizontal_scrollbar(int position);
  virtual int update_scrollbar();
  virtual LRESULT mouse_move_message(wm_packet_s* packet);
  virtual int mouse_move_out_region(int x, int y);
  virtual int mouse_move_in_region(int x, int y, int cell_x, int cell_y, int region);
  virtual int mouse_move_region_change(int region);
  virtual int mouse_move_x_y_change(int cell_x, int cell_y);
  virtual int mouse_translate_position(int x, int y, int* cell_x, int* cell_y, int* region);
  virtual int mouse_drag_viewport();
  virtual int mouse_drag_general();
  virtual LRESULT mouse_leave_message(wm_packet_s* packet);
  virtual int mouse_leave();
  virtual LRESULT left_button_down_message(wm_packet_s* packet);
  virtual LRESULT left_button_up_message(wm_packet_s* packet);
  virtual int left_button_up(int cell_x, int cell_y, int region);
  virtual int left_click_disabled();
  virtual int left_click_set_focus(DWORD message);
  virtual int left_click_preprocess();
  virtual int left_click_out_region();
  virtual int left_click_in_region(int clicks);
  virtual int left_button_double_click(wm_packet_s* packet);
  virtual int left_button_hold(win::RECT* rect);
  virtual int left_button_hold_move(win::POINT* point, int inside);
  virtual int click_set_focus(DWORD message);
  virtual LRESULT right_button_down_message(wm_packet_s* packet);
  virtual LRESULT right_button_up_message(wm_packet_s* packet);
  virtual LRESULT mouse_wheel_move_message(wm_packet_s* packet);
  virtual int mrt_initialize(int capacity);
  virtual int mrt_reset();
  virtual int mrt_add_region(wfc_mrt_entry_s* entry);
  virtual int mrt_find_region(win::POINT* point);
  virtual int tool_tip_close();
  virtual LRESULT dialog_key_code_response(wm_packet_s* packet);
  virtual LRESULT key_down_message(wm_packet_s* packet);
  virtual LRESULT key_up_message(wm_packet_s* packet);
  virtual LRESULT key_char_message(wm_packet_s* packet);
  virtual LRESULT system_key_down_message(wm_packet_s* packet);
  virtual LRESULT system_key_up_message(wm_packet_s* packet);
  virtual int process_keypad_number(wm_packet_s* packet);
  virtual int process_keypad_number_end(wm_packet_s* packet);
  virtual LRESULT context_menu_message(wm_packet_s* packet);
  virtual LRESULT initialize_menu_message(wm_packet_s* packet);
  virtual LRESULT menu_select_item_message(wm_packet_s* packet);
  virtual LRESULT command_message(wm_packet_s* packet);
  virtual LRESULT system_command_message(wm_packet_s* packet);
  virtual LRESULT draw_item(wm_packet_s* packet);
  virtual LRESULT measure_item(wm_packet_s* packet);
  virtual LRESULT paint_message(wm_packet_s* packet);
  virtual int paint_client(gdi_object* gdi);
  virtual LRESULT non_client_paint_message(wm_packet_s* packet);
  virtual int update_window(int now);
  virtual int zoom_window(int zoom);
  virtual int mdi_notify_partition_changed(int a, int b);
  virtual int parent_notify(unsigned short code, int64_t data);
  virtual int parent_notify(unsigned short code, HWND data);
  virtual int parent_notify(unsigned short code);
  virtual int parent_notify_with_id(unsigned short code, unsigned short id);
  virtual int view_pre_close_message();
  virtual int view_query_close_message(wm_packet_s* packet);
  virtual int edit_file_change_message(wm_packet_s* packet);
  virtual int edit_file_save_message(wm_packet_s* packet);
  virtual int get_caret_position_message(wm_packet_s* packet);
  virtual int set_caret_position_message(wm_packet_s* packet);
  virtual int set_marker_position_messages(wm_packet_s* packet);
  virtual int get_edx_message(wm_packet_s* packet);
  virtual int set_edx_message(wm_packet_s* packet);
  virtual int edit_get_select_area_message(wm_packet_s* packet);
  virtual int edit_get_select_mode_message(wm_packet_s* packet);
  virtual int edit_select_message(wm_packet_s* packet);
  virtual int edit_set_next_x_position_message(wm_packet_s* packet);
  virtual int set_highlight_array_messages(wm_packet_s* packet);
  virtual int edit_get_options(char* out);
  virtual int edit_set_options(char* options);
  virtual int set_position_window(HWND window);

  // State tests.
  int has_focus() const { return (state_flags & WS_FOCUS) ? 1 : 0; }
  int is_active_window() const { return (state_flags & WS_ACTIVE) ? 1 : 0; }
  int is_dialog_control() const { return (state_flags & WS_DIALOG_CONTROL) ? 1 : 0; }
  int is_paint_lockout() const { return (state_flags & WS_PAINT_LOCKOUT) ? 1 : 0; }
  int is_paint_error() const { return (state_flags & WS_PAINT_ERROR) ? 1 : 0; }
  int is_disabled() const { return (state_flags & WS_DISABLED_STATE) ? 1 : 0; }
  int create_window_text_pool();
  const char* get_window_text_pointer();

  static int set_window_style_a(HWND window, DWORD style);
  static DWORD get_window_style_a(HWND window);
  static int set_window_style_b(HWND window, DWORD style);
  static DWORD get_window_style_b(HWND window);
  static int set_window_id(HWND window, int id);
  static int get_window_id(HWND window);
  static win::WNDPROC set_window_procedure(HWND window, win::WNDPROC procedure);
  static win::WNDPROC set_window_procedure_w(HWND window, win::WNDPROC procedure);
  static win::WNDPROC get_window_procedure(HWND window);
  static int set_window_user_pointer(HWND window, void* pointer);
  static void* get_window_user_pointer(HWND window);
  static uint64_t get_window_user_data(HWND window);
  static int is_valid_class(wfc* object);
  static int is_wparam_32(wm_packet_s* packet);
  static int is_lparam_32(wm_packet_s* packet);
  static int are_params_32(wm_packet_s* packet);
  // The millisecond clock that click series are timed by (null: the
  // system's tick count); tests set their own.
  static void set_click_clock(uint32_t (*clock)());
  // That clock's milliseconds now.
  static uint32_t click_ticks();

  // Members in a fixed order: derived classes in other libraries rely on it.
  uint32_t class_size;
  char class_name[4];
  char derived_class_name[32];
  uint64_t derived_class_size;
  HWND owner_window;
  HWND notify_window;
  HWND parent_window;
  HWND hwnd;
  uint32_t window_style;
  uint32_t window_ex_style;
  uint32_t state_flags;
  HINSTANCE instance;
  char window_class_name[64];
  int32_t client_height, client_width;
  int32_t initial_width, initial_height;
  HWND vscroll_window, hscroll_window;
  int32_t vscroll_position, vscroll_offset, hscroll_position, hscroll_offset;
  int32_t vscroll_range, hscroll_range, vscroll_page, hscroll_page, vscroll_line, hscroll_line;
  int32_t background_mode;
  COLORREF background_color, background_color_2;
  win::HBRUSH class_brush;
  win::HFONT font;
  xStringPool* text_pool;
  gdi_object* paint_gdi;
  theme* theme_pointer;
  uint32_t mouse_options;
  int32_t mouse_x, mouse_y;
  int32_t mouse_cell_x, mouse_cell_y;
  int32_t last_cell_x, last_cell_y;
  int32_t double_click_width, double_click_height, double_click_time, last_click_tick, click_series, series_x,
      series_y;
  win::HCURSOR saved_cursor;
  int32_t key_shift, key_control, key_alt;
  int32_t click_message, click_count, click_x, click_y, click_screen_x, click_screen_y, click_cell_x, click_cell_y,
      click_region;
  win::RECT click_region_rect, click_region_screen;
  int32_t click_shift, click_control, click_alt;
  mem_acd_s region_block;
  wfc_mrt_entry_s* region_table;
  int32_t mouse_region, last_region;
  win::TRACKMOUSEEVENT mouse_track;
  int32_t tool_tip;
  int32_t dialog_code;
  char keypad_digits[8];
  int32_t keypad_position;
  uint16_t keypad_char;

 protected:
  LRESULT default_procedure(wm_packet_s* packet);
};

// The sample derived class, registered as the window class "wfc_example".
class wfc_example : public wfc {
 public:
  wfc_example();
  static LRESULT procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static int register_class();
  static int unregister_class();

  int create_window(win::CREATESTRUCTA* create) override;
  LRESULT destroy_class_message(wm_packet_s* packet) override;
  LRESULT mouse_move_message(wm_packet_s* packet) override;
  LRESULT left_button_down_message(wm_packet_s* packet) override;
  LRESULT left_button_up_message(wm_packet_s* packet) override;
  int left_button_double_click(wm_packet_s* packet) override;
  int left_button_hold_move(win::POINT* point, int inside) override;
  LRESULT right_button_down_message(wm_packet_s* packet) override;
  int paint_client(gdi_object* gdi) override;

  uint32_t example_state;
};
