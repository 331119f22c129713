// Return values of script functions: numbers and handles kept in the call
// record's result block, strings put into the script's working pool.
#include <cstring>
#include <new>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_text_sink.h"
#include "FrameWork/Support/strings/ansi_case_table.h"
#include "FrameWork/Support/core/string_pool.h"

thread_local constinit sl_text_sink_s sl_text_sink{nullptr, nullptr, false};

// A result that the executor fixed must not be replaced by another type.
int script::refuse_fixed_result(sp_call_s* call, const char* detail) {
  (void)call;
  set_parameter_error(-1, "%s", detail);
  return SP_ERROR_RESULT_TYPE;
}

namespace {

int set_integer(sp_call_s* call, int64_t value) {
  call->result.result_type = VP_BASE_INTEGER;
  call->result.integer_result = value;
  return 0;
}

}  // namespace

int script::set_return_value(sp_call_s* call, int value) {
  if (call == nullptr) return ERROR_PARAMETER;
  if (call->result.result_type_fixed) return refuse_fixed_result(call, "must resolve to be 'int' type");
  return set_integer(call, value);
}

int script::set_return_value(sp_call_s* call, uint32_t value) {
  if (call == nullptr) return ERROR_PARAMETER;
  if (call->result.result_type_fixed) return refuse_fixed_result(call, "must resolve to be 'unsigned int' type");
  return set_integer(call, static_cast<int64_t>(value));
}

int script::set_return_code_value(sp_call_s* call, int value) {
  return set_return_value(call, static_cast<uint32_t>(value));
}

int script::set_return_value(sp_call_s* call, uint64_t value) {
  if (call == nullptr) return ERROR_PARAMETER;
  if (call->result.result_type_fixed) return refuse_fixed_result(call, "must resolve to be 'unsigned int' type");
  return set_integer(call, static_cast<int64_t>(value));
}

int script::set_return_value(sp_call_s* call, int64_t value) {
  if (call == nullptr) return ERROR_PARAMETER;
  if (call->result.result_type_fixed) return refuse_fixed_result(call, "must resolve to be 'int' type");
  return set_integer(call, value);
}

int script::set_return_value(sp_call_s* call, double value) {
  if (call == nullptr) return ERROR_PARAMETER;
  if (call->result.result_type_fixed) return refuse_fixed_result(call, "must resolve to be 'float' type");
  call->result.result_type = VP_BASE_FLOAT;
  call->result.float_result = value;
  return 0;
}

int script::set_return_value(sp_call_s* call, void* value) {
  if (call == nullptr) return ERROR_PARAMETER;
  if (call->result.result_type_fixed) return refuse_fixed_result(call, "must resolve to 'handle' type");
  call->result.result_type = VP_BASE_HANDLE;
  call->result.handle_result = value;
  return 0;
}

int script::set_return_value(sp_call_s* call, FILETIME value) {
  if (call == nullptr) return ERROR_PARAMETER;
  if (call->result.result_type_fixed) return refuse_fixed_result(call, "must resolve to be 'unsigned int' type");
  uint64_t whole = (static_cast<uint64_t>(value.dwHighDateTime) << 32) | value.dwLowDateTime;
  return set_integer(call, static_cast<int64_t>(whole));
}

// ---- Strings ----

// The result of putting a string result into the pool: a memory failure is
// logged at the calling statement and comes back marked as logged.
int script::put_string_result(sp_call_s* call, int result, int offset, int length) {
  if (result < 0) return call_pool_error(call, result);
  call->result.string_result_index = offset;
  call->result.string_result_length = length;
  return 0;
}

namespace {

// A measured ANSI text as the call's result: taken by the call site that
// stores it (script_text_sink.h), else put into the working pool. A memory
// failure comes back as its code, for the setter to log. (In line in each
// setter, so that each keeps its whole way where it lies.)
[[gnu::always_inline]] inline int put_measured(xStringPool* pool, sp_call_s* call, const char* text, size_t length) {
  call->result.result_type = VP_BASE_ASTRING;
  if (sl_text_sink.call == call) {
    // (A text the process's memory cannot hold there is the working pool's
    // memory error, as when the pool cannot grow for it.)
    try {
      sl_text_sink.into->assign(text, length);
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
    sl_text_sink.taken = true;
    call->result.string_result_index = 0;
    call->result.string_result_length = static_cast<int>(length);
    return 0;
  }
  int offset = 0;
  const int result = pool->put_string(text, static_cast<int>(length), &offset);
  if (result < 0) [[unlikely]] return result;
  call->result.string_result_index = offset;
  call->result.string_result_length = static_cast<int>(length);
  return 0;
}

}  // namespace

int script::set_return_measured(sp_call_s* call, const char* text, size_t length) {
  if (call == nullptr) [[unlikely]] return ERROR_PARAMETER;
  if (call->result.result_type_fixed) [[unlikely]] return 0;
  const int result = put_measured(working_pool(), call, text, length);
  return result < 0 ? call_pool_error(call, result) : 0;
}

int script::set_return_mapped(sp_call_s* call, const char* text, size_t length, const unsigned char* map) {
  if (call == nullptr) [[unlikely]] return ERROR_PARAMETER;
  if (call->result.result_type_fixed) [[unlikely]] return 0;
  xStringPool* const pool = working_pool();
  const int result = put_measured(pool, call, text, length);
  if (result < 0) [[unlikely]] return call_pool_error(call, result);
  // (Where put_measured left it: the site's buffer, or the working pool.)
  char* const placed = sl_text_sink.call == call && sl_text_sink.taken
                           ? sl_text_sink.into->data()
                           : pool->get_string_pointer(call->result.string_result_index);
  if (placed != nullptr) xString::map_case(placed, placed, length, map);
  return 0;
}

int script::set_return_value(sp_call_s* call, const char* text) {
  if (call == nullptr) return ERROR_PARAMETER;
  if (call->result.result_type_fixed) return 0;
  if (text == nullptr) text = "";
  const int result = put_measured(working_pool(), call, text, std::strlen(text));
  return result < 0 ? call_pool_error(call, result) : 0;
}

int script::set_return_value(sp_call_s* call, const char* text, int length) {
  if (call == nullptr) return ERROR_PARAMETER;
  if (call->result.result_type_fixed) return 0;
  if (text == nullptr) text = "";
  // The count never reaches past the text's terminator.
  const size_t measured = length < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(length));
  const int result = put_measured(working_pool(), call, text, measured);
  return result < 0 ? call_pool_error(call, result) : 0;
}

int script::set_return_value(sp_call_s* call, const wchar16* text) {
  if (call == nullptr) return ERROR_PARAMETER;
  if (call->result.result_type_fixed) return 0;
  if (text == nullptr) text = u"";
  int length = 0;
  while (text[length]) ++length;
  call->result.result_type = VP_BASE_WSTRING;
  int offset = 0;
  int result = working_pool()->put_w_string(text, length, &offset);
  return put_string_result(call, result, offset, length);
}
