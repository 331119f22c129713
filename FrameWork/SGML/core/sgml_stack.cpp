// Element stacks: sgml_stack keeps the elements open at a point of a walk
// with their opening positions and caller values, and writes the closing
// or reopening code of all of them; html_stack closes elements that a
// closing tag implies, counts block and table elements and finds the
// nearest block parent.
#include <cstring>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

// Compared with the full 32-bit token of a parameter slot, so no form bits are masked off first.
constexpr uint32_t ID_ATTRIBUTE = 0x300000B1u;
constexpr uint32_t COMMENT_TOKEN = 0x40000001u;

// The top four bits of a token give its form and the low 20 bits the element; bits 20 to 27 are
// dropped here. A closing 0x20000023 becomes the opening 0x10000023, which is how a closing tag is
// matched with the entry pushed for its opening tag.
uint32_t opening_form(uint32_t token) { return (token & 0x000FFFFFu) | 0x10000000u; }
uint32_t closing_form(uint32_t token) { return (token & 0x000FFFFFu) | 0x20000000u; }
// Only the top four bits are tested, so COMMENT_TOKEN, whose top digit is 4, is neither opening
// nor closing.
bool is_opening(uint32_t token) { return (token & 0xF0000000u) == 0x10000000u; }
bool is_closing(uint32_t token) { return (token & 0xF0000000u) == 0x20000000u; }

// The counted elements of html_stack, by counter index: A, DIV, P, PRE,
// TABLE, TD, TH, TR.
constexpr uint32_t counted[8] = {0x01, 0x23, 0x55, 0x58, 0x6D, 0x6F, 0x73, 0x77};
constexpr int C_PRE = 3, C_TD = 5, C_TH = 6;

// The form bits are masked off, so 0x10000055 and 0x20000055 both give index 2. An element that is
// not counted gives -1, which callers must test before indexing.
int counter_of(uint32_t token) {
  for (int i = 0; i < 8; ++i)
    if ((token & 0x000FFFFFu) == counted[i]) return i;
  return -1;
}

}  // namespace

// ---- sgml_stack ----

int sgml_stack::set_sgml_access(sgml_access* bundle) {
  // Binding empties the stack: positions recorded through the previous binding do not carry over.
  access = bundle;
  return initialize_stack();
}

int sgml_stack::initialize_stack() {
  try {
    // Reserves only the first time; later calls just clear the entries. A failed reserve returns
    // before `allocated` is set and before anything is cleared.
    if (!allocated) entries.reserve(16);
  } catch (...) {
    return ERROR_MEMORY;
  }
  allocated = true;
  entries.clear();
  return 0;
}

int sgml_stack::push_entry(const sgml_stack_s& entry) {
  try {
    // Grown by the vector's own doubling: a fixed step made a stack of n
    // unclosed elements cost n squared copies.
    entries.push_back(entry);
  } catch (...) {
    return ERROR_MEMORY;
  }
  allocated = true;
  return 0;
}

// Feeds the current element to the stack. An opening tag returns the index of its new entry, so
// the first one gives 0, the same answer as a matched close or an element that is passed over;
// `entry` tells these apart, being blank when nothing was pushed or popped.
int sgml_stack::stack_element(sgml_stack_s* entry) {
  if (entry) *entry = sgml_stack_s{};
  if (!access) {
    mb::internal("sgml_stack::::stack_element", 1, -1);
    return ERROR_CONDITION;
  }
  const sgml_element& element = access->element;
  const uint32_t token = element.data.element;
  // 1: empty-element tags and the self-contained elements are not stacked.
  if ((element.data.flags & SGML_DATA_EMPTY_TAG) || sgml_code::is_self_contained_element(token)) return 0;
  if (is_opening(token)) {
    const sgml_stack_s fresh{token, element.start_column, element.start_line, 0, {}};
    if (const int rc = push_entry(fresh); rc < 0) return rc;
    if (entry) *entry = fresh;
    return get_stack_position() - 1;
  }
  if (is_closing(token)) {
    // Only the innermost entry may match. A mismatch leaves the stack as it was.
    if (entries.empty() || entries.back().token != opening_form(token)) return ERROR_EOD;
    if (entry) *entry = entries.back();
    entries.pop_back();
    return 0;
  }
  return 0;
}

int sgml_stack::add_element(uint32_t token) {
  if (token == 0) {
    if (!access) {
      mb::internal("sgml_stack::add_element", 1, -1);
      return ERROR_CONDITION;
    }
    token = access->element.data.element;
  }
  // An entry made here has position 0, 0 even when the token came from the current element. Any
  // token not in opening form is handled as a close.
  if (is_opening(token)) return push_entry(sgml_stack_s{token, 0, 0, 0, {}});
  if (entries.empty() || entries.back().token != opening_form(token)) return ERROR_EOD;
  entries.pop_back();
  return 0;
}

int sgml_stack::push(uint32_t token) {
  // The token is stored as given, whatever its form. Only a token of 0 takes the position along
  // with the token from the current element.
  sgml_stack_s entry{token, 0, 0, 0, {}};
  if (token == 0) {
    if (!access) {
      mb::internal("sgml_stack::push", 1, -1);
      return ERROR_CONDITION;
    }
    entry.token = access->element.data.element;
    entry.x = access->element.start_column;
    entry.y = access->element.start_line;
  }
  return push_entry(entry);
}

int sgml_stack::push(const sgml_stack_s* entry) {
  if (!entry) return ERROR_PARAMETER;
  return push_entry(*entry);
}

int sgml_stack::check_and_pop(uint32_t token, sgml_stack_s* entry) {
  if (entry) *entry = sgml_stack_s{};
  if (token == 0) {
    if (!access) {
      mb::internal("sgml_stack::check_and_pop", 1, -1);
      return ERROR_CONDITION;
    }
    token = access->element.data.element;
  }
  // Either form of the token will do, since both map to the opening form: 0x10000055 and
  // 0x20000055 each pop an open 0x10000055.
  if (entries.empty() || entries.back().token != opening_form(token)) return ERROR_EOD;
  if (entry) *entry = entries.back();
  entries.pop_back();
  return 0;
}

int sgml_stack::pop(sgml_stack_s* entry) {
  if (entry) *entry = sgml_stack_s{};
  if (entries.empty()) return ERROR_EOD;
  if (entry) *entry = entries.back();
  entries.pop_back();
  return 0;
}

int sgml_stack::set_stack_position(int depth) {
  // This can only shorten the stack: with three entries, depths 0 to 2 are accepted and 3 is a
  // range error. Entries from index `depth` upward are dropped.
  if (depth < 0 || depth >= get_stack_position()) return ERROR_RANGE | 1;
  entries.resize(static_cast<size_t>(depth));
  return 0;
}

uint32_t sgml_stack::get_token_at_position(int index) const {
  if (index < 0 || index >= get_stack_position()) return static_cast<uint32_t>(ERROR_RANGE | 1);
  return entries[static_cast<size_t>(index)].token;
}

int sgml_stack::does_last_entry_have_pcdata() const {
  return !entries.empty() && (entries.back().flags & SSE_HAS_TEXT) ? 1 : 0;
}

// An index of -1 means the innermost entry; on an empty stack it stays -1 and fails the range
// test. `which` counts from 1 to 4, and the low bits of the error tell which argument was out of
// range.
int sgml_stack::set_caller_value(int index, int which, int value) {
  if (index == -1) index = get_stack_position() - 1;
  if (index < 0 || index >= get_stack_position()) return ERROR_RANGE | 1;
  if (which < 1 || which > 4) return ERROR_RANGE | 2;
  entries[static_cast<size_t>(index)].values[which - 1] = value;
  return 0;
}

int sgml_stack::get_caller_value(int index, int which) const {
  if (index == -1) index = get_stack_position() - 1;
  if (index < 0 || index >= get_stack_position()) return ERROR_RANGE | 1;
  if (which < 1 || which > 4) return ERROR_RANGE | 2;
  return entries[static_cast<size_t>(index)].values[which - 1];
}

int sgml_stack::create_closing_code(xStringPool* pool) {
  if (!access) {
    mb::internal("sgml_stack::create_closing_code", 1, -1);
    return ERROR_CONDITION;
  }
  if (!pool) return ERROR_PARAMETER;
  sgml_element& element = access->element;
  // Innermost first, so the closing tags nest properly. Each pass overwrites the shared current
  // element, so a caller that still needs it must keep a copy; the stack itself is not changed.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    sgml_data::clear_data(&element.data);
    element.reset_errors();
    element.data.element = closing_form(it->token);
    if (const int rc = element.element_to_string(pool, 0); rc < 0) return rc;
  }
  return 0;
}

int sgml_stack::create_opening_code(xStringPool* pool) {
  if (!access) {
    mb::internal("sgml_stack::create_closing_code", 1, -1);
    return ERROR_CONDITION;
  }
  if (!pool) return ERROR_PARAMETER;
  sgml_element& element = access->element;
  // Outermost first, the reverse of the closing code. Each tag is read again at its recorded
  // position, which brings back its attributes, so the entries must carry real positions in the
  // document that is bound.
  for (const sgml_stack_s& entry : entries) {
    if (const int rc = access->parse.get_tag_at_position(entry.x, entry.y); rc < 0) return rc;
    // The reopened element does not repeat the identifier.
    for (int i = 0; i < element.data.parameter_count; ++i) {
      sgml_parameter_s& slot = element.data.parameters[i];
      if (slot.token == ID_ATTRIBUTE && !(slot.flags & SGML_PARAM_DELETED)) {
        slot.flags |= SGML_PARAM_DELETED;
        break;
      }
    }
    if (const int rc = element.element_to_string(pool, 0); rc < 0) return rc;
  }
  return 0;
}

// ---- html_stack ----

int html_stack::add_element(uint32_t token) {
  bool empty_tag = false;
  if (token == 0) {
    if (!access) {
      mb::internal("html_stack::add_element", 1, -1);
      return ERROR_CONDITION;
    }
    token = access->element.data.element;
    empty_tag = (access->element.data.flags & SGML_DATA_EMPTY_TAG) != 0;
  }
  if (token == COMMENT_TOKEN) return 0;
  const int counter = counter_of(token);
  int passed = 0;
  bool implied_close = false;
  // 2-4: the stack.
  const bool keep = !allocated || empty_tag || sgml_code::is_self_contained_element(token);
  if (is_opening(token)) {
    if (!keep) {
      const int x = access ? access->parse.item_start_x : -1, y = access ? access->parse.item_start_y : -1;
      if (const int rc = push_entry(sgml_stack_s{token, x, y, 0, {}}); rc < 0) return rc;
    }
  } else if (!keep) {
    implied.clear();
    const uint32_t wanted = opening_form(token);
    int index = get_stack_position() - 1;
    while (index >= 0 && entries[static_cast<size_t>(index)].token != wanted) --index;
    // With DIV, P and A open, a closing DIV is found at index 0: `passed` is 2, `implied` receives
    // P and A in opening order, and the stack is cut to nothing. When no entry matches, `passed`
    // is the whole depth but nothing is removed.
    if (index >= 0) {
      passed = get_stack_position() - 1 - index;
      implied.assign(entries.begin() + index + 1, entries.end());
      entries.resize(static_cast<size_t>(index));
    } else {
      passed = get_stack_position();
    }
    implied_close = passed > 0 || index < 0;
  }
  // 5: the counters.
  if (counter >= 0 && is_opening(token)) {
    ++seen_count[counter];
    // An empty TD or TH tag counts as seen but not as open.
    if (!((counter == C_TD || counter == C_TH) && empty_tag)) ++open_count[counter];
  } else if (counter >= 0 && is_closing(token)) {
    // The stack may already have been cut by this point; the number of entries passed goes back in
    // the low bits of the code.
    if (open_count[counter] == 0) return ERROR_EOD | passed;
    --open_count[counter];
  }
  // 6: implied closes.
  return implied_close ? (ERROR_EOD | passed) : 0;
}

int html_stack::add_text() {
  // The mark goes to the innermost entry only, where does_last_entry_have_pcdata looks for it.
  if (!entries.empty()) entries.back().flags |= SSE_HAS_TEXT;
  return 0;
}

// Searches from the innermost entry outward and returns the index; `token` is left untouched when
// no block is open.
int html_stack::find_block_parent(uint32_t* token) const {
  for (int i = get_stack_position() - 1; i >= 0; --i) {
    const uint32_t entry = entries[static_cast<size_t>(i)].token;
    if (sgml_code::is_block_element(entry)) {
      if (token) *token = entry;
      return i;
    }
  }
  return ERROR_EOD;
}

int html_stack::has_blocks() const {
  // DIV, P, TABLE, TD, TH and TR seen, or a PRE open.
  for (int i : {1, 2, 4, 5, 6, 7})
    if (seen_count[i] > 0) return 1;
  return open_count[C_PRE] > 0 ? 1 : 0;
}
