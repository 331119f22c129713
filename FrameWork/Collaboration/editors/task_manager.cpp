// Task creation for a chosen location (from a template, or a whole template
// group), the task manager with its completion boxes, and status changes.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Collaboration/core/collab_app.h"
#include "FrameWork/Collaboration/core/collab_strings.h"
#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Collaboration/core/record_forms.h"
#include "FrameWork/Collaboration/editors/editor_support.h"
#include "FrameWork/Collaboration/editors/location_page.h"
#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_copy.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Support/ui/menu_static.h"

namespace {

// Tasks reach the stores by two paths: task_new adds one record, or passes a chosen group header
// to task_add_group, which adds a record per item of the group. Both fill a cm_c_task_s, whose
// fields are offsets into its own text area, before calling data_store_task_add. The manager page
// lists the stores' tasks in a grid, finds a task by the text of its row's ID cell, and calls back
// into collaboration to create, edit, delete or re-mark it. task_list and task_add_group open the
// listed stores before the page fills its rows from them.
constexpr char MANAGER_TEMPLATE[] = "TaskEdit01Dlg";
constexpr int GRID = 201, DETAIL = 203, NEW = 204, EDIT = 205, REMOVE = 206, MOVE = 207;
constexpr int COLUMNS = 7, ID_COLUMN = 6;
constexpr int HIGHLIGHT_LIMIT = 1024;
constexpr int DETAIL_LIMIT = 4096;
constexpr int CHECKBOX_AUTO = 2;
constexpr int LIGHT_YELLOW = 2;
constexpr char NO_PRIORITY[] = "\x97";

using collab_editors::same_no_case;

// Both spellings count, in either case; toggle_completion itself writes "Complete".
bool is_completed(const cm_c_task_s& task) {
  const char* status = collaboration::task_field(&task, CM_TASK_STATUS);
  return same_no_case(status, "complete") || same_no_case(status, "completed");
}

// "H", "M", "L" or "T" for the four priorities, a long dash for any other.
const char* priority_letter(const cm_c_task_s& task) {
  static const struct {
    const char* word;
    const char* letter;
  } letters[] = {{"High", "H"}, {"Medium", "M"}, {"Low", "L"}, {"Trivial", "T"}};
  const char* priority = collaboration::task_field(&task, CM_TASK_PRIORITY);
  for (const auto& each : letters)
    if (same_no_case(priority, each.word)) return each.letter;
  return NO_PRIORITY;
}

// Puts the owner and the creation time into a record whose area holds texts.
int put_owner_and_date(cm_c_task_s* task, const std::string& owner, const std::string& now) {
  // RESUME keeps the texts already in the area, so template fields loaded earlier survive. The new
  // texts are put into the same area and only the two offsets are redirected. If the date does not
  // fit, the owner offset has already changed, so callers drop the record on a negative result.
  record_forms::area_pool area(task->text_area, record_forms::area_pool::RESUME);
  const int owner_at = area.put(owner.c_str());
  if (owner_at < 0) return owner_at;
  task->field_offset[CM_TASK_OWNER] = owner_at;
  const int date_at = area.put(now.c_str());
  if (date_at < 0) return date_at;
  task->field_offset[CM_TASK_DATE_CREATED] = date_at;
  return 0;
}

// Indexed by location number, with a blank at 0 because locations count from 1: location 2 gives
// 'U' and so the id "UT00000".
const char LOCATION_LETTERS[] = " EUPFT";

}  // namespace

// ---- The manager's page ----

namespace {

// These three arrays run in parallel, seven columns and a closing entry each. A new column also
// means changing COLUMNS, ID_COLUMN and the order of the tab-separated texts in add_rows.
constexpr uint32_t TASK_FLAGS[] = {DS_CC_TEXT_CENTER, 0x20C10, 0x20410, 0x20410, 0x20410, 0x20410, 0x20410, 0};
constexpr int TASK_POSITIONS[] = {10, 20, 55, 250, 300, 360, 400, 0};
const char* const TASK_HEADINGS[] = {"X", "!", "Location", "Subject", "Status", "Owner", "ID", ""};

}  // namespace

class cm_task_page_c : public collab_editors::grid_page {
 public:
  cm_task_page_c(collaboration* object, const char* highlight)
      : grid_page({GRID, TASK_POSITIONS, TASK_HEADINGS, TASK_FLAGS}),
        stores(object->stores),
        object(object),
        highlight_list(highlight) {}

  int load() override {
    // Highlighting is switched on only when a list was passed; task_list passes null and gets a
    // plain grid.
    if (highlight_list != nullptr) dc_ctrl::set_highlight_mode(hw_page, GRID, 1);
    return grid_page::load();
  }

  int action() override {
    switch (c_id) {
      case GRID:
        if (c_ac == DCN_SELECT_CHANGE) selection_changed();
        if (c_ac == DCN_DOUBLE_CLICK_SELECT) return edit_selected();
        if (c_ac == DCN_CONTROL_CLICK) return toggle_completion();
        return 0;
      case EDIT:
        return edit_selected();
      case NEW:
        return new_task();
      case REMOVE:
        return remove_selected();
      default:
        return 0;
    }
  }

  cm_data_store_s* stores;
  collaboration* object;
  // Only the pointer is kept, so the caller's text must outlast the page. In task_add_group the
  // local string lives until task_manager has returned.
  const char* highlight_list;

 private:
  std::string cell(int row, int column) {
    std::vector<char> text(8192);
    // A failed read gives an empty string, which toggle_completion takes as "no task in this row".
    if (dc_ctrl::get_cell_text(hw_page, GRID, row, column, text.data()) < 0) return {};
    return text.data();
  }

  bool highlighted(const char* id) const {
    if (highlight_list == nullptr || id[0] == 0) return false;
    // Blanks around both the list and the id make only whole ids match: "ET1" is not found in "
    // ET12 ET13 ".
    const std::string list = std::string(" ") + highlight_list + " ";
    return list.find(std::string(" ") + id + " ") != std::string::npos;
  }

  // false when the grid takes no more rows.
  bool add_rows(const cm_data_store_s& store) {
    for (const cm_c_task_s& task : store.tasks) {
      // A record with an empty id gets no row, since every action on a row needs the id from its
      // last column.
      if (task.task_id[0] == 0) continue;
      // The first text, "1" or "0", becomes the state of the box once the cell is made a checkbox
      // below. Long fields are shortened for display only; the record is untouched.
      const std::string row_text = std::string(is_completed(task) ? "1" : "0") + "\t" + priority_letter(task) + "\t" +
                                   store.name + "\t" + collab_editors::shortened(collaboration::task_field(&task, CM_TASK_SUBJECT), 512) +
                                   "\t" + collab_editors::shortened(collaboration::task_field(&task, CM_TASK_STATUS), 256) + "\t" +
                                   collab_editors::shortened(collaboration::task_field(&task, CM_TASK_OWNER), 256) + "\t" +
                                   record_forms::fixed_text(task.task_id);
      const int row = dc_ctrl::add_string(hw_page, GRID, row_text.c_str(), 0);
      if (row < 0) return false;
      dc_ctrl::set_cell_type(hw_page, GRID, row, 0, CHECKBOX_AUTO);
      if (highlighted(task.task_id))
        for (int column = 0; column < COLUMNS; ++column)
          dc_ctrl::set_cell_highlight(hw_page, GRID, row, column, LIGHT_YELLOW);
    }
    return true;
  }
  void fill_rows() override {
    // Locations count from 1 and the stores array from 0, hence the subtraction. The first row the
    // grid refuses ends the whole fill, not just that store.
    for (int location = CM_LOCATION_GLOBAL; location <= CM_LOCATION_TEMPLATE; ++location)
      if (!add_rows(stores[location - 1])) return;
  }
  void refresh_list() { refill(dc_ctrl::get_row_selection(hw_page, GRID)); }

  void selection_changed() override {
    const int row = dc_ctrl::get_row_selection(hw_page, GRID);
    if (row < 0) {
      for (int id : {EDIT, REMOVE, MOVE}) ctrl_disable(id);
      tc_set(DETAIL, "");
      return;
    }
    for (int id : {EDIT, REMOVE, MOVE}) ctrl_enable(id);
    cm_c_task_s task{};
    // The row holds only shortened texts, so the full record is fetched again by id. If that
    // fails, the detail text is cleared and does not keep showing the task selected before.
    if (object->data_store_task_get(cell(row, ID_COLUMN).c_str(), &task) < 0) {
      tc_set(DETAIL, "");
      return;
    }
    std::string text;
    // Empty fields are left out together with their label and separator: with a status and a due
    // date but no category, the text reads "Status: ...; Due: ...".
    auto add = [&](const char* label, int field) {
      const char* value = collaboration::task_field(&task, field);
      if (value[0] == 0) return;
      if (!text.empty()) text += "; ";
      text += std::string(label) + value;
    };
    add("Status: ", CM_TASK_STATUS);
    add("Category: ", CM_TASK_CATEGORY);
    add("Due: ", CM_TASK_DATE_DUE);
    add("Block: ", CM_TASK_BLOCK_ACTIONS);
    const char* description = collaboration::task_field(&task, CM_TASK_DESCRIPTION);
    if (description[0] != 0) {
      const std::string decoded = collab_editors::from_escape(description);
      // The decoded length plus a terminator is enough room, because dropping codes can only
      // shorten the text.
      std::vector<char> plain(decoded.size() + 1);
      xString::copy_no_codes(decoded.c_str(), plain.data(), 0);
      if (!text.empty()) text += "\r";
      text += std::string("Description: ") + plain.data();
    }
    // Keeps the text to 4095 characters, one below the limit.
    if (text.size() >= DETAIL_LIMIT) text.resize(DETAIL_LIMIT - 1);
    tc_set(DETAIL, text.c_str());
  }

  int edit_selected() {
    return on_selected(ID_COLUMN, [&](const char* id) { return object->task_edit(id); });
  }

  int toggle_completion() {
    int row = -1;
    // The row comes from the grid's caret, not from the selection, so the box acted on need not be
    // in the selected row.
    dc_ctrl::get_caret_position(hw_page, GRID, &row, nullptr);
    const std::string id = row < 0 ? std::string() : cell(row, ID_COLUMN);
    if (id.empty()) return ERROR_EOD;
    // The box's present content is taken as the wanted state: "0" stores "Incomplete" with empty
    // date and name, anything else stores "Complete" with the current time and user.
    const bool done = cell(row, 0) != "0";
    const int r = done ? object->task_set_status(id.c_str(), "Complete", collab_editors::utc_now_z().c_str(), collab_editors::user_display_name().c_str())
                       : object->task_set_status(id.c_str(), "Incomplete", "", "");
    if (r < 0) return r;
    refresh_list();
    return 0;
  }

  int new_task() {
    // Choosing a group makes task_new open a further task manager, so control may come back here
    // only after that one has ended.
    if (const int r = object->task_new(0); r < 0) return r;
    refresh_list();
    // The refill gives no position for the new task, so its row is looked up by the id task_new
    // left in last_task_id. Without a match the selection stays as the refill left it.
    for (int row = 0, rows = dc_ctrl::get_row_count(hw_page, GRID); row < rows; ++row)
      if (cell(row, ID_COLUMN) == object->last_task_id) {
        dc_ctrl::set_row_selection(hw_page, GRID, row);
        selection_changed();
        break;
      }
    return 0;
  }

  int remove_selected() {
    return on_selected(ID_COLUMN, [&](const char* id) { return object->data_store_task_delete(id); });
  }
};

// ---- Members ----

int collaboration::task_manager(const char* title, const char* highlight) {
  const int result = collab_editors::run_page(new cm_task_page_c(this, highlight), MANAGER_TEMPLATE, title);
  return result < 0 ? result : 0;
}

int collaboration::task_list() {
  collab_editors::open_listed_stores(this);
  return task_manager(nullptr, nullptr);
}

int collaboration::task_add_group(cm_location* location) {
  const std::string owner = collab_editors::user_display_name();
  const std::string now = collab_editors::utc_now_z();
  std::string highlight;
  const auto& entries = location->templates.entries;
  // Items belong to the nearest header above them, so the walk starts after the header and ends at
  // the next one. With kinds 0, 1, 1, 0, 1 and template_index 0, entries 1 and 2 are added. Kinds
  // other than 0 and 1 are passed over.
  for (size_t index = static_cast<size_t>(location->template_index) + 1; index < entries.size(); ++index) {
    if (entries[index].kind == 0) break;
    if (entries[index].kind != 1) continue;
    cm_c_task_s task{};
    record_forms::area_pool restart(task.text_area, record_forms::area_pool::RESTART);
    location->templates.get_template_task(static_cast<int>(index), &task);
    if (const int r = put_owner_and_date(&task, owner, now); r < 0) return r;
    std::snprintf(task.task_id, sizeof task.task_id, "%cT00000", LOCATION_LETTERS[location->chosen_location]);
    // A failure part way returns at once; the tasks added in earlier rounds stay in the store and
    // the manager is not opened.
    if (const int r = data_store_task_add(task.task_id, &task); r < 0) return r;
    const std::string id = record_forms::fixed_text(task.task_id);
    // The id is taken after the add, so the list shows what the record holds by then. An id that
    // would bring the list to 1024 characters is left out: its task is stored but not highlighted.
    // With 1014 characters and an 8-character id the sum is 1023 and still fits.
    if (highlight.size() + id.size() + 1 < HIGHLIGHT_LIMIT) highlight += (highlight.empty() ? "" : " ") + id;
  }
  collab_editors::open_listed_stores(this);
  return task_manager("Task List (Added Group Highlighted)", highlight.c_str());
}

int collaboration::task_new(int function) {
  cm_location place;
  struct cleanup {
    // Runs location_cleanup on every way out, the group path and the error returns included. It is
    // declared after place and so is destroyed before it.
    cm_location* place;
    ~cleanup() { location_cleanup(place); }
  } release{&place};
  int chosen = 0;
  if (const int r = collab_editors::choose_new_location(function, collab_editors::TASK_FUNCTIONS, "New Task",
                                                        CM_TYPE_TASK, "collaboration::task_new", &place, &chosen);
      r < 0)
    return r;
  // A negative index means no template was chosen. The range check must come first because the
  // index is then used on entries directly.
  if (place.template_index >= 0 && place.template_index < static_cast<int>(place.templates.entries.size()) &&
      place.templates.entries[static_cast<size_t>(place.template_index)].kind == 0)
    return task_add_group(&place);
  // 3, 4. The record, from the chosen template task when there is one.
  cm_c_task_s task{};
  record_forms::area_pool restart(task.text_area, record_forms::area_pool::RESTART);
  if (place.template_index >= 0) place.templates.get_template_task(place.template_index, &task);
  if (const int r = put_owner_and_date(&task, collab_editors::user_display_name(), collab_editors::utc_now_z()); r < 0) return r;
  // 5, 6.
  static const char* const prefixes[] = {"", "ET", "UT", "PT", "FT"};
  static const char* const titles[] = {"", "New Enterprise Wide Task", "New User Task", "New Task for Project",
                                       "New Task for Project Entry"};
  // Set after the template has been loaded, so an id that came with it is replaced by the prefix
  // of the chosen location.
  std::snprintf(task.task_id, sizeof task.task_id, "%s", prefixes[chosen]);
  // A negative result from the editor leaves before any store is touched.
  if (const int r = task_edit(titles[chosen], &task, stores); r < 0) return r;
  // 7, 8. A project-entry task is edited but kept in no store.
  if (chosen <= CM_LOCATION_PROJECT)
    if (const int r = data_store_task_add(task.task_id, &task); r < 0) return r;
  // The precision bounds the read to the field's size, so an id filling task_id without a
  // terminator is still copied correctly.
  std::snprintf(last_task_id, sizeof last_task_id, "%.*s", static_cast<int>(sizeof task.task_id), task.task_id);
  return 0;
}

int collaboration::task_new_popup(const win::POINT* point) {
  return menu_static::present_popup_menu(collab_editors::module(), "CollaborationTaskNewPopup", point, 0);
}

int collaboration::task_tools_popup(const win::POINT* point) {
  return menu_static::present_popup_menu(collab_editors::module(), "CollaborationToolsPopup", point, 0);
}

int collaboration::task_set_status(const char* id, const char* status, const char* date, const char* name) {
  if (id == nullptr || id[0] == 0) return static_cast<int>(0x80000001u);
  cm_c_task_s task{};
  if (const int r = data_store_task_get(id, &task); r < 0)
    return static_cast<uint32_t>(r) >= 0xC0000000u ? r : static_cast<int>(0x80000002u);
  record_forms::area_pool area(task.text_area, record_forms::area_pool::RESUME);
  const int status_at = area.put(status);
  if (status_at < 0) return status_at;
  task.field_offset[CM_TASK_STATUS] = status_at;
  // A null date leaves both completion fields alone, and name is then not read. Empty strings do
  // overwrite them, which is how unchecking a box clears the completion date and name.
  if (date != nullptr) {
    const int date_at = area.put(date);
    if (date_at < 0) return date_at;
    task.field_offset[CM_TASK_DATE_COMPLETED] = date_at;
    const int name_at = area.put(name);
    if (name_at < 0) return name_at;
    task.field_offset[CM_TASK_COMPLETED_BY] = name_at;
  }
  // The changes so far were made to a local copy; this call hands them to the store, so an early
  // return above leaves the stored task as it was.
  const int r = data_store_task_update(id, &task, 0);
  return r < 0 ? r : 0;
}
