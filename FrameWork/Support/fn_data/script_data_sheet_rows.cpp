// Data-sheet geometry, rows and columns for scripts: default and actual
// sizes, measuring, the sheet size, row and column insertion, deletion and
// cloning, row and column records, and edit transactions.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/fn_data/script_data_detail.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/strings/xstring_measure.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

namespace {

constexpr int MEASURE_TEXT_BUFFER = 33;  // 32 characters
constexpr uint32_t DEFAULT_SIZE_LIMIT = 4000;
constexpr uint32_t COLUMN_PIXEL_LIMIT = 10000;
constexpr uint32_t ROW_HEIGHT_REFUSED_BIT = 0x2000000;
constexpr uint32_t ROW_PIXEL_LIMIT = 0x7FFFFFF;

using sl_data::bad_sheet_code;
using sl_data::code_result;
using sl_data::sheet_and_ints;

// A measure text or a number: true when the text is a plain decimal number
// with no unit, which counts as pixels.
bool is_unitless(const char* text, int64_t* pixels) {
  while (*text == ' ' || *text == '\t') ++text;
  if (*text < '0' || *text > '9') return false;
  char* end = nullptr;
  long long value = std::strtoll(text, &end, 10);
  while (*end == ' ' || *end == '\t') ++end;
  if (*end != 0) return false;
  *pixels = value;
  return true;
}

// The sheet handle and the row or column that a flag test reads.
int line_test(script* s, sp_call_s* call, bool row_test, data_sheet** sheet, int* index) {
  void* handle = nullptr;
  int result = sheet_and_ints(s, call, &handle, {{index, false}});
  if (result < 0) return result;
  if ((*sheet = sl_data::find_sheet(s, handle)) == nullptr) return 1;
  data_sheet* d = *sheet;
  bool inside = row_test ? *index >= 0 && *index < d->row_count && d->column_count > 0
                         : *index >= 0 && *index < d->column_count && d->row_count > 0;
  if (!inside) return 2;
  return 0;
}

int line_answer(script* s, sp_call_s* call, bool row_test, int (*answer)(data_sheet*, int)) {
  data_sheet* sheet = nullptr;
  int index = 0;
  int state = line_test(s, call, row_test, &sheet, &index);
  if (state < 0) return state;
  if (state == 1) return bad_sheet_code(s, call);
  if (state == 2) return code_result(s, call, DATA_SCOPE_RANGE, "Address is out of scope of sheet");
  return s->set_return_code_value(call, answer(sheet, index));
}

// The placeholder body: the sheet handle only, result 0.
int placeholder(script* s, sp_call_s* call) {
  data_sheet* sheet = nullptr;
  int result = sl_data::sheet_parameters(s, call, &sheet);
  if (result < 0) return result;
  if (sheet == nullptr) return bad_sheet_code(s, call);
  return s->set_return_value(call, 0);
}

char* measure_text(uint32_t value, char (&text)[32]) {
  text[0] = 0;
  if (value != 0 && xString::pvalue_to_string(value, text) < 0) text[0] = 0;
  return text;
}

}  // namespace

// ---- Simple reads ----

#define DATA_SHEET_VALUE(method, expression)                          \
  int script::method(sp_call_s* call) {                               \
    data_sheet* sheet = nullptr;                                      \
    int result = sl_data::sheet_parameters(this, call, &sheet);       \
    if (result < 0) return result;                                    \
    if (sheet == nullptr) return bad_sheet_code(this, call);          \
    return set_return_code_value(call, static_cast<int>(expression)); \
  }

DATA_SHEET_VALUE(data_sheet_get_def_col_width, sheet->default_column_width)
DATA_SHEET_VALUE(data_sheet_get_def_row_height, sheet->default_row_height)
DATA_SHEET_VALUE(data_sheet_get_sheet_depth, sheet->sheet_height)
DATA_SHEET_VALUE(data_sheet_get_sheet_width, sheet->sheet_width)
DATA_SHEET_VALUE(data_sheet_action_close, sheet->transaction_close())
#undef DATA_SHEET_VALUE

// A yes-or-no answer: a handle that names no sheet gives 0 (the last error
// says why), not the code.
int script::data_sheet_is_action_open(sp_call_s* call) {
  data_sheet* sheet = nullptr;
  int result = sl_data::sheet_parameters(this, call, &sheet);
  if (result < 0) return result;
  return set_return_value(call, sheet != nullptr && sheet->is_transaction_open() ? 1u : 0u);
}

int script::data_sheet_get_row_count(sp_call_s* call) {
  data_sheet* sheet = nullptr;
  int result = sl_data::sheet_parameters(this, call, &sheet, {});
  if (result < 0) return result;
  return set_return_value(call, sheet != nullptr ? sheet->row_count : -1);
}

int script::data_sheet_get_column_count(sp_call_s* call) {
  data_sheet* sheet = nullptr;
  int result = sl_data::sheet_parameters(this, call, &sheet, {});
  if (result < 0) return result;
  return set_return_value(call, sheet != nullptr ? sheet->column_count : -1);
}

int script::data_sheet_has_row_array(sp_call_s* call) {
  data_sheet* sheet = nullptr;
  int result = sl_data::sheet_parameters(this, call, &sheet, {});
  if (result < 0) return result;
  return set_return_value(call, sheet != nullptr ? sheet->has_row_array() : 0);
}

int script::data_sheet_has_column_array(sp_call_s* call) {
  data_sheet* sheet = nullptr;
  int result = sl_data::sheet_parameters(this, call, &sheet, {});
  if (result < 0) return result;
  return set_return_value(call, sheet != nullptr ? sheet->has_column_array() : 0);
}

// ---- Sizes ----

int script::data_sheet_set_sheet_size(sp_call_s* call) {
  void* handle = nullptr;
  int rows = 0, columns = 0;
  int result = sheet_and_ints(this, call, &handle, {{&rows, false}, {&columns, false}});
  if (result < 0) return result;
  if (rows < 0 || columns < 0) return code_result(this, call, DATA_SCOPE_RANGE);
  data_sheet* sheet = sl_data::find_sheet(this, handle);
  if (sheet == nullptr) return bad_sheet_code(this, call);
  return code_result(this, call, sheet->set_sheet_size(columns, rows, 0));
}

int script::data_sheet_set_def_col_width(sp_call_s* call) {
  int pixels = 0;
  data_sheet* sheet = nullptr;
  int result = sl_data::sheet_parameters(this, call, &sheet, {{&pixels, false}});
  if (result < 0) return result;
  if (sheet == nullptr) return bad_sheet_code(this, call);
  if (static_cast<uint32_t>(pixels) <= DEFAULT_SIZE_LIMIT) sheet->default_column_width = static_cast<uint32_t>(pixels);
  return set_return_code_value(call, 0);
}

int script::data_sheet_set_def_row_height(sp_call_s* call) {
  int pixels = 0;
  data_sheet* sheet = nullptr;
  int result = sl_data::sheet_parameters(this, call, &sheet, {{&pixels, false}});
  if (result < 0) return result;
  if (sheet == nullptr) return bad_sheet_code(this, call);
  if (static_cast<uint32_t>(pixels) <= DEFAULT_SIZE_LIMIT) sheet->default_row_height = pixels;
  return set_return_code_value(call, 0);
}

int script::data_sheet_get_column_width(sp_call_s* call) {
  int column = 0;
  data_sheet* sheet = nullptr;
  int result = sl_data::sheet_parameters(this, call, &sheet, {{&column, false}});
  if (result < 0) return result;
  if (sheet == nullptr) return bad_sheet_code(this, call);
  if (!sheet->has_column_array()) return code_result(this, call, ERROR_CONTEXT, "Column array not allocated");
  ds_column_s record{};
  if (column < 0 || column >= sheet->column_count || sheet->get_column_record(column, &record) < 0)
    return code_result(this, call, DATA_SCOPE_RANGE, "Column index out of range");
  return set_return_code_value(call, record.width);
}

int script::data_sheet_get_row_height(sp_call_s* call) {
  int row = 0;
  data_sheet* sheet = nullptr;
  int result = sl_data::sheet_parameters(this, call, &sheet, {{&row, false}});
  if (result < 0) return result;
  if (sheet == nullptr) return bad_sheet_code(this, call);
  if (!sheet->has_row_array()) return code_result(this, call, ERROR_CONTEXT, "Row array not allocated");
  ds_row_s record{};
  if (row < 0 || row >= sheet->row_count || sheet->get_row_record(row, &record) < 0)
    return code_result(this, call, DATA_SCOPE_RANGE, "Row index out of range");
  return set_return_code_value(call, static_cast<int>(record.height));
}

int script::data_sheet_set_row_height(sp_call_s* call) {
  int n = 0;
  void* handle = nullptr;
  int result = sl_data::sheet_handle(this, call, &n, &handle);
  if (result < 0) return result;
  int row = 0;
  if ((result = get_parameter(call, &n, &row)) < 0) return result;
  char text[MEASURE_TEXT_BUFFER] = "";
  uint32_t value = 0;
  bool by_text = is_base_type_astring(call, n) != 0;
  if (by_text) result = get_parameter(call, &n, text, sizeof text);
  else result = get_parameter(call, &n, &value);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  data_sheet* sheet = sl_data::find_sheet(this, handle);
  if (sheet == nullptr) return bad_sheet_code(this, call);
  if (!sheet->has_row_array() && (result = sheet->row_array_alloc(0)) < 0)
    return code_result(this, call, result, "Row array allocatation error");
  if (row < 0 || row >= sheet->row_count) return code_result(this, call, DATA_RANGE_2, "Row index out of range");
  if (by_text) {
    // A number without a unit is a pixel count, as an int parameter is.
    int64_t pixels = 0;
    if (is_unitless(text, &pixels)) {
      value = pixels > ROW_PIXEL_LIMIT ? ROW_HEIGHT_REFUSED_BIT : static_cast<uint32_t>(pixels);
    } else if ((result = xString::string_to_pvalue(text, &value)) < 0) {
      return code_result(this, call, result, "Unable to translate measurement");
    }
  }
  if (value & ROW_HEIGHT_REFUSED_BIT) return code_result(this, call, DATA_RANGE_3, "Invalid row hight");
  uint32_t packed = value;
  int pixels = 0;
  if (value <= ROW_PIXEL_LIMIT) {
    pixels = static_cast<int>(value);
    xString::pixels_to_pv(pixels, &packed);
  } else {
    int twips = 0;
    if (xString::pv_to_twips(value, &twips) < 0 || twips < 0)
      return code_result(this, call, DATA_RANGE_3, "Invalid row hight");
    pixels = twips / 15;
  }
  ds_row_s* record = sheet->row_record(row);
  if (record == nullptr) return code_result(this, call, DATA_RANGE_2, "Row index out of range");
  record->height_spec = packed;
  record->height = static_cast<uint16_t>(pixels);
  return set_return_code_value(call, static_cast<int>(record->height));
}

int script::data_sheet_set_column_width(sp_call_s* call) {
  int n = 0;
  void* handle = nullptr;
  int result = sl_data::sheet_handle(this, call, &n, &handle);
  if (result < 0) return result;
  int column = 0;
  if ((result = get_parameter(call, &n, &column)) < 0) return result;
  char text[MEASURE_TEXT_BUFFER] = "";
  int given = 0;
  bool by_text = is_base_type_astring(call, n) != 0;
  if (by_text) result = get_parameter(call, &n, text, sizeof text);
  else result = get_parameter(call, &n, &given);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  data_sheet* sheet = sl_data::find_sheet(this, handle);
  if (sheet == nullptr) return bad_sheet_code(this, call);
  int pixels = 0;
  uint32_t packed = 0;
  if (!by_text) {
    if (static_cast<uint32_t>(given) > COLUMN_PIXEL_LIMIT)
      return code_result(this, call, DATA_SCOPE_RANGE, "Pixel value must be from 0 to 10000");
    pixels = given;
    xString::pixels_to_pv(pixels, &packed);
  } else {
    uint32_t value = 0;
    if ((result = xString::string_to_pvalue(text, &value)) < 0)
      return code_result(this, call, result, "Unable to translate measurement");
    int twips = 0;
    if ((result = xString::pv_to_twips(value, &twips)) < 0)
      return code_result(this, call, result, "Unable to translate to pixels");
    pixels = twips / 15;
    if (static_cast<uint32_t>(pixels) > COLUMN_PIXEL_LIMIT)
      return code_result(this, call, DATA_SCOPE_RANGE, "Pixel value must be from 0 to 10000");
    packed = value;
    if (packed == 0) xString::pixels_to_pv(pixels, &packed);
  }
  if (column < 0 || column >= sheet->column_count)
    return code_result(this, call, DATA_SCOPE_RANGE, "Error setting columns width");
  if (!sheet->has_column_array())
    return code_result(this, call, ERROR_FUNCTION_NOT_SUPPORTED, "Error setting columns width");
  result = sheet->set_column_width(column, pixels, packed);
  if (result < 0) return code_result(this, call, result, "Error setting columns width");
  return set_return_code_value(call, 0);
}

int script::data_sheet_measure_sheet(sp_call_s* call) {
  int all = 0;
  data_sheet* sheet = nullptr;
  int result = sl_data::sheet_parameters(this, call, &sheet, {{&all, true}});
  if (result < 0) return result;
  if (sheet == nullptr) return bad_sheet_code(this, call);
  if (!sheet->has_row_array() && (result = sheet->row_array_alloc(0)) < 0) return code_result(this, call, result);
  if (!sheet->has_column_array() && (result = sheet->column_array_alloc(0)) < 0)
    return code_result(this, call, result);
  if (all && (result = sheet->mark_dirty_all()) < 0) return code_result(this, call, result);
  if ((result = sheet->update_dirty_row_fields()) < 0) return code_result(this, call, result);
  if ((result = sheet->calculate_col_positions()) < 0) return code_result(this, call, result);
  return set_return_code_value(call, 0);
}

// ---- Transactions ----

int script::data_sheet_action_open(sp_call_s* call) {
  int action = 0;
  data_sheet* sheet = nullptr;
  int result = sl_data::sheet_parameters(this, call, &sheet, {{&action, true}});
  if (result < 0) return result;
  if (sheet == nullptr) return bad_sheet_code(this, call);
  return code_result(this, call, sheet->transaction_open(action));
}

int script::data_sheet_enable_transactions(sp_call_s* call) {
  int enable = 1;
  data_sheet* sheet = nullptr;
  int result = sl_data::sheet_parameters(this, call, &sheet, {{&enable, true}});
  if (result < 0) return result;
  if (sheet == nullptr) return bad_sheet_code(this, call);
  if (enable) sheet->transaction_state |= 1u;
  else sheet->transaction_state &= ~1u;
  return set_return_code_value(call, 0);
}

// ---- Rows ----

int script::data_sheet_clone_row(sp_call_s* call) {
  int row = 0, count = 1, flags = static_cast<int>(DC_CLONE_NO_COPY_DATA);
  data_sheet* sheet = nullptr;
  int result = sl_data::sheet_parameters(this, call, &sheet, {{&row, false}, {&count, true}, {&flags, true}});
  if (result < 0) return result;
  if (sheet == nullptr) return bad_sheet_code(this, call);
  if (row < 0 || row >= sheet->row_count || sheet->column_count < 1)
    return code_result(this, call, DATA_SCOPE_RANGE, "Address is out of scope of sheet");
  // The rows copied must be rows of the sheet.
  if (count < 1 || static_cast<int64_t>(row) + count > sheet->row_count) return code_result(this, call, DATA_RANGE_3);
  ds_clone_s request{};
  request.size = sizeof(ds_clone_s);
  request.flags = (static_cast<uint32_t>(flags) & ~DC_CLONE_MODE_MASK) | DC_CLONE_ROW_HEIGHT;
  request.source_row = row;
  request.rows = count;
  request.target_row = row + count;
  return code_result(this, call, sheet->clone_cells(&request));
}

int script::data_sheet_get_row_data_word(sp_call_s* call) {
  int row = 0;
  data_sheet* sheet = nullptr;
  int result = sl_data::sheet_parameters(this, call, &sheet, {{&row, false}});
  if (result < 0) return result;
  if (sheet == nullptr) return bad_sheet_code(this, call);
  if (row < 0 || row >= sheet->row_count) {
    set_last_error(DATA_SCOPE_RANGE);
    return set_return_code_value(call, 0);
  }
  ds_row_s record{};
  if (!sheet->has_row_array() || sheet->get_row_record(row, &record) < 0) {
    set_last_error(ERROR_SOFT);
    set_last_error("A Row Array ha snot been defined");
    return set_return_code_value(call, 0);
  }
  return set_return_code_value(call, static_cast<int>(record.caller_data));
}

int script::data_sheet_set_row_data_word(sp_call_s* call) {
  int n = 0;
  void* handle = nullptr;
  int result = sl_data::sheet_handle(this, call, &n, &handle);
  if (result < 0) return result;
  int row = 0;
  uint32_t word = 0;
  if ((result = get_parameter(call, &n, &row)) < 0) return result;
  if ((result = get_parameter(call, &n, &word)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  data_sheet* sheet = sl_data::find_sheet(this, handle);
  if (sheet == nullptr) return bad_sheet_code(this, call);
  if (row < 0 || row >= sheet->row_count) return code_result(this, call, DATA_SCOPE_RANGE);
  if (!sheet->has_row_array() && (result = sheet->row_array_initialize(0, sheet->row_count)) < 0)
    return code_result(this, call, result, "Error creating Row Array.");
  ds_row_s* record = sheet->row_record(row);
  if (record == nullptr) return code_result(this, call, DATA_SCOPE_RANGE);
  record->caller_data = word;
  return set_return_code_value(call, 0);
}

int script::data_sheet_get_row_props(sp_call_s* call) {
  int row = 0;
  data_sheet* sheet = nullptr;
  int result = sl_data::sheet_parameters(this, call, &sheet, {{&row, false}});
  if (result < 0) return result;
  if (sheet == nullptr) return sl_data::empty_cluster(this, call);
  if (row < 0 || row >= sheet->row_count) {
    set_last_error(DATA_SCOPE_RANGE);
    return sl_data::empty_cluster(this, call);
  }
  ds_row_s record{};
  if (!sheet->has_row_array() || sheet->get_row_record(row, &record) < 0) {
    set_last_error(ERROR_SOFT);
    return sl_data::empty_cluster(this, call);
  }
  char height[32];
  result = set_return_cluster_pair(call, "RowIndex", row);
  if (result >= 0) result = set_return_cluster_pair(call, "pxHeight", static_cast<int>(record.height));
  if (result >= 0) result = set_return_cluster_pair(call, "pvHeight", record.height_spec);
  if (result >= 0) result = set_return_cluster_pair(call, "Height", measure_text(record.height_spec, height), 0);
  if (result >= 0) result = set_return_cluster_pair(call, "pxPosition", static_cast<int>(record.position));
  if (result >= 0) result = set_return_cluster_pair(call, "ControlFlags", record.flags);
  if (result >= 0) result = set_return_cluster_pair(call, "CallerData", record.caller_data);
  return result < 0 ? result : 0;
}

int script::data_sheet_is_row_disabled(sp_call_s* call) {
  return line_answer(this, call, true, [](data_sheet* s, int i) { return s->has_row_array() ? s->is_row_disabled(i) : 0; });
}

int script::data_sheet_is_row_hidden(sp_call_s* call) {
  return line_answer(this, call, true, [](data_sheet* s, int i) { return s->has_row_array() ? s->is_row_hidden(i) : 0; });
}

int script::data_sheet_is_row_empty(sp_call_s* call) {
  return line_answer(this, call, true, [](data_sheet* s, int i) { return s->row_is_empty(i); });
}

int script::data_sheet_is_column_disabled(sp_call_s* call) {
  return line_answer(this, call, false, [](data_sheet* s, int i) { return s->is_column_disabled(i); });
}

int script::data_sheet_is_column_hidden(sp_call_s* call) {
  return line_answer(this, call, false, [](data_sheet* s, int i) { return s->is_column_hidden(i); });
}

int script::data_sheet_is_column_empty(sp_call_s* call) {
  return line_answer(this, call, false, [](data_sheet* s, int i) { return s->column_is_empty(i); });
}

int script::data_sheet_row_delete(sp_call_s* call) {
  int row = 0, count = 1;
  data_sheet* sheet = nullptr;
  int result = sl_data::sheet_parameters(this, call, &sheet, {{&row, false}, {&count, true}});
  if (result < 0) return result;
  if (sheet == nullptr) return bad_sheet_code(this, call);
  // A range may end at the last row.
  if (row < 0 || row >= sheet->row_count || sheet->column_count < 1 || count < 1 ||
      static_cast<int64_t>(row) + count > sheet->row_count)
    return code_result(this, call, DATA_SCOPE_RANGE, "Address is out of scope of sheet");
  return code_result(this, call, sheet->row_delete_rows(row, row + count));
}

int script::data_sheet_row_insert(sp_call_s* call) {
  int row = 0, count = 1, empty = 0;
  data_sheet* sheet = nullptr;
  int result = sl_data::sheet_parameters(this, call, &sheet, {{&row, false}, {&count, true}, {&empty, true}});
  if (result < 0) return result;
  if (sheet == nullptr) return bad_sheet_code(this, call);
  if (row < 0 || row > sheet->row_count) return code_result(this, call, DATA_RANGE_2, "Address is out of scope of sheet");
  if (count < 1) return code_result(this, call, DATA_RANGE_3);
  return code_result(this, call, sheet->row_insert_empty_rows(row, count, empty));
}

int script::data_sheet_set_row_props(sp_call_s* call) { return placeholder(this, call); }
int script::data_sheet_set_default_font(sp_call_s* call) { return placeholder(this, call); }
int script::data_sheet_set_style_props(sp_call_s* call) { return placeholder(this, call); }
int script::data_sheet_replace_cell(sp_call_s* call) { return placeholder(this, call); }

// ---- Columns ----

int script::data_sheet_column_delete(sp_call_s* call) {
  int column = 0, count = 1;
  data_sheet* sheet = nullptr;
  int result = sl_data::sheet_parameters(this, call, &sheet, {{&column, false}, {&count, true}});
  if (result < 0) return result;
  if (sheet == nullptr) return bad_sheet_code(this, call);
  // A range may end at the last column.
  if (column < 0 || count < 1 || static_cast<int64_t>(column) + count > sheet->column_count)
    return code_result(this, call, DATA_SCOPE_RANGE);
  return code_result(this, call, sheet->column_delete_columns(column, column + count));
}

int script::data_sheet_column_insert(sp_call_s* call) {
  int column = 0, count = 1;
  data_sheet* sheet = nullptr;
  int result = sl_data::sheet_parameters(this, call, &sheet, {{&column, false}, {&count, true}});
  if (result < 0) return result;
  if (sheet == nullptr) return bad_sheet_code(this, call);
  if (column < 0 || column > sheet->column_count)
    return code_result(this, call, DATA_RANGE_2, "Address is out of scope of sheet");
  if (count < 1) return code_result(this, call, DATA_RANGE_3);
  return code_result(this, call, sheet->column_insert_empty_columns(column, count, 0));
}

int script::data_sheet_get_column_props(sp_call_s* call) {
  int column = 0;
  data_sheet* sheet = nullptr;
  int result = sl_data::sheet_parameters(this, call, &sheet, {{&column, false}});
  if (result < 0) return result;
  if (sheet == nullptr) return sl_data::empty_cluster(this, call);
  if (sheet->row_count < 1 || column < 0 || column >= sheet->column_count) {
    set_last_error(DATA_SCOPE_RANGE);
    set_last_error("Address is out of scope of sheet");
    return sl_data::empty_cluster(this, call);
  }
  ds_column_s record{};
  if ((result = sheet->get_column_record(column, &record)) < 0) {
    set_last_error(result);
    return sl_data::empty_cluster(this, call);
  }
  char hex[16], width[32];
  result = set_return_cluster_pair(call, "ColumnIndex", column);
  if (result >= 0) result = set_return_cluster_pair(call, "ColumnName", record.name, 0);
  if (result >= 0) result = set_return_cluster_pair(call, "InitialIndex", record.number);
  if (result >= 0) result = set_return_cluster_pair(call, "ControlFlags", record.flags);
  if (result >= 0) result = set_return_cluster_pair(call, "Tip", "", 0);
  if (result >= 0) result = set_return_cluster_pair(call, "pxPosition", record.x_position);
  if (result >= 0) result = set_return_cluster_pair(call, "pxRelative", record.x_rendered);
  if (result >= 0) result = set_return_cluster_pair(call, "pxMeasured", record.text_width);
  if (result >= 0) result = set_return_cluster_pair(call, "pxWidth", record.width);
  if (result >= 0) result = set_return_cluster_pair(call, "pxHeight", 0);
  std::snprintf(hex, sizeof hex, "0x%08X", record.width_spec);
  if (result >= 0) result = set_return_cluster_pair(call, "pvWidth", hex, 0);
  if (result >= 0) result = set_return_cluster_pair(call, "Width", measure_text(record.width_spec, width), 0);
  // The column record keeps no colour of its own.
  if (result >= 0) result = set_return_cluster_pair(call, "Color", "0x00000000", 0);
  return result < 0 ? result : 0;
}

int script::data_sheet_set_column_props(sp_call_s* call) {
  void* handle = nullptr;
  int column = 0;
  int result = sheet_and_ints(this, call, &handle, {{&column, false}});
  if (result < 0) return result;
  if (sl_data::find_sheet(this, handle) == nullptr) return bad_sheet_code(this, call);
  return 0;
}
