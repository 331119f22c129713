// Hostile compressed projects: the reader must end with 0 or a code, write
// nothing on failure, keep to its chunk buffers, and whatever it accepts
// must come back the same through our own writer.
#include "Platform/process.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_io.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Platform/user_interface.h"

namespace {

std::string pool_text(xStringPool& pool) {
  const int size = pool.get_pool_size();
  return size ? std::string(pool.get_string_pointer(0), size_t(size)) : std::string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (platform::ui_set_quiet(true), true);
  (void)quiet;
  static const std::string base = "/tmp/fuzz_qvxedgar_eis_" + std::to_string(platform::current_process_id());
  const std::string source = base + ".eis", target = base + ".xml";
  FILE* out = std::fopen(source.c_str(), "wb");
  if (!out) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);

  // The pool form.
  HANDLE in = file::open(source.c_str(), file::FO_READ);
  if (in == INVALID_HANDLE_VALUE) return 0;
  xStringPool pool("EIS fuzz");
  const int result = qvxedgar::decompress_eis(in, &pool, nullptr, 1);
  file::close(in);
  // No chunk gives more than 2,097,151 bytes, and each takes at least 8.
  if (uint64_t(pool.get_pool_size()) > (size / 8) * 2097151ull) std::abort();

  // The file form agrees, and writes nothing when it fails.
  std::remove(target.c_str());
  if (qvxedgar::decompress_eis(source.c_str(), target.c_str(), nullptr, 1) != result) std::abort();
  FILE* back = std::fopen(target.c_str(), "rb");
  long written = -1;
  if (back) {
    std::fseek(back, 0, SEEK_END);
    written = std::ftell(back);
    std::fclose(back);
  }
  if (result < 0 && written > 0) std::abort();
  if (result >= 0 && written != pool.get_pool_size()) std::abort();

  // What was accepted round-trips through our writer.
  if (result >= 0) {
    const std::string text = pool_text(pool);
    mem_object block;
    if (qvxedgar::sf_compress_file(&pool, &block, nullptr) < 0) std::abort();
    const std::string eis(static_cast<const char*>(block.acd.pointer), size_t(block.acd.used));
    out = std::fopen(source.c_str(), "wb");
    std::fwrite(eis.data(), 1, eis.size(), out);
    std::fclose(out);
    in = file::open(source.c_str(), file::FO_READ);
    xStringPool again("EIS fuzz");
    if (qvxedgar::decompress_eis(in, &again, nullptr, 1) != 0) std::abort();
    file::close(in);
    if (pool_text(again) != text) std::abort();
  }
  return 0;
}
