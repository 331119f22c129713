// The hint thread of a real view: started with a code document, fed by the
// typing, its match and call tip shown on the interface thread, and the
// view destroyed while the thread is still searching.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "FrameWork/Dialog/controls/tooltip.h"
#include "FrameWork/Frame/frame/status_bar.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "FrameWork/TextEdit/view/tests/text_view_test_support.h"
#include "FrameWork/TextEdit/view/tv_messages.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

using namespace std::chrono_literals;

// Serves the thread's notices until `done` holds or the wait has passed.
template <typename Done>
bool pump_until(Done done, std::chrono::milliseconds wait = 5000ms) {
  const auto until = std::chrono::steady_clock::now() + wait;
  while (!done()) {
    win::MSG message{};
    while (win::PeekMessageA(&message, nullptr, 0, 0, win::PM_REMOVE)) win::DispatchMessageA(&message);
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

std::string hint_left_status() {
  char text[512] = "";
  COLORREF colour = 0;
  status_bar::bar().get_left_message(text, &colour);
  return text;
}

class HintView : public ::testing::Test {
 protected:
  void SetUp() override {
    quiet_offscreen_defaults();
    // The program folder with a "Help" folder of its own.
    folder = std::filesystem::temp_directory_path() / ("tv_hint_view_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder / "Help");
    test_files::write_file(folder / "Help" / "cadrel.cci", "int,StrLen,(string s),The length of a string.\n");
    dll_control_s* app = support::app();
    kept_path = app->app_path;
    // This thread is the interface thread the tooltip belongs to.
    kept_thread = app->dwMainThreadID;
    app->dwMainThreadID = win::GetCurrentThreadId();
    std::snprintf(app->app_path, sizeof app->app_path, "%s/", folder.string().c_str());
    make_text_view(400, 300, &window, &view);
  }
  void TearDown() override {
    if (window) win::DestroyWindow(window);
    std::snprintf(support::app()->app_path, sizeof support::app()->app_path, "%s", kept_path.c_str());
    support::app()->dwMainThreadID = kept_thread;
    std::filesystem::remove_all(folder);
  }
  // A document of the type attached to the view, as the edit manager does.
  void attach(const std::string& text, uint32_t type) {
    ASSERT_EQ(insert_text_lines(document, text), 0);
    document.file_type = type;
    win::SendMessageA(window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(&document));
  }
  void type(const std::string& text) {
    for (char c : text) win::SendMessageA(window, win::WM_CHAR, static_cast<unsigned char>(c), 1);
  }

  std::filesystem::path folder;
  std::string kept_path;
  DWORD kept_thread = 0;
  mapped_data document;
  HWND window = nullptr;
  text_view* view = nullptr;
};

TEST_F(HintView, OnlyCodeDocumentsRunTheThread) {
  struct row {
    uint32_t type;
    bool runs;
  };
  const row rows[] = {{26640, true}, {26631, true}, {26633, true}, {6145, false}, {6401, false}};
  for (const row& r : rows) {
    mapped_data other;
    other.file_type = r.type;
    win::SendMessageA(window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(&other));
    EXPECT_EQ(view->hint_running(), r.runs) << r.type;
    win::SendMessageA(window, WM_SET_MAP_CLASS, 0, 0);
    EXPECT_FALSE(view->hint_running()) << "detaching stops it";
  }
}

TEST_F(HintView, ATypedBracketMarksItsMatch) {
  attach("f(a,(b),c", 26640);
  ASSERT_TRUE(view->hint_running());
  view->move_caret(9, 0, 0);
  type(")");
  ASSERT_EQ(document_text(document), "f(a,(b),c)");
  ASSERT_TRUE(pump_until([&] { return view->brace_match[2] == 1; })) << "the match is marked";
  EXPECT_EQ(view->brace_match[0], 9);
  EXPECT_EQ(view->brace_match[1], 0);
  EXPECT_EQ(view->brace_match[3], 0);
  EXPECT_EQ(hint_left_status(), "1:f<B>(</B>a,(b),c)");
}

TEST_F(HintView, AKnownFunctionShowsItsTip) {
  attach("", 26640);
  tooltip::close(-1);  // whatever an earlier test left showing
  ASSERT_EQ(tooltip::is_showing(), 0);
  type("StrLen (");
  ASSERT_TRUE(pump_until([] { return tooltip::is_showing() != 0; })) << "the tip is shown";
  tooltip::close(202);
  // An unknown name shows nothing.
  type(" nothing(");
  pump_until([] { return false; }, 300ms);
  EXPECT_EQ(tooltip::is_showing(), 0);
}

TEST_F(HintView, AViewDestroyedWhileTheThreadSearchesEndsCleanly) {
  // A long backward search: thousands of lines of open brackets.
  std::string text;
  for (int line = 0; line < 20000; ++line) text += "((((((((((((((((((((((((((((((((\n";
  attach(text, 26640);
  view->move_caret(0, 20000, 0);
  type(")");
  ASSERT_TRUE(view->hint_running());
  win::DestroyWindow(window);
  window = nullptr;
  // The thread has ended or let go: the notices it posted find no window
  // and nothing of the view is used again (the sanitizers watch this run).
  pump_until([] { return false; }, 300ms);
  EXPECT_EQ(document_text(document).substr(0, 8), "((((((((");
}

}  // namespace
