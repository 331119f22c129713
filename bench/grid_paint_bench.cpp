// Painting: a grid window of 1920 by 1080 pixels full of bordered text
// cells, against a QTableView of the same model rendered into a QImage;
// and one border line against QPainter::drawLine with a dash pattern.
// Run with QT_QPA_PLATFORM=offscreen; the ratios are printed last.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTableView>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "FrameWork/Dialog/controls/bc_border.h"
#include "FrameWork/Dialog/controls/control_support.h"
#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/ui/gdi_object.h"
#include "Platform/win/gdi.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Compares the painting of a full grid window with a QTableView render, and a single dashed border
// line with QPainter. Every timed step runs inside the scope of a timed object, whose destructor
// adds the elapsed time to seconds() and counts the run in runs() under the same name. Once the
// benchmarks are done, main divides the averages of each pair. Windows, models and bitmaps are
// prepared before the loops, so their setup is not part of the averages.
constexpr int WIDTH = 1920, HEIGHT = 1080, ROWS = 80, COLUMNS = 24;

std::map<std::string, double>& seconds() {
  static std::map<std::string, double> held;
  return held;
}

std::map<std::string, int>& runs() {
  static std::map<std::string, int> held;
  return held;
}

// Adds one timed run to the named average.
struct timed {
  explicit timed(const char* what) : name(what), start(std::chrono::steady_clock::now()) {}
  // The time is added when the object goes out of scope, so whatever follows its declaration in
  // the loop body is counted.
  ~timed() {
    seconds()[name] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++runs()[name];
  }
  // Only the pointer is kept, so the name must outlive the object; the callers pass string
  // literals.
  const char* name;
  std::chrono::steady_clock::time_point start;
};

// Runs of 0.1, 0.2 and 0.3 s give 0.6 / 3 = 0.2. A name that never ran gives 0, which main tests
// before it divides.
double average(const char* name) { return runs()[name] ? seconds()[name] / runs()[name] : 0; }

// Returns a visible top-level window that has already been painted once; the caller destroys it.
HWND bordered_grid() {
  dialog_module::register_window_classes();
  HWND grid = CreateWindowExA(0, "data_control", "", WS_POPUP | WS_VISIBLE, 0, 0, WIDTH, HEIGHT, nullptr, nullptr,
                              nullptr, nullptr);
  data_control* object = data_control::from_window(grid);
  for (int r = 0; r < ROWS; ++r) {
    std::string row;
    for (int c = 0; c < COLUMNS; ++c) row += (c ? "\t" : "") + ("r" + std::to_string(r) + "c" + std::to_string(c));
    SendMessageA(grid, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
  }
  const char* style = "border-top: #000000 1px solid; border-right: #000000 1px solid; "
                      "border-bottom: #000000 1px solid; border-left: #000000 1px dotted";
  ds_set_style_s request{};
  request.size = sizeof request;
  // One entry per cell, 80 * 24 = 1920 in all. The request only points at this list, so it must
  // stay alive and unchanged until set_cell_style returns.
  std::vector<ds_select_s> cells;
  for (int r = 0; r < ROWS; ++r)
    for (int c = 0; c < COLUMNS; ++c) cells.push_back({r, c});
  request.cell_count = static_cast<int32_t>(cells.size());
  request.cell_list = cells.data();
  unsigned long mask = 0;
  // Fills the style and the mask from the same text, so the two agree on what is being set.
  data_sheet::string_to_style(style, &request.style, nullptr, &mask);
  request.mask = static_cast<int32_t>(mask);
  object->set_cell_style(&request);
  // Paints what is pending now, so that the first timed run does not carry the work left by the
  // filling and styling.
  UpdateWindow(grid);
  return grid;
}

void BM_GridPaint(benchmark::State& state) {
  HWND grid = bordered_grid();
  for (auto _ : state) {
    // Without a new invalid area UpdateWindow would have nothing to paint. Marking it comes before
    // the timer, so only the painting is timed.
    InvalidateRect(grid, nullptr, FALSE);
    timed t("grid");
    UpdateWindow(grid);
  }
  DestroyWindow(grid);
}
BENCHMARK(BM_GridPaint)->Unit(benchmark::kMillisecond);

void BM_QtTableRender(benchmark::State& state) {
  QStandardItemModel model(ROWS, COLUMNS);
  for (int r = 0; r < ROWS; ++r)
    for (int c = 0; c < COLUMNS; ++c)
      model.setItem(r, c, new QStandardItem(QString::fromStdString("r" + std::to_string(r) + "c" + std::to_string(c))));
  QTableView view;
  view.setModel(&model);
  view.setStyleSheet("QTableView::item { border: 1px solid black; }");
  view.resize(WIDTH, HEIGHT);
  // At 16 pixels each, the 80 rows need 1280, more than the view's height of 1080, so rows fill it
  // to the bottom.
  view.verticalHeader()->setDefaultSectionSize(16);
  QImage image(WIDTH, HEIGHT, QImage::Format_RGB32);
  // An untimed first render takes the one-time layout and style work out of the average.
  view.render(&image);
  for (auto _ : state) {
    timed t("qt");
    view.render(&image);
  }
}
BENCHMARK(BM_QtTableRender)->Unit(benchmark::kMillisecond);

void BM_BorderLine(benchmark::State& state) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(256, 64, 1, 32, nullptr);
  // A new memory DC has only a 1 by 1 bitmap, so a real one is selected to draw on. The old one is
  // kept to be put back at the end.
  HGDIOBJ old = SelectObject(dc, bitmap);
  gdi_object gdi;
  gdi.set_up_dc(dc, 256, 64);
  draw_border_line_s line{};
  line.gdi = &gdi;
  line.minimum = 1;
  line.style = PK_BORDER_STYLE_DASHED;
  // Starts at x 4 and is 200 wide, so it spans 4 to 204 at y 10, the same stretch the Qt line
  // covers.
  line.x = 4, line.y = 10, line.rect_width = 200, line.rect_height = 1, line.flags = DBL_SIDE_TOP;
  for (auto _ : state) {
    timed t("line");
    control_support::draw_border_line(&line);
  }
  // The bitmap has to be out of the DC before it can be deleted.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}
BENCHMARK(BM_BorderLine);

void BM_QtDashedLine(benchmark::State& state) {
  QImage image(256, 64, QImage::Format_RGB32);
  // Declared after the image, so the painter ends before the image it draws on is destroyed.
  QPainter painter(&image);
  QPen pen(Qt::black);
  // Lengths are in pen widths: 2 drawn and 2 skipped make a period of 4 pixels, about 50 dashes
  // over the 200.
  pen.setDashPattern({2, 2});
  painter.setPen(pen);
  for (auto _ : state) {
    timed t("qline");
    painter.drawLine(4, 10, 204, 10);
  }
}
BENCHMARK(BM_QtDashedLine);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int qt_argc = 1;
  static char name[] = "grid_paint_bench";
  static char* qt_argv[] = {name, nullptr};
  // Must exist before the benchmarks run, since QTableView is a widget and needs an application
  // object.
  QApplication app(qt_argc, qt_argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (average("qt") > 0) std::printf("grid paint / QTableView::render: %.2f\n", average("grid") / average("qt"));
  if (average("qline") > 0)
    std::printf("draw_border_line / QPainter::drawLine dashed: %.2f\n", average("line") / average("qline"));
  return 0;
}
