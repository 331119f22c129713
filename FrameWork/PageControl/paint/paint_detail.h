// What the painters' sources share: the page view's paint state, the
// library's painting texts, the paint-list collection, the overlays, the
// object selection, the shared image cache and the glyph codes of the
// symbol faces.
#pragma once
#include <cstdint>

#include "FrameWork/PageControl/paint/paint_records.h"
#include "Platform/win/gdi.h"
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
// The window's height in page units: its rows at the pixel size x100, so
// that at zooms with a fractional pixel size (3.75 at 400 %) the overlays
// still reach the bottom row.
int32_t window_height_lu(const page_control* view);
// The sidebar of a paint: its width in page units and its rows made ready
// and cleared when the Sidebar option shows it, else left unused. 0 or the
// memory error.
int sidebar_set_up(page_control* view);

// The object selection of a selectable object after it is drawn: its grip
// regions cleared, its frame and grips, or its box inverted.
int apply_object_selection(page_control* view, const mouse_region_s& region, win::RECT box);
// Inverts a rectangle given in logical units.
void invert_rect(page_control* view, win::RECT r);
// The painters' shapes: each reported to the drawn-shape hook (tests).
void record_shape(page_control* view, char kind, const win::RECT& r);
void fill_shape(page_control* view, win::RECT r, uint32_t color);
// A filled polygon without outline; its bounds are reported as kind 'p'.
void fill_polygon(page_control* view, win::POINT* points, int count, uint32_t color);

// A position or length summed in 64 bits, held in the logical range the
// drawing takes.
constexpr int32_t PAINT_LOGICAL_LIMIT = 0x3FFFFFFF;
inline int32_t logical(int64_t value) {
  return static_cast<int32_t>(value < -PAINT_LOGICAL_LIMIT ? -PAINT_LOGICAL_LIMIT
                              : value > PAINT_LOGICAL_LIMIT ? PAINT_LOGICAL_LIMIT
                                                            : value);
}

// The paint DC in plain device pixels (MM_TEXT, origins at 0) until the
// holder goes, when the paint's mapping comes back.
class device_pixels {
 public:
  explicit device_pixels(win::HDC dc) : dc_(dc), saved_(win::SaveDC(dc)) {
    win::SetMapMode(dc, win::MM_TEXT);
    win::SetWindowOrgEx(dc, 0, 0, nullptr);
    win::SetViewportOrgEx(dc, 0, 0, nullptr);
  }
  ~device_pixels() { win::RestoreDC(dc_, saved_); }
  device_pixels(const device_pixels&) = delete;
  device_pixels& operator=(const device_pixels&) = delete;

 private:
  win::HDC dc_;
  int saved_;
};

// The page library's shared image cache, which images are drawn from.
image_cache& images();

// The Unicode character drawn for a code of the symbol faces (Wingdings
// and the enlarged companion), 0 for a code without one.
char16_t symbol_glyph(uint16_t code);

}  // namespace pc_paint
