// Tokenizer speed: sgml_parse::next_item over two documents, the generated
// HTML document of about 8 MB (argument 0) and the documentation pages of
// python3.11-doc, git-doc and postgresql-doc-15 joined into one (argument
// 1, when installed), with an element bound (tags decoded, values
// translated, error reporting on) and unbound, against libxml2's SAX HTML
// parser and its htmlReadMemory on the same bytes (when present). Prints
// bytes per second, the start tags and attributes each side saw, and the
// ratios. The bound walk also runs with every start tag written back as text,
// the tag at a position is asked inside every start tag, and the document is
// walked back element by element from its end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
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

const std::string& generated_document() {
  static const std::string doc = bench_html::make_document(8u << 20);
  return doc;
}

// The documentation pages joined into one document (empty when none are installed).
const std::string& corpus_document() {
  static const std::string doc = [] {
    namespace fs = std::filesystem;
    std::vector<fs::path> pages;
    for (const char* root :
         {"/usr/share/doc/python3.11/html", "/usr/share/doc/git-doc", "/usr/share/doc/postgresql-doc-15/html"}) {
      std::error_code ec;
      if (!fs::is_directory(root, ec)) continue;
      for (const auto& entry : fs::recursive_directory_iterator(root, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".html") pages.push_back(entry.path());
    }
    std::sort(pages.begin(), pages.end());
    std::string joined;
    for (const fs::path& path : pages) {
      std::ifstream in(path, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      if (text.str().find('\0') == std::string::npos) joined += text.str();
    }
    return joined;
  }();
  return doc;
}

const std::string& document(int which) { return which ? corpus_document() : generated_document(); }

mapped_data& mapped(int which) {
  static mapped_data* docs[2] = {};
  if (!docs[which]) {
    auto* d = new mapped_data;
    uint64_t flags = MD_MAP_KEEP_TABS;
    d->map_string(document(which).c_str(), &flags, nullptr);
    docs[which] = d;
  }
  return *docs[which];
}

// Skips the corpus runs when no documentation is installed.
bool have_document(benchmark::State& state) {
  if (!document(static_cast<int>(state.range(0))).empty()) return true;
  state.SkipWithError("the documentation packages are not installed");
  return false;
}

const char* document_name(int which) { return which ? "corpus" : "generated"; }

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
  if (!have_document(state)) return;
  const int which = static_cast<int>(state.range(0));
  sgml_element element;
  element.set_dtd(&html());
  element.enable_error_reporting();
  std::vector<char> buffer(1 << 20);
  long tags = 0, attributes = 0;
  for (auto _ : state) {
    sgml_parse parser;
    parser.set_sgml_element_class(&element);
    parser.set_mapped_data(&mapped(which));
    tags = attributes = 0;
    while (parser.next_item(buffer.data(), static_cast<int>(buffer.size())) == 0) {
      if (parser.item_type == SPI_TYPE_TAG && (element.data.element & 0xF0000000u) == 0x10000000u) {
        ++tags;
        for (int i = 0; i < element.data.parameter_count; ++i) {
          // Attributes only: not the empty-element mark, nor the CSS slots of a style.
          const sgml_parameter_s& slot = element.data.parameters[i];
          if (slot.token == SGML_EMPTY_TAG_MARKER) continue;
          if ((slot.token & 0xF0000000u) == 0x30000000u ||
              (sgml_is_heap_string(slot.token) && (slot.flags & SGML_PARAM_UNKNOWN_NAME)))
            ++attributes;
        }
      }
    }
    benchmark::DoNotOptimize(tags);
  }
  counts[std::string("sgml_parse ") + document_name(which)] = {tags, attributes};
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(document(which).size()));
}
BENCHMARK(BM_sgml_parse_bound)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The tag at a position (`get_tag_at_position`) asked inside every start
// tag of the document, in document order, as the table and format commands
// ask for the tags a map recorded: the read back to the "<", the check that
// it is no comment's text, and the tag read.
void BM_sgml_tag_at_position(benchmark::State& state) {
  if (!have_document(state)) return;
  const int which = static_cast<int>(state.range(0));
  sgml_element element;
  element.set_dtd(&html());
  std::vector<char> buffer(1 << 20);
  std::vector<std::pair<int, int>> inside;  // a column inside each start tag, and its line
  {
    sgml_parse walk;
    walk.set_sgml_element_class(&element);
    walk.set_mapped_data(&mapped(which));
    while (walk.next_item(buffer.data(), static_cast<int>(buffer.size())) == 0)
      if (walk.item_type == SPI_TYPE_TAG && (element.data.element & 0xF0000000u) == 0x10000000u)
        inside.emplace_back(walk.item_start_x + 1, walk.item_start_y);
  }
  long found = 0;
  for (auto _ : state) {
    sgml_parse parser;
    parser.set_sgml_element_class(&element);
    parser.set_mapped_data(&mapped(which));
    found = 0;
    for (const auto& [x, y] : inside)
      if (parser.get_tag_at_position(x, y, buffer.data(), static_cast<int>(buffer.size())) == 0) ++found;
    benchmark::DoNotOptimize(found);
  }
  if (found != static_cast<long>(inside.size())) state.SkipWithError("a start tag was not found at its place");
  state.counters["tags"] = static_cast<double>(inside.size());
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(inside.size()));
}
BENCHMARK(BM_sgml_tag_at_position)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The walk back from the end of the document to its top, element by element
// (`previous_element`), as the look back of the format and link commands
// steps: the read back to each "<", the item read there, and for each tag
// the check that it is no comment's text.
void BM_sgml_previous_element(benchmark::State& state) {
  if (!have_document(state)) return;
  const int which = static_cast<int>(state.range(0));
  sgml_element element;
  element.set_dtd(&html());
  std::vector<char> buffer(1 << 20);
  long steps = 0;
  for (auto _ : state) {
    sgml_parse parser;
    parser.set_sgml_element_class(&element);
    parser.set_mapped_data(&mapped(which));
    steps = 0;
    const int lines = mapped(which).get_total_lines();
    for (int rc = parser.previous_element(buffer.data(), static_cast<int>(buffer.size()), 0, lines); rc == 0;
         rc = parser.previous_element(buffer.data(), static_cast<int>(buffer.size()), -1, -1))
      ++steps;
    benchmark::DoNotOptimize(steps);
  }
  state.counters["elements"] = static_cast<double>(steps);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * steps);
}
BENCHMARK(BM_sgml_previous_element)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The bound walk with every start tag written back as text from its element
// (`element_to_string`), the tags read and written.
void BM_sgml_parse_bound_write(benchmark::State& state) {
  if (!have_document(state)) return;
  const int which = static_cast<int>(state.range(0));
  sgml_element element;
  element.set_dtd(&html());
  element.enable_error_reporting();
  std::vector<char> buffer(1 << 20), tag(1 << 16);
  long tags = 0, bytes = 0;
  for (auto _ : state) {
    sgml_parse parser;
    parser.set_sgml_element_class(&element);
    parser.set_mapped_data(&mapped(which));
    tags = bytes = 0;
    while (parser.next_item(buffer.data(), static_cast<int>(buffer.size())) == 0) {
      if (parser.item_type != SPI_TYPE_TAG || (element.data.element & 0xF0000000u) != 0x10000000u) continue;
      ++tags;
      if (element.element_to_string(tag.data(), static_cast<int>(tag.size())) >= 0) bytes += std::strlen(tag.data());
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["tags"] = static_cast<double>(tags);
  state.counters["written"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(document(which).size()));
}
BENCHMARK(BM_sgml_parse_bound_write)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_sgml_parse_unbound(benchmark::State& state) {
  if (!have_document(state)) return;
  const int which = static_cast<int>(state.range(0));
  std::vector<char> buffer(1 << 20);
  long items = 0;
  for (auto _ : state) {
    sgml_parse parser;
    parser.set_mapped_data(&mapped(which));
    items = 0;
    while (parser.next_item(buffer.data(), static_cast<int>(buffer.size())) == 0) ++items;
    benchmark::DoNotOptimize(items);
  }
  state.counters["items"] = static_cast<double>(items);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(document(which).size()));
}
BENCHMARK(BM_sgml_parse_unbound)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
  if (!have_document(state)) return;
  const int which = static_cast<int>(state.range(0));
  const std::string& doc = document(which);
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
  counts[std::string("libxml2 SAX ") + document_name(which)] = {c.tags, c.attributes};
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}
BENCHMARK(BM_libxml2_sax_html)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_libxml2_html(benchmark::State& state) {
  if (!have_document(state)) return;
  const int which = static_cast<int>(state.range(0));
  const std::string& doc = document(which);
  const int options = HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;
  // The documentation pages are UTF-8: read as Windows-1252, libxml2 stops
  // at the first byte that code page leaves undefined.
  const char* encoding = which ? "UTF-8" : "windows-1252";
  for (auto _ : state) {
    htmlDocPtr parsed = htmlReadMemory(doc.data(), static_cast<int>(doc.size()), "bench.html", encoding, options);
    benchmark::DoNotOptimize(parsed);
    xmlFreeDoc(parsed);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}
BENCHMARK(BM_libxml2_html)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
#endif

// Keeps each benchmark's bytes per CPU second for the closing comparison (on
// a shared machine wall time would mostly measure the neighbours). With
// repetitions (best interleaved: --benchmark_repetitions=5
// --benchmark_enable_random_interleaving=true) the median of the runs is used.
class rate_reporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, std::vector<double>> runs_by_name;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate || run.error_occurred || run.cpu_accumulated_time <= 0) continue;
      const std::string name = run.benchmark_name();
      const int which = name.size() > 2 && name.compare(name.size() - 2, 2, "/1") == 0 ? 1 : 0;
      runs_by_name[name].push_back(static_cast<double>(document(which).size()) * static_cast<double>(run.iterations) /
                                   run.cpu_accumulated_time);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> rates() const {
    std::map<std::string, double> medians;
    for (auto [name, list] : runs_by_name) {
      std::sort(list.begin(), list.end());
      const size_t n = list.size();
      medians[name] = n % 2 ? list[n / 2] : (list[n / 2 - 1] + list[n / 2]) / 2;
    }
    return medians;
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  for (int which : {0, 1})
    std::printf("%s document: %zu bytes of HTML, %d lines\n", document_name(which), document(which).size(),
                document(which).empty() ? 0 : mapped(which).get_total_lines());
  rate_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const std::map<std::string, double> rates = reporter.rates();
  for (const auto& [name, rate] : rates) std::printf("%-28s %10.1f MB/s\n", name.c_str(), rate / 1e6);
  for (const auto& [name, c] : counts)
    std::printf("%-22s start tags %ld, attributes %ld\n", name.c_str(), c.first, c.second);
  auto ratio = [&](const char* a, const char* b) {
    const auto x = rates.find(a), y = rates.find(b);
    if (x != rates.end() && y != rates.end())
      std::printf("%s / %s: %.2fx\n", a, b, x->second / y->second);
  };
  for (const char* which : {"/0", "/1"}) {
    const std::string bound = std::string("BM_sgml_parse_bound") + which,
                      written = std::string("BM_sgml_parse_bound_write") + which,
                      unbound = std::string("BM_sgml_parse_unbound") + which,
                      sax = std::string("BM_libxml2_sax_html") + which, tree = std::string("BM_libxml2_html") + which;
    ratio(bound.c_str(), sax.c_str());
    ratio(written.c_str(), sax.c_str());
    ratio(bound.c_str(), tree.c_str());
    ratio(unbound.c_str(), tree.c_str());
  }
  benchmark::Shutdown();
  return 0;
}
