// The Word path's main loop: walks a Word-saved body element by element and
// hands blocks, lists, rules, images, tables and divisions to their
// translations, keeping the bordered divisions it opened balanced.
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/exchange/hth_capture_detail.h"
#include "FrameWork/Translate/exchange/html_to_html.h"

using namespace hth_detail;

namespace {

bool hth_word_loop_severe(int result) { return static_cast<uint32_t>(result) >= 0xC0000000u; }

// The bordered divisions opened in the output, innermost last.
constexpr int HTH_DIVISION_STACK = 31;
struct hth_division_stack_s {
  unsigned char entries[HTH_DIVISION_STACK] = {};
  int depth = 0;
  int overflow = 0;  // divisions past the deepest nesting kept, never opened
};

}  // namespace

// OL and UL start and end tags, cleaned and written on their own.
int html_to_html::word_list_tag(sgml_access* source, xStringPool* pool) {
  sgml_element* element = &source->element;
  if (!sgml_element::is_close_tag(element->data.element)) {
    delete_mso_parameters(&element->data);
    element->normalize_attribute_context();
    element->normalize_errors();
    element->normalize_to_css(0);
    delete_script_parameters(&element->data);
    optimize_css_parameters(&element->data, 0, nullptr);
    if (options.default_font_name[0] && options.default_font_name[0] != '(') {
      const uint32_t family = hth_property_token(source->get_dtd(), "font-family");
      if (family) element->set_parameter(family, options.default_font_name);
    }
  }
  char tag[HTH_LINE_BUFFER];
  if (element->element_to_string(tag, sizeof tag) < 0) return 0;
  tag[sizeof tag - 1] = 0;
  // Straight into the output, not through the element pool: a table cell's
  // block loop collects its output in that pool, which a copy of the pool
  // into itself would grow without end.
  const int written = write_buffer(tag, 1, pool);
  (void)written;  // a failed write ends the copy silently
  return 0;
}

int html_to_html::ms_word_block_loop(sgml_access* source, xStringPool* pool) {
  if (!source) source = &access;
  if (!work_access.get_dtd()) work_access.set_dtd(source->get_dtd());
  // 1. A fresh run.
  text_pending = 0;
  hth_division_stack_s stack;
  bool span_known = false;
  sgml_parse_state_s span_start{};
  ++word_loop_depth;
  struct depth_guard {
    int32_t* depth;
    ~depth_guard() { --*depth; }
  } guard{&word_loop_depth};
  char* item = source->get_item_buffer();
  const int size = source->get_item_buffer_size();
  const uint32_t t_br = hth_token(source, "BR"), t_div = hth_token(source, "DIV"), t_hr = hth_token(source, "HR");
  const uint32_t t_img = hth_token(source, "IMG"), t_li = hth_token(source, "LI"), t_ol = hth_token(source, "OL");
  const uint32_t t_ul = hth_token(source, "UL"), t_p = hth_token(source, "P"), t_pre = hth_token(source, "PRE");
  const uint32_t t_span = hth_token(source, "SPAN"), t_table = hth_token(source, "TABLE");
  const uint32_t t_script = hth_token(source, "SCRIPT"), t_style = hth_token(source, "STYLE");
  auto start_of = [](uint32_t token) { return (token & 0x0FFFFFFFu) | 0x10000000u; };
  auto close_divisions = [&]() {
    while (stack.depth > 0) {
      if (stack.entries[--stack.depth]) {
        put_text("</DIV>", 6, pool);
        put_line_end(pool);
        put_line_end(pool);
      }
    }
  };
  int result = 0;
  for (;;) {
    // 2. A block split at a soft page break: the break, then its start tag
    // again, so that its text goes on after the break.
    if (page_break_pending) {
      page_break_pending = 0;
      result = process_page_break(nullptr, pool);
      if (result < 0) return result;
      const char* again = page_break_pool.get_pool_size() > 0 ? page_break_pool.get_string_pointer(0) : nullptr;
      if (again && *again) inject_text(source, again);
    }
    sgml_parse_state_s before{};
    source->parse.save_position(&before);
    // 3. The next token.
    const int read = source->parse.next_item(item, size);
    if (read < 0) {
      if (read == ERROR_EOD || !hth_word_loop_severe(read)) close_divisions();
      return read;
    }
    if (read != 0) {
      close_divisions();
      return ERROR_EOD;
    }
    const int type = source->parse.item_type;
    if (type == SPI_TYPE_SPACE) {
      text_pending = 1;
      continue;
    }
    if (type != SPI_TYPE_TAG) {
      // 6. Loose text: a paragraph from the span it started in.
      source->parse.restore_position(span_known ? &span_start : &before);
      span_known = false;
      source->element.reset(t_p);
      result = process_general_block(0, source, pool);
      pending_table_align = 0;
      ++block_count;
    } else {
      const uint32_t token = source->element.data.element;
      const bool closing = sgml_element::is_close_tag(token);
      const uint32_t start = start_of(token);
      char name[DTD_NAME_BUFFER] = {};
      hth_element_name(source, token, name);
      const bool heading = !closing && name[0] == 'H' && name[1] >= '1' && name[1] <= '6' && !name[2];
      if (std::strncmp(item, "<!--", 4) == 0) {
        if (std::strstr(item, "Field:")) result = process_sgml_field(source, pool);
        if (result == ERROR_EOD) result = 0;
      } else if (token == 0 || (token & 0xF0000000u) == 0x40000000u || item[1] == '!' || item[1] == '?') {
        span_known = false;
      } else if (start == t_br && !closing) {
        result = process_break(source, pool);
        span_known = false;
      } else if (start == t_div && !closing) {
        hth_ms_division_s division{};
        result = get_ms_division_properties(&division, source, pool);
        // A rule or a comment took the division's content with it.
        const bool consumed = result >= 0 && ((division.kind == HTH_DIV_PARA_BORDER && division.rule) ||
                                              division.kind == HTH_DIV_COMMENT);
        const bool full = stack.depth >= HTH_DIVISION_STACK;
        int opened = 0;
        if (result >= 0 && division.kind == HTH_DIV_PARA_BORDER && !(full && !division.rule)) {
          opened = write_division_border(&division, pool, source);
          if (opened < 0) result = opened;
        } else if (result >= 0 && division.kind == HTH_DIV_TABLE_ALIGN) {
          pending_table_align = division.align;
        }
        if (result >= 0 && !consumed) {
          if (full) ++stack.overflow;
          else stack.entries[stack.depth++] = opened == 1 ? 1 : 0;
        }
        ++block_count;
      } else if (start == t_div && closing) {
        if (stack.overflow > 0) {
          --stack.overflow;
        } else if (stack.depth > 0 && stack.entries[--stack.depth]) {
          result = put_text("</DIV>", 6, pool);
          if (result >= 0) result = put_line_end(pool);
          if (result >= 0) result = put_line_end(pool);
        }
      } else if (heading) {
        heading_flag = 1;
        result = process_general_block(0, source, pool);
        heading_flag = 0;
        ++block_count;
      } else if (start == t_hr && !closing) {
        result = general_rule(source, pool);
        ++block_count;
        text_pending = 0;
      } else if (start == t_img && !closing) {
        source->parse.restore_position(&before);
        source->element.reset(t_p);
        result = process_general_block(t_p, source, pool);
        pending_table_align = 0;
        ++block_count;
      } else if (start == t_li && !closing) {
        result = process_general_block(t_li, source, pool);
        pending_table_align = 0;
        ++block_count;
      } else if (start == t_ol || start == t_ul) {
        result = word_list_tag(source, pool);
        pending_table_align = 0;
        ++block_count;
      } else if ((start == t_p || start == t_pre) && !closing) {
        result = process_general_block(0, source, pool);
        pending_table_align = 0;
        ++block_count;
      } else if (start == t_span && !closing) {
        span_known = true;
        span_start = before;
      } else if (start == t_table && !closing) {
        if (table_depth > 0) {
          // A table inside a cell's blocks is read as blocks.
          log_error(7082);
        } else {
          result = process_table(source, pool);
        }
        pending_table_align = 0;
        ++block_count;
      } else if ((start == t_script || start == t_style) && !closing) {
        // Scripts and style sheets have no place in the body's text.
        result = skip_to_end_tag(source, token, nullptr);
        if (result == ERROR_EOD) result = 0;
        span_known = false;
      } else {
        span_known = false;
      }
    }
    // 8. Errors.
    if (result < 0) {
      if (hth_word_loop_severe(result) || (result & HTH_DESTINATION_ERROR) == HTH_DESTINATION_ERROR) return result;
      close_divisions();
      return 0;
    }
  }
}
