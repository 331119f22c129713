// The aggregate record `css_aggregate_s` of the CSS property dialogs: one
// text per property folded over the elements of a selection (the common
// value, "(default)" or "(mixed)"), or preset values in set mode.
#pragma once
#include <cstdint>

// css_property_s::flags.
constexpr uint32_t CSS_PROPERTY_PRESET = 0x1;  // preset, or to be replaced by the next value
constexpr uint32_t CSS_PROPERTY_MIXED = 0x2;

// css_aggregate_s::mode.
constexpr uint8_t CSS_AGGREGATE_SET_MODE = 0x1;

constexpr int CSS_AGGREGATE_PROPERTIES = 116;
constexpr int CSS_AGGREGATE_POOL_SIZE = 4096;
// Indexes of the border sides' first property (colour, style, width follow).
constexpr int CSS_AGGREGATE_BORDER_TOP = 23;
constexpr int CSS_AGGREGATE_BORDER_RIGHT = 26;
constexpr int CSS_AGGREGATE_BORDER_BOTTOM = 29;
constexpr int CSS_AGGREGATE_BORDER_LEFT = 32;

struct css_property_s {
  char* value;  // the text, a marker, or null when nothing was seen yet
  uint32_t flags;
};

struct css_aggregate_s {
  css_property_s properties[CSS_AGGREGATE_PROPERTIES];
  // Bytes of pool_buffer in use: the texts are stored there one after the
  // other and never moved.
  int32_t pool_used;
  char pool_buffer[CSS_AGGREGATE_POOL_SIZE];
  // The marker texts in the pool; a value holds a marker when it is one of
  // these addresses.
  char* default_marker;
  char* mixed_marker;
  uint8_t mode;
};

// One border side: colour, style and width in the aggregate's order.
struct css_border_side_s {
  css_property_s color;
  css_property_s style;
  css_property_s width;
};

// The property names in the aggregate's order.
extern const char* const css_aggregate_property_names[CSS_AGGREGATE_PROPERTIES];

// The side starting at a border index of the aggregate.
inline css_border_side_s* css_aggregate_side(css_aggregate_s* aggregate, int first) {
  return reinterpret_cast<css_border_side_s*>(&aggregate->properties[first]);
}
