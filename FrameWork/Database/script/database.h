// The database library's start-up and its script group "Database" (0x53):
// ODBC connections ("ODBC Connector") and result sets ("ODBC Result") as
// script handles.
#pragma once
#include <cstdint>

struct dll_control_s;
struct sl_dll_session_s;
struct sp_call_s;
struct gtm_s_entry_s;
class script;
class odbc;
class odbc_res;

namespace database {

constexpr uint32_t GROUP_CODE = 0x53000000;
constexpr int ODBC_CONNECTION_OBJECT = 0x53000001;
constexpr int ODBC_RESULT_OBJECT = 0x53000002;
constexpr uint32_t MODULE_VERSION = 0x00620006;

// 0, or ERROR_PARAMETER (after the box) for a record that is not an
// application record.
int set_app_data(dll_control_s* record);
// The record kept by the start-up; a private default one before it.
dll_control_s* app();

int script_register();
int script_destroy(sl_dll_session_s* session);
int script_object_release(sl_dll_session_s* session, int handle_index);
int script_get_object_description(sl_dll_session_s* session, int object_type, char* text);
odbc* script_find_odbc_object(script* owner, void* handle);
odbc_res* script_find_odbc_result_object(script* owner, void* handle);
int script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call);
// The name table, ended by an empty row.
const gtm_s_entry_s* function_table();

}  // namespace database
