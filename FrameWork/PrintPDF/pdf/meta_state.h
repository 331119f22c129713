// The drawing state a metafile's records set up, kept in their own logical
// units: the object table with the pens, brushes and fonts the records
// create, the selected ones, the colours, the text alignment, the mapping
// mode, and the saved states.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/win/gdi.h"

struct meta_object {
  enum kind_t { none, pen, brush, font } kind = none;
  // Pens.
  uint32_t pen_style = 0;
  int32_t pen_width = 0;
  // Pens and brushes.
  uint32_t color = 0;
  // Brushes.
  uint32_t brush_style = 0;
  uint32_t hatch = 0;
  // Fonts.
  int32_t height = 0;
  int32_t weight = 0;
  bool italic = false, underline = false, strike_out = false;
  uint8_t charset = 0;
  char face[64] = {};
};

struct meta_dc_state {
  uint32_t pen = 0x80000000u | win::BLACK_PEN;
  uint32_t brush = 0x80000000u | win::WHITE_BRUSH;
  uint32_t font = 0x80000000u | win::SYSTEM_FONT;
  uint32_t text_color = 0;
  uint32_t bk_color = 0xFFFFFF;
  int32_t bk_mode = win::OPAQUE;
  uint32_t text_align = 0;
  int32_t map_mode = win::MM_TEXT;
};

class meta_state {
 public:
  void reset();
  // Applies one record's effect on the state (creations, selections,
  // deletions, colours, alignment, mapping mode, saves and restores).
  void apply(const uint8_t* record, uint32_t size);

  // The selected objects; stock objects answer from a table of their own.
  const meta_object& pen() const { return lookup(current.pen); }
  const meta_object& brush() const { return lookup(current.brush); }
  const meta_object& font() const { return lookup(current.font); }
  // The object at a record's handle index (a stock object for 0x8000000n).
  const meta_object& lookup(uint32_t index) const;

  meta_dc_state current;

 private:
  std::vector<meta_object> table_;
  std::vector<meta_dc_state> saved_;
};
