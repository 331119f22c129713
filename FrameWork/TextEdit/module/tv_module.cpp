// The module's start-up and its object: the program's record kept, the
// settings object and the module registered, the quick keys, and after
// start-up the new-file entries and the functions the windows serve.
#include <cstdio>
#include <cstring>
#include <vector>

#include "FrameWork/Frame/frame/quick_keys.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_data.h"
#include "FrameWork/Support/ui/menu_static.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/TextEdit/module/text_view_control.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/options/tv_strings.h"

namespace {

// Holds the library's one module object and brings it up in two stages. set_app_data keeps the
// program's record, registers the settings, makes the quick-key table, fills in the module object
// and registers it; post_startup then adds the new-file entries and, once a menu exists, the lists
// of view functions. Repeated calls do not register the module, the settings or the function lists
// again. The object's methods for new, opened and recovered documents adapt their arguments and
// hand over to text_view_control.
tv_dll_control module_control;
quick_keys* key_table = nullptr;

// The quick-key object goes when the library unloads; the module row stops
// naming it first.
struct quick_key_release {
  // Objects of one file are destroyed in reverse order of declaration, so at_unload goes before
  // module_control and this write still reaches a live object. Moving it above module_control
  // would break that.
  ~quick_key_release() {
    module_control.quick_keys = nullptr;
    delete key_table;
    key_table = nullptr;
  }
} const at_unload;

// Map flags of a file opened from its file data.
constexpr uint64_t FILE_DATA_MAP_FLAGS = 0x0000100000113014ull;

constexpr const char* PLAIN_TEXT_DESCRIPTION = "Create a Print Image text document, HTML, XML or script.";
constexpr const char* EDGAR_TEXT_DESCRIPTION =
    "Create an EDGAR ASCII text document or a Print Image text document.";
constexpr const char* SCRIPT_DESCRIPTION =
    "Create script language file for use in the application to perform various complex tasks. Script development "
    "is designed for advanced users having a programming background.";

// Copies a zero-ended list into a fixed array, cuts it to N - 1 values and ends it with zero. With
// N = 4, the list 5, 6, 7, 8, 0 becomes 5, 6, 7, 0. The source must have its ending zero.
template <size_t N>
void copy_types(uint32_t (&to)[N], const uint32_t* from) {
  size_t i = 0;
  for (; i + 1 < N && from[i] != 0; ++i) to[i] = from[i];
  to[i] = 0;
}

// Searches the table first, so a second start-up finds the object and returns 0 without taking
// another slot. Results above zero are turned into 0 as well; negative codes pass through.
int register_module() {
  for (int slot = 0; slot < app_control::MODULE_TABLE_SIZE; ++slot)
    if (app_control::get_dll_control_class(slot) == &module_control) return 0;
  const int result = app_control::register_dll(&module_control);
  return result < 0 ? result : 0;
}

// A list entry as a number ("11070") or a range ("10502-10791"); false for
// a code name.
bool read_ids(const char* entry, int* first, int* last) {
  // The first character decides, so a code name must not begin with a digit. "11070" gives 11070
  // for both ends, "10502-10791" gives the two bounds. For a code name the outputs are left
  // untouched.
  if (entry[0] < '0' || entry[0] > '9') return false;
  *first = *last = 0;
  const char* p = entry;
  for (; *p >= '0' && *p <= '9'; ++p) *first = *first * 10 + (*p - '0');
  *last = *first;
  if (*p == '-') {
    *last = 0;
    for (++p; *p >= '0' && *p <= '9'; ++p) *last = *last * 10 + (*p - '0');
  }
  return true;
}

}  // namespace

namespace text_view_module {

tv_dll_control& module_object() { return module_control; }

// Keeps the order of the list and any duplicates. The size includes the ending zero, so room for 4
// holds 3 ids; what does not fit is dropped, and the result counts only the ids stored. Undefined
// ids inside a range are skipped without being counted as missing.
int resolve_view_functions(const char* const* functions, int* ids, int size, int* missing) {
  int count = 0, unresolved = 0;
  for (; *functions != nullptr; ++functions) {
    int first = 0, last = 0;
    if (read_ids(*functions, &first, &last)) {
      // A single number stands by itself; a range for what is defined in it.
      for (int id = first; id <= last; ++id) {
        char code[64] = {};
        if (first != last && menu_static::find_function(id, code, nullptr) < 0) continue;
        if (count + 1 < size) ids[count++] = id;
      }
      continue;
    }
    int id = 0;
    // An id of zero or less counts as unresolved, since a zero stored among the ids would end the
    // list early.
    if (menu_static::find_function(*functions, &id, nullptr) < 0 || id <= 0) {
      ++unresolved;
      continue;
    }
    if (count + 1 < size) ids[count++] = id;
  }
  if (size > 0) ids[count] = 0;
  if (missing != nullptr) *missing = unresolved;
  return count;
}

}  // namespace text_view_module

// May be called again: the tables are searched before registering and the quick-key table is made
// once. If the module cannot be registered, its code is returned, the script group is not
// registered, and the earlier steps stay in place.
int text_view_control::set_app_data(dll_control_s* record) {
  using namespace text_view_module;
  // 1. Nothing changes for a record of the wrong size.
  if (const int refused = support::check_app_record(record, textview::LIBRARY_FILE_NAME); refused < 0) return refused;
  // 2.
  textview::keep_app_record(record);
  textview::register_strings();
  tv_options& settings = tv_option_sets::settings();
  bool settings_registered = false;
  for (int slot = 0; slot < app_settings::SETTINGS_TABLE_SIZE; ++slot)
    if (app_settings::get_dll_settings_class(slot) == &settings) settings_registered = true;
  if (!settings_registered) app_settings::register_dll(&settings);
  // 3.
  if (key_table == nullptr) {
    key_table = new quick_keys();
    std::snprintf(key_table->view_name, sizeof key_table->view_name, "%s", MODULE_NAME);
    key_table->view_class = TEXT_VIEW_KEY;
    key_table->module = textview::instance();
    key_table->first_id = QUICK_KEY_BASE;
  }
  // 4.
  copy_types(module_control.open_types, open_types);
  copy_types(module_control.print_types, print_types);
  module_control.view_type = TEXT_VIEW_TYPE;
  module_control.identify(MODULE_NAME, reinterpret_cast<const void*>(&text_view_control::set_app_data),
                          MODULE_VERSION);
  module_control.description = MODULE_DESCRIPTION;
  module_control.instance = textview::instance();
  // Keeps the started bit and resets the others: 8 before post_startup has run, 0x10008 when
  // called again after it.
  module_control.flags = (module_control.flags & MODULE_STARTED) | MODULE_FLAGS;
  module_control.quick_keys = key_table;
  // 5.
  const int result = register_module();
  if (result < 0) return result;
  script_register();
  return 0;
}

quick_keys* text_view_module::quick_key_table() { return key_table; }

// The size of the buffer is not passed, so the caller must provide at least 18 bytes for this name
// and its ending zero; get_edit_class needs 10.
int text_view_control::get_container_class(char* out) {
  if (out == nullptr) return ERROR_PARAMETER;
  std::strcpy(out, TEXT_VIEW_CONTAINER_CLASS);
  return 0;
}

int text_view_control::get_edit_class(char* out) {
  if (out == nullptr) return ERROR_PARAMETER;
  std::strcpy(out, TEXT_VIEW_EDIT_CLASS);
  return 0;
}

int text_view_control::find_accepted_format(int format) {
  for (int i = 0; i < text_view_module::ACCEPTED_FORMAT_COUNT; ++i)
    if (text_view_module::accepted_formats[i] == format) return i;
  return ERROR_EOD;
}

int tv_dll_control::post_startup() {
  using namespace text_view_module;
  // The mode changes only the texts of the first entry; its type and icon number stay the same.
  const bool edgar = textview::is_edgar_mode();
  new_views[0] = {"C50 TV", 6145, 11271, edgar ? "EDGAR ASCII (.txt)" : "Plain text (.txt)",
                  edgar ? EDGAR_TEXT_DESCRIPTION : PLAIN_TEXT_DESCRIPTION};
  new_views[1] = {"Z00 CX", 26640, 11264, "Cadrel Script (.cx, .ms)", SCRIPT_DESCRIPTION};
  // These three entries carry a type but no name, title or description.
  new_views[2] = {nullptr, 6162, 0, nullptr, nullptr};
  new_views[3] = {nullptr, 26626, 0, nullptr, nullptr};
  new_views[4] = {nullptr, 26627, 0, nullptr, nullptr};
  flags |= MODULE_STARTED;
  // The lists are registered once, however often start-up runs; their names
  // resolve through the program's function definitions.
  static bool registered = false;
  // The flag is set only when there is a menu, so a call made before that leaves the registration
  // to a later one.
  if (!registered && textview::app()->menu != nullptr) {
    registered = true;
    // One buffer serves all the lists: each is written from the start and ended by its own zero,
    // with room for 1023 ids.
    std::vector<int> ids(1024);
    for (const view_function_list& list : view_function_lists) {
      resolve_view_functions(list.functions, ids.data(), static_cast<int>(ids.size()), nullptr);
      app_control::register_view_functions(TEXT_VIEW_KEY, ids.data());
    }
  }
  return 0;
}

int tv_dll_control::mdi_new_view(uint32_t type, HICON icon, int function_id) {
  return text_view_control::mdi_new_window(static_cast<int>(type), function_id, icon);
}

// The name is not used; the new document gets type 0 and runs no function.
int tv_dll_control::mdi_new_view(const char*, HICON icon) { return text_view_control::mdi_new_window(0, 0, icon); }

int tv_dll_control::mdi_open_file(md_map_control_s* request, HICON icon) {
  if (request == nullptr) return ERROR_PARAMETER;
  return text_view_control::mdi_open_file(request, static_cast<int>(request->file_type), 0, icon);
}

// Builds a request from the name and type, with no open handle. A name longer than the request's
// field is cut. The request lives on this frame, until the open has returned.
int tv_dll_control::mdi_open_file(file_data_s* file, HICON icon) {
  if (file == nullptr || file->f_name == nullptr) return ERROR_PARAMETER;
  md_map_control request;
  std::snprintf(request->file_name, sizeof request->file_name, "%s", file->f_name);
  request->handle = INVALID_HANDLE_VALUE;
  request->map_flags = FILE_DATA_MAP_FLAGS;
  request->file_type = file->f_type;
  return text_view_control::mdi_open_file(request.get(), static_cast<int>(file->f_type), 0, icon);
}

int tv_dll_control::mdi_recover_file(const char* journal) { return text_view_control::mdi_recover_file(journal); }
