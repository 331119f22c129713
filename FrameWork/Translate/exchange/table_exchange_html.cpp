// Table exchange: the HTML writer. The matrix is written as one clean TABLE
// with the write options of the table-polish tool: column gutters for
// currency signs and closing marks, rules as cell borders, nil dashes,
// stripes, fonts and stub indents.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Font/substitution/font_sub_table.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/dictionary.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Translate/exchange/table_exchange.h"
#include "FrameWork/Translate/exchange/table_exchange_tokens.h"

using namespace tec_tokens;

namespace {

// Upper bound in bytes for the source text gathered from one cell. cell_html sizes the shared
// buffer two bytes above it, and write_html_get_raw_cell stops before an item that would pass it.
constexpr int kRawCellLimit = 0xFFFFF;

// A mixed value counts as not given, so a property that differs within a cell writes no attribute
// instead of a wrong one.
bool html_given(uint32_t word) { return sgml_element::is_data_available(word) && word != PV_MIXED_VALUE; }
// The kind sits in the low four bits of row_type. The mask keeps other bits of the word out of the
// comparisons, and a null row gives 0.
uint32_t row_kind(const tec_row_s* r) { return r ? (r->row_type & 0xF) : 0; }
// A null cell, which is how fillers arrive, counts as empty.
uint32_t html_type_of(const tec_cell_s* c) { return c ? (c->cell_flags & ME_CF_TYPE_MASK) : ME_CF_TYPE_EMPTY; }

// Only ASCII letters are folded, and both strings must end together: "Arial" equals "ARIAL" but
// not "Arial Narrow".
bool same_text_nc(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    const char x = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a + 32) : *a;
    const char y = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b + 32) : *b;
    if (x != y) return false;
  }
  return !*a && !*b;
}

// Windows-1252 bytes 0x80 to 0x9F as Unicode.
constexpr uint16_t kCp1252High[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                      0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

// The length of a well-formed UTF-8 sequence at p, else 0.
int utf8_length(const unsigned char* p) {
  const unsigned char c = p[0];
  // Lead bytes 0xC0 and 0xC1 give 0 because they could only start overlong forms. Bytes from 0xF5
  // up fall into the three-byte case here and are set back to 0 on the next line.
  int n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
  if (c >= 0xF5) n = 0;
  // A terminating zero is not a continuation byte, so a sequence cut off by the end of the string
  // returns 0 before anything past the terminator is read.
  for (int i = 1; i < n; ++i)
    if ((p[i] & 0xC0) != 0x80) return 0;
  return n;
}

// Text as character data: markup characters escaped ("&" kept when the text
// keeps its entities), CR as a line break, 0x13 opening a SUP, UTF-8 copied
// and the Windows-1252 bytes of entities written as character references.
std::string as_pcdata(const char* text, bool keep_entities, bool breaks, bool superscript) {
  // The result is built byte by byte. Once a superscript is opened it runs to the end of the text,
  // because nothing in the loop closes it.
  std::string out;
  bool sup = false;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    const unsigned char c = *p;
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += keep_entities ? "&" : "&amp;";
    else if (c == '\r') out += breaks ? "<BR>" : " ";
    else if (c == 0x13) {
      // Only the first 0x13 opens the superscript and later ones vanish. When superscript is false
      // the byte is dropped without a trace.
      if (superscript && !sup) {
        out += "<SUP>";
        sup = true;
      }
    } else if (c < 0x80) {
      // Tab and line feed pass through. Other control bytes become a space, so the words on either
      // side do not run together.
      if (c >= 0x20 || c == '\t' || c == '\n') out += static_cast<char>(c);
      else if (c) out += ' ';
    } else if (const int n = utf8_length(p)) {
      out.append(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
      // The loop header adds one more, so the step here is one short of the sequence length.
      p += n - 1;
    } else {
      // Bytes 0x80 to 0x9F go through the table, and from 0xA0 up the byte equals its Unicode
      // code. For example 0x96 is entry 22, 0x2013, and is written as reference number 8211.
      const unsigned code = c < 0xA0 ? kCp1252High[c - 0x80] : c;
      if (code == 0xA0) out += "&nbsp;";
      else {
        char ref[16];
        std::snprintf(ref, sizeof ref, "&#%u;", code);
        out += ref;
      }
    }
  }
  if (sup) out += "</SUP>";
  return out;
}

// A tag whose name has a namespace prefix ("<ix:nonFraction ...>").
bool is_prefixed_tag(const char* tag) {
  if (!tag || tag[0] != '<') return false;
  // The scan stops at the first blank, slash or closing bracket, so a colon inside an attribute
  // value does not count as a prefix. The slash of an end tag is stepped over first.
  const char* p = tag + 1;
  if (*p == '/') ++p;
  for (; *p && *p != ' ' && *p != '>' && *p != '/' && *p != '\t' && *p != '\r' && *p != '\n'; ++p)
    if (*p == ':') return true;
  return false;
}

}  // namespace

// One write: the options in force and the resolved attribute codes.
struct tec_html_writer {
  // The writer owns nothing: the exchange and the options are references and the pool is borrowed,
  // so it must not outlive the call that builds it.
  table_exchange& x;
  xStringPool* pool;
  const tec_html_wo_s& o;
  uint32_t a_cellpadding = 0, a_cellspacing = 0, a_align = 0, p_white_space = 0;
  int html_columns = 0;
  // Counts the rows that received a stripe colour. Its parity picks the colour, so rows left out
  // of striping do not disturb the alternation.
  int stripe = 0;

  int put(const char* text, int length = -1) { return pool->append_string(text, length); }
  int put(const std::string& text) { return pool->append_string(text.c_str(), static_cast<int>(text.size())); }
  // Returns a negative code when the append fails. An indent of zero or less writes the line break
  // alone.
  int new_line(int indent) {
    if (const int rc = put("\r\n", 2); rc < 0) return rc;
    return indent > 0 ? put(std::string(static_cast<size_t>(indent), ' ')) : 0;
  }
  // The exchange has one element, used both to build output tags and to hold the tag last read by
  // the parser. Cell source must therefore not be read between setting a tag's parameters and
  // emitting it.
  sgml_element& e() { return *x.element; }
  void word(uint32_t token, uint32_t value) {
    if (html_given(value)) sgml_element::set_parameter(&e().data, token, value);
  }
  // A zero token, a null pointer or an empty string writes nothing. Callers rely on this and pass
  // the results of align_name and measure_text without testing them.
  void text(uint32_t token, const char* value) {
    if (token && value && value[0]) sgml_element::set_parameter(&e().data, token, value, -1);
  }
  int emit_tag() {
    char buffer[4096];
    // The tag is formatted into a fixed buffer first, and a failure there is returned before
    // anything reaches the pool.
    const int rc = e().element_to_string(buffer, sizeof buffer);
    if (rc < 0) return rc;
    return put(buffer);
  }
  int close_tag(uint32_t token) {
    // The reset replaces whatever the shared element held, so the opening tag must already have
    // been emitted.
    e().reset(closing(token));
    return emit_tag();
  }
};

namespace {

// The ordinals serve both the alignment options and the low 16 bits of a cell's alignment keyword.
// Any other number gives null, and the attribute is then left out.
const char* align_name(uint32_t ordinal) {
  switch (ordinal) {
    case 1: return "left";
    case 2: return "right";
    case 3: return "center";
    case 4: return "justify";
    default: return nullptr;
  }
}

const char* border_style_name(int code) {
  switch (code) {
    case 1: return "double";
    case 2: return "dotted";
    case 3: return "dashed";
    default: return "solid";
  }
}

std::string measure_text(uint32_t value) {
  char out[128] = {};
  if ((value & PV_CLASS_MASK) == PV_PERCENT) {
    // Percentages are held in hundredths: 10000 gives "100%" and 1250 gives "12.50%".
    const uint32_t v = value & PV_VALUE_MASK;
    if (v % 100 == 0)
      std::snprintf(out, sizeof out, "%u%%", v / 100);
    else
      std::snprintf(out, sizeof out, "%u.%02u%%", v / 100, v % 100);
    return out;
  }
  // A value that cannot be converted gives an empty string, which makes the writer skip the
  // property.
  if (xString::pvalue_to_string(value, out) >= 0 && out[0]) return out;
  return std::string();
}

}  // namespace

// ---- Small pieces ----

int table_exchange::write_html_trim_leader(char* text) {
  if (!text) return 0;
  // Works backwards from the end and edits the buffer in place. The return value is the number of
  // leader marks removed. Trailing blanks go too, but are not counted.
  size_t n = std::strlen(text);
  int cut = 0;
  for (;;) {
    // Blanks are stripped between marks as well, so "Cash . . ." loses its spaced dots in one
    // pass, leaving "Cash" and a count of 3.
    if (n && (text[n - 1] == ' ' || text[n - 1] == '\t' || static_cast<unsigned char>(text[n - 1]) == 0xA0)) {
      --n;
      continue;
    }
    if (n && (text[n - 1] == '.' || static_cast<unsigned char>(text[n - 1]) == 0x85)) {
      --n;
      ++cut;
      continue;
    }
    // An ellipsis written as an entity is eight characters long but counts as one mark.
    if (n >= 8 && std::strncmp(text + n - 8, "&hellip;", 8) == 0) {
      n -= 8;
      ++cut;
      continue;
    }
    break;
  }
  if (cut) {
    // The last word and one full stop: a known abbreviation keeps its stop.
    size_t w = n;
    while (w > 0 && text[w - 1] != ' ' && text[w - 1] != '\t') --w;
    // The test word is what remains after the last blank, with one stop added. If the dictionary
    // knows "Inc." as an abbreviation, "Inc....." ends as "Inc." with a count of 4, not 5.
    std::string word(text + w, n - w);
    if (!word.empty()) {
      word += '.';
      if (dictionary::is_string_in_abbr(word.c_str(), nullptr) == 1) {
        // There is room for this stop because at least one mark was removed at or after this
        // position.
        text[n++] = '.';
        --cut;
      }
    }
  }
  text[n] = 0;
  return cut;
}

// Rewrites the text in place without knowing the buffer's size, so the caller must leave room for
// a dash, two no-break spaces and the terminator.
int table_exchange::write_html_nil_translate(char* text, const tec_html_wo_s* options, int* alignment) {
  if (!text || !options) return ERROR_PARAMETER;
  const int mode = options->nil_dash_mode;
  // A blank nil is a single no-break space and returns at once, so the alignment choices below
  // apply to dashes only.
  if (mode == 1) {
    std::strcpy(text, "\xA0");
    return 0;
  }
  if (mode == 2) std::strcpy(text, "-");
  if (mode == 3) std::strcpy(text, "\x96");
  if (mode == 4) std::strcpy(text, "\x97");
  // Mode 1 reports ordinal 3, which the caller turns into centring. Modes 2 and 3 append one or
  // two no-break spaces, which move a right-aligned dash away from the edge.
  switch (options->nil_align_mode) {
    case 1:
      if (alignment) *alignment = 3;
      break;
    case 2: std::strcat(text, "\xA0"); break;
    case 3: std::strcat(text, "\xA0\xA0"); break;
    default: break;
  }
  return 0;
}

int table_exchange::html_column_width(int c, int) {
  const tec_column_s* col = column(c);
  if (!col) return 1;
  // The number of TDs a logical column takes in a body row: the content, plus one for a right
  // gutter or two for gutters on both sides. An unknown column counts as one.
  return col->cs_mode == TEC_CS_RIGHT_GUTTER ? 2 : col->cs_mode == TEC_CS_TWO_GUTTERS ? 3 : 1;
}

int table_exchange::write_html_get_column_count(const tec_html_wo_s* options) {
  const bool spacers = options && options->add_gutter_flag;
  int n = 0;
  // Spacers stand between columns, never before the first. A stub followed by two columns with two
  // gutters each gives 1 + 1 + 3 + 1 + 3 = 9 with spacers and 7 without.
  for (int c = 0; c < typed_column_count; ++c) n += html_column_width(c, 0) + (spacers && c ? 1 : 0);
  return n;
}

int table_exchange::write_html_get_col_span(const tec_cell_s* c, int spacers) {
  if (!c) return 1;
  // The span counts matrix columns: past merged stubs the source columns
  // of the span's end are taken to their logical column.
  const int merged = stub_end - stub_first;
  int last = c->c_x + std::max(1, c->c_span) - 1;
  // Columns stub_first up to but not including stub_end share one logical column. With stub_first
  // 0 and stub_end 3, source column 1 maps to 0 and source column 4 maps to 4 - 3 + 1 = 2.
  if (merged > 0 && last >= stub_first) last = last < stub_end ? stub_first : last - merged + 1;
  last = std::min(last, typed_column_count - 1);
  int n = 0;
  // Spacers inside the span are counted, but the one before its first column is not, as that is
  // written as a cell of its own. Two columns with two gutters each give 3 + 1 + 3 = 7.
  for (int col = c->c_cx; col <= last; ++col) n += html_column_width(col, 0) + (spacers && col > c->c_cx ? 1 : 0);
  return std::max(1, n);
}

int table_exchange::write_html_get_raw_cell(const tec_cell_s* c, char* out, int size) {
  if (!c || !out || size <= 0) return ERROR_PARAMETER;
  out[0] = 0;
  // A cell without a source position gives empty text and length 0, which sends cell_html to the
  // stored cell text.
  if (!parse || c->f_sy < 0) return 0;
  if (const int rc = parse->set_data_range(c->f_sx, c->f_sy, c->f_ex, c->f_ey); rc < 0) return rc;
  int n = 0;
  bool blank = false;
  while (parse->next_item() >= 0) {
    if (parse->item_type == SPI_TYPE_SPACE) {
      // White space is only remembered here and written before the next item kept. Runs shrink to
      // one space, and leading or trailing space disappears.
      blank = n > 0;
      continue;
    }
    if (parse->item_type == SPI_TYPE_TAG) {
      // The parser leaves the tag it has just read in the shared element. A cell or row tag,
      // opening or closing, marks the end of this cell's content.
      const uint32_t token = element->data.element;
      if (token == T_TD || token == T_TH || token == closing(T_TD) || token == closing(T_TH) || token == T_TR ||
          token == closing(T_TR))
        break;
      // Tags of other vocabularies (the inline XBRL of a filing) are not
      // HTML: their content stays, the tags go.
      if (is_prefixed_tag(parse->item_buffer)) continue;
    }
    const int length = std::max(0, parse->item_length);
    // Room is needed for a pending space, the whole item and the terminator. Stopping between
    // items means that no tag is ever copied in part.
    if (n + length + 2 >= size || n + length + 2 > kRawCellLimit) break;
    if (blank) out[n++] = ' ';
    blank = false;
    std::memcpy(out + n, parse->item_buffer, static_cast<size_t>(length));
    n += length;
    out[n] = 0;
  }
  return n;
}

// ---- Cells ----

namespace {

struct cell_request {
  int row;
  const tec_cell_s* cell;  // null for a filler
  int column;
};

}  // namespace

int tec_write_cell_font(tec_html_writer& w, const tec_cell_s* c, int column_index);
int tec_write_rule(tec_html_writer& w, const tec_row_s* r, bool pad_only);
int tec_write_top_rule(tec_html_writer& w, const tec_row_s* r);
int tec_write_background(tec_html_writer& w, const tec_row_s* r, const tec_cell_s* c);

int tec_write_cell_font(tec_html_writer& w, const tec_cell_s* c, int column_index) {
  const int mode = w.o.font_mode;
  // These two modes put no font on cells. In mode 1 the TABLE tag carries the body font and
  // heading rows carry their differences from it.
  if (mode == 1 || mode == 3) return 0;
  if (c && (c->cell_flags & TEC_CF_NO_FONT)) return 0;
  // A filler has no cell, so it takes the style of its column. If that is missing too, nothing is
  // written.
  const tec_style_s* s = c ? &c->style : (w.x.column(column_index) ? &w.x.column(column_index)->style : nullptr);
  if (!s) return 0;
  // The substitution table is loaded on first use and kept by the exchange, so later cells and
  // later writes reuse it.
  if (!w.x.font_table) {
    w.x.font_table = std::make_unique<font_sub_table>();
    w.x.font_table->load_default_table();
  }
  // Mode 2 leaves out face and size, but colour, weight, style and the other properties below are
  // still written.
  if (mode != 2) {
    if (s->font[0]) {
      char name[256];
      std::snprintf(name, sizeof name, "%s", s->font);
      // The font list is cut to a single name and then replaced by its conformed name. If
      // conform_name does not return 0, the single name stays.
      if (mode == 4) {
        font_sub_table::adjust_to_single_name(name);
        char conformed[256] = {};
        uint32_t modifiers = 0;
        if (w.x.font_table->conform_name(name, conformed, sizeof conformed, &modifiers) == 0)
          std::snprintf(name, sizeof name, "%s", conformed);
      }
      w.text(P_FONT_FAMILY, name);
    }
    w.word(P_FONT_SIZE, s->size);
  }
  if (s->color[0]) w.text(P_COLOR, s->color);
  w.word(P_FONT_WEIGHT, s->weight);
  w.word(P_FONT_STYLE, s->style);
  if (s->variant != keyword(KW_NORMAL)) w.word(P_FONT_VARIANT, s->variant);
  w.word(P_DECORATION_LINE, s->txtdec);
  w.word(P_TEXT_TRANSFORM, s->transform);
  return 0;
}

int tec_write_rule(tec_html_writer& w, const tec_row_s* r, bool pad_only) {
  // The low two bits of row_flags ask for a rule below the row: 1 is single, 2 or 3 is double.
  // With rule_own_row set, no cell carries a rule border.
  if (w.o.rule_own_row || !r || !(r->row_flags & 3)) return 0;
  const bool single = (r->row_flags & 3) == 1;
  const uint32_t thickness = single ? w.o.single_thickness : w.o.double_thickness;
  const uint32_t padding = w.o.rule_padding == PV_NONE ? 0 : w.o.rule_padding;
  // A cell that does not show the rule is padded by the rule's padding plus its thickness, where
  // given, so its text keeps level with the ruled cells beside it.
  if (pad_only) {
    const uint32_t sum = ((padding & PV_VALUE_MASK) + (html_given(thickness) ? thickness & PV_VALUE_MASK : 0)) &
                         PV_VALUE_MASK;
    const uint32_t unit = html_given(w.o.double_thickness) ? w.o.double_thickness & PV_CLASS_MASK : 0x40000000u;
    if (sum) w.text(P_PADDING_BOTTOM, measure_text(unit | sum).c_str());
    return 0;
  }
  w.text(P_BORDER_BOTTOM_STYLE, border_style_name(single ? w.o.single_style : w.o.double_style));
  w.text(P_BORDER_BOTTOM_COLOR, w.o.rule_color[0] ? w.o.rule_color : "Black");
  // Without a thickness the widths are 1px and 3px. A double border needs 3px to show two lines
  // with a gap between them.
  if (html_given(thickness)) w.text(P_BORDER_BOTTOM_WIDTH, measure_text(thickness).c_str());
  else w.text(P_BORDER_BOTTOM_WIDTH, single ? "1px" : "3px");
  if (html_given(padding)) w.text(P_PADDING_BOTTOM, measure_text(padding).c_str());
  return 0;
}

int tec_write_top_rule(tec_html_writer& w, const tec_row_s* r) {
  if (!r || w.o.rule_conform || row_kind(r) != TEC_ROW_HEADING) return 0;
  // Any of the bits 0x70 asks for a rule above the heading and 0x80 cancels it. Bit 0x10 makes it
  // single, and the other two make it double.
  if (!(r->row_flags & 0x70) || (r->row_flags & 0x80)) return 0;
  const bool single = (r->row_flags & 0x10) != 0;
  const uint32_t thickness = single ? w.o.single_thickness : w.o.double_thickness;
  w.text(P_BORDER_TOP_STYLE, border_style_name(single ? w.o.single_style : w.o.double_style));
  w.text(P_BORDER_TOP_COLOR, w.o.rule_color[0] ? w.o.rule_color : "Black");
  w.text(P_BORDER_TOP_WIDTH, html_given(thickness) ? measure_text(thickness).c_str() : (single ? "1px" : "3px"));
  return 0;
}

int tec_write_background(tec_html_writer& w, const tec_row_s*, const tec_cell_s* c) {
  // A cell whose colour comes from its row is skipped, because write_html puts the row's
  // background on the TR in this mode.
  if (w.o.background_fill_mode == 2 && c && c->background[0] && !(c->cell_flags & TEC_CF_ROW_BACKGROUND))
    w.text(P_BACKGROUND_COLOR, c->background);
  return 0;
}

namespace {

// Opens a TD whose parameters are being set: writes it after `fill`.
template <typename F>
int write_td(tec_html_writer& w, F&& fill) {
  // The order is fixed: clear the shared element, let the callback set parameters, then emit. The
  // callback must not write to the pool or read cell source, or the half-built tag would be lost
  // or misplaced.
  w.e().reset(T_TD);
  fill();
  return w.emit_tag();
}

int write_td_text(tec_html_writer& w, const tec_cell_s* c, const std::string& html) {
  const bool revised = c && c->style.revised;
  if (revised)
    if (const int rc = w.put("<R>"); rc < 0) return rc;
  // An empty cell gets a no-break space, so that browsers still give it height and draw its
  // borders.
  if (const int rc = w.put(html.empty() ? std::string("&nbsp;") : html); rc < 0) return rc;
  if (revised)
    if (const int rc = w.put("</R>"); rc < 0) return rc;
  return w.close_tag(T_TD);
}

void put_width(tec_html_writer& w, bool width_row, uint32_t width) {
  // Widths go on the cells of a single row, which is enough to size the columns. Zero and PV_NONE
  // mean that no width is known.
  if (width_row && width && width != PV_NONE) w.text(P_WIDTH, measure_text(width).c_str());
}

bool all_dashes(const char* text) {
  // At least one dash is required, so an empty or blank string is not a nil: "- -" passes, while
  // "" and "-5" do not.
  bool dash = false;
  for (const char* p = text; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == '-' || c == 0x96 || c == 0x97) dash = true;
    else if (c != ' ' && c != 0xA0 && c != '\t') return false;
  }
  return dash;
}

// The text of a cell as the writer shows it, from the raw source when the
// style is mixed.
std::string cell_html(table_exchange& x, const tec_cell_s* c, bool trim, int* leaders, bool body_content) {
  if (!c) return std::string();
  std::string text;
  bool raw = false;
  // Mixed styling cannot be expressed on the TD alone, so the cell's own source, inner tags
  // included, is copied. If that yields nothing, the stored text is used.
  if (c->style.mix) {
    std::vector<char>& buffer = x.raw_buffer;
    // The buffer belongs to the exchange and is enlarged once, since about a megabyte per mixed
    // cell would be costly to allocate each time.
    if (buffer.size() < static_cast<size_t>(kRawCellLimit) + 2) buffer.resize(static_cast<size_t>(kRawCellLimit) + 2);
    if (x.write_html_get_raw_cell(c, buffer.data(), static_cast<int>(buffer.size())) > 0) {
      text = buffer.data();
      raw = true;
    }
  }
  if (!raw) text = x.cell_text(c);
  if (trim) {
    // Trimming edits in place and needs a terminator, so it works on a copy.
    std::vector<char> t(text.begin(), text.end());
    t.push_back(0);
    *leaders += table_exchange::write_html_trim_leader(t.data());
    text = t.data();
  }
  // Raw source is already HTML. Escaping it again would show its tags and entities as text.
  if (raw) return text;
  const bool keep = (c->cell_flags & TEC_CF_KEEP_ENTITIES) != 0;
  // In body content a CR becomes a space and 0x13 opens a superscript. Otherwise a CR becomes a
  // line break and 0x13 is dropped.
  if (body_content) return as_pcdata(text.c_str(), keep, false, true);
  return as_pcdata(text.c_str(), keep, true, false);
}

}  // namespace

int table_exchange::write_html_gutter_cell(xStringPool* out, int row_index, int entry, const tec_html_wo_s* options) {
  if (!out || !options || !element) {
    mb::internal("table_exchange::write_html_gutter_cell", 1, -1);
    return ERROR_CONDITION;
  }
  tec_html_writer w{*this, out, *options};
  const tec_row_s* r = row(row_index);
  const tec_matrix_s* m = matrix_entry(entry);
  const tec_cell_s* c = m ? cell(m->c_mx) : nullptr;
  if (const int rc = w.new_line(cell_indent); rc < 0) return rc;
  int rc = write_td(w, [&] {
    // Without a matrix entry, as for spacers between fillers, the font comes from column 0.
    put_width(w, row_index == width_row, spacer_width);
    tec_write_cell_font(w, c, m ? m->c_cx : 0);
    // Set when at least one cell of the row has no underline of its own.
    bool lacking = false;
    for (int i = 0; r && i < r->cell_cnt; ++i) {
      const tec_cell_s* d = cell(r->cell_mx + i);
      if (d && !(d->ul_flags & 3)) lacking = true;
    }
    // In rule_mode 2 the spacer breaks the rule if the row is only partly underlined or
    // rule_conform is set. If each cell is underlined, or in another mode, the line runs through
    // unbroken.
    tec_write_rule(w, r, options->rule_mode == 2 && (lacking || options->rule_conform));
    tec_write_top_rule(w, r);
  });
  if (rc < 0) return rc;
  return write_td_text(w, nullptr, "&nbsp;");
}

int table_exchange::write_html_caption_row(xStringPool* out, int row_index, int entry, const tec_html_wo_s* options) {
  if (!out || !options || !element) {
    mb::internal("table_exchange::write_html_caption_row", 1, -1);
    return ERROR_CONDITION;
  }
  tec_html_writer w{*this, out, *options};
  const tec_matrix_s* m = matrix_entry(entry);
  const tec_cell_s* c = m ? cell(m->c_mx) : nullptr;
  (void)row_index;
  if (const int rc = w.new_line(cell_indent); rc < 0) return rc;
  int rc = write_td(w, [&] {
    // The count is taken with the same options as the other rows, so it includes gutters and
    // spacers and the caption spans the full width.
    sgml_element::set_parameter(&w.e().data, A_COLSPAN, write_html_get_column_count(options));
    tec_write_cell_font(w, c, 0);
    if (c && html_given(c->k_text_align)) w.text(P_TEXT_ALIGN, align_name(c->k_text_align & 0xFFFF));
  });
  if (rc < 0) return rc;
  // The text is fetched only after the TD has been emitted, because reading raw source overwrites
  // the shared element. The leader count is a dummy, since trimming is off.
  int leaders = 0;
  return write_td_text(w, c, cell_html(*this, c, false, &leaders, false));
}

int table_exchange::write_html_heading_cell(xStringPool* out, int row_index, int entry, const tec_html_wo_s* options) {
  if (!out || !options || !element) {
    mb::internal("table_exchange::write_html_heading_cell", 1, -1);
    return ERROR_CONDITION;
  }
  tec_html_writer w{*this, out, *options};
  const tec_row_s* r = row(row_index);
  const tec_matrix_s* m = entry >= 0 ? matrix_entry(entry) : nullptr;
  const tec_cell_s* c = m ? cell(m->c_mx) : nullptr;
  // A negative entry stands for a filler and encodes its column as -column - 1. Column 2 arrives
  // as -3 and -(-3) - 1 gives 2 again, while column 0 arrives as -1 and so differs from entry 0.
  const int column_index = m ? m->c_cx : -entry - 1;
  const tec_column_s* col = column(column_index);
  const int mode = col ? col->cs_mode : TEC_CS_PLAIN;
  const bool spacers = options->add_gutter_flag != 0;
  int leaders = 0;
  // Must come before write_td: raw source is read through the same element that holds the TD being
  // built.
  const std::string html = cell_html(*this, c, false, &leaders, false);
  // Stays true only if each cell of the row has its own underline. The test for ruling empty
  // headings below uses it.
  bool all_ruled = r != nullptr;
  for (int i = 0; r && i < r->cell_cnt; ++i) {
    const tec_cell_s* d = cell(r->cell_mx + i);
    if (d && !(d->ul_flags & 3)) all_ruled = false;
  }
  int span = c && c->c_span > 1 ? write_html_get_col_span(c, spacers) : 1;
  bool extra_gutter = false;
  if (mode == TEC_CS_RIGHT_GUTTER) {
    if (!(c && c->c_span > 1)) span = 2;
  } else if (mode == TEC_CS_TWO_GUTTERS) {
    if (!(c && c->c_span > 1)) span = 3;
    // The right gutter is split off into its own TD so that the heading rule can stop at the
    // number. A span of 3 becomes 2 plus 1, and 7 becomes 6 plus 1, so the row total is unchanged.
    if (!options->rule_heading_right_gutter) {
      --span;
      extra_gutter = true;
    }
  }
  const char* align = nullptr;
  // A heading alignment in the options overrides that of the cell.
  if (options->head_text_mode) align = align_name(static_cast<uint32_t>(options->head_text_mode));
  else if (c && html_given(c->k_text_align)) align = align_name(c->k_text_align & 0xFFFF);
  if (const int rc = w.new_line(cell_indent); rc < 0) return rc;
  int rc = write_td(w, [&] {
    if (span > 1) sgml_element::set_parameter(&w.e().data, A_COLSPAN, span);
    if (options->heading_no_wrap && p_white_space_token()) w.text(p_white_space_token(), "nowrap");
    // A heading over several columns gets no width, as it would not describe any one of them. With
    // the right gutter split off, only the left gutter and the number are added.
    if (row_index == width_row && col && !(c && c->c_span > 1))
      put_width(w, true, mode == TEC_CS_TWO_GUTTERS && extra_gutter ? col->gl_v_width + col->dc_v_width
                                                                     : col->v_width);
    tec_write_cell_font(w, c, column_index);
    if (align) w.text(P_TEXT_ALIGN, align);
    // A heading with text is always ruled, and in rule_mode 0 so is an empty one. Over gutter
    // columns an empty heading is also ruled when all cells of the row are underlined and
    // rule_conform is off, which keeps the line whole.
    const bool ruled = mode == TEC_CS_RIGHT_GUTTER || mode == TEC_CS_TWO_GUTTERS
                           ? (!html.empty() || options->rule_mode == 0 || (!options->rule_conform && all_ruled))
                           : (!html.empty() || options->rule_mode == 0);
    if (ruled) tec_write_rule(w, r, false);
    tec_write_top_rule(w, r);
    tec_write_background(w, r, c);
  });
  if (rc < 0) return rc;
  if ((rc = write_td_text(w, c, html)) < 0) return rc;
  if (extra_gutter) {
    if ((rc = w.new_line(cell_indent)) < 0) return rc;
    rc = write_td(w, [&] {
      // In rule_mode 2 the split gutter gets padding in place of the rule. In other modes the rule
      // continues across it.
      tec_write_rule(w, r, options->rule_mode == 2);
      tec_write_cell_font(w, c, column_index);
      tec_write_background(w, r, c);
    });
    if (rc < 0) return rc;
    if ((rc = write_td_text(w, nullptr, "&nbsp;")) < 0) return rc;
  }
  return 0;
}

int table_exchange::write_html_body_cell(xStringPool* out, int row_index, int entry, const tec_html_wo_s* options) {
  if (!out || !options || !element) {
    mb::internal("table_exchange::write_html_body_cell", 1, -1);
    return ERROR_CONDITION;
  }
  tec_html_writer w{*this, out, *options};
  const tec_row_s* r = row(row_index);
  const tec_matrix_s* m = entry >= 0 ? matrix_entry(entry) : nullptr;
  const tec_cell_s* c = m ? cell(m->c_mx) : nullptr;
  const int column_index = m ? m->c_cx : -entry - 1;
  const tec_column_s* col = column(column_index);
  const int mode = col && column_index < typed_column_count ? col->cs_mode : TEC_CS_PLAIN;
  const bool width_row_here = row_index == width_row;
  const bool trim = col && col->trim_leaders;
  const uint32_t type = html_type_of(c);
  const bool own_rule = c && (c->ul_flags & 3);
  // Used for single-TD columns only. The option overrides a cell's alignment and the default for
  // text, while financial and numeric cells without an alignment go right. Null, as for a nil
  // without one, leaves the attribute out.
  auto align_of = [&]() -> const char* {
    if (!c) return "left";
    if (html_given(c->k_text_align))
      return options->body_text_mode ? align_name(static_cast<uint32_t>(options->body_text_mode))
                                     : align_name(c->k_text_align & 0xFFFF);
    if (type == ME_CF_TYPE_TEXT)
      return options->body_text_mode ? align_name(static_cast<uint32_t>(options->body_text_mode)) : "left";
    if (type == ME_CF_TYPE_FINANCIAL || type == ME_CF_TYPE_NUMERIC) return "right";
    return nullptr;
  };
  int rc = 0;
  if (mode == TEC_CS_RIGHT_GUTTER || mode == TEC_CS_TWO_GUTTERS) {
    char prefix[512] = {}, number[512] = {}, suffix[512] = {};
    int nil_align = 0;
    std::string number_html, prefix_html, suffix_html;
    // Financial and nil values are split over the gutter cells. Other types go whole into the
    // number cell, and their gutters stay blank.
    if (c && (type == ME_CF_TYPE_FINANCIAL || type == ME_CF_TYPE_NIL)) {
      break_cell_components(cell_text(c), prefix, number, suffix, options);
      // Runs before escaping, because the replacement dashes and spaces are single Windows-1252
      // bytes that as_pcdata turns into references.
      if (all_dashes(number)) write_html_nil_translate(number, options, &nil_align);
      // When dashes are left as they are, the centring is withdrawn and the number cell stays
      // right-aligned.
      if (options->nil_dash_mode == 0) nil_align = 0;
      number_html = as_pcdata(number, false, false, false);
      prefix_html = as_pcdata(prefix, false, false, false);
      suffix_html = as_pcdata(suffix, false, false, true);
    } else if (c) {
      int leaders = 0;
      number_html = cell_html(*this, c, trim, &leaders, false);
      leader_count += leaders;
    }
    // This column kind has no left gutter, so the prefix joins the number: "$" and "1,234" become
    // "$1,234" in one cell.
    if (mode == TEC_CS_RIGHT_GUTTER && !prefix_html.empty()) number_html = prefix_html + number_html;
    if (mode == TEC_CS_TWO_GUTTERS) {
      if ((rc = w.new_line(cell_indent)) < 0) return rc;
      rc = write_td(w, [&] {
        put_width(w, width_row_here, col->gl_v_width);
        tec_write_cell_font(w, c, column_index);
        w.text(P_TEXT_ALIGN, "left");
        // The left gutter shows the rule only if the option allows it and the number beside it is
        // ruled too. Otherwise it gets matching padding.
        const bool full = options->rule_underline_dollars && (options->rule_conform || own_rule);
        tec_write_rule(w, r, !full);
        tec_write_background(w, r, c);
      });
      if (rc < 0) return rc;
      if ((rc = write_td_text(w, c, prefix_html)) < 0) return rc;
    }
    if ((rc = w.new_line(cell_indent)) < 0) return rc;
    rc = write_td(w, [&] {
      put_width(w, width_row_here, col->dc_v_width);
      tec_write_cell_font(w, c, column_index);
      w.text(P_TEXT_ALIGN, nil_align == 3 ? "center" : "right");
      // The number is ruled if it has its own underline or if rule_conform gives the whole row the
      // same rule. Otherwise it is only padded.
      tec_write_rule(w, r, !(options->rule_conform || own_rule));
      tec_write_background(w, r, c);
    });
    if (rc < 0) return rc;
    if ((rc = write_td_text(w, c, number_html)) < 0) return rc;
    if ((rc = w.new_line(cell_indent)) < 0) return rc;
    rc = write_td(w, [&] {
      put_width(w, width_row_here, col->gr_v_width);
      tec_write_cell_font(w, c, column_index);
      w.text(P_TEXT_ALIGN, "left");
      if (options->gutter_no_wrap && p_white_space_token()) w.text(p_white_space_token(), "nowrap");
      // Outside rule_mode 2 the rule always crosses the right gutter. In mode 2 it needs
      // rule_underline_gutter, and then follows the same test as the number.
      bool pad_only;
      if (options->rule_mode != 2) pad_only = false;
      else if (!options->rule_underline_gutter) pad_only = true;
      else pad_only = !(options->rule_conform || own_rule);
      tec_write_rule(w, r, pad_only);
      tec_write_background(w, r, c);
    });
    if (rc < 0) return rc;
    return write_td_text(w, c, suffix_html);
  }
  // Plain, stub and text columns: one TD.
  int leaders = 0;
  // Selects the superscript treatment for number-like cells in plain columns. Text, headers and
  // cells that keep their entities retain line breaks instead.
  const bool plain_body = c && !(c->cell_flags & TEC_CF_KEEP_ENTITIES) && mode == TEC_CS_PLAIN &&
                          type != ME_CF_TYPE_TEXT && type != ME_CF_TYPE_HEADER;
  const std::string html = cell_html(*this, c, trim, &leaders, plain_body);
  leader_count += leaders;
  if ((rc = w.new_line(cell_indent)) < 0) return rc;
  rc = write_td(w, [&] {
    if (col && column_index < typed_column_count) put_width(w, width_row_here, col->v_width);
    tec_write_cell_font(w, c, column_index);
    if (const char* a = align_of()) w.text(P_TEXT_ALIGN, a);
    // Plain columns carry the rule in each mode, whereas stub and text columns carry it only in
    // rule_mode 0 and are otherwise padded.
    if (mode == TEC_CS_PLAIN)
      tec_write_rule(w, r, false);
    else
      tec_write_rule(w, r, options->rule_mode != 0);
    if (c && (mode == TEC_CS_STUB || mode == TEC_CS_TEXT)) {
      // First-line indent and whole-cell indent are separate: one becomes text-indent, the other
      // left padding.
      if (html_given(c->v_text_indent)) w.text(P_TEXT_INDENT, measure_text(c->v_text_indent).c_str());
      if (html_given(c->v_indent)) w.text(P_PADDING_LEFT, measure_text(c->v_indent).c_str());
    }
    tec_write_background(w, r, c);
  });
  if (rc < 0) return rc;
  return write_td_text(w, c, html);
}

int table_exchange::write_html_fill_out_row(xStringPool* out, const tec_html_wo_s* options, int row_index,
                                            int first_column) {
  const tec_row_s* r = row(row_index);
  const bool heading = row_kind(r) == TEC_ROW_HEADING;
  // Writes the columns after the last entry, so that each row has the same number of TDs. With
  // five columns and first_column 3, entries -4 and -5 are passed, and the cell writers read them
  // as columns 3 and 4.
  for (int c = std::max(0, first_column); c < typed_column_count; ++c) {
    if (options->add_gutter_flag && c > 0)
      if (const int rc = write_html_gutter_cell(out, row_index, -1, options); rc < 0) return rc;
    const int rc = heading ? write_html_heading_cell(out, row_index, -c - 1, options)
                           : write_html_body_cell(out, row_index, -c - 1, options);
    if (rc < 0) return rc;
  }
  return 0;
}

uint32_t table_exchange::p_white_space_token() {
  // Zero means not found yet. A found token is kept for later cells. While it is zero, callers
  // leave the no-wrap property out.
  if (white_space_token) return white_space_token;
  uint32_t token = 0;
  if (element && element->sgml_dtd && element->sgml_dtd->property_to_token("White-Space", &token) >= 0)
    white_space_token = token;
  return white_space_token;
}

int table_exchange::write_html(xStringPool* out, tec_html_wo_s* options) {
  static const char* const name = "table_exchange::write_html";
  if (!out || !parse || !element) {
    mb::internal(name, 1, -1);
    return ERROR_CONDITION;
  }
  // The matrix and the row array must be built beforehand, as everything below walks them.
  if (!have_matrix || !have_row_array) {
    mb::internal(name, 2, -1);
    return ERROR_CONDITION;
  }
  // 2: the options.
  tec_html_wo_s local{};
  if (options) {
    local = *options;
    if (local.body_font_size == 0) local.body_font_size = PV_NONE;
    if (local.head_font_size == 0) local.head_font_size = PV_NONE;
    // This setting is also written back into the caller's options: outside rule_mode 2 the left
    // gutters always take part in the rule.
    if (local.rule_mode != 2) options->rule_underline_dollars = 1;
    local.rule_underline_dollars = options->rule_underline_dollars;
  } else {
    local.table_width = percent(100);
    local.row_vertical_align = 3;
    local.rule_padding = PV_NONE;
    local.single_thickness = local.double_thickness = PV_NONE;
    local.body_font_size = local.head_font_size = PV_NONE;
  }
  const tec_html_wo_s& o = local;
  leader_count = 0;
  tec_html_writer w{*this, out, o};
  // 3: the width row.
  const int typed_rows = row_array_count() - 2;
  width_row = -1;
  // Column widths go on the first financial row that is not dropped, since its cells normally do
  // not span and so show each column and gutter.
  for (int r = body_row; r < typed_rows && width_row < 0; ++r)
    if (row_kind(row(r)) == TEC_ROW_FINANCIAL && !(row(r)->row_type & TEC_ROW_DROPPED)) width_row = r;
  if (width_row < 0) {
    // Without a financial row, the row with the most used cells is taken. The strict comparison
    // keeps the earliest on a tie.
    int most = 0;
    for (int r = body_row; r < typed_rows; ++r)
      if (row(r)->used_cnt > most) {
        most = row(r)->used_cnt;
        width_row = r;
      }
  }
  if (width_row < 0) width_row = body_row;
  // 4: the TABLE tag.
  dtd* vocabulary = element->sgml_dtd;
  uint32_t a_cellpadding = 0, a_cellspacing = 0, a_align = 0;
  if (vocabulary) {
    vocabulary->attribute_to_token("CELLPADDING", &a_cellpadding);
    vocabulary->attribute_to_token("CELLSPACING", &a_cellspacing);
    vocabulary->attribute_to_token("ALIGN", &a_align);
  }
  element->reset(T_TABLE);
  // The tokens come from the DTD in use, and one it does not know stays 0 and is left out.
  if (a_cellpadding) sgml_element::set_parameter(&element->data, a_cellpadding, 0);
  if (a_cellspacing) sgml_element::set_parameter(&element->data, a_cellspacing, 0);
  w.text(P_BORDER_COLLAPSE, "collapse");
  if (o.table_width && html_given(o.table_width)) w.text(P_WIDTH, measure_text(o.table_width).c_str());
  if (o.table_align == 1 && a_align) w.text(a_align, "center");
  // Sets the font that cells inherit. Modes 2 and 3 put none on the TABLE, and mode 4 first passes
  // the name through the same substitution table as the cells.
  switch (o.font_mode) {
    case 0:
      if (best_font[0]) w.text(P_FONT_FAMILY, best_font);
      w.word(P_FONT_SIZE, best_font_size);
      break;
    case 1:
      if (o.body_font_name[0]) w.text(P_FONT_FAMILY, o.body_font_name);
      w.word(P_FONT_SIZE, o.body_font_size);
      break;
    case 4:
    case 5: {
      char font[256];
      std::snprintf(font, sizeof font, "%s", table_font);
      if (o.font_mode == 4 && font[0]) {
        if (!font_table) {
          font_table = std::make_unique<font_sub_table>();
          font_table->load_default_table();
        }
        char conformed[256] = {};
        uint32_t modifiers = 0;
        if (font_table->conform_name(font, conformed, sizeof conformed, &modifiers) == 0)
          std::snprintf(font, sizeof font, "%s", conformed);
      }
      if (font[0]) w.text(P_FONT_FAMILY, font);
      w.word(P_FONT_SIZE, table_font_size);
      break;
    }
    default: break;
  }
  int rc = w.emit_tag();
  if (rc < 0) return rc;
  // 5 to 7: the entries.
  const int last_typed = typed_column_count - 1;
  int current_row = -1, next_column = 0, result = 0;
  // A row can only be closed once its missing trailing columns are written. Captions are exempt
  // because their one cell already spans the table.
  auto close_row = [&]() -> int {
    if (current_row < 0) return 0;
    if (row_kind(row(current_row)) != TEC_ROW_CAPTION)
      if (const int r = write_html_fill_out_row(out, &o, current_row, next_column); r < 0) return r;
    return w.close_tag(T_TR);
  };
  // Entries must be grouped by row and ordered by column. A change of row closes the open TR, and
  // a gap is filled only forwards.
  for (int i = 0; i < matrix_count(); ++i) {
    const tec_matrix_s& m = matrix[static_cast<size_t>(i)];
    const tec_cell_s* c = cell(m.c_mx);
    // Empty entries beyond the last typed column would add cells that the column count does not
    // include.
    if (m.c_cx > last_typed && (!c || html_type_of(c) == ME_CF_TYPE_EMPTY)) continue;
    const tec_row_s* r = row(m.r_x);
    if (!r || (r->row_type & TEC_ROW_DROPPED)) continue;
    const uint32_t kind = row_kind(r);
    if (m.r_x != current_row) {
      if ((rc = close_row()) < 0) return rc;
      current_row = m.r_x;
      next_column = 0;
      if ((rc = w.new_line(code_indent)) < 0) return rc;
      element->reset(T_TR);
      static const char* const valign[] = {nullptr, "top", "middle", "bottom"};
      if (o.row_vertical_align >= 1 && o.row_vertical_align <= 3) w.text(P_VERTICAL_ALIGN, valign[o.row_vertical_align]);
      // Skipped heading rows do not advance the counter, so the first striped row always gets
      // stripe_color_1.
      if (o.background_fill_mode == 1 && !(kind == TEC_ROW_HEADING && o.skip_table_head)) {
        ++w.stripe;
        const uint32_t rgb = (w.stripe % 2) ? o.stripe_color_1 : o.stripe_color_2;
        char colour[16];
        // Red is in the lowest byte, so the bytes come out in reverse: 0x00F0E0D0 is written as
        // "#D0E0F0".
        std::snprintf(colour, sizeof colour, "#%02X%02X%02X", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
        w.text(P_BACKGROUND_COLOR, colour);
      } else if (o.background_fill_mode == 2 && r->background[0]) {
        w.text(P_BACKGROUND_COLOR, r->background);
      }
      // Only what differs from the body font on the TABLE is written, as the rest is inherited.
      if (o.font_mode == 1 && kind == TEC_ROW_HEADING) {
        if (o.head_font_name[0] && !same_text_nc(o.head_font_name, o.body_font_name))
          w.text(P_FONT_FAMILY, o.head_font_name);
        if (html_given(o.head_font_size) && o.head_font_size != o.body_font_size)
          w.word(P_FONT_SIZE, o.head_font_size);
        if (o.head_bold) w.text(P_FONT_WEIGHT, "bold");
      }
      if ((rc = w.emit_tag()) < 0) return rc;
    }
    // The spacer belongs in front of its column and so must be written after the gap is filled and
    // before the cell itself.
    auto spacer = [&]() -> int {
      return o.add_gutter_flag && m.c_cx > 0 ? write_html_gutter_cell(out, m.r_x, i, &o) : 0;
    };
    switch (kind) {
      case TEC_ROW_HEADING:
        if ((rc = write_html_fill_gap(out, &o, m.r_x, next_column, m.c_cx, true)) < 0) return rc;
        if ((rc = spacer()) < 0) return rc;
        rc = write_html_heading_cell(out, m.r_x, i, &o);
        next_column = m.c_cx + (c ? std::max(1, c->c_span) : 1);
        // With merged stubs the source span can be larger than the logical one, and using it here
        // would leave columns out of the row.
        if (c && c->c_span > 1) next_column = m.c_cx + logical_span(c);
        break;
      case TEC_ROW_CAPTION:
        rc = write_html_caption_row(out, m.r_x, i, &o);
        next_column = m.c_cx + (c ? std::max(1, c->c_span) : 1);
        break;
      default:
        if ((rc = write_html_fill_gap(out, &o, m.r_x, next_column, m.c_cx, false)) < 0) return rc;
        if ((rc = spacer()) < 0) return rc;
        rc = write_html_body_cell(out, m.r_x, i, &o);
        // Body cells are written without a column span, so each moves on by exactly one column.
        next_column = m.c_cx + 1;
        break;
    }
    if (rc < 0) return rc;
    // Positive codes are not failures. They are gathered and returned once the table is complete.
    if (rc > 0) result |= rc;
  }
  // The loop closes a row only when the next one begins, so the last row is closed here.
  if ((rc = close_row()) < 0) return rc;
  if ((rc = w.new_line(code_indent)) < 0) return rc;
  if ((rc = w.close_tag(T_TABLE)) < 0) return rc;
  if ((rc = w.new_line(0)) < 0) return rc;
  return result;
}

// Counts logical columns, where write_html_get_col_span counts TDs. With stub_first 0 and stub_end
// 2, a cell at column 0 spanning 3 ends at source column 2, logical column 1, and gives 2.
int table_exchange::logical_span(const tec_cell_s* c) {
  const int merged = stub_end - stub_first;
  int last = c->c_x + std::max(1, c->c_span) - 1;
  if (merged > 0 && last >= stub_first) last = last < stub_end ? stub_first : last - merged + 1;
  return std::max(1, last - c->c_cx + 1);
}

int table_exchange::write_html_fill_gap(xStringPool* out, const tec_html_wo_s* options, int row_index, int from,
                                        int to, bool heading) {
  // Stops before the column `to`, whose spacer and cell the caller writes. If there is no gap,
  // nothing is written.
  for (int c = std::max(0, from); c < to && c < typed_column_count; ++c) {
    if (options->add_gutter_flag && c > 0)
      if (const int rc = write_html_gutter_cell(out, row_index, -1, options); rc < 0) return rc;
    const int rc = heading ? write_html_heading_cell(out, row_index, -c - 1, options)
                           : write_html_body_cell(out, row_index, -c - 1, options);
    if (rc < 0) return rc;
  }
  return 0;
}
