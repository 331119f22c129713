// The start-up of qvxtools: `tools::set_app_data`, the module object
// `tool_dll_control` (module "Tools"), the settings object `to_options` with
// the settings the editing tools share (HTML and PHP validation, spelling,
// news) and their two option pages, the help addresses answered as
// environment variables, and the script group "Tools" with `HTMLValidate`.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/dll_settings.h"

struct dll_control_s;
struct sl_dll_session_s;
struct sp_call_s;
class script;
class xStringPool;

class tool_dll_control : public dll_control {
 public:
  int pre_destroy() override;
  int shutdown() override;
  // Type 0 the file history, 1 the news feed, 2 the calendar, as HTML.
  int get_named_data(int index, const char* name, char* out, xStringPool* pool) override;

  static constexpr int NAMED_DATA_COUNT = 3;
  char named_data[NAMED_DATA_COUNT][64] = {"FileHistory", "RSSFeed", "Calendar"};
};

class to_options : public dll_settings {
 public:
  int set_defaults() override;
  int set_parameters(const char* text) override;
  int get_parameters(xStringPool* pool) override;
  // Index 0 the HTML validation page, 1 the spelling page; bit 0 of the
  // flags: no page.
  void* get_query_page(int index, uint32_t flags, int reserved) override;
  int set_environment_variable(const char* variable, const char* value) override;
  int get_environment_variable(const char* variable, char* out, int size) override;
};

namespace tools {

constexpr const char* MODULE_NAME = "Tools";
constexpr const char* LIBRARY_FILE_NAME = "qvxtools.dll";
constexpr uint32_t MODULE_VERSION = 0x00620006;
constexpr uint32_t GROUP_CODE = 0x5E000000;
constexpr uint32_t FUNCTION_HTML_VALIDATE = 0x5E000011;
// The result of a handle of the wrong kind.
constexpr int INVALID_HANDLE = static_cast<int>(0x85000006u);
// The first spelling option bits, which set_defaults leaves as they are.
constexpr uint32_t SPELLING_OPTIONS_FIRST_USE = 0x1000C;

// 0, or ERROR_PARAMETER (after the start-up box) for a record of the wrong
// size; nothing is registered then.
int set_app_data(dll_control_s* record);
// The record kept by the start-up; the default one before it.
dll_control_s* app();
tool_dll_control* module_object();
to_options* settings_object();
// The spelling option bits the settings carry (the spell checker's).
uint32_t spelling_options();
void set_spelling_options(uint32_t bits);

int script_register();
int script_destroy(sl_dll_session_s* session);
int script_object_release(sl_dll_session_s* session, int handle_index);
int script_get_object_description(sl_dll_session_s* session, int object_type, char* text);
int script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call);
int sk_html_validate(script* owner, sp_call_s* call);

// The help-tools threads stopped by shutdown: each clears its run flag and
// is polled once a second, at most 30 times.
constexpr int SHUTDOWN_POLLS = 30;

}  // namespace tools
