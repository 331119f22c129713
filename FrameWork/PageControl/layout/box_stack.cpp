// The box stack: every element that makes a box is pushed while it is
// open, becomes a display object stamped into the document's attributes at
// its start, and is popped with its final extent added to its parent.
#include <algorithm>
#include <cstring>
#include <new>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_measure.h"

namespace {

// A box's element code is this tag over a 16-bit DTD token. start_code and box_close_to must build
// it alike, since open boxes are found by comparing whole codes.
constexpr uint32_t BOX_START_TAG = 0x10000000u;
constexpr uint32_t BOX_CODE_MASK = 0x0000FFFFu;
// The top bit tells an attribute word that holds an object index from an ordinary one: index 5 is
// stamped as 0x80000005.
constexpr uint32_t STAMP_FLAG = 0x80000000u;
// The value is negative, so a caller testing for a result below 0 sees it as a failure, though
// box_close_to has left the stack unchanged.
constexpr int NOT_ON_TOP = static_cast<int>(0x80000002u);

// Display values of the DTD's display keyword list.
constexpr uint8_t D_BLOCK = 1, D_FLEX = 4, D_INLINE = 6, D_LIST_ITEM = 12, D_NONE = 14, D_TABLE = 17,
                  D_CAPTION = 18, D_CELL = 19, D_COLUMN = 20, D_COLUMN_GROUP = 21, D_FOOTER_GROUP = 22,
                  D_ROW_GROUP = 24, D_ROW = 25;
// Keyword ordinals of the CSS lists.
constexpr uint8_t BREAK_ALWAYS = 2, BREAK_AVOID = 3, BREAK_LEFT = 8, BREAK_PAGE = 9, BREAK_RIGHT = 12;
constexpr uint8_t BREAK_AUTO = 248, BREAK_NONE = 246;
constexpr uint8_t POSITION_ABSOLUTE = 1, POSITION_STATIC = 4, FLOAT_NONE = 1;
constexpr uint8_t BLOCK_BEHAVIOR_SOFT = 2;
constexpr int32_t MARGIN_AUTO = static_cast<int32_t>(0x380000F8u);

bool is_anonymous(uint32_t element) { return element == BOX_ANONYMOUS_BLOCK || element == BOX_PLAIN_TEXT; }

bool breaks_page(uint8_t value) { return value == BREAK_ALWAYS || value == BREAK_PAGE; }
bool breaks_to_side(uint8_t value) { return value == BREAK_LEFT || value == BREAK_RIGHT; }
// Wider than the two tests above: any keyword counts as a request unless it is unset, none, auto
// or avoid. A value can therefore set a break flag and also raise a pending break.
bool requests_break(uint8_t value) {
  return value != 0 && value != BREAK_NONE && value != BREAK_AUTO && value != BREAK_AVOID;
}

// A measure in twips, false when it is none.
bool measure_twips(int32_t value, int32_t base, int32_t font_size, int* twips) {
  // The marker for no measure is compared as a whole word before the unit is taken out. Keywords
  // and strings have no length either, and on these early exits *twips stays as the caller set it,
  // which is why callers start it at 0.
  if (value == CSS_PROPS_NO_MEASURE) return false;
  const uint32_t unit = static_cast<uint32_t>(value) & xString::PT_MASK;
  if (unit == xString::PT_KEYWORD || unit == xString::PT_STRING) return false;
  return xString::pv_to_twips(static_cast<uint32_t>(value), twips, base, font_size) == 0;
}

}  // namespace

// Without a DTD the token stays 0 and the bare tag comes back.
uint32_t compose::start_code(const char* name) {
  uint32_t token = 0;
  if (access && access->get_dtd()) access->get_dtd()->element_to_token(name, &token);
  return BOX_START_TAG | (token & BOX_CODE_MASK);
}

// The search includes the top box itself. During box_push and box_geometry the new box has no
// BOXF_BLOCK yet, so the result there is the block that encloses it; -1 means no block is open.
int compose::compose_find_parent_box() {
  for (int32_t at = box_depth; at >= 0; --at)
    if (box_stack[static_cast<size_t>(at)].box_flags & BOXF_BLOCK) return at;
  return -1;
}

int compose::start_box_stack() {
  // The stack restarts with a copy of root_box as its single entry. An object index already held
  // by root_box comes along, and box_anchor relies on that in a section compose.
  box_stack.assign(1, root_box);
  box_depth = 0;
  // The thread markers must be cleared before box_anchor runs, because it links each new box to
  // last_box_ox.
  last_box_ox = first_block_ox = last_block_ox = -1;
  // No line, break or float outlives the boxes of a section.
  line_runs.clear();
  line_breaks.clear();
  float_list.clear();
  line_run = line_box = line_run_owner = -1;
  first_box_ox = 0;
  box_state_s& root = box_stack[0];
  root.state = BOX_PUSHED;
  root.flags |= BOX_CONTAINER;
  root.box_flags |= BOXF_BLOCK;
  root.display = D_BLOCK;
  // The root is anchored before its first line starts, so line_start gets a root that has its
  // object index, except in the measuring pass.
  int result = box_anchor();
  if (result < 0) return result;
  return line_start(false, &box_stack[0]);
}

// ---- Pushing ----

int compose::box_push(uint32_t element, int32_t x, int32_t y, int32_t available) {
  if (box_stack.empty()) return ERROR_CONDITION;
  // 1. A new entry over the box below.
  if (box_stack.size() >= static_cast<size_t>(INT32_MAX - 3)) return ERROR_MEMORY;
  try {
    // Capacity grows by doubling, so deep nesting does not reallocate at each push. With capacity
    // 1 and depth 0, 0 + 3 >= 1 holds and room for 18 entries is reserved.
    if (static_cast<size_t>(box_depth) + 3 >= box_stack.capacity()) box_stack.reserve(box_stack.capacity() * 2 + 16);
    box_stack.resize(static_cast<size_t>(box_depth) + 2);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  // References are taken only after the resize, which may move the entries. The depth is raised
  // after that as well, so running out of memory leaves it unchanged.
  box_state_s& below = box_stack[static_cast<size_t>(box_depth)];
  box_state_s& box = box_stack[static_cast<size_t>(box_depth) + 1];
  ++box_depth;
  box = box_state_s{};
  box.size = BOX_STATE_SIZE;
  box.type = BOX_TYPE_BOX;
  // Object indexes start at 1, so -1 marks every link as unset until box_anchor or the line code
  // fills it.
  box.ox = box.p_ox = box.l_ox = box.n_ox = box.b_ox = box.r_ox = box.ro_last = box.first_column = -1;
  box.page = static_cast<int16_t>(page_counter);
  // An element of 0 asks for the element that was just parsed; anonymous boxes pass their own
  // code.
  box.element = element ? element : (access ? access->element.data.element : 0);
  box.parent_element = below.element;
  if (access) {
    box.s_x = access->parse.item_start_x;
    box.s_y = access->parse.item_start_y;
  }
  box.e_x = box.e_y = -1;
  box.state = BOX_PUSHED;
  // Stacking order follows nesting: with base_nesting 3 and the new box at depth 2, z is 5. The
  // clamp keeps it within 16 bits.
  box.z = static_cast<uint16_t>(std::clamp(base_nesting + box_depth, 0, 0xFFFF));
  // 2. What the box below hands on.
  // The box below keeps its link: the text after this box is still part
  // of it.
  box.attribute_flags = below.attribute_flags;
  // The remaining attribute flags pass to the new box and are cleared below, so a later sibling
  // does not receive them a second time.
  below.attribute_flags &= BOXA_LINK;
  box.table_level = below.table_level;
  std::memcpy(box.table_words, below.table_words, sizeof box.table_words);
  box.list_style = below.list_style;
  box.list_level = below.list_level;
  box.list_counter = below.list_counter;
  box.text_align = below.text_align;
  // The style starts as a copy of the style below, so fonts and other inherited values carry over,
  // and edits to the copy leave the shared cache entry alone.
  style_cache_s style = style_cache[static_cast<size_t>(std::clamp<int32_t>(below.style, 0, style_count() - 1))];
  // The size is saved before make_style can change the font: the new box's font-relative lengths
  // are measured against the font of the box below.
  const int32_t reference_size = style.font.size;
  // Background, borders, padding and margins are not inherited in CSS, so they are cleared before
  // the element's own properties are applied.
  style.background_color = CSS_PROPS_NO_COLOR;
  style.image = -1;
  style.h_pos = style.v_pos = 0;
  style.background_flags = 0;
  style.border_top = style.border_right = style.border_bottom = style.border_left = style_border_s{};
  style.border_width_top = style.border_width_bottom = style.border_width_left = style.border_width_right = 0;
  style.padding_top = style.padding_bottom = style.padding_left = style.padding_right = 0;
  style.margin_top = style.margin_bottom = style.margin_left = style.margin_right = 0;
  style.at &= ~AT_DEFAULT_ENTRY;
  // Colour, alignment and display may be changed further down; working on a copy keeps
  // current_props as it was.
  css_props_s props = current_props;
  // 3. The marked revisions of the document.
  // DEL and INS give their kind to their own box only (not to an
  // anonymous block opened for it first).
  revision_kind = 0;
  if (!is_anonymous(box.element)) {
    revision_kind = element_revision;
    // The kind is used up here, so boxes nested in the element do not take it again. An anonymous
    // block skips this and leaves it for the next push.
    element_revision = 0;
  }
  if (props.sec_ix_redline && (options2 & COMPOSE_REDLINE_MAGENTA)) {
    revision_kind = 1;
    props.color = 0x00FF00FFu;
  }
  // 4. Page breaks, in their CSS 3 or CSS 2 form.
  const uint8_t before = static_cast<uint8_t>(css::get_page_break_before(&props));
  const uint8_t after = static_cast<uint8_t>(css::get_page_break_after(&props));
  if (breaks_page(before)) box.box_flags |= BOXF_BREAK_BEFORE;
  if (breaks_to_side(before)) box.box_flags |= BOXF_BREAK_BEFORE | BOXF_BREAK_SIDE;
  if (breaks_page(after)) box.box_flags |= BOXF_BREAK_AFTER;
  if (breaks_to_side(after)) box.box_flags |= BOXF_BREAK_AFTER | BOXF_BREAK_SIDE;
  // The request may also come from an earlier box that closed with a break after it. It stays
  // pending until a push happens in pagination mode.
  if (!form_feed_mode && requests_break(before)) pending_break = true;
  if (pagination_mode && pending_break) {
    // The box was given the old page number above, so it is set again: with page_counter at 3 the
    // box lands on page 4.
    box.page = static_cast<int16_t>(++page_counter);
    const int parent = compose_find_parent_box();
    if (parent >= 0 && parent < box_depth)
      box_stack[static_cast<size_t>(parent)].collapse_top = box_stack[static_cast<size_t>(parent)].collapse_bottom = 0;
    // Clearing the request makes one break start one page, however many boxes asked for it before
    // this push.
    pending_break = false;
  }
  // A break after the box cannot act yet. The flag keeps it until close_non_blocks_above meets the
  // box and turns it into pending_break.
  if (!form_feed_mode && requests_break(after)) box.box_flags |= BOXF_BREAK_AFTER_REQUESTED;
  // 5. Absolute offsets.
  if (!is_anonymous(box.element) && props.position == POSITION_ABSOLUTE) {
    const int parent = compose_find_parent_box();
    // Offsets are measured against the content width of the enclosing block, or the available
    // width when there is none. They change the x and y that box_geometry receives below.
    const int32_t reference = parent >= 0 && parent < box_depth ? box_stack[static_cast<size_t>(parent)].content.width
                                                                : available;
    int offset = 0;
    if (measure_twips(props.top, reference, reference_size, &offset)) y += offset;
    if (measure_twips(props.left, reference, reference_size, &offset)) x += offset;
    // box_pop checks for this mode and leaves the height of an absolutely placed box out of its
    // parent.
    box.position_mode = 3;
  }
  // 6. The display type.
  uint8_t display = props.display == D_FLEX ? 0 : props.display;
  if (display == 0) {
    const int fallback = sgml_code::get_default_display_type(box.element);
    display = fallback > 0 ? static_cast<uint8_t>(fallback) : D_BLOCK;
  }
  if (props.block_behavior == BLOCK_BEHAVIOR_SOFT) box.box_flags |= BOXF_SOFT;
  if (is_anonymous(box.element)) {
    box.box_flags |= BOXF_SOFT;
    display = D_BLOCK;
  }
  props.display = display;
  box.display = display;
  // 7. Preformatted boxes.
  const bool pre = box.element == start_code("PRE") || box.element == BOX_PLAIN_TEXT;
  if (pre) {
    box.flags |= BOX_PREFORMATTED;
    if (props.text_align == 4) props.text_align = 1;
  }
  if (box.element == BOX_PLAIN_TEXT && access) {
    box.flags |= BOX_PLAIN_TEXT_BOX;
    // Plain text starts where the parser now stands, not at the start of the item. box_anchor
    // stamps at s_x and s_y, so this decides which character carries the object index.
    access->parse.get_parse_position(&box.s_x, &box.s_y);
  }
  // 8. and 9. The style, shared through the cache.
  box.content.width = available;
  // An anonymous block keeps the inherited style, because the current properties belong to an
  // element and not to it. Only a given text alignment is taken over.
  if (box.element == BOX_ANONYMOUS_BLOCK) {
    if (props.text_align) box.text_align = props.text_align;
    style.display = display;
  } else {
    const int made = make_style(&props, &box, &style);
    if (made < 0) return made;
  }
  int32_t index = 0;
  int result = style_find_or_add(&style, &index);
  if (result < 0) return result;
  // The index must be set before box_geometry, which reads borders, padding and margins from the
  // cache through it.
  box.style = index;
  // 10. By display type.
  switch (display) {
    case D_BLOCK: case D_LIST_ITEM: case D_TABLE: case D_CELL: case D_ROW: {
      box.edge_flags |= below.edge_flags & BOXE_FIRST_LINE;
      if (display == D_BLOCK) {
        // Only plain blocks offer their margins for collapsing; the other display types in this
        // case keep 0.
        box.collapse_top = style.margin_top;
        box.collapse_bottom = style.margin_bottom;
      }
      result = box_geometry(&props, reference_size, x, y, available);
      if (result < 0) return result;
      box.flags |= BOX_CONTAINER;
      if (display == D_TABLE) box.flags |= BOX_TABLE;
      if (display == D_CELL) box.flags |= BOX_CELL;
      if (display == D_ROW) box.flags |= BOX_ROW;
      // This flag must come after box_geometry. Set earlier, compose_find_parent_box would return
      // the new box instead of its parent, and the parent's alignment would be missed.
      box.box_flags |= BOXF_BLOCK;
      break;
    }
    case D_CAPTION: box.flags |= BOX_CONTAINER; break;
    case D_COLUMN: box.flags |= BOX_COLUMN | BOX_CONTAINER; break;
    case D_COLUMN_GROUP: box.flags |= BOX_COLUMN_GROUP | BOX_CONTAINER; break;
    // The value between the footer group and the row group is covered by the + 1, so 22, 23 and 24
    // are all handled as row groups.
    case D_FOOTER_GROUP: case D_FOOTER_GROUP + 1: case D_ROW_GROUP:
      box.flags |= BOX_ROW_GROUP | BOX_CONTAINER;
      break;
    case D_INLINE: {
      // The search for the nearest container starts just below the new box and ends at the root.
      // With a container at depth 2 and inline boxes at 3 and 4, a new inline box at 5 gets 2.
      int32_t container = box_depth - 1;
      while (container > 0 && (box_stack[static_cast<size_t>(container)].flags & BOX_CONTAINER) == 0) --container;
      box.marker_parent = static_cast<int16_t>(container);
      box.type = BOX_TYPE_INLINE;
      break;
    }
    case D_NONE: box.type = BOX_TYPE_INLINE; break;
    default: break;
  }
  // 11. An element with an ID.
  if (access && access->get_dtd()) {
    uint32_t id = 0;
    access->get_dtd()->attribute_to_token("ID", &id);
    uint32_t value = 0;
    // A token of 0 means the DTD knows no ID attribute, so no lookup is made.
    if (id && !is_anonymous(box.element) && access->element.get_parameter(id, &value) >= 0)
      box.attribute_flags |= BOXA_ID;
  }
  return 0;
}

int compose::box_geometry(const css_props_s* props, int32_t font_size, int32_t x, int32_t y, int32_t available) {
  if (!props) return ERROR_PARAMETER;
  box_state_s& box = top_box();
  // An anonymous block has no edges of its own, so its margin, border and content boxes share one
  // corner and one width.
  if (is_anonymous(box.element)) {
    box.margin.x = box.border.x = box.content.x = x;
    box.margin.y = box.border.y = box.content.y = y;
    box.margin.width = box.border.width = box.content.width = std::max(available, 0);
    return 0;
  }
  // 1. Borders, padding and margins.
  const style_cache_s& style = style_cache[static_cast<size_t>(box.style)];
  const int32_t border_left = style.border_width_left, border_right = style.border_width_right;
  const int32_t border_top = style.border_width_top;
  int32_t padding_left = style.padding_left, padding_right = style.padding_right, padding_top = style.padding_top;
  int32_t margin_left = style.margin_left, margin_right = style.margin_right, margin_top = style.margin_top;
  const bool margins = sgml_code::does_display_type_allow_margins(box.display);
  if (!margins) {
    // The flag matters again in box_pop, where it keeps the vertical margins out of the height.
    // The padding flag below works the same way.
    box.edge_flags |= BOXE_NO_MARGINS;
    margin_left = margin_right = margin_top = 0;
  }
  if (!sgml_code::does_display_type_allow_padding(box.display)) {
    box.edge_flags |= BOXE_NO_PADDING;
    padding_left = padding_right = padding_top = 0;
  }
  // 2. and 3. The place, moved right by auto margins.
  // A width other than auto is given; it is measured against the available
  // width, or is the available width when it cannot be converted.
  int width = 0;
  const bool width_measured = measure_twips(props->width, available, font_size, &width);
  const bool width_given = props->width != CSS_PROPS_NO_MEASURE &&
                           (static_cast<uint32_t>(props->width) & xString::PT_MASK) != xString::PT_KEYWORD;
  // A width that is given but cannot be converted still counts as given, so BOXE_WIDTH is set and
  // the available width is used as the content width.
  if (width_given && !width_measured) width = available;
  width = std::max(width, 0);
  const int parent = compose_find_parent_box();
  const uint8_t parent_alignment =
      parent >= 0 && parent < box_depth ? box_stack[static_cast<size_t>(parent)].block_align : 0;
  const bool floated = props->float_mode != 0 && props->float_mode != FLOAT_NONE;
  const bool positioned = props->position != 0 && props->position != POSITION_STATIC;
  // Auto margins act only on a measured width, in a parent with no block alignment of its own.
  // Aligned parents move their blocks later, in box_close_to, and doing both would shift the box
  // twice.
  if (margins && parent_alignment == 0 && width_measured && !floated && !positioned &&
      props->margin_left == MARGIN_AUTO) {
    const int32_t room = available - width;
    if (room > 0) {
      int right = 0;
      int32_t offset = 0;
      // With 6000 available and a width of 4000 the room is 2000. Two auto margins shift the box
      // by 1000, a right margin of 500 by 1500, and a right margin with no measure by the full
      // 2000.
      if (props->margin_right == MARGIN_AUTO) offset = room / 2;
      else if (!measure_twips(props->margin_right, available, font_size, &right)) offset = room;
      else offset = room - right;
      if (offset > 0) x += offset;
    }
  }
  box.margin.x = x;
  box.margin.y = y;
  // 4. The border and content boxes.
  box.border.x = box.display == D_TABLE ? x : x + margin_left;
  box.content.x = box.border.x + border_left + padding_left;
  box.border.y = y + margin_top;
  box.content.y = box.border.y + border_top + padding_top;
  // 5. Widths.
  if (width_given) {
    box.edge_flags |= BOXE_WIDTH;
    // A given width is the content width, and the other boxes grow outward. With 4000, borders of
    // 20, padding of 100 and margins of 200 a side, the border box is 4240 and the margin box
    // 4640.
    box.content.width = width;
    box.border.width = border_left + padding_left + width + padding_right + border_right;
    box.margin.width = margin_left + box.border.width + margin_right;
  } else {
    // Without a width the sizes shrink inward. With 5000 available and the same edges, the border
    // box is 4600 and the content 4360. Edges wider than the space give 0, not a negative width.
    box.margin.width = available;
    box.border.width = box.display == D_TABLE ? available : std::max(available - margin_left - margin_right, 0);
    box.content.width = std::max(box.border.width - border_left - border_right - padding_left - padding_right, 0);
  }
  // 6. and 7. Height and indent.
  int height = 0;
  if (props->height != CSS_PROPS_NO_MEASURE &&
      (static_cast<uint32_t>(props->height) & xString::PT_MASK) != xString::PT_KEYWORD) {
    box.flags |= BOX_HEIGHT;
    // The height is a lower limit that box_pop applies. One that cannot be converted gives a limit
    // of 0 but still leaves BOX_HEIGHT set.
    box.min_height = measure_twips(props->height, available, font_size, &height) ? std::max(height, 0) : 0;
  } else {
    box.min_height = 0;
  }
  int indent = 0;
  box.text_indent = measure_twips(props->text_indent, available, font_size, &indent)
                        ? static_cast<int16_t>(std::clamp(indent, -32768, 32767))
                        : 0;
  return 0;
}

// ---- Anchoring ----

// Replaces the attribute word at the box's start by its object index (the
// next lines' first characters when the start lies past its line's end).
int compose::stamp_box(box_state_s* box) {
  // Without a document there is nothing to stamp; the box keeps the index it has and the call
  // succeeds.
  if (!document) return 0;
  int32_t line = box->s_y, column = box->s_x;
  if (line < 0 || line >= document->get_total_lines() || column < 0) return ERROR_PARAMETER;
  for (;;) {
    if (line != stamp_line) {
      // Changes to the line held so far must be written before its buffers are reused. Until the
      // new line is fully read stamp_line is -1, so a failure cannot leave half-loaded data taken
      // for a valid line.
      int result = stamp_flush();
      if (result < 0) return result;
      stamp_line = -1;
      int size = 0, attribute_count = 0, length = 0;
      result = document->get_native_data_size(line, &size, &attribute_count);
      if (result < 0) return result;
      try {
        stamp_text.assign(static_cast<size_t>(size) + 16, 0);
        stamp_attributes.assign(static_cast<size_t>(size) + 1, 0);
      } catch (const std::bad_alloc&) {
        return ERROR_MEMORY;
      }
      if ((result = document->read_line(line, stamp_text.data(), stamp_attributes.data(), &length)) < 0) return result;
      stamp_size = size;
      stamp_line = line;
    }
    // A start at column 12 of a 12-character line is past its end and moves to column 0 of the
    // next line. Empty lines are skipped in the same way, and running out of lines is an error.
    if (column < stamp_size) break;
    // Past the end of the line: the first character of a following line.
    column = 0;
    if (++line >= document->get_total_lines()) return ERROR_CONDITION;
  }
  uint32_t& word = stamp_attributes[static_cast<size_t>(column)];
  // When an earlier box has stamped the same character, its word goes to reserve_object with the
  // flag still on, before the new index overwrites it. 0 says there was none.
  const int32_t previous = (word & STAMP_FLAG) ? static_cast<int32_t>(word) : 0;
  int32_t index = 0;
  int result = reserve_object(&index, previous);
  if (result < 0) return result;
  box->ox = index;
  word = STAMP_FLAG | static_cast<uint32_t>(index);
  // The line is written back once it is left (or read by others): a line
  // of megabytes with thousands of boxes is written once, not per box.
  stamp_dirty = true;
  anchor_line = -1;
  return 0;
}

int compose::stamp_flush() {
  if (!stamp_dirty) return 0;
  // The mark is cleared before writing, so a failed write is not tried again. stamp_line is then
  // reset, which makes the next stamp read the line afresh.
  stamp_dirty = false;
  if (!document || stamp_line < 0 || stamp_line >= document->get_total_lines()) return 0;
  const int result = document->write_attribute(stamp_line, stamp_attributes.data(), stamp_size);
  if (result < 0) stamp_line = -1;
  return result;
}

int compose::link_previous_box(int32_t previous, int32_t next) {
  if (previous < 1) return ERROR_PARAMETER;
  if (previous > object_count()) return ERROR_EOD;
  // The previous box is most often the one just below the new one.
  for (int32_t at = box_depth; at >= 0; --at) {
    box_state_s& open_box = box_stack[static_cast<size_t>(at)];
    if (open_box.ox == previous) {
      // An open box is changed on the stack only. Its record is stored when it closes, and that
      // would overwrite a link written to the store now.
      open_box.n_ox = next;
      return 0;
    }
  }
  const ox_entry_s& entry = index_entry(previous);
  // A closed box must have a stored record to be changed; an index that is merely reserved has
  // nothing to read.
  if (entry.state == OX_RESERVED || (entry.state & OX_STORED) == 0) return ERROR_EOD;
  box_state_s stored{};
  stored.size = BOX_STATE_SIZE;
  int result = get_object(previous, &stored);
  if (result < 0) return result;
  stored.n_ox = next;
  return put_object(&stored);
}

int compose::box_anchor() {
  box_state_s& box = top_box();
  // 1. The measuring pass keeps no objects.
  box.state = BOX_ANCHORED;
  // Boxes of this pass keep ox at -1, so box_pop writes no record for them.
  if (measuring_pass) return 0;
  // 2. Links.
  if (box_depth > 0) {
    box_state_s& below = box_stack[static_cast<size_t>(box_depth) - 1];
    box.p_ox = below.ox;
    // The count stops at 255 instead of wrapping to 0.
    if (below.child_count < 255) ++below.child_count;
  } else {
    box.p_ox = -1;
  }
  box.l_ox = last_box_ox;
  box.n_ox = box.r_ox = box.ro_last = -1;
  if (box.display != D_INLINE && box.display != D_NONE && box.type == BOX_TYPE_BOX &&
      (box.box_flags & BOXF_BLOCK))
    box.flags |= BOX_CONTAINER;
  // 3. Its object index, stamped into the document (not for the root of an empty store).
  int result = 0;
  // The root of a section compose is the box the section lies in.
  if (box_depth == 0 && (options & COMPOSE_INCREMENTAL) && box.ox >= 1) return 0;
  // These boxes get an index without touching the document's attributes; other boxes get theirs
  // from stamp_box, which sets ox itself.
  if (object_count() == 0 || box_depth == 0 || unstamped_anchor) {
    int32_t index = 0;
    if ((result = reserve_object(&index, 0)) < 0) return result;
    box.ox = index;
  } else if ((result = stamp_box(&box)) < 0) {
    return result;
  }
  // 4. The thread's markers. The root is no part of the thread, which
  // starts at the first box inside it.
  if (box_depth == 0) return 0;
  if (box.box_flags & BOXF_BLOCK) {
    last_block_ox = box.ox;
    if (first_block_ox < 0) first_block_ox = box.ox;
  }
  // The old end of the thread is kept, because last_box_ox moves to the new box before the two are
  // linked.
  const int32_t previous = last_box_ox;
  last_box_ox = box.ox;
  // The first box is set only when the thread was empty; later boxes leave it alone.
  if (first_box_ox < 1 || previous < 0) first_box_ox = previous < 0 ? box.ox : first_box_ox;
  // 5. The previous box points to this one.
  if (previous >= 0) return link_previous_box(previous, box.ox);
  return 0;
}

// ---- Popping ----

int compose::box_pop() {
  // The root stays on the stack, so the code below can count on a box under the top one.
  if (box_depth <= 0) return ERROR_CONDITION;
  // A line still open in the box ends with it.
  if (line_box == box_depth && !line_runs.empty()) {
    const int finished = line_finish(LINE_END_OTHER);
    // Only severe results stop the pop; milder ones from finishing the line are let through.
    if (IsSevere(finished)) return finished;
  }
  // line_box is a stack index and would point past the top once this box is gone, so the leftover
  // line state is dropped with it.
  if (line_box >= box_depth) {
    line_runs.clear();
    line_breaks.clear();
    line_box = line_run = -1;
  }
  box_state_s& box = top_box();
  box_state_s& below = box_stack[static_cast<size_t>(box_depth) - 1];
  const int parent_index = [&] {
    // The search starts one below the top, since compose_find_parent_box would return the box
    // itself when it is a block. The root serves when no block is found.
    for (int32_t at = box_depth - 1; at >= 0; --at)
      if (box_stack[static_cast<size_t>(at)].box_flags & BOXF_BLOCK) return at;
    return 0;
  }();
  box_state_s& parent = box_stack[static_cast<size_t>(parent_index)];
  const style_cache_s& style = style_cache[static_cast<size_t>(box.style)];
  const bool block = (box.box_flags & BOXF_BLOCK) != 0;
  // 1. The heights.
  if (!measuring_pass && block) {
    // Heights build outward from the content. Content of 300 with a minimum of 500 counts as 500;
    // borders of 20 and padding of 100 on each side make 740, and margins of 200 make 1140.
    box.content.height = std::max(box.content.height, box.min_height);
    box.border.height = style.border_width_top + box.content.height + style.border_width_bottom;
    if (!(box.edge_flags & BOXE_NO_PADDING)) box.border.height += style.padding_top + style.padding_bottom;
    box.margin.height = box.border.height;
    if (!(box.edge_flags & BOXE_NO_MARGINS)) box.margin.height += style.margin_top + style.margin_bottom;
    parent.collapse_bottom = box.collapse_bottom;
  }
  // 2. The border object takes the border box.
  if (!measuring_pass && box.b_ox >= 1) {
    ro_border_s border{};
    border.size = RO_BORDER_SIZE;
    int result = get_object(box.b_ox, &border);
    if (result < 0) return result;
    // The border object was made before the height was known, so its size is filled in only now.
    border.width = box.border.width;
    border.height = box.border.height;
    // A table cell's border carries its row (the first is 1) and column,
    // which the cell's painter and mouse regions read.
    if ((border.border_flags & 0x0F00) == 0x0100) {
      border.border_g[0] = (box.table_words[1] & 0xFFFF) + 1;
      border.border_g[1] = box.table_words[2] & 0xFFFF;
    }
    ra_entry_s area{};
    area.flags = RO_BORDER | ((border.border_flags & 0x8000) ? RA_MARKED_BORDER : 0);
    area.s_page = box.page;
    area.flow_key = box.flow_key;
    area.r_y = border.y;
    area.height = border.height;
    area.a_x = border.x;
    area.a_w = border.width;
    area.z = box.z;
    area.ox = box.b_ox;
    area.s_pos = box.s_x;
    area.s_line = box.s_y;
    area.e_pos = access ? access->parse.item_end_x : box.s_x;
    area.e_line = access ? access->parse.item_end_y : box.s_y;
    int32_t area_index = -1;
    if ((result = ra_put_entry(&area, &area_index)) < 0) return result;
    // The area entry is put first because the border must store the index it receives, and only
    // then is the border written.
    border.ra_index = area_index;
    if ((result = put_object(&border)) < 0) return result;
  }
  // 3. The end position, and the record written back.
  if (!measuring_pass) {
    if (access) {
      box.e_x = access->parse.item_end_x;
      box.e_y = access->parse.item_end_y;
    }
    if (box.ox >= 1) {
      // The record is written after heights and end position are final, because the stack entry is
      // dropped below and later changes would be lost.
      const int result = put_object(&box);
      if (result < 0) return result;
    }
  }
  // 4. and 5. Sizes for the enclosing block.
  const uint32_t row = start_code("TR");
  // Blocks stack, so heights of 1140 and 600 add 1740 to the parent. Children of a table row lie
  // side by side and absolute boxes are out of the flow, so neither adds height here.
  if (block && box.position_mode != 3 && parent.element != row) parent.content.height += box.margin.height;
  // Widths take the largest child, not the sum. This runs in the measuring pass too, so widths
  // reach the parent even when no objects are kept.
  parent.widest = std::max(parent.widest, style.margin_left + style.margin_right + box.widest);
  parent.max_width = std::max(parent.max_width, box.max_width);
  if (block) {
    parent.flags |= box.flags & BOX_HAS_TEXT;
    if (box.flags & BOX_HEIGHT) parent.flags |= BOX_CHILD_HEIGHT;
  }
  (void)below;
  // 6. Gone from the stack.
  box.element = 0;
  --box_depth;
  box_stack.resize(static_cast<size_t>(box_depth) + 1);
  return 0;
}

int compose::close_non_blocks_above(int found) {
  (void)found;
  const int parent = compose_find_parent_box();
  // These boxes leave without box_pop: their records get an end position and are stored, but no
  // height or width is added to the parent. The nearest block itself stays open.
  while (box_depth > parent && box_depth > 0) {
    box_state_s& box = top_box();
    if (box.box_flags & BOXF_BREAK_AFTER_REQUESTED) pending_break = true;
    if (!measuring_pass && access) {
      box.e_x = access->parse.item_end_x;
      box.e_y = access->parse.item_end_y;
    }
    if (!measuring_pass && box.ox >= 1) {
      const int result = put_object(&box);
      if (result < 0) return result;
    }
    box.element = 0;
    --box_depth;
    box_stack.resize(static_cast<size_t>(box_depth) + 1);
  }
  if (parent >= 0) box_stack[static_cast<size_t>(parent)].flags |= BOX_INLINE_CLOSED;
  if (top_box().box_flags & BOXF_BREAK_AFTER_REQUESTED) pending_break = true;
  return 0;
}

int compose::box_close_to(uint32_t element, uint32_t mode) {
  // 1. and 2. The nearest box of the element.
  if (box_depth <= 0 || box_depth <= table_base_depth) return 0;
  // Only the low 16 bits of the given code are kept and tagged as a start, so 0x20000012 would
  // match an open box with 0x10000012. Anonymous codes are compared unchanged.
  const uint32_t start = BOX_START_TAG | (element & BOX_CODE_MASK);
  const bool anonymous = is_anonymous(element);
  int found = -1;
  // The search runs from the top down and leaves out the root, so of two nested boxes of the same
  // element the inner one is closed.
  for (int32_t at = box_depth; at > 0 && found < 0; --at) {
    const uint32_t code = box_stack[static_cast<size_t>(at)].element;
    if (anonymous ? code == element : code == start) found = at;
  }
  if (found < 0) return 0;
  // The code is copied because box_pop clears the element of an entry as it goes.
  const uint32_t wanted = box_stack[static_cast<size_t>(found)].element;
  // 3. Only the top box.
  if ((mode & 0x1) == 0) {
    if (found != box_depth) return NOT_ON_TOP;
    return box_pop();
  }
  // 4. The inline boxes above the nearest block close with it.
  int result = 0;
  if (found < box_depth && (top_box().box_flags & BOXF_BLOCK) == 0) {
    if ((result = close_non_blocks_above(found)) < 0) return result;
  }
  // 5. Blocks in a centred or right-aligned parent move.
  if (found <= box_depth) {
    box_state_s& box = box_stack[static_cast<size_t>(found)];
    if ((box.box_flags & BOXF_BLOCK) && found > 0) {
      int32_t at = found - 1;
      while (at > 0 && (box_stack[static_cast<size_t>(at)].box_flags & BOXF_BLOCK) == 0) --at;
      const box_state_s& enclosing = box_stack[static_cast<size_t>(at)];
      // In an enclosing width of 6000 a box of 4000 leaves 2000: alignment 3 moves it by 1000,
      // alignment 2 by 2000. A box that fills or exceeds the width stays put.
      const int32_t room = enclosing.content.width - box.margin.width;
      if (room > 0 && (enclosing.block_align == 2 || enclosing.block_align == 3) && box.ox >= 1) {
        // The move must come before the pop. box_pop stores the box's position and copies the
        // border's x into its area entry, so both then hold the moved place.
        if ((result = box_shift_children(box.ox, enclosing.block_align == 3 ? room / 2 : room)) < 0) return result;
      }
    }
  }
  // 6. Pop down to the element.
  if (top_box().element == wanted) {
    line_finish(&top_box());
    return box_pop();
  }
  const bool closing_table_part = sgml_code::is_display_type_table(box_stack[static_cast<size_t>(found)].display);
  for (int guard = box_depth; guard > 0 && box_depth > table_base_depth; --guard) {
    // This is noted before the pop lowers box_depth. With the box found at 2 and the top at 4, the
    // loop pops 4, 3 and 2 and then ends.
    const bool last = box_depth == found;
    // A table part above a box outside the table is the table layout's to close.
    if (!last && !closing_table_part && sgml_code::is_display_type_table(top_box().display)) break;
    line_finish(&top_box());
    if ((result = box_pop()) < 0) return result;
    if (last || box_depth < found) break;
  }
  return 0;
}

// ---- Moving closed blocks sideways ----

// The border object and render objects of a box move with it.
int compose::shift_box_objects(const box_state_s& box, int32_t delta) {
  int result = 0;
  if (box.b_ox >= 1) {
    ro_border_s border{};
    border.size = RO_BORDER_SIZE;
    if ((result = get_object(box.b_ox, &border)) < 0) return result;
    border.x += delta;
    if ((result = put_object(&border)) < 0) return result;
  }
  // The count bounds the walk by the number of objects, so a chain that leads back into itself
  // still ends.
  for (int32_t ro = box.r_ox, count = 0; ro >= 1 && count <= object_count(); ++count) {
    ro_box_s run{};
    run.size = RO_BOX_SIZE;
    if ((result = get_object(ro, &run)) < 0) return result;
    run.a_x += delta;
    if ((result = put_object(&run)) < 0) return result;
    ro = run.n_ox;
  }
  return 0;
}

int compose::box_shift_children(int32_t ox, int32_t delta) {
  int result = 0;
  // The walk follows n_ox from the given box to the end of the thread. While that box is still
  // open, everything anchored after it lies inside it, so the whole block moves together. Steps
  // are bounded as in shift_box_objects.
  for (int32_t at = ox, steps = 0; at >= 1 && at <= object_count() && steps <= object_count(); ++steps) {
    box_state_s* open_box = nullptr;
    // A reserved index has no stored record yet, so its box must still be on the stack and is
    // changed there. If it is not found, the walk ends without an error.
    if (index_entry(at).state == OX_RESERVED) {
      for (int32_t i = box_depth; i >= 0 && !open_box; --i)
        if (box_stack[static_cast<size_t>(i)].ox == at) open_box = &box_stack[static_cast<size_t>(i)];
      if (!open_box) return 0;
    }
    box_state_s stored{};
    stored.size = BOX_STATE_SIZE;
    if (!open_box && (result = get_object(at, &stored)) < 0) return result;
    box_state_s& box = open_box ? *open_box : stored;
    box.margin.x += delta;
    box.border.x += delta;
    box.content.x += delta;
    box.line_x += delta;
    // Only closed boxes are written back here; an open one is stored with its new position when it
    // closes.
    if (!open_box && (result = put_object(&box)) < 0) return result;
    if ((result = shift_box_objects(box, delta)) < 0) return result;
    at = box.n_ox;
  }
  return 0;
}
