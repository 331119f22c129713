// The CIK/CCC checks against the stand-in sites over HTTPS on 127.0.0.1:
// one check of a list of 100 CIKs through the EDGAR Next API (a filer-
// account request each, the reply cache off) and through the filing site's
// company area (one login, then the CIK/CCC form and the company query for
// each).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/sec_cik_lookup.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/access/tests/edgar_stand_in.h"

namespace {

edgar_stand_in& cik_bench_server() {
  static std::unique_ptr<edgar_stand_in> running = std::make_unique<edgar_stand_in>();
  return *running;
}

bool start_cik_bench(int mode) {
  edgar_stand_in& s = cik_bench_server();
  if (!s.ready()) return false;
  const std::filesystem::path settings = s.folder / "bench.ini";
  std::ofstream(settings, std::ios::binary) << "[EDGAR API Options]\r\nAPI URL=" + s.end_point() + "\r\n";
  support::set_record_text(support::app()->ini_name, settings.string());
  sec_man::create();
  sec_man::set_en_beta_mode(mode);
  std::snprintf(sec_man::sec_site, sizeof sec_man::sec_site, "%s", s.site_end_point("filing").c_str());
  qvxedgar_pref_s& p = edgar_prefs::preferences();
  std::snprintf(p.filer_token, sizeof p.filer_token, "%s", s.token("filer").c_str());
  std::snprintf(p.user_token, sizeof p.user_token, "%s", s.token("user").c_str());
  std::snprintf(p.agent_cik, sizeof p.agent_cik, "%s", "0000123456");
  std::snprintf(p.cik, sizeof p.cik, "%s", "0000123456");
  std::snprintf(p.password, sizeof p.password, "%s", "pw#1");
  p.api_cache_override = 0;
  p.api_rate_limit_mode = API_RATE_NONE;
  return true;
}

// 100 CIKs from 0000100000 up, each with the stand-in's CCC.
void cik_bench_lists(std::string* ciks, std::string* cccs) {
  for (int i = 0; i < 100; ++i) {
    char cik[16];
    std::snprintf(cik, sizeof cik, "%010d", 100000 + i);
    *ciks += (i ? "," : "") + std::string(cik);
    *cccs += (i ? "," : "") + std::string("A1b2#c3d");
  }
}

void run_checks(benchmark::State& state, int mode) {
  if (!start_cik_bench(mode)) return state.SkipWithError("the stand-in did not start");
  std::string ciks, cccs;
  cik_bench_lists(&ciks, &cccs);
  std::vector<char> output(256 * 1024);
  for (auto _ : state) {
    const int result = sec_cik_lookup::check_cik_ccc(ciks.c_str(), cccs.c_str(), output.data(),
                                                     static_cast<int>(output.size()), 1, 1, 0, 0);
    const std::string line = output.data();
    const bool described = line.find("Stand-In Filer Inc") != std::string::npos ||
                           line.find("ACME WIDGETS") != std::string::npos;
    if (result != 0 || !described) state.SkipWithError(line.substr(0, 200).c_str());
    if (mode == 0) sec_man::force_logout();
  }
}

void BM_api_checks(benchmark::State& state) { run_checks(state, 2); }
BENCHMARK(BM_api_checks)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_web_checks(benchmark::State& state) { run_checks(state, 0); }
BENCHMARK(BM_web_checks)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  sec_man::shutdown();
  benchmark::Shutdown();
  return 0;
}
