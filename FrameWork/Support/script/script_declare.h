// Declarations: the message numbers of their errors and the storage class
// that each declared type gives its variables.
#pragma once
#include <cstdint>

namespace script_declare {

constexpr int MESSAGE_EXPECTED_PARAMETER = 4053;
constexpr int MESSAGE_EXPECTED_TYPE = 4054;
constexpr int MESSAGE_ALREADY_DEFINED = 4124;
constexpr int MESSAGE_EXPECTED_COMMA = 4211;
constexpr int MESSAGE_EXPECTED_NAME = 4212;
constexpr int MESSAGE_DECLARATION_SYNTAX = 4213;
constexpr int MESSAGE_TOO_MANY_DIMENSIONS = 4214;
constexpr int MESSAGE_BAD_DIMENSION = 4215;
constexpr int MESSAGE_FUNCTION_NOT_GLOBAL = 4282;
constexpr int MESSAGE_BODY_DEFINED = 4283;
constexpr int MESSAGE_DEFINITION_MISMATCH = 4286;

constexpr int syntax_error(int message) { return static_cast<int>(0x84000000u | static_cast<uint32_t>(message)); }

// A statement whose errors were logged as it was declared.
constexpr int DECLARATION_ERRORS_LOGGED = static_cast<int>(0x80800000u);

// The storage class of a declared type code; the types that cannot be
// declared give STORAGE_NOT_DECLARABLE.
constexpr uint32_t STORAGE_NOT_DECLARABLE = 0xFFFFFFFFu;
uint32_t storage_class(int type);

}  // namespace script_declare
