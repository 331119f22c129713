// The image editor's costs: undo of the last of 1,000 strokes on a
// 2000 x 1500 picture (a replay of the whole recording; the recording's
// size is reported), and a full paint of the view into its back buffer at
// 25 %, 100 % and 800 %. No peer keeps its history this way.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "FrameWork/Images/view/image_view.h"
#include "Platform/user_interface.h"
#include "Platform/win/gdi.h"
#include "Platform/win/metafile.h"

namespace {

using namespace win;

constexpr int WIDTH = 2000, HEIGHT = 1500, STROKES = 1000;

// A view object without a window: the picture, its history, a back buffer.
std::unique_ptr<image_view> make_view(int client_width, int client_height) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui_set_quiet(true);
  auto view = std::make_unique<image_view>();
  view->new_image(HEIGHT, WIDTH, 0xFFFFFF);
  HDC screen = GetDC(nullptr);
  view->back_dc = CreateCompatibleDC(screen);
  view->back_bitmap = CreateCompatibleBitmap(screen, client_width, client_height);
  ReleaseDC(nullptr, screen);
  SelectObject(view->back_dc, view->back_bitmap);
  view->client_width = client_width;
  view->client_height = client_height;
  return view;
}

void stroke(image_view* view, int n) {
  const int x = (n * 37) % (WIDTH - 40), y = (n * 53) % (HEIGHT - 30);
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(n % 256, 0, 255 - n % 256));
  auto draw = [&](HDC dc) {
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x, y, nullptr);
    LineTo(dc, x + 30, y + 20);
    LineTo(dc, x + 10, y + 25);
    SelectObject(dc, old);
  };
  draw(view->image_dc);
  view->undo_start_transaction();
  draw(view->undo_meta);
  view->undo_finish_transaction(1);
  DeleteObject(pen);
}

void BM_UndoLastOfThousandStrokes(benchmark::State& state) {
  auto view = make_view(800, 600);
  for (int n = 0; n < STROKES; ++n) stroke(view.get(), n);
  size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    stroke(view.get(), STROKES);
    state.ResumeTiming();
    view->edit_undo();
  }
  HENHMETAFILE done = CloseEnhMetaFile(view->undo_meta);
  bytes = GetEnhMetaFileBits(done, 0, nullptr);
  ENHMETAHEADER header{};
  GetEnhMetaFileHeader(done, sizeof header, &header);
  DeleteEnhMetaFile(done);
  view->undo_meta = nullptr;
  state.counters["recording_bytes"] = static_cast<double>(bytes);
  state.counters["records"] = header.nRecords;
}
BENCHMARK(BM_UndoLastOfThousandStrokes)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FullPaint(benchmark::State& state) {
  auto view = make_view(1200, 900);
  view->zoom = static_cast<int>(state.range(0));
  view->extent_x = view->zoom * WIDTH / 100;
  view->extent_y = view->zoom * HEIGHT / 100;
  ie_paint_control_s paint{view->back_dc, nullptr};
  for (auto _ : state) benchmark::DoNotOptimize(view->wm_paint(&paint));
}
BENCHMARK(BM_FullPaint)->Arg(25)->Arg(100)->Arg(800)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
