// Work buffers: lending and return of recycled blocks, and the tab tools.
#include "FrameWork/Support/core/work_buffers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"

namespace {

// Widens each char to one 16-bit unit without decoding, so it suits ASCII text only.
std::u16string wide(const char* text) { return std::u16string(text, text + strlen(text)); }

}  // namespace

TEST(WorkBuffers, NestedBuffersHoldDifferentBlocksAndReuseThem) {
  char* first_block;
  {
    // The inner buffer is destroyed first and the outer one last. The next buffer gets the outer's
    // block, so the block returned most recently is lent first.
    text_buffer outer;
    text_buffer inner;
    ASSERT_NE(outer.text, nullptr);
    ASSERT_NE(inner.text, nullptr);
    EXPECT_NE(outer.text, inner.text);
    EXPECT_EQ(outer.text[0], 0);
    strcpy(outer.text, "left behind");
    // Kept only to compare addresses. Once the scope ends the block is no longer on loan, and this
    // pointer must not be used to write to it.
    first_block = outer.text;
  }
  text_buffer again;
  EXPECT_EQ(again.text, first_block);
  EXPECT_EQ(again.text[0], 0);
  EXPECT_STREQ(again.text + 1, "eft behind");  // a reused block is cleared at its first character only
  // The cached position belongs to the earlier text, so it has to start afresh even though the
  // block is reused; -1 stands for no line cached.
  EXPECT_EQ(again.cached_line, -1);
  EXPECT_EQ(again.cached_length, 0);
}

TEST(WorkBuffers, LineBufferTakesItsOwnTextAndAttributeBlocks) {
  text_buffer text;
  line_buffer line;
  ASSERT_NE(line.text, nullptr);
  ASSERT_NE(line.attributes, nullptr);
  EXPECT_NE(line.text, text.text);
  EXPECT_NE(line.slot, line.attribute_slot);
  EXPECT_EQ(line.attributes[0], 0u);
  // Index 1048575 is the last of 1048576 entries. At four bytes per attribute, this block must be
  // four times as large as the text's.
  line.attributes[1048575] = 7;  // one attribute word per character of a 1 MB text
  line_unicode wide_line;
  ASSERT_NE(wide_line.text, nullptr);
  ASSERT_NE(wide_line.attributes, nullptr);
  wide_line.text[1048575] = u'z';
}

TEST(WorkBuffers, EveryKindLendsAnEmptyBlockOfItsSize) {
  small_buffer small;
  big_buffer big;
  super_buffer super;
  mega_buffer mega;
  text_unicode unicode;
  char* blocks[] = {small.text, big.text, super.text, mega.text};
  int sizes[] = {SMALL_BUFFER_SIZE, BIG_BUFFER_SIZE, SUPER_BUFFER_SIZE, MEGA_BUFFER_SIZE};
  for (int n = 0; n < 4; n++) {
    ASSERT_NE(blocks[n], nullptr);
    EXPECT_EQ(blocks[n][0], 0);
    // Writes the last byte of the block, so a block shorter than its constant would be overrun.
    blocks[n][sizes[n] - 1] = 'e';
  }
  ASSERT_NE(unicode.text, nullptr);
  unicode[TEXT_UNICODE_CHARS - 1] = u'e';
  EXPECT_EQ(static_cast<wchar16*>(unicode)[0], 0);
  // Unlike lending, clear() wipes the whole block: the last byte, set to 'e' above, reads 0 again.
  small.clear();
  EXPECT_EQ(small[SMALL_BUFFER_SIZE - 1], 0);
}

TEST(WorkBuffers, ThreadsNeverShareABlock) {
  std::vector<std::thread> threads;
  // One counter per thread, so no lock is needed. They are compared only after every thread has
  // been joined.
  std::vector<int> clashes(8, 0);
  for (int t = 0; t < 8; t++)
    threads.emplace_back([t, &clashes] {
      for (int round = 0; round < 50; round++) {
        small_buffer a;
        text_buffer b;
        snprintf(a.text, SMALL_BUFFER_SIZE, "%d-%d", t, round);
        snprintf(b.text, 64, "%d-%d", t, round);
        // Gives other threads a chance to run between the writes and the check, when a block lent
        // twice would show another thread's text.
        std::this_thread::yield();
        std::string expected = std::to_string(t) + "-" + std::to_string(round);
        if (expected != a.text || expected != b.text) clashes[size_t(t)]++;
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(clashes, std::vector<int>(8, 0));
}

TEST(TabTools, ExpandTabs) {
  // A fill of 0 turns a tab into blanks, while any other fill keeps the tab and pads behind it. At
  // width 4 the tab after "a" covers columns 1 to 3: three blanks, or the tab and two dots. Width
  // 0 means 8, and both \n and \r start the columns over.
  struct {
    const char* text;
    int width;
    char fill;
    const char* expected;
  } cases[] = {
      {"a\tb", 4, 0, "a   b"},
      {"a\tb", 4, '.', "a\t..b"},
      {"a\tb", 0, 0, "a       b"},
      {"abcd\tb", 4, 0, "abcd    b"},
      {"ab\ncd\te", 4, 0, "ab\ncd  e"},
      {"x\r\ty", 3, 0, "x\r   y"},
  };
  for (auto& c : cases) {
    text_buffer buffer;
    strcpy(buffer.text, c.text);
    EXPECT_EQ(buffer.expand_tabs(c.width, c.fill), static_cast<int>(strlen(c.expected))) << c.text;
    EXPECT_STREQ(buffer.text, c.expected) << c.text;
  }
}

TEST(TabTools, ExpandWithoutTabsKeepsTheBlock) {
  text_buffer buffer;
  strcpy(buffer.text, "no tabs here");
  // Checks that with no tab to expand the text stays where it was, so a pointer into it remains
  // good. The test promises this for that case alone.
  char* block = buffer.text;
  EXPECT_EQ(buffer.expand_tabs(4, 0), 12);
  EXPECT_EQ(buffer.text, block);
}

TEST(TabTools, ExpandThatWouldOverflowKeepsTheText) {
  text_buffer buffer;
  // The text ends right below the limit, so the blanks for its final tab do not fit. The call must
  // then fail with the tab still in place, not leave a half-expanded text.
  memset(buffer.text, 'x', TAB_TEXT_LIMIT - 2);
  buffer.text[TAB_TEXT_LIMIT - 2] = '\t';
  buffer.text[TAB_TEXT_LIMIT - 1] = 0;
  EXPECT_EQ(buffer.expand_tabs(8, 0), ERROR_OVERFLOW);
  EXPECT_EQ(buffer.text[TAB_TEXT_LIMIT - 2], '\t');
  // A full block without any terminator is read no further than the block.
  memset(buffer.text, 'x', TEXT_BUFFER_SIZE);
  EXPECT_EQ(buffer.expand_tabs(8, 0), TEXT_BUFFER_SIZE - 1);
  EXPECT_EQ(buffer.collapse_tabs(), ERROR_OVERFLOW);
}

TEST(TabTools, LineExpansionCarriesAttributes) {
  line_buffer line;
  strcpy(line.text, "a\tb");
  uint32_t attributes[] = {0x11, 0x22, 0x33, 0};
  memcpy(line.attributes, attributes, sizeof(attributes));
  EXPECT_EQ(line.expand_tabs(4, 0), 5);
  EXPECT_STREQ(line.text, "a   b");
  std::vector<uint32_t> got(line.attributes, line.attributes + 5);
  // The tab's own attribute goes to the first blank and the two added blanks get PLAIN_ATTRIBUTE.
  // The 0x33 of "b" moves from index 2 to 4 along with its letter.
  EXPECT_EQ(got, (std::vector<uint32_t>{0x11, 0x22, PLAIN_ATTRIBUTE, PLAIN_ATTRIBUTE, 0x33}));

  line_unicode wide_line;
  std::u16string text = wide("a\tb");
  // Two bytes for each unit, with one more unit for the terminator that the expansion relies on to
  // find the end.
  memcpy(wide_line.text, text.c_str(), (text.size() + 1) * 2);
  EXPECT_EQ(wide_line.expand_tabs(4, u'.'), 5);
  EXPECT_EQ(std::u16string(wide_line.text), wide("a\t..b"));
  text_unicode unicode;
  memcpy(unicode.text, text.c_str(), (text.size() + 1) * 2);
  EXPECT_EQ(unicode.expand_tabs(2, 0), 3);
  EXPECT_EQ(std::u16string(unicode.text), wide("a b"));
}

TEST(TabTools, CollapseAndTabify) {
  text_buffer buffer;
  // Both \b characters are dropped, which leaves two letters and a returned length of 2.
  strcpy(buffer.text, "a\b\bb");
  EXPECT_EQ(buffer.collapse_tabs(), 2);
  EXPECT_STREQ(buffer.text, "ab");

  // Blanks become tabs only where they reach a stop. In "ab      x" the x is at column 8, so width
  // 4 gives two tabs and width 8 one. Flag 0x2 leaves quoted blanks alone. With a limit of 6 the
  // stop at 4 is used and the one at 8 is not, so four blanks remain.
  struct {
    const char* text;
    int limit, width;
    uint32_t flags;
    const char* expected;
  } cases[] = {
      {"ab      x", 0, 4, 0, "ab\t\tx"},
      {"'a    b'", 0, 4, 0x2, "'a    b'"},
      {"'a    b'", 0, 4, 0, "'a\t  b'"},
      {"abc x", 0, 4, 0, "abc x"},            // a single blank before a stop stays
      {"a\tb", 0, 4, 0, "a\tb"},               // existing tabs come back as tabs
      {"ab      x", 0, 99, 0, "ab\tx"},        // a width out of range means 8
      {"ab      x      y", 6, 4, 0, "ab\t    x      y"},  // stops beyond the limit are left
  };
  for (auto& c : cases) {
    strcpy(buffer.text, c.text);
    EXPECT_EQ(buffer.tabify(c.limit, c.width, c.flags), 0) << c.text;
    EXPECT_STREQ(buffer.text, c.expected) << c.text;
  }
}
