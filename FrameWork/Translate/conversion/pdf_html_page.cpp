// One page of the PDF-to-HTML conversion: the copy of the interpreted page,
// its content box and page division, the export of its zones in reading
// order, and the cutting of image zones into bitmaps.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Translate/conversion/pdf_to_html.h"

namespace {

// Edges in whole points, with y pointing up. The helpers below expect left not to exceed right and
// bottom not to exceed top; pth_zone_box sees to that with min and max, whichever way round the
// zone's own edges lie.
struct pth_int_rect_s {
  int64_t left, bottom, right, top;
};

// The comparisons are strict: boxes that share an edge do not meet (0 to 10 and 10 to 20 give 10 <
// 10), and neither does a zone so thin that its truncated edges fall on the same point.
bool pth_rects_intersect(const pth_int_rect_s& a, const pth_int_rect_s& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) &&
         std::max(a.bottom, b.bottom) < std::min(a.top, b.top);
}

int64_t pth_intersection_area(const pth_int_rect_s& a, const pth_int_rect_s& b) {
  const int64_t w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const int64_t h = std::min(a.top, b.top) - std::max(a.bottom, b.bottom);
  // Both sides are tested before they are multiplied: boxes lying apart in x and in y have two
  // negative sides, whose product would pass for an area.
  return w > 0 && h > 0 ? w * h : 0;
}

// A zone's box in whole points.
pth_int_rect_s pth_zone_box(const pdfth_zone_s& z) {
  // Truncation goes towards zero: a zone from 10.9 to 20.8 becomes 10 to 20, and a left edge at
  // -0.5 becomes 0.
  return {int64_t(std::trunc(std::min(z.left, z.right))), int64_t(std::trunc(std::min(z.bottom, z.top))),
          int64_t(std::trunc(std::max(z.left, z.right))), int64_t(std::trunc(std::max(z.bottom, z.top)))};
}

// Packed measures: points with two decimals, inches with four; the number
// is a signed 26-bit field.
constexpr int64_t PTH_MEASURE_LIMIT = 0x01FFFFFF;

uint32_t pth_packed(uint32_t unit_class, int64_t number) {
  // Clamped before the mask is applied, since a number past the limit would lose its high bits and
  // come back as another value or sign. Negative numbers keep their low 26 bits in two's
  // complement.
  number = std::clamp<int64_t>(number, -PTH_MEASURE_LIMIT, PTH_MEASURE_LIMIT);
  return unit_class | (uint32_t(int32_t(number)) & xString::PT_VALUE_MASK);
}

// A point has 20 twips, so twips × 5 are hundredths of a point: 240 twips give 1200, which is
// 12.00 pt.
uint32_t pth_points_from_twips(int64_t twips) { return pth_packed(xString::PT_PT, twips * 5); }

}  // namespace

pdf_html_page::pdf_html_page() { size = int32_t(sizeof(pdf_html_page)); }

pdf_html_page::pdf_html_page(const pdf_page_image* record) : pdf_page_image(*record) {
  size = int32_t(sizeof(pdf_html_page));
  // The lead shifts are placed here, on the way from the interpreted record to the page. The
  // constructor that copies a pdf_html_page makes no such call: its entries have been moved
  // already, and a second pass would move them again.
  pdf_place_lead_shifts(this);
}

// TJ numbers before a piece's first string move it along the text ("[-26085
// (2)]TJ" sets a contents page number at the right margin, "[-500(Should)
// -321(it)]TJ" indents an item). The record notes them beside the entry and
// places the piece, and every piece that goes on from its pen, as if they
// had not been there; this moves them all (once per record), so that lines,
// gaps and painting see the text where it stands. A piece placed anew (its start not
// where the one before ended) ends the move.
void pdf_place_lead_shifts(pdf_page_image* page) {
  if (!page) return;
  // carry_x and carry_y are the move in force; end_x and end_y are where the piece before ended in
  // the record's unmoved coordinates, the ones in which the next piece's start is still given.
  double carry_x = 0, carry_y = 0, end_x = 0, end_y = 0;
  for (int n = 0; n < page->entry_count(); ++n) {
    pdf_pi_entry_s* e = page->entry(n);
    if (e->kind != PDF_PI_TEXT) continue;
    // size10 counts tenths of a point, so 120 is an em of 12. A size of 0 counts as 1, which keeps
    // the tolerance below above zero.
    double em = std::fabs(e->state.size10 / 10.0);
    if (em <= 0) em = 1;
    const bool level = std::fabs(std::sin(e->state.angle)) < 1e-9;
    // A piece goes on from the pen when it starts within a hundredth of an em of the end before it
    // (0.12 pt at 12 pt) on the same baseline. Turned text does not inherit a move; it takes its
    // own shift alone.
    const bool goes_on = level && std::fabs(e->x - end_x) <= 0.01 * em && std::fabs(e->y - end_y) <= 1e-3;
    if (!goes_on) carry_x = carry_y = 0;
    const double ems = page->lead_shift(*e);
    if (ems != 0) {
      const double dx = ems * em * std::cos(e->state.angle), dy = ems * em * std::sin(e->state.angle);
      // A piece's own shift is added to the one it inherits: at 12 pt, 0.5 em and then 0.25 em in
      // a piece that goes on give moves of 6 and 9 points. A shift that is not finite is dropped,
      // or it would spoil the place of the pieces after it.
      if (std::isfinite(dx) && std::isfinite(dy)) carry_x += dx, carry_y += dy;
    }
    int part = n;
    // The text entry and the runs that follow it move as one piece; the first entry of another
    // kind ends it. For part == n the kind is not tested, so the piece holds at least its own
    // entry.
    for (; part < page->entry_count(); ++part) {
      pdf_pi_entry_s* p = page->entry(part);
      if (part != n && p->kind != PDF_PI_TEXT_RUN) break;
      // The end is noted before the entry is moved. Taken afterwards, it would be compared with
      // the unmoved start of the next piece, and a piece that goes on would look like one placed
      // anew.
      end_x = p->x + p->width;
      end_y = p->y;
      p->x += carry_x;
      p->y += carry_y;
      p->unaligned_y += carry_y;
    }
    // The loop's own increment steps on to the first entry past the piece.
    n = part - 1;
  }
}

pdf_html_page::pdf_html_page(const pdf_html_page* other)
    : pdf_page_image(*other), options_copy(other->options_copy), converter(other->converter) {
  size = int32_t(sizeof(pdf_html_page));
  // A pointer to the other page's own options_copy must be turned to this page's copy, or it would
  // dangle once the other page is destroyed. A pointer to options kept elsewhere is shared as it
  // stands.
  options = other->options == &other->options_copy ? &options_copy : other->options;
  rotated = other->rotated;
  page_number = other->page_number;
  if (other->zone_count() > 0) {
    zones.acd.flags |= MEM_SILENT;
    // When the allocation fails the copy simply has no zones; the constructor has no other way to
    // report it.
    if (zones.alloc(sizeof(pdfth_zone_s), "Zones", "PDFPageHTML", other->zone_count()) >= 0) {
      std::memcpy(zones.acd.pointer, other->zones.acd.pointer, sizeof(pdfth_zone_s) * size_t(other->zone_count()));
      zones.acd.used = other->zone_count();
    }
  }
}

pdf_html_page::pdf_html_page(const pdf_html_page& other) : pdf_html_page(&other) {}

pdf_html_page::~pdf_html_page() {
  // The two release helpers reset their handles and counts, so calling them here after a painting
  // that has already released its objects does nothing more.
  release_page_bitmap();
  release_paint_objects();
  release_work_lists();
  if (zones.is_allocated()) zones.release();
  if (zone_content.is_allocated()) zone_content.release();
}

void pdf_html_page::release_work_lists() {
  // Gives the memory back, whereas pth_export_zones merely sets the used counts of most of these
  // lists to 0 between zones and goes on using their blocks.
  for (mem_object* list : {&superscripts, &subscripts, &rule_marks, &space_map, &inline_images, &zone_paths})
    if (list->is_allocated()) list->release();
}

uint32_t pdf_html_page::pdf_to_pt(double length) const {
  // The length is cut to whole twips before it is packed: at scale 20, 12.34 pt is 246.8 twips,
  // kept as 246 and written as 12.30 pt.
  return pth_points_from_twips(int64_t(double(scale) * length));
}

uint32_t pdf_html_page::pdftu_to_pt(double length, const pdf_gs_s* state) const {
  // The matrix element a turns text units into points; without a state the length counts as
  // points. A length of 10 under a = 1.2 gives 240 twips, which is 12 pt.
  const double factor = state ? state->ctm.a : 1.0;
  return pth_points_from_twips(int64_t(length * factor * 20.0));
}

void pdf_html_page::content_box(double* left, double* right, double* top, double* bottom) {
  double min_x = 9999999, max_x = 0, min_y = 9999999, max_y = 0;
  const int count = entry_count();
  for (int n = 0; n < count; ++n) {
    const pdf_pi_entry_s* e = entry(n);
    // Either end of a box: on a page turned upright a sideways line's
    // height is negative.
    min_x = std::min({min_x, e->x, e->x + e->width});
    max_x = std::max({max_x, e->x, e->x + e->width});
    min_y = std::min({min_y, e->y, e->y + e->height});
    max_y = std::max({max_y, e->y, e->y + e->height});
  }
  // Without entries the starting values would still be in place, with the left edge far to the
  // right of the right one; the box is made empty at 0 instead.
  if (count == 0) min_x = max_x = min_y = max_y = 0;
  const int s = scale > 0 ? scale : 20;
  // The page box is in twips and the division is between integers, so the content is held within
  // whole points: a right edge of 12240 at scale 20 limits it to 612.
  min_x = std::max(min_x, double(page_box.left / s));
  max_x = std::min(max_x, double(page_box.right / s));
  max_y = std::min(max_y, double(page_box.top / s));
  min_y = std::max(min_y, double(page_box.bottom / s));
  *left = min_x;
  *right = max_x;
  *top = max_y;
  *bottom = min_y;
}

int pdf_html_page::calculate_margins(html_code* writer) {
  double left, right, top, bottom;
  content_box(&left, &right, &top, &bottom);
  content_left = left;
  content_right = right;
  content_top = top;
  content_bottom = bottom;
  current_y = rotated ? bottom : top;
  if (writer && options->use_fixed_size_pages) {
    const double s = scale > 0 ? scale : 20;
    const int64_t r = page_box.right, l = page_box.left;
    int64_t twips = r - int64_t(double(r) - s * right) - int64_t(s * left) - l;
    // The content's width in twips. On a page box from 0 to 12240, content from 72 to 540 pt gives
    // 12240 - 1440 - 1440 = 9360, packed below as 65000, which is 6.5 inches. Content wholly off
    // the page can give a negative width, which becomes 0.
    if (twips < 0) twips = 0;
    // Inches with four decimals: twips / 1440 × 10000.
    const uint32_t width = pth_packed(xString::PT_IN, twips * 10000 / 1440);
    const int result = writer->div_open(width, 0, 0);
    if (result < 0) return result;
  }
  return 0;
}

void pdf_html_page::clear_zone_marks() {
  for (int n = 0; n < zone_count(); ++n) {
    // Zero means free, because a parent is stored as the column zone's index plus one.
    zone(n)->parent = 0;
    zone(n)->owner = 0;
    zone(n)->overlap_flags = 0;
  }
}

int pdf_html_page::write_break_paragraph(html_code* writer) {
  html_code::clear_style(&writer->block_style);
  int result = writer->para_begin();
  // Each step runs only if the one before it succeeded. The pending break is cleared even after a
  // failure, so it is not tried a second time.
  if (result >= 0) result = writer->para_add_break(4);
  if (result >= 0) result = writer->para_complete();
  break_pending = 0;
  return result < 0 ? result : 0;
}

int pdf_html_page::page_to_html(html_code* writer, pdf_to_html* owner, int depth) {
  converter = owner;
  export_writer = writer;
  int result = calculate_margins(writer);
  if (result < 0) return result;
  if (zone_count() > 1) {
    pdfth_zone_s* first = zone(0);
    // The zones are sorted before any owner or parent is set: both hold zone indexes, which a
    // later sort would leave pointing at other zones. Zones that compare equal keep their order.
    std::stable_sort(first, first + zone_count(), [this](const pdfth_zone_s& a, const pdfth_zone_s& b) {
      return sort_zones(this, &a, &b) < 0;
    });
  }
  clear_zone_marks();

  // Table zones take their rows and columns; missing ones are added.
  const int zones_before = zone_count();
  for (int t = 0; t < zones_before; ++t) {
    if (zone(t)->kind != PTH_ZONE_TABLE) continue;
    const pth_int_rect_s box = pth_zone_box(*zone(t));
    bool row_like = false, column_like = false;
    for (int step = 1; step < zones_before; ++step) {
      // Starts after the table and wraps round, so the table itself is left out: with 4 zones and
      // t = 2 the order is 3, 0, 1.
      pdfth_zone_s* other = zone((t + step) % zones_before);
      if (other->kind < PTH_ZONE_ROW || other->kind > PTH_ZONE_TABLE_ROW) continue;
      if (!pth_rects_intersect(box, pth_zone_box(*other))) continue;
      other->owner = t;
      if (other->kind == PTH_ZONE_ROW || other->kind == PTH_ZONE_TABLE_ROW)
        row_like = true;
      else
        column_like = true;
    }
    // Only the missing half is asked for: a table that has column zones gets rows, and the other
    // way about. Once depth reaches the limit nothing is added, which is what ends the restarts
    // made below for new zones.
    if (!(row_like && column_like) && depth < PTH_MAX_EXPORT_DEPTH) {
      const int before = zone_count();
      auto_zone_table(zone(t), column_like ? 0 : 1, row_like ? 0 : 1, nullptr, 0);
      for (int n = before; n < zone_count(); ++n)
        if (zone(n)->kind >= PTH_ZONE_ROW && zone(n)->kind <= PTH_ZONE_TABLE_ROW) zone(n)->owner = t;
    }
  }
  if (zone_count() != zones_before) return page_to_html(writer, owner, depth + 1);

  const int count = zone_count();
  for (int c = 0; c < count; ++c) {
    if (zone(c)->kind != PTH_ZONE_PAGE_COLUMN) continue;
    const pth_int_rect_s column = pth_zone_box(*zone(c));
    for (int n = 0; n < count; ++n) {
      pdfth_zone_s* z = zone(n);
      if (z->parent != 0 || !(z->kind <= PTH_ZONE_TABLE || z->kind == PTH_ZONE_RULE || z->kind == PTH_ZONE_IMAGE))
        continue;
      // The parent test above makes the first column that meets a zone keep it, so a zone lying
      // across two columns goes to the one that sorts first.
      if (pth_rects_intersect(column, pth_zone_box(*z))) z->parent = c + 1;
    }
  }

  for (int i = 0; i < count; ++i) {
    if (zone(i)->kind != PTH_ZONE_IMAGE) continue;
    // -1 stands for an image zone without a picture; it stays when process_image fails, and the
    // page is exported all the same.
    zone(i)->owner = -1;
    const int index = process_image(i);
    if (index < 0) continue;
    zone(i)->owner = index;
    const pth_int_rect_s picture = pth_zone_box(*zone(i));
    // A tenth of the picture's area is the least overlap that counts: for 200 by 100 points a zone
    // must share 2000 square points. Below 10 square points the tenth is 0 and the picture marks
    // nothing.
    const int64_t tenth = (picture.right - picture.left) * (picture.top - picture.bottom) / 10;
    for (int n = 0; n < count; ++n) {
      if (n == i || zone(n)->kind == PTH_ZONE_PAGE_COLUMN || zone(n)->kind == PTH_ZONE_IMAGE) continue;
      if (pth_intersection_area(picture, pth_zone_box(*zone(n))) >= tenth && tenth > 0) {
        zone(n)->overlap_flags |= 1;
        zone(i)->overlap_flags |= 2;
        break;
      }
    }
  }

  break_pending = 0;
  column_count = 0;
  column_index = 0;
  if (zone_content.is_allocated()) zone_content.acd.used = 0;
  for (int n = 0; n < count; ++n) {
    if ((result = load_zone_content(zone(n), 1)) < 0) return result;
    if (zone(n)->kind == PTH_ZONE_PAGE_COLUMN) ++column_count;
  }

  // -1 asks for the zones outside page columns, as their parent is 0, which is -1 + 1. The zones
  // of a column carry its index plus one.
  if ((result = pth_export_zones(writer, -1)) < 0) return result;
  clear_zone_marks();
  if (break_pending == 1 && (result = write_break_paragraph(writer)) < 0) return result;
  if (options->use_fixed_size_pages == 1 && (result = writer->div_close()) < 0) return result;
  if (converter) converter->export_images(1);
  return 0;
}

int pdf_html_page::pth_export_zones(html_code* writer, int column) {
  // Runs from the last zone to the first, so sort_zones has to put what is to be written first at
  // the end of the list.
  for (int n = zone_count() - 1; n >= 0; --n) {
    pdfth_zone_s* z = zone(n);
    if (z->parent != column + 1) continue;
    const uint8_t kind = z->kind;
    if (!((kind >= PTH_ZONE_PARA && kind <= PTH_ZONE_TABLE) || (kind >= PTH_ZONE_PAGE_COLUMN && kind <= PTH_ZONE_IMAGE)))
      continue;
    // A pending break is written when the next zone outside the columns comes, not before a
    // further page column. page_to_html writes one that is still pending after the last zone.
    if (break_pending == 1 && column == -1 && kind != PTH_ZONE_PAGE_COLUMN) {
      const int result = write_break_paragraph(writer);
      // As an unsigned number this catches the codes with both top bits set: -1 is 0xFFFFFFFF and
      // stops the export, while 0x80000001 is negative too and lets it go on.
      if (uint32_t(result) > 0xBFFFFFFFu) return result;
    }
    if (z->content_end > z->content_first) {
      int32_t* first = content_index(z->content_first);
      // The zone's part of the shared index list is sorted in place; content_first and content_end
      // bound it, so the parts of other zones stay as they are.
      std::stable_sort(first, first + (z->content_end - z->content_first),
                       [this](int32_t a, int32_t b) { return sort_zone_data(this, &a, &b) < 0; });
    }
    int result = 0;
    if (kind == PTH_ZONE_PARA)
      result = export_para(writer, n);
    else if (kind == PTH_ZONE_HANG)
      result = export_para_hang(writer, n);
    else if (kind == PTH_ZONE_TABLE)
      result = export_table(writer, n);
    else if (kind == PTH_ZONE_PAGE_COLUMN)
      result = export_page_column(writer, n);
    else if (kind == PTH_ZONE_RULE)
      result = export_rule(writer, n);
    else if (kind == PTH_ZONE_IMAGE)
      result = export_image(writer, n);
    if (uint32_t(result) > 0xBFFFFFFFu) return result;
    for (mem_object* list : {&superscripts, &subscripts, &rule_marks, &space_map, &inline_images})
      if (list->is_allocated()) list->acd.used = 0;
    cleanup_zone_paths();
  }
  return 0;
}

int pdf_html_page::process_image_is_raster(int index) {
  const pdfth_zone_s* z = zone(index);
  // The answer 1 has process_image paint at the zone's dots per inch, the answer 0 at 96. A zone
  // with its own resolution needs no look at its contents.
  if (z->resolution_flags & 1) return 1;
  const pth_int_rect_s box = pth_zone_box(*z);
  int touched = 0, vector = 0;
  for (int n = 0; n < entry_count(); ++n) {
    pdf_pi_entry_s* e = entry(n);
    if (e->kind == 13) continue;
    const pth_int_rect_s r{int64_t(std::trunc(e->x)), int64_t(std::trunc(e->y)),
                           int64_t(std::trunc(e->x + e->width + 1)), int64_t(std::trunc(e->y + e->height + 1))};
    if (!pth_rects_intersect(box, r)) continue;
    ++touched;
    // Entries are looked at in painting order and the first that decides ends the search: a
    // picture gives 0, a filled path with a curve or a slanted line gives 1.
    if (e->kind >= PDF_PI_IMAGE && e->kind <= PDF_PI_MASK) return 0;
    if (e->kind < PDF_PI_STROKE) continue;
    ++vector;
    if (e->kind >= PDF_PI_FILL && e->kind <= PDF_PI_FILL_STROKE_EO && e->data_length > 0 &&
        path_points.acd.pointer) {
      const int points = path_points.acd.used;
      double px = 0, py = 0;
      for (int p = 0; p < e->data_length; ++p) {
        const int at = e->data_offset + p;
        if (at < 0 || at >= points) break;
        const pdf_line_s* segment = point(at);
        if (segment->type == PDF_LINE_CURVE) return 1;
        // A line that changes both x and y is slanted. Rectangles with level and upright sides
        // pass this test and merely count as vector entries.
        if (segment->type == PDF_LINE_LINE && p > 0 && segment->x != px && segment->y != py) return 1;
        px = segment->x;
        py = segment->y;
      }
    }
  }
  // Without a deciding entry half the touched ones must be vector work: 3 of 5 make 60 percent and
  // give 1. A zone that nothing touches gives 0, and the test of touched also guards the division.
  return touched > 0 && vector * 100 / touched >= 50 ? 1 : 0;
}

int pdf_html_page::copy_turned(win::HDC source, win::HDC copy, const pdfth_zone_s& upright, int width, int height) {
  // The zone on the page: the turned zone's left and right are the page's
  // bottom and top, its bottom and top the page's left and right.
  const double s = converter->twips_per_point;
  const double pixel = converter->twips_per_100_pixels > 0 ? converter->twips_per_100_pixels / 100.0 : 15;
  const double media_width = double(page_box.right - page_box.left) / s;
  const double media_height = double(page_box.top - page_box.bottom) / s;
  double zl = std::min(upright.bottom, upright.top), zr = std::max(upright.bottom, upright.top);
  double zb = std::min(upright.left, upright.right), zt = std::max(upright.left, upright.right);
  if (text_rotation == 3) {
    // Rotation 3 counts the turned x and y back from the page's far sides.
    const double ps = scale > 0 ? scale : 20;
    // kx and ky are the sums of the page's two edges, so kx - x is x counted from the far side: on
    // a page 612 points wide an edge at 100 becomes 512.
    const double kx = double(int64_t(page_box.left) + page_box.right) / ps;
    const double ky = double(int64_t(page_box.bottom) + page_box.top) / ps;
    // zl takes the old zr, so this comes before zr is replaced; zr is then taken from the zone
    // again, because the old zl is gone by that time.
    zl = kx - zr;
    zr = kx - std::min(upright.bottom, upright.top);
    zb = ky - zt;
    zt = ky - std::min(upright.left, upright.right);
  }
  // The page's pixels under the zone: page x runs along the picture's
  // height, page y along its width.
  const int pw = height, ph = width;
  std::vector<uint32_t> page_pixels(size_t(pw) * size_t(ph), 0xFFFFFFu);
  win::BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(win::BITMAPINFOHEADER);
  info.bmiHeader.biWidth = pw;
  // A negative height asks for rows from the top down, which lets the turning loop index a pixel
  // as row × width + column.
  info.bmiHeader.biHeight = -ph;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = win::BI_RGB;
  {
    win::HDC screen = win::GetDC(nullptr);
    win::HDC part = win::CreateCompatibleDC(screen);
    win::HBITMAP bits = part ? win::CreateCompatibleBitmap(screen, pw, ph) : nullptr;
    if (!part || !bits) {
      win::ReleaseDC(nullptr, screen);
      if (bits) win::DeleteObject(bits);
      if (part) win::DeleteDC(part);
      return ERROR_MEMORY;
    }
    win::HGDIOBJ old = win::SelectObject(part, bits);
    win::RECT all{0, 0, pw, ph};
    win::FillRect(part, &all, static_cast<win::HBRUSH>(win::GetStockObject(win::WHITE_BRUSH)));
    // In pixels: the part on the page, where it stands within the zone.
    const double cl = std::clamp(zl, 0.0, media_width), cr = std::clamp(zr, 0.0, media_width);
    const double cb = std::clamp(zb, 0.0, media_height), ct = std::clamp(zt, 0.0, media_height);
    auto px = [&](double points) { return int(std::lround(s * points / pixel)); };
    if (cr > cl && ct > cb) {
      // Both sides of the copy are in device pixels here; the caller's source context gets its
      // twip mapping back right after it.
      win::SetMapMode(source, win::MM_TEXT);
      win::BitBlt(part, px(cl - zl), px(zt - ct), px(cr - cl), px(ct - cb), source, px(cl), px(media_height - ct),
                  win::SRCCOPY);
      converter->set_map_mode(source);
    }
    // GetDIBits requires a bitmap that is not selected into a device context.
    win::SelectObject(part, old);
    win::GetDIBits(screen, bits, 0, unsigned(ph), page_pixels.data(), &info, win::DIB_RGB_COLORS);
    win::ReleaseDC(nullptr, screen);
    win::DeleteObject(bits);
    win::DeleteDC(part);
  }
  // Text turned a quarter to the left (rotation 1) reads once the page is
  // turned a quarter to the right, and the other way for rotation 3.
  std::vector<uint32_t> turned_pixels(size_t(width) * size_t(height), 0xFFFFFFu);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // For rotation 1 the first output pixel comes from the page part's lower-left corner (sx =
      // 0, sy = ph - 1), for rotation 3 from its upper-right one (sx = pw - 1, sy = 0).
      const int sx = text_rotation == 3 ? pw - 1 - y : y;
      const int sy = text_rotation == 3 ? x : ph - 1 - x;
      turned_pixels[size_t(y) * size_t(width) + size_t(x)] = page_pixels[size_t(sy) * size_t(pw) + size_t(sx)];
    }
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  win::SetMapMode(copy, win::MM_TEXT);
  win::StretchDIBits(copy, 0, 0, width, height, 0, 0, width, height, turned_pixels.data(), &info,
                     win::DIB_RGB_COLORS, win::SRCCOPY);
  return 0;
}

int pdf_html_page::process_image(int index) {
  if (!converter || index < 0 || index >= zone_count()) return ERROR_PARAMETER;
  const pdfth_zone_s* z = zone(index);
  int dpi = converter->options.jpeg_dpi;
  if (z->resolution_flags & 1) dpi = z->resolution;
  if (dpi <= 0) dpi = 96;
  int pixel = 15;
  converter->paint_percent = 100;
  if (process_image_is_raster(index)) {
    // Twips per pixel, in whole numbers: 300 dpi gives 1440 / 300 = 4. The percentage 1500 / 4 =
    // 375 then makes set_map_mode map 4 twips to a pixel, where 100 percent maps 15.
    pixel = std::max(1, 1440 / dpi);
    converter->paint_percent = 1500 / pixel;
  }
  // The whole page is painted anew at this zone's resolution. A page
  // bitmap past the cap is a bitmap that cannot be made: no image, and the
  // picture's loss is logged.
  release_page_bitmap();
  // A sideways page is exported turned upright (its entries and zones in
  // turned coordinates): it is painted as it stands, and the zone's part
  // is turned upright with the text.
  const bool turned = rotated != 0;
  // A copy, because apply_rotate turns the zones with the entries; copy_turned needs the zone as
  // it was upright.
  const pdfth_zone_s upright = *z;
  if (turned) apply_rotate();
  // paint_page_contents returns at once while the page holds a bitmap, so the one painted for an
  // earlier zone has to be gone by now.
  int result = converter->paint_page_contents(page_number - 1, this);
  // The second call undoes the first. It comes before the result is looked at, so a failed
  // painting leaves the page upright as well.
  if (turned) apply_rotate();
  z = zone(index);
  if (result < 0) {
    release_page_bitmap();
    if (result != ERROR_MEMORY) return ERROR_EOD;
    converter->log_error(6500, converter->image_sequence_name().c_str(), static_cast<unsigned>(ERROR_MEMORY));
    return ERROR_MEMORY;
  }
  const int s = converter->twips_per_point;
  // The size is cut to whole points before it becomes twips: 100.7 points count as 100, which at
  // 20 twips is 2000, or 133 pixels of 15 twips.
  const int64_t w = int64_t(s) * int64_t(std::fabs(std::trunc(z->right - z->left)));
  const int64_t h = int64_t(s) * int64_t(std::fabs(std::trunc(z->top - z->bottom)));
  const int64_t width = w / pixel, height = h / pixel;
  if (width <= 0 || height <= 0) {
    release_page_bitmap();
    return ERROR_EOD;
  }
  // A bitmap past 16,384 pixels a side, or 64 million in all, is refused
  // as one that cannot be made.
  if (width > 16384 || height > 16384 || width * height > 64 * 1024 * 1024) {
    release_page_bitmap();
    converter->log_error(6500, converter->image_sequence_name().c_str(), static_cast<unsigned>(ERROR_MEMORY));
    return ERROR_MEMORY;
  }
  // The zone clamped to the media box, in points.
  const double media_width = double(page_box.right - page_box.left) / s;
  const double media_height = double(page_box.top - page_box.bottom) / s;
  const double cl = std::clamp(std::min(z->left, z->right), 0.0, media_width);
  const double cr = std::clamp(std::max(z->left, z->right), 0.0, media_width);
  const double cb = std::clamp(std::min(z->top, z->bottom), 0.0, media_height);
  const double ct = std::clamp(std::max(z->top, z->bottom), 0.0, media_height);
  const int64_t cw = int64_t(s) * int64_t(std::trunc(cr - cl));
  const int64_t ch = int64_t(s) * int64_t(std::trunc(ct - cb));
  image picture;
  {
    win::HDC screen = win::GetDC(nullptr);
    win::HDC source = win::CreateCompatibleDC(screen);
    win::HDC copy = source ? win::CreateCompatibleDC(screen) : nullptr;
    win::HBITMAP bitmap = copy ? win::CreateCompatibleBitmap(screen, int(width), int(height)) : nullptr;
    win::ReleaseDC(nullptr, screen);
    if (!source || !copy || !bitmap) {
      if (bitmap) win::DeleteObject(bitmap);
      if (copy) win::DeleteDC(copy);
      if (source) win::DeleteDC(source);
      release_page_bitmap();
      return ERROR_EOD;
    }
    win::HGDIOBJ old_source = win::SelectObject(source, page_bitmap);
    win::HGDIOBJ old_copy = win::SelectObject(copy, bitmap);
    win::RECT all{0, 0, int(width), int(height)};
    win::FillRect(copy, &all, static_cast<win::HBRUSH>(win::GetStockObject(win::WHITE_BRUSH)));
    // With the same mapping on both contexts, a rectangle in twips covers as many pixels in the
    // one as in the other, and the copy is not stretched.
    converter->set_map_mode(source);
    converter->set_map_mode(copy);
    // Where the zone starts left of the page, the copy starts as far to
    // the right; a zone reaching past the right edge or above the page
    // keeps its copied part where it stands within the zone.
    const int64_t page_height = int64_t(page_box.top) - page_box.bottom;
    const double zl = std::min(z->left, z->right), zr = std::max(z->left, z->right);
    int64_t dx = 0;
    // A zone from -10 to 200 points on a wider page has w - cw = 4200 - 4000 = 200 twips of blank
    // at its left.
    if (zl < 0) dx = zr <= media_width ? w - cw : int64_t(s) * int64_t(std::trunc(cl - zl));
    dx = std::max<int64_t>(0, dx);
    const int64_t dy = std::max<int64_t>(0, int64_t(s) * int64_t(std::trunc(std::max(z->top, z->bottom) - ct)));
    // In the copy below, y points up and the page's top is at 0: on a page 15840 twips high, a
    // zone top at 700 points lies at 14000 - 15840 = -1840. The heights are negative because the
    // rows run down from there.
    if (turned)
      copy_turned(source, copy, upright, int(width), int(height));
    else if (cw > 0 && ch > 0)
      win::BitBlt(copy, int(dx), int(-dy), int(cw), int(-ch), source, int(int64_t(s) * int64_t(cl)),
                  int(int64_t(s) * int64_t(ct) - page_height), win::SRCCOPY);
    win::SetMapMode(copy, win::MM_TEXT);
    // The page bitmap has to leave its context before release_page_bitmap deletes it.
    win::SelectObject(source, old_source);
    win::DeleteDC(source);
    release_page_bitmap();
    result = picture.load(copy, nullptr);
    win::SelectObject(copy, old_copy);
    win::DeleteDC(copy);
    win::DeleteObject(bitmap);
    if (result < 0) return ERROR_EOD;
  }
  mem_object bytes;
  mem_acd_s* block = &bytes.acd;
  if ((result = picture.export_dib(block)) < 0 || !block->pointer) {
    if (bytes.is_allocated()) bytes.release();
    return ERROR_EOD;
  }
  const int length = block->used;
  // add_image is handed a pointer into the block, so the block is released after the call.
  result = converter->add_image(int(width), int(height), static_cast<const unsigned char*>(block->pointer), length);
  if (bytes.is_allocated()) bytes.release();
  if (result < 0) return result;
  pdfth_image_s* record = converter->image_record(result);
  // The display size counts pixels of 15 twips whatever the bitmap's own resolution: 2000 twips
  // are shown 133 wide, while the bitmap painted at 4 twips a pixel is 500 wide.
  record->display_width = int(w / 15);
  record->display_height = int(h / 15);
  record->dpi = uint16_t(dpi);
  return result;
}
