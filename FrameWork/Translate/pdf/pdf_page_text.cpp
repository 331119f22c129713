// A page's text in reading words (see pdf_page_text.h). Every glyph of a
// text piece carries its advance and its bare width in device space, so the
// gap between one glyph's inked end and the next glyph's start is known
// whether the next glyph follows in the same string, after a TJ adjustment
// or after a Td or Tm: one rule decides the space in every case. A TJ
// number that follows no string does not move the glyphs; the record keeps
// it as the next piece's lead shift, which the same rule reads.
#include "FrameWork/Translate/pdf/pdf_page_text.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Translate/pdf/pdf_page_image.h"

namespace {

bool is_text_space(char16_t c) {
  return c == 0x20 || c == 0xA0 || c == 0x09 || c == 0x0A || c == 0x0D || c == 0x3000 || (c >= 0x2000 && c <= 0x200B);
}

// The characters of one text piece as Unicode.
std::u16string piece_characters(const pdf_page_image& page, const pdf_pi_entry_s& e) {
  std::u16string out;
  const auto* bytes = reinterpret_cast<const unsigned char*>(page.data() + e.data_offset);
  auto put = [&out](uint32_t c) {
    if (c >= 0x80 && c <= 0x9F) {
      char16_t wide = 0;
      if (unicode::ansi_char_to_unicode(char(c), &wide) >= 0) c = wide;
    }
    out += c < 0x20 ? char16_t(0xFFFD) : char16_t(c);
  };
  if (e.state.state_flags & PDF_PI_TWO_BYTE_TEXT) {
    for (int k = 0; k + 1 < e.data_length; k += 2) put(bytes[k] * 256u + bytes[k + 1]);
  } else {
    for (int k = 0; k < e.data_length; k++) put(bytes[k]);
  }
  return out;
}

struct text_cursor {
  bool started = false;
  double end_x = 0, end_y = 0;  // the previous glyph's inked end
  double dir_x = 1, dir_y = 0;  // the previous glyph's writing direction
  double em = 1;                // the previous glyph's font size
  double start_x = 0, start_y = 0;  // the previous glyph's start
  char16_t last = 0;                // its character, 0 for a whole piece
};

// The combining mark of a spacing accent, which TeX's older fonts lay over
// a letter as a glyph of its own; 0 for any other character.
char16_t combining_mark(char16_t c) {
  switch (c) {
    case 0x0060: return 0x0300;                // grave
    case 0x00B4: return 0x0301;                // acute
    case 0x005E: case 0x02C6: return 0x0302;  // circumflex
    case 0x007E: case 0x02DC: return 0x0303;  // tilde
    case 0x00AF: case 0x02C9: return 0x0304;  // macron
    case 0x02D8: return 0x0306;                // breve
    case 0x02D9: return 0x0307;                // dot above
    case 0x00A8: return 0x0308;                // dieresis
    case 0x02DA: return 0x030A;                // ring
    case 0x02DD: return 0x030B;                // double acute
    case 0x02C7: return 0x030C;                // caron
    case 0x00B8: return 0x0327;                // cedilla
    case 0x02DB: return 0x0328;                // ogonek
    default: return 0;
  }
}

bool is_accent_base(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7 && c < 0x2000);
}

// Whether an accent glyph from a to a_end lies over a letter from l to
// l_end: the accent's middle falls inside the letter along the line.
bool lies_over(double a_x, double a_y, double a_end_x, double a_end_y, double l_x, double l_y, double l_end_x,
               double l_end_y, double dir_x, double dir_y) {
  const double middle = ((a_x + a_end_x) * dir_x + (a_y + a_end_y) * dir_y) / 2;
  const double from = l_x * dir_x + l_y * dir_y, to = l_end_x * dir_x + l_end_y * dir_y;
  return middle >= std::min(from, to) && middle <= std::max(from, to);
}

// Decides what separates a glyph starting at (x, y) from the one before.
char16_t separator(const text_cursor& at, double x, double y, double em) {
  if (!at.started) return 0;
  const double dx = x - at.end_x, dy = y - at.end_y;
  const double along = dx * at.dir_x + dy * at.dir_y;
  const double across = at.dir_x * dy - at.dir_y * dx;
  const double larger = std::max(at.em, em), smaller = std::min(at.em, em);
  if (std::fabs(across) > PDF_TEXT_LINE_SHIFT * larger || along < -larger) return u'\n';
  if (along > PDF_TEXT_WORD_GAP * smaller) return u' ';
  return 0;
}

}  // namespace

int pdf_page_text(pdf_page_image& page, std::u16string& out) {
  const size_t before = out.size();
  text_cursor at;
  for (int n = 0; n < page.entry_count(); n++) {
    const pdf_pi_entry_s& e = *page.entry(n);
    if (e.kind != PDF_PI_TEXT && e.kind != PDF_PI_TEXT_RUN) continue;
    const std::u16string chars = piece_characters(page, e);
    const int glyphs = e.glyph_count;
    if (glyphs <= 0 || chars.empty()) continue;
    const char* arrays = page.data() + e.data_offset + e.data_length + glyphs;
    const size_t row = size_t(glyphs) * sizeof(double);
    const size_t count = static_cast<size_t>(glyphs);
    std::vector<double> advance_x(count), width_x(count), advance_y(count), width_y(count);
    std::memcpy(advance_x.data(), arrays, row);
    std::memcpy(width_x.data(), arrays + row, row);
    std::memcpy(advance_y.data(), arrays + 2 * row, row);
    std::memcpy(width_y.data(), arrays + 3 * row, row);
    double em = std::fabs(e.state.size10 / 10.0);
    if (em <= 0) em = 1;
    double dir_x = std::cos(e.state.angle), dir_y = std::sin(e.state.angle);
    // A mirrored or flipped text matrix writes leftwards: the glyphs'
    // advances say so.
    double total_x = 0, total_y = 0;
    for (int k = 0; k < glyphs; k++) total_x += advance_x[size_t(k)], total_y += advance_y[size_t(k)];
    if (const double length = std::hypot(total_x, total_y); length > 1e-9) dir_x = total_x / length, dir_y = total_y / length;
    // One character per glyph places each glyph; otherwise (a code with
    // two characters) the piece is placed as a whole.
    const bool per_glyph = int(chars.size()) == glyphs;
    double pen_x = e.x, pen_y = e.y;
    // The shift the interpreter left out before the piece (TJ numbers that
    // follow no string): its first glyph is spaced as if it stood there.
    double lead = page.lead_shift(e) * em;
    auto place = [&](const std::u16string& text, double start_x, double start_y, double end_x, double end_y) {
      const char16_t gap = separator(at, start_x + lead * dir_x, start_y + lead * dir_y, em);
      lead = 0;
      const char16_t c = text.size() == 1 ? text[0] : 0;
      // An accent laid over a letter, before or after it, joins the letter
      // as its combining mark (readers compose the two).
      if (c && gap != u'\n' && at.last && !out.empty() && out.size() > before && out.back() == at.last) {
        if (combining_mark(c) && is_accent_base(at.last) &&
            lies_over(start_x, start_y, end_x, end_y, at.start_x, at.start_y, at.end_x, at.end_y, dir_x, dir_y)) {
          out += combining_mark(c);
          at.last = 0;
          return;
        }
        if (is_accent_base(c) && combining_mark(at.last) &&
            lies_over(at.start_x, at.start_y, at.end_x, at.end_y, start_x, start_y, end_x, end_y, dir_x, dir_y)) {
          const char16_t mark = combining_mark(at.last);
          out.back() = c;
          out += mark;
          at = {true, end_x, end_y, dir_x, dir_y, em, start_x, start_y, 0};
          return;
        }
      }
      const bool spaced = !out.empty() && out.size() > before && is_text_space(out.back());
      if (gap == u'\n' && !(out.size() > before && out.back() == u'\n')) {
        while (out.size() > before && out.back() == u' ') out.pop_back();
        out += u'\n';
      } else if (gap == u' ' && !spaced && !is_text_space(text.front())) {
        out += u' ';
      }
      out += text;
      at = {true, end_x, end_y, dir_x, dir_y, em, start_x, start_y, c};
    };
    if (per_glyph) {
      for (int k = 0; k < glyphs; k++) {
        const size_t g = size_t(k);
        place(chars.substr(g, 1), pen_x, pen_y, pen_x + width_x[g], pen_y + width_y[g]);
        pen_x += advance_x[g];
        pen_y += advance_y[g];
      }
    } else {
      double end_x = pen_x, end_y = pen_y;
      for (int k = 0; k < glyphs; k++) {
        end_x = pen_x + width_x[size_t(k)];
        end_y = pen_y + width_y[size_t(k)];
        pen_x += advance_x[size_t(k)];
        pen_y += advance_y[size_t(k)];
      }
      place(chars, e.x, e.y, end_x, end_y);
    }
  }
  if (out.size() > before && out.back() != u'\n') out += u'\n';
  return int(out.size() - before);
}
