// PDF to print image: the run over the document and, after each page is
// interpreted, its text entries as text objects (attributes, clipped
// characters, leaders) and its dark stroked lines as rule objects, placed on
// the character grid and written as the page's lines and a form feed.
#include "FrameWork/Translate/conversion/pdf_print_image.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <utility>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/work_buffers.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Support/strings/dictionary.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/unicode_composition.h"
#include "FrameWork/Support/strings/xstring_leader.h"
#include "FrameWork/Support/ui/gdi_device.h"
#include "FrameWork/Translate/conversion/pdf_to_html.h"
#include "FrameWork/Translate/pdf/pdf_to_objects.h"

namespace {

// Runs closer than this many ems join; a gap wider than the second, in ems
// of the text before it, is a word space (a tenth, as pdftotext takes it:
// a footnote mark's own size parts it from the word after it).
constexpr double PPI_JOIN_EMS = 0.8;
constexpr double PPI_WORD_SPACE_EMS = 0.1;
// A run drawn inside the one before it joins it, however far it steps back,
// when it stands on the same baseline: within this many ems (two names set
// a point apart in a margin are two).
constexpr double PPI_OVERPRINT_EMS = 0.01;
// Runs whose baselines differ by at most this many ems of the larger run
// share a line, and by no more than the smaller run's em (a heading set
// large does not take in the small line under it); so many of the lines
// made last are searched for a run's line.
constexpr double PPI_LINE_EMS = 0.4;
constexpr size_t PPI_LINES_SEARCHED = 4;
// So many characters before and after an accent are searched for its letter.
constexpr size_t PPI_ACCENT_REACH = 8;

// A layout value from a double, truncated and kept inside 32 bits.
int32_t ppi_units(double v) {
  if (!std::isfinite(v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483647.0) return -INT32_MAX;
  return int32_t(v);
}

// The character a code of the record's text stands for on the grid: the
// codes 0x80 to 0x9F of a font's table are Windows-1252 characters, and
// control codes (and those 1252 lacks) are blanks, which the grid keeps as
// spaces rather than writing them as "?".
char16_t ppi_grid_character(unsigned code) {
  if (code <= 0x20 || code == 0x7F) return u' ';
  if (code >= 0x80 && code <= 0x9F) {
    char16_t wide = 0;
    return unicode::ansi_char_to_unicode(char(code), &wide) == 0 && (wide < 0x80 || wide > 0x9F) ? wide : u' ';
  }
  return char16_t(code);
}

// Where the ink of a text entry ends: its last glyph's pen position plus
// that glyph's own width (the entry's width is its advance, which takes in
// the space a kern or a word space adds after it).
double ppi_ink_right(const pdf_page_image& record, const pdf_pi_entry_s* e) {
  if (e->glyph_count <= 0) return e->x + e->width;
  const char* base = record.data() + e->data_offset + e->data_length + e->glyph_count;
  const int64_t doubles = int64_t(e->glyph_count) * int64_t(sizeof(double));
  double pen = e->x, ink = e->x;
  for (int g = 0; g < e->glyph_count; ++g) {
    double advance = 0, glyph = 0;
    std::memcpy(&advance, base + int64_t(g) * 8, sizeof advance);
    std::memcpy(&glyph, base + doubles + int64_t(g) * 8, sizeof glyph);
    if (!std::isfinite(advance) || !std::isfinite(glyph)) return e->x + e->width;
    ink = pen + glyph;
    pen += advance;
  }
  return ink;
}

// The characters one part of a text run holds.
int ppi_part_characters(const pdf_pi_entry_s* e, bool two_byte) {
  return e->data_length > 0 ? (two_byte ? e->data_length / 2 : e->data_length) : 0;
}

// Where each character of the parts first to last of a run stands: its pen
// position and the end of its glyph, in points. Left empty unless every
// part has one glyph per character.
void ppi_character_boxes(pdf_page_image& record, int first, int last, bool two_byte,
                         pdf_to_print_image::text_piece* piece) {
  std::vector<double> left, right;
  for (int part = first; part <= last; ++part) {
    const pdf_pi_entry_s* e = record.entry(part);
    if (e->glyph_count != ppi_part_characters(e, two_byte)) return;
    const char* base = record.data() + e->data_offset + e->data_length + e->glyph_count;
    const int64_t doubles = int64_t(e->glyph_count) * int64_t(sizeof(double));
    double pen = e->x;
    for (int g = 0; g < e->glyph_count; ++g) {
      double advance = 0, glyph = 0;
      std::memcpy(&advance, base + int64_t(g) * 8, sizeof advance);
      std::memcpy(&glyph, base + doubles + int64_t(g) * 8, sizeof glyph);
      if (!std::isfinite(advance) || !std::isfinite(glyph)) return;
      left.push_back(pen);
      right.push_back(pen + glyph);
      pen += advance;
    }
  }
  if (left.size() != piece->text.size()) return;
  piece->char_left = std::move(left);
  piece->char_right = std::move(right);
}

// The width of a grid cell that page_image::place_objects takes for these
// objects: the text's right margin over the page's columns (132 below 80),
// widened or narrowed by the horizontal scaling. Blanks at either end of a
// text are trimmed there and take 20 units each off its width.
int64_t ppi_cell_unit(const std::vector<std::vector<pdf_to_print_image::text_piece>>& lines, int columns,
                      int scaling) {
  int64_t right = 0;
  bool any = false;
  for (const auto& line : lines)
    for (const auto& object : line) {
      size_t first = 0, last = object.text.size();
      while (first < last && object.text[first] == u' ') ++first;
      while (last > first && object.text[last - 1] == u' ') --last;
      if (first == last && first == 0) continue;
      any = true;
      const int64_t trimmed = 20 * int64_t(object.text.size() - (last - first));
      right = std::max<int64_t>(right, int64_t(object.x) + object.width - trimmed);
    }
  const int64_t across = columns < 80 ? 132 : columns;
  int64_t unit = std::max<int64_t>((any ? right : 10080) / across, 1);
  switch (scaling) {
    case 1: unit += unit / 4; break;
    case 2: unit += unit / 10; break;
    case 4: unit -= unit / 10; break;
    case 5: unit -= unit / 4; break;
    default: break;
  }
  return std::max<int64_t>(unit, 1);
}

// The size of a run's type in points. The record keeps it in tenths of a
// point, cut short (TeX's 10 points, 9.96264, are 9.9), which moves the
// word-space threshold onto the italic corrections and small kerns TeX
// sets; the font size of the run's state, scaled by its matrix, is taken
// when it agrees to that tenth (it does not when the text matrix scales).
double ppi_em(const pdf_pi_state_s& state) {
  const double tenths = std::fabs(state.size10 / 10.0);
  const double exact = std::fabs(state.gs.font_size * state.gs.ctm.a);
  const double em = std::isfinite(exact) && exact >= tenths && exact < tenths + 0.1 ? exact : tenths;
  return em > 0 ? em : 1;
}

// Brightness on the scale of the three components added (0 to 765), where
// 576 is the silver of 0xC0C0C0: the drawing layer's brightness is a
// weighted mean of 0 to 255.
int ppi_rule_brightness(uint32_t colour) { return 3 * drawing::colorref_to_brightness(colour); }

}  // namespace

pdf_to_print_image::pdf_to_print_image() {
  self_size = int32_t(sizeof(pdf_to_print_image));
  set_default_options(&options);
  pdf_strings::register_table();
}

pdf_to_print_image::~pdf_to_print_image() {
  if (fonts_table == &fonts) fonts_table = nullptr;
  if (fonts.is_allocated()) fonts.release();
}

void pdf_to_print_image::set_default_options(ppi_options_s* o) {
  *o = ppi_options_s{};
  o->horizontal_scaling = 3;
  o->vertical_scaling = 0;
  o->text_snap = 3;
  o->use_lexicon = 1;
  o->display_clipped = 0;
  o->reduce_leaders = 1;
}

double pdf_to_print_image::vertical_factor(int scaling) {
  switch (scaling) {
    case 4: return 1.16;
    case 1: return 1.12;
    case 2: return 1.08;
    case 3: return 1.04;
    default: return 1.0;
  }
}

double pdf_to_print_image::vertical_addend(int scaling) {
  switch (scaling) {
    case 4: return 0.98;
    case 1: return 0.75;
    case 2: return 0.5;
    case 3: return 0.25;
    default: return 0;
  }
}

int pdf_to_print_image::page_columns(int width_units) {
  const int64_t w = std::llabs(int64_t(width_units));
  return int((w + 99) / 100);
}

int pdf_to_print_image::log_error(int id, ...) {
  const char* message = pdf_strings::text(id);
  if (!message) return 0;
  uint32_t level = 0;
  if (message[0] && message[1] == '|') {
    switch (message[0]) {
      case 'A': level = PI_LEVEL_ADVISORY; break;
      case 'E': level = PI_LEVEL_ERROR; break;
      case 'I': level = PI_LEVEL_INFORMATION; break;
      case 'W': level = PI_LEVEL_WARNING; break;
      default: break;
    }
    if (level) message += 2;
  }
  char text[1024];
  va_list args;
  va_start(args, id);
  std::vsnprintf(text, sizeof text, message, args);
  va_end(args);
  const int result = image.add_message(level, "%s", text);
  return result < 0 ? result : 0;
}

int pdf_to_print_image::stream_to_image(const char* title) {
  int result = image.initialize();
  if (result < 0) return result;
  image.output = static_cast<oStream*>(output_stream);
  image.output_flags |= PI_DROP_REPEATED_RULE;
  if (title && (result = image.add_message(PI_LEVEL_TITLE | PI_LEVEL_INFORMATION, "%s", title)) < 0) return result;
  image.indent += 5;
  image.layer = 0;
  if ((result = image.set_buffer_pointers(0)) < 0) return result;
  image.use_lexicon = options.use_lexicon;
  // Without the dictionaries every word would try to load them again: the
  // look-up is off for the conversion, said once.
  if (image.use_lexicon == 1 && dictionary::is_string_in_dictionaries("the", nullptr) < 0) {
    image.use_lexicon = 0;
    if ((result = image.add_message(PI_LEVEL_ADVISORY, "%s", "Dictionaries not available: words are not looked up.")) < 0)
      return result;
  }
  // Image objects are recorded without their pixels: the grid shows none.
  skip_image_data = 1;
  image.page_number = image.fixed_counter = image.section_page_number = image.section_start = 1;
  image.page_started = 1;
  if (!fonts_table) {
    fonts_table = &fonts;
    if (!fonts.is_allocated()) {
      fonts.acd.flags |= MEM_SILENT;
      if ((result = fonts.alloc(sizeof(pdfrc_font_s), "Fonts", "PDF to Print Image", 1)) < 0) return result;
    }
  }
  pages_done = 0;
  if ((result = run_pdf_to_pdf_image(0)) < 0) return result;
  return image.get_summary_text();
}

int pdf_to_print_image::pdf_page_image_to_image(int page) {
  // 1. The pieces where their TJ shifts put them; the record sorted,
  // baselines snapped, runs joined, rules paired.
  pdf_place_lead_shifts(&page_image);
  int result = page_image.consolidate_page(options.text_snap);
  if (result < 0) return result;
  // 2. The reader's own messages, once.
  if (pages_done++ == 0) {
    if ((result = image.add_message(PI_LEVEL_PROGRESS, "%s", "Parsing File...")) < 0) return result;
    if (message_log && message_log->has_messages(1)) {
      const int count = message_log->get_message_count(0);
      for (int n = 0; n < count; ++n) {
        log_entry_s entry{};
        const char* text = message_log->get_message_pointer(n);
        if (!text || message_log->get_message_entry(n, &entry) < 0) continue;
        uint32_t level = entry.type & LOG_TYPE_MASK;
        if (level == LOG_STRING_ONLY) level = 0;
        if ((result = image.add_message(level, "%s", text)) < 0) return result;
      }
    }
  }
  // 3. The page's heading.
  if ((result = image.add_message(PI_LEVEL_PROGRESS, "Page %d...", page + 1)) < 0) return result;
  image.indent += 5;
  image.clear_page();
  // 4. Geometry: the crop box (the media box when none) in layout units.
  const pdf_page_s* record = page >= 0 && page < page_count() ? pages + page : nullptr;
  int32_t left = page_image.page_box.left, top = page_image.page_box.top, right = page_image.page_box.right,
          bottom = page_image.page_box.bottom;
  if (record) {
    left = record->page_data[5];
    bottom = record->page_data[6];
    right = record->page_data[7];
    top = record->page_data[8];
  }
  const int32_t height = ppi_units(std::fabs(double(bottom) - double(top)));
  const int columns = page_columns(ppi_units(double(right) - double(left)));
  const double k = page_image.scale;
  const double x0 = page_image.content_left;
  // 5. to 7. The objects.
  if ((result = image.reset_objects()) < 0) return result;
  // The text runs, read in the record's order; the rules at once.
  std::vector<text_piece> pieces;
  for (int n = 0; n < page_image.entry_count(); ++n) {
    const uint8_t kind = page_image.entry(n)->kind;
    if (kind == PDF_PI_STROKE) {
      if ((result = add_rule_entry(n, height, k, x0)) < 0) return result;
      continue;
    }
    if (kind != PDF_PI_TEXT) continue;
    if ((result = read_text_run(n, height, k, x0, &pieces)) < 0) return result;
  }
  if ((result = add_text_lines(&pieces, columns)) < 0) return result;
  // 8. Placed and written, with the page's form feed.
  if ((result = image.place_objects(columns, options.horizontal_scaling)) < 0) return result;
  if ((result = image.write_lines(-1)) < 0) return result;
  char16_t form_feed[2] = {0x0C, 0};
  uint32_t form_feed_attribute[2] = {0, 0};
  if ((result = image.write_line(form_feed, form_feed_attribute)) < 0) return result;
  image.lines_written++;
  image.indent -= 5;
  image.page_number++;
  image.section_page_number++;
  return 0;
}

int pdf_to_print_image::read_text_run(int index, int32_t height_units, double k, double x0,
                                      std::vector<text_piece>* pieces) {
  const pdf_pi_entry_s* e = page_image.entry(index);
  big_buffer bytes;
  const int length = page_image.get_text_data(index, bytes);
  if (length <= 0) return length == ERROR_OVERFLOW ? 0 : length;
  const bool two_byte = (e->state.state_flags & PDF_PI_TWO_BYTE_TEXT) != 0;
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.text);
  std::vector<char16_t> text;
  const int limit = two_byte ? length / 2 : length;
  text.reserve(size_t(limit < PPI_MAX_TEXT ? limit : PPI_MAX_TEXT) + 1);
  for (int c = 0; c < limit && int(text.size()) < PPI_MAX_TEXT; ++c) {
    const unsigned code = two_byte ? unsigned(b[2 * c]) << 8 | b[2 * c + 1] : b[c];
    if (code == 0) break;
    text.push_back(ppi_grid_character(code));
  }
  if (text.empty()) return 0;
  // Clipped characters are blanks unless they are to be shown. The reader
  // marks a character whose start lies inside the clip in force; one under
  // a clip without that mark is outside it, and not painted.
  int last = index;
  while (last + 1 < page_image.entry_count() && page_image.entry(last + 1)->kind == PDF_PI_TEXT_RUN) ++last;
  if (options.display_clipped == 0) {
    big_buffer inside;
    const int marks = page_image.get_clip_data(index, inside);
    int c = 0;
    for (int part = index; part <= last && c < marks; ++part) {
      const pdf_pi_entry_s* piece = page_image.entry(part);
      const int clip = piece->state.clip_index;
      const bool clipping = clip >= 0 && clip < page_image.clip_count() &&
                            page_image.clip(clip)->region_type != PDF_REGION_NONE;
      for (int g = 0; g < piece->glyph_count && c < marks; ++g, ++c)
        if (clipping && !inside.text[c] && c < int(text.size())) text[size_t(c)] = u' ';
    }
  }
  // Attribute.
  uint32_t attribute = PI_PLAIN;
  const bool bold = (e->state.state_flags & PDF_FONT_WEIGHT_VALID) && e->state.font_weight > 400;
  const bool italic = (e->state.state_flags & PDF_FONT_FLAGS_VALID) && (e->state.font_flags & 0x40);
  if (bold || italic) attribute = (bold ? PI_BOLD : 0) | (italic ? PI_ITALIC : 0);
  // The run as one piece: the record continues a run only rightward.
  text_piece piece;
  piece.text = std::move(text);
  piece.attributes.assign(piece.text.size(), attribute);
  if (page_image.vertical != 1) ppi_character_boxes(page_image, index, last, two_byte, &piece);
  const pdf_pi_entry_s* tail = page_image.entry(last);
  // Position: the vertical factor, rounded up by its addend.
  piece.x = ppi_units((e->x - x0) * k);
  const double v = height_units - k * e->y;
  const double factor = vertical_factor(options.vertical_scaling);
  piece.y = ppi_units(v * factor);
  if (factor != 1.0 && ppi_units(v + vertical_addend(options.vertical_scaling)) > piece.y) ++piece.y;
  // Extent of the run.
  piece.width = ppi_units(k * (last == index ? e->width : tail->x - e->x + tail->width));
  if (piece.width == 0) piece.width = ppi_units(200.0 * double(piece.text.size()));
  piece.height = ppi_units(k * (e->state.size10 / 10.0) * 1.2);
  if (piece.height == 0) piece.height = 240;
  if (options.reduce_leaders != 0) {
    const size_t before = piece.text.size();
    reduce_leaders(&piece.text, &piece.attributes, options.reduce_leaders);
    if (piece.text.size() != before) piece.char_left.clear(), piece.char_right.clear();
  }
  piece.left = e->x;
  piece.right = page_image.vertical == 1 ? tail->x + tail->width : ppi_ink_right(page_image, tail);
  // A glyph drawn back over the word (an accent) does not end it.
  for (const double right : piece.char_right) piece.right = std::max(piece.right, right);
  piece.baseline = e->y;
  piece.em = ppi_em(e->state);
  pieces->push_back(std::move(piece));
  return 0;
}

int pdf_to_print_image::add_text_lines(std::vector<text_piece>* pieces, int columns) {
  // 1. Lines: a run joins the line of a recent run whose baseline lies
  // within PPI_LINE_EMS of its own (raised and lowered letters, such as
  // those of the TeX logos, and superscripts stay on their line).
  struct line_s {
    double low, high, em;  // the baselines' span, the largest em
    double small_em;       // the smallest em
    int32_t y;             // where the run of that em stands
    std::vector<size_t> members;
  };
  std::vector<line_s> lines;
  for (size_t n = 0; n < pieces->size(); ++n) {
    const text_piece& p = (*pieces)[n];
    line_s* home = nullptr;
    for (size_t back = 0; back < lines.size() && back < PPI_LINES_SEARCHED && !home; ++back) {
      line_s& line = lines[lines.size() - 1 - back];
      const double em = line.em > p.em ? line.em : p.em;
      const double small_em = line.small_em < p.em ? line.small_em : p.em;
      const double distance = p.baseline < line.low ? line.low - p.baseline
                              : p.baseline > line.high ? p.baseline - line.high : 0;
      if (distance <= PPI_LINE_EMS * em && distance <= small_em) home = &line;
    }
    if (!home) {
      lines.push_back(line_s{p.baseline, p.baseline, p.em, p.em, p.y, {}});
      home = &lines.back();
    }
    if (p.baseline < home->low) home->low = p.baseline;
    if (p.baseline > home->high) home->high = p.baseline;
    if (p.em < home->small_em) home->small_em = p.em;
    if (p.em > home->em) {
      home->em = p.em;
      home->y = p.y;
    }
    home->members.push_back(n);
  }
  // 2. Lines that the rule above would have joined had their runs come in
  // another order are one line: a raised footnote mark read before the
  // smaller type that starts its line stays with the line.
  for (size_t n = 1; n < lines.size(); ++n) {
    line_s& line = lines[n];
    for (size_t back = 1; back <= n && back <= PPI_LINES_SEARCHED; ++back) {
      line_s& home = lines[n - back];
      if (home.members.empty()) continue;
      const double em = home.em > line.em ? home.em : line.em;
      const double small_em = home.small_em < line.small_em ? home.small_em : line.small_em;
      const double distance = line.high < home.low ? home.low - line.high
                              : line.low > home.high ? line.low - home.high : 0;
      if (distance > PPI_LINE_EMS * em || distance > small_em) continue;
      if (line.low < home.low) home.low = line.low;
      if (line.high > home.high) home.high = line.high;
      home.small_em = small_em;
      if (line.em > home.em) {
        home.em = line.em;
        home.y = line.y;
      }
      home.members.insert(home.members.end(), line.members.begin(), line.members.end());
      line.members.clear();
      break;
    }
  }
  // 3. In each line, from the left, accents join their letters, and runs
  // whose gaps are narrower than a column gap are one object: the fragments
  // TeX and others cut words into at kerns stay one word, and a word space
  // between them is a blank. The objects stand where the line's largest run
  // does.
  std::vector<std::vector<text_piece>> objects;  // per line
  for (line_s& line : lines) {
    if (line.members.empty()) continue;
    const int32_t line_y = line.y;
    std::stable_sort(line.members.begin(), line.members.end(),
                     [pieces](size_t a, size_t b) { return (*pieces)[a].left < (*pieces)[b].left; });
    std::vector<text_piece*> ordered;
    for (const size_t index : line.members) ordered.push_back(&(*pieces)[index]);
    compose_accents(&ordered, page_image.scale);
    objects.emplace_back();
    std::vector<text_piece>& line_objects = objects.back();
    // The em, extent and baseline of the run joined last.
    double last_em = 0, last_left = 0, last_right = 0, last_baseline = 0;
    for (text_piece* next_pointer : ordered) {
      text_piece& next = *next_pointer;
      if (next.text.empty()) continue;
      if (!line_objects.empty()) {
        text_piece& joined = line_objects.back();
        const double em = joined.em > next.em ? joined.em : next.em;
        const double gap = next.left - joined.right;
        // A glyph drawn over the run before it on its baseline (a slash
        // through a sign, a letter in a circle) stands after that run.
        const bool drawn_over = next.left >= last_left && next.right <= last_right &&
                                std::fabs(next.baseline - last_baseline) <= PPI_OVERPRINT_EMS * em;
        if ((gap > -0.5 * em || drawn_over) && gap < PPI_JOIN_EMS * em &&
            joined.text.size() + next.text.size() < size_t(PPI_MAX_TEXT)) {
          if (gap > PPI_WORD_SPACE_EMS * last_em && joined.text.back() != u' ' && next.text.front() != u' ') {
            joined.text.push_back(u' ');
            joined.attributes.push_back(PI_PLAIN);
          }
          joined.text.insert(joined.text.end(), next.text.begin(), next.text.end());
          joined.attributes.insert(joined.attributes.end(), next.attributes.begin(), next.attributes.end());
          if (next.x + next.width - joined.x > joined.width) joined.width = next.x + next.width - joined.x;
          if (next.height > joined.height) joined.height = next.height;
          if (next.right > joined.right) joined.right = next.right;
          joined.em = em;
          last_em = next.em;
          last_left = next.left;
          last_right = next.right;
          last_baseline = next.baseline;
          continue;
        }
      }
      last_left = next.left;
      last_right = next.right;
      last_baseline = next.baseline;
      line_objects.push_back(std::move(next));
      line_objects.back().y = line_y;
      last_em = line_objects.back().em;
    }
  }
  // 4. An object that runs longer on the grid than on the page (a leader's
  // dots with blanks between them) would have the next object of its line
  // written against it: that one starts with a blank, which the grid keeps
  // as one free cell.
  const int64_t unit = ppi_cell_unit(objects, columns, options.horizontal_scaling);
  for (std::vector<text_piece>& line_objects : objects) {
    int64_t end_cell = INT64_MIN;  // the first cell after the last object
    for (text_piece& object : line_objects) {
      const int64_t start = std::max<int64_t>(object.x / unit, end_cell);
      if (start == end_cell && object.text.front() != u' ') {
        object.text.insert(object.text.begin(), u' ');
        object.attributes.insert(object.attributes.begin(), PI_PLAIN);
        object.width += 20;  // the blank the object loses again
      }
      end_cell = start + int64_t(object.text.size());
      if (const int result = add_text_piece(&object); result < 0) return result;
    }
  }
  return 0;
}

void pdf_to_print_image::compose_accents(std::vector<text_piece*>* line, double k) {
  // The line's characters in order, each with its piece and place.
  struct cell_s {
    text_piece* piece;
    size_t at;
  };
  std::vector<cell_s> cells;
  for (text_piece* piece : *line)
    if (!piece->char_left.empty())
      for (size_t n = 0; n < piece->text.size(); ++n) cells.push_back({piece, n});
  const auto centre = [](const cell_s& c) { return (c.piece->char_left[c.at] + c.piece->char_right[c.at]) / 2; };
  std::vector<char> gone(cells.size(), 0);
  bool any = false;
  for (size_t n = 0; n < cells.size(); ++n) {
    const char16_t mark = unicode::accent_mark(cells[n].piece->text[cells[n].at]);
    if (!mark) continue;
    // The letter under the accent: of the characters near it in the line
    // (before it or after it: a run may draw the accent after the word and
    // move back to it), the one whose glyph holds the accent's centre, the
    // nearest when several do.
    const double middle = centre(cells[n]);
    size_t best = cells.size();
    double best_distance = 0;
    char16_t best_composed = 0;
    const size_t from = n > PPI_ACCENT_REACH ? n - PPI_ACCENT_REACH : 0;
    const size_t to = std::min(cells.size(), n + PPI_ACCENT_REACH + 1);
    for (size_t m = from; m < to; ++m) {
      if (m == n || gone[m]) continue;
      const cell_s& letter = cells[m];
      char16_t base = letter.piece->text[letter.at];
      if (base == u' ' || unicode::accent_mark(base)) continue;
      const double left = letter.piece->char_left[letter.at], right = letter.piece->char_right[letter.at];
      if (middle < left || middle > right) continue;
      // TeX sets accents over the dotless i and j.
      if (base == 0x0131) base = u'i';
      if (base == 0x0237) base = u'j';
      const char16_t composed = unicode::compose_pair(base, mark);
      if (!composed) continue;
      const double distance = std::fabs(centre(letter) - middle);
      if (best == cells.size() || distance < best_distance) {
        best = m;
        best_distance = distance;
        best_composed = composed;
      }
    }
    if (best == cells.size()) continue;
    cells[best].piece->text[cells[best].at] = best_composed;
    gone[n] = 1;
    any = true;
  }
  if (!any) return;
  // The accents leave their pieces (each piece's characters lie together in
  // the list); a piece's ends follow its characters.
  for (size_t first = 0; first < cells.size();) {
    text_piece* piece = cells[first].piece;
    size_t end = first;
    while (end < cells.size() && cells[end].piece == piece) ++end;
    text_piece kept;
    for (size_t c = first; c < end; ++c) {
      if (gone[c]) continue;
      const size_t n = cells[c].at;
      kept.text.push_back(piece->text[n]);
      kept.attributes.push_back(piece->attributes[n]);
      kept.char_left.push_back(piece->char_left[n]);
      kept.char_right.push_back(piece->char_right[n]);
    }
    first = end;
    if (kept.text.size() == piece->text.size()) continue;
    if (!kept.text.empty()) {
      const double moved = kept.char_left.front() - piece->char_left.front();
      if (moved > 0) {
        piece->x += ppi_units(moved * k);
        piece->width -= ppi_units(moved * k);
        piece->left = kept.char_left.front();
      }
      piece->right = *std::max_element(kept.char_right.begin(), kept.char_right.end());
    }
    piece->text = std::move(kept.text);
    piece->attributes = std::move(kept.attributes);
    piece->char_left = std::move(kept.char_left);
    piece->char_right = std::move(kept.char_right);
  }
}

int pdf_to_print_image::add_text_piece(text_piece* piece) {
  piece->text.push_back(0);
  piece->attributes.push_back(0);
  const int result = image.add_text_object(piece->x, piece->y, piece->height, piece->width, piece->text.data(),
                                           piece->attributes.data(), PI_PLACE_FLOW);
  piece->text.clear();
  piece->attributes.clear();
  return result;
}

int pdf_to_print_image::reduce_leaders(std::vector<char16_t>* text, std::vector<uint32_t>* attributes, int reduce) {
  std::vector<char16_t>& t = *text;
  std::vector<uint32_t>& a = *attributes;
  const bool terminated = !t.empty() && t.back() == 0;
  if (terminated) {
    t.pop_back();
    if (!a.empty()) a.pop_back();
  }
  std::vector<char16_t> z(t);
  z.push_back(0);
  int weight = 0;
  if (xString::is_leader_back_fill(z.data(), &weight) >= 0) {
    // A trailing leader loses a share of its dots.
    if (weight > 5) {
      int cut = reduce == 1 ? weight / 3 : reduce == 2 ? 2 * weight / 3 : reduce == 3 ? weight : 0;
      if (cut > int(t.size())) cut = int(t.size());
      t.resize(t.size() - size_t(cut));
      a.resize(t.size());
    }
  } else {
    // Inner leaders are thinned from five characters before the fifth dot.
    int dots = 0, fifth = -1;
    for (size_t n = 0; n < t.size(); ++n)
      if (t[n] == u'.' && ++dots == 5) {
        fifth = int(n);
        break;
      }
    if (fifth >= 0 && (reduce == 1 || reduce == 2 || reduce == 3)) {
      const size_t start = size_t(fifth >= 5 ? fifth - 5 : 0);
      size_t out = start;
      int in_run = 0;
      for (size_t n = start; n < t.size(); ++n) {
        in_run = t[n] == u'.' ? in_run + 1 : 0;
        bool drop = false;
        if (in_run > 0) {
          if (reduce == 1) drop = in_run % 3 == 0;
          else if (reduce == 2) drop = in_run % 3 != 1;
          else drop = in_run % 2 == 0;
        }
        if (drop) continue;
        t[out] = t[n];
        a[out] = a[n];
        ++out;
      }
      t.resize(out);
      a.resize(out);
    }
  }
  if (terminated) {
    t.push_back(0);
    a.push_back(0);
  }
  return int(t.size()) - (terminated ? 1 : 0);
}

int pdf_to_print_image::add_rule_entry(int index, int32_t height_units, double k, double x0) {
  const pdf_pi_entry_s* e = page_image.entry(index);
  const pdf_gs_s& gs = e->state.gs;
  if (ppi_rule_brightness(gs.stroke_rgb) > 576) return 0;
  if (gs.line_width * k < 10) return 0;
  const int32_t thickness = ppi_units(gs.line_width * k);
  const int first = e->data_offset, end = e->data_offset + e->data_length;
  for (int n = first + 1; n < end; ++n) {
    const pdf_line_s* p = page_image.point(n);
    if (p->type != PDF_LINE_LINE && p->type != PDF_LINE_RULE_FIRST) continue;
    const pdf_line_s* before = page_image.point(n - 1);
    const int32_t x1 = ppi_units((before->x - x0) * k), y1 = ppi_units(height_units - k * before->y);
    const int32_t x2 = ppi_units((p->x - x0) * k), y2 = ppi_units(height_units - k * p->y);
    pi_rule_data_s extra{0, thickness, gs.stroke_rgb, uint32_t(p->type == PDF_LINE_RULE_FIRST ? '=' : '-')};
    int result = 0;
    if (x1 == x2) {
      result = image.add_rule_object(x1, y1, thickness, y2 - y1, &extra);
    } else if (y1 == y2) {
      // A line drawn leftward is the same rule as one drawn rightward.
      result = x2 >= x1 ? image.add_rule_object(x1, y1, thickness, x2 - x1, &extra)
                        : image.add_rule_object(x2, y1, thickness, x1 - x2, &extra);
    }
    if (result < 0) return result;
  }
  return 0;
}
