// The colour select control's tables: the forty standard colours, the
// sixteen HTML colours that first fill the recent colours, and the
// process-wide recent table with its one way of adding to it.
#include <cstdio>
#include <cstring>

#include "FrameWork/Dialog/controls/color_select.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Supplies palette data in COLORREF order, where red is the low byte, and keeps the recent table
// that controls in the process share. `rgb` lets the tables be written as web hex: 0x993300
// becomes 0x003399. The recent table starts out zeroed, is seeded from the HTML colours when a
// control is constructed, and afterwards changes through `add_to_history`, which pushes new
// colours in at the front. Controls copy from both tables, so they depend on the entry counts and
// on the layout of `csc_color_s`.
constexpr uint32_t rgb(uint32_t hex) { return ((hex >> 16) & 0xFF) | (hex & 0xFF00) | ((hex & 0xFF) << 16); }

// The descriptions are kept exactly as users have always seen them.
const csc_color_s standard[color_select::STANDARD_COUNT] = {
    {rgb(0x000000), "Black", "MS Black (web: Black, #000000)"},
    {rgb(0x993300), "", "MS Brown (#993300"},
    {rgb(0x333300), "", "MS Olive Green (#333300)"},
    {rgb(0x003300), "", "MS Dark Green (#003300)"},
    {rgb(0x003366), "", "MS Dark Teal (#003366)"},
    {rgb(0x000080), "Navy", "MS Dark Blue (web: Navy, #000080)"},
    {rgb(0x333399), "", "MS Indigo (#333399)"},
    {rgb(0x333333), "", "MS Gray 80% (#333333)"},
    {rgb(0x800000), "Maroon", "MS Dark Red (web: Maroon, 800000)"},
    {rgb(0xFF6600), "", "MS Orange (#FF6600)"},
    {rgb(0x808000), "Olive", "MS Dark Yellow (web: Olive, #808000)"},
    {rgb(0x008000), "Green", "MS Green (web: Green, #008000)"},
    {rgb(0x008080), "Teal", "MS Teal (web: Teal, #008080)"},
    {rgb(0x0000FF), "Blue", "MS Blue (web, Blue, #0000FF)"},
    {rgb(0x666699), "", "MS Blue Gray (#666699)"},
    {rgb(0x808080), "Gray", "MS Gray 50% (web: Gray, #808080)"},
    {rgb(0xFF0000), "Red", "MS Red (web: Red, #FF0000)"},
    {rgb(0xFF9900), "", "MS Light Orange (#FF9900)"},
    {rgb(0x99CC00), "", "MS Lime (#99CC00)"},
    {rgb(0x339966), "", "MS Sea Green (#339966)"},
    {rgb(0x33CCCC), "", "MS Aqua (#33CCCC)"},
    {rgb(0x3265FF), "", "MS Light Blue (#3265FF)"},
    {rgb(0x800080), "Purple", "MS Violet (web: Purple, #800080)"},
    {rgb(0x999999), "", "MS Gray 40% (#999999)"},
    {rgb(0xFF00FF), "Fuchsia", "MS Pink (web: Fuchsia #FF00FF"},
    {rgb(0xFFCC00), "", "MS Gold (#FFCC00)"},
    {rgb(0xFFFF00), "Yellow", "MS Yellow (web: Yellow, #FFFF00)"},
    {rgb(0x00FF00), "Lime", "MS Bright Green (web: Lime, #00FF00"},
    {rgb(0x00FFFF), "Aqua", "MS Turquoise (web: Aqua, #00FFFF)"},
    {rgb(0x00CCFF), "", "MS Sky Blue (#00CCFF)"},
    {rgb(0x993366), "", "MS Plum (#993366)"},
    {rgb(0xC0C0C0), "Silver", "MS Gray 25% (web: Silver, #C0C0C0"},
    {rgb(0xFF99CC), "", "MS Rose (#FF99CC)"},
    {rgb(0xFFCC99), "", "MS Tan (#FFCC99)"},
    {rgb(0xFFFF99), "", "MS Light Yellow (#FFFF99)"},
    {rgb(0xCCFFCC), "", "MS Light Green (#CCFFCC)"},
    {rgb(0xCCFFFF), "", "MS Light Turquoise (#CCFFFF)"},
    {rgb(0x99CCFF), "", "MS Pale Blue (#99CCFF)"},
    {rgb(0xCC99FF), "", "MS Lavender (#CC99FF)"},
    {rgb(0xFFFFFF), "White", "MS White (web: White, #FFFFFF)"},
};

// The order matters: the first eight entries, Black to White, are the ones that added colours push
// out, with White going first. The count must stay equal to that of `recent`, since the whole
// array is copied over it.
const csc_color_s html[color_select::RECENT_COUNT] = {
    {rgb(0x000000), "Black", "HTML Black (#000000)"},   {rgb(0x008000), "Green", "HTML Green (#008000)"},
    {rgb(0x808080), "Gray", "HTML Gray (#808080)"},     {rgb(0xFF0000), "Red", "HTML Red (#FF0000)"},
    {rgb(0x000080), "Navy", "HTML Navy (#000080)"},     {rgb(0x0000FF), "Blue", "HTML Blue (#0000FF)"},
    {rgb(0xFFFF00), "Yellow", "HTML Yellow (#FFFF00)"}, {rgb(0xFFFFFF), "White", "HTML White (#FFFFFF)"},
    {rgb(0xC0C0C0), "Silver", "HTML Silver (#C0C0C0)"}, {rgb(0x808000), "Olive", "HTML Olive (#808000)"},
    {rgb(0x00FF00), "Lime", "HTML Lime (#00FF00)"},     {rgb(0x800000), "Maroon", "HTML Maroon (#800000)"},
    {rgb(0x800080), "Purple", "HTML Purple (#800080)"}, {rgb(0x008080), "Teal", "HTML Teal (#008080)"},
    {rgb(0xFF00FF), "Fuchsia", "HTML Fuchsia (#FF00FF)"}, {rgb(0x00FFFF), "Aqua", "HTML Aqua (#00FFFF)"},
};

// Touched on the user-interface thread only.
csc_color_s recent[color_select::RECENT_COUNT];

// Only the first eight entries change; the last eight keep Silver to Aqua.
constexpr int CHANGING = 8;

}  // namespace

// Points to 40 constant entries that live as long as the process; the position in the table plus 5
// is the slot in a control.
const csc_color_s* color_select::standard_colors() { return standard; }

// Hands out the shared table itself, not a copy, so a write through this pointer is seen by every
// later reader.
csc_color_s* color_select::recent_colors() { return recent; }

// Entry 0's description serves as the "already filled" mark. Each new control can therefore call
// this without wiping the colours added since the first one.
void color_select::fill_recent_colors() {
  if (recent[0].description[0] == 0) std::memcpy(recent, html, sizeof recent);
}

int color_select::add_to_history(uint32_t color, const char* name) {
  // Turns away the special codes, such as 0xFE000000 for automatic, so that the table holds plain
  // colours only.
  if (color & 0xFF000000u) return ERROR_RANGE;
  // A colour already present keeps its place and is not moved to the front. Only the changing half
  // is compared, so Silver, fixed at index 8, can still be added and then appears twice. The
  // description test keeps a zeroed entry from passing for black.
  for (int i = 0; i < CHANGING; ++i)
    if (recent[i].description[0] != 0 && recent[i].color == color) return 1;
  // Moves entries 0 to 6 up by one and so discards entry 7; the fixed half from index 8 is not
  // reached. The two ranges overlap, which `memmove` allows and `memcpy` does not.
  std::memmove(&recent[1], &recent[0], sizeof(csc_color_s) * (CHANGING - 1));
  csc_color_s& first = recent[0];
  first = csc_color_s{};
  first.color = color;
  // The given name is stored as the description, and the `name` field stays empty. Without one, a
  // text is built from the low byte upwards, so 0x003399 reads "Recent (#993300)". Either way the
  // description is not empty, which the duplicate test and `fill_recent_colors` rely on.
  if (name && *name)
    std::snprintf(first.description, sizeof first.description, "%s", name);
  else
    std::snprintf(first.description, sizeof first.description, "Recent (#%02X%02X%02X)", color & 0xFF,
                  (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  return 2;
}
