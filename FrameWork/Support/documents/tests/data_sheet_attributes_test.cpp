// Attribute sets: reading, writing back, folding several cells' strings and
// layering an edited set over each.
#include "FrameWork/Support/documents/data_sheet_attributes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"

namespace {

// Returns the text up to its first null. The buffer starts out zeroed, so a call that stores
// nothing reads as an empty string. The call's own code goes to result when the caller asks for
// it.
std::string write(ds_attributes& set, int* result = nullptr) {
  std::vector<char> buffer(4096);
  int r = set.get_attribute_string(buffer.data(), static_cast<int>(buffer.size()));
  if (result != nullptr) *result = r;
  return buffer.data();
}

// Writing back normalizes: filled fields come out quoted and empty ones after the last filled
// field are dropped, so a,b gains quotes but no trailing commas. A set with no filled field is the
// exception, giving nine bare commas and ERROR_EOD. Input past the tenth field is ignored, as the
// row with twelve numbers shows.
TEST(DsAttributes, ReadAndWriteBack) {
  const struct {
    const char* text;
    const char* field0;
    const char* field1;
    int result;
    const char* written;
  } cases[] = {
      {"", "", "", ERROR_EOD, ",,,,,,,,,"},
      {nullptr, "", "", ERROR_EOD, ",,,,,,,,,"},
      {"a,b", "a", "b", 0, "\"a\",\"b\""},
      {"\"x, \"\"y\"\"\",b", "x, \"y\"", "b", 0, "\"x, \"\"y\"\"\",\"b\""},
      {",,\"Total\"", "", "", 0, ",,\"Total\""},
      {"1,2,3,4,5,6,7,8,9,10,11,12", "1", "2", 0, "\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\""},
      {"  \"line\r\nbreak\"", "line\r\nbreak", "", 0, "\"line\r\nbreak\""},
  };
  for (const auto& c : cases) {
    ds_attributes set;
    EXPECT_EQ(set.set_attribute_string(c.text), 0);
    EXPECT_STREQ(set.get_string(set.field_offset(0)), c.field0);
    EXPECT_STREQ(set.get_string(set.field_offset(1)), c.field1);
    int result = 0;
    EXPECT_EQ(write(set, &result), c.written) << (c.text ? c.text : "(null)");
    EXPECT_EQ(result, c.result);
    // Loading a string does not count as an edit; only set_field raises the mark, as the next test
    // shows.
    EXPECT_EQ(set.is_changed(), 0);
  }
}

// Valid field numbers are 0 to 9. A refused number must leave the set unmarked, which is why
// is_changed is read before the first good call.
TEST(DsAttributes, FieldNumbersAreChecked) {
  ds_attributes set;
  EXPECT_EQ(set.set_field(10, "x"), ERROR_PARAMETER);
  EXPECT_EQ(set.set_field(-1, "x"), ERROR_PARAMETER);
  EXPECT_EQ(set.is_changed(), 0);
  EXPECT_EQ(set.set_field(9, "e"), 0);
  EXPECT_EQ(set.is_changed(), 1);
  EXPECT_STREQ(ds_attributes::field_key(2), "Name");
  EXPECT_EQ(ds_attributes::field_key(10), nullptr);
}

TEST(DsAttributes, FoldAndLayer) {
  ds_attributes set;
  EXPECT_EQ(set.fold_in_attribute_string("a"), ERROR_CONDITION);  // no pool yet
  set.set_attribute_string("a,c");
  // Field 0 agrees in both strings and stays a; field 1 is c against b, so it becomes the mixed
  // marker.
  set.fold_in_attribute_string("a,b");
  EXPECT_STREQ(set.get_string(set.field_offset(0)), "a");
  EXPECT_STREQ(set.get_string(set.field_offset(1)), "(mixed)");
  ds_attributes cell;
  cell.set_attribute_string("q,r");
  // Field 0 of the set replaces q with a, while its mixed field 1 leaves the cell's r alone.
  EXPECT_EQ(cell.layer_attributes(&set), 0);
  EXPECT_EQ(write(cell), "\"a\",\"r\"");

  // Fewer fields folded in make the later non-empty fields mixed; an equal
  // string changes nothing.
  ds_attributes three;
  three.set_attribute_string("a,b,c");
  three.fold_in_attribute_string("a,b,c");
  EXPECT_EQ(write(three), "\"a\",\"b\",\"c\"");
  three.fold_in_attribute_string("a");
  // Comparing offsets tells the marker itself from a field whose text merely reads the same. Field
  // 3 was empty on both sides, so it stays unmixed.
  EXPECT_EQ(three.field_offset(1), three.get_mixed_offset());
  EXPECT_EQ(three.field_offset(2), three.get_mixed_offset());
  EXPECT_NE(three.field_offset(3), three.get_mixed_offset());

  // A set made only with set_field has its unset fields mixed: layering it
  // changes only the fields it was given.
  ds_attributes edits;
  edits.set_field(3, "described");
  ds_attributes target;
  target.set_attribute_string("keep,me");
  target.layer_attributes(&edits);
  // Field 2 is empty but a filled field follows it, so its place is kept by the two commas.
  EXPECT_EQ(write(target), "\"keep\",\"me\",,\"described\"");
}

TEST(DsAttributes, OverlongFieldIsDropped) {
  std::string big = "\"" + std::string(DS_ATTRIBUTE_FIELD_LIMIT + 5, 'x') + "\",next";
  ds_attributes set;
  // The overlong field comes out empty, yet the call still returns 0.
  EXPECT_EQ(set.set_attribute_string(big.c_str()), 0);
  EXPECT_STREQ(set.get_string(set.field_offset(0)), "");
}

TEST(DsAttributes, WriteCsvField) {
  char buffer[64];
  int at = 0;
  buffer[0] = 0;
  // The last argument asks for a comma before the field, and the position carries over from call
  // to call: 6 characters for the first field with its doubled quote, 1 for the bare comma of the
  // empty one and 4 for the last make 11.
  ds_attributes::write_csv_field("a\"b", buffer, &at, 0);
  ds_attributes::write_csv_field("", buffer, &at, 1);
  ds_attributes::write_csv_field("c", buffer, &at, 1);
  EXPECT_STREQ(buffer, "\"a\"\"b\",,\"c\"");
  EXPECT_EQ(at, 11);
}

}  // namespace
