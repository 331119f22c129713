// The page view over the Clorox 10-K (2.4 MB of Inline XBRL): the offscreen
// paint of one 1280 x 1024 screen at 100 % and at 400 %, a screen a third
// of the way down the document, and the recompose of the whole document
// through invalidate_all. Runs offscreen (QT_QPA_PLATFORM is set to
// offscreen unless given).
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "FrameWork/PageControl/paint/tests/offscreen_view.h"

namespace {

constexpr int SCREEN_WIDTH = 1280, SCREEN_HEIGHT = 1024;

std::string clorox() {
  std::ifstream in(std::string(CADREL_TEST_DATA) + "/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One view of the 10-K, composed once at each zoom the runs ask for.
paint_offscreen::view_window& screen_at(int zoom) {
  static std::unique_ptr<paint_offscreen::view_window> shot;
  static int attached_zoom = 0;
  if (!shot) shot = std::make_unique<paint_offscreen::view_window>(SCREEN_WIDTH, SCREEN_HEIGHT);
  if (attached_zoom != zoom) {
    shot->zoom(zoom);
    if (!shot->attached) shot->attach(clorox());
    attached_zoom = zoom;
  }
  return *shot;
}

void BM_PaintScreen(benchmark::State& state) {
  paint_offscreen::view_window& shot = screen_at(static_cast<int>(state.range(0)));
  if (!shot.view || shot.document_height() <= 0) {
    state.SkipWithError("the 10-K did not compose");
    return;
  }
  const int32_t y = shot.document_height() / 3;
  for (auto _ : state) shot.paint(y);
  state.counters["regions"] = shot.view->mrt_count();
}
BENCHMARK(BM_PaintScreen)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_RecomposeAll(benchmark::State& state) {
  paint_offscreen::view_window& shot = screen_at(100);
  if (!shot.view || !shot.view->compose_object) {
    state.SkipWithError("the 10-K did not compose");
    return;
  }
  for (auto _ : state) shot.view->invalidate_all(1);
  state.counters["objects"] = shot.view->compose_object->object_count();
  state.counters["height_lu"] = shot.document_height();
}
BENCHMARK(BM_RecomposeAll)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
