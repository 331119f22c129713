// Fuzzes the EDGAR archive object: any file, read as a filing archive (with
// or without its privacy-enhanced wrapper) or, by its name, as a return
// copy, maps or fails with a code, and every indexed document is written
// (decoded by its type) into the output folder and nowhere else.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data_detail.h"
#include "Modules/EDGAR/access/ea_object.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

std::filesystem::path work_folder() {
  static const std::filesystem::path root = [] {
    auto path = std::filesystem::temp_directory_path() / ("fuzz-edgar-archive-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path / "out");
    return path;
  }();
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (platform::ui_set_quiet(true), true);
  (void)quiet;
  if (size < 1) return 0;
  const std::filesystem::path root = work_folder();
  // The first byte picks the name (a ".rc" name is a return copy whatever
  // its lines), the header-only form, and reading the file through its
  // image (as a filing too large for memory is read) instead of memory.
  const bool rc_name = data[0] & 1;
  const int header_only = (data[0] & 2) ? 1 : 0;
  const bool file_image = (data[0] & 4) != 0;
  const std::filesystem::path file = root / (rc_name ? "filing.rc" : "filing.txt");
  { std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1)); }
  {
    ea_object object;
    md_detail::force_no_memory_image(file_image ? 1 : -1);
    md_detail::force_file_image_from(file_image ? 1 : 0);
    const int result = object.map_file(file.c_str(), header_only);
    md_detail::force_no_memory_image(-1);
    md_detail::force_file_image_from(0);
    require(result <= 0);
    require(std::strlen(object.get_last_error_text()) < 200);
    char text[EA_PROPERTY_AREA];
    for (int number = 0; number < EA_PROPERTY_COUNT; ++number) {
      require(object.get_property(number, text) == 0);
      require(std::strlen(text) < EA_PROPERTY_AREA);
    }
    require(object.get_owner_count() >= 0 && object.get_owner_count() <= EA_MAX_OWNERS);
    if (header_only) require(object.get_document_count() == 0);
    for (int index = 0; index < object.get_document_count(); ++index) {
      ea_entry_s entry;
      require(object.get_document_entry(index, &entry) == 0);
      require(entry.first_line <= entry.end_line || entry.end_line == 0);
      const std::filesystem::path out = root / "out" / "document";
      const int written = object.get_document(index, out.c_str());
      require(written <= 0);
      if (written == 0) std::filesystem::remove(out);
    }
    ea_entry_s entry;
    require(object.get_document_entry(object.get_document_count(), &entry) == ERROR_RANGE);
  }
  // Nothing but the input and the (emptied) output folder.
  size_t entries = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    (void)entry;
    ++entries;
  }
  require(entries <= 2);
  std::filesystem::remove(file);
  return 0;
}
