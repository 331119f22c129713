// Drives a compose object over a whole body as the section compose will:
// every item of the document to the layout's handlers, elements by display
// type (blocks, inline boxes, images, line breaks, tables in their two
// passes), text into lines, and the tables left open closed where the
// section ends. The layout tests, the fuzz targets and the benchmark
// compose through it until the element dispatch composes a section.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/layout/line_records.h"
#include "FrameWork/PageControl/layout/table_records.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/result_codes.h"

namespace compose_test {

class element_driver {
 public:
  explicit element_driver(compose* composing) : object(composing) {}

  // Reads the head and composes the body in a root `width` twips wide;
  // the first severe result stops the compose and is answered.
  int compose_body(int32_t width) {
    object->compose_width = width;
    int result = object->read_document_head();
    if (result < 0) return result;
    object->root_box.content.width = width;
    if ((result = object->start_box_stack()) < 0) return result;
    object->box_stack[0].content.width = width;
    if ((result = object->line_start(false, &object->box_stack[0])) < 0) return result;
    return compose_rest();
  }

  compose* object;
  // Parser items taken (a table's two passes read its items twice).
  long items = 0;
  // Where a severe result came from: "tag", "end tag", "text",
  // "anonymous block", "tables at the end" or "block_close_eof", and the
  // element's start code for a tag.
  const char* failed_where = "";
  uint32_t failed_element = 0;

  uint32_t code(const char* name) const {
    uint32_t token = 0;
    object->access->get_dtd()->element_to_token(name, &token);
    return START | (token & 0xFFFFu);
  }

 private:
  static constexpr uint32_t START = 0x10000000u;
  static constexpr uint32_t END = 0x20000000u;

  int failed(const char* where, uint32_t element, int result) {
    failed_where = where;
    failed_element = element;
    if (std::getenv("CADREL_ELEMENT_DRIVER_REPORT"))
      std::fprintf(stderr, "%s %08X answered %08X\n", where, element, static_cast<unsigned>(result));
    return result;
  }

  int compose_rest() {
    sgml_access* a = object->access.get();
    while (a->parse.next_item(a->get_item_buffer(), a->get_item_buffer_size()) == 0) {
      ++items;
      int result = 0;
      if (a->parse.item_type == SPI_TYPE_TEXT || a->parse.item_type == SPI_TYPE_SPACE) {
        if (a->parse.item_type == SPI_TYPE_TEXT && IsSevere(result = object->ensure_anonymous_block()))
          return failed("anonymous block", 0, result);
        if (IsSevere(result = object->compose_text())) return failed("text", 0, result);
        continue;
      }
      if (a->parse.item_type != SPI_TYPE_TAG) continue;
      const uint32_t token = a->element.data.element;
      // Only element tags are dispatched: not a tag the data ends inside,
      // which names no element, nor the other kinds of markup item.
      const uint32_t kind = token & 0xF0000000u;
      if ((token & 0xFFFFu) == 0 || (kind != START && kind != END)) continue;
      const uint32_t start = START | (token & 0xFFFFu);
      if (start == code("BODY") || start == code("HTML") || start == code("SCRIPT") || start == code("STYLE"))
        continue;
      const bool is_end = kind == END;
      if (!is_end) inherited_props(start);
      if (IsSevere(result = dispatch_tag(start, is_end))) return failed(is_end ? "end tag" : "tag", start, result);
    }
    const int ended = object->table_end_of_section();
    if (ended == 1) return compose_rest();
    if (ended < 0) return failed("tables at the end", 0, ended);
    const int closed = object->block_close_eof();
    return closed < 0 ? failed("block_close_eof", 0, closed) : closed;
  }

  // An element's properties: the style it inherits (the top box's; a
  // cell's from its row or table; a block's in an anonymous block from
  // the box below), its palette rule and its STYLE attribute.
  void inherited_props(uint32_t start) {
    int from = object->box_depth;
    const bool cell = start == code("TD") || start == code("TH");
    if (cell || start == code("TR")) {
      while (from > 0 && object->box_stack[static_cast<size_t>(from)].element != code("TABLE") &&
             (!cell || object->box_stack[static_cast<size_t>(from)].element != code("TR")))
        --from;
    } else if (from > 0 && object->box_stack[static_cast<size_t>(from)].element == BOX_ANONYMOUS_BLOCK) {
      --from;
    }
    css::css_props_init(&object->current_props);
    object->props_from_style(&object->current_props,
                             &object->style_entry(object->box_stack[static_cast<size_t>(from)].style), start);
    const int entry = object->find_palette_element(object->access->element.data.element);
    if (entry >= 0) css::css_foldin_props(&object->current_props, &object->palette_entry(entry).props);
    css::css_element_to_props(&object->access->element.data, &object->current_props, 0, 1, nullptr);
  }

  int dispatch_tag(uint32_t start, bool is_end) {
    if (start == code("IMG")) {
      if (is_end) return 0;
      const int placed = object->ensure_anonymous_block();
      return IsSevere(placed) ? placed : object->compose_image();
    }
    if (start == code("BR")) {
      if (is_end) return 0;
      object->line_finish(LINE_END_OTHER);
      const int parent = object->compose_find_parent_box();
      return parent < 0 ? parent : object->line_start(true, &object->box_stack[static_cast<size_t>(parent)]);
    }
    uint8_t display = object->current_props.display;
    if (is_end || display == 0 || display == 4) {
      const int fallback = sgml_code::get_default_display_type(start);
      display = fallback > 0 ? static_cast<uint8_t>(fallback) : 1;
    }
    const bool on = (object->table_mode & TABLE_MODE_ON) != 0;
    const bool scan = (object->table_mode & TABLE_MODE_SCAN) != 0;
    switch (display) {
      case 20:  // columns and row groups make no boxes of their own here
      case 21:
      case 22:
      case 23:
      case 24:
        return 0;
      case 17:
        if (!is_end) return !on || scan ? object->table_scan_start() : object->table_open();
        if (!scan) return object->table_close();
        {
          const int ended = object->table_scan_end();
          if (ended == ERROR_EOD) return 0;
          return ended < 0 ? ended : object->table_begin_layout_pass();
        }
      case 25:
        if (!is_end) return scan ? object->table_row_scan_start() : object->table_row_open();
        return scan ? object->table_row_scan_end() : object->table_row_close();
      case 19:
        if (!is_end) return scan ? object->table_cell_scan_start() : object->table_cell_open();
        return scan ? object->table_cell_scan_end() : object->table_cell_close();
      case 6: return is_end ? object->inline_close(start) : object->inline_open(0);
      default: return is_end ? object->block_close(start, 0) : object->block_open();
    }
  }
};

}  // namespace compose_test
