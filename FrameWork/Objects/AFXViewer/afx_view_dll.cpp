// The automation library's start-up: the module object "AFX Interface",
// the script group "AFX" and its object release, description and look-ups.
#include "FrameWork/Objects/AFXViewer/afx_view_dll.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Objects/AFXViewer/ole_ie.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_names.h"
#include "Platform/automation.h"

namespace {

constexpr const char* LIBRARY_FILE_NAME = "qvxoleauto.dll";
constexpr const char* MODULE_NAME = "AFX Interface";

dll_control module_object;

sl_handle_s* entry_of(script* s, void* handle) {
  if (s == nullptr || handle == nullptr) return nullptr;
  const int index = s->find_object_index(handle);
  if (index < 0) return nullptr;
  return s->handles.table.at(index);
}

}  // namespace

int afx_view_dll::set_app_data(dll_control_s* record) {
  int result = module_object.start(record, LIBRARY_FILE_NAME, MODULE_NAME,
                                   reinterpret_cast<const void*>(&afx_view_dll::set_app_data), MODULE_VERSION);
  if (result < 0) return result;
  script_register();
  return 0;
}

int afx_view_dll::script_register() {
  script::dll_register_group({GROUP_CODE, function_table(), "AFX", nullptr, &script_destroy,
                              &script_object_release, &script_get_object_description, &script_function_dispatch});
  return 0;
}

int afx_view_dll::script_destroy(sl_dll_session_s*) { return 0; }

int afx_view_dll::script_object_release(sl_dll_session_s* session, int index) {
  if (session == nullptr || session->owner == nullptr) return 0;
  sl_handle_s* entry = session->owner->handles.table.at(index);
  if (entry == nullptr || entry->object == nullptr || (entry->flags & SL_HANDLE_NOT_OWNED)) return 0;
  if (entry->type == IE_OBJECT) {
    delete static_cast<ole_ie*>(entry->object);
    entry->object = nullptr;
  } else if (entry->type == OLE_OBJECT) {
    static_cast<automation::dispatch*>(entry->object)->release();
    entry->object = nullptr;
  }
  return 0;
}

int afx_view_dll::script_get_object_description(sl_dll_session_s*, int kind, char* text) {
  if (text == nullptr) return 0;
  std::strcpy(text, kind == IE_OBJECT    ? "Internet Explorer Automation Object"
                    : kind == OLE_OBJECT ? "OLE Automation Object"
                                         : "");
  return 0;
}

automation::dispatch* afx_view_dll::script_find_ole_object(script* s, void* handle) {
  sl_handle_s* entry = entry_of(s, handle);
  if (entry == nullptr || entry->object == nullptr) return nullptr;
  if (entry->type == OLE_OBJECT) {
    ++entry->use_count;
    return static_cast<automation::dispatch*>(entry->object);
  }
  if (entry->type == IE_OBJECT) {
    ++entry->use_count;
    return static_cast<ole_ie*>(entry->object)->browser_interface();
  }
  return nullptr;
}

ole_ie* afx_view_dll::script_find_ie_object(script* s, void* handle) {
  sl_handle_s* entry = entry_of(s, handle);
  if (entry == nullptr || entry->object == nullptr || entry->type != IE_OBJECT) return nullptr;
  ++entry->use_count;
  return static_cast<ole_ie*>(entry->object);
}
