// Steps shared by the operand fetches: where an operand's value comes from
// (a rule's result, a literal, a variable, a group), the variable's pool
// and subscripts, and copies of texts into the working pool.
#pragma once
#include <cstdint>

#include "FrameWork/Support/script/script_evaluate.h"

class script;
class variable_pool;

namespace script_operand {

enum source_kind { SOURCE_NONE, SOURCE_RULE, SOURCE_LITERAL, SOURCE_VARIABLE, SOURCE_GROUP, SOURCE_FUNCTION };

struct source_s {
  source_kind kind;
  int rule;                // SOURCE_RULE, SOURCE_GROUP, SOURCE_FUNCTION
  bool call;               // that rule is a call
  const sl_term_s* term;   // SOURCE_LITERAL, SOURCE_VARIABLE
  int subscripts;          // SOURCE_VARIABLE
};

source_s locate(sl_op_control_s* control, int data);

// For a variable: the pool, index and evaluated subscripts into the
// operand; 1 when a read met a missing key (the value is then empty).
int prepare_variable(script& object, sl_op_control_s* control, int rule, int data, const source_s& source,
                     sl_op_term_s* operand, int target);

// The evaluated subscripts of the variable at `term`, taken from the
// `count` subscript terms after it.
int get_subscripts(script& object, sl_op_control_s* control, int term, int count, vp_subscript_s* subscript);
// A key subscript's text as the subscript fetch takes it: copied into key
// (VP_KEY_SIZE + 1 bytes; a longer text leaves it empty), its length held to
// VP_KEY_SIZE (the key check then refuses it).
int copy_key(const char* text, int length, char* key);
// The axis's subscript from that key: checked, then its position (a read:
// a missing key is marked in the record) or its index, made when missing.
int key_subscript(script& object, variable_pool* pool, int entry, int axis, const char* key, int length, bool read,
                  vp_subscript_s* subscript);
// Whether the key check takes that key (so it needs no error of its own).
bool key_taken_quietly(const char* key, int length);

// Texts into the working pool (5801 logged at the statement on failure).
int put_text(script& object, sl_op_control_s* control, const char* text, int length, sl_op_term_s* operand);
int put_wide(script& object, sl_op_control_s* control, const char16_t* text, int length, sl_op_term_s* operand);
// Each byte one 16-bit unit.
int put_widened(script& object, sl_op_control_s* control, const char* text, int length, sl_op_term_s* operand);

// Text to integer; warning 4182 is logged at the statement when the text
// is not a number, and what was read is kept.
int64_t text_to_integer(script& object, sl_op_control_s* control, const char* text);
double text_to_float(script& object, sl_op_control_s* control, const char* text);

// A handle read from a text, as the handle fetch reads one: a hexadecimal
// text (empty gives null) or a wide one (narrowed, an optional "0x"), at
// most 32 bits; anything else is 4175.
int handle_from_text(const char* text, void** out);
int handle_from_wide(const char16_t* text, void** out);

// The error of a rule result of the wrong type: the call form or the plain.
inline int wrong_result(const source_s& source, int call_code, int plain_code) {
  return source.call ? call_code : plain_code;
}

}  // namespace script_operand
