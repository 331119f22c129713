// The dialog page's control shortcuts: each calls the control wrapper of
// the same name with the page's window, reports shown (quiet flag 0).
#include <cstdarg>
#include <cstdio>

#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/dialog_page.h"

int dialog_page::bc_get(int id) { return bc::get(hw_page, id); }
int dialog_page::bc_get_text(int id, char* buffer) { return bc::get_text(hw_page, id, buffer); }
int dialog_page::bc_highlight(int id, int state) { return bc::highlight(hw_page, id, state); }
int dialog_page::bc_set(int id, int state) { return bc::set(hw_page, id, state); }
int dialog_page::bc_set_text(int id, const char* text) { return bc::set_text(hw_page, id, text); }
int dialog_page::bc_set_bitmap(int id, void* bitmap) { return bc::set_bitmap(hw_page, id, bitmap); }
int dialog_page::bc_drop_menu(int id, win::HMENU__* menu) { return bc::drop_menu(hw_page, id, menu); }
int dialog_page::cb_add_string(int id, const char* text) { return cb::add_string(hw_page, id, text); }
int dialog_page::cb_delete_string(int id, int index) { return cb::delete_string(hw_page, id, index); }
int dialog_page::cb_find_string(int id, const char* text) { return cb::find_string(hw_page, id, text); }
int dialog_page::cb_find_string_section(int id, const char* word) { return cb::find_string_section(hw_page, id, word); }
int dialog_page::cb_get_edit_select(int id, int* start, int* end) {
  return cb::get_edit_select(hw_page, id, start, end);
}
int dialog_page::cb_get_edit_text(int id, char* buffer, int size, int flags) {
  return cb::get_edit_text(hw_page, id, buffer, size, flags);
}
int dialog_page::cb_get_edit_text_utf(int id, char* buffer, int size, int flags) {
  return cb::get_edit_text_utf(hw_page, id, buffer, size, flags);
}
int dialog_page::cb_get_field(int id, const char* name, char* text, int size, int flags, void* value) {
  return cb::get_field(hw_page, id, name, text, size, flags, value);
}
int dialog_page::cb_get_field_utf(int id, const char* name, char* text, int size, int flags, void* value) {
  return cb::get_field_utf(hw_page, id, name, text, size, flags, value);
}
int dialog_page::cb_get_lb_current_selection(int id) { return cb::get_lb_current_selection(hw_page, id); }
int dialog_page::cb_get_lb_current_selection(int id, char* buffer) {
  return cb::get_lb_current_selection(hw_page, id, buffer);
}
int dialog_page::cb_get_lb_item_count(int id) { return cb::get_lb_item_count(hw_page, id); }
int dialog_page::cb_get_lb_item(int id, int index, char* buffer) { return cb::get_lb_item(hw_page, id, index, buffer); }
int dialog_page::cb_get_lb_text_size(int id, int index) { return cb::get_lb_text_size(hw_page, id, index); }
int dialog_page::cb_get_lb_width(int id) { return cb::get_lb_width(hw_page, id); }
int dialog_page::cb_insert_string(int id, int index, const char* text) {
  return cb::insert_string(hw_page, id, index, text);
}
int dialog_page::cb_limit_edit_size(int id, int count) { return cb::limit_edit_size(hw_page, id, count); }
int dialog_page::cb_load_folder(int id, uint32_t attributes, const char* pattern) {
  return cb::load_folder(hw_page, id, attributes, pattern);
}
int dialog_page::cb_load_list(int id, const char* list) { return cb::load_list(hw_page, id, list); }
int dialog_page::cb_load_list(int id, const char* const* array) { return cb::load_list(hw_page, id, array); }
int dialog_page::cb_load_list(int id, int first_string_id) { return cb::load_list(hw_page, id, first_string_id); }
int dialog_page::cb_load_list(HINSTANCE module, int id, int first_string_id) {
  return cb::load_list(module, hw_page, id, first_string_id);
}
int dialog_page::cb_load_list(int id, xStringPool* pool) { return cb::load_list(hw_page, id, pool); }
int dialog_page::cb_load_list_ini(int id, const char* file, const char* section, const char* key_format) {
  return cb::load_list_ini(hw_page, id, file, section, key_format);
}
int dialog_page::cb_reset(int id) { return cb::reset(hw_page, id); }
int dialog_page::cb_select_lb_item(int id, int index) { return cb::select_lb_item(hw_page, id, index); }
int dialog_page::cb_select_lb_string(int id, int start, const char* text) {
  return cb::select_lb_string(hw_page, id, start, text);
}
int dialog_page::cb_select_lb_string_exact(int id, int start, const char* text) {
  return cb::select_lb_string_exact(hw_page, id, start, text);
}
int dialog_page::cb_set_edit_text(int id, const char* text) { return cb::set_edit_text(hw_page, id, text); }
int dialog_page::cb_set_edit_text(int id, int number) { return cb::set_edit_text(hw_page, id, number); }
int dialog_page::cb_set_edit_text_utf(int id, const char* text) { return cb::set_edit_text_utf(hw_page, id, text); }
int dialog_page::cb_set_edit_caret(int id, int position) { return cb::set_edit_caret(hw_page, id, position); }
int dialog_page::cb_set_edit_select(int id, int start, int end) { return cb::set_edit_select(hw_page, id, start, end); }
int dialog_page::cb_set_lb_width(int id, int width) { return cb::set_lb_width(hw_page, id, width); }
int dialog_page::cb_get_select(int id, char* text, const char* name, int flags) {
  return cb::get_select(hw_page, id, text, name, flags);
}
int dialog_page::cb_show_listbox(int id, int show) { return cb::show_lb(hw_page, id, show); }
int dialog_page::lb_add_string(int id, const char* text) { return lb::add_string(hw_page, id, text); }
int dialog_page::lb_delete_string(int id, int index) { return lb::delete_string(hw_page, id, index); }
int dialog_page::lb_find_string(int id, const char* text) { return lb::find_string(hw_page, id, text); }
int dialog_page::lb_get_current_selection(int id) { return lb::get_current_selection(hw_page, id); }
int dialog_page::lb_get_current_selection(int id, char* buffer) {
  return lb::get_current_selection(hw_page, id, buffer);
}
int dialog_page::lb_get_item_count(int id) { return lb::get_item_count(hw_page, id); }
int dialog_page::lb_get_item_size(int id, int index) { return lb::get_item_size(hw_page, id, index); }
int dialog_page::lb_get_item_text(int id, int index, char* buffer) {
  return lb::get_item_text(hw_page, id, index, buffer);
}
int dialog_page::lb_insert_string(int id, int index, const char* text) {
  return lb::insert_string(hw_page, id, index, text);
}
int dialog_page::lb_load_folder(int id, uint32_t attributes, const char* pattern) {
  return lb::load_folder(hw_page, id, attributes, pattern);
}
int dialog_page::lb_load_list(int id, const char* list) { return lb::load_list(hw_page, id, list); }
int dialog_page::lb_load_list(int id, const char* const* array) { return lb::load_list(hw_page, id, array); }
int dialog_page::lb_load_list(int id, int first_string_id) { return lb::load_list(hw_page, id, first_string_id); }
int dialog_page::lb_load_list(HINSTANCE module, int id, int first_string_id) {
  return lb::load_list(module, hw_page, id, first_string_id);
}
int dialog_page::lb_multi_get_select_count(int id) { return lb::multi_get_select_count(hw_page, id); }
int dialog_page::lb_multi_get_select_list(int id, int max, int* indexes) {
  return lb::multi_get_select_list(hw_page, id, max, indexes);
}
int dialog_page::lb_multi_select_set_state(int id, int state, int index) {
  return lb::multi_select_set_state(hw_page, id, state, index);
}
int dialog_page::lb_multi_select_test(int id, int index) { return lb::multi_select_test(hw_page, id, index); }
int dialog_page::lb_replace_string(int id, int index, const char* text) {
  return lb::replace_string(hw_page, id, index, text);
}
int dialog_page::lb_reset(int id) { return lb::reset(hw_page, id); }
int dialog_page::lb_select(int id, int index) { return lb::select(hw_page, id, index); }
int dialog_page::lb_select_pair(int id, int index) { return lb::select_pair(hw_page, id, index); }
int dialog_page::lb_select_string(int id, int start, const char* text) {
  return lb::select_string(hw_page, id, start, text);
}
int dialog_page::lb_set_caret(int id, int index) { return lb::set_caret(hw_page, id, index); }
int dialog_page::lb_set_tab_stops(int id, const int* stops) { return lb::set_tab_stops(hw_page, id, stops); }
int dialog_page::tc_get(int id, char* buffer, int size, int flags) { return tc::get(hw_page, id, buffer, size, flags); }
int dialog_page::tc_get(int id, wchar16* buffer, int size, int flags) {
  return tc::get(hw_page, id, buffer, size, flags);
}
int dialog_page::tc_get(int id, int* number) { return tc::get(hw_page, id, number); }
int dialog_page::tc_get(int id, xStringPool* pool) { return tc::get(hw_page, id, pool); }
int dialog_page::tc_get_utf(int id, char* buffer, int size, int flags) {
  return tc::get_utf(hw_page, id, buffer, size, flags);
}
int dialog_page::tc_get_field(int id, const char* name, char* text, int size, int flags, void* value) {
  return tc::get_field(hw_page, id, name, text, size, flags, value);
}
int dialog_page::tc_get_field_utf(int id, const char* name, char* text, int size, int flags, void* value) {
  return tc::get_field_utf(hw_page, id, name, text, size, flags, value);
}
int dialog_page::tc_get_select(int id, int* start, int* end) { return tc::get_select(hw_page, id, start, end); }
int dialog_page::tc_select_reset(int id) { return tc::select_reset(hw_page, id); }
int dialog_page::tc_select_text(int id, int start, int end) { return tc::select_text(hw_page, id, start, end); }
int dialog_page::tc_set(int id, const char* text) { return tc::set(hw_page, id, text); }
int dialog_page::tc_set(int id, const wchar16* text) { return tc::set(hw_page, id, text); }
int dialog_page::tc_set(int id, int number) { return tc::set(hw_page, id, number); }
int dialog_page::tc_set_utf(int id, const char* text) { return tc::set_utf(hw_page, id, text); }
int dialog_page::tc_set_caret(int id, int position) { return tc::set_caret(hw_page, id, position); }
int dialog_page::tc_set_password_character(int id, int character) {
  return tc::set_password_character(hw_page, id, character);
}
int dialog_page::tc_set_readonly(int id, int flag) { return tc::set_readonly(hw_page, id, flag); }
int dialog_page::tc_range_check(int id, const char* name, const char* text, int minimum, int maximum, int* out) {
  return tc::range_check(hw_page, id, name, text, minimum, maximum, out);
}
HWND dialog_page::udc_get_buddy(int id) { return udc::get_buddy(hw_page, id); }
int dialog_page::udc_get_position(int id, int* position) { return udc::get_position(hw_page, id, position); }
int dialog_page::udc_get_range(int id, int* lower, int* upper) { return udc::get_range(hw_page, id, lower, upper); }
int dialog_page::udc_set_buddy(int id, HWND buddy) { return udc::set_buddy(hw_page, id, buddy); }
int dialog_page::udc_set_position(int id, int position) { return udc::set_position(hw_page, id, position); }
int dialog_page::udc_set_range(int id, int upper, int lower) { return udc::set_range(hw_page, id, upper, lower); }
int dialog_page::dtc_get_range(int id, SYSTEMTIME* two_records) { return dtc::get_range(hw_page, id, two_records); }
int dialog_page::dtc_get_value(int id, SYSTEMTIME* value) { return dtc::get_value(hw_page, id, value); }
int dialog_page::dtc_set_format(int id, const char* format) { return dtc::set_format(hw_page, id, format); }
int dialog_page::dtc_set_range(int id, const SYSTEMTIME* minimum, const SYSTEMTIME* maximum) {
  return dtc::set_range(hw_page, id, minimum, maximum);
}
int dialog_page::dtc_set_value(int id, const SYSTEMTIME* value) { return dtc::set_value(hw_page, id, value); }
int dialog_page::pc_set_position(int id, int position) { return pc::set_position(hw_page, id, position); }
int dialog_page::pc_set_range(int id, int minimum, int maximum) { return pc::set_range(hw_page, id, minimum, maximum); }

int dialog_page::tc_printf(int id, const char* format, ...) {
  char text[2048];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format ? format : "", arguments);
  va_end(arguments);
  return tc::set(hw_page, id, static_cast<const char*>(text));
}
