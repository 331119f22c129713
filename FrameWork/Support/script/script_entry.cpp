// The entry run of a script: the declaration pass of the first run, the
// choice of the entry function, its arguments, the run through the executor
// and the entry's value handed back in the return block.
#include <cstdio>
#include <cstring>
#include <memory>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "Platform/clock.h"

namespace {

// Takes a compiled script from its statement map to a finished run. run_entry makes the
// declaration pass unless RF_LOADED is set, lets entry_select fill a call block, puts the
// arguments into it, runs it through function and copies the result out. The pass must come first,
// because entry_select relies on the functions it declares and on the counts and implied entry it
// leaves in execute. Errors are negative codes, and the ERROR_REPORTED bit marks one that is
// already logged so that it is not logged twice.
constexpr uint32_t DECLARED_NOW = 0x0B000000u;
// Works together with SL_RUN_PARAM_COUNT in the loop below: the smaller of the two ends it, and
// entries beyond are not read.
constexpr int MAX_ARGUMENTS = 31;

}  // namespace

// Steps 7 and 8 of the first run: count the statements, declare the globals
// and find the implied entry.
int script::entry_declare_pass() {
  tick_execute_start = platform::tick_count_ms();
  // Statement 0 is a valid place, so "none found" has to be -1, and the later tests ask for < 0 or
  // >= 0.
  execute.implied_entry = -1;
  execute.first_function = -1;
  execute.executable_count = execute.declaration_count = execute.function_count = 0;
  bool warned = false;
  int count = program.epm.count();
  for (int n = 0; n < count; ++n) {
    uint32_t word = program.epm.at(n)->word;
    uint32_t kind = word & SEP_KIND_MASK;
    if (kind == 0 || (word & SEP_SKIP_MASK)) continue;
    if (kind == SEP_DECLARATION) {
      // The constant carries kind bits too, so both sides are masked down to the sub-kind before
      // they are compared.
      if ((word & SEP_SUBKIND_MASK) == (SEP_DECLARATION_FUNCTION & SEP_SUBKIND_MASK)) {
        ++execute.function_count;
        if (execute.first_function < 0) execute.first_function = n;
      } else {
        ++execute.declaration_count;
      }
      // A test for any shared bit, not for equality. With the sub-kind in the bits from 24,
      // functions (1), prototypes (2) and globals (3) match the mask, while a local (4) shares no
      // bit with it and is not declared in this pass.
      if (word & DECLARED_NOW) {
        int result = process_declaration(n, globals.get());
        if (result < 0) {
          // Logs the error only if process_declaration has not done so, then returns it marked, so
          // the caller stays silent.
          if (!(result & ERROR_REPORTED)) log_error(n, result);
          return result | ERROR_REPORTED;
        }
      }
      continue;
    }
    ++execute.executable_count;
    // Statements inside a block count as executable but cannot be an implied entry.
    if ((word & SEP_DEPTH_MASK) != 0) continue;
    // Only top-level code ahead of the first function can become the implied entry. With a global
    // at 0, an expression at 1 and a function at 2, the entry is 1; an expression at top level
    // after the function is warned about instead, once for the whole pass.
    if (execute.first_function < 0) {
      if (execute.implied_entry < 0) execute.implied_entry = n;
    } else if (!warned) {
      log_error(n, sl_execute::GLOBALS_NEVER_RUN);
      run_flags |= RF_START_WARNING;
      warned = true;
    }
  }
  return 0;
}

int script::run_initialize() {
  int result = entry_declare_pass();
  if (result < 0) return result;
  // Set only after the pass succeeded, so after a failure the next run_entry makes the pass again.
  run_flags |= RF_LOADED;
  return 0;
}

// Copies the caller's list into the call's parameter slots: texts go to the working pool and the
// slot keeps their offset and length, numbers and handles go into the slot itself. A null list is
// no error and leaves the slots as they are.
int script::run_translate_parameters(const sl_run_param_s* parameters, sp_call_s* call) {
  if (call == nullptr) return ERROR_PARAMETER;
  if (parameters == nullptr) return 0;
  // Each argument is stored as its own terminated text, so one never runs
  // into the next.
  if (working->get_pool_size() <= 0 && working->put_string("--") < 0) return sl_execute::WORKING_POOL_MEMORY;
  for (int n = 0; n < MAX_ARGUMENTS && n < SL_RUN_PARAM_COUNT; ++n) {
    const sl_run_param_entry_s& entry = parameters->entry[n];
    // The end entry closes the list, and the slots behind it keep the zeros run_entry gave them.
    if (entry.kind == SL_RUN_PARAM_END) break;
    sp_parameter_s& slot = call->parameter[n];
    std::memset(&slot, 0, sizeof slot);
    int result = 0, offset = 0;
    switch (entry.kind) {
      case SL_RUN_PARAM_STRING: {
        if (entry.string == nullptr) {
          mb::internal("script::run_translate_parameters", 1, ERROR_CONDITION);
          return ERROR_CONDITION;
        }
        // A length of zero or less means "measure it", so the text must then be terminated.
        int length = entry.length > 0 ? entry.length : static_cast<int>(std::strlen(entry.string));
        result = working->put_string(entry.string, length, &offset);
        slot.type = VP_BASE_ASTRING;
        slot.string_length = length;
        break;
      }
      case SL_RUN_PARAM_WIDE_STRING: {
        if (entry.wide_string == nullptr) {
          mb::internal("script::run_translate_parameters", 2, ERROR_CONDITION);
          return ERROR_CONDITION;
        }
        int length = entry.length;
        // The same rule as for the narrow string, counted in characters up to the zero one.
        if (length <= 0)
          for (length = 0; entry.wide_string[length]; ++length) {
          }
        result = working->put_w_string(reinterpret_cast<const char16_t*>(entry.wide_string), length, &offset);
        slot.type = VP_BASE_WSTRING;
        slot.string_length = length;
        break;
      }
      case SL_RUN_PARAM_INTEGER:
        slot.type = VP_BASE_INTEGER;
        slot.integer_value = entry.integer;
        break;
      case SL_RUN_PARAM_DOUBLE:
        slot.type = VP_BASE_FLOAT;
        slot.float_value = entry.floating_point;
        break;
      case SL_RUN_PARAM_HANDLE:
        slot.type = VP_BASE_HANDLE;
        slot.handle_value = entry.handle;
        break;
      default:
        mb::internal("script::run_translate_parameters", 3, ERROR_CONDITION);
        return ERROR_CONDITION;
    }
    // One test serves all kinds: only the string cases change result and offset, so for the others
    // both are still 0 here.
    if (result < 0) return sl_execute::WORKING_POOL_MEMORY;
    slot.string_index = offset;
  }
  return 0;
}

// Step 12: the entry function, or the implied entry. 1 when there is
// nothing to run.
int script::entry_select(const char* entry, sl_function_s* call) {
  const char* name = entry;
  int index = ERROR_EOD;
  if (name != nullptr && name[0]) {
    // A name given by the caller has no fallback; if it is missing, neither "main" nor the implied
    // entry is tried.
    index = globals->find(name);
    if (index < 0) {
      set_extended_error_data("['%s']", name);
      return sl_execute::ENTRY_NOT_FOUND;
    }
  } else {
    name = "main";
    index = globals->find(name);
    // name moves along with the search, so the messages and the call block below show the name
    // that was really looked up.
    if (index < 0) index = globals->find(name = "entry");
  }
  if (index >= 0) {
    vp_entry_s* record = globals->get_record(index);
    // The pool holds more than functions, so a variable named "main" is found too and must be
    // refused here.
    if ((record->class_word & VP_CLASS_MASK) != VP_CLASS_FUNCTION) {
      set_extended_error_data("['%s']", name);
      return sl_execute::NOT_A_FUNCTION;
    }
    // A function record can exist without a first statement; there is nothing to start at, so it
    // is answered like a missing name.
    if (record->value.function.first_statement < 0) {
      set_extended_error_data("['%s']", name);
      return sl_execute::ENTRY_NOT_FOUND;
    }
    // Depth 1 marks a real function and depth 0 the implied entry; run_entry passes arguments only
    // when it is not 0.
    call->depth = 1;
    call->first_statement = record->value.function.first_statement;
    std::snprintf(call->name, sizeof call->name, "%s", name);
    // A function was chosen, so the top-level statements found by the pass will not run. This is a
    // warning, logged at the first of them.
    if (execute.implied_entry >= 0) {
      log_error(execute.implied_entry, sl_execute::GLOBALS_NEVER_RUN);
      run_flags |= RF_START_WARNING;
    }
    return 0;
  }
  if (execute.implied_entry >= 0) {
    call->depth = 0;
    call->first_statement = execute.implied_entry;
    std::snprintf(call->name, sizeof call->name, "%s", SL_IMPLIED_ENTRY_NAME);
    return 0;
  }
  // No executable statement at all is only a warning, and the 1 makes run_entry return success.
  if (execute.executable_count == 0) {
    log_error(-1, -1, sl_execute::NOTHING_TO_RUN);
    run_flags |= RF_START_WARNING;
    return 1;
  }
  // Reached when code exists only inside functions and none is named "main" or "entry". The code
  // is logged with the ERROR_REPORTED bit cleared, then returned as the constant stands.
  log_error(-1, -1, sl_execute::NO_ENTRY & ~ERROR_REPORTED);
  return sl_execute::NO_ENTRY;
}

// Step 16: the entry's value into the return block, in the type it asks for.
int script::entry_fill_return(int, sl_function_s* call, sl_run_return_s* block) {
  if (block == nullptr) return 0;
  const sp_result_s& r = call->call.result;
  // A block type of 0 accepts whatever type the entry returned. The type is written back so that
  // the caller knows which member to read.
  uint32_t type = block->type ? block->type : r.result_type;
  block->type = type;
  switch (type) {
    case SL_TYPE_INTEGER:
      block->integer = r.integer_result;
      break;
    case SL_TYPE_FLOAT:
      block->floating_point = r.float_result;
      break;
    case SL_TYPE_STRING:
      // A result of another type is not converted to text; the caller gets null.
      block->string = r.result_type == SL_TYPE_STRING ? working->get_string_pointer(r.string_result_index) : nullptr;
      break;
    case SL_TYPE_HANDLE:
      block->handle = r.handle_result;
      break;
    default:
      break;
  }
  return 0;
}

int script::run_entry(const char* entry, sl_run_param_s* parameters, sl_run_return_s* result) {
  if (!(run_flags & RF_LOADED)) {
    // A failed pass ends the run here with its own code, before any trace line is written.
    int declared = run_initialize();
    if (declared < 0) return declared;
  }
  // 10.
  if (entry != nullptr && entry[0])
    trace_message("Script Engine Entry: %s  Parent: %s", entry, run_name);
  else
    trace_message("Script Engine Entry: (default)  Parent: %s", run_name);
  trace_message("    --Tick--     ms  File  Line Depth  :: ^  Statement");
  trace_message("%s", std::string(106, '-').c_str());
  // 11, 12.
  program.stack_depth = 0;
  auto call = std::make_unique<sl_function_s>();
  // Zeroes the whole block, which entry_select and run_translate_parameters then fill only in
  // part.
  std::memset(call.get(), 0, sizeof *call);
  int selected = entry_select(entry, call.get());
  if (selected < 0) return selected;
  // Nothing to run counts as success, and the caller's return block is left untouched.
  if (selected > 0) return 0;
  if (call->depth != 0) {
    int translated = run_translate_parameters(static_cast<const sl_run_param_s*>(parameters), &call->call);
    if (translated < 0) {
      // A severe error goes back as it is, without a log entry; any other is logged at the entry's
      // first statement and marked as reported.
      if (IsSevere(translated)) return translated;
      log_error(call->first_statement, translated);
      return translated | ERROR_REPORTED;
    }
  }
  // 13.
  if (compile_only) return 0;
  call->debug_mode[0] = static_cast<uint8_t>(execute.debug_option & 0xFF);
  // 14.
  int code = function(call.get());
  trace_message("Script Engine Exit: 0x%08X", static_cast<uint32_t>(code));
  // 15.
  if (code < 0) {
    // A severe error ended the run unlogged (its report was the internal
    // error box); one line in the error log keeps the run from passing for
    // a clean one.
    if (IsSevere(code)) {
      if (!(code & ERROR_REPORTED)) log_error(-1, -1, code);
      return code;
    }
    if (!(code & ERROR_REPORTED)) log_error(-1, -1, code);
    // The reported bit is added before the bias is removed, so the caller receives a code marked
    // as logged whichever place logged it.
    return remove_error_code_resource_bias(code | ERROR_REPORTED);
  }
  // 16.
  return entry_fill_return(code, call.get(), result);
}
