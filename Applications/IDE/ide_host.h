// CadrelIDE's entry: its string table and the run from command line to
// exit status.
#pragma once
#include <string>

#include "Platform/win_types.h"

namespace ide {

HINSTANCE module();
// Registers the program's compiled resources once: 0, or -1 when one of
// them is refused.
int register_resources();
const char* load_string(int id);

// The program arguments as one command line (support::join_program_arguments),
// with a file name that begins with '/' quoted, so that the frame's parser
// takes it for a file and not for an option.
std::string join_arguments(int count, const char* const* arguments);

// The command text as a running instance is handed it: the leading file
// name and the values of the options that name files, when relative, are
// put in `folder` (this instance's); the rest of the text is kept as it is.
std::string hand_over_text(const std::string& text, const std::string& folder);

// The whole run: start-up, the command-line script of a "nogui" run, and
// the ending; the result is the process exit status.
int run(const char* command_line);

}  // namespace ide
