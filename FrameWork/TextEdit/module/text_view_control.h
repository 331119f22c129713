// The "Text View" module: start-up with the program's record, the module
// object `tv_dll_control` (types it opens and prints, its new-file entries
// and view functions), the static interface `text_view_control` that opens
// documents in text edit windows, and the script group "Text View" (0x47).
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/documents/edit_window_types.h"
#include "Platform/win_types.h"

struct dll_control_s;
struct gtm_s_entry_s;
struct md_map_control_s;
struct sl_dll_session_s;
struct sp_call_s;
class script;
class quick_keys;

constexpr char TEXT_VIEW_CONTAINER_CLASS[] = "text_view_control";
constexpr char TEXT_VIEW_EDIT_CLASS[] = "text_view";
// The view key of the text view's functions and quick keys.
constexpr uint32_t TEXT_VIEW_KEY = EDX_TEXT_VIEW_WORD;
constexpr uint32_t TEXT_VIEW_TYPE = 7;

class tv_dll_control : public dll_control {
 public:
  using dll_control::mdi_new_view;
  using dll_control::mdi_open_file;
  int post_startup() override;
  int mdi_new_view(uint32_t type, HICON icon, int function_id) override;
  int mdi_new_view(const char* name, HICON icon) override;
  int mdi_open_file(md_map_control_s* request, HICON icon) override;
  int mdi_open_file(file_data_s* file, HICON icon) override;
  int mdi_recover_file(const char* journal) override;

  // Printing: the option pages and the print map are tv_print's
  // (FrameWork/TextEdit/print/tv_print_job.cpp).
  void* print_get_options_page_by_index(int index, void* query) override;
  void* print_get_options_page_by_type(int file_type, void* query) override;
  void* print_create_map(mapped_data* document, int* result, void* request) override;
  void* print_create_map(const char* file, int* result, void* request) override;
  int print_get_page_props(void* map, int page, int* width, int* height, int* flags) override;
  int print_render_page(void* map, void* page) override;
  int print_destroy(void* map) override;
};

class text_view_control {
 public:
  static int set_app_data(dll_control_s* record);
  static int mdi_new_window(int file_type, int function_id, HICON icon);
  static int mdi_open_file(md_map_control_s* request, int file_type, int unused, HICON icon);
  static int mdi_recover_file(const char* journal);
  static int get_container_class(char* out);
  static int get_edit_class(char* out);
  // The code's place in the accepted formats, or ERROR_EOD.
  static int find_accepted_format(int format);

  static int script_register();
  static int script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call);
  static int sk_text_view_open_file(script* owner, sp_call_s* call);
};

namespace text_view_module {

// The library's quick-key table, null until the program's record came.
quick_keys* quick_key_table();

constexpr const char* MODULE_NAME = "Text View";
constexpr const char* MODULE_DESCRIPTION =
    "Module for the creation and editing of plain text, XML, HTML Code, Cadrel and more.";
constexpr uint32_t MODULE_VERSION = 0x00620006;
constexpr uint32_t MODULE_FLAGS = 8;
constexpr uint32_t MODULE_STARTED = 0x10000;
constexpr uint32_t GROUP_CODE = 0x47000000;
constexpr uint32_t TEXT_VIEW_OPEN_FILE = 0x47000011;
constexpr int QUICK_KEY_BASE = 1300;

constexpr int ACCEPTED_FORMAT_COUNT = 40;
extern const int accepted_formats[ACCEPTED_FORMAT_COUNT];
// Zero-ended.
extern const uint32_t open_types[];
extern const uint32_t print_types[];

// One list of view functions: code names of the function definitions, or
// ids written as numbers where no definition has a name. Ended by null.
struct view_function_list {
  const char* name;
  const char* const* functions;
};
extern const view_function_list view_function_lists[4];
// The ids of a list, resolved through the program's function definitions;
// names that do not resolve are counted in *missing (may be null).
int resolve_view_functions(const char* const* functions, int* ids, int size, int* missing);

tv_dll_control& module_object();
const gtm_s_entry_s* function_table();

}  // namespace text_view_module
