// What the painters' sources share: the page view's paint state, the
// library's painting texts, the paint-list collection, the overlays, the
// object selection, the shared image cache and the glyph codes of the
// symbol faces.
#pragma once
#include <cstdint>

#include "FrameWork/PageControl/paint/paint_records.h"
#include "Platform/win/win_defs.h"

class image_cache;
class page_control;

constexpr int PC_MSG_RENDERING_ERROR = 5181;

namespace pc_paint {

// The view's paint state, made on first use.
pc_paint_state& state(page_control* view);
// The text of one of the painters' messages ("" for an unknown id).
const char* text(int id);

int collect_paint_list(page_control* view, int32_t range_start, int32_t range_end);
void paint_overlays(page_control* view);

// The object selection of a selectable object after it is drawn: its grip
// regions cleared, its frame and grips, or its box inverted.
int apply_object_selection(page_control* view, const mouse_region_s& region, win::RECT box);
// Inverts a rectangle given in logical units.
void invert_rect(page_control* view, win::RECT r);

// A position or length summed in 64 bits, held in the logical range the
// drawing takes.
constexpr int32_t PAINT_LOGICAL_LIMIT = 0x3FFFFFFF;
inline int32_t logical(int64_t value) {
  return static_cast<int32_t>(value < -PAINT_LOGICAL_LIMIT ? -PAINT_LOGICAL_LIMIT
                              : value > PAINT_LOGICAL_LIMIT ? PAINT_LOGICAL_LIMIT
                                                            : value);
}

// The page library's shared image cache, which images are drawn from.
image_cache& images();

// The Unicode character drawn for a code of the symbol faces (Wingdings
// and the enlarged companion), 0 for a code without one.
char16_t symbol_glyph(uint16_t code);

}  // namespace pc_paint
