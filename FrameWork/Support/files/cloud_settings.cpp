// Cloud connections from settings: the three levels of the cloud settings
// file read at start-up, connection lists handed out by a portal, and the
// browse mode that decides whether the file dialogs show the cloud browser.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/cloud.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/strings/encoding.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/trace_log.h"

namespace file_cloud {
namespace {

char settings_name[128];
uint32_t browse_options = 0;
constexpr uint32_t OPTIONS_LOADED = 0x80000000u;

int put_text(char* field, size_t size, const char* value, int number) {
  if (std::strlen(value) >= size) return ERROR_OVERFLOW | number;
  std::strcpy(field, value);
  return 0;
}

int put_name(char* field, const char* value, int number) {
  if (!is_valid_name(value)) return ERROR_SYNTAX | 1;
  return put_text(field, 33, value, number);
}

int32_t read_number(const char* value) {
  if (value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
    if (std::strlen(value) > 10) return 0;
    char* end = nullptr;
    unsigned long n = std::strtoul(value + 2, &end, 16);
    return *end ? 0 : static_cast<int32_t>(n);
  }
  return static_cast<int32_t>(std::strtol(value, nullptr, 10));
}

int commit(cloud_port_s* port, const char* level) {
  if (!port->cloud_name[0]) return 0;
  std::snprintf(port->owner, sizeof port->owner, "%s", level ? level : "");
  int result = connection_add(port);
  std::memset(port, 0, sizeof *port);
  return result < 0 ? result : 0;
}

int apply_setting(cloud_port_s* port, const char* key, const char* value, const char* level) {
  auto is = [&](const char* name) { return same_name(key, name); };
  if (is("Name")) {
    int result = commit(port, level);
    if (result < 0) return result;
    // Settings-file connections use HTTPS unless the file says otherwise.
    port->use_secure_link = 1;
    return put_name(port->cloud_name, value, 1);
  }
  if (is("--Scheme")) return put_name(port->scheme, value, 2);
  if (is("--Description")) return put_text(port->description, sizeof port->description, value, 2);
  if (is("--Cloud Type Code")) return port->cloud_type_code = read_number(value), 0;
  if (is("--Domain (authority)")) return put_text(port->server_domain, sizeof port->server_domain, value, 3);
  if (is("--Path/Serving File")) return put_text(port->servlet_path, sizeof port->servlet_path, value, 4);
  if (is("--Use Secure Link")) return port->use_secure_link = read_number(value), 0;
  if (is("--Port Override")) return port->port_override = read_number(value), 0;
  if (is("--User Key")) return put_text(port->user_key, sizeof port->user_key, value, 7);
  if (is("--User ID")) return put_text(port->user_id, sizeof port->user_id, value, 8);
  if (is("--User PW")) return put_text(port->user_pw, sizeof port->user_pw, value, 9);
  return 0;
}

// A plain "VFC-" list, or its Base64 form decoded.
int list_text(const char* list, std::string* out) {
  if (std::strncmp(list, "VFC-", 4) == 0) {
    *out = list;
    return 0;
  }
  std::vector<uint8_t> bytes(std::strlen(list) / 4 * 3 + 4);
  int count = 0;
  int result = encoding::base64_decode_line(list, bytes.data(), &count);
  if (result < 0) return result;
  if (count > 4095) {
    mb::internal("file_cloud::connection_add_from_list", 1, ERROR_OVERFLOW);
    return ERROR_OVERFLOW;
  }
  out->assign(reinterpret_cast<char*>(bytes.data()), static_cast<size_t>(count));
  out->resize(std::strlen(out->c_str()));
  return out->compare(0, 4, "VFC-") == 0 ? 0 : ERROR_SOFT;
}

std::string next_field(csvString* reader, size_t limit) {
  std::vector<char> buffer(4096);
  int got = reader->get_field(buffer.data(), 4096);
  if (got < 0 && got != ERROR_OVERFLOW) return std::string();
  std::string text = buffer.data();
  return text.substr(0, limit);
}

// The portal's answer to a reference line: a new session and the list.
int fetch_from_portal(csvString* reader, std::string* session, std::string* list) {
  std::string address = next_field(reader, 127);
  *session = next_field(reader, 127);
  // The reference names a host and path; it is asked over HTTPS unless the
  // address itself names its scheme.
  std::string url = address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0 ? address
                                                                                          : "https://" + address;
  std::vector<char> p1(session->size() * 3 + 1), p2(64);
  file::encode_uri_component(session->c_str(), p1.data(), 0);
  file::encode_uri_component(get_portal_access_code(), p2.data(), 0);
  url += std::string("?request=9&p1=") + p1.data() + "&p2=" + p2.data();
  xStringPool reply("Cloud Portal");
  http client;
  int result = client.quick_get_pool(url.c_str(), &reply, nullptr, 0);
  if (result < 0) return result;
  result = client.status_to_windows_error();
  if (result < 0) return result;
  cp_response_s response;
  result = server_translate_response(&reply, &response);
  if (result < 0) return result;
  *session = response.value;
  return list_text(response.data, list);
}

// The deployment's portal access code, when a settings level names one.
void read_access_code(xStringPool* text) {
  text->read_line_set_position(0);
  ini reader;
  if (reader.find_section(text, "Cloud Options") < 0) return;
  char key[256], value[256];
  while (reader.get_next_entry(text, key, sizeof key, value, sizeof value) == 0)
    if (same_name(key, "Portal Access Code") && value[0]) set_portal_access_code(value);
}

}  // namespace

int connection_add_from_ini_string(const char* text, const char* level) {
  xStringPool pool("Cloud Settings");
  if (text) pool.append_string(text);
  ini reader;
  int result = reader.find_section(&pool, "Cloud Connectors");
  if (result < 0) return result;
  cloud_port_s scratch{};
  char key[256], value[1024];
  for (;;) {
    result = reader.get_next_entry(&pool, key, sizeof key, value, sizeof value);
    if (result == ERROR_EOD) break;
    if (result < 0 && result != ERROR_OVERFLOW) break;
    result = apply_setting(&scratch, key, value, level);
    if (result < 0) return result;
  }
  return commit(&scratch, level);
}

int connection_add_application(const char* name) {
  dll_control_s* app = support::app();
  std::string file_name = name ? name : std::string(app->app_name) + " Cloud.ini";
  std::snprintf(settings_name, sizeof settings_name, "%s", file_name.c_str());
  struct {
    const char* level;
    std::string folder;
  } levels[3] = {{"Global", app->app_path}, {"Workstation", ""}, {"User", ""}};
  char folder[4096];
  if (file::get_global_application_data_path(folder, 0) >= 0) levels[1].folder = folder;
  if (file::get_application_data_path(folder, 0) >= 0) levels[2].folder = folder;
  for (auto& level : levels) {
    if (level.folder.empty()) continue;
    if (level.folder.back() != '/' && level.folder.back() != '\\') level.folder += '/';
    xStringPool text("Cloud Settings");
    if (text.append_from_file((level.folder + settings_name).c_str()) < 0 || text.get_pool_size() <= 0) continue;
    read_access_code(&text);
    text.read_line_set_position(0);
    support::log_print(1, "    Loading %s Cloud Settings: ", level.level);
    int result = connection_add_from_ini_string(text.get_string_pointer(0), level.level);
    support::log_wrap_up_entry(result, nullptr);
  }
  return 0;
}

int connection_add_from_list(const char* list, const char* owner) {
  if (!list) return ERROR_PARAMETER;
  std::string text;
  int result = list_text(list, &text);
  if (result < 0) return result;
  csvString reader;
  reader.set_record(text.c_str());
  std::string kind = next_field(&reader, 127);
  std::string session;
  if (kind == "VFC-RD") {
    result = fetch_from_portal(&reader, &session, &text);
    if (result < 0) return result;
    reader.set_record(text.c_str());
    kind = next_field(&reader, 127);
  }
  if (kind != "VFC-LD") return ERROR_SOFT;
  cloud_port_s port{};
  auto field = [&](char* out, size_t size) { std::snprintf(out, size, "%s", next_field(&reader, size - 1).c_str()); };
  field(port.cloud_name, sizeof port.cloud_name);
  field(port.description, sizeof port.description);
  if (!port.description[0]) std::strcpy(port.description, "Portal/Parameter Connection");
  port.cloud_type_code = read_number(next_field(&reader, 127).c_str());
  field(port.server_domain, sizeof port.server_domain);
  field(port.servlet_path, sizeof port.servlet_path);
  port.use_secure_link = read_number(next_field(&reader, 127).c_str());
  port.port_override = read_number(next_field(&reader, 127).c_str());
  field(port.user_key, sizeof port.user_key);
  field(port.user_id, sizeof port.user_id);
  field(port.user_pw, sizeof port.user_pw);
  std::snprintf(port.owner, sizeof port.owner, "%s", owner && *owner ? owner : "Parameter");
  auto_mutex hold(connection_lock());
  int n = connection_add(&port);
  if (n < 0) return n;
  if (!session.empty()) {
    std::snprintf(connection_slot(n)->session, sizeof port.session, "%s", session.c_str());
    connection_slot(n)->status = 1;
  }
  return 0;
}

int load_browse_options() {
  if (!settings_name[0]) return ERROR_SOFT;
  dll_control_s* app = support::app();
  std::string folders[3] = {app->app_path, "", ""};
  char folder[4096];
  if (file::get_global_application_data_path(folder, 0) >= 0) folders[1] = folder;
  if (file::get_application_data_path(folder, 0) >= 0) folders[2] = folder;
  for (auto& at : folders) {
    if (at.empty()) continue;
    if (at.back() != '/' && at.back() != '\\') at += '/';
    xStringPool text("Cloud Options");
    if (text.append_from_file((at + settings_name).c_str()) < 0 || text.get_pool_size() <= 0) continue;
    ini reader;
    if (reader.find_section(&text, "Cloud Options") < 0) continue;
    char key[256], value[256];
    while (reader.get_next_entry(&text, key, sizeof key, value, sizeof value) == 0) {
      if (same_name(key, "Browse Options") && value[0])
        browse_options = static_cast<uint32_t>(std::strtoul(value, nullptr, 16));
    }
  }
  browse_options |= OPTIONS_LOADED;
  return 0;
}

int get_browse_mode() {
  if (!(browse_options & OPTIONS_LOADED)) load_browse_options();
  int mode = static_cast<int>(browse_options & 0xF);
  if (mode == 0) mode = connection_get_count() > 0 ? 2 : 0;
  return mode;
}

int using_vfc_browser() { return (support::app()->flags & 0x00800000) && get_browse_mode() == 2 ? 1 : 0; }

}  // namespace file_cloud
