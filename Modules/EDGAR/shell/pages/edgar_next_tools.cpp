// What the EDGAR Next pages share: the live one-time code and its bar, the
// Copy button and the help link, the token and expiration fields, and the
// tools (Verify API, the user token download, the tools menu). The tools
// use what is typed on the page; nothing reaches the settings before OK.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/totp.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "FrameWork/Support/strings/encoding.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/Support/ui/progress.h"
#include "Modules/EDGAR/access/qss_queue.h"
#include "Modules/EDGAR/access/sec_api.h"
#include "Modules/EDGAR/access/sec_filer_mgr.h"
#include "Modules/EDGAR/shell/libraries/library_control_file.h"
#include "Modules/EDGAR/shell/pages/edgar_next_pages.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Platform/desktop_shell.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

using namespace edgar_next_ids;

constexpr uint32_t ENT_REQUIRED = 0x80000000u;
constexpr int ENT_STEP = 30;
constexpr char ENT_HELP_DEFAULT[] = "https://www.quorvane.com/support/totp";
constexpr char ENT_FORBIDDEN[] = "Forbidden";

bool ent_desktop_open(const char* address) { return platform::desktop_open(address); }
edgar_next_pages::link_opener ent_opener = ent_desktop_open;

template <size_t N>
void ent_copy(char (&to)[N], const char* from) {
  std::snprintf(to, N, "%s", from);
}

// The code for the seam's moment and the seconds left in its step; the
// text "No Secret." or "Invalid Secret." when there is none.
std::string ent_code_text(const char* secret, int* seconds_left) {
  SYSTEMTIME utc{};
  sec_man::qss_now_utc(&utc);
  // A day holds whole steps, so the seconds into the step are those of the minute.
  *seconds_left = ENT_STEP - utc.wSecond % ENT_STEP;
  if (secret[0] == 0) return "No Secret.";
  uint8_t key[64] = {};
  const int length = encoding::base32_decode(secret, key, sizeof key);
  int value = -1;
  if (length > 0) value = totp::generate(key, length, &utc, ENT_STEP, 6, u"SHA1");
  library_control::wipe(key, sizeof key);
  if (value < 0) return "Invalid Secret.";
  char digits[16];
  std::snprintf(digits, sizeof digits, "%06d", value);
  return digits;
}

// The 6021 refusal of an expiration that is no date.
int ent_refuse_date(dialog_page* page, int id) {
  const char* format = edgar_strings::get_string(6021);
  char text[512];
  std::snprintf(text, sizeof text, format ? format : "Value for \"%s\" is invalid. \"%s\" %s", "Expiration Date",
                "Expiration Date", "must be a valid date and time.");
  mb::ok(text, "x");
  page->ctrl_focus(id);
  return ERROR_SOFT;
}

// The filer-management manager's failure as 6145 (one trailing full stop
// dropped from its reason).
void ent_report_download(const sec_filer_mgr& manager) {
  std::string reason = manager.get_error_text();
  if (reason.empty()) return;
  if (reason.back() == '.') reason.pop_back();
  mb::ok(edgar_strings::instance(), 6145, manager.get_task_name(), manager.get_current_host(), reason.c_str());
}

}  // namespace

namespace edgar_next_pages {

void set_link_opener(link_opener opener) { ent_opener = opener ? opener : ent_desktop_open; }

void help_address(char* out, int size) {
  out[0] = 0;
  ini::get_single_entry(nullptr, "EDGAR Hosts", "TOTP Help", out, size);
  if (out[0] == 0) std::snprintf(out, static_cast<size_t>(size), "%s", ENT_HELP_DEFAULT);
}

int show_code(dialog_page* page) {
  char secret[48] = {};
  page->tc_get(SECRET, secret, sizeof secret);
  int seconds_left = 0;
  std::string code = ent_code_text(secret, &seconds_left);
  library_control::wipe(secret, sizeof secret);
  page->tc_set(CODE, code.c_str());
  const bool usable = !code.empty() && code[0] >= '0' && code[0] <= '9';
  library_control::wipe(code.data(), code.size());
  if (usable) page->ctrl_enable(COPY);
  else page->ctrl_disable(COPY);
  page->pc_set_position(SECONDS, usable ? seconds_left : 0);
  return 0;
}

void start_code(dialog_page* page) {
  char address[1024];
  help_address(address, sizeof address);
  const std::string markup = std::string("<a href=\"") + address + "\">What's this?</a>";
  win::SetWindowTextA(win::GetDlgItem(page->hw_page, LINK), markup.c_str());
  page->pc_set_range(SECONDS, 0, ENT_STEP);
  show_code(page);
  win::SetTimer(page->hw_page, CODE_TIMER, 1000, nullptr);
}

int copy_code(dialog_page* page) {
  char code[32] = {};
  page->tc_get(CODE, code, sizeof code);
  clipboard board;
  int result = board.create_new(page->hw_page);
  if (result >= 0) {
    result = board.post_ansi(code);
    board.close();
  }
  library_control::wipe(code, sizeof code);
  return result < 0 ? result : 0;
}

int open_help_link(dialog_page* page) {
  if (page->c_id != LINK || page->c_hdr == nullptr || page->c_hdr->code != win::NM_CLICK) return 0;
  char address[1024];
  help_address(address, sizeof address);
  ent_opener(address);
  return 0;
}

int read_expiration(dialog_page* page, int id, char* out, int size) {
  if (int refused = page->tc_get_field(id, "Expiration Date", out, size, 0, nullptr); refused < 0) return refused;
  if (out[0] == 0) return 0;
  SYSTEMTIME when{};
  WORD zone = 0;
  if (date::string_to_date(out, &when, 0, &zone) < 0) return ent_refuse_date(page, id);
  date::adjust_time_by_iso_zone(&when, zone);
  char text[128] = {};
  if (date::date_to_string(when, text, date::DS_ISO_8601) < 0) return ent_refuse_date(page, id);
  std::snprintf(out, static_cast<size_t>(size), "%s", text);
  page->tc_set(id, out);
  return 0;
}

int read_tokens(dialog_page* page, edgar_next_tokens_s* t) {
  int result = page->tc_get_field(FILER_TOKEN, "Filer Token", t->filer_token, sizeof t->filer_token, 0, nullptr);
  if (result >= 0)
    result = page->tc_get_field(FILER_DESCRIPTION, "Filer Token Description", t->filer_description,
                                sizeof t->filer_description, 0, nullptr);
  if (result >= 0) result = read_expiration(page, FILER_EXPIRATION, t->filer_expiration, sizeof t->filer_expiration);
  if (result >= 0)
    result = page->tc_get_field(USER_TOKEN, "User Token", t->user_token, sizeof t->user_token, 0, nullptr);
  if (result >= 0)
    result = page->tc_get_field(TOKEN_USER, "Username for Token", t->token_user, sizeof t->token_user, 0, nullptr);
  if (result >= 0) result = read_expiration(page, USER_EXPIRATION, t->user_expiration, sizeof t->user_expiration);
  return result < 0 ? result : 0;
}

int verify_api(dialog_page* page) {
  auto tokens = std::make_unique<edgar_next_tokens_s>();
  edgar_next_tokens_s& t = *tokens;
  // 1.
  int result = page->tc_get_field(FILER_TOKEN, "Filer Token", t.filer_token, sizeof t.filer_token, ENT_REQUIRED,
                                  nullptr);
  if (result >= 0)
    result = page->tc_get_field(USER_TOKEN, "User Token", t.user_token, sizeof t.user_token, 0, nullptr);
  // 2.
  char cik[16] = {};
  const bool with_user = t.user_token[0] != 0;
  if (result >= 0 && with_user) {
    result = page->tc_get_field(CIK, "CIK", cik, 11, ENT_REQUIRED, nullptr);
    if (result >= 0) result = edgar_option_pages::check_identifier(page, CIK, true);
    if (result >= 0) page->tc_get(CIK, cik, sizeof cik);
  }
  if (result < 0) {
    library_control::wipe(tokens.get(), sizeof t);
    return result;
  }
  // 3.
  progress window;
  window.create("Verify API", 0, nullptr, nullptr);
  {
    sec_api api;
    api.set_progress(&window);
    api.set_filer_token(t.filer_token);
    api.set_user_token(t.user_token);
    if (with_user) api.run_filer_account(cik);
    else api.run_system_status();
    // 4.
    if (api.get_state() == SEC_API_DONE) {
      mb::ok(edgar_strings::instance(), with_user ? 6222 : 6221);
    } else {
      char text[256] = {};
      api.get_error_message(text, sizeof text);
      if (std::strcmp(text, ENT_FORBIDDEN) == 0)
        ent_copy(text, with_user ? "Action was forbidden, Filer or User token is invalid or User is not associated "
                                   "with the Filer"
                                 : "Action was forbidden, Filer token is invalid");
      mb::ok(edgar_strings::instance(), 6154, text);
    }
  }
  // 5.
  window.destroy();
  library_control::wipe(tokens.get(), sizeof t);
  return 0;
}

int get_user_token(dialog_page* page, const char* user_name, const char* password, const char* secret) {
  char token[4096] = {}, expiry[256] = {};
  {
    sec_filer_mgr manager;
    manager.set_quiet(0);
    manager.set_credentials(user_name, password, secret);
    if (manager.get_user_api_token_int(token, expiry, FILER_MGR_ASK) >= 0) {
      page->tc_set(USER_TOKEN, token);
      page->tc_set(USER_EXPIRATION, expiry);
    } else {
      ent_report_download(manager);
    }
  }
  library_control::wipe(token, sizeof token);
  return 0;
}

int run_tools_menu(dialog_page* page, int (*run)(dialog_page* page, int command)) {
  win::HMENU loaded = nullptr;
  win::HMENU menu = nullptr;
  if (menu_support::load_first_popup(page->module, "ENToolsMnu", "qvxedgar_en_page::tools", &loaded, &menu) < 0)
    return 0;
  win::RECT button{};
  win::GetWindowRect(win::GetDlgItem(page->hw_page, TOOLS), &button);
  const win::POINT corner{button.left, button.bottom};
  auto* menus = static_cast<menu_support*>(support::app()->menu);
  int command = 0;
  if (menu_support::is_valid_class(menus) && support::app()->hwFrame != nullptr)
    command = menus->track_popup_return_code(menu, &corner);
  else
    command = win::TrackPopupMenuEx(menu, win::TPM_RETURNCMD, corner.x, corner.y, page->hw_page, nullptr);
  win::DestroyMenu(loaded);
  if (command <= 0) return 0;
  page->ctrl_disable(TOOLS);
  const int result = run(page, command);
  page->ctrl_enable(TOOLS);
  return result;
}

}  // namespace edgar_next_pages
