// The return statement: the value into the call's result block, its trace
// line and its check against the function's declared type.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {

// A value shown in a trace line: control characters as '.', wide
// characters above 255 as '?', cut at 93 characters with "...".
template <typename C>
void shown(char* out, const C* text) {
  int n = 0;
  for (; text && text[n] && n < 93; ++n) {
    uint32_t c = static_cast<uint32_t>(text[n]);
    out[n] = c < 32 ? '.' : c > 255 ? '?' : static_cast<char>(c);
  }
  out[n] = 0;
  if (text && text[n]) std::strcat(out, "...");
}

}  // namespace

void script::execute_trace_return(const sl_function_s* call) {
  if (trace_file == INVALID_HANDLE_VALUE) return;
  const sp_result_s& r = call->call.result;
  char text[128];
  switch (r.result_type) {
    case VP_BASE_INTEGER:
      trace_message("  Function %s returns int: %" PRId64 " (0x%" PRIX64 ")", call->name, r.integer_result,
                    static_cast<uint64_t>(r.integer_result));
      break;
    case VP_BASE_FLOAT:
      trace_message("  Function %s returns float: %f", call->name, r.float_result);
      break;
    case VP_BASE_ASTRING:
      shown(text, working->get_string_pointer(r.string_result_index));
      trace_message("  Function %s returns string: %s", call->name, text);
      break;
    case VP_BASE_WSTRING:
      shown(text, working->get_w_string_pointer(r.string_result_index));
      trace_message("  Function %s returns wstring: %s", call->name, text);
      break;
    case VP_BASE_HANDLE:
      std::snprintf(text, sizeof text, "0x%" PRIX64, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(r.handle_result)));
      trace_message("  Function %s returns handle: %s", call->name, text);
      break;
    default:
      break;
  }
}

// The error of a result that does not suit the declared type, or 0; an
// integer that does not fit the declared width is truncated with a warning.
int script::execute_check_return(sl_call_state_s& state) {
  sp_result_s& r = state.call->call.result;
  int declared = state.return_type;
  if (declared == 0) return 0;
  // The common case first: an int function returning an int it can hold.
  if (declared == VP_TYPE_INT && r.result_type == static_cast<uint32_t>(VP_BASE_INTEGER) &&
      r.integer_result >= INT32_MIN && r.integer_result <= 4294967295LL)
    return 0;
  if (declared == VP_TYPE_VOID) return r.result_type == 0 ? 0 : sl_execute::RETURN_FROM_VOID;
  int base = variable_pool::get_base_type(declared);
  uint32_t got = r.result_type;
  switch (base) {
    case VP_BASE_INTEGER:
      if (got != static_cast<uint32_t>(VP_BASE_INTEGER)) return sl_execute::RETURN_INTEGER;
      if (variable_pool::is_base_int_overflow(declared, r.integer_result)) {
        execute_warn_truncated(state.statement);
        r.integer_result = variable_pool::truncate_value(declared, r.integer_result);
      }
      return 0;
    case VP_BASE_FLOAT:
      return got == static_cast<uint32_t>(VP_BASE_FLOAT) ? 0 : sl_execute::RETURN_FLOAT;
    case VP_BASE_ASTRING:
    case VP_BASE_WSTRING:
      return got == static_cast<uint32_t>(base) ? 0 : sl_execute::RETURN_STRING;
    case VP_BASE_HANDLE:
      return got == static_cast<uint32_t>(VP_BASE_HANDLE) ? 0 : sl_execute::RETURN_HANDLE;
    case VP_BASE_CLUSTER:
      return got == static_cast<uint32_t>(VP_BASE_CLUSTER) ? 0 : sl_execute::RETURN_CLUSTER;
    default:
      return 0;
  }
}

int script::execute_return(sl_call_state_s& state) {
  // 1. Every for on the way out runs its initialiser again next time (a call
  // that started no for loop has none to clear).
  if (state.for_count > 0)
    for (int level = state.level; level >= 0; --level) execute_clear_for(state, state.blocks[level]);
  // 2.
  sp_result_s& r = state.call->call.result;
  const sl_statement_value_s& v = state.value;
  r.result_type_fixed = static_cast<int32_t>(v.type);
  r.result_type = v.type;
  r.integer_result = v.integer;
  r.date_result = v.date;
  r.float_result = v.real;
  r.string_result_index = v.string_position;
  r.string_result_length = v.string_length;
  r.handle_result = v.handle;
  bool text = v.type == static_cast<uint32_t>(VP_BASE_ASTRING) || v.type == static_cast<uint32_t>(VP_BASE_WSTRING);
  if (text && v.string_length <= 0) {
    if (v.type == static_cast<uint32_t>(VP_BASE_ASTRING)) {
      const char* s = working->get_string_pointer(v.string_position);
      r.string_result_length = s ? static_cast<int32_t>(std::strlen(s)) + 1 : 1;
    } else {
      const char16_t* s = working->get_w_string_pointer(v.string_position);
      int n = 0;
      while (s && s[n]) ++n;
      r.string_result_length = n + 1;
    }
  }
  // 3, 4. An int function's int that it can hold needs no check.
  if (trace_file != INVALID_HANDLE_VALUE) execute_trace_return(state.call);
  const bool plain = state.return_type == VP_TYPE_INT && v.type == static_cast<uint32_t>(VP_BASE_INTEGER) &&
                     v.integer >= INT32_MIN && v.integer <= 4294967295LL;
  int result = plain ? 0 : execute_check_return(state);
  if (result < 0) return execute_fail(state, state.statement, result);
  // 5.
  result = stack_pop();
  return result < 0 ? result : 0;
}
