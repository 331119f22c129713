// The view's fonts and the metrics of its character cells, and the display
// options it takes from the option set of its document's file type.
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "Platform/win/gdi.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Used by create_fonts when the view has no face name yet, that is, when font_face is still empty.
constexpr const char* DEFAULT_FACE = "Courier New";
constexpr int SMALLEST_SIZE = 40;
constexpr int DEFAULT_SIZE = 80;

struct font_row {
  const char* face;  // null: the view's face
  bool small, bold, italic;
  BYTE pitch, charset;
  int step;  // the step an internal-error report names
};

// The first eight rows must stay in this order, since font_index in the painting code computes the
// row as bold 1 + italic 2 + small 4; small bold italic is therefore row 7. Row 8 draws the page
// label and the sidebar text. create_fonts also measures rows 0 and 4 as the normal and the small
// plain font.
constexpr font_row font_table[TV_FONT_COUNT] = {
    {nullptr, false, false, false, FIXED_PITCH, ANSI_CHARSET, 1},
    {nullptr, false, true, false, FIXED_PITCH, ANSI_CHARSET, 2},
    {nullptr, false, false, true, FIXED_PITCH, ANSI_CHARSET, 3},
    {nullptr, false, true, true, FIXED_PITCH, ANSI_CHARSET, 4},
    {nullptr, true, false, false, FIXED_PITCH, ANSI_CHARSET, 1},
    {nullptr, true, true, false, FIXED_PITCH, ANSI_CHARSET, 2},
    {nullptr, true, false, true, FIXED_PITCH, ANSI_CHARSET, 3},
    {nullptr, true, true, true, FIXED_PITCH, ANSI_CHARSET, 4},
    {"Arial Narrow", false, false, false, DEFAULT_PITCH, ANSI_CHARSET, 9},
    {"Wingdings", false, false, false, DEFAULT_PITCH, DEFAULT_CHARSET, 10},
};

}  // namespace

// Deletes the fonts first, whatever the size, so -1 serves as a plain cleanup. A positive size
// becomes the view's size, while 0 rebuilds the fonts from the face and size already stored.
int text_view::create_fonts(int size) {
  // 1.
  for (font_obj& font : fonts) font.cleanup();
  if (size == -1) return 0;
  // 2.
  if (size > 0) font_size = size;
  if (font_face[0] == 0) std::snprintf(font_face, sizeof font_face, "%s", DEFAULT_FACE);
  if (font_size < SMALLEST_SIZE) font_size = DEFAULT_SIZE;
  // 3. h is the character height in pixels, negated; s a quarter smaller.
  const LONG height = 2 - (font_size * 17) / 100;
  // Size 80 gives 2 - 13 = -11 and a small height of -11 + 2 = -9; size 100 gives -15 and -12. GDI
  // reads a negative lfHeight as a character height without the internal leading.
  const LONG small_height = height + (height / -4);
  for (int i = 0; i < TV_FONT_COUNT; ++i) {
    const font_row& row = font_table[i];
    LOGFONTA description{};
    description.lfHeight = row.small ? small_height : height;
    description.lfWeight = row.bold ? FW_BOLD : FW_NORMAL;
    description.lfItalic = row.italic ? 1 : 0;
    description.lfCharSet = row.charset;
    description.lfPitchAndFamily = row.pitch;
    std::snprintf(description.lfFaceName, sizeof description.lfFaceName, "%s", row.face ? row.face : font_face);
    const int result = fonts[i].create_font(&description);
    if (result < 0) {
      mb::internal("create_fonts", row.step, result);
      return ERROR_WINDOWS_API | (result & 0xFFFF);
    }
  }
  // 4, 5. The metrics of fonts 0 and 4.
  HDC dc = GetDC(own_window);
  if (dc == nullptr) return ERROR_WINDOWS_API;
  TEXTMETRICA normal{}, small{};
  HGDIOBJ old = SelectObject(dc, fonts[0].get_hfont());
  const BOOL measured = GetTextMetricsA(dc, &normal);
  // Both fonts are measured in one DC, and the old font goes back before the DC is released, so
  // that none of the view's fonts stays selected there.
  SelectObject(dc, fonts[4].get_hfont());
  const BOOL small_measured = GetTextMetricsA(dc, &small);
  SelectObject(dc, old);
  ReleaseDC(own_window, dc);
  // Checked before the cell metrics are written: a failed measurement keeps the earlier ones, and
  // the divisions below can't meet a zero divisor.
  if (!measured || !small_measured || normal.tmHeight <= 0 || normal.tmAveCharWidth <= 0) return ERROR_WINDOWS_API;
  text_height = normal.tmHeight;
  line_height = normal.tmHeight + normal.tmExternalLeading;
  char_width = normal.tmAveCharWidth;
  // Rounded down, so a line cut off by the bottom edge isn't counted; wm_paint draws extra rows
  // for it.
  visible_lines = client_height / line_height;
  view_area.bottom_line = view_area.top_line + visible_lines;
  const int text_width = client_width - sidebar_width - 4;
  visible_columns = (text_width > 0 ? text_width : 0) / char_width;
  view_area.right_column = view_area.left_column + visible_columns;
  // These offsets put a small capital on the baseline of the normal text and centre it in its
  // cell: ascents 12 and 9 give 3, widths 8 and 6 give 1.
  small_ascent_offset = normal.tmAscent - small.tmAscent;
  small_char_offset = (char_width - small.tmAveCharWidth) / 2;
  return 0;
}

int text_view::apply_display_options(int option_set) {
  // 1.
  if (option_set == -1) {
    option_set = 0;
    const tv_options& settings = tv_option_sets::settings();
    const int count = tv_option_sets::count(settings.sets);
    // The first set with the document's file type wins; set 0 remains if none matches or there is
    // no document.
    for (int i = 0; i < count && document != nullptr; ++i)
      if (settings.sets[i].file_type_code == static_cast<int32_t>(document->file_type)) {
        option_set = i;
        break;
      }
  }
  tv_option_set_s set{};
  if (tv_options::get_option_set(option_set, &set) < 0) return 0;
  // 2.
  sidebar_width = set.display_side_bar_on_open ? TV_DEFAULT_SIDEBAR : 0;
  // 3.
  struct switch_bit {
    int32_t on;
    uint32_t bit;
  } switches[] = {
      {set.show_line_numbers, TVE_SHOW_LINE_NUMBERS}, {set.show_revision_markings, TVE_SHOW_REVISIONS},
      {set.show_display_guides, TVE_SHOW_GUIDES},     {set.show_spaces_and_tabs, TVE_SHOW_SPACES},
      {set.show_line_endings, TVE_SHOW_LINE_ENDINGS}, {set.show_spelling_errors, TVE_SPELL_CHECK},
      {set.display_caret_highlighting, TVE_CARET_HIGHLIGHT}, {set.color_code_tags, TVE_COLOR_CODE},
  };
  // Each option sets or clears its own bit, so the other edit flags keep their state.
  for (const switch_bit& s : switches) edit_flags = s.on ? (edit_flags | s.bit) : (edit_flags & ~s.bit);
  // 4.
  if (set.edit_font_name[0] != 0) std::snprintf(font_face, sizeof font_face, "%.63s", set.edit_font_name);
  // 5.
  font_size = static_cast<int32_t>((static_cast<uint32_t>(set.edit_font_size) & 0xFFFFF) / 10);
  // 6.
  create_fonts(0);
  return 0;
}
