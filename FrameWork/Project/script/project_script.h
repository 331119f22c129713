// The "Project" script function group (group code 0x58): scripts open,
// read, change, close and publish the open project, read and write its
// information values and manage the file validators.
#pragma once
#include <cstdint>

class script;
struct sp_call_s;
struct sl_dll_session_s;
struct sl_dll_extension_s;

namespace project {

constexpr uint32_t SCRIPT_GROUP_CODE = 0x58000000u;

// Registers the group with the script engine, once (the calling thread is
// the one the project lives on); the record, for hosts with a name table of
// their own.
int script_register();
void script_extension(sl_dll_extension_s* extension);
int script_destroy(sl_dll_session_s* session);
int script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call);

int sk_get_myprojects_folder(script* owner, sp_call_s* call);
int sk_set_myprojects_folder(script* owner, sp_call_s* call);
int sk_project_close(script* owner, sp_call_s* call);
int sk_project_get_base_path(script* owner, sp_call_s* call);
int sk_project_get_info(script* owner, sp_call_s* call);
int sk_project_get_info_count(script* owner, sp_call_s* call);
int sk_project_get_info_data(script* owner, sp_call_s* call);
int sk_project_get_info_name(script* owner, sp_call_s* call);
int sk_project_get_modified_status(script* owner, sp_call_s* call);
int sk_project_get_name(script* owner, sp_call_s* call);
int sk_project_open(script* owner, sp_call_s* call);
int sk_project_save(script* owner, sp_call_s* call);
int sk_project_set_info(script* owner, sp_call_s* call);
int sk_project_delete_entry(script* owner, sp_call_s* call);
int sk_project_find_entry(script* owner, sp_call_s* call);
int sk_project_get_entry(script* owner, sp_call_s* call);
int sk_project_get_entry_data(script* owner, sp_call_s* call);
int sk_project_get_entry_count(script* owner, sp_call_s* call);
int sk_project_get_entry_as_number(script* owner, sp_call_s* call);
int sk_project_get_entry_as_string(script* owner, sp_call_s* call);
int sk_project_insert_entry(script* owner, sp_call_s* call);
int sk_project_set_entry_data(script* owner, sp_call_s* call);
int sk_project_publish_html_help(script* owner, sp_call_s* call);
int sk_project_get_max_validators(script* owner, sp_call_s* call);
int sk_project_get_validator(script* owner, sp_call_s* call);
int sk_project_register_validator(script* owner, sp_call_s* call);

}  // namespace project
