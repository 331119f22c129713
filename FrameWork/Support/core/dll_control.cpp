// The module object's default operations: a module that does not override
// one takes no part in it (no objection, nothing done, or not supported).
#include "FrameWork/Support/core/dll_control.h"

#include <cstdio>
#include <string>

#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/module_path.h"

// Gives a module its identity, enters it in the application's module table and supplies the
// default answer to each operation the application may ask of it. A module calls start, which
// checks the application record before anything else, stores the names and version, and registers
// the object unless it already has a slot. The version word is split from its lowest byte up, so
// 0x04030201 becomes 1, 2, 3, 4.
void dll_control::set_version(uint32_t word) {
  for (int i = 0; i < 4; i++) version[i] = static_cast<uint8_t>(word >> (8 * i));
}

void dll_control::identify(const char* module_name, const void* code, uint32_t version_word) {
  // Both names are cut to fit their arrays and stay terminated; module_name must not be null.
  std::snprintf(name, sizeof name, "%s", module_name);
  std::string path = platform::module_file_name(code);
  // Only the part after the last slash is kept, so /opt/app/libx.so gives libx.so; a path without
  // one is kept whole.
  const size_t slash = path.find_last_of('/');
  if (slash != std::string::npos) path.erase(0, slash + 1);
  std::snprintf(file_name, sizeof file_name, "%s", path.c_str());
  instance = nullptr;
  set_version(version_word);
}

int dll_control::start(const dll_control_s* record, const char* library_file_name, const char* module_name,
                       const void* code, uint32_t version_word) {
  // A negative result ends the start before the object is changed or registered.
  int result = support::check_app_record(record, library_file_name);
  if (result < 0) return result;
  // This comes before the slot search, so a repeated start still refreshes the names and version.
  identify(module_name, code, version_word);
  // The table gives a module registered twice two slots, and so every
  // event twice.
  for (int slot = 0; slot < app_control::MODULE_TABLE_SIZE; slot++)
    if (app_control::get_dll_control_class(slot) == this) return 0;
  app_control::register_dll(this);
  return 0;
}

int dll_control::post_startup() { return 0; }

int dll_control::query_shutdown(char* reason) {
  // The reason is emptied so that the caller does not find old text in its buffer beside an answer
  // of no objection.
  if (reason != nullptr) reason[0] = 0;
  return 0;
}

int dll_control::pre_destroy() { return 0; }
int dll_control::shutdown() { return 0; }

int dll_control::verb_process_command(int, const char*, char*, command_line*) { return 0; }
int dll_control::get_named_data(int, const char*, char*, xStringPool*) { return 0; }
int dll_control::proof_create_html(mapped_data*, void*) { return 0; }

int dll_control::mdi_new_view(uint32_t, HICON, int) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int dll_control::mdi_new_view(const char*, HICON) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int dll_control::mdi_open_file(const char*, HICON) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int dll_control::mdi_open_file(md_map_control_s*, HICON) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int dll_control::mdi_open_file(file_data_s*, HICON) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int dll_control::mdi_recover_file(const char*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int dll_control::mdi_attach_module_to_window(HWND) { return ERROR_FUNCTION_NOT_SUPPORTED; }

void* dll_control::print_get_options_page_by_index(int, void*) { return nullptr; }
void* dll_control::print_get_options_page_by_type(int, void*) { return nullptr; }

void* dll_control::print_create_map(mapped_data*, int* result, void*) {
  // The null pointer alone does not say why there is no map; a caller that passes result gets this
  // code with it.
  if (result != nullptr) *result = DLL_NO_PRINT_MAP;
  return nullptr;
}

void* dll_control::print_create_map(const char*, int* result, void*) {
  if (result != nullptr) *result = DLL_NO_PRINT_MAP;
  return nullptr;
}

// The page operations work on a map, which the defaults above never make, so they answer with an
// error and leave the output values unset.
int dll_control::print_get_page_props(void*, int, int*, int*, int*) { return ERROR_SOFT; }
int dll_control::print_render_page(void*, void*) { return ERROR_SOFT; }
int dll_control::print_destroy(void*) { return ERROR_SOFT; }

int dll_control::edit_item(const char*, edit_data_exchange*) { return ERROR_FUNCTION_NOT_SUPPORTED; }
int dll_control::append_forms(mem_object*, xStringPool*) { return 0; }

void* dll_control::edac_open_file(const char*) { return nullptr; }
void* dll_control::edac_open_view(HWND) { return nullptr; }
void* dll_control::edac_create_object(uint32_t) { return nullptr; }
int dll_control::edac_enumerate_file_types(uint32_t*, int) { return 0; }
// A return of 0 here leaves the buffer untouched, so the caller must not read it as if it had been
// filled.
int dll_control::edac_get_data(void*, const char*, char*, int) { return 0; }
int dll_control::edac_get_data(void*, const char*, xStringPool*) { return 0; }
int dll_control::edac_set_data(void*, const char*, const char*) { return 0; }
int dll_control::edac_save_file(void*, const char*) { return 0; }
int dll_control::edac_close(void*) { return 0; }
