// Project validation costs: the PHP validator on a 5,000-line file against
// Debian's "php -l" alone on the same file (the validator's own share is the
// copy, the pipe and the entries), and a run of validate_files over 2,000
// project entries with a validator that does nothing (the run's own cost per
// entry). The PHP pair is skipped when /usr/bin/php is missing.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/filelist/open_project.h"
#include "FrameWork/Project/validation/project_validation.h"
#include "FrameWork/Tools/php/php_settings.h"
#include "FrameWork/Tools/php/php_tools.h"
#include "Platform/piped_process.h"
#include "Platform/process.h"
#include "Platform/user_interface.h"

namespace fs = std::filesystem;

namespace {

// Measures PHP checking through the validator and through a bare php process, then the cost of a
// validation run whose validator returns at once. The PHP pair shares one generated script,
// written on first use and removed at exit. The last benchmark needs no PHP: it registers its own
// file type and puts a project of its own in place of the current one while it runs.
constexpr const char* PHP = "/usr/bin/php";

const std::string& php_bench_file() {
  static const std::string path = [] {
    const fs::path folder = fs::temp_directory_path() / ("pv-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    // The exit handler can capture nothing, since atexit takes a plain function pointer, so the
    // folder is kept in a static. It is constructed before the handler is registered and is
    // therefore destroyed only after the handler has run.
    static const fs::path made = folder;
    std::atexit([] {
      // With an error code remove_all reports failure without throwing; an exception leaving an
      // exit handler would terminate the program.
      std::error_code ignored;
      fs::remove_all(made, ignored);
    });
    const fs::path file = folder / "long.php";
    std::ofstream out(file);
    out << "<?php\n";
    for (int line = 1; line < 5000; ++line)
      out << "$value" << line << " = strlen(\"line " << line << " of the file\") + " << line << ";\n";
    return file.string();
  }();
  return path;
}

void BM_php_validator(benchmark::State& state) {
  if (access(PHP, X_OK) != 0) {
    state.SkipWithError("php-cli is not installed");
    return;
  }
  platform::ui_set_quiet(true);
  php_settings_s settings = php_settings::defaults();
  std::snprintf(settings.interpreter, sizeof settings.interpreter, "%s", PHP);
  settings.check_html = 0;
  php_settings::set(settings);
  const std::string& file = php_bench_file();
  for (auto _ : state) {
    // A new log for each iteration keeps entries from piling up and making later iterations
    // dearer.
    info_view_log log;
    benchmark::DoNotOptimize(php_tools::php_validator(0, const_cast<char*>(file.c_str()), &log, nullptr, 0));
  }
}
BENCHMARK(BM_php_validator)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_php_lint_alone(benchmark::State& state) {
  if (access(PHP, X_OK) != 0) {
    state.SkipWithError("php-cli is not installed");
    return;
  }
  const std::string& file = php_bench_file();
  for (auto _ : state) {
    platform::piped_process process;
    if (!platform::start_piped_process(PHP, {PHP, "-l", file}, nullptr, &process)) {
      state.SkipWithError("php did not start");
      return;
    }
    std::string output;
    // Goes on until the state is no longer 0 and the output has ended, so text still in the pipe
    // after php exits is read too. Reading while php runs also keeps it from blocking on a full
    // pipe.
    while (platform::piped_process_state(&process, nullptr) == 0 || !process.output_ended) {
      platform::read_piped_output(&process, &output, 1 << 20);
      if (process.id == 0 && process.output_ended) break;
      // The pause is part of the measured time: the end of php can be noticed about a millisecond
      // late.
      platform::sleep_milliseconds(1);
    }
    platform::release_piped_process(&process);
    benchmark::DoNotOptimize(output);
  }
}
BENCHMARK(BM_php_lint_alone)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int bench_no_op(int, void*, void*, progress*, unsigned long) { return 0; }

void BM_validate_files_2000(benchmark::State& state) {
  platform::ui_set_quiet(true);
  constexpr int TYPE = 0x7B01;
  // The entries below carry the same type, which is what ties them to the empty validator.
  project::register_validator(TYPE, bench_no_op, nullptr, 0);
  pdb_class pdb;
  pdb.set_project_filename("/tmp/bench/site.kvf");
  std::vector<std::string> names;
  // All names are stored before any pointer to one is taken, because a growing vector moves its
  // strings.
  for (int i = 0; i < 2000; ++i) names.push_back("pages/page" + std::to_string(i) + ".htm");
  for (const std::string& name : names) {
    pdb_entry_s entry{};
    entry.name = const_cast<char*>(name.c_str());
    entry.file_type = TYPE;
    pdb.insert_entry(&entry, -1);
  }
  pdb_class* saved = project::set_pdb_class(&pdb);
  for (auto _ : state) {
    info_view_log log;
    benchmark::DoNotOptimize(project::validate_files(nullptr, &log, nullptr, 0, 0));
  }
  // pdb is local to this function, so the earlier project has to be put back before the return or
  // the global pointer would dangle.
  project::set_pdb_class(saved);
  // Counts entries, not runs: 3 iterations report 6,000 items, which gives a rate per entry.
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_validate_files_2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
