// Window messages over the message bus: the handled-answer convention, key
// translation to function commands, and the keys that typing would press.
#include "FrameWork/Support/core/window_message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "Platform/key_state.h"
#include "Platform/message_bus.h"

namespace {

// A window procedure standing in for the frame: answers with `answer` and
// remembers the last message it was given.
struct frame_stub {
  // Static state shared by all tests and not reset by the fixture, so a test whose outcome depends
  // on the answer has to set it first.
  static inline LRESULT answer = 0;
  static inline UINT last_message = 0;
  static inline WPARAM last_wparam = 0;
  static inline LPARAM last_lparam = 0;
  static inline int32_t caret[6] = {};
  static LRESULT handle(HWND, UINT message, WPARAM wparam, LPARAM lparam, bool) {
    last_message = message;
    last_wparam = wparam;
    last_lparam = lparam;
    // The six numbers are copied during the call, since lparam points into memory of the sender
    // that need not outlive it.
    if (message == WM_PRIVATE_SET_CARET_POSITION)
      std::copy_n(reinterpret_cast<const int32_t*>(lparam), 6, caret);
    return answer;
  }
};

class WindowMessageTest : public ::testing::Test {
 protected:
  // The handler is shared by the whole process, so the earlier one is kept and put back in
  // TearDown. Keys are released there too, because a test may leave modifiers held down.
  void SetUp() override { previous = platform::set_message_handler(frame_stub::handle); }
  void TearDown() override {
    platform::set_message_handler(previous);
    platform::release_all_keys();
  }
  platform::message_handler previous = nullptr;
  // An arbitrary value: the stub ignores the handle, and one test compares it with the lparam of a
  // sent command.
  HWND window = reinterpret_cast<HWND>(0x1234);
};

TEST_F(WindowMessageTest, HandledAnswerConvention) {
  // A top byte of 0x20 says the message was handled and the bits below carry the result, so
  // 0x20000005 gives 5. An answer of 0 becomes ERROR_SOFT, while a Windows error code passes
  // unchanged.
  struct { LRESULT answer; int result; } cases[] = {
      {0x20000005, 5},
      {0, ERROR_SOFT},
      {ERROR_WINDOWS_API | 2, ERROR_WINDOWS_API | 2},
      {0x21000005, ERROR_SOFT},                       // top byte not exactly 0x20
      {0x7FFFFFFF00000000ll | 0x20000007, 7},         // the low 32 bits count
  };
  for (auto& c : cases) {
    frame_stub::answer = c.answer;
    EXPECT_EQ(message::send_safe(window, 0x910, 0, 0), c.result) << std::hex << c.answer;
  }
  frame_stub::answer = 42;
  EXPECT_EQ(message::send(window, 0x400), 42);  // plain senders pass the answer through
}

TEST_F(WindowMessageTest, PrivateQueriesAndCaret) {
  int object = 0;
  // The answer here is a whole pointer. It must come back at full width, not cut to its low 32
  // bits as send_safe does with its answers.
  frame_stub::answer = reinterpret_cast<intptr_t>(&object);
  EXPECT_EQ(message::get_window_class(window), &object);
  EXPECT_EQ(frame_stub::last_message, WM_PRIVATE_CLASS_QUERY);
  frame_stub::answer = MESSAGE_HANDLED;
  // The third argument travels in wparam. The first two open an array of six numbers passed
  // through lparam, whose other four stay zero.
  EXPECT_EQ(message::edit_set_caret_position(window, 7, 9, 3), 0);
  EXPECT_EQ(frame_stub::last_wparam, 3u);
  EXPECT_EQ(std::vector<int32_t>(frame_stub::caret, frame_stub::caret + 6), (std::vector<int32_t>{7, 9, 0, 0, 0, 0}));

  // Two particular handled results are turned into errors of their own, which lets a caller tell
  // them from ERROR_SOFT, the outcome when the message is not handled at all.
  frame_stub::answer = MESSAGE_HANDLED | 0xA37;
  EXPECT_EQ(message::edit_get_edx(window, nullptr), ERROR_SOFT + 1);
  frame_stub::answer = MESSAGE_HANDLED | 0xA38;
  EXPECT_EQ(message::edit_get_edx(window, nullptr), ERROR_SOFT + 2);
  frame_stub::answer = 0;
  EXPECT_EQ(message::edit_get_edx(window, nullptr), ERROR_SOFT);

  EXPECT_EQ(message::post(window, 0xA0C, 0, 0), 0);
  // With no handler installed, post reports a Windows error while send_safe falls back to the
  // plain not-handled result. TearDown installs the earlier handler again.
  platform::set_message_handler(nullptr);
  EXPECT_EQ(message::post(window, 0xA0C, 0, 0), ERROR_WINDOWS_API | 1400);
  EXPECT_EQ(message::send_safe(window, 0x910, 0, 0), ERROR_SOFT);  // nobody listens
}

TEST(KeyTranslate, FunctionIdsAndNames) {
  // Rows worth noting: with Control and Alt held, Shift makes no difference to a letter, so both
  // rows give 16201. For Return, Delete and Insert, Alt held with Shift is accepted but does not
  // appear in the name.
  struct { int key; bool control, shift, alt; int id; const char* name; } cases[] = {
      {116, false, false, false, 16015, "F5_KEY"},
      {112, false, true, false, 16025, "F1_KEY_SHIFT"},
      {123, true, false, false, 16052, "F12_KEY_CONTROL"},
      {112, true, true, false, 16055, "F1_KEY_SHIFT_CONTROL"},
      {'0', true, false, false, 16070, "0_KEY_CONTROL"},
      {'9', true, true, false, 16089, "9_KEY_SHIFT_CONTROL"},
      {'A', true, false, false, 16111, "A_KEY_CONTROL"},
      {'Z', true, true, false, 16166, "Z_KEY_SHIFT_CONTROL"},
      {'A', false, true, true, 16171, "A_KEY_SHIFT_ALT"},
      {'A', true, false, true, 16201, "A_KEY_CONTROL_ALT"},
      {'A', true, true, true, 16201, "A_KEY_CONTROL_ALT"},
      {13, false, true, true, 16232, "RETURN_KEY_SHIFT"},
      {32, true, false, false, 16237, "SPACE_KEY_CONTROL"},
      {13, true, true, false, 16242, "RETURN_KEY_SHIFT_CONTROL"},
      {8, false, false, true, 16245, "BACKSPACE_KEY_ALT"},
      {46, false, true, true, 16262, "DELETE_KEY_SHIFT"},
      {45, false, true, false, 16292, "INSERT_KEY_SHIFT"},
      {45, true, false, true, 16293, "INSERT_KEY_CONTROL"},
      // No command: Alt with a letter alone, function keys with Alt, F13,
      // digits with Alt, Ctrl+Shift+Delete.
      {'A', false, false, true, 0, ""},
      {116, false, false, true, 0, ""},
      {124, false, false, false, 0, ""},
      {'5', true, false, true, 0, ""},
      {46, true, true, false, 0, ""},
  };
  for (auto& c : cases) {
    int id = key_translate::function_id(c.key, c.control, c.shift, c.alt);
    EXPECT_EQ(id, c.id) << c.key << c.control << c.shift << c.alt;
    // An id of 0 means no command, so the empty names in those rows are not compared.
    if (id) {
      EXPECT_EQ(key_translate::function_name(id), c.name);
    }
  }
}

TEST_F(WindowMessageTest, KeyDownSendsTheCommand) {
  key_translate keys;
  keys.window = window;
  EXPECT_EQ(keys.process_message(WM_KEYDOWN, 116, 0), 0);  // F5
  EXPECT_EQ(frame_stub::last_message, WM_COMMAND);
  // The command id is added to a fixed high part: 16015 is 0x3E8F, so wparam becomes 0x13003E8F.
  EXPECT_EQ(frame_stub::last_wparam, 0x13000000u | 16015u);
  EXPECT_EQ(frame_stub::last_lparam, reinterpret_cast<intptr_t>(window));

  EXPECT_EQ(keys.process_message(WM_KEYDOWN, 'A', 0), ERROR_EOD);  // no modifier
  // In WM_CHAR the number 116 is the letter t, not F5, so only key-down messages may be
  // translated. ERROR_EOD tells the caller that the message was not used.
  EXPECT_EQ(keys.process_message(WM_CHAR, 116, 0), ERROR_EOD);
  // The messages carry no modifiers; they are read from the key state, which therefore has to be
  // set before the message is processed.
  platform::set_key_down(keyboard::VK_CONTROL, true);
  platform::set_key_down(keyboard::VK_MENU, true);
  EXPECT_EQ(keys.process_message(WM_SYSKEYDOWN, 'A', 0), 0);
  EXPECT_EQ(frame_stub::last_wparam, 0x13000000u | 16201u);
  EXPECT_EQ(keyboard::is_key_pressed(keyboard::VK_MENU), 1);
}

TEST(Keyboard, TypingInputs) {
  using keyboard::key_input;
  std::vector<key_input> inputs;
  ASSERT_EQ(keyboard::keyboard_string_inputs("Hi!", &inputs), 0);
  std::vector<std::pair<int, bool>> got;
  for (auto& k : inputs) got.emplace_back(k.virtual_key, k.up);
  // Shift (0x10) is pressed and released around each character that needs it: once for H, not for
  // i, and again for "!", which is Shift with 1.
  std::vector<std::pair<int, bool>> want = {{0x10, false}, {'H', false}, {'H', true}, {0x10, true},
                                            {'I', false},  {'I', true},  {0x10, false}, {'1', false},
                                            {'1', true},   {0x10, true}};
  EXPECT_EQ(got, want);

  inputs.clear();
  // A newline has no key here. Its index in the text, 2, is returned together with ERROR_SOFT, and
  // the four letters around it still give a press and a release each.
  EXPECT_EQ(keyboard::keyboard_string_inputs("ab\ncd", &inputs), 2 | ERROR_SOFT);
  EXPECT_EQ(inputs.size(), 8u);  // the rest is still typed

  inputs.clear();
  ASSERT_EQ(keyboard::keyboard_string_inputs("\xE9", &inputs), 0);  // Alt+0233 on the keypad
  // Alt down, four digits pressed and released, then Alt up make 10 inputs. The odd positions 1 to
  // 7 are the presses of 0, 2, 3 and 3, with 0x60 being keypad 0.
  ASSERT_EQ(inputs.size(), 10u);
  EXPECT_EQ(inputs[1].virtual_key, 0x60);
  EXPECT_EQ(inputs[3].virtual_key, 0x62);
  EXPECT_EQ(inputs[5].virtual_key, 0x63);
  EXPECT_EQ(inputs[7].virtual_key, 0x63);

  // Nothing to type counts as success, while any real text is refused on this platform.
  EXPECT_EQ(keyboard::post_keyboard_string(""), 0);
  EXPECT_EQ(keyboard::post_keyboard_string("Hi"), ERROR_FUNCTION_NOT_SUPPORTED);
}

}  // namespace
