// Feeds arbitrary bytes to the registry store as a user hive: walks its
// keys and values a few levels deep, then stores a value and checks that it
// reads back unchanged.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameWork/Support/core/registry.h"
#include "Platform/registry_store.h"

namespace {

// The initializer runs once per process and also points the registry store at the new folder, so
// this must be called before any registry access.
const std::string& scratch_folder() {
  static const std::string folder = [] {
    std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string path = base + "/fuzz_registry_hive_" + std::to_string(reinterpret_cast<uintptr_t>(&scratch_folder));
    std::filesystem::create_directories(path);
    platform::reg_set_folders(path.c_str(), (path + "/machine").c_str());
    return path;
  }();
  return folder;
}

void check(bool condition) {
  if (!condition) __builtin_trap();
}

// Subkeys are opened only at depths 0 to 2, so with 32 per key one walk visits at most 1 + 32 +
// 1024 + 32768 keys, even if the hive's keys form a loop.
void walk(HKEY key, int depth) {
  char name[300];
  for (uint32_t i = 0; i < 32; i++) {
    // The call takes the buffer size in length and leaves the name's length there, so it is set
    // anew on each pass.
    uint32_t length = sizeof name;
    if (platform::reg_enum_value(key, i, name, &length) != 0) break;
    check(length < sizeof name && name[length] == 0);
    unsigned char data[64];
    uint32_t type = 0, size = sizeof data;
    platform::reg_query_value(key, name, &type, data, &size);
  }
  for (uint32_t i = 0; i < 32 && depth < 3; i++) {
    uint32_t length = sizeof name;
    if (platform::reg_enum_key(key, i, name, &length) != 0) break;
    HKEY child = nullptr;
    if (platform::reg_open_key(key, name, KEY_READ, &child) == 0) {
      walk(child, depth + 1);
      platform::reg_close_key(child);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  std::string hive = scratch_folder() + "/HKEY_CURRENT_USER.hive";
  {
    // The inner block closes the stream, so the bytes are flushed to the hive before the walk
    // starts.
    std::ofstream out(hive, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  walk(HKEY_CURRENT_USER, 0);
  // A refused store is accepted; after a successful one, the differently cased key and value names
  // must find the same data.
  if (registry::set_value("HKCU\\Fuzz\\Key", "value", "stored") == 0) {
    char text[16];
    check(registry::get_value("HKCU\\fuzz\\KEY", "VALUE", text, sizeof text) == 0);
    check(std::strcmp(text, "stored") == 0);
  }
  std::remove(hive.c_str());
  return 0;
}
