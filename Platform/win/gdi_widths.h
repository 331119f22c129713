// Character advances by code for the layout's width tables: code page bytes
// (to 255) for the A form, UTF-16 units (to 0xFFFF) for the W forms, each in
// the device context's logical units; a lone surrogate measures 0. The ABC
// form of the W widths has A and C 0, as GetCharABCWidthsA (gdi.h).
#pragma once
#include "Platform/win/gdi.h"

namespace win {

BOOL GetCharWidth32A(HDC hdc, UINT first, UINT last, int* widths);
BOOL GetCharWidth32W(HDC hdc, UINT first, UINT last, int* widths);
BOOL GetCharABCWidthsW(HDC hdc, UINT first, UINT last, ABC* widths);

}  // namespace win
