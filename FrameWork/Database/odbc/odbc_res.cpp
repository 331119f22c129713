// One result set: the statement of a query, read row by row, each value as
// text (or as bytes for a binary column) in a buffer that grows to the
// largest value read.
#include <cstdio>
#include <cstring>

#include "FrameWork/Database/odbc/odbc.h"
#include "FrameWork/Support/core/result_codes.h"

namespace o = platform::odbc;

namespace {

// The room of a value's first piece.
constexpr size_t FIRST_PIECE = 1024;
// The step by which it grows while the driver cannot tell a value's length.
constexpr size_t UNKNOWN_LENGTH_STEP = 1 << 20;

using odbc_detail::succeeded;

}  // namespace

odbc_res::odbc_res(odbc* connection, o::handle statement_handle, int columns)
    : owner(connection), statement(statement_handle), column_count(columns) {
  std::snprintf(class_name, sizeof class_name, "%s", CLASS_NAME);
  if (column_count <= 0) row_count_known = 1;  // nothing to count
  if (owner == nullptr) return;
  for (odbc_res*& slot : owner->results) {
    if (slot == nullptr) {
      slot = this;
      break;
    }
  }
}

odbc_res::~odbc_res() {
  if (statement != nullptr) o::free_handle(o::HANDLE_STMT, statement);
  if (owner != nullptr) {
    for (odbc_res*& slot : owner->results) {
      if (slot == this) slot = nullptr;
    }
  }
  size = 0;
  class_name[0] = 0;
}

int odbc_res::is_valid_class(const void* pointer) {
  if (pointer == nullptr) return 0;
  const auto* object = static_cast<const odbc_res*>(pointer);
  return object->size == sizeof(odbc_res) && std::strcmp(object->class_name, CLASS_NAME) == 0;
}

int odbc_res::num_rows() {
  if (row_count_known) return row_count;
  int64_t count = 0;
  int16_t code = o::row_count(statement, &count);
  if (!succeeded(code)) {
    if (owner != nullptr) owner->check_odbc_error(statement, o::HANDLE_STMT, code);
    return 0;
  }
  row_count = count > INT32_MAX ? INT32_MAX : static_cast<int>(count);
  row_count_known = 1;
  return row_count;
}

void odbc_res::forget_row() { row_text_read.assign(static_cast<size_t>(column_count > 0 ? column_count : 0), 0); }

int odbc_res::next_row() {
  fetched = 1;
  forget_row();
  row_has_data = o::fetch(statement) == o::ODBC_SUCCESS ? 1 : 0;
  return row_has_data;
}

int odbc_res::move_to_row(int row) {
  if (row < 0) return ERROR_EOD;
  int16_t code = o::set_position(statement, static_cast<uint64_t>(row) + 1);
  if (!succeeded(code)) {
    if (owner != nullptr) owner->check_odbc_error(statement, o::HANDLE_STMT, code);
    return ERROR_EOD;
  }
  fetched = 0;  // the next value read fetches again
  forget_row();
  return 0;
}

const char* odbc_res::get_column_name(int column, int* code) {
  if (code != nullptr) *code = 0;
  if (column < 0 || column >= column_count) {
    if (code != nullptr) *code = ERROR_RANGE;
    return nullptr;
  }
  int16_t length = 0;
  int16_t status = o::column_name(statement, column + 1, name, NAME_SIZE, &length);
  if (!succeeded(status)) {
    if (owner != nullptr) owner->check_odbc_error(statement, o::HANDLE_STMT, status);
    if (code != nullptr) *code = ERROR_WINDOWS_API | (static_cast<uint16_t>(status));
    return nullptr;
  }
  name[NAME_SIZE - 1] = 0;
  return name;
}

int64_t odbc_res::column_type(int column) {
  if (column < 0 || column >= column_count) return 0;
  int64_t type = 0;
  return succeeded(o::column_type(statement, column + 1, &type)) ? type : 0;
}

int odbc_res::ensure_row(int* code) {
  if (!fetched) next_row();
  if (!row_has_data) {
    *code = ERROR_EOD;
    return 0;
  }
  return 1;
}

// Reads the column of the current row into the value buffer: a first
// piece of FIRST_PIECE bytes, then exactly the rest the driver reports (or
// steps while it cannot tell). Drivers may fill the whole room they are
// given, so the room is never larger than the value needs. The byte count
// (a text's without its NUL), -1 for NULL, or the failure (the driver's
// code with ERROR_WINDOWS_API).
int odbc_res::read_value(int column, int16_t c_type, int64_t* length) {
  const size_t terminator = c_type == o::C_CHAR ? 1 : 0;
  size_t have = 0, window = FIRST_PIECE;
  for (;;) {
    if (value.size() < have + window) value.resize(have + window);
    int64_t indicator = 0;
    int16_t code =
        o::get_data(statement, column + 1, c_type, value.data() + have, static_cast<int64_t>(window), &indicator);
    if (code == o::ODBC_NO_DATA && have > 0) break;  // the last piece was read already
    if (!succeeded(code)) {
      if (owner != nullptr) owner->check_odbc_error(statement, o::HANDLE_STMT, code);
      return ERROR_WINDOWS_API | static_cast<uint16_t>(code);
    }
    if (indicator == o::NULL_DATA) {
      *length = -1;
      return 0;
    }
    const bool more = indicator == o::NO_TOTAL || static_cast<uint64_t>(indicator) + terminator > window;
    if (!more) {
      have += static_cast<size_t>(indicator);
      if (code == o::ODBC_SUCCESS_WITH_INFO && owner != nullptr) owner->handle_odbc_error(statement, o::HANDLE_STMT, code);
      break;
    }
    // A piece that filled its room: keep it and read the rest behind it.
    const size_t taken = window - terminator;
    have += taken;
    window = indicator == o::NO_TOTAL ? UNKNOWN_LENGTH_STEP
                                      : static_cast<size_t>(indicator) - taken + terminator;
  }
  if (value.size() < have + 1) value.resize(have + 1);
  value[have] = 0;
  *length = static_cast<int64_t>(have);
  return 0;
}

const char* odbc_res::get_value(int column, int* code) {
  *code = 0;
  if (!ensure_row(code)) return nullptr;
  if (column < 0 || column >= column_count) {
    *code = ERROR_RANGE;
    return nullptr;
  }
  if (row_text_read.size() != static_cast<size_t>(column_count)) forget_row();
  if (row_texts.size() != static_cast<size_t>(column_count)) row_texts.resize(static_cast<size_t>(column_count));
  std::string& text = row_texts[static_cast<size_t>(column)];
  if (row_text_read[static_cast<size_t>(column)]) return text.c_str();
  int64_t length = 0;
  int result = read_value(column, o::C_CHAR, &length);
  if (result < 0) {
    *code = result;
    return nullptr;
  }
  // NULL reads as an empty text.
  text.assign(value.data(), length > 0 ? static_cast<size_t>(length) : 0);
  row_text_read[static_cast<size_t>(column)] = 1;
  return text.c_str();
}

int odbc_res::get_value_binary(int column, std::vector<unsigned char>* bytes) {
  int code = 0;
  if (!ensure_row(&code)) return code;
  if (column < 0 || column >= column_count) return ERROR_RANGE;
  const int64_t type = column_type(column);
  if (type != o::TYPE_BINARY && type != o::TYPE_VARBINARY && type != o::TYPE_LONGVARBINARY) return ERROR_PARAMETER;
  int64_t length = 0;
  int result = read_value(column, o::C_BINARY, &length);
  if (result < 0) return result;
  bytes->clear();
  if (length > 0) bytes->assign(value.begin(), value.begin() + length);
  return static_cast<int>(bytes->size());
}
