// The module class of the dialog library: its start-up with the program's
// application record, the registration of the library's 21 window classes,
// and its shutdown. Every part of the library reads the application's
// folders and shared objects through `dialog_module::app`.
#pragma once
#include <cstdint>

#include "FrameWork/Dialog/grid/dialog_script_table.h"
#include "Platform/win_types.h"

struct dll_control_s;
struct gtm_s_entry_s;
struct sl_dll_session_s;
struct sp_call_s;
class script;
class sl_hook_control;

class dialog_module {
 public:
  // The library's start-up: 0, or ERROR_PARAMETER (after the box) for a
  // record that is not an application record. A second call keeps the new
  // record and registers nothing again. The window classes are left to the
  // window layer, which registers them when a window or a lookup first
  // needs one of them: a class that fails to register is reported then,
  // not here.
  static int set_app_data(dll_control_s* record);
  // Copies the whole record in use (the library's default record before
  // start-up) into the caller's record; 0.
  static int get_app_data(dll_control_s* record);
  // Registers every class of the table that is not registered yet; 0.
  static int register_window_classes();
  // The shutdown: the rich-edit step undone, every class and the tooltip
  // class unregistered, the browse hook table freed. A second call does
  // nothing.
  static void dlg_dll_destroy();
  // The script group "Dialog" (group code 0x54000000): registered once; 0
  // whatever the registration answered.
  static int script_register();
  // The group's name table, ended by an empty name, and its dispatcher: a
  // code outside the table answers 0 and leaves the call alone.
  static const gtm_s_entry_s* script_function_table();
  static int script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call);
  // The handlers, one per function of the group (dialog_script_table.h).
#define DIALOG_SCRIPT_HANDLER(name, code, handler) static int sk_##handler(script* owner, sp_call_s* call);
  DIALOG_SCRIPT_FUNCTIONS(DIALOG_SCRIPT_HANDLER)
#undef DIALOG_SCRIPT_HANDLER

  // The Browse functions' filter syntax ("description|pattern&...") turned
  // into a filter list in place: 0, or ERROR_SYNTAX at a separator out of
  // order (which stays in the text).
  static int sk_translate_filters(char* text);

  // The record in use and the library's own module handle (the owner of
  // its string table and dialog templates).
  static dll_control_s* app();
  static HINSTANCE instance();

  // The class table, in registration order.
  static int window_class_count();
  static const char* window_class_name(int index);
  // The class's atom, registering the classes first when they are still
  // to come; 0 after the shutdown.
  static uint16_t window_class_atom(int index);
  // 1 once start-up found the rich-edit classes available (registered, or
  // still to be registered by the window layer).
  static int rich_edit_loaded();

  // The browse functions' script hook table (null until a script sets a
  // hook) and the tooltip code's class atom (0 while not registered); the
  // shutdown frees and unregisters them.
  static sl_hook_control* hook_table;
  static uint16_t tooltip_atom;
};
