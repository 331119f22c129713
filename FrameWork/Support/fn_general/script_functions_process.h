// The script functions that start programs and scripts; their processes
// are kept in the engine's process table.
#pragma once
#include <cstdint>

#include "FrameWork/Support/script/script_processes.h"

class script;

namespace script_process {

// A script file named relative to the caller's own source file (a fully
// qualified name stands as it is) into out (4097 bytes): 0, 0x84000FEE for
// a caller without a source file, or the join's failure.
int resolve_script_file(const script* caller, const char* name, char* out);

}  // namespace script_process
