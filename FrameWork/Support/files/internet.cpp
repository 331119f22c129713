// The internet session: agent strings built from the application record,
// the session's opening and closing, and the address helpers.
#include "FrameWork/Support/files/internet.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/files/internet_detail.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/strings/xstring_replace.h"
#include "FrameWork/Support/strings/xstring_shorten.h"
#include "Platform/accounts.h"
#include "Platform/http_transport.h"
#include "Platform/network_info.h"

namespace internet {

void* hInternet = nullptr;
char agent_string[256];
char masquerade_string[256];
char default_agent_string[256];
int IEuseragent = 0;

namespace detail {
const char* platform_code = sizeof(void*) == 8 ? "x64" : "x86";
}

namespace {

int winsock_version = 0;
bool ip_helper_loaded = false;
int session_token = 0;  // what hInternet points at while the session is open

// Guards the session handle and the agent members against two threads
// opening or changing the session at once.
std::mutex& session_lock() {
  static std::mutex lock;
  return lock;
}

std::mutex& response_lock() {
  static std::mutex lock;
  return lock;
}
std::string& last_response() {
  static std::string text;
  return text;
}

// Copies at most size - 1 bytes and a terminator.
void copy_bounded(char* out, const char* text, size_t size) {
  size_t length = text ? strnlen(text, size - 1) : 0;
  std::memmove(out, text ? text : "", length);
  out[length] = 0;
}

// Replaces every marker (any case) in a 256-byte agent member.
void replace_marker(char* member, const char* marker, const char* with) {
  char work[1024];
  if (xString::replace_in_string(member, marker, with, 0, work, sizeof work) >= 0) copy_bounded(member, work, 256);
}

const detail::agent_template& template_for(int win_major) {
  const detail::agent_template* row = detail::agent_templates;
  while (row->win_major != 0 && row->win_major != win_major) ++row;
  return *row;
}

// A host that is no Windows generation (version 0) names the running
// system as uname gives it: "Linux x86_64".
bool build_system_agents(const dll_control_s* app) {
  std::string system, machine;
  if (app == nullptr || app->win_major != 0 || !platform::kernel_release(&system, nullptr, &machine)) return false;
  std::snprintf(masquerade_string, sizeof masquerade_string,
                "Mozilla/5.0 (X11; %s %s; rv:128.0) Gecko/20100101 Firefox/128.0", system.c_str(), machine.c_str());
  std::string agent = std::string("Mozilla/5.0 (compatible; ") + app->app_oem + " " + std::to_string(app->app_major) +
                      "." + std::to_string(app->app_minor) + "; " + system + " " + machine + ")";
  copy_bounded(default_agent_string, agent.c_str(), sizeof default_agent_string);
  copy_bounded(agent_string, IEuseragent ? masquerade_string : default_agent_string, sizeof agent_string);
  return true;
}

void build_agent_strings() {
  const dll_control_s* app = support::app();
  if (build_system_agents(app)) return;
  const auto& row = template_for(app ? app->win_major : 0);
  copy_bounded(masquerade_string, row.masquerade, sizeof masquerade_string);
  copy_bounded(default_agent_string, row.default_agent, sizeof default_agent_string);
  char identity[300];
  std::snprintf(identity, sizeof identity, "%s %d.%d", app ? app->app_oem : "", app ? app->app_major : 0,
                app ? app->app_minor : 0);
  replace_marker(default_agent_string, "XX", identity);
  const char* suffix = std::strcmp(detail::platform_code, "x64") == 0 ? "; Win64; x64" : "; WOW64";
  replace_marker(masquerade_string, "YY", suffix);
  replace_marker(default_agent_string, "YY", suffix);
  copy_bounded(agent_string, IEuseragent ? masquerade_string : default_agent_string, sizeof agent_string);
}

}  // namespace

int open_internet() {
  std::lock_guard<std::mutex> hold(session_lock());
  if (hInternet) return 0;
  build_agent_strings();
  platform::http_session_set_agent(agent_string);
  char bundle[4096] = {};
  if (platform::http_session_extra_ca().empty() &&
      ini::get_single_entry(nullptr, "Application Control", "Extra CA Bundle", bundle, sizeof bundle) >= 0 &&
      bundle[0])
    platform::http_session_set_extra_ca(bundle);
  hInternet = &session_token;
  return 0;
}

int close_internet() {
  std::lock_guard<std::mutex> hold(session_lock());
  hInternet = nullptr;
  return 0;
}

int set_agent_string(const char* agent) {
  std::lock_guard<std::mutex> hold(session_lock());
  if (!hInternet) return ERROR_CONDITION;
  copy_bounded(agent_string, agent, sizeof agent_string);
  platform::http_session_set_agent(agent_string);
  return 0;
}

int set_extra_ca_bundle(const char* path) {
  platform::http_session_set_extra_ca(path);
  return 0;
}

void set_last_response_info(const char* text) {
  std::lock_guard<std::mutex> hold(response_lock());
  last_response() = text ? text : "";
}

int translate_internet_error(int code, char* text) {
  if (!text) return 0;
  text[0] = 0;
  if ((code & 0xFFFF) != 12003) {
    char area[support::WINDOWS_ERROR_TEXT_SIZE];
    support::translate_windows_error(code & 0xFFFF, area, 1);
    copy_bounded(text, area, 256);
    return 0;
  }
  std::string reply;
  {
    std::lock_guard<std::mutex> hold(response_lock());
    reply = last_response().substr(0, 1023);
  }
  while (!reply.empty() && static_cast<unsigned char>(reply.back()) < 0x20) reply.pop_back();
  size_t start = 0;
  for (size_t i = 0; i < reply.size(); ++i)
    if (static_cast<unsigned char>(reply[i]) < 0x20) start = i + 1;
  xString::trail_off(reply.c_str() + start, text, 250);
  return 0;
}

int init_winsock() {
  // The C library's sockets need no start-up; the accepted version is 2.2.
  if (winsock_version == 0) winsock_version = 0x0202;
  return 0;
}

int cleanup_winsock() {
  winsock_version = 0;
  return 0;
}

int resolve_host_name(const char* host, uint32_t* address) {
  if (address) *address = 0;
  uint32_t value = 0;
  uint32_t code = platform::resolve_ipv4(host, &value);
  if (code) return ERROR_WINDOWS_API | static_cast<int>(code);
  if (address) *address = value;
  return 0;
}

int ip_to_string(uint32_t address, char* text) {
  if (!text) return ERROR_PARAMETER;
  std::snprintf(text, 16, "%d.%d.%d.%d", (address >> 24) & 0xFF, (address >> 16) & 0xFF, (address >> 8) & 0xFF,
                address & 0xFF);
  return 0;
}

int string_to_ip(const char* text, uint32_t* address) {
  if (!address) return ERROR_PARAMETER;
  *address = 0;
  if (!text || !*text) return ERROR_SYNTAX;
  int length = static_cast<int>(std::strlen(text));
  int parts = 0;
  int start = 0;
  while (start < length) {
    int end = start;
    while (end < length && text[end] != '.') ++end;
    int size = end - start;
    bool good = size >= 1 && size <= 3;
    int value = 0;
    for (int i = start; good && i < end; ++i) {
      if (text[i] < '0' || text[i] > '9') good = false;
      else value = value * 10 + (text[i] - '0');
    }
    // A fifth part is a wrong count of parts, not a faulty part.
    if (parts >= 4) return ERROR_SYNTAX;
    if (!good || value > 255) return ERROR_SYNTAX | (end < length ? end : length);
    *address |= static_cast<uint32_t>(value) << (24 - 8 * parts);
    ++parts;
    start = end + 1;
  }
  return parts == 4 ? 0 : ERROR_SYNTAX;
}

int load_ip_helper() {
  ip_helper_loaded = true;
  return 0;
}

int unload_ip_helper() {
  ip_helper_loaded = false;
  return 0;
}

int get_mac_address(int adapter, char* text) {
  if (!text) return ERROR_PARAMETER;
  text[0] = 0;
  if (adapter < 0 || adapter >= 10) return ERROR_EOD;
  int result = load_ip_helper();
  if (result < 0) return result;
  std::vector<platform::adapter_address_s> adapters;
  if (!platform::adapter_addresses(&adapters)) return ERROR_SOFT | 1;
  if (adapter >= static_cast<int>(adapters.size())) return ERROR_EOD;
  char* out = text;
  for (uint8_t byte : adapters[adapter].bytes) out += std::snprintf(out, 4, "%02X-", byte);
  out[-1] = 0;
  return static_cast<int>(out - text - 1);
}

int is_valid_email_syntax(const char*) { return 1; }

}  // namespace internet
