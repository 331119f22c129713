// Keyed elements on the register machine: a subscript that is a key (a text
// literal, or the text of a string local of the frame or a string global)
// is found on its axis as the subscript fetch finds it, or for a store's
// target made there, into a register that the element instructions then
// take as they take an int subscript. A key the fetch refuses, and one a
// read does not find, go on at the statement's hand-over with nothing of
// the statement done. Making a key is the one thing done before the store
// that follows it: the executor's fetch finds that key again and changes
// nothing, so a hand-over after it leaves the array as the executor would.
#include <cstring>
#include <string_view>

#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/script_bound_machine.h"
#include "FrameWork/Support/script/script_evaluate_steps.h"
#include "FrameWork/Support/script/script_frames.h"
#include "FrameWork/Support/script/script_operand_steps.h"
#include "FrameWork/Support/script/variable_pool.h"

bool sl_bound::compile_key_subscript(const sl_bound_form_s& form, const sl_bound_operand_s& element, int axis,
                                     bool target, int statement, sl_register_function_s& code, int32_t* scratch,
                                     sl_register_operand_s* out) {
  sl_register_instruction_s made;
  if (!key_instruction(form, element, axis, target, statement, code, scratch, &made)) return false;
  code.code.push_back(made);
  *out = {false, made.result, 0};
  return true;
}

bool sl_bound::key_instruction(const sl_bound_form_s& form, const sl_bound_operand_s& element, int axis, bool target,
                               int statement, sl_register_function_s& code, int32_t* scratch,
                               sl_register_instruction_s* out) {
  constexpr int MOST = sl_machine::MOST_REGISTERS;
  const sl_bound_value_s& key = axis == 0 ? element.subscript : element.further[axis - 1];
  if (key.kind != SL_BOUND_TEXT || key.index < 0 || *scratch >= MOST || axis > element.more_subscripts)
    return false;
  const bool frame_array = code.in_frame(element);
  if ((!frame_array && element.source != SL_BOUND_GLOBAL) || element.index < 0) return false;
  // A key made on a later axis follows the fetch of the axes before it,
  // which may refuse them: those must be keys or literals it takes.
  for (int k = 0; target && k < axis; ++k) {
    const sl_bound_value_s& before = k == 0 ? element.subscript : element.further[k - 1];
    if (before.kind != SL_BOUND_TEXT &&
        (before.source != SL_BOUND_LITERAL || before.kind != SL_BOUND_INTEGER || before.literal < 0 ||
         before.literal > 0x7FFFFFFF))
      return false;
  }
  sl_register_instruction_s made;
  made.op = SL_REGISTER_KEY;
  made.statement = statement;
  made.function = element.index;
  made.code = element.native;
  made.prefix = frame_array;
  made.unary = target;
  made.right = {true, 0, axis};
  if (key.source == SL_BOUND_LITERAL) {
    if (size_t(key.index) >= form.texts.size()) return false;
    made.left = {true, 0, static_cast<int64_t>(code.texts.size())};
    code.texts.push_back(form.texts[size_t(key.index)]);
  } else if (key.native != static_cast<uint32_t>(VP_TYPE_STRING)) {
    return false;
  } else if (key.source == SL_BOUND_GLOBAL) {
    made.left = {false, key.index, 1};
  } else if (key.source == SL_BOUND_LOCAL && key.index < code.variables && ((code.text_slots >> key.index) & 1) != 0) {
    made.left = {false, key.index, 0};
  } else {
    return false;
  }
  made.result = (*scratch)++;
  *out = made;
  return true;
}

bool sl_bound::run_key(script& object, const sl_register_function_s& code, const sl_register_instruction_s& at,
                       int64_t* registers, variable_local* frame) {
  variable_pool* const pool = at.prefix ? frame->pool : object.globals.get();
  const vp_entry_s* array = pool->get_record(at.function);
  const int axis = static_cast<int>(at.right.value);
  if (array == nullptr || array->native_type != at.code || array->class_word != VP_CLASS_ARRAY ||
      axis >= (array->value.array.axis_byte & VP_AXIS_COUNT_MASK))
    return false;
  // The key's text as the fetch copies it out: up to its first NUL.
  std::string_view text;
  if (!read_register_text(object.globals.get(), code, frame, at.left, &text)) return false;
  if (const void* nul = text.empty() ? nullptr : std::memchr(text.data(), 0, text.size()); nul != nullptr)
    text = text.substr(0, size_t(static_cast<const char*>(nul) - text.data()));
  char key[VP_KEY_SIZE + 1];
  const int length = script_operand::copy_key(text.empty() ? "" : text.data(), static_cast<int>(text.size()), key);
  vp_subscript_s subscript{};
  subscript.reserved = at.unary ? 0 : SL_ACCESS_READ;
  if (script_operand::key_subscript(object, pool, at.function, axis, key, length, !at.unary, &subscript) < 0 ||
      (subscript.reserved & SL_ACCESS_KEY_MISSING))
    return false;
  registers[at.result] = subscript.index[axis];
  return true;
}
