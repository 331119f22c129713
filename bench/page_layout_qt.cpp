// The peer of page_layout_bench: Qt's QTextDocument laying out the same
// documents (the HTML set with setHtml, the layout forced at 600 px by
// asking for the document's size), on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QString>
#include <QTextDocument>
#include <cstdlib>
#include <string>

namespace page_layout_bench {
std::string ten_k();
std::string joined_manual(size_t bytes);
}  // namespace page_layout_bench

namespace {

void layout_with_qt(benchmark::State& state, const std::string& text) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "page_layout_bench";
  static char* argv[] = {name, nullptr};
  static auto* application = new QGuiApplication(argc, argv);
  (void)application;
  const QString html = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  double height = 0;
  for (auto _ : state) {
    QTextDocument document;
    document.setHtml(html);
    document.setTextWidth(600);
    height = document.documentLayout()->documentSize().height();
    benchmark::DoNotOptimize(height);
  }
  state.counters["height_px"] = height;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_QTextDocumentTenK(benchmark::State& state) {
  static const std::string text = page_layout_bench::ten_k();
  layout_with_qt(state, text);
}
BENCHMARK(BM_QTextDocumentTenK)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QTextDocumentJoinedManual(benchmark::State& state) {
  static const std::string text = page_layout_bench::joined_manual(1 << 20);
  layout_with_qt(state, text);
}
BENCHMARK(BM_QTextDocumentJoinedManual)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
