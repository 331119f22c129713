// The names of the compiled statement's term types, as error texts and the
// diagnostic dumps show them.
#include "FrameWork/Support/script_operations.h"

namespace script_operation {

namespace {

const char* const TERM_TYPE_NAMES[] = {
    "-EOL",     "Control",  "Group",     "Data Type", "Keyword", "Function", "Operator", "Unary",
    "Assignment", "Variable", "Symbol", "Subscript", "Literal", "Group()",  "Next",     "EOS",
};

}  // namespace

const char* term_type_name(int type) {
  if (type == -1) return "Undefined";
  if (type < 0 || type >= static_cast<int>(sizeof TERM_TYPE_NAMES / sizeof TERM_TYPE_NAMES[0])) return "ERROR";
  return TERM_TYPE_NAMES[type];
}

}  // namespace script_operation
