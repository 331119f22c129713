// Painting the log view: the gutter with its marks, each visible line in the
// colours and styles of its characters, the text selection and the selected
// message's highlight, double-buffered through a memory bitmap kept while the
// view has the focus. The x of every drawn character goes into the
// x-position table that hit testing and the caret read.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/InfoView/pane/iv_log_proc.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/win/gdi.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Draws the view into a memory bitmap and copies it to the window in one step. paint sets up the
// buffer and hands it to paint_into, which sizes and clears the x table, fills the background and
// gutter, calls draw_line for each visible row and then adds the marks. draw_line gathers
// characters into runs and asks highlighted about each column. Row and column arithmetic must
// match hit_test and the caret code, which index the same table by x_row_length after painting.
constexpr COLORREF BLACK = 0x000000;
constexpr COLORREF SILVER = 0xC0C0C0;

void fill(HDC hdc, int left, int top, int right, int bottom, COLORREF color) {
  if (right <= left || bottom <= top) return;
  RECT r{left, top, right, bottom};
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(hdc, &r, brush);
  DeleteObject(brush);
}

// Bold adds 1 and italic 2, so bold italic is 3; fonts and the width tables are indexed in this
// order.
int font_of(uint32_t attribute) {
  if (attribute & IV_ATTR_PLAIN && !(attribute & (IV_ATTR_BOLD | IV_ATTR_ITALIC))) return 0;
  return ((attribute & IV_ATTR_BOLD) ? 1 : 0) + ((attribute & IV_ATTR_ITALIC) ? 2 : 0);
}

}  // namespace

// GDI does not delete a bitmap that is selected into a device context, so the old one goes back
// first. The handles are cleared for the next paint to build a new pair.
void iv_log_proc::free_memory_dc() {
  if (memory_dc) {
    if (memory_old_bitmap) SelectObject(memory_dc, memory_old_bitmap);
    DeleteDC(memory_dc);
  }
  if (memory_bitmap) DeleteObject(memory_bitmap);
  memory_dc = nullptr;
  memory_bitmap = nullptr;
  memory_old_bitmap = nullptr;
}

bool iv_log_proc::highlighted(int line, int column) const {
  if (select_mode == IV_SELECT_MESSAGE) return line == caret_line;
  if (select_mode != IV_SELECT_TEXT) return false;
  auto before = [](int l1, int c1, int l2, int c2) { return l1 < l2 || (l1 == l2 && c1 < c2); };
  return !before(line, column, select_start_line, select_start_column) &&
         before(line, column, select_end_line, select_end_column);
}

// One line at (x, y): characters from column 0 up to twice the right column,
// past the end blanks while a highlight goes on. Characters of one font,
// colour and highlight are drawn together; their positions come from the
// width tables, so the drawn run and the table agree.
void iv_log_proc::draw_line(HDC hdc, int line, int row, int x, int y) {
  std::vector<char> text;
  std::vector<uint32_t> attributes;
  read_line(line, &text, &attributes);
  const int length = static_cast<int>(text.size());
  const int last_column = 2 * right_column;
  int32_t* xs = x_positions.data() + static_cast<size_t>(row) * static_cast<size_t>(x_row_length);
  const bool message_line = select_mode == IV_SELECT_MESSAGE && line == caret_line;
  const bool selection_goes_on = select_mode == IV_SELECT_TEXT && line >= select_start_line && line < select_end_line;
  // One column past the text is also visited, so the end of the line gets an x: a line of 10 fills
  // columns 0 to 10. Lines the highlight runs across go on to last_column.
  const int stop = message_line || selection_goes_on ? last_column : std::min(last_column, length + 1);
  const COLORREF highlight = (state & IV_STATE_FOCUS) ? IV_HIGHLIGHT_FOCUSED : IV_HIGHLIGHT_UNFOCUSED;

  std::string run;
  int run_x = 0, run_font = -1;
  COLORREF run_color = 0;
  bool run_high = false;
  auto flush = [&](int end_x) {
    if (run.empty()) return;
    // The highlight goes first, because the text is drawn with a transparent background.
    if (run_high) fill(hdc, run_x, y, end_x, y + line_height, highlight);
    if (run.find_first_not_of(' ') != std::string::npos && end_x > partition && run_x < client_width) {
      SelectObject(hdc, fonts[run_font]);
      SetTextColor(hdc, run_high ? IV_HIGHLIGHT_TEXT : run_color);
      TextOutA(hdc, run_x, y, run.data(), static_cast<int>(run.size()));
    }
    run.clear();
  };
  for (int column = 0; column < stop && column < x_row_length; column++) {
    const bool inside = column < length;
    char c = inside ? text[static_cast<size_t>(column)] : ' ';
    const uint32_t attribute = inside ? attributes[static_cast<size_t>(column)] : IV_ATTR_PLAIN;
    if (c == 8 || c == 9) c = ' ';
    const bool high = highlighted(line, column) || (message_line && !inside);
    const int font = font_of(attribute);
    const COLORREF color = palette[attribute & IV_ATTR_COLOR_MASK];
    // The cast keeps bytes from 0x80 up from becoming negative indexes.
    const int advance = widths[font][static_cast<unsigned char>(c)];
    // Recorded before the visibility test, so columns scrolled out to either side have an x too.
    xs[column] = x;
    // Only characters that reach into the text area are drawn.
    if (x + advance <= partition || x >= client_width) {
      flush(x);
      x += advance;
      continue;
    }
    // Blanks take any run's style: they show only their highlight.
    const bool joins = !run.empty() && high == run_high && (c == ' ' || (font == run_font && color == run_color));
    if (!joins) {
      flush(x);
      run_x = x, run_font = font, run_color = color, run_high = high;
    } else if (run.find_first_not_of(' ') == std::string::npos && c != ' ') {
      run_font = font, run_color = color;
    }
    run += c;
    x += advance;
  }
  flush(x);
}

int iv_log_proc::paint_into(HDC hdc, bool erase) {
  const size_t row_length = static_cast<size_t>(std::max(2 * right_column + 1, visible_columns));
  // One row more than fits completely, for the line cut off at the bottom: a height of 205 with
  // lines of 20 gives page_lines 10 and 11 rows.
  const size_t rows = static_cast<size_t>(std::max(0, page_lines) + 1);
  x_row_length = static_cast<int>(row_length);
  if (x_positions.size() < row_length * rows) x_positions.resize(row_length * rows);
  // Zero marks a column as not drawn. The table is kept between paints, and entries from an
  // earlier one must not be read as positions.
  std::fill(x_positions.begin(), x_positions.begin() + static_cast<std::ptrdiff_t>(row_length * rows), 0);
  if (erase) {
    fill(hdc, 0, 0, client_width, client_height, background);
    if (partition) {
      fill(hdc, 0, 0, partition, client_height, IV_GUTTER_COLOR);
      fill(hdc, partition - 1, 0, partition, client_height, BLACK);
      fill(hdc, std::max(0, partition - 3), 0, partition - 1, client_height, SILVER);
    }
  }
  SetBkMode(hdc, TRANSPARENT);
  HGDIOBJ old_font = SelectObject(hdc, fonts[0]);
  const int count = line_count();
  const int text_x = partition - horizontal_offset + IV_TEXT_MARGIN;
  // The clip keeps text scrolled to the left out of the gutter; it is lifted again before the
  // marks are drawn.
  const int saved = SaveDC(hdc);
  IntersectClipRect(hdc, partition, 0, client_width, client_height);
  for (int line = top_line, row = 0; line <= bottom_line; line++, row++) {
    if (line >= count) break;
    draw_line(hdc, line, row, text_x, 2 + row * line_height);
  }
  RestoreDC(hdc, saved);
  // The marks of marked messages, in the gutter's last columns.
  for (int line = top_line, row = 0; line <= bottom_line && line < count; line++, row++) {
    uint16_t flags = 0;
    if (document->get_line_user_flags(line, &flags) < 0 || !(flags & 1)) continue;
    const int y = 2 + row * line_height;
    // The mark's box ends where column 0 begins and moves with horizontal scrolling.
    RECT clip{partition - horizontal_offset + 3, y - 2, partition - horizontal_offset + IV_TEXT_MARGIN,
              y - 2 + line_height};
    SelectObject(hdc, fonts[4]);
    SetTextColor(hdc, IV_MARK_COLOR);
    const char16_t mark = u'\u25BA';
    ExtTextOutW(hdc, clip.left, y - 2, ETO_CLIPPED, &clip, &mark, 1, nullptr);
  }
  // The fonts must not stay selected in a context that is kept, as delete_fonts deletes them.
  SelectObject(hdc, old_font);
  return 0;
}

int iv_log_proc::paint() {
  PAINTSTRUCT ps{};
  HDC hdc = BeginPaint(view, &ps);
  if (!hdc) return ERROR_WINDOWS_API;
  int rc = 0;
  // After a failed setup, later paints draw nothing and don't report it again, but BeginPaint and
  // EndPaint still run so that Windows doesn't keep asking.
  if (!(state & IV_STATE_PAINT_ERROR)) {
    if (!memory_dc) {
      memory_dc = CreateCompatibleDC(hdc);
      if (!memory_dc) {
        mb::internal("iv_log_proc::wm_paint", 1, static_cast<int>(GetLastError()));
        rc = ERROR_WINDOWS_API;
      } else {
        // Made from the window's context: a new memory context holds a monochrome bitmap, and a
        // bitmap compatible with that would be monochrome too.
        memory_bitmap = CreateCompatibleBitmap(hdc, std::max(1, client_width), std::max(1, client_height));
        if (!memory_bitmap) {
          mb::internal("iv_log_proc::wm_paint", 2, static_cast<int>(GetLastError()));
          rc = ERROR_WINDOWS_API;
        } else {
          memory_old_bitmap = SelectObject(memory_dc, memory_bitmap);
        }
      }
    }
    if (rc == 0) {
      paint_into(memory_dc, true);
      BitBlt(hdc, 0, 0, client_width, client_height, memory_dc, 0, 0, SRCCOPY);
    } else {
      state |= IV_STATE_PAINT_ERROR;
      free_memory_dc();
    }
    if (!(state & IV_STATE_FOCUS)) free_memory_dc();
  }
  EndPaint(view, &ps);
  return rc;
}
