// The HTTP client's connection and requests: connecting to a server,
// opening GET and POST requests, reading the status and the status
// callback that feeds the progress window.
#include "FrameWork/Support/files/http.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/file_path_detail.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/files/http_detail.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/files/internet.h"
#include "FrameWork/Support/core/progress_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/http_transport.h"
#include "Platform/message_bus.h"

namespace {

constexpr const char* CLASS_NAME = "http (HTTP Connection)";
using file::detail::MAX_PATH_TEXT;

void copy_text(char* out, size_t size, const char* text) { std::snprintf(out, size, "%s", text ? text : ""); }

// The request target as the server sees it: blanks, controls, 8-bit bytes
// and '#' (which would end the address) are escaped, the rest sent as given.
std::string escape_target(const char* path) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  if (*path != '/') out += '/';
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(path); *p; ++p) {
    if (*p <= 0x20 || *p >= 0x7F || *p == '#') {
      out += '%';
      out += hex[*p >> 4];
      out += hex[*p & 15];
    } else {
      out += static_cast<char>(*p);
    }
  }
  return out;
}

// A host name or address, bracketed for IPv6: nothing that could carry a
// path, credentials or a second host into the address.
bool is_host_name(const char* server) {
  if (!*server) return false;
  bool bracketed = *server == '[';
  for (const char* p = server; *p; ++p) {
    char c = *p;
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                 c == '_';
    if (plain || (bracketed && (c == ':' || c == '[' || c == ']'))) continue;
    return false;
  }
  return true;
}

// The regulator's site gets an agent naming the company and a contact.
bool is_regulator_host(const char* server) {
  char full[256] = "www.sec.gov", bare[256] = "sec.gov";
  ini::get_single_entry(nullptr, "Application Control", "Regulator Host", full, sizeof full);
  ini::get_single_entry(nullptr, "Application Control", "Regulator Domain", bare, sizeof bare);
  if (!full[0]) copy_text(full, sizeof full, "www.sec.gov");
  if (!bare[0]) copy_text(bare, sizeof bare, "sec.gov");
  return strcasecmp(server, full) == 0 || strcasecmp(server, bare) == 0;
}

}  // namespace

http::http()
    : object_size(sizeof(http)),
      class_name{},
      hConnection(nullptr),
      hRequest(nullptr),
      write_buffer{},
      busy_flags(0),
      agent_changed(0),
      secure(0),
      no_cache(0),
      no_cookies(0),
      no_auth_dialog(0),
      keep_redirect_url(0),
      server_name{},
      user_name{},
      password{},
      port(0),
      accept_types(nullptr),
      status(0),
      progress(nullptr),
      post_phase(0),
      redirect_url(nullptr) {
  copy_text(class_name, sizeof class_name, CLASS_NAME);
}

http::~http() {
  disconnect();
  if (agent_changed) platform::http_session_set_agent(internet::agent_string);
  delete[] redirect_url;
  redirect_url = nullptr;
  if (mem::is_allocated(&write_buffer)) mem::release(&write_buffer);
  object_size = 0;
  class_name[0] = 0;
}

int http::is_valid_class(const http* object) {
  if (object == nullptr) return 0;
  if (object->object_size != sizeof(http)) return 0;
  return std::strcmp(object->class_name, CLASS_NAME) == 0 ? 1 : 0;
}

int http::connect() {
  int result = internet::open_internet();
  if (result < 0) return result;
  if (hConnection) disconnect();
  if (is_regulator_host(server_name)) {
    char company[256] = {}, email[256] = {};
    ini::get_single_entry(nullptr, "Application Control", "UA Company", company, sizeof company);
    ini::get_single_entry(nullptr, "Application Control", "UA Email", email, sizeof email);
    if (company[0] && email[0]) {
      char agent[520];
      std::snprintf(agent, sizeof agent, "%s %s", company, email);
      platform::http_session_set_agent(agent);
      agent_changed = 1;
    }
  }
  if (secure == 1 && port == 0) port = 443;
  if (!is_host_name(server_name)) return ERROR_FILE | ERROR_CT_WINDOWS | static_cast<int>(platform::inet_invalid_url);
  hConnection = this;
  return 0;
}

int http::connect(const uri_components_s* components, char* error_text) {
  if (error_text) error_text[0] = 0;
  if (components == nullptr) return ERROR_PARAMETER;
  copy_text(server_name, sizeof server_name, components->host[0] ? components->host : components->authority);
  copy_text(user_name, sizeof user_name, components->user);
  copy_text(password, sizeof password, components->password);
  port = static_cast<uint16_t>(components->port);
  if (components->scheme_type == URI_SCHEME_HTTPS) secure = 1;
  int result = connect();
  if (result < 0 && error_text) internet::translate_internet_error(result, error_text);
  return result;
}

void http::close_request() {
  delete hRequest;
  hRequest = nullptr;
}

int http::disconnect() {
  busy_flags = 0;
  close_request();
  hConnection = nullptr;
  return 0;
}

int http::end_session() {
  platform::http_end_session();
  return 0;
}

int http::set_timeout(uint32_t receive_ms, uint32_t send_ms) {
  if (!hConnection) return 0;
  if (receive_ms) receive_timeout_ms = receive_ms;
  if (send_ms) send_timeout_ms = send_ms;
  return 0;
}

namespace {

void transport_note(void* context, int note, const char* text, uint32_t value) {
  http::update(nullptr, context, static_cast<uint32_t>(note), text ? static_cast<const void*>(text) : &value,
               text ? value : sizeof value);
}

}  // namespace

// Opens a request on the connection and, without a body, sends it and waits
// for the reply's headers. headers: CR LF separated lines or null.
int http::open_request(const char* verb, const char* path, const char* referrer, const char* headers,
                       int64_t body_length, bool apply_no_cookies, bool follow_redirects) {
  close_request();
  if (!hConnection) return ERROR_FILE | ERROR_CT_WINDOWS | 6;  // ERROR_INVALID_HANDLE
  platform::http_request_options options;
  options.method = verb;
  std::string url = secure ? "https://" : "http://";
  url += server_name;
  if (port && !((secure && port == 443) || (!secure && port == 80))) url += ":" + std::to_string(port);
  url += escape_target(path);
  options.url = url;
  if (user_name[0]) {
    options.user = user_name;
    options.password = password;
  }
  if (referrer) options.referrer = referrer;
  // No list accepts anything; an empty list sends no Accept line at all.
  std::string accept = "Accept:";
  if (!accept_types) accept += " */*";
  for (int i = 0; accept_types && accept_types[i]; ++i) accept += std::string(i ? ", " : " ") + accept_types[i];
  options.headers.push_back(accept);
  if (headers) http_detail::split_header_lines(headers, &options.headers);
  options.body_length = body_length;
  options.no_cookies = apply_no_cookies && no_cookies;
  options.no_cache = no_cache != 0;
  options.follow_redirects = follow_redirects;
  options.receive_timeout_ms = receive_timeout_ms;
  options.send_timeout_ms = send_timeout_ms;
  options.total_timeout_ms = total_timeout_ms;
  options.low_speed_bytes = low_speed_bytes;
  options.low_speed_seconds = low_speed_seconds;
  options.max_body_bytes = max_body_bytes > 0 ? max_body_bytes : -1;
  options.notify = transport_note;
  options.context = this;
  hRequest = new platform::http_transport;
  uint32_t code = hRequest->start(options);
  if (code) return ERROR_FILE | ERROR_CT_WINDOWS | static_cast<int>(code);
  return 0;
}

int http::get_status() {
  status = -1;
  if (!hRequest || hRequest->status() <= 0) return ERROR_REMOTE | static_cast<int>(platform::inet_invalid_server_response);
  status = hRequest->status();
  return status_to_windows_error(status);
}

namespace {
http_auth_prompt auth_prompt = nullptr;
}

void http::set_auth_prompt(http_auth_prompt prompt) { auth_prompt = prompt; }

// Reads the status; a 401 or 407 brings up the credentials dialog unless
// the object declines it. 1 when the user asked to send the request again.
int http::check_authentication() {
  get_status();
  if (no_auth_dialog || (status != 401 && status != 407) || auth_prompt == nullptr) return 0;
  return auth_prompt(this, status) == ERROR_INTERNET_FORCE_RETRY ? 1 : 0;
}

int http::set_transfer_limits(int64_t max_bytes, uint32_t total_ms, uint32_t low_bytes, uint32_t low_seconds) {
  max_body_bytes = max_bytes > 0 ? max_bytes : 0;
  total_timeout_ms = total_ms;
  low_speed_bytes = low_bytes;
  low_speed_seconds = low_seconds;
  return 0;
}

int http::get(const char* object_name, const char* query, const char* referrer, const char* headers) {
  close_request();
  if (!object_name) object_name = "";
  size_t name_length = std::strlen(object_name);
  if (name_length > MAX_PATH_TEXT - 1) return ERROR_OVERFLOW;
  std::string path = object_name;
  if (query && *query) {
    if (*query != '?') path += '?';
    path += query;
    if (path.size() > MAX_PATH_TEXT - 1) return ERROR_OVERFLOW;
  }
  do {
    int result = open_request("GET", path.c_str(), referrer, headers, -1, true);
    if (result < 0) return result;
  } while (check_authentication());
  return 0;
}

int http::post(const char* object_name, const char* form_data, const char* referrer) {
  close_request();
  if (!object_name) object_name = "";
  if (std::strlen(object_name) > MAX_PATH_TEXT - 1) return ERROR_OVERFLOW;
  int64_t length = form_data ? static_cast<int64_t>(std::strlen(form_data)) : -1;
  do {
    int result = open_request("POST", object_name, referrer,
                              form_data ? "Content-Type: application/x-www-form-urlencoded" : nullptr, length, false);
    if (result < 0) return result;
    if (form_data) {
      uint32_t code = hRequest->write_body(form_data, static_cast<size_t>(length));
      if (!code) code = hRequest->finish_body();
      if (code) return ERROR_FILE | ERROR_CT_WINDOWS | static_cast<int>(code);
    }
  } while (check_authentication());
  return 0;
}

void http::update(void*, void* context, uint32_t note, const void* information, uint32_t length) {
  auto* object = static_cast<http*>(context);
  if (object == nullptr || (object->busy_flags & 1)) return;
  if (note == platform::http_note_redirect && object->keep_redirect_url == 1 && information) {
    delete[] object->redirect_url;
    object->redirect_url = new char[length + 1];
    std::memcpy(object->redirect_url, information, length);
    object->redirect_url[length] = 0;
  }
  if (object->progress) {
    const char* text = http_detail::note_text(static_cast<int>(note));
    if (text) {
      uint32_t count = 0;
      if (information && length == sizeof count && (note == 31 || note == 41)) std::memcpy(&count, information, 4);
      progress_seam::set_submessage(object->progress, text, static_cast<int>(count));
    }
  }
  const dll_control_s* app = support::app();
  if (app && app->hwFrame) platform::send_message(app->hwFrame, WM_YIELD_FOR_MESSAGES, 0, 0);
}
