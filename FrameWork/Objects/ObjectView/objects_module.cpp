// The embedded-object library's module: the window class registered while
// the library is loaded, the start-up that names the settings and module
// objects "Object View" and lists the file types whose control exists.
#include <cstdio>
#include <cstring>

#include "FrameWork/Objects/ObjectView/object_view.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/dll_settings.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"

namespace {

constexpr char LIBRARY_FILE_NAME[] = "qvxobject.dll";
constexpr char MODULE_NAME[] = "Object View";

dll_control module_object;
dll_settings settings_object;
dll_control_s* kept_record = nullptr;

// The class exists from the library's load to its unload.
struct library_life {
  library_life() { object_view::register_class(); }
  ~library_life() { object_view::unregister_class(); }
} life;

// Step 4: the types whose control exists, PDF before Flash, in both of the
// module's tables for opening.
void list_open_types(dll_control* module) {
  std::memset(module->open_types, 0, sizeof module->open_types);
  std::memset(module->open_types_fallback, 0, sizeof module->open_types_fallback);
  int next = 0;
  if (objects::is_reader_available()) {
    module->open_types[next] = module->open_types_fallback[next] = FT_PDF;
    ++next;
  }
  if (objects::is_flash_available()) module->open_types[next] = module->open_types_fallback[next] = FT_FLASH;
}

}  // namespace

dll_control_s* objects::app() { return kept_record != nullptr ? kept_record : support::app(); }

dll_control* objects::module() { return &module_object; }

int objects::is_reader_available() { return afxportal::is_available(afxportal::FT_PDF); }

int objects::is_flash_available() { return afxportal::is_available(afxportal::FT_FLASH); }

int objects::set_app_data(dll_control_s* record) {
  // 1. The record, checked by the shared start-up before anything is kept.
  int result = support::check_app_record(record, LIBRARY_FILE_NAME);
  if (result < 0) return result;
  // 2. The settings object, which keeps the defaults.
  kept_record = record;
  if (settings_object.name[0] == 0) {
    std::snprintf(settings_object.name, sizeof settings_object.name, "%s", MODULE_NAME);
    app_settings::register_dll(&settings_object);
  }
  // 3. to 5. The module object with its types and view type, entered once.
  list_open_types(&module_object);
  module_object.view_type = OBJECT_VIEW_TYPE;
  return module_object.start(record, LIBRARY_FILE_NAME, MODULE_NAME, reinterpret_cast<const void*>(&objects::set_app_data),
                             DLL_VERSION_WORD);
}
