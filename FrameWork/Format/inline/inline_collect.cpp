// The inline style tool in the element tool frame: attaching, and collecting
// the blocks and the inline elements the caret or the selection designates
// (page header and footer fields passed over), folded into the property
// object when one exists.
#include <cstring>
#include <vector>

#include "FrameWork/Format/inline/html_inline.h"
#include "FrameWork/Format/inline/inline_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"

namespace it = inline_tokens;

namespace {

const element_tool_kind_s inline_tool_kind = {"BAM",
                                              "html_inline",
                                              static_cast<int>(sizeof(inline_record_s)),
                                              "html_inline::create_block_array",
                                              it::MESSAGE_NO_BLOCK,
                                              it::MESSAGE_BLOCK_SELECT};

const uint32_t inline_block_targets[] = {it::P,       it::H1,    it::H2,         it::H3,      it::H4,    it::H5,
                                         it::H6,      it::DIV,   it::CENTER,     it::LI,      it::DT,    it::DD,
                                         it::BODY,    it::ADDRESS, it::BLOCKQUOTE, it::CAPTION, it::TABLE, it::TR,
                                         it::TD,      it::TH,    it::TBODY,      it::TFOOT,   it::THEAD, 0};
const uint32_t inline_block_stops[] = {
    it::closing(it::P),     it::closing(it::H1),         it::closing(it::H2),      it::closing(it::H3),
    it::closing(it::H4),    it::closing(it::H5),         it::closing(it::H6),      it::closing(it::DIV),
    it::closing(it::CENTER), it::closing(it::LI),        it::closing(it::DT),      it::closing(it::DD),
    it::closing(it::ADDRESS), it::closing(it::BLOCKQUOTE), it::closing(it::CAPTION), it::HEAD,
    it::closing(it::HEAD),  it::HTML,                    it::closing(it::HTML),    it::TITLE,
    it::closing(it::TITLE), it::STYLE,                   it::closing(it::STYLE),   it::META,
    it::closing(it::LINK),  it::closing(it::TABLE),      it::closing(it::TR),      it::closing(it::TD),
    it::closing(it::TH),    it::closing(it::TBODY),      it::closing(it::TFOOT),   it::closing(it::THEAD),
    0};

const uint32_t inline_element_targets[] = {it::SPAN, it::A,    it::FONT,    it::B,    it::I,    it::U,
                                           it::S,    it::STRIKE, it::BIG,   it::SMALL, it::TT,  it::SUB,
                                           it::SUP,  it::ABBR, it::ACRONYM, it::CITE, it::CODE, it::DFN,
                                           it::EM,   it::KBD,  it::SAMP,    it::STRONG, it::VAR, 0};
const uint32_t inline_element_stops[] = {
    it::P,          it::closing(it::P),     it::H1,        it::closing(it::H1),      it::H2,
    it::closing(it::H2), it::H3,            it::closing(it::H3), it::H4,             it::closing(it::H4),
    it::H5,         it::closing(it::H5),    it::H6,        it::closing(it::H6),      it::DIV,
    it::closing(it::DIV), it::CENTER,       it::closing(it::CENTER), it::LI,         it::closing(it::LI),
    it::DT,         it::closing(it::DT),    it::DD,        it::closing(it::DD),      it::BODY,
    it::ADDRESS,    it::closing(it::ADDRESS), it::BLOCKQUOTE, it::closing(it::BLOCKQUOTE), it::CAPTION,
    it::closing(it::CAPTION), it::TABLE,    it::closing(it::TABLE), it::TR,          it::closing(it::TR),
    it::TD,         it::closing(it::TD),    it::TH,        it::closing(it::TH),      it::TBODY,
    it::closing(it::TBODY), it::TFOOT,      it::closing(it::TFOOT), it::THEAD,       it::closing(it::THEAD),
    it::HEAD,       it::closing(it::HEAD),  it::HTML,      it::closing(it::HTML),    it::TITLE,
    it::closing(it::TITLE), it::STYLE,      it::closing(it::STYLE), it::META,        it::closing(it::LINK),
    0};

bool is_table_structure(uint32_t token) {
  return token == it::TABLE || token == it::TBODY || token == it::TFOOT || token == it::THEAD || token == it::TR;
}

}  // namespace

html_inline::html_inline() : element_tool(inline_tool_kind) {}
html_inline::~html_inline() = default;

void html_inline::fill_record(void* place) {
  const sgml_parse& parse = access.parse;
  auto* r = static_cast<inline_record_s*>(place);
  r->element = access.element.data.element;
  r->block_class = pending_class;
  r->detail = pending_detail;
  r->tag_start_x = parse.item_start_x;
  r->tag_start_y = parse.item_start_y;
  r->tag_end_x = parse.item_end_x;
  r->tag_end_y = parse.item_end_y;
}

int html_inline::setup_sgml_stuff(edit_data_exchange* given) {
  const int result = element_tool::setup_sgml_stuff(given);
  if (result < 0) return result;
  access.parse.set_comment_mode(2);
  walked_x = walked_y = walk_from_x = walk_from_y = 0;
  walk_cut = walk_hidden = false;
  count = 0;
  merge_count = 0;
  if (records.is_allocated()) static_cast<mem_acd_s*>(records)->used = 0;
  return 0;
}

// ---- Collecting ----

int html_inline::widen_range(edx_select_s* range, const uint32_t* targets, const uint32_t* stops) {
  const int found = access.parse.look_back_for_element(nullptr, 0, range->start_column, range->start_line, targets,
                                                       stops, it::LOOK_BACK_LINES);
  if (it::severe(found)) return found;
  if (found >= 0) {
    range->start_column = access.parse.item_start_x;
    range->start_line = access.parse.item_start_y;
  }
  start_outside_markup(range);
  return 0;
}

void html_inline::start_outside_markup(edx_select_s* range) {
  // A start before the document is its beginning, as the parser reads it.
  if (range->start_line < 0) range->start_line = 0, range->start_column = 0;
  if (range->start_column < 0) range->start_column = 0;
  int x = range->start_column, y = range->start_line;
  // Past a tag an earlier walk could not read to its end, nothing is
  // styled: the range holds nothing.
  if (walk_cut && !edit_data_exchange::is_point_before(x, y, walked_x, walked_y)) {
    document->get_native_end_of_file(&range->start_column, &range->start_line);
    range->end_column = range->start_column;
    range->end_line = range->start_line;
    return;
  }
  // A range that starts where the last walk read already (within it, or in
  // a tag that walk read to its end) goes on where that walk ended: the
  // parser stands between items there.
  if (!walk_cut && !edit_data_exchange::is_point_before(x, y, walk_from_x, walk_from_y) &&
      edit_data_exchange::is_point_before(x, y, walked_x, walked_y)) {
    range->start_column = x = walked_x;
    range->start_line = y = walked_y;
    if (edit_data_exchange::is_point_before(range->end_column, range->end_line, x, y)) {
      range->end_column = x;
      range->end_line = y;
    }
    return;
  }
  bool moved = false;
  // A comment is found by its own look back; anything else that starts
  // before the position and runs over it (a tag, a quoted value, a markup
  // declaration, a processing instruction) is found by reading the
  // document from its start as the parser reads it.
  int after_x = 0, after_y = 0;
  if (position_after_comment(document, x, y, &after_x, &after_y)) {
    x = after_x, y = after_y, moved = true;
  } else {
    markup_item_s item{};
    // Ranges after the last walk's end are read on from there.
    const bool after_walk = !walk_cut && !edit_data_exchange::is_point_before(x, y, walked_x, walked_y);
    if (markup_item_over(&access.parse, x, y, &item, after_walk ? walked_x : 0, after_walk ? walked_y : 0) == 1) {
      // A tag is read whole from its start; what a declaration or an
      // instruction holds is no markup, so the walk starts after it.
      if (item.element_tag)
        x = item.start_x, y = item.start_y;
      else
        x = item.end_x, y = item.end_y;
      moved = true;
    }
  }
  if (!moved) return;
  range->start_column = x;
  range->start_line = y;
  // A range that ends inside the item holds nothing after it.
  if (edit_data_exchange::is_point_before(range->end_column, range->end_line, x, y)) {
    range->end_column = x;
    range->end_line = y;
  }
}

int html_inline::collect_back(const uint32_t* targets, const uint32_t* stops, int message, bool inline_kind) {
  const int found = access.parse.look_back_for_element(nullptr, 0, exchange->edit_column, exchange->edit_line,
                                                       targets, stops, it::LOOK_BACK_LINES);
  if (it::severe(found)) return found;
  int after_x = 0, after_y = 0;
  // A tag the parser could not close is only its name: no element to change.
  if (found < 0 || (found & 0x20000) != 0 || (access.parse.item_result & SPI_RC_NO_CLOSE_ERROR) ||
      position_after_comment(document, access.parse.item_start_x, access.parse.item_start_y, &after_x, &after_y)) {
    mb::ok(format::instance(), message);
    return ERROR_CANCEL;
  }
  if (inline_kind) return append_inline_record();
  return append_block_record(sgml_code::is_block_element(access.element.data.element), 0);
}

int html_inline::create_block_array(int text_blocks_only) {
  if (!records.is_allocated()) {
    const int capacity = (exchange != nullptr ? exchange->select_count : 0) + 2;
    const int result = records.alloc(kind.record_size, kind.tag, kind.owner, capacity);
    if (result < 0) return result;
  }
  if (exchange == nullptr) {
    mb::internal("html_inline::create_block_array", 2, -1);
    return ERROR_CONDITION;
  }
  switch (exchange->select_mode) {
    case 0: return collect_back(inline_block_targets, inline_block_stops, it::MESSAGE_NO_BLOCK, false);
    case 1: {
      if (exchange->selection == nullptr || exchange->select_count < 1) return 0;
      edx_select_s range = exchange->selection[0];
      if (const int widened = widen_range(&range, inline_block_targets, inline_block_stops); widened < 0)
        return widened;
      append_linear_region(&range, 0, text_blocks_only);
      return 0;
    }
    case 3:
      for (int i = 0; i < exchange->select_count && exchange->selection != nullptr; ++i) {
        edx_select_s range = exchange->selection[i];
        start_outside_markup(&range);
        if (const int result = append_linear_region(&range, 0, text_blocks_only); result < 0) return result;
      }
      return 0;
    case 2:
    case 4: mb::ok(format::instance(), it::MESSAGE_BLOCK_SELECT); return ERROR_CANCEL;
    default: mb::internal("html_inline::create_block_array", 1, -1); return ERROR_CONDITION;
  }
}

// A "Page" field comment just read is passed over to its closing comment,
// the range's end kept. 1 when it was one, 0 when not, or a severe error.
int html_inline::skip_page_field() {
  sgml_parse& parse = access.parse;
  const char* item = parse.item_buffer;
  // Most items are tags: a comment is told by its first characters.
  if (item == nullptr || item[0] != '<' || item[1] != '!' || item[2] != '-' || item[3] != '-' ||
      !sgml_field::is_field(item))
    return 0;
  sgml_field field;
  field.set_sgml_access(&access);
  if (field.get_field(parse.item_start_x, parse.item_start_y) < 0 ||
      (field.name_token & 0xFFFFFu) != it::PAGE_FIELD)
    return 0;
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  parse.get_data_range(&x1, &y1, &x2, &y2);
  const int skipped = field.skip_to_field_close(nullptr, nullptr, 0);
  if (it::severe(skipped)) return skipped;
  if (skipped < 0) {
    // An unclosed field hides the rest of the range (whose end then need
    // not stand between items).
    parse.set_data_range(x2, y2, x2, y2);
    walk_hidden = true;
    return 1;
  }
  parse.set_data_end_range(x2, y2);
  return 1;
}

int html_inline::append_linear_region(const edx_select_s* range, int, int text_blocks_only) {
  if (range == nullptr) return ERROR_PARAMETER;
  sgml_parse& parse = access.parse;
  // The walk only reads: the lines are read where they are stored.
  const sgml_parse_reads_in_place in_place(&parse);
  parse.set_data_range(range->start_column, range->start_line, range->end_column, range->end_line);
  // The blocks of this range whose end tag the walk has not read yet.
  std::vector<int> open;
  for (;;) {
    const int result = parse.next_element();
    if (it::severe(result)) return result;
    if (result < 0) {
      walk_ended(false);
      return 0;
    }
    if (parse.item_type != SPI_TYPE_TAG) continue;
    if (const int skipped = skip_page_field(); skipped != 0) {
      if (skipped < 0) return skipped;
      continue;
    }
    // A tag the parser could not close ("<div class=\"x ..." whose quote
    // never closes) is read as its name alone, and what follows it may be
    // the rest of the tag as written: a tag written there would close the
    // quote or the tag. Nothing from there on is styled, nor any block
    // still open there.
    if (parse.item_tag_left_open) {
      drop_records(open);
      walk_ended(true);
      return 0;
    }
    const uint32_t token = access.element.data.element;
    const uint32_t kind = token & 0xF0000000u;
    if (kind != 0x10000000u && kind != 0x20000000u) continue;
    // A start tag, or an end tag in its start form: both are blocks alike.
    const uint32_t start = (token & 0x0FFFFFFFu) | 0x10000000u;
    const int block_class =
        !text_blocks_only && is_table_structure(start) ? 1 : sgml_code::is_block_element(start);
    if (block_class != 1) continue;
    if (!it::is_start(token)) {
      // An end tag closes the innermost open block of its element, and
      // the blocks open inside it.
      for (size_t i = open.size(); i-- > 0;) {
        if (entry(open[i])->element != start) continue;
        open.resize(i);
        break;
      }
      continue;
    }
    sgml_parse_state_s at{};
    parse.save_position(&at);
    const int appended = append_block_record(1, 0);
    // A style command reads the block now; the walk goes on after what the
    // reading took when nothing in it concerns the walk.
    int x = 0, y = 0;
    const int read_ahead = appended >= 0 && style_reading != nullptr ? read_ahead_for_style(&at, &x, &y) : 0;
    if (read_ahead > 0) {
      sgml_parse_state_s after = at;
      after.x = x;
      after.y = y;
      parse.restore_position(&after);
    } else {
      parse.restore_position(&at);
    }
    if (appended < 0) return appended;
    if (read_ahead != 2) open.push_back(count - 1);
  }
}

void html_inline::walk_ended(bool cut) {
  // At the range's end the parser stands where the next item would start
  // (or inside text cut there, which holds no markup); a cut walk stands at
  // the tag it stopped at.
  access.parse.get_data_range(&walk_from_x, &walk_from_y, nullptr, nullptr);
  walked_x = walk_hidden ? 0 : access.parse.item_start_x;
  walked_y = walk_hidden ? 0 : access.parse.item_start_y;
  if (walk_hidden) walk_from_x = walk_from_y = 0;
  walk_cut = cut && !walk_hidden;
  walk_hidden = false;
}

void html_inline::drop_records(const std::vector<int>& indices) {
  if (indices.empty() || !records.is_allocated()) return;
  const size_t size = static_cast<size_t>(kind.record_size);
  char* base = static_cast<char*>(records.get_pointer());
  int kept = 0;
  size_t next = 0;
  for (int i = 0; i < count; ++i) {
    if (next < indices.size() && indices[next] == i) {
      ++next;
      continue;
    }
    if (kept != i) std::memmove(base + static_cast<size_t>(kept) * size, base + static_cast<size_t>(i) * size, size);
    ++kept;
  }
  count = kept;
  static_cast<mem_acd_s*>(records)->used = count;
}

int html_inline::append_block_record(int block_class, int detail) {
  pending_class = block_class;
  pending_detail = detail;
  html_element* folding = properties;
  properties = nullptr;
  const int result = append_element_record();
  properties = folding;
  if (result < 0) return result;
  if (folding != nullptr && it::is_start(access.element.data.element)) {
    access.element.normalize_to_css(0);
    const int folded = merge_count == 0 ? folding->load_from_sgml_element(&access.element)
                                        : folding->merge_from_sgml_element(&access.element);
    if (folded < 0) return folded;
    ++merge_count;
  }
  return 0;
}

int html_inline::create_inline_array() {
  if (!records.is_allocated()) {
    const int capacity = (exchange != nullptr ? exchange->select_count : 0) + 2;
    const int result = records.alloc(kind.record_size, kind.tag, kind.owner, capacity);
    if (result < 0) return result;
  }
  if (exchange == nullptr) {
    mb::internal("html_inline::create_inline_array", 2, -1);
    return ERROR_CONDITION;
  }
  switch (exchange->select_mode) {
    case 0: return collect_back(inline_element_targets, inline_element_stops, it::MESSAGE_NO_INLINE, true);
    case 1: {
      if (exchange->selection == nullptr || exchange->select_count < 1) return 0;
      edx_select_s range = exchange->selection[0];
      if (const int widened = widen_range(&range, inline_element_targets, inline_element_stops); widened < 0)
        return widened;
      append_inline_region(&range);
      return 0;
    }
    case 3:
      for (int i = 0; i < exchange->select_count && exchange->selection != nullptr; ++i) {
        edx_select_s range = exchange->selection[i];
        start_outside_markup(&range);
        if (const int result = append_inline_region(&range); result < 0) return result;
      }
      return 0;
    case 2:
    case 4: mb::ok(format::instance(), it::MESSAGE_BLOCK_SELECT); return ERROR_CANCEL;
    default: mb::internal("html_inline::create_inline_array", 1, -1); return ERROR_CONDITION;
  }
}

int html_inline::append_inline_region(const edx_select_s* range) {
  if (range == nullptr) return ERROR_PARAMETER;
  sgml_parse& parse = access.parse;
  parse.set_data_range(range->start_column, range->start_line, range->end_column, range->end_line);
  for (;;) {
    const int result = parse.next_element();
    if (it::severe(result)) return result;
    if (result < 0) {
      walk_ended(false);
      return 0;
    }
    if (parse.item_type != SPI_TYPE_TAG) continue;
    if (const int skipped = skip_page_field(); skipped != 0) {
      if (skipped < 0) return skipped;
      continue;
    }
    // As for blocks: nothing from a tag the parser could not close on.
    if (parse.item_tag_left_open) {
      walk_ended(true);
      return 0;
    }
    if (sgml_code::is_inline_style_element(access.element.data.element) != 1) continue;
    sgml_parse_state_s at{};
    parse.save_position(&at);
    const int appended = append_inline_record();
    parse.restore_position(&at);
    if (appended < 0) return appended;
  }
}

int html_inline::append_inline_record() { return append_block_record(0, 0); }
