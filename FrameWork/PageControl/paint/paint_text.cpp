// The text painter: text runs drawn character by character at the compose
// object's widths, with their selection, spelling, marker, decoration and
// revision marks and the display options' glyphs; list markers, element
// tags and the fonts the painters keep.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/paint/paint_detail.h"
#include "FrameWork/PageControl/paint/paint_records.h"
#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/ui/gdi_object.h"

using namespace win;

namespace {

// Run flags the painter reads.
constexpr uint32_t TEXT_OWNS_SPACE_BEFORE = 0x2, TEXT_OWNS_SPACE_AFTER = 0x8, TEXT_DELETION_POINT = 0x200,
                   TEXT_BACKGROUND = 0x800, TEXT_KEEP_SPACES = 0x1000, TEXT_BLOCK_MARK = 0x4000,
                   TEXT_LINK = 0x10000, TEXT_ANCHOR = 0x20000, TEXT_EXTRA_MASK = 0xF00000,
                   TEXT_WINGDINGS = 0x1000000;
constexpr int TEXT_EXTRA_SHIFT = 20;
// Attribute bits 28 and 29 as 01: a misspelled character.
constexpr uint32_t TEXT_SPELLING_MASK = 0x30000000u, TEXT_MISSPELLED = 0x10000000u;
constexpr uint16_t GLYPH_BLOCK = 195, GLYPH_PARAGRAPH = 182, GLYPH_CELL = 164, GLYPH_ANCHOR = 38,
                   GLYPH_EXTRA_DEFAULT = 118;

// The memory of the last run painted, for joining a run's region to it.
struct text_join_memory {
  int32_t parent = -1, y = 0, right = 0;
};
// Survives from one paint_text_box call to the next, so joining depends on the runs of a line
// being painted one after the other. The parent, y and distance are all compared before the
// remembered edge is used.
text_join_memory last_run;

// What one run is painted with.
struct text_context {
  page_control* view;
  gdi_object* gdi;
  pc_paint_state* ps;
  style_cache_s style;
  // Index of the run's entry in the compose object's width table, and also the key under which its
  // companion symbol fonts are cached.
  int32_t width_index;
  // Points into the compose object's own table, which loading another font may move. The context
  // is therefore built afresh for each run and not kept.
  const font_width_s* widths;
  const font_width_s* small_caps;  // null without small capitals
  // y_t is the top of the run in logical units where y falls going down the window, so lower
  // points are reached by subtracting. x_origin is what has to be added to a run's a_x. space is
  // the whole advance of a space, with word and letter spacing included.
  int32_t y_t, x_origin, space, letter;
  uint32_t default_text;
};

uint32_t view_color(const page_control* view, int index) { return view->options.colors[index]; }

bool is_bnw(const page_control* view) { return (view->options.display_flags & PC_DISPLAY_BNW) != 0; }

// A background fill in logical units, in BnW with its background grey.
void text_fill(const text_context& c, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t color) {
  if (is_bnw(c.view)) page_control::paint_color_to_gray(color, &color, PC_GRAY_BACKGROUND);
  RECT r{left, top, right, bottom};
  c.gdi->fill_rect(&r, static_cast<COLORREF>(color));
}

// The companion fonts of a width entry in the symbol face: the Wingdings
// companion at the run font's height, the enlarged one an eighth taller.
HFONT text_symbol_font(const text_context& c, bool enlarged) {
  // Each size has its own map, because both are keyed by the same width index and would otherwise
  // hand out each other's font.
  auto& fonts = enlarged ? c.ps->enlarged_fonts : c.ps->symbol_fonts;
  auto found = fonts.find(c.width_index);
  if (found != fonts.end()) return found->second;
  LOGFONTA description{};
  HFONT made = nullptr;
  if (c.widths->font && GetObjectA(c.widths->font, sizeof description, &description)) {
    // Works for either sign of lfHeight: -160 becomes -180 and 160 becomes 180.
    if (enlarged) description.lfHeight += description.lfHeight / 8;
    description.lfWeight = FW_NORMAL;
    description.lfItalic = 0;
    description.lfCharSet = DEFAULT_CHARSET;
    std::snprintf(description.lfFaceName, sizeof description.lfFaceName, "%s", PC_SYMBOL_FACE);
    made = CreateFontIndirectA(&description);
  }
  // A failed creation is stored as null as well, so the same font is not attempted again for each
  // further symbol.
  fonts.emplace(c.width_index, made);
  return made;
}

// Reports to the drawn_char hook when one is set. The colours and mode are read back from the
// device context, so this has to run before a caller such as text_draw_symbol restores them; the
// font is passed in because text_draw_char has already deselected it.
void text_record(const text_context& c, int32_t x, int32_t y, char16_t code, HFONT font) {
  if (!c.ps->drawn_char) return;
  pc_drawn_char_s drawn{x, y, code, font, GetTextColor(c.gdi->hdc), GetBkColor(c.gdi->hdc), GetBkMode(c.gdi->hdc)};
  c.ps->drawn_char(drawn);
}

// One character at (x, y) in a font: below 256 as an 8-bit character.
void text_draw_char(const text_context& c, int32_t x, int32_t y, char16_t code, HFONT font) {
  if (!font) return;
  HGDIOBJ previous = SelectObject(c.gdi->hdc, font);
  if (code < 256) {
    char byte = static_cast<char>(code);
    c.gdi->text_draw(x, y, &byte, 1);
  } else {
    c.gdi->text_draw(x, y, &code, 1);
  }
  SelectObject(c.gdi->hdc, previous);
  text_record(c, x, y, code, font);
}

// A glyph of the symbol faces by its code, in a colour, transparent; a code
// without a glyph or a face that could not be made draws nothing.
void text_draw_symbol(const text_context& c, int32_t x, int32_t y, uint16_t code, bool enlarged, uint32_t color) {
  const char16_t glyph = pc_paint::symbol_glyph(code);
  HFONT font = text_symbol_font(c, enlarged);
  if (!glyph || !font) return;
  const COLORREF old_color = SetTextColor(c.gdi->hdc, color);
  const int old_mode = SetBkMode(c.gdi->hdc, TRANSPARENT);
  text_draw_char(c, x, y, glyph, font);
  SetTextColor(c.gdi->hdc, old_color);
  SetBkMode(c.gdi->hdc, old_mode);
}

// The Bézier wave of spelling and revision marks from x to x_end.
void text_draw_wave(const text_context& c, int32_t x, int32_t x_end, int32_t y, uint32_t color) {
  // Half a wave period. The minimum of 1 keeps the divisions below valid and the loop moving when
  // the font's average width is 0 or 1.
  const int32_t h = std::max(c.widths->average / 2, 1);
  const int32_t d = c.widths->descent;
  const int pen_width = c.view->options.zoom >= 200 ? 3 : 1;
  HPEN pen = CreatePen(PS_SOLID, pen_width, color);
  HGDIOBJ previous = SelectObject(c.gdi->hdc, pen);
  // The phase is fixed to the half-period grid, so neighbours continue one
  // wave; only the part over the window is drawn.
  const int64_t from = std::max<int64_t>(x, -2 * int64_t{h});
  const int64_t to = std::min<int64_t>(x_end, int64_t{c.view->view_width_lu} + 2 * h);
  // Rounds down to a multiple of h. Integer division cuts towards zero, so a negative value off
  // the grid needs one more step: with h = 10, 23 gives 20, while -25 first gives -20 and then
  // -30.
  const int64_t start = (from / h) * h + (from < 0 && from % h ? -h : 0);
  // Each curve is h wide and starts half of h past a grid line. Only its start is held below the
  // end, so the last curve can run a little past x_end.
  for (int64_t x0 = start + h / 2; x0 < to; x0 += h) {
    const int32_t left = static_cast<int32_t>(x0);
    POINT curve[3] = {{left + h / 3, y - d / 2}, {left + 2 * h / 3, y + d / 2}, {left + h, y}};
    MoveToEx(c.gdi->hdc, left, y, nullptr);
    PolyBezierTo(c.gdi->hdc, curve, 3);
  }
  // The pen has to leave the device context before it is deleted, since GDI objects must not be
  // deleted while selected.
  SelectObject(c.gdi->hdc, previous);
  DeleteObject(pen);
}

// ---- The characters of a run ----

// One position of a run as the walk lays it out.
struct text_cell {
  int32_t position, line;
  // x is a finished drawing coordinate with x_origin already added. advance is the distance to the
  // next cell, spacing and justification included.
  int32_t x, advance;
  // A skipped cell is a collapsed space: it has no width and draws nothing, but keeps its source
  // position so that the selection tests still see it.
  enum kind_t : uint8_t { SKIPPED, SPACE, CHARACTER } kind;
  char16_t code;  // the character drawn
  bool small;     // drawn with the small-capitals font
  int32_t extra;  // justification added to a space
  bool misspelled;
};

// Reads a document line with its attribute words into the paint state.
int text_read_line(const text_context& c, int32_t line) {
  pc_paint_state& ps = *c.ps;
  // The hit test compares only the line number and the document pointer, not the text. It makes
  // repeated reads cheap, as when paint_text_box asks for the run's last line again after the
  // layout.
  if (ps.line_number == line && ps.line_document == c.view->document) return 0;
  mapped_data* document = c.view->document;
  if (!document) return static_cast<int>(ERROR_CONDITION);
  int size = 0, attribute_count = 0;
  int result = document->get_native_data_size(line, &size, &attribute_count);
  if (result < 0) return result;
  // The buffers keep their room from line to line (a minified document is
  // one line of megabytes); the attribute words, which only the spelling
  // marks read, are read only with the Spelling option.
  const bool spelling = (c.view->options.display_flags & PC_DISPLAY_SPELLING) != 0;
  // The two extra bytes leave room for a terminator at the read length and another at size + 1.
  ps.line_text.resize(static_cast<size_t>(size) + 2);
  ps.line_attributes.resize(spelling ? static_cast<size_t>(size) + 2 : 0);
  int length = size;
  // The buffers are about to be overwritten, so the cache is marked empty first. If the read
  // fails, the next call does not take half-written text for a valid line.
  ps.line_number = -1;
  result = document->read_line(line, ps.line_text.data(), spelling ? ps.line_attributes.data() : nullptr, &length);
  if (result < 0) return result;
  // The clamp keeps the terminator below inside the buffer whatever length the read reports.
  ps.line_length = std::clamp(length, 0, size);
  ps.line_text[static_cast<size_t>(ps.line_length)] = 0;
  ps.line_text[static_cast<size_t>(size) + 1] = 0;
  // Resizing keeps old contents, so words past the read length could otherwise carry spelling
  // marks of an earlier line.
  if (spelling) std::fill(ps.line_attributes.begin() + ps.line_length, ps.line_attributes.end(), 0u);
  ps.line_number = line;
  ps.line_document = document;
  return 0;
}

// Maps one 8-bit letter by the style's transform bits; anything that is not a letter passes
// unchanged. With capitalize, a letter after another letter is lowered, so "hELLO" becomes
// "Hello".
char16_t text_transform(uint32_t at, unsigned char ch, bool after_letter) {
  const bool letter = xString::is_alpha(static_cast<char>(ch));
  if (!letter) return ch;
  const auto upper = [](unsigned char b) -> char16_t {
    // Latin-1 capitals stand 0x20 below their small letters, so 0xE9 becomes 0xC9. 0xF7 is the
    // division sign and 0xFF has no capital in the range, so both stay as they are.
    return (b >= 'a' && b <= 'z') || (b >= 0xE0 && b != 0xF7 && b != 0xFF) ? static_cast<char16_t>(b - 0x20) : b;
  };
  const auto lower = [](unsigned char b) -> char16_t {
    // The reverse mapping leaves out 0xD7, the multiplication sign, which lies among the capitals.
    return (b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7) ? static_cast<char16_t>(b + 0x20) : b;
  };
  switch (at & AT_TRANSFORM_MASK) {
    case AT_CAPITALIZE: return after_letter ? lower(ch) : upper(ch);
    case AT_UPPERCASE: return upper(ch);
    case AT_LOWERCASE: return lower(ch);
    default: return ch;
  }
}

int32_t text_width_of(const font_width_s* widths, char16_t code) {
  // A code outside the table, or a null table, counts as zero width, so such a character is still
  // drawn but does not move the ones after it.
  return widths && code < FONT_PAGE_SIZE ? widths->widths[code] : 0;
}

// The walk of step 9: every position of the run with its x and what is
// drawn there. 0 or the line read's error.
int text_layout_cells(const text_context& c, ro_box_s* run, std::vector<text_cell>* cells) {
  int32_t x = c.x_origin + run->a_x;
  bool after_space = false;
  const bool keep = (run->flags & TEXT_KEEP_SPACES) != 0;
  auto space_cell = [&](int32_t position, int32_t line) {
    text_cell cell{position, line, x, 0, text_cell::SKIPPED, u' ', false, 0, false};
    // Further blanks in a row become skipped cells at the current x and take no share of the
    // justification. In "a  b" the b therefore stands one space after the a.
    if (after_space && !keep) {
      cells->push_back(cell);
      return;
    }
    // Every drawn space gets justify_extra, and the first justify_left of them get one unit more.
    // With an extra of 3 and 2 left over, four spaces grow by 4, 4, 3 and 3. The remainder is
    // counted down in the run itself.
    int32_t extra = run->justify_extra;
    if (run->justify_left > 0) {
      ++extra;
      --run->justify_left;
    }
    cell.kind = text_cell::SPACE;
    cell.extra = extra;
    cell.advance = c.space + extra;
    x += cell.advance;
    cells->push_back(cell);
    // Set only when spaces collapse. It outlives the line loop, so a line end followed by
    // indentation gives a single space.
    after_space = !keep;
  };
  for (int32_t line = run->s_line; line <= run->e_line; line++) {
    const int result = text_read_line(c, line);
    if (result < 0) return result;
    // Only the first line begins at the run's start column and only the last stops at its end
    // column; lines between are taken whole. The end is also capped at the length actually read.
    const int32_t from = line == run->s_line ? run->s_pos : 0;
    const int32_t to = line == run->e_line ? std::min(run->e_pos, c.ps->line_length) : c.ps->line_length;
    // Starts anew on every line, so a line's first letter is capitalized even if the previous line
    // ended in a letter.
    bool after_letter = false;
    for (int32_t position = std::max(from, 0); position < to; position++) {
      const auto ch = static_cast<unsigned char>(c.ps->line_text[static_cast<size_t>(position)]);
      if (ch == 0) break;
      if (ch == ' ' || ch == '\t') {
        space_cell(position, line);
        after_letter = false;
        continue;
      }
      after_space = false;
      char16_t code = text_transform(c.style.at, ch, after_letter);
      // Judged by the source character, not by the transformed one.
      after_letter = xString::is_alpha(static_cast<char>(ch));
      bool small = false;
      // Small capitals replace whatever the transform gave: a source "a" is drawn as "A" from the
      // small-capitals font, while a source "A" keeps the normal font.
      if (c.small_caps && ch >= 'a' && ch <= 'z') {
        code = static_cast<char16_t>(ch - 0x20);
        small = true;
      }
      // The attribute words are empty without the Spelling option, so the bound is checked and an
      // absent word reads as unmarked.
      const uint32_t attribute = static_cast<size_t>(position) < c.ps->line_attributes.size()
                                     ? c.ps->line_attributes[static_cast<size_t>(position)]
                                     : 0;
      text_cell cell{position, line, x, 0, text_cell::CHARACTER, code, small, 0,
                     (attribute & TEXT_SPELLING_MASK) == TEXT_MISSPELLED};
      // Measured with the character and font that are drawn, not with the source byte; otherwise
      // the following cells would overlap or leave gaps wherever case was changed.
      cell.advance = c.letter + text_width_of(small ? c.small_caps : c.widths, code);
      x += cell.advance;
      cells->push_back(cell);
    }
    // c. The end of a line inside the run counts as a space.
    if (line < run->e_line) space_cell(c.ps->line_length, line);
  }
  return 0;
}

// Step 7: the fill behind the characters of a linear selection.
void text_fill_selection(const text_context& c, const ro_box_s* run, const std::vector<text_cell>& cells,
                         int32_t end_x) {
  page_control* view = c.view;
  const int32_t p = view->pixel_lu;
  int32_t left = 0, right = 0;
  bool found = false;
  if (run->char_code != 0) {
    // A run given by a character code is filled whole or not at all, by the answer for its start
    // position.
    if (view->is_x_y_in_select_region(run->s_pos, run->s_line, nullptr) != 1) return;
    left = c.x_origin + run->a_x;
    right = left + run->width;
    found = true;
  } else {
    for (size_t i = 0; i < cells.size(); i++) {
      // Collects the first unbroken stretch of selected cells. left is fixed at its first cell and
      // right moves on with each further one, until an unselected cell ends the loop.
      const bool selected = view->is_x_y_in_select_region(cells[i].position, cells[i].line, nullptr) == 1;
      if (selected && !found) {
        left = cells[i].x;
        // The space before the run has no cell of its own, so the fill reaches back over it when
        // the run's very first cell is selected.
        if (i == 0 && (run->flags & TEXT_OWNS_SPACE_BEFORE)) left -= c.space;
        found = true;
      }
      if (selected) right = cells[i].x + cells[i].advance;
      if (!selected && found) break;
    }
    if (!found) return;
    // A selection reaching the last cell also covers the space the run owns after its text, so
    // that neighbouring runs show one continuous band.
    const bool to_end = view->is_x_y_in_select_region(cells.back().position, cells.back().line, nullptr) == 1;
    if (to_end) {
      right = end_x;
      if (run->flags & TEXT_OWNS_SPACE_AFTER) right += c.space + run->justify_extra;
    }
  }
  const bool focus = (view->view_flags & PC_VIEW_FOCUS) != 0;
  // Widened by about a pixel at the sides and below, so that adjoining fills leave no seam.
  RECT r{left - p, c.y_t, right + p + 1, c.y_t - run->height - 2 * p};
  // A focused view uses fill_rect_trans over a run that has its own background, because
  // paint_text_box has already painted that background in the same area. Without the focus the
  // disabled colour is used.
  if (focus && (run->flags & TEXT_BACKGROUND) && c.style.background_color != PC_NO_COLOR) {
    c.gdi->fill_rect_trans(&r, view_color(view, PC_COLOR_SELECTION), 128, nullptr);
  } else {
    c.gdi->fill_rect(&r, static_cast<COLORREF>(view_color(view, focus ? PC_COLOR_SELECTION : PC_COLOR_DISABLED)));
  }
}

// The selection state of a position for the colours: 1 or 3 selected.
int text_select_state(page_control* view, int32_t position, int32_t line) {
  const int answer = view->is_x_y_in_select_region(position, line, nullptr);
  // Reduces other answers to 0, so the colour code deals with 0, 1 and 3 alone.
  return answer == 1 || answer == 3 ? answer : 0;
}

void text_check_marker(const text_context& c, int32_t position, int32_t line, int32_t x) {
  const pc_paint_state& ps = *c.ps;
  // The marker belongs to one exact source position, so it is painted by the cell that carries
  // that column and line.
  if (!ps.marker_on || ps.marker_x != position || ps.marker_y != line) return;
  c.view->paint_text_marker(x, c.y_t, c.widths->height, c.widths->average);
}

// Steps 8 and 9: the characters, their colours and their marks.
void text_draw_cells(const text_context& c, const std::vector<text_cell>& cells) {
  page_control* view = c.view;
  // -1 equals no real state, so the first cell always sets the colours. After that they are set
  // only where the selection state changes.
  int state = -1;
  for (const text_cell& cell : cells) {
    const int now = text_select_state(view, cell.position, cell.line);
    if (now != state) {
      view->paint_text_set_color(now, view->view_flags, c.style.fc);
      state = now;
    }
    if (cell.kind == text_cell::SKIPPED) continue;
    if (cell.kind == text_cell::SPACE) {
      text_draw_char(c, cell.x, c.y_t, u' ', c.widths->font);
      text_check_marker(c, cell.position, cell.line, cell.x);
      // An opaque background, as BnW gives a selection, covers only the glyph's own width. The
      // second space, moved on by the justification, carries it over the widened gap.
      if (cell.extra > 0) text_draw_char(c, cell.x + cell.extra, c.y_t, u' ', c.widths->font);
      continue;
    }
    const font_width_s* font = cell.small ? c.small_caps : c.widths;
    // Puts both fonts on one baseline. With ascents of 180 and 140 the small letter starts 40
    // units lower than the run's top.
    const int32_t y = cell.small ? c.y_t + (c.small_caps->ascent - c.widths->ascent) : c.y_t;
    text_draw_char(c, cell.x, y, cell.code, font->font);
    if ((view->options.display_flags & PC_DISPLAY_SPELLING) && cell.misspelled) {
      // Half a descent below the baseline, which lies one ascent under the run's top.
      const int32_t y_s = c.y_t - c.widths->ascent - c.widths->descent / 2;
      text_draw_wave(c, cell.x, cell.x + text_width_of(font, cell.code), y_s,
                     view_color(view, PC_COLOR_SPELLING));
    }
    text_check_marker(c, cell.position, cell.line, cell.x);
  }
}

// Step 8: a run of one character given by its code.
void text_draw_single(const text_context& c, const ro_box_s* run) {
  page_control* view = c.view;
  const int state = text_select_state(view, run->s_pos, run->s_line);
  view->paint_text_set_color(state, view->view_flags, c.style.fc);
  const int32_t x = c.x_origin + run->a_x;
  const bool spaces = (view->options.display_flags & PC_DISPLAY_SPACES) != 0;
  const int32_t code = run->char_code;
  // No-break space and tab are drawn as a plain space unless the Spaces option asks for a visible
  // sign.
  if (code == 160 || code == 9) {
    if (!spaces) {
      text_draw_char(c, x, c.y_t, u' ', c.widths->font);
    } else {
      HFONT font = text_symbol_font(c, true);
      // The green is used only for unselected text; a selected sign keeps the colours already set
      // for the selection.
      const COLORREF previous = state == 0 ? SetTextColor(c.gdi->hdc, view_color(view, PC_COLOR_GREEN_MARK)) : 0;
      text_draw_char(c, x, c.y_t, code == 160 ? u'\u25E6' : u'\u2192', font);
      if (state == 0) SetTextColor(c.gdi->hdc, previous);
    }
  } else if (run->flags & TEXT_WINGDINGS) {
    // A code without a symbol glyph, or one beyond 16 bits, draws nothing here, but the marker
    // check at the end still runs.
    const char16_t glyph = code > 0 && code < 0x10000 ? pc_paint::symbol_glyph(static_cast<uint16_t>(code)) : 0;
    if (glyph) text_draw_char(c, x, c.y_t, glyph, text_symbol_font(c, false));
  } else if (code > 0 && code < 0x10000) {
    text_draw_char(c, x, c.y_t, static_cast<char16_t>(code), c.widths->font);
  } else if (code >= 0x10000 && code <= 0x10FFFF) {
    // Codes above 0xFFFF go out as a UTF-16 surrogate pair. For 0x1F600, v is 0xF600, its upper
    // part 0x3D gives 0xD83D and its lower ten bits 0x200 give 0xDE00.
    const uint32_t v = static_cast<uint32_t>(code) - 0x10000;
    char16_t pair[2] = {static_cast<char16_t>(0xD800 + (v >> 10)), static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
    HGDIOBJ previous = SelectObject(c.gdi->hdc, c.widths->font);
    c.gdi->text_draw(x, c.y_t, pair, 2);
    SelectObject(c.gdi->hdc, previous);
  }
  text_check_marker(c, run->s_pos, run->s_line, x);
}

// Step 12: the marks of the display options after the characters.
void text_option_marks(const text_context& c, const ro_box_s* run, int32_t end_x) {
  page_control* view = c.view;
  const uint32_t options = view->options.display_flags;
  const uint32_t green = view_color(view, PC_COLOR_GREEN_MARK);
  if ((options & PC_DISPLAY_ELEMENTS) && run->l_ox == -1 && run->p_ox >= 1) {
    box_state_s box{};
    box.size = BOX_STATE_SIZE;
    // paint_tag adds the content origin and takes off the scroll itself, so it gets the bare a_x
    // and not a drawing coordinate.
    if (view->compose_object->get_object(run->p_ox, &box) == 0) view->paint_tag(run->a_x, c.y_t, &box);
  }
  if (options & PC_DISPLAY_BLOCKS) {
    if (run->flags & TEXT_BLOCK_MARK) text_draw_symbol(c, end_x, c.y_t, GLYPH_BLOCK, false, green);
    if (run->n_ox == -1) {
      box_state_s box{};
      box.size = BOX_STATE_SIZE;
      // If the parent cannot be fetched the cell test is false, and the paragraph glyph is drawn.
      const bool cell = run->p_ox >= 1 && view->compose_object->get_object(run->p_ox, &box) == 0 &&
                        (box.flags & BOX_CELL) != 0;
      text_draw_symbol(c, end_x + view->pixel_lu, c.y_t, cell ? GLYPH_CELL : GLYPH_PARAGRAPH, true, green);
    }
  }
  if ((options & PC_DISPLAY_ANCHORS) && (run->flags & TEXT_ANCHOR))
    text_draw_symbol(c, end_x - 2 * c.space, c.y_t + run->height / 2, GLYPH_ANCHOR, false, green);
  // Four bits hold a number from 0 to 15, where 0 means no mark and the slots count from 1: flags
  // of 0x300000 give 3, which reads slots[2].
  const uint32_t extra = (run->flags & TEXT_EXTRA_MASK) >> TEXT_EXTRA_SHIFT;
  if ((options & PC_DISPLAY_EXTRAS) && extra > 0) {
    const pc_extra_marker_s& slot = view->extra_markers.slots[extra - 1];
    // A slot may leave its code or its colour unset; each falls back to a default by itself.
    const uint16_t glyph = slot.code ? slot.code : GLYPH_EXTRA_DEFAULT;
    const uint32_t color = slot.color == PC_NO_COLOR ? view_color(view, PC_COLOR_EXTRA_MARK) : slot.color;
    text_draw_symbol(c, c.x_origin + run->a_x - c.space, c.y_t + run->height / 3, glyph, false, color);
  }
}

// The deletion point of a run without a revision kind (Revisions option).
void text_deletion_point(const text_context& c, const ro_box_s* run, int32_t end_x) {
  page_control* view = c.view;
  // The triangle is drawn in the tag font, which is created on first use. Without that font the
  // mark is left out and the run is still painted.
  if (view->paint_tag_create_font() < 0) return;
  const COLORREF old_color = SetTextColor(c.gdi->hdc, view_color(view, PC_COLOR_DELETED));
  const int old_mode = SetBkMode(c.gdi->hdc, TRANSPARENT);
  text_draw_char(c, end_x - c.space / 2, c.y_t - 2 * run->height / 3, u'\u25B2', c.ps->tag_font);
  SetTextColor(c.gdi->hdc, old_color);
  SetBkMode(c.gdi->hdc, old_mode);
}

// Gathers the style, fonts, position and spacing for one run. False means the run cannot be
// measured, and the painters then return 0 without drawing.
bool text_context_for(page_control* view, const ro_box_s* run, text_context* c) {
  compose* object = view->compose_object;
  if (!object || object->style_count() == 0) return false;
  c->view = view;
  c->gdi = view->paint_gdi;
  c->ps = &pc_paint::state(view);
  // An index outside the style table is moved to the nearest entry, so a run with a stray style is
  // still painted.
  c->style = object->style_entry(std::clamp<int32_t>(run->style, 0, object->style_count() - 1));
  c->width_index = c->style.fw_x;
  if (c->width_index >= object->font_width_count()) return false;
  c->widths = &object->font_width_entry(c->width_index);
  c->small_caps = nullptr;
  if (c->style.at & AT_SMALL_CAPS) {
    font_spec_s spec = c->widths->spec;
    spec.style = static_cast<int16_t>(spec.style | FONT_STYLE_SMALL_CAPS);
    int32_t index = -1;
    // If the small-capitals widths cannot be loaded, small_caps stays null and the run is painted
    // in its normal letters.
    if (object->font_load_widths(spec, 0, &index) == 0 && index >= 0) {
      c->widths = &object->font_width_entry(c->width_index);  // the table may have moved
      c->small_caps = &object->font_width_entry(index);
    }
  }
  const int32_t p = view->pixel_lu;
  // Turns the document's downward y into the window's falling one, raised by one pixel. With
  // scroll_y 1000, p 15, page_top 200 and a_y 900 the result is -85. The sum is made in 64 bits so
  // it cannot overflow before pc_paint::logical narrows it.
  c->y_t = pc_paint::logical(int64_t{view->scroll_y} + p - view->page_top - run->a_y);
  c->x_origin = view->content_origin() - view->scroll_x;
  // A letter spacing of -1 stands for none set and counts as 0.
  c->letter = c->style.letter_spacing == -1 ? 0 : c->style.letter_spacing;
  c->space = c->widths->widths[' '] + c->style.word_spacing + c->letter;
  c->default_text = view->options.colors[PC_COLOR_TEXT];
  return true;
}

}  // namespace

int page_control::paint_text_box(ro_box_s* run) {
  text_context c{};
  if (!run || !paint_gdi || !text_context_for(this, run, &c)) return 0;
  SelectObject(paint_gdi->hdc, c.widths->font);
  // 3. The run's line on the sidebar's row.
  if (c.ps->sidebar_in_use) {
    // The sidebar counts downward from the window's top, so the signs are the reverse of those in
    // y_t.
    const int noted =
        paint_sidebar_add_line(pc_paint::logical(int64_t{run->a_y} + page_top - scroll_y), run->height, run->s_line);
    if (noted < 0) return noted;
  }
  // 4. The region, joined to the previous run of the same line.
  const int32_t p = pixel_lu;
  // The bottom is smaller than the top because y falls going down.
  RECT area{c.x_origin + run->a_x, c.y_t, c.x_origin + run->a_x + run->width + 1, c.y_t - run->height};
  // Stretches the area back over the gap between words, so the mouse finds text there too. With a
  // space of 50, a previous right edge of 400 and a left edge of 450, the gap of 50 is under 100
  // and the area starts at 400.
  if ((run->flags & TEXT_OWNS_SPACE_BEFORE) && last_run.parent == run->p_ox && last_run.y == c.y_t &&
      area.left - last_run.right < 2 * c.space)
    area.left = last_run.right;
  // Stored after the comparison above, which still needs the previous run's values.
  last_run = text_join_memory{run->p_ox, c.y_t, area.right};
  // 5. The run's own background.
  uint32_t background = (run->flags & TEXT_BACKGROUND) ? c.style.background_color : PC_NO_COLOR;
  // A run selected in multiple mode loses its own background, since no selection fill is painted
  // behind it in that mode.
  if (status.sel_mode == 3 && is_x_y_in_select_region(run->s_pos, run->s_line, nullptr) == 3)
    background = PC_NO_COLOR;
  // The field colour is recognised by its value and shows only with the Fields option.
  if (background == options.colors[PC_COLOR_FIELD] && !(options.display_flags & PC_DISPLAY_FIELDS))
    background = PC_NO_COLOR;
  if (background != PC_NO_COLOR) text_fill(c, area.left, area.top, area.right, area.bottom, background);
  // 6. Left and top alignment; a run owning the space before it takes one unit.
  SetTextAlign(paint_gdi->hdc, TA_LEFT | TA_TOP);
  // That space is not among the cells, so its unit has to be taken before text_layout_cells shares
  // out the rest.
  if ((run->flags & TEXT_OWNS_SPACE_BEFORE) && run->justify_left > 0) --run->justify_left;
  // 7. to 11. The selection and the characters.
  std::vector<text_cell> cells;
  // The stored width holds for a single character. A text run ends where its last cell ends, or at
  // its start if it has no cells, and the marks drawn later follow that end.
  int32_t end_x = c.x_origin + run->a_x + run->width;
  if (run->char_code == 0) {
    const int result = text_layout_cells(c, run, &cells);
    if (result < 0) return result;
    end_x = cells.empty() ? c.x_origin + run->a_x : cells.back().x + cells.back().advance;
  }
  // The fill has to come before the characters, or it would cover them.
  if (status.sel_mode == 1 && (run->char_code != 0 || !cells.empty())) text_fill_selection(c, run, cells, end_x);
  if (run->char_code != 0)
    text_draw_single(c, run);
  else
    text_draw_cells(c, cells);
  // 12. Decoration, revisions, the region and the option marks.
  if ((c.style.at & AT_LEGACY_LINE_A) || (c.style.decoration & 0x7)) paint_text_draw_line(run);
  // With the Revisions option, a run of a revision kind gets its wave, and the deletion point is
  // considered only for a run without one.
  if (options.display_flags & PC_DISPLAY_REVISIONS) {
    if (c.style.at & AT_REVISION_MASK)
      paint_text_draw_revised(run);
    else if (run->flags & TEXT_DELETION_POINT)
      text_deletion_point(c, run, end_x);
  }
  mouse_region_s region{};
  // a_sy and a_ey are document coordinates, while rc holds the drawing coordinates of the present
  // scroll position.
  region.a_sy = run->a_y;
  region.a_ey = run->a_y + run->height;
  region.rc = area;
  const bool link = (run->flags & TEXT_LINK) != 0;
  // A region number on the run wins over the link cursor: 4 gives type 34. Otherwise links take 2
  // and plain text 1.
  region.c_type = static_cast<uint8_t>(run->region ? 30 + run->region : link ? 2 : 1);
  region.z_index = 3;
  region.ox = run->ox;
  region.p_ox = run->p_ox;
  region.r_type = link ? MR_LINK_TEXT : MR_TEXT;
  region.s_x = run->s_pos;
  region.s_y = run->s_line;
  region.e_x = run->e_pos;
  region.e_y = run->e_line;
  // Moves the region's source end past the blank after the word, so a hit on that space belongs to
  // this run. Text ending at column 10 with a blank there ends at 11; if no blank follows on the
  // line, the end becomes the start of the next line.
  if ((run->flags & TEXT_OWNS_SPACE_AFTER) && text_read_line(c, run->e_line) == 0) {
    int32_t position = run->e_pos;
    if (paint_text_locate_word_space(c.ps->line_text.data(), &position) == 0) {
      region.e_x = position;
    } else {
      region.e_x = 0;
      region.e_y = run->e_line + 1;
    }
  }
  region.table_row = run->table_row;
  region.table_col = run->table_column;
  mrt_add_region(&region);
  text_option_marks(c, run, end_x);
  (void)p;
  return 0;
}

int page_control::paint_list_item_box(ro_box_s* marker) {
  text_context c{};
  if (!marker || !paint_gdi || !text_context_for(this, marker, &c)) return 0;
  HDC dc = paint_gdi->hdc;
  // The marker's text: an 8-bit text when every unit fits in a byte
  // (numbers, letters, roman numerals), else a wide text (bullets, Greek
  // and Hebrew letters).
  char text[LIST_MARKER_TEXT_SIZE] = "";
  char16_t wide[LIST_MARKER_TEXT_SIZE] = {};
  const int code = marker->run_f;
  // A negative result counts as no text. Nothing is drawn then, but a region of zero width is
  // still registered.
  const int units = std::clamp(compose::list_marker_text(code, marker->char_code, text, wide), 0,
                               LIST_MARKER_TEXT_SIZE - 1);
  bool is_wide = false;
  // One unit above a byte makes the whole marker wide, because text_draw takes a single kind of
  // text per call.
  for (int i = 0; i < units; ++i) is_wide = is_wide || wide[i] > 0xFF;
  // The width: the advance widths of the 8-bit characters, every wide
  // character counted as wide as an N.
  int32_t width = 0;
  for (int i = 0; i < units; ++i)
    width += is_wide ? text_width_of(c.widths, u'N') : text_width_of(c.widths, static_cast<unsigned char>(text[i]));
  // Markers from the decimal style upward are right-aligned, so a_x is their right edge; for the
  // others it is the left edge.
  const bool right = code >= LIST_STYLE_DECIMAL;
  const int32_t x = c.x_origin + marker->a_x;
  const int32_t y = pc_paint::logical(int64_t{scroll_y} - page_top - marker->a_y);
  if (units > 0) {
    // The colours by the object's selection state.
    const int selection = get_object_select_state(marker->s_pos, marker->s_line, marker->e_pos, marker->e_line);
    if (selection == 2) {
      SetTextColor(dc, options.colors[PC_COLOR_OBJECT_TEXT]);
      SetBkColor(dc, options.colors[PC_COLOR_OBJECT_BACK]);
      SetBkMode(dc, OPAQUE);
    } else {
      paint_text_set_color(selection == 1 ? 1 : 0, view_flags, c.style.fc);
    }
    const UINT old_align = SetTextAlign(dc, (right ? TA_RIGHT : TA_LEFT) | TA_TOP);
    HGDIOBJ previous = SelectObject(dc, c.widths->font);
    if (is_wide)
      paint_gdi->text_draw(x, y, wide, units);
    else
      paint_gdi->text_draw(x, y, text, units);
    // What was drawn, one entry a character at the marker's point.
    for (int i = 0; i < units; ++i)
      text_record(c, x, y, is_wide ? wide[i] : static_cast<char16_t>(static_cast<unsigned char>(text[i])), c.widths->font);
    SelectObject(dc, previous);
    SetTextAlign(dc, old_align);
    // Either colour branch can leave an opaque background, so transparent mode is set again for
    // what is painted next.
    SetBkMode(dc, TRANSPARENT);
  }
  mouse_region_s region{};
  region.a_sy = marker->a_y;
  region.a_ey = marker->a_y + marker->height;
  // Follows the alignment: at x 500 with a width of 30 the region runs from 470 to 500 when
  // right-aligned, and from 500 to 530 otherwise.
  region.rc = right ? RECT{x - width, y, x, y - c.widths->height} : RECT{x, y, x + width, y - c.widths->height};
  region.c_type = 14;
  region.z_index = 3;
  region.ox = marker->ox;
  region.p_ox = marker->p_ox;
  region.r_type = MR_LIST_MARKER;
  region.s_x = marker->s_pos;
  region.s_y = marker->s_line;
  region.e_x = marker->e_pos;
  region.e_y = marker->e_line;
  return mrt_add_region(&region);
}

// Sets the text colours for a selection state. In colour display the state changes nothing,
// because the fill behind the text already shows the selection; only BnW reverses the text itself.
// The second parameter is ignored.
int page_control::paint_text_set_color(int state, uint32_t, uint32_t color) {
  gdi_object* gdi = paint_gdi;
  if (!gdi) return 0;
  const uint32_t black = options.colors[PC_COLOR_TEXT];
  if (color == PC_NO_COLOR) color = black;
  if (options.display_flags & PC_DISPLAY_BNW) {
    // Selected text in BnW is white on an opaque ground of the text colour, whatever the run's own
    // colour.
    if (state != 0) {
      SetTextColor(gdi->hdc, options.colors[PC_COLOR_WHITE]);
      SetBkColor(gdi->hdc, black);
      SetBkMode(gdi->hdc, OPAQUE);
      return 0;
    }
    // The ordinary text colour is left unconverted, so body text keeps its full strength in BnW.
    if (color != black) paint_color_to_gray(color, &color, PC_GRAY_TEXT);
  }
  SetTextColor(gdi->hdc, color);
  SetBkMode(gdi->hdc, TRANSPARENT);
  return 0;
}

// The mask keeps the top byte zero, as an RGB COLORREF needs: 0x00FF8000 becomes 0x00007FFF.
uint32_t page_control::paint_text_invert_color(uint32_t color) { return ~color & 0x00FFFFFFu; }

int page_control::paint_text_draw_line(ro_box_s* run) {
  text_context c{};
  if (!run || !paint_gdi || !text_context_for(this, run, &c)) return 0;
  int32_t x1 = c.x_origin + run->a_x;
  if (run->flags & TEXT_OWNS_SPACE_BEFORE) x1 -= c.widths->widths[' '];
  const int32_t x2 = x1 + run->width;
  const int32_t top = scroll_y - page_top - run->a_y;
  const uint32_t lines = c.style.decoration & 0x7;
  if (lines & DECORATION_UNDERLINE)
    paint_text_draw_styled_line(&c.style, top - c.widths->ascent - c.widths->descent / 2 + 20, x1, x2);
  if (lines & DECORATION_LINE_THROUGH) paint_text_draw_styled_line(&c.style, top - c.widths->ascent / 2 - 20, x1, x2);
  if (lines & DECORATION_OVERLINE) paint_text_draw_styled_line(&c.style, top + 20, x1, x2);
  return 0;
}

int page_control::paint_text_draw_styled_line(const style_cache_s* style, int32_t y, int32_t x1, int32_t x2) {
  if (!style || !paint_gdi) return 0;
  HDC dc = paint_gdi->hdc;
  // The decoration's own colour comes first, then the style's text colour, then the view's
  // default.
  uint32_t color = style->decoration_color != PC_NO_COLOR ? style->decoration_color
                   : style->fc != PC_NO_COLOR          ? style->fc
                                                       : options.colors[PC_COLOR_TEXT];
  if (options.display_flags & PC_DISPLAY_BNW) paint_color_to_gray(color, &color, PC_GRAY_TEXT);
  // The unit of every stroke and gap. With hundred_px_lu 1500 and zoom 100 it is 15. The minimum
  // of 1 is needed because the pattern loops advance by multiples of it and would not end at 0.
  const int32_t e = std::max(hundred_px_lu * options.zoom / 10000, 1);
  // Only the part over the window is drawn, moved by whole periods of every
  // line style (24 e) so that the pattern keeps its phase.
  const int64_t period = 24 * int64_t{e};
  // With e = 15 the period is 360, so a start at -1000 moves right by one period to -640. 24 e is
  // a common multiple of the 3, 6 and 8 e patterns below.
  if (x1 < -period) x1 = static_cast<int32_t>(x1 + ((-period - int64_t{x1}) / period) * period);
  x2 = static_cast<int32_t>(std::min<int64_t>(x2, int64_t{view_width_lu} + period));
  HPEN pen = CreatePen(PS_SOLID, e, color);
  HGDIOBJ previous = SelectObject(dc, pen);
  auto stroke = [dc](int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    MoveToEx(dc, ax, ay, nullptr);
    LineTo(dc, bx, by);
  };
  // The style is one value in these bits, unlike the line kinds, which combine. Values without a
  // case draw one solid line.
  switch (style->decoration & 0x70) {
    case DECORATION_DOUBLE:
      stroke(x1, y, x2, y);
      stroke(x1, y - 2 * e, x2, y - 2 * e);
      break;
    case DECORATION_DOTTED:
      // Each dot is cut off at x2, so the pattern never runs past the decorated width. The dashes
      // below do the same.
      for (int32_t x = x1; x < x2; x += 3 * e) stroke(x, y, std::min(x + e, x2), y);
      break;
    case DECORATION_DASHED:
      for (int32_t x = x1; x < x2; x += 6 * e) stroke(x, y, std::min(x + 3 * e, x2), y);
      break;
    case DECORATION_WAVY:
      for (int32_t x = x1; x + 2 * e <= x2 + 8 * e; x += 8 * e) {
        // One period of 8 e: down, along, up, along, each step 2 e wide, ending at the height it
        // began.
        const int32_t steps[4][2] = {{2 * e, -2 * e}, {2 * e, 0}, {2 * e, 2 * e}, {2 * e, 0}};
        int32_t at_x = x, at_y = y;
        for (const auto& step : steps) {
          // Leaves only the step loop; the same test after it then ends the outer loop, so no step
          // crosses x2.
          if (at_x + step[0] > x2) break;
          stroke(at_x, at_y, at_x + step[0], at_y + step[1]);
          at_x += step[0];
          at_y += step[1];
        }
        if (at_x + 2 * e > x2) break;
      }
      break;
    default: stroke(x1, y, x2, y); break;
  }
  SelectObject(dc, previous);
  DeleteObject(pen);
  return 0;
}

int page_control::paint_text_draw_revised(ro_box_s* run) {
  text_context c{};
  if (!run || !paint_gdi || !text_context_for(this, run, &c)) return 0;
  const uint32_t kind = c.style.at & AT_REVISION_MASK;
  // Any revision kind other than inserted or deleted takes the revised colour.
  const int index = kind == AT_REVISION_INSERTED  ? PC_COLOR_INSERTED
                    : kind == AT_REVISION_DELETED ? PC_COLOR_DELETED
                                                  : PC_COLOR_REVISED;
  int32_t x1 = c.x_origin + run->a_x;
  if (run->flags & TEXT_OWNS_SPACE_BEFORE) x1 -= c.widths->widths[' '];
  const int32_t top = scroll_y - page_top - run->a_y;
  // Uses the same wave and height as a spelling mark, so the colour is what tells the two apart.
  text_draw_wave(c, x1, x1 + run->width, top - c.widths->ascent - c.widths->descent / 2, options.colors[index]);
  return 0;
}

int page_control::paint_text_marker(int32_t x, int32_t y, int32_t height, int32_t width) {
  gdi_object* gdi = paint_gdi;
  if (!gdi) return 0;
  POINT at[2] = {{x, y}, {x + width, y - height}};
  // Has to happen before the mapping mode changes below, as it converts with the logical mapping
  // still in force. Width and height are then differences of device pixels.
  gdi->logical_to_device_units(at, 2);
  const int dx = at[0].x, dy = at[0].y, h = at[1].y - at[0].y, w = at[1].x - at[0].x;
  // Saves the mapping mode and origins along with the rest, so RestoreDC gives the next painter
  // its logical units back.
  const int saved = SaveDC(gdi->hdc);
  SetMapMode(gdi->hdc, MM_TEXT);
  SetWindowOrgEx(gdi->hdc, 0, 0, nullptr);
  SetViewportOrgEx(gdi->hdc, 0, 0, nullptr);
  HPEN pen = CreatePen(PS_SOLID, 1, options.colors[PC_COLOR_MARKER]);
  HGDIOBJ previous = SelectObject(gdi->hdc, pen);
  MoveToEx(gdi->hdc, dx, dy, nullptr);
  LineTo(gdi->hdc, dx, dy + h);
  // The bars reach to both sides of the stem. With w = 9 they start 4 pixels left of it and stop
  // before 7 pixels right of it, since LineTo leaves out its end point.
  const int from = dx - (2 * w / 3 + 3) / 2, to = dx + 2 * w / 3 + 1;
  // Three rows around each end of the stem make bars three pixels thick.
  for (int row : {dy - 1, dy, dy + 1, dy + h - 1, dy + h, dy + h + 1}) {
    MoveToEx(gdi->hdc, from, row, nullptr);
    LineTo(gdi->hdc, to, row);
  }
  SelectObject(gdi->hdc, previous);
  DeleteObject(pen);
  RestoreDC(gdi->hdc, saved);
  return 0;
}

int page_control::paint_tag(int32_t x, int32_t y, box_state_s* box) {
  if (!box || !compose_object || !paint_gdi) return static_cast<int>(ERROR_EOD);
  // A box without an element of its own is labelled with its parent's.
  uint32_t element = box->element ? box->element : box->parent_element;
  // Anonymous blocks and plain text have no tag name, so the parent object is asked instead. The
  // search goes one level up and no further.
  if (element == BOX_ANONYMOUS_BLOCK || element == BOX_PLAIN_TEXT) {
    box_state_s parent{};
    parent.size = BOX_STATE_SIZE;
    if (box->p_ox < 1 || compose_object->get_object(box->p_ox, &parent) != 0) return static_cast<int>(ERROR_EOD);
    element = parent.element ? parent.element : parent.parent_element;
  }
  if (element == 0) return static_cast<int>(ERROR_EOD);
  const int font = paint_tag_create_font();
  if (font < 0) return font;
  // A name the document spells itself can be as long as the DTD's name size.
  char name[DTD_NAME_BUFFER + 3] = {0};
  // Three bytes are held back for the space before the name, the space after it and the
  // terminator.
  int length = sizeof name - 3;
  if (!compose_object->access || compose_object->access->element.token_to_element(element, name + 1, &length) < 0)
    return static_cast<int>(ERROR_EOD);
  // Tags show in capitals, as " TD ".
  for (char* c = name + 1; *c; ++c)
    if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
  name[0] = ' ';
  const size_t used = std::strlen(name);
  name[used] = ' ';
  name[used + 1] = 0;
  gdi_object* gdi = paint_gdi;
  pc_paint_state& ps = pc_paint::state(this);
  HGDIOBJ previous = SelectObject(gdi->hdc, ps.tag_font);
  SetTextColor(gdi->hdc, options.colors[PC_COLOR_TAG_TEXT]);
  SetBkColor(gdi->hdc, options.colors[PC_COLOR_TAG_BACK]);
  SetBkMode(gdi->hdc, OPAQUE);
  // Callers pass a page position, so the origin and the scroll are applied here.
  const int32_t at_x = x + content_origin() - scroll_x;
  gdi->text_draw(at_x, y, name, -1);
  if (ps.drawn_char)
    for (const char* c = name; *c; ++c)
      ps.drawn_char(pc_drawn_char_s{at_x, y, static_cast<char16_t>(static_cast<unsigned char>(*c)), ps.tag_font,
                                    GetTextColor(gdi->hdc), GetBkColor(gdi->hdc), GetBkMode(gdi->hdc)});
  SetBkMode(gdi->hdc, TRANSPARENT);
  SelectObject(gdi->hdc, previous);
  return 0;
}

int page_control::paint_tag_create_font() {
  pc_paint_state& ps = pc_paint::state(this);
  if (ps.tag_font) return 0;
  // A failure is remembered, so the error is reported once and not again for every tag or deletion
  // point.
  if (ps.tag_font_failed) return static_cast<int>(ERROR_WINDOWS_API);
  ps.tag_font = CreateFontA(150, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  if (ps.tag_font) return 0;
  ps.tag_font_failed = true;
  mb::internal("page_control::paint_tag_create_font", 1, static_cast<int>(ERROR_WINDOWS_API));
  return static_cast<int>(ERROR_WINDOWS_API);
}

int page_control::paint_tag_release_font() {
  pc_paint_state& ps = pc_paint::state(this);
  // After a failed creation there is nothing to free, and the failure mark stays set, so no new
  // attempt follows.
  if (ps.tag_font_failed) return static_cast<int>(ERROR_EOD);
  if (ps.tag_font) DeleteObject(ps.tag_font);
  // Cleared so that the next paint_tag_create_font makes a new font instead of returning a deleted
  // one.
  ps.tag_font = nullptr;
  return 0;
}

// Moves the position just past the next blank at or after it. In "ab cd" a start of 1 gives 3,
// while a start of 3 finds none and gives 0 with ERROR_EOD. The text must be null-terminated and
// the start must lie within it, because the terminator is what stops the scan.
int page_control::paint_text_locate_word_space(const char* text, int32_t* position) {
  if (!text || !position) return static_cast<int>(ERROR_PARAMETER);
  for (int32_t at = std::max(*position, 0);; at++) {
    const char ch = text[at];
    if (ch == 0) break;
    if (ch == ' ' || ch == '\t') {
      *position = at + 1;
      return 0;
    }
  }
  *position = 0;
  return static_cast<int>(ERROR_EOD);
}
