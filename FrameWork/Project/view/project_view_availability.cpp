// Which of its functions the project view offers at the moment, and the
// quick keys it answers: the frame asks before it draws a menu, a ribbon
// button or a tool bar, and before it dispatches a function.
#include <string>

#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Print/proof/proof.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/interface/project_interface.h"
#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// The text of the last entry search, shared by every view of the process.
std::string availability_last_search;

// 0 without a selected entry, 1 with two or more; with one, 1 unless it is
// the closing row.
int availability_by_selection(const project_view& view) {
  if (view.selection.empty()) return 0;
  if (view.selection.size() >= 2) return 1;
  return view.selection.front().index == view.project->entry_count() ? 0 : 1;
}

int availability_single_entry(const project_view& view) {
  if (view.project == nullptr || view.selection.size() != 1) return 0;
  return view.selection.front().index == view.project->entry_count() ? 0 : 1;
}

int availability_toggle(const project_view& view, uint32_t flag) {
  if (view.project == nullptr) return 0;
  return (view.project->view_flags & flag) ? 17 : 1;
}

}  // namespace

int project_view::delete_file_option_disabled = 0;

std::string& project_view::last_search_text() { return availability_last_search; }

int project_view::is_function_available_setup() {
  const int refreshed = update_select_array();
  return refreshed < 0 ? refreshed : 0;
}

int project_view::is_function_available(int id) {
  if (project != nullptr && project->is_function_disabled(id)) return 0;
  switch (id) {
    case 10562:
    case 11009:
    case 13624:
    case 13625:
      return dc_ctrl::get_row_multiselect_count(view, GRID_ID) > 0 ? 1 : 0;
    case 11020:
      return availability_last_search.empty() ? 0 : 1;
    case 11101:
    case 13204:
      return selection.empty() ? 0 : 1;
    case 11243:
    case 11244:
    case 11245:
    case 11246:
    case 11247:
      return proof::is_browser_available(id) > 0 ? 1 : 0;
    case 11342:
      return project != nullptr && project::change_count(project) != 0 ? 1 : 0;
    case 13205:
    case 13206:
    case 13213:
    case 13216:
      return availability_single_entry(*this);
    case 13207:
      if (project == nullptr || delete_file_option_disabled) return 0;
      return availability_by_selection(*this);
    case 13208:
    case 13214:
    case 13215:
      return project == nullptr ? 0 : availability_by_selection(*this);
    case 13221: return availability_toggle(*this, PDB_VIEW_ALL_COLUMNS);
    case 13225: return availability_toggle(*this, PDB_VIEW_FILE_PATH);
    case 13226: return availability_toggle(*this, PDB_VIEW_GRIDLINES);
    case 13227: return availability_toggle(*this, PDB_VIEW_PROPERTY_INSPECTOR);
    case 13244:
      return project != nullptr && project->entry_count() > 0 ? 1 : 0;
    default: break;
  }
  // The functions offered whatever the state.
  if ((id >= 10842 && id <= 10846) || id == 11018 || id == 11019 || id == 11091 || id == 11092 || id == 11105 ||
      id == 11241 || id == 11242 || id == 11322 || (id >= 11337 && id <= 11339) || id == 11343 || id == 11345 ||
      (id >= 13201 && id <= 13203) || (id >= 13209 && id <= 13211) || id == 13218 || id == 13222 ||
      id == 13223 || id == 13228 || id == 13229 || (id >= 13241 && id <= 13243) || (id >= 13245 && id <= 13251) ||
      (id >= 13253 && id <= 13260) || (id >= 13281 && id <= 13285) || id == 14671)
    return 1;
  return 0;
}

int project_view::quick_key(int code) {
  switch (code) {
    case 16012: return 13216;  // F2: rename
    case 16022: return 13214;  // F12: entry properties
    case 16111: return 11092;  // Ctrl+A: select all
    case 16321: return move_entries(0);
    case 16324: return move_entries(1);
    default: return ERROR_CANCEL;
  }
}
