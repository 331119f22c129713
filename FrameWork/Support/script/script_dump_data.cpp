// The texts of the diagnostic dumps, by term type, end subtype and statement
// sub-kind.
#include "FrameWork/Support/script/script_dump_data.h"

// Holds the fixed texts that the dumps look up by number. The first three tables share one index,
// the term type, so a new type needs an entry at the same place in each, and SL_DUMP_TYPE_COUNT
// must grow with them. The other three are read with a value that counts from 1, less one.
const char* const sl_dump_type_names[SL_DUMP_TYPE_COUNT] = {
    "-EOL",     "Control",  "Group",     "Data Type", "Keyword", "Function", "Operator", "Unary",
    "Assignment", "Variable", "Symbol", "Subscript", "Literal", "Group()",  "Next",     "EOS"};

const char* const sl_dump_short_type_names[SL_DUMP_TYPE_COUNT] = {
    "ERROR", "Ctrl:", "Ctrl()",  "type",    "keyword", "func()", "op",   "unary",
    "assign", "var",  "symbol", "[sub]", "literal", "Group",  "next", "EOS"};

// Types that cannot stand as an operand carry ">> ERROR", so a wrong term index shows up in the
// rule listing.
const char* const sl_dump_operand_texts[SL_DUMP_TYPE_COUNT] = {
    "UNKNOWN TERM >> ERROR",
    "SL_TERM_CONTROL >> ERROR",
    "SL_TERM_CONTROL_GROUP >> ERROR",
    "SL_TERM_TYPE >> ERROR",
    "SL_TERM_KEYWORD >> ERROR",
    "SL_TERM_FUNCTION >> ERROR",
    "SL_TERM_OPERATOR >> ERROR",
    "SL_TERM_UNARY >> ERROR",
    "SL_TERM_ASSIGNMENT >> ERROR",
    "SL_TERM_VARIABLE",
    "SL_TERM_UNDEFINED_SYMBOL >> ERROR",
    "SL_TERM_SUBSCRIPT >> ERROR",
    "SL_TERM_LITERAL",
    "SL_TERM_GROUP >> ERROR",
    "SL_TERM_NEXT >> ERROR",
    "SL_TERM_EOS >> ERROR"};

// Entry 0 belongs to end value 1, so value 4 reads "';'".
const char* const sl_dump_end_texts[6] = {"':'", "'{'", "'}'", "';'", "')' or ']'", "if () ..."};

const char* const sl_dump_declaration_kinds[4] = {"SEP_DECLARATION_FUNCTION", "SEP_DECLARATION_PROTOTYPE",
                                                   "SEP_DECLARATION_GLOBAL", "SEP_DECLARATION_LOCAL"};

const char* const sl_dump_condition_kinds[6] = {"SEP_CONDITION_REQUIRED", "SEP_CONDITION_NONE",
                                                 "SEP_CONDITION_FLOW",     "SEP_CONDITION_RETURN",
                                                 "SEP_CONDITION_CASE",     "SEP_CONDITION_DEFAULT"};
