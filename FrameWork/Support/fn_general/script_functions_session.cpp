// Session data for the scripts: a named store that every script of the
// process shares (background scripts included), with counters and a
// test-and-set, kept in the script manager's block under its lock.
#include "FrameWork/Support/script/script.h"  // first: its log class before the C headers
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_manager.h"
#include "FrameWork/Support/strings/xstring_hex.h"
#include "FrameWork/Support/strings/xstring_integer.h"
#include "Platform/clock.h"

// The three names of one entry, as session_get_params reads them.
struct sl_session_s {
  char group[128];
  char section[128];
  char name[128];
};

namespace {

constexpr int NAME_SIZE = 128;
constexpr int WRONG_PARAMETER_COUNT = static_cast<int>(0x80000FF0u);
constexpr int SESSION_VALUE_LIMIT = 1048574;
constexpr int TEST_LIMIT = 1023;
constexpr int COUNTER_TEXT_LIMIT = 127;
constexpr uint32_t TASSV_MATCH_TYPE = 0x0F;
constexpr uint32_t TASSV_NO_MATCH = 1;
constexpr int ENTRY_LOST = ERROR_CONDITION | 1;
constexpr int SLOT_LOST = ERROR_CONDITION | 2;

bool is_trailing_blank(char c) { return c == 0x08 || c == 0x09 || c == 0x0A || c == 0x0C || c == 0x0D || c == 0x20; }

void trim_tail(char* text) {
  size_t length = std::strlen(text);
  while (length > 0 && is_trailing_blank(text[length - 1])) text[--length] = 0;
}

// Holds the manager's lock for one function's work on the pool.
class session_hold {
 public:
  session_hold() { script_manager_lock(); }
  ~session_hold() { script_manager_unlock(); }
  session_hold(const session_hold&) = delete;
  session_hold& operator=(const session_hold&) = delete;
  xStringPool* pool() const { return script_manager_session_pool(); }
};

int find_entry(xStringPool* pool, const sl_session_s& names) {
  return pool->item_find_entry(names.name, names.section, names.group);
}

// An optional '-' and decimal digits, within the signed 64-bit range.
int decimal_value(const char* text, int64_t* value) {
  const bool negative = text[0] == '-';
  const char* digits = text + (negative ? 1 : 0);
  if (*digits == 0) return ERROR_SYNTAX;
  const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
  uint64_t magnitude = 0;
  for (const char* at = digits; *at; ++at) {
    if (*at < '0' || *at > '9') return ERROR_SYNTAX;
    const uint64_t digit = uint64_t(*at - '0');
    if (magnitude > (limit - digit) / 10) return ERROR_OVERFLOW;
    magnitude = magnitude * 10 + digit;
  }
  *value = negative ? int64_t(0 - magnitude) : int64_t(magnitude);
  return 0;
}

}  // namespace

// ---- Names and values ----

int script::session_get_params(sp_call_s* call, int* n, int count, sl_session_s* names) {
  names->group[0] = names->section[0] = names->name[0] = 0;
  char* order[3] = {};
  switch (count) {
    case 1: order[0] = names->name; break;
    case 2: order[0] = names->section, order[1] = names->name; break;
    case 3: order[0] = names->group, order[1] = names->section, order[2] = names->name; break;
    default: return WRONG_PARAMETER_COUNT;
  }
  for (int k = 0; k < count; ++k)
    if (int result = get_parameter(call, n, order[k], NAME_SIZE); result < 0) return result;
  trim_tail(names->group);
  trim_tail(names->section);
  trim_tail(names->name);
  return 0;
}

// A value of SetSessionValue or TestAndSetSessionValue as text: a string of
// at most `limit` bytes, or an integer formatted by its native type.
int script::session_value_text(sp_call_s* call, int* n, int limit, std::string* text) {
  const uint32_t type = get_parameter_base_type(call, *n);
  if (type == VP_BASE_ASTRING) {
    int error = 0;
    const char* value = get_parameter_as_astring(call, n, &error);
    if (error < 0) return error;
    if (std::strlen(value) > size_t(limit)) {
      set_parameter_error(*n - 1, "maximum of %d characters", limit + 1);
      return SP_ERROR_TOO_LONG;
    }
    *text = value;
    return 0;
  }
  if (type != VP_BASE_INTEGER && type != VP_BASE_DATE) {
    set_parameter_error(*n, "%s", type == SP_TYPE_END ? "expected int value" : "must be compatible integer (long)");
    return type == SP_TYPE_END ? SP_ERROR_MISSING : SP_ERROR_TYPE;
  }
  const uint64_t value = static_cast<uint64_t>(call->parameter[*n].integer_value);
  char formatted[32];
  switch (get_parameter_native_type(call, *n)) {
    case VP_TYPE_BYTE: std::snprintf(formatted, sizeof formatted, "0x%02X", unsigned(value & 0xFF)); break;
    case VP_TYPE_WORD: std::snprintf(formatted, sizeof formatted, "0x%04X", unsigned(value & 0xFFFF)); break;
    case VP_TYPE_DWORD: std::snprintf(formatted, sizeof formatted, "0x%08X", unsigned(value & 0xFFFFFFFF)); break;
    case VP_TYPE_QWORD:
      std::snprintf(formatted, sizeof formatted, "0x%08X%08X", unsigned(value >> 32), unsigned(value & 0xFFFFFFFF));
      break;
    default: std::snprintf(formatted, sizeof formatted, "%" PRId64, int64_t(value)); break;
  }
  ++*n;
  *text = formatted;
  return 0;
}

// Writes an entry's data, owner and time under the held lock: 0, or the
// failure's code with its message set as the last error.
static int session_write(script* owner, xStringPool* pool, const sl_session_s& names, const char* data) {
  auto fail = [&](int code, const char* message) {
    owner->set_last_error(code);
    owner->set_last_error("%s", message);
    return code;
  };
  // Group and section are always stored as texts (the empty one included),
  // so that an entry matches its three texts exactly.
  if (int result = pool->item_set_section(names.section); result < 0) return fail(result, "Error adding section");
  if (int result = pool->item_set_title(names.group); result < 0) return fail(result, "Error adding group");
  if (int result = pool->item_set_entry(names.name, data); result < 0) return fail(result, "Error adding data");
  const int record = find_entry(pool, names);
  if (record < 0) return fail(ENTRY_LOST, "Internal error");
  pool_item_entry_s* entry = pool->item_get_record_pointer(record);
  if (entry == nullptr) return fail(SLOT_LOST, "Internal error");
  entry->qword1 = static_cast<int64_t>(owner->script_handle);
  entry->qword2 = static_cast<int64_t>(platform::tick_count_ms());
  return 0;
}

static int no_session_manager(script* owner) {
  owner->set_last_error(ERROR_CONDITION);
  owner->set_last_error("%s", "No script Session Manager");
  return ERROR_CONDITION;
}

// The entry's data (found), or "" and not found; under the held lock.
int script::session_read(sp_call_s*, sl_session_s* names, std::string* data, bool* found) {
  xStringPool* pool = script_manager_session_pool();
  data->clear();
  *found = false;
  if (pool == nullptr) return no_session_manager(this);
  const int record = find_entry(pool, *names);
  if (record < 0) return 0;
  const char* text = pool->item_get_data(record);
  *data = text ? text : "";
  *found = true;
  return 0;
}

// ---- Writing ----

int script::set_session_value(sp_call_s* call) {
  sl_session_s names;
  int n = 0;
  if (int result = session_get_params(call, &n, get_parameter_count(call) - 1, &names); result < 0) return result;
  std::string value;
  if (int result = session_value_text(call, &n, SESSION_VALUE_LIMIT, &value); result < 0) return result;
  if (names.name[0] == 0) {
    set_last_error(ERROR_PARAMETER);
    set_last_error("%s", "'name' must has a value");
    return set_return_code_value(call, ERROR_PARAMETER);
  }
  session_hold hold;
  if (hold.pool() == nullptr) return set_return_code_value(call, no_session_manager(this));
  return set_return_code_value(call, session_write(this, hold.pool(), names, value.c_str()));
}

int script::test_and_set_session_value(sp_call_s* call) {
  sl_session_s names;
  int n = 0;
  if (int result = session_get_params(call, &n, get_parameter_count(call) - 3, &names); result < 0) return result;
  uint32_t flags = 0;
  if (int result = get_parameter(call, &n, &flags); result < 0) return result;
  std::string match, value;
  if (int result = session_value_text(call, &n, TEST_LIMIT, &match); result < 0) return result;
  if (int result = session_value_text(call, &n, TEST_LIMIT, &value); result < 0) return result;
  if (names.name[0] == 0) {
    set_last_error(ERROR_PARAMETER);
    set_last_error("%s", "'name' must has a value");
    return set_return_code_value(call, ERROR_PARAMETER);
  }
  // The look-up, the test and the write are one step for the other scripts.
  session_hold hold;
  if (hold.pool() == nullptr) return set_return_code_value(call, no_session_manager(this));
  const int record = find_entry(hold.pool(), names);
  if (record >= 0) {
    const char* existing = hold.pool()->item_get_data(record);
    const bool equal = match == (existing ? existing : "");
    const bool want_different = (flags & TASSV_MATCH_TYPE) == TASSV_NO_MATCH;
    if (equal == want_different) {
      set_last_error(ERROR_CANCEL);
      set_last_error("%s", equal ? "Existing == Match (no match condition)" : "Existing != Match (no match condition)");
      return set_return_code_value(call, 0);
    }
  }
  const int result = session_write(this, hold.pool(), names, value.c_str());
  return set_return_code_value(call, result < 0 ? result : 1);
}

int script::session_counter(sp_call_s* call, int step) {
  sl_session_s names;
  int n = 0;
  if (int result = session_get_params(call, &n, get_parameter_count(call), &names); result < 0) return result;
  if (names.name[0] == 0) {
    set_last_error(ERROR_PARAMETER);
    set_last_error("%s", "'name' must has a value");
    return set_return_value(call, static_cast<uint32_t>(ERROR_PARAMETER));
  }
  session_hold hold;
  std::string data;
  bool found = false;
  if (session_read(call, &names, &data, &found) < 0) return set_return_value(call, 0);
  if (!found) data = "0";
  data.resize(std::min(data.size(), size_t(COUNTER_TEXT_LIMIT)));
  long long parsed = 0;
  int old_value = 0;
  if (const int result = xString::text_to_int(data.c_str(), &parsed); result < 0) {
    set_last_error(result);
  } else if (parsed < -2147483648LL || parsed > 2147483647LL) {
    set_last_error(ERROR_OVERFLOW);
  } else {
    old_value = static_cast<int>(parsed);
  }
  // The counter wraps around at the ends of the 32-bit range.
  const int new_value = static_cast<int>(static_cast<uint32_t>(old_value) + static_cast<uint32_t>(step));
  char text[16];
  std::snprintf(text, sizeof text, "%d", new_value);
  if (session_write(this, hold.pool(), names, text) < 0) return set_return_value(call, 0);
  return set_return_value(call, old_value);
}

int script::increment_session_value(sp_call_s* call) { return session_counter(call, 1); }

int script::decrement_session_value(sp_call_s* call) { return session_counter(call, -1); }

// ---- Reading ----

int script::get_session_string(sp_call_s* call) {
  sl_session_s names;
  int n = 0;
  if (int result = session_get_params(call, &n, get_parameter_count(call), &names); result < 0) return result;
  session_hold hold;
  std::string data;
  bool found = false;
  if (session_read(call, &names, &data, &found) < 0) return set_return_value(call, "");
  if (!found) {
    set_last_error(ERROR_EOD);
    set_last_error("%s", "Named value not found");
  }
  return set_return_value(call, data.c_str(), static_cast<int>(data.size()));
}

int script::get_session_integer(sp_call_s* call) {
  sl_session_s names;
  int n = 0;
  if (int result = session_get_params(call, &n, get_parameter_count(call), &names); result < 0) return result;
  session_hold hold;
  std::string data;
  bool found = false;
  if (session_read(call, &names, &data, &found) < 0) return set_return_value(call, int64_t(0));
  if (!found) {
    set_last_error(ERROR_EOD);
    set_last_error("%s", "Named value not found");
    return set_return_value(call, int64_t(0));
  }
  int64_t value = 0;
  if (const int result = decimal_value(data.c_str(), &value); result < 0) {
    set_last_error(result);
    set_last_error("%s", "Error in value or syntax");
    return set_return_value(call, int64_t(0));
  }
  return set_return_value(call, value);
}

int script::get_session_word(sp_call_s* call) {
  sl_session_s names;
  int n = 0;
  if (int result = session_get_params(call, &n, get_parameter_count(call), &names); result < 0) return result;
  session_hold hold;
  std::string data;
  bool found = false;
  if (session_read(call, &names, &data, &found) < 0) return set_return_value(call, 0);
  if (!found) {
    set_last_error(ERROR_EOD);
    set_last_error("%s", "Named value not found");
    return set_return_value(call, 0);
  }
  unsigned long long value = 0;
  if (const int result = xString::hex_to_int(data.c_str(), &value); result < 0) {
    set_last_error(result);
    set_last_error("%s", "Error in value or syntax");
    return set_return_value(call, 0);
  }
  return set_return_value(call, static_cast<uint64_t>(value));
}

// ---- The store as a whole ----

int script::delete_session_value(sp_call_s* call) {
  sl_session_s names;
  int n = 0;
  if (int result = session_get_params(call, &n, get_parameter_count(call), &names); result < 0) return result;
  session_hold hold;
  if (hold.pool() == nullptr) return set_return_code_value(call, no_session_manager(this));
  const int record = find_entry(hold.pool(), names);
  if (record < 0) {
    set_last_error(ERROR_EOD);
    set_last_error("%s", "Named value not found");
    return set_return_code_value(call, ERROR_EOD);
  }
  if (const int result = hold.pool()->item_delete_entry(record); result < 0) {
    set_last_error(result);
    set_last_error("%s", "Error deleting item");
    return set_return_code_value(call, result);
  }
  return set_return_code_value(call, 0);
}

int script::reset_session_data(sp_call_s* call) {
  if (check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  if (!script_manager_exists()) return set_return_code_value(call, no_session_manager(this));
  const int result = script_manager_session_reset();
  if (result < 0) set_last_error(result);
  return set_return_code_value(call, result);
}

int script::get_session_pool_size(sp_call_s* call) {
  if (check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  session_hold hold;
  if (hold.pool() == nullptr) {
    no_session_manager(this);
    return set_return_value(call, 0);
  }
  return set_return_value(call, hold.pool()->get_pool_size());
}

int script::enumerate_session_data(sp_call_s* call) {
  if (check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  session_hold hold;
  xStringPool* pool = hold.pool();
  if (pool == nullptr) {
    no_session_manager(this);
    return set_cluster_data(call, nullptr, nullptr, 0);
  }
  const int slots = pool->item_get_last_position();
  if (slots <= 0) return set_cluster_data(call, nullptr, nullptr, 0);
  int result = set_return_cluster_table_start(call, slots, 6);
  // Every slot is a row; a deleted entry's slot shows empty until reused.
  for (int slot = 0; result >= 0 && slot < slots; ++slot) {
    pool_item_s view{};
    const bool used = pool->item_get_data(slot, &view) >= 0 && view.name != nullptr && view.name[0] != 0;
    char handle[32], stamp[32];
    std::snprintf(handle, sizeof handle, "0x%" PRIX64, used ? uint64_t(view.qword1) : 0);
    std::snprintf(stamp, sizeof stamp, "%" PRId64, used ? int64_t(view.qword2) : 0);
    result = set_return_cluster_table_row_start(call, slot + 1);
    if (result >= 0) result = set_return_cluster_pair(call, "group", used ? view.title : "", 0);
    if (result >= 0) result = set_return_cluster_pair(call, "section", used ? view.section : "", 0);
    if (result >= 0) result = set_return_cluster_pair(call, "name", used ? view.name : "", 0);
    if (result >= 0) result = set_return_cluster_pair(call, "data", used ? view.value : "", 0);
    if (result >= 0) result = set_return_cluster_pair(call, "handle", handle, 0);
    if (result >= 0) result = set_return_cluster_pair(call, "time_stamp", stamp, 0);
  }
  if (result >= 0) result = set_return_cluster_table_row_end(call);
  if (result >= 0) result = set_return_cluster_table_end(call);
  return result < 0 ? result : 0;
}
