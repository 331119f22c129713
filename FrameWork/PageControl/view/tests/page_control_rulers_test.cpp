// The ruler (its ticks by unit and zoom, its messages and its painting over
// a real page view's blocks), the view's ruler markers, the guide messages,
// the new-file template and the peer code view, here a stand-in window that
// answers the code view's window type and records what it is sent.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "FrameWork/PageControl/paint/tests/offscreen_view.h"
#include "FrameWork/PageControl/view/horizontal_ruler.h"
#include "FrameWork/PageControl/view/pc_drag_measures.h"
#include "FrameWork/PageControl/view/pc_messages.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"

namespace {

using namespace win;
namespace fs = std::filesystem;

// The unit sits in bits 24 to 26 of the display flags, the bits the mask 0x7000000 covers, so a
// new unit has to be shifted here after those bits are cleared.
constexpr int UNIT_SHIFT = 24;

// ---- The scale's ticks ----

struct tick_case {
  int unit, zoom;
  // Steps and positions are in page units of 1440 to the inch, before any zoom. Zoom changes which
  // step is chosen, not the size of a unit.
  int32_t step;         // between the first two ticks
  int32_t label_x;      // the first labelled tick after 0
  int label;            // its label
};

// Checks the first step and the first label for each unit. Only the first two ticks and the first
// labelled one are compared, so the table needs no full list of ticks.
TEST(RulerTicks, EachUnitTicksAndLabelsByItsStepAndZoom) {
  // Each label is its position turned into the unit: 1440 page units are 72 points, 6 picas or 1
  // inch, 100 pixels of 15 units are 1500, and 10 millimetres are 566.9, rounded to 567. Points
  // show the effect of zoom: the step is 240 (12 points) at 150 %, 80 (4 points) at 200 % and 20
  // (1 point) at 400 %. The pixel rows keep 150 at both zooms.
  const tick_case cases[] = {
      {PC_UNIT_POINTS, 150, 240, 1440, 72},  {PC_UNIT_POINTS, 200, 80, 1440, 72},
      {PC_UNIT_POINTS, 400, 20, 1440, 72},   {PC_UNIT_PICAS, 100, 240, 1440, 6},
      {PC_UNIT_PICAS, 400, 20, 1440, 6},     {PC_UNIT_PIXELS, 100, 150, 1500, 100},
      {PC_UNIT_PIXELS, 400, 150, 1500, 100}, {PC_UNIT_INCH_FRACTION, 100, 180, 1440, 1},
      {PC_UNIT_INCH_FRACTION, 200, 90, 1440, 1}, {PC_UNIT_INCH_TENTHS, 150, 144, 1440, 1},
      {PC_UNIT_INCH_TENTHS, 200, 72, 1440, 1},   {PC_UNIT_MILLIMETERS, 100, 57, 567, 10},
  };
  for (const tick_case& c : cases) {
    // The visible width of 100000 lies far beyond the scale length of 9000, so only the scale
    // length ends these ticks.
    const std::vector<pc_ruler_tick> ticks = pc_ruler_ticks(c.unit, c.zoom, 9000, 100000);
    ASSERT_GE(ticks.size(), 3u) << c.unit << "/" << c.zoom;
    EXPECT_EQ(ticks[0].x, 0);
    // A label of -1 means that no number is drawn. 0 cannot serve for that, since the search below
    // takes every label from 0 up as a real one.
    EXPECT_EQ(ticks[0].label, -1) << "no label at 0";
    EXPECT_EQ(ticks[1].x - ticks[0].x, c.step) << c.unit << "/" << c.zoom;
    const pc_ruler_tick* labelled = nullptr;
    for (const pc_ruler_tick& t : ticks)
      if (t.label >= 0 && labelled == nullptr) labelled = &t;
    ASSERT_NE(labelled, nullptr) << c.unit;
    EXPECT_EQ(labelled->x, c.label_x) << c.unit << "/" << c.zoom;
    EXPECT_EQ(labelled->label, c.label) << c.unit << "/" << c.zoom;
    // Level 0 is the longest tick, the one that carries labels; higher levels are shorter.
    EXPECT_EQ(labelled->level, 0);
    // Unlabelled ticks are shorter.
    EXPECT_GT(ticks[1].level, 0) << c.unit << "/" << c.zoom;
  }
  // The character unit has no scale at all: the result is empty, without even a tick at 0.
  EXPECT_TRUE(pc_ruler_ticks(PC_UNIT_CHARACTERS, 100, 9000, 100000).empty());
}

// A scale can end in two ways, at its own length or at the visible width, and both are tried here.
TEST(RulerTicks, TheScaleEndsWithoutALabelAndPixelsStopPastTheVisibleWidth) {
  // The end of a 2880-unit scale falls on a labelled tick: no label there.
  const std::vector<pc_ruler_tick> points = pc_ruler_ticks(PC_UNIT_POINTS, 100, 2880, 100000);
  // 2880 units are two inches, or 144 points, where a longer scale would carry a label. The last
  // tick keeps its full height and loses only the number.
  ASSERT_EQ(points.back().x, 2880);
  EXPECT_EQ(points.back().label, -1);
  EXPECT_EQ(points.back().level, 0);
  // Here the visible width of 3000 is less than the scale's 9000, so the ticks stop at 3000, the
  // twentieth step of 150.
  const std::vector<pc_ruler_tick> pixels = pc_ruler_ticks(PC_UNIT_PIXELS, 100, 9000, 3000);
  EXPECT_EQ(pixels.back().x, 3000);
  // Finer ticks between inches get shorter: half, quarter, eighth, sixteenth.
  const std::vector<pc_ruler_tick> inches = pc_ruler_ticks(PC_UNIT_INCH_FRACTION, 200, 1440, 100000);
  // Finds a tick by its exact position, since its index depends on the step chosen for the zoom;
  // -1 reports that no tick stands there.
  auto level_at = [&](int32_t x) {
    for (const pc_ruler_tick& t : inches)
      if (t.x == x) return t.level;
    return -1;
  };
  // A smaller level is a longer tick, so the half inch at 720 must come below the quarter at 360,
  // and so on down to the sixteenth at 90.
  EXPECT_LT(level_at(720), level_at(360));
  EXPECT_LT(level_at(360), level_at(180));
  EXPECT_LT(level_at(180), level_at(90));
}

// The length is the larger of the two widths, cut at 50000: 9000 and 12000 give 12000, while 60000
// gives 50000. When both are negative the full 50000 is used.
TEST(RulerTicks, TheScaleLengthIsLimitedTo50000) {
  struct {
    int32_t content, compose, length;
  } cases[] = {{60000, 0, 50000}, {9000, 12000, 12000}, {9000, 0, 9000}, {-5, -5, 50000}, {50000, 0, 50000}};
  for (const auto& c : cases) EXPECT_EQ(pc_ruler_scale_length(c.content, c.compose), c.length) << c.content;
}

// ---- A page view with a ruler, a stand-in peer and a parent that lists views ----

struct peer_message {
  UINT message;
  // The message's arguments as plain numbers, copied while it is handled, because the messages
  // with a block pass only a pointer to the sender's data.
  std::vector<int32_t> values;
};
// Window procedures are free functions without access to the fixture, so what they hear is kept in
// a function's static. It outlives a single test, and SetUp empties it.
std::vector<peer_message>& peer_heard() {
  static std::vector<peer_message> heard;
  return heard;
}
std::vector<int32_t>& ruler_cursor_sent() {
  static std::vector<int32_t> sent;
  return sent;
}
// The answers of the parent's look-up by index. SetUp sets both to null, so a test without a peer
// finds none.
HWND listed_view[2] = {nullptr, nullptr};

// Plays the code view: it answers the type query that identifies a peer, records the four peer
// messages a view may send, and leaves the rest to the default procedure.
LRESULT peer_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_GET_WINDOW_TYPE: return PC_PEER_WINDOW_TYPE;
    case WM_PEER_VIEW_ATTACH: peer_heard().push_back({message, {static_cast<int32_t>(wparam)}}); return PC_HANDLED;
    case WM_EDIT_SET_MARKER_POS: peer_heard().push_back({message, {}}); return PC_HANDLED;
    case WM_PEER_SET_SELECT: {
      const auto* s = reinterpret_cast<const edit_select_s*>(wparam);
      // The count, mode and type come first, followed by the four ends of the first entry if there
      // is one. A selection of one entry is therefore seven numbers and an empty one three.
      std::vector<int32_t> values{s->count, s->mode, s->type};
      if (s->count > 0) values.insert(values.end(), {s->entries[0].start_line, s->entries[0].start_column,
                                                     s->entries[0].end_line, s->entries[0].end_column});
      peer_heard().push_back({message, values});
      return PC_HANDLED;
    }
    case WM_PEER_SET_POSITION: {
      // The position arrives as a pointer to two integers, the column and then the line.
      const auto* pair = reinterpret_cast<const int32_t*>(wparam);
      peer_heard().push_back({message, {pair[0], pair[1]}});
      return PC_HANDLED;
    }
    default: return DefWindowProcA(window, message, wparam, lparam);
  }
}

// A ruler stand-in that records the cursor markers it is sent.
LRESULT marker_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == HRM_SET_CURSOR_MARKER) {
    // The narrowing cast turns a WPARAM that was made from -1 back into -1, so the tests can
    // compare signed values.
    ruler_cursor_sent().push_back(static_cast<int32_t>(wparam));
    return PC_HANDLED;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

// The parent hands out its views by index, as an MDI frame does.
std::vector<std::pair<WPARAM, LPARAM>>& parent_commands() {
  static std::vector<std::pair<WPARAM, LPARAM>> commands;
  return commands;
}
// Commands are recorded and still passed on to the default procedure. The index is unsigned, so
// the one comparison with 2 also answers 0 for a negative index.
LRESULT lister_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND) parent_commands().push_back({wparam, lparam});
  if (message == WM_MDI_GET_VIEW_HANDLE) return wparam < 2 ? reinterpret_cast<LRESULT>(listed_view[wparam]) : 0;
  return DefWindowProcA(window, message, wparam, lparam);
}

// The result is not looked at, because SetUp registers the same names with the same procedures
// again before each test.
void register_class(const char* name, WNDPROC procedure) {
  WNDCLASSEXA c{};
  c.cbSize = sizeof c;
  c.lpfnWndProc = procedure;
  c.lpszClassName = name;
  RegisterClassExA(&c);
}

constexpr char PAGE[] = "<HTML><BODY>\n<P>Hello world</P>\n<P>Second line</P>\n</BODY></HTML>\n";

class PageRulers : public ::testing::Test {
 protected:
  // The order matters: the off-screen surface and the classes come before the windows, the parent
  // before its child, and the mapped document before the first paint. The records are emptied
  // last, so that a test sees only the messages it causes itself.
  void SetUp() override {
    ASSERT_TRUE(paint_offscreen::start());
    register_class("pc_test_lister", lister_procedure);
    register_class("pc_test_peer", peer_procedure);
    register_class("pc_test_marker_ruler", marker_procedure);
    parent = CreateWindowExA(0, "pc_test_lister", "", WS_VISIBLE, 0, 0, 500, 300, nullptr, nullptr, nullptr, nullptr);
    window = CreateWindowExA(0, "page_control", "", WS_CHILD | WS_VISIBLE, 0, 30, 500, 240, parent, nullptr, nullptr,
                             nullptr);
    view = page_control::from_window(window);
    ASSERT_NE(view, nullptr);
    uint64_t flags = 0;
    ASSERT_GE(document.map_string(PAGE, &flags, nullptr), 0);
    ASSERT_EQ(SendMessageA(window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(&document)), 0);
    paint();
    peer_heard().clear();
    ruler_cursor_sent().clear();
    listed_view[0] = listed_view[1] = nullptr;
  }
  // The view is sent the map message with 1 while its window still exists, and the windows go
  // before the document, which is a member of the fixture. Children are destroyed ahead of the
  // parent, and handles that are null or already gone are passed over.
  void TearDown() override {
    if (IsWindow(window)) SendMessageA(window, WM_SET_MAP_CLASS, 1, 0);
    for (HWND w : {ruler, peer, window, parent})
      if (w != nullptr && IsWindow(w)) DestroyWindow(w);
  }
  // Sends the paint message directly, as no message loop runs here. Tests that depend on painted
  // lines need this before they ask for positions.
  void paint() {
    InvalidateRect(window, nullptr, TRUE);
    SendMessageA(window, WM_PAINT, 0, 0);
  }
  HWND make_ruler() {
    ruler = CreateWindowExA(0, "pc_horizontal_ruler", "", WS_CHILD | WS_VISIBLE, 0, 0, 500, 30, parent, nullptr,
                            nullptr, nullptr);
    return ruler;
  }
  COLORREF ruler_pixel(int x, int y) {
    HDC dc = GetDC(ruler);
    // The mask keeps the three colour bytes, so that a fourth byte in the surface cannot upset a
    // comparison.
    const COLORREF c = GetPixel(dc, x, y) & 0xFFFFFF;
    ReleaseDC(ruler, dc);
    return c;
  }

  HWND parent = nullptr, window = nullptr, ruler = nullptr, peer = nullptr;
  // Belongs to the window and is only borrowed here; it must not be used once the window is
  // destroyed.
  page_control* view = nullptr;
  mapped_data document;
};

TEST_F(PageRulers, TheRulerAnswersItsMessagesAndRefusesBadBlocks) {
  ASSERT_NE(make_ruler(), nullptr);
  horizontal_ruler* r = horizontal_ruler::from_window(ruler);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(SendMessageA(ruler, HRM_QUERY, 0, 0), 22);
  EXPECT_NE(r->digit_font, nullptr) << "made with the window";
  EXPECT_EQ(r->font_zoom, 100);
  // Unwritable blocks are refused and the old pointers kept.
  EXPECT_EQ(static_cast<int>(SendMessageA(ruler, HRM_ATTACH, 0, reinterpret_cast<LPARAM>(&view->options))),
            static_cast<int>(0xC6000003u));
  // The two refusals have different codes, so a host can tell which of the blocks was bad.
  EXPECT_EQ(static_cast<int>(SendMessageA(ruler, HRM_ATTACH, reinterpret_cast<WPARAM>(&view->status), 0)),
            static_cast<int>(0xC6000004u));
  // One of the two blocks was good in each refused call, yet neither pointer was stored: both are
  // checked before either is taken.
  EXPECT_EQ(r->status, nullptr);
  EXPECT_EQ(r->options, nullptr);
  EXPECT_EQ(SendMessageA(ruler, HRM_ATTACH, reinterpret_cast<WPARAM>(&view->status),
                         reinterpret_cast<LPARAM>(&view->options)),
            PC_HANDLED);
  EXPECT_EQ(r->status, &view->status);
  // Markers below 1 mean none.
  struct {
    UINT message;
    // Signed on purpose. A negative x travels through the unsigned WPARAM, and the ruler has to
    // read it as signed to store 0 for it.
    int64_t x;
    int32_t stored;
  } markers[] = {{HRM_SET_CARET_MARKER, 300, 300}, {HRM_SET_CARET_MARKER, -5, 0},  {HRM_SET_CARET_MARKER, 0, 0},
                 {HRM_SET_CURSOR_MARKER, 450, 450}, {HRM_SET_CURSOR_MARKER, -1, 0}, {HRM_SET_CURSOR_MARKER, 1, 1}};
  for (const auto& m : markers) {
    EXPECT_EQ(SendMessageA(ruler, m.message, static_cast<WPARAM>(m.x), 0), PC_HANDLED);
    EXPECT_EQ(m.message == HRM_SET_CARET_MARKER ? r->caret_marker : r->cursor_marker, m.stored) << m.x;
  }
}

TEST_F(PageRulers, TheRightButtonTellsTheParentWithTheRulersHandle) {
  ASSERT_NE(make_ruler(), nullptr);
  horizontal_ruler* r = horizontal_ruler::from_window(ruler);
  ASSERT_NE(r, nullptr);
  // A value other than 0 is put in first, so that the reset by the button press can be seen.
  r->right_pressed = 5;
  parent_commands().clear();
  SendMessageA(ruler, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(40, 10));
  EXPECT_EQ(r->right_pressed, 0);
  EXPECT_TRUE(parent_commands().empty()) << "the press says nothing";
  SendMessageA(ruler, WM_RBUTTONUP, 0, MAKELPARAM(40, 10));
  // The release sends exactly one command, with the code 18 in the high word of wParam and the
  // ruler's handle in lParam, which tells the parent which window was clicked.
  ASSERT_EQ(parent_commands().size(), 1u);
  EXPECT_EQ(HIWORD(parent_commands()[0].first), 18);
  EXPECT_EQ(parent_commands()[0].second, reinterpret_cast<LPARAM>(ruler));
  // A page view is not taken for a ruler.
  EXPECT_EQ(horizontal_ruler::from_window(window), nullptr);
}

TEST_F(PageRulers, TheRulerPaintsTicksFromThePageEdgeAndItsMarkers) {
  ASSERT_NE(make_ruler(), nullptr);
  ASSERT_EQ(SendMessageA(window, PCM_SET_RULER_WINDOW, 0, reinterpret_cast<LPARAM>(ruler)), PC_HANDLED);
  ASSERT_EQ(SendMessageA(ruler, HRM_ATTACH, reinterpret_cast<WPARAM>(&view->status),
                         reinterpret_cast<LPARAM>(&view->options)),
            PC_HANDLED);
  // The old unit's bits are cleared first; otherwise the new value would be mixed with them and
  // select another unit.
  view->options.display_flags = (view->options.display_flags & ~0x7000000u) | (PC_UNIT_POINTS << UNIT_SHIFT);
  // The pixel positions below hold only at this zoom, where a pixel is 15 page units and the
  // points step is 240.
  ASSERT_EQ(view->options.zoom, 100);
  SendMessageA(ruler, HRM_SET_CARET_MARKER, 1500, 0);
  InvalidateRect(ruler, nullptr, TRUE);
  SendMessageA(ruler, WM_PAINT, 0, 0);
  // The page's edge is kept in page units and the surface is read in pixels, hence the division.
  const int left = view->status.page_left / view->pixel_lu;
  const int bottom = 30 - 5 - 1;  // the band's last row
  // Ticks every 240 units (16 pixels) from the page's left edge; none between.
  EXPECT_EQ(ruler_pixel(left + 16, bottom), 0x000000u);
  // 96 pixels are 1440 units, or 72 points: the sixth step, and a labelled tick. The pixel 8
  // further below lies halfway between two ticks and shows the band's background.
  EXPECT_EQ(ruler_pixel(left + 96, bottom), 0x000000u);
  EXPECT_EQ(ruler_pixel(left + 8, bottom), GetSysColor(COLOR_WINDOW) & 0xFFFFFF);
  // Button-face edges, the workspace left of the page.
  EXPECT_EQ(ruler_pixel(left + 8, 2), GetSysColor(COLOR_BTNFACE) & 0xFFFFFF);
  // A page that starts at the window's edge leaves no workspace to look at.
  if (left > 1) EXPECT_EQ(ruler_pixel(left - 1, 12), GetSysColor(COLOR_APPWORKSPACE) & 0xFFFFFF);
  // The caret marker stands at its window x in colour entry 26.
  EXPECT_EQ(ruler_pixel(1500 / view->pixel_lu, 12), view->options.colors[26] & 0xFFFFFF);
}

TEST_F(PageRulers, TheCursorMarkerIsSentOnceForTheSameXAndAlwaysForMinusOne) {
  ruler = CreateWindowExA(0, "pc_test_marker_ruler", "", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
  view->horizontal_ruler_window = ruler;
  // This is shared by all page views, so an earlier test may have left a position in it that would
  // swallow the first 300.
  page_control::ruler_marker_x = -1;
  // Seven calls make five messages. The second 300 and the last 450 repeat the position just sent
  // and are dropped; both -1 go through, and the 450 after them is sent again because -1 has
  // replaced the remembered x.
  for (int x : {300, 300, 450, -1, -1, 450, 450}) view->update_ruler_cursor_marker(x);
  EXPECT_EQ(ruler_cursor_sent(), (std::vector<int32_t>{300, 450, -1, -1, 450}));
}

TEST_F(PageRulers, GuideMessagesSetFromTheMeasureAndRefuseMissingGuides) {
  // The guide starts at 100 with another measure and colour, so each field that changes below must
  // come from the message.
  ASSERT_EQ(view->guide_add(100, MEASURE_POINTS | 500, 0x80FF80), 0);
  // x -1 is computed from the measure: 72 points are one inch.
  guide_s given{MEASURE_POINTS | 7200, -1, 0xFF};
  EXPECT_EQ(SendMessageA(window, PCM_SET_GUIDE, 0, reinterpret_cast<LPARAM>(&given)), PC_HANDLED);
  // The measure counts hundredths of a point: 7200 is 72 points, which gives 1440 page units.
  EXPECT_EQ(view->guides[0].x, 1440);
  EXPECT_EQ(view->guides[0].color, 0xFFu);
  guide_s read{};
  EXPECT_EQ(SendMessageA(window, PCM_GET_GUIDE, 0, reinterpret_cast<LPARAM>(&read)), PC_HANDLED);
  EXPECT_EQ(read.measure, MEASURE_POINTS | 7200);
  // Index -1 with no current guide, and an index past the end.
  struct {
    UINT message;
    int64_t index;
    int answer;
  } refused[] = {{PCM_SET_GUIDE, -1, static_cast<int>(0x81000000u)},
                 {PCM_SET_GUIDE, 1, static_cast<int>(0x81000000u)},
                 {PCM_GET_GUIDE, 3, static_cast<int>(0x81000000u)},
                 {PCM_DELETE_GUIDE, -1, static_cast<int>(0x87000000u)},
                 {PCM_DELETE_GUIDE, 2, static_cast<int>(0x87000000u)}};
  for (const auto& r : refused) {
    // Deleting reads lParam as a switch for all guides, so it must be 0 here for the index to
    // count; the other two messages need the block.
    const LPARAM l = r.message == PCM_DELETE_GUIDE ? 0 : reinterpret_cast<LPARAM>(&given);
    EXPECT_EQ(static_cast<int>(SendMessageA(window, r.message, static_cast<WPARAM>(r.index), l)), r.answer)
        << r.message << " " << r.index;
  }
  // Index -1 stands for the current guide. It is refused while there is none and works once
  // current_guide names one.
  EXPECT_EQ(view->guide_delete(-1), static_cast<int>(0x87000000u));
  view->current_guide = 0;
  EXPECT_EQ(view->guide_delete(-1), 0);
  EXPECT_TRUE(view->guides.empty());
  // lParam non-zero deletes them all.
  view->guide_add(1, 0, 0);
  view->guide_add(2, 0, 0);
  // Index 0 alone would leave the second guide, so the empty list shows that lParam overrides the
  // index.
  EXPECT_EQ(SendMessageA(window, PCM_DELETE_GUIDE, 0, 1), PC_HANDLED);
  EXPECT_TRUE(view->guides.empty());
}

int& vertical_paints() {
  static int paints = 0;
  return paints;
}
// A vertical ruler stand-in: the view only repaints it.
LRESULT vertical_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PAINT) {
    vertical_paints()++;
    // Without this the window would stay invalid, and a later update would count a second paint.
    ValidateRect(window, nullptr);
    return 0;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

TEST_F(PageRulers, TheVerticalRulerGetsTheScrollPositionAndIsRepainted) {
  register_class("pc_test_vertical_ruler", vertical_procedure);
  ruler = CreateWindowExA(0, "pc_test_vertical_ruler", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 240, parent, nullptr,
                          nullptr, nullptr);
  // The wParam of 1 chooses the vertical ruler; the horizontal one is set with 0.
  ASSERT_EQ(SendMessageA(window, PCM_SET_RULER_WINDOW, 1, reinterpret_cast<LPARAM>(ruler)), PC_HANDLED);
  // With 1 the ruler is painted inside the call, with 0 it is only invalidated. The scroll
  // positions differ, 451 and then 450, so each pass has to copy its own value into the status
  // block.
  for (int now : {1, 0}) {
    vertical_paints() = 0;
    view->scroll_y = 450 + now;
    view->status.scroll_y = 0;
    EXPECT_EQ(view->update_rulers(now), 0);
    EXPECT_EQ(view->status.scroll_y, 450 + now);
    if (now) EXPECT_EQ(vertical_paints(), 1) << "painted at once";
    // Delivers a paint that is still waiting. After an immediate repaint nothing is left to do, so
    // the count is 1 either way.
    UpdateWindow(ruler);
    EXPECT_EQ(vertical_paints(), 1) << "invalidated: " << now;
  }
}

// ---- The new-file template ----

class NewFileTemplate : public ::testing::Test {
 protected:
  // The template path lives in a record shared by the whole process, so it is saved here and
  // restored in TearDown. The process number in the folder's name keeps test programs that run
  // side by side apart.
  void SetUp() override {
    ASSERT_TRUE(paint_offscreen::start());
    record = support::app();
    ASSERT_NE(record, nullptr);
    std::memcpy(saved, record->template_path, sizeof saved);
    folder = fs::temp_directory_path() / ("pc_templates_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "Custom");
    std::snprintf(record->template_path, sizeof record->template_path, "%s/", folder.string().c_str());
  }
  void TearDown() override {
    std::memcpy(record->template_path, saved, sizeof saved);
    fs::remove_all(folder);
  }
  // The stream is a temporary and closes at the end of the statement, so the file is complete
  // before the template is read.
  void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
  std::string made(uint32_t flags, int* result) {
    xStringPool pool;
    *result = page_control::get_new_file_template(&pool, flags);
    // The length comes from the pool's size rather than from a terminating zero, and an empty pool
    // gives an empty string without its pointer being asked for.
    return pool.get_pool_size() > 0 ? std::string(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size()))
                                    : std::string();
  }

  dll_control_s* record = nullptr;
  char saved[sizeof(dll_control_s::template_path)] = {};
  fs::path folder;
};

TEST_F(NewFileTemplate, TheCustomFileThenTheStandardOneThenTheEmptyParagraph) {
  write(folder / "Page View New.htm", "<P>Standard page</P>");
  int result = 0;
  EXPECT_NE(made(0, &result).find("Standard page"), std::string::npos);
  EXPECT_EQ(result, 0);
  // Both files now exist, and the one in the Custom folder wins. The earlier call does not matter,
  // since the files are looked up anew each time.
  write(folder / "Custom" / "Page View New.htm", "<P>Custom page</P>");
  const std::string custom = made(0, &result);
  EXPECT_NE(custom.find("Custom page"), std::string::npos);
  EXPECT_EQ(custom.find("Standard"), std::string::npos);
  // 0x10000: neither file, the single empty paragraph.
  const std::string empty = made(0x10000, &result);
  EXPECT_EQ(result, 0);
  EXPECT_NE(empty.find("margin: 0pt"), std::string::npos);
  // The no-break space, as the translation writes it.
  EXPECT_TRUE(empty.find("&nbsp;") != std::string::npos || empty.find("&#160;") != std::string::npos) << empty;
  EXPECT_EQ(empty.find("Custom"), std::string::npos);
  // Neither file: the standard template's look-up error.
  fs::remove(folder / "Custom" / "Page View New.htm");
  fs::remove(folder / "Page View New.htm");
  // Without the flag, missing files are an error; the empty paragraph is given only when 0x10000
  // asks for it.
  made(0, &result);
  EXPECT_EQ(result, static_cast<int>(0x81000000u));
}

// ---- The peer code view ----

TEST_F(PageRulers, ThePeerIsFoundByItsWindowTypeAndFollowsTheCaretBothWays) {
  HWND other = CreateWindowExA(0, "pc_test_marker_ruler", "", WS_CHILD, 0, 0, 5, 5, parent, nullptr, nullptr, nullptr);
  peer = CreateWindowExA(0, "pc_test_peer", "", WS_CHILD, 0, 0, 5, 5, parent, nullptr, nullptr, nullptr);
  // The first window does not answer with the peer's type, so the look-up has to go on to the
  // second.
  listed_view[0] = other;
  listed_view[1] = peer;
  // The look-up asks the parent view by view; the peer is told it is attached.
  ASSERT_EQ(view->get_peer_view_handle(), 0);
  EXPECT_EQ(view->peer_view, peer);
  EXPECT_EQ(view->peer_link, PC_PEER_LINK);
  ASSERT_FALSE(peer_heard().empty());
  EXPECT_EQ(peer_heard()[0].message, WM_PEER_VIEW_ATTACH);
  EXPECT_EQ(peer_heard()[0].values[0], 7);
  // TearDown holds no handle for this window, so it is destroyed here.
  DestroyWindow(other);

  // The peer shown (both halves of the size set) with the view focused:
  // the selection, then the caret's position, are sent.
  SetFocus(window);
  view->status.caret_x = 5;
  view->status.caret_y = 1;
  // The list may have more room than is used: sm_last is the number of valid entries, here 1 of 4.
  view->sm.resize(4);
  view->sm[0] = edx_select_s{1, 3, 1, 8, 0};
  view->sm_last = 1;
  view->status.sel_mode = 1;
  peer_heard().clear();
  // The width and height share wParam, 200 in the high half and 100 in the low. Both are non-zero,
  // which counts as shown and switches the updates on.
  EXPECT_EQ(SendMessageA(window, WM_PEER_VIEW_SIZE, (200 << 16) | 100, 0), PC_HANDLED);
  EXPECT_EQ(view->peer_sync, 1u);
  ASSERT_EQ(peer_heard().size(), 2u);
  EXPECT_EQ(peer_heard()[0].message, WM_PEER_SET_SELECT);
  EXPECT_EQ(peer_heard()[0].values, (std::vector<int32_t>{1, 1, 0, 1, 3, 1, 8}));
  EXPECT_EQ(peer_heard()[1].message, WM_PEER_SET_POSITION);
  EXPECT_EQ(peer_heard()[1].values, (std::vector<int32_t>{5, 1}));
  // Flag 0 switches the peer's marker off; a line past the end sends nothing.
  peer_heard().clear();
  view->update_peer_view(-1, -1, 0);
  view->update_peer_view(0, 99, 1);
  ASSERT_EQ(peer_heard().size(), 1u);
  EXPECT_EQ(peer_heard()[0].message, WM_EDIT_SET_MARKER_POS);
  // Hidden (a half 0): no more updates.
  EXPECT_EQ(SendMessageA(window, WM_PEER_VIEW_SIZE, 200 << 16, 0), PC_HANDLED);
  EXPECT_EQ(view->peer_sync, 0u);
  peer_heard().clear();
  view->update_peer_view(-1, -1, 1);
  EXPECT_TRUE(peer_heard().empty());

  // The other way: the peer's selection and position reach the view.
  edx_select_s range{2, 3, 2, 9, 0};
  // The range stays on this stack and is only lent for the length of the message; the view's own
  // list is checked afterwards.
  edit_select_s change{&range, 1, 1, 0, 1};
  EXPECT_EQ(SendMessageA(window, WM_PEER_SET_SELECT, reinterpret_cast<WPARAM>(&change), 0), PC_HANDLED);
  EXPECT_EQ(view->sm_last, 1);
  EXPECT_EQ(view->sm[0].start_line, 2);
  EXPECT_EQ(view->sm[0].end_column, 9);
  // The selection is dropped and the page painted again before the position is sent, because the
  // caret can be placed only on a line that has been painted.
  view->select_reset(0);
  paint();
  int32_t position[2] = {4, 2};
  EXPECT_EQ(SendMessageA(window, WM_PEER_SET_POSITION, reinterpret_cast<WPARAM>(position), 0), PC_HANDLED);
  EXPECT_TRUE(view->peer_marker_on);
  EXPECT_EQ(view->status.caret_x, 4);
  EXPECT_EQ(view->status.caret_y, 2);
  EXPECT_NE(view->caret_ox, -1) << "the caret is placed on the painted line";
  int32_t outside[2] = {0, 50};
  EXPECT_EQ(static_cast<int>(SendMessageA(window, WM_PEER_SET_POSITION, reinterpret_cast<WPARAM>(outside), 0)),
            static_cast<int>(0x80000002u));
}

TEST_F(PageRulers, WithoutAPeerTheLookUpGivesUp) {
  // Both listed views are null, so every index the parent is asked for answers 0 and the look-up
  // ends with its error.
  EXPECT_EQ(view->get_peer_view_handle(), static_cast<int>(0x81000000u));
  EXPECT_EQ(view->peer_view, nullptr);
  // Having no peer is not an error for an update: it returns 0, so callers need not check for a
  // peer first.
  EXPECT_EQ(view->update_peer_view(-1, -1, 1), 0);
}

}  // namespace
