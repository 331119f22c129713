// Editing the page view of the Clorox 10-K (2.4 MB of Inline XBRL, its
// blocks on lines of their own): one
// character typed into a table cell, timed from the close of its edit
// transaction to the end of the shift that follows the recomposed section,
// against a full compose of the document; the shift of 100,000 records by
// itself; and the caret sent to the end of the whole document (Ctrl+End).
// Runs offscreen (QT_QPA_PLATFORM is set to offscreen unless given).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/paint/tests/offscreen_view.h"
#include "FrameWork/PageControl/view/pc_edit.h"

namespace {

// The 10-K is in effect one line, and a document of fewer than 50 lines is
// always composed whole: its blocks are put on lines of their own (a line
// break before every DIV, which the markup reads as white space), as an
// edited filing is.
std::string clorox_in_lines() {
  std::ifstream in(std::string(CADREL_TEST_DATA) + "/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm", std::ios::binary);
  std::ostringstream read;
  read << in.rdbuf();
  const std::string text = read.str();
  std::string lines;
  lines.reserve(text.size() + text.size() / 50);
  for (size_t at = 0; at < text.size();) {
    const size_t next = text.find("<div", at + 1);
    lines.append(text, at, (next == std::string::npos ? text.size() : next) - at);
    if (next != std::string::npos) lines += "\r\n";
    at = next == std::string::npos ? text.size() : next;
  }
  return lines;
}

paint_offscreen::view_window& report_view() {
  static std::unique_ptr<paint_offscreen::view_window> shot;
  if (!shot) {
    shot = std::make_unique<paint_offscreen::view_window>(1280, 1024);
    shot->attach(clorox_in_lines());
  }
  return *shot;
}

// The first figure in a table cell: (column, line).
bool first_figure(mapped_data& document, int* column, int* line) {
  for (int y = 0; y < document.get_total_lines(); ++y) {
    int size = 0, attributes = 0, length = 0;
    document.get_native_data_size(y, &size, &attributes);
    std::string text(static_cast<size_t>(size) + 16, '\0');
    document.read_line(y, text.data(), &length);
    text.resize(static_cast<size_t>(length));
    const size_t table = text.find("<table");
    if (table == std::string::npos) continue;
    std::smatch match;
    const std::string rest = text.substr(table);
    if (!std::regex_search(rest, match, std::regex(">([0-9][0-9,.]*)<"))) continue;
    *column = static_cast<int>(table + static_cast<size_t>(match.position(1)));
    *line = y;
    return true;
  }
  return false;
}

void BM_TypeOneCharacter(benchmark::State& state) {
  paint_offscreen::view_window& shot = report_view();
  int column = 0, line = 0;
  if (!shot.view || !shot.view->compose_object || !first_figure(*shot.document, &column, &line)) {
    state.SkipWithError("the 10-K did not compose");
    return;
  }
  compose* layout = shot.view->compose_object;
  const int32_t composes = shot.view->recompose_count;
  bool typed = false;
  for (auto _ : state) {
    // Typed, then taken away again, so that every round edits the same text.
    std::chrono::steady_clock::time_point closing;
    {
      pc_edit edit(shot.view, shot.document.get());
      edit.segment.region.start_x = column, edit.segment.region.start_y = line;
      edit.segment.region.end_x = column + (typed ? 1 : 0), edit.segment.region.end_y = line;
      edit.segment.text = const_cast<char*>(typed ? "" : "7");
      edit.write_segment(1);
      closing = std::chrono::steady_clock::now();
    }
    layout->dop_shift_task_wait();
    const auto ended = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(ended - closing).count());
    typed = !typed;
  }
  state.counters["full_composes"] = shot.view->recompose_count - composes;
  state.counters["lines"] = shot.document->get_total_lines();
  state.counters["objects"] = layout->object_count();
}
BENCHMARK(BM_TypeOneCharacter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// The same edit without the view: the layout's part of it, from the close
// notice to the end of the shift (no repaint).
void BM_TypeOneCharacterLayoutOnly(benchmark::State& state) {
  paint_offscreen::view_window& shot = report_view();
  int column = 0, line = 0;
  if (!shot.view || !shot.view->compose_object || !first_figure(*shot.document, &column, &line)) {
    state.SkipWithError("the 10-K did not compose");
    return;
  }
  compose* layout = shot.view->compose_object;
  mapped_data& document = *shot.document;
  bool typed = false;
  int full = 0;
  for (auto _ : state) {
    const int end = column + (typed ? 1 : 0);
    int size = 0, attributes = 0;
    document.get_native_data_size(line, &size, &attributes);
    layout->im_open_edit_transaction();
    layout->im_add_change(1, column, line, end, line);
    md_segment_s segment{};
    segment.region.start_x = column, segment.region.start_y = line;
    segment.region.end_x = end, segment.region.end_y = line;
    segment.text = const_cast<char*>(typed ? "" : "7");
    document.write_segment(&segment);
    const int tail = size - end;
    document.get_native_data_size(line, &size, &attributes);
    layout->im_add_change(2, column, line, size - tail, line);
    const auto closing = std::chrono::steady_clock::now();
    layout->im_close_edit_transaction();
    full += layout->im_needs_full_compose() ? 1 : 0;
    layout->im_end_transaction();
    layout->dop_shift_task_wait();
    const auto ended = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(ended - closing).count());
    typed = !typed;
  }
  state.counters["full_composes"] = full;
}
BENCHMARK(BM_TypeOneCharacterLayoutOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_ComposeAll(benchmark::State& state) {
  paint_offscreen::view_window& shot = report_view();
  if (!shot.view || !shot.view->compose_object) {
    state.SkipWithError("the 10-K did not compose");
    return;
  }
  for (auto _ : state) shot.view->invalidate_all(1);
}
BENCHMARK(BM_ComposeAll)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CtrlEnd(benchmark::State& state) {
  paint_offscreen::view_window& shot = report_view();
  if (!shot.view || !shot.view->compose_object) {
    state.SkipWithError("the 10-K did not compose");
    return;
  }
  int result = 0, index = 0;
  for (auto _ : state) {
    index = 0;
    shot.view->compose_object->dop_shift_task_wait();
    result = shot.view->goto_eod(&index);
    benchmark::DoNotOptimize(result);
  }
  state.counters["result"] = static_cast<double>(static_cast<uint32_t>(result));
  // goto_eod only picks the caret's place (the key handler moves it): the
  // line is that of the character-map entry it picked.
  const auto& entries = shot.view->cm.entries;
  state.counters["caret_line"] =
      index >= 0 && static_cast<size_t>(index) < entries.size() ? entries[static_cast<size_t>(index)].y_file : -1;
}
BENCHMARK(BM_CtrlEnd)->Unit(benchmark::kMillisecond);

// 100,000 text runs after the recomposed section, one a line.
void BM_Shift100000Records(benchmark::State& state) {
  compose store;
  box_state_s after{};
  after.size = BOX_STATE_SIZE;
  after.type = RO_BOX;
  after.p_ox = after.b_ox = -1;
  after.s_y = 1;
  store.add_object(&after, 0);
  for (int r = 0; r < 100000; ++r) {
    ro_box_s run{};
    run.size = RO_BOX_SIZE;
    run.type = RO_TEXT_RUN;
    run.s_line = run.e_line = 1 + r;
    run.a_y = 240 * r;
    run.height = 240;
    store.add_object(&run, 0);
  }
  for (auto _ : state) {
    store.dop_shift_task_start(after.ox, 1, 240);
    store.dop_shift_task_wait();
  }
  state.counters["biases"] = store.bias_in_use_count();
}
BENCHMARK(BM_Shift100000Records)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
