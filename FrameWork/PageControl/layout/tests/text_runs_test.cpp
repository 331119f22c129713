// Words, lines and floats: bodies composed as the element dispatch drives
// the layout (blocks, inline boxes, text, images and scripts), and the
// stored runs of each line read back along their boxes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "FrameWork/PageControl/layout/tests/compose_fixture.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

using compose_test::ComposeFixture;

constexpr uint32_t TEXT_RUNS_TEST_START = 0x10000000u;
constexpr uint32_t TEXT_RUNS_TEST_END = 0x20000000u;

// One stored run with its text.
struct text_runs_test_run {
  ro_box_s record;
  std::string text;
};

class TextRuns : public ComposeFixture {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ComposeFixture::SetUp();
  }
  uint32_t code(const char* name) {
    uint32_t token = 0;
    object->access->get_dtd()->element_to_token(name, &token);
    return TEXT_RUNS_TEST_START | (token & 0xFFFFu);
  }
  void element_props() {
    css::css_props_init(&object->current_props);
    const int entry = object->find_palette_element(object->access->element.data.element);
    if (entry >= 0) css::css_foldin_props(&object->current_props, &object->palette_entry(entry).props);
    css::css_element_to_props(&object->access->element.data, &object->current_props, 0, 1, nullptr);
  }
  // Composes the body of `html` (its head read first) in a root of
  // `width` twips.
  void compose_body(const std::string& html, int32_t width = 9000) {
    ASSERT_EQ(open(html), 0);
    object->compose_width = width;
    ASSERT_EQ(object->read_document_head(), 0);
    object->root_box.content.width = width;
    ASSERT_EQ(object->start_box_stack(), 0);
    object->box_stack[0].content.width = width;
    ASSERT_EQ(object->line_start(false, &object->box_stack[0]), 0);
    sgml_access* a = object->access.get();
    while (a->parse.next_item(a->get_item_buffer(), a->get_item_buffer_size()) == 0) {
      if (a->parse.item_type == SPI_TYPE_TEXT || a->parse.item_type == SPI_TYPE_SPACE) {
        if (a->parse.item_type == SPI_TYPE_TEXT) ASSERT_FALSE(IsSevere(object->ensure_anonymous_block()));
        ASSERT_EQ(object->compose_text(), 0);
        if (getenv("TR_DEBUG")) printf("item '%.*s' runs=%zu line_box=%d depth=%d used=%d\n", a->parse.item_length, a->get_item_buffer(), object->line_runs.size(), object->line_box, object->box_depth, object->box_stack[object->compose_find_parent_box()].line_used);
        continue;
      }
      if (a->parse.item_type != SPI_TYPE_TAG) continue;
      const uint32_t token = a->element.data.element;
      const uint32_t start = TEXT_RUNS_TEST_START | (token & 0xFFFFu);
      if (start == code("BODY") || start == code("HTML")) continue;
      const bool is_end = (token & 0xF0000000u) == TEXT_RUNS_TEST_END;
      if (start == code("SCRIPT")) {
        if (!is_end) script_result = object->read_script_element(&scripts);
        continue;
      }
      if (!is_end) element_props();
      if (start == code("IMG")) {
        ASSERT_FALSE(IsSevere(object->ensure_anonymous_block()));
        ASSERT_EQ(object->compose_image(), 0);
        continue;
      }
      if (start == code("BR")) {
        object->line_finish(LINE_END_OTHER);
        ASSERT_EQ(object->line_start(true, &object->box_stack[static_cast<size_t>(object->compose_find_parent_box())]), 0);
        continue;
      }
      uint8_t display = object->current_props.display;
      if (is_end || display == 0 || display == 4) {
        const int fallback = sgml_code::get_default_display_type(start);
        display = fallback > 0 ? static_cast<uint8_t>(fallback) : 1;
      }
      if (!is_end) {
        const int opened = display == 6 ? object->inline_open(0) : object->block_open();
        ASSERT_FALSE(IsSevere(opened)) << std::hex << opened;
      } else if (display == 6) {
        object->inline_close(start);
      } else {
        ASSERT_FALSE(IsSevere(object->block_close(start, 0)));
      }
    }
    ASSERT_EQ(object->block_close_eof(), 0);
  }
  std::vector<box_state_s> thread() {
    std::vector<box_state_s> boxes;
    for (int32_t ox = object->first_box_ox; ox >= 1 && boxes.size() < 10000;) {
      box_state_s box{};
      box.size = BOX_STATE_SIZE;
      if (object->get_object(ox, &box) < 0) break;
      boxes.push_back(box);
      ox = box.n_ox;
    }
    return boxes;
  }
  // The runs of every box along the thread, with their source text.
  std::vector<text_runs_test_run> runs() {
    std::vector<text_runs_test_run> out;
    for (const box_state_s& box : thread()) {
      for (int32_t ox = box.r_ox; ox >= 1 && out.size() < 10000;) {
        text_runs_test_run run{};
        run.record.size = RO_BOX_SIZE;
        if (object->get_object(ox, &run.record) < 0) break;
        run.text = source(run.record);
        out.push_back(run);
        ox = run.record.n_ox;
      }
    }
    return out;
  }
  std::string source(const ro_box_s& run) {
    if (run.s_line < 0 || run.s_line != run.e_line) return {};
    int size = 0, attribute_count = 0;
    if (document.get_native_data_size(run.s_line, &size, &attribute_count) < 0) return {};
    std::vector<char> text(static_cast<size_t>(size) + 16);
    if (document.read_line(run.s_line, text.data(), &size) < 0) return {};
    const int from = std::clamp(run.s_pos, 0, size), to = std::clamp(run.e_pos, from, size);
    return std::string(text.data() + from, static_cast<size_t>(to - from));
  }
  // The words of each line (the text of its runs, trimmed), by line top.
  std::vector<std::string> lines() {
    std::map<int32_t, std::string> by_y;
    for (const text_runs_test_run& run : runs()) {
      if ((run.record.type & RO_KIND_MASK) != RO_TEXT_RUN || run.text.empty()) continue;
      std::string& line = by_y[run.record.a_y];
      line += run.text;
    }
    std::vector<std::string> out;
    for (auto& [y, text] : by_y) {
      while (!text.empty() && text.back() == ' ') text.pop_back();
      out.push_back(text);
    }
    return out;
  }
  void expect_consistent() {
    std::vector<std::string> report;
    object->debug_output = [&report](const std::string& line) { report.push_back(line); };
    EXPECT_EQ(object->check_object_thread(), 0) << ::testing::PrintToString(report);
  }
  int32_t width_of(const char* text) {
    const int32_t table = object->style_entry(0).fw_x;
    int32_t width = 0;
    for (const char* c = text; *c; ++c) width += object->font_width_entry(table).widths[static_cast<unsigned char>(*c)];
    return width;
  }
  xStringPool scripts;
  int script_result = -1;
};

TEST_F(TextRuns, Debug) {
  compose_body("<HTML><BODY><P>a</P><DIV><SPAN>x</SPAN><SPAN>y</SPAN></DIV>");
  for (const auto& r : runs()) printf("run ox=%d x=%d y=%d w=%d h=%d '%s'\n", r.record.ox, r.record.a_x, r.record.a_y, r.record.width, r.record.height, r.text.c_str());
  for (const auto& b : thread()) printf("box %x ox=%d y=%d h=%d\n", b.element, b.ox, b.content.y, b.content.height);
  expect_consistent();
}

}  // namespace
