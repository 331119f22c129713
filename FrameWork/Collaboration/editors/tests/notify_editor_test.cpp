// Notifications offscreen: the editor's refusals and what it stores, new
// notifications by location, the manager's rows and the pop-up's buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FrameWork/Collaboration/editors/tests/editor_fixture.h"
#include "FrameWork/Collaboration/store/tests/store_fixture.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/sysman.h"

using namespace editor_testing;

namespace {

constexpr char NEW_USER[] = "New User Notification";
constexpr char NOTIFICATION_LIST[] = "Notification List";

// The controls live on the page inside the property sheet, so their identifiers are looked up on
// this handle, while OK and Cancel are pressed on the sheet found by its caption. It works only
// from a step that runs while the sheet is open.
HWND editor_page(const char* caption) {
  return reinterpret_cast<HWND>(SendMessageA(window(caption), PSM_INDEXTOHWND, 0, 0));
}

// Tests drive the shared object through its dialogs and then check what reached the user store.
// Identifiers are numbered from UA00001, which the tests count on when they read alerts back.
class Notifications : public UserStoreTest {
 protected:
  // A new user notification with the controls set as given, then OK.
  int create(const std::map<int, std::string>& controls, std::vector<std::function<void()>> after = {}) {
    // The first step fills the page and presses OK. The steps in "after" follow it, so they are
    // meant for an OK that was refused and left the sheet open; they have to close it or
    // notify_new does not return.
    std::vector<std::function<void()>> steps = {[=] {
      HWND page = editor_page(NEW_USER);
      for (const auto& [id, text] : controls) set_text(page, id, text);
      press_sheet(NEW_USER, PSBTN_OK);
    }};
    for (auto& step : after) steps.push_back(step);
    return run(NEW_USER, steps, [&] { return object.notify_new(10226); });
  }
  cm_c_alert_s stored(const char* id) {
    // A separate object does the reading, so the result comes from what was stored and not from
    // the stores that the edited object holds. If the read fails, the expectation reports the
    // identifier and a zeroed alert is returned.
    collaboration reader;
    cm_c_alert_s alert{};
    EXPECT_EQ(reader.data_store_alert_get(id, &alert), 0) << id;
    return alert;
  }
  void add_user_alerts(const strings& subjects) {
    collaboration adder;
    for (const std::string& subject : subjects) {
      // Only the prefix "UA" is passed to the add; the numbers are given in order, so two subjects
      // become UA00001 and UA00002. A failed ASSERT leaves this helper only, and the calling test
      // goes on.
      cm_c_alert_s alert = collab_testing::make_alert({"FILE_SAVE", "Pre-Process Popup", subject, "text"});
      ASSERT_EQ(adder.data_store_alert_add("UA", &alert), 0);
    }
  }
};

TEST_F(Notifications, ANewUserNotificationIsStoredAsEdited) {
  // These are filled by the step while the dialog is up and compared after run returns, when the
  // controls no longer exist.
  std::string owner_shown, mode_shown;
  strings modes;
  bool has_date = false;
  EXPECT_EQ(run(NEW_USER,
                {[&] {
                  HWND page = editor_page(NEW_USER);
                  owner_shown = text_of(page, 202);
                  modes = combo_items(page, 220);
                  SYSTEMTIME value{};
                  // The picker answers GDT_VALID only when it holds a date, which tells a
                  // filled-in creation time from a picker left without one.
                  has_date = SendDlgItemMessageA(page, 208, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&value)) ==
                             GDT_VALID;
                  set_text(page, 201, "Before saving");
                  set_text(page, 205, "Check the totals\r\nand the dates");
                  set_text(page, 203, "FILE_SAVE  EDIT_COPY");
                  // The mode is typed in a different case from the list item. It is kept as typed,
                  // yet still counts as an email mode, since the addresses below are accepted with
                  // it.
                  set_text(page, 220, "post-process EMAIL");
                  set_text(page, 206, "a@example.com;b@example.com");
                  press_sheet(NEW_USER, PSBTN_OK);
                }},
                [&] { return object.notify_new(10226); }),
            0);
  EXPECT_EQ(modes, (strings{"Pre-Process Popup", "Post-Process Popup", "Post-Process Email"}));
  char name[256] = {}, domain[256] = {}, display[256] = {};
  sysman::get_user_name(name, domain, display);
  // The owner defaults to the display name and falls back to the account name where the system has
  // no display name.
  EXPECT_EQ(owner_shown, display[0] != 0 ? display : name);
  EXPECT_TRUE(has_date) << "the creation time is shown";
  const cm_c_alert_s alert = stored("UA00001");
  EXPECT_EQ(field(alert, CM_ALERT_SUBJECT), "Before saving");
  // Line breaks are stored as the four characters backslash, r, backslash, n, so the text stays on
  // one line in the store.
  EXPECT_EQ(field(alert, CM_ALERT_NOTIFY_TEXT), "Check the totals\\r\\nand the dates");
  EXPECT_EQ(field(alert, CM_ALERT_EVENTS), "FILE_SAVE  EDIT_COPY");
  EXPECT_EQ(field(alert, CM_ALERT_MODE), "post-process EMAIL");
  EXPECT_EQ(field(alert, CM_ALERT_EMAIL), "a@example.com;b@example.com");
  // A date such as 2026-01-10T08:00:00 has 19 characters; a trailing Z would make it 20.
  EXPECT_EQ(field(alert, CM_ALERT_DATE_CREATED).size(), 19u) << "entered dates carry no zone letter";

  // The pop-up shows the text as lines again; without the flag only "Close".
  std::string text_shown, close_text;
  bool ok_visible = true;
  const char* caption = "Before Save";
  EXPECT_EQ(run(caption,
                {[&] {
                  text_shown = text_of(window(caption), 205);
                  ok_visible = IsWindowVisible(GetDlgItem(window(caption), IDOK)) != 0;
                  close_text = text_of(window(caption), IDCANCEL);
                  press(window(caption), IDCANCEL);
                }},
                [&] { return object.notify_popup("UA00001", caption, 0); }),
            0);
  // The stored escapes have been turned back into real line breaks for display.
  EXPECT_EQ(text_shown, "Check the totals\r\nand the dates");
  EXPECT_FALSE(ok_visible);
  EXPECT_EQ(close_text, "Close");
  // The last argument decides whether the pressed button matters. With 0 above, closing by
  // IDCANCEL still answered 0; with 1 the same button answers ERROR_CANCEL.
  EXPECT_EQ(run(caption, {[&] { press(window(caption), IDCANCEL); }},
                [&] { return object.notify_popup("UA00001", caption, 1); }),
            ERROR_CANCEL)
      << "with the flag the dialog's answer";
  // Codes with the top bit set are negative as int, hence the cast before comparing. An empty
  // identifier and an unknown one give different codes, and neither call needs a step because no
  // dialog is expected.
  EXPECT_EQ(static_cast<uint32_t>(object.notify_popup("", nullptr, 1)), 0x80000001u);
  EXPECT_EQ(static_cast<uint32_t>(object.notify_popup("UA00077", nullptr, 1)), 0x80000002u);
}

// Each refusal keeps the editor open with its message; nothing is stored.
TEST_F(Notifications, TheEditorRefusesWhatDoesNotAgree) {
  // Each row breaks one rule. The email rules work both ways: an email mode needs an address, and
  // an address needs an email mode. In the last row FILE_SAVE is valid, so the message has to name
  // NO_SUCH, the code that failed.
  const struct {
    std::map<int, std::string> controls;
    const char* message;
  } cases[] = {
      {{{201, ""}, {220, "Pre-Process Popup"}}, "Field 'Subject' is required."},
      {{{201, "s"}, {220, "Post-Process Email"}}, "If a Notify Mode is set to email then at least one email must is set."},
      {{{201, "s"}, {220, "Pre-Process Popup"}, {206, "x@example.com"}},
       "If a email is set to email then the mode must be set to email notify."},
      {{{201, "s"}, {220, "Pre-Process Popup"}, {203, "FILE_SAVE NO_SUCH"}},
       "Function event code 'NO_SUCH' does not exist or has a syntax error."},
  };
  for (const auto& c : cases) {
    bool still_open = false;
    // The added step runs after the refused OK. It records that the sheet is still there and then
    // cancels it, which is why the result is ERROR_CANCEL and not an error of the refused field.
    EXPECT_EQ(create(c.controls, {[&] {
                                    still_open = window(NEW_USER) != nullptr;
                                    press_sheet(NEW_USER, PSBTN_CANCEL);
                                  }}),
              ERROR_CANCEL)
        << c.message;
    EXPECT_TRUE(still_open) << c.message;
    EXPECT_NE(platform::ui_last_box_text().find(c.message), std::string::npos) << platform::ui_last_box_text();
  }
  // Checked once after the loop: since the user file does not exist at all, none of the refused
  // attempts can have written it.
  EXPECT_FALSE(std::filesystem::exists(user_file)) << "nothing was stored";
}

TEST_F(Notifications, EmptyEventsTextAndOwnerAreAccepted) {
  // The owner box comes up filled in, so it has to be emptied explicitly here to show that a blank
  // owner is stored as blank and not replaced by the default.
  EXPECT_EQ(create({{201, "Only a subject"}, {202, ""}, {205, ""}, {220, "Post-Process Popup"}}), 0);
  const cm_c_alert_s alert = stored("UA00001");
  EXPECT_EQ(field(alert, CM_ALERT_OWNER), "");
  EXPECT_EQ(field(alert, CM_ALERT_EVENTS), "");
  EXPECT_EQ(field(alert, CM_ALERT_NOTIFY_TEXT), "");
}

TEST_F(Notifications, NewNotificationRefusalsAndTheProjectEntry) {
  // A project is open but no entry is available yet, which is the one condition that the first
  // refusals depend on.
  scope.open_project("/work/r.pqp");
  EXPECT_EQ(static_cast<uint32_t>(object.notify_new(10224)), 0x82100000u);
  EXPECT_NE(platform::ui_last_box_text().find("Request requires project entry to be available."), std::string::npos);
  // The silent parameter suppresses the message box only. The refusal code stays the same, so a
  // caller can still tell why nothing opened.
  char silent[] = "Silent: Yes";
  support::app()->c_function_params = silent;
  const uint64_t boxes = platform::ui_box_count();
  EXPECT_EQ(static_cast<uint32_t>(object.notify_new(10224)), 0x82100000u);
  EXPECT_EQ(platform::ui_box_count(), boxes);
  // The pointer refers to an array local to this test, so it has to be cleared before the array
  // goes out of scope.
  support::app()->c_function_params = nullptr;
  EXPECT_EQ(static_cast<uint32_t>(object.notify_new(10221)), 0xC6000001u);

  // With a source that names an entry, the function code refused above now opens its editor. The
  // source is set for the whole process and is therefore taken away again once the editor has
  // closed.
  collab_app::set_project_entry_source([] { return "Main.htm"; });
  const char* caption = "New Notification for Project Entry";
  EXPECT_EQ(run(caption,
                {[&] {
                  set_text(editor_page(caption), 201, "Entry note");
                  set_text(editor_page(caption), 220, "Pre-Process Popup");
                  press_sheet(caption, PSBTN_OK);
                }},
                [&] { return object.notify_new(10224); }),
            0);
  collab_app::set_project_entry_source(nullptr);
  // Stores are indexed by location minus one. The editor answered 0, yet the store for project
  // entries holds no alert, so success here does not mean that the notification was kept.
  EXPECT_EQ(object.stores[CM_LOCATION_PROJECT_ENTRY - 1].alerts.size(), 0u) << "kept in no store";
  EXPECT_EQ(collaboration::notification_templates(), 0);
}

// Removing the last row selects the new last; removing the only row leaves
// nothing selected and Edit and Remove disabled.
TEST_F(Notifications, TheManagerListsAndRemoves) {
  add_user_alerts({"One", "Two"});
  strings rows;
  int after_first = -2, after_second = -2;
  std::vector<bool> buttons;
  // Builds a step that removes one row. The row is selected first because the Remove command,
  // control 204, takes no row of its own. SendMessage returns after the command is handled, so the
  // next step already sees the new list.
  auto remove_row = [](int row) {
    return [row] {
      dc_ctrl::set_row_selection(window(NOTIFICATION_LIST), 201, row);
      SendMessageA(window(NOTIFICATION_LIST), WM_COMMAND, 204, 0);
    };
  };
  EXPECT_EQ(run(NOTIFICATION_LIST,
                {[&] {
                   // The rows are read before anything is removed; the later steps change the same
                   // list.
                   for (int row = 0; row < dc_ctrl::get_row_count(window(NOTIFICATION_LIST), 201); ++row) {
                     char text[1024] = {};
                     dc_ctrl::get_row_text(window(NOTIFICATION_LIST), 201, row, text, 0);
                     rows.push_back(text);
                   }
                 },
                 remove_row(1), [&] { after_first = dc_ctrl::get_row_selection(window(NOTIFICATION_LIST), 201); },
                 remove_row(0),
                 [&] {
                   after_second = dc_ctrl::get_row_selection(window(NOTIFICATION_LIST), 201);
                   // Controls 203 and 204 are the Edit and Remove buttons, read while the list is
                   // empty and before OK closes the dialog.
                   for (int id : {203, 204}) buttons.push_back(enabled(window(NOTIFICATION_LIST), id));
                   press(window(NOTIFICATION_LIST), IDOK);
                 }},
                [&] { return object.notify_list(); }),
            0);
  // Columns are separated by tabs. The two tabs in a row are an empty column, because these alerts
  // have no address, and the identifier comes last. The mode given to make_alert does not appear.
  EXPECT_EQ(rows, (strings{"User\tFILE_SAVE\tOne\ttext\t\tUA00001", "User\tFILE_SAVE\tTwo\ttext\t\tUA00002"}));
  EXPECT_EQ(after_first, 0);
  EXPECT_LT(after_second, 0);
  EXPECT_EQ(buttons, (std::vector<bool>{false, false}));
}

}  // namespace
