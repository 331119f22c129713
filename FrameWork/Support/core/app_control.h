// The module registry: the process-wide table of module objects through
// which the frame and the libraries find the module that serves a request,
// fan start-up and shut-down events out, and check that every library
// belongs to one release.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/dll_control.h"
#include "Platform/win_types.h"

class progress;
struct dll_control_s;

namespace app_control {

constexpr int MODULE_TABLE_SIZE = 128;

// Registration and access. Slots are filled at start-up and never emptied.
int register_dll(dll_control* module);
// The start of a module linked into its program: the record checked (a box
// captioned with the program's file name when it is refused) and, with a
// descriptor, the descriptor named display_name and registered. `anchor` is
// the address of code of the program itself, which names its file.
int start_linked_module(dll_control_s* record, dll_control* descriptor, const char* display_name,
                        const void* anchor);
dll_control* get_dll_control_class(int slot);
// Records that a view type supports the listed menu functions (ended by 0).
int register_view_functions(uint32_t view_type, const int* function_ids);

// Fan-outs over every registered module.
int dlls_process_post_startup();
int query_dlls_for_shutdown(char* reasons, int size);
int dlls_prep_shutdown();
int dlls_shutdown();

// Look-ups: the first module (from slot 0 up to the first empty slot) that
// serves the request, or null.
dll_control* get_dll_control_class_for_new(uint32_t file_type);
dll_control* get_dll_control_class_for_open(uint32_t file_type);
dll_control* get_dll_control_class_for_view_type(uint32_t view_type);
dll_control* get_dll_control_class_for_window_type(uint32_t window_type);
dll_control* get_dll_control_class_for_proof(int file_type);
dll_control* get_dll_control_class_for_print(int file_type);
dll_control* get_dll_control_class_for_verb(const char* verb, int* index);
dll_control* get_dll_control_class_for_name(const char* name, int* index);
uint32_t get_view_for_open(uint32_t file_type);
int get_named_data(const char* name, char* out, xStringPool* pool);

// Dispatch to the module that serves the request; ERROR_FUNCTION_NOT_SUPPORTED
// when none does.
int mdi_new_view(uint32_t file_type, const char* name, HICON icon);
int mdi_new_view(uint32_t file_type, HICON icon, int option);
int mdi_open_file(file_data_s* file, HICON icon);
int mdi_open_file(uint32_t file_type, md_map_control_s* request, HICON icon);
int mdi_open_file(uint32_t file_type, const char* file, HICON icon);
int mdi_recover_file(uint32_t view_type, const char* file);
int mdi_attach_module_to_window(HWND window);
int process_edit_verb(const char* verb, edit_data_exchange* exchange);

// Plug-in discovery: shared libraries of the program folder that register
// themselves through initialize_module, and script modules (".cx") whose
// "#pragma c" header declares them. The owner is not read; always 0.
int discover_and_initialize(void* owner, progress* progress_window);
// File-type names ("FT_HTML", without case) to their codes, 0 for unknown;
// the file-type library installs its look-up at start-up.
typedef uint32_t (*file_type_lookup)(const char* name);
void set_file_type_lookup(file_type_lookup lookup);

// Release checks against the application record's version.
int check_dll_versions(char* out, int size);
int get_patch_level_string(char* out, int size);

}  // namespace app_control
