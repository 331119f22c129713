// CadrelBasic: runs one Cadrel script named on its command line (or packaged
// into the program) and turns its logs into console output, log files and
// an exit code.
#include <string>

#include "Applications/Console/app_root.h"
#include "Applications/Console/console_host.h"

int main(int argc, char** argv) {
  // Console use: help and logs go to standard output, boxes become text.
  root_functions& root = console_root();
  root.record.flags |= app_root::FLAG_CONSOLE_MODE | app_root::FLAG_CONSOLE_BOXES;
  root.console = 1;
  std::string line = console_host::join_arguments(argc, argv);
  return console_host::init_static_modules(console_host::module(), line.c_str());
}
