// Diagnostic listings of the table map: the map with its row, caret and
// column data and every entry, the entries' contents, cell descriptions,
// flag names, the nesting context and the profile array. They print only
// while the application's diagnostic mode is on.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/SGML/structure/table_tokens.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/result_codes.h"

using namespace tmap;

namespace {

// Turns an entry's flags into a label of 13 characters, indented by nesting depth, so the listings
// stay aligned. A type field of zero reads as a table, so an entry whose type was never set shows
// that label too.
const char* kind_label(uint32_t flags) {
  static const char* const labels[] = {"Table:       ", "  Caption    ", "  Row Group: ", "    Row:     ",
                                       "  Col Group  ", "    Col Def  ", "      Cell   "};
  // The type is a small number kept from bit 20 up, not one bit per kind: a field of 3 picks the
  // row label, and 7 or more gives the error label.
  const uint32_t kind = (flags & ME_TYPE_MASK) >> 20;
  return kind < 7 ? labels[kind] : "-ERROR-      ";
}

// Adds the separator only when text is already there, so a list can be continued across several
// calls.
void add_name(std::string* out, const char* name) {
  if (!out->empty()) *out += ", ";
  *out += name;
}

}  // namespace

// Appends to what `out` already holds, so the caller must pass terminated text, empty for a fresh
// list. No size is passed: the buffer must have room for the old text and every name added.
int html_table_map::dump_flags_to_string(uint32_t flags, char* out) {
  if (!out) return ERROR_PARAMETER;
  static const struct {
    uint32_t bit;
    const char* name;
  } bits[] = {{ME_DCC_H_LINE, "ME_DCC_H_LINE"},         {ME_DCC_D_LINE, "ME_DCC_D_LINE"},
              {ME_DCC_V_BORDERS, "ME_DCC_V_BORDERS"},   {ME_DCC_H_BORDERS, "ME_DCC_H_BORDERS"},
              {ME_DCC_BACKGROUND, "ME_DCC_BACKGROUND"}, {ME_DCC_TH, "ME_DCC_TH"},
              {ME_DCC_BLOCKS, "ME_DCC_BLOCKS"},         {ME_DCC_INLINE, "ME_DCC_INLINE"},
              {ME_DCC_OTHER_TAGS, "ME_DCC_OTHER_TAGS"}, {ME_HAS_WIDTH, "ME_HAS_WIDTH"},
              {ME_HAS_COLSPAN, "ME_HAS_COLSPAN"},       {ME_HAS_ROWSPAN, "ME_HAS_ROWSPAN"}};
  // Indexed by the type number, so the order must match the type values and the labels in
  // `kind_label`.
  static const char* const kinds[] = {"ME_TYPE_TABLE",     "ME_TYPE_CAPTION", "ME_TYPE_ROW_GROUP", "ME_TYPE_ROW",
                                      "ME_TYPE_COL_GROUP", "ME_TYPE_COL",     "ME_TYPE_CELL"};
  std::string text = out;
  for (const auto& b : bits)
    if (flags & b.bit) add_name(&text, b.name);
  const uint32_t kind = (flags & ME_TYPE_MASK) >> 20;
  add_name(&text, kind < 7 ? kinds[kind] : "ME_TYPE_(error)");
  // Of the marks left by editing only these two are named; ME_DELETED, ME_REPLACE and
  // ME_UPDATED_COLSPAN show only in the hexadecimal flags of `map_dump`.
  if (flags & ME_NEW) add_name(&text, "ME_NEW");
  if (flags & ME_UPDATED) add_name(&text, "ME_UPDATED");
  std::strcpy(out, text.c_str());
  return 0;
}

// Continues the text in `out` just as `dump_flags_to_string` does, with the same demands on the
// buffer.
int html_table_map::dump_c_flags_to_string(uint32_t cf_flags, char* out) {
  if (!out) return ERROR_PARAMETER;
  std::string text = out;
  // Used unshifted as an index, since the content type sits in the lowest bits.
  const uint32_t type = cf_flags & ME_CF_TYPE_MASK;
  static const char* const types[8] = {"ME_CF_TYPE_UNKNOWN", "ME_CF_TYPE_EMPTY", "ME_CF_TYPE_NIL",       "ME_CF_TYPE_TEXT",
                                       nullptr,              "ME_CF_TYPE_FINANCIAL", nullptr,          "ME_CF_TYPE_FOOTNOTE"};
  // Types 4 and 6 have no name and add nothing, unlike an unknown entry type, which is reported as
  // an error.
  if (type < 8 && types[type]) add_name(&text, types[type]);
  if (cf_flags & ME_CF_HINT_DATE) add_name(&text, "ME_CF_HINT_DATE");
  if (cf_flags & ME_CF_HINT_YEAR) add_name(&text, "ME_CF_HINT_YEAR");
  if (cf_flags & ME_CF_HINT_HEADER) add_name(&text, "ME_CF_HINT_HEADER");
  std::strcpy(out, text.c_str());
  return 0;
}

// Describes one cell on one line: grid position, spans and flags first, then only those attributes
// and properties that are set. Unlike the flag dumps it replaces what `out` held, and the caller
// must supply enough room.
int html_table_map::map_dump_table_cell_s(const table_cell_s* c, char* out) {
  if (!c || !out) return ERROR_PARAMETER;
  std::string text;
  // Ample for the head: three 32-bit numbers at their longest and eight hexadecimal digits come to
  // 68 characters.
  char head[128];
  std::snprintf(head, sizeof head, "c_p=%2d, c_s=%2d, r_s=%2d, flags = %08X:", c->c_p, c->c_s, c->r_s, c->flags);
  text = head;
  // Texts are held as offsets that `cell_string` resolves; a null result means there is nothing to
  // show, and the label is dropped as well.
  auto string_field = [&](const char* label, int32_t offset) {
    if (const char* s = cell_string(offset)) text += std::string(label) + s;
  };
  // The token tells `pv_to_string` which attribute or property the word belongs to, as the word
  // alone does not say how to print it.
  auto word_field = [&](const char* label, uint32_t word, uint32_t token) {
    if (word == PV_DEFAULT) return;
    char value[256] = {};
    access.element.pv_to_string(word, value, sizeof value, token);
    text += std::string(label) + value;
  };
  string_field(" ABBR=", c->abbr);
  string_field(" AXIS=", c->axis);
  string_field(" CLASS=", c->class_name);
  // Spans are stored in hundredths: a cell that `insert_columns` widens to three columns has c_s=3
  // in the head but 300 in this word.
  word_field(" COLSPAN=", c->colspan, HA_COLSPAN);
  string_field(" HEADERS=", c->headers);
  string_field(" ID=", c->id);
  word_field(" ROWSPAN=", c->rowspan, HA_ROWSPAN);
  word_field(" SCOPE=", c->scope, HA_SCOPE);
  word_field(" text-align=", c->text_align, HP_TEXT_ALIGN);
  string_field(" TITLE=", c->title);
  word_field(" vertical=", c->vertical_align, HP_VERTICAL_ALIGN);
  word_field(" width=", c->width, HP_WIDTH);
  std::strcpy(out, text.c_str());
  return 0;
}

// Lists the whole map. Neither this method nor the other listings test the diagnostic mode
// themselves, so their text is composed even when nothing is printed.
int html_table_map::map_dump() {
  support::adm_printf("Table Map Dump:");
  support::adm_printf("\trows:      %d      cols:%d", rows, cols);
  support::adm_printf("\terr_flags: %08X", err_flags);
  support::adm_printf("\tRow Data:");
  support::adm_printf("\t    tl_rx:  %d", tl_rx);
  support::adm_printf("\t    th_rx:  %d", th_rx);
  support::adm_printf("\t    th_mx:  %d", th_mx);
  support::adm_printf("\t    td_rx:  %d", td_rx);
  support::adm_printf("\t    td_mx:  %d", td_mx);
  support::adm_printf("\tCaret Data:");
  support::adm_printf("\t    c_mx:   %d", c_mx);
  support::adm_printf("\t    c_rx:   %d", c_rx);
  support::adm_printf("\t    c_cx:   %d", c_cx);
  support::adm_printf("\tColumn Data:");
  // `column_key` holds indexes into `columns`, so the records come out in key order, and a record
  // named by several keys is repeated.
  for (size_t i = 0; i < column_key.size(); ++i) {
    const table_cell_s& c = columns[static_cast<size_t>(column_key[i])];
    const char* class_text = cell_string(c.class_name);
    support::adm_printf("\t    %d %02d-%d width=%08X text-align=%08X vert-align=%08X class=:%s:", static_cast<int>(i),
                        c.c_p, c.c_s, c.width, c.text_align, c.vertical_align, class_text ? class_text : "(default)");
  }
  support::adm_printf("\tMap Data:");
  char description[2048];
  for (int i = 0; i < entry_count(); ++i) {
    const map_entry_s& e = entries[static_cast<size_t>(i)];
    char line[512];
    // The cast suits the hexadecimal format: an offset of -1, as blank entries have, appears as
    // FFFFFFFF.
    std::snprintf(line, sizeof line,
                  "X/Y: %2d/%2d Tag: %3d/%4d %3d/%4d  Data: %3d/%4d %3d/%4d  %08X %08X %08X dcx=%2d  d_offset=%08X", e.x,
                  e.y, e.tag_sx, e.tag_sy, e.tag_ex, e.tag_ey, e.data_sx, e.data_sy, e.data_ex, e.data_ey, e.flags,
                  e.cf_flags, e.sf_flags, e.dcx, static_cast<uint32_t>(e.d_offset));
    // The buffer is shared by all entries and filled only for some, so without this reset a
    // closing tag or row would repeat the previous cell's description.
    description[0] = 0;
    // The close flag is part of the comparison, so only a cell's opening entry matches.
    if ((e.flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) == ME_TYPE_CELL) map_dump_table_cell_s(&e.cell, description);
    support::adm_printf("\t  %3d: %s %c   %s : %s", i, kind_label(e.flags), (e.flags & ME_TYPE_CLOSE_FLAG) ? '/' : ' ',
                        line, description);
  }
  return 0;
}

// Lists the entries with the text of their cells in place of the attributes that `map_dump` shows.
int html_table_map::map_dump_content() {
  support::adm_printf("\tMap Data:");
  // One byte more than the size passed to `get_cell_content_as_text`. The string keeps this length
  // throughout, so it is printed through `c_str()`, which ends at the first zero.
  std::string text(1025, '\0');
  for (int i = 0; i < entry_count(); ++i) {
    const map_entry_s& e = entries[static_cast<size_t>(i)];
    char line[256];
    // These flags come from the cell record, while the label and slash below come from the entry's
    // own flags.
    std::snprintf(line, sizeof line, "X/Y: %2d/%2d Tag: %3d/%4d %3d/%4d  Flags: %08X ", e.x, e.y, e.tag_sx, e.tag_sy,
                  e.tag_ex, e.tag_ey, e.cell.flags);
    // The range is checked first, so content is read only for a cell start with a valid data
    // range.
    const bool cell = (e.token == HT_TD || e.token == HT_TH) && is_valid_cell_data_range(i);
    // Anything without readable text gets the placeholder, which also overwrites the text left
    // from the entry before.
    if (!cell || get_cell_content_as_text(i, text.data(), 1024, nullptr) < 0) std::strcpy(text.data(), "(--)");
    support::adm_printf("\t  %3d: %s %c   %s : %s", i, kind_label(e.flags), (e.flags & ME_TYPE_CLOSE_FLAG) ? '/' : ' ',
                        line, text.c_str());
  }
  return 0;
}

// Prints six lines for each nesting level. The array carries no length of its own, so `count` must
// not exceed it; zero prints just the heading.
int html_table_map::get_context_dump(const table_context_s* context, int count) {
  if (!context) return ERROR_PARAMETER;
  support::adm_printf("Table Context Array, size = %d", count);
  sgml_element& element = access.element;
  // Gives an empty name for token 0 and "-field-" for a token with no element name. It returns a
  // string by value because the name buffer ends with the call; the temporary lives until the
  // print that uses it is done.
  auto token_name = [&element](uint32_t token) {
    if (!token) return std::string();
    char name[DTD_NAME_BUFFER] = {};
    if (element.token_to_element(token, name) < 0) return std::string("-field-");
    return std::string(name);
  };
  for (int i = 0; i < count; ++i) {
    const table_context_s& c = context[i];
    support::adm_printf("\t%d -- t_no=%d r_no=%d c_no=%d c_pos=%d c_span=%d", i, c.t_no, c.r_no, c.c_no, c.c_pos,
                        c.c_span);
    support::adm_printf("\t     t_sx=%d t_sy=%d t_ex=%d t_ey=%d", c.t_sx, c.t_sy, c.t_ex, c.t_ey);
    support::adm_printf("\t     g_sx=%d g_sy=%d %s", c.g_sx, c.g_sy, token_name(c.g_token).c_str());
    support::adm_printf("\t     r_sx=%d r_sy=%d", c.r_sx, c.r_sy);
    support::adm_printf("\t     c_sx=%d c_sy=%d %s", c.c_sx, c.c_sy, token_name(c.c_token).c_str());
    support::adm_printf("\t     lr_sx=%d lr_sy=%d lc_sx=%d lc_sy=%d", c.lr_sx, c.lr_sy, c.lc_sx, c.lc_sy);
  }
  return 0;
}

// Prints one row per profile under a fixed heading.
int html_table_map::dump_profile_array(const std::vector<cell_profile_s>& profiles) {
  support::adm_printf("dump_profile_array()");
  // The heading's columns follow the order and widths of the format below, so a field added to one
  // needs its place in the other.
  support::adm_printf(
      "\tIndex  MX   Y   X block inline table image BR nsbp words size --Align-- --b_et-- -------Class-------- "
      "--------Font-------- ---Color---- --size-- -weight- -style-- -tdecor-  -M Top-- -M Rght- -M Bot-- -M Left-  "
      "-P Top-- -P Rght- -P Bot-- -P Left-  -Indent-");
  for (size_t i = 0; i < profiles.size(); ++i) {
    const cell_profile_s& p = profiles[i];
    // The 30 conversions must match the arguments in number, order and type. Names longer than
    // their column are not cut and push the rest of the row right. Margins and paddings run top,
    // right, bottom, left, so `margin[1]` is the right one.
    support::adm_printf(
        "\t%5d %3d %3d %3d    %2d     %2d   %2d   %2d  %2d %5d %3d  %4d  %08X %08X %-20s %-20s %-12s %08X %08X %08X "
        "%08X  %08X %08X %08X %08X  %08X %08X %08X %08X  %08X",
        static_cast<int>(i), p.map_index, p.y, p.x, p.blocks, p.inlines, p.tables, p.images, p.breaks, p.nbsps, p.words,
        p.size, p.text_align, p.block_token, p.class_name, p.font_family, p.color, p.font_size, p.font_weight,
        p.font_style, p.text_decoration_line, p.margin[0], p.margin[1], p.margin[2], p.margin[3], p.padding[0],
        p.padding[1], p.padding[2], p.padding[3], p.text_indent);
  }
  return 0;
}
