// The EDGAR forms library: loading the shipped forms data file, and looking
// up every form name of it, the work bench/qvxedgar_forms_vs_python.sh also
// hands to a Python reader of the same format and to Python's bisect.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Modules/EDGAR/submission/qvxedgar_man.h"

namespace {

void BM_LoadFormsLibrary(benchmark::State& state) {
  qvxedgar_man man;
  for (auto _ : state) {
    if (man.load_forms_library(EDGAR_FORMS_FILE) != 0) state.SkipWithError("the forms data file did not load");
    benchmark::DoNotOptimize(man.get_form_count());
  }
  state.counters["forms"] = man.get_form_count();
}
BENCHMARK(BM_LoadFormsLibrary)->Unit(benchmark::kMicrosecond)->Iterations(1000);

void BM_LookupEveryForm(benchmark::State& state) {
  static qvxedgar_man man;
  static const bool loaded = man.load_forms_library(EDGAR_FORMS_FILE) == 0;
  if (!loaded) state.SkipWithError("the forms data file did not load");
  std::vector<std::string> names;
  for (int i = 0; i < man.get_form_count(); ++i) names.push_back(man.get_form(i)->name);
  for (auto _ : state) {
    int found = 0;
    for (const std::string& name : names) found += man.lookup_form_type(name.c_str()) >= 0;
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(names.size()));
}
BENCHMARK(BM_LookupEveryForm)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
