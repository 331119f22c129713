// Tables composed in their two passes as the section compose drives them:
// cells measured and placed at their columns, row heights equalised with
// vertical alignment, empty cells, column spans out of range, too many
// discrete columns, tables nested past the deepest level and the debug
// lines of each pass. Until the text layout places words, a text item
// stands for words 100 twips a character wide, and "#N" for a line N twips
// high.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Graphics/cache/image_cache.h"
#include "FrameWork/PageControl/layout/tests/compose_fixture.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

using compose_test::LayoutFixture;

// Drives composed HTML bodies through the table code and checks the stored boxes, column records
// and table data. Each item the parser returns goes to place_text or, by display type and table
// mode, to the matching scan or layout handler. The end of a measuring scan starts the layout
// pass, so the same tags come through the loop a second time. A body that ends with tables open is
// read on until table_end_of_section stops asking for more. The tests then follow the object
// thread and compare the copies of its boxes with heights and widths worked out by hand.
constexpr uint32_t TABLE_FLOW_START = 0x10000000u;
constexpr uint32_t TABLE_FLOW_END = 0x20000000u;
constexpr int32_t TABLE_FLOW_CHAR_WIDTH = 100;

// The fixture stands between parser and layout object: it fills in text sizes itself and leaves
// widths, heights and positions to the table handlers. Each compose_body starts from new HTML, so
// boxes read before a second call describe the earlier body.
class TableFlow : public LayoutFixture {
 protected:
  // Text into the receiving box: its widest word and line while measuring,
  // a line of the given or the font's height.
  void place_text(const std::string& text) {
    // This comes before the parent box is looked up, because an anonymous block opened here is
    // then the box that must receive the text.
    const int placed = object->ensure_anonymous_block();
    ASSERT_FALSE(IsSevere(placed));
    box_state_s& block = object->box_stack[static_cast<size_t>(object->compose_find_parent_box())];
    // The height of the font in the top box's style is the default; a "#" in the text replaces it
    // below.
    int32_t height = object->font_width_entry(object->style_entry(object->top_box().style).fw_x).height;
    size_t word = 0, longest = 0;
    // Finds the longest stretch without a space or newline. For "aaa bbbbb" it is 5, so the box
    // gets a widest word of 500 twips, while the whole text of 9 characters makes a line of 900.
    for (char c : text) {
      word = (c == ' ' || c == '\n') ? 0 : word + 1;
      longest = std::max(longest, word);
    }
    const size_t mark = text.find('#');
    if (mark != std::string::npos) height = std::atoi(text.c_str() + mark + 1);
    block.widest = std::max<int32_t>(block.widest, static_cast<int32_t>(longest) * TABLE_FLOW_CHAR_WIDTH);
    block.max_width = std::max<int32_t>(block.max_width, static_cast<int32_t>(text.size()) * TABLE_FLOW_CHAR_WIDTH);
    block.flags |= BOX_LINE_OPEN | BOX_HAS_TEXT;
    // The maximum keeps the tallest text when a box receives several pieces, and keeps any height
    // the line already had.
    block.line_height = std::max(block.line_height, height);
  }
  // One tag to its handler, by display type and pass.
  int dispatch_tag(uint32_t start, bool is_end) {
    // current_props is refreshed for start tags only, so on an end tag it still describes some
    // earlier element. End tags, and start tags with display 0 or 4, therefore use the element's
    // default type, or 1 if it has none above zero.
    uint8_t display = object->current_props.display;
    if (is_end || display == 0 || display == 4) {
      const int fallback = sgml_code::get_default_display_type(start);
      display = fallback > 0 ? static_cast<uint8_t>(fallback) : 1;
    }
    // Both mode bits are read before a handler runs, since the table handlers change the mode and
    // the choice must rest on the state the tag was met in.
    const bool on = (object->table_mode & TABLE_MODE_ON) != 0;
    const bool scan = (object->table_mode & TABLE_MODE_SCAN) != 0;
    switch (display) {
      case 17:
        // The condition groups as (not on, or scanning). A table outside any other, or nested in
        // one being measured, is scanned; one met during the layout pass is opened for placing.
        if (!is_end) return !on || scan ? object->table_scan_start() : object->table_open();
        if (!scan) return object->table_close();
        {
          // ERROR_EOD counts as success without a layout pass, so the loop simply reads on. Other
          // negative results are passed up, and any remaining result begins the layout pass.
          const int ended = object->table_scan_end();
          if (ended == ERROR_EOD) return 0;
          return ended < 0 ? ended : object->table_begin_layout_pass();
        }
      case 25:
        if (!is_end) return scan ? object->table_row_scan_start() : object->table_row_open();
        return scan ? object->table_row_scan_end() : object->table_row_close();
      case 19:
        if (!is_end) return scan ? object->table_cell_scan_start() : object->table_cell_open();
        return scan ? object->table_cell_scan_end() : object->table_cell_close();
      case 6: return is_end ? object->inline_close(start) : object->inline_open(0);
      default: return is_end ? object->block_close(start, 0) : object->block_open();
    }
  }
  // Composes the body; the first severe result stops it.
  int compose_body(const std::string& html) {
    // The debug hook is set after the head has been read and before the box stack starts, so
    // debug_lines gathers what the body writes. Failures are returned as they are, for the tests
    // to compare.
    int result = open_head(html);
    if (result < 0) return result;
    object->debug_output = [this](const std::string& line) { debug_lines.push_back(line); };
    if ((result = object->start_box_stack()) < 0) return result;
    return compose_rest();
  }
  // Composes from the parser's position to the end.
  int compose_rest() {
    int result = 0;
    sgml_access* a = object->access.get();
    char* buffer = a->get_item_buffer();
    const int size = a->get_item_buffer_size();
    // The item limit ends the loop should the parser keep being sent back to a table's start
    // without getting further.
    for (int items = 0; a->parse.next_item(buffer, size) == 0 && items < 200000; ++items) {
      if (a->parse.item_type == SPI_TYPE_TEXT) {
        place_text(buffer);
        continue;
      }
      if (a->parse.item_type != SPI_TYPE_TAG) continue;
      const uint32_t token = a->element.data.element;
      // The low 16 bits name the element and the top four bits tell start from end. An end token
      // 0x20000005 becomes 0x10000005 here, so both tags of an element compare equal to the same
      // code().
      const uint32_t start = TABLE_FLOW_START | (token & 0xFFFFu);
      // The root box is already set up by start_box_stack, so HTML and BODY open no box of their
      // own here, and BR has no part in these tests.
      if (start == code("BODY") || start == code("HTML") || start == code("BR")) continue;
      const bool is_end = (token & 0xF0000000u) == TABLE_FLOW_END;
      // The properties must be current before dispatch_tag, which picks the handler from their
      // display type.
      if (!is_end) element_props();
      result = dispatch_tag(start, is_end);
      if (IsSevere(result)) return result;
    }
    // A result of 1 asks for another read from the parser's position, which gives tables left open
    // their layout pass. The remaining boxes are closed only once no table wants more, and a
    // negative result skips that close.
    if ((result = object->table_end_of_section()) == 1) return compose_rest();
    return result < 0 ? result : object->block_close_eof();
  }
  // Follows n_ox from the first box and returns copies in thread order. An ox below 1 ends the
  // thread, and the limit ends the walk if the links form a circle.
  std::vector<box_state_s> thread() {
    std::vector<box_state_s> boxes;
    for (int32_t ox = object->first_box_ox; ox >= 1 && boxes.size() < 100000;) {
      box_state_s box{};
      // The record's size is filled in before each get_object call, here and in the tests that
      // read borders and columns.
      box.size = BOX_STATE_SIZE;
      if (object->get_object(ox, &box) < 0) break;
      boxes.push_back(box);
      ox = box.n_ox;
    }
    return boxes;
  }
  // The result keeps thread order, so an outer table or cell comes before the ones nested in it.
  // The tests rely on this when they index cells and tables.
  std::vector<box_state_s> boxes_of(uint32_t element) {
    std::vector<box_state_s> out;
    for (const box_state_s& box : thread())
      if (box.element == element) out.push_back(box);
    return out;
  }
  void expect_consistent_thread() {
    std::vector<std::string> report;
    // This takes over the debug hook so that a failure prints the checker's own report.
    // debug_lines receives nothing from here on, which is why the check follows the other
    // expectations of a compose.
    object->debug_output = [&report](const std::string& line) { report.push_back(line); };
    EXPECT_EQ(object->check_object_thread(), 0) << ::testing::PrintToString(report);
  }
  // Looks for part of a message among the texts of the message boxes shown, so the rest of the
  // wording can change without breaking a test.
  bool box_shown(const char* text) {
    for (const std::string& shown : test_boxes::box_texts())
      if (shown.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> debug_lines;
};

// The words are 400 and 800 twips wide, so the available width is shared one to two. With 9000
// available the cells would get 3000 and 6000; the tolerance of 2 leaves room for rounding.
TEST_F(TableFlow, CellsStretchByTheirWidestLinesToTheAvailableWidth) {
  ASSERT_EQ(compose_body("<HTML><BODY><TABLE CELLPADDING=0 CELLSPACING=0><TR><TD>aaaa</TD><TD>aaaaaaaa</TD></TR>"
                         "</TABLE></BODY></HTML>"),
            0);
  ASSERT_EQ(object->tdm.size(), 1u);
  const table_data_s& table = object->tdm[0];
  const std::vector<box_state_s> cells = boxes_of(code("TD"));
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0].border.width + cells[1].border.width, table.available);
  EXPECT_NEAR(cells[1].border.width, 2 * cells[0].border.width, 2);
  EXPECT_EQ(cells[1].border.x, cells[0].border.x + cells[0].border.width);
  // Column records follow the table box in column order.
  const std::vector<box_state_s> tables = boxes_of(code("TABLE"));
  ASSERT_EQ(tables.size(), 1u);
  table_column_s column{};
  column.size = TABLE_COLUMN_SIZE;
  ASSERT_EQ(object->get_object(tables[0].first_column, &column), 0);
  EXPECT_EQ(column.type & RO_KIND_MASK, RO_TABLE_COLUMN);
  EXPECT_EQ(column.column_words[TCW_FINAL_WIDTH], cells[0].border.width);
  ASSERT_GE(column.n_ox, 1);
  // The argument n_ox is read from the first column's record before the call overwrites the same
  // variable with the second one.
  ASSERT_EQ(object->get_object(column.n_ox, &column), 0);
  EXPECT_EQ(column.column_words[TCW_X], cells[1].border.x);
  // Mode 0 and position -1 together mean that neither pass is still on and no table level is left
  // open.
  EXPECT_EQ(object->table_mode, 0u);
  EXPECT_EQ(object->tcs_pos, -1);
  expect_consistent_thread();
}

TEST_F(TableFlow, RowsTakeTheirTallestCellAndAlignTheOthers) {
  ASSERT_EQ(compose_body("<HTML><BODY><TABLE CELLPADDING=0 CELLSPACING=0><TR>"
                         "<TD VALIGN=middle><DIV>#100</DIV></TD>"
                         "<TD VALIGN=top><DIV>#300</DIV></TD>"
                         "<TD VALIGN=bottom><DIV>#200</DIV></TD>"
                         "</TR><TR><TD></TD></TR></TABLE></BODY></HTML>"),
            0);
  const std::vector<box_state_s> cells = boxes_of(code("TD"));
  const std::vector<box_state_s> blocks = boxes_of(code("DIV"));
  ASSERT_EQ(cells.size(), 4u);
  ASSERT_EQ(blocks.size(), 3u);
  // The row is 300 high. The middle cell's block of 100 moves by (300 - 100) / 2 = 100, the top
  // one stays, and the bottom one of 200 moves by 300 - 200 = 100.
  const int32_t moved[] = {100, 0, 100};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cells[i].margin.height, 300);
    EXPECT_EQ(cells[i].border.height, 300);
    EXPECT_EQ(blocks[i].content.y - cells[i].content.y, moved[i]);
  }
  // The empty cell of the second row, and the row itself, are 20 twips.
  EXPECT_EQ(cells[3].margin.height, 20);
  const std::vector<box_state_s> rows = boxes_of(code("TR"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].content.height, 300);
  EXPECT_EQ(rows[1].content.height, 20);
  EXPECT_EQ(rows[1].content.y, rows[0].content.y + 300);
  // The cell borders' records and render areas take the row's height.
  ro_border_s border{};
  border.size = RO_BORDER_SIZE;
  ASSERT_GE(cells[0].b_ox, 1);
  ASSERT_EQ(object->get_object(cells[0].b_ox, &border), 0);
  EXPECT_EQ(border.height, 300);
  ra_entry_s area{};
  ASSERT_EQ(object->ra_get_entry(border.ra_index, &area), 0);
  EXPECT_EQ(area.height, 300);
  expect_consistent_thread();
}

// A span of 0 or 200 is replaced by 1, while 128 is accepted as it stands. The third cell
// therefore starts at column 2, right after two cells of one column each.
TEST_F(TableFlow, ColumnSpansOutOfRangeCountAsOne) {
  ASSERT_EQ(compose_body("<HTML><BODY><TABLE><TR><TD COLSPAN=0>a</TD><TD COLSPAN=200>b</TD>"
                         "<TD COLSPAN=128>c</TD></TR></TABLE></BODY></HTML>"),
            0);
  ASSERT_EQ(object->tdm.size(), 1u);
  std::vector<std::pair<int32_t, int32_t>> pairs;
  // Entries marked TCE_SPLIT are left out, so the list holds one start and span for each of the
  // three cells.
  for (const table_column_entry_s& entry : object->tdm[0].columns)
    if ((entry.flags & TCE_SPLIT) == 0) pairs.emplace_back(entry.start_column, entry.span);
  EXPECT_EQ(pairs, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {1, 1}, {2, 128}}));
  expect_consistent_thread();
}

// The cells have no end tags, so each TD ends the one before it. The first 512 get a column entry,
// and the last one returns a severe result that stops compose_rest at once, leaving the table data
// as it stood.
TEST_F(TableFlow, The513thDiscreteColumnStopsTheCell) {
  std::string html = "<HTML><BODY><TABLE><TR>";
  for (int i = 0; i < 513; ++i) html += "<TD>x";
  html += "</TABLE></BODY></HTML>";
  // The result is negative as an int, so it is cast to unsigned to compare with the code as it is
  // written.
  EXPECT_EQ(static_cast<uint32_t>(compose_body(html)), 0xC8000000u);
  EXPECT_TRUE(box_shown("table_cell_scan_start() too many discrete columns"));
  ASSERT_EQ(object->tdm.size(), 1u);
  EXPECT_EQ(object->tdm[0].columns.size(), 512u);
}

// The seventeenth table shows a message but does not fail the compose. It still has its own entry
// in tdm and its own box, although it shares a level, so both counts are 17. The paragraph proves
// that composing goes on normally after the last close.
TEST_F(TableFlow, TablesNestedPastTheDeepestLevelShareItAndTheComposeStaysConsistent) {
  std::string html = "<HTML><BODY>";
  for (int i = 0; i < 17; ++i) html += "<TABLE><TR><TD>";
  html += "x";
  for (int i = 0; i < 17; ++i) html += "</TD></TR></TABLE>";
  html += "<P>after</P></BODY></HTML>";
  ASSERT_EQ(compose_body(html), 0);
  EXPECT_TRUE(box_shown("table_scan_start() -- too many embedded tables"));
  EXPECT_EQ(object->tdm.size(), 17u);
  EXPECT_EQ(object->tcs_pos, -1);
  EXPECT_EQ(object->table_mode, 0u);
  EXPECT_EQ(boxes_of(code("TABLE")).size(), 17u);
  EXPECT_EQ(boxes_of(code("P")).size(), 1u);
  expect_consistent_thread();
}

TEST_F(TableFlow, EachPassWritesItsDebugLines) {
  ASSERT_EQ(open_head("<HTML><BODY>\n<TABLE><TR><TD>x</TD></TR></TABLE>\n</BODY></HTML>"), 0);
  // The switch must be on before start_box_stack and the body, so this test performs the steps of
  // compose_body itself.
  object->debug_compose = true;
  object->debug_output = [this](const std::string& line) { debug_lines.push_back(line); };
  ASSERT_EQ(object->start_box_stack(), 0);
  ASSERT_EQ(compose_rest(), 0);
  const std::vector<std::string> expected = {
      "    table_scan_start() Pos    1:  0 -- tdm.last 1    tcs_pos 0",
      "    table_scan_end()   Pos    1: 26 -- tdm.last 1    tcs_pos -1",
      "    table_open()       Pos    1:  0 -- tdm.last 1    tcs_pos 0",
      "    table_close()      Pos    1: 26 -- tdm.last 1    tcs_pos -1",
  };
  EXPECT_EQ(debug_lines, expected);
}

TEST_F(TableFlow, ARowSpanningCellGrowsToItsRowsOrTheRowsGrowToIt) {
  const std::string table = "<HTML><BODY><TABLE CELLPADDING=0 CELLSPACING=0>";
  // Shorter than its rows: it grows to 500 and its content goes down 400.
  ASSERT_EQ(compose_body(table + "<TR><TD ROWSPAN=2 VALIGN=bottom><DIV>#100</DIV></TD><TD><DIV>#200</DIV></TD></TR>"
                                 "<TR><TD><DIV>#300</DIV></TD></TR></TABLE></BODY></HTML>"),
            0);
  {
    const std::vector<box_state_s> cells = boxes_of(code("TD"));
    const std::vector<box_state_s> blocks = boxes_of(code("DIV"));
    ASSERT_EQ(cells.size(), 3u);
    // The rows are 200 and 300 high, which gives the spanning cell 500. Its block of 100 sits at
    // the bottom, 500 - 100 = 400 below the cell's top.
    EXPECT_EQ(cells[0].margin.height, 500);
    EXPECT_EQ(blocks[0].content.y - cells[0].content.y, 400);
    // The second row's cell lies in the second column.
    EXPECT_EQ(cells[2].border.x, cells[1].border.x);
    expect_consistent_thread();
  }
  // Taller than its rows: 600 more twips go to the rows as 200 and 400,
  // and the second row moves down by the first one's growth.
  ASSERT_EQ(compose_body(table + "<TR><TD ROWSPAN=2><DIV>#900</DIV></TD><TD><DIV>#100</DIV></TD></TR>"
                                 "<TR><TD VALIGN=top><DIV>#200</DIV></TD></TR></TABLE></BODY></HTML>"),
            0);
  {
    // The lists are read again in a scope of their own, because those of the first compose are
    // copies that do not follow the second.
    const std::vector<box_state_s> rows = boxes_of(code("TR"));
    const std::vector<box_state_s> cells = boxes_of(code("TD"));
    const std::vector<box_state_s> blocks = boxes_of(code("DIV"));
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(cells.size(), 3u);
    // The spanning cell needs 900 and the rows offer 100 + 200. The missing 600 is shared in
    // proportion to their heights: 200 makes the first row 300, and 400 makes the second 600.
    EXPECT_EQ(rows[0].content.height, 300);
    EXPECT_EQ(rows[1].content.y, rows[0].content.y + 300);
    EXPECT_EQ(rows[1].content.height, 600);
    EXPECT_EQ(cells[2].border.y, rows[1].content.y);
    EXPECT_EQ(cells[2].margin.height, 600);
    EXPECT_EQ(blocks[2].content.y, cells[2].content.y);
    EXPECT_EQ(boxes_of(code("TABLE"))[0].content.height, 900);
    expect_consistent_thread();
  }
}

TEST_F(TableFlow, RowsGrownForASpanningCellTakeTheirCellsAlong) {
  // Three rows of 100 under a cell of 900: each row grows by 200, and each
  // closed row's cells (with their content) move and grow with their row,
  // not only the cells of the row being closed.
  ASSERT_EQ(compose_body("<HTML><BODY><TABLE CELLPADDING=0 CELLSPACING=0>"
                         "<TR><TD ROWSPAN=3><DIV>#900</DIV></TD><TD><DIV>#100</DIV></TD></TR>"
                         "<TR><TD VALIGN=top><DIV>#100</DIV></TD></TR>"
                         "<TR><TD VALIGN=top><DIV>#100</DIV></TD></TR></TABLE></BODY></HTML>"),
            0);
  const std::vector<box_state_s> rows = boxes_of(code("TR"));
  const std::vector<box_state_s> cells = boxes_of(code("TD"));
  const std::vector<box_state_s> blocks = boxes_of(code("DIV"));
  ASSERT_EQ(rows.size(), 3u);
  ASSERT_EQ(cells.size(), 4u);
  ASSERT_EQ(blocks.size(), 4u);
  // The spanning cell comes first on the thread, so the cell belonging to row r has index r + 1.
  struct {
    size_t row, cell;
  } cases[] = {{0, 1}, {1, 2}, {2, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    // The rows grow from 100 to 300 each, so their tops lie 0, 300 and 600 below the first one's.
    // Cell, border and content are compared with the row separately, since each could be left
    // behind when a row moves.
    EXPECT_EQ(rows[c.row].content.y, rows[0].content.y + 300 * static_cast<int32_t>(c.row));
    EXPECT_EQ(rows[c.row].content.height, 300);
    EXPECT_EQ(cells[c.cell].border.y, rows[c.row].content.y);
    EXPECT_EQ(cells[c.cell].margin.height, 300);
    EXPECT_EQ(blocks[c.cell].content.y, cells[c.cell].content.y);
  }
  EXPECT_EQ(cells[0].margin.height, 900);
  EXPECT_EQ(boxes_of(code("TABLE"))[0].content.height, 900);
  expect_consistent_thread();
}

TEST_F(TableFlow, FrameRulesAndSummaryAreKept) {
  // The values come in mixed case to show that case does not matter. An unknown value gives the
  // same 0 as a missing attribute, so the two cannot be told apart afterwards.
  struct {
    const char* attributes;
    uint8_t frame, rules;
    const char* summary;
  } cases[] = {
      {"FRAME=void RULES=none", TABLE_FRAME_VOID, TABLE_RULES_NONE, ""},
      {"FRAME=HSIDES RULES=Rows SUMMARY=\"Quarterly results\"", TABLE_FRAME_HSIDES, TABLE_RULES_ROWS,
       "Quarterly results"},
      {"FRAME=border RULES=all", TABLE_FRAME_BORDER, TABLE_RULES_ALL, ""},
      {"FRAME=lhs RULES=cols", TABLE_FRAME_LHS, TABLE_RULES_COLS, ""},
      // Values the attributes do not know are no codes.
      {"FRAME=sideways RULES=every SUMMARY=\"\"", 0, 0, ""},
      {"", 0, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attributes);
    ASSERT_EQ(compose_body(std::string("<HTML><BODY><TABLE ") + c.attributes +
                           "><TR><TD>a</TD></TR></TABLE></BODY></HTML>"),
              0);
    ASSERT_EQ(object->tdm.size(), 1u);
    EXPECT_EQ(object->tdm[0].frame, c.frame);
    EXPECT_EQ(object->tdm[0].rules, c.rules);
    EXPECT_EQ(object->tdm[0].summary, c.summary);
    expect_consistent_thread();
  }
  // A summary longer than is kept is cut, not overrun.
  const std::string longer(5000, 's');
  ASSERT_EQ(compose_body("<HTML><BODY><TABLE SUMMARY=\"" + longer + "\"><TR><TD>a</TD></TR></TABLE></BODY></HTML>"), 0);
  ASSERT_EQ(object->tdm.size(), 1u);
  EXPECT_LE(object->tdm[0].summary.size(), TABLE_SUMMARY_MAX);
  // Comparing with a prefix of whatever length was kept shows that the cut took characters from
  // the end and changed none before it.
  EXPECT_EQ(object->tdm[0].summary, longer.substr(0, object->tdm[0].summary.size()));
}

TEST_F(TableFlow, TableAndCellBackgroundImagesGiveWayToDeclaredOnes) {
  ASSERT_EQ(compose_body("<HTML><BODY><TABLE BACKGROUND=\"t.png\"><TR>"
                         "<TD BACKGROUND=\"c.png\">a</TD>"
                         "<TD BACKGROUND=\"c.png\" STYLE=\"background-image: url(d.png)\">b</TD></TR></TABLE>"
                         "</BODY></HTML>"),
            0);
  // The files do not exist, so no image is kept; the names asked for are in the cache.
  image_cache& cache = compose::shared_images();
  // The cache is searched by full path, since the names in the page are resolved against the
  // test's folder. An index is found even though loading the picture failed.
  auto asked = [&cache, this](const char* name) {
    int index = -1;
    return cache.find_file((folder / name).string().c_str(), &index) >= 0;
  };
  EXPECT_TRUE(asked("t.png"));
  EXPECT_TRUE(asked("c.png"));
  EXPECT_TRUE(asked("d.png"));
  for (const box_state_s& cell : boxes_of(code("TD"))) EXPECT_EQ(object->style_entry(cell.style).image, -1);
  // The cache is shared between composes, so the entries made here are removed; otherwise a later
  // test could find them.
  for (const char* name : {"t.png", "c.png", "d.png"}) {
    int index = -1;
    if (cache.find_file((folder / name).string().c_str(), &index) >= 0) cache.destroy_image(index);
  }
  expect_consistent_thread();
}

TEST_F(TableFlow, ANestedTableFillsTheColumnThatHoldsIt) {
  ASSERT_EQ(compose_body("<HTML><BODY><TABLE CELLPADDING=0 CELLSPACING=0><TR><TD>aaaa</TD><TD>"
                         "<TABLE WIDTH=100% CELLPADDING=0 CELLSPACING=0><TR><TD>b</TD></TR></TABLE>"
                         "</TD></TR></TABLE><P>after</P></BODY></HTML>"),
            0);
  const std::vector<box_state_s> cells = boxes_of(code("TD"));
  const std::vector<box_state_s> tables = boxes_of(code("TABLE"));
  // In thread order the cells are the one with text, the one holding the nested table, and the
  // nested table's own. cells[1] is thus the column the inner table has to fill.
  ASSERT_EQ(cells.size(), 3u);
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(tables[1].border.x, cells[1].border.x);
  EXPECT_EQ(tables[1].border.width, cells[1].border.width);
  EXPECT_EQ(tables[1].table_level, 2);
  EXPECT_EQ(tables[0].table_level, 1);
  // The paragraph after the table starts below it.
  const std::vector<box_state_s> after = boxes_of(code("P"));
  ASSERT_EQ(after.size(), 1u);
  EXPECT_GE(after[0].margin.y, tables[0].margin.y + tables[0].margin.height);
  expect_consistent_thread();
}

TEST_F(TableFlow, ATableWiderThanSixteenBitsKeepsItsWidth) {
  // 5,000 px is about 75,000 twips, which a 16-bit width would wrap.
  ASSERT_EQ(compose_body("<HTML><BODY><TABLE WIDTH=5000 CELLPADDING=0 CELLSPACING=0><TR><TD>a</TD><TD>b</TD></TR>"
                         "</TABLE></BODY></HTML>"),
            0);
  const std::vector<box_state_s> cells = boxes_of(code("TD"));
  ASSERT_EQ(cells.size(), 2u);
  const int32_t width = object->tdm[0].width;
  // The 75,000 twips cut to 16 bits would be 9,464, so any result above 70,000 shows that the
  // whole value was kept.
  EXPECT_GT(width, 70000);
  EXPECT_EQ(cells[0].border.width + cells[1].border.width, width);
  EXPECT_EQ(boxes_of(code("TABLE"))[0].border.width, width);
  EXPECT_GE(object->composed_width, width);
}

TEST_F(TableFlow, StrayAndUnclosedTablePartsLeaveAConsistentCompose) {
  // The bodies cover parts without a table, a cell without a row, one end tag too many, blocks
  // left open inside a cell and tables still open at the end. A stray row yields no TD box, while
  // a cell directly in a table is laid out in an implied row.
  struct {
    const char* body;
    size_t cells;  // laid out
  } cases[] = {
      {"<TR><TD>a</TD></TR>", 0},
      {"</TABLE></TR></TD>text", 0},
      {"<TABLE><TD>implicit row<TD>two</TABLE>", 2},
      {"<TABLE><TR><TD><TABLE><TR><TD>x</TD></TR></TABLE></TABLE></TD></TR></TABLE>", 2},
      {"<TABLE><TR><TD><DIV><P>open</TABLE><P>after", 1},
      // A section that ends inside tables still lays them out.
      {"<TABLE><TR><TD>never closed<TD>two", 2},
      {"<TABLE><TR><TD><TABLE><TR><TD>inner never closed</TABLE>", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    ASSERT_EQ(compose_body(std::string("<HTML><BODY>") + c.body + "</BODY></HTML>"), 0);
    EXPECT_EQ(object->table_mode, 0u);
    EXPECT_EQ(object->tcs_pos, -1);
    // Cells are read in both passes, but each must leave exactly one box on the thread.
    EXPECT_EQ(boxes_of(code("TD")).size(), c.cells);
    expect_consistent_thread();
  }
}

TEST_F(TableFlow, CellsTakeTheirAlignmentFromThemselvesTheRowOrTheirKind) {
  struct {
    const char* row;
    const char* cell;
    uint8_t text_align;  // 1 left, 2 right, 3 centre
  } cases[] = {
      {"<TR>", "<TD>", 1},
      {"<TR ALIGN=right>", "<TD>", 2},
      {"<TR ALIGN=right>", "<TD ALIGN=center>", 3},
      // The base style sheet gives TH its own text-align, centre, which its
      // ALIGN and the row's alignment do not override; a style does.
      {"<TR>", "<TH>", 3},
      {"<TR>", "<TH ALIGN=left>", 3},
      {"<TR ALIGN=right>", "<TH>", 3},
      {"<TR>", "<TH STYLE=\"text-align: left\">", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.row) + c.cell);
    ASSERT_EQ(compose_body(std::string("<HTML><BODY><TABLE>") + c.row + c.cell + "x</TABLE></BODY></HTML>"), 0);
    std::vector<box_state_s> cells = boxes_of(code("TD"));
    // Each case has a single cell, either TD or TH, so an empty first search means it is a TH.
    if (cells.empty()) cells = boxes_of(code("TH"));
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].text_align, c.text_align);
  }
}

TEST_F(TableFlow, ABorderedTableGivesItsCellsOnePixelBorders) {
  struct {
    const char* table;
    // Top and left share one colour, right and bottom the other, and BORDERCOLOR replaces both.
    // The stored colours keep red in the lowest byte, so #FF0000 is read back as 0x000000FF.
    uint32_t top_left, bottom_right;
  } cases[] = {
      {"<TABLE BORDER=1>", 0x00808080u, 0x00D0D0D0u},
      {"<TABLE BORDER=2 BORDERCOLOR=#FF0000>", 0x000000FFu, 0x000000FFu},
      {"<TABLE BORDER>", 0x00808080u, 0x00D0D0D0u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    ASSERT_EQ(compose_body(std::string("<HTML><BODY>") + c.table + "<TR><TD>x</TD></TR></TABLE></BODY></HTML>"), 0);
    const std::vector<box_state_s> cells = boxes_of(code("TD"));
    ASSERT_EQ(cells.size(), 1u);
    const style_cache_s& style = object->style_entry(cells[0].style);
    EXPECT_EQ(style.border_top.style, 5);
    EXPECT_EQ(style.border_top.color, c.top_left);
    EXPECT_EQ(style.border_left.color, c.top_left);
    EXPECT_EQ(style.border_right.color, c.bottom_right);
    EXPECT_EQ(style.border_bottom.color, c.bottom_right);
    // One pixel is 15 twips. The cell's border stays that wide even where the table asks for
    // BORDER=2.
    EXPECT_EQ(style.border_width_top, 15);
    EXPECT_GT(object->tdm[0].border_twips, 0);
  }
}

TEST_F(TableFlow, ColumnRecordsCarryTheTablesFlags) {
  ASSERT_EQ(compose_body("<HTML><BODY><TABLE><TR><TD WIDTH=30%>a</TD><TD WIDTH=30%>b</TD></TR></TABLE>"
                         "</BODY></HTML>"),
            0);
  const std::vector<box_state_s> tables = boxes_of(code("TABLE"));
  ASSERT_EQ(tables.size(), 1u);
  int columns = 0;
  // The count doubles as the expected start column, and its limit ends the walk if the column
  // links do not.
  for (int32_t ox = tables[0].first_column; ox >= 1 && columns < 10; ++columns) {
    table_column_s column{};
    column.size = TABLE_COLUMN_SIZE;
    ASSERT_EQ(object->get_object(ox, &column), 0);
    const int32_t flags = column.column_words[TCW_FLAGS];
    // The two requests add up to 60 percent and are rescaled to fill the table, so each record
    // must carry all three flags and not just one of them.
    EXPECT_EQ(flags & (TCOL_PERCENT | TCOL_FROM_REQUEST | TCOL_TABLE_RESCALED),
              TCOL_PERCENT | TCOL_FROM_REQUEST | TCOL_TABLE_RESCALED);
    EXPECT_EQ(column.column_words[TCW_P_OX], tables[0].ox);
    // The start column is in the low 16 bits and the span in the high ones: the second column,
    // spanning one, is 1 | 0x10000 = 0x10001.
    EXPECT_EQ(column.column_words[TCW_START_SPAN], columns | (1 << 16));
    ox = column.n_ox;
  }
  EXPECT_EQ(columns, 2);
  expect_consistent_thread();
}

TEST_F(TableFlow, CellWidthRequestsResolveThroughBothPasses) {
  // The first row asks for 120 percent, so its shares are scaled by 100/120: 50 becomes 42, 30
  // becomes 25 and 40 becomes 33, in whole percents. Requests that add up to 100 stay as they are,
  // and a lone spanning cell takes the whole width.
  struct {
    const char* row;
    uint16_t flags;
    std::vector<int> percents;  // of the available width, per cell
  } cases[] = {
      {"<TD WIDTH=50%>a<TD WIDTH=30%>b<TD WIDTH=40%>c", 0x8, {42, 25, 33}},
      {"<TD WIDTH=25%>a<TD WIDTH=75%>b", 0x0, {25, 75}},
      {"<TD COLSPAN=3>spanning", 0x0, {100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    ASSERT_EQ(compose_body(std::string("<HTML><BODY><TABLE CELLPADDING=0 CELLSPACING=0><TR>") + c.row +
                           "</TABLE></BODY></HTML>"),
              0);
    const table_data_s& table = object->tdm[0];
    EXPECT_EQ(table.flags, c.flags);
    const std::vector<box_state_s> cells = boxes_of(code("TD"));
    ASSERT_EQ(cells.size(), c.percents.size());
    for (size_t i = 0; i < cells.size(); ++i)
      EXPECT_NEAR(cells[i].border.width, static_cast<int64_t>(table.available) * c.percents[i] / 100, 1) << i;
    expect_consistent_thread();
  }
  // Two halves and a column without a request: flagged, not rescaled.
  ASSERT_EQ(compose_body("<HTML><BODY><TABLE><TR><TD WIDTH=50%>a<TD WIDTH=50%>b<TD>c</TABLE></BODY></HTML>"), 0);
  // The halves already use up the 100 percent, so the effective request stays equal to the one
  // given even though the third column asked for nothing.
  EXPECT_EQ(object->tdm[0].flags, 0x9);
  EXPECT_EQ(object->tdm[0].columns[0].effective_request, object->tdm[0].columns[0].request);
}

}  // namespace
