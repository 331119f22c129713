// What the page view's sources share: the measure words of the compose
// width (a unit class in the top bits, the number times 100 below).
#pragma once
#include <cstdint>

namespace pc_detail {

constexpr uint32_t PIXEL_MEASURE = 0x40000000;
constexpr uint32_t MEASURE_CLASS_MASK = 0xF8000000u;
constexpr uint32_t MEASURE_NUMBER_MASK = 0x03FFFFFF;

// A measure in pixels, or -1 for a measure of another unit (those wait for
// the SGML layer's conversions).
inline int measure_to_pixels(uint32_t measure) {
  if ((measure & MEASURE_CLASS_MASK) != PIXEL_MEASURE) return -1;
  return static_cast<int>((measure & MEASURE_NUMBER_MASK) / 100);
}

}  // namespace pc_detail

namespace pc_detail {

// What the view marks on the shared compose object: a full compose is
// running, and another view asked for one meanwhile.
constexpr uint32_t COMPOSE_COMPOSING = 0x00800000u;
constexpr uint32_t COMPOSE_RECOMPOSE_REQUEST = 0x01000000u;

// A caret move that follows the object thread across boxes.
constexpr uint32_t MOVE_THROUGH_THREAD = 0x40000;

// invalidate_all flags.
constexpr uint32_t INVALIDATE_RECOMPOSE = 1;
constexpr uint32_t INVALIDATE_RETRY_IMAGES = 2;
constexpr uint32_t INVALIDATE_RESTORE_CARET = 4;
constexpr uint32_t INVALIDATE_NO_CANCEL = 8;
constexpr uint32_t INVALIDATE_CLEAR_ERROR = 16;

// The page view's display options (pc_options_s::display_flags).
constexpr uint32_t DISPLAY_NONE_SHOWN = 0x1;
constexpr uint32_t DISPLAY_UNCODED = 0x8;
constexpr uint32_t DISPLAY_SPACES = 0x40;
constexpr uint32_t DISPLAY_REVISIONS = 0x800;

// The document's display flag: shown in a page view.
constexpr uint32_t DOCUMENT_IN_PAGE_VIEW = 0x200;

// Display colour entries of the status texts.
constexpr int COLOR_READY = 31;
constexpr int COLOR_STATUS = 34;

// Messages of the view.
constexpr int MSG_COMPOSE_CANCELLED = 5175;
constexpr int MSG_LINK_NOT_FOUND = 5148;

// The file type of the HTML documents the view makes for itself.
constexpr int HTML_FILE_TYPE = 6401;

}  // namespace pc_detail
