// sl_cluster: cluster text written by the script's own writers read back by
// index and by key with nothing lost, typed look-ups, and corrupt texts.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script_cluster_arrays.h"
#include "FrameWork/Support/script/script_cluster_read.h"
#include "FrameWork/Support/script/tests/script_call_fixture.h"
#include "FrameWork/Support/core/tests/test_support.h"

namespace {

// Loads cluster text into sl_cluster and checks what its look-ups give back. The text comes from
// the writer calls of call_fixture, or is spelled out where it must be corrupt or hold exact
// digits; set_cluster parses it, and later look-ups read the loaded cells. Lists answer to
// get_list_item and tables to get_table_cell, by position or by key. The text forms give a null
// pointer on a miss and the typed forms a result code. text_or_null turns that null into "<null>",
// so a miss stays apart from an empty value and no std::string is built from a null pointer.
std::string text_or_null(const char* text) { return text ? text : "<null>"; }

// A 3 by 2 table of raw numbers and quoted texts with named columns.
std::string written_table(call_fixture& f) {
  sp_call_s* c = f.call.get();
  const char* names[3] = {"ann", "bob", "cy"};
  // The sizes are given as 0 and 0, yet the reader later finds 3 rows and 2 columns, so they need
  // not be known when the table is started.
  EXPECT_EQ(f.s.set_return_cluster_table_start(c, 0, 0), 0);
  for (int row = 0; row < 3; ++row) {
    // A row number of -1 lets the writer number the rows itself, here 0 to 2.
    EXPECT_EQ(f.s.set_return_cluster_table_row_start(c, -1), 0);
    EXPECT_EQ(f.s.set_return_cluster_pair(c, "Name", names[row], 0), 0);
    EXPECT_EQ(f.s.set_return_cluster_pair(c, "Age", 20 + row), 0);
    EXPECT_EQ(f.s.set_return_cluster_table_row_end(c), 0);
  }
  EXPECT_EQ(f.s.set_return_cluster_table_end(c), 0);
  return f.cluster_text();
}

}  // namespace

TEST(ScriptClusterRead, ListOfEveryValueTypeReadsBackByKeyAndIndex) {
  call_fixture f;
  sp_call_s* c = f.call.get();
  const std::string awkward = "say \"hi\"\\ now\r\nand, {then} null";
  ASSERT_EQ(f.s.set_return_cluster_pair(c, "Count", -7), 0);
  ASSERT_EQ(f.s.set_return_cluster_pair(c, "Mask", 0xFFFFFFFFu), 0);
  // The exact types matter: each picks its own writer overload, and with it the written form that
  // the table below expects.
  ASSERT_EQ(f.s.set_return_cluster_pair(c, "Big", uint64_t{0x0000000100000002}), 0);
  ASSERT_EQ(f.s.set_return_cluster_pair(c, "Long", int64_t{-9000000000}), 0);
  ASSERT_EQ(f.s.set_return_cluster_pair(c, "Real", 1.0), 0);
  ASSERT_EQ(f.s.set_return_cluster_pair(c, "Handle", reinterpret_cast<void*>(0x1F)), 0);
  ASSERT_EQ(f.s.set_return_cluster_pair(c, "Text", awkward.c_str(), 0), 0);
  ASSERT_EQ(f.s.set_return_cluster_pair(c, "Missing", static_cast<const char*>(nullptr), 0), 0);
  ASSERT_EQ(f.s.set_return_cluster_pair(c, "Wide", u"caf\u00e9", 0), 0);
  ASSERT_EQ(f.s.set_return_cluster_pair(c, "Quoted", "null", 0), 0);

  sl_cluster cluster;
  ASSERT_EQ(cluster.set_cluster(f.cluster_text().c_str()), 0);
  EXPECT_EQ(cluster.get_axes(), 1);
  EXPECT_EQ(cluster.get_rows(), 10);
  // text is what the untyped look-up gives. Numbers come back as they were written, so an unsigned
  // int keeps its 0x digits and a double its Fx bits, while quoted texts come back with their
  // escapes undone. A null pointer reads as an empty text, but the quoted word null stays a word.
  struct row {
    const char* key;
    int index;
    const char* text;
  } rows[] = {
      {"Count", 0, "-7"},
      {"Mask", 1, "0xFFFFFFFF"},
      {"Big", 2, "0x0000000100000002"},
      {"Long", 3, "-9000000000"},
      {"Real", 4, "Fx3FF0000000000000"},
      {"Handle", 5, "0x1F"},
      {"Text", 6, awkward.c_str()},
      {"Missing", 7, ""},
      {"Wide", 8, "caf\xC3\xA9"},
      {"Quoted", 9, "null"},
  };
  for (const row& r : rows) {
    // The second argument is the axis, counted from 1 at the innermost: 1 for items or columns, 2
    // for rows, 3 for layers.
    EXPECT_EQ(cluster.find_key_name(r.key, 1), r.index) << r.key;
    EXPECT_EQ(text_or_null(cluster.get_list_item(r.key)), r.text) << r.key;
    EXPECT_EQ(text_or_null(cluster.get_list_item(r.index)), r.text) << r.key;
  }

  int number = 0;
  long long wide = 0;
  char buffer[4];
  EXPECT_EQ(cluster.get_list_item("Count", &number), 0);
  EXPECT_EQ(number, -7);
  EXPECT_EQ(cluster.get_list_item(3, &wide), 0);
  EXPECT_EQ(wide, -9000000000LL);
  // The buffer form gives the length without the terminator, 2 for "-7". A text that does not fit
  // the 4 bytes gives ERROR_OVERFLOW.
  EXPECT_EQ(cluster.get_list_item(0, buffer, sizeof buffer), 2);
  EXPECT_STREQ(buffer, "-7");
  EXPECT_EQ(cluster.get_list_item("Text", buffer, sizeof buffer), ERROR_OVERFLOW);
  EXPECT_EQ(cluster.get_list_item(10), nullptr);
  EXPECT_EQ(cluster.get_list_item(-1), nullptr);
  EXPECT_EQ(cluster.get_list_item("Nobody"), nullptr);
  // The typed forms tell the two kinds of miss apart: an unknown key gives ERROR_EOD, a position
  // past the end gives SL_CLUSTER_ROW_RANGE.
  EXPECT_EQ(cluster.get_list_item("Nobody", &number), ERROR_EOD);
  EXPECT_EQ(cluster.get_list_item(10, &number), SL_CLUSTER_ROW_RANGE);
}

TEST(ScriptClusterRead, KeysThatNeedQuotingKeepTheirText) {
  // Names with a leading digit, a quote and backslash, a hyphen, a space and a semicolon. Each
  // name is also stored as its own value, so a key that leads to the wrong item shows at once.
  const char* names[] = {"Col1", "3x", "a\"b\\c", "Total-Amount", "with space", "semi;colon"};
  call_fixture f;
  for (const char* name : names) ASSERT_EQ(f.s.set_return_cluster_pair(f.call.get(), name, name, 0), 0) << name;
  sl_cluster cluster;
  ASSERT_EQ(cluster.set_cluster(f.cluster_text().c_str()), 0);
  int index = 0;
  for (const char* name : names) {
    EXPECT_EQ(cluster.find_key_name(name, 1), index++) << name;
    EXPECT_EQ(text_or_null(cluster.get_list_item(name)), name);
  }
}

TEST(ScriptClusterRead, TableCellsByPositionAndColumnKey) {
  call_fixture f;
  std::string text = written_table(f);
  sl_cluster cluster;
  ASSERT_EQ(cluster.set_cluster(text.c_str()), 0) << text;
  EXPECT_EQ(cluster.get_axes(), 2);
  EXPECT_EQ(cluster.get_rows(), 3);
  EXPECT_EQ(cluster.get_columns(), 2);
  // Raw numbers end at the row's closing brace, not at the next comma.
  EXPECT_EQ(text_or_null(cluster.get_table_cell(2, 1)), "22");
  EXPECT_EQ(text_or_null(cluster.get_table_cell(1, "Name")), "bob");
  EXPECT_EQ(cluster.find_key_name("Age", 1), 1);
  int age = 0;
  EXPECT_EQ(cluster.get_table_cell(0, "Age", &age), 0);
  EXPECT_EQ(age, 20);
  // The row is checked against 3 rows and the column against 2, so 3 and 2 are the first positions
  // out of range.
  EXPECT_EQ(cluster.get_table_cell(3, 0, &age), SL_CLUSTER_ROW_RANGE);
  EXPECT_EQ(cluster.get_table_cell(0, 2, &age), SL_CLUSTER_COLUMN_RANGE);
  EXPECT_EQ(cluster.get_table_cell(0, "Height", &age), ERROR_EOD);
  EXPECT_EQ(cluster.get_table_cell(3, 0), nullptr);
  // A list look-up on a table is refused as a whole with ERROR_CONTEXT, even though the position
  // exists.
  EXPECT_EQ(cluster.get_list_item(0, &age), ERROR_CONTEXT);
  EXPECT_EQ(cluster.get_list_item(0), nullptr);
  // Axis 4 does not exist and gives ERROR_CONTEXT. Axis 2 does, but these rows are numbered and
  // have no keys, so the search simply ends with ERROR_EOD.
  EXPECT_EQ(cluster.find_key_name("Age", 4), ERROR_CONTEXT);
  EXPECT_EQ(cluster.find_key_name("Age", 2), ERROR_EOD);
}

TEST(ScriptClusterRead, KeyedRowsAndCubesLoadTheirKeyTables) {
  call_fixture f;
  sp_call_s* c = f.call.get();
  ASSERT_EQ(f.s.set_return_cluster_cube_start(c, 0, 0, 0), 0);
  for (const char* layer : {"North", "South 2"}) {
    ASSERT_EQ(f.s.set_return_cluster_cube_layer_start(c, layer), 0);
    // Both layers use the same two row keys. The second layer has to find them again and not add
    // them, which is why get_rows gives 2 and not 4.
    for (const char* row : {"Q1", "Q-two"}) {
      ASSERT_EQ(f.s.set_return_cluster_cube_row_start(c, row), 0);
      // The joined string is a temporary that lives until the end of the whole expression, so the
      // pointer is good for the length of the call.
      ASSERT_EQ(f.s.set_return_cluster_pair(c, "Sales", std::string(layer).append(row).c_str(), 0), 0);
      ASSERT_EQ(f.s.set_return_cluster_cube_row_end(c), 0);
    }
  }
  ASSERT_EQ(f.s.set_return_cluster_cube_end(c), 0);
  sl_cluster cluster;
  ASSERT_EQ(cluster.set_cluster(f.cluster_text().c_str()), 0) << f.cluster_text();
  EXPECT_EQ(cluster.get_axes(), 3);
  EXPECT_EQ(cluster.get_layers(), 2);
  EXPECT_EQ(cluster.get_rows(), 2);
  EXPECT_EQ(cluster.find_key_name("South 2", 3), 1);
  EXPECT_EQ(cluster.find_key_name("Q-two", 2), 1);
  EXPECT_EQ(cluster.get_table_cell(0, 0), nullptr);  // no look-up reads a cube

  // A table whose rows are named by key.
  call_fixture t;
  // Neither a table start nor a row end is called here: the row start opens the table, and the
  // table end closes the open row.
  ASSERT_EQ(t.s.set_return_cluster_table_row_start(t.call.get(), "first row"), 0);
  ASSERT_EQ(t.s.set_return_cluster_pair(t.call.get(), nullptr, 1), 0);
  ASSERT_EQ(t.s.set_return_cluster_table_end(t.call.get()), 0);
  // The object that held the cube is loaded again, so its three axes must give way to the table's
  // two.
  ASSERT_EQ(cluster.set_cluster(t.cluster_text().c_str()), 0);
  EXPECT_EQ(cluster.find_key_name("first row", 2), 0);
  EXPECT_EQ(text_or_null(cluster.get_table_cell(0, 0)), "1");
}

TEST(ScriptClusterRead, TypedLookUpsConvertOrRefuse) {
  // Each value goes through all three typed look-ups, and the expected values count only where the
  // result is 0. A fraction such as 12.5 is refused by the integer forms and read as a double.
  // 2147483648 is one too large for an int but fits a long long; 9223372036854775808 is one too
  // large for that and is left to the double. Hexadecimal text is refused by each of them.
  struct row {
    const char* value;
    int int_result;
    int int_value;
    int long_result;
    long long long_value;
    int double_result;
    double double_value;
  } rows[] = {
      {"12.5", ERROR_SYNTAX, 0, ERROR_SYNTAX, 0, 0, 12.5},
      {"-42", 0, -42, 0, -42, 0, -42.0},
      {"", ERROR_SYNTAX, 0, ERROR_SYNTAX, 0, ERROR_SYNTAX, 0},
      {"2147483648", ERROR_OVERFLOW, 0, 0, 2147483648LL, 0, 2147483648.0},
      {"-2147483649", 0, 2147483647, 0, -2147483649LL, 0, -2147483649.0},
      {"-4294967297", ERROR_OVERFLOW, 0, 0, -4294967297LL, 0, -4294967297.0},
      {"9223372036854775808", ERROR_OVERFLOW, 0, ERROR_OVERFLOW, 0, 0, 9223372036854775808.0},
      {"99999999999999999999", ERROR_OVERFLOW, 0, ERROR_OVERFLOW, 0, 0, 1e20},
      {"1.2.3", ERROR_SYNTAX, 0, ERROR_SYNTAX, 0, ERROR_SYNTAX, 0},
      {"0x10", ERROR_SYNTAX, 0, ERROR_SYNTAX, 0, ERROR_SYNTAX, 0},
      {"-", ERROR_SYNTAX, 0, ERROR_SYNTAX, 0, ERROR_SYNTAX, 0},
  };
  for (const row& r : rows) {
    std::string text = std::string("v:\"") + r.value + "\"";
    sl_cluster cluster;
    ASSERT_EQ(cluster.set_cluster(text.c_str()), 0) << text;
    // The outputs start at -1, so a look-up that reports success without storing a number is
    // caught.
    int number = -1;
    long long wide = -1;
    double real = -1;
    EXPECT_EQ(cluster.get_list_item(0, &number), r.int_result) << r.value;
    if (r.int_result == 0) {
      EXPECT_EQ(number, r.int_value) << r.value;
    }
    EXPECT_EQ(cluster.get_list_item("v", &wide), r.long_result) << r.value;
    if (r.long_result == 0) {
      EXPECT_EQ(wide, r.long_value) << r.value;
    }
    EXPECT_EQ(cluster.get_list_item(0, &real), r.double_result) << r.value;
    if (r.double_result == 0) {
      EXPECT_DOUBLE_EQ(real, r.double_value) << r.value;
    }
  }
  // Numbers are read through 64 bytes.
  sl_cluster cluster;
  // The 64 digits stand for about 1.1e63, well inside the range of a double, so the overflow comes
  // from the length of the text and not from its value.
  std::string long_digits = "v:" + std::string(64, '1');
  ASSERT_EQ(cluster.set_cluster(long_digits.c_str()), 0);
  double real = 0;
  EXPECT_EQ(cluster.get_list_item(0, &real), ERROR_OVERFLOW);
}

TEST(ScriptClusterRead, NullBareIsEmptyAndALongListNeedsNoHeader) {
  sl_cluster cluster;
  // A bare null counts in either case of letters, and only without quotes. An item with nothing
  // after its colon is empty too, both before a separator and at the very end of the text.
  ASSERT_EQ(cluster.set_cluster("a:NuLL,\rb:\"null\",\rc:,\rd:"), 0);
  EXPECT_EQ(text_or_null(cluster.get_list_item("a")), "");
  EXPECT_EQ(text_or_null(cluster.get_list_item("b")), "null");
  EXPECT_EQ(text_or_null(cluster.get_list_item("c")), "");
  EXPECT_EQ(text_or_null(cluster.get_list_item("d")), "");

  // Lists carry no header: more than the first 1,024 items still load.
  call_fixture f;
  for (int n = 0; n < 3000; ++n) ASSERT_EQ(f.s.set_return_cluster_pair(f.call.get(), nullptr, n), 0);
  ASSERT_EQ(cluster.set_cluster(f.cluster_text().c_str()), 0);
  EXPECT_EQ(cluster.get_rows(), 3000);
  EXPECT_EQ(text_or_null(cluster.get_list_item(2999)), "2999");
  // A second load starts afresh.
  ASSERT_EQ(cluster.set_cluster("x:1"), 0);
  EXPECT_EQ(cluster.get_rows(), 1);
  // The key a came from the first load in this test, so finding it here would mean that old keys
  // had survived.
  EXPECT_EQ(cluster.find_key_name("a", 1), ERROR_EOD);
}

TEST(ScriptClusterRead, CorruptTextsGiveTheirCodes) {
  const std::string long_name(80, 'n');
  const std::string table = "Axes: 2; Rows: 1; Columns: 2; Layers: 0;\r";
  // The table texts declare 1 row and 2 columns, which makes a third item, or row number 1, a bad
  // cell. The last two are refused on their header alone, with no group following: 2000000000 *
  // 2000000000 is 4e18 cells, and 70000 * 70000 is already 4.9e9 before the layers are counted.
  struct row {
    std::string text;
    int result;
  } rows[] = {
      {"a:1,\r{Row: 0;\rb:2}", SL_CLUSTER_GROUP_IN_LIST},
      {long_name + ":1", SL_CLUSTER_NAME_TOO_LONG},
      {"\"open:1", SL_CLUSTER_BAD_NAME},
      {"a 1", SL_CLUSTER_NO_COLON},
      {"a:\"bad \\q escape\"", VP_SYNTAX_CLUSTER_ESCAPE},
      {"-5:1", SL_CLUSTER_BAD_CELL},
      {table + "{Row: 0;\rx:1,\ry:2,\rz:3}", SL_CLUSTER_BAD_CELL},
      {table + "{Row: 1;\rx:1}", SL_CLUSTER_BAD_CELL},
      {table + "{Line: 0;\rx:1}", VP_SYNTAX_CLUSTER_SYNTAX},
      {table + "{Row: 0; Page: 1\rx:1}", VP_SYNTAX_CLUSTER_SYNTAX},
      {table + "{Row", ERROR_SYNTAX},
      {table + "{Row: \"" + std::string(90, 'k') + "\";\rx:1}", ERROR_SYNTAX},
      {"Axes: 2; Rows: 2000000000; Columns: 2000000000; Layers: 0;\r", ERROR_OVERFLOW},
      {"Axes: 3; Rows: 70000; Columns: 70000; Layers: 70000;\r", ERROR_OVERFLOW},
  };
  for (const row& r : rows) {
    // A new object for each text, so no cells or keys of the row before can affect the result.
    sl_cluster cluster;
    EXPECT_EQ(cluster.set_cluster(r.text.c_str()), r.result) << r.text;
  }
  sl_cluster cluster;
  EXPECT_EQ(cluster.set_cluster(nullptr), ERROR_PARAMETER);
  // The cast picks the string pool overload. A missing pool counts as success, unlike a missing
  // text, which gives ERROR_PARAMETER.
  EXPECT_EQ(cluster.set_cluster(static_cast<xStringPool*>(nullptr), 0), 0);
  // Cells read before the failure stay.
  EXPECT_EQ(cluster.set_cluster("a:1,\rb:2,\rc 3"), SL_CLUSTER_NO_COLON);
  EXPECT_EQ(text_or_null(cluster.get_list_item("b")), "2");
}
