// pdb_class: the in-memory project database of qvxproject: the project's
// entries with their texts in one string pool, its properties, base path,
// upload servers, preferences and view settings, and the dependency-record
// store. The entry table (`entries`, its `used` count) and the layout of
// pdb_entry_s are read directly by other libraries.
#pragma once
#include <cstdint>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/win_types.h"

class folder;
class log;
class progress;
class sgml_element;
class sgml_parse;
struct edit_area_s;

// Search flags of find_entry and find_match_string.
constexpr uint32_t PROJECT_FIND_EXACT = 0x00000000;
constexpr uint32_t PROJECT_FIND_CONTAINS = 0x00010000;
constexpr uint32_t PROJECT_FIND_STARTS_WITH = 0x00020000;
constexpr uint32_t PROJECT_FIND_WILDCARD = 0x00030000;
constexpr uint32_t PROJECT_FIND_MATCH_MASK = 0x00070000;
constexpr uint32_t PROJECT_FIND_MATCH_CASE = 0x00080000;
constexpr uint32_t PROJECT_FIND_ENTRY_NAME = 0x00100000;
constexpr uint32_t PROJECT_FIND_RESOLVED_NAME = 0x00200000;
constexpr uint32_t PROJECT_FIND_TYPE = 0x00400000;
constexpr uint32_t PROJECT_FIND_DESCRIPTION = 0x00800000;
constexpr uint32_t PROJECT_FIND_COMMENT = 0x01000000;
constexpr uint32_t PROJECT_FIND_EDIT_STATUS = 0x02000000;
constexpr uint32_t PROJECT_FIND_SWITCHES = 0x04000000;
constexpr uint32_t PROJECT_FIND_FIELD_MASK = 0x0FF00000;
constexpr uint32_t PROJECT_FIND_IN_ALL_FIELDS = 0x00000000;

// Entry flags.
constexpr uint32_t PDB_FLAG_ERROR_MASK = 0x000000FF;
constexpr uint32_t PDB_FLAG_OPEN_ELSEWHERE = 0x00000020;
constexpr uint32_t PDB_FLAG_NO_ACCESS = 0x00000100;
constexpr uint32_t PDB_FLAG_READ_ONLY = 0x00000200;
constexpr uint32_t PDB_FLAG_EXPANDED = 0x00010000;
constexpr uint32_t PDB_FLAG_REFRESH_FAILED = 0x00020000;
constexpr uint32_t PDB_FLAG_PART = 0x00080000;
constexpr uint32_t PDB_FLAG_VIRTUAL = 0x00200000;
constexpr uint32_t PDB_FLAG_ALLOW_DUPLICATE = 0x00400000;
constexpr uint32_t PDB_FLAG_PLACEHOLDER_MASK = 0x0F000000;
constexpr uint32_t PDB_FLAG_TITLE_PLACEHOLDER = 0x01000000;

// Member flags.
constexpr uint32_t PDB_MEMBER_WEB = 0x01;
constexpr uint32_t PDB_MEMBER_BOOK = 0x02;
constexpr uint32_t PDB_MEMBER_HELP = 0x04;
constexpr uint32_t PDB_MEMBER_EDGAR = 0x08;
constexpr uint32_t PDB_MEMBER_SUPPORT = 0x10;
constexpr uint32_t PDB_MEMBER_USER_A = 0x20;
constexpr uint32_t PDB_MEMBER_USER_B = 0x40;

// View flags.
constexpr uint32_t PDB_VIEW_GRIDLINES = 0x001;
constexpr uint32_t PDB_VIEW_ALL_COLUMNS = 0x002;
constexpr uint32_t PDB_VIEW_PROPERTY_INSPECTOR = 0x004;
constexpr uint32_t PDB_VIEW_REFRESH_MODIFIES = 0x010;
constexpr uint32_t PDB_VIEW_FILE_PATH = 0x100;
constexpr uint32_t PDB_VIEW_DEFAULT = 0x104;

constexpr int PDB_PROPERTY_COUNT = 10;
constexpr int PDB_SERVER_COUNT = 5;
constexpr int PDB_COLUMN_COUNT = 20;
constexpr int PDB_DISABLED_COUNT = 32;
constexpr int PDB_PATH_SIZE = 4096;
constexpr int PDB_STATUS_SIZE = 32;

// One file of the project.
struct pdb_entry_s {
  char* name;
  FILETIME modified_time;
  uint32_t size;
  uint32_t file_type;
  uint32_t flags;
  char status_description[PDB_STATUS_SIZE];
  int32_t parent_index;
  int32_t start_offset;
  int32_t end_offset;
  char* document_type;
  char* description;
  char* comment;
  char* edit_status;
  xStringPool* extra_values;
  uint32_t member_flags;
  char* switches;
  uint64_t upload_size;
  FILETIME upload_time;
  FILETIME server_time;
  int32_t icon_index;
  int32_t dependency_link;
};

// A file that primary entries depend on.
struct pdl_entry_s {
  char* name;
  FILETIME modified_time;
  uint32_t size;
  uint32_t file_type;
  uint32_t flags;
  uint32_t upload_size;
  FILETIME upload_time;
  FILETIME server_time;
  int32_t reference_count;
};

// A property change of update_entry_properties: null leaves a text as it is.
struct pdb_entry_edit_s {
  char* document_type;
  char* description;
  char* comment;
  char* edit_status;
  char* member_flags;
  char* switches;
};

// An upload server slot; in use when its URL is not empty.
struct pdb_server_s {
  char name[128];
  char url[128];
  char path[64];
  char uid[64];
  char upw[64];
  char port[8];
  uint32_t type;
};

// A recipient of the distribution list.
struct pdb_distribution_s {
  char name[128];
  char email[128];
  char group[32];
  uint32_t type;
};

// The state every reading step of a project file gets.
struct pdb_load_s {
  sgml_parse* parser;
  sgml_element* element;
  char* item;
  xStringPool* pool;
  uint32_t flags;
  uint64_t reserved_1;
  uint64_t reserved_2;
  class log* log_object;
};

// The writer's request: a file (by name or handle) or an output pool.
struct pdb_save_s {
  char* file_name;
  HANDLE handle;
  xStringPool* output;
  uint64_t reserved;
  progress* progress_object;
};

// Reader flag bits.
constexpr uint32_t PDB_LOAD_MISPLACED = 0x00010000;
constexpr uint32_t PDB_LOAD_ENDED_INSIDE = 0x00020000;
constexpr uint32_t PDB_LOAD_CUT = 0x00040000;
constexpr uint32_t PDB_LOAD_STRUCTURE = 0x00080000;
constexpr uint32_t PDB_LOAD_REFERENCE = 0x00400000;
constexpr uint32_t PDB_LOAD_PROPERTIES_FULL = 0x00800000;
constexpr uint32_t PDB_LOAD_SERVERS_FULL = 0x01000000;

// Layout bits of save_pdb_tag.
constexpr int PDB_TAG_LINE_BEFORE = 0x40000000;
constexpr int PDB_TAG_LINE_AFTER = static_cast<int>(0x80000000u);
constexpr int PDB_TAG_INDENT_MASK = 0x00000FFF;

class pdb_class;

// Host callbacks (set through the project interface).
struct pdb_hooks_s {
  int (*file_close)(const char* name);
  int (*file_launch)(const char* name);
  int (*file_name_check)(const char* name);
  int (*open_file)(const char* name);
  int (*save_file)(const char* name);
  int (*save_as_file)(const char* name);
  int (*dependency_checker)(pdb_entry_s* entry);
};

class pdb_class : public mapped_data {
 public:
  pdb_class();
  ~pdb_class();
  pdb_class(const pdb_class&) = delete;
  pdb_class& operator=(const pdb_class&) = delete;

  int initialize();
  int destroy();
  int load_project_options_from_ini();
  int is_function_disabled(int function_id) const;

  // Entries.
  int insert_entry(const pdb_entry_s* entry, int index);
  int delete_entry(int index);
  int find_entry(const char* name);
  int find_entry_absolute(const char* path);
  int find_entry(const char* text, int start, uint32_t flags);
  static int find_match_string(const char* field, const char* text, uint32_t flags);
  int rename_entry(const char* old_name, const char* new_name, int rename_file);
  int rename_entry(int kind, int index, const char* new_name, int rename_file);
  int update_entry_properties(int index, const pdb_entry_edit_s* edit);
  int reset_change_count();

  // The string pool.
  int add_string_to_pool(const char* text, int length, char** out);
  int release_pool_string(char* text);

  int pdb_dump();

  // Names and the base path; kind 0 an entry, 1 a dependency record.
  int get_filename(int index, char* out, int kind);
  int get_qualified_filename(int index, char* out, int kind);
  int get_qualified_filename(const char* name, char* out);
  int get_base_path(char* out);
  int set_base_path(const char* path);
  int set_base_path_to_default();
  int is_file_in_scope(const char* path);
  // Gives the project its file name (the document's name); "" for untitled.
  int set_project_filename(const char* name);

  static int member_to_string(uint32_t flags, char* out);
  static int string_to_member(const char* text, uint32_t* flags);

  // File data and placeholders.
  int update_file_data(pdb_entry_s* entry, folder* listing, int quick, int retype);
  int update_project_file_data(const char* file_name);
  static int get_placeholder_type(const char* name, char* text = nullptr, int size = 0);
  int get_last_modified_time(char* out);
  int get_last_modified_time(FILETIME* out);

  // Dependent images, schemas and linkbases.
  int update_dependent_images(progress* progress_object, class log* log_object);
  int update_dependent_files(progress* progress_object, class log* log_object);

  // Dependency records and chains.
  int da_add_entry(const pdl_entry_s* record);
  int da_delete_entry(int slot);
  int da_find_entry(const char* name);
  int clear_dependecy_thread(int chain);
  int append_dependency_list(int index, xStringPool* names);
  int append_dependency(int* link, char* name);
  int clear_all_dependecy_threads();

  // Exports and view settings.
  int export_to_folder_class(folder* listing, int with_dependencies, const char* patterns);
  int export_to_text(xStringPool* output, int with_dependencies, const char* patterns);
  int export_to_csv(xStringPool* output, int with_dependencies, const char* patterns);
  int export_csv(void* request);
  int duplicate_project(char* from, char* to);
  int reset_view_settings(int keep_flags = 0);
  int get_view_settings(char* out);
  int set_view_settings(const char* text);
  // The project's version page, modal: 0 after OK, else the dialog's answer
  // (ERROR_CANCEL after Cancel). The argument is not used.
  int project_properties(char* unused);

  // The project file.
  int load(mapped_data* document, int first_index, edit_area_s* region, progress* progress_object,
           class log* log_object);
  int load(const char* text, int first_index, edit_area_s* region, class log* log_object);
  int load_skip_all_data(mapped_data* document, int unused, edit_area_s* region, progress* progress_object);
  int save(pdb_save_s* request, int without_prologue);
  int save(xStringPool* output, int base64, int without_prologue);
  int load_info(pdb_load_s* state);
  int load_files(pdb_load_s* state, int first_index);
  int load_servers(pdb_load_s* state);
  int load_preferences(pdb_load_s* state);
  int load_skip_group(pdb_load_s* state);
  static int load_get_next_tag(pdb_load_s* state);
  static int load_get_string(pdb_load_s* state, char* out);
  static int load_append_error(class log* log_object, sgml_parse* parser, const char* detail);
  static int load_info_put_string(xStringPool* pool, const char* text, char** out);
  static int save_pdb_tag(sgml_element* element, xStringPool* pool, int layout);
  static int save_pdb_flush(pdb_save_s* request, xStringPool* pool);
  static int save_pdb_entry(sgml_element* element, xStringPool* pool, uint32_t code, const char* text, int layout);
  static int save_pdb_entry(sgml_element* element, xStringPool* pool, uint32_t code, const char* name,
                            const char* text, int layout);
  static int save_pdb_entry(sgml_element* element, xStringPool* pool, const char* name, const char* type,
                            const char* text, int layout);
  // Makes sure the DTD holds the project vocabulary.
  int use_project_vocabulary();

  // The table read directly by other libraries.
  int entry_count() const { return entries.used; }
  pdb_entry_s* entry(int index) { return static_cast<pdb_entry_s*>(entries.pointer) + index; }
  int record_count() const { return dependency_records.used; }
  pdl_entry_s* record(int index) { return static_cast<pdl_entry_s*>(dependency_records.pointer) + index; }

  char base_path[PDB_PATH_SIZE];
  int32_t entry_path_mode;
  int32_t server_list_enabled;
  int32_t no_base_path_option;
  int32_t protect_virtual_entries;
  int32_t disabled_functions[PDB_DISABLED_COUNT];
  char* properties[PDB_PROPERTY_COUNT];
  char properties_text[2048];
  xStringPool other_properties;
  xStringPool preferences;
  uint32_t view_flags;
  int32_t column_widths[PDB_COLUMN_COUNT];
  uint64_t proof_options;
  mem_acd_s entries;
  xStringPool strings;
  mem_acd_s dependency_chains;
  mem_acd_s dependency_records;
  mem_acd_s distribution_list;
  pdb_server_s servers[PDB_SERVER_COUNT];
  class dtd project_dtd;
  pdb_hooks_s hooks;

  // The library-wide switch "Project Preferences" of the defaults file, and
  // whether a project's preferences were loaded over the application's.
  static int project_preferences_enabled;
  int preferences_loaded = 0;
  int vocabulary_ready = 0;

  static constexpr int POOL_START_SIZE = 65535;
  static constexpr int TABLE_GROWTH_STEP = 256;

 private:
  int allocate_blocks();
  void release_blocks();
  void destroy_extra_values();
  void clear_fixed();
  int start_strings();
  int make_room(int64_t bytes);
  template <typename Visit>
  void for_each_pooled_pointer(Visit visit);
  int store_text(const char* text, char** out);
  int check_index(int index, int kind, const char* operation);
  int probe_rename_target(const char* old_path, const char* new_path);
  template <typename Visit>
  int for_each_exported_name(int with_dependencies, Visit visit);
};
