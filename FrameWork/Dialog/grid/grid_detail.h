// What the grid's sources share beyond its header: the state bits of a
// press on the sheet, the text alignments its painters set, the size of a
// cell list's scroll bar, and the key and point tests of its input handlers.
#pragma once
#include <cstdint>

#include "Platform/win/input.h"
#include "Platform/win/win_defs.h"

namespace grid_detail {

// state_flags: a button went down on the sheet, and the selection changed
// since.
constexpr uint32_t SHEET_PRESS = 0x1000, SELECTION_CHANGED = 0x2000;

// Text alignments as gdi_object::text_set_align takes them.
constexpr int TA_LEFT_ = 0, TA_RIGHT_ = 2, TA_CENTER_ = 6;

// A cell list's scroll bar: its width, and the height of its arrows and
// thumb.
constexpr int LIST_BAR = 13;

// The key is down now.
inline bool key(int virtual_key) { return (win::GetKeyState(virtual_key) & 0x8000) != 0; }

// The point lies in the rectangle, its right and bottom edges excluded.
inline bool holds(const win::RECT& r, const win::POINT& p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace grid_detail
