// Page painting: the interpreted page is drawn entry by entry through a
// drawing object on a memory device context, so that image zones can be
// cut out of the painted page. The logical space is twips of a 96-dpi
// screen at 100 percent, y pointing up, the page's lower-left corner at
// (0, - page height).
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "FrameWork/Graphics/draw/gdid2d_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/conversion/pdf_to_html.h"
#include "Platform/win/gdi.h"

namespace {

// A 32-bit bottom-up bitmap file of w x h pixels, its bits zero, and where
// they start (54 bytes in: off the alignment of a 32-bit store).
std::vector<uint8_t> pth_dib_file(int w, int h, size_t* bits_at) {
  constexpr size_t header_at = 14;
  const size_t offset = header_at + sizeof(win::BITMAPINFOHEADER);
  // The vector starts out zeroed, so fields that are not set below, and the pixels, are 0. Rows of
  // 32-bit pixels are a multiple of 4 bytes by themselves and need no padding.
  std::vector<uint8_t> dib(offset + size_t(w) * size_t(h) * 4);
  const uint32_t file_size = uint32_t(dib.size()), bits = uint32_t(offset);
  dib[0] = 'B';
  dib[1] = 'M';
  // The fields of the 14-byte file header are copied in as bytes, because they do not lie on their
  // natural alignment.
  std::memcpy(dib.data() + 2, &file_size, 4);
  std::memcpy(dib.data() + 10, &bits, 4);
  win::BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = w;
  header.biHeight = h;
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = win::BI_RGB;
  std::memcpy(dib.data() + header_at, &header, sizeof header);
  *bits_at = offset;
  return dib;
}


// The largest page bitmap painted: 16,384 pixels a side, 64 million in all.
constexpr int64_t PTH_PAINT_MAX_SIDE = 16384;
// Kept as a 64-bit number, as is the product compared with it, so a large page cannot wrap round
// and pass the test.
constexpr int64_t PTH_PAINT_MAX_PIXELS = 64 * 1024 * 1024;

// A page point in logical units. Coordinates far off the page (a huge
// matrix, a point at 1e30) are held a billion units away, where they still
// lie outside, instead of wrapping round an int.
struct pth_paint_point {
  // A reference, so the rectangle must outlive this object; the painters make one for the length
  // of a call from the rect they were handed.
  const win::RECT& rect;
  int32_t s;
  static int units(double t) { return std::isfinite(t) ? int(std::clamp(t, -1e9, 1e9)) : 0; }
  int x(double v) const { return rect.left + units(double(s) * v); }
  // rect.bottom is minus the page's height: on a page of 15840 twips at 20 a point, y = 0 lands at
  // -15840 and y = 792 at 0, the page's top.
  int y(double v) const { return rect.bottom + units(double(s) * v); }
};

// Adds an entry's segments (move, line, Bézier) to the current figure or
// path.
void pth_paint_segments(gdi_object* target, pdf_html_page* page, const pdf_pi_entry_s* e,
                        const pth_paint_point& at) {
  const int points = page->path_points.acd.pointer ? page->path_points.acd.used : 0;
  for (int p = 0; p < e->data_length; ++p) {
    const int index = e->data_offset + p;
    // An entry that points past the page's path list is drawn up to that point.
    if (index < 0 || index >= points) break;
    const pdf_line_s* segment = page->point(index);
    switch (segment->type) {
      case PDF_LINE_MOVE: target->move_to(at.x(segment->x), at.y(segment->y)); break;
      case PDF_LINE_LINE: target->line_to(at.x(segment->x), at.y(segment->y)); break;
      case PDF_LINE_CURVE: {
        // A Bézier segment holds two control points and its end; it starts at the current
        // position, so segments have to be drawn in their stored order.
        win::POINT curve[3] = {{at.x(segment->x1), at.y(segment->y1)},
                               {at.x(segment->x2), at.y(segment->y2)},
                               {at.x(segment->x), at.y(segment->y)}};
        target->poly_bezier_to(curve, 3);
        break;
      }
      default: break;
    }
  }
}

// The device pixels an entry's segments can touch (with a margin for the
// pen, in logical units), within the target; empty when none.
win::RECT pth_segments_box(gdi_object* target, pdf_html_page* page, const pdf_pi_entry_s* e,
                           const pth_paint_point& at, int64_t margin) {
  const int points = page->path_points.acd.pointer ? page->path_points.acd.used : 0;
  int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
  auto take = [&](double x, double y) {
    const int64_t lx = at.x(x), ly = at.y(y);
    left = std::min(left, lx), right = std::max(right, lx);
    top = std::min(top, ly), bottom = std::max(bottom, ly);
  };
  for (int p = 0; p < e->data_length; ++p) {
    const int index = e->data_offset + p;
    if (index < 0 || index >= points) break;
    const pdf_line_s* segment = page->point(index);
    take(segment->x, segment->y);
    // A Bézier curve stays within the hull of its four points, so its control points are enough to
    // bound it without following the curve.
    if (segment->type == PDF_LINE_CURVE) {
      take(segment->x1, segment->y1);
      take(segment->x2, segment->y2);
    }
  }
  // No segment was taken and the starting values are still crossed over; the empty box tells the
  // caller that there is nothing to blend.
  if (left > right) return win::RECT{0, 0, 0, 0};
  // Margin and corners are held in ranges whose sums fit the int coordinates of a POINT.
  margin = std::clamp<int64_t>(margin, 0, 1000000000);
  auto logical = [](int64_t v) { return int(std::clamp<int64_t>(v, -1500000000, 1500000000)); };
  win::POINT corners[2] = {{logical(left - margin), logical(top - margin)},
                           {logical(right + margin), logical(bottom + margin)}};
  win::LPtoDP(target->hdc, corners, 2);
  // The mapping turns y over, so the corners are put in order again after the conversion. The
  // spare pixels allow for rounding and smoothed edges; a span of 10 to 20 becomes 8 to 23, the
  // right and bottom edges being exclusive.
  win::RECT box{std::min(corners[0].x, corners[1].x) - 2, std::min(corners[0].y, corners[1].y) - 2,
                std::max(corners[0].x, corners[1].x) + 3, std::max(corners[0].y, corners[1].y) + 3};
  box.left = std::clamp<LONG>(box.left, 0, target->width);
  box.right = std::clamp<LONG>(box.right, 0, target->width);
  box.top = std::clamp<LONG>(box.top, 0, target->height);
  box.bottom = std::clamp<LONG>(box.bottom, 0, target->height);
  if (box.right <= box.left || box.bottom <= box.top) return win::RECT{0, 0, 0, 0};
  return box;
}

win::HGDIOBJ pth_stock(int index) { return win::GetStockObject(index); }

}  // namespace

// ---------------------------------------------------------------------------
// Pens and brushes of a page.

int pdf_html_page::get_pen(int style, int width, COLORREF color, int style_count, const DWORD* styles) {
  // Only a style_count of -1 goes through the cache. paint_page_setup_pen passes 0, so its pens
  // come back by way of spare_handle.
  if (style_count == -1) {
    for (int n = 0; n < pen_count; ++n)
      if (pen_keys[n].style == style && pen_keys[n].width == width && pen_keys[n].color == color) return n;
  }
  win::LOGBRUSH brush{win::BS_SOLID, color, 0};
  win::HPEN pen = win::ExtCreatePen(DWORD(style), DWORD(std::max(width, 0)), &brush,
                                    style_count > 0 ? DWORD(style_count) : 0, style_count > 0 ? styles : nullptr);
  if (style_count == -1 && pen_count < 10) {
    pen_handles[pen_count] = pen;
    pen_keys[pen_count] = {style, width, color};
    return pen_count++;
  }
  // A pen that is not cached is handed over in spare_handle with a negative result. The caller
  // takes it, clears the field and deletes the pen after use; one left in the field is deleted by
  // release_paint_objects.
  spare_handle = pen;
  return ERROR_OVERFLOW;
}

int pdf_html_page::get_pen_simple(int width, COLORREF color) {
  // Style -1 marks the simple pens in the shared table, so they are not mistaken for the extended
  // ones that get_pen keeps there.
  for (int n = 0; n < pen_count; ++n)
    if (pen_keys[n].style == -1 && pen_keys[n].width == width && pen_keys[n].color == color) return n;
  win::HPEN pen = win::CreatePen(win::PS_SOLID, width, color);
  if (pen_count < 10) {
    pen_handles[pen_count] = pen;
    pen_keys[pen_count] = {-1, width, color};
    return pen_count++;
  }
  spare_handle = pen;
  return ERROR_OVERFLOW;
}

int pdf_html_page::get_brush(COLORREF color) {
  for (int n = 0; n < brush_count; ++n)
    if (brush_keys[n] == color) return n;
  win::HBRUSH brush = win::CreateSolidBrush(color);
  // Ten brushes are kept; a further colour follows the same spare_handle rule as the pens.
  if (brush_count < 10) {
    brush_handles[brush_count] = brush;
    brush_keys[brush_count] = color;
    return brush_count++;
  }
  spare_handle = brush;
  return ERROR_OVERFLOW;
}

// To be called when none of these handles is still selected into a context: paint_page_contents
// does so after its memory context is deleted.
void pdf_html_page::release_paint_objects() {
  for (int n = 0; n < pen_count; ++n)
    if (pen_handles[n]) win::DeleteObject(pen_handles[n]);
  for (int n = 0; n < brush_count; ++n)
    if (brush_handles[n]) win::DeleteObject(brush_handles[n]);
  pen_count = brush_count = 0;
  if (spare_handle) win::DeleteObject(spare_handle);
  spare_handle = nullptr;
}

void pdf_html_page::release_page_bitmap() {
  if (page_bitmap) win::DeleteObject(page_bitmap);
  page_bitmap = nullptr;
  // The cleared handle makes a second call harmless and lets paint_page_contents paint the page
  // anew.
  page_bitmap_width = page_bitmap_height = 0;
}

// ---------------------------------------------------------------------------
// Mapping.

int pdf_to_html::set_map_mode(win::HDC dc) {
  const int percent = paint_percent > 0 ? paint_percent : 100;
  const int rx = win::GetDeviceCaps(dc, win::LOGPIXELSX), ry = win::GetDeviceCaps(dc, win::LOGPIXELSY);
  win::SetMapMode(dc, win::MM_ISOTROPIC);
  // The device resolution cancels out: at 96 dpi and 100 percent a window of 1440 over a viewport
  // of 96 is 15 units a pixel, and at 375 percent 384 over 96 is 4. The negative y extent makes y
  // point up.
  win::SetWindowExtEx(dc, rx * 1500 / percent, -(ry * 1500 / percent), nullptr);
  win::SetViewportExtEx(dc, rx, ry, nullptr);
  win::POINT point{100, 100};
  // Measured over 100 pixels so that fractions of a twip survive: 1500 stands for 15.00.
  // twips_per_pixel is the whole number, at least 1 because it is used as a divisor.
  win::DPtoLP(dc, &point, 1);
  twips_per_100_pixels = point.x;
  twips_per_pixel = std::max(1, int(point.x / 100));
  return 0;
}

int pdf_to_html::set_map_mode_trans(win::HDC dc) {
  const int percent = paint_percent > 0 ? paint_percent : 100;
  const int rx = win::GetDeviceCaps(dc, win::LOGPIXELSX), ry = win::GetDeviceCaps(dc, win::LOGPIXELSY);
  win::SetMapMode(dc, win::MM_ISOTROPIC);
  // The same scale as set_map_mode with y pointing down. The measured twips per pixel are left
  // alone, so this mapping can be used for a while and replaced again.
  win::SetWindowExtEx(dc, rx * 1500 / percent, ry * 1500 / percent, nullptr);
  win::SetViewportExtEx(dc, rx, ry, nullptr);
  return 0;
}

std::string pdf_to_html::paint_face_name(const char* base_name) {
  // A LOGFONT face name has room for 31 characters and its end mark. The replacement below applies
  // to the bare name alone; a longer name that begins with Courier stays as it is.
  std::string face = base_name ? std::string(base_name).substr(0, 31) : std::string();
  if (face == "Courier") face = "Courier New";
  return face;
}

// ---------------------------------------------------------------------------
// The page.

std::unique_ptr<gdid2d_object> pdf_to_html::paint_make_target() {
  return std::unique_ptr<gdid2d_object>(new (std::nothrow) gdid2d_object);
}

int pdf_to_html::paint_page_contents(int page_index, pdf_html_page* page) {
  if (!page) return ERROR_PARAMETER;
  // A page that holds a bitmap counts as painted. Whoever wants it at another resolution has to
  // release the bitmap first.
  if (page->page_bitmap) return 0;
  // The fonts of the page, for its text: without them every line would be
  // painted in the stock font. A font that cannot be loaded is painted in
  // that font; only a severe error ends the painting.
  if (!fonts_table) {
    fonts_table = &fonts;
    fonts.acd.flags |= MEM_SILENT;
  }
  // Only codes with both top bits set end the painting; for others it goes on with the fonts there
  // are.
  if (store && page_index >= 0 && page_index < page_count())
    if (const int result = load_fonts_on_page(page_index); uint32_t(result) >= 0xC0000000u) return result;
  twips_per_point = page->scale > 0 ? page->scale : 20;
  const int64_t width = int64_t(page->page_box.right) - page->page_box.left;
  const int64_t height = int64_t(page->page_box.top) - page->page_box.bottom;
  if (width <= 0 || height <= 0) return ERROR_EOD;
  // Logical page rectangle: top at 0, bottom at minus the height. The helpers add their offsets to
  // rect.left and rect.bottom.
  const win::RECT rect{0, 0, int(width), int(-height)};

  win::HDC screen = win::GetDC(nullptr);
  win::HDC memory = win::CreateCompatibleDC(screen);
  if (!memory) {
    win::ReleaseDC(nullptr, screen);
    return ERROR_MEMORY;
  }
  // Must come before the pixel sizes are worked out, as it sets twips_per_pixel. A page of 12240
  // by 15840 twips then makes 816 by 1056 pixels at 15 twips.
  set_map_mode(memory);
  const int64_t pw = width / twips_per_pixel, ph = height / twips_per_pixel;
  win::HBITMAP bitmap = nullptr;
  // Made to match the screen and not the memory context, which starts with a monochrome bitmap of
  // one pixel and would give a monochrome page. Outside the limits the handle stays null and is
  // reported as lack of memory.
  if (pw > 0 && ph > 0 && pw <= PTH_PAINT_MAX_SIDE && ph <= PTH_PAINT_MAX_SIDE && pw * ph <= PTH_PAINT_MAX_PIXELS)
    bitmap = win::CreateCompatibleBitmap(screen, int(pw), int(ph));
  win::ReleaseDC(nullptr, screen);
  if (!bitmap) {
    win::DeleteDC(memory);
    return ERROR_MEMORY;
  }
  win::HGDIOBJ old_bitmap = win::SelectObject(memory, bitmap);
  // From here the page owns the bitmap, so a later failure deselects it and calls
  // release_page_bitmap.
  page->page_bitmap = bitmap;
  page->page_bitmap_width = int(pw);
  page->page_bitmap_height = int(ph);

  std::unique_ptr<gdid2d_object> made = paint_make_target();
  if (!made) {
    win::SelectObject(memory, old_bitmap);
    win::DeleteDC(memory);
    page->release_page_bitmap();
    return ERROR_MEMORY;
  }
  gdid2d_object& painter = *made;
  painter.set_up_dc(memory, int(pw), int(ph));
  set_map_mode(memory);
  // Kept and put back at the end, as the painter is local to this call and the member would
  // otherwise point at a destroyed object.
  gdi_object* previous = paint_target;
  paint_target = &painter;
  // Each painting has a new device context: no clip is in force yet.
  clip_state = -1;
  transform_active = 0;

  {
    // Rectangle draws an outline too. While exporting it is white, so that no black frame shows in
    // the pictures cut from the page.
    win::HGDIOBJ old_pen = win::SelectObject(memory, pth_stock(page->exporting ? win::WHITE_PEN : win::BLACK_PEN));
    win::HGDIOBJ old_brush = win::SelectObject(memory, pth_stock(win::WHITE_BRUSH));
    win::Rectangle(memory, rect.left, rect.top, rect.right, rect.bottom);
    win::SelectObject(memory, old_brush);
    win::SelectObject(memory, old_pen);
  }

  for (int n = 0; n < page->entry_count(); ++n) {
    const pdf_pi_entry_s* e = page->entry(n);
    // Masks are not drawn on their own; paint_page_image reads them through the picture they
    // belong to.
    if (e->kind > PDF_PI_SHADE || e->kind == PDF_PI_MASK) continue;
    // Clip and transform are set for each entry before it is drawn, since the painters below take
    // both as being in force.
    paint_page_setup_clip(page, rect, n);
    paint_page_setup_transform(page, n);
    switch (e->kind) {
      case PDF_PI_TEXT:
      case PDF_PI_TEXT_RUN: paint_page_text(page, rect, n); break;
      case PDF_PI_STROKE: paint_page_line(page, rect, n); break;
      case PDF_PI_FILL:
      case PDF_PI_FILL_STROKE:
      case PDF_PI_FILL_EO:
      case PDF_PI_FILL_STROKE_EO: paint_page_shape(page, rect, n, false); break;
      case PDF_PI_IMAGE:
      case PDF_PI_IMAGE_NOT_DECODED:
      case PDF_PI_IMAGE_FAILED:
      case PDF_PI_STENCIL: paint_page_image(page, rect, n); break;
      // The result is kept for reading later, but a shading that fails does not stop the entries
      // after it, and neither does any other entry's result.
      case PDF_PI_SHADE: last_shade_result = paint_page_shade(page, rect, n); break;
      default: break;
    }
  }

  painter.set_advanced_mode(0);
  painter.set_clip_rect(nullptr);
  // The drawing is finished while the bitmap is still selected into the context; after that the
  // bitmap can be taken out and the context deleted.
  painter.finish_paint();
  paint_target = previous;
  win::SelectObject(memory, old_bitmap);
  win::DeleteDC(memory);
  page->release_paint_objects();
  paint_release_fonts();
  return 0;
}

int pdf_to_html::paint_page_setup_clip(pdf_html_page* page, const win::RECT& rect, int entry) {
  const pdf_pi_entry_s* e = page->entry(entry);
  const int index = e->state.clip_index;
  // Entries that share a clip leave it in force. A painter that has disturbed the clip writes -2
  // to clip_state, which equals neither a clip's index nor -1, so the next entry sets its clip
  // again.
  if (index == clip_state) return 0;
  clip_state = index;
  ++clip_changes;
  gdi_object* target = paint_target;
  if (index < 0 || index >= page->clip_count()) {
    target->set_clip_rect(nullptr);
    return 0;
  }
  const pdf_pi_clip_s* clip = page->clip(index);
  if (clip->region_type == 0 || clip->region_type == PDF_REGION_NONE) {
    target->set_clip_rect(nullptr);
    return 0;
  }
  const int64_t s = twips_per_point;
  if (clip->region_type == PDF_REGION_SIMPLE) {
    // The clip's box is in thousandths of a point: 72500 at 20 twips a point gives 1450 twips. The
    // product is formed in 64 bits before the division.
    win::RECT box{int(rect.left + s * clip->box.left / 1000), int(rect.bottom + s * clip->box.top / 1000),
                  int(rect.left + s * clip->box.right / 1000), int(rect.bottom + s * clip->box.bottom / 1000)};
    target->set_clip_rect(nullptr);
    target->set_clip_rect(&box);
    return 0;
  }
  // A path clip: each group of sub-paths is intersected into the clip with
  // the fill rule of its last segment.
  target->set_clip_rect(nullptr);
  const int count = clip->point_count;
  // The clip's data is count segments followed by count bytes, one fill rule for each segment. If
  // they do not lie wholly within the data area the function returns here, with the former clip
  // already dropped and none in force.
  const int64_t need = int64_t(count) * int64_t(sizeof(pdf_line_s)) + count;
  const int64_t have = page->data_area.acd.pointer ? page->data_area.acd.used : 0;
  if (count <= 0 || clip->data_offset < 0 || int64_t(clip->data_offset) + need > have) return 0;
  const char* base = page->data() + clip->data_offset;
  const auto* rules = reinterpret_cast<const uint8_t*>(base + int64_t(count) * int64_t(sizeof(pdf_line_s)));
  const pth_paint_point at{rect, twips_per_point};
  auto rule_of = [](uint8_t byte) { return byte == win::ALTERNATE ? win::ALTERNATE : win::WINDING; };
  target->path_begin();
  int previous_subpath = 0;
  for (int n = 0; n < count; ++n) {
    pdf_line_s segment;
    // Copied out because the data area gives no promise of alignment for the doubles of a segment.
    std::memcpy(&segment, base + int64_t(n) * int64_t(sizeof(pdf_line_s)), sizeof segment);
    // A subpath number that stays or goes up by one belongs to the same group. With 0, 0, 1, 1, 3
    // the 3 starts a new group, and the path made of 0 and 1 is intersected into the clip first.
    if (n > 0 && segment.subpath != previous_subpath && segment.subpath != previous_subpath + 1) {
      target->path_close_figure();
      target->path_end();
      // rules[n - 1] is the rule of the last segment of the group that has just ended; segment n
      // already belongs to the next one.
      target->path_set_fill_mode(rule_of(rules[n - 1]));
      target->path_to_clip(win::RGN_AND);
      target->path_begin();
    }
    previous_subpath = segment.subpath;
    switch (segment.type) {
      case PDF_LINE_MOVE: target->move_to(at.x(segment.x), at.y(segment.y)); break;
      case PDF_LINE_LINE: target->line_to(at.x(segment.x), at.y(segment.y)); break;
      case PDF_LINE_CURVE: {
        win::POINT curve[3] = {{at.x(segment.x1), at.y(segment.y1)},
                               {at.x(segment.x2), at.y(segment.y2)},
                               {at.x(segment.x), at.y(segment.y)}};
        target->poly_bezier_to(curve, 3);
        break;
      }
      default: break;
    }
  }
  target->path_close_figure();
  target->path_end();
  // The last group has no segment after it to close it, so it is intersected here.
  target->path_set_fill_mode(rule_of(rules[count - 1]));
  target->path_to_clip(win::RGN_AND);
  target->path_abort();
  return 0;
}

int pdf_to_html::paint_page_setup_transform(pdf_html_page* page, int entry) {
  const pdf_pi_entry_s* e = page->entry(entry);
  transform_active = 0;
  // A path's points come in page space, its matrix's turn already in
  // them: turned once more it would stand elsewhere on the page.
  const bool path = e->kind >= PDF_PI_STROKE && e->kind <= PDF_PI_FILL_STROKE_EO;
  // The turn of the matrix's first axis. With a = 0 and b = 1 it is a quarter turn, with b = 0 and
  // a positive there is none.
  const double angle = path ? 0.0 : std::atan2(e->state.gs.ctm.b, e->state.gs.ctm.a);
  if (std::fabs(angle) <= 0.000001) {
    paint_target->set_advanced_mode(0);
    return 0;
  }
  transform_active = 1;
  paint_target->set_advanced_mode(1);
  // Only the turn goes into the transform: no scale and no shift.
  win::XFORM rotation{float(std::cos(angle)), float(std::sin(angle)), float(-std::sin(angle)),
                      float(std::cos(angle)), 0, 0};
  paint_target->set_transform(&rotation);
  return 0;
}

int pdf_to_html::paint_page_setup_pen(pdf_html_page* page, int entry, win::HPEN* pen) {
  const pdf_pi_entry_s* e = page->entry(entry);
  const pdf_gs_s& gs = e->state.gs;
  // A geometric pen has its width in logical units and takes the join and cap styles, which a
  // cosmetic one does not. Whatever its pattern, a dash array gives the dotted style.
  int style = int(win::PS_GEOMETRIC) | (gs.dash_array != -1 ? int(win::PS_DOT) : int(win::PS_SOLID));
  style |= gs.line_join == 0 ? int(win::PS_JOIN_MITER) : gs.line_join == 2 ? int(win::PS_JOIN_BEVEL)
                                                                            : int(win::PS_JOIN_ROUND);
  style |= gs.line_cap == 0 ? int(win::PS_ENDCAP_FLAT) : gs.line_cap == 2 ? int(win::PS_ENDCAP_SQUARE)
                                                                         : int(win::PS_ENDCAP_ROUND);
  // The width along the matrix's first axis: its element a when it is not
  // turned, and as long under a turn (where a alone shrinks to nothing).
  const double scaled = gs.line_width * std::hypot(gs.ctm.a, gs.ctm.b) * double(twips_per_point);
  // Held within a billion units before the conversion, since converting a larger double or a NaN
  // to int is undefined. A width of 0.5 under an unscaled matrix gives 10 twips at 20 a point.
  int width = std::isfinite(scaled) ? int(std::clamp(scaled, -1e9, 1e9)) : 0;
  if (width < 0) width = -width;
  // Direct2D draws thinner lines fainter, so the pen is at least one pixel wide there.
  if (paint_target->using_d2d()) width = std::max(width, int(twips_per_pixel));
  const int result = page->get_pen(style, width, gs.stroke_rgb, 0, nullptr);
  *pen = result >= 0 ? page->pen_handles[result] : static_cast<win::HPEN>(page->spare_handle);
  // With a negative result the pen belongs to the caller. Clearing the field keeps
  // release_paint_objects from deleting it a second time.
  if (result < 0) page->spare_handle = nullptr;
  return result;
}

int pdf_to_html::paint_page_setup_brush(pdf_html_page* page, int entry, win::HBRUSH* brush) {
  // Works as the pen does: a cached brush stays with the page, and one from spare_handle passes to
  // the caller, who deletes it when the result is negative.
  const int result = page->get_brush(page->entry(entry)->state.gs.fill_rgb);
  *brush = result >= 0 ? page->brush_handles[result] : static_cast<win::HBRUSH>(page->spare_handle);
  if (result < 0) page->spare_handle = nullptr;
  return result;
}

// ---------------------------------------------------------------------------
// Entries.

// ---------------------------------------------------------------------------
// Fonts.

namespace {

constexpr BYTE PTH_ANTIALIASED_QUALITY = 4;
constexpr BYTE PTH_FF_ROMAN = 0x10, PTH_FF_MODERN = 0x30, PTH_FF_SCRIPT = 0x40;

// The fonts realised for one font record, by size.
struct pth_font_cache {
  // count is the number of slots in use; sizes and handles run side by side. Past ten sizes a font
  // is made for one use and not kept.
  int32_t count = 0;
  int32_t sizes[10]{};
  win::HFONT handles[10]{};
};

pth_font_cache* pth_cache_of(pdfrc_font_s* record, bool make) {
  // The cache hangs on the font record through an untyped slot. paint_release_fonts deletes it and
  // clears the slot, so it lasts for one painting of a page.
  auto* cache = static_cast<pth_font_cache*>(record->converter_fonts[0]);
  if (!cache && make) {
    cache = new pth_font_cache;
    record->converter_fonts[0] = cache;
  }
  return cache;
}

bool pth_symbol_face(const char* name) {
  // Only the start of the name is compared, so names such as Wingdings 2 count too. These faces
  // need the symbol character set, without which the font mapper may choose another face.
  return std::strncmp(name, "Wingdings", 9) == 0 || std::strncmp(name, "Symbol", 6) == 0;
}

}  // namespace

int pdf_to_html::paint_page_setup_font(gdi_object* target, pdfrc_font_s* record, int size, int weight,
                                       win::HFONT* font) {
  win::LOGFONTA description{};
  // A negative height asks for the size of the em, a positive one for that of the line cell, which
  // would make the letters too small.
  description.lfHeight = -size;
  description.lfWeight = weight;
  const bool has_flags = (record->state_flags & 0x80) != 0;
  description.lfItalic = has_flags && (record->font_flags & 0x40) ? 1 : 0;
  description.lfQuality = PTH_ANTIALIASED_QUALITY;
  if (has_flags) {
    // The tests overwrite one another, so when several flags are set the last one that matches
    // decides the family.
    if (record->font_flags & 1) description.lfPitchAndFamily = PTH_FF_MODERN;
    if (record->font_flags & 2) description.lfPitchAndFamily = PTH_FF_ROMAN;
    if (record->font_flags & 8) description.lfPitchAndFamily = PTH_FF_SCRIPT;
  }
  auto make = [&](const std::string& name) {
    const std::string face = paint_face_name(name.c_str());
    description.lfCharSet = pth_symbol_face(face.c_str()) ? win::SYMBOL_CHARSET : win::DEFAULT_CHARSET;
    std::memset(description.lfFaceName, 0, sizeof description.lfFaceName);
    std::memcpy(description.lfFaceName, face.data(), std::min(face.size(), sizeof description.lfFaceName - 1));
    win::HFONT made = win::CreateFontIndirectA(&description);
    char realised[64] = {};
    // CreateFontIndirect usually returns a font even when the face is not installed, with another
    // in its place. Comparing the realised name with the one asked for is what tells the two cases
    // apart.
    if (made) target->get_realized_fontname(made, realised);
    return std::pair<win::HFONT, bool>(made, made && face == realised);
  };
  const std::string base = record->font_name;
  // Plain variables rather than a structured binding: the retry below
  // captures them, which not every compiler takes of a binding.
  win::HFONT made = nullptr;
  bool matched = false;
  std::tie(made, matched) = make(base);
  auto retry = [&](const std::string& name) {
    // Does nothing once a name has matched, so the calls below form a list in order of preference.
    // A font that did not match is deleted before the next one is made, and the last one made is
    // kept even without a match.
    if (matched || name.empty()) return;
    if (made) win::DeleteObject(made);
    std::tie(made, matched) = make(name);
  };
  // Up to four names are tried: the full name, the part up to the plus sign joined to the record's
  // face name, the embedded name, and the face name alone.
  if (const size_t plus = base.find('+'); plus != std::string::npos)
    retry(base.substr(0, plus + 1) + record->font_face);
  if (record->embedded_name[0]) retry(record->embedded_name);
  retry(record->font_face);
  *font = made;
  pth_font_cache* cache = pth_cache_of(record, true);
  // The realised flag: bit 0 of the record's last converter slot.
  record->converter_fonts[1] = reinterpret_cast<void*>(uintptr_t(matched ? 1 : 0));
  if (!made) return ERROR_OVERFLOW;
  if (cache->count < 10) {
    cache->sizes[cache->count] = size;
    cache->handles[cache->count++] = made;
    return 0;
  }
  // The eleventh size: the font is valid but not cached, and the negative result tells
  // paint_page_text to delete it after drawing.
  return ERROR_OVERFLOW;
}

int pdf_to_html::paint_page_setup_font(pdf_html_page* page, int entry, win::HFONT* font, int* record_index) {
  const pdf_pi_entry_s* e = page->entry(entry);
  *record_index = -1;
  for (int n = 0; n < font_record_count(); ++n)
    if (std::strncmp(font_record(n)->font_name, e->state.font_name, sizeof e->state.font_name) == 0) {
      *record_index = n;
      break;
    }
  // No record has this name: the text is drawn in a stock font, and the result 0 keeps the caller
  // from deleting it.
  if (*record_index < 0) {
    *font = static_cast<win::HFONT>(pth_stock(win::ANSI_FIXED_FONT));
    return 0;
  }
  pdfrc_font_s* record = font_record(*record_index);
  const double s = twips_per_point;
  // One flag chooses between the size in tenths of a point and the graphics state's own: size10 =
  // 120 gives 12 × 20 = 240 twips.
  const double wanted = (e->state.font_flags & 0x10000) ? e->state.size10 / 10.0 * s : e->state.gs.font_size * s;
  const int size = std::isfinite(wanted) ? int(std::clamp(wanted, -1e7, 1e7)) : 0;
  const int weight = (e->state.font_flags & 0x100) ? e->state.font_weight : 400;
  if (pth_font_cache* cache = pth_cache_of(record, false))
    for (int n = 0; n < cache->count; ++n)
      if (cache->sizes[n] == size) {
        *font = cache->handles[n];
        return 0;
      }
  return paint_page_setup_font(paint_target, record, size, weight, font);
}

void pdf_to_html::paint_release_fonts() {
  for (int n = 0; n < font_record_count(); ++n) {
    pdfrc_font_s* record = font_record(n);
    if (pth_font_cache* cache = pth_cache_of(record, false)) {
      // Runs after the memory context is deleted, when none of these fonts is selected any longer.
      for (int k = 0; k < cache->count; ++k) win::DeleteObject(cache->handles[k]);
      delete cache;
      record->converter_fonts[0] = nullptr;
    }
  }
}

int pdf_to_html::paint_page_text(pdf_html_page* page, const win::RECT& rect, int entry) {
  const pdf_pi_entry_s* e = page->entry(entry);
  // Text rendering mode 3 is invisible text in PDF, as laid over scanned pages.
  if (e->state.gs.render_mode == 3) return 0;
  gdi_object* target = paint_target;
  const int count = e->glyph_count;
  const int64_t have = page->data_area.acd.pointer ? page->data_area.acd.used : 0;
  // The entry's data is the code bytes, one byte for each glyph, then four arrays of one double
  // for each glyph. Five one-byte glyphs take 5 + 5 + 4 × 40 = 170 bytes, and an entry that does
  // not hold them all is skipped.
  const int64_t doubles = int64_t(count) * 8;
  if (count <= 0 || e->data_length <= 0 || e->data_offset < 0 ||
      int64_t(e->data_offset) + e->data_length + count + 4 * doubles > have)
    return 0;
  win::HFONT font = nullptr;
  int record_index = -1;
  const int cached = paint_page_setup_font(page, entry, &font, &record_index);
  target->set_font(font);
  target->set_pen_alpha(1);
  target->set_brush_alpha(1);
  target->text_set_color(e->state.gs.fill_rgb);
  target->text_set_align(int(win::TA_BASELINE | win::TA_LEFT));
  win::SetBkMode(target->hdc, win::TRANSPARENT);

  const char* base = page->data() + e->data_offset;
  const char* widths = base + e->data_length + count;
  // The first of the four arrays holds the advances in x; the third, two arrays further on, those
  // in y.
  const char* heights = widths + 2 * doubles;
  // The codes: two bytes each for two-byte text, swapped into characters.
  std::u16string text;
  const bool two_byte = (e->state.state_flags & PDF_PI_TWO_BYTE_TEXT) != 0;
  if (two_byte) {
    // High byte first: 0x30 0x42 becomes the character 0x3042. An odd byte left at the end is
    // dropped.
    for (int n = 0; n + 1 < e->data_length; n += 2)
      text.push_back(char16_t((uint8_t(base[n]) << 8) | uint8_t(base[n + 1])));
  } else {
    for (int n = 0; n < e->data_length; ++n) text.push_back(char16_t(uint8_t(base[n])));
  }
  // The smaller of the two counts, so neither the characters nor the arrays of advances are read
  // past their end.
  const int drawn = std::min(int(text.size()), count);
  if (drawn <= 0) {
    if (cached < 0 && font) win::DeleteObject(font);
    return 0;
  }
  const double s = twips_per_point;
  auto scaled = [&](double v) { return std::isfinite(v * s) ? int(std::clamp(v * s, -1e9, 1e9)) : 0; };
  std::vector<int> dx(static_cast<size_t>(drawn)), dy(static_cast<size_t>(drawn));
  for (int n = 0; n < drawn; ++n) {
    double w = 0, h = 0;
    // Copied bytewise, as the arrays follow text of any length and need not be aligned.
    std::memcpy(&w, widths + int64_t(n) * 8, 8);
    std::memcpy(&h, heights + int64_t(n) * 8, 8);
    dx[size_t(n)] = scaled(w);
    dy[size_t(n)] = scaled(h);
  }
  const int ox = rect.left + scaled(e->x), oy = rect.bottom + scaled(e->y);
  const double angle = e->state.angle;
  if (std::fabs(angle) <= 0.000001) {
    // Level text goes out in one call with its own advances, so that the line keeps the page's
    // spacing whatever font has been found for it.
    target->text_draw(ox, oy, text.data(), drawn, nullptr, 0, dx.data());
    ++text_draw_calls;
  } else {
    // Glyph by glyph along the turned baseline, in a y-down space.
    set_map_mode_trans(target->hdc);
    target->set_rotated_baseline(1);
    target->set_advanced_mode(1);
    const bool d2d = target->using_d2d() != 0;
    // oy is negative below the page's top. In the y-down mapping set above it is turned positive;
    // with Direct2D it stays as it is, and the advances below follow the same choice.
    double x = ox, y = d2d ? oy : -oy;
    // The sense of a turn is reversed when y points down, hence the negated angle.
    const double c = std::cos(-angle), sn = std::sin(-angle);
    for (int n = 0; n < drawn; ++n) {
      // The transform carries the place of the glyph as well as the turn, so each glyph is drawn
      // at (0, 0) and the pen moves by changing the transform.
      win::XFORM turn{float(c), float(sn), float(-sn), float(c), float(x), float(y)};
      target->set_transform(&turn);
      target->text_draw(0, 0, &text[size_t(n)], 1);
      ++text_draw_calls;
      // The advances are the page's own: y grows downwards here.
      x += dx[size_t(n)];
      y += d2d ? dy[size_t(n)] : -dy[size_t(n)];
    }
    // Mapping, transform and both modes go back to what the next entry expects.
    set_map_mode(target->hdc);
    target->set_transform();
    target->set_advanced_mode(0);
    target->set_rotated_baseline(0);
  }
  // The stock font takes the place of the entry's font before that one is deleted, as a font must
  // not be deleted while it is selected.
  target->set_font(static_cast<win::HFONT>(pth_stock(win::ANSI_FIXED_FONT)));
  if (cached < 0 && font) win::DeleteObject(font);
  return 0;
}


// A pen's reach in twips from a width of any size (NaN, infinite or past
// 64 bits counts as the largest reach a page needs).
static int64_t pth_reach(double twips) {
  return std::isfinite(twips) && twips < 1e15 ? int64_t(twips) : int64_t(1e15);
}

int pdf_to_html::paint_page_line(pdf_html_page* page, const win::RECT& rect, int entry) {
  const pdf_pi_entry_s* e = page->entry(entry);
  gdi_object* target = paint_target;
  win::HPEN pen = nullptr;
  const int cached = paint_page_setup_pen(page, entry, &pen);
  const float alpha = float(e->state.gs.stroke_alpha);
  target->set_pen_alpha(alpha);
  target->set_brush_alpha(alpha);
  // Without Direct2D a pen has no opacity of its own: a see-through line
  // is drawn into a copy of the page, which is blended back at the stroke
  // opacity × 255 (unchanged pixels blend into themselves).
  const int level = !target->using_d2d() && alpha >= 0 && alpha < 1 ? int(alpha * 255) : -1;
  // Only the pixels the line can reach are copied and blended.
  const win::RECT box = level >= 0 ? pth_segments_box(target, page, e, pth_paint_point{rect, twips_per_point},
                                                       pth_reach(std::fabs(e->state.gs.line_width) * twips_per_point *
                                                                 std::max(1.0, std::hypot(e->state.gs.ctm.a,
                                                                                          e->state.gs.ctm.b))))
                                   : win::RECT{0, 0, 0, 0};
  // Zero when the line is drawn directly, or when none of its pixels lies on the page.
  const int bw = int(box.right - box.left), bh = int(box.bottom - box.top);
  win::HDC buffer = level >= 0 && bw > 0 && bh > 0 ? win::CreateCompatibleDC(target->hdc) : nullptr;
  win::HBITMAP buffer_bitmap = buffer ? win::CreateCompatibleBitmap(target->hdc, bw, bh) : nullptr;
  // A see-through line off the page is dropped here; otherwise it would fall through to the last
  // branch and be drawn directly.
  if (level >= 0 && (bw <= 0 || bh <= 0)) {
    // Nothing of the line falls on the page.
  } else if (buffer && buffer_bitmap) {
    win::HGDIOBJ buffer_old = win::SelectObject(buffer, buffer_bitmap);
    win::SetMapMode(target->hdc, win::MM_TEXT);
    // The buffer starts as a copy of the page. Only the line differs from it, so blending the
    // whole rectangle back changes the page where the line is and nowhere else.
    win::BitBlt(buffer, 0, 0, bw, bh, target->hdc, box.left, box.top, win::SRCCOPY);
    {
      gdid2d_object inner;
      inner.set_up_dc(buffer, bw, bh);
      set_map_mode(buffer);
      // Moves the origin so that page coordinates, used unchanged below, land in a buffer as small
      // as the box.
      win::SetViewportOrgEx(buffer, -box.left, -box.top, nullptr);
      inner.set_pen(pen);
      pth_paint_segments(&inner, page, e, pth_paint_point{rect, twips_per_point});
      // The line's pen is taken out of the inner painter before that is destroyed, since it is
      // deleted at the end of this method.
      inner.set_pen(static_cast<win::HPEN>(pth_stock(win::BLACK_PEN)));
      inner.finish_paint();
    }
    win::SetMapMode(buffer, win::MM_TEXT);
    win::SetViewportOrgEx(buffer, 0, 0, nullptr);
    // One opacity for the whole rectangle and no alpha channel: a stroke opacity of 0.5 gives the
    // level 127 out of 255.
    const win::BLENDFUNCTION blend{win::AC_SRC_OVER, 0, BYTE(level), 0};
    win::AlphaBlend(target->hdc, box.left, box.top, bw, bh, buffer, 0, 0, bw, bh, blend);
    last_blend_level = level;
    set_map_mode(target->hdc);
    win::SelectObject(buffer, buffer_old);
  } else {
    // Also reached when the buffer could not be made: the line is then drawn directly.
    target->set_pen(pen);
    pth_paint_segments(target, page, e, pth_paint_point{rect, twips_per_point});
    target->set_pen(static_cast<win::HPEN>(pth_stock(win::BLACK_PEN)));
  }
  if (buffer_bitmap) win::DeleteObject(buffer_bitmap);
  if (buffer) win::DeleteDC(buffer);
  // A pen from spare_handle is owned here; one with a result of 0 or more stays in the page's
  // table.
  if (cached < 0 && pen) win::DeleteObject(pen);
  return 0;
}

int pdf_to_html::paint_page_shape(pdf_html_page* page, const win::RECT& rect, int entry, bool nested) {
  const pdf_pi_entry_s* e = page->entry(entry);
  gdi_object* target = paint_target;
  const int kind = e->kind;
  const bool stroked = kind == PDF_PI_FILL_STROKE || kind == PDF_PI_FILL_STROKE_EO;
  const bool even_odd = kind == PDF_PI_FILL_EO || kind == PDF_PI_FILL_STROKE_EO;
  const double fill_alpha = e->state.gs.fill_alpha, stroke_alpha = e->state.gs.stroke_alpha;
  if (target->using_d2d()) {
    target->set_pen_alpha(float(stroke_alpha));
    target->set_brush_alpha(float(fill_alpha));
    // nested means drawing without a buffer. It is set for the call that fills the buffer, and
    // here because Direct2D applies the two opacities itself.
    nested = true;
  }
  // A shape that is only filled gets the stock null pen, which needs no deletion; pen_cached then
  // stays 0.
  win::HPEN pen = static_cast<win::HPEN>(pth_stock(win::NULL_PEN));
  int pen_cached = 0;
  if (stroked) pen_cached = paint_page_setup_pen(page, entry, &pen);

  // Transparency: the shape is painted into a buffer that is blended onto
  // the page through the shape's own outline.
  int level = -1;
  if (!nested) {
    // The level is the opacity in 255ths: 0.25 gives 63. It stays -1 for an opaque shape, which is
    // painted straight onto the page.
    if (!stroked && fill_alpha != 1) level = int(fill_alpha * 255);
    if (stroked && stroke_alpha != 1) level = int((fill_alpha != 1 ? fill_alpha : stroke_alpha) * 255);
    level = level < 0 ? -1 : std::min(level, 255);
  }
  win::HBRUSH brush = nullptr;
  const int brush_cached = paint_page_setup_brush(page, entry, &brush);

  win::HDC buffer = nullptr;
  win::HBITMAP buffer_bitmap = nullptr;
  win::HGDIOBJ buffer_old = nullptr;
  // The buffer covers only the pixels the shape can reach: a page-sized
  // one made and cleared for every see-through shape costs most of the
  // painting of a page with many of them.
  win::RECT box{0, 0, 0, 0};
  if (level >= 0)
    box = pth_segments_box(target, page, e, pth_paint_point{rect, twips_per_point},
                           stroked ? pth_reach(std::fabs(e->state.gs.line_width) * twips_per_point *
                                               std::max(1.0, std::hypot(e->state.gs.ctm.a, e->state.gs.ctm.b)))
                                   : 0);
  const int bw = int(box.right - box.left), bh = int(box.bottom - box.top);
  if (level >= 0 && bw > 0 && bh > 0) {
    buffer = win::CreateCompatibleDC(target->hdc);
    buffer_bitmap = buffer ? win::CreateCompatibleBitmap(target->hdc, bw, bh) : nullptr;
    // Unlike the buffer of a line, this one is not filled with a copy of the page: the blend below
    // is clipped to the shape's outline, so the pixels around the shape do not come through.
    if (buffer && buffer_bitmap) {
      buffer_old = win::SelectObject(buffer, buffer_bitmap);
      gdid2d_object inner;
      inner.set_up_dc(buffer, bw, bh);
      set_map_mode(buffer);
      win::SetViewportOrgEx(buffer, -box.left, -box.top, nullptr);
      // The method draws on paint_target, so the member is pointed at the buffer's painter for the
      // inner call and put back before that painter goes out of scope.
      paint_target = &inner;
      const int result = paint_page_shape(page, rect, entry, true);
      inner.finish_paint();
      paint_target = target;
      if (result < 0) {
        win::SelectObject(buffer, buffer_old);
        win::DeleteObject(buffer_bitmap);
        win::DeleteDC(buffer);
        // With the handles cleared the code below takes the way without a buffer, and the shape is
        // painted directly.
        buffer = nullptr;
        buffer_bitmap = nullptr;
      }
    } else {
      if (buffer) win::DeleteDC(buffer);
      buffer = nullptr;
      if (buffer_bitmap) win::DeleteObject(buffer_bitmap);
      buffer_bitmap = nullptr;
    }
  }

  target->set_pen(pen);
  target->set_brush(brush);
  target->set_advanced_mode(1);
  target->path_begin();
  // The same outline serves both ways: as the clip of the blend when there is a buffer, or else as
  // the path to be painted.
  pth_paint_segments(target, page, e, pth_paint_point{rect, twips_per_point});
  if (buffer) {
    target->path_close_figure();
    target->path_end();
    target->path_set_fill_mode(even_odd ? win::ALTERNATE : win::WINDING);
    if (stroked) target->path_widen();
    // Replaces the clip instead of narrowing it, which is why the entry's own clip has to be set
    // up again afterwards.
    target->path_to_clip(win::RGN_COPY);
    target->path_abort();
    // The box is in device pixels, so both contexts leave the twip mapping for the blend; the
    // page's is restored right after it.
    win::SetMapMode(target->hdc, win::MM_TEXT);
    win::SetMapMode(buffer, win::MM_TEXT);
    win::SetViewportOrgEx(buffer, 0, 0, nullptr);
    const win::BLENDFUNCTION blend{win::AC_SRC_OVER, 0, BYTE(level), 0};
    win::AlphaBlend(target->hdc, box.left, box.top, bw, bh, buffer, 0, 0, bw, bh, blend);
    last_blend_level = level;
    set_map_mode(target->hdc);
    target->set_clip_rect(nullptr);
    // The entry's own clip is gone with the blend's: set it again for the
    // next entry.
    clip_state = -2;
    win::SelectObject(buffer, buffer_old);
    win::DeleteObject(buffer_bitmap);
    win::DeleteDC(buffer);
  } else {
    target->path_end();
    if (stroked)
      target->path_stroke_and_fill(even_odd ? win::ALTERNATE : win::WINDING);
    else
      target->path_fill(even_odd ? win::ALTERNATE : win::WINDING);
    target->path_abort();
  }
  // Stock objects replace the entry's pen and brush, so that the two can be deleted.
  target->set_pen(static_cast<win::HPEN>(pth_stock(win::BLACK_PEN)));
  target->set_brush(static_cast<win::HBRUSH>(pth_stock(win::WHITE_BRUSH)));
  if (stroked && pen_cached < 0 && pen) win::DeleteObject(pen);
  if (brush_cached < 0 && brush) win::DeleteObject(brush);
  // A turned entry leaves the advanced mode on; it was switched on in paint_page_setup_transform,
  // which decides about it again for the next entry.
  if (!transform_active) target->set_advanced_mode(0);
  return 0;
}

// Whether a packed bitmap of `length` bytes holds its header and all the
// rows it declares (the drawing calls read that far).
static bool pth_dib_fits(const BYTE* dib, int64_t length) {
  constexpr int64_t header_end = 14 + 40;
  if (!dib || length < header_end) return false;
  // Reads a little-endian number from any byte position, since the header follows the 14-byte file
  // header and its fields are not aligned.
  auto word = [&](int at) { return uint32_t(dib[at]) | uint32_t(dib[at + 1]) << 8 | uint32_t(dib[at + 2]) << 16 |
                                   uint32_t(dib[at + 3]) << 24; };
  const int64_t offset = word(10), header = word(14);
  // Both are signed: a negative height marks rows stored from the top down, so it is allowed and
  // its absolute value is counted.
  const int64_t width = int32_t(word(18)), height = int32_t(word(22));
  const int bits = dib[28] | dib[29] << 8;
  // The caps on width and height also keep the products below well inside 64 bits.
  if (header < 40 || offset < 14 + header || offset > length || width <= 0 || height == 0 || width > 1 << 20 ||
      std::llabs(height) > 1 << 20)
    return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 = 8 words, 32
  // bytes. With 5 rows the data after the offset must hold 160 bytes.
  const int64_t stride = (width * bits + 31) / 32 * 4;
  return stride * std::llabs(height) <= length - offset;
}

int pdf_to_html::paint_page_image(pdf_html_page* page, const win::RECT& rect, int entry) {
  const pdf_pi_entry_s* e = page->entry(entry);
  gdi_object* target = paint_target;
  const double s = twips_per_point;
  auto length = [&](double v) {
    const double t = s * v;
    return std::isfinite(t) ? int(std::clamp(t, -1e9, 1e9)) : 0;
  };
  // Summed in 64 bits and held within the logical range: a picture's place
  // and size may each be near a billion twips.
  auto place = [](int64_t v) { return int(std::clamp<int64_t>(v, -1500000000, 1500000000)); };
  // Right and upper are built on the already held left and lower edges, so the sums stay small
  // enough for 64 bits and are held once more on the way back to int.
  const int left = place(int64_t(rect.left) + length(e->x));
  const int right = place(int64_t(left) + length(e->width));
  const int lower = place(int64_t(rect.bottom) + length(e->y));
  const int upper = place(int64_t(lower) + length(e->height));

  if (e->kind == PDF_PI_IMAGE_NOT_DECODED || e->kind == PDF_PI_IMAGE_FAILED) {
    win::RECT box{left, upper, right, lower};
    win::HGDIOBJ old_pen = win::SelectObject(target->hdc, pth_stock(win::NULL_PEN));
    win::HGDIOBJ old_brush = win::SelectObject(target->hdc, pth_stock(win::DKGRAY_BRUSH));
    win::Rectangle(target->hdc, box.left, box.top, box.right, box.bottom);
    win::SelectObject(target->hdc, old_brush);
    win::SelectObject(target->hdc, old_pen);
    win::HFONT font = win::CreateFontA(240, 0, 0, 0, 400, 0, 0, 0, win::DEFAULT_CHARSET, 0, 0, 0, 0, "MS Shell Dlg");
    win::HGDIOBJ old_font = font ? win::SelectObject(target->hdc, font) : nullptr;
    const int old_mode = win::SetBkMode(target->hdc, win::TRANSPARENT);
    target->text_set_color(0xFFFFFF);
    target->text_set_align(int(win::TA_TOP | win::TA_CENTER));
    char text[32];
    std::strcpy(text, e->kind == PDF_PI_IMAGE_NOT_DECODED ? "Invalid Picture" : "Unsupported Picture");
    target->text_draw(int((int64_t(left) + right) / 2), int((int64_t(lower) + upper) / 2 + 120), text,
                      int(std::strlen(text)));
    win::SetBkMode(target->hdc, old_mode);
    if (font) {
      win::SelectObject(target->hdc, old_font);
      win::DeleteObject(font);
    }
    return 0;
  }
  if (e->data_length <= 0 || e->data_offset < 0) return 0;
  const int64_t have = page->data_area.acd.pointer ? page->data_area.acd.used : 0;
  // The sum is formed in 64 bits, so an offset and a length near the int limit cannot wrap round
  // and pass.
  if (int64_t(e->data_offset) + e->data_length > have) return 0;
  auto* bits = reinterpret_cast<BYTE*>(const_cast<char*>(page->data()) + e->data_offset);
  // A picture or stencil cut short is left out; a mask cut short leaves
  // its picture unmasked.
  if (!pth_dib_fits(bits, e->data_length)) return 0;
  const int flags = e->flags;
  const pdf_matrix_s& m = e->state.gs.ctm;
  // Turned or slanted pictures are placed pixel by pixel; those marked as in text stay on the way
  // below, with the turn from paint_page_setup_transform in force.
  if ((std::fabs(m.b) > 1e-9 || std::fabs(m.c) > 1e-9) && !(e->state.state_flags & PDF_STATE_IN_TEXT))
    return paint_page_image_turned(page, rect, entry, bits);
  if (e->kind == PDF_PI_STENCIL) {
    target->set_stretch_mode((flags & 0x2) ? win::HALFTONE : win::BLACKONWHITE);
    // Placed by its upper edge with a negative height, because y points up and the rows run down
    // from there.
    target->draw_stencil_mask(bits, left, upper, length(e->width), -length(e->height), e->state.gs.fill_rgb,
                              (flags & 0x4) != 0);
    return 0;
  }
  target->set_stretch_mode((flags & 0x2) ? win::HALFTONE : win::COLORONCOLOR);
  // For a picture glyph_count holds the index of its mask's entry. The index and the kind it leads
  // to are checked before the mask is used.
  const int mask = e->glyph_count;
  if ((flags & PDF_PI_HAS_MASK) && mask >= 0 && mask < page->entry_count() &&
      page->entry(mask)->kind == PDF_PI_MASK) {
    const pdf_pi_entry_s* m = page->entry(mask);
    auto* mask_bits = m->data_length > 0 && m->data_offset >= 0 && int64_t(m->data_offset) + m->data_length <= have
                          ? reinterpret_cast<BYTE*>(const_cast<char*>(page->data()) + m->data_offset)
                          : nullptr;
    if (mask_bits && pth_dib_fits(mask_bits, m->data_length)) {
      target->draw_dibits_masked(bits, left, upper, length(e->width), -length(e->height), mask_bits,
                                 (m->flags & 0x4) != 0);
      return 0;
    }
  }
  target->draw_dibits(bits, left, upper, length(e->width), -length(e->height), 0, 0, -1, -1);
  return 0;
}

int pdf_to_html::paint_page_image_turned(pdf_html_page* page, const win::RECT& rect, int entry, BYTE* bits) {
  const pdf_pi_entry_s* e = page->entry(entry);
  const pdf_matrix_s& m = e->state.gs.ctm;
  const double s = twips_per_point;
  const double pixel = twips_per_100_pixels > 0 ? twips_per_100_pixels / 100.0 : 15;
  // The unit square to page pixels: x = ax u + cx v + ex, y = by u + dy v + fy.
  const double ax = s * m.a / pixel, cx = s * m.c / pixel, ex = (rect.left + s * m.e) / pixel;
  // Pixel rows count downwards from the page's top, hence the minus signs. On a page 15840 twips
  // high f = 792 gives fy = 0, the first row.
  const double by = -s * m.b / pixel, dy = -s * m.d / pixel, fy = -(rect.bottom + s * m.f) / pixel;
  const double det = ax * dy - cx * by;
  // The sum is finite only if its three parts are, so one test covers them all. A determinant near
  // zero means the picture is flattened to a line and cannot be mapped back.
  if (!std::isfinite(det + ex + fy) || std::fabs(det) < 1e-9) return 0;
  // The picture drawn upright at the length of its sides in pixels, then
  // each page pixel of its parallelogram takes the pixel it falls on.
  const int tw = int(std::clamp(std::hypot(ax, by), 1.0, 4096.0));
  const int th = int(std::clamp(std::hypot(cx, dy), 1.0, 4096.0));
  double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
  for (const double u : {0.0, 1.0})
    for (const double v : {0.0, 1.0}) {
      // The four corners of the unit square bound the parallelogram, whichever way it is turned.
      const double x = ax * u + cx * v + ex, y = by * u + dy * v + fy;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  // Held to the page bitmap, so the loops below run over pixels of the page and not over the whole
  // of a huge picture.
  const int x0 = int(std::clamp(std::floor(left), 0.0, double(page->page_bitmap_width)));
  const int x1 = int(std::clamp(std::ceil(right), 0.0, double(page->page_bitmap_width)));
  const int y0 = int(std::clamp(std::floor(top), 0.0, double(page->page_bitmap_height)));
  const int y1 = int(std::clamp(std::ceil(bottom), 0.0, double(page->page_bitmap_height)));
  const int pw = x1 - x0, ph = y1 - y0;
  if (pw <= 0 || ph <= 0) return 0;
  // Draws into a white w × h bitmap with `draw` and reads its pixels back.
  auto upright = [&](auto draw) {
    std::vector<uint32_t> pixels(size_t(tw) * size_t(th), 0xFFFFFFu);
    win::HDC screen = win::GetDC(nullptr);
    win::HDC dc = win::CreateCompatibleDC(screen);
    win::HBITMAP bitmap = dc ? win::CreateCompatibleBitmap(screen, tw, th) : nullptr;
    // Without a context or a bitmap the pixels stay white and are returned that way.
    if (dc && bitmap) {
      win::HGDIOBJ old = win::SelectObject(dc, bitmap);
      win::RECT all{0, 0, tw, th};
      win::FillRect(dc, &all, static_cast<win::HBRUSH>(win::GetStockObject(win::WHITE_BRUSH)));
      {
        gdid2d_object inner;
        inner.set_up_dc(dc, tw, th);
        win::SetMapMode(dc, win::MM_TEXT);
        draw(&inner);
        inner.finish_paint();
      }
      // Taken out of the context first, as GetDIBits needs it unselected.
      win::SelectObject(dc, old);
      win::BITMAPINFO info{};
      info.bmiHeader.biSize = sizeof(win::BITMAPINFOHEADER);
      info.bmiHeader.biWidth = tw;
      info.bmiHeader.biHeight = -th;
      info.bmiHeader.biPlanes = 1;
      info.bmiHeader.biBitCount = 32;
      info.bmiHeader.biCompression = win::BI_RGB;
      win::GetDIBits(screen, bitmap, 0, unsigned(th), pixels.data(), &info, win::DIB_RGB_COLORS);
    }
    if (bitmap) win::DeleteObject(bitmap);
    if (dc) win::DeleteDC(dc);
    win::ReleaseDC(nullptr, screen);
    // The fourth byte of a 32-bit pixel has no set value after GDI drawing; it is cleared so that
    // the pixel is plain colour.
    for (uint32_t& p : pixels) p &= 0xFFFFFF;
    return pixels;
  };
  const int flags = e->flags;
  std::vector<uint32_t> picture, mask;
  uint32_t ink = 0;
  if (e->kind == PDF_PI_STENCIL) {
    // The stencil's ink in black: the coverage; the colour is the fill's.
    mask = upright([&](gdi_object* g) {
      g->set_stretch_mode((flags & 0x2) ? win::HALFTONE : win::BLACKONWHITE);
      // Drawn as the page draws stencils: y up, from the upper edge down.
      win::SetMapMode(g->hdc, win::MM_ANISOTROPIC);
      win::SetWindowExtEx(g->hdc, tw, -th, nullptr);
      win::SetViewportExtEx(g->hdc, tw, th, nullptr);
      // Drawn in black on white, so a dark pixel means covered. The fill's colour is put in when
      // the page pixels are made.
      g->draw_stencil_mask(bits, 0, 0, tw, -th, 0, (flags & 0x4) != 0);
      win::SetMapMode(g->hdc, win::MM_TEXT);
    });
    const uint32_t fill = e->state.gs.fill_rgb;  // 0x00BBGGRR
    // A COLORREF has red in its low byte, a bitmap's pixel has blue there: red is 0x0000FF in the
    // one and 0xFF0000 in the other.
    ink = ((fill & 0xFF) << 16) | (fill & 0xFF00) | ((fill >> 16) & 0xFF);
  } else {
    picture = upright([&](gdi_object* g) {
      g->set_stretch_mode((flags & 0x2) ? win::HALFTONE : win::COLORONCOLOR);
      g->draw_dibits(bits, 0, 0, tw, th, 0, 0, -1, -1);
    });
    const int reference = e->glyph_count;
    const int64_t have = page->data_area.acd.pointer ? page->data_area.acd.used : 0;
    if ((flags & PDF_PI_HAS_MASK) && reference >= 0 && reference < page->entry_count() &&
        page->entry(reference)->kind == PDF_PI_MASK) {
      const pdf_pi_entry_s* me = page->entry(reference);
      auto* mask_bits = me->data_length > 0 && me->data_offset >= 0 && int64_t(me->data_offset) + me->data_length <= have
                            ? reinterpret_cast<BYTE*>(const_cast<char*>(page->data()) + me->data_offset)
                            : nullptr;
      if (mask_bits && pth_dib_fits(mask_bits, me->data_length)) {
        // The mask as a picture: light where the picture shows (dark when
        // its flags invert it), as the masked drawing reads it.
        const bool inverted = (me->flags & 0x4) != 0;
        mask = upright([&](gdi_object* g) {
          g->set_stretch_mode(win::HALFTONE);
          g->draw_dibits(mask_bits, 0, 0, tw, th, 0, 0, -1, -1);
        });
        for (uint32_t& p : mask) {
          // Light means a mean of 128 or more over the three channels, tested without a division:
          // the sum is at least 384.
          const bool light = ((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF)) >= 3 * 128;
          p = light != inverted ? 0 : 0xFFFFFF;  // black: shown
        }
      }
    }
  }
  std::vector<uint32_t> colours(size_t(pw) * size_t(ph), 0xFFFFFFu);
  std::vector<uint8_t> covered(size_t(pw) * size_t(ph), 0);
  // Goes from page pixels back to the picture, so a turned picture has no holes, as it could have
  // if its pixels were carried forward.
  for (int y = 0; y < ph; ++y)
    for (int x = 0; x < pw; ++x) {
      // The centre of the page pixel, measured from the square's origin.
      const double px = x0 + x + 0.5 - ex, py = y0 + y + 0.5 - fy;
      // Solves the two equations of the mapping for u and v by Cramer's rule; det was found to be
      // away from zero above.
      const double u = (dy * px - cx * py) / det, v = (ax * py - by * px) / det;
      // Half-open bounds give a pixel on a shared edge to one of two adjoining pictures. Written
      // as a negation, the test turns away NaN as well.
      if (!(u >= 0 && u < 1 && v >= 0 && v < 1)) continue;
      // The picture's first row is the top of its square (v = 1).
      const int column = std::clamp(int(u * tw), 0, tw - 1), row = std::clamp(int((1 - v) * th), 0, th - 1);
      const size_t at = size_t(row) * size_t(tw) + size_t(column);
      // Both kinds of mask are black where something is to be painted: stencils were drawn that
      // way, and the picture's mask was recoloured to match.
      if (!mask.empty() && (mask[at] & 0xFF) >= 128) continue;
      const size_t to = size_t(y) * size_t(pw) + size_t(x);
      // picture is empty for a stencil, whose pixels all take the fill's colour.
      colours[to] = picture.empty() ? ink : picture[at];
      covered[to] = 1;
    }
  return paint_shade_pixels(rect, colours, covered, x0, y0, pw, ph);
}

// ---------------------------------------------------------------------------
// Shadings: function-based and axial shadings are sampled into a small
// grid stretched onto the page, radial ones drawn as circle outlines.

namespace {

// The shading's functions and colour space, read once per shading.
struct pth_shade_colour {
  // The painters fill this struct with a brace list, so the order of the first four members
  // matters.
  pdf_to_html* converter;
  pdf_shade_s record;
  std::vector<pdf_func_s> functions;
  bool clamp_unit = false;
  double low = 0, high = 1;
  // The shading's Background colour, 0x00BBGGRR, or -1 when it has none
  // or it cannot be converted.
  int64_t background() {
    uint32_t rgb = 0;
    if (!record.has_background ||
        converter->cs_color_to_rgb(record.color_space, &rgb, &record.ext, record.background[0], record.background[1],
                                   record.background[2], record.background[3], nullptr) < 0)
      return -1;
    return rgb & 0xFFFFFF;
  }
  // The colour at a parameter (or at x, y), 0x00BBGGRR, or -1 on failure.
  int64_t at(double x, double y = 0) {
    double c[4] = {0, 0, 0, 0};
    // A single function returns all the components of the colour; of several functions each gives
    // one component, up to four.
    if (functions.size() == 1) {
      pdf_func_res_s r{};
      const int result = functions[0].inputs >= 2 ? converter->run_function(&functions[0], &r, x, y)
                                                  : converter->run_function(&functions[0], &r, x);
      if (result < 0) return -1;
      for (int n = 0; n < 4; ++n) c[n] = r.values[n];
      // run_function can hand back further values in an array of its own, which belongs to the
      // caller.
      delete[] r.more;
    } else {
      for (size_t n = 0; n < functions.size() && n < 4; ++n) {
        pdf_func_res_s r{};
        const int result = functions[n].inputs >= 2 ? converter->run_function(&functions[n], &r, x, y)
                                                    : converter->run_function(&functions[n], &r, x);
        if (result < 0) return -1;
        c[n] = r.values[0];
        delete[] r.more;
      }
    }
    for (double& v : c) {
      // std::clamp would let a NaN through, so it is made 0 first.
      if (!std::isfinite(v)) v = 0;
      v = clamp_unit ? std::clamp(v, 0.0, 1.0) : std::clamp(v, std::min(low, high), std::max(low, high));
    }
    uint32_t rgb = 0;
    if (converter->cs_color_to_rgb(record.color_space, &rgb, &record.ext, c[0], c[1], c[2], c[3], nullptr) < 0)
      return -1;
    // The mask keeps a colour within 24 bits and so at 0 or more, which leaves -1 free to mean
    // failure.
    return rgb & 0xFFFFFF;
  }
};

// m1 then m2 (PDF order: a point goes through m1 first).
pdf_matrix_s pth_concat(const pdf_matrix_s& m1, const pdf_matrix_s& m2) {
  // The product with m1 on the left, points being row vectors. Scaling by 2 and then shifting by
  // 10 takes x = 3 to 16; the other order would give 26.
  return {m1.a * m2.a + m1.b * m2.c,        m1.a * m2.b + m1.b * m2.d,        m1.c * m2.a + m1.d * m2.c,
          m1.c * m2.b + m1.d * m2.d,        m1.e * m2.a + m1.f * m2.c + m2.e, m1.e * m2.b + m1.f * m2.d + m2.f};
}

// BGRA from 0x00BBGGRR, opaque.
uint32_t pth_grid_pixel(uint32_t rgb) {
  // Red and blue change places: pure red 0x000000FF becomes 0xFFFF0000.
  return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

}  // namespace

int pdf_to_html::paint_shade_numbers(int dictionary, const char* key, double* out, int count, int* found) {
  *found = 0;
  int array = -1;
  // A missing key is no error: found stays 0 and out keeps the defaults that the caller has put
  // there.
  if (store->find_name_in_dictionary(dictionary, key, &array) < 0 || array <= 0) return 0;
  array = store_value(array);
  if (array <= 0 || store->obj(array)->kind != PDF_ARRAY) return ERROR_EOD;
  const int have = store->obj(array)->child_count;
  // Reads no more than count numbers. A shorter array leaves the rest of out at its defaults, and
  // found tells the caller how many were there.
  for (int n = 0; n < count && n < have; ++n) {
    int value = -1;
    if (store->get_array_value(array, n, &value) < 0) return ERROR_EOD;
    value = store_value(value);
    if (value <= 0) return ERROR_EOD;
    const int kind = store->obj(value)->kind;
    if (kind == PDF_BOOLEAN) {
      // Booleans count as 0 and 1, so Extend can be read by the same method as the coordinates.
      out[n] = store->obj(value)->value.integer ? 1 : 0;
    } else if (kind == PDF_INTEGER || kind == PDF_REAL) {
      if (store->get_number_obj_value_auto(value, &out[n]) < 0) return ERROR_EOD;
    } else {
      return ERROR_EOD;
    }
  }
  *found = std::min(count, have);
  return 0;
}

int pdf_to_html::paint_shade_axis(int dictionary, double* coords, int count, double* domain, double* extend,
                                  std::vector<pdf_func_s>* functions) {
  int found = 0;
  if (const int result = paint_shade_numbers(dictionary, "Coords", coords, count, &found); result < 0) return result;
  // Without all its coordinates the axis is unknown: the shading is left out.
  if (found < count) return ERROR_EOD;
  // Domain and Extend may be missing, in which case the caller's defaults stay. An entry with a
  // wrong type in it fails the whole shading.
  if (const int result = paint_shade_numbers(dictionary, "Domain", domain, 2, &found); result < 0) return result;
  if (const int result = paint_shade_numbers(dictionary, "Extend", extend, 2, &found); result < 0) return result;
  return paint_shade_functions(dictionary, functions);
}

int pdf_to_html::paint_shade_functions(int dictionary, std::vector<pdf_func_s>* functions) {
  int function = -1;
  if (store->find_name_in_dictionary(dictionary, "Function", &function) < 0 || function <= 0) return ERROR_EOD;
  function = store_value(function);
  if (function <= 0) return ERROR_EOD;
  if (store->obj(function)->kind == PDF_ARRAY) {
    // No more than four functions are read, the number of colour components that pth_shade_colour
    // passes on.
    const int count = std::min(4, int(store->obj(function)->child_count));
    for (int n = 0; n < count; ++n) {
      int element = -1;
      if (store->get_array_value(function, n, &element) < 0) return ERROR_EOD;
      pdf_func_s f;
      if (const int result = load_function(element, &f); result < 0) return result;
      functions->push_back(f);
    }
  } else {
    pdf_func_s f;
    if (const int result = load_function(function, &f); result < 0) return result;
    functions->push_back(f);
  }
  // An empty array leaves no function to take a colour from.
  return functions->empty() ? ERROR_EOD : 0;
}

int pdf_to_html::paint_shade_area(pdf_html_page* page, const win::RECT& rect, int entry, double* area,
                                  double* page_width, double* page_height) {
  const pdf_pi_entry_s* e = page->entry(entry);
  const double s = twips_per_point;
  // The part of the page a shading may show on: the page, within the
  // entry's clip.
  double left = 0, bottom = 0, right = double(rect.right - rect.left) / s, top = double(rect.top - rect.bottom) / s;
  const int index = e->state.clip_index;
  if (index >= 0 && index < page->clip_count()) {
    const pdf_pi_clip_s* clip = page->clip(index);
    if (clip->region_type != 0 && clip->region_type != PDF_REGION_NONE) {
      // Clip boxes are in thousandths of a point and their edges may come in either order.
      left = std::max(left, std::min(clip->box.left, clip->box.right) / 1000.0);
      right = std::min(right, std::max(clip->box.left, clip->box.right) / 1000.0);
      bottom = std::max(bottom, std::min(clip->box.top, clip->box.bottom) / 1000.0);
      top = std::min(top, std::max(clip->box.top, clip->box.bottom) / 1000.0);
    }
  }
  // Nothing of the page is left inside the clip. The negated form also turns away NaN.
  if (!(right > left) || !(top > bottom)) return ERROR_EOD;
  *page_width = right - left;
  *page_height = top - bottom;
  // Those corners in the shading's space.
  const pdf_matrix_s& m = e->state.gs.ctm;
  // The inverse of the matrix is needed below, so one that flattens the plane is refused.
  const double det = m.a * m.d - m.b * m.c;
  if (!std::isfinite(det) || std::fabs(det) < 1e-12) return ERROR_EOD;
  double u0 = 1e300, v0 = 1e300, u1 = -1e300, v1 = -1e300;
  for (const double x : {left, right})
    for (const double y : {bottom, top}) {
      const double dx = x - m.e, dy = y - m.f;
      // Page point to shading space. With a = d = 2, b = c = 0 and e = f = 10, the page point (30,
      // 50) comes from (10, 20).
      const double u = (m.d * dx - m.c * dy) / det, v = (m.a * dy - m.b * dx) / det;
      // All four corners are taken, because under a turned matrix the extremes can lie at any of
      // them; the area is the upright box round the turned page part.
      u0 = std::min(u0, u);
      u1 = std::max(u1, u);
      v0 = std::min(v0, v);
      v1 = std::max(v1, v);
    }
  pdf_shade_s record;
  std::memcpy(&record, page->data() + e->data_offset, sizeof record);
  // BBox is given in the shading's own space, so it is applied after the corners have been carried
  // there.
  if (record.has_bbox) {
    u0 = std::max(u0, std::min(record.bbox.left, record.bbox.right));
    u1 = std::min(u1, std::max(record.bbox.left, record.bbox.right));
    v0 = std::max(v0, std::min(record.bbox.bottom, record.bbox.top));
    v1 = std::min(v1, std::max(record.bbox.bottom, record.bbox.top));
  }
  if (!std::isfinite(u0 + u1 + v0 + v1) || !(u1 > u0) || !(v1 > v0)) return ERROR_EOD;
  // The order is left, bottom, right, top, in the shading's space.
  area[0] = u0;
  area[1] = v0;
  area[2] = u1;
  area[3] = v1;
  return 0;
}

int pdf_to_html::paint_shade_pixels(const win::RECT& rect, const std::vector<uint32_t>& colours,
                                    const std::vector<uint8_t>& covered, int x0, int y0, int w, int h) {
  // Both lists must hold w × h items, as the loops below index them without a further check.
  if (w <= 0 || h <= 0 || colours.size() < size_t(w) * size_t(h) || covered.size() < size_t(w) * size_t(h))
    return 0;
  // Two bitmap files, bottom-up: the colours and the mask (white where
  // the shading is).
  auto file = [&](auto pixel_of) {
    size_t offset = 0;
    std::vector<uint8_t> dib = pth_dib_file(w, h, &offset);
    uint8_t* out = dib.data() + offset;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t value = pixel_of(size_t(y) * size_t(w) + size_t(x));
        // The lists have their first row at the top, the file has its first row at the bottom:
        // with h = 3, row 0 goes to file row 2.
        std::memcpy(out + (size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4, &value, 4);
      }
    return dib;
  };
  std::vector<uint8_t> image = file([&](size_t at) { return colours[at] & 0xFFFFFFu; });
  std::vector<uint8_t> mask = file([&](size_t at) { return covered[at] ? 0xFFFFFFu : 0u; });
  const double pixel = twips_per_100_pixels > 0 ? twips_per_100_pixels / 100.0 : 15;
  // Page pixels back to logical units: at 15 twips a pixel, x0 = 10 is 150 to the right and y0 =
  // 20 is 300 below the page's top.
  const int lx = int(std::lround(x0 * pixel)) + rect.left, ly = rect.top - int(std::lround(y0 * pixel));
  const int lw = int(std::lround(w * pixel)), lh = int(std::lround(h * pixel));
  // The pixels already stand where the matrix puts them; a transform still in force would turn
  // them once more.
  paint_target->set_transform();
  paint_target->draw_dibits_masked(image.data(), lx, ly, lw, -lh, mask.data(), false);
  return 0;
}

int pdf_to_html::paint_page_shade(pdf_html_page* page, const win::RECT& rect, int entry) {
  const pdf_pi_entry_s* e = page->entry(entry);
  // An entry too short for its record is left out. The painters called below copy the record
  // without testing the length again.
  if (e->data_length < int(sizeof(pdf_shade_s)) || e->data_offset < 0) return 0;
  pdf_shade_s record;
  std::memcpy(&record, page->data() + e->data_offset, sizeof record);
  // The PDF shading types 1 to 3 are function-based, axial and radial. Other types paint nothing
  // and give no error.
  switch (record.shading_type) {
    case 1: return paint_page_shade_func(page, rect, entry);
    case 2: return paint_page_shade_axial(page, rect, entry);
    case 3: return paint_page_shade_radial(page, rect, entry);
    default: return 0;
  }
}

int pdf_to_html::paint_page_shade_func(pdf_html_page* page, const win::RECT& rect, int entry) {
  const pdf_pi_entry_s* e = page->entry(entry);
  pth_shade_colour colour{this, {}, {}, true};
  std::memcpy(&colour.record, page->data() + e->data_offset, sizeof colour.record);
  if (!store) return ERROR_EOD;
  // The order is x from, x to, y from, y to; the unit square is the default of the PDF format.
  double domain[4] = {0, 1, 0, 1};
  int found = 0;
  if (const int result = paint_shade_numbers(colour.record.shading, "Domain", domain, 4, &found); result < 0)
    return result;
  if (const int result = paint_shade_functions(colour.record.shading, &colour.functions); result < 0) return result;
  // The domain is painted where the shading's Matrix puts it (by default
  // the unit square of the entry's matrix for the default domain).
  pdf_matrix_s shading_matrix{1, 0, 0, 1, 0, 0};
  int matrix = -1;
  if (store->find_name_in_dictionary(colour.record.shading, "Matrix", &matrix) >= 0 && matrix > 0) {
    matrix = store_value(matrix);
    if (matrix <= 0 || store->get_matrix_obj(matrix, &shading_matrix) < 0) return ERROR_EOD;
  }
  // Read from the inside out: the unit square is stretched over the domain, then goes through the
  // shading's Matrix, then through the entry's. With a domain of 0 to 2 in x, the square's 0.5
  // stands for x = 1.
  const pdf_matrix_s onto = pth_concat(
      pth_concat({domain[1] - domain[0], 0, 0, domain[3] - domain[2], domain[0], domain[2]}, shading_matrix),
      e->state.gs.ctm);
  const double s = twips_per_point;
  // One sample per two twips of the domain's extent on the page, at most
  // 1024 each way.
  const double across = std::hypot(onto.a, onto.b), up = std::hypot(onto.c, onto.d);
  // An extent of 30 points at 20 twips is 600 twips and gets 300 samples; 200 points would give
  // 2000 and are held at 1024.
  const int64_t w = std::min<int64_t>(1024, std::llabs(int64_t(std::clamp(s * across, -1e9, 1e9)) / 2));
  const int64_t h = std::min<int64_t>(1024, std::llabs(int64_t(std::clamp(s * up, -1e9, 1e9)) / 2));
  if (w <= 0 || h <= 0) return 0;
  std::vector<uint32_t> grid(size_t(w * h), 0xFFFFFFFFu);
  const double x_step = (domain[1] - domain[0]) / double(w), y_step = (domain[3] - domain[2]) / double(h);
  int64_t row = 0;
  // Adding the step again and again gathers rounding errors, so the count of rows bounds the loop
  // as well, and rows that were not reached are filled in below.
  for (double y = domain[2]; y <= domain[3] && row < h; y += y_step, ++row) {
    uint32_t* line = grid.data() + row * w;
    int64_t column = 0;
    uint32_t last = 0xFFFFFFFFu;
    for (double x = domain[0]; x <= domain[1] && column < w; x += x_step, ++column) {
      const int64_t rgb = colour.at(x, y);
      if (rgb < 0) return ERROR_EOD;
      last = line[column] = pth_grid_pixel(uint32_t(rgb));
    }
    // Columns that the rounding left out repeat the last colour of the line.
    for (; column < w; ++column) line[column] = last;
    // A domain that is empty or runs backwards gives one row here; the loop below copies it into
    // the others.
    if (y_step <= 0) break;
    if (x_step <= 0) break;
  }
  for (; row < h; ++row)
    if (row > 0) std::memcpy(grid.data() + row * w, grid.data() + (row - 1) * w, size_t(w) * 4);
  return paint_page_shade_image(page, rect, entry, grid, int(w), int(h), 0, int(w), &onto);
}

int pdf_to_html::paint_page_shade_axial(pdf_html_page* page, const win::RECT& rect, int entry) {
  const pdf_pi_entry_s* e = page->entry(entry);
  pth_shade_colour colour{this, {}, {}, false};
  std::memcpy(&colour.record, page->data() + e->data_offset, sizeof colour.record);
  if (!store) return ERROR_EOD;
  double coords[4] = {0, 0, 0, 0}, domain[2] = {0, 1}, extend[2] = {0, 0};
  if (const int result = paint_shade_axis(colour.record.shading, coords, 4, domain, extend, &colour.functions);
      result < 0)
    return result;
  colour.low = domain[0];
  colour.high = domain[1];
  const double s = twips_per_point;
  // The shading fills its whole space: painted over the part of it the
  // page shows within the entry's clip (and its BBox), which the entry's
  // unit square need not cover.
  double area[4], shown_width = 0, shown_height = 0;
  // Nothing to show is no failure: the shading is left out and 0 is returned.
  if (paint_shade_area(page, rect, entry, area, &shown_width, &shown_height) < 0) return 0;
  const double u0 = area[0], v0 = area[1], u1 = area[2], v1 = area[3];
  // One sample per two twips each way, at most 512 × 512.
  const int64_t w = std::min<int64_t>(512, std::llabs(int64_t(std::clamp(s * shown_width, -1e9, 1e9)) / 2));
  const int64_t h = std::min<int64_t>(512, std::llabs(int64_t(std::clamp(s * shown_height, -1e9, 1e9)) / 2));
  if (w <= 0 || h <= 0) return 0;
  const double dx = coords[2] - coords[0], dy = coords[3] - coords[1];
  // The squared length of the axis. Start and end at one point give no direction to project on.
  const double length = dx * dx + dy * dy;
  if (!(length > 0) || !std::isfinite(length)) return ERROR_EOD;
  const int64_t background = colour.background();
  // The colours along the axis, sampled once; each pixel of the unit
  // square takes the colour of its projection on the axis, whichever way
  // the axis runs.
  constexpr int samples = 1024;
  // One place more than samples, so that both ends of the axis have a colour of their own.
  std::vector<uint32_t> along(samples + 1);
  for (int n = 0; n <= samples; ++n) {
    const int64_t rgb = colour.at(domain[0] + double(n) / samples * (domain[1] - domain[0]));
    if (rgb < 0) return ERROR_EOD;
    along[size_t(n)] = pth_grid_pixel(uint32_t(rgb));
  }
  // White here is a filler. Without a background the pixels beyond an end that is not extended are
  // clipped away below.
  const uint32_t outside = background >= 0 ? pth_grid_pixel(uint32_t(background)) : 0xFFFFFFFFu;
  std::vector<uint32_t> grid(size_t(w * h));
  for (int64_t row = 0; row < h; ++row) {
    // The middle of the row, not its edge. The first row is the lowest, which is how
    // paint_page_shade_image reads the grid.
    const double v = v0 + (double(row) + 0.5) / double(h) * (v1 - v0);
    for (int64_t column = 0; column < w; ++column) {
      const double u = u0 + (double(column) + 0.5) / double(w) * (u1 - u0);
      // The projection on the axis, 0 at its start and 1 at its end. On an axis from (0, 0) to
      // (100, 0) the point u = 25 gives 2500 / 10000 = 0.25, which is entry 256 of the table.
      const double t = ((u - coords[0]) * dx + (v - coords[1]) * dy) / length;
      uint32_t pixel = outside;
      if (t >= 0 && t <= 1)
        pixel = along[size_t(std::lround(t * samples))];
      else if (t < 0 && extend[0] != 0)
        pixel = along[0];
      else if (t > 1 && extend[1] != 0)
        pixel = along[samples];
      grid[size_t(row * w + column)] = pixel;
    }
  }
  // Without an extension or a background the parts before the start and
  // after the end stay unpainted: the square is clipped to the band.
  std::vector<std::pair<double, double>> band = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  // Cuts the polygon along a line square to the axis. It walks the edges, keeps the corners on the
  // wanted side and adds a point wherever an edge crosses the line.
  auto cut = [&](double sign, double limit) {
    // Keeps the points where sign × (t − limit) ≥ 0.
    auto value = [&](const std::pair<double, double>& p) {
      return sign * (((p.first - coords[0]) * dx + (p.second - coords[1]) * dy) / length - limit);
    };
    std::vector<std::pair<double, double>> kept;
    for (size_t n = 0; n < band.size(); ++n) {
      const auto& p = band[n];
      const auto& q = band[(n + 1) % band.size()];
      const double vp = value(p), vq = value(q);
      if (vp >= 0) kept.push_back(p);
      if ((vp >= 0) != (vq >= 0)) {
        // The crossing point by linear interpolation: values of 3 and -1 at the two ends put it 3
        // / 4 of the way along.
        const double k = vp / (vp - vq);
        kept.emplace_back(p.first + k * (q.first - p.first), p.second + k * (q.second - p.second));
      }
    }
    band = kept;
  };
  // An extended end is painted past the axis, and a background covers both sides, so in those
  // cases there is nothing to cut off.
  const bool clip_start = extend[0] == 0 && background < 0, clip_end = extend[1] == 0 && background < 0;
  // The first call keeps t >= 0. The second, with its sign turned, keeps t <= 1.
  if (clip_start) cut(1, 0);
  if (clip_end) cut(-1, 1);
  // The part of the page in view lies wholly beyond an end that is not to be painted.
  if (band.size() < 3) return 0;
  gdi_object* target = paint_target;
  if (clip_start || clip_end) {
    const pdf_matrix_s& m = e->state.gs.ctm;
    auto lx = [&](double u, double v) {
      const double x = s * (m.a * u + m.c * v + m.e);
      return rect.left + (std::isfinite(x) ? int(std::clamp(x, -1e9, 1e9)) : 0);
    };
    auto ly = [&](double u, double v) {
      const double y = s * (m.b * u + m.d * v + m.f);
      return rect.bottom + (std::isfinite(y) ? int(std::clamp(y, -1e9, 1e9)) : 0);
    };
    target->path_begin();
    for (size_t n = 0; n < band.size(); ++n) {
      const int x = lx(band[n].first, band[n].second), y = ly(band[n].first, band[n].second);
      if (n == 0)
        target->move_to(x, y);
      else
        target->line_to(x, y);
    }
    target->path_close_figure();
    target->path_end();
    target->path_set_fill_mode(win::WINDING);
    // Intersected with the clip in force, so the shading stays inside the entry's own clip too.
    target->path_to_clip(win::RGN_AND);
    target->path_abort();
  }
  // The grid's unit square is the area.
  const pdf_matrix_s onto = pth_concat({u1 - u0, 0, 0, v1 - v0, u0, v0}, e->state.gs.ctm);
  const int result = paint_page_shade_image(page, rect, entry, grid, int(w), int(h), 0, int(w), &onto);
  if (clip_start || clip_end) {
    // The entry's own clip goes with the band's: the next entry sets its
    // clip again.
    target->set_clip_rect(nullptr);
    // -2 equals no entry's clip index, not even the -1 of an entry without a clip, so
    // paint_page_setup_clip cannot skip its work.
    clip_state = -2;
  }
  return result;
}

int pdf_to_html::paint_page_shade_image(pdf_html_page* page, const win::RECT& rect, int entry,
                                        const std::vector<uint32_t>& grid, int w, int h, int from, int to,
                                        const pdf_matrix_s* matrix) {
  const pdf_pi_entry_s* e = page->entry(entry);
  gdi_object* target = paint_target;
  if (w <= 0 || h <= 0 || from < 0 || to > w || from >= to) return 0;
  // A bitmap file of the grid's columns from..to, bottom-up (the grid's
  // first row is the shading's lowest).
  const int cw = to - from;
  size_t offset = 0;
  std::vector<uint8_t> dib = pth_dib_file(cw, h, &offset);
  // Grid and file both start with the lowest row, so whole rows are copied without being turned
  // over.
  for (int row = 0; row < h; ++row)
    std::memcpy(dib.data() + offset + size_t(row) * size_t(cw) * 4,
                grid.data() + size_t(row) * size_t(w) + size_t(from), size_t(cw) * 4);
  const pdf_matrix_s& m = matrix ? *matrix : e->state.gs.ctm;
  const double s = twips_per_point;
  // The share of the unit square that the chosen columns cover, so that a part of the grid lands
  // on its own part of the square.
  const double u0 = double(from) / w, u1 = double(to) / w;
  target->set_stretch_mode(win::HALFTONE);
  if (std::fabs(m.b) < 1e-9 && std::fabs(m.c) < 1e-9) {
    // The unit square lies square on the page: drawn into its rectangle.
    const double left = s * (m.a * u0 + m.e), right = s * (m.a * u1 + m.e);
    const double lower = s * m.f, upper = s * (m.d + m.f);
    auto clamp = [](double v) { return std::isfinite(v) ? int(std::clamp(v, -1e9, 1e9)) : 0; };
    const int x = rect.left + clamp(std::min(left, right)), y = rect.bottom + clamp(std::max(lower, upper));
    const int dw = clamp(std::fabs(right - left)), dh = clamp(std::fabs(upper - lower));
    // A rectangle thinner than a twip paints nothing.
    if (dw <= 0 || dh <= 0) return 0;
    // A matrix turning the square over is followed by the bitmap.
    std::vector<uint8_t> turned;
    BYTE* bits = dib.data();
    // The rectangle above is sorted by min and max, so its direction is lost. The pixels are
    // mirrored instead: columns when right < left, rows when upper < lower.
    if ((right < left) || (upper < lower)) {
      turned = dib;
      // The bits start 54 bytes in: copied bytewise, not as 32-bit words.
      uint8_t* pixels = turned.data() + offset;
      const uint8_t* original = dib.data() + offset;
      for (int row = 0; row < h; ++row)
        for (int column = 0; column < cw; ++column) {
          const int sr = upper < lower ? h - 1 - row : row, sc = right < left ? cw - 1 - column : column;
          std::memcpy(pixels + (size_t(row) * size_t(cw) + size_t(column)) * 4,
                      original + (size_t(sr) * size_t(cw) + size_t(sc)) * 4, 4);
        }
      bits = turned.data();
    }
    target->draw_dibits(bits, x, y, dw, -dh, 0, 0, cw, h);
    return 0;
  }
  // Turned or slanted: each page pixel of the square's parallelogram takes
  // the grid's pixel it falls on (the window layer stretches bitmaps only
  // along the axes).
  const double pixel = twips_per_100_pixels > 0 ? twips_per_100_pixels / 100.0 : 15;
  // Unit square to page pixels: x = (left + s (a u + c v + e)) / pixel,
  // y = -(bottom + s (b u + d v + f)) / pixel.
  const double ax = s * m.a / pixel, cx = s * m.c / pixel, ex = (rect.left + s * m.e) / pixel;
  const double by = -s * m.b / pixel, dy = -s * m.d / pixel, fy = -(rect.bottom + s * m.f) / pixel;
  const double det = ax * dy - cx * by;
  // A matrix that flattens the square has no inverse to read the grid with.
  if (!std::isfinite(det) || std::fabs(det) < 1e-12) return 0;
  double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
  for (const double u : {u0, u1})
    for (const double v : {0.0, 1.0}) {
      const double x = ax * u + cx * v + ex, y = by * u + dy * v + fy;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  const int page_width = page->page_bitmap_width, page_height = page->page_bitmap_height;
  // Only the part of the parallelogram's bounding box that lies on the page bitmap is gone
  // through.
  const int x0 = int(std::clamp(std::floor(left), 0.0, double(page_width)));
  const int x1 = int(std::clamp(std::ceil(right), 0.0, double(page_width)));
  const int y0 = int(std::clamp(std::floor(top), 0.0, double(page_height)));
  const int y1 = int(std::clamp(std::ceil(bottom), 0.0, double(page_height)));
  const int pw = x1 - x0, ph = y1 - y0;
  if (pw <= 0 || ph <= 0) return 0;
  std::vector<uint32_t> colours(size_t(pw) * size_t(ph), 0xFFFFFFu);
  std::vector<uint8_t> covered(size_t(pw) * size_t(ph), 0);
  for (int y = 0; y < ph; ++y)
    for (int x = 0; x < pw; ++x) {
      // Measured at the pixel's centre, then carried back through the inverse mapping, as for
      // turned pictures.
      const double px = x0 + x + 0.5 - ex, py = y0 + y + 0.5 - fy;
      const double u = (dy * px - cx * py) / det, v = (ax * py - by * px) / det;
      if (!(u >= u0 && u < u1 && v >= 0 && v < 1)) continue;
      // Row 0 is at v = 0, the lowest, whereas a picture has its first row at v = 1; so v is used
      // here without being turned over.
      const int column = std::clamp(int(u * w), from, to - 1), row = std::clamp(int(v * h), 0, h - 1);
      colours[size_t(y) * size_t(pw) + size_t(x)] = grid[size_t(row) * size_t(w) + size_t(column)];
      covered[size_t(y) * size_t(pw) + size_t(x)] = 1;
    }
  return paint_shade_pixels(rect, colours, covered, x0, y0, pw, ph);
}

int pdf_to_html::paint_page_shade_radial(pdf_html_page* page, const win::RECT& rect, int entry) {
  const pdf_pi_entry_s* e = page->entry(entry);
  pth_shade_colour colour{this, {}, {}, false};
  std::memcpy(&colour.record, page->data() + e->data_offset, sizeof colour.record);
  if (!store) return ERROR_EOD;
  double coords[6] = {0, 0, 0, 0, 0, 0}, domain[2] = {0, 1}, extend[2] = {0, 0};
  if (const int result = paint_shade_axis(colour.record.shading, coords, 6, domain, extend, &colour.functions);
      result < 0)
    return result;
  colour.low = domain[0];
  colour.high = domain[1];
  gdi_object* target = paint_target;
  const pdf_matrix_s& m = e->state.gs.ctm;
  const double s = twips_per_point;
  const int64_t background = colour.background();
  // Coords holds x, y and radius of the first circle and then of the second, so the radii are at 2
  // and 5.
  const double r0 = coords[2], r1 = coords[5];
  const double dr = r1 - r0;
  double start = 0, end = 1;
  // The parameter at which the radius is 0: radii of 10 and 30 give (0 - 10) / 20 = -0.5. With
  // equal radii the division is impossible, and the start stays at 0.
  if (extend[0] != 0 && dr != 0) start = (0 - r0) / dr;
  if (extend[1] != 0 && dr != 0) {
    double k = 0;
    if (colour.record.has_bbox)
      k = std::max(std::fabs(colour.record.bbox.right - colour.record.bbox.left),
                   std::fabs(colour.record.bbox.top - colour.record.bbox.bottom));
    else
      k = std::max(std::fabs(s * e->width / 2), std::fabs(s * e->height / 2));
    double sx = m.a + m.c + m.e, sy = m.b + m.d + m.f;
    if (std::fabs(sx) < 0.000001) sx = 0.1;
    if (std::fabs(sy) < 0.000001) sy = 0.1;
    end = (k / std::min(std::fabs(sx), std::fabs(sy)) - r0) / dr;
  }
  if (!std::isfinite(start) || !std::isfinite(end)) return ERROR_EOD;
  const double w = std::fabs(s * e->width / 2), h = std::fabs(s * e->height / 2);
  // Half the entry's longer side in twips sets how finely the circles lie: a side of 200 points
  // gives 2000 samples and a step of 0.0005 between 0 and 1.
  const double samples = std::max(1.0, std::max(w, h));
  // At most about 100,000 circles, however far an extension reaches.
  const double step = std::max(std::clamp((end - start) / samples, 0.00001, 0.001), (end - start) / 100000);
  // Circles are given in thousandths of a unit of the shading's space.
  win::XFORM transform{float(s * 0.001 * m.a), float(s * 0.001 * m.b), float(s * 0.001 * m.c),
                       float(s * 0.001 * m.d), float(s * m.e), float(s * m.f + double(rect.bottom))};
  // The transform's least stretch (its smaller singular value).
  double shrink = 0;
  {
    const double a = transform.eM11, b = transform.eM12, c = transform.eM21, d = transform.eM22;
    // For stretches of 3 and 2 the sum is 13 and det is 6: the root is sqrt(42.25 - 36) = 2.5, and
    // 6.5 - 2.5 = 4 gives a least stretch of 2.
    const double sum = a * a + b * b + c * c + d * d, det = std::fabs(a * d - b * c);
    const double root = std::sqrt(std::max(0.0, sum * sum / 4 - det * det));
    shrink = std::sqrt(std::max(0.0, sum / 2 - root));
    if (!std::isfinite(shrink)) shrink = 0;
  }
  target->set_advanced_mode(1);
  target->set_transform(&transform);
  // Without a brush the ellipses are outlines. They are drawn in the order of the parameter, so
  // where circles overlap the later one lies on top, as PDF asks.
  target->set_brush(static_cast<win::HBRUSH>(pth_stock(win::NULL_BRUSH)));
  win::HPEN pen = nullptr;
  int64_t pen_colour = -1;
  int circles = 0;
  // The count bounds the loop as well as the parameter, should the step be too small to move p on.
  for (double p = start; p <= end && circles <= 100000; p += step, ++circles) {
    int64_t rgb = -1;
    // Outside 0 to 1 a circle takes the colour of the domain's nearer end if that side is
    // extended, or else the background; with neither it is left out.
    if (p < 0 ? extend[0] != 0 : p > 1 ? extend[1] != 0 : true) {
      rgb = colour.at(p < 0 ? domain[0] : p > 1 ? domain[1] : domain[0] + p * (domain[1] - domain[0]));
      // A colour that cannot be worked out ends the drawing, while the circles already made stay
      // and the clean-up below still runs.
      if (rgb < 0) break;
    } else if (background >= 0) {
      rgb = background;
    } else {
      continue;
    }
    // Neighbouring circles often share a colour, so the pen is made anew only when the colour
    // changes. The new pen is selected before the old one is deleted.
    if (rgb != pen_colour) {
      win::HPEN made = win::CreatePen(win::PS_SOLID, 1, COLORREF(rgb));
      target->set_pen(made);
      if (pen) win::DeleteObject(pen);
      pen = made;
      pen_colour = rgb;
    }
    const double cx = (coords[0] + p * (coords[3] - coords[0])) * 1000;
    const double cy = (coords[1] + p * (coords[4] - coords[1])) * 1000;
    const double r = (r0 + p * dr) * 1000;
    // An extension can run past the point where the radius would turn negative; those circles do
    // not exist.
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r) || r < 0) continue;
    // A ring wholly around the page paints nothing.
    if (shrink > 0) {
      const double px = transform.eM11 * cx + transform.eM21 * cy + transform.eDx;
      const double py = transform.eM12 * cx + transform.eM22 * cy + transform.eDy;
      double far = 0;
      // The farthest page corner decides. If even the ring's narrowest half-width reaches beyond
      // it by more than two pixels, no part of the ring crosses the page.
      for (const double corner_x : {double(rect.left), double(rect.right)})
        for (const double corner_y : {double(rect.top), double(rect.bottom)})
          far = std::max(far, std::hypot(corner_x - px, corner_y - py));
      if (r * shrink > far + 2 * twips_per_pixel) continue;
    }
    // Held below the limit of an int, about 2.1e9, as the conversion of a larger double is
    // undefined.
    win::RECT circle{int(std::clamp(cx - r, -2e9, 2e9)), int(std::clamp(cy + r, -2e9, 2e9)),
                     int(std::clamp(cx + r, -2e9, 2e9)), int(std::clamp(cy - r, -2e9, 2e9))};
    target->shape_ellipse(&circle);
  }
  radial_circles = circles;
  // Stock objects are put back first, so the last pen is free to be deleted.
  target->set_pen(static_cast<win::HPEN>(pth_stock(win::BLACK_PEN)));
  target->set_brush(static_cast<win::HBRUSH>(pth_stock(win::WHITE_BRUSH)));
  if (pen) win::DeleteObject(pen);
  target->set_transform();
  // The mode stays on if paint_page_setup_transform switched it on for this entry.
  if (!transform_active) target->set_advanced_mode(0);
  return 0;
}
