// The control block's words as an evaluation request starts them and as a
// statement's value takes them back: one place for the fields both ends of
// an evaluation share, whichever runner made the words.
#pragma once

#include "FrameWork/Support/script/script_evaluate.h"
#include "FrameWork/Support/script/script_execute.h"
#include "FrameWork/Support/strings/xstring_integer.h"

// The request's statement, pool, depth, name and debug mode into the words.
inline void sl_control_context(const sl_evaluate_s& request, sl_op_control_s* words) {
  words->statement = request.statement;
  words->local_pool = request.local_pool;
  words->call_depth = static_cast<int32_t>(request.call_depth);
  words->function_name = request.function_name;
  words->debug_mode[0] = request.debug_mode[0];
  words->debug_mode[1] = request.debug_mode[1];
}

// A cleared control block with the request's context, its rules pointed at
// rule.
inline void sl_control_for_request(const sl_evaluate_s& request, sl_op_rule_s* rule, sl_op_control_s* words) {
  sl_clear_control(words);
  words->rules = rule;
  sl_control_context(request, words);
}

// The statement's value from the words its evaluation left.
inline void sl_value_from_control(const sl_op_control_s& words, sl_statement_value_s* value) {
  value->type = words.result_type;
  value->integer = words.integer_result;
  value->date = words.date_result;
  value->real = words.float_result;
  value->string_position = words.string_position;
  value->string_length = words.string_length;
  value->handle = words.handle_result;
  value->truth = words.truth;
  value->truncated = words.truncated;
  value->variables_changed = words.variables_changed;
  value->debug_changed = words.debug_changed;
  value->debug_mode[0] = words.debug_mode[0];
  value->debug_mode[1] = words.debug_mode[1];
}

// The integer word a text stored into a string variable leaves, as the
// string routine gives it: the text read as a number, cut to 32 bits. A text
// that starts above '9' (a letter, most often) is no number: 0, unread.
inline int64_t sl_text_as_integer(const char* text) {
  if (static_cast<unsigned char>(text[0]) > '9') return 0;
  unsigned long long value = 0;
  xString::text_to_int(text, &value);
  return static_cast<int>(value);
}
