// The operator vocabulary shared by the token scanner, the script lexer and
// the script "Word Parse Object": codes, operator texts and names.
#include "FrameWork/Support/strings/xstring_operator_data.h"

namespace xString::operator_detail {

const operator_entry operator_table[] = {
    {0x100, "", "NW_RESULT_COMMENT"},
    {0x101, "//", "NW_RESULT_COMMENT_EOL"},
    {0x102, "/*", "NW_RESULT_COMMENT_OPEN"},
    {0x103, "*/", "NW_RESULT_COMMENT_CLOSE"},
    {0x201, ";", "NW_RESULT_END"},
    {0x202, ",", "NW_RESULT_NEXT"},
    {0x203, "{", "NW_RESULT_BLOCK_OPEN"},
    {0x204, "}", "NW_RESULT_BLOCK_CLOSE"},
    {0x205, ":", "NW_RESULT_LABEL"},
    {0x301, "!", "NW_RESULT_LOGICAL_NOT"},
    {0x302, "&&", "NW_RESULT_LOGICAL_AND"},
    {0x303, "||", "NW_RESULT_LOGICAL_OR"},
    {0x304, "==", "NW_RESULT_EQUAL_TO"},
    {0x305, ">=", "NW_RESULT_GREATER_EQUAL"},
    {0x306, "<=", "NW_RESULT_LESS_EQUAL"},
    {0x307, "!=", "NW_RESULT_NOT_EQUAL_TO"},
    {0x308, ">", "NW_RESULT_GREATER"},
    {0x309, "<", "NW_RESULT_LESS"},
    {0x401, "=", "NW_RESULT_MATH_ASSIGN"},
    {0x402, "+", "NW_RESULT_MATH_PLUS"},
    {0x403, "-", "NW_RESULT_MATH_MINUS"},
    {0x404, "*", "NW_RESULT_MATH_MULTIPLY"},
    {0x405, "/", "NW_RESULT_MATH_DIVIDE"},
    {0x406, "%", "NW_RESULT_MATH_MODULUS"},
    {0x407, "~", "NW_RESULT_MATH_INVERT"},
    {0x501, "&", "NW_RESULT_MATH_AND"},
    {0x502, "|", "NW_RESULT_MATH_OR"},
    {0x503, "^", "NW_RESULT_MATH_XOR"},
    {0x504, "<<", "NW_RESULT_SHIFT_LEFT"},
    {0x505, ">>", "NW_RESULT_SHIFT_RIGHT"},
    {0x601, "++", "NW_RESULT_INCREMENT"},
    {0x602, "--", "NW_RESULT_DECREMENT"},
    {0x603, "::", "NW_RESULT_NAMESPACE"},
    {0x604, ".", "NW_RESULT_MEMBER"},
    {0x605, "->", "NW_RESULT_MEMBER_POINTER"},
    {0x701, "+=", "NW_RESULT_ASSIGN_PLUS"},
    {0x702, "-=", "NW_RESULT_ASSIGN_MINUS"},
    {0x703, "*=", "NW_RESULT_ASSIGN_MULTIPLY"},
    {0x704, "/=", "NW_RESULT_ASSIGN_DIVIDE"},
    {0x705, "%=", "NW_RESULT_ASSIGN_MODULUS"},
    {0x706, "&=", "NW_RESULT_ASSIGN_AND"},
    {0x707, "|=", "NW_RESULT_ASSIGN_OR"},
    {0x708, "^=", "NW_RESULT_ASSIGN_XOR"},
    {0x709, "<<=", "NW_RESULT_ASSIGN_SHIFT_LEFT"},
    {0x70A, ">>=", "NW_RESULT_ASSIGN_SHIFT_RIGHT"},
    {0x801, "<>", "NW_RESULT_NC_NOT_EQUAL"},
    {0x802, ".=", "NW_RESULT_NC_ASSIGN_CAT"},
    {0x803, "===", "NW_RESULT_NC_EQUAL_TYPE"},
    {0x804, "!==", "NW_RESULT_NC_NOT_EQUAL_TYPE"},
};

const int operator_count = sizeof(operator_table) / sizeof(operator_table[0]);

}  // namespace xString::operator_detail
