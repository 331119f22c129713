// Hostile MIME messages through the reader: mapping, every part decoded and
// all parts exported into a private folder and deleted again. Part records
// stay inside the document, every call ends with a result code, and nothing
// is ever written outside the folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "FrameWork/SGML/structure/mime_data.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

bool is_result(int rc) { return rc >= 0 || (static_cast<uint32_t>(rc) & 0x80000000u); }

const std::filesystem::path& work_root() {
  static const std::filesystem::path root = [] {
    auto path = std::filesystem::temp_directory_path() / ("fuzz_mime_" + std::to_string(::getpid()));
    std::filesystem::create_directories(path / "out");
    return path;
  }();
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 64 * 1024) return 0;
  platform::ui_set_quiet(true);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (text.find('\0') != std::string::npos) return 0;
  mime_data mime;
  mime.flags |= MIME_SILENT | (data[0] & 1 ? MIME_QP_CR_LF : 0);
  require(is_result(mime.map_string(text.c_str())));
  for (int i = 0; i < mime.get_file_count(); ++i) {
    const mime_part_s* part = mime.get_part(i);
    require(part->first_line >= 0 && part->end_line >= part->first_line);
    std::string out;
    require(is_result(mime.decode_entry(i, &out)));
  }
  if (data[0] & 2) {
    const std::filesystem::path out = work_root() / "out";
    char message[512];
    require(is_result(mime.export_files(out.string().c_str(), message)));
    mime.delete_files(out.string().c_str());
    for (const auto& entry : std::filesystem::directory_iterator(work_root()))
      require(entry.path() == out);
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
  }
  return 0;
}
