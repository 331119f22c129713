// The session manager against the stand-in filing site over HTTPS on
// 127.0.0.1: legacy logins, each logged off again so that the next one logs
// in anew, and borrows of a session that is open already (no request).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "FrameWork/Support/files/http.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/access/tests/edgar_stand_in.h"

namespace {

edgar_stand_in& sessions_server() {
  static std::unique_ptr<edgar_stand_in> running = std::make_unique<edgar_stand_in>();
  return *running;
}

bool start_sessions() {
  if (!sessions_server().ready()) return false;
  sec_man::create();
  sec_man::set_en_beta_mode(0);
  std::snprintf(sec_man::sec_site, sizeof sec_man::sec_site, "%s",
                sessions_server().site_end_point("filing").c_str());
  return true;
}

secman_con_s legacy_bench_record() {
  secman_con_s record{};
  std::snprintf(record.LoginCIK, sizeof record.LoginCIK, "0000123456");
  std::snprintf(record.edgar_password, sizeof record.edgar_password, "pw#1");
  std::snprintf(record.TaskName, sizeof record.TaskName, "Bench");
  return record;
}

// One login with its form, then the log-off.
void BM_legacy_login(benchmark::State& state) {
  if (!start_sessions()) return state.SkipWithError("the stand-in did not start");
  for (auto _ : state) {
    secman_con_s record = legacy_bench_record();
    if (sec_man::login(&record) != 0) state.SkipWithError(record.ErrorStatus);
    sec_man::release(&record);
    sec_man::force_logout();
  }
}
BENCHMARK(BM_legacy_login)->Iterations(100)->Unit(benchmark::kMillisecond);

// A borrow of the open session for the same CIK: no request at all.
void BM_reused_borrow(benchmark::State& state) {
  if (!start_sessions()) return state.SkipWithError("the stand-in did not start");
  secman_con_s first = legacy_bench_record();
  if (sec_man::login(&first) != 0) return state.SkipWithError(first.ErrorStatus);
  sec_man::release(&first);
  for (auto _ : state) {
    secman_con_s record = legacy_bench_record();
    benchmark::DoNotOptimize(sec_man::login(&record));
    sec_man::release(&record);
  }
}
BENCHMARK(BM_reused_borrow)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  sec_man::shutdown();
  benchmark::Shutdown();
  return 0;
}
