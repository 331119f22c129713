// The page library's start-up: the application record, the window classes
// "page_control" and "pc_horizontal_ruler", the cursor table shared by every
// page view and the module object "Page Control".
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/app_record.h"
#include "Platform/win/win_defs.h"

class script;
struct sp_call_s;
struct sl_dll_session_s;
struct gtm_s_entry_s;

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
  // The "Page Control" script group (group code 0x4A): registers the name
  // table with the script engine once. Always 0.
  static int script_register();
  // The function codes of the group's name table.
  enum : uint32_t {
    PageControlGetCaret = 0x4A000001,
    PageControlGetCaretX = 0x4A000002,
    PageControlGetCaretY = 0x4A000003,
    PageControlGetClickData = 0x4A000004,
    PageControlGetContext = 0x4A000005,
    PageControlGetEditCount = 0x4A000006,
    PageControlSeEditCount = 0x4A000007,
    PageControlGetEditObject = 0x4A000008,
    PageControlGetHTMLContext = 0x4A000009,
    PageControlGetNavTarget = 0x4A000011,
    PageControlGetNavURI = 0x4A000012,
    PageControlGetOptions = 0x4A000013,
    PageControlGetSelectArea = 0x4A000014,
    PageControlGetSelectArray = 0x4A000015,
    PageControlGetSelectClue = 0x4A000016,
    PageControlGetSelectMode = 0x4A000017,
    PageControlGetText = 0x4A000018,
    PageControlRunCommand = 0x4A000019,
    PageControlSetBasePath = 0x4A000021,
    PageControlSetCaret = 0x4A000022,
    PageControlSetDTD = 0x4A000023,
    PageControlSetOptions = 0x4A000024,
    PageControlSetStatusControl = 0x4A000025,
    PageControlSetText = 0x4A000026,
    PageControlSetWidth = 0x4A000027,
    PageControlSetZoom = 0x4A000028,
  };
  // The name table, ended by a row with an empty name.
  static const gtm_s_entry_s* script_function_table();
  // The handler of a code; any other code answers 0.
  static int script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call);
  // The handlers, each (script, call) -> the result of setting the call's
  // answer, or the engine's parameter error.
  static int sk_page_control_get_caret(script* owner, sp_call_s* call);
  static int sk_page_control_get_caret_x(script* owner, sp_call_s* call);
  static int sk_page_control_get_caret_y(script* owner, sp_call_s* call);
  static int sk_page_control_get_click_data(script* owner, sp_call_s* call);
  static int sk_page_control_get_context(script* owner, sp_call_s* call);
  static int sk_page_control_get_edit_count(script* owner, sp_call_s* call);
  static int sk_page_control_get_html_context(script* owner, sp_call_s* call);
  static int sk_page_control_get_nav_target(script* owner, sp_call_s* call);
  static int sk_page_control_get_nav_uri(script* owner, sp_call_s* call);
  static int sk_page_control_get_options(script* owner, sp_call_s* call);
  static int sk_page_control_get_sel_area(script* owner, sp_call_s* call);
  static int sk_page_control_get_sel_array(script* owner, sp_call_s* call);
  static int sk_page_control_get_sel_clue(script* owner, sp_call_s* call);
  static int sk_page_control_get_sel_mode(script* owner, sp_call_s* call);
  static int sk_page_control_get_text(script* owner, sp_call_s* call);
  static int sk_page_control_run_command(script* owner, sp_call_s* call);
  static int sk_page_control_set_base_path(script* owner, sp_call_s* call);
  static int sk_page_control_set_caret(script* owner, sp_call_s* call);
  static int sk_page_control_set_dtd(script* owner, sp_call_s* call);
  static int sk_page_control_set_options(script* owner, sp_call_s* call);
  static int sk_page_control_set_status_control(script* owner, sp_call_s* call);
  static int sk_page_control_set_text(script* owner, sp_call_s* call);
  static int sk_page_control_set_width(script* owner, sp_call_s* call);
  static int sk_page_control_set_zoom(script* owner, sp_call_s* call);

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
