// The JPEG codec's whole-file conversions on a 12-megapixel photograph-like
// picture, against libjpeg driven directly as cjpeg and djpeg drive it (same
// quality, same decoding settings, the same pixels in and out), so the
// ratio shows what the bitmap layout, the orientation placement and the
// file handling add.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <jpeglib.h>
#include <string>
#include <vector>

#include "FrameWork/JPEG/codec/jpeg_codec.h"
#include "FrameWork/Support/core/mem.h"

namespace {

// Compares two routes over the same pixels, held once as a bottom-up BMP and once as top-down RGB
// rows. The first benchmark that asks for the shared picture builds it, and its constructor also
// writes the JPEG file that both decoding benchmarks read. Encoders write to scratch files of
// their own, which are removed after the timed loop. Each libjpeg benchmark opens, runs and tears
// down its codec object inside the loop, so set-up and file handling count on both sides.
constexpr int WIDTH = 4000, HEIGHT = 3000;

std::string scratch(const char* name) {
  const char* folder = std::getenv("TMPDIR");
  return std::string(folder ? folder : "/tmp") + "/" + name;
}

// A smooth picture with fine noise, so the entropy coder has work to do.
struct picture {
  mem_acd_s bmp{};
  std::vector<uint8_t> rgb;  // rows from the top, for the peer
  std::string jpeg_path = scratch("qvxcodec-bench.jpg");
  std::vector<uint8_t> jpeg;

  picture() {
    // BMP rows are padded to a multiple of 4 bytes. Here 4000 * 3 = 12000 already is one, so the
    // stride stays 12000 and the size is 54 + 3000 * 12000 = 36,000,054 bytes.
    const int stride = (WIDTH * 3 + 3) & ~3;
    const int size = 54 + HEIGHT * stride;
    mem::alloc(&bmp, 1, "bench", "bmp", size, 0);
    auto* b = static_cast<uint8_t*>(bmp.pointer);
    b[0] = 'B';
    b[1] = 'M';
    // The header fields start at offsets such as 2 and 10, which are not multiples of 4, so memcpy
    // stands in for a direct 32-bit store. It copies in host byte order, which matches BMP on
    // little-endian machines.
    auto put = [&](int at, uint32_t v) { std::memcpy(b + at, &v, 4); };
    put(2, uint32_t(size));
    put(10, 54);
    put(14, 40);
    put(18, WIDTH);
    // A positive height marks the rows as stored bottom-up, which the row placement in the loop
    // below relies on.
    put(22, HEIGHT);
    b[26] = 1;
    b[28] = 24;
    rgb.resize(size_t(WIDTH) * HEIGHT * 3);
    uint32_t seed = 1;
    for (int y = 0; y < HEIGHT; ++y)
      for (int x = 0; x < WIDTH; ++x) {
        seed = seed * 1103515245u + 12345u;
        // The top four bits give noise from 0 to 15; the low bits of such a generator repeat after
        // short periods. The fixed seed makes the picture the same on every run: the first step
        // gives 1103527590, so noise 4.
        const int noise = int(seed >> 28);
        uint8_t* p = &rgb[(size_t(y) * WIDTH + x) * 3];
        // x / 16 reaches 249 at the right edge, so with noise 15 the sum 264 wraps to 8.
        p[0] = uint8_t((x / 16 + noise) & 0xFF);
        p[1] = uint8_t((y / 12 + noise) & 0xFF);
        p[2] = uint8_t(((x + y) / 28 + noise) & 0xFF);
        // Row 0 of the picture goes to the last BMP row, at 54 + 2999 * 12000 = 35,988,054, and
        // the three colour bytes are stored in reverse order.
        uint8_t* q = b + 54 + size_t(HEIGHT - 1 - y) * stride + x * 3;
        q[0] = p[2];
        q[1] = p[1];
        q[2] = p[0];
      }
    bmp_to_jpeg(&bmp, jpeg_path.c_str(), 75, 96);
    std::ifstream in(jpeg_path, std::ios::binary);
    jpeg.assign(std::istreambuf_iterator<char>(in), {});
  }
};

// The static is built on the first call only. Callers fetch it before their loop, which keeps the
// building out of the measured time.
picture& shared_picture() {
  static picture p;
  return p;
}

void BM_bmp_to_jpeg(benchmark::State& state) {
  picture& p = shared_picture();
  const std::string out = scratch("qvxcodec-bench-out.jpg");
  for (auto _ : state) benchmark::DoNotOptimize(bmp_to_jpeg(&p.bmp, out.c_str(), 75, 96));
  std::remove(out.c_str());
}

void BM_libjpeg_compress(benchmark::State& state) {
  picture& p = shared_picture();
  const std::string out = scratch("qvxcodec-bench-peer.jpg");
  for (auto _ : state) {
    jpeg_compress_struct object;
    jpeg_error_mgr errors;
    // The error manager has to be in place before jpeg_create_compress, which reports through it.
    // The standard one ends the process on a fatal error.
    object.err = jpeg_std_error(&errors);
    jpeg_create_compress(&object);
    FILE* file = std::fopen(out.c_str(), "wb");
    jpeg_stdio_dest(&object, file);
    object.image_width = WIDTH;
    object.image_height = HEIGHT;
    object.input_components = 3;
    object.in_color_space = JCS_RGB;
    // Reads in_color_space, so the input fields are set first; quality follows because the
    // defaults would overwrite it.
    jpeg_set_defaults(&object);
    jpeg_set_quality(&object, 75, TRUE);
    jpeg_start_compress(&object, TRUE);
    while (object.next_scanline < object.image_height) {
      JSAMPROW row = &p.rgb[size_t(object.next_scanline) * WIDTH * 3];
      jpeg_write_scanlines(&object, &row, 1);
    }
    // Writes out the remaining data, so the file may be closed only afterwards.
    jpeg_finish_compress(&object);
    std::fclose(file);
    jpeg_destroy_compress(&object);
  }
  std::remove(out.c_str());
}

void BM_jpeg_to_bmp(benchmark::State& state) {
  picture& p = shared_picture();
  for (auto _ : state) {
    mem_acd_s out{};
    benchmark::DoNotOptimize(jpeg_to_bmp(p.jpeg_path.c_str(), &out, 0));
    // Released on each pass, inside the timing, so that decoded pictures do not pile up.
    mem::release(&out);
  }
}

void BM_libjpeg_decompress(benchmark::State& state) {
  picture& p = shared_picture();
  for (auto _ : state) {
    // A fresh picture each time, as djpeg -bmp holds the whole picture to
    // write it bottom-up.
    std::vector<uint8_t> pixels(size_t(WIDTH) * HEIGHT * 3);
    jpeg_decompress_struct object;
    jpeg_error_mgr errors;
    object.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&object);
    FILE* file = std::fopen(p.jpeg_path.c_str(), "rb");
    jpeg_stdio_src(&object, file);
    jpeg_read_header(&object, TRUE);
    // output_height, which bounds the loop below, is settled by this call, and the call needs the
    // header read first.
    jpeg_start_decompress(&object);
    while (object.output_scanline < object.output_height) {
      JSAMPROW row = &pixels[size_t(object.output_scanline) * WIDTH * 3];
      jpeg_read_scanlines(&object, &row, 1);
    }
    jpeg_finish_decompress(&object);
    std::fclose(file);
    jpeg_destroy_decompress(&object);
    benchmark::DoNotOptimize(pixels.data());
  }
}

}  // namespace

BENCHMARK(BM_bmp_to_jpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_libjpeg_compress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_jpeg_to_bmp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_libjpeg_decompress)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
