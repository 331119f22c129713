// Reading 10,000 acceptance and suspense notices, and reading and rendering
// each as its enhanced page. The notices (the fixtures of the notice tests,
// each with its own accession number) are written once to
// /tmp/qvxedgar_notice_bench/notices.txt, which
// bench/qvxedgar_notice_vs_python.sh reads with a Python `re` reader.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Modules/EDGAR/access/edgar_message.h"

namespace {

constexpr int kNotices = 10000;
// Separates the notices in the shared file; it never occurs in a notice.
constexpr const char* kNoticeSeparator = "\f\n";

const std::vector<std::string>& bench_notices() {
  static const std::vector<std::string> notices = [] {
    edgar_message::load_error_table(EDGAR_MESSAGE_TABLE);
    const char* const names[] = {"test_suspended.txt", "test_accepted.txt", "test_accepted_xbrl.txt",
                                 "live_suspended.txt", "live_accepted_series.txt", "live_accepted_xbrl.txt"};
    std::vector<std::string> bases;
    for (const char* name : names) {
      std::ifstream in(std::string(EDGAR_NOTICE_DATA) + "/" + name, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      bases.push_back(text.str());
    }
    std::vector<std::string> out;
    for (int i = 0; i < kNotices; ++i) {
      std::string notice = bases[i % bases.size()];
      const size_t at = notice.find("ACCESSION NUMBER:");
      const size_t end = notice.find_first_of("\r\n", at);
      char number[32];
      std::snprintf(number, sizeof number, "ACCESSION NUMBER:   0001234567-27-%06d", i);
      notice.replace(at, end - at, number);
      out.push_back(notice);
    }
    std::filesystem::create_directories("/tmp/qvxedgar_notice_bench");
    std::ofstream all("/tmp/qvxedgar_notice_bench/notices.txt", std::ios::binary);
    for (const std::string& n : out) all << n << kNoticeSeparator;
    return out;
  }();
  return notices;
}

void BM_NoticeParse(benchmark::State& state) {
  const std::vector<std::string>& notices = bench_notices();
  for (auto _ : state) {
    int accepted = 0;
    for (const std::string& text : notices) {
      edgar_message m;
      accepted += m.load_message_from_string(text.c_str()) == 0;
    }
    if (accepted != kNotices) state.SkipWithError("a notice was refused");
  }
  state.SetItemsProcessed(state.iterations() * kNotices);
}
BENCHMARK(BM_NoticeParse)->Unit(benchmark::kMillisecond);

void BM_NoticeParseAndRender(benchmark::State& state) {
  const std::vector<std::string>& notices = bench_notices();
  for (auto _ : state) {
    size_t bytes = 0;
    for (const std::string& text : notices) {
      edgar_message m;
      m.load_message_from_string(text.c_str());
      xStringPool page;
      m.write_as_html(&page);
      bytes += static_cast<size_t>(page.get_pool_size());
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * kNotices);
}
BENCHMARK(BM_NoticeParseAndRender)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
