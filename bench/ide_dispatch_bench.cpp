// The IDE's command dispatcher with its application log on: one command
// whose handler is a cheap view operation, through the whole road (log line
// with date and code name, permission, hooks, collaboration checks, the
// view's preprocess, the IDE's and the application's tables, the view, the
// wrap-up) against a std::function table calling the same handler with a
// printf log line of the same shape to a file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>

#include "Applications/IDE/app_functions.h"
#include "FrameWork/Frame/views/mdi_mca.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/settings_storage.h"

namespace {

namespace fs = std::filesystem;

constexpr int EDIT_PASTE = 11042;
int handled = 0;

int cheap_handler() { return ++handled & 0; }

class cheap_view : public vic {
 public:
  int menu_function_dispatch(int, win::POINT*, int, int) override { return cheap_handler(); }
};

// The real dispatcher; only the view comes without a frame.
class bench_dispatcher : public app_functions {
 protected:
  vic* choose_view(int, uint64_t, int64_t) override { return &view_object; }
  cheap_view view_object;
};

// The same without the collaboration library's checks, which make sure
// before and after every command that its store files did not change (from
// the system's change notices, reading a file's time only when one tells of
// a change): what the dispatcher's own steps and the log cost.
class bench_dispatcher_no_store : public bench_dispatcher {
 protected:
  int collaboration_check(int, int) override { return 0; }
};

struct log_setup {
  log_setup() {
    folder = fs::temp_directory_path() / "ide_dispatch_bench";
    fs::create_directories(folder / "Quorvane");
    platform::set_user_config_folder(folder.string().c_str());
    dll_control_s* record = support::app();
    std::snprintf(record->ini_name, sizeof record->ini_name, "%s", "bench.ini");
    support::log_create();
    menu.load_functions(nullptr, 0, 0, 0);
    menu_function_s paste{};
    paste.FunctionID = EDIT_PASTE;
    std::snprintf(paste.FunctionCode, sizeof paste.FunctionCode, "%s", "EDIT_PASTE");
    menu.add_function_record(&paste);
  }
  ~log_setup() { fs::remove_all(folder); }
  fs::path folder;
  menu_support menu;
  mdi_mca mdi;
};

template <typename Dispatcher>
void BM_DispatcherWithLog(benchmark::State& state) {
  log_setup setup;
  Dispatcher dispatcher;
  app_functions::bindings_s pointers;
  pointers.record = support::app();
  pointers.mdi = &setup.mdi;
  pointers.menu = &setup.menu;
  dispatcher.bind(pointers);
  for (auto _ : state) benchmark::DoNotOptimize(dispatcher.dispatch(EDIT_PASTE, nullptr, 0, 0));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_TEMPLATE(BM_DispatcherWithLog, bench_dispatcher)->Iterations(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_DispatcherWithLog, bench_dispatcher_no_store)->Iterations(1000000)->Unit(benchmark::kMicrosecond);

void BM_FunctionTableWithPrintf(benchmark::State& state) {
  fs::path folder = fs::temp_directory_path() / "ide_dispatch_bench_table";
  fs::create_directories(folder);
  std::unordered_map<int, std::pair<const char*, std::function<int()>>> table;
  table[EDIT_PASTE] = {"EDIT_PASTE", cheap_handler};
  const std::string log_name = (folder / "table.log").string();
  for (auto _ : state) {
    auto found = table.find(EDIT_PASTE);
    // One open, append and close per line, as a log without a kept file does.
    FILE* log = std::fopen(log_name.c_str(), "ab");
    char when[32];
    std::time_t now = std::time(nullptr);
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", std::gmtime(&now));
    std::fprintf(log, "[%s] Function: %08X %04X %04X %s %-32s : ", when, EDIT_PASTE, 0, 0, when, found->second.first);
    int result = found->second.second();
    std::fprintf(log, "%s\r\n", result == 0 ? "OK" : "failed");
    std::fclose(log);
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations());
  fs::remove_all(folder);
}
BENCHMARK(BM_FunctionTableWithPrintf)->Iterations(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
