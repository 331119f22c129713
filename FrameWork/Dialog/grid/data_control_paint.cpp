// The grid's paint pass: the background, the scrolled rows and then the
// frozen rows over them (cell fills, selection and highlights, contents,
// grid lines and CSS borders), the focus rectangle, the caret outline shown
// without focus and the row marker. It owns the cell rectangle rule, the
// row paint array that maps painted rows to sheet rows, the editor's
// rectangle and the visibility test.
#include <algorithm>
#include <cstring>

#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/data_sheet_attributes.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/ui/gdi_object.h"
#include "Platform/win/gdi.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Paints the sheet area in layers and keeps the geometry that other code relies on afterwards. One
// context travels through the pass: each row is recorded in the row paint list and its cells
// filled, then a second walk over the same rows draws the lines. The cell rectangle rule reads
// that list, so the focus, caret, marker, drop-down and editor rectangles agree with what was
// painted. The list, first_scrolled_row and last_painted_row outlive the pass, and the mouse code
// looks rows up in the same list.
constexpr int SELECT_BRUSH = 1, GRID_PEN = 1, OUTLINE_PEN = 2;

}  // namespace

LRESULT data_control::non_client_paint_message(wm_packet_s*) { return ERROR_FUNCTION_NOT_SUPPORTED; }

// paint_gdi points to a local object and is valid only during paint(), so it is cleared before the
// block ends. The block also destroys that object before the fonts are released, when it can no
// longer have one in use.
LRESULT data_control::paint_message(wm_packet_s*) {
  int result = 0;
  {
    gdi_object gdi;
    gdi.set_up_for_paint(hwnd);
    paint_gdi = &gdi;
    result = paint();
    if (result < 0) state_flags |= WS_PAINT_ERROR;
    grid_flags &= ~DC_WINDOW_UPDATE_OUTSTANDING;
    paint_gdi = nullptr;
  }
  release_paint_fonts();
  return result;
}

// The row paint index of a sheet row as the last pass painted it.
int data_control::row_paint_index_of(int row) const {
  // Frozen rows come first in the list, then the scrolled ones: with 2 frozen rows and
  // first_scrolled_row 10, row 12 has index 4. The result isn't range checked; a row above the
  // scrolled part gives an index that belongs to another row or is negative.
  return row < frozen_rows ? row : frozen_rows + row - first_scrolled_row;
}

int data_control::paint() {
  if (is_paint_lockout() || is_paint_error() || !paint_gdi) return 0;
  gdi_object* gdi = paint_gdi;
  const int area_width = sheet_area.right - sheet_area.left, area_height = sheet_area.bottom - sheet_area.top;
  if (area_width <= 0 || area_height <= 0) return 0;
  gdi->set_up_paint_buffer(nullptr);
  RECT bounds{sheet_area.left, sheet_area.top, area_width, area_height};
  gdi->set_up_paint_bounding_region(&bounds);
  gdi->origin_x = gdi->origin_y = 0;

  dcp_paint_s context{};
  context.attributes = &attributes;
  RECT all{0, 0, area_width, area_height};
  gdi->fill_rect(&all, background_color);
  // The brush is set up only when something is selected, which is enough because paint_row uses it
  // only for selected cells.
  if (!selection.empty()) gdi->set_brush(has_focus() ? select_back_color : select_back_color_inactive, SELECT_BRUSH);
  mrt_reset();

  // Frozen rows are painted by their own loop, so the scrolled part must not start among them.
  if (viewport.top_row < frozen_rows) viewport.top_row = frozen_rows;
  // Subtracting the first column's position from all others puts that column at 0 in the area.
  context.origin_x = sheet->has_column_array() && !sheet->column_store().empty() ? sheet->column_store()[0].x_position : 1;
  // Rows are painted somewhat past the bottom edge: an area of 400 has a limit of 500, one of 2000
  // a limit of 2200.
  const int limit = area_height + std::max(100, area_height / 10);

  // Scrolled rows, then their borders over the same rows.
  first_scrolled_row = std::max(viewport.top_row, frozen_rows);
  // Runs a step over the scrolled rows. It resets row, index, y and selection cursor each time, so
  // the fill walk and the border walk see the same rows at the same places. Borders need a second
  // walk because a row's fill would cover the bottom line of the row above.
  auto scrolled = [&](auto&& step) -> int {
    int y = frozen_height;
    context.row_paint_index = frozen_rows;
    context.row = first_scrolled_row;
    context.base_row = first_scrolled_row;
    context.select_scan = 0;
    for (; context.row < sheet->row_count; ++context.row_paint_index, ++context.row) {
      int result = step(&y);
      if (result < 0) return result;
      if (y > limit) {
        // Moves on before leaving, so context.row is one past the last row handled, just as when
        // the loop runs out of rows.
        ++context.row_paint_index, ++context.row;
        break;
      }
    }
    return 0;
  };
  int result = scrolled([&](int* y) { return paint_row(&context, y); });
  if (result < 0) return result;
  // This is an exclusive end. It has to be stored now, because the frozen rows below reuse
  // context.row.
  last_painted_row = context.row;
  // Drops the spare entry paint_row adds and rows left from a longer pass. translate_position
  // falls back to the last entry, so a stale tail would give it a wrong row.
  if (row_paint_list_made) row_paint_list.resize(static_cast<size_t>(std::max(context.row_paint_index, 0)));
  gdi->set_pen(grid_color, PS_SOLID, 1, GRID_PEN);
  draw_border_line_s line{};
  line.gdi = gdi;
  line.minimum = 1;
  if ((result = scrolled([&](int* y) { return paint_borders(&context, &line, y); })) < 0) return result;

  // Frozen rows cover the scrolled ones.
  if (frozen_rows > 0) {
    context.base_row = context.base_y = 0;
    // The cursor only moves forward and now stands among the scrolled rows, so it goes back to the
    // start for the frozen rows.
    context.select_scan = 0;
    int y = 0;
    for (context.row = 0, context.row_paint_index = 0; context.row < frozen_rows && context.row < sheet->row_count;
         ++context.row, ++context.row_paint_index) {
      if ((result = paint_row(&context, &y)) < 0) return result;
      if (y > limit) break;
    }
    y = 0;
    for (context.row = 0, context.row_paint_index = 0; context.row < frozen_rows && context.row < sheet->row_count;
         ++context.row, ++context.row_paint_index)
      if ((result = paint_borders(&context, &line, &y)) < 0) return result;
  }

  // A frozen row counts as visible whenever it exists; any other must lie between the top row and
  // the end of the last pass.
  auto caret_visible = [&] {
    if (caret_row < frozen_rows) return caret_row >= 0 && caret_row < sheet->row_count;
    return caret_row >= viewport.top_row && caret_row < last_painted_row;
  };
  // Uses a context of its own, since the shared one holds whatever cell was painted last. The cell
  // record is needed for its spans, so a merged caret cell gets its full rectangle.
  auto caret_rect = [&](RECT* rect) {
    dcp_paint_s at{};
    at.row = caret_row;
    at.column = caret_column;
    at.origin_x = context.origin_x;
    at.base_row = caret_row < frozen_rows ? 0 : first_scrolled_row;
    at.row_paint_index = row_paint_index_of(caret_row);
    sheet->get_cell_record(caret_row, caret_column, &at.cell);
    paint_get_cell_rect(&at, rect);
  };

  // The focus rectangle.
  const uint32_t mode = select_mode & 3;
  if (has_focus() && caret_column != -1 && caret_visible() && sheet->row_count > 0) {
    RECT focus{};
    if (mode == DCC_SELECT_MODE_ROW) {
      int index = row_paint_index_of(caret_row);
      if (row_paint_list_made && index >= 0 && index < static_cast<int>(row_paint_list.size())) {
        // One pixel lower than the row, which leaves the grid line at its top free.
        focus.top = row_paint_list[index].y + 1;
        focus.bottom = row_paint_list[index].y + row_height(caret_row);
      } else {
        int y = (caret_row - viewport.top_row) * sheet->default_row_height;
        if (caret_row >= frozen_rows) y -= frozen_height;
        focus.top = y + 1;
        focus.bottom = y + sheet->default_row_height;
      }
      focus.left = 0;
      focus.right = area_width;
    } else if (mode == DCC_SELECT_MODE_COLUMN) {
      focus.top = 0;
      focus.bottom = area_height;
      // A sheet whose only column is in view takes the other branch and gets a frame as wide as
      // the client area.
      if (sheet->has_column_array() && caret_column < static_cast<int>(sheet->column_store().size()) &&
          !(sheet->column_count == 1 && viewport.first_column == 0)) {
        const ds_column_s& column = sheet->column_store()[static_cast<size_t>(caret_column)];
        focus.left = column.x_position - viewport.h_position - context.origin_x;
        // The 2 is the same gap per column that paint_get_cell_rect adds.
        focus.right = focus.left + column.width + 2;
      } else {
        focus.left = 1 - viewport.h_position;
        focus.right = client_width - 1;
      }
    } else {
      caret_rect(&focus);
      ++focus.top;
      ++focus.left;
    }
    if (in_dialog() && !(grid_mode & DCC_GRID_HORIZONTAL)) --focus.top;
    gdi->draw_focus_rectangle(&focus);
  }

  // The caret's outline while the grid lacks the focus.
  if ((grid_flags & DC_HIGHLIGHTING_RECT) && !has_focus() && (mode == DCC_SELECT_MODE_CELL || mode == DCC_SELECT_MODE_NONE) &&
      selection.empty() && caret_visible() && sheet->row_count > 0) {
    RECT r{};
    caret_rect(&r);
    // Drawn one pixel inside the cell, so the outline doesn't overwrite the grid lines.
    ++r.left, ++r.top, --r.right, --r.bottom;
    gdi->set_pen(caret_color_inactive, PS_SOLID, 1, OUTLINE_PEN);
    gdi->move_to(r.left, r.top);
    gdi->line_to(r.right, r.top);
    gdi->line_to(r.right, r.bottom);
    gdi->line_to(r.left, r.bottom);
    gdi->line_to(r.left, r.top);
  }

  // The row marker.
  if (marked_row != -1 && marked_row >= first_scrolled_row && marked_row < last_painted_row) {
    // The cell record stays zeroed, so no span counts and the marker is one row high even on a
    // merged cell. Frozen rows get no marker, as the test above starts at the first scrolled row.
    dcp_paint_s at{};
    at.row = marked_row;
    at.column = 0;
    at.origin_x = context.origin_x;
    at.base_row = first_scrolled_row;
    at.row_paint_index = row_paint_index_of(marked_row);
    RECT r{};
    paint_get_cell_rect(&at, &r);
    r.top += 1;
    r.bottom -= 1;
    r.left = 1;
    r.right = area_width - row_legend_width - 1;
    gdi->set_pen(marker_color, PS_SOLID, 1, OUTLINE_PEN);
    // Style 0 frames the row; any other style draws a line along its top edge with an arrow head
    // at the left end.
    if (marker_style == 0) {
      gdi->move_to(r.left, r.top);
      gdi->line_to(r.right, r.top);
      gdi->line_to(r.right, r.bottom);
      gdi->line_to(r.left, r.bottom);
      gdi->line_to(r.left, r.top);
    } else {
      gdi->move_to(r.left, r.top);
      gdi->line_to(r.right, r.top);
      // A triangle pointing right, centred on the line: with the top at 50 its corners lie at
      // heights 46, 50 and 54.
      POINT head[4] = {{r.left, r.top - 4}, {r.left + 4, r.top}, {r.left, r.top + 4}, {r.left, r.top - 4}};
      gdi->fill_poly(head, 3, marker_color, PS_SOLID, 1);
    }
  }

  // The open drop-down, over the cell and the rows below it.
  if (drop_column != -1 && drop_row != -1 && has_focus() && sheet->is_in_sheet_scope(drop_row, drop_column)) {
    dcp_paint_s at{};
    at.row = drop_row;
    at.column = drop_column;
    at.origin_x = context.origin_x;
    at.base_row = drop_row < frozen_rows ? 0 : first_scrolled_row;
    at.row_paint_index = row_paint_index_of(drop_row);
    sheet->get_cell_record(drop_row, drop_column, &at.cell);
    // A style index beyond the table is cut to the last style; with no styles at all the pointer
    // is null.
    at.style = sheet->styles.empty() ? nullptr
               : &sheet->styles[std::min<size_t>(at.cell.style_index, sheet->styles.size() - 1)];
    paint_get_cell_rect(&at, &at.rect);
    if ((result = paint_combo_box(&at)) < 0) return result;
  }

  delete context.field_reader;
  return 0;
}

// Records the row, then paints its cells from left to right and moves y down by the row's height.
int data_control::paint_row(dcp_paint_s* c, int* y) {
  gdi_object* gdi = paint_gdi;
  const int row = c->row;
  if (row_paint_list_made) {
    if (static_cast<int>(row_paint_list.size()) < c->row_paint_index + 2)
      row_paint_list.resize(static_cast<size_t>(c->row_paint_index) + 2);
    // The entry is written before the hidden test below, so hidden rows have one too. That keeps
    // list index and row number in step, which row_paint_index_of counts on. A hidden row doesn't
    // advance y.
    dc_row_paint_s& entry = row_paint_list[static_cast<size_t>(c->row_paint_index)];
    entry.flags = sheet->has_row_array() && row < static_cast<int>(sheet->row_store().size())
                      ? sheet->row_store()[static_cast<size_t>(row)].flags
                      : 0;
    entry.row = row;
    entry.y = *y;
    entry.height = row_height(row);
  }
  if (sheet->is_row_hidden(row)) return 0;
  viewport.last_column = sheet->column_count;
  const bool row_disabled = sheet->is_row_disabled(row) != 0;
  const uint32_t mode = select_mode & 3;
  for (int column = c->first_column; column <= viewport.last_column && column < sheet->column_count; ++column) {
    if (sheet->is_column_hidden(column)) continue;
    c->column = column;
    sheet->get_cell_record(row, column, &c->cell);
    // One attributes object serves all cells, so a cell without a string of its own must reset it
    // or it would be painted with those of the cell before.
    if (c->cell.attributes && *c->cell.attributes) attributes.set_attribute_string(c->cell.attributes);
    else attributes.reset();
    // Non-cells lie under a merged span and are covered by the rectangle of the cell that owns it.
    if (c->cell.flags & (DS_CF_HIDDEN | DS_CF_NON_CELL)) continue;
    c->disabled = (c->cell.flags & DS_CF_DISABLED) || row_disabled ? DS_CF_DISABLED : 0;
    c->selected = 0;
    if (!selection.empty()) {
      if (mode == DCC_SELECT_MODE_ROW) {
        for (const ds_select_s& s : selection)
          if (s.row == row) c->selected = 1;
      } else if (mode == DCC_SELECT_MODE_COLUMN) {
        for (const ds_select_s& s : selection)
          if (s.column == column) c->selected = 1;
      } else if (mode == DCC_SELECT_MODE_CELL) {
        // One cursor serves the whole walk instead of a search per cell. With (2, 1), (2, 3) and
        // (4, 0) selected, reaching cell (3, 0) moves it on to (4, 0). This works only if the list
        // is sorted by row, then column.
        auto before = [&](const ds_select_s& s) { return s.row < row || (s.row == row && s.column < column); };
        while (c->select_scan < static_cast<int>(selection.size()) && before(selection[c->select_scan])) ++c->select_scan;
        if (c->select_scan < static_cast<int>(selection.size())) {
          const ds_select_s& s = selection[c->select_scan];
          // The cell being edited isn't shown as selected.
          bool edited = edit_window && row == edit_row && column == edit_column;
          if (s.row == row && s.column == column && !edited) c->selected = 1;
        }
      }
    }
    RECT r{};
    paint_get_cell_rect(c, &r);
    // A cell wholly left of the view is skipped, but one whose span reaches into it is painted.
    // Past the right edge the row can stop, as columns run from left to right.
    if (r.right < 0) continue;
    if (r.left > client_width) break;
    c->rect = r;
    if (c->selected) {
      RECT fill = r;
      if (in_dialog()) ++fill.right;
      gdi->fill_rect(&fill, SELECT_BRUSH);
    } else {
      const ds_style_s* style = sheet->styles.empty() ? nullptr
                                : &sheet->styles[std::min<size_t>(c->cell.style_index, sheet->styles.size() - 1)];
      // The disabled colour wins over the style's. A highlight from 1 to 15 replaces the style's
      // colour but not the disabled one, and a selected cell never gets here.
      COLORREF color = c->disabled ? disabled_back_color : style ? style->background_color : gdi_object::NO_COLOR;
      int highlight = static_cast<int>((c->cell.flags >> DS_CF_HIGHLIGHT_SHIFT) & 0xF);
      if ((grid_flags & DC_BACKGROUND_HIGHLIGHT_ENABLED) && highlight != 0 && !c->disabled)
        color = highlight_colors[highlight];
      // NO_COLOR is tested as a bit; with it set, the background filled at the start shows
      // through.
      if (!(color & gdi_object::NO_COLOR)) {
        // The caret cell is filled slightly smaller while the grid has the focus, which leaves a
        // rim for the focus rectangle.
        RECT fill = r;
        if (has_focus() && row == caret_row && column == caret_column)
          fill = RECT{r.left + 2, r.top + 2, r.right - 1, r.bottom - 1};
        gdi->fill_rect(&fill, color);
      }
    }
    // The contents get a smaller rectangle than the fill, clear of the grid lines. This must come
    // after the fill, which covers the full cell.
    c->rect.top += 1;
    c->rect.bottom -= 1;
    if (!sheet->has_column_array()) {
      c->rect.left += 1;
      c->rect.right -= 1;
    }
    c->style = sheet->styles.empty() ? nullptr
               : &sheet->styles[std::min<size_t>(c->cell.style_index, sheet->styles.size() - 1)];
    int result = paint_cell(c);
    if (result < 0) return result;
  }
  *y += (row_paint_list_made && sheet->has_row_array()) ? row_height(row) : sheet->default_row_height;
  return 0;
}

// Skips the same rows and columns as paint_row and advances y in the same way. If the two differ,
// lines land beside their cells.
int data_control::paint_borders(dcp_paint_s* c, draw_border_line_s* line, int* y) {
  gdi_object* gdi = paint_gdi;
  const int row = c->row;
  if (sheet->is_row_hidden(row)) return 0;
  for (int column = c->first_column; column <= viewport.last_column && column < sheet->column_count; ++column) {
    if (sheet->is_column_hidden(column)) continue;
    c->column = column;
    sheet->get_cell_record(row, column, &c->cell);
    if (c->cell.flags & (DS_CF_HIDDEN | DS_CF_NON_CELL)) continue;
    RECT r{};
    paint_get_cell_rect(c, &r);
    if (r.right < 0) continue;
    if (r.left > client_width) break;
    const ds_style_s* style = sheet->styles.empty() ? nullptr
                              : &sheet->styles[std::min<size_t>(c->cell.style_index, sheet->styles.size() - 1)];
    const ds_border_s* sides[4] = {nullptr, nullptr, nullptr, nullptr};
    int widths[4] = {0, 0, 0, 0};
    if (style) {
      // The order top, right, bottom, left also sets the case numbers and the flag bits below.
      const ds_border_s* all[4] = {&style->border_top, &style->border_right, &style->border_bottom, &style->border_left};
      for (int i = 0; i < 4; ++i) {
        sides[i] = all[i];
        widths[i] = style->border_width_twips[i];
      }
    }
    // Adds the end pixel to a side's length, but an empty rectangle keeps length 0.
    const int across = r.right - r.left + (r.right != r.left ? 1 : 0);
    const int down = r.bottom - r.top + (r.bottom != r.top ? 1 : 0);
    for (int side = 0; side < 4; ++side) {
      if (sides[side] && widths[side] != 0) {
        // Twips to pixels at 96 per inch: 1440 / 96 = 15, so a width of 30 gives 2 pixels.
        const int pixels = widths[side] / 15;
        line->color = sides[side]->colour;
        line->style = static_cast<int16_t>(sides[side]->style & 0xFF);
        line->width = static_cast<int16_t>(pixels);
        switch (side) {
          case 0: line->x = r.left, line->y = r.top, line->rect_width = across, line->rect_height = pixels; break;
          case 1: line->x = r.right + 1, line->y = r.top, line->rect_width = pixels, line->rect_height = down; break;
          case 2: line->x = r.left, line->y = r.bottom + 1, line->rect_width = across, line->rect_height = pixels; break;
          default: line->x = r.left, line->y = r.top, line->rect_width = pixels, line->rect_height = down; break;
        }
        // One bit per side: top 1, right 2, bottom 4, left 8. The styled border then takes the
        // place of the grid line on that side.
        line->flags = 1u << side;
        control_support::draw_border_line(line);
        continue;
      }
      // Selected again for each side, since a styled border drawn in between may have used another
      // pen.
      gdi->set_pen(GRID_PEN);
      const bool horizontal = (grid_mode & DCC_GRID_HORIZONTAL) != 0, vertical = (grid_mode & DCC_GRID_VERTICAL) != 0;
      switch (side) {
        case 0:
          // Only the first row of a band draws a top line; the others have the bottom line of the
          // row above. In the same way, only column 0 draws a left line, and only while the sheet
          // isn't scrolled sideways.
          if (horizontal && row == c->base_row) gdi->line(r.left, r.top, r.right + 1, r.top);
          break;
        case 1:
          if (vertical) gdi->line(r.right, r.bottom, r.right, r.top);
          break;
        case 2:
          if (horizontal) gdi->line(r.left, r.bottom, r.right, r.bottom);
          break;
        default:
          if (vertical && column == 0 && viewport.h_position == 0) gdi->line(r.left, r.top, r.left, r.bottom);
          break;
      }
    }
  }
  *y += (row_paint_list_made && sheet->has_row_array()) ? row_height(row) : sheet->default_row_height;
  return 0;
}

// Gives a rectangle relative to the sheet area. The caller must have set row, column,
// row_paint_index, base_row and origin_x, and the cell record if spans are to count.
int data_control::paint_get_cell_rect(dcp_paint_s* c, RECT* rect) {
  const int span_down = c->cell.span_down, span_across = c->cell.span_across;
  const int index = c->row_paint_index;
  if (row_paint_list_made && index >= 0 && index < static_cast<int>(row_paint_list.size())) {
    rect->top = row_paint_list[static_cast<size_t>(index)].y;
    int bottom = rect->top;
    // Adds up the rows of the span: y = 40 with heights 20 and 30 and span_down 1 gives 40 to 90.
    // Rows past the end of the list are measured with row_height.
    for (int i = 0; i <= span_down; ++i) {
      int at = index + i;
      bottom += at < static_cast<int>(row_paint_list.size()) ? row_paint_list[static_cast<size_t>(at)].height
                                                             : row_height(c->row + i);
    }
    rect->bottom = bottom;
  } else {
    // Without an entry, the row is placed by counting default heights from base_row.
    rect->top = (c->row - c->base_row) * sheet->default_row_height;
    rect->bottom = rect->top + sheet->default_row_height;
  }
  if (!sheet->has_column_array()) {
    // Without a column array the sheet is a single column that reaches to the client edge.
    rect->left = -viewport.h_position;
    rect->right = client_width;
    return 0;
  }
  const std::vector<ds_column_s>& columns = sheet->column_store();
  if (c->column < 0 || c->column >= static_cast<int>(columns.size())) {
    // An unknown column gives a rectangle of no width, not an error.
    rect->left = rect->right = 0;
    return 0;
  }
  rect->left = columns[static_cast<size_t>(c->column)].x_position - c->origin_x - viewport.h_position;
  int right = rect->left;
  // Each column takes its width plus 2 pixels, and a hidden one inside the span adds nothing.
  // Widths 50 and 30 with span_across 1 give 52 + 32 = 84.
  for (int i = 0; i <= span_across && c->column + i < static_cast<int>(columns.size()); ++i) {
    const ds_column_s& column = columns[static_cast<size_t>(c->column + i)];
    if (column.flags & DS_CC_HIDDEN) continue;
    right += column.width + 2;
  }
  rect->right = right;
  return 0;
}

int data_control::get_cell_edit_rect(int row, int column, RECT* rect, int inset) {
  if (!rect) return ERROR_PARAMETER | 3;
  // A cell scrolled out of view has no rectangle and gives ERROR_EOD. Frozen rows are exempt from
  // the test, the column part included.
  if (row >= frozen_rows && (row < viewport.top_row || row > last_painted_row || column < viewport.first_column ||
                             column > viewport.last_column))
    return ERROR_EOD;
  dcp_paint_s c{};
  int result = sheet->get_cell_record(row, column, &c.cell);
  if (result < 0) return result;
  c.row = row;
  c.column = column;
  c.row_paint_index = row_paint_index_of(row);
  c.base_row = first_scrolled_row;
  c.origin_x = sheet->has_column_array() && !sheet->column_store().empty() ? sheet->column_store()[0].x_position : 1;
  paint_get_cell_rect(&c, rect);
  // Moves the rectangle from sheet-area to client coordinates, which click_single relies on when
  // it compares it with the click point.
  rect->left += sheet_area.left;
  rect->right += sheet_area.left;
  rect->top += sheet_area.top;
  rect->bottom += sheet_area.top;
  if (inset) ++rect->left, ++rect->top, --rect->right, --rect->bottom;
  return 0;
}

// Rebuilds the scrolled entries without painting, starting at first_scrolled_row, which must be
// current. Entries of frozen rows are left as they were, and nothing happens when the list isn't
// in use.
int data_control::build_row_paint_array() {
  if (!row_paint_list_made) return 0;
  int y = 0, index = frozen_rows, row = first_scrolled_row;
  const int bottom = sheet_area.bottom - sheet_area.top - frozen_height;
  for (; row < sheet->row_count; ++row) {
    if (static_cast<int>(row_paint_list.size()) < index + 1) row_paint_list.resize(static_cast<size_t>(index) + 1);
    dc_row_paint_s& entry = row_paint_list[static_cast<size_t>(index++)];
    entry.row = row;
    entry.y = y;
    entry.height = row_height(row);
    if (y > bottom) break;
    y += entry.height;
  }
  // Cuts off entries of an earlier, longer list.
  row_paint_list.resize(static_cast<size_t>(index));
  last_painted_row = row;
  return 0;
}

// A row or column of -1 stands for the caret's. In the result bits, 2 means the row fits entirely
// and 1 the column; both are needed for a return of 1.
int data_control::is_cell_visible(int row, int column, int* parts) {
  if (row == -1) row = caret_row;
  if (column == -1) column = caret_column;
  int bits = 3;
  const int view = view_height - frozen_height;
  if (sheet->has_row_array()) {
    // The row must fit whole: with a position of 100 and a view of 300, a row at 380 of height 30
    // ends at 410, past 400, and loses its bit.
    int top = row_top(row);
    if (top < viewport.v_position || top + row_height(row) > viewport.v_position + view) bits &= ~2;
  } else if (row < viewport.top_row || row >= viewport.top_row + view / std::max(sheet->default_row_height, 1)) {
    bits &= ~2;
  }
  // With no column array, or a column outside it, the column bit stays set.
  if (sheet->has_column_array() && column >= 0 && column < static_cast<int>(sheet->column_store().size())) {
    const ds_column_s& c = sheet->column_store()[static_cast<size_t>(column)];
    if (c.x_position < viewport.h_position || c.x_position + c.width > viewport.h_position + view_width) bits &= ~1;
  }
  if (parts) *parts = bits;
  return bits == 3 ? 1 : 0;
}
