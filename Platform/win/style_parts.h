// Standard parts of controls (buttons, check marks, arrows, tabs, bars,
// headers, expanders, scroll bars) drawn in a DC by the desktop's toolkit
// style. Controls keep their own geometry and states; callers draw the
// classic look themselves where this answers false.
#pragma once
#include "Platform/win/backend.h"
#include "Platform/win/win_defs.h"

namespace win {

// Extra values of a part: a progress bar's range and position, a tab's place
// in its row (-1 first, 0 between, 1 last, 2 alone).
struct style_values {
  int minimum = 0, maximum = 0, value = 0;
};

// Draws `part` (a style_part) in `state` (style_state flags) into the
// logical rectangle of a DC that draws pixels (a memory or window DC).
// False when the DC is of another kind or no style back end is loaded.
bool draw_style_part(HDC hdc, int part, unsigned state, const RECT& rect, const style_values& values = {});

// Whether parts are drawn by the toolkit's style in this process.
bool style_parts_available();

}  // namespace win
