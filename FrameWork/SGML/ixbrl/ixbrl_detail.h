// Inside the Inline XBRL support: the position tests and the white space of
// tags that its commit, content, edit and mapping sources share.
#pragma once

#include "FrameWork/Support/strings/text_find.h"

namespace ixbrl_detail {

// (x1, y1) lies before (x2, y2): on an earlier line, or to the left on the
// same one.
inline bool before(int x1, int y1, int x2, int y2) { return y1 < y2 || (y1 == y2 && x1 < x2); }

// An area never set: all four positions 0.
inline bool is_zero_area(const edit_area_s& a) {
  return a.start_x == 0 && a.start_y == 0 && a.end_x == 0 && a.end_y == 0;
}

// White space inside a tag.
inline bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

}  // namespace ixbrl_detail
