// Character advances by code for the layout's width tables: code page bytes
// (to 255) for the A form, UTF-16 units (to 0xFFFF) for the W form, each in
// the device context's logical units; a lone surrogate measures 0.
#pragma once
#include "Platform/win/gdi.h"

namespace win {

BOOL GetCharWidth32A(HDC hdc, UINT first, UINT last, int* widths);
BOOL GetCharWidth32W(HDC hdc, UINT first, UINT last, int* widths);

}  // namespace win
