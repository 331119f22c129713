// The "Project" group's registration and dispatch, and its functions on the
// project as a whole: the MyProjects folder, close, open and save, the base
// path, name and modified status, the information values, publishing HTML
// Help and the validators.
#include "FrameWork/Project/script/project_script.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/filelist/open_project.h"
#include "FrameWork/Project/interface/project_interface.h"
#include "FrameWork/Project/interface/project_record.h"
#include "FrameWork/Project/interface/project_variables.h"
#include "FrameWork/Project/publish/publish.h"
#include "FrameWork/Project/script/project_script_detail.h"
#include "FrameWork/Project/validation/project_validation.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace project_script_detail {

// The first character of fnProject is the open flag: a nonempty name means a project is open.
// project_script_close clears that character, and most handlers here test it before they touch the
// database.
bool is_open() { return project::app()->fnProject[0] != 0; }

pdb_class* open_database() { return project::get_pdb_class(); }

// Does nothing when there is no tab or its window has already been destroyed. SendMessageA returns
// only after the window has handled the message.
void refresh_view() {
  HWND tab = project::get_tab_handle();
  if (tab != nullptr && win::IsWindow(tab)) win::SendMessageA(tab, 2472, 0, 0);
}

// A base path set in the database wins; otherwise the folder is cut from the project's file name.
// For a current_name of "C:\work\guide.prj" the last separator is at 7, so the first 8 characters,
// "C:\work\", are kept. Without a database, or with a bare file name and no base path, the result
// is "".
std::string base_folder() {
  pdb_class* database = open_database();
  if (database == nullptr) return "";
  std::string folder = database->base_path;
  if (folder.empty()) {
    const std::string file = database->current_name != nullptr ? database->current_name : "";
    const size_t cut = file.find_last_of("/\\");
    folder = cut == std::string::npos ? "" : file.substr(0, cut + 1);
  }
  // Callers append a file name directly, so a nonempty folder must end in a separator: "C:\work"
  // becomes "C:\work/". An empty folder stays empty, since adding a slash would turn it into the
  // root.
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

// For functions whose return value is itself a result code: the script gets the code both as the
// value and as the last error. The message goes through "%s" so that a percent sign in it is not
// read as a format.
int fail_code(script* owner, sp_call_s* call, int code, const char* message) {
  owner->set_last_error(code);
  if (message != nullptr) owner->set_last_error("%s", message);
  return owner->set_return_code_value(call, code);
}

// For functions that return a string: the script sees "" and can learn the reason only from the
// last error.
int fail_text(script* owner, sp_call_s* call, int code) {
  owner->set_last_error(code);
  return owner->set_return_value(call, "");
}

// The cluster counterpart of fail_text: the script gets a cluster with no entries, and the code is
// kept as the last error.
int fail_cluster(script* owner, sp_call_s* call, int code) {
  owner->set_last_error(code);
  return owner->set_cluster_data(call, nullptr, nullptr, 0);
}

// For functions that return a count, where 0 is a valid answer: -1 tells a failure apart from
// "none".
int fail_minus_one(script* owner, sp_call_s* call, int code, const char* message) {
  owner->set_last_error(code);
  if (message != nullptr) owner->set_last_error("%s", message);
  return owner->set_return_value(call, -1);
}

}  // namespace project_script_detail

using namespace project_script_detail;

namespace {

// Gives each script name its code. Every code here needs a row in PROJECT_ROUTES, or the call
// falls through the dispatcher and returns 0. The table is handed over as a bare pointer without a
// length, so the row with the empty name has to stay last.
constexpr gtm_s_entry_s PROJECT_FUNCTION_ROWS[] = {
    {"GetMyProjectsFolder", 0x58000001},      {"SetMyProjectsFolder", 0x58000002},
    {"ProjectClose", 0x58000011},             {"ProjectGetBasePath", 0x58000012},
    {"ProjectGetInfo", 0x58000013},           {"ProjectGetInfoCount", 0x58000014},
    {"ProjectGetInfoData", 0x58000015},       {"ProjectGetInfoName", 0x58000016},
    {"ProjectGetModifiedStatus", 0x58000017}, {"ProjectGetName", 0x58000018},
    {"ProjectOpen", 0x58000019},              {"ProjectSave", 0x58000021},
    {"ProjectSetInfo", 0x58000022},           {"ProjectDeleteEntry", 0x58000031},
    {"ProjectFindEntry", 0x58000032},         {"ProjectGetEntry", 0x58000033},
    {"ProjectGetEntryData", 0x58000034},      {"ProjectGetEntryCount", 0x58000035},
    {"ProjectGetEntryAsNumber", 0x58000036},  {"ProjectGetEntryAsString", 0x58000037},
    {"ProjectInsertEntry", 0x58000038},       {"ProjectSetEntryData", 0x58000039},
    {"ProjectPublishHTMLHelp", 0x580000A1},   {"ProjectGetMaxValidators", 0x580000C1},
    {"ProjectGetValidator", 0x580000C2},      {"ProjectRegisterValidator", 0x580000C3},
    {"", 0},
};

using project_handler = int (*)(script*, sp_call_s*);
struct project_route_s {
  uint32_t code;
  project_handler handler;
};
// Searched from the top by code. It needs no closing row because the loop knows the array's size.
// A new function needs a row here and one in PROJECT_FUNCTION_ROWS with the same code.
constexpr project_route_s PROJECT_ROUTES[] = {
    {0x58000001, project::sk_get_myprojects_folder},      {0x58000002, project::sk_set_myprojects_folder},
    {0x58000011, project::sk_project_close},              {0x58000012, project::sk_project_get_base_path},
    {0x58000013, project::sk_project_get_info},           {0x58000014, project::sk_project_get_info_count},
    {0x58000015, project::sk_project_get_info_data},      {0x58000016, project::sk_project_get_info_name},
    {0x58000017, project::sk_project_get_modified_status}, {0x58000018, project::sk_project_get_name},
    {0x58000019, project::sk_project_open},               {0x58000021, project::sk_project_save},
    {0x58000022, project::sk_project_set_info},           {0x58000031, project::sk_project_delete_entry},
    {0x58000032, project::sk_project_find_entry},         {0x58000033, project::sk_project_get_entry},
    {0x58000034, project::sk_project_get_entry_data},     {0x58000035, project::sk_project_get_entry_count},
    {0x58000036, project::sk_project_get_entry_as_number}, {0x58000037, project::sk_project_get_entry_as_string},
    {0x58000038, project::sk_project_insert_entry},       {0x58000039, project::sk_project_set_entry_data},
    {0x580000A1, project::sk_project_publish_html_help},  {0x580000C1, project::sk_project_get_max_validators},
    {0x580000C2, project::sk_project_get_validator},      {0x580000C3, project::sk_project_register_validator},
};

// The frame settles its message loop after a close.
void project_script_settle_frame() {
  HWND frame = project::app()->hwFrame;
  if (frame != nullptr && win::IsWindow(frame)) win::SendMessageA(frame, 2570, 0, 1);
}

// Closes the open project as ProjectClose does: 0 or the first error.
int project_script_close(int force) {
  // Having nothing open counts as success, which lets sk_project_open call this without checking
  // first.
  if (!is_open()) return 0;
  int rc = project::project_close(force ? 1 : 0, 1);
  // The name is cleared only when the close succeeded. After a refused close is_open still answers
  // true, and the project stays reachable for scripts.
  if (rc >= 0) project::app()->fnProject[0] = 0;
  project_script_settle_frame();
  return rc;
}

// Shared body of ProjectGetInfoName and ProjectGetInfoData; the name flag picks which half of the
// pool entry is read. Indexes start at 0.
int project_script_info_slot(script* owner, sp_call_s* call, bool name) {
  int n = 0, index = 0;
  if (const int rc = owner->get_parameter(call, &n, &index); rc < 0) return rc;
  if (const int rc = owner->check_last_parameter(call, n); rc < 0) return rc;
  if (!is_open()) return fail_text(owner, call, NO_PROJECT);
  xStringPool& pool = open_database()->other_properties;
  // A pool that was never initialized counts as empty, so every index then ends in ERROR_RANGE.
  // With 3 entries, 0 to 2 are accepted.
  const int count = pool.item_is_initialized() ? pool.item_get_count() : 0;
  if (index < 0 || index >= count) return fail_text(owner, call, ERROR_RANGE);
  char text[0x100000];
  // Starts the buffer as an empty string, so a read that writes nothing is caught by the test
  // below.
  text[0] = 0;
  const int rc = name ? pool.item_get_name(index, text, sizeof text) : pool.item_get_data(index, text, sizeof text);
  // An entry whose text is empty is reported like a failed read, as ERROR_EOD, so a script sees ""
  // with an error set in both cases.
  if (rc < 0 || text[0] == 0) return fail_text(owner, call, ERROR_EOD);
  return owner->set_return_value(call, text);
}

}  // namespace

namespace project {

void script_extension(sl_dll_extension_s* extension) {
  *extension = sl_dll_extension_s{};
  extension->group_code = SCRIPT_GROUP_CODE;
  extension->names = PROJECT_FUNCTION_ROWS;
  std::snprintf(extension->display_name, sizeof extension->display_name, "%s", "Project");
  extension->session_start = nullptr;
  extension->session_end = &script_destroy;
  extension->object_release = nullptr;
  extension->object_description = nullptr;
  extension->dispatch = &script_function_dispatch;
}

// Registers the group once per process. The flag is set only on success, so a failed attempt can
// be repeated by calling again, while later calls after a success return 0 at once.
int script_register() {
  static bool registered = false;
  if (registered) return 0;
  // Must come before dll_register: once the group is registered a script call can arrive, and
  // script_function_dispatch sends it through run_on_interface_thread.
  keep_interface_thread();
  sl_dll_extension_s extension;
  script_extension(&extension);
  const int rc = script::dll_register(&extension);
  if (rc >= 0) registered = true;
  return rc;
}

// The handlers keep nothing per session, so there is nothing to release.
int script_destroy(sl_dll_session_s*) { return 0; }

// Finds the handler by code and runs it on the interface thread, passing its result back. The
// lambda captures by reference, so it must have finished before this function returns. A session
// without an owner, or an unknown code, gives 0 and runs no handler.
int script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call) {
  if (session == nullptr || session->owner == nullptr) return 0;
  for (const project_route_s& route : PROJECT_ROUTES)
    if (route.code == code) return run_on_interface_thread([&] { return route.handler(session->owner, call); });
  return 0;
}

// ---- The MyProjects folder ----

int sk_get_myprojects_folder(script* owner, sp_call_s* call) {
  if (const int rc = owner->check_last_parameter(call, 0); rc < 0) return rc;
  const char* folder = app()->fnMyProjects;
  // An unset folder is still returned, as "", with ERROR_EOD telling the script why it is empty.
  if (folder[0] == 0) owner->set_last_error(ERROR_EOD);
  return owner->set_return_value(call, folder);
}

int sk_set_myprojects_folder(script* owner, sp_call_s* call) {
  int n = 0;
  char path[4096] = "";
  if (const int rc = owner->get_parameter(call, &n, path, sizeof path); rc < 0) return rc;
  if (const int rc = owner->check_last_parameter(call, n); rc < 0) return rc;
  char connector[4096] = "";
  // Both tests must pass before the stored folder changes, so a relative path is refused with
  // ERROR_SYNTAX and the old folder stays. The connector text itself is not used, only the call's
  // result.
  if (file::get_path_connector(path, connector) < 0 || !file::is_path_root(path))
    return fail_code(owner, call, ERROR_SYNTAX);
  std::string folder = path;
  // The stored folder ends in a separator: "D:\Projects" becomes "D:\Projects/", while
  // "D:\Projects\" is kept as it is.
  if (folder.back() != '/' && folder.back() != '\\') folder += '/';
  support::set_record_text(app()->fnMyProjects, folder.c_str());
  return owner->set_return_code_value(call, 0);
}

// ---- The project as a whole ----

int sk_project_close(script* owner, sp_call_s* call) {
  int n = 0, force = 0;
  if (const int rc = owner->get_optional_parameter(call, &n, &force); rc < 0) return rc;
  if (const int rc = owner->check_last_parameter(call, n); rc < 0) return rc;
  const int rc = project_script_close(force);
  if (rc < 0) owner->set_last_error(rc);
  // Positive results are reduced to 0, so the script sees either 0 or a negative error code.
  return owner->set_return_code_value(call, rc < 0 ? rc : 0);
}

int sk_project_open(script* owner, sp_call_s* call) {
  int n = 0, force = 0;
  char name[4096] = "";
  if (const int rc = owner->get_parameter(call, &n, name, sizeof name); rc < 0) return rc;
  if (const int rc = owner->get_optional_parameter(call, &n, &force); rc < 0) return rc;
  if (const int rc = owner->check_last_parameter(call, n); rc < 0) return rc;
  // All parameters are read before this point, so a malformed call leaves the current project
  // open. If the close fails, the new project is not opened.
  if (const int closed = project_script_close(force); closed < 0) return fail_code(owner, call, closed);
  return owner->set_return_code_value(call, project_open(name, 0, 1));
}

int sk_project_save(script* owner, sp_call_s* call) {
  // n is carried from one read to the next and then given to check_last_parameter, so the reads
  // must follow the order of the script's parameters. To pass flags without a new name, a script
  // gives "" first.
  int n = 0, flags = 0;
  char name[4096] = "";
  if (const int rc = owner->get_optional_parameter(call, &n, name, sizeof name); rc < 0) return rc;
  if (const int rc = owner->get_optional_parameter(call, &n, &flags); rc < 0) return rc;
  if (const int rc = owner->check_last_parameter(call, n); rc < 0) return rc;
  // A name means save under that name; an omitted or empty one saves the project where it is.
  const int rc = name[0] != 0 ? project_save_as(flags, name) : project_save(flags);
  if (rc < 0) owner->set_last_error(rc);
  return owner->set_return_code_value(call, rc < 0 ? rc : 0);
}

int sk_project_get_base_path(script* owner, sp_call_s* call) {
  if (const int rc = owner->check_last_parameter(call, 0); rc < 0) return rc;
  if (!is_open()) return fail_text(owner, call, NO_PROJECT);
  return owner->set_return_value(call, base_folder().c_str());
}

int sk_project_get_name(script* owner, sp_call_s* call) {
  if (const int rc = owner->check_last_parameter(call, 0); rc < 0) return rc;
  // The error is set only when there is neither a project nor a tab. The name is returned in every
  // case, so "" without an error means a tab exists but no project name is set.
  if (!is_open() && get_tab_handle() == nullptr) owner->set_last_error(ERROR_CONTEXT);
  return owner->set_return_value(call, app()->fnProject);
}

int sk_project_get_modified_status(script* owner, sp_call_s* call) {
  if (const int rc = owner->check_last_parameter(call, 0); rc < 0) return rc;
  if (!is_open()) return fail_minus_one(owner, call, NO_PROJECT);
  // The value of change_count goes back as it is, not reduced to 0 or 1; -1 is kept for the case
  // of no open project.
  return owner->set_return_value(call, change_count(project_script_detail::open_database()));
}

// ---- Information values ----

int sk_project_get_info(script* owner, sp_call_s* call) {
  int n = 0;
  char name[256] = "";
  if (const int rc = owner->get_parameter(call, &n, name, sizeof name); rc < 0) return rc;
  if (const int rc = owner->check_last_parameter(call, n); rc < 0) return rc;
  if (!is_open()) return fail_text(owner, call, NO_PROJECT);
  // 0xFFFFF + 1 gives 1,048,576 bytes, terminator included. The string is returned through
  // c_str(), so it ends at the first zero and the unused rest is not part of the value.
  std::string value(0xFFFFF + 1, '\0');
  const int rc = get_environment_variable(name, value.data(), static_cast<int>(value.size()), 1);
  if (rc < 0) return fail_text(owner, call, rc);
  return owner->set_return_value(call, value.c_str());
}

int sk_project_set_info(script* owner, sp_call_s* call) {
  int n = 0;
  char name[256] = "";
  if (const int rc = owner->get_parameter(call, &n, name, sizeof name); rc < 0) return rc;
  int error = 0;
  const char* value = nullptr;
  // Declared outside the block below because value points into it and must stay valid until
  // set_environment_variable is called.
  std::string kept;
  // An omitted value leaves the pointer null, while a given but empty one passes "". Keep the two
  // distinct, since set_environment_variable receives them as different arguments.
  if (!owner->is_last_parameter(call, n)) {
    char* text = owner->get_parameter_as_astring(call, &n, &error);
    if (error < 0) return error;
    kept = text != nullptr ? text : "";
    value = kept.c_str();
  }
  if (const int rc = owner->check_last_parameter(call, n); rc < 0) return rc;
  if (!is_open()) return fail_code(owner, call, NO_PROJECT);
  const int rc = set_environment_variable(name, value, 1);
  if (rc < 0) return fail_code(owner, call, rc);
  return owner->set_return_code_value(call, rc);
}

int sk_project_get_info_count(script* owner, sp_call_s* call) {
  if (const int rc = owner->check_last_parameter(call, 0); rc < 0) return rc;
  if (!is_open()) return fail_minus_one(owner, call, NO_PROJECT);
  xStringPool& pool = project_script_detail::open_database()->other_properties;
  // This count bounds the indexes of ProjectGetInfoName and ProjectGetInfoData: a result of 3
  // means 0 to 2.
  return owner->set_return_value(call, pool.item_is_initialized() ? pool.item_get_count() : 0);
}

int sk_project_get_info_data(script* owner, sp_call_s* call) { return project_script_info_slot(owner, call, false); }

int sk_project_get_info_name(script* owner, sp_call_s* call) { return project_script_info_slot(owner, call, true); }

// ---- Publishing ----

int sk_project_publish_html_help(script* owner, sp_call_s* call) {
  int n = 0;
  char action[256] = "", backup[4096] = "";
  if (const int rc = owner->get_optional_parameter(call, &n, action, sizeof action); rc < 0) return rc;
  if (const int rc = owner->get_optional_parameter(call, &n, backup, sizeof backup); rc < 0) return rc;
  if (const int rc = owner->check_last_parameter(call, n); rc < 0) return rc;
  pdb_class* database = project_script_detail::open_database();
  const std::string file = database != nullptr && database->current_name != nullptr ? database->current_name : "";
  // The test is on the database's file name rather than on is_open, because the default backup
  // name is built from it.
  if (file.empty()) return owner->set_return_code_value(call, ERROR_CONTEXT);
  pp_html_help_s request{};
  std::snprintf(request.help_parameter, sizeof request.help_parameter, "%s", action);
  // With an action text the request carries 0 and the text in help_parameter; without one it
  // carries 2 and an empty help_parameter.
  request.action = action[0] != 0 ? 0 : 2;
  request.quiet = 1;
  // The match is exact and case-sensitive; any other text is taken as the backup file's name.
  if (std::strcmp(backup, "*default*") == 0) {
    // Strips the folder, or keeps the whole name when it has no separator. Only the last extension
    // is then dropped: "C:\work\guide.v2.prj" gives "guide.v2.prj" and then "guide.v2".
    std::string stem = file.substr(file.find_last_of("/\\") == std::string::npos ? 0 : file.find_last_of("/\\") + 1);
    if (const size_t dot = stem.find_last_of('.'); dot != std::string::npos) stem.resize(dot);
    SYSTEMTIME today{};
    date::wapi_get_local_time(&today, 0);
    char name[4096];
    // Month and day are padded to two digits, so March 7 gives "03-07" and the names sort by date.
    // The name holds no time, so a second publish on the same day produces the same one.
    std::snprintf(name, sizeof name, "%s (%4d-%02d-%02d Publish Backup).zip", stem.c_str(), today.wYear, today.wMonth,
                  today.wDay);
    // The two parts are joined without a separator, which relies on base_folder ending in one.
    std::snprintf(request.backup_file, sizeof request.backup_file, "%s%s", base_folder().c_str(), name);
  } else {
    // An omitted backup parameter leaves backup_file empty.
    std::snprintf(request.backup_file, sizeof request.backup_file, "%s", backup);
  }
  publish run;
  const int result = run.html_help(&request);
  owner->set_return_value(call, result);
  return result < 0 ? result : 0;
}

// ---- Validators ----

int sk_project_get_max_validators(script* owner, sp_call_s* call) {
  if (const int rc = owner->check_last_parameter(call, 0); rc < 0) return rc;
  // Must agree with the limit of 127 in sk_project_get_validator, as scripts use it to walk the
  // slots from 0 to 127.
  return owner->set_return_value(call, 128);
}

int sk_project_get_validator(script* owner, sp_call_s* call) {
  int n = 0, index = 0;
  if (const int rc = owner->get_parameter(call, &n, &index); rc < 0) return rc;
  if (const int rc = owner->check_last_parameter(call, n); rc < 0) return rc;
  validator_entry_s slot{};
  // The range is tested first, so get_validator is never called with an index outside 0 to 127.
  if (index < 0 || index > 127 || get_validator(index, &slot) < 0) return fail_cluster(owner, call, ERROR_RANGE);
  // File type 0 marks an unused slot. A script walking the slots can skip ERROR_EOD and go on,
  // whereas ERROR_RANGE means the index itself was refused.
  if (slot.file_type == 0) return fail_cluster(owner, call, ERROR_EOD);
  char text[64];
  // Eight padded hex digits, so a type of 26 is shown as "0x0000001A".
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(slot.file_type));
  owner->set_return_cluster_pair(call, "FileTypeCode", text, 0);
  char code[64] = "";
  file_types::file_type_to_file_code(static_cast<unsigned long>(slot.file_type), code);
  owner->set_return_cluster_pair(call, "FileType", code, 0);
  // A validator backed by a function has no script to name, so a fixed word stands in for it.
  owner->set_return_cluster_pair(call, "Hook", slot.function != nullptr ? "(internal)" : slot.script, 0);
  owner->set_return_cluster_pair(call, "DefaultMessageString", slot.message, 0);
  std::snprintf(text, sizeof text, "%d", slot.message_type);
  return owner->set_return_cluster_pair(call, "DefaultMessageType", text, 0);
}

int sk_project_register_validator(script* owner, sp_call_s* call) {
  int n = 0;
  char type_name[32] = "", script_name[4096] = "";
  if (const int rc = owner->get_parameter(call, &n, type_name, sizeof type_name); rc < 0) return rc;
  if (const int rc = owner->get_optional_parameter(call, &n, script_name, sizeof script_name); rc < 0) return rc;
  if (const int rc = owner->check_last_parameter(call, n); rc < 0) return rc;
  const int type = file_types::file_code_to_file_type(type_name);
  // A type of 0 means the string was not recognized. Refusing it also keeps an entry from being
  // registered under the value that marks an unused slot.
  if (type == 0) return fail_code(owner, call, ERROR_RANGE, "Invalid file type string");
  // Without a script name the calling script registers its own file as the validator.
  if (script_name[0] == 0) std::snprintf(script_name, sizeof script_name, "%s", owner->file_path);
  const int rc = register_validator(type, script_name);
  if (rc < 0) return fail_code(owner, call, rc);
  return owner->set_return_code_value(call, rc);
}

}  // namespace project
