// The incremental recompose: the document's change notices of one edit
// transaction are recorded, the smallest run of whole block boxes holding
// the changed text is found, released and composed again in place, and the
// shift worker moves everything after it. What the whole document depends
// on (the head, BODY, style sheets) or a large range falls back to a full
// compose.
#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/layout/compose_view.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

constexpr uint32_t IM_STAMP = 0x80000000u;
constexpr uint32_t IM_STAMP_INDEX = 0x007FFFFFu;
constexpr uint32_t IM_STAMP_KEPT_BITS = 0x7F800000u;
constexpr uint32_t IM_UNSTAMPED = 0x40000000u;
constexpr uint32_t IM_BOX_KIND_FIRST = 0x1000000u, IM_BOX_KIND_END = 0x1010000u;
constexpr int IM_RECORDS_PER_POSITION = 8;
constexpr int32_t IM_FEW_LINES = 50;
constexpr int32_t IM_ROOT_OX = 1;
constexpr int IM_NONE = static_cast<int>(0x81000000u);

// The element kinds noted when their boxes are cleared.
struct im_kind_s {
  const char* element;
  uint32_t bit;
};
constexpr im_kind_s IM_KINDS[] = {
    {"BASEFONT", 0x1},  {"BODY", 0x2},     {"TITLE", 0x2},     {"LINK", 0x4},     {"STYLE", 0x8},
    {"ADDRESS", 0x10},  {"BLOCKQUOTE", 0x10}, {"CENTER", 0x20}, {"DIV", 0x20},     {"H1", 0x40},
    {"H2", 0x40},       {"H3", 0x40},      {"H4", 0x40},       {"H5", 0x40},      {"H6", 0x40},
    {"P", 0x80},        {"PRE", 0x100},    {"TABLE", 0x1000},  {"CAPTION", 0x2000}, {"COL", 0x4000},
    {"COLGROUP", 0x4000}, {"TBODY", 0x8000}, {"TFOOT", 0x8000}, {"THEAD", 0x8000},  {"TR", 0x10000},
    {"DD", 0x20000},    {"DT", 0x20000},   {"LI", 0x20000},    {"TD", 0x20000},   {"TH", 0x20000},
    {"DIR", 0x100000},  {"DL", 0x100000},  {"MENU", 0x100000}, {"OL", 0x100000},  {"UL", 0x100000},
    {"FORM", 0x400000}, {"HR", 0x800000},
};
constexpr const char* IM_LISTS[] = {"DIR", "DL", "MENU", "OL", "UL"};

bool im_anonymous(uint32_t element) { return element == BOX_ANONYMOUS_BLOCK || element == BOX_PLAIN_TEXT; }

// Position order: (line, column).
bool im_before(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return y1 < y2 || (y1 == y2 && x1 < x2); }

// One line's text and attribute words.
struct im_line {
  std::vector<char> text;
  std::vector<uint32_t> attributes;
  int32_t size = 0;
};

int im_read_line(mapped_data* document, int32_t line, im_line* out) {
  int size = 0, attribute_count = 0, length = 0;
  int result = document->get_native_data_size(line, &size, &attribute_count);
  if (result < 0) return result;
  try {
    out->text.assign(static_cast<size_t>(size) + 16, 0);
    out->attributes.assign(static_cast<size_t>(size) + 1, 0);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  if ((result = document->read_line(line, out->text.data(), out->attributes.data(), &length)) < 0) return result;
  out->size = size;
  return 0;
}

}  // namespace

// ---- Reading boxes ----

int compose::im_read_box(int32_t index, box_state_s* box) {
  *box = box_state_s{};
  box->size = BOX_STATE_SIZE;
  ro_header_s header{};
  int result = get_object_header(index, &header);
  if (result < 0) return result;
  if ((header.type & RO_KIND_MASK) != RO_BOX && (header.type & RO_KIND_MASK) != RO_HIDDEN_BOX) return ERROR_CONDITION;
  return get_object(index, box);
}

uint32_t compose::im_element_kind(uint32_t element) {
  if (im_kind_codes.empty()) {
    for (const im_kind_s& kind : IM_KINDS) im_kind_codes.emplace_back(start_code(kind.element) & 0xFFFFu, kind.bit);
  }
  for (const auto& [code, bit] : im_kind_codes)
    if ((element & 0xFFFFu) == code && (element & 0xF0000000u) == 0x10000000u && code != 0) return bit;
  return 0;
}

// The outermost TABLE box holding a box (itself included), 0 when it is in
// none, or an error for a broken parent chain.
int compose::im_outermost_table(int32_t index, box_state_s* table) {
  const uint32_t table_code = start_code("TABLE");
  int32_t found = 0;
  box_state_s box{};
  for (int32_t at = index, steps = 0; at > IM_ROOT_OX; ++steps) {
    if (steps > object_count()) return ERROR_CONDITION;
    int result = im_read_box(at, &box);
    if (result < 0) return result;
    if (box.element == table_code) {
      found = at;
      *table = box;
    }
    at = box.p_ox;
  }
  return found;
}

// ---- Change notices ----

int compose::im_open_edit_transaction() {
  if (im_flags & IM_OPEN) {
    if (im_suspended) return 0;
    mb::internal("compose::im_open_edit_transaction", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  // A shift still running from the last edit ends first: the records are
  // read and rewritten in their moved form from here on.
  dop_shift_task_wait();
  im_flags = IM_OPEN;
  im_first_x = INT_MAX;
  im_first_y = INT_MAX;
  im_last_x = im_last_y = 0;
  im_line_delta = 0;
  im_bias = 0;
  im_line_count = document ? document->get_total_lines() : 0;
  return 0;
}

int compose::im_add_change(int kind, int32_t start_x, int32_t start_y, int32_t end_x, int32_t end_y) {
  // 1.
  if ((im_flags & IM_OPEN) == 0) {
    mb::internal("int compose::im_add_change", 1, ERROR_CONDITION);
    return static_cast<int>(0xC0000000u);
  }
  if (im_flags & IM_COMPOSE_ALL) return 0;
  // 2.
  anchor_line = -1;
  im_flags |= IM_CHANGES;
  const int32_t lines = document ? document->get_total_lines() : 0;
  switch (kind & 0xF) {
    case 1: {
      // 3. Positions before the edit.
      im_area_end_x = end_x;
      im_area_end_y = end_y;
      if (im_before(start_x, start_y, im_first_x, im_first_y)) im_first_x = start_x, im_first_y = start_y;
      if (im_before(im_last_x, im_last_y, end_x, end_y)) im_last_x = end_x, im_last_y = end_y;
      if (start_x != end_x || start_y != end_y) {
        const int result = im_clear_at_objects(start_x, start_y, end_x, end_y, 0);
        if (IsSevere(result)) {
          im_flags |= IM_COMPOSE_ALL;
          return result;
        }
      }
      im_flags |= IM_SECOND_AWAITED;
      im_line_count = lines;
      return 0;
    }
    case 2: {
      // 4. Positions after the edit. The text after the write's area moved
      // from its old end to its new one.
      const int32_t delta = lines - im_line_count;
      im_moved_from_x = im_area_end_x;
      im_moved_from_y = im_area_end_y;
      im_moved_to_x = end_x;
      im_moved_to_y = end_y;
      im_line_delta += delta;
      im_last_y += delta;
      if (end_y == im_last_y) {
        im_last_x = std::max(im_last_x, end_x);
      } else if (end_y > im_last_y) {
        im_last_x = end_x;
        im_last_y = end_y;
      }
      im_line_count = lines;
      im_flags &= ~IM_SECOND_AWAITED;
      return 0;
    }
    default:
      // 5.
      mb::internal("int compose::im_add_change", 2, ERROR_CONDITION);
      return static_cast<int>(0xC0000000u);
  }
}

int compose::im_close_edit_transaction() {
  if ((im_flags & IM_OPEN) == 0) {
    mb::internal("compose::im_close_edit_transaction", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  if (im_flags & IM_SECOND_AWAITED) {
    mb::internal("compose::im_close_edit_transaction", 2, ERROR_CONDITION);
    im_flags |= IM_COMPOSE_ALL;
    return ERROR_CONDITION;
  }
  if (im_suspended) return 0;
  if ((im_flags & IM_CHANGES) == 0) {
    im_flags = 0;
    return 0;
  }
  const int result = im_close_process();
  // Whatever failed is made good by composing everything.
  if (result < 0) im_flags |= IM_COMPOSE_ALL;
  return result;
}

bool compose::im_needs_full_compose() const { return (im_flags & IM_COMPOSE_ALL) != 0; }

void compose::im_end_transaction() {
  im_flags = 0;
  phase_flags &= ~COMPOSE_INCREMENTAL;
}

// ---- Finding the section ----

// Step 2: the enclosing block of the first changed position.
int compose::im_find_start_box(int32_t* start, box_state_s* box) {
  int32_t column = 0, line = 0;
  int found = im_get_nearest_object(im_first_x, im_first_y, 0, &column, &line, 2);
  if (found < 1) return IM_NONE;
  int result = im_read_box(found, box);
  if (result < 0) return result;
  int32_t at = found;
  // Block-level boxes of every display kind count: a cell or list item is
  // widened to its table or list below.
  for (int steps = 0; im_anonymous(box->element) || (box->box_flags & BOXF_BLOCK) == 0; ++steps) {
    if (box->p_ox <= IM_ROOT_OX) break;
    if (box->element == BOX_PLAIN_TEXT && steps >= 2) break;
    if (steps > object_count()) return ERROR_CONDITION;
    at = box->p_ox;
    if ((result = im_read_box(at, box)) < 0) return result;
  }
  *start = at;
  return 0;
}

// Whether `ancestor` is `index` or one of its parents.
bool compose::im_is_ancestor(int32_t ancestor, int32_t index) {
  box_state_s box{};
  for (int32_t at = index, steps = 0; at >= 1; ++steps) {
    if (at == ancestor) return true;
    if (steps > object_count() || im_read_box(at, &box) < 0) return false;
    at = box.p_ox;
  }
  return false;
}

// Step 4: the first block box after (column, line) that is no part of the
// start box and follows it at its own level or above. Its columns on its
// line are brought up to date. 0 with *after -1 at the end of the document.
int compose::im_find_box_after(int32_t column, int32_t line, int32_t start, int32_t parent, int32_t* after,
                               box_state_s* box) {
  const int32_t lines = document->get_total_lines();
  *after = -1;
  int32_t x = column, y = line;
  for (int steps = 0; steps <= object_count() + 1; ++steps) {
    int32_t found_x = 0, found_y = 0;
    const int found = im_get_nearest_object(x, y, lines, &found_x, &found_y, 1);
    if (found < 1) return found == IM_NONE || found == 0 ? 0 : found;
    int result = im_read_box(found, box);
    if (result < 0) return result;
    x = found_x + 1;
    y = found_y;
    if (im_anonymous(box->element) || (box->box_flags & BOXF_BLOCK) == 0) continue;
    // A box inside the start box: the section runs on to the start box's end.
    if (start >= 1 && im_is_ancestor(start, found)) continue;
    // A box deeper than the section's level cannot end it.
    if (parent >= 1 && !im_is_ancestor(box->p_ox, parent)) return IM_NONE;
    // Its stamp has moved along its line: the objects there follow.
    if (found_x != box->s_x) {
      if ((result = im_shift_line_objects(found_y, im_line_delta, found_x, found_x - box->s_x)) < 0) return result;
      if ((result = im_read_box(found, box)) < 0) return result;
    }
    *after = found;
    return 0;
  }
  return ERROR_CONDITION;
}

int compose::im_close_process() {
  if (!document || !access) return ERROR_CONDITION;
  const int32_t lines = document->get_total_lines();
  // 1. Preparation.
  section_end_y = -1;
  changed_low = INT_MAX;
  changed_high = 0;
  changed_any = false;
  if (lines < IM_FEW_LINES) return im_compose_all();
  if ((doc.flags & DOC_BODY_SEEN) && doc.body_start.end_y >= im_first_y) return im_compose_all();
  stamp_forget();
  // 2. The enclosing block.
  int32_t start = 0;
  box_state_s start_box{};
  int result = im_find_start_box(&start, &start_box);
  if (result < 0) return result == IM_NONE ? im_compose_all() : result;
  // Text directly in BODY: the enclosing block is the document's.
  if (start_box.p_ox < IM_ROOT_OX || start == IM_ROOT_OX || im_anonymous(start_box.element) ||
      (start_box.box_flags & BOXF_BLOCK) == 0)
    return im_compose_all();
  im_flags |= im_element_kind(start_box.element);
  // 7. (first part) Tables and lists: the outermost table, else the nearest list.
  box_state_s table{};
  result = im_outermost_table(start, &table);
  if (result < 0) return im_compose_all();
  if (result >= 1) {
    start = result;
    start_box = table;
    im_flags |= im_element_kind(start_box.element);
  } else {
    for (int32_t at = start, steps = 0; at > IM_ROOT_OX && steps <= object_count(); ++steps) {
      box_state_s box{};
      if (im_read_box(at, &box) < 0) return im_compose_all();
      bool list = false;
      for (const char* name : IM_LISTS) list |= box.element == start_code(name);
      if (list) {
        start = at;
        start_box = box;
        im_flags |= im_element_kind(box.element);
        break;
      }
      at = box.p_ox;
    }
  }
  const int32_t parent = start_box.p_ox;
  im_frame_ox = parent;
  section_start_x = start_box.s_x;
  section_start_y = start_box.s_y;
  im_object_before = start_box.l_ox;
  // The start box's end, after the edit, when the change reaches it.
  int32_t end_x = im_last_x, end_y = im_last_y;
  if (im_before(end_x, end_y, start_box.e_x, start_box.e_y + im_line_delta)) {
    end_x = start_box.e_x;
    end_y = start_box.e_y + im_line_delta;
  }
  // 3. From there on to the next text.
  {
    int x = end_x, y = end_y;
    if (access->parse.skip_to_text(&x, &y) >= 0 && !im_before(x, y, end_x, end_y)) end_x = x, end_y = y;
  }
  // 4. The box after the section.
  box_state_s after_box{};
  if ((result = im_find_box_after(end_x, end_y, start, parent, &im_object_after, &after_box)) < 0)
    return result == IM_NONE ? im_compose_all() : result;
  if (im_object_after < 1) {
    section_end_x = 0;
    section_end_y = lines;
  } else {
    section_end_x = after_box.s_x;
    section_end_y = after_box.s_y + im_line_delta;
  }
  // 6. A large section is composed with everything else.
  if (section_end_y - section_start_y > lines / 3) return im_compose_all();
  // 8. The frame: the start box's parent.
  box_state_s frame{};
  if (parent > IM_ROOT_OX) {
    if (im_read_box(parent, &frame) < 0) return im_compose_all();
  } else {
    frame = root_box;
    frame.content.x = 0;
    frame.content.width = compose_width;
    if (parent == IM_ROOT_OX) {
      box_state_s root{};
      if (im_read_box(IM_ROOT_OX, &root) == 0) frame = root;
    }
  }
  im_frame = frame;
  im_frame_ox = parent;
  im_start = start_box;
  // 9. The section's objects go.
  if ((result = im_clear_at_objects(section_start_x, section_start_y, section_end_x, section_end_y, 0)) < 0)
    return IsSevere(result) ? result : im_compose_all();
  // 10.
  result = im_compose_section();
  if (result != 0) return im_compose_all();
  return 0;
}

int compose::im_compose_all() {
  im_flags |= IM_COMPOSE_ALL;
  return 0;
}

// ---- Composing the section ----

int compose::im_compose_section() {
  // 1.
  pass_list.clear();
  if (im_flags & IM_KINDS_FULL) {
    im_flags |= IM_COMPOSE_ALL;
    return IM_NONE;
  }
  // 2. The start box's frame becomes the root of the pass.
  box_state_s saved = im_start;
  saved.p_ox = im_frame_ox;
  saved.content.x = im_frame.content.x;
  saved.margin.width = im_frame.content.width;
  saved.content.y = im_start.margin.y;
  const int32_t old_head = first_box_ox;
  const uint32_t old_doc_flags = doc.flags;
  const int32_t old_height = composed_height, old_width = composed_width;
  options |= COMPOSE_INCREMENTAL;
  phase_flags |= COMPOSE_INCREMENTAL;
  int result = 0;
  if (section_end_y > section_start_y || section_end_x > section_start_x) {
    if ((result = setup_document(&saved)) < 0) {
      options &= ~COMPOSE_INCREMENTAL;
      return result;
    }
    // The document's state as the full compose left it, inside the body.
    doc.flags = (doc.flags & (DOC_BASE_SEEN | DOC_TITLE_DONE | DOC_BODY_SEEN));
    state_flags |= COMPOSE_PASS_RECORDING;
    result = compose_section();
    state_flags &= ~COMPOSE_PASS_RECORDING;
    stamp_flush();
    doc.flags = old_doc_flags;
  }
  options &= ~COMPOSE_INCREMENTAL;
  composed_height = old_height;
  composed_width = old_width;
  if (result < 0) return result;
  const int32_t first_new = first_box_ox, last_new = last_box_ox;
  // A last box that the end of the section closed, not its own end tag,
  // ends where the element after it begins in a full compose: the section
  // cannot stand for it.
  if (last_new >= 1) {
    box_state_s last{};
    for (int32_t at = last_new, steps = 0; at >= 1 && steps <= object_count(); ++steps) {
      if ((result = im_read_box(at, &last)) < 0) return result;
      if (last.p_ox == im_frame_ox) break;
      at = last.p_ox;
    }
    if (last.p_ox == im_frame_ox && (im_anonymous(last.element) || (last.flags & BOX_CLOSED_BY_FOLLOWER)))
      return IM_NONE;
  }
  // 3. The thread head.
  first_box_ox = old_head >= 1 && index_entry_stored(old_head) ? old_head : first_new;
  if (im_object_before < 1 && first_new >= 1) first_box_ox = first_new;
  // 4. The new boxes take the old ones' place in the thread.
  if (first_new >= 1) {
    if (im_object_before >= 1 && (result = im_link(im_object_before, first_new, true)) < 0) return result;
    if ((result = im_link(first_new, im_object_before, false)) < 0) return result;
  }
  if (last_new >= 1) {
    if ((result = im_link(last_new, im_object_after, true)) < 0) return result;
    if (im_object_after >= 1 && (result = im_link(im_object_after, last_new, false)) < 0) return result;
  }
  // 5. The bias: where the section ends now against where it ended before.
  const int32_t new_bottom = root_box.content.y + root_box.content.height;
  int32_t old_bottom = new_bottom;
  box_state_s after_box{};
  const bool after_in_frame =
      im_object_after >= 1 && im_read_box(im_object_after, &after_box) == 0 && after_box.p_ox == im_frame_ox;
  if (after_in_frame) {
    old_bottom = after_box.margin.y;
  } else if (im_frame_ox >= IM_ROOT_OX) {
    old_bottom = im_frame.content.y + im_frame.content.height;
  }
  im_bias = new_bottom - old_bottom;
  last_section_end_line = section_end_y - im_line_delta;
  // The ends of the section's frames.
  const int32_t shift_reaches = after_in_frame ? im_frame_ox : im_object_after >= 1 ? after_box.p_ox : 0;
  if ((result = im_move_frame_ends(shift_reaches)) < 0) return result;
  // The frames the section ended in that are no parents of the box after.
  if (!after_in_frame && (result = im_grow_frames(im_object_after >= 1 ? after_box.p_ox : 0)) < 0) return result;
  // 6. Everything after moves.
  last_section_end_line = section_end_y - im_line_delta;
  result = dop_shift_task_start(im_object_after, im_line_delta, im_object_after >= 1 ? im_bias : 0);
  phase_flags &= ~COMPOSE_INCREMENTAL;
  return result;
}

bool compose::index_entry_stored(int32_t index) const {
  if (index < 1 || index > object_count()) return false;
  const ox_entry_s& entry = entries[static_cast<size_t>(index)];
  return (entry.state & OX_STORED) != 0 && entry.state != OX_UNKNOWN_KIND;
}

// Sets a box's next (or previous) object.
int compose::im_link(int32_t index, int32_t to, bool next) {
  box_state_s box{};
  int result = im_read_box(index, &box);
  if (result < 0) return result;
  (next ? box.n_ox : box.l_ox) = to;
  return put_object(&box);
}

// The frame of the section and its parents up to (not including) `stop`
// grow with the section: they hold it whole. (Their ends are moved by
// im_move_frame_ends.)
int compose::im_grow_frames(int32_t stop) {
  for (int32_t at = im_frame_ox, steps = 0; at > IM_ROOT_OX && at != stop; ++steps) {
    if (steps > object_count()) return ERROR_CONDITION;
    box_state_s box{};
    int result = im_read_box(at, &box);
    if (result < 0) return result;
    box.margin.height += im_bias;
    box.border.height += im_bias;
    box.content.height += im_bias;
    if ((result = put_object(&box)) < 0) return result;
    if (box.b_ox >= 1) {
      ro_border_s border{};
      border.size = RO_BORDER_SIZE;
      if ((result = get_object(box.b_ox, &border)) < 0) return result;
      border.height += im_bias;
      if ((result = put_object(&border)) < 0) return result;
    }
    at = box.p_ox;
  }
  return 0;
}

// The boxes holding the section whose end lies after the last write: their
// ends move with the text there, the columns on its last line and the lines
// of those the shift does not reach (below `stop`, the first of them that
// holds the box after the section; 0 none).
int compose::im_move_frame_ends(int32_t stop) {
  const int32_t column_delta = im_moved_to_x - im_moved_from_x;
  bool below_stop = true;
  for (int32_t at = im_frame_ox, steps = 0; at > IM_ROOT_OX; ++steps) {
    if (steps > object_count()) return ERROR_CONDITION;
    if (at == stop) below_stop = false;
    box_state_s box{};
    int result = im_read_box(at, &box);
    if (result < 0) return result;
    const bool after_edit = !im_before(box.e_x, box.e_y, im_moved_from_x, im_moved_from_y);
    if (after_edit && (column_delta != 0 || (below_stop && im_line_delta != 0))) {
      if (box.e_y == im_moved_from_y) box.e_x += column_delta;
      if (below_stop) box.e_y += im_line_delta;
      if ((result = put_object(&box)) < 0) return result;
    }
    at = box.p_ox;
  }
  return 0;
}

// ---- Objects on one line ----

int compose::im_shift_line_objects(int32_t line, int32_t line_delta, int32_t start_x, int32_t column_delta) {
  if (!document || column_delta == 0) return 0;
  stamp_flush();
  im_line text;
  int result = im_read_line(document, line, &text);
  if (result < 0) return result;
  const int32_t old_line = line - line_delta;
  for (int32_t x = std::max(start_x, 0); x < text.size; ++x) {
    uint32_t word = text.attributes[static_cast<size_t>(x)];
    for (int chain = 0; (word & IM_STAMP) != 0 && chain < IM_RECORDS_PER_POSITION; ++chain) {
      const int32_t index = static_cast<int32_t>(word & IM_STAMP_INDEX);
      if (index < 1 || index > object_count()) break;
      if ((result = im_shift_box(index, old_line, column_delta)) < 0) return result;
      word = static_cast<uint32_t>(entries[static_cast<size_t>(index)].same_link);
    }
  }
  return 0;
}

// Moves the render-area entry's columns that lie on a line.
void compose::ra_move_columns(int32_t slot, int32_t line, int32_t delta, bool start_too) {
  auto_mutex hold(&lock);
  if (slot < 0 || slot >= ra_count()) return;
  ra_entry_s& entry = ra_table[static_cast<size_t>(slot)];
  if (entry.flags == 0) return;
  if (start_too && entry.s_line == line) entry.s_pos += delta;
  if (entry.e_line == line) entry.e_pos += delta;
}

int compose::im_shift_box(int32_t index, int32_t line, int32_t delta) {
  box_state_s box{};
  int result = im_read_box(index, &box);
  if (result < 0) return result;
  if (box.s_y == line) box.s_x += delta;
  if (box.e_y == line) box.e_x += delta;
  if ((result = put_object(&box)) < 0) return result;
  // Its render objects, their text segments and its border.
  for (int32_t ox = box.r_ox, steps = 0; ox >= 1 && steps <= object_count(); ++steps) {
    ro_box_s run{};
    run.size = RO_BOX_SIZE;
    if ((result = get_object(ox, &run)) < 0) return result;
    if (run.s_line == line) run.s_pos += delta;
    if (run.e_line == line) run.e_pos += delta;
    if ((result = put_object(&run)) < 0) return result;
    if (run.ra_index >= 0) ra_move_columns(run.ra_index, line, delta, true);
    ox = run.n_ox;
  }
  if (box.b_ox >= 1) {
    ro_border_s border{};
    border.size = RO_BORDER_SIZE;
    if ((result = get_object(box.b_ox, &border)) < 0) return result;
    if (border.s_line == line) border.s_pos += delta;
    if (border.e_line == line) border.e_pos += delta;
    if ((result = put_object(&border)) < 0) return result;
    if (border.ra_index >= 0) ra_move_columns(border.ra_index, line, delta, true);
  }
  return 0;
}

// ---- Clearing and releasing ----

int compose::im_clear_at_objects(int32_t start_x, int32_t start_y, int32_t end_x, int32_t end_y, uint32_t flags) {
  (void)flags;
  if (!document) return ERROR_CONDITION;
  stamp_flush();
  stamp_line = -1;
  anchor_line = -1;
  const int32_t lines = document->get_total_lines();
  im_line text;
  for (int32_t line = std::max(start_y, 0); line <= end_y && line < lines; ++line) {
    int result = im_read_line(document, line, &text);
    if (result < 0) return result;
    const int32_t from = line == start_y ? std::max(start_x, 0) : 0;
    const int32_t to = line == end_y ? std::min(end_x, text.size) : text.size;
    bool changed = false;
    for (int32_t x = from; x < to; ++x) {
      uint32_t& word = text.attributes[static_cast<size_t>(x)];
      for (int chain = 0; (word & IM_STAMP) != 0; ++chain) {
        const int32_t index = static_cast<int32_t>(word & IM_STAMP_INDEX);
        if (index == 0 || index > object_count() || chain > object_count()) {
          mb::internal("compose::im_clear_at_objects", 1, ERROR_CONDITION);
          if (changed) document->write_attribute(line, text.attributes.data(), text.size);
          return ERROR_CONDITION;
        }
        const uint32_t kept = static_cast<uint32_t>(entries[static_cast<size_t>(index)].same_link);
        word = kept;
        changed = true;
        box_state_s box{};
        if (im_read_box(index, &box) < 0) continue;
        if (im_before(box.s_x, box.s_y, im_first_x, im_first_y)) im_first_x = box.s_x, im_first_y = box.s_y;
        if (im_before(im_last_x, im_last_y, box.e_x, box.e_y)) im_last_x = box.e_x, im_last_y = box.e_y;
        im_flags |= im_element_kind(box.element);
        box_state_s table{};
        const int outer = im_outermost_table(box.p_ox, &table);
        if ((result = im_release_objects(index)) < 0) {
          document->write_attribute(line, text.attributes.data(), text.size);
          return result;
        }
        if (outer >= 1) {
          if (im_before(table.s_x, table.s_y, im_first_x, im_first_y)) im_first_x = table.s_x, im_first_y = table.s_y;
          if (im_before(im_last_x, im_last_y, table.e_x, table.e_y)) im_last_x = table.e_x, im_last_y = table.e_y;
        }
      }
    }
    if (changed && (result = document->write_attribute(line, text.attributes.data(), text.size)) < 0) return result;
  }
  return 0;
}

int compose::im_release_objects(int32_t index) {
  box_state_s box{};
  int result = im_read_box(index, &box);
  if (result < 0) return result;
  if (box.l_ox < 1 || first_box_ox == index) first_box_ox = 0;
  if ((result = im_release_ro_objects(box.r_ox)) < 0) return result;
  if (box.element == start_code("TABLE")) {
    for (int32_t column = box.first_column, steps = 0; column >= 1 && steps <= object_count(); ++steps) {
      table_column_s record{};
      record.size = TABLE_COLUMN_SIZE;
      if (get_object(column, &record) < 0) break;
      free_object(column);
      column = record.n_ox;
    }
  }
  if (box.b_ox >= 1) {
    ro_border_s border{};
    border.size = RO_BORDER_SIZE;
    if (get_object(box.b_ox, &border) == 0) {
      if (border.ra_index >= 0) ra_remove_entry(border.ra_index);
      free_object(box.b_ox);
    }
  }
  return free_object(index);
}

int compose::im_release_ro_objects(int32_t first) {
  int reported = 0;
  for (int32_t ox = first, steps = 0; ox >= 1 && steps <= object_count(); ++steps) {
    ro_box_s record{};
    record.size = RO_BOX_SIZE;
    ro_header_s header{};
    if (get_object_header(ox, &header) < 0) break;
    const uint32_t kind = header.type & RO_KIND_MASK;
    if (kind != RO_TEXT_RUN && kind != RO_IMAGE && kind != RO_LIST_MARKER && kind != RO_RULE &&
        kind != RO_FORM_CONTROL && kind != RO_IFRAME && kind != RO_EMBED)
      break;
    int result = get_object(ox, &record);
    if (result < 0) return result;
    if (record.link >= 1) {
      if (kind == RO_FORM_CONTROL || kind == RO_IFRAME || kind == RO_EMBED) {
        // The chain of special items.
        for (int32_t item = record.link, n = 0; item >= 1 && n <= object_count(); ++n) {
          ro_special_s special{};
          special.size = RO_SPECIAL_SIZE;
          if (get_object(item, &special) < 0) break;
          free_object(item);
          item = special.n_ox;
        }
      } else {
        ro_box_s linked{};
        linked.size = RO_BOX_SIZE;
        if (get_object(record.link, &linked) == 0) {
          if (linked.ra_index >= 0) ra_remove_entry(linked.ra_index);
          free_object(record.link);
        }
        const int step = kind == RO_TEXT_RUN ? 1 : kind == RO_LIST_MARKER ? 2 : kind == RO_RULE ? 3 : 0;
        if (step != 0 && reported == 0) {
          mb::internal("int compose::im_release_ro_objects", step, ERROR_CONDITION);
          reported = step;
        }
      }
    }
    if (record.ra_index >= 0) ra_remove_entry(record.ra_index);
    free_object(ox);
    ox = record.n_ox;
  }
  return 0;
}

// ---- The nearest object ----

int compose::im_get_nearest_object(int32_t column, int32_t line, int32_t limit_line, int32_t* out_column,
                                   int32_t* out_line, int mode) {
  if ((mode & 0x3) == 0) {
    mb::internal("int compose::im_get_nearest_object", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  if (!document) return ERROR_CONDITION;
  stamp_flush();
  const int32_t lines = document->get_total_lines();
  im_line text;
  // The first box among the records anchored at a position.
  auto box_at = [&](int32_t x) -> int32_t {
    uint32_t word = text.attributes[static_cast<size_t>(x)];
    for (int chain = 0; (word & IM_STAMP) != 0 && chain < IM_RECORDS_PER_POSITION; ++chain) {
      const int32_t index = static_cast<int32_t>(word & IM_STAMP_INDEX);
      ro_header_s header{};
      if (index < 1 || index > object_count() || get_object_header(index, &header) < 0) return 0;
      if (header.type >= IM_BOX_KIND_FIRST && header.type < IM_BOX_KIND_END) return index;
      word = static_cast<uint32_t>(entries[static_cast<size_t>(index)].same_link);
    }
    return 0;
  };
  if (mode & 0x1) {
    for (int32_t y = std::max(line, 0); y <= limit_line && y < lines; ++y) {
      int result = im_read_line(document, y, &text);
      if (result < 0) return result;
      for (int32_t x = y == line ? std::max(column, 0) : 0; x < text.size; ++x) {
        if ((text.attributes[static_cast<size_t>(x)] & IM_STAMP) == 0) continue;
        if (const int32_t found = box_at(x); found >= 1) {
          *out_column = x;
          *out_line = y;
          return found;
        }
      }
    }
    return IM_NONE;
  }
  for (int32_t y = std::min(line, lines - 1); y >= std::max(limit_line, 0); --y) {
    int result = im_read_line(document, y, &text);
    if (result < 0) return result;
    const int32_t from = y == line ? std::min(column, text.size) - 1 : text.size - 1;
    for (int32_t x = from; x >= 0; --x) {
      if ((text.attributes[static_cast<size_t>(x)] & IM_STAMP) == 0) continue;
      if (const int32_t found = box_at(x); found >= 1) {
        *out_column = x;
        *out_line = y;
        return found;
      }
    }
  }
  return IM_NONE;
}

int compose::find_previous_object_attribute(int32_t column, int32_t line) {
  int32_t x = 0, y = 0;
  return im_get_nearest_object(column, line, 0, &x, &y, 2);
}

// ---- Clearing everything ----

int compose::unstamp_document() {
  if (!document) return 0;
  stamp_dirty = false;
  stamp_line = -1;
  anchor_line = -1;
  const int32_t lines = document->get_total_lines();
  im_line text;
  for (int32_t line = 0; line < lines; ++line) {
    int size = 0, attribute_count = 0;
    if (document->get_native_data_size(line, &size, &attribute_count) < 0 || attribute_count == 0) continue;
    int result = im_read_line(document, line, &text);
    if (result < 0) return result;
    bool changed = false;
    for (int32_t x = 0; x < text.size; ++x) {
      uint32_t& word = text.attributes[static_cast<size_t>(x)];
      if ((word & IM_STAMP) == 0) continue;
      word = (word & IM_STAMP_KEPT_BITS) != 0 ? (word & IM_STAMP_KEPT_BITS) : IM_UNSTAMPED;
      changed = true;
    }
    if (changed && (result = document->write_attribute(line, text.attributes.data(), text.size)) < 0) return result;
  }
  return 0;
}

int compose::clear_objects() {
  clear_store();
  line_runs.clear();
  line_breaks.clear();
  float_list.clear();
  line_run = line_box = line_run_owner = -1;
  box_stack.clear();
  box_depth = 0;
  first_box_ox = 0;
  im_flags = 0;
  return 0;
}
