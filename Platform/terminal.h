// The process's own console: standard output for text and, when standard
// input is a terminal, unechoed single keys. Without a terminal no key is
// ever waited for.
#pragma once
#include <cstddef>

namespace platform {

// True when standard input is an interactive terminal.
bool terminal_is_interactive();
// Reads one key without echo: its byte (0 to 255), or -1 when there is no
// terminal or the input has ended.
int terminal_read_key();
// Writes bytes to standard output and flushes them.
void terminal_write(const char* text, size_t length);

}  // namespace platform
