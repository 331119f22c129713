// Date speed: writing by layout flags and by picture, tick conversions, and
// UTC-to-local conversion in a zone with daylight-saving rules (the zone
// data is loaded once and cached, so each call is a table search).
#include <benchmark/benchmark.h>

#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "Platform/time_zone.h"

namespace {

SYSTEMTIME sample() {
  SYSTEMTIME st{};
  st.wYear = 2024;
  st.wMonth = 7;
  st.wDay = 4;
  st.wHour = 13;
  st.wMinute = 5;
  st.wDayOfWeek = 4;
  return st;
}

void BM_LayoutFlags(benchmark::State& state) {
  SYSTEMTIME st = sample();
  char text[128];
  for (auto _ : state) {
    date::date_to_string(st, text, 0x33000014);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_LayoutFlags);

void BM_Picture(benchmark::State& state) {
  SYSTEMTIME st = sample();
  char text[128];
  for (auto _ : state) {
    date::date_to_string(st, "l, F jS, Y g:i a", text);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_Picture);

void BM_TicksRoundTrip(benchmark::State& state) {
  SYSTEMTIME st = sample(), back;
  FILETIME ft;
  for (auto _ : state) {
    date::systemtime_to_filetime(&st, &ft);
    date::filetime_to_systemtime(&ft, &back);
    benchmark::DoNotOptimize(back);
  }
}
BENCHMARK(BM_TicksRoundTrip);

void BM_UtcToLocal(benchmark::State& state) {
  platform::set_system_time_zone("America/New_York");
  SYSTEMTIME st = sample(), local;
  for (auto _ : state) {
    date::utc_to_local_time(&st, &local);
    benchmark::DoNotOptimize(local);
  }
  platform::set_system_time_zone(nullptr);
}
BENCHMARK(BM_UtcToLocal);

}  // namespace

BENCHMARK_MAIN();
