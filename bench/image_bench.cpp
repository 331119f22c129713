// The image library's own codecs and its resize against the peers people
// use for the same work: PNG decoding against libpng's png_read_image, PNG
// level-6 encoding against libpng with filter None (the filter the writer
// uses), GIF decoding against giflib's DGifSlurp, the adaptive GIF palette
// of a 1-megapixel picture of 256 colours, and the 4000 x 3000 to 1000 x 750
// resize (Pillow's resize(BOX) is timed by bench/image_resize_vs_pillow.sh).
#include <benchmark/benchmark.h>

#include <gif_lib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Support/core/mem.h"

namespace {

std::string scratch(const char* name) {
  const char* folder = std::getenv("TMPDIR");
  return std::string(folder ? folder : "/tmp") + "/" + name;
}

// A photograph-like RGB picture: gradients with fine noise.
std::vector<uint8_t> photo_rgb(int width, int height) {
  // The cast comes first so that the whole product is computed in size_t rather than int.
  std::vector<uint8_t> rgb(size_t(width) * height * 3);
  uint32_t noise = 12345;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // A fixed start value gives the same noise in every run, so encoders and decoders meet the
      // same picture each time.
      noise = noise * 1103515245u + 12345u;
      uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
      // Each channel takes its noise from different bits. Red adds 0 to 15 to a gradient that
      // reaches 254, so the sum can pass 255 and wrap: 254 + 15 = 269 is stored as 13. Green can
      // wrap likewise, while blue stays at or below 133.
      p[0] = uint8_t(x * 255 / width + (noise >> 28));
      p[1] = uint8_t(y * 255 / height + ((noise >> 24) & 7));
      p[2] = uint8_t((x + y) * 127 / (width + height) + ((noise >> 20) & 7));
    }
  return rgb;
}

// The caller owns the result and deletes it. Several callers pass a temporary vector that is gone
// after the statement, so the image must not depend on rgb once load_raw has returned.
image* picture_of(const std::vector<uint8_t>& rgb, int width, int height) {
  auto* picture = new image;
  picture->load_raw(width, height, 8, IMAGE_RAW_RGB, reinterpret_cast<const char*>(rgb.data()), nullptr, nullptr, 0);
  return picture;
}

// ---- PNG ----

constexpr int PNG_WIDTH = 2000, PNG_HEIGHT = 1500;

// Written at the first call, before the caller's timed loop, and then shared, so both decoders
// read the same bytes.
const std::string& png_file() {
  static const std::string path = [] {
    const std::string name = scratch("qvximage-bench.png");
    image* picture = picture_of(photo_rgb(PNG_WIDTH, PNG_HEIGHT), PNG_WIDTH, PNG_HEIGHT);
    // Removes what an earlier run left behind, so that the decoders do not measure an old file.
    std::remove(name.c_str());
    picture->export_png(name.c_str(), 6, 0);
    delete picture;
    return name;
  }();
  return path;
}

void BM_png_decode_ours(benchmark::State& state) {
  const std::string& path = png_file();
  for (auto _ : state) {
    // A new image for each pass makes every load start from nothing; freeing the pixels is part of
    // the time.
    image picture;
    if (picture.load(path.c_str(), 0) < 0) state.SkipWithError("load failed");
  }
}

void BM_png_decode_libpng(benchmark::State& state) {
  const std::string& path = png_file();
  std::vector<uint8_t> pixels(size_t(PNG_WIDTH) * PNG_HEIGHT * 3);
  std::vector<png_bytep> rows(PNG_HEIGHT);
  // Rows lie 2000 * 3 = 6000 bytes apart, so row 2 starts at byte 12,000. No libpng conversion is
  // requested, so the file has to hold 8-bit RGB of exactly this size; another size or an alpha
  // channel would write past the rows.
  for (int y = 0; y < PNG_HEIGHT; ++y) rows[y] = &pixels[size_t(y) * PNG_WIDTH * 3];
  for (auto _ : state) {
    FILE* file = std::fopen(path.c_str(), "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_read_info(png, info);
    png_read_image(png, rows.data());
    // Reads on to the end of the file, past the last row of pixels.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
  }
}

void BM_png_encode_ours(benchmark::State& state) {
  image* picture = picture_of(photo_rgb(PNG_WIDTH, PNG_HEIGHT), PNG_WIDTH, PNG_HEIGHT);
  const std::string path = scratch("qvximage-bench-out.png");
  // Every pass writes to the same path, so file output is measured here as it is on the libpng
  // side.
  for (auto _ : state) picture->export_png(path.c_str(), 6, 0);
  delete picture;
}

void BM_png_encode_libpng(benchmark::State& state) {
  const std::vector<uint8_t> rgb = photo_rgb(PNG_WIDTH, PNG_HEIGHT);
  std::vector<png_bytep> rows(PNG_HEIGHT);
  // libpng takes row pointers that are not const, although writing does not change the pixels.
  for (int y = 0; y < PNG_HEIGHT; ++y) rows[y] = const_cast<uint8_t*>(&rgb[size_t(y) * PNG_WIDTH * 3]);
  const std::string path = scratch("qvximage-bench-libpng.png");
  for (auto _ : state) {
    FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_compression_level(png, 6);
    // Without this, libpng would choose among its filters row by row for 8-bit RGB, which costs
    // time and changes the data that is compressed. Level and filter have to be set before the
    // first row is written.
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_set_IHDR(png, info, PNG_WIDTH, PNG_HEIGHT, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
  }
}

// ---- GIF ----

constexpr int GIF_WIDTH = 1000, GIF_HEIGHT = 1000;

// A 1-megapixel picture of exactly 256 colours.
std::vector<uint8_t> palette_rgb() {
  std::vector<uint8_t> rgb(size_t(GIF_WIDTH) * GIF_HEIGHT * 3);
  for (int y = 0; y < GIF_HEIGHT; ++y)
    for (int x = 0; x < GIF_WIDTH; ++x) {
      // Blocks of 8 x 8 pixels share a colour. The sum runs without gaps from 0 to 124 + 124 * 7 =
      // 992, so the mask yields all 256 values. At x = 80, y = 400 it is 10 + 350 = 360, masked to
      // 104, giving the colour (104, 151, 216). Red equals the index, so no two indexes share a
      // colour.
      const int c = ((x / 8) + (y / 8) * 7) & 255;
      uint8_t* p = &rgb[(size_t(y) * GIF_WIDTH + x) * 3];
      p[0] = uint8_t(c), p[1] = uint8_t(255 - c), p[2] = uint8_t(c * 7);
    }
  return rgb;
}

const std::string& gif_file() {
  static const std::string path = [] {
    const std::string name = scratch("qvximage-bench.gif");
    image* picture = picture_of(palette_rgb(), GIF_WIDTH, GIF_HEIGHT);
    std::remove(name.c_str());
    // The same flag word as in BM_gif_encode_adaptive, so the decoders read the kind of file which
    // that benchmark writes.
    picture->export_gif(name.c_str(), 0x10000400, 0);
    delete picture;
    return name;
  }();
  return path;
}

void BM_gif_decode_ours(benchmark::State& state) {
  const std::string& path = gif_file();
  for (auto _ : state) {
    image picture;
    if (picture.load(path.c_str(), 0) < 0) state.SkipWithError("load failed");
  }
}

void BM_gif_decode_giflib(benchmark::State& state) {
  const std::string& path = gif_file();
  for (auto _ : state) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    // The null test comes first, so DGifSlurp is not called without an open file. It decodes all
    // frames into memory as palette indexes, not as RGB.
    if (!gif || DGifSlurp(gif) != GIF_OK) state.SkipWithError("giflib failed");
    DGifCloseFile(gif, &error);
  }
}

void BM_gif_encode_adaptive(benchmark::State& state) {
  image* picture = picture_of(palette_rgb(), GIF_WIDTH, GIF_HEIGHT);
  const std::string path = scratch("qvximage-bench-out.gif");
  for (auto _ : state) picture->export_gif(path.c_str(), 0x10000400, 0);
  delete picture;
}

// ---- Resize ----

void BM_resize_4000x3000_to_1000x750(benchmark::State& state) {
  const std::vector<uint8_t> rgb = photo_rgb(4000, 3000);
  for (auto _ : state) {
    // Resizing alters the picture itself, so each pass needs a new one at full size. Loading and
    // deleting it happen with the clock stopped. Both sides shrink by 4, so one result pixel
    // stands for 4 * 4 = 16 source pixels.
    state.PauseTiming();
    image* picture = picture_of(rgb, 4000, 3000);
    state.ResumeTiming();
    picture->resize(1000, 750, 0);
    state.PauseTiming();
    delete picture;
    state.ResumeTiming();
  }
}

}  // namespace

// The functions have internal linkage but are visible to the end of the file, so they can be
// registered here. Results appear in this order, which puts each peer right below its counterpart.
BENCHMARK(BM_png_decode_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_png_decode_libpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_png_encode_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_png_encode_libpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_gif_decode_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_gif_decode_giflib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_gif_encode_adaptive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_resize_4000x3000_to_1000x750)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
