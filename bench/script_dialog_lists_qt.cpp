// The Qt floor of script_dialog_lists_bench: a QListWidget and a QComboBox
// filled with the same 100,000 texts one by one, as a script adds them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QStringList>
#include <memory>

namespace {

constexpr int QT_LIST_ITEMS = 100000;

QStringList item_strings() {
  QStringList items;
  for (int i = 0; i < QT_LIST_ITEMS; ++i) items << QString("item %1").arg(i);
  return items;
}

// The toolkit's floor: the same texts added one by one, as a script adds them.
void BM_QtListWidgetDirectly(benchmark::State& state) {
  QStringList items = item_strings();
  QListWidget list;
  list.show();
  for (auto _ : state) {
    list.clear();
    for (const QString& item : items) list.addItem(item);
  }
}
BENCHMARK(BM_QtListWidgetDirectly)->Unit(benchmark::kMillisecond);

void BM_QtComboBoxDirectly(benchmark::State& state) {
  QStringList items = item_strings();
  QComboBox combo;
  combo.show();
  for (auto _ : state) {
    combo.clear();
    for (const QString& item : items) combo.addItem(item);
  }
}
BENCHMARK(BM_QtComboBoxDirectly)->Unit(benchmark::kMillisecond);

}  // namespace

void script_dialog_lists_qt_application() {
  static std::unique_ptr<QApplication> app;
  if (QApplication::instance()) return;
  static int qt_argc = 1;
  static char name[] = "script_dialog_lists_bench";
  static char* qt_argv[] = {name, nullptr};
  app = std::make_unique<QApplication>(qt_argc, qt_argv);
}
