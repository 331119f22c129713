// The Server page of Project Properties: the project's five server slots in
// a grid, edited through six fields with Add, Apply and Remove, and Manage,
// which looks at the server through the FTP browser.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Project/view/project_properties.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Tools/ftp/ftp_tools.h"
#include "Platform/win/controls.h"

namespace {

// Edits a private copy of the project's server slots, shown as grid rows, through one shared set
// of fields. Used slots are kept packed at the front, so a grid row and its slot have the same
// index, and selected holds that index or -1. Typing sets edited, which opens the way for Add and
// Apply; both read the fields through read_fields and store into the copy. Moving to another row
// with edits pending asks first. The caller takes the copy over after OK.
constexpr int SERVER_GRID = 201, SERVER_NAME = 202, SERVER_URL = 203, SERVER_USER = 204, SERVER_PASSWORD = 205,
              SERVER_PATH = 206, SERVER_PORT = 207, SERVER_ADD = 208, SERVER_APPLY = 209, SERVER_REMOVE = 210,
              SERVER_MANAGE = 211;
constexpr int SERVER_FIELDS[] = {SERVER_NAME, SERVER_URL, SERVER_USER, SERVER_PASSWORD, SERVER_PATH, SERVER_PORT};
constexpr int SERVER_REQUIRED = static_cast<int>(0x80000000u);

// The name alone decides whether a slot is used.
bool server_slot_used(const pdb_server_s& slot) { return slot.name[0] != 0; }

// Counts up to the first empty slot, so a used slot behind a gap would be missed; add_record and
// remove_record keep the slots packed for that reason.
int server_used_count(const pdb_server_s* servers) {
  int count = 0;
  while (count < PDB_SERVER_COUNT && server_slot_used(servers[count])) ++count;
  return count;
}

// Passwords do not outlive the records that held them.
void server_wipe(pdb_server_s* record) {
  // Writing through volatile keeps the compiler from dropping the stores to a record that is about
  // to go out of scope.
  volatile char* bytes = reinterpret_cast<volatile char*>(record);
  for (size_t i = 0; i < sizeof *record; ++i) bytes[i] = 0;
}

}  // namespace

pv_project_props_c::pv_project_props_c(const pdb_server_s* from) {
  std::snprintf(template_name, sizeof template_name, "%s", "ProjectProperties01cDlg");
  module = project_properties::instance();
  std::memcpy(servers, from, sizeof servers);
}

// A negative row appends; any other replaces that row's text. The tab separates the two columns.
void pv_project_props_c::set_row_text(int row, const pdb_server_s& record) {
  const std::string text = std::string(record.name) + "\t" + record.url;
  if (row < 0) dc_ctrl::add_string(hw_page, SERVER_GRID, text.c_str());
  else dc_ctrl::replace_string(hw_page, SERVER_GRID, row, text.c_str());
}

int pv_project_props_c::load() {
  static const int positions[] = {115, 220, 0};
  static const char* const headings[] = {"Name", "Domain/UNC", nullptr};
  dc_ctrl::set_column_positions(hw_page, SERVER_GRID, positions, 0);
  dc_ctrl::set_column_headings(hw_page, SERVER_GRID, headings);
  // Rows are added in slot order, which makes row and slot numbers equal from the start.
  for (int slot = 0; slot < server_used_count(servers); ++slot) set_row_text(-1, servers[slot]);
  dc_ctrl::set_row_selection(hw_page, SERVER_GRID, -1);
  selected = -1;
  edited = false;
  for (const int id : {SERVER_ADD, SERVER_APPLY, SERVER_REMOVE}) ctrl_disable(id);
  return 1;
}

// Reads and checks the fields in order and stops at the first that fails. The caller's record is
// written only when all pass, so after a failure it holds no password and needs no wipe.
int pv_project_props_c::read_fields(pdb_server_s* out) {
  pdb_server_s record{};
  int rc = tc_get_field(SERVER_NAME, "Name", record.name, 128, SERVER_REQUIRED, nullptr);
  if (rc == 0) rc = tc_get_field(SERVER_URL, "URL", record.url, 128, SERVER_REQUIRED, nullptr);
  // A drive or share needs nothing more.
  if (rc == 0 && !file::is_path_windows_root(record.url)) {
    rc = tc_get_field(SERVER_PATH, "Path", record.path, 64, 0, nullptr);
    if (rc == 0) rc = tc_get_field(SERVER_PORT, "Port", record.port, 8, 0, nullptr);
    if (rc == 0) rc = tc_get_field(SERVER_USER, "User ID", record.uid, 64, SERVER_REQUIRED, nullptr);
    if (rc == 0) rc = tc_get_field(SERVER_PASSWORD, "Password", record.upw, 64, SERVER_REQUIRED, nullptr);
  }
  if (rc == 0) *out = record;
  server_wipe(&record);
  return rc;
}

void pv_project_props_c::show_record(int slot) {
  static const pdb_server_s empty{};
  const pdb_server_s& record = slot >= 0 && slot < PDB_SERVER_COUNT ? servers[slot] : empty;
  // Setting a field can raise the same change notice as typing. The flag makes field_edited ignore
  // it, or just showing a record would count as an edit.
  showing = true;
  tc_set(SERVER_NAME, record.name);
  tc_set(SERVER_URL, record.url);
  tc_set(SERVER_PATH, record.path);
  tc_set(SERVER_USER, record.uid);
  tc_set(SERVER_PASSWORD, record.upw);
  tc_set(SERVER_PORT, record.port);
  showing = false;
}

void pv_project_props_c::field_edited() {
  if (showing) return;
  ctrl_enable(SERVER_ADD);
  // Apply needs a row to write to; Add works without one.
  if (selected >= 0) ctrl_enable(SERVER_APPLY);
  edited = true;
}

int pv_project_props_c::select_changed() {
  const int row = dc_ctrl::get_row_selection(hw_page, SERVER_GRID);
  // Also ends the notices caused by the page itself, since add_record and remove_record set
  // selected before they move the grid's selection.
  if (row == selected) return 0;
  if (edited) {
    const int answer = mb::query_yes_no(project_properties::instance(), project_properties::UPDATE_RECORD);
    // Pending edits go into the row that was selected before, or into a new slot if there was
    // none.
    const int applied = answer == mb::IDYES ? (selected >= 0 ? apply_record() : add_record()) : 0;
    if (answer != mb::IDYES || applied < 0) {
      dc_ctrl::set_row_selection(hw_page, SERVER_GRID, selected);
      return applied;
    }
    // add_record moves the selection to its new row, so the row the user picked is selected again.
    dc_ctrl::set_row_selection(hw_page, SERVER_GRID, row);
  }
  // A row past the used slots counts as no selection and shows empty fields.
  selected = row >= 0 && row < server_used_count(servers) ? row : -1;
  show_record(selected);
  ctrl_disable(SERVER_ADD);
  ctrl_disable(SERVER_APPLY);
  selected >= 0 ? ctrl_enable(SERVER_REMOVE) : ctrl_disable(SERVER_REMOVE);
  edited = false;
  return 0;
}

int pv_project_props_c::add_record() {
  if (!edited) return 0;
  pdb_server_s record{};
  if (const int rc = read_fields(&record); rc != 0) return rc;
  // Packing makes the used count the index of the first free slot: with two servers stored, the
  // new one goes to slot 2.
  const int slot = server_used_count(servers);
  if (slot >= PDB_SERVER_COUNT) {
    server_wipe(&record);
    mb::ok(project_properties::instance(), project_properties::NO_SLOTS);
    return ERROR_SOFT;
  }
  record.type = 0;
  servers[slot] = record;
  server_wipe(&record);
  set_row_text(-1, servers[slot]);
  // Has to come before the grid's selection moves, so that select_changed finds nothing new to do.
  selected = slot;
  dc_ctrl::set_row_selection(hw_page, SERVER_GRID, slot);
  ctrl_disable(SERVER_ADD);
  ctrl_disable(SERVER_APPLY);
  ctrl_enable(SERVER_REMOVE);
  ctrl_focus(SERVER_GRID);
  edited = false;
  return 0;
}

int pv_project_props_c::apply_record() {
  if (!edited || selected < 0) return 0;
  pdb_server_s record{};
  if (const int rc = read_fields(&record); rc != 0) return rc;
  record.type = 0;
  servers[selected] = record;
  server_wipe(&record);
  set_row_text(selected, servers[selected]);
  ctrl_disable(SERVER_ADD);
  ctrl_disable(SERVER_APPLY);
  edited = false;
  ctrl_focus(SERVER_GRID);
  return 0;
}

int pv_project_props_c::remove_record() {
  if (selected < 0) return 0;
  ctrl_disable(SERVER_ADD);
  ctrl_disable(SERVER_APPLY);
  edited = false;
  const int removed = selected;
  // Closes the gap by moving later slots down: A, B, C without slot 1 becomes A, C. The last slot
  // is wiped after the loop because it still holds its old record, which would otherwise appear
  // twice in a full table.
  for (int slot = removed; slot + 1 < PDB_SERVER_COUNT; ++slot) servers[slot] = servers[slot + 1];
  server_wipe(&servers[PDB_SERVER_COUNT - 1]);
  dc_ctrl::delete_row(hw_page, SERVER_GRID, removed);
  const int left = server_used_count(servers);
  if (left > 0) {
    // The record that moved up is selected, or the new last one if the end was removed: from three
    // rows, removing row 1 keeps 1 selected, and removing row 2 selects 1.
    selected = removed < left ? removed : left - 1;
    dc_ctrl::set_row_selection(hw_page, SERVER_GRID, selected);
    show_record(selected);
  } else {
    selected = -1;
    dc_ctrl::set_row_selection(hw_page, SERVER_GRID, -1);
    ctrl_disable(SERVER_REMOVE);
    show_record(-1);
  }
  ctrl_focus(SERVER_GRID);
  return 0;
}

// Works from the fields as they stand, so a server can be tried before it is added or applied; the
// slots are not changed.
int pv_project_props_c::manage() {
  pdb_server_s record{};
  if (const int rc = read_fields(&record); rc != 0) return rc;
  ftp_tools tools;
  // An empty port field gives 0 here.
  const int rc = tools.browse_server(record.url, record.uid, record.upw, record.path, std::atoi(record.port));
  server_wipe(&record);
  // A cancelled browse is no error to show. Other failures are shown here, and the page still gets
  // 0.
  if (rc < 0 && rc != ERROR_CANCEL && rc != 2) {
    char text[32];
    std::snprintf(text, sizeof text, "Error %08X", static_cast<unsigned>(rc));
    mb::ok(text);
  }
  return 0;
}

// Sorts notices by control: row changes from the grid, then typing in one of the six fields, then
// button clicks. Anything else is left alone with 0.
int pv_project_props_c::action() {
  if (c_id == SERVER_GRID) return c_ac == DCN_SELECT_CHANGE ? select_changed() : 0;
  for (const int id : SERVER_FIELDS)
    if (c_id == id && c_ac == win::EN_CHANGE) {
      field_edited();
      return 0;
    }
  if (c_ac != win::BN_CLICKED) return 0;
  switch (c_id) {
    case SERVER_ADD: return add_record();
    case SERVER_APPLY: return apply_record();
    case SERVER_REMOVE: return remove_record();
    case SERVER_MANAGE: return manage();
    default: return 0;
  }
}
