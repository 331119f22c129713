// Clean Cells/Column: the cells of the caret's column (or the selected
// cells) read as text, their spaces removed, the financial and nil cells
// right-aligned and padded so that the column's currency signs and trailing
// gutters line up, and the changed cells written back in one transaction.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_cleanup.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tables/table_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_element_text.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Translate/exchange/table_exchange.h"

using namespace table_tokens;

namespace {

// The largest cell text and cell code the command handles.
constexpr int cc_cell_limit = 0xFFFFF;
constexpr uint32_t cc_align_right = 0x38000002u;
constexpr uint32_t cc_year_hint = 0x200u;  // a number read as a year is not lined up
constexpr uint32_t cc_style_tokens[7] = {P_TEXT_ALIGN,    P_VERTICAL_ALIGN, P_TEXT_INDENT, P_PADDING_TOP,
                                         P_PADDING_RIGHT, P_PADDING_BOTTOM, P_PADDING_LEFT};

uint32_t* cc_words(cc_style_s* style) { return &style->text_align; }

bool cc_is_cell_tag(uint32_t token) { return token == T_TD || token == T_TH; }

// Whether every one of the given positions (line, column) starts a tag as
// the document reads from its top: a "<td" inside a comment or a
// declaration looks like a tag when read at its own position, but is text
// of the markup around it. One pass, ending at the last position asked.
int cc_tags_read_at(sgml_parse& parse, std::vector<std::pair<int, int>> wanted) {
  if (wanted.empty()) return 1;
  std::sort(wanted.begin(), wanted.end());
  wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
  if (const int rc = parse.set_data_range(0, 0, -1, -1); rc < 0) return rc;
  size_t found = 0;
  while (true) {
    const int rc = parse.next_item();
    if (rc == ERROR_EOD) break;
    if (rc < 0) return rc;
    const std::pair<int, int> at{parse.item_start_y, parse.item_start_x};
    if (at > wanted.back()) break;
    if (parse.item_type == SPI_TYPE_TAG && std::binary_search(wanted.begin(), wanted.end(), at)) ++found;
    if (found == wanted.size()) break;
  }
  return found == wanted.size() ? 1 : 0;
}

struct cc_text_kind {
  bool letters = false, digits = false;
};

// Letters decide the text mode, digits the financial one.
cc_text_kind cc_kind_of(const std::string& text) {
  cc_text_kind kind;
  for (const char c : text) {
    if (xString::is_digit(c)) kind.digits = true;
    if (xString::is_alpha(c) != 0) kind.letters = true;
  }
  return kind;
}

// A UTF-8 document's cell text in the code page the rules read (dashes as
// 0x96 and 0x97, the non-breaking space as 0xA0); a character the code page
// lacks becomes a character reference. Bytes that are no UTF-8 form (the
// text reader's decoded references) stay as they are.
std::string cc_from_utf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (int i = 0; i < static_cast<int>(text.size());) {
    const auto c = static_cast<unsigned char>(text[static_cast<size_t>(i)]);
    int position = i;
    uint32_t value = 0;
    if (c >= 0xC0 && unicode::decode_utf_8_sequence(text.c_str(), &position, &value) >= 0 && position > i) {
      char byte = 0;
      if (value <= 0xFFFF && unicode::unicode_char_to_ansi(static_cast<char16_t>(value), &byte) >= 0 && byte != 0) {
        out += byte;
      } else {
        out += "&#" + std::to_string(value) + ";";
      }
      i = position;
      continue;
    }
    out += static_cast<char>(c);
    ++i;
  }
  return out;
}

// The code-page text as HTML character data. Character references the text
// reader kept as they were (characters outside the code page) stay
// references.
int cc_to_pcdata(sgml_element& element, const std::string& text, std::string* out) {
  out->clear();
  std::vector<char> room;
  auto convert = [&](const std::string& piece) {
    if (piece.empty()) return 0;
    // Through UTF-8, so that 0x97 is written as the em dash it stands for.
    std::string wide_form;
    for (const char c : piece) {
      char16_t unit = 0;
      char bytes[4] = {};
      unicode::ansi_char_to_unicode(c, &unit);
      wide_form.append(bytes, static_cast<size_t>(std::max(0, unicode::unicode_to_utf_8(unit, bytes))));
    }
    room.assign(wide_form.size() * 10 + 16, 0);
    const int made =
        element.string_to_html_pcdata(wide_form.c_str(), room.data(), static_cast<int>(room.size()), 1);
    if (made < 0) return made;
    out->append(room.data(), static_cast<size_t>(made));
    return 0;
  };
  // The text's line breaks (breaks and blocks of the content) are written
  // as breaks.
  auto convert_lines = [&](const std::string& piece) {
    size_t start = 0;
    for (size_t cr = piece.find('\r'); cr != std::string::npos; cr = piece.find('\r', start)) {
      if (const int r = convert(piece.substr(start, cr - start)); r < 0) return r;
      *out += "<br>";
      start = cr + 1;
    }
    return convert(piece.substr(start));
  };
  size_t from = 0;
  for (size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at + 1)) {
    const size_t end = text.find(';', at);
    if (end == std::string::npos || end - at > character_entities::CE_MAX_ENTITY_SIZE) continue;
    const std::string reference = text.substr(at, end - at + 1);
    uint32_t code = 0;
    int length = 0;
    if (character_entities::entity_to_dchar(reference.c_str(), &code, 0, &length) < 0 ||
        length != static_cast<int>(reference.size()))
      continue;
    if (const int r = convert_lines(text.substr(from, at - from)); r < 0) return r;
    *out += reference;
    from = end + 1;
    at = end;
  }
  return convert_lines(text.substr(from));
}

// The cell whose start tag or content holds the position (the caret just
// after a start tag is in that cell).
const map_entry_s* cc_cell_at(html_table_map& map, int x, int y) {
  auto before = [](int ax, int ay, int bx, int by) { return ay < by || (ay == by && ax <= bx); };
  for (int i = 0; i < map.entry_count(); ++i) {
    const map_entry_s* e = map.entry(i);
    if ((e->flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) != ME_TYPE_CELL || e->tag_sy < 0 || e->data_ey < 0) continue;
    if (before(e->tag_sx, e->tag_sy, x, y) && before(x, y, e->data_ex, e->data_ey)) return e;
  }
  return nullptr;
}

// Whether a cell's content holds table structure (a table of its own, or
// rows and cells of a broken one) or a stray "<": its text would lose them.
bool cc_holds_table(mapped_data* document, const cc_cell_s& c) {
  md_segment_s segment{};
  segment.region = {c.content_sx, c.content_sy, c.content_ex, c.content_ey};
  segment.flags = MD_SEGMENT_OWN_BUFFERS;
  if (document->read_segment(&segment) < 0 || segment.text == nullptr) return false;
  static const char* const names[] = {"table", "tr", "td", "th", "tbody", "thead", "tfoot", "caption", "col"};
  const char* code = segment.text;
  const int size = segment.size;
  for (int i = 0; i < size; ++i) {
    if (code[i] != '<') continue;
    // A "<" that starts no tag is markup to the parser, and the text drops it.
    const char after = i + 1 < size ? code[i + 1] : 0;
    if (!((after | 0x20) >= 'a' && (after | 0x20) <= 'z') && after != '/' && after != '!' && after != '?') return true;
    const int from = i + 1 + (code[i + 1] == '/' ? 1 : 0);
    for (const char* name : names) {
      int n = 0;
      while (name[n] != 0 && from + n < size && (code[from + n] | 0x20) == name[n]) ++n;
      if (name[n] != 0) continue;
      const char next = from + n < size ? code[from + n] : '>';
      const bool name_char = (next | 0x20) >= 'a' && (next | 0x20) <= 'z';
      if (!name_char && !(next >= '0' && next <= '9')) return true;
    }
  }
  return false;
}

}  // namespace

// ---- Style words ----

int table::cc_initialize_style(cc_style_s* style) {
  if (style != nullptr) std::fill(cc_words(style), cc_words(style) + 7, PV_NOT_SET);
  return 0;
}

int table::cc_element_to_style(cc_style_s* style) {
  if (style == nullptr) return 0;
  cc_initialize_style(style);
  access.element.normalize_to_css(0);
  uint32_t* words = cc_words(style);
  for (int i = 0; i < 7; ++i) {
    uint32_t word = PV_NOT_SET;
    if (access.element.get_parameter(cc_style_tokens[i], &word) >= 0) words[i] = word;
  }
  return 0;
}

int table::cc_apply_padding_numeric(cc_style_s* style, const table_cc_options_s& options) {
  if (style == nullptr) return 0;
  // The options' order is left, right, top, bottom.
  uint32_t* targets[4] = {&style->padding_left, &style->padding_right, &style->padding_top, &style->padding_bottom};
  for (int i = 0; i < 4; ++i)
    if (options.padding[i] != static_cast<uint32_t>(CC_KEEP)) *targets[i] = options.padding[i];
  return 0;
}

int table::cc_dump(const std::vector<cc_cell_s>& cells, const std::vector<std::string>& texts) {
  support::adm_printf("table::cleanup_column_dump()");
  for (size_t i = 0; i < cells.size(); ++i) {
    const cc_cell_s& c = cells[i];
    const char* text = c.text >= 0 && static_cast<size_t>(c.text) < texts.size() ? texts[c.text].c_str() : "";
    support::adm_printf_nc("\t%3d  %3d:%3d  %3d:%3d  %3d:%3d %08X %s", static_cast<int>(i), c.tag_sx, c.tag_sy,
                           c.content_sx, c.content_sy, c.content_ex, c.content_ey, c.flags, text);
  }
  return 0;
}

// ---- The command ----

int table::cleanup_column(edit_data_exchange* given) {
  if (const int result = setup_sgml_stuff(given); result < 0) return result;
  const bool quiet = is_silent() != 0;
  // 1.
  const int select_mode = exchange->select_mode;
  if (select_mode != 0 && select_mode != 3) return say(ERROR_CANCEL, table_messages::CC_SELECT_MODE);
  sgml_parse& parse = access.parse;
  auto locate_failure = [&](int detail) {
    if (!quiet) mb::ok(format::instance(), table_messages::CC_LOCATE, detail);
    return ERROR_SOFT;
  };
  std::vector<cc_cell_s> cells;
  cc_texts texts;
  auto new_record = [] {
    cc_cell_s record{};
    record.text = -1;
    cc_initialize_style(&record.style);
    return record;
  };
  if (select_mode == 0) {
    // 2.
    table_context_s context[MAP_CONTEXT_RECORDS];
    if (const int r = table_context_at(exchange->edit_column, exchange->edit_line, context,
                                       table_messages::NOT_LOCATED, "column", ERROR_CANCEL);
        r != 0)
      return r;
    map.set_caret(exchange->edit_column, exchange->edit_line);
    if (const int r = map.map_table(context[0].t_sx, context[0].t_sy, 0); r < 0) return r;
    if (!quiet)
      if (const int r = map.report_errors("Column Cleanup, Coding Errors",
                                          "\rUse Display HTML Errors to aid in correcting the errors\r");
          r < 0)
        return r;
    const map_entry_s* caret_cell = cc_cell_at(map, exchange->edit_column, exchange->edit_line);
    const int column = caret_cell != nullptr ? caret_cell->x : -1;
    if (column < 0) return say(ERROR_CANCEL, table_messages::NOT_LOCATED, "column");
    for (int i = 0; i < map.entry_count(); ++i) {
      const map_entry_s* e = map.entry(i);
      if ((e->flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) != ME_TYPE_CELL || e->x != column || e->cell.c_s != 1)
        continue;
      if (e->data_ey < 0 || e->tag_sy < 0) continue;
      cc_cell_s record = new_record();
      record.tag_sx = e->tag_sx;
      record.tag_sy = e->tag_sy;
      record.content_sx = e->data_sx;
      record.content_sy = e->data_sy;
      record.content_ex = e->data_ex;
      record.content_ey = e->data_ey;
      const int read = parse.get_tag_at_position(e->tag_sx, e->tag_sy);
      if (IsSevere(read)) return read;
      if (read < 0 || !cc_is_cell_tag(access.element.data.element)) return locate_failure(1);
      cc_element_to_style(&record.style);
      cells.push_back(record);
    }
  } else {
    // 3.
    for (int i = 0; i < exchange->select_count && exchange->selection != nullptr; ++i) {
      const edx_select_s& range = exchange->selection[i];
      cc_cell_s record = new_record();
      int read = parse.get_tag_at_position(range.start_column, range.start_line);
      if (IsSevere(read)) return read;
      if (read < 0 || !cc_is_cell_tag(access.element.data.element) || parse.item_start_x != range.start_column ||
          parse.item_start_y != range.start_line)
        return locate_failure(2);
      record.tag_sx = parse.item_start_x;
      record.tag_sy = parse.item_start_y;
      record.content_sx = parse.item_end_x;
      record.content_sy = parse.item_end_y;
      cc_style_s style{};
      cc_element_to_style(&style);
      read = range.end_column > 0 ? parse.get_tag_at_position(range.end_column - 1, range.end_line) : ERROR_EOD;
      if (IsSevere(read)) return read;
      const uint32_t token = access.element.data.element;
      if (read < 0 || (token != T_END_TD && token != T_END_TH) || parse.item_end_x != range.end_column ||
          parse.item_end_y != range.end_line)
        return locate_failure(3);
      record.content_ex = parse.item_start_x;
      record.content_ey = parse.item_start_y;
      record.style = style;
      cells.push_back(record);
    }
  }
  if (select_mode == 3 && !cells.empty()) {
    std::vector<std::pair<int, int>> tags;
    for (const cc_cell_s& c : cells) {
      tags.emplace_back(c.tag_sy, c.tag_sx);
      tags.emplace_back(c.content_ey, c.content_ex);
    }
    const int read = cc_tags_read_at(parse, std::move(tags));
    if (IsSevere(read)) return read;
    if (read <= 0) return locate_failure(2);
  }
  if (cells.empty()) return say(ERROR_CANCEL, table_messages::NOT_LOCATED, "column");
  // 4.
  table_cc_options_s options = cleanup_column_options();
  if (dialog_wanted()) {
    if (const int answer = show_cleanup_page(&options); answer <= 0) return answer < 0 ? answer : ERROR_CANCEL;
    cleanup_column_options() = options;
  }
  // 5. Every cell read as text; a cell too large to read whole is left as
  // it is and reported at the end.
  const bool utf8 = is_utf8_document();
  int too_large = 0;
  int changes = 0;
  std::vector<char> buffer(static_cast<size_t>(cc_cell_limit) + 1);
  for (cc_cell_s& c : cells) {
    uint32_t read_flags = 0;
    const int got = map.get_cell_content_as_text(c.content_sx, c.content_sy, c.content_ex, c.content_ey,
                                                 buffer.data(), static_cast<int>(buffer.size()), &read_flags);
    if (IsSevere(got)) return got;
    if (got < 0 || (read_flags & MAP_GCCT_OBJECTS) || cc_holds_table(document, c)) {
      // Too large, or content the text would lose (images, objects and
      // tables inside the cell).
      if (got < 0) ++too_large;
      c.type = ME_CF_TYPE_UNKNOWN;
      c.flags = 0;
      continue;
    }
    std::string text = utf8 ? cc_from_utf8(buffer.data()) : std::string(buffer.data());
    const cc_text_kind kind = cc_kind_of(text);
    const int mode = kind.letters ? options.text_mode : kind.digits ? options.financial_mode : 0;
    if (cc_process_spaces(&text, mode) > 0) c.flags |= CC_CONTENT_CHANGED;
    uint32_t cell_flags = 0;
    table_exchange::get_cell_type(text.c_str(), &cell_flags);
    c.type = cell_flags;
    c.text = static_cast<int32_t>(texts.size());
    texts.push_back(std::move(text));
  }
  // 6.
  int max_leading = 0, max_trailing = 0;
  auto is_financial = [](const cc_cell_s& c) {
    return (c.type & ME_CF_TYPE_MASK) == ME_CF_TYPE_FINANCIAL && !(c.type & cc_year_hint);
  };
  auto is_nil = [](const cc_cell_s& c) { return c.text >= 0 && (c.type & ME_CF_TYPE_MASK) == ME_CF_TYPE_NIL; };
  for (cc_cell_s& c : cells) {
    if (c.text < 0) continue;
    const uint32_t type = c.type & ME_CF_TYPE_MASK;
    if (is_nil(c) || is_financial(c)) {
      std::string& text = texts[static_cast<size_t>(c.text)];
      std::vector<char> scrubbed(text.size() + 2);
      if (table_exchange::scrub_cell_spaces(text.c_str(), scrubbed.data(), static_cast<int>(scrubbed.size())) >= 0)
        text = scrubbed.data();
      c.style.text_align = cc_align_right;
      c.style.text_indent = PV_NOT_SET;
      cc_apply_padding_numeric(&c.style, options);
      c.flags |= CC_CONTENT_CHANGED | CC_REWRITE_TAG;
      if (is_financial(c)) {
        int leading = 0, trailing = 0;
        cc_get_financial_stats(text.c_str(), &leading, &trailing);
        max_leading = std::max(max_leading, leading);
        max_trailing = std::max(max_trailing, trailing);
      }
      ++changes;
    } else if ((type == ME_CF_TYPE_TEXT || type == ME_CF_TYPE_HEADER) && (c.flags & CC_CONTENT_CHANGED)) {
      ++changes;
    } else {
      c.flags = 0;
    }
  }
  // 7.
  int currency = -1, gutter = -1;
  cc_column_targets(max_leading, max_trailing, options, &currency, &gutter);
  for (cc_cell_s& c : cells) {
    if (c.text < 0 || !(is_nil(c) || is_financial(c))) continue;
    std::string& text = texts[static_cast<size_t>(c.text)];
    std::string padded;
    if (is_nil(c))
      cc_nil_spacing_adjust(text.c_str(), &padded, currency, gutter);
    else
      cc_financial_spacing_adjust(text.c_str(), &padded, currency, gutter);
    text = std::move(padded);
  }
  // 8.
  if (changes == 0) {
    if (too_large > 0) return say(ERROR_EOD, table_messages::CC_TOO_LARGE);
    return say(ERROR_EOD, table_messages::CC_NOTHING);
  }
  // 9. The cells' new code is made from the last cell to the first and
  // handed to the document as one run of writes (a cell over more than one
  // line is written on its own in its turn). The tags are read before any
  // write: every write lies after the tags still to be read, so they read
  // the same either way. Whatever stops the walk writes what it made first.
  if (const int opened = exchange->transaction_open(1); opened < 0) return opened;
  int result = 0;
  std::vector<edit_area_s> regions;
  std::vector<std::string> codes;
  auto write_made = [&]() -> int {
    std::vector<md_line_write_s> run(regions.size());
    for (size_t k = 0; k < regions.size(); ++k)
      run[k] = md_line_write_s{regions[k], codes[k].c_str(), static_cast<uint32_t>(codes[k].size()), 0, 0};
    const int r = run.empty() ? 0 : written(exchange->write_line_run(run.data(), run.size()));
    regions.clear();
    codes.clear();
    return r;
  };
  for (size_t i = cells.size(); i-- > 0 && result >= 0;) {
    const cc_cell_s& c = cells[i];
    if (!(c.flags & CC_CONTENT_CHANGED)) continue;
    std::string code;
    if (const int r = cc_to_pcdata(access.element, texts[static_cast<size_t>(c.text)], &code); r < 0) {
      ++too_large;
      continue;
    }
    md_segment_s segment{};
    segment.region = {c.content_sx, c.content_sy, c.content_ex, c.content_ey};
    if (c.flags & CC_REWRITE_TAG) {
      const int read = parse.get_tag_at_position(c.tag_sx, c.tag_sy);
      if (IsSevere(read)) {
        result = read;
        break;
      }
      if (read < 0 || !cc_is_cell_tag(access.element.data.element)) {
        const int made = write_made();
        exchange->transaction_close();
        return made < 0 ? made : locate_failure(4);
      }
      access.element.normalize_to_css(0);
      const uint32_t* words = &c.style.text_align;
      for (int w = 0; w < 7; ++w)
        if (const int r = access.element.put_parameter(cc_style_tokens[w], words[w]); r < 0) result = r;
      if (result < 0) break;
      std::vector<char> tag;
      if (const int made = sgml_text::element_to_room(access.element, &tag); made < 0) {
        result = made;
        break;
      }
      code.insert(0, tag.data());
      segment.region.start_x = c.tag_sx;
      segment.region.start_y = c.tag_sy;
    }
    if (code.size() > static_cast<size_t>(cc_cell_limit)) {
      ++too_large;
      continue;
    }
    regions.push_back(segment.region);
    codes.push_back(std::move(code));
  }
  if (const int made = write_made(); made < 0) result = made;
  exchange->transaction_close();
  if (result < 0) return result;
  if (too_large > 0) say(0, table_messages::CC_TOO_LARGE);
  exchange->update_window(0);
  return 0;
}
