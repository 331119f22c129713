// Fuzzes the bitmap-file and packed-DIB readers: any bytes give a bitmap or a
// refusal, never a read past the input; a bitmap read has the size its
// header claims and can be blitted.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Platform/win/gdi.h"

using namespace win;

namespace {

void check(HBITMAP bitmap) {
  if (!bitmap) return;
  BITMAP bm{};
  if (GetObjectA(bitmap, sizeof bm, &bm) != sizeof bm || bm.bmWidth <= 0 || bm.bmHeight <= 0) {
    std::fprintf(stderr, "bitmap without a size\n");
    std::abort();
  }
  HDC source = CreateCompatibleDC(nullptr);
  HDC dest = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateBitmap(8, 8, 1, 32, nullptr);
  SelectObject(source, bitmap);
  SelectObject(dest, target);
  BitBlt(dest, 0, 0, 8, 8, source, bm.bmWidth / 2, bm.bmHeight / 2, SRCCOPY);
  DeleteDC(source);
  DeleteDC(dest);
  DeleteObject(target);
  DeleteObject(bitmap);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Copies of exactly the input's length, so that the sanitizer sees any over-read.
  std::vector<uint8_t> copy(data, data + size);
  check(read_bitmap_file(copy.data(), copy.size()));
  check(read_packed_dib(copy.data(), copy.size()));
  return 0;
}
