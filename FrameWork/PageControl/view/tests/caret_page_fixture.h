// A page view over a small composed page: the test lists the display objects
// (their source ranges and places), a stand-in compose stores them with their
// render-area entries, and a stand-in painter registers a mouse region for
// each object in view after every repaint, as the painters do.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/view/tests/pc_window_fixture.h"
#include "FrameWork/Support/core/tests/box_answers.h"

namespace caret_page_testing {

using namespace pc_window_testing;

// One object of the page; ox is filled when stored.
struct page_object {
  uint32_t kind;  // RO_TEXT_RUN, RO_IMAGE, RO_RULE ...
  int32_t s_pos, s_line, e_pos, e_line;
  int32_t a_x, a_y, width, height;
  uint32_t flags = 0;
  int16_t table_depth = 0, table_row = 0, table_column = 0;
  int32_t table_id = 0;
  int block = -1;        // index of its block in page_blocks(), -1 none
  uint16_t line_in_box = 0;  // its visual line in the block
  int32_t ox = 0;
  uint8_t region = 0xFF;  // its region kind; 0xFF: text, or image for RO_IMAGE
};

// One block of the page; its runs are the objects that name it.
struct page_block {
  uint32_t flags;  // BOX_CELL for a table cell
  int32_t ox = 0;
};

inline std::vector<page_block>& page_blocks() {
  static std::vector<page_block> blocks;
  return blocks;
}

inline std::vector<page_object>& page_objects() {
  static std::vector<page_object> objects;
  return objects;
}
inline int32_t& page_height() {
  static int32_t height = 0;
  return height;
}

// Stores the listed objects in the order given, each box linked to its
// neighbours on the page.
inline int compose_listed_page(compose* object, progress*) {
  std::vector<page_object>& list = page_objects();
  std::vector<page_block>& blocks = page_blocks();
  // Index 1 is the document-start box, as in a full compose.
  box_state_s root{};
  root.size = BOX_STATE_SIZE;
  root.type = BOX_TYPE_BOX;
  root.p_ox = root.l_ox = root.n_ox = -1;
  if (int result = object->add_object(&root, 0); result < 0) return result;
  for (page_block& b : blocks) {
    box_state_s box{};
    box.size = BOX_STATE_SIZE;
    box.type = BOX_TYPE_BOX;
    box.p_ox = box.l_ox = box.n_ox = -1;
    box.flags = b.flags;
    int result = object->add_object(&box, 0);
    if (result < 0) return result;
    b.ox = box.ox;
  }
  for (page_object& o : list) {
    ro_box_s record{};
    record.size = RO_BOX_SIZE;
    record.type = o.kind;
    record.p_ox = o.block >= 0 ? blocks[static_cast<size_t>(o.block)].ox : -1;
    record.line = o.line_in_box;
    record.l_ox = record.n_ox = -1;
    record.flags = o.flags;
    record.a_x = o.a_x, record.a_y = o.a_y, record.width = o.width, record.height = o.height;
    record.s_pos = o.s_pos, record.s_line = o.s_line, record.e_pos = o.e_pos, record.e_line = o.e_line;
    record.table_depth = o.table_depth, record.table_row = o.table_row, record.table_column = o.table_column;
    record.table_id = o.table_id;
    int result = object->add_object(&record, 0);
    if (result < 0) return result;
    o.ox = record.ox;
    ra_entry_s entry{};
    entry.flags = o.kind;
    entry.r_y = o.a_y, entry.height = o.height, entry.a_x = o.a_x, entry.a_w = o.width;
    entry.ox = o.ox;
    entry.s_pos = o.s_pos, entry.e_pos = o.e_pos, entry.s_line = o.s_line, entry.e_line = o.e_line;
    if ((result = object->ra_put_entry(&entry, nullptr)) < 0) return result;
  }
  // The links: runs along their block, blocks along the thread.
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].block < 0) continue;
    ro_box_s record{};
    record.size = RO_BOX_SIZE;
    object->get_object(list[i].ox, &record);
    for (size_t j = i; j-- > 0;)
      if (list[j].block == list[i].block) {
        record.l_ox = list[j].ox;
        break;
      }
    for (size_t j = i + 1; j < list.size(); ++j)
      if (list[j].block == list[i].block) {
        record.n_ox = list[j].ox;
        break;
      }
    object->put_object(&record);
  }
  for (size_t b = 0; b < blocks.size(); ++b) {
    box_state_s box{};
    box.size = BOX_STATE_SIZE;
    object->get_object(blocks[b].ox, &box);
    box.l_ox = b > 0 ? blocks[b - 1].ox : -1;
    box.n_ox = b + 1 < blocks.size() ? blocks[b + 1].ox : -1;
    for (const page_object& o : list) {
      if (o.block != static_cast<int>(b)) continue;
      if (box.r_ox <= 0) box.r_ox = o.ox;
      box.ro_last = o.ox;
    }
    object->put_object(&box);
  }
  object->composed_height = page_height();
  object->composed_width = 9000;
  return 0;
}

// The regions of the objects that lie, at least in part, in the view.
inline void paint_listed_regions(page_control* view) {
  for (const page_object& o : page_objects()) {
    if (o.a_y + o.height <= view->scroll_y || o.a_y >= view->scroll_y + view->view_height_lu) continue;
    mouse_region_s r{};
    r.a_sy = o.a_y;
    r.a_ey = o.a_y + o.height;
    r.rc = {view->page_left + o.a_x, view->scroll_y - o.a_y, view->page_left + o.a_x + o.width,
            view->scroll_y - o.a_y - o.height};
    r.ox = o.ox;
    r.r_type = o.region != 0xFF ? o.region : o.kind == RO_IMAGE ? MR_IMAGE : MR_TEXT;
    r.table_row = o.table_row, r.table_col = o.table_column;
    r.s_x = o.s_pos, r.s_y = o.s_line, r.e_x = o.e_pos, r.e_y = o.e_line;
    view->mrt_add_region(&r);
  }
}

class CaretPage : public PageWindowTest {
 protected:
  void SetUp() override {
    PageWindowTest::SetUp();
    page_objects().clear();
    page_blocks().clear();
    page_height() = 0;
    saved_entry = page_control::compose_entry;
    saved_painter = page_control::region_painter;
    page_control::compose_entry = compose_listed_page;
    test_boxes::box_texts().clear();
    mb::set_dialog_runner(test_boxes::answer_box<1>);
    window = open_view(300, 200);
    view = object_of(window);
    prepared = true;
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    if (!prepared) return;  // skipped before set-up: nothing was changed
    page_control::region_painter = saved_painter;
    for (HWND v : views)
      if (IsWindow(v)) SendMessageA(v, WM_SET_MAP_CLASS, 1, 0);
    page_control::compose_entry = saved_entry;
    mb::set_dialog_runner(nullptr);
    PageWindowTest::TearDown();
  }
  // The document, the page composed from the listed objects, and a painted view.
  void open_page(const std::string& text, std::vector<page_object> objects, int32_t height) {
    page_objects() = std::move(objects);
    page_height() = height;
    uint64_t flags = MD_MAP_KEEP_TABS | MD_MAP_UNDO;
    ASSERT_GE(document.map_string(text.c_str(), &flags, nullptr), 0);
    ASSERT_EQ(SendMessageA(window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(&document)), 0);
    page_control::region_painter = paint_listed_regions;
    view->repaint_view(false);
  }
  int32_t ox_of(size_t i) const { return page_objects()[i].ox; }

  bool prepared = false;
  pc_compose_entry saved_entry = nullptr;
  pc_region_painter saved_painter = nullptr;
  mapped_data document;
  HWND window = nullptr;
  page_control* view = nullptr;
};

}  // namespace caret_page_testing
