// The token scanner over a document: lines joined by CRs, tokens that run
// across lines in markup mode, continued lines, and lines too long.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_next_item.h"
#include "tests/support/scratch_folder.h"

namespace {

class NextItemTest : public ::testing::Test {
 protected:
  // A failed ASSERT leaves this helper only; the test that called it runs on.
  void make(std::initializer_list<const char*> texts) {
    ASSERT_EQ(md.map_new(0, 0, 0), 0);
    int i = 0;
    for (const char* t : texts) ASSERT_EQ(md.insert_line(i++, t), 0);
  }
  // A cursor on line 0, read into data as the caller does.
  void start(uint32_t options, int line_mode = 0) {
    // Clearing the whole cursor lets a test start a second scan without the position, line or
    // refill of the first.
    cursor = next_item_s{};
    cursor.data = data.data();
    cursor.word = word;
    cursor.word_size = sizeof word;
    cursor.flags = options;
    cursor.line_mode = line_mode;
    cursor.document = &md;
    cursor.line = 0;
    ASSERT_EQ(md.read_line(0, data.data(), nullptr, nullptr), 0);
  }
  std::vector<std::string> tokens() {
    std::vector<std::string> out;
    int r;
    while ((r = xString::next_word(&cursor)) > 0) out.push_back(word);
    // Zero or a negative code ends the loop, and the tests check here that it was the end of data
    // and not an error.
    last = r;
    return out;
  }

  mapped_data md;
  std::vector<char> data = std::vector<char>(xString::NW_ITEM_DATA_SIZE);
  char word[4096];
  next_item_s cursor{};
  int last = 0;
};

using words = std::vector<std::string>;

// The empty line yields no token, but its line break still counts as white space before "c".
TEST_F(NextItemTest, TokensOfEveryLineThenEndOfData) {
  make({"a b", "", "c"});
  start(0);
  EXPECT_GT(xString::next_word(&cursor), 0);
  EXPECT_STREQ(word, "a");
  EXPECT_GT(xString::next_word(&cursor), 0);
  EXPECT_STREQ(word, "b");
  EXPECT_GT(xString::next_word(&cursor), 0);
  EXPECT_STREQ(word, "c");
  // The CR that stands for each of the two line breaks was carried as white space.
  EXPECT_EQ(cursor.space_count, 2);
  EXPECT_EQ(cursor.line, 2);
  EXPECT_EQ(cursor.start_x, 1);  // line_mode 0: positions count the CR
  EXPECT_EQ(xString::next_word(&cursor), ERROR_EOD);
  EXPECT_EQ(xString::next_word(&cursor), ERROR_EOD);
  EXPECT_EQ(cursor.refill, nullptr);  // the plain mode installs no refill

  start(0, 1);
  EXPECT_EQ(tokens(), (words{"a", "b", "c"}));
  EXPECT_EQ(last, ERROR_EOD);
  start(0, 1);
  tokens();
  // The cursor stays on the last line after the end instead of moving past it.
  EXPECT_EQ(cursor.line, 2);
}

// The comment holds one CR for each line break, two here because of the empty line between. The
// first call also turns line_mode on, although start left it at 0.
TEST_F(NextItemTest, MarkupTokensRunAcrossLines) {
  make({"<!-- one", "", "two --> <b>", "x"});
  start(NW_OPTION_SGML);
  EXPECT_GT(xString::next_word(&cursor), 0);
  EXPECT_STREQ(word, "<!-- one\r\rtwo -->");
  EXPECT_EQ(cursor.line_mode, 1);
  EXPECT_EQ(cursor.append_document, &md);
  EXPECT_EQ(cursor.append_line, &cursor.line);
  EXPECT_EQ(tokens(), (words{"<b>", "x"}));
  EXPECT_EQ(last, ERROR_EOD);
}

// The comment has 1507 characters and the line limit is 1000, so it is stored as two lines, the
// first of 990. Markup mode must give it back whole, with no CR at the cut, as the text never had
// a break there.
TEST_F(NextItemTest, ContinuedLinesJoinWithoutCr) {
  const auto folder = test_support::scratch_folder("next_item_test_");
  const std::string file = (folder / "long.txt").string();
  const std::string comment = "<!--" + std::string(1500, 'c') + "-->";
  std::ofstream(file, std::ios::binary) << comment << "\n<i>";
  md_map_control_s request{};
  std::snprintf(request.file_name, sizeof request.file_name, "%s", file.c_str());
  request.max_line_length = 1000;
  ASSERT_EQ(md.map_file(&request), 0);
  // The folder goes before the scan, so the document must not need the file by name any more.
  std::filesystem::remove_all(folder);
  ASSERT_EQ(md.line_count, 3);  // the comment was cut once

  start(NW_OPTION_SGML);
  EXPECT_GT(xString::next_word(&cursor), 0);
  EXPECT_EQ(std::string(word), comment);
  EXPECT_EQ(tokens(), (words{"<i>"}));

  // In the plain mode the two parts are two tokens with nothing between.
  start(0);
  EXPECT_GT(xString::next_word(&cursor), 0);
  EXPECT_EQ(std::string(word).size(), 990u);
  EXPECT_GT(xString::next_word(&cursor), 0);
  EXPECT_EQ(cursor.space_count, 0);
}

// The line before the long one is still delivered, and the cursor stays on it after the refusal.
// The two modes give different codes: the plain one adds 1 to ERROR_OVERFLOW.
TEST_F(NextItemTest, LinesTooLongForTheBufferAreRefused) {
  make({"a"});
  const std::string huge(xString::NW_ITEM_DATA_SIZE - 2, 'h');
  ASSERT_EQ(md.insert_line(1, huge.c_str()), 0);
  start(0);
  EXPECT_GT(xString::next_word(&cursor), 0);
  EXPECT_EQ(xString::next_word(&cursor), ERROR_OVERFLOW | 1);
  EXPECT_EQ(cursor.line, 0);

  start(NW_OPTION_SGML);
  cursor.data[0] = 0;  // line 0 used up: the refill must fetch line 1
  cursor.position = 0;
  EXPECT_EQ(xString::next_word(&cursor), ERROR_OVERFLOW);
}

TEST_F(NextItemTest, WideCursorsReadTheSameDocument) {
  make({"one two", "three"});
  ASSERT_EQ(md.insert_line(2, u"\u20AC"), 0);
  std::vector<char16_t> wide_data(xString::NW_ITEM_DATA_SIZE);
  char16_t wide_word[256];
  next_item_w wide{};
  wide.data = wide_data.data();
  wide.word = wide_word;
  // Counted in characters, not bytes; sizeof would claim twice the room.
  wide.word_size = 256;
  wide.document = &md;
  ASSERT_EQ(md.read_line(0, wide_data.data(), nullptr, nullptr), 0);
  std::vector<std::u16string> got;
  while (xString::next_word(&wide) > 0) got.emplace_back(wide_word);
  EXPECT_EQ(got, (std::vector<std::u16string>{u"one", u"two", u"three", u"\u20AC"}));
}

// With no document set, the end of the text is the end of data, and no line is fetched.
TEST_F(NextItemTest, CursorsWithoutADocumentScanTheirDataOnly) {
  char text[] = "x y";
  next_item_s plain{};
  plain.data = text;
  plain.word = word;
  plain.word_size = sizeof word;
  EXPECT_GT(xString::next_word(&plain), 0);
  EXPECT_GT(xString::next_word(&plain), 0);
  EXPECT_EQ(xString::next_word(&plain), ERROR_EOD);
  // The cast picks one overload, which a bare nullptr could not.
  EXPECT_EQ(xString::next_word(static_cast<next_item_s*>(nullptr)), ERROR_PARAMETER);
}

}  // namespace
