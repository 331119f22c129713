// The shared tooltip, offscreen: ids that close only their own tooltip, the
// show delays, a request from another thread shown by the window's timer,
// the wrapping limits, the size from the runs of each style, and the input
// loop: a click closes it and still reaches its window, F1 asks for help,
// and a yield lock runs no loop.
#include "FrameWork/Dialog/controls/tooltip.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/user_interface.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Pumps the thread's messages until `done` holds or `limit_ms` passes.
template <typename F>
bool pump_until(F done, int limit_ms) {
  const auto start = std::chrono::steady_clock::now();
  // The condition is checked first, so one that already holds returns without handling a message.
  // It is checked again only when the queue is empty: a state that comes and goes within one batch
  // isn't seen.
  while (!done()) {
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(limit_ms)) return false;
    MSG m{};
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    MsgWaitForMessages(10);
  }
  return true;
}

// A watchdog for tests that let the tooltip run its input loop: if nothing else ends the loop,
// this closes the tooltip whatever its id. The timer has no window, so it is killed by its id, and
// it fires once.
void close_all(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  tooltip::close(-1);
}

// The tooltip and the app record are shared by the process, so each test sets up what it needs and
// TearDown puts it back.
class Tooltip : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument keeps a platform already chosen in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    // A theme that already exists is used and left alone; made_theme makes TearDown destroy only
    // one made here.
    if (!support::app()->theme) {
      theme_create_for_process();
      made_theme = true;
    }
    saved_thread = support::app()->dwMainThreadID;
    // Takes the test's thread as the main one, so that a std::thread started by a test counts as
    // another thread.
    support::app()->dwMainThreadID = GetCurrentThreadId();
    ASSERT_EQ(tooltip::init(nullptr), 0);
  }
  void TearDown() override {
    // The tooltip goes before the theme, whose fonts its text is measured with.
    tooltip::close(-1);
    tooltip::destroy();
    support::app()->dwMainThreadID = saved_thread;
    support::app()->yield_lock = 0;
    support::app()->help = nullptr;
    SystemParametersInfoA(SPI_SETMENUSHOWDELAY, 400, nullptr, 0);
    if (made_theme) theme_destroy_for_process();
    platform::ui_set_quiet(false);
  }
  static constexpr POINT at{100, 100};
  bool made_theme = false;
  uint32_t saved_thread = 0;
};

// Measures with the theme's own font on the tooltip's window, so init must have run. The tests use
// font 0 for plain, 1 for bold, 2 for italic and 3 for underlined text.
int width_of(const std::u16string& text, int font) {
  HDC dc = GetDC(tooltip::hWnd);
  SelectObject(dc, shared_theme()->getfont(font));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
  ReleaseDC(tooltip::hWnd, dc);
  return size.cx;
}

TEST_F(Tooltip, ClosingAnotherIdLeavesTheTooltipUp) {
  // NO_CAPTURE keeps the input loop out, so the test can go on while the tooltip is up.
  tooltip::create(7, "seven", at, 0, -1, tooltip::NO_CAPTURE);
  EXPECT_EQ(tooltip::is_showing(), 1);
  EXPECT_EQ(tooltip::ttid, 7);
  tooltip::close(5);
  EXPECT_EQ(tooltip::is_showing(), 1);
  EXPECT_TRUE(IsWindowVisible(tooltip::hWnd));
  tooltip::close(-1);
  EXPECT_EQ(tooltip::is_showing(), 0);
  EXPECT_EQ(tooltip::enabled, 0);
  EXPECT_FALSE(IsWindowVisible(tooltip::hWnd));
  // A new tooltip replaces the one shown.
  tooltip::create(1, "one", at, 0, -1, tooltip::NO_CAPTURE);
  tooltip::create(2, "two", at, 0, -1, tooltip::NO_CAPTURE);
  EXPECT_EQ(tooltip::ttid, 2);
  // A late close for the replaced tooltip must not take down the one that followed it.
  tooltip::close(1);
  EXPECT_EQ(tooltip::is_showing(), 1);
}

TEST_F(Tooltip, DelaysComeFromTheCallerOrTheSystem) {
  // -1 takes the system's menu delay, or 1500 when that is 0. An asked 0 is a real value and means
  // at once.
  struct {
    int system, asked, expected;
  } cases[] = {{0, -1, 1500}, {400, -1, 400}, {250, -1, 250}, {400, 0, 0}, {400, 900, 900}};
  for (const auto& k : cases) {
    SystemParametersInfoA(SPI_SETMENUSHOWDELAY, static_cast<UINT>(k.system), nullptr, 0);
    EXPECT_EQ(tooltip::show_delay(k.asked), k.expected) << k.system << " " << k.asked;
  }
  // A delay waits for the show timer; the close timer ends it.
  tooltip::create(3, "later", at, 30, 60, tooltip::NO_CAPTURE | tooltip::NO_MOVE);
  // enabled is already 1 while the tooltip waits for its timer, so it tells a pending tooltip from
  // none, which is_showing can't.
  EXPECT_EQ(tooltip::is_showing(), 0);
  EXPECT_EQ(tooltip::enabled, 1);
  EXPECT_TRUE(pump_until([] { return tooltip::is_showing() == 1; }, 2000));
  EXPECT_TRUE(pump_until([] { return tooltip::enabled == 0; }, 2000));
}

TEST_F(Tooltip, AnotherThreadsRequestIsShownByTheWindowsTimer) {
  std::thread other([] { tooltip::create(9, "from afar", POINT{300, 200}, 0, -1, tooltip::NO_CAPTURE); });
  other.join();
  // The request is complete after the join, but this thread has handled no messages since, so
  // nothing can show yet.
  EXPECT_EQ(tooltip::is_showing(), 0);
  ASSERT_TRUE(pump_until([] { return tooltip::is_showing() == 1; }, 2000));
  EXPECT_EQ(tooltip::ttid, 9);
  EXPECT_EQ(tooltip::moveondisplay, 0);
  RECT r{};
  GetWindowRect(tooltip::hWnd, &r);
  EXPECT_EQ(r.left, 300);
  EXPECT_EQ(r.top, 200);
}

TEST_F(Tooltip, AClosedRequestFromAnotherThreadNeverShows) {
  struct row {
    int close_id;
    bool shows;
  };
  // A pending request is withdrawn by its own id or by -1; 12 is some other id and leaves it to be
  // shown.
  const row rows[] = {{11, false}, {-1, false}, {12, true}};
  for (const row& r : rows) {
    std::thread other([] { tooltip::create(11, "withdrawn", POINT{300, 200}, 0, -1, tooltip::NO_CAPTURE); });
    other.join();
    tooltip::close(r.close_id);
    // The rows that expect nothing wait out the full 300 ms, while the last returns as soon as the
    // tooltip shows.
    EXPECT_EQ(pump_until([] { return tooltip::is_showing() == 1; }, 300), r.shows) << r.close_id;
    tooltip::close(-1);
  }
}

TEST_F(Tooltip, LongTextsWrapAtFourHundredPixelsShortOnesAtTwoHundredFifty) {
  // Cuts to the exact length, since the limit changes between 400 and 401 characters: 400 is 80
  // times "word " and 401 adds one w.
  auto words = [](int characters) {
    std::string text;
    while (static_cast<int>(text.size()) < characters) text += "word ";
    return text.substr(0, static_cast<size_t>(characters));
  };
  tooltip::create(1, words(400).c_str(), at, 0, -1, tooltip::NO_CAPTURE);
  const int short_width = tooltip::get_width() - 10;
  EXPECT_LT(short_width, 250);
  EXPECT_GT(short_width, 150);
  tooltip::create(1, words(401).c_str(), at, 0, -1, tooltip::NO_CAPTURE);
  const int long_width = tooltip::get_width() - 10;
  EXPECT_LT(long_width, 400);
  // More than 250 shows that the wider limit was used, because a text wrapped at 250 would stay
  // below it.
  EXPECT_GT(long_width, 250);
  // Breaks are spaces turned into CRs: every character is kept.
  EXPECT_EQ(std::char_traits<char16_t>::length(tooltip::msg), 401u);
}

TEST_F(Tooltip, TheSizeIsTheWidestLineOfStyledRunsAndTwelvePixelsALine) {
  // The height is 6 plus 12 a line: 18 for one line, 42 for three. An empty text still counts as
  // one line. Tags work in either case, while an unknown or unfinished tag is measured as plain
  // text.
  struct {
    const char* text;
    int width;  // without the 10-pixel margin
    int height;
  } cases[] = {
      {"<b>bold</b> plain <u>under</u>", width_of(u"bold", 1) + width_of(u" plain ", 0) + width_of(u"under", 3), 18},
      {"<I>tilt</i>", width_of(u"tilt", 2), 18},
      {"<x>y <b", width_of(u"<x>y <b", 0), 18},
      {"a\rlonger\rb", width_of(u"longer", 0), 42},
      {"", 0, 18},
  };
  for (const auto& k : cases) {
    tooltip::create(1, k.text, at, 0, -1, tooltip::NO_CAPTURE);
    EXPECT_EQ(tooltip::get_width(), k.width + 10) << k.text;
    EXPECT_EQ(tooltip::get_height(), k.height) << k.text;
  }
  // The tags stay in the text for the paint.
  tooltip::create(1, "<b>x</b>", at, 0, -1, tooltip::NO_CAPTURE);
  EXPECT_EQ(std::u16string(tooltip::msg), u"<b>x</b>");
}

int clicks = 0;
LRESULT target_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_LBUTTONDOWN) ++clicks;
  return DefWindowProcA(window, message, wparam, lparam);
}

int helped_id = -1;
int help_size = 0;
// Stands in for the app's help function. The struct covers just the first 32 bytes of the request,
// with the id at offset 24; the whole request reports a size of 40.
int record_help(void* request) {
  struct head {
    uint32_t size, kind;
    uint8_t zero[16];
    int64_t id;
  };
  const auto* h = static_cast<const head*>(request);
  help_size = static_cast<int>(h->size);
  helped_id = static_cast<int>(h->id);
  return 0;
}

TEST_F(Tooltip, AClickClosesTheTooltipAndStillReachesItsWindow) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = target_proc;
  wc.lpszClassName = "tooltip_click_target";
  RegisterClassExA(&wc);
  HWND target = CreateWindowExA(0, "tooltip_click_target", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  clicks = 0;
  // Set before the tooltip is created, so that a loop that never ends can't hang the test.
  UINT_PTR dog = SetTimer(nullptr, 0, 3000, close_all);
  tooltip::create(4, "watching", at, 0, -1, 0);
  // Posted rather than sent: the click has to wait in the queue, where the tooltip's loop can take
  // it, while a sent one would go straight to the window procedure.
  PostMessageA(target, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  EXPECT_TRUE(pump_until([] { return clicks > 0; }, 3000));
  KillTimer(nullptr, dog);
  EXPECT_EQ(tooltip::enabled, 0);
  // Exactly one: the click is neither swallowed by the tooltip nor delivered twice.
  EXPECT_EQ(clicks, 1);
  DestroyWindow(target);
}

TEST_F(Tooltip, FOneAsksForHelpOnTheTooltipWhenItOffersIt) {
  support::app()->help = record_help;
  helped_id = -1;
  UINT_PTR dog = SetTimer(nullptr, 0, 3000, close_all);
  tooltip::create(321, "help me", at, 0, -1, tooltip::HELP);
  PostMessageA(tooltip::hWnd, WM_KEYDOWN, VK_F1, 0);
  EXPECT_TRUE(pump_until([] { return tooltip::enabled == 0; }, 3000));
  KillTimer(nullptr, dog);
  // The help request carries the id the tooltip was created with.
  EXPECT_EQ(helped_id, 321);
  EXPECT_EQ(help_size, 40);
  // Without the help flag F1 is refused and the tooltip closes all the same.
  helped_id = -1;
  dog = SetTimer(nullptr, 0, 3000, close_all);
  tooltip::create(322, "no help", at, 0, -1, 0);
  PostMessageA(tooltip::hWnd, WM_KEYDOWN, VK_F1, 0);
  EXPECT_TRUE(pump_until([] { return tooltip::enabled == 0; }, 3000));
  KillTimer(nullptr, dog);
  EXPECT_EQ(helped_id, -1);
}

TEST_F(Tooltip, AYieldLockRunsNoLoop) {
  support::app()->yield_lock = 1;
  // If a loop ran in spite of the lock, this timer would close the tooltip and the last is_showing
  // check would fail.
  UINT_PTR dog = SetTimer(nullptr, 0, 3000, close_all);
  tooltip::create(6, "quiet", at, 0, -1, 0);
  // The flags don't ask for this; the lock alone turns the capture off.
  EXPECT_EQ(tooltip::nocapture, 1);
  // The shown message returns at once, leaving the tooltip up.
  EXPECT_EQ(SendMessageA(tooltip::hWnd, tooltip::SHOWN_MESSAGE, 0, 0), 1);
  EXPECT_EQ(tooltip::is_showing(), 1);
  KillTimer(nullptr, dog);
}

}  // namespace
