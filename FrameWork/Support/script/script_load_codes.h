// Message numbers of the loader and statement parser, and the two forms of
// their result codes: plain errors and syntax errors.
#pragma once
#include <cstdint>

namespace script_load {

constexpr int MESSAGE_UNKNOWN = 4006;
constexpr int MESSAGE_BAD_STATEMENT = 4042;
constexpr int MESSAGE_DATA_OVERFLOW = 4043;
constexpr int MESSAGE_UNCLOSED_GROUP = 4046;
constexpr int MESSAGE_EXPECTED_GROUP = 4047;
constexpr int MESSAGE_EXPECTED_BRACE = 4048;
constexpr int MESSAGE_EXPECTED_END = 4049;
constexpr int MESSAGE_EXPECTED_LABEL_END = 4050;
constexpr int MESSAGE_IMPLIED_CLOSE = 4056;
constexpr int MESSAGE_EXPECTED_BRACE_OR_IMPLIED = 4057;
constexpr int MESSAGE_BAD_FOR = 4058;
constexpr int MESSAGE_MISMATCHED_CLOSE = 4059;
constexpr int MESSAGE_UNKNOWN_DATA = 4060;
constexpr int MESSAGE_ASSIGNMENT_IN_EXPRESSION = 4061;
constexpr int MESSAGE_BAD_OPERATORS = 4062;
constexpr int MESSAGE_OPERATOR_NOT_SUPPORTED = 4063;
constexpr int MESSAGE_TOO_MANY_TERMS = 4064;
constexpr int MESSAGE_EXTRA_ASSIGNMENT = 4065;
constexpr int MESSAGE_EXPECTED_ARGUMENTS = 4077;
constexpr int MESSAGE_NO_OPEN_BRACE = 4101;
constexpr int MESSAGE_FUNCTION_NOT_GLOBAL = 4102;
constexpr int MESSAGE_TOO_MANY_BRACES = 4103;
constexpr int MESSAGE_UNCLOSED_BRACE = 4104;
constexpr int MESSAGE_UNCLOSED_STRING = 4111;
constexpr int MESSAGE_UNDEFINED_SYMBOL = 4123;
constexpr int MESSAGE_ALREADY_DEFINED = 4124;
constexpr int MESSAGE_TOO_MANY_SUBSCRIPTS = 4208;
constexpr int MESSAGE_EXPECTED_COMMA = 4211;
constexpr int MESSAGE_EXPECTED_NAME = 4212;
constexpr int MESSAGE_DECLARATION_END = 4219;
constexpr int MESSAGE_NOT_SUPPORTED = 5902;

// A plain script error (0x80000000) and a syntax error (0x84000000).
constexpr int code(int message) { return static_cast<int>(0x80000000u | static_cast<uint32_t>(message)); }
constexpr int syntax(int message) { return static_cast<int>(0x84000000u | static_cast<uint32_t>(message)); }

}  // namespace script_load
