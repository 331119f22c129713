// The font library's start-up: the module object "Font" and the script
// group with its object release and description.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Font/script/font_script.h"
#include "FrameWork/Font/substitution/font_sub_table.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_names.h"

namespace {

constexpr const char* LIBRARY_FILE_NAME = "qvxfont.dll";
constexpr const char* MODULE_NAME = "Font";
constexpr uint32_t MODULE_VERSION = 0x00620006;

dll_control module_object;
dll_control_s* kept_record = nullptr;

int session_end_nothing(sl_dll_session_s*) { return 0; }

}  // namespace

dll_control_s* font_dll::app() { return kept_record != nullptr ? kept_record : support::app(); }

int font_dll::set_app_data(dll_control_s* record) {
  int result = module_object.start(record, LIBRARY_FILE_NAME, MODULE_NAME,
                                   reinterpret_cast<const void*>(&font_dll::set_app_data), MODULE_VERSION);
  if (result < 0) return result;
  kept_record = record;
  script_register();
  return 0;
}

void font_dll::dll_destroy() {}

int font_dll::script_register() {
  script::dll_register_group({GROUP_CODE, nullptr, MODULE_NAME, nullptr, &session_end_nothing, &script_object_release,
                              &script_get_object_description, &script_function_dispatch, function_image()});
  return 0;
}

int font_dll::script_object_release(sl_dll_session_s* session, int handle_index) {
  if (session == nullptr || session->owner == nullptr) return 0;
  sl_handle_s* entry = session->owner->handles.table.at(handle_index);
  if (entry == nullptr || entry->object == nullptr || entry->type != FONT_SUB_OBJECT) return 0;
  if (entry->flags & SL_HANDLE_NOT_OWNED) return 0;
  delete static_cast<font_sub_table*>(entry->object);
  entry->object = nullptr;
  return 0;
}

int font_dll::script_get_object_description(sl_dll_session_s*, int object_type, char* text) {
  if (text == nullptr) return 0;
  std::strcpy(text, object_type == FONT_SUB_OBJECT ? "Font Substitution Object" : "");
  return 0;
}

font_sub_table* font_dll::script_find_font_sub_table(script* owner, void* handle) {
  if (owner == nullptr || handle == nullptr) return nullptr;
  return static_cast<font_sub_table*>(owner->find_object(handle, FONT_SUB_OBJECT));
}
