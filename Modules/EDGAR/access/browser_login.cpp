// The browser automation of the session manager (see browser_login.h): the
// waits on a busy browser, the legacy login with its session number, the
// session links, the upload form's fields, and the launch page script.
#include "Modules/EDGAR/access/browser_login.h"

#include <cstdio>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "FrameWork/Objects/AFXViewer/ole_ie.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/strings/xstring_append.h"
#include "FrameWork/Support/ui/progress.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/access/site_page_errors.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Platform/process.h"
#include "Platform/win/message.h"

namespace sec_man {

namespace {

constexpr uint32_t BROWSER_PAGE_LIMIT = 0x1FFFFF;
constexpr int BROWSER_WAITS = 100;
constexpr uint32_t BROWSER_WAIT_MS = 100;
constexpr UINT BROWSER_SETTINGS_QUERY = 11366;
constexpr uint32_t BROWSER_TAG_CLASS = 0xF0000000u, BROWSER_START_TAG = 0x10000000u;
constexpr uint32_t BROWSER_ATTR_ID = 0x300000B1u, BROWSER_ATTR_VALUE = 0x30000157u,
                   BROWSER_ATTR_ACTION = 0x30000069u;
constexpr const char* AUTO_LOGIN_RESOURCE = "QVXEDGARAutoLogin";
constexpr const char* AUTO_LOGIN_FUNCTION = "auto_login";

// Waits while the browser is busy, moving the progress bar; 6170 after the
// hundredth wait.
int browser_wait(ole_ie* browser, progress* window) {
  for (int waits = 0; browser->is_busy(); ++waits) {
    if (waits >= BROWSER_WAITS) {
      mb::ok(edgar_strings::instance(), 6170, "Operation timed out.");
      return ERROR_CANCEL;
    }
    platform::sleep_milliseconds(BROWSER_WAIT_MS);
    if (window) {
      const int result = window->update(waits + 1);
      if (result < 0) return result;
    }
  }
  return 0;
}

// The browser's page into *page; 6171 on failure.
int browser_read(ole_ie* browser, std::string* page) {
  std::vector<char> text(BROWSER_PAGE_LIMIT + 1, 0);
  uint32_t length = 0;
  const int result = browser->read_contents(text.data(), BROWSER_PAGE_LIMIT, &length);
  if (result < 0) {
    mb::ok(edgar_strings::instance(), 6171, browser->error_text, static_cast<uint32_t>(result));
    return result;
  }
  page->assign(text.data());
  return 0;
}

int browser_navigation_failed(ole_ie* browser, int result) {
  mb::ok(edgar_strings::instance(), 6169, browser->error_text);
  return result;
}

// The session number of a cookie value "name=NUMBER.filer...", or empty.
std::string browser_session_of_cookie(const char* url, const char* name) {
  char value[1024] = {};
  if (http::get_cookie(url, name, value, sizeof value) < 0 || !value[0]) return "";
  static const std::regex number("^.+=(.+)\\.filer.+$");
  std::cmatch found;
  if (!std::regex_match(value, found, number)) return "";
  return found[1].str();
}

std::string browser_session_of_page(const std::string& page) {
  const size_t at = page.find("?session=");
  if (at == std::string::npos) return "";
  const size_t start = at + 9;
  const size_t end = page.find('&', start);
  return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string browser_parameter(sgml_access& access, uint32_t token) {
  xStringPool pool;
  int index = 0;
  if (access.element.get_parameter(token, &pool, &index) < 0) return "";
  const char* text = pool.get_string_pointer(index);
  return text ? text : "";
}

bool browser_same_name(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const char x = (a[i] >= 'a' && a[i] <= 'z') ? static_cast<char>(a[i] - 32) : a[i];
    const char y = (b[i] >= 'a' && b[i] <= 'z') ? static_cast<char>(b[i] - 32) : b[i];
    if (x != y) return false;
  }
  return true;
}

// ---- ie_auto_login's settings ----

struct auto_login_value_s {
  const char* label;
  std::string value;
  uint32_t code;
};

// The settings the mode needs for the command, in the order they are
// checked and named.
std::vector<auto_login_value_s> auto_login_needed(int mode, bool ccc_needed) {
  std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
  const qvxedgar_pref_s& p = edgar_prefs::preferences();
  std::vector<auto_login_value_s> needed;
  if (mode == 2) {
    needed = {{"Username", p.en_username, 0x82000001u},
              {"Password", p.en_password, 0x82000002u},
              {"CIK", p.agent_cik, 0x82000003u}};
    if (ccc_needed) needed.push_back({"CCC", p.agent_ccc, 0x82000004u});
  } else if (mode == 1) {
    needed = {{"CIK", p.agent_cik, 0x82000003u}, {"EDGAR Password", p.agent_transitional_password, 0x82000002u}};
    if (ccc_needed) needed.push_back({"CCC", p.agent_ccc, 0x82000004u});
  } else {
    needed = {{"CIK", p.cik, 0x82000001u}};
    // With the password set, the CCC is named before it.
    if (ccc_needed && p.password[0]) needed.push_back({"CCC", p.ccc, 0x82000003u});
    needed.push_back({"EDGAR Password", p.password, 0x82000002u});
    if (ccc_needed && !p.password[0]) needed.push_back({"CCC", p.ccc, 0x82000003u});
  }
  return needed;
}

bool auto_login_complete(const std::vector<auto_login_value_s>& needed) {
  for (const auto_login_value_s& v : needed)
    if (v.value.empty()) return false;
  return true;
}

void auto_login_wipe(std::vector<auto_login_value_s>* values) {
  for (auto_login_value_s& v : *values) std::fill(v.value.begin(), v.value.end(), '\0');
}

// The script's parameters by mode after the action word.
std::vector<std::string> auto_login_texts(int mode) {
  std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
  const qvxedgar_pref_s& p = edgar_prefs::preferences();
  if (mode == 2) return {p.en_username, p.en_password, p.en_totp, p.agent_cik, p.agent_ccc};
  if (mode == 1) return {p.agent_cik, p.agent_ccc, p.agent_transitional_password};
  return {p.cik, p.ccc, p.password};
}

// NUL-separated parameter texts, an empty one as the single byte 1 (an
// empty text would end the list).
void auto_login_add(std::vector<char>* list, int* position, const std::string& value) {
  const std::string item = value.empty() ? std::string("\x01") : value;
  if (list->size() < static_cast<size_t>(*position) + item.size() + 8) list->resize(list->size() * 2 + item.size());
  xString::cat_next_segment(list->data(), item.c_str(), position, static_cast<int>(list->size()));
}

int auto_login_settings(int mode, bool ccc_needed) {
  std::vector<auto_login_value_s> needed = auto_login_needed(mode, ccc_needed);
  const bool complete = auto_login_complete(needed);
  auto_login_wipe(&needed);
  if (complete) return 0;
  if (mb::query_yes_no(edgar_strings::instance(), 6245) != mb::IDYES) return ERROR_CANCEL;
  if (HWND frame = support::app()->hwFrame) {
    const int answer =
        static_cast<int>(win::SendMessageA(frame, win::WM_COMMAND, BROWSER_SETTINGS_QUERY, 0));
    if (answer < 0) return answer;
  }
  needed = auto_login_needed(mode, ccc_needed);
  int result = 0;
  for (const auto_login_value_s& v : needed) {
    if (!v.value.empty()) continue;
    mb::ok(edgar_strings::instance(), 6246, v.label);
    result = result_code(v.code);
    break;
  }
  auto_login_wipe(&needed);
  return result;
}

}  // namespace

int ie_auto_login(int id) {
  const char* action = nullptr;
  switch (id) {
    case HELP_SEC_LOGIN_EDGAR: action = "LoginEDGAR"; break;
    case HELP_SEC_LOGIN_ONLINEFORMS: action = "LoginOnlineForms"; break;
    case HELP_SEC_LOGIN_STATUS: action = "LoginStatus"; break;
    default: break;
  }
  const int mode = get_en_beta_mode();
  if (action) {
    const int result = auto_login_settings(mode, id == HELP_SEC_LOGIN_STATUS);
    if (result < 0) return result;
  } else {
    mb::internal("sec_man::ie_auto_login", 1, -1);
    return ERROR_PARAMETER;
  }
  std::vector<char> list(1024, 0);
  int position = 0;
  auto_login_add(&list, &position, action);
  std::vector<std::string> texts = auto_login_texts(mode);
  for (std::string& text : texts) {
    auto_login_add(&list, &position, text);
    std::fill(text.begin(), text.end(), '\0');
  }
  char override_file[4096] = {};
  ini::get_single_entry(nullptr, "Script Testing", AUTO_LOGIN_RESOURCE, override_file, sizeof override_file);
  int result = 0;
  if (override_file[0] && file::does_file_exist(override_file))
    result = script::run_file_function(override_file, AUTO_LOGIN_FUNCTION, list.data(), nullptr, 0);
  else
    result = script::run_resource(edgar_strings::instance(), AUTO_LOGIN_RESOURCE, AUTO_LOGIN_FUNCTION, list.data(),
                                  nullptr, 0);
  // The list carries the passwords: it is wiped before it goes.
  std::memset(list.data(), 0, list.size());
  return result;
}

int ie_login(void* browser_object, progress* window, char* session, int site, int main_page) {
  ole_ie* browser = static_cast<ole_ie*>(browser_object);
  if (!browser) return ERROR_MEMORY;
  if (session) session[0] = 0;
  if (window) {
    window->set_message("Opening Browser...");
    window->update(0);
  }
  int result = browser->open();
  if (result < 0) {
    mb::ok(edgar_strings::instance(), 6168, browser->error_text);
    return result;
  }
  if (window) window->set_message("Logging in...");
  const std::string host = site == 1 ? sec_site_of : sec_site;
  const std::string client = "https://" + host + "/";
  std::vector<char> client_encoded(client.size() * 3 + 8);
  file::encode_uri_component(client.c_str(), client_encoded.data(), 0);
  std::string cik, password;
  {
    std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
    cik = edgar_prefs::preferences().cik;
    password = edgar_prefs::preferences().password;
  }
  std::vector<char> password_encoded(password.size() * 3 + 8);
  file::encode_uri_component(password.c_str(), password_encoded.data(), 0);
  std::string data = "CIK=" + cik + "&Password=" + password_encoded.data() + "&handler=login&clientURL=" +
                     client_encoded.data();
  if (site == 1) data += "&loginApp=onlineForms";
  const std::string servlet = "https://" + host + "/servlet/MultiHandlerServlet";
  result = browser->post(servlet.c_str(), data.c_str());
  std::fill(password.begin(), password.end(), '\0');
  std::fill(password_encoded.begin(), password_encoded.end(), '\0');
  std::fill(data.begin(), data.end(), '\0');
  if (result < 0) return browser_navigation_failed(browser, result);

  if (window) window->set_submessage("Waiting on browser...");
  if ((result = browser_wait(browser, window)) < 0) return result;
  std::string page;
  if ((result = browser_read(browser, &page)) < 0) return result;
  char error[256];
  if ((result = ie_check_status_error(page.c_str(), error, site)) < 0) return result;

  // The session number: the site's cookies first, then the page's links.
  std::string number = browser_session_of_cookie(client.c_str(), "edgar_cookie");
  if (number.empty()) number = browser_session_of_cookie(client.c_str(), "JSESSIONID");
  if (number.empty()) number = browser_session_of_page(page);
  if (number.empty()) {
    mb::ok(edgar_strings::instance(), 6169, "Failed to obtain sesssion number.");
    return ERROR_CANCEL;
  }
  if (session) std::snprintf(session, 64, "%.63s", number.c_str());
  platform::sleep_milliseconds(500);
  if (!main_page) return 0;

  const char* format = site == 1 ? "https://%s/%s?handler=writepage&pageName=/Shared/Online-main.html"
                                 : "https://%s/%s?handler=writepage&pageName=/Welcome/EDGARWelcome.htm";
  char url[1024];
  std::snprintf(url, sizeof url, format, host.c_str(), "servlet/MultiHandlerServlet");
  if ((result = browser->get(url)) < 0) return browser_navigation_failed(browser, result);
  if ((result = browser_wait(browser, window)) < 0) return result;
  if ((result = browser_read(browser, &page)) < 0) return result;
  result = ie_check_status_error(page.c_str(), error, site);
  return result < 0 ? result : 0;
}

int ie_sessioned_link(void* browser_object, progress* window, const char* format) {
  ole_ie* browser = static_cast<ole_ie*>(browser_object);
  if (!browser) return ERROR_MEMORY;
  if (!format) return ERROR_PARAMETER;
  const std::string address = std::string("https://") + sec_site + "/";
  std::string cik;
  {
    std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
    cik = edgar_prefs::preferences().cik;
  }
  // The format's first two "%s" take the address and the CIK; anything
  // else in it is text.
  std::string url;
  int filled = 0;
  for (const char* at = format; *at; ++at) {
    if (at[0] == '%' && at[1] == 's' && filled < 2) {
      url += filled++ == 0 ? address : cik;
      ++at;
    } else {
      url += *at;
    }
  }
  int result = browser->get(url.c_str());
  if (result < 0) return browser_navigation_failed(browser, result);
  if (window) window->set_submessage("Waiting on browser...");
  if ((result = browser_wait(browser, window)) < 0) return result;
  if (window) window->update(0);
  return 0;
}

int ie_read_elo_form(void* browser_object, char* action, char* view_state) {
  ole_ie* browser = static_cast<ole_ie*>(browser_object);
  if (action) action[0] = 0;
  if (view_state) view_state[0] = 0;
  if (!browser) return ERROR_MEMORY;
  int result = browser_wait(browser, nullptr);
  if (result < 0) return result;
  std::string page;
  if ((result = browser_read(browser, &page)) < 0) return result;
  sgml_access access;
  if (access.set_string(page.c_str()) < 0) {
    mb::ok(edgar_strings::instance(), 6169, "Unable to open ELO interface properties.");
    return ERROR_CANCEL;
  }
  dtd* vocabulary = access.get_dtd();
  access.parse.set_data_range(0, 0, -1, -1);
  std::string found_action, found_state;
  while (found_action.empty() || found_state.empty()) {
    if (access.parse.next_element() < 0) break;
    if (access.parse.item_type != SPI_TYPE_TAG || !vocabulary) continue;
    const uint32_t element = access.element.data.element;
    if ((element & BROWSER_TAG_CLASS) != BROWSER_START_TAG) continue;
    char name[256] = {};
    if (vocabulary->token_to_element(element, name) < 0) continue;
    const std::string id = browser_parameter(access, BROWSER_ATTR_ID);
    if (browser_same_name(name, "INPUT") && browser_same_name(id, "javax.faces.ViewState")) {
      found_state = browser_parameter(access, BROWSER_ATTR_VALUE);
      if (found_state.empty()) break;
    } else if (browser_same_name(name, "FORM") && browser_same_name(id, "uploadForm")) {
      found_action = browser_parameter(access, BROWSER_ATTR_ACTION);
      if (found_action.empty()) return 0;
    }
  }
  if (action) std::snprintf(action, 512, "%s", found_action.c_str());
  if (view_state) std::snprintf(view_state, 256, "%s", found_state.c_str());
  return !found_action.empty() && !found_state.empty() ? 1 : 0;
}

int ie_wait_for_forms(void* browser_object) {
  ole_ie* browser = static_cast<ole_ie*>(browser_object);
  if (!browser) return ERROR_MEMORY;
  int result = browser_wait(browser, nullptr);
  if (result < 0) return result;
  std::string page;
  if ((result = browser_read(browser, &page)) < 0) return result;
  return page.find("<TITLE>EDGAR Submission Type Selection") != std::string::npos ? 1 : 0;
}

int ie_check_status_error(const char* page, char* out, int site) {
  char text[256];
  char* error = out ? out : text;
  const int result = get_site_page_error(page, error);
  if (!error[0]) return 0;
  if (std::strstr(error, "Unavailable"))
    mb::ok(edgar_strings::instance(), 6146);
  else
    mb::ok(edgar_strings::instance(), 6145, "Send to EDGAR Link Online", site == 1 ? sec_site_of : sec_site, error);
  return result;
}

}  // namespace sec_man
