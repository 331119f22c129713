// Data-sheet cells and styles for scripts: texts, types, flags, names and
// attribute fields, merges, wrapping, cell styles and the style table, the
// default font, named cells, the sheets of a file, and the search by name.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/data_sheet_attributes.h"
#include "FrameWork/Support/documents/data_sheet_exchange.h"
#include "FrameWork/Support/fn_data/script_data_detail.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/strings/xstring_column_letters.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

namespace {

// Backs the script functions that read and change cells, styles and names of a data sheet. Each
// call first reads all its parameters, and a parameter error goes straight back as a negative
// return; only then is the handle turned into a sheet and the position checked. From there on,
// failures reach the script through its return value (a code, an empty text, 0 or an empty
// cluster), usually with the last error set. Shared helpers carry this sequence, so most methods
// hold only the step that is their own. Edits of a cell's flags read the whole record, change it
// and write it back.
constexpr int TEXT_PARAMETER = 1025;  // 1024 characters
// Room for a style written out as text, 1 MiB. style_to_string is handed only the pointer and not
// this size, so the room has to exceed the longest text a style can give. The buffers are vectors
// because this much does not belong on the stack.
constexpr int STYLE_TEXT_ROOM = 1048576;
constexpr int FIND_NAME_FIELD = 4;
constexpr const char* OUT_OF_SCOPE = "Address is out of scope of sheet";

using sl_data::code_result;

// Where a cell call stands once its parameters are read.
enum cell_state { CELL_OK, CELL_BAD_SHEET, CELL_OUTSIDE };

// The target of a cell call. It is filled in two stages: read_cell sets row and column, and locate
// sets the sheet later.
struct cell_s {
  // Null until locate has run, and still null after it when the handle names no sheet. It is
  // borrowed, and nothing here frees it.
  data_sheet* sheet = nullptr;
  // Zero-based, like the column: the last valid row is row_count - 1, and row 0 is shown as 1 in a
  // cell address.
  int row = 0;
  int column = 0;
};

// Reads the sheet handle and the cell address: 0 or the parameter error.
int read_cell(script* s, sp_call_s* call, int* n, void** handle, cell_s* cell) {
  // The position n moves past the handle and then past the address, so the caller goes on reading
  // with the same n. Nothing is looked up yet; the handle is only a value at this point.
  int result = sl_data::sheet_handle(s, call, n, handle);
  if (result < 0) return result;
  return s->data_sheet_get_cell_address(call, n, &cell->row, &cell->column);
}

// After the last parameter: the sheet looked up and the position checked.
cell_state locate(script* s, void* handle, cell_s* cell) {
  // The sheet has to be tested before the position, since the scope test is a call on the sheet
  // itself. Callers may use cell->sheet only when the state is CELL_OK.
  cell->sheet = sl_data::find_sheet(s, handle);
  if (cell->sheet == nullptr) return CELL_BAD_SHEET;
  return cell->sheet->is_in_sheet_scope(cell->row, cell->column) ? CELL_OK : CELL_OUTSIDE;
}

// The handle and the address as the only parameters, then the look-up.
int cell_only(script* s, sp_call_s* call, cell_s* cell, cell_state* state) {
  // Serves the functions whose only parameters are the handle and the address. A negative return
  // is a parameter error and leaves *state untouched; with 0 the state is set and must be examined
  // before the cell is used.
  int n = 0;
  void* handle = nullptr;
  int result = read_cell(s, call, &n, &handle, cell);
  if (result < 0) return result;
  // An extra parameter is refused before the look-up, so a wrongly written call is reported as
  // such even when its handle is bad too.
  if (s->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  *state = locate(s, handle, cell);
  return 0;
}

// Sets the code first and the text second, and returns the code so that it can be passed on in one
// expression. Callers that format their own text keep the same order: fail with the code alone,
// then set_last_error with the format.
int fail(script* s, int code, const char* message = nullptr) {
  s->set_last_error(code);
  // The message goes through "%s" because this overload takes a format; a percent sign within the
  // message would otherwise be read as a conversion.
  if (message != nullptr) s->set_last_error("%s", message);
  return code;
}

// Results of dword-code functions by state: the code of a bad sheet, or
// the range code with the scope message.
int code_for(script* s, sp_call_s* call, cell_state state, int outside = DATA_SCOPE_RANGE,
             const char* message = OUT_OF_SCOPE) {
  // Call this only for a state other than CELL_OK: whatever is not CELL_BAD_SHEET is treated as
  // out of scope. For a bad sheet just the returned code is set here, not the last error.
  int code = state == CELL_BAD_SHEET ? DATA_BAD_HANDLE : fail(s, outside, message);
  return s->set_return_code_value(call, code);
}

// A text result, empty when the call fails.
int text_for(script* s, sp_call_s* call, cell_state state) {
  // An empty text is also a valid answer for an empty cell, so for a position outside the sheet
  // the last error is what tells the two apart.
  if (state == CELL_OUTSIDE) fail(s, DATA_SCOPE_RANGE, OUT_OF_SCOPE);
  return s->set_return_value(call, "");
}

// The counterpart for functions that answer with a number. A 0 may also mean that a flag is clear,
// so the range error is recorded beside it.
int int_for(script* s, sp_call_s* call, cell_state state) {
  if (state == CELL_OUTSIDE) fail(s, DATA_SCOPE_RANGE, OUT_OF_SCOPE);
  return s->set_return_value(call, 0);
}

// Runs one of the sheet's own tests, given as a pointer to member, on the addressed cell. The
// test's int goes back unchanged, so a new flag query needs one line and no parameter code.
int flag_test(script* s, sp_call_s* call, int (data_sheet::*test)(int, int) const) {
  cell_s cell;
  cell_state state = CELL_OK;
  int result = cell_only(s, call, &cell, &state);
  if (result < 0) return result;
  if (state != CELL_OK) return int_for(s, call, state);
  return s->set_return_value(call, (cell.sheet->*test)(cell.row, cell.column));
}

// The flag setters: a flag (and its open-as companion) set or cleared.
int flag_set(script* s, sp_call_s* call, uint32_t flag, uint32_t open_as_flag) {
  int n = 0;
  void* handle = nullptr;
  cell_s cell;
  int result = read_cell(s, call, &n, &handle, &cell);
  if (result < 0) return result;
  // Values used when the script leaves the parameters out: the flag is set, and the companion is
  // not.
  int on = 1, open_as = 0;
  if ((result = s->get_optional_parameter(call, &n, &on)) < 0) return result;
  // The second switch is read only for flags that have a companion. For the others (open_as_flag
  // 0) a value in this place is left unread and then refused as an extra parameter.
  if (open_as_flag != 0 && (result = s->get_optional_parameter(call, &n, &open_as)) < 0) return result;
  if (s->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  cell_state state = locate(s, handle, &cell);
  if (state != CELL_OK) return code_for(s, call, state);
  ds_cell_s record{};
  // The complete record is fetched because the complete record is written back below. Writing a
  // fresh one with just the flags would drop the text, attributes, spans and style index.
  if ((result = cell.sheet->get_cell_record(cell.row, cell.column, &record)) < 0)
    return code_result(s, call, result, "Error reading cell");
  record.flags = on ? record.flags | flag : record.flags & ~flag;
  // The companion is written on each call, not just when it was given. Setting a cell disabled
  // with the second switch left out therefore clears an open-as-disabled flag set earlier.
  if (open_as_flag != 0) record.flags = open_as ? record.flags | open_as_flag : record.flags & ~open_as_flag;
  if ((result = cell.sheet->set_cell_record(cell.row, cell.column, &record, 0)) < 0)
    return code_result(s, call, result, "Error writing cell");
  return s->set_return_code_value(call, 0);
}

// Gives a fixed width of eight upper-case digits, so 31 becomes 0x0000001F. That is 10 characters
// and the terminator, within the 16 of the buffer.
std::string hex32(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

std::string measure(uint32_t value) {
  char text[32] = "";
  // A failed conversion may have left part of a text behind, so it is cut to empty. Callers then
  // return an empty value for the key instead of an error.
  if (xString::pvalue_to_string(value, text) < 0) text[0] = 0;
  return text;
}

// The attribute keys of a set, all ten in field order.
int attribute_pairs(script* s, sp_call_s* call, const ds_attributes& set) {
  // Empty fields are written as well, so a script can rely on each key being there. The loop stops
  // at the first negative result and hands it back; the callers turn other results into 0.
  int result = 0;
  for (int field = 0; field < DS_ATTRIBUTE_FIELDS && result >= 0; ++field)
    result = s->set_return_cluster_pair(call, ds_attributes::field_key(field),
                                        set.get_string(set.field_offset(field)), 0);
  return result;
}

// The style table is made when the sheet has none.
int ensure_styles(data_sheet* sheet) {
  // Styles can only be stored once the table exists, so the style writers call this before they
  // add or set one. Any failure to create it is reported as ERROR_MEMORY, and the callers test for
  // a value below zero.
  if (sheet->is_style_array_inialized()) return 0;
  return sheet->initialize_sheet(0, 0) < 0 ? ERROR_MEMORY : 0;
}

// The cell and one text after it, handed to `apply` once the cell is found.
int cell_text_set(script* s, sp_call_s* call, int (*apply)(data_sheet*, int, int, const char*)) {
  int n = 0;
  void* handle = nullptr;
  cell_s cell;
  int result = read_cell(s, call, &n, &handle, &cell);
  if (result < 0) return result;
  int error = 0;
  const char* given = s->get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  if (s->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  // A null text becomes an empty string here, so apply always receives a valid pointer.
  std::string text = given != nullptr ? given : "";
  cell_state state = locate(s, handle, &cell);
  if (state != CELL_OK) return code_for(s, call, state, DATA_RANGE_2);
  return code_result(s, call, apply(cell.sheet, cell.row, cell.column, text.c_str()));
}

}  // namespace

// ---- Reading cells ----

int script::data_sheet_get_cell(sp_call_s* call) {
  cell_s cell;
  cell_state state = CELL_OK;
  int result = cell_only(this, call, &cell, &state);
  if (result < 0) return result;
  ds_cell_s record{};
  // The record is read only when the state is CELL_OK, because cell.sheet may be null otherwise. A
  // position outside the sheet and a failed read are both reported as DATA_BAD_HANDLE, unlike the
  // scope code most other cell calls give.
  if (state == CELL_OUTSIDE ||
      (state == CELL_OK && cell.sheet->get_cell_record(cell.row, cell.column, &record) < 0)) {
    set_last_error(DATA_BAD_HANDLE);
    state = CELL_BAD_SHEET;
  }
  if (state != CELL_OK) return sl_data::empty_cluster(this, call);
  result = set_return_cluster_pair(call, "RowIndex", cell.row);
  if (result >= 0) result = set_return_cluster_pair(call, "ColumnIndex", cell.column);
  if (result >= 0) result = set_return_cluster_pair(call, "Display", record.text != nullptr ? record.text : "", 0);
  if (result >= 0) result = set_return_cluster_pair(call, "Flags", hex32(record.flags).c_str(), 0);
  // Text and attributes can be null in a record, so both are replaced by an empty string before
  // they are used.
  const char* attributes = record.attributes != nullptr ? record.attributes : "";
  if (result >= 0) result = set_return_cluster_pair(call, "Attributes", attributes, 0);
  // The spans are given as stored, counting the additional columns and rows. A cell merged over
  // three columns shows 2 here, while data_sheet_get_column_span answers 3.
  if (result >= 0) result = set_return_cluster_pair(call, "ColumnSpan", static_cast<int>(record.span_across));
  if (result >= 0) result = set_return_cluster_pair(call, "RowSpan", static_cast<int>(record.span_down));
  if (result >= 0) result = set_return_cluster_pair(call, "ContentHeight", static_cast<int>(record.text_height));
  if (result >= 0) result = set_return_cluster_pair(call, "ContentWidth", static_cast<int>(record.text_width));
  if (result >= 0) result = set_return_cluster_pair(call, "StyleIndex", static_cast<int>(record.style_index));
  if (result >= 0) result = set_return_cluster_pair(call, "DisplayFlags", hex32(record.control_data).c_str(), 0);
  // The separate attribute keys follow only when the cell has an attribute string.
  // data_sheet_get_cell_attributes, in contrast, writes them for each cell it can read, with empty
  // values if need be.
  if (result >= 0 && *attributes != 0) {
    ds_attributes set;
    set.set_attribute_string(attributes);
    result = attribute_pairs(this, call, set);
  }
  return result < 0 ? result : 0;
}

int script::data_sheet_get_cell_attributes(sp_call_s* call) {
  cell_s cell;
  cell_state state = CELL_OK;
  int result = cell_only(this, call, &cell, &state);
  if (result < 0) return result;
  ds_cell_s record{};
  // The state is tested first, so get_cell_record is never called through a null sheet. Bad sheet,
  // bad position and failed read share one error code here.
  if (state != CELL_OK || cell.sheet->get_cell_record(cell.row, cell.column, &record) < 0) {
    set_last_error(DATA_BAD_HANDLE);
    return sl_data::empty_cluster(this, call);
  }
  ds_attributes set;
  set.set_attribute_string(record.attributes != nullptr ? record.attributes : "");
  result = attribute_pairs(this, call, set);
  return result < 0 ? result : 0;
}

int script::data_sheet_get_cell_attribute_string(sp_call_s* call) {
  cell_s cell;
  cell_state state = CELL_OK;
  int result = cell_only(this, call, &cell, &state);
  if (result < 0) return result;
  if (state != CELL_OK) return text_for(this, call, state);
  const char* text = cell.sheet->get_cell_attributes(cell.row, cell.column);
  // The sheet's answer is copied, with null turned into an empty text, before it is handed on as
  // the result.
  std::string kept = text != nullptr ? text : "";
  return set_return_value(call, kept.c_str());
}

int script::data_sheet_get_cell_name(sp_call_s* call) {
  cell_s cell;
  cell_state state = CELL_OK;
  int result = cell_only(this, call, &cell, &state);
  if (result < 0) return result;
  if (state != CELL_OK) return text_for(this, call, state);
  char name[1024];
  // The name buffer is not initialised, so after a failure it is emptied by hand. The script then
  // gets an empty text, with the reason in the last error.
  if ((result = cell.sheet->get_cell_name(cell.row, cell.column, name, sizeof name)) < 0) {
    set_last_error(result);
    name[0] = 0;
  }
  return set_return_value(call, name);
}

int script::data_sheet_get_cell_text(sp_call_s* call) {
  cell_s cell;
  cell_state state = CELL_OK;
  int result = cell_only(this, call, &cell, &state);
  if (result < 0) return result;
  if (state != CELL_OK) return text_for(this, call, state);
  const char* text = cell.sheet->get_cell_text(cell.row, cell.column);
  std::string kept = text != nullptr ? text : "";
  return set_return_value(call, kept.c_str());
}

int script::data_sheet_get_cell_type(sp_call_s* call) {
  cell_s cell;
  cell_state state = CELL_OK;
  int result = cell_only(this, call, &cell, &state);
  if (result < 0) return result;
  // Type and error share one return value here, so a failed call answers with an error code
  // instead of the 0 that the yes-or-no functions use.
  if (state != CELL_OK) return code_for(this, call, state);
  int type = 0;
  if ((result = cell.sheet->get_cell_type(cell.row, cell.column, &type)) < 0) return code_result(this, call, result);
  return set_return_code_value(call, type);
}

int script::data_sheet_get_column_span(sp_call_s* call) {
  cell_s cell;
  cell_state state = CELL_OK;
  int result = cell_only(this, call, &cell, &state);
  if (result < 0) return result;
  if (state != CELL_OK) return int_for(this, call, state);
  ds_cell_s record{};
  if ((result = cell.sheet->get_cell_record(cell.row, cell.column, &record)) < 0) {
    set_last_error(result);
    return set_return_value(call, 0);
  }
  // The record counts only the columns beyond the first, hence the 1 added: an unmerged cell (0
  // stored) gives 1, and one across three columns (2 stored) gives 3. That leaves 0 free to mean
  // failure.
  return set_return_value(call, static_cast<int>(record.span_across) + 1);
}

int script::data_sheet_get_cell_style(sp_call_s* call) {
  cell_s cell;
  cell_state state = CELL_OK;
  int result = cell_only(this, call, &cell, &state);
  if (result < 0) return result;
  if (state != CELL_OK) return text_for(this, call, state);
  ds_cell_s record{};
  result = cell.sheet->get_cell_record(cell.row, cell.column, &record);
  // A stored index that names no style of the table is reported, not read.
  if (result >= 0 && record.style_index >= cell.sheet->style_get_record_count() &&
      !(record.style_index == 0 && !cell.sheet->is_style_array_inialized()))
    result = DATA_SCOPE_RANGE;
  if (result < 0) {
    fail(this, result, "Error retrieving cell");
    return set_return_value(call, "");
  }
  if (!cell.sheet->is_style_array_inialized()) return set_return_value(call, "");
  std::vector<char> text(STYLE_TEXT_ROOM);
  if ((result = cell.sheet->style_to_string(record.style_index, text.data(), 1)) < 0) {
    fail(this, result, "Error retrieving cell");
    return set_return_value(call, "");
  }
  return set_return_value(call, text.data());
}

// ---- Flag tests ----

int script::data_sheet_is_cell_disabled(sp_call_s* call) { return flag_test(this, call, &data_sheet::is_cell_disabled); }
int script::data_sheet_is_cell_hidden(sp_call_s* call) { return flag_test(this, call, &data_sheet::is_cell_hidden); }
int script::data_sheet_is_cell_protected(sp_call_s* call) {
  return flag_test(this, call, &data_sheet::is_cell_protected);
}
int script::data_sheet_is_cell_read_only(sp_call_s* call) {
  return flag_test(this, call, &data_sheet::is_cell_read_only);
}

int script::data_sheet_is_cell_null(sp_call_s* call) {
  cell_s cell;
  cell_state state = CELL_OK;
  int result = cell_only(this, call, &cell, &state);
  if (result < 0) return result;
  if (state != CELL_OK) return int_for(this, call, state);
  return set_return_value(call, cell.sheet->is_null_position(cell.row, cell.column) ? 1 : 0);
}

int script::data_sheet_is_cell_merged(sp_call_s* call) {
  cell_s cell;
  cell_state state = CELL_OK;
  int result = cell_only(this, call, &cell, &state);
  if (result < 0) return result;
  if (state != CELL_OK) return int_for(this, call, state);
  // Two separate tests can answer 1. If is_cell_merged says so, the last error is left alone; if
  // the cell's own spans say so, the size of the merge is put there as well.
  if (cell.sheet->is_cell_merged(cell.row, cell.column)) return set_return_value(call, 1);
  ds_cell_s record{};
  if ((result = cell.sheet->get_cell_record(cell.row, cell.column, &record)) < 0) {
    set_last_error(result);
    return set_return_value(call, 0);
  }
  if (record.span_across != 0 || record.span_down != 0) {
    // Here the last error carries a size, not an error: rows in the upper 16 bits, columns in the
    // lower. Two rows by three columns are stored as spans 1 and 2, giving 2 * 65536 + 3 = 131075.
    // The halves stay separate only while the column count is below 65536.
    set_last_error(static_cast<int>((record.span_down + 1u) * 65536u + (record.span_across + 1u)));
    return set_return_value(call, 1);
  }
  return set_return_value(call, 0);
}

// ---- Flag setters ----

int script::data_sheet_set_cell_disabled(sp_call_s* call) {
  // Disabled and hidden each have an open-as companion, so these two setters accept one more
  // optional parameter than the protected and read-only setters.
  return flag_set(this, call, DS_CF_DISABLED, DS_CF_OPEN_AS_DISABLED);
}
int script::data_sheet_set_cell_hidden(sp_call_s* call) {
  return flag_set(this, call, DS_CF_HIDDEN, DS_CF_OPEN_AS_HIDDEN);
}
int script::data_sheet_set_cell_protected(sp_call_s* call) { return flag_set(this, call, DS_CF_PROTECTED, 0); }
int script::data_sheet_set_cell_read_only(sp_call_s* call) { return flag_set(this, call, DS_CF_READ_ONLY, 0); }

// ---- Writing cells ----

int script::data_sheet_set_cell_text(sp_call_s* call) {
  return cell_text_set(this, call, [](data_sheet* sheet, int row, int column, const char* text) {
    return sheet->set_cell_text(row, column, text);
  });
}

int script::data_sheet_set_cell_text_wrap(sp_call_s* call) {
  int n = 0;
  void* handle = nullptr;
  cell_s cell;
  int result = read_cell(this, call, &n, &handle, &cell);
  if (result < 0) return result;
  // The wrap mode used when the script gives none. A given value is passed on as it is, and
  // set_cell_text_wrap decides whether to accept it.
  uint32_t flags = DS_CD_TEXT_WRAP_AUTO;
  if ((result = get_optional_parameter(call, &n, &flags)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  cell_state state = locate(this, handle, &cell);
  if (state != CELL_OK) return code_for(this, call, state, DATA_RANGE_2);
  return code_result(this, call, cell.sheet->set_cell_text_wrap(cell.row, cell.column, flags));
}

int script::data_sheet_set_cell_type(sp_call_s* call) {
  int n = 0;
  void* handle = nullptr;
  cell_s cell;
  int result = read_cell(this, call, &n, &handle, &cell);
  if (result < 0) return result;
  int type = 0;
  if ((result = get_parameter(call, &n, &type)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  cell_state state = locate(this, handle, &cell);
  if (state != CELL_OK) return code_for(this, call, state, DATA_RANGE_2, "Cell coordinate range issue.");
  // The cast lets one comparison catch both ends: a type of -1 turns into 4294967295 and fails
  // just like one that is too large.
  if (static_cast<uint32_t>(type) > DS_CF_DISPLAY_TYPE_MASK)
    return code_result(this, call, static_cast<int>(ERROR_RANGE | 4), "Invalid cell type.");
  return code_result(this, call, cell.sheet->set_cell_type(cell.row, cell.column, type));
}

int script::data_sheet_make_cell_null(sp_call_s* call) {
  cell_s cell;
  cell_state state = CELL_OK;
  int result = cell_only(this, call, &cell, &state);
  if (result < 0) return result;
  if (state != CELL_OK) return code_for(this, call, state);
  // Starts from an empty record on purpose, where flag_set would read the old one: what is written
  // holds nothing but the non-cell flag, with no text, attributes, spans or style.
  ds_cell_s record{};
  record.flags = DS_CF_NON_CELL;
  if ((result = cell.sheet->set_cell_record(cell.row, cell.column, &record, 0)) < 0)
    return code_result(this, call, result, "Error replacing cell.");
  return set_return_code_value(call, 0);
}

int script::data_sheet_set_cell_attribute_string(sp_call_s* call) {
  return cell_text_set(this, call, [](data_sheet* sheet, int row, int column, const char* text) {
    return sheet->set_cell_attributes(row, column, text);
  });
}

// Takes a keyed array and writes its elements as attribute fields of one cell. The new values are
// gathered in a set first, and the cell is written once at the end, so a bad key or value leaves
// the cell as it was.
int script::data_sheet_set_cell_attributes(sp_call_s* call) {
  int n = 0;
  void* handle = nullptr;
  cell_s cell;
  int result = read_cell(this, call, &n, &handle, &cell);
  if (result < 0) return result;
  sl_array_ref_s list;
  // The order of the tests matters: list is filled only if the parameter really is an array, so
  // its members may not be looked at before array_reference has succeeded.
  if (!sl_data::array_reference(call, n, &list) || !list.is_astring() || list.free_axes != 1) {
    set_parameter_error(n, "must be ANSI array");
    return SP_ERROR_TYPE;
  }
  if (list.axes != 1) {
    set_parameter_error(n, "array must be single axis list");
    return SP_ERROR_TYPE;
  }
  // The array was taken at position n without moving it, so n is stepped past it by hand. Without
  // this the optional parameter below would be read from the array's own place.
  ++n;
  int keep = 0;
  if ((result = get_optional_parameter(call, &n, &keep)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  cell_state state = locate(this, handle, &cell);
  if (state != CELL_OK) return code_for(this, call, state);
  ds_cell_s record{};
  if ((result = cell.sheet->get_cell_record(cell.row, cell.column, &record)) < 0)
    return code_result(this, call, result, "Error reading cell");
  ds_attributes set;
  // Without keep the set starts empty, so fields the array does not name end up cleared. With keep
  // the stored string is loaded first and the array changes only what it names: given stored
  // fields A and B and an array naming B, A survives.
  set.set_attribute_string(keep && record.attributes != nullptr ? record.attributes : "");
  // Every element is checked before anything is written.
  int count = list.used(0);
  char key[VP_KEY_SIZE];
  for (int i = 0; i < count; ++i) {
    // Emptied for each element, so that an element without a key is recognised and does not appear
    // to have the key of the one before it.
    key[0] = 0;
    list.pool->array_key_get_name(list.entry, 0, i, key);
    if (key[0] == 0) {
      fail(this, ERROR_PARAMETER);
      set_last_error("Non-keyed field at position %d", i);
      return set_return_code_value(call, ERROR_PARAMETER);
    }
    int field = 0;
    while (field < DS_ATTRIBUTE_FIELDS && std::strcmp(ds_attributes::field_key(field), key) != 0) ++field;
    // The search ran through all fields without a match. Keys are compared exactly, so a different
    // case counts as unknown.
    if (field == DS_ATTRIBUTE_FIELDS) {
      fail(this, ERROR_PARAMETER);
      set_last_error("Unknown key name '%s'", key);
      return set_return_code_value(call, ERROR_PARAMETER);
    }
    const char* value = list.text(i);
    if ((result = set.set_field(field, value != nullptr ? value : "")) < 0)
      return code_result(this, call, result, "Error writing cell");
  }
  // Room for every field quoted with its quotes doubled, and the commas.
  size_t room = 1;
  // Worst case for each field: every character doubled, two quotes and a comma. A value of 3
  // characters reserves 3 * 2 + 3 = 9, and an empty one 3. The 1 that room starts with is for the
  // terminator.
  for (int field = 0; field < DS_ATTRIBUTE_FIELDS; ++field)
    room += std::strlen(set.get_string(set.field_offset(field))) * 2 + 3;
  std::vector<char> text(room);
  set.get_attribute_string(text.data(), static_cast<int>(room));
  if ((result = cell.sheet->set_cell_attributes(cell.row, cell.column, text.data())) < 0)
    return code_result(this, call, result, "Error writing cell");
  return set_return_code_value(call, 0);
}

int script::data_sheet_merge_cells(sp_call_s* call) {
  int n = 0;
  void* handle = nullptr;
  cell_s cell;
  int result = read_cell(this, call, &n, &handle, &cell);
  if (result < 0) return result;
  // The number of columns must be given, while rows may be left out and then means one row. Both
  // count the anchor cell itself, so 1 by 1 covers just that cell.
  int columns = 0, rows = 1;
  if ((result = get_parameter(call, &n, &columns)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &rows)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  cell_state state = locate(this, handle, &cell);
  // The anchor must be a cell of the sheet before its spans are measured.
  if (state != CELL_OK) return code_for(this, call, state);
  data_sheet* sheet = cell.sheet;
  // The sum is taken in 64 bits because a huge count could overflow an int and slip under the
  // limit. In a sheet of 5 columns, starting at column 3, a span of 2 gives 5 and passes, and 3
  // gives 6 and is refused.
  if (columns < 1 || static_cast<int64_t>(cell.column) + columns > sheet->column_count)
    return code_result(this, call, DATA_SCOPE_RANGE, "Column span is less than 1 or greater then right edge of sheet");
  if (rows < 1 || static_cast<int64_t>(cell.row) + rows > sheet->row_count)
    return code_result(this, call, DATA_SCOPE_RANGE, "Row span is less than 1 or greater then bottom edge of sheet.");
  if ((result = sheet->set_cell_merge(cell.row, cell.column, columns, rows)) < 0)
    return code_result(this, call, result, "Error performing merge.");
  return set_return_code_value(call, result);
}

int script::data_sheet_split_cells(sp_call_s* call) {
  cell_s cell;
  cell_state state = CELL_OK;
  int result = cell_only(this, call, &cell, &state);
  if (result < 0) return result;
  if (state == CELL_BAD_SHEET) return set_return_code_value(call, DATA_BAD_HANDLE);
  return 0;
}

// ---- Styles ----

int script::data_sheet_get_style_count(sp_call_s* call) {
  data_sheet* sheet = nullptr;
  int result = sl_data::sheet_parameters(this, call, &sheet);
  if (result < 0) return result;
  // A sheet that was not found and a sheet without styles both answer 0.
  return set_return_value(call, sheet != nullptr ? sheet->style_get_record_count() : 0);
}

int script::data_sheet_get_style(sp_call_s* call) {
  data_sheet* sheet = nullptr;
  int index = 0;
  int result = sl_data::sheet_parameters(this, call, &sheet, {{&index, false}});
  if (result < 0) return result;
  std::vector<char> text(STYLE_TEXT_ROOM);
  // The sheet is tested first, as the later tests call it, and the index is checked before
  // style_to_string uses it. All these failures give the same code and an empty text.
  if (sheet == nullptr || !sheet->is_style_array_inialized() || index < 0 ||
      index >= sheet->style_get_record_count() || sheet->style_to_string(index, text.data(), 0) < 0) {
    set_last_error(DATA_BAD_HANDLE);
    return set_return_value(call, "");
  }
  return set_return_value(call, text.data());
}

int script::data_sheet_get_style_props(sp_call_s* call) {
  data_sheet* sheet = nullptr;
  int index = 0;
  int result = sl_data::sheet_parameters(this, call, &sheet, {{&index, false}});
  if (result < 0) return result;
  if (sheet == nullptr) return sl_data::empty_cluster(this, call);
  if (index < 0 || index >= sheet->style_get_record_count()) {
    set_last_error(DATA_SCOPE_RANGE);
    return sl_data::empty_cluster(this, call);
  }
  ds_style_s style{};
  if ((result = sheet->get_style(index, &style)) < 0) {
    set_last_error(result);
    return sl_data::empty_cluster(this, call);
  }
  // The cast picks the overload for pointers, so the font is handed over as a handle.
  result = set_return_cluster_pair(call, "FontHandle", static_cast<void*>(style.font));
  if (result >= 0) result = set_return_cluster_pair(call, "StyleName", style.style_name, 0);
  if (result >= 0) result = set_return_cluster_pair(call, "FontAscent", static_cast<int>(style.font_ascent));
  if (result >= 0) result = set_return_cluster_pair(call, "FontHeight", static_cast<int>(style.font_height));
  // A null colour means that none was set, and its key is left out. Borders, text wrap, indents
  // and caller options are treated the same way when they are 0, so scripts have to expect these
  // keys to be absent.
  if (result >= 0 && style.text_color != xString::PT_NULL_COLOR)
    result = set_return_cluster_pair(call, "TextColor", hex32(style.text_color).c_str(), 0);
  if (result >= 0 && style.background_color != xString::PT_NULL_COLOR)
    result = set_return_cluster_pair(call, "BackgroundColor", hex32(style.background_color).c_str(), 0);
  // This array and the one with the keys run in parallel, in the order top, right, bottom, left. A
  // change to one needs the same change to the other.
  const ds_border_s* borders[4] = {&style.border_top, &style.border_right, &style.border_bottom, &style.border_left};
  const char* border_keys[4] = {"BorderTop", "BorderRight", "BorderBottom", "BorderLeft"};
  for (int side = 0; side < 4 && result >= 0; ++side) {
    char border[256];
    if (borders[side]->style != 0 && data_sheet::style_to_string_border(borders[side], border) >= 0)
      result = set_return_cluster_pair(call, border_keys[side], border, 0);
  }
  if (result >= 0) result = set_return_cluster_pair(call, "FontName", style.font_name, 0);
  if (result >= 0) result = set_return_cluster_pair(call, "FontSize", measure(style.font_size).c_str(), 0);
  if (result >= 0) result = set_return_cluster_pair(call, "FontStyleBits", hex32(style.font_style_bits).c_str(), 0);
  if (result >= 0) result = set_return_cluster_pair(call, "AlignBits", hex32(style.align_bits).c_str(), 0);
  if (result >= 0 && style.text_wrap != 0)
    result = set_return_cluster_pair(call, "TextWrap", static_cast<int>(style.text_wrap));
  const uint32_t indents[3] = {style.first_indent, style.left_indent, style.right_indent};
  const char* indent_keys[3] = {"FirstIndent", "LeftIndent", "RightIndent"};
  for (int i = 0; i < 3 && result >= 0; ++i)
    if (indents[i] != 0) result = set_return_cluster_pair(call, indent_keys[i], measure(indents[i]).c_str(), 0);
  if (result >= 0 && style.caller_options != 0)
    result = set_return_cluster_pair(call, "CallerOptions",
                                     measure(static_cast<uint32_t>(style.caller_options)).c_str(), 0);
  return result < 0 ? result : 0;
}

int script::data_sheet_set_style(sp_call_s* call) {
  int n = 0;
  void* handle = nullptr;
  int result = sl_data::sheet_handle(this, call, &n, &handle);
  if (result < 0) return result;
  int index = 0;
  char text[TEXT_PARAMETER];
  if ((result = get_parameter(call, &n, &index)) < 0) return result;
  if ((result = get_parameter(call, &n, text, sizeof text)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  data_sheet* sheet = sl_data::find_sheet(this, handle);
  if (sheet == nullptr) return code_result(this, call, DATA_BAD_HANDLE);
  ds_style_s style{};
  char error_text[256] = "";
  // The text is parsed before the table is created, so a bad style text is reported without having
  // altered the sheet.
  if ((result = data_sheet::string_to_style(text, &style, error_text, nullptr)) < 0)
    return code_result(this, call, result, error_text);
  if (ensure_styles(sheet) < 0) return code_result(this, call, ERROR_MEMORY, "Error initializing sheet.");
  style.info_size = 0;
  if ((result = sheet->style_set_record(index, &style)) < 0)
    return code_result(this, call, result, "Failure to expand style array");
  return set_return_code_value(call, 0);
}

int script::data_sheet_set_cell_style(sp_call_s* call) {
  int n = 0;
  void* handle = nullptr;
  cell_s cell;
  int result = read_cell(this, call, &n, &handle, &cell);
  if (result < 0) return result;
  char text[TEXT_PARAMETER] = "";
  int index = 0;
  // The type of the parameter decides its meaning: a string is a style text, even if it holds only
  // digits, and anything else is read as an index into the table.
  bool by_text = is_base_type_astring(call, n) != 0;
  if (by_text) result = get_parameter(call, &n, text, sizeof text);
  else result = get_parameter(call, &n, &index);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  cell_state state = locate(this, handle, &cell);
  if (state != CELL_OK) return code_for(this, call, state, DATA_RANGE_2);
  data_sheet* sheet = cell.sheet;
  if (by_text && text[0] == 0) {
    // An empty style text gives the cell the default style.
    index = 0;
    if (ensure_styles(sheet) < 0) return code_result(this, call, ERROR_MEMORY, "Error initializing sheet.");
  } else if (by_text) {
    ds_style_s style{};
    char error_text[256] = "";
    if ((result = data_sheet::string_to_style(text, &style, error_text, nullptr)) < 0) {
      fail(this, result);
      set_last_error("Property error %s", error_text);
      return set_return_code_value(call, result);
    }
    if (ensure_styles(sheet) < 0) return code_result(this, call, ERROR_MEMORY, "Error initializing sheet.");
    style.info_size = 0;
    // An equal style already in the table is used again, so giving many cells the same text does
    // not add a record for each. A negative index means none was found; only then are the derived
    // values calculated and the style added.
    index = sheet->style_find_record(&style);
    if (index < 0) {
      sheet->style_calculate_values(&style, 0);
      if ((index = sheet->style_add_record(&style)) < 0) return code_result(this, call, index);
    }
  } else if (index < 0 || index >= sheet->style_get_record_count()) {
    // Only a style of the table may be given.
    return code_result(this, call, DATA_SCOPE_RANGE);
  }
  if ((result = sheet->set_cell_style_index(cell.row, cell.column, index)) < 0) return code_result(this, call, result);
  // The script gets the index the cell now has, also when it gave a text. It can pass that number
  // for further cells and spare the parsing and the search.
  return set_return_code_value(call, index);
}

int script::data_sheet_get_default_font(sp_call_s* call) {
  data_sheet* sheet = nullptr;
  int result = sl_data::sheet_parameters(this, call, &sheet);
  if (result < 0) return result;
  // The font's LOGFONTA comes from the window system, which gives none here.
  if (sheet != nullptr) set_last_error(ERROR_EOD);
  return sl_data::empty_cluster(this, call);
}

// ---- Names and searches ----

int script::data_sheet_enum_named_cells(sp_call_s* call, data_sheet* sheet) {
  int named = 0, result = 0;
  char name[1024];
  for (int row = 0; row < sheet->row_count && result >= 0; ++row) {
    for (int column = 0; column < sheet->column_count && result >= 0; ++column) {
      // Cells whose name cannot be read are passed over like cells without one, so a single
      // failure does not end the list.
      if (sheet->get_cell_name(row, column, name, sizeof name) < 0 || name[0] == 0) continue;
      // The table is opened at the first name found, not before the loop, so that a sheet without
      // names leaves no half-built table. The 4 matches the keys written for each row below.
      if (named == 0) result = set_return_cluster_table_start(call, 0, 4);
      char number[16], address[32] = "";
      if (result >= 0) result = set_return_cluster_table_row_start(call, -1);
      if (result >= 0) result = set_return_cluster_pair(call, "Name", name, 0);
      std::snprintf(number, sizeof number, "%d", row);
      if (result >= 0) result = set_return_cluster_pair(call, "Row", number, 0);
      std::snprintf(number, sizeof number, "%d", column);
      if (result >= 0) result = set_return_cluster_pair(call, "Column", number, 0);
      xString::int_to_alpha(column, address);
      // The row number is appended behind the column letters, and the room left shrinks by their
      // length. Rows count from 1 in an address: row 4 is written as 5, while the "Row" key keeps
      // 4.
      std::snprintf(address + std::strlen(address), sizeof address - std::strlen(address), "%d", row + 1);
      if (result >= 0) result = set_return_cluster_pair(call, "Cell", address, 0);
      ++named;
    }
  }
  // A row is started for each cell, but the row end is written once, after the last one and before
  // the table is closed.
  if (named > 0 && result >= 0) result = set_return_cluster_table_row_end(call);
  if (named > 0 && result >= 0) result = set_return_cluster_table_end(call);
  return result < 0 ? result : named;
}

int script::data_sheet_enum_named_cells(sp_call_s* call) {
  data_sheet* sheet = nullptr;
  int result = sl_data::sheet_parameters(this, call, &sheet);
  if (result < 0) return result;
  if (sheet == nullptr) return sl_data::empty_cluster(this, call);
  int named = data_sheet_enum_named_cells(call, sheet);
  if (named < 0) return named;
  if (named == 0) {
    // No names is reported as ERROR_EOD with a text, which sets it apart from a failed look-up,
    // though both give an empty cluster.
    fail(this, ERROR_EOD, "No named cells");
    return sl_data::empty_cluster(this, call);
  }
  return 0;
}

int script::data_sheet_enum_sheets(sp_call_s* call) {
  int n = 0;
  char name[DATA_FILE_NAME_BUFFER];
  int result = get_parameter(call, &n, name, sizeof name);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (name[0] == 0) {
    set_last_error(DATA_BAD_HANDLE);
    return sl_data::empty_cluster(this, call);
  }
  xStringPool source;
  result = source.append_from_file(name);
  // A file that could be read but holds nothing is turned into ERROR_EOD, so the import is not
  // started on an empty text.
  if (result >= 0 && source.get_pool_size() <= 0) result = ERROR_EOD;
  if (result < 0) {
    set_last_error(result);
    return sl_data::empty_cluster(this, call);
  }
  ds_import_s request{};
  // The request points at the text held by the pool and makes no copy here, so source has to stay
  // alive and unchanged until the import has finished.
  request.text = source.get_string_pointer(0);
  request.text_size = source.get_pool_size();
  std::vector<ds_sheet_information_s> sheets;
  if ((result = data_sheet::import_from_xml_sheet_index(&request, &sheets)) < 0) {
    fail(this, result, request.error_text);
    return sl_data::empty_cluster(this, call);
  }
  if (sheets.empty()) {
    fail(this, ERROR_EOD, "No sheet data in file");
    return sl_data::empty_cluster(this, call);
  }
  // The number of rows is known here and is passed on, unlike for named cells. The 7 must agree
  // with the number of pairs in fields.
  result = set_return_cluster_table_start(call, static_cast<int>(sheets.size()), 7);
  for (const ds_sheet_information_s& info : sheets) {
    if (result >= 0) result = set_return_cluster_table_row_start(call, -1);
    const std::pair<const char*, const char*> fields[] = {
        {"name", info.name}, {"description", info.description}, {"comment", info.comment}, {"tip", info.tip},
        {"ref_id", info.ref_id}, {"display", info.display}, {"user_data", info.user_data}};
    for (const auto& field : fields)
      if (result >= 0) result = set_return_cluster_pair(call, field.first, field.second, 0);
  }
  if (result >= 0) result = set_return_cluster_table_row_end(call);
  if (result >= 0) result = set_return_cluster_table_end(call);
  return result < 0 ? result : 0;
}

int script::data_sheet_find_cell(sp_call_s* call) {
  int n = 0;
  void* handle = nullptr;
  int result = sl_data::sheet_handle(this, call, &n, &handle);
  if (result < 0) return result;
  char text[TEXT_PARAMETER];
  if ((result = get_parameter(call, &n, text, sizeof text)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  data_sheet* sheet = sl_data::find_sheet(this, handle);
  if (sheet == nullptr) return sl_data::empty_cluster(this, call);
  // The request only points at the local text buffer, so the search has to be done within this
  // call. Its answer comes back in found_row and found_column of the same structure.
  ds_find_s request{};
  request.size = 96;
  request.text = text;
  request.search_target = FIND_NAME_FIELD;
  request.case_sensitive = 1;
  if ((result = sheet->find_cell(&request)) < 0) {
    set_last_error(result);
    return sl_data::empty_cluster(this, call);
  }
  // Row and column are returned as numbers counted from 0, where the list of named cells gives
  // them as text.
  result = set_return_cluster_pair(call, "Row", request.found_row);
  if (result >= 0) result = set_return_cluster_pair(call, "Column", request.found_column);
  return result < 0 ? result : 0;
}

// Runs the very same search, because data_sheet_find_cell already looks at the name field alone; a
// change there affects both script functions.
int script::data_sheet_find_cell_by_name(sp_call_s* call) { return data_sheet_find_cell(call); }
