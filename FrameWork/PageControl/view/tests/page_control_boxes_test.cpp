// Walking a small store of boxes and display objects: the enclosing block,
// the next block with its cell and level marks, and the display object past
// the zero-size marker runs in both directions.
#include <gtest/gtest.h>

#include <vector>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/layout/display_records.h"
#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/PageControl/view/pc_entry_detail.h"

namespace {

constexpr int WALK_EOD = static_cast<int>(0x81000000u);
constexpr uint32_t WALK_ZERO_SIZE = 0x8000u;
constexpr uint32_t WALK_BODY = 0x1000000Cu, WALK_B = 0x1000000Au, WALK_P = 0x10000055u;

int walk_code(uint32_t v) { return static_cast<int>(v); }

// The thread root - BODY - TABLE - TD - B (inline) - P, and the runs of a
// line: marker 0/1, marker 3/1, text 5/1..9/1, marker 9/1.
class BoxWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    view.compose_object = &store;
    struct block {
      uint32_t element;
      int parent;  // index into ox, -1 none
      bool is_block;
      uint16_t level;
    } blocks[] = {{0, -1, true, 0},        {WALK_BODY, 0, true, 1}, {pc_entry::E_TABLE, 1, true, 2},
                  {pc_entry::E_TD, 2, true, 3}, {WALK_B, 3, false, 4}, {WALK_P, 1, true, 2}};
    for (const block& b : blocks) {
      box_state_s box{};
      box.size = BOX_STATE_SIZE;
      box.type = BOX_TYPE_BOX;
      box.element = b.element;
      box.box_flags = b.is_block ? BOXF_BLOCK : 0;
      box.z = b.level;
      box.p_ox = b.parent >= 0 ? box_ox[static_cast<size_t>(b.parent)] : -1;
      ASSERT_EQ(store.add_object(&box, 0), 0);
      box_ox.push_back(box.ox);
    }
    link_thread(box_ox, [](int32_t ox, compose* s, int32_t l, int32_t n) {
      box_state_s box{};
      box.size = BOX_STATE_SIZE;
      s->get_object(ox, &box);
      box.l_ox = l, box.n_ox = n;
      s->put_object(&box);
    });
    struct run {
      int32_t s_pos, e_pos;
      uint32_t flags;
    } runs[] = {{0, 0, WALK_ZERO_SIZE}, {3, 3, WALK_ZERO_SIZE}, {5, 9, 0}, {9, 9, WALK_ZERO_SIZE}};
    for (const run& r : runs) {
      ro_box_s record{};
      record.size = RO_BOX_SIZE;
      record.type = RO_TEXT_RUN;
      record.p_ox = box_ox[5];
      record.s_pos = r.s_pos, record.e_pos = r.e_pos, record.s_line = record.e_line = 1;
      record.flags = r.flags;
      ASSERT_EQ(store.add_object(&record, 0), 0);
      run_ox.push_back(record.ox);
    }
    link_thread(run_ox, [](int32_t ox, compose* s, int32_t l, int32_t n) {
      ro_box_s record{};
      record.size = RO_BOX_SIZE;
      s->get_object(ox, &record);
      record.l_ox = l, record.n_ox = n;
      s->put_object(&record);
    });
  }
  void TearDown() override { view.compose_object = nullptr; }
  template <typename F>
  void link_thread(const std::vector<int32_t>& oxs, F write) {
    for (size_t i = 0; i < oxs.size(); i++)
      write(oxs[i], &store, i > 0 ? oxs[i - 1] : -1, i + 1 < oxs.size() ? oxs[i + 1] : -1);
  }

  compose store;
  page_control view;
  std::vector<int32_t> box_ox, run_ox;
};

TEST_F(BoxWalk, TheParentBlockIsTheNearestBlockWithAParent) {
  box_state_s state{};
  // From an inline box: its cell. From a block: itself.
  EXPECT_EQ(view.get_parent_block(box_ox[4], &state), 0);
  EXPECT_EQ(state.ox, box_ox[3]);
  EXPECT_EQ(view.get_parent_block(box_ox[3], &state), 0);
  EXPECT_EQ(state.ox, box_ox[3]);
  // The root has no parent: the walk reaches the top.
  EXPECT_EQ(view.get_parent_block(box_ox[0], &state), WALK_EOD);
  EXPECT_EQ(view.get_parent_block(999, &state), WALK_EOD);
  // The box form starts at the box's parent.
  box_state_s cell{};
  cell.size = BOX_STATE_SIZE;
  ASSERT_EQ(view.get_object(&cell, box_ox[3]), 0);
  EXPECT_EQ(view.get_parent_block(cell, &state), 0);
  EXPECT_EQ(state.ox, box_ox[2]);
  EXPECT_EQ(state.element, pc_entry::E_TABLE);
  box_state_s body{};
  body.size = BOX_STATE_SIZE;
  ASSERT_EQ(view.get_object(&body, box_ox[1]), 0);
  EXPECT_EQ(view.get_parent_block(body, &state), WALK_EOD) << "BODY's parent is the root";

  EXPECT_EQ(page_control::is_table_cell_level(cell), 1);
  EXPECT_EQ(page_control::is_table_cell_level(body), 0);
  box_state_s heading{};
  heading.element = pc_entry::E_TH;
  EXPECT_EQ(page_control::is_table_cell_level(heading), 1);
}

TEST_F(BoxWalk, TheNextBlockCarriesItsCellAndLevelMarks) {
  struct {
    int from;  // index into box_ox
    uint32_t mask;
    int value;
    int to;  // index into box_ox, -1 the end
    uint32_t marks;
  } cases[] = {
      {1, 0, 0, 2, 0},                // BODY -> TABLE
      {2, 0, 0, 3, 0},                // TABLE -> TD, unmarked without the mask
      {2, 1, 0, 3, 0x80000000u},      // a cell with mask bit 0
      {3, 0, 0, 5, 0},                // past the inline B to P
      {3, 0, 2, 5, 0},                // P's level is 2
      {3, 0, 3, 5, 0x81000000u},      // another level
      {5, 0, 0, -1, 0},               // P ends the thread
  };
  for (const auto& c : cases) {
    box_state_s state{};
    const int result = view.move_to_next_block(box_ox[static_cast<size_t>(c.from)], &state, c.mask, c.value);
    if (c.to < 0) {
      EXPECT_EQ(result, WALK_EOD) << c.from;
      continue;
    }
    const int32_t to = box_ox[static_cast<size_t>(c.to)];
    EXPECT_EQ(result, walk_code(static_cast<uint32_t>(to) | c.marks)) << c.from << " " << c.mask << " " << c.value;
    EXPECT_EQ(state.ox, to) << "the state holds the block found";
  }
  EXPECT_EQ(view.move_to_next_block(box_ox[1], nullptr, 0, 0), box_ox[2]) << "a local state";
  EXPECT_EQ(view.move_to_next_block(999, nullptr, 0, 0), WALK_EOD);
}

TEST_F(BoxWalk, ZeroSizeObjectsAreSkippedTowardsTheGivenPosition) {
  struct {
    int from;  // index into run_ox
    int by_end, column, line;
    int to;  // index into run_ox, -1 0x81000000
  } cases[] = {
      {0, 0, -1, -1, 2},  // no position: the first object with a size
      {2, 0, -1, -1, 2},  // already there
      {0, 0, 3, 1, 1},    // a marker matched on the way
      {0, 0, 5, 1, 2},    // the text run's start
      {0, 0, 7, 1, -1},   // never matched
      {3, 1, -1, -1, 2},  // backward from the last marker
      {3, 1, 9, 1, 3},    // its own end matches at once
      {1, 1, 0, 1, 0},    // backward to the first marker's end
      {0, 1, -1, -1, -1},  // backward from the first marker: no link
  };
  for (const auto& c : cases) {
    const int result = view.move_to_non_zero_object(run_ox[static_cast<size_t>(c.from)], c.by_end, c.column, c.line);
    EXPECT_EQ(result, c.to < 0 ? WALK_EOD : run_ox[static_cast<size_t>(c.to)])
        << c.from << " by_end " << c.by_end << " at " << c.column << "/" << c.line;
  }
  EXPECT_EQ(view.move_to_non_zero_object(999, 0, -1, -1), WALK_EOD);
  // A zero-size object whose next link is missing.
  EXPECT_EQ(view.move_to_non_zero_object(run_ox[3], 0, -1, -1), WALK_EOD);
}

}  // namespace
