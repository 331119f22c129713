// The validator's tag nesting model: the stack of open elements, the
// element-context rules of the DTD, soft blocks that close implicitly,
// blocks under inline elements, text in table frames, table structure and
// the skipping of SCRIPT, STYLE and TITLE content. Also the structure
// marks and name records the element checks keep for the driver.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/ixbrl_dtd.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/validator/hv_messages.h"
#include "FrameWork/Tools/validator/hv_state.h"

namespace {

// The CONTEXT bits are tested on the first value of an element's context entry, the FLAG bits on
// the word from element_get_flags. The two sets belong to different words and must not be mixed.
constexpr uint32_t HV_NESTING_CONTEXT_OUTERMOST = 0x1;
constexpr uint32_t HV_NESTING_CONTEXT_SOFT = 0x10;
constexpr uint32_t HV_NESTING_FLAG_EMPTY = 0x2000;
constexpr uint32_t HV_NESTING_FLAG_CONTENT = 0x10000;

// Closing and opening replace just the kind bits, so the start and end tag of one element map onto
// each other and can be compared by value.
uint32_t hv_nesting_closing(uint32_t token) { return (token & ~TOKEN_KIND_MASK) | TOKEN_KIND_CLOSING; }
uint32_t hv_nesting_opening(uint32_t token) { return (token & ~TOKEN_KIND_MASK) | TOKEN_KIND_ELEMENT; }
bool hv_nesting_is_start(uint32_t token) { return (token & TOKEN_KIND_MASK) == TOKEN_KIND_ELEMENT; }
bool hv_nesting_is_end(uint32_t token) { return (token & TOKEN_KIND_MASK) == TOKEN_KIND_CLOSING; }
// A wanted token of 0 matches nothing, so an element with no token in the table cannot be confused
// with a tag whose own token is 0.
bool hv_nesting_is(uint32_t token, uint32_t wanted) { return wanted != 0 && token == wanted; }

bool hv_nesting_heading(const hv_tokens_s& t, uint32_t token) {
  for (uint32_t h : t.h)
    if (hv_nesting_is(token, h)) return true;
  return false;
}

// The text of a finding about text: at most 16 characters, no control codes.
std::string hv_nesting_text_excerpt(const char* text) {
  // Dropped control codes do not count towards the 16, so a line feed, a tab and "Total" give
  // "Total". The unsigned cast keeps bytes from 0x80 up, which would be negative where char is
  // signed.
  std::string out;
  for (const char* c = text; *c && out.size() < 16; ++c)
    if (static_cast<unsigned char>(*c) >= 0x20) out += *c;
  return out;
}

}  // namespace

// ---- The nesting check of a start tag ----

int html_tools::hv_context_nest_check(uint32_t token) {
  // Returns 0 for no rule or an allowed place, with 0x100 added for a soft block and 0x1000 for an
  // element out of context, so a misplaced soft block gives 0x1100. hv_context_nesting stores
  // these bits as the flags of the new stack entry, where later checks test them. The element
  // itself is not on the stack yet.
  hv_run_s& s = *hv;
  dtd* vocabulary = s.run_dtd.get();
  dtd_context_s ctx{};
  uint32_t first = 0;
  // 1. No context rule.
  if (vocabulary == nullptr || vocabulary->ecl_find_first_entry(&ctx, token, &first) < 0) return 0;
  // An entry that names no parent (the XHTML tables' root row) is no rule
  // either: otherwise the document's root would be out of context.
  if (!(first & HV_NESTING_CONTEXT_OUTERMOST)) {
    // The walk moves a copy, because ctx is still needed for the pair lookup in step 4.
    dtd_context_s walk = ctx;
    uint32_t second = 0, value = 0;
    bool parents = false;
    while (!parents && vocabulary->ecl_get_next_entry(&walk, &second, &value) >= 0) parents = second != 0;
    // When every entry has parent 0 the element may stand anywhere, but its soft bit must still
    // reach the stack entry or it would not close implicitly.
    if (!parents) return (first & HV_NESTING_CONTEXT_SOFT) ? 0x100 : 0;
  }
  const int out_of_context = (first & HV_NESTING_CONTEXT_SOFT) ? 0x1100 : 0x1000;
  char element[256], parent_name[256];
  hv_token_to_element(token, element);
  // 2. A child of the outermost element.
  if (first & HV_NESTING_CONTEXT_OUTERMOST) {
    // With at most one open entry the new element sits directly under the outermost one, or is
    // itself the first. With HTML and BODY open, size 2, it is misplaced and BODY is named as the
    // parent.
    if (s.stack.size() <= 1) return 0;
    hv_token_to_element(s.stack.back().token, parent_name);
    hv_se_add_error(s.structure_severity, HV_MSG_OUT_OF_CONTEXT, element, parent_name);
    return out_of_context;
  }
  // 3. The parent: the topmost entry that is neither a field nor Inline XBRL.
  int parent_index = -1;
  // Fields and Inline XBRL elements are transparent here: with TABLE and then a field open, a TR
  // is judged against TABLE.
  for (int i = static_cast<int>(s.stack.size()) - 1; i >= 0; --i) {
    const uint32_t t = s.stack[static_cast<size_t>(i)].token;
    if (sgml_code::is_field(t) || ixbrl_dtd::is_ixbrl_token(t)) continue;
    parent_index = i;
    break;
  }
  // With no ordinary element open, the element is judged as if it stood in BODY.
  const uint32_t parent = parent_index >= 0 ? s.stack[static_cast<size_t>(parent_index)].token : s.tokens.body;
  // 4. An allowed pair.
  uint32_t value = 0;
  if (vocabulary->ecl_find_entry(&ctx, token, parent, &value) >= 0) return (first & HV_NESTING_CONTEXT_SOFT) ? 0x100 : 0;
  // 5. Out of context.
  const bool parent_marked =
      parent_index >= 0 && (s.stack[static_cast<size_t>(parent_index)].flags & HV_STACK_OUT_OF_CONTEXT) != 0;
  // One misplaced element gives one finding: children of a marked parent stay silent. They still
  // return the out-of-context bit, so the silence passes down to their own children.
  if (!parent_marked) {
    // A head element with no parent, or with the bottom entry as its parent, gets the message
    // about HEAD instead of one that names the parent.
    if (parent_index <= 0 && sgml_code::is_head_element(token)) {
      hv_se_add_error(s.structure_severity, HV_MSG_HEAD_CONTEXT, element);
    } else {
      hv_token_to_element(parent, parent_name);
      hv_se_add_error(s.structure_severity, HV_MSG_OUT_OF_CONTEXT, element, parent_name);
    }
  }
  return out_of_context;
}

int html_tools::hv_context_soft_check(uint32_t token) {
  // Looks for the nearest open block element and reports it if it is a P. The index is returned
  // with the top bit set, so that index 0 differs from "nothing found": a P at index 2 gives
  // 0x80000002. The result is negative as an int, so callers must test for non-zero and mask the
  // bit off.
  hv_run_s& s = *hv;
  if (!hv_nesting_is(token, s.tokens.p)) return 0;
  for (int i = static_cast<int>(s.stack.size()) - 1; i >= 0; --i) {
    const uint32_t t = s.stack[static_cast<size_t>(i)].token;
    if (!sgml_code::is_block_element(t)) continue;
    return t == s.tokens.p ? static_cast<int>(static_cast<uint32_t>(i) | 0x80000000u) : 0;
  }
  return 0;
}

// ---- Soft blocks ----

int html_tools::hv_context_pop_soft_blocks() {
  // Closes an open P, cell or row that the new tag ends implicitly. It has to run before the
  // context check: with TR and a soft TD open, a new TD must find TR as its parent and not the old
  // TD.
  hv_run_s& s = *hv;
  const hv_tokens_s& t = s.tokens;
  const uint32_t current = parser.element.data.element;
  enum { none, block, cell, row } rule = none;
  if (hv_nesting_heading(t, current) || hv_nesting_is(current, t.hr) || hv_nesting_is(current, t.li) ||
      hv_nesting_is(current, t.ol) || hv_nesting_is(current, t.p) || hv_nesting_is(current, t.table) ||
      hv_nesting_is(current, t.ul))
    rule = block;
  else if (hv_nesting_is(current, t.td) || hv_nesting_is(current, t.th))
    rule = cell;
  else if (hv_nesting_is(current, t.tr))
    rule = row;
  if (rule == none) return 0;
  // Counts the entries passed over without a decision. Going beyond HV_SOFT_CLOSE_LIMIT is an
  // error that ends the search with the stack unchanged.
  int passed = 0;
  for (int i = static_cast<int>(s.stack.size()) - 1; i >= 0; --i) {
    const hv_stack_entry_s& e = s.stack[static_cast<size_t>(i)];
    const uint32_t token = e.token;
    // An open head element bounds the search under all three rules.
    if (sgml_code::is_head_element(token)) return 0;
    bool stop = false, close = false;
    switch (rule) {
      case block:
        // The nearest container decides. With P and B open, a new P passes B and closes the soft
        // P; with P and DIV open, DIV stops the search and nothing closes.
        if (sgml_code::is_container_element(token)) {
          stop = true;
          close = token == t.p && (e.flags & HV_STACK_SOFT_BLOCK);
        }
        break;
      case cell:
        // A row or table boundary ends the search, so a cell in a nested table cannot close the
        // cell that holds that table.
        if (token == t.table || token == t.tbody || token == t.tfoot || token == t.thead || token == t.tr) return 0;
        if (token == t.td || token == t.th) {
          stop = true;
          close = (e.flags & HV_STACK_SOFT_BLOCK) != 0;
        }
        break;
      default:
        // Cells are not a boundary for a row: with TABLE, TR and TD open, a new TR passes TD and
        // closes the old TR together with it. A nested TABLE does stop the search.
        if (token == t.table || token == t.tbody || token == t.tfoot || token == t.thead) return 0;
        if (token == t.tr) {
          stop = true;
          close = (e.flags & HV_STACK_SOFT_BLOCK) != 0;
        }
        break;
    }
    if (!stop) {
      if (++passed > HV_SOFT_CLOSE_LIMIT) return ERROR_OVERFLOW;
      continue;
    }
    if (!close) return 0;
    // The entries above the soft block close with it.
    char element[256];
    // The findings below are placed at the start tags of the unclosed elements. The position is
    // saved and put back so that later findings for the current tag land on that tag.
    const int saved_column = s.finding_column, saved_line = s.finding_line;
    const int saved_end_column = s.finding_end_column, saved_end_line = s.finding_end_line;
    for (size_t j = static_cast<size_t>(i) + 1; j < s.stack.size(); ++j) {
      const hv_stack_entry_s& above = s.stack[j];
      // Soft blocks may end without an end tag, so they go without a finding.
      if (above.flags & HV_STACK_SOFT_BLOCK) continue;
      hv_token_to_element(above.token, element);
      s.finding_column = above.start_column, s.finding_line = above.start_line;
      s.finding_end_column = above.end_column, s.finding_end_line = above.end_line;
      hv_se_add_error(4, HV_MSG_FAILURE_TO_CLOSE, element, " (on soft block close)");
    }
    s.finding_column = saved_column, s.finding_line = saved_line;
    s.finding_end_column = saved_end_column, s.finding_end_line = saved_end_line;
    s.last_closed = s.stack[static_cast<size_t>(i)];
    // One cut removes the soft block and everything above it; the copy into last_closed has to
    // come first.
    s.stack.resize(static_cast<size_t>(i));
    return 0;
  }
  return 0;
}

int html_tools::hv_context_inline_parent_error() {
  hv_run_s& s = *hv;
  const uint32_t current = parser.element.data.element;
  int below = static_cast<int>(s.stack.size()) - 1;
  // The current element may or may not have been pushed. If it is on top, the parent is the entry
  // below it.
  if (below >= 0 && s.stack[static_cast<size_t>(below)].token == current) --below;
  if (below < 0) return 0;
  const uint32_t parent = s.stack[static_cast<size_t>(below)].token;
  if (!sgml_code::is_inline_element(parent)) return 0;
  char element[256], parent_name[256];
  hv_token_to_element(current, element);
  hv_token_to_element(parent, parent_name);
  hv_se_add_error(4, HV_MSG_BLOCK_IN_INLINE, element, parent_name);
  return 1;
}

int html_tools::hv_context_soft_block_parent_error() {
  hv_run_s& s = *hv;
  const uint32_t current = parser.element.data.element;
  int below = static_cast<int>(s.stack.size()) - 1;
  if (below >= 0 && s.stack[static_cast<size_t>(below)].token == current) --below;
  // Just the direct parent counts: a TABLE inside a B inside a P is not reported here.
  if (below < 0 || s.stack[static_cast<size_t>(below)].token != s.tokens.p) return 0;
  hv_se_add_error(s.edgar ? 5 : 4, HV_MSG_TABLE_IN_P);
  return 1;
}

int html_tools::hv_process_empty_element() {
  hv_run_s& s = *hv;
  const uint32_t token = parser.element.data.element;
  if (!s.options.tag_nesting || !hv_nesting_is_start(token)) return 0;
  if (!(parser.element.data.flags & SGML_DATA_EMPTY_TAG)) return 0;
  uint32_t flags = 0;
  // An element whose DTD flags carry the CONTENT bit stays open even when written in the empty
  // form.
  if (s.run_dtd->element_get_flags(token, &flags) >= 0 && (flags & HV_NESTING_FLAG_CONTENT)) return 0;
  for (int i = static_cast<int>(s.stack.size()) - 1; i >= 0; --i)
    if (s.stack[static_cast<size_t>(i)].token == token) {
      // Drops the element's topmost entry and whatever was opened above it. If the element was not
      // pushed and no entry matches, the stack stays as it is.
      s.stack.resize(static_cast<size_t>(i));
      break;
    }
  return 0;
}

int html_tools::hv_delete_stack_entry(int index) {
  hv_run_s& s = *hv;
  if (index < 0 || index >= static_cast<int>(s.stack.size())) return ERROR_RANGE;
  // Unlike the resize used elsewhere, this keeps the entries above open. They move down by one, so
  // indexes and references to them taken earlier no longer hold.
  s.stack.erase(s.stack.begin() + index);
  return 0;
}

// ---- SCRIPT, STYLE and TITLE content ----

int html_tools::hv_skip_data_to_tag(uint32_t token, int start_column, int start_line, int strict) {
  // Reads items up to the matching end tag and returns the number of text items, not of
  // characters, or a negative error. It overwrites item_text and moves the parser's current
  // element and position, so callers must take what they need from the start tag first.
  hv_run_s& s = *hv;
  sgml_parse& parse = parser.parse;
  const uint32_t closing = hv_nesting_closing(token);
  const int buffer_size = parser.get_item_buffer_size();
  int count = 0;
  std::string last_tag;
  char element[256];
  while (true) {
    const int rc = parse.next_item(item_text, buffer_size);
    if (rc != 0) {
      // The end of the document first.
      hv_token_to_element(token, element);
      // The finding points at the start tag, since the place where the document ended would not
      // show which element was left open.
      s.finding_column = start_column, s.finding_line = start_line;
      s.finding_end_column = s.finding_end_line = -1;
      hv_se_add_error(4, HV_MSG_DATA_NOT_CLOSED, element);
      s.stop = true;
      // The end of the document and milder codes count as 0 text items; s.stop carries the news.
      // Codes from 0xC0000000 up are passed on and are negative for the caller.
      return rc == ERROR_EOD || rc > 0 ? 0 : (static_cast<uint32_t>(rc) >= 0xC0000000u ? rc : 0);
    }
    if (parse.item_type == SPI_TYPE_TEXT || parse.item_type == SPI_TYPE_CHAR) {
      ++count;
      continue;
    }
    if (parse.item_type != SPI_TYPE_TAG) continue;
    const uint32_t t = parser.element.data.element;
    if (t == closing) break;
    // Each tag replaces the one before, so strict mode gives one finding, for the last tag inside
    // the content. Tokens of the markup kind are left out. A tag without an element name is shown
    // by its text.
    if ((t & TOKEN_KIND_MASK) != TOKEN_KIND_MARKUP) {
      hv_token_to_element(t, element);
      last_tag = element[0] ? element : item_text;
    }
  }
  // The end tag was consumed by the loop above, so the entry pushed for the start tag has to be
  // removed here.
  if (s.options.tag_nesting && !s.stack.empty() && s.stack.back().token == token) s.stack.pop_back();
  if (strict && !last_tag.empty()) {
    s.finding_column = start_column, s.finding_line = start_line;
    s.finding_end_column = s.finding_end_line = -1;
    hv_se_add_error(4, HV_MSG_WRONG_CONTEXT, last_tag.c_str());
  }
  return count;
}

// ---- The element checks the driver runs for every tag ----

int html_tools::hv_context_nesting() {
  hv_run_s& s = *hv;
  sgml_element& e = parser.element;
  const uint32_t token = e.data.element;
  // Keeps the stack in step with the tags. It must run before hv_check_element_data, which relies
  // on the pushed entry for a start tag and on last_closed for an end tag.
  if (!s.options.tag_nesting || token == 0) return 0;
  char element[256];
  if (hv_nesting_is_start(token)) {
    const hv_tokens_s& t = s.tokens;
    // 2. A field that may not nest, already open.
    if (sgml_code::is_field(token)) {
      sgml_field reader;
      if (!reader.is_field_nestable(token))
        for (int i = static_cast<int>(s.stack.size()) - 1; i >= 0; --i) {
          const hv_stack_entry_s& open = s.stack[static_cast<size_t>(i)];
          if (open.token != token) continue;
          hv_token_to_element(token, element);
          const int column = s.finding_column, line = s.finding_line;
          // The finding is placed at the earlier start tag. That entry is then taken out of the
          // middle of the stack, and the elements opened inside it stay open.
          s.finding_column = open.start_column, s.finding_line = open.start_line;
          hv_se_add_error(4, HV_MSG_FAILURE_TO_CLOSE, element, "");
          s.finding_column = column, s.finding_line = line;
          hv_delete_stack_entry(i);
          break;
        }
    }
    // 3. Soft blocks close before a container (or HR).
    if (!s.options.xml_conventions && !s.stack.empty() &&
        (sgml_code::is_container_element(token) || hv_nesting_is(token, t.hr)))
      if (const int rc = hv_context_pop_soft_blocks(); rc < 0) return rc;
    // 4. Context, then a P inside an open P.
    const int flags = hv_context_nest_check(token);
    if (flags < 0) return flags;
    // Applies to a P that came back with no flags at all; one that is soft or out of context skips
    // this check.
    if (flags == 0) {
      const int open = hv_context_soft_check(token);
      if (open != 0) {
        const hv_stack_entry_s& earlier = s.stack[static_cast<size_t>(static_cast<uint32_t>(open) & 0x7FFFFFFFu)];
        hv_se_add_error(4, HV_MSG_CANNOT_NEST, "P", earlier.start_line + 1, earlier.start_column + 1);
        // The second P is not pushed, so the earlier one remains the open paragraph and takes the
        // next P end tag.
        return 0;
      }
    }
    // 5. Empty elements are not pushed.
    uint32_t element_flags = 0;
    // Under XML conventions an element the DTD calls empty skips the push just in its empty form:
    // <br/> is not pushed, while <br> is and then needs an end tag. Fields go on the stack either
    // way.
    const bool empty_form = (e.data.flags & SGML_DATA_EMPTY_TAG) != 0;
    if (s.run_dtd->element_get_flags(token, &element_flags) >= 0 && (element_flags & HV_NESTING_FLAG_EMPTY) &&
        !sgml_code::is_field(token) && !(s.options.xml_conventions && !empty_form))
      return 0;
    // 6. Push.
    hv_stack_entry_s entry{};
    entry.token = token;
    entry.flags = static_cast<uint16_t>(flags & 0xFFFF);
    entry.start_column = parser.parse.item_start_x, entry.start_line = parser.parse.item_start_y;
    entry.end_column = parser.parse.item_end_x, entry.end_line = parser.parse.item_end_y;
    s.stack.push_back(entry);
    return 0;
  }
  if (!hv_nesting_is_end(token)) return 0;
  // An end tag: the entry it closes.
  const uint32_t opening = hv_nesting_opening(token);
  int found = -1;
  for (int i = static_cast<int>(s.stack.size()) - 1; i >= 0; --i)
    if (s.stack[static_cast<size_t>(i)].token == opening) {
      found = i;
      break;
    }
  // Cleared before the search result is used, so an end tag without a start tag cannot make the
  // table checks look at an element closed earlier.
  s.last_closed_valid = false;
  hv_token_to_element(opening, element);
  if (found < 0) {
    hv_se_add_error(s.structure_severity, HV_MSG_NO_OPEN_TAG, element);
    return 0;
  }
  if (found != static_cast<int>(s.stack.size()) - 1) {
    hv_se_add_error(s.structure_severity, HV_MSG_NESTING, element);
    const int column = s.finding_column, line = s.finding_line;
    const int end_column = s.finding_end_column, end_line = s.finding_end_line;
    for (size_t j = static_cast<size_t>(found) + 1; j < s.stack.size(); ++j) {
      const hv_stack_entry_s& above = s.stack[j];
      char name[256];
      hv_token_to_element(above.token, name);
      s.finding_column = above.start_column, s.finding_line = above.start_line;
      s.finding_end_column = above.end_column, s.finding_end_line = above.end_line;
      hv_se_add_error(s.structure_severity, HV_MSG_NOT_CLOSED, name);
    }
    s.finding_column = column, s.finding_line = line;
    s.finding_end_column = end_column, s.finding_end_line = end_line;
  }
  // Copied before the resize destroys the entry, because the row and cell counts are read from it
  // afterwards.
  s.last_closed = s.stack[static_cast<size_t>(found)];
  s.last_closed_valid = true;
  s.stack.resize(static_cast<size_t>(found));
  return 0;
}

int html_tools::hv_check_element_data() {
  hv_run_s& s = *hv;
  sgml_element& e = parser.element;
  const hv_tokens_s& t = s.tokens;
  const uint32_t token = e.data.element;
  if (token == 0) return 0;
  const bool fragment = (s.run_flags & HV_RUN_FRAGMENT) != 0;
  if (hv_nesting_is_end(token)) {
    const uint32_t opening = hv_nesting_opening(token);
    // html_state and body_state run from 0, not seen, through 1, open, to 2, closed. Any value but
    // 0 makes another start tag a duplicate.
    if (opening == t.html && s.html_state == 1) s.html_state = 2;
    if (opening == t.body && s.body_state == 1) s.body_state = 2;
    if (opening == t.a && t.a != 0) {
      // anchor_content holds the content count at the link's start, or -1 for an anchor without
      // HREF. A count of 12 at both ends means an empty link; an IMG in between makes it 13.
      if (s.anchor_open && s.anchor_content >= 0 && s.anchor_content == s.content_items)
        hv_se_add_error(4, HV_MSG_EMPTY_LINK);
      s.anchor_open = false;
      s.anchor_content = -1;
    }
    if (opening == t.head && t.head != 0 && s.dtd_mode == 7 && s.content_type[0] == 0)
      hv_se_add_error(4, HV_MSG_IXBRL_CONTENT_TYPE);
    if (opening == t.r && t.r != 0) return hv_edgar_revision_as_tag();
    // The table structure of the entry this end tag closed.
    if (s.options.tag_nesting && s.last_closed_valid && s.last_closed.token == opening) {
      const hv_stack_entry_s& closed = s.last_closed;
      const int column = s.finding_column, line = s.finding_line;
      // A table without rows or a row without cells is known at its end tag but reported at its
      // start tag.
      s.finding_column = closed.start_column, s.finding_line = closed.start_line;
      if (opening == t.table && closed.rows == 0) hv_se_add_error(4, HV_MSG_NO_ROW);
      if (opening == t.tr && closed.cells == 0) hv_se_add_error(4, HV_MSG_NO_CELL);
      s.finding_column = column, s.finding_line = line;
    }
    s.last_closed_valid = false;
    return 0;
  }
  if (!hv_nesting_is_start(token)) return 0;
  // The document rules of each element.
  const bool after_content = s.content_items != 0;
  if (token == t.r && t.r != 0) return hv_edgar_revision_as_tag();
  if (token == t.a && t.a != 0) {
    if (s.anchor_open) {
      hv_se_add_error(4, HV_MSG_NESTED_ANCHOR, s.anchor_column + 1, s.anchor_line + 1);
      // The nested anchor clears the state and leaves early: its names are not recorded, and the
      // next A end tag raises no empty link finding.
      s.anchor_open = false;
      s.anchor_content = -1;
      return 0;
    }
    s.anchor_open = true;
    s.anchor_column = parser.parse.item_start_x, s.anchor_line = parser.parse.item_start_y;
    uint32_t word = 0;
    const bool link = t.href != 0 && e.get_parameter(t.href, &word) >= 0;
    s.anchor_content = link ? s.content_items : -1;
    if (!link && s.dtd_mode == 7) {
      // A bookmark: HTML, BODY, DIV at the bottom and only DIVs above them.
      const size_t depth = s.stack.size() - (!s.stack.empty() && s.stack.back().token == token ? 1 : 0);
      bool placed = depth >= 3 && s.stack[0].token == t.html && s.stack[1].token == t.body;
      for (size_t i = 2; placed && i < depth; ++i) placed = s.stack[i].token == t.div;
      if (!placed) hv_se_add_error(5, HV_MSG_IXBRL_BOOKMARK);
    }
  } else if (token == t.base && t.base != 0) {
    if (fragment) {
      hv_heading_tag_error(HV_MSG_HEADING_IN_FRAGMENT);
    } else if (s.base_seen) {
      hv_multiple_tag_error(0);
    } else {
      // The first BASE wins; later ones are reported and do not change the stored reference.
      s.base_seen = 1;
      char href[4096] = "";
      if (t.href != 0 && e.get_parameter(t.href, href, sizeof href - 1) >= 0 && href[0] != 0) {
        // The full reference is stored first, because clip_uri_filename changes the buffer in
        // place and the clipped result becomes the base path.
        s.base_reference = href;
        file::clip_uri_filename(href);
        s.base_path = href;
      }
    }
    if (after_content) hv_heading_tag_error(HV_MSG_TEXT_BEFORE_HEADING);
  } else if (token == t.link && t.link != 0) {
    if (after_content) hv_heading_tag_error(HV_MSG_TEXT_BEFORE_HEADING);
  } else if (token == t.body && t.body != 0) {
    if (fragment) {
      hv_heading_tag_error(HV_MSG_HEADING_IN_FRAGMENT);
    } else if (s.body_state != 0) {
      hv_multiple_tag_error(0);
    } else {
      s.body_state = 1;
      if (after_content) hv_heading_tag_error(HV_MSG_TEXT_BEFORE_HEADING);
    }
  } else if (token == t.head && t.head != 0) {
    if (fragment) {
      hv_heading_tag_error(HV_MSG_HEADING_IN_FRAGMENT);
    } else {
      if (s.head_seen) hv_multiple_tag_error(0);
      s.head_seen = 1;
      if (after_content) hv_heading_tag_error(HV_MSG_TEXT_BEFORE_HEADING);
    }
  } else if (token == t.html && t.html != 0) {
    if (fragment) {
      hv_heading_tag_error(HV_MSG_HEADING_IN_FRAGMENT);
    } else if (s.html_state != 0) {
      hv_multiple_tag_error(1);
    } else {
      s.html_state = 1;
      if (after_content) hv_heading_tag_error(HV_MSG_TEXT_BEFORE_HEADING);
    }
  } else if (token == t.img && t.img != 0) {
    // An image counts as content: it fills a link and makes a heading tag that follows it late.
    ++s.images, ++s.content_items;
  } else if (token == t.meta && t.meta != 0) {
    if (const int rc = hv_check_meta(); rc < 0) return rc;
    // META leaves here, so the page break check and the ID and NAME records below are not reached
    // for it.
    return 0;
  } else if (token == t.script && t.script != 0) {
    if (fragment) hv_heading_tag_error(HV_MSG_HEADING_IN_FRAGMENT);
    if (after_content) hv_heading_tag_error(HV_MSG_TEXT_BEFORE_HEADING);
  } else if (token == t.style && t.style != 0) {
    if (after_content) hv_heading_tag_error(HV_MSG_TEXT_BEFORE_HEADING);
    if (fragment) hv_heading_tag_error(HV_MSG_HEADING_IN_FRAGMENT);
  } else if (token == t.title && t.title != 0) {
    if (after_content) hv_heading_tag_error(HV_MSG_TEXT_BEFORE_HEADING);
    if (fragment) {
      hv_heading_tag_error(HV_MSG_HEADING_IN_FRAGMENT);
    } else if (s.title_seen) {
      hv_multiple_tag_error(0);
    }
    s.title_seen = 1;
  }
  if (const int rc = hv_check_page_breaks(); rc < 0) return rc;
  // Names: ID anywhere, NAME on the elements that name a position.
  char value[4096];
  if (t.id != 0 && e.get_parameter(t.id, value, sizeof value - 1) >= 0 && value[0] != 0) {
    const int rc = hv_name_add(&s.own, value, t.id);
    // Results below 0xC0000000 are answers such as HV_NAME_FIRST and not failures.
    if (static_cast<uint32_t>(rc) >= 0xC0000000u) return rc;
  }
  bool named = false;
  // The token is not 0 at this point, so unset slots of the table cannot match.
  for (uint32_t n : t.named) named = named || n == token;
  if (named && t.name != 0 && e.get_parameter(t.name, value, sizeof value - 1) >= 0 && value[0] != 0) {
    const int rc = hv_name_add(&s.own, value, t.name);
    if (static_cast<uint32_t>(rc) >= 0xC0000000u) return rc;
    // Validation runs on the first record of a name, so a repeated name is not judged again.
    if (rc == HV_NAME_FIRST && s.options.w3c_names)
      if (const int v = hv_name_validate(value, t.name); static_cast<uint32_t>(v) >= 0xC0000000u) return v;
  }
  if (s.options.tag_nesting) {
    // False for elements that hv_context_nesting left off the stack, such as empty ones. The steps
    // below must know this to find the real parent and to avoid popping a foreign entry.
    const bool pushed = !s.stack.empty() && s.stack.back().token == token;
    // Blocks under inline elements; a table in a paragraph under XML.
    if (token == t.table && s.options.xml_conventions) {
      hv_context_soft_block_parent_error();
    } else if (token == t.address || token == t.blockquote || token == t.center || token == t.div ||
               token == t.dt || hv_nesting_heading(t, token) || token == t.li || token == t.p || token == t.pre ||
               token == t.table) {
      hv_context_inline_parent_error();
    }
    // Table structure, from below the current entry.
    if (token == t.tr || token == t.td || token == t.th) {
      const bool row = token == t.tr;
      // Starts below the element's own entry and looks for the nearest table or row, and for cells
      // also the nearest cell. THEAD and TBODY are passed over, so a TR in a TBODY counts for the
      // TABLE.
      int i = static_cast<int>(s.stack.size()) - 1 - (pushed ? 1 : 0);
      for (; i >= 0; --i) {
        const uint32_t below = s.stack[static_cast<size_t>(i)].token;
        if (below == t.table || below == t.tr || (!row && (below == t.td || below == t.th))) break;
      }
      const uint32_t below = i >= 0 ? s.stack[static_cast<size_t>(i)].token : 0;
      if (row) {
        if (below == t.table) {
          ++s.stack[static_cast<size_t>(i)].rows;
        } else if (below == t.tr) {
          hv_se_add_error(4, HV_MSG_SAME_NESTED, "TR");
          // The nested row loses its entry, so the outer row stays the open one.
          if (pushed) s.stack.pop_back();
        } else {
          hv_se_add_error(4, HV_MSG_MUST_NEST, "TR", "TABLE");
        }
      } else {
        if (below == t.tr) {
          ++s.stack[static_cast<size_t>(i)].cells;
        } else if (below != 0 && (below == t.td || below == t.th)) {
          hv_se_add_error(4, HV_MSG_SAME_NESTED, "TD/TH");
          // As with rows, the outer cell stays the open one.
          if (pushed) s.stack.pop_back();
        } else {
          hv_se_add_error(4, HV_MSG_MUST_NEST, "TD/TH", "TR");
        }
      }
    }
  }
  // SCRIPT, STYLE and TITLE content.
  if ((token == t.script || token == t.style || token == t.title) && !(e.data.flags & SGML_DATA_EMPTY_TAG)) {
    // The start position is taken now because the skip moves the parser on to the end tag. The
    // empty form is excluded above, as it has no end tag to look for. Findings so far are also
    // handed over before the skip changes the finding position.
    const int start_column = parser.parse.item_start_x, start_line = parser.parse.item_start_y;
    if (const int rc = hv_se_errors_to_log(); rc < 0) return rc;
    // Tags inside SCRIPT are accepted silently, while in STYLE and TITLE the last one is reported.
    const int count = hv_skip_data_to_tag(token, start_column, start_line, token == t.script ? 0 : 1);
    if (count < 0) return count;
    if (token == t.title && count > 0) s.title_content = 1;
  }
  return 0;
}

int html_tools::hv_check_text() {
  hv_run_s& s = *hv;
  if (!s.options.tag_nesting || s.stack.empty()) return 0;
  hv_stack_entry_s& top = s.stack.back();
  const hv_tokens_s& t = s.tokens;
  const uint32_t token = top.token;
  if (!(token == t.table || token == t.thead || token == t.tfoot || token == t.tr || token == t.body)) return 0;
  // The test for 0 covers tokens missing from the table, which would otherwise match an entry with
  // token 0.
  if (token == 0 || (top.flags & HV_STACK_TEXT_REPORTED)) return 0;
  hv_se_add_error(s.edgar ? 4 : 3, HV_MSG_TEXT_CONTEXT, hv_nesting_text_excerpt(item_text).c_str());
  // The mark sits on the open entry itself, so stray text between the rows of one table is
  // reported once, while a new table starts unmarked.
  top.flags |= HV_STACK_TEXT_REPORTED;
  return 0;
}
