// The records of one script run: the request a caller fills (sl_run_s), its
// explicit arguments (sl_run_param_s) and the entry function's return block.
#pragma once
#include <cstdint>

#include "Platform/win_types.h"

class log;
class xStringPool;

constexpr int SL_RUN_PARAM_COUNT = 16;
constexpr int SL_RUN_PACKED_MAX = 15;
constexpr int SL_RUN_NAME_SIZE = 32;

// Kinds of a run parameter; a kind of 0 ends the list.
constexpr uint32_t SL_RUN_PARAM_END = 0;
constexpr uint32_t SL_RUN_PARAM_STRING = 1;
constexpr uint32_t SL_RUN_PARAM_WIDE_STRING = 2;
constexpr uint32_t SL_RUN_PARAM_INTEGER = 3;
constexpr uint32_t SL_RUN_PARAM_DOUBLE = 4;
constexpr uint32_t SL_RUN_PARAM_HANDLE = 5;

// Value types of a return block (0 takes the entry function's own).
constexpr uint32_t SL_TYPE_INTEGER = 0x10000;
constexpr uint32_t SL_TYPE_FLOAT = 0x30000;
constexpr uint32_t SL_TYPE_STRING = 0x50000;
constexpr uint32_t SL_TYPE_WIDE_STRING = 0x60000;
constexpr uint32_t SL_TYPE_HANDLE = 0x70000;

// One explicit argument of a run; only the member of its kind is read.
struct sl_run_param_entry_s {
  uint32_t kind;
  const char* string;
  int32_t length;  // characters, kinds 1 and 2; 0 or less: measured and written back
  const wchar16* wide_string;
  int64_t integer;
  double floating_point;
  void* handle;
};

// The explicit arguments handed to a script's entry function.
struct sl_run_param_s {
  sl_run_param_entry_s entry[SL_RUN_PARAM_COUNT];
};

// The entry function's value; the string lives in the script's working pool.
struct sl_run_return_s {
  uint32_t type;
  char* string;
  int64_t integer;
  double floating_point;
  void* handle;
};

// The caller's trace ring: a non-null key, the entries and their number.
struct sl_trace_ring_entry_s {
  int32_t statement;
  uint16_t depth;
  uint16_t kind;
};
struct sl_trace_ring_s {
  void* key;
  sl_trace_ring_entry_s* entries;
  int32_t count;
};

// A run request; the caller zeroes it before filling the "in" fields.
struct sl_run_s {
  char run_name[SL_RUN_NAME_SIZE];
  const char* file_name;
  xStringPool* source;
  const char* entry;
  const char* packed_arguments;
  sl_run_param_s* parameters;
  int32_t compile_only;
  int32_t allow_break;
  int32_t result;              // out
  sl_run_return_s return_block;
  class log* error_log;        // out
  xStringPool* output_pool;    // out
  class log* default_output_log;  // out
  int32_t last_error_code;     // out
  const char* last_error_text; // out
  sl_trace_ring_s* trace_ring;
  int32_t trace_ring_position; // out
  int32_t debug_option;
  void* debugger_link;
};
