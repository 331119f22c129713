// The communications library's start-up: the module object
// "Communications", the script group and its object release and
// description.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Comm/mail/pop3.h"
#include "FrameWork/Comm/script/comm_script.h"
#include "FrameWork/Comm/serial/serial_port.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_names.h"

namespace {

constexpr const char* LIBRARY_FILE_NAME = "qvxcomm.dll";
constexpr const char* MODULE_NAME = "Communications";
constexpr uint32_t MODULE_VERSION = 0x00620006;

dll_control module_object;
dll_control_s* kept_record = nullptr;

}  // namespace

namespace comm {

dll_control_s* app() { return kept_record != nullptr ? kept_record : support::app(); }

int set_app_data(dll_control_s* record) {
  int result = module_object.start(record, LIBRARY_FILE_NAME, MODULE_NAME,
                                   reinterpret_cast<const void*>(&comm::set_app_data), MODULE_VERSION);
  if (result < 0) return result;
  kept_record = record;
  script_register();
  return 0;
}

int dll_destroy() { return 0; }

int script_register() {
  script::dll_register_group({GROUP_CODE, nullptr, "Comm", nullptr, &script_destroy, &script_object_release,
                              &script_get_object_description, &script_function_dispatch, function_image()});
  return 0;
}

int script_destroy(sl_dll_session_s*) { return 0; }

int script_object_release(sl_dll_session_s* session, int handle_index) {
  if (session == nullptr || session->owner == nullptr) return 0;
  sl_handle_s* entry = session->owner->handles.table.at(handle_index);
  if (entry == nullptr || entry->object == nullptr || (entry->flags & SL_HANDLE_NOT_OWNED)) return 0;
  if (entry->type == SERIAL_OBJECT) {
    delete static_cast<serial_port*>(entry->object);
    entry->object = nullptr;
  } else if (entry->type == POP_OBJECT) {
    auto* client = static_cast<pop3*>(entry->object);
    client->disconnect();
    delete client;
    entry->object = nullptr;
  }
  return 0;
}

int script_get_object_description(sl_dll_session_s*, int object_type, char* text) {
  if (text == nullptr) return 0;
  std::strcpy(text, object_type == SERIAL_OBJECT ? "Serial Object" : object_type == POP_OBJECT ? "POP Object" : "");
  return 0;
}

pop3* script_find_pop3_object(script* owner, void* handle) {
  if (owner == nullptr || handle == nullptr) return nullptr;
  return static_cast<pop3*>(owner->find_object(handle, POP_OBJECT));
}

}  // namespace comm
