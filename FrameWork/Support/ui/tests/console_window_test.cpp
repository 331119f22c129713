// Console windows through the console functions: the write message's
// control characters, sizes from columns and rows, slots and closing, the
// frame's dispatch list, colour parameters, scrolling and painting.
#include "FrameWork/Support/ui/console_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/console.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/tests/frame_stand_in.h"
#include "Platform/user_interface.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/window.h"
#include "Platform/win_error.h"

using namespace win;

namespace {

// Opens consoles through the console functions and then looks at where the effect shows, mainly
// the window's own object, its text document and the frame's list of modeless windows. SetUp
// registers the window class and creates the frame before a test opens a window. TearDown closes
// the windows first, then drops the frame and the class, so tests may leave consoles open.
// object_of reaches the object behind a handle by a window message, and lines_of copies the
// document into strings for comparing.
class ConsoleWindowTest : public ::testing::Test {
 protected:
  // A failed assertion here makes GoogleTest skip the test body, but TearDown still runs, possibly
  // on a half-built fixture. The 0 passed to setenv keeps a Qt platform already chosen in the
  // environment.
  void SetUp() override {
    // Top-level windows need a screen; the toolkit's offscreen one will do.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    ASSERT_EQ(console_window::register_class(), 0);
    frame = std::make_unique<frame_stand_in>();
    ASSERT_NE(frame->hwnd, nullptr);
  }
  void TearDown() override {
    // The slot index is passed in place of a handle, which close_console accepts, as the slots
    // test shows with 4. Results are ignored because many slots are empty.
    for (int index = 0; index < console::MAX_CONSOLES; ++index) console::close_console(reinterpret_cast<HWND>(static_cast<uintptr_t>(index)));
    console::close_default_console();
    frame.reset();
    console_window::unregister_class();
    // The flags live in a record that outlasts the test, so a mode bit left set would change where
    // later tests write.
    support::app()->flags &= ~console::MODE_CONSOLE_WINDOW;
    platform::ui_set_quiet(false);
  }
  // The answer is taken as wfc* first and then cast down, so the compiler adjusts the address if
  // the base part does not lie at the object's start. An answer of 0 stays null.
  static console_window* object_of(HWND window) {
    return static_cast<console_window*>(reinterpret_cast<wfc*>(SendMessageA(window, console::WM_CLASS_QUERY, 0, 0)));
  }
  static std::vector<std::string> lines_of(HWND window) {
    std::vector<std::string> out;
    mapped_data* text = console::get_mapped_data(window);
    if (!text) return out;
    for (int line = 0; line < text->get_total_lines(); ++line) {
      char buffer[256] = "";
      int length = 0;
      text->read_line(line, buffer, &length);
      out.emplace_back(buffer, length);
    }
    return out;
  }
  std::unique_ptr<frame_stand_in> frame;
};

TEST_F(ConsoleWindowTest, WritesFollowTheControlCharacters) {
  // Backspace and carriage return move the write position without erasing. For "ab\b\bc" the
  // position goes 2, 1, 0, then c replaces a and b stays, giving "cb". Form feed and vertical tab
  // begin a new line, like \n.
  struct { const char* text; std::vector<std::string> lines; } cases[] = {
      {"a\rb", {"b"}},
      {"ab\b\bc", {"cb"}},
      {"a\nb", {"a", "b"}},
      {"x\ty\x01z", {"xyz"}},  // tabs and other control characters are ignored
      {"\b\bq", {"q"}},         // backspace stops at the line start
      {"1\f2\v3", {"1", "2", "3"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    HWND window = console::open_console(1, "Test", "");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(win_error::get_last(), 0u);
    EXPECT_EQ(console::write_string(window, c.text), 0);
    EXPECT_EQ(lines_of(window), c.lines);
    EXPECT_EQ(console::close_console(window), 0);
    EXPECT_FALSE(IsWindow(window));
  }
}

TEST_F(ConsoleWindowTest, SizeComesFromColumnsRowsAndTheFont) {
  HWND window = console::open_console(2, "", "Width:40;Height:10");
  ASSERT_NE(window, nullptr);
  console_window* object = object_of(window);
  ASSERT_NE(object, nullptr);
  ASSERT_GT(object->character_width, 0);
  ASSERT_GT(object->line_height, 0);
  RECT rect;
  GetWindowRect(window, &rect);
  // The character width is read from the object, so the sum holds for whichever font the machine
  // supplies. The rectangle is the outer one, hence the frame edges and the scroll bar.
  EXPECT_EQ(rect.right - rect.left,
            40 * object->character_width + 2 * GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(rect.bottom - rect.top, 10 * object->line_height + GetSystemMetrics(SM_CYCAPTION) +
                                        2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYHSCROLL));
  char title[32] = "";
  GetWindowTextA(window, title, sizeof title);
  EXPECT_STREQ(title, "Console");
  // Without a horizontal scroll bar the window is that much lower.
  HWND plain = console::open_console(3, "", "Width:40;Height:10;Scroll:no");
  ASSERT_NE(plain, nullptr);
  RECT plain_rect;
  GetWindowRect(plain, &plain_rect);
  EXPECT_EQ(plain_rect.bottom - plain_rect.top, rect.bottom - rect.top - GetSystemMetrics(SM_CYHSCROLL));
  // Consoles cascade by their slot index.
  EXPECT_EQ(plain_rect.left - rect.left, GetSystemMetrics(SM_CYCAPTION));
}

TEST_F(ConsoleWindowTest, SlotsTheFrameListAndClosing) {
  std::vector<HWND> opened;
  // Slot 0 belongs to the default console, so -1 hands out slots from 1 up and MAX_CONSOLES - 1
  // windows fit. The window in slot n is therefore opened[n - 1]; slot 3 below is opened[2].
  for (int i = 1; i < console::MAX_CONSOLES; ++i) {
    HWND window = console::open_console(-1, "Slot", "Width:10;Height:2");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(console::console_handle_to_index(window), i);
    opened.push_back(window);
  }
  // Each window asked the frame to dispatch its messages.
  EXPECT_EQ(frame->modeless, opened);
  EXPECT_EQ(console::open_console(-1, "", ""), nullptr);
  EXPECT_EQ(win_error::get_last(), static_cast<uint32_t>(ERROR_OVERFLOW));
  // A taken slot hands back its window with ERROR_INVALID_FUNCTION.
  EXPECT_EQ(console::open_console(3, "", ""), opened[2]);
  EXPECT_EQ(win_error::get_last(), 1u);
  // A window closed by the user leaves the table and the frame's list.
  DestroyWindow(opened[0]);
  EXPECT_EQ(console::find_console_handle(opened[0]), ERROR_EOD);
  EXPECT_EQ(frame->modeless.size(), opened.size() - 1);
  EXPECT_EQ(console::close_console(reinterpret_cast<HWND>(4)), 0);
  EXPECT_FALSE(IsWindow(opened[3]));
  EXPECT_EQ(console::close_default_console(), ERROR_SOFT);
  // Only console windows have a text document.
  EXPECT_EQ(console::get_mapped_data(frame->hwnd), nullptr);
}

TEST_F(ConsoleWindowTest, ConsoleWindowModeWritesToTheDefaultConsole) {
  support::app()->flags |= console::MODE_CONSOLE_WINDOW;
  // Nothing opened a console beforehand: with the mode flag set, the first write creates the
  // default console in slot 0.
  EXPECT_EQ(console::write_string("hello\nworld"), 0);
  HWND window = console::get_console_handle(0);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(console::is_console_handle(nullptr), 1);  // a default console exists
  EXPECT_EQ(console::print("%d", 42), 0);
  EXPECT_EQ(lines_of(window), (std::vector<std::string>{"hello", "world42"}));
  EXPECT_EQ(console::open_default_console(nullptr, nullptr), ERROR_CONTEXT);
  EXPECT_EQ(console::close_default_console(), 0);
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(ConsoleWindowTest, ColourParametersAndFontSizes) {
  // Three hex digits double up, so #FFF gives 255 per channel; two digits are no colour and leave
  // the default. Without #, a value is read as hex when it begins with a digit, otherwise as a
  // name or rgb(). 0xFF000000 is what the field holds on a fresh window without a usable
  // background.
  struct { const char* parameters; COLORREF text; COLORREF background; } cases[] = {
      {"Color:#00F", RGB(0, 0, 255), 0xFF000000u},
      {"Color:#102030;Background:#FFF", RGB(0x10, 0x20, 0x30), RGB(255, 255, 255)},
      {"Color:0080ff", RGB(0, 128, 255), 0xFF000000u},
      {"Color:ff8000", console_window::DEFAULT_TEXT_COLOR, 0xFF000000u},  // not a digit first: no such name
      {"Color:rgb(1,2,3)", RGB(1, 2, 3), 0xFF000000u},
      {"Color:red", RGB(255, 0, 0), 0xFF000000u},
      {"Color:#12;Background:nothing", console_window::DEFAULT_TEXT_COLOR, 0xFF000000u},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.parameters);
    HWND window = console::open_console(5, "", c.parameters);
    ASSERT_NE(window, nullptr);
    console_window* object = object_of(window);
    EXPECT_EQ(object->text_color, c.text);
    EXPECT_EQ(object->background_color, c.background);
    // Slot 5 must be freed here, or the next case would get this window back with its old colours.
    console::close_console(window);
  }
  // Sizes below 85 become 85; a larger size makes taller lines.
  HWND small = console::open_console(5, "", "FontSize:10");
  HWND large = console::open_console(6, "", "FontSize:200");
  EXPECT_EQ(object_of(small)->font_size, 85);
  EXPECT_GT(object_of(large)->line_height, object_of(small)->line_height);
}

TEST_F(ConsoleWindowTest, WritingPastTheLastRowScrollsAndPaintingFillsTheBackground) {
  HWND window = console::open_console(1, "", "Width:20;Height:3");
  ASSERT_NE(window, nullptr);
  console_window* object = object_of(window);
  ASSERT_GT(object->rows, 0);
  std::string many;
  for (int i = 0; i < 30; ++i) many += "line\n";
  console::write_string(window, many.c_str());
  EXPECT_EQ(object->current_line, 30);
  EXPECT_EQ(object->vscroll_position, 30 - object->rows + 1);
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(window, SB_VERT, &info));
  EXPECT_EQ(info.nPos, object->vscroll_position);
  EXPECT_EQ(info.nMax, 30);
  // The unset background paints black.
  UpdateWindow(window);
  EXPECT_EQ(object->background_color, 0u);
  HDC dc = GetDC(window);
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(GetPixel(dc, client.right - 2, client.bottom - 2), RGB(0, 0, 0));
  ReleaseDC(window, dc);
}

}  // namespace
