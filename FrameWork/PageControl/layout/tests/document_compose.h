// A document composed whole, as the section compose will compose it: the
// element dispatch's handlers called by display type for every item of
// the body. The peer and table tests compose their documents through it.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/PageControl/layout/table_records.h"
#include "FrameWork/PageControl/layout/tests/compose_fixture.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/result_codes.h"

namespace compose_test {

constexpr uint32_t DOCUMENT_COMPOSE_START = 0x10000000u;
constexpr uint32_t DOCUMENT_COMPOSE_END = 0x20000000u;

class DocumentCompose : public LayoutFixture {
 protected:
  // Composes the document's body in a root `width` twips wide: every
  // element to its handler by display type, text into lines and tables in
  // their two passes, the tables left open closed where the section ends.
  int compose_document(const std::string& html, int32_t width = 9000) {
    int result = open(html);
    if (result < 0) return result;
    object->compose_width = width;
    if ((result = object->read_document_head()) < 0) return result;
    object->root_box.content.width = width;
    if ((result = object->start_box_stack()) < 0) return result;
    object->box_stack[0].content.width = width;
    if ((result = object->line_start(false, &object->box_stack[0])) < 0) return result;
    return compose_rest();
  }
  int compose_rest() {
    sgml_access* a = object->access.get();
    for (int items = 0; a->parse.next_item(a->get_item_buffer(), a->get_item_buffer_size()) == 0 && items < 100000;
         ++items) {
      int result = 0;
      if (a->parse.item_type == SPI_TYPE_TEXT || a->parse.item_type == SPI_TYPE_SPACE) {
        if (a->parse.item_type == SPI_TYPE_TEXT && IsSevere(result = object->ensure_anonymous_block())) return result;
        if ((result = object->compose_text()) < 0) return result;
        continue;
      }
      if (a->parse.item_type != SPI_TYPE_TAG) continue;
      const uint32_t token = a->element.data.element;
      const uint32_t start = DOCUMENT_COMPOSE_START | (token & 0xFFFFu);
      if (start == code("BODY") || start == code("HTML")) continue;
      const bool is_end = (token & 0xF0000000u) == DOCUMENT_COMPOSE_END;
      if (!is_end) inherited_props(start);
      if (IsSevere(result = dispatch_tag(start, is_end))) return result;
    }
    const int ended = object->table_end_of_section();
    if (ended == 1) return compose_rest();
    return ended < 0 ? ended : object->block_close_eof();
  }
  // An element's properties: the style it inherits (the top box's; a
  // cell's from its row or table), its palette rule and STYLE attribute.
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
    object->props_from_style(&object->current_props, &object->style_entry(object->box_stack[static_cast<size_t>(from)].style),
                             start);
    const int entry = object->find_palette_element(object->access->element.data.element);
    if (entry >= 0) css::css_foldin_props(&object->current_props, &object->palette_entry(entry).props);
    css::css_element_to_props(&object->access->element.data, &object->current_props, 0, 1, nullptr);
  }
  int dispatch_tag(uint32_t start, bool is_end) {
    uint8_t display = object->current_props.display;
    if (is_end || display == 0 || display == 4) {
      const int fallback = sgml_code::get_default_display_type(start);
      display = fallback > 0 ? static_cast<uint8_t>(fallback) : 1;
    }
    const bool on = (object->table_mode & TABLE_MODE_ON) != 0;
    const bool scan = (object->table_mode & TABLE_MODE_SCAN) != 0;
    switch (display) {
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
  // The composed boxes along the object thread, from the root.
  std::vector<box_state_s> thread() {
    std::vector<box_state_s> boxes;
    for (int32_t ox = object->first_box_ox; ox >= 1 && boxes.size() < 100000;) {
      box_state_s box{};
      box.size = BOX_STATE_SIZE;
      if (object->get_object(ox, &box) < 0) break;
      boxes.push_back(box);
      ox = box.n_ox;
    }
    return boxes;
  }
  // The object thread's check, its report kept for the failure message.
  int check_thread() {
    check_report.clear();
    object->debug_output = [this](const std::string& line) { check_report.push_back(line); };
    return object->check_object_thread();
  }
  std::vector<std::string> check_report;
};

}  // namespace compose_test
