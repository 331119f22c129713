// The project view's own commands: selecting every row, saving the
// project, the view toggles, moving entries, and the functions the view
// offers without any behaviour yet.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/FrameAux/dragdrop/dd_window.h"
#include "FrameWork/Print/proof/proof.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/interface/project_interface.h"
#include "FrameWork/Project/interface/project_record.h"
#include "FrameWork/Project/validation/project_validation.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/function_response.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_history.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

// An unmodified project that has a file: nothing to save.
constexpr int COMMANDS_NOTHING_TO_SAVE = static_cast<int>(static_cast<uint32_t>(ERROR_CANCEL) | 0x100000u);

// The project file's type.
constexpr uint32_t COMMANDS_PROJECT_TYPE = 30721;

// Sends the frame a function id as a command (EDGAR filing mode hands the
// project commands to the host's own); its answer.
int commands_send_frame(int id) {
  HWND frame = project::app()->hwFrame;
  if (frame == nullptr || !win::IsWindow(frame)) return ERROR_CONDITION;
  return static_cast<int>(win::SendMessageA(frame, win::WM_COMMAND, static_cast<WPARAM>(id), 0));
}

// The folder part of a path with its delimiter ("" for a bare name).
std::string commands_folder_of(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

menu_support* commands_menus() {
  auto* menus = static_cast<menu_support*>(project::app()->menu);
  return menus != nullptr && menu_support::is_valid_class(menus) ? menus : nullptr;
}

// Shows one of the module's menus at a point through the menu support.
int commands_named_popup(const char* menu_name, const char* operation, win::POINT* point, HWND window) {
  menu_support* menus = commands_menus();
  if (menus == nullptr) {
    mb::internal(operation, 1, -1);
    return ERROR_CONDITION;
  }
  const int tracked = menus->track_popup(project::instance(), menu_name, point, window);
  return tracked < 0 ? tracked : 0;
}

int commands_not_complete(const char* text) {
  mb::ok(text);
  return 0;
}

// Room for one row's text as the grid gives it, every column joined.
constexpr size_t COMMANDS_ROW_TEXT_SIZE = 262144;

// A tab-separated line as one CSV record.
std::string commands_tab_line_to_csv(const std::string& line) {
  std::vector<char> record(line.size() * 4 + 16);  // every byte a quote, every field enclosed
  csvString::tab_to_csv(line.c_str(), record.data(), static_cast<int>(record.size()));
  return record.data();
}

}  // namespace

int project_view::edit_clipboard_copy(int) {
  // 1.
  if (const int refreshed = refresh_data_control_set(); refreshed < 0) return refreshed;
  const int count = dc_ctrl::get_row_multiselect_count(view, GRID_ID);
  if (count <= 0) return 0;
  std::vector<int> selected(static_cast<size_t>(count));
  const int got = dc_ctrl::get_row_multiselect_list(view, GRID_ID, count, selected.data());
  // 2.
  std::string headings;
  const int columns = grid_state.columns;
  if (columns >= 2 && (display_flags & SHOWS_ALL_COLUMNS)) {
    for (int column = 0; column < columns && column < COLUMN_COUNT; ++column) {
      if (column > 0) headings += '\t';
      headings += column_heading(column);
    }
  }
  std::string text = headings.empty() ? std::string() : headings + "\r\n";
  // 3.
  std::vector<std::string> lines;
  std::vector<char> buffer(COMMANDS_ROW_TEXT_SIZE);
  bool tabbed = false;
  std::vector<bool> taken(static_cast<size_t>(row_count()) + 1, false);
  for (int i = 0; i < got && i < count; ++i) {
    const int row = selected[static_cast<size_t>(i)];
    if (row < 0 || static_cast<size_t>(row) >= taken.size() || taken[static_cast<size_t>(row)]) continue;
    taken[static_cast<size_t>(row)] = true;
    buffer[0] = 0;
    dc_ctrl::get_row_text(view, GRID_ID, row, buffer.data(), 0);
    std::string line = buffer.data();
    if (!line.empty() && line[0] == 0x01) {
      const size_t end = line.find('\x01', 1);
      line = end == std::string::npos ? std::string() : line.substr(end + 1);
    }
    if (line.find('\t') != std::string::npos) tabbed = true;
    text += line + "\r\n";
    lines.push_back(std::move(line));
  }
  // 4.
  clipboard::register_formats();  // the CSV format is one of the registered ones
  clipboard board;
  if (const int opened = board.create_new(view); opened < 0) return opened;
  int result = board.post_ansi(text.c_str());
  // 5.
  if (result >= 0 && tabbed) {
    std::string csv = headings.empty() ? std::string() : commands_tab_line_to_csv(headings) + "\r\n";
    for (const std::string& line : lines) csv += commands_tab_line_to_csv(line) + "\r\n";
    result = board.post_csv(csv.c_str());
  }
  board.close();
  // 6.
  return result < 0 ? result : 0;
}

int project_view::project_entry_copy_name(int id) {
  if (project == nullptr) return ERROR_CONDITION;
  update_select_array();
  if (selection.size() != 1 || selection.front().index < 0 || selection.front().index >= project->entry_count() ||
      (selection.front().flags & 3) == ROW_DEPENDENCY)
    return COMMANDS_NOTHING_TO_SAVE;  // the same "cancelled, sub-code 0x100000" answer
  const int index = selection.front().index;
  std::string text;
  if (id == 13206) {
    std::vector<char> path(2 * PDB_PATH_SIZE);
    if (const int got = project->get_qualified_filename(index, path.data(), 0); got < 0) return got;
    text = path.data();
  } else {
    text = project->entry(index)->name != nullptr ? project->entry(index)->name : "";
  }
  // Unicode text (up to 0x7FFFF characters) and the family's UTF-8 format.
  constexpr int unicode_limit = 0x7FFFF;
  std::vector<char16_t> unicode(std::min(text.size(), static_cast<size_t>(unicode_limit)) + 1);
  unicode::utf_8_to_unicode(text.c_str(), unicode.data(), static_cast<int>(unicode.size()));
  clipboard::register_formats();
  clipboard board;
  if (const int opened = board.create_new(view); opened < 0) return opened;
  int result = board.post_unicode(unicode.data());
  if (result >= 0) result = board.post_utf(text.c_str());
  board.close();
  return result < 0 ? result : 0;
}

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

int project_view::file_save_as(int flags, char* given) {
  if (project == nullptr) return ERROR_CONDITION;
  const std::string previous = project->mapped_data::get_filename() ? project->mapped_data::get_filename() : "";
  // 1.
  if (project->hooks.save_as_file != nullptr) {
    const int answer = project->hooks.save_as_file(previous.c_str());
    if (answer != 1) return answer;
  }
  // 2.
  std::vector<char> parameter(4096);
  std::string name = given != nullptr ? given : "";
  if (support::get_function_parameter_string("Filename", parameter.data(), static_cast<int>(parameter.size())) > 0)
    name = parameter.data();
  // 3.
  if (name.empty() || support::is_function_parameter_true("Query")) {
    const std::string whole = name.empty() ? previous : name;
    const size_t cut = whole.find_last_of("/\\");
    file_browse_s request{};
    request.instance = project::instance();
    request.title_id = 2200;
    request.filter_id = 2201;
    request.owner = project::app()->hwFrame;
    request.flags = 0x110000;
    request.scope_mode = BROWSE_SAVE;
    std::snprintf(request.path, sizeof request.path, "%s",
                  cut == std::string::npos ? "" : whole.substr(0, cut).c_str());
    std::snprintf(request.file_name, sizeof request.file_name, "%s",
                  cut == std::string::npos ? whole.c_str() : whole.substr(cut + 1).c_str());
    if (const int chosen = browse::save_file(&request); chosen < 0) return chosen;
    name = request.file_name;
  }
  if (name.empty()) return ERROR_CANCEL;
  // 4.
  const auto type = static_cast<uint32_t>(file_types::get_file_type_by_extension(name.c_str()));
  if (type == FT_ANSI || type == FT_TEXT || type == FT_CSV) {
    // A text or CSV name takes the project's file list; the project keeps its own file.
    xStringPool listing;
    const int exported = type == FT_CSV ? project->export_to_csv(&listing, 1, nullptr)
                                        : project->export_to_text(&listing, 1, nullptr);
    if (exported < 0) return exported;
    if (const int written = listing.write_to_file(name.c_str()); written < 0) return written;
    support::set_function_response("Filename", "%s", name.c_str());
    return 0;
  }
  if (type == FT_HTML) {
    mb::ok("A project cannot be saved as HTML; save it as a project, text or CSV file.");
    return ERROR_FUNCTION_NOT_SUPPORTED;
  }
  project->file_type = COMMANDS_PROJECT_TYPE;
  const int saved = project::project_save_as(flags, name.c_str());
  if (saved < 0) return saved;
  if (type == COMMANDS_PROJECT_TYPE && !previous.empty() && previous != name) {
    std::string from = previous, to = name;
    const int duplicated = project->duplicate_project(from.data(), to.data());
    if (static_cast<uint32_t>(duplicated) >= 0xC0000000u) return duplicated;
  }
  // 5.
  update_frame_status(1);
  file::fhl_add_file(name.c_str());
  support::set_record_text(project::app()->fnProject, name);
  project::app()->ppr_flag = 1;
  support::set_function_response("Filename", "%s", name.c_str());
  return 0;
}

int project_view::project_new() {
  if (project::edgar_filing_mode()) return commands_send_frame(11274);
  return project::project_new();
}

int project_view::project_save() {
  if (project::edgar_filing_mode()) return commands_send_frame(11342);
  return project::project_save(-1);
}

int project_view::project_save_as(char* name) {
  if (project::edgar_filing_mode()) return commands_send_frame(11343);
  return project::project_save_as(-1, name);
}

int project_view::project_open(char* given) {
  if (project::edgar_filing_mode()) return commands_send_frame(11302);
  if (const int asked = project::project_save_query(); asked < 0) return asked;
  std::string name = given != nullptr ? given : "";
  if (name.empty()) {
    file_browse_s request{};
    request.instance = project::instance();
    request.title_id = 2230;
    request.filter_id = 2231;
    request.owner = project::app()->hwFrame;
    request.scope_mode = BROWSE_OPEN;
    if (const int chosen = browse::open_file(&request); chosen < 0) return chosen;
    name = request.file_name;
  }
  pdb_class* database = project::database();
  if (const int cleared = database->initialize(); cleared < 0) return cleared;
  // The view may go with the old project's tab: only the database is used from here.
  const int opened =
      project::project_open(name.c_str(), file_types::get_file_type_by_extension(name.c_str()), 0);
  return opened < 0 ? opened : 0;
}

int project_view::project_close() {
  if (const int asked = project::project_save_query(); asked < 0) return asked;
  return project::project_close(1, 0);
}

int project_view::project_close_tab() { return project::close_project_tab(); }

int project_view::project_refresh_dependencies() {
  if (project == nullptr) return ERROR_CONDITION;
  const bool silent = support::is_function_parameter_true("Silent") != 0;
  progress window;
  bool shown = false;
  if (!silent) {
    window.set_flags(257);
    shown = window.create("Update Dependencies", 500, nullptr, nullptr) >= 0;
  }
  const int updated = project->update_dependent_files(shown ? &window : nullptr, nullptr);
  if (shown) window.destroy();
  if (static_cast<uint32_t>(updated) >= 0xC0000000u) return updated;
  if (updated < 0) {
    if (!silent) mb::ok(project::instance(), 2104);
    return updated;
  }
  support::set_function_response("UpdatedItems", updated);
  if (updated != 0) {
    select_reset();
    update_display_map();
    update_frame_status(1);
    if (!silent) {
      if (updated == 1)
        mb::ok(project::instance(), 2102);
      else
        mb::ok(project::instance(), 2103, updated);
    }
  } else if (!silent) {
    mb::ok(project::instance(), 2101);
  }
  return 0;
}

int project_view::project_display_errors() {
  progress window;
  const bool shown = window.create("Validating Project", 0, nullptr, nullptr) >= 0;
  if (shown) {
    window.create_now();
    window.set_message("%s", "Validating");
  }
  const int validated = project::validate_files(nullptr, nullptr, shown ? &window : nullptr, 1, 0);
  if (shown) window.destroy();
  return validated < 0 ? validated : 0;
}

int project_view::project_entry_check_for_errors(char* name, int value) {
  if (name != nullptr || value != -1) return 0;
  if (project == nullptr) return ERROR_CONDITION;
  // 1.
  if (const int refreshed = update_select_array(); refreshed < 0) return refreshed;
  // 2.
  const int count = project->entry_count();
  bool any_entry = false, any_dependent = false;
  for (const pv_xa_entry_s& row : selection) {
    if (row.index < 0 || row.index >= count) continue;
    any_entry = true;
    if ((row.flags & 3) == ROW_DEPENDENCY) any_dependent = true;
  }
  if (!any_entry) {
    mb::ok(project::instance(), 2021, "check for errors");
    return ERROR_CANCEL;
  }
  // 3.
  if (any_dependent) {
    mb::ok(project::instance(), 2095);
    return ERROR_CANCEL;
  }
  std::vector<int> items;
  for (const pv_xa_entry_s& row : selection)
    if (row.index >= 0 && row.index < count) items.push_back(row.index);
  items.push_back(-1);
  // 4.
  progress window;
  const bool shown = window.create("Validating Selected Files", 1000, nullptr, nullptr) >= 0;
  if (shown) window.set_message("%s", "Validating");
  info_view_log check_log;  // the tab takes its messages
  info_view_log* log = &check_log;
  log->add_printf("%s", "Check Selected Files for Errors");
  log->indent = 5;
  const int validated = project::validate_files(items.data(), log, shown ? &window : nullptr, 1, 0);
  if (shown) window.destroy();
  if (validated < 0) {
    return validated;
  }
  // 5.
  log->add_error_summary(nullptr, -1, -1, -1);
  HANDLE icon = project::validation_icon();
  if (icon == nullptr) {
    mb::internal("project_view::project_entry_check_for_errors", 5, -1);
    return ERROR_CONDITION;
  }
  log->tab_icon = reinterpret_cast<intptr_t>(icon);
  static int check_tab_counter = 1;
  char tab_name[48];
  std::snprintf(tab_name, sizeof tab_name, "Check for Errors %d", check_tab_counter++);
  const int displayed = project::display_validation_tab(log, tab_name);
  return displayed < 0 ? displayed : 0;
}

// Files dragged over the view are taken when they are files, not folders,
// all from one folder, and the project has a folder to add them to.
int project_view::ddw_drag_target_enter() {
  drop_accepted = 0;
  if (project == nullptr || drag_window == nullptr || drag_window->item_count <= 0) return 0;
  std::vector<char> base(2 * PDB_PATH_SIZE);
  if (project->get_base_path(base.data()) < 0 || base[0] == 0) return 0;
  std::string folder;
  for (int i = 0; i < drag_window->item_count; ++i) {
    if (drag_window->items[static_cast<size_t>(i)].flags & DD_ITEM_FOLDER) return 0;
    const char* name = drag_window->item_name(i);
    const std::string here = commands_folder_of(name != nullptr ? name : "");
    if (i == 0)
      folder = here;
    else if (here != folder)
      return 0;
  }
  drop_accepted = 1;
  return 1;
}

int project_view::ddw_drag_target_over() { return drop_accepted; }

int project_view::ddw_drag_target_drop() {
  if (drop_accepted == 0 || drag_window == nullptr || drag_window->item_count <= 0) return 0;
  const char* first = drag_window->item_name(0);
  const std::string folder = commands_folder_of(first != nullptr ? first : "");
  xStringPool names;
  for (int i = 0; i < drag_window->item_count; ++i) {
    const char* name = drag_window->item_name(i);
    std::string relative = name != nullptr ? name : "";
    if (relative.compare(0, folder.size(), folder) == 0) relative.erase(0, folder.size());
    if (names.put_string(relative.c_str(), -1, static_cast<int*>(nullptr)) < 0) {
      drop_accepted = 0;
      return 0;
    }
  }
  if (add_dropped_files(&names, folder.c_str()) < 0) {
    drop_accepted = 0;
    return 0;
  }
  return 1;
}

int project_view::edit_find_popup(win::POINT* point) {
  return commands_named_popup("FindEntryPopup", "project_view::edit_find_popup", point, view);
}

int project_view::project_publish_popup(win::POINT* point) {
  return commands_named_popup("ProjectPublishPopup", "project_view::project_publish_popup", point, view);
}

int project_view::edit_select_popup(win::POINT* point) {
  menu_support* menus = commands_menus();
  win::HMENU menu = win::LoadMenuA(project::instance(), "Select01Popup");
  if (menu == nullptr) {
    const int code = static_cast<int>(win::GetLastError());
    mb::internal("project_view::edit_select_popup", 1, code);
    return ERROR_WINDOWS_API | code;
  }
  if (menus == nullptr) {
    win::DestroyMenu(menu);
    mb::internal("project_view::edit_select_popup", 2, -1);
    return ERROR_CONDITION;
  }
  const int tracked = menus->track_popup(win::GetSubMenu(menu, 0), point, view, 0);
  win::DestroyMenu(menu);
  return static_cast<uint32_t>(tracked) >= 0xC0000000u ? tracked : 0;
}

int project_view::file_print_to_pdf() { return ERROR_CANCEL; }

int project_view::file_launch_popup(win::POINT* point) { return proof::launch_popup(point); }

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
