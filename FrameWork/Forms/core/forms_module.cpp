// The forms library's module object "Forms" and its string table. No
// program calls set_app_data; until one does, the library works under the
// base library's default record.
#include "FrameWork/Forms/core/forms.h"

#include <mutex>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/string_table.h"

// The dialog templates, compiled from core_props.rc.
int register_core_props_templates(HINSTANCE module);

namespace {

constexpr char LIBRARY_FILE_NAME[] = "qvxforms.dll";
constexpr char MODULE_NAME[] = "Forms";
constexpr uint32_t MODULE_VERSION = 0x00620006;

dll_control forms_module;
dll_control_s* kept_record = nullptr;

// Sorted by id.
const support::string_table_entry forms_table[] = {
    {forms::MESSAGE_NO_ELEMENT, "|X||Unable to locate an element to adjust core properties."},
    {forms::MESSAGE_SELECT_MODE, "|X||This select mode is not appropriate while adjusting core properties."},
    {forms::MESSAGE_ID_NOT_SHARED,
     "|X||The ID can only be cleared or left as \"mixed\" when muliple elements are selected."},
};

const char* read_entry(int id) { return support::find_table_string(forms_table, id); }

const char module_mark = 0;

}  // namespace

namespace forms {

HINSTANCE instance() {
  static std::once_flag registered;
  HINSTANCE module = reinterpret_cast<HINSTANCE>(const_cast<char*>(&module_mark));
  std::call_once(registered, [module] {
    support::register_string_table(module, read_entry);
    register_core_props_templates(module);
  });
  return module;
}

dll_control_s* app() { return kept_record != nullptr ? kept_record : support::app(); }

dll_control* module_object() { return &forms_module; }

int set_app_data(dll_control_s* record) {
  const int result = forms_module.start(record, LIBRARY_FILE_NAME, MODULE_NAME,
                                        reinterpret_cast<const void*>(&forms::set_app_data), MODULE_VERSION);
  if (result < 0) return result;
  forms_module.instance = instance();
  kept_record = record;
  return 0;
}

}  // namespace forms
