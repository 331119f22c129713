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

// Has static storage, so module_object() can hand out its address at any time. It stays unstarted
// until set_app_data runs.
dll_control forms_module;
// Set only after a successful start. While it is null, app() answers with the base library's
// record. Only the pointer is kept, so the record has to outlive every later call of app().
dll_control_s* kept_record = nullptr;

// The library's string table, sorted by id: messages, list items and the
// event names.
const support::string_table_entry forms_table[] = {
    {1001, "|X||Field '%s' is considered required, continue without the field?"},
    {1002, "|X||Field '%s' is a required parameter."},
    {1003,
     "|X||Unable to locate FORM start.|From this position, a FORM tag could not be located that encloses the "
     "current position."},
    {1004, "|X||Unable to locate FORM tag."},
    {1011,
     "|X||This select mode is not appropriate while adjusting the properties for %s.|Place the caret into the "
     "position where control data can be accessed. Block select modes are not supported for this function."},
    {1012, "|X||Unable to locate block to change properties."},
    {1013,
     "|ID||Unable to locate all block endings to change closing tags. The document may contain coding errors.|Run "
     "the Display Errors or Validate function to aid in finding errors and then manually correct the errors in Code "
     "View."},
    {1014, "|X||Select a control type."},
    {1015, "|X||Button Text is required unless the type is 'Submit' or 'Reset'."},
    {1016, "|X||Only one type of control can be selected for properties adjustment."},
    {1021, "|X||Either 'Width' or 'Size' can be used, but not both."},
    {1200, "Get (Simple)"},
    {1201, "Post (Multipart)"},
    {1210, "Submit"},
    {1211, "Reset"},
    {1212, "Button"},
    {1220, "Button"},
    {1221, "Checkbox"},
    {1222, "File"},
    {1223, "Hidden"},
    {1224, "Image"},
    {1225, "Password"},
    {1226, "Radio"},
    {1227, "Reset"},
    {1228, "Submit"},
    {1229, "Text (simple)"},
    {2200, "ONBLUR (Looses Keyboard)"},
    {2201, "ONCHANGE (On Content Change)"},
    {2202, "ONCLICK (On Single Mouse Click)"},
    {2203, "ONDBLCLICK (On Double Mouse Click)"},
    {2204, "ONFOCUS (Gains Keyboard)"},
    {2205, "ONKEYDOWN (Key Pressed Down)"},
    {2206, "ONKEYPRESS (Key Pressed)"},
    {2207, "ONKEYUP (Key Release)"},
    {2208, "ONLOAD (On Page/Item Load)"},
    {2209, "ONMOUSEDOWN (Mouse Button Down)"},
    {2210, "ONMOUSEMOVE (Mouse Cursor Move)"},
    {2211, "ONMOUSEOUT (Mouse Leases Object)"},
    {2212, "ONMOUSEOVER (Mouse Over Object)"},
    {2213, "ONMOUSEUP (Mouse Button Release)"},
    {2214, "ONRESET (On Reset Button Press)"},
    {2215, "ONSELECT (On Selection)"},
    {2216, "ONSUBMIT (On Submit Button Press)"},
    {2217, "ONUNLOAD (On Item/Page Unload)"},
    {forms::MESSAGE_NO_ELEMENT, "|X||Unable to locate an element to adjust core properties."},
    {forms::MESSAGE_SELECT_MODE, "|X||This select mode is not appropriate while adjusting core properties."},
    {forms::MESSAGE_ID_NOT_SHARED,
     "|X||The ID can only be cleared or left as \"mixed\" when muliple elements are selected."},
    {4011, "|ID||There were no matches."},
    {4012, "|X||Out of working space to store the new name.|Save the current changes, then come back and edit more "
           "items."},
    {4013, "|X||Select something to mark."},
    {4014, "|I||Nothing to fix. IDs with 'duplicate' errors must be available to adjust."},
    {4015, "|ID||%d items updated. Note that existing ID references must be manually adjusted as required."},
    {4016, "|X||ID '%s' is a duplicate item name.|Element IDs must be unique within the namespace for the document."},
};

// Gives the table lookup the plain int-to-text signature that instance() hands to
// register_string_table. A new row in forms_table belongs at its place in the id order.
const char* read_entry(int id) { return support::find_table_string(forms_table, id); }

// Only the address counts: it is unique in the process and serves as the library's module handle.
// The value is never read here, and the handle does not come from the system's loader.
const char module_mark = 0;

}  // namespace

namespace forms {

// The first call registers the strings and the dialog templates under the handle, and later calls
// just return it. Callers should take the handle from here, as html_core does for mb::ok, because
// that guarantees the registration has run before a message id is looked up.
HINSTANCE instance() {
  static std::once_flag registered;
  // The const_cast only satisfies the handle's type; nothing here writes through the pointer.
  HINSTANCE module = reinterpret_cast<HINSTANCE>(const_cast<char*>(&module_mark));
  // Threads that arrive during the first call wait until both registrations are done, so none gets
  // the handle early.
  std::call_once(registered, [module] {
    support::register_string_table(module, read_entry);
    register_core_props_templates(module);
  });
  return module;
}

// Chosen anew on each call, so a caller that saved the result before set_app_data still holds the
// default record afterwards.
dll_control_s* app() { return kept_record != nullptr ? kept_record : support::app(); }

// The caller gets a pointer to the static object and must not delete it.
dll_control* module_object() { return &forms_module; }

// A negative result of start is returned unchanged and leaves kept_record as it was, so app() goes
// on answering as before. Any other result becomes 0.
int set_app_data(dll_control_s* record) {
  const int result = forms_module.start(record, LIBRARY_FILE_NAME, MODULE_NAME,
                                        reinterpret_cast<const void*>(&forms::set_app_data), MODULE_VERSION);
  if (result < 0) return result;
  // This call also performs the registration if nothing has asked for the handle yet.
  forms_module.instance = instance();
  // Comes last so that app() never switches to a record whose start failed. A second successful
  // call replaces the first record.
  kept_record = record;
  return 0;
}

}  // namespace forms
