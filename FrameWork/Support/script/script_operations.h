// Operation lists: the precedence passes that turn a compiled statement's
// terms into operation rules and data in evaluation order. The passes are
// members of `script`; this header holds what they share with their tests.
#pragma once
#include <cstdint>

class script;
struct sl_program_s;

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

// Statement keywords whose value the operation list must deliver.
constexpr uint32_t KEYWORD_ELSEIF = 0x20007;
constexpr uint32_t KEYWORD_EXIT = 0x20008;
constexpr uint32_t KEYWORD_FOR = 0x20009;
constexpr uint32_t KEYWORD_IF = 0x2000A;
constexpr uint32_t KEYWORD_RETURN = 0x2000B;
constexpr uint32_t KEYWORD_SWITCH = 0x2000F;
constexpr uint32_t KEYWORD_WHILE = 0x20011;

// Precedence passes over one comma segment, 0 to 13.
constexpr int PASS_COUNT = 14;
// A variable takes at most three subscripts.
constexpr int MAX_SUBSCRIPTS = 3;

// Pass 2: an operator term with this code is a prefix operator when it
// stands in prefix position.
bool is_prefix_operator(uint32_t code);
// Passes 3 to 12: the binary operators each pass folds, left to right.
bool binary_pass_takes(int pass, uint32_t code);
// Pass 13: "=", the compound assignments and ".=", right to left.
bool is_assignment_operator(uint32_t code);

// The control term's group descriptors lie within the working terms.
bool descriptors_fit(const sl_program_s& program);

// The groups of a for statement part by part (each part's inner groups,
// then the part itself), so that each part's rules form one run.
int process_for_groups(script& object);
// Single rules for the values of a segment that no rule evaluates: its
// literals and variables, and those of the groups inside it (not those
// inside subscripts). Nothing when one of the segment's terms is folded.
int process_value_singles(script& object, int first, int count);

// The name of a term type as the diagnostics show it ("Operator", "EOS"...).
const char* term_type_name(int type);

}  // namespace script_operation
