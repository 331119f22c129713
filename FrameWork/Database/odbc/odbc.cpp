// The ODBC connection: environment and connection handles made once, a
// statement for the next query, the diagnostics of the last connect or
// query as text lines, and the slots of the result sets it has open.
#include "FrameWork/Database/odbc/odbc.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"

namespace o = platform::odbc;

namespace {

constexpr int DIAGNOSTIC_MESSAGE_SIZE = 1024;
constexpr int DEFAULT_MESSAGE_SIZE = 256;

using odbc_detail::succeeded;

}  // namespace

odbc::odbc() { std::snprintf(class_name, sizeof class_name, "%s", CLASS_NAME); }

// Results go first because their statements belong to the connection. ODBC then wants the
// disconnect before the connection handle is freed, and that before the environment.
odbc::~odbc() {
  for (odbc_res*& result : results) {
    if (result != nullptr) result->free();  // clears its own slot
  }
  free_statement();
  if (connection != nullptr) {
    if (connected) o::disconnect(connection);
    o::free_handle(o::HANDLE_DBC, connection);
  }
  if (environment != nullptr) o::free_handle(o::HANDLE_ENV, environment);
  size = 0;
  class_name[0] = 0;
}

int odbc::is_valid_class(const void* pointer) {
  if (pointer == nullptr) return 0;
  const auto* object = static_cast<const odbc*>(pointer);
  return object->size == sizeof(odbc) && std::strcmp(object->class_name, CLASS_NAME) == 0;
}

// Frees the statement only while this object owns it. After get_results() the result set owns it,
// and this does nothing but reset the fields.
void odbc::free_statement() {
  if (statement_owned && statement != nullptr) o::free_handle(o::HANDLE_STMT, statement);
  statement = nullptr;
  statement_owned = 0;
}

// Does its work once; later calls return 0 right away. A failure of the first allocation leaves no
// handle to read diagnostics from, so it goes to mb::internal; the later failures are read from
// the environment.
int odbc::initialize() {
  if (initialised) return 0;
  int16_t code = o::alloc_handle(o::HANDLE_ENV, nullptr, &environment);
  if (!succeeded(code)) {
    environment = nullptr;
    mb::internal("odbc::initialize", 1, code);
    return ERROR_WINDOWS_API;
  }
  code = o::set_odbc_version(environment, 2);
  if (!succeeded(code)) return check_odbc_error(environment, o::HANDLE_ENV, code);
  code = o::alloc_handle(o::HANDLE_DBC, environment, &connection);
  if (!succeeded(code)) {
    connection = nullptr;
    return check_odbc_error(environment, o::HANDLE_ENV, code);
  }
  initialised = 1;
  return 0;
}

int odbc::connect(const char* connection_string) {
  errors.clear();
  int result = initialize();
  if (result < 0) return result;
  free_statement();
  if (connected) {
    o::disconnect(connection);
    connected = 0;
  }
  int16_t code = o::driver_connect(connection, connection_string != nullptr ? connection_string : "");
  if ((result = check_odbc_error(connection, o::HANDLE_DBC, code)) < 0) return result;
  // Set before the statement is allocated, so that disconnect() and the destructor still close the
  // connection if that allocation fails.
  connected = 1;
  code = o::alloc_handle(o::HANDLE_STMT, connection, &statement);
  if (!succeeded(code)) {
    statement = nullptr;
    return check_odbc_error(connection, o::HANDLE_DBC, code);
  }
  statement_owned = 1;
  return 0;
}

int odbc::disconnect() {
  free_statement();
  if (connected) o::disconnect(connection);
  connected = 0;
  return 0;
}

// Every failure becomes ERROR_REMOTE, with the details in the diagnostics. The column count is
// zeroed first, so get_results() gives null after a failed query.
int odbc::query(const char* sql) {
  errors.clear();
  column_count = 0;
  if (!connected) {
    errors = "[08003] Connection not open (1)\r\n";
    return ERROR_REMOTE;
  }
  // No statement is held once get_results() has given it away, so this query gets a new one; one
  // that was kept is used again.
  if (!statement_owned) {
    int16_t code = o::alloc_handle(o::HANDLE_STMT, connection, &statement);
    if (!succeeded(code)) {
      statement = nullptr;
      check_odbc_error(connection, o::HANDLE_DBC, code);
      return ERROR_REMOTE;
    }
    statement_owned = 1;
  }
  const size_t length = std::strlen(sql);
  int16_t code = o::exec_direct(statement, sql, length > INT32_MAX ? INT32_MAX : static_cast<int>(length));
  // An execution that changed no row answers "no data"; it has no columns.
  if (code != o::ODBC_NO_DATA && check_odbc_error(statement, o::HANDLE_STMT, code) < 0) return ERROR_REMOTE;
  int16_t columns = 0;
  code = o::num_result_cols(statement, &columns);
  if (check_odbc_error(statement, o::HANDLE_STMT, code) < 0) return ERROR_REMOTE;
  column_count = columns;
  return 0;
}

int odbc::query_with_params(const char* format, ...) {
  char text[QUERY_FORMAT_LIMIT];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  return query(text);
}

int odbc::is_request_list_full() const {
  for (const odbc_res* result : results) {
    if (result == nullptr) return 0;
  }
  return 1;
}

odbc_res* odbc::get_results() {
  // The odbc_res constructor puts itself into the first free slot, so a slot has to be free before
  // it is made; without one, this object's destructor would not reach the result.
  if (column_count <= 0 || !statement_owned || is_request_list_full()) return nullptr;
  auto* made = new odbc_res(this, statement, column_count);
  statement = nullptr;
  statement_owned = 0;
  return made;
}

int odbc::get_last_error_message(char* buffer, int size) const {
  if (buffer == nullptr) return ERROR_PARAMETER;
  if (size <= 0) size = DEFAULT_MESSAGE_SIZE;
  std::snprintf(buffer, static_cast<size_t>(size), "%s", errors.c_str());
  return 0;
}

// Success with info returns 0 but still adds its diagnostics to the error text, so that text can
// be filled after a call that worked.
int odbc::check_odbc_error(o::handle object, int16_t type, int16_t code) {
  if (code == o::ODBC_SUCCESS) return 0;
  int result = handle_odbc_error(object, type, code);
  if (result < 0) return result;
  return code == o::ODBC_SUCCESS_WITH_INFO ? 0 : ERROR_WINDOWS_API;
}

int odbc::handle_odbc_error(o::handle object, int16_t type, int16_t code) {
  if (code == o::ODBC_INVALID_HANDLE) {
    static bool shown = false;
    if (!shown) mb::internal("odbc::handle_odbc_error", 1, code);
    shown = true;
    return ERROR_WINDOWS_API;
  }
  // Records count from 1 until the driver has no more. The record > 0 test ends the loop if the
  // int16_t wraps past 32767.
  for (int16_t record = 1; record > 0; ++record) {
    char state[8] = {}, message[DIAGNOSTIC_MESSAGE_SIZE] = {};
    int32_t native = 0;
    int16_t length = 0;
    if (!succeeded(o::get_diag_rec(type, object, record, state, &native, message, sizeof message, &length))) break;
    // The 32 spare bytes are enough for the frame: with a message of 1023 characters and a
    // five-digit record the line is 1041 characters and a NUL.
    char line[DIAGNOSTIC_MESSAGE_SIZE + 32];
    std::snprintf(line, sizeof line, "[%5.5s] %s (%d)\r\n", state, message, record);
    errors += line;
  }
  return 0;
}
