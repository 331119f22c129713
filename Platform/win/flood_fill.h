// Flood fill: the pixels connected to a starting point (four ways) painted
// with the DC's brush, bounded by a colour (FLOODFILLBORDER) or made of one
// colour (FLOODFILLSURFACE). A metafile DC records EMR_EXTFLOODFILL.
#pragma once
#include "Platform/win/gdi.h"

namespace win {

enum : UINT { FLOODFILLBORDER = 0, FLOODFILLSURFACE = 1 };

// FALSE for a bad DC or mode, or a start outside the DC's bitmap or on the
// border colour (or off the surface colour).
BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type);

}  // namespace win
