// Hostile ISO States and ISO 3166-1 reference files: the readers end, every
// record keeps its fields ended, and every look-up of a loaded record's
// code or name answers without reaching past the lists.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Platform/user_interface.h"

namespace {

std::string scratch_file(const char* name, const uint8_t* data, size_t size) {
  static const std::string folder = [] {
    const char* shm = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    return std::string(shm) + "/fuzz_iso_" + std::to_string(getpid()) + "_";
  }();
  std::string path = folder + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (platform::ui_set_quiet(true), true);
  (void)quiet;
  // The input is the states file, a 0xFF byte, and the countries file.
  const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0xFF, size));
  size_t first = split ? static_cast<size_t>(split - data) : size;
  std::string states = scratch_file("states.dat", data, first);
  std::string countries = scratch_file("3166.dat", split ? split + 1 : data, split ? size - first - 1 : 0);
  qvxedgar_man::unload_iso_lists();
  qvxedgar_man::load_iso_states(states.c_str());
  qvxedgar_man::iso3166_1_load(countries.c_str());
  // Keys taken from the input: each line's start, cut at a separator.
  char buffer[300];
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  for (int n = 0; n < 64 && start < text.size(); ++n) {
    size_t end = text.find_first_of("\r\n|,\xFF", start);
    if (end == std::string::npos) end = text.size();
    std::string key = text.substr(start, std::min<size_t>(end - start, 400));
    qvxedgar_man::state_to_iso_code(key.c_str(), buffer);
    qvxedgar_man::country_to_iso_code(key.c_str(), buffer);
    qvxedgar_man::state_country_to_iso_code(key.c_str(), buffer);
    qvxedgar_man::state_country_to_iso_code_strict(key.c_str(), buffer);
    int index = qvxedgar_man::iso_code_to_country(key.c_str(), buffer);
    if (index >= 0 && !std::memchr(buffer, 0, 256)) std::abort();
    qvxedgar_man::iso3166_1_country_to_code2(key.c_str(), buffer);
    index = qvxedgar_man::iso3166_1_code2_to_country(key.c_str(), buffer);
    qvxedgar_man::iso3166_1_code2_reserved(index);
    qvxedgar_man::is_iso_foreign(key.c_str());
    qvxedgar_man::is_iso_code_foreign(key.c_str());
    qvxedgar_man::is_iso_us_or_ca(key.c_str());
    qvxedgar_man::is_iso_code_us_or_ca(key.c_str());
    qvxedgar_man::state_to_code(key.c_str(), buffer);
    qvxedgar_man::code_to_state(key.c_str(), buffer);
    if (!std::memchr(buffer, 0, 128)) std::abort();
    start = end + 1;
  }
  std::remove(states.c_str());
  std::remove(countries.c_str());
  return 0;
}
