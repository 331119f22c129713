// Hostile XFDL files: bad Base64, block lengths past the end, streams that
// are not zlib or never end. The decoder must end with 0 or a code, and its
// handle form must write nothing when it fails.
#include "Platform/process.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/ui/progress.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Platform/user_interface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (platform::ui_set_quiet(true), true);
  (void)quiet;
  static const std::string base = "/tmp/fuzz_qvxedgar_xfdl_" + std::to_string(platform::current_process_id());
  const std::string source = base + ".xfd", target = base + ".txt";
  FILE* out = std::fopen(source.c_str(), "wb");
  if (!out) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  progress shown;  // given, so that no window is made
  HANDLE in = file::open(source.c_str(), file::FO_READ);
  if (in == INVALID_HANDLE_VALUE) return 0;
  xStringPool pool("XFDL fuzz");
  const int result = qvxedgar::decompress_xfdl(in, &pool, &shown);
  file::close(in);
  // Each block inflates at most 1032 times its bytes, plus one buffer.
  if (uint64_t(pool.get_pool_size()) > uint64_t(size) * 1100 + 2097151ull) std::abort();
  std::remove(target.c_str());
  const int again = qvxedgar::decompress_xfdl(source.c_str(), target.c_str(), &shown);
  if (again != result) std::abort();
  FILE* back = std::fopen(target.c_str(), "rb");
  long written = -1;
  if (back) {
    std::fseek(back, 0, SEEK_END);
    written = std::ftell(back);
    std::fclose(back);
  }
  if (result < 0 && written > 0) std::abort();
  if (result >= 0 && written != pool.get_pool_size()) std::abort();
  return 0;
}
