// What the tab rack's and the tab index's sources share beyond their
// headers: the answer of a handled message, the rack's style bits, the
// index's border and the test for a colour that is set.
#pragma once
#include <cstdint>

#include "Platform/win/win_defs.h"

namespace tab_rack_detail {

constexpr LRESULT HANDLED = 0x20000000;

// Style bits: the tabs hang below the line, the menus are off, a button is
// held down.
constexpr uint32_t RACK_TABS_HANG = 0x100000;
constexpr uint32_t RACK_MENUS_OFF = 0x100;
constexpr uint32_t RACK_BUTTON_HELD = 0x10000;

// The index's border along its right edge, which a drag moves to set its
// width.
constexpr int BORDER = 5;

// A theme colour with a top byte keeps the default.
inline bool is_colour(COLORREF c) { return (c & 0xFF000000u) == 0; }

}  // namespace tab_rack_detail
