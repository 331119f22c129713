// Fuzz target: "aev.ini" beside the program. The input is the file's text;
// section "Paths" is read into the record's seven folder fields, which must
// each end within their 4,096 bytes whatever the text (huge values, binary
// bytes, no section at all), and the read must say the file was there.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameWork/Support/core/app_record.h"

namespace {

std::string folder() {
  static std::string name = [] {
    auto made = std::filesystem::temp_directory_path() / ("fuzz_ide_aev_ini_" + std::to_string(getpid()));
    std::filesystem::create_directories(made);
    return made.string() + "/";
  }();
  return name;
}

void check_field(const char* field, size_t size) {
  if (std::memchr(field, 0, size) == nullptr) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(folder() + "aev.ini", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  static dll_control_s record;
  std::memset(&record, 0x41, sizeof record);
  if (!support::read_aev_paths(&record, folder())) std::abort();
  check_field(record.tmp_path, sizeof record.tmp_path);
  check_field(record.lad_path, sizeof record.lad_path);
  check_field(record.uad_path, sizeof record.uad_path);
  check_field(record.wff_path, sizeof record.wff_path);
  check_field(record.wdf_path, sizeof record.wdf_path);
  check_field(record.wmd_path, sizeof record.wmd_path);
  check_field(record.wpf_path, sizeof record.wpf_path);
  return 0;
}
