// The start-up of qvxtools and its module object: the record check, the
// host callbacks put in the record, the registrations of the settings
// object, the module and the "Tools" script group; the module's named data
// and its pre-destroy and shutdown steps.
#include "FrameWork/Tools/module/tools_module.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Tools/calendar/calendar_tools.h"
#include "FrameWork/Tools/files/history.h"
#include "FrameWork/Tools/help/help_tools.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/spell/spell_check.h"

namespace {

tool_dll_control tools_module;
to_options tools_options;
dll_control_s* tools_kept_record = nullptr;

constexpr gtm_s_entry_s tools_tools_function_rows[] = {
    {"HTMLValidate", tools::FUNCTION_HTML_VALIDATE},
    {"", 0},
};

int tools_help_callback(void* request) { return help_tools::help_callback(request); }
int tools_other_help_callback(void* reference) { return help_tools::other_help_callback(reference); }
int tools_spell_view_change(void* window) { return spell_check::swap_or_reset(static_cast<HWND>(window)); }

// The names as an image the name table reads where it lies.
using tools_names = gtm_compiled_names<tools_tools_function_rows>;

}  // namespace

namespace tools {

dll_control_s* app() { return tools_kept_record != nullptr ? tools_kept_record : support::default_app_record(); }
tool_dll_control* module_object() { return &tools_module; }
to_options* settings_object() { return &tools_options; }
uint32_t spelling_options() { return spell_check::opt_flags.load(); }
void set_spelling_options(uint32_t bits) { spell_check::opt_flags.store(bits); }

int set_app_data(dll_control_s* record) {
  // 1.
  if (const int refused = support::check_app_record(record, LIBRARY_FILE_NAME); refused < 0) return refused;
  // 2. The record and the host callbacks.
  tools_kept_record = record;
  html_tools::keep_app_record(record);
  record->help = tools_help_callback;
  record->help_other = tools_other_help_callback;
  record->spell_view_change = tools_spell_view_change;
  // 3. Settings and module, once however often the library is started.
  static bool settings_registered = false;
  if (!settings_registered) {
    std::snprintf(tools_options.name, sizeof tools_options.name, "%s", MODULE_NAME);
    if (const int rc = app_settings::register_dll(&tools_options); rc < 0) return rc;
    settings_registered = true;
  }
  if (const int rc = tools_module.start(record, LIBRARY_FILE_NAME, MODULE_NAME,
                                  reinterpret_cast<const void*>(&tools::set_app_data), MODULE_VERSION);
      rc < 0)
    return rc;
  tools_module.instance = html_tools::instance();
  // 4.
  return script_register();
}

// The name table keeps one registration of a group however often it is
// made, and takes none once the first script has run.
int script_register() {
  script::dll_register_group({GROUP_CODE, nullptr, MODULE_NAME, nullptr, &script_destroy,
                              &script_object_release, &script_get_object_description, &script_function_dispatch,
                              &tools_names::view});
  return 0;
}

int script_destroy(sl_dll_session_s*) { return 0; }

int script_object_release(sl_dll_session_s*, int) { return 0; }

int script_get_object_description(sl_dll_session_s*, int, char* text) {
  if (text != nullptr) text[0] = 0;
  return 0;
}

int script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call) {
  if (session == nullptr || session->owner == nullptr) return 0;
  if (code == FUNCTION_HTML_VALIDATE) return sk_html_validate(session->owner, call);
  return 0;
}

}  // namespace tools

int tool_dll_control::pre_destroy() {
  // The news-feed loader stops with the other help threads at shutdown;
  // the context help goes now, and no HTML Help window exists here.
  help_tools::destroy();
  return 0;
}

int tool_dll_control::shutdown() {
  help_tools::news_shutdown();
  spell_check::close();
  return 0;
}

int tool_dll_control::get_named_data(int index, const char*, char* out, xStringPool* pool) {
  switch (index) {
    case 0: return get_file_history_as_html(pool, out);
    case 1: return help_tools::get_rss_as_html(pool, out);
    case 2: return calendar_tools::get_calendar_as_html(pool, out);
    default: return 0;
  }
}
