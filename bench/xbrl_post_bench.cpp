// XBRL post-processing, export and xBRL-JSON loading speed.
// BM_LoadJson loads the xBRL-JSON document named by CADREL_XBRL_JSON
// (bench/xbrl_json_vs_python.sh writes it and times Python's json.load with
// the same context and unit grouping). BM_PostProcess and BM_Export run on
// models of 500k facts, 50k contexts, 2k units and 2,000 concepts divided by
// the argument (16, 4, 1), so that their growth shows; each model is built
// outside the timed part.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_export.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"

namespace {

// A report as a filer's would be: each context an entity, a period and for
// half of them a member; facts of numeric and string concepts spread over
// the contexts; one unit per currency-like measure.
std::unique_ptr<xbrl_model> make_model(int divisor) {
  const int facts = 500000 / divisor, contexts = 50000 / divisor, units = 2000 / divisor, concepts = 2000 / divisor;
  auto model = std::make_unique<xbrl_model>();
  model->initialize_instance_data();
  model->initialize_taxonomy_data();
  model->load_standard_data_types(nullptr, 0);
  char name[64], id[64], text[64];
  for (int i = 0; i < concepts; ++i) {
    std::snprintf(name, sizeof name, "Concept%d", i);
    xm_concept_p_s c{};
    c.name = name;
    c.prefix = "us-gaap";
    c.id = "(auto)";
    c.nillable = 1;
    c.period_type = static_cast<uint8_t>(1 + i % 2);
    c.data_type = i % 5 ? "xbrli:decimalItemType" : "xbrli:stringItemType";
    c.substitution_group = XM_SUB_GROUP_ITEM;
    model->add_concept(&c, nullptr);
  }
  model->sort_concepts();
  for (int i = 0; i < contexts; ++i) {
    std::snprintf(id, sizeof id, "c%d", i);
    std::snprintf(text, sizeof text, "us-gaap:Member%d", i / 2);
    xm_context_p_s c{};
    c.id = id;
    c.entity = "0000021076";
    c.scheme = "http://www.sec.gov/CIK";
    c.date_a = i % 3 ? "2022-06-30" : "2021-07-01";
    c.date_b = i % 3 ? "" : "2022-06-30";
    if (i % 2) {
      c.dimension[0] = "us-gaap:Concept0";
      c.value[0] = text;
    }
    model->add_context(&c, nullptr, 3);
  }
  for (int i = 0; i < units; ++i) {
    std::snprintf(id, sizeof id, "u%d", i);
    std::snprintf(text, sizeof text, "iso4217:X%d", i);
    xm_unit_p_s u{};
    u.id = id;
    u.measure[0] = text;
    model->add_unit(&u, nullptr, 3);
  }
  model->sort_contexts();
  model->sort_units();
  for (int i = 0; i < facts; ++i) {
    const int concept_number = i % concepts;
    std::snprintf(name, sizeof name, "us-gaap:Concept%d", concept_number);
    std::snprintf(id, sizeof id, "f%d", i);
    char context_id[32], unit_id[32], value[32];
    std::snprintf(context_id, sizeof context_id, "c%d", (i * 7) % contexts);
    std::snprintf(unit_id, sizeof unit_id, "u%d", i % units);
    std::snprintf(value, sizeof value, "%d", (i * 7919) % 1000000);
    const bool numeric = concept_number % 5 != 0;
    xm_fact_p_s f{};
    f.element = name;
    f.fact_id = id;
    f.context_id = context_id;
    f.unit_id = numeric ? unit_id : nullptr;
    f.data = numeric ? value : "A text value & more";
    f.precision = f.transform = -1;
    f.decimals = numeric ? 0x10000000 : -1;
    model->add_fact(&f, nullptr, 3);
  }
  // The records of a document, not of a script, at their lines.
  for (int i = 0; i < model->get_fact_count(); ++i) {
    xm_fact_s* f = model->facts.at(i);
    f->attributes = 0;
    f->o_sy = f->d_sy = f->c_sy = 100 + i;
  }
  return model;
}

void BM_PostProcess(benchmark::State& state) {
  platform::ui_set_quiet(true);
  const int divisor = static_cast<int>(state.range(0));
  int facts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto model = make_model(divisor);
    state.ResumeTiming();
    if (model->post_process(nullptr, nullptr) < 0) {
      state.SkipWithError("post_process failed");
      return;
    }
    facts = model->get_fact_count();
    state.PauseTiming();
    model.reset();
    state.ResumeTiming();
  }
  state.counters["facts"] = facts;
  state.counters["contexts"] = 50000 / divisor;
  state.counters["units"] = 2000 / divisor;
}
BENCHMARK(BM_PostProcess)->Arg(16)->Arg(4)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_Export(benchmark::State& state) {
  platform::ui_set_quiet(true);
  const int divisor = static_cast<int>(state.range(0));
  auto model = make_model(divisor);
  model->post_process(nullptr, nullptr);
  size_t bytes = 0;
  for (auto _ : state) {
    xStringPool out("bench_export");
    out.set_new_lines_flag(2);
    char names[4096];
    xm_export_s request{};
    request.output = &out;
    request.name_buffer = names;
    request.name_buffer_size = sizeof names;
    if (model->xml_export_contexts(&request) < 0 || model->xml_export_units(&request) < 0 ||
        model->xml_export_facts(&request) < 0) {
      state.SkipWithError("export failed");
      return;
    }
    bytes = static_cast<size_t>(out.get_pool_size());
  }
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_Export)->Arg(16)->Arg(4)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_LoadJson(benchmark::State& state) {
  platform::ui_set_quiet(true);
  const char* file = std::getenv("CADREL_XBRL_JSON");
  if (file == nullptr) {
    state.SkipWithError("CADREL_XBRL_JSON names no document");
    return;
  }
  int facts = 0, contexts = 0, units = 0;
  for (auto _ : state) {
    xbrl_model model;
    if (model.load_json_xbrl(file, nullptr, nullptr) < 0) {
      state.SkipWithError("the document cannot be loaded");
      return;
    }
    facts = model.get_fact_count();
    contexts = model.get_context_count();
    units = model.get_unit_count();
  }
  state.counters["facts"] = facts;
  state.counters["contexts"] = contexts;
  state.counters["units"] = units;
}
BENCHMARK(BM_LoadJson)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
