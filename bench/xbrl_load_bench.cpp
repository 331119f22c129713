// XBRL loading speed: load_xbrl of an instance (CADREL_XBRL_INSTANCE) and
// load_taxonomy of a filing's taxonomy (CADREL_XBRL_SCHEMA) from a cache
// folder made beforehand (CADREL_XBRL_APP_DATA). bench/xbrl_load_vs_lxml.sh
// makes the inputs, times lxml reading the same files and prints the ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

std::string setting(const char* name) {
  const char* value = std::getenv(name);
  // getenv gives null for an unset variable, and a std::string must not be built from null; unset
  // therefore reads as empty.
  return value ? value : "";
}

void BM_LoadXbrl(benchmark::State& state) {
  platform::ui_set_quiet(true);
  const std::string file = setting("CADREL_XBRL_INSTANCE");
  int facts = 0, contexts = 0;
  for (auto _ : state) {
    // A new model for each pass keeps one load from adding to the last; its construction and
    // destruction are timed with the load.
    xbrl_model model;
    if (model.load_xbrl(file.c_str(), nullptr, nullptr, MD_MAP_READ_ONLY) < 0) {
      state.SkipWithError("the instance cannot be loaded");
      return;
    }
    // Copied out here because the model ends with the pass; the counters show the last pass.
    facts = model.get_fact_count();
    contexts = model.get_context_count();
  }
  state.counters["facts"] = facts;
  state.counters["contexts"] = contexts;
}
BENCHMARK(BM_LoadXbrl)->Unit(benchmark::kMillisecond);

void BM_LoadTaxonomy(benchmark::State& state) {
  platform::ui_set_quiet(true);
  // The folder must be in place before the first load. The slash is added here, so the variable is
  // given without one.
  std::snprintf(support::app()->uad_path, sizeof support::app()->uad_path, "%s/", setting("CADREL_XBRL_APP_DATA").c_str());
  const std::string schema = setting("CADREL_XBRL_SCHEMA");
  int concepts = 0, arcs = 0;
  for (auto _ : state) {
    xbrl_model model;
    // Stricter than the instance benchmark, which stops only on a negative result: here a positive
    // one stops the run too, so a partial load is never timed as a whole one.
    if (model.load_taxonomy(schema.c_str(), nullptr, nullptr, 0) != 0) {
      state.SkipWithError("the taxonomy did not load whole");
      return;
    }
    concepts = model.get_concept_count();
    arcs = model.presentation_arcs.count() + model.calculation_arcs.count() + model.definition_arcs.count() +
           model.label_arcs.count();
  }
  state.counters["concepts"] = concepts;
  state.counters["arcs"] = arcs;
}
BENCHMARK(BM_LoadTaxonomy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
