// Texts on the register machine: text operands read where they lie (a text
// of the code, a string local of the call's frame, a string global), and
// joins of such texts built in one builder kept from join to join, stored
// into a string local or global or returned from a string function, and
// such a text copied into a string variable, exactly as the bound forms'
// general runner joins, stores and returns them.
#include <cstring>
#include <string>
#include <string_view>

#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_bound_elements.h"
#include "FrameWork/Support/script/script_evaluate_words.h"
#include "FrameWork/Support/script/script_frames.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {

// The text joins build, kept for the next one's storage (a join calls
// nothing, so no other join can run while one is built). A very long text's
// storage is not kept.
thread_local std::string join_builder;
constexpr size_t KEPT_CAPACITY = 65536;

}  // namespace

bool sl_bound::read_register_text(variable_pool* globals, const sl_register_function_s& code, variable_local* frame,
                                  const sl_register_operand_s& operand, std::string_view* out) {
  if (operand.immediate) {
    *out = code.texts[size_t(operand.value)];
    return true;
  }
  variable_pool* const pool = operand.value != 0 ? globals : frame->pool;
  const vp_entry_s* variable = pool->get_record(operand.slot);
  if (variable == nullptr) return false;
  if (sl_bound_elements::read_string(pool, variable, out)) return true;
  const uint32_t storage = variable->class_word & VP_CLASS_MASK;
  if (storage != VP_CLASS_STRING && storage != 0) return false;
  static vp_subscript_s none{};  // no subscript: never written
  char* text = nullptr;
  int length = 0;
  if (pool->get_value(operand.slot, &none, &text, &length) < 0) return false;
  *out = text != nullptr && length > 0 ? std::string_view(text, strnlen(text, size_t(length))) : std::string_view();
  return true;
}

int32_t sl_bound::run_join(script& object, const sl_register_function_s& code, const sl_register_instruction_s& at,
                           uint64_t* marks, int64_t* test, int* previous, sl_statement_value_s* value,
                           variable_local* frame, int entry, sl_function_s* call, int* result) {
  constexpr uint64_t FULL = uint64_t(1) << 60, VALUED = uint64_t(1) << 61, CLOSED = uint64_t(1) << 63;
  std::string& made = join_builder;
  struct keep_s {
    std::string& made;
    ~keep_s() {
      if (made.capacity() > KEPT_CAPACITY) std::string().swap(made);
    }
  } keep{made};
  variable_pool* const pool = frame->pool;
  // The parts into the builder as the general runner joins them: the first
  // two side by side, then each next one after the text so far, read up to
  // its first NUL as a join reads an earlier join's value. A part whose
  // variable holds no text is the executor's.
  const sl_register_operand_s* parts = code.arguments.data() + at.first_argument;
  made.clear();
  for (int k = 0; k < at.argument_count; ++k) {
    std::string_view part;
    if (!read_register_text(object.globals.get(), code, frame, parts[k], &part)) return at.function;
    if (k >= 2) {
      const void* nul = std::memchr(made.data(), 0, made.size());
      if (nul != nullptr) made.resize(size_t(static_cast<const char*>(nul) - made.data()));
    }
    made.append(part);
  }
  *value = sl_statement_value_s{};
  if (at.op == SL_REGISTER_JOIN_RETURN) {
    // The joined value in the working pool as a join's statement value is
    // put there (an empty text as its terminator), then the return.
    xStringPool* const working = object.working_pool();
    const int before = working->get_pool_size();
    int offset = 0;
    if (working->put_string(made.c_str(), made.empty() ? 1 : static_cast<int>(made.size()), &offset) < 0)
      return at.function;
    value->type = VP_BASE_ASTRING;
    value->string_position = offset;
    value->string_length = static_cast<int32_t>(made.size());
    value->truth = offset != 0;
    *previous = at.statement;
    const int returned = return_form_value(object, code, call, frame, entry, at.statement, *value, before);
    *result = returned < 0 ? returned : REGISTER_CALL_HANDED;
    return -1;
  }
  // A store of the joined (or copied) text: a text with a NUL in it, or a
  // target that is not a string holding a text or nothing, is the
  // executor's. The target is a string local, or with left's value 1 a
  // string global.
  variable_pool* const into = at.left.value != 0 ? object.globals.get() : pool;
  const vp_entry_s* target = into->get_record(at.left.slot);
  const uint32_t storage = target != nullptr ? target->class_word & VP_CLASS_MASK : 0;
  if (target == nullptr || target->native_type != static_cast<uint32_t>(VP_TYPE_STRING) ||
      (storage != VP_CLASS_STRING && storage != 0) || std::memchr(made.data(), 0, made.size()) != nullptr)
    return at.function;
  static vp_subscript_s none{};  // no subscript: never written
  const int stored = into->set_value(at.left.slot, &none, made.data(), static_cast<int>(made.size()));
  if (stored < 0) return at.function;
  *previous = at.statement;
  value->type = VP_BASE_INTEGER;
  value->integer = sl_text_as_integer(made.c_str());
  value->truth = value->integer != 0;
  value->truncated = stored > 0 ? 1 : 0;
  *test = value->integer;
  *marks |= CLOSED | VALUED | FULL;
  if (value->truncated) {
    object.execute_warn_truncated(at.statement);
    // After the warning the executor goes on when what watches each
    // statement was turned on.
    if (object.execute.bound.get() != code.owner || !short_path_open(object, *call)) return at.callee;
  }
  return static_cast<int32_t>(&at - code.code.data()) + 1;
}
