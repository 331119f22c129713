// Constants shared by the general built-in functions: log properties, buffer
// sizes and how a function shows a failure. Their per-script state is in the
// engine's script_function_state.h.
#pragma once
#include <cstdint>
#include <memory>

#include "FrameWork/Support/script/script_function_state.h"

class script;

// Property numbers of LogSetProperty.
constexpr int SL_LOG_PROP_OFFSET = 0;
constexpr int SL_LOG_PROP_STRING_1 = 1;
constexpr int SL_LOG_PROP_STRING_4 = 4;
constexpr int SL_LOG_PROP_DWORD_1 = 5;
constexpr int SL_LOG_PROP_DWORD_4 = 8;

// Buffers of the functions.
constexpr int SL_FORMAT_SIZE = 4096;          // formats and formatted messages
constexpr int SL_LOG_NAME_SIZE = 256;
constexpr int SL_LOG_TAB_KEY_SIZE = 32;
constexpr int SL_LOG_LINE_LIMIT = 4088;       // characters of one appended line
constexpr int SL_LOG_MESSAGE_LIMIT = 1048575; // characters LogGetMessage returns
constexpr int SL_CLUSTER_VALUE_LIMIT = 0x7FFFFC;
constexpr int SL_PATH_PARAMETER_SIZE = 4097;  // a file name parameter: 4096 characters and the NUL

// The code of a handle that names no object of the kind asked for
// (ERROR_FILE | 6).
constexpr int SL_ERROR_BAD_HANDLE = static_cast<int>(0x85000006u);

// How a function shows a failure in its result.
enum : int { SL_RESULT_CODE = 0, SL_RESULT_STRING = 1, SL_RESULT_CLUSTER = 2, SL_RESULT_HANDLE = 3 };

// The last error code a described object's name leaves (GetName).
constexpr int SL_NAME_DESCRIBED = 50;

