// Table clean-up: a source table is mapped into a grid, its rows and cells
// cleaned of Office properties, font noise and misplaced indents, common
// cell properties moved onto rows and the table, and the table written
// again cell by cell, each cell's content translated like a block.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/SGML/structure/table_tokens.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Translate/exchange/hth_capture_detail.h"
#include "FrameWork/Translate/exchange/html_to_html.h"

using namespace hth_detail;
using tmap::HT_TABLE;
using tmap::HT_TD;
using tmap::HT_TH;
using tmap::HT_TR;
using tmap::HT__TABLE;
using tmap::HT__TR;

namespace {

// Compared as unsigned, so that the two top bits decide: -1, or 0xFFFFFFFF, is severe, while
// 0x80000001 is negative but not severe.
bool hth_table_severe(int result) { return static_cast<uint32_t>(result) >= 0xC0000000u; }

// False for the two marker words 0xFFFFFFFF and 0xFFFFFFFE and for error words. Words that pass
// may be converted or written to an element.
bool hth_table_available(uint32_t word) {
  return word != 0xFFFFFFFFu && word != 0xFFFFFFFEu && !sgml_element::is_pt_error(word);
}

// H1 to H6, as the cell profile records its one block's element.
bool hth_table_is_heading(sgml_access* source, uint32_t block) {
  if (!hth_table_available(block)) return false;
  // The names are looked up through the source, and one without a token is skipped. The comparison
  // ignores the top four bits, so the kind stored with the block's token does not matter.
  static const char* const headings[] = {"H1", "H2", "H3", "H4", "H5", "H6"};
  for (const char* name : headings)
    if (const uint32_t token = hth_token(source, name); token && (token & 0x0FFFFFFFu) == (block & 0x0FFFFFFFu))
      return true;
  return false;
}

// A parameter marked deleted still has its slot, so finding the slot is not enough. Token 0 stands
// for a property the DTD lacks.
bool hth_table_has(sgml_element* element, uint32_t token) {
  if (!token) return false;
  const int slot = sgml_data::find_parameter(&element->data, token, 0);
  return slot >= 0 && !sgml_data::is_parameter_deleted(&element->data, slot);
}

// Gives 0xFFFFFFFF alike for an absent, a deleted and an unreadable parameter; hth_table_available
// rejects that word.
uint32_t hth_table_word(sgml_element* element, uint32_t token) {
  uint32_t word = 0xFFFFFFFFu;
  if (!token || !hth_table_has(element, token) || element->get_parameter(token, &word) < 0) return 0xFFFFFFFFu;
  return word;
}

// The size is what get_parameter may fill, and one more byte is allocated behind it: 127 gives a
// buffer of 128. The string is then cut at its first zero. Absent and empty values look the same
// to the caller.
std::string hth_table_text(sgml_element* element, uint32_t token, int size) {
  if (!token || !hth_table_has(element, token)) return std::string();
  std::string value(static_cast<size_t>(size) + 1, '\0');
  if (element->get_parameter(token, value.data(), size) < 0) return std::string();
  value.resize(std::strlen(value.c_str()));
  return value;
}

// Token 0 is let through without effect, so callers can pass the result of a name lookup
// unchecked.
void hth_table_drop(sgml_element* element, uint32_t token) {
  if (!token) return;
  uint32_t dropped = 0;
  element->pull_parameter(token, &dropped);
}

bool hth_table_is_cell(uint32_t token) { return token == HT_TD || token == HT_TH; }

int hth_table_hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code of a directive "vtq_" plus two hexadecimal digits, else -1.
int hth_table_directive_code(const std::string& directive) {
  // Needs at least six characters because the digits are read at 4 and 5; whatever follows them is
  // ignored. "vtq_41" gives 4 * 16 + 1 = 65, or 0x41.
  if (directive.size() < 6 || directive.compare(0, 4, "vtq_") != 0) return -1;
  const int high = hth_table_hex_digit(directive[4]), low = hth_table_hex_digit(directive[5]);
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// A cell's hidden codes, joined by spaces by the map, one directive each.
std::vector<std::string> hth_table_split_directives(const char* text) {
  std::vector<std::string> pieces;
  std::string current;
  for (const char* at = text; *at; ++at) {
    // A space splits only in front of another "vtq_", so spaces within a directive survive: "--
    // vtq_40 a b vtq_30" gives "--", "vtq_40 a b" and "vtq_30". The comparison ends at the text's
    // closing zero.
    if (*at == ' ' && std::strncmp(at + 1, "vtq_", 4) == 0 && !current.empty()) {
      pieces.push_back(current);
      current.clear();
      continue;
    }
    current += *at;
  }
  if (!current.empty()) pieces.push_back(current);
  return pieces;
}

}  // namespace

// Returns 1 when every row is deleted, which makes process_table leave the whole table out, and 0
// otherwise. Rows are loaded into the converter's shared element, so its former contents are lost.
int html_to_html::table_row_processor(html_table_map* map) {
  dtd* vocabulary = access.get_dtd();
  auto token_of = [&](const char* name) { return hth_property_token(vocabulary, name); };
  sgml_element* element = &access.element;
  int rows = 0, deleted = 0;
  for (int i = 0; i < map->entry_count(); ++i) {
    map_entry_s* entry = map->entry(i);
    if (entry->token != HT_TR) continue;
    ++rows;
    // A row that cannot be read has been counted already but not as deleted, so it keeps the table
    // from being dropped.
    if (map->map_get_element(i, element) < 0) continue;
    bool changed = false;
    if (options.revision_mode == 0 && token_of("mso-table-deleted") &&
        hth_table_has(element, token_of("mso-table-deleted"))) {
      entry->flags |= ME_DELETED;
      ++deleted;
    }
    if (options.remove_all_style_data) {
      for (const char* name : {"font-family", "font-size", "font-style", "font-weight", "font-variant", "letter-spacing"})
        if (hth_table_has(element, token_of(name))) {
          hth_table_drop(element, token_of(name));
          changed = true;
        }
    } else {
      uint32_t size = hth_table_word(element, token_of("font-size"));
      if (hth_table_available(size)) {
        // Kept for comparison, so that a size already conforming does not cause the row to be
        // stored again.
        const uint32_t before = size;
        conform_font_size(&size);
        if (size != before) {
          element->set_parameter(token_of("font-size"), size);
          changed = true;
        }
      }
      const std::string family = hth_table_text(element, token_of("font-family"), 127);
      if (!family.empty() && options.default_font_name[0]) {
        char conformed[256] = {};
        // An empty result of a successful call means that the row should name no font at all, so
        // the property is dropped instead of set.
        if (conform_font_name(family.c_str(), conformed) == 0 && family != conformed) {
          if (conformed[0]) element->set_parameter(token_of("font-family"), conformed);
          else hth_table_drop(element, token_of("font-family"));
          changed = true;
        }
      }
    }
    if (options.font_color_to_default && hth_table_has(element, token_of("color"))) {
      hth_table_drop(element, token_of("color"));
      changed = true;
    }
    // The element is a working copy: without this call the changes would be lost when the next row
    // is loaded.
    if (changed) map->map_set_element(&entry->d_offset, element);
  }
  // The test for rows keeps a table without any from passing as fully deleted, since 0 equals 0.
  return options.revision_mode == 0 && rows > 0 && deleted == rows ? 1 : 0;
}

// Hidden directives of the cells go to the table, the row or the cell by
// their code; the map's writer gives each back as its element's ID.
int html_to_html::process_table_directives(html_table_map* map, std::vector<cell_profile_s>* profiles,
                                           xStringPool* directives) {
  // A hidden code is a position in the directive pool, and 0 or less means that the cell has none.
  for (const cell_profile_s& profile : *profiles) {
    if (profile.hidden_code <= 0 || !map->entry(profile.map_index)) continue;
    const char* text = directives->get_string_pointer(profile.hidden_code);
    if (!text) continue;
    for (const std::string& directive : hth_table_split_directives(text)) {
      const int code = hth_table_directive_code(directive);
      // Pieces that are not directives, such as the "--" at the head of the pool, end here.
      if (code < 0) continue;
      // Codes 0x30 and 0xA5 belong to the table; 0x40 and 0x41 belong to the row, found by walking
      // back from the cell to the nearest TR entry. Other codes stay with the cell.
      if (code == 0x30 || code == 0xA5) {
        map->set_table_directive(directive.c_str());
      } else if (code == 0x40 || code == 0x41) {
        int row = profile.map_index;
        while (row >= 0 && map->entry(row)->token != HT_TR) --row;
        if (row >= 0) map->set_entry_directive(row, directive.c_str());
      } else {
        map->set_entry_directive(profile.map_index, directive.c_str());
      }
    }
  }
  return 0;
}

// Three passes over the map: count fonts, clean the records against the winning font, then move
// shared cell properties to the rows. The order matters, because cleaning compares with the census
// result, and hoisting should see the values that cleaning leaves.
int html_to_html::cleanup_table_css(html_table_map* map) {
  dtd* vocabulary = access.get_dtd();
  auto token_of = [&](const char* name) { return hth_property_token(vocabulary, name); };
  sgml_element* element = &access.element;
  const uint32_t p_family = token_of("font-family"), p_size = token_of("font-size"), p_color = token_of("color");
  // 1.-2. The font census.
  table_font_name[0] = 0;
  // These members still hold the previous table's result. Cleared, they mean "no common font",
  // which the later tests check for if the census finds none.
  table_font_size = 0xFFFFFFFFu;
  font_sub_table census;
  for (int i = 0; i < map->entry_count(); ++i) {
    map_entry_s* entry = map->entry(i);
    // Closing entries and entries without a stored record have nothing to count.
    if (entry->d_offset <= 0 || (entry->flags & ME_TYPE_CLOSE_FLAG)) continue;
    if (map->map_get_element(i, element) < 0) continue;
    uint32_t size = hth_table_word(element, p_size);
    // Sizes are conformed before counting because optimize_css_parameters conforms the cells'
    // sizes too; the winner can then be compared with them word for word.
    if (hth_table_available(size)) conform_font_size(&size);
    else size = 0xFFFFFFFFu;
    char family[260] = {};
    std::snprintf(family, sizeof family, "%s", hth_table_text(element, p_family, 127).c_str());
    if (family[0]) font_sub_table::adjust_to_single_name(family);
    // An entry that names just a font or just a size still counts, with the other part left empty.
    if (!family[0] && size == 0xFFFFFFFFu) continue;
    census.default_add_item(family, size);
  }
  char best[256] = {};
  if (census.default_get_best_font_name(best) >= 0) std::snprintf(table_font_name, sizeof table_font_name, "%s", best);
  uint32_t best_size = 0xFFFFFFFFu;
  if (census.default_get_best_font_size(&best_size) >= 0) table_font_size = best_size;
  // 3. Office parameters; 4. fonts and colours.
  for (int i = 0; i < map->entry_count(); ++i) {
    map_entry_s* entry = map->entry(i);
    if (entry->d_offset <= 0 || (entry->flags & ME_TYPE_CLOSE_FLAG)) continue;
    if (map->map_get_element(i, element) < 0) continue;
    // The Excel pass keeps listed properties and the other one drops listed ones, so the generator
    // decides which is run.
    if ((status & HTH_GENERATOR_MASK) == HTH_GENERATOR_EXCEL) delete_excel_parameters(&element->data);
    else delete_mso_parameters(&element->data);
    // Mode 1 drops an unknown font without putting the default in its place; the table's common
    // font is written on the table entry below.
    optimize_css_parameters(&element->data, 1, nullptr);
    const bool is_table = entry->token == HT_TABLE;
    if (is_table) {
      // Set after the cleaning, which could otherwise remove it again. The other entries then drop
      // the same font and size and inherit them from the table.
      if (table_font_name[0]) element->set_parameter(p_family, table_font_name);
      if (table_font_size != 0xFFFFFFFFu && table_font_size != 0) element->set_parameter(p_size, table_font_size);
    } else {
      char family[260] = {};
      std::snprintf(family, sizeof family, "%s", hth_table_text(element, p_family, 127).c_str());
      if (family[0]) {
        font_sub_table::adjust_to_single_name(family);
        // A font that differs from the common one stays, but is written back as the single name it
        // was reduced to.
        if (table_font_name[0] && std::strcmp(family, table_font_name) == 0) hth_table_drop(element, p_family);
        else element->set_parameter(p_family, family);
      }
      const uint32_t size = hth_table_word(element, p_size);
      if (size != 0xFFFFFFFFu && size == table_font_size) hth_table_drop(element, p_size);
    }
    if (hth_equal_nc(hth_table_text(element, p_color, 63).c_str(), "black")) hth_table_drop(element, p_color);
    // An Excel table keeps its underlines here; for other generators the decoration is removed
    // from the stored record.
    if ((status & HTH_GENERATOR_MASK) != HTH_GENERATOR_EXCEL) hth_table_drop(element, token_of("text-decoration-line"));
    map->map_set_element(&entry->d_offset, element);
  }
  // 5. Row hoisting of what every cell of a row shares.
  const uint32_t p_valign = token_of("vertical-align"), p_background = token_of("background-color");
  for (int r = 0; r < map->entry_count(); ++r) {
    if (map->entry(r)->token != HT_TR) continue;
    std::vector<int> cells;
    uint32_t valign = 0xFFFFFFFFu;
    std::string background;
    bool valign_mixed = false, background_mixed = false, first = true;
    // Collects the cells up to the row's end. Stopping at the next TR as well handles a row that
    // has no closing entry.
    for (int c = r + 1; c < map->entry_count(); ++c) {
      const uint32_t token = map->entry(c)->token;
      if (token == HT_TR || token == HT__TR || token == HT_TABLE || token == HT__TABLE) break;
      if (!hth_table_is_cell(token)) continue;
      cells.push_back(c);
      if (map->map_get_element(c, element) < 0) {
        // An unreadable cell might differ from the rest, so it rules out hoisting for the row.
        valign_mixed = background_mixed = true;
        continue;
      }
      const uint32_t v = hth_table_word(element, p_valign);
      const std::string b = hth_table_text(element, p_background, 63);
      // The first readable cell sets the measure. A cell lacking the property counts as different:
      // "top", "top" and nothing is mixed. If all lack it they agree, but the value is not
      // available and nothing is hoisted.
      if (first) {
        valign = v;
        background = b;
        first = false;
      } else {
        if (v != valign) valign_mixed = true;
        if (b != background) background_mixed = true;
      }
    }
    const bool hoist_valign = !cells.empty() && !valign_mixed && hth_table_available(valign);
    const bool hoist_background = !cells.empty() && !background_mixed && !background.empty();
    if (!hoist_valign && !hoist_background) continue;
    map_entry_s* row = map->entry(r);
    // A row without a readable record starts from an empty TR element; otherwise the last cell's
    // parameters, still in the shared element, would be stored on the row.
    if (map->map_get_element(r, element) < 0) element->clear_element(HT_TR);
    if (hoist_valign) element->set_parameter(p_valign, valign);
    if (hoist_background) element->set_parameter(p_background, background.c_str());
    map->map_set_element(&row->d_offset, element);
    // The row has to be stored before this loop, because loading a cell overwrites the shared
    // element.
    for (int c : cells) {
      if (map->map_get_element(c, element) < 0) continue;
      if (hoist_valign) hth_table_drop(element, p_valign);
      if (hoist_background) hth_table_drop(element, p_background);
      map->map_set_element(&map->entry(c)->d_offset, element);
    }
  }
  return 0;
}

// Moves the formatting of a cell's single block onto the cell, since process_cell_layer captures
// just the content of such a block. Expects the profiles built from this same map, as they point
// to its entries by index.
int html_to_html::apply_cell_profiles(html_table_map* map, std::vector<cell_profile_s>* profiles, int* leader_flag) {
  dtd* vocabulary = access.get_dtd();
  auto token_of = [&](const char* name) { return hth_property_token(vocabulary, name); };
  sgml_element* element = &access.element;
  static const char* const paddings[4] = {"padding-top", "padding-right", "padding-bottom", "padding-left"};
  for (cell_profile_s& profile : *profiles) {
    map_entry_s* entry = map->entry(profile.map_index);
    if (!entry) continue;
    // One such cell is enough: process_table turns this bit into a write option that covers the
    // whole table.
    if (profile.leader_length > 5 && leader_flag) *leader_flag |= 0x1;
    const bool content = profile.words > 0 || profile.images > 0;
    // A cell holding a table gets no formatting from its profile. Without words or images beside
    // the table it is flagged as empty, with them the case is logged.
    if (profile.tables > 0) {
      if (content) log_error(7082);
      else entry->flags |= ME_AS_EMPTY;
      continue;
    }
    // Two or more blocks may have different margins, which one cell padding could not express, so
    // they are left to the block loop.
    if (profile.blocks >= 2) continue;
    if (map->map_get_element(profile.map_index, element) < 0) continue;
    bool written = false;
    if (hth_table_available(profile.text_align)) {
      element->set_parameter(token_of("text-align"), profile.text_align);
      written = true;
    }
    if (profile.blocks == 1) {
      // The block's margins become the cell's padding; a hang deeper than
      // the margin is cut to it.
      int left_twips = 0;
      uint32_t left = profile.margin[3];
      // Padding cannot be negative, so a negative left margin is ignored and left_twips stays 0.
      if (hth_table_available(left) && sgml_element::is_negative(left)) left = 0xFFFFFFFFu;
      if (hth_table_available(left)) sgml_element::pv_to_twips(left, &left_twips);
      uint32_t indent = profile.text_indent;
      if (hth_table_available(indent) && sgml_element::is_negative(indent)) {
        int indent_twips = 0;
        sgml_element::pv_to_twips(indent, &indent_twips);
        // A margin of 360 twips with an indent of -720 gives an indent of -360, so the first line
        // starts at the cell's edge. The indent's own unit is kept if the margin shares it;
        // otherwise the result is in class 0x80000000.
        if (-indent_twips > left_twips && (indent & 0xF8000000u) == (left & 0xF8000000u))
          indent = sgml_element::twips_to_pv(-left_twips, indent & 0xF8000000u, 1);
        else if (-indent_twips > left_twips)
          indent = sgml_element::twips_to_pv(-left_twips, 0x80000000u, 1);
      }
      for (int side = 0; side < 4; ++side) {
        const uint32_t margin = side == 3 ? left : profile.margin[side];
        // Zero amounts are skipped in any unit, so no empty padding is written.
        if (!hth_table_available(margin) || (margin & 0x03FFFFFFu) == 0) continue;
        element->set_parameter(token_of(paddings[side]), margin);
        written = true;
        // Marks the left padding as coming from a block's margin. adjust_cell_indents then still
        // counts it when the option to remove cell padding is on.
        if (side == 3) entry->write_override |= 0x10000000u;
      }
      if (hth_table_available(indent) && (indent & 0x03FFFFFFu) != 0) {
        element->set_parameter(token_of("text-indent"), indent);
        written = true;
      }
      // A cell whose one block is a heading is bold, and that alone stores
      // the cell back: the heading's own tag is not written inside a cell.
      if (hth_table_is_heading(&access, profile.block_token)) {
        element->set_parameter(token_of("font-weight"), "bold");
        written = true;
      }
    }
    if (written) map->map_set_element(&entry->d_offset, element);
  }
  return 0;
}

// Drops a hanging indent that reaches beyond the cell's left padding, as its text would start
// outside the cell. With 200 twips of padding, an indent of -300 goes and one of -200 stays. Comes
// after apply_cell_profiles and cleanup_table_css, which both change the values compared.
int html_to_html::adjust_cell_indents(html_table_map* map) {
  dtd* vocabulary = access.get_dtd();
  const uint32_t p_padding = hth_property_token(vocabulary, "padding-left");
  const uint32_t p_indent = hth_property_token(vocabulary, "text-indent");
  sgml_element* element = &access.element;
  for (int i = 0; i < map->entry_count(); ++i) {
    map_entry_s* entry = map->entry(i);
    if (!hth_table_is_cell(entry->token) || entry->d_offset <= 0) continue;
    if (map->map_get_element(i, element) < 0) continue;
    bool changed = false;
    uint32_t padding = hth_table_word(element, p_padding);
    if (hth_table_available(padding) && sgml_element::is_negative(padding)) {
      hth_table_drop(element, p_padding);
      padding = 0xFFFFFFFFu;
      changed = true;
    }
    // Padding that the write options will suppress cannot hold a hang, so it counts as 0 here,
    // though it stays in the record.
    if (options.remove_cell_padding && !(entry->write_override & 0x10000000u)) padding = 0xFFFFFFFFu;
    int padding_twips = 0;
    if (hth_table_available(padding)) sgml_element::pv_to_twips(padding, &padding_twips);
    const uint32_t indent = hth_table_word(element, p_indent);
    if (hth_table_available(indent) && sgml_element::is_negative(indent)) {
      int indent_twips = 0;
      sgml_element::pv_to_twips(indent, &indent_twips);
      // The indent is removed as a whole, not shortened. An absent padding leaves padding_twips at
      // 0, so a negative indent then goes.
      if (-indent_twips > padding_twips) {
        hth_table_drop(element, p_indent);
        changed = true;
      }
    }
    if (changed) map->map_set_element(&entry->d_offset, element);
  }
  return 0;
}

// Called back by the map for the content of one cell while write_table_cells runs. Returns 1 once
// the content has been translated into the pool, 0 where it declines the cell, and an error code
// on failure. Being static, it reaches the converter through the caller block that process_table
// sets up.
int html_to_html::process_cell_layer(table_callback_control_s* control, xStringPool* pool) {
  if (!control || !control->caller) return 0;
  auto* call = static_cast<hth_table_call_s*>(control->caller);
  // The caller pointer carries no type, so the sizes stored in both objects are checked before
  // anything else in them is used.
  if (call->object_size != sizeof(hth_table_call_s) || !call->converter ||
      call->converter->object_size != sizeof(html_to_html)) {
    mb::internal("html_to_html::process_cell_layer", 1, -1);
    return ERROR_CONDITION;
  }
  html_to_html* self = call->converter;
  const map_entry_s* entry = control->entry;
  // An entry without a profile, or with an index outside the array, is declined.
  if (!entry || entry->profile_index < 0 || !call->profiles ||
      entry->profile_index >= static_cast<int>(call->profiles->size()))
    return 0;
  const cell_profile_s& profile = (*call->profiles)[static_cast<size_t>(entry->profile_index)];
  const int flags = profile.revisions && profile.words ? 6 : 2;
  if (profile.tables >= 2 && !profile.images && !profile.controls) return 0;
  if (control->data_sx < 0 || control->data_ex < 0) return 0;
  // The cell is read through the converter's own access narrowed to the
  // cell: its loaded line stays loaded from cell to cell.
  sgml_access& cell = self->access;
  if (!cell.parse.get_mapped_data()) return 0;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // Taken before the range is narrowed, because the guard puts the old end back on every way out
  // below.
  cell.parse.get_data_range(&x1, &y1, &x2, &y2);
  struct range_guard {
    sgml_access& access;
    int x1, y1, x2, y2;
    // The range's end comes back without a reset to the range's start, which
    // would load another line (a whole document may be one line); the start
    // stays the cell's, behind every later position. The position itself
    // comes back once the table is written (`write_table_cells`): going back
    // after each cell loads the table's first line again, and the next cell
    // its own, whenever a table crosses a line.
    ~range_guard() { access.parse.set_data_end_range(x2, y2); }
  } guard{cell, x1, y1, x2, y2};
  // Set before the range changes, so that write_table_cells puts the position back even if
  // narrowing fails.
  self->cells_moved_access = 1;
  int result = cell.parse.set_data_range(control->data_sx, control->data_sy, control->data_ex, control->data_ey);
  if (result < 0) return 0;
  // With at most one block, just the content is captured; apply_cell_profiles has already put the
  // block's alignment, margins and indent on the cell. Cells with more blocks go through the full
  // block loop.
  if (profile.blocks < 2) {
    result = self->block_capture_content(&cell, pool, flags, nullptr);
    if (hth_table_severe(result)) return result;
    return 1;
  }
  result = self->write_block_end_code_space(pool);
  if (result < 0) return result;
  result = self->ms_word_block_loop(&cell, pool);
  if (hth_table_severe(result)) return result;
  // The cell's last line ends where its text does.
  const int size = pool->get_pool_size();
  if (size > 0) {
    const char* text = pool->get_string_pointer(0);
    int end = size;
    // Trailing blanks and line ends are cut: "abc" followed by a space, a return and a line feed
    // has size 6 and ends at 3.
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\r' || text[end - 1] == '\n' || text[end - 1] == '\t'))
      --end;
    if (end < size) pool->set_last_position_and_truncate(end);
  }
  return 1;
}

// Writes the table and afterwards returns the access to where it stood, since cells are read
// through that same access.
int html_to_html::write_table_cells(html_table_map* map, xStringPool* pool, uint32_t write) {
  sgml_parse_state_s kept{};
  access.parse.save_position(&kept);
  // A cell may hold a table that comes through here again. The outer table's mark is set aside and
  // put back, so each level judges by its own cells.
  const int32_t outer = cells_moved_access;
  cells_moved_access = 0;
  const int result = map->map_write_table(pool, static_cast<int>(write), nullptr, nullptr);
  // Skipped when no cell moved the access, which avoids loading a line again for nothing.
  if (cells_moved_access) access.parse.restore_position(&kept);
  cells_moved_access = outer;
  return result;
}

// Translates the table whose start tag is the source's current element. With a pool the result
// goes there, as for a table inside a cell; without one it passes through table_pool to the
// output. On success the source stands at the table's end, if the map found it.
int html_to_html::process_table(sgml_access* source, xStringPool* pool) {
  if (!source) source = &access;
  mapped_data* document = source->parse.get_mapped_data();
  if (!document) return ERROR_CONDITION;
  // 1. The work objects.
  std::vector<cell_profile_s> profiles;
  html_table_map map;
  xStringPool directives;
  table_pool.reset();
  text_pending = 0;
  // Read now, because later steps load rows and cells into the converter's element, which may be
  // the source's own.
  const int start_x = source->element.start_column, start_y = source->element.start_line;
  // 2. The map, with this converter writing the cells.
  hth_table_call_s call{sizeof(hth_table_call_s), this, &profiles};
  map.set_content_callback(&html_to_html::process_cell_layer, &call);
  map.set_mapped_data(document);
  int result = map.map_table(start_x, start_y, options.table_widths_as_percentages ? 2 : 3);
  // Severe codes are passed on as they are; a lesser failure is reported and becomes
  // ERROR_CONDITION.
  if (hth_table_severe(result)) return result;
  if (result < 0) {
    mb::internal("html_to_html::process_table", 1, result);
    return ERROR_CONDITION;
  }
  // 3. An incoming table that never closes.
  if (map.err_flags & MAP_ERROR_TABLE_CLOSE) log_error(7083);
  // 4. Profiles, palette, cells and rows.
  directives.append_string("--");
  // The "--" put in beforehand occupies position 0 of the pool, a value process_table_directives
  // reads as "no directive".
  result = map.build_profile_array(&profiles, &directives);
  if (result < 0) return result;
  process_table_directives(&map, &profiles, &directives);
  if (palette_loaded) {
    result = map.apply_css_palette(&palette);
    if (hth_table_severe(result)) return result;
  }
  int leader_flag = 0;
  // Must come before the cleaning, so that what is moved from blocks onto cells takes part in it,
  // and before the cells are written without their block.
  result = apply_cell_profiles(&map, &profiles, &leader_flag);
  if (result < 0) return result;
  result = table_row_processor(&map);
  if (result < 0) return result;
  const bool ends_known = map.t_ex >= 0 && map.t_ey >= 0;
  if (result == 1) {
    // Every row was deleted: so is the table.
    if (ends_known) source->parse.set_parse_position(map.t_ex, map.t_ey);
    // Nothing is written and table_count does not rise, but the source has moved past the table,
    // so its content is not translated as ordinary text.
    return 0;
  }
  // 5. Office properties, fonts, row hoisting.
  result = cleanup_table_css(&map);
  if (result < 0) return result;
  // The table's record from its cleaned element, with the table's font.
  {
    // Loaded after the cleaning, because table_props would otherwise carry the table's old
    // parameters into the output.
    const int at = map.find_table_start();
    if (map.entry(at) && map.map_get_element(at, &access.element) >= 0)
      map.table_props.load_from_sgml_element(&access.element);
    std::snprintf(map.table_font_family, sizeof map.table_font_family, "%.63s", table_font_name);
    map.table_font_size = table_font_size;
  }
  // 6. Percentage widths: a Word table spans the page, its fixed column
  // widths become shares of it.
  if (options.table_widths_as_percentages) {
    if ((status & HTH_GENERATOR_MASK) == HTH_GENERATOR_WORD) map.table_props.css_width = 0x18000000u | 10000u;
    // The content profile is taken first and the columns are then aggregated, ahead of the
    // conversion of their fixed widths.
    result = map.get_cell_content_profile();
    if (hth_table_severe(result)) return result;
    result = map.column_aggregate_meta_data();
    if (hth_table_severe(result)) return result;
    map.column_fixed_to_percent();
  }
  // 7. The width row, when there is one.
  map.layout_find_body(1);
  // 8. Indents.
  result = adjust_cell_indents(&map);
  if (result < 0) return result;
  // 9. The table's ID (unless kept) and class go.
  if (!options.import_id_names || (status & HTH_GENERATOR_MASK) == HTH_GENERATOR_FORMAVEX)
    map.table_props.set_string(nullptr, &map.table_props.attr_id, 1);
  // Cleared after load_from_sgml_element has filled the record; done earlier, the class would come
  // back with the load.
  map.table_props.set_string(nullptr, &map.table_props.attr_class, 1);
  // 10. Write options.
  uint32_t write = MAP_WRITE_ALLOW_CELL_OVERRIDE | MAP_WRITE_NO_WRAP | MAP_WRITE_CODE_GUTTERS_WITH_DATA |
                   MAP_WRITE_NO_IDS | MAP_WRITE_NO_CLASS | MAP_WRITE_CELL_CONTENTS | MAP_WRITE_CELL_NO_BLOCKS |
                   MAP_WRITE_CELL_NO_STYLE | MAP_WRITE_CELL_NO_PAGE_BREAKS | MAP_WRITE_CELL_STRIP_HDR_ACCESS;
  if (options.remove_cell_height) write |= MAP_WRITE_NO_HEIGHT;
  if (options.remove_cell_padding) write |= MAP_WRITE_NO_PADDING;
  if (options.fill_empty_cells) write |= MAP_WRITE_CELL_EMPTY_NBSP;
  if (leader_flag & 0x1) write |= MAP_WRITE_CELL_NO_LEADERS;
  if (options.remove_all_style_data) write |= MAP_WRITE_STRIP_STYLE;
  if (status & HTH_STATUS_UTF8) write |= MAP_WRITE_PROCESS_UTF;
  // 11. A pending alignment from a Word division.
  if (pending_table_align && !options.table_widths_as_percentages) {
    const int at = map.find_table_start();
    sgml_element* element = &access.element;
    // The shared element still holds the last cell loaded by adjust_cell_indents, so the table's
    // record has to be loaded again.
    if (map.entry(at) && map.map_get_element(at, element) >= 0) {
      dtd* vocabulary = access.get_dtd();
      uint32_t width = hth_table_word(element, hth_property_token(vocabulary, "width"));
      // The CSS width takes precedence; the attribute is read when there is none. A table of full
      // width, word 0x18000000 | 10000, gets no alignment, as it has no room to move.
      if (width == 0xFFFFFFFFu) width = hth_table_word(element, hth_attribute_token(vocabulary, "width"));
      if (width != (0x18000000u | 10000u)) map.table_props.attr_align = pending_table_align;
    }
  }
  // Cleared even when it was not used, so that it cannot reach a later table.
  pending_table_align = 0;
  // 13. The table into the pool, one level deeper.
  compact_blocks = 1;
  // Raised while the cells are written, so that a table inside a cell finds the depth above 0 when
  // it finishes.
  ++table_depth;
  const int saved_indent = code_indent;
  code_indent = 4;
  xStringPool* target = pool ? pool : &table_pool;
  result = write_table_cells(&map, target, write);
  --table_depth;
  // An outer table goes from depth 0 to 1 and back, which resets indent and compact mode to 0. An
  // inner one returns to depth 1, where the outer table's indent of 4 and compact mode must go on.
  code_indent = table_depth > 0 ? saved_indent : 0;
  compact_blocks = table_depth > 0 ? 1 : 0;
  // Tested after depth and indent are restored, so that a failed table does not leave them changed
  // for the next one.
  if (result < 0) return result;
  // 14. Into the output.
  if (!pool) {
    result = write_buffer(&table_pool, nullptr);
    if (result < 0) return result;
    result = put_text("\r", 1, nullptr);
    if (result < 0) return result;
  }
  // 15. After the table.
  if (ends_known) source->parse.set_parse_position(map.t_ex, map.t_ey);
  else log_error(7083);
  ++table_count;
  return 0;
}
