// Images by name from a module's image table, or from files: LoadImageA for
// bitmaps and icons. The build's resource compiler (and tests) put bitmap
// and icon files there; a missing module table or name fails with 1814
// (ERROR_RESOURCE_NAME_NOT_FOUND).
#pragma once
#include <cstddef>

#include "Platform/win/win_defs.h"

namespace win {

enum : UINT { IMAGE_BITMAP = 0, IMAGE_ICON = 1, IMAGE_CURSOR = 2 };
enum : UINT { LR_DEFAULTCOLOR = 0x0, LR_COPYDELETEORG = 0x8, LR_LOADFROMFILE = 0x10, LR_DEFAULTSIZE = 0x40 };

// Bitmaps and icons; each call gives a new handle the caller deletes (or
// destroys, for icons). Names below 0x10000 are resource numbers ("#n").
// With LR_LOADFROMFILE the name is a file path. An icon's width and height
// choose the image of the file and scale it; 0 takes the system's icon
// size. Cursors fail with ERROR_NOT_SUPPORTED (50).
HANDLE LoadImageA(HINSTANCE module, const char* name, UINT type, int width, int height, UINT flags);
// A new bitmap (or icon) with the image's pixels, stretched to width and
// height when they are given (0 keeps the image's own); LR_COPYDELETEORG
// deletes the original once copied. Null with ERROR_INVALID_HANDLE (6) for
// an image that is not one; cursors fail with ERROR_NOT_SUPPORTED (50).
HANDLE CopyImage(HANDLE image, UINT type, int width, int height, UINT flags);
// Puts a bitmap file (BITMAPFILEHEADER and all) into the module's table;
// names compare without case.
BOOL add_bitmap_resource(HINSTANCE module, const char* name, const void* bitmap_file, size_t size);
// Puts an icon file (ICO header, directory and images) into the table.
BOOL add_icon_resource(HINSTANCE module, const char* name, const void* icon_file, size_t size);

}  // namespace win
