// Hostile MIME messages through the reader: mapping, every part decoded and
// all parts exported into a private folder and deleted again. Part records
// stay inside the document, every call ends with a result code, and nothing
// is ever written outside the folder, which goes when the run ends.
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

constexpr char FOLDER_PREFIX[] = "fuzz_mime_";

// The folders of runs that are no longer alive (a crash or a kill leaves
// its folder behind) are swept when a run starts.
void sweep_dead_runs(const std::filesystem::path& temp) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(temp, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(FOLDER_PREFIX, 0) != 0) continue;
    const std::string pid = name.substr(sizeof FOLDER_PREFIX - 1);
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    if (std::filesystem::exists("/proc/" + pid, ec)) continue;
    std::filesystem::remove_all(entry.path(), ec);
  }
}

// This run's private folder, removed with everything in it when the run ends.
struct work_folder {
  std::filesystem::path root;
  work_folder() {
    const auto temp = std::filesystem::temp_directory_path();
    sweep_dead_runs(temp);
    root = temp / (FOLDER_PREFIX + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "out");
  }
  ~work_folder() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

const std::filesystem::path& work_root() {
  static const work_folder folder;
  return folder.root;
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
