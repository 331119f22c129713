// The module object: one per library and per script module, registered in
// the module table so that the frame and other libraries find the module
// that serves a file type, view, verb or named item. Libraries derive from
// it and override the operations they serve; the base answers "not mine".
#pragma once
#include <cstdint>

#include "Platform/win_types.h"

class command_line;
struct dll_control_s;
class edit_data_exchange;
class mapped_data;
class mem_object;
class xStringPool;
struct file_data_s;
struct md_map_control_s;

// flags: views are created and files opened by running the module's script.
constexpr uint32_t DLL_SCRIPT_MODULE = 0x10000;
// The flags a discovered script module carries.
constexpr uint32_t DLL_SCRIPT_MODULE_FLAGS = 0x10001;

// Version bytes of every library of this release: 6.0 'b', patch level 0.
constexpr uint32_t DLL_VERSION_WORD = 0x00620006;
constexpr int DLL_VERSION_MAJOR = 0;
constexpr int DLL_VERSION_MINOR = 1;
constexpr int DLL_VERSION_LETTER = 2;
constexpr int DLL_VERSION_PATCH = 3;

// Table sizes of the module object.
constexpr int DLL_TYPE_LIST_SIZE = 32;
constexpr int DLL_WINDOW_TYPE_COUNT = 4;
constexpr int DLL_NEW_VIEW_COUNT = 8;

// The default result of print_create_map when a module makes no print map.
constexpr int DLL_NO_PRINT_MAP = static_cast<int>(0x80000032u);

// An entry of a module's verb table (56 bytes); the table ends with an entry
// whose name is empty or null. The words after the name are the module's own.
struct dll_verb_s {
  const char* name;
  uint8_t module_data[48];
};
static_assert(sizeof(dll_verb_s) == 56, "verb entries are 56 bytes");

// An entry of a module's named-data table, laid out as the verb entries.
struct dll_named_data_s {
  const char* name;
  uint8_t module_data[48];
};
static_assert(sizeof(dll_named_data_s) == 56, "named-data entries are 56 bytes");

// A kind of new document a module offers; type 0 ends the list.
struct dll_new_view_s {
  const char* sort_code;
  uint32_t file_type;
  uint32_t command_id;
  const char* title;
  const char* description;
};

// What discovery keeps of a script module's header.
struct dll_script_module_s {
  char title[128];
  char description[256];
  char sort_code[24];
  // The two words of "New Function"; the second names the function that
  // creates a new view.
  char new_function[2][64];
  uint32_t new_file_type;
  uint32_t new_command_id;
  char open_function[64];
};

class dll_control {
 public:
  // Every field and table starts zeroed.
  dll_control() = default;

  // Writes the version bytes from their 32-bit word (major in the low byte).
  void set_version(uint32_t word);
  // Names the module and its library file (the one holding `code`, any
  // function of the library's own) and writes its version; a library
  // without resources has no instance.
  void identify(const char* module_name, const void* code, uint32_t version_word);
  // A library's start-up with the program's record: the record is checked
  // against the library's file name (a wrong one is refused with its box and
  // nothing registered), then the module is named and entered in the module
  // table, once however often the library is started. 0 or the check's error.
  int start(const dll_control_s* record, const char* library_file_name, const char* module_name, const void* code,
            uint32_t version_word);
  bool is_script_module() const { return (flags & DLL_SCRIPT_MODULE) != 0; }

  // Start-up and shut-down events fanned out by the module table.
  virtual int post_startup();
  // A non-zero result objects to the shutdown; reason (256 bytes) says why.
  virtual int query_shutdown(char* reason);
  virtual int pre_destroy();
  virtual int shutdown();

  virtual int verb_process_command(int verb_index, const char* verb, char* parameters, command_line* line);
  virtual int get_named_data(int index, const char* name, char* out, xStringPool* pool);
  virtual int proof_create_html(mapped_data* document, void* options);

  virtual int mdi_new_view(uint32_t type, HICON icon, int option);
  virtual int mdi_new_view(const char* name, HICON icon);
  virtual int mdi_open_file(const char* file, HICON icon);
  virtual int mdi_open_file(md_map_control_s* request, HICON icon);
  virtual int mdi_open_file(file_data_s* file, HICON icon);
  virtual int mdi_recover_file(const char* file);
  virtual int mdi_attach_module_to_window(HWND window);

  virtual void* print_get_options_page_by_index(int index, void* query);
  virtual void* print_get_options_page_by_type(int type, void* query);
  virtual void* print_create_map(mapped_data* document, int* result, void* options);
  virtual void* print_create_map(const char* file, int* result, void* options);
  virtual int print_get_page_props(void* map, int page, int* width, int* height, int* flags);
  virtual int print_render_page(void* map, void* page);
  virtual int print_destroy(void* map);

  virtual int edit_item(const char* verb, edit_data_exchange* exchange);
  virtual int append_forms(mem_object* forms, xStringPool* strings);

  // Edit-data access: reading and writing a module's documents as data.
  virtual void* edac_open_file(const char* file);
  virtual void* edac_open_view(HWND window);
  virtual void* edac_create_object(uint32_t type);
  virtual int edac_enumerate_file_types(uint32_t* types, int count);
  virtual int edac_get_data(void* object, const char* name, char* value, int size);
  virtual int edac_get_data(void* object, const char* name, xStringPool* pool);
  virtual int edac_set_data(void* object, const char* name, const char* value);
  virtual int edac_save_file(void* object, const char* file);
  virtual int edac_close(void* object);

  virtual ~dll_control() = default;

  char name[32]{};
  const char* description{};
  char file_name[64]{};
  HINSTANCE instance{};
  HMODULE library{};  // set when discovery loaded the library
  uint32_t flags{};
  void* quick_keys{};
  uint8_t version[4]{};  // major, minor, release letter, patch level
  dll_script_module_s script_module{};
  uint32_t open_types[DLL_TYPE_LIST_SIZE]{};
  uint32_t open_types_fallback[DLL_TYPE_LIST_SIZE]{};
  uint32_t view_type{};
  uint32_t window_types[DLL_WINDOW_TYPE_COUNT]{};
  const dll_verb_s* verbs{};
  const dll_named_data_s* named_data{};
  uint32_t proof_types[DLL_TYPE_LIST_SIZE]{};
  dll_new_view_s new_views[DLL_NEW_VIEW_COUNT]{};
  uint32_t print_types[DLL_TYPE_LIST_SIZE]{};
  const char* const* edit_verbs{};  // ended by an empty or null name
};
