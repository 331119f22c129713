// The module image table behind LoadImageA: bitmap and icon files by
// module, kind and lower-case name, read into a new handle on every load;
// and images read from files.
#include "Platform/win/images.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "Platform/win/gdi.h"
#include "Platform/win/icons.h"
#include "Platform/win/input.h"
#include "Platform/win/menu_detail.h"
#include "Platform/win/window.h"

namespace win {

namespace {

// Stores image files as raw bytes in one table shared by the process and decodes them only when
// they are asked for. The add functions copy bytes in under image_lock; LoadImageA copies them out
// under the same lock, or reads them from disk, and then hands them to the bitmap or icon reader.
// CopyImage does not touch the table: it copies an icon through CopyIcon and a bitmap by way of
// 32-bit pixels.
constexpr DWORD NAME_NOT_FOUND = 1814;
constexpr DWORD BAD_PARAMETER = 87;
constexpr DWORD FILE_NOT_FOUND = 2;
constexpr DWORD ACCESS_DENIED = 5;
// 256 << 20 is 268,435,456 bytes (256 MiB), which still fits a 32-bit long.
constexpr long MAX_IMAGE_FILE = 256L << 20;

std::mutex& image_lock() {
  static std::mutex lock;
  return lock;
}

using image_key = std::tuple<HINSTANCE, UINT, std::string>;

// Hold image_lock while using the map or an iterator into it. Being a local static, it is built on
// first use, so a static initialiser elsewhere can already add images.
std::map<image_key, std::vector<uint8_t>>& image_files() {
  static std::map<image_key, std::vector<uint8_t>> files;
  return files;
}

std::string key_name(const char* name) {
  // A value below 0x10000 is a number and not a pointer, so it must be caught before anything
  // reads through it: 101 becomes "#101".
  if (reinterpret_cast<uintptr_t>(name) < 0x10000) return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
  return detail::lower_ascii_name(name);
}

BOOL add_image(HINSTANCE module, UINT type, const char* name, const void* file, size_t size) {
  if (!name || !file || !size) {
    SetLastError(BAD_PARAMETER);
    return FALSE;
  }
  auto bytes = static_cast<const uint8_t*>(file);
  std::lock_guard guard(image_lock());
  // The bytes are copied, so the caller may free its own; adding a name a second time replaces the
  // earlier file.
  image_files()[{module, type, key_name(name)}].assign(bytes, bytes + size);
  return TRUE;
}

bool read_file(const char* path, std::vector<uint8_t>* out) {
  FILE* file = std::fopen(path, "rb");
  if (!file) {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? FILE_NOT_FOUND : ACCESS_DENIED);
    return false;
  }
  // Each step runs only if the one before it worked, and a size of -1 marks a failed seek or tell.
  // An empty file passes here and is left to the image reader to judge.
  bool ok = std::fseek(file, 0, SEEK_END) == 0;
  long size = ok ? std::ftell(file) : -1;
  ok = ok && size >= 0 && size <= MAX_IMAGE_FILE && std::fseek(file, 0, SEEK_SET) == 0;
  if (ok) {
    out->resize(static_cast<size_t>(size));
    ok = std::fread(out->data(), 1, out->size(), file) == out->size();
  }
  std::fclose(file);
  if (!ok) SetLastError(ERROR_INVALID_DATA);
  return ok;
}

}  // namespace

BOOL add_bitmap_resource(HINSTANCE module, const char* name, const void* bitmap_file, size_t size) {
  return add_image(module, IMAGE_BITMAP, name, bitmap_file, size);
}

BOOL add_icon_resource(HINSTANCE module, const char* name, const void* icon_file, size_t size) {
  // A null file skips this check on purpose of the error code: add_image then reports it as a bad
  // parameter (87) instead of as invalid data (13).
  if (icon_file && !detail::valid_icon_file(icon_file, size)) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  return add_image(module, IMAGE_ICON, name, icon_file, size);
}

HANDLE CopyImage(HANDLE image, UINT type, int width, int height, UINT flags) {
  if (type == IMAGE_ICON) {
    HICON copy = image ? CopyIcon(static_cast<HICON>(image)) : nullptr;
    if (!copy) SetLastError(ERROR_INVALID_HANDLE);
    // The original goes only once the copy exists, so a failed call leaves the caller's icon
    // alone.
    if (copy && (flags & LR_COPYDELETEORG)) DestroyIcon(static_cast<HICON>(image));
    return copy;
  }
  if (type != IMAGE_BITMAP) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  BITMAP info{};
  if (!image || GetObjectA(static_cast<HGDIOBJ>(image), sizeof info, &info) != static_cast<int>(sizeof info) || info.bmWidth <= 0 ||
      info.bmHeight <= 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  const int source_width = info.bmWidth, source_height = info.bmHeight;
  BITMAPINFO layout{};
  layout.bmiHeader.biSize = sizeof layout.bmiHeader;
  layout.bmiHeader.biWidth = source_width;
  layout.bmiHeader.biHeight = -source_height;  // top-down
  layout.bmiHeader.biPlanes = 1;
  layout.bmiHeader.biBitCount = 32;
  layout.bmiHeader.biCompression = BI_RGB;
  std::vector<uint32_t> pixels(static_cast<size_t>(source_width) * static_cast<size_t>(source_height));
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP copy = nullptr;
  if (GetDIBits(dc, static_cast<HBITMAP>(image), 0, static_cast<UINT>(source_height), pixels.data(), &layout,
                DIB_RGB_COLORS) > 0) {
    // The copy has 32 bits per pixel whatever the source had; it becomes `copy` only after the
    // pixels have arrived, and is deleted otherwise.
    HBITMAP same = CreateBitmap(source_width, source_height, 1, 32, nullptr);
    if (same && SetDIBits(dc, same, 0, static_cast<UINT>(source_height), pixels.data(), &layout, DIB_RGB_COLORS) > 0)
      copy = same;
    else if (same)
      DeleteObject(same);
  }
  // Each side is settled by itself: a 64 by 32 bitmap asked for at width 128 and height 0 becomes
  // 128 by 32.
  const int wanted_width = width > 0 ? width : source_width, wanted_height = height > 0 ? height : source_height;
  if (copy && (wanted_width != source_width || wanted_height != source_height)) {
    HBITMAP sized = CreateBitmap(wanted_width, wanted_height, 1, 32, nullptr);
    HDC from = CreateCompatibleDC(nullptr);
    HGDIOBJ old_to = SelectObject(dc, sized);
    HGDIOBJ old_from = SelectObject(from, copy);
    BOOL stretched = sized && StretchBlt(dc, 0, 0, wanted_width, wanted_height, from, 0, 0, source_width,
                                         source_height, SRCCOPY);
    // Both bitmaps must be out of their device contexts before they are deleted or handed on, as
    // GDI does not delete a bitmap that is still selected.
    SelectObject(from, old_from);
    SelectObject(dc, old_to);
    DeleteDC(from);
    // The unscaled copy has served its purpose whether or not the stretch worked; from here on
    // `copy` is either the sized bitmap or null.
    DeleteObject(copy);
    copy = stretched ? sized : nullptr;
    if (!stretched && sized) DeleteObject(sized);
  }
  DeleteDC(dc);
  if (!copy) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (flags & LR_COPYDELETEORG) DeleteObject(static_cast<HGDIOBJ>(image));
  return copy;
}

HANDLE LoadImageA(HINSTANCE module, const char* name, UINT type, int width, int height, UINT flags) {
  if (type != IMAGE_BITMAP && type != IMAGE_ICON) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  std::vector<uint8_t> bytes;
  if (flags & LR_LOADFROMFILE) {
    if (!name || reinterpret_cast<uintptr_t>(name) < 0x10000) {
      SetLastError(BAD_PARAMETER);
      return nullptr;
    }
    if (!read_file(name, &bytes)) return nullptr;
  } else {
    std::lock_guard guard(image_lock());
    auto found = name ? image_files().find({module, type, key_name(name)}) : image_files().end();
    if (found == image_files().end()) {
      SetLastError(NAME_NOT_FOUND);
      return nullptr;
    }
    // Copying the bytes lets the decoding below run without the lock, and a later replacement of
    // the entry cannot disturb it.
    bytes = found->second;
  }
  if (type == IMAGE_BITMAP) return read_bitmap_file(bytes.data(), bytes.size());
  // Only a side left at 0 takes the system's size: 48 by 0 becomes 48 by 32.
  if (flags & LR_DEFAULTSIZE) {
    if (width == 0) width = GetSystemMetrics(SM_CXICON);
    if (height == 0) height = GetSystemMetrics(SM_CYICON);
  }
  return detail::read_icon_file(bytes.data(), bytes.size(), width, height);
}

}  // namespace win
