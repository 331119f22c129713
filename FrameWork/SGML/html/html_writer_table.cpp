// The HTML writer's tables: managed tables, whose cells collect styled text
// in a data sheet that exports the whole table when it is completed, and
// direct tables written tag by tag, nested up to seven deep.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_style.h"
#include "FrameWork/SGML/html/html_writer.h"
#include "FrameWork/SGML/html/html_writer_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/data_sheet_exchange.h"
#include "FrameWork/Support/strings/xstring_measure.h"
#include "FrameWork/Support/ui/color_palette.h"

namespace {

// Builds tables in two separate ways. A managed table runs from table_begin to table_complete:
// table_cell_begin empties the shared paragraph, the cell's styled text gathers there, and
// table_cell_complete codes it into the sheet, so cells may be filled out of order. A direct table
// composes a tag in the shared element, adds the preset classes and styles, and writes it at once.
// There levels[table_depth - 1] remembers whether the innermost table has a row and a cell open;
// calls nest as table, row, cell, and opening a row or cell first closes an open one of the same
// kind.
constexpr int CELL_TEXT_LIMIT = 2097151;
constexpr int SET_STYLE_SIZE = 280;

// The fields of a data-sheet style request the writer fills.
constexpr uint32_t MASK_BOLD = 0x1, MASK_ITALIC = 0x2, MASK_STRIKE = 0x4, MASK_UNDERLINE = 0x700,
                   MASK_FONT_NAME = 0x10000, MASK_FONT_SIZE = 0x20000, MASK_TEXT_COLOR = 0x40000,
                   MASK_BACKGROUND = 0x80000, MASK_BORDER_TOP = 0x100000, MASK_HORIZONTAL = 0x1000000,
                   MASK_VERTICAL = 0x2000000, MASK_INDENT = 0x8000000, MASK_PAD_LEFT = 0x10000000,
                   MASK_PAD_RIGHT = 0x20000000, MASK_PAD_TOP = 0x40000000, MASK_PAD_BOTTOM = 0x80000000u;

// Keyword values share the top five bits 00111 and carry their ordinal in the low 16 bits. Lengths
// coded outside this range, zero and the unset mark 0xFFFFFFFF all fail the test, so the
// alignments below skip them.
bool is_keyword_value(uint32_t word) { return word >= 0x38000000u && word <= 0x3FFFFFFFu; }

uint32_t rgb_of(const char* text) {
  unsigned long rgb = 0;
  // A colour text that cannot be read gives 0, the same value as black.
  return color_palette::string_to_rgb(text, &rgb, 0) >= 0 ? static_cast<uint32_t>(rgb) : 0;
}

// The request of a writer style for one cell.
ds_set_style_s cell_style_request(const hc_style_s& s, ds_select_s* cell) {
  ds_set_style_s request{};
  request.size = SET_STYLE_SIZE;
  request.cell_count = 1;
  // The request keeps a pointer to the caller's cell, so the cell has to live until the request
  // has been used.
  request.cell_list = cell;
  ds_style_info_s& p = request.style;
  uint32_t mask = 0;
  // The comma puts both assignments under the if: a field is filled together with its mask bit,
  // and a property that is not set leaves both at zero.
  if (s.color[0]) mask |= MASK_TEXT_COLOR, p.text_color = rgb_of(s.color);
  if (s.background_color[0]) mask |= MASK_BACKGROUND, p.background_color = rgb_of(s.background_color);
  ds_border_s* sides[4] = {&p.border_top, &p.border_right, &p.border_bottom, &p.border_left};
  for (int side = 0; side < 4; ++side) {
    const hc_border_s& b = s.borders[side];
    // Borders use 0 for unset, unlike the numbers below, which use 0xFFFFFFFF.
    if (!b.style) continue;
    // The four border bits follow each other in the order of the sides: bottom is side 2, so
    // 0x100000 << 2 = 0x400000.
    mask |= MASK_BORDER_TOP << side;
    *sides[side] = {b.style, rgb_of(b.color), b.width};
  }
  if (s.font_family[0]) {
    mask |= MASK_FONT_NAME;
    std::snprintf(p.font_name, sizeof p.font_name, "%s", s.font_family);
  }
  if (s.font_size != 0xFFFFFFFFu) mask |= MASK_FONT_SIZE, p.font_size = s.font_size;
  // Any weight or style asks for bold or italic: callers set them only for that.
  if (s.font_weight != 0xFFFFFFFFu) mask |= MASK_BOLD, p.font_style_bits |= 0x1;
  if (s.font_style != 0xFFFFFFFFu) mask |= MASK_ITALIC, p.font_style_bits |= 0x2;
  // Underline and line-through are the two decorations passed on; another value sets no mask bit.
  if (s.decoration_line == hc::keyword(hc::UNDERLINE)) mask |= MASK_UNDERLINE, p.font_style_bits |= 0x100;
  if (s.decoration_line == hc::keyword(hc::LINE_THROUGH)) mask |= MASK_STRIKE, p.font_style_bits |= 0x4;
  if (is_keyword_value(s.vertical_align)) {
    mask |= MASK_VERTICAL;
    // The sheet has its own codes, so the ordinal is translated: 3 sets 0x300, for instance. A
    // keyword outside 1 to 3 still sets the mask, and so asks for alignment bits of zero.
    switch (s.vertical_align & 0xFFFF) {
      case 1: p.align_bits |= 0x200; break;
      case 2: p.align_bits |= 0x100; break;
      case 3: p.align_bits |= 0x300; break;
      default: break;
    }
  }
  if (is_keyword_value(s.text_align)) {
    mask |= MASK_HORIZONTAL;
    switch (s.text_align & 0xFFFF) {
      case 1: p.align_bits |= 0x400; break;
      case 2: p.align_bits |= 0xC00; break;
      case 3: p.align_bits |= 0x800; break;
      case 4: p.align_bits |= 0x1000; break;
      default: break;
    }
  }
  if (s.text_indent != 0xFFFFFFFFu) mask |= MASK_INDENT, p.first_indent = s.text_indent;
  // Left and right padding go to the indent fields of the sheet, top and bottom padding to its
  // padding fields.
  if (s.padding_left != 0xFFFFFFFFu) mask |= MASK_PAD_LEFT, p.left_indent = s.padding_left;
  if (s.padding_right != 0xFFFFFFFFu) mask |= MASK_PAD_RIGHT, p.right_indent = s.padding_right;
  if (s.padding_top != 0xFFFFFFFFu) mask |= MASK_PAD_TOP, p.top_padding = s.padding_top;
  if (s.padding_bottom != 0xFFFFFFFFu) mask |= MASK_PAD_BOTTOM, p.bottom_padding = s.padding_bottom;
  // The mask is built unsigned because bottom padding uses the top bit; the request's field is
  // signed.
  request.mask = static_cast<int32_t>(mask);
  return request;
}

}  // namespace

// ---- Managed tables ----

int html_code::table_begin(int rows, int columns) {
  if (const int rc = setup_check(); rc < 0) return rc;
  if (const int rc = close_pending_items(0); rc < 0) return rc;
  if (rows < 0 || columns < 0) return ERROR_RANGE;
  auto* created = new data_sheet;
  // The size takes columns before rows, while the calls for a single cell take the row first. The
  // new sheet becomes the writer's own after this has succeeded, so a failure leaves the sheet
  // member unchanged.
  if (const int rc = created->set_sheet_size(columns, rows, 0); rc < 0) {
    delete created;
    return rc;
  }
  sheet = created;
  open_cell_column = open_cell_row = -1;
  // With -1 as the current row, the first table_row_begin arrives at row 0.
  current_column = current_row = current_span = -1;
  return 0;
}

// Returns the number of the new row, counted from 0, and not a plain 0 for success. A cell still
// open is completed first, as its text belongs to the row before.
int html_code::table_row_begin() {
  if (const int rc = setup_check(); rc < 0) return rc;
  if (!sheet) {
    internal_error("html_code::table_row_begin", 1);
    return ERROR_CONDITION;
  }
  if (open_cell_column >= 0) {
    if (const int rc = table_row_complete(); rc < 0) return rc;
  }
  ++current_row;
  // Rows beyond the size given to table_begin are added one at a time: with two rows present, the
  // third call has current_row 2 and enlarges the sheet to 3.
  if (sheet->row_count < current_row + 1) {
    if (const int rc = sheet->set_sheet_size(sheet->column_count, current_row + 1, 0); rc < 0) return rc;
  }
  // Column -1 with span 1 makes the next cell without a position land in column -1 + 1 = 0.
  current_column = -1;
  current_span = 1;
  return current_row;
}

int html_code::table_cell_begin(int span, int column, int row) {
  if (!sheet) {
    internal_error("html_code::table_cell_begin", 1);
    return ERROR_CONDITION;
  }
  if (const int rc = setup_check(); rc < 0) return rc;
  if (const int rc = ensure_paragraph(); rc < 0) return rc;
  // The open cell must be completed before the paragraph is reset below, or its text would be
  // lost.
  if (open_cell_column >= 0) {
    if (const int rc = table_cell_complete(); rc < 0) return rc;
  }
  // Row -1 means the current row, and column -1 then means the place after the last cell: a cell
  // in column 1 with span 2 is followed by column 3. With a given row, column -1 means column 0.
  if (row == -1) {
    row = current_row < 0 ? 0 : current_row;
    if (column == -1) column = current_column + (current_span == -1 ? 1 : current_span);
  } else if (column == -1) {
    column = 0;
  }
  if (row < 0 || column < 0) {
    internal_error("html_code::table_cell_begin", 2);
    return ERROR_RANGE;
  }
  int present = 1;
  if (sheet->is_in_sheet_scope(row, column)) {
    if (sheet->is_cell_merged(row, column)) {
      internal_error("html_code::table_cell_begin", 2);
      return ERROR_CONTEXT;
    }
    int rows_spanned = 1;
    sheet->get_cell_merge(row, column, &present, &rows_spanned);
  }
  // A span can be put on a single cell but not changed later: asking for 3 where the cell already
  // spans 2 is refused, and asking for 2 again is accepted without a second merge.
  if (span >= 2 && present != 1 && span != present) {
    internal_error("html_code::table_cell_begin", 2);
    return ERROR_CONTEXT;
  }
  if (span < 1) span = 1;
  // The sheet grows before the merge so that the spanned columns exist: column 2 with span 3 needs
  // 5 columns. The larger value is taken, so a cell further left or up does not shrink the sheet.
  const int columns_needed = std::max(sheet->column_count, column + span);
  const int rows_needed = std::max(sheet->row_count, row + 1);
  if (columns_needed != sheet->column_count || rows_needed != sheet->row_count) {
    if (const int rc = sheet->set_sheet_size(columns_needed, rows_needed, 0); rc < 0) return rc;
  }
  if (span != present && span > 1) {
    if (const int rc = sheet->set_cell_merge(row, column, span, 1); rc < 0) return rc;
  }
  open_cell_column = current_column = column;
  open_cell_row = current_row = row;
  current_span = span;
  if (const int rc = sheet->set_cell_type(row, column, DS_CF_DISPLAY_HTML); rc < 0) return rc;
  flags |= HC_CELL_STYLED;
  cell_leading_blank = false;
  // Styled text and tag parameters left from earlier work are dropped here, so the cell starts
  // empty.
  paragraph->reset();
  element->clear_element(0);
  return 0;
}

int html_code::table_cell_complete() {
  if (!sheet || open_cell_column < 0) {
    internal_error("html_code::table_cell_complete", 1);
    return ERROR_CONDITION;
  }
  // A cell may be opened again after it was completed; the text it holds is fetched first and the
  // new text is added behind it.
  const char* present = sheet->get_cell_text(open_cell_row, open_cell_column);
  std::string text = present ? std::string(present).substr(0, CELL_TEXT_LIMIT) : std::string();
  xStringPool coded("table_cell_complete");
  int rc = write_styled_block(&coded, nullptr, nullptr, 0, -1, -1);
  if (rc >= 0) {
    // When nothing was written a no-break space is added in place of text, so a completed cell
    // does not stay empty.
    if (coded.get_pool_size() > 0) {
      // A cell taken up again keeps the blank its new text began with, so
      // that its words stay apart from those it holds.
      if (cell_leading_blank && !text.empty()) text += ' ';
      text.append(coded.get_string_pointer(0), static_cast<size_t>(coded.get_pool_size()));
    } else
      text += "&#160;";
    rc = sheet->set_cell_text(open_cell_row, open_cell_column, text.c_str());
  }
  // The cell counts as closed even when coding or storing failed, so the next table_cell_begin
  // does not try to complete it again.
  open_cell_column = open_cell_row = -1;
  cell_leading_blank = false;
  flags &= ~HC_CELL_STYLED;
  return rc < 0 ? rc : 0;
}

int html_code::table_row_complete() {
  if (!sheet) {
    internal_error("html_code::table_row_complete", 1);
    return ERROR_CONDITION;
  }
  // Completing a row just completes its open cell; the row number moves on in table_row_begin.
  if (open_cell_column >= 0) return table_cell_complete();
  return 0;
}

int html_code::table_complete() {
  if (!sheet) {
    internal_error("html_code::table_complete", 1);
    return ERROR_CONDITION;
  }
  // The last cell needs no call of its own: its text is put into the sheet before the export reads
  // it.
  if (open_cell_column >= 0) table_cell_complete();
  if (const int rc = setup_check(); rc < 0) return rc;
  // The sheet writes CR LF; its lines end in the document as the other
  // lines do.
  xStringPool exported("table_complete");
  ds_export_s request{};
  request.pool = &exported;
  const dtd* vocabulary = element->sgml_dtd;
  request.tag_case = vocabulary && (vocabulary->dtd_flags & 0x3) != 0 ? 1 : 2;
  if (int rc = line_endings(2); rc < 0) return rc;
  // An empty sheet has no table to export.
  if (sheet->row_count > 0 && sheet->column_count > 0) {
    if (const int rc = sheet->export_as_html(&request); rc < 0) return rc;
    if (exported.get_pool_size() > 0) {
      if (const int rc = append_lines(exported.get_string_pointer(0)); rc < 0) return rc;
    }
  }
  // The sheet is released after the lines have been added. An error return above leaves it
  // attached, and the null afterwards makes the managed calls report that no table is open.
  delete sheet;
  sheet = nullptr;
  return 0;
}

// The callers have checked the sheet and the column. They pass the step numbers for internal_error
// because their own checks differ in number: 3 and 4 for a single width, 2 and 3 for a list.
int html_code::set_column_width_at(int column, unsigned long width, int step_array, int step_convert) {
  if (!sheet->has_column_array()) {
    internal_error("html_code::table_set_column_width", step_array);
    return ERROR_CONDITION + 3;
  }
  int twips = 0;
  if (xString::pv_to_twips(static_cast<uint32_t>(width), &twips) < 0) {
    internal_error("html_code::table_set_column_width", step_convert);
    return ERROR_CONDITION + 3;
  }
  // The sheet gets the width twice, converted to twips and as it was coded.
  sheet->set_column_width(column, twips, width);
  return 0;
}

int html_code::table_set_column_width(int column, unsigned long width) {
  if (!sheet) {
    internal_error("html_code::table_set_column_width", 1);
    return ERROR_CONDITION + 1;
  }
  if (column < 0 || column >= sheet->column_count) {
    internal_error("html_code::table_set_column_width", 2);
    return ERROR_CONDITION + 2;
  }
  return set_column_width_at(column, width, 3, 4);
}

int html_code::table_set_column_widths(const unsigned long* widths) {
  if (!sheet) {
    internal_error("html_code::table_set_column_widths", 1);
    return ERROR_CONDITION + 1;
  }
  if (!widths) return 0;
  for (int column = 0; column < sheet->column_count; ++column) {
    // A width of 0 ends the list and 0xFFFFFFFF passes over a column: with four columns, the list
    // 'a, 0xFFFFFFFF, b, 0' sets columns 0 and 2. A list without a 0 needs an entry for each
    // column of the sheet.
    const uint32_t width = static_cast<uint32_t>(widths[column]);
    if (width == 0) return 0;
    if (width == 0xFFFFFFFFu) continue;
    if (const int rc = set_column_width_at(column, width, 2, 3); rc < 0) return rc;
  }
  return 0;
}

int html_code::table_set_cell_style(const hc_style_s* style, int column, int row) {
  // A cell has to be open even when column and row name another one.
  if (!sheet || open_cell_column < 0) {
    internal_error("html_code::table_set_cell_style", 1);
    return ERROR_CONDITION;
  }
  if (!style) style = &cell_style;
  ds_select_s cell{open_cell_row, open_cell_column};
  // Both numbers must be given to name a cell; with just one of them the style goes to the open
  // cell.
  if (column >= 0 && row >= 0) cell = {row, column};
  if (!sheet->is_in_sheet_scope(cell.row, cell.column)) return ERROR_RANGE;
  ds_set_style_s request = cell_style_request(*style, &cell);
  const int rc = sheet->style_set_cell_profile(&request);
  return rc < 0 ? rc : 0;
}

int html_code::table_get_dimensions(int* rows, int* columns) {
  // Without a sheet the sizes are set to 0 before the error is returned, so the caller's variables
  // are defined either way.
  if (rows) *rows = sheet ? sheet->row_count : 0;
  if (columns) *columns = sheet ? sheet->column_count : 0;
  return sheet ? 0 : ERROR_CONTEXT;
}

// ---- Direct tables ----

int html_code::set_cell_width(uint32_t width) {
  if (hc::is_set(width)) element->set_parameter(hc::P_WIDTH, hc::as_width(width));
  return 0;
}

int html_code::set_table_font_flags(uint32_t text_flags) {
  // Flags that are absent write nothing, so they do not ask for normal weight or style.
  if (text_flags & TA_BOLD) element->set_parameter(hc::P_FONT_WEIGHT, hc::keyword(hc::BOLD));
  if (text_flags & TA_ITALIC) element->set_parameter(hc::P_FONT_STYLE, hc::keyword(hc::ITALIC));
  return 0;
}

int html_code::table_open(unsigned long width, int border, unsigned long align) {
  if (const int rc = setup_check(); rc < 0) return rc;
  // An open paragraph is ended before the table's tag, and the depth is checked before levels is
  // indexed with it.
  if (para_open_flag) para_close();
  if (table_depth >= HC_MAX_TABLE_DEPTH) return ERROR_OVERFLOW;
  // A fresh record is needed because an earlier table at the same depth may have left its row and
  // cell marks here.
  levels[table_depth] = hc_level_s{};
  ++table_depth;
  // The tag is composed first because the parameters below are added to the element it sets up;
  // write_tag then puts it out.
  compose(hc::TABLE);
  if (table_class[0]) element->set_parameter(hc::A_CLASS, table_class, -1);
  element->set_parameter(hc::A_CELLPADDING, cell_padding);
  element->set_parameter(hc::A_CELLSPACING, cell_spacing);
  if (border != 0) {
    element->set_parameter(hc::A_BORDER, border);
    element->set_parameter(hc::P_BORDER_COLLAPSE, "collapse", -1);
  }
  if (hc::is_set(static_cast<uint32_t>(align))) element->set_parameter(hc::A_ALIGN, static_cast<uint32_t>(align));
  set_cell_width(static_cast<uint32_t>(width));
  add_style_properties(&table_style);
  if (int rc = line_endings(1); rc < 0) return rc;
  return write_tag(0x10000);
}

// Writes the table's end tag and nothing for an open cell or row, so table_cell_close and
// table_row_close come before it.
int html_code::table_close() {
  if (const int rc = setup_check(); rc < 0) return rc;
  if (table_depth == 0) return ERROR_CONTEXT;
  --table_depth;
  return write_tag(hc::closing(hc::TABLE), 0x10000);
}

int html_code::table_row_open(unsigned long text_flags, const char* font_family, unsigned long font_size,
                              unsigned long font_variant, unsigned long text_transform, unsigned long decoration) {
  if (const int rc = setup_check(); rc < 0) return rc;
  if (table_depth == 0) return ERROR_CONTEXT;
  if (levels[table_depth - 1].row_open) table_row_close();
  compose(hc::TR);
  if (row_class[0]) element->set_parameter(hc::A_CLASS, row_class, -1);
  // The row's alignments are bare ordinals that still need hc::keyword, while table_cell_setup
  // passes the cell's alignments on as they are. Zero means none in both.
  if (row_text_align) element->set_parameter(hc::P_TEXT_ALIGN, hc::keyword(row_text_align));
  if (row_vertical_align) element->set_parameter(hc::P_VERTICAL_ALIGN, hc::keyword(row_vertical_align));
  add_style_properties(&row_style);
  // The arguments are set after row_style, so for a property given in both places the argument is
  // the one set last. In table_cell_setup the order is the reverse: cell_style comes after the
  // single cell settings.
  if (hc::is_set(font_family)) element->set_parameter(hc::P_FONT_FAMILY, font_family, -1);
  if (hc::is_set(static_cast<uint32_t>(font_size))) element->set_parameter(hc::P_FONT_SIZE, static_cast<uint32_t>(font_size));
  set_table_font_flags(static_cast<uint32_t>(text_flags));
  if (hc::is_set(static_cast<uint32_t>(font_variant)))
    element->set_parameter(hc::P_FONT_VARIANT, static_cast<uint32_t>(font_variant));
  if (hc::is_set(static_cast<uint32_t>(text_transform)))
    element->set_parameter(hc::P_TEXT_TRANSFORM, static_cast<uint32_t>(text_transform));
  if (hc::is_set(static_cast<uint32_t>(decoration)))
    element->set_parameter(hc::P_DECORATION_LINE, static_cast<uint32_t>(decoration));
  // The low byte carries the indent, and cells use twice the value: with code_indent 2 a row gets
  // 2 and a cell 4.
  if (int rc = write_tag(0x10000 | (code_indent & 0xFF)); rc < 0) return rc;
  levels[table_depth - 1].row_open = 1;
  return 0;
}

int html_code::table_row_close() {
  if (const int rc = setup_check(); rc < 0) return rc;
  if (table_depth == 0) return ERROR_CONTEXT;
  hc_level_s& level = levels[table_depth - 1];
  if (!level.row_open) return ERROR_SOFT;
  // The row counts as closed before its end tag is written, even if that writing fails.
  level.row_open = 0;
  return write_tag(hc::closing(hc::TR), 0);
}

int html_code::table_cell_setup(unsigned long width, int span, int nowrap, int mark_open) {
  if (const int rc = setup_check(); rc < 0) return rc;
  compose(hc::TD);
  if (cell_class[0]) element->set_parameter(hc::A_CLASS, cell_class, -1);
  if (span > 1) element->set_parameter(hc::A_COLSPAN, span);
  set_cell_width(static_cast<uint32_t>(width));
  if (cell_text_align) element->set_parameter(hc::P_TEXT_ALIGN, cell_text_align);
  if (cell_vertical_align) element->set_parameter(hc::P_VERTICAL_ALIGN, cell_vertical_align);
  if (hc::is_set(cell_font_family)) element->set_parameter(hc::P_FONT_FAMILY, cell_font_family, -1);
  if (hc::is_set(cell_font_size)) element->set_parameter(hc::P_FONT_SIZE, cell_font_size);
  set_table_font_flags(cell_text_flags);
  add_style_properties(&cell_style);
  if (nowrap) element->set_parameter(hc::A_NOWRAP, hc::BOOLEAN_TRUE);
  // table_cell_open passes 0 and marks the cell itself once the tag has been written. With
  // mark_open set the cell is marked here, before any tag is written, and needs an open row.
  if (mark_open) {
    if (table_depth == 0 || !levels[table_depth - 1].row_open) return ERROR_SOFT;
    levels[table_depth - 1].cell_open = 1;
    levels[table_depth - 1].cell_paragraphs = 0;
  }
  return 0;
}

int html_code::table_cell_open(unsigned long width, int span, int nowrap) {
  if (const int rc = setup_check(); rc < 0) return rc;
  if (table_depth == 0) return ERROR_CONTEXT;
  hc_level_s& level = levels[table_depth - 1];
  // A missing row is reported and not opened, whereas a cell still open is closed for the caller.
  if (!level.row_open) return ERROR_SOFT;
  if (level.cell_open) table_cell_close();
  if (const int rc = table_cell_setup(width, span, nowrap, 0); rc < 0) return rc;
  if (int rc = write_tag(0x10000 | ((2 * code_indent) & 0xFF)); rc < 0) return rc;
  level.cell_open = 1;
  level.cell_paragraphs = 0;
  return 0;
}

int html_code::table_cell_close() {
  if (const int rc = setup_check(); rc < 0) return rc;
  if (table_depth == 0) return ERROR_CONTEXT;
  hc_level_s& level = levels[table_depth - 1];
  if (!level.row_open || !level.cell_open) return ERROR_SOFT;
  // The paragraph is ended first so that its end tag stands inside the cell.
  if (para_open_flag) para_close();
  level.cell_open = 0;
  return write_tag(hc::closing(hc::TD), 0);
}

int html_code::table_cell_write(const char* text, unsigned long width, int span, int nowrap) {
  if (const int rc = setup_check(); rc < 0) return rc;
  if (const int rc = table_cell_open(width, span, nowrap); rc < 0) return rc;
  // Null or empty text gives a no-break space, in the form the access object supplies or as the
  // entity when there is none. If writing fails the cell stays marked open, and the next
  // table_cell_open closes it.
  const int rc = text && *text ? write_string(text) : destination->append_string(access ? access->get_nbsp() : "&nbsp;");
  if (rc < 0) return rc;
  return table_cell_close();
}
