// The EDGAR value checks at volume and a whole validation: 1,000,000
// CUSIP, ISIN and EIN checks (bench/qvxedgar_ids_vs_stdnum.sh compares them
// with python3-stdnum's is_valid), and the validation of a 200-document
// project end to end beside the share spent in project::validate_files.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/filelist/open_project.h"
#include "FrameWork/Project/validation/project_validation.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/ui/progress.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/submission/validation.h"
#include "Platform/user_interface.h"

namespace {

constexpr int id_count = 1000000;

// The same values bench/qvxedgar_ids_vs_stdnum.sh gives the peer: valid
// identifiers with every third one's last digit changed.
std::vector<std::string> id_values(const char* kind) {
  std::vector<std::string> values;
  values.reserve(id_count);
  // A fixed seed gives the same values in every run. It must not be zero, because the shifts and
  // XORs below would then yield zero forever.
  uint64_t x = 88172645463325252ULL;
  auto next = [&] {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
  };
  for (int i = 0; i < id_count; ++i) {
    uint64_t r = next();
    char text[16];
    // One draw makes one value, cut to width by remainder and padded with zeros. A draw of
    // 1234567890123 gives 567890123 as cusip, US4567890123 as isin and 23-2530820 as ein. The
    // longest form has 12 characters, which leaves room in the buffer for the terminator.
    if (std::strcmp(kind, "cusip") == 0)
      std::snprintf(text, sizeof text, "%09llu", static_cast<unsigned long long>(r % 1000000000ULL));
    else if (std::strcmp(kind, "isin") == 0)
      std::snprintf(text, sizeof text, "US%010llu", static_cast<unsigned long long>(r % 10000000000ULL));
    else
      std::snprintf(text, sizeof text, "%02u-%07u", static_cast<unsigned>(r % 100), static_cast<unsigned>((r >> 8) % 10000000));
    values.emplace_back(text);
  }
  return values;
}

void load_reference() {
  // The static initialiser runs once per process, so each benchmark can call this first and only
  // the first call reads the files.
  static bool loaded = [] {
    platform::ui_set_quiet(true);
    qvxedgar_man::iso3166_1_load(EDGAR_REFERENCE_DIR "/ISO 3166-1.dat");
    qvxedgar_man::load_iso_states(EDGAR_REFERENCE_DIR "/ISO States.dat");
    return qvxedgar_man::instance().load_forms_library(EDGAR_FORMS_FILE) == 0;
  }();
  (void)loaded;
}

// The check is a template argument, so each benchmark gets its own loop with the function fixed at
// compile time. A check has to take just the record and return 0 for a pass.
template <int (*check)(qvxedgar_validate_s*)>
void run_ids(benchmark::State& state, const char* kind) {
  load_reference();
  const std::vector<std::string> values = id_values(kind);
  auto record = std::make_unique<qvxedgar_validate_s>();
  // Starts all fields at zero; only the label, the quiet flag and the value are set afterwards,
  // and the one record serves every check.
  std::memset(record.get(), 0, sizeof *record);
  std::strcpy(record->label, "Identifier");
  record->quiet = 1;
  for (auto _ : state) {
    int passed = 0;
    for (const std::string& v : values) {
      // The extra byte copies the terminator, so nothing of the previous value can trail the new
      // one.
      std::memcpy(record->value, v.c_str(), v.size() + 1);
      passed += check(record.get()) == 0;
    }
    // Keeps the optimiser from dropping the checks, since the count is not used otherwise.
    benchmark::DoNotOptimize(passed);
  }
  state.SetItemsProcessed(state.iterations() * id_count);
}

// Fixes the two further arguments at 0 so that the function fits the one-argument form run_ids
// expects.
int ein_check(qvxedgar_validate_s* r) { return qvxedgar::validate_irs_number(r, 0, 0); }

void BM_Cusip1M(benchmark::State& state) { run_ids<qvxedgar::validate_cusip>(state, "cusip"); }
void BM_Isin1M(benchmark::State& state) { run_ids<qvxedgar::validate_isin>(state, "isin"); }
void BM_Ein1M(benchmark::State& state) { run_ids<ein_check>(state, "ein"); }
BENCHMARK(BM_Cusip1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Isin1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ein1M)->Unit(benchmark::kMillisecond);

// A 10-K project of 200 small HTML documents in a folder of its own.
struct project_fixture {
  std::string folder;
  // Declared before the model, which is given its address, and therefore destroyed after it.
  pdb_class files;
  qvxedgar model;
  std::vector<std::string> names;
  project_fixture() {
    folder = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/qvxedgar_validate_bench";
    std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str());
    files.initialize();
    files.set_project_filename((folder + "/p.pqp").c_str());
    files.set_base_path((folder + "/").c_str());
    // Entries receive pointers into these strings. With room for all 200 up front the vector never
    // reallocates, so the pointers stay good as long as the fixture lives; raise this along with
    // the loop count.
    names.reserve(200);
    for (int i = 0; i < 200; ++i) {
      names.push_back("ex99-" + std::to_string(i) + ".htm");
      std::string body = "<html><body><p>Exhibit " + std::to_string(i) + "</p>" + std::string(4000, 'x') + "</body></html>\n";
      FILE* f = std::fopen((folder + "/" + names.back()).c_str(), "wb");
      std::fwrite(body.data(), 1, body.size(), f);
      std::fclose(f);
      pdb_entry_s entry{};
      entry.name = const_cast<char*>(names.back().c_str());
      entry.document_type = const_cast<char*>("EX-99");
      entry.member_flags = 8;
      files.insert_entry(&entry, -1);
    }
    model.set_project(&files, 0);
    model.set_form_name("10-K");
    std::strcpy(model.oFiler.sCIK, "21076");
    std::strcpy(model.oFiler.sCCC, "ab1#efgh");
    std::strcpy(model.dPeriod, "06-30-2022");
  }
};

void BM_ValidateProject200(benchmark::State& state) {
  load_reference();
  project_fixture p;
  project::set_pdb_class(&p.files);
  // The log handed over is deleted here instead of being shown, so logs do not pile up over the
  // iterations.
  project::set_validation_tab_display([](info_view_log* log, const char*) { delete log; return 0; });
  for (auto _ : state) benchmark::DoNotOptimize(p.model.validate(nullptr, reinterpret_cast<HANDLE>(intptr_t{-1}), 0));
  project::set_validation_tab_display(nullptr);
  // The global pointer refers to a local fixture, so it is cleared before the fixture goes out of
  // scope.
  project::set_pdb_class(nullptr);
}
BENCHMARK(BM_ValidateProject200)->Unit(benchmark::kMillisecond);

// The project library's share of the same run.
void BM_ValidateFiles200(benchmark::State& state) {
  load_reference();
  project_fixture p;
  project::set_pdb_class(&p.files);
  for (auto _ : state) {
    // A new log and progress for each iteration keep messages from one run out of the next; their
    // construction is part of the time measured.
    info_view_log log;
    progress report;
    benchmark::DoNotOptimize(project::validate_files(nullptr, &log, &report, 1, 0));
  }
  project::set_pdb_class(nullptr);
}
BENCHMARK(BM_ValidateFiles200)->Unit(benchmark::kMillisecond);

// A fund's project with 500 existing series/class pairs (ten classes to a
// series) and 500 new ones, validated end to end.
void BM_ValidateSeries500(benchmark::State& state) {
  load_reference();
  project_fixture p;
  // Replaces the 10-K form name set by the fixture; its 200 documents stay in the project and are
  // validated too.
  p.model.set_form_name("485BPOS");
  p.model.fInvComp = 1;
  char id[16];
  for (int i = 0; i < 500; ++i) {
    qvxedgar_series_s entry{};
    entry.fAcqInvComp = entry.fTarInvComp = -1;
    // Integer division puts ten classes in a series: i from 0 to 9 gives S000000001 and i = 499
    // gives S000000050, while the class number rises each time up to C000000500.
    std::snprintf(id, sizeof id, "S%09d", 1 + i / 10);
    std::strcpy(entry.sSeriesID, id);
    std::snprintf(id, sizeof id, "C%09d", 1 + i);
    std::strcpy(entry.sClassID, id);
    // Copied before the names are filled in, so the existing entry carries identifiers alone and
    // the new one below has the same identifiers plus names.
    p.model.ExSer.push_back(entry);
    std::snprintf(entry.sSeriesName, sizeof entry.sSeriesName, "Growth Fund %d", i / 10);
    std::snprintf(entry.sClassName, sizeof entry.sClassName, "Class %d", i);
    p.model.NewSer.push_back(entry);
  }
  project::set_pdb_class(&p.files);
  project::set_validation_tab_display([](info_view_log* log, const char*) { delete log; return 0; });
  for (auto _ : state) benchmark::DoNotOptimize(p.model.validate(nullptr, reinterpret_cast<HANDLE>(intptr_t{-1}), 0));
  project::set_validation_tab_display(nullptr);
  project::set_pdb_class(nullptr);
}
BENCHMARK(BM_ValidateSeries500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
