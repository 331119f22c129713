// The workbook writer's styles: one cell format per cell built from its
// data-sheet style, kind and text, the font, fill, border, alignment and
// format lists that hold each distinct record once, and xl/styles.xml.
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/strings/xstring_measure.h"
#include "FrameWork/Translate/exchange/export_xlsx.h"
#include "FrameWork/Translate/exchange/export_xlsx_detail.h"

using namespace xlsx_detail;

namespace {

// Indexed by the style number of a border side, so the order must stay in step with the XLSX_
// constants below. Valid indexes run from 0 to 13, which write_xl_styles checks before use.
const char* const xlsx_border_style_names[] = {"none",         "thin",    "medium",        "dashed",
                                               "dotted",       "thick",   "double",        "hair",
                                               "mediumDashed", "dashDot", "mediumDashDot", "dashDotDot",
                                               "mediumDashDotDot", "slantDashDot"};
// get_alignment_for_style stores positions in this table: 1 is center, 5 justify, 6 left and 7
// right. 0 stands for general and is left unwritten.
const char* const xlsx_horizontal_names[] = {"general", "center", "centerContinuous", "distributed",
                                             "fill",    "justify", "left",            "right"};
// Entry 0 is a placeholder for "not set" and is never written.
const char* const xlsx_vertical_names[] = {"", "top", "center", "bottom", "justify", "distributed"};

// Border style and width keywords of the style sheet (the low bits of the
// keyword value).
constexpr uint32_t XLSX_KEYWORD_CLASS = 0x38000000u;
// Compared with the low 16 bits of a style value, once its high byte has shown it to be a keyword.
constexpr int XLSX_CSS_DOTTED = 3, XLSX_CSS_DASHED = 4, XLSX_CSS_SOLID = 5, XLSX_CSS_DOUBLE = 6;
// Positions in xlsx_border_style_names: XLSX_HAIR is 7, "hair".
enum { XLSX_THIN = 1, XLSX_MEDIUM = 2, XLSX_DASHED = 3, XLSX_DOTTED = 4, XLSX_THICK = 5, XLSX_DOUBLE = 6,
       XLSX_HAIR = 7, XLSX_MEDIUM_DASHED = 8 };

// A style with no settings, for cells whose style index names none.
ds_style_s xlsx_plain_style() {
  ds_style_s style{};
  // Zero is black, so both colours need the explicit "none"; a zeroed style alone would give black
  // text on a black fill.
  style.text_color = ETX_NO_COLOR;
  style.background_color = ETX_NO_COLOR;
  return style;
}

// Finds an equal earlier record of the list; else keeps the candidate.
template <typename Record>
int xlsx_find_or_keep(std::vector<Record>* list, const Record& candidate) {
  // The position is the id the XML uses, so records may only be added at the end. Moving or
  // removing one would change the look of cells already mapped to it.
  for (size_t i = 0; i < list->size(); ++i)
    if ((*list)[i] == candidate) return static_cast<int>(i);
  list->push_back(candidate);
  return static_cast<int>(list->size()) - 1;
}

void xlsx_rgb_attribute(std::string* pool, const char* element, uint32_t color) {
  char rgb[12];
  export_xlsx::color_to_rgb_string(color, rgb);
  append_format(pool, "<%s rgb=\"%s\" />", element, rgb);
}

}  // namespace

// Decides whether two fonts share a list entry and whether rich text starts a new run, so a new
// field must be compared here too. Names are compared up to their terminator, which ignores
// leftover bytes after it.
bool etx_font_s::operator==(const etx_font_s& other) const {
  return std::strcmp(font_name, other.font_name) == 0 && is_bold == other.is_bold && is_italic == other.is_italic &&
         is_strike == other.is_strike && is_superscript == other.is_superscript &&
         is_subscript == other.is_subscript && font_color == other.font_color && font_size == other.font_size &&
         is_underline == other.is_underline;
}

// The colour has red in its low byte and the text wants it first, after an opaque alpha: 0x00A5FF
// becomes "FFFFA500". `out` needs room for 9 bytes, and the top byte of the colour is ignored.
int export_xlsx::color_to_rgb_string(uint32_t color, char* out) {
  std::snprintf(out, 9, "FF%02X%02X%02X", color & 0xFF, color >> 8 & 0xFF, color >> 16 & 0xFF);
  return 0;
}

// ---- Border mapping.

int export_xlsx::border_size_adjust(uint32_t width) {
  // Keyword widths are numbered in their low bits, shifted here onto the same scale as measured
  // widths.
  if ((width & 0xFF000000u) == XLSX_KEYWORD_CLASS) return static_cast<int>(width & 0xFFFF) - 2;
  int twips = 0;
  if (xString::pv_to_twips(width, &twips) < 0) return -1;
  // Steps 0, 1 and 2 for thin, medium and thick: 1 point is 20 twips and gives 0, 2 points give 1,
  // 3 points give 2. A width that cannot be converted has returned -1 above.
  return twips < 30 ? 0 : twips < 60 ? 1 : 2;
}

int export_xlsx::border_translate(const ds_border_s* side, etx_bpr_s* out) {
  *out = etx_bpr_s{0, 0};
  const bool keyword = (side->style & 0xFF000000u) == XLSX_KEYWORD_CLASS;
  // A style that is no keyword becomes -1 and falls to the default case, which means no border.
  const int style = keyword ? static_cast<int>(side->style & 0xFFFF) : -1;
  const int width = border_size_adjust(side->width);
  switch (style) {
    case XLSX_CSS_SOLID: out->style = width == 0 ? XLSX_THIN : width == 1 ? XLSX_MEDIUM : XLSX_THICK; break;
    // The thinnest dotted line is written as "hair", wider ones as "dotted".
    case XLSX_CSS_DOTTED: out->style = width == 0 ? XLSX_HAIR : XLSX_DOTTED; break;
    case XLSX_CSS_DASHED: out->style = width <= 0 ? XLSX_DASHED : XLSX_MEDIUM_DASHED; break;
    case XLSX_CSS_DOUBLE: out->style = XLSX_DOUBLE; break;
    // Leaves before the colour is copied. Sides without a line then stay all zero, so borders
    // differing only in an unused colour share one record.
    default: return 0;
  }
  out->color = side->colour;
  return 0;
}

// ---- Candidate records of one cell.

int export_xlsx::get_font_for_style(const ds_style_s* style, int number_cell) {
  etx_font_s font{};
  // An empty name and "(default)" both mean the workbook's default font, so they end in the same
  // record.
  if (style->font_name[0] != 0 && std::strcmp(style->font_name, "(default)") != 0)
    std::snprintf(font.font_name, sizeof font.font_name, "%s", style->font_name);
  else
    std::snprintf(font.font_name, sizeof font.font_name, "Calibri");
  const uint32_t flags = style->font_style_bits;
  font.is_bold = (flags & 0x1) != 0;
  font.is_italic = (flags & 0x2) != 0;
  font.is_strike = (flags & 0x4) != 0;
  font.is_superscript = (flags & 0x10) != 0;
  font.is_subscript = (flags & 0x20) != 0;
  font.font_color = style->text_color != ETX_NO_COLOR ? style->text_color : ETX_NO_COLOR;
  int twips = 0;
  // A size that is missing, cannot be converted or comes to less than one point becomes 11. The
  // division drops fractions: 250 twips give 12.
  font.font_size = style->font_size != 0 && xString::pv_to_twips(style->font_size, &twips) >= 0 && twips / 20 > 0
                       ? twips / 20
                       : 11;
  // Numbers are not underlined in the font, because get_border_for_style draws that line as a
  // bottom border.
  font.is_underline = (flags & 0x700) == 0x100 && !number_cell;
  return xlsx_find_or_keep(&font_list, font);
}

int export_xlsx::get_fill_for_style(const ds_style_s* style) {
  // Kind 0 is no fill and equals the first entry of fill_list, so cells without a background get
  // id 0.
  etx_fill_s fill{0, 0};
  if (style->background_color != ETX_NO_COLOR) fill = etx_fill_s{1, style->background_color};
  return xlsx_find_or_keep(&fill_list, fill);
}

int export_xlsx::get_border_for_style(const ds_style_s* style, int number_cell) {
  // Sides are stored as top, right, bottom, left. A fifth, the diagonal, stays empty, and
  // write_xl_styles puts them in the order of the file.
  etx_border_set_s set{};
  border_translate(&style->border_top, &set.sides[0]);
  border_translate(&style->border_right, &set.sides[1]);
  border_translate(&style->border_bottom, &set.sides[2]);
  border_translate(&style->border_left, &set.sides[3]);
  // An accounting-style underline of a number is drawn as its bottom border.
  if (number_cell && (style->font_style_bits & 0x700) == 0x100 && set.sides[2].style == 0)
    set.sides[2] = etx_bpr_s{XLSX_THIN, style->text_color};
  return xlsx_find_or_keep(&border_list, set);
}

int export_xlsx::get_alignment_for_style(const ds_style_s* style, const char* text) {
  etx_alignment_s alignment{};
  // The alignment field sits in three bits and yields a position in xlsx_horizontal_names; 0xC00
  // and 0x1400 both mean right.
  switch (style->align_bits & 0x1C00) {
    case 0x400: alignment.horizontal = 6; break;
    case 0x800: alignment.horizontal = 1; break;
    case 0xC00:
    case 0x1400: alignment.horizontal = 7; break;
    case 0x1000: alignment.horizontal = 5; break;
    default: break;
  }
  switch (style->align_bits & 0x300) {
    case 0x200: alignment.vertical = 1; break;
    case 0x300: alignment.vertical = 3; break;
    // Without a setting the cell is centred. The value is never 0, so a cell's alignment never
    // equals the blank first record, and its format never equals format 0.
    default: alignment.vertical = 2; break;
  }
  alignment.wrap = style->text_wrap == 1;
  int spaces = 0;
  if (text != nullptr)
    while (is_word_space(static_cast<unsigned char>(text[spaces]))) ++spaces;
  // Three leading word spaces make one indent step, with the remainder dropped: 7 spaces give 2. A
  // null text gives 0.
  alignment.indent = spaces / 3;
  return xlsx_find_or_keep(&alignment_list, alignment);
}

// Fills one format with the ids of its parts, adding to the lists what they lack. `text` may be
// null, which leaves the number format at its base and the indent at 0.
int export_xlsx::build_style_list(const ds_style_s* style, int kind, const char* text, uint32_t cell_flags,
                                  etx_xfs_s* format) {
  const bool number_cell = kind == KIND_NUMBER;
  *format = etx_xfs_s{};
  if (number_cell) {
    format->number_format = 164;
    if (text != nullptr && *text != 0) {
      std::string digits;
      // Reads at most 31 bytes and keeps digits, "-" and ".", so separators and brackets do not
      // count: "(1,234.50)" becomes "1234.50".
      for (int i = 0; i < 31 && text[i] != 0; ++i)
        if ((text[i] >= '0' && text[i] <= '9') || text[i] == '-' || text[i] == '.') digits.push_back(text[i]);
      const size_t point = digits.rfind('.');
      const size_t decimals = point == std::string::npos ? 0 : digits.size() - point - 1;
      // "1234.50" has its point at 4 of 7 characters, so 2 decimals and format 166. No decimals,
      // or more than 4, keep 164.
      if (decimals >= 1 && decimals <= 4) format->number_format = 164 + static_cast<int>(decimals);
      // Comes last so that it overrides the decimals. Format 10 is built into the file format as
      // 0.00%, so it needs no entry among the numFmts.
      if ((cell_flags >> 24 & 0xF) == 1) format->number_format = 10;
    }
  }
  format->font = get_font_for_style(style, number_cell);
  format->fill = get_fill_for_style(style);
  format->border = get_border_for_style(style, number_cell);
  format->alignment = get_alignment_for_style(style, text);
  return 0;
}

// Rebuilds the lists and each sheet's style_map. Sheets must all be in sheet_table by now, the
// list sheet included, because a sheet without a map has its cells written with format 0.
int export_xlsx::build_style_list() {
  font_list.assign(1, etx_font_s{"Calibri", 0, 0, 0, 0, 0, 0, 11, 0});
  // Spreadsheet programs reserve the first two fills for "none" and "gray125", so the fills of
  // cells must start at id 2.
  fill_list = {etx_fill_s{0, 0}, etx_fill_s{2, 0}};
  border_list.assign(1, etx_border_set_s{});
  alignment_list.assign(1, etx_alignment_s{});
  // Format 0 is the blank format, used by cells without an s attribute.
  format_list.assign(1, etx_xfs_s{});
  const ds_style_s plain = xlsx_plain_style();
  for (etx_sheet_s& entry : sheet_table) {
    const data_sheet* sheet = entry.sheet_data;
    entry.style_map.clear();
    const int result = for_each_cell(sheet, [&](int, int, const ds_cell_s& cell) {
      // A style index beyond the sheet's list uses the plain style instead of reading past the
      // end.
      const ds_style_s* style = cell.style_index < sheet->styles.size() ? &sheet->styles[cell.style_index] : &plain;
      etx_xfs_s format;
      build_style_list(style, cell_kind(cell), cell.text, cell.flags, &format);
      // Adds one entry per visited cell, also when the format is shared; write_sheet_cells counts
      // along this list to find a cell's format.
      entry.style_map.push_back(xlsx_find_or_keep(&format_list, format));
      return 0;
    });
    if (result < 0) return result;
  }
  return 0;
}

// ---- xl/styles.xml.

int export_xlsx::write_xl_styles(std::string* pool) const {
  begin_part(pool);
  append_format(pool, "<styleSheet xmlns=\"%s\" xmlns:mc=\"%s\">", text(9050), text(9052));
  pool->append("<numFmts count=\"5\">");
  static const char* const decimals[] = {"", ".0", ".00", ".000", ".0000"};
  // Defines ids 164 to 168, for 0 to 4 decimals, as chosen in build_style_list; the count of 5
  // above must match. Ids below 164 are kept for built-in formats.
  for (int i = 0; i < 5; ++i)
    append_format(pool,
                  "<numFmt numFmtId=\"%d\" formatCode=\"#,##0%s_);(#,##0%s);#,##0%s_);* &quot;&#8212; &quot;\" />",
                  164 + i, decimals[i], decimals[i], decimals[i]);
  pool->append("</numFmts>");

  append_format(pool, "<fonts count=\"%d\">", static_cast<int>(font_list.size()));
  // Written in list order, because the formats refer to fonts by position. The same holds for the
  // fills, borders and formats below.
  for (const etx_font_s& font : font_list) {
    append_format(pool, "<font><sz val=\"%d\" />", font.font_size);
    xlsx_rgb_attribute(pool, "color", font.font_color);
    pool->append("<name val=\"");
    append_escaped(pool, valid_utf8(font.font_name), true);
    pool->append("\" /><family val=\"2\" />");
    if (font.is_bold) pool->append("<b val=\"true\" />");
    if (font.is_italic) pool->append("<i val=\"true\" />");
    if (font.is_strike) pool->append("<strike val=\"true\" />");
    if (font.is_underline) pool->append("<u />");
    // Superscript wins over subscript, as in the rich-text runs.
    if (font.is_superscript)
      pool->append("<vertAlign val=\"superscript\" />");
    else if (font.is_subscript)
      pool->append("<vertAlign val=\"subscript\" />");
    pool->append("</font>");
  }
  pool->append("</fonts>");

  append_format(pool, "<fills count=\"%d\">", static_cast<int>(fill_list.size()));
  for (const etx_fill_s& fill : fill_list) {
    pool->append("<fill>");
    if (fill.kind == 1) {
      pool->append("<patternFill patternType=\"solid\">");
      xlsx_rgb_attribute(pool, "fgColor", fill.color);
      pool->append("<bgColor rgb=\"FF000000\" /></patternFill>");
    } else {
      // Kind 2 exists only as the reserved second fill set in build_style_list.
      pool->append(fill.kind == 2 ? "<patternFill patternType=\"gray125\" />" : "<patternFill patternType=\"none\" />");
    }
    pool->append("</fill>");
  }
  pool->append("</fills>");

  append_format(pool, "<borders count=\"%d\">", static_cast<int>(border_list.size()));
  static const char* const side_names[] = {"left", "right", "top", "bottom", "diagonal"};
  // The file wants left, right, top, bottom, diagonal, while the sets hold top, right, bottom,
  // left, so left comes from side 3 and top from side 0. Both arrays must be changed together.
  static const int side_order[] = {3, 1, 0, 2, 4};
  for (const etx_border_set_s& set : border_list) {
    pool->append("<border>");
    for (int k = 0; k < 5; ++k) {
      const etx_bpr_s& side = set.sides[side_order[k]];
      // A side without a line, or with a number outside the name table, becomes an empty element;
      // the side is still named.
      if (side.style <= 0 || side.style > 13) {
        append_format(pool, "<%s />", side_names[k]);
        continue;
      }
      append_format(pool, "<%s style=\"%s\">", side_names[k], xlsx_border_style_names[side.style]);
      xlsx_rgb_attribute(pool, "color", side.color);
      append_format(pool, "</%s>", side_names[k]);
    }
    pool->append("</border>");
  }
  pool->append("</borders>");

  // The base format takes font, fill and border 0, so those lists must never be empty.
  pool->append("<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" /></cellStyleXfs>");
  append_format(pool, "<cellXfs count=\"%d\">", static_cast<int>(format_list.size()));
  for (const etx_xfs_s& xf : format_list) {
    append_format(pool, "<xf numFmtId=\"%d\" fontId=\"%d\" fillId=\"%d\" borderId=\"%d\"", xf.number_format, xf.font,
                  xf.fill, xf.border);
    // The apply attributes tell the reader to use the cell's own setting rather than that of the
    // base format; id 0 is the base setting and needs none.
    if (xf.number_format != 0) pool->append(" applyNumberFormat=\"1\"");
    if (xf.font != 0) pool->append(" applyFont=\"1\"");
    if (xf.fill != 0) pool->append(" applyFill=\"1\"");
    if (xf.border != 0) pool->append(" applyBorder=\"1\"");
    // Alignment 0 is the blank record, so the element can close at once without an alignment
    // child.
    if (xf.alignment == 0) {
      pool->append(" />");
      continue;
    }
    const etx_alignment_s& a = alignment_list[static_cast<size_t>(xf.alignment)];
    pool->append(" applyAlignment=\"1\"><alignment");
    // The bounds are the sizes of the name tables, 8 and 6. Value 0 is left out, so the reader's
    // own default applies.
    if (a.horizontal > 0 && a.horizontal < 8) append_format(pool, " horizontal=\"%s\"", xlsx_horizontal_names[a.horizontal]);
    if (a.vertical > 0 && a.vertical < 6) append_format(pool, " vertical=\"%s\"", xlsx_vertical_names[a.vertical]);
    if (a.wrap) pool->append(" wrapText=\"1\"");
    if (a.indent != 0) append_format(pool, " indent=\"%d\"", a.indent);
    pool->append(" /></xf>");
  }
  pool->append("</cellXfs>");
  pool->append(resource("XLSX_TMP_STYLES"));
  pool->append("</styleSheet>");
  return 0;
}
