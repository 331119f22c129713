// The checked forwards of menu_static: each reports a missing or broken
// application object under its own name and gives its failure value.
#include "FrameWork/Support/ui/menu_static.h"

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// The application's object, or null after the internal error.
menu_support* checked(const char* name, int step = 1) {
  // The object is looked up on every call and never kept, so a menu object that is replaced or
  // removed is noticed by the next forward. Callers must test the result for null before using it.
  auto* object = static_cast<menu_support*>(support::app()->menu);
  // The pointer is tested before any member is used, and it may be null at this point, so
  // is_valid_class has to accept null.
  if (menu_support::is_valid_class(object)) return object;
  // The name and step identify the forward that failed. Nothing records the report, so each
  // further call with a bad object reports again.
  mb::internal(name, step, -1);
  return nullptr;
}

}  // namespace

// The pattern of the forwards here: on a good object its result comes back unchanged; on a failed
// check the arguments are not touched, so id and record keep their old contents and the caller
// must look at the result first.
int menu_static::find_function(const char* code, int* id, menu_function_s* record) {
  menu_support* m = checked("menu_static::find_function");
  return m ? m->find_function(code, id, record) : ERROR_CONDITION;
}

int menu_static::find_function(int id, char* code, menu_function_s* record) {
  // Both overloads report under one name, and step 2 tells this lookup by id from the lookup by
  // code.
  menu_support* m = checked("menu_static::find_function", 2);
  return m ? m->find_function(id, code, record) : ERROR_CONDITION;
}

int menu_static::get_function_description(int kind, const char* code, char* text) {
  menu_support* m = checked("menu_static::get_function_description");
  return m ? m->get_function_description(kind, code, text) : ERROR_CONDITION;
}

int menu_static::get_function_description(int kind, int id, char* text) {
  // Step 2 again marks the overload that takes an id; the one taking a code reports step 1.
  menu_support* m = checked("menu_static::get_function_description", 2);
  return m ? m->get_function_description(kind, id, text) : ERROR_CONDITION;
}

int menu_static::get_functions_in_group(const char* function_class, int* ids, int max) {
  menu_support* m = checked("menu_static::get_functions_in_group");
  // ERROR_CONDITION comes back through the same int as the object's own answer, so rule it out
  // before using the result or reading ids.
  return m ? m->get_functions_in_group(function_class, ids, max) : ERROR_CONDITION;
}

int menu_static::get_icon(int id, uint32_t which, win::HBITMAP* bitmap) {
  menu_support* m = checked("menu_static::get_icon");
  return m ? m->get_icon(id, which, bitmap) : ERROR_CONDITION;
}

int menu_static::set_quick_key_text(int position, const char* text) {
  menu_support* m = checked("menu_static::set_quick_key_text");
  return m ? m->set_quick_key_text(position, text) : ERROR_CONDITION;
}

int menu_static::get_adjusted_menu_text(int position, char* text) {
  // The buffer travels without a size, so providing enough room for the text is up to the caller.
  menu_support* m = checked("menu_static::get_adjusted_menu_text");
  return m ? m->get_adjusted_menu_text(position, text) : ERROR_CONDITION;
}

int menu_static::get_adjusted_popup_text(int position, char* text) {
  menu_support* m = checked("menu_static::get_adjusted_popup_text");
  return m ? m->get_adjusted_popup_text(position, text) : ERROR_CONDITION;
}

int menu_static::cb_add_classes(HWND dialog, int control_id, int filter) {
  menu_support* m = checked("menu_static::cb_add_classes");
  return m ? m->cb_add_classes(dialog, control_id, filter) : ERROR_CONDITION;
}

int menu_static::lb_add_functions(HWND dialog, int control_id, int filter, const char* function_class,
                                  const int* exclude) {
  menu_support* m = checked("menu_static::lb_add_functions");
  return m ? m->lb_add_functions(dialog, control_id, filter, function_class, exclude) : ERROR_CONDITION;
}

int menu_static::get_function_status(int id, uint32_t flags) {
  menu_support* m = checked("menu_static::get_function_status");
  // Status and failure share one return value; a caller that tests single bits should compare with
  // ERROR_CONDITION first.
  return m ? m->get_function_status(id, flags) : ERROR_CONDITION;
}

int menu_static::display_extensions_popup(const win::POINT* point, const char* function_class) {
  menu_support* m = checked("menu_static::display_extensions_popup");
  return m ? m->display_extensions_popup(point, function_class) : ERROR_CONDITION;
}

win::HMENU menu_static::load_menu_object(HINSTANCE module, const char* name) {
  menu_support* m = checked("menu_static::load_menu_object");
  // The result is a handle, so a failed check gives null here and not an error code, which would
  // look like a menu.
  return m ? m->load_menu_object(module, name) : nullptr;
}

int menu_static::append_file_history(win::HMENU menu, int first_id) {
  menu_support* m = checked("menu_static::append_file_history");
  // Failure is 0 here, unlike the ERROR_CONDITION of its neighbours, so the result alone does not
  // separate a failed check from a 0 returned by the object.
  return m ? m->append_file_history(menu, first_id) : 0;
}

int menu_static::present_popup_menu(win::HMENU menu, const win::POINT* point, int flags, HWND window) {
  menu_support* m = checked("menu_static::present_popup_menu");
  // The names and the argument order differ: track_popup takes the window before the flags, while
  // this forward takes the flags first. Keep the swap when changing either signature.
  return m ? m->track_popup(menu, point, window, flags) : ERROR_CONDITION;
}

// Takes the window message's parameters as they arrived. With a bad object, every such message
// brings its own error report, so a repainting window can raise many.
int menu_static::draw_item_message(HWND window, WPARAM wparam, LPARAM lparam) {
  menu_support* m = checked("menu_static::draw_item_message");
  return m ? m->draw_item_message(window, wparam, lparam) : ERROR_CONDITION;
}

int menu_static::measure_item_message(HWND window, WPARAM wparam, LPARAM lparam) {
  menu_support* m = checked("menu_static::measure_item_message");
  return m ? m->measure_item_message(window, wparam, lparam) : ERROR_CONDITION;
}

int menu_static::release_icon_cache() {
  menu_support* m = checked("menu_static::release_icon_cache");
  // Cleanup also goes through the check, so call this while the application's menu object still
  // exists; afterwards it only reports the error.
  return m ? m->release_icon_cache() : ERROR_CONDITION;
}
