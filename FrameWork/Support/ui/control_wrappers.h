// The control wrappers: static classes that read and set the controls of a
// dialog or page by owner window and control id, one class per kind of
// control, answering in the system's result codes and reporting Windows
// refusals through mb (a trailing quiet flag silences the reports).
#pragma once
#include <cstdint>

#include "Platform/win_types.h"

class xStringPool;
namespace win {
struct HMENU__;
}

class bc {
 public:
  static int get(HWND dialog, int id);
  static int set(HWND dialog, int id, int state);
  static int highlight(HWND dialog, int id, int state);
  static int set_bitmap(HWND dialog, int id, void* bitmap);
  static int set_icon(HWND dialog, int id, void* icon);
  static int get_text(HWND dialog, int id, char* buffer);
  static int set_text(HWND dialog, int id, const char* text);
  static int drop_menu(HWND dialog, int id, win::HMENU__* menu);
  static int drop_menu(HWND dialog, int id, HINSTANCE module, const char* menu_name, const int* gray_ids,
                       const int* check_ids);
};

class sc {
 public:
  static int get_text(HWND dialog, int id, char* buffer, int size);
  static int set_text(HWND dialog, int id, const char* text);
  static int set_bitmap(HWND dialog, int id, void* bitmap);
  static int set_icon(HWND dialog, int id, void* icon);
};

class cb {
 public:
  static int add_string(HWND dialog, int id, const char* text, int quiet = 0);
  static int insert_string(HWND dialog, int id, int index, const char* text);
  static int delete_string(HWND dialog, int id, int index, int quiet = 0);
  static int find_string(HWND dialog, int id, const char* text);
  static int find_string_section(HWND dialog, int id, const char* word);
  static int get_edit_select(HWND dialog, int id, int* start, int* end);
  static int get_edit_text(HWND dialog, int id, char* buffer, int size, int flags = 0);
  static int get_edit_text_utf(HWND dialog, int id, char* buffer, int size, int flags = 0);
  static int get_lb_current_selection(HWND dialog, int id);
  static int get_lb_current_selection(HWND dialog, int id, char* buffer);
  static int get_lb_item_count(HWND dialog, int id);
  static int get_lb_item(HWND dialog, int id, int index, char* buffer);
  static int get_lb_text_size(HWND dialog, int id, int index);
  static int get_lb_width(HWND dialog, int id);
  static int set_lb_width(HWND dialog, int id, int width);
  static int limit_edit_size(HWND dialog, int id, int count);
  static int load_folder(HWND dialog, int id, uint32_t attributes, const char* pattern);
  static int load_list(HWND dialog, int id, const char* list);
  static int load_list(HWND dialog, int id, const char* const* array);
  static int load_list(HINSTANCE module, HWND dialog, int id, int first_string_id);
  static int load_list(HWND dialog, int id, int first_string_id);
  static int load_list(HWND dialog, int id, xStringPool* pool);
  static int load_list_ini(HWND dialog, int id, const char* file, const char* section, const char* key_format);
  static int reset(HWND dialog, int id);
  static int select_lb_item(HWND dialog, int id, int index, int quiet = 0);
  static int select_lb_string(HWND dialog, int id, int start, const char* text);
  static int select_lb_string_exact(HWND dialog, int id, int start, const char* text);
  static int set_edit_text(HWND dialog, int id, const char* text);
  static int set_edit_text(HWND dialog, int id, int number);
  static int set_edit_text_utf(HWND dialog, int id, const char* text);
  static int set_edit_caret(HWND dialog, int id, int position);
  static int set_edit_select(HWND dialog, int id, int start, int end);
  static int show_lb(HWND dialog, int id, int show);
  // Field readers (field_readers.cpp): the combo box's text is its edit part's.
  static int get_field(HWND dialog, int id, const char* name, char* text, int size, int flags, void* value);
  static int get_field_utf(HWND dialog, int id, const char* name, char* text, int size, int flags, void* value);
  // The selected item: its index, 0 with nothing selected, or ERROR_SOFT
  // after a refusal (flags bit 0 required, bit 1 item 0 is a prompt). The
  // item's text (cut to 1,023 characters) goes to `text` when given.
  static int get_select(HWND dialog, int id, char* text, const char* name, int flags);
};

class ipac {
 public:
  static int clear(HWND dialog, int id);
  static int get_address(HWND dialog, int id, uint32_t* address);
  static int set_address(HWND dialog, int id, uint32_t address);
  static int is_blank(HWND dialog, int id);
  static int set_focus(HWND dialog, int id, int field);
  static int set_range(HWND dialog, int id, uint16_t range);
};

class lb {
 public:
  static int add_string(HWND dialog, int id, const char* text, int quiet = 0);
  static int insert_string(HWND dialog, int id, int index, const char* text, int quiet = 0);
  static int delete_string(HWND dialog, int id, int index, int quiet = 0);
  static int replace_string(HWND dialog, int id, int index, const char* text);
  static int find_string(HWND dialog, int id, const char* text);
  static int get_current_selection(HWND dialog, int id);
  static int get_current_selection(HWND dialog, int id, char* buffer);
  static int get_item_count(HWND dialog, int id);
  static int get_item_size(HWND dialog, int id, int index);
  static int get_item_text(HWND dialog, int id, int index, char* buffer);
  static int load_folder(HWND dialog, int id, uint32_t attributes, const char* pattern, int quiet = 0);
  static int load_list(HWND dialog, int id, const char* list);
  static int load_list(HWND dialog, int id, const char* const* array);
  static int load_list(HINSTANCE module, HWND dialog, int id, int first_string_id);
  static int load_list(HWND dialog, int id, int first_string_id);
  static int multi_get_select_count(HWND dialog, int id);
  static int multi_get_select_list(HWND dialog, int id, int max, int* indexes);
  static int multi_select_set_state(HWND dialog, int id, int state, int index);
  static int multi_select_test(HWND dialog, int id, int index);
  static int reset(HWND dialog, int id);
  static int select(HWND dialog, int id, int index);
  static int select_pair(HWND dialog, int id, int index);
  static int select_string(HWND dialog, int id, int start, const char* text);
  static int set_caret(HWND dialog, int id, int index);
  static int set_tab_stops(HWND dialog, int id, const int* stops);
};

class pc {
 public:
  static int set_position(HWND dialog, int id, int position);
  static int set_range(HWND dialog, int id, int minimum, int maximum);
};

class prg {
 public:
  static int set_position(HWND dialog, int id, int position);
  static int set_range(HWND dialog, int id, int minimum, int maximum);
};

class sb {
 public:
  static int get_position(HWND dialog, int id);
  static int get_track(HWND dialog, int id);
  static int set_position(HWND dialog, int id, int position);
  static int set_range(HWND dialog, int id, int maximum);
  static int set_page_size(HWND dialog, int id, int page);
};

class tab {
 public:
  static int add_tab(HWND dialog, int id, const char* caption);
  static int insert_tab(HWND dialog, int id, int index, const char* caption);
  static int delete_tab(HWND dialog, int id, int index);
  static int delete_all_tabs(HWND dialog, int id);
  static int get_count(HWND dialog, int id);
  static int get_selection(HWND dialog, int id);
  static int select_tab(HWND dialog, int id, int index);
};

class tc {
 public:
  static int get(HWND dialog, int id, char* buffer, int size, int flags = 0);
  static int get(HWND dialog, int id, wchar16* buffer, int size, int flags = 0);
  static int get(HWND dialog, int id, int* number);
  static int get(HWND dialog, int id, xStringPool* pool);
  static int get_utf(HWND dialog, int id, char* buffer, int size, int flags = 0);
  static int get_select(HWND dialog, int id, int* start, int* end);
  static int select_text(HWND dialog, int id, int start, int end);
  static int select_reset(HWND dialog, int id);
  static int set_caret(HWND dialog, int id, int position);
  static int set(HWND dialog, int id, const char* text);
  static int set(HWND dialog, int id, const wchar16* text);
  static int set(HWND dialog, int id, int number);
  static int set_utf(HWND dialog, int id, const char* text);
  static int printf(HWND dialog, int id, const char* format, ...);
  static int set_password_character(HWND dialog, int id, int character);
  static int set_readonly(HWND dialog, int id, int flag);

  // Field readers (field_readers.cpp): the text read, trimmed and checked by
  // the flags (bit 31 required, 30 keep blanks, 29 maximum, 28 non-zero,
  // 24 to 27 the type, 0 to 23 file checks or the maximum); 0 when
  // accepted, ERROR_SOFT after a refusal shown to the user.
  static int get_field(HWND dialog, int id, const char* name, char* text, int size, int flags, void* value);
  static int get_field_utf(HWND dialog, int id, const char* name, char* text, int size, int flags, void* value);
  static int get_field_unicode(HWND dialog, int id, const char* name, wchar16* text, int size, int flags,
                               void* value);
  // A text already read checked against a range: texts starting with "0" or
  // with "x" second are hexadecimal. The value (stored in `out`, or the
  // result without it), or ERROR_SOFT.
  static int range_check(HWND dialog, int id, const char* name, const char* text, int minimum, int maximum,
                         int* out);
};

class udc {
 public:
  static HWND get_buddy(HWND dialog, int id);
  static int set_buddy(HWND dialog, int id, HWND buddy);
  static int get_position(HWND dialog, int id, int* position);
  static int set_position(HWND dialog, int id, int position);
  static int get_range(HWND dialog, int id, int* lower, int* upper);
  static int set_range(HWND dialog, int id, int upper, int lower);
};

class dtc {
 public:
  static int get_value(HWND dialog, int id, SYSTEMTIME* value);
  static int get_value(HWND dialog, int id, char* text);
  static int get_time_value(HWND dialog, int id, char* text);
  static int set_value(HWND dialog, int id, const SYSTEMTIME* value);
  static int set_value(HWND dialog, int id, const char* text);
  static int set_time_value(HWND dialog, int id, const char* text);
  static int get_range(HWND dialog, int id, SYSTEMTIME* two_records);
  static int set_range(HWND dialog, int id, const SYSTEMTIME* minimum, const SYSTEMTIME* maximum);
  static int set_format(HWND dialog, int id, const char* format);
};
