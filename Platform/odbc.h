// The ODBC driver manager (unixODBC), opened on first use: the calls the
// database library makes, in types of our own. A program that never
// connects never loads the driver manager; when it is not installed every
// call answers ODBC_ERROR and no diagnostics.
#pragma once
#include <cstdint>

namespace platform::odbc {

using handle = void*;
using sql_return = int16_t;

constexpr sql_return ODBC_SUCCESS = 0;
constexpr sql_return ODBC_SUCCESS_WITH_INFO = 1;
constexpr sql_return ODBC_NO_DATA = 100;
constexpr sql_return ODBC_ERROR = -1;
constexpr sql_return ODBC_INVALID_HANDLE = -2;

constexpr int16_t HANDLE_ENV = 1;
constexpr int16_t HANDLE_DBC = 2;
constexpr int16_t HANDLE_STMT = 3;

// What get_data reads a value as.
constexpr int16_t C_CHAR = 1;
constexpr int16_t C_BINARY = -2;
// Indicators get_data gives instead of a length.
constexpr int64_t NULL_DATA = -1;
constexpr int64_t NO_TOTAL = -4;

// SQL types of binary columns.
constexpr int64_t TYPE_BINARY = -2;
constexpr int64_t TYPE_VARBINARY = -3;
constexpr int64_t TYPE_LONGVARBINARY = -4;

// True when the driver manager could be opened.
bool available();

sql_return alloc_handle(int16_t type, handle input, handle* output);
sql_return free_handle(int16_t type, handle object);
// The environment's ODBC version attribute (2 or 3).
sql_return set_odbc_version(handle environment, int version);
// Connects with the text as given; the driver never prompts (no window, no
// completed string asked for).
sql_return driver_connect(handle connection, const char* text);
sql_return disconnect(handle connection);
sql_return exec_direct(handle statement, const char* text, int length);
sql_return num_result_cols(handle statement, int16_t* count);
sql_return row_count(handle statement, int64_t* count);
sql_return fetch(handle statement);
// Positions the cursor on a row of the row set (from 1), no lock change.
sql_return set_position(handle statement, uint64_t row);
// A column's name (columns from 1) and its SQL type.
sql_return column_name(handle statement, int column, char* buffer, int size, int16_t* length);
sql_return column_type(handle statement, int column, int64_t* type);
sql_return get_data(handle statement, int column, int16_t c_type, void* buffer, int64_t size, int64_t* indicator);
// Diagnostic record `record` (from 1): five-character state and NUL, native
// code, message of at most size - 1 bytes.
sql_return get_diag_rec(int16_t type, handle object, int16_t record, char* state, int32_t* native, char* message,
                        int16_t size, int16_t* length);

}  // namespace platform::odbc
