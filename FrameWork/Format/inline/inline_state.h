// Inside the inline style tool: the values its dialogs and style commands
// remember for the rest of the process.
#pragma once
#include <cstddef>
#include <cstdint>

class css_font_page;

namespace inline_state {

// The block of values the font page edits.
struct font_values_s {
  bool kept = false;
  char color[64] = "";
  char font_family[128] = "";
  uint32_t font_size = 0xFFFFFFFFu, font_style = 0xFFFFFFFFu, font_variant = 0xFFFFFFFFu,
           font_weight = 0xFFFFFFFFu, decoration_line = 0xFFFFFFFFu;
  char decoration_color[64] = "";
  uint32_t decoration_style = 0xFFFFFFFFu, text_transform = 0xFFFFFFFFu, vertical_align = 0xFFFFFFFFu;
};

struct last_used_s {
  font_values_s base_font, element_font, style_font;
  char color[64] = "", face[128] = "", highlight[64] = "", size[64] = "";
};
last_used_s& last_used();

// How much of the blocks' first readings a style command keeps for writing
// them (inline_tokens::KEPT_READINGS_BYTES unless changed); blocks past it
// are read again.
size_t& kept_readings_bound();

// Whether a style command reads each block as its walk collects it (and
// the walk goes on after what that reading took), else after the walk
// (true unless changed: the tests compare the two).
bool& reads_blocks_in_walk();

void keep_font_values(const css_font_page& page, font_values_s* into);
void give_font_values(const font_values_s& from, css_font_page* page);

}  // namespace inline_state
