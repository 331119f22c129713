// Feeds arbitrary bytes to the profile-file engine as a settings file: reads
// its section names, sections, keys and values with varied buffer sizes,
// writes back, and checks that what was written reads back unchanged. The
// same bytes are walked as ini text in a string pool.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/profile_file.h"
#include "Platform/user_interface.h"

namespace {

// A memory-backed folder where there is one, so that flushes cost nothing.
const std::string& scratch_path() {
  static const std::string path = [] {
    std::string folder = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    return folder + "/fuzz_ini_file_" + std::to_string(reinterpret_cast<uintptr_t>(&scratch_path)) + ".ini";
  }();
  return path;
}

void check(bool condition) {
  if (!condition) __builtin_trap();
}

// The entries of a NUL-separated list, checked to lie inside count + 2.
std::vector<std::string> split_list(const char* buffer, uint32_t count, uint32_t size) {
  check(count <= size);
  std::vector<std::string> items;
  size_t at = 0;
  while (at < count && buffer[at]) {
    size_t length = strnlen(buffer + at, size - at);
    check(at + length < size);
    items.emplace_back(buffer + at, length);
    at += length + 1;
  }
  return items;
}

void read_everything(const char* file, uint32_t size) {
  std::vector<char> buffer(size);
  uint32_t count = platform::profile_get_section_names(buffer.data(), size, file);
  std::vector<std::string> sections = split_list(buffer.data(), count, size);
  for (size_t s = 0; s < sections.size() && s < 16; s++) {
    const char* section = sections[s].c_str();
    std::vector<char> lines(size);
    count = platform::profile_get_section(section, lines.data(), size, file);
    split_list(lines.data(), count, size);
    count = platform::profile_get_string(section, nullptr, nullptr, buffer.data(), size, file);
    std::vector<std::string> keys = split_list(buffer.data(), count, size);
    for (size_t k = 0; k < keys.size() && k < 16; k++) {
      std::vector<char> value(size);
      count = platform::profile_get_string(section, keys[k].c_str(), "", value.data(), size, file);
      check(count < size && value[count] == 0);
    }
  }
}

void write_and_read_back(const char* file) {
  char names[4096];
  uint32_t count = platform::profile_get_section_names(names, sizeof names, file);
  std::string section = count ? names : "Fuzz";
  std::string key = "fuzzed";
  if (platform::profile_write_string(section.c_str(), key.c_str(), "value one", file)) {
    char value[32];
    platform::profile_get_string(section.c_str(), key.c_str(), "", value, sizeof value, file);
    check(std::strcmp(value, "value one") == 0);
  }
  const char list[] = "a=1\0b=2\0";
  if (platform::profile_write_section("Replaced", list, sizeof list, file)) {
    char value[8];
    platform::profile_get_string("replaced", "B", "", value, sizeof value, file);
    check(std::strcmp(value, "2") == 0);
  }
  platform::profile_write_string(section.c_str(), key.c_str(), nullptr, file);
  platform::profile_write_string(section.c_str(), nullptr, nullptr, file);
}

void walk_pool(const uint8_t* data, size_t size) {
  xStringPool pool;
  if (pool.append_string(reinterpret_cast<const char*>(data), static_cast<int>(size)) < 0) return;
  ini reader;
  char name[160], value[4096];
  for (int sections = 0; sections < 8 && reader.find_section(&pool, "a") == 0; sections++)
    for (int entries = 0; entries < 64; entries++) {
      int result = reader.get_next_entry(&pool, name, sizeof name, value, sizeof value);
      if (result < 0 && result != ERROR_OVERFLOW) break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (platform::ui_set_quiet(true), true);
  (void)quiet;
  if (size > 65536) return 0;
  const std::string& file = scratch_path();
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // The first byte picks the buffer size, so cut lists are exercised too.
  uint32_t buffer_size = size ? 1u + data[0] % 97u : 64u;
  read_everything(file.c_str(), buffer_size);
  read_everything(file.c_str(), 4096);
  write_and_read_back(file.c_str());
  read_everything(file.c_str(), buffer_size);
  walk_pool(data, size);
  std::remove(file.c_str());
  return 0;
}
