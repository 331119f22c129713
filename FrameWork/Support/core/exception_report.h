// Exception reports: a processor exception is written up (code, address,
// registers, module, the function recorder) into the trace log, leaves a
// mark in the settings file for the next start, and stops the program.
#pragma once
#include <cstdint>

#include "Platform/win_types.h"

namespace support {

// Writes one report line; must be async-signal-safe. The default appends
// the line, stamped as trace-log lines are, and CR LF to the trace log (the
// record's fnLog), or to the standard error while there is no trace log.
typedef void (*exception_line_writer)(const char* line, int length);
exception_line_writer set_exception_line_writer(exception_line_writer writer);

// Catches processor exceptions from now on (1) or no longer (0).
int exception_catch(int on);

// 0 after a full report (the program is then stopped); ERROR_SOFT when the
// exception data is unusable.
int exception_dump(EXCEPTION_POINTERS* pointers);
int exception_code_to_string(unsigned long code, char* out);
int ntstatus_to_string(unsigned long status, char* out);

int log_set_exception_mode(int mode);
int log_is_exception_outstanding();
int log_is_auto_upload();

// Lines of a linker map file as CSV rows appended to out (below 0xFFFFF
// characters in all).
int vs_map_convert_to_csv_a(const char* line, char* out);
int vs_map_convert_to_csv_b(const char* line, char* out);

}  // namespace support
