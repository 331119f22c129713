// CSV texts and files as script lists and tables: one list as a record, a
// CSV text or file read into a table (with a header of column key names),
// and string tables written out as CSV text or files.
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/work_buffers.h"
#include "FrameWork/Support/files/file_object.h"
#include "FrameWork/Support/fn_data/script_data_detail.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/strings/csv_string.h"

namespace {

constexpr int LIST_CAPACITY = 512;
constexpr int ARRAY_RECORD_LIMIT = 2097151;
constexpr uint32_t KEY_NAMES_TO_HEADER = 0x2;
constexpr uint32_t SIMPLE_LINE_ENDING = 0x1;
constexpr uint32_t DEFAULT_TABLE_FLAGS = 0x1;
constexpr int KEY_FIELD_LIMIT = 79;
constexpr size_t KEY_LIST_LIMIT = 1048575;
constexpr int UTF8_NOTE = 8;

bool is_line_text(const char* text) { return std::strpbrk(text, "\r\n") != nullptr; }

bool is_key_character(unsigned char c) { return c >= 0x20 && c != ',' && c != ';' && c != '{' && c != '}'; }

bool is_key_name(const char* field) {
  if (field[0] == 0) return false;
  for (const char* c = field; *c; ++c)
    if (!is_key_character(static_cast<unsigned char>(*c))) return false;
  return true;
}

bool is_overflow(int outcome) {
  return outcome < 0 && (static_cast<uint32_t>(outcome) & 0xFF000000u) == static_cast<uint32_t>(ERROR_OVERFLOW);
}

}  // namespace

int script::csv_array_to_string(sp_call_s* call) {
  sl_array_ref_s list;
  if (!sl_data::array_reference(call, 0, &list)) {
    set_parameter_error(0, "expected single dimension array");
    return SP_ERROR_TYPE;
  }
  if (!list.is_astring() || list.free_axes != 1) {
    set_parameter_error(0, "unsupported array type");
    return SP_ERROR_TYPE;
  }
  int elements = list.used(0);
  if (elements > LIST_CAPACITY) {
    set_parameter_error(0, "array exceeds expected size");
    return SP_ERROR_TOO_LONG;
  }
  int n = 1, count = elements;
  int result = get_optional_parameter(call, &n, &count);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  big_buffer record;
  int length = 0;
  for (int i = 0; i < count && result >= 0; ++i) {
    const char* text = i < elements ? list.text(i) : "0";
    result = csvString::append_field(text != nullptr ? text : "", record.text, &length, ARRAY_RECORD_LIMIT, 0);
  }
  if (result < 0) {
    set_last_error(ERROR_OVERFLOW);
    return set_return_value(call, "");
  }
  record.text[length] = 0;
  return set_return_value(call, record.text, length);
}

// ---- Reading a table ----

namespace {

// The source text of CSVReadTable: the file's bytes or the text itself.
struct csv_source_s {
  xStringPool pool{"csv"};
  const char* text = nullptr;
};

}  // namespace

int script::csv_read_table(sp_call_s* call) {
  int n = 0, error = 0;
  void* handle = nullptr;
  const char* given = nullptr;
  bool by_handle = get_parameter_base_type(call, 0) == VP_BASE_HANDLE;
  if (by_handle) {
    handle = call->parameter[0].handle_value;
    n = 1;
  } else {
    given = get_parameter_as_astring(call, &n, &error);
    if (error < 0) return error;
  }
  uint32_t flags = 0;
  int result = get_optional_parameter(call, &n, &flags);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;

  // The source: a file object's content, the text itself, or a file by name.
  csv_source_s source;
  if (by_handle) {
    file_object* file = find_file_object(handle);
    if (file == nullptr) {
      set_last_error(DATA_BAD_HANDLE);
      return sl_data::empty_cluster(this, call);
    }
    result = source.pool.append_from_file(file->handle, 0, -1);
  } else if (is_line_text(given)) {
    source.text = given;
  } else {
    result = source.pool.append_from_file(given);
  }
  if (result < 0) {
    set_last_error(result);
    return sl_data::empty_cluster(this, call);
  }
  std::string kept;
  if (source.text == nullptr) {
    source.text = source.pool.get_pool_size() > 0 ? source.pool.get_string_pointer(0) : "";
  } else {
    // The text lives in the working pool, which the result grows.
    kept = source.text;
    source.text = kept.c_str();
  }
  const char* text = source.text;
  if (text == nullptr || text[0] == 0) return sl_data::empty_cluster(this, call);
  if (std::strncmp(text, "\xEF\xBB\xBF", 3) == 0) {
    text += 3;
    set_last_error(UTF8_NOTE);
    set_last_error("UTF-8 Encoding Detected");
  }
  uint32_t size_hint = static_cast<uint32_t>(std::strlen(text));
  if (!(flags & KEY_NAMES_TO_HEADER)) return set_return_cluster_csv(call, -1, -1, text, nullptr, size_hint, 0);

  // The first record holds the column key names.
  csvString header;
  header.set_record(text);
  std::string keys;
  char field[KEY_FIELD_LIMIT + 1];
  for (int number = 1;; ++number) {
    int outcome = header.get_field(field, sizeof field);
    if (outcome == ERROR_SOFT) break;
    if (outcome == ERROR_EOD) {
      set_last_error(ERROR_SYNTAX);
      set_last_error("In correct header syntax or no following data");
      return sl_data::empty_cluster(this, call);
    }
    if (is_overflow(outcome)) {
      set_last_error(ERROR_OVERFLOW | number);
      set_last_error("Key name overflow, field %d", number);
      return sl_data::empty_cluster(this, call);
    }
    if (outcome < 0 || !is_key_name(field)) {
      set_last_error(ERROR_SYNTAX);
      set_last_error("Key name syntax, field %d", number);
      return sl_data::empty_cluster(this, call);
    }
    if (keys.size() + std::strlen(field) + 1 >= KEY_LIST_LIMIT) {
      set_last_error(ERROR_OVERFLOW);
      set_last_error("Overflow adding keys, field %d", number);
      return sl_data::empty_cluster(this, call);
    }
    if (!keys.empty()) keys.push_back(',');
    keys.append(field);
  }
  const char* rest = text + header.get_read_index();
  return set_return_cluster_csv(call, -1, -1, rest, keys.c_str(), static_cast<uint32_t>(std::strlen(rest)), 0);
}

// ---- Writing a table ----

// The CSV text of the string table in slot 0 appended to pool: 0, or the
// table writer's failure.
int script::csv_table_text(sp_call_s* call, int flags, xStringPool* pool) {
  pool->set_new_lines_flag(flags & SIMPLE_LINE_ENDING ? 0 : 1);
  int rows = 0, columns = 0;
  return get_parameter_as_csv_table(call, 0, pool, &rows, &columns, (static_cast<uint32_t>(flags) >> 1) & 0x7);
}

int script::csv_table_to_string(sp_call_s* call) {
  if (!is_base_type_astring_array(call, 2, 0)) {
    set_parameter_error(0, "must be ANSI string table");
    return SP_ERROR_TYPE;
  }
  int n = 1;
  uint32_t flags = DEFAULT_TABLE_FLAGS;
  int result = get_optional_parameter(call, &n, &flags);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  xStringPool pool("csv");
  if ((result = csv_table_text(call, static_cast<int>(flags), &pool)) < 0) return result;
  int size = pool.get_pool_size();
  return set_return_value(call, size > 0 ? pool.get_string_pointer(0) : "", size);
}

int script::csv_write_table(sp_call_s* call) {
  if (!is_base_type_astring_array(call, 2, 0)) {
    set_parameter_error(0, "must be ANSI string table");
    return SP_ERROR_TYPE;
  }
  int n = 1;
  void* handle = nullptr;
  char name[PATH_SIZE];
  bool by_handle = get_parameter_base_type(call, 1) == VP_BASE_HANDLE;
  int result = 0;
  if (by_handle) {
    handle = call->parameter[1].handle_value;
    n = 2;
  } else if ((result = get_parameter(call, &n, name, sizeof name)) < 0) {
    return result;
  }
  uint32_t flags = DEFAULT_TABLE_FLAGS;
  if ((result = get_optional_parameter(call, &n, &flags)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  xStringPool pool("csv");
  if ((result = csv_table_text(call, static_cast<int>(flags), &pool)) < 0) return result;
  if (!by_handle) {
    result = pool.write_to_file(name);
  } else if (file_object* file = find_file_object(handle); file == nullptr) {
    result = DATA_BAD_HANDLE;
  } else if (pool.get_pool_size() == 0) {
    result = ERROR_EOD;
  } else {
    pool.mutex_lock();
    result = file->write(pool.get_string_pointer(0), pool.get_pool_size());
    pool.mutex_unlock();
  }
  if (result < 0) set_last_error(result);
  return set_return_code_value(call, result);
}
