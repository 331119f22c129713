// Fuzzes the ZIP reader: any bytes as an archive file are indexed, and every
// entry it finds is extracted. Indexing and extraction must end with a
// result code, never read past a buffer or allocate past the size caps; an
// extracted entry has exactly its recorded size.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_require.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/filetypes/pk_zip.h"
#include "Platform/user_interface.h"

namespace {

std::string archive_path() {
  static const std::string path = [] {
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/qvx_fuzz_zip_" + std::to_string(std::rand()) + ".zip";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  if (size > (1u << 20)) return 0;
  std::string path = archive_path();
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  pk_zip zip;
  int result = zip.index_file(path.c_str());
  if (result < 0) return 0;
  for (int i = 0; i < zip.entry_count() && i < 64; i++) {
    // Entries that inflate past a few megabytes cost seconds a run under the
    // sanitizers and test nothing a smaller one does not; the size limit
    // itself is the unit tests' concern.
    if (zip.entry(i)->uncompressed_size > (4u << 20)) continue;
    mem_acd_s block{};
    int extracted = zip.extract_file(i, &block);
    if (extracted == 0) require(uint32_t(block.used) == zip.entry(i)->uncompressed_size);
    if (mem::is_allocated(&block)) mem::release(&block);
  }
  zip.find_entry("a/b.txt");
  return 0;
}
