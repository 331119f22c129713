// Drawing one printed page of a text document in twips: text pages with
// their table font and revision marks (underlines, margin bars, shading),
// code pages on a fixed-pitch grid whatever the font.
#include <algorithm>
#include <string>
#include <vector>

#include "FrameWork/Print/print/print_records.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/options/tv_print_options.h"
#include "FrameWork/TextEdit/print/tv_print.h"
#include "FrameWork/TextEdit/print/tv_print_detail.h"
#include "Platform/win/gdi.h"

using namespace win;

namespace {

// Draws one page per call into the engine's device context, taking the line and column range from
// the page entry and fetching those lines from the document. Text pages start from the table and
// revision flags stored with the page and follow the tags from there; shaded revisions need an
// extra pass over the lines before the text is drawn. Code pages cut lines into rows with the
// shared row_end. Both keep y as a positive distance down the page and negate it when drawing.
constexpr char16_t DRAW_FORM_FEED = 0x0C;
constexpr COLORREF BAR_COLOUR = 0x000080, SHADE_COLOUR = 0xB0B0F0;
// Distances in twips outward from the text area: the bar runs from 160 to 120 left of it, so it is
// 40 wide, and the shading overhangs both sides by 120.
constexpr int BAR_LEFT = 160, BAR_RIGHT = 120, SHADE_MARGIN = 120;

// A filled rectangle without an outline, from y `top` down to `bottom`
// (twips below the page's top; drawn at minus y).
void tvp_fill(HDC dc, int left, int right, int top, int bottom, COLORREF colour) {
  if (top == bottom) return;
  HBRUSH brush = CreateSolidBrush(colour);
  HGDIOBJ old_brush = SelectObject(dc, brush);
  HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
  Rectangle(dc, left, -top, right, -bottom);
  // The old objects go back first, because a brush must not be deleted while it is selected into a
  // device context.
  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
  DeleteObject(brush);
}

void tvp_underline(HDC dc, int x0, int x1, int y) {
  MoveToEx(dc, x0, y, nullptr);
  LineTo(dc, x1, y);
}

// The drawing state every page starts from, restored when the page ends.
class tvp_page_dc {
 public:
  // SaveDC runs in the initializer list, ahead of the settings in the body, so RestoreDC in the
  // destructor brings back the mapping mode, colours and alignment found here.
  tvp_page_dc(HDC dc, HFONT font) : dc_(dc), saved_(SaveDC(dc)) {
    // MM_TWIPS counts in 1/1440 inch with y growing upwards, hence the negated positions.
    SetMapMode(dc, MM_TWIPS);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    SetTextColor(dc, 0);
    // A transparent background keeps the text from wiping out the shading painted before it.
    SetBkMode(dc, TRANSPARENT);
    old_font_ = SelectObject(dc, font);
  }
  ~tvp_page_dc() {
    SelectObject(dc_, old_font_);
    RestoreDC(dc_, saved_);
  }

 private:
  HDC dc_;
  int saved_;
  HGDIOBJ old_font_ = nullptr;
};

const tv_print_option_s& tvp_draw_options(int which) { return tv_option_sets::settings().print_options[which]; }

}  // namespace

int tv_print::text_render_page(print_page_s* page) {
  if (page == nullptr || document == nullptr) return ERROR_PARAMETER;
  if (dc == nullptr || *dc == nullptr) return ERROR_CONDITION;
  HDC target = *dc;
  const tv_print_option_s& options = tvp_draw_options(tv_print_options::TEXT_PAGES);
  const bool edgar = tv_print_options::edgar_tags(options) != 0;
  const int mode = tv_print_options::revision_mode(options);
  const bool hide = tv_print_options::hide_tags(options) != 0;
  const int first = tv_page_entry::first_line(*page), last = tv_page_entry::last_line(*page);
  const uint32_t state = tv_page_entry::state(*page);
  // 1.
  bool in_table = (state & TVP_IN_TABLE) != 0 && table_font != nullptr;
  tvp_page_dc page_dc(target, in_table ? table_font : text_font);
  std::u16string text;
  // 2. The shaded stretches go under the text.
  if (mode == tv_print_options::REVISION_SHADING) {
    bool table = in_table, open = (state & TVP_IN_REVISION) != 0;
    int y = top, from = top;
    for (int line = first; line <= last; ++line) {
      const int result = tv_print_detail::read_expanded_line(document, line, &text);
      if (result < 0) return result;
      const int length = static_cast<int>(text.size());
      if (edgar && table_font != nullptr) {
        if (text_tag_test(text.data(), length, "TABLE") == 0) table = true;
        if (text_tag_test(text.data(), length, "/TABLE") == 0) table = false;
      }
      // The height has to be chosen as in the drawing pass, or the shading would drift away from
      // its lines.
      const int line_height = table ? table_height : text_height;
      // Testing the opening tag before the closing one lets a line with both be shaded for its own
      // height: with y 1440 and height 240, from 1440 to 1680.
      if (text_tag_test(text.data(), length, "R") == 0) open = true, from = y;
      if (open && text_tag_test(text.data(), length, "/R") == 0) {
        tvp_fill(target, left - SHADE_MARGIN, left + width + SHADE_MARGIN, from, y + line_height, SHADE_COLOUR);
        open = false;
      }
      y += line_height;
    }
    if (open) tvp_fill(target, left - SHADE_MARGIN, left + width + SHADE_MARGIN, from, y, SHADE_COLOUR);
  }
  // 3. - 5.
  bool in_revision = (state & TVP_IN_REVISION) != 0;
  int y = top, revision_top = top;
  HPEN pen = CreatePen(PS_SOLID, 5, 0);
  HGDIOBJ old_pen = SelectObject(target, pen);
  int line_height = in_table ? table_height : text_height;
  int width_of_character = in_table ? table_width : text_width;
  int result = 0;
  for (int line = first; line <= last; ++line) {
    result = tv_print_detail::read_expanded_line(document, line, &text);
    // Leaves by break instead of return, so that the pen is still deselected and deleted before
    // the error goes back.
    if (result < 0) break;
    const int length = static_cast<int>(text.size());
    if (edgar) {
      if (table_font != nullptr && text_tag_test(text.data(), length, "TABLE") == 0) {
        SelectObject(target, table_font);
        line_height = table_height, width_of_character = table_width;
      }
      if (table_font != nullptr && text_tag_test(text.data(), length, "/TABLE") == 0) {
        SelectObject(target, text_font);
        line_height = text_height, width_of_character = text_width;
      }
    }
    if (mode != tv_print_options::REVISION_IGNORE) {
      if (text_tag_test(text.data(), length, "R") == 0) in_revision = true, revision_top = y;
      if (in_revision && text_tag_test(text.data(), length, "/R") == 0) {
        if (mode == tv_print_options::REVISION_MARGIN)
          tvp_fill(target, left - BAR_LEFT, left - BAR_RIGHT, revision_top, y + line_height, BAR_COLOUR);
        in_revision = false;
      }
    }
    // The tags may be blanked only here, after the tests that look for them. The text keeps its
    // length.
    if (hide) text_remove_tags(text.data(), length);
    // A line that starts with a form feed prints nothing but still takes up its height.
    if (length > 0 && text[0] == DRAW_FORM_FEED) text.clear();
    if (!text.empty()) TextOutW(target, left, -y, text.data(), static_cast<int>(text.size()));
    // 4.
    if (in_revision && (mode == tv_print_options::REVISION_UNDERLINE ||
                        mode == tv_print_options::REVISION_DOUBLE_UNDERLINE)) {
      // A tenth of the height above the line's bottom: with y 1440 and height 240, base is 1656,
      // and the underlines are drawn at -1659 and, when doubled, -1679.
      const int base = y + line_height - line_height / 10;
      const int end = left + static_cast<int>(text.size()) * width_of_character;
      tvp_underline(target, left, end, -base - 3);
      if (mode == tv_print_options::REVISION_DOUBLE_UNDERLINE) tvp_underline(target, left, end, -base - 23);
    }
    y += line_height;
  }
  if (result >= 0 && in_revision && mode == tv_print_options::REVISION_MARGIN)
    tvp_fill(target, left - BAR_LEFT, left - BAR_RIGHT, revision_top, y, BAR_COLOUR);
  SelectObject(target, old_pen);
  DeleteObject(pen);
  return result < 0 ? result : 0;
}

int tv_print::code_render_page(print_page_s* page) {
  if (page == nullptr || document == nullptr) return ERROR_PARAMETER;
  if (dc == nullptr || *dc == nullptr) return ERROR_CONDITION;
  HDC target = *dc;
  const bool wrap = tv_print_options::wrap_long_lines(tvp_draw_options(tv_print_options::CODE_PAGES)) != 0;
  // A width of 10,800 twips at 120 per character gives 90 columns. Without a character width the
  // count is 0, and row_end then keeps a line in one row.
  const int columns = text_width > 0 ? width / text_width : 0;
  const int first = tv_page_entry::first_line(*page), last = tv_page_entry::last_line(*page);
  tvp_page_dc page_dc(target, text_font);
  // One advance per character keeps the grid fixed-pitch whatever the font.
  std::vector<int> advances;
  std::u16string text;
  int y = top;
  for (int line = first; line <= last; ++line) {
    const int result = tv_print_detail::read_expanded_line(document, line, &text);
    if (result < 0) return result;
    const int length = static_cast<int>(text.size());
    // The row loop below does not run for an empty line, so its blank row is counted here.
    if (length == 0) {
      y += text_height;
      continue;
    }
    // The page's first line starts at its first column, its last stops at
    // its end column.
    const int start = line == first ? tv_page_entry::first_column(*page) : 0;
    const int stop = line == last ? std::min(tv_page_entry::end_column(*page), length) : length;
    for (int at = start; at < stop;) {
      // With wrapping at 90 columns, 200 characters make the rows 0 to 90, 90 to 180 and 180 to
      // 200. Clipping to stop ends the last line where the page entry ends.
      const int end = std::min(tv_print_detail::row_end(at, length, columns, wrap), stop);
      const bool form_feed = text[static_cast<size_t>(at)] == DRAW_FORM_FEED;
      if (!form_feed) {
        advances.assign(static_cast<size_t>(end - at), text_width);
        ExtTextOutW(target, left, -y, 0, nullptr, text.data() + at, static_cast<UINT>(end - at), advances.data());
      }
      y += text_height;
      at = end;
    }
  }
  return 0;
}
