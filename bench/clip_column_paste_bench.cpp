// Pasting a column block of 100,000 lines over a document of as many lines,
// and the same lines as running text.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "FrameWork/Clipboard/module/copy_paste.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

constexpr int LINES = 100000;

// Puts the lines on the clipboard, and for a column block a control record with them. The text is
// the same in both cases; the record alone sets them apart.
void put_block(bool block) {
  std::string text;
  for (int n = 0; n < LINES; ++n) text += "XYZ\r\n";
  clipboard writer;
  writer.create_new(nullptr);
  writer.post_ansi(text.c_str());
  if (block) {
    cb_control_s control{};
    control.type = 1;
    control.flags = 1;
    writer.post_control(&control);
  }
  writer.close();
}

void paste(benchmark::State& state, bool block) {
  platform::ui_set_quiet(true);
  clipboard::register_formats();
  // Filled once; each pass reads the same clipboard contents.
  put_block(block);
  std::string lines;
  // The return goes before every line but the first: 99,999 separators make 100,000 lines, with no
  // empty one at the end.
  for (int n = 0; n < LINES; ++n) lines += n ? "\rabcdefgh" : "abcdefgh";
  for (auto _ : state) {
    state.PauseTiming();
    // A paste changes the document, so a used one would make the next pass work on longer text.
    auto document = std::make_unique<mapped_data>();
    uint64_t flags = 0;
    document->map_string(lines.c_str(), &flags, nullptr);
    auto exchange = std::make_unique<edit_data_exchange>();
    exchange->setup_from_mapped_data(document.get());
    exchange->flags |= EDX_SILENT;
    exchange->select_mode = 0;
    // The middle of the eight letters, so the paste lands between abcd and efgh and not at a
    // line's end.
    exchange->caret_column = 4;
    exchange->caret_line = 0;
    state.ResumeTiming();
    copy_paste object;
    int column = 0, line = 0;
    if (object.paste_ansi(exchange.get(), &column, &line, 0) != 0) state.SkipWithError("paste failed");
    benchmark::DoNotOptimize(line);
    state.PauseTiming();
    // The exchange was set up from the document, so it goes first.
    exchange.reset();
    document.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * LINES);
}

void BM_ColumnPaste100kLines(benchmark::State& state) { paste(state, true); }
void BM_RunningPaste100kLines(benchmark::State& state) { paste(state, false); }

}  // namespace

BENCHMARK(BM_ColumnPaste100kLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunningPaste100kLines)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
