// The debug listings of the store, read back from the diagnostic file: the
// box thread over a small document and the render-area table during a shift.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/PageControl/layout/tests/compose_fixture.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/tests/diagnostic_log_capture.h"
#include "Platform/module_path.h"

namespace {

// Puts hand-built records into the object store, has the store list them, and compares the
// captured log with the expected text. The two builder templates and functions fill in a record
// and its links, and insert_object numbers the records from 1 in the order they arrive, so the
// literal numbers used as links hold only while the insertion order matches them. A test opens a
// document first, because the listings quote its text, then sets where the walk starts, calls the
// dump and reads the log lines back. The log capture lasts from SetUp to TearDown.
box_state_s dump_box(uint8_t display, uint8_t flags, uint32_t element, int32_t p_ox, int32_t l_ox, int32_t n_ox) {
  box_state_s box{};
  box.size = BOX_STATE_SIZE;
  box.type = RO_BOX;
  box.display = display;
  box.box_flags = flags;
  box.element = element;
  box.p_ox = p_ox, box.l_ox = l_ox, box.n_ox = n_ox;
  box.b_ox = box.r_ox = box.ro_last = box.first_column = -1;
  return box;
}

// Fills the fields that the run, image and control records have in common. Zero-filling would
// leave ra_index at 0, a number that could name an entry, so it is set to -1 like a link that
// leads nowhere.
template <typename record>
record dump_object(uint32_t type, int32_t p_ox, int32_t l_ox, int32_t n_ox, int32_t link) {
  record ro{};
  ro.size = RO_BOX_SIZE;
  ro.type = type;
  ro.p_ox = p_ox, ro.l_ox = l_ox, ro.n_ox = n_ox;
  ro.link = link;
  ro.ra_index = -1;
  return ro;
}

class ObjectThreadDump : public compose_test::ComposeFixture {
 protected:
  void SetUp() override {
    ComposeFixture::SetUp();
    // The capture starts after the base fixture is up and is dropped before the base is torn down,
    // so it lives wholly inside the base fixture's lifetime.
    log.emplace("page_dump_");
  }
  void TearDown() override {
    log.reset();
    ComposeFixture::TearDown();
  }
  std::vector<std::string> log_lines() const { return log->lines(); }
  // Builds the element value a box record carries: the DTD token's low 16 bits with 0x10000000 set
  // above them, so a token of 0x25 would give 0x10000025.
  uint32_t element_code(const char* name) const {
    uint32_t token = 0;
    object->access->get_dtd()->element_to_token(name, &token);
    return 0x10000000u | (token & 0xFFFFu);
  }

  // Optional, so that the capture can be created in SetUp and ended in TearDown instead of living
  // as long as the fixture object.
  std::optional<diagnostic_log_capture> log;
};

// 1 root, 2 paragraph (text run 3, image 4 with display record 5), 6 an
// anonymous inline box of an unnamed display code (form control 7 with
// item 8), 9 a field token's table row.
TEST_F(ObjectThreadDump, ListsEveryKindOfObjectInTheThread) {
  ASSERT_EQ(open("Price 5%\tnet\nSecond line\n"), 0);
  box_state_s root = dump_box(1, 1, 0, 0, -1, 2);
  root.margin.width = 9000, root.margin.height = 300;
  root.e_y = 2;
  box_state_s paragraph = dump_box(1, 1, element_code("P"), 1, 1, 6);
  // The last run is 4 and not 5, because record 5 hangs on the image through its link and is no
  // member of the run chain.
  paragraph.r_ox = 3, paragraph.ro_last = 4;
  paragraph.e_x = 11, paragraph.e_y = 1;
  ro_box_s run = dump_object<ro_box_s>(RO_TEXT_RUN, 2, -1, 4, -1);
  run.flags = 0x80, run.a_y = 120, run.a_x = 45, run.seq = 1, run.line = 1;
  run.s_pos = 0, run.s_line = 0, run.e_pos = 12, run.e_line = 0;
  run.table_depth = 1, run.table_row = 2, run.table_column = 3;
  ro_display_s image = dump_object<ro_display_s>(RO_IMAGE, 2, 3, -1, 5);
  image.s_pos = 0, image.s_line = 1, image.e_pos = 6, image.e_line = 1;
  ro_display_s image_data = dump_object<ro_display_s>(RO_IMAGE, 2, -1, -1, -1);
  image_data.flags = 0x40000000u, image_data.s_pos = 7, image_data.s_line = 1, image_data.e_pos = 11,
  image_data.e_line = 1;
  // Box flags of 0 make the listing say Inline where the other boxes, with flag 1, say Block.
  box_state_s inline_box = dump_box(3, 0, BOX_ANONYMOUS_BLOCK, 2, 2, 9);
  inline_box.r_ox = 7, inline_box.ro_last = 7;
  ro_display_s control = dump_object<ro_display_s>(RO_FORM_CONTROL, 6, -1, -1, 8);
  control.s_pos = 9, control.s_line = 0, control.e_pos = 12, control.e_line = 0;
  ro_special_s item{};
  item.size = RO_SPECIAL_SIZE;
  item.type = RO_SPECIAL_A;
  item.n_ox = -1;
  item.s_pos = 6, item.s_line = 0, item.e_pos = 8, item.e_line = 0;
  box_state_s row = dump_box(25, 1, 0x10030005u, 1, 6, -1);
  // Insertion order gives root 1, paragraph 2 and so on up to row 9, the numbers already written
  // into the links above. Moving an item in this list breaks those links.
  for (void* record : std::vector<void*>{&root, &paragraph, &run, &image, &image_data, &inline_box, &control, &item, &row})
    ASSERT_EQ(object->insert_object(record), 0);
  object->first_box_ox = 1;

  ASSERT_EQ(object->dump_object_thread(), 0);
  // A box is followed by its runs, and a run by the record its link names, before the walk goes on
  // to the next box: 1, 2, 3, 4, 5, 6, 7, 8, 9. In the quoted text the percent sign appears as a
  // hyphen and the tab as byte BB.
  const std::vector<std::string> expected = {
      "dump_object_thread - START",
      "    Block  BS_BOX_BLOCK ------------   1, type=01000000, w= 9000 d= 300 p_ox=  0, l_ox= -1, n_ox=  2, "
      "b_ox= -1, r_ox= -1/ -1, s_x/y=  0/  0 e_x/y =   0/  2 <null>",
      "    Block  BS_BOX_BLOCK ------------   2, type=01000000, w=    0 d=   0 p_ox=  1, l_ox=  1, n_ox=  6, "
      "b_ox= -1, r_ox=  3/  4, s_x/y=  0/  0 e_x/y =  11/  1 <p>",
      "\t\t\t\tRO->   3, type=00010000 flags 00000080, a_y=  120, a_x=   45, ox: p=   2 l=  -1 n=   4, table 1  2  3 "
      "--   0/  0  12/  0 seq=  1 line=  1 :Price 5-\xBBnet:",
      "\t\t\t\tRO->   4, type=00020000 flags 00000000, a_y=    0, a_x=    0, ox: p=   2 l=   3 n=  -1, table 0  0  0 "
      "--   0/  1   6/  1 seq=  0 line=  0 :Second:",
      "\t\t\t\tDO->   5, type=00020000 flags 40000000, a_y=    0, a_x=    0, ox: p=   2 l=  -1 n=  -1, table 0  0  0 "
      "--   7/  1  11/  1 seq=  0 line=  0 :line:",
      "    Inline (box type error) ********   6, type=01000000, w=    0 d=   0 p_ox=  2, l_ox=  2, n_ox=  9, "
      "b_ox= -1, r_ox=  7/  7, s_x/y=  0/  0 e_x/y =   0/  0 <-ANONYMOUS->",
      "\t\t\t\tRO->   7, type=00050000 flags 00000000, a_y=    0, a_x=    0, ox: p=   6 l=  -1 n=  -1, table 0  0  0 "
      "--   9/  0  12/  0 seq=  0 line=  0 :net:",
      "\t\t    S0->   8, type=09000000,  6/  0  8/  0 :5-:",
      "    Block  BS_BOX_TABLE_ROW --------   9, type=01000000, w=    0 d=   0 p_ox=  1, l_ox=  6, n_ox= -1, "
      "b_ox= -1, r_ox= -1/ -1, s_x/y=  0/  0 e_x/y =   0/  0 <!-- Field:  -->",
      "\tdump_object_thread - END",
  };
  EXPECT_EQ(log_lines(), expected);
}

TEST_F(ObjectThreadDump, DisplayCodesAreNamedToOneWidth) {
  struct name_case {
    uint8_t display;
    const char* shown;
  };
  const name_case cases[] = {
      {0, "BS_BOX_DEFAULT ----------"},  {2, "BS_BOX_COMPACT ----------"},  {5, "(box type error) ********"},
      {14, "BS_BOX_NONE -------------"}, {15, "(box type error) ********"}, {21, "BS_BOX_TABLE_COLUMN_GROUP"},
      {24, "BS_BOX_TABLE_ROW_GROUP --"}, {26, "(box type error) ********"},
  };
  ASSERT_EQ(open("x\n"), 0);
  int32_t previous = -1;
  for (const name_case& c : cases) {
    box_state_s box = dump_box(c.display, 0, 0, 1, previous, -1);
    ASSERT_EQ(object->insert_object(&box), 0);
    // A box's number is known only after insertion, so the forward link of the box before it is
    // added afterwards: read the record, set n_ox, put it back. The first box has no predecessor
    // and skips this.
    if (previous >= 1) {
      box_state_s last{};
      last.size = BOX_STATE_SIZE;
      ASSERT_EQ(object->get_object(previous, &last), 0);
      last.n_ox = box.ox;
      ASSERT_EQ(object->put_object(&last), 0);
    }
    previous = box.ox;
  }
  object->first_box_ox = 1;
  ASSERT_EQ(object->dump_object_thread(), 0);
  const std::vector<std::string> lines = log_lines();
  // One line for each box, plus the START and END lines. The START line is also why case i is
  // found at lines[i + 1].
  ASSERT_EQ(lines.size(), std::size(cases) + 2);
  // The compared prefix is 4 spaces, "Inline " with 7 characters, a name padded to 25 and one
  // space. A name of another width would push that last space out of place.
  for (size_t i = 0; i < std::size(cases); i++)
    EXPECT_EQ(lines[i + 1].substr(0, 4 + 7 + 25 + 1), std::string("    Inline ") + cases[i].shown + " ")
        << int{cases[i].display};
}

TEST_F(ObjectThreadDump, ReservedRecordStopsTheWalk) {
  ASSERT_EQ(open("x\n"), 0);
  box_state_s root = dump_box(1, 1, 0, 0, -1, 2);
  ASSERT_EQ(object->insert_object(&root), 0);
  int32_t reserved = 0;
  // The reserved record gets number 2, which the root already names as its next box, so the walk
  // runs into it right after the root.
  ASSERT_EQ(object->reserve_object(&reserved, 0), 2);
  object->document_start_ox = 1;  // no first box: the walk starts here
  ASSERT_EQ(object->dump_object_thread(), 0);
  const std::vector<std::string> lines = log_lines();
  // START, the root, the two error lines and END. The dump still returns 0 and still writes its
  // END line after stopping.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "dump_object_thread - START");
  EXPECT_EQ(lines[2], "Error, reserved bit set record 2");
  EXPECT_EQ(lines[3], "-- STOPPED --");
  EXPECT_EQ(lines[4], "\tdump_object_thread - END");
}

TEST_F(ObjectThreadDump, LoopingThreadEndsWithTheTable) {
  ASSERT_EQ(open("x\n"), 0);
  box_state_s root = dump_box(1, 1, 0, 0, -1, 2);
  box_state_s back = dump_box(1, 1, 0, 1, 1, 1);  // its next box is the root again
  ASSERT_EQ(object->insert_object(&root), 0);
  ASSERT_EQ(object->insert_object(&back), 0);
  object->first_box_ox = 1;
  ASSERT_EQ(object->dump_object_thread(), 0);
  const std::vector<std::string> lines = log_lines();
  // The links lead 1, 2, 1, 2 without end, so four lines show that each box was listed once and
  // the walk then finished.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[1].find("   1, type="), std::string::npos);
  EXPECT_NE(lines[2].find("   2, type="), std::string::npos);
  EXPECT_EQ(lines[3], "\tdump_object_thread - END");
}

TEST_F(ObjectThreadDump, RenderAreaListingAppliesTheRunningShift) {
  ASSERT_EQ(open("Price 5%\tnet\nSecond line\n"), 0);
  ra_entry_s text{};
  text.flags = RO_TEXT_RUN | RA_IN_RANGE_LIST;
  text.ox = 3, text.px = 2, text.z = 1, text.r_y = 240, text.a_x = 45, text.a_w = 900, text.s_page = 1;
  text.s_pos = 0, text.s_line = 0, text.e_pos = 12, text.e_line = 0;
  ra_entry_s picture{};
  picture.flags = RO_IMAGE;
  picture.ox = 4, picture.px = 2, picture.r_y = 500, picture.a_w = 300;
  picture.s_pos = 0, picture.s_line = 1, picture.e_pos = 6, picture.e_line = 1;
  // Goes into slot 2 and is removed below; its slot stays in the listing as deleted, and the entry
  // after it keeps slot 3.
  ra_entry_s gone = picture;
  ra_entry_s unowned = text;  // a text run without an object shows no text
  unowned.ox = 0;
  for (ra_entry_s* entry : {&text, &picture, &gone, &unowned}) {
    int32_t slot = -1;
    ASSERT_GE(object->ra_put_entry(entry, &slot), 0);
  }
  ASSERT_EQ(object->ra_remove_entry(2), 0);
  object->begin_shift(1, 2, 100, 0);  // slot 0 already passed
  // The result is kept and checked after end_shift, because a failing ASSERT returns at once and
  // would leave the shift running.
  const int result = object->ra_dump_all();
  object->end_shift();
  ASSERT_EQ(result, 0);
  // Here the text is quoted as it stands, with percent sign and tab, unlike the thread listing.
  // Slots 0 and 3 cover the same range, but slot 3 has object 0 and shows the two hyphens, as the
  // image does.
  const std::vector<std::string> expected = {
      "ra_dump_all() ---",
      "\t    0 ox=   3 px=  2 z= 1 00010001 r_y=   240 a_x=   45 a_w=  900 s_page=  1 file:   0/  0  12/  0 "
      ":Price 5%\tnet:",
      "\t    1 ox=   4 px=  2 z= 0 00020000 r_y=   600 a_x=    0 a_w=  300 s_page=  0 file:   0/  3   6/  3 :--:",
      "\t    2 -- (deleted) --\t\t\t\t\t\t\t :",
      "\t    3 ox=   0 px=  2 z= 1 00010001 r_y=   240 a_x=   45 a_w=  900 s_page=  1 file:   0/  0  12/  0 :--:",
  };
  EXPECT_EQ(log_lines(), expected);
}

TEST_F(ObjectThreadDump, NothingIsWrittenWhileDiagnosticsAreOff) {
  ASSERT_EQ(open("x\n"), 0);
  // The switch lies in the application record, not in the layout object, so it is turned off after
  // open and governs both dumps. They still report success.
  support::app()->adm_flag = 0;
  box_state_s root = dump_box(1, 1, 0, 0, -1, -1);
  ASSERT_EQ(object->insert_object(&root), 0);
  object->first_box_ox = 1;
  EXPECT_EQ(object->dump_object_thread(), 0);
  EXPECT_EQ(object->ra_dump_all(), 0);
  EXPECT_TRUE(log_lines().empty());
}

}  // namespace
