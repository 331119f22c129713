// Cluster text into script arrays: writer output assigned to integer, float
// and 8-bit string arrays, keys registered on their axes, bad values counted
// in the last error, and each converter's answer to corrupt text.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script_cluster_arrays.h"
#include "FrameWork/Support/script/tests/script_call_fixture.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/script/tests/subscripts.h"

using script_testing::at;

namespace {

// Turns cluster text into pool arrays and reads the arrays back element by element. The text comes
// from the writer calls on f.s or is spelled out in the test, goes through cluster_to_array into
// an array made by array(), and is checked with integer, real, text and key. The last-error state
// of f.s carries over from one conversion to the next, so tests that check it clear it after
// writing and before converting. The plain tests at the start call the header, group and name
// readers directly, and the last test compares the text road with the direct table road.
class ScriptClusterArrays : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, and pool is bound from f, so f has to stay
  // above pool.
  call_fixture f;
  variable_pool& pool = *f.s.global_pool();

  // A size of 0 declares the axis with empty brackets (growing).
  int array(const char* name, int type, std::initializer_list<int> sizes) {
    // The entry number from add() is what the tests pass on as the array's identity; the record
    // itself is looked up only to create the array.
    int entry = pool.add(name, static_cast<uint32_t>(type));
    vp_subscript_s shape{};
    for (int size : sizes) {
      // The flag is written before count moves on, so flag and size land in the same slot. {3, 0}
      // gives two axes: axis 0 sized 3, axis 1 growing.
      shape.axis_flags[shape.count] = size ? VP_AXIS_SIZED : VP_AXIS_GROWING;
      shape.index[shape.count++] = size;
    }
    // EXPECT rather than ASSERT: gtest's fatal checks return without a value, so they cannot be
    // used in a function that returns one. A failed creation is reported with the array's name and
    // the test runs on.
    EXPECT_EQ(pool.create_array(pool.get_record(entry), &shape), 0) << name;
    return entry;
  }
  // Reads one element widened to 64 bits, whether the array holds bytes, ints or longs. The
  // starting -999 is a value the tests do not store, so a read that writes nothing shows up in the
  // comparison as well.
  int64_t integer(int entry, std::initializer_list<int> where) {
    vp_subscript_s s = at(where);
    int64_t value = -999;
    EXPECT_EQ(pool.get_value(entry, &s, &value), 0);
    return value;
  }
  double real(int entry, std::initializer_list<int> where) {
    vp_subscript_s s = at(where);
    double value = -999;
    EXPECT_EQ(pool.get_value(entry, &s, &value), 0);
    return value;
  }
  // Builds the string from the address and length the pool gives. A null address becomes "<null>",
  // which keeps it apart from an element that holds an empty text.
  std::string text(int entry, std::initializer_list<int> where) {
    vp_subscript_s s = at(where);
    char* address = nullptr;
    int length = -1;
    EXPECT_EQ(pool.get_value(entry, &s, &address, &length), 0);
    return address ? std::string(address, size_t(length)) : std::string("<null>");
  }
  // The result of the look-up is not checked. The buffer starts out empty, so a look-up that
  // writes nothing gives an empty key.
  std::string key(int entry, int axis, int element) {
    char name[VP_KEY_SIZE] = "";
    pool.array_key_get_name(entry, axis, element, name);
    return name;
  }
  sp_call_s* call() { return f.call.get(); }
};

// ---- The shared readers ----

TEST(ScriptClusterPieces, HeadersReadOrFallBackToAList) {
  // A null rest marks a text that is refused as a header: the reader gives 0 and leaves the values
  // of a plain list, which are 1 axis, 0 rows, -1 columns and 0 layers. Refusal is no error, since
  // a list carries no header. The two long row counts show the range rule: -4294967296 is taken
  // and reads as 0, while 2147483648, one above the largest int, turns the whole header down.
  struct row {
    const char* text;
    int axes, rows, columns, layers;
    const char* keys;
    const char* rest;
  } rows[] = {
      {"Axes: 2; Rows:        3; Columns:        2; Layers: 0;\r{Row: 0;", 2, 3, 2, 0, nullptr, "{Row: 0;"},
      {"Axes: 2; Rows: 1; Columns: 2; Layers: 0; Keys: a,\"b,c\";\r{", 2, 1, 2, 0, "a,\"b,c\"", "{"},
      {"Axes: 3; Rows: 2; Columns: 1; Layers: 4;\rx", 3, 2, 1, 4, nullptr, "x"},
      {"Axes: 1; Items: 7;\r a:1", 1, 7, -1, 0, nullptr, "a:1"},
      {"Axes: -1; Rows: -4294967296; Columns: 0; Layers: 0;\r", -1, 0, 0, 0, nullptr, ""},
      {"Axes: 2; Rows: 2147483648; Columns: 1; Layers: 0;\r", 1, 0, -1, 0, nullptr, nullptr},
      {"Axes: 2; Rows: 1; Columns: 1;\r", 1, 0, -1, 0, nullptr, nullptr},
      {"Axes: 1; Rows: 1;\r", 1, 0, -1, 0, nullptr, nullptr},
      {"Name:\"abc\"", 1, 0, -1, 0, nullptr, nullptr},
      {"", 1, 0, -1, 0, nullptr, nullptr},
      {"AxesAxesAxesAxesAxesAxesAxesAxes: 2;", 1, 0, -1, 0, nullptr, nullptr},
  };
  for (const row& r : rows) {
    vp_cluster_s header;
    // The result is the offset of the first character after the header. Blanks that follow the
    // carriage return are passed over too, so "\r a:1" leaves "a:1".
    int end = variable_pool::cluster_read_header(r.text, &header);
    EXPECT_EQ(header.axes, r.axes) << r.text;
    EXPECT_EQ(header.rows, r.rows) << r.text;
    EXPECT_EQ(header.columns, r.columns) << r.text;
    EXPECT_EQ(header.layers, r.layers) << r.text;
    // keys points into the header text and has no terminator of its own, so it must be cut with
    // keys_length. Its quotes are still in place at this stage: a,"b,c" comes out undivided.
    EXPECT_EQ(header.keys ? std::string(header.keys, size_t(header.keys_length)) : "<none>",
              r.keys ? r.keys : "<none>")
        << r.text;
    if (r.rest) {
      EXPECT_STREQ(r.text + end, r.rest) << r.text;
    } else {
      EXPECT_EQ(end, 0) << r.text;
    }
  }
  // A null text with a null output is accepted and gives 0, the same answer as a text without a
  // header.
  EXPECT_EQ(variable_pool::cluster_read_header(nullptr, nullptr), 0);
}

TEST(ScriptClusterPieces, GroupOpeningsAndItemNames) {
  // Each text starts just after the group's opening brace. A bare number is a position; anything
  // else is a key, with the position left at -1. Quotes force a key, so "12" in quotes is a key,
  // and 99999999999, too large for an int, falls back to a key as well. An unexpected word gives
  // VP_SYNTAX_CLUSTER_SYNTAX, a text that ends too soon gives ERROR_SYNTAX, and what was read
  // before the fault stays: "Row: 2; Page: 1" still reports row 2.
  struct group_row {
    const char* text;
    int result, row, layer;
    const char* row_key;
    const char* layer_key;
  } groups[] = {
      {"Row: 4;\r", 0, 4, -1, "", ""},
      {"Row: total;\r", 0, -1, -1, "total", ""},
      {"Row: \"12\";\r", 0, -1, -1, "12", ""},
      {"Row: \"a;b\";\r", 0, -1, -1, "a;b", ""},
      {"Row: 2; Layer: 7\r", 0, 2, 7, "", ""},
      {"Row: 2; Layer: \"East side\"\r", 0, 2, -1, "", "East side"},
      {"Row: 99999999999;\r", 0, -1, -1, "99999999999", ""},
      {"Line: 2;\r", VP_SYNTAX_CLUSTER_SYNTAX, -1, -1, "", ""},
      {"Row: 2; Page: 1\r", VP_SYNTAX_CLUSTER_SYNTAX, 2, -1, "", ""},
      {"Row", ERROR_SYNTAX, -1, -1, "", ""},
      {"", ERROR_SYNTAX, -1, -1, "", ""},
  };
  for (const group_row& g : groups) {
    int position = 0;
    vp_group_s out;
    EXPECT_EQ(variable_pool::cluster_read_group(g.text, &position, &out), g.result) << g.text;
    EXPECT_EQ(out.row, g.row) << g.text;
    EXPECT_EQ(out.layer, g.layer) << g.text;
    EXPECT_STREQ(out.row_key, g.row_key) << g.text;
    EXPECT_STREQ(out.layer_key, g.layer_key) << g.text;
  }
  // A row key of 80 characters is refused outright, not cut short.
  std::string long_row = "Row: " + std::string(80, 'r') + ";\r";
  int position = 0;
  vp_group_s out;
  EXPECT_EQ(variable_pool::cluster_read_group(long_row.c_str(), &position, &out), ERROR_SYNTAX);

  // The result tells how the name was written: 1 for quoted, 0 for bare. position is where reading
  // stopped, which is the colon when there is one, so "Name  :1" stops at 6 though the name has 4
  // characters. Inside quotes a backslash is dropped before a quote or another backslash but kept
  // before other characters such as d. The longest name accepted is 79 characters; 80 overflow.
  struct name_row {
    std::string text;
    int result;
    const char* name;
    int position;
  } names[] = {
      {"Name:1", 0, "Name", 4},
      {"Name  :1", 0, "Name", 6},
      {"\"a\\\"b\\\\c\\d\":1", 1, "a\"b\\c\\d", 11},
      {"\"3\":1", 1, "3", 3},
      {"   \"unclosed:1", ERROR_SYNTAX | 3, "", 3},
      {std::string(79, 'k') + ":1", 0, nullptr, 79},
      {std::string(80, 'k') + ":1", ERROR_OVERFLOW, "", 0},
      {"no colon", 0, "no colon", 8},
  };
  for (const name_row& n : names) {
    char out_name[VP_KEY_SIZE] = "?";
    // The row with leading blanks starts at offset 3, on its quote. Its expected code,
    // ERROR_SYNTAX | 3, shows that the low bits carry the position of the unclosed quote, counted
    // from the start of the text and not from where reading began.
    int where = n.text[0] == ' ' ? 3 : 0;
    int result = variable_pool::cluster_decode_name(n.text.c_str(), &where, out_name);
    EXPECT_EQ(result, n.result) << n.text;
    // Codes below zero are failures, and for them neither the position nor the name is checked. A
    // null name in the table skips the name check only.
    if (result >= 0) {
      EXPECT_EQ(where, n.position) << n.text;
      if (n.name) {
        EXPECT_STREQ(out_name, n.name) << n.text;
      }
    }
  }
}

// ---- Lists ----

TEST_F(ScriptClusterArrays, IntegerListStoresZeroForTextAndCountsBadValues) {
  ASSERT_EQ(f.s.set_return_cluster_pair(call(), "Name", "abc", 0), 0);
  // An item without a name takes the next position, here 1, after the keyed item at 0.
  ASSERT_EQ(f.s.set_return_cluster_pair(call(), nullptr, 5), 0);
  int counts = array("counts", VP_TYPE_INT, {0});
  f.s.clear_last_error();
  // A value that is no number does not fail the conversion. The result stays 0, the element is
  // stored as 0, and the fault shows only in the last error.
  EXPECT_EQ(pool.cluster_to_array(f.cluster_text().c_str(), counts, 0, -1, -1), 0);
  EXPECT_EQ(key(counts, 0, 0), "Name");
  EXPECT_EQ(integer(counts, {0}), 0);
  EXPECT_EQ(integer(counts, {1}), 5);
  EXPECT_EQ(f.s.last_error_code, VP_SYNTAX_CLUSTER_VALUE);
  EXPECT_STREQ(f.s.last_error_text, "Value(s) syntax error starting at 0");
  // Further bad values count in the code; the text keeps the first place.
  EXPECT_EQ(pool.cluster_to_array("a:x,\rb:y", counts, 0, -1, -1), 0);
  // The first bad value sets the base code and each further one adds 1. With "abc" before and x
  // and y now there are three, which gives base + 2. This holds only because the last error is not
  // cleared between the two conversions.
  EXPECT_EQ(f.s.last_error_code, VP_SYNTAX_CLUSTER_VALUE + 2);
  EXPECT_STREQ(f.s.last_error_text, "Value(s) syntax error starting at 0");
}

TEST_F(ScriptClusterArrays, NumbersReadInEveryWrittenForm) {
  ASSERT_EQ(f.s.set_return_cluster_pair(call(), "int", -7), 0);
  ASSERT_EQ(f.s.set_return_cluster_pair(call(), "dword", 0xFFFFFFFFu), 0);
  ASSERT_EQ(f.s.set_return_cluster_pair(call(), "qword", uint64_t{0x0000000100000002}), 0);
  ASSERT_EQ(f.s.set_return_cluster_pair(call(), "long", int64_t{-9000000000}), 0);
  ASSERT_EQ(f.s.set_return_cluster_pair(call(), "quoted", "0x10", 0), 0);
  ASSERT_EQ(f.s.set_return_cluster_pair(call(), "commas", "1,234", 0), 0);
  // The array has to be 64 bits wide: -9000000000 does not fit an int, and 0xFFFFFFFF must come
  // back as 4294967295 and not as -1.
  int values = array("values", VP_TYPE_LONG, {0});
  f.s.clear_last_error();
  ASSERT_EQ(pool.cluster_to_array(f.cluster_text().c_str(), values, 0, -1, -1), 0);
  EXPECT_EQ(integer(values, {0}), -7);
  EXPECT_EQ(integer(values, {1}), 0xFFFFFFFFLL);
  EXPECT_EQ(integer(values, {2}), 0x100000002LL);
  EXPECT_EQ(integer(values, {3}), -9000000000LL);
  // Quoted text is read as a number too: hexadecimal after 0x, so "0x10" is 16, and with grouping
  // commas passed over, so "1,234" is 1234.
  EXPECT_EQ(integer(values, {4}), 16);
  EXPECT_EQ(integer(values, {5}), 1234);

  // A second fixture gives an empty result to write into, since f's already holds the integer
  // list. The array still lives in f's pool, so bad values are counted in f.s and not in floats.s.
  call_fixture floats;
  ASSERT_EQ(floats.s.set_return_cluster_pair(floats.call.get(), "one", 1.0), 0);
  ASSERT_EQ(floats.s.set_return_cluster_pair(floats.call.get(), "half", "2.5", 1), 0);
  ASSERT_EQ(floats.s.set_return_cluster_pair(floats.call.get(), "bad", "2.5.1", 1), 0);
  ASSERT_EQ(floats.s.set_return_cluster_pair(floats.call.get(), "tiny", 1e-300), 0);
  int reals = array("reals", VP_TYPE_FLOAT, {0});
  f.s.clear_last_error();
  ASSERT_EQ(pool.cluster_to_array(floats.cluster_text().c_str(), reals, 0, -1, -1), 0);
  // Exact comparison is sound here: the writer puts a double as its hexadecimal bits, 1.0 as
  // Fx3FF0000000000000, so nothing is rounded on the way, not even for 1e-300.
  EXPECT_EQ(real(reals, {0}), 1.0);
  EXPECT_EQ(real(reals, {1}), 2.5);
  EXPECT_EQ(real(reals, {2}), 0.0);
  EXPECT_EQ(real(reals, {3}), 1e-300);
  // Only "2.5.1" is bad. It sits at index 2, is stored as 0.0, and does not stop the item after it
  // from being read.
  EXPECT_EQ(f.s.last_error_code, VP_SYNTAX_CLUSTER_VALUE);
  EXPECT_STREQ(f.s.last_error_text, "Value(s) syntax error starting at 2");
}

TEST_F(ScriptClusterArrays, StringListKeepsEveryTextAndNormalisesByKind) {
  // Holds the characters that cluster text uses for its own structure: quote, backslash, line
  // ends, comma and braces. Each has to be escaped or quoted by the writer, or the item would end
  // early or split.
  const std::string awkward = "say \"hi\"\\ now\r\nand, {then}";
  ASSERT_EQ(f.s.set_return_cluster_pair(call(), "Text", awkward.c_str(), 0), 0);
  // The cast picks the 8-bit text overload; there is a 16-bit one as well. A null pointer is
  // stored as an empty text, while the next item, the word null given as text, must stay a word.
  ASSERT_EQ(f.s.set_return_cluster_pair(call(), "Missing", static_cast<const char*>(nullptr), 0), 0);
  ASSERT_EQ(f.s.set_return_cluster_pair(call(), "Quoted", "null", 0), 0);
  ASSERT_EQ(f.s.set_return_cluster_pair(call(), "Wide", u"caf\u00e9", 0), 0);
  ASSERT_EQ(f.s.set_return_cluster_pair(call(), "-1", "minus", 0), 0);
  ASSERT_EQ(f.s.set_return_cluster_pair(call(), "3", "three", 0), 0);
  int texts = array("texts", VP_TYPE_STRING, {0});
  ASSERT_EQ(pool.cluster_to_array(f.cluster_text().c_str(), texts, 0, -1, -1), 0);
  EXPECT_EQ(text(texts, {0}), awkward);
  EXPECT_EQ(text(texts, {1}), "");
  EXPECT_EQ(text(texts, {2}), "null");
  // The 16-bit text arrives as UTF-8, so the single last letter takes two bytes.
  EXPECT_EQ(text(texts, {3}), "caf\xC3\xA9");
  // A quoted digit name and a bare "-1" are keys, not positions.
  EXPECT_EQ(key(texts, 0, 4), "-1");
  EXPECT_EQ(key(texts, 0, 5), "3");
  EXPECT_EQ(text(texts, {5}), "three");

  // kind is the third argument of cluster_to_array and picks the form in which a number is stored
  // as text. Hexadecimal kinds are padded to their width, so 255 becomes 0x000000FF as a DWORD,
  // and cut to it, so 0x1ff becomes 0xFF as a BYTE. Text that does not read as a number is kept as
  // it stands, and the string kind changes nothing.
  struct row {
    uint32_t kind;
    const char* value;
    const char* stored;
  } rows[] = {
      {VP_TYPE_DWORD, "255", "0x000000FF"},
      {VP_TYPE_BYTE, "0x1ff", "0xFF"},
      {VP_TYPE_WORD, "65535", "0xFFFF"},
      {VP_TYPE_INT, "0x10", "16"},
      {VP_TYPE_BOOL, "1,000", "1000"},
      {VP_TYPE_FLOAT, "Fx3FF0000000000000", "1.000000"},
      {VP_TYPE_FLOAT, "2.5", "2.500000"},
      {VP_TYPE_FLOAT, "abc", "abc"},
      {VP_TYPE_INT, "abc", "abc"},
      {VP_TYPE_STRING, "255", "255"},
  };
  // One array serves all the rows. The key v is registered by the first conversion and found again
  // by the later ones, so each value replaces element 0.
  int normalised = array("normalised", VP_TYPE_STRING, {0});
  for (const row& r : rows) {
    // The quotes keep the comma in 1,000 from ending the item.
    std::string cluster = std::string("v:\"") + r.value + "\"";
    ASSERT_EQ(pool.cluster_to_array(cluster.c_str(), normalised, r.kind, -1, -1), 0) << r.value;
    EXPECT_EQ(text(normalised, {0}), r.stored) << r.kind << " " << r.value;
  }
}

TEST_F(ScriptClusterArrays, ListsFillTheLastAxisUnderTheFixedSubscripts) {
  const char* list = "a:1,\rb:2";
  int two = array("two", VP_TYPE_INT, {3, 0});
  // The last two arguments fix the leading subscripts, and -1 marks one that is not used. With 2
  // fixed on the first axis, item n goes to {2, n}, and the item keys are registered on axis 1.
  ASSERT_EQ(pool.cluster_to_array(list, two, 0, 2, -1), 0);
  EXPECT_EQ(integer(two, {2, 1}), 2);
  EXPECT_EQ(key(two, 1, 0), "a");
  int three = array("three", VP_TYPE_INT, {2, 2, 0});
  // Three axes need both subscripts fixed: 1 and 0 send item n to {1, 0, n}.
  ASSERT_EQ(pool.cluster_to_array(list, three, 0, 1, 0), 0);
  EXPECT_EQ(integer(three, {1, 0, 0}), 1);
  EXPECT_EQ(integer(three, {1, 0, 1}), 2);
  // A store that fits a value to a byte is reported.
  int bytes = array("bytes", VP_TYPE_BYTE, {0});
  // The value is stored even though the result is not 0: 300 keeps its low byte, 300 - 256 = 44.
  EXPECT_EQ(pool.cluster_to_array("0:300", bytes, 0, -1, -1), VP_STORE_FITTED);
  EXPECT_EQ(integer(bytes, {0}), 44);
}

// ---- Tables and cubes ----

TEST_F(ScriptClusterArrays, TableRowsAndHeaderKeysLandOnTheirAxes) {
  // Both the header and a cell hold a comma inside quotes, so a split at bare commas would give
  // three columns instead of two.
  ASSERT_EQ(f.s.set_return_cluster_csv(call(), 0, 0, "x,\"y,z\"\r\n1,2\r\n", "First,\"Se,cond\"", 0, 0), 0);
  int grid = array("grid", VP_TYPE_STRING, {0, 0});
  ASSERT_EQ(pool.cluster_to_array(f.cluster_text().c_str(), grid, 0, -1, -1), 0) << f.cluster_text();
  // The header's keys come first, in their order, before any row is read.
  EXPECT_EQ(key(grid, 1, 0), "First");
  EXPECT_EQ(key(grid, 1, 1), "Se,cond");
  EXPECT_EQ(text(grid, {0, 1}), "y,z");
  EXPECT_EQ(text(grid, {1, 0}), "1");

  call_fixture keyed;
  sp_call_s* c = keyed.call.get();
  const char* rows[] = {"north", "South side"};
  // The rows are opened by key instead of by number. The values tell row and column apart: Total
  // is 10 + n and Count is 20 + n for row n.
  for (int n = 0; n < 2; ++n) {
    ASSERT_EQ(keyed.s.set_return_cluster_table_row_start(c, rows[n]), 0);
    ASSERT_EQ(keyed.s.set_return_cluster_pair(c, "Total", 10 + n), 0);
    ASSERT_EQ(keyed.s.set_return_cluster_pair(c, "Count", 20 + n), 0);
    ASSERT_EQ(keyed.s.set_return_cluster_table_row_end(c), 0);
  }
  ASSERT_EQ(keyed.s.set_return_cluster_table_end(c), 0);
  int sums = array("sums", VP_TYPE_INT, {0, 0});
  ASSERT_EQ(pool.cluster_to_array(keyed.cluster_text().c_str(), sums, 0, -1, -1), 0);
  EXPECT_EQ(key(sums, 0, 1), "South side");
  EXPECT_EQ(key(sums, 1, 1), "Count");
  // Row 1 is "South side" and column 1 is "Count", so the value is 20 + 1 = 21.
  EXPECT_EQ(integer(sums, {1, 1}), 21);
  // One table into one layer of a three-axis array: rows and columns keep
  // to the layer's own axes.
  int layered = array("layered", VP_TYPE_INT, {2, 0, 0});
  ASSERT_EQ(pool.cluster_to_array(keyed.cluster_text().c_str(), layered, 0, 1, -1), 0);
  // With layer 1 fixed on axis 0, everything moves along one axis: row keys go to axis 1 and
  // column keys to axis 2. The table's row 1, column 0 is found at {1, 1, 0} and holds 10 + 1 =
  // 11.
  EXPECT_EQ(key(layered, 1, 0), "north");
  EXPECT_EQ(key(layered, 2, 0), "Total");
  EXPECT_EQ(integer(layered, {1, 1, 0}), 11);
}

// A wide, ragged table: the columns are made room for at once, and the
// table still reports the depths its text has, not the room made.
TEST_F(ScriptClusterArrays, WideRaggedTableKeepsItsDepths) {
  std::string csv;
  // The first row has 3,000 cells, each holding its own column number, and the second has one. A
  // misplaced cell would therefore show by its text.
  for (int c = 0; c < 3000; ++c) csv += (c ? "," : "") + std::to_string(c);
  csv += "\r\nshort\r\n";
  ASSERT_EQ(f.s.set_return_cluster_csv(call(), -1, -1, csv.c_str(), nullptr, 0, 0), 0);
  int grid = array("wide", VP_TYPE_STRING, {0, 0});
  ASSERT_EQ(pool.cluster_to_array(f.cluster_text().c_str(), grid, 0, -1, -1), 0);
  EXPECT_EQ(pool.array_get_axis_depth(grid, 0), 2);
  EXPECT_EQ(pool.array_get_axis_depth(grid, 1), 3000);
  EXPECT_EQ(text(grid, {0, 2999}), "2999");
  EXPECT_EQ(text(grid, {1, 0}), "short");
  // A cell that the short row never mentions reads as an empty text, not as a null address.
  EXPECT_EQ(text(grid, {1, 1}), "");
}

TEST_F(ScriptClusterArrays, CubeLayersRowsAndColumns) {
  sp_call_s* c = call();
  ASSERT_EQ(f.s.set_return_cluster_cube_start(c, 0, 0, 0), 0);
  for (int layer = 0; layer < 2; ++layer) {
    ASSERT_EQ(f.s.set_return_cluster_cube_layer_start(c, layer == 0 ? "Jan" : "Feb"), 0);
    for (int row = 0; row < 3; ++row) {
      // A row number of -1 leaves the numbering to the writer, which counts from 0 again in each
      // layer. Without the restart the last row of "Feb" would land at 5 instead of 2.
      ASSERT_EQ(f.s.set_return_cluster_cube_row_start(c, -1), 0);
      ASSERT_EQ(f.s.set_return_cluster_pair(c, nullptr, 1.5 * (layer * 10 + row)), 0);
      ASSERT_EQ(f.s.set_return_cluster_cube_row_end(c), 0);
    }
  }
  // No call closes a layer: the next layer start, or the cube end, comes straight after the last
  // row end.
  ASSERT_EQ(f.s.set_return_cluster_cube_end(c), 0);
  int cube = array("cube", VP_TYPE_FLOAT, {0, 0, 0});
  ASSERT_EQ(pool.cluster_to_array(f.cluster_text().c_str(), cube, 0, -1, -1), 0) << f.cluster_text();
  EXPECT_EQ(key(cube, 0, 1), "Feb");
  // Subscripts run layer, row, column. Layer 1, row 2 holds 1.5 * (10 + 2) = 18.0, and layer 0,
  // row 1 holds 1.5 * 1 = 1.5.
  EXPECT_EQ(real(cube, {1, 2, 0}), 18.0);
  EXPECT_EQ(real(cube, {0, 1, 0}), 1.5);
}

// ---- Faults ----

TEST_F(ScriptClusterArrays, TargetsThatCannotTakeTheCluster) {
  // One counter covers the whole test, so the expected count is a running total: 1, then 2, then
  // 3.
  box_counter boxes;
  int flat = array("flat", VP_TYPE_INT, {0});
  EXPECT_EQ(pool.cluster_to_array("Axes: 2; Rows: 1; Columns: 1; Layers: 0;\r{Row: 0;\r0:1}", flat, 0, -1, -1),
            ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);
  int wide = array("wide", VP_TYPE_WSTRING, {0});
  // A wide-string array gives 0 as its result although the box count goes up, so the count is the
  // only sign that the target was turned down.
  EXPECT_EQ(pool.cluster_to_array("a:1", wide, 0, -1, -1), 0);
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_EQ(pool.cluster_to_array("a:1", 9999, 0, -1, -1), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 3u);
  // Called directly, the integer converter answers a null text with ERROR_PARAMETER.
  EXPECT_EQ(pool.cluster_to_integer_array(nullptr, flat, 0, -1, -1), ERROR_PARAMETER);
}

TEST_F(ScriptClusterArrays, CorruptTextGetsEachConvertersCode) {
  const std::string long_name(80, 'n');
  const std::string table = "Axes: 2; Rows: 1; Columns: 1; Layers: 0;\r";
  const int C = ERROR_CONDITION;
  // integer, real and astring are the codes expected from the three converters for the same text,
  // since they do not agree on every fault. "a 1", with no colon, is a syntax error for integers
  // but a bad value for floats and strings. A bad escape matters only to the string converter; the
  // other two count the text as a bad value and give 0. one_axis chooses the shape of the target.
  struct row {
    std::string text;
    int integer, real, astring;
    bool one_axis;
  } rows[] = {
      {long_name + ":1", VP_SYNTAX_KEY_TOO_LONG, VP_SYNTAX_KEY_TOO_LONG, VP_SYNTAX_KEY_TOO_LONG, true},
      {"\"open:1", VP_SYNTAX_KEY_CHARACTERS, VP_SYNTAX_KEY_CHARACTERS, VP_SYNTAX_KEY_CHARACTERS, true},
      {"a 1", VP_ERROR_CLUSTER_SYNTAX, VP_SYNTAX_CLUSTER_VALUE, VP_SYNTAX_CLUSTER_VALUE, true},
      {"a:\"" + std::string(70, '9') + "\"", result_code(0x83000002u), result_code(0x83000002u), 0, true},
      {"a:\"bad \\q\"", 0, 0, VP_SYNTAX_CLUSTER_ESCAPE, true},
      {table + "{Line: 0;\r0:1}", VP_ERROR_CLUSTER_SYNTAX, C, VP_SYNTAX_CLUSTER_SYNTAX, false},
      {table + "{Row: 0;\r0:1}", C, C, C, true},
      {"a:1,\r{Row: 0;\r0:1}", VP_ERROR_CLUSTER_SYNTAX, C, VP_ERROR_CLUSTER_SYNTAX, true},
      {"a:1,\r{Row: 0;\r0:1}", VP_ERROR_CLUSTER_SYNTAX, C, C, false},
      {table + "{Row: ;\r0:1}", VP_ERROR_CLUSTER_SYNTAX, C, C, false},
  };
  for (const row& r : rows) {
    for (int kind = 0; kind < 3; ++kind) {
      // A new counter for each conversion, so a box left from an earlier row cannot hide a missing
      // one.
      box_counter boxes;
      // Builds an array name not used before in the pool: converter, shape and row index. The
      // float array for row 5, which has two axes, is "t1b5".
      std::string name = "t" + std::to_string(kind) + (r.one_axis ? "a" : "b") + std::to_string(&r - rows);
      int type = kind == 0 ? VP_TYPE_INT : kind == 1 ? VP_TYPE_FLOAT : VP_TYPE_STRING;
      int target = r.one_axis ? array(name.c_str(), type, {0}) : array(name.c_str(), type, {0, 0});
      int expected = kind == 0 ? r.integer : kind == 1 ? r.real : r.astring;
      // The fourth argument fixes the first subscript at 0, which gives a plain list a row to go
      // to when the target has two axes.
      EXPECT_EQ(pool.cluster_to_array(r.text.c_str(), target, 0, 0, -1), expected) << kind << " " << r.text;
      // ERROR_CONDITION is the one code in the table that comes with a box; the others are only
      // returned.
      EXPECT_EQ(boxes.count(), expected == C ? 1u : 0u) << kind << " " << r.text;
      // The extended text gives the place of the bad name, 0 here because the unclosed quote is
      // the first character.
      if (expected == VP_SYNTAX_KEY_CHARACTERS) {
        EXPECT_STREQ(f.s.extended_error_text, "[Key name position  0]");
      }
      if (expected == VP_SYNTAX_KEY_TOO_LONG) {
        EXPECT_STREQ(f.s.extended_error_text, "[Max 80 characters]");
      }
    }
  }
}

// ---- Text tables ----

// A text table fills a whole array exactly as its cluster text does: the
// same values, keys, depths and codes, whichever road it takes.
TEST_F(ScriptClusterArrays, TextTableFillsAsItsClusterText) {
  const std::string awkward = "say \"hi\"\\ now\r\nand, {then}";
  // One character past the limit, and the next string exactly on it, so both sides of the border
  // are tried.
  const std::string over_limit(size_t(VP_CLUSTER_VALUE_LIMIT) + 1, 'v');
  const std::string at_limit(size_t(VP_CLUSTER_VALUE_LIMIT), 'w');
  // keys and values only borrow their texts, so the strings behind them must outlive the cases.
  // values runs row by row, rows * columns entries in all, and may hold null pointers.
  struct table_case {
    const char* name;
    int rows, columns;
    std::vector<const char*> keys;  // empty: numbered columns
    std::vector<const char*> values;
  };
  std::vector<table_case> cases = {
      {"keyed, awkward values", 2, 3, {"name", "", "two words"},
       {"a", awkward.c_str(), nullptr, "null", "", "NULL"}},
      {"numbered", 2, 2, {}, {"1", "2", "3", "4"}},
      {"digit keys", 1, 2, {"0", "1"}, {"x", "y"}},
      {"empty", 0, 3, {"a", "b", "c"}, {}},
      {"a key too long", 1, 1, {"k123456789k123456789k123456789k123456789k123456789k123456789k123456789k123456789"},
       {"x"}},
      {"a value at the limit", 1, 1, {"v"}, {at_limit.c_str()}},
      {"a value over the limit", 2, 1, {"v"}, {"kept", over_limit.c_str()}},
  };
  // Many rows and many columns: the array grows once.
  std::vector<std::string> cells;
  // All 18,000 strings are made before any address is taken. Taking c_str() while the vector still
  // grows would leave pointers into strings that have since been moved.
  for (int n = 0; n < 150 * 120; ++n) cells.push_back(std::to_string(n));
  table_case wide{"150 x 120", 150, 120, {}, {}};
  for (const std::string& cell : cells) wide.values.push_back(cell.c_str());
  cases.push_back(wide);

  int round = 0;
  for (const table_case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty list of keys is passed as a null pointer, which asks for numbered columns.
    const char* const* keys = c.keys.empty() ? nullptr : c.keys.data();
    // The cluster text road.
    call_fixture text_call;
    ASSERT_EQ(text_call.s.set_return_text_table(text_call.call.get(), c.rows, c.columns, keys, c.values.data()), 0);
    // The declarators are evaluated in order, so both names carry the same number and only then
    // does round move on: by_text_0 goes with direct_0.
    const std::string name = "by_text_" + std::to_string(round), direct_name = "direct_" + std::to_string(round++);
    int by_text = array(name.c_str(), VP_TYPE_STRING, {0, 0});
    // The code is kept and not required to be 0, because some cases go past a limit. What counts
    // is that the direct road answers with the same code.
    const int text_result = pool.cluster_to_array(text_call.cluster_text().c_str(), by_text, 0, -1, -1);
    // The direct road: the table kept for the assignment.
    call_fixture direct_call;
    // The flag has to be set before the table is written, since it decides whether the writer
    // keeps the table or produces text. A cluster_index of 0 afterwards shows that no text was
    // written.
    direct_call.call->result.cluster_flags |= SP_CLUSTER_DIRECT;
    ASSERT_EQ(direct_call.s.set_return_text_table(direct_call.call.get(), c.rows, c.columns, keys, c.values.data()), 0);
    EXPECT_EQ(direct_call.call->result.cluster_index, 0);
    // Ownership of the kept table passes to the caller, so a second take finds nothing and gives
    // an empty pointer.
    std::unique_ptr<vp_text_table_s> table = direct_call.s.take_direct_table(nullptr, -1);
    ASSERT_TRUE(table);
    EXPECT_FALSE(direct_call.s.take_direct_table(nullptr, -1));  // taken once
    int direct = array(direct_name.c_str(), VP_TYPE_STRING, {0, 0});
    EXPECT_EQ(pool.text_table_to_astring_array(*table, direct), text_result);

    const int rows = pool.array_get_axis_depth(by_text, 0), columns = pool.array_get_axis_depth(by_text, 1);
    EXPECT_EQ(pool.array_get_axis_depth(direct, 0), rows);
    EXPECT_EQ(pool.array_get_axis_depth(direct, 1), columns);
    // Keys are compared column by column, so a difference in order counts as a fault and not only
    // a missing key.
    for (int column = 0; column < columns; ++column) EXPECT_EQ(key(direct, 1, column), key(by_text, 1, column));
    // The cell check is an ASSERT, so the first difference ends the test instead of reporting up
    // to 18,000 cells.
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < columns; ++column)
        ASSERT_EQ(text(direct, {row, column}), text(by_text, {row, column})) << row << ", " << column;
  }
}

}  // namespace
