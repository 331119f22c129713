// Paragraph zones written as HTML: alignment, first-line indent and margins
// from the geometry of the lines, the runs with their fonts, leading spaces
// as no-break spaces, and hanging paragraphs with their label.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <string>
#include <vector>

#include "FrameWork/SGML/html/html_style.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/work_buffers.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Translate/conversion/pdf_html_detail.h"
#include "FrameWork/Translate/conversion/pdf_to_html.h"

using namespace pth_detail;

namespace {

// The character HTML shows for a glyph's code: the C1 codes a font's table
// or map gives are Windows-1252 characters, and those that code page lacks
// and DEL are dropped, since HTML has no character for a control code.
// Returns 0 for a dropped code.
char16_t pth_text_character(unsigned code) {
  if (code == 0x7F) return 0;
  if (code < 0x80 || code > 0x9F) return char16_t(code);
  char16_t wide = 0;
  return unicode::ansi_char_to_unicode(char(code), &wide) == 0 && (wide < 0x80 || wide > 0x9F) ? wide : 0;
}

constexpr uint32_t PTH_ALIGN_LEFT = 1, PTH_ALIGN_RIGHT = 2, PTH_ALIGN_CENTER = 3, PTH_ALIGN_JUSTIFY = 4;

uint32_t pth_limited(int64_t twips, uint32_t limit, int remove_negative) {
  if (remove_negative && twips < 0) twips = 0;
  uint32_t value = pth_point_value(twips);
  if (limit != 0xFFFFFFFFu) {
    const int64_t cap = pth_value_twips(limit);
    if (cap < std::llabs(twips)) value = pth_point_value(twips <= 0 ? -cap : cap);
  }
  return value;
}

// A zone's text lines as both paragraph exports read them: the lines, their
// pitch and glyph width, the leftmost and rightmost extents and how many
// lines no fold consumed.
struct pth_para_lines {
  std::vector<pdfth_tl_s> lines;
  int count = 0;
  double pitch = 0, glyph_width = 0;
  double left = 1e30, right = -1e30;
  int open_lines = 0;
};

int pth_read_para_lines(pdf_html_page* page, pdfth_zone_s* z, pth_para_lines* para) {
  const int result = page->build_lines(z, &para->lines, &para->count, &para->pitch, &para->glyph_width, 1);
  if (result < 0) return result;
  for (int i = 0; i < para->count; ++i) {
    para->left = std::min(para->left, para->lines[i].left);
    para->right = std::max(para->right, para->lines[i].right);
    if (!para->lines[i].consumed) ++para->open_lines;
  }
  return 0;
}

// The borders and background of a text zone from its drawn paths.
int pth_zone_borders(pdf_html_page* page, html_code* writer, int zone_index) {
  if (const int r = page->load_zone_paths(zone_index); r < 0) return r;
  const pdfth_zone_s* z = page->zone(zone_index);
  const pdfth_rect10_s box{10 * int64_t(z->left), 10 * int64_t(z->bottom), 10 * int64_t(z->right), 10 * int64_t(z->top)};
  const int64_t area = std::llabs((box.right - box.left) * (box.bottom - box.top));
  return page->get_borders_for_rect(&writer->block_style, box, int64_t(0.75 * double(area)), 1, nullptr);
}

bool pth_letter(char16_t c) { return c >= 0xC0 || std::iswalpha(wint_t(c)); }

// A line that ends a word with a hyphen goes on without a space; a run of
// hyphens ("----") or a hyphen after a figure or sign is no broken word.
bool pth_broken_word(const std::u16string& last) {
  if (last.empty() || last.back() != u'-') return false;
  if (last.size() == 1) return true;
  const char16_t before = last[last.size() - 2];
  return before >= 0xC0 || std::iswalpha(wint_t(before));
}

}  // namespace

uint32_t pdf_html_page::pdf_to_pt_margin(double length, int) {
  return pth_limited(int64_t(length * (scale > 0 ? scale : 20)), options->maximum_margin_size,
                     options->remove_negative_margins_indents);
}

uint32_t pdf_html_page::pdf_to_pt_margin_top(double length, int zone_index) {
  return pdf_to_pt_margin(std::max(length, 0.0), zone_index);
}

uint32_t pdf_html_page::pdf_to_pt_indent(double length, int) {
  return pth_limited(int64_t(length * (scale > 0 ? scale : 20)), options->maximum_indent_size,
                     options->remove_negative_margins_indents);
}

int pdf_html_page::get_style_for_text(const pdf_pi_entry_s* e, std::string* css) {
  css->clear();
  char part[300];
  const pdf_pi_state_s& s = e->state;
  if ((s.font_flags & 0x100) && s.font_weight >= 100 && s.font_weight <= 900) {
    std::snprintf(part, sizeof part, "font-weight: %d; ", s.font_weight / 100 * 100);
    *css += part;
  }
  if ((s.state_flags & 0x80) && (s.font_flags & 0x40)) *css += "font-style: italic; ";
  // Family names keep letters, digits, spaces and hyphens: nothing that
  // would need quoting.
  std::string family;
  for (const char* c = s.font_face; *c && c < s.font_face + sizeof s.font_face; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c)) || *c == ' ' || *c == '-') family += *c;
  while (!family.empty() && family.back() == ' ') family.pop_back();
  if (!family.empty() && !std::isalpha(static_cast<unsigned char>(family[0]))) family.clear();
  if (!family.empty()) {
    *css += "font-family: " + family;
    const bool described = s.state_flags & 0x80;
    if (described)
      *css += (s.font_flags & 0x1) ? ", Courier, Monospace" : (s.font_flags & 0x2) ? ", Times, Serif" : ", Helvetica, Sans-Serif";
    *css += "; ";
  }
  if (s.size10 > 0) {
    const uint32_t size = pth_point_value(int64_t(s.size10) * 2);
    std::snprintf(part, sizeof part, "font-size: %d.%02dpt; ", int((size & xString::PT_VALUE_MASK) / 100),
                  int((size & xString::PT_VALUE_MASK) % 100));
    *css += part;
  }
  return 0;
}

int pdf_html_page::run_text(int index, std::u16string* out, std::vector<double>* starts) {
  out->clear();
  if (starts) starts->clear();
  if (index < 0 || index >= entry_count() || entry(index)->kind != PDF_PI_TEXT) return ERROR_PARAMETER;
  // Each glyph's ink ends at its pen position plus its bare width; a gap of
  // a tenth of an em before the next glyph is a word space.
  bool started = false;
  double ink_end = 0, ink_em = 1;
  for (int part = index; part < entry_count(); ++part) {
    const pdf_pi_entry_s* e = entry(part);
    if (part != index && e->kind != PDF_PI_TEXT_RUN) break;
    double em = std::fabs(e->state.size10 / 10.0);
    if (em <= 0) em = 1;
    const pdfth_chars_s chars = entry_chars(part);
    double pen = e->x;
    const bool per_glyph = chars.widths == chars.count;
    for (int c = 0; c < chars.count; ++c) {
      const unsigned code = chars.code(c);
      if ((c == 0 || per_glyph) && started && pen - ink_end > PTH_WORD_GAP_EMS * ink_em && !out->empty() && out->back() != u' ' &&
          code > 32 && pth_text_character(code)) {
        *out += u' ';
        if (starts) starts->push_back(ink_end);
      }
      const char16_t character = code <= 32 ? u' ' : pth_text_character(code);
      if (character) {
        *out += character;
        if (starts) starts->push_back(per_glyph ? pen : e->x);
        started = true;
      }
      if (per_glyph) {
        ink_end = pen + chars.glyph(c);
        ink_em = em;
        pen += chars.advance(c);
      }
      if (out->size() > 1048575) return int(out->size());
    }
    if (!per_glyph) ink_end = e->x + e->value_6, ink_em = em;
  }
  last_ink_end = ink_end;
  last_ink_em = ink_em;
  return int(out->size());
}

int pdf_html_page::write_line_subsup(html_code* writer, const pdfth_tl_s* line, int position) {
  const int reference_index = position < 0 ? line->first : position;
  if (reference_index < 0) return 0;
  const pdf_pi_entry_s* reference = entry(*content_index(reference_index));
  std::string size_css;
  if (reference->state.size10 > 0) {
    char part[64];
    const int twips = reference->state.size10 * 2;
    std::snprintf(part, sizeof part, "font-size: %d.%02dpt; ", twips / 20, (twips % 20) * 5);
    size_css = part;
  }
  for (int pass = 0; pass < 2; ++pass) {
    const int start = pass == 0 ? line->superscripts : line->subscripts;
    const mem_object& list = pass == 0 ? superscripts : subscripts;
    if (start < 0 || !list.acd.pointer) continue;
    const auto* items = static_cast<const pdfth_subsup_s*>(list.acd.pointer);
    std::u16string words;
    for (int n = start; n < list.acd.used; ++n) {
      if (items[n].position == position) {
        const int index = *content_index(items[n].entry);
        // A mark set a word space after the ink before it (a raised root
        // sign after "square root") is a word of its own.
        const double ink_before = last_ink_end, em_before = last_ink_em;
        if (entry(index)->kind == PDF_PI_TEXT && run_text(index, &words) > 0) {
          if (position >= 0 && entry(index)->x - ink_before > PTH_WORD_GAP_EMS * em_before) words.insert(0, 1, u' ');
          std::string css;
          get_style_for_text(entry(index), &css);
          css += size_css;
          css += pass == 0 ? "vertical-align: super" : "vertical-align: sub";
          writer->set_inline_style(css.c_str());
          if (pth_add_text(writer, words) < 0) break;
        }
      }
      if (items[n].last) break;
    }
  }
  return 0;
}

int pdf_html_page::write_line_entries(html_code* writer, const pdfth_tl_s* line, bool hanging,
                                      std::u16string* last_text) {
  std::u16string run_words;
  std::string css, decoration;
  int pending_blanks = 0;
  bool blank_run = false, previous_italic = false;
  const double glyph = 0;
  (void)glyph;
  bool subsup_before = line->superscripts >= 0 || line->subscripts >= 0;
  // An accent whose letter, the next run's first, is set under it.
  char16_t held_accent = 0;
  // A word space before a held accent that stood alone in its run: its
  // letter keeps it ("\capitalogonek A" and the A with its ogonek set in
  // the next column).
  bool space_before_accent = false;
  for (int k = line->first; k >= 0 && k <= line->last; ++k) {
    const int index = *content_index(k);
    const pdf_pi_entry_s* e = entry(index);
    if (e->kind != PDF_PI_TEXT) continue;
    if (subsup_before) {
      subsup_before = false;
      write_line_subsup(writer, line, -1);
    }
    if (line->inline_images >= 0 && inline_images.acd.pointer) {
      const auto* items = static_cast<const pdfth_ii_s*>(inline_images.acd.pointer);
      for (int n = line->inline_images; n < inline_images.acd.used; ++n) {
        if (items[n].position == k) {
          const int r = export_image_inline(writer, items[n].zone, items[n].after_line, inline_left, inline_right);
          if (r < 0) return r;
        }
        if (items[n].last) break;
      }
    }
    const double previous_ink = last_ink_end, previous_em = last_ink_em;
    const int length = run_text(index, &run_words);
    if (length < 0) continue;
    // A word space between runs: the run starts a tenth of an em (of the text
    // before) or more after the ink of the run before, or is set over it.
    // A glyph of its own set back more than an em, deep inside the text
    // before, that the next run goes on from counts with it (the "(" of
    // "(env.)" set over a note before it); one set back less is laid over
    // the glyph before it (a slash over a relation, its bracket after it).
    size_t characters = run_words.size();
    if (characters == 1 && k < line->last && previous_ink - e->x > 2 * PTH_OVERPRINT_EMS * previous_em) {
      const pdf_pi_entry_s* next = entry(*content_index(k + 1));
      if (next->kind == PDF_PI_TEXT && std::fabs(next->x - (e->x + e->width)) <= PTH_WORD_GAP_EMS * previous_em)
        ++characters;
    }
    if (k != line->first && pth_word_space(e->x, previous_ink, previous_em, characters)) space_pending = true;
    get_style_for_text(e, &css);
    if (const int mark = line_rule_mark(line, k); mark != 0)
      css += mark == 1 ? "text-decoration: underline; " : "text-decoration: line-through; ";
    const bool italic = (e->state.state_flags & 0x80) && (e->state.font_flags & 0x40);
    std::u16string words = run_words;
    if (k != line->first && italic != previous_italic && !words.empty() && (std::iswalnum(wint_t(words[0]))))
      space_pending = true;
    previous_italic = italic;
    if (k == line->first || blank_run) {
      if (line->space_count == line->char_count) {
        pending_blanks += length;
        blank_run = true;
        continue;
      }
      if (line->space_count > 0) {
        size_t lead = 0;
        while (lead < words.size() && words[lead] == u' ') ++lead;
        pending_blanks += int(lead);
        words.erase(0, lead);
      }
      blank_run = false;
      if (pending_blanks > 3) words.insert(0, std::u16string(size_t(pending_blanks), u'\u00A0'));
      pending_blanks = 0;
    }
    if (held_accent) {
      // The letter takes the mark after it; anything else has the accent
      // back before it.
      if (!words.empty() && pth_letter(words[0])) {
        words.insert(1, 1, pth_combining_accent(held_accent));
        space_pending = space_before_accent;
      } else {
        words.insert(0, 1, held_accent);
      }
      held_accent = 0;
    }
    const double ink_end = last_ink_end, ink_em = last_ink_em;
    if (!words.empty() && pth_combining_accent(words.back()) && k < line->last) {
      const pdf_pi_entry_s* next = entry(*content_index(k + 1));
      if (next->kind == PDF_PI_TEXT && next->x < ink_end - 0.15 * ink_em) {
        held_accent = words.back();
        words.pop_back();
        space_before_accent = words.empty() && space_pending;
      }
    }
    if (words.empty()) continue;
    if (!css.empty()) {
      const std::string style = css;
      writer->set_inline_style(style.c_str());
    }
    if (space_pending && words.front() != u' ') words.insert(0, 1, u' ');
    space_pending = false;
    if (const int result = pth_add_text(writer, words); result < 0) return result;
    *last_text = words;
    if (line->superscripts >= 0 || line->subscripts >= 0) write_line_subsup(writer, line, k);
    if (hanging && words.size() >= 2 && words[0] == 0xF06E && words[1] == 0xF020) space_pending = true;
  }
  if (blank_run && pending_blanks > 0) {
    const std::u16string blanks(size_t(pending_blanks), u'\u00A0');
    pth_add_text(writer, blanks);
  }
  return 0;
}

int pdf_html_page::export_para(html_code* writer, int zone_index) {
  pdfth_zone_s* z = zone(zone_index);
  pth_para_lines para;
  int result = pth_read_para_lines(this, z, &para);
  if (result < 0) return result;
  if (para.count == 0) return 0;
  std::vector<pdfth_tl_s>& lines = para.lines;
  const int count = para.count;
  const double pitch = para.pitch, c = para.glyph_width, l = para.left, r = para.right;
  const int n = para.open_lines;
  export_glyph_width = c;
  int top_index = count - 1;
  while (top_index > 0 && lines[top_index].consumed) --top_index;
  const pdfth_tl_s& top = lines[top_index];
  int second = top_index - 1;
  while (second > 0 && lines[second].consumed) --second;
  // Lower lines set in from the top line make a hanging paragraph.
  if (!top.leading_space && n > 2 && second >= 0) {
    bool hangs = true;
    for (int i = 0; i < top_index && hangs; ++i)
      if (!lines[i].consumed &&
          (lines[i].left < top.left + 2 * c || std::fabs(lines[i].left - lines[second].left) > c))
        hangs = false;
    if (hangs) return export_para_hang(writer, zone_index);
  }
  const int s = scale > 0 ? scale : 20;
  const double pw = page_box.right / s, q = pw / 4;
  // Space above each line.
  double y = current_y;
  for (int i = count - 1; i >= 0; --i) {
    double gap = rotated ? (lines[i].bottom + lines[i].height) - y : y - (lines[i].bottom + lines[i].height);
    if ((i != count - 1 && gap < 1.3 * pitch) || gap > q) gap = 0;
    lines[i].space_above = gap;
    y = lines[i].bottom;
  }
  current_y = y;
  const double cl = content_left, cr = content_right;
  double g = cr - r;
  if (g >= q) g = 0;
  double e = l - cl;
  int flush_left = 0, flush_right = 0, centred = 0;
  for (int i = 0; i < count; ++i) {
    if (lines[i].consumed) continue;
    if (std::fabs(lines[i].left - l) <= 1.5 * c) ++flush_left;
    if (std::fabs(lines[i].right - (cr - g)) <= 1.5 * c) ++flush_right;
    if (std::fabs((pw - lines[i].right) - lines[i].left) <= 2 * c && lines[i].left >= q) ++centred;
  }
  uint32_t align;
  if (centred == n && n < 4) {
    align = PTH_ALIGN_CENTER;
    e = g = 0;
  } else if (flush_right < n - 2) {
    align = PTH_ALIGN_LEFT;
  } else {
    align = flush_left >= n / 2 ? PTH_ALIGN_JUSTIFY : PTH_ALIGN_RIGHT;
  }
  double v = 0;
  if (count >= 2 && align != PTH_ALIGN_CENTER) {
    // Folded lines are neither measured nor written: they are passed over
    // like blank ones.
    int j = count - 1;
    while (j > 0 && (lines[j].consumed || lines[j].space_count == lines[j].char_count)) --j;
    int below = j - 1;
    while (below > 0 && lines[below].consumed) --below;
    if (j > 0 && below >= 0 && !lines[below].consumed) v = lines[j].left - lines[below].left;
    if (v < 2 * c) v = 0;
  }
  html_code::clear_style(&writer->block_style);
  if (v != 0) writer->block_style.text_indent = pdf_to_pt_indent(v, zone_index);
  if (const uint32_t left = pdf_to_pt_margin(std::max(e, 0.0), zone_index); std::llabs(pth_value_twips(left)) > 400)
    writer->block_style.margin_left = left;
  if (std::fabs(g) > 20) writer->block_style.margin_right = pdf_to_pt_margin(g, zone_index);
  writer->block_style.text_align = xString::PT_KEYWORD | align;
  inline_left = std::max(e, 0.0) + cl;
  inline_right = cr - g;
  if ((result = pth_zone_borders(this, writer, zone_index)) < 0) return result;
  const double tolerance = align == PTH_ALIGN_JUSTIFY ? 1.5 * c : cr / 10;
  bool open = false;
  std::u16string last_text;
  const pdfth_tl_s* previous = nullptr;
  for (int i = count - 1; i >= 0; --i) {
    const pdfth_tl_s& line = lines[i];
    if (line.consumed) continue;
    bool begin = !open;
    if (open && (align == PTH_ALIGN_LEFT || align == PTH_ALIGN_JUSTIFY) && previous &&
        std::fabs(previous->right - (cr - g)) > tolerance && !(z->resolution_flags & 1)) {
      if ((result = writer->para_complete()) < 0) return result;
      begin = true;
    }
    if (begin) {
      writer->block_style.margin_top = pdf_to_pt_margin(std::max(line.space_above, 0.0), zone_index);
      writer->block_style.margin_bottom = pdf_to_pt_margin(line.space_below, zone_index);
      if ((result = writer->para_begin(xString::PT_KEYWORD | align)) < 0) return result;
      open = true;
      last_text.clear();
    } else if (!pth_broken_word(last_text)) {
      space_pending = true;
    }
    if ((result = write_line_entries(writer, &line, false, &last_text)) < 0) return result;
    previous = &line;
    if (align == PTH_ALIGN_CENTER) {
      if ((result = writer->para_complete()) < 0) return result;
      open = false;
    }
  }
  if (open && (result = writer->para_complete()) < 0) return result;
  return 0;
}

int pdf_html_page::export_para_hang(html_code* writer, int zone_index) {
  pdfth_zone_s* z = zone(zone_index);
  pth_para_lines para;
  int result = pth_read_para_lines(this, z, &para);
  if (result < 0) return result;
  if (para.count == 0) return 0;
  std::vector<pdfth_tl_s>& lines = para.lines;
  const int count = para.count;
  const double pitch = para.pitch, c = para.glyph_width, l = para.left, r = para.right;
  export_glyph_width = c;
  const int s = scale > 0 ? scale : 20;
  const double pw = page_box.right / s, q = pw / 4;
  double y = current_y;
  for (int i = count - 1; i >= 0; --i) {
    double gap = rotated ? (lines[i].bottom + lines[i].height) - y : y - (lines[i].bottom + lines[i].height);
    if ((i != count - 1 && gap < 1.3 * pitch) || gap > q) gap = 0;
    lines[i].space_above = gap;
    y = lines[i].bottom;
  }
  current_y = y;
  const double cl = content_left, cr = content_right;
  pdfth_tl_s& top = lines[count - 1];
  double o = 0;
  if (count >= 2)
    for (int i = count - 2; i > 0; --i)
      if (!lines[i].consumed) {
        o = lines[i].left - cl;
        break;
      }
  const double e = l - cl;
  double v = 0;
  const bool o_given = o != 0;
  const int first_gap = gap_count();
  load_space_map(z, &top, nullptr);
  for (int g = std::max(top.gaps, first_gap); top.gaps >= 0 && g < gap_count(); ++g) {
    const pdfth_gap_s* gp = gap(g);
    if (gp->x0 < top.left + (top.right - top.left) / 10 && gp->x1 - gp->x0 >= c && gp->x0 > top.left) {
      v = gp->x0 - cl;
      if (o == 0) o = gp->x1 - cl;
      break;
    }
    if (gp->last) break;
  }
  if (v == 0) {
    v = e;
    if (!o_given) o = e + 3;
  }
  if (o == 0 || o < v) o = v + 3;
  double f = cr - r;
  if (f >= q) f = 0;
  hc_hang_s hang{};
  hang.label_margin = pdf_to_pt_margin(e, zone_index);
  hang.label_gap = pth_point_value(int64_t((o - v) * s));
  hang.text_offset = pdf_to_pt_indent(o - e, zone_index);
  hang.width = 0;
  html_code::clear_style(&writer->block_style);
  inline_left = e + cl;
  inline_right = cr - f;
  if ((result = pth_zone_borders(this, writer, zone_index)) < 0) return result;
  std::u16string last_text;
  bool open = false;
  for (int i = count - 1; i >= 0; --i) {
    const pdfth_tl_s& line = lines[i];
    if (line.consumed) continue;
    if (!open) {
      writer->block_style.margin_top = pdf_to_pt_margin(std::max(line.space_above, 0.0), zone_index);
      writer->block_style.margin_bottom = pdf_to_pt_margin(line.space_below, zone_index);
      if ((result = writer->para_hang_begin(&hang)) < 0) return result;
      open = true;
    } else if (!pth_broken_word(last_text)) {
      space_pending = true;
    }
    if ((result = write_line_entries(writer, &line, true, &last_text)) < 0) return result;
  }
  if (open && (result = writer->para_hang_complete()) < 0) return result;
  return 0;
}
