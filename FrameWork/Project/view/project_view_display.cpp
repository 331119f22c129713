// What the project view shows: one grid row per entry with its icon run
// (tree mark and type slot), the "(no dependencies)" rows under expanded
// entries, the optional full column set, the closing empty row, and the
// property inspector.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/status_array.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/interface/project_record.h"
#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/xstring_number_format.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

// Fills the project grid and the property inspector from the project's entries. update_display_map
// saves the selection, scroll position and caret, empties the grid and `rows`, runs one of two
// loaders and puts the saved state back. A loader builds a row as one string: an icon run between
// two 0x01 bytes, the name, then tab-led cells while the full columns show. `rows` is the shared
// state: it holds an entry index and a kind under the grid's own row number, which leads from a
// row back to its entry. update_status_map then rebuilds the inspector.
constexpr char DISPLAY_ICON_RUN = 0x01;
// A field of four bits: an entry counts as a placeholder as soon as one of them is set.
constexpr uint32_t DISPLAY_PLACEHOLDER = 0x0F000000;
constexpr uint32_t DISPLAY_VIRTUAL = 0x00200000;
constexpr uint32_t DISPLAY_EXPANDED = 0x00010000;
constexpr uint32_t DISPLAY_ALL_COLUMNS = 0x002;
constexpr uint32_t DISPLAY_FILE_PATH = 0x100;
constexpr int DISPLAY_PROPERTIES_FUNCTION = 13253;

// The order is tied to three other places that must change with it: the default widths, the cells
// of append_expanded_pa_data and the two column numbers tested in load_column_heading_array.
const char* const display_headings[project_view::COLUMN_COUNT + 1] = {
    "Name",       "Type",       "Description", "File Status", "Modified Time", "File Size",   "Comment",
    "Edit Status", "Membership", "Switches",    "Upload Time", "Upload Size",  "Server Time", nullptr};
// Widths given when the first width was never set (-1); -1 keeps the stored one.
const int display_default_widths[project_view::COLUMN_COUNT] = {150, 70, 150, 90, 90, 90, 60, 60, -1, 0, -1, 0, -1};

const char* display_text(const char* text) { return text != nullptr ? text : ""; }

// A time with both halves zero stands for "not set"; display_time and display_size show it as
// "(n/a)".
bool display_time_zero(const FILETIME& time) { return time.dwLowDateTime == 0 && time.dwHighDateTime == 0; }

std::string display_time(const FILETIME& time) {
  if (display_time_zero(time)) return "          (n/a)";
  char text[128] = "";
  date::file_time_to_string(time, text, 0x02000000);
  return text;
}

// The time decides, not the size: with an unset time the cell is "(n/a)" whatever the size says,
// while an empty file with a time still goes through the number format.
std::string display_size(const FILETIME& time, int64_t size) {
  if (display_time_zero(time)) return "(n/a)";
  char text[64] = "";
  xString::number_with_comma(size, text);
  return text;
}

// Bit 0 is "Web" and bit 6 is "User B", so flags 0x05 give "Web, Help". Bits above 6 are ignored:
// flags 0x80 alone give "- none -".
std::string display_membership(uint32_t flags) {
  static const char* const names[] = {"Web", "Book", "Help", "EDGAR", "Support", "User A", "User B"};
  std::string text;
  for (int bit = 0; bit < 7; ++bit) {
    if (!(flags & (1u << bit))) continue;
    if (!text.empty()) text += ", ";
    text += names[bit];
  }
  return text.empty() ? "- none -" : text;
}

// The order of the tests is the priority: virtual first, then a stored description, which wins
// even over an error code of 0, and last the code itself. The code is the low byte of the flags,
// so it ranges from 0 to 255.
std::string display_file_status(const pdb_entry_s& entry) {
  if (entry.flags & DISPLAY_VIRTUAL) return "Virtual";
  const uint32_t error = entry.flags & 0xFF;
  if (entry.status_description[0]) return entry.status_description;
  if (error == 0) return "OK";
  if (error == 2) return "Not Found";
  char text[1024] = "";
  support::translate_windows_error(static_cast<int>(error), text, 1);
  return text;
}

// Cuts at the last slash of either kind, so "forms/a.htm" shows as "a.htm", unless the view flags
// ask for the path. A name without a slash is shown whole.
std::string display_name(const pdb_class* project, const pdb_entry_s& entry) {
  const std::string name = display_text(entry.name);
  if (project->view_flags & DISPLAY_FILE_PATH) return name;
  const size_t cut = name.find_last_of("/\\");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

}  // namespace

// Writes one icon as 'I' and its decimal slot. Slots 19 and 5 between two DISPLAY_ICON_RUN bytes
// become "I19I5"; the callers write those bytes themselves.
int project_view::append_icon(std::string* row, int slot) {
  *row += 'I';
  *row += std::to_string(slot);
  return 0;
}

// Keeps `rows` in step with the grid. A row past the end grows the list, with zeroed entries in
// the gap: row 5 in a list of 3 makes it 6 long. The kind is cut to its two low bits, the same
// bits that readers mask out with `flags & 3`.
int project_view::set_row_cross_reference(int row, int entry, int kind) {
  if (row < 0) return ERROR_PARAMETER;
  if (static_cast<size_t>(row) >= rows.size()) rows.resize(static_cast<size_t>(row) + 1, pv_xa_entry_s{0, 0});
  rows[static_cast<size_t>(row)] = {entry, static_cast<uint32_t>(kind) & 3};
  return 0;
}

// Adds the cells after the name, which the caller has already put in the row. Since a tab comes
// before each cell, an empty text must still be added, or the later cells would move one column to
// the left.
int project_view::append_expanded_pa_data(std::string* row, const pdb_entry_s* entry) {
  const std::string cells[] = {display_text(entry->document_type),
                               display_text(entry->description),
                               display_file_status(*entry),
                               display_time(entry->modified_time),
                               display_size(entry->modified_time, entry->size),
                               display_text(entry->comment),
                               display_text(entry->edit_status),
                               display_membership(entry->member_flags),
                               display_text(entry->switches),
                               display_time(entry->upload_time),
                               display_size(entry->upload_time, static_cast<int64_t>(entry->upload_size)),
                               display_time(entry->server_time)};
  for (const std::string& cell : cells) {
    *row += '\t';
    *row += cell;
  }
  return 0;
}

const char* project_view::column_heading(int column) {
  return column >= 0 && column < COLUMN_COUNT ? display_headings[column] : "";
}

// Sets headings, right edges and alignment together. The widths live in the project, so defaults
// are written there once, when the first width is -1; after that the stored widths are used as
// they are.
int project_view::load_column_heading_array() {
  if (project->column_widths[0] == -1)
    for (int i = 0; i < COLUMN_COUNT; ++i)
      if (display_default_widths[i] >= 0) project->column_widths[i] = display_default_widths[i];
  dc_ctrl::set_column_headings(view, GRID_ID, display_headings);
  // The grid is given right edges, not widths: default widths 150, 70 and 150 become 150, 220 and
  // 370. A width of zero or less adds nothing, so that column ends where the one before it ends.
  int positions[COLUMN_COUNT + 1] = {};
  int right = 0;
  for (int i = 0; i < COLUMN_COUNT; ++i) {
    right += project->column_widths[i] > 0 ? project->column_widths[i] : 0;
    positions[i] = right;
  }
  dc_ctrl::set_column_positions(view, GRID_ID, positions, 0);
  // The sizes are right-aligned (text mode 0xC00), the rest left (0x400).
  uint32_t styles[COLUMN_COUNT];
  // Columns 5 and 11 are "File Size" and "Upload Size" in display_headings.
  for (int i = 0; i < COLUMN_COUNT; ++i) styles[i] = (i == 5 || i == 11) ? 0x0C02 : 0x0402;
  dc_ctrl::set_column_flags(view, GRID_ID, styles);
  return 0;
}

// Adds one row; false when the grid refuses it.
static bool display_add_row(project_view* owner, const std::string& text, int entry, int kind) {
  const int row = dc_ctrl::add_string(owner->view, project_view::GRID_ID, text.c_str(), static_cast<int>(0x80000000u));
  // A refused row gets no cross reference, so `rows` does not point at a line that the grid lacks.
  if (row < 0) return false;
  owner->set_row_cross_reference(row, entry, kind);
  return true;
}

static int display_add_closing_row(project_view* owner, int count) {
  // The closing row carries the entry count as its index, one past the last entry, so a range
  // check against the count keeps it from being read as an entry.
  const int row = dc_ctrl::add_string(owner->view, project_view::GRID_ID, "", 0);
  if (row >= 0) owner->set_row_cross_reference(row, count, project_view::ROW_CLOSING);
  return 0;
}

// The grid's columns for the project's view flags: the name column alone,
// or the full set with its headings (loaded once while it stays shown).
bool project_view::set_up_columns(pdb_class* source) {
  const bool all_columns = (source->view_flags & DISPLAY_ALL_COLUMNS) != 0;
  if (!all_columns) {
    dc_ctrl::reset_content(view, GRID_ID, 1);
    // Clearing the flag makes the headings load again the next time the full set is switched on.
    display_flags &= ~SHOWS_ALL_COLUMNS;
  } else if (!(display_flags & SHOWS_ALL_COLUMNS)) {
    load_column_heading_array();
    display_flags |= SHOWS_ALL_COLUMNS;
  }
  return all_columns;
}

// Builds the tree form of the list. `extra_icons` may be null; otherwise it ends with a 0 and its
// icons go in front of the icons of both entry rows and "(no dependencies)" rows.
int project_view::load_project_map_as_map(pdb_class* source, const int* extra_icons) {
  // 1.
  const bool all_columns = set_up_columns(source);
  // 2.
  const int count = source->entry_count();
  for (int i = 0; i < count; ++i) {
    pdb_entry_s& entry = *source->entry(i);
    std::string text;
    // The place in the tree picks the mark: 0 for a lone entry, 1 for the first, 2 for one
    // between, 3 for the last. It is added to 13 when expanded and to 17 when not, so a collapsed
    // middle entry gets slot 19.
    const int position = count == 1 ? 0 : i == 0 ? 1 : i == count - 1 ? 3 : 2;
    if (entry.flags & DISPLAY_PLACEHOLDER) {
      char placeholder[256] = "";
      pdb_class::get_placeholder_type(entry.name, placeholder, sizeof placeholder);
      text = placeholder;
    } else {
      // The icon found is kept in the entry, so later loads skip the search. 0 means not found
      // yet: such an entry is looked up again at the next load and gets no type icon now.
      if (entry.icon_index == 0) entry.icon_index = find_icon(entry.file_type);
      text += DISPLAY_ICON_RUN;
      for (const int* extra = extra_icons; extra != nullptr && *extra != 0; ++extra) append_icon(&text, *extra);
      append_icon(&text, ((entry.flags & DISPLAY_EXPANDED) ? 13 : 17) + position);
      if (entry.icon_index != 0) append_icon(&text, entry.icon_index);
      text += DISPLAY_ICON_RUN;
      text += display_name(source, entry);
    }
    if (all_columns) append_expanded_pa_data(&text, &entry);
    // A refused row ends the loop, since later entries would get no row either way; the closing
    // row is still tried.
    if (!display_add_row(this, text, i, ROW_ENTRY)) break;
    // c. An expanded entry known to have no dependencies.
    if ((entry.flags & DISPLAY_EXPANDED) && !(entry.flags & DISPLAY_PLACEHOLDER) && entry.dependency_link == -1) {
      std::string child(1, DISPLAY_ICON_RUN);
      for (const int* extra = extra_icons; extra != nullptr && *extra != 0; ++extra) append_icon(&child, *extra);
      append_icon(&child, position == 3 ? 4 : 10);
      append_icon(&child, 12);
      append_icon(&child, 2);
      child += DISPLAY_ICON_RUN;
      child += "(no dependencies)";
      // Index -1 marks a row with no record behind it. open_entries and entry_preview test for an
      // index of at least 0 and so do not read a record for it.
      if (!display_add_row(this, child, -1, ROW_DEPENDENCY)) break;
    }
  }
  // 3.
  return display_add_closing_row(this, count);
}

// The flat form for EDGAR filing mode: type icon and name, without tree marks or dependency rows.
// It shares the column setup and the closing row with the tree form.
int project_view::load_project_map_as_map_no_depend(pdb_class* source) {
  const bool all_columns = set_up_columns(source);
  const int count = source->entry_count();
  for (int i = 0; i < count; ++i) {
    pdb_entry_s& entry = *source->entry(i);
    if (entry.icon_index == 0) entry.icon_index = find_icon(entry.file_type);
    std::string text(1, DISPLAY_ICON_RUN);
    if (entry.icon_index != 0) append_icon(&text, entry.icon_index);
    text += DISPLAY_ICON_RUN;
    text += display_name(source, entry);
    if (all_columns) append_expanded_pa_data(&text, &entry);
    if (!display_add_row(this, text, i, ROW_ENTRY)) break;
  }
  return display_add_closing_row(this, count);
}

// Rebuilds the grid so that the user stays in the same place. What has to survive is read before
// the reset, because the reset and `rows.clear()` drop it.
int project_view::update_display_map() {
  if (grid == nullptr) return ERROR_EOD;
  // 1. and 2. The selection, the scroll position and the caret.
  if (const int fetched = refresh_data_control_set(); fetched < 0) return fetched;
  const int selected_count = dc_ctrl::get_row_multiselect_count(view, GRID_ID);
  std::vector<int> selected(static_cast<size_t>(selected_count > 0 ? selected_count : 0));
  if (!selected.empty())
    dc_ctrl::get_row_multiselect_list(view, GRID_ID, static_cast<int>(selected.size()), selected.data());
  dc_viewport_s scroll{};
  win::SendMessageA(grid, 3266, 0, reinterpret_cast<LPARAM>(&scroll));
  const int caret = grid_state.caret_row;
  int result = 0;
  {
    // 3.
    dc_paint_lock lock;
    // The block limits the life of the lock to the time in which the grid is emptied and refilled.
    // The status map and the selection come after it.
    lock.lock(grid);
    dc_ctrl::reset_content(view, GRID_ID, 0);
    rows.clear();
    // 4.
    result = project::edgar_filing_mode() ? load_project_map_as_map_no_depend(project)
                                          : load_project_map_as_map(project, nullptr);
    if (result >= 0) {
      // 5.
      win::SendMessageA(grid, 3378, 0, reinterpret_cast<LPARAM>(&scroll));
      const int count = project->entry_count();
      set_caret_position(caret < count ? caret : count);
    }
  }
  if (result < 0) return result;
  // 6.
  update_status_map();
  // 7.
  const int total = row_count();
  for (int row : selected)
    if (row >= 0 && row < total) dc_ctrl::set_row_multiselect_state(view, GRID_ID, row, 1);
  // 8.
  win::SendMessageA(grid, 3406, 1, 1);
  win::SendMessageA(grid, 3288, 1, 1);
  return 0;
}

// Rebuilds the inspector twice in parallel: as text lines in `inspector` and in the status
// window's array. The text lines are filled even when the window gives no usable array.
int project_view::update_status_map() {
  if (status == nullptr) return ERROR_EOD;
  win::SendMessageA(status, status_window::SW_SET_NOTIFY, 0, reinterpret_cast<LPARAM>(view));
  auto* array = reinterpret_cast<status_array*>(win::SendMessageA(status, status_window::SW_GET_ARRAY, 0, 0));
  inspector.clear();
  const bool usable = status_array::is_good_class_pointer(array) != 0;
  // Adds one line to both forms. A null value gives a label alone; an empty but non-null value
  // still gives the label and a tab. The function number goes on the line before finish_entry
  // closes it.
  auto line = [&](const char* label, const char* value, bool with_function, int gap) {
    inspector.push_back(std::string(label) + (value ? std::string("\t") + value : std::string()));
    if (!usable) return;
    if (value) array->set_line_item(label, value, 0);
    else array->set_line_item(label);
    if (with_function) array->set_caller_data(DISPLAY_PROPERTIES_FUNCTION, 0);
    array->finish_entry(gap);
  };
  // 1. and 2.
  if (usable) {
    array->reset();
    array->set_header("Project Information");
    array->finish_entry(4);
    array->set_section("File:");
    array->finish_entry(4);
  }
  inspector.push_back("Project Information");
  inspector.push_back("File:");
  // 3.
  const std::string name = project->current_name != nullptr ? project->current_name : "";
  if (!name.empty()) {
    // The folder keeps its last slash: "C:/jobs/a.x" gives Path "C:/jobs/" and File "a.x". A name
    // without a slash gives an empty Path and the whole name as File.
    const size_t cut = name.find_last_of("/\\");
    const std::string folder = cut == std::string::npos ? "" : name.substr(0, cut + 1);
    line("Path", folder.c_str(), false, 0);
    line("File", cut == std::string::npos ? name.c_str() : name.c_str() + cut + 1, false, 4);
  }
  // 4. and 5.
  if (usable) {
    array->set_section("Properties:");
    array->set_caller_data(DISPLAY_PROPERTIES_FUNCTION, 0);
    array->finish_entry(4);
  }
  inspector.push_back("Properties:");
  static const struct {
    const char* label;
    int index;
  } properties[] = {{"Name", 0},       {"Description", 1}, {"Matter/Job", 3}, {"Client Name", 4}, {"Client ID", 5},
                    {"Agent Name", 6}, {"Manager", 7},     {"Revision", 8},   {"Comments", 9}};
  int shown = 0;
  for (const auto& property : properties) {
    // `index` is the place in the project's property array, not in this table; 2 is left out here,
    // so the numbers jump from 1 to 3.
    const char* value = project->properties[property.index];
    if (value == nullptr || value[0] == 0) continue;
    line(property.label, value, true, 0);
    ++shown;
  }
  // 6.
  if (shown == 0) line("(no properties set)", nullptr, false, 0);
  // 7.
  win::SendMessageA(status, status_window::SW_REPAINT, 1, 0);
  return 0;
}
