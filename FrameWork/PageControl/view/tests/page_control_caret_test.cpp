// The caret over a composed page: where a position snaps in the character
// map, how a position out of view is brought in, the caret's shape, object
// selection, the marker, the set-caret request and the map listing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "FrameWork/PageControl/view/tests/caret_page_fixture.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/tests/diagnostic_log_capture.h"
#include "Platform/module_path.h"
#include "Platform/win/caret.h"

namespace {

using namespace caret_page_testing;

// Line 1 holds a run whose three spaces collapse to one; line 2 an image;
// line 3 a run far below the window.
const char* const CARET_PAGE_TEXT =
    "<HTML><BODY>\r\n"
    "<P>one   two three</P>\r\n"
    "<P><IMG SRC=a.png></P>\r\n"
    "<P>far</P>\r\n"
    "</BODY></HTML>\r\n";

constexpr int32_t FAR_Y = 10000;

std::vector<page_object> page_layout() {
  return {
      {RO_TEXT_RUN, 3, 1, 18, 1, 0, 300, 2000, 240},
      {RO_IMAGE, 3, 2, 18, 2, 0, 600, 500, 100},
      {RO_TEXT_RUN, 3, 3, 6, 3, 0, FAR_Y, 600, 240},
  };
}

class CaretPlacement : public CaretPage {
 protected:
  void SetUp() override {
    CaretPage::SetUp();
    open_page(CARET_PAGE_TEXT, page_layout(), 12000);
  }
  // The repaint follows the reset so that each reposition case starts from a view drawn at the
  // top, not from where the case before it scrolled to.
  void scroll_home() {
    view->scroll_y = 0;
    view->repaint_view(false);
  }
};

// A position with no entry of its own falls back to the entry covering it: x 7 and 8 lie in the
// spaces that start at 6, so the caret reports 6, while 9 has its own entry again.
TEST_F(CaretPlacement, APositionSnapsToTheEntryThatMapsIt) {
  struct {
    const char* what;
    int x, line;
    int caret_x;
  } cases[] = {
      {"a character", 4, 1, 4},
      {"the first of the collapsed spaces", 6, 1, 6},
      {"inside the collapsed spaces", 7, 1, 6},
      {"the last of the collapsed spaces", 8, 1, 6},
      {"the word after them", 9, 1, 9},
      {"the run's end", 18, 1, 18},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(view->set_caret_position(c.x, c.line, 0), 0) << c.what;
    EXPECT_EQ(view->status.caret_x, c.caret_x) << c.what;
    EXPECT_EQ(view->status.caret_y, c.line) << c.what;
    EXPECT_EQ(view->caret_ox, ox_of(0)) << c.what;
  }
  // The collapsed run is one word-space entry; the end is the object's end.
  int index = -1;
  // The spaces at 6, 7 and 8 share the entry at 6, so the next entry must already be the one for
  // 9. cm.last is a count, which puts the final entry at last - 1.
  ASSERT_EQ(view->cm_find_entry_xy(6, 1, &index), 0);
  EXPECT_EQ(view->cm.entries[static_cast<size_t>(index)].flags, CM_WORD_SPACE);
  EXPECT_EQ(view->cm.entries[static_cast<size_t>(index) + 1].x_file, 9);
  EXPECT_EQ(view->cm.entries[static_cast<size_t>(view->cm.last) - 1].flags, CM_OBJECT_END);
}

// The entries stand at 100, 200 and 300. An x of 149 is nearer to 100 and gives index 0, while 150
// is equally far from 100 and 200 and gives index 1. Positions left of the first entry or right of
// the last are held at that end.
TEST_F(CaretPlacement, AMouseXPicksTheNearerEntryAndTheLaterOnATie) {
  // Drops whatever the map holds, so that the indexes below count only the three entries added
  // next.
  view->cm_reset();
  for (int x : {100, 200, 300}) view->cm_add_entry(x / 10, 1, x, CM_CHARACTER);
  struct {
    int x_pos, index;
  } cases[] = {{150, 1}, {149, 0}, {151, 1}, {250, 2}, {99, 0}, {100, 0}, {900, 2}, {-20, 0}};
  for (const auto& c : cases) {
    int index = -1;
    EXPECT_EQ(view->cm_find_entry(c.x_pos, &index), 0) << c.x_pos;
    EXPECT_EQ(index, c.index) << c.x_pos;
  }
  // An empty map has no nearest entry, and the search must report that instead of returning an
  // index.
  view->cm_reset();
  int index = -1;
  EXPECT_EQ(static_cast<uint32_t>(view->cm_find_entry(10, &index)), 0x81000000u);
}

// The mode decides where the object's top lands. With a view 4000 high, mode 3 scrolls to 10000 +
// 500 - 4000 = 6500, which leaves the top 3500 down the view; mode 1 scrolls to 9500, 500 down;
// mode 2 scrolls to 8000, halfway.
TEST_F(CaretPlacement, AnObjectOutOfViewIsBroughtInByTheRepositionMode) {
  const int32_t h = view->view_height_lu;
  ASSERT_GT(h, 0);
  ASSERT_LT(h, FAR_Y);
  struct {
    unsigned flags;
    int result;
    int32_t scroll_y;
  } cases[] = {
      {3, 0, FAR_Y + h / 8 - h},  // one eighth of the view above the bottom
      {1, 0, FAR_Y - h / 8},
      {2, 0, FAR_Y - h / 2},
      {0, static_cast<int>(0x81000000u), 0},  // no mode: gives up, nothing scrolls
  };
  for (const auto& c : cases) {
    scroll_home();
    EXPECT_EQ(view->set_caret_position(4, 3, c.flags), c.result) << c.flags;
    EXPECT_EQ(view->scroll_y, c.scroll_y) << c.flags;
    // Mode 0 leaves the object out of view, so the caret's position is compared only for the modes
    // that succeed.
    if (c.result == 0) {
      EXPECT_EQ(view->status.caret_x, 4) << c.flags;
      EXPECT_EQ(view->status.caret_y, 3) << c.flags;
    }
  }
}

// A 240 high run gets a caret of its own height that ends at its bottom. The image is only 100
// high: its caret is 120 high and its foot lies 140 below the image's top, so it starts 20 below
// that top and reaches 40 past the bottom.
TEST_F(CaretPlacement, AShortObjectGetsATallerCaretSetLower) {
  struct {
    const char* what;
    int x, line;
    int32_t a_y, height;
    int32_t caret_height, foot;  // the caret's foot below the object's top
  } cases[] = {
      {"a run 240 high", 4, 1, 300, 240, 240, 240},
      {"an image 100 high", 3, 2, 600, 100, 120, 140},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(view->set_caret_position(c.x, c.line, 0), 0) << c.what;
    ASSERT_EQ(view->caret_mode, CARET_SHOWN) << c.what;
    const pc_caret_shape_s& shape = view->caret_shape;
    EXPECT_EQ(shape.height, c.caret_height) << c.what;
    EXPECT_EQ(shape.width, 25) << c.what;
    // shape.y is measured in the window and a_y on the page, hence the scroll is taken off.
    // Unscrolled, the image's caret runs from 620 to 740.
    EXPECT_EQ(shape.y + shape.height, c.a_y - view->scroll_y + c.foot) << c.what;
    EXPECT_FALSE(shape.grey) << c.what;
  }
}

// Grey alone does not tell the states apart, since the drop caret is grey in insert mode too;
// caret_mode does. In overtype the drop caret is 60 wide and 120 high, half the height of the
// others.
TEST_F(CaretPlacement, OvertypeGreysTheCaretAndNarrowsTheDropCaret) {
  int32_t state_word = 1;
  // The view is given the word's address, not its value, so changing state_word between the cases
  // is enough to switch between insert (1) and overtype (0).
  view->keyboard_state = reinterpret_cast<int64_t>(&state_word);
  struct {
    const char* what;
    int32_t word;
    bool dragging;
    bool grey;
    int32_t width, height;
    int mode;
  } cases[] = {
      {"insert mode", 1, false, false, 25, 240, CARET_SHOWN},
      {"overtype", 0, false, true, 25, 240, CARET_SHOWN},
      {"drop caret in insert mode", 1, true, true, 25, 240, CARET_DROP},
      {"drop caret in overtype", 0, true, true, 60, 120, CARET_DROP},
  };
  for (const auto& c : cases) {
    state_word = c.word;
    ASSERT_EQ(view->set_caret_position(4, 1, 0), 0) << c.what;
    // The drop caret is placed by an index into the character map, so set_caret_position has to
    // run first to fill the map and set caret_cm_index.
    if (c.dragging) view->show_dragging_caret(view->caret_cm_index);
    EXPECT_EQ(view->caret_shape.grey, c.grey) << c.what;
    EXPECT_EQ(view->caret_shape.width, c.width) << c.what;
    EXPECT_EQ(view->caret_shape.height, c.height) << c.what;
    EXPECT_EQ(view->caret_mode, c.mode) << c.what;
  }
  // state_word is a local of this test; the view must not keep its address once the test returns.
  view->keyboard_state = 0;
}

// With sel_mode 4 the image is taken as a whole: the caret names its object and region type but no
// map entry, hence the index of -1.
TEST_F(CaretPlacement, ObjectSelectionOnAnImageShowsNoCaret) {
  ASSERT_EQ(view->set_caret_position(4, 1, 0), 0);
  // The caret has to be showing beforehand, or finding it hidden later would prove nothing.
  ASSERT_TRUE(win::caret_state().shown);
  view->status.sel_mode = 4;
  ASSERT_EQ(view->set_caret_position(3, 2, 0), 0);
  EXPECT_EQ(view->caret_mode, CARET_OBJECT_SELECTED);
  EXPECT_EQ(view->caret_ox, ox_of(1));
  EXPECT_EQ(view->caret_region_type, MR_IMAGE);
  EXPECT_EQ(view->caret_cm_index, -1);
  EXPECT_FALSE(win::caret_state().shown);
  // Without object selection the same image takes a text caret.
  view->status.sel_mode = 0;
  ASSERT_EQ(view->set_caret_position(3, 2, 0), 0);
  EXPECT_EQ(view->caret_mode, CARET_SHOWN);
}

// Lines count from 0, so lines - 1 is the last one accepted and lines itself is refused. The order
// of the cases matters: the marker turned on by the first must still be on after each refusal, and
// the final x of -1 turns it off.
TEST_F(CaretPlacement, TheMarkerStaysInsideTheDocument) {
  const int lines = document.get_total_lines();
  struct {
    const char* what;
    int x, y;
    uint32_t result;
    bool on;
  } cases[] = {
      {"a line of the document", 5, lines - 1, 0, true},
      {"the line count itself", 5, lines, 0x80000002u, true},
      {"a negative line", 5, -2, 0x80000002u, true},
      {"past the widest column", 0x100000, 0, 0x80000001u, true},
      {"-1 clears it", -1, 0, 0, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<uint32_t>(view->set_marker_position(c.x, c.y)), c.result) << c.what;
    EXPECT_EQ(view->marker_on, c.on) << c.what;
  }
  // The message: a block sets it, a null block clears it.
  int32_t at[2] = {2, 1};
  EXPECT_EQ(static_cast<uint32_t>(SendMessageA(window, 2454, 0, reinterpret_cast<LPARAM>(at))), 0x20000000u);
  EXPECT_TRUE(view->marker_on);
  EXPECT_EQ(view->marker_y, 1);
  EXPECT_EQ(static_cast<uint32_t>(SendMessageA(window, 2454, 0, 0)), 0x20000000u);
  EXPECT_FALSE(view->marker_on);
}

// The first field of the request is its size: 19 is refused and 20 accepted. The handler writes
// the clamped position back into the caller's record, which is why the checks read request after
// sending it.
TEST_F(CaretPlacement, TheSetCaretRequestIsCheckedAndClamped) {
  pc_set_caret_s request{19, 4, 1, 0, 0};
  EXPECT_EQ(static_cast<uint32_t>(SendMessageA(window, PCM_SET_CARET_POSITION, 0, reinterpret_cast<LPARAM>(&request))),
            0xC8000000u);
  ASSERT_FALSE(test_boxes::box_texts().empty());
  // The refusal is also shown in a message box, whose text names the handler.
  EXPECT_NE(test_boxes::box_texts().back().find("page_control::set_caret_position_message"), std::string::npos);
  EXPECT_EQ(static_cast<uint32_t>(SendMessageA(window, PCM_SET_CARET_POSITION, 0, 0)), 0xC8000000u);
  // A position past the document is held at its last line and that line's end.
  request = {20, 500, 99, 0, 0};
  SendMessageA(window, PCM_SET_CARET_POSITION, 0, reinterpret_cast<LPARAM>(&request));
  const int last_line = document.get_total_lines() - 1;
  int last_size = 0, attributes = 0;
  document.get_native_data_size(last_line, &last_size, &attributes);
  EXPECT_EQ(request.y, last_line);
  EXPECT_EQ(request.x, last_size);
  request = {20, 500, 1, 0, 0};
  SendMessageA(window, PCM_SET_CARET_POSITION, 0, reinterpret_cast<LPARAM>(&request));
  // The record is clamped to the length of the source line, 22, which includes the closing tag.
  // The caret can only stand at a mapped position, so it stops at 18.
  EXPECT_EQ(request.x, static_cast<int32_t>(std::string("<P>one   two three</P>").size()));
  EXPECT_EQ(view->status.caret_x, 18);  // the run's end, the last mapped position on the line
  request = {20, -3, -3, 0, 0};
  SendMessageA(window, PCM_SET_CARET_POSITION, 0, reinterpret_cast<LPARAM>(&request));
  EXPECT_EQ(request.x, 0);
  EXPECT_EQ(request.y, 0);
  // Mode 4 selects the object at the position.
  request = {20, 3, 2, 4, 0};
  EXPECT_EQ(static_cast<uint32_t>(SendMessageA(window, PCM_SET_CARET_POSITION, 0, reinterpret_cast<LPARAM>(&request))),
            0x20000000u);
  EXPECT_EQ(view->caret_mode, CARET_OBJECT_SELECTED);
  EXPECT_EQ(view->caret_ox, ox_of(1));
}

TEST_F(CaretPlacement, SavedStateComesBackMappedAgain) {
  ASSERT_EQ(view->set_caret_position(9, 1, 0), 0);
  ::caret_state_s saved{};
  view->caret_state_save(&saved);
  // The far run is out of view, so a reposition mode is needed here; mode 0 would give up and
  // leave the caret where it was.
  ASSERT_EQ(view->set_caret_position(3, 3, 3), 0);
  ASSERT_EQ(view->caret_state_restore(&saved), 0);
  EXPECT_EQ(view->caret_ox, ox_of(0));
  EXPECT_EQ(view->status.caret_x, 9);
  EXPECT_GT(view->cm.last, 0);
  // A saved state that names no object must be refused with the end-of-data result.
  saved.caret_ox = -1;
  EXPECT_EQ(static_cast<uint32_t>(view->caret_state_restore(&saved)), 0x81000000u);
}

TEST_F(CaretPlacement, TheContextRecordDescribesTheCaretObject) {
  ASSERT_EQ(view->set_caret_position(9, 1, 0), 0);
  page_view_context_s context{};
  ASSERT_EQ(view->get_context(&context), 0);
  EXPECT_EQ(context.caret_x, 9);
  EXPECT_EQ(context.caret_y, 1);
  EXPECT_EQ(context.flags, 0u);
  EXPECT_EQ(context.table_depth, 0);
  // No caret object: a zeroed record and ERROR_EOD.
  view->caret_ox = 1;
  // The same record is passed again, still holding 9 and 1 from the first call, so the zero below
  // shows that a failed call clears it.
  EXPECT_EQ(static_cast<uint32_t>(view->get_context(&context)), 0x81000000u);
  EXPECT_EQ(context.caret_x, 0);
}

TEST_F(CaretPlacement, TheViewScrollsSidewaysOnlyForACaretPastAnEdge) {
  ASSERT_EQ(view->set_caret_position(4, 1, 0), 0);
  // The caret in view: neither side moves.
  EXPECT_EQ(static_cast<uint32_t>(view->adjust_viewport_left()), 0x81000000u);
  EXPECT_EQ(static_cast<uint32_t>(view->adjust_viewport_right()), 0x81000000u);
  EXPECT_EQ(view->scroll_x, 0);
  // Past the right edge the view moves so that the caret stands an eighth in.
  const int32_t w = view->view_width_lu;
  // Moving the entry's x stands in for a wider page. For a view 8000 wide the caret is at 8500 and
  // the scroll becomes 500 + 1000 = 1500, which leaves it 7000 from the left, an eighth inside the
  // right edge.
  view->cm.entries[static_cast<size_t>(view->caret_cm_index)].x_pos = w + 500;
  ASSERT_EQ(view->adjust_viewport_right(), 0);
  EXPECT_EQ(view->scroll_x, w + 500 + w / 8 - w);
  // Left of the window it moves back by the caret's x less an eighth.
  view->cm.entries[static_cast<size_t>(view->caret_cm_index)].x_pos = -300;
  const int32_t before = view->scroll_x;
  ASSERT_EQ(view->adjust_viewport_left(), 0);
  // x_pos counts from the window's left edge, so the move is relative to the present scroll: from
  // 1500 it goes to 1500 - 300 - 1000 = 200.
  EXPECT_EQ(view->scroll_x, before - 300 - w / 8);
}

// The capture is an optional so that it can start after the page is open and end before the page
// is torn down. The listing is compared line for line, and a stray line from either step would
// fail it.
class CaretMapDump : public CaretPlacement {
 protected:
  void SetUp() override {
    CaretPlacement::SetUp();
    log.emplace("cm_dump_");
  }
  void TearDown() override {
    log.reset();
    CaretPlacement::TearDown();
  }
  std::vector<std::string> log_lines() const { return log->lines(); }
  std::optional<diagnostic_log_capture> log;
};

TEST_F(CaretMapDump, TheListingIsExact) {
  view->cm_reset();
  view->cm_add_entry(9, 1, 150, CM_CHARACTER);
  view->cm_add_entry(12, 1, 1234, CM_WORD_SPACE);
  view->cm_dump();
  const std::vector<std::string> expected = {
      "cm_dump() -> cm.last=2",
      "  File  :    t            ",
      "  Map IX: -  0    -  1    ",
      "  X File:    9     12   ",
      "  Y File:    1      1   ",
      "  X Pos :  150   1234   ",
      "  Flags : 0000  0010  ",
  };
  EXPECT_EQ(log_lines(), expected);
}

}  // namespace
