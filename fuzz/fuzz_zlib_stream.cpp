// Fuzzes the zlib wrapper's stream forms and buffer form on any bytes: the
// first byte chooses the output chunk size. Every step ends with a result
// code; the mirrored counters never run past the output given.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_require.h"
#include "FrameWork/Support/filetypes/zlib_wrapper.h"

namespace {

void run_stream(const uint8_t* data, size_t size, bool raw, uint32_t chunk) {
  zlib_ctrl_s control{};
  int result = raw ? zlib::start_uncompress_noheader(&control, data, uint32_t(size)) : zlib::start_uncompress(&control);
  require(result == 0);
  if (!raw) {
    control.next_in = const_cast<unsigned char*>(data);
    control.avail_in = uint32_t(size);
  }
  std::vector<unsigned char> out(chunk);
  uint64_t produced = 0;
  for (int steps = 0; steps < 100000; steps++) {
    control.next_out = out.data();
    control.avail_out = chunk;
    result = zlib::uncompress_chunk(&control);
    require(control.avail_out <= chunk);
    produced += chunk - control.avail_out;
    if (result != 0 || produced > (64u << 20)) break;
  }
  zlib::cleanup_control(&control);
  require(control.stream == nullptr && control.flags == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  uint32_t chunk = 1 + data[0] * 17u;
  run_stream(data + 1, size - 1, false, chunk);
  run_stream(data + 1, size - 1, true, chunk);
  std::vector<unsigned char> out(1 << 16);
  int capacity = int(out.size());
  int result = zlib::uncompress(out.data(), &capacity, data + 1, int(size - 1));
  require(result == 0 || result < 0);
  require(capacity >= 0 && capacity <= int(out.size()));
  return 0;
}
