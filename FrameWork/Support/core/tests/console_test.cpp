// The process console: line reading from a fed key sequence, the console
// table's handle resolution, and the frame message bus.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/console.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/message_bus.h"
#include "Platform/win_error.h"

namespace {

// Feeds keys from a string (a failing read once it runs out) and keeps what
// the console writes.
class console_fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = std::make_unique<dll_control_s>();
    std::memcpy(saved.get(), support::app(), sizeof(dll_control_s));
    support::app()->flags = console::MODE_STANDARD_IO;
    console::set_key_reader(&console_fixture::next_key, this);
    console::set_text_writer(&console_fixture::take_text, this);
  }
  void TearDown() override {
    console::set_key_reader(nullptr, nullptr);
    console::set_text_writer(nullptr, nullptr);
    std::memcpy(support::app(), saved.get(), sizeof(dll_control_s));
  }
  static int next_key(void* context) {
    auto* self = static_cast<console_fixture*>(context);
    if (self->at >= self->keys.size()) return ERROR_EOD;
    return static_cast<unsigned char>(self->keys[self->at++]);
  }
  static void take_text(const char* text, size_t length, void* context) {
    static_cast<console_fixture*>(context)->written.append(text, length);
  }

  std::unique_ptr<dll_control_s> saved;
  std::string keys;
  size_t at = 0;
  std::string written;
};

using ConsoleTest = console_fixture;

TEST_F(ConsoleTest, GetLineEditsAndEnds) {
  struct line_case {
    const char* keys;
    int max;
    const char* terminators;
    int result;
    const char* line;
    const char* echo;
  } cases[] = {
      {"abc\r", 0, nullptr, 3, "abc", "abc\r\n"},
      {"abcd\r", 3, nullptr, 3, "abc", "abc\r\n"},            // the fourth character is dropped
      {"ab\b\bc\r", 0, nullptr, 1, "c", "ab\b \b\b \bc\r\n"},
      {"\ba\r", 0, nullptr, 1, "a", "a\r\n"},                  // nothing to erase
      {"a\tb\x01\r", 0, nullptr, 2, "ab", "ab\r\n"},           // control keys are ignored
      {"ab,", 0, ",", 3, "ab,", "ab"},                       // other terminators are kept, unechoed
      {"ab\r,", 0, ",", 3, "ab,", "ab"},                     // CR is no terminator here: ignored
      {"a\x1b", 0, nullptr, ERROR_CANCEL, "\x1b", "a"},
      {"a\x03", 0, nullptr, ERROR_CANCEL, "\x03", "a"},
      {"ab", 0, nullptr, ERROR_EOD, "ab", "ab"},             // the reader's failure ends the line
  };
  for (const line_case& c : cases) {
    keys = c.keys;
    at = 0;
    written.clear();
    char buffer[300];
    EXPECT_EQ(console::get_line(buffer, c.max, c.terminators), c.result) << c.keys;
    EXPECT_STREQ(buffer, c.line) << c.keys;
    EXPECT_EQ(written, c.echo) << c.keys;
  }
}

TEST_F(ConsoleTest, ReadingNeedsStandardIo) {
  support::app()->flags = 0;
  keys = "x\r";
  char buffer[8] = "junk";
  EXPECT_EQ(console::get_line(buffer, 4), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(console::get_character(), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_EQ(console::get_line(nullptr, 4), ERROR_PARAMETER);
  support::app()->flags = console::MODE_STANDARD_IO;
  EXPECT_EQ(console::get_character(), 'x');
}

TEST_F(ConsoleTest, WritingAndPrinting) {
  EXPECT_EQ(console::write_string("one"), 0);
  EXPECT_EQ(console::print(" %d-%s", 2, "three"), 0);
  EXPECT_EQ(console::write_string(nullptr), 0);
  EXPECT_EQ(written, "one 2-three");
  // Outside standard I/O a window is needed, and none can exist yet.
  support::app()->flags = 0;
  EXPECT_EQ(console::write_string(reinterpret_cast<HWND>(3), "x"), ERROR_PARAMETER + 6);
  support::app()->flags = console::MODE_STANDARD_IO;
  EXPECT_EQ(console::write_string(reinterpret_cast<HWND>(0), "y"), 0);
  EXPECT_EQ(written, "one 2-threey");
}

TEST_F(ConsoleTest, HandlesInStandardIo) {
  HWND stdio = console::get_console_handle(0);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(stdio), 0x7FFFFFF7u);
  EXPECT_EQ(console::console_handle_to_index(stdio), 0);
  EXPECT_EQ(console::console_index_to_handle(reinterpret_cast<HWND>(0)), stdio);
  EXPECT_EQ(console::is_console_handle(stdio), 1);
  EXPECT_EQ(console::is_console_handle(nullptr), 1);
  EXPECT_EQ(console::close_console(stdio), 0);

  win_error::set_last(0);
  EXPECT_EQ(console::get_console_handle(1), nullptr);
  EXPECT_EQ(win_error::get_last(), static_cast<uint32_t>(ERROR_FUNCTION_NOT_SUPPORTED));
  EXPECT_EQ(console::get_console_handle(8), nullptr);
  EXPECT_EQ(win_error::get_last(), static_cast<uint32_t>(ERROR_RANGE));
  win_error::set_last(0);
  EXPECT_EQ(console::console_index_to_handle(reinterpret_cast<HWND>(9)), nullptr);
  EXPECT_EQ(win_error::get_last(), static_cast<uint32_t>(ERROR_RANGE));
  EXPECT_EQ(console::console_index_to_handle(-1), nullptr);
  EXPECT_EQ(console::console_handle_to_index(reinterpret_cast<HWND>(9)), ERROR_RANGE);
}

TEST_F(ConsoleTest, TableWithoutWindows) {
  support::app()->flags = 0;
  EXPECT_EQ(console::is_console_handle(nullptr), 0);
  EXPECT_EQ(console::close_default_console(), ERROR_SOFT);
  EXPECT_EQ(console::close_console(reinterpret_cast<HWND>(2)), ERROR_SOFT);
  EXPECT_EQ(console::close_console(reinterpret_cast<HWND>(0x5000)), ERROR_SOFT);
  EXPECT_EQ(console::console_handle_to_index(reinterpret_cast<HWND>(0x5000)), ERROR_EOD);
  EXPECT_EQ(console::find_console_handle(reinterpret_cast<HWND>(0x5000)), ERROR_EOD);
  EXPECT_EQ(console::get_mapped_data(reinterpret_cast<HWND>(1)), nullptr);

  struct open_case {
    int index;
    int last_error;
  } cases[] = {{-1, ERROR_FUNCTION_NOT_SUPPORTED}, {0, ERROR_FUNCTION_NOT_SUPPORTED}, {8, ERROR_RANGE},
               {-2, ERROR_RANGE}};
  for (const open_case& c : cases) {
    win_error::set_last(0);
    EXPECT_EQ(console::open_console(c.index, "Title", "Width:40;Height:10"), nullptr) << c.index;
    EXPECT_EQ(win_error::get_last(), static_cast<uint32_t>(c.last_error)) << c.index;
  }
  EXPECT_EQ(console::open_default_console(nullptr, nullptr), ERROR_FUNCTION_NOT_SUPPORTED);
}

LRESULT answer_handled(HWND, UINT message, WPARAM wparam, LPARAM, bool posted) {
  return posted ? 0 : static_cast<LRESULT>(0x20000000 | message | wparam);
}

TEST(MessageBusTest, SendsAnswerZeroWithoutHandler) {
  platform::message_handler before = platform::set_message_handler(nullptr);
  EXPECT_EQ(platform::send_message(nullptr, 0xA06, 0, 0), 0);
  EXPECT_FALSE(platform::post_message(nullptr, 0xA06, 0, 0));
  platform::set_message_handler(&answer_handled);
  EXPECT_EQ(platform::send_message(nullptr, 0xA00, 6, 0), 0x20000A06);
  EXPECT_TRUE(platform::post_message(nullptr, 0xA06, 0, 0));
  platform::set_message_handler(before);
}

}  // namespace
