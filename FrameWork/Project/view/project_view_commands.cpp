// The project view's own commands: selecting every row, saving the
// project, the view toggles, moving entries, and the functions the view
// offers without any behaviour yet.
#include <cstdint>

#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/interface/project_interface.h"
#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/message.h"

namespace {

// An unmodified project that has a file: nothing to save.
constexpr int COMMANDS_NOTHING_TO_SAVE = static_cast<int>(static_cast<uint32_t>(ERROR_CANCEL) | 0x100000u);

int commands_not_complete(const char* text) {
  mb::ok(text);
  return 0;
}

}  // namespace

int project_view::edit_select_all(int reset) {
  if (reset == 1) {
    select_reset();
  } else {
    dc_paint_lock lock;
    lock.lock(grid);
    const int count = row_count();
    for (int row = 0; row < count; ++row) dc_ctrl::set_row_multiselect_state(view, GRID_ID, row, 1);
    if (count > 0) {
      char text[8192] = "";
      dc_ctrl::get_row_text(view, GRID_ID, count - 1, text, 0);
      if (text[0] == 0) dc_ctrl::set_row_multiselect_state(view, GRID_ID, count - 1, 0);
    }
  }
  update_frame_status(0);
  return 0;
}

int project_view::file_save(int flags) {
  if (project == nullptr) return ERROR_CONDITION;
  const char* name = project->mapped_data::get_filename();
  if (project->hooks.save_file != nullptr) {
    const int answer = project->hooks.save_file(name != nullptr ? name : "");
    if (answer != 1) return answer;
  }
  if (!project->is_untitled() && project::change_count(project) == 0) return COMMANDS_NOTHING_TO_SAVE;
  const int saved = project::project_save(flags);
  if (saved < 0) return saved;
  update_frame_status(1);
  return 0;
}

int project_view::file_print_to_pdf() { return ERROR_CANCEL; }

int project_view::project_entry_move(int id) { return move_entries(id == 13211 ? 1 : 0); }
int project_view::s16_row_down() { return move_entries(0); }
int project_view::s16_row_up() { return move_entries(1); }

// The view toggles flip their bit of the project's view settings and redraw.
int project_view::project_view_all_columns() {
  if (project == nullptr) return ERROR_CONDITION;
  project->view_flags ^= PDB_VIEW_ALL_COLUMNS;
  update_display_map();
  return 0;
}

int project_view::project_view_file_path() {
  if (project == nullptr) return ERROR_CONDITION;
  project->view_flags ^= PDB_VIEW_FILE_PATH;
  update_display_map();
  return 0;
}

int project_view::project_view_grid_lines() {
  if (project == nullptr) return ERROR_CONDITION;
  project->view_flags ^= PDB_VIEW_GRIDLINES;
  if (grid != nullptr)
    win::SendMessageA(grid, 3336, 0, (project->view_flags & PDB_VIEW_GRIDLINES) ? DCC_GRID_BOTH : DCC_GRID_NONE);
  update_display_map();
  return 0;
}

int project_view::project_view_property_inspector() {
  if (project == nullptr) return ERROR_CONDITION;
  project->view_flags ^= PDB_VIEW_PROPERTY_INSPECTOR;
  resize_child_windows();
  update_display_map();
  return 0;
}

int project_view::edit_select_wild() { return commands_not_complete("Function not complete"); }
int project_view::project_entry_upload_to_server(int) { return commands_not_complete("Function not complete"); }
int project_view::project_export_list() { return commands_not_complete("Function not complete"); }
int project_view::project_font_table() { return commands_not_complete("Function not complete"); }
int project_view::project_help() { return commands_not_complete("Function not complete"); }
int project_view::project_import_list(int) { return commands_not_complete("Function not complete"); }
int project_view::project_publish_book() { return commands_not_complete("Function not complete"); }
int project_view::project_publish_user() { return commands_not_complete("Function not complete"); }
int project_view::project_show_all() { return commands_not_complete("Function not complete"); }
int project_view::project_show_book() { return commands_not_complete("Function not complete"); }
int project_view::project_show_support() { return commands_not_complete("Function not complete"); }
int project_view::project_show_tab() { return commands_not_complete("Function not complete"); }
int project_view::project_view_dependency_order() { return commands_not_complete("Function not complete"); }
int project_view::project_view_entry_order() { return commands_not_complete("Function not complete"); }
int project_view::project_view_resource_order() { return commands_not_complete("Function not complete"); }
int project_view::project_view_sorted_order() { return commands_not_complete("Function not complete"); }
int project_view::select_area() { return commands_not_complete("Function not complete"); }

int project_view::file_properties() { return commands_not_complete("not complete"); }
int project_view::file_versions() { return commands_not_complete("not complete"); }
int project_view::go_to_position(int, int) { return commands_not_complete("not complete"); }
int project_view::project_color_table() { return commands_not_complete("not complete"); }
int project_view::project_entry_add_folder(char*) { return commands_not_complete("not complete"); }
