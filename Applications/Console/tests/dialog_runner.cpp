// The windowed script runner of the tests: CadrelBasic's start-up with the
// application record in windowed mode and the toolkit offscreen, so scripts
// that drive their own dialogs run to the end without a display or a person.
// A watchdog ends a run that a dialog holds longer than any script should.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "Applications/Console/app_root.h"
#include "Applications/Console/console_host.h"

namespace {

constexpr int WATCHDOG_SECONDS = 45;
constexpr int WATCHDOG_EXIT = 3;

void watchdog() {
  std::this_thread::sleep_for(std::chrono::seconds(WATCHDOG_SECONDS));
  std::fprintf(stderr, "watchdog: the script's dialogs were still open after %d seconds\n", WATCHDOG_SECONDS);
  std::fflush(stdout);
  std::_Exit(WATCHDOG_EXIT);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::thread(watchdog).detach();
  root_functions& root = console_root();
  // Logs and message boxes still go to the console; dialogs open as windows.
  root.record.flags |= app_root::FLAG_CONSOLE_BOXES;
  root.console = 1;
  std::string line = console_host::join_arguments(argc, argv);
  return console_host::init_static_modules(console_host::module(), line.c_str());
}
