// Word tables of contents and indexes: the entries a TOC or INDEX field
// holds, paragraphs with tab runs and page references, rebuilt as a
// two-column table of entry and page number written straight to the output.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Font/substitution/font_sub_table.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/html/html_writer.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Translate/exchange/hth_capture_detail.h"
#include "FrameWork/Translate/exchange/html_to_html.h"

using namespace hth_detail;

namespace {

// Reads a field item by item from the reader that already holds its first comment, and collects
// each paragraph into an entry whose input moves from text to page at a tab run or a PAGEREF. The
// end of a paragraph trims the entry, completes its style from the palette and puts it on a list.
// The table is built in a pool after the field has ended, so a severe read error leaves the output
// without a partial table. The loop, the look-ahead and the palette lookup share the reader's one
// element and item buffer, so values must be copied out before the next read.
bool hth_toc_severe(int result) { return static_cast<uint32_t>(result) >= 0xC0000000u; }

constexpr uint32_t HTH_TOC_RIGHT = 0x38000002u;   // text-align "right"
constexpr uint32_t HTH_TOC_CENTER = 0x38000003u;  // text-align "center"

// Marks a numeric property that no tag or rule has set. Zero can't serve for this, since a margin
// or indent of zero is a real value that must win over the palette.
constexpr uint32_t HTH_TOC_UNSET = 0xFFFFFFFFu;

// An entry's paragraph style: what its P and SPAN tags said, completed from
// the palette's rule for its class when the row is written.
struct hth_toc_style_s {
  std::string class_name;
  uint32_t margin_top = HTH_TOC_UNSET, margin_left = HTH_TOC_UNSET, margin_bottom = HTH_TOC_UNSET;
  uint32_t text_indent = HTH_TOC_UNSET;
  std::string text_align;
  std::string font_family;
  uint32_t font_size = HTH_TOC_UNSET;
  std::string font_style, font_weight;
  uint32_t font_variant = HTH_TOC_UNSET, text_transform = HTH_TOC_UNSET, decoration = HTH_TOC_UNSET;
};

struct hth_toc_entry_s {
  std::string text;
  std::string page;
  std::string target;
  hth_toc_style_s style;
  int bold = -1;  // -1 unknown, 0 bold, 1 explicitly normal
};

// Gives the property's packed value, or HTH_TOC_UNSET when the property is unknown, absent,
// deleted or stored as a heap string. Callers can therefore treat any other result as a plain
// number word.
uint32_t hth_toc_word(sgml_element* element, const char* property) {
  const uint32_t token = hth_property_token(element->sgml_dtd, property);
  if (!token) return HTH_TOC_UNSET;
  const int slot = sgml_data::find_parameter(&element->data, token, 0);
  if (slot < 0 || sgml_data::is_parameter_deleted(&element->data, slot)) return HTH_TOC_UNSET;
  const uint32_t value = element->data.parameters[slot].value;
  return sgml_is_heap_string(value) ? HTH_TOC_UNSET : value;
}

// Reads a property as text of at most size characters; an unknown or unreadable property gives an
// empty string, the same as one that isn't set.
std::string hth_toc_text(sgml_element* element, const char* property, int size) {
  const uint32_t token = hth_property_token(element->sgml_dtd, property);
  if (!token) return std::string();
  std::string value(static_cast<size_t>(size) + 1, '\0');
  if (element->get_parameter(token, value.data(), size) < 0) return std::string();
  // The buffer was made at full size, so it is cut at the first NUL; otherwise the padding would
  // count as text and empty() would be false.
  value.resize(std::strlen(value.c_str()));
  return value;
}

// The margins, indent and alignment of an entry's P tag.
void hth_toc_paragraph_style(sgml_element* element, hth_toc_style_s* style, bool fill_only) {
  auto word = [&](uint32_t* into, const char* property) {
    if (fill_only && *into != HTH_TOC_UNSET) return;
    *into = hth_toc_word(element, property);
  };
  word(&style->margin_top, "margin-top");
  word(&style->margin_left, "margin-left");
  word(&style->margin_bottom, "margin-bottom");
  word(&style->text_indent, "text-indent");
  if (!fill_only || style->text_align.empty()) style->text_align = hth_toc_text(element, "text-align", 32);
}

// Accepts the two keywords and numeric weights from 600 to 900: "700" is bold, "500" is not, and
// "normal" fails because atoi gives 0 for it.
bool hth_toc_is_bold(const std::string& weight) {
  if (weight == "bold" || weight == "bolder") return true;
  const int value = std::atoi(weight.c_str());
  return value >= 600 && value <= 900;
}

// Removes spaces and non-breaking space entities from both ends, so "&nbsp; 12 &#160;" becomes
// "12". Blanks inside the text stay.
std::string hth_toc_trim(const std::string& text) {
  size_t begin = 0, end = text.size();
  // Gives the length of the blank that starts at a position, 6 for an entity and 1 for a space, or
  // 0 when there is none, which ends the loop below.
  auto nbsp_at = [&](size_t at) {
    if (text.compare(at, 6, "&nbsp;") == 0) return static_cast<size_t>(6);
    if (text.compare(at, 6, "&#160;") == 0) return static_cast<size_t>(6);
    return text[at] == ' ' ? static_cast<size_t>(1) : static_cast<size_t>(0);
  };
  for (size_t n; begin < end && (n = nbsp_at(begin)) > 0;) begin += n;
  for (bool trimmed = true; trimmed && end > begin;) {
    trimmed = false;
    if (text[end - 1] == ' ') {
      --end;
      trimmed = true;
    } else if (end - begin >= 6 && (text.compare(end - 6, 6, "&nbsp;") == 0 || text.compare(end - 6, 6, "&#160;") == 0)) {
      end -= 6;
      trimmed = true;
    }
  }
  return text.substr(begin, end - begin);
}

}  // namespace

// A table of contents passes the profile of its block, because its first entry has no P tag of its
// own inside the field to take a style from.
int html_to_html::parse_ms_toc_field(sgml_access* source, hth_ms_field_s* field, hth_block_profile_s* profile) {
  (void)field;
  return ms_field_contents_table(source, 0, nullptr, profile);
}

// An index passes a class name instead of a profile; each entry starts with that class until a P
// tag names another.
int html_to_html::parse_ms_index_field(sgml_access* source, hth_ms_field_s* field, const char* class_name) {
  (void)field;
  return ms_field_contents_table(source, 1, class_name);
}

int html_to_html::ms_field_contents_table(sgml_access* source, int index, const char* class_name,
                                           const hth_block_profile_s* profile) {
  // 2. The field's first comment names the table of contents or the index.
  const char* first = source->get_item_buffer();
  if (!first || std::strncmp(first, "<!--", 4) != 0) return ERROR_SYNTAX + 1;
  if (!std::strstr(first, "supportFields")) return ERROR_SYNTAX + 2;
  if (index ? !std::strstr(first, "INDEX") : !hth_contains_nc(first, "TOC")) return ERROR_SYNTAX + 2;
  // 4. The entries.
  std::vector<hth_toc_entry_s> entries;
  hth_toc_entry_s entry;
  // Starts as 1 because the paragraph around the field is already open, so text can arrive before
  // any P tag.
  int mode = 1;  // 1 entry text, 3 page text, 0 between entries
  bool space = false;
  // fields counts nested fields still open and divisions the DIVs opened inside this one. At zero,
  // the next end met belongs to the contents table itself or to the block around it.
  int fields = 0, divisions = 0;
  bool finished = false;
  char* item = source->get_item_buffer();
  const int size = source->get_item_buffer_size();
  auto text_of = [&]() -> std::string& { return mode == 3 ? entry.page : entry.text; };
  const std::string index_class = index && class_name ? std::string(class_name).substr(0, 128) : std::string();
  // Resets text, page, target, style and bold state together, so nothing of one entry carries over
  // to the next.
  auto new_entry = [&]() {
    entry = hth_toc_entry_s{};
    entry.style.class_name = index_class;
  };
  new_entry();
  // 3. The first entry stands in the block that holds the field.
  if (profile) {
    // strnlen keeps the copy within the array even if the name fills it without a NUL.
    entry.style.class_name = std::string(profile->class_name, strnlen(profile->class_name, sizeof profile->class_name));
    entry.style.margin_top = profile->margin_top;
    entry.style.margin_bottom = profile->margin_bottom;
    entry.style.margin_left = profile->margin_left;
    entry.style.text_indent = profile->text_indent;
  }
  const uint32_t t_p_start = hth_token(source, "P");
  // 5. The entry's paragraph completed from the palette's rule for its
  // class (the tag's own values win), then its font conformed.
  auto complete_contents_style = [&](hth_toc_style_s* st) {
    if (palette_loaded && !options.remove_all_style_data) {
      sgml_element& scratch = source->element;
      scratch.reset(t_p_start);
      const uint32_t attribute = hth_attribute_token(source->get_dtd(), "class");
      if (attribute && !st->class_name.empty()) scratch.set_parameter(attribute, st->class_name.c_str());
      palette.apply_palette_to_element(&scratch, nullptr);
      hth_toc_paragraph_style(&scratch, st, true);
      if (st->font_family.empty()) st->font_family = hth_toc_text(&scratch, "font-family", 128);
      if (st->font_size == HTH_TOC_UNSET) st->font_size = hth_toc_word(&scratch, "font-size");
      if (st->font_style.empty()) st->font_style = hth_toc_text(&scratch, "font-style", 32);
      if (st->font_weight.empty()) st->font_weight = hth_toc_text(&scratch, "font-weight", 32);
      if (st->font_variant == HTH_TOC_UNSET) st->font_variant = hth_toc_word(&scratch, "font-variant");
      if (st->text_transform == HTH_TOC_UNSET) st->text_transform = hth_toc_word(&scratch, "text-transform");
      if (st->decoration == HTH_TOC_UNSET) st->decoration = hth_toc_word(&scratch, "text-decoration");
    }
    // Fonts and sizes are dropped here, and the palette step above was skipped. Weight, slant and
    // margins that came from the tags themselves remain.
    if (options.remove_all_style_data) {
      st->font_family.clear();
      st->font_size = HTH_TOC_UNSET;
      return;
    }
    if (!st->font_family.empty()) {
      char single[260];
      std::snprintf(single, sizeof single, "%s", st->font_family.c_str());
      font_sub_table::adjust_to_single_name(single);
      st->font_family = single;
      if (options.translate_font_names) {
        uint32_t modifiers = font_sub_table::adjust_modifiers(single);
        char conformed[256] = {};
        // The translated name replaces the old one only when the lookup succeeds and gives a name.
        if (font_table.conform_name(single, conformed, sizeof conformed, &modifiers) == 0 && conformed[0])
          st->font_family = conformed;
        // Bold or italic that the lookup reports in the modifiers fills a gap but doesn't override
        // a weight or style already known. The bits are the same ones the row flags use further
        // down.
        if ((modifiers & 0x20) && st->font_weight.empty()) st->font_weight = "bold";
        if ((modifiers & 0x40) && st->font_style.empty()) st->font_style = "italic";
      }
    }
    if (st->font_size != HTH_TOC_UNSET && st->font_size != 0) conform_font_size(&st->font_size);
  };
  // Ends the current entry. One with neither text nor page after trimming is dropped, and mode 0
  // makes the loop ignore text until the next P.
  auto flush = [&]() {
    entry.text = hth_toc_trim(entry.text);
    entry.page = hth_toc_trim(entry.page);
    if (!entry.text.empty() || !entry.page.empty()) {
      complete_contents_style(&entry.style);
      entries.push_back(entry);
    }
    new_entry();
    mode = 0;
  };
  const uint32_t t_p = hth_token(source, "P"), t_a = hth_token(source, "A"), t_span = hth_token(source, "SPAN");
  const uint32_t t_div = hth_token(source, "DIV"), t_table = hth_token(source, "TABLE");
  const uint32_t t_b = hth_token(source, "B"), t_i = hth_token(source, "I"), t_u = hth_token(source, "U");
  int result = 0;
  while (!finished) {
    const int read = source->parse.next_item(item, size);
    // Severe errors are returned, while any other non-zero result simply ends the loop, so the
    // entries read so far still become a table.
    if (hth_toc_severe(read)) return read;
    if (read != 0) break;
    const int type = source->parse.item_type;
    if (type == SPI_TYPE_SPACE) {
      // Just remembered: a run of white space becomes one blank, added when more text follows and
      // the target isn't empty.
      space = true;
      continue;
    }
    if (type != SPI_TYPE_TAG) {
      if (std::strcmp(item, "##soft-page##") == 0) continue;
      if (mode == 0) continue;
      // The conversions below work in place and can lengthen the text, so the copy gets eight
      // times the length plus 16 bytes: 10 characters get 96.
      std::vector<char> text(std::strlen(item) * 8 + 16, 0);
      std::memcpy(text.data(), item, std::strlen(item) + 1);
      if (type == SPI_TYPE_TEXT) {
        if (status & HTH_STATUS_UTF8) process_utf_data(text.data(), 0, 1);
        else if (status & HTH_STATUS_MACINTOSH) process_mac_data(text.data());
        else process_ansi_data(text.data(), 0, 1);
      }
      std::string& target = text_of();
      // A piece that would bring the target to the limit is left out whole, not cut, so no entity
      // is split. With 4000 characters held, a piece of 95 still fits and one of 96 does not.
      const size_t limit = mode == 3 ? (index ? 64 : 2048) : 4096;
      if (space && !target.empty()) target += ' ';
      space = false;
      if (target.size() + std::strlen(text.data()) < limit) target += text.data();
      continue;
    }
    const uint32_t token = source->element.data.element;
    // Gives opening and closing tags the same value, so each test below covers both: a closing
    // TABLE, 0x2000006D, becomes 0x1000006D. closing keeps the difference.
    const uint32_t start = (token & 0x0FFFFFFFu) | 0x10000000u;
    const bool closing = sgml_element::is_close_tag(token);
    if (std::strncmp(item, "<!--", 4) == 0) {
      if (!std::strstr(item, "supportFields")) continue;
      // Each PAGEREF or other nested field of a contents table has its own field-end, which must
      // not be taken for the end of the table. An index doesn't count them, so its first field-end
      // finishes it.
      if (!index && ms_field_is_mso_element(item, "field-begin")) ++fields;
      if (std::strstr(item, "PAGEREF")) mode = mode ? 3 : mode;
      if (ms_field_is_mso_element(item, "field-end")) {
        if (fields > 0) {
          --fields;
        } else {
          finished = true;
          // The end in a paragraph of its own: the rest of that paragraph goes with it.
          if (mode == 1 && hth_toc_trim(entry.text).empty() && hth_toc_trim(entry.page).empty()) {
            // Keeps the final flush from adding an entry for this empty paragraph.
            mode = 0;
            while (source->parse.next_item(item, size) == 0)
              if (source->parse.item_type == SPI_TYPE_TAG && source->element.data.element == ((t_p & 0x0FFFFFFFu) | 0x20000000u))
                break;
          }
        }
      }
      continue;
    }
    if (item[1] == '!' || item[1] == '?') continue;
    // An index reads straight through tables and divisions; in a contents table they can mark the
    // end.
    if (index && (start == t_table || start == t_div)) continue;
    if (start == t_table) break;
    if (start == t_div) {
      if (!closing) ++divisions;
      else if (divisions-- == 0) break;
      continue;
    }
    if (start == t_b || start == t_i || start == t_u) {
      // Kept as markup in the text or page, opening and closing tags alike, so partial emphasis
      // survives into the cell.
      if (mode != 0) text_of() += item;
      continue;
    }
    if (start == t_a && !closing) {
      char href[129] = {};
      const uint32_t attribute = hth_attribute_token(source->get_dtd(), "href");
      // The leading "#" is taken off because the row adds its own when it writes the link.
      if (attribute && source->element.get_parameter(attribute, href, 128) >= 0 && href[0])
        entry.target = href[0] == '#' ? href + 1 : href;
      continue;
    }
    if (start == t_span && !closing) {
      if (hth_contains_nc(item, "mso-tab-count:")) {
        if (mode == 1) mode = 3;  // the page number follows the tab run
        // Skips the content of the tab run, so its filler characters don't end up in the entry or
        // the page number.
        const int skipped = skip_to_end_tag(source, token, nullptr);
        if (hth_toc_severe(skipped)) return skipped;
        continue;
      }
      sgml_element& span = source->element;
      const std::string weight = hth_toc_text(&span, "font-weight", 32);
      if (!index) {
        // "normal" counts only on a span ahead of all text, where it overrides a bold class. A
        // bold span sets the state to 0 even after that.
        if (weight == "normal" && entry.text.empty() && entry.page.empty() && entry.bold == -1) entry.bold = 1;
        else if (hth_toc_is_bold(weight)) entry.bold = 0;
      }
      if (!weight.empty()) entry.style.font_weight = weight;
      const std::string font_style = hth_toc_text(&span, "font-style", 32);
      if (!font_style.empty()) entry.style.font_style = font_style;
      // The span's font is the entry's, unless the span is hidden or only
      // wraps a paragraph mark or a tab run.
      const bool shown = hth_toc_text(&span, "display", 32).empty();
      // Family and size are copied now, since the look-ahead loads the next tag into the same
      // element and item buffer.
      std::string family = hth_toc_text(&span, "font-family", 128);
      const uint32_t font_size = hth_toc_word(&span, "font-size");
      if (shown && (!family.empty() || font_size != HTH_TOC_UNSET)) {
        sgml_parse_state_s here{};
        // Looks one item ahead and then goes back, so the main loop reads that item again and
        // handles it normally.
        source->parse.save_position(&here);
        bool wraps = false;
        if (source->parse.next_item(item, size) == 0 && source->parse.item_type == SPI_TYPE_TAG) {
          const uint32_t next = (source->element.data.element & 0x0FFFFFFFu) | 0x10000000u;
          wraps = (next == t_p && std::strstr(item, "o:p")) || (next == t_span && hth_contains_nc(item, "mso-tab-count:"));
        }
        source->parse.restore_position(&here);
        if (!wraps) {
          if (!family.empty()) entry.style.font_family = family;
          if (font_size != HTH_TOC_UNSET) entry.style.font_size = font_size;
        }
      }
      continue;
    }
    if (start == t_p && std::strstr(item, "o:p") == nullptr) {
      if (!closing) {
        mode = 1;
        new_entry();
        sgml_element& paragraph = source->element;
        // Has to come before the style is read, because margins, indent and alignment are looked
        // up by CSS property name.
        paragraph.normalize_to_css(0);
        char name[129] = {};
        const uint32_t attribute = hth_attribute_token(source->get_dtd(), "class");
        if (attribute && paragraph.get_parameter(attribute, name, 128) >= 0 && name[0]) entry.style.class_name = name;
        hth_toc_paragraph_style(&paragraph, &entry.style, false);
        space = false;
      } else {
        flush();
      }
    }
  }
  // Catches an entry still open when the input, a TABLE or an outer DIV ended the loop before its
  // closing P.
  if (mode != 0) flush();
  // 5.-6. The table.
  if (entries.empty()) return 0;
  xStringPool pool;
  html_code writer;
  writer.default_html_setup(&pool);
  writer.row_text_align = 0;
  writer.row_vertical_align = 0;
  result = writer.table_open(xString::PT_PERCENT | 10000u, 0, 0xFFFFFFFFu);
  for (size_t i = 0; result >= 0 && i < entries.size(); ++i) {
    hth_toc_entry_s& e = entries[i];
    if (!e.target.empty() && options.import_hyperlinks) {
      // The zeroed copy gives correct_anchor_name a terminated buffer that it can edit in place.
      std::vector<char> name(e.target.size() + 2, 0);
      std::memcpy(name.data(), e.target.data(), e.target.size());
      correct_anchor_name(name.data());
      const std::string open = std::string("<A HREF=\"#") + name.data() + "\">";
      e.text = open + e.text + "</A>";
      // An empty page stays empty. Wrapped in a link it would no longer pass the test that lets a
      // centred entry span both columns.
      if (!e.page.empty()) e.page = open + e.page + "</A>";
    }
    // The row carries the entry's font; bold and italic as its flags.
    const hth_toc_style_s& st = e.style;
    unsigned long flags = 0;
    // An entry that opened with a "normal" span isn't made bold by the row, whatever weight its
    // style ended up with.
    if (hth_toc_is_bold(st.font_weight) && e.bold != 1) flags |= 0x20;
    if (st.font_style == "italic" || st.font_style == "oblique") flags |= 0x40;
    result = writer.table_row_open(flags, st.font_family.empty() ? nullptr : st.font_family.c_str(), st.font_size,
                                   st.font_variant, st.text_transform, st.decoration);
    // The two widths add up to the table's 10000: 9000 and 1000 for contents, 8000 and 2000 for an
    // index. They are given on the first row; later rows pass "unset".
    const uint32_t entry_width = xString::PT_PERCENT | (index ? 8000u : 9000u);
    const uint32_t page_width = xString::PT_PERCENT | (index ? 2000u : 1000u);
    // The entry's margins as the cells' padding, its indent on the entry cell.
    writer.cell_style.kind = HC_STYLE_CELL;
    html_code::clear_style(&writer.cell_style);
    writer.cell_style.padding_top = st.margin_top;
    writer.cell_style.padding_bottom = st.margin_bottom;
    writer.cell_style.padding_left = st.margin_left;
    writer.cell_style.text_indent = st.text_indent;
    writer.cell_text_align = 0;
    if (e.page.empty() && hth_equal_nc(st.text_align.c_str(), "center")) {
      // A centred entry without a page number spans both columns.
      writer.cell_text_align = HTH_TOC_CENTER;
      if (result >= 0) result = writer.table_cell_write(e.text.c_str(), 0xFFFFFFFFu, 2, 0);
    } else {
      if (result >= 0) result = writer.table_cell_write(e.text.c_str(), i == 0 ? entry_width : 0xFFFFFFFFu, 1, 0);
      // The page cell keeps the top and bottom padding so both cells line up, but not the left
      // margin and indent, which belong to the entry text.
      writer.cell_style.padding_left = HTH_TOC_UNSET;
      writer.cell_style.text_indent = HTH_TOC_UNSET;
      writer.cell_text_align = HTH_TOC_RIGHT;
      if (result >= 0) result = writer.table_cell_write(e.page.c_str(), i == 0 ? page_width : 0xFFFFFFFFu, 1, 0);
    }
    writer.cell_text_align = 0;
    html_code::clear_style(&writer.cell_style);
    if (result >= 0) result = writer.table_row_close();
  }
  if (result >= 0) result = writer.table_close();
  // Nothing has reached the output yet, so a failure while building just discards the pool.
  if (result < 0) return result;
  ++table_count;
  result = write_buffer(&pool, nullptr);
  return result < 0 ? (result | HTH_DESTINATION_ERROR) : 0;
}
