// The EDGAR library's start-up in its host and its module object: the
// record it works on (its own until the host hands over one), the module's
// registrations, its verbs and named data, the post-start-up work and the
// shutdown.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/dll_control.h"
#include "Platform/win_types.h"

struct dll_control_s;
class command_line;
class progress;
class script;
class json;
struct sp_call_s;

class qvxedgar_dll_control : public dll_control {
 public:
  int post_startup() override;
  int query_shutdown(char* reason) override;
  int pre_destroy() override;
  int shutdown() override;
  int verb_process_command(int verb_index, const char* verb, char* parameters, command_line* line) override;
  int get_named_data(int index, const char* name, char* out, xStringPool* pool) override;

  // Set by the verb processor for the duration of one verb.
  ::progress* current_progress = nullptr;
  void* current_project = nullptr;
  command_line* current_command_line = nullptr;
};

namespace qvxedgar_shell {

// The host's record and the start-up mode (0 full, 1 reduced): 0, or
// ERROR_PARAMETER after its box when the record is not one.
// qvxedgar_man::set_app_data forwards here.
int set_app_data(dll_control_s* record, int mode);

// The record the library works on: its own fallback until set_app_data.
dll_control_s* app_record();
int start_mode();
// Gives the submission model the module's settings and the session mode
// (submission_access.cpp).
void register_submission_access();
// Hands the script group the handlers of its functions that need the
// submission model (edgar_script_fees.cpp).
void register_script_handlers();
// The same for the acceptance-message, value-check and EDGAR Next families
// (edgar_script_message.cpp, edgar_script_validate.cpp,
// edgar_script_next.cpp).
void register_response_script_handlers();
void register_validate_script_handlers();
void register_next_script_handlers();
// The filer information of an EDGAR Next reply ("obj.filerInfo[0]") as the
// script's named pairs and "Raw JSON" (edgar_script_next.cpp).
int next_filer_cluster(script* owner, sp_call_s* call, json* reply, const char* raw);
// The libraries, compressed projects and form choice
// (edgar_script_library.cpp), and the EDGAR sessions, credentials and
// filing schedule (edgar_script_session.cpp).
void register_library_script_handlers();
void register_session_script_handlers();
// Hands qvxedgar_man's library entry points the readers and managers of the
// module's CIK, reporting-owner and series and class libraries.
void register_library_runners();
qvxedgar_dll_control& module_control();

// The library's module handle (its image table is entered under it).
HINSTANCE module_instance();
// The library's 16 x 16 icons: the mailbox window, submissions, and the
// reference libraries' import and merge progress. Loaded on first use (the
// window layer loads with them); a failed one is reported once and null.
enum { ICON_GET_MAIL, ICON_SUBMIT, ICON_IMPORT_CLIPBOARD, ICON_MERGE_CLIPBOARD, ICON_COUNT };
HICON icon(int which);

// What unloading the library does (run once by static destruction): the
// icons destroyed, the mailbox saved and its lock file "mail%s.chk"
// deleted when it is still held.
void unload_module();

}  // namespace qvxedgar_shell
