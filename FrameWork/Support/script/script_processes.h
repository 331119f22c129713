// The table of processes that scripts start: a process-wide table, so that
// waits and exit-code queries find them and no ended child is left unreaped.
#pragma once
#include <cstdint>

#include "Platform/win_types.h"

constexpr uint32_t SP_STILL_ACTIVE = 259;
constexpr uint32_t SP_WAIT_TIMEOUT = 258;
constexpr uint32_t SP_INVALID_HANDLE = 6;

namespace script_process {

// A handle for a started process id.
HANDLE add(uint32_t id);
// 1 when the handle is a started process's.
int is_process(HANDLE process);
// 1 with the exit code when ended, 0 while running, -1 for an unknown handle.
int exit_code(HANDLE process, uint32_t* code);
// 0 when ended, SP_WAIT_TIMEOUT after the time (INFINITE: no limit), -1 for
// an unknown handle.
int wait(HANDLE process, uint32_t milliseconds);
// Reaps every ended process (running ones are left to run); the handles
// stay valid.
void reap();

}  // namespace script_process
