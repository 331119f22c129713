// The windowed script runner of the tests: CadrelBasic's start-up with the
// application record in windowed mode and the toolkit offscreen, so scripts
// that drive their own dialogs run to the end without a display or a person.
// A watchdog ends a run that a dialog holds longer than any script should.
// When SCRIPT.functions stands beside the script, the run also gets the
// application's function table from it and a (hidden) frame window, so the
// script uses the menu functions as in the windowed program.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "Applications/Console/app_root.h"
#include "Applications/Console/console_host.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/win/window.h"

namespace {

constexpr int WATCHDOG_SECONDS = 45;
constexpr int WATCHDOG_EXIT = 3;

void watchdog() {
  std::this_thread::sleep_for(std::chrono::seconds(WATCHDOG_SECONDS));
  std::fprintf(stderr, "watchdog: the script's dialogs were still open after %d seconds\n", WATCHDOG_SECONDS);
  std::fflush(stdout);
  std::_Exit(WATCHDOG_EXIT);
}

// The function table: lines "id|definition" (the string table entries of a
// windowed program's function definitions).
HINSTANCE const table_module = reinterpret_cast<HINSTANCE>(0x7AB1E);
std::map<int, std::string> definitions;
std::string functions_file;

const char* read_definition(int id) {
  auto it = definitions.find(id);
  return it == definitions.end() ? nullptr : it->second.c_str();
}

LRESULT frame_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return win::DefWindowProcA(hwnd, message, wparam, lparam);
}

void give_function_table(dll_control_s* record) {
  std::ifstream in(functions_file);
  for (std::string line; std::getline(in, line);) {
    size_t bar = line.find('|');
    if (bar != std::string::npos && bar > 0) definitions[std::atoi(line.c_str())] = line.substr(bar + 1);
  }
  if (definitions.empty()) return;
  support::register_string_table(table_module, read_definition);
  static menu_support table;
  table.load_functions(table_module, definitions.begin()->first, definitions.rbegin()->first + 1, 1);
  record->menu = &table;
  win::WNDCLASSEXA frame_class{};
  frame_class.cbSize = sizeof frame_class;
  frame_class.lpfnWndProc = frame_proc;
  frame_class.lpszClassName = "CadrelTestFrame";
  win::RegisterClassExA(&frame_class);
  record->hwFrame = win::CreateWindowExA(0, "CadrelTestFrame", "Cadrel test frame", win::WS_OVERLAPPEDWINDOW, 0, 0, 400,
                                         300, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::thread(watchdog).detach();
  root_functions& root = console_root();
  // Logs and message boxes still go to the console; dialogs open as windows.
  root.record.flags |= app_root::FLAG_CONSOLE_BOXES;
  root.console = 1;
  if (argc > 1) {
    std::string script = argv[1];
    if (script.size() > 3 && script.compare(script.size() - 3, 3, ".cx") == 0) {
      functions_file = script.substr(0, script.size() - 3) + ".functions";
      if (std::ifstream(functions_file)) console_host::set_before_script(give_function_table);
    }
  }
  std::string line = console_host::join_arguments(argc, argv);
  return console_host::init_static_modules(console_host::module(), line.c_str());
}
