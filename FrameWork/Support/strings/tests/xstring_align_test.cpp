// Extracting pieces and aligning lines: the alignment types and number
// alignment on their examples, position entries, and the buffer bounds.
#include "FrameWork/Support/strings/xstring_align.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

TEST(XStringExtract, PiecesWithinTheText) {
  struct Case {
    const char* text;
    int start, end, size, result;
    const char* out;
  } cases[] = {
      {"abcdef", 1, 4, 16, 3, "bcd"},
      {"abcdef", 4, 1, 16, 0, ""},
      {"abcdef", 4, 99, 16, 2, "ef"},  // stops at the NUL
      {"abcdef", 6, 8, 16, 0, ""},
      {"abcdef", 7, 9, 16, ERROR_RANGE, ""},
      {"abcdef", -1, 3, 16, ERROR_RANGE, ""},
      {"abcdef", 0, 6, 4, ERROR_OVERFLOW, "abc"},  // the size bounds the piece
      {"abcdef", 0, 6, 0, ERROR_PARAMETER, "junk"},
  };
  for (const Case& c : cases) {
    char out[16] = "junk";
    EXPECT_EQ(xString::extract_string(c.text, out, c.start, c.end, c.size), c.result) << c.start << "," << c.end;
    EXPECT_STREQ(out, c.out);
  }
  char16_t wide[8];
  EXPECT_EQ(xString::extract_string(u"\u00E9t\u00E9!", wide, 1, 3, 8), 2);
  EXPECT_EQ(std::u16string(wide), u"t\u00E9");
  EXPECT_EQ(xString::extract_string(u"abcdef", wide, 0, 6, 3), ERROR_OVERFLOW);
  EXPECT_EQ(std::u16string(wide), u"ab");
}

// A line in a zero-filled buffer, aligned between two columns.
std::string aligned(const char* text, int start, int end, int type, int size = 32, int* result = nullptr) {
  char line[64] = {};
  strcpy(line, text);
  int r = xString::align_string(start, end, type, line, nullptr, size);
  if (result) *result = r;
  return std::string(line, 20).substr(0, std::string(line, 20).find_last_not_of('\0') + 1);
}

TEST(XStringAlign, PlainTypes) {
  struct Case {
    const char* text;
    int start, end, type;
    const char* expected;
  } cases[] = {
      {"ab  cd", 0, 10, QUAD_LEFT, "ab cd     "},
      {"ab  cd", 0, 10, QUAD_NONE, "ab cd     "},
      {"ab  cd", 0, 10, QUAD_RIGHT, "     ab cd"},
      {"ab  cd", 0, 10, QUAD_CENTER, "  ab cd   "},
      {"ab  cd", 0, 10, QUAD_JUSTIFY, "ab      cd"},
      {"a b c d", 0, 10, QUAD_JUSTIFY, "a  b  c  d"},
      {"a b c", 0, 10, QUAD_JUSTIFY, "a    b   c"},  // the leftmost gap takes the remainder
      {"abcd", 0, 10, QUAD_JUSTIFY, "abcd      "},    // no gap: as left
      {"a\t\tb", 0, 10, QUAD_JUSTIFY, "a\tb       "},  // a TAB gap takes no spaces; no old character stays
      {"  ab ", 0, 6, QUAD_RIGHT, "    ab"},
      {"xx  ab", 2, 8, QUAD_RIGHT, "xx    ab"},
      {"abcdefghijkl", 0, 10, QUAD_RIGHT, "abcdefghijkl"},  // no room: unchanged
  };
  for (const Case& c : cases) EXPECT_EQ(aligned(c.text, c.start, c.end, c.type), c.expected) << c.text << " " << c.type;
}

TEST(XStringAlign, Numbers) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"-----", "----------"},
      {"--", "        --"},
      {"$1,234", "$    1,234"},
      {"1 234", "      1234"},
      {"-5", "        -5"},
      {"(15)", "       (15)"},
      {"15%", "        15%"},
      {"15 (a)", "        15(a)"},
      {"===", "=========="},
      {"\x80" "12", "\x80" "       12"},
  };
  for (const Case& c : cases) EXPECT_EQ(aligned(c.text, 0, 10, QUAD_ALIGN), c.expected) << c.text;
}

TEST(XStringAlign, PositionsMoveWithTheirCharacters) {
  char line[16] = "a b";
  uint32_t positions[16] = {1, 2, 3};
  EXPECT_EQ(xString::align_string(0, 5, QUAD_RIGHT, line, positions, sizeof line), 0);
  EXPECT_EQ(std::string(line), "  a b");
  const uint32_t expected[] = {xString::ALIGN_INSERTED, xString::ALIGN_INSERTED, 1, 2, 3};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(positions[i], expected[i]) << i;
}

// Lines of every length around and far past what a line of ordinary width
// takes: each word and its position entry arrive in order, the gaps of a
// justified line differ by at most one with the wider ones first, and the
// aligned text ends exactly at the end column.
TEST(XStringAlign, LongLinesKeepEveryCharacterAndEntry) {
  const int lengths[] = {9, 300, 318, 319, 320, 321, 322, 641, 700, 2000, 5001};
  const int types[] = {QUAD_LEFT, QUAD_RIGHT, QUAD_CENTER, QUAD_JUSTIFY};
  for (int length : lengths) {
    // Words with single and double blanks; the double ones collapse.
    std::string text;
    for (int i = 0; static_cast<int>(text.size()) < length; ++i) text += (i % 3 == 0 ? "ab  " : "c ");
    text.resize(static_cast<size_t>(length));
    if (text.back() == ' ') text.back() = 'z';
    if (text[text.size() - 2] == ' ' && text[text.size() - 3] == ' ') text[text.size() - 2] = 'y';
    std::string collapsed;
    for (char c : text)
      if (c != ' ' || collapsed.back() != ' ') collapsed += c;
    const int words = static_cast<int>(std::count(collapsed.begin(), collapsed.end(), ' ')) + 1;
    const int shorter = length - static_cast<int>(collapsed.size());
    for (int type : types) {
      for (int extra : {1, words - 1, 3 * words + 2}) {
        const int end = length + extra;
        std::vector<char> line(static_cast<size_t>(end) + 8, 0);
        std::vector<uint32_t> positions(line.size(), 0);
        std::memcpy(line.data(), text.data(), text.size());
        for (int i = 0; i < length; ++i) positions[static_cast<size_t>(i)] = static_cast<uint32_t>(i + 1);
        ASSERT_EQ(xString::align_string(0, end, type, line.data(), positions.data(), static_cast<int>(line.size())), 0);
        const std::string out(line.data(), static_cast<size_t>(end));
        EXPECT_EQ(line[static_cast<size_t>(end)], 0) << length << " " << type;
        // Characters in order, each entry naming the column it came from,
        // the inserted blanks marked.
        std::string kept;
        uint32_t last = 0;
        for (int i = 0; i < end; ++i) {
          const uint32_t entry = positions[static_cast<size_t>(i)];
          if (entry == xString::ALIGN_INSERTED) {
            EXPECT_EQ(out[static_cast<size_t>(i)], ' ') << length << " " << type << " at " << i;
            continue;
          }
          ASSERT_GT(entry, last) << length << " " << type << " at " << i;
          ASSERT_LE(entry, static_cast<uint32_t>(length));
          EXPECT_EQ(text[entry - 1], out[static_cast<size_t>(i)]) << length << " " << type << " at " << i;
          last = entry;
          kept += out[static_cast<size_t>(i)];
        }
        EXPECT_EQ(kept, collapsed) << length << " " << type;
        if (type != QUAD_JUSTIFY) continue;
        // The gaps: runs of blanks between words.
        std::vector<int> gaps;
        for (size_t i = 0; i < out.size();) {
          if (out[i] != ' ') {
            ++i;
            continue;
          }
          size_t j = i;
          while (j < out.size() && out[j] == ' ') ++j;
          gaps.push_back(static_cast<int>(j - i));
          i = j;
        }
        ASSERT_EQ(static_cast<int>(gaps.size()), words - 1) << length;
        EXPECT_NE(out.back(), ' ') << length;
        const int q = 1 + (extra + shorter) / (words - 1), r = (extra + shorter) % (words - 1);
        for (int g = 0; g < words - 1; ++g)
          EXPECT_EQ(gaps[static_cast<size_t>(g)], q + (g < r ? 1 : 0)) << length << " gap " << g;
      }
    }
  }
}

TEST(XStringAlign, NeverWritesPastTheBuffer) {
  struct Case {
    const char* text;
    int end, type, size, result;
    const char* expected;
  } cases[] = {
      {"ab", 10, QUAD_RIGHT, 11, 0, "        ab"},
      {"ab", 10, QUAD_RIGHT, 10, ERROR_OVERFLOW, "ab"},  // the last byte stays for a terminator
      {"ab", 1000000, QUAD_LEFT, 11, ERROR_OVERFLOW, "ab"},
      {"(15)", 10, QUAD_ALIGN, 11, ERROR_OVERFLOW, "(15)"},  // the parenthesis would land on byte 10
      {"(15)", 10, QUAD_ALIGN, 12, 0, "       (15)"},
  };
  for (const Case& c : cases) {
    int result = 0;
    EXPECT_EQ(aligned(c.text, 0, c.end, c.type, c.size, &result), c.expected) << c.text << " " << c.size;
    EXPECT_EQ(result, c.result) << c.text << " " << c.size;
  }
  // A buffer without a NUL inside its size is read only up to the size.
  char full[4] = {'a', ' ', ' ', 'x'};
  EXPECT_EQ(xString::align_string(0, 3, QUAD_RIGHT, full, nullptr, 4), 0);
  EXPECT_EQ(std::string(full, 4), "  ax");
  EXPECT_EQ(xString::align_string(-1, 3, QUAD_LEFT, full, nullptr, 4), ERROR_RANGE);
  EXPECT_EQ(xString::align_string(0, 3, QUAD_LEFT, nullptr, nullptr, 4), ERROR_PARAMETER);
}

}  // namespace

namespace {

TEST(XStringAlignBuffer, LinesAlignedAndSeparatedByCarriageReturns) {
  struct row {
    int indent, width, type;
    const char* text;
    const char* expected;
  };
  const row rows[] = {
      {0, 6, QUAD_RIGHT, "ab\r\ncd", "    ab\r    cd"},
      {2, 8, QUAD_LEFT, "ab  cd", "  ab cd"},
      {0, 8, QUAD_JUSTIFY, "a b c\r\nlonger than width", "a   b  c\rlonger  than width"},  // leftmost gap takes the remainder; a long line is aligned only up to the width
      {0, 6, QUAD_CENTER, "ab\r\rcd", "  ab\r\r  cd"},  // the empty line keeps its line end
  };
  for (const row& r : rows) {
    char text[128] = {0};
    std::strcpy(text, r.text);
    EXPECT_EQ(xString::align_buffer(r.indent, r.width, r.type, text, nullptr, nullptr, nullptr), 0) << r.text;
    EXPECT_STREQ(text, r.expected) << r.text;
  }
}

TEST(XStringAlignBuffer, IntoBlocksWithPositions) {
  char text[] = "ab";
  uint32_t positions[] = {7, 8, 0};
  mem_acd_s text_block{};
  mem_acd_s position_block{};
  ASSERT_EQ(xString::align_buffer(1, 4, QUAD_RIGHT, text, positions, &text_block, &position_block), 0);
  EXPECT_STREQ(static_cast<char*>(text_block.pointer), "  ab");
  const uint32_t* entries = static_cast<uint32_t*>(position_block.pointer);
  EXPECT_EQ(entries[0], xString::ALIGN_INSERTED);
  EXPECT_EQ(entries[1], xString::ALIGN_INSERTED);
  EXPECT_EQ(entries[2], 7u);
  EXPECT_EQ(entries[3], 8u);
  EXPECT_STREQ(text, "ab");  // the caller's text stays as it was
  mem::release(&text_block);
  mem::release(&position_block);

  EXPECT_EQ(xString::align_buffer(5, 4, QUAD_LEFT, text, nullptr, nullptr, nullptr), ERROR_PARAMETER);
  EXPECT_EQ(xString::align_buffer(0, 0x7FFFFFFF, QUAD_LEFT, text, nullptr, nullptr, nullptr), ERROR_PARAMETER);
  EXPECT_EQ(xString::align_buffer(0, 4, QUAD_LEFT, nullptr, nullptr, nullptr, nullptr), ERROR_PARAMETER);
}

}  // namespace
