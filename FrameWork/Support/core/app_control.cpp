// The module table and the operations over it. The table is written during
// start-up and read afterwards, all on the user-interface thread, so it has
// no lock.
#include "FrameWork/Support/core/app_control.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_control_detail.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/file_data.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/script_seam.h"
#include "Platform/module_path.h"

namespace app_control {

namespace {

dll_control* module_table[MODULE_TABLE_SIZE];

constexpr int SHUTDOWN_REASON_SIZE = 256;
constexpr int DEFAULT_LIST_LIMIT = 256;

// The modules a look-up may reach: slot 0 up to the first empty slot.
template <typename Match>
dll_control* first_module(Match matches) {
  for (dll_control* module : module_table) {
    if (module == nullptr) break;
    if (matches(module)) return module;
  }
  return nullptr;
}

// A type list ends at its first 0 or at its size; 0 itself never matches.
bool type_list_has(const uint32_t* list, int size, uint32_t type) {
  for (int i = 0; i < size && list[i] != 0; i++) {
    if (list[i] == type) return true;
  }
  return false;
}

bool equal_ignoring_case(const char* a, const char* b) {
  for (;; a++, b++) {
    unsigned char ca = static_cast<unsigned char>(*a);
    unsigned char cb = static_cast<unsigned char>(*b);
    if (ca >= 'A' && ca <= 'Z') ca += 'a' - 'A';
    if (cb >= 'A' && cb <= 'Z') cb += 'a' - 'A';
    if (ca != cb) return false;
    if (ca == 0) return true;
  }
}

bool is_empty(const char* text) { return text == nullptr || text[0] == 0; }

// Position of name in a table of 56-byte entries that ends with an empty name.
template <typename Entry>
int find_entry(const Entry* table, const char* name) {
  if (table == nullptr) return -1;
  for (int i = 0; !is_empty(table[i].name); i++) {
    if (equal_ignoring_case(table[i].name, name)) return i;
  }
  return -1;
}

template <typename Entry>
dll_control* module_with_entry(Entry* dll_control::*table, const char* name, int* index) {
  if (is_empty(name)) return nullptr;
  int position = -1;
  dll_control* module = first_module([&](dll_control* candidate) {
    position = find_entry(candidate->*table, name);
    return position >= 0;
  });
  if (module != nullptr && index != nullptr) *index = position;
  return module;
}

// Appends text to a list in out, after separator when the list is not empty,
// when the present length, the text's length and margin stay below limit (a
// limit of 0 appends without one).
void append_listed(char* out, int limit, const char* separator, const char* text, size_t margin) {
  size_t length = strlen(out);
  size_t text_length = strlen(text);
  if (limit != 0 && length + text_length + margin >= static_cast<size_t>(limit)) return;
  if (length != 0) strcat(out, separator);
  strcat(out, text);
}

// A text field of a module record, cut at its array's end.
template <size_t N>
std::string field_text(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

std::string script_file_of(const dll_control* module) {
  return field_text(support::app()->app_path) + field_text(module->file_name);
}

int run_new_view_function(const dll_control* module) {
  std::string function = field_text(module->script_module.new_function[1]);
  if (function.empty()) return ERROR_FUNCTION_NOT_SUPPORTED;
  return script_seam::run_file_function(script_file_of(module).c_str(), function.c_str(), nullptr);
}

// Runs the module's open function with the file type and the thing to open.
int run_open_function(const dll_control* module, uint32_t file_type, const sl_run_param_entry_s& what) {
  std::string function = field_text(module->script_module.open_function);
  if (function.empty()) return ERROR_FUNCTION_NOT_SUPPORTED;
  sl_run_param_s parameters{};
  parameters.entry[0].kind = SL_RUN_PARAM_INTEGER;
  parameters.entry[0].integer = file_type;
  parameters.entry[1] = what;
  return script_seam::run_file_function(script_file_of(module).c_str(), function.c_str(), &parameters);
}

// How a module's version bytes differ from the application's.
enum class version_match { same, letter, release };

version_match compare_version(const dll_control* module, const dll_control_s* record) {
  if (module->version[DLL_VERSION_MAJOR] != record->app_major ||
      module->version[DLL_VERSION_MINOR] != record->app_minor) {
    return version_match::release;
  }
  if (module->version[DLL_VERSION_LETTER] != record->app_letter) return version_match::letter;
  return version_match::same;
}

// A caller's output list: emptied, and its limit (256 when size is 0); a
// negative size leaves nothing room.
int start_list(char* out, int size) {
  if (out == nullptr || size < 0) return -1;
  out[0] = 0;
  return size == 0 ? DEFAULT_LIST_LIMIT : size;
}

}  // namespace

int start_linked_module(dll_control_s* record, dll_control* descriptor, const char* display_name,
                        const void* anchor) {
  std::string file = platform::module_file_name(anchor);
  const size_t slash = file.find_last_of('/');
  if (slash != std::string::npos) file.erase(0, slash + 1);
  const int result = support::check_app_record(record, file.c_str());
  if (result < 0 || descriptor == nullptr) return result < 0 ? result : 0;
  std::snprintf(descriptor->name, sizeof descriptor->name, "%s", display_name);
  std::snprintf(descriptor->file_name, sizeof descriptor->file_name, "%s", file.c_str());
  descriptor->instance = nullptr;
  descriptor->set_version(DLL_VERSION_WORD);
  register_dll(descriptor);
  return 0;
}

int register_dll(dll_control* module) {
  if (module == nullptr) return ERROR_PARAMETER;
  for (int slot = 0; slot < MODULE_TABLE_SIZE; slot++) {
    if (module_table[slot] == nullptr) {
      module_table[slot] = module;
      return slot;
    }
  }
  return ERROR_OVERFLOW;
}

dll_control* get_dll_control_class(int slot) {
  if (slot < 0 || slot >= MODULE_TABLE_SIZE) return nullptr;
  return module_table[slot];
}

int dlls_process_post_startup() {
  for (dll_control* module : module_table) {
    if (module == nullptr) continue;
    int result = module->post_startup();
    if (result < 0) return result;
  }
  return 0;
}

int query_dlls_for_shutdown(char* reasons, int size) {
  if (reasons != nullptr && size >= 0) reasons[0] = 0;
  int objections = 0;
  for (dll_control* module : module_table) {
    if (module == nullptr) continue;
    char reason[SHUTDOWN_REASON_SIZE] = {};
    if (module->query_shutdown(reason) == 0) continue;
    objections++;
    reason[SHUTDOWN_REASON_SIZE - 1] = 0;
    if (reasons != nullptr && size >= 0) append_listed(reasons, size, "\r", reason, 2);
  }
  return objections == 0 ? 0 : (ERROR_CANCEL | objections);
}

int dlls_prep_shutdown() {
  for (dll_control* module : module_table) {
    if (module != nullptr) module->pre_destroy();
  }
  return 0;
}

int dlls_shutdown() {
  for (dll_control* module : module_table) {
    if (module != nullptr) module->shutdown();
  }
  return 0;
}

dll_control* get_dll_control_class_for_new(uint32_t file_type) {
  if (file_type == 0) return nullptr;
  return first_module([&](dll_control* module) {
    for (const dll_new_view_s& view : module->new_views) {
      if (view.file_type == 0) break;
      if (view.file_type == file_type) return true;
    }
    return false;
  });
}

dll_control* get_dll_control_class_for_open(uint32_t file_type) {
  dll_control* module = first_module([&](dll_control* candidate) {
    return type_list_has(candidate->open_types, DLL_TYPE_LIST_SIZE, file_type);
  });
  if (module != nullptr) return module;
  return first_module([&](dll_control* candidate) {
    return type_list_has(candidate->open_types_fallback, DLL_TYPE_LIST_SIZE, file_type);
  });
}

dll_control* get_dll_control_class_for_view_type(uint32_t view_type) {
  return first_module([&](dll_control* module) { return module->view_type == view_type; });
}

dll_control* get_dll_control_class_for_window_type(uint32_t window_type) {
  return first_module([&](dll_control* module) {
    return type_list_has(module->window_types, DLL_WINDOW_TYPE_COUNT, window_type);
  });
}

dll_control* get_dll_control_class_for_proof(int file_type) {
  return first_module([&](dll_control* module) {
    return type_list_has(module->proof_types, DLL_TYPE_LIST_SIZE, static_cast<uint32_t>(file_type));
  });
}

dll_control* get_dll_control_class_for_print(int file_type) {
  return first_module([&](dll_control* module) {
    return type_list_has(module->print_types, DLL_TYPE_LIST_SIZE, static_cast<uint32_t>(file_type));
  });
}

dll_control* get_dll_control_class_for_verb(const char* verb, int* index) {
  return module_with_entry(&dll_control::verbs, verb, index);
}

dll_control* get_dll_control_class_for_name(const char* name, int* index) {
  return module_with_entry(&dll_control::named_data, name, index);
}

uint32_t get_view_for_open(uint32_t file_type) {
  dll_control* module = get_dll_control_class_for_open(file_type);
  return module == nullptr ? 0 : module->view_type;
}

int get_named_data(const char* name, char* out, xStringPool* pool) {
  int index = -1;
  dll_control* module = get_dll_control_class_for_name(name, &index);
  if (module == nullptr) return ERROR_EOD;
  return module->get_named_data(index, name, out, pool);
}

int mdi_new_view(uint32_t file_type, const char* name, HICON icon) {
  dll_control* module = get_dll_control_class_for_new(file_type);
  if (module == nullptr) return ERROR_FUNCTION_NOT_SUPPORTED;
  if (module->is_script_module()) return run_new_view_function(module);
  if (name != nullptr && name[0] == 0) return module->mdi_new_view(name, icon);
  return module->mdi_new_view(file_type, icon, 0);
}

int mdi_new_view(uint32_t file_type, HICON icon, int option) {
  dll_control* module = get_dll_control_class_for_new(file_type);
  if (module == nullptr) return ERROR_FUNCTION_NOT_SUPPORTED;
  if (module->is_script_module()) return run_new_view_function(module);
  int result = module->mdi_new_view(file_type, icon, option);
  if (result != ERROR_FUNCTION_NOT_SUPPORTED) return result;
  return module->mdi_new_view("", icon);
}

int mdi_open_file(file_data_s* file, HICON icon) {
  if (file == nullptr) return ERROR_PARAMETER;
  dll_control* module = get_dll_control_class_for_open(file->f_type);
  if (module == nullptr) return ERROR_FUNCTION_NOT_SUPPORTED;
  if (!module->is_script_module()) return module->mdi_open_file(file, icon);
  sl_run_param_entry_s name{};
  name.kind = SL_RUN_PARAM_STRING;
  name.string = file->f_name != nullptr ? file->f_name : "";
  return run_open_function(module, file->f_type, name);
}

int mdi_open_file(uint32_t file_type, md_map_control_s* request, HICON icon) {
  dll_control* module = get_dll_control_class_for_open(file_type);
  if (module == nullptr) return ERROR_FUNCTION_NOT_SUPPORTED;
  if (!module->is_script_module()) return module->mdi_open_file(request, icon);
  // The request is a record, not a text: the script gets its address as a
  // handle so that nothing reads it as characters.
  sl_run_param_entry_s address{};
  address.kind = SL_RUN_PARAM_HANDLE;
  address.handle = request;
  return run_open_function(module, file_type, address);
}

int mdi_open_file(uint32_t file_type, const char* file, HICON icon) {
  dll_control* module = get_dll_control_class_for_open(file_type);
  if (module == nullptr) return ERROR_FUNCTION_NOT_SUPPORTED;
  return module->mdi_open_file(file, icon);
}

int mdi_recover_file(uint32_t view_type, const char* file) {
  dll_control* module = get_dll_control_class_for_view_type(view_type);
  if (module == nullptr) return ERROR_FUNCTION_NOT_SUPPORTED;
  return module->mdi_recover_file(file);
}

int mdi_attach_module_to_window(HWND window) {
  for (dll_control* module : module_table) {
    if (module == nullptr) break;
    if (module->view_type == 0) continue;
    int result = module->mdi_attach_module_to_window(window);
    if (result < 0 && result != ERROR_FUNCTION_NOT_SUPPORTED) return result;
  }
  return 0;
}

int process_edit_verb(const char* verb, edit_data_exchange* exchange) {
  if (verb == nullptr) return ERROR_FUNCTION_NOT_SUPPORTED;
  for (dll_control* module : module_table) {
    if (module == nullptr) break;
    if (module->edit_verbs == nullptr) continue;
    for (const char* const* listed = module->edit_verbs; !is_empty(*listed); listed++) {
      if (strcmp(*listed, verb) == 0) return module->edit_item(verb, exchange);
    }
  }
  return ERROR_FUNCTION_NOT_SUPPORTED;
}

int check_dll_versions(char* out, int size) {
  int limit = start_list(out, size);
  const dll_control_s* record = support::app();
  bool release_differs = false;
  bool letter_differs = false;
  for (dll_control* module : module_table) {
    if (module == nullptr) continue;
    version_match match = compare_version(module, record);
    if (match == version_match::same) continue;
    if (match == version_match::release) release_differs = true;
    if (match == version_match::letter) letter_differs = true;
    if (limit > 0) append_listed(out, limit, "; ", field_text(module->file_name).c_str(), 3);
  }
  if (release_differs) return ERROR_FATAL;
  return letter_differs ? ERROR_SOFT : 0;
}

int get_patch_level_string(char* out, int size) {
  int limit = start_list(out, size);
  if (limit <= 0) return 0;
  for (dll_control* module : module_table) {
    if (module == nullptr || module->version[DLL_VERSION_PATCH] == 0) continue;
    // The file name, a middle dot (0xB7) and the patch level as a character.
    std::string entry = field_text(module->file_name);
    entry += '\xB7';
    entry += static_cast<char>(module->version[DLL_VERSION_PATCH]);
    append_listed(out, limit, "; ", entry.c_str(), 3);
  }
  return 0;
}

}  // namespace app_control

namespace app_control::detail {

void clear_module_table() {
  for (dll_control*& module : module_table) module = nullptr;
}

void put_module(int slot, dll_control* module) {
  if (slot >= 0 && slot < MODULE_TABLE_SIZE) module_table[slot] = module;
}

}  // namespace app_control::detail
