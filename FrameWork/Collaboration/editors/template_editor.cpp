// The task templates command: the choice of the template file, which stays
// locked against other users until the editor ends, the template editor
// over its groups and items, the group name page, and the file written
// anew on OK.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Collaboration/core/collab_app.h"
#include "FrameWork/Collaboration/core/collab_strings.h"
#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Collaboration/editors/editor_support.h"
#include "FrameWork/Collaboration/store/data_store_file.h"
#include "FrameWork/Collaboration/templates/ct_manager.h"
#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_lock_status.h"
#include "FrameWork/Support/files/file_object.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/strings/xstring_edit.h"
#include "Platform/win_error.h"

namespace {

// The command runs in one line: select_template_file yields a checked path, task_templates opens
// and holds that file, a local cm_ct_manager parses its text, the editor page changes the
// manager's entries, and the result is written through the same held file. Nothing goes to disk
// until the editor has ended without an error, so leaving early discards the edits with the
// manager. In the editor, each grid row carries its entry's index as row data, and the entry notes
// its row; the two numbers differ once entries have been removed.
constexpr char SELECT_TEMPLATE[] = "SelectTemplate01Dlg";
constexpr char EDITOR_TEMPLATE[] = "TaskTemplates01Dlg";
constexpr char GROUP_TEMPLATE[] = "TaskTemplates02Dlg";
constexpr int MSG_SELECT_TEMPLATE_LOCATION = 1051, MSG_NOT_QUALIFIED = 1052, MSG_NO_PATH = 1053,
              MSG_CREATE_TEMPLATE = 1054, MSG_TEMPLATE_IN_USE = 1055, MSG_CANNOT_CREATE = 1056,
              MSG_ITEM_UNDER_GROUP = 1057;
// REFUSED is a result, while REQUIRED, with the same value, is an option for tc_get_field. A
// refusal can carry a control's number in its low bits: REFUSED | 204 is 0x800000CC.
constexpr int REFUSED = static_cast<int>(0x80000000u);
constexpr int IN_USE = static_cast<int>(0x80000001u);
constexpr int NOT_CREATED = static_cast<int>(0x80000002u);
constexpr int REQUIRED = static_cast<int>(0x80000000u);
// cm_task_group writes this many bytes through a bare pointer, so each name buffer given to
// run_group_page must be at least this large.
constexpr int TEMPLATE_NAME_SIZE = 64;

// The file of a choice: 0 the shared folder's, 1 the user's task templates.
std::string default_template_file(int choice) {
  // Starts empty, so if the call writes nothing the result is an empty string, which validate
  // still puts through is_qualified.
  char path[4096] = {};
  collaboration::get_ctd_file(choice, CM_TYPE_TASK, path);
  return path;
}

bool is_qualified(const char* path) { return path[0] == '/' || file::is_path_windows_qualified(path) == 1; }

// ---- The file choice ----

class cm_template_select : public dialog_page {
 public:
  // path must point to at least 4096 bytes; validate writes it only after all its checks have
  // passed.
  explicit cm_template_select(char* path) : path(path) {}

  int load() override {
    const bool shared = !collab_app::shared_folder().empty();
    // A reference to the remembered choice, so the change from 0 to 1 without a shared folder
    // lasts even if the page is cancelled. Buttons 201 to 203 stand for choices 0 to 2.
    int& last = last_template_choice();
    if (!shared && last == 0) last = 1;
    bc_set(201 + last, 1);
    if (last == 2) tc_set(204, custom_template_file().c_str());
    if (!shared) ctrl_disable(201);
    // Has to follow the marking of the button, because it reads button 203 to decide whether the
    // path field and browse button are usable.
    update();
    return 1;
  }

  int action() override {
    if (c_id >= 201 && c_id <= 203) update();
    if (c_id != 205) return 0;
    char given[4096] = {};
    tc_get(204, given, sizeof given);
    std::string chosen;
    // A failed or abandoned browse returns before the field is set, so the typed path stays.
    if (const int r = collab_editors::browse_template_file(given, &chosen); r < 0) return r;
    tc_set(204, chosen.c_str());
    return 0;
  }

  int validate() override {
    // Reset on each attempt, so a choice from an earlier refused attempt cannot remain. Button
    // 202, for example, gives choice 1.
    choice = -1;
    for (int id = 201; id <= 203; ++id)
      if (bc_get(id) == 1) choice = id - 201;
    if (choice < 0) {
      mb::ok(collab_editors::module(), MSG_SELECT_TEMPLATE_LOCATION);
      return REFUSED;
    }
    std::string chosen;
    if (choice < 2) {
      chosen = default_template_file(choice);
    } else {
      char text[4096] = {};
      if (const int r = tc_get_field(204, "File and path", text, sizeof text, REQUIRED, nullptr); r < 0)
        return REFUSED | 204;
      chosen = text;
    }
    if (!is_qualified(chosen.c_str())) {
      mb::ok(collab_editors::module(), MSG_NOT_QUALIFIED);
      return REFUSED;
    }
    // Tests whether the file can be opened for writing now. The low 16 bits of a failure hold the
    // Windows error number, which picks the message; unlisted errors refuse without one.
    const int status = file::get_file_open_status(chosen.c_str(), file::FO_WRITE);
    if (status < 0) {
      switch (status & 0xFFFF) {
        case win_error::sharing_violation:
          mb::ok(collab_editors::module(), MSG_TEMPLATE_IN_USE);
          return REFUSED;
        case win_error::path_not_found:
          mb::ok(collab_editors::module(), MSG_NO_PATH);
          return REFUSED;
        case win_error::file_not_found: {
          const int answer = mb::ok_cancel(collab_editors::module(), MSG_CREATE_TEMPLATE);
          // Agreeing only lets the path through; the file is not made here but left to the opening
          // in task_templates. An answer of 2 is Cancel.
          if ((static_cast<uint32_t>(answer) & 0xFF000000u) == 0x82000000u || answer == 2) return REFUSED;
          break;
        }
        default:
          return REFUSED;
      }
    }
    std::snprintf(path, 4096, "%s", chosen.c_str());
    return 0;
  }

  char* path;
  int choice = -1;

 private:
  void update() {
    const bool custom = bc_get(203) == 1;
    for (int id : {204, 205}) custom ? ctrl_enable(id) : ctrl_disable(id);
  }
};

// ---- The group name ----

class cm_task_group : public dialog_page {
 public:
  // name is both the starting text and the result; it keeps its old content when the field is
  // refused.
  explicit cm_task_group(char* name) : name(name) {}
  int load() override {
    tc_set(201, name);
    return 1;
  }
  int validate() override {
    char text[TEMPLATE_NAME_SIZE] = {};
    if (tc_get_field(201, "Group Name", text, sizeof text, REQUIRED, nullptr) < 0) return REFUSED | 201;
    xString::trim_padding(text);
    std::snprintf(name, TEMPLATE_NAME_SIZE, "%s", text);
    return 0;
  }
  char* name;
};

int run_group_page(const char* title, char* name) {
  cm_task_group page(name);
  // The page lives on the stack, so its release step is replaced by one that does nothing.
  page.release = [](dialog_page*) {};
  return collab_editors::run_page(&page, GROUP_TEMPLATE, title);
}

// ---- The template editor ----

constexpr int TEMPLATE_GRID = 201;
// Three columns and a closing entry, in step with the headings below.
constexpr int TEMPLATE_POSITIONS[] = {120, 365, 400, 0};
const char* const TEMPLATE_HEADINGS[] = {"Subject", "Description", "ID", ""};

class cm_task_templates : public collab_editors::grid_page {
 public:
  static constexpr int GRID = TEMPLATE_GRID, NEW_GROUP = 203, NEW_TASK = 204, EDIT = 205, REMOVE = 206, UP = 207,
                       DOWN = 208;

  explicit cm_task_templates(cm_ct_manager* manager)
      : grid_page({GRID, TEMPLATE_POSITIONS, TEMPLATE_HEADINGS, nullptr}), manager(manager) {}

  int action() override {
    switch (c_id) {
      case GRID:
        if (c_ac == DCN_SELECT_CHANGE) selection_changed();
        return 0;
      case NEW_GROUP: return new_group();
      case NEW_TASK: return new_task();
      case EDIT: return edit();
      case REMOVE: return remove();
      case UP: return move(-1);
      case DOWN: return move(1);
      default: return 0;
    }
  }

  // Not owned. The page edits it in place, so changes are there at once and are only dropped when
  // the caller does not write them.
  cm_ct_manager* manager;

 private:
  std::string row_text(int index) {
    const template_entry& entry = manager->entries[static_cast<size_t>(index)];
    // Items are indented under their headers, as in "Group: Release" and then "    Build". If the
    // item's task cannot be read, the row shows the name alone.
    std::string text = (entry.kind == 0 ? "Group: " : "    ") + std::string(entry.name);
    cm_c_task_s task{};
    if (entry.kind == 1 && manager->get_template_task(index, &task) == 0)
      text += std::string("\t") + collaboration::task_field(&task, CM_TASK_DESCRIPTION);
    return text;
  }
  void fill_rows() override {
    for (size_t index = 0; index < manager->entries.size(); ++index) {
      template_entry& entry = manager->entries[index];
      // Removed entries stay in the list with a negative kind and get no row. Kinds 0, -1, 1 give
      // rows 0 and 1 with row data 0 and 2, which is why a row number must not be used as an entry
      // index.
      if (entry.kind < 0) continue;
      const int row = dc_ctrl::add_string(hw_page, GRID, row_text(static_cast<int>(index)).c_str(), 0);
      if (row < 0) return;
      dc_ctrl::set_row_data(hw_page, GRID, row, static_cast<unsigned long>(index));
      entry.row = row;
    }
  }
  void refresh(int index) {
    // Relies on the row noted in the entry, so that has to be current when this is called.
    dc_ctrl::replace_string(hw_page, GRID, manager->entries[static_cast<size_t>(index)].row, row_text(index).c_str());
  }
  int selected_entry(int* row) {
    *row = dc_ctrl::get_row_selection(hw_page, GRID);
    // Callers get the entry index as the result and the grid row through the pointer; -1 covers
    // both no selection and unreadable row data.
    if (*row < 0) return -1;
    uint32_t data = 0;
    return dc_ctrl::get_row_data(hw_page, GRID, *row, &data) < 0 ? -1 : static_cast<int>(data);
  }
  void selection_changed() override {
    const int rows = dc_ctrl::get_row_count(hw_page, GRID);
    const int row = dc_ctrl::get_row_selection(hw_page, GRID);
    const bool any = row >= 0 && rows > 0;
    // New Task needs a selection too, since new_task refuses without one. Up and Down also depend
    // on the position: in row 0 of 3, only Down is enabled.
    for (int id : {NEW_TASK, EDIT, REMOVE}) any ? ctrl_enable(id) : ctrl_disable(id);
    (any && rows > 1 && row > 0) ? ctrl_enable(UP) : ctrl_disable(UP);
    (any && rows > 1 && row < rows - 1) ? ctrl_enable(DOWN) : ctrl_disable(DOWN);
  }
  void select_entry(int index) {
    // An insertion shifts the indexes of the entries behind it, so the rows and their data are
    // rebuilt first; only then does the entry's row hold a value to select.
    refill();
    dc_ctrl::set_row_selection(hw_page, GRID, manager->entries[static_cast<size_t>(index)].row);
    refresh(index);
    selection_changed();
  }

  int new_group() {
    char name[TEMPLATE_NAME_SIZE] = {};
    if (const int r = run_group_page("Add Group", name); r < 0) return r;
    int row = -1;
    const int after = selected_entry(&row);
    template_entry entry;
    entry.line = -1;
    std::snprintf(entry.name, sizeof entry.name, "%s", name);
    // Goes in behind the selected entry, or at 0 with none selected: entry 4 selected means
    // position 5. Items below the new header then belong to it, as task_add_group counts items up
    // to the next header. A header has no text line, hence line -1 and the null text.
    select_entry(manager->insert_template_entry(after >= 0 ? after + 1 : 0, entry, nullptr));
    return 0;
  }

  int new_task() {
    int row = -1;
    const int after = selected_entry(&row);
    if (after < 0) return REFUSED;
    cm_c_task_s task{};
    std::strcpy(task.task_id, "TT");
    if (const int r = collaboration::task_edit("New Template Task", &task, nullptr); r < 0) return r;
    // task_data_to_string is given no size, so the buffer has to be large enough beforehand: eight
    // bytes for each byte of the text area, and 64 more.
    std::vector<char> text(8 * CM_TEXT_AREA_SIZE + 64, 0);
    collaboration::task_data_to_string(&task, text.data());
    template_entry entry;
    entry.kind = 1;
    std::snprintf(entry.name, sizeof entry.name, "%s", collaboration::task_field(&task, CM_TASK_SUBJECT));
    const int at = row == 0 ? static_cast<int>(manager->entries.size()) : after + 1;
    // The text before the first ": " is the line's prefix, which edit later looks for and keeps.
    select_entry(manager->insert_template_entry(at, entry, (std::string("TT0@date: ") + text.data()).c_str()));
    return 0;
  }

  int edit() {
    int row = -1;
    const int index = selected_entry(&row);
    if (index < 0) return REFUSED;
    template_entry& entry = manager->entries[static_cast<size_t>(index)];
    if (entry.kind == 0) {
      char name[TEMPLATE_NAME_SIZE] = {};
      std::snprintf(name, sizeof name, "%s", entry.name);
      if (const int r = run_group_page("Edit Group", name); r < 0) return r;
      std::snprintf(entry.name, sizeof entry.name, "%s", name);
    } else {
      cm_c_task_s task{};
      if (const int r = manager->get_template_task(index, &task); r < 0) return r;
      if (const int r = collaboration::task_edit("Edit Template", &task, nullptr); r < 0) return r;
      std::string line;
      if (!manager->line_at(entry.line, &line)) return CT_ERROR_UNREADABLE;
      // Only the part behind the prefix is renewed. In "TT0@date: ..." the separator is at 8, so
      // the first 10 characters are kept. The failures here return before the entry is changed.
      const size_t colon = line.find(": ");
      if (colon == std::string::npos) return CT_ERROR_NO_TEXT;
      std::vector<char> text(8 * CM_TEXT_AREA_SIZE + 64, 0);
      collaboration::task_data_to_string(&task, text.data());
      // The new text is appended as a further line and the entry is pointed to it, so line numbers
      // held by other entries stay right.
      entry.line = manager->append_line(line.substr(0, colon + 2) + text.data());
      std::snprintf(entry.name, sizeof entry.name, "%s", collaboration::task_field(&task, CM_TASK_SUBJECT));
    }
    refresh(index);
    return 0;
  }

  int remove() {
    int row = -1;
    const int index = selected_entry(&row);
    if (index < 0) return REFUSED;
    const int rows = dc_ctrl::get_row_count(hw_page, GRID);
    // Marked, not erased, so the indexes stored as row data in the other rows still fit their
    // entries. fill_rows skips it from now on.
    manager->entries[static_cast<size_t>(index)].kind = -1;
    dc_ctrl::delete_row(hw_page, GRID, row);
    // rows was counted before the deletion, so 2 or more means that a row is left to select.
    if (rows >= 2) collab_editors::select_row_or_last(hw_page, GRID, row);
    selection_changed();
    return 0;
  }

  // Moves a single entry by one row. A header does not take its items along: moved down past its
  // first item, it leaves that item to the header above.
  int move(int step) {
    int row = -1;
    const int index = selected_entry(&row);
    const int rows = dc_ctrl::get_row_count(hw_page, GRID);
    const int other_row = row + step;
    if (index < 0 || other_row < 0 || other_row >= rows) return REFUSED;
    uint32_t other = 0;
    // The neighbour's entry is read from its row, not computed as index plus step, because removed
    // entries may lie between: rows 0 and 1 may stand for entries 0 and 2.
    if (dc_ctrl::get_row_data(hw_page, GRID, other_row, &other) < 0) return REFUSED;
    // Refuses to move an item up into entry 0, where no header would stand above it.
    if (step < 0 && other == 0 && manager->entries[static_cast<size_t>(index)].kind == 1) {
      mb::ok(collab_editors::module(), MSG_ITEM_UNDER_GROUP);
      return REFUSED;
    }
    manager->swap_template_entries(index, static_cast<int>(other));
    dc_ctrl::swap_rows(hw_page, GRID, row, other_row);
    dc_ctrl::set_row_data(hw_page, GRID, other_row, other);
    dc_ctrl::set_row_data(hw_page, GRID, row, static_cast<unsigned long>(index));
    manager->entries[other].row = row;
    manager->entries[static_cast<size_t>(index)].row = other_row;
    // The selection follows the moved entry, so repeated Up or Down keeps moving the same one.
    dc_ctrl::set_row_selection(hw_page, GRID, other_row);
    selection_changed();
    return 0;
  }
};

}  // namespace

int collaboration::select_template_file(const char* title, char* path) {
  cm_template_select page(path);
  page.release = [](dialog_page*) {};
  const int result = collab_editors::run_page(&page, SELECT_TEMPLATE, title);
  if (result < 0) return result;
  // Remembered only after the page was accepted, as is the custom path, so a cancelled page does
  // not store its selection. The returned 0, 1 or 2 also serves as an index in task_templates.
  last_template_choice() = page.choice;
  if (page.choice == 2) custom_template_file() = path;
  return page.choice;
}

int collaboration::edit_task_templates(cm_ct_manager* manager, const char* caption) {
  const int result = collab_editors::run_page(new cm_task_templates(manager), EDITOR_TEMPLATE, caption);
  return result < 0 ? result : 0;
}

int collaboration::task_templates() {
  char path[4096] = {};
  const int choice = select_template_file("Select the Task Templates to Edit", path);
  if (choice < 0) return choice;
  // 2. The file stays locked against other users until the editor ends.
  file_object file;
  // The page's test and this opening are separate moments, so another user can take the file in
  // between; a sharing violation is therefore handled again here.
  int code = data_store_file::open_held(&file, path);
  if (code < 0) {
    if ((code & 0xFFFF) == win_error::sharing_violation) {
      mb::ok(collab_editors::module(), MSG_TEMPLATE_IN_USE);
      return IN_USE;
    }
    mb::ok(collab_editors::module(), MSG_CANNOT_CREATE, static_cast<unsigned>(code), path);
    return NOT_CREATED;
  }
  // 3.
  cm_ct_manager manager;
  std::string text;
  if (const int r = data_store_file::read_held(&file, &text); r < 0) return r;
  // The text must be in the manager before read_templates runs, since that builds the entries from
  // it.
  manager.append_text(text);
  manager.read_templates();
  // 4.
  char file_name[4096] = {};
  file::get_filename(path, file_name, sizeof file_name);
  static const char* const prefixes[] = {"ET", "UT", "CT"};
  static const char* const names[] = {"Enterprise Tasks", "User Tasks", "Custom Tasks"};
  const std::string caption = choice == 0   ? "Enterprise Task Templates"
                              : choice == 1 ? "User Task Templates"
                                            : std::string("Templates Located In: ") + file_name;
  // choice is 0, 1 or 2 here, as negative values have already returned, so it fits both
  // three-entry tables.
  std::strcpy(manager.prefix, prefixes[choice]);
  std::strcpy(manager.name, names[choice]);
  // 5, 6.
  if (const int r = edit_task_templates(&manager, caption.c_str()); r < 0) return r;
  // The precision caps the title at 240 characters, so the comment is at most 253 long with its
  // 13-character lead.
  std::snprintf(manager.comment, sizeof manager.comment, "Generated by %.240s", app()->app_title);
  std::string written;
  // The whole text is built in memory first, so a failure here returns with the held file still
  // unwritten.
  if (const int r = manager.write_templates(&written); r < 0) return r;
  return data_store_file::save_held(&file, written);
}
