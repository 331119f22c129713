// The image library's compressed-metafile path on crafted enhanced
// metafiles: the bytes are wrapped in a gzip file of stored blocks (so that
// the checksums hold and the metafile is what is fuzzed), named ".EMZ",
// expanded into a temporary file and played into a picture. Frames that
// would make a picture of more than 4 million pixels are left out: they
// only cost time.
#include <cmath>
#include <vector>

#include "FrameWork/Support/core/crc.h"
#include "fuzz/fuzz_image_files.h"

namespace {

int32_t i32(const uint8_t* p) { return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }

std::vector<uint8_t> gzip_stored(const uint8_t* data, size_t size) {
  std::vector<uint8_t> out = {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3};
  size_t at = 0;
  do {
    const size_t n = std::min<size_t>(size - at, 65535);
    out.push_back(at + n == size ? 1 : 0);
    out.push_back(uint8_t(n)), out.push_back(uint8_t(n >> 8));
    out.push_back(uint8_t(~n)), out.push_back(uint8_t(~n >> 8));
    out.insert(out.end(), data + at, data + at + n);
    at += n;
  } while (at < size);
  const uint32_t check = crc().calculate(data, size);
  for (uint32_t v : {check, static_cast<uint32_t>(size)})
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzz_scratch_file(".EMZ");
  if (size > (1u << 20)) return 0;
  if (size >= 40) {
    const double w = std::abs(double(i32(data + 32)) - i32(data + 24)) / 2540.0 * 384;
    const double h = std::abs(double(i32(data + 36)) - i32(data + 28)) / 2540.0 * 384;
    if (w * h > 4e6) return 0;
  }
  const std::vector<uint8_t> gz = gzip_stored(data, size);
  fuzz_write(path, gz.data(), gz.size());
  fuzz_load_file(path);
  return 0;
}
