// The page view's default tables: the 80 display colours and the symbols of
// the extra markers the painters draw.
#include <cstring>

#include "FrameWork/PageControl/view/page_control.h"

namespace {

// Fills caller-owned structures with start values from constant tables and keeps no state of its
// own. The colour table is sparse, pairing an index with a value, while the marker table is dense
// and follows slot order.
struct default_color_entry {
  int entry;
  uint32_t value;
};

// Entries not listed are 0.
constexpr default_color_entry default_display_color_table[] = {
    {0, 1},         {1, 0xFFFFFF},  {2, 0xF4F4F4},  {3, 0x008000},  {4, 0xBFAB50},  {5, 0x80E080},  {6, 0xE8F0E8},
    {7, 0xF4FFF4},  {8, 0xE0E0FF},  {9, 0x00FFFF},  {10, 0xC2E1C3}, {11, 0xE0E0E0}, {12, 0xC04040}, {13, 0x7F7F7F},
    {14, 0xB4B4B4}, {16, 0x0000E0}, {17, 0xC0C0C0}, {18, 0xF8F8F8}, {21, 0x0000E0}, {22, 0xFF0000}, {23, 0x0000C0},
    {24, 0xFF2020}, {26, 0x0000A0}, {27, 0x606060}, {31, 0x202020}, {32, 0xFF4040}, {33, 0x000080}, {34, 0xC00000},
    {35, 0x0000C0}, {41, 0xD9D9D9}, {42, 0xFCD3BA}, {44, 0x404040}, {45, 0xFFFFFF}, {46, 0x0000C0}, {47, 0xC0C0C0},
    {48, 0x404040}, {51, 0xFFFF00}, {55, 0xC0C0C0}, {56, 0x404040}, {57, 0x808080}, {58, 0x404040}, {61, 0xE0C0C0},
    {62, 0xE0A0A0}, {63, 0xFCBA92}, {64, 0xFCBA92}, {71, 0x008000}, {72, 0xFFFFFF}, {73, 0x24F7FA}, {74, 0x00C000},
    {75, 0x55E3F8}, {76, 0x5030FF},
};

// A code's position here is its slot number, so reordering the list moves markers between slots.
constexpr uint16_t extra_marker_codes[PC_EXTRA_MARKER_COUNT] = {88,  139, 140, 141, 142, 143, 144, 145,
                                                                 146, 147, 148, 149, 176, 177, 178};

// The set top byte keeps this apart from every value in the colour table, including 0.
constexpr uint32_t NO_COLOR = 0xFF000000u;

}  // namespace

void pc_options_s::default_display_colors(uint32_t* colors) {
  // Clearing comes first because the table has gaps, such as 15 and 19, that would otherwise keep
  // old contents.
  std::memset(colors, 0, sizeof(uint32_t) * PC_COLOR_COUNT);
  // Indexes are not checked, so each listed entry must stay below PC_COLOR_COUNT.
  for (const default_color_entry& each : default_display_color_table) colors[each.entry] = each.value;
}

void page_control::default_extra_markers(pc_extra_markers_s* markers) {
  markers->counters[0] = markers->counters[1] = 0;
  for (int slot = 0; slot < PC_EXTRA_MARKER_COUNT; slot++) markers->slots[slot] = {extra_marker_codes[slot], NO_COLOR};
}
