// The Project Properties dialog: which pages it shows, the Project page
// over the database's information items, the Distribution page (shown
// only), the Base Path page, the base-path-only sheet and Project
// Preferences, the application settings kept for this project.
#include "FrameWork/Project/view/project_properties.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Frame/frame/app_manager.h"
#include "FrameWork/Project/interface/project_interface.h"
#include "FrameWork/Project/interface/project_record.h"
#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/controls.h"

// Builds the property sheets from page objects on the stack, runs them, and writes the result to
// the project database once the sheet is confirmed. Each page loads its controls from the project
// or from its own copy, and its validate step reads them back. The Project page writes its values
// to the database right there, while server slots and base path are copied back by the query
// methods after the sheet returns 0. Those then raise the change counter and refresh the view.
// Preferences take another path: the application settings dialog runs first, and the settings are
// then collected into the project.
void register_project_properties_resources(HINSTANCE module);

namespace {

// Its address serves as the module handle: it is unique in the process, and the value is not read.
const char project_properties_module_mark = 0;

// The pages live on the caller's stack: the sheet must not free them.
void project_properties_keep_page(dialog_page*) {}

// The nine fields of the Project page in the order validate reads them,
// with the information item, the field name and the defaults file's key.
struct props_field_s {
  int id;
  int item;
  const char* name;
  const char* key;
};
// Item 2 has no field here, so validate leaves it null.
constexpr props_field_s PROPS_FIELDS[] = {
    {201, 0, "Name", "Name"},        {202, 1, "Description", "Description"}, {203, 3, "Matter/Job", "Matter"},
    {204, 4, "Client Name", "Client"}, {210, 5, "Client ID", "Client ID"},   {205, 6, "Agent Name", "Agent"},
    {211, 7, "Manager", "Manager"},  {206, 8, "Revision", "Revision"},       {207, 9, "Comments", "Comments"},
};
constexpr int PROPS_LOOK_UP = 223, PROPS_DEFAULTS = 221, PROPS_CLEAR = 222;
// The information area starts with its marker; the values follow it.
constexpr char PROPS_MARKER[] = "--";

// Base Path page controls.
constexpr int BASE_PATH = 201, BASE_BROWSE = 202, BASE_TRACK = 203, BASE_NOTE = 204;

// A view without its own project falls back to the process-wide database, so the sheets work on
// that one.
pdb_class* props_project(project_view* view) {
  return view != nullptr && view->project != nullptr ? view->project : project::database();
}

// The base path as the project keeps it: with its closing delimiter.
void props_store_base_path(pdb_class* project, const char* path) {
  std::string kept = path != nullptr ? path : "";
  // Either kind of slash counts as closed, so "C:\Work\" stays as it is and "C:\Work" becomes
  // "C:\Work/". An empty path stays empty, since that stands for tracking on the Base Path page; a
  // slash added to it would turn it into a real path.
  if (!kept.empty() && kept.back() != '/' && kept.back() != '\\') kept += '/';
  std::snprintf(project->base_path, sizeof project->base_path, "%s", kept.c_str());
}

// Returns the sheet's answer; the callers take 0 as OK and leave without writing anything back on
// any other value.
int props_run_sheet(dialog_page** pages, int count) {
  ::dialog sheet;
  sheet.mode = ::dialog::PROPERTY_SHEET;
  sheet.hinstance = project_properties::instance();
  std::snprintf(sheet.caption, sizeof sheet.caption, "%s", "Project Properties");
  for (int i = 0; i < count; ++i) {
    pages[i]->release = project_properties_keep_page;
    sheet.pages[i] = pages[i];
  }
  const int answer = sheet.open();
  // The pages belong to the caller, so the sheet lets go of them before it is destroyed at the end
  // of this function.
  for (int i = 0; i < count; ++i) sheet.pages[i] = nullptr;
  return answer;
}

// Step 3 of both sheets after OK: one more change, the frame and the rows.
void props_after_ok(project_view* view, pdb_class* project) {
  ++project->change_counter;
  view->update_frame_status(0);
  view->update_display_map();
}

}  // namespace

namespace project_properties {

HINSTANCE instance() {
  // The static initializer runs once, even with several threads, so the resources are registered a
  // single time and before anyone gets the handle.
  static const HINSTANCE module = [] {
    HINSTANCE mark = reinterpret_cast<HINSTANCE>(const_cast<char*>(&project_properties_module_mark));
    register_project_properties_resources(mark);
    return mark;
  }();
  return module;
}

}  // namespace project_properties

// ---- The Project page ----

pv_project_props_a::pv_project_props_a(pdb_class* database) : project(database) {
  std::snprintf(template_name, sizeof template_name, "%s", "ProjectProperties01aDlg");
  module = project_properties::instance();
}

int pv_project_props_a::load() {
  for (const props_field_s& field : PROPS_FIELDS) {
    const char* value = project->properties[field.item];
    tc_set(field.id, value != nullptr ? value : "");
  }
  ctrl_hide(PROPS_LOOK_UP);
  return 1;
}

// Fills the controls only; the database changes when validate reads them. If the defaults file
// can't be opened, the fields keep what they had, but once it is open a missing key empties its
// field.
void pv_project_props_a::fill_from_defaults() {
  ini settings;
  const std::string program = support::program_folder() + project::DEFAULTS_TEMPLATE;
  if (settings.set_filename(program.c_str(), project::DEFAULTS_FILE) < 0) {
    mb::ok(project_properties::instance(), project_properties::NO_DEFAULTS);
    return;
  }
  settings.set_section("Properties");
  for (const props_field_s& field : PROPS_FIELDS) {
    char value[1024] = "";
    if (settings.read(field.key, value, static_cast<int>(sizeof value)) < 0) value[0] = 0;
    tc_set(field.id, value);
  }
}

int pv_project_props_a::action() {
  if (c_ac != win::BN_CLICKED) return 0;
  if (c_id == PROPS_DEFAULTS) fill_from_defaults();
  if (c_id == PROPS_CLEAR)
    for (const props_field_s& field : PROPS_FIELDS) tc_set(field.id, "");
  return 0;
}

// Rebuilds the whole information area from the controls. Values are packed one after another, each
// with its closing zero, and the item pointers lead into that buffer. An empty field takes no room
// and leaves its item null.
int pv_project_props_a::validate() {
  // The pointers go first because they lead into the text that is cleared next.
  for (char*& item : project->properties) item = nullptr;
  std::memset(project->properties_text, 0, sizeof project->properties_text);
  std::memcpy(project->properties_text, PROPS_MARKER, sizeof PROPS_MARKER);
  // sizeof counts the closing zero, so the first value starts at offset 3. With "Ann" in the first
  // field, 4 bytes are used and the next value starts at 7.
  size_t used = sizeof PROPS_MARKER;
  for (const props_field_s& field : PROPS_FIELDS) {
    char value[512] = "";
    if (const int rc = tc_get_field(field.id, field.name, value, static_cast<int>(sizeof value), 0, nullptr); rc != 0)
      return rc;
    if (value[0] == 0) continue;
    const size_t length = std::strlen(value) + 1;
    // The length includes the closing zero, so a value that fits exactly is accepted and none is
    // ever cut short.
    if (used + length > sizeof project->properties_text) {
      mb::ok(project_properties::instance(), project_properties::NO_ROOM,
             static_cast<int>(sizeof project->properties_text));
      // The control id is merged into the code, so the result names the field that did not fit.
      return ERROR_SOFT | field.id;
    }
    std::memcpy(project->properties_text + used, value, length);
    project->properties[field.item] = project->properties_text + used;
    used += length;
  }
  return 0;
}

// ---- The Distribution page: its controls only ----

pv_project_props_b::pv_project_props_b() {
  std::snprintf(template_name, sizeof template_name, "%s", "ProjectProperties01bDlg");
  module = project_properties::instance();
}

// ---- The Base Path page ----

pv_project_props_d::pv_project_props_d(const char* path, const char* file) {
  std::snprintf(template_name, sizeof template_name, "%s", "ProjectProperties01dDlg");
  module = project_properties::instance();
  std::snprintf(base_path, sizeof base_path, "%s", path != nullptr ? path : "");
  std::snprintf(project_file, sizeof project_file, "%s", file != nullptr ? file : "");
}

void pv_project_props_d::enable_path(bool on) {
  for (const int id : {BASE_PATH, BASE_BROWSE}) on ? ctrl_enable(id) : ctrl_disable(id);
}

int pv_project_props_d::load() {
  tc_set_utf(BASE_PATH, base_path);
  // An empty base path means that the path is tracked, so no separate flag is stored in the
  // project. The path field and its browse button are off while tracking is on.
  track = base_path[0] == 0;
  bc_set(BASE_TRACK, track ? 1 : 0);
  const char* note = support::load_module_string(project_properties::instance(), project_properties::BASE_PATH_NOTE);
  tc_set(BASE_NOTE, note != nullptr ? note : "");
  enable_path(!track);
  return 1;
}

int pv_project_props_d::action() {
  if (c_ac != win::BN_CLICKED) return 0;
  if (c_id == BASE_TRACK) {
    // The path text stays in its disabled field, so switching tracking off again brings it back;
    // validate is where it gets dropped.
    track = bc_get(BASE_TRACK) != 0;
    enable_path(!track);
    return 0;
  }
  if (c_id != BASE_BROWSE) return 0;
  char folder[PDB_PATH_SIZE] = "";
  tc_get_utf(BASE_PATH, folder, static_cast<int>(sizeof folder));
  // With no path typed, browsing starts in the project file's folder. The cut keeps the slash:
  // "/jobs/a/a.prj" gives "/jobs/a/". A name without a slash gives an empty start folder.
  if (folder[0] == 0) {
    std::snprintf(folder, sizeof folder, "%s", project_file);
    if (char* cut = std::strrchr(folder, '/'); cut != nullptr) cut[1] = 0;
    else folder[0] = 0;
  }
  if (const int rc = browse::open_folder(folder, "Select Project Base Path", 0); rc < 0) return rc;
  tc_set_utf(BASE_PATH, folder);
  return 0;
}

int pv_project_props_d::validate() {
  // The box is read again here, so the result follows the control and not the last click that
  // action saw.
  track = bc_get(BASE_TRACK) != 0;
  if (track) {
    base_path[0] = 0;
    return 0;
  }
  // The text goes to a local buffer first, so base_path keeps its old value if the field or the
  // scope check fails.
  char path[PDB_PATH_SIZE] = "";
  if (const int rc = tc_get_field_utf(BASE_PATH, "Base Path", path, PDB_PATH_SIZE, static_cast<int>(0x80000000u),
                                      nullptr);
      rc != 0)
    return rc;
  if (browse::test_and_report_path_scope(path, 0) < 0) return ERROR_SOFT | BASE_PATH;
  std::snprintf(base_path, sizeof base_path, "%s", path);
  return 0;
}

// ---- The sheets ----

int project_view::project_properties_query() {
  pdb_class* database = props_project(this);
  // 1.
  const bool edgar = project::edgar_filing_mode();
  pv_project_props_a information(database);
  pv_project_props_b distribution;
  pv_project_props_c servers(database->servers);
  pv_project_props_d base(database->base_path, database->current_name);
  // The Project page always comes first; the others are appended, so the array has no holes
  // whichever are left out.
  dialog_page* pages[4] = {&information};
  int count = 1;
  if (!edgar) pages[count++] = &distribution;
  const bool with_servers = !edgar || database->server_list_enabled != 0;
  if (with_servers) pages[count++] = &servers;
  // A path already stored keeps the page in the sheet even when the option is turned off, so the
  // user can still see and clear it.
  const bool with_base = database->no_base_path_option == 0 || database->base_path[0] != 0;
  if (with_base) pages[count++] = &base;
  // 2.
  if (const int answer = props_run_sheet(pages, count); answer != 0) return answer;
  // 3.
  if (with_servers) std::memcpy(database->servers, servers.servers, sizeof database->servers);
  // A page left out of the sheet was never validated, so its copy is not written back.
  if (with_base) props_store_base_path(database, base.base_path);
  props_after_ok(this, database);
  return 0;
}

// Null starts from the project's own path, while an empty string is a value of its own and opens
// the page with tracking on.
int project_view::project_base_path_query(const char* initial_path) {
  pdb_class* database = props_project(this);
  pv_project_props_d base(initial_path != nullptr ? initial_path : database->base_path, database->current_name);
  dialog_page* pages[1] = {&base};
  if (const int answer = props_run_sheet(pages, 1); answer != 0) return answer;
  props_store_base_path(database, base.base_path);
  props_after_ok(this, database);
  return 0;
}

// Stores the application settings as this project's override. The dialog comes first, so a
// non-zero answer leaves the project's stored preferences as they were.
int project_view::project_preferences_query() {
  // 1.
  auto* manager = static_cast<app_manager*>(support::app()->amc);
  if (manager == nullptr) {
    mb::internal("project_view::project_preferences_query", 1, -1);
    return ERROR_CONDITION;
  }
  // 2.
  if (const int answer = manager->application_settings_query(1, 3, "Application Preference Project Override");
      answer != 0)
    return answer;
  // 3.
  pdb_class* database = props_project(this);
  // Old entries are dropped before collecting, so none from an earlier override stays behind.
  database->preferences.reset();
  app_settings::restore_project_settings();
  if (const int rc = app_settings::collect_dll_settings(&database->preferences); rc < 0) return rc;
  // 4.
  manager->project_settings = 1;
  ++database->change_counter;
  update_display_map();
  update_frame_status(0);
  return 0;
}

int project_view::project_properties() { return project_properties_query(); }

int project_view::project_preferences() { return project_preferences_query(); }
