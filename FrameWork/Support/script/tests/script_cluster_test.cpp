// Cluster text writers: items and keys, number formats, tables, cubes and
// CSV, compared with the exact text a script's array reader expects.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/tests/script_call_fixture.h"
#include "FrameWork/Support/core/tests/test_support.h"

namespace {

const char* const TABLE_2_BY_3 = "Axes: 2; Rows:        2; Columns:        3; Layers: 0;\r";

}  // namespace

TEST(ScriptCluster, ItemsAreKeyColonValueSeparatedByCommaAndCr) {
  call_fixture f;
  sp_call_s* call = f.call.get();
  EXPECT_EQ(f.s.set_return_cluster_pair(call, "Name", "abc", 0), 0);
  EXPECT_EQ(f.s.set_return_cluster_pair(call, nullptr, 5), 0);
  EXPECT_EQ(call->result.result_type, static_cast<uint32_t>(VP_BASE_CLUSTER));
  EXPECT_EQ(f.cluster_text(), "Name:\"abc\",\r1:5");
}

TEST(ScriptCluster, KeysAreBareOnlyWhenLettersAndHyphens) {
  struct row {
    const char* name;
    int size;
    int result;
    const char* out;
  } rows[] = {
      {"Total-Amount", 0, 12, "Total-Amount"},
      {"Col1", 0, 6, "\"Col1\""},
      {"1abc", 0, 6, "\"1abc\""},
      {"", 0, 0, ""},
      {"a\"b\\", 0, 8, "\"a\\\"b\\\\\""},
      {"abcdef", 4, ERROR_OVERFLOW, "abc"},
  };
  for (const row& r : rows) {
    char out[64] = "";
    EXPECT_EQ(script::cluster_key_name_encode(r.name, out, r.size), r.result) << r.name;
    EXPECT_STREQ(out, r.out) << r.name;
  }
}

TEST(ScriptCluster, NumberFormatsWithAndWithoutTheDecimalFlag) {
  using writer = std::function<int(script&, sp_call_s*)>;
  struct row {
    const char* kind;
    writer write;
    const char* hexadecimal;
    const char* decimal;
  } rows[] = {
      {"int", [](script& s, sp_call_s* c) { return s.set_return_cluster_pair(c, "k", -7); }, "k:-7", "k:-7"},
      {"dword", [](script& s, sp_call_s* c) { return s.set_return_cluster_pair(c, "k", 0xFFFFFFFFu); },
       "k:0xFFFFFFFF", "k:-1"},
      {"qword",
       [](script& s, sp_call_s* c) { return s.set_return_cluster_pair(c, "k", uint64_t{0x0000000100000002}); },
       "k:0x0000000100000002", "k:4294967298"},
      {"long", [](script& s, sp_call_s* c) { return s.set_return_cluster_pair(c, "k", int64_t{-5}); }, "k:-5",
       "k:-5"},
      {"double", [](script& s, sp_call_s* c) { return s.set_return_cluster_pair(c, "k", 1.0); },
       "k:Fx3FF0000000000000", "k:1.000000"},
      {"handle",
       [](script& s, sp_call_s* c) { return s.set_return_cluster_pair(c, "k", reinterpret_cast<void*>(0x1F)); },
       "k:0x1F", "k:0x1F"},
  };
  for (const row& r : rows) {
    for (bool decimal : {false, true}) {
      call_fixture f;
      if (decimal) f.call->result.cluster_flags = SP_CLUSTER_DECIMAL;
      EXPECT_EQ(r.write(f.s, f.call.get()), 0) << r.kind;
      EXPECT_EQ(f.cluster_text(), decimal ? r.decimal : r.hexadecimal) << r.kind;
    }
  }
}

TEST(ScriptCluster, TextValuesAreQuotedRawOrNull) {
  struct row {
    const char* name;
    const char* text;
    int raw;
    const char* expected;
  } rows[] = {
      {"Name", nullptr, 0, "Name:null"},
      {"v", "a\"b\\c\nd\re", 0, "v:\"a\\\"b\\\\c\\nd\\re\""},
      {"v", "raw \"x\"", 1, "v:raw \"x\""},
      {" \t\r", "x", 0, "0:\"x\""},        // a blank name takes the automatic key
      {"key ", "x", 0, "\"key \":\"x\""},  // but trailing blanks of a real name stay
  };
  for (const row& r : rows) {
    call_fixture f;
    EXPECT_EQ(f.s.set_return_cluster_pair(f.call.get(), r.name, r.text, r.raw), 0) << r.expected;
    EXPECT_EQ(f.cluster_text(), r.expected);
  }
}

TEST(ScriptCluster, SuppressedKeysNumberTheItemsExceptWideText) {
  call_fixture f;
  sp_call_s* call = f.call.get();
  call->result.cluster_flags = SP_CLUSTER_NO_KEYS;
  EXPECT_EQ(f.s.set_return_cluster_pair(call, "A", 1), 0);
  EXPECT_EQ(f.s.set_return_cluster_pair(call, "B", "t", 0), 0);
  EXPECT_EQ(f.s.set_return_cluster_pair(call, "W", u"x", 0), 0);
  EXPECT_EQ(f.cluster_text(), "0:1,\r1:\"t\",\rW:x");
}

TEST(ScriptCluster, WideTextIsWrittenAsUtf8WithoutQuotes) {
  call_fixture f;
  sp_call_s* call = f.call.get();
  EXPECT_EQ(f.s.set_return_cluster_pair(call, nullptr, static_cast<const char16_t*>(nullptr), 0), 0);
  EXPECT_EQ(f.cluster_text(), "") << "both null start an empty cluster";
  EXPECT_EQ(f.s.set_return_cluster_pair(call, "k", u"a\u00e9\U0001F600", 0), 0);
  EXPECT_EQ(f.s.set_return_cluster_pair(call, "n", static_cast<const char16_t*>(nullptr), 0), 0);
  EXPECT_EQ(f.cluster_text(), "k:a\xC3\xA9\xF0\x9F\x98\x80,\rn:null");

  call_fixture g;
  std::u16string long_text(1048576, u'\u00e9');  // two bytes each in UTF-8
  EXPECT_EQ(g.s.set_return_cluster_pair(g.call.get(), "k", long_text.c_str(), 0), 0) << "cut without an error";
  EXPECT_EQ(g.cluster_text().size(), 2u + 2097150u);
}

TEST(ScriptCluster, AnOversizedQuotedTextIsRefusedWithoutWritingTheItem) {
  call_fixture f;
  sp_call_s* call = f.call.get();
  ASSERT_EQ(f.s.set_return_cluster_pair(call, "a", 1), 0);
  std::string quotes(4194302, '"');  // each doubles when quoted
  EXPECT_EQ(f.s.set_return_cluster_pair(call, "big", quotes.c_str(), 0), SP_ERROR_RESULT_SIZE);
  EXPECT_EQ(f.extended(), "[element exceeds 4mb]");
  EXPECT_EQ(f.cluster_text(), "a:1");
  EXPECT_EQ(f.s.set_return_cluster_pair(call, "big", quotes.c_str(), 1), 0) << "raw text is not quoted";
}

TEST(ScriptCluster, ATableEndsWithItsTrueCountsInTheHeader) {
  call_fixture f;
  sp_call_s* call = f.call.get();
  ASSERT_EQ(f.s.set_return_cluster_table_start(call, 0, 0), 0);
  for (int row = 0; row < 2; ++row) {
    ASSERT_EQ(f.s.set_return_cluster_table_row_start(call, -1), 0);
    for (const char* column : {"a", "b", "c"}) ASSERT_EQ(f.s.set_return_cluster_pair(call, column, row), 0);
  }
  ASSERT_EQ(f.s.set_return_cluster_table_end(call), 0);
  EXPECT_EQ(f.cluster_text(), std::string(TABLE_2_BY_3) +
                                  "{Row: 0;\ra:0,\rb:0,\rc:0}\r"
                                  "{Row: 1;\ra:1,\rb:1,\rc:1}\r");
}

TEST(ScriptCluster, TableRowsByNumberAndByKey) {
  call_fixture f;
  sp_call_s* call = f.call.get();
  // No table start: the first row starts one with counts 0 and 0.
  ASSERT_EQ(f.s.set_return_cluster_table_row_start(call, 5), 0);
  ASSERT_EQ(f.s.set_return_cluster_pair(call, nullptr, 1), 0);
  ASSERT_EQ(f.s.set_return_cluster_pair(call, nullptr, 2), 0);
  ASSERT_EQ(f.s.set_return_cluster_table_row_start(call, "First"), 0);
  EXPECT_EQ(call->result.current_row, 6);
  ASSERT_EQ(f.s.set_return_cluster_table_row_start(call, "Row 2"), 0);
  ASSERT_EQ(f.s.set_return_cluster_pair(call, nullptr, 3), 0);
  ASSERT_EQ(f.s.set_return_cluster_table_row_end(call), 0);
  ASSERT_EQ(f.s.set_return_cluster_table_row_end(call), 0) << "no row open: nothing";
  ASSERT_EQ(f.s.set_return_cluster_table_end(call), 0);
  EXPECT_EQ(f.cluster_text(),
            "Axes: 2; Rows:        3; Columns:        2; Layers: 0;\r"
            "{Row: 5;\r0:1,\r1:2}\r"
            "{Row: First;\r}\r"
            "{Row: \"Row 2\";\r0:3}\r");
}

TEST(ScriptCluster, ASecondStartAndAnEndWithoutStartAreRefused) {
  box_counter boxes;
  call_fixture f;
  sp_call_s* call = f.call.get();
  ASSERT_EQ(f.s.set_return_cluster_table_start(call, 1, 1), 0);
  EXPECT_EQ(f.s.set_return_cluster_table_start(call, 1, 1), ERROR_CONDITION);
  EXPECT_EQ(f.s.set_return_cluster_cube_start(call, 1, 1, 1), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 2u);

  call_fixture g;
  ASSERT_EQ(g.s.set_return_cluster_pair(g.call.get(), "a", 1), 0);
  EXPECT_EQ(g.s.set_return_cluster_table_end(g.call.get()), ERROR_CONDITION);
  EXPECT_EQ(g.s.set_return_cluster_cube_end(g.call.get()), ERROR_CONDITION);
  EXPECT_EQ(g.cluster_text(), "a:1") << "no header is written over a list";
}

TEST(ScriptCluster, CubeRowsAreNumberedAgainInEveryLayer) {
  call_fixture f;
  sp_call_s* call = f.call.get();
  // A row without a cube or layer opens both.
  ASSERT_EQ(f.s.set_return_cluster_cube_row_start(call, -1), 0);
  ASSERT_EQ(f.s.set_return_cluster_pair(call, "x", 1), 0);
  ASSERT_EQ(f.s.set_return_cluster_cube_row_start(call, -1), 0);
  ASSERT_EQ(f.s.set_return_cluster_cube_row_start(call, -1), 0);
  ASSERT_EQ(f.s.set_return_cluster_cube_layer_start(call, "Second"), 0);
  ASSERT_EQ(f.s.set_return_cluster_cube_row_start(call, -1), 0);
  ASSERT_EQ(f.s.set_return_cluster_pair(call, "x", 2), 0);
  ASSERT_EQ(f.s.set_return_cluster_pair(call, "y", 3), 0);
  ASSERT_EQ(f.s.set_return_cluster_cube_row_start(call, "Keyed"), 0);
  ASSERT_EQ(f.s.set_return_cluster_cube_layer_start(call, "3rd layer"), 0);
  ASSERT_EQ(f.s.set_return_cluster_cube_row_start(call, -1), 0);
  ASSERT_EQ(f.s.set_return_cluster_cube_layer_start(call, 7), 0);
  ASSERT_EQ(f.s.set_return_cluster_cube_row_start(call, -1), 0);
  ASSERT_EQ(f.s.set_return_cluster_cube_end(call), 0);
  EXPECT_EQ(f.cluster_text(),
            "Axes: 3; Rows:        3; Columns:        2; Layers:        4;\r"
            "{Row: 0; Layer: 0\rx:1}\r"
            "{Row: 1; Layer: 0\r}\r"
            "{Row: 2; Layer: 0\r}\r"
            "{Row: 0; Layer: Second\rx:2,\ry:3}\r"
            "{Row: Keyed; Layer: Second\r}\r"
            "{Row: 0; Layer: \"3rd layer\"\r}\r"
            "{Row: 0; Layer: 7\r}\r");
}

TEST(ScriptCluster, CsvFirstRecordAsAList) {
  call_fixture f;
  EXPECT_EQ(f.s.set_return_cluster_csv(f.call.get(), "a, \"b,c\"\r\nx,y"), 0);
  EXPECT_EQ(f.cluster_text(), "0:\"a\",\r1:\"b,c\"");

  call_fixture g;
  EXPECT_EQ(g.s.set_return_cluster_csv(g.call.get(), "a,"), 0);
  EXPECT_EQ(g.cluster_text(), "0:\"a\",\r1:\"\"") << "a final comma gives one more, empty, field";

  for (const char* empty : {"", "\r\nx"}) {
    call_fixture e;
    EXPECT_EQ(e.s.set_return_cluster_csv(e.call.get(), empty), 0);
    EXPECT_EQ(e.cluster_text(), "") << "an empty cluster";
    EXPECT_EQ(e.call->result.result_type, static_cast<uint32_t>(VP_BASE_CLUSTER));
  }
  box_counter boxes;
  call_fixture n;
  EXPECT_EQ(n.s.set_return_cluster_csv(n.call.get(), nullptr), 0);
  EXPECT_EQ(n.cluster_text(), "");
  EXPECT_EQ(boxes.count(), 1u);
}

TEST(ScriptCluster, CsvRecordsAsATable) {
  struct row {
    int rows, columns;
    const char* text;
    const char* keys;
    std::string expected;
  } rows[] = {
      {0, 0, "a,b\r\nc,d,e\r\n", nullptr,
       std::string(TABLE_2_BY_3) + "{Row: 0;\r0:\"a\",\r1:\"b\"}\r{Row: 1;\r0:\"c\",\r1:\"d\",\r2:\"e\"}\r"},
      // Counts as given: the header, keys included, stays as written.
      {2, 3, "a,b\nc,d,e", "k1,k2,k3",
       "Axes: 2; Rows:        2; Columns:        3; Layers: 0; Keys: k1,k2,k3;\r"
       "{Row: 0;\r0:\"a\",\r1:\"b\"}\r{Row: 1;\r0:\"c\",\r1:\"d\",\r2:\"e\"}\r"},
      // Counts that differ are written over the header, the keys part stays.
      {9, 9, "x", "k",
       "Axes: 2; Rows:        1; Columns:        1; Layers: 0; Keys: k;\r{Row: 0;\r0:\"x\"}\r"},
      {0, 0, "", nullptr, "Axes: 2; Rows:        0; Columns:        0; Layers: 0;\r{Row: 0;\r"},
  };
  for (const row& r : rows) {
    call_fixture f;
    EXPECT_EQ(f.s.set_return_cluster_csv(f.call.get(), r.rows, r.columns, r.text, r.keys, 0, 0), 0) << r.text;
    EXPECT_EQ(f.cluster_text(), r.expected) << r.text;
  }
}
