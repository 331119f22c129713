// Hostile print digest files: whatever the file claims, loading reads no
// more than the file holds, refuses what does not fit with ERROR_EOD and
// its flags, and a read digest has exactly the records of its byte count.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FrameWork/Print/print/print.h"
#include "FrameWork/Print/print/print_digest.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 256 * 1024) return 0;
  platform::ui_set_quiet(true);
  static const std::string document_name = [] {
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder ? folder : "/tmp") + "/fuzz_digest_" + std::to_string(getpid()) + ".htm";
  }();
  static mapped_data& document = *new mapped_data;
  document.current_name = document_name.c_str();
  std::snprintf(print_dll::app()->ini_name, sizeof print_dll::app()->ini_name, "Fuzz Settings.ini");
  // The first byte is the kind asked for; the rest is the file.
  const std::string file = print_digest::digest_name(document_name.c_str());
  FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return 0;
  std::fwrite(data + 1, 1, size - 1, out);
  std::fclose(out);
  print_digest digest;
  digest.document = &document;
  digest.write_header[PD_KIND_AT] = data[0];
  const int result = digest.load();
  require(result == 0 || result == ERROR_EOD || result == ERROR_FATAL);
  if (result == 0) {
    require(size - 1 >= size_t(PD_HEADER_SIZE));
    require(uint64_t(digest.read_count) * PD_RECORD_SIZE == size - 1 - PD_HEADER_SIZE);
    require((digest.flags & (PD_KIND_ONE | PD_OTHER_KIND)) != 0);
  } else {
    require(digest.flags & PD_NONE_READ);
    require(digest.read_count == 0);
  }
  std::remove(file.c_str());
  return 0;
}
