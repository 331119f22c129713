// Speed of the code tools and page breaks: map_pages (with the Page field
// records) and renumber_pages over a document of 10,000 pages, and the
// markup-aware find over 50 MB of text with markup, for a word that occurs
// once per block and for one that never occurs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_page_break.h"
#include "FrameWork/SGML/structure/sgml_tools.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

// Pages of text between Page fields with a footer and header cell table
// and a PageNo field, the sequence numbers all 1 so that renumbering
// rewrites every one.
std::string paged_document(int pages) {
  std::string html = "<html><body>\r";
  for (int page = 0; page < pages; ++page) {
    html += "<p>Page text of page " + std::to_string(page) + " with <b>some</b> markup &amp; entities.</p>\r";
    // The footer table stands before the element that carries break-before and the header table
    // inside it. Each page adds five lines ended by a carriage return, and its PageNo field holds
    // 0 until it is renumbered.
    html +=
        "<!-- Field: Page; Sequence: 1 -->\r<div style=\"margin-bottom: 6pt\"><table style=\"width: 100%\"><tr>"
        "<td style=\"text-align: center; width: 100%\"><!-- Field: Sequence; Name: PageNo -->0<!-- Field: /Sequence "
        "--></td></tr></table></div>\r<div style=\"break-before: page; margin-top: 6pt\"><table><tr>"
        "<td style=\"text-align: right\">Company</td></tr></table></div>\r<!-- Field: /Page -->\r";
  }
  return html + "</body></html>\r";
}

std::string text_document(size_t bytes) {
  std::string html = "<html><body>\r";
  // The size is tested before a block is added, so the text passes the wanted size by less than
  // one block plus the closing tags. The number i % 97 is 42 in one block out of 97: blocks 42,
  // 139, 236 and so on.
  for (int i = 0; html.size() < bytes; ++i)
    html += "<p>The quick brown fox <i>jumps</i> over the lazy dog, block " + std::to_string(i) +
            " of the text &amp; its <a href=\"#x\">markup</a>; needle " + std::to_string(i % 97) + ".</p>\r";
  return html + "</body></html>\r";
}

void BM_map_pages(benchmark::State& state) {
  platform::ui_set_quiet(true);
  const std::string html = paged_document(10000);
  sgml_access holder;
  holder.set_string(html.c_str());
  for (auto _ : state) {
    mem_object map;
    html_page_break breaks;
    breaks.set_mapped_data(holder.own_document);
    benchmark::DoNotOptimize(breaks.map_pages(&map, HPB_MAP_READ_PROPERTIES));
    if (map.acd.used != 10000) state.SkipWithError("not 10,000 breaks");
    // Called while the map still exists, in every pass, even after a wrong count, so that what the
    // page records hold is released before the map itself goes.
    breaks.map_release_resources(&map);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(html.size()));
}
BENCHMARK(BM_map_pages)->Unit(benchmark::kMillisecond);

void BM_renumber_pages(benchmark::State& state) {
  platform::ui_set_quiet(true);
  const std::string html = paged_document(10000);
  for (auto _ : state) {
    // Renumbering changes the document, so each pass needs a new one; otherwise later passes would
    // meet numbers already written. Loading it is not timed, but the destructors at the end of the
    // pass run with the timer on.
    state.PauseTiming();
    sgml_access holder;
    holder.set_string(html.c_str());
    html_page_break breaks;
    breaks.set_mapped_data(holder.own_document);
    state.ResumeTiming();
    hpb_renumber_s counts{};
    benchmark::DoNotOptimize(breaks.renumber_pages(&counts));
    if (counts.page_numbers_written != 10000) state.SkipWithError("not 10,000 page numbers");
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_renumber_pages)->Unit(benchmark::kMillisecond);

void BM_find(benchmark::State& state, const char* word) {
  platform::ui_set_quiet(true);
  // Built once, 52,428,800 bytes or slightly more, and shared by both searches; the mapping below
  // is done for each run, outside the loop.
  static const std::string html = text_document(50u << 20);
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  document.map_string(html.c_str(), &flags, nullptr);
  sgml_access access;
  access.setup(&document, -1, -1, -1, -1);
  // A copy of the word that can be written to, as data() must give a pointer to non-const
  // characters; it has to outlive the requests that point to it.
  std::string search = word;
  for (auto _ : state) {
    sgml_tools tools;
    tools.set_sgml_access(&access);
    sgml_find_s request{};
    request.search = search.data();
    // The loop below ends only when a search returns nonzero. A search that wrapped to the top
    // would find the first match again and never finish.
    request.flags = SF_NEVER_WRAP;
    int found = 0;
    int column = 0, line = 0;
    while (tools.find_string_loop(&request, column, line) == 0) {
      ++found;
      // The next search starts at the end of this match, so no match is counted twice.
      column = request.match_ex;
      line = request.match_ey;
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(html.size()));
}
BENCHMARK_CAPTURE(BM_find, every_block, "needle 42.")->Unit(benchmark::kMillisecond)->Iterations(2);
// Each block has this phrase up to its last word, with a tag after the first, so a comparison can
// run through markup before it fails at "dog".
BENCHMARK_CAPTURE(BM_find, absent, "jumps over the lazy cat")->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
