// Images by name from a module's image table: LoadImageA for bitmaps. The
// build's resource compiler (and tests) put bitmap files there; a missing
// module table or name fails with 1814 (ERROR_RESOURCE_NAME_NOT_FOUND).
#pragma once
#include <cstddef>

#include "Platform/win/win_defs.h"

namespace win {

enum : UINT { IMAGE_BITMAP = 0, IMAGE_ICON = 1, IMAGE_CURSOR = 2 };
enum : UINT { LR_DEFAULTCOLOR = 0x0, LR_DEFAULTSIZE = 0x40 };

// Only IMAGE_BITMAP is served; each call gives a new bitmap the caller
// deletes. Other types fail with ERROR_NOT_SUPPORTED (50).
HANDLE LoadImageA(HINSTANCE module, const char* name, UINT type, int width, int height, UINT flags);
// Puts a bitmap file (BITMAPFILEHEADER and all) into the module's table;
// names compare without case.
BOOL add_bitmap_resource(HINSTANCE module, const char* name, const void* bitmap_file, size_t size);

}  // namespace win
