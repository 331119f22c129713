// The dialog page: base class of every dialog box, property-sheet page and
// wizard page of the family. Derived classes name a template and override
// the virtual operations for the events they care about; the page procedures
// of dialog.cpp call them with the current message in the page's fields.
#pragma once
#include <cstdint>

#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/gdi.h"
#include "Platform/win/win_defs.h"

class dialog;
class xStringPool;

// Window-size limits asked for by WM_GETMINMAXINFO (the window layer's).
using win::MINMAXINFO;

// One control's colours, applied by the page procedures to static controls.
struct dialog_page_color_s {
  int32_t id;  // 0: free
  HWND window;
  uint32_t text_colour;
  uint32_t background_colour;  // NO_COLOUR: none
  win::HBRUSH brush;
};

class dialog_page {
 public:
  static constexpr uint32_t NO_COLOUR = 0xFF000000u;
  static constexpr int COLOUR_SLOTS = 8;
  static constexpr uint32_t PAGE_INITIALISED = 0x1;

  dialog_page();
  virtual ~dialog_page();
  dialog_page(const dialog_page&) = delete;
  dialog_page& operator=(const dialog_page&) = delete;

  // Fields, in the order the message-parameter selectors of the scripts follow.
  uint32_t size;
  char class_name[16];
  char page_text[256];
  char template_name[256];
  const win::DLGTEMPLATE* template_;
  uint16_t template_id;
  HINSTANCE module;
  int32_t p_type, p_level, p_number;
  HWND hw_parent;
  uint32_t flags;
  void (*release)(dialog_page* page);
  HWND hw_page;
  uint32_t message;
  uint64_t wparam;
  int64_t lparam;
  int32_t p_ac;
  int32_t c_id;
  int32_t c_ac;
  uint64_t c_wparam;
  int64_t c_lp;
  win::NMHDR* c_hdr;
  ::dialog* dialog;
  int32_t px;
  uint32_t background_colour;
  win::HBRUSH background_brush;
  dialog_page_color_s colours[COLOUR_SLOTS];
  int32_t min_width, min_height, max_width, max_height;
  char help_topic[256];

  // The virtual operations, in the order derived classes rely on.
  virtual int load() { return 1; }
  virtual int destroy() { return 0; }
  virtual int wiz_next_page();
  virtual int wiz_previous_page();
  virtual int wiz_can_finish();
  virtual int wiz_allow_next() { return 0; }
  virtual int tools_button() { return 0; }
  virtual int button_a() { return 0; }
  virtual int button_b() { return 0; }
  virtual int ok() { return 0; }
  virtual int cancel() { return 0; }
  virtual int help() { return 0; }
  virtual int action() { return 0; }
  virtual int notify() { return 0; }
  virtual int validate() { return 0; }
  virtual int wrapup() { return 0; }
  virtual int enterpage() { return 0; }
  virtual int exitpage(int cancelling) {
    (void)cancelling;
    return 0;
  }
  virtual int finish() { return 0; }
  virtual int64_t ctlcolordlg();
  virtual int paint() { return 0; }
  virtual int measure_control() { return 0; }
  virtual int draw_control() { return 0; }
  virtual int timer() { return 0; }
  virtual int64_t pre_message() { return 0; }
  virtual int dialog_get_min_max_size(MINMAXINFO* info);
  virtual int dialog_moving() { return 0; }
  virtual int dialog_moved() { return 1; }
  virtual int dialog_sizing() { return 0; }
  virtual int dialog_sized() { return 1; }
  virtual int theme_changed();

  // 1 for a live page (stamp and name; no memory probing), else 0.
  static int is_valid_class(const dialog_page* page);

  // Dialog control.
  int yield_for_messages();
  int exit_dialog(int result);
  int post_ok();
  int post_cancel();
  int wiz_set_buttons();
  HWND get_page_handle(int index);

  // Buttons of the sheet (OK 1, Cancel 2, A 16, B 17).
  int set_prop_sheet_button_a(const char* text);
  int set_prop_sheet_button_b(const char* text);
  int set_prop_sheet_ok_text(const char* text);
  int set_prop_sheet_cancel_text(const char* text);
  int button_ok_enable();
  int button_ok_disable();
  int button_ok_show();
  int button_ok_hide();
  int button_a_enable();
  int button_a_disable();
  int button_a_show();
  int button_a_hide();
  int button_b_enable();
  int button_b_disable();
  int button_b_show();
  int button_b_hide();
  int button_cancel_enable();
  int button_cancel_disable();

  // Position and caption.
  int center_dialog();
  int right_dialog();
  int position_at_mouse();
  int get_caption(char* buffer, int size);
  int set_caption(const char* text);

  // Control colours: the first free slot, ERROR_OVERFLOW when all are used.
  int ctrl_set_text_color(int id, uint32_t text_colour, uint32_t background_colour);

  // Control state.
  int ctrl_focus(int id);
  int ctrl_enable(int id);
  int ctrl_disable(int id);
  int ctrl_show(int id);
  int ctrl_hide(int id);
  int ctrl_set_enable(int id);
  int ctrl_set_disable(int id);
  int ctrl_set_show(int id);
  int ctrl_set_hide(int id);
  int ctrl_get_window_styles(int id, uint32_t* style, uint32_t* ex_style);

  // Control fonts, font sample, borders and the More button.
  int ctrl_normal_font(int id);
  int ctrl_normal_font(int* ids);
  int ctrl_console_font(int id);
  int ctrl_console_font(int* ids);
  int ctrl_bold_font(int id);
  int ctrl_bold_font(int* ids);
  int ctrl_italic_font(int id);
  int ctrl_italic_font(int* ids);
  int ctrl_small_font(int id);
  int ctrl_small_font(int* ids);
  int ctrl_small_narrow_font(int id);
  int ctrl_small_narrow_font(int* ids);
  int ctrl_mono_font(int id);
  int ctrl_mono_font(int* ids);
  int ctrl_small_mono_font(int id);
  int ctrl_small_mono_font(int* ids);
  int ctrl_x_small_mono_font(int id);
  int ctrl_x_small_mono_font(int* ids);
  int ctrl_wingding_font(int id);
  int ctrl_wingding_font(int* ids);
  int ctrl_webding_font(int id);
  int ctrl_webding_font(int* ids);
  int ctrl_font_sample(int id, const char* face, int size, uint32_t style, int slot);
  int ctrl_show_border(int id);
  int ctrl_hide_border(int id);
  int more_button_setup(int id);
  int more_button_toggle(int id);
  int more_button_open(int id);
  int more_button_close(int id);

  // Field reports: the message shown, then code ORed with 0x80000000.
  int report_syntax_error(int code, const char* field);
  int report_required_error(int code, const char* field);

  // Control shortcuts: the wrappers of control_wrappers.h on hw_page.
  int bc_get(int id);
  int bc_get_text(int id, char* buffer);
  int bc_highlight(int id, int state);
  int bc_set(int id, int state);
  int bc_set_text(int id, const char* text);
  int bc_set_bitmap(int id, void* bitmap);
  int bc_drop_menu(int id, win::HMENU__* menu);

  int cb_add_string(int id, const char* text);
  int cb_delete_string(int id, int index);
  int cb_find_string(int id, const char* text);
  int cb_find_string_section(int id, const char* word);
  int cb_get_edit_select(int id, int* start, int* end);
  int cb_get_edit_text(int id, char* buffer, int size, int flags = 0);
  int cb_get_edit_text_utf(int id, char* buffer, int size, int flags = 0);
  int cb_get_field(int id, const char* name, char* text, int size, int flags, void* value);
  int cb_get_field_utf(int id, const char* name, char* text, int size, int flags, void* value);
  int cb_get_lb_current_selection(int id);
  int cb_get_lb_current_selection(int id, char* buffer);
  int cb_get_lb_item_count(int id);
  int cb_get_lb_item(int id, int index, char* buffer);
  int cb_get_lb_text_size(int id, int index);
  int cb_get_lb_width(int id);
  int cb_insert_string(int id, int index, const char* text);
  int cb_limit_edit_size(int id, int count);
  int cb_load_folder(int id, uint32_t attributes, const char* pattern);
  int cb_load_list(int id, const char* list);
  int cb_load_list(int id, const char* const* array);
  int cb_load_list(int id, int first_string_id);
  int cb_load_list(HINSTANCE module, int id, int first_string_id);
  int cb_load_list(int id, xStringPool* pool);
  int cb_load_list_ini(int id, const char* file, const char* section, const char* key_format);
  int cb_reset(int id);
  int cb_select_lb_item(int id, int index);
  int cb_select_lb_string(int id, int start, const char* text);
  int cb_select_lb_string_exact(int id, int start, const char* text);
  int cb_set_edit_text(int id, const char* text);
  int cb_set_edit_text(int id, int number);
  int cb_set_edit_text_utf(int id, const char* text);
  int cb_set_edit_caret(int id, int position);
  int cb_set_edit_select(int id, int start, int end);
  int cb_set_lb_width(int id, int width);
  int cb_get_select(int id, char* text, const char* name, int flags);
  int cb_show_listbox(int id, int show);

  int lb_add_string(int id, const char* text);
  int lb_delete_string(int id, int index);
  int lb_find_string(int id, const char* text);
  int lb_get_current_selection(int id);
  int lb_get_current_selection(int id, char* buffer);
  int lb_get_item_count(int id);
  int lb_get_item_size(int id, int index);
  int lb_get_item_text(int id, int index, char* buffer);
  int lb_insert_string(int id, int index, const char* text);
  int lb_load_folder(int id, uint32_t attributes, const char* pattern);
  int lb_load_list(int id, const char* list);
  int lb_load_list(int id, const char* const* array);
  int lb_load_list(int id, int first_string_id);
  int lb_load_list(HINSTANCE module, int id, int first_string_id);
  int lb_multi_get_select_count(int id);
  int lb_multi_get_select_list(int id, int max, int* indexes);
  int lb_multi_select_set_state(int id, int state, int index);
  int lb_multi_select_test(int id, int index);
  int lb_replace_string(int id, int index, const char* text);
  int lb_reset(int id);
  int lb_select(int id, int index);
  int lb_select_pair(int id, int index);
  int lb_select_string(int id, int start, const char* text);
  int lb_set_caret(int id, int index);
  int lb_set_tab_stops(int id, const int* stops);

  int tc_get(int id, char* buffer, int size, int flags = 0);
  int tc_get(int id, wchar16* buffer, int size, int flags = 0);
  int tc_get(int id, int* number);
  int tc_get(int id, xStringPool* pool);
  int tc_get_utf(int id, char* buffer, int size, int flags = 0);
  int tc_get_field(int id, const char* name, char* text, int size, int flags, void* value);
  int tc_get_field_utf(int id, const char* name, char* text, int size, int flags, void* value);
  int tc_get_select(int id, int* start, int* end);
  int tc_select_reset(int id);
  int tc_select_text(int id, int start, int end);
  int tc_set(int id, const char* text);
  int tc_set(int id, const wchar16* text);
  int tc_set(int id, int number);
  int tc_set_utf(int id, const char* text);
  int tc_set_caret(int id, int position);
  int tc_set_password_character(int id, int character);
  int tc_set_readonly(int id, int flag);
  int tc_range_check(int id, const char* name, const char* text, int minimum, int maximum, int* out = nullptr);
  int tc_printf(int id, const char* format, ...) __attribute__((format(printf, 3, 4)));
  int tc_get_size(int id);
  int tc_insert_string(int id, const char* text);
  int cb_edit_insert_string(int id, const char* text);

  // Rich edit controls.
  int re_get_text(int id, char* buffer, int size);
  int re_get_rtf(int id, char* buffer, int size);
  // The EM_STREAMOUT callback of re_get_rtf; the cookie is its buffer record.
  static uint32_t re_get_rtf_callback(uint64_t cookie, uint8_t* data, int32_t count, int32_t* done);
  int re_set_rtf(int id, const char* text);
  int re_set_text(int id, const char* text);
  int re_set_text_mode(int id, int mode);

  HWND udc_get_buddy(int id);
  int udc_get_position(int id, int* position);
  int udc_get_range(int id, int* lower, int* upper);
  int udc_set_buddy(int id, HWND buddy);
  int udc_set_position(int id, int position);
  int udc_set_range(int id, int upper, int lower);

  int dtc_get_range(int id, SYSTEMTIME* two_records);
  int dtc_get_value(int id, SYSTEMTIME* value);
  int dtc_set_format(int id, const char* format);
  int dtc_set_range(int id, const SYSTEMTIME* minimum, const SYSTEMTIME* maximum);
  int dtc_set_value(int id, const SYSTEMTIME* value);

  int pc_set_position(int id, int position);
  int pc_set_range(int id, int minimum, int maximum);

  int ss_set_icon(int id, void* icon);
  int ss_set_image(int id, win::HBITMAP bitmap);

  // Trackbars.
  int tb_get_position(int id);
  int tb_set_position(int id, int position);
  int tb_get_range_min(int id);
  int tb_get_range_max(int id);
  int tb_set_range(int id, int minimum, int maximum);
  int tb_set_tick_frequency(int id, int frequency);
  int tb_get_line_size(int id);
  int tb_set_line_size(int id, int line);
  int tb_get_page_size(int id);
  int tb_set_page_size(int id, int page);
  int tb_get_select_range(int id, int* start, int* end);
  int tb_set_select_range(int id, int start, int end);
  int tb_clear_select_range(int id);
  int tb_clear_ticks(int id);
  int tb_set_tick_mark(int id, int position);
  int tb_get_number_of_ticks(int id);
  // The control's own array of the ticks between the two ends (number of
  // ticks less 2 entries), or null when it has none.
  uint32_t* tb_get_tick_array(int id);
  int tb_get_tick_position(int id, int index);
  int tb_get_slider_size(int id);
  int tb_set_slider_size(int id, int length);
  int tb_get_slider_rect(int id, win::RECT* rect);
  int tb_get_channel_rect(int id, win::RECT* rect);
  HWND tb_get_buddy(int id, int which);
  int tb_set_buddy(int id, int which, HWND buddy);
  HWND tb_get_tip_window(int id);
  int tb_set_tip_window(int id, HWND tip);
  int tb_set_tip_position(int id, int side);

 private:
  enum { BUTTON_ENABLE, BUTTON_DISABLE, BUTTON_SHOW, BUTTON_HIDE };
  int button_state(int id, int change);
};
