// Text lines of a zone: the runs grouped by baseline with their character
// counts, the typical left edge, right edge and line spacing of a set of
// lines, the blank gaps across a line, and the word scores and raw text that
// zoning classifies lines by.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_classify.h"
#include "FrameWork/Support/strings/xstring_leader.h"
#include "FrameWork/Support/strings/xstring_number.h"
#include "FrameWork/Translate/conversion/pdf_html_detail.h"
#include "FrameWork/Translate/conversion/pdf_to_html.h"

namespace {

// Runs of equal neighbours in sorted values: the first value of the
// longest, or the mean when none repeats.
double pth_typical(std::vector<double>& values) {
  // The vector is sorted in place, so the caller's order is lost. An empty vector gives 0, which a
  // caller cannot tell from a real typical value of 0.
  if (values.empty()) return 0;
  if (values.size() == 1) return values[0];
  std::sort(values.begin(), values.end());
  size_t best = 0, best_length = 1;
  // Neighbours are compared with the first value of their run, not with one another, so a run
  // cannot drift beyond 1e-6. {72, 90, 72, 90, 90} sorts to two 72s and three 90s and gives 90;
  // {10, 20, 60} has no repeat and gives the mean, 30.
  for (size_t start = 0; start < values.size();) {
    size_t end = start + 1;
    while (end < values.size() && std::fabs(values[end] - values[start]) <= 1e-6) ++end;
    // The strict comparison lets the earlier run win a tie, which after sorting is the one with
    // the smaller value.
    if (end - start > best_length) {
      best_length = end - start;
      best = start;
    }
    start = end;
  }
  if (best_length > 1) return values[best];
  double sum = 0;
  for (double v : values) sum += v;
  return sum / double(values.size());
}

// Consumed lines were folded into a neighbour and are dropped in each mode. Mode 1 also drops
// blank lines; a line with no characters has both counts 0 and is blank too.
bool pth_line_kept(const pdfth_tl_s& line, int mode) {
  return !line.consumed && !(mode == 1 && line.char_count == line.space_count);
}

// A dash standing alone where an amount would be. It holds no digit, so pth_is_accounting_word
// refuses it and the row test has to ask for it separately.
bool pth_is_nil_dash(const std::u16string& w) {
  return w == u"-" || w == u"--" || w == u"\u2014" || w == u"\u2013";
}

// Digits with brackets, commas, hyphens and points, and at least one digit: "(1,234.50)" passes,
// while "$5", "12%" and a lone "-" do not.
bool pth_is_accounting_word(const std::u16string& w) {
  if (w.empty()) return false;
  bool digit = false;
  for (char16_t c : w) {
    if (c >= '0' && c <= '9')
      digit = true;
    else if (c != '(' && c != ')' && c != ',' && c != '-' && c != '.')
      return false;
  }
  return digit;
}

}  // namespace

// Gives a view into the data area, not a copy, so the pointers hold only while that buffer stays
// where it is. Entries that are not text, have no data or reach outside the used bytes give a
// zeroed view, whose count of 0 makes the callers' character loops do nothing.
pdfth_chars_s pdf_html_page::entry_chars(int n) {
  pdfth_chars_s chars{};
  if (n < 0 || n >= entry_count()) return chars;
  const pdf_pi_entry_s* e = entry(n);
  if ((e->kind != PDF_PI_TEXT && e->kind != PDF_PI_TEXT_RUN) || !data_area.acd.pointer || e->data_length <= 0)
    return chars;
  const int64_t total = data_area.acd.used;
  const int64_t glyphs = e->glyph_count;
  // An entry's data is its text bytes, one byte per glyph, then a row of advances and a row of
  // glyph widths, both doubles. With 5 text bytes and 5 glyphs that is 5 + 5 + 80 = 90 bytes. The
  // sum is made in 64 bits so that a large glyph count cannot wrap past the check.
  const int64_t end = int64_t(e->data_offset) + e->data_length + glyphs + 2 * glyphs * int64_t(sizeof(double));
  if (e->data_offset < 0 || end > total) return chars;
  const char* base = data() + e->data_offset;
  chars.text = reinterpret_cast<const unsigned char*>(base);
  chars.two_byte = (e->state.state_flags & PDF_PI_TWO_BYTE_TEXT) ? 1 : 0;
  // The character count comes from the text length and the number of widths from the glyph count.
  // The two may differ, so callers test an index against widths before they read an advance or a
  // glyph width.
  chars.count = chars.two_byte ? e->data_length / 2 : e->data_length;
  chars.widths = int(glyphs);
  const size_t row = size_t(glyphs) * sizeof(double);
  chars.advances = base + e->data_length + glyphs;
  chars.glyph_widths = chars.advances + row;
  // The second pair of rows is used only when it also lies within the used bytes; otherwise the
  // view stays on the first pair.
  if (vertical && rotated && end + 2 * glyphs * int64_t(sizeof(double)) <= total) {
    // The widths of a turned page are the heights.
    chars.advances = chars.glyph_widths + row;
    // This must follow the move of advances above, because it is counted from the new position.
    chars.glyph_widths = chars.advances + row;
  }
  return chars;
}

// Makes one pass over the zone's content and appends to lines from *count on. The line being built
// sits in slot *count and is counted only when it closes. It relies on the content being sorted by
// baseline, since a run is compared with the open line and no earlier one.
int pdf_html_page::get_text_lines(pdfth_zone_s* z, pdfth_tl_s* lines, int* count, double* average_pitch,
                                  double* average_width, int capacity, double tolerance, int mode) {
  if (!z || !lines || !count) return ERROR_PARAMETER;
  if (average_pitch) *average_pitch = 0;
  if (average_width) *average_width = 0;
  // Marks the first free slot as holding no line, so a zone without text leaves first at -1 there.
  if (*count < capacity) lines[*count].first = -1;
  const int start_count = *count;
  const bool clip = exporting && !options->export_off_page;
  const double s = scale > 0 ? scale : 20;
  const double page_left = page_box.left / s, page_right = page_box.right / s;
  const double page_top = page_box.top / s, page_bottom = page_box.bottom / s;
  double lo = 0, hi = 0, pitch_sum = 0, width_total = 0;
  int h = -1, ink = -1, runs = 0;
  bool open = false;
  pdfth_tl_s* line = nullptr;
  // The line ends at the last accepted run, but its right edge comes from the last run with a
  // visible character, so trailing spaces do not widen it. A blank line is not counted unless keep
  // or mode 1 asks for it, and the next line then reuses its slot.
  auto close_line = [&](bool keep) {
    line->last = h;
    const pdf_pi_entry_s* e = entry(*content_index(ink));
    line->right = e->x + e->width;
    if (keep || mode == 1 || line->char_count != line->space_count) ++*count;
  };
  for (int i = z->content_first; i < z->content_end; ++i) {
    if (*count >= capacity) return ERROR_OVERFLOW;
    const int entry_index = *content_index(i);
    const pdf_pi_entry_s* e = entry(entry_index);
    if (e->kind != PDF_PI_TEXT) continue;
    if (clip && (e->x + e->width < page_left || e->x > page_right || e->y > page_top || e->y + e->height < page_bottom))
      continue;
    bool opens = !open;
    // A run joins if it is within tolerance of either anchor. With tolerance 2 and both anchors at
    // 700, a run at 701.5 joins; the spread of 1.5 exceeds 1, so both anchors move to 700.75, and
    // a run at 702.7 still joins.
    if (open && std::fabs(e->y - lo) > tolerance && std::fabs(e->y - hi) > tolerance) {
      const double first_y = entry(*content_index(line->first))->y;
      close_line(false);
      // Closing may have filled the last slot, so the capacity is tested again before a new line
      // is written at lines + *count.
      if (*count >= capacity) return ERROR_OVERFLOW;
      pitch_sum += std::fabs(e->y - first_y);
      opens = true;
    }
    if (opens) {
      line = lines + *count;
      std::memset(line, 0, sizeof *line);
      // These fields are start indexes into shared lists, where 0 is a real index, so "none" has
      // to be -1 and the zero fill is not enough.
      line->underlines = line->strikes = line->superscripts = line->subscripts = line->inline_images = line->gaps = -1;
      line->first = i;
      line->left = e->x;
      line->bottom = e->y;
      line->height = e->height;
      lo = hi = e->y;
      ink = i;
      open = true;
    }
    // The characters of the run and of its continuations.
    int characters = 0;
    double width_sum = 0;
    bool holds_ink = false;
    // Continuations are the entries that directly follow the run in the page's entry list, not in
    // the zone's content, so the walk goes by entry index and stops at the first other kind.
    for (int part = entry_index; part < entry_count(); ++part) {
      if (part != entry_index && entry(part)->kind != PDF_PI_TEXT_RUN) break;
      const pdfth_chars_s chars = entry_chars(part);
      for (int c = 0; c < chars.count; ++c) {
        const unsigned code = chars.code(c);
        if (chars.space(c)) {
          // Set only for the very first character of the line: char_count is raised after this
          // loop, so it is still 0 during the whole first run and the other two tests narrow it
          // down.
          if (line->char_count == 0 && characters == 0 && i == line->first) line->leading_space = 1;
          ++line->space_count;
        } else {
          holds_ink = true;
          if (code >= '0' && code <= '9') ++line->digit_count;
          if (code == '(' || code == ')') ++line->paren_count;
          if (code == '.') ++line->point_count;
        }
        if (c < chars.widths) width_sum += chars.glyph(c);
        ++characters;
      }
    }
    // The count is held in 16 bits, so it stops at 32767 instead of wrapping to a negative number.
    line->char_count = int16_t(std::min(32767, line->char_count + characters));
    // Each run adds its own mean width, so the result is a mean over runs in which a short run
    // weighs as much as a long one.
    width_total += characters > 0 ? width_sum / characters : 0;
    ++runs;
    if (holds_ink) ink = i;
    lo = std::min(lo, e->y);
    hi = std::max(hi, e->y);
    // Pulling both anchors to the middle keeps the accepted band from widening with each slightly
    // shifted run.
    if (hi - lo > tolerance / 2) lo = hi = (lo + hi) / 2;
    h = i;
  }
  if (!open) return 0;
  // The last line is kept even when blank, so at least one line has been made from here on and
  // lines[*count - 1] exists.
  close_line(true);
  const int made = *count - start_count;
  const double last_height = entry(*content_index(lines[*count - 1].first))->height;
  // The order of the passes matters. Folding and rule marks store content positions and expect
  // runs from left to right, so sorting comes first; folding comes before marks and images, which
  // skip the lines it consumed.
  for (int n = start_count; n < *count; ++n) order_line_runs(lines + n);
  // Between n lines there are n - 1 distances, and the height of the last line stands in for the
  // missing one. Baselines 676, 688 and 700 with height 10 give (24 + 10) / 3 = 11.33.
  const double pitch = made > 0 ? (pitch_sum + last_height) / made : 0;
  const double width = runs > 0 ? width_total / runs : 0;
  if (average_pitch) *average_pitch = pitch;
  if (average_width) *average_width = width;
  const int result = find_supersub_lines(lines + start_count, made, pitch, width);
  if (result < 0) return result;
  if (const int r = translate_underlines(z, lines + start_count, made); r < 0) return r;
  return find_inline_images(z, lines + start_count, made, pitch);
}

// The runs of a line in the order they stand across it. The zone is sorted
// by baseline first, so a run set a little lower or higher (the E and A of
// the TeX logos, within the tolerance) would otherwise come first or last.
void pdf_html_page::order_line_runs(pdfth_tl_s* line) {
  if (line->first < 0 || line->last <= line->first) return;
  // The sort permutes the content index itself between first and last. The line's range stays
  // valid, but a position stored before this call may afterwards name another run.
  int32_t* first = content_index(line->first);
  int32_t* end = content_index(line->last) + 1;
  // A lone accent goes before the letter it is set over, which may start a
  // little left of it: it is placed by where that letter can start, its own
  // width before it.
  auto place = [this](int32_t n) {
    const pdf_pi_entry_s* e = entry(n);
    const pdfth_chars_s chars = entry_chars(n);
    // A continuation after the accent means the run has more characters than this view counts, so
    // such a run is not treated as a lone accent.
    const bool accent = chars.count == 1 && pth_detail::pth_combining_accent(char16_t(chars.code(0))) &&
                        (n + 1 >= entry_count() || entry(n + 1)->kind != PDF_PI_TEXT_RUN);
    return accent ? e->x - e->value_6 : e->x;
  };
  // The sort is stable, so runs that start at the same place keep their earlier order.
  std::stable_sort(first, end, [&](int32_t a, int32_t b) { return place(a) < place(b); });
  // The left edge is the smallest plain x, as the first run in order may be an accent placed ahead
  // of a letter that starts further left.
  line->left = entry(*first)->x;
  for (int32_t* n = first; n != end; ++n) line->left = std::min(line->left, entry(*n)->x);
  // The right edge is the end of the last run in order that shows something. If the whole line is
  // blank, the edge set when the line was closed remains.
  for (int k = line->last; k >= line->first; --k) {
    const pdf_pi_entry_s* e = entry(*content_index(k));
    if (e->kind == PDF_PI_TEXT && run_holds_ink(*content_index(k))) {
      line->right = e->x + e->width;
      return;
    }
  }
}

// Looks at the run and its continuations and stops at the first character that is not a space. A
// run without characters counts as holding no ink.
bool pdf_html_page::run_holds_ink(int index) {
  for (int part = index; part < entry_count(); ++part) {
    if (part != index && entry(part)->kind != PDF_PI_TEXT_RUN) break;
    const pdfth_chars_s chars = entry_chars(part);
    for (int c = 0; c < chars.count; ++c)
      if (!chars.space(c)) return true;
  }
  return false;
}

// Hands the images that meet a zone to its lines, as chains in one shared list: a line stores the
// index of its first item, and the last flag ends the chain. Flag 4 on an image marks it as taken,
// so it is written once.
int pdf_html_page::find_inline_images(const pdfth_zone_s* z, pdfth_tl_s* lines, int count, double pitch) {
  if (!z || !(z->overlap_flags & 1) || count <= 0) return 0;
  const auto box = [](const pdfth_zone_s& r) {
    return std::array<int64_t, 4>{int64_t(std::trunc(r.left)), int64_t(std::trunc(r.bottom)), int64_t(std::trunc(r.right)),
                                  int64_t(std::trunc(r.top))};
  };
  const auto zr = box(*z);
  // Edges are cut to whole units and must overlap by more than nothing. A zone ending at 100.9 and
  // an image starting at 100.2 both become 100 and do not meet.
  auto meets = [&](const pdfth_zone_s& m) {
    const auto b = box(m);
    return std::max(zr[0], b[0]) < std::min(zr[2], b[2]) && std::max(zr[1], b[1]) < std::min(zr[3], b[3]);
  };
  const int call_start = inline_images.is_allocated() ? inline_images.acd.used : 0;
  auto append = [this](const pdfth_ii_s& item) {
    if (!inline_images.is_allocated()) {
      inline_images.acd.flags |= MEM_SILENT;
      if (const int r = inline_images.alloc(sizeof(pdfth_ii_s), "InImage", "PDFPageHTML", 5); r < 0) return r;
    }
    if (inline_images.acd.used >= inline_images.acd.allocated)
      if (const int r = inline_images.realloc(5); r < 0) return r;
    static_cast<pdfth_ii_s*>(inline_images.acd.pointer)[inline_images.acd.used++] = item;
    return 0;
  };
  // The pointer is read anew at each use, because append may reallocate the list and move it.
  auto items = [this]() { return static_cast<pdfth_ii_s*>(inline_images.acd.pointer); };
  int last_run = -1;
  for (int i = 0; i < count; ++i) {
    pdfth_tl_s& line = lines[i];
    if (line.consumed || line.first < 0) continue;
    const int run = inline_images.is_allocated() ? inline_images.acd.used : 0;
    for (int m = 0; m < zone_count(); ++m) {
      pdfth_zone_s* image = zone(m);
      if (image->kind != PTH_ZONE_IMAGE || (image->overlap_flags & 4)) continue;
      // An inline image is at most one and a half line pitches high, 18 for a pitch of 12. Lines
      // run from the bottom of the zone upward, so the first one whose baseline is not below the
      // image's bottom takes it.
      if (std::fabs(image->top - image->bottom) > 1.5 * pitch || !meets(*image) || image->bottom > line.bottom) continue;
      // The image goes at the first text run starting at or right of its left edge. With no such
      // run it gets the position of the line's last entry.
      int position = line.last;
      for (int k = line.first; k <= line.last; ++k)
        if (entry(*content_index(k))->kind == PDF_PI_TEXT && entry(*content_index(k))->x >= image->left) {
          position = k;
          break;
        }
      image->overlap_flags |= 4;
      // The previous item gives up its end flag only if this same line added it; otherwise two
      // lines' chains would run together.
      if (inline_images.is_allocated() && inline_images.acd.used > run) items()[inline_images.acd.used - 1].last = 0;
      if (const int r = append(pdfth_ii_s{m, position, 1, 0}); r < 0) return r;
      if (line.inline_images < 0) line.inline_images = run;
    }
    if (i == count - 1 && inline_images.is_allocated() && inline_images.acd.used > run) last_run = run;
  }
  const int after_start = inline_images.is_allocated() ? inline_images.acd.used : 0;
  int top = count - 1;
  while (top > 0 && lines[top].first < 0) --top;
  // Images that meet the zone but suited no line, for instance because they are too high, go to
  // the uppermost line that holds content. Their fourth field is 1 instead of 0.
  for (int m = 0; m < zone_count(); ++m) {
    pdfth_zone_s* image = zone(m);
    if (image->kind != PTH_ZONE_IMAGE || (image->overlap_flags & 4) || !meets(*image)) continue;
    image->overlap_flags |= 4;
    if (inline_images.is_allocated() && inline_images.acd.used > call_start) items()[inline_images.acd.used - 1].last = 0;
    if (const int r = append(pdfth_ii_s{m, lines[top].first, 1, 1}); r < 0) return r;
  }
  // If the last line already has images of its own, its chain start is kept; otherwise the chain
  // begins at the first of these leftover items.
  if (inline_images.is_allocated() && inline_images.acd.used > after_start && lines[top].first >= 0)
    lines[top].inline_images = last_run >= 0 && top == count - 1 ? last_run : after_start;
  return 0;
}

// Finds level path segments near each line and lists the text runs they cross, as content
// positions in rule_marks. Each list is preceded by a -1, which also ends the list before it; the
// last list ends with the array.
int pdf_html_page::translate_underlines(const pdfth_zone_s* z, pdfth_tl_s* lines, int count) {
  if (!z || !path_points.acd.pointer) return 0;
  const int points = path_points.acd.used;
  auto append = [this](int32_t value) {
    if (!rule_marks.is_allocated()) {
      rule_marks.acd.flags |= MEM_SILENT;
      if (const int r = rule_marks.alloc(sizeof(int32_t), "Und/Strike", "PDFPageHTML", 20); r < 0) return r;
    }
    if (rule_marks.acd.used >= rule_marks.acd.allocated)
      if (const int r = rule_marks.realloc(20); r < 0) return r;
    static_cast<int32_t*>(rule_marks.acd.pointer)[rule_marks.acd.used++] = value;
    return 0;
  };
  for (int i = 0; i < count; ++i) {
    pdfth_tl_s& line = lines[i];
    if (line.consumed || line.first < 0 || line.height == 0) continue;
    // A line of a page turned upright from text running up has its tops
    // below its baseline (a negative height): distances are measured from
    // the baseline toward the tops.
    const double b = line.bottom, h = std::fabs(line.height), toward_tops = line.height > 0 ? 1 : -1;
    int run = -1;
    int decision = 0;  // 1 underline, 2 strike-through
    for (int c = z->content_first; c < z->content_end; ++c) {
      const pdf_pi_entry_s* e = entry(*content_index(c));
      // The range test depends on the path kinds lying together in the enumeration from
      // PDF_PI_STROKE to PDF_PI_FILL_STROKE_EO.
      if (e->kind < PDF_PI_STROKE || e->kind > PDF_PI_FILL_STROKE_EO || e->data_length <= 0) continue;
      if (e->data_offset < 0 || int64_t(e->data_offset) + e->data_length > points) continue;
      const bool stroked = e->kind == PDF_PI_STROKE;
      if (stroked) {
        if (e->state.gs.dash_array != -1) continue;
      } else {
        // A filled path counts as a rule only if it is thin: at most five points, enough for a
        // closed rectangle, and no higher than a third of the line, both overall and from point to
        // point.
        if (e->data_length > 5 || std::fabs(e->height) > h / 3) continue;
        bool flat = true;
        for (int p = 1; p < e->data_length && flat; ++p)
          flat = std::fabs(point(e->data_offset + p)->y - point(e->data_offset + p - 1)->y) <= h / 3;
        if (!flat) continue;
      }
      for (int p = 1; p < e->data_length; ++p) {
        const pdf_line_s* segment = point(e->data_offset + p);
        const pdf_line_s* previous = point(e->data_offset + p - 1);
        if (segment->type != PDF_LINE_LINE || segment->y != previous->y) continue;
        const double d = (segment->y - b) * toward_tops;
        // With a height of 12, a rule from 3 below to 3 above the baseline is an underline, one
        // more than 3 and up to 9 above it is a strike-through, and one further away is neither.
        // The 1e-6 absorbs rounding at the limits.
        int kind = 0;
        if (d < -1e-6)
          kind = d >= -h / 4 - 1e-6 ? 1 : 0;
        else if (d > h + 1e-6)
          kind = 0;
        else
          kind = std::fabs(d) > 3 * h / 4 ? 0 : std::fabs(d) <= h / 4 ? 1 : 2;
        if (kind == 0) continue;
        const double xa = std::min(previous->x, segment->x), xb = std::max(previous->x, segment->x);
        for (int k = line.first; k <= line.last; ++k) {
          const pdf_pi_entry_s* t = entry(*content_index(k));
          if (t->kind != PDF_PI_TEXT) continue;
          // The runs stand from left to right after order_line_runs, so the first one that starts
          // past the segment ends the search.
          if (t->x > xb - 1e-6) break;
          if (t->x + t->width < xa + 1e-6) continue;
          if (run < 0) {
            // The separator is written only once a run is really crossed, so a line without marks
            // adds nothing. The chain starts after it, which is why run is read after the append.
            if (const int r = append(-1); r < 0) return r;
            run = rule_marks.acd.used;
          }
          if (const int r = append(k); r < 0) return r;
        }
        // A line gets one kind of mark: the last segment accepted decides for all the runs
        // collected.
        decision = kind;
        // One edge of a thin filled shape is enough; its opposite edge would list the same runs
        // again. A stroked path goes on, as it may hold several separate rules.
        if (!stroked) break;
      }
    }
    if (run >= 0 && rule_marks.acd.used > run) {
      if (decision == 1)
        line.underlines = run;
      else
        line.strikes = run;
    }
  }
  return 0;
}

// Tells how the run at content position k is marked: 1 for underlined, 2 for struck through, 0 for
// neither. Each chain is read up to its -1 or the end of the array.
int pdf_html_page::line_rule_mark(const pdfth_tl_s* line, int k) const {
  const int32_t* marks = static_cast<const int32_t*>(rule_marks.acd.pointer);
  for (int pass = 0; pass < 2 && marks; ++pass) {
    const int start = pass == 0 ? line->underlines : line->strikes;
    if (start < 0) continue;
    for (int n = start; n < rule_marks.acd.used && marks[n] != -1; ++n)
      if (marks[n] == k) return pass + 1;
  }
  return 0;
}

// Appends the entries first to last of a folded line, each with the run of the receiving line it
// follows. The newest item carries the end flag.
int pdf_html_page::fsl_add_items(mem_object* list, int chain_start, int position, int first, int last) {
  for (int index = first; index <= last; ++index) {
    if (!list->is_allocated()) {
      list->acd.flags |= MEM_SILENT;
      if (const int r = list->alloc(sizeof(pdfth_subsup_s), "Sups/Subs", "PDFPageHTML", 32); r < 0) return r;
    }
    if (list->acd.used >= list->acd.allocated)
      if (const int r = list->realloc(32); r < 0) return r;
    auto* items = static_cast<pdfth_subsup_s*>(list->acd.pointer);
    // The test against chain_start keeps the first item of a new chain from clearing the end flag
    // of the chain before it. The items pointer is taken after the possible reallocation for the
    // same list to stay reachable.
    if (list->acd.used > chain_start) items[list->acd.used - 1].last = 0;
    items[list->acd.used++] = pdfth_subsup_s{index, position, 1};
  }
  return 0;
}

// Folds a small line into the neighbour it overlaps, as superscripts or subscripts, but only if
// all of its runs find a place there. The chain starts are taken once per call, so the lines that
// receive folds in one call share one chain per list.
int pdf_html_page::find_supersub_lines(pdfth_tl_s* lines, int count, double pitch, double g) {
  const int sup_start = superscripts.is_allocated() ? superscripts.acd.used : 0;
  const int sub_start = subscripts.is_allocated() ? subscripts.acd.used : 0;
  for (int i = 0; i + 1 < count; ++i) {
    pdfth_tl_s& a = lines[i];
    pdfth_tl_s& b = lines[i + 1];
    if (a.consumed || b.consumed) continue;
    // Lines on nearly the same baseline are neighbours side by side, not raised or lowered text.
    // The next test drops pairs in which the upper baseline is at or above the lower line's top.
    if (std::fabs(a.bottom - b.bottom) <= pitch / 20) continue;
    if (b.bottom >= a.bottom + a.height) continue;
    pdfth_tl_s* small;
    pdfth_tl_s* receiving;
    // The line with fewer characters is the one folded; the height decides only when the counts
    // are equal, and with both equal there is no way to choose.
    if (a.char_count != b.char_count) {
      small = a.char_count < b.char_count ? &a : &b;
    } else if (a.height != b.height) {
      small = a.height < b.height ? &a : &b;
    } else {
      continue;
    }
    receiving = small == &a ? &b : &a;
    // Line a is the lower of the two, so when it is the small one it becomes subscripts of b; a
    // small b becomes superscripts of a.
    const bool sub = small == &a;
    mem_object* list = sub ? &subscripts : &superscripts;
    const int chain_start = sub ? sub_start : sup_start;
    // A line that received folded lines is not folded itself: a line may
    // take superscripts from above and subscripts from below.
    if (small->superscripts >= 0 || small->subscripts >= 0) continue;
    // A receiving line takes at most one line of superscripts and one of subscripts.
    if (receiving->superscripts >= 0 && !sub) continue;
    if (receiving->subscripts >= 0 && sub) continue;
    if (small->char_count == small->space_count) continue;
    const int before = list->is_allocated() ? list->acd.used : 0;
    bool placed = true;
    // The small line is cut into groups of entries that touch within an eighth of the mean glyph
    // width, and each group is placed on its own. Two exponents far apart can so follow different
    // runs.
    for (int r = small->first; r >= 0 && r <= small->last && placed;) {
      int end = r;
      while (end + 1 <= small->last) {
        const pdf_pi_entry_s* last_entry = entry(*content_index(end));
        const pdf_pi_entry_s* next = entry(*content_index(end + 1));
        if (std::fabs(next->x - (last_entry->x + last_entry->width)) > g / 8) break;
        ++end;
      }
      const double l = entry(*content_index(r))->x;
      const pdf_pi_entry_s* run_last = entry(*content_index(end));
      const double m = run_last->x + run_last->width;
      int run_characters = 0;
      for (int n = r; n <= end; ++n) run_characters += entry_chars(*content_index(n)).count;
      // -2 means no place found, -1 means before the first run of the receiving line, and from 0
      // on it is the content position of the run to follow.
      int position = -2;
      for (int k = receiving->first; k >= 0 && k <= receiving->last; ++k) {
        const pdf_pi_entry_s* ke = entry(*content_index(k));
        const double k_end = ke->x + ke->width;
        // The run follows k: it starts past k's end, or, a letter or two
        // kerned back into k's last half em, reaches beyond it (the A and
        // E of the TeX logos over the L and the T).
        const double k_em = std::max(std::fabs(ke->state.size10 / 10.0), 1.0);
        // At a size of 10 the em is 10, so one or two characters may start up to 5 before k's end,
        // provided they do not start left of k and do end past it.
        const bool kerned_back = run_characters <= 2 && ke->x <= l && k_end - l <= k_em / 2 && k_end < m;
        // A run that ends past the group's start cannot come before it, so the search goes on with
        // the next one.
        if (k_end > l + g / 8 && !kerned_back) continue;
        // No run follows to confirm the place, so closeness to k's end has to decide.
        if (k == receiving->last) {
          if (l - k_end < 2) position = k;
        } else {
          // Close before the next run, or, a mark of a few letters, touching
          // k with the next run beyond a word space (the epsilon of LaTeX2e
          // in a heading).
          const double next = entry(*content_index(k + 1))->x;
          if (std::fabs(next - m) <= g || (run_characters <= 3 && l - k_end < 2 && next >= l)) position = k;
        }
        if (position != -2) break;
      }
      // A group that ends exactly where the receiving line starts is written before its first run.
      if (position == -2 && std::fabs(m - entry(*content_index(receiving->first))->x) <= 1e-6) position = -1;
      if (position == -2) {
        // One group without a place rejects the whole line, which is then left standing as a line
        // of its own.
        placed = false;
        break;
      }
      if (const int result = fsl_add_items(list, chain_start, position, r, end); result < 0) return result;
      r = end + 1;
    }
    if (placed) {
      small->consumed = 1;
      (sub ? receiving->subscripts : receiving->superscripts) = chain_start;
      // The receiving line's box takes in what it now writes, so that the
      // zone made from it holds the folded entries too.
      const double top = std::max(receiving->bottom + receiving->height, small->bottom + small->height);
      receiving->left = std::min(receiving->left, small->left);
      receiving->right = std::max(receiving->right, small->right);
      receiving->bottom = std::min(receiving->bottom, small->bottom);
      receiving->height = top - receiving->bottom;
    } else if (list->is_allocated()) {
      // Takes back the items of the groups placed before the failure and gives the item now last
      // its end flag back, which fsl_add_items had cleared.
      list->acd.used = before;
      if (before > chain_start) static_cast<pdfth_subsup_s*>(list->acd.pointer)[before - 1].last = 1;
    }
  }
  return 0;
}

int pdf_html_page::build_lines(pdfth_zone_s* z, std::vector<pdfth_tl_s>* lines, int* count, double* pitch,
                               double* width, int mode) {
  // Each try starts again from no lines with a larger buffer. That is possible because
  // get_text_lines reports overflow before it sorts runs or adds to the shared lists. At the cap,
  // therefore, the lines are neither sorted nor folded, and pitch and width are still 0.
  for (size_t capacity = PTH_LINE_BLOCK;; capacity += PTH_LINE_BLOCK) {
    lines->resize(capacity);
    *count = 0;
    const int result = get_text_lines(z, lines->data(), count, pitch, width, int(capacity), 2.0, mode);
    if (result != ERROR_OVERFLOW) return result;
    // Past the cap the zone keeps the lines made so far.
    if (capacity >= PTH_MAX_LINES) return 0;
  }
}

double pdf_html_page::get_text_lines_left_avg(const pdfth_tl_s* lines, int count, int mode) {
  std::vector<double> values;
  for (int n = 0; n < count; ++n)
    if (pth_line_kept(lines[n], mode)) values.push_back(lines[n].left);
  return pth_typical(values);
}

double pdf_html_page::get_text_lines_right_avg(const pdfth_tl_s* lines, int count, int mode) {
  std::vector<double> values;
  for (int n = 0; n < count; ++n)
    if (pth_line_kept(lines[n], mode)) values.push_back(lines[n].right);
  return pth_typical(values);
}

// Works down from the last line, which is the uppermost, so the distances come out positive.
// Baselines 100, 112, 124 and 150 give 26, 12 and 12, and the typical spacing is 12. Fewer than
// two kept lines give 0.
double pdf_html_page::get_text_lines_spacing_avg(const pdfth_tl_s* lines, int count, int mode) {
  if (count <= 0) return 0;
  int kept = 0;
  for (int n = 0; n < count; ++n)
    if (pth_line_kept(lines[n], mode)) ++kept;
  if (kept < 2) return 0;
  std::vector<double> values;
  double reference = lines[count - 1].bottom;
  for (int n = count - 2; n >= 0 && int(values.size()) < kept - 1; --n) {
    if (!pth_line_kept(lines[n], mode)) continue;
    values.push_back(reference - lines[n].bottom);
    reference = lines[n].bottom;
  }
  if (values.size() == 1) return values[0];
  return pth_typical(values);
}

// Lists the blank stretches across a line, margins included, from the zone's left edge to its
// right. A line that already has its gaps returns at once, and average_width is then not written.
int pdf_html_page::load_space_map(const pdfth_zone_s* z, pdfth_tl_s* line, double* average_width) {
  if (!z || !line) return ERROR_PARAMETER;
  if (line->gaps >= 0) return 0;
  auto room = [this]() {
    if (!space_map.is_allocated()) {
      space_map.acd.flags |= MEM_SILENT;
      if (const int r = space_map.alloc(sizeof(pdfth_gap_s), "SpaceMap", "PDFPageHTML", 50); r < 0) return r;
    }
    if (space_map.acd.used >= space_map.acd.allocated) return space_map.realloc(50);
    return 0;
  };
  const int first_gap = gap_count();
  auto add_gap = [&](double x0, double x1) {
    if (const int r = room(); r < 0) return r;
    // The end flag moves on to the new gap, except at the first one, where the gap before belongs
    // to another line.
    if (gap_count() > first_gap) gap(gap_count() - 1)->last = 0;
    *gap(space_map.acd.used++) = pdfth_gap_s{x0, x1, 1};
    return 0;
  };
  // The mean glyph width of the line, at least 0.5.
  double sum = 0;
  int characters = 0;
  for (int i = line->first; i >= 0 && i <= line->last; ++i) {
    const pdfth_chars_s chars = entry_chars(*content_index(i));
    for (int c = 0; c < std::min(chars.count, chars.widths); ++c) sum += chars.glyph(c);
    characters += std::min(chars.count, chars.widths);
  }
  const double mean = characters > 0 ? std::max(0.5, sum / characters) : 0.5;
  if (average_width) *average_width = mean;
  int result = 0;
  // A blank line is a single gap as wide as the zone.
  if (line->char_count == line->space_count) {
    result = add_gap(z->left, z->right);
    if (result >= 0) line->gaps = first_gap;
    return result < 0 ? result : 0;
  }
  // The smallest gap: the mean character width of the line's fonts, taken
  // as the mean glyph width.
  const double g = mean;
  // ink is where the last visible glyph ended and blank is where the current blank began. Both
  // start from the zone's left edge, so the left margin is measured like a gap between words.
  double ink = z->left, blank = -1;
  bool in_blank = false;
  for (int i = line->first; i >= 0 && i <= line->last && result >= 0; ++i) {
    const int entry_index = *content_index(i);
    const pdf_pi_entry_s* e = entry(entry_index);
    if (e->kind != PDF_PI_TEXT && e->kind != PDF_PI_TEXT_RUN) continue;
    // Space between two runs has no characters of its own, so it is found from the start of the
    // next run.
    if (!in_blank && e->x > ink + g) {
      in_blank = true;
      blank = ink;
    }
    double position = e->x;
    const pdfth_chars_s chars = entry_chars(entry_index);
    for (int c = 0; c < chars.count && result >= 0; ++c) {
      const double advance = c < chars.widths ? chars.advance(c) : 0;
      const double glyph = c < chars.widths ? chars.glyph(c) : advance;
      if (chars.space(c)) {
        if (!in_blank) {
          in_blank = true;
          blank = ink;
        }
        position += advance;
        continue;
      }
      if (in_blank) {
        // The blank ends at the next visible glyph and is kept only if at least g wide: with g at
        // 5, ink ending at 100 and the next glyph at 112 give the gap 100 to 112.
        if (position - blank >= g) result = add_gap(blank, position);
        in_blank = false;
      }
      ink = position + glyph;
      // Wide spacing inside a run opens a blank without a space character. With g at 5, a glyph 5
      // wide that advances by 15 leaves 10, more than 7.5.
      if (advance - glyph > 1.5 * g) {
        in_blank = true;
        blank = ink;
      }
      position += advance;
    }
  }
  if (result >= 0) {
    // The right margin is measured from the start of an open blank, so that trailing spaces belong
    // to it.
    const double start = in_blank ? blank : ink;
    if (z->right - start >= g) result = add_gap(start, z->right);
  }
  // A line without a gap keeps -1 and is measured again at the next call.
  if (gap_count() > first_gap) line->gaps = first_gap;
  return result < 0 ? result : 0;
}

// Scores a text as paragraph, table row and hanging item. The scores start at 70, 40 and 0, are
// moved by what the words look like and are not held within 0 to 100: each leader word adds 15 to
// the table score.
int pdf_html_page::az_get_text_probabilities(const char16_t* text, int* paragraph, int* table, int* hanging) {
  int p = 70, t = 40, hs = 0;
  std::vector<std::u16string> words;
  std::u16string current;
  for (const char16_t* c = text; c && *c; ++c) {
    if (*c == ' ' || *c == '\t' || *c == '\r' || *c == '\n' || *c == 0xA0) {
      if (!current.empty()) words.push_back(current);
      current.clear();
    } else if (current.size() < 2048) {
      current += *c;
    }
  }
  if (!current.empty()) words.push_back(current);
  bool in_row = false, footnote = false, marker = false;
  int plain = 0;
  std::u16string previous;
  for (size_t n = 0; n < words.size(); ++n) {
    const std::u16string& w = words[n];
    const bool previous_number = (pth_is_accounting_word(previous) || pth_is_nil_dash(previous));
    if (pth_is_accounting_word(w)) {
      // Two amounts in succession make a table row, but a comma ending the first points to a list
      // in prose, as in "12, 15". previous cannot be empty here, since it passed as a number or
      // dash.
      if (previous_number && previous.back() != ',') in_row = true;
    } else if (pth_is_nil_dash(w) || xString::is_percentage(w.c_str())) {
      if (previous_number) in_row = true;
    } else {
      ++plain;
    }
    int weight = 0;
    if (xString::is_leader_fill(w.c_str()) > 0 ||
        (xString::is_leader_back_fill(w.c_str(), &weight) >= 0 && weight >= 3)) {
      p -= 10;
      t += 15;
      hs -= 10;
    }
    if (n == 0) {
      if (xString::is_footnote_reference(w.c_str())) footnote = true;
      const uint32_t code = xString::get_list_type(reinterpret_cast<const wchar16*>(w.c_str()));
      // A single letter can be an ordinary first word, such as "A" or "I", so it is not taken as a
      // list marker.
      const bool bare_letter = w.size() == 1 && ((w[0] >= 'a' && w[0] <= 'z') || (w[0] >= 'A' && w[0] <= 'Z'));
      if (code != 0 && (code & 0xFF) <= 200 && !bare_letter) marker = true;
    }
    const bool currency = w.size() == 1 && (w[0] == '$' || w[0] == 0x80 || w[0] == 0xA2 || w[0] == 0xA3 || w[0] == 0xA5);
    // A lone currency sign leaves previous alone, so "1,200 $ 1,350" still reads as two amounts in
    // succession.
    if (!currency) previous = w;
  }
  // Text without words counts as one, which avoids a division by zero; the share is then 0 and the
  // starting scores stand.
  const int count = words.empty() ? 1 : int(words.size());
  if (footnote) p += 10, t -= 20, hs += 10;
  if (marker) p -= 10, t -= 30, hs += 70;
  // If its first word is neither footnote reference nor marker, "Rent 1,200 1,350" goes from 70,
  // 40 and 0 to 40, 70 and -30. One plain word in three is a share of 33, so the steps below add
  // nothing.
  if (in_row) p -= 30, t += 30, hs -= 30;
  const int share = plain * 100 / count;
  // The steps add up and their limits are exclusive: a share of 90 takes the first alone, 95 the
  // first two and 96 all three.
  if (share > 80) p += 20, t -= 10, hs += 10;
  if (share > 90) t -= 10;
  if (share > 95) t -= 20;
  if (paragraph) *paragraph = p;
  if (table) *table = t;
  if (hanging) *hanging = hs;
  return 0;
}

int pdf_html_page::az_get_raw_text(const pdfth_tl_s* line, std::u16string* out, double space_width) {
  out->clear();
  if (!line || line->first < 0) return 0;
  constexpr size_t limit = 1048575;
  bool previous_italic = false;
  double previous_end = 0;
  for (int i = line->first; i <= line->last; ++i) {
    const int index = *content_index(i);
    const pdf_pi_entry_s* e = entry(index);
    const bool italic = (e->state.state_flags & 0x80) && (e->state.font_flags & 0x40);
    if (i > line->first) {
      // Runs are joined without a space if the next one starts near the previous end and the slant
      // is the same. With a space width of 4 and an end at 100, that is a start from 96 to 102.
      const bool close = e->x <= previous_end + space_width / 2 && e->x >= previous_end - space_width;
      if (!(close && italic == previous_italic) && out->size() < limit) *out += u' ';
    }
    const pdfth_chars_s chars = entry_chars(index);
    for (int c = 0; c < chars.count && out->size() < limit; ++c) {
      *out += char16_t(chars.code(c));
      // A glyph followed by more than a space width of extra advance gets a space, as words may be
      // set apart without a space character.
      if (c < chars.widths && chars.advance(c) - chars.glyph(c) > space_width && out->size() < limit)
        *out += u' ';
    }
    previous_italic = italic;
    previous_end = e->x + e->width;
  }
  return int(out->size());
}

int pdf_html_page::az_get_raw_text(const pdfth_tl_s* lines, int a, int b, std::u16string* out, double space_width) {
  out->clear();
  std::u16string one;
  // The bounds may come in either order. Lines are numbered from the bottom up, so the text is
  // written from the higher index down to read from top to bottom.
  const int high = std::max(a, b), low = std::min(a, b);
  for (int n = high; n >= low; --n) {
    if (lines[n].consumed) continue;
    if (n != high) *out += u"\r\n";
    az_get_raw_text(lines + n, &one, space_width);
    *out += one;
  }
  return int(out->size());
}

// Decides whether an image zone and the text lines over it become one. The return value is 1 only
// if the zone grew, so a removed zone and one that took its lines without growing both return 0.
int pdf_html_page::az_expand_image_to_text(pdfth_zone_s* z, pdfth_tl_s* lines, int count) {
  if (z->parent == 1) return 0;
  std::vector<int> taken;
  const double area = (z->right - z->left) * (z->top - z->bottom);
  for (int n = 0; n < count && taken.size() < 128; ++n) {
    if (lines[n].consumed || lines[n].char_count == lines[n].space_count) continue;
    pdfth_zone_s box{};
    box.left = lines[n].left;
    box.right = lines[n].right;
    box.bottom = lines[n].bottom;
    box.top = lines[n].bottom + lines[n].height;
    // The area test leaves out lines whose box is as large as the image or larger.
    if (do_zones_overlap(z, &box, 2) && area > (box.right - box.left) * (box.top - box.bottom)) taken.push_back(n);
  }
  if (taken.empty()) return 0;
  int characters = 0;
  for (int n : taken) characters += lines[n].char_count;
  // More than nine lines, or more than 40 characters a line on average, are taken as text over a
  // background: the image goes and the lines stay. Three lines with 130 characters in all exceed
  // 120 and remove it.
  if (taken.size() > 9 || characters > 40 * int(taken.size())) {
    z->kind = PTH_ZONE_REMOVED;
    return 0;
  }
  bool grew = false;
  // The lines were chosen against the zone's first box, so growth here does not draw in others.
  // Each line taken is consumed and leaves the zone's running text.
  for (int n : taken) {
    const pdfth_tl_s& l = lines[n];
    if (l.left < z->left) z->left = l.left, grew = true;
    if (l.right > z->right) z->right = l.right, grew = true;
    if (l.bottom < z->bottom) z->bottom = l.bottom, grew = true;
    if (l.bottom + l.height > z->top) z->top = l.bottom + l.height, grew = true;
    lines[n].consumed = 1;
  }
  return grew ? 1 : 0;
}
