// Inside the drawing code: the records behind pen, brush, bitmap, region,
// font and DC handles, and the coordinate and clipping state of a DC.
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "Platform/win/gdi.h"
#include "Platform/win/handles.h"

namespace win::detail {

// A bitmap header is often read in place inside a packed DIB or a bitmap
// file, where it is not aligned: it is copied in and out, never referenced.
inline BITMAPINFOHEADER dib_header(const BITMAPINFO* info) {
  BITMAPINFOHEADER h;
  std::memcpy(&h, info, sizeof h);
  return h;
}
inline void set_dib_header(BITMAPINFO* info, const BITMAPINFOHEADER& h) { std::memcpy(info, &h, sizeof h); }

// The memory a DIB section hands its caller. A 32-bit top-down section hands
// out the record's own pixels; any other layout (24 bits per pixel, rows
// bottom-up, padded to four bytes) keeps its own bytes, read into the pixels
// when a drawing call first takes the bitmap and written back when the last
// one lets it go (see find_bitmap).
struct dib_section_memory {
  int bits_per_pixel = 32;
  bool bottom_up = false;
  size_t stride = 0;                // bytes per row
  std::unique_ptr<uint8_t[]> bytes;  // null when the pixels are the memory
  int users = 0;                    // drawing calls holding the bitmap
};

// Bitmap pixels are held in vectors whose resize() leaves new words as the
// memory comes; only a maker that writes every pixel before the bitmap is
// read grows them that way. assign(), copies and insert fill as usual.
// A big picture's memory comes in huge pages where the system gives them,
// so that writing it faults once a few megabytes rather than once a page.
void* allocate_pixel_memory(size_t bytes);
void release_pixel_memory(void* memory, size_t bytes) noexcept;

template <typename T>
struct pixel_allocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = pixel_allocator<U>;
  };
  pixel_allocator() = default;
  template <typename U>
  pixel_allocator(const pixel_allocator<U>&) noexcept {}
  T* allocate(size_t count) {
    if (count > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(allocate_pixel_memory(count * sizeof(T)));
  }
  void deallocate(T* memory, size_t count) noexcept { release_pixel_memory(memory, count * sizeof(T)); }
  template <typename U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <typename U, typename... Arguments>
  void construct(U* at, Arguments&&... arguments) {
    ::new (static_cast<void*>(at)) U(std::forward<Arguments>(arguments)...);
  }
};
using pixel_words = std::vector<uint32_t, pixel_allocator<uint32_t>>;

// Pixels are 0xAARRGGBB words, rows top to bottom (the DIB's memory layout
// of a top-down 32-bit bitmap). One-bit bitmaps keep the same words, holding
// only black and white, and follow the monochrome conversion rules in blits.
struct bitmap_record : handle_object {
  int width = 0;
  int height = 0;
  int bits_per_pixel = 32;
  pixel_words pixels;
  bool stock = false;
  int selected = 0;  // DCs holding it
  std::shared_ptr<dib_section_memory> section;  // DIB sections only
  uint32_t* data() { return pixels.data(); }
};

struct pen_record : handle_object {
  UINT style = PS_SOLID;  // the dash style that drawing uses
  int width = 1;          // at least 1 for drawing
  COLORREF color = 0;
  bool stock = false;
  int given_width = 1;          // as created (0 for a one-pixel pen)
  bool extended = false;        // made by ExtCreatePen
  UINT extended_style = 0;      // its whole style
};

struct brush_record : handle_object {
  UINT style = BS_SOLID;  // hatched brushes keep their style and are drawn solid
  COLORREF color = 0;
  uintptr_t hatch = 0;
  std::shared_ptr<bitmap_record> pattern;
  HBITMAP pattern_handle = nullptr;
  bool stock = false;
};

struct region_record : handle_object {
  std::vector<RECT> rects;  // disjoint, non-empty
  // A region that is no union of rectangles: exact polygons whose interiors
  // do not overlap (holes run the other way round), `rects` then unused.
  bool polygonal = false;
  std::vector<std::vector<POINT>> polygons;
};

struct font_record : handle_object {
  LOGFONTA logfont{};
  bool stock = false;
};

struct dc_state {
  HGDIOBJ pen = nullptr;
  HGDIOBJ brush = nullptr;
  HGDIOBJ font = nullptr;
  HGDIOBJ bitmap = nullptr;
  COLORREF text_color = 0;
  COLORREF bk_color = 0xFFFFFF;
  COLORREF dc_brush_color = 0xFFFFFF;
  COLORREF dc_pen_color = 0;
  int bk_mode = OPAQUE;
  int rop2 = R2_COPYPEN;
  UINT text_align = 0;
  POINT position{0, 0};
  int map_mode = MM_TEXT;
  POINT viewport_org{0, 0};
  POINT window_org{0, 0};
  SIZE viewport_ext{1, 1};
  SIZE window_ext{1, 1};
  int graphics_mode = GM_COMPATIBLE;
  int poly_fill_mode = ALTERNATE;
  int stretch_mode = BLACKONWHITE;
  XFORM world{1, 0, 0, 1, 0, 0};
  bool has_clip = false;
  std::vector<RECT> clip;  // in device coordinates
};

enum class dc_kind { memory, window, measuring, metafile };

// A path: figures of device points, recorded between BeginPath and EndPath.
struct path_figure {
  std::vector<POINT> points;
  bool closed = false;
};
struct path_record {
  bool open = false;   // recording
  bool ready = false;  // ended, waiting to be filled, stroked or made a clip
  std::vector<path_figure> figures;
  void clear() { open = ready = false, figures.clear(); }
};

// Device capabilities a DC answers instead of the screen's: those of a
// printer, or of the reference device a metafile DC was made for.
struct device_caps_s {
  struct entry {
    int index, value;
  };
  std::vector<entry> entries;
  int get(int index) const {
    for (const entry& e : entries)
      if (e.index == index) return e.value;
    return 0;
  }
  void set(int index, int value) {
    for (entry& e : entries)
      if (e.index == index) {
        e.value = value;
        return;
      }
    entries.push_back(entry{index, value});
  }
};

struct dc_record : handle_object {
  dc_kind kind = dc_kind::memory;
  HWND hwnd = nullptr;
  POINT window_offset{0, 0};  // a child window's place in its top-level surface
  RECT window_clip{};         // the window's client area on that surface
  // The part of window_clip that siblings above the window leave visible,
  // when any cover it (sibling_covered).
  bool sibling_covered = false;
  std::vector<RECT> window_visible;
  dc_state state;
  std::vector<dc_state> saved;
  path_record path;
  std::shared_ptr<const device_caps_s> caps;  // null: the screen's
};

std::shared_ptr<dc_record> find_dc(HDC hdc);
// A DC that only measures (the screen's, a printer's).
HDC add_measuring_dc();
// A deleted printer DC leaves its print job (printing.cpp).
void forget_printer_dc(HDC hdc);
std::shared_ptr<bitmap_record> find_bitmap(HGDIOBJ handle);
std::shared_ptr<bitmap_record> dc_bitmap(dc_record& dc);
std::shared_ptr<font_record> dc_font(dc_record& dc);

// Logical to device coordinates of a DC (map mode, origins, world
// transform), in the pixels of the DC's bitmap or surface.
POINT to_device(const dc_record& dc, int x, int y);
// The rectangle of two logical corners in device pixels, ordered.
RECT to_device_rect(const dc_record& dc, int left, int top, int right, int bottom);
// A length in logical units along x or y as device pixels.
int device_length_x(const dc_state& state, int length);
int device_length_y(const dc_state& state, int length);

// The pixel area a DC may touch, in its bitmap's coordinates: the bitmap,
// the window's client area and the clip rectangles.
std::vector<RECT> drawable_area(dc_record& dc, const bitmap_record& target);
// a less b, as disjoint rectangles.
std::vector<RECT> rects_minus(const std::vector<RECT>& a, const std::vector<RECT>& b);

// The path being recorded on a DC, or null when the DC draws.
path_record* recording_path(dc_record& dc);
// Adds a device point to the recording path: a new figure when `start`.
void path_add(path_record& path, POINT device, bool start);

// Drawing in device pixels with the DC's pen and brush, for the shapes that
// are built from point lists (paths, curves, rounded rectangles, arcs).
// The pixels inside closed figures (ALTERNATE or WINDING) as one-row
// rectangles, for rows from top_limit to bottom_limit.
std::vector<RECT> figure_spans(const std::vector<std::vector<POINT>>& figures, int fill_mode, int top_limit,
                               int bottom_limit);
// The outline of the ellipse in a device rectangle, counter-clockwise.
std::vector<POINT> ellipse_outline(const RECT& device);
// A region handle owning the given disjoint rectangles.
HRGN make_region(std::vector<RECT> rects);
// The disjoint rectangles of a region (a polygon region as its pixel rows);
// false for a stale handle.
bool region_rects(HRGN region, std::vector<RECT>* out);
void fill_device_figures(HDC hdc, const std::vector<std::vector<POINT>>& figures, int fill_mode);
void stroke_device_points(HDC hdc, const std::vector<POINT>& points, bool closed);

inline uint32_t to_pixel(COLORREF c) {
  return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF to_colorref(uint32_t p) { return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16); }

}  // namespace win::detail
