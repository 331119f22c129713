// Processor exceptions as signals: SIGSEGV, SIGBUS, SIGFPE, SIGILL and
// SIGABRT are caught on an alternate stack and handed to a filter as the
// Windows exception record; plus the few async-signal-safe calls a filter
// may use (writing lines, the time, ending the process).
#pragma once
#include <cstddef>
#include <cstdint>

#include "Platform/win_types.h"

namespace platform {

typedef int (*exception_filter)(EXCEPTION_POINTERS* pointers);

// Installs the handlers (once per thread for the alternate stack; the
// handlers once per process) and the filter; null removes the handlers.
int install_exception_filter(exception_filter filter);

// Async-signal-safe output: appends bytes to a file (open, write, close),
// writes to the standard error.
bool signal_safe_append(const char* path, const char* text, size_t length);
void signal_safe_stderr(const char* text, size_t length);

// The module that holds an address, from a table taken at install time (no
// loader call is safe inside a signal handler): its file name and base.
const char* signal_safe_module(const void* address, uint64_t* base);

// Local time broken down without the C library: seconds since the epoch
// plus the zone offset taken at install time.
void signal_safe_local_time(int* year, int* month, int* day, int* hour, int* minute, int* second,
                            int* microsecond = nullptr);

// Ends the process at once after a report: in a signal handler the signal
// is raised again with its default action (so a parent sees the real
// cause); elsewhere the process exits with status 3.
[[noreturn]] void exception_stop();

}  // namespace platform
