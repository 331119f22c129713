// The project interface: the lifetime of the one open project (new, open,
// load, save, save as, close and the modified-project question), its tab in
// the management view, the callbacks the host installs, the file-list
// reader for other modules, the default properties and the entry-properties
// set-up of the project view. The text view, the IDE and the EDGAR library
// call it; the view commands and the "Project" script functions build on it.
#pragma once
#include <cstdint>

#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "Platform/win_types.h"

class folder;
class info_view_log;
class mapped_data;
class pdb_class;
class progress;
class xStringPool;
struct pdb_entry_s;


// The answers of the lifetime operations beyond the common codes.
constexpr int PROJECT_CLOSE_REFUSED = static_cast<int>(0x82100000u);
constexpr int PROJECT_NOT_A_PROJECT = static_cast<int>(0x82000001u);
constexpr int PROJECT_WRONG_TYPE = static_cast<int>(0xC6000002u);

// The caller's record of project_load_list: the files, the property
// strings and their pool indices (Name, Description, Application, Matter,
// Client Name, Client ID, Agent Name, Manager, Revision, Comments); unset
// properties leave their index.
struct project_flist_load_s {
  folder* files;
  xStringPool* pool;
  const char* file_name;  // the second overload's project file
  int32_t property_index[10];
};

struct pv_entry_props_s;

// One field of the entry property pages' first page (Type, Description,
// Comment, Edit Status): a label in place of the template's, a drop-down
// list in place of the edit (the items as text, else from the string table
// of the set-up's module), and a check of the text (negative refuses it).
struct pv_ep_field_s {
  const char* label;
  const char* list_text;
  int32_t list_id;
  int (*validate)(const char* text);
};

// The entry property pages' set-up: the edit-status names from the
// module's string table (first id 2450) or a replacement list, a template
// in place of the first page's, a step that fills or adjusts a record
// before it is shown or added, and the four fields' own labels, lists and
// checks. The edit-status names serve when its field names no list.
struct pv_ep_setup_s {
  HINSTANCE instance;
  int32_t first_string_id;
  const char* replacement_list;  // names each ended by a string end, an empty name last
  char list_buffer[1024];
  char dialog_template[64];
  int (*preprocess)(pv_entry_props_s* record);
  pv_ep_field_s fields[4];
};

namespace project {

// Host callbacks. Each setter replaces the earlier function; null removes it.
typedef int (*file_close_hook)(int message, int wparam);
typedef int (*file_launch_hook)(int function_id);
typedef int (*is_valid_filename_hook)(char* name, int reserved);
typedef int (*open_file_hook)(char* name, int reserved, uint32_t flags);
typedef int (*save_file_hook)(char* name, int flags);
typedef int (*dependency_checker_hook)(pdb_entry_s* entry);
// The host's project-open callback of EDGAR filing mode.
typedef int (*project_open_hook)(char* name, int reserved, uint32_t flags);

struct project_hooks_s {
  file_close_hook file_close;
  file_launch_hook file_launch;
  is_valid_filename_hook is_valid_filename;
  open_file_hook open_file;
  save_file_hook save_file;
  save_file_hook save_as_file;
  dependency_checker_hook dependency_checker;
  project_open_hook project_open;
};
const project_hooks_s& hooks();
int hook_set_file_close(file_close_hook function);
int hook_set_file_launch(file_launch_hook function);
int hook_set_is_valid_filename(is_valid_filename_hook function);
int hook_set_open_file(open_file_hook function);
int hook_set_save_file(save_file_hook function);
int hook_set_save_as_file(save_file_hook function);
int hook_set_dependency_checker(dependency_checker_hook function);
int hook_set_project_open(project_open_hook function);

// The one project database of the process (the library's own when no other
// is held), as a database or as the project file's document.
pdb_class* database();
mapped_data* get_pdb_mapped_data();
// The project's unsaved changes: those the database counts and those counted
// on its document (the variables, moved entries); 0 when saved.
int change_count(const pdb_class* project);
void clear_change_count(pdb_class* project);

// Lifetime.
int project_new();
int project_open(const char* name, int type, int quiet);
int project_load(mapped_data* document, int type, int reserved, progress* report);
int project_save(int flags);
int project_save_as(int flags, const char* name);
int project_save_query();
int project_close(int force, int no_query);
int project_load_defaults();
int project_load_list(const char* name, int type, project_flist_load_s* list);
int project_load_list(const char* text, project_flist_load_s* list);

// The tab.
HWND get_tab_handle();
int open_project_tab();
int close_project_tab();
int update_tab(int reset);
int switch_to_tab();
int activate_tab();

// The view object of the tab window (the project view answers it), or null.
void* get_project_view_object();
// Copies the view's window class name "project_view"; 0.
int get_project_view_class(char* out);

// The entry-properties set-up the view's pages use (null before any).
pv_ep_setup_s* entry_properties_setup();
int setup_pv_entry_properties(pv_ep_setup_s* setup);
int load_static_settings();

// Where the project-load log goes: the information pane, unless a test puts
// its own display here (null restores the pane).
using load_log_display = int (*)(info_view_log* log, const char* tab_name);
void set_load_log_display(load_log_display display);

}  // namespace project
