// Loading a real submission: the Clorox 2022 10-K saved as submission XML
// (its Inline XBRL document, extension schema and four linkbases,
// tests/data/ixbrl) and read back with load_eis_file, each document decoded
// and written beside the loaded file (the folder is emptied between runs,
// outside the timing). The peer comparison (bench/qvxedgar_load_vs_lxml.sh)
// names the folder in LOAD_BENCH_OUT and reads the same file with lxml.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/filelist/open_project.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/submission/submission_xml.h"
#include "Platform/user_interface.h"

namespace {

const char* const load_bench_documents[][2] = {
    {"clx-20220630_d2.htm", "10-K"},        {"clx-20220630.xsd", "EX-101.SCH"},
    {"clx-20220630_cal.xml", "EX-101.CAL"}, {"clx-20220630_def.xml", "EX-101.DEF"},
    {"clx-20220630_lab.xml", "EX-101.LAB"}, {"clx-20220630_pre.xml", "EX-101.PRE"}};

int load_bench_ok(mb::mb_control_s*) { return mb::IDOK; }

// Saves the 10-K as submission XML into `out`; false when it cannot.
bool load_bench_write(const std::string& out, const std::string& target) {
  pdb_class pdb;
  pdb.set_project_filename((out + "/source.pqp").c_str());
  pdb.set_base_path(CADREL_TEST_DATA "/ixbrl/clorox-2022-10-K/");
  for (const auto& document : load_bench_documents) {
    pdb_entry_s entry{};
    entry.name = const_cast<char*>(document[0]);
    entry.file_type = 6401;
    entry.document_type = const_cast<char*>(document[1]);
    entry.member_flags = 8;
    pdb.insert_entry(&entry, -1);
  }
  pdb_class* saved_project = project::set_pdb_class(&pdb);
  qvxedgar model;
  model.set_project(&pdb, 0);
  model.set_form_name("10-K");
  std::strcpy(model.oFiler.sCIK, "0000021076");
  std::strcpy(model.oFiler.sCCC, "x1y2z3@a");
  std::strcpy(model.dPeriod, "06-30-2022");
  std::strcpy(model.sConName, "Filing Agent");
  std::strcpy(model.sConPhone, "510-271-7000");
  const bool ok = model.save_file(target.c_str(), 0) == 0;
  project::set_pdb_class(saved_project);
  return ok;
}

void BM_LoadTenKXml(benchmark::State& state) {
  platform::ui_set_quiet(true);
  if (qvxedgar_man::instance().load_forms_library(EDGAR_FORMS_FILE) != 0) {
    state.SkipWithError("forms data file");
    return;
  }
  edit_manager manager;
  manager.init();
  void* saved_manager = support::app()->edit_manager;
  support::app()->edit_manager = &manager;
  const uint64_t saved_flags = support::app()->flags;
  support::app()->flags &= ~mb::FLAG_CONSOLE;
  mb::set_dialog_runner(load_bench_ok);
  const char* out_env = std::getenv("LOAD_BENCH_OUT");
  const std::string out = out_env ? out_env : "/tmp/qvxedgar_load_bench";
  std::system(("mkdir -p '" + out + "/read'").c_str());
  const std::string source = out + "/clorox-10-K.xml";
  if (!load_bench_write(out, source)) {
    state.SkipWithError("save failed");
  } else {
    // The load writes its documents beside the file it reads.
    const std::string target = out + "/read/clorox-10-K.xml";
    std::system(("cp '" + source + "' '" + target + "'").c_str());
    mapped_data document;
    if (document.map_file(target.c_str(), MD_MAP_READ_ONLY) < 0) state.SkipWithError("map failed");
    document.file_type = EDGAR_FT_XML;
    int64_t bytes = 0;
    for (auto _ : state) {
      state.PauseTiming();
      for (const auto& d : load_bench_documents) std::remove((out + "/read/" + d[0]).c_str());
      pdb_class pdb;
      pdb_class* saved_project = project::set_pdb_class(&pdb);
      qvxedgar model;
      info_view_log log;
      state.ResumeTiming();
      if (model.load_eis_file(&document, &log, nullptr) != 0 || log.has_messages()) state.SkipWithError("load failed");
      state.PauseTiming();
      if (pdb.entry_count() != 6) state.SkipWithError("documents missing");
      project::set_pdb_class(saved_project);
      state.ResumeTiming();
      bytes += document.get_total_lines();
    }
    state.counters["lines"] = benchmark::Counter(double(bytes), benchmark::Counter::kIsRate);
  }
  mb::set_dialog_runner(nullptr);
  support::app()->edit_manager = saved_manager;
  support::app()->flags = saved_flags;
  qvxedgar_man::instance().clear_forms_library();
}
BENCHMARK(BM_LoadTenKXml)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
