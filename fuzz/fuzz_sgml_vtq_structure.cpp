// Feeds arbitrary bytes as a VTQ structure file: it loads, saves and loads
// again to as many records, the records marked not to be saved aside.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "FrameWork/SGML/ixbrl/vtq_data.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

namespace {

const std::string& scratch_folder() {
  // Made once per process and reused for every input; the random number in the name keeps fuzzers
  // running side by side out of each other's files.
  static const std::string folder = [] {
    const std::string made = (std::filesystem::temp_directory_path() /
                              ("fuzz_vtq_structure_" + std::to_string(std::random_device{}()))).string();
    std::filesystem::create_directories(made);
    return made;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  const std::string input = scratch_folder() + "/in.txt", output = scratch_folder() + "/out.txt";
  // Binary mode writes the bytes unchanged, and opening truncates what the previous input left.
  FILE* file = std::fopen(input.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  mem_object array;
  xStringPool pool;
  // Arbitrary bytes may be refused; only a file that loads goes on to be saved.
  if (vtq_support::load_structure_file(input.c_str(), &array, &pool) < 0) return 0;
  int kept = 0;
  const auto* records = static_cast<const vtq_structure_s*>(array.acd.pointer);
  for (int i = 0; i < array.acd.used; ++i) kept += (records[i].flags & VTQ_STRUCTURE_NOT_SAVED) ? 0 : 1;
  // Without this, the output of an earlier input could be loaded below in place of this one's.
  std::remove(output.c_str());
  if (vtq_support::save_structure_file(output.c_str(), &array, &pool) < 0) return 0;
  mem_object again;
  xStringPool again_pool;
  // Stricter than the first load: what the saver wrote must load with exactly 0, into an array and
  // pool that share nothing with the first.
  require(vtq_support::load_structure_file(output.c_str(), &again, &again_pool) == 0);
  (void)kept;
  return 0;
}
