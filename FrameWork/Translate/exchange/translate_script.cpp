// The "Translate" script group: its name table and dispatch, file
// conversion through the list, the workbook export object, the conversions
// and hooks scripts add, and the functions that do nothing.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/files/cloud.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/files/file_lock_status.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/script/script_hooks.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/strings/xstring_parameter.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "FrameWork/Translate/exchange/pdf_to_stats.h"
#include "FrameWork/Translate/exchange/translate_file_detail.h"
#include "FrameWork/Translate/exchange/translate_names.h"
#include "FrameWork/Translate/exchange/translate_script.h"
#include "FrameWork/Translate/exchange/export_xlsx.h"
#include "FrameWork/Translate/pdf/pdf_to_pdf_image.h"
#include "Platform/win_error.h"

namespace {

using namespace translate_script;

constexpr gtm_s_entry_s translate_function_rows[] = {
    {"ConvertFile", ConvertFile},
    {"ExcelAddSheet", ExcelAddSheet},
    {"ExcelAddWorkbook", ExcelAddWorkbook},
    {"ExcelCreateObject", ExcelCreateObject},
    {"ExcelExport", ExcelExport},
    {"ExcelExportDataSheet", ExcelExportDataSheet},
    {"ExcelExportDataView", ExcelExportDataView},
    {"TranslateAddHook", TranslateAddHook},
    {"TranslateGetHook", TranslateGetHook},
    {"TranslateGetPostProcessHook", TranslateGetPostProcessHook},
    {"TranslateGetPreProcessHook", TranslateGetPreProcessHook},
    {"TranslateSetPostProcessHook", TranslateSetPostProcessHook},
    {"TranslateSetPreProcessHook", TranslateSetPreProcessHook},
    {"ConvertCFFtoOTF", ConvertCFFtoOTF},
    {"_GetPDFStats", GetPDFStats},
    {"", 0},
};
using translate_rows_by_name = gtm_compiled_names<translate_function_rows>;

constexpr int SCRIPT_PATH_SIZE = 4096;
constexpr int XL_OPTION_SIZE = 1024;
constexpr int UNKNOWN_SOURCE_TYPE = static_cast<int>(0x8A000001u);
constexpr int UNKNOWN_DESTINATION_TYPE = static_cast<int>(0x8A000002u);
constexpr int NO_SUCH_OBJECT = static_cast<int>(0x85000006u);
constexpr int HOOK_NAME_MISSING = static_cast<int>(0x87000001u);
constexpr int HOOK_SOURCE_MISSING = static_cast<int>(0x87000002u);
constexpr int HOOK_DESTINATION_MISSING = static_cast<int>(0x87000003u);
constexpr int HOOK_SCRIPT_MISSING = static_cast<int>(0x87000004u);
constexpr int HOOK_PATH_FAILED = static_cast<int>(0xC6000001u);
constexpr int HOOK_FUNCTION_MISSING = static_cast<int>(0xC6000002u);
constexpr uint32_t ADD_REPLACED = 0x10000, ADD_DISABLED_PAIR = 0x20000, ADD_SAME_PAIR = 0x40000;
constexpr uint32_t ADD_KEEP_PAIR = 0x1;

// Codes of added conversions: the counter wraps within 24 bits.
uint32_t hook_counter = 0;

int session_end_nothing(sl_dll_session_s*) { return 0; }

// The outcome as return code and, when it failed, last error.
int code_result(script* owner, sp_call_s* call, int code) {
  if (code < 0) owner->set_last_error(code);
  return owner->set_return_code_value(call, code);
}

int failed_with_text(script* owner, sp_call_s* call, int code, const char* text) {
  owner->set_last_error(code);
  owner->set_last_error("%s", text);
  return owner->set_return_code_value(call, code);
}

std::string folder_of(const char* name) {
  const char* slash = std::strrchr(name, '/');
  const char* back = std::strrchr(name, '\\');
  if (back && (!slash || back > slash)) slash = back;
  return slash ? std::string(name, static_cast<size_t>(slash - name)) : std::string();
}

// A format parameter: a file-type code, or a file-type name (0 when unknown).
int read_format_parameter(script* owner, sp_call_s* call, int* n, uint32_t* format) {
  if (owner->is_base_type_astring(call, *n)) {
    char name[256];
    const int result = owner->get_parameter(call, n, name, sizeof name);
    if (result < 0) return result;
    *format = static_cast<uint32_t>(file_types::file_code_to_file_type(name));
    return 0;
  }
  return owner->get_parameter(call, n, format);
}

int set_hook(script* owner, sp_call_s* call, sl_hook_s* hook) {
  int n = 0;
  char script_name[SL_HOOK_SCRIPT_NAME_SIZE] = "", function[SL_HOOK_FUNCTION_SIZE] = "";
  int result = owner->get_parameter(call, &n, script_name, sizeof script_name);
  if (result >= 0) result = owner->get_parameter(call, &n, function, sizeof function);
  if (result >= 0) result = owner->check_last_parameter(call, n);
  if (result < 0) return result;
  // 2. Both empty: no hook.
  if (!script_name[0] && !function[0]) {
    std::lock_guard<std::recursive_mutex> hold(translate::list_lock());
    *hook = sl_hook_s{};
    return owner->set_return_code_value(call, 0);
  }
  std::string name = script_name[0] ? script_name : owner->file_path;
  // 3. and 4. A name against the script's own folder, and it must exist.
  if (!file::is_qualified_filename(name.c_str())) {
    char joined[SCRIPT_PATH_SIZE];
    if (file::add_paths(folder_of(owner->file_path).c_str(), name.c_str(), joined, sizeof joined) < 0)
      return code_result(owner, call, HOOK_PATH_FAILED);
    name = joined;
  }
  if (file::is_file(name.c_str()) != 1) {
    const int error = static_cast<int>(win_error::get_last());
    return code_result(owner, call, error ? error : 2);
  }
  // 5. and 6.
  if (!function[0]) return code_result(owner, call, HOOK_FUNCTION_MISSING);
  sl_hook_s fresh{};
  std::snprintf(fresh.script_name, sizeof fresh.script_name, "%s", name.c_str());
  std::snprintf(fresh.hook_function, sizeof fresh.hook_function, "%s", function);
  std::lock_guard<std::recursive_mutex> hold(translate::list_lock());
  *hook = fresh;
  return owner->set_return_code_value(call, 0);
}

int get_hook(script* owner, sp_call_s* call, const sl_hook_s* hook, const char* not_set) {
  int n = 0;
  const int result = owner->check_last_parameter(call, n);
  if (result < 0) return result;
  sl_hook_s copy;
  {
    std::lock_guard<std::recursive_mutex> hold(translate::list_lock());
    copy = *hook;
  }
  if (copy.script_name[0]) return owner->set_hook_data_to_cluster(call, &copy);
  owner->set_last_error(ERROR_EOD);
  owner->set_last_error("%s", not_set);
  return owner->set_return_cluster_pair(call, nullptr, static_cast<const char*>(nullptr), 0);
}

}  // namespace

const gtm_s_entry_s* translate::script_function_table() { return translate_rows_by_name::rows(); }

int translate::script_register() {
  return script::dll_register_group({GROUP_CODE, nullptr, "Translate", nullptr, &session_end_nothing,
                                     &script_object_release, &script_get_object_description,
                                     &script_function_dispatch, &translate_rows_by_name::view});
}

int translate::script_object_release(sl_dll_session_s* session, int handle_index) {
  if (session == nullptr || session->owner == nullptr) return 0;
  sl_handle_s* entry = session->owner->handles.table.at(handle_index);
  if (entry == nullptr || entry->object == nullptr || (entry->flags & SL_HANDLE_NOT_OWNED)) return 0;
  if (static_cast<uint32_t>(entry->type) == EXCEL_EXPORT_OBJECT) {
    delete static_cast<export_xlsx*>(entry->object);
    entry->object = nullptr;
  }
  return 0;
}

int translate::script_get_object_description(sl_dll_session_s*, int object_type, char* text) {
  if (!text) return 0;
  std::strcpy(text, static_cast<uint32_t>(object_type) == EXCEL_EXPORT_OBJECT ? "Excel Export Object" : "");
  return 0;
}

int translate::script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call) {
  if (!session || !session->owner) return 0;
  script* owner = session->owner;
  switch (code) {
    case ConvertFile: return sk_convert_file(owner, call);
    case ExcelAddSheet: return sk_excel_add_sheet(owner, call);
    case ExcelCreateObject: return sk_excel_create_object(owner, call);
    case ExcelExport: return sk_excel_export(owner, call);
    case ExcelAddWorkbook:
    case ExcelExportDataSheet:
    case ExcelExportDataView:
    case TranslateGetHook: return owner->set_return_code_value(call, 0);
    case TranslateAddHook: return sk_translate_add_hook(owner, call);
    case TranslateGetPreProcessHook: return sk_translate_get_pre_hook(owner, call);
    case TranslateGetPostProcessHook: return sk_translate_get_post_hook(owner, call);
    case TranslateSetPreProcessHook: return sk_translate_set_pre_hook(owner, call);
    case TranslateSetPostProcessHook: return sk_translate_set_post_hook(owner, call);
    case ConvertCFFtoOTF: return sk_convert_cff_to_otf(owner, call);
    case GetPDFStats: return sk_get_pdf_stats(owner, call);
    default: return 0;
  }
}

int translate::sk_convert_file(script* owner, sp_call_s* call) {
  // 1. The parameters.
  int n = 0;
  translate_select_s select{};
  char option_text[XL_OPTION_SIZE] = "";
  void* log_handle = nullptr;
  int result = owner->get_parameter(call, &n, select.source, sizeof select.source);
  if (result >= 0) result = owner->get_parameter(call, &n, select.destination, sizeof select.destination);
  if (result >= 0) result = owner->get_optional_parameter(call, &n, &log_handle);
  if (result >= 0) result = owner->get_optional_parameter(call, &n, option_text, sizeof option_text);
  if (result >= 0) result = owner->check_last_parameter(call, n);
  if (result < 0) return result;
  // 2. A conversion named by the options, or 3. one found by the two types.
  char name[256];
  if (xString::get_parameter_value(option_text, "ConversionName", name, sizeof name, ";") == 0) {
    const int index = xlcl_find_by_name(name);
    if (index < 0)
      return failed_with_text(owner, call, ERROR_FUNCTION_NOT_SUPPORTED, "Unable to Locate Conversion Name");
    select.conversion = index;
    std::lock_guard<std::recursive_mutex> hold(list_lock());
    select.source_format = conversion_list()[index].source_format;
    select.destination_format = conversion_list()[index].destination_format;
  } else {
    select.source_format = static_cast<uint32_t>(file_types::get_file_type_by_extension(select.source));
    if (!select.source_format) return failed_with_text(owner, call, UNKNOWN_SOURCE_TYPE, "Unknown Source File Type");
    select.destination_format = static_cast<uint32_t>(file_types::get_file_type_by_extension(select.destination));
    if (!select.destination_format)
      return failed_with_text(owner, call, UNKNOWN_DESTINATION_TYPE, "Unknown Destination File Type");
    if (xlcl_find_by_format(select.source_format, select.destination_format) < 0)
      return failed_with_text(owner, call, ERROR_FUNCTION_NOT_SUPPORTED, "Unable to Determine Conversion Type");
  }
  // 4. The log the conversion's messages go to.
  class log* target = nullptr;
  if (log_handle) {
    target = owner->find_log_object(log_handle);
    if (!target && log_handle == owner->default_output_log()) target = owner->default_output_log();
    if (!target) return code_result(owner, call, NO_SUCH_OBJECT);
  }
  // 5. The conversion, without message boxes.
  translate object;
  std::string folder = folder_of(select.destination);
  object.source_name = select.source;
  object.destination_folder = folder.data();
  object.flags = XLF_NO_MESSAGE_BOXES;
  object.options = option_text;
  result = object.translate_file(&select, nullptr);
  // 6.
  if (result < 0) {
    owner->set_last_error(result);
    owner->set_last_error("%s", "Failed from import module.");
  } else if (target) {
    target->import_log(&object.log);
  }
  return owner->set_return_code_value(call, result);
}

int translate::sk_translate_add_hook(script* owner, sp_call_s* call) {
  int n = 0;
  char name[256] = "", description[256] = "", script_file[SCRIPT_PATH_SIZE] = "", function[256] = "";
  uint32_t source = 0, destination = 0, add_flags = 0;
  int result = owner->get_parameter(call, &n, name, sizeof name);
  if (result >= 0) result = read_format_parameter(owner, call, &n, &source);
  if (result >= 0) result = read_format_parameter(owner, call, &n, &destination);
  if (result >= 0) result = owner->get_parameter(call, &n, description, sizeof description);
  if (result >= 0) result = owner->get_parameter(call, &n, script_file, sizeof script_file);
  if (result >= 0) result = owner->get_parameter(call, &n, function, sizeof function);
  if (result >= 0) result = owner->get_optional_parameter(call, &n, &add_flags);
  if (result >= 0) result = owner->check_last_parameter(call, n);
  if (result < 0) return result;
  // 1. The checks in order.
  if (!name[0]) return code_result(owner, call, HOOK_NAME_MISSING);
  if (!source) return code_result(owner, call, HOOK_SOURCE_MISSING);
  if (!destination) return code_result(owner, call, HOOK_DESTINATION_MISSING);
  if (!script_file[0]) std::snprintf(script_file, sizeof script_file, "%s", owner->file_path);
  if (!script_file[0] || !function[0]) return code_result(owner, call, HOOK_SCRIPT_MISSING);
  std::lock_guard<std::recursive_mutex> hold(list_lock());
  xlcl_entry_s* list = conversion_list();
  // 2. Where the entry goes: over a script entry of the same name, or at
  // the end. A full list is refused before anything is disabled.
  int in_use = 0, index = -1;
  for (; in_use < XLCL_ENTRY_COUNT && list[in_use].name[0]; ++in_use)
    if (index < 0 && (list[in_use].code & XLCL_SCRIPT) && translate_detail::same_name_any_case(list[in_use].name, name))
      index = in_use;
  if (index < 0 && in_use == XLCL_ENTRY_COUNT) return code_result(owner, call, ERROR_OVERFLOW);
  uint32_t noted = 0;
  for (int i = 0; i < in_use; ++i) {
    xlcl_entry_s& entry = list[i];
    if (translate_detail::same_name_any_case(entry.name, name)) {
      if (i == index) {
        noted |= ADD_REPLACED;
        break;
      }
      entry.code |= XLCL_DISABLED;
    }
    if (entry.source_format == source && entry.destination_format == destination) {
      noted |= ADD_SAME_PAIR;
      if (!(add_flags & ADD_KEEP_PAIR)) {
        entry.code |= XLCL_DISABLED;
        noted |= ADD_DISABLED_PAIR;
      }
    }
  }
  if (index < 0) index = in_use;
  // 3. The new entry.
  xlcl_entry_s& entry = list[index];
  entry = xlcl_entry_s{};
  entry.code = XLCL_SCRIPT | (hook_counter & XLCL_CODE_MASK);
  hook_counter = (hook_counter + 1) & XLCL_CODE_MASK;
  std::snprintf(entry.name, sizeof entry.name, "%s", name);
  entry.source_format = source;
  entry.destination_format = destination;
  std::snprintf(entry.description, sizeof entry.description, "%s", description);
  std::snprintf(entry.script_file, sizeof entry.script_file, "%s", script_file);
  std::snprintf(entry.script_function, 64, "%s", function);
  // 4.
  owner->set_last_error(static_cast<int>(static_cast<uint32_t>(index) | noted));
  return owner->set_return_code_value(call, static_cast<int>(entry.code));
}

int translate::sk_translate_set_pre_hook(script* owner, sp_call_s* call) {
  return set_hook(owner, call, pre_process_hook());
}
int translate::sk_translate_set_post_hook(script* owner, sp_call_s* call) {
  return set_hook(owner, call, post_process_hook());
}
int translate::sk_translate_get_pre_hook(script* owner, sp_call_s* call) {
  return get_hook(owner, call, pre_process_hook(), "Pre process hook not set.");
}
int translate::sk_translate_get_post_hook(script* owner, sp_call_s* call) {
  return get_hook(owner, call, post_process_hook(), "Post process hook not set.");
}

// ExcelCreateObject(): a new workbook writer, owned by the script's handle
// table and freed when the handle is released or the script ends.
int translate::sk_excel_create_object(script* owner, sp_call_s* call) {
  int n = 0;
  int result = owner->check_last_parameter(call, n);
  if (result < 0) return result;
  auto writer = std::unique_ptr<export_xlsx>(new (std::nothrow) export_xlsx);
  if (!writer) return ERROR_MEMORY;
  if ((result = owner->register_object(writer.get(), static_cast<int>(EXCEL_EXPORT_OBJECT), call->result.statement, 0)) < 0)
    return result;
  return owner->set_return_value(call, static_cast<void*>(writer.release()));
}

export_xlsx* translate::script_find_excel_exp_object(script* owner, void* handle) {
  if (owner == nullptr || handle == nullptr) return nullptr;
  return static_cast<export_xlsx*>(owner->find_object(handle, static_cast<int>(EXCEL_EXPORT_OBJECT)));
}

// ExcelAddSheet(handle export, handle data_sheet [, string name [, int
// flags]]): the script's sheet joins the workbook under the name given, its
// own name, or "Sheet n".
int translate::sk_excel_add_sheet(script* owner, sp_call_s* call) {
  int n = 0;
  void* export_handle = nullptr;
  void* sheet_handle = nullptr;
  char name[256] = "";
  int flags = 0;
  int result = owner->get_parameter(call, &n, &export_handle);
  if (result >= 0) result = owner->get_parameter(call, &n, &sheet_handle);
  if (result >= 0) result = owner->get_optional_parameter(call, &n, name, sizeof name);
  if (result >= 0) result = owner->get_optional_parameter(call, &n, &flags);
  if (result >= 0) result = owner->check_last_parameter(call, n);
  if (result < 0) return result;
  export_xlsx* writer = script_find_excel_exp_object(owner, export_handle);
  data_sheet* sheet = writer ? owner->find_data_sheet_object(sheet_handle) : nullptr;
  if (writer == nullptr || sheet == nullptr) return code_result(owner, call, NO_SUCH_OBJECT);
  if (!name[0]) std::snprintf(name, sizeof name, "%s", sheet->sheet_name);
  if (!name[0]) std::snprintf(name, sizeof name, "Sheet %d", writer->sheet_count() + 1);
  return code_result(owner, call, writer->add_sheet(name, sheet, flags));
}

// ExcelExport(handle export, string file): the workbook written to the file
// through the save routine, so a failed export leaves no file behind.
int translate::sk_excel_export(script* owner, sp_call_s* call) {
  int n = 0;
  void* handle = nullptr;
  char file_name[SCRIPT_PATH_SIZE] = "";
  int result = owner->get_parameter(call, &n, &handle);
  if (result >= 0) result = owner->get_parameter(call, &n, file_name, sizeof file_name);
  if (result >= 0) result = owner->check_last_parameter(call, n);
  if (result < 0) return result;
  export_xlsx* writer = script_find_excel_exp_object(owner, handle);
  if (writer == nullptr) return code_result(owner, call, NO_SUCH_OBJECT);
  // A sheet whose handle the script has released since it was added is
  // gone: the workbook is refused rather than written from freed cells.
  for (int i = 0; i < writer->sheet_count(); ++i) {
    data_sheet* sheet = writer->sheet_data(i);
    if (!(writer->sheet(i).entry_flags & ETX_OWNS_SHEET) && owner->get_object_type(sheet) != SL_HANDLE_DATA_SHEET)
      return code_result(owner, call, NO_SUCH_OBJECT);
  }
  return code_result(owner, call, writer->export_data(file_name, nullptr));
}
int translate::sk_convert_cff_to_otf(script* owner, sp_call_s* call) {
  int n = 0;
  char source[SCRIPT_PATH_SIZE] = "", destination[SCRIPT_PATH_SIZE] = "";
  int result = owner->get_parameter(call, &n, source, sizeof source);
  if (result >= 0) result = owner->get_optional_parameter(call, &n, destination, sizeof destination);
  if (result >= 0) result = owner->check_last_parameter(call, n);
  if (result < 0) return result;
  // The destination defaults to the source with the ".otf" extension, and
  // is never the source itself.
  if (!destination[0]) {
    std::string name = source;
    const size_t slash = name.find_last_of("/\\");
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.resize(dot);
    name += ".otf";
    if (name.size() >= sizeof destination) return code_result(owner, call, ERROR_OVERFLOW);
    std::snprintf(destination, sizeof destination, "%s", name.c_str());
  }
  if (translate_detail::names_same_file(source, destination)) return code_result(owner, call, ERROR_PARAMETER);
  mem_object input, output;
  result = input.read_data_from_file(source);
  if (result >= 0) {
    std::unique_ptr<cff_to_otf> converter(cff_to_otf::create());
    result = converter ? converter->convert(&input.acd, &output) : ERROR_MEMORY;
  }
  if (result >= 0)
    result = file_cloud::save_whole_file(destination, output.acd.pointer, static_cast<size_t>(output.acd.used > 0 ? output.acd.used : 0));
  if (input.is_allocated()) input.release();
  if (output.is_allocated()) output.release();
  return code_result(owner, call, result < 0 ? result : 0);
}
int translate::sk_get_pdf_stats(script* owner, sp_call_s* call) {
  int n = 0;
  char file[SCRIPT_PATH_SIZE] = "";
  int result = owner->get_parameter(call, &n, file, sizeof file);
  if (result >= 0) result = owner->check_last_parameter(call, n);
  if (result < 0) return result;
  std::string text;
  result = pdf_to_stats::get_stats(file, &text);
  if (result < 0) {
    owner->set_last_error(result);
    return owner->set_return_value(call, "");
  }
  return owner->set_return_value(call, text.c_str());
}
