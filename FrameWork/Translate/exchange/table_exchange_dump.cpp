// Table exchange: the result messages, the count of text characters that
// callers compare before and after a rewrite, the plain-text output, and
// the diagnostic listings of the arrays.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_leader.h"
#include "FrameWork/Translate/exchange/table_exchange.h"
#include "FrameWork/Translate/exchange/translate_strings.h"

namespace {

// The writer turns "&hellip;" into "&#8230;": both are ignored alike.
const char* const kIgnoredEntities[] = {"&nbsp;",  "&mdash;", "&ndash;", "&hellip;", "&#8230;", "&#133;", "&#160;",
                                        "&#150;",  "&#151;",  "&#8211;", "&#8212;",  "&minus;",  "&#45;",  "&#9;",
                                        "&#13;"};

// True for a word made up of hyphens and the two single-byte dashes. An empty word is false, and
// so is a UTF-8 dash, which counted_length then passes over, so both forms add nothing to the
// count.
bool is_nil_word(const char* text) {
  bool dash = false;
  for (const char* p = text; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == '-' || c == 0x96 || c == 0x97) dash = true;
    else return false;
  }
  return dash;
}

// Characters of a text word that count: not no-break spaces, hyphens,
// dashes, underscores or equals signs (the UTF-8 forms of the first three
// count as one each).
int counted_length(const char* text) {
  int n = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    const unsigned char c = *p;
    if (c == 0xA0 || c == '-' || c == 0x96 || c == 0x97 || c == '_' || c == '=') continue;
    // Looking ahead stays inside the string: at the end the next byte is the terminator, which
    // fails the comparison before a further byte is read.
    if (c == 0xC2 && p[1] == 0xA0) {
      ++p;
      continue;
    }
    if (c == 0xE2 && p[1] == 0x80 && (p[2] == 0x93 || p[2] == 0x94)) {
      p += 2;
      continue;
    }
    // Counts bytes, not characters: "a-b_" gives 2, and a UTF-8 letter such as C3 A9 also gives 2.
    // Totals are therefore comparable only between texts in the same encoding.
    ++n;
  }
  return n;
}

// Indexed by the type that get_column_types sets: 0 undecided, 1 text, 2 amounts. Nil and numeric
// columns thus also show as "Financial".
const char* const kTypeNames[] = {"Unknown", "Text", "Financial"};

// "|ID||Error or warning:\r%s"
constexpr int kResultMessage = 1141;

}  // namespace

// Joins the messages for the set bits with CR and shows them in one box. The bits come from
// build_column_array, which clears them at its start, so a second call here shows the same
// messages again. Bits without a message of their own open no box.
int table_exchange::display_result_errors() {
  if (!flags) return 0;
  std::string lines;
  auto add = [&](const char* line) {
    if (!lines.empty()) lines += '\r';
    lines += line;
  };
  if (flags & TEC_RESULT_WIDTHS) add("    Unable to complete widths");
  if (flags & TEC_RESULT_OVER_100) add("    Widths exceed 100%");
  if (flags & TEC_RESULT_NO_STUB) add("    Stub width not set");
  translate_strings::register_tables();
  if (!lines.empty()) mb::ok(translate_strings::module(), kResultMessage, lines.c_str());
  return 0;
}

// The caller must have set parse and element. The result is the count or an error code, so test it
// before comparing two counts. Tags and other items that are neither text nor entities add
// nothing.
int table_exchange::get_text_char_count(edit_area_s* area) {
  static const char* const name = "table_exchange::qa_count_text";
  if (!parse || !element) {
    mb::internal(name, 1, -1);
    return ERROR_CONDITION;
  }
  char* items = nullptr;
  if (parse->get_default_item_buffer(&items) < 0 || !items || !area) {
    mb::internal(name, 2, -1);
    return ERROR_CONDITION;
  }
  if (const int rc = parse->set_data_range(area); rc < 0) return rc;
  int count = 0, rc = 0;
  while ((rc = parse->next_item()) >= 0) {
    // The parser's own buffer takes precedence when it has one; the default buffer fetched above
    // serves otherwise.
    const char* item = parse->item_buffer ? parse->item_buffer : items;
    if (parse->item_type == SPI_TYPE_TEXT) {
      // A negative length is raised to 0, as the cast to size_t would turn it into a huge one.
      std::string word(item, static_cast<size_t>(std::max(0, parse->item_length)));
      // A trailing leader is a fill of two or more dots; a lone full stop
      // is text.
      int weight = 0;
      if (xString::is_leader_back_fill(word.c_str(), &weight) >= 0) {
        // The trimming works in place and needs a terminated, writable text, hence the copy. What
        // is left is counted by its full length, so hyphens count here although counted_length
        // skips them.
        std::vector<char> trimmed(word.begin(), word.end());
        trimmed.push_back(0);
        write_html_trim_leader(trimmed.data());
        count += static_cast<int>(std::strlen(trimmed.data()));
      } else if (!is_nil_word(word.c_str())) {
        count += counted_length(word.c_str());
      }
    } else if (parse->item_type == SPI_TYPE_CHAR) {
      const std::string entity(item, static_cast<size_t>(std::max(0, parse->item_length)));
      // An entity weighs one whatever its length: "&amp;" adds 1 and "&nbsp;" adds 0. The
      // comparison is exact, so another spelling of an ignored entity, such as one in capitals, is
      // counted.
      if (std::find(std::begin(kIgnoredEntities), std::end(kIgnoredEntities), entity) == std::end(kIgnoredEntities))
        ++count;
    }
  }
  // A negative code is the only way out of the loop, so the normal end arrives as one too; severe
  // codes are passed on and the others mean the count is complete.
  if (rc < 0 && IsSevere(rc)) return rc;
  return count;
}

int table_exchange::write_ascii(xStringPool*) { return 0; }

// ---- Diagnostic listings ----

void table_exchange::dump_visible(const char* text, char* out, int size) {
  // Null reads as an empty text, and a long one is cut to size - 1 bytes to leave room for the
  // terminator. With a size of 0 nothing is written at all. The change is made byte by byte, so
  // the UTF-8 pair C2 A0 is listed as C2 B0.
  int n = 0;
  for (const char* p = text ? text : ""; *p && n + 1 < size; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    out[n++] = c == 0xA0 ? static_cast<char>(0xB0) : c == '\r' ? static_cast<char>(0xB6) : static_cast<char>(c);
  }
  if (size > 0) out[n] = 0;
}

int table_exchange::dump_row_array_cells(int row_index) {
  const tec_row_s* r = row(row_index);
  if (!r) return ERROR_PARAMETER;
  char text[256];
  for (int i = 0; i < r->cell_cnt; ++i) {
    // A row's cells lie next to each other in the cell list, starting at cell_mx, and are found by
    // counting on from there. Texts are cut at 255 bytes for the listing.
    dump_visible(cell_text(cell(r->cell_mx + i)), text, sizeof text);
    support::adm_printf("              [%d] %s", i, text);
  }
  return 0;
}

int table_exchange::dump_row_array() {
  support::adm_printf("      Index cell_cnt cell_mx  row_type row_flags fc_cnt nc_cnt hc_cnt tc_cnt rc_cnt");
  for (int i = 0; i < row_array_count(); ++i) {
    const tec_row_s& r = rows[static_cast<size_t>(i)];
    support::adm_printf("      %5d %8d %7d 0x%08X 0x%08X %6d %6d %6d %6d %6d", i, r.cell_cnt, r.cell_mx, r.row_type,
                        r.row_flags, r.fc_cnt, r.nc_cnt, r.hc_cnt, r.tc_cnt, r.rc_cnt);
    dump_row_array_cells(i);
  }
  return 0;
}

int table_exchange::dump_column_types() {
  // The tallies are taken afresh, so the listing shows the cells as they are now, after any
  // deletions, and not the state in which column_map was built.
  std::unique_ptr<tec_col_type_s[]> types(new tec_col_type_s[TEC_COLUMNS]);
  get_column_types(types.get());
  support::adm_printf("    cx count type      unknown empty nil text header financial numeric footnote leader");
  // The two counts can differ, since delete_column lowers column_count alone; the larger one keeps
  // the columns of both in the listing.
  for (int i = 0; i < std::min(TEC_COLUMNS, std::max(column_count, typed_column_count)); ++i) {
    const tec_col_type_s& t = types[i];
    support::adm_printf("    %2d %5d %-9s %7d %5d %3d %4d %6d %9d %7d %8d %6d", i, t.count,
                        kTypeNames[std::clamp(t.type, 0, 2)], t.unknown, t.empty, t.nil, t.text, t.header,
                        t.financial, t.numeric, t.footnote, t.leader);
  }
  return 0;
}

int table_exchange::dump_column_array() {
  support::adm_printf("\tCol   v_width  text_align  cs_mode   gl_v_width dc_v_width gr_v_width");
  // Stops at the typed columns because build_column_array fills no entries beyond them.
  for (int i = 0; i < typed_column_count && i < TEC_COLUMNS; ++i) {
    const tec_column_s& c = columns[i];
    support::adm_printf("\t%3d 0x%08X 0x%08X %8d 0x%08X 0x%08X 0x%08X", i, c.v_width, c.text_align, c.cs_mode,
                        c.gl_v_width, c.dc_v_width, c.gr_v_width);
  }
  return 0;
}

int table_exchange::dump_matrix() {
  support::adm_printf("      Index  r_x  c_cx  c_mx  head_flag  width_flag  Cell");
  char text[256];
  for (int i = 0; i < matrix_count(); ++i) {
    const tec_matrix_s& m = matrix[static_cast<size_t>(i)];
    // A matrix place without a cell has a negative c_mx and is listed with an empty text.
    dump_visible(m.c_mx >= 0 ? cell_text(cell(m.c_mx)) : "", text, sizeof text);
    support::adm_printf("      %5d %4d %5d %5d 0x%08X 0x%08X  %s", i, m.r_x, m.c_cx, m.c_mx, m.head_flag, m.width_flag,
                        text);
  }
  return 0;
}

int table_exchange::dump_cam() {
  support::adm_printf("Table Exchange CAM Dump");
  int current = -1;
  char text[256];
  for (int i = 0; i < cell_count(); ++i) {
    const tec_cell_s& c = cells[static_cast<size_t>(i)];
    // A row heading is printed whenever r_x changes, which gives one heading a row only while the
    // cells are in row order. Deleted cells are listed too: those removed by delete_column show
    // c_x -1, while stub cells dropped by adjust_stub_columns keep their column and differ only in
    // the flags.
    if (c.r_x != current) {
      current = c.r_x;
      support::adm_printf("    Row %d:", current);
    }
    dump_visible(cell_text(&c), text, sizeof text);
    support::adm_printf("      [%d] c_x %d c_cx %d span %d (%d,%d)-(%d,%d) name %d flags 0x%08X rules 0x%08X %s", i,
                        c.c_x, c.c_cx, c.c_span, c.f_sx, c.f_sy, c.f_ex, c.f_ey, c.o_name, c.cell_flags, c.ul_flags,
                        text);
  }
  return 0;
}

int table_exchange::dump_cam_style() {
  support::adm_printf("Table Exchange CAM Dump - Style");
  for (int i = 0; i < cell_count(); ++i) {
    const tec_style_s& s = cells[static_cast<size_t>(i)].style;
    // Measures and style codes are printed in hex because the unit sits in their top bits;
    // 0x180009C4 is 25%, for example.
    support::adm_printf("      [%d] mix %u font \"%s\" size 0x%08X color \"%s\" weight 0x%08X style 0x%08X variant "
                        "0x%08X txtdec 0x%08X 0x%08X ul 0x%08X transform 0x%08X revised %d",
                        i, s.mix, s.font, s.size, s.color, s.weight, s.style, s.variant, s.txtdec, s.txtdec_style,
                        s.underline_style, s.transform, s.revised);
  }
  return 0;
}

int table_exchange::dump_tec_cell(const tec_cell_s* c) {
  if (!c) return ERROR_PARAMETER;
  char text[512];
  dump_visible(cell_text(c), text, sizeof text);
  support::adm_printf("\ttect_cell : %s", text);
  support::adm_printf("\t  r_x %d c_x %d c_cx %d c_span %d", c->r_x, c->c_x, c->c_cx, c->c_span);
  support::adm_printf("\t  cell_flags 0x%08X ul_flags 0x%08X", c->cell_flags, c->ul_flags);
  support::adm_printf("\t  f_sx %d f_sy %d f_ex %d f_ey %d", c->f_sx, c->f_sy, c->f_ex, c->f_ey);
  support::adm_printf("\t  o_data %d o_name %d d_mode %d d_pos %d", c->o_data, c->o_name, c->d_mode, c->d_pos);
  support::adm_printf("\t  k_text_align 0x%08X v_indent 0x%08X v_text_indent 0x%08X", c->k_text_align, c->v_indent,
                      c->v_text_indent);
  support::adm_printf("\t  background \"%s\"", c->background);
  return 0;
}

int table_exchange::dump_col_content_map(uint32_t content) {
  char names[512] = {};
  html_table_map::dump_c_flags_to_string(content, names);
  support::adm_printf("Table Column Content");
  support::adm_printf("    0x%08X %s", content, names);
  return 0;
}
