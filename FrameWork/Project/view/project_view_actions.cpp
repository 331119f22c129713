// What the project view does on its own behalf: the grid's state, expanding
// and collapsing an entry (with the resource scan of an HTML entry), the
// inspector's clicks, the edit exchange it describes itself in, and the
// refresh of a saved file's entry data.
#include <cstring>

#include "FrameWork/Dialog/controls/status_array.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/interface/project_record.h"
#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

constexpr uint32_t ACTIONS_EXPANDED = 0x00010000;
constexpr int ACTIONS_PROPERTIES_FUNCTION = 13253;
constexpr uint32_t ACTIONS_REFRESH_MARKS_MODIFIED = 0x010;

}  // namespace

int project_view::refresh_data_control_set() {
  if (grid == nullptr) return ERROR_EOD;
  grid_state = dc_state_data_s{};
  grid_state.size = sizeof grid_state;
  if (win::SendMessageA(grid, 3262, 0, reinterpret_cast<LPARAM>(&grid_state)) == 0) {
    mb::internal("data_view::refresh_state_data", 1, -1);
    return ERROR_CONDITION;
  }
  return 0;
}

int project_view::dependency_change(const dc_click_pos_s* click) {
  if (click == nullptr || click->size != sizeof(dc_click_pos_s)) return ERROR_PARAMETER;
  if (click->r_x < 0 || static_cast<size_t>(click->r_x) >= rows.size()) return ERROR_RANGE;
  const pv_xa_entry_s row = rows[static_cast<size_t>(click->r_x)];
  if (row.index < 0 || row.index >= project->entry_count()) return ERROR_RANGE;
  pdb_entry_s* entry = project->entry(row.index);
  const int icon = click->i_tx;
  if (icon > 16) {
    entry->flags |= ACTIONS_EXPANDED;
    if (entry->dependency_link <= 0) {
      if ((entry->file_type & 0xFFFF) == (FT_HTML & 0xFFFF)) {
        const int scanned = create_html_dependency_list(row.index);
        if (static_cast<uint32_t>(scanned) >= 0xC0000000u) return scanned;
      } else {
        entry->dependency_link = -1;
      }
    }
  } else if (icon >= 13 && (row.flags & 3) == ROW_ENTRY) {
    entry->flags &= ~ACTIONS_EXPANDED;
  }
  return update_display_map();
}

int project_view::create_html_dependency_list(int index) {
  if (index < 0 || index >= project->entry_count()) return ERROR_RANGE;
  const pdb_entry_s* entry = project->entry(index);
  if (entry->name == nullptr || entry->name[0] == 0) return ERROR_SOFT;
  char path[PDB_PATH_SIZE] = "";
  project->get_qualified_filename(entry->name, path);
  edit_access access;
  int status = 0;
  mapped_data* document = access.access_file(path, &status, 16);
  if (document == nullptr) return ERROR_SOFT;
  auto_wait_cursor wait;
  progress display;
  display.set_flags(0x101);
  display.create("Building Resource List", 1000, nullptr, nullptr);
  html_file_scan scan;
  scan.set_mapped_data(document);
  scan.set_scan_flags(2);
  scan.set_progress_display(&display, "Scanning File ...");
  const int scanned = scan.scan_section();
  access.release_file();
  if (static_cast<uint32_t>(scanned) >= 0xC0000000u) return scanned;
  return 0;
}

int project_view::control_window_action(WPARAM wparam, LPARAM lparam) {
  const auto* click = reinterpret_cast<const sw_click_s*>(lparam);
  if (click == nullptr || click->size != sizeof(sw_click_s)) return ERROR_SOFT;
  const HWND focus = win::GetFocus();
  if (focus != view && focus != grid) win::SetFocus(view);
  if ((wparam & 0xF) != 1) {
    if (click->signed_slots[0] == ACTIONS_PROPERTIES_FUNCTION) return project_properties();
    return 0;
  }
  auto* menus = static_cast<menu_support*>(project::app()->menu);
  if (menus == nullptr || menu_support::is_valid_class(menus) == 0) {
    mb::internal("project_view::control_window_action", 1, -1);
    return ERROR_CONDITION;
  }
  if (menus->track_popup(project::instance(), "ProjectControlWindowPopup", &click->cursor, view) < 0) {
    mb::internal("project_view::control_window_action", 1, -1);
    return ERROR_CONDITION;
  }
  return 0;
}

int project_view::emx_get_edx(edit_data_exchange* exchange) {
  if (edit_data_exchange::is_valid_class(exchange) == 0) {
    mb::internal("project_view::emx_get_edx", 2, -1);
    return ERROR_CONDITION;
  }
  exchange->file_name = project->current_name != nullptr ? project->current_name : "";
  uint32_t state = 0;
  if (project->state & MD_STATE_READ_ONLY) state |= 1;
  if (project->is_undo_available(nullptr, 0) > 0) state |= 2;
  exchange->document_state = state;
  exchange->window = view;
  exchange->caller_word_1 = static_cast<int32_t>(WINDOW_TYPE);
  exchange->caller_word_2 = reinterpret_cast<uint64_t>(static_cast<vic*>(this));
  exchange->document = project;
  exchange->flags |= 1;
  return static_cast<int>(EDX_SIZE_STAMP);
}

int project_view::view_refresh(int, const char* path) {
  const int refreshed = project->update_project_file_data(path);
  if (static_cast<uint32_t>(refreshed) >= 0xC0000000u) return refreshed;
  if (refreshed != 0 && (project->view_flags & ACTIONS_REFRESH_MARKS_MODIFIED)) project->add_to_change_count(1);
  update_display_map();
  update_frame_status(0);
  return 0;
}
