// The token scanner of the string library: next_word cuts a NUL-terminated
// text into words, program tokens, markup or object-notation tokens, one per
// call, over a cursor record the caller owns. Also the operator vocabulary
// shared with the script lexer and the script "Word Parse Object".
#pragma once
#include <cstddef>
#include <cstdint>

class mapped_data;

// Options: the low 16 bits of the cursor's flags.
constexpr uint32_t NW_OPTION_PROGRAM = 0x0001;
constexpr uint32_t NW_OPTION_SGML = 0x0002;
constexpr uint32_t NW_OPTION_TAG_ENCAPSULATE = 0x0004;
constexpr uint32_t NW_OPTION_OBJECT_NOTATION = 0x0008;
constexpr uint32_t NW_OPTION_PROGRAM_GROUP = 0x1000;
constexpr uint32_t WP_PROGRAM_AUGMENTED_QUOTES = 0x2000;
constexpr uint32_t WP_PROGRAM_DASHES_IN_NAMES = 0x4000;
constexpr uint32_t NW_OPTION_MASK = 0x0000FFFF;

// Result flags: the high 16 bits of the cursor's flags, cleared by each call.
constexpr uint32_t WP_EOB = 0x00010000;
constexpr uint32_t WP_LEADER_BREAK = 0x00020000;
constexpr uint32_t WP_STOP_POSITION = 0x00040000;
constexpr uint32_t WP_OVERFLOW = 0x00080000;
constexpr uint32_t WP_PROGRAM_SPACE = 0x01000000;
constexpr uint32_t WP_PROGRAM_BREAK = 0x02000000;
constexpr uint32_t WP_TAG_BREAK = WP_PROGRAM_BREAK;
constexpr uint32_t WP_PROGRAM_BREAK_SET = 0x04000000;
constexpr uint32_t WP_PROGRAM_SYNTAX_ERROR = 0x08000000;
constexpr uint32_t WP_PROGRAM_STRING = 0x10000000;
constexpr uint32_t WP_PROGRAM_PARAMETER = 0x20000000;
constexpr uint32_t WP_PROGRAM_ARRAY = 0x40000000;
constexpr uint32_t WP_PROGRAM_FAIL_CLOSE = 0x80000000;
constexpr uint32_t NW_RESULT_FLAG_MASK = 0xFFFF0000;

// Parse modes of the script "Word Parse Object".
constexpr int WP_GENERAL = 0;
constexpr int WP_SGML_TAG = 1;
constexpr int WP_PROGRAM = 2;
constexpr int WP_PROGRAM_GROUP = 3;
constexpr int WP_TAG_ENCAPSULATE = 4;
constexpr int WP_OBJECT_NOTATION = 5;

// Result code groups (the high byte of a result code).
constexpr uint32_t WP_RESULT_COMMENT = 0x100;
constexpr uint32_t WP_RESULT_CONTROL = 0x200;
constexpr uint32_t WP_RESULT_LOGICAL_OPERATOR = 0x300;
constexpr uint32_t WP_RESULT_MATH_OPERATOR = 0x400;
constexpr uint32_t WP_RESULT_BITWISE_OPERATOR = 0x500;
constexpr uint32_t WP_RESULT_POSTFIX = 0x600;
constexpr uint32_t WP_RESULT_ASSIGNMENT = 0x700;
constexpr uint32_t WP_RESULT_NON_C = 0x800;
constexpr uint32_t WP_RESULT_GROUP_MASK = 0xFF00;
constexpr uint32_t WP_RESULT_MASK = 0xFFFF;
constexpr uint32_t WP_RESULT_CALLER_MASK = 0xFFFF0000;

// Result codes: strings, then operators with their texts in the comments.
constexpr uint32_t NW_RESULT_STRING = 0;
constexpr uint32_t NW_RESULT_STRING_L = 1;
constexpr uint32_t NW_RESULT_STRING_R = 2;
constexpr uint32_t NW_RESULT_COMMENT = 0x100;
constexpr uint32_t NW_RESULT_COMMENT_EOL = 0x101;           // "//"
constexpr uint32_t NW_RESULT_COMMENT_OPEN = 0x102;          // "/*"
constexpr uint32_t NW_RESULT_COMMENT_CLOSE = 0x103;         // "*/"
constexpr uint32_t NW_RESULT_END = 0x201;                   // ";"
constexpr uint32_t NW_RESULT_NEXT = 0x202;                  // ","
constexpr uint32_t NW_RESULT_BLOCK_OPEN = 0x203;            // "{"
constexpr uint32_t NW_RESULT_BLOCK_CLOSE = 0x204;           // "}"
constexpr uint32_t NW_RESULT_LABEL = 0x205;                 // ":"
constexpr uint32_t NW_RESULT_LOGICAL_NOT = 0x301;           // "!"
constexpr uint32_t NW_RESULT_LOGICAL_AND = 0x302;           // "&&"
constexpr uint32_t NW_RESULT_LOGICAL_OR = 0x303;            // "||"
constexpr uint32_t NW_RESULT_EQUAL_TO = 0x304;              // "=="
constexpr uint32_t NW_RESULT_GREATER_EQUAL = 0x305;         // ">="
constexpr uint32_t NW_RESULT_LESS_EQUAL = 0x306;            // "<="
constexpr uint32_t NW_RESULT_NOT_EQUAL_TO = 0x307;          // "!="
constexpr uint32_t NW_RESULT_GREATER = 0x308;               // ">"
constexpr uint32_t NW_RESULT_LESS = 0x309;                  // "<"
constexpr uint32_t NW_RESULT_MATH_ASSIGN = 0x401;           // "="
constexpr uint32_t NW_RESULT_MATH_PLUS = 0x402;             // "+"
constexpr uint32_t NW_RESULT_MATH_MINUS = 0x403;            // "-"
constexpr uint32_t NW_RESULT_MATH_MULTIPLY = 0x404;         // "*"
constexpr uint32_t NW_RESULT_MATH_DIVIDE = 0x405;           // "/"
constexpr uint32_t NW_RESULT_MATH_MODULUS = 0x406;          // "%"
constexpr uint32_t NW_RESULT_MATH_INVERT = 0x407;           // "~"
constexpr uint32_t NW_RESULT_MATH_AND = 0x501;              // "&"
constexpr uint32_t NW_RESULT_MATH_OR = 0x502;               // "|"
constexpr uint32_t NW_RESULT_MATH_XOR = 0x503;              // "^"
constexpr uint32_t NW_RESULT_SHIFT_LEFT = 0x504;            // "<<"
constexpr uint32_t NW_RESULT_SHIFT_RIGHT = 0x505;           // ">>"
constexpr uint32_t NW_RESULT_INCREMENT = 0x601;             // "++"
constexpr uint32_t NW_RESULT_DECREMENT = 0x602;             // "--"
constexpr uint32_t NW_RESULT_NAMESPACE = 0x603;             // "::"
constexpr uint32_t NW_RESULT_MEMBER = 0x604;                // "."
constexpr uint32_t NW_RESULT_MEMBER_POINTER = 0x605;        // "->"
constexpr uint32_t NW_RESULT_ASSIGN_PLUS = 0x701;           // "+="
constexpr uint32_t NW_RESULT_ASSIGN_MINUS = 0x702;          // "-="
constexpr uint32_t NW_RESULT_ASSIGN_MULTIPLY = 0x703;       // "*="
constexpr uint32_t NW_RESULT_ASSIGN_DIVIDE = 0x704;         // "/="
constexpr uint32_t NW_RESULT_ASSIGN_MODULUS = 0x705;        // "%="
constexpr uint32_t NW_RESULT_ASSIGN_AND = 0x706;            // "&="
constexpr uint32_t NW_RESULT_ASSIGN_OR = 0x707;             // "|="
constexpr uint32_t NW_RESULT_ASSIGN_XOR = 0x708;            // "^="
constexpr uint32_t NW_RESULT_ASSIGN_SHIFT_LEFT = 0x709;     // "<<="
constexpr uint32_t NW_RESULT_ASSIGN_SHIFT_RIGHT = 0x70A;    // ">>="
constexpr uint32_t NW_RESULT_NC_NOT_EQUAL = 0x801;          // "<>"
constexpr uint32_t NW_RESULT_NC_ASSIGN_CAT = 0x802;         // ".="
constexpr uint32_t NW_RESULT_NC_EQUAL_TYPE = 0x803;         // "==="
constexpr uint32_t NW_RESULT_NC_NOT_EQUAL_TYPE = 0x804;     // "!=="

// The cursor record of the 8-bit scanner. Zero it, then fill data, word,
// word_size, the options in flags and whatever else the call needs.
struct next_word_s {
  uint32_t flags;
  uint32_t result;
  int32_t start_x;
  int32_t end_x;
  int32_t length;
  int32_t position;
  char* data;
  char* word;
  int32_t word_size;
  int32_t stop_position;
  int32_t space_carry;
  char* space;
  int32_t space_count;
  int32_t space_size;
  int32_t line_mode;
  int32_t caller_mark;
  int32_t caller_value;
  mapped_data* append_document;
  int32_t* append_line;
  void* owner;
  int (*refill)(next_word_s* cursor);
  mapped_data* document;
};

// The same over UTF-16 text; sizes and positions count 16-bit units.
struct next_word_w {
  uint32_t flags;
  uint32_t result;
  int32_t start_x;
  int32_t end_x;
  int32_t length;
  int32_t position;
  char16_t* data;
  char16_t* word;
  int32_t word_size;
  int32_t stop_position;
  int32_t space_carry;
  char16_t* space;
  int32_t space_count;
  int32_t space_size;
  int32_t line_mode;
  int32_t caller_mark;
  int32_t caller_value;
  mapped_data* append_document;
  int32_t* append_line;
  void* owner;
  int (*refill)(next_word_w* cursor);
  mapped_data* document;
};

namespace xString {

// The word size a cursor gets when its caller leaves it 0.
constexpr int32_t NW_DEFAULT_WORD_SIZE = 0xFFFFF;

// Scans one token: its length (at least 1); 0 for a peek that found a
// token; ERROR_EOD at the end of data or the stop position; a refill
// routine's negative result; ERROR_PARAMETER for a malformed cursor.
int next_word(next_word_s* cursor, int peek);
int next_word(next_word_w* cursor, int peek);

// The next token of a text as next_word cuts it without options: white
// space skipped, then a leader or a general word. Its start, its length in
// *length; null at the end of the text. The next call starts after it.
const char* next_plain_word(const char* text, size_t* length);

// The code of the one-, two- or three-character operator that starts the
// text, or 0.
int is_program_operator_1(const char* text);
int is_program_operator_2(const char* text);
int is_program_operator_3(const char* text);
// An operator code (low 16 bits) as its text (output of 4 bytes at least)
// or its name (29 bytes at least); ERROR_SOFT and an empty output for a
// code that has none.
int operator_to_string(uint32_t code, char* output);
int operator_to_type_string(uint32_t code, char* output);

}  // namespace xString
