// Image lists: rows of equal-sized images kept by the layer, added from
// bitmaps (a bitmap wider than one image adds one image per slice) and
// drawn by index. Masks are not kept: images are drawn as they are.
#pragma once
#include "Platform/win/gdi.h"
#include "Platform/win/win_defs.h"

namespace win {

struct image_list_tag;
typedef image_list_tag* HIMAGELIST;

enum : UINT { ILC_MASK = 0x1, ILC_COLOR = 0x0, ILC_COLOR4 = 0x4, ILC_COLOR8 = 0x8, ILC_COLOR16 = 0x10,
              ILC_COLOR24 = 0x18, ILC_COLOR32 = 0x20 };
enum : UINT { ILD_NORMAL = 0x0, ILD_TRANSPARENT = 0x1, ILD_SELECTED = 0x4 };

// A list of images `width` by `height`, room for `initial` at first and
// `grow` more each time it fills. Null with ERROR_INVALID_PARAMETER (87)
// for sizes below 1.
HIMAGELIST ImageList_Create(int width, int height, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
// Copies the bitmap's pixels in: the index of the first image added, or -1
// (ERROR_INVALID_HANDLE for a bad list or bitmap). The bitmap stays the
// caller's; a narrower or lower bitmap is padded with black.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// Removes image `index`, or every image for -1.
BOOL ImageList_Remove(HIMAGELIST list, int index);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* width, int* height);
// Draws image `index` with its top-left corner at x, y (the style is
// accepted; every image is drawn as it is).
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);

}  // namespace win
