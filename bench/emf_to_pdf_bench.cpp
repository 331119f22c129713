// Metafile pages to PDF: a document of 100 pages, each of 100 text records
// and 100 lines in twips, recorded with the window layer's metafile DC and
// written by meta_pdf. With EMF_DUMP set to a folder, the pages are also
// written there as page_NNN.emf for bench/emf_to_pdf_vs_inkscape.sh.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/PrintPDF/pdf/meta_pdf.h"
#include "Platform/user_interface.h"
#include "Platform/win/gdi.h"
#include "Platform/win/metafile.h"

namespace {

using namespace win;

constexpr int PAGES = 100, RECORDS = 100;

// Records the metafiles once, before the timing starts. The caller owns the handles and frees each
// with DeleteEnhMetaFile. A null dump keeps the pages in memory instead of writing them to files.
std::vector<HENHMETAFILE> make_pages(const char* dump) {
  HDC reference = CreateCompatibleDC(nullptr);
  HBITMAP surface = CreateBitmap(816, 1056, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(reference, surface);
  // The frame is given in hundredths of a millimetre while HORZSIZE and VERTSIZE are in
  // millimetres, hence the factor of 100.
  const RECT frame{0, 0, GetDeviceCaps(reference, HORZSIZE) * 100, GetDeviceCaps(reference, VERTSIZE) * 100};
  std::vector<HENHMETAFILE> pages;
  for (int p = 0; p < PAGES; ++p) {
    std::string file;
    if (dump) {
      char name[32];
      std::snprintf(name, sizeof name, "/page_%03d.emf", p + 1);
      file = std::string(dump) + name;
    }
    HDC dc = CreateEnhMetaFileA(reference, file.empty() ? nullptr : file.c_str(), &frame, nullptr);
    // The map mode comes before the font and pen because their sizes are in its units: 200 twips
    // is a 10 point character height.
    SetMapMode(dc, MM_TWIPS);
    HFONT font = CreateFontA(-200, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Times");
    SelectObject(dc, font);
    HPEN pen = CreatePen(PS_SOLID, 10, RGB(0, 0, 128));
    SelectObject(dc, pen);
    for (int r = 0; r < RECORDS; ++r) {
      char text[96];
      std::snprintf(text, sizeof text, "Page %d, line %d: the quick brown fox jumps over the lazy dog", p + 1, r + 1);
      // In MM_TWIPS y grows upwards, so positions down the page are negative. The last record, r =
      // 99, has its text at -720 - 13860 = -14580 and its line at -14700, within the 15840 twips
      // of a Letter page.
      const int y = -720 - r * 140;
      TextOutA(dc, 1080, y, text, int(std::strlen(text)));
      MoveToEx(dc, 1080, y - 120, nullptr);
      LineTo(dc, 11000, y - 120);
    }
    pages.push_back(CloseEnhMetaFile(dc));
    // The font and pen stay selected in dc until CloseEnhMetaFile ends it, so they can be deleted
    // only after that call.
    DeleteObject(font);
    DeleteObject(pen);
  }
  // A bitmap cannot be deleted while a DC holds it, so the old one is put back first.
  SelectObject(reference, old);
  DeleteObject(surface);
  DeleteDC(reference);
  return pages;
}

void BM_EmfToPdf100Pages(benchmark::State& state) {
  platform::ui_set_quiet(true);
  const char* dump = std::getenv("EMF_DUMP");
  std::vector<HENHMETAFILE> pages = make_pages(dump);
  const char* folder = std::getenv("TMPDIR");
  const std::string out = std::string(dump ? dump : folder ? folder : "/tmp") + "/meta_pdf_bench.pdf";
  for (auto _ : state) {
    meta_pdf writer;
    writer.start_pdf();
    for (HENHMETAFILE page : pages) writer.add_meta(page, MP_SIZE_LETTER);
    benchmark::DoNotOptimize(writer.write(out.c_str(), nullptr));
  }
  for (HENHMETAFILE page : pages) DeleteEnhMetaFile(page);
  state.counters["pages/s"] = benchmark::Counter(double(PAGES) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmfToPdf100Pages)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
