// RTF to print image: tables on the character grid. Each row is composed at
// the top of an emptied grid, its cells side by side in the column ranges of
// their boundaries; at the row's end the cells are aligned vertically, the
// border lines drawn and the row's lines written.
#include <algorithm>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/strings/xstring_leader.h"
#include "FrameWork/Support/strings/xstring_number.h"
#include "FrameWork/Translate/conversion/rtf_print_image.h"
#include "FrameWork/Translate/conversion/rtf_print_image_words.h"

namespace {

bool rpi_blank_unit(char16_t c) { return c == u' ' || c == 0x00A0; }

}  // namespace

// Works on the cell that s.cell names, so a caller must set that first. The index and both columns
// are clamped, which keeps cells[] and the line buffer within bounds whatever twips the document
// gives.
void rtf_to_print_image::cell_columns() {
  rpi_state_s& s = state();
  const int index = std::clamp(s.cell, 0, RPI_CELL_LIMIT - 1);
  const rpi_cell_s& cell = s.cells[index];
  const int offset = twips_to_columns(s.row_offset);
  s.cell_left = std::clamp(twips_to_columns(cell.start) + offset, 0, RPI_LINE_SIZE - 1);
  s.cell_right = std::clamp(twips_to_columns(cell.end) + offset, 0, RPI_LINE_SIZE - 1);
  // A cell whose edges differ but fall in the same column is widened by one column, so that it
  // keeps some room. A cell with equal edges is left as it is.
  if (s.cell_left == s.cell_right && cell.start != cell.end) s.cell_right = std::min(s.cell_right + 1, RPI_LINE_SIZE - 1);
}

// The pending space after the paragraph before, then the grid written, so
// that the row starts on line 0 of an empty grid.
int rtf_to_print_image::flush_for_row() {
  rpi_state_s& s = state();
  if (s.line == 0 && s.space_after_pending == 0) return 0;
  if (!s.in_table && s.space_after_pending != 0) {
    int lines = twips_to_lines(s.font_size, s.space_after_pending);
    // A negative space, or one as long as the page, counts as a single line.
    if (lines < 0 || lines >= image.page_lines - 1) lines = 1;
    if (s.line + lines >= image.page_lines - 1) {
      const int old_line = s.line;
      if (const int result = flush_grid(); result < 0) return result;
      lines = std::max(old_line + lines - image.page_lines, 0);
    }
    state().line += lines;
  }
  return flush_grid();
}

// Handles \trowd. row_defined makes a repeated \trowd in the same row do nothing, so boundaries
// already gathered are kept until row_end clears the mark.
int rtf_to_print_image::row_start() {
  rpi_state_s& s = state();
  if (s.row_defined || s.nesting_level != 0) return 0;
  s.row_defined = 1;
  s.cell = s.cell_count = s.row_left = s.cell_gap = 0;
  // The flush reads in_table and space_after_pending, so both may change only after it.
  if (const int result = flush_for_row(); result < 0) return result;
  rpi_state_s& t = state();
  t.space_after_pending = 0;
  t.in_table = 1;
  t.merge_next = 0;
  t.cell_valign = 0;
  t.attributes = PI_PLAIN;
  t.font_size = 240;
  t.deleted_hidden = 0;
  t.row_align = 1;
  t.row_width_type = 0;
  t.row_offset = 0;
  return 0;
}

// Handles \intbl, also for a row that comes without \trowd. In that case cells and cell_count are
// left alone, and the row takes the boundaries of the row before.
int rtf_to_print_image::cell_paragraph() {
  if (state().nesting_level != 0) return 0;
  if (!state().in_table) {
    if (const int result = flush_for_row(); result < 0) return result;
    rpi_state_s& t = state();
    t.cell = t.merge_next = t.row_first_line = t.row_last_line = t.space_after_pending = 0;
    t.row_align = 1;
    t.row_width_type = 0;
    t.row_offset = 0;
  }
  cell_columns();
  state().in_table = 1;
  return 0;
}

// Handles \cellx, which closes one cell definition: the merge mark and borders gathered since the
// last boundary are used up here. Boundaries beyond RPI_CELL_LIMIT are dropped with one message
// for the row.
int rtf_to_print_image::cell_boundary() {
  rpi_state_s& s = state();
  if (s.nesting_level != 0) return 0;
  if (s.cell_count >= RPI_CELL_LIMIT) {
    if (!s.too_many_cells_reported) {
      s.too_many_cells_reported = 1;
      add_message(5021, RPI_CELL_LIMIT);
    }
    return 0;
  }
  // Computed in 64 bits because taking off a negative row_left can pass the 32-bit range. With
  // row_left -108 and \cellx4320 the boundary becomes 4428 and the first cell starts at 0, so the
  // row moves right but keeps its width.
  int64_t boundary = reader->parameter == RTF_NO_PARAMETER ? 0 : reader->parameter;
  if (s.row_left < 0) boundary -= s.row_left;
  rpi_cell_s& cell = s.cells[s.cell_count];
  if (s.cell_count == 0) cell.start = std::max(s.row_left, 0);
  else if (s.merge_next) cell.start = s.cells[s.cell_count - 1].start;
  else cell.start = int32_t(std::clamp<int64_t>(int64_t(s.cells[s.cell_count - 1].end) + int64_t(s.cell_gap) * s.char_width,
                                                INT32_MIN / 2, INT32_MAX / 2));
  cell.end = int32_t(std::clamp<int64_t>(boundary, INT32_MIN / 2, INT32_MAX / 2));
  if (s.merge_next) {
    // Every cell of a merged run carries the same range. After a cell 0 to 1440, a merged one with
    // boundary 2880 starts at 0 as well, and the first cell's end is moved to 2880.
    for (int n = s.cell_count - 1; n >= 0 && s.cells[n].start == cell.start; --n) s.cells[n].end = cell.end;
    s.merge_next = 0;
  }
  // Takes the border's character and clears its active mark, so the next cell doesn't inherit the
  // line. A '-' of width 60 or more is drawn as '='.
  auto border_char = [](rpi_border_s* border) -> char {
    if (!border->active) return 0;
    char draw = char(border->character & 0xFF);
    if (draw == '-' && border->width > 59) draw = '=';
    border->active = 0;
    border->spacing = 0;
    return draw;
  };
  cell.top = border_char(&s.cell_top_border);
  cell.bottom = border_char(&s.cell_bottom_border);
  cell.valign = s.cell_valign;
  ++s.cell_count;
  return 0;
}

// Handles \cell: the line still in the buffer is aligned for the cell, written, and the next cell
// made current. The order matters, since leaders and amounts are measured on the trimmed line.
int rtf_to_print_image::cell_end() {
  rpi_state_s& s = state();
  // 1.-2.
  if (!s.flowing && s.tab_pending) {
    s.column = tab_text_place(std::min(s.tab_column, s.width));
    s.flowing = 1;
    s.tab_pending = 0;
  }
  char16_t* line = line_text();
  uint32_t* words = line_words();
  image.trim_line(line, words);
  const bool left = s.alignment == 1 || s.alignment == 3;
  const bool financial = options.table_financial_mode == 1;
  int length = 0;
  while (length < RPI_LINE_SIZE && line[length]) ++length;
  // 3. A dot leader reaches the cell's right edge.
  if (financial && left) {
    int weight = 0;
    const int leader = xString::is_leader_back_fill(line, &weight);
    // With width 20, length 26 and a leader from column 12, columns 20 to 25 are cleared. If the
    // line isn't too long, dots fill columns 12 to 19 instead.
    if (length > s.width && leader >= 0) {
      for (int c = std::max(leader, s.width); c < length; ++c) line[c] = 0, words[c] = 0;
    } else if (leader >= 1 && leader <= s.width - 1) {
      for (int c = leader; c < s.width && c < RPI_LINE_SIZE - 1; ++c) line[c] = u'.', words[c] = PI_PLAIN;
    }
  }
  // 4. An amount: its currency sign kept at the left, the figures aligned on ")".
  if (financial && s.width > 0 && xString::is_currency_formatted(line) > 0) {
    int first = 0;
    while (first < length && (line[first] == u' ' || line[first] == 0x00A0)) ++first;
    char16_t sign = 0;
    uint32_t sign_word = PI_PLAIN;
    if (first < length && xString::is_currency(line[first])) {
      // The sign is lifted out before aligning, so that only the figures move; it is put back
      // afterwards with its own attributes.
      sign = line[first];
      sign_word = words[first];
      line[first] = u' ';
    }
    image.align_text(line, words, 0, s.width, 1, 0);
    image.align_text(line, words, 0, s.width, 5, u')');
    if (sign) {
      if (line[0] == u' ' && line[1] == u' ') {
        line[1] = sign;
        words[1] = sign_word;
      } else {
        // No two blank columns at the left, so the whole line moves right by one to make room for
        // the sign. The last unit is then set to 0 to keep the line ended.
        std::move_backward(line, line + RPI_LINE_SIZE - 1, line + RPI_LINE_SIZE);
        std::move_backward(words, words + RPI_LINE_SIZE - 1, words + RPI_LINE_SIZE);
        line[0] = sign;
        words[0] = sign_word;
        line[RPI_LINE_SIZE - 1] = 0;
      }
    }
  } else if (left && s.cell_decimal_tab != 0) {
    s.position = s.cell_decimal_tab;
    s.column = twips_to_columns(s.cell_decimal_tab);
    image.align_text(line, words, 0, s.column, 5, 0);
  } else if (!left && s.alignment != 0 && s.width > 0) {
    const int mode = financial && s.alignment == 2 ? 5 : s.alignment;
    image.align_text(line, words, first_text_column(line, s.align_from == -1 ? s.text_start : s.align_from), s.width,
                     mode, mode == 5 ? u')' : 0);
  }
  // 6. An amount longer than its cell ends at the cell's right edge.
  length = 0;
  while (length < RPI_LINE_SIZE && line[length]) ++length;
  // cell_left is shifted for this one write and put back even when the write fails. For a cell
  // from 30 to 40 and an amount of 13 units, 30 - (13 - 10) = 27, never below 0.
  const int saved_left = s.cell_left;
  if (s.cell_right - s.cell_left < length && !left && xString::is_currency(line) > 0)
    s.cell_left = std::max(s.cell_left - (length - (s.cell_right - s.cell_left)), 0);
  // 7.-8.
  const int written = write_line_buffer();
  state().cell_left = saved_left;
  if (written < 0) return written;
  rpi_state_s& t = state();
  ++t.line;
  // Keeps the height of the tallest cell: cells of 3 and 5 lines give 5. line then returns to 0,
  // because the next cell is set beside this one.
  t.row_last_line = std::max(t.row_last_line, t.line);
  t.line = 0;
  // 9.
  if (t.cell + 1 < t.cell_count) ++t.cell;
  // The columns must follow the new cell before any text is placed. After the last cell the index
  // stays, so a surplus \cell falls into the last cell's columns.
  cell_columns();
  rpi_state_s& u = state();
  u.paragraph_pending = 1;
  u.flowing = 1;
  u.tab_pending = 0;
  u.tab_count = 0;
  u.column = u.position = 0;
  return 0;
}

// Handles \row. Output goes in the order top border, row lines, bottom border, and the row's state
// is reset last because the borders and alignment still need it.
int rtf_to_print_image::row_end() {
  rpi_state_s& s = state();
  // 1.
  ++s.line;
  // line was raised just before, so even a row without text counts as one line.
  s.row_last_line = std::max(s.row_last_line, s.line);
  char16_t* line = line_text();
  uint32_t* words = line_words();
  std::fill(line, line + RPI_LINE_SIZE + 1, char16_t(0));
  std::fill(words, words + RPI_LINE_SIZE + 1, 0u);
  // Each cell's columns for the border lines and vertical alignment.
  auto columns_of = [&](int index, int* first, int* last) {
    // cell_columns only knows the current cell, so the index is borrowed and put back. cell_left
    // and cell_right keep the last measured cell until the reset at the end.
    const int saved = s.cell;
    s.cell = index;
    cell_columns();
    *first = s.cell_left;
    *last = s.cell_right;
    s.cell = saved;
  };
  auto draw_border = [&](bool top) {
    bool any = false;
    for (int n = 0; n < s.cell_count; ++n) {
      const char draw = top ? s.cells[n].top : s.cells[n].bottom;
      if (!draw) continue;
      int first = 0, last = 0;
      columns_of(n, &first, &last);
      // The right column is included. Where two cells share a column, the later cell's character
      // stays.
      for (int c = first; c <= last && c < RPI_LINE_SIZE - 1; ++c) {
        // The cast through uint8_t keeps a character above 127 from being widened as a negative
        // value.
        line[c] = char16_t(uint8_t(draw));
        words[c] = PI_PLAIN;
      }
      any = true;
    }
    return any;
  };
  // 2. The top border goes out ahead of the row.
  if (draw_border(true) && s.layer == 0) {
    image.trim_line(line, words);
    if (const int result = image.write_line(line, words); result < 0) return result;
  }
  std::fill(line, line + RPI_LINE_SIZE + 1, char16_t(0));
  std::fill(words, words + RPI_LINE_SIZE + 1, 0u);
  // 3. Vertical alignment, the row's lines cleaned and written.
  if (s.row_last_line > 0) {
    for (int n = 0; n < s.cell_count; ++n) {
      if (s.cells[n].valign == 0) continue;
      int first = 0, last = 0;
      columns_of(n, &first, &last);
      // last is the cell's own final column, hence last + 1 for the end of the block.
      image.align_block_vertically(s.cells[n].valign, s.row_first_line, s.row_last_line, first, last + 1);
    }
    const int rows = std::min(s.row_last_line, image.page_lines);
    for (int l = 0; l < rows; ++l) {
      char16_t* row = image.text + size_t(l) * image.page_width;
      uint32_t* row_words = image.attributes + size_t(l) * image.page_width;
      int end = image.page_width - 1;
      // Trailing blanks are dropped unless underlined, since an underlined blank shows on paper.
      while (end >= 0 && (row[end] == 0 || (rpi_blank_unit(row[end]) && !(row_words[end] & PI_UNDERLINE_MASK)))) {
        row[end] = 0;
        row_words[end] = 0;
        --end;
      }
      // Units never written are 0, which would end the line early. With text in columns 0 to 1 and
      // 10 to 11, columns 2 to 9 become spaces.
      for (int c = 0; c < end; ++c)
        if (row[c] == 0) {
          row[c] = u' ';
          row_words[c] = PI_PLAIN;
        }
    }
    if (const int result = image.write_lines(rows); result < 0) return result;
    image.clear_page();
    state().line = 0;
    state().row_last_line = 0;
  }
  // 4. The bottom border waits in the grid for the next flush.
  rpi_state_s& t = state();
  if (draw_border(false)) {
    image.trim_line(line, words);
    const int saved_left = t.cell_left;
    // The border line is already laid out in columns of the whole line, so it must be written from
    // column 0 and not from a cell's left edge.
    t.cell_left = 0;
    const int result = write_line_buffer();
    state().cell_left = saved_left;
    if (result < 0) return result;
    // The border now occupies a line of the grid, so flush_for_row finds line above 0 and writes
    // it before the next row.
    ++state().line;
  } else {
    std::fill(line, line + RPI_LINE_SIZE + 1, char16_t(0));
    std::fill(words, words + RPI_LINE_SIZE + 1, 0u);
  }
  // 5.
  rpi_state_s& u = state();
  // cells and cell_count are not reset here, which is what lets a following row without \trowd
  // reuse them.
  u.row_first_line = u.line;
  u.row_last_line = u.cell = u.cell_left = u.cell_right = 0;
  u.paragraph_pending = u.flowing = 1;
  u.tab_pending = u.in_table = u.merge_next = u.too_many_cells_reported = u.tab_count = 0;
  u.row_defined = u.space_after_pending = u.nesting_level = 0;
  u.column = u.position = 0;
  return 0;
}

// Acts on the reader's current token; a word that isn't listed falls through and returns 0. The
// row words only store values, which later words such as \cellx and \trwWidth pick up, so the
// document's order counts.
int rtf_to_print_image::table_word() {
  const rpi_words_s& w = rpi_words();
  rpi_state_s& s = state();
  const uint32_t code = reader->code;
  // \trowd passes even in deleted text, because row_start is what clears deleted_hidden for the
  // new row.
  if ((s.deleted_hidden || s.hidden) && code != w.trowd) return 0;
  const int value = reader->parameter == RTF_NO_PARAMETER ? 0 : reader->parameter;
  if (code == w.trowd) return row_start();
  if (code == w.intbl) return cell_paragraph();
  if (code == w.cellx) return cell_boundary();
  if (code == w.clmrg) s.merge_next = 1;
  else if (code == w.cell || code == w.nestcell) return cell_end();
  else if (code == w.row || code == w.nestrow) return row_end();
  else if (code == w.trleft) s.row_left = value;
  else if (code == w.trgaph) s.cell_gap = twips_to_columns(value);
  else if (code == w.trql) s.row_align = 1;
  else if (code == w.trqr) s.row_align = 2;
  else if (code == w.trqc) s.row_align = 3;
  else if (code == w.trftsWidth) s.row_width_type = value;
  else if (code == w.trwWidth) {
    // The offset is worked out at once, so the width type and row alignment must have been read
    // before. Type 2 counts in fiftieths of a percent: 2500 on a line of 9360 twips gives 50 % or
    // 4680, leaving 4680 over, and a centred row is moved by 2340.
    int64_t width = -1;
    if (s.row_width_type == 0 || s.row_width_type == 1) width = 0;
    else if (s.row_width_type == 2) width = int64_t(value / 50) * s.line_width_twips / 100;
    else if (s.row_width_type == 3) width = value;
    if (width >= 0) {
      const int64_t d = int64_t(s.line_width_twips) - width;
      if (d >= 1 && s.row_align == 2) s.row_offset = int32_t(std::min<int64_t>(d, INT32_MAX / 2));
      else if (d >= 1 && s.row_align == 3) s.row_offset = int32_t(std::min<int64_t>(d / 2, INT32_MAX / 2));
    }
  } else if (code == w.clvertalt) s.cell_valign = 0;
  else if (code == w.clvertalc) s.cell_valign = 1;
  else if (code == w.clvertalb) s.cell_valign = 2;
  else if (code == w.clvmgf) add_message(5023);
  else if (code == w.clbrdrt || code == w.clbrdrb || code == w.clbrdrl || code == w.clbrdrr) s.border_side = code;
  else if (code == w.itap) {
    s.nesting_level = value;
    // The flag bit limits the message to the first nested table.
    if (value > 1 && !(flags & 0x8)) {
      add_message(5022);
      flags |= 0x8;
    }
  } else if (code == w.nesttableprops || code == w.nonesttables) {
    // The group is read over and its state dropped.
    if (const int result = reader->skip_group(); result < 0) return result;
    // skip_group has already read the closing brace, so the group's record is dropped here, and
    // the token kind is cleared to keep that brace from being handled a second time.
    close_group_record();
    reader->kind = RTF_TOKEN_NONE;
  } else if (code == w.rtlrow) s.direction_flags |= 1u;
  return 0;
}
