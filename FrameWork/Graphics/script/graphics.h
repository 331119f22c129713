// The image library's start-up and its script group "Graphics" (0x57):
// Image Objects that scripts create, load, measure, resize and export.
#pragma once
#include <cstdint>

#include "FrameWork/Support/strings/token_table.h"

struct dll_control_s;
struct sl_dll_session_s;
struct sp_call_s;
class script;
class image;

class graphics {
 public:
  static constexpr uint32_t GROUP_CODE = 0x57000000;
  static constexpr int IMAGE_OBJECT = 0x57000001;

  // 0, or ERROR_PARAMETER (after the box) for a record that is not an
  // application record.
  static int set_app_data(dll_control_s* record);
  static void dll_destroy();
  // The library's process detach (at exit or unload, once a start-up ran):
  // as dll_destroy, the back end shut down and the preview class removed.
  static void process_detach();
  static int script_register();
  static int script_destroy(sl_dll_session_s* session);
  static int script_object_release(sl_dll_session_s* session, int handle_index);
  static int script_get_object_description(sl_dll_session_s* session, int object_type, char* text);
  static image* script_find_image_object(script* owner, void* handle);
  static int script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call);
  // The record kept by the start-up; the base library's before it.
  static dll_control_s* app();
  // The name table, ended by an empty row.
  static const gtm_s_entry_s* function_table();
  // The same names as the image the group registers.
  static const gtm::sorted_image_s* function_image();
  // True while "img_preview_control" is registered.
  static bool preview_class_registered();

  static int sk_image_create(script* owner, sp_call_s* call);
  static int sk_image_export(script* owner, sp_call_s* call);
  static int sk_image_export_bmp(script* owner, sp_call_s* call);
  static int sk_image_export_gif(script* owner, sp_call_s* call);
  static int sk_image_export_jpeg(script* owner, sp_call_s* call);
  static int sk_image_export_png(script* owner, sp_call_s* call);
  static int sk_image_get_colors(script* owner, sp_call_s* call);
  static int sk_image_get_height(script* owner, sp_call_s* call);
  static int sk_image_get_width(script* owner, sp_call_s* call);
  static int sk_image_load(script* owner, sp_call_s* call);
  static int sk_image_resize_percent(script* owner, sp_call_s* call);
  static int sk_image_resize_pixels(script* owner, sp_call_s* call);
};
