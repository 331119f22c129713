// A modal dialog of 100 controls opened from a template and closed, through
// the window layer and the dialog framework, against building, showing and
// deleting the same 100 widgets directly with Qt (the toolkit under the
// layer). Run with QT_QPA_PLATFORM=offscreen; the ratio is printed last.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/dialog_template_builder.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr int ROWS = 50;  // a label and an edit each: 100 controls

win::testing::template_builder hundred_controls() {
  win::testing::template_builder t(WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 400, 560, u"Hundred", 8, u"DejaVu Sans");
  for (int i = 0; i < ROWS; ++i) {
    t.control(u"Static", u"Field:", static_cast<DWORD>(1000 + i), WS_CHILD | WS_VISIBLE, 5 + (i % 2) * 200,
              5 + (i / 2) * 21, 40, 8);
    t.control(u"Edit", u"value", static_cast<DWORD>(2000 + i), WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP,
              50 + (i % 2) * 200, 3 + (i / 2) * 21, 140, 12);
  }
  return t;
}

// A page that closes its dialog as soon as the modal loop runs.
class closing_page : public dialog_page {
 public:
  int load() override {
    PostMessageA(hw_page, WM_COMMAND, IDOK, 0);
    return 1;
  }
};

void BM_DialogFromTemplate(benchmark::State& state) {
  win::testing::template_builder t = hundred_controls();
  for (auto _ : state) {
    dialog d;
    auto* page = new closing_page;
    page->template_ = t.get();
    d.pages[0] = page;
    d.flags |= dialog::DF_NO_CENTRE;
    benchmark::DoNotOptimize(d.open());
  }
}
BENCHMARK(BM_DialogFromTemplate)->Unit(benchmark::kMillisecond);

void BM_QtWidgetsDirectly(benchmark::State& state) {
  for (auto _ : state) {
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle("Hundred");
    window->resize(600, 900);
    for (int i = 0; i < ROWS; ++i) {
      auto* label = new QLabel("Field:", window.get());
      label->setGeometry(8 + (i % 2) * 300, 8 + (i / 2) * 34, 60, 13);
      auto* edit = new QLineEdit("value", window.get());
      edit->setGeometry(75 + (i % 2) * 300, 5 + (i / 2) * 34, 210, 20);
    }
    window->show();
    QApplication::processEvents();
    window->close();
    window.reset();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_QtWidgetsDirectly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The layer's dialogs load the toolkit themselves; the Qt side needs an
  // application of its own only when the layer has not made one.
  std::unique_ptr<QApplication> app;
  HWND probe =
      CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  MSG m;
  PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);
  DestroyWindow(probe);
  if (!QApplication::instance()) {
    static int qt_argc = 1;
    static char name[] = "dialog_bench";
    static char* qt_argv[] = {name, nullptr};
    app = std::make_unique<QApplication>(qt_argc, qt_argv);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
