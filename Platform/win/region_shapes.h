// Regions of curved shapes, built as Windows builds them: the union of one
// rectangle per pixel row, each row holding the pixels whose centres lie in
// the shape. FillRgn paints a region of any kind with a brush, FrameRgn its
// border.
#pragma once
#include "Platform/win/gdi.h"

namespace win {

// The ellipse inscribed in the box (left, top) to (right, bottom), right and
// bottom exclusive; an empty box gives an empty region.
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const RECT* rect);
// The box with its corners rounded by ellipses `width` by `height`.
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height);
// The region (logical units of the DC) filled with the brush, inside the
// DC's own clip. FALSE for a bad DC, region or brush.
BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush);
// The region's border painted with the brush: the pixels of the region that
// lie within `width` columns or `height` rows of its outside.
BOOL FrameRgn(HDC hdc, HRGN region, HBRUSH brush, int width, int height);

}  // namespace win
