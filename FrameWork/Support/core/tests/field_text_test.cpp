// Copying texts into fixed-size fields: cut to the field, always ended.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/field_text.h"

namespace {

// Each text is copied to the start of a larger marked array, which shows both the cut and any byte
// written past the given size.
TEST(FieldText, CutsToTheFieldAndEnds) {
  struct row {
    const char* text;
    size_t size;
    const char* kept;
  };
  // A size of 8 keeps seven characters and the end. Null gives an empty text, and a size of 1 has
  // room for the end alone.
  const row rows[] = {
      {"abc", 8, "abc"},     {"abcdefg", 8, "abcdefg"},  // fits with its end
      {"abcdefgh", 8, "abcdefg"}, {"abcdefghijk", 8, "abcdefg"},
      {"", 8, ""},           {nullptr, 8, ""},           {"abc", 1, ""},
  };
  for (const row& r : rows) {
    char field[16];
    std::memset(field, '#', sizeof field);
    support::copy_to_field(field, r.size, r.text);
    EXPECT_STREQ(field, r.kept) << (r.text ? r.text : "(null)") << " in " << r.size;
    for (size_t at = r.size; at < sizeof field; ++at) EXPECT_EQ(field[at], '#') << "written past the field at " << at;
  }
}

TEST(FieldText, ArrayFormAndFieldOfNoSize) {
  char field[4];
  // The size comes from the array type: 4 bytes, so three characters.
  support::copy_to_field(field, "abcdef");
  EXPECT_STREQ(field, "abc");
  char untouched = '#';
  // With size 0 not even the end is written.
  support::copy_to_field(&untouched, 0, "abc");
  EXPECT_EQ(untouched, '#');
}

}  // namespace
