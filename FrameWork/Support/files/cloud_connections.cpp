// The table of cloud connections: adding them from records and parameter
// texts, finding them by name, reading, changing and releasing slots.
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Support/files/cloud.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win_error.h"

namespace file_cloud {
namespace {

cloud_port_s slots[MAX_CONNECTIONS];
mutex table_lock;
char access_code[16] = "CDL";

bool used(int n) { return slots[n].cloud_name[0] != 0; }

// Copies a value into a field; ERROR_OVERFLOW | number when it does not fit.
int put_field(char* field, size_t size, const std::string& value, int number) {
  if (value.size() >= size) return ERROR_OVERFLOW | number;
  std::memcpy(field, value.c_str(), value.size() + 1);
  return 0;
}

// "0x" values in hexadecimal when they fit 32 bits, else decimal as atoi reads it.
int32_t read_number(const std::string& value) {
  if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
    if (value.size() > 10) return 0;
    char* end = nullptr;
    unsigned long n = std::strtoul(value.c_str() + 2, &end, 16);
    return *end ? 0 : static_cast<int32_t>(n);
  }
  return static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10));
}

// Applies one parameter item to a record; ERROR_SYNTAX | 0x1E for an unknown key.
int apply_item(cloud_port_s* port, const std::string& key, const std::string& value) {
  auto is = [&](const char* name) { return same_name(key.c_str(), name); };
  auto name_field = [&](char* field, int number) {
    if (!is_valid_name(value.c_str())) return ERROR_SYNTAX | 1;
    return put_field(field, 33, value, number);
  };
  if (is("CloudName")) return name_field(port->cloud_name, 1);
  if (is("Scheme")) return name_field(port->scheme, 2);
  if (is("DisplayName")) return put_field(port->display_name, sizeof port->display_name, value, 2);
  if (is("Description")) return put_field(port->description, sizeof port->description, value, 2);
  if (is("CloudTypeCode")) return port->cloud_type_code = read_number(value), 0;
  if (is("ServerDomain")) return put_field(port->server_domain, sizeof port->server_domain, value, 3);
  if (is("ServletPath")) return put_field(port->servlet_path, sizeof port->servlet_path, value, 4);
  if (is("UseSecureLink")) return port->use_secure_link = read_number(value), 0;
  if (is("PortOverride")) return port->port_override = read_number(value), 0;
  if (is("Key")) return put_field(port->user_key, sizeof port->user_key, value, 7);
  if (is("UserID")) return put_field(port->user_id, sizeof port->user_id, value, 8);
  if (is("UserPW")) return put_field(port->user_pw, sizeof port->user_pw, value, 9);
  if (is("Owner")) return put_field(port->owner, sizeof port->owner, value, 0xA);
  if (is("CallerWordA")) return port->caller_word_a = read_number(value), 0;
  if (is("CallerWordB")) return port->caller_word_b = read_number(value), 0;
  if (is("CallerStringA")) return put_field(port->caller_string_a, sizeof port->caller_string_a, value, 0xB);
  if (is("CallerStringB")) return put_field(port->caller_string_b, sizeof port->caller_string_b, value, 0xC);
  return ERROR_SYNTAX | 0x1E;
}

bool is_item_gap(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == '\b' || c == ';'; }

std::string trim_right(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Walks "name: value;" items, applying each.
int parse_parameters(cloud_port_s* port, const char* params) {
  const char* p = params ? params : "";
  for (;;) {
    while (*p && is_item_gap(*p)) ++p;
    if (!*p) return 0;
    std::string name, value;
    while (*p && *p != ':' && *p != '\r' && *p != '\n') {
      if (name.size() < 254) name += *p;
      ++p;
    }
    if (*p == ':') {
      ++p;
      while (*p == ' ' || *p == '\t') ++p;
      while (*p && *p != ';' && *p != '\r' && *p != '\n') {
        if (value.size() < 255) value += *p;
        ++p;
      }
    }
    int result = apply_item(port, trim_right(name), trim_right(value));
    if (result < 0) return result;
  }
}

void copy_cut(char* field, size_t size, const char* text) {
  std::strncpy(field, text ? text : "", size - 1);
  field[size - 1] = 0;
}

}  // namespace

mutex* connection_lock() { return &table_lock; }

cloud_port_s* connection_slot(int n) { return n >= 0 && n < MAX_CONNECTIONS ? &slots[n] : nullptr; }

const char* get_portal_access_code() { return access_code; }

int set_portal_access_code(const char* code) {
  if (!code || std::strlen(code) >= sizeof access_code) return ERROR_PARAMETER;
  auto_mutex hold(&table_lock);
  std::strcpy(access_code, code);
  return 0;
}

int add_server(const char* name) {
  auto_mutex hold(&table_lock);
  int n = 0;
  for (; n < MAX_CONNECTIONS && used(n); ++n)
    if (name && same_name(slots[n].cloud_name, name)) return n;
  if (n == MAX_CONNECTIONS) return ERROR_OVERFLOW;
  if (!name) {
    slots[n].cloud_name[0] = 0;
    return n;
  }
  if (std::strlen(name) >= sizeof slots[n].cloud_name) return ERROR_OVERFLOW;
  std::strcpy(slots[n].cloud_name, name);
  return n;
}

int find_server(const char* name, const char* scheme) {
  if (!name) return ERROR_EOD;
  auto_mutex hold(&table_lock);
  for (int n = 0; n < MAX_CONNECTIONS && used(n); ++n) {
    if (!same_name(slots[n].cloud_name, name)) continue;
    if (!scheme || !*scheme || same_name(slots[n].scheme, scheme)) return n;
  }
  return ERROR_EOD;
}

int connection_set_defaults(cloud_port_s* port) {
  if (!port) return ERROR_PARAMETER;
  std::memset(port, 0, sizeof *port);
  std::strcpy(port->scheme, "vfc");
  port->use_secure_link = 1;
  std::strcpy(port->servlet_path, "vfc_servlet.php");
  return 0;
}

int connection_add(const cloud_port_s* port) {
  if (!port) return ERROR_PARAMETER;
  auto_mutex hold(&table_lock);
  bool fresh = find_server(port->cloud_name, nullptr) < 0;
  int n = add_server(port->cloud_name);
  if (n < 0) return n;
  if (!fresh && slots[n].session[0]) return result_code(0x80000001u);
  slots[n] = *port;
  if (!slots[n].scheme[0]) std::strcpy(slots[n].scheme, "vfc");
  slots[n].status = 0;
  slots[n].open_handle_count = 0;
  return n;
}

int connection_add_from_parameters(const char* params, const char* owner) {
  cloud_port_s port;
  connection_set_defaults(&port);
  if (owner && *owner) copy_cut(port.owner, sizeof port.owner, owner);
  int result = parse_parameters(&port, params);
  if (result < 0) return result;
  if (!port.cloud_name[0]) return ERROR_SYNTAX;
  auto_mutex hold(&table_lock);
  for (int n = 0; n < MAX_CONNECTIONS && used(n); ++n)
    if (same_name(slots[n].cloud_name, port.cloud_name) &&
        (!port.scheme[0] || same_name(slots[n].scheme, port.scheme)))
      return result_code(0x80000050u);
  return connection_add(&port);
}

int connection_set_parameters(int n, const char* params) {
  if (n < 0 || n >= MAX_CONNECTIONS) return ERROR_RANGE;
  cloud_port_s scratch;
  connection_set_defaults(&scratch);
  int result = parse_parameters(&scratch, params);
  if (result < 0) return result;
  auto_mutex hold(&table_lock);
  if (!used(n)) return ERROR_EOD;
  cloud_port_s& slot = slots[n];
  std::memcpy(slot.display_name, scratch.display_name, sizeof slot.display_name);
  std::memcpy(slot.description, scratch.description, sizeof slot.description);
  std::memcpy(slot.owner, scratch.owner, sizeof slot.owner);
  slot.caller_word_a = scratch.caller_word_a;
  slot.caller_word_b = scratch.caller_word_b;
  std::memcpy(slot.caller_string_a, scratch.caller_string_a, sizeof slot.caller_string_a);
  std::memcpy(slot.caller_string_b, scratch.caller_string_b, sizeof slot.caller_string_b);
  return 0;
}

int connection_get_count() {
  auto_mutex hold(&table_lock);
  int count = 0;
  for (int n = 0; n < MAX_CONNECTIONS; ++n) count += used(n) ? 1 : 0;
  return count;
}

int connection_get_data(int n, cloud_port_s* port) {
  if (!port) return ERROR_PARAMETER;
  std::memset(port, 0, sizeof *port);
  if (n < 0 || n >= MAX_CONNECTIONS) return ERROR_RANGE;
  auto_mutex hold(&table_lock);
  if (!used(n)) return ERROR_EOD;
  *port = slots[n];
  return 0;
}

int connection_get_data(int* position, cloud_port_s* port) {
  if (!position || !port) return ERROR_PARAMETER;
  auto_mutex hold(&table_lock);
  for (int n = *position < 0 ? 0 : *position; n < MAX_CONNECTIONS; ++n) {
    if (!used(n)) continue;
    *port = slots[n];
    *position = n + 1;
    return 0;
  }
  *position = MAX_CONNECTIONS;
  return ERROR_EOD;
}

int connection_get_path(int n, char* out) {
  if (!out) return ERROR_PARAMETER;
  out[0] = 0;
  if (n < 0 || n >= MAX_CONNECTIONS) return ERROR_RANGE;
  auto_mutex hold(&table_lock);
  if (!used(n)) return ERROR_EOD;
  std::snprintf(out, 4096, "%s://%s/", slots[n].scheme, slots[n].cloud_name);
  return 0;
}

int connection_test(int n) {
  char root[4096];
  int result = connection_get_path(n, root);
  if (result < 0) return result;
  std::strcat(root, "*.*");
  WIN32_FIND_DATAA data;
  HANDLE find = find_first_file(root, &data);
  if (find == INVALID_HANDLE_VALUE) return result_code(0x80000000u | win_error::get_last());
  find_close(find);
  return 0;
}

int connection_test(const char* name, const char* scheme) {
  int n = find_server(name, scheme);
  return n < 0 ? n : connection_test(n);
}

int connection_release(int n) {
  if (n < 0 || n >= MAX_CONNECTIONS) return ERROR_RANGE;
  auto_mutex hold(&table_lock);
  if (used(n) && slots[n].open_handle_count > 0) return ERROR_CONTEXT | 2;
  std::memset(&slots[n], 0, sizeof slots[n]);
  return ERROR_EOD;
}

int connection_release(const char* name, const char* scheme) {
  int n = find_server(name, scheme);
  return n < 0 ? n : connection_release(n);
}

}  // namespace file_cloud
