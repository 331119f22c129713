// The array functions of the scripts: key names of axes, key-name lists,
// sizes and depths, key listings, and arrays as cluster text and back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FrameWork/Support/fn_general/tests/script_functions_array_fixture.h"

namespace {

// When a list of names fails, the number of names added before the failure is put into the low
// bits of the code, so KEY_SYNTAX | 2 means that two names were taken and the third was refused.
constexpr uint32_t KEY_SYNTAX = 0x84000000u;
constexpr uint32_t END_OF_DATA = 0x81000000u;
const char* const SYNTAX_TEXT = "Check syntax of key name";

std::string repeat(char c, int count) { return std::string(static_cast<size_t>(count), c); }

// The text decides how it is split: one with line ends has one name a line, otherwise commas
// separate fields, otherwise white space separates words. In fields a doubled quote inside quotes
// stands for one quote. A name of 79 characters is accepted and one of 80 is a syntax error, while
// far longer words or fields give 0x83000000 plus the count and no message.
TEST(ScriptArrayKeyNames, ListsSplitByLinesFieldsOrWhiteSpace) {
  struct row {
    std::string text;
    uint32_t result;
    std::string last_text;
    std::vector<std::string> keys;
  } rows[] = {
      {"a,b,\"say \"\"hi\"\"\"", 3, "", {"a", "b", "say \"hi\""}},
      {"one\rtwo words \t\r", 2, "", {"one", "two words"}},  // a CR: one name a line, its end trimmed
      {"  lead\r", KEY_SYNTAX, SYNTAX_TEXT, {}},                // but not its start
      {"x\r\ny\rz\fw", 4, "", {"x", "y", "z", "w"}},  // the last line needs no line end
      {"x\r\n\r\ny", KEY_SYNTAX | 1, SYNTAX_TEXT, {"x"}},  // an empty line stops the list
      {"x , y", KEY_SYNTAX, SYNTAX_TEXT, {}},  // "x " ends in a blank
      {"x,y,", KEY_SYNTAX | 2, SYNTAX_TEXT, {"x", "y"}},  // the empty field after the comma
      {"a b " + repeat('k', 80) + " c", KEY_SYNTAX | 2, SYNTAX_TEXT, {"a", "b"}},
      {"a b " + repeat('k', 79), 3, "", {"a", "b", repeat('k', 79)}},
      {"a b " + repeat('k', 1022), 0x83000002u, "", {"a", "b"}},  // an overlong word
      {"a," + repeat('f', 1023), 0x83000001u, "", {"a"}},         // an overlong field
      {"", END_OF_DATA, "", {}},
      {" \t \n ", END_OF_DATA, "", {}},
  };
  for (const row& r : rows) {
    array_fixture f;
    int entry = f.shaped("keys", VP_TYPE_INT, {0});
    f.astring(r.text);
    ASSERT_EQ(f.s.array_add_key_names(f.call.get()), 0) << r.text;
    EXPECT_EQ(f.code(), r.result) << r.text;
    // A result below 0x80000000 is a count of names and must leave no error; anything above is the
    // error itself, repeated as the last error.
    EXPECT_EQ(f.last_error(), r.result < 0x80000000u ? 0u : r.result) << r.text;
    EXPECT_EQ(f.last_text(), r.last_text) << r.text;
    for (size_t n = 0; n < r.keys.size(); ++n) EXPECT_EQ(f.key(entry, 0, static_cast<int>(n)), r.keys[n]) << r.text;
    // The names taken before a failure stay in the array, and the refused one may not leave an
    // empty position behind, so the depth equals the number of expected names.
    EXPECT_EQ(f.pool()->array_get_axis_depth(entry, 0), static_cast<int>(r.keys.size())) << r.text;
  }
}

// Blanks are allowed inside a name but not at either end, and a tab is refused even inside. The
// check and the adding function are run on the same rows so that they cannot drift apart.
TEST(ScriptArrayKeyNames, SingleKeysFollowTheKeyNameRules) {
  struct row {
    std::string key;
    bool valid;
  } rows[] = {
      {"plain", true},  {repeat('k', 79), true}, {repeat('k', 80), false}, {" lead", false},
      {"trail ", false}, {"tab\tinside", false}, {"", false},              {"with space", true},
  };
  for (const row& r : rows) {
    array_fixture f;
    f.astring(r.key);
    ASSERT_EQ(f.s.array_is_valid_key_name(f.call.get()), 0);
    EXPECT_EQ(f.result(), r.valid ? 1 : 0) << r.key;

    // A second fixture is used because the adding function wants the array before the key, while
    // the check takes the key alone.
    array_fixture g;
    int entry = g.shaped("a", VP_TYPE_INT, {0});
    g.astring(r.key);
    ASSERT_EQ(g.s.array_add_key_name(g.call.get()), 0);
    EXPECT_EQ(g.code(), r.valid ? 0u : KEY_SYNTAX) << r.key;
    EXPECT_EQ(g.last_text(), r.valid ? "" : SYNTAX_TEXT) << r.key;
    if (r.valid) {
      EXPECT_EQ(g.key(entry, 0, 0), r.key);
    }
  }
}

TEST(ScriptArrayKeyNames, FindingAndNamingPositions) {
  array_fixture f;
  int entry = f.shaped("a", VP_TYPE_INT, {0, 0});
  // Looking up a key that does not exist adds it, so these calls are made for their effect:
  // "first" gets position 0 and "second" position 1, both on axis 1, and axis 0 stays without
  // keys.
  f.pool()->array_key_get_index(entry, 1, "first");
  f.pool()->array_key_get_index(entry, 1, "second");
  // Builds the arguments anew: the array, then a key or a position, then the axis. A null pointer
  // or a negative axis leaves that argument out. It also clears the last error, so what is checked
  // after a call comes from that call.
  auto again = [&](int64_t* position, const char* key, int axis) {
    f.again();
    f.pass_array(entry, nullptr);
    if (key) f.astring(key);
    if (position) f.integer(*position);
    if (axis >= 0) f.integer(axis);
  };

  again(nullptr, "second", 1);
  ASSERT_EQ(f.s.array_find_key_name(f.call.get()), 0);
  EXPECT_EQ(f.result(), 1);
  again(nullptr, "second", -1);  // axis 0 has no keys
  ASSERT_EQ(f.s.array_find_key_name(f.call.get()), 0);
  EXPECT_EQ(f.result(), -1);
  EXPECT_EQ(f.last_error(), END_OF_DATA);
  again(nullptr, "first", 1);
  ASSERT_EQ(f.s.array_is_key_name(f.call.get()), 0);
  EXPECT_EQ(f.result(), 1);
  EXPECT_EQ(f.last_error(), 0u);  // the position found

  int64_t position = 1;
  again(&position, nullptr, 1);
  ASSERT_EQ(f.s.array_get_key_name(f.call.get()), 0);
  EXPECT_EQ(f.text(), "second");
  again(&position, nullptr, 1);
  ASSERT_EQ(f.s.array_has_key_name(f.call.get()), 0);
  EXPECT_EQ(f.result(), 1);
  // A position without a key is answered with its own number as text, so the caller gets something
  // printable; END_OF_DATA tells it from a key that happens to be called "5". A negative position
  // is treated the same way.
  position = 5;
  again(&position, nullptr, 1);
  ASSERT_EQ(f.s.array_get_key_name(f.call.get()), 0);
  EXPECT_EQ(f.text(), "5");
  EXPECT_EQ(f.last_error(), END_OF_DATA);
  position = -3;
  again(&position, nullptr, 1);
  ASSERT_EQ(f.s.array_get_key_name(f.call.get()), 0);
  EXPECT_EQ(f.text(), "-3");
  again(&position, nullptr, 1);
  ASSERT_EQ(f.s.array_has_key_name(f.call.get()), 0);
  EXPECT_EQ(f.result(), 0);
  // The position is required.
  again(nullptr, nullptr, -1);
  EXPECT_EQ(f.s.array_has_key_name(f.call.get()), SP_ERROR_MISSING);
}

TEST(ScriptArrayParameters, ArraysOnlyAndWithoutSubscripts) {
  array_fixture f;
  f.variable("n", VP_TYPE_INT);
  EXPECT_EQ(f.s.array_clear(f.call.get()), SP_ERROR_NOT_ARRAY);
  // The text contains the function name that the fixture writes into the call record, so the name
  // has to be put back whenever the record is cleared.
  EXPECT_EQ(f.extended(), "Parameter 1, ArrayTest.");

  array_fixture g;
  int entry = g.shaped("a", VP_TYPE_INT, {4});
  // Creating the array has already queued it as a whole, so the list is started again to pass it
  // with a subscript instead.
  g.again();
  g.with_subscripts(entry, {1});
  EXPECT_EQ(g.s.array_get_axis_size(g.call.get()), SP_ERROR_SUBSCRIPTED);

  array_fixture h;
  h.astring("not a variable");
  EXPECT_EQ(h.s.array_get_keys(h.call.get()), SP_ERROR_NOT_ARRAY);

  array_fixture extra;
  extra.shaped("a", VP_TYPE_INT, {4});
  // The function takes an array, a key and an axis; the last integer is one argument too many.
  extra.astring("k").integer(0).integer(1);
  EXPECT_EQ(extra.s.array_add_key_name(extra.call.get()), SP_ERROR_EXTRA);
}

TEST(ScriptArraySizes, AllocatedAndUsedPerAxisOrInAll) {
  // Without an axis the two functions differ: the size is the product of both axes, 10 * 20 = 200,
  // but the depth is that of axis 0. For the depth of the whole array -1 is passed. An axis that
  // does not exist gives -1 and the last error 0x87000000.
  struct row {
    bool used;
    int axis;  // -2: not given
    int64_t result;
    uint32_t last_error;
  } rows[] = {
      {false, -2, 200, 0}, {false, 0, 10, 0}, {false, 1, 20, 0}, {false, 2, -1, 0x87000000u},
      {true, -2, 3, 0},    {true, 1, 5, 0},   {true, -1, 15, 0}, {true, 3, -1, 0x87000000u},
  };
  for (const row& r : rows) {
    array_fixture f;
    int entry = f.shaped("grid", VP_TYPE_INT, {10, 20});
    // One element at {2, 4} makes the used depth 3 on axis 0 and 5 on axis 1, as depths count from
    // position 0; together that is 3 * 5 = 15.
    f.set(entry, {2, 4}, 7);
    if (r.axis != -2) f.integer(r.axis);
    ASSERT_EQ(r.used ? f.s.array_get_axis_depth(f.call.get()) : f.s.array_get_axis_size(f.call.get()), 0);
    EXPECT_EQ(f.result(), r.result) << r.used << " " << r.axis;
    EXPECT_EQ(f.last_error(), r.last_error) << r.used << " " << r.axis;
  }
  array_fixture f;
  f.shaped("grid", VP_TYPE_INT, {10, 20});
  ASSERT_EQ(f.s.array_get_allocated_size(f.call.get()), 0);
  // This size is in bytes, 4 for each of the 200 integers, whether they have been used or not.
  EXPECT_EQ(f.result(), 10 * 20 * 4);
}

TEST(ScriptArrayKeys, ListedQuotedInPositionOrder) {
  array_fixture f;
  int entry = f.shaped("a", VP_TYPE_INT, {0});
  f.pool()->array_key_get_index(entry, 0, "plain");
  // The value extends the axis to two positions, so the next new key gets position 2. The gap is
  // listed with an empty name, which keeps the numbers in step with the array.
  f.set(entry, {1}, 1);  // a position without a key
  f.pool()->array_key_get_index(entry, 0, "say \"hi\" \\ there");
  ASSERT_EQ(f.s.array_get_keys(f.call.get()), 0);
  EXPECT_EQ(f.cluster(), "0:\"plain\",\r1:\"\",\r2:\"say \\\"hi\\\" \\\\ there\"");

  array_fixture empty;
  empty.shaped("a", VP_TYPE_INT, {0});
  // An error is planted first so that the 0 checked below shows the call clearing it: an array
  // without keys gives an empty listing and is no failure.
  empty.s.set_last_error(5);
  ASSERT_EQ(empty.s.array_get_keys(empty.call.get()), 0);
  EXPECT_EQ(empty.cluster(), "");
  EXPECT_EQ(empty.last_error(), 0u);

  array_fixture range;
  range.shaped("a", VP_TYPE_INT, {0});
  // The array has just axis 0, so asking for the keys of axis 1 is out of range.
  range.integer(1);
  ASSERT_EQ(range.s.array_get_keys(range.call.get()), 0);
  EXPECT_EQ(range.last_error(), 0x87000000u);
}

TEST(ScriptArrayClear, EveryElementZero) {
  array_fixture f;
  int entry = f.shaped("a", VP_TYPE_INT, {0});
  f.set(entry, {3}, 9);
  ASSERT_EQ(f.s.array_clear(f.call.get()), 0);
  EXPECT_EQ(f.code(), 0u);
  // Starting from -1 makes sure that the 0 was really read from the array; if the read failed, the
  // variable would keep its value and the check would fail.
  int64_t value = -1;
  vp_subscript_s at{1, {}, 0, {3, 0, 0}};
  f.pool()->get_value(entry, &at, &value);
  EXPECT_EQ(value, 0);
}

TEST(ScriptArrayToCluster, OneAxisHeaderFileAndFailures) {
  array_fixture f;
  int entry = f.shaped("a", VP_TYPE_INT, {0});
  for (int n = 0; n < 4; ++n) f.set(entry, {n}, n * 10);
  f.again();
  f.pass_array(entry, nullptr);
  // An empty path means that the text is returned as the result.
  f.astring("").integer(1);  // integers in decimal
  ASSERT_EQ(f.s.array_to_cluster(f.call.get()), 0);
  EXPECT_EQ(f.text(), "Axes: 1; Items: 4;\r0:0,\r1:10,\r2:20,\r3:30");

  std::string path = ::testing::TempDir() + "array_to_cluster.txt";
  f.again();
  f.pass_array(entry, nullptr);
  f.astring(path);
  ASSERT_EQ(f.s.array_to_cluster(f.call.get()), 0);
  // With a path the listing goes to the file and the result stays empty, so the last error is what
  // tells success from failure.
  EXPECT_EQ(f.text(), "");
  EXPECT_EQ(f.last_error(), 0u);
  // The header is 19 characters long, counting its closing carriage return; the file is read in
  // binary mode so that this character arrives unchanged.
  EXPECT_EQ(array_fixture::read_file(path).substr(0, 19), "Axes: 1; Items: 4;\r");
  std::remove(path.c_str());

  f.again();
  f.pass_array(entry, nullptr);
  f.astring(::testing::TempDir() + "no such folder/x.txt");
  ASSERT_EQ(f.s.array_to_cluster(f.call.get()), 0);
  // The call itself still returns 0. The code comes from the failed file access, so it is merely
  // required to be negative.
  EXPECT_LT(f.s.last_error_code, 0);

  // Other array functions fail the call when given a scalar; this one returns 0 and reports
  // through the last error with an empty text.
  array_fixture scalar;
  scalar.variable("n", VP_TYPE_INT);
  ASSERT_EQ(scalar.s.array_to_cluster(scalar.call.get()), 0);
  EXPECT_EQ(scalar.last_error(), 0x80001053u);
  EXPECT_EQ(scalar.text(), "");
}

TEST(ScriptArrayClusterToArray, TextFileOrFailure) {
  std::string empty_file = ::testing::TempDir() + "cluster_empty.txt";
  std::fclose(std::fopen(empty_file.c_str(), "wb"));
  std::string good_file = ::testing::TempDir() + "cluster_good.txt";
  FILE* out = std::fopen(good_file.c_str(), "wb");
  std::fputs("Axes: 1; Items: 1;\r0:\"from file\"\r\n", out);
  std::fclose(out);
  // The source is either cluster text or the path of a file holding it. White space at the end of
  // a text passed directly is dropped, but the contents of a file are kept to the last line end. A
  // source with nothing in it and an empty file share one code and differ in the message.
  struct row {
    std::string source;
    std::string cluster;
    uint32_t last_error;  // 1: some failure of the file read
    std::string last_text;
  } rows[] = {
      {"Axes: 1; Items: 1;\r0:5\r\n \t", "Axes: 1; Items: 1;\r0:5", 0, ""},
      {good_file, "Axes: 1; Items: 1;\r0:\"from file\"\r\n", 0, ""},  // the whole file
      {" \r\n\b", "", END_OF_DATA, "No source data."},
      {::testing::TempDir() + "missing cluster.txt", "", 1, "Treating as file. Error loading file."},
      {empty_file, "", END_OF_DATA, "No source data in file."},
      {"Rows: 1\r0:5", "", KEY_SYNTAX, "Syntax error in cluster data."},
  };
  for (const row& r : rows) {
    array_fixture f;
    f.astring(r.source);
    ASSERT_EQ(f.s.cluster_to_array(f.call.get()), 0) << r.source;
    // The result type is cluster on failure too, so a script gets an empty cluster and not a value
    // of another type.
    EXPECT_EQ(f.call->result.result_type, static_cast<uint32_t>(VP_BASE_CLUSTER));
    EXPECT_EQ(f.cluster(), r.cluster) << r.source;
    // The value 1 in a row is a marker and not a code to compare: the failed file read must leave
    // some negative code.
    if (r.last_error == 1)
      EXPECT_LT(f.s.last_error_code, 0) << r.source;
    else
      EXPECT_EQ(f.last_error(), r.last_error) << r.source;
    EXPECT_EQ(f.last_text(), r.last_text) << r.source;
  }
  std::remove(empty_file.c_str());
  std::remove(good_file.c_str());
}

}  // namespace
