// The cloud script runner of the tests: CadrelBasic's own start-up and
// modules, with the application record also allowing file clouds, so the
// cloud scripts of tests/scripts/clouds run against the tests' servlet as a
// host that offers clouds would run them. CadrelBasic itself offers none.
#include <string>

#include "Applications/Console/app_root.h"
#include "Applications/Console/console_host.h"

int main(int argc, char** argv) {
  root_functions& root = console_root();
  root.record.flags |= app_root::FLAG_CONSOLE_MODE | app_root::FLAG_CONSOLE_BOXES | app_root::FLAG_FILE_CLOUDS;
  root.console = 1;
  std::string line = console_host::join_arguments(argc, argv);
  return console_host::init_static_modules(console_host::module(), line.c_str());
}
