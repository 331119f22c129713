// A page view over a really composed document: the view's own full compose
// lays the text out, and a stand-in painter registers a mouse region for
// every text run and image of the compose object's store after each
// repaint, as the painters do. The status texts and beeps are recorded.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/view/pc_edit.h"
#include "FrameWork/PageControl/view/tests/pc_window_fixture.h"
#include "FrameWork/Support/core/tests/box_answers.h"

namespace typing_page_testing {

using namespace pc_window_testing;

inline std::vector<std::string>& status_texts() {
  static std::vector<std::string> texts;
  return texts;
}

inline void record_status(const char* text, COLORREF) { status_texts().push_back(text ? text : ""); }

// The regions of the composed runs and images.
inline void paint_store_regions(page_control* view) {
  compose* object = view->compose_object;
  if (object == nullptr) return;
  for (int32_t ox = 1; ox <= object->object_count(); ++ox) {
    alignas(8) unsigned char buffer[512] = {};
    auto* run = reinterpret_cast<ro_box_s*>(buffer);
    run->size = sizeof buffer;
    if (object->get_object(ox, buffer) < 0) continue;
    const uint32_t kind = run->type & RO_KIND_MASK;
    if (kind != RO_TEXT_RUN && kind != RO_IMAGE) continue;
    mouse_region_s r{};
    r.a_sy = run->a_y;
    r.a_ey = run->a_y + run->height;
    r.rc = {view->page_left + run->a_x, view->scroll_y - run->a_y, view->page_left + run->a_x + run->width,
            view->scroll_y - run->a_y - run->height};
    r.ox = ox;
    r.r_type = kind == RO_IMAGE ? MR_IMAGE : MR_TEXT;
    r.s_x = run->s_pos, r.s_y = run->s_line, r.e_x = run->e_pos, r.e_y = run->e_line;
    view->mrt_add_region(&r);
  }
}

class TypingPage : public PageWindowTest {
 protected:
  void SetUp() override {
    PageWindowTest::SetUp();
    saved_painter = page_control::region_painter;
    status_texts().clear();
    test_boxes::box_texts().clear();
    mb::set_dialog_runner(test_boxes::answer_box<1>);
    window = open_view(600, 400);
    view = object_of(window);
    prepared = true;
    ASSERT_NE(view, nullptr);
    view->status_callback = record_status;
  }
  void TearDown() override {
    if (!prepared) return;
    page_control::region_painter = saved_painter;
    for (HWND v : views)
      if (IsWindow(v)) SendMessageA(v, WM_SET_MAP_CLASS, 1, 0);
    mb::set_dialog_runner(nullptr);
    PageWindowTest::TearDown();
  }
  // The document composed in the view and painted.
  void open_document(const std::string& text) {
    uint64_t flags = MD_MAP_KEEP_TABS | MD_MAP_UNDO;
    ASSERT_GE(document.map_string(text.c_str(), &flags, nullptr), 0);
    document.state |= MD_MAP_UNDO;
    page_control::region_painter = paint_store_regions;
    ASSERT_EQ(SendMessageA(window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(&document)), 0);
    view->repaint_view(false);
  }
  // The caret at a document position; false when no region maps it.
  bool caret_at(int x, int y) {
    view->status.caret_x = x;
    view->status.caret_y = y;
    return view->set_caret_position(x, y, 0) >= 0 && view->status.caret_x == x && view->status.caret_y == y;
  }
  // The caret just before the first occurrence of `text` on line y.
  bool caret_before(const char* text, int y) {
    const std::string l = line(y);
    const size_t at = l.find(text);
    return at != std::string::npos && caret_at(static_cast<int>(at), y);
  }
  std::string line(int y) {
    std::vector<char> buffer(static_cast<size_t>(document.longest_line) + 64 + 65536);
    int length = 0;
    if (document.read_line(y, buffer.data(), &length) < 0) return {};
    return std::string(buffer.data(), static_cast<size_t>(length));
  }
  std::string text() {
    std::string all;
    for (int y = 0; y < document.get_total_lines(); ++y) all += line(y) + "\n";
    return all;
  }
  std::string last_status() const { return status_texts().empty() ? std::string() : status_texts().back(); }

  bool prepared = false;
  pc_region_painter saved_painter = nullptr;
  mapped_data document;
  HWND window = nullptr;
  page_control* view = nullptr;
};

}  // namespace typing_page_testing
