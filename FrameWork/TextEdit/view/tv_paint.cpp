// Painting the edit window into its off-screen bitmap: background and
// sidebar (change bars, overflow bar, markers, line numbers), each visible
// line cell by cell in the colours, fonts and decorations of its attribute
// words with its selection, the page lines, guides and the position marker,
// and the screen map of the painted cells.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/options/tv_strings.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/TextEdit/view/tv_attributes.h"
#include "FrameWork/TextEdit/view/tv_messages.h"
#include "Platform/win/gdi.h"
#include "Platform/win/window.h"
#include "Platform/win_error.h"

using namespace win;

namespace {

// COLORREF values are ordered blue, green, red from the high byte down: 0x0000E0 is a red and
// 0xFF0000 a pure blue.
constexpr COLORREF CARET_LINE_COLOUR = 0xFFE8E8;
constexpr COLORREF USER_FLAG_LINE_COLOUR = 0xF8F0F0;
constexpr COLORREF MARK_COLOUR = 0x408040;
constexpr COLORREF MARK_SELECTED_COLOUR = 0xC0C0C0;
constexpr COLORREF LINE_NUMBER_COLOUR = 0x00E000;
constexpr COLORREF MARKER_COLOUR = 0x0000E0;
constexpr COLORREF PILCROW_COLOUR = 0x00A000;
constexpr COLORREF ADDED_COLOUR = 0xFF0000, DELETED_COLOUR = 0x0000C0, ALTERED_COLOUR = 0xC00020;
constexpr COLORREF CLASS_UNDERLINE_FALLBACK = 0xC00020;
constexpr COLORREF SPELLING_COLOUR = 0x0000E0;
constexpr COLORREF CHANGED_BAR_COLOUR = 0x40FFFF, SAVED_BAR_COLOUR = 0x40FF40;
constexpr COLORREF OVERFLOW_BAR_COLOUR = 0x8080FF;
constexpr COLORREF BREAKPOINT_COLOUR = 0x24F7FA;

// Brushes made for one line, one per colour, deleted with the line.
class line_brushes {
 public:
  explicit line_brushes(HDC dc) : dc(dc) {}
  ~line_brushes() {
    for (auto& [colour, brush] : made) DeleteObject(brush);
  }
  // A copy would delete the same brushes a second time, so copying is ruled out.
  line_brushes(const line_brushes&) = delete;
  line_brushes& operator=(const line_brushes&) = delete;
  void fill(int left, int top, int right, int bottom, COLORREF colour) {
    // Empty or inverted rectangles are dropped, so callers may pass computed edges without
    // checking them. As FillRect leaves out the right and bottom edges, a one-pixel line needs
    // right = left + 1.
    if (right <= left || bottom <= top) return;
    RECT rect{left, top, right, bottom};
    FillRect(dc, &rect, brush(colour));
  }
  void dot(int x, int y, COLORREF colour) { fill(x, y, x + 1, y + 1, colour); }

 private:
  HBRUSH brush(COLORREF colour) {
    // A linear search is enough, as few colours occur at a time. It also keeps a wavy line, drawn
    // dot by dot, from creating a brush for each pixel.
    for (auto& [have, brush] : made)
      if (have == colour) return brush;
    made.emplace_back(colour, CreateSolidBrush(colour));
    return made.back().second;
  }
  HDC dc;
  std::vector<std::pair<COLORREF, HBRUSH>> made;
};

// The width in digits of the line-number field for a document of `lines`.
int number_digits(int lines) {
  // Three digits are the minimum, which also leaves room for the word \"end\" below the last line.
  if (lines <= 1000) return 3;
  if (lines <= 10000) return 4;
  if (lines <= 100000) return 5;
  if (lines <= 1000000) return 6;
  return 7;
}

// The wave rows: x mod 4, with 3 counted as 1.
int wave(int x) {
  // Gives the rows 0, 1, 2, 1 and then repeats. Callers pass the window's pixel column, not the
  // offset in the cell, so the wave runs on unbroken from one cell to the next.
  const int m = x & 3;
  return m == 3 ? 1 : m;
}

// Case changes of the attribute word, on Latin-1 letters.
bool is_lower_letter(char16_t c) {
  // The sharp s (0xDF) counts as lower case but has no capital in Latin-1; to_upper returns it as
  // it is, and it is drawn in the small font. 0xF7 is the division sign.
  return (c >= u'a' && c <= u'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7);
}
char16_t to_upper(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 32);
  // The capital of this letter lies outside Latin-1, at 0x178, so paint_line has to draw it
  // through the wide text call.
  if (c == 0xFF) return 0x178;
  return c;
}
char16_t to_lower(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
  return c;
}

// The font of an attribute's bits 0x20, 0x40 and 0x8000.
int font_index(uint32_t font_bits) {
  // Must match the order of font_table: bold italic gives 1 + 2 = 3, and small caps add 4.
  // Superscripts and subscripts borrow the small caps bit to reach the small fonts.
  return ((font_bits & TA_BOLD) ? 1 : 0) + ((font_bits & TA_ITALIC) ? 2 : 0) + ((font_bits & TA_TC_SMALL_CAPS) ? 4 : 0);
}

// Steps 10 to 14 of a cell: the attribute's lines across one cell.
void paint_decorations(line_brushes& brushes, uint32_t attribute, int x, int y, int width, int text_height,
                       int line_height, COLORREF text_colour, int class_kind, COLORREF class_colour,
                       bool spelling_shown) {
  // The first pixel row below the text. Underlines are placed from here, not from the line height,
  // so external leading doesn't pull them away from the letters.
  const int r = y + text_height;
  // 10.
  switch (attribute & TA_UL_MASK) {
    case TA_UL_SINGLE: brushes.fill(x, r - 2, x + width, r - 1, text_colour); break;
    case TA_UL_DOUBLE:
      brushes.fill(x, r - 2, x + width, r - 1, text_colour);
      brushes.fill(x, r, x + width, r + 1, text_colour);
      break;
    case TA_UL_THICK: brushes.fill(x, r - 2, x + width, r + 1, text_colour); break;
    case TA_UL_DOTTED:
      // Starting on an even pixel column keeps the dots evenly spaced when the cell width is odd.
      for (int px = x + (x & 1); px < x + width; px += 2) brushes.dot(px, r - 1, text_colour);
      break;
    case TA_UL_DASHED:
      // Dashes of three pixels with a gap of one; the last is cut at the cell's edge so that it
      // doesn't run into a neighbour without this underline.
      for (int px = x + (x & 1); px < x + width; px += 4) brushes.fill(px, r - 1, std::min(px + 3, x + width), r, text_colour);
      break;
    case TA_UL_WAVE:
      for (int px = x; px < x + width; ++px) brushes.dot(px, r - 1 + wave(px), text_colour);
      break;
    case TA_UL_OVERLINE: brushes.fill(x, y + 1, x + width, y + 2, text_colour); break;
    default: break;
  }
  // 11.
  switch (attribute & TA_LT_MASK) {
    // With y 100 and a line height of 16 the single line lies on row 109; the double one uses rows
    // 107 and 109.
    case TA_LT_SINGLE: brushes.fill(x, y + line_height / 2 + 1, x + width, y + line_height / 2 + 2, text_colour); break;
    case TA_LT_DOUBLE:
      brushes.fill(x, y + line_height / 2 - 1, x + width, y + line_height / 2, text_colour);
      brushes.fill(x, y + line_height / 2 + 1, x + width, y + line_height / 2 + 2, text_colour);
      break;
    case TA_LT_LINE_OVER: brushes.fill(x, y + 1, x + width, y + 2, text_colour); break;
    default: break;
  }
  // 12.
  const int o = y + text_height - 2;
  switch (attribute & TA_RT_MASK) {
    case TA_RT_ADDED:
    case TA_RT_ALTERED: {
      const COLORREF colour = (attribute & TA_RT_MASK) == TA_RT_ADDED ? ADDED_COLOUR : ALTERED_COLOUR;
      // px & 2 holds its value for two pixels, which gives a stepped line: columns 4 and 5 fall on
      // row o + 1, columns 6 and 7 on row o + 3.
      for (int px = x; px < x + width; ++px) brushes.dot(px, o + 1 + (px & 2), colour);
      break;
    }
    case TA_RT_DELETED:
      // A zigzag over two rows, a third of the line height above the underline area, so that it
      // crosses the letters.
      for (int px = x; px < x + width; ++px) brushes.dot(px, o - line_height / 3 + (px & 1), DELETED_COLOUR);
      break;
    default: break;
  }
  // 13.
  if (class_kind & 0x2)
    for (int px = x; px < x + width; ++px) brushes.dot(px, y + text_height - 1 + (px & 2), class_colour);
  // 14.
  if (spelling_shown && (attribute & TA_DC_SPELL_ERROR))
    for (int px = x; px < x + width; ++px) brushes.dot(px, y + text_height - 1 + wave(px), SPELLING_COLOUR);
}

}  // namespace

int text_view::line_number_field_width() const { return char_width * number_digits(line_total()); }

// The old bitmap must go back into the DC first, because GDI doesn't delete a bitmap that is still
// selected. Clearing the handles makes a repeated call harmless and lets the next wm_paint build a
// new buffer.
void text_view::release_paint_bitmap() {
  if (paint_dc == nullptr) return;
  SelectObject(paint_dc, paint_old_bitmap);
  if (paint_bitmap != nullptr) DeleteObject(paint_bitmap);
  DeleteDC(paint_dc);
  paint_dc = nullptr;
  paint_bitmap = nullptr;
  paint_old_bitmap = nullptr;
}

// Reads one line as stored, with tabs unexpanded. A line outside the document, or no document at
// all, gives empty results and 0, not an error, which lets the painter run past the last line. The
// attributes pointer may be null.
int text_view::read_native_line(int line, std::u16string* text, std::vector<uint32_t>* attributes) {
  text->clear();
  if (attributes != nullptr) attributes->clear();
  if (document == nullptr || line < 0 || line >= document->line_count) return 0;
  // Size and read under one hold: the colourer may write the line between.
  document->mutex_lock();
  int size = 0, count = 0, length = 0;
  int r = document->get_native_data_size(line, &size, &count);
  if (r >= 0) {
    text->assign(static_cast<size_t>(size) + 2, u'\0');
    if (attributes != nullptr) attributes->assign(static_cast<size_t>(size) + 2, 0);
    r = document->read_line(line, text->data(), attributes != nullptr ? attributes->data() : nullptr, &length);
  }
  document->mutex_unlock();
  // The reported length is held to the size the buffers were made for, so the resizes below can
  // shorten them but not expose cells beyond the text.
  length = r < 0 ? 0 : std::clamp(length, 0, size);
  text->resize(static_cast<size_t>(length));
  if (attributes != nullptr) attributes->resize(static_cast<size_t>(length));
  return r < 0 ? r : 0;
}

// Turns a stored line into one entry per screen column, with text and attributes of equal length,
// so that paint_line can index both by column.
int text_view::read_paint_line(int line, std::u16string* text, std::vector<uint32_t>* attributes) {
  text->clear();
  attributes->clear();
  std::u16string native;
  std::vector<uint32_t> words;
  if (const int r = read_native_line(line, &native, &words); r < 0) return r;
  // Also covers a missing document, for which read_native_line gives empty text; below this point
  // the document can be used without a check.
  if (native.empty()) return 0;
  const int length = static_cast<int>(native.size());
  // Normalised: a word with the top bit keeps only its class, or is plain.
  for (int i = 0; i < length; ++i) words[static_cast<size_t>(i)] = normalize_attribute(words[static_cast<size_t>(i)]);
  if (edit_flags & TVE_COLOR_CODE) apply_colour_map(line, &words);
  if (!document->is_tabbed()) {
    *text = std::move(native);
    *attributes = std::move(words);
    return 0;
  }
  // Tabs expanded: the tab in its first cell, 0x08 up to the stop, each with
  // the tab's attribute.
  const int tab = document->tab_size >= 1 && document->tab_size <= 32 ? static_cast<int>(document->tab_size) : 8;
  for (int i = 0; i < length && text->size() < static_cast<size_t>(TV_LAST_COLUMN); ++i) {
    const uint32_t word = words[static_cast<size_t>(i)];
    text->push_back(native[static_cast<size_t>(i)]);
    attributes->push_back(word);
    if (native[static_cast<size_t>(i)] != u'\t') continue;
    // Pads to the next multiple of the tab size. With a size of 8, a tab in column 2 is followed
    // by fillers in columns 3 to 7, and a tab in column 7 gets none.
    while (text->size() % static_cast<size_t>(tab) != 0) {
      text->push_back(8);
      attributes->push_back(word);
    }
  }
  return 0;
}

// Draws straight into the given DC without the off-screen bitmap, and stays a plain white area if
// the message text can't be read.
void text_view::paint_error_state(HDC dc) {
  RECT client{0, 0, client_width, client_height};
  HBRUSH white = CreateSolidBrush(0xFFFFFF);
  FillRect(dc, &client, white);
  DeleteObject(white);
  const char* text = textview::read_string(textview::MESSAGE_RENDERING_ERROR);
  if (text == nullptr) return;
  SIZE size{};
  const int length = static_cast<int>(std::char_traits<char>::length(text));
  GetTextExtentPoint32A(dc, text, length, &size);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, 0x000000);
  TextOutA(dc, client_width / 2 - size.cx / 2, client_height / 2 - 15 - size.cy / 2, text, length);
}

// Draws the whole client area into the off-screen bitmap and copies it to the window in one step,
// which avoids flicker. A negative result reports an error or a view that can't be drawn now.
int text_view::wm_paint(HDC window_dc) {
  // 1.
  const int64_t cells = static_cast<int64_t>(visible_columns + 3) * (visible_lines + 3);
  // Keeps the size with its reserve added below within an int.
  if (cells > INT32_MAX / 2) return ERROR_MEMORY;
  if (!mem::is_allocated(&screen_map_memory) || screen_map_memory.allocated < cells) {
    // The reserve of 2048 lets the window grow a little without another allocation: 80 columns by
    // 30 lines need 83 * 33 = 2739 cells and get 4787. For an existing block, the difference is
    // passed and not the new total.
    const int wanted = static_cast<int>(cells) + 2048;
    const int r = mem::is_allocated(&screen_map_memory)
                      ? mem::realloc(&screen_map_memory, wanted - screen_map_memory.allocated)
                      : mem::alloc(&screen_map_memory, 1, "CM", "text_view", wanted, 0);
    if (r < 0) {
      window_flags |= 0x1;
      return r;
    }
  }
  auto* map = static_cast<uint8_t*>(screen_map_memory.pointer);
  // 0 means that nothing was painted in a cell. paint_line writes just the cells it reaches, so
  // marks from the previous paint would remain without this.
  std::fill(map, map + cells, 0);
  // 2.
  if (document == nullptr || document->is_in_error_state() || (document_flags & TVD_DETACHED) || (window_flags & 0x1)) {
    // Shows the last finished picture if one was kept. An earlier allocation or GDI failure also
    // leads here, through window flag 0x1.
    if (paint_dc != nullptr) BitBlt(window_dc, 0, 0, client_width, client_height, paint_dc, 0, 0, SRCCOPY);
    return static_cast<int>(0x80000000u);
  }
  // 3.
  if (paint_dc == nullptr) {
    paint_dc = CreateCompatibleDC(window_dc);
    if (paint_dc == nullptr) {
      const int error = static_cast<int>(GetLastError());
      mb::internal("text_view::wm_paint", 1, error);
      window_flags |= 0x1;
      return ERROR_WINDOWS_API | error;
    }
    // Made from the window's DC, since a new memory DC holds a monochrome bitmap and would yield
    // another. The size is fixed here: after a change of the client size, the buffer must be
    // released before the new area can be drawn.
    paint_bitmap = CreateCompatibleBitmap(window_dc, std::max(client_width, 1), std::max(client_height, 1));
    if (paint_bitmap == nullptr) {
      const int error = static_cast<int>(GetLastError());
      mb::internal("text_view::wm_paint", 2, error);
      DeleteDC(paint_dc);
      paint_dc = nullptr;
      window_flags |= 0x1;
      return ERROR_WINDOWS_API | error;
    }
    paint_old_bitmap = SelectObject(paint_dc, paint_bitmap);
  }
  HDC dc = paint_dc;
  // 4.
  {
    line_brushes brushes(dc);
    brushes.fill(0, 0, client_width, client_height, background_colour);
    if (sidebar_width != 0) {
      brushes.fill(0, 0, sidebar_width, client_height, sidebar_colour);
      // With a sidebar width of 50 the black line is at pixel 49 and the grey strip at 47 and 48.
      brushes.fill(sidebar_width - 1, 0, sidebar_width, client_height, 0x000000);
      brushes.fill(sidebar_width - 3, 0, sidebar_width - 1, client_height, 0xC0C0C0);
    }
  }
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ old_font = fonts[0].get_hfont() != nullptr ? SelectObject(dc, fonts[0].get_hfont()) : nullptr;
  // 5.
  int result = 0;
  // Covers the same rows as the loop below. A negative result skips the loop, and what has been
  // drawn so far is still copied to the window.
  if (edit_flags & TVE_COLOR_CODE) result = build_colour_map(view_area.top_line, view_area.top_line + visible_lines + 2);
  // 6.
  int y = 2;
  // The 4 pixels of margin are the ones create_fonts subtracts when it computes the visible
  // columns; the two must agree.
  const int x = sidebar_width + 4;
  std::u16string text;
  std::vector<uint32_t> attributes;
  // Runs three rows beyond the full lines, for the one cut off at the bottom and for lines past
  // the end of the document, which read as empty.
  for (int row = 0, line = view_area.top_line; result >= 0 && row <= visible_lines + 2;
       ++row, ++line, y += line_height) {
    if ((result = read_paint_line(line, &text, &attributes)) < 0) break;
    // A form feed in the first column turns the line into a page break, and the rest of its text
    // isn't drawn. Its cells in the screen map stay 0.
    if (!text.empty() && text[0] == u'\f') paint_page_line(dc, line, x, y);
    else paint_line(dc, line, row, text, attributes, x, y, map);
    if (sidebar_width != 0) paint_sidebar(dc, line, y);
  }
  line_brushes brushes(dc);
  // 7. Guides.
  if (edit_flags & TVE_SHOW_GUIDES) {
    for (const guide_s& guide : guides) {
      // The list ends at the first entry without this flag, so existing guides must be stored
      // without gaps.
      if (!(guide.flags & GUIDE_EXISTS)) break;
      if (guide.column < view_area.left_column || guide.column > view_area.right_column + 1) continue;
      const int gx = x + (guide.column - view_area.left_column) * char_width;
      for (int gy = 1; gy < client_height; gy += 3) brushes.dot(gx, gy, guide.colour);
    }
  }
  // 8. The position marker as an I-beam.
  if (marker_shown == 1 && marker_line >= view_area.top_line && marker_line <= view_area.bottom_line &&
      marker_column >= view_area.left_column && marker_column <= view_area.right_column) {
    const int mx = x + (marker_column - view_area.left_column) * char_width;
    const int g = (marker_line - view_area.top_line) * line_height;
    // A cell width of 8 gives w = 5, so each stroke runs from mx - 3 up to and including mx + 4.
    // Three strokes lie at the top of the line and three at its bottom, joined by the one-pixel
    // stem.
    const int w = (char_width / 3) * 2 + 1;
    brushes.fill(mx, g + 2, mx + 1, g + 2 + line_height, MARKER_COLOUR);
    for (int stroke : {g + 1, g + 2, g + 3, g + 1 + line_height, g + 2 + line_height, g + 3 + line_height})
      brushes.fill(mx - (w + 2) / 2, stroke, mx + w, stroke + 1, MARKER_COLOUR);
  }
  // The DC may be kept after this paint, and create_fonts deletes the view's fonts; one left
  // selected here would still be in use at that point.
  if (old_font != nullptr) SelectObject(dc, old_font);
  // 9.
  BitBlt(window_dc, 0, 0, client_width, client_height, dc, 0, 0, SRCCOPY);
  // A focused view keeps its bitmap to save rebuilding it at each keystroke, while the others give
  // the memory back after each paint.
  if (!(window_flags & TVW_FOCUSED)) release_paint_bitmap();
  return result < 0 ? result : 0;
}

// Each column passes through the same steps: find character and attribute, choose font and colour,
// fill the background, draw the glyph, add the decorations and record the cell. The order matters,
// because a later fill would cover what was drawn before it. Called with empty text for rows below
// the document.
void text_view::paint_line(HDC dc, int line, int row, const std::u16string& text,
                           const std::vector<uint32_t>& attributes, int x, int y, uint8_t* map) {
  line_brushes brushes(dc);
  const bool in_document = line < line_total();
  // 1.
  if (in_document) {
    uint16_t flags = 0;
    document->get_line_user_flags(line, &flags);
    // A line with user flags keeps their colour even when the caret is on it; the caret line is
    // tinted just while nothing is selected.
    if (flags & 0xF) brushes.fill(x, y, client_width, y + line_height, USER_FLAG_LINE_COLOUR);
    else if ((edit_flags & TVE_CARET_HIGHLIGHT) && select_mode == EDO_NOT_SELECTED && line == caret_line)
      brushes.fill(x, y, client_width, y + line_height, CARET_LINE_COLOUR);
  }
  const bool focused = (window_flags & TVW_FOCUSED) != 0;
  const bool colour_codes = (edit_flags & TVE_COLOR_CODE) != 0;
  const int length = static_cast<int>(text.size());
  // The width of a screen map row, equal to the columns from left to right edge inclusive. Even
  // the last of the visible_lines + 3 rows stays inside the map, which wm_paint sizes with two
  // more columns per row.
  const int row_length = visible_columns + 1;
  HGDIOBJ old_font = GetCurrentObject(dc, OBJ_FONT);
  // -1 matches no font, so the first cell selects its own.
  int current_font = -1;
  // 2.
  for (int column = std::max(view_area.left_column, 0), cell = 0; column <= view_area.right_column;
       ++column, ++cell, x += char_width) {
    // One cell beyond the text is still processed: it carries the line-ending mark and shows a
    // selection that reaches the line's end. Further cells are needed just for a block selection,
    // which may extend past the text.
    const bool end_cell = column == length;
    if (column > length && select_mode != EDO_BLOCK_SELECT) break;
    // 3.
    const bool inside = column < length;
    char16_t ch = inside ? text[static_cast<size_t>(column)] : u' ';
    uint32_t attribute = inside ? attributes[static_cast<size_t>(column)] : TA_NULL;
    if (static_cast<int32_t>(attribute) < 0) attribute = TA_NULL;
    uint32_t colour_index = attribute & TA_CI_MASK;
    int class_kind = 0;
    COLORREF class_colour = 0;
    if (colour_codes && (attribute & TA_DC_CLASS_MASK)) {
      // Five bits of the attribute choose the class. Kind bit 0x1 recolours the text and bit 0x2
      // adds an underline: kind 3 with value 5 uses palette[5] for both. A value outside 0 to 31
      // leaves the text colour alone and gives the underline its fallback colour.
      const colour_class_s& entry = colour_classes[(attribute >> 23) & 31];
      class_kind = entry.kind;
      if ((class_kind & 0x1) && entry.value >= 0 && entry.value < 32) colour_index = static_cast<uint32_t>(entry.value);
      class_colour = entry.value >= 0 && entry.value < 32 ? palette[entry.value] : CLASS_UNDERLINE_FALLBACK;
    }
    bool pilcrow = false;
    if (end_cell && in_document && (edit_flags & TVE_SHOW_LINE_ENDINGS)) {
      ch = 182;
      pilcrow = true;
    }
    // 4.
    int edge = 0;
    // 0 means unselected; any other result minus 1 is the index of the background colour. edge
    // asks for a thin strip instead of a full cell. Rows below the document are tested in block
    // mode alone.
    const int selected = in_document || select_mode == EDO_BLOCK_SELECT ? select_hit_test(column, line, &edge) : 0;
    // 5.
    uint32_t font_bits = attribute & TA_FS_MASK;
    int dx = 0, dy = 0;
    switch (attribute & TA_TC_MASK) {
      case TA_TC_CAPITALIZE:
      case TA_TC_UPPER: ch = to_upper(ch); break;
      case TA_TC_LOWER: ch = to_lower(ch); break;
      case TA_TC_SMALL_CAPS:
        // Lower-case letters appear as small capitals, shifted to share the baseline. Everything
        // else drops the bit and keeps its normal size. Just the drawn character changes, not the
        // document.
        if (is_lower_letter(ch)) {
          ch = to_upper(ch);
          dx = small_char_offset;
          dy = small_ascent_offset;
        } else {
          font_bits &= ~TA_TC_SMALL_CAPS;
        }
        break;
      default: break;
    }
    // 6.
    if (attribute & TA_VP_SUPER) {
      // Uses the small font whatever the case setting was. With a line height of 16, superscripts
      // rise by 4 pixels and subscripts sink by 5, on top of any small caps offset.
      font_bits |= TA_TC_SMALL_CAPS;
      dy -= line_height / 4;
    } else if (attribute & TA_VP_SUB) {
      font_bits |= TA_TC_SMALL_CAPS;
      dy += line_height / 3;
    }
    // 7.
    if (const int wanted = font_index(font_bits); wanted != current_font && fonts[wanted].get_hfont() != nullptr) {
      // Selecting a font on change alone saves a GDI call for most cells in a run of equal
      // attributes.
      SelectObject(dc, fonts[wanted].get_hfont());
      current_font = wanted;
    }
    COLORREF colour = pilcrow ? PILCROW_COLOUR : palette[colour_index];
    // 8.
    if (selected != 0) {
      const COLORREF background = focused ? colours[selected - 1] : GetSysColor(COLOR_GRAYTEXT);
      brushes.fill(x, y, x + (edge ? std::max(char_width / 4, 1) : char_width), y + line_height, background);
      // An edge strip covers a quarter of the cell, so the character keeps its own colour there.
      if (!edge) colour = focused ? colours[4] : 0xC0C0C0;
    } else if ((column == brace_match[0] && line == brace_match[1]) ||
               (column == brace_match[2] && line == brace_match[3])) {
      // brace_match holds two positions, each as column and then line. A selection takes
      // precedence over this background.
      brushes.fill(x, y, x + char_width, y + line_height, colours[3]);
    }
    // 9.
    char16_t glyph = 0;
    // A glyph of 0 draws nothing. With marks on, a tab shows its arrow in its first cell, and the
    // filler cells (8) stay blank. The inside test keeps the artificial space after the text from
    // getting a mark.
    if (edit_flags & TVE_SHOW_SPACES) {
      if (ch == u'\t' && inside) glyph = 0x2192;
      else if (ch == u' ' && inside) glyph = 0x25AB;
      else if (ch == 0xA0 && inside) glyph = 0x25AA;
      if (glyph != 0) colour = selected ? MARK_SELECTED_COLOUR : MARK_COLOUR;
      else if (ch == 8 || ch == u' ' || ch == u'\t') glyph = 0;
      else glyph = ch;
    } else if (ch == 0xA0) {
      // A non-breaking space stays visible in light grey even with marks off, so that it can be
      // told from a normal one.
      glyph = 0x25AA;
      colour = 0xC0C0C0;
    } else if (ch > 32) {
      glyph = ch;
    }
    if (glyph != 0) {
      SetTextColor(dc, colour);
      if (glyph > 255 || glyph == 182) {
        TextOutW(dc, x + dx, y + dy, &glyph, 1);
      } else {
        const char one = static_cast<char>(glyph);
        TextOutA(dc, x + dx, y + dy, &one, 1);
      }
    }
    // 10 to 14.
    if (attribute & (TA_UL_MASK | TA_LT_MASK | TA_RT_MASK | TA_DC_SPELL_ERROR) || (class_kind & 0x2))
      paint_decorations(brushes, attribute, x, y, char_width, text_height, line_height, colour, class_kind,
                        class_colour, (edit_flags & TVE_SPELL_CHECK) != 0);
    // 15.
    if (in_document && column <= length && row >= 0 && cell < row_length) map[row * row_length + cell] = selected ? 2 : 1;
  }
  // 16.
  if (old_font != nullptr) SelectObject(dc, old_font);
}

void text_view::paint_page_line(HDC dc, int line, int x, int y) {
  line_brushes brushes(dc);
  int edge = 0;
  // Column 0 decides for the whole line, as a page break is shown selected or unselected as one
  // piece.
  const int selected = select_hit_test(0, line, &edge);
  const bool focused = (window_flags & TVW_FOCUSED) != 0;
  COLORREF text_colour = 0x404040, background = 0xFFFFFF;
  if (selected != 0) {
    text_colour = focused ? colours[4] : 0xC0C0C0;
    background = focused ? colours[selected - 1] : GetSysColor(COLOR_GRAYTEXT);
    brushes.fill(x, y, client_width - 4, y + line_height + 1, background);
  }
  // A dotted line across, " ( page ) " in its middle.
  const int middle = y + line_height / 2 + 1;
  for (int dx = x; dx < client_width - 4; dx += 2) brushes.dot(dx, middle, text_colour);
  static const char16_t label[] = u"  ( page )  ";
  // Leaves out the terminating zero, which would otherwise be measured and drawn.
  const int label_length = static_cast<int>(sizeof label / sizeof label[0]) - 1;
  HGDIOBJ old = fonts[8].get_hfont() != nullptr ? SelectObject(dc, fonts[8].get_hfont()) : nullptr;
  SIZE size{};
  GetTextExtentPoint32W(dc, label, label_length, &size);
  const int centre = x + (client_width - x - 4) / 2;
  // Clears the dots behind the label, so it must come after the dotted line and before the text.
  // With x 54, a client width of 604 and a label 40 pixels wide, the centre is 327 and the cleared
  // part begins at 307.
  brushes.fill(centre - size.cx / 2, y, centre - size.cx / 2 + size.cx, y + size.cy, background);
  SetTextColor(dc, text_colour);
  TextOutW(dc, centre - size.cx / 2, y, label, label_length);
  if (old != nullptr) SelectObject(dc, old);
}

void text_view::paint_sidebar(HDC dc, int line, int y) {
  line_brushes brushes(dc);
  const int lines = line_total();
  uint16_t flags = 0;
  // Rows past the last line keep flags of 0 and don't touch the document, so they get no bars or
  // markers.
  if (line >= 0 && line < lines) document->get_line_flags(line, &flags);
  HGDIOBJ old = fonts[8].get_hfont() != nullptr ? SelectObject(dc, fonts[8].get_hfont()) : nullptr;
  // The right edge of the space still free; each part below takes its share and moves it left.
  // With a sidebar of 60 it starts at 55, falls to 51 with revisions shown, to 47 on an
  // overflowing line and to 39 with line markers.
  int e = sidebar_width - 5;
  // 1. Changed lines: yellow until saved, then green.
  if (edit_flags & TVE_SHOW_REVISIONS) {
    if (flags & (MD_LINE_FLAG_CHANGED | MD_LINE_FLAG_SAVED_CHANGE))
      brushes.fill(sidebar_width - 8, y, sidebar_width - 5, y + line_height,
                   (flags & MD_LINE_FLAG_CHANGED) ? CHANGED_BAR_COLOUR : SAVED_BAR_COLOUR);
    // Moved even on unchanged lines, so that the parts further left don't jump when a line is
    // edited.
    e = sidebar_width - 9;
  }
  // 2.
  if (flags & MD_LINE_FLAG_OVERFLOW) {
    brushes.fill(e - 3, y, e, y + line_height, OVERFLOW_BAR_COLOUR);
    e -= 4;
  }
  // 3.
  if (edit_flags & TVE_SHOW_LINE_MARKERS) {
    e -= 8;
    if (flags & 0x10) {
      const char16_t marker = 0x25BA;
      RECT clip{e, y, e + 8, y + line_height};
      SetTextColor(dc, 0xFFFFFF);
      ExtTextOutW(dc, e, y, ETO_CLIPPED, &clip, &marker, 1, nullptr);
    }
  }
  // 4. A breakpoint.
  if (flags & 0x20) {
    const char16_t squares[] = {0x25A0, 0x25A0};
    SetTextColor(dc, BREAKPOINT_COLOUR);
    TextOutW(dc, e - 16, y, squares, 2);
  }
  // 5.
  if ((edit_flags & TVE_SHOW_LINE_NUMBERS) && line <= lines) {
    const int width = line_number_field_width();
    // A field that fits is set against the left border, otherwise it ends at e and loses its left
    // part: width 24 gives 0 to 24 when e is 39, but -4 to 20 when e is 20.
    const int left = width <= e ? 0 : e - width;
    const int right = width <= e ? width : e;
    char number[16];
    // The row just below the last line is labelled instead of numbered; an empty document shows
    // this label in its first row.
    if (line == lines) std::snprintf(number, sizeof number, "end");
    else std::snprintf(number, sizeof number, "%d", line + 1);
    RECT box{left, y, right, y + line_height};
    SetTextColor(dc, LINE_NUMBER_COLOUR);
    DrawTextA(dc, number, -1, &box, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
  }
  if (old != nullptr) SelectObject(dc, old);
}
