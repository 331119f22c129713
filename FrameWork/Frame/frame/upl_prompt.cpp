// The permission prompt: a modal page asking for a level's password (mode 1)
// or, for a user of the machine (mode 2), explaining that typed
// credentials are not taken here.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "FrameWork/Frame/frame/bar_resources.h"
#include "FrameWork/Frame/frame/frame_detail.h"
#include "FrameWork/Frame/frame/upl_control.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/win/input.h"

namespace {

// Shows one modal page and reports which level the typed password belongs to. run_prompt hands the
// required level to the page, load fills in the texts, validate judges the entry, and the accepted
// level comes back in the page's level field. FIRST takes the password in password mode but the
// user name in system mode, where SECOND takes the password. In system mode validate accepts no
// entry.
constexpr int DESCRIPTION = 501, FIRST = 201, SECOND = 202, DOMAIN = 504;
using frame_detail::REQUIRED_FIELD;
using frame_detail::wipe;

class upl_pass_dlg : public dialog_page {
 public:
  upl_pass_dlg(upl_control* control, int required) : control(control), level(required) {
    std::snprintf(template_name, sizeof template_name, "%s",
                  control && control->mode == UPL_SYSTEM ? "UPLWindowsDlg" : "UPLPasswordDlg");
    module = bar_resources();
  }

  int load() override {
    if (!control || control->mode == UPL_NONE) return ERROR_CONDITION;
    // A required level above those defined falls back to the highest: with two levels, 4 becomes
    // 1. With none it becomes -1, hence the guards against negative values below and in validate.
    if (level >= control->level_count) level = control->level_count - 1;
    char text[512];
    std::snprintf(text, sizeof text,
                  "This operation requires a user with \"%s\" authentication.  Enter credentials to continue.",
                  level >= 0 ? control->levels[level].name : "");
    tc_set(DESCRIPTION, text);
    tc_set(FIRST, "");
    tc_set(SECOND, "");
    if (control->mode == UPL_SYSTEM) {
      char name[sysman::SYSMAN_NAME_SIZE]{}, domain[sysman::SYSMAN_NAME_SIZE]{},
          display[sysman::SYSMAN_NAME_SIZE]{};
      // Takes the first name to be had: the user's domain, else the computer's name, else
      // "LocalHost".
      if (sysman::get_user_name(name, domain, display) >= 0 && domain[0])
        std::snprintf(default_domain, sizeof default_domain, "%s", domain);
      else if (sysman::get_computer_name_basic(name) >= 0 && name[0])
        std::snprintf(default_domain, sizeof default_domain, "%s", name);
      else
        std::snprintf(default_domain, sizeof default_domain, "%s", "LocalHost");
      show_domain(default_domain);
    }
    return 1;
  }

  int action() override {
    if (!control || control->mode != UPL_SYSTEM || c_id != FIRST) return 0;
    char typed[sysman::SYSMAN_NAME_SIZE]{};
    tc_get(FIRST, typed, sizeof typed);
    const char* backslash = std::strchr(typed, '\\');
    const char* at = std::strchr(typed, '@');
    if (backslash)
      show_domain(std::string(typed, static_cast<size_t>(backslash - typed)).c_str());
    else if (at)
      show_domain(at + 1);
    else
      show_domain(default_domain);
    return 0;
  }

  int validate() override {
    char user[257]{}, password[65]{};
    int result;
    if (control->mode == UPL_SYSTEM) {
      result = tc_get_field(FIRST, "Username", user, sizeof user, REQUIRED_FIELD, nullptr);
      if (result >= 0) result = tc_get_field(SECOND, "Password", password, sizeof password, REQUIRED_FIELD, nullptr);
    } else {
      result = tc_get_field(FIRST, "Password", password, sizeof password, REQUIRED_FIELD, nullptr);
    }
    if (result < 0) {
      wipe(password, sizeof password);
      return result;
    }
    win::HCURSOR old = win::SetCursor(win::LoadCursorA(nullptr, reinterpret_cast<const char*>(win::IDC_WAIT)));
    int found = control->mode == UPL_SYSTEM ? -1 : control->get_level_for_user(nullptr, password);
    // Wiped before the result is judged, so the password does not linger through the pause and the
    // message.
    wipe(password, sizeof password);
    ctrl_disable(1);
    win::SetCursor(old);
    // A higher level than required will do, and it is the one reported: a required 1 met by the
    // password of level 3 gives 3.
    if (found >= level && found >= 0) {
      level = found;
      return 0;
    }
    // Each refusal holds the page for a second with button 1 disabled, so tries cannot follow each
    // other quickly.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    if (control->mode == UPL_SYSTEM)
      mb::ok("Signing in with a typed user name and password is not supported on this system.  Ask for your "
             "account or one of its groups to be given this user type, then try again.",
             "I");
    else
      mb::ok(bar_resources(), UPL_MESSAGE_INVALID);
    ctrl_enable(1);
    return ERROR_SOFT | FIRST;
  }

  upl_control* control;
  // Goes in as the required level and, after a successful validate, comes out as the accepted one.
  int level;
  char default_domain[sysman::SYSMAN_NAME_SIZE]{};

 private:
  void show_domain(const char* domain) {
    char text[300];
    std::snprintf(text, sizeof text, "Domain: %s", domain);
    tc_set(DOMAIN, text);
  }
};

}  // namespace

int run_prompt(upl_control* control, int required, int* level) {
  auto* page = new upl_pass_dlg(control, required);
  ::dialog d;
  d.mode = ::dialog::MODAL;
  d.hinstance = bar_resources();
  d.pages[0] = page;
  std::snprintf(d.caption, sizeof d.caption, "%s", "User Permission Level");
  int result = d.open();
  // On failure or cancel the caller's level stays untouched.
  if (result < 0) return result;
  *level = page->level;
  return 0;
}
