// Hostile metafile records through both passes of the PDF writer: the
// input after a sound header becomes the page's records (sizes, counts and
// offsets as they come); the page is added or refused, never read past a
// record, and the document is written or refused without a half file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/PrintPDF/pdf/meta_pdf.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"
#include "Platform/win/metafile.h"
#include "fuzz/fuzz_require.h"

namespace {

void put(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(v >> (8 * i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 64 * 1024) return 0;
  platform::ui_set_quiet(true);
  // A header for a Letter page at 96 pixels an inch, the records, an end.
  std::vector<uint8_t> bytes(88, 0);
  put(bytes, 0, 1), put(bytes, 4, 88), put(bytes, 40, win::ENHMETA_SIGNATURE), put(bytes, 44, 0x10000);
  put(bytes, 32, 21590), put(bytes, 36, 27940), put(bytes, 56, 16);
  put(bytes, 72, 816), put(bytes, 76, 1056), put(bytes, 80, 215), put(bytes, 84, 279);
  bytes.insert(bytes.end(), data + 1, data + size);
  while (bytes.size() % 4) bytes.push_back(0);
  const uint8_t end[20] = {14, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0, 20, 0, 0, 0};
  bytes.insert(bytes.end(), end, end + sizeof end);
  put(bytes, 48, uint32_t(bytes.size()));
  win::HENHMETAFILE metafile = win::SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
  if (!metafile) return 0;  // refused as unsound: nothing to play
  static const std::string out = [] {
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder ? folder : "/tmp") + "/fuzz_meta_pdf_" + std::to_string(getpid()) + ".pdf";
  }();
  {
    meta_pdf writer;
    require(writer.start_pdf() == 0);
    std::vector<uint8_t> use(65536, 0);
    for (size_t i = 1; i + 1 < size && i < 64; i += 2) use[size_t(data[i]) << 8 | data[i + 1]] = 1;
    writer.add_unicode_translation(use.data());
    require(writer.custom_count >= 0 && writer.custom_count <= MP_CUSTOM_CODES);
    const int added = writer.add_meta(metafile, data[0] % 13 | (data[0] & 0x10));
    require(added == 0 || added < 0);
    const int written = writer.write(out.c_str(), nullptr);
    require(written == 0 || written < 0);
    std::remove(out.c_str());
  }
  win::DeleteEnhMetaFile(metafile);
  return 0;
}
