// Data sheets and workbooks behind script handles: sheets created, read from
// CSV, delimited and XML files, written out, named and turned into tables;
// workbooks built, written, opened and read sheet by sheet; and the reader
// of cell addresses that every cell function shares.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/data_sheet_exchange.h"
#include "FrameWork/Support/documents/data_workbook.h"
#include "FrameWork/Support/files/file_object.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/fn_data/script_data_detail.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/strings/xstring_column_letters.h"
#include "FrameWork/Support/strings/xstring_copy.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/win/message.h"

namespace {

constexpr int SHEET_NAME_PARAMETER = 1025;
constexpr int WORKBOOK_NAME_PARAMETER = 513;
constexpr int WORKBOOK_SHEET_NAME = 257;
constexpr uint32_t GET_SHEET_MESSAGE = 2326;
constexpr uint32_t IMPORT_USE_PROGRESS = 1;
constexpr uint32_t XML_LINE_LIMIT = 0xFFFFF;
constexpr int WORKBOOK_SHEET_LIMIT = 511;

// Every workbook of the script that lists the sheet forgets it, so that a
// later export refuses instead of reading a destroyed sheet.
void forget_sheet_in_workbooks(script* owner, const void* sheet) {
  if (owner == nullptr || !owner->handles.table.is_allocated()) return;
  for (int i = 0; i < owner->handles.table.count(); ++i) {
    sl_handle_s* entry = owner->handles.table.at(i);
    if (entry->object == nullptr || entry->type != SL_HANDLE_WORKBOOK) continue;
    auto* workbook = static_cast<data_workbook*>(entry->object);
    for (int k = 0; k < workbook->count; ++k)
      if (workbook->entries[k].sheet == sheet) workbook->entries[k].sheet = nullptr;
  }
}

void release_sheet(script* owner, void* object) {
  forget_sheet_in_workbooks(owner, object);
  delete static_cast<data_sheet*>(object);
}

void release_workbook(script*, void* object) { delete static_cast<data_workbook*>(object); }

int sheet_is_valid(const void* object) { return data_sheet::is_valid_class(static_cast<const data_sheet*>(object)); }

int workbook_is_valid(const void* object) {
  return data_workbook::is_valid_class(static_cast<const data_workbook*>(object));
}

// Progress of an import shown in the script's progress window.
int show_progress(void* context, int percentage) { return static_cast<progress*>(context)->update(percentage); }

void show_submessage(void* context, const char* text) {
  static_cast<progress*>(context)->set_submessage("%s", text);
}

bool is_digits(const char* text) {
  if (text == nullptr || *text == 0) return false;
  for (const char* at = text; *at; ++at)
    if (*at < '0' || *at > '9') return false;
  return true;
}

// The whole file as text: 0, the read failure, or ERROR_EOD when empty.
int read_file(const char* name, xStringPool* pool) {
  int result = pool->append_from_file(name);
  if (result < 0) return result;
  return pool->get_pool_size() > 0 ? 0 : ERROR_EOD;
}

const char* pool_text(xStringPool* pool) { return pool->get_pool_size() > 0 ? pool->get_string_pointer(0) : ""; }

uint32_t type_of(const char* name) { return static_cast<uint32_t>(file_types::get_file_type_by_extension(name)); }

int export_by_type(data_sheet* sheet, ds_export_s* request, uint32_t type) {
  switch (type) {
    case FT_ANSI:
    case FT_TEXT: return sheet->export_as_text(request);
    case FT_HTML: return sheet->export_as_html(request);
    case FT_CSV: return sheet->export_as_csv(request);
    default: return sheet->export_as_xml(request);
  }
}

}  // namespace

namespace sl_data {

void register_sheet_kinds() {
  static std::once_flag once;
  std::call_once(once, [] {
    sl_handles_s::kinds[SL_HANDLE_DATA_SHEET] = {release_sheet, sheet_is_valid};
    sl_handles_s::kinds[SL_HANDLE_WORKBOOK] = {release_workbook, workbook_is_valid};
  });
}

int sheet_handle(script* owner, sp_call_s* call, int* n, void** handle) {
  register_sheet_kinds();
  return owner->get_parameter(call, n, handle);
}

int sheet_and_ints(script* owner, sp_call_s* call, void** handle, std::initializer_list<int_parameter_s> ints) {
  int n = 0;
  int result = sheet_handle(owner, call, &n, handle);
  if (result < 0) return result;
  for (const int_parameter_s& parameter : ints) {
    result = parameter.optional ? owner->get_optional_parameter(call, &n, parameter.value)
                                : owner->get_parameter(call, &n, parameter.value);
    if (result < 0) return result;
  }
  return owner->check_last_parameter(call, n) < 0 ? SP_ERROR_EXTRA : 0;
}

data_sheet* find_sheet(script* owner, void* handle) {
  data_sheet* sheet = owner->find_data_sheet_object(handle);
  if (sheet == nullptr) owner->set_last_error(DATA_BAD_HANDLE);
  return sheet;
}

int sheet_parameters(script* owner, sp_call_s* call, data_sheet** sheet, std::initializer_list<int_parameter_s> ints) {
  void* handle = nullptr;
  *sheet = nullptr;
  int result = sheet_and_ints(owner, call, &handle, ints);
  if (result < 0) return result;
  *sheet = find_sheet(owner, handle);
  return 0;
}

int code_result(script* owner, sp_call_s* call, int code, const char* message) {
  if (code < 0) {
    owner->set_last_error(code);
    if (message != nullptr) owner->set_last_error("%s", message);
  }
  return owner->set_return_code_value(call, code);
}

int bad_sheet_code(script* owner, sp_call_s* call) { return owner->set_return_code_value(call, DATA_BAD_HANDLE); }

int register_sheet(script* owner, sp_call_s* call, data_sheet* sheet, int not_owned) {
  register_sheet_kinds();
  int result = owner->register_object(sheet, SL_HANDLE_DATA_SHEET, call->result.statement, not_owned);
  if (result < 0) {
    if (!not_owned) delete sheet;
    return result;
  }
  return 0;
}

int xml_import(script* owner, data_sheet* sheet, const char* text, int index, ds_progress_s* progress_window) {
  ds_import_s request{};
  request.text = text;
  request.text_size = -1;
  request.flags = (static_cast<uint32_t>(index) & DS_IMPORT_SHEET_NUMBER_MASK) | DS_IMPORT_FIND_SHEET;
  request.progress_window = progress_window;
  int result = sheet->import_from_xml(&request);
  if (result < 0) {
    owner->set_last_error(result);
    if (request.error_text[0] != 0) owner->set_last_error("%s", request.error_text);
  }
  return result;
}

}  // namespace sl_data

// ---- Cell addresses ----

int script::data_sheet_get_cell_address(sp_call_s* call, int* n, int* row, int* column) {
  if (is_base_type_integer(call, *n)) {
    int result = get_parameter(call, n, row);
    if (result < 0) return result;
    return get_parameter(call, n, column);
  }
  if (!is_base_type_astring(call, *n)) {
    set_parameter_error(*n, "expected int or string value");
    return SP_ERROR_MISSING;
  }
  char first[256];
  int result = get_parameter(call, n, first, sizeof first);
  if (result < 0) return result;
  if (is_digits(first)) {
    char second[256];
    int at = *n;
    if ((result = get_parameter(call, n, second, sizeof second)) < 0) return result;
    if (!is_digits(second) || std::strlen(second) > 9) {
      set_parameter_error(at, "expected numeric string value");
      return SP_ERROR_MISSING;
    }
    if (std::strlen(first) > 9) {
      set_parameter_error(at - 1, "expected numeric string value");
      return SP_ERROR_MISSING;
    }
    *row = std::atoi(first);
    *column = std::atoi(second);
    return 0;
  }
  if (xString::cell_address_to_index(first, row, column) < 0) {
    set_parameter_error(*n - 1, "expected cell address string value");
    return SP_ERROR_MISSING;
  }
  return 0;
}

// ---- Sheets ----

int script::data_sheet_create(sp_call_s* call) {
  int n = 0, rows = 0, columns = 0;
  int result = get_optional_parameter(call, &n, &rows);
  if (result < 0) return result;
  if ((result = get_optional_parameter(call, &n, &columns)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (rows < 0 || columns < 0) {
    set_last_error(0);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  auto* sheet = new (std::nothrow) data_sheet;
  if (sheet == nullptr) {
    mb::memory("script::data_sheet_create", ERROR_MEMORY);
    return ERROR_MEMORY;
  }
  if (rows != 0 || columns != 0) {
    int sized = sheet->set_sheet_size(columns, rows, 0);
    if (sized < 0) {
      delete sheet;
      set_last_error(sized);
      return set_return_value(call, static_cast<void*>(nullptr));
    }
  }
  if ((result = sl_data::register_sheet(this, call, sheet, 0)) < 0) {
    set_last_error(result);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  return set_return_value(call, static_cast<void*>(sheet));
}

int script::data_sheet_export(sp_call_s* call) {
  int n = 0;
  void* handle = nullptr;
  int result = sl_data::sheet_handle(this, call, &n, &handle);
  if (result < 0) return result;
  char name[DATA_FILE_NAME_BUFFER] = "";
  void* target = nullptr;
  bool by_name = !is_base_type_handle(call, n) && !is_base_type_integer(call, n);
  if (by_name) {
    if ((result = get_parameter(call, &n, name, sizeof name)) < 0) return result;
  } else if ((result = get_parameter(call, &n, &target)) < 0) {
    return result;
  }
  uint32_t type = 0;
  int absent = get_optional_parameter(call, &n, &type);
  if (absent < 0) return absent;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  data_sheet* sheet = find_data_sheet_object(handle);
  if (sheet == nullptr) {
    set_last_error(DATA_BAD_SOURCE_HANDLE);
    return set_return_code_value(call, DATA_BAD_SOURCE_HANDLE);
  }
  ds_export_s request{};
  file_object file;
  if (by_name && name[0] != 0) {
    int code = 0;
    file.create(name, 0, &code, nullptr);
    if (code < 0) {
      set_last_error(code);
      return set_return_code_value(call, code);
    }
    if (absent == 1) type = type_of(name);
    request.file = &file;
  } else {
    int kind = by_name ? -1 : get_object_type(target);
    if (kind == SL_HANDLE_POOL || kind == SL_HANDLE_FILE) {
      if (kind == SL_HANDLE_POOL) request.pool = find_pool_object(target);
      else request.file = find_file_object(target);
      if (request.pool == nullptr && request.file == nullptr) {
        mb::internal("script::data_sheet_export", 1, -1);
        return ERROR_CONDITION;
      }
    } else {
      set_last_error(DATA_BAD_DESTINATION_HANDLE);
      return set_return_code_value(call, DATA_BAD_DESTINATION_HANDLE);
    }
  }
  result = export_by_type(sheet, &request, type);
  if (request.file == &file) {
    // A failed export drops the save: the old file stays as it was.
    int closed = result < 0 ? file.delete_file() : file.close();
    if (result >= 0 && closed < 0) result = closed;
  }
  if (result < 0) set_last_error(result);
  return set_return_code_value(call, result);
}

int script::data_sheet_export_region(sp_call_s* call) {
  int n = 0;
  void* handle = nullptr;
  int result = sl_data::sheet_handle(this, call, &n, &handle);
  if (result < 0) return result;
  ds_export_s request{};
  int* region[4] = {&request.first_row, &request.first_column, &request.end_row, &request.end_column};
  for (int* value : region)
    if ((result = get_optional_parameter(call, &n, value)) < 0) return result;
  uint32_t type = FT_HTML;
  if ((result = get_optional_parameter(call, &n, &type)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  data_sheet* sheet = find_data_sheet_object(handle);
  if (sheet == nullptr) {
    set_last_error(DATA_BAD_SOURCE_HANDLE);
    return set_return_value(call, "");
  }
  xStringPool out;
  request.pool = &out;
  if (type == FT_HTML) {
    request.tag_case = 1;
    request.flags |= 0x8000;
  }
  result = export_by_type(sheet, &request, type);
  if (result < 0) {
    set_last_error(result);
    return set_return_value(call, "");
  }
  std::string text = pool_text(&out);
  return set_return_value(call, text.c_str());
}

int script::data_sheet_get_object(sp_call_s* call) {
  int n = 0;
  HWND window = nullptr;
  int result = get_parameter(call, &n, &window);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  auto answer = reinterpret_cast<const void*>(win::SendMessageA(window, GET_SHEET_MESSAGE, 0, 0));
  // Only a sheet that lives in this process counts; the answer is not read
  // before that is known.
  auto* sheet = const_cast<data_sheet*>(static_cast<const data_sheet*>(answer));
  if (!data_sheet::is_live(answer) || !data_sheet::is_valid_class(sheet)) {
    set_last_error(static_cast<int>(ERROR_SOFT | 6));
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  if (find_data_sheet_object(sheet) == nullptr && (result = sl_data::register_sheet(this, call, sheet, 1)) < 0) {
    set_last_error(result);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  call->result.handle_not_owned = 1;
  return set_return_value(call, static_cast<void*>(sheet));
}

int script::data_sheet_get_sheet_name(sp_call_s* call) {
  data_sheet* sheet = nullptr;
  int result = sl_data::sheet_parameters(this, call, &sheet);
  if (result < 0) return result;
  if (sheet == nullptr) return set_return_value(call, "");
  const auto* info = static_cast<const ds_sheet_information_s*>(sheet->sheet_information);
  char name[sizeof sheet->sheet_name];
  if (info != nullptr && info->name[0] != 0) std::snprintf(name, sizeof name, "%s", info->name);
  else std::snprintf(name, sizeof name, "%s", sheet->sheet_name);
  return set_return_value(call, name);
}

int script::data_sheet_set_sheet_name(sp_call_s* call) {
  int n = 0;
  void* handle = nullptr;
  int result = sl_data::sheet_handle(this, call, &n, &handle);
  if (result < 0) return result;
  char name[SHEET_NAME_PARAMETER];
  if ((result = get_parameter(call, &n, name, sizeof name)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  data_sheet* sheet = sl_data::find_sheet(this, handle);
  if (sheet == nullptr) return sl_data::bad_sheet_code(this, call);
  size_t length = std::strlen(name);
  xString::copy_and_truncate(name, sheet->sheet_name, sizeof sheet->sheet_name);
  if (length >= sizeof sheet->sheet_name) {
    set_last_error(ERROR_OVERFLOW);
    set_last_error("Error copying in name.");
    return set_return_code_value(call, ERROR_OVERFLOW);
  }
  if (sheet->sheet_information == nullptr) {
    auto* info = new (std::nothrow) ds_sheet_information_s{};
    if (info == nullptr) {
      mb::memory("script::data_sheet_set_sheet_name", 1);
      return ERROR_MEMORY;
    }
    sheet->sheet_information = info;
    sheet->owns_information = 1;
  }
  auto* info = static_cast<ds_sheet_information_s*>(sheet->sheet_information);
  std::snprintf(info->name, sizeof info->name, "%s", name);
  return set_return_code_value(call, static_cast<int>(length));
}

int script::data_sheet_import(sp_call_s* call) {
  int n = 0;
  void* handle = nullptr;
  int result = sl_data::sheet_handle(this, call, &n, &handle);
  if (result < 0) return result;
  char name[DATA_FILE_NAME_BUFFER];
  if ((result = get_parameter(call, &n, name, sizeof name)) < 0) return result;
  int index = 0;
  uint32_t flags = 0;
  if ((result = get_optional_parameter(call, &n, &index)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &flags)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  data_sheet* sheet = sl_data::find_sheet(this, handle);
  if (sheet == nullptr) return sl_data::bad_sheet_code(this, call);
  if (index < 0 || index > static_cast<int>(DS_IMPORT_SHEET_NUMBER_MASK)) {
    set_last_error(static_cast<int>(ERROR_RANGE | 3));
    return set_return_code_value(call, static_cast<int>(ERROR_RANGE | 3));
  }
  xStringPool source;
  if ((result = read_file(name, &source)) < 0) {
    set_last_error(result);
    return set_return_code_value(call, result);
  }
  ds_progress_s shown{progress_state.object, show_progress, show_submessage};
  ds_progress_s* window = (flags & IMPORT_USE_PROGRESS) && progress_state.object != nullptr ? &shown : nullptr;
  uint32_t type = type_of(name);
  if (type == FT_CSV) {
    result = sheet->import_from_csv(pool_text(&source), window);
  } else if (type == FT_DAT) {
    result = sheet->import_from_delimited(pool_text(&source), 0, window);
    if (result == ERROR_SYNTAX) {
      set_last_error(result);
      set_last_error("Could not find appropriate delimiter");
    }
  } else {
    result = sl_data::xml_import(this, sheet, pool_text(&source), index, window);
  }
  if (result < 0) set_last_error(result);
  return set_return_code_value(call, result);
}

int script::data_sheet_open(sp_call_s* call) {
  int n = 0;
  char name[DATA_FILE_NAME_BUFFER];
  int result = get_parameter(call, &n, name, sizeof name);
  if (result < 0) return result;
  int index = 0;
  if ((result = get_optional_parameter(call, &n, &index)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  uint32_t type = type_of(name);
  auto* sheet = new (std::nothrow) data_sheet;
  if (sheet == nullptr) {
    mb::memory("script::data_sheet_open", ERROR_MEMORY);
    return ERROR_MEMORY;
  }
  xStringPool source;
  if (type == FT_HTML) result = ERROR_FUNCTION_NOT_SUPPORTED;
  else result = read_file(name, &source);
  if (result >= 0) {
    if (type == FT_CSV) result = sheet->import_from_csv(pool_text(&source), nullptr);
    else result = sl_data::xml_import(this, sheet, pool_text(&source), index, nullptr);
  }
  if (result < 0) {
    delete sheet;
    set_last_error(result);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  if ((result = sl_data::register_sheet(this, call, sheet, 0)) < 0) {
    set_last_error(result);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  return set_return_value(call, static_cast<void*>(sheet));
}

int script::data_sheet_to_table(sp_call_s* call) {
  int n = 0, merge = 0, index = 0;
  void* handle = nullptr;
  char name[DATA_FILE_NAME_BUFFER] = "";
  bool by_name = is_base_type_astring(call, 0) != 0;
  int result = 0;
  if (by_name) {
    if ((result = get_parameter(call, &n, name, sizeof name)) < 0) return result;
    if ((result = get_optional_parameter(call, &n, &index)) < 0) return result;
  } else if ((result = sl_data::sheet_handle(this, call, &n, &handle)) < 0) {
    return result;
  }
  if ((result = get_optional_parameter(call, &n, &merge)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;

  data_sheet own;
  data_sheet* sheet = nullptr;
  if (by_name) {
    if (name[0] == 0) {
      set_last_error(static_cast<int>(ERROR_PARAMETER | 1));
      set_last_error("Parameter 1 must be a qualified filename");
      return sl_data::empty_cluster(this, call);
    }
    xStringPool source;
    if ((result = read_file(name, &source)) < 0) {
      set_last_error(result);
      return sl_data::empty_cluster(this, call);
    }
    if (sl_data::xml_import(this, &own, pool_text(&source), index, nullptr) < 0)
      return sl_data::empty_cluster(this, call);
    sheet = &own;
  } else if ((sheet = sl_data::find_sheet(this, handle)) == nullptr) {
    return sl_data::empty_cluster(this, call);
  }
  if (sheet->row_count <= 0 || sheet->column_count <= 0) return sl_data::empty_cluster(this, call);
  result = set_return_cluster_table_start(call, sheet->row_count, sheet->column_count);
  for (int row = 0; row < sheet->row_count && result >= 0; ++row) {
    result = set_return_cluster_table_row_start(call, -1);
    for (int column = 0; column < sheet->column_count && result >= 0; ++column) {
      const char* text = merge && sheet->is_cell_merged(row, column) ? "}null{" : sheet->get_cell_text(row, column);
      result = set_return_cluster_pair(call, "", text != nullptr ? text : "", 0);
    }
  }
  if (result >= 0) result = set_return_cluster_table_row_end(call);
  if (result >= 0) result = set_return_cluster_table_end(call);
  return result < 0 ? result : 0;
}

// ---- Workbooks ----

int script::workbook_create(sp_call_s* call) {
  if (check_last_parameter(call, 0) < 0) return SP_ERROR_EXTRA;
  sl_data::register_sheet_kinds();
  auto* workbook = new (std::nothrow) data_workbook;
  if (workbook == nullptr) {
    mb::memory("script::workbook_create", ERROR_MEMORY);
    return ERROR_MEMORY;
  }
  int result = register_object(workbook, SL_HANDLE_WORKBOOK, call->result.statement, 0);
  if (result < 0) {
    delete workbook;
    set_last_error(result);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  return set_return_value(call, static_cast<void*>(workbook));
}

int script::workbook_open(sp_call_s* call) {
  int n = 0;
  char name[DATA_FILE_NAME_BUFFER];
  int result = get_parameter(call, &n, name, sizeof name);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  sl_data::register_sheet_kinds();
  auto* workbook = new (std::nothrow) data_workbook;
  if (workbook == nullptr) {
    mb::memory("script::workbook_open", ERROR_MEMORY);
    return ERROR_MEMORY;
  }
  result = workbook->open_workbook(name);
  if (result >= 0) result = register_object(workbook, SL_HANDLE_WORKBOOK, call->result.statement, 0);
  if (result < 0) {
    delete workbook;
    set_last_error(result);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  return set_return_value(call, static_cast<void*>(workbook));
}

int script::workbook_sheet_add(sp_call_s* call) {
  int n = 0;
  void* book_handle = nullptr;
  void* sheet_handle = nullptr;
  int result = sl_data::sheet_handle(this, call, &n, &book_handle);
  if (result < 0) return result;
  if ((result = get_parameter(call, &n, &sheet_handle)) < 0) return result;
  char name[WORKBOOK_NAME_PARAMETER] = "";
  if (!is_last_parameter(call, n)) {
    if (!is_base_type_astring(call, n)) {
      set_parameter_error(n, "must be compatible ANSI string");
      return SP_ERROR_TYPE;
    }
    if ((result = get_parameter(call, &n, name, sizeof name)) < 0) return result;
  }
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  data_workbook* workbook = find_data_workbook_object(book_handle);
  if (workbook == nullptr) {
    set_last_error(DATA_BAD_HANDLE);
    set_last_error("Bad workbook handle.");
    return set_return_code_value(call, DATA_BAD_HANDLE);
  }
  data_sheet* sheet = find_data_sheet_object(sheet_handle);
  if (sheet == nullptr) {
    set_last_error(DATA_BAD_HANDLE);
    set_last_error("Bad data sheet handle.");
    return set_return_code_value(call, DATA_BAD_HANDLE);
  }
  if (workbook->count >= WORKBOOK_SHEET_LIMIT || std::strlen(name) >= sizeof sheet->sheet_name) {
    set_last_error(static_cast<int>(ERROR_OVERFLOW | 1));
    set_last_error("Error adding sheet.");
    return set_return_code_value(call, static_cast<int>(ERROR_OVERFLOW | 1));
  }
  result = workbook->add_data_sheet(sheet, name);
  if (result < 0) {
    set_last_error(result);
    set_last_error("Error adding sheet.");
  }
  return set_return_code_value(call, result);
}

int script::workbook_get_sheet(sp_call_s* call) {
  int n = 0;
  void* handle = nullptr;
  int result = sl_data::sheet_handle(this, call, &n, &handle);
  if (result < 0) return result;
  int index = -1;
  char name[WORKBOOK_SHEET_NAME] = "";
  bool by_name = false;
  if (is_base_type_integer(call, n)) {
    if ((result = get_parameter(call, &n, &index)) < 0) return result;
  } else {
    int code = is_last_parameter(call, n)           ? SP_ERROR_MISSING
               : !is_base_type_astring(call, n)     ? SP_ERROR_TYPE
               : get_parameter(call, &n, name, sizeof name) < 0 ? SP_ERROR_TOO_LONG
                                                                 : 0;
    if (code < 0) {
      set_parameter_error(n, "must be string or int");
      return code;
    }
    by_name = true;
  }
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  data_workbook* workbook = find_data_workbook_object(handle);
  if (workbook == nullptr) {
    set_last_error(DATA_BAD_HANDLE);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  if (by_name) index = name[0] != 0 ? workbook->find_sheet(name) : -1;
  if (index < 0) {
    set_last_error(static_cast<int>(ERROR_RANGE | 2));
    set_last_error("Sheet name or index required.");
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  if (index >= workbook->count) {
    set_last_error(static_cast<int>(ERROR_RANGE | 2));
    set_last_error("Sheet index is out of range.");
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  auto* sheet = new (std::nothrow) data_sheet;
  if (sheet == nullptr) {
    mb::memory("script::workbook_get_sheet", ERROR_MEMORY);
    return ERROR_MEMORY;
  }
  // A built workbook's sheet is copied; an opened one's is read from its file.
  data_sheet* listed = workbook->entries[index].sheet;
  if (workbook->document != nullptr && listed == nullptr) {
    result = workbook->import_sheet(index, sheet);
  } else if (listed != nullptr) {
    result = sheet->clone_from(listed, 0);
    if (result >= 0) std::memcpy(sheet->sheet_name, listed->sheet_name, sizeof sheet->sheet_name);
  } else {
    result = DATA_BAD_HANDLE;
  }
  if (result < 0) {
    delete sheet;
    set_last_error(result);
    set_last_error("Error importing XML.");
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  if ((result = sl_data::register_sheet(this, call, sheet, 0)) < 0) {
    set_last_error(result);
    return set_return_value(call, static_cast<void*>(nullptr));
  }
  return set_return_value(call, static_cast<void*>(sheet));
}

int script::workbook_export(sp_call_s* call) {
  int n = 0;
  void* handle = nullptr;
  int result = sl_data::sheet_handle(this, call, &n, &handle);
  if (result < 0) return result;
  char name[DATA_FILE_NAME_BUFFER];
  if ((result = get_parameter(call, &n, name, sizeof name)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  data_workbook* workbook = find_data_workbook_object(handle);
  if (workbook == nullptr) {
    set_last_error(DATA_BAD_HANDLE);
    return set_return_code_value(call, DATA_BAD_HANDLE);
  }
  // A listed sheet whose handle was released is gone: nothing is written.
  for (int i = 0; i < workbook->count; ++i) {
    const dw_sheet_entry_s& entry = workbook->entries[i];
    if (entry.sheet == nullptr && entry.first_line < 0) {
      set_last_error(DATA_BAD_HANDLE);
      set_last_error("Bad data sheet handle.");
      return set_return_code_value(call, DATA_BAD_HANDLE);
    }
  }
  result = workbook->export_xds(name);
  if (result < 0) set_last_error(result);
  return set_return_code_value(call, result);
}

int script::workbook_get_info_table(sp_call_s* call) {
  int n = 0;
  void* handle = nullptr;
  int result = sl_data::sheet_handle(this, call, &n, &handle);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  data_workbook* workbook = find_data_workbook_object(handle);
  if (workbook == nullptr) {
    set_last_error(DATA_BAD_HANDLE);
    return sl_data::empty_cluster(this, call);
  }
  std::vector<std::pair<std::string, std::string>> entries;
  if (workbook->properties.item_is_initialized()) {
    int count = workbook->properties.item_get_count();
    for (int i = 0; i < count; ++i) {
      const char* key = workbook->properties.item_get_name(i);
      if (key == nullptr || *key == 0) continue;
      const char* data = workbook->properties.item_get_data(i);
      entries.emplace_back(key, data != nullptr ? data : "");
    }
  }
  if (entries.empty()) {
    set_last_error(ERROR_EOD);
    set_last_error("Information Table is empty.");
    return sl_data::empty_cluster(this, call);
  }
  result = set_return_cluster_table_start(call, static_cast<int>(entries.size()), 2);
  for (const auto& entry : entries) {
    if (result >= 0) result = set_return_cluster_table_row_start(call, -1);
    if (result >= 0) result = set_return_cluster_pair(call, "name", entry.first.c_str(), 0);
    if (result >= 0) result = set_return_cluster_pair(call, "data", entry.second.c_str(), 0);
  }
  if (result >= 0) result = set_return_cluster_table_row_end(call);
  if (result >= 0) result = set_return_cluster_table_end(call);
  return result < 0 ? result : 0;
}

int script::workbook_get_sheet_count(sp_call_s* call) {
  int n = 0;
  void* handle = nullptr;
  int result = sl_data::sheet_handle(this, call, &n, &handle);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  data_workbook* workbook = find_data_workbook_object(handle);
  if (workbook == nullptr) {
    set_last_error(DATA_BAD_HANDLE);
    return set_return_value(call, 0);
  }
  return set_return_value(call, workbook->count);
}
