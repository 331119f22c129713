// Notifications from the user's side: creation for a chosen location, the
// one-page editor, the manager of every store's notifications and the
// pop-up that shows one.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Collaboration/core/collab_strings.h"
#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Collaboration/core/record_forms.h"
#include "FrameWork/Collaboration/editors/editor_support.h"
#include "FrameWork/Collaboration/editors/func_page.h"
#include "FrameWork/Collaboration/editors/location_page.h"
#include "FrameWork/Dialog/controls/time_combo_dlg.h"
#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "FrameWork/Support/strings/xstring_segment.h"
#include "FrameWork/Support/strings/xstring_syntax.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/menu_static.h"

namespace {

using collab_editors::FAILED_CONTROL;

// Edits, lists and shows cm_c_alert_s records, whose texts lie in one text area and are found
// through field_offset. A new notification gets a location, an owner and a creation time, goes
// through the editor page and is then added to a store; an existing one is read, edited and
// updated by its ID. The manager's grid is filled from the object's stores and sends its buttons
// back to the same object's methods. The pop-up works on a local copy read from a store.
constexpr char NOTIFY_EDITOR_TEMPLATE[] = "NotifyEdit02Dlg";
constexpr char NOTIFY_MANAGER_TEMPLATE[] = "NotifyEdit01Dlg";
constexpr char POPUP_TEMPLATE[] = "NotifyPopup01Dlg";
constexpr char NOTIFY_EVENTS_TITLE[] = "Set Events for Notification";
constexpr char EMAIL_MODE[] = "Post-Process Email";
constexpr int SUBJECT = 201, OWNER = 202, NOTIFY_EVENTS = 203, NOTIFY_PICKER = 204, TEXT = 205, EMAIL = 206, DATE = 208,
              TIME = 209, USER_DATA = 210, MODE = 220;
// Lengths without the terminator; the buffers made from them add room for it.
constexpr int EVENTS_SIZE = 255, EVENT_WORD_SIZE = 127, MODE_SIZE = 1023, EMAIL_SIZE = 1023, TIME_SIZE = 255;
constexpr int DS_TIME_HHMM_12 = 0x1000010;
constexpr int BAD_EVENT = static_cast<int>(0x800000D2u);
// In this and the next two codes the low byte equals a control id of the editor: 0xD0 is 208
// (DATE), 0xCE is 206 (EMAIL) and 0xDC is 220 (MODE).
constexpr int DATE_TOO_LONG = static_cast<int>(0x800000D0u);
constexpr int EMAIL_WITHOUT_ADDRESS = static_cast<int>(0x800000CEu);
constexpr int ADDRESS_WITHOUT_EMAIL = static_cast<int>(0x800000DCu);
constexpr int MSG_EMAIL_NEEDS_ADDRESS = 1031, MSG_ADDRESS_NEEDS_EMAIL = 1032;

// ---- Editor ----

class cm_alert_page_a : public time_combo_dlg {
 public:
  explicit cm_alert_page_a(cm_c_alert_s* alert) : alert(alert) {}

  int load() override {
    tc_set(SUBJECT, field(CM_ALERT_SUBJECT));
    // Only this text is kept in escape form. It is converted here and converted back by the escape
    // argument in rebuild, so the two must change together.
    tc_set(TEXT, collab_editors::from_escape(field(CM_ALERT_NOTIFY_TEXT)).c_str());
    tc_set(NOTIFY_EVENTS, field(CM_ALERT_EVENTS));
    cb_load_list(collab_editors::module(), MODE, collab_strings::MODE_FIRST);
    tc_set(MODE, field(CM_ALERT_MODE));
    tc_set(EMAIL, field(CM_ALERT_EMAIL));
    tc_set(OWNER, field(CM_ALERT_OWNER));
    add_combo(TIME);
    collab_editors::show_date(this, DATE, TIME, field(CM_ALERT_DATE_CREATED));
    tc_set(USER_DATA, field(CM_ALERT_USER_DATA));
    return 1;
  }

  int action() override {
    if (c_id != NOTIFY_PICKER) return 0;
    const int result = collab_editors::pick_functions(this, NOTIFY_EVENTS, NOTIFY_EVENTS_TITLE);
    // Cancelling the picker leaves the page open without an error.
    return result < 0 && result != ERROR_CANCEL ? result : 0;
  }

  // rebuild discards the old text before it checks the new one, so a refusal halfway would leave a
  // partly filled record. The whole structure is saved and restored, because the offsets are only
  // right together with the text area they were made for.
  int validate() override {
    cm_c_alert_s before;
    std::memcpy(&before, alert, sizeof before);
    const int result = rebuild();
    if (result != 0) std::memcpy(alert, &before, sizeof before);
    return result;
  }

  cm_c_alert_s* alert;

 private:
  const char* field(int which) const { return collaboration::alert_field(alert, which); }

  int store(record_forms::area_pool& area, int id, const char* label, int which, bool escape = false) {
    return collab_editors::store_control(this, area, id, label, &alert->field_offset[which], escape);
  }

  // Writes the record afresh from the controls, checking as it goes, and returns at the first
  // failure. Restoring the record is left to validate, so call it only from there.
  int rebuild() {
    record_forms::area_pool area(alert->text_area, record_forms::area_pool::RESTART);
    // The old offsets point into text that is about to be overwritten, so they are cleared before
    // the first field is stored.
    for (int& offset : alert->field_offset) offset = 0;
    if (const int r = store(area, SUBJECT, "Subject", CM_ALERT_SUBJECT); r != 0) return r;
    if (const int r = store(area, TEXT, "Notify Text", CM_ALERT_NOTIFY_TEXT, true); r != 0) return r;
    // The events must all name functions.
    char events[EVENTS_SIZE + 1] = {};
    tc_get(NOTIFY_EVENTS, events, EVENTS_SIZE);
    int position = 0;
    char word[EVENT_WORD_SIZE + 2] = {};
    // Takes the words one by one, with position carrying the place from call to call, and stops at
    // the first that names no function, which the message then shows. A text without words passes,
    // so events are optional.
    while (xString::next_word(events, word, &position, EVENT_WORD_SIZE + 2) >= 0) {
      int id = 0;
      if (menu_static::find_function(word, &id, nullptr) < 0) {
        mb::ok(collab_editors::module(), collab_strings::MSG_BAD_FUNCTION_CODE, word);
        return BAD_EVENT;
      }
    }
    if (const int r = store(area, NOTIFY_EVENTS, "Events", CM_ALERT_EVENTS); r != 0) return r;
    char mode[MODE_SIZE + 1] = {};
    tc_get(MODE, mode, MODE_SIZE);
    if (mode[0] == 0) return report_required_error(MODE, "Mode");
    // The comparison ignores case, so "post-process email" also counts as the e-mail mode.
    const bool email_mode = collab_editors::same_no_case(mode, EMAIL_MODE);
    if (const int r = store(area, MODE, "Mode", CM_ALERT_MODE); r != 0) return r;
    char email[EMAIL_SIZE + 1] = {};
    tc_get(EMAIL, email, EMAIL_SIZE);
    bool has_email = false;
    // An empty address is allowed at this point and skips the syntax check; whether one is needed
    // is decided at the end.
    if (email[0] != 0) {
      char bad[256] = {};
      if (xString::is_valid_email_address_syntax_list(email, bad) < 0) return report_syntax_error(EMAIL, "Email Address");
      has_email = true;
    }
    if (const int r = store(area, EMAIL, "Email", CM_ALERT_EMAIL); r != 0) return r;
    if (const int r = store(area, OWNER, "Owner", CM_ALERT_OWNER); r != 0) return r;
    const std::string created = collab_editors::read_date(this, DATE, TIME);
    if (const int r = collab_editors::put_text(area, created.c_str(), DATE_TOO_LONG,
                                               &alert->field_offset[CM_ALERT_DATE_CREATED]);
        r != 0)
      return r;
    if (const int r = store(area, USER_DATA, "User Data", CM_ALERT_USER_DATA); r != 0) return r;
    // The e-mail mode and an address must come together or both be absent. The e-mail mode with an
    // empty address gives message 1031, and another mode with an address gives 1032. The fields
    // are already stored by then, so validate's restore is what undoes them.
    if (email_mode == has_email) return 0;
    if (email_mode) {
      mb::ok(collab_editors::module(), MSG_EMAIL_NEEDS_ADDRESS);
      return EMAIL_WITHOUT_ADDRESS;
    }
    mb::ok(collab_editors::module(), MSG_ADDRESS_NEEDS_EMAIL);
    return ADDRESS_WITHOUT_EMAIL;
  }
};

// ---- Pop-up ----

class cm_alert_page_d : public dialog_page {
 public:
  cm_alert_page_d(const cm_c_alert_s* alert, int may_cancel) : alert(alert), may_cancel(may_cancel) {}
  int load() override {
    tc_set(201, collaboration::alert_field(alert, CM_ALERT_SUBJECT));
    tc_set(205, collab_editors::from_escape(collaboration::alert_field(alert, CM_ALERT_NOTIFY_TEXT)).c_str());
    if (may_cancel == 0) {
      ctrl_hide(win::IDOK);
      bc_set_text(win::IDCANCEL, "Close");
    }
    return 1;
  }
  const cm_c_alert_s* alert;
  int may_cancel;
};

}  // namespace

// ---- Manager ----

namespace {

constexpr int ALERT_GRID = 201;
// Positions, headings and flags run in parallel: six columns and then a closing entry of 0 or an
// empty text. A new column needs an entry in each of the three arrays and a matching part in
// fill_rows.
constexpr int ALERT_POSITIONS[] = {35, 110, 170, 310, 360, 405, 0};
const char* const ALERT_HEADINGS[] = {"Location", "Event", "Subject", "Text", "Owner", "ID", ""};
constexpr uint32_t ALERT_FLAGS[] = {0x20410, 0x20410, 0x20410, 0x20410, 0x20410, 0x20410, 0};

}  // namespace

// The manager's page. It reads the object's stores directly but makes changes through the object's
// methods, so the object must outlive the page.
class cm_alert_page_c : public collab_editors::grid_page {
 public:
  // ID_COLUMN counts from 0, so 5 is the sixth heading, "ID". It must follow if the columns are
  // moved, because Edit and Remove take the record's ID from that column.
  static constexpr int GRID = ALERT_GRID, NEW = 202, EDIT = 203, REMOVE = 204, ID_COLUMN = 5;

  explicit cm_alert_page_c(collaboration* object)
      : grid_page({GRID, ALERT_POSITIONS, ALERT_HEADINGS, ALERT_FLAGS}), stores(object->stores), object(object) {}

  int action() override {
    switch (c_id) {
      case GRID:
        if (c_ac == DCN_SELECT_CHANGE) selection_changed();
        // A double click on a row does the same as the Edit button.
        return c_ac == DCN_DOUBLE_CLICK_SELECT ? edit_selected() : 0;
      case EDIT:
        return edit_selected();
      case NEW: {
        if (const int r = object->notify_new(0); r < 0) return r;
        // The selection is read before refill starts, as the argument is evaluated first, so the
        // row number comes from the old list.
        refill(dc_ctrl::get_row_selection(hw_page, GRID));
        return 0;
      }
      case REMOVE:
        return remove_selected();
      default:
        return 0;
    }
  }

  cm_data_store_s* stores;
  collaboration* object;

 private:
  void fill_rows() override {
    // Location numbers are one higher than the store's index, hence the minus 1 below.
    for (int location = CM_LOCATION_GLOBAL; location <= CM_LOCATION_TEMPLATE; ++location)
      for (const cm_c_alert_s& alert : stores[location - 1].alerts) {
        // An empty ID marks a slot that holds no notification.
        if (alert.alert_id[0] == 0) continue;
        std::string row = stores[location - 1].name;
        // Tabs separate the columns, so the order here must match the headings: event, subject,
        // text and owner, after the location and before the ID.
        for (int which : {CM_ALERT_EVENTS, CM_ALERT_SUBJECT, CM_ALERT_NOTIFY_TEXT, CM_ALERT_OWNER})
          row += "\t" + collab_editors::shortened(collaboration::alert_field(&alert, which), 512);
        // Added in full, unlike the fields above that are cut at 512, because the ID is read back
        // from the row to find the record.
        row += "\t" + record_forms::fixed_text(alert.alert_id);
        // A failed insertion ends the whole filling, not just this store's part.
        if (dc_ctrl::add_string(hw_page, GRID, row.c_str(), 0) < 0) return;
      }
  }
  void selection_changed() override {
    const bool any = dc_ctrl::get_row_selection(hw_page, GRID) >= 0;
    // Edit and Remove need a row to work on; a negative selection means there is none.
    for (int id : {EDIT, REMOVE}) any ? ctrl_enable(id) : ctrl_disable(id);
  }
  int edit_selected() {
    return on_selected(ID_COLUMN, [&](const char* id) { return object->notify_edit(id); });
  }
  int remove_selected() {
    return on_selected(ID_COLUMN, [&](const char* id) { return object->data_store_alert_delete(id); });
  }
};

// ---- Members ----

int collaboration::notify_edit(const char* title, cm_c_alert_s* alert) {
  return collab_editors::run_sheet(title, {{new cm_alert_page_a(alert), NOTIFY_EDITOR_TEMPLATE}});
}

int collaboration::notify_edit(const char* id) {
  // edit_stored receives three steps for the given ID: reading the record from its store, editing
  // it in the sheet, and writing it back under the record's own ID.
  return collab_editors::edit_stored<cm_c_alert_s>(
      this, id, "Notification ID", [&](cm_c_alert_s* alert) { return data_store_alert_get(id, alert); },
      [&](cm_c_alert_s* alert) {
        char title[64] = {};
        // The precision limits the read to the size of alert_id, so the ID may fill its field
        // without a terminator. snprintf cuts the title to fit 64 characters.
        std::snprintf(title, sizeof title, "Edit Notification %.*s", static_cast<int>(sizeof alert->alert_id),
                      alert->alert_id);
        return notify_edit(title, alert);
      },
      [&](cm_c_alert_s* alert) { return data_store_alert_update(alert->alert_id, alert, 1); });
}

int collaboration::notify_new(int function) {
  cm_location place;
  int chosen = 0;
  if (const int r = collab_editors::choose_new_location(function, collab_editors::NOTIFY_FUNCTIONS, "New Notification",
                                                        CM_TYPE_NOTIFICATION, "collaboration::notify_new", &place,
                                                        &chosen);
      r < 0)
    return r;
  cm_c_alert_s alert{};
  // Owner and creation time are put in before the editor opens, so its page shows them as ordinary
  // fields that the user can change.
  record_forms::area_pool area(alert.text_area, record_forms::area_pool::RESTART);
  const std::string owner = collab_editors::user_display_name(), now = collab_editors::utc_now_z();
  alert.field_offset[CM_ALERT_OWNER] = area.put(owner.c_str());
  alert.field_offset[CM_ALERT_DATE_CREATED] = area.put(now.c_str());
  // Both arrays are indexed by the chosen location, which counts from 1; entry 0 only fills the
  // gap. Choice 2, for instance, gives "UA" and "New User Notification".
  static const char* const prefixes[] = {"", "EA", "UA", "PA", "FA"};
  static const char* const titles[] = {"", "New Enterprise Wide Notification", "New User Notification",
                                       "New Notification for Project", "New Notification for Project Entry"};
  // A cancelled or failed edit returns here, before anything is added to a store.
  if (const int r = notify_edit(titles[chosen], &alert); r < 0) return r;
  if (chosen <= CM_LOCATION_PROJECT)
    if (const int r = data_store_alert_add(prefixes[chosen], &alert); r < 0) return r;
  return 0;
}

int collaboration::notify_new_popup(const win::POINT* point) {
  return menu_static::present_popup_menu(collab_editors::module(), "CollaborationNotifyNewPopup", point, 0);
}

int collaboration::notify_manager() {
  const int result = collab_editors::run_page(new cm_alert_page_c(this), NOTIFY_MANAGER_TEMPLATE, nullptr);
  return result < 0 ? result : 0;
}

int collaboration::notify_list() {
  // The stores have to be open before the manager starts, since its grid is filled straight from
  // them.
  collab_editors::open_listed_stores(this);
  notify_manager();
  return 0;
}

int collaboration::notify_popup(const char* id, const char* caption, int may_cancel) {
  if (id == nullptr || id[0] == 0) return static_cast<int>(0x80000001u);
  cm_c_alert_s alert{};
  const int read = data_store_alert_get(id, &alert);
  // Done before the read result is examined, so the location is released on failure too. The
  // pop-up can still run afterwards because its texts are in the local record.
  collab_editors::release_location_of(this, id);
  if (read < 0) return static_cast<int>(0x80000002u);
  const int result = collab_editors::run_page(new cm_alert_page_d(&alert, may_cancel), POPUP_TEMPLATE, caption);
  // With may_cancel 0 the only button left is "Close", so the result carries no decision and 0 is
  // returned.
  return may_cancel != 0 ? result : 0;
}

int collaboration::notification_templates() { return 0; }
