// The metafile-to-PDF writer's drawing: lines gathered into paths stroked
// with the selected pen, polygons and ellipses filled with the selected
// brush, region fills and pattern blits as filled rectangles, bitmaps of
// the records as raw RGB images, and what has no vector form copied as a
// picture from the bitmap every record is also played into.
#include <hpdf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "FrameWork/PrintPDF/pdf/meta_pdf.h"
#include "FrameWork/PrintPDF/pdf/meta_record.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

using meta_record::i32;
using meta_record::u32;
// The bytes are joined low byte first as an int, and the cast then restores the sign: FE FF
// becomes 0xFFFE and comes out as -2. Reading byte by byte puts no alignment demand on the record.
int16_t i16(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }

constexpr uint32_t PATCOPY = 0x00F00021, SRCCOPY = 0x00CC0020;
// Longest side, in pixels, of a picture taken into a PDF image. At four bytes a pixel, 16384 by
// 16384 already needs 1 GiB of rows in hdc_to_raw, so bitmap_of_record and copy_from_play_bitmap
// both test against it before they create their copy.
constexpr int MAX_IMAGE_SIDE = 16384;

// Colour words hold red in the low byte, then green, then blue: 0x0000FF gives (1, 0, 0), pure
// red. PDF has one fill colour for shapes and text alike, so whoever paints next has to set its
// own. The page must exist.
void set_fill(HPDF_Page page, uint32_t c) {
  HPDF_Page_SetRGBFill(page, (c & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, ((c >> 16) & 0xFF) / 255.0f);
}

}  // namespace

// PDF does not allow path operators inside a text object, so the drawing methods call this before
// they build a path. The flag makes repeated calls harmless, and it is cleared even when there is
// no page to write to.
int meta_pdf::close_text() {
  if (!(flags & MP_TEXT_OPEN)) return 0;
  if (page) HPDF_Page_EndText(static_cast<HPDF_Page>(page));
  flags &= ~MP_TEXT_OPEN;
  return 0;
}

// Drawing methods add segments and record in the flags how the path is to be painted; the painting
// itself waits for this call. That lets a run of line_to calls share one path and one stroke.
int meta_pdf::close_path() {
  if (!(flags & MP_PATH_STARTED)) return 0;
  auto* pg = static_cast<HPDF_Page>(page);
  bool stroke = (flags & MP_PATH_STROKE) != 0;
  const bool fill = (flags & MP_PATH_FILL) != 0;
  // A null pen overrides a requested stroke here, so ellipse can ask for fill and stroke without
  // looking at the pen.
  if ((state.pen().pen_style & 0xF) == win::PS_NULL) stroke = false;
  if (pg) {
    // A path must be ended by some painting operator. With a null brush and a null pen neither
    // flag is left, and the path is dropped through EndPath without marking the page.
    if (fill && stroke) HPDF_Page_FillStroke(pg);
    else if (fill) HPDF_Page_Fill(pg);
    else if (stroke) HPDF_Page_Stroke(pg);
    else HPDF_Page_EndPath(pg);
  }
  flags &= ~(MP_PATH_STARTED | MP_PATH_FILL | MP_PATH_STROKE);
  // Zero marks the pen settings as unknown. The next get_pen_data then goes its full way, which
  // also ends any text object opened in the meantime.
  pen_width = 0;
  return 0;
}

// Brings the page's line width, stroke colour and dash pattern in line with the selected pen,
// sending them again only when something differs from pen_width, pen_color and pen_style. It may
// close the open path, so test MP_PATH_STARTED after calling it, not before. The page is used
// untested; line_to, draw_polygon and ellipse check it first.
int meta_pdf::get_pen_data() {
  const meta_object& pen = state.pen();
  const double w = std::abs(pen.pen_width);
  double width = 1;
  // Logical units become points, 72 to the inch. A pen 10 units wide is 10 points in MM_TEXT,
  // about 2.83 in MM_LOMETRIC (tenths of a millimetre) and 7.2 in MM_LOENGLISH (hundredths of an
  // inch); 20 twips make 1 point.
  switch (map_mode) {
    case win::MM_TEXT: width = w; break;
    case win::MM_LOMETRIC: width = w * 0.003937008 * 72; break;
    case win::MM_HIMETRIC: width = w * 0.0003937008 * 72; break;
    case win::MM_LOENGLISH: width = w * 0.72; break;
    case win::MM_HIENGLISH: width = w * 0.072; break;
    case win::MM_TWIPS: width = w / 1440 * 72; break;
    default: width = 1; break;
  }
  // A pen of width 0 is GDI's thinnest line, not an invisible one, so it is drawn one point wide.
  if (width < 0.01) width = 1;
  const int style_code = int(pen.pen_style & 0xF);
  // The width is at least 0.01 by now, so a pen_width of 0 cannot match and forces the settings
  // out. The comparison is made in float because the width is stored as one.
  if (float(width) == pen_width && pen.color == pen_color && style_code == pen_style) return 0;
  // Width, colour and dash take effect for a whole path when it is stroked, so the path gathered
  // so far has to be painted before they change.
  close_text();
  close_path();
  auto* pg = static_cast<HPDF_Page>(page);
  HPDF_Page_SetLineWidth(pg, HPDF_REAL(width));
  const uint32_t c = pen.color;
  HPDF_Page_SetRGBStroke(pg, (c & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, ((c >> 16) & 0xFF) / 255.0f);
  // Lengths of marks and gaps in turn, in points: dash is 3 on and 1 off. They stay the same
  // whatever the pen's width.
  static const HPDF_UINT16 dash[] = {3, 1}, dot[] = {1, 1}, dash_dot[] = {3, 1, 1, 1}, dash_dot_dot[] = {3, 1, 1, 1, 1, 1};
  switch (style_code) {
    case 0: HPDF_Page_SetDash(pg, nullptr, 0, 0); break;
    case 1: HPDF_Page_SetDash(pg, dash, 2, 0); break;
    case 2: HPDF_Page_SetDash(pg, dot, 2, 0); break;
    case 3: HPDF_Page_SetDash(pg, dash_dot, 4, 0); break;
    case 4: HPDF_Page_SetDash(pg, dash_dot_dot, 6, 0); break;
    default: break;  // other styles keep the pattern that is set
  }
  pen_width = float(width);
  pen_color = pen.color;
  pen_style = style_code;
  return 0;
}

// Just the position is stored; the PDF move is written by the next line_to. Closing the path here
// makes that line_to start a fresh one at the new point instead of joining it to the old end.
int meta_pdf::move_to(const uint8_t* r, uint32_t size) {
  if (size < 16) return ERROR_PARAMETER;
  translate_coordinates(i32(r + 8), i32(r + 12), &current_x, &current_y);
  close_path();
  close_text();
  return 0;
}

// Extends the open path from the current position, or starts one there. Consecutive records with
// the same pen therefore become one connected line with proper joins.
int meta_pdf::line_to(const uint8_t* r, uint32_t size) {
  if (size < 16 || !page) return ERROR_PARAMETER;
  float x = 0, y = 0;
  translate_coordinates(i32(r + 8), i32(r + 12), &x, &y);
  // A segment shorter than the tolerance both ways is dropped. The current position stays as it
  // was, so tiny steps add up until one is long enough to draw.
  if (std::abs(x - current_x) < 0.0001f && std::abs(y - current_y) < 0.0001f) return 0;
  // Has to come before the test of MP_PATH_STARTED: a changed pen closes the path, and the move
  // below must then open a new one at the current position.
  get_pen_data();
  auto* pg = static_cast<HPDF_Page>(page);
  if (!(flags & MP_PATH_STARTED)) {
    HPDF_Page_MoveTo(pg, current_x, current_y);
    flags |= MP_PATH_STARTED;
  }
  HPDF_Page_LineTo(pg, x, y);
  flags |= MP_PATH_STROKE;
  current_x = x, current_y = y;
  return 0;
}

// The brush is passed in because a region fill names its own brush, which need not be the selected
// one. Neither the brush nor the page is tested here.
void meta_pdf::fill_color_of_brush(const meta_object* brush) {
  set_fill(static_cast<HPDF_Page>(page), brush->color);
}

namespace {

// A polygon's points from 32-bit or 16-bit pairs, checked against the
// record's size.
bool polygon_points(const uint8_t* r, uint32_t size, bool small, std::vector<std::pair<int32_t, int32_t>>* out) {
  // The point count stands at 24 and the points begin at 28.
  if (size < 28) return false;
  const uint32_t count = u32(r + 24);
  const uint32_t each = small ? 4 : 8;
  // Dividing the space left avoids a product that could overflow. A record of 52 bytes leaves 24,
  // room for 3 points of 8 bytes or 6 of 4 bytes; a larger count is refused.
  if (count > (size - 28) / each) return false;
  out->clear();
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* p = r + 28 + size_t(i) * each;
    out->emplace_back(small ? i16(p) : i32(p), small ? i16(p + 2) : i32(p + 4));
  }
  return true;
}

}  // namespace

namespace {

// Shared by both polygon records. The outline is built and flagged but left open, so it reaches
// the page at the next close_path, with the fill colour and pen set here. An empty list draws
// nothing and is not an error.
int draw_polygon(meta_pdf* w, const std::vector<std::pair<int32_t, int32_t>>& points) {
  if (points.empty() || !w->page) return 0;
  // The previous path has to be painted before the fill colour changes, or it would be filled with
  // this polygon's brush.
  w->close_text();
  w->close_path();
  set_fill(static_cast<HPDF_Page>(w->page), w->state.brush().color);
  w->get_pen_data();
  const bool stroked = (w->state.pen().pen_style & 0xF) != win::PS_NULL;
  auto* pg = static_cast<HPDF_Page>(w->page);
  float x0 = 0, y0 = 0;
  w->translate_coordinates(points[0].first, points[0].second, &x0, &y0);
  HPDF_Page_MoveTo(pg, x0, y0);
  for (size_t i = 1; i < points.size(); ++i) {
    float x = 0, y = 0;
    w->translate_coordinates(points[i].first, points[i].second, &x, &y);
    HPDF_Page_LineTo(pg, x, y);
  }
  // The outline is closed explicitly: a fill closes its area by itself, but a stroke would leave
  // out the side from the last point back to the first.
  HPDF_Page_LineTo(pg, x0, y0);
  w->flags |= MP_PATH_STARTED | MP_PATH_FILL | (stroked ? MP_PATH_STROKE : 0);
  // A null brush fills nothing.
  if (w->state.brush().brush_style == win::BS_NULL) w->flags &= ~MP_PATH_FILL;
  w->current_x = x0, w->current_y = y0;
  return 0;
}

}  // namespace

int meta_pdf::polygon(const uint8_t* r, uint32_t size) {
  std::vector<std::pair<int32_t, int32_t>> points;
  if (!polygon_points(r, size, false, &points)) return ERROR_PARAMETER;
  return draw_polygon(this, points);
}

int meta_pdf::polygon_16(const uint8_t* r, uint32_t size) {
  std::vector<std::pair<int32_t, int32_t>> points;
  if (!polygon_points(r, size, true, &points)) return ERROR_PARAMETER;
  return draw_polygon(this, points);
}

// Unlike the polygon, the ellipse is painted before returning. Its two corners may come in any
// order, because the radii and the centre are taken from absolute differences and minimums.
int meta_pdf::ellipse(const uint8_t* r, uint32_t size) {
  if (size < 24 || !page) return ERROR_PARAMETER;
  close_text();
  close_path();
  fill_color_of_brush(&state.brush());
  get_pen_data();
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  translate_coordinates(i32(r + 8), i32(r + 12), &x1, &y1);
  translate_coordinates(i32(r + 16), i32(r + 20), &x2, &y2);
  const float rx = std::abs(x2 - x1) / 2, ry = std::abs(y1 - y2) / 2;
  auto* pg = static_cast<HPDF_Page>(page);
  // A box without width or height adds no path, so no flag is set and the final close_path has
  // nothing to do. Otherwise the centre is the smaller corner plus the radius: x from 100 to 160
  // gives a radius of 30 and a centre at 130.
  if (rx > 0 && ry > 0) {
    HPDF_Page_Ellipse(pg, std::min(x1, x2) + rx, std::min(y1, y2) + ry, rx, ry);
    flags |= MP_PATH_STARTED | MP_PATH_FILL | MP_PATH_STROKE;
    if (state.brush().brush_style == win::BS_NULL) flags &= ~MP_PATH_FILL;
  }
  return close_path();
}

int meta_pdf::fill_rgn(const uint8_t* r, uint32_t size) {
  // EMR_FILLRGN: bounds, the region data's size, the brush, the region.
  if (size < 32 || !page) return ERROR_PARAMETER;
  const uint32_t length = u32(r + 24);
  // The region starts at 32, so its length is measured against what follows, and it must hold at
  // least its own 32-byte header.
  if (length > size - 32 || length < 32) return ERROR_PARAMETER;
  const uint8_t* data = r + 32;
  const uint32_t count = u32(data + 8);
  // Each rectangle takes 16 bytes after that header. A region of 64 bytes can hold (64 - 32) / 16
  // = 2, and a larger count would read past it.
  if (count > (length - 32) / 16) return ERROR_PARAMETER;
  close_text();
  close_path();
  // The record carries a handle index for its brush, which is looked up instead of using the
  // selected brush.
  fill_color_of_brush(&state.lookup(u32(r + 28)));
  auto* pg = static_cast<HPDF_Page>(page);
  HPDF_Page_SetLineWidth(pg, 1);
  HPDF_Page_SetDash(pg, nullptr, 0, 0);
  // Width and dash were just set behind get_pen_data's back, so its remembered width is made
  // invalid and the next pen is sent in full.
  pen_width = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* p = data + 32 + size_t(i) * 16;
    float l = 0, t = 0, rt = 0, b = 0;
    translate_coordinates(i32(p), i32(p + 4), &l, &t);
    translate_coordinates(i32(p + 8), i32(p + 12), &rt, &b);
    // PDF wants the lower left corner and a size, while the translated corners may be either way
    // round. All rectangles go into one path that a single fill paints.
    HPDF_Page_Rectangle(pg, std::min(l, rt), std::min(t, b), std::abs(rt - l), std::abs(t - b));
  }
  flags |= MP_PATH_STARTED | MP_PATH_FILL;
  return close_path();
}

// ---- Blits and images ----

int meta_pdf::bitblt(const uint8_t* r, uint32_t size) {
  if (size < 100) return ERROR_PARAMETER;
  const uint32_t rop = u32(r + 40);
  // Starts as a failure so that raster operations other than the two below go straight to the
  // picture copy. A vector or image attempt that returns a negative code ends there as well, for
  // example a pattern blit with a brush that is not solid.
  int result = ERROR_FUNCTION_NOT_SUPPORTED;
  if (rop == PATCOPY) result = bitblt_patcopy(r, size);
  else if (rop == SRCCOPY) result = bitblt_srccopy(r, size);
  if (result < 0) result = bitblt_general(r, size);
  return result;
}

// A pattern blit with a solid brush is just a filled rectangle, so it stays vector. The brush is
// tested before anything is closed or drawn, which leaves the page untouched when bitblt has to
// fall back.
int meta_pdf::bitblt_patcopy(const uint8_t* r, uint32_t size) {
  if (size < 100 || !page) return ERROR_PARAMETER;
  const meta_object& brush = state.brush();
  if (brush.brush_style != win::BS_SOLID) return ERROR_FUNCTION_NOT_SUPPORTED;
  close_text();
  close_path();
  fill_color_of_brush(&brush);
  auto* pg = static_cast<HPDF_Page>(page);
  HPDF_Page_SetLineWidth(pg, 1);
  HPDF_Page_SetDash(pg, nullptr, 0, 0);
  pen_width = 0;
  const destination_box_s box = destination_box(i32(r + 24), i32(r + 28), i32(r + 32), i32(r + 36));
  HPDF_Page_Rectangle(pg, box.left, box.bottom, box.width, box.height);
  flags |= MP_PATH_STARTED | MP_PATH_FILL;
  return close_path();
}

int meta_pdf::bitmap_of_record(const uint8_t* r, uint32_t size, uint32_t off_bmi, uint32_t cb_bmi, uint32_t off_bits,
                               uint32_t cb_bits, std::vector<uint8_t>* raw, int* width, int* height, uint32_t fill,
                               bool filled) {
  // Each offset is compared with the size before it is subtracted, so the unsigned difference
  // cannot wrap. The header part must be at least 40 bytes, the length of a BITMAPINFOHEADER.
  if (cb_bmi < 40 || off_bmi > size || cb_bmi > size - off_bmi || off_bits > size || cb_bits > size - off_bits)
    return ERROR_PARAMETER;
  // Header and bits may lie apart in the record, while the reader takes them as one block, so they
  // are joined first.
  std::vector<uint8_t> packed(r + off_bmi, r + off_bmi + cb_bmi);
  packed.insert(packed.end(), r + off_bits, r + off_bits + cb_bits);
  win::HBITMAP source = win::read_packed_dib(packed.data(), packed.size());
  if (!source) return ERROR_MEMORY;
  win::BITMAP description{};
  win::GetObjectA(source, sizeof description, &description);
  if (description.bmWidth <= 0 || description.bmHeight <= 0 || description.bmWidth > MAX_IMAGE_SIDE ||
      description.bmHeight > MAX_IMAGE_SIDE) {
    win::DeleteObject(source);
    return ERROR_MEMORY;
  }
  // Copied into a bitmap of its own size, over the fill colour when asked.
  win::HDC from = win::CreateCompatibleDC(reference_dc);
  // Two contexts are needed because a blit runs from one selected bitmap to another. The 32-bit
  // copy gives hdc_to_raw one pixel layout whatever depth the record's bitmap had.
  win::HDC to = win::CreateCompatibleDC(reference_dc);
  win::HBITMAP copy = win::CreateBitmap(description.bmWidth, description.bmHeight, 1, 32, nullptr);
  win::HGDIOBJ old_from = win::SelectObject(from, source);
  win::HGDIOBJ old_to = win::SelectObject(to, copy);
  if (filled) {
    win::HBRUSH brush = win::CreateSolidBrush(fill);
    win::RECT all{0, 0, description.bmWidth, description.bmHeight};
    win::FillRect(to, &all, brush);
    win::DeleteObject(brush);
  }
  win::BitBlt(to, 0, 0, description.bmWidth, description.bmHeight, from, 0, 0, win::SRCCOPY);
  // Reads the bitmap selected into the context, so it must run before the old bitmaps are put
  // back.
  const int result = hdc_to_raw(to, raw, width, height);
  // GDI does not delete a bitmap while it is selected, so the old objects go back first, then the
  // contexts and the bitmaps are released.
  win::SelectObject(from, old_from);
  win::SelectObject(to, old_to);
  win::DeleteDC(from);
  win::DeleteDC(to);
  win::DeleteObject(copy);
  win::DeleteObject(source);
  return result;
}

// Expects three bytes a pixel, top row first, as hdc_to_raw delivers them. The image is scaled to
// w by h points with its lower left corner at x, y; a negative w or h mirrors it, and x or y must
// then name the opposite edge.
int meta_pdf::draw_raw_image(const std::vector<uint8_t>& raw, int width, int height, float x, float y, float w,
                             float h, const uint32_t* mask) {
  if (raw.empty() || width <= 0 || height <= 0 || !page) return ERROR_PARAMETER;
  HPDF_Image image = HPDF_LoadRawImageFromMem(document, raw.data(), HPDF_UINT(width), HPDF_UINT(height),
                                              HPDF_CS_DEVICE_RGB, 8);
  if (!image) return ERROR_MEMORY;
  if (mask) {
    const uint32_t c = *mask;
    const HPDF_UINT red = c & 0xFF, green = (c >> 8) & 0xFF, blue = (c >> 16) & 0xFF;
    // Each pair is a lowest and highest value. With both equal, only pixels of exactly this colour
    // are left out; a shade one step away is painted.
    HPDF_Image_SetColorMask(image, red, red, green, green, blue, blue);
  }
  HPDF_Page_DrawImage(static_cast<HPDF_Page>(page), image, x, y, w, h);
  return 0;
}

// The picture a blit or DIB record carries, drawn over its destination:
// the point at 24 and 28, the extent at `extent_at`, the bitmap's four
// words (header offset and size, bits offset and size) at `bitmap_at`.
// Source copies and transparent blits are placed whole points at the
// destination's top; stretched DIBs round their extent.
int meta_pdf::record_image(const uint8_t* r, uint32_t size, const record_image_s& form) {
  const destination_box_s box =
      destination_box(i32(r + 24), i32(r + 28), i32(r + form.extent_at), i32(r + form.extent_at + 4));
  const float w = box.width, h = box.height;
  // An empty destination ends a blit before its bitmap is decoded. The rounded form goes on, since
  // its extent is rounded further down.
  if (!form.rounded && (w == 0 || h == 0)) return 0;
  // As the records play: a destination running up or leftward on the page
  // against a source that does not (or the other way round) mirrors the
  // picture.
  bool mirror_x = false, mirror_y = false;
  if (form.source_extent_at >= 0) {
    const int32_t source_cx = i32(r + form.source_extent_at), source_cy = i32(r + form.source_extent_at + 4);
    // Mirroring depends on the two directions differing. A source extent of -10 onto a normal
    // destination flips the picture, and a negative source onto a leftward destination does not.
    mirror_x = box.leftward != (source_cx < 0);
    mirror_y = box.upward != (source_cy < 0);
  }
  const float top = box.bottom + h;
  close_text();
  close_path();
  std::vector<uint8_t> raw;
  int width = 0, height = 0;
  const uint8_t* b = r + form.bitmap_at;
  int result = bitmap_of_record(r, size, u32(b), u32(b + 4), u32(b + 8), u32(b + 12), &raw, &width, &height,
                                form.fill, form.filled);
  if (result < 0) return result;
  // With w = 50.7, a blit is drawn 50 points wide and a stretched DIB, which adds a half before
  // the floor, 51.
  const float draw_w = form.rounded ? std::floor(w + 0.5f) : std::floor(w);
  const float draw_h = form.rounded ? std::floor(h + 0.5f) : std::floor(h);
  const float at_x = mirror_x ? box.left + draw_w : box.left;
  // For blits the top edge stays fixed: a bottom of 100 and a height of 50.7 put the top at 150.7,
  // and the 50-point picture starts at 100.7.
  const float at_y = form.rounded ? top - (h + 0.5f) : top - draw_h;
  // A mirrored picture gets a negative size and starts at its far edge, so it covers the same box
  // as the plain one.
  return draw_raw_image(raw, width, height, at_x, mirror_y ? at_y + draw_h : at_y, mirror_x ? -draw_w : draw_w,
                        mirror_y ? -draw_h : draw_h, form.mask);
}

// Returns a negative code when there is no picture to draw, which makes bitblt copy the area from
// the play bitmap. In type 76 the source extent is read from the destination's own words at 32, in
// the stretching form from 100.
int meta_pdf::bitblt_srccopy(const uint8_t* r, uint32_t size) {
  // BITBLT (100 bytes before its bitmap) and STRETCHBLT (108).
  if (size < 100 || (u32(r) != 76 && size < 108)) return ERROR_PARAMETER;
  // A bitmap header size of zero means that the record carries no source picture.
  if (u32(r + 88) == 0) return ERROR_FUNCTION_NOT_SUPPORTED;
  // A plain blit reads as much of its source as it covers of its destination.
  return record_image(r, size, record_image_s{32, 84, false, 0, false, nullptr, u32(r) == 76 ? 32 : 100});
}

// The destination extent stands at 72, after the bitmap's words, and the source extent at 40. The
// 80 bytes checked here cover every fixed field record_image reads.
int meta_pdf::stretchdibits(const uint8_t* r, uint32_t size) {
  if (size < 80) return ERROR_PARAMETER;
  return record_image(r, size, record_image_s{72, 48, true, 0, false, nullptr, 40});
}

int meta_pdf::transparentblt(const uint8_t* r, uint32_t size) {
  if (size < 108 || u32(r + 88) == 0) return ERROR_PARAMETER;
  // The bitmap over its source background; its transparent colour masked.
  const uint32_t transparent = u32(r + 40) & 0xFFFFFF;
  // The colour word sits where other blits keep their raster operation, and its top byte is
  // dropped to leave three components. The -1 says there is no source extent to compare, so the
  // picture is not mirrored.
  return record_image(r, size, record_image_s{32, 84, false, u32(r + 76) & 0xFFFFFF, true, &transparent, -1});
}

// Takes an area in page points, lifts the same area out of the play bitmap and places it as an
// image. An area off the page counts as success with nothing drawn; a missing play context or page
// is an error.
int meta_pdf::copy_from_play_bitmap(float x, float y, float w, float h) {
  if (!play_dc || !page) return ERROR_CONDITION;
  // Sizes are checked before they become pixel counts (a record's extent
  // may be far larger than any int), and an area wholly off the page has
  // nothing to copy.
  if (!(w <= MAX_IMAGE_SIDE && h <= MAX_IMAGE_SIDE)) return ERROR_MEMORY;
  // Passing this test with sides of at most 16384 also keeps x and y within a range that converts
  // to int below. Written as a negation, it turns away values that are not numbers too.
  if (!(x < page_width && x + w > 0 && y < page_height && y + h > 0)) return 0;
  // Sides are rounded up so a fraction of a pixel is not lost: 10.2 points take 11 pixels, which
  // are then drawn into 10.2 points. Even a sliver gets one pixel.
  const int width = std::max(1, int(std::ceil(w))), height = std::max(1, int(std::ceil(h)));
  win::HDC copy_dc = win::CreateCompatibleDC(play_dc);
  win::HBITMAP copy = win::CreateBitmap(width, height, 1, 32, nullptr);
  if (!copy_dc || !copy) {
    if (copy_dc) win::DeleteDC(copy_dc);
    if (copy) win::DeleteObject(copy);
    return ERROR_MEMORY;
  }
  win::HGDIOBJ old = win::SelectObject(copy_dc, copy);
  // One bitmap pixel a point: the area's top edge is page_height - (y + h).
  const int px = int(std::floor(x)), py = int(std::floor(page_height - (y + h)));
  // The page counts upward from its foot and the bitmap downward from its top. On a page 792 high,
  // an area at y = 100 with height 50 starts at row 792 - 150 = 642.
  win::BitBlt(copy_dc, 0, 0, width, height, play_dc, px, py, win::SRCCOPY);
  std::vector<uint8_t> raw;
  int rw = 0, rh = 0;
  int result = hdc_to_raw(copy_dc, &raw, &rw, &rh);
  win::SelectObject(copy_dc, old);
  win::DeleteDC(copy_dc);
  win::DeleteObject(copy);
  if (result < 0) return result;
  return draw_raw_image(raw, rw, rh, x, y, w, h, nullptr);
}

// The last resort for a blit, whatever its operation: the play bitmap already holds the result of
// the raster operation. Open text and path are closed first so the picture lands above what came
// before.
int meta_pdf::bitblt_general(const uint8_t* r, uint32_t size) {
  if (size < 100) return ERROR_PARAMETER;
  const destination_box_s box = destination_box(i32(r + 24), i32(r + 28), i32(r + 32), i32(r + 36));
  if (box.width == 0 || box.height == 0) return 0;
  close_text();
  close_path();
  return copy_from_play_bitmap(box.left, box.bottom, box.width, box.height);
}

// Uses just the bounding box; the curve's own shape comes from the play bitmap.
int meta_pdf::arc(const uint8_t* r, uint32_t size) {
  if (size < 40) return ERROR_PARAMETER;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  translate_coordinates(i32(r + 8), i32(r + 12), &x1, &y1);
  translate_coordinates(i32(r + 16), i32(r + 20), &x2, &y2);
  const float w = std::abs(x2 - x1), h = std::abs(y1 - y2);
  // A box that is flat in either direction draws nothing.
  if (w == 0 || h == 0) return 0;
  close_text();
  close_path();
  // The pen reaches half its width past the box.
  const float pad = std::max(1.0f, pen_width);
  // The area grows on all sides: with a pad of 1, a box from 100 to 160 is copied from 99 to 161.
  return copy_from_play_bitmap(std::min(x1, x2) - pad, std::min(y1, y2) - pad, w + 2 * pad, h + 2 * pad);
}

// Works on whatever bitmap is selected into the context. The three outputs are written only after
// the rows have been read, so a failure leaves them as they were.
int meta_pdf::hdc_to_raw(win::HDC dc, std::vector<uint8_t>* raw, int* width, int* height) {
  win::HGDIOBJ bitmap = win::GetCurrentObject(dc, win::OBJ_BITMAP);
  win::BITMAP description{};
  if (!bitmap || !win::GetObjectA(bitmap, sizeof description, &description) || description.bmWidth <= 0 ||
      description.bmHeight <= 0) {
    internal_error("meta_pdf::hdc_to_raw", 1, 0);
    return ERROR_SOFT;
  }
  const int w = description.bmWidth, h = description.bmHeight;
  win::BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(win::BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  // A negative height asks for rows from the top down, the order a PDF image uses; a positive one
  // would turn the picture upside down.
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;  // the layer's bitmaps answer in 32 bits: B, G, R and a spare byte
  info.bmiHeader.biCompression = win::BI_RGB;
  // Rows of a DIB are padded to four bytes. At 32 bits a pixel they end on that boundary anyway,
  // so the stride is exactly four times the width.
  const size_t stride = size_t(w) * 4;
  std::vector<uint8_t> rows(stride * size_t(h));
  const int lines = win::GetDIBits(dc, bitmap, 0, UINT(h), rows.data(), &info, win::DIB_RGB_COLORS);
  // Fewer lines than asked for would leave the rest of the picture black, so a partial read counts
  // as a failure.
  if (lines < h) {
    internal_error("meta_pdf::hdc_to_raw", 2, lines);
    return ERROR_SOFT;
  }
  raw->resize(size_t(w) * size_t(h) * 3);
  for (int y = 0; y < h; ++y) {
    const uint8_t* in = rows.data() + size_t(y) * stride;
    uint8_t* out = raw->data() + size_t(y) * size_t(w) * 3;
    for (int x = 0; x < w; ++x) {
      // GDI stores blue first and PDF wants red first, so the outer two bytes change places and
      // the fourth is dropped.
      out[3 * x] = in[4 * x + 2];
      out[3 * x + 1] = in[4 * x + 1];
      out[3 * x + 2] = in[4 * x];
    }
  }
  *width = w, *height = h;
  return 0;
}
