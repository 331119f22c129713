// Splitting list texts into pool items: the form chosen, trimming, and the
// quiet ends at over-long fields and words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring.h"

namespace {

// The index holds one 32-bit offset per item, in the order of adding, and the pool turns each into
// a string. The items are copied out, so they can be compared without regard to where the pool
// keeps them.
std::vector<std::string> items_of(xStringPool& pool) {
  int used = 0;
  auto* index = static_cast<int32_t*>(pool.index_get_pointer(&used));
  std::vector<std::string> items;
  for (int i = 0; i < used; ++i) items.emplace_back(pool.get_string_pointer(index[i]));
  return items;
}

// The separator is the character code of the form that was chosen: 13 for lines, 44 for commas, 32
// for words and 0 for a text taken as one item.
struct split_case {
  const char* text;
  int separator;
  std::vector<std::string> items;
};

// A CR selects lines and a comma takes precedence over blanks; a lone LF selects nothing, so
// "one\ntwo" stays whole. The comma form reads the first line only, and drops what stands between
// a closing quote and the next comma. Quotes have no meaning in the line form. A comma at the very
// end adds an empty item, but not when a blank follows it.
TEST(StringToList, ChoosesTheFormAndSplits) {
  const split_case cases[] = {
      {"", 0, {}},
      {"x", 0, {"x"}},
      {"   ", 32, {}},
      {"x\r\n\r\ny", 13, {"x", "", "y"}},
      {"x\r\ny\r\n", 13, {"x", "y"}},
      {" a \r\tb\n\rc\fd", 13, {"a", "b", "c", "d"}},
      {"one\ntwo", 0, {"one\ntwo"}},
      {"w x\ny z", 32, {"w", "x", "y", "z"}},
      {"w,x\ny,z", 44, {"w", "x"}},
      {"x,", 44, {"x", ""}},
      {"x, ", 44, {"x"}},
      {",", 44, {""}},
      {",x", 44, {"", "x"}},
      {"x,,y", 44, {"x", "", "y"}},
      {"\"x\"\"y\",z", 44, {"x\"y", "z"}},
      {"\" x \",y", 44, {"x", "y"}},
      {"\"x,y\"z,w", 44, {"x,y", "w"}},
      {"\"x\r\ny", 13, {"\"x", "y"}},
      {"\"open,", 44, {"open,", ""}},  // the text still ends in a comma
      {"\x01\x02 b", 32, {"\x01\x02", "b"}},
  };
  for (const auto& c : cases) {
    xStringPool pool;
    // With -1 as the start, a reported 0 shows that the separator was really written.
    int separator = -1;
    int result = xString::string_to_list(c.text, &pool, &separator);
    EXPECT_EQ(result, static_cast<int>(c.items.size())) << c.text;
    EXPECT_EQ(separator, c.separator) << c.text;
    EXPECT_EQ(items_of(pool), c.items) << c.text;
  }
}

TEST(StringToList, LongLinesAreReadInPieces) {
  // The first CR gives an empty item and the last one adds none. The 2500 characters between them
  // arrive as 1016 + 1016 + 468, so a long line is split into several items and not cut.
  std::string text = "\r" + std::string(2500, 'a') + "\r";
  xStringPool pool;
  ASSERT_EQ(xString::string_to_list(text.c_str(), &pool, nullptr), 4);
  auto items = items_of(pool);
  EXPECT_EQ(items[0], "");
  EXPECT_EQ(items[1].size(), 1016u);
  EXPECT_EQ(items[2].size(), 1016u);
  EXPECT_EQ(items[3].size(), 468u);
}

// The result is the number of items stored before the split stopped, not an error, so a caller
// cannot tell a short list from an abandoned one. What fits depends on what follows: a field of
// 4095 characters passes at the end of the text or line but not before a comma, and a word of 4094
// passes at the end while 4093 is the most before a blank.
TEST(StringToList, OverLongFieldsAndWordsEndTheSplitQuietly) {
  const std::string field(4095, 'f');
  struct {
    std::string text;
    int result;
  } cases[] = {
      {"a," + field + ",b", 1},
      {field + ",b", 0},
      {"a," + field, 2},
      {"a," + field + "\nz", 2},
      {"\"" + field + "\",b", 0},
      {"a " + std::string(4094, 'w') + " b", 1},
      {"a " + std::string(4094, 'w'), 2},
      {"a " + std::string(4093, 'w') + " b", 3},
  };
  for (const auto& c : cases) {
    xStringPool pool;
    EXPECT_EQ(xString::string_to_list(c.text.c_str(), &pool, nullptr), c.result) << c.text.size();
  }
  std::string single(5000, 's');
  xStringPool pool;
  ASSERT_EQ(xString::string_to_list(single.c_str(), &pool, nullptr), 1);
  // A text without separators is cut to 4095 characters and still counts as one item.
  EXPECT_EQ(items_of(pool)[0].size(), 4095u);
}

TEST(StringToList, AppendsAfterItemsAlreadyInTheIndex) {
  xStringPool pool;
  ASSERT_EQ(xString::string_to_list("a b c", &pool, nullptr), 3);
  // The result counts only the items of this call, while the index goes on growing: 3, then 2,
  // then 1 make the six compared below.
  EXPECT_EQ(xString::string_to_list("p q", &pool, nullptr), 2);
  EXPECT_EQ(xString::string_to_list("r", &pool, nullptr), 1);
  EXPECT_EQ(items_of(pool), (std::vector<std::string>{"a", "b", "c", "p", "q", "r"}));
  // Many items grow the index in steps without losing any.
  std::string many;
  for (int i = 0; i < 3000; ++i) many += std::to_string(i) + " ";
  EXPECT_EQ(xString::string_to_list(many.c_str(), &pool, nullptr), 3000);
  auto items = items_of(pool);
  // The six earlier items and the 3000 new ones; the blank after the last number adds no empty
  // item.
  ASSERT_EQ(items.size(), 3006u);
  EXPECT_EQ(items.back(), "2999");
}

}  // namespace
