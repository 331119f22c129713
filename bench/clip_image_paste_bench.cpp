// Pasting a 4000 x 3000 DIB from the clipboard into an HTML document as a
// PNG file: the clipboard data into the conversion file, the picture loaded,
// written as PNG (level 6) and the IMG tag spliced in. CLIP_IMAGE_BENCH_WRITE
// =path also writes the picture as a BMP file, for
// bench/clip_image_paste_vs_convert.sh.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "FrameWork/Clipboard/paste/html_paste.h"
#include "FrameWork/Clipboard/offers/offers_detail.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "Platform/win/clipboard.h"

namespace {

// Times the paste of one synthetic bitmap. picture() builds the DIB in memory, post_dib() puts it
// on the clipboard once, and each iteration pastes it from there into a new one-paragraph
// document. The option copies and the scratch folder that names the PNG file must be set before
// the loop, since the paste gets neither as an argument.
constexpr int WIDTH = 4000, HEIGHT = 3000;

// A packed 24-bit DIB with gradients and a little noise, as screenshots and
// charts give: neither flat nor random.
std::string picture() {
  // Rows of a DIB are padded to a multiple of four bytes. 4000 * 3 = 12000 needs no padding; a
  // width of 4001 would give 12003, rounded up to 12004.
  const int stride = (WIDTH * 3 + 3) & ~3;
  // 40 header bytes and 12000 * 3000 pixel bytes, 36,000,040 in all. The zero fill also serves the
  // header fields not set below, such as the compression, where 0 means plain RGB.
  std::string dib(40 + static_cast<size_t>(stride) * HEIGHT, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) dib[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  put32(0, 40);
  put32(4, WIDTH);
  put32(8, HEIGHT);
  dib[12] = 1;
  dib[14] = 24;
  uint32_t noise = 12345;
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x) {
      // The fixed seed and the unsigned wraparound give the same picture on every run, so timings
      // can be compared.
      noise = noise * 1103515245u + 12345u;
      const size_t at = 40 + static_cast<size_t>(stride) * y + 3 * static_cast<size_t>(x);
      const bool band = (x / 200 + y / 150) % 2 == 0;
      // Pixels are stored blue, green, red. Blue alternates in 200 x 150 tiles: at x = 100, y = 0
      // it is 100 * 255 / 4000 = 6, at x = 200 it is 255.
      dib[at] = static_cast<char>(band ? x * 255 / WIDTH : 255);
      dib[at + 1] = static_cast<char>(y * 255 / HEIGHT);
      dib[at + 2] = static_cast<char>(((x ^ y) & 0x3F) + ((noise >> 28) & 0x3));
    }
  return dib;
}

void post_dib(const std::string& dib) {
  clipboard writer;
  writer.create_new(nullptr);
  win::HGLOBAL block = win::GlobalAlloc(win::GMEM_MOVEABLE, dib.size());
  std::memcpy(win::GlobalLock(block), dib.data(), dib.size());
  win::GlobalUnlock(block);
  writer.set_clipboard_data(win::CF_DIB, block);
  writer.close();
}

void BM_DibToPngPaste(benchmark::State& state) {
  platform::ui_set_quiet(true);
  clipboard::register_formats();
  const std::string dib = picture();
  if (const char* path = std::getenv("CLIP_IMAGE_BENCH_WRITE")) {
    std::string header(14, '\0');
    header[0] = 'B';
    header[1] = 'M';
    const uint32_t size = static_cast<uint32_t>(14 + dib.size());
    for (int i = 0; i < 4; ++i) header[2 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    // The pixels start after the 14-byte file header and the 40-byte DIB header.
    header[10] = 54;
    std::ofstream(path, std::ios::binary) << header << dib;
  }
  post_dib(dib);
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("clip_image_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  eii_options_s& eii = clip::option_copies().eii;
  std::snprintf(eii.image_base_filename, sizeof eii.image_base_filename, "picture.png");
  std::snprintf(clip::eii_full_path(&eii), clip::EII_FULL_PATH_SIZE, "%s", (folder / "picture.png").c_str());
  clip::option_copies().eii_state = 2;
  for (auto _ : state) {
    state.PauseTiming();
    mapped_data document;
    edit_data_exchange exchange;
    uint64_t flags = 0;
    md_map_control_s request{};
    std::snprintf(request.file_name, sizeof request.file_name, "%s", (folder / "page.htm").c_str());
    request.handle = INVALID_HANDLE_VALUE;
    document.map_string("<p></p>", &flags, &request);
    exchange.setup_from_mapped_data(&document);
    exchange.flags |= EDX_SILENT;
    // Column 3 lies just after "<p>", so the picture goes inside the paragraph.
    exchange.caret_column = 3;
    state.ResumeTiming();
    html_paste paste;
    if (paste.paste_html_image(&exchange, 11050, nullptr, nullptr) < 0) state.SkipWithError("paste failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(dib.size()));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_DibToPngPaste)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
