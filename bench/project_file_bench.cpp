// The project file of a 20,000-entry project: saved into a pool and read
// back (BM_ProjectSaveLoad), and each half alone. The saved file is left at
// $TMPDIR/cadrel-project-bench.kvf for project_file_vs_lxml.sh.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameWork/Project/database/pdb_class.h"

namespace {

// Builds a project of generated entries in a pdb_class, has save write it into an xStringPool, and
// gives the resulting text to load on a second pdb_class. Each benchmark fills its own source
// before its timed loop, so making the entries is not measured. Objects made inside a loop are
// also destroyed inside it, so their teardown counts as part of the figure.
constexpr int ENTRIES = 20000;

std::string scratch_folder() {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp && tmp[0] ? tmp : "/tmp");
}

void fill(pdb_class& pdb) {
  const std::string folder = scratch_folder() + "/cadrel-project-bench/";
  std::filesystem::create_directories(folder);
  pdb.set_project_filename((folder + "bench.kvf").c_str());
  char name[64], description[96], comment[96];
  for (int i = 0; i < ENTRIES; ++i) {
    // Entry 41 becomes chapter-01/page-00041.htm, so the 20,000 names spread over 40 chapters of
    // 500 pages. The three buffers are overwritten on each turn, so the pointers in the entry hold
    // this entry's text only until the next one.
    std::snprintf(name, sizeof name, "chapter-%02d/page-%05d.htm", i % 40, i);
    std::snprintf(description, sizeof description, "Page %d of the report & its notes", i);
    std::snprintf(comment, sizeof comment, "checked <%d> by the editor", i % 7);
    pdb_entry_s entry{};
    entry.name = name;
    entry.document_type = const_cast<char*>("HTML");
    entry.description = description;
    entry.comment = comment;
    entry.switches = const_cast<char*>("");
    entry.size = 1000 + i;
    entry.file_type = 0x1901;
    entry.member_flags = 0x01;
    // A FILETIME counts units of 100 nanoseconds, so each entry is one second later than the one
    // before. The high word is fixed: the low word wraps from i = 410, and times then start again
    // from a lower value.
    entry.modified_time = FILETIME{0x0C358000u + static_cast<uint32_t>(i) * 10000000u, 0x01D6DFD1u};
    entry.dependency_link = -1;
    pdb.insert_entry(&entry, -1);
  }
}

std::string saved_text(pdb_class& pdb) {
  xStringPool out("bench");
  pdb.save(&out, 0, 0);
  // The pool ends with this function, so its bytes are copied out first, with the length taken
  // from the pool and not from a search for a terminator.
  return std::string(out.get_string_pointer(0), out.get_pool_size());
}

void BM_ProjectSaveLoad(benchmark::State& state) {
  pdb_class source;
  fill(source);
  // The temporary stream closes at the end of this statement, so the file is complete before
  // timing starts.
  std::ofstream(scratch_folder() + "/cadrel-project-bench.kvf", std::ios::binary) << saved_text(source);
  for (auto _ : state) {
    const std::string text = saved_text(source);
    pdb_class back;
    back.set_project_filename(source.current_name);
    if (back.load(text.c_str(), 0, nullptr, nullptr) != 0 || back.entry_count() != ENTRIES) state.SkipWithError("load");
    benchmark::DoNotOptimize(back.entry(ENTRIES - 1));
  }
}
BENCHMARK(BM_ProjectSaveLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ProjectSave(benchmark::State& state) {
  pdb_class source;
  fill(source);
  for (auto _ : state) benchmark::DoNotOptimize(saved_text(source).size());
}
BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ProjectLoad(benchmark::State& state) {
  pdb_class source;
  fill(source);
  const std::string text = saved_text(source);
  for (auto _ : state) {
    pdb_class back;
    back.set_project_filename(source.current_name);
    back.load(text.c_str(), 0, nullptr, nullptr);
    benchmark::DoNotOptimize(back.entry_count());
  }
}
BENCHMARK(BM_ProjectLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
