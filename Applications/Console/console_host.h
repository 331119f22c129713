// CadrelBasic, the console script host: its command line, the console
// runner, module start-up and the strings of its own string table.
#pragma once
#include <string>

#include "FrameWork/Support/core/program_arguments.h"
#include "Platform/win_types.h"

class cl_parameters;
struct dll_control_s;

namespace console_host {

constexpr int COMMAND_LINE_SIZE = support::PROGRAM_COMMAND_LINE_SIZE;

// The program's module handle; its string table is registered under it.
HINSTANCE module();
// Registers the program's string table (titles and its two messages).
void register_strings();
const char* load_string(int id);

// The program arguments as one command line (support::join_program_arguments).
inline std::string join_arguments(int count, const char* const* arguments) {
  return support::join_program_arguments(count, arguments);
}

// The help text with its title and version.
std::string help_text(const char* title, const char* version);

// The command-line parser the runner reads.
cl_parameters& parameters();

// Starts the linked modules, the application root and runs the script;
// the result is the process exit code.
int init_static_modules(HINSTANCE module_handle, const char* command_line);
// Runs the script of the command line or of packaging area a: 0 or 1.
int run_console_script();
// Called with the shared record once the application root is set up, just
// before the script runs (the windowed test runner gives the run a function
// table and a frame window there). Null: nothing is called.
void set_before_script(void (*hook)(dll_control_s* record));

// The four packaging areas (a: 1 MiB embedded script; b, c, d: 256 bytes).
char* packaging_area(char which);
constexpr int PACKAGING_AREA_A_SIZE = 0x100000;
constexpr int PACKAGING_AREA_SIZE = 256;

}  // namespace console_host
