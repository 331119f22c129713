// A program started from an argument vector (never through a shell) with
// its standard output and standard error on one pipe that the caller reads
// while the program runs, so that much output never blocks it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct piped_process {
  uint32_t id = 0;
  int read_end = -1;
  bool output_ended = false;
};

// Starts `program` (arguments[0] its own name) in `folder` (null or empty:
// the caller's), standard input from /dev/null. False with the last error
// set when no pipe could be made or the program could not be started.
bool start_piped_process(const char* program, const std::vector<std::string>& arguments, const char* folder,
                         piped_process* started);
// Appends what the pipe holds now to *text, without waiting, up to `limit`
// bytes in *text; the rest is read and dropped. Sets output_ended at the
// end of the output. False with the last error set when reading fails.
bool read_piped_output(piped_process* process, std::string* text, size_t limit);
// 1 when the program has ended (its exit code in *exit_code), 0 while it
// runs, -1 when it cannot be told.
int piped_process_state(piped_process* process, int* exit_code);
// Closes the pipe; a program still running is left to end by itself (a
// detached waiter collects it).
void release_piped_process(piped_process* process);

}  // namespace platform
