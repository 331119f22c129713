// The database library's start-up: the module object "Database", the
// script group and its object release and description.
#include <cstdio>
#include <cstring>

#include "FrameWork/Database/odbc/odbc.h"
#include "FrameWork/Database/script/database.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_names.h"

namespace {

// Registers the database functions with the script engine and answers the engine's calls about
// their handles. set_app_data starts the module object, keeps the application record and then
// registers the group together with its callbacks. The two find functions turn a script handle
// into a connection or a result, checking both the handle's type and the object's class. Release
// destroys the object and clears its entry in the session's handle table, which the finders'
// lookups depend on.
constexpr const char* LIBRARY_FILE_NAME = "qvxdb.dll";
constexpr const char* MODULE_NAME = "Database";

dll_control module_object;
dll_control_s* kept_record = nullptr;

}  // namespace

namespace database {

// Before set_app_data has succeeded there is no kept record, and the support library's own record
// is given instead.
dll_control_s* app() { return kept_record != nullptr ? kept_record : support::app(); }

int set_app_data(dll_control_s* record) {
  int result = module_object.start(record, LIBRARY_FILE_NAME, MODULE_NAME,
                                   reinterpret_cast<const void*>(&database::set_app_data), MODULE_VERSION);
  if (result < 0) return result;
  // Kept only once the module object has started, so a failed start leaves app() on its fallback
  // and registers no group.
  kept_record = record;
  return script_register();
}

int script_register() {
  script::dll_register_group({GROUP_CODE, function_table(), MODULE_NAME, nullptr, &script_destroy,
                              &script_object_release, &script_get_object_description, &script_function_dispatch});
  return 0;
}

int script_destroy(sl_dll_session_s*) { return 0; }

int script_object_release(sl_dll_session_s* session, int handle_index) {
  if (session == nullptr || session->owner == nullptr) return 0;
  sl_handles_s& handles = session->owner->handles;
  sl_handle_s* entry = handles.table.at(handle_index);
  // An entry already cleared is skipped, so a second release does nothing; an object flagged as
  // not owned is left alone.
  if (entry == nullptr || entry->object == nullptr || (entry->flags & SL_HANDLE_NOT_OWNED)) return 0;
  if (entry->type == ODBC_CONNECTION_OBJECT && odbc::is_valid_class(entry->object)) {
    auto* connection = static_cast<odbc*>(entry->object);
    // The connection frees its open result sets: their handles go with it,
    // so that a result handle kept by the script answers as unknown.
    for (int i = 0; i < handles.table.count(); ++i) {
      sl_handle_s* other = handles.table.at(i);
      if (other->object != nullptr && other->type == ODBC_RESULT_OBJECT &&
          odbc_res::is_valid_class(other->object) && static_cast<odbc_res*>(other->object)->connection() == connection)
        other->object = nullptr;
    }
    // Must come after the loop: it calls connection() on result objects that this delete frees.
    delete connection;
    entry->object = nullptr;
  } else if (entry->type == ODBC_RESULT_OBJECT && odbc_res::is_valid_class(entry->object)) {
    static_cast<odbc_res*>(entry->object)->free();
    entry->object = nullptr;
  }
  return 0;
}

int script_get_object_description(sl_dll_session_s*, int object_type, char* text) {
  if (text == nullptr) return 0;
  const char* description = object_type == ODBC_CONNECTION_OBJECT ? "ODBC Connector"
                            : object_type == ODBC_RESULT_OBJECT    ? "ODBC Result"
                                                                   : "";
  // The caller's buffer comes without a size: the longest text, "ODBC Connector", takes 15 bytes
  // with its NUL. An unknown type gives an empty string.
  std::strcpy(text, description);
  return 0;
}

odbc* script_find_odbc_object(script* owner, void* handle) {
  if (owner == nullptr || handle == nullptr) return nullptr;
  void* found = owner->find_object(handle, ODBC_CONNECTION_OBJECT);
  return odbc::is_valid_class(found) ? static_cast<odbc*>(found) : nullptr;
}

odbc_res* script_find_odbc_result_object(script* owner, void* handle) {
  if (owner == nullptr || handle == nullptr) return nullptr;
  void* found = owner->find_object(handle, ODBC_RESULT_OBJECT);
  return odbc_res::is_valid_class(found) ? static_cast<odbc_res*>(found) : nullptr;
}

}  // namespace database
