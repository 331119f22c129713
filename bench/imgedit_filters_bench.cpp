// The image editor's colour filters, flood fill and rotation on a 4000 x 3000
// picture: each Filter command (the picture read into a block, filtered,
// written back and recorded as one step), the fill of a large area, and a
// rotation by 30 degrees onto a grown canvas. The peer figures come from
// bench/imgedit_filters_vs_imagemagick.sh (convert -negate, -colorspace Gray,
// -brightness-contrast 20x30, -floodfill, -rotate 30).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "FrameWork/Images/view/image_functions.h"
#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/Support/core/app_record.h"
#include "Platform/user_interface.h"
#include "Platform/win/gdi.h"

namespace {

using namespace win;

constexpr int WIDTH = 4000, HEIGHT = 3000;

// A picture of stripes and blocks, so that the filters see varied bytes and
// the fill a large connected area with a ragged edge.
std::unique_ptr<image_view> make_filter_view() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui_set_quiet(true);
  auto view = std::make_unique<image_view>();
  view->new_image(HEIGHT, WIDTH, RGB(240, 230, 220));
  for (int i = 0; i < 400; ++i) {
    HBRUSH brush = CreateSolidBrush(RGB(i % 256, (i * 7) % 256, (i * 13) % 256));
    const RECT box{(i * 97) % WIDTH, (i * 61) % HEIGHT, (i * 97) % WIDTH + 40 + i % 90, (i * 61) % HEIGHT + 30};
    FillRect(view->image_dc, &box, brush);
    DeleteObject(brush);
  }
  return view;
}

void run_filter(benchmark::State& state, int function, const char* params) {
  auto view = make_filter_view();
  std::string text = params != nullptr ? params : "";
  for (auto _ : state) {
    support::app()->c_function_params = params != nullptr ? text.data() : nullptr;
    benchmark::DoNotOptimize(view->tool_filter(function, nullptr));
    support::app()->c_function_params = nullptr;
    // Each filter adds a whole-picture step: keep the history short.
    state.PauseTiming();
    view->edit_undo();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * int64_t{WIDTH} * HEIGHT);
}

void BM_FilterInvert(benchmark::State& state) { run_filter(state, image_fn::IMAGE_FILTER_INVERT, nullptr); }
void BM_FilterGrayscale(benchmark::State& state) { run_filter(state, image_fn::IMAGE_FILTER_GRAYSCALE, nullptr); }
void BM_FilterBrightnessContrast(benchmark::State& state) {
  run_filter(state, image_fn::IMAGE_FILTER_CONTRAST, "Brightness:20;Contrast:30");
}

void BM_FloodFill(benchmark::State& state) {
  auto view = make_filter_view();
  int n = 0;
  for (auto _ : state) {
    // Alternate colours so that every fill repaints the same area.
    benchmark::DoNotOptimize(view->tool_flood_fill(POINT{1, 1}, (n++ & 1) ? RGB(240, 230, 220) : RGB(1, 2, 3)));
  }
  state.SetItemsProcessed(state.iterations() * int64_t{WIDTH} * HEIGHT);
}

// The whole rotation command: read, rotate, write back, record; undone
// outside the timing so that every turn starts from the same picture.
void BM_Rotate30(benchmark::State& state) {
  auto view = make_filter_view();
  for (auto _ : state) {
    benchmark::DoNotOptimize(view->tool_rotate(30, 0, 1));
    state.PauseTiming();
    view->edit_undo();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * int64_t{WIDTH} * HEIGHT);
}

BENCHMARK(BM_FilterInvert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterGrayscale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterBrightnessContrast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloodFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rotate30)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
