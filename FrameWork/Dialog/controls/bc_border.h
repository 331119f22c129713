// The border record `bc_border_s` of the border controls: one border side
// as the CSS border pages and the style-sheet model hand it to a control.
#pragma once
#include <cstdint>

struct bc_border_s {
  // Border style in the low 16 bits (PK_BORDER_STYLE_ values 0 to 10);
  // -1 when the selection holds different styles.
  uint32_t style;
  uint32_t color;  // COLORREF 0x00BBGGRR
  int32_t width;   // width in twips; 0: the side is not drawn
  uint32_t value;  // the CSS width value word as the page holds it
};
static_assert(sizeof(bc_border_s) == 16, "four 32-bit words");

// Border styles as the controls and the script defines name them.
constexpr int PK_BORDER_STYLE_DEFAULT = 0;
constexpr int PK_BORDER_STYLE_NONE = 1;
constexpr int PK_BORDER_STYLE_HIDDEN = 2;
constexpr int PK_BORDER_STYLE_DOTTED = 3;
constexpr int PK_BORDER_STYLE_DASHED = 4;
constexpr int PK_BORDER_STYLE_SOLID = 5;
constexpr int PK_BORDER_STYLE_DOUBLE = 6;
constexpr int PK_BORDER_STYLE_GROOVE = 7;
constexpr int PK_BORDER_STYLE_RIDGE = 8;
constexpr int PK_BORDER_STYLE_INSET = 9;
constexpr int PK_BORDER_STYLE_OUTSET = 10;
constexpr int PK_BORDER_STYLE__LAST = 10;
