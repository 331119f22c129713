// Typing into the text edit window against QPlainTextEdit, both offscreen:
// 10,000 characters into a 100,000-line document, each one a posted
// WM_CHAR (a key event for Qt) followed by the window's full repaint.
// Run with QT_QPA_PLATFORM=offscreen; bench/text_view_typing_vs_qt.sh
// prints the ratio and the time per key.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <cstdlib>
#include <memory>
#include <string>

#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "Platform/user_interface.h"
#include "Platform/win/gdi.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Measures the cost of a key press together with the full repaint after it, with the caret at the
// start of the middle line of the document. Both sides type the same typed_key sequence into the
// same typing_line text and report the time per key through an inverted rate counter. Each
// iteration builds a fresh window or editor with the timer paused, then runs all the keys with it
// on. The text view receives its keys through the message queue, the Qt editor through sendEvent.
constexpr int TYPING_WIDTH = 1024, TYPING_HEIGHT = 768;
constexpr int TYPING_LINES = 100000, TYPING_KEYS = 10000;

std::string typing_line(int i) { return "line " + std::to_string(i) + " of the document that is being typed into"; }

// A word of typed text: letters, a blank every eighth key.
char typed_key(int i) { return i % 8 == 7 ? ' ' : static_cast<char>('a' + i % 26); }

// Memory device context and bitmap in the window's size, held for one iteration. The destructor
// works backwards: the old bitmap is selected again first, as GDI does not delete one that is in
// use.
struct typing_target {
  HDC screen = GetDC(nullptr);
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  typing_target() {
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, TYPING_WIDTH, TYPING_HEIGHT);
    old = SelectObject(dc, bitmap);
  }
  ~typing_target() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
  }
};

void BM_TextViewTyping(benchmark::State& state) {
  // Options and window classes are set up once in the process. A failed registration is
  // remembered, and the benchmark is skipped.
  static const bool started = [] {
    platform::ui_set_quiet(true);
    tv_option_sets::settings().set_defaults();
    return text_view::register_classes() == 0;
  }();
  if (!started) {
    state.SkipWithError("no window class");
    return;
  }
  for (auto _ : state) {
    // Inserting 100,000 lines would swamp the typing, so the timer stands still until the first
    // key.
    state.PauseTiming();
    HWND window = CreateWindowExA(0, "text_view", "", WS_POPUP, 0, 0, TYPING_WIDTH, TYPING_HEIGHT, nullptr, nullptr,
                                  textview::instance(), nullptr);
    text_view* view = text_view::from_window(window);
    auto document = std::make_unique<mapped_data>();
    document->map_new(MD_MAP_UNDO, 0, 0);
    for (int i = 0; i < TYPING_LINES; ++i) document->insert_line(i, typing_line(i).c_str());
    // The window works on a document that the unique_ptr owns; it is detached and the window
    // destroyed before the reset below.
    SendMessageA(window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(document.get()));
    SendMessageA(window, WM_SIZE, 0, MAKELPARAM(TYPING_WIDTH, TYPING_HEIGHT));
    view->window_flags |= TVW_FOCUSED;
    // In the middle of the document, as an edit usually is.
    view->caret_line = TYPING_LINES / 2;
    view->caret_column = 0;
    typing_target target;
    state.ResumeTiming();
    for (int i = 0; i < TYPING_KEYS; ++i) {
      // The last argument is the repeat count of the key, 1. The loop that follows empties the
      // thread's whole queue, so messages posted while the key is handled are also dispatched
      // before the paint.
      PostMessageA(window, WM_CHAR, static_cast<WPARAM>(typed_key(i)), 1);
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      // Called directly, so each key costs one full paint; paint requests left to the system could
      // be merged.
      view->wm_paint(target.dc);
    }
    state.PauseTiming();
    SendMessageA(window, WM_SET_MAP_CLASS, 0, 0);
    DestroyWindow(window);
    document.reset();
    state.ResumeTiming();
  }
  // A rate is count divided by seconds, and kInvert turns it into seconds per key: 10,000 keys in
  // 0.5 s give 0.00005, which the console shows as 50u.
  state.counters["per_key_us"] =
      benchmark::Counter(static_cast<double>(TYPING_KEYS) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TextViewTyping)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_QtPlainTextEditTyping(benchmark::State& state) {
  // The text is joined once and reused, and every iteration loads it into a new editor.
  std::string text;
  for (int i = 0; i < TYPING_LINES; ++i) text += typing_line(i) + "\n";
  for (auto _ : state) {
    state.PauseTiming();
    auto edit = std::make_unique<QPlainTextEdit>();
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->resize(TYPING_WIDTH, TYPING_HEIGHT);
    edit->setPlainText(QString::fromStdString(text));
    // Block numbers start at 0, so this is the same line as caret_line on the other side, and the
    // cursor stands at the block's start.
    QTextCursor cursor(edit->document()->findBlockByNumber(TYPING_LINES / 2));
    edit->setTextCursor(cursor);
    QImage image(TYPING_WIDTH, TYPING_HEIGHT, QImage::Format_RGB32);
    state.ResumeTiming();
    for (int i = 0; i < TYPING_KEYS; ++i) {
      const char key = typed_key(i);
      // Qt's letter key codes are consecutive, so 'c' gives Key_A + 2, which is Key_C. The
      // inserted character comes from the text argument, which keeps it lower case.
      QKeyEvent press(QEvent::KeyPress, key == ' ' ? Qt::Key_Space : Qt::Key_A + (key - 'a'), Qt::NoModifier,
                      QString(QChar(key)));
      // sendEvent delivers before it returns and does not take ownership, so the event can live on
      // the stack.
      QApplication::sendEvent(edit.get(), &press);
      edit->render(&image);
    }
    state.PauseTiming();
    edit.reset();
    state.ResumeTiming();
  }
  state.counters["per_key_us"] =
      benchmark::Counter(static_cast<double>(TYPING_KEYS) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_QtPlainTextEditTyping)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // An existing setting wins because of the 0, and the variable must be in place before
  // QApplication is constructed.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui_set_quiet(true);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
