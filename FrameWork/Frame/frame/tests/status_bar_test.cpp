// The status bar, by the pixels it paints into a memory canvas and by its
// stored state: progress geometry, markup runs, the grip, tickler animation
// with an injected clock, repaints, key and file information, and setters
// called from worker threads while the interface thread paints.
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Frame/frame/tests/frame_jig.h"
#include "FrameWork/Support/core/string_table.h"
#include "Platform/library.h"
#include "Platform/win/gdi.h"
#include "Platform/win/images.h"

namespace {

using frame_jig::FrameTest;
using namespace win;

// The pixel tests compare GetPixel with this value for exact equality, so they rely on nothing
// else in the searched area being painted pure red.
constexpr COLORREF RED = RGB(255, 0, 0);

// A memory canvas of a size.
struct canvas {
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  canvas(int w, int h) {
    dc = CreateCompatibleDC(nullptr);
    // The depth is given outright because a new memory DC holds a 1 by 1 monochrome bitmap, and a
    // bitmap made compatible with it would be monochrome too.
    bitmap = CreateBitmap(w, h, 1, 32, nullptr);
    old = SelectObject(dc, bitmap);
  }
  ~canvas() {
    // The bitmap has to be selected out before it is deleted, since GDI does not delete a bitmap
    // that is still selected into a DC.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

// Measures the text with one of the bar's own fonts, giving the markup test its expected widths.
// The index is 0 for plain, 1 for bold, 2 for italic and 4 for bold italic, as the rows of that
// test use it.
int width_in(int font, const char* text) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, status_bar::font(font));
  SIZE size{};
  GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
  SelectObject(dc, old);
  DeleteDC(dc);
  return size.cx;
}

class BarTest : public FrameTest {
 protected:
  // The bar is reached through a static accessor, so each test first blanks its texts, progress
  // and ticklers instead of trusting what an earlier test left there.
  void SetUp() override {
    FrameTest::SetUp();
    window = make_frame(1 | FW_STATUS_BAR, 900, 300);
    ASSERT_NE(window, nullptr);
    bar().set_left_message("");
    bar().set_progress(-1);
    bar().set_right_message("");
    // A running tickler takes width from the message area, which would shift the geometry the
    // tests measure.
    for (int i = 0; i < SB_TICKLERS; i++) bar().stop_tickler(i);
    bar().set_tickler_right_text("");
  }
  // The clock and the grip style are static, so they would outlast this fixture if they were not
  // put back here.
  void TearDown() override {
    status_bar::set_clock(nullptr);
    status_bar::classic_grip = false;
    FrameTest::TearDown();
  }
  static status_bar& bar() { return status_bar::bar(); }
  RECT client() {
    RECT r{};
    GetClientRect(bar().get_window(), &r);
    return r;
  }
  // Resizes the frame so that the message area is the given width.
  void message_width(int wanted) {
    // Widens or narrows the frame by the missing amount, relying on the message area following the
    // frame pixel for pixel. With 800 now and 300 wanted, the frame loses 500.
    RECT r{};
    GetWindowRect(window, &r);
    int now = bar().message_width_now();
    SetWindowPos(window, nullptr, 0, 0, (r.right - r.left) + wanted - now, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    bar().update();
    // A failed ASSERT leaves only this helper; the calling test still runs on.
    ASSERT_EQ(bar().message_width_now(), wanted);
  }
  // The first and last x of a colour on a row of a fresh painting.
  std::pair<int, int> span_of(COLORREF colour, int row) {
    // Both ends are inclusive, and {-1, -1} means the colour is not on the row. Pixels in between
    // are not checked, so a frame drawn in the colour spans its full width even when its inside is
    // empty.
    RECT c = client();
    canvas picture(c.right, c.bottom);
    bar().paint_into(picture.dc, c);
    int first = -1, last = -1;
    for (int x = 0; x < c.right; x++)
      if (GetPixel(picture.dc, x, row) == colour) {
        if (first < 0) first = x;
        last = x;
      }
    return {first, last};
  }
  HWND window = nullptr;
};

TEST_F(BarTest, ProgressStartsPastHalfTheAreaAndIsAtMost250Wide) {
  // In an area of 300 the bar covers x from 146 up to 296, which is 150 pixels. In an area of 700
  // the limit applies: it ends at 696 and is 250 wide.
  message_width(300);
  bar().set_left_message("Saving", 0u, 50, RED);
  int row = client().bottom / 2;
  auto [first, last] = span_of(RED, row);
  // The area starts 2 pixels in; the bar runs to 6 before its end.
  EXPECT_EQ(first - 2, 144);
  EXPECT_EQ(last + 1, 2 + 300 - 6);
  message_width(700);
  auto wide = span_of(RED, row);
  EXPECT_EQ(wide.second - wide.first + 1, 250);
  EXPECT_EQ(wide.second + 1, 2 + 700 - 6);
}

TEST_F(BarTest, ProgressFillIsItsShareOfTheBar) {
  // This width brings the bar to its limit of 250, so a half fill is 125 pixels.
  message_width(700);
  bar().set_left_message("x", 0u, 0, RED);
  int row = client().bottom / 2;
  // Even at 0 percent the span reaches both ends, because the frame around the bar is drawn in the
  // same colour.
  auto empty = span_of(RED, row);
  bar().set_left_message("x", 0u, 100, RED);
  auto full = span_of(RED, row);
  EXPECT_EQ(empty.first, full.first);
  EXPECT_EQ(empty.second, full.second);
  // Half full: the frame's left edge to half the width is filled.
  bar().set_left_message("x", 0u, 50, RED);
  RECT c = client();
  canvas picture(c.right, c.bottom);
  bar().paint_into(picture.dc, c);
  int filled = 0;
  // Counts pixels instead of using span_of, which would report the whole frame. The tolerance of 2
  // leaves room for the frame's far edge.
  for (int x = full.first; x <= full.second; x++) filled += GetPixel(picture.dc, x, row) == RED;
  EXPECT_NEAR(filled, 125, 2);
}

TEST_F(BarTest, MarkupRunsMeasureInTheirStyles) {
  // The spaces are measured with the plain runs because they lie outside the tags.
  const int plain = width_in(0, "a "), tail = width_in(0, " b");
  struct row_s {
    const char* text;
    int expected;
  };
  // Both spellings of the bold tag open a run that the short closing tag ends, and nested tags
  // combine their styles. Anything not recognised as a tag, such as one with a space or extra
  // letters, is measured as literal text.
  const row_s rows[] = {
      {"a <b>word</b> b", plain + width_in(1, "word") + tail},
      {"a <bold>word</b> b", plain + width_in(1, "word") + tail},
      {"a <i>word</i> b", plain + width_in(2, "word") + tail},
      {"<b><i>word", width_in(4, "word")},
      {"<1>word", width_in(0, "<1>word")},
      {"< b>word", width_in(0, "< b>word")},
      {"<bolder>x", width_in(0, "<bolder>x")},
      {"<", width_in(0, "<")},
  };
  HDC dc = CreateCompatibleDC(nullptr);
  for (const row_s& row : rows) EXPECT_EQ(status_bar::draw_markup(dc, row.text, 0, 0, nullptr), row.expected) << row.text;
  DeleteDC(dc);
}

TEST_F(BarTest, GripIsSixSquaresAndGoesWhenMaximized) {
  RECT c = client();
  canvas picture(c.right, c.bottom);
  bar().paint_into(picture.dc, c);
  COLORREF dark = GetSysColor(COLOR_BTNSHADOW);
  int dark_squares = 0;
  // Rows and columns count up and left from the bottom right corner in steps of 4 pixels. Squares
  // exist where row + column is at most 2, giving 3 + 2 + 1 = 6: row 0, column 2 is drawn, but row
  // 1, column 2 is not. Two diagonal pixels are probed for each.
  for (int row = 0; row < 3; row++)
    for (int column = 0; column < 3; column++) {
      int x = c.right - 4 - 4 * column, y = c.bottom - 4 - 4 * row;
      bool drawn = GetPixel(picture.dc, x, y) == dark && GetPixel(picture.dc, x + 1, y + 1) == dark;
      EXPECT_EQ(drawn, row + column <= 2) << row << "," << column;
      dark_squares += drawn;
    }
  EXPECT_EQ(dark_squares, 6);
  EXPECT_EQ(bar().grip_width_now(), 15);
  ShowWindow(window, SW_SHOWMAXIMIZED);
  bar().onsize();
  EXPECT_EQ(bar().grip_width_now(), 0);
}

TEST_F(BarTest, RepaintsOnlyForChanges) {
  int before = bar().repaint_count();
  bar().set_left_message("Same");
  // The text equals the stored one, so this call must not add a repaint.
  bar().set_left_message("Same");
  EXPECT_EQ(bar().repaint_count(), before + 1);
  bar().set_left_message("Same", RED);
  EXPECT_EQ(bar().repaint_count(), before + 2);
  // The text-only form compares the text alone: the colour stays.
  bar().set_left_message("Same");
  COLORREF colour = 0;
  char text[SB_TEXT_SIZE];
  bar().get_left_message(text, &colour);
  EXPECT_EQ(colour, RED);
  EXPECT_EQ(bar().repaint_count(), before + 2);
  // Progress: clamped when stored, compared as passed.
  bar().set_progress(150);
  EXPECT_EQ(bar().get_progress(), 100);
  // The passed 150 differs from the stored 100, so the repeated call repaints again. The two calls
  // together take the count from 2 to 4 above the start.
  bar().set_progress(150);
  EXPECT_EQ(bar().repaint_count(), before + 4);
  bar().set_progress(-7);
  EXPECT_EQ(bar().get_progress(), -1);
  // A text-only message removes the progress bar.
  bar().set_left_message("Busy", 40);
  bar().set_left_message("Done");
  EXPECT_EQ(bar().get_progress(), -1);
}

TEST_F(BarTest, RightMessageHidesBehindProgress) {
  message_width(600);
  bar().set_right_message("RIGHT", RED);
  bar().set_left_message("");
  int row = client().bottom / 2 - 2;
  auto shown = span_of(RED, row);
  RECT c = client();
  canvas picture(c.right, c.bottom);
  bar().paint_into(picture.dc, c);
  bool red = false;
  // Which rows the letters cover depends on the font, so the full height is searched, within the
  // right half of the 600 pixel area.
  for (int y = 0; y < c.bottom && !red; y++)
    for (int x = 300; x < 600 && !red; x++) red = GetPixel(picture.dc, x, y) == RED;
  EXPECT_TRUE(red);
  // The progress bar is blue so that any red left in the next painting could only come from the
  // right message.
  bar().set_progress(30, RGB(0, 0, 255));
  canvas hidden(c.right, c.bottom);
  bar().paint_into(hidden.dc, c);
  red = false;
  for (int y = 0; y < c.bottom && !red; y++)
    for (int x = 0; x < c.right && !red; x++) red = GetPixel(hidden.dc, x, y) == RED;
  EXPECT_FALSE(red);
  (void)shown;
}

TEST_F(BarTest, KeyAndFileInformation) {
  struct row_s {
    unsigned long flags;
    std::string expected;
  };
  const std::string six(6, ' '), nine(9, ' ');
  // With 0x20 set, keys that are off leave blanks: six spaces each in the short form, and six,
  // nine and six in the long form that 0x10 selects. Bit 0x01 switches insert to overwrite. 0x2E
  // is 0x20 + 8 + 4 + 2, so all three lock names appear. Without 0x20 no blanks follow, and 0x40
  // gives an empty text.
  const row_s rows[] = {
      {0x20, "INS" + six + six + six},
      {0x21, "OVR" + six + six + six},
      {0x2E, "INS CAP SCR NUM"},
      {0x3F, "Overwrite Caps Scroll Numlock"},
      {0x30, "Insert" + six + nine + six},
      {0x00, "INS"},
      {0x40, ""},
  };
  char text[SB_TEXT_SIZE];
  for (const row_s& row : rows) {
    bar().set_key_info(row.flags);
    bar().get_key_info(text);
    EXPECT_EQ(text, row.expected) << row.flags;
  }
  bar().set_file_info(1234ul, 5ul);
  bar().get_file_info(text);
  EXPECT_STREQ(text, "Ln 1,234\tCol 5");
  bar().set_file_info(40ul, 12ul, 3ul);
  bar().get_file_info(text);
  EXPECT_STREQ(text, "Ln 40\tCol 12\tCh 3");
  std::string long_text(300, 'x');
  // An overlong formatted text is cut to 255 characters, whereas the tip setter below refuses 256
  // characters with an error code and accepts 255.
  bar().set_file_info("%s", long_text.c_str());
  bar().get_file_info(text);
  EXPECT_EQ(std::strlen(text), 255u);
  EXPECT_EQ(bar().set_tickler_tip(0, std::string(256, 't').c_str()), static_cast<int>(0xC8000000u));
  EXPECT_EQ(bar().set_tickler_tip(0, std::string(255, 't').c_str()), 0);
}

TEST_F(BarTest, StaticMessageNeedsAPublishedBar) {
  support::app()->status_bar = nullptr;
  EXPECT_EQ(status_bar::static_set_left_message("x"), static_cast<int>(0x86000000u));
  // The check above is an EXPECT, so the pointer is put back even when that check fails.
  support::app()->status_bar = &bar();
  EXPECT_EQ(status_bar::static_set_left_message("published"), 0);
  char text[SB_TEXT_SIZE];
  bar().get_left_message(text, nullptr);
  EXPECT_STREQ(text, "published");
}

// ---- Ticklers ----

const char tickler_mark = 0;
// The address of a static variable serves as a module handle that is distinct from others in the
// process. It is a lookup key for the string table and bitmaps, not a loaded module.
HINSTANCE tickler_module() { return reinterpret_cast<HINSTANCE>(const_cast<char*>(&tickler_mark)); }

std::vector<uint8_t> bitmap_file(COLORREF colour) {
  const int w = 16, h = 16, row = w * 3;
  // The header takes 14 + 40 = 54 bytes. A row is 16 * 3 = 48 bytes, already a multiple of four,
  // so no row padding is needed. Header fields not written below stay zero.
  std::vector<uint8_t> file(54 + row * h, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    // Bitmap headers are little-endian, so the lowest byte goes first.
    for (int i = 0; i < 4; i++) file[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  file[0] = 'B', file[1] = 'M';
  put32(2, static_cast<uint32_t>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  file[26] = 1, file[28] = 24;
  // Rows are stored bottom up, which makes y == h - 1 the top row of the picture. Each pixel is
  // stored blue, green, red.
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      uint8_t* p = &file[54 + y * row + x * 3];
      bool corner = x == 0 && y == h - 1;  // the top-left pixel: transparent
      COLORREF c = corner ? RGB(255, 255, 255) : colour;
      p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
    }
  return file;
}

// Several tests need these resources, and the flag keeps them from being registered more than once
// in a process.
void register_tickler() {
  static bool done = false;
  if (done) return;
  done = true;
  // Id 700 yields the base name of the frames spin_01 to spin_03, and other ids yield null, which
  // the looping test uses for its failing start.
  support::register_string_table(tickler_module(), [](int id) -> const char* { return id == 700 ? "spin" : nullptr; });
  const COLORREF colours[] = {RGB(0, 128, 0), RGB(0, 0, 128), RGB(128, 0, 128)};
  for (int i = 0; i < 3; i++) {
    auto file = bitmap_file(colours[i]);
    char name[16];
    std::snprintf(name, sizeof name, "spin_%02d", i + 1);
    add_bitmap_resource(tickler_module(), name, file.data(), file.size());
  }
}

// The clock lambdas reach this time without capturing anything. It keeps its value between tests,
// so each test sets its own start.
uint32_t& fake_now() {
  static uint32_t now = 0;
  return now;
}

TEST_F(BarTest, TicklerAdvancesOneFrameATickAndStopsAfterItsLast) {
  register_tickler();
  status_bar::set_clock([] { return fake_now(); });
  fake_now() = 1000;
  // Taken before the start, so that the width lost to the slot and its return after the stop can
  // both be checked.
  int area = bar().message_width_now();
  ASSERT_EQ(bar().start_tickler(0, tickler_module(), 700, 0), 0);
  EXPECT_EQ(bar().tickler_width(0), SB_TICKLER_WIDTH);
  EXPECT_EQ(bar().message_width_now(), area - 24);
  RECT c = client();
  canvas picture(c.right, c.bottom);
  auto paint = [&] { bar().paint_into(picture.dc, c); };
  paint();  // the first paint advances at once
  EXPECT_EQ(bar().tickler_frame(0), 1);
  fake_now() = 1333;
  paint();
  EXPECT_EQ(bar().tickler_frame(0), 1);
  // The last advance was at 1000. At 1333, after 333 units, the frame holds; at 1334 it moves on.
  fake_now() = 1334;
  paint();
  EXPECT_EQ(bar().tickler_frame(0), 2);
  // The frame shown is drawn at the slot.
  int slot_x = 2 + bar().message_width_now();
  // Samples near the middle of the 16 by 16 image, away from the transparent corner. Frame index 2
  // is the third bitmap, hence the purple.
  EXPECT_EQ(GetPixel(picture.dc, slot_x + 8, 3 + 8), RGB(128, 0, 128));
  // Index 2 was the last frame, so the next due paint ends the tickler instead of wrapping, and
  // its width goes back to the message area.
  fake_now() = 1700;
  paint();
  EXPECT_EQ(bar().tickler_running(0), 0);
  EXPECT_EQ(bar().tickler_width(0), 0);
  EXPECT_EQ(bar().message_width_now(), area);
}

TEST_F(BarTest, LoopingTicklerWrapsAndPausedOneHolds) {
  register_tickler();
  status_bar::set_clock([] { return fake_now(); });
  fake_now() = 5000;
  ASSERT_EQ(bar().start_tickler(1, tickler_module(), 700, 1), 0);
  RECT c = client();
  canvas picture(c.right, c.bottom);
  // The paints fall at 5000, 5400 and 5800, each far enough apart to advance, so the index goes 1,
  // 2 and then wraps to 0.
  for (int i = 0; i < 3; i++) {
    bar().paint_into(picture.dc, c);
    fake_now() += 400;
  }
  EXPECT_EQ(bar().tickler_frame(1), 0);
  EXPECT_EQ(bar().tickler_running(1), 1);
  // Holds the slot at frame 2; the paint 400 units later would otherwise have advanced it.
  bar().pause_tickler(1, 2);
  fake_now() += 400;
  bar().paint_into(picture.dc, c);
  EXPECT_EQ(bar().tickler_frame(1), 2);
  // A missing string: the slot does not start.
  EXPECT_LT(bar().start_tickler(2, tickler_module(), 701, 0), 0);
  EXPECT_EQ(bar().tickler_running(2), 0);
}

// ---- Threads ----

TEST_F(BarTest, WorkersSetTextsWhilePainting) {
  std::atomic<bool> stop{false};
  std::vector<std::thread> workers;
  for (int t = 0; t < 8; t++)
    workers.emplace_back([&, t] {
      for (int i = 0; !stop && i < 2000; i++) {
        char text[64];
        std::snprintf(text, sizeof text, "<b>worker %d</b> step %d", t, i);
        // The remainder keeps the progress value between 0 and 100.
        bar().set_left_message(text, static_cast<int>(i % 101));
        bar().set_file_info(static_cast<unsigned long>(i), static_cast<unsigned long>(t));
        bar().set_right_message(text);
      }
    });
  RECT c = client();
  canvas picture(c.right, c.bottom);
  for (int i = 0; i < 200; i++) {
    bar().paint_into(picture.dc, c);
    frame_jig::pump();
  }
  stop = true;
  // The workers use the flag by reference and must end before it goes out of scope. Joining also
  // means no setter is still running when the text is read back.
  for (auto& w : workers) w.join();
  char text[SB_TEXT_SIZE];
  bar().get_left_message(text, nullptr);
  // Which worker wrote last is unpredictable, so only the beginning shared by all their texts is
  // checked.
  EXPECT_EQ(std::string(text).rfind("<b>worker ", 0), 0u);
}

// ---- A picture ----

TEST_F(BarTest, Snapshot) {
  register_tickler();
  status_bar::set_clock([] { return fake_now(); });
  fake_now() = 9000;
  message_width(500);
  bar().set_left_message("Checking <b>report.htm</b> for links", 0u, 60, RGB(0, 120, 215));
  bar().start_tickler(0, tickler_module(), 700, 1);
  bar().set_tickler_right_text("3 tasks");
  bar().set_file_info(1234ul, 56ul, 78ul);
  bar().set_key_info(0x20ul);
  // Paints at once instead of waiting for the message loop, so the surface holds the new state
  // when it is saved.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  std::string path = platform::program_folder() + "/status_bar_snapshot.png";
  // Removes the picture of an earlier run, so a failed save cannot leave an old one to be taken
  // for the new. Only the saving is checked, not the pixels.
  std::remove(path.c_str());
  EXPECT_TRUE(save_bitmap_png(window_surface(window), path.c_str())) << path;
}

}  // namespace
