// The task editor: a property sheet of the "Task" and "Timeline" pages over
// one task record, editing by identifier through the object's stores, and
// the notice shown when an open task blocks a menu function.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Collaboration/core/collab_strings.h"
#include "FrameWork/Collaboration/editors/editor_support.h"
#include "FrameWork/Collaboration/editors/func_page.h"
#include "FrameWork/Collaboration/editors/task_pages.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/ui/dialog.h"

namespace {

using collab_editors::FAILED_CONTROL;

// Edits a cm_c_task_s through a sheet of two pages that share the record and a timeline_loaded
// flag. The Task page is validated first: it restarts the text area, stores its own fields and
// carries over the timeline fields if the second page was never loaded. The Timeline page then
// appends its fields to the same area, so the page order matters. Editing by ID wraps this sheet
// between reading and updating the store, while the block notice shows a local copy.
constexpr char TASK_TEMPLATE[] = "TaskEdit02aDlg";
constexpr char TIMELINE_TEMPLATE[] = "TaskEdit02bDlg";
constexpr char BLOCK_TEMPLATE[] = "TaskBlock01Dlg";
constexpr char BLOCK_PICKER_TITLE[] = "Set Events That Task Blocks";
constexpr int BLOCK_TEXT_SIZE = 256;
constexpr int BLOCK_PICKER = 211, BLOCK_LIST = 210;

// Task page controls and the fields they hold, in storing order.
struct control_field {
  int id;
  cm_task_field field;
  const char* label;
};
// Both load and validate rely on these ids. Loading is written out control by control in
// cm_task_page_a::load, so a new entry here needs a show_field line there as well.
constexpr control_field TASK_CONTROLS[] = {
    {201, CM_TASK_SUBJECT, "Subject"}, {202, CM_TASK_STATUS, "Status"},     {203, CM_TASK_PERCENT, "Percent"},
    {204, CM_TASK_PRIORITY, "Priority"}, {205, CM_TASK_CATEGORY, "Category"}, {206, CM_TASK_OWNER, "Owner"},
    {207, CM_TASK_ASSIGNED_TO, "Assigned"},
};
constexpr control_field TIMELINE_CONTROLS[] = {
    {209, CM_TASK_COMPLETED_BY, "Person Completing"}, {210, CM_TASK_EMAIL_EVENTS, "Email Events"},
    {212, CM_TASK_EMAIL, "Email"}, {214, CM_TASK_NOTES, "Notes"}, {215, CM_TASK_USER_DATA, "Other Data"},
};

// The date pickers with their time boxes, and the failure of each.
struct date_pair {
  int picker, time_box;
  cm_task_field field;
  uint32_t failure;
};
// The low byte of each failure equals the picker's id: 0xC9 is 201, 0xCB is 203, 0xCD is 205 and
// 0xCF is 207. Keep them in step when a control is renumbered.
constexpr date_pair DATE_PAIRS[] = {
    {201, 202, CM_TASK_DATE_CREATED, 0x800000C9u},
    {203, 204, CM_TASK_DATE_STARTED, 0x800000CBu},
    {205, 206, CM_TASK_DATE_DUE, 0x800000CDu},
    {207, 208, CM_TASK_DATE_COMPLETED, 0x800000CFu},
};


// Shows a field as the user edits it: from its escape form.
void show_field(dialog_page* page, int id, const cm_c_task_s* task, int field) {
  page->tc_set(id, collab_editors::from_escape(collaboration::task_field(task, field)).c_str());
}

}  // namespace

// ---- Task page ----

cm_task_page_a::cm_task_page_a(cm_c_task_s* task, xStringPool* pool, int32_t* shared, int32_t* timeline_loaded,
                               cm_data_store_s* stores)
    : task(task), pool(pool), shared(shared), timeline_loaded(timeline_loaded), stores(stores) {
  // The location follows from the task's ID. Tasks of the global and user locations may not block
  // functions, and load disables the blocking controls for them.
  const int location = collaboration::get_location_from_id(task->task_id);
  block_allowed = location != CM_LOCATION_GLOBAL && location != CM_LOCATION_USER ? 1 : 0;
}

// Offers the categories already used by tasks in the six stores. It does nothing without stores or
// when the list has entries, so a category list from the settings takes precedence.
void cm_task_page_a::load_categories() {
  if (stores == nullptr || cb_get_lb_item_count(205) > 0) return;
  for (int slot = 0; slot < 6; ++slot)
    for (const cm_c_task_s& each : stores[slot].tasks) {
      const char* category = collaboration::task_field(&each, CM_TASK_CATEGORY);
      // Skips tasks without a category and looks the text up first, so a category used by many
      // tasks is not added once for each.
      if (category[0] != 0 && cb_find_string(205, category) < 0) cb_add_string(205, category);
    }
}

int cm_task_page_a::load() {
  collab_editors::task_settings settings(hw_page);
  show_field(this, 201, task, CM_TASK_SUBJECT);
  // The user's settings may supply the list; if they do not, the built-in one is loaded. Priority
  // works the same way, while the percent and user lists have no fallback.
  if (settings.load_list(202, "Status List") < 0)
    cb_load_list(collab_editors::module(), 202, collab_strings::STATUS_FIRST);
  show_field(this, 202, task, CM_TASK_STATUS);
  settings.load_list(203, "Percent List");
  show_field(this, 203, task, CM_TASK_PERCENT);
  if (settings.load_list(204, "Priority List") < 0)
    cb_load_list(collab_editors::module(), 204, collab_strings::PRIORITY_FIRST);
  show_field(this, 204, task, CM_TASK_PRIORITY);
  settings.load_list(205, "Category List");
  // Must come after the settings list has been loaded, because load_categories looks at whether
  // the list is still empty.
  load_categories();
  show_field(this, 205, task, CM_TASK_CATEGORY);
  settings.load_list(206, "Users");
  settings.load_list(207, "Users");
  show_field(this, 206, task, CM_TASK_OWNER);
  show_field(this, 207, task, CM_TASK_ASSIGNED_TO);
  show_field(this, 210, task, CM_TASK_BLOCK_ACTIONS);
  show_field(this, 212, task, CM_TASK_DESCRIPTION);
  if (block_allowed == 0)
    for (int id : {208, 209, 210, 211}) ctrl_disable(id);
  return 1;
}

int cm_task_page_a::action() {
  // The picker's result is ignored, so a cancel or failure just leaves the list as it was.
  if (c_id == BLOCK_PICKER) collab_editors::pick_functions(this, BLOCK_LIST, BLOCK_PICKER_TITLE);
  return 0;
}

// Rebuilds the record from the start of its text area. A failure at any step puts the old record
// back, so the caller sees either the complete new content or the old one.
int cm_task_page_a::validate() {
  cm_c_task_s before;
  // The copy has two uses: it restores the record after a failure, and it is the source of the
  // fields this page does not show, whose text is lost from the record once the area restarts.
  std::memcpy(&before, task, sizeof before);
  record_forms::area_pool area(task->text_area, record_forms::area_pool::RESTART);
  for (int& offset : task->field_offset) offset = 0;
  // 3. The fields of the page.
  for (const control_field& each : TASK_CONTROLS)
    if (const int r = collab_editors::store_control(this, area, each.id, each.label, &task->field_offset[each.field]);
        r != 0) {
      std::memcpy(task, &before, sizeof before);
      return r;
    }
  // 4. The blocked functions must all exist.
  char block[BLOCK_TEXT_SIZE + 1] = {};
  tc_get(BLOCK_LIST, block, BLOCK_TEXT_SIZE);
  char bad[BLOCK_TEXT_SIZE + 1] = {};
  // Checked before the list is stored; bad receives the code that the message shows.
  if (collaboration::validate_function_codes(block, bad) < 0) {
    mb::ok(collab_editors::module(), collab_strings::MSG_BAD_FUNCTION_CODE, bad);
    std::memcpy(task, &before, sizeof before);
    return FAILED_CONTROL | BLOCK_LIST;
  }
  // From here on each step runs only while result is 0, and the restore near the end serves all of
  // them.
  int result = collab_editors::store_control(this, area, BLOCK_LIST, "Block", &task->field_offset[CM_TASK_BLOCK_ACTIONS]);
  // 5. The description.
  if (result == 0)
    result = collab_editors::store_control(this, area, 212, "Description", &task->field_offset[CM_TASK_DESCRIPTION]);
  // 6, 7. What no page shows, and the Timeline's fields when it was never loaded.
  const int failure = FAILED_CONTROL | c_id;
  // The category colour has no control on this page, so it is copied from the saved record.
  // Without this, each edit would drop it.
  if (result == 0)
    result = collab_editors::put_text(area, collaboration::task_field(&before, CM_TASK_CATEGORY_COLOR), failure,
                                      &task->field_offset[CM_TASK_CATEGORY_COLOR]);
  // The offsets were cleared above, so an unopened Timeline page would otherwise lose its dates,
  // notes and other fields. If the page was loaded, its own validate stores them, and copying them
  // here too would use room in the area twice. The loop depends on the enumerators from
  // CM_TASK_DATE_CREATED to CM_TASK_USER_DATA being consecutive.
  if (result == 0 && *timeline_loaded == 0)
    for (int field = CM_TASK_DATE_CREATED; field <= CM_TASK_USER_DATA && result == 0; ++field)
      result = collab_editors::put_text(area, collaboration::task_field(&before, field), failure,
                                        &task->field_offset[field]);
  if (result != 0) std::memcpy(task, &before, sizeof before);
  return result;
}

// ---- Timeline page ----

cm_task_page_b::cm_task_page_b(cm_c_task_s* task, xStringPool* pool, int32_t* shared, int32_t* timeline_loaded)
    : task(task), pool(pool), shared(shared), timeline_loaded(timeline_loaded) {}

// Fills the dates, lists and texts from the record and then sets timeline_loaded, which tells the
// Task page to leave these fields to this page.
int cm_task_page_b::load() {
  collab_editors::task_settings settings(hw_page);
  for (const date_pair& pair : DATE_PAIRS) {
    add_combo(pair.time_box);
    collab_editors::show_date(this, pair.picker, pair.time_box, collaboration::task_field(task, pair.field));
  }
  settings.load_list(209, "Users");
  for (const control_field& each : TIMELINE_CONTROLS) show_field(this, each.id, task, each.field);
  *timeline_loaded = 1;
  return 1;
}

int cm_task_page_b::action() {
  // Control 211 is the picker button here too, but on this page it fills the e-mail events in 210,
  // not the blocked functions.
  if (c_id == BLOCK_PICKER) collab_editors::pick_functions(this, 210, nullptr);
  return 0;
}

int cm_task_page_b::validate() {
  // The Task page, validated first, restarted the area: these fields follow.
  record_forms::area_pool area(task->text_area, record_forms::area_pool::RESUME);
  // Each date is read from its picker and time box as one text and stored with its own failure
  // code, so an error can be traced to the pair that caused it.
  for (const date_pair& pair : DATE_PAIRS) {
    const std::string iso = collab_editors::read_date(this, pair.picker, pair.time_box);
    if (const int r = collab_editors::put_text(area, iso.c_str(), static_cast<int>(pair.failure),
                                               &task->field_offset[pair.field]);
        r != 0)
      return r;
  }
  for (const control_field& each : TIMELINE_CONTROLS)
    if (const int r = collab_editors::store_control(this, area, each.id, each.label, &task->field_offset[each.field]);
        r != 0)
      return r;
  return 0;
}

// ---- Block notice ----

int cm_task_page_d::load() {
  show_field(this, 201, task, CM_TASK_SUBJECT);
  show_field(this, 202, task, CM_TASK_STATUS);
  show_field(this, 203, task, CM_TASK_PERCENT);
  show_field(this, 207, task, CM_TASK_ASSIGNED_TO);
  show_field(this, 212, task, CM_TASK_DESCRIPTION);
  return 1;
}

// ---- The editor's entry points ----

int collaboration::task_edit(const char* title, cm_c_task_s* task, cm_data_store_s* stores) {
  // Tested before the pages are made, because the Task page's constructor already reads the task's
  // ID.
  if (task == nullptr) return ERROR_PARAMETER;
  xStringPool scratch;
  // Both pages hold pointers to these locals, which therefore must last until run_sheet returns.
  // The flag starts at 0 for each sheet, meaning the Timeline page has not been loaded yet.
  int32_t shared = 0, timeline_loaded = 0;
  return collab_editors::run_sheet(
      title, {{new cm_task_page_a(task, &scratch, &shared, &timeline_loaded, stores), TASK_TEMPLATE},
              {new cm_task_page_b(task, &scratch, &shared, &timeline_loaded), TIMELINE_TEMPLATE}});
}

int collaboration::task_edit(const char* id) {
  // The steps given to edit_stored read the task, run the sheet with the object's stores for the
  // category list, and update the task under its own ID.
  return collab_editors::edit_stored<cm_c_task_s>(
      this, id, "Task ID", [&](cm_c_task_s* task) { return data_store_task_get(id, task); },
      [&](cm_c_task_s* task) {
        char title[64] = {};
        // The precision keeps the read inside task_id even when the ID fills the field without a
        // terminator.
        std::snprintf(title, sizeof title, "Edit Task %.*s", static_cast<int>(sizeof task->task_id), task->task_id);
        return task_edit(title, task, stores);
      },
      [&](cm_c_task_s* task) { return data_store_task_update(task->task_id, task, 1); });
}

int collaboration::task_block_notify(const char* id, const char* caption) {
  if (id == nullptr || id[0] == 0) return static_cast<int>(0x80000001u);
  cm_c_task_s task{};
  const int read = data_store_task_get(id, &task);
  // Released whether or not the read succeeded. The notice needs no open store afterwards, as it
  // shows the local copy.
  collab_editors::release_location_of(this, id);
  if (read < 0) return static_cast<int>(0x80000002u);
  const int result = collab_editors::run_page(new cm_task_page_d(&task), BLOCK_TEMPLATE, caption);
  // Closing the notice with cancel counts as having seen it and gives 0; other negative results
  // are passed on.
  return result < 0 && result != ERROR_CANCEL ? result : 0;
}
