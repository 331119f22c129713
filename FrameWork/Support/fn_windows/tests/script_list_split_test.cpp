// The list-load splitter of ComboBoxLoadList and ListBoxLoadList: the form
// chosen by CR and comma, the CSV field rules, word separators, trailing
// blanks, empty items, and the limits that end a load quietly.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FrameWork/Support/fn_windows/script_list_split.h"

namespace {

std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> items;
  int count = sl_controls::split_list(text.c_str(), [&](const std::string& item) { items.push_back(item); });
  EXPECT_EQ(count, static_cast<int>(items.size()));
  return items;
}

using list = std::vector<std::string>;

TEST(ListSplit, FormsAndItems) {
  const struct {
    const char* text;
    list items;
  } cases[] = {
      {"a,b\r\nc", {"a,b", "c"}},                   // a CR makes lines, commas stay in them
      {"a,b\nc", {"a", "b"}},                       // no CR: one record, the rest after LF ignored
      {"a\nb", {"a", "b"}},                         // no CR, no comma: words
      {"\"x, y\", z", {"x, y", "z"}},               // quoted field with a comma inside
      {" red green\tblue ", {"red", "green", "blue"}},
      {"\"say \"\"hi\"\"\" tail,next", {"say \"hi\"", "next"}},  // doubled quotes; text after the quote skipped
      {"a,,b", {"a", "b"}},                         // empty fields are skipped
      {"one\r\n\r\ntwo  \r\n", {"one", "two"}},     // blank lines skipped, trailing blanks cut
      {"x\n\ry\r", {"x", "y"}},                     // LF CR is one line end
      {"a\x0b" "b c", {"a\x0b" "b", "c"}},          // character 11 is not a separator
      {"w\bv", {"w", "v"}},                         // backspace is
      {"", {}},
      {"   \t ", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(split(c.text), c.items) << c.text;
}

TEST(ListSplit, LongLinesAreCutAndReadOn) {
  std::string line(1016, 'a');
  line += "bcd\r\n";
  EXPECT_EQ(split(line), (list{std::string(1016, 'a'), "bcd"}));
}

TEST(ListSplit, OverlongFieldsAndWordsEndTheLoad) {
  std::string field = "first," + std::string(1023, 'f') + "g,last";
  EXPECT_EQ(split(field), (list{"first"}));
  std::string fits = "first," + std::string(1023, 'f');
  EXPECT_EQ(split(fits), (list{"first", std::string(1023, 'f')}));
  // Escaped quotes count against the limit like any other character.
  std::string quotes = "first,\"" + std::string(1023, 'q');
  for (int i = 0; i < 50; ++i) quotes += "\"\"";
  EXPECT_EQ(split(quotes + "\",last"), (list{"first"}));
  std::string word = "first " + std::string(1022, 'w') + "x last";
  EXPECT_EQ(split(word), (list{"first"}));
  std::string ends = "first " + std::string(1022, 'w');
  EXPECT_EQ(split(ends), (list{"first", std::string(1022, 'w')}));
}

TEST(ListSplit, FormFollowsTheText) {
  EXPECT_EQ(sl_controls::list_form_of("a\r"), sl_controls::LIST_LINES);
  EXPECT_EQ(sl_controls::list_form_of("a,\r"), sl_controls::LIST_LINES);
  EXPECT_EQ(sl_controls::list_form_of("a,b"), sl_controls::LIST_RECORD);
  EXPECT_EQ(sl_controls::list_form_of("a\nb"), sl_controls::LIST_WORDS);
}

}  // namespace
