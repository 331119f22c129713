// The format library's start-up and module-wide state: `format::set_app_data`,
// the module object "Format", the settings object `format_dll_options` with
// the preformatted text options it saves, and the script group "Format"
// (0x5C) with `CSSEditDeclaration` and `CSSEditProperties`.
#pragma once
#include <cstdint>

#include "FrameWork/Format/preformat/p_format_prop.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/dll_settings.h"

struct dll_control_s;
struct gtm_s_entry_s;
struct sl_dll_session_s;
struct sp_call_s;
class script;
class xStringPool;

// The module object; it serves nothing beyond the base's defaults.
class format_dll_control : public dll_control {};

// The module's settings: reset, given and taken as the section
// "Preformatted Text" of the settings text.
class format_dll_options : public dll_settings {
 public:
  int set_defaults() override;
  int set_parameters(const char* text) override;
  int get_parameters(xStringPool* pool) override;
  void* get_query_page(int index, uint32_t flags, int option) override;
};

namespace format {

constexpr uint32_t GROUP_CODE = 0x5C000000;
constexpr uint32_t CSS_EDIT_DECLARATION = 0x5C000001;
constexpr uint32_t CSS_EDIT_PROPERTIES = 0x5C000002;
constexpr uint32_t MODULE_VERSION = 0x00620006;

// The settings section and its reflow list coding.
constexpr char PREFORMAT_SECTION[] = "Preformatted Text";
constexpr unsigned char REFLOW_LIST_MARKER = 238;
// The longest reflow list code read back, in bytes.
constexpr int REFLOW_LIST_CODE_LIMIT = 2048;
// Function ids of the reflow layouts in this numbering; a list saved with
// a first id below REFLOW_FIRST_FUNCTION is renumbered to them.
constexpr int REFLOW_FIRST_FUNCTION = 16000;
extern const int reflow_function_ids[P_FORMAT_REFLOW_COUNT];

// 0, or ERROR_PARAMETER after the box for a record that is not the
// program's application record (the stand-by record stays in use).
int set_app_data(dll_control_s* record);

format_dll_control& module_object();
format_dll_options& settings_object();
// The preformatted text options (zero until set_defaults or set_parameters).
p_format_prop_s& preformat_props();

int script_register();
int script_destroy(sl_dll_session_s* session);
int script_object_release(sl_dll_session_s* session, int handle_index);
int script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call);
const gtm_s_entry_s* function_table();
int sk_css_edit_declaration(script* owner, sp_call_s* call);
int sk_css_edit_properties(script* owner, sp_call_s* call);

}  // namespace format
