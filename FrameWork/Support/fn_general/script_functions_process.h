// The script functions that start programs and scripts; their processes
// are kept in the engine's process table.
#pragma once
#include <cstdint>

#include "FrameWork/Support/script/script_processes.h"

class script;

namespace script_process {

// The parameters of the functions that run scripts: a function name of up
// to 256 characters, the code of more arguments than a run takes, and the
// mode the script file is read in.
constexpr int FUNCTION_PARAMETER_SIZE = 257;
constexpr int CODE_TOO_MANY_PARAMETERS = static_cast<int>(0x84000FF1u);
constexpr int SCRIPT_FILE_READ_MODE = 48;

// A script file named relative to the caller's own source file (a fully
// qualified name stands as it is) into out (4097 bytes): 0, 0x84000FEE for
// a caller without a source file, or the join's failure.
int resolve_script_file(const script* caller, const char* name, char* out);

}  // namespace script_process
