// Script-information and error functions of scripts: the script's name,
// description, file, line, engine and unwind function, and the last error
// with its text, its logs and the tests on error results.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {

constexpr char ENGINE_BUILD_DATE[] = "2025-04-28";
constexpr int SCRIPT_TEXT_SIZE = 1024;
constexpr int TRANSLATED_SIZE = 1024;
constexpr int SCRIPT_MESSAGE_FIRST = 1000;
constexpr int SCRIPT_MESSAGE_LAST = 4000;
constexpr uint32_t TOP_BYTE_LIMIT = 0xFFFFFF;

}  // namespace

// ---- Answers without parameters ----

int script::get_script_name(sp_call_s* call) {
  int result = no_parameters(call);
  if (result < 0) return result;
  return set_return_value(call, script_name, NAME_SIZE - 1);
}

int script::get_script_description(sp_call_s* call) {
  int result = no_parameters(call);
  if (result < 0) return result;
  return set_return_value(call, description, DESCRIPTION_SIZE - 1);
}

int script::get_script_function(sp_call_s* call) {
  int result = no_parameters(call);
  if (result < 0) return result;
  return set_return_value(call, call->result.function_name ? call->result.function_name : "");
}

int script::get_script_map_line(sp_call_s* call) {
  int result = no_parameters(call);
  if (result < 0) return result;
  return set_return_value(call, call->result.statement);
}

int script::get_script_stack_level(sp_call_s* call) {
  int result = no_parameters(call);
  if (result < 0) return result;
  return set_return_value(call, call->result.call_depth - 1);
}

int script::get_unwind_function(sp_call_s* call) {
  int result = no_parameters(call);
  if (result < 0) return result;
  if (unwind_function[0] == 0) return log_refused(call, ERROR_EOD, SL_RESULT_STRING);
  return set_return_value(call, unwind_function, static_cast<int>(sizeof unwind_function) - 1);
}

int script::get_script_filename(sp_call_s* call) {
  int result = no_parameters(call);
  if (result < 0) return result;
  return set_return_value(call, file_path, PATH_SIZE - 1);
}

int script::get_script_folder(sp_call_s* call) {
  int result = no_parameters(call);
  if (result < 0) return result;
  std::string folder(PATH_SIZE, '\0');
  if (file_path[0] == 0 || file::get_path(file_path, folder.data(), PATH_SIZE) < 0) folder[0] = 0;
  return set_return_value(call, folder.c_str());
}

int script::get_script_parent(sp_call_s* call) {
  int result = no_parameters(call);
  if (result < 0) return result;
  return set_return_value(call, run_name, SL_RUN_NAME_SIZE - 1);
}

int script::get_script_line(sp_call_s* call) {
  int result = no_parameters(call);
  if (result < 0) return result;
  int line = 0;
  if (get_map_source_info(call->result.statement, &line, nullptr, nullptr) < 0) line = 0;
  return set_return_value(call, static_cast<uint32_t>(line));
}

int script::get_script_map_filename(sp_call_s* call) {
  int result = no_parameters(call);
  if (result < 0) return result;
  std::string name(SL_FILE_PATH_SIZE, '\0');
  int line = 0;
  if (get_map_source_info(call->result.statement, &line, name.data(), nullptr) < 0) name[0] = 0;
  return set_return_value(call, name.c_str());
}

int script::get_script_engine_version(sp_call_s* call) {
  int form = 0;
  int n = 0;
  int result = get_optional_parameter(call, &n, &form);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  return set_return_value(call, form == 0 ? engine_version() : ENGINE_BUILD_DATE);
}

// ---- Name, description and unwind function ----

// Copies the text parameter into a field; a text that fills the field is cut
// and gives ERROR_OVERFLOW.
int script::set_script_text_field(sp_call_s* call, char* field, int field_size) {
  char text[SCRIPT_TEXT_SIZE];
  int n = 0;
  int result = get_parameter(call, &n, text, sizeof text);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  size_t length = std::strlen(text);
  size_t kept = length < static_cast<size_t>(field_size) ? length : static_cast<size_t>(field_size) - 1;
  std::memcpy(field, text, kept);
  field[kept] = 0;
  if (length >= static_cast<size_t>(field_size)) return log_refused(call, ERROR_OVERFLOW, SL_RESULT_CODE);
  return set_return_value(call, static_cast<uint32_t>(length));
}

int script::set_script_name(sp_call_s* call) { return set_script_text_field(call, script_name, NAME_SIZE); }

int script::set_script_description(sp_call_s* call) {
  return set_script_text_field(call, description, DESCRIPTION_SIZE);
}

int script::set_unwind_function(sp_call_s* call) {
  char name[SCRIPT_TEXT_SIZE];
  int n = 0;
  int result = get_parameter(call, &n, name, sizeof name);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  if (std::strlen(name) >= sizeof unwind_function) return log_refused(call, ERROR_OVERFLOW, SL_RESULT_CODE);
  variable_pool* pool = global_pool();
  int index = pool ? pool->find(name) : -1;
  vp_entry_s* entry = index >= 0 ? pool->get_record(index) : nullptr;
  if (entry == nullptr || (entry->class_word & VP_CLASS_MASK) != VP_CLASS_FUNCTION || std::strcmp(entry->name, name) != 0)
    return log_refused(call, ERROR_EOD, SL_RESULT_CODE);
  if (entry->value.function.first_statement < 0) return log_refused(call, ERROR_CONTEXT, SL_RESULT_CODE);
  std::snprintf(unwind_function, sizeof unwind_function, "%s", name);
  return set_return_value(call, 0u);
}

// ---- The last error ----

int script::get_last_error(sp_call_s* call) {
  int result = no_parameters(call);
  if (result < 0) return result;
  return set_return_value(call, static_cast<uint32_t>(last_error_code));
}

int script::set_last_error(sp_call_s* call) {
  uint32_t code = 0;
  int n = 0;
  int result = get_parameter(call, &n, &code);
  if (result < 0) return result;
  last_error_code = static_cast<int32_t>(code);
  if (is_last_parameter(call, n)) return set_return_value(call, 0);
  char format[ERROR_TEXT_SIZE];
  if ((result = get_parameter(call, &n, format, sizeof format)) < 0) return result;
  char text[ERROR_TEXT_SIZE];
  if (is_last_parameter(call, n)) {
    std::memcpy(text, format, sizeof text);
  } else {
    result = format_parameters_to_string(format, call, &n, text, sizeof text);
    if (result == FORMAT_TRUNCATED) {
      log_error(call->result.statement, result);
      last_error_code = result;
      std::snprintf(text, sizeof text, "--error %08X--", static_cast<uint32_t>(result));
    } else if (result < 0) {
      return result;
    }
  }
  std::memcpy(last_error_text, text, sizeof last_error_text);
  return set_return_value(call, 0);
}

int script::get_last_error_message(sp_call_s* call) {
  int result = no_parameters(call);
  if (result < 0) return result;
  if (last_error_text[0]) return set_return_value(call, last_error_text, ERROR_TEXT_SIZE - 1);
  if (last_error_code >= 0) return set_return_value(call, "");
  char text[support::RESULT_TEXT_SIZE] = "";
  support::translate_formatted_error_code(last_error_code, text, 0);
  return set_return_value(call, text);
}

// Hands a kept log of the last child script to the handle table.
int script::take_kept_log(sp_call_s* call, std::unique_ptr<class log>* kept) {
  int result = no_parameters(call);
  if (result < 0) return result;
  if (call->result.result_type_fixed) return refuse_fixed_result(call, "must resolve to 'handle' type");
  if (*kept == nullptr) return log_refused(call, ERROR_EOD, SL_RESULT_HANDLE);
  result = register_object(kept->get(), SL_HANDLE_LOG, call->result.statement, 0);
  if (result < 0) return result;
  return set_return_value(call, static_cast<void*>(kept->release()));
}

int script::get_last_error_log(sp_call_s* call) { return take_kept_log(call, &functions.last_error_log); }

int script::get_last_default_log(sp_call_s* call) { return take_kept_log(call, &functions.last_default_log); }

int script::force_script_error(sp_call_s* call) {
  uint32_t code = 0;
  int n = 0;
  int result = get_parameter(call, &n, &code);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  if (static_cast<int32_t>(code) < 0) return static_cast<int32_t>(code);
  return log_refused(call, ERROR_RANGE, SL_RESULT_CODE);
}

// IsError (negative) and IsNotError share their reading of the value.
int script::is_error_common(sp_call_s* call, bool negative) {
  uint32_t type = get_parameter_base_type(call, 0);
  bool error = false;
  switch (type) {
    case SP_TYPE_END:
      error = static_cast<uint32_t>(last_error_code) > TOP_BYTE_LIMIT;
      break;
    case VP_BASE_INTEGER: {
      int32_t low = static_cast<int32_t>(call->parameter[0].integer_value);
      // IsError looks at the sign, IsNotError at the top byte.
      error = negative ? low < 0 : static_cast<uint32_t>(low) > TOP_BYTE_LIMIT;
      break;
    }
    case VP_BASE_ASTRING:
    case VP_BASE_WSTRING: {
      bool empty = call->parameter[0].string_length == 0;
      if (type == VP_BASE_ASTRING) {
        const char* text = working_pool()->get_string_pointer(call->parameter[0].string_index);
        empty = text == nullptr || text[0] == 0;
      } else {
        const char16_t* text = working_pool()->get_w_string_pointer(call->parameter[0].string_index);
        empty = text == nullptr || text[0] == 0;
      }
      error = empty && (negative ? last_error_code < 0 : static_cast<uint32_t>(last_error_code) > TOP_BYTE_LIMIT);
      break;
    }
    case VP_BASE_HANDLE: {
      intptr_t value = reinterpret_cast<intptr_t>(call->parameter[0].handle_value);
      error = value == 0 || value == -1;
      break;
    }
    default:
      return SP_ERROR_TYPE;
  }
  int result = check_last_parameter(call, type == SP_TYPE_END ? 0 : 1);
  if (result < 0) return result;
  return set_return_value(call, negative == error ? 1 : 0);
}

int script::is_error_(sp_call_s* call) { return is_error_common(call, true); }

int script::is_not_error_(sp_call_s* call) { return is_error_common(call, false); }

int script::is_cancel(sp_call_s* call) {
  uint64_t value = 0;
  int n = 0;
  int result = get_parameter(call, &n, &value);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  bool cancel = ((value >> 24) & 0xFF) == 0x82 || value == 2;
  return set_return_value(call, cancel ? 1 : 0);
}

int script::translate_formatted_error_code(sp_call_s* call) {
  int code = 0;
  int flags = 0;
  int n = 0;
  int result = get_parameter(call, &n, &code);
  if (result >= 0) result = get_optional_parameter(call, &n, &flags);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  char text[TRANSLATED_SIZE] = "";
  result = support::translate_formatted_error_code(code, text, flags);
  if (result < 0) set_last_error(result);
  return set_return_value(call, text);
}

int script::translate_script_error_code(sp_call_s* call) {
  int number = 0;
  int n = 0;
  int result = get_parameter(call, &n, &number);
  if (result >= 0) result = check_last_parameter(call, n);
  if (result < 0) return result;
  number &= 0xFFFF;
  char text[ERROR_TEXT_SIZE] = "";
  if (number < SCRIPT_MESSAGE_FIRST || number > SCRIPT_MESSAGE_LAST || get_script_error_message_text(number, text) < 0 ||
      text[0] == 0)
    return log_refused(call, ERROR_RANGE, SL_RESULT_STRING);
  return set_return_value(call, text);
}
