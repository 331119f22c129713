// The task editor offscreen, worked by posted steps under a watchdog: the
// lists each box offers with and without a settings file, what OK writes
// into the record from either page, its refusals, editing a stored task by
// identifier and the notice of a blocked function.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/Collaboration/editors/tests/editor_fixture.h"
#include "FrameWork/Collaboration/store/tests/store_fixture.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/controls.h"

using namespace editor_testing;

namespace {

constexpr char EDIT_TASK[] = "Edit Task";

// The built-in lists, in the order the boxes show them. They apply when the settings file, or the
// list's own line in it, is absent.
const strings STATUSES = {"Not Started", "In Progress", "Incomplete", "Waiting", "Deferred", "Cancelled", "Completed"};
const strings PRIORITIES = {"High", "Medium", "Low", "Trivial"};

// A record with every field set: field i holds "f<i>", the dates ISO texts.
cm_c_task_s full_task(const char* id) {
  std::vector<std::string> fields;
  for (int i = 0; i < CM_TASK_FIELD_COUNT; ++i) fields.push_back("f" + std::to_string(i));
  fields[CM_TASK_BLOCK_ACTIONS] = "FILE_SAVE";
  fields[CM_TASK_DATE_CREATED] = "2026-01-10T08:00:00";
  // The two empty dates give pickers without a date. Of the two filled ones, one ends in Z and one
  // does not, so both forms are read by the editor.
  fields[CM_TASK_DATE_STARTED] = "";
  fields[CM_TASK_DATE_DUE] = "2026-02-01T17:00:00Z";
  fields[CM_TASK_DATE_COMPLETED] = "";
  cm_c_task_s task = collab_testing::make_task(fields);
  // The identifier is a member of its own and not one of the numbered fields, so it is written
  // separately.
  std::strcpy(task.task_id, id);
  return task;
}

// Index 0 is the Task page, which is open when the sheet appears.
HWND task_page() { return reinterpret_cast<HWND>(SendMessageA(window(EDIT_TASK), PSM_INDEXTOHWND, 0, 0)); }
// A property sheet creates a page when it is first shown, so show_timeline has to run before this
// handle is used.
HWND timeline_page() { return reinterpret_cast<HWND>(SendMessageA(window(EDIT_TASK), PSM_INDEXTOHWND, 1, 0)); }
void show_timeline() { SendMessageA(window(EDIT_TASK), PSM_SETCURSEL, 1, 0); }
void ok() { press_sheet(EDIT_TASK, PSBTN_OK); }
void cancel() { press_sheet(EDIT_TASK, PSBTN_CANCEL); }

class TaskEditor : public EditorTest {
 protected:
  void TearDown() override {
    // A variable that was not set must be removed again and not set to an empty text, which is a
    // different state. Without this the changed zone would carry over into later tests.
    if (had_tz)
      setenv("TZ", saved_tz.c_str(), 1);
    else
      unsetenv("TZ");
    EditorTest::TearDown();
  }
  // Runs the editor on a record in memory and returns its answer. The stores are optional and only
  // supply categories to offer.
  int edit(cm_c_task_s* task, std::vector<std::function<void()>> steps, cm_data_store_s* stores = nullptr) {
    return run(EDIT_TASK, std::move(steps), [&] { return collaboration::task_edit(EDIT_TASK, task, stores); });
  }
  // The sign in these zone names is reversed: GMT+5 means five hours behind UTC, so 17:00 UTC is
  // shown as 12:00 PM.
  void five_hours_behind_utc() { setenv("TZ", "Etc/GMT+5", 1); }
  // Both values are taken when the fixture is built, before a test can change the zone. The order
  // matters, since saved_tz reads had_tz and members are initialised as declared.
  const bool had_tz = std::getenv("TZ") != nullptr;
  const std::string saved_tz = had_tz ? std::getenv("TZ") : "";
};

TEST_F(TaskEditor, WithoutASettingsFileTheBuiltInListsAreOffered) {
  cm_c_task_s task = full_task("UT00001");
  std::map<int, strings> items;
  EXPECT_EQ(edit(&task, {[&] {
                           for (int id : {202, 203, 204, 205, 206, 207}) items[id] = combo_items(task_page(), id);
                           show_timeline();
                         },
                         [&] {
                           // The Timeline box is read in a step of its own, after the page switch
                           // made by the step before.
                           items[209] = combo_items(timeline_page(), 209);
                           cancel();
                         }}),
            ERROR_CANCEL);
  EXPECT_EQ(items[202], STATUSES);
  EXPECT_EQ(items[204], PRIORITIES);
  // Only status and priority have built-in lists. The other boxes start empty but remain usable,
  // as their stored texts do not depend on a list.
  for (int id : {203, 205, 206, 207, 209}) EXPECT_TRUE(items[id].empty()) << id;
}

// The lists of the file, quoted items included; a missing Priority List
// falls back to the built-in priorities.
TEST_F(TaskEditor, TheSettingsFileFillsTheBoxes) {
  // The quoted status holds a comma and has to stay one item. Priority List is left out on purpose
  // to reach the fallback.
  write_settings(
      "[Task Defaults]\r\nStatus List=Open,\"Closed, for good\",Parked\r\nPercent List=0%,50%,100%\r\n"
      "Category List=Legal,Audit\r\nUsers=Ann,Bob\r\n");
  cm_c_task_s task = full_task("UT00001");
  std::map<int, strings> items;
  edit(&task, {[&] {
                 for (int id : {202, 203, 204, 205, 206, 207}) items[id] = combo_items(task_page(), id);
                 show_timeline();
               },
               [&] {
                 items[209] = combo_items(timeline_page(), 209);
                 cancel();
               }});
  EXPECT_EQ(items[202], (strings{"Open", "Closed, for good", "Parked"}));
  EXPECT_EQ(items[203], (strings{"0%", "50%", "100%"}));
  EXPECT_EQ(items[204], PRIORITIES);
  EXPECT_EQ(items[205], (strings{"Audit", "Legal"})) << "a sorted box";
  // The one Users line feeds three boxes, two on the Task page and one on the Timeline page, in
  // the order of the file.
  EXPECT_EQ(items[206], (strings{"Ann", "Bob"}));
  EXPECT_EQ(items[207], (strings{"Ann", "Bob"}));
  EXPECT_EQ(items[209], (strings{"Ann", "Bob"}));
}

TEST_F(TaskEditor, WithoutACategoryListTheStoredTasksCategoriesAreOfferedOnce) {
  collaboration object;
  // Empty categories are skipped and case is ignored when looking for duplicates, with the first
  // spelling kept: Legal, legal and LEGAL give Legal, and the two Audit entries give one. Review
  // comes from another store, which shows that several stores are searched.
  for (const char* category : {"Legal", "", "legal", "Audit", "LEGAL", "Audit"}) {
    cm_c_task_s each = collab_testing::make_task({"s", "", "", "", category});
    object.stores[2].tasks.push_back(each);
  }
  object.stores[3].tasks.push_back(collab_testing::make_task({"s", "", "", "", "Review"}));
  cm_c_task_s task = full_task("UT00001");
  strings categories;
  edit(
      &task,
      {[&] {
         categories = combo_items(task_page(), 205);
         cancel();
       }},
      object.stores);
  EXPECT_EQ(categories, (strings{"Audit", "Legal", "Review"}));
}

// The Action Block group is for tasks kept with a project or a template.
TEST_F(TaskEditor, TheBlockGroupIsEnabledOnlyForProjectEntryAndTemplateTasks) {
  // The identifier's first letters decide, not the contents of the task. An empty identifier, a
  // task not yet stored, gets the group enabled.
  const struct {
    const char* id;
    bool enabled;
  } cases[] = {{"ET00001", false}, {"UT00002", false}, {"PT00003", true},
               {"FT00004", true},  {"TT00005", true},  {"", true}};
  for (const auto& c : cases) {
    cm_c_task_s task = full_task(c.id);
    std::vector<bool> states;
    edit(&task, {[&] {
                   for (int id : {208, 209, 210, 211}) states.push_back(enabled(task_page(), id));
                   cancel();
                 }});
    // All four controls of the group have to agree, so a half-enabled group fails as well.
    EXPECT_EQ(states, std::vector<bool>(4, c.enabled)) << c.id;
  }
}

// Fields of the Timeline page survive an edit of the Task page alone, and so
// does the colour no page shows.
TEST_F(TaskEditor, AnEditOfTheTaskPageAloneKeepsEveryOtherField) {
  cm_c_task_s task = full_task("PT00001");
  // A copy from before the edit is what the untouched fields are compared with, because the editor
  // writes its result into the same record.
  const cm_c_task_s before = task;
  std::string shown_subject;
  EXPECT_EQ(edit(&task, {[&] {
                           shown_subject = text_of(task_page(), 201);
                           set_text(task_page(), 201, "New subject");
                           set_text(task_page(), 202, "Waiting");
                           ok();
                         }}),
            0);
  EXPECT_EQ(shown_subject, "f0");
  EXPECT_EQ(field(task, CM_TASK_SUBJECT), "New subject");
  EXPECT_EQ(field(task, CM_TASK_STATUS), "Waiting");
  // The loop starts just after subject and status, the two fields that were changed, and covers
  // every field that follows.
  for (int which = CM_TASK_PERCENT; which < CM_TASK_FIELD_COUNT; ++which) {
    EXPECT_EQ(field(task, which), field(before, which)) << which;
  }
  EXPECT_EQ(field(task, CM_TASK_CATEGORY_COLOR), "f5");
  // The Z survives because the Timeline page was never opened. Once that page has been shown, OK
  // writes its dates anew and the letter is dropped.
  EXPECT_EQ(field(task, CM_TASK_DATE_DUE), "2026-02-01T17:00:00Z");
  EXPECT_EQ(task.field_offset[CM_TASK_SUBJECT], 3) << "the area is rebuilt";
}

TEST_F(TaskEditor, LinesAreStoredAsEscapesAndShownAsLines) {
  cm_c_task_s task = full_task("UT00001");
  std::string shown_again;
  edit(&task, {[&] {
                 // Real line breaks and a tab go in, and come out in the record as backslash
                 // escapes. A backslash that was typed is doubled, since otherwise a path
                 // containing \r or \t could not be told from an escape when it is shown again.
                 set_text(task_page(), 212, "line one\r\nline two\tend");
                 set_text(task_page(), 201, "C:\\work\\plan");
                 ok();
               }});
  EXPECT_EQ(field(task, CM_TASK_DESCRIPTION), "line one\\r\\nline two\\tend");
  EXPECT_EQ(field(task, CM_TASK_SUBJECT), "C:\\\\work\\\\plan");
  std::string subject_again;
  // The second edit changes nothing and presses OK, so it checks the whole round trip: the escapes
  // are undone for display and applied exactly once on saving.
  edit(&task, {[&] {
                 shown_again = text_of(task_page(), 212);
                 subject_again = text_of(task_page(), 201);
                 ok();
               }});
  EXPECT_EQ(shown_again, "line one\r\nline two\tend");
  EXPECT_EQ(subject_again, "C:\\work\\plan");
  EXPECT_EQ(field(task, CM_TASK_SUBJECT), "C:\\\\work\\\\plan") << "a second save doubles nothing";
}

TEST_F(TaskEditor, ADateEnteredInLocalTimeIsStoredInUtc) {
  five_hours_behind_utc();
  cm_c_task_s task = full_task("UT00001");
  std::string created_time, due_time;
  // Starts as true so that the false expected below can only come from the step having run.
  bool started_has_date = true;
  EXPECT_EQ(edit(&task, {[&] { show_timeline(); },
                         [&] {
                           HWND page = timeline_page();
                           created_time = text_of(page, 202);
                           due_time = text_of(page, 206);
                           SYSTEMTIME value{};
                           started_has_date = SendDlgItemMessageA(page, 203, DTM_GETSYSTEMTIME, 0,
                                                                  reinterpret_cast<LPARAM>(&value)) == GDT_VALID;
                           // The picker supplies the day alone, with its time left at zero; the
                           // time of day is taken from the text box beside it.
                           SYSTEMTIME day{};
                           day.wYear = 2026;
                           day.wMonth = 3;
                           day.wDay = 16;
                           SendDlgItemMessageA(page, 203, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&day));
                           set_text(page, 204, "9:30 AM");
                           // Takes the date out of the creation picker. Its time box still shows a
                           // time, but without a day the field is stored empty.
                           SendDlgItemMessageA(page, 201, DTM_SETSYSTEMTIME, GDT_NONE, 0);
                           set_text(page, 212, "a@example.com; b@example.com");
                           ok();
                         }}),
            0);
  EXPECT_EQ(created_time, "03:00 AM") << "08:00 UTC shown five hours earlier";
  EXPECT_EQ(due_time, "12:00 PM") << "17:00Z shown five hours earlier";
  EXPECT_FALSE(started_has_date);
  // 9:30 AM local time plus five hours is 14:30 UTC on the same day.
  EXPECT_EQ(field(task, CM_TASK_DATE_STARTED), "2026-03-16T14:30:00");
  EXPECT_EQ(field(task, CM_TASK_DATE_CREATED), "") << "a picker without a date empties the field";
  // The due date was not touched but still went through the page: 17:00 UTC became 12:00 PM and
  // was converted back to 17:00. It is written without the Z it came with.
  EXPECT_EQ(field(task, CM_TASK_DATE_DUE), "2026-02-01T17:00:00");
  EXPECT_EQ(field(task, CM_TASK_EMAIL), "a@example.com; b@example.com");
  EXPECT_EQ(field(task, CM_TASK_SUBJECT), "f0");
  EXPECT_EQ(field(task, CM_TASK_NOTES), "f15");
}

// Refusals keep the sheet open with the message shown; the record is left
// as it was.
TEST_F(TaskEditor, RefusedFieldsKeepTheSheetOpen) {
  // One row for each kind of refusal: a required field left empty, an unknown function code after
  // a valid one, and a text longer than the 4096 characters a record may hold.
  const struct {
    int id;
    std::string text;
    std::string message;
  } cases[] = {
      {201, "", "Field 'Subject' is required."},
      {210, "FILE_SAVE NOT_A_FUNCTION", "Function event code 'NOT_A_FUNCTION' does not exist or has a syntax error."},
      {212, std::string(4100, 'x'), "The item may contain a maximum of 4096 characters."},
  };
  for (const auto& c : cases) {
    cm_c_task_s task = full_task("PT00001");
    const cm_c_task_s before = task;
    bool still_open = false;
    EXPECT_EQ(edit(&task, {[&] {
                             set_text(task_page(), c.id, c.text);
                             ok();
                           },
                           [&] {
                             // Runs after the refused OK. Cancelling is needed for the editor call
                             // to return, and it is why the answer is ERROR_CANCEL.
                             still_open = window(EDIT_TASK) != nullptr;
                             cancel();
                           }}),
              ERROR_CANCEL)
        << c.id;
    EXPECT_TRUE(still_open) << c.id;
    EXPECT_NE(platform::ui_last_box_text().find(c.message), std::string::npos) << platform::ui_last_box_text();
    // The whole record is compared byte by byte, so a partly written field or a moved offset would
    // show even if every text still read the same.
    EXPECT_EQ(std::memcmp(&task, &before, sizeof task), 0) << c.id;
  }
}

TEST_F(TaskEditor, ATimelineTextThatDoesNotFitIsRefused) {
  cm_c_task_s task = full_task("UT00001");
  bool still_open = false;
  // Each text fits by itself, but the limit is for the record as a whole: 3000 and 1500 characters
  // make 4500, above 4096. The first page is accepted on the switch, and the excess is found only
  // when OK adds the second.
  edit(&task, {[&] { set_text(task_page(), 212, std::string(3000, 'd')); },
               [&] { show_timeline(); },
               [&] {
                 set_text(timeline_page(), 214, std::string(1500, 'n'));
                 ok();
               },
               [&] {
                 still_open = window(EDIT_TASK) != nullptr;
                 cancel();
               }});
  EXPECT_TRUE(still_open);
  EXPECT_NE(platform::ui_last_box_text().find("maximum of 4096 characters"), std::string::npos);
}

// The "..." button opens the function picker over the block list; its
// choice replaces the list.
TEST_F(TaskEditor, ThePickerChoosesTheBlockedFunctions) {
  cm_c_task_s task = full_task("PT00001");
  strings picked;
  constexpr char PICKER[] = "Set Events That Task Blocks";
  // The message is posted, not sent. The picker is modal, so sending would hold this step until
  // the picker closed, and the steps that work and close it could not run.
  EXPECT_EQ(edit(&task, {[&] { PostMessageA(task_page(), WM_COMMAND, 211, 0); },
                         [&] { picked = list_items(window(PICKER), 303); },
                         [&] {
                           HWND picker = window(PICKER);
                           // Selects the only entry and presses button 102, which takes it off the
                           // list. Confirming the picker then leaves an empty block list.
                           SendDlgItemMessageA(picker, 303, LB_SETCURSEL, 0, 0);
                           press(picker, 102);
                         },
                         [&] { press(window(PICKER), IDOK); },
                         [&] { ok(); }}),
            0);
  // The picker shows function codes, not names: the stored FILE_SAVE appears as 5002.
  EXPECT_EQ(picked, (strings{"5002"}));
  EXPECT_EQ(field(task, CM_TASK_BLOCK_ACTIONS), "");
}

// ---- Stored tasks ----

class StoredTask : public TaskEditor {
 protected:
  void SetUp() override {
    TaskEditor::SetUp();
    cm_c_task_s task = full_task("UT");
    // Only the prefix UT is passed in. The add completes the identifier in the record, which is
    // why it is copied out after this call and not before.
    ASSERT_EQ(object.data_store_task_add("UT", &task), 0);
    ASSERT_EQ(object.data_store_save(CM_LOCATION_USER), 0);
    id = task.task_id;
  }
  void TearDown() override {
    // The stores held by this object are dropped first, and a fresh object then deletes the task,
    // so the removal does not depend on what a test left in memory.
    object.data_store_destroy_all();
    collaboration cleaner;
    cleaner.data_store_task_delete(id.c_str());
    TaskEditor::TearDown();
  }
  cm_c_task_s reread() {
    // Reading through a new object shows what was saved, not what the edited object still holds.
    collaboration reader;
    cm_c_task_s task{};
    EXPECT_EQ(reader.data_store_task_get(id.c_str(), &task), 0);
    return task;
  }
  collaboration object;
  std::string id;
};

TEST_F(StoredTask, EditingByIdentifierSavesTheChange) {
  // Editing by identifier puts the identifier in the caption, and windows are found by caption.
  // The page helpers above look for the plain "Edit Task", so the page is fetched here directly.
  const std::string caption = "Edit Task " + id;
  const int result = run(caption.c_str(),
                         {[&] {
                           HWND page = reinterpret_cast<HWND>(
                               SendMessageA(window(caption.c_str()), PSM_INDEXTOHWND, 0, 0));
                           set_text(page, 201, "Edited");
                           press_sheet(caption.c_str(), PSBTN_OK);
                         }},
                         [&] { return object.task_edit(id.c_str()); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(field(reread(), CM_TASK_SUBJECT), "Edited");
}

TEST_F(StoredTask, ACancelledEditStoresNothing) {
  const std::string caption = "Edit Task " + id;
  const int result = run(caption.c_str(),
                         {[&] {
                           HWND page = reinterpret_cast<HWND>(
                               SendMessageA(window(caption.c_str()), PSM_INDEXTOHWND, 0, 0));
                           set_text(page, 201, "Not kept");
                           press_sheet(caption.c_str(), PSBTN_CANCEL);
                         }},
                         [&] { return object.task_edit(id.c_str()); });
  EXPECT_EQ(result, ERROR_CANCEL);
  // The subject is still the one stored in SetUp, so a cancelled edit does not reach the store
  // even though the page had been changed.
  EXPECT_EQ(field(reread(), CM_TASK_SUBJECT), "f0");
}

TEST_F(StoredTask, EditingWithoutOrWithAMissingIdentifier) {
  EXPECT_EQ(static_cast<uint32_t>(object.task_edit("")), 0x82100000u);
  EXPECT_NE(platform::ui_last_box_text().find("Field 'Task ID' is required."), std::string::npos);
  // For an unknown identifier only a negative answer is required; the message is what tells this
  // case from the empty identifier above.
  EXPECT_LT(object.task_edit("UT09999"), 0);
  EXPECT_NE(platform::ui_last_box_text().find("Task UT09999 not found."), std::string::npos)
      << platform::ui_last_box_text();
}

TEST_F(StoredTask, TheBlockNoticeShowsTheTask) {
  // A null identifier and an unknown one give separate codes. Both calls are made without steps,
  // so they must return without opening the notice.
  EXPECT_EQ(static_cast<uint32_t>(object.task_block_notify(nullptr, nullptr)), 0x80000001u);
  EXPECT_EQ(static_cast<uint32_t>(object.task_block_notify("UT09999", nullptr)), 0x80000002u);
  std::map<int, std::string> shown;
  const char* caption = "Save Blocked";
  const int result = run(caption,
                         {[&] {
                           // The notice is read control by control before OK closes it. Since
                           // full_task numbers its texts by field, f7 in control 207 and f9 in
                           // control 212 show that each control is tied to the right field.
                           for (int control : {201, 202, 203, 207, 212}) shown[control] = text_of(window(caption), control);
                           press(window(caption), IDOK);
                         }},
                         [&] { return object.task_block_notify(id.c_str(), caption); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(shown[201], "f0");
  EXPECT_EQ(shown[202], "f1");
  EXPECT_EQ(shown[203], "f2");
  EXPECT_EQ(shown[207], "f7");
  EXPECT_EQ(shown[212], "f9");
}

}  // namespace
