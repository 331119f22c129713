// CSV objects: a record read field by field through a cursor, and a record
// built field by field and written to a file.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/work_buffers.h"
#include "FrameWork/Support/files/file_object.h"
#include "FrameWork/Support/fn_data/script_data_detail.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_call_table.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/strings/xstring_integer.h"

static_assert(sizeof(sl_csv_s) == SL_CSV_SIZE, "the CSV object's size stamp is its size");

namespace {

constexpr uint32_t LINE_ENDING_MASK = 0x00F00000;
constexpr uint32_t LINE_ENDING_CR = 0x00100000;
constexpr uint32_t LINE_ENDING_LF = 0x00200000;

// A field buffer of limit + 1 bytes holds limit characters and the NUL.
constexpr int FIELD_BUFFER = CSV_RECORD_LIMIT + 1;

void release_csv(script*, void* object) {
  auto* csv = static_cast<sl_csv_s*>(object);
  delete csv->cursor;
  delete[] csv->read_record;
  delete[] csv->write_record;
  delete csv;
}

void register_csv_kind() {
  static std::once_flag once;
  std::call_once(once, [] { sl_handles_s::kinds[SL_HANDLE_CSV].release = release_csv; });
}

sl_csv_s* new_csv() {
  auto* csv = new (std::nothrow) sl_csv_s{};
  if (csv == nullptr) return nullptr;
  csv->size = SL_CSV_SIZE;
  std::strcpy(csv->name, "sl_csv_s");
  csv->cursor = new (std::nothrow) csvString;
  csv->read_record = new (std::nothrow) char[CSV_RECORD_BUFFER];
  csv->write_record = new (std::nothrow) char[CSV_RECORD_BUFFER];
  if (csv->cursor == nullptr || csv->read_record == nullptr || csv->write_record == nullptr) {
    release_csv(nullptr, csv);
    return nullptr;
  }
  csv->read_record[0] = 0;
  csv->write_record[0] = 0;
  csv->cursor->set_record(csv->read_record);
  return csv;
}

void rewind(sl_csv_s* csv) {
  csv->cursor->set_record(csv->read_record);
  csv->cursor->read_index = 0;
  csv->cursor->field_flags = 0;
}

// Copies a record text in: 0, or ERROR_OVERFLOW with the text cut.
int load_record(sl_csv_s* csv, const char* text) {
  size_t length = std::strlen(text);
  bool cut = length > static_cast<size_t>(CSV_RECORD_LIMIT);
  if (cut) length = CSV_RECORD_LIMIT;
  std::memcpy(csv->read_record, text, length);
  csv->read_record[length] = 0;
  return cut ? ERROR_OVERFLOW : 0;
}

bool is_field(int outcome) { return outcome >= 0; }

// Reads a CSV object's handle as the only parameter: a parameter failure,
// else 0 with the object, or with null and the last error set when no CSV
// object answers to the handle.
int csv_handle_only(script* s, sp_call_s* call, sl_csv_s** csv) {
  int n = 0;
  void* handle = nullptr;
  int result = s->get_parameter(call, &n, &handle);
  if (result < 0) return result;
  if (s->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  *csv = s->find_csv_object(handle);
  if (*csv == nullptr) s->set_last_error(DATA_BAD_HANDLE);
  return 0;
}

}  // namespace

sl_csv_s* script::find_csv_object(const void* object) {
  register_csv_kind();
  return static_cast<sl_csv_s*>(find_object(object, SL_HANDLE_CSV));
}

// ---- The object ----

int script::csv_create(sp_call_s* call) {
  int n = 0, error = 0;
  const char* text = nullptr;
  if (!is_last_parameter(call, 0)) {
    text = get_parameter_as_astring(call, &n, &error);
    if (error < 0) return error;
  }
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (text != nullptr && std::strlen(text) >= static_cast<size_t>(CSV_RECORD_LIMIT)) {
    set_last_error(ERROR_OVERFLOW);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  register_csv_kind();
  sl_csv_s* csv = new_csv();
  if (csv == nullptr) {
    mb::memory("script::csv_create", ERROR_MEMORY);
    return ERROR_MEMORY;
  }
  if (text != nullptr) load_record(csv, text);
  int result = register_object(csv, SL_HANDLE_CSV, call->result.statement, 0);
  if (result < 0) {
    release_csv(this, csv);
    return result;
  }
  return set_return_value(call, static_cast<void*>(csv));
}

int script::csv_set_record(sp_call_s* call) {
  int n = 0, error = 0;
  void* handle = nullptr;
  int result = get_parameter(call, &n, &handle);
  if (result < 0) return result;
  const char* text = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  sl_csv_s* csv = find_csv_object(handle);
  if (csv == nullptr) {
    set_last_error(DATA_BAD_HANDLE);
    return set_return_code_value(call, DATA_BAD_HANDLE);
  }
  result = load_record(csv, text);
  if (result < 0) {
    set_last_error(result);
    return set_return_code_value(call, result);
  }
  rewind(csv);
  return set_return_code_value(call, 0);
}

int script::csv_reset(sp_call_s* call) {
  sl_csv_s* csv = nullptr;
  int result = csv_handle_only(this, call, &csv);
  if (result < 0) return result;
  if (csv == nullptr) return set_return_code_value(call, DATA_BAD_HANDLE);
  csv->read_record[0] = 0;
  rewind(csv);
  csv->write_record[0] = 0;
  csv->write_length = 0;
  return set_return_code_value(call, 0);
}

int script::csv_set_export_flags(sp_call_s* call) {
  int n = 0;
  void* handle = nullptr;
  uint32_t flags = 0;
  int result = get_parameter(call, &n, &handle);
  if (result < 0 || (result = get_parameter(call, &n, &flags)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  sl_csv_s* csv = find_csv_object(handle);
  if (csv == nullptr) {
    set_last_error(DATA_BAD_HANDLE);
    return set_return_code_value(call, DATA_BAD_HANDLE);
  }
  csv->export_flags = flags;
  return set_return_code_value(call, 0);
}

// ---- Building and writing a record ----

int script::csv_append_field(sp_call_s* call) {
  int n = 0;
  void* handle = nullptr;
  int result = get_parameter(call, &n, &handle);
  if (result < 0) return result;
  char number[32];
  const char* text = nullptr;
  uint32_t type = get_parameter_base_type(call, n);
  if (type == VP_BASE_ASTRING) {
    int error = 0;
    text = get_parameter_as_astring(call, &n, &error);
    if (error < 0) return error;
  } else if (type == VP_BASE_INTEGER) {
    std::snprintf(number, sizeof number, "%" PRId64, call->parameter[n].integer_value);
    text = number;
    ++n;
  } else {
    return type == 0 ? SP_ERROR_MISSING : SP_ERROR_TYPE;
  }
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  sl_csv_s* csv = find_csv_object(handle);
  if (csv == nullptr) {
    set_last_error(DATA_BAD_HANDLE);
    return set_return_code_value(call, DATA_BAD_HANDLE);
  }
  int length = csv->write_length;
  result = csvString::append_field(text, csv->write_record, &length, CSV_WRITE_LIMIT, csv->export_flags);
  if (result < 0) {
    set_last_error(result);
    return set_return_code_value(call, result);
  }
  csv->write_length = length;
  return set_return_code_value(call, length);
}

int script::csv_write_record(sp_call_s* call) {
  int n = 0;
  void* handle = nullptr;
  void* file_handle = nullptr;
  int result = get_parameter(call, &n, &handle);
  if (result < 0 || (result = get_parameter(call, &n, &file_handle)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  sl_csv_s* csv = find_csv_object(handle);
  if (csv == nullptr) {
    set_last_error(DATA_BAD_SOURCE_HANDLE);
    return set_return_code_value(call, DATA_BAD_SOURCE_HANDLE);
  }
  file_object* file = find_file_object(file_handle);
  if (file == nullptr) {
    set_last_error(DATA_BAD_DESTINATION_HANDLE);
    return set_return_code_value(call, DATA_BAD_DESTINATION_HANDLE);
  }
  uint32_t ending = csv->export_flags & LINE_ENDING_MASK;
  const char* line_end = ending == LINE_ENDING_CR ? "\r" : ending == LINE_ENDING_LF ? "\n" : "\r\n";
  int end_length = static_cast<int>(std::strlen(line_end));
  if (csv->write_length + end_length + 1 <= CSV_WRITE_LIMIT) {
    std::memcpy(csv->write_record + csv->write_length, line_end, end_length + 1);
    csv->write_length += end_length;
  } else {
    set_last_error(ERROR_OVERFLOW);
  }
  result = file->write(csv->write_record, csv->write_length);
  if (result < 0 && result != ERROR_EOD) set_last_error(result);
  csv->write_record[0] = 0;
  csv->write_length = 0;
  return set_return_code_value(call, result);
}

// ---- Reading fields ----

int script::csv_field_source(sp_call_s* call, sl_csv_s** object, csvString* own, int* failure) {
  *object = nullptr;
  *failure = 0;
  int n = 0, error = 0;
  uint32_t type = get_parameter_base_type(call, 0);
  if (type == VP_BASE_HANDLE) {
    void* handle = call->parameter[0].handle_value;
    n = 1;
    const char* text = nullptr;
    if (!is_last_parameter(call, 1)) {
      text = get_parameter_as_astring(call, &n, &error);
      if (error < 0) return error;
    }
    sl_csv_s* csv = find_csv_object(handle);
    if (csv == nullptr) {
      *failure = DATA_BAD_HANDLE;
      return 0;
    }
    if (text != nullptr) {
      if (load_record(csv, text) < 0) {
        *failure = ERROR_OVERFLOW;
        return 0;
      }
      rewind(csv);
    }
    *object = csv;
  } else {
    const char* text = get_parameter_as_astring(call, &n, &error);
    if (error < 0) return error;
    own->set_record(text);
  }
  return check_last_parameter(call, n) < 0 ? SP_ERROR_EXTRA : 0;
}

int script::csv_get_field_count(sp_call_s* call) {
  sl_csv_s* csv = nullptr;
  csvString own;
  int failure = 0;
  int result = csv_field_source(call, &csv, &own, &failure);
  if (result < 0) return result;
  if (failure < 0) {
    set_last_error(failure);
    return set_return_code_value(call, failure);
  }
  csvString* cursor = csv != nullptr ? csv->cursor : &own;
  // Counting does not consume the record: the cursor is put back.
  csvString kept = *cursor;
  text_buffer field;
  int count = 0;
  while (is_field(cursor->get_field(field.text, FIELD_BUFFER))) ++count;
  *cursor = kept;
  return set_return_code_value(call, count);
}

int script::csv_get_fields(sp_call_s* call) {
  sl_csv_s* csv = nullptr;
  csvString own;
  int failure = 0;
  int result = csv_field_source(call, &csv, &own, &failure);
  if (result < 0) return result;
  if (failure < 0) {
    set_last_error(failure);
    return sl_data::empty_cluster(this, call);
  }
  csvString* cursor = csv != nullptr ? csv->cursor : &own;
  text_buffer field;
  int count = 0, outcome = 0;
  while (is_field(outcome = cursor->get_field(field.text, FIELD_BUFFER))) {
    if ((result = set_return_cluster_pair(call, nullptr, field.text, 0)) < 0) return result;
    ++count;
  }
  if (count == 0) return sl_data::empty_cluster(this, call);
  // The read that ended the list: 1 at the end of a record, nothing at the
  // end of the text, the outcome itself for a field that overflowed.
  if (outcome == ERROR_SOFT) set_last_error(1);
  else if (outcome != ERROR_EOD) set_last_error(outcome);
  return 0;
}

namespace {

// The next field of the object's cursor into field: its length, or the
// reader's outcome.
int next_field(sl_csv_s* csv, char* field) {
  int outcome = csv->cursor->get_field(field, FIELD_BUFFER);
  if (outcome < 0) field[0] = 0;
  return outcome;
}

}  // namespace

int script::csv_get_string_field(sp_call_s* call) {
  sl_csv_s* csv = nullptr;
  int result = csv_handle_only(this, call, &csv);
  if (result < 0) return result;
  if (csv == nullptr) return set_return_value(call, "");
  text_buffer field;
  int outcome = next_field(csv, field.text);
  if (outcome < 0) set_last_error(outcome);
  return set_return_value(call, field.text, outcome < 0 ? 0 : static_cast<int>(std::strlen(field.text)));
}

int script::csv_get_numeric_field(sp_call_s* call) {
  sl_csv_s* csv = nullptr;
  int result = csv_handle_only(this, call, &csv);
  if (result < 0) return result;
  if (csv == nullptr) return set_return_value(call, int64_t{0});
  text_buffer field;
  int outcome = next_field(csv, field.text);
  long long value = 0;
  if (outcome >= 0) outcome = xString::text_to_int(field.text, &value);
  if (outcome < 0) {
    set_last_error(outcome);
    value = 0;
  }
  return set_return_value(call, static_cast<int64_t>(value));
}

int script::csv_is_last_field(sp_call_s* call) {
  sl_csv_s* csv = nullptr;
  int result = csv_handle_only(this, call, &csv);
  if (result < 0) return result;
  if (csv == nullptr) return set_return_value(call, 1);
  return set_return_value(call, csv->cursor->is_last_field());
}

int script::csv_is_last_record(sp_call_s* call) {
  sl_csv_s* csv = nullptr;
  int result = csv_handle_only(this, call, &csv);
  if (result < 0) return result;
  if (csv == nullptr) return set_return_value(call, 1);
  return set_return_value(call, csv->cursor->is_last_record());
}
