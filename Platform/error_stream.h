// The process's standard error as a place for passing status lines: whether
// a person is watching it, and unbuffered writes to it.
#pragma once
#include <cstddef>

namespace platform {

// True when standard error is an interactive terminal.
bool error_stream_is_terminal();
// Writes bytes to standard error and flushes them.
void error_stream_write(const char* text, size_t length);

}  // namespace platform
