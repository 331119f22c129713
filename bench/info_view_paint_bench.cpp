// Painting a log tab: a view of 100,000 coloured messages painted a screen
// at a time (scrolled to the middle) into a memory bitmap, against a
// QPlainTextEdit holding the same lines rendered into a QImage of the same
// size. Run with QT_QPA_PLATFORM=offscreen; the ratio is printed last
// (bench/info_view_paint_vs_qt.sh).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/InfoView/pane/info_view.h"
#include "FrameWork/InfoView/pane/iv_log_proc.h"
#include "FrameWork/Support/core/app_record.h"
#include "Platform/user_interface.h"
#include "Platform/win/gdi.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr int WIDTH = 1600, HEIGHT = 400, LINES = 100000;

std::string line_text(int i) {
  return "Message " + std::to_string(i) + " in /data/filing/part" + std::to_string(i % 16) +
         ".htm: element <td> at line " + std::to_string(i * 3) + " has no closing tag";
}

// A log view of the lines, kinds in turn (errors maroon, warnings purple).
iv_log_proc* make_view(HWND* window) {
  // Kept in a static because the benchmark library may call the benchmark function several times:
  // the start is tried once, and a failed one makes every later call return null too.
  static bool started = info_view::set_app_data(support::app()) == 0;
  if (!started) return nullptr;
  *window = CreateWindowExA(0, IV_LOG_WINDOW_CLASS, "", WS_POPUP, 0, 0, WIDTH, HEIGHT, nullptr, nullptr, nullptr,
                            nullptr);
  iv_log_proc* v = info_view::log_get_class_pointer(*window);
  info_view_log model;
  const uint32_t kinds[] = {IV_TYPE_INFO, IV_TYPE_WARNING, IV_TYPE_ERROR, IV_TYPE_NONE};
  for (int i = 0; i < LINES; i++) {
    iv_index_entry_s entry{};
    entry.type = kinds[i % 4];
    model.add_string(&entry, line_text(i).c_str());
  }
  mapped_data* text = nullptr;
  xStringPool* index = nullptr;
  // The model is local to this function, so its text and index are taken out and handed to the
  // window, which needs them for every later paint.
  model.take_log_contents(&text, &index);
  info_view::log_give_data(*window, text, index);
  v->size(WIDTH, HEIGHT);
  v->state |= IV_STATE_FOCUS;
  v->vscroll(SB_THUMBTRACK, LINES / 2);
  return v;
}

void BM_LogViewPaint(benchmark::State& state) {
  HWND window = nullptr;
  iv_log_proc* v = make_view(&window);
  // Null comes back before any window is created, so there is nothing to destroy on this path.
  if (!v) {
    state.SkipWithError("the library did not start");
    return;
  }
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, WIDTH, HEIGHT);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (auto _ : state) v->paint_into(dc, true);
  // The bitmap has to leave the DC before it is deleted, since GDI objects must not be deleted
  // while selected.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  DestroyWindow(window);
}
BENCHMARK(BM_LogViewPaint)->Unit(benchmark::kMillisecond);

void BM_QtPlainTextEditRender(benchmark::State& state) {
  QPlainTextEdit edit;
  edit.setReadOnly(true);
  edit.setLineWrapMode(QPlainTextEdit::NoWrap);
  QString all;
  for (int i = 0; i < LINES; i++) {
    all += QString::fromStdString(line_text(i));
    all += QChar('\n');
  }
  edit.setPlainText(all);
  edit.resize(WIDTH, HEIGHT);
  // Set after the text, because setValue clamps to the bar's range and an empty edit has nothing
  // to scroll.
  edit.verticalScrollBar()->setValue(LINES / 2);
  QImage image(WIDTH, HEIGHT, QImage::Format_RGB32);
  // One render outside the timing, so that first-time layout and font work is not counted.
  edit.render(&image);
  for (auto _ : state) edit.render(&image);
}
BENCHMARK(BM_QtPlainTextEditRender)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must come before the QApplication, which picks its platform plugin when constructed; the final
  // 0 keeps a value the caller has already set.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui_set_quiet(true);
  // Lives until main returns, as the widgets need it; it also takes Qt's own options out of argv
  // before the benchmark library reads the rest.
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
