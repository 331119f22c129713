// SGML Objects over edit windows: a stand-in window answers the window-type
// query and fills an edit object; the object reads and writes the window's
// document through it, lends it to the script and frees it with itself.
// Numbers that are no window are refused without starting the toolkit.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/SGML/script/sgml_function_codes.h"
#include "FrameWork/SGML/script/tests/sgml_call_record.h"
#include "FrameWork/SGML/script/sgml_script.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/script/script_names.h"
#include "Platform/message_bus.h"
#include "Platform/win/backend.h"

namespace {

constexpr UINT WM_GET_WINDOW_TYPE = 0x918;
constexpr uint32_t EDIT_EXCHANGE_ANSWER = 0xA38;
constexpr int SOURCE_NOT_BOUND = static_cast<int>(0x85100006u);

// The stand-in edit window: its type answer, and whether it fills the block.
struct edit_window {
  static inline mapped_data* document = nullptr;
  // The text view's own word by default.
  static inline uint32_t type = 0x28201090;
  static inline bool fills = true;
  static inline int queries = 0;
  static LRESULT handle(HWND, UINT message, WPARAM, LPARAM lparam, bool) {
    if (message == WM_GET_WINDOW_TYPE) {
      ++queries;
      return type;
    }
    if (message == WM_PRIVATE_GET_EDIT_EXCHANGE && fills) {
      auto* exchange = reinterpret_cast<edit_data_exchange*>(lparam);
      exchange->setup_from_mapped_data(document);
      return MESSAGE_HANDLED | EDIT_EXCHANGE_ANSWER;
    }
    return 0;
  }
};

class SgmlEditWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sgml::set_app_data(support::app()); }
  void SetUp() override {
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_GE(document.map_string("<p>a &amp; b</p>", &flags, nullptr), 0);
    edit_window::document = &document;
    edit_window::type = 0x28201090;
    edit_window::fills = true;
    edit_window::queries = 0;
    previous = platform::set_message_handler(edit_window::handle);
  }
  void TearDown() override { platform::set_message_handler(previous); }

  void* create_over(script& s, HWND window) {
    call_record create(s);
    EXPECT_EQ(create.handle(window).run(sgml_fn::SGMLCreate), 0);
    return create.handle_result();
  }

  mapped_data document;
  platform::message_handler previous = nullptr;
  HWND window = reinterpret_cast<HWND>(0x4321);
};

TEST_F(SgmlEditWindow, ANumberThatIsNoWindowIsRefusedWithoutTheToolkit) {
  platform::set_message_handler(nullptr);
  // Other tests of the program may have loaded the toolkit already: the
  // refusal itself must not load it.
  const bool loaded_before = win::backend_loaded();
  script s;
  EXPECT_EQ(create_over(s, reinterpret_cast<HWND>(0x777)), nullptr);
  EXPECT_EQ(s.last_error_code, SOURCE_NOT_BOUND);
  EXPECT_EQ(win::backend_loaded(), loaded_before);
}

TEST_F(SgmlEditWindow, AWindowThatIsNoEditWindowOrFillsNothingIsRefused) {
  struct refusal {
    uint32_t type;
    bool fills;
  };
  // A window of another kind (the tab rack's word, an error answer with the
  // edit bit, nothing) and an edit window that fills nothing.
  const refusal cases[] = {{0x100000, true}, {0xC0000052, true}, {0x80200000, true}, {0x400000, false}, {0, false}};
  for (const refusal& c : cases) {
    edit_window::type = c.type;
    edit_window::fills = c.fills;
    script s;
    EXPECT_EQ(create_over(s, window), nullptr) << std::hex << c.type;
    EXPECT_EQ(s.last_error_code, SOURCE_NOT_BOUND);
  }
}

TEST_F(SgmlEditWindow, TheWindowsDocumentIsReadAndWrittenThroughItsEditObject) {
  script s;
  void* object = create_over(s, window);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(edit_window::queries, 1);
  EXPECT_EQ(static_cast<uint32_t>(s.get_object_type(object)), sgml::SOT_SGML_OBJECT);

  call_record next(s);
  ASSERT_EQ(next.handle(object).run(sgml_fn::SGMLNextItem), 0);
  EXPECT_EQ(next.text_result(), "<p>");

  // The edit object is lent, the same one every time.
  call_record first(s), second(s);
  ASSERT_EQ(first.handle(object).run(sgml_fn::SGMLGetEditObject), 0);
  ASSERT_EQ(second.handle(object).run(sgml_fn::SGMLGetEditObject), 0);
  void* edit = first.handle_result();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(second.handle_result(), edit);
  EXPECT_EQ(s.get_object_type(edit), SL_HANDLE_EDIT);
  call_record mapped(s);
  ASSERT_EQ(mapped.handle(object).run(sgml_fn::SGMLGetMappedTextObject), 0);
  EXPECT_EQ(mapped.handle_result(), &document);

  // Releasing the lent handles leaves the edit object working.
  EXPECT_EQ(s.release_object(edit), 0);
  EXPECT_EQ(edit_data_exchange::is_valid_class(static_cast<edit_data_exchange*>(edit)), 1);

  // A write goes into the window's document.
  call_record write(s);
  ASSERT_EQ(write.handle(object).text("x").integer(3).integer(0).integer(4).integer(0).run(sgml_fn::SGMLWriteSegment), 0);
  EXPECT_EQ(s.last_error_code, 0);
  char line[64] = "";
  int length = 0;
  ASSERT_GE(document.read_line(0, line, &length), 0);
  EXPECT_EQ(std::string(line, static_cast<size_t>(length)), "<p>x &amp; b</p>");

  // The object goes with its edit object; the document stays the window's.
  EXPECT_EQ(s.release_object(object), 0);
  EXPECT_EQ(mapped_data::is_valid_class(&document), 1);
}

TEST_F(SgmlEditWindow, ABrokenDocumentOfASoundObjectIsReported) {
  // The window's document goes away under the object.
  auto* passing = new mapped_data();
  uint64_t flags = MD_MAP_KEEP_TABS;
  ASSERT_GE(passing->map_string("<b>c</b>", &flags, nullptr), 0);
  edit_window::document = passing;
  script s;
  void* object = create_over(s, window);
  ASSERT_NE(object, nullptr);
  delete passing;
  call_record size(s);
  EXPECT_EQ(size.handle(object).run(sgml_fn::SGMLGetItemSize), 0);
  EXPECT_EQ(size.call->result.integer_result, 0x8A000006);
  EXPECT_EQ(s.last_error_code, static_cast<int>(0x8A000006u));
  EXPECT_STREQ(s.last_error_text, "Invalid Mapped Text Object Reference");
}

}  // namespace
