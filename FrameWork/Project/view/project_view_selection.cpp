// The project view's selection: the selected rows' cross-references, the
// caret, finding a row by path, the selected names as one list, the named
// items of the project and its entries, and moving a block of entries.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/interface/project_record.h"
#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_copy.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"

namespace {

// Keeps the selection member in step with the grid and answers questions about the selected rows
// and the project's named values. The grid holds the real selection; update_select_array copies it
// into the member, which get_project_select_list and move_entries refresh before they read it. A
// row's index has a meaning only together with the low two bits of its flags, which tell whether
// it counts entries or dependency records. Moving entries reorders the project's entry table
// itself and then rebuilds the grid's selection around the block's new place.
constexpr int SELECTION_NAME_SIZE = 4096;

// Folds only the letters A to Z and treats both slashes as equal, so "C:\Docs\A.htm" matches
// "c:/docs/a.htm". Accented letters must agree byte for byte.
bool selection_same_no_case(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x == '\\') x = '/';
    if (y == '\\') y = '/';
    if (x != y) return false;
  }
  return true;
}

const char* selection_text(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

// Returns the number of rows kept, which can be lower than the grid's count.
int project_view::update_select_array() {
  selection.clear();
  const int count = dc_ctrl::get_row_multiselect_count(view, GRID_ID);
  if (count <= 0) return 0;
  std::vector<int> selected(static_cast<size_t>(count));
  const int got = dc_ctrl::get_row_multiselect_list(view, GRID_ID, count, selected.data());
  int previous = -1;
  for (int i = 0; i < got && i < count; ++i) {
    const int row = selected[static_cast<size_t>(i)];
    // Drops a row reported twice in succession and rows outside the map: with ten rows, a grid
    // list of 3, 3, 12 leaves only row 3. Repeats that are not adjacent would be kept.
    if (row == previous || row < 0 || static_cast<size_t>(row) >= rows.size()) continue;
    selection.push_back(rows[static_cast<size_t>(row)]);
    previous = row;
  }
  return static_cast<int>(selection.size());
}

// Orders by index alone. An entry and a dependency record can carry the same number, and their
// order among themselves is then not fixed.
int project_view::sort_select_array() {
  if (selection.size() > 1)
    std::sort(selection.begin(), selection.end(),
              [](const pv_xa_entry_s& a, const pv_xa_entry_s& b) { return a.index < b.index; });
  return 0;
}

// Clears both the copied rows and the grid's own marks; clearing only the member would bring the
// rows back at the next update_select_array.
int project_view::select_reset() {
  selection.clear();
  const int count = row_count();
  for (int row = 0; row < count; ++row)
    if (dc_ctrl::get_row_multiselect_state(view, GRID_ID, row) > 0) dc_ctrl::set_row_multiselect_state(view, GRID_ID, row, 0);
  return 0;
}

// Takes the last grid row out of the selection in the grid only; the selection member keeps what
// it had until it is next refreshed. An empty grid gives -1 and is left alone.
int project_view::select_adjust_end_point() {
  const int closing = row_count() - 1;
  if (closing >= 0 && dc_ctrl::get_row_multiselect_state(view, GRID_ID, closing) > 0)
    dc_ctrl::set_row_multiselect_state(view, GRID_ID, closing, 0);
  return 0;
}

int project_view::set_caret_position(int row) { return dc_ctrl::set_position(view, GRID_ID, row, -1); }

// The caret goes first because moving it resets the grid's selection; in the other order the row
// just selected would be lost.
int project_view::select_row(int row) {
  set_caret_position(row);
  dc_ctrl::set_row_multiselect_state(view, GRID_ID, row, 1);
  return 0;
}

int project_view::select_file(int row, int) {
  if (row < 0 || row >= row_count()) return ERROR_RANGE;
  return select_row(row);
}

// The same index is looked up among the entries or among the records, depending on the row's kind.
// Other kinds, an index out of range and a null name all give an empty string, which callers take
// as "no file".
std::string project_view::row_path(const pv_xa_entry_s& row) const {
  const char* name = nullptr;
  const uint32_t kind = row.flags & 3;
  if (kind == ROW_ENTRY && row.index >= 0 && row.index < project->entry_count()) name = project->entry(row.index)->name;
  if (kind == ROW_DEPENDENCY && row.index >= 0 && row.index < project->record_count())
    name = project->record(row.index)->name;
  if (name == nullptr) return "";
  char path[PDB_PATH_SIZE] = "";
  project->get_qualified_filename(name, path);
  return path;
}

// Rows that stand for no file (the closing row, "(no dependencies)" with
// index -1) are passed over, so rows below them are still found.
int project_view::select_file(const char* path, int) {
  if (path == nullptr) return ERROR_PARAMETER;
  for (size_t row = 0; row < rows.size(); ++row) {
    const uint32_t kind = rows[row].flags & 3;
    if (kind != ROW_ENTRY && kind != ROW_DEPENDENCY) continue;
    const std::string full = row_path(rows[row]);
    if (!full.empty() && selection_same_no_case(full, path)) return select_row(static_cast<int>(row));
  }
  return ERROR_EOD;
}

// Refreshes the selection member as a side effect. Names are joined with "|" and never cut in the
// middle: for "a.htm" and "b.htm" a size of 11 is one short of the 12 bytes needed, so the result
// is "a.htm" with ERROR_OVERFLOW.
int project_view::get_project_select_list(char* out, int size) {
  if (out == nullptr || size <= 0) return ERROR_PARAMETER;
  out[0] = 0;
  if (update_select_array() == 0) return 0;
  int result = 0;
  std::string list;
  for (const pv_xa_entry_s& row : selection) {
    if (row.flags & 1) continue;
    if (row.index < 0 || row.index >= project->entry_count()) continue;
    const std::string name = selection_text(project->entry(row.index)->name);
    const std::string joined = list.empty() ? name : list + "|" + name;
    if (joined.size() + 1 > static_cast<size_t>(size)) {
      result = ERROR_OVERFLOW;
      break;
    }
    list = joined;
  }
  std::snprintf(out, static_cast<size_t>(size), "%s", list.c_str());
  return result;
}

// The buffer must hold SELECTION_NAME_SIZE bytes, as no size is passed in. It is emptied first, so
// a failed lookup leaves an empty text along with ERROR_SOFT.
int project_view::get_named_item(const char* name, char* out) {
  if (out == nullptr) return ERROR_PARAMETER;
  out[0] = 0;
  if (name == nullptr || project == nullptr) return ERROR_SOFT;
  char item[SELECTION_NAME_SIZE];
  std::snprintf(item, sizeof item, "%s", name);
  int index = -1;
  if (char* open = std::strchr(item, '[')) {
    *open = 0;
    char* end = nullptr;
    const long long value = std::strtoll(open + 1, &end, 10);
    // "EntryType[3]" becomes the item "EntryType" with index 3, counted from 0. Empty brackets, a
    // missing "]" or a negative number leave -1, which the entry items refuse. Project items
    // ignore the index, so "ProjectName[5]" still gives the project's name.
    if (end != open + 1 && *end == ']' && value >= 0 && value < 0x7FFFFFFF) index = static_cast<int>(value);
  }
  const std::string file = selection_text(project->current_name);
  const size_t cut = file.find_last_of("/\\");
  static const struct {
    const char* name;
    int property;
  } project_items[] = {{"ProjectName", 0},    {"ProjectClient", 4},  {"ProjectClientID", 5}, {"ProjectDescription", 1},
                       {"ProjectJobNumber", 3}, {"ProjectAgentName", 6}, {"ProjectManager", 7}, {"ProjectRevision", 8},
                       {"ProjectComment", 9}};
  std::string value;
  bool known = true;
  if (std::strcmp(item, "ProjectFileName") == 0) {
    value = cut == std::string::npos ? file : file.substr(cut + 1);
  } else if (std::strcmp(item, "ProjectFileNamePath") == 0) {
    value = file;
  } else if (std::strcmp(item, "ProjectFilePath") == 0) {
    // The path keeps its closing slash: "C:\Jobs\a.prj" gives "C:\Jobs\", and a name without a
    // slash gives an empty path.
    value = cut == std::string::npos ? "" : file.substr(0, cut + 1);
  } else {
    known = false;
    for (const auto& entry : project_items) {
      if (std::strcmp(item, entry.name) != 0) continue;
      value = selection_text(project->properties[entry.property]);
      known = true;
    }
  }
  if (!known) {
    static const char* const entry_items[] = {"EntryComment", "EntryDescription", "EntryNumber", "EntryStatus",
                                              "EntrySwitches", "EntryType"};
    int which = -1;
    for (int i = 0; i < 6; ++i)
      if (std::strcmp(item, entry_items[i]) == 0) which = i;
    if (which < 0 || index < 0 || index >= project->entry_count()) return ERROR_SOFT;
    const pdb_entry_s* entry = project->entry(index);
    // Runs parallel to entry_items, whose position picks the text; a new item needs the same place
    // in both and a higher loop limit.
    const char* texts[] = {entry->comment, entry->description, "", entry->edit_status, entry->switches,
                           entry->document_type};
    value = selection_text(texts[which]);
  }
  std::snprintf(out, SELECTION_NAME_SIZE, "%s", value.c_str());
  return 0;
}

// Moves the selected block one place up or down. Everything is checked before the table is
// touched, so each ERROR_CANCEL leaves the order of the entries unchanged.
int project_view::move_entries(int up) {
  // 1.
  update_select_array();
  if (!selection.empty() && (selection.back().flags & 3) == ROW_CLOSING) selection.pop_back();
  // 2.
  if (selection.empty()) {
    mb::ok(project::instance(), 2023);
    return ERROR_CANCEL;
  }
  // 3.
  for (const pv_xa_entry_s& row : selection)
    if ((row.flags & 3) != ROW_ENTRY) {
      mb::ok(project::instance(), 2024);
      return ERROR_CANCEL;
    }
  std::vector<pv_xa_entry_s> ordered = selection;
  std::sort(ordered.begin(), ordered.end(), [](const pv_xa_entry_s& a, const pv_xa_entry_s& b) { return a.index < b.index; });
  const int first = ordered.front().index, last = ordered.back().index;
  const int count = static_cast<int>(ordered.size());
  // Holds only for a block without gaps: indexes 4, 5, 6 give 3 + 4 = 6 + 1, while 4 and 6 give 2
  // + 4 against 7.
  if (count + first != last + 1) {
    mb::ok(project::instance(), 2024);
    return ERROR_CANCEL;
  }
  const int entries = project->entry_count();
  auto* table = project->entry(0);
  const int caret = caret_row();
  // Read before the caret moves, because the grid's marks are gone by the time they are set again
  // at the shifted rows.
  std::vector<int> selected(static_cast<size_t>(dc_ctrl::get_row_multiselect_count(view, GRID_ID)));
  if (!selected.empty())
    dc_ctrl::get_row_multiselect_list(view, GRID_ID, static_cast<int>(selected.size()), selected.data());
  int shift = 0;
  if (up) {
    // 4.
    if (first == 0) return ERROR_CANCEL;
    // Carries the entry above the block to just below it: with A B C D and the block C D, the
    // range B C D turns into C D B, giving A C D B.
    std::rotate(table + first - 1, table + first, table + last + 1);
    shift = -1;
  } else {
    // 5.
    if (last >= entries - 1) return ERROR_CANCEL;
    // The mirror case: with the block A B, the range A B C turns into C A B, giving C A B D. The
    // check above ensures that table + last + 1 is a real entry.
    std::rotate(table + first, table + last + 1, table + last + 2);
    shift = 1;
  }
  // 6. The caret first: moving it resets the grid's selection.
  set_caret_position(caret + shift);
  select_reset();
  // The closing row is no part of the block: carried along, it would select
  // the entry that took the block's old place.
  const int closing = row_count() - 1;
  for (int row : selected)
    if (row != closing) dc_ctrl::set_row_multiselect_state(view, GRID_ID, row + shift, 1);
  project->add_to_change_count(1);
  update_display_map();
  update_frame_status(0);
  return 0;
}
