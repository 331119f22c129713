// RunScript: another script file run to its end on the caller's thread in a
// script object of its own; the caller keeps the child's logs for the next
// GetLastErrorLog or GetLastDefaultLog.
#include <cstdio>
#include <cstring>
#include <memory>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/fn_general/script_functions_process.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

// Children run on the caller's thread and stack: a script that runs itself
// would otherwise exhaust the stack. Deeper nesting fails the statement.
constexpr int MAX_NESTED_CHILDREN = 16;
constexpr int STACK_DEPTH = static_cast<int>(0x800010B0u);

thread_local int nested_children = 0;

struct nesting_guard {
  nesting_guard() { ++nested_children; }
  ~nesting_guard() { --nested_children; }
};

// The arguments after the names into the block. The child runs while the
// caller waits, so strings point into the caller's pool.
int translate_arguments(script* s, sp_call_s* call, int n, sl_run_param_s* block) {
  for (int count = 0; s->get_parameter_base_type(call, n) != 0; ++n, ++count) {
    if (count == SL_RUN_PARAM_COUNT) return script_process::CODE_TOO_MANY_PARAMETERS;
    sl_run_param_entry_s& entry = block->entry[count];
    const sp_parameter_s& p = call->parameter[n];
    if (s->is_base_type_integer(call, n)) {
      entry.kind = SL_RUN_PARAM_INTEGER;
      entry.integer = p.integer_value;
    } else if (s->is_base_type_float(call, n)) {
      entry.kind = SL_RUN_PARAM_DOUBLE;
      entry.floating_point = p.float_value;
    } else if (s->is_base_type_astring(call, n)) {
      int at = n, error = 0;
      const char* text = s->get_parameter_as_astring(call, &at, &error);
      if (error < 0) return error;
      entry.kind = SL_RUN_PARAM_STRING;
      entry.string = text;
      entry.length = static_cast<int32_t>(std::strlen(text));
    }
  }
  return 0;
}

// A reported failure: the code is both the last error and the result.
int report(script* s, sp_call_s* call, int code) {
  s->set_last_error(code);
  return s->set_return_value(call, static_cast<uint32_t>(code));
}

}  // namespace

int script::run_script(sp_call_s* call) {
  if (nested_children >= MAX_NESTED_CHILDREN) return STACK_DEPTH;
  auto child = std::make_unique<script>();
  xStringPool source("cx:RunScript");
  char name[SL_PATH_PARAMETER_SIZE];
  char entry[script_process::FUNCTION_PARAMETER_SIZE] = "";
  int n = 0;
  int code = get_parameter(call, &n, name, SL_PATH_PARAMETER_SIZE);
  if (code < 0) return code;
  if (get_parameter_base_type(call, n) != 0 && (code = get_parameter(call, &n, entry, script_process::FUNCTION_PARAMETER_SIZE)) < 0)
    return code;
  auto parameters = std::make_unique<sl_run_param_s>();
  if ((code = translate_arguments(this, call, n, parameters.get())) < 0) return code;
  char file[SL_PATH_PARAMETER_SIZE];
  if ((code = script_process::resolve_script_file(this, name, file)) < 0) return report(this, call, code);
  if ((code = source.append_from_file(file, script_process::SCRIPT_FILE_READ_MODE)) < 0) return report(this, call, code);

  auto request = std::make_unique<sl_run_s>();
  std::snprintf(request->run_name, sizeof request->run_name, "RunScript");
  request->file_name = file;
  request->source = &source;
  request->entry = entry[0] ? entry : nullptr;
  request->parameters = parameters.get();
  request->allow_break = (run_flags & RF_ALLOW_BREAK) ? 1 : 0;
  int result = 0;
  {
    nesting_guard nested;
    result = child->run(request.get());
  }

  functions.last_error_log.reset(child->take_error_log());
  functions.last_default_log.reset(child->take_default_output_log());
  if (result < 0) {
    char text[ERROR_TEXT_SIZE] = "";
    if (get_script_error_message_text(result & 0xFFFF, text) < 0) text[0] = 0;
    set_last_error("%s", text);
    return report(this, call, result);
  }
  const sl_run_return_s& value = request->return_block;
  return set_return_value(call, value.type == SL_TYPE_INTEGER ? value.integer : int64_t{0});
}
