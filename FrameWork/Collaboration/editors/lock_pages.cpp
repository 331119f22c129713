// The project lock's pages: the lock page (hard lock, event boxes, events,
// expiry, locker, notes, colour and access code), the unlock and pass-code
// pages, the sign-off page and the lock's notice, which is shown when a
// locked function is invoked or a hard-locked project is opened.
#include <cstring>
#include <string>

#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Collaboration/core/record_forms.h"
#include "FrameWork/Collaboration/editors/editor_support.h"
#include "FrameWork/Collaboration/core/collab_strings.h"
#include "FrameWork/Collaboration/editors/func_page.h"
#include "FrameWork/Dialog/controls/color_combo.h"
#include "FrameWork/Dialog/controls/time_combo_dlg.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/field_text.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/parameter.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_search.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/ui/color_palette.h"
#include "FrameWork/Support/ui/menu_static.h"
#include "Platform/win/gdi.h"
#include "Platform/win/images.h"

namespace {

// Runs dialogs over a cm_lock_info_s record. The lock and unlock commands first pass
// check_lock_project, then load the record from the project's data store into a local variable,
// hand it to a page and save only when the page returns 0. Locking a project whose record holds an
// Authority first runs cm_unlock_page in pass-code mode, and the accepted code travels on to
// cm_lock_page. Unlocking saves an empty record. The notice page works on its own copy and stores
// nothing.
constexpr char NOTICE_TEMPLATE[] = "Lock03Dlg";
constexpr char NOTICE_BITMAP[] = "LOCK_INFO_01";
constexpr int PICTURE = 201, FUNCTIONS = 202, BY = 203, UNTIL = 204, NOTES = 205;
// "MM/DD/YYYY at hh:mm:ss AM".
constexpr int DATE_AT_TIME_12 = 0x03000031;


// The locked functions and the description of the one function they name
// (none for several).
std::string functions_text(const cm_lock_info_s& lock) {
  const std::string action = record_forms::fixed_text(lock.Action);
  // Starts zeroed, so if the call writes no description the result is just the action text and the
  // "\r".
  char description[1024] = {};
  menu_static::get_function_description(0, action.c_str(), description);
  return action + "\r" + description;
}

// The locker, and " on " with the time of locking when it is known.
std::string locked_by_text(const cm_lock_info_s& lock) {
  std::string text = record_forms::fixed_text(lock.LockedBy);
  const std::string on = record_forms::fixed_text(lock.LockedOn);
  char shown[128] = {};
  // Both tests must pass before the time is added: a record with locker "Ann" and a time that is
  // empty or cannot be converted shows plain "Ann".
  if (!on.empty() && date::iso_string_to_date_time(on.c_str(), shown, DATE_AT_TIME_12) >= 0)
    text += std::string(" on ") + shown;
  return text;
}

// The lock's notice. load fills the controls from the page's own copy of the record, and the page
// has no validate of its own because nothing is read back.
class cm_lock_notify_page : public dialog_page {
 public:
  explicit cm_lock_notify_page(const cm_lock_info_s& lock) : lock(lock) {}
  ~cm_lock_notify_page() override {
    // The bitmap is loaded without the shared flag, so the page owns it and must delete it. It is
    // null when load did not run or the picture was not found.
    if (bitmap != nullptr) win::DeleteObject(bitmap);
  }

  int load() override {
    bitmap = static_cast<win::HBITMAP>(win::LoadImageA(collab_editors::module(), NOTICE_BITMAP, win::IMAGE_BITMAP, 0, 0, 0));
    // The control gets the handle but the page keeps ownership, so the bitmap has to live as long
    // as the page does.
    if (bitmap != nullptr) ss_set_image(PICTURE, bitmap);
    const std::string colour_text = record_forms::fixed_text(lock.Color);
    unsigned long colour = 0;
    // An empty or unreadable colour leaves background_colour as the page already had it.
    if (!colour_text.empty() && color_palette::string_to_rgb(colour_text.c_str(), &colour, 2) >= 0) {
      background_colour = static_cast<uint32_t>(colour);
      colour_set = true;
    }
    tc_set(FUNCTIONS, functions_text(lock).c_str());
    tc_set(BY, locked_by_text(lock).c_str());
    tc_set(UNTIL, record_forms::fixed_text(lock.Until).c_str());
    tc_set(NOTES, record_forms::fixed_text(lock.Notes).c_str());
    return 1;
  }

  // A copy, not a pointer, so the page does not depend on how long the caller's record lives.
  cm_lock_info_s lock;
  win::HBITMAP bitmap = nullptr;
  bool colour_set = false;
};

// ---- The lock page ----

constexpr char LOCK_TEMPLATE[] = "Lock01Dlg";
constexpr char UNLOCK_TEMPLATE[] = "Lock02Dlg";
constexpr char PASS_CODE_TEMPLATE[] = "Lock04Dlg";
constexpr char SIGN_OFF_TEMPLATE[] = "SignOff01Dlg";
constexpr char EVENTS_PICKER_TITLE[] = "Set Project Lock Events";
constexpr int OPEN = 201, EVENTS = 207, PICKER = 208, EXPIRE = 210, EXPIRE_TIME = 211, LOCKED_BY = 212,
              LOCKED_ON = 213, LOCKED_ON_TIME = 214, LOCK_NOTES = 215, AUTHORITY = 220, COLOUR = 222;
constexpr int CODE = 209;
constexpr int MSG_NO_PROJECT = 1005, MSG_NO_LOCK = 1012, MSG_HARD_LOCK = 1013, MSG_NO_EVENT = 1014,
              MSG_EXPIRED = 1015, MSG_DENIED = 1016;
// Stands for "no colour chosen" as well as the automatic entry. Windows RGB colours keep the top
// byte zero, so this value cannot equal one of them, not even black, which is 0.
constexpr uint32_t NO_COLOUR = 0xFF000000u;

// The event boxes and the function each stands for.
struct event_box {
  int id;
  const char* code;
};
// load ticks a box when its code occurs anywhere in the lock's Action, so no code here may be part
// of another one, or one event would tick two boxes.
constexpr event_box EVENT_BOXES[] = {
    {204, "FILE_LAUNCH"}, {205, "EDGAR_SUBMIT_TEST"}, {206, "EDGAR_SUBMIT_LIVE"}, {221, "EDGAR_SEND_TO_ELO"}};

// Tries the word at each start position, folding ASCII letters only. The inner loop stops at the
// text's terminator, so a word longer than the rest of the text fails without reading past the
// end. Searching "x file_launch" for "FILE_LAUNCH" fails at position 0 and matches all 11
// characters at position 2. An empty text gives false.
bool contains_no_case(const char* text, const char* word) {
  auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  const size_t n = std::strlen(word);
  for (const char* at = text; *at != 0; ++at) {
    size_t i = 0;
    while (i < n && at[i] != 0 && fold(at[i]) == fold(word[i])) ++i;
    if (i == n) return true;
  }
  return false;
}

void copy_field(char* field, size_t size, const std::string& text) { support::copy_to_field(field, size, text.c_str()); }

// Edits the caller's record in place. validate writes fields before it has finished checking, so
// the record may be changed after a refusal or a cancel; the caller must save it only when the
// page returns 0.
class cm_lock_page : public time_combo_dlg {
 public:
  cm_lock_page(cm_lock_info_s* lock, const std::string& typed_code) : lock(lock), typed_code(typed_code) {}

  int load() override {
    if (lock->hard != 0) bc_set(OPEN, 1);
    for (const event_box& box : EVENT_BOXES)
      if (contains_no_case(lock->Action, box.code)) bc_set(box.id, 1);
    tc_set(EVENTS, record_forms::fixed_text(lock->Action).c_str());
    add_combo(EXPIRE_TIME);
    add_combo(LOCKED_ON_TIME);
    collab_editors::show_date(this, EXPIRE, EXPIRE_TIME, record_forms::fixed_text(lock->Until).c_str(), true);
    // A record without a locker is treated as a new lock and gets the current user and, if it has
    // no time yet, the current UTC time. This goes into the record before the controls are filled,
    // so they show it. An existing locker is kept with the recorded time.
    if (lock->LockedBy[0] == 0) {
      copy_field(lock->LockedBy, sizeof lock->LockedBy, collab_editors::user_display_name());
      if (lock->LockedOn[0] == 0) copy_field(lock->LockedOn, sizeof lock->LockedOn, collab_editors::utc_now_z());
    }
    tc_set(LOCKED_BY, record_forms::fixed_text(lock->LockedBy).c_str());
    collab_editors::show_date(this, LOCKED_ON, LOCKED_ON_TIME, record_forms::fixed_text(lock->LockedOn).c_str(),
                              true);
    tc_set(LOCK_NOTES, record_forms::fixed_text(lock->Notes).c_str());
    cc_ctrl::set_auto_state(hw_page, COLOUR, 3, NO_COLOUR);
    // Held in a local string because set_select_color is given a writable buffer through data().
    std::string colour = record_forms::fixed_text(lock->Color);
    if (!colour.empty()) cc_ctrl::set_select_color(hw_page, COLOUR, colour.data());
    // The mask is set before the code is put in, so the code is not first shown as plain text.
    tc_set_password_character(AUTHORITY, '*');
    tc_set(AUTHORITY, typed_code.c_str());
    // Has to follow the setting of OPEN above, since update_boxes reads that box to decide what to
    // enable.
    update_boxes();
    return 1;
  }

  // Keeps a hard lock and named events apart. Ticking OPEN empties the events text and clears the
  // event boxes; ticking an event box puts its code in the text and clears OPEN and the other
  // boxes. For example, ticking 205 writes EDGAR_SUBMIT_TEST and clears 204, 206 and 221. The text
  // in EVENTS, not the boxes, is what validate stores.
  int action() override {
    if (c_id == PICKER) {
      const int r = collab_editors::pick_functions(this, EVENTS, EVENTS_PICKER_TITLE);
      // Leaving the picker with cancel is a normal outcome and is not passed on as an error.
      return r < 0 && r != ERROR_CANCEL ? r : 0;
    }
    if (c_id == OPEN) {
      if (bc_get(OPEN) == 1) {
        tc_set(EVENTS, "");
        for (const event_box& box : EVENT_BOXES) bc_set(box.id, 0);
      }
      update_boxes();
      return 0;
    }
    for (const event_box& box : EVENT_BOXES) {
      if (c_id != box.id || bc_get(box.id) != 1) continue;
      tc_set(EVENTS, box.code);
      bc_set(OPEN, 0);
      for (const event_box& other : EVENT_BOXES)
        if (other.id != box.id) bc_set(other.id, 0);
    }
    return 0;
  }

  // Copies the controls into the record and then applies the rules that need several fields: a
  // hard lock must be confirmed, another lock must name an event, and the expiry must not have
  // passed.
  int validate() override {
    if (bc_get(OPEN) == 1) lock->hard = 1;
    char action_text[128] = {};
    tc_get(EVENTS, action_text, sizeof action_text);
    char bad[128] = {};
    if (collaboration::validate_function_codes(action_text, bad) < 0) {
      mb::ok(collab_editors::module(), collab_strings::MSG_BAD_FUNCTION_CODE, bad);
      // A refusal is ERROR_SOFT plus the id of the control at fault, here 207 for the events text.
      return ERROR_SOFT + EVENTS;
    }
    copy_field(lock->Action, sizeof lock->Action, action_text);
    copy_field(lock->Until, sizeof lock->Until, collab_editors::read_date(this, EXPIRE, EXPIRE_TIME, true));
    char text[256] = {};
    tc_get(LOCKED_BY, text, sizeof lock->LockedBy);
    copy_field(lock->LockedBy, sizeof lock->LockedBy, text);
    copy_field(lock->LockedOn, sizeof lock->LockedOn, collab_editors::read_date(this, LOCKED_ON, LOCKED_ON_TIME, true));
    tc_get(LOCK_NOTES, lock->Notes, sizeof lock->Notes);
    char code[64] = {};
    tc_get(AUTHORITY, code, sizeof code);
    // The record holds the digest of the code, not the code. The digest is made again from the
    // control on each validation, which is why project_lock passes the typed code in: otherwise an
    // unchanged lock would get the digest of an empty text.
    copy_field(lock->Authority, sizeof lock->Authority, collaboration::lock_code_digest(code));
    char colour[64] = {};
    cc_ctrl::get_select_color(hw_page, COLOUR, colour);
    unsigned long value = NO_COLOUR;
    // The selection is first asked for as a name. If there is none, its numeric value is turned
    // into a name, and NO_COLOUR leaves the name empty, so the record then has no colour.
    if (colour[0] == 0 && cc_ctrl::get_select_color(hw_page, COLOUR, &value) >= 0 && value != NO_COLOUR)
      color_palette::rgb_to_name(value, colour, 3);
    copy_field(lock->Color, sizeof lock->Color, colour);
    // The hard lock is tested first because it needs no event; its Action may be empty.
    if (lock->hard != 0) {
      const int answer = mb::ok_cancel(collab_editors::module(), MSG_HARD_LOCK);
      // Counts as a refusal when the user cancels, which is answer 2 (IDCANCEL), or when the top
      // byte of the result is 0x82.
      if ((static_cast<uint32_t>(answer) & 0xFF000000u) == 0x82000000u || answer == 2) return ERROR_SOFT + OPEN;
    } else if (lock->Action[0] == 0) {
      mb::ok(collab_editors::module(), MSG_NO_EVENT);
      return ERROR_SOFT + EVENTS;
    }
    // Comes after Until has been copied from the controls, because the test works on the record.
    if (collaboration::lock_expired(lock)) {
      mb::ok(collab_editors::module(), MSG_EXPIRED);
      return ERROR_SOFT + EXPIRE;
    }
    return 0;
  }

  cm_lock_info_s* lock;
  std::string typed_code;

 private:
  void update_boxes() {
    const bool hard = bc_get(OPEN) == 1;
    for (int id : {204, 205, 206}) hard ? ctrl_disable(id) : ctrl_enable(id);
  }
};

// ---- The unlock and pass-code pages ----

class cm_unlock_page : public dialog_page {
 public:
  cm_unlock_page(cm_lock_info_s* lock, int pass_code_mode) : lock(lock), pass_code_mode(pass_code_mode) {}

  int load() override {
    // Only the unlock page shows the lock's details. In pass-code mode these controls are left
    // alone.
    if (pass_code_mode == 0) {
      tc_set(FUNCTIONS, functions_text(*lock).c_str());
      tc_set(BY, locked_by_text(*lock).c_str());
      if (lock->Until[0] != 0) tc_set(UNTIL, record_forms::fixed_text(lock->Until).c_str());
      tc_set(NOTES, record_forms::fixed_text(lock->Notes).c_str());
    }
    // A lock without an Authority has no code to ask for, so the code controls are disabled here
    // and validate accepts at once. Both tests must stay alike, or the user would be asked for a
    // code that cannot be entered.
    if (lock->Authority[0] == 0)
      for (int id : {206, 207, 208, CODE}) ctrl_disable(id);
    return 1;
  }

  int validate() override {
    if (lock->Authority[0] == 0) return 0;
    char code[257] = {};
    if (tc_get_field(CODE, "Code", code, sizeof code, static_cast<int>(0x80000000u), nullptr) < 0)
      return ERROR_SOFT + CODE;
    if (!collaboration::lock_code_accepts(record_forms::fixed_text(lock->Authority).c_str(), code)) {
      mb::ok(collab_editors::module(), MSG_DENIED);
      return ERROR_SOFT + CODE;
    }
    // Kept only after the code was accepted. project_lock reads it once the page has closed.
    typed = code;
    return 0;
  }

  cm_lock_info_s* lock;
  int pass_code_mode;
  std::string typed;
};

class cm_sign_off_page : public dialog_page {
 public:
  int load() override { return 0; }
  int validate() override { return 0; }
};

// The common start of the lock commands: 0, or the refusal of a missing or
// incompatible project (shown unless the command is silent and `quiet`).
int check_lock_project(bool show) {
  // The command may have been started without parameters, so null becomes an empty text before the
  // silent test.
  const char* given = support::app()->c_function_params;
  const bool silent = !show || parameter::is_silent(given != nullptr ? given : "") != 0;
  // The two refusals have different codes, 0x82100001 for no open project and 0x82100002 for an
  // incompatible one, and both are returned even when no message is shown.
  if (!collaboration::is_project_open()) {
    if (!silent) mb::ok(collab_editors::module(), MSG_NO_PROJECT);
    return static_cast<int>(0x82100001u);
  }
  if (!collaboration::is_project_ok()) {
    if (!silent) mb::ok(collab_editors::module(), collab_strings::MSG_NO_COMPATIBLE_PROJECT);
    return static_cast<int>(0x82100002u);
  }
  return 0;
}

}  // namespace

int collaboration::project_unlock(cm_lock_info_s* lock, int pass_code_mode) {
  cm_unlock_page page(lock, pass_code_mode);
  // The page is a local variable, so its release must do nothing. Pages made with new in this code
  // leave release as it is.
  page.release = [](dialog_page*) {};
  return collab_editors::run_page(&page, pass_code_mode != 0 ? PASS_CODE_TEMPLATE : UNLOCK_TEMPLATE, nullptr);
}

int collaboration::project_lock(int) {
  if (const int r = check_lock_project(true); r < 0) return r;
  cm_lock_info_s lock{};
  data_store_lock_load(&lock);
  std::string typed;
  // Changing a lock that has a code requires that code first. A cancelled or failed question
  // returns before the lock page opens, and nothing is saved.
  if (lock.Authority[0] != 0) {
    cm_unlock_page ask(&lock, 1);
    ask.release = [](dialog_page*) {};
    const int asked = collab_editors::run_page(&ask, PASS_CODE_TEMPLATE, nullptr);
    if (asked != 0) return asked;
    typed = ask.typed;
  }
  cm_lock_page page(&lock, typed);
  page.release = [](dialog_page*) {};
  const int result = collab_editors::run_page(&page, LOCK_TEMPLATE, nullptr);
  if (result != 0) return result;
  return data_store_lock_save(&lock);
}

int collaboration::project_unlock() {
  if (const int r = check_lock_project(true); r < 0) return r;
  cm_lock_info_s lock{};
  data_store_lock_load(&lock);
  if (!lock_exists(&lock)) {
    mb::ok(collab_editors::module(), MSG_NO_LOCK);
    return static_cast<int>(0x82100000u);
  }
  const int result = project_unlock(&lock, 0);
  if (result != 0) return result;
  // The lock is removed by saving a zeroed record over it, after the page has accepted the code or
  // found that none is needed.
  cm_lock_info_s none{};
  return data_store_lock_save(&none);
}

int collaboration::project_sign_off() {
  mb::beta_message("Project Signoff", 1);
  const int result = collab_editors::run_page(new cm_sign_off_page, SIGN_OFF_TEMPLATE, nullptr);
  return result < 0 ? result : 0;
}

int collaboration::project_authorize_unlock(const cm_lock_info_s* lock, uint32_t) {
  // Tested first because the page's constructor is given the record itself, not the pointer.
  if (lock == nullptr) return ERROR_PARAMETER;
  const int result = collab_editors::run_page(new cm_lock_notify_page(*lock), NOTICE_TEMPLATE, nullptr);
  // Positive results mean nothing to the caller here, so everything that is not an error becomes
  // 0.
  return result < 0 ? result : 0;
}
