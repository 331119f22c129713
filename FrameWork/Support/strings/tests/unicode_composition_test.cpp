// Canonical composition of a letter and a mark, and the marks that spacing
// accents stand for: the generated tables answer both ways round.
#include <gtest/gtest.h>

#include "FrameWork/Support/strings/unicode_composition.h"

namespace {

TEST(UnicodeComposition, PairsComposeIntoTheirLetter) {
  const struct {
    char16_t base, mark, composed;
  } cases[] = {
      {u'e', 0x0301, 0x00E9},     // é
      {u'O', 0x0308, 0x00D6},     // Ö
      {u'n', 0x0301, 0x0144},     // ń, Latin Extended-A
      {0x00EA, 0x0301, 0x1EBF},   // ê and an acute: ế, a second mark
      {0x03B1, 0x0301, 0x03AC},   // Greek ά
      {0x0438, 0x0306, 0x0439},   // Cyrillic й
      {u'q', 0x0308, 0},          // no such letter
      {u'e', u'e', 0},            // not a mark
      {0x0131, 0x0302, 0},        // the dotless i has none of its own
  };
  for (const auto& c : cases)
    EXPECT_EQ(unicode::compose_pair(c.base, c.mark), c.composed) << std::hex << int(c.base) << " " << int(c.mark);
}

TEST(UnicodeComposition, TheTableIsSortedForItsSearch) {
  for (int n = 1; n < unicode::tables::composition_count; ++n) {
    const auto& a = unicode::tables::compositions[n - 1];
    const auto& b = unicode::tables::compositions[n];
    ASSERT_TRUE(a.base < b.base || (a.base == b.base && a.mark < b.mark)) << n;
  }
  for (int n = 1; n < unicode::tables::accent_mark_count; ++n)
    ASSERT_LT(unicode::tables::accent_marks[n - 1].accent, unicode::tables::accent_marks[n].accent) << n;
}

TEST(UnicodeComposition, AccentsStandForMarks) {
  const struct {
    char16_t unit, mark;
  } cases[] = {
      {0x00A8, 0x0308}, {0x00B4, 0x0301}, {0x02C6, 0x0302}, {u'^', 0x0302}, {u'`', 0x0300},
      {0x02C7, 0x030C}, {0x00B8, 0x0327}, {0x0301, 0x0301},  // a combining mark is itself
      {u'a', 0},        {u'.', 0},
  };
  for (const auto& c : cases) EXPECT_EQ(unicode::accent_mark(c.unit), c.mark) << std::hex << int(c.unit);
}

}  // namespace
