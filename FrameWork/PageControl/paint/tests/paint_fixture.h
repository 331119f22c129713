// What the painting tests share: a page view in an offscreen window that
// paints the compose object of a layout fixture, display objects placed by
// hand or composed from HTML, and the pixels, characters and shapes a
// paint leaves.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/PageControl/layout/line_measure.h"
#include "FrameWork/PageControl/layout/tests/compose_fixture.h"
#include "FrameWork/PageControl/paint/paint_detail.h"
#include "FrameWork/PageControl/paint/paint_records.h"
#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/PageControl/view/pc_control.h"
#include "FrameWork/PageControl/view/tests/pc_window_fixture.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"
#include "Platform/win/gdi.h"
#include "Platform/win/window.h"

namespace paint_test {

constexpr int VIEW_WIDTH = 400, VIEW_HEIGHT = 300;

// One shape a box painter drew.
struct drawn_shape {
  char kind;
  win::RECT rect;
};

class PaintFixture : public compose_test::LayoutFixture {
 protected:
  void SetUp() override {
    LayoutFixture::SetUp();
    platform::ui_set_quiet(true);
    if (pc_control::page_control_atom() == 0) {
      ASSERT_EQ(pc_control::set_app_data(pc_window_testing::window_test_record()), 0);
    }
    win::WNDCLASSEXA parent_class{};
    parent_class.cbSize = sizeof parent_class;
    parent_class.lpfnWndProc = pc_window_testing::parent_procedure;
    parent_class.lpszClassName = "pc_paint_test_parent";
    win::RegisterClassExA(&parent_class);
    parent = win::CreateWindowExA(0, "pc_paint_test_parent", "parent", win::WS_VISIBLE, 0, 0, 640, 480, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    window = win::CreateWindowExA(0, "page_control", "", win::WS_CHILD | win::WS_VISIBLE, 0, 0, VIEW_WIDTH,
                                  VIEW_HEIGHT, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    view = page_control::from_window(window);
    ASSERT_NE(view, nullptr);
    own_compose = view->compose_object;
    own_document = view->document;
  }

  void TearDown() override {
    if (view) {
      view->compose_object = own_compose;
      view->document = own_document;
    }
    if (win::IsWindow(window)) win::DestroyWindow(window);
    if (win::IsWindow(parent)) win::DestroyWindow(parent);
    pc_window_testing::pump_for(0);
    LayoutFixture::TearDown();
  }

  // An empty document of `lines` lines for objects placed by hand.
  void open_blank(int lines = 4) {
    std::string text;
    for (int i = 0; i < lines; i++) text += "abcdefghij abcdefghij\n";
    ASSERT_EQ(open(text), 0);
    ASSERT_EQ(object->init_root_box(), 0);
    show();
  }

  // The view paints this fixture's compose object and document.
  void show() {
    view->compose_object = object;
    view->document = &document;
    view->marked_ox = -1;
  }

  // A style from the document default with changes.
  template <typename Change>
  int32_t style_with(Change change) {
    style_cache_s entry = object->style_count() > 0 ? object->style_entry(0) : style_cache_s{};
    entry.hash_id = 0;
    change(entry);
    int32_t index = -1;
    EXPECT_EQ(object->style_find_or_add(&entry, &index), 0);
    return index;
  }

  // A border box at (x, y) of w x h page units with its render-area entry.
  int32_t add_border(int32_t x, int32_t y, int32_t w, int32_t h, int32_t style, int32_t flags = 0, uint16_t z = 1) {
    ro_border_s border{};
    border.size = RO_BORDER_SIZE;
    border.type = RO_BORDER;
    border.p_ox = -1;
    border.ra_index = -1;
    border.border_flags = flags;
    border.y = y;
    border.x = x;
    border.width = w;
    border.height = h;
    border.style = style;
    EXPECT_GE(object->insert_object(&border), 0);
    add_area(RO_BORDER, border.ox, x, y, w, h, z);
    return border.ox;
  }
  // Puts the row and column words of a table cell's border record.
  void set_cell(int32_t ox, int16_t row, int16_t column) {
    ro_border_s border{};
    border.size = RO_BORDER_SIZE;
    ASSERT_EQ(object->get_object(ox, &border), 0);
    border.border_g[0] = row;
    border.border_g[1] = column;
    ASSERT_EQ(object->put_object(&border), 0);
  }

  // A horizontal rule at (x, y), engraved unless a colour is given.
  int32_t add_rule(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t color = PC_NO_COLOR, uint16_t z = 1,
                   int32_t line = 0) {
    ro_display_s rule{};
    rule.size = RO_BOX_SIZE;
    rule.type = RO_RULE;
    rule.p_ox = -1;
    rule.ra_index = -1;
    rule.a_y = y;
    rule.a_x = x;
    rule.width = w;
    rule.height = h;
    if (color != PC_NO_COLOR) {
      rule.flags = 0x200;
      std::memcpy(rule.object_data, &color, sizeof color);
    }
    rule.s_pos = 0;
    rule.s_line = line;
    rule.e_pos = 1;
    rule.e_line = line;
    EXPECT_GE(object->insert_object(&rule), 0);
    add_area(RO_RULE, rule.ox, x, y, w, h, z, line);
    return rule.ox;
  }

  void add_area(uint32_t kind, int32_t ox, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t z,
                int32_t line = 0) {
    ra_entry_s area{};
    area.flags = kind;
    area.r_y = y;
    area.height = h;
    area.a_x = x;
    area.a_w = w;
    area.z = z;
    area.ox = ox;
    area.s_line = area.e_line = line;
    int32_t index = -1;
    EXPECT_GE(object->ra_put_entry(&area, &index), 0);
  }

  // The index sorted and the range list taken as the view does on sizing.
  void finish_objects() {
    ASSERT_EQ(object->build_active_index(), 0);
    object->collect_ranges_from(view->view_height_lu);
  }

  // The body of `html` composed as the element dispatch drives the layout.
  void compose_body(const std::string& body, int32_t width = 6000) {
    ASSERT_EQ(open("<HTML><BODY>" + body), 0);
    object->compose_width = width;
    ASSERT_EQ(object->read_document_head(), 0);
    object->root_box.content.width = width;
    ASSERT_EQ(object->start_box_stack(), 0);
    object->box_stack[0].content.width = width;
    ASSERT_EQ(object->line_start(false, &object->box_stack[0]), 0);
    sgml_access* a = object->access.get();
    while (a->parse.next_item(a->get_item_buffer(), a->get_item_buffer_size()) == 0) {
      if (a->parse.item_type == SPI_TYPE_TEXT || a->parse.item_type == SPI_TYPE_SPACE) {
        if (a->parse.item_type == SPI_TYPE_TEXT) {
          ASSERT_FALSE(IsSevere(object->ensure_anonymous_block()));
        }
        ASSERT_EQ(object->compose_text(), 0);
        continue;
      }
      if (a->parse.item_type != SPI_TYPE_TAG) continue;
      const uint32_t token = a->element.data.element;
      const uint32_t start = 0x10000000u | (token & 0xFFFFu);
      if (start == code("BODY") || start == code("HTML")) continue;
      const bool is_end = (token & 0xF0000000u) == 0x20000000u;
      if (!is_end) element_props();
      uint8_t display = object->current_props.display;
      if (is_end || display == 0 || display == 4) {
        const int fallback = sgml_code::get_default_display_type(start);
        display = fallback > 0 ? static_cast<uint8_t>(fallback) : 1;
      }
      if (!is_end) {
        ASSERT_FALSE(IsSevere(display == 6 ? object->inline_open(0) : object->block_open()));
      } else if (display == 6) {
        object->inline_close(start);
      } else {
        ASSERT_FALSE(IsSevere(object->block_close(start, 0)));
      }
    }
    ASSERT_EQ(object->block_close_eof(), 0);
    show();
    finish_objects();
  }

  // The text runs stored, in the order of the render-area table.
  std::vector<ro_box_s> text_runs() {
    std::vector<ro_box_s> runs;
    for (int32_t slot = 0; slot < object->ra_count(); slot++) {
      ra_entry_s area{};
      if (object->ra_get_entry(slot, &area) < 0 || (area.flags & RO_KIND_MASK) != RO_TEXT_RUN) continue;
      ro_box_s run{};
      run.size = RO_BOX_SIZE;
      if (object->get_object(area.ox, &run) >= 0) runs.push_back(run);
    }
    return runs;
  }
  void put_run(const ro_box_s& run) {
    ro_box_s copy = run;
    ASSERT_EQ(object->put_object(&copy), 0);
  }

  // Paints the whole window now, recording characters and shapes.
  void paint() {
    chars.clear();
    shapes.clear();
    pc_paint_state& ps = pc_paint::state(view);
    ps.drawn_char = [this](const pc_drawn_char_s& c) { chars.push_back(c); };
    ps.drawn_shape = [this](char kind, const win::RECT& r) { shapes.push_back({kind, r}); };
    win::InvalidateRect(window, nullptr, 1);
    win::SendMessageA(window, win::WM_PAINT, 0, 0);
  }

  COLORREF pixel(int x, int y) {
    win::HDC dc = win::GetDC(window);
    const COLORREF c = win::GetPixel(dc, x, y) & 0xFFFFFF;
    win::ReleaseDC(window, dc);
    return c;
  }
  // The window's pixels, 0x00BBGGRR, row by row.
  std::vector<COLORREF> pixels() {
    std::vector<COLORREF> out;
    win::HDC dc = win::GetDC(window);
    for (int y = 0; y < VIEW_HEIGHT; y++)
      for (int x = 0; x < VIEW_WIDTH; x++) out.push_back(win::GetPixel(dc, x, y) & 0xFFFFFF);
    win::ReleaseDC(window, dc);
    return out;
  }

  // The display objects' regions now in the view's table (without the
  // guide and partition strips every paint adds).
  std::vector<mouse_region_s> regions() const {
    std::vector<mouse_region_s> out;
    for (int i = 0; i < view->mrt_count(); i++) {
      const mouse_region_s& r = view->mrt_entry(i);
      const bool strip = r.r_type == MR_GUIDE || r.r_type == MR_PARTITION || r.r_type == MR_PARTITION_GUIDE;
      if (r.ox != 0 && !strip) out.push_back(r);
    }
    return out;
  }
  std::vector<int32_t> listed_objects() const {
    std::vector<int32_t> out;
    for (const pc_paint_list_s& entry : pc_paint::state(view).paint_list) out.push_back(entry.ox);
    return out;
  }

  // Logical units to device pixels at the view's scale.
  int px(int32_t lu) const { return lu / view->pixel_lu; }

  HWND parent = nullptr, window = nullptr;
  page_control* view = nullptr;
  compose* own_compose = nullptr;
  mapped_data* own_document = nullptr;
  std::vector<pc_drawn_char_s> chars;
  std::vector<drawn_shape> shapes;
};

}  // namespace paint_test
