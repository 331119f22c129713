// Zoning and paragraph export over page records made from the fuzz bytes:
// text runs, paths and pictures with any coordinates, sizes and kinds. Each
// record of 24 bytes gives a kind, a position, a size, a font size and a
// short text; the page is zoned and written through the HTML writer, which
// must end with every paragraph closed.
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

double coordinate(const uint8_t* b) {
  int16_t v;
  std::memcpy(&v, b, 2);
  // Mostly on the page, sometimes far off it.
  return (v & 0x4000) ? double(v) * 37.0 : double(v % 900) + double(b[1] & 3) / 4.0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 24 * 4096) return 0;
  pdf_html_page page;
  page.start_page(win::RECT{0, 15840, 12240, 0}, 20);
  pdf_pi_state_s state{};
  for (size_t at = 0; at + 24 <= size; at += 24) {
    const uint8_t* r = data + at;
    const double x = coordinate(r + 1), y = coordinate(r + 3);
    const double w = coordinate(r + 5), h = coordinate(r + 7);
    state.size10 = r[9] * 2;
    state.gs.line_width = r[10] / 8.0;
    state.gs.ctm.a = 1;
    const int kind = r[0] % 13;
    if (kind <= 1) {
      const int length = r[11] % 12;
      char text[12];
      double advances[12], widths[12];
      unsigned char clips[12] = {};
      for (int n = 0; n < length; ++n) {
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
        points[n].type = n == 0 ? PDF_LINE_MOVE : (r[12 + n] % 3 == 0 ? PDF_LINE_CURVE : PDF_LINE_LINE);
        points[n].x = x + (r[12 + n] % 7) * w / 6;
        points[n].y = y + (r[18 + (n % 6)] % 7) * h / 6;
      }
      page.add_path_object(kind, count, points, &state);
      pdf_pi_entry_s* e = page.entry(page.entry_count() - 1);
      e->x = x, e->y = y, e->width = w, e->height = h;
    } else {
      const uint8_t pixels[4] = {1, 2, 3, 4};
      page.add_image_object(kind, x, y, 1, 1, w, h, pixels, 4, &state, 0, -1);
    }
  }
  page.text_rotation = size > 0 ? int(data[0] % 5) - 1 : -1;
  page.apply_rotate();
  page.auto_zone_page();
  page.apply_rotate();
  for (int n = 0; n < page.zone_count(); ++n) {
    const pdfth_zone_s* z = page.zone(n);
    require(z->kind <= PTH_ZONE_IMAGE);
    require(z->left <= z->right && z->bottom <= z->top);
  }
  // The export without a converter writes the text zones only.
  xStringPool pool;
  html_code writer;
  writer.set_silent_mode();
  if (writer.default_html_setup(&pool) < 0 || writer.add_dtd(48) < 0) return 0;
  writer.text_mode = 0;
  writer.text_utf8 = 1;
  page.exporting = 1;
  page.calculate_margins(nullptr);
  for (int n = 0; n < page.zone_count(); ++n) {
    if (page.load_zone_content(page.zone(n), 1) < 0) return 0;
    if (page.zone(n)->kind == PTH_ZONE_PARA) page.export_para(&writer, n);
    else if (page.zone(n)->kind == PTH_ZONE_HANG) page.export_para_hang(&writer, n);
  }
  writer.close_pending_items(0);
  const std::string html = pool.get_pool_size() > 0 ? std::string(pool.get_string_pointer(0), size_t(pool.get_pool_size())) : "";
  int open = 0, close = 0;
  for (size_t at = html.find("<p"); at != std::string::npos; at = html.find("<p", at + 1)) ++open;
  for (size_t at = html.find("</p>"); at != std::string::npos; at = html.find("</p>", at + 1)) ++close;
  require(open == close);
  return 0;
}
