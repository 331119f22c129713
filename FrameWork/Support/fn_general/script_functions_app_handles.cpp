// Handle functions of scripts: closing, counting, typing, naming, listing
// and making the handles of the script's handle table.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/console.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/strings/xstring_integer.h"
#include "FrameWork/Support/strings/xstring_next_word.h"

namespace {

constexpr int MAKE_HANDLE_TEXT_SIZE = 257;  // 256 characters and the terminator

bool is_null_or_invalid(const void* handle) {
  intptr_t value = reinterpret_cast<intptr_t>(handle);
  return value == 0 || value == -1;
}

// The fixed texts GetName gives for objects without a name of their own.
const char* described_name(int type) {
  static const char* const names[] = {
      nullptr,           nullptr, nullptr, "", nullptr, "(word parse object)", "(csv object)", "(md5 object)",
      nullptr,           nullptr, "(http object)", "(zip object)", "(data sheet object)", "(clipboard object)",
      "(console object)", "(data object)", "(resource object)", "(app log object)", "", "(process object)",
      "(xml parse object)"};
  if (type < 0 || type > 20) return "(unknown object)";
  return names[type];
}

}  // namespace

int script::close_handle(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  int result = get_parameter(call, &n, &handle);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  if (handle != nullptr && console::find_console_handle(static_cast<HWND>(handle)) >= 0) {
    result = console::close_console(static_cast<HWND>(handle));
    if (result < 0) set_last_error(result);
    return set_return_code_value(call, result);
  }
  result = handle == nullptr ? ERROR_EOD : release_object(handle);
  if (result < 0) return log_refused(call, SL_ERROR_BAD_HANDLE, SL_RESULT_CODE);
  return set_return_code_value(call, result);
}

int script::get_handle_count(sp_call_s* call) {
  int result = no_parameters(call);
  if (result < 0) return result;
  int count = 0;
  if (handles.table.is_allocated())
    for (int k = 0; k < handles.table.count(); k++)
      if (handles.table.at(k)->object != nullptr) count++;
  return set_return_value(call, count);
}

int script::get_handle_type(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  int result = get_parameter(call, &n, &handle);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  // The default output log and the application log have types of their own
  // without a table entry.
  int type = get_object_type(handle);
  if (type < 0) {
    set_last_error(ERROR_EOD);
    return set_return_value(call, -1);
  }
  return set_return_value(call, type);
}

int script::is_valid_handle(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  int result = get_parameter(call, &n, &handle);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  bool valid = !is_null_or_invalid(handle) && find_object_index(handle) >= 0;
  return set_return_value(call, valid ? 1 : 0);
}

int script::get_name(sp_call_s* call) {
  void* handle = nullptr;
  int n = 0;
  int result = get_parameter(call, &n, &handle);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  int index = find_object_index(handle);
  if (index < 0) return log_refused(call, SL_ERROR_BAD_HANDLE, SL_RESULT_STRING);
  int type = handles.table.at(index)->type;
  switch (type) {
    case SL_HANDLE_LOG: {
      class log* named = find_log_object(handle);
      if (named == nullptr) return log_refused(call, SL_ERROR_BAD_HANDLE, SL_RESULT_STRING);
      return set_return_value(call, named->name, log::NAME_SIZE - 1);
    }
    case SL_HANDLE_MAPPED_TEXT: {
      mapped_data* document = find_mapped_text_object(handle);
      if (document == nullptr) return log_refused(call, SL_ERROR_BAD_HANDLE, SL_RESULT_STRING);
      return set_return_value(call, document->get_filename());
    }
    case SL_HANDLE_FILE:
    case SL_HANDLE_EDIT:
    case SL_HANDLE_FOLDER_ENUM:
    case SL_HANDLE_FTP:
      // Their classes live with functions not linked into the engine.
      return log_refused(call, ERROR_FUNCTION_NOT_SUPPORTED, SL_RESULT_STRING);
    default: {
      const char* text = described_name(type);
      if (text[0]) set_last_error(SL_NAME_DESCRIBED);
      return set_return_value(call, text);
    }
  }
}

// ---- The table as a cluster ----

int script::enumerate_handles(sp_call_s* call) {
  int result = no_parameters(call);
  if (result < 0) return result;
  if (call->result.result_type_fixed) return 0;
  int count = 0;
  for (int k = 0; handles.table.is_allocated() && k < handles.table.count(); k++)
    if (handles.table.at(k)->object != nullptr) count++;
  if (count == 0) return set_cluster_data(call, nullptr, nullptr, 0);
  result = set_return_cluster_table_start(call, count, 0);
  for (int k = 0; result >= 0 && k < handles.table.count(); k++) {
    const sl_handle_s entry = *handles.table.at(k);
    if (entry.object == nullptr) continue;
    char text[64];
    char description[SL_HANDLE_TEXT_SIZE] = "";
    get_object_description(static_cast<int>(entry.type), description);
    result = set_return_cluster_table_row_start(call, -1);
    auto pair = [&](const char* key, const char* value) {
      if (result >= 0) result = set_return_cluster_pair(call, key, value, 0);
    };
    std::snprintf(text, sizeof text, "0x%" PRIX64, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(entry.object)));
    pair("handle", text);
    std::snprintf(text, sizeof text, "0x%08X", static_cast<uint32_t>(entry.type));
    pair("type", text);
    pair("description", description);
    std::snprintf(text, sizeof text, "0x%08X", static_cast<uint32_t>(entry.flags));
    pair("flags", text);
    std::snprintf(text, sizeof text, "%" PRId64, entry.age);
    pair("instantiated", text);
    std::snprintf(text, sizeof text, "%" PRId64, entry.use_count);
    pair("accesses", text);
    if (entry.value != -1 && result >= 0) {
      int line = 0;
      int file_index = 0;
      std::string file(SL_FILE_PATH_SIZE, '\0');
      if (get_map_source_info(entry.value, &line, file.data(), &file_index) >= 0) {
        std::snprintf(text, sizeof text, "%d", line + 1);
        pair("line", text);
        if (file_index > 0 && result >= 0) result = set_return_cluster_pair(call, "file", file.c_str(), 1);
      }
    }
  }
  if (result >= 0) result = set_return_cluster_table_row_end(call);
  if (result >= 0) result = set_return_cluster_table_end(call);
  return result < 0 ? result : 0;
}

// ---- Making a handle ----

int script::make_handle(sp_call_s* call) {
  uint32_t type = get_parameter_base_type(call, 0);
  if (type == VP_BASE_INTEGER) {
    int result = check_last_parameter(call, 1);
    if (result < 0) return result;
    result = set_return_value(call, reinterpret_cast<void*>(static_cast<uintptr_t>(call->parameter[0].integer_value)));
    if (result >= 0) call->result.handle_not_owned = 1;
    return result;
  }
  if (type == VP_BASE_WSTRING || type == SP_TYPE_END) {
    set_parameter_error(0, "%s", type == SP_TYPE_END ? "expected ANSI string" : "must be compatible ANSI string");
    return type == SP_TYPE_END ? SP_ERROR_MISSING : SP_ERROR_TYPE;
  }
  if (type != VP_BASE_ASTRING) {
    set_parameter_error(0, "%s", "must be compatible integer (qword)");
    return SP_ERROR_TYPE;
  }
  char text[MAKE_HANDLE_TEXT_SIZE];
  int n = 0;
  int result = get_parameter(call, &n, text, sizeof text);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  if (text[0] == 0) {
    result = set_return_value(call, static_cast<void*>(nullptr));
    if (result >= 0) call->result.handle_not_owned = 1;
    return result;
  }
  // The first word is the value, the second the object type.
  char value_word[MAKE_HANDLE_TEXT_SIZE] = "";
  char type_word[MAKE_HANDLE_TEXT_SIZE] = "";
  std::sscanf(text, "%256s %256s", value_word, type_word);
  if (value_word[0] == 0) return log_refused(call, ERROR_SYNTAX, SL_RESULT_HANDLE);
  unsigned long long value = 0;
  result = xString::text_to_int(value_word, &value);
  if (result < 0) return log_refused(call, result, SL_RESULT_HANDLE);
  void* made = reinterpret_cast<void*>(static_cast<uintptr_t>(value));
  if (type_word[0]) {
    if (type_word[0] == '-') return log_refused(call, ERROR_SYNTAX, SL_RESULT_HANDLE);
    unsigned long long object_type = 0;
    result = xString::text_to_int(type_word, &object_type);
    if (result < 0) return log_refused(call, result, SL_RESULT_HANDLE);
    if (object_type > 0xFFFFFFFFull) return log_refused(call, ERROR_OVERFLOW, SL_RESULT_HANDLE);
    if (object_type != 0 && made != nullptr && find_object_index(made) < 0) {
      result = register_object(made, static_cast<int>(object_type), call->result.statement, 1);
      if (result < 0) return result;
    }
  }
  result = set_return_value(call, made);
  if (result >= 0) call->result.handle_not_owned = 1;
  return result;
}
