// The peer of print_to_pdf_bench: Qt's QPdfWriter drawing the same 200
// Letter pages with QPainter (the header's file name and date, 50 lines of
// text under rules, the footer's page number) into one PDF.
#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <memory>
#include <string>

namespace print_bench {
extern const int PAGES_FOR_QT;
std::string body_line(int page, int line);
std::string out_file(const char* name);
}  // namespace print_bench

namespace {

void BM_QPdfWriter200PagesWithHeaders(benchmark::State& state) {
  static int argc = 1;
  static char name[] = "print_to_pdf_bench";
  static char* argv[] = {name, nullptr};
  static auto* application = new QGuiApplication(argc, argv);
  (void)application;
  const QString out = QString::fromStdString(print_bench::out_file("print_bench_qt.pdf"));
  for (auto _ : state) {
    QPdfWriter writer(out);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setResolution(1440);  // twips, as the print engine draws
    QPainter painter(&writer);
    QFont body("Times");
    body.setPixelSize(200);
    QFont head("Times");
    head.setPixelSize(240);
    painter.setPen(QPen(QColor(0, 0, 128), 10));
    for (int page = 1; page <= print_bench::PAGES_FOR_QT; ++page) {
      if (page > 1) writer.newPage();
      // Twips from the margins' corner (half an inch in, a quarter inch down).
      painter.setFont(head);
      painter.setPen(Qt::black);
      painter.drawText(QPointF(0, 0 + 240), "quarterly-report.txt");
      painter.drawText(QPointF(5760, 0 + 240), QDateTime::currentDateTimeUtc().toString("MM/dd/yyyy hh:mm:ss"));
      painter.setFont(body);
      for (int line = 1; line <= 50; ++line) {
        const double y = 1080 + (line - 1) * 240;
        painter.setPen(Qt::black);
        painter.drawText(QPointF(720, y + 200), QString::fromStdString(print_bench::body_line(page, line)));
        painter.setPen(QPen(QColor(0, 0, 128), 10));
        painter.drawLine(QPointF(720, y + 220), QPointF(10080, y + 220));
      }
      painter.setFont(head);
      painter.setPen(Qt::black);
      painter.drawText(QPointF(0, 14400 - 360 + 240),
                       QString("Page %1 of %2").arg(page).arg(print_bench::PAGES_FOR_QT));
    }
    painter.end();
  }
  state.counters["pages/s"] =
      benchmark::Counter(double(print_bench::PAGES_FOR_QT) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_QPdfWriter200PagesWithHeaders)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
