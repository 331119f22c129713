// Downloads a URL (HTTP_BENCH_URL) into a temporary file through the HTTP
// client, as the file layer does for opened addresses; run by
// http_download_vs_curl.sh against a local server.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/files/internet.h"

static void BM_http_download_file(benchmark::State& state) {
  const char* url = std::getenv("HTTP_BENCH_URL");
  if (!url) {
    state.SkipWithError("set HTTP_BENCH_URL");
    return;
  }
  if (!support::app()->tmp_base[0]) std::strcpy(support::app()->tmp_base, "BEN");
  internet::open_internet();
  auto components = std::make_unique<uri_components_s>();
  if (file::get_uri_components(url, components.get()) < 0) {
    state.SkipWithError("bad HTTP_BENCH_URL");
    return;
  }
  int64_t bytes = 0;
  for (auto _ : state) {
    char name[4096];
    int result = file::http_get_file(components.get(), name, 0, 1);
    if (result < 0) {
      state.SkipWithError("download failed");
      return;
    }
    state.PauseTiming();
    HANDLE handle = file::open(name, 0);
    uint32_t size = 0;
    file::get_size(handle, &size);
    bytes += size;
    file::delete_file(name, handle, file::FO_TEMP_FILE);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_http_download_file)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
