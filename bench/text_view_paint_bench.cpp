// The text edit window against QPlainTextEdit, both offscreen: opening a
// large text file (100 MB in 2,000,000 lines by default) to its first paint,
// and a full 1280 x 1024 paint of a code view whose characters carry colour
// classes against a QPlainTextEdit coloured by a QSyntaxHighlighter.
// Run with QT_QPA_PLATFORM=offscreen; bench/text_view_paint_vs_qt.sh prints
// the ratios.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/TextEdit/view/tv_attributes.h"
#include "Platform/user_interface.h"
#include "Platform/win/gdi.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Pairs each text window measurement with a Qt one over the same generated text; only the
// long-line case has no counterpart. The text window side goes through make_view, gets its
// document as a raw pointer in WM_SET_MAP_CLASS, is sized with WM_SIZE and then painted by a
// direct call into a memory_target. The Qt side renders the widget into a QImage of the same size.
// The open benchmarks time everything from creating the window to the first paint, while the
// others prepare all they need before the timed loop and time repeated paints only.
constexpr int OPEN_WIDTH = 1024, OPEN_HEIGHT = 768;
constexpr int CODE_WIDTH = 1280, CODE_HEIGHT = 1024, CODE_LINES = 10000;

// A 50-byte line (with its line end) of the large file.
std::string file_line(int i) {
  char text[64];
  std::snprintf(text, sizeof text, "%09d the quick brown fox jumps over a dog.\n", i);
  return text;
}

// The process id and line count in the name keep concurrent runs apart. The stream is closed when
// the function returns, so the file is complete before a caller opens it; the caller removes it.
std::string large_file(int lines) {
  const std::string path = "/tmp/cadrel_text_view_bench_" + std::to_string(getpid()) + "_" + std::to_string(lines);
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < lines; ++i) out << file_line(i);
  return path;
}

// A code line in four parts: keyword, text, literal, comment.
std::string code_line(int i) {
  return "    int value_" + std::to_string(i) + " = compute(\"literal " + std::to_string(i % 97) +
         "\", x);  // note " + std::to_string(i);
}

// The classes of a code line: keyword, literal and comment, as a colourer
// writes them.
std::vector<uint32_t> code_attributes(const std::string& line) {
  std::vector<uint32_t> words(line.size() + 1, TA_NULL);
  words[line.size()] = 0;
  for (size_t i = 4; i < 7; ++i) words[i] = TA_NULL | 0x0B000000;  // int
  const size_t quote = line.find('"'), close = line.rfind('"'), comment = line.find("//");
  for (size_t i = quote; i <= close; ++i) words[i] = TA_NULL | 0x0C000000;
  for (size_t i = comment; i < line.size(); ++i) words[i] = TA_NULL | 0x0E000000;
  return words;
}

// Owns an offscreen bitmap selected into a memory device context, for wm_paint to draw into. The
// screen context is fetched by its initializer, before the constructor body derives the other two
// objects from it.
struct memory_target {
  HDC screen = GetDC(nullptr);
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  memory_target(int width, int height) {
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, width, height);
    old = SelectObject(dc, bitmap);
  }
  ~memory_target() {
    // The first bitmap has to go back into the context before ours is deleted, since GDI does not
    // delete a bitmap that is still selected.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
  }
};

// Creates a hidden text view and hands its window back through the second argument; the caller
// destroys it. If the classes did not register, the result is null and *window is left as it was.
text_view* make_view(int width, int height, HWND* window) {
  // Runs once in the process, however many benchmarks call here: the option defaults are set and
  // the window classes registered before the first window is created.
  static bool started = [] {
    tv_option_sets::settings().set_defaults();
    return text_view::register_classes() == 0;
  }();
  if (!started) return nullptr;
  *window = CreateWindowExA(0, "text_view", "", WS_POPUP, 0, 0, width, height, nullptr, nullptr, textview::instance(),
                            nullptr);
  return text_view::from_window(*window);
}

// The file is written before the loop and so is not timed. Window creation, mapping, sizing and
// the paint all count; destroying the window and the document does not.
void BM_TextViewOpenToFirstPaint(benchmark::State& state) {
  const std::string path = large_file(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    HWND window = nullptr;
    text_view* view = make_view(OPEN_WIDTH, OPEN_HEIGHT, &window);
    if (view == nullptr) {
      state.SkipWithError("no window");
      break;
    }
    auto document = std::make_unique<mapped_data>();
    if (document->map_file(path.c_str(), 0) < 0) {
      state.SkipWithError("the file did not map");
      break;
    }
    // The window gets a plain pointer while the unique_ptr keeps ownership, so the window is
    // destroyed before the document is released.
    SendMessageA(window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(document.get()));
    SendMessageA(window, WM_SIZE, 0, MAKELPARAM(OPEN_WIDTH, OPEN_HEIGHT));
    memory_target target(OPEN_WIDTH, OPEN_HEIGHT);
    // The flag is set by hand because no focus message is sent to this window, which is never
    // shown.
    view->window_flags |= TVW_FOCUSED;
    view->wm_paint(target.dc);
    state.PauseTiming();
    DestroyWindow(window);
    document.reset();
    state.ResumeTiming();
  }
  std::remove(path.c_str());
}
// The argument is the line count that the body reads as state.range(0). One iteration is enough,
// as each opens the whole file anew.
BENCHMARK(BM_TextViewOpenToFirstPaint)->Arg(2000000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_QtPlainTextEditOpenToFirstPaint(benchmark::State& state) {
  const std::string path = large_file(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto edit = std::make_unique<QPlainTextEdit>();
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->resize(OPEN_WIDTH, OPEN_HEIGHT);
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
      state.SkipWithError("the file did not open");
      break;
    }
    // Reading the bytes, converting them to UTF-16 and building the text document all fall within
    // the timed part, as the counterpart of map_file and WM_SET_MAP_CLASS.
    edit->setPlainText(QString::fromUtf8(file.readAll()));
    QImage image(OPEN_WIDTH, OPEN_HEIGHT, QImage::Format_RGB32);
    // render lays out and paints a widget that was never shown, so no event loop is needed.
    edit->render(&image);
    state.PauseTiming();
    edit.reset();
    state.ResumeTiming();
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_QtPlainTextEditOpenToFirstPaint)->Arg(2000000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The document is built and attached once; the loop times nothing but wm_paint.
void BM_TextViewCodePaint(benchmark::State& state) {
  HWND window = nullptr;
  text_view* view = make_view(CODE_WIDTH, CODE_HEIGHT, &window);
  if (view == nullptr) {
    state.SkipWithError("no window");
    return;
  }
  auto document = std::make_unique<mapped_data>();
  document->map_new(0x3000, 26626, 0);
  document->file_type = 26626;
  for (int i = 0; i < CODE_LINES; ++i) {
    const std::string line = code_line(i);
    // The vector from code_attributes is a temporary that lives until the end of this statement,
    // so its pointer is good only during the call.
    document->insert_line(i, line.c_str(), code_attributes(line).data());
  }
  SendMessageA(window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(document.get()));
  SendMessageA(window, WM_SIZE, 0, MAKELPARAM(CODE_WIDTH, CODE_HEIGHT));
  view->edit_flags |= TVE_COLOR_CODE;
  view->window_flags |= TVW_FOCUSED;
  memory_target target(CODE_WIDTH, CODE_HEIGHT);
  for (auto _ : state) view->wm_paint(target.dc);
  // The document is detached and the window destroyed while the document is still alive; the
  // unique_ptr releases it when the function returns.
  SendMessageA(window, WM_SET_MAP_CLASS, 0, 0);
  DestroyWindow(window);
}
BENCHMARK(BM_TextViewCodePaint)->Unit(benchmark::kMillisecond);

// A file of one line of 16 MB painted again and again: the visible lines
// are each as long as a document line can be.
void BM_TextViewLongLinePaint(benchmark::State& state) {
  HWND window = nullptr;
  text_view* view = make_view(OPEN_WIDTH, OPEN_HEIGHT, &window);
  if (view == nullptr) {
    state.SkipWithError("no window");
    return;
  }
  // A file of one line of 16 MB; the document holds it in lines of its
  // longest length, marked as overflowing.
  const std::string path = "/tmp/cadrel_text_view_long_line_" + std::to_string(getpid());
  {
    std::string line(16 << 20, 'x');
    // A blank at 7, 15, 23 and so on cuts the 16,777,216 characters into words of seven letters.
    // The line end is added when the file is written.
    for (size_t i = 7; i < line.size(); i += 8) line[i] = ' ';
    std::ofstream(path, std::ios::binary) << line << "\n";
  }
  auto document = std::make_unique<mapped_data>();
  if (document->map_file(path.c_str(), 0) < 0) {
    state.SkipWithError("the file did not map");
    std::remove(path.c_str());
    return;
  }
  SendMessageA(window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(document.get()));
  SendMessageA(window, WM_SIZE, 0, MAKELPARAM(OPEN_WIDTH, OPEN_HEIGHT));
  view->window_flags |= TVW_FOCUSED;
  memory_target target(OPEN_WIDTH, OPEN_HEIGHT);
  for (auto _ : state) view->wm_paint(target.dc);
  // Reported beside the time to show how the single file line was held: the number of document
  // lines it became and the length of the first one.
  state.counters["lines"] = document->line_count;
  state.counters["first_line"] = view->realized_length(0);
  SendMessageA(window, WM_SET_MAP_CLASS, 0, 0);
  DestroyWindow(window);
  // The mapping is released before the file beneath it is removed.
  document.reset();
  std::remove(path.c_str());
}
BENCHMARK(BM_TextViewLongLinePaint)->Unit(benchmark::kMillisecond);

// Keywords, literals and comments in the view's class colours.
class code_highlighter : public QSyntaxHighlighter {
 public:
  explicit code_highlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
    keyword.setForeground(QColor(0x00, 0x00, 0x80));
    literal.setForeground(QColor(0x80, 0x00, 0x00));
    comment.setForeground(QColor(0x80, 0x80, 0x80));
  }

 protected:
  void highlightBlock(const QString& text) override {
    for (auto match = keywords.globalMatch(text); match.hasNext();) {
      const auto m = match.next();
      setFormat(static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedLength()), keyword);
    }
    for (auto match = literals.globalMatch(text); match.hasNext();) {
      const auto m = match.next();
      setFormat(static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedLength()), literal);
    }
    const auto at = text.indexOf(QStringLiteral("//"));
    if (at >= 0) setFormat(static_cast<int>(at), static_cast<int>(text.size() - at), comment);
  }

 private:
  QRegularExpression keywords{QStringLiteral("\\bint\\b")};
  QRegularExpression literals{QStringLiteral("\"[^\"]*\"")};
  QTextCharFormat keyword, literal, comment;
};

void BM_QtPlainTextEditHighlightedPaint(benchmark::State& state) {
  QPlainTextEdit edit;
  edit.setLineWrapMode(QPlainTextEdit::NoWrap);
  QString all;
  for (int i = 0; i < CODE_LINES; ++i) {
    all += QString::fromStdString(code_line(i));
    all += QChar('\n');
  }
  edit.setPlainText(all);
  // Declared after the editor so that it is destroyed first. The constructor makes the editor's
  // document its parent, and a parent that went first would delete this stack object.
  code_highlighter highlighter(edit.document());
  edit.resize(CODE_WIDTH, CODE_HEIGHT);
  QImage image(CODE_WIDTH, CODE_HEIGHT, QImage::Format_RGB32);
  // One untimed render keeps first-time layout out of the loop.
  edit.render(&image);
  for (auto _ : state) edit.render(&image);
}
BENCHMARK(BM_QtPlainTextEditHighlightedPaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The last argument 0 leaves a platform already set in the environment in force. It has to come
  // before QApplication, which chooses its platform plugin when it is constructed.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui_set_quiet(true);
  // Qt takes its own options out of argc and argv here, so benchmark::Initialize sees only what
  // remains.
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
