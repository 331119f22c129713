// `review`: the start-up of qvxdiff (module "Review") and its script group
// "Review" (0x59): the merged comparison of two HTML files and the R-tag
// normalisation of a text; the difference-walking functions answer that they
// are not supported.
#pragma once
#include <cstdint>

struct dll_control_s;
struct sl_dll_session_s;
struct sp_call_s;
struct gtm_s_entry_s;
class dll_control;
class html_diff;
class script;

namespace review {

constexpr const char* MODULE_NAME = "Review";
constexpr const char* LIBRARY_FILE_NAME = "qvxdiff.dll";
constexpr uint32_t MODULE_VERSION = 0x00620006;
constexpr uint32_t GROUP_CODE = 0x59000000;
// The script object kind "HTML Diff Object", standing for an html_diff.
constexpr int HTML_DIFF_OBJECT = 0x59000001;
// The result of a handle that is not an "HTML Diff Object" of the script.
constexpr int INVALID_HANDLE = static_cast<int>(0x85000006u);

// 0, or ERROR_PARAMETER (after the start-up box) for a record of the wrong
// size; the library then stays unregistered.
int set_app_data(dll_control_s* record);
// The record kept by the start-up; a default one of the library's own
// before it.
dll_control_s* app();
dll_control* module_object();

int script_register();
int script_destroy(sl_dll_session_s* session);
int script_object_release(sl_dll_session_s* session, int handle_index);
int script_get_object_description(sl_dll_session_s* session, int object_type, char* text);
// The script's "HTML Diff Object" registered under `handle` (one more use
// counted), else null.
html_diff* script_find_hdiff_object(script* owner, const void* handle);
int script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call);
// The name table, ended by an empty name.
const gtm_s_entry_s* function_table();

int sk_compare_html_create_merged(script* owner, sp_call_s* call);
int sk_compare_html_get_first_difference(script* owner, sp_call_s* call);
// One handler for "CompareHTMLGetNextDifference" and
// "CompareHTMLGetDifferenceProperties".
int sk_compare_html_get_next_difference(script* owner, sp_call_s* call);
inline int sk_compare_html_get_difference_properties(script* owner, sp_call_s* call) {
  return sk_compare_html_get_next_difference(owner, call);
}
int sk_normalize_revision_code(script* owner, sp_call_s* call);

}  // namespace review
