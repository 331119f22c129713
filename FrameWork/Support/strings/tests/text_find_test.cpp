// The find engine over a small document: escapes, case, whole words, loose
// white space, wrap-around, progress and cancellation.
#include "FrameWork/Support/strings/text_find.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"

// Matches compare field by field; the struct has no padding.
bool operator==(const edit_area_s& a, const edit_area_s& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

namespace {

class TextFindTest : public ::testing::Test {
 protected:
  // A second call in the same test replaces the earlier lines. A failing ASSERT in here leaves
  // only this helper, not the test that called it.
  void load(const std::vector<std::string>& lines) {
    ASSERT_EQ(document.map_new(0, 0, 0), 0);
    for (size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(document.insert_line(static_cast<int>(i), lines[i].c_str()), 0);
    tools.document = &document;
  }
  // Searches from the top; the match, or {-1...} when there is none.
  edit_area_s find(const char* text, int whole_word = 0, int match_case = 0, int loose = 0) {
    // Each call starts from a zeroed request, so no match, flag or origin carries over from an
    // earlier search.
    text_find_s request{};
    request.text = text;
    request.whole_word = whole_word;
    request.match_case = match_case;
    request.loose_white_space = loose;
    // Any failure looks like "no match" here; tests that care about the code call find_string_loop
    // themselves.
    if (tools.find_string_loop(&request, 0, 0) != 0) return {-1, -1, -1, -1};
    return request.found;
  }

  mapped_data document;
  // `tools` points to `document` and is declared after it, so it is destroyed first and its
  // pointer does not outlive the target.
  text_tools tools;
};

// The fields are start column, start line, end column and end line, counted from 0, with the end
// column just past the match.
const edit_area_s none{-1, -1, -1, -1};

TEST_F(TextFindTest, EscapedLineEndMatchesAcrossLines) {
  load({"ab", "cd"});
  EXPECT_EQ(find("b^rc"), (edit_area_s{1, 0, 1, 1}));
  EXPECT_EQ(find("b\\rc"), (edit_area_s{1, 0, 1, 1}));
  EXPECT_EQ(find("a\\q"), none);
}

TEST_F(TextFindTest, CaseAndWholeWords) {
  load({"abc", "a cat sat", "concat cats", "cat,"});
  EXPECT_EQ(find("ABC"), (edit_area_s{0, 0, 3, 0}));
  EXPECT_EQ(find("ABC", 0, 1), none);
  EXPECT_EQ(find("cat", 1), (edit_area_s{2, 1, 5, 1}));
  load({"concat cats cat,"});
  // The last "cat" is followed by a comma and does not count as a whole word, so only white space
  // or a line end bounds a word here.
  EXPECT_EQ(find("cat", 1), none);
  EXPECT_EQ(find("cat"), (edit_area_s{3, 0, 6, 0}));
}

TEST_F(TextFindTest, LooseWhiteSpace) {
  load({"xa\t\tb", "a", "b"});
  // One blank in the search text covers both tabs, so the match is four columns wide. Below, the
  // same blank covers a line end.
  EXPECT_EQ(find("a b", 0, 0, 1), (edit_area_s{1, 0, 5, 0}));
  EXPECT_EQ(find("a b"), none);
  load({"a", "b"});
  EXPECT_EQ(find("a b", 0, 0, 1), (edit_area_s{0, 0, 1, 1}));
}

TEST_F(TextFindTest, WrapsOnceToTheOrigin) {
  load({"one match", "", "", "nothing", "here at all"});
  text_find_s request{};
  request.text = "match";
  // The origin marks where a wrapped search has come full circle. The only match lies before it,
  // so it is reached only after passing the end of the document.
  request.origin_x = 5;
  request.origin_y = 3;
  ASSERT_EQ(tools.find_string_loop(&request, 5, 3), 0);
  EXPECT_EQ(request.found, (edit_area_s{4, 0, 9, 0}));
  EXPECT_TRUE(request.flags & TF_WRAPPED);
  // A start column of -1 continues after the match held in the request. The rest up to the origin
  // holds no second match, so the search ends instead of going round again.
  EXPECT_EQ(tools.find_string_loop(&request, -1, 0), ERROR_EOD);

  text_find_s no_wrap{};
  no_wrap.text = "match";
  no_wrap.origin_x = 5;
  no_wrap.origin_y = 3;
  no_wrap.flags = TF_NO_WRAP;
  EXPECT_EQ(tools.find_string_loop(&no_wrap, 5, 3), ERROR_EOD);
}

TEST_F(TextFindTest, NextMatchStartsAfterThePrevious) {
  load({"aa aa", "aa"});
  text_find_s request{};
  request.text = "aa";
  std::vector<edit_area_s> seen;
  for (int result = tools.find_string_loop(&request, 0, 0); result == 0; result = tools.find_string_loop(&request, -1, 0))
    seen.push_back(request.found);
  // The loop ends at the first nonzero result. With the origin at the top, the first match is not
  // reported twice, and the size must be right before the entries are indexed.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1], (edit_area_s{3, 0, 5, 0}));
  EXPECT_EQ(seen[2], (edit_area_s{0, 1, 2, 1}));
}

// The callback is a plain function without a context argument, so its texts are collected in a
// variable outside the test. That is why the test clears it before use.
std::vector<std::string> statuses;
void remember_status(const char* text) { statuses.push_back(text); }

TEST_F(TextFindTest, ProgressAndCancel) {
  std::vector<std::string> lines(200, "filler");
  lines.back() = "target";
  load(lines);
  class progress watcher;
  tools.progress_window = &watcher;
  statuses.clear();
  tools.status_callback = remember_status;
  EXPECT_EQ(find("target"), (edit_area_s{0, 199, 6, 199}));
  EXPECT_EQ(watcher.percent(), 99);
  EXPECT_EQ(statuses.back(), "Searching (99%) ... ");

  watcher.cancel();
  text_find_s request{};
  request.text = "target";
  // The request is filled with a made-up match so that a cancelled search that overwrote it would
  // be noticed.
  request.found = {1, 1, 2, 2};
  EXPECT_EQ(tools.find_string_loop(&request, 0, 0), ERROR_CANCEL);
  EXPECT_EQ(request.found, (edit_area_s{1, 1, 2, 2}));  // the previous match stays
}

TEST(TextFind, TranslateAndNoDocument) {
  char out[16];
  // The low bits give the position of the bad escape: the backslash in "a\q" is at 1, and the lone
  // '^' ending "ab^" is at 2. A doubled escape character stands for itself.
  EXPECT_EQ(text_tools::find_string_translate("a\\q", out), 1 | ERROR_SOFT);
  EXPECT_EQ(text_tools::find_string_translate("x^t\\\\^^", out), 0);
  EXPECT_STREQ(out, "x\t\\^");
  EXPECT_EQ(text_tools::find_string_translate("ab^", out), 2 | ERROR_SOFT);

  text_tools tools;
  text_find_s request{};
  request.text = "x";
  box_counter boxes;
  EXPECT_EQ(tools.find_string_loop(&request, 0, 0), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);
  // The flag suppresses only the message box; the result stays the same, and the count remains at
  // 1.
  tools.flags = TT_SILENT;
  EXPECT_EQ(tools.find_string_loop(&request, 0, 0), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);
}

}  // namespace
