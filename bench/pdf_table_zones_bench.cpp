// The table analysis of the PDF-to-HTML converter (auto_zone_table: the
// columns from the gaps the lines share, the rows from their bands) over
// the table zones of texlive's LaTeX base manuals. Every page of every
// manual in PDF_TABLE_FOLDER (default /usr/share/doc/texlive-doc/latex/base)
// is read and zoned once; each iteration then analyses every table zone
// found, its parts taken away again after each. Items are tables, so the
// time per table is 1 / items_per_second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Translate/conversion/pdf_to_html.h"

namespace {

// Keeps, per interpreted page, the zoned page when it has table zones.
class table_pages : public pdf_to_html {
 public:
  int pdf_page_image_to_image(int) override {
    auto page = std::make_unique<pdf_html_page>(&page_image);
    page->options = &options;
    page->apply_rotate();
    const int result = page->auto_zone_page();
    if (result < 0) return 0;
    std::vector<int> tables;
    for (int n = 0; n < page->zone_count(); ++n)
      if (page->zone(n)->kind == PTH_ZONE_TABLE) tables.push_back(n);
    if (!tables.empty()) kept.push_back({std::move(page), std::move(tables)});
    return 0;
  }
  struct kept_page {
    std::unique_ptr<pdf_html_page> page;
    std::vector<int> tables;
  };
  std::vector<kept_page> kept;
};

struct manuals {
  std::vector<std::unique_ptr<table_pages>> documents;
  std::vector<std::string> bytes;
  int64_t tables = 0;
  manuals() {
    const char* folder = std::getenv("PDF_TABLE_FOLDER");
    const std::filesystem::path from = folder ? folder : "/usr/share/doc/texlive-doc/latex/base";
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(from, error))
      if (e.path().extension() == ".pdf") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    bytes.reserve(files.size());
    for (const auto& file : files) {
      std::ifstream in(file, std::ios::binary);
      bytes.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      auto converter = std::make_unique<table_pages>();
      iStream input;
      input.set_silent();
      input.give_pointer(bytes.back().data(), int(bytes.back().size()));
      converter->input = &input;
      converter->set_default_options();
      converter->stream_to_image("tables");
      converter->input = nullptr;
      for (const auto& k : converter->kept) tables += int64_t(k.tables.size());
      documents.push_back(std::move(converter));
    }
  }
};

void BM_PdfTableAnalysis(benchmark::State& state) {
  static manuals all;
  if (all.tables == 0) {
    state.SkipWithError("no table zones: set PDF_TABLE_FOLDER to a folder of PDF files");
    return;
  }
  for (auto _ : state) {
    for (auto& document : all.documents)
      for (auto& k : document->kept)
        for (const int t : k.tables) {
          const int before = k.page->zone_count();
          benchmark::DoNotOptimize(k.page->auto_zone_table(k.page->zone(t), 1, 1, nullptr, 0));
          k.page->zones.acd.used = before;
        }
  }
  state.SetItemsProcessed(state.iterations() * all.tables);
  state.counters["tables"] = double(all.tables);
  int64_t pages = 0;
  for (const auto& document : all.documents) pages += int64_t(document->kept.size());
  state.counters["pages"] = double(pages);
}
BENCHMARK(BM_PdfTableAnalysis)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
