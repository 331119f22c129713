// Saving a real project as submission XML: the Clorox 2022 10-K (its Inline
// XBRL document, extension schema and four linkbases, tests/data/ixbrl)
// with the shipped forms data file, each run a whole save_file to ".xml"
// (attachments opened, Base64 lines, temporary file, safe save). The
// Python comparison (bench/qvxedgar_save_vs_python.sh) names the output
// folder in SAVE_BENCH_OUT and compares its text with the last save.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/filelist/open_project.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Platform/user_interface.h"

namespace {

const char* const save_bench_documents[][2] = {
    {"clx-20220630_d2.htm", "10-K"},        {"clx-20220630.xsd", "EX-101.SCH"},
    {"clx-20220630_cal.xml", "EX-101.CAL"}, {"clx-20220630_def.xml", "EX-101.DEF"},
    {"clx-20220630_lab.xml", "EX-101.LAB"}, {"clx-20220630_pre.xml", "EX-101.PRE"}};

int save_bench_ok(mb::mb_control_s*) { return mb::IDOK; }

void BM_SaveTenKAsXml(benchmark::State& state) {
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
  mb::set_dialog_runner(save_bench_ok);
  const char* out_env = std::getenv("SAVE_BENCH_OUT");
  const std::string out = out_env ? out_env : "/tmp";
  const std::string target = out + "/clorox-10-K.xml";

  pdb_class pdb;
  pdb.set_project_filename((out + "/clorox-10-K.pqp").c_str());
  pdb.set_base_path(CADREL_TEST_DATA "/ixbrl/clorox-2022-10-K/");
  for (const auto& document : save_bench_documents) {
    pdb_entry_s entry{};
    entry.name = const_cast<char*>(document[0]);
    entry.file_type = 6401;
    entry.document_type = const_cast<char*>(document[1]);
    entry.member_flags = 8;
    pdb.insert_entry(&entry, -1);
  }
  pdb_class* saved_project = project::set_pdb_class(&pdb);
  {
    qvxedgar model;
    model.set_project(&pdb, 0);
    model.set_form_name("10-K");
    std::strcpy(model.oFiler.sCIK, "0000021076");
    std::strcpy(model.oFiler.sCCC, "x1y2z3@a");
    std::strcpy(model.oFiler.sNum, "001-07151");
    std::strcpy(model.dPeriod, "06-30-2022");
    std::strcpy(model.sConName, "Filing Agent");
    std::strcpy(model.sConPhone, "510-271-7000");
    model.Emails = {{"filings@example.com"}};
    for (auto _ : state)
      if (model.save_file(target.c_str(), 0) != 0) state.SkipWithError("save failed");
  }
  project::set_pdb_class(saved_project);
  mb::set_dialog_runner(nullptr);
  support::app()->edit_manager = saved_manager;
  support::app()->flags = saved_flags;
  qvxedgar_man::instance().clear_forms_library();
}
BENCHMARK(BM_SaveTenKAsXml)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
