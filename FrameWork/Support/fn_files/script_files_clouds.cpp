// File cloud functions of group 3: the process's cloud connections attached,
// listed, queried, changed and released, and what a volume supports.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/cloud.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/strings/date_format.h"

namespace {

constexpr uint64_t FILE_CLOUDS_ALLOWED = 0x00800000;
constexpr int SETTINGS_LIMIT = 2023;   // 2,024 bytes with the terminator
constexpr int ARRAY_TEXT_LIMIT = 2020;
constexpr int ELEMENT_VALUE_SIZE = 256;
constexpr int PATH_LIMIT = 4095;
constexpr const char* OWNER = "Cadrel";

bool clouds_allowed() { return (support::app()->flags & FILE_CLOUDS_ALLOWED) != 0; }

// The slot of a name, compared without case over every slot in order.
int slot_of_name(const std::string& name) {
  if (name.empty()) return -1;
  auto_mutex hold(file_cloud::connection_lock());
  for (int n = 0; n < file_cloud::MAX_CONNECTIONS; ++n) {
    const cloud_port_s* slot = file_cloud::connection_slot(n);
    if (slot->cloud_name[0] && file_cloud::same_name(slot->cloud_name, name.c_str())) return n;
  }
  return ERROR_EOD;
}

bool slot_in_use(int n) {
  auto_mutex hold(file_cloud::connection_lock());
  const cloud_port_s* slot = file_cloud::connection_slot(n);
  return slot != nullptr && slot->cloud_name[0] != 0;
}

}  // namespace

namespace {

// A connection by slot number or name. *slot gets the slot (-1 for an empty
// name, which the connector refuses); the result is 0, a parameter error,
// or ERROR_EOD for a name no slot has.
int read_connection(script& s, sp_call_s* call, int* n, int limit, int* slot) {
  if (s.is_base_type_astring(call, *n)) {
    std::string name;
    int result = s.string_copied(call, n, limit, &name);
    if (result < 0) return result;
    *slot = slot_of_name(name);
    return *slot == ERROR_EOD ? ERROR_EOD : 0;
  }
  // Anything else is read as the int, which tells a missing parameter
  // from one of another type.
  return s.get_parameter(call, n, slot);
}

// The settings: a text, or an array whose keys name the entries. A work
// failure is returned as it is; the caller tells the two apart by
// *work_failure.
int read_settings(script& s, sp_call_s* call, int* n, std::string* text, bool* work_failure) {
  *work_failure = false;
  if (!s.is_base_type_astring_array(call, 1, *n)) return s.string_copied(call, n, SETTINGS_LIMIT, text);
  int slot = (*n)++;
  variable_pool* pool = call->parameter[slot].pool;
  int entry = call->parameter[slot].variable_index;
  int count = pool->get_array_used_elements(entry, 0);
  for (int i = 0; i < count; ++i) {
    char key[VP_KEY_SIZE] = "";
    char value[ELEMENT_VALUE_SIZE] = "";
    *work_failure = true;
    if (pool->array_key_get_name(entry, 0, i, key) < 0 || key[0] == 0) return ERROR_RANGE;
    int result = s.get_array_parameter(call, slot, value, sizeof value, i, -1, -1);
    if (result < 0) return result;
    std::string item = std::string(key) + ": " + value;
    if (item.size() + text->size() > static_cast<size_t>(ARRAY_TEXT_LIMIT)) return ERROR_OVERFLOW;
    if (!text->empty()) *text += "; ";
    *text += item;
  }
  *work_failure = false;
  return 0;
}

// One path, then nothing.
int read_path(script& s, sp_call_s* call, std::string* path) {
  int n = 0;
  int result = s.string_copied(call, &n, PATH_LIMIT, path);
  return result < 0 ? result : s.check_last_parameter(call, n);
}

// The dword functions' failure: the code as the last error and the value.
int dword_failure(script& s, sp_call_s* call, int code) {
  s.set_last_error(code);
  return s.set_return_value(call, static_cast<uint32_t>(code));
}

}  // namespace

int script::attach_file_cloud(sp_call_s* call) {
  // 1. The settings and the no-test flag.
  int n = 0;
  std::string settings;
  bool work_failure = false;
  int result = read_settings(*this, call, &n, &settings, &work_failure);
  if (result < 0 && !work_failure) return result;
  int no_test = 0;
  int read = get_optional_parameter(call, &n, &no_test);
  if (read >= 0) read = check_last_parameter(call, n);
  if (read < 0) return read;
  // 2 and 3. Allowed, and the text.
  if (!clouds_allowed()) return dword_failure(*this, call, ERROR_FUNCTION_NOT_SUPPORTED);
  if (result < 0) {
    set_last_error("Error processing parameter array.");
    return dword_failure(*this, call, result);
  }
  // 4. The new connection.
  int slot = file_cloud::connection_add_from_parameters(settings.c_str(), OWNER);
  if (slot < 0) {
    set_last_error("File to add server to list");
    return dword_failure(*this, call, slot);
  }
  // 5. Its test: a listing of its root folder.
  if (!no_test) {
    result = file_cloud::connection_test(slot);
    if (result < 0) {
      file_cloud::connection_release(slot);
      set_last_error("Connection test failed");
      return dword_failure(*this, call, result);
    }
  }
  return set_return_value(call, static_cast<uint32_t>(slot));
}

int script::does_volume_support_hidden(sp_call_s* call) {
  std::string path;
  int result = read_path(*this, call, &path);
  if (result < 0) return result;
  return set_return_value(call, static_cast<uint32_t>(file::does_volume_support_hidden(path.c_str())));
}

int script::does_volume_support_recycling(sp_call_s* call) {
  std::string path;
  int result = read_path(*this, call, &path);
  if (result < 0) return result;
  return set_return_value(call, static_cast<uint32_t>(file::does_volume_support_recycling(path.c_str())));
}

int script::does_volume_support_writing(sp_call_s* call) {
  std::string path;
  int result = read_path(*this, call, &path);
  if (result < 0) return result;
  result = file::does_volume_support_writing(path.c_str());
  if (result < 0) set_last_error(result);
  return set_return_value(call, static_cast<uint32_t>(result));
}

int script::enumerate_file_clouds(sp_call_s* call) {
  int result = no_parameters(call);
  if (result < 0) return result;
  bool any = false;
  for (int n = 0; n < file_cloud::MAX_CONNECTIONS; ++n) {
    cloud_port_s port;
    if (file_cloud::connection_get_data(n, &port) < 0) continue;
    char name[16];
    std::snprintf(name, sizeof name, "Connection_%02d", n + 1);
    if ((result = set_return_cluster_pair(call, name, port.cloud_name, 0)) < 0) return result;
    any = true;
  }
  return any ? 0 : set_empty_cluster(call);
}

int script::get_file_cloud_count(sp_call_s* call) {
  int result = no_parameters(call);
  if (result < 0) return result;
  return set_return_value(call, static_cast<uint32_t>(file_cloud::connection_get_count()));
}

namespace {

struct cloud_pair_s {
  const char* name;
  std::string value;
};

std::string number(const char* format, int64_t value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

std::string opened_at(uint32_t seconds) {
  if (seconds == 0) return std::string();
  char text[64] = "";
  date::unix_to_string(static_cast<int>(seconds), text, date::DS_ISO_8601);
  return text;
}

}  // namespace

int script::get_file_cloud_properties(sp_call_s* call) {
  int n = 0, slot = -1;
  int result = read_connection(*this, call, &n, 255, &slot);
  if (result < 0 && result != ERROR_EOD) return result;
  int found = result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  cloud_port_s port;
  if (found == 0) found = file_cloud::connection_get_data(slot, &port);
  if (found < 0) {
    set_last_error(found);
    return set_empty_cluster(call);
  }
  // The key, the user id and the password are never given out.
  const cloud_pair_s pairs[] = {
      {"CloudType", number("%d", port.cloud_type_code)},
      {"CloudName", port.cloud_name},
      {"Scheme", port.scheme},
      {"DisplayName", port.display_name},
      {"Description", port.description},
      {"ServerDomain", port.server_domain},
      {"ServletPath", port.servlet_path},
      {"UseSecureLink", number("%d", port.use_secure_link)},
      {"Port", number("%d", port.port_override)},
      {"Owner", port.owner},
      {"CallerWordA", hex(static_cast<uint32_t>(port.caller_word_a))},
      {"CallerWordB", hex(static_cast<uint32_t>(port.caller_word_b))},
      {"CallerStringA", port.caller_string_a},
      {"CallerStringB", port.caller_string_b},
      {"Status", hex(static_cast<uint32_t>(port.status))},
      {"OpenFileCount", number("%d", port.open_file_count)},
      {"OpenHandleCount", number("%d", port.open_handle_count)},
      {"OpenedAt", opened_at(port.opened_at)},
      {"UploadDuration", number("%d", static_cast<int32_t>(port.upload_duration))},
      {"DownloadDuration", number("%d", static_cast<int32_t>(port.download_duration))},
      {"UploadBytes", number("%" PRId64, static_cast<int64_t>(port.upload_bytes))},
      {"DownloadBytes", number("%" PRId64, static_cast<int64_t>(port.download_bytes))},
  };
  for (const cloud_pair_s& pair : pairs)
    if ((result = set_return_cluster_pair(call, pair.name, pair.value.c_str(), 0)) < 0) return result;
  return 0;
}

int script::get_file_cloud_root(sp_call_s* call) {
  int n = 0, slot = -1;
  int result = read_connection(*this, call, &n, PATH_LIMIT, &slot);
  if (result < 0 && result != ERROR_EOD) return result;
  int found = result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  char root[4096] = "";
  if (found == 0) found = file_cloud::connection_get_path(slot, root);
  if (found < 0) {
    set_last_error(found);
    return set_return_value(call, "");
  }
  return set_return_value(call, root);
}

int script::get_max_file_clouds(sp_call_s* call) {
  int result = no_parameters(call);
  if (result < 0) return result;
  return set_return_value(call, clouds_allowed() ? static_cast<uint32_t>(file_cloud::MAX_CONNECTIONS) : 0u);
}

int script::is_file_cloud_enabled(sp_call_s* call) {
  int result = no_parameters(call);
  if (result < 0) return result;
  return set_return_value(call, clouds_allowed() ? 1u : 0u);
}

int script::release_file_cloud(sp_call_s* call) {
  int n = 0, slot = -1;
  int result = read_connection(*this, call, &n, 255, &slot);
  if (result < 0 && result != ERROR_EOD) return result;
  int found = result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (found < 0) return dword_failure(*this, call, found);
  if (slot >= 0 && !slot_in_use(slot)) return dword_failure(*this, call, ERROR_EOD);
  // The connector answers ERROR_EOD once the slot is free.
  result = file_cloud::connection_release(slot);
  if (result < 0 && result != ERROR_EOD) return dword_failure(*this, call, result);
  return set_return_value(call, 0u);
}

int script::set_file_cloud_properties(sp_call_s* call) {
  int n = 0, slot = -1;
  int result = read_connection(*this, call, &n, 511, &slot);
  if (result < 0 && result != ERROR_EOD) return result;
  int found = result;
  std::string settings;
  bool work_failure = false;
  result = read_settings(*this, call, &n, &settings, &work_failure);
  if (result < 0 && !work_failure) return result;
  int read = check_last_parameter(call, n);
  if (read < 0) return read;
  if (found < 0) return dword_failure(*this, call, found);
  if (result < 0) return dword_failure(*this, call, result);
  result = file_cloud::connection_set_parameters(slot, settings.c_str());
  if (result < 0) return dword_failure(*this, call, result);
  return set_return_value(call, 0u);
}
