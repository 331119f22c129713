// Console functions of scripts through a filled call record: printing in the
// console program, key reading, console handles and the windowed answers.
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/console.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_general/tests/script_functions_fixture.h"

namespace {

// Runs as the console program (or windowed, by clearing the flag) with keys
// fed from a string and the console's output kept.
class script_console_test : public functions_test {
 protected:
  void SetUp() override {
    saved = std::make_unique<dll_control_s>();
    std::memcpy(saved.get(), support::app(), sizeof(dll_control_s));
    support::app()->flags = console::MODE_STANDARD_IO;
    console::set_key_reader(&script_console_test::next_key, this);
    console::set_text_writer(&script_console_test::take_text, this);
  }
  void TearDown() override {
    console::close_default_console();
    console::set_key_reader(nullptr, nullptr);
    console::set_text_writer(nullptr, nullptr);
    std::memcpy(support::app(), saved.get(), sizeof(dll_control_s));
  }
  void windowed() { support::app()->flags = 0; }
  static int next_key(void* context) {
    auto* self = static_cast<script_console_test*>(context);
    if (self->at >= self->keys.size()) return ERROR_EOD;
    return static_cast<unsigned char>(self->keys[self->at++]);
  }
  static void take_text(const char* text, size_t length, void* context) {
    static_cast<script_console_test*>(context)->written.append(text, length);
  }
  std::unique_ptr<dll_control_s> saved;
  std::string keys;
  size_t at = 0;
  std::string written;
};

TEST_F(script_console_test, PrintWritesFormatOrFilledFormatWithoutLineEnd) {
  struct {
    const char* format;
    bool with_value;
    const char* expected;
  } cases[] = {
      {"100% plain", false, "100% plain"},  // no values: the format as it is
      {"n=%d;", true, "n=7;"},
  };
  for (auto& c : cases) {
    for (handler h : {&script::sk_printf, &script::console_print}) {
      written.clear();
      start().astring(c.format);
      if (c.with_value) integer(7);
      ASSERT_EQ(run(h), 0) << c.format;
      EXPECT_EQ(written, c.expected);
      EXPECT_EQ(number(), 0);
    }
  }
}

TEST_F(script_console_test, PrintOverflowWritesErrorPictureAndSetsLastError) {
  start().astring("%s").astring(std::string(5000, 'a'));
  ASSERT_EQ(run(&script::sk_printf), 0);
  EXPECT_EQ(written, "--error 84001093--");
  EXPECT_EQ(last_error(), 0x84001093u);
}

TEST_F(script_console_test, ConsolePrintToHandle) {
  // The console program's pseudo-handle writes to standard output.
  start().handle(console::stdio_handle()).astring("to %s").astring("out");
  ASSERT_EQ(run(&script::console_print), 0);
  EXPECT_EQ(written, "to out");
  EXPECT_EQ(code(), 0u);
  // Slot 0 given as a number is the same console.
  written.clear();
  start().integer(0).astring("slot %d").integer(0);
  ASSERT_EQ(run(&script::console_print), 0);
  EXPECT_EQ(written, "slot 0");
  // Windowed, a handle that names no live console window fails the write.
  windowed();
  written.clear();
  start().handle(reinterpret_cast<void*>(0x12345)).astring("lost");
  ASSERT_EQ(run(&script::console_print), 0);
  EXPECT_EQ(written, "");
  EXPECT_EQ(code(), 0xC6000006u);
  EXPECT_EQ(last_error(), 0xC6000006u);
}

TEST_F(script_console_test, GetLineEchoesAndCancels) {
  keys = "ab\bc\r";
  start();
  ASSERT_EQ(run(&script::console_get_line), 0);
  EXPECT_EQ(text(), "ac");
  EXPECT_EQ(last_error(), 0u);
  keys = "xy\x1b";
  at = 0;
  start().astring("ignored");
  ASSERT_EQ(run(&script::console_get_line), 0);
  EXPECT_EQ(text(), "\x1b");
  EXPECT_EQ(last_error(), 0x82000000u);
}

TEST_F(script_console_test, GetCharacter) {
  keys = "Q";
  start();
  ASSERT_EQ(run(&script::console_get_character), 0);
  EXPECT_EQ(code(), static_cast<uint32_t>('Q'));
  windowed();
  start();
  ASSERT_EQ(run(&script::console_get_character), 0);
  EXPECT_EQ(code(), 0x86000000u);
  EXPECT_EQ(last_error(), 0x86000000u);
}

TEST_F(script_console_test, GetHandleBySlot) {
  struct {
    int slot;
    void* handle;
    uint32_t error;
  } cases[] = {
      {0, console::stdio_handle(), 0},
      {2, nullptr, 0x86000000u},  // the console program has only slot 0
      {9, nullptr, 0x87000000u},
  };
  for (auto& c : cases) {
    s.last_error_code = 0;
    start().integer(c.slot);
    ASSERT_EQ(run(&script::console_get_handle), 0);
    EXPECT_EQ(handle_result(), c.handle) << c.slot;
    EXPECT_EQ(last_error(), c.error) << c.slot;
  }
}

TEST_F(script_console_test, ApplicationAndOpenState) {
  start();
  run(&script::is_console_application);
  EXPECT_EQ(number(), 1);
  start();
  run(&script::is_console_open);
  EXPECT_EQ(number(), 1);
  windowed();
  start();
  run(&script::is_console_application);
  EXPECT_EQ(number(), 0);
  start();
  run(&script::is_console_open);
  EXPECT_EQ(number(), 0);
  start().handle(reinterpret_cast<void*>(0x12345));
  run(&script::is_console_open);
  EXPECT_EQ(number(), 0);
  start().integer(3);  // an empty slot
  run(&script::is_console_open);
  EXPECT_EQ(number(), 0);
}

TEST_F(script_console_test, WindowsCannotBeMadeHere) {
  windowed();
  // Open answers 0 even when no window was made; it is then not open.
  start().astring("Caption");
  ASSERT_EQ(run(&script::console_open), 0);
  EXPECT_EQ(code(), 0u);
  start();
  run(&script::is_console_open);
  EXPECT_EQ(number(), 0);
  // Create: out-of-range slots give null and leave the last error alone;
  // a slot that could hold one says the window is not supported.
  start().integer(8);
  ASSERT_EQ(run(&script::console_create), 0);
  EXPECT_EQ(handle_result(), nullptr);
  EXPECT_EQ(last_error(), 0u);
  start().integer(3).astring("Three");
  ASSERT_EQ(run(&script::console_create), 0);
  EXPECT_EQ(handle_result(), nullptr);
  EXPECT_EQ(last_error(), 0x86000000u);
  // Close with no default console open.
  start();
  ASSERT_EQ(run(&script::console_close), 0);
  EXPECT_EQ(code(), 0x80000000u);
  EXPECT_EQ(last_error(), 0x80000000u);
}

TEST_F(script_console_test, TextOfAConsoleWithoutDocument) {
  start().astring("/tmp/never-written.txt");
  ASSERT_EQ(run(&script::console_to_file), 0);
  EXPECT_EQ(code(), 0x85000006u);
  EXPECT_EQ(last_error(), 0x85000006u);
  start();
  ASSERT_EQ(run(&script::console_to_string), 0);
  EXPECT_EQ(text(), "");
  EXPECT_EQ(last_error(), 0x85000006u);
}

TEST_F(script_console_test, ParameterErrors) {
  start().integer(5);  // printf's format must be a string
  EXPECT_LT(run(&script::sk_printf), 0);
  start().astring(std::string(300, 'c'));  // caption over 256 characters
  EXPECT_LT(run(&script::console_open), 0);
  start();  // ConsoleCreate needs its slot
  EXPECT_LT(run(&script::console_create), 0);
  start().integer(0).integer(1);  // one handle at most
  EXPECT_LT(run(&script::is_console_open), 0);
  start().real(1.5);  // a handle or slot number, nothing else
  EXPECT_LT(run(&script::console_close), 0);
}

}  // namespace
