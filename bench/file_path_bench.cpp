// Speed of the path functions that every library calls most: resolving a
// relative name, joining a folder and a name, and taking a name apart.
#include <benchmark/benchmark.h>

#include "FrameWork/Support/files/file_path.h"

namespace {

void BM_AddPaths(benchmark::State& state) {
  char out[file::PATH_BUFFER_SIZE];
  for (auto _ : state) {
    benchmark::DoNotOptimize(file::add_paths("/home/user/projects/report/sub/", "../../images/logo.png", out, 0));
    benchmark::DoNotOptimize(file::add_paths("http://host/dir/a/", "../x.htm", out, 0));
  }
}
BENCHMARK(BM_AddPaths);

void BM_CatPaths(benchmark::State& state) {
  char out[file::PATH_BUFFER_SIZE];
  for (auto _ : state) benchmark::DoNotOptimize(file::cat_paths("/home/user/projects", "report.htm", out, 0));
}
BENCHMARK(BM_CatPaths);

void BM_NameParts(benchmark::State& state) {
  char out[file::PATH_BUFFER_SIZE];
  const char* name = "http://host/a/b/c/page.htm?x=1#top";
  for (auto _ : state) {
    benchmark::DoNotOptimize(file::get_filename(name, out, 0));
    benchmark::DoNotOptimize(file::get_path(name, out, 0));
    benchmark::DoNotOptimize(file::get_extension(name, out, 0));
  }
}
BENCHMARK(BM_NameParts);

}  // namespace
BENCHMARK_MAIN();
