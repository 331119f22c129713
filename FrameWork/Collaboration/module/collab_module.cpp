// The collaboration library's start-up: the application record, the module
// object "Collaboration" with its menu functions and the named datum
// "TaskList", and the script group "Collaboration" (0x51) with a
// collaboration object of its own for each script.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "FrameWork/Collaboration/core/collab_app.h"
#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Collaboration/module/collab_module.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_names.h"

namespace {

// Start-up enters through set_app_data, which checks and keeps the application record, registers
// the one module object and then the script group. After that the framework calls back:
// post_startup hands over the menu functions, and get_named_data produces the task list. Script
// calls arrive at script_function_dispatch, which finds or makes the session's collaboration
// object and passes the call to a task handler. script_destroy deletes that object when the
// session ends. The module object and its slot are shared by the whole process, whereas each
// session has its own collaboration object.
constexpr const char* LIBRARY_FILE_NAME = "qvxcollab.dll";

// The menu functions the module serves, registered after start-up.
constexpr int MENU_FUNCTIONS[] = {
    10210, 10211, 10201, 10261, 10262, 10241, 10244, 10221, 10223, 10224, 10225, 10226, 10227, 10231,
    10232, 10251, 10252, 10282, 10284, 10285, 10286, 10287, 10281, 10291, 10292, 10293, 10297, 0};

const dll_named_data_s NAMED_DATA[] = {{"TaskList", {}}, {"", {}}};

// The group's names in the order the script functions list them.
constexpr gtm_s_entry_s FUNCTION_ROWS[] = {
    {"OpenCollaborationStore", 0x51000010},   {"CloseCollaborationStore", 0x51000012},
    {"CreateTask", 0x51000021},               {"DeleteTask", 0x51000022},
    {"EditTask", 0x51000023},                 {"EditTaskData", 0x51000024},
    {"GetTaskCount", 0x51000025},             {"GetTaskIDs", 0x51000026},
    {"GetTaskProperties", 0x51000027},        {"UpdateTask", 0x51000028},
    {"CollaborationTaskEmail", 0x51000029},   {"CollaborationTaskGet", 0x51000031},
    {"CollaborationTaskManager", 0x51000032}, {"GetProjectLockData", 0x51000051},
    {"SetProjectLockData", 0x51000052},       {"", 0},
};

class cm_dll_control : public dll_control {
 public:
  int post_startup() override {
    // The list is passed without a length, so its closing 0 must stay last.
    app_control::register_view_functions(collab_module::VIEW_CODE, MENU_FUNCTIONS);
    return 0;
  }
  int get_named_data(int index, const char*, char* request, xStringPool* pool) override {
    // Index 0 is the "TaskList" row of NAMED_DATA. Any other index returns 0 and leaves the pool
    // untouched.
    if (index != 0) return 0;
    return collaboration::get_task_list_as_html(pool, request);
  }
};

cm_dll_control module_object;
// -1 means not registered yet; afterwards it holds the slot that repeated calls of set_app_data
// return.
int module_slot = -1;

// The script's object, kept in the second word of its session slot.
collaboration*& session_object(sl_dll_session_s* session) {
  // The reference points into the session's own storage, so assigning to it stores or clears the
  // object. Zeroed data reads as "no object yet".
  return *reinterpret_cast<collaboration**>(session->data);
}

}  // namespace

namespace collab_module {

const int* menu_functions() { return MENU_FUNCTIONS; }
const gtm_s_entry_s* function_table() { return FUNCTION_ROWS; }
dll_control* module() { return &module_object; }

}  // namespace collab_module

int collaboration::set_app_data(dll_control_s* record) {
  // A refused record returns before keep_record, so the record kept earlier stays in use.
  if (const int refused = support::check_app_record(record, LIBRARY_FILE_NAME); refused < 0) return refused;
  // Done on every accepted call, even when the module is already registered, so the newest record
  // is the current one.
  collab_app::keep_record(record);
  if (module_slot >= 0) return module_slot;
  module_object.identify(collab_module::MODULE_NAME, reinterpret_cast<const void*>(&collaboration::set_app_data),
                         collab_module::MODULE_VERSION);
  module_object.description = "Collaboration to control tasks, notification and access control.";
  module_object.flags = 1;
  module_object.named_data = NAMED_DATA;
  const int slot = app_control::register_dll(&module_object);
  // On failure module_slot stays -1 and the script group is not registered, so a later call tries
  // again.
  if (slot < 0) return slot;
  module_slot = slot;
  script_register();
  return slot;
}

int collaboration::script_register() {
  // The flag lasts for the whole process and keeps the group from being registered twice, whoever
  // calls this.
  static bool registered = false;
  if (registered) return 0;
  registered = true;
  sl_dll_extension_s extension{};
  extension.group_code = collab_module::GROUP_CODE;
  extension.names = FUNCTION_ROWS;
  std::snprintf(extension.display_name, sizeof extension.display_name, "%s", collab_module::MODULE_NAME);
  extension.session_start = nullptr;
  extension.session_end = &collaboration::script_destroy;
  extension.object_release = nullptr;
  extension.object_description = nullptr;
  extension.dispatch = &collaboration::script_function_dispatch;
  script::dll_register(&extension);
  return 0;
}

int collaboration::script_destroy(sl_dll_session_s* session) {
  if (session == nullptr) return 0;
  collaboration*& object = session_object(session);
  delete object;  // its stores go with it
  // Clearing the slot makes a second call harmless, since deleting null does nothing, and lets a
  // later dispatch make a new object.
  object = nullptr;
  return 0;
}

int collaboration::script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call) {
  if (session == nullptr) return 0;
  collaboration*& object = session_object(session);
  if (object == nullptr) {
    // The first call of a session makes the object, even for a code without a handler or with a
    // null call. The handlers reach the script's parameters and results through script_handle.
    object = new collaboration;
    object->script_handle = session->owner;
  }
  // The task functions; the group's other names set no result.
  using handler = int (collaboration::*)(sp_call_s*);
  // The position is the code minus 0x51000021, so the order must follow the codes 0x51000021 to
  // 0x51000028 without gaps.
  static constexpr handler TASK_HANDLERS[] = {
      &collaboration::sk_create_task,    &collaboration::sk_delete_task,         &collaboration::sk_edit_task,
      &collaboration::sk_edit_task_data, &collaboration::sk_get_task_count,      &collaboration::sk_get_task_ids,
      &collaboration::sk_get_task_properties, &collaboration::sk_update_task,
  };
  constexpr uint32_t FIRST_TASK_FUNCTION = 0x51000021;
  // 0x51000023 gives 2, sk_edit_task; 0x51000029 gives 8, past the table's end. A lower code wraps
  // round to a large unsigned number, and the test below turns it away as well.
  const uint32_t slot = code - FIRST_TASK_FUNCTION;
  if (code < FIRST_TASK_FUNCTION || slot >= std::size(TASK_HANDLERS) || call == nullptr) return 0;
  return (object->*TASK_HANDLERS[slot])(call);
}
