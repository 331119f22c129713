// Shared pieces of the data functions: the CSV object behind a handle, the
// group's result codes, and the reader of list and table parameters.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script_call.h"

class script;
class csvString;
class variable_pool;
class data_sheet;
struct ds_progress_s;

// The CSV object behind a handle of type 6: a read cursor over one record
// text and a record built field by field for writing.
struct sl_csv_s {
  uint32_t size;  // SL_CSV_SIZE
  char name[24];  // "sl_csv_s"
  uint32_t export_flags;
  csvString* cursor;
  char* read_record;   // CSV_RECORD_BUFFER bytes
  char* write_record;  // CSV_RECORD_BUFFER bytes
  int32_t write_length;
};

constexpr int CSV_RECORD_BUFFER = 1048576;
// Characters a record text holds.
constexpr int CSV_RECORD_LIMIT = 1048574;
// Bytes the write record holds with its line end.
constexpr int CSV_WRITE_LIMIT = 1048575;

// Handle failures: no object, and the source and destination forms.
constexpr int DATA_BAD_HANDLE = static_cast<int>(0x85000006u);
constexpr int DATA_BAD_SOURCE_HANDLE = static_cast<int>(0x85100006u);
constexpr int DATA_BAD_DESTINATION_HANDLE = static_cast<int>(0x85200006u);

// Range failures of the sheet functions: an address out of the sheet's
// scope, and the second and third parameters out of range.
constexpr int DATA_SCOPE_RANGE = ERROR_RANGE;
constexpr int DATA_RANGE_2 = ERROR_RANGE | 2;
constexpr int DATA_RANGE_3 = ERROR_RANGE | 3;
// A position or a count out of range (the list and table functions).
constexpr int DATA_BAD_POSITION = static_cast<int>(0x87000002u);
constexpr int DATA_BAD_COUNT = static_cast<int>(0x87000003u);
// A function the object or its form does not support.
constexpr int DATA_NOT_SUPPORTED = static_cast<int>(0x80001059u);
// A file name parameter: 4096 characters and the NUL.
constexpr int DATA_FILE_NAME_BUFFER = 4097;

// An array parameter seen as a list or a table: the variable, the
// subscripts written in the call and the axes they leave free.
struct sl_array_ref_s {
  variable_pool* pool = nullptr;
  int entry = 0;
  vp_subscript_s base{};
  int axes = 0;       // declared axes
  int free_axes = 0;  // declared axes less the subscripts written
  int native_type = 0;

  // Used extent of free axis `k` (0 the first free axis).
  int used(int k) const;
  // The element at the free-axis positions i (and j for a table).
  vp_subscript_s at(int i, int j = -1) const;
  // The text of an ANSI string element, or null when it cannot be read.
  char* text(int i, int j = -1) const;
  bool is_astring() const;
};

// A search item of FindInList and FindInTable: an integer, or an ANSI
// string and its search mode.
struct sl_find_item_s {
  bool is_text = false;
  int64_t number = 0;
  std::string text;
  int mode = 0;
};

namespace sl_data {

// Fills ref from slot n when it holds an array variable; false otherwise.
bool array_reference(const sp_call_s* call, int n, sl_array_ref_s* ref);
// True when slot n holds an array variable passed without subscripts.
bool is_whole_array(const sp_call_s* call, int n);
// The empty list or table result.
int empty_cluster(script* owner, sp_call_s* call);

// Bytes a separator parameter may take, its terminator included.
constexpr int SEPARATOR_BUFFER = 1024;
// Reads the optional separator that follows the array in slot 0 (CR LF
// when none is given), with no further parameter; 0 or the parameter's
// failure.
int separator_parameter(script* owner, sp_call_s* call, char (&separator)[SEPARATOR_BUFFER]);

// Data sheets and workbooks: the handle table learns how to check and free
// them (once per process).
void register_sheet_kinds();
// Reads a sheet or workbook handle parameter.
int sheet_handle(script* owner, sp_call_s* call, int* n, void** handle);
// An int parameter that follows a sheet handle, required or optional.
struct int_parameter_s {
  int* value;
  bool optional;
};
// Reads a sheet (or workbook) handle and the ints that follow it, with no
// parameter after them: 0 or the parameter error.
int sheet_and_ints(script* owner, sp_call_s* call, void** handle, std::initializer_list<int_parameter_s> ints);
// The sheet behind a handle; null, with the last error DATA_BAD_HANDLE,
// when the handle names none.
data_sheet* find_sheet(script* owner, void* handle);
// Both in turn: the parameters read, then the sheet looked up (null with
// the last error set when the handle names none). 0 or the parameter error.
int sheet_parameters(script* owner, sp_call_s* call, data_sheet** sheet,
                     std::initializer_list<int_parameter_s> ints = {});
// The result of a function that answers with a dword code: a negative code
// also becomes the last error, with the message when one is given.
int code_result(script* owner, sp_call_s* call, int code, const char* message = nullptr);
// The code result of a handle that names no sheet.
int bad_sheet_code(script* owner, sp_call_s* call);
// Registers a sheet as a handle of the call's statement; an owned sheet is
// destroyed when that fails. 0 or the failure.
int register_sheet(script* owner, sp_call_s* call, data_sheet* sheet, int not_owned);
// Reads sheet `index` (low 12 bits) of an XML text into the sheet; a failure
// becomes the last error with the import's first error text.
int xml_import(script* owner, data_sheet* sheet, const char* text, int index, ds_progress_s* progress_window);

}  // namespace sl_data
