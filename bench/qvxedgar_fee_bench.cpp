// The fee rate table and the project summary: loading an HTML fee table of
// 500 forms (with an interest row for every tenth) into a forms library of
// those forms, the work bench/qvxedgar_fee_vs_bs4.sh also hands to Python's
// BeautifulSoup; and the summary of a project with 500 existing series and
// class entries.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "FrameWork/Print/proof/proof.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "Modules/EDGAR/submission/edgar_access_seam.h"
#include "Modules/EDGAR/submission/fee_calculator.h"
#include "Modules/EDGAR/submission/project_summary.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Platform/user_interface.h"

namespace {

constexpr int FEE_BENCH_FORMS = 500;

std::string fee_bench_table_path;

int fee_bench_get(const char* key, char* buffer, size_t size) {
  std::snprintf(buffer, size, "%s", std::strcmp(key, "FRT") == 0 ? fee_bench_table_path.c_str() : "");
  return 0;
}
int fee_bench_put(const char*, const char*) { return 0; }
int fee_bench_download(const char*) { return ERROR_CONDITION; }
int fee_bench_mode() { return 0; }
const qvxedgar_access_s fee_bench_access = {fee_bench_download, fee_bench_mode, fee_bench_get, fee_bench_put};

std::string fee_bench_name(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "F-%03d", i);
  return name;
}

// The forms F-000 to F-499 (the summary's form has the existing-series
// tab), and the fee table: FEE_TABLE names one written by the comparison
// script, else the same table is written here.
bool fee_bench_setup() {
  static const bool ready = [] {
    platform::ui_set_quiet(true);
    std::string forms = "v\nskip\n";
    for (int i = 0; i < FEE_BENCH_FORMS; ++i)
      forms += "[" + fee_bench_name(i) + "]\nTemplate=SingleFiler_SC\nTabs=SB\n"
               "oExSeries_sSeriesID=R\noExSeries_sClassID=R\noExSeries_bAllClass=O\noExSeries_bAllSeries=O\n";
    if (qvxedgar_man::instance().load_forms_text(forms.data(), static_cast<int>(forms.size())) != 0) return false;
    const char* given = std::getenv("FEE_TABLE");
    fee_bench_table_path = given ? given : "/tmp/qvxedgar_fee_bench_table.htm";
    if (!given) {
      std::ofstream out(fee_bench_table_path, std::ios::binary);
      out << "<html><body><table>\r\n<tr><th>Form Type</th><th>Fee Rate</th><th>Validity Date</th>"
             "<th>Fee / Interest</th><th>Fee Type</th></tr>\r\n";
      for (int i = 0; i < FEE_BENCH_FORMS; ++i) {
        out << "<tr><td>" << fee_bench_name(i) << "</td><td>0.0001531</td><td>10/01/2025</td><td>Fee</td><td>"
            << (i % 4 == 0 ? "Offering" : i % 4 == 1 ? "Flat" : i % 4 == 2 ? "Transactional" : "Proceeds")
            << "</td></tr>\r\n";
        if (i % 10 == 0)
          out << "<tr><td>" << fee_bench_name(i)
              << "</td><td>0.0719</td><td>10/01/2025</td><td>Interest</td><td>Proceeds</td></tr>\r\n";
      }
      out << "</table></body></html>\r\n";
    }
    qvxedgar_access::set(&fee_bench_access);
    return true;
  }();
  return ready;
}

void BM_LoadFeeTable500(benchmark::State& state) {
  if (!fee_bench_setup()) return state.SkipWithError("the bench's forms did not load");
  for (auto _ : state) {
    fee_calculator::unload_table();
    char error[256] = {};
    if (fee_calculator::load_table(error, sizeof error) != 0) return state.SkipWithError(error);
  }
  const edgar_form_s* last = qvxedgar_man::instance().get_form(FEE_BENCH_FORMS - 1);
  state.counters["fee_type_of_last"] = last ? last->fee_type : -1;
}
BENCHMARK(BM_LoadFeeTable500)->Unit(benchmark::kMicrosecond);

void BM_Summary500Series(benchmark::State& state) {
  if (!fee_bench_setup()) return state.SkipWithError("the bench's forms did not load");
  qvxedgar_summary::set_template_path(EDGAR_SUMMARY_TEMPLATE);
  qvxedgar model;
  model.set_form_name(fee_bench_name(0).c_str());
  for (int i = 0; i < 500; ++i) {
    qvxedgar_series_s entry = qvxedgar::new_series();
    std::snprintf(entry.sSeriesID, sizeof entry.sSeriesID, "S%09d", i / 5);
    std::snprintf(entry.sClassID, sizeof entry.sClassID, "C%09d", i);
    std::snprintf(entry.sSeriesName, sizeof entry.sSeriesName, "Series %d", i / 5);
    std::snprintf(entry.sClassName, sizeof entry.sClassName, "Class %d", i);
    model.ExSer.push_back(entry);
  }
  const std::string path = "/tmp/qvxedgar_summary_bench.htm";
  proof object;
  for (auto _ : state) {
    HANDLE file = file::create(path.c_str(), file::FO_WRITE);
    const int result = model.create_summary(file, &object);
    file::close(file);
    if (result != 0) return state.SkipWithError("the summary failed");
  }
  file::delete_file(path.c_str());
}
BENCHMARK(BM_Summary500Series)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
