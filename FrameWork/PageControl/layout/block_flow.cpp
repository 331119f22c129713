// Block flow over the box stack: inline boxes, blocks and the anonymous
// blocks that hold text beside child blocks, the plain-text box, the
// border objects of blocks, the start of lines and the end of a section.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_measure.h"

namespace {

constexpr int TEXT_INTO_PARENT = static_cast<int>(0x80000000u);
constexpr uint32_t FLOW_START_TAG = 0x10000000u;
constexpr uint32_t FLOW_CODE_MASK = 0x0000FFFFu;
// The plain-text box: 9pt Lucida Console in #800000.
constexpr int32_t PLAIN_TEXT_SIZE = static_cast<int32_t>(0x80000384u);
constexpr uint32_t PLAIN_TEXT_COLOR = 0x00000080u;
// Border object flags.
constexpr int32_t BORDER_CELL = 256, BORDER_DIV = 512, BORDER_LIST = 768;
constexpr int32_t BORDER_BREAK_BEFORE = 0x1000, BORDER_BREAK_AFTER = 0x2000, BORDER_BREAK_SIDE = 0x4000;
constexpr int32_t BORDER_NOTHING_DRAWN = 0x8000;
constexpr uint8_t BORDER_SOLID = 5;

bool flow_anonymous(uint32_t element) { return element == BOX_ANONYMOUS_BLOCK || element == BOX_PLAIN_TEXT; }

}  // namespace

// ---- Lines of a box (their runs are the text layout's) ----

int compose::line_start(bool continuation, box_state_s* box) {
  if (!box) return ERROR_PARAMETER;
  if (box->state == 0) {
    box->type = BOX_TYPE_BOX;
    box->state = BOX_PUSHED;
  }
  // The floats of the box's flow at the line's y limit it on both sides.
  const int32_t y = box->content.y + box->content.height;
  int32_t left = 0, right = -1;
  float_left_edge(box->flow_key, y, &left);
  float_right_edge(box->flow_key, y, &right);
  const int64_t content_right = static_cast<int64_t>(box->content.x) + box->content.width;
  const int64_t right_limit = right >= 0 ? std::min<int64_t>(right, content_right) : content_right;
  const int32_t start = left > 0 ? std::max(box->content.x, box->border.x + left) : box->content.x;
  if (continuation) {
    if (!measuring_pass) ++box->line_count;
    box->line_x = start;
  } else {
    box->line_x = start + box->text_indent;
    box->line_count = 0;
    box->line_sequence = 0;
  }
  box->line_y = box->content.height;
  box->line_available = static_cast<int32_t>(std::clamp<int64_t>(right_limit - box->line_x, 0, INT32_MAX));
  box->line_used = box->line_word = 0;
  box->line_state = 0;
  box->flags &= ~(BOX_BREAK_PENDING | BOX_LINE_OPEN);
  box->line_height = 0;
  return 0;
}

int compose::line_finish(box_state_s* box) {
  if (!box) return ERROR_PARAMETER;
  int result = 0;
  const bool on_stack = !box_stack.empty() && box >= &box_stack[0] && box <= &box_stack[static_cast<size_t>(box_depth)];
  if (on_stack && box - &box_stack[0] == line_box && !line_runs.empty()) {
    result = line_finish(LINE_END_OTHER);
    if (result == ERROR_EOD) result = 0;
  } else if (box->flags & BOX_LINE_OPEN) {
    // A line given a height without runs (a caller measuring text of its
    // own) still takes its room.
    box->content.height += std::max(box->line_height, 0);
  }
  box->flags &= ~BOX_LINE_OPEN;
  box->line_height = 0;
  return result;
}

// ---- Inline boxes ----

int compose::inline_open(uint32_t attribute_flags) {
  constexpr uint32_t NO_ANONYMOUS_BLOCK = 0x10000;
  int result = 0;
  if ((attribute_flags & NO_ANONYMOUS_BLOCK) == 0) {
    result = ensure_anonymous_block();
    if (IsSevere(result)) return result;
  }
  const int parent = compose_find_parent_box();
  if (parent < 0) return ERROR_CONDITION;
  // A nested inline box takes the background of the inline box it is in.
  const box_state_s& below = top_box();
  if (below.display == 6 && current_props.background_color == CSS_PROPS_NO_COLOR)
    current_props.background_color = style_cache[static_cast<size_t>(below.style)].background_color;
  if (current_props.display == 4) current_props.display = 0;
  const box_state_s& block = box_stack[static_cast<size_t>(parent)];
  if ((result = box_push(0, block.content.x, block.content.y + block.content.height, block.content.width)) < 0)
    return result;
  top_box().p_ox = box_stack[static_cast<size_t>(parent)].ox;
  if ((result = box_anchor()) < 0) return result;
  top_box().p_ox = box_stack[static_cast<size_t>(parent)].ox;
  top_box().attribute_flags |= static_cast<uint8_t>(attribute_flags & 0xFF);
  return 0;
}

int compose::inline_close(uint32_t element) {
  const int parent = compose_find_parent_box();
  if (parent < 0) return ERROR_CONDITION;
  const int result = box_close_to(element, 0x2);
  if (IsSevere(result)) return result;
  if (result < 0) box_stack[static_cast<size_t>(compose_find_parent_box())].flags |= BOX_INLINE_CLOSED;
  return result;
}

// ---- Anonymous blocks ----

int compose::ensure_anonymous_block() {
  if (measuring_pass) return TEXT_INTO_PARENT;
  const int parent = compose_find_parent_box();
  if (parent < 0) return ERROR_CONDITION;
  // The root is no part of the box thread: what holds text in it is an
  // anonymous block.
  if (parent == 0) return block_open(BOX_ANONYMOUS_BLOCK);
  const box_state_s& block = box_stack[static_cast<size_t>(parent)];
  const bool soft = (block.box_flags & BOXF_SOFT) != 0 || flow_anonymous(block.element);
  if ((block.state == BOX_ANCHORED && soft) ||
      ((block.flags & BOX_CONTAINER) && (block.flags & BOX_HAS_CHILD_BLOCKS) == 0))
    return TEXT_INTO_PARENT;
  return block_open(BOX_ANONYMOUS_BLOCK);
}

int compose::close_anonymous_block() {
  const int parent = compose_find_parent_box();
  if (parent <= 0) return 0;
  box_state_s& block = box_stack[static_cast<size_t>(parent)];
  const bool anonymous = flow_anonymous(block.element);
  if ((block.box_flags & BOXF_SOFT) || anonymous) {
    if (!anonymous) block.flags |= BOX_CLOSED_BY_FOLLOWER;
    return block_close(block.element, 1);
  }
  line_finish(&block);
  return 0;
}

// ---- Blocks ----

int compose::block_open(uint32_t element, uint8_t alignment) {
  // 1. A soft or anonymous block ends where another begins.
  int result = close_anonymous_block();
  if (IsSevere(result)) return result;
  int parent = compose_find_parent_box();
  if (parent < 0) parent = box_depth;
  // 2. The plain-text box, or the parent's alignment for an anonymous block.
  const bool anonymous = element == BOX_ANONYMOUS_BLOCK;
  const uint32_t current = access ? access->element.data.element : 0;
  const uint32_t top_element = top_box().element;
  if (anonymous && box_depth == 0 && (options & COMPOSE_PLAIN_TEXT) && current != start_code("BR") &&
      (top_element == 0 || top_element == start_code("BODY"))) {
    css::css_props_init(&current_props);
    std::snprintf(current_props.font_family, sizeof current_props.font_family, "%s", "Lucida Console");
    current_props.font_size = PLAIN_TEXT_SIZE;
    current_props.color = PLAIN_TEXT_COLOR;
    current_props.text_align = 1;
    element = BOX_PLAIN_TEXT;
  } else if (anonymous) {
    current_props.text_align = box_stack[static_cast<size_t>(parent)].text_align;
  }
  // 4. A fixed width widens the parent's content.
  const uint32_t unit = static_cast<uint32_t>(current_props.width) & xString::PT_MASK;
  if (!flow_anonymous(element) && current_props.width != CSS_PROPS_NO_MEASURE && unit != xString::PT_KEYWORD &&
      unit != xString::PT_PERCENT && unit != xString::PT_STRING) {
    const uint32_t code = element ? element : current;
    if (code != start_code("TD") && code != start_code("TH")) {
      int width = 0;
      if (xString::pv_to_twips(static_cast<uint32_t>(current_props.width), &width) == 0) {
        box_state_s& p = box_stack[static_cast<size_t>(parent)];
        p.max_width = std::max(p.max_width, width);
        p.widest = std::max(p.widest, width);
      }
    }
  }
  // 5. The box below the parent's content.
  const box_state_s& p = box_stack[static_cast<size_t>(parent)];
  if ((result = box_push(element, p.content.x, p.content.y + p.content.height, p.content.width)) < 0) return result;
  // 6. and 7. Anchored, with its border object and first line.
  if ((result = box_anchor()) < 0) return result;
  if (!flow_anonymous(top_box().element) && !measuring_pass && (result = block_object_create()) < 0) return result;
  if ((result = line_start(false, &top_box())) < 0) return result;
  if (alignment) top_box().block_align = alignment;
  return 0;
}

int compose::block_close(uint32_t element, int mode) {
  const int parent = compose_find_parent_box();
  if (parent <= 0) return 0;
  // An end tag whose block is no longer open (closed by a block that
  // followed it) closes nothing.
  if (element && !flow_anonymous(element)) {
    const uint32_t start = FLOW_START_TAG | (element & FLOW_CODE_MASK);
    bool open_box = false;
    for (int32_t at = box_depth; at > 0 && !open_box; --at) open_box = box_stack[static_cast<size_t>(at)].element == start;
    if (!open_box) return 0;
  }
  box_state_s& block = box_stack[static_cast<size_t>(parent)];
  if (block.state != BOX_ANCHORED) return 0;
  // 1. to 3. Its last line ends.
  line_finish(&block);
  const bool empty = block.content.height == 0 && (block.flags & (BOX_HAS_TEXT | BOX_HAS_CHILD_BLOCKS)) == 0;
  const style_cache_s& style = style_cache[static_cast<size_t>(block.style)];
  const int32_t extras = style.margin_left + style.margin_right + style.border_width_left +
                         style.border_width_right + style.padding_left + style.padding_right;
  const uint32_t wanted = element ? element : block.element;
  (void)mode;
  // 4. Closed, and counted by its parent.
  int result = box_close_to(wanted, 0x1);
  if (IsSevere(result)) return result;
  const int enclosing = compose_find_parent_box();
  if (enclosing < 0) return 0;
  box_state_s& up = box_stack[static_cast<size_t>(enclosing)];
  ++up.child_blocks;
  up.flags |= BOX_HAS_CHILD_BLOCKS;
  // 5. The extents reached.
  if (!measuring_pass) {
    composed_height = std::max(composed_height, up.content.y + up.content.height);
    composed_width = std::max(composed_width, up.margin.x + extras + up.max_width);
  }
  // 6. The parent's next line.
  line_start(true, &up);
  if (empty) {
    up.edge_flags |= BOXE_FIRST_LINE;
    up.collapse_top = up.collapse_bottom = 0;
  }
  return 0;
}

int compose::block_close_eof() {
  int result = 0;
  // Nothing composed yet: one anonymous block with an empty line, at the
  // document's last character (unstamped when the document has none).
  if (first_block_ox < 0) {
    unstamped_anchor = true;
    if (access && document) {
      for (int32_t line = document->get_total_lines() - 1; line >= 0; --line) {
        int size = 0, attribute_count = 0;
        if (document->get_native_data_size(line, &size, &attribute_count) < 0 || size <= 0) continue;
        access->parse.item_start_x = access->parse.item_end_x = size - 1;
        access->parse.item_start_y = access->parse.item_end_y = line;
        unstamped_anchor = false;
        break;
      }
    }
    result = block_open(BOX_ANONYMOUS_BLOCK);
    unstamped_anchor = false;
    if (result < 0) return result;
    line_finish(&top_box());
  }
  // Every open box closes as if its end tag had come.
  const int32_t limit = box_depth;
  for (int32_t turns = 0; box_depth > 0; ++turns) {
    if (turns > limit) {
      mb::internal("block_close_eof", 1, ERROR_CONDITION);
      return ERROR_CONDITION;
    }
    box_state_s& box = top_box();
    if (!flow_anonymous(box.element)) box.flags |= BOX_CLOSED_BY_FOLLOWER;
    if (box.box_flags & BOXF_BLOCK) {
      if ((result = block_close(box.element, 2)) < 0) return result;
    } else if ((result = box_pop()) < 0) {
      return result;
    }
  }
  // The root is written back at the end of a full compose.
  box_state_s& root = box_stack[0];
  line_finish(&root);
  if (access) {
    root.e_x = access->parse.item_end_x;
    root.e_y = access->parse.item_end_y;
  }
  if ((options & COMPOSE_INCREMENTAL) == 0 && root.ox >= 1 && !measuring_pass) {
    root.border.height = root.margin.height = root.content.height;
    if ((result = put_object(&root)) < 0) return result;
  }
  root_box = root;
  return 0;
}

// ---- Border objects ----

int compose::block_object_create() {
  box_state_s& box = top_box();
  box.b_ox = -1;
  const style_cache_s& style = style_cache[static_cast<size_t>(box.style)];
  const bool painted = style.background_color != CSS_PROPS_NO_COLOR || (style.background_flags & BG_IMAGE) ||
                       style.border_top.style || style.border_right.style || style.border_bottom.style ||
                       style.border_left.style;
  int32_t flags = 0;
  const uint32_t element = box.element;
  if (element == start_code("TD") || element == start_code("TH")) flags |= BORDER_CELL;
  else if (element == start_code("DIV")) flags |= BORDER_DIV;
  else if (element == start_code("UL") || element == start_code("OL") || element == start_code("DL") ||
           element == start_code("DIR") || element == start_code("MENU"))
    flags |= BORDER_LIST;
  const bool breaks = (box.box_flags & (BOXF_BREAK_BEFORE | BOXF_BREAK_AFTER | BOXF_BREAK_SIDE)) != 0;
  if (!painted && box.table_level == 0 && !breaks && flags == 0) return 0;
  if (pagination_mode && !painted) flags |= BORDER_NOTHING_DRAWN;
  if (box.box_flags & BOXF_BREAK_BEFORE) flags |= BORDER_BREAK_BEFORE;
  if (box.box_flags & BOXF_BREAK_AFTER) flags |= BORDER_BREAK_AFTER;
  if (box.box_flags & BOXF_BREAK_SIDE) flags |= BORDER_BREAK_SIDE;
  ro_border_s border{};
  border.size = RO_BORDER_SIZE;
  border.type = RO_BORDER;
  border.p_ox = box.ox;
  border.ra_index = -1;
  border.border_flags = flags;
  border.y = box.border.y;
  border.x = box.border.x;
  border.width = box.border.width;
  border.height = box.border.height;
  border.style = box.style;
  border.flow_key = box.flow_key;
  border.border_e = box.attribute_flags;
  border.s_pos = box.s_x;
  border.s_line = box.s_y;
  border.e_pos = box.s_x;
  border.e_line = box.s_y;
  const int result = insert_object(&border);
  if (result < 0) return result;
  box.b_ox = border.ox;
  return 0;
}

// ---- The HTML BORDER attribute ----

int compose::border_attribute(uint32_t value, css_props_s* props, uint32_t color) {
  if (!props) return ERROR_PARAMETER;
  int pixels = 0;
  const uint32_t unit = value & xString::PT_MASK;
  const bool converted = unit != xString::PT_KEYWORD && unit != xString::PT_STRING &&
                         xString::pv_to_pixels(value, &pixels) == 0;
  if (converted && pixels != 0) {
    if (unit != xString::PT_INT) return 0;
    for (css_props_side_s* side : {&props->border_top, &props->border_right, &props->border_bottom, &props->border_left}) {
      if (side->color != CSS_PROPS_NO_COLOR || side->style != 0 || side->width != CSS_PROPS_NO_MEASURE) continue;
      side->color = color;
      side->style = BORDER_SOLID;
      side->width = static_cast<int32_t>(xString::PT_INT | static_cast<uint32_t>(pixels * 100));
    }
    return 0;
  }
  for (css_props_side_s* side : {&props->border_top, &props->border_right, &props->border_bottom, &props->border_left}) {
    side->side_text[0] = 0;
    side->color = CSS_PROPS_NO_COLOR;
    side->style = 0;
    side->width = CSS_PROPS_NO_MEASURE;
  }
  return 0;
}
