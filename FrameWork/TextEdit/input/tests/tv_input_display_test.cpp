// Real typing and mouse drags on a virtual display (xdotool): a long text
// typed into a new CSS window gives exactly that document with the
// automatic indentation applied, and an Alt drag selects a block, seen in
// the document's selection and in the window's painted picture. Runs under
// xvfb-run (CTest test qvxtextview.input_on_display); skipped without a
// display or xdotool.
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/TextEdit/input/tests/tv_input_test_support.h"
#include "Platform/process.h"
#include "Platform/win/gdi.h"

using namespace win;

namespace {

constexpr const char* DISPLAY_TITLE = "tv_input_on_display";

bool xdotool_on_a_display() {
  const char* display = std::getenv("DISPLAY");
  const char* platform_name = std::getenv("QT_QPA_PLATFORM");
  return display && *display && platform_name && std::string(platform_name) == "xcb" &&
         std::system("command -v xdotool > /dev/null 2>&1") == 0;
}

bool display_pump_until(const std::function<bool()>& done, int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

class TextViewOnDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!xdotool_on_a_display()) GTEST_SKIP() << "needs a display and xdotool";
    platform::ui_set_quiet(true);
    tv_option_sets::settings().set_defaults();
    window = CreateWindowExA(0, "text_view", DISPLAY_TITLE, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 900, 600,
                             nullptr, nullptr, textview::instance(), nullptr);
    ASSERT_NE(window, nullptr);
    view = text_view::from_window(window);
    ASSERT_NE(view, nullptr);
    view->document->file_type = FT_CSS;
    view->document->state |= MD_MAP_UNDO;
    view->edit_flags &= ~TVE_SHOW_GUIDES;
    ShowWindow(window, SW_SHOW);
    SetFocus(window);
    display_pump_until([] { return false; }, 400);
  }
  void TearDown() override {
    if (window != nullptr && IsWindow(window)) DestroyWindow(window);
    platform::ui_set_quiet(false);
  }
  // Runs xdotool on the window (found by its title and focused) while this
  // thread answers the display's events.
  bool xdotool(const std::vector<std::string>& commands, int limit_ms = 120000) {
    std::vector<std::string> arguments = {"xdotool", "search", "--sync", "--name", DISPLAY_TITLE, "windowfocus", "--sync"};
    arguments.insert(arguments.end(), commands.begin(), commands.end());
    uint32_t id = 0;
    if (!platform::start_process("xdotool", arguments, nullptr, &id)) return false;
    int exit_code = -1;
    const bool ended = display_pump_until([&] { return platform::wait_process(id, false, &exit_code) != 0; }, limit_ms);
    display_pump_until([] { return false; }, 300);
    return ended && exit_code == 0;
  }
  std::string text() { return document_text(*view->document); }

  HWND window = nullptr;
  text_view* view = nullptr;
};

TEST_F(TextViewOnDisplay, TypedTextIsTheDocumentWithItsIndentation) {
  // Rules of a style sheet: the declarations typed after a tab on their
  // first line only, the later ones indented by Enter; Home takes the
  // indentation back after each rule.
  // Each rule one xdotool run (its "type" takes the rest of the line).
  std::string expected, typed;
  for (int i = 0; typed.size() < 1000; ++i) {
    const std::string rule = ".rule" + std::to_string(i) + " {\r\tcolor: #" + std::to_string(100 + i) +
                             ";\rmargin: " + std::to_string(i % 9) + "px 2px;\r}\r";
    typed += rule;
    ASSERT_TRUE(xdotool({"key", "Home", "type", "--delay", "4", rule})) << i;
    expected += ".rule" + std::to_string(i) + " {\n        color: #" + std::to_string(100 + i) +
                ";\n        margin: " + std::to_string(i % 9) + "px 2px;\n        }\n";
  }
  ASSERT_TRUE(xdotool({"key", "Home"}));
  ASSERT_GE(typed.size(), 1000u);
  EXPECT_EQ(text(), expected);
}

TEST_F(TextViewOnDisplay, AltDragSelectsABlock) {
  for (int i = 0; i < 6; ++i)
    ASSERT_GE(view->document->insert_line(i, i == 2 ? "ab" : "abcdefghijklmnopqrstuvwxyz"), 0);
  InvalidateRect(window, nullptr, TRUE);
  display_pump_until([] { return false; }, 300);
  // Screen points in the middle of cells (column, row).
  auto at = [this](int column, int row) {
    POINT p{view->sidebar_width + column * view->char_width + view->char_width / 2,
            row * view->line_height + view->line_height / 2};
    ClientToScreen(window, &p);
    return p;
  };
  const POINT from = at(3, 1), to = at(9, 3);
  // The moves in small steps, as a hand makes them.
  std::vector<std::string> commands = {"mousemove", "--sync", std::to_string(from.x), std::to_string(from.y),
                                       "keydown", "alt", "mousedown", "1"};
  for (int step = 1; step <= 6; ++step) {
    const POINT p{from.x + (to.x - from.x) * step / 6, from.y + (to.y - from.y) * step / 6};
    commands.insert(commands.end(), {"mousemove", "--sync", std::to_string(p.x), std::to_string(p.y), "sleep", "0.05"});
  }
  commands.insert(commands.end(), {"mouseup", "1", "keyup", "alt"});
  ASSERT_TRUE(xdotool(commands));
  ASSERT_EQ(view->select_mode, EDO_BLOCK_SELECT);
  const edx_select_s& a = view->areas()[0];
  EXPECT_EQ((std::vector<int>{a.start_line, a.start_column, a.end_line, a.end_column}),
            (std::vector<int>{1, 3, 3, 9}));
  // The painted picture: the block's cells in the selection colour, also
  // past the short line's end; the cells around it not.
  InvalidateRect(window, nullptr, TRUE);
  display_pump_until([] { return false; }, 300);
  ASSERT_NE(view->paint_dc, nullptr);
  auto pixel = [this](int column, int row) {
    return GetPixel(view->paint_dc, view->sidebar_width + 4 + column * view->char_width + 1,
                    2 + row * view->line_height + 1) & 0xFFFFFF;
  };
  const COLORREF selected = pixel(3, 1);
  EXPECT_NE(selected, view->background_colour & 0xFFFFFF);
  for (const auto& [column, row] : {std::pair{8, 1}, {3, 3}, {8, 3}, {5, 2}, {8, 2}})
    EXPECT_EQ(pixel(column, row), selected) << column << "," << row;
  for (const auto& [column, row] : {std::pair{2, 1}, {9, 1}, {3, 0}, {3, 4}, {9, 2}})
    EXPECT_NE(pixel(column, row), selected) << column << "," << row;
}

}  // namespace
