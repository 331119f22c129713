// Exporting a mapped table out of table form: the cells' inline HTML as one
// run, one paragraph, a paragraph per row or per cell, tab-separated lines
// or a fixed-width print image; and the inherited text style the
// paragraphs carry.
#include <cctype>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/SGML/structure/structure_detail.h"
#include "FrameWork/SGML/structure/table_tokens.h"
#include "FrameWork/Support/core/field_text.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"

using namespace tmap;

namespace {

constexpr uint32_t HP_FONT_VARIANT = 0x7000007Au, HP_TEXT_DECORATION_STYLE = 0x70000101u,
                   HP_TEXT_TRANSFORM = 0x70000115u;

bool is_set_text(const char* t) { return t[0] && std::strcmp(t, "(default)") != 0 && std::strcmp(t, "(mixed)") != 0; }

// Trailing white space, and no-break spaces with it, off the text.
void trim_padding(std::string* text, bool with_nbsp) {
  bool more = true;
  while (more && !text->empty()) {
    more = false;
    while (!text->empty() && (text->back() == ' ' || text->back() == '\t' || text->back() == '\r' ||
                              text->back() == '\n')) {
      text->pop_back();
      more = true;
    }
    if (!with_nbsp) break;
    for (const char* entity : {"&nbsp;", "&#160;"}) {
      const size_t n = std::strlen(entity);
      if (text->size() >= n && text->compare(text->size() - n, n, entity) == 0) {
        text->resize(text->size() - n);
        more = true;
      }
    }
  }
}

// A cell's text on its row's one line: each run of the line breaks that a
// BR or a block gives it, and of tabs, which would split the cell in the
// tabbed text, becomes one space; none is left at either end.
std::string export_one_line(const char* text) {
  std::string out;
  bool gap = false;
  for (const char* p = text; *p; ++p) {
    if (*p == '\r' || *p == '\n' || *p == '\t') {
      gap = true;
      continue;
    }
    if (gap && !out.empty() && out.back() != ' ' && *p != ' ') out += ' ';
    gap = false;
    out += *p;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// How many characters the text shows: in text for a document each character
// reference the reader kept ("&lt;", "&amp;", "&#8364;") shows one, and in a
// UTF-8 document each character shows one whatever its count of bytes.
size_t shown_length(const std::string& text, bool for_document, bool utf8_document) {
  if (!for_document) return text.size();
  size_t shown = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (utf8_document && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    ++shown;
    if (text[i] != '&') continue;
    size_t j = i + 1;
    if (j < text.size() && text[j] == '#') ++j;
    const size_t name = j;
    while (j < text.size() && std::isalnum(static_cast<unsigned char>(text[j]))) ++j;
    if (j > name && j < text.size() && text[j] == ';') i = j;
  }
  return shown;
}

// The parser keeps its loaded line while the export reads the cells of a
// map whose document does not change, so that a table on one long line is
// read once, not once for every cell. It is armed after the first cell was
// read, so that a line loaded before the export is read afresh.
class export_kept_line {
 public:
  explicit export_kept_line(sgml_parse& parse)
      : parse_(parse), was_kept_((parse.get_parser_flags() & SPF_KEEP_LOADED_LINE) != 0) {}
  ~export_kept_line() {
    if (armed_) parse_.set_keep_loaded_line(0);
  }
  export_kept_line(const export_kept_line&) = delete;
  export_kept_line& operator=(const export_kept_line&) = delete;
  void arm() {
    if (was_kept_ || armed_) return;
    parse_.set_keep_loaded_line(1);
    armed_ = true;
  }

 private:
  sgml_parse& parse_;
  bool was_kept_;
  bool armed_ = false;
};

}  // namespace

int html_table_map::clear_element_style(table_style_s* style) {
  if (!style) return ERROR_PARAMETER;
  std::memset(style, 0, sizeof *style);
  style->text_align = style->font_size = style->font_style = style->font_variant = style->font_weight =
      style->text_decoration_line = style->text_decoration_style = style->text_transform = PV_DEFAULT;
  return 0;
}

int html_table_map::get_element_style(table_style_s* style) {
  if (!style) return ERROR_PARAMETER;
  sgml_element& element = access.element;
  sgml_data_s* data = &element.data;
  auto word = [data](uint32_t token, uint32_t* field) {
    uint32_t w = PV_DEFAULT;
    if (sgml_element::get_parameter(data, token, &w) == 0 && w != PV_DEFAULT) *field = w;
  };
  word(HP_TEXT_ALIGN, &style->text_align);
  word(HP_FONT_SIZE, &style->font_size);
  word(HP_FONT_STYLE, &style->font_style);
  word(HP_FONT_VARIANT, &style->font_variant);
  word(HP_FONT_WEIGHT, &style->font_weight);
  word(HP_TEXT_DECORATION_LINE, &style->text_decoration_line);
  word(HP_TEXT_DECORATION_STYLE, &style->text_decoration_style);
  word(HP_TEXT_TRANSFORM, &style->text_transform);
  char text[256] = {};
  if (element.get_parameter(HP_COLOR, text, sizeof text) >= 0 && text[0]) {
    support::copy_to_field(style->color, text);
  }
  text[0] = 0;
  if (element.get_parameter(HP_FONT_FAMILY, text, sizeof text) >= 0 && text[0])
    support::copy_to_field(style->font_family, text);
  return 0;
}

int html_table_map::put_element_style(const table_style_s* style) {
  if (!style) return ERROR_PARAMETER;
  sgml_element& element = access.element;
  sgml_data_s* data = &element.data;
  auto word = [data](uint32_t token, uint32_t value) {
    if (value != PV_DEFAULT && value != PV_MIXED) sgml_element::set_parameter(data, token, value);
  };
  word(HP_TEXT_ALIGN, style->text_align);
  word(HP_FONT_SIZE, style->font_size);
  word(HP_FONT_STYLE, style->font_style);
  word(HP_FONT_VARIANT, style->font_variant);
  word(HP_FONT_WEIGHT, style->font_weight);
  word(HP_TEXT_DECORATION_LINE, style->text_decoration_line);
  word(HP_TEXT_DECORATION_STYLE, style->text_decoration_style);
  word(HP_TEXT_TRANSFORM, style->text_transform);
  if (is_set_text(style->color)) element.put_parameter(HP_COLOR, style->color);
  if (is_set_text(style->font_family)) element.put_parameter(HP_FONT_FAMILY, style->font_family);
  return 0;
}

int html_table_map::map_export_data(xStringPool* pool, int mode_word, bool for_document, bool utf8_document) {
  if (!pool) return ERROR_PARAMETER;
  const int mode = mode_word & 0xFFFF;
  if (mode_word & MAP_EXPORT_ADD_NEW_LINES) pool->set_new_lines_flag(1);
  const std::string line_end = pool->get_new_lines_flag() == 1 ? "\r\n" : "\r";
  sgml_element& element = access.element;
  // Nothing writes the document while the table is exported.
  const tmap::reads_in_place in_place(&access.parse);
  export_kept_line kept(access.parse);
  // Plain texts are read only by the tabbed text and the print image.
  std::vector<char> text_buffer(mode == MAP_EXPORT_MAKE_TABBED || mode == MAP_EXPORT_MAKE_PRINT_IMAGE ? 0x100000 : 0);
  // References kept as written are measured by what they show, so the print
  // image's columns stay in line.
  const uint32_t text_options =
      for_document ? MAP_GCCT_OPT_KEEP_AMPERSAND | (utf8_document ? MAP_GCCT_OPT_KEEP_NON_ASCII : 0u) : 0u;
  // The print image first measures every column.
  if (mode == MAP_EXPORT_MAKE_PRINT_IMAGE) {
    for (table_cell_s& c : columns) c.export_width = 0;
    for (int i = 0; i < entry_count(); ++i) {
      const map_entry_s& e = entries[static_cast<size_t>(i)];
      if (e.token != HT_TD && e.token != HT_TH) continue;
      const int length =
          get_cell_content_as_text(i, text_buffer.data(), 0xFFFFF, nullptr, text_options) >= 0
              ? static_cast<int>(shown_length(export_one_line(text_buffer.data()), for_document, utf8_document))
              : 0;
      kept.arm();
      if (table_cell_s* c = column(e.dcx); c && length > c->export_width) c->export_width = length;
    }
  }
  table_style_s table_style, row_style, cell_style;
  clear_element_style(&table_style);
  std::string out;
  bool block_open = false;
  int blocks = 0;
  auto paragraph = [&](const table_style_s& style, bool margins_all) {
    element.clear_element(0x10000055u);  // P
    put_element_style(&style);
    const uint32_t zero_points = PT_PT;
    if (margins_all) {
      for (uint32_t side : HP_MARGIN) sgml_element::set_parameter(&element.data, side, zero_points);
    } else {
      sgml_element::set_parameter(&element.data, HP_MARGIN[0], zero_points);
      sgml_element::set_parameter(&element.data, HP_MARGIN[2], zero_points);
    }
    char tag[4096] = {};
    element.element_to_string(tag, sizeof tag);
    out += tag;
  };
  for (int i = 0; i < entry_count(); ++i) {
    const map_entry_s& e = entries[static_cast<size_t>(i)];
    if (e.flags & ME_TYPE_CLOSE_FLAG) continue;
    const uint32_t kind = e.flags & ME_TYPE_MASK;
    if (kind == ME_TYPE_TABLE) {
      clear_element_style(&table_style);
      if (map_get_element(i, &element) >= 0) {
        element.normalize_to_css(0);
        get_element_style(&table_style);
      }
      if (mode == MAP_EXPORT_SINGLE_BLOCK) {
        paragraph(table_style, true);
        block_open = true;
      }
      continue;
    }
    if (kind == ME_TYPE_ROW) {
      row_style = table_style;
      if (map_get_element(i, &element) >= 0) {
        element.normalize_to_css(0);
        get_element_style(&row_style);
      }
      if (block_open) {
        if (mode == MAP_EXPORT_ROWS_TO_BLOCKS) {
          trim_padding(&out, true);
          out += "</p>" + line_end;
          ++blocks;
          block_open = false;
        } else if (mode == MAP_EXPORT_MAKE_TABBED || mode == MAP_EXPORT_MAKE_PRINT_IMAGE) {
          out += line_end;
          block_open = false;
        }
      }
      continue;
    }
    if (kind != ME_TYPE_CELL) continue;
    cell_style = row_style;
    if (map_get_element(i, &element) >= 0) {
      element.normalize_to_css(0);
      get_element_style(&cell_style);
    }
    if (mode == MAP_EXPORT_CELLS_TO_BLOCKS || (mode == MAP_EXPORT_ROWS_TO_BLOCKS && !block_open)) {
      if (blocks > 0) out += line_end;
      paragraph(cell_style, false);
      block_open = true;
    }
    if (mode == MAP_EXPORT_MAKE_TABBED || mode == MAP_EXPORT_MAKE_PRINT_IMAGE) {
      const int length = get_cell_content_as_text(i, text_buffer.data(), 0xFFFFF, nullptr, text_options);
      std::string cell_text = length >= 0 ? export_one_line(text_buffer.data()) : std::string();
      kept.arm();
      if (mode == MAP_EXPORT_MAKE_TABBED) {
        if (e.x != 0) out += '\t';
        out += cell_text;
      } else {
        const table_cell_s* c = column(e.dcx);
        const size_t shown = shown_length(cell_text, for_document, utf8_document);
        const size_t width = c && c->export_width > 0 ? static_cast<size_t>(c->export_width) : shown;
        const uint32_t align = (e.cell.text_align & PV_CLASS_MASK) == PT_KEYWORD ? (e.cell.text_align & 0xFFFF) : 0;
        const size_t pad = width > shown ? width - shown : 0;
        if (align == KW_ALIGN_RIGHT)
          cell_text = std::string(pad, ' ') + cell_text;
        else if (align == KW_ALIGN_CENTER)
          cell_text = std::string(pad / 2, ' ') + cell_text + std::string(pad - pad / 2, ' ');
        else
          cell_text += std::string(pad, ' ');
        if (e.x != 0) out += "  ";
        out += cell_text;
      }
      block_open = true;
      continue;
    }
    xStringPool content;
    if (is_valid_cell_data_range(i)) {
      const int rc = get_cell_content(i, &content, static_cast<int>(MAP_WRITE_CELL_NO_BLOCKS));
      if (IsSevere(rc)) return rc;
      kept.arm();
      if (content.get_pool_size() > 0) out += content.get_string_pointer(0);
    }
    if (mode == MAP_EXPORT_CELLS_TO_BLOCKS) {
      out += "</p>" + line_end;
      ++blocks;
      block_open = false;
    } else {
      out += ' ';
    }
  }
  // The tabbed text keeps the last row's empty cells (its trailing tabs);
  // nothing else ends that text.
  if (mode != MAP_EXPORT_MAKE_TABBED) trim_padding(&out, false);
  if ((mode == MAP_EXPORT_ROWS_TO_BLOCKS && block_open) || mode == MAP_EXPORT_SINGLE_BLOCK) out += "</p>" + line_end;
  out += line_end;
  return pool->append_string(out.c_str(), static_cast<int>(out.size())) < 0 ? ERROR_MEMORY : 0;
}
