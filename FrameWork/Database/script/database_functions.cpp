// The "Database" script functions: ODBC connections and result sets as
// script handles, rows read into arrays and tables, binary values into
// memory objects; and the group's name table and dispatcher.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Database/odbc/odbc.h"
#include "FrameWork/Database/script/database.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_names.h"

namespace {

// The value is above INT_MAX, so the cast makes it negative, like the other codes that the < 0
// tests pick out.
constexpr int INVALID_HANDLE = static_cast<int>(0x85000006u);
constexpr int MEMORY_OBJECT_FAILED = ERROR_RANGE | 1;
constexpr int QUERY_FORMAT_SIZE = 2097151;
constexpr int KEY_NAME_LIMIT = 80;
constexpr int RESULT_COLUMN_NAME_LIMIT = 255;
constexpr int LAST_ERROR_TEXT_LIMIT = 255;
constexpr int MEMORY_NAME_SIZE = 17;
constexpr char MEMORY_OBJECT_CLASS[] = "CadrelMemObject";

// The codes lie in the group 0x53000000. The numbers jump from 0x19 to 0x21, so a loop from the
// first to the last would meet unused ones.
enum : uint32_t {
  ODBCConnect = 0x53000011,
  ODBCFetchAll = 0x53000012,
  ODBCFetchArray = 0x53000013,
  ODBCFetchBinary = 0x53000014,
  ODBCFetchColumnName = 0x53000015,
  ODBCFetchColumnNames = 0x53000016,
  ODBCFetchData = 0x53000017,
  ODBCGetColumnCount = 0x53000018,
  ODBCGetRowCount = 0x53000019,
  ODBCHasData = 0x53000021,
  ODBCNextRow = 0x53000022,
  ODBCQuery = 0x53000023,
  ODBCSetResultPosition = 0x53000024,
};

// A new function needs three entries: a code above, a row here and a case in
// script_function_dispatch(), which answers 0 for a code it does not list. The empty row has to
// stay last, as it marks the end.
constexpr gtm_s_entry_s function_rows[] = {
    {"ODBCConnect", ODBCConnect},
    {"ODBCFetchAll", ODBCFetchAll},
    {"ODBCFetchArray", ODBCFetchArray},
    {"ODBCFetchBinary", ODBCFetchBinary},
    {"ODBCFetchColumnName", ODBCFetchColumnName},
    {"ODBCFetchColumnNames", ODBCFetchColumnNames},
    {"ODBCFetchData", ODBCFetchData},
    {"ODBCGetColumnCount", ODBCGetColumnCount},
    {"ODBCGetRowCount", ODBCGetRowCount},
    {"ODBCHasData", ODBCHasData},
    {"ODBCNextRow", ODBCNextRow},
    {"ODBCQuery", ODBCQuery},
    {"ODBCSetResultPosition", ODBCSetResultPosition},
    {"", 0},
};

// Null and all-blank text both give "". For "  a b\r\n" the first kept character is at 2 and the
// last at 4, so three are taken and the inner blank stays.
std::string trimmed(const char* text) {
  std::string value = text != nullptr ? text : "";
  const char* blanks = " \t\r\n";
  const size_t first = value.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  return value.substr(first, value.find_last_not_of(blanks) - first + 1);
}

// The connection's diagnostics as the script's last error message, then
// the code as its last error.
void copy_diagnostics(script* owner, const odbc* connection, int code) {
  if (connection != nullptr) {
    const std::string& text = connection->error_text();
    // The text goes in as an argument of "%.*s", so a percent sign in a driver's message is not
    // read as a format. At most 255 bytes are taken, from the start, where the oldest diagnostics
    // stand.
    owner->set_last_error("%.*s", static_cast<int>(std::min<size_t>(text.size(), LAST_ERROR_TEXT_LIMIT)), text.c_str());
  }
  owner->set_last_error(code);
}

// The code goes to the last error only. What is returned is the outcome of setting the array, so a
// script sees an empty array and can ask for the reason.
int empty_array(script* owner, sp_call_s* call, int code) {
  owner->set_last_error(code);
  return owner->set_return_cluster_pair(call, nullptr, static_cast<const char*>(nullptr), 0);
}

// A result handle as the first parameter: 0 with *result set or null.
int result_parameter(script* owner, sp_call_s* call, int* n, odbc_res** result) {
  // A handle that leads to no result set is not a parameter error here: *result is null and the
  // status 0, so the script functions test for null and pick their own empty answer.
  void* handle = nullptr;
  int status = owner->get_parameter(call, n, &handle);
  if (status < 0) return status;
  *result = database::script_find_odbc_result_object(owner, handle);
  return 0;
}

// A result handle, then an optional flag: 0 or the parameter error.
int result_and_flag(script* owner, sp_call_s* call, odbc_res** rows, int* flag) {
  int n = 0;
  int result = result_parameter(owner, call, &n, rows);
  if (result >= 0) result = owner->get_optional_parameter(call, &n, flag);
  if (result >= 0) result = owner->check_last_parameter(call, n);
  return result;
}

// A result handle, then a column: 0 or the parameter error.
int result_and_column(script* owner, sp_call_s* call, odbc_res** rows, int* column) {
  int n = 0;
  int result = result_parameter(owner, call, &n, rows);
  if (result >= 0) result = owner->get_parameter(call, &n, column);
  if (result >= 0) result = owner->check_last_parameter(call, n);
  return result;
}

// An empty text, with its code as the last error.
int empty_text(script* owner, sp_call_s* call, int code) {
  owner->set_last_error(code);
  return owner->set_return_value(call, "");
}

// The key of a column in an array: its name (cut) when asked for and not
// empty, else its index.
std::string column_key(odbc_res* result, int column, bool names) {
  if (names) {
    int code = 0;
    const char* name = result->get_column_name(column, &code);
    // Copied at once, because the name lies in the result set's one buffer and the next
    // get_column_name() call overwrites it. Names equal in their first 80 bytes give equal keys.
    if (name != nullptr && name[0] != 0) return std::string(name, strnlen(name, KEY_NAME_LIMIT));
  }
  return std::to_string(column);
}

int sk_odbc_connect(script* owner, sp_call_s* call) {
  int n = 0, error = 0;
  const char* given = owner->get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  if ((error = owner->check_last_parameter(call, n)) < 0) return error;
  const std::string text = trimmed(given);
  if (text.empty()) {
    owner->set_last_error(ERROR_RANGE);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  }
  // The script's handle is the object's own address. The unique_ptr keeps the connection until
  // register_object() has accepted it; up to then every return deletes it, which also closes it.
  auto connection = std::make_unique<odbc>();
  int result = connection->connect(text.c_str());
  if (result < 0) {
    copy_diagnostics(owner, connection.get(), result);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  }
  if ((result = owner->register_object(connection.get(), database::ODBC_CONNECTION_OBJECT, 0, 0)) < 0) return result;
  return owner->set_return_value(call, static_cast<void*>(connection.release()));
}

int sk_odbc_query(script* owner, sp_call_s* call) {
  int n = 0, error = 0;
  void* handle = nullptr;
  int result = owner->get_parameter(call, &n, &handle);
  if (result < 0) return result;
  const char* given = owner->get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  std::string text = given;
  // Without further parameters the text is the SQL as it stands, so the % in LIKE 'a%' needs no
  // doubling. With them it is a format that takes them in.
  if (!owner->is_last_parameter(call, n)) {
    std::vector<char> out(QUERY_FORMAT_SIZE, 0);
    const std::string format = text;
    if ((result = owner->format_parameters_to_string(format.c_str(), call, &n, out.data(), QUERY_FORMAT_SIZE)) < 0)
      return owner->format_parameters_report_error(call, result);
    text = out.data();
  }
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  odbc* connection = database::script_find_odbc_object(owner, handle);
  text = trimmed(text.c_str());
  if (text.empty()) {
    owner->set_last_error(ERROR_RANGE);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  }
  if (connection == nullptr) {
    owner->set_last_error(INVALID_HANDLE);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  }
  // Checked before the SQL runs: get_results() also gives null when no slot is free, and that
  // would be reported below as "No Data" although the statement had been carried out.
  if (connection->is_request_list_full()) {
    owner->set_last_error("Too many outstanding requests");
    owner->set_last_error(ERROR_OVERFLOW);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  }
  if ((result = connection->query(text.c_str())) < 0) {
    copy_diagnostics(owner, connection, result);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  }
  odbc_res* rows = connection->get_results();
  if (rows == nullptr) {
    // The SQL ran but has no columns, as with an UPDATE. The script gets the same null as for a
    // failure and tells them apart by the last error, 0 here.
    owner->set_last_error("No Data");
    owner->set_last_error(0);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  }
  if ((result = owner->register_object(rows, database::ODBC_RESULT_OBJECT, 0, 0)) < 0) {
    // free() deletes the result, which frees its statement and empties its slot in the connection.
    rows->free();
    return result;
  }
  return owner->set_return_value(call, static_cast<void*>(rows));
}

// One row of pairs; in a table, its keys are names only where asked.
int add_row_pairs(script* owner, sp_call_s* call, odbc_res* rows, bool names, int* code) {
  for (int column = 0; column < rows->get_column_count(); ++column) {
    const std::string key = column_key(rows, column, names);
    // A value that cannot be read goes in as "", so that the row keeps all its keys.
    const char* value = rows->get_value(column, code);
    int result = owner->set_return_cluster_pair(call, key.c_str(), value != nullptr ? value : "", 0);
    if (result < 0) return result;
  }
  return 0;
}

int sk_odbc_fetch_all(script* owner, sp_call_s* call) {
  int names = 0;
  odbc_res* rows = nullptr;
  int result = result_and_flag(owner, call, &rows, &names);
  if (result < 0) return result;
  if (rows == nullptr) return empty_array(owner, call, INVALID_HANDLE);
  const int columns = rows->get_column_count();
  const int count = rows->num_rows();
  // Starts behind the row read last, so rows already taken by ODBCNextRow are not in the table.
  if (columns <= 0 || !rows->next_row()) return empty_array(owner, call, ERROR_EOD);
  // Every row is read first: the values sit end to end in one text, each
  // after its NUL-ended predecessor, so that a large result costs no
  // allocation per value. Drivers that do not count the rows of a SELECT
  // (they answer 0 or -1) are read to the end, and the table is sized by
  // what was read; otherwise the count read is the most taken.
  std::string held;
  std::vector<size_t> held_at;
  int read = 0;
  do {
    for (int column = 0; column < columns; ++column) {
      int code = 0;
      const char* value = rows->get_value(column, &code);
      // Offsets are kept and not pointers, because held moves its memory as it grows; they become
      // pointers below, when nothing is added any more.
      held_at.push_back(held.size());
      if (value != nullptr) held.append(value);
      held.push_back('\0');
    }
    // With a count of 3 the loop ends after the third row without a further fetch; with 0 or -1
    // only a next_row() that finds nothing ends it.
    ++read;
  } while ((count <= 0 || read < count) && rows->next_row());
  // The column keys: names where asked for (every row carries them, so
  // that the engine puts each row's values under the same columns).
  std::vector<std::string> keys(static_cast<size_t>(columns));
  // The pointers stay good because keys has its full size from the start: growing would move the
  // strings, and short ones can hold their characters inside themselves.
  std::vector<const char*> key_texts(static_cast<size_t>(columns));
  for (int column = 0; column < columns; ++column) {
    keys[column] = column_key(rows, column, names != 0);
    key_texts[column] = keys[column].c_str();
  }
  // The values lie row by row, so row r and column c are at r * columns + c: with 3 columns, row 1
  // and column 2 give entry 5.
  std::vector<const char*> values(held_at.size());
  for (size_t n = 0; n < held_at.size(); ++n) values[n] = held.data() + held_at[n];
  return owner->set_return_text_table(call, read, columns, key_texts.data(), values.data());
}

int sk_odbc_fetch_array(script* owner, sp_call_s* call) {
  int names = 0;
  odbc_res* rows = nullptr;
  int result = result_and_flag(owner, call, &rows, &names);
  if (result < 0) return result;
  if (rows == nullptr) return empty_array(owner, call, INVALID_HANDLE);
  // Each call goes on one row, so a script can loop until it gets the empty array with ERROR_EOD.
  if (!rows->next_row()) return empty_array(owner, call, ERROR_EOD);
  int code = 0;
  // Only a flag of 1 gives names as keys here; ODBCFetchAll takes any value but 0.
  if ((result = add_row_pairs(owner, call, rows, names == 1, &code)) < 0) return result;
  return 0;
}

int sk_odbc_fetch_binary(script* owner, sp_call_s* call) {
  int n = 0, column = 0;
  char name[MEMORY_NAME_SIZE] = "";
  odbc_res* rows = nullptr;
  int result = result_parameter(owner, call, &n, &rows);
  if (result >= 0) result = owner->get_parameter(call, &n, &column);
  if (result >= 0) result = owner->get_optional_parameter(call, &n, name, sizeof name);
  if (result >= 0) result = owner->check_last_parameter(call, n);
  if (result < 0) return result;
  // The codes listed here are set alone; the others come with the connection's diagnostics. A null
  // rows has to take the first way, as the second reads the connection from it.
  auto fail = [&](int code) {
    if (code == INVALID_HANDLE || code == ERROR_RANGE || code == ERROR_PARAMETER || code == MEMORY_OBJECT_FAILED ||
        rows == nullptr)
      owner->set_last_error(code);
    else
      copy_diagnostics(owner, rows->connection(), code);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  };
  if (rows == nullptr) return fail(INVALID_HANDLE);
  if (column < 0 || column >= rows->get_column_count()) return fail(ERROR_RANGE);
  std::vector<unsigned char> bytes;
  if ((result = rows->get_value_binary(column, &bytes)) < 0) return fail(result);
  auto block = std::make_unique<mem_acd_s>();
  block->flags = MEM_SILENT;
  // A NULL or empty value still gives a block: one byte is allocated and used is 0.
  const int allocation = std::max<int>(static_cast<int>(bytes.size()), 1);
  if (mem::alloc(block.get(), 1, name[0] ? name : "(default)", MEMORY_OBJECT_CLASS, allocation, 1) < 0)
    return fail(MEMORY_OBJECT_FAILED);
  if (!bytes.empty()) std::memcpy(block->pointer, bytes.data(), bytes.size());
  block->used = static_cast<int>(bytes.size());
  if ((result = owner->register_object(block.get(), SL_HANDLE_DATA, 0, 0)) < 0) {
    mem::release(block.get());
    return result;
  }
  // On success the last error carries the byte count, so 0 means an empty value.
  owner->set_last_error(static_cast<int>(bytes.size()));
  return owner->set_return_value(call, static_cast<void*>(block.release()));
}

int sk_odbc_fetch_column_name(script* owner, sp_call_s* call) {
  int column = 0;
  odbc_res* rows = nullptr;
  int result = result_and_column(owner, call, &rows, &column);
  if (result < 0) return result;
  if (rows == nullptr) return empty_text(owner, call, INVALID_HANDLE);
  if (rows->get_column_count() <= 0) return empty_text(owner, call, ERROR_EOD);
  int code = 0;
  const char* name = rows->get_column_name(column, &code);
  if (name == nullptr) {
    if (code == ERROR_RANGE)
      owner->set_last_error(code);
    else
      copy_diagnostics(owner, rows->connection(), code);
    return owner->set_return_value(call, "");
  }
  return owner->set_return_value(call, name);
}

int sk_odbc_fetch_column_names(script* owner, sp_call_s* call) {
  int n = 0;
  odbc_res* rows = nullptr;
  int result = result_parameter(owner, call, &n, &rows);
  if (result >= 0) result = owner->check_last_parameter(call, n);
  if (result < 0) return result;
  if (rows == nullptr) return empty_array(owner, call, INVALID_HANDLE);
  if (rows->get_column_count() <= 0) return empty_array(owner, call, ERROR_EOD);
  for (int column = 0; column < rows->get_column_count(); ++column) {
    int code = 0;
    const char* name = rows->get_column_name(column, &code);
    // The keys are the column indexes "0", "1" and so on, so equal names do not collide. A name
    // that cannot be read leaves "" in its place.
    const std::string value = name != nullptr ? std::string(name, strnlen(name, RESULT_COLUMN_NAME_LIMIT)) : "";
    if ((result = owner->set_return_cluster_pair(call, std::to_string(column).c_str(), value.c_str(), 0)) < 0)
      return result;
  }
  return 0;
}

int sk_odbc_fetch_data(script* owner, sp_call_s* call) {
  int column = 0;
  odbc_res* rows = nullptr;
  int result = result_and_column(owner, call, &rows, &column);
  if (result < 0) return result;
  if (rows == nullptr) return empty_text(owner, call, INVALID_HANDLE);
  // Comes first because get_value() may fetch a row before it looks at the column, and a bad index
  // would then move the result set on.
  if (column < 0 || column >= rows->get_column_count()) return empty_text(owner, call, ERROR_RANGE);
  int code = 0;
  // Fetches the first row by itself if none has been fetched, so a script need not call
  // ODBCNextRow before its first read. A database NULL comes as "" and sets no error.
  const char* value = rows->get_value(column, &code);
  if (value == nullptr) {
    copy_diagnostics(owner, rows->connection(), code);
    return owner->set_return_value(call, "");
  }
  return owner->set_return_value(call, value);
}

// The functions that answer one number of a result set.
int result_number(script* owner, sp_call_s* call, uint32_t code) {
  int n = 0, row = 0;
  odbc_res* rows = nullptr;
  int result = result_parameter(owner, call, &n, &rows);
  if (result >= 0 && code == ODBCSetResultPosition) result = owner->get_parameter(call, &n, &row);
  if (result >= 0) result = owner->check_last_parameter(call, n);
  if (result < 0) return result;
  if (rows == nullptr) {
    owner->set_last_error(INVALID_HANDLE);
    // The answer has to be of the function's own kind: a count, a yes or no, or a code.
    switch (code) {
      case ODBCGetColumnCount:
      case ODBCGetRowCount: return owner->set_return_value(call, -1);
      case ODBCHasData: return owner->set_return_value(call, 0);
      default: return owner->set_return_code_value(call, INVALID_HANDLE);
    }
  }
  switch (code) {
    case ODBCGetColumnCount: return owner->set_return_value(call, rows->get_column_count());
    case ODBCGetRowCount: return owner->set_return_value(call, rows->num_rows());
    // Tells of the last fetch and makes none itself, so it is 0 before the first one.
    case ODBCHasData: return owner->set_return_value(call, rows->has_data());
    case ODBCNextRow: {
      const int status = rows->next_row() ? 0 : ERROR_EOD;
      if (status < 0) owner->set_last_error(status);
      return owner->set_return_code_value(call, status);
    }
    // ODBCSetResultPosition is the one code left, as the dispatcher sends only these five here.
    // Its rows count from 0.
    default: {
      const int status = rows->move_to_row(row);
      if (status < 0) copy_diagnostics(owner, rows->connection(), status);
      return owner->set_return_code_value(call, status);
    }
  }
}

}  // namespace

namespace database {

const gtm_s_entry_s* function_table() { return function_rows; }

int script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call) {
  // No last error is set for a missing session or an unknown code; 0 goes back in both cases.
  if (session == nullptr || session->owner == nullptr) return 0;
  script* owner = session->owner;
  switch (code) {
    case ODBCConnect: return sk_odbc_connect(owner, call);
    case ODBCFetchAll: return sk_odbc_fetch_all(owner, call);
    case ODBCFetchArray: return sk_odbc_fetch_array(owner, call);
    case ODBCFetchBinary: return sk_odbc_fetch_binary(owner, call);
    case ODBCFetchColumnName: return sk_odbc_fetch_column_name(owner, call);
    case ODBCFetchColumnNames: return sk_odbc_fetch_column_names(owner, call);
    case ODBCFetchData: return sk_odbc_fetch_data(owner, call);
    case ODBCQuery: return sk_odbc_query(owner, call);
    case ODBCGetColumnCount:
    case ODBCGetRowCount:
    case ODBCHasData:
    case ODBCNextRow:
    case ODBCSetResultPosition: return result_number(owner, call, code);
    default: return 0;
  }
}

}  // namespace database
