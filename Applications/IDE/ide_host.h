// CadrelIDE's entry: its string table and the run from command line to
// exit status.
#pragma once
#include <string>

#include "Platform/win_types.h"

namespace ide {

HINSTANCE module();
const char* load_string(int id);
void register_strings();

// The program arguments as one command line (support::join_program_arguments),
// with a file name that begins with '/' quoted, so that the frame's parser
// takes it for a file and not for an option.
std::string join_arguments(int count, const char* const* arguments);

// The whole run: start-up, the command-line script of a "nogui" run, and
// the ending; the result is the process exit status.
int run(const char* command_line);

}  // namespace ide
