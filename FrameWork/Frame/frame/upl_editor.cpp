// The permission editor: a four-page wizard over the live permission
// object (mode and presets, user types, protected functions, finished),
// saved when it is finished and read again when it is cancelled.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Frame/frame/bar_resources.h"
#include "FrameWork/Frame/frame/frame_detail.h"
#include "FrameWork/Frame/frame/upl_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/filetypes/md5.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Support/ui/gdi_device.h"
#include "FrameWork/Support/ui/menu_static.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/file_save.h"
#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "Platform/win_error.h"

using namespace win;

namespace {

// Runs a wizard whose pages edit one shared upl_control in place, so what a page changes is what
// the next one reads on entry. Page 1 sets the mode and may replace everything by a preset, page 2
// keeps the levels with their credentials, and page 3 the rules that tie functions to a level.
// With mode UPL_NONE both middle pages are skipped, forward and back. These three pages fill their
// controls in enterpage, react to the user in action and can refuse to be left in validate.
// run_permission_editor opens the wizard, then sorts and saves, or loads the settings again when
// the wizard fails.
constexpr int PAGE_MODE = 8193, PAGE_TYPES = 8194, PAGE_FUNCTIONS = 8195, PAGE_FINISHED = 8196;

using frame_detail::REQUIRED_FIELD;
using frame_detail::wipe;

// Sixteen zero bytes stand for a level without a password, so wiping a digest clears the password
// and validate can tell that one is still wanted.
bool zero_digest(const unsigned char* d) {
  for (int i = 0; i < 16; ++i)
    if (d[i]) return false;
  return true;
}

int box(const char* text, const char* hint = nullptr) { return mb::ok(text, "X", nullptr, hint); }

// The page number doubles as the id of the dialog template. The control pointer is borrowed: no
// page deletes the object, which has to outlive the wizard.
class upl_wizard_p : public dialog_page {
 public:
  upl_wizard_p(upl_control* c, int page) : control(c) {
    template_id = static_cast<uint16_t>(page);
    module = bar_resources();
  }
  upl_control* control;
};

// ---- mode -----------------------------------------------------------------

class upl_wizard_p1 : public upl_wizard_p {
 public:
  // existed is taken once, when the wizard is built, because validate overwrites control->mode. A
  // user who started without permissions and comes back to this page is still not asked before a
  // preset replaces what was entered.
  upl_wizard_p1(upl_control* c) : upl_wizard_p(c, PAGE_MODE), existed(c->mode != UPL_NONE) {}

  int enterpage() override {
    // The buttons follow the order of the mode values, so the id minus 301 is the mode: 301 is
    // UPL_NONE, 302 UPL_PASSWORD and 303 UPL_SYSTEM.
    for (int id = 301; id <= 303; ++id) bc_set(id, control->mode == id - 301 ? 1 : 0);
    cb_reset(304);
    cb_add_string(304, "Custom");
    cb_add_string(304, "Limit Filing TEST/LIVE");
    cb_add_string(304, "Limit Filing LIVE");
    // Item 0 means no preset. It is selected on every entry, so returning to the page does not
    // apply an earlier preset a second time.
    cb_select_lb_item(304, 0);
    if (control->mode == UPL_NONE)
      ctrl_disable(304);
    else
      ctrl_enable(304);
    return 0;
  }

  int action() override {
    if (c_id >= 301 && c_id <= 303) {
      if (bc_get(301))
        ctrl_disable(304);
      else
        ctrl_enable(304);
    }
    return 0;
  }

  int validate() override {
    int mode = bc_get(302) ? UPL_PASSWORD : bc_get(303) ? UPL_SYSTEM : UPL_NONE;
    int preset = cb_get_lb_current_selection(304);
    if (preset > 0) {
      // The question comes before the first change, so declining it leaves mode, levels and rules
      // as they were.
      if (existed &&
          mb::query_yes_no("Using a preset will remove all of the permission settings previously loaded.  Continue?",
                           "Q") != mb::IDYES)
        return ERROR_CANCEL;
      // A current elevation refers to the old levels, so it is dropped before they are replaced,
      // and system_level returns to its initial -2.
      control->unelevate();
      control->system_level = -2;
      // All the slots are cleared, not just the first level_count, so no name, identifier or
      // digest of the old settings stays behind the single new level.
      for (auto& level : control->levels) {
        level.name[0] = 0;
        level.sid.clear();
        wipe(level.digest, sizeof level.digest);
      }
      // The preset's level gets a name but no credential. Page 2 refuses to go on until it has
      // one.
      control->level_count = 1;
      std::snprintf(control->levels[0].name, sizeof control->levels[0].name, "%s", "EDGAR Filer");
      control->rules.clear();
      static const char* test_live[] = {"EDGAR_SUBMIT_LIVE",     "EDGAR_SUBMIT_TEST", "EDGAR_SUBMIT_TEST_AGENT",
                                        "QSS_SUBMIT_LIVE",       "QSS_SUBMIT_TEST",   "QSS_SUBMIT_TEST_AGENT",
                                        "QSS_SUBMIT_DELAY",      nullptr};
      static const char* live[] = {"EDGAR_SUBMIT_LIVE", "QSS_SUBMIT_LIVE", "QSS_SUBMIT_DELAY", nullptr};
      for (const char** code = preset == 1 ? test_live : live; *code; ++code) {
        int id = 0;
        // Codes the menu does not know are skipped, so a preset may give fewer rules than its
        // table holds: at most seven for preset 1 and three for preset 2. The rules name level 0,
        // the only level left.
        if (menu_static::find_function(*code, &id, nullptr) >= 0) control->rules.push_back({id, 0});
      }
      control->sort_rules();
    }
    // Without a preset only the mode changes. Levels and rules stay, so after a switch from
    // passwords to system users a level may lack an identifier, which page 2 then asks for.
    control->mode = mode;
    return 0;
  }

  int wiz_next_page() override {
    // The buttons are read again instead of control->mode, so the answer does not depend on
    // validate having run. ERROR_EOD names no page and leaves the normal order.
    int mode = bc_get(302) ? UPL_PASSWORD : bc_get(303) ? UPL_SYSTEM : UPL_NONE;
    return mode == UPL_NONE ? PAGE_FINISHED : ERROR_EOD;
  }

  bool existed;
};

// ---- user types -------------------------------------------------------------

// The keep-password marker shown in place of a stored password.
const char KEEP_MARKER[] = "\xC2\x80 auto \xC2\x80";

// Rows of list 301 stand in the same order as control->levels, so a row number serves directly as
// a level index. A change to one has to be made to the other, as add_entry, swap_with and remove
// do.
class upl_wizard_p2 : public upl_wizard_p {
 public:
  using upl_wizard_p::upl_wizard_p;
  explicit upl_wizard_p2(upl_control* c) : upl_wizard_p(c, PAGE_TYPES) {}

  int enterpage() override {
    bool password = control->mode == UPL_PASSWORD;
    tc_set(501, password ? "Password:" : "User or Group:");
    if (password) {
      ctrl_show(202), ctrl_hide(203), ctrl_hide(103);
    } else {
      ctrl_hide(202), ctrl_show(203), ctrl_show(103);
    }
    lb_reset(301);
    for (int i = 0; i < control->level_count; ++i) lb_add_string(301, control->levels[i].name);
    if (control->level_count) lb_select(301, 0);
    show_selection();
    return 0;
  }

  // Brings fields and buttons in line with the selected level. It runs after each change to the
  // list, since the move buttons depend on both row and count: with three levels, row 0 can only
  // move down and row 2 only up.
  void show_selection() {
    int s = lb_get_current_selection(301);
    bool none = s < 0 || s >= control->level_count;
    for (int id : {105, 106, 101, 102})
      if (none) ctrl_disable(id);
    if (control->level_count >= UPL_MAX_LEVELS)
      ctrl_disable(104);
    else
      ctrl_enable(104);
    if (none) return;
    const upl_level_s& level = control->levels[s];
    tc_set(201, level.name);
    // A stored password exists only as a digest and cannot be shown, so the marker takes its
    // place; add_entry recognises it and keeps the digest.
    if (!zero_digest(level.digest)) {
      tc_set(202, KEEP_MARKER);
      password_state = 1;
    } else {
      tc_set(202, "");
      password_state = 0;
    }
    if (level.sid.empty()) {
      tc_set(203, "");
    } else {
      char full[sysman::SYSMAN_FULL_NAME_SIZE]{};
      // The identifier is what is stored. The name is looked up for display only, and a failed
      // lookup leaves the level unchanged.
      tc_set(203, sysman::sid_to_name(level.sid.c_str(), full) >= 0 && full[0] ? full : "<unknown sid>");
    }
    ctrl_enable(105), ctrl_enable(106);
    if (s > 0)
      ctrl_enable(101);
    else
      ctrl_disable(101);
    if (s + 1 < control->level_count)
      ctrl_enable(102);
    else
      ctrl_disable(102);
  }

  // Looks the security object of 203 up: its identifier, and the typed
  // name made fully qualified.
  int check(std::string* sid) {
    char typed[257]{};
    int result = tc_get_field(203, "Security Object", typed, sizeof typed, REQUIRED_FIELD, nullptr);
    if (result < 0) return result;
    char sid_text[256]{}, full[sysman::SYSMAN_FULL_NAME_SIZE]{};
    if (sysman::name_to_sid(typed, sid_text, full) < 0 || !sid_text[0]) {
      // The system error is read before the message box, which could overwrite it. Its low 16 bits
      // travel in the result: error 5 gives ERROR_EOD | 5.
      int error = static_cast<int>(win_error::get_last());
      box("Unable to find security object.",
          "Check the spelling of the user or group name.  Use a fully qualified name (a user principal name such "
          "as name@domain, or DOMAIN\\name) so that the right domain is searched.");
      return ERROR_EOD | (error & 0xFFFF);
    }
    // Only a bare name is replaced by its full form; one typed with a backslash or an at sign
    // stays as typed.
    if (!std::strchr(typed, '\\') && !std::strchr(typed, '@') && full[0]) tc_set(203, full);
    // Button 103 passes null to test a name without storing anything.
    if (sid) *sid = sid_text;
    return 0;
  }

  // Serves two buttons: with apply it overwrites the selected level, without it appends one. The
  // checks work on local copies, so a refusal leaves the levels and the list as they were.
  int add_entry(bool apply) {
    int s = lb_get_current_selection(301);
    if (apply && (s < 0 || s >= control->level_count)) return 0;
    if (!apply && control->level_count >= UPL_MAX_LEVELS) {
      char text[64];
      std::snprintf(text, sizeof text, "Only %d user types are allowed.", UPL_MAX_LEVELS);
      box(text);
      ctrl_focus(301);
      return ERROR_CANCEL;
    }
    char name[257]{};
    int result = tc_get_field(201, "Name", name, sizeof name, REQUIRED_FIELD, nullptr);
    if (result < 0) return result;
    unsigned char digest[16]{};
    std::string sid;
    if (control->mode == UPL_PASSWORD) {
      char password[257]{};
      result = tc_get_field(202, "Password", password, sizeof password, REQUIRED_FIELD, nullptr);
      if (result < 0) return result;
      // The marker means that the password was not retyped, so the selected level's digest is
      // carried over. When adding, that does not create a second level with the same password: the
      // loop below meets the digest again at the selected row and refuses it.
      if (std::strcmp(password, KEEP_MARKER) == 0) {
        if (s < 0 || s >= control->level_count) {
          box("A new password must be specified when adding an entry.");
          ctrl_focus(301);
          return ERROR_CANCEL;
        }
        std::memcpy(digest, control->levels[s].digest, 16);
      } else {
        md5::digest_string(password, digest, static_cast<int>(std::strlen(password)));
      }
      wipe(password, sizeof password);
    } else {
      result = check(&sid);
      if (result < 0) return result;
    }
    for (int i = 0; i < control->level_count; ++i) {
      // An applied entry is not compared with itself, or keeping its own name or password would be
      // refused.
      if (apply && i == s) continue;
      char text[400];
      if (std::strcmp(control->levels[i].name, name) == 0) {
        std::snprintf(text, sizeof text, "A user type with the name of %s already exists.", name);
        box(text);
        return ERROR_CANCEL;
      }
      // In password mode the prompt asks for no user name, so the password alone decides the level
      // and two levels must not share one.
      if (control->mode == UPL_PASSWORD && std::memcmp(control->levels[i].digest, digest, 16) == 0) {
        std::snprintf(text, sizeof text, "The given password is equivalent to the password for %s.",
                      control->levels[i].name);
        box(text);
        ctrl_focus(301);
        return ERROR_CANCEL;
      }
    }
    // The count grows only here, after the checks have passed. With two levels, adding writes
    // index 2 and makes the count 3.
    int at = apply ? s : control->level_count++;
    upl_level_s& level = control->levels[at];
    std::snprintf(level.name, sizeof level.name, "%s", name);
    if (control->mode == UPL_PASSWORD)
      std::memcpy(level.digest, digest, 16);
    else
      level.sid = sid;
    wipe(digest, sizeof digest);
    if (apply)
      lb_replace_string(301, at, level.name);
    else
      lb_add_string(301, level.name);
    lb_select(301, at);
    show_selection();
    return 0;
  }

  // Trades two levels whole, credentials included, and lets the selection follow the moved one. A
  // move past either end does nothing: row 0 moved up asks for index -1.
  void swap_with(int s, int other) {
    if (s < 0 || other < 0 || s >= control->level_count || other >= control->level_count) return;
    std::swap(control->levels[s], control->levels[other]);
    lb_replace_string(301, s, control->levels[s].name);
    lb_replace_string(301, other, control->levels[other].name);
    lb_select(301, other);
    show_selection();
  }

  void remove() {
    int s = lb_get_current_selection(301);
    if (s < 0 || s >= control->level_count) return;
    // Swapping carries the removed level to the end while the others close up: removing index 0 of
    // A, B, C gives B, C, A and a count of 2. A's slot is then cleared, so no digest remains
    // beyond the count.
    for (int i = s; i + 1 < control->level_count; ++i) std::swap(control->levels[i], control->levels[i + 1]);
    upl_level_s& last = control->levels[--control->level_count];
    last.name[0] = 0;
    last.sid.clear();
    wipe(last.digest, sizeof last.digest);
    lb_delete_string(301, s);
    if (control->level_count) {
      // Selects the row that moved into the gap, or the new last one: after removing row 2 of
      // three, row 1.
      lb_select(301, std::min(s, control->level_count - 1));
      show_selection();
    } else {
      // With nothing selected show_selection returns before it reaches the fields, so the password
      // field and its state are reset here.
      tc_set(202, "");
      password_state = 0;
      show_selection();
    }
  }

  int action() override {
    switch (c_id) {
      case 301:
        if (c_ac == static_cast<int>(LBN_SELCHANGE)) show_selection();
        return 0;
      case 202:
        if (c_ac == static_cast<int>(EN_SETFOCUS) && password_state == 1) {
          password_state = 2;
          tc_set(202, "");
        } else if (c_ac == static_cast<int>(EN_KILLFOCUS) && password_state == 2) {
          tc_set(202, KEEP_MARKER);
          password_state = 1;
        } else if (c_ac == static_cast<int>(EN_CHANGE) && password_state == 2) {
          password_state = 3;
        }
        return 0;
      case 101: swap_with(lb_get_current_selection(301), lb_get_current_selection(301) - 1); return 0;
      case 102: swap_with(lb_get_current_selection(301), lb_get_current_selection(301) + 1); return 0;
      case 103: check(nullptr); return 0;
      case 104: add_entry(false); return 0;
      case 105: add_entry(true); return 0;
      case 106: remove(); return 0;
      default: return 0;
    }
  }

  int validate() override {
    if (control->level_count == 0) {
      box("At least one user type must be defined.",
          "If there are no user types all users would be treated as standard users and no permissions would be "
          "needed.");
      return ERROR_CANCEL | 301;
    }
    // A level can arrive here without a credential for the chosen mode: one made by a preset, or
    // one set up under the other mode. The first such level is named and the page is refused.
    for (int i = 0; i < control->level_count; ++i) {
      bool missing = control->mode == UPL_PASSWORD ? zero_digest(control->levels[i].digest)
                                                   : control->levels[i].sid.empty();
      if (!missing) continue;
      char text[400];
      std::snprintf(text, sizeof text, "A %s is required for level %s.",
                    control->mode == UPL_PASSWORD ? "password" : "security group", control->levels[i].name);
      box(text);
      return ERROR_CANCEL | 301;
    }
    return 0;
  }

  // What field 202 holds: 0 no stored password, 1 the marker, 2 emptied on gaining focus, 3
  // changed since. Losing focus in state 2 puts the marker back; in state 3 the text stays.
  int password_state = 0;
};

// ---- protected functions ------------------------------------------------------

class upl_wizard_p3 : public upl_wizard_p {
 public:
  explicit upl_wizard_p3(upl_control* c) : upl_wizard_p(c, PAGE_FUNCTIONS) {}

  // The order matters: each combo box gets its selection before the list that depends on it is
  // filled, and the buttons come last because they read both lists.
  int enterpage() override {
    cb_reset(304);
    cb_add_string(304, "Common Functions");
    // Two fixed entries come first, so the menu classes begin at item 2, which is the limit
    // fill_functions tests for.
    cb_add_string(304, "All Functions");
    if (menu_support* menus = this->menus()) menus->cb_add_classes(hw_page, 304, 3);
    cb_select_lb_item(304, 0);
    fill_functions(-1);
    cb_reset(301);
    for (int i = 0; i < control->level_count; ++i) cb_add_string(301, control->levels[i].name);
    if (control->level_count) cb_select_lb_item(301, 0);
    fill_protected(0);
    update_buttons();
    return 0;
  }

  menu_support* menus() const {
    dll_control_s* app = support::app();
    auto* m = app ? static_cast<menu_support*>(app->menu) : nullptr;
    // Null tells the callers that there is no usable menu; the function list then stays empty.
    return menu_support::is_valid_class(m) ? m : nullptr;
  }

  // Lists the functions without a rule, each row holding an id as text and -1 marking a class
  // heading. select_id is the row to select afterwards: 0 selects none, and -1 finds the first
  // heading.
  void fill_functions(int select_id) {
    lb_reset(302);
    menu_support* m = menus();
    if (!m) return;
    std::vector<int> exclude;
    for (const upl_rule_s& rule : control->rules) exclude.push_back(rule.function_id);
    // The ids are handed over as a bare array without a count, so the 0 marks its end. Functions
    // ruled for any level are left out, which keeps this page from giving one a second rule.
    exclude.push_back(0);
    int category = cb_get_lb_current_selection(304);
    char group[128]{};
    if (category >= 2) cb_get_lb_current_selection(304, group);
    // Item 0 narrows the list to the common functions, item 1 takes all, and from item 2 on the
    // class name in group limits it.
    int flags = MS_LIST_IDS | MS_LIST_CLASS_BREAKS | MS_FILTER_FUNCTIONS | (category <= 0 ? MS_FILTER_ONLY_C : 0);
    m->lb_add_functions(hw_page, 302, flags, category >= 2 ? group : nullptr, exclude.data());
    if (select_id) {
      char text[16];
      std::snprintf(text, sizeof text, "%d", select_id);
      for (int i = 0; i < lb_get_item_count(302); ++i) {
        char item[32];
        lb_get_item_text(302, i, item);
        if (std::strcmp(item, text) == 0) {
          lb_select(302, i);
          break;
        }
      }
    }
  }

  // Rows of list 303 hold indexes into control->rules, not function ids, so they go stale once a
  // rule is erased or the rules are sorted. If the rules have levels 0, 1, 0, level 0 shows the
  // rows "0" and "2". A negative keep selects nothing.
  void fill_protected(int keep) {
    lb_reset(303);
    int level = cb_get_lb_current_selection(301);
    for (size_t i = 0; i < control->rules.size(); ++i)
      if (control->rules[i].level == level) lb_add_string(303, std::to_string(i).c_str());
    int count = lb_get_item_count(303);
    if (count > 0 && keep >= 0) lb_select(303, std::min(keep, count - 1));
  }

  int selected_function() {
    int s = lb_get_current_selection(302);
    if (s < 0) return 0;
    char text[32]{};
    lb_get_item_text(302, s, text);
    int id = std::atoi(text);
    // A class heading reports 0, the same as no selection, so it cannot become a rule.
    return id == -1 ? 0 : id;
  }

  void update_buttons() {
    if (selected_function() > 0 && cb_get_lb_current_selection(301) >= 0)
      ctrl_enable(101);
    else
      ctrl_disable(101);
    if (lb_get_current_selection(303) >= 0)
      ctrl_enable(102);
    else
      ctrl_disable(102);
  }

  int action() override {
    switch (c_id) {
      case 101: {
        int id = selected_function();
        int level = cb_get_lb_current_selection(301);
        if (id <= 0 || level < 0) return 0;
        int place = lb_get_current_selection(302);
        // Appending leaves the indexes already shown in list 303 valid, so the new one is simply
        // added as the last row. Sorting waits until the wizard has closed, as it could renumber
        // them.
        control->rules.push_back({id, level});
        lb_delete_string(302, place);
        int count = lb_get_item_count(302);
        // The next function moves under the selection, so several can be added in a row.
        if (count > 0) lb_select(302, std::min(place, count - 1));
        lb_add_string(303, std::to_string(control->rules.size() - 1).c_str());
        lb_select(303, lb_get_item_count(303) - 1);
        break;
      }
      case 102: {
        int place = lb_get_current_selection(303);
        if (place < 0) return 0;
        char text[32]{};
        lb_get_item_text(303, place, text);
        size_t index = static_cast<size_t>(std::atoi(text));
        if (index >= control->rules.size()) return 0;
        int before = selected_function();
        // Erasing moves the later rules down: without index 2 of five, old index 3 becomes 2. List
        // 303 is therefore rebuilt, and list 302 too, because the freed function is available
        // again; before restores its selection.
        control->rules.erase(control->rules.begin() + static_cast<long>(index));
        fill_protected(place);
        fill_functions(before);
        break;
      }
      case 301:
        if (c_ac == static_cast<int>(CBN_SELCHANGE)) fill_protected(0);
        break;
      case 304:
        if (c_ac == static_cast<int>(CBN_SELCHANGE)) fill_functions(0);
        break;
      default: break;
    }
    update_buttons();
    return 0;
  }

  int measure_control() override {
    auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
    if (!item) return 0;
    HWND list = GetDlgItem(hw_page, static_cast<int>(item->CtlID));
    HDC hdc = GetDC(list);
    // A fresh device context does not carry the list's font, so that font is selected for
    // measuring and the old object put back before the release.
    HGDIOBJ old = SelectObject(hdc, reinterpret_cast<HGDIOBJ>(SendMessageA(list, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32A(hdc, "Mj", 2, &size);
    SelectObject(hdc, old);
    ReleaseDC(list, hdc);
    // 24 gives the 20-pixel icon two pixels above and below; a taller font raises the row.
    item->itemHeight = static_cast<UINT>(std::max(24, static_cast<int>(size.cy)));
    return 1;
  }

  int draw_control() override {
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lparam);
    // An item number of -1 means that the list is empty and has no row to draw.
    if (!item || item->itemID == static_cast<UINT>(-1)) return 0;
    char text[32]{};
    SendMessageA(item->hwndItem, LB_GETTEXT, item->itemID, reinterpret_cast<LPARAM>(text));
    int id = std::atoi(text);
    // List 302 holds the function id itself, list 303 an index to be resolved first. An index past
    // the end becomes 0 instead of reading outside the rules.
    if (item->CtlID == 303) {
      size_t index = static_cast<size_t>(id);
      id = index < control->rules.size() ? control->rules[index].function_id : 0;
    }
    theme* look = shared_theme();
    bool selected = (item->itemState & ODS_SELECTED) != 0;
    auto colour = [&](int index) { return look ? look->getsyscolor(index) : GetSysColor(index); };
    HBRUSH brush = CreateSolidBrush(colour(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    FillRect(item->hDC, &item->rcItem, brush);
    DeleteObject(brush);
    SetBkMode(item->hDC, TRANSPARENT);
    std::string label;
    int x = 30;
    menu_function_s record{};
    // A heading has no name of its own, so it borrows the class of the function in the row below.
    if (id == -1) {
      char next[32]{};
      SendMessageA(item->hwndItem, LB_GETTEXT, item->itemID + 1, reinterpret_cast<LPARAM>(next));
      label = menu_static::find_function(std::atoi(next), nullptr, &record) >= 0 ? record.FunctionClass : "Empty Group";
      SetTextColor(item->hDC, colour(COLOR_GRAYTEXT));
      x = 2;
    } else {
      int position = menu_static::find_function(id, nullptr, &record);
      if (position < 0) {
        label = "Unknown Function";
      } else {
        // Turns menu text into a label: "Save_As..." becomes "Save As".
        for (const char* p = record.MenuEntryText; *p; ++p) label += *p == '_' ? ' ' : *p;
        if (record.ControlFlags & MF_SUBMENU) label += " (Pop-up)";
        for (size_t dots; (dots = label.find("...")) != std::string::npos;) label.erase(dots, 3);
        HBITMAP icon = nullptr;
        if (menu_static::get_icon(id, 1, &icon) >= 0 && icon)
          drawing::draw_transparent_bmp(item->hDC, icon, item->rcItem.left + 3, item->rcItem.top + 2, 20, 20, 0xCC00FF);
      }
      SetTextColor(item->hDC, colour(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    }
    RECT r = item->rcItem;
    // Function text starts at 30, clear of the icon that spans 3 to 23; a heading starts at 2.
    r.left += x;
    DrawTextA(item->hDC, label.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (selected && (item->itemState & ODS_FOCUS)) DrawFocusRect(item->hDC, &item->rcItem);
    return 1;
  }

  int validate() override {
    if (control->rules.empty()) {
      box("At least one user type needs to have allowed actions.");
      return ERROR_CANCEL | 302;
    }
    // Levels without rules are allowed if the user agrees. One answer covers them all, so the loop
    // stops after the first yes.
    for (int level = 0; level < control->level_count; ++level) {
      bool any = std::any_of(control->rules.begin(), control->rules.end(),
                             [level](const upl_rule_s& r) { return r.level == level; });
      if (any) continue;
      if (mb::query_yes_no("Some user types have no allowed actions.  Continue anyway?", "X") != mb::IDYES)
        return ERROR_CANCEL;
      break;
    }
    return 0;
  }
};

// ---- finished -----------------------------------------------------------------

class upl_wizard_p4 : public upl_wizard_p {
 public:
  explicit upl_wizard_p4(upl_control* c) : upl_wizard_p(c, PAGE_FINISHED) {}
  // Mirrors the jump made by page 1: without protection, going back passes over the two middle
  // pages.
  int wiz_previous_page() override { return control->mode == UPL_NONE ? PAGE_MODE : ERROR_EOD; }
};

// Whether the settings file could be written: 0, or the system's error.
int writable(const std::string& name) {
  // Opening with "r+b" needs write access but neither creates nor truncates the file.
  if (FILE* existing = std::fopen(name.c_str(), "r+b")) {
    std::fclose(existing);
    return 0;
  }
  platform::file_save probe;
  // Reached also when there is no file yet. A save is begun and abandoned, since only whether it
  // can start matters.
  if (!probe.begin(name.c_str(), 0600)) return static_cast<int>(win_error::get_last());
  probe.abandon();
  return 0;
}

}  // namespace

// The write test comes first, so nobody has to prove a level for settings that cannot be saved.
// Only error 5, access denied, ends the call here; other errors still let the wizard open.
int upl_control::run_permission_editor() {
  std::string name = settings_file();
  int error = writable(name);
  if (error == 5) {
    // Starting the program again as an administrator is not offered here.
    mb::ok(bar_resources(), UPL_MESSAGE_CANNOT_EDIT);
    return ERROR_FILE | 5;
  }
  int result = prompt_elevation(-1);
  if (result < 0) return result;
  ::dialog d;
  d.mode = ::dialog::WIZARD;
  d.hinstance = bar_resources();
  d.pages[0] = new upl_wizard_p1(this);
  d.pages[1] = new upl_wizard_p2(this);
  d.pages[2] = new upl_wizard_p3(this);
  d.pages[3] = new upl_wizard_p4(this);
  std::snprintf(d.caption, sizeof d.caption, "%s", "User Permission Levels");
  result = d.open();
  if (result < 0) {
    // The pages have already written into this object, so returning alone would keep their edits.
    // Clearing loaded marks the settings as not loaded before load_data fetches the stored ones;
    // the wizard's own code is returned.
    loaded = 0;
    load_data();
    return result;
  }
  // Page 3 appends rules in the order of the clicks, so they are sorted before saving. The
  // elevation goes too, as it was proven against the levels before the edit.
  sort_rules();
  unelevate();
  return save_data();
}
