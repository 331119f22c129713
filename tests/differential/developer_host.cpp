// CadrelBasic in developer mode: the same console host with the record's
// developer flag set, so that scripts may use the statements that load only
// then (the do loop). The differential test runs its generated programs
// through it.
#include <string>

#include "Applications/Console/app_root.h"
#include "Applications/Console/console_host.h"

int main(int argc, char** argv) {
  root_functions& root = console_root();
  root.record.flags |= app_root::FLAG_CONSOLE_MODE | app_root::FLAG_CONSOLE_BOXES | app_root::FLAG_FILE_CLOUDS;
  root.record.dev_flag = 1;
  root.console = 1;
  std::string line = console_host::join_arguments(argc, argv);
  return console_host::init_static_modules(console_host::module(), line.c_str());
}
