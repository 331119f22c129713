// The text document: opening and indexing a large file, a full read_line
// pass, a one-character segment write in a 2-million-line document, a
// table write over 2,000 rows with undo and saving. bench/mapped_data_vs_wc.sh
// compares with wc -l and dd on the same files (MAPPED_DATA_BENCH_FILE names
// the file; blocks are forced above the memory-image size as the document
// does itself).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/file_handle.h"
#include "Platform/user_interface.h"

namespace {

std::string bench_file() {
  if (const char* name = std::getenv("MAPPED_DATA_BENCH_FILE")) return name;
  static std::string made;
  if (made.empty()) {
    made = (std::filesystem::temp_directory_path() / "mapped_data_bench.txt").string();
    std::ofstream out(made, std::ios::binary | std::ios::trunc);
    const std::string line = "The quick brown fox jumps over the lazy dog, line after line of text.\r\n";
    for (int i = 0; i < 1500000; ++i) out << line;  // about 100 MB
  }
  return made;
}

int open(mapped_data* md, const std::string& name) {
  md_map_control_s request{};
  std::snprintf(request.file_name, sizeof request.file_name, "%s", name.c_str());
  request.map_flags = MD_MAP_READ_ONLY | MD_MAP_SILENT;
  return md->map_file(&request);
}

void BM_open_and_index(benchmark::State& state) {
  platform::ui_set_quiet(true);
  const std::string name = bench_file();
  for (auto _ : state) {
    mapped_data md;
    if (open(&md, name) < 0) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(md.line_count);
  }
}
BENCHMARK(BM_open_and_index)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_read_every_line(benchmark::State& state) {
  platform::ui_set_quiet(true);
  mapped_data md;
  if (open(&md, bench_file()) < 0) state.SkipWithError("open failed");
  std::vector<char> text(MD_MAX_LINE_LENGTH + 1);
  for (auto _ : state) {
    int64_t bytes = 0;
    for (int i = 0; i < md.line_count; ++i) {
      int length = 0;
      md.read_line(i, text.data(), nullptr, &length);
      bytes += length;
    }
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_read_every_line)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_open_index_and_read(benchmark::State& state) {
  platform::ui_set_quiet(true);
  const std::string name = bench_file();
  std::vector<char> text(MD_MAX_LINE_LENGTH + 1);
  for (auto _ : state) {
    mapped_data md;
    if (open(&md, name) < 0) state.SkipWithError("open failed");
    for (int i = 0; i < md.line_count; ++i) md.read_line(i, text.data(), nullptr, nullptr);
  }
}
BENCHMARK(BM_open_index_and_read)->Unit(benchmark::kMillisecond)->UseRealTime();

// One character typed into a 2-million-line document with undo and journal.
void BM_write_one_character(benchmark::State& state) {
  platform::ui_set_quiet(true);
  const std::string name = (std::filesystem::temp_directory_path() / "mapped_data_bench_2m.txt").string();
  {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    for (int i = 0; i < 2000000; ++i) out << "line " << i << " of the document\r\n";
  }
  mapped_data md;
  md_map_control_s request{};
  std::snprintf(request.file_name, sizeof request.file_name, "%s", name.c_str());
  request.map_flags = MD_MAP_UNDO | MD_MAP_JOURNAL | MD_MAP_SILENT;
  if (md.map_file(&request) < 0) state.SkipWithError("open failed");
  int line = 0;
  for (auto _ : state) {
    md_change_s change{};
    md.transaction_open(nullptr, &change);
    md_segment_s segment{};
    segment.region = {3, line, 3, line};
    segment.text = const_cast<char*>("x");
    md.write_segment(&segment);
    md.transaction_close();
    line = (line + 7919) % 2000000;
  }
  md.close();
  std::filesystem::remove(name);
}
BENCHMARK(BM_write_one_character)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A table write with undo: one segment write over 2,000 rows of a
// document just read, each row a cell longer and split over two lines,
// then undone (the undo kept out of the time).
void BM_write_rows_with_undo(benchmark::State& state) {
  platform::ui_set_quiet(true);
  std::string text, rows, row;
  for (int i = 0; i < 2000; ++i) {
    row = "<tr><td>row " + std::to_string(i) + "</td><td>" + std::to_string(i * 7) + "</td>";
    text += row + "</tr>\n";
    if (i > 0) rows += "\r";
    rows += row + "\r    <td>&nbsp;</td></tr>";
  }
  mapped_data md;
  md.map_new(MD_MAP_UNDO | MD_MAP_SILENT, 0, 0);
  uint64_t flags = 0;
  if (md.map_string(text.c_str(), &flags, nullptr) != 0) state.SkipWithError("the document did not load");
  const int last = 1999;
  const int last_length = static_cast<int>(row.size() + 5);  // the last row and its "</tr>"
  for (auto _ : state) {
    md_change_s change{};
    md.transaction_open(nullptr, &change);
    md_segment_s segment{};
    segment.region = {0, 0, last_length, last};
    segment.text = rows.data();
    if (md.write_segment(&segment) < 0) state.SkipWithError("the write failed");
    md.transaction_close();
    state.PauseTiming();
    md.undo(1, nullptr);
    state.ResumeTiming();
  }
  state.counters["count"] = 2000;  // rows
}
BENCHMARK(BM_write_rows_with_undo)->Unit(benchmark::kMicrosecond);

// Saving the whole document to its own name (copied first, with one edit).
void BM_save(benchmark::State& state) {
  platform::ui_set_quiet(true);
  const std::string copy = bench_file() + ".save";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::copy_file(bench_file(), copy, std::filesystem::copy_options::overwrite_existing);
    // The copy goes to the disk before the clock runs: otherwise the save's
    // flush would also wait for the set-up's 100 MB.
    HANDLE copied = platform::file_open(copy.c_str(), true);
    platform::file_flush(copied);
    platform::file_close(copied);
    auto md = std::make_unique<mapped_data>();
    md_map_control_s request{};
    std::snprintf(request.file_name, sizeof request.file_name, "%s", copy.c_str());
    request.map_flags = MD_MAP_SILENT;
    md->map_file(&request);
    md_segment_s segment{};
    segment.text = const_cast<char*>("x");
    md->write_segment(&segment);
    state.ResumeTiming();
    if (md->save(nullptr, MD_SAVE_NO_BACKUP, nullptr) < 0) state.SkipWithError("save failed");
    state.PauseTiming();
    md.reset();
    state.ResumeTiming();
  }
  std::filesystem::remove(copy);
}
BENCHMARK(BM_save)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Saving a small page (40 lines, about 2 KB) with one edit, as a rename of
// many files does: the cost of a save that does not depend on the text.
void BM_save_small_page(benchmark::State& state) {
  platform::ui_set_quiet(true);
  const std::string name = std::filesystem::temp_directory_path() / "md_bench_small_page.htm";
  std::string page;
  for (int i = 0; i < 40; ++i) page += "<p>Line " + std::to_string(i) + " of a small page with an image.</p>\r\n";
  for (auto _ : state) {
    state.PauseTiming();
    {
      std::FILE* out = std::fopen(name.c_str(), "wb");
      std::fwrite(page.data(), 1, page.size(), out);
      std::fclose(out);
    }
    auto md = std::make_unique<mapped_data>();
    md_map_control_s request{};
    std::snprintf(request.file_name, sizeof request.file_name, "%s", name.c_str());
    request.map_flags = MD_MAP_SILENT;
    md->map_file(&request);
    md_segment_s segment{};
    segment.text = const_cast<char*>("x");
    md->write_segment(&segment);
    state.ResumeTiming();
    const int saved = md->save(nullptr, MD_SAVE_NO_BACKUP, nullptr);
    state.PauseTiming();
    md.reset();
    state.ResumeTiming();
    if (saved < 0) {
      state.SkipWithError(("save failed: " + std::to_string(saved)).c_str());
      break;
    }
  }
  std::filesystem::remove(name);
}
BENCHMARK(BM_save_small_page)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
