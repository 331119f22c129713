// Tokenizer speed: sgml_parse::next_item over the generated HTML document of
// about 8 MB, with an element bound (tags decoded, values translated, error
// reporting on) and unbound, against libxml2's SAX HTML parser and its
// htmlReadMemory on the same bytes (when present). Prints bytes per second,
// the start tags and attributes each side saw, and the ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "bench/bench_html_document.h"

#ifdef HAVE_LIBXML2
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#endif

namespace {

const std::string& document() {
  static const std::string doc = bench_html::make_document(8u << 20);
  return doc;
}

mapped_data& mapped() {
  static mapped_data* doc = [] {
    auto* d = new mapped_data;
    uint64_t flags = MD_MAP_KEEP_TABS;
    d->map_string(document().c_str(), &flags, nullptr);
    return d;
  }();
  return *doc;
}

dtd& html() {
  static dtd* d = [] {
    auto* v = new dtd;
    v->default_html(4, nullptr);
    return v;
  }();
  return *d;
}

std::map<std::string, std::pair<long, long>> counts;  // start tags and attributes per side

void BM_sgml_parse_bound(benchmark::State& state) {
  sgml_element element;
  element.set_dtd(&html());
  element.enable_error_reporting();
  std::vector<char> buffer(1 << 20);
  long tags = 0, attributes = 0;
  for (auto _ : state) {
    sgml_parse parser;
    parser.set_sgml_element_class(&element);
    parser.set_mapped_data(&mapped());
    tags = attributes = 0;
    while (parser.next_item(buffer.data(), static_cast<int>(buffer.size())) == 0) {
      if (parser.item_type == SPI_TYPE_TAG && (element.data.element & 0xF0000000u) == 0x10000000u) {
        ++tags;
        for (int i = 0; i < element.data.parameter_count; ++i) {
          // Attributes only: not the empty-element mark, nor CSS slots read from a style.
          const uint32_t slot = element.data.parameters[i].token;
          if (slot != SGML_EMPTY_TAG_MARKER && ((slot & 0xF0000000u) == 0x30000000u || sgml_is_heap_string(slot)))
            ++attributes;
        }
      }
    }
    benchmark::DoNotOptimize(tags);
  }
  counts["sgml_parse"] = {tags, attributes};
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(document().size()));
}
BENCHMARK(BM_sgml_parse_bound)->Unit(benchmark::kMillisecond);

void BM_sgml_parse_unbound(benchmark::State& state) {
  std::vector<char> buffer(1 << 20);
  long items = 0;
  for (auto _ : state) {
    sgml_parse parser;
    parser.set_mapped_data(&mapped());
    items = 0;
    while (parser.next_item(buffer.data(), static_cast<int>(buffer.size())) == 0) ++items;
    benchmark::DoNotOptimize(items);
  }
  state.counters["items"] = static_cast<double>(items);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(document().size()));
}
BENCHMARK(BM_sgml_parse_unbound)->Unit(benchmark::kMillisecond);

#ifdef HAVE_LIBXML2
struct sax_counts {
  long tags = 0, attributes = 0;
};

void sax_start(void* user, const xmlChar*, const xmlChar** attributes) {
  auto* c = static_cast<sax_counts*>(user);
  ++c->tags;
  if (attributes)
    for (const xmlChar** a = attributes; *a; a += 2) ++c->attributes;
}

void BM_libxml2_sax_html(benchmark::State& state) {
  const std::string& doc = document();
  sax_counts c;
  for (auto _ : state) {
    c = {};
    htmlParserCtxtPtr context = htmlCreateMemoryParserCtxt(doc.data(), static_cast<int>(doc.size()));
    htmlSAXHandler handler;
    std::memset(&handler, 0, sizeof handler);
    handler.startElement = sax_start;
    std::memcpy(context->sax, &handler, sizeof handler);
    context->userData = &c;
    htmlCtxtUseOptions(context, HTML_PARSE_NOIMPLIED | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    htmlParseDocument(context);
    context->userData = nullptr;
    htmlFreeParserCtxt(context);
    benchmark::DoNotOptimize(c.tags);
  }
  counts["libxml2 SAX"] = {c.tags, c.attributes};
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}
BENCHMARK(BM_libxml2_sax_html)->Unit(benchmark::kMillisecond);

void BM_libxml2_html(benchmark::State& state) {
  const std::string& doc = document();
  const int options = HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;
  for (auto _ : state) {
    htmlDocPtr parsed = htmlReadMemory(doc.data(), static_cast<int>(doc.size()), "bench.html", "windows-1252", options);
    benchmark::DoNotOptimize(parsed);
    xmlFreeDoc(parsed);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}
BENCHMARK(BM_libxml2_html)->Unit(benchmark::kMillisecond);
#endif

// Keeps each benchmark's bytes per CPU second for the closing comparison (on
// a shared machine wall time would mostly measure the neighbours).
class rate_reporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> rates;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.cpu_accumulated_time > 0) {
        rates[run.benchmark_name()] =
            static_cast<double>(document().size()) * static_cast<double>(run.iterations) / run.cpu_accumulated_time;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("document: %zu bytes of HTML, %d lines\n", document().size(), mapped().get_total_lines());
  rate_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const auto& [name, rate] : reporter.rates) std::printf("%-28s %10.1f MB/s\n", name.c_str(), rate / 1e6);
  for (const auto& [name, c] : counts) std::printf("%-14s start tags %ld, attributes %ld\n", name.c_str(), c.first, c.second);
  auto ratio = [&](const char* a, const char* b) {
    const auto x = reporter.rates.find(a), y = reporter.rates.find(b);
    if (x != reporter.rates.end() && y != reporter.rates.end())
      std::printf("%s / %s: %.2fx\n", a, b, x->second / y->second);
  };
  ratio("BM_sgml_parse_bound", "BM_libxml2_sax_html");
  ratio("BM_sgml_parse_bound", "BM_libxml2_html");
  ratio("BM_sgml_parse_unbound", "BM_libxml2_sax_html");
  benchmark::Shutdown();
  return 0;
}
