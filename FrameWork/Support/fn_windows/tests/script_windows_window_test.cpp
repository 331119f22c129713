// The window and keyboard functions on windows of the test's own thread:
// parameter rules that end a script's call, FindWindow's search of children,
// typing into a focused edit (read back after its messages are served), and
// the answers for stale handles.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_general/tests/script_functions_fixture.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "Platform/win/controls.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

using namespace win;

LRESULT top_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

class WindowFunctions : public functions_test {
 protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = top_proc;
    wc.lpszClassName = "window_functions_top";
    RegisterClassExA(&wc);
  }
  void SetUp() override {
    top = CreateWindowExA(0, "window_functions_top", "Top title", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                          nullptr, nullptr, nullptr);
    first = CreateWindowExA(0, "Edit", "one", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, top, nullptr, nullptr, nullptr);
    second = CreateWindowExA(0, "Edit", "two", WS_CHILD | WS_VISIBLE, 0, 30, 100, 20, top, nullptr, nullptr, nullptr);
    ASSERT_NE(second, nullptr);
  }
  void TearDown() override {
    if (IsWindow(top)) DestroyWindow(top);
    serve();
  }
  static void serve() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  std::string extended() const { return s.extended_error_text; }

  HWND top = nullptr, first = nullptr, second = nullptr;
};

TEST_F(WindowFunctions, FindWindowSearchesTopLevelsAndChildren) {
  struct {
    const char* name;
    HWND parent, after;
    const char* class_name;
    const char* title;
    HWND found;
  } cases[] = {
      {"class alone", nullptr, nullptr, "window_functions_top", "", top},
      {"title alone", nullptr, nullptr, nullptr, "Top title", top},
      {"first child", top, nullptr, "edit", "", first},
      {"after the first", top, first, "Edit", "", second},
      {"after the last", top, second, "Edit", "", nullptr},
  };
  for (const auto& c : cases) {
    start();
    if (c.class_name) astring(c.class_name);
    else integer(0);
    astring(c.title).handle(c.parent).handle(c.after);
    ASSERT_EQ(run(&script::find_window), 0) << c.name;
    EXPECT_EQ(handle_result(), static_cast<void*>(c.found)) << c.name;
  }
  EXPECT_EQ(last_error(), static_cast<uint32_t>(ERROR_WINDOWS_API | 2)) << "nothing found";
}

TEST_F(WindowFunctions, ParameterFaultsEndTheCall) {
  start().astring("Edit").astring("").astring("not a window");
  EXPECT_EQ(run(&script::find_window), SP_ERROR_EXTRA);
  EXPECT_EQ(extended(), "Parameter 3, must be compatible HANDLE.");
  start().astring("Edit").astring(std::string(256, 't'));
  EXPECT_EQ(run(&script::find_window), static_cast<int>(0x80000FE9u));
  start().real(1.5);
  EXPECT_EQ(run(&script::find_window), SP_ERROR_TYPE);
  start().handle(top).integer(0x000C).integer(0);
  EXPECT_EQ(run(&script::send_message), SP_ERROR_MISSING) << "all four are required";
  start().astring(std::string(256, 'k'));
  EXPECT_EQ(run(&script::keyboard_action), static_cast<int>(0x80000FE9u));
  start().astring("top");
  EXPECT_EQ(run(&script::set_focus), SP_ERROR_TYPE);
}

TEST_F(WindowFunctions, KeyboardActionTypesIntoTheFocusedEdit) {
  SetFocus(second);
  SendMessageA(second, EM_SETSEL, 0, -1);
  start().astring("Ab1 $;x\n\xE9");
  ASSERT_EQ(run(&script::keyboard_action), 0);
  EXPECT_EQ(code(), ERROR_SOFT | 7u) << "the line feed has no key";
  serve();
  char text[64] = {};
  GetWindowTextA(second, text, sizeof text);
  EXPECT_STREQ(text, "Ab1 $;x\xE9") << "Shift for the shifted keys, Alt and the keypad for the last";
  EXPECT_EQ(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0) << "every key went up again";

  SetFocus(nullptr);
  start().astring("x");
  ASSERT_EQ(run(&script::keyboard_action), 0);
  EXPECT_EQ(code(), static_cast<uint32_t>(ERROR_FUNCTION_NOT_SUPPORTED)) << "nothing has the focus";
}

TEST_F(WindowFunctions, StaleHandlesGiveEachFunctionsOwnAnswer) {
  HWND stale = second;
  DestroyWindow(second);
  struct {
    const char* name;
    functions_test::handler h;
    uint32_t result, last_error;
  } cases[] = {
      {"CloseWindow", &script::close_window, 0x80000006u, 0x80000006u},
      {"MinimizeWindow", &script::minimize_window, 0x80000006u, 0x80000006u},
      {"IsWindowVisible", &script::is_window_visible, 0, 0xC5000006u},
      {"IsWindowIcon", &script::is_window_icon, 0, 0xC5000006u},
      {"IsWindowHandleValid", &script::is_window_handle_valid, 0, 0},
      {"ClientToScreen", &script::client_to_screen, 0x80000006u, 0x80000006u},
  };
  for (const auto& c : cases) {
    start().handle(stale);
    s.last_error_code = 0;
    ASSERT_EQ(run(c.h), 0) << c.name;
    EXPECT_EQ(code(), c.result) << c.name;
    EXPECT_EQ(last_error(), c.last_error) << c.name;
  }
  start().handle(stale).astring("x");
  ASSERT_EQ(run(&script::set_window_text), 0);
  EXPECT_EQ(number(), -2147483642) << "SetWindowText's result is a signed int";
  start().handle(stale).integer(0x0010).integer(0).integer(0);
  ASSERT_EQ(run(&script::post_message), 0);
  EXPECT_EQ(code(), 0u);
  EXPECT_STREQ(s.last_error_text, "Window handle is invalid");
}

TEST_F(WindowFunctions, MinimizeKeepsTheWindowAndCloseEndsIt) {
  start().handle(top);
  ASSERT_EQ(run(&script::minimize_window), 0);
  EXPECT_EQ(code(), 0u);
  EXPECT_TRUE(IsIconic(top));
  EXPECT_TRUE(IsWindow(top));
  start().handle(top);
  ASSERT_EQ(run(&script::close_window), 0);
  EXPECT_EQ(code(), 0u);
  EXPECT_FALSE(IsWindow(top)) << "the default answer to WM_CLOSE destroys the window";
}

}  // namespace
