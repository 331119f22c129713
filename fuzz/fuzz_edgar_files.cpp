// The EDGAR PDF and image checks over bytes: the first byte picks the check
// (bit 0: image, else PDF; bit 1: the PDF's text test), the rest is the
// file. Every check ends with a result and leaves its findings in the log.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Tools/edgar/edgar_validate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const std::string path = [] {
    const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(folder) + "/fuzz_edgar_files_" + std::to_string(getpid());
  }();
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data + 1, 1, size - 1, file);
  std::fclose(file);
  info_view_log log;
  char* name = const_cast<char*>(path.c_str());
  if (data[0] & 1)
    edgar_validate::validate_img(0, name, &log, nullptr, 0);
  else
    edgar_validate::validate_pdf(0, name, &log, nullptr, (data[0] & 2) ? 0x40000000u : 0);
  return 0;
}
