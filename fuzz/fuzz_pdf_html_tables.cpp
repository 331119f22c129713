// Table analysis and the whole page export over page records made from the
// fuzz bytes: text runs and paths with any coordinates and sizes, plus zones
// of any kind laid over them (tables, rows, columns, page columns, rules).
// Records of 24 bytes: kinds 0 to 6 are page entries, 7 to 12 zones. The
// page is written through the HTML writer, which must close every table,
// division and paragraph it opens.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/SGML/html/html_writer.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Translate/conversion/pdf_to_html.h"
#include "fuzz_require.h"

namespace {

// Bit 14 of the two bytes picks the range. When set, the value is multiplied by 37 and can pass a
// million; when clear, it stays within 900 of zero, plus quarters from the second byte. On a
// little-endian machine, bytes 10 01 (hex) give 272 + 1/4 = 272.25. Negative results are possible,
// for sizes as well as positions.
double table_coordinate(const uint8_t* b) {
  int16_t v;
  std::memcpy(&v, b, 2);
  return (v & 0x4000) ? double(v) * 37.0 : double(v % 900) + double(b[1] & 3) / 4.0;
}

// The search resumes one character after each hit, so a prefix such as "<table" matches the tag
// with or without attributes.
int table_count_of(const std::string& html, const char* what) {
  int n = 0;
  for (size_t at = html.find(what); at != std::string::npos; at = html.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 24 * 2048) return 0;
  pdf_html_page page;
  page.start_page(win::RECT{0, 15840, 12240, 0}, 20);
  pdf_pi_state_s state{};
  pth_options_s options{};
  options.maximum_margin_size = options.maximum_indent_size = 0xFFFFFFFFu;
  options.preserve_background_colors = options.preserve_text_colors = 1;
  // The top bit of the first byte sets this, and the same byte also picks the first record's kind,
  // so the two choices are tied.
  options.convert_columns_to_paras = size > 0 && (data[0] & 0x80);
  page.options = &options;
  // Only whole records are read: 50 bytes give two records and the last two bytes are ignored.
  for (size_t at = 0; at + 24 <= size; at += 24) {
    const uint8_t* r = data + at;
    const double x = table_coordinate(r + 1), y = table_coordinate(r + 3);
    const double w = table_coordinate(r + 5), h = table_coordinate(r + 7);
    state.size10 = r[9] * 2;
    state.gs.line_width = r[10] / 8.0;
    state.gs.dash_array = (r[10] & 1) ? 3 : -1;
    state.gs.fill_rgb = uint32_t(r[20]) * 0x10101u;
    state.gs.stroke_rgb = uint32_t(r[21]) * 0x10001u;
    state.gs.ctm.a = 1;
    const int kind = r[0] % 13;
    if (kind <= 1) {
      // At most 11 characters, so the 12-element arrays below hold them and the last byte read is
      // r[22].
      const int length = r[11] % 12;
      char text[12];
      double advances[12], widths[12];
      unsigned char clips[12] = {};
      for (int n = 0; n < length; ++n) {
        // Text is only spaces and the letters a to z, so it can never add a "<" to the tag counts
        // at the end.
        text[n] = char(r[12 + n] % 3 == 0 ? ' ' : 'a' + r[12 + n] % 26);
        advances[n] = (r[12 + n] % 17) / 2.0;
        widths[n] = (r[12 + n] % 11) / 2.0;
      }
      page.add_text_object(x, y, w, 0, w, h, text, length, length, clips, advances, widths, advances, widths,
                           nullptr, 0, &state);
      if (kind == 1 && page.entry_count() > 1) page.entry(page.entry_count() - 1)->kind = PDF_PI_TEXT_RUN;
    } else if (kind <= 6) {
      pdf_line_s points[6] = {};
      const int count = 1 + r[11] % 6;
      for (int n = 0; n < count; ++n) {
        points[n].type = n == 0 ? PDF_LINE_MOVE : (r[12 + n] % 5 == 0 ? PDF_LINE_CURVE : PDF_LINE_LINE);
        // Points fall on sixths of the box: a remainder of 0 is the x edge, 3 the middle and 6 the
        // full width away, which is to the left when w is negative.
        points[n].x = x + (r[12 + n] % 7) * w / 6;
        points[n].y = y + (r[18 + (n % 6)] % 7) * h / 6;
        points[n].x1 = points[n].x2 = points[n].x;
        points[n].y1 = points[n].y2 = points[n].y;
      }
      page.add_path_object(kind, count, points, &state);
      pdf_pi_entry_s* e = page.entry(page.entry_count() - 1);
      // The entry's box is overwritten with the raw values, so it need not agree with the points
      // and its width or height may be negative.
      e->x = x, e->y = y, e->width = w, e->height = h;
    }
  }
  // Zoning runs once all entries are in and before the fuzzed zones are added, so those lie over
  // its result instead of feeding it.
  page.auto_zone_page();
  // Zones of the bytes' own over the zoning's.
  for (size_t at = 0; at + 24 <= size; at += 24) {
    const uint8_t* r = data + at;
    if (r[0] % 13 < 7) continue;
    pdfth_zone_s z{};
    z.left = table_coordinate(r + 1);
    z.bottom = table_coordinate(r + 3);
    // The absolute value keeps right at or beyond left, as the check below demands: left 100 with
    // a size of -50 gives right 150.
    z.right = z.left + std::fabs(table_coordinate(r + 5));
    z.top = z.bottom + std::fabs(table_coordinate(r + 7));
    static const uint8_t kinds[] = {PTH_ZONE_TABLE,        PTH_ZONE_ROW,         PTH_ZONE_LEAD_COLUMN,
                                    PTH_ZONE_COLUMN,       PTH_ZONE_TABLE_ROW,   PTH_ZONE_PAGE_COLUMN,
                                    PTH_ZONE_RULE,         PTH_ZONE_PARA,        PTH_ZONE_HANG};
    // The kinds are one byte each, so sizeof is also their number; a wider element type would let
    // the index run past the end.
    z.kind = kinds[r[11] % (sizeof kinds)];
    z.owner = -1;
    page.add_zone(&z);
  }
  for (int n = 0; n < page.zone_count(); ++n) {
    const pdfth_zone_s* z = page.zone(n);
    require(z->left <= z->right && z->bottom <= z->top);
  }
  xStringPool pool;
  html_code writer;
  writer.set_silent_mode();
  if (writer.default_html_setup(&pool) < 0 || writer.add_dtd(48) < 0) return 0;
  writer.text_mode = 0;
  writer.text_utf8 = 1;
  page.exporting = 1;
  // Taken before the export, because the limit checked afterwards is relative to the zones that
  // went in.
  const int zones_before = page.zone_count();
  page.page_to_html(&writer, nullptr, 0);
  page.exporting = 0;
  // The table passes add parts a bounded number of times.
  require(page.zone_count() <= zones_before + (PTH_MAX_EXPORT_DEPTH + 1) * (PTH_MAX_BOUNDARIES + PTH_TABLE_LINES + 1) *
                                                  (zones_before + 1));
  // Pending items must be closed before the pool is read, or tags still open would upset the
  // counts below.
  writer.close_pending_items(0);
  require(!writer.is_in_managed_table_mode());
  const std::string html =
      pool.get_pool_size() > 0 ? std::string(pool.get_string_pointer(0), size_t(pool.get_pool_size())) : "";
  require(table_count_of(html, "<table") == table_count_of(html, "</table>"));
  require(table_count_of(html, "<div") == table_count_of(html, "</div>"));
  require(table_count_of(html, "<p") == table_count_of(html, "</p>"));
  return 0;
}
