// The context stack: pushing and popping entries, the searches down the
// stack, an entry's tag read back from the document, the dump, and the
// questions callers ask after a scan (table, cell, block, fields).
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/SGML/html/html_file_scan_detail.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"

using namespace hfs;

namespace {

// stack_reserve keeps two spare entries, so a stack of this size serves counts up to 30 (30 + 2 =
// 32) before it has to grow.
constexpr int first_stack_items = 32;

// Matches plain element start tags alone. Bits 16 to 19 must be clear because field tokens use
// them; without that test a field whose number equals TABLE's would pass for a table.
bool has_token(const cfs_stack_s& e, std::initializer_list<uint32_t> numbers) {
  return (e.element_token & KIND_MASK) == START && (e.element_token & 0x000F0000u) == 0 &&
         is_one_of(number_of(e.element_token), numbers);
}

// The topmost entry that matches, its index through `index`; ERROR_EOD when none does.
template <typename Match>
int find_from_top(html_file_scan& scan, int* index, Match match) {
  // Going down from the top finds the innermost match: with tables at 1 and 5 the answer is 5.
  // When nothing matches, *index is left as it was, so callers must test the return value.
  for (int i = scan.stack_count() - 1; i >= 0; --i) {
    if (match(*scan.stack_entry(i))) {
      if (index) *index = i;
      return 0;
    }
  }
  return ERROR_EOD;
}

}  // namespace

// The pointer leads into the stack's own block, so don't keep it across a push, which may
// reallocate that block.
cfs_stack_s* html_file_scan::stack_entry(int index) {
  if (index < 0 || index >= stack_count()) return nullptr;
  return static_cast<cfs_stack_s*>(stack.get_pointer()) + index;
}

// On an empty stack the index is -1, which stack_entry turns into null.
cfs_stack_s* html_file_scan::top() { return stack_entry(stack_count() - 1); }

// Room for `count` entries and two more. Entries are large, so the block
// grows by half its size at least: growing two at a time would copy the
// whole stack every second push on deeply nested tag soup.
int html_file_scan::stack_reserve(int count) {
  // Tested before any allocation, so a refused request leaves the stack as it was.
  if (count > max_stack_entries) return ERROR_OVERFLOW;
  if (!stack.is_allocated()) {
    const int first = std::max(first_stack_items, count + 2);
    if (const int rc = stack.alloc(sizeof(cfs_stack_s), "hsm", "html_file_scan", first); rc < 0) return rc;
  }
  const int allocated = stack.acd.allocated;
  if (count + 2 <= allocated) return 0;
  // realloc is given the number of entries to add, not the new total. With 32 allocated and a
  // count of 31, 33 are needed: the shortfall is 1, half the size is 16, so the block grows to 48.
  const int more = std::max(count + 2 - allocated, std::max(2, allocated / 2));
  return stack.realloc(more);
}

// Without properties the span from props up to c_i1 is skipped and keeps whatever it held. c_i1
// must therefore stay the first member after props; a member placed between them would be neither
// cleared here nor copied by copy_entry.
void html_file_scan::clear_entry(cfs_stack_s* entry) const {
  if (with_properties()) {
    std::memset(entry, 0, sizeof(cfs_stack_s));
    return;
  }
  char* const bytes = reinterpret_cast<char*>(entry);
  std::memset(bytes, 0, offsetof(cfs_stack_s, props));
  std::memset(bytes + offsetof(cfs_stack_s, c_i1), 0, sizeof(cfs_stack_s) - offsetof(cfs_stack_s, c_i1));
}

// Copies the same two ranges that clear_entry clears, so the two methods have to change together.
void html_file_scan::copy_entry(cfs_stack_s* target, const cfs_stack_s* source) const {
  if (with_properties()) {
    std::memcpy(target, source, sizeof(cfs_stack_s));
    return;
  }
  char* const to = reinterpret_cast<char*>(target);
  const char* const from = reinterpret_cast<const char*>(source);
  std::memcpy(to, from, offsetof(cfs_stack_s, props));
  std::memcpy(to + offsetof(cfs_stack_s, c_i1), from + offsetof(cfs_stack_s, c_i1),
              sizeof(cfs_stack_s) - offsetof(cfs_stack_s, c_i1));
}

int html_file_scan::stack_push(const cfs_stack_s* entry) {
  if (!entry) return ERROR_PARAMETER;
  const int count = stack_count();
  // Room is made before the target address is taken, since growing may move the block. The count
  // rises after the copy, so a failed reserve leaves the stack unchanged.
  if (const int rc = stack_reserve(count + 1); rc < 0) return rc;
  copy_entry(static_cast<cfs_stack_s*>(stack.get_pointer()) + count, entry);
  stack.acd.used = count + 1;
  return 0;
}

// Code 0 stands for the tag that access read last. `classes` receives the class bits of the
// entries above the match, which are the ones a pop would close along with it. Neither output is
// written on failure.
int html_file_scan::stack_find_element(int* index, uint32_t* classes, uint32_t code) {
  if (code == 0 && access) code = access->element.data.element;
  // Turning the code into its START form lets an end tag find the entry its start tag pushed.
  const uint32_t wanted = (code & NUMBER_MASK) | START;
  uint32_t above = 0;
  for (int i = stack_count() - 1; i >= 0; --i) {
    const cfs_stack_s& e = *stack_entry(i);
    if (e.element_token == wanted) {
      if (index) *index = i;
      if (classes) *classes = above;
      return 0;
    }
    // Gathered after the comparison, so the matching entry's own class is not included.
    above |= e.e_type & CFS_CLASS_MASK;
  }
  return ERROR_EOD;
}

int html_file_scan::stack_pop(uint32_t code, uint32_t* classes) {
  int index = -1;
  if (stack_find_element(&index, classes, code) < 0) {
    scan_flags |= HFS_IRREGULAR;
    return ERROR_EOD;
  }
  // Cutting the count to the match drops it and everything above. With TABLE, TR, TD, B and a TD
  // code the index is 2, so TABLE and TR remain. An end tag without a partner removes nothing and
  // only marks the scan irregular.
  stack.acd.used = index;
  return 0;
}

// For a TD or TH, closes whatever is open above the nearest table, row group or row. With TABLE,
// TR, TD, B the TR is at 1, keep becomes 2, and TD and B go. Other codes change nothing.
int html_file_scan::stack_pop_fragile(uint32_t code) {
  if (code == 0 && access) code = access->element.data.element;
  if (!is_one_of(number_of(code), {TD, TH})) return 0;
  // Stays 0 when no table structure is open, and then the whole stack is emptied.
  int keep = 0;
  for (int i = stack_count() - 1; i >= 0; --i) {
    if (has_token(*stack_entry(i), {TABLE, TBODY, TFOOT, THEAD, TR})) {
      keep = i + 1;
      break;
    }
  }
  if (keep < stack_count()) {
    scan_flags |= HFS_IRREGULAR;
    stack.acd.used = keep;
  }
  return 0;
}

// Makes way for a P or LI whose predecessor was left open. A return of 0 means the search ended at
// a known element, not that anything was popped.
int html_file_scan::stack_pop_soft_element(uint32_t code) {
  if (code == 0 && access) code = access->element.data.element;
  const uint32_t number = number_of(code);
  if (number != P && number != LI) return ERROR_EOD;
  bool passed_table = false;
  for (int i = stack_count() - 1; i >= 0; --i) {
    const cfs_stack_s& e = *stack_entry(i);
    if (number == P) {
      // A table does not stop the search for a P; it is only remembered. With P, TABLE, TR the P
      // at 0 is found and the table closes with it, while a TD in between would have ended the
      // search.
      if (has_token(e, {TABLE})) passed_table = true;
      if (has_token(e, {P})) {
        stack.acd.used = i;
        return 0;
      }
      if (has_token(e, {ADDRESS, BLOCKQUOTE, CAPTION, CENTER, DD, DIV, DT, H1, H2, H3, H4, H5, H6, LI, PRE, TD, TH})) {
        // The enclosing block itself stays open and only what lies above it goes: DIV, B becomes
        // DIV.
        stack.acd.used = i + 1;
        return 0;
      }
      continue;
    }
    // An open P never hides the LI below it. UL, LI, P with a new LI finds index 1 and leaves just
    // UL.
    if (has_token(e, {P})) continue;
    if (has_token(e, {LI})) {
      stack.acd.used = i;
      return 0;
    }
    // OL and UL are in this list so that an item of an inner list can't close the outer one: UL,
    // LI, UL stays as it is.
    if (has_token(e, {ADDRESS, BLOCKQUOTE, CAPTION, CENTER, DD, DIV, DT, H1, H2, H3, H4, H5, H6, OL, PRE, TABLE,
                      TBODY, TD, TFOOT, TH, THEAD, TR, UL})) {
      stack.acd.used = i + 1;
      return 0;
    }
  }
  // A P, or an element that ends the search, open before the scan's start
  // would have ended it there, closing the tables above it.
  if (passed_table) p_end_passed_tables = true;
  return ERROR_EOD;
}

int html_file_scan::stack_find_parent_element(int* index, int from) {
  // The entry at `from` is examined too, so pass the found index less one to move outward. Stop at
  // index 0, because -1 restarts the search at the top.
  if (from < 0 || from >= stack_count()) from = stack_count() - 1;
  for (int i = from; i >= 0; --i) {
    if (stack_entry(i)->e_type & 0xFF0000u) {
      if (index) *index = i;
      return 0;
    }
  }
  return ERROR_EOD;
}

int html_file_scan::stack_find_type(int* index, uint32_t mask) {
  // One common bit is enough; the entry need not carry the whole mask.
  return find_from_top(*this, index, [mask](const cfs_stack_s& e) { return (e.e_type & mask) != 0; });
}

int html_file_scan::stack_find_table(int* index) {
  return find_from_top(*this, index, [](const cfs_stack_s& e) { return has_token(e, {TABLE}); });
}

int html_file_scan::stack_find_row(int* index) {
  return find_from_top(*this, index, [](const cfs_stack_s& e) { return has_token(e, {TR}); });
}

// Finds the cell of the innermost table only. With TD, TABLE, TR open the TR is met first and the
// result is ERROR_EOD, although an outer cell is open.
int html_file_scan::stack_find_cell(int* index) {
  for (int i = stack_count() - 1; i >= 0; --i) {
    const cfs_stack_s& e = *stack_entry(i);
    if (has_token(e, {TD, TH})) {
      if (index) *index = i;
      return 0;
    }
    const uint32_t kind = e.element_token & KIND_MASK;
    const bool frame = is_one_of(number_of(e.element_token), {TABLE, TBODY, TFOOT, THEAD, TR, CAPTION, COL, COLGROUP});
    if ((kind == START && frame) || (kind == END && (frame || is_one_of(number_of(e.element_token), {TD, TH}))))
      return ERROR_EOD;
  }
  return ERROR_EOD;
}

// Looks for the nearest entry whose tag gives a font family, reading each tag again from the
// document. This overwrites `item` and access->element, so a later call with code 0 refers to the
// tag read here.
int html_file_scan::stack_find_style(char* family, int size) {
  if (!family || size <= 0) return ERROR_PARAMETER;
  family[0] = 0;
  if (!access) return ERROR_EOD;
  for (int i = stack_count() - 1; i >= 0; --i) {
    const cfs_stack_s& e = *stack_entry(i);
    if (!(e.e_type & CFS_KIND_MASK)) continue;
    if (access->parse.get_tag_at_position(e.s_x, e.s_y, item.get(), item_size) < 0)
      continue;
    // An empty value counts as none, and the search goes on outward.
    if (access->element.get_parameter(P_FONT_FAMILY, family, size) >= 0 && family[0]) return 0;
    family[0] = 0;
  }
  return ERROR_EOD;
}

int html_file_scan::stack_find_style(uint32_t* font_size) {
  if (!font_size) return ERROR_PARAMETER;
  *font_size = 0xFFFFFFFFu;
  if (!access) return ERROR_EOD;
  for (int i = stack_count() - 1; i >= 0; --i) {
    const cfs_stack_s& e = *stack_entry(i);
    if (!(e.e_type & CFS_KIND_MASK)) continue;
    if (access->parse.get_tag_at_position(e.s_x, e.s_y, item.get(), item_size) < 0)
      continue;
    uint32_t word = 0;
    // Only a result of exactly 0 is accepted here, while the family overload takes any result that
    // is not negative.
    if (access->element.get_parameter(P_FONT_SIZE, &word) == 0) {
      *font_size = word;
      return 0;
    }
  }
  *font_size = 0xFFFFFFFFu;
  return ERROR_EOD;
}

// Zero asks for the count, the value to hand back to stack_set_position; anything else asks for
// the top index. That index is 0 both for an empty stack and for a single entry.
int html_file_scan::stack_get_position(int top_index) const {
  const int count = stack_count();
  if (!top_index) return count;
  return count > 0 ? count - 1 : 0;
}

// Returns the new count rather than 0, so test for a negative result. Negative counts become 0,
// and raising the count does not write the added entries.
int html_file_scan::stack_set_position(int count) {
  count = std::max(count, 0);
  if (const int rc = stack_reserve(count); rc < 0) return rc;
  stack.acd.used = count;
  return count;
}

int html_file_scan::stack_adjust_position(int delta) { return stack_set_position(stack_count() + delta); }

int html_file_scan::stack_get_tag(int index, char* out, int size, uint32_t flags) {
  if (!out || size <= 0) return ERROR_PARAMETER;
  out[0] = 0;
  const cfs_stack_s* e = stack_entry(index);
  if (!e) return ERROR_PARAMETER;
  // Text entries have no tag, so they succeed with an empty string, even without an access object.
  if (e->element_token == CFS_TEXT_TOKEN) return 0;
  if (!access) return ERROR_PARAMETER;
  sgml_parse& p = access->parse;
  if (const int rc = p.get_tag_at_position(e->s_x, e->s_y, out, size); rc < 0) {
    out[0] = 0;
    return rc;
  }
  if (flags & HFS_TAG_RAW) return 0;
  sgml_element& element = access->element;
  element.normalize_errors();
  element.normalize_to_css(0);
  if (flags & HFS_TAG_NO_TEXT_INDENT) {
    sgml_data_s& record = element.data;
    // The record's pointers are set up before its parameters are indexed.
    sgml_data::init_pointers(&record);
    for (int i = 0; i < record.parameter_count; ++i) {
      sgml_parameter_s& slot = record.parameters[i];
      if (slot.token == P_TEXT_INDENT && !(slot.flags & SGML_PARAM_DELETED)) {
        // The slot is flagged, not removed, so the others keep their indexes; the search ends at
        // the first one not yet deleted.
        slot.flags |= SGML_PARAM_DELETED;
        break;
      }
    }
  }
  // Until here the buffer held the raw tag; it is emptied before the normalized form is written.
  out[0] = 0;
  const int rc = element.element_to_string(out, size);
  return rc < 0 ? rc : 0;
}

int html_file_scan::stack_dump() {
  support::adm_printf("Context Stack Dump:");
  for (int i = 0; i < stack_count(); ++i) {
    const cfs_stack_s& e = *stack_entry(i);
    char name[256] = {};
    const uint32_t token = e.element_token;
    if (token == CFS_TEXT_TOKEN) {
      std::strcpy(name, "-PCDATA-");
    } else if ((token & KIND_MASK) == 0x40000000u) {
      sgml_element::get_entity_name(token, name);
    } else if (token & 0x000F0000u) {
      char label[64] = {};
      // The close bit is taken off so both ends of a field share one label; the slash comes from
      // the token's kind.
      const uint32_t field_token = token & 0x000FFFFFu & ~SGML_FIELD_CLOSE;
      if (sgml_field::static_token_to_string(field_token, label) < 0)
        std::strcpy(name, "-field-");
      else
        std::snprintf(name, sizeof name, "%s%s", (token & KIND_MASK) == END ? "/" : "", label);
    } else if (access && access->element.sgml_dtd) {
      access->element.token_to_element(token, name);
    } else {
      mb::internal("sgml_element::token_to_element", 1, -1);
    }
    support::adm_printf(
        "\t%2d %-16s e_flags=%04X e_type=%08X pos: %3d/%4d %3d/%4d  ::  t_no=%d r_no=%3d c_no=%3d c_pos=%d "
        "c_span=%d  ::  i_no=%d l_type=%08X",
        i, name, 0, e.e_type, e.s_x, e.s_y, e.e_x, e.e_y, e.t_no, e.t_r_no, e.t_c_no, e.t_c_pos, e.t_c_span, e.i_no,
        e.l_type);
  }
  return 0;
}

// ---- Queries after a scan ----

int html_file_scan::get_context_style(css_props_s** props) {
  // Entries carry valid props only when the scan keeps properties. The pointer leads into the
  // stack and has the lifetime of a stack_entry result.
  if (!with_properties()) return ERROR_CONTEXT;
  cfs_stack_s* e = top();
  if (!e) return ERROR_EOD;
  if (props) *props = &e->props;
  return 0;
}

int html_file_scan::is_in_table() { return stack_find_table(nullptr) == 0 ? 1 : 0; }

// Unlike stack_find_cell, this looks through the whole stack, so TD, TABLE, TR answers 1.
int html_file_scan::is_in_table_cell() {
  for (int i = 0; i < stack_count(); ++i)
    if (has_token(*stack_entry(i), {TD, TH})) return 1;
  return 0;
}

int html_file_scan::is_in_table_row() { return is_in_table_cell(); }

int html_file_scan::is_pcdata_in_block() {
  int index = -1;
  // Only the nearest entry with either bit decides; blocks further out are not consulted.
  if (stack_find_type(&index, 0x20000u | 0x40000u) < 0) return 0;
  return (stack_entry(index)->e_type & CFS_HAS_PCDATA) ? 1 : 0;
}

int html_file_scan::get_table_depth() {
  const cfs_stack_s* e = top();
  return e ? e->t_tl : 0;
}

// Works from the bottom of the stack. HTML and BODY are optional, and the next entry has to be one
// of the listed blocks: HTML, BODY, DIV, P gives the DIV's start. Otherwise x and y are not
// written.
int html_file_scan::get_base_block_position(int* x, int* y) {
  int i = 0;
  if (i < stack_count() && has_token(*stack_entry(i), {HTML})) ++i;
  if (i < stack_count() && has_token(*stack_entry(i), {BODY})) ++i;
  const cfs_stack_s* e = stack_entry(i);
  if (!e || !has_token(*e, {ADDRESS, BLOCKQUOTE, CENTER, DIV, H1, H2, H3, H4, H5, H6, OL, P, PRE, TABLE, UL}))
    return ERROR_SOFT;
  if (x) *x = e->s_x;
  if (y) *y = e->s_y;
  return 0;
}

int html_file_scan::get_edit_field_status(uint32_t* status) {
  if (!status) return ERROR_PARAMETER;
  *status = 0;
  for (int i = 0; i < stack_count(); ++i) {
    const cfs_stack_s& e = *stack_entry(i);
    // The kind alone: text inside the field has set its content bits.
    const uint32_t field_kind = e.e_type & CFS_KIND_MASK;
    if (field_kind != CFS_PAGE_FIELD && field_kind != CFS_SEQUENCE_FIELD) continue;
    const uint32_t kind_class = e.element_token & KIND_MASK;
    // Clears the kind bits and bit 15, so start and end forms of a field compare with the same
    // constants. Other tokens are compared whole.
    const uint32_t kind = (kind_class == START || kind_class == END) ? (e.element_token & 0xF7FFFu)
                                                                      : e.element_token;
    if (!is_one_of(kind, {SGML_FIELD_NAME_ANNOTATION, SGML_FIELD_NAME_COMMENT, SGML_FIELD_NAME_CONDITIONAL,
                          SGML_FIELD_NAME_LINK, SGML_FIELD_NAME_NAMED_AREA, SGML_FIELD_NAME_SET,
                          SGML_FIELD_NAME_DOC_INFO, SGML_FIELD_NAME_DOC_DEFAULT, SGML_FIELD_NAME_XDATA}))
      *status |= 0x1u;
    // Independent of the test above: an INSERT sets both bits (3), a CONDITIONAL only 0x2, a
    // COMMENT neither. The bits add up over all open fields.
    if (is_one_of(kind, {SGML_FIELD_NAME_CONDITIONAL, SGML_FIELD_NAME_INSERT, SGML_FIELD_NAME_DATE_TIME,
                         SGML_FIELD_NAME_SEQUENCE, SGML_FIELD_NAME_SYMBOL, SGML_FIELD_NAME_MARK}))
      *status |= 0x2u;
  }
  return 0;
}
