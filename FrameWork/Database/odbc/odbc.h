// ODBC connections and their result sets: `odbc` holds one connection to a
// data source with the diagnostics of its last connect or query and up to
// 32 open result sets; `odbc_res` reads one query's rows as text. The SQL
// is the caller's own and goes to the driver unchanged.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/odbc.h"

namespace odbc_detail {

// A driver call's return code says it succeeded, with or without diagnostics.
inline bool succeeded(int16_t code) {
  return code == platform::odbc::ODBC_SUCCESS || code == platform::odbc::ODBC_SUCCESS_WITH_INFO;
}

}  // namespace odbc_detail

class odbc_res;

class odbc {
 public:
  static constexpr int RESULT_SLOTS = 32;
  static constexpr int QUERY_FORMAT_LIMIT = 16384;
  static constexpr const char* CLASS_NAME = "odbc (ODBC Connection)";

  odbc();
  ~odbc();
  odbc(const odbc&) = delete;
  odbc& operator=(const odbc&) = delete;

  static int is_valid_class(const void* pointer);

  int connect(const char* connection_string);
  int initialize();
  int disconnect();
  int query(const char* sql);
  int query_with_params(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int is_request_list_full() const;
  // A result set for the last query when it has columns and a slot is
  // free; it takes the statement. Null otherwise.
  odbc_res* get_results();
  int get_last_error_message(char* buffer, int size) const;
  const std::string& error_text() const { return errors; }
  int get_column_count() const { return column_count; }

  int check_odbc_error(platform::odbc::handle object, int16_t type, int16_t code);
  int handle_odbc_error(platform::odbc::handle object, int16_t type, int16_t code);

 private:
  friend class odbc_res;
  void free_statement();

  uint32_t size = sizeof(odbc);
  char class_name[32] = {};
  odbc_res* results[RESULT_SLOTS] = {};
  platform::odbc::handle environment = nullptr;
  platform::odbc::handle connection = nullptr;
  platform::odbc::handle statement = nullptr;
  int initialised = 0;
  int statement_owned = 0;
  int connected = 0;
  int16_t column_count = 0;
  std::string errors;
};

class odbc_res {
 public:
  static constexpr int NAME_SIZE = 512;
  static constexpr const char* CLASS_NAME = "odbc_res (ODBC Result)";

  odbc_res(odbc* owner, platform::odbc::handle statement, int columns);
  ~odbc_res();
  odbc_res(const odbc_res&) = delete;
  odbc_res& operator=(const odbc_res&) = delete;

  static int is_valid_class(const void* pointer);
  void free() { delete this; }

  odbc* connection() const { return owner; }
  int get_column_count() const { return column_count; }
  int num_rows();
  int next_row();
  int move_to_row(int row);
  int has_data() const { return row_has_data; }
  // Null when the column is out of range or the driver fails (code: the
  // driver's return value with ERROR_WINDOWS_API).
  const char* get_column_name(int column, int* code);
  // The value of the column in the current row as text; NULL reads as "".
  // Null with ERROR_EOD (no row), ERROR_RANGE (column) or the driver's
  // failure with ERROR_WINDOWS_API.
  const char* get_value(int column, int* code);
  const char* operator[](int column) {
    int code = 0;
    return get_value(column, &code);
  }
  // The bytes of a binary column in the current row: the count, or the
  // error (ERROR_PARAMETER for a column that is not binary).
  int get_value_binary(int column, std::vector<unsigned char>* bytes);
  // The column's SQL type, or 0 when it cannot be read.
  int64_t column_type(int column);

 private:
  int ensure_row(int* code);
  void forget_row();
  int read_value(int column, int16_t c_type, int64_t* length);

  uint32_t size = sizeof(odbc_res);
  char class_name[32] = {};
  odbc* owner;
  std::vector<char> value;
  // The current row's texts already read: a driver gives each column once
  // a row, and a script may ask for it again.
  std::vector<std::string> row_texts;
  std::vector<char> row_text_read;
  char name[NAME_SIZE] = {};
  platform::odbc::handle statement;
  int column_count;
  int row_count = 0;
  int row_count_known = 0;
  int fetched = 0;
  int row_has_data = 0;
};
