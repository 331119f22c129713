// One task added to a user store of 10,000 tasks: the store is reloaded
// from its file under the lock, the task appended, and the whole file
// written beside the old one and renamed over it (flushed to the disk).
// The store lives in a scratch application-data folder of the run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "FrameWork/Collaboration/core/collaboration.h"
#include "bench/collab_bench_record.h"

namespace {

constexpr int STORE_TASKS = 10000;

// A task line as the task editor leaves them: every field a typical text.
std::string task_line(int number) {
  char line[1024];
  std::snprintf(line, sizeof line,
                "UT%05d@2024-03-04T05:06:07: \"v1.0\",\"Review section %d of the filing\",\"In Progress\",\"40\","
                "\"Medium\",\"Review\",\"Blue\",\"Ann Example\",\"Bob Example\",\"FILE_SAVE FILE_PRINT\","
                "\"Check the figures\\r\\nagainst the ledger, \"\"final\"\" copy\",\"2024-03-01T09:00:00Z\","
                "\"2024-03-02T09:00:00\",\"2024-03-20T17:00:00\",\"\",\"\",\"Call back\",\"\","
                "\"ann@example.com; bob@example.com\",\"\"",
                number, number);
  return line;
}

struct store_folder {
  store_folder() {
    std::ofstream out(scratch.path + "/Quorvane/Bench Collaboration.dat", std::ios::binary);
    out << "[Control]\rName: User\rUpdated By: bench\rUpdated On: 2024-03-04T05:06:07\rLast Serial Event ID: 0\r"
        << "Last Serial Note ID: 0\rLast Serial Notification ID: 0\rLast Serial Task ID: " << STORE_TASKS
        << "\r\r[Notifications]\r\r[Tasks]\r";
    for (int n = 1; n <= STORE_TASKS; ++n) out << task_line(n) << "\r";
    out << "\r";
  }
  collab_bench::scratch_record scratch{"collab-bench"};
};

void BM_add_task_to_10000(benchmark::State& state) {
  store_folder folder;
  cm_c_task_s task{};
  collaboration::task_string_to_data(task_line(0).substr(29).c_str(), &task);
  for (auto _ : state) {
    collaboration object;
    if (object.data_store_task_add("UT", &task) != 0) state.SkipWithError("the add failed");
  }
  state.SetLabel("tasks in the store: 10,000 and up");
}
BENCHMARK(BM_add_task_to_10000)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
