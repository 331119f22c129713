// Processes of this machine: the /proc listing, ending a process, and
// starting a program from an argument vector (never through a shell).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/win_types.h"

namespace platform {

struct process_entry {
  uint32_t id;
  std::string name;  // the executable's file name, without its folder
};

// Every process /proc shows; false with the last error set when /proc
// cannot be read.
bool list_processes(std::vector<process_entry>* list);
// Whether a process with this id exists now (one that has ended but was not
// yet waited for counts): 1 yes, 0 no, -1 when it cannot be told (the last
// error set). One system call, where the listing reads all of /proc.
int process_exists(uint32_t id);
// Ends a process at once (SIGKILL); false with the last error set.
bool end_process(uint32_t id);
uint32_t current_process_id();

// Starts `program` with `arguments` (arguments[0] is the program's own name)
// in the caller's environment and folder. A program without '/' is sought
// on PATH. Standard output goes to `output` when it is a file handle, else
// to /dev/null, as do standard input and standard error. 0 with the
// process id in *id, or false with the last error set.
bool start_process(const char* program, const std::vector<std::string>& arguments, HANDLE output, uint32_t* id);
// Waits for a started process: with `block` false only looks. 1 when it has
// ended (its exit code in *exit_code), 0 when it still runs, -1 when it
// cannot be waited for (the last error set).
int wait_process(uint32_t id, bool block, int* exit_code);
// Sleeps the calling thread.
void sleep_milliseconds(uint32_t milliseconds);

// Creates a new empty file with a name no other file has in the private
// temporary folder: "<prefix>-<process id>-<n>.<extension>".
HANDLE create_temporary_file(const char* prefix, const char* extension, std::string* name);

}  // namespace platform
