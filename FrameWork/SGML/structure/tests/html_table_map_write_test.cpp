// Writing mapped tables back: the in-place writer (rebuilt tags, widths,
// float breaks, and no half-written table when a write fails), the
// regenerating writer's shape and flags, and the export modes.
#include "FrameWork/SGML/structure/tests/table_map_fixture.h"
#include "FrameWork/Support/core/string_pool.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

// Where two long texts first differ, with a little of each from there
// ("" when equal).
std::string first_difference(const std::string& got, const std::string& wanted) {
  if (got == wanted) return "";
  size_t at = 0;
  while (at < got.size() && at < wanted.size() && got[at] == wanted[at]) ++at;
  const size_t from = at > 20 ? at - 20 : 0;
  return "at " + std::to_string(at) + ": got \"" + got.substr(from, 60) + "\", wanted \"" + wanted.substr(from, 60) + "\"";
}

std::string pool_text(xStringPool& pool) { return pool.get_pool_size() ? pool.get_string_pointer(0) : ""; }

TEST_F(TableMapTest, RegeneratedTwoByTwoTableHasEightLines) {
  ASSERT_EQ(map("<table border=1><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>"), 0);
  xStringPool pool;
  ASSERT_EQ(table.map_write_table(&pool, 0, nullptr, nullptr), 0);
  EXPECT_EQ(lower(pool_text(pool)),
            "<table border=\"1\">\r  <tr>\r    <td>a</td>\r    <td>b</td></tr>\r  <tr>\r    <td>c</td>\r"
            "    <td>d</td></tr>\r  </table>\r");
  // The regenerated table maps to the same grid.
  const std::vector<mapped_cell> grid = cells();
  ASSERT_EQ(map(pool_text(pool)), 0);
  EXPECT_EQ(cells(), grid);
}

struct regenerate_case {
  const char* name;
  const char* html;
  uint32_t flags;
  const char* expected;  // lower case
};

class Regenerate : public TableMapTest, public ::testing::WithParamInterface<regenerate_case> {};

TEST_P(Regenerate, HonoursTheFlags) {
  const regenerate_case& c = GetParam();
  ASSERT_EQ(map(c.html), 0);
  xStringPool pool;
  ASSERT_EQ(table.map_write_table(&pool, static_cast<int>(c.flags), nullptr, nullptr), 0);
  EXPECT_EQ(lower(pool_text(pool)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, Regenerate,
    ::testing::Values(
        regenerate_case{"empty_nbsp", "<table><tr><td></td></tr></table>", MAP_WRITE_CELL_EMPTY_NBSP,
                        "<table>\r  <tr>\r    <td>&nbsp;</td></tr>\r  </table>\r"},
        regenerate_case{"all_nbsp", "<table><tr><td>x</td></tr></table>", MAP_WRITE_CELL_NBSP,
                        "<table>\r  <tr>\r    <td>&nbsp;</td></tr>\r  </table>\r"},
        regenerate_case{"no_pad", "<table><tr><td>x</td></tr></table>", MAP_WRITE_NO_PAD,
                        "<table>\r<tr>\r<td>x</td></tr>\r</table>\r"},
        regenerate_case{"no_ids_and_classes", "<table id=t><tr class=r><td id=c class=k>x</td></tr></table>",
                        MAP_WRITE_NO_IDS | MAP_WRITE_NO_CLASS,
                        "<table>\r  <tr>\r    <td>x</td></tr>\r  </table>\r"},
        // The width row's cells carry their column's width; margins always go.
        regenerate_case{"width_row", "<table><tr><td width=50 style=\"margin-left:2pt\">x</td></tr></table>", 0,
                        "<table>\r  <tr>\r    <td style=\"width: 50px\">x</td></tr>\r  </table>\r"},
        regenerate_case{"cell_without_row", "<table><td>x</td></table>", 0,
                        "<table>\r<tr>\r    <td>x</td></tr>\r  </table>\r"},
        regenerate_case{"trim_matrix",
                        "<table><tr><td>a</td><td>b</td><td></td></tr><tr><td></td><td></td><td></td></tr></table>",
                        MAP_WRITE_TRIM_MATRIX, "<table>\r  <tr>\r    <td>a</td>\r    <td>b</td></tr>\r  </table>\r"}),
    [](const ::testing::TestParamInfo<regenerate_case>& info) { return info.param.name; });

TEST_F(TableMapTest, RegeneratingAnAreaKeepsItsCells) {
  ASSERT_EQ(map("<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>"), 0);
  xStringPool pool;
  edit_area_s area{1, 1, 1, 1};
  ASSERT_EQ(table.map_write_table(&pool, 0, &area, nullptr), 0);
  EXPECT_EQ(lower(pool_text(pool)), "<table>\r  <tr>\r    <td>d</td></tr>\r  </table>\r");
}

// Directives come back as the IDs of what they are attached to, also when
// the writer drops the IDs the source had; a second one joins the first.
TEST_F(TableMapTest, DirectivesAreWrittenAsIDs) {
  ASSERT_EQ(map("<table id=t><tr id=r><td id=c>a</td><td>b</td></tr></table>"), 0);
  const int row = table.find_map_row(0), cell = table.find_map_cell(0, 1);
  ASSERT_GE(row, 0);
  ASSERT_GE(cell, 0);
  ASSERT_EQ(table.set_table_directive("vtq_30_t"), 0);
  ASSERT_EQ(table.set_entry_directive(row, "vtq_41_r"), 0);
  ASSERT_EQ(table.set_entry_directive(cell, "vtq_20_a"), 0);
  ASSERT_EQ(table.set_entry_directive(cell, "vtq_20_b"), 0);
  EXPECT_EQ(table.set_entry_directive(table.entry_count(), "x"), ERROR_PARAMETER);
  EXPECT_STREQ(table.entry_directive(cell), "vtq_20_a vtq_20_b");
  xStringPool pool;
  ASSERT_EQ(table.map_write_table(&pool, MAP_WRITE_NO_IDS, nullptr, nullptr), 0);
  EXPECT_EQ(lower(pool_text(pool)),
            "<table id=\"vtq_30_t\">\r  <tr id=\"vtq_41_r\">\r    <td>a</td>\r    <td id=\"vtq_20_a vtq_20_b\">b</td></tr>\r"
            "  </table>\r");
  // Mapping again forgets them.
  ASSERT_EQ(map("<table><tr><td>a</td></tr></table>"), 0);
  EXPECT_EQ(table.table_directive(), nullptr);
}

struct export_case {
  int mode;
  const char* expected;  // lower case
};

class Export : public TableMapTest, public ::testing::WithParamInterface<export_case> {};

TEST_P(Export, InEachMode) {
  const export_case& c = GetParam();
  ASSERT_EQ(map("<table><tr><td>a</td><td align=right>bb</td></tr><tr><td>ccc</td><td>d</td></tr></table>"), 0);
  xStringPool pool;
  ASSERT_EQ(table.map_export_data(&pool, c.mode), 0);
  EXPECT_EQ(lower(pool_text(pool)), c.expected) << c.mode;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Export,
    ::testing::Values(
        export_case{MAP_EXPORT_NO_TABLE, "a bb ccc d\r"},
        export_case{MAP_EXPORT_SINGLE_BLOCK, "<p style=\"margin: 0pt\">a bb ccc d</p>\r\r"},
        export_case{MAP_EXPORT_ROWS_TO_BLOCKS,
                    "<p style=\"margin-top: 0pt; margin-bottom: 0pt\">a bb</p>\r\r"
                    "<p style=\"margin-top: 0pt; margin-bottom: 0pt\">ccc d</p>\r\r"},
        export_case{MAP_EXPORT_CELLS_TO_BLOCKS,
                    "<p style=\"margin-top: 0pt; margin-bottom: 0pt\">a</p>\r\r"
                    "<p style=\"text-align: right; margin-top: 0pt; margin-bottom: 0pt\">bb</p>\r\r"
                    "<p style=\"margin-top: 0pt; margin-bottom: 0pt\">ccc</p>\r\r"
                    "<p style=\"margin-top: 0pt; margin-bottom: 0pt\">d</p>\r"},
        export_case{MAP_EXPORT_REMOVE_ALL_CODE, "a bb ccc d\r"},
        export_case{MAP_EXPORT_MAKE_TABBED, "a\tbb\rccc\td\r"},
        export_case{MAP_EXPORT_MAKE_PRINT_IMAGE, "a    bb\rccc  d\r"}));

// The plain texts keep one line per row and every cell of the last row.
struct one_line_case {
  const char* name;
  const char* html;
  int mode;
  const char* expected;
};

TEST_F(TableMapTest, PlainTextsKeepOneLinePerRowAndTheLastRowsCells) {
  const one_line_case cases[] = {
      {"the last row's empty cells stay", "<table><tr><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td><td></td><td></td></tr></table>",
       MAP_EXPORT_MAKE_TABBED, "a\tb\tc\rd\t\t\r"},
      {"a row of empty cells stays", "<table><tr><td>a</td><td>b</td></tr><tr><td></td><td></td></tr></table>",
       MAP_EXPORT_MAKE_TABBED, "a\tb\r\t\r"},
      {"a break joins with a space", "<table><tr><td>a<br>b</td><td>c<br></td></tr></table>", MAP_EXPORT_MAKE_TABBED,
       "a b\tc\r"},
      {"blocks join with a space", "<table><tr><td><p>a</p><p>b</p><div>c</div></td><td>d</td></tr></table>",
       MAP_EXPORT_MAKE_TABBED, "a b c\td\r"},
      {"the print image measures the joined text",
       "<table><tr><td>a<br>b</td><td>c</td></tr><tr><td>dd</td><td>e</td></tr></table>", MAP_EXPORT_MAKE_PRINT_IMAGE,
       "a b  c\rdd   e\r"},
  };
  for (const one_line_case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(map(c.html), 0);
    xStringPool pool;
    ASSERT_EQ(table.map_export_data(&pool, c.mode), 0);
    EXPECT_EQ(pool_text(pool), c.expected);
  }
}

// Text for the document keeps "&" references as written; every other
// reader of the export gets them decoded, as before.
TEST_F(TableMapTest, PlainTextsKeepAmpersandsOnlyForTheDocument) {
  struct reference_case {
    int mode;
    bool for_document;
    const char* expected;
  };
  const reference_case cases[] = {
      {MAP_EXPORT_MAKE_TABBED, false, "P&G\t&amp;\r&lt;\t&\r"},
      {MAP_EXPORT_MAKE_TABBED, true, "P&amp;G\t&amp;amp;\r&lt;\t&#38;\r"},
      {MAP_EXPORT_MAKE_PRINT_IMAGE, false, "P&G   &amp;\r&lt;  &\r"},
      // Widths count what a reference shows, one character.
      {MAP_EXPORT_MAKE_PRINT_IMAGE, true, "P&amp;G  &amp;amp;\r&lt;    &#38;\r"},
  };
  for (const reference_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + (c.for_document ? " for the document" : ""));
    ASSERT_EQ(map("<table><tr><td>P&amp;G</td><td>&amp;amp;</td></tr><tr><td>&lt;</td><td>&#38;</td></tr></table>"),
              0);
    xStringPool pool;
    ASSERT_EQ(table.map_export_data(&pool, c.mode, c.for_document), 0);
    EXPECT_EQ(pool_text(pool), c.expected);
  }
}

// Only text for a UTF-8 document keeps references to characters outside
// ASCII as written; every other reader gets their single bytes, as before.
TEST_F(TableMapTest, PlainTextsKeepNonAsciiReferencesOnlyForUtf8Documents) {
  struct reference_case {
    int mode;
    bool for_document, utf8_document;
    const char* expected;
  };
  const reference_case cases[] = {
      {MAP_EXPORT_MAKE_TABBED, false, false, "\xE9\t\xA0" "b\r\xE9t\xE9\ta\r"},
      {MAP_EXPORT_MAKE_TABBED, false, true, "\xE9\t\xA0" "b\r\xE9t\xE9\ta\r"},
      {MAP_EXPORT_MAKE_TABBED, true, false, "\xE9\t\xA0" "b\r\xE9t\xE9\ta\r"},
      {MAP_EXPORT_MAKE_TABBED, true, true, "&eacute;\t&nbsp;b\r&#233;t&#233;\ta\r"},
      {MAP_EXPORT_MAKE_PRINT_IMAGE, false, true, "\xE9    \xA0" "b\r\xE9t\xE9  a\r"},
      {MAP_EXPORT_MAKE_PRINT_IMAGE, true, false, "\xE9    \xA0" "b\r\xE9t\xE9  a\r"},
      // Widths count what a reference shows, one character.
      {MAP_EXPORT_MAKE_PRINT_IMAGE, true, true, "&eacute;    &nbsp;b\r&#233;t&#233;  a\r"},
  };
  for (const reference_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + (c.for_document ? " for the document" : "") +
                 (c.utf8_document ? " in UTF-8" : ""));
    ASSERT_EQ(map("<table><tr><td>&eacute;</td><td>&nbsp;b</td></tr><tr><td>&#233;t&#233;</td><td>a</td></tr></table>"),
              0);
    xStringPool pool;
    ASSERT_EQ(table.map_export_data(&pool, c.mode, c.for_document, c.utf8_document), 0);
    EXPECT_EQ(pool_text(pool), c.expected);
  }
}

TEST_F(TableMapTest, InPlaceWithoutMarksRebuildsWidthCarriers) {
  const std::string html =
      "<table border=1>\n<tr><td style=\"width:40%\">a</td><td style=\"width:60%\">b</td></tr>\n"
      "<tr><td style=\"width:40%\">c</td><td>d</td></tr>\n</table>";
  ASSERT_EQ(map(html), 0);
  ASSERT_EQ(table.tl_rx, 0);
  ASSERT_EQ(table.map_write_table(0, 0), 0);
  const std::string written = lower(document_text(document));
  // The width row carries its columns' widths; a cell outside it loses its own.
  EXPECT_NE(written.find("<td style=\"width: 40%\">a</td><td style=\"width: 60%\">b</td>"), std::string::npos)
      << written;
  EXPECT_NE(written.find("<td>c</td>"), std::string::npos) << written;
  EXPECT_NE(written.find("<td>d</td>"), std::string::npos) << written;
  EXPECT_EQ(written.rfind("<table border=\"1\">", 0), 0u) << written;
  // The table still maps to the same grid.
  const std::vector<mapped_cell> grid = cells();
  ASSERT_EQ(map(document_text(document)), 0);
  EXPECT_EQ(cells(), grid);
}

// A table on a line as long as the document holds (a filing of one line)
// is written back although its tags grow past the line's room: the line
// goes on in the next one, and the document's text stays one line.
TEST_F(TableMapTest, InPlaceOnALineAtTheLongestLength) {
  std::string row;
  for (int i = 0; i < 30; ++i) row += "<td style=\"width:3%\">" + std::to_string(i) + "</td>";
  const std::string table_text = "<table><tr>" + row + "</tr></table>";
  ASSERT_EQ(map(table_text + std::string(0x100100, 'x')), 0);
  ASSERT_GT(document.line_count, 1) << "the long line is held in pieces";
  ASSERT_EQ(table.map_write_table(0, 0), 0);
  const std::string saved =
      (std::filesystem::temp_directory_path() / ("table_map_long_line_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".htm")).string();
  ASSERT_EQ(document.save(saved.c_str(), 0, nullptr), 0);
  std::ifstream in(saved, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::filesystem::remove(saved);
  EXPECT_EQ(written.find_first_of("\r\n"), std::string::npos) << "no line break was added";
  EXPECT_EQ(written.size(), table_text.size() + 30 + 0x100100);
  EXPECT_NE(written.find("<td style=\"width: 3%\">29</td></tr></table>xxx"), std::string::npos);
}

// A block of rewritten rows whose first row's line the rewrite takes past
// the longest a line holds: the block is written a run at a time, the long
// line going on in the document's next piece, and saved as the one line.
TEST_F(TableMapTest, ABlockWhoseLineOutgrowsTheLongestLength) {
  const std::string head = "<tr><td style=\"width:50%\">", tail = "</td><td style=\"width:50%\">b</td></tr>";
  for (const int spare : {8, 1}) {
    const std::string filler(static_cast<size_t>(MD_MAX_LINE_LENGTH - spare) - head.size() - tail.size(), 'x');
    std::string html = "<table>\n" + head + filler + tail, expected = "<table>\n" + std::string("<tr><td style=\"width: 50%\">") + filler +
                                                             "</td><td style=\"width: 50%\">b</td></tr>";
    for (int r = 1; r < 4; ++r) {
      html += "\n<tr><td style=\"width:50%\">a" + std::to_string(r) + "</td><td style=\"width:50%\">b</td></tr>";
      expected += "\n<tr><td>a" + std::to_string(r) + "</td><td>b</td></tr>";
    }
    html += "\n</table>";
    expected += "\n</table>";
    ASSERT_EQ(map(html), 0) << spare;
    ASSERT_EQ(table.map_write_table(0, 0), 0) << spare;
    // Past the longest, the line is held in two pieces.
    EXPECT_EQ(document.get_total_lines(), spare > 2 ? 6 : 7) << spare;
    const std::string saved = (std::filesystem::temp_directory_path() /
                               ("table_map_block_long_line_" +
                                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".htm"))
                                  .string();
    ASSERT_EQ(document.save(saved.c_str(), 0, nullptr), 0);
    std::ifstream in(saved, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::filesystem::remove(saved);
    // Saved with the document's own line breaks.
    std::string wanted;
    for (const char c : expected) wanted += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(written.size(), wanted.size()) << spare;
    EXPECT_EQ(first_difference(written, wanted), "") << spare;
  }
}

TEST_F(TableMapTest, NewWidthsReachTheWidthRow) {
  ASSERT_EQ(map("<table><tr><td style=\"width:50%\">a</td><td style=\"width:50%\">b</td></tr>"
                "<tr><td style=\"width:50%\">c</td><td>d</td></tr></table>"),
            0);
  ASSERT_EQ(table.csv_to_column_widths("0x18000FA0,0x18001770"), 0);
  ASSERT_EQ(table.map_write_table(0, -1), 0);
  const std::string written = lower(document_text(document));
  EXPECT_EQ(written,
            "<table><tr><td style=\"width: 40%\">a</td><td style=\"width: 60%\">b</td></tr>"
            "<tr><td>c</td><td>d</td></tr></table>");
}

TEST_F(TableMapTest, FloatBreaksComeAndGo) {
  ASSERT_EQ(map("<table><tr><td>a</td></tr></table><br clear=all>after"), 0);
  table.float_break = 0;
  ASSERT_EQ(table.map_write_table(0, -1), 0);
  EXPECT_EQ(lower(document_text(document)), "<table><tr><td>a</td></tr></table>after");

  ASSERT_EQ(map("<table><tr><td>a</td></tr></table>after"), 0);
  table.float_break = 1;
  ASSERT_EQ(table.map_write_table(0, -1), 0);
  EXPECT_EQ(lower(document_text(document)), "<table><tr><td>a</td></tr></table><br style=\"clear: both\" />after");
}

// A write that fails midway takes back the writes before it.
TEST_F(TableMapTest, AFailedWriteLeavesTheTableAsItWas) {
  const std::string html =
      "<table><tr><td style=\"width:10%\">a</td><td style=\"width:20%\">b</td></tr></table>";
  ASSERT_EQ(map(html), 0);
  table.float_break = 1;                        // the first write: a break after the table
  nth(ME_TYPE_CELL, 0)->d_offset = 0;           // the first cell has lost its copy
  nth(ME_TYPE_CELL, 0)->flags &= ~ME_NEW;
  EXPECT_EQ(table.map_write_table(0, 0), ERROR_CONDITION);
  EXPECT_EQ(document_text(document), html);

  ASSERT_EQ(map(html), 0);
  table.entry(table.entry_count() - 1)->flags |= ME_NEW;  // nowhere to insert the last entry
  EXPECT_EQ(table.map_write_table(0, 0), ERROR_CONDITION);
  EXPECT_EQ(document_text(document), html);

  html_table_map unbound;
  EXPECT_EQ(unbound.map_write_table(0, 0), ERROR_CONDITION);
}

// A write that fails after a block of rows was written as one takes the
// block back too: each text a write replaced is put back where it stood.
TEST_F(TableMapTest, AFailedWriteTakesBackABlockWrittenBeforeIt) {
  const std::string html =
      "<table>\n<tr><td>a</td><td>b</td></tr>\n<!-- between -->\n<tr><td>c</td><td>d</td></tr>\n"
      "<!-- between -->\n<tr><td>e</td><td>f</td></tr>\n<tr><td>g</td><td>h</td></tr>\n</table>\n";
  int failed = 0;
  for (int stores = 0; stores < 8; ++stores) {
    SCOPED_TRACE(stores);
    ASSERT_EQ(map(html), 0);
    insert_column_s request;
    request.position = 1;
    ASSERT_EQ(table.insert_columns(&request), 0);
    document.store_failures_after = stores;
    const int rc = table.map_write_table(0, 0);
    document.store_failures_after = -1;
    if (rc < 0) {
      ++failed;
      EXPECT_EQ(document_text(document), html);
    } else {
      ASSERT_EQ(map(document_text(document)), 0);
      EXPECT_EQ(cells().size(), 12u);
    }
  }
  // The last two rows go as one block, then the rows above one by one: the
  // failures of those writes, after the block, are among those taken back.
  EXPECT_GE(failed, 3);
}

// The writer works inside the caller's edit transaction: its writes count
// there, and one that fails leaves the transaction open with nothing changed.
TEST_F(TableMapTest, TheWriterWritesInsideTheCallersTransaction) {
  const std::string html = "<table><tr><td style=\"width:10%\">a</td><td>b</td></tr></table>";
  ASSERT_EQ(map(html), 0);
  md_change_s change{};
  ASSERT_EQ(document.transaction_open(nullptr, &change), 0);
  ASSERT_EQ(table.map_write_table(0, 0), 0);
  EXPECT_GT(change.write_count, 0);
  EXPECT_EQ(document.get_open_transaction(), &change);
  ASSERT_EQ(document.transaction_close(), 0);

  ASSERT_EQ(map(html), 0);
  const std::string before = document_text(document);
  md_change_s failing{};
  ASSERT_EQ(document.transaction_open(nullptr, &failing), 0);
  table.float_break = 1;
  nth(ME_TYPE_CELL, 1)->d_offset = 0;
  EXPECT_EQ(table.map_write_table(0, 0), ERROR_CONDITION);
  EXPECT_EQ(document.get_open_transaction(), &failing);
  EXPECT_EQ(document_text(document), before);
  ASSERT_EQ(document.transaction_close(), 0);
}

// Tags the writer would write as they already stand are not written: on a
// filing of one long line each write would store the whole line again.
TEST_F(TableMapTest, TagsWrittenAsTheyStandAreLeftAlone) {
  const std::string html =
      "<table><tr><td style=\"width: 40%\">a</td><td style=\"width: 60%\">b</td></tr>"
      "<tr><td>c</td><td>d</td></tr></table>";
  ASSERT_EQ(map(html), 0);
  md_change_s change{};
  ASSERT_EQ(document.transaction_open(nullptr, &change), 0);
  ASSERT_EQ(table.map_write_table(0, 0), 0);
  EXPECT_EQ(change.write_count, 0);
  ASSERT_EQ(document.transaction_close(), 0);
  EXPECT_EQ(document_text(document), html);

  // One changed tag among them is still written.
  const std::string spaced = "<table><tr><td style=\"width:40%\">a</td><td style=\"width: 60%\">b</td></tr></table>";
  ASSERT_EQ(map(spaced), 0);
  md_change_s one{};
  ASSERT_EQ(document.transaction_open(nullptr, &one), 0);
  ASSERT_EQ(table.map_write_table(0, 0), 0);
  EXPECT_EQ(one.write_count, 1);
  ASSERT_EQ(document.transaction_close(), 0);
  EXPECT_EQ(lower(document_text(document)),
            "<table><tr><td style=\"width: 40%\">a</td><td style=\"width: 60%\">b</td></tr></table>");
}

TEST_F(TableMapTest, ChangedTagsOfOneLineOrOfConsecutiveLinesGoAsOneWrite) {
  // Each width is respelled ("width:40%" becomes "width: 40%").
  struct row {
    const char* name;
    const char* html;
    int writes;
  } rows[] = {
      {"one line", "<table><tr><td style=\"width:40%\">a</td><td style=\"width:60%\">b</td></tr></table>", 1},
      {"a line per cell", "<table><tr>\n<td style=\"width:40%\">a</td>\n<td style=\"width:60%\">b</td></tr></table>", 1},
      {"two on one line, one on the next",
       "<table><tr><td style=\"width:20%\">a</td><td style=\"width:30%\">b</td>\n<td style=\"width:50%\">c</td></tr>"
       "</table>",
       1},
      {"a line without a tag between",
       "<table><tr>\n<td style=\"width:40%\">a\nmore\n</td><td style=\"width:60%\">b</td></tr></table>", 2},
      {"a tab-holding line", "<table><tr>\n<td style=\"width:40%\">a</td>\t\n<td style=\"width:60%\">b</td></tr></table>", 1},
  };
  for (const row& r : rows) {
    ASSERT_EQ(map(r.html), 0) << r.name;
    md_change_s change{};
    ASSERT_EQ(document.transaction_open(nullptr, &change), 0);
    ASSERT_EQ(table.map_write_table(0, 0), 0) << r.name;
    EXPECT_EQ(change.write_count, r.writes) << r.name;
    ASSERT_EQ(document.transaction_close(), 0);
    // The same text as writing each tag on its own gives.
    std::string expected = r.html;
    for (size_t at = expected.find("width:"); at != std::string::npos; at = expected.find("width:", at + 1))
      expected.insert(at + 6, " ");
    EXPECT_EQ(lower(document_text(document)), lower(expected)) << r.name;
  }
}

// A line with attributes of its own is written alone (its attributes stay
// with its characters), and the lines around it still get their own writes.
TEST_F(TableMapTest, ALineWithAttributesIsWrittenOnItsOwn) {
  const std::string html =
      "<table><tr>\n<td style=\"width:40%\">a</td>\n<td style=\"width:60%\">b</td></tr>\n<tr>"
      "<td style=\"width:40%\">c</td><td style=\"width:60%\">d</td></tr></table>";
  ASSERT_EQ(map(html), 0);
  const std::vector<uint32_t> marks(std::string("<td style=\"width:60%\">b</td></tr>").size(), 0x00050001u);
  ASSERT_EQ(document.write_attribute(2, marks.data(), static_cast<int>(marks.size())), 0);
  md_change_s change{};
  ASSERT_EQ(document.transaction_open(nullptr, &change), 0);
  ASSERT_EQ(table.map_write_table(0, 0), 0);
  EXPECT_EQ(change.write_count, 3);  // lines 3, 2 and 1
  ASSERT_EQ(document.transaction_close(), 0);
  // The widths stay on the first row only.
  EXPECT_EQ(lower(document_text(document)),
            "<table><tr>\n<td style=\"width: 40%\">a</td>\n<td style=\"width: 60%\">b</td></tr>\n<tr>"
            "<td>c</td><td>d</td></tr></table>");
}

// Rows of one line each, every cell tag rewritten (the first row's widths
// respelled and grown, the others' taken away and shrunk), written as one
// block: the text is the one a write per tag gives, wherever the table
// starts and ends, whatever breaks and indents its lines, and undo puts
// back the whole table in one step.
TEST_F(TableMapTest, ABlockOfRewrittenRowsKeepsTheTextAroundIt) {
  struct shape_s {
    const char* name;
    const char* before;  // text before the table on its first line
    const char* after;   // text after it on its last line
    const char* brk;     // the line break
    const char* indent;  // before each row
    int rows;
    int bare_every;  // every n-th row after the first already without widths (0: none)
    bool trailing_break;
  } shapes[] = {
      {"the document's first and last lines", "", "", "\n", "", 4, 0, false},
      {"a table starting and ending mid-line", "text <b>before</b> ", " and after", "\n", "", 4, 0, true},
      {"CR LF lines", "", "", "\r\n", "", 5, 0, true},
      {"tab-indented rows", "", "", "\n", "\t", 5, 0, true},
      {"space-indented rows, some already bare", "<p>x</p>", "", "\n", "    ", 7, 2, true},
      {"more rows than one reading of lines", "", "", "\n", "", 700, 3, true},
  };
  for (const shape_s& shape : shapes) {
    std::string html = std::string("<p>head</p>") + shape.brk + shape.before + "<table border=1>";
    std::string expected = std::string("<p>head</p>") + shape.brk + shape.before + "<table border=\"1\">";
    for (int r = 0; r < shape.rows; ++r) {
      const bool bare = r > 0 && shape.bare_every && r % shape.bare_every == 0;
      const std::string a = "a" + std::to_string(r), b = "b" + std::to_string(r);
      html += std::string(shape.brk) + shape.indent + "<tr>" + (bare ? "<td>" : "<td style=\"width:40%\">") + a +
              "</td>" + (bare ? "<td>" : "<td style=\"width:60%\">") + b + "</td></tr>";
      expected += std::string(shape.brk) + shape.indent + "<tr>" +
                  (r == 0 ? "<td style=\"width: 40%\">" + a + "</td><td style=\"width: 60%\">"
                          : "<td>" + a + "</td><td>") +
                  b + "</td></tr>";
    }
    html += std::string(shape.brk) + "</table>" + shape.after;
    expected += std::string(shape.brk) + "</table>" + shape.after;
    if (shape.trailing_break) {
      html += std::string(shape.brk) + "<p>tail</p>";
      expected += std::string(shape.brk) + "<p>tail</p>";
    }
    // The document's lines are read back joined by "\n".
    auto joined = [](std::string text) {
      for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
      return text;
    };
    ASSERT_EQ(map(html), 0) << shape.name;
    document.state |= MD_MAP_UNDO;
    const std::string original = document_text(document);
    md_change_s change{};
    ASSERT_EQ(document.transaction_open(nullptr, &change), 0);
    ASSERT_EQ(table.map_write_table(0, 0), 0) << shape.name;
    if (!shape.bare_every) {
      EXPECT_EQ(change.write_count, 1) << shape.name;
    }
    ASSERT_EQ(document.transaction_close(), 0);
    EXPECT_EQ(first_difference(lower(document_text(document)), lower(joined(expected))), "") << shape.name;
    EXPECT_EQ(document.get_total_lines(), static_cast<int>(std::count(html.begin(), html.end(), '\n')) + 1)
        << shape.name;
    // The map after the write (derived from the writer's log of edits)
    // is the fresh map of the text written.
    const text_position start = find_in(joined(html), "<table");
    ASSERT_GE(table.map_table_after_write(start.x, start.y, 0), 0) << shape.name;
    const std::vector<mapped_cell> derived = cells();
    EXPECT_EQ(static_cast<int>(derived.size()), shape.rows * 2) << shape.name;
    ASSERT_GE(document.undo(1, nullptr), 0) << shape.name;
    EXPECT_EQ(document_text(document), original) << shape.name;
    ASSERT_EQ(map(joined(expected)), 0) << shape.name;
    EXPECT_EQ(cells(), derived) << shape.name;
  }
}

// The same block with cells put in: each new cell begins a line of its own,
// so the block write makes more lines than it replaces.
TEST_F(TableMapTest, ABlockThatBreaksLinesAddsThem) {
  // More rows than the writer reads at a time.
  constexpr int ROWS = 300;
  std::string html = "<table>";
  for (int r = 0; r < ROWS; ++r)
    html += "\n<tr><td style=\"width:50%\">a" + std::to_string(r) + "</td><td style=\"width:50%\">b</td></tr>";
  html += "\n</table>";
  ASSERT_EQ(map(html), 0);
  document.state |= MD_MAP_UNDO;
  insert_column_s request;
  request.position = 1;
  request.count = 1;
  request.options = 0x1;
  ASSERT_GE(table.insert_columns(&request), 0);
  md_change_s change{};
  ASSERT_EQ(document.transaction_open(nullptr, &change), 0);
  ASSERT_EQ(table.map_write_table(0, 0), 0);
  EXPECT_EQ(change.write_count, 1);
  ASSERT_EQ(document.transaction_close(), 0);
  EXPECT_EQ(document.get_total_lines(), 2 + ROWS * 2);
  const std::string written = lower(document_text(document));
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1 + ROWS * 2);
  EXPECT_NE(written.find("<td>a299</td>\n"), std::string::npos);
  const std::string kept = document_text(document);
  // One undo step takes the whole write back.
  ASSERT_GE(document.undo(1, nullptr), 0);
  EXPECT_EQ(document_text(document), html);
  ASSERT_EQ(map(kept), 0);
  EXPECT_EQ(table.cols, 3);
  EXPECT_EQ(table.rows, ROWS);
}

// A write that keeps no log writes the same text, and the map after it is
// mapped again rather than derived.
TEST_F(TableMapTest, AWriteWithoutItsLogIsMappedAgainAfter) {
  std::string html = "<table>";
  for (int r = 0; r < 5; ++r) html += "\n<tr><td style=\"width:50%\">a</td><td style=\"width:50%\">b</td></tr>";
  html += "\n</table>";
  std::string texts[2];
  for (const bool logged : {true, false}) {
    ASSERT_EQ(map(html), 0);
    insert_column_s request;
    request.position = 1;
    request.options = 0x1;
    ASSERT_GE(table.insert_columns(&request), 0);
    table.keep_write_log(logged);
    ASSERT_EQ(table.map_write_table(0, 0), 0);
    table.keep_write_log(true);
    texts[logged] = document_text(document);
    EXPECT_EQ(table.map_table_after_write(0, 0, 0), logged ? 1 : 0) << logged;
    const std::vector<mapped_cell> after = cells();
    ASSERT_EQ(map(texts[logged]), 0);
    EXPECT_EQ(cells(), after) << logged;
  }
  EXPECT_EQ(texts[0], texts[1]);
}

// The writer's buffers stay with the thread from write to write: a small
// table written after a long one gives the text it gives on a thread that
// wrote nothing before.
TEST_F(TableMapTest, AWriteAfterALongerOneWritesItsOwnText) {
  const auto rows = [](int count, const char* width) {
    std::string html = "<p>x</p><table>";
    for (int r = 0; r < count; ++r)
      html += std::string("\n<tr><td style=\"width:") + width + "\">a" + std::to_string(r) +
              "</td><td style=\"width:" + width + "\">b</td></tr>";
    return html + "\n</table><p>y</p>";
  };
  const auto insert_and_write = [&](const std::string& html) {
    mapped_data doc;
    uint64_t f = MD_MAP_KEEP_TABS;
    EXPECT_EQ(doc.map_string(html.c_str(), &f, nullptr), 0);
    html_table_map map;
    EXPECT_EQ(map.set_mapped_data(&doc), 0);
    const text_position at = find_in(html, "<table");
    EXPECT_GE(map.map_table(at.x, at.y, 0), 0);
    insert_column_s request;
    request.position = 1;
    request.options = 0x1;
    EXPECT_GE(map.insert_columns(&request), 0);
    EXPECT_EQ(map.map_write_table(0, 0), 0);
    return document_text(doc);
  };
  const std::string small = rows(3, "50%");
  std::string alone;
  std::thread([&] { alone = insert_and_write(small); }).join();
  EXPECT_NE(alone, small);
  insert_and_write(rows(400, "20%"));
  EXPECT_EQ(insert_and_write(small), alone);
  EXPECT_EQ(insert_and_write(small), alone);
}

// Tags that read alike are rebuilt once and the rest take that text: cells
// of one column that differ only in an attribute the column does not set,
// in an ID, or in where they stand keep their own text (a tag over two
// lines is written on one).
TEST_F(TableMapTest, TagsThatOnlyLookAlikeKeepTheirOwnText) {
  const char* rows[] = {
      "<tr><td style=\"width:40%\" lang=en>a</td><td style=\"width:60%\">b</td></tr>",
      "<tr><td style=\"width:40%\" lang=en>a</td><td style=\"width:60%\">b</td></tr>",
      "<tr><td style=\"width:40%\" lang=fr>a</td><td style=\"width:60%\">b</td></tr>",
      "<tr><td style=\"width:40%\" lang=en>a</td><td style=\"width:60%\" id=c3>b</td></tr>",
      "<tr><td style=\"width:40%\" lang=en>a</td><td style=\"width:60%\">b</td></tr>",
      "<tr><td style=\"width:40%\"\n  lang=en>a</td><td style=\"width:60%\">b</td></tr>",
      "<tr><td style=\"width:40%\"\n    lang=en>a</td><td style=\"width:60%\">b</td></tr>",
      "<tr>   <td style=\"width:40%\" lang=en>a</td> <td style=\"width:60%\">b</td></tr>",
  };
  std::string html = "<table>";
  for (const char* row : rows) html += std::string("\n") + row;
  html += "\n</table>";
  ASSERT_EQ(map(html), 0);
  ASSERT_EQ(table.map_write_table(0, 0), 0);
  EXPECT_EQ(first_difference(lower(document_text(document)),
                             "<table>\n"
                             "<tr><td lang=\"en\" style=\"width: 40%\">a</td><td style=\"width: 60%\">b</td></tr>\n"
                             "<tr><td lang=\"en\">a</td><td>b</td></tr>\n"
                             "<tr><td lang=\"fr\">a</td><td>b</td></tr>\n"
                             "<tr><td lang=\"en\">a</td><td id=\"c3\">b</td></tr>\n"
                             "<tr><td lang=\"en\">a</td><td>b</td></tr>\n"
                             "<tr><td lang=\"en\">a</td><td>b</td></tr>\n"
                             "<tr><td lang=\"en\">a</td><td>b</td></tr>\n"
                             "<tr>   <td lang=\"en\">a</td> <td>b</td></tr>\n"
                             "</table>"),
            "");
}

TEST_F(TableMapTest, IdsGoAndRowsAreMarked) {
  ASSERT_EQ(map("<table id=t><tr id=r><td id=c>a</td></tr></table>"), 0);
  ASSERT_EQ(table.remove_ids(), 0);
  EXPECT_EQ(nth(ME_TYPE_ROW, 0)->flags & ME_UPDATED, ME_UPDATED);
  EXPECT_EQ(nth(ME_TYPE_CELL, 0)->flags & ME_UPDATED, ME_UPDATED);
  ASSERT_EQ(table.map_write_table(0, 0), 0);
  EXPECT_EQ(lower(document_text(document)), "<table><tr><td>a</td></tr></table>");
}

}  // namespace
