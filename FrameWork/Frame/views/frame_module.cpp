// The frame library's start-up: the record check, the module object (with
// its verbs) and the menu resources of its instance.
#include "FrameWork/Frame/views/frame_module.h"

#include "FrameWork/Support/core/string_table.h"

// The first call of instance() registers the library's menus, icons, templates and strings under
// one module handle, and later calls just return that handle. Strings are looked up through
// frame_string, which passes ids it does not hold to two further tables. The other functions work
// on the application record: app() picks the kept record or the base library's, and the ribbon
// accessors go through it.
int register_frame_menus(HINSTANCE module);
int register_frame_icons(HINSTANCE module);
int register_tab_order_templates(HINSTANCE module);
int register_app_manager_templates(HINSTANCE module);
int register_fw_options_templates(HINSTANCE module);
int register_about_templates(HINSTANCE module);
const char* fw_options_string(int id);
const char* frame_function_string(int id);

namespace {


// Its address is what counts: no other object shares it, so it can serve as the module handle. The
// value is not read.
const char module_mark = 0;
// Borrowed, not owned: nothing here deletes the record, so it must outlive its use through app().
dll_control_s* kept_record = nullptr;

// The library's messages by string-table id.
const char* frame_string(int id) {
  // Some texts hold format fields, such as the %d and \"%s\" of 1107, so a new wording must keep
  // their number, order and types.
  switch (id) {
    case 1101: return "|Q||Do you want to save:\r\r\"%s\"\r\rbefore closing window?";
    case 1102:
      return "|Q||The application appears to be busy processing, do you want to attempt to close?\r\r[0x%08X-%d]";
    case 1103: return "|X||One or more debug session are running. End the session to close the application.";
    case 1106:
      return "|Q||Forcibly terminate application?|The program ends at once: unsaved work is lost and no shut-down "
             "script runs.";
    case 1107:
      return "|X||Syntax error in the command line at %d: \"%s\"|The command line takes the form "
             "\"[filename] /option:value /option:value ...\"; start the program with /? for basic help.";
    case 1111: return "|X||Make a window active (or open a window) to use this function.";
    case 1112:
      return "|X||Select a %s window to use this function.|The menu item selected only works on a specific type of "
             "window (ie: Text or Information).";
    case 1123:
      return "|Q||The program settings were loaded from a template. Saving the settings will write to the local user "
             "area and will be ignored the next time the application opens.";
    case 1124: return "|X||Unable to create settings file: %s.";
    case 1125:
      return "|I||The current application settings contain project parameters. Saving these settings will apply the "
             "settings to your workstation.";
    case 1126:
      return "|Q||The application settings contain project parameters. Saving these settings will apply the settings "
             "to your workstation. Continue?";
    case 1130:
      return "|I||The entered information is invalid or does not have sufficient privileges to complete the "
             "operation.";
    case 1132:
      return "|X||Cannot open settings file for editing.  Check the Windows security permissions for application "
             "folder.";
    case 1150: return "LOCKANIM";
    case 3101: return "|X||Tab reordering requires more than one tab to be present.";
    case 3102: return "|X||Tab reordering is not supported for this window.";
    default:
      // Ids 10000 to 19999 go to the function texts. Others without a case, such as 1104 or 20000,
      // go to the options table.
      if (id >= 10000 && id < 20000) return frame_function_string(id);
      return fw_options_string(id);
  }
}

}  // namespace

// The choice is made on each call, so a pointer fetched before keep_record may differ from the one
// in use after it.
dll_control_s* frame_module::app() { return kept_record != nullptr ? kept_record : support::app(); }

HINSTANCE frame_module::instance() {
  HINSTANCE own = reinterpret_cast<HINSTANCE>(const_cast<char*>(&module_mark));
  // Each table on its own: one that fails (pictures before the toolkit can
  // draw them) must not keep the others away.
  static const bool registered = [own] {
    // Storing the results in separate variables makes all seven calls run; joined directly with &&
    // they would stop at the first failure. They take the handle as an argument because a call to
    // instance() from inside them would re-enter the initialisation of this static. A failed table
    // is not tried again.
    bool menus = register_frame_menus(own) == 0;
    bool icons = register_frame_icons(own) == 0;
    bool templates = register_tab_order_templates(own) == 0;
    bool manager = register_app_manager_templates(own) == 0;
    bool options = register_fw_options_templates(own) == 0;
    bool about = register_about_templates(own) == 0;
    bool strings = support::register_string_table(own, frame_string) == 0;
    return menus && icons && templates && manager && options && about && strings;
  }();
  (void)registered;
  // The handle is returned even when a table failed to register.
  return own;
}

void frame_module::keep_record(dll_control_s* record) { kept_record = record; }

uint32_t frame_module::ribbon_disable() { return app()->ribbon_disable; }

// The whole word is replaced, so to change one bit a caller reads the word, alters it and writes
// it back.
void frame_module::set_ribbon_disable(uint32_t word) { app()->ribbon_disable = word; }
