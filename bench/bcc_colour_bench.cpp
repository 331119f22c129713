// Background colouring of a 10 MB HTML document: the whole document coloured
// from cold (its context slot table built, then one segment over every
// line), and the recolouring after one keystroke in its middle (the table
// updated for the dirty item, the segment sized, coloured and written), as
// the worker does it. The document is also written to
// /tmp/bcc_colour_bench.html for bench/bcc_colour_vs_pygments.sh.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Tools/colour/bg_color_code.h"

namespace {

// About 10 MB of markup: paragraphs with entities and attributes, and every
// so often a comment over lines, a STYLE block and a SCRIPT with a block
// comment and strings.
const std::string& page() {
  static const std::string text = [] {
    std::string t = "<html><head><title>Colour bench</title></head><body>\n";
    int n = 0;
    while (t.size() < 10u * 1024 * 1024) {
      ++n;
      t += "<p class=\"body\" id=\"p" + std::to_string(n) +
           "\">Some text &amp; more text, <b>bold</b> and <a href=\"x.htm\">a link</a>.</p>\n";
      if (n % 50 == 0) t += "<!-- a comment\n   over two lines -->\n";
      if (n % 200 == 0) t += "<style>\np { color: red; }\n</style>\n";
      if (n % 120 == 0)
        t += "<script type=\"text/javascript\">\n/* note\n   more */ var a = \"x\" + 'y';\nfunction f(b) { return b; }\n"
             "</script>\n";
    }
    t += "</body></html>\n";
    std::ofstream("/tmp/bcc_colour_bench.html", std::ios::binary) << t;
    return t;
  }();
  return text;
}

void load(mapped_data& document) {
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(page().c_str(), &flags, nullptr) != 0) std::abort();
  document.file_type = FT_HTML;
}

void BM_ColourHtmlFromCold(benchmark::State& state) {
  for (auto _ : state) {
    mapped_data document;
    load(document);
    bg_color_code colour(&document);
    if (colour.create_eda() < 0 || colour.read_lines(0, document.get_total_lines() - 1) < 0) std::abort();
    benchmark::DoNotOptimize(colour.segment_attributes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page().size()));
}
BENCHMARK(BM_ColourHtmlFromCold)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RecolourAfterOneKeystroke(benchmark::State& state) {
  mapped_data document;
  load(document);
  bg_color_code colour(&document);
  if (colour.create_eda() < 0) std::abort();
  const int line = document.get_total_lines() / 2;
  uint32_t serial = 1000;
  bool typed = false;
  for (auto _ : state) {
    // One character typed on a line of the middle, and back.
    const char* text = typed ? "<p class=\"body\">Some text &amp; more text.</p>" : "<p class=\"body\">Some text &amp; more text!</p>";
    typed = !typed;
    if (document.write_line(line, text, nullptr) < 0) std::abort();
    md_dirty_area_s item{3, ++serial, static_cast<uint32_t>(document.get_total_lines()),
                         static_cast<uint32_t>(document.get_total_lines()), line, line};
    if (colour.size_segment(&item) < 0 || colour.process_segment() < 0 || colour.write_segment() < 0) std::abort();
  }
}
BENCHMARK(BM_RecolourAfterOneKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
