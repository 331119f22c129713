// The font library's start-up and its script group "Font" (0x55):
// Unicode-to-ASCII conversion through the character-set tables and font
// substitution tables as script objects.
#pragma once
#include <cstdint>

#include "FrameWork/Support/strings/token_table.h"

struct dll_control_s;
struct sl_dll_session_s;
struct sp_call_s;
class script;
class font_sub_table;

class font_dll {
 public:
  static constexpr uint32_t GROUP_CODE = 0x55000000;
  static constexpr int FONT_SUB_OBJECT = 0x55000001;

  // 0, or ERROR_PARAMETER (after the box) for a record that is not an
  // application record.
  static int set_app_data(dll_control_s* record);
  static void dll_destroy();
  static int script_register();
  static int script_object_release(sl_dll_session_s* session, int handle_index);
  static int script_get_object_description(sl_dll_session_s* session, int object_type, char* text);
  static font_sub_table* script_find_font_sub_table(script* owner, void* handle);
  static int script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call);
  // The record kept by the start-up; the base library's before it.
  static dll_control_s* app();
  // The name table, ended by an empty row.
  static const gtm_s_entry_s* function_table();
  // The same names as the image the group registers.
  static const gtm::sorted_image_s* function_image();

  static int sk_unicode_to_ascii(script* owner, sp_call_s* call);
  static int sk_conform_font_name(script* owner, sp_call_s* call);
  static int sk_create_font_sub_table(script* owner, sp_call_s* call);
  static int sk_export_font_sub_table(script* owner, sp_call_s* call);
  static int sk_is_symbol_font_name(script* owner, sp_call_s* call);
  static int sk_remove_font_modifiers(script* owner, sp_call_s* call);
};
