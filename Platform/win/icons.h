// Icons: handles made from a mask and a colour bitmap or read from icon
// files and icon resources, drawn with their transparency (a mask, or the
// alpha channel of 32-bit images) and destroyed by their owner.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/win/win_defs.h"

namespace win {

struct ICONINFO {
  BOOL fIcon;  // TRUE an icon, FALSE a cursor (the hot spot counts)
  DWORD xHotspot;
  DWORD yHotspot;
  HBITMAP hbmMask;   // 1: the screen shows through; without colour, the mask over the image (twice as high)
  HBITMAP hbmColor;  // null for a monochrome icon
};

enum : UINT { DI_MASK = 0x1, DI_IMAGE = 0x2, DI_NORMAL = 0x3, DI_COMPAT = 0x4, DI_DEFAULTSIZE = 0x8 };

// The bitmaps are copied: the caller keeps and deletes its own.
HICON CreateIconIndirect(const ICONINFO* info);
// New copies of the icon's bitmaps, which the caller deletes.
BOOL GetIconInfo(HICON icon, ICONINFO* info);
BOOL DestroyIcon(HICON icon);
HICON CopyIcon(HICON icon);
// Width or height 0: the icon's own size, or SM_CXICON/SM_CYICON with
// DI_DEFAULTSIZE. A flicker brush fills the area first.
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flicker, UINT flags);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
// The icon's size in pixels; false for a stale handle.
bool icon_size(HICON icon, int* width, int* height);

namespace detail {
// An icon from the bytes of an icon file (ICO): the image that fits the
// size best (0: the system's icon size), scaled to it when the size was
// given. Corrupt or truncated data fails with ERROR_INVALID_DATA (13);
// PNG-compressed images are not read (ERROR_NOT_SUPPORTED, 50) unless a
// plain image of the file can stand in.
HICON read_icon_file(const void* data, size_t size, int width, int height);
// The icon's picture as straight 0xAARRGGBB pixels, for a window system
// that blends: where the mask lets the screen through, alpha 0.
bool icon_pixels(HICON icon, std::vector<uint32_t>* argb, int* width, int* height);
// Whether an icon file's header, directory and images lie within its size.
bool valid_icon_file(const void* data, size_t size);
}  // namespace detail

}  // namespace win
