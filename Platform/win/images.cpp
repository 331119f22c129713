// The module image table behind LoadImageA: bitmap files by module and
// lower-case name, read into a new bitmap on every load.
#include "Platform/win/images.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Platform/win/gdi.h"
#include "Platform/win/menu_detail.h"
#include "Platform/win/window.h"

namespace win {

namespace {

constexpr DWORD NAME_NOT_FOUND = 1814;
constexpr DWORD NOT_SUPPORTED = 50;
constexpr DWORD BAD_PARAMETER = 87;

std::mutex& image_lock() {
  static std::mutex lock;
  return lock;
}

std::map<std::pair<HINSTANCE, std::string>, std::vector<uint8_t>>& bitmap_files() {
  static std::map<std::pair<HINSTANCE, std::string>, std::vector<uint8_t>> files;
  return files;
}

}  // namespace

BOOL add_bitmap_resource(HINSTANCE module, const char* name, const void* bitmap_file, size_t size) {
  if (!name || !bitmap_file || !size) {
    SetLastError(BAD_PARAMETER);
    return FALSE;
  }
  auto bytes = static_cast<const uint8_t*>(bitmap_file);
  std::lock_guard guard(image_lock());
  bitmap_files()[{module, detail::lower_ascii_name(name)}].assign(bytes, bytes + size);
  return TRUE;
}

HANDLE LoadImageA(HINSTANCE module, const char* name, UINT type, int, int, UINT) {
  if (type != IMAGE_BITMAP) {
    SetLastError(NOT_SUPPORTED);
    return nullptr;
  }
  std::vector<uint8_t> bytes;
  {
    std::lock_guard guard(image_lock());
    // Names below 0x10000 are resource numbers, which the table does not hold.
    auto found = name && reinterpret_cast<uintptr_t>(name) >= 0x10000
                     ? bitmap_files().find({module, detail::lower_ascii_name(name)})
                     : bitmap_files().end();
    if (found == bitmap_files().end()) {
      SetLastError(NAME_NOT_FOUND);
      return nullptr;
    }
    bytes = found->second;
  }
  return read_bitmap_file(bytes.data(), bytes.size());
}

}  // namespace win
