// The start-up of qvxdiff: its default record, the module object and the
// settings object (neither has anything of its own to do), and the
// registration of the "Review" script group with its object kind.
#include "FrameWork/Review/module/review.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Review/diff/html_diff.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/dll_settings.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_names.h"

namespace {

// The module: its shutdown query and shutdown answer 0, as the base's do.
class rev_control : public dll_control {};

// The module has no settings and no options page.
class rev_options : public dll_settings {
 public:
  int set_defaults() override { return 0; }
  int set_parameters(const char*) override { return 0; }
  int get_parameters(xStringPool*) override { return 0; }
  void* get_query_page(int, uint32_t, int) override { return nullptr; }
};

rev_control review_module;
rev_options review_options;
dll_control_s* review_record = nullptr;

constexpr gtm_s_entry_s review_function_rows[] = {
    {"CompareHTMLCreateMerged", 0x59000001},
    {"CompareHTMLGetFirstDifference", 0x59000002},
    {"CompareHTMLGetNextDifference", 0x59000003},
    {"CompareHTMLGetDifferenceProperties", 0x59000004},
    {"NormalizeRevisionCode", 0x59000010},
    {"", 0},
};

// The names as an image the name table reads where it lies.
using review_names = gtm_compiled_names<review_function_rows>;

}  // namespace

namespace review {

// Until set_app_data runs, the base library's default record serves, so
// that the library's code never meets a null record.
dll_control_s* app() { return review_record != nullptr ? review_record : support::default_app_record(); }

dll_control* module_object() { return &review_module; }

const gtm_s_entry_s* function_table() { return packed_rows<review_function_rows, &gtm_s_entry_s::name>::rows(); }

int set_app_data(dll_control_s* record) {
  // 1.
  if (const int refused = support::check_app_record(record, LIBRARY_FILE_NAME); refused < 0) return refused;
  // 2. The settings object is registered once.
  static bool settings_registered = false;
  review_record = record;
  if (!settings_registered) {
    std::snprintf(review_options.name, sizeof review_options.name, "%s", MODULE_NAME);
    if (const int rc = app_settings::register_dll(&review_options); rc < 0) return rc;
    settings_registered = true;
  }
  // 3.
  if (const int rc = review_module.start(record, LIBRARY_FILE_NAME, MODULE_NAME,
                                         reinterpret_cast<const void*>(&review::set_app_data), MODULE_VERSION);
      rc < 0)
    return rc;
  // 4.
  return script_register();
}

int script_register() {
  static bool registered = false;
  if (registered) return 0;
  registered = true;
  script::dll_register_group({GROUP_CODE, nullptr, MODULE_NAME, nullptr, &script_destroy,
                              &script_object_release, &script_get_object_description, &script_function_dispatch,
                              &review_names::view});
  return 0;
}

int script_destroy(sl_dll_session_s*) { return 0; }

int script_object_release(sl_dll_session_s* session, int handle_index) {
  if (session == nullptr || session->owner == nullptr) return 0;
  sl_handle_s* entry = session->owner->handles.table.at(handle_index);
  if (entry == nullptr || entry->type != HTML_DIFF_OBJECT || entry->object == nullptr) return 0;
  if (entry->flags & SL_HANDLE_NOT_OWNED) return 0;
  delete static_cast<html_diff*>(entry->object);
  entry->object = nullptr;
  return 0;
}

int script_get_object_description(sl_dll_session_s*, int object_type, char* text) {
  if (text == nullptr) return 0;
  std::strcpy(text, object_type == HTML_DIFF_OBJECT ? "HTML Diff Object" : "");
  return 0;
}

html_diff* script_find_hdiff_object(script* owner, const void* handle) {
  if (owner == nullptr || handle == nullptr) return nullptr;
  return static_cast<html_diff*>(owner->find_object(handle, HTML_DIFF_OBJECT));
}

int script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call) {
  if (session == nullptr || session->owner == nullptr) return 0;
  script* owner = session->owner;
  switch (code) {
    case 0x59000001: return sk_compare_html_create_merged(owner, call);
    case 0x59000002: return sk_compare_html_get_first_difference(owner, call);
    case 0x59000003: return sk_compare_html_get_next_difference(owner, call);
    case 0x59000004: return sk_compare_html_get_difference_properties(owner, call);
    case 0x59000010: return sk_normalize_revision_code(owner, call);
    default: return 0;
  }
}

}  // namespace review
