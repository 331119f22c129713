// The system's 32-bit result codes: zero or positive is success, negative is
// an error whose top byte names its class and whose low bits carry detail.
#pragma once
#include <cstdint>

constexpr int result_code(uint32_t bits) { return static_cast<int>(bits); }

constexpr int ERROR_SOFT = result_code(0x80000000u);
constexpr int ERROR_EOD = result_code(0x81000000u);
constexpr int ERROR_CANCEL = result_code(0x82000000u);
constexpr int ERROR_OVERFLOW = result_code(0x83000000u);
constexpr int ERROR_SYNTAX = result_code(0x84000000u);
constexpr int ERROR_FILE = result_code(0x85000000u);
constexpr int ERROR_FUNCTION_NOT_SUPPORTED = result_code(0x86000000u);
constexpr int ERROR_RANGE = result_code(0x87000000u);
constexpr int ERROR_REMOTE = result_code(0x88000000u);
constexpr int ERROR_EXIT = result_code(0x89000000u);
constexpr int ERROR_CONTEXT = result_code(0x8A000000u);
constexpr int ERROR_TIME_OUT = result_code(0x8B000000u);
constexpr int ERROR_FATAL = result_code(0xC0000000u);
constexpr int ERROR_MEMORY = result_code(0xC1000000u);
constexpr int ERROR_FILE_IO = result_code(0xC2000000u);
constexpr int ERROR_FILE_INTERNAL = result_code(0xC3000000u);
constexpr int ERROR_FILE_EXTERNAL = result_code(0xC4000000u);
constexpr int ERROR_WINDOWS_API = result_code(0xC5000000u);
constexpr int ERROR_PARAMETER = result_code(0xC6000000u);
constexpr int ERROR_RESOURCE = result_code(0xC7000000u);
constexpr int ERROR_CONDITION = result_code(0xC8000000u);

// Flag bits carried beside the class.
constexpr int ERROR_DT_SOURCE = 0x00100000;
constexpr int ERROR_DT_DESTINATION = 0x00200000;
constexpr int ERROR_CT_WINDOWS = 0x00400000;
constexpr int ERROR_REPORTED = 0x00800000;

// Names for the zero values of the scheme, and the message-carrying success.
constexpr int ERROR_NONE = 0;
constexpr int ERROR_CT_LOCAL = 0;
constexpr int ERROR_DT_GENERAL = 0;
constexpr int ERROR_NO_REPORT = 0;
constexpr int ERROR_MESSAGE = 0x20000000;
constexpr int ERROR_MESSAGE_OK = 0x20000000;

// Cancels: elective or forced, and the reason in bits 12 to 15.
constexpr int ERROR_CANCEL_ELECTIVE = 0;
constexpr int ERROR_CANCEL_NON_ELECTIVE = 0x00100000;
constexpr int ERROR_CANCEL_USER = 0x1000;
constexpr int ERROR_CANCEL_SELECT_MODE = 0x2000;
constexpr int ERROR_CANCEL_CONTEXT = 0x3000;
constexpr int ERROR_CANCEL_PARAMETER = 0x4000;
constexpr int ERROR_CANCEL_REASON_MASK = 0xF000;

// A remote-service error: ERROR_REMOTE | ERROR_REPORTED | the service's code.
constexpr int ERROR_REMOTE_SERVICE = result_code(0x88800000u);

constexpr int ERROR_CLASS_MASK = result_code(0xFF000000u);

constexpr bool IsError(int code) { return code < 0; }
constexpr bool IsNotError(int code) { return code >= 0; }
constexpr bool IsSevere(int code) { return static_cast<uint32_t>(code) >= 0xC0000000u; }
constexpr int GetErrorClass(int code) { return code & ERROR_CLASS_MASK; }
