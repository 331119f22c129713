// Entering a script function: the call stack, the working pool's first
// string, the local frame with its names, the arguments bound to the
// parameters and the body's local declarations.
#include <cstddef>
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_frames.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "Platform/clock.h"

namespace {

// A shown string value: control characters as '.', cut with "...".
void shown_text(char* out, int size, const char* text, int limit) {
  int n = 0;
  for (; text[n] && n < limit && n < size - 4; ++n) {
    unsigned char c = static_cast<unsigned char>(text[n]);
    out[n] = c < 32 ? '.' : static_cast<char>(c);
  }
  out[n] = 0;
  if (text[n]) std::strcat(out, "...");
}

void shown_wide(char* out, int size, const char16_t* text, int limit) {
  int n = 0;
  for (; text[n] && n < limit && n < size - 4; ++n) {
    char16_t c = text[n];
    out[n] = c < 32 ? '.' : c > 255 ? '?' : static_cast<char>(c);
  }
  out[n] = 0;
  if (text[n]) std::strcat(out, "...");
}

}  // namespace

int script::execute_enter(sl_call_state_s& state, variable_local& frame, int entry) {
  sl_function_s* call = state.call;
  // 1. The call stack.
  int result = stack_push(call, call->name);
  if (result < 0) return result;
  // 2.
  if (trace_file != INVALID_HANDLE_VALUE) {
    if (call->name[0]) {
      trace_message("Function Entry: %s", call->name);
    } else {
      const sl_statement_s* first = program.epm.at(call->first_statement);
      trace_message("Function Direct Entry: %d", first ? first->line : -1);
    }
  }
  // 3. Position 0 of the working pool never holds a temporary string.
  if (working->get_pool_size() <= 0) {
    result = working->append_string("---");
    if (result < 0) {
      int code = result == ERROR_MEMORY ? sl_execute::WORKING_POOL_MEMORY : result;
      if (code == sl_execute::WORKING_POOL_MEMORY) {
        log_error(call->first_statement, code);
        code |= ERROR_REPORTED;
      }
      return code;
    }
  }
  // 4.
  // Only the break poll reads it (the pragma that allows breaks is read
  // before the run starts): a call that cannot poll skips the clock.
  state.last_notify = (run_flags & RF_ALLOW_BREAK) ? platform::tick_count_ms() : 0;
  if (call->debug_mode[0] && !call->debug_mode[1]) call->debug_mode[1] = call->debug_mode[0];
  // 5. The declared return type.
  state.function_entry = entry;
  const vp_entry_s* function_record = entry >= 0 ? globals->get_record(entry) : nullptr;
  int type = function_record != nullptr ? static_cast<int>(function_record->native_type) : 0;
  state.return_type = type > 0 ? type : 0;
  // 6. A real function gets its frame, arguments and locals.
  const sl_statement_s* declaration = program.epm.at(call->first_statement);
  if (call->depth != 0) {
    // After the first call the frame starts from the function's image: its
    // local names with the parameters typed, made by that call.
    const sl_statement_plan_s* plan = sl_bound::plan_of(*this, call->first_statement);
    const bool imaged = plan != nullptr && plan->locals_ready;
    // With the body's declarations made in the image there is nothing to
    // declare (a trace names the declarations, so it declares them).
    const bool declared = imaged && plan->body_image == sl_statement_plan_s::BODY_IMAGE_READY &&
                          trace_file == INVALID_HANDLE_VALUE;
    const std::vector<vp_entry_s>* image =
        imaged ? (declared ? &plan->images().body_entries : &plan->images().local_entries) : nullptr;
    result = imaged ? frame.initialize(frame_list(), &frames.first_free, image->data(), static_cast<int>(image->size()))
                    : frame.initialize(frame_list(), &frames.first_free);
    if (result < 0) return result;
    frame.pool->owner = this;
    state.frame = &frame;
    if (declared && !plan->images().body_arrays.empty()) {
      result = make_local_arrays(frame.pool, plan->images().body_arrays);
      if (result < 0) return result;
    }
    if (declaration == nullptr) {
      mb::internal("script::function", 1, ERROR_CONDITION);
      return ERROR_CONDITION;
    }
    if (!imaged && declaration->local_names > 0) {
      const char* names = literal_pool()->get_string_pointer(declaration->local_names);
      if (names != nullptr) {
        result = frame.pool->import_names(names);
        if (result < 0) return result;
      }
    }
    if (!imaged || !execute_bind_integers(state, *plan, &result)) result = execute_bind_arguments(state, !imaged);
    if (result < 0) return result;
    // A body without declarations that ends has nothing to declare. (Binding
    // makes no plan once the image is kept: the plan has not moved.)
    const sl_statement_plan_s* body = imaged ? plan : sl_bound::plan_of(*this, call->first_statement);
    if (!declared && (body == nullptr || !body->body_ready || !body->images().body_declarations.empty() ||
                      body->body_end < 0 || trace_file != INVALID_HANDLE_VALUE)) {
      result = execute_declare_locals(state);
      if (result < 0) return result;
    }
  }
  // 7.
  state.level = call->depth != 0 ? 1 : 0;
  state.statement = call->first_statement;
  state.previous = call->first_statement;
  // A function's declaration statement is passed by at once (the loop would
  // pass it by without a trace line, a debugger stop or a ring entry).
  if (call->depth != 0 && declaration != nullptr && (declaration->word & SEP_KIND_MASK) == SEP_DECLARATION)
    ++state.statement;
  return 0;
}

// The common call after a function's first, taken whole or not at all:
// the frame from the function's image, every argument an integer or a text
// for a parameter, no more and no fewer, and a body that declares nothing. The
// steps are execute_enter's less those that have nothing to do then (no
// trace, the working pool's first string in place, no locals to declare).
// The function's plan when taken, with the entry's outcome in *result;
// null, with nothing done, for any other call.
const sl_statement_plan_s* script::execute_enter_imaged(sl_call_state_s& state, variable_local& frame, int entry,
                                                        int* result) {
  sl_function_s* call = state.call;
  if (call->depth == 0 || trace_file != INVALID_HANDLE_VALUE || working->get_pool_size() <= 0) return nullptr;
  const sl_statement_plan_s* found = sl_bound::plan_of(*this, call->first_statement);
  if (found == nullptr) return nullptr;
  const sl_statement_plan_s& plan = *found;
  const int count = plan.parameter_count;
  if (!plan.locals_ready || !plan.body_ready || plan.body_end < 0) return nullptr;
  // The image with the body declared, or the first image for a body that declares nothing.
  const sl_frame_images_s& images = plan.images();
  const std::vector<vp_entry_s>* image = images.body_declarations.empty() ? &images.local_entries
                                         : plan.body_image == sl_statement_plan_s::BODY_IMAGE_READY
                                             ? &images.body_entries
                                             : nullptr;
  if (image == nullptr || count >= SP_PARAMETER_SLOTS || size_t(count) > image->size()) return nullptr;
  const sp_parameter_s* slots = call->call.parameter;
  // Integer and text arguments, no more and no fewer: none of them an
  // array passed whole, which binding refuses. (The end mark last: a call
  // of fewer arguments stops at its own, and the slots past it are not
  // written.)
  bool texts = false;
  for (int i = 0; i < count; ++i) {
    const sp_parameter_s& slot = slots[i];
    if (slot.type == VP_BASE_INTEGER && !(slot.kind & SP_KIND_ARRAY)) continue;
    if (slot.type != VP_BASE_ASTRING) return nullptr;
    if ((slot.kind & SP_KIND_VARIABLE) && (slot.kind & SP_KIND_ARRAY) && slot.pool != nullptr &&
        slot.pool->get_array_axes(slot.variable_index) != slot.subscript.count)
      return nullptr;
    texts = true;
  }
  if (slots[count].type != SP_TYPE_END) return nullptr;
  const vp_entry_s* function_record = entry >= 0 ? globals->get_record(entry) : nullptr;
  const sl_statement_s* declaration = program.epm.at(call->first_statement);
  if (function_record == nullptr || (function_record->class_word & VP_CLASS_MASK) < VP_CLASS_FUNCTION ||
      function_record->value.function.first_statement != call->first_statement || declaration == nullptr)
    return nullptr;
  *result = stack_push(call, call->name);
  if (*result < 0) return found;
  state.last_notify = (run_flags & RF_ALLOW_BREAK) ? platform::tick_count_ms() : 0;
  if (call->debug_mode[0] && !call->debug_mode[1]) call->debug_mode[1] = call->debug_mode[0];
  state.function_entry = entry;
  const int type = static_cast<int>(function_record->native_type);
  state.return_type = type > 0 ? type : 0;
  *result = frame.initialize(frame_list(), &frames.first_free, image->data(), static_cast<int>(image->size()));
  if (*result < 0) return found;
  frame.pool->owner = this;
  state.frame = &frame;
  if (image == &images.body_entries && !images.body_arrays.empty()) {
    *result = make_local_arrays(frame.pool, images.body_arrays);
    if (*result < 0) return found;
  }
  variable_pool* locals = frame.pool;
  for (int i = 0; i < count; ++i) {
    // A text is stored as binding stores it (no trace is on).
    *result = texts && slots[i].type == VP_BASE_ASTRING ? execute_store_argument(state, i, slots[i])
                                                         : locals->store_integer(i, slots[i].integer_value);
    if (*result < 0) return found;
  }
  *result = 0;
  state.level = 1;
  state.statement = call->first_statement;
  state.previous = call->first_statement;
  if ((declaration->word & SEP_KIND_MASK) == SEP_DECLARATION) ++state.statement;
  return found;
}

// The function's frame image, once its parameters are typed: later calls
// copy it instead of parsing the names and typing the parameters again.
void script::execute_keep_frame_image(sl_call_state_s& state) {
  if (sl_bound::plan_of(*this, state.call->first_statement) == nullptr) return;
  sl_statement_plan_s& plan = execute.bound->plans[size_t(state.call->first_statement)];
  variable_pool* locals = state.frame->pool;
  const int count = locals->get_entry_count();
  std::vector<vp_entry_s>& image = plan.images_made().local_entries;
  image.clear();
  for (int n = 0; n < count; ++n) image.push_back(*locals->get_record(n));
  const vp_entry_s* function_entry = globals->get_record(state.function_entry);
  const vp_function_value_s& shape = function_entry->value.function;
  plan.parameter_count = shape.term_count > 0 && globals->get_term_list(shape.term_offset) != nullptr ? shape.term_count : 0;
  plan.locals_ready = true;
}

// The function's image with its body declared, taken after a call that
// started from the first image (or made it) has declared the body: kept
// when every declaration is plain and left the declared entries holding no
// value, so that copying them is all a later call's declarations would do.
// The parameters keep the first image's entries (this call's arguments are
// stored in its own). A local array declared with literal sizes or none is
// kept as its declaration typed it, holding nothing, with its shape: each
// frame made from the image makes it afresh (make_local_arrays).
void script::execute_keep_body_image(sl_call_state_s& state, sl_statement_plan_s& plan) {
  plan.body_image = sl_statement_plan_s::BODY_IMAGE_NONE;
  plan.images_made().body_arrays.clear();
  plan.images_made().arrays_made_bytes = 0;
  if (!plan.locals_ready || !plan.body_ready || plan.body_end < 0) return;
  std::vector<sl_local_array_s> arrays;
  for (int n : plan.images().body_declarations)
    if (!process_declaration_shapes(n, &arrays)) return;
  variable_pool* locals = state.frame->pool;
  const int count = locals->get_entry_count();
  const int parameters = plan.parameter_count;
  if (size_t(count) != plan.images().local_entries.size() || parameters < 0 || parameters > count) return;
  std::vector<vp_entry_s> image(plan.images().local_entries);
  uint64_t declared_arrays = 0;
  for (const sl_local_array_s& array : arrays) {
    const vp_entry_s* entry = array.index >= parameters && array.index < count && array.index < 64
                                  ? locals->get_record(array.index)
                                  : nullptr;
    if (entry == nullptr || (entry->class_word & VP_CLASS_MASK) != VP_CLASS_ARRAY ||
        (entry->value.array.axis_byte & VP_AXIS_COUNT_MASK) != array.shape.count ||
        (declared_arrays >> array.index) & 1)
      return;
    declared_arrays |= uint64_t(1) << array.index;
  }
  for (int n = parameters; n < count; ++n) {
    const vp_entry_s* entry = locals->get_record(n);
    const uint32_t storage = entry->class_word & VP_CLASS_MASK;
    if (n < 64 && ((declared_arrays >> n) & 1)) {
      // (An array of no storage and no size until it is made.)
      vp_entry_s empty = *entry;
      std::memset(&empty.value, 0, sizeof empty.value);
      empty.value.array.axis_byte = entry->value.array.axis_byte & VP_AXIS_COUNT_MASK;
      image[size_t(n)] = empty;
      continue;
    }
    if (storage == VP_CLASS_ARRAY || storage >= VP_CLASS_OBJECT) return;
    for (uint8_t byte : entry->value.bytes)
      if (byte != 0) return;
    image[size_t(n)] = *entry;
  }
  sl_frame_images_s& kept = plan.images_made();
  kept.body_entries = std::move(image);
  kept.body_arrays = std::move(arrays);
  kept.arrays_made_bytes = 0;
  plan.body_image = sl_statement_plan_s::BODY_IMAGE_READY;
}

// The common call: every argument an integer for a
// parameter of the frame, no more and no fewer, no trace. Each is stored as
// execute_bind_arguments stores it; anything else (false) is its to bind.
bool script::execute_bind_integers(sl_call_state_s& state, const sl_statement_plan_s& plan, int* result) {
  const int count = plan.parameter_count;
  const sp_parameter_s* slots = state.call->call.parameter;
  variable_pool* locals = state.frame->pool;
  const vp_entry_s* function_entry = state.function_entry >= 0 ? globals->get_record(state.function_entry) : nullptr;
  if (function_entry == nullptr || (function_entry->class_word & VP_CLASS_MASK) < VP_CLASS_FUNCTION ||
      function_entry->value.function.first_statement != state.call->first_statement || count >= SP_PARAMETER_SLOTS ||
      count > locals->get_entry_count() || !sp_integer_arguments(slots, count) || trace_file != INVALID_HANDLE_VALUE)
    return false;
  *result = 0;
  for (int i = 0; i < count; ++i) {
    const int stored = locals->store_integer(i, slots[i].integer_value);
    if (stored < 0) {
      *result = stored;
      break;
    }
  }
  return true;
}

// Steps 6.2 to 6.4: the prototype types the parameters (unless the frame came
// from the function's image) and each argument slot is stored into its
// parameter.
int script::execute_bind_arguments(sl_call_state_s& state, bool type_parameters) {
  sl_function_s* call = state.call;
  variable_pool* locals = state.frame->pool;
  vp_entry_s* function_entry = state.function_entry >= 0 ? globals->get_record(state.function_entry) : nullptr;
  if (function_entry == nullptr || (function_entry->class_word & VP_CLASS_MASK) < VP_CLASS_FUNCTION) {
    mb::internal("script::function", 2, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  const vp_function_value_s& shape = function_entry->value.function;
  vp_term_s* prototype = shape.term_count > 0 ? globals->get_term_list(shape.term_offset) : nullptr;
  int count = prototype ? shape.term_count : 0;
  // The declaration's line is for the warnings alone.
  auto defined_line = [&]() {
    const sl_statement_s* declaration = program.epm.at(call->first_statement);
    return declaration ? declaration->line + 1 : 0;
  };
  const int entry_count = locals->get_entry_count();
  if (type_parameters) {
    for (int i = 0; i < count && i < SP_PARAMETER_SLOTS; ++i) {
      if (i < entry_count) locals->set_type(i, static_cast<int>(prototype[i].type), nullptr);
    }
    execute_keep_frame_image(state);
  }
  const bool tracing = trace_file != INVALID_HANDLE_VALUE;
  int i = 0;
  for (; i < count; ++i) {
    sp_parameter_s* slot = i < SP_PARAMETER_SLOTS ? &call->call.parameter[i] : nullptr;
    if (slot == nullptr || slot->type == SP_TYPE_END) {
      set_extended_error_data("['%s' defined at %d]", call->name, defined_line());
      log_error(call->calling_statement, sl_execute::TOO_FEW_PARAMETERS);
      return 0;
    }
    if (i >= entry_count) return sl_execute::TOO_MANY_PARAMETERS;
    if ((slot->kind & SP_KIND_VARIABLE) && (slot->kind & SP_KIND_ARRAY) && slot->pool != nullptr &&
        slot->pool->get_array_axes(slot->variable_index) != slot->subscript.count) {
      set_extended_error_data("[Arrays and tables cannot be passed, use global arrays]");
      log_error(call->calling_statement, sl_execute::NOT_SUPPORTED);
      return sl_execute::NOT_SUPPORTED | ERROR_REPORTED;
    }
    // An integer, the common argument, is stored here when no trace line
    // is to be written for it.
    int result = slot->type == VP_BASE_INTEGER && !tracing ? locals->store_integer(i, slot->integer_value)
                                                           : execute_store_argument(state, i, *slot);
    if (result < 0) return result;
  }
  if (i < SP_PARAMETER_SLOTS && call->call.parameter[i].type != SP_TYPE_END) {
    set_extended_error_data("['%s' defined at %d]", call->name, defined_line());
    log_error(call->calling_statement, sl_execute::TOO_MANY_PARAMETERS);
  }
  return 0;
}

// One argument into local variable index through the variable store, which
// converts it to the parameter's type. Dates and clusters are not stored.
int script::execute_store_argument(sl_call_state_s& state, int index, const sp_parameter_s& slot) {
  variable_pool* locals = state.frame->pool;
  // The parameter's name and the value's form are for the trace alone.
  const bool tracing = trace_file != INVALID_HANDLE_VALUE;
  char name[VP_NAME_SIZE];
  name[0] = 0;
  if (tracing) locals->get_variable_name(index, name);
  int result = 0;
  char shown[256];
  switch (slot.type) {
    case VP_BASE_INTEGER:
      result = locals->store_integer(index, slot.integer_value);
      if (result >= 0 && tracing)
        trace_message("  p-%d int    '%s': %d (0x%08X)", index + 1, name, static_cast<int>(slot.integer_value),
                      static_cast<uint32_t>(slot.integer_value));
      break;
    case VP_BASE_FLOAT:
      result = locals->set_value(index, nullptr, slot.float_value);
      break;
    case VP_BASE_ASTRING: {
      const char* text = slot.direct_text != nullptr ? slot.direct_text : working->get_string_pointer(slot.string_index);
      result = slot.direct_text != nullptr ? locals->set_value(index, nullptr, text, slot.string_length)
                                           : locals->set_value(index, nullptr, text ? text : "", -1);
      if (result >= 0 && tracing) {
        shown_text(shown, sizeof shown, text ? text : "", 193);
        trace_message("  p-%d string '%s': \"%s\"", index + 1, name, shown);
      }
      break;
    }
    case VP_BASE_WSTRING: {
      const char16_t* text = working->get_w_string_pointer(slot.string_index);
      result = locals->set_value(index, nullptr, text ? text : u"", -1);
      if (result >= 0 && tracing) {
        shown_wide(shown, sizeof shown, text ? text : u"", 196);
        trace_message("  p-%d wstring '%s': \"%s\"", index + 1, name, shown);
      }
      break;
    }
    case VP_BASE_HANDLE:
      result = locals->set_value(index, nullptr, slot.handle_value, 1);
      if (result >= 0 && tracing)
        trace_message("  p-%d handle '%s': 0x%08X", index + 1, name,
                      static_cast<uint32_t>(reinterpret_cast<uintptr_t>(slot.handle_value)));
      break;
    default:
      return 0;
  }
  return result < 0 ? result : 0;
}

// Step 6.5: every declaration of the body, in order, into the local pool.
// The body's declaration statements are found on the function's first call.
int script::execute_declare_locals(sl_call_state_s& state) {
  const sl_statement_plan_s* body = sl_bound::body_of(*this, state.call->first_statement);
  if (body == nullptr) return 0;
  for (int n : body->images().body_declarations) {
    int result = process_declaration(n, state.frame->pool);
    if (result < 0) {
      if (!(result & ERROR_REPORTED)) log_error(n, result);
      return result | ERROR_REPORTED;
    }
  }
  if (body->body_end < 0) return body->body_end;
  if (body->body_image == sl_statement_plan_s::BODY_IMAGE_UNKNOWN && body->locals_ready &&
      !body->images().body_declarations.empty())
    execute_keep_body_image(state, execute.bound->plans[size_t(state.call->first_statement)]);
  // The entry line names the declaration; the loop has not started yet.
  if (trace_file != INVALID_HANDLE_VALUE) {
    const int at = state.statement;
    state.statement = state.call->first_statement;
    execute_trace_statement(state, "  ");
    state.statement = at;
  }
  return 0;
}
