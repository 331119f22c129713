// The ODBC driver manager behind the platform layer: unixODBC opened by
// absolute path on the first call, each function found once.
#include "Platform/odbc.h"

#include <dlfcn.h>
#include <sql.h>
#include <sqlext.h>

namespace platform::odbc {

// Forwards a small set of ODBC calls to a driver manager loaded at run time. Each wrapper converts
// its arguments to the manager's types, looks its function up on first use and hands the return
// code back unchanged. When the library or the function is missing, the answer is ODBC_ERROR and
// the output arguments stay untouched. The asserts hold the header's constants equal to those of
// sql.h, since they are passed through without translation.
static_assert(ODBC_SUCCESS == SQL_SUCCESS && ODBC_SUCCESS_WITH_INFO == SQL_SUCCESS_WITH_INFO);
static_assert(ODBC_NO_DATA == SQL_NO_DATA && ODBC_ERROR == SQL_ERROR && ODBC_INVALID_HANDLE == SQL_INVALID_HANDLE);
static_assert(HANDLE_ENV == SQL_HANDLE_ENV && HANDLE_DBC == SQL_HANDLE_DBC && HANDLE_STMT == SQL_HANDLE_STMT);
static_assert(C_CHAR == SQL_C_CHAR && C_BINARY == SQL_C_BINARY);
static_assert(NULL_DATA == SQL_NULL_DATA && NO_TOTAL == SQL_NO_TOTAL);
static_assert(TYPE_BINARY == SQL_BINARY && TYPE_VARBINARY == SQL_VARBINARY &&
              TYPE_LONGVARBINARY == SQL_LONGVARBINARY);
// row_count() and get_data() let the manager write straight through an int64_t pointer cast to
// SQLLEN*, so the sizes must agree.
static_assert(sizeof(SQLLEN) == sizeof(int64_t), "the driver manager's lengths are 64 bits");

namespace {

// Opened here rather than through the layer's library loader: the driver
// manager's headers define their own Windows-style types. The path is
// absolute (the build's own find).
void* driver_manager() {
  // A static local, so the library is opened once even with several threads calling. A failed open
  // is remembered too: null stays the answer until the process ends.
  static void* const module = dlopen(CADREL_LIBODBC_PATH, RTLD_NOW | RTLD_LOCAL);
  return module;
}

template <typename F>
F find(const char* name) {
  // The null test matters: with glibc a null handle is RTLD_DEFAULT, and dlsym would search the
  // whole process instead of failing.
  void* module = driver_manager();
  return module ? reinterpret_cast<F>(dlsym(module, name)) : nullptr;
}

// Must be a wrapper's last statement, as it returns. decltype takes only the function's type from
// the header, so no link-time reference arises, and each wrapper keeps its own static pointer.
#define ODBC_CALL(name, ...)                                              \
  static const auto real = find<decltype(&name)>(#name);                 \
  if (real == nullptr) return ODBC_ERROR;                                \
  return real(__VA_ARGS__)

}  // namespace

bool available() { return driver_manager() != nullptr; }

sql_return alloc_handle(int16_t type, handle input, handle* output) {
  ODBC_CALL(SQLAllocHandle, type, input, output);
}

sql_return free_handle(int16_t type, handle object) { ODBC_CALL(SQLFreeHandle, type, object); }

sql_return set_odbc_version(handle environment, int version) {
  // An integer attribute travels in the pointer argument itself: version 3 is passed as the
  // pointer value 3, not as an address. ODBC wants it set before a connection is allocated.
  ODBC_CALL(SQLSetEnvAttr, environment, SQL_ATTR_ODBC_VERSION,
            reinterpret_cast<SQLPOINTER>(static_cast<intptr_t>(version)), 0);
}

sql_return driver_connect(handle connection, const char* text) {
  ODBC_CALL(SQLDriverConnect, connection, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text)), SQL_NTS,
            nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
}

// Disconnecting also frees the connection's statements, so their handles must not be used
// afterwards.
sql_return disconnect(handle connection) { ODBC_CALL(SQLDisconnect, connection); }

sql_return exec_direct(handle statement, const char* text, int length) {
  ODBC_CALL(SQLExecDirect, statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text)), length);
}

sql_return num_result_cols(handle statement, int16_t* count) { ODBC_CALL(SQLNumResultCols, statement, count); }

sql_return row_count(handle statement, int64_t* count) {
  SQLLEN* out = reinterpret_cast<SQLLEN*>(count);
  ODBC_CALL(SQLRowCount, statement, out);
}

sql_return fetch(handle statement) { ODBC_CALL(SQLFetch, statement); }

sql_return set_position(handle statement, uint64_t row) {
  ODBC_CALL(SQLSetPos, statement, static_cast<SQLSETPOSIROW>(row), SQL_POSITION, SQL_LOCK_NO_CHANGE);
}

sql_return column_name(handle statement, int column, char* buffer, int size, int16_t* length) {
  // The name is a text attribute, so the numeric output is null. The size must fit 16 bits.
  ODBC_CALL(SQLColAttribute, statement, static_cast<SQLUSMALLINT>(column), SQL_DESC_NAME, buffer,
            static_cast<SQLSMALLINT>(size), length, nullptr);
}

// The type from SQLDescribeCol: the SQLite driver answers SQL_CHAR for
// every text and binary column through SQLColAttribute.
sql_return column_type(handle statement, int column, int64_t* type) {
  // Written out because ODBC_CALL would return before `*type` could be set.
  static const auto real = find<decltype(&SQLDescribeCol)>("SQLDescribeCol");
  if (real == nullptr) return ODBC_ERROR;
  // The name is thrown away. One of 8 or more characters doesn't fit with its NUL, and the code is
  // then ODBC_SUCCESS_WITH_INFO, with the type still valid.
  SQLCHAR name[8];
  SQLSMALLINT name_length = 0, data_type = 0, digits = 0, nullable = 0;
  SQLULEN size = 0;
  sql_return code = real(statement, static_cast<SQLUSMALLINT>(column), name, sizeof name, &name_length, &data_type,
                         &size, &digits, &nullable);
  *type = data_type;
  return code;
}

// Repeated calls on one column give the next part of a long value. Ten characters read as C_CHAR
// into 8 bytes give 7 and a NUL first, then the other 3.
sql_return get_data(handle statement, int column, int16_t c_type, void* buffer, int64_t size, int64_t* indicator) {
  SQLLEN* out = reinterpret_cast<SQLLEN*>(indicator);
  ODBC_CALL(SQLGetData, statement, static_cast<SQLUSMALLINT>(column), c_type, buffer, static_cast<SQLLEN>(size), out);
}

sql_return get_diag_rec(int16_t type, handle object, int16_t record, char* state, int32_t* native, char* message,
                        int16_t size, int16_t* length) {
  ODBC_CALL(SQLGetDiagRec, type, object, record, reinterpret_cast<SQLCHAR*>(state), native,
            reinterpret_cast<SQLCHAR*>(message), size, length);
}

}  // namespace platform::odbc
