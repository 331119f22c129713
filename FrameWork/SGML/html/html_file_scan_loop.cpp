// The context scanner's scan loop: items read over the range, text runs
// pushed and merged, tags handed to the element step, the end of the range
// checked for a cut tag or entity; and the properties an entry draws from
// the entry below it.
#include <cstring>
#include <memory>
#include <new>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/core/progress_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

// Items longer than this are cut by the tokenizer (the cut is reported in
// the item's result bits); tags of that length do not occur in practice.
constexpr int item_buffer_bytes = 0x40000;

// The last item read, kept for the end-of-range test: the tokenizer resets
// its item fields when it reports the end.
struct last_item_s {
  int type = -1;
  int end_x = 0, end_y = 0;
};

}  // namespace

int html_file_scan::scan_section(int x1, int y1, int x2, int y2) {
  range_start_x = x1;
  range_start_y = y1;
  range_end_x = x2;
  range_end_y = y2;
  return 0;
}

int html_file_scan::scan_section(const edit_area_s* area) {
  if (!area) return ERROR_PARAMETER;
  scan_section(area->start_x, area->start_y, area->end_x, area->end_y);
  return scan_section();
}

int html_file_scan::scan_section() {
  if (!document || !access) return refuse("html_file_scan::scan_section", 1, ERROR_PARAMETER);
  if (const int rc = prepare_scan(); rc < 0) return rc;
  return read_items();
}

// Steps 2 to 5: pools, the string pool's "--", an empty stack, the
// tokenizer on the range with comments read whole.
int html_file_scan::prepare_scan() {
  struct wanted_s {
    uint32_t bits;
    mem_object* pool;
    const char* tag;
  };
  const wanted_s wanted[] = {{HFS_COLLECT_NAMES, &name_pool, "nsm"},
                             {HFS_COLLECT_CLASSES, &class_pool, "ccm"},
                             {HFS_COLLECT_OBJECTS, &object_pool, "orm"}};
  for (const wanted_s& w : wanted) {
    if (!(scan_flags & w.bits) || w.pool->is_allocated()) continue;
    if (const int rc = w.pool->alloc(sizeof(cfs_name_s), w.tag, "html_file_scan", 0); rc < 0) return rc;
  }
  if (!strings.is_data_available()) {
    char* first = nullptr;
    if (const int rc = strings.put_string("--", -1, &first); rc < 0) return rc;
  }
  if (const int rc = stack_set_position(0); rc < 0) return rc;
  p_end_passed_tables = false;
  try {
    if (!item) {
      item.reset(new char[item_buffer_bytes]);
      item[0] = 0;
      item_size = item_buffer_bytes;
    }
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  sgml_parse& p = access->parse;
  if (p.get_mapped_data() != document) {
    if (const int rc = access->setup(document, -1, -1, -1, -1); rc < 0) return rc;
  }
  if (const int rc = p.set_data_range(range_start_x, range_start_y, range_end_x, range_end_y); rc < 0) return rc;
  if (const int rc = p.set_parse_position(range_start_x, range_start_y); rc < 0) return rc;
  p.set_comment_mode(2);
  return 0;
}

// Step 6: the items of the range.
int html_file_scan::read_items() {
  sgml_parse& p = access->parse;
  last_item_s last;
  while (true) {
    const int rc = p.next_item(item.get(), item_size);
    if (IsSevere(rc)) return rc;
    if (rc < 0) {
      if (last.type == SPI_TYPE_SPACE || last.type == SPI_TYPE_TEXT || last.type < 0) return 0;
      const bool beyond = last.end_y > range_end_y || (last.end_y == range_end_y && last.end_x > range_end_x);
      if (beyond) scan_flags |= last.type == SPI_TYPE_CHAR ? HFS_ENDS_IN_ENTITY : HFS_ENDS_IN_TAG;
      return 0;
    }
    last = {p.item_type, p.item_end_x, p.item_end_y};
    if (progress_mode == 1) count_progress();
    switch (p.item_type) {
      case SPI_TYPE_SPACE:
        break;
      case SPI_TYPE_TAG:
        if (const int step = process_element(); step < 0) return step;
        break;
      default:
        if (const int pushed = push_text_run(); pushed < 0) return pushed;
        break;
    }
  }
}

void html_file_scan::count_progress() {
  if (!progress_window || progress_total < 100) return;
  progress_count += access->parse.item_length;
  const int percent = progress_count / (progress_total / 100);
  if (percent == progress_last) return;
  progress_last = percent;
  progress_seam::update(progress_window, percent);
}

// A word or an entity: runs merge; otherwise a text run is pushed and the
// entries below it learn that they hold text.
int html_file_scan::push_text_run() {
  const cfs_stack_s* on_top = top();
  if (on_top && on_top->element_token == CFS_TEXT_TOKEN && (on_top->e_type & CFS_KIND_MASK) == CFS_TEXT) return 0;
  cfs_stack_s* run = work_entry();
  if (!run) return ERROR_MEMORY;
  clear_entry(run);
  const sgml_parse& p = access->parse;
  run->element_token = CFS_TEXT_TOKEN;
  run->e_type = CFS_TEXT;
  run->s_x = p.item_start_x;
  run->s_y = p.item_start_y;
  run->e_x = p.item_end_x;
  run->e_y = p.item_end_y;
  if (on_top) {
    run->t_no = on_top->t_no;
    run->t_tl = on_top->t_tl;
    run->t_r_no = on_top->t_r_no;
    run->t_c_no = on_top->t_c_no;
    run->t_c_pos = on_top->t_c_pos;
    run->t_c_span = on_top->t_c_span;
  }
  if (with_properties()) pull_css_stack_data(run);
  if (const int rc = stack_push(run); rc < 0) return rc;
  cfs_stack_s* entries = stack_entry(0);
  const int count = stack_count();
  bool block_marked = false, any_marked = false;
  for (int i = count - 1; i >= 0 && !(block_marked && any_marked); --i) {
    cfs_stack_s& e = entries[i];
    if (!block_marked && (e.e_type & (0x20000u | 0x40000u))) {
      e.e_type |= CFS_HAS_PCDATA;
      block_marked = true;
    }
    if (!any_marked && (e.e_type & 0xFF0000u)) {
      e.e_type |= CFS_HAS_PCDATA;
      any_marked = true;
    }
  }
  mark_content();
  return 0;
}

// Text or an object met: every entry of a nonzero kind holds content.
void html_file_scan::mark_content() {
  cfs_stack_s* entries = stack_entry(0);
  for (int i = 0; i < stack_count(); ++i)
    if (entries[i].e_type & CFS_KIND_MASK) entries[i].e_type |= CFS_HAS_CONTENT;
}

int html_file_scan::pull_css_stack_data(cfs_stack_s* entry) {
  if (!entry) return ERROR_PARAMETER;
  const cfs_stack_s* on_top = top();
  if (on_top)
    std::memcpy(&entry->props, &on_top->props, sizeof(css_props_s));
  else
    css::css_props_init(&entry->props);
  css_props_s& r = entry->props;
  // Box, position, break, alignment and list properties are not inherited.
  for (int32_t* m : {&r.margin_top, &r.margin_right, &r.margin_bottom, &r.margin_left, &r.padding_top,
                     &r.padding_right, &r.padding_bottom, &r.padding_left, &r.top, &r.bottom, &r.left, &r.right,
                     &r.width, &r.height, &r.text_indent})
    *m = CSS_PROPS_NO_MEASURE;
  for (css_props_side_s* side : {&r.border_top, &r.border_right, &r.border_bottom, &r.border_left})
    side->color = CSS_PROPS_NO_COLOR;
  for (uint8_t* b : {&r.float_mode, &r.position, &r.clear, &r.break_before, &r.break_after, &r.break_inside,
                     &r.page_break_before, &r.page_break_after, &r.page_break_inside, &r.text_align,
                     &r.list_style_type, &r.list_style_position})
    *b = 0;
  r.list_style_image[0] = 0;
  return 0;
}

int html_file_scan::add_style_data(cfs_stack_s* entry) {
  if (!entry || !access) return ERROR_PARAMETER;
  if (!with_properties()) return 0;
  return css::css_element_to_props(&access->element.data, &entry->props, 0, 1, nullptr);
}
