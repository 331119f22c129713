// sgml_code bound to a document: document positions (x, y) turned into
// character positions (what a reader sees, counted from a base position)
// and back, so that a caret survives a rewrite of the code.
#include <new>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

// Whole opening tokens of the same three elements that is_revision_element accepts; tag_count
// turns a closing token into this form before it compares.
constexpr uint32_t DEL = 0x1000001Eu, INS = 0x1000003Eu, R = 0x10000132u;

// What a tag counts under the flags.
int tag_count(uint32_t token, int length, int flags) {
  // The flags are tried in this order. 0x1 makes every tag count 0, 0x2 does so for block tags,
  // and 0x8 counts the remaining tags by their length in the code, except style and revision tags.
  // With no flag a tag counts 1. So the 13 characters of <img src="a"> count 13 under 0x8, and <b>
  // counts 0.
  if (flags & 0x1) return 0;
  if ((flags & 0x2) && sgml_code::is_block_element(token)) return 0;
  if (flags & 0x8) {
    const uint32_t opening = (token & 0x000FFFFFu) | 0x10000000u;
    if (sgml_code::is_inline_style_element(token) || opening == DEL || opening == INS || opening == R) return 0;
    return length;
  }
  return 1;
}

}  // namespace

// The width is copied once, so a later change of the preferred width does not reach an object that
// already exists.
sgml_code::sgml_code() { code_width = get_preferred_code_width(); }

// A bundle is deleted only when this object made it; one handed in through set_sgml_access remains
// the caller's and must outlive the object.
sgml_code::~sgml_code() {
  if ((flags & SGML_CODE_OWN_ACCESS) && access) delete access;
  access = nullptr;
}

// An object is bound once, and a second bundle is refused. The ownership flag is not set here.
int sgml_code::set_sgml_access(sgml_access* bundle) {
  if (access) {
    mb::internal("sgml_code::set_mapped_data", 1, -1);
    return ERROR_CONDITION;
  }
  if (!bundle) return ERROR_PARAMETER;
  access = bundle;
  document = bundle->parse.get_mapped_data();
  // The line count at binding is the baseline from which get_adjusted_position works out how many
  // lines were added or removed since.
  bound_line_count = document ? document->get_total_lines() : 0;
  return 0;
}

int sgml_code::set_mapped_data(mapped_data* target) {
  if (access) {
    mb::internal("sgml_code::set_mapped_data", 1, -1);
    return ERROR_CONDITION;
  }
  if (!target || !target->document_dtd) {
    mb::internal("sgml_code::set_mapped_data", 2, -1);
    return ERROR_CONDITION;
  }
  auto* bundle = new (std::nothrow) sgml_access();
  if (!bundle) return ERROR_MEMORY;
  // The member is assigned only after setup succeeds, so a failure leaves the object unbound and a
  // later call can try again.
  if (const int rc = bundle->setup(target, -1, -1, -1, -1); rc < 0) {
    delete bundle;
    return rc;
  }
  access = bundle;
  flags |= SGML_CODE_OWN_ACCESS;
  document = target;
  bound_line_count = target->get_total_lines();
  return 0;
}

int sgml_code::set_base_position(int x1, int y1, int x2, int y2) {
  base_start_x = x1;
  base_start_y = y1;
  if (x2 == -1 || y2 == -1) {
    base_end_x = 0;
    base_end_y = document ? document->get_total_lines() : 0;
  } else {
    base_end_x = x2;
    base_end_y = y2;
  }
  return 0;
}

int sgml_code::set_caret_position(int x, int y) {
  caret_x = x;
  caret_y = y;
  return 0;
}

int sgml_code::get_caret_position(int* x, int* y) const {
  if (x) *x = caret_x;
  if (y) *y = caret_y;
  return 0;
}

int sgml_code::get_adjusted_position(int* x, int* y) {
  if (!x || !y) return ERROR_PARAMETER;
  if (*y < base_start_y || (*y == base_start_y && *x < base_start_x)) return 0;
  if (!document) return 0;
  *y += document->get_total_lines() - bound_line_count;
  md_data_entry_s entry{};
  if (document->get_entry(*y, &entry) >= 0) *x += static_cast<int>(entry.length & MD_COUNT_MASK) - reference_line_length;
  return 0;
}

// ---- Counting ----

int sgml_code::count_items(int count_flags, int* count, html_stack* stack, bool place, int target) {
  // One walk serves both directions. Without place it totals the items up to the end of the range;
  // with place it stops where the total reaches target and puts the caret there. Sharing it keeps
  // counting and placing in step, provided both use the same flags.
  sgml_parse& parse = access->parse;
  // White space is held in pending until text or a character follows, and a tag does not clear it,
  // so blanks on both sides of a tag count once. In "a <b> b" the total is 4: the "a", one blank,
  // the tag and the "b".
  int running = 0, pending = 0;
  // A blank or tag that starts at the target is only remembered, since text may start at the same
  // count. With tags counting 0, target 1 in "a<b>c" first notes the tag and then settles on the
  // "c".
  bool tentative = false;
  int tentative_x = 0, tentative_y = 0;
  auto settle = [&](int x, int y) {
    caret_x = x;
    caret_y = y;
    return 0;
  };
  while (true) {
    const int rc = parse.next_item();
    if (rc == ERROR_EOD) break;
    if (rc < 0) return rc;
    const int at_start = running + pending;
    // Nothing further on can start at the target, so the remembered place is used.
    if (place && at_start > target) break;
    switch (parse.item_type) {
      case SPI_TYPE_SPACE:
        if (place && at_start == target && !tentative) {
          tentative = true;
          tentative_x = parse.item_start_x;
          tentative_y = parse.item_start_y;
        }
        pending = 1;
        break;
      case SPI_TYPE_TEXT:
        // A place inside text is the caret's first choice.
        if (place && target < at_start + parse.item_length)
          return settle(parse.item_start_x + (target - at_start), parse.item_start_y);
        running = at_start + parse.item_length;
        pending = 0;
        if (stack) stack->add_text();
        break;
      case SPI_TYPE_CHAR:
        if (place && target == at_start) return settle(parse.item_start_x, parse.item_start_y);
        // An entity such as &nbsp; counts 1, or its six code characters under flag 0x4.
        running = at_start + ((count_flags & 0x4) ? parse.item_length : 1);
        pending = 0;
        if (stack) stack->add_text();
        break;
      default: {
        if (place && at_start == target && !tentative) {
          tentative = true;
          tentative_x = parse.item_start_x;
          tentative_y = parse.item_start_y;
        }
        running += tag_count(access->element.data.element, parse.item_length, count_flags);
        if (stack) {
          // Implied closes are the stack's bookkeeping, not the count's errors.
          const int r = stack->add_element(0);
          if (IsSevere(r)) return r;
        }
        break;
      }
    }
  }
  if (place) {
    if (tentative) return settle(tentative_x, tentative_y);
    // The range ended before the target was reached and the caret has not been moved.
    return ERROR_EOD;
  }
  if (count) *count = running + pending;
  return 0;
}

// Counts from the base start to the caret, so both must be set before the call.
int sgml_code::find_abs_char_pos(int* count, int count_flags, html_stack* stack) {
  if (count) *count = 0;
  if (!access) {
    mb::internal("sgml_code::find_abs_char_pos", 1, -1);
    return ERROR_CONDITION;
  }
  if (!document) return ERROR_CONDITION;
  if (const int rc = access->setup(document, base_start_x, base_start_y, caret_x, caret_y); rc < 0) return rc;
  return count_items(count_flags, count, stack, false, 0);
}

int sgml_code::find_abs_caret_pos(int count, int count_flags) {
  if (!access) {
    mb::internal("sgml_code::find_abs_caret_pos", 1, -1);
    return ERROR_CONDITION;
  }
  if (!document) return ERROR_CONDITION;
  if (const int rc = access->setup(document, base_start_x, base_start_y, -1, -1); rc < 0) return rc;
  // Only 0x1 and 0x4 pass, so here a tag counts either 1 or 0. A count made with 0x2 or 0x8 would
  // not lead back to the same place.
  const int rc = count_items(count_flags & 0x5, nullptr, nullptr, true, count);
  // Running out of document is not treated as an error; the caret then stays where it was.
  return rc == ERROR_EOD ? 0 : rc;
}

// An x1 of -1 replaces all four coordinates with the range from the base start to the caret. The
// result is 1 when text or a character was among the items, and 0 for tags and white space alone.
int sgml_code::code_to_pool(xStringPool* target, int x1, int y1, int x2, int y2) {
  if (!access) {
    mb::internal("sgml_code::code_to_pool", 1, -1);
    return ERROR_CONDITION;
  }
  if (!target) return ERROR_PARAMETER;
  if (x1 == -1) {
    x1 = base_start_x;
    y1 = base_start_y;
    x2 = caret_x;
    y2 = caret_y;
  }
  if (const int rc = access->parse.set_data_range(x1, y1, x2, y2); rc < 0) return rc;
  int any_text = 0;
  while (true) {
    const int rc = access->parse.next_item();
    if (rc == ERROR_EOD) break;
    if (rc < 0) return rc;
    if (access->parse.item_type == SPI_TYPE_TEXT || access->parse.item_type == SPI_TYPE_CHAR) any_text = 1;
    if (const int r = target->append_string(access->get_item_buffer(), access->parse.item_length); r < 0) return r;
  }
  return any_text;
}

// ---- Statics ----

int sgml_code::find_next_text_position(sgml_access* bundle, int* x, int* y) {
  // x and y are the starting point going in and the text's position coming out. On an error or at
  // the end of the document they keep their values and the negative code is returned.
  if (!bundle || !x || !y) return ERROR_PARAMETER;
  sgml_parse& parse = bundle->parse;
  if (const int rc = parse.set_data_range(*x, *y, -1, -1); rc < 0) return rc;
  while (true) {
    const int rc = parse.next_item();
    if (rc < 0) return rc;
    if (parse.item_type == SPI_TYPE_TEXT || parse.item_type == SPI_TYPE_CHAR) break;
  }
  *x = parse.item_start_x;
  *y = parse.item_start_y;
  return 0;
}

int sgml_code::find_next_text_position(sgml_access* bundle) {
  if (!bundle) return ERROR_PARAMETER;
  int x = 0, y = 0;
  bundle->parse.get_parse_position(&x, &y);
  return find_next_text_position(bundle, &x, &y);
}

int sgml_code::character_to_x_y(mapped_data* target, int count, int* x, int* y, int count_flags) {
  if (!x || !y) return ERROR_PARAMETER;
  sgml_code code;
  if (const int rc = code.set_mapped_data(target); rc < 0) return rc;
  code.set_base_position(*x, *y, -1, -1);
  // This is the position the caller gets back when the document ends before count is reached.
  code.set_caret_position(0, 0);
  const int rc = code.find_abs_caret_pos(count, count_flags);
  if (rc < 0) return rc;
  *x = code.caret_x;
  *y = code.caret_y;
  return 0;
}

// The count is the return value, so a negative result is an error code and not a position.
int sgml_code::x_y_to_character(mapped_data* target, int x1, int y1, int x2, int y2, int count_flags) {
  sgml_code code;
  if (const int rc = code.set_mapped_data(target); rc < 0) return rc;
  code.set_base_position(x1, y1, -1, -1);
  code.set_caret_position(x2, y2);
  int count = 0;
  if (const int rc = code.find_abs_char_pos(&count, count_flags, nullptr); rc < 0) return rc;
  return count;
}
