// The global field update over a 10 MB document with 10,000 Insert and
// 10,000 Sequence fields (one field a paragraph of about 500 bytes). The
// peer is a Python script regenerating the same comments with `re`
// (fields_update_vs_re.sh).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "FrameWork/Format/fields/html_field.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

constexpr int FIELDS = 10000;

const std::string& document_text() {
  static const std::string text = [] {
    std::string words;
    for (int w = 0; w < 5; ++w) words += "The quick brown fox jumps over the lazy dog and runs far away into the woods. ";
    std::string out = "<HTML><HEAD><!-- Field: Set; Name: Who; Value: Somebody --></HEAD><BODY>\n";
    for (int i = 0; i < FIELDS; ++i) {
      out += "<P>" + words + "<!-- Field: Insert; Name: Who -->old<!-- Field: /Insert --> " + words + "</P>\n";
      out += "<P>" + words + "Figure <!-- Field: Sequence; Type: Arabic; Name: Fig -->0<!-- Field: /Sequence --> " +
             words + "</P>\n";
    }
    return out + "</BODY></HTML>\n";
  }();
  return text;
}

void BM_UpdateFields(benchmark::State& state) {
  platform::ui_set_quiet(true);
  format::keep_app_record(support::app());
  support::app()->c_function_params = const_cast<char*>("NoQuery: 1; LoadVariables: 1; SequenceNumbers: 1; Inserts: 1");
  {
    // One untimed run first, as the peer compiles its patterns before it is
    // timed and keeps its best of three: the first update of a process
    // loads the HTML definitions and takes its working memory fresh from
    // the system.
    mapped_data first;
    uint64_t flags = MD_MAP_KEEP_TABS;
    first.map_string(document_text().c_str(), &flags, nullptr);
    edit_data_exchange warm;
    warm.setup_from_mapped_data(&first);
    warm.select_mode = 0;
    html_field tool;
    tool.update_fields(&warm, nullptr);
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto document = std::make_unique<mapped_data>();
    uint64_t flags = MD_MAP_KEEP_TABS;
    document->map_string(document_text().c_str(), &flags, nullptr);
    auto exchange = std::make_unique<edit_data_exchange>();
    exchange->setup_from_mapped_data(document.get());
    exchange->select_mode = 0;
    state.ResumeTiming();
    html_field tool;
    benchmark::DoNotOptimize(tool.update_fields(exchange.get(), nullptr));
    state.PauseTiming();
    exchange.reset();
    document.reset();
    state.ResumeTiming();
  }
  support::app()->c_function_params = nullptr;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(document_text().size()));
}

BENCHMARK(BM_UpdateFields)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
