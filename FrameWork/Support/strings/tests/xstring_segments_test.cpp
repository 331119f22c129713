// Positional editing in the three character widths.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring.h"

namespace {

// Both deletions run over the same rows, each on its own buffer, because they treat a refused
// range differently. delete_segment answers ERROR_RANGE for an overrun, a negative position or a
// zero count, while delete_string_section answers 0 in those rows and merely leaves the text as it
// was.
TEST(XStringSegments, DeleteSegmentAndSection) {
  struct row {
    int position, count, segment_result;
    const char* after_segment;
    const char* after_section;
  };
  const row rows[] = {
      {2, 2, 0, "abef", "abef"},
      {2, 5, ERROR_RANGE, "abcdef", "abcdef"},  // overrun: nothing changes either way
      {-1, 1, ERROR_RANGE, "abcdef", "abcdef"},
      {0, 0, ERROR_RANGE, "abcdef", "abcdef"},
      {4, 2, 0, "abcd", "abcd"},
  };
  for (const row& r : rows) {
    char segment[16] = "abcdef";
    char section[16] = "abcdef";
    EXPECT_EQ(xString::delete_segment(segment, r.position, r.count), r.segment_result) << r.position << "," << r.count;
    EXPECT_STREQ(segment, r.after_segment);
    EXPECT_EQ(xString::delete_string_section(section, r.position, r.count), 0);
    EXPECT_STREQ(section, r.after_section);
  }
  char16_t wide[8] = u"abcdef";
  EXPECT_EQ(xString::delete_segment(wide, 2, 2), 0);
  EXPECT_EQ(std::u16string(wide), u"abef");
}

TEST(XStringSegments, InsertTextAndGaps) {
  char text[16] = "abc";
  // The length itself, 3, is the last position accepted and appends. Position 4 would leave a hole
  // after the terminator, so it is refused and the text stays unchanged.
  EXPECT_EQ(xString::insert_string(text, "XY", 4), ERROR_SOFT);
  EXPECT_STREQ(text, "abc");
  EXPECT_EQ(xString::insert_string(text, "XY", 3), 0);
  EXPECT_STREQ(text, "abcXY");

  char gap[16] = "abc";
  // Opening two places at 1 moves "bc" and the terminator from 1 to 3, and nothing clears the
  // places left behind.
  EXPECT_EQ(xString::insert_string(gap, 1, 2), 0);
  EXPECT_STREQ(gap, "abcbc");  // the gap still holds the old characters
  char end[16] = "abcQQQ";
  end[3] = 0;
  EXPECT_EQ(xString::insert_string(end, 3, 2), 0);
  EXPECT_EQ(std::memcmp(end, "abc\0\0\0", 6), 0);  // count + 1 bytes zeroed at the end
  // The text still has length 3 after the gap at its end, so position 4 is past it.
  EXPECT_EQ(xString::insert_string(end, 4, 1), ERROR_SOFT);

  char16_t wide[16] = u"abc";
  EXPECT_EQ(xString::insert_string(wide, u"XY", 1), 0);
  EXPECT_EQ(std::u16string(wide), u"aXYbc");
  uint32_t quads[8] = {'a', 'b', 'c', 0};
  // The terminator moves along with the tail: b goes from 1 to 3, c to 4 and the closing 0 to 5.
  EXPECT_EQ(xString::insert_string(quads, 1, 2), 0);
  EXPECT_EQ(quads[3], 'b');
  EXPECT_EQ(quads[5], 0u);
}

TEST(XStringSegments, LayerStaysWithinTheText) {
  char text[16] = "abcdef";
  EXPECT_EQ(xString::layer_string(text, 2, "XY"), 0);
  EXPECT_STREQ(text, "abXYef");
  // An overlay past the end would leave the text without its terminator.
  EXPECT_EQ(xString::layer_string(text, 5, "XY"), ERROR_RANGE);
  // Two characters at 5 would end at 7, beyond the length of 6, and the refusal comes before a
  // character is written.
  EXPECT_STREQ(text, "abXYef");
  char16_t wide[8] = u"abc";
  EXPECT_EQ(xString::layer_string(wide, 0, u"Z"), 0);
  EXPECT_EQ(std::u16string(wide), u"Zbc");
}

}  // namespace
