// The source and destination of a converter run as a command (the peer
// checks and benchmarks), opened without the streams' own message boxes.
#pragma once

#include <cstdio>

#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/files/output_stream.h"

// Opens both; on a failure prints the file and its result code to stderr
// and answers false (the command then exits with 1).
inline bool open_peer_streams(iStream& input, const char* source, oStream& output, const char* destination) {
  input.set_silent();
  if (const int opened = input.give_file(source, 1); opened < 0) {
    std::fprintf(stderr, "cannot open %s: 0x%08X\n", source, static_cast<unsigned>(opened));
    return false;
  }
  output.set_silent();
  if (const int made = output.give_file(destination, 1); made < 0) {
    std::fprintf(stderr, "cannot create %s: 0x%08X\n", destination, static_cast<unsigned>(made));
    return false;
  }
  return true;
}
