// Table exchange: loading "tabbed" text, where block elements stand for
// rows and tab entities or loose cells end the cells, with the running
// character style of the inline elements.
#include <algorithm>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Translate/exchange/table_exchange.h"
#include "FrameWork/Translate/exchange/table_exchange_tokens.h"

using namespace tec_tokens;

namespace {

// Reads the items of a text range one by one and turns them into table cells. Text gathers in a
// line state; a tab entity or a new table cell closes a cell, and block elements or table rows
// close the line and advance the row number. Each tag that is not skipped first updates two
// styles: the running style, copied when a line starts, and an underline that outlives its closing
// tag until a cell takes it up as a bottom rule. Text found before any block element is held and
// joins the next line. The parser and its current element must be set before loading.
bool tabbed_given(uint32_t word) { return sgml_element::is_data_available(word) && word != PV_MIXED_VALUE; }

bool is_structure_start(uint32_t token) {
  return token == T_TABLE || token == T_TBODY || token == T_TFOOT || token == T_TR || token == T_THEAD;
}

// Drops blanks at both ends and shrinks runs between words to one space. Text too long for the
// field is cut, and the result is terminated.
void collapse_copy(char* field, size_t size, const char* text) {
  size_t n = 0;
  bool blank = false;
  for (const char* p = text; *p && n + 1 < size; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      blank = n > 0;
      continue;
    }
    if (blank && n + 2 < size) field[n++] = ' ';
    blank = false;
    field[n++] = static_cast<char>(c);
  }
  field[n] = 0;
}

// The state of one line of tabbed text.
struct tabbed_line {
  bool open = false;
  // Set while the line is a real table row, where td and th tags part the cells and other blocks
  // inside a cell do not end the line.
  bool row_mode = false;
  tec_style_s style{};
  uint32_t indent = PV_NONE, text_indent = PV_NONE;
  uint32_t rules = 0;
  int cell_number = 0;
  std::string text;
  // Source range of the current cell; sx below 0 means that no text has been met yet.
  int sx = -1, sy = -1, ex = -1, ey = -1;
  bool pending_blank = false;
};

}  // namespace

// Applies the current tag to the style. A non-zero keep ignores the closing tags of bold, italic
// and underline, so the style remembers that they occurred. Attributes come after the element
// itself and so override it.
int table_exchange::apply_style_data(tec_style_s* style, int keep) {
  if (!style || !element) return ERROR_PARAMETER;
  const uint32_t token = element->data.element;
  if (token == T_B) style->weight = keyword(KW_BOLD);
  if (token == T_I) style->style = keyword(KW_ITALIC);
  if (token == T_U) style->txtdec = keyword(KW_UNDERLINE);
  if (!keep) {
    if (token == closing(T_B)) style->weight = PV_NONE;
    if (token == closing(T_I)) style->style = PV_NONE;
    if (token == closing(T_U)) style->txtdec = PV_NONE;
  }
  char text[256] = {};
  if (element->get_parameter(P_FONT_FAMILY, text, sizeof text) >= 0 && text[0])
    collapse_copy(style->font, sizeof style->font, text);
  text[0] = 0;
  if (element->get_parameter(P_COLOR, text, sizeof text) >= 0 && text[0]) {
    std::strncpy(style->color, text, sizeof style->color - 1);
    style->color[sizeof style->color - 1] = 0;
  }
  const struct {
    uint32_t token;
    uint32_t* field;
  } words[] = {{P_FONT_SIZE, &style->size},          {P_FONT_WEIGHT, &style->weight},
               {P_FONT_STYLE, &style->style},        {P_FONT_VARIANT, &style->variant},
               {P_DECORATION_LINE, &style->txtdec},  {P_DECORATION_STYLE, &style->txtdec_style},
               {P_UNDERLINE_STYLE, &style->underline_style}, {P_TEXT_TRANSFORM, &style->transform}};
  for (const auto& w : words) {
    uint32_t v = PV_NONE;
    // Values that are absent or mixed leave the field alone, so an earlier setting lives on.
    if (element->get_parameter(w.token, &v) == 0 && tabbed_given(v)) *w.field = v;
  }
  return 0;
}

int table_exchange::load_html_tabbed(edit_data_exchange* exchange, edit_area_s* area_in, tec_stats_s* stats) {
  static const char* const name = "table_exchange::load_html_tabbed";
  // 1: the area and the work pointers.
  edit_area_s area{};
  if (area_in) {
    area = *area_in;
  } else {
    if (!exchange || exchange->select_count != 1 || !exchange->select_array()) {
      mb::internal(name, 1, -1);
      return ERROR_CONDITION;
    }
    const edx_select_s& s = exchange->select_array()[0];
    // The order here is column before line, for the start and then for the end.
    area = {s.start_column, s.start_line, s.end_column, s.end_line};
  }
  if (!parse || !element) {
    mb::internal(name, 2, -1);
    return ERROR_CONDITION;
  }
  char* items = nullptr;
  if (parse->get_default_item_buffer(&items) < 0 || !items) {
    mb::internal(name, 3, -1);
    return ERROR_CONDITION;
  }
  tec_stats_s counts{};
  if (const int rc = initialize(0); rc < 0) return rc;
  if (const int rc = parse->set_data_range(&area); rc < 0) return rc;

  tec_style_s running{}, underline{};
  auto clear = [](tec_style_s* s) {
    std::memset(s, 0, sizeof *s);
    // Zeroing alone is not enough, since PV_NONE, the mark for a value not given, has all bits
    // set.
    s->size = s->weight = s->style = s->variant = PV_NONE;
    s->txtdec = s->txtdec_style = s->underline_style = s->transform = PV_NONE;
  };
  clear(&running);
  clear(&underline);
  tabbed_line line;
  int line_number = 0;
  bool line_seen = false;

  auto end_cell = [&]() -> int {
    uint32_t rules = line.rules;
    if (tabbed_given(underline.txtdec)) {
      rules |= (underline.txtdec_style == keyword(KW_DOUBLE) || underline.underline_style == keyword(KW_DOUBLE))
                   ? TEC_UL_BOTTOM_DOUBLE
                   : TEC_UL_BOTTOM_SINGLE;
      // Cleared so that one underline rules one cell only. In an underlined amount followed by a
      // tab, the closing tag has already reset the running style, but this copy still holds the
      // underline when the tab ends the cell.
      underline.txtdec = PV_NONE;
    }
    tec_cell_s* c = nullptr;
    if (const int rc = add_cell(&c); rc < 0) return rc;
    c->r_x = line_number;
    c->c_x = line.cell_number;
    c->f_sx = line.sx;
    c->f_sy = line.sy;
    c->f_ex = line.ex;
    c->f_ey = line.ey;
    c->style = line.style;
    // Entities other than tabs, no-break spaces and dashes stay in the text as written; this flag
    // tells write_csv to decode them.
    c->cell_flags = TEC_CF_KEEP_ENTITIES;
    c->ul_flags = rules;
    c->c_span = 1;
    // Indents belong to the line, so only its first cell carries them.
    if (line.cell_number == 0) {
      c->v_indent = line.indent;
      c->v_text_indent = line.text_indent;
    }
    if (const int rc = set_cell_text(c, line.text.c_str()); rc < 0) return rc;
    ++line.cell_number;
    column_count = std::max(column_count, line.cell_number);
    // Rules taken from the block's borders carry TEC_UL_TABBED and apply to every cell of the
    // line.
    if (!(line.rules & TEC_UL_TABBED)) line.rules = 0;
    line.text.clear();
    line.sx = line.sy = line.ex = line.ey = -1;
    line.pending_blank = false;
    line_seen = true;
    return 0;
  };
  auto end_line = [&]() -> int {
    // Text outside any block element waits for the next cell.
    if (!line.open) return 0;
    // A block without text still yields one empty cell and so keeps its row, while a tab at the
    // end of a line adds no further cell.
    if (!line.text.empty() || line.cell_number == 0) {
      if (const int rc = end_cell(); rc < 0) return rc;
    }
    line = tabbed_line{};
    if (line_seen) ++line_number;
    line_seen = false;
    return 0;
  };
  auto start_line = [&](uint32_t token) {
    // Text held from outside any block moves into the new line together with its source range;
    // everything else starts afresh.
    tabbed_line loose = line;
    line = tabbed_line{};
    line.text = loose.text;
    line.sx = loose.sx;
    line.sy = loose.sy;
    line.ex = loose.ex;
    line.ey = loose.ey;
    line.open = true;
    // The tag's own attributes are already in the running style here. Style changes later in the
    // line do not reach its cells.
    line.style = running;
    uint32_t w = PV_NONE;
    // The left margin wins; the code 0x700000CF in the second test is P_PADDING_LEFT, used only
    // where no margin is given.
    if (element->get_parameter(P_MARGIN_LEFT, &w) == 0 && tabbed_given(w))
      line.indent = w;
    else if (element->get_parameter(0x700000CFu, &w) == 0 && tabbed_given(w))
      line.indent = w;
    w = PV_NONE;
    if (element->get_parameter(P_TEXT_INDENT, &w) == 0 && tabbed_given(w)) line.text_indent = w;
    for (int side = 0; side < 2; ++side) {
      uint32_t style = PV_NONE;
      if (element->get_parameter(side ? P_BORDER_BOTTOM_STYLE : P_BORDER_TOP_STYLE, &style) != 0) continue;
      if (style == keyword(KW_SOLID_BORDER)) line.rules |= side ? TEC_UL_BOTTOM_SINGLE : TEC_UL_TOP_SINGLE;
      if (style == keyword(KW_DOUBLE_BORDER)) line.rules |= side ? TEC_UL_BOTTOM_DOUBLE : TEC_UL_TOP_DOUBLE;
    }
    if (line.rules) line.rules |= TEC_UL_TABBED;
    line.row_mode = token == T_TD || token == T_TH;
  };
  auto add_text = [&](const char* text, int length) {
    if (line.sx < 0) {
      line.sx = parse->item_start_x;
      line.sy = parse->item_start_y;
    } else if (line.pending_blank) {
      // A blank is written only once more text follows, so spaces at the start and end of a cell
      // vanish.
      line.text += ' ';
    }
    line.pending_blank = false;
    line.text.append(text, static_cast<size_t>(std::max(0, length)));
    line.ex = parse->item_end_x;
    line.ey = parse->item_end_y;
  };

  int rc = 0;
  while ((rc = parse->next_item()) >= 0) {
    const char* item = parse->item_buffer ? parse->item_buffer : items;
    const int length = std::max(0, parse->item_length);
    if (parse->item_type == SPI_TYPE_SPACE) {
      if (line.sx >= 0) line.pending_blank = true;
      continue;
    }
    if (parse->item_type == SPI_TYPE_TEXT) {
      add_text(item, length);
      continue;
    }
    if (parse->item_type == SPI_TYPE_CHAR) {
      // Dashes and no-break spaces become single Windows-1252 bytes. For a UTF-8 table csv_utf8
      // recodes them later, 0x96 to E2 80 93.
      std::string entity(item, static_cast<size_t>(length));
      if (entity == "&#9;") {
        ++counts.tabs;
        if (const int r = end_cell(); r < 0) return r;
        continue;
      }
      if (entity == "&nbsp;" || entity == "&#160;") entity = "\xA0";
      else if (entity == "&ndash;" || entity == "&#8211;" || entity == "&#150;") entity = "\x96";
      else if (entity == "&mdash;" || entity == "&#8212;" || entity == "&#151;") entity = "\x97";
      add_text(entity.c_str(), static_cast<int>(entity.size()));
      continue;
    }
    // A tag or markup.
    const uint32_t token = element->data.element;
    if (token == T_COMMENT && std::strstr(item, "<!-- Field: xData")) continue;
    apply_style_data(&running, 0);
    apply_style_data(&underline, 1);
    if (sgml_code::is_inline_style_element(token)) continue;
    if (token == T_TR || token == closing(T_TR)) {
      if (const int r = end_line(); r < 0) return r;
      if (token == T_TR) {
        ++counts.structure_lines;
        start_line(token);
        line.row_mode = true;
      }
      continue;
    }
    if (token == closing(T_TD) || token == closing(T_TH)) continue;
    if ((token == T_TD || token == T_TH) && line.open && line.row_mode) {
      // The first td of a row has nothing before it to close. In a row of A, an empty cell and B,
      // the second td ends A, the third ends the empty cell and the end of the row closes B.
      if (line.cell_number > 0 || !line.text.empty() || line.sx >= 0) {
        if (const int r = end_cell(); r < 0) return r;
      }
      continue;
    }
    int block = sgml_code::is_block_element(token);
    if (is_structure_start(token)) block = 1;
    if (is_structure_start(opening(token)) && token != opening(token)) block = 2;
    if (block == 1 || token == T_TD || token == T_TH) {
      // A paragraph inside a table cell would otherwise split the row into several lines.
      if (line.open && line.row_mode && !is_structure_start(token)) {
        // A block inside a cell of a row stays in the cell.
        continue;
      }
      if (const int r = end_line(); r < 0) return r;
      start_line(token);
      if (is_structure_start(token)) {
        ++counts.structure_lines;
        line.row_mode = true;
        // Skip to the first cell.
        while ((rc = parse->next_item()) >= 0) {
          if (parse->item_type == SPI_TYPE_TAG &&
              (element->data.element == T_TD || element->data.element == T_TH))
            break;
          ++counts.skipped;
        }
        if (rc < 0) break;
      } else if (token == T_TD || token == T_TH) {
        ++counts.cell_lines;
      }
      continue;
    }
    if (block == 2) {
      // In a table row the closing tag of a block may belong to a paragraph within a cell, so the
      // line goes on.
      if (!line.row_mode) {
        if (const int r = end_line(); r < 0) return r;
      }
      continue;
    }
    // Any other tag is kept as its text.
    add_text(item, length);
  }
  // The end of the data also arrives as a negative code; only a severe one is a failure.
  if (rc < 0 && IsSevere(rc)) return rc;
  // Text that never met a block element becomes a last line of its own, since end_line ignores a
  // line that is not open.
  if (!line.open && !line.text.empty()) line.open = true;
  if (const int r = end_line(); r < 0) return r;
  row_count = line_number;
  if (stats) *stats = counts;
  return 0;
}
