// The window layer against its peers: posting and dispatching messages
// against Qt's posted events, BitBlt of a full-HD 32-bit bitmap against
// memcpy, and measuring and wrapping 1 MB of text against QFontMetrics.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QObject>
#include <QString>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/ui/gdi_device.h"
#include "Platform/win/gdi.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// MESSAGES is 100 whole batches of BATCH. The message loops step by BATCH while the item count
// reports MESSAGES, so a total of 1,005,000 would send 1,010,000 messages and report fewer.
constexpr int MESSAGES = 1000000;
constexpr int BATCH = 10000;  // the posted-message quota of one queue

int64_t handled = 0;
// Everything but WM_USER, the messages of window creation included, must reach DefWindowProcA:
// under Win32 rules an answer of 0 to WM_NCCREATE makes CreateWindowExA fail.
LRESULT count_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_USER) {
    ++handled;
    return 0;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

void BM_PostAndDispatch(benchmark::State& state) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = count_proc;
  wc.lpszClassName = "bench_counter";
  RegisterClassExA(&wc);
  HWND window = CreateWindowExA(0, "bench_counter", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  for (auto _ : state) {
    for (int done = 0; done < MESSAGES; done += BATCH) {
      for (int i = 0; i < BATCH; ++i) PostMessageA(window, WM_USER, i, 0);
      // The null window takes the messages of the whole thread, and the loop runs until none is
      // left, so the next batch has the full quota again.
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
  }
  DestroyWindow(window);
  state.SetItemsProcessed(state.iterations() * MESSAGES);
}
BENCHMARK(BM_PostAndDispatch)->Unit(benchmark::kMillisecond);

struct counter : QObject {
  int64_t seen = 0;
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) {
      ++seen;
      return true;
    }
    return QObject::event(e);
  }
};

void BM_QtPostedEvents(benchmark::State& state) {
  counter target;
  for (auto _ : state) {
    for (int done = 0; done < MESSAGES; done += BATCH) {
      // postEvent takes ownership and Qt deletes the event after delivery, so it must come from
      // new; that allocation is part of the measured cost.
      for (int i = 0; i < BATCH; ++i) QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
      QCoreApplication::sendPostedEvents(&target, QEvent::User);
    }
  }
  state.SetItemsProcessed(state.iterations() * MESSAGES);
}
BENCHMARK(BM_QtPostedEvents)->Unit(benchmark::kMillisecond);

void BM_BitBltFullHd(benchmark::State& state) {
  HDC source = CreateCompatibleDC(nullptr), dest = CreateCompatibleDC(nullptr);
  HBITMAP a = CreateBitmap(1920, 1080, 1, 32, nullptr), b = CreateBitmap(1920, 1080, 1, 32, nullptr);
  // A new memory DC holds a 1x1 monochrome bitmap, so without these selections BitBlt would not
  // reach the full-HD bitmaps.
  SelectObject(source, a);
  SelectObject(dest, b);
  for (auto _ : state) {
    BitBlt(dest, 0, 0, 1920, 1080, source, 0, 0, SRCCOPY);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 1920LL * 1080 * 4);
  // The DCs go first, because GDI does not delete a bitmap that is still selected into one.
  DeleteDC(source);
  DeleteDC(dest);
  DeleteObject(a);
  DeleteObject(b);
}
BENCHMARK(BM_BitBltFullHd)->Unit(benchmark::kMicrosecond);

void BM_MemcpyFullHd(benchmark::State& state) {
  // Building the vectors writes to both, so the page faults of first use fall outside the timed
  // loop.
  std::vector<uint32_t> a(1920 * 1080, 1), b(1920 * 1080);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * 4);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 1920LL * 1080 * 4);
}
BENCHMARK(BM_MemcpyFullHd)->Unit(benchmark::kMicrosecond);

// 1 MB of words in lines of about 70 characters.
std::string megabyte_of_text() {
  static const char* words[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "filing",
                                "statement", "of", "income", "and", "balance", "sheet"};
  std::string text;
  size_t line = 0;
  for (size_t i = 0; text.size() < (1u << 20); ++i) {
    // 7 and 15 share no factor, so the index visits all 15 words before it repeats: 0, 7, 14, 6,
    // 13 give the, dog, sheet, lazy, balance.
    const char* w = words[(i * 7) % 15];
    text += w;
    line += std::strlen(w) + 1;
    // The count includes the separator, and the break follows the word that takes it past 70, so a
    // line has 71 to 80 characters with its '\r'.
    if (line > 70) {
      text += '\r';
      line = 0;
    } else {
      text += ' ';
    }
  }
  return text;
}

void BM_MeasureAndWrap(benchmark::State& state) {
  std::string text = megabyte_of_text();
  gdi_device device;
  device.get_context(nullptr);
  HFONT font = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  device.select_font(font);
  for (auto _ : state) {
    // The measuring call gets a writable buffer, so each pass works on a fresh copy; the copying
    // is timed too.
    std::string copy = text;
    gdi_wrap_s wrap{};
    device.measure_text_and_wrap(copy.data(), 300, &wrap);
    benchmark::DoNotOptimize(wrap);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  device.release();
  DeleteObject(font);
}
BENCHMARK(BM_MeasureAndWrap)->Unit(benchmark::kMillisecond);

// The peer: the same prefixes measured by QFontMetrics alone.
void BM_QFontMetricsWrap(benchmark::State& state) {
  std::string text = megabyte_of_text();
  QString all = QString::fromLatin1(text.data(), static_cast<int>(text.size()));
  QFont font("Arial");
  // Matches the -13 given to CreateFontA, where a negative height means the character height.
  font.setPixelSize(13);
  QFontMetrics metrics(font);
  for (auto _ : state) {
    int start = 0, lines = 1;
    for (int i = 0; i < all.size(); ++i) {
      QChar c = all[i];
      if (c == u' ' && i > start) {
        // Each space measures again from the start of the line, so ten words cost ten growing
        // measurements. A prefix wider than 300 ends the line after the word that crossed the
        // limit, not before it.
        int width = metrics.horizontalAdvance(all.mid(start, i - start));
        if (width > 300) start = i + 1, ++lines;
      } else if (c == u'\r') {
        start = i + 1;
        ++lines;
      }
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_QFontMetricsWrap)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The layer's back end creates its own application when text is first
  // measured; the peer benchmarks need one first, so the layer shares it.
  static int qt_argc = 3;
  // QGuiApplication keeps references to its argument count and array, so they are static and
  // outlive it. The offscreen platform needs no display.
  static char name[] = "bench", option[] = "-platform", offscreen[] = "offscreen";
  static char* qt_argv[] = {name, option, offscreen, nullptr};
  QGuiApplication app(qt_argc, qt_argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
