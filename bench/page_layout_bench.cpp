// A full compose of real documents at 600 px (9000 twips): the Clorox 10-K
// (2.4 MB of Inline XBRL, 76 tables) and a page joined from the bodies of
// Python's HTML manual, each composed whole as one section on a fresh
// compose object. page_layout_qt.cpp lays out the same documents with
// Qt's QTextDocument at the same width; bench/page_layout_vs_weasyprint.sh
// times weasyprint's render() on them.
//   PAGE_LAYOUT_BENCH_MANUAL=FILE  the joined manual (else 1 MB is joined here)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/layout/compose_view.h"
#include "FrameWork/PageControl/layout/tests/whole_document.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace page_layout_bench {

constexpr int32_t PAGE_WIDTH = 9000;  // 600 px

std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ten_k() { return read_file(std::string(CADREL_TEST_DATA) + "/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm"); }

// The bodies of the manual's pages one after another up to `bytes`, as
// bench/joined_manual.sh joins them.
std::string joined_manual(size_t bytes) {
  if (const char* given = std::getenv("PAGE_LAYOUT_BENCH_MANUAL")) return read_file(given);
  std::vector<std::string> pages;
  const std::filesystem::path root("/usr/share/doc/python3.11/html");
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error))
    if (entry.path().extension() == ".html") pages.push_back(entry.path().string());
  std::sort(pages.begin(), pages.end());
  std::string out = "<html><head><title>All</title></head><body>\n";
  const size_t start = out.size();
  while (!pages.empty() && out.size() - start < bytes) {
    for (const std::string& page : pages) {
      const std::string text = read_file(page);
      const size_t open = text.find("<body"), close = text.rfind("</body>");
      if (open == std::string::npos || close == std::string::npos || close < open) continue;
      const size_t from = text.find('>', open);
      if (from == std::string::npos || from > close) continue;
      out.append(text, from + 1, close - from - 1);
      if (out.size() - start >= bytes) break;
    }
  }
  return out + "</body></html>\n";
}

}  // namespace page_layout_bench

namespace {

class bench_view : public compose_view {
 public:
  bool is_valid_view() const override { return true; }
  int32_t visible_top() const override { return 0; }
  int32_t visible_height() const override { return 1000; }
  void mrt_reset() override {}
  void mrt_remove_object(int32_t) override {}
  void ruler_invalidate() override {}
  void set_default_background(uint32_t, int32_t, int32_t, int32_t, uint32_t, uint8_t) override {}
};

// One full compose of the text: mapped, set up and composed whole.
void compose_whole(benchmark::State& state, const std::string& text) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui_set_quiet(true);
  int64_t objects = 0;
  for (auto _ : state) {
    mapped_data document;
    uint64_t flags = MD_MAP_KEEP_TABS;
    if (document.map_string(text.c_str(), &flags, nullptr) < 0) {
      state.SkipWithError("the document could not be mapped");
      return;
    }
    document.set_path("/nonexistent/bench/page.htm");
    bench_view view;
    compose* object = nullptr;
    if (compose::acquire(&document, &view, &object) < 0 || object == nullptr) {
      state.SkipWithError("no compose object");
      return;
    }
    object->template_folder = "/nonexistent/bench/templates";
    object->compose_width = page_layout_bench::PAGE_WIDTH;
    object->message_output = [](int, const std::string&) {};
    int result = object->setup_document(nullptr);
    if (result >= 0) result = compose_test::compose_whole_document(object, &document);
    objects = object->object_count();
    compose::release(object, &view);
    if (result < 0) {
      state.SkipWithError("the compose failed");
      return;
    }
  }
  state.counters["objects"] = static_cast<double>(objects);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_ComposeTenK(benchmark::State& state) {
  static const std::string text = page_layout_bench::ten_k();
  compose_whole(state, text);
}
BENCHMARK(BM_ComposeTenK)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ComposeJoinedManual(benchmark::State& state) {
  static const std::string text = page_layout_bench::joined_manual(1 << 20);
  compose_whole(state, text);
}
BENCHMARK(BM_ComposeJoinedManual)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
