// One menu-function check against an open project whose store holds 10,000
// tasks (each blocking two functions): the check of a store that is up to
// date, and one that finds the project saved and builds the store again.
// The file-time reads of each check are counted and reported.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "FrameWork/Collaboration/checks/function_store.h"
#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/dll_settings.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "bench/collab_bench_record.h"

namespace {

// Measures how long collaboration::process_menu_function takes when the store can be reused and
// when it has to be rebuilt. A single project_setup serves both benchmarks: it supplies the
// project file, a settings library answering with the task lines, and a menu of three functions.
// File times are read through counting_reader, which adds to the shared counter that each
// iteration clears just before its check. Both benchmarks check the same function, so the
// difference between them is the cost of the rebuild.
constexpr int PROJECT_TASKS = 10000;
// The task lines name FILE_SAVE and FILE_PRINT only; EDIT_COPY is the function that gets checked.
constexpr int FILE_SAVE = 5002, FILE_PRINT = 5003, EDIT_COPY = 5101;

// The project library's answers for the project variables.
class project_values : public dll_settings {
 public:
  std::map<std::string, std::string> values;
  int set_environment_variable(const char* variable, const char* value) override {
    // The prefix "ProjectInfo" is 11 characters long. Variables without it are refused with -1,
    // which differs from the 0 that a project variable without a value gives.
    if (std::strncmp(variable, "ProjectInfo", 11) != 0) return -1;
    // A null or empty value removes the variable, so a later read finds nothing, as if it had
    // never been set.
    if (value == nullptr || value[0] == 0)
      values.erase(variable);
    else
      values[variable] = value;
    return 0;
  }
  int set_environment_variable(const char* variable, const char*, const char* value) override {
    return set_environment_variable(variable, value);
  }
  int get_environment_variable(const char* variable, char* out, int size) override {
    if (std::strncmp(variable, "ProjectInfo", 11) != 0) return -1;
    // Cleared before the lookup, so that a variable not found leaves an empty string along with
    // the result 0.
    out[0] = 0;
    auto found = values.find(variable);
    if (found == values.end()) return 0;
    std::snprintf(out, static_cast<size_t>(size), "%s", found->second.c_str());
    // Measured on the copy, so a value cut to fit the buffer reports the shortened length.
    return static_cast<int>(std::strlen(out));
  }
  int get_environment_variable(const char* variable, const char*, char* out, int size) override {
    return get_environment_variable(variable, out, size);
  }
};

int reads = 0;
// Counts the call and passes it on to the real reader, so the check still sees the true file
// times.
int counting_reader(const char* name, FILETIME* time) {
  ++reads;
  return file::get_modified_time(name, time);
}

struct project_setup {
  project_setup() {
    const std::string& path = scratch.path;
    dll_control_s* record = scratch.record.get();
    project_file = path + "/report.pqp";
    std::ofstream(project_file) << "project";
    std::strcpy(record->fnProject, project_file.c_str());
    // A shared folder with an enterprise data file: the third file time.
    std::filesystem::create_directories(path + "/shared");
    // The file name starts with "Bench", the application name that the scratch record carries.
    std::ofstream(path + "/shared/Bench Collaboration.dat") << "[Control]\r\r";
    std::snprintf(record->qvxedgar_path, sizeof record->qvxedgar_path, "%s", (path + "/shared").c_str());
    std::strcpy(project.name, "Project");
    app_settings::register_dll(&project);
    menu.load_functions(nullptr, 0, 0, 1);
    for (const auto& [id, code] : {std::pair{FILE_SAVE, "FILE_SAVE"}, std::pair{FILE_PRINT, "FILE_PRINT"},
                                   std::pair{EDIT_COPY, "EDIT_COPY"}}) {
      menu_function_s function{};
      function.FunctionID = id;
      std::strcpy(function.FunctionCode, code);
      std::strcpy(function.FunctionClass, "File");
      menu.add_function_record(&function);
    }
    support::app()->menu = &menu;
    for (int n = 1; n <= PROJECT_TASKS; ++n) {
      char key[32], line[512];
      // The width is a minimum: task 1 gets ProjectInfoTask0001, and task 10000 gets five digits,
      // ProjectInfoTask10000. The keys therefore stay distinct.
      std::snprintf(key, sizeof key, "ProjectInfoTask%04d", n);
      std::snprintf(line, sizeof line,
                    "PT%05d@2024-03-04T05:06:07: \"v1.0\",\"Review section %d\",\"In Progress\",\"40\",\"Medium\","
                    "\"Review\",\"\",\"Ann\",\"Bob\",\"FILE_SAVE FILE_PRINT\",\"Check the figures\"",
                    n, n);
      project.values[key] = line;
    }
    collab_checks::reset();
    collab_checks::set_file_time_reader(counting_reader);
  }
  ~project_setup() {
    collaboration::function_release_store();
    collab_checks::set_file_time_reader(nullptr);
  }
  // Declared first, so it is ready before the constructor body uses its path, and it is destroyed
  // after the other members.
  collab_bench::scratch_record scratch{"collab-checks-bench"};
  std::string project_file;
  project_values project;
  menu_support menu;
};

// Built on the first call and kept for the rest of the process, so the registered settings library
// and menu stay valid for both benchmarks.
project_setup& setup() {
  static project_setup* made = new project_setup;
  return *made;
}

// A function no entry names: the scan of the sorted store finds nothing.
void BM_check_up_to_date(benchmark::State& state) {
  setup();
  collaboration::process_menu_function(EDIT_COPY, 0);  // builds the store
  int most = 0;
  for (auto _ : state) {
    reads = 0;
    benchmark::DoNotOptimize(collaboration::process_menu_function(EDIT_COPY, 0));
    // The highest count of any iteration is kept, so a single check that read more files would
    // show rather than vanish in an average.
    most = std::max(most, reads);
  }
  int count = 0;
  collab_checks::entries(&count);
  state.counters["file_time_reads"] = most;
  state.counters["entries"] = count;
}
BENCHMARK(BM_check_up_to_date)->Unit(benchmark::kMicrosecond);

// The project was saved: the check builds the store from 10,000 tasks.
void BM_check_after_project_save(benchmark::State& state) {
  project_setup& s = setup();
  int most = 0;
  auto stamp = std::filesystem::last_write_time(s.project_file);
  for (auto _ : state) {
    state.PauseTiming();
    // The time is set explicitly, 2 seconds later in each iteration, because iterations may follow
    // each other faster than the file system's clock can tell apart. After ten of them the file is
    // stamped 20 seconds ahead of where it began.
    stamp += std::chrono::seconds(2);
    std::filesystem::last_write_time(s.project_file, stamp);
    state.ResumeTiming();
    reads = 0;
    benchmark::DoNotOptimize(collaboration::process_menu_function(EDIT_COPY, 0));
    most = std::max(most, reads);
  }
  int count = 0;
  collab_checks::entries(&count);
  state.counters["file_time_reads"] = most;
  state.counters["entries"] = count;
}
BENCHMARK(BM_check_after_project_save)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
