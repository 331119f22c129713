// The Help popup menu, the SEC sites, the beta switch and the extension
// manager.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Support/ui/menu_static.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/Tools/help/help_detail.h"
#include "FrameWork/Tools/help/help_tools.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "Platform/desktop_shell.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

using namespace help_functions;

// The SEC sites by function id; settings, with the public addresses first.
struct help_site {
  // An id of 0 ends the table, so id 0 never matches in a lookup.
  int id;
  std::string address;
};
// The table is a function static and stays writable: set_sec_site replaces addresses in it and
// launch_sec_site reads them, for the life of the process.
help_site* help_sites() {
  static help_site sites[] = {
      {HELP_SEC_MAIN, "http://www.sec.gov/"},
      {HELP_SEC_EDGAR, "https://www.edgarfiling.sec.gov/"},
      {HELP_SEC_ONLINEFORMS, "https://www.edgaronline.sec.gov/"},
      {HELP_SEC_SEARCH, "http://www.sec.gov/search/search.htm"},
      {HELP_SEC_COMPANY, "https://www.edgarcompany.sec.gov/"},
      {HELP_SEC_FUNDS, "http://www.sec.gov/edgar/searchedgar/mutualsearch.htm"},
      {HELP_SEC_XBRL, "https://xbrl.sec.gov/"},
      {0, ""},
  };
  return sites;
}

// The items each interface-flag bit removes.
struct help_removal {
  uint32_t bit;
  // An unused slot holds 0, which the removal loop skips.
  int ids[2];
};
constexpr help_removal help_removals[] = {
    {0x10000, {HELP_INDEX, HELP_CADREL_SDK}}, {0x20000, {HELP_ONLINE, 0}},      {0x40000, {HELP_TUTORIAL, 0}},
    {0x80000, {HELP_WELCOME_PAGE, 0}},        {0x100000, {HELP_UPDATES, 0}},    {0x200000, {HELP_BUGS, 0}},
    {0x400000, {HELP_NEWS, HELP_NEWS_SETTINGS}},
};

constexpr uint64_t HELP_EDGAR_MODE = 0x1000000u;

}  // namespace

// A null address is stored as an empty one, which launch_sec_site takes as nothing to open.
int help_tools::set_sec_site(int function_id, const char* address) {
  for (help_site* s = help_sites(); s->id != 0; ++s)
    if (s->id == function_id) {
      s->address = address != nullptr ? address : "";
      return 0;
    }
  return ERROR_PARAMETER;
}

// On success the caller must destroy *loaded; *popup is its submenu and goes with it. On failure
// both stay null. Duplicate separators are cleared last, because the removals before can leave two
// side by side.
int help_tools::make_main_popup(win::HMENU__** loaded, win::HMENU__** popup) {
  *loaded = *popup = nullptr;
  // 1. The menu of the mode.
  const dll_control_s* record = html_tools::app();
  // For example, the mode bit with ebf_flag set gives "HelpMenu02BetaPopup"; with neither the bit
  // nor a beta flag the name is "HelpMenu01Popup".
  std::string name = (record->flags & HELP_EDGAR_MODE) ? "HelpMenu02" : "HelpMenu01";
  name += (record->dev_flag || record->ebf_flag) ? "BetaPopup" : "Popup";
  win::HMENU menu = menu_static::load_menu_object(help_tools_instance(), name.c_str());
  if (menu == nullptr) return ERROR_WINDOWS_API | static_cast<int>(win::GetLastError() & 0xFFFFu);
  win::HMENU sub = win::GetSubMenu(menu, 0);
  if (sub == nullptr) {
    // The menu has not been handed to the caller yet, so it is destroyed here or it would leak.
    win::DestroyMenu(menu);
    mb::internal("help_tools::open_main_popup", 2, -1);
    return ERROR_CONDITION;
  }
  // 2. Items removed by the interface flags.
  for (const help_removal& r : help_removals)
    if (record->isd_mode & r.bit)
      for (int id : r.ids)
        if (id != 0) menu_support::delete_item(sub, id);
  // 3. The administrator's items.
  if (record->adm_flag == 1) {
    // Appended after the removals, so no interface flag can take these two away.
    win::AppendMenuA(sub, win::MF_STRING, HELP_GENERATE_CONTEXT, "[generate context help]");
    win::AppendMenuA(sub, win::MF_STRING, HELP_GENERATE_XBRL, "[generate xbrl lib]");
  }
  // 4.
  menu_support::delete_duplicate_separators(sub);
  *loaded = menu;
  *popup = sub;
  return 0;
}

// The result carries the chosen command id with 0x20000000 set: id 0x1234 comes back as
// 0x20001234. A cancelled or empty choice gives the bare 0x20000000, and other negative codes pass
// through unchanged.
int help_tools::open_main_popup(const win::POINT* at) {
  win::HMENU menu = nullptr, popup = nullptr;
  if (const int rc = make_main_popup(&menu, &popup); rc < 0) return rc;
  auto* object = static_cast<menu_support*>(html_tools::app()->menu);
  int chosen = object != nullptr && menu_support::is_valid_class(object) ? object->track_popup_return_code(popup, at)
                                                                          : ERROR_CONTEXT;
  // Destroyed before the result is examined, so that each return below leaves no menu behind.
  win::DestroyMenu(menu);
  if (chosen == ERROR_CANCEL || chosen == 0) return 0x20000000;
  if (chosen < 0) return chosen;
  return chosen | 0x20000000;
}

int help_tools::launch_sec_site(int function_id) {
  const help_site* site = nullptr;
  // Ids in the table must be unique: this loop keeps the last match, while set_sec_site changes
  // the first.
  for (const help_site* s = help_sites(); s->id != 0; ++s)
    if (s->id == function_id) site = s;
  if (site == nullptr) {
    mb::internal("help_tools::launch_sec_site", 1, function_id);
    return ERROR_FUNCTION_NOT_SUPPORTED;
  }
  // An emptied address switches the site off quietly, with success as the result.
  if (site->address.empty()) return 0;
  if (!platform::desktop_open(site->address)) {
    const int code = 2;  // the desktop's program could not be started
    char text[512] = "";
    support::translate_windows_error(code, text, 1);
    mb::ok(help_tools_instance(), help_tools_messages::SITE_ERROR, text);
    return ERROR_WINDOWS_API + code;
  }
  return 0;
}

// ---- The beta switch ----

namespace {

// Edits two integers that belong to open_beta_dialog. They change only in validate, so a dialog
// that is left without it keeps the old values.
class beta_page : public dialog_page {
 public:
  beta_page(int* beta, int* page_view) : beta(beta), page_view(page_view) {
    std::snprintf(template_name, sizeof template_name, "%s", "BetaEnable01Dlg");
    module = help_tools_instance();
  }
  int load() override {
    bc_set(201, *beta ? 1 : 0);
    bc_set(202, *page_view ? 1 : 0);
    // The hidden box still holds the value set above, so validate reads page_view back as it was.
    ctrl_hide(202);
    return 1;
  }
  int validate() override {
    *beta = bc_get(201) ? 1 : 0;
    *page_view = bc_get(202) ? 1 : 0;
    return 0;
  }

 private:
  int* beta;
  int* page_view;
};

// The page lives on the stack of open_beta_dialog, so its release hook must free nothing.
void help_keep(dialog_page*) {}

}  // namespace

int help_tools::open_beta_dialog() {
  dll_control_s* record = html_tools::app();
  int beta = record->ebf_flag ? 1 : 0, page_view = record->ppr_flag ? 1 : 0;
  beta_page page(&beta, &page_view);
  page.release = help_keep;
  ::dialog box;
  box.mode = ::dialog::MODAL;
  box.hinstance = help_tools_instance();
  std::snprintf(box.caption, sizeof box.caption, "%s", "Enable/Disable Beta Features");
  box.pages[0] = &page;
  const int result = box.open();
  box.pages[0] = nullptr;
  // Any result but 0 leaves before a setting is written.
  if (result != 0) return result;
  if (beta) {
    // The entry holds the title of the program rather than a plain 1. This method leaves ebf_flag
    // as it was and offers a restart, whereas ppr_flag is changed at once below.
    ini::put_single_entry(nullptr, "Beta Control", "Beta Version", record->app_title);
    mb::ok(help_tools_instance(), help_tools_messages::BETA_ENABLED);
  } else {
    ini::put_single_entry(nullptr, "Beta Control", "Beta Version", "Disabled");
  }
  ini::put_single_entry(nullptr, "Beta Control", "Page View Mark II", page_view ? "1" : "0");
  record->ppr_flag = static_cast<uint32_t>(page_view);
  // Posted rather than sent, so the exit command is handled after this method has returned.
  if (mb::ok_cancel(help_tools_instance(), help_tools_messages::RESTART) == mb::IDOK && record->hwFrame != nullptr)
    win::PostMessageA(record->hwFrame, win::WM_COMMAND, FILE_EXIT, 0);
  return 0;
}

int help_tools::extension_manager() {
  const dll_control_s* record = html_tools::app();
  // The length is bounded by the array, so a path that fills it without a terminator is still read
  // correctly.
  std::string folder(record->app_path, strnlen(record->app_path, sizeof record->app_path));
  // "C:/App" gains a slash and "C:/App/" stays as it is. An empty path gets none, which leaves the
  // script's path relative.
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  const std::string file = folder + "Scripts/ExtensionManager.cx";
  const int rc = script::run_file(file.c_str(), nullptr, nullptr);
  // Only a negative code counts as a failure; other results of the script are returned as 0.
  if (rc < 0) {
    mb::internal("help_tools::extension_manager", 1, rc);
    return rc;
  }
  return 0;
}
