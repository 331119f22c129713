// Operation lists: the precedence passes that turn a compiled statement's
// terms into operation rules and data in evaluation order. The passes are
// members of `script`; this header holds what they share with their tests.
#pragma once
#include <cstdint>

namespace script_operation {

// Message numbers of the operation-list errors.
constexpr int MESSAGE_EXPECTED_ARGUMENTS = 4052;
constexpr int MESSAGE_TOO_MANY_TERMS = 4064;
constexpr int MESSAGE_UNDEFINED_SYMBOL = 4123;
constexpr int MESSAGE_UNEXPECTED_ITEM = 4126;
constexpr int MESSAGE_LEFT_VARIABLE = 4146;
constexpr int MESSAGE_TOO_MANY_SUBSCRIPTS = 4147;
constexpr int MESSAGE_VARIABLE_EXPECTED = 4148;
constexpr int MESSAGE_INCREMENT_VARIABLE = 4150;

constexpr int error(int message) { return static_cast<int>(0x80000000u | static_cast<uint32_t>(message)); }
constexpr int syntax_error(int message) { return static_cast<int>(0x84000000u | static_cast<uint32_t>(message)); }

// Precedence passes over one comma segment, 0 to 13.
constexpr int PASS_COUNT = 14;
// A variable takes at most three subscripts.
constexpr int MAX_SUBSCRIPTS = 3;

// The name of a term type as the diagnostics show it ("Operator", "EOS"...).
const char* term_type_name(int type);

}  // namespace script_operation
