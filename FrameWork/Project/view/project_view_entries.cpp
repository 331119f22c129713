// What the project view does to its entries: opening the selected ones,
// stepping to the next or previous file, removing entries (and moving
// their files to the Trash), renaming an entry with or without its file,
// finding an entry by its texts and opening a file with the desktop's
// program for it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Frame/views/mdi_messages.h"
#include "FrameWork/Frame/views/tab_rack.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/interface/project_interface.h"
#include "FrameWork/Project/interface/project_record.h"
#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/Project/view/project_view_entry_props.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text_data.h"
#include "FrameWork/Support/files/file_edgar.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/folder_list.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/xstring_byte_units.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/desktop_shell.h"
#include "Platform/key_state.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

// Carries out the entry commands of the project view. Most operations first call
// update_select_array to turn the grid's selection into `selection`, refuse what they cannot
// handle with a message, act on the project through its entry or record index, and then rebuild
// the display. Opening and stepping share current_index and auto_opened_index, which decide where
// a step starts and whether it may close the file it leaves. Finding keeps its history, options
// and last match in one process-wide state, so a repeated search can go on from there.
constexpr int ENTRIES_NEXT = 11308, ENTRIES_PREVIOUS = 11311;
// The four placeholder bits and the virtual bit in one mask: an entry with one of them set has no
// file to open.
constexpr uint32_t ENTRIES_NOT_A_FILE = 0x0F200000;
// Set on a selection row, this makes open_entries pass the stored name on as it is, instead of the
// path that row_path builds.
constexpr uint32_t ENTRIES_NAME_ONLY = 0x100000;
constexpr int ENTRIES_VK_ESCAPE = 0x1B;
constexpr uint64_t ENTRIES_PDF_OPTION = 0x10;
constexpr int ENTRIES_HISTORY = 16;
constexpr int ENTRIES_TEXT_LIMIT = 255;

// Severe means that both top bits are set. 0xC0000005 is severe; 0x80070005 is a failure but not
// severe. Callers stop on the first kind and report or pass over the second.
bool entries_is_severe(int result) { return static_cast<uint32_t>(result) >= 0xC0000000u; }
const char* entries_text(const char* text) { return text != nullptr ? text : ""; }

// Ignores case for A to Z alone; other bytes must match exactly. The lengths are compared first,
// so the loop can index both texts.
bool entries_equal_nc(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Folds A to Z and leaves other bytes alone, so the length stays the same. find_entry_from_point
// applies it to both sides of a comparison.
std::string entries_lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The result may be null while no edit manager is set, so callers test it before they go on.
edit_manager* entries_manager() { return static_cast<edit_manager*>(project::app()->edit_manager); }

// The rename defaults: "Rename File Within Folder" and "Search and Rename
// References", for the command form and for the index form.
struct entries_rename_defaults_s {
  int rename_file = 1;
  int references = 1;
};
// Two copies, so that a choice made in one form does not change what the other form offers. A copy
// is updated after a successful rename of an entry that is not virtual.
entries_rename_defaults_s entries_command_defaults, entries_index_defaults;

// The find state of the process.
struct entries_find_state_s {
  // Newest first and without gaps: the first empty text ends the list.
  std::string history[ENTRIES_HISTORY];
  // The position in the "look where" list, which is also the case number in find_entry_from_point.
  // 0 searches several texts at once.
  int look_where = 0;
  int case_sensitive = 0;
  // The grid row of the last hit, or -1 for none. find_entry compares it with the caret to decide
  // whether to step past that row.
  int last_match = -1;
};
entries_find_state_s entries_find;

// The page of the rename dialog. It works on its own copies of the name and the check box states,
// so a cancelled dialog changes nothing outside; entries_rename reads the results through name()
// and states() afterwards.
class pv_rename_page : public dialog_page {
 public:
  pv_rename_page(pdb_class* project, const std::string& base, const std::string& name, bool is_virtual,
                 entries_rename_defaults_s states)
      : project_(project), base_(base), name_(name), virtual_(is_virtual), states_(states) {
    module = project_view_resources::instance();
    std::snprintf(template_name, sizeof template_name, "%s", "EntryRename01Dlg");
  }
  int load() override {
    tc_set(204, name_.c_str());
    // A virtual entry has no file to measure or rename, so the file fields get fixed texts and
    // both check boxes are disabled.
    if (virtual_) {
      tc_set(201, "(n/a)");
      tc_set(202, "(virtual file)");
      tc_set(203, "(virtual file)");
      ctrl_disable(205);
      ctrl_disable(206);
    } else {
      // A rooted name stands alone and shows no base folder. Otherwise the two texts are simply
      // joined, so the base has to end with its separator.
      const bool rooted = file::is_path_root(name_.c_str()) != 0;
      const std::string path = rooted ? name_ : base_ + name_;
      tc_set(201, rooted ? "(n/a)" : base_.c_str());
      uint64_t size = 0;
      if (file::get_size(path.c_str(), &size) < 0) {
        tc_set(202, "(unable to access file)");
      } else {
        char units[64] = "", when[64] = "";
        xString::int_to_binary_units(size, units, 0);
        FILETIME modified{};
        // `when` stays empty if the time cannot be read; the size is shown all the same.
        if (file::get_modified_time(path.c_str(), &modified) >= 0) date::file_time_to_string(modified, when, 0x03000030);
        tc_printf(202, "%s  Modified: %s", units, when);
      }
      char status[256] = "";
      edit_manager::get_file_status(path.c_str(), status);
      tc_set(203, status);
    }
    bc_set(205, states_.rename_file);
    bc_set(206, states_.references);
    ctrl_focus(204);
    return 0;
  }
  // Returns 0 to accept, or 204, the id of the name field, after a message about the refused name.
  int validate() override {
    char text[PDB_PATH_SIZE] = "";
    tc_get(204, text, sizeof text);
    const std::string wanted = text;
    if (wanted == name_) {
      mb::ok(project_view_resources::instance(), 2092);
      return 204;
    }
    if (project::edgar_filing_mode()) {
      char reason[512] = "";
      if (file::check_edgar_file_name(wanted.c_str(), reason, 0) < 0) {
        mb::ok(project_view_resources::instance(), 2093, reason);
        return 204;
      }
    }
    // Entry names must be unique without regard to case, so "A.htm" is refused while the project
    // holds "a.htm".
    for (int i = 0; i < project_->entry_count(); ++i) {
      if (entries_equal_nc(entries_text(project_->entry(i)->name), wanted)) {
        mb::ok(project_view_resources::instance(), 2094);
        return 204;
      }
    }
    // Stored after the last check, so a refused text leaves name_ as it was and the next try is
    // again compared with the old name.
    name_ = wanted;
    states_.rename_file = bc_get(205) == 1 ? 1 : 0;
    states_.references = bc_get(206) == 1 ? 1 : 0;
    return 0;
  }
  const std::string& name() const { return name_; }
  entries_rename_defaults_s states() const { return states_; }

 private:
  pdb_class* project_;
  std::string base_, name_;
  bool virtual_;
  entries_rename_defaults_s states_;
};

// The page of the find dialog. It writes the options straight into entries_find, but leaves the
// typed text in `text`, so that find_entry can compare it with the newest history text before
// storing it.
class pv_find_entry : public dialog_page {
 public:
  pv_find_entry() {
    module = project_view_resources::instance();
    std::snprintf(template_name, sizeof template_name, "%s", "FindEntry01Dlg");
  }
  int load() override {
    for (const std::string& text : entries_find.history) {
      if (text.empty()) break;
      cb_add_string(201, text.c_str());
    }
    if (!entries_find.history[0].empty()) cb_select_lb_item(201, 0);
    cb_load_list(project_view_resources::instance(), 202, 2300);
    cb_select_lb_item(202, entries_find.look_where);
    bc_set(203, entries_find.case_sensitive);
    ctrl_focus(201);
    return 0;
  }
  int validate() override {
    char typed[ENTRIES_TEXT_LIMIT + 1] = "";
    // A field that cannot be read as a valid text returns its own id, 201, and leaves the stored
    // options untouched.
    if (cb_get_field(201, "Find What", typed, sizeof typed, 0x80000000, nullptr) < 0) return 201;
    text = typed;
    // No selection gives a negative number, which is taken as choice 0.
    const int chosen = cb_get_lb_current_selection(202);
    entries_find.look_where = chosen >= 0 ? chosen : 0;
    entries_find.case_sensitive = bc_get(203) == 1 ? 1 : 0;
    return 0;
  }
  std::string text;
};

// Does nothing on purpose: the pages given this release function are local variables of their
// callers, so the dialog must not free them.
void entries_keep_page(dialog_page*) {}

}  // namespace

// Loads a fresh copy of the menu for each call, shows its first submenu at the click, and destroys
// it. Without a click the menu opens at 0, 0.
int project_view::display_popup_menu(const dc_click_pos_s* click) {
  const char* name = project::edgar_filing_mode() ? "EDGARProjectViewPopupMenu" : "ProjectViewPopupMenu";
  win::HMENU menu = win::LoadMenuA(project_view_resources::instance(), name);
  if (menu == nullptr) {
    mb::internal("project_view::display_popup_menu", 1, -1);
    return ERROR_RESOURCE;
  }
  win::HMENU items = win::GetSubMenu(menu, 0);
  if (items == nullptr) {
    // Read before the next calls, since they may change the thread's last error.
    const int code = static_cast<int>(win::GetLastError());
    mb::internal("project_view::display_popup_menu", 2, code);
    win::DestroyMenu(menu);
    return ERROR_WINDOWS_API | code;
  }
  // Added to the loaded copy, so the item disappears with it and cannot pile up over several
  // calls.
  if (pdb_class::project_preferences_enabled) win::AppendMenuA(items, win::MF_STRING, 13251, "[..]");
  win::POINT at{click != nullptr ? click->ms_x : 0, click != nullptr ? click->ms_y : 0};
  auto* menus = static_cast<menu_support*>(project::app()->menu);
  if (menus != nullptr && menu_support::is_valid_class(menus))
    menus->track_popup(items, &at, view, 0);
  else
    win::TrackPopupMenu(items, 0, at.x, at.y, 0, view, nullptr);
  // Destroying the menu also destroys its submenus, so `items` needs no call of its own.
  win::DestroyMenu(menu);
  return 0;
}

// Handles the two stepping commands; another number gets ERROR_FUNCTION_NOT_SUPPORTED, which tells
// the caller that it was not handled here.
int project_view::process_function(int function_id) {
  if (function_id == ENTRIES_NEXT || function_id == ENTRIES_PREVIOUS) return open_next(function_id);
  return ERROR_FUNCTION_NOT_SUPPORTED;
}

// Opens the selected rows one after the other through the project's open_file hook. Rows that name
// no file are counted or passed over, and the messages at the end depend on those counts.
int project_view::open_entries() {
  if (project == nullptr) return ERROR_CONDITION;
  HINSTANCE strings = project_view_resources::instance();
  // 1.
  const auto open = project::hooks().open_file;
  if (open == nullptr) {
    mb::internal("project_view::open_entries", 1, -1);
    return ERROR_CONDITION;
  }
  // 2.
  if (const int refreshed = update_select_array(); refreshed < 0) return refreshed;
  const int count = project->entry_count();
  // The closing row stands for no entry, so a selection of just that row is treated like an empty
  // one.
  const bool only_closing = selection.size() == 1 && (selection.front().flags & 3) == ROW_CLOSING;
  if (selection.empty() || only_closing) {
    mb::ok(project::instance(), 2021, "open");
    return ERROR_CANCEL;
  }
  // 3.
  int opened = 0, virtuals = 0, last = -1;
  for (const pv_xa_entry_s& row : selection) {
    // Checked between files, so Escape ends the run early but leaves open what is open already.
    // The code after the loop still runs for those files.
    if (platform::key_is_down(ENTRIES_VK_ESCAPE)) {
      mb::ok(strings, 2075);
      break;
    }
    const uint32_t kind = row.flags & 3;
    std::string path;
    uint32_t type = 0;
    if (kind == ROW_ENTRY && row.index >= 0 && row.index < count) {
      const pdb_entry_s* entry = project->entry(row.index);
      if (entry->flags & ENTRIES_NOT_A_FILE) {
        ++virtuals;
        continue;
      }
      type = entry->file_type;
      path = (row.flags & ENTRIES_NAME_ONLY) ? entries_text(entry->name) : row_path(row);
    } else if (kind == ROW_DEPENDENCY && row.index >= 0 && row.index < project->record_count()) {
      type = project->record(row.index)->file_type;
      path = (row.flags & ENTRIES_NAME_ONLY) ? entries_text(project->record(row.index)->name) : row_path(row);
    } else {
      // Passes over a closing row selected along with others, and rows whose index is out of
      // range, such as the -1 of "(no dependencies)".
      continue;
    }
    // Set before the hook is called, so that it already holds while the PDF is being opened.
    if (type == FT_PDF) project::app()->win_flags |= ENTRIES_PDF_OPTION;
    const int result = open(path.data(), 0, 0);
    // A severe result ends the run at once and leaves current_index as it was. A lesser result
    // still counts as opened.
    if (entries_is_severe(result)) return result;
    ++opened;
    last = row.index;
  }
  // 4.
  if (virtuals > 0) {
    mb::ok(strings, 2076);
    if (opened == 0) return ERROR_EOD;
  } else if (opened == 0) {
    mb::ok(strings, 2071);
    return ERROR_EOD;
  }
  // 5.
  if (last >= 0) current_index = last;
  // Files opened by hand are not the stepper's own, so the next open_next will not close them.
  auto_opened_index = -1;
  return 0;
}

// Moves one entry on or back and shows its file. A file that an earlier step opened is closed
// again if it is unchanged, so stepping through a project does not pile up windows.
int project_view::open_next(int function_id) {
  if (project == nullptr) return ERROR_CONDITION;
  HINSTANCE strings = project_view_resources::instance();
  edit_access access;
  const auto path_of = [&](int index) {
    char path[PDB_PATH_SIZE] = "";
    project->get_qualified_filename(entries_text(project->entry(index)->name), path);
    return std::string(path);
  };
  // 1.
  std::string close_path;
  const int count = project->entry_count();
  if (auto_opened_index >= 0 && auto_opened_index < count && auto_opened_index == current_index) {
    const std::string path = path_of(auto_opened_index);
    // The path is kept here, before current_index moves, and used after the new file has been
    // shown. A changed file is left open so that its edits stay.
    if (access.is_file_open(path.c_str()) > 0 && access.is_file_modified(path.c_str()) <= 0) close_path = path;
  }
  // 2. Entries removed since the last step may leave the index past the end.
  if (function_id == ENTRIES_NEXT) {
    // With 5 entries, index 4 is the last: 4 + 1 is not below 5, so the user gets a message and
    // the index stays.
    if (current_index + 1 >= count) {
      mb::ok(strings, 2073);
      return ERROR_CANCEL;
    }
    ++current_index;
  } else {
    if (current_index <= 0 || count == 0) {
      mb::ok(strings, 2074);
      return ERROR_CANCEL;
    }
    --current_index;
    // An index left at 7 when 5 entries remain goes to 6 and is then pulled back to 4, the last
    // entry.
    if (current_index >= count) current_index = count - 1;
  }
  // 3.
  const std::string path = path_of(current_index);
  if (access.is_file_open(path.c_str()) > 0) {
    access.show_window(path.c_str());
    // The file was open before this step, so it is not the stepper's to close later.
    auto_opened_index = -1;
  } else {
    auto_opened_index = current_index;
    if (const auto open = project::hooks().open_file) {
      bool project_tab = false;
      // The tab container of the frame; the frame's own windows answer
      // through the management view, whose rack holds the project tab.
      HWND tabs = nullptr;
      // Asks the frame first and the management view second; the first valid window that comes
      // back is kept, and the test at the top of the loop skips the rest.
      for (HWND asked : {project::app()->hwFrame, project::app()->hwMgmtView}) {
        if (tabs != nullptr || asked == nullptr || !win::IsWindow(asked)) continue;
        HWND answer = reinterpret_cast<HWND>(win::SendMessageA(asked, WM_GET_CONTAINER_WINDOW, 258, 0));
        if (answer != nullptr && win::IsWindow(answer)) tabs = answer;
      }
      if (tabs != nullptr) {
        const LRESULT current = win::SendMessageA(tabs, TM_GET_ACTIVE, 0, 0);
        tab_entry_s record{};
        if (current >= 0 &&
            win::SendMessageA(tabs, TM_GET_ENTRY, static_cast<WPARAM>(current), reinterpret_cast<LPARAM>(&record)) >= 0)
          project_tab = std::strcmp(record.name, "Project") == 0;
      }
      // Holds just for the duration of the open call and only if the "Project" tab is in front;
      // the bit is cleared straight after.
      if (project_tab) project::app()->flags |= 0x1000;
      // The hook takes a writable buffer, so it gets a copy and `path` stays intact.
      std::string name = path;
      open(name.data(), 0, 0);
      if (project_tab) project::app()->flags &= ~static_cast<uint64_t>(0x1000);
    }
  }
  // 4.
  if (!close_path.empty()) access.post_close_edit_window(close_path.c_str(), 0);
  // 5.
  select_reset();
  // Row and entry index can differ, because dependency rows stand between entries. So the row is
  // searched by its kind and index; if none matches, the selection stays empty.
  for (size_t row = 0; row < rows.size(); ++row)
    if ((rows[row].flags & 3) == ROW_ENTRY && rows[row].index == current_index) {
      select_file(static_cast<int>(row), 0);
      break;
    }
  return 0;
}

// Removes the selected entries, and with `delete_files` also recycles their files. The checks run
// over the whole selection before the first removal, so a refused row leaves the project
// unchanged.
int project_view::remove_entry(int delete_files) {
  if (project == nullptr) return ERROR_CONDITION;
  HINSTANCE strings = project_view_resources::instance();
  // 1.
  edit_manager* manager = entries_manager();
  if (manager == nullptr) {
    mb::internal("project_view::remove_entry", 1, -1);
    return ERROR_CONDITION;
  }
  // 2.
  if (const int refreshed = update_select_array(); refreshed < 0) return refreshed;
  const bool only_closing = selection.size() == 1 && (selection.front().flags & 3) == ROW_CLOSING;
  if (selection.empty() || only_closing) {
    mb::ok(project::instance(), 2021, "remove");
    return ERROR_CANCEL;
  }
  // 3.
  for (const pv_xa_entry_s& row : selection)
    if ((row.flags & 3) == ROW_DEPENDENCY) {
      // One dependency row refuses the whole command, since dependencies are records and not
      // entries that can be removed here.
      mb::ok(strings, 2081);
      return ERROR_CANCEL;
    }
  // 4.
  for (const pv_xa_entry_s& row : selection)
    if ((row.flags & 3) == ROW_ENTRY && row.index >= 0 && row.index < project->entry_count() &&
        (project->entry(row.index)->flags & PDB_FLAG_VIRTUAL) && project->protect_virtual_entries) {
      mb::ok(strings, 2083);
      // The extra bit sets this refusal apart from a plain cancel for callers that look at the
      // full code.
      return static_cast<int>(static_cast<uint32_t>(ERROR_CANCEL) | 0x100000u);
    }
  // 5.
  if (delete_files && mb::query_yes_no(strings, 2082) != mb::IDYES) return ERROR_CANCEL;
  // 6. The highest index first, so the lower ones keep their places.
  sort_select_array();
  for (auto row = selection.rbegin(); row != selection.rend(); ++row) {
    if ((row->flags & 3) != ROW_ENTRY || row->index < 0 || row->index >= project->entry_count()) continue;
    // Taken before the removal: afterwards the same index names the next entry, or none.
    const std::string path = row_path(*row);
    if (const int deleted = project->delete_entry(row->index); deleted < 0) return deleted;
    // A name the project cannot place (no base folder) names no file to delete.
    if (delete_files && file::is_path_root(path.c_str())) {
      edit_access access;
      // The edit window is closed before its file goes to the Trash, so that no window is left on
      // a removed file.
      if (access.is_file_open(path.c_str()) > 0) access.close_edit_window(path.c_str(), 1);
      file::delete_file_recycle(path.c_str(), file::FO_NO_ERROR_REPORT);  // a file that stays is not reported
    }
  }
  // 7.
  select_reset();
  update_display_map();
  refresh_data_control_set();
  // Runs after the rebuild because row_count must be the new one. With 4 rows left, a caret at 6
  // moves to 3; with no rows it goes to 0.
  if (caret_row() >= row_count()) set_caret_position(std::max(0, row_count() - 1));
  update_frame_status(0);
  return 0;
}

// Removes one entry by name, without the selection and without asking. A name that is not found
// returns the negative result of find_entry.
int project_view::remove_entry(const char* name, int delete_files) {
  if (project == nullptr || name == nullptr) return ERROR_PARAMETER;
  const int index = project->find_entry(name);
  if (index < 0) return index;
  if ((project->entry(index)->flags & PDB_FLAG_VIRTUAL) && project->protect_virtual_entries) {
    mb::ok(project_view_resources::instance(), 2083);
    return static_cast<int>(static_cast<uint32_t>(ERROR_CANCEL) | 0x100000u);
  }
  char path[PDB_PATH_SIZE] = "";
  // Built while the index still names this entry; after delete_entry the name could no longer be
  // read from it.
  project->get_qualified_filename(entries_text(project->entry(index)->name), path);
  const int deleted = project->delete_entry(index);
  if (deleted >= 0 && delete_files && file::is_path_root(path)) {
    if (entries_manager() == nullptr) {
      mb::internal("project_view::remove_entry", 1, -1);
      return ERROR_CONDITION;
    }
    edit_access access;
    if (access.is_file_open(path) > 0) access.close_edit_window(path, 1);
    file::delete_file_recycle(path, file::FO_NO_ERROR_REPORT);
  }
  select_reset();
  update_display_map();
  refresh_data_control_set();
  if (caret_row() >= row_count()) set_caret_position(std::max(0, row_count() - 1));
  update_frame_status(0);
  // The display is refreshed even when the removal failed, and the caller then gets that failure.
  return deleted;
}

// Steps 3 to 5 of a rename: the page, the rename and the refresh.
static int entries_rename(project_view* view, pdb_class* project, int kind, int index,
                          entries_rename_defaults_s* defaults) {
  // Kind 0 means that the index counts entries, kind 1 that it counts dependency records;
  // rename_entry of the project gets the same pair. The caller has checked the range.
  const char* stored = kind == 0 ? project->entry(index)->name : project->record(index)->name;
  const bool is_virtual = kind == 0 && (project->entry(index)->flags & PDB_FLAG_VIRTUAL) != 0;
  std::vector<char> base(2 * PDB_PATH_SIZE);
  project->get_base_path(base.data());
  pv_rename_page page(project, base.data(), entries_text(stored), is_virtual, *defaults);
  page.release = entries_keep_page;
  ::dialog rename;
  rename.hinstance = project_view_resources::instance();
  rename.mode = ::dialog::MODAL;
  rename.pages[0] = &page;
  const int answer = rename.open();
  // The page is a local variable, so the dialog must let go of it before either of them is
  // destroyed.
  rename.pages[0] = nullptr;
  // A negative answer, such as a cancelled dialog, ends here with nothing renamed and no message.
  if (answer < 0) return answer;
  // 4.
  const int renamed = project->rename_entry(kind, index, page.name().c_str(), page.states().rename_file);
  if (renamed < 0) {
    // Severe failures are returned without a message from here. For the others the low 16 bits are
    // looked up as a system error: 0x80070005 gives the text for 5, or "Error 0x80070005" if there
    // is none.
    if (!entries_is_severe(renamed)) {
      const char* text = support::result_text::system_error_text(static_cast<int>(static_cast<uint32_t>(renamed) & 0xFFFF));
      char code[32];
      std::snprintf(code, sizeof code, "Error 0x%08X", static_cast<uint32_t>(renamed));
      mb::ok(project_view_resources::instance(), 2091, text != nullptr ? text : code);
    }
    return renamed;
  }
  // 5.
  const std::string file_name = page.name().substr(page.name().find_last_of("/\\") == std::string::npos
                                                       ? 0
                                                       : page.name().find_last_of("/\\") + 1);
  const int refreshed = project->update_project_file_data(file_name.c_str());
  if (!entries_is_severe(refreshed)) {
    // A positive result means that file data changed. That counts as a change of the project just
    // when its view flag says so.
    if (refreshed > 0 && (project->view_flags & PDB_VIEW_REFRESH_MODIFIES)) ++project->change_counter;
    view->update_display_map();
    view->update_frame_status(0);
  }
  // Skipped for a virtual entry: its check boxes were disabled, so their state was not the user's
  // choice.
  if (!is_virtual) *defaults = page.states();
  return 0;
}

// Renames the one selected row, or the row at the caret if nothing is selected. Two or more
// selected rows are refused, since the dialog holds one name.
int project_view::rename_entry() {
  if (project == nullptr) return ERROR_CONDITION;
  // 1.
  if (const int refreshed = update_select_array(); refreshed < 0) return refreshed;
  if (selection.size() >= 2) {
    mb::ok(project_view_resources::instance(), 2090);
    return ERROR_CANCEL;
  }
  pv_xa_entry_s target{};
  if (selection.size() == 1) {
    target = selection.front();
  } else {
    const int caret = caret_row();
    // An empty grid or a caret outside `rows` leaves nothing to rename.
    if (caret < 0 || static_cast<size_t>(caret) >= rows.size()) return ERROR_CANCEL;
    target = rows[static_cast<size_t>(caret)];
  }
  // 2.
  const uint32_t kind = target.flags & 3;
  if (kind == ROW_DEPENDENCY && target.index >= 0 && target.index < project->record_count())
    return entries_rename(this, project, 1, target.index, &entries_command_defaults);
  // The closing row and indexes out of range end here as a cancel.
  if (kind != ROW_ENTRY || target.index < 0 || target.index >= project->entry_count()) return ERROR_CANCEL;
  return entries_rename(this, project, 0, target.index, &entries_command_defaults);
}

// Renames by index without touching the selection, and keeps its own set of check box defaults.
int project_view::rename_entry(int index) {
  if (project == nullptr) return ERROR_CONDITION;
  if (index < 0 || index >= project->entry_count()) return ERROR_EOD;
  const bool dependency = index < project->record_count() && (project->record(index)->flags & 1) != 0;
  return entries_rename(this, project, dependency ? 1 : 0, index, &entries_index_defaults);
}

// Renames a batch without a dialog and returns the number of failures. A failed rename is logged,
// if there is a log, and the loop goes on with the next name.
int project_view::rename_from_folder_list(folder* listing, log* log_object, int rename_files) {
  if (project == nullptr || listing == nullptr) return 0;
  int failures = 0;
  for (int i = 0; i < listing->count(); ++i) {
    const std::string new_name = listing->get_caller_text(i);
    // The listing carries the new name as the caller text of a file; an empty text means that this
    // file keeps its name.
    if (new_name.empty()) continue;
    const char* old_name = listing->entry(i)->name != nullptr ? listing->entry(i)->name : "";
    // The project entry of that name, else the dependency record.
    const int renamed = project->rename_entry(old_name, new_name.c_str(), rename_files);
    if (renamed >= 0) continue;
    ++failures;
    if (log_object != nullptr)
      log_object->add_message(LOG_ERROR, "Failure to rename entry \"%s\" code %08X", old_name,
                              static_cast<uint32_t>(renamed));
  }
  // One refresh after the loop covers the whole batch, so the file data and the grid are not
  // rebuilt for each rename.
  const int refreshed = project->update_project_file_data(nullptr);
  if (!entries_is_severe(refreshed)) {
    if (refreshed > 0 && (project->view_flags & PDB_VIEW_REFRESH_MODIFIES)) ++project->change_counter;
    update_display_map();
    update_frame_status(0);
  }
  return failures;
}

// Searches from the caret, offers to start again at the top, and selects the row found. The text
// searched for is the newest in the history; the dialog comes up when `ask` is set, or when there
// is neither a text nor a history.
int project_view::find_entry(const char* text, int ask) {
  HINSTANCE strings = project_view_resources::instance();
  // 1.
  if (project == nullptr || project::get_tab_handle() == nullptr) {
    mb::ok(strings, 2031);
    return 0;
  }
  // 2.
  if (ask || (text == nullptr && entries_find.history[0].empty())) {
    pv_find_entry page;
    page.release = entries_keep_page;
    ::dialog find;
    find.hinstance = strings;
    find.mode = ::dialog::MODAL;
    find.pages[0] = &page;
    const int answer = find.open();
    find.pages[0] = nullptr;
    if (answer < 0) return answer;
    // A new text moves the others down one place and drops the sixteenth: "c" on top of "b", "a"
    // gives "c", "b", "a". The last match is forgotten, so the caret row itself is searched too.
    // Repeating the newest text changes neither.
    if (page.text != entries_find.history[0]) {
      entries_find.last_match = -1;
      for (int i = ENTRIES_HISTORY - 1; i > 0; --i) entries_find.history[i] = entries_find.history[i - 1];
      entries_find.history[0] = page.text;
    }
  }
  last_search_text() = entries_find.history[0];
  // 3.
  if (const int refreshed = refresh_data_control_set(); refreshed < 0) return refreshed;
  const int caret = std::max(0, caret_row());
  // With the caret still on the last match, row 4, the search starts at 5, or it would find the
  // same row again. If the user has moved the caret to 2, it starts at 2.
  const int start = caret == entries_find.last_match ? caret + 1 : caret;
  int found = find_entry_from_point(start, 0);
  // 4.
  if (found < 0) {
    std::string shown = entries_find.history[0];
    // Shortened for the messages alone; the search uses the full text.
    if (shown.size() > 32) shown = shown.substr(0, 32) + "...";
    // A search from row 0 has already covered the whole list, so starting again would find nothing
    // new.
    if (start == 0) {
      mb::ok(strings, 2062, shown.c_str());
      return ERROR_EOD;
    }
    if (mb::query_yes_no(strings, 2061, shown.c_str()) != mb::IDYES) return ERROR_EOD;
    found = find_entry_from_point(0, 0);
    if (found < 0) {
      mb::ok(strings, 2062, shown.c_str());
      return ERROR_EOD;
    }
  }
  // 5.
  entries_find.last_match = found;
  select_reset();
  set_caret_position(found);
  dc_ctrl::set_row_multiselect_state(view, GRID_ID, found, 1);
  return 0;
}

// Returns a grid row, not an entry index, or ERROR_SOFT if no row from `first_row` on matches. It
// looks at `rows`, so that list must be up to date with the grid.
int project_view::find_entry_from_point(int first_row, int) {
  if (project == nullptr) return ERROR_SOFT;
  const std::string wanted = entries_find.history[0];
  if (wanted.empty()) return ERROR_SOFT;
  const bool exact = entries_find.case_sensitive == 1;
  // Without case both sides are lowered: the needle once here, the entry's text at the comparison.
  const std::string needle = exact ? wanted : entries_lower(wanted);
  for (int row = std::max(0, first_row); static_cast<size_t>(row) < rows.size(); ++row) {
    const pv_xa_entry_s& r = rows[static_cast<size_t>(row)];
    // Dependency and closing rows are passed over, as are indexes that the project no longer has.
    if ((r.flags & 3) != 0 || r.index < 0 || r.index >= project->entry_count()) continue;
    const pdb_entry_s* e = project->entry(r.index);
    std::string text;
    switch (entries_find.look_where) {
      case 0:
        text = std::string(entries_text(e->name)) + entries_text(e->document_type) + entries_text(e->description) +
               entries_text(e->comment) + entries_text(e->edit_status) + entries_text(e->switches);
        break;
      case 1: text = entries_text(e->document_type); break;
      case 2: text = entries_text(e->description); break;
      case 3: text = entries_text(e->comment); break;
      case 4: text = entries_text(e->edit_status); break;
      case 5: text = entries_text(e->switches); break;
      // Choices past 5 search the name alone.
      default: text = entries_text(e->name); break;
    }
    if (text.empty()) continue;
    if ((exact ? text : entries_lower(text)).find(needle) != std::string::npos) return row;
  }
  return ERROR_SOFT;
}

// Opens one file in the desktop's own program, not in an editor of the frame. Exactly one row must
// be selected, either an entry or a dependency.
int project_view::entry_preview() {
  if (project == nullptr) return ERROR_CONDITION;
  if (const int refreshed = update_select_array(); refreshed < 0) return refreshed;
  if (selection.size() != 1 || (selection.front().flags & 3) == ROW_CLOSING) {
    mb::ok(project_view_resources::instance(), 2025, "preview");
    return ERROR_CANCEL;
  }
  const pv_xa_entry_s& row = selection.front();
  const char* name = nullptr;
  if ((row.flags & 3) == ROW_ENTRY && row.index >= 0 && row.index < project->entry_count())
    name = project->entry(row.index)->name;
  else if ((row.flags & 3) == ROW_DEPENDENCY && row.index >= 0 && row.index < project->record_count())
    name = project->record(row.index)->name;
  // Reached with a null name when the row has no record behind it, such as "(no dependencies)".
  if (name == nullptr) return ERROR_CANCEL;
  std::string path = name;
  if (!file::is_path_root(name)) {
    std::vector<char> base(2 * PDB_PATH_SIZE), joined(2 * PDB_PATH_SIZE);
    project->get_base_path(base.data());
    std::string relative = name;
    // Backslashes become slashes before the join, so that a stored name with Windows separators is
    // split into folders correctly.
    for (char& c : relative)
      if (c == '\\') c = '/';
    file::add_paths(base.data(), relative.c_str(), joined.data(), static_cast<int>(joined.size()));
    path = joined.data();
  }
  platform::desktop_open(path);
  return 0;
}

// The commands of the entry operations.
int project_view::project_entry_remove(int) { return remove_entry(0); }
int project_view::project_entry_delete(int) { return remove_entry(1); }
// -1 opens the selected entries; another number goes to select_area instead.
int project_view::project_entry_edit(int which) { return which == -1 ? open_entries() : select_area(); }
int project_view::project_entry_rename(int) { return rename_entry(); }
int project_view::project_entry_preview(int) { return entry_preview(); }
int project_view::project_entry_find() { return edit_find(nullptr, nullptr); }

int project_view::edit_find(char*, win::POINT*) {
  // The 1 makes the dialog appear even if there is a text to search for. Both parameters are
  // unused.
  const int found = find_entry(nullptr, 1);
  return found < 0 ? found : 0;
}

int project_view::edit_find_again() {
  const std::string& last = last_search_text();
  // Without an earlier text there is nothing to repeat, so the dialog asks for one. Otherwise the
  // search goes on at once from the caret.
  const int found = last.empty() ? find_entry(nullptr, 1) : find_entry(last.c_str(), 0);
  return found < 0 ? found : 0;
}
