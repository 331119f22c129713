// Track bars driven through their messages and by mouse: ranges, selection,
// ticks and their positions, the thumb, buddies and tooltip settings; the
// notifications are read back from a recording parent, drawing by pixels.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// One scroll message as the parent saw it, with both values unpacked from wparam. It does not say
// which track bar sent it, so a test that checks the list drives just one.
struct scroll_notice {
  UINT code;
  int position;
};
// Shared with the window procedure, which has no access to the fixture. It is emptied in SetUp,
// and again within a test that checks a second gesture.
std::vector<scroll_notice> scrolls;

// Records horizontal and vertical scrolling alike. The position travels in the high word and is
// read as signed, so 0xFFFF would be recorded as -1; positions beyond 16 bits do not fit here and
// are read with TBM_GETPOS instead.
LRESULT scroll_parent_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_HSCROLL || message == WM_VSCROLL) {
    scrolls.push_back({LOWORD(wparam), static_cast<int16_t>(HIWORD(wparam))});
    return 0;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

class TrackbarTest : public ::testing::Test {
 protected:
  // The parent is made without WS_VISIBLE, because most of these tests only exchange messages; the
  // one that reads pixels shows it first. The 0 given to setenv keeps a platform that is already
  // set.
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = scroll_parent_proc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = "trackbar_test_parent";
    RegisterClassExA(&wc);
    scrolls.clear();
    parent = CreateWindowExA(0, "trackbar_test_parent", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                             nullptr);
    ASSERT_NE(parent, nullptr);
  }
  // Takes the track bars and buddies down too, as they are children of this window.
  void TearDown() override { DestroyWindow(parent); }
  // The default size is a horizontal bar; a vertical one needs its width and height swapped by the
  // caller.
  HWND make(DWORD style = 0, int x = 50, int y = 50, int width = 210, int height = 32) {
    HWND hwnd = CreateWindowExA(0, TRACKBAR_CLASS, "", WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(7)), nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    return hwnd;
  }
  static LRESULT send(HWND hwnd, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
    return SendMessageA(hwnd, message, wparam, lparam);
  }
  // For the messages that fill a RECT through lparam. The rectangle starts out zeroed, so it stays
  // empty if the control writes nothing.
  static RECT rect_of(HWND track, UINT message) {
    RECT r{};
    send(track, message, 0, reinterpret_cast<LPARAM>(&r));
    return r;
  }
  // Copies the control's tick array at once, before another message can change it. TBM_GETNUMTICS
  // also counts the two ends, which are not in the array, hence the 2 taken off: a count of 6
  // means four stored ticks. Without an array the result is empty.
  static std::vector<int> ticks(HWND track) {
    std::vector<int> out;
    auto* array = reinterpret_cast<const DWORD*>(send(track, TBM_GETPTICS));
    int count = static_cast<int>(send(track, TBM_GETNUMTICS)) - 2;
    for (int i = 0; array && i < count; ++i) out.push_back(static_cast<int>(array[i]));
    return out;
  }
  HWND parent = nullptr;
};

TEST_F(TrackbarTest, PackedRangeAndSelectionAreUnsignedWords) {
  HWND track = make();
  // The low word is the minimum and the high word the maximum. Read as signed, 40000 would come
  // back as -25536.
  send(track, TBM_SETRANGE, TRUE, MAKELPARAM(10, 40000));
  EXPECT_EQ(send(track, TBM_GETRANGEMIN), 10);
  EXPECT_EQ(send(track, TBM_GETRANGEMAX), 40000);
  EXPECT_EQ(send(track, TBM_GETPOS), 10);  // brought into the range
  // Wider and negative ranges come through the 32-bit messages.
  send(track, TBM_SETRANGEMIN, TRUE, -500);
  send(track, TBM_SETRANGEMAX, TRUE, 100000);
  // Below the new minimum of -500, so the position stops there.
  send(track, TBM_SETPOS, TRUE, -700);
  EXPECT_EQ(send(track, TBM_GETPOS), -500);
  // A maximum below the minimum is taken as the minimum.
  send(track, TBM_SETRANGE, TRUE, MAKELPARAM(30, 20));
  EXPECT_EQ(send(track, TBM_GETRANGEMAX), 30);

  EXPECT_EQ(send(track, TBM_GETSELSTART), 0);
  EXPECT_EQ(send(track, TBM_GETSELEND), 0);
  // 70000 - 65536 = 4464, which is the end read back below.
  send(track, TBM_SETSEL, TRUE, MAKELPARAM(5, 70000));  // only the low 16 bits travel
  EXPECT_EQ(send(track, TBM_GETSELSTART), 5);
  EXPECT_EQ(send(track, TBM_GETSELEND), 4464);
  // The range is 30 to 30 by now, yet both values are kept as given: the selection is not brought
  // into the range.
  send(track, TBM_SETSELSTART, FALSE, -3);
  send(track, TBM_SETSELEND, FALSE, 90000);
  EXPECT_EQ(send(track, TBM_GETSELSTART), -3);
  EXPECT_EQ(send(track, TBM_GETSELEND), 90000);
  send(track, TBM_CLEARSEL, TRUE);
  EXPECT_EQ(send(track, TBM_GETSELSTART), 0);
  EXPECT_EQ(send(track, TBM_GETSELEND), 0);
}

TEST_F(TrackbarTest, ProgrammedTicksAreKeptInOrderWithinTheRange) {
  HWND track = make();
  // The ends are counted though nothing is stored for them, so the array pointer is still null.
  EXPECT_EQ(send(track, TBM_GETNUMTICS), 2);  // the two ends
  EXPECT_EQ(send(track, TBM_GETPTICS), 0);
  // The range is the default 0 to 100. Marks outside it are refused, while a second 60 is reported
  // as taken but stored only once.
  struct { int position; BOOL taken; } marks[] = {{60, TRUE}, {20, TRUE}, {101, FALSE}, {-1, FALSE}, {60, TRUE},
                                                  {100, TRUE}, {0, TRUE}};
  for (auto& m : marks) EXPECT_EQ(send(track, TBM_SETTIC, 0, m.position), m.taken) << m.position;
  EXPECT_EQ(ticks(track), (std::vector<int>{0, 20, 60, 100}));
  // Four stored ticks and the two ends. The ticks set at 0 and 100 count separately from the ends,
  // although they lie at the same values.
  EXPECT_EQ(send(track, TBM_GETNUMTICS), 6);
  EXPECT_EQ(send(track, TBM_GETTIC, 1), 20);
  // The stored ticks have indexes 0 to 3, so 4 is the first one past them.
  EXPECT_EQ(send(track, TBM_GETTIC, 4), -1);
  EXPECT_EQ(send(track, TBM_GETTICPOS, 4), -1);
  // As an unsigned WPARAM this is the largest index there is, and it must be refused like any
  // other out of range.
  EXPECT_EQ(send(track, TBM_GETTICPOS, static_cast<WPARAM>(-1)), -1);
  send(track, TBM_CLEARTICS, TRUE);
  EXPECT_EQ(send(track, TBM_GETNUMTICS), 2);
  EXPECT_EQ(send(track, TBM_GETPTICS), 0);

  HWND bare = make(TBS_NOTICKS, 50, 120);
  send(bare, TBM_SETTIC, 0, 50);
  // With TBS_NOTICKS not even the two ends are counted.
  EXPECT_EQ(send(bare, TBM_GETNUMTICS), 0);
}

TEST_F(TrackbarTest, AutomaticTicksFollowTheFrequencyAndTheRange) {
  HWND track = make(TBS_AUTOTICKS);
  // The ticks at 1 to 99 and the two ends make 101.
  EXPECT_EQ(send(track, TBM_GETNUMTICS), 101);  // frequency 1 over 0..100
  send(track, TBM_SETTICFREQ, 10);
  EXPECT_EQ(ticks(track), (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90}));
  send(track, TBM_SETRANGE, TRUE, MAKELPARAM(5, 40));
  // Counting starts at the minimum, not at a multiple of the frequency: 5 + 10 = 15, then 25 and
  // 35, while 45 would lie past the maximum.
  EXPECT_EQ(ticks(track), (std::vector<int>{15, 25, 35}));
  // A frequency of 0 makes no ticks between the ends.
  send(track, TBM_SETTICFREQ, 0);
  EXPECT_EQ(send(track, TBM_GETNUMTICS), 2);
  // The widest range does not make billions of ticks.
  send(track, TBM_SETRANGEMIN, FALSE, INT_MIN);
  send(track, TBM_SETRANGEMAX, FALSE, INT_MAX);
  send(track, TBM_SETTICFREQ, 1);
  // The stored ticks stop at 65536, and the two ends are added as usual.
  EXPECT_EQ(send(track, TBM_GETNUMTICS), 65536 + 2);
}

TEST_F(TrackbarTest, TickPositionsAndTheThumbShareOneLayout) {
  // Runs the same checks for a horizontal and a vertical bar, and for ticks above or on both
  // sides.
  for (DWORD style : {DWORD{0}, DWORD{TBS_VERT}, DWORD{TBS_TOP}, DWORD{TBS_BOTH}}) {
    SCOPED_TRACE(::testing::Message() << "style " << style);
    HWND track = style & TBS_VERT ? make(style, 50, 20, 32, 210) : make(style);
    bool vertical = style & TBS_VERT;
    send(track, TBM_SETRANGE, TRUE, MAKELPARAM(0, 200));
    // Set in rising order, so index 0 to 3 below stands for these four values. 37 is there as a
    // value off the round fractions of the range.
    for (int at : {0, 37, 100, 200}) send(track, TBM_SETTIC, 0, at);
    RECT channel = rect_of(track, TBM_GETCHANNELRECT);
    // Starting at -1 lets the first tick be at pixel 0; after that each must lie strictly further
    // along than the one before.
    int previous = -1;
    for (int index = 0; index < 4; ++index) {
      int pixel = static_cast<int>(send(track, TBM_GETTICPOS, index));
      EXPECT_GT(pixel, previous);
      previous = pixel;
      EXPECT_GE(pixel, vertical ? channel.top : channel.left);
      EXPECT_LT(pixel, vertical ? channel.bottom : channel.right);
      // With the thumb on the tick, the thumb's centre is the tick.
      send(track, TBM_SETPOS, TRUE, send(track, TBM_GETTIC, index));
      RECT thumb = rect_of(track, TBM_GETTHUMBRECT);
      int from = vertical ? thumb.top : thumb.left, to = vertical ? thumb.bottom : thumb.right;
      EXPECT_LE(from, pixel);
      EXPECT_GT(to, pixel);
      // The far edge is exclusive, hence the 1 taken off: a thumb from 10 to 21 covers pixels 10
      // to 20 and has its centre at 15. One pixel is allowed for a thumb of even width, which has
      // no middle pixel.
      EXPECT_LE(std::abs((from + to - 1) / 2 - pixel), 1);
    }
    DestroyWindow(track);
  }
}

TEST_F(TrackbarTest, ThumbLengthIsFixedOnlyWithItsStyle) {
  HWND free_track = make(0, 50, 20, 210, 40);
  // The length the control chooses by itself. It must be unchanged after the request below, since
  // this bar lacks TBS_FIXEDLENGTH.
  int natural = static_cast<int>(send(free_track, TBM_GETTHUMBLENGTH));
  send(free_track, TBM_SETTHUMBLENGTH, 30);
  EXPECT_EQ(send(free_track, TBM_GETTHUMBLENGTH), natural);

  HWND fixed = make(TBS_FIXEDLENGTH, 50, 80, 210, 40);
  send(fixed, TBM_SETTHUMBLENGTH, 30);
  EXPECT_EQ(send(fixed, TBM_GETTHUMBLENGTH), 30);
  RECT thumb = rect_of(fixed, TBM_GETTHUMBRECT);
  // On a horizontal bar the length of the thumb is its height.
  EXPECT_EQ(thumb.bottom - thumb.top, 30);
  send(fixed, TBM_GETTHUMBRECT, 0, 0);  // no rectangle: nothing written, no crash
}

TEST_F(TrackbarTest, DraggingTheThumbTracksThenReportsTheEnd) {
  HWND track = make();
  send(track, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
  RECT thumb = rect_of(track, TBM_GETTHUMBRECT);
  RECT channel = rect_of(track, TBM_GETCHANNELRECT);
  // A point within the thumb, so the press starts a drag instead of paging.
  int y = (thumb.top + thumb.bottom) / 2, x = (thumb.left + thumb.right) / 2;
  send(track, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  EXPECT_EQ(GetCapture(), track);
  // The middle of the channel is value 5 in a range of 0 to 10.
  send(track, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((channel.left + channel.right) / 2, y));
  send(track, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((channel.left + channel.right) / 2 + 1, y));  // same value
  // Past the end of the channel, which the capture still delivers; the value stops at 10.
  send(track, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(channel.right + 40, y));
  send(track, WM_LBUTTONUP, 0, MAKELPARAM(channel.right + 40, y));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(send(track, TBM_GETPOS), 10);
  std::vector<std::pair<UINT, int>> got;
  for (auto& n : scrolls) got.push_back({n.code, n.position});
  // Three moves give only two track notices, because the second did not change the value. The
  // release then reports the final position, followed by the end, which carries 0.
  EXPECT_EQ(got, (std::vector<std::pair<UINT, int>>{
                     {TB_THUMBTRACK, 5}, {TB_THUMBTRACK, 10}, {TB_THUMBPOSITION, 10}, {TB_ENDTRACK, 0}}));

  // A click on the channel pages towards it; losing the capture ends a drag.
  scrolls.clear();
  send(track, TBM_SETPAGESIZE, 0, 3);
  thumb = rect_of(track, TBM_GETTHUMBRECT);
  // The thumb is at 10, so the far left of the channel lies before it and the position goes down
  // by one page, 10 - 3 = 7.
  send(track, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(channel.left + 1, y));
  EXPECT_EQ(send(track, TBM_GETPOS), 7);
  // The thumb has moved to 7, so its rectangle is read again; the old one would put the next press
  // on the channel.
  thumb = rect_of(track, TBM_GETTHUMBRECT);
  send(track, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((thumb.left + thumb.right) / 2, y));
  // The drag ends here with no button release, and must still report its position and its end.
  ReleaseCapture();
  std::vector<UINT> codes;
  for (auto& n : scrolls) codes.push_back(n.code);
  // The page step brings its own TB_ENDTRACK, although no button release was sent for it. The drag
  // had no mouse move, so there is no TB_THUMBTRACK.
  EXPECT_EQ(codes, (std::vector<UINT>{TB_PAGEUP, TB_ENDTRACK, TB_THUMBPOSITION, TB_ENDTRACK}));
}

TEST_F(TrackbarTest, BuddiesSitBesideTheControl) {
  HWND left = CreateWindowExA(0, "STATIC", "0", WS_CHILD | WS_VISIBLE, 0, 0, 30, 16, parent, nullptr, nullptr,
                              nullptr);
  HWND right = CreateWindowExA(0, "STATIC", "100", WS_CHILD | WS_VISIBLE, 0, 0, 40, 20, parent, nullptr, nullptr,
                               nullptr);
  HWND track = make(0, 60, 50, 200, 32);
  // TRUE names the buddy on the left or above, FALSE the one on the right or below. The return
  // value is the buddy held before, none so far.
  EXPECT_EQ(send(track, TBM_SETBUDDY, TRUE, reinterpret_cast<LPARAM>(left)), 0);
  EXPECT_EQ(send(track, TBM_SETBUDDY, FALSE, reinterpret_cast<LPARAM>(right)), 0);
  EXPECT_EQ(reinterpret_cast<HWND>(send(track, TBM_GETBUDDY, TRUE)), left);
  EXPECT_EQ(reinterpret_cast<HWND>(send(track, TBM_GETBUDDY, FALSE)), right);
  // The top left corner in the parent's client coordinates, the same ones the windows were created
  // with, so that the numbers can be compared directly.
  auto place = [&](HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    POINT corner{r.left, r.top};
    ScreenToClient(parent, &corner);
    return corner;
  };
  // The left buddy ends where the bar begins, 60 - 30 = 30, and is centred on its height: 50 + (32
  // - 16) / 2 = 58.
  EXPECT_EQ(place(left).x, 30);
  EXPECT_EQ(place(left).y, 58);
  // The right buddy starts where the bar ends, 60 + 200 = 260, and is centred the same way: 50 +
  // (32 - 20) / 2 = 56.
  EXPECT_EQ(place(right).x, 260);
  EXPECT_EQ(place(right).y, 56);
  // They follow the control, and a new buddy hands back the old one.
  MoveWindow(track, 100, 100, 200, 32, TRUE);
  // With the bar at 100, 100 the left buddy moves to 100 - 30 = 70, and the right one down to 100
  // + 6 = 106.
  EXPECT_EQ(place(left).x, 70);
  EXPECT_EQ(place(right).y, 106);
  EXPECT_EQ(reinterpret_cast<HWND>(send(track, TBM_SETBUDDY, TRUE, 0)), left);

  HWND upright = make(TBS_VERT, 200, 60, 30, 150);
  send(upright, TBM_SETBUDDY, TRUE, reinterpret_cast<LPARAM>(left));
  // Beside a vertical bar the first buddy goes on top: both are 30 wide, so x stays 200, and y is
  // 60 - 16 = 44.
  EXPECT_EQ(place(left).x, 200);
  EXPECT_EQ(place(left).y, 44);
}

TEST_F(TrackbarTest, TooltipSettingsAreKept) {
  HWND track = make(TBS_TOOLTIPS);
  // Any window will do as the tooltip, since only the handle is read back. It has no parent, so
  // the test destroys it itself.
  HWND tip = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 20, 10, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(send(track, TBM_GETTOOLTIPS), 0);
  send(track, TBM_SETTOOLTIPS, reinterpret_cast<WPARAM>(tip));
  EXPECT_EQ(reinterpret_cast<HWND>(send(track, TBM_GETTOOLTIPS)), tip);
  // Each call answers with the side set before it, so the first one shows that the top is the
  // default.
  EXPECT_EQ(send(track, TBM_SETTIPSIDE, TBTS_BOTTOM), TBTS_TOP);
  EXPECT_EQ(send(track, TBM_SETTIPSIDE, TBTS_RIGHT), TBTS_BOTTOM);
  DestroyWindow(tip);
}

TEST_F(TrackbarTest, SelectionAndTicksAreDrawn) {
  // Pixels are read back below, so the parent has to be on the screen before the bar is painted.
  ShowWindow(parent, SW_SHOW);
  HWND track = make(TBS_ENABLESELRANGE, 50, 50, 210, 32);
  send(track, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
  // Puts the thumb at the far end, where it covers none of the pixels checked below.
  send(track, TBM_SETPOS, TRUE, 100);
  send(track, TBM_SETSEL, TRUE, MAKELPARAM(20, 60));
  // 40 lies in the middle of the selection from 20 to 60, so one column serves to check both the
  // tick and the selection.
  send(track, TBM_SETTIC, 0, 40);
  UpdateWindow(track);
  RECT channel = rect_of(track, TBM_GETCHANNELRECT);
  RECT thumb = rect_of(track, TBM_GETTHUMBRECT);
  int middle = (channel.top + channel.bottom) / 2;
  int tick = static_cast<int>(send(track, TBM_GETTICPOS, 0));
  HDC dc = GetDC(track);
  auto at = [&](int x, int y) { return GetPixel(dc, x, y); };
  EXPECT_EQ(at(tick, middle), GetSysColor(COLOR_HIGHLIGHT));              // inside the selection
  EXPECT_EQ(at(channel.left + 3, middle), GetSysColor(COLOR_WINDOW));     // before it
  EXPECT_EQ(at(tick, thumb.bottom + 3), GetSysColor(COLOR_BTNTEXT));      // the tick below the thumb
  EXPECT_EQ(at(tick + 2, thumb.bottom + 3), GetSysColor(COLOR_BTNFACE));  // and nothing beside it
  ReleaseDC(track, dc);
  // Without the style the selection is not shown.
  SetWindowLongA(track, GWL_STYLE, WS_CHILD | WS_VISIBLE);
  InvalidateRect(track, nullptr, TRUE);
  UpdateWindow(track);
  dc = GetDC(track);
  EXPECT_EQ(GetPixel(dc, tick, middle), GetSysColor(COLOR_WINDOW));
  ReleaseDC(track, dc);
}

}  // namespace
