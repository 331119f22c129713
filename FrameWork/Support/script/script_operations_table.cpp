// Tables of the operation lists: which operators each precedence pass folds,
// and the names of the term types as error texts and dumps show them.
#include "FrameWork/Support/script/script_operations.h"

#include "FrameWork/Support/strings/xstring_next_word.h"

namespace script_operation {

namespace {

const char* const TERM_TYPE_NAMES[] = {
    "-EOL",     "Control",  "Group",     "Data Type", "Keyword", "Function", "Operator", "Unary",
    "Assignment", "Variable", "Symbol", "Subscript", "Literal", "Group()",  "Next",     "EOS",
};

// The binary operators of passes 3 to 12, from the tightest binding.
struct binary_pass {
  int pass;
  uint32_t codes[4];
};
const binary_pass BINARY_PASSES[] = {
    {3, {NW_RESULT_MATH_MULTIPLY, NW_RESULT_MATH_DIVIDE, NW_RESULT_MATH_MODULUS}},
    {4, {NW_RESULT_MATH_PLUS, NW_RESULT_MATH_MINUS}},
    {5, {NW_RESULT_SHIFT_LEFT, NW_RESULT_SHIFT_RIGHT}},
    {6, {NW_RESULT_GREATER, NW_RESULT_LESS, NW_RESULT_GREATER_EQUAL, NW_RESULT_LESS_EQUAL}},
    {7, {NW_RESULT_EQUAL_TO, NW_RESULT_NOT_EQUAL_TO}},
    {8, {NW_RESULT_MATH_AND}},
    {9, {NW_RESULT_MATH_XOR}},
    {10, {NW_RESULT_MATH_OR}},
    {11, {NW_RESULT_LOGICAL_AND}},
    {12, {NW_RESULT_LOGICAL_OR}},
};

const uint32_t PREFIX_OPERATORS[] = {
    NW_RESULT_LOGICAL_NOT, NW_RESULT_MATH_AND, NW_RESULT_MATH_INVERT, NW_RESULT_MATH_PLUS, NW_RESULT_MATH_MINUS,
};

}  // namespace

bool is_prefix_operator(uint32_t code) {
  for (uint32_t prefix : PREFIX_OPERATORS)
    if (prefix == code) return true;
  return false;
}

bool binary_pass_takes(int pass, uint32_t code) {
  for (const binary_pass& row : BINARY_PASSES) {
    if (row.pass != pass) continue;
    for (uint32_t taken : row.codes)
      if (taken != 0 && taken == code) return true;
  }
  return false;
}

bool is_assignment_operator(uint32_t code) {
  return code == NW_RESULT_MATH_ASSIGN || (code >= NW_RESULT_ASSIGN_PLUS && code <= NW_RESULT_ASSIGN_SHIFT_RIGHT) ||
         code == NW_RESULT_NC_ASSIGN_CAT;
}

const char* term_type_name(int type) {
  if (type == -1) return "Undefined";
  if (type < 0 || type >= static_cast<int>(sizeof TERM_TYPE_NAMES / sizeof TERM_TYPE_NAMES[0])) return "ERROR";
  return TERM_TYPE_NAMES[type];
}

}  // namespace script_operation
