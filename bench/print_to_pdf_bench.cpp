// Printing to PDF: a document of 200 pages, each of 50 lines of text under
// a rule, printed through the print engine with a header and a footer of
// the job's codes ([filename], [page-no], [pages], [date-time]) into one PDF,
// against Qt's QPdfWriter drawing the same pages (print_to_pdf_qt.cpp).
// The engine measures on a printer: bench/print_to_pdf_vs_qpdfwriter.sh
// starts a private CUPS server for it. The PDFs are written to
// $PRINT_BENCH_OUT (else the temporary folder) as print_bench_ours.pdf and
// print_bench_qt.pdf.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Print/print/page_list.h"
#include "FrameWork/Print/print/print.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/dll_control.h"
#include "Platform/user_interface.h"
#include "Platform/win/gdi.h"

namespace print_bench {

constexpr int PAGES = 200, LINES = 50;
extern const int PAGES_FOR_QT;
const int PAGES_FOR_QT = PAGES;
// One body line of a page, the same for both writers.
std::string body_line(int page, int line) {
  char text[128];
  std::snprintf(text, sizeof text, "Page %d, line %d: the quick brown fox jumps over the lazy dog %d", page, line,
                page * 100 + line);
  return text;
}
std::string out_file(const char* name) {
  const char* folder = std::getenv("PRINT_BENCH_OUT");
  if (!folder) folder = std::getenv("TMPDIR");
  return std::string(folder ? folder : "/tmp") + "/" + name;
}

}  // namespace print_bench

namespace {

using namespace print_bench;

constexpr int BENCH_TYPE = 0x7E31;

// A module whose document is 200 pages of text lines in twips.
class text_module : public dll_control {
 public:
  text_module() {
    std::snprintf(name, sizeof name, "Benchmark Text Module");
    print_types[0] = BENCH_TYPE;
  }
  struct map_s {
    mem_acd_s pages{};
    win::HDC* dc = nullptr;
    win::HFONT font = nullptr;
    win::HPEN pen = nullptr;
  };
  void* print_create_map(const char*, int*, void* options) override {
    auto* request = static_cast<print_render_s*>(options);
    auto* map = new map_s;
    map->dc = request->dc;
    map->font = win::CreateFontA(-200, 0, 0, 0, win::FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Times");
    map->pen = win::CreatePen(win::PS_SOLID, 10, win::RGB(0, 0, 128));
    for (int i = 0; i < PAGES; ++i) {
      print_page_s page{};
      page.page_number = uint32_t(i + 1);
      page_list::append(&map->pages, page);
    }
    request->pages = &map->pages;
    return map;
  }
  void* print_create_map(mapped_data*, int* result, void* options) override {
    return print_create_map("document", result, options);
  }
  int print_render_page(void* map, void* page) override {
    auto* m = static_cast<map_s*>(map);
    const int number = int(static_cast<print_page_s*>(page)->page_number);
    win::HDC dc = *m->dc;
    win::HGDIOBJ old_font = win::SelectObject(dc, m->font);
    win::HGDIOBJ old_pen = win::SelectObject(dc, m->pen);
    for (int line = 1; line <= LINES; ++line) {
      const std::string text = body_line(number, line);
      const int y = -1440 - (line - 1) * 240;
      win::TextOutA(dc, 1440, y, text.c_str(), int(text.size()));
      win::MoveToEx(dc, 1440, y - 220, nullptr);
      win::LineTo(dc, 10800, y - 220);
    }
    win::SelectObject(dc, old_font);
    win::SelectObject(dc, old_pen);
    return 0;
  }
  int print_destroy(void* map) override {
    auto* m = static_cast<map_s*>(map);
    page_list::release(&m->pages);
    win::DeleteObject(m->font);
    win::DeleteObject(m->pen);
    delete m;
    return 0;
  }
};

void BM_PrintToPdf200PagesWithHeaders(benchmark::State& state) {
  platform::ui_set_quiet(true);
  static text_module* module = [] {
    auto* made = new text_module;
    app_control::register_dll(made);
    return made;
  }();
  print printer;
  print_options_s& po = print::po;
  po.to_pdf = 1;
  po.pdf_action = PDF_ACTION_NONE;
  po.header_flag = 1;
  po.header_vertical = po.header_horizontal = PV_INCH_025;
  po.setup.top_margin = po.setup.bottom_margin = PV_INCH_075;
  po.setup.left_margin = po.setup.right_margin = PV_INCH_050;
  std::snprintf(po.header_data, sizeof po.header_data,
                "<table><tr><td style='width:4in'>[filename]</td><td style='width:3in'>[date-time]</td></tr></table>");
  std::snprintf(po.footer_data, sizeof po.footer_data,
                "<table><tr><td style='width:7in'>Page [page-no] of [seq-pages]</td></tr></table>");
  const std::string out = out_file("print_bench_ours.pdf");
  std::snprintf(po.destination, sizeof po.destination, "%s", out.c_str());
  std::vector<print_list_s> list(2);
  std::snprintf(list[0].file_name, sizeof list[0].file_name, "quarterly-report.txt");
  list[0].file_type = BENCH_TYPE;
  for (auto _ : state) {
    const int result = printer.print_file_list(list.data(), "quarterly-report.txt");
    if (result < 0) {
      state.SkipWithError("the print job failed (is there a printer? see print_to_pdf_vs_qpdfwriter.sh)");
      break;
    }
  }
  (void)module;
  state.counters["pages/s"] = benchmark::Counter(double(PAGES) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrintToPdf200PagesWithHeaders)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
