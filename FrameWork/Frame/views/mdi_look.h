// The family's theme look-ups: the process theme's colours, brushes, pens and
// fonts, or the system's own when no theme was made.
#pragma once
#include "Platform/win/gdi.h"

namespace mdi_look {

COLORREF colour(int index);
win::HBRUSH brush(int index);
win::HPEN pen(int index);
win::HFONT font(int number);

}  // namespace mdi_look
