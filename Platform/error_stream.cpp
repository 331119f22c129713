// Standard error through the C library; the terminal test is isatty.
#include "Platform/error_stream.h"

#include <unistd.h>

#include <cstdio>

namespace platform {

bool error_stream_is_terminal() { return isatty(STDERR_FILENO) == 1; }

void error_stream_write(const char* text, size_t length) {
  if (!text || length == 0) return;
  std::fwrite(text, 1, length, stderr);
  std::fflush(stderr);
}

}  // namespace platform
