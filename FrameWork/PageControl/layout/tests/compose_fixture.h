// A compose test's helpers: a stand-in view, a document from text, a
// scratch template folder and the message boxes shown meanwhile.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/layout/compose_view.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace compose_test {

class stand_in_view : public compose_view {
 public:
  bool is_valid_view() const override { return valid; }
  int32_t visible_top() const override { return 0; }
  int32_t visible_height() const override { return 1000; }
  void mrt_reset() override {}
  void mrt_remove_object(int32_t) override {}
  void ruler_invalidate() override { ++ruler_paints; }
  void set_default_background(uint32_t color, int32_t image, int32_t, int32_t, uint32_t bits, uint8_t) override {
    background = color;
    background_image = image;
    background_bits = bits;
    ++background_calls;
  }
  bool valid = true;
  uint32_t background = 0;
  int32_t background_image = -1;
  uint32_t background_bits = 0;
  int background_calls = 0;
  int ruler_paints = 0;
};

class ComposeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = std::filesystem::path(::testing::TempDir()) / (std::string("compose_") + info->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "templates");
    test_boxes::box_texts().clear();
    mb::set_dialog_runner(test_boxes::answer_box<1>);
  }
  void TearDown() override {
    if (object) compose::release(object, &view);
    object = nullptr;
    mb::set_dialog_runner(nullptr);
    std::filesystem::remove_all(folder);
  }
  // The document's text mapped, its compose object made and set up for a
  // full compose with the template folder of this test.
  int open(const std::string& text) {
    if (object) compose::release(object, &view);
    object = nullptr;
    messages.clear();
    uint64_t flags = MD_MAP_KEEP_TABS;
    int result = document.map_string(text.c_str(), &flags, nullptr);
    if (result < 0) return result;
    document.set_path((folder.string() + "/page.htm").c_str());
    if ((result = compose::acquire(&document, &view, &object)) < 0) return result;
    object->template_folder = (folder / "templates").string();
    object->compose_width = 9000;
    object->message_output = [this](int level, const std::string& text) {
      messages.push_back(std::to_string(level) + " " + text);
    };
    return object->setup_document(nullptr);
  }
  // Opens the text and reads its head.
  int open_head(const std::string& text) {
    const int result = open(text);
    return result < 0 ? result : object->read_document_head();
  }
  void write_file(const std::filesystem::path& path, const std::string& text) const {
    std::ofstream out(path, std::ios::binary);
    out << text;
  }

  std::filesystem::path folder;
  mapped_data document;
  stand_in_view view;
  compose* object = nullptr;
  std::vector<std::string> messages;
};

// A compose object driven element by element, as the element dispatch
// would drive it: the layout tests' base.
class LayoutFixture : public ComposeFixture {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ComposeFixture::SetUp();
  }
  // The start-tag code of the element `name`.
  uint32_t code(const char* name) {
    uint32_t token = 0;
    object->access->get_dtd()->element_to_token(name, &token);
    return 0x10000000u | (token & 0xFFFFu);
  }
  // The current element's properties: its palette rule and STYLE attribute.
  void element_props() {
    css::css_props_init(&object->current_props);
    const int entry = object->find_palette_element(object->access->element.data.element);
    if (entry >= 0) css::css_foldin_props(&object->current_props, &object->palette_entry(entry).props);
    css::css_element_to_props(&object->access->element.data, &object->current_props, 0, 1, nullptr);
  }
};

}  // namespace compose_test
