// The Meta Search Keywords list without its window: the CONTENT loaded and
// joined again, the keyword check, the list edits, the Tools popup's
// functions with their rotations, and the known-keyword table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Format/head/meta_keywords.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"

namespace {

using list_t = std::vector<std::string>;

// The list comes back with nothing selected, as load leaves selected at -1; tests that need a
// selection set it themselves.
meta_keyword_list keyword_list_of(const char* content) {
  meta_keyword_list list;
  list.load(content);
  return list;
}

// load returns how many items it had to shorten, not how many it read, so 0 is the normal result
// even for three keywords.
TEST(MetaKeywords, LoadReadsOneCsvRecord) {
  struct row {
    const char* name;
    const char* content;
    list_t items;
    int cut;
  } rows[] = {
      {"empty", "", {}, 0},
      {"one", "html", {"html"}, 0},
      {"trimmed and spaces joined", "  alpha ,beta\t  gamma,  delta  ", {"alpha", "beta gamma", "delta"}, 0},
      {"quoted field with a comma", "\"a, b\",c", {"a, b", "c"}, 0},
      {"127 bytes kept whole", nullptr, {}, 0},
      {"128 bytes cut to 127", nullptr, {}, 1},
  };
  for (row& r : rows) {
    std::string content = r.content ? r.content : "";
    // The two null rows build their content here, because the limit is easier to state as a
    // length. With cut 1 the first field has 128 bytes and must come back with 127; with cut 0 it
    // has 127 and stays whole. The ",next" behind it shows that shortening one item does not
    // disturb the following one.
    if (!r.content) {
      const size_t length = r.cut ? 128 : 127;
      content = std::string(length, 'k') + ",next";
      r.items = {std::string(127, 'k'), "next"};
    }
    meta_keyword_list list;
    EXPECT_EQ(list.load(content.c_str()), r.cut) << r.name;
    EXPECT_EQ(list.items, r.items) << r.name;
    EXPECT_EQ(list.selected, -1) << r.name;
  }
}

// check returns 0 for a usable text or the number of the message to show. Empty text, doubled
// spaces, commas, angle brackets and bytes beyond ASCII fail as syntax; duplicates are found
// without regard to case.
TEST(MetaKeywords, CheckRejectsBadSyntaxAndDuplicates) {
  meta_keyword_list list = keyword_list_of("Alpha, Beta");
  struct row {
    const char* text;
    int selected;
    int message;
  } rows[] = {
      {"gamma", -1, 0},
      {"two words", -1, 0},
      {"", -1, MSG_META_KEYWORD_SYNTAX},
      {"two  spaces", -1, MSG_META_KEYWORD_SYNTAX},
      {"a,b", -1, MSG_META_KEYWORD_SYNTAX},
      {"<b>", -1, MSG_META_KEYWORD_SYNTAX},
      {"caf\xE9", -1, MSG_META_KEYWORD_SYNTAX},
      {"alpha", -1, MSG_META_KEYWORD_DUPLICATE},
      {"BETA", -1, MSG_META_KEYWORD_DUPLICATE},
      {"ALPHA", 0, 0},  // the selected item itself may be recased
      {"beta", 0, MSG_META_KEYWORD_DUPLICATE},
  };
  for (const row& r : rows) {
    // The selection decides which item is left out of the duplicate search. With item 0 (Alpha)
    // selected, "ALPHA" passes, but "beta" still collides with item 1.
    list.select(r.selected);
    EXPECT_EQ(list.check(r.text), r.message) << '"' << r.text << "\" selected " << r.selected;
  }
}

// The steps build on each other: each expectation depends on the order and selection left by the
// calls before it, so a step cannot be moved or removed alone.
TEST(MetaKeywords, EditsKeepTheSelectionWhereTheDialogShowsIt) {
  meta_keyword_list list;
  // With no item to act on, the editing calls report ERROR_EOD and leave the list usable for the
  // adds that follow.
  EXPECT_EQ(list.remove(), ERROR_EOD);
  EXPECT_EQ(list.move_up(), ERROR_EOD);
  EXPECT_EQ(list.move_down(), ERROR_EOD);
  EXPECT_EQ(list.apply("x"), ERROR_EOD);

  // An added item becomes the selected one. "b" lands at index 0, so "c" goes behind it; after the
  // selection is cleared, "a" goes to the top, which gives a, b, c with index 0 selected.
  ASSERT_EQ(list.add("b"), 0);  // at the top without a selection
  ASSERT_EQ(list.add("c"), 0);  // after the selected one
  list.select(-1);
  ASSERT_EQ(list.add("a"), 0);
  EXPECT_EQ(list.items, (list_t{"a", "b", "c"}));
  EXPECT_EQ(list.selected, 0);
  // add runs the same duplicate check as check() and returns its message; a refused text must
  // leave the list at three items.
  EXPECT_EQ(list.add("B"), MSG_META_KEYWORD_DUPLICATE);
  EXPECT_EQ(list.items.size(), 3u);

  EXPECT_EQ(list.move_up(), 0);  // the first stays first
  EXPECT_EQ(list.selected, 0);
  // The selection follows the moved item, not the position: "a" goes from index 0 to 1 and
  // selected becomes 1, so the apply below renames "a" and not "b".
  EXPECT_EQ(list.move_down(), 0);
  EXPECT_EQ(list.items, (list_t{"b", "a", "c"}));
  EXPECT_EQ(list.selected, 1);
  EXPECT_EQ(list.apply("A2"), 0);
  EXPECT_EQ(list.items, (list_t{"b", "A2", "c"}));
  EXPECT_EQ(list.selected, 1);

  list.select(2);
  EXPECT_EQ(list.remove(), 0);  // the last removed: the previous is selected
  EXPECT_EQ(list.selected, 1);
  EXPECT_EQ(list.selected_text(), "A2");
  list.select(0);
  EXPECT_EQ(list.remove(), 0);  // the same index stays selected
  EXPECT_EQ(list.selected, 0);
  EXPECT_EQ(list.remove(), 0);  // the only one: nothing selected
  EXPECT_EQ(list.selected, -1);
  EXPECT_TRUE(list.items.empty());
}

// The rotation's position is kept in tools, not in the list, so one tools object has to serve all
// four calls. The first call gives lower case whatever the mixture was, and the fourth starts the
// cycle again.
TEST(MetaKeywords, ChangeCaseRotatesLowerUpperCapitals) {
  meta_keyword_tools_s tools;
  meta_keyword_list list = keyword_list_of("hTML edit, web PAGE");
  const list_t expected[] = {
      {"html edit", "web page"},
      {"HTML EDIT", "WEB PAGE"},
      {"Html Edit", "Web Page"},
      {"html edit", "web page"},
  };
  for (const list_t& items : expected) {
    // An item is selected before each call, so the -1 below proves that change_case clears the
    // selection.
    list.select(0);
    list.change_case(tools);
    EXPECT_EQ(list.items, items);
    EXPECT_EQ(list.selected, -1);
  }
}

// The order ignores case, so "Alpha" comes before "alpha2" and both before "beta". The direction
// for the next call is remembered in tools: ascending, descending, ascending.
TEST(MetaKeywords, SortAscendsThenAlternates) {
  meta_keyword_tools_s tools;
  meta_keyword_list list = keyword_list_of("beta, Alpha, gamma, alpha2");
  list.sort(tools);
  EXPECT_EQ(list.items, (list_t{"Alpha", "alpha2", "beta", "gamma"}));
  list.sort(tools);
  EXPECT_EQ(list.items, (list_t{"gamma", "beta", "alpha2", "Alpha"}));
  list.sort(tools);
  EXPECT_EQ(list.items, (list_t{"Alpha", "alpha2", "beta", "gamma"}));
}

// The message depends on the count: none, exactly one, or several. In "x, X, y, x, Y" the items at
// indexes 1, 3 and 4 repeat an earlier one, so 3 are removed and the first spellings "x" and "y"
// stay.
TEST(MetaKeywords, RemoveDuplicatesKeepsTheFirstAndNamesTheCount) {
  struct row {
    const char* content;
    list_t items;
    int removed;
    int message;
  } rows[] = {
      {"", {}, 0, MSG_META_NO_DUPLICATES},
      {"a, b", {"a", "b"}, 0, MSG_META_NO_DUPLICATES},
      {"Web, b, WEB", {"Web", "b"}, 1, MSG_META_ONE_DUPLICATE},
      {"x, X, y, x, Y", {"x", "y"}, 3, MSG_META_DUPLICATES},
  };
  for (const row& r : rows) {
    meta_keyword_list list = keyword_list_of(r.content);
    // Starting at -1 shows that the count is written even when nothing is removed.
    int removed = -1;
    EXPECT_EQ(list.remove_duplicates(&removed), r.message) << r.content;
    EXPECT_EQ(removed, r.removed) << r.content;
    EXPECT_EQ(list.items, r.items) << r.content;
  }
}

TEST(MetaKeywords, SizeAndJoinedContent) {
  // The size includes the separators: 2 + 2 + 3 = 7 bytes, the same as the length of the joined
  // text.
  meta_keyword_list list = keyword_list_of("ab, cde");
  EXPECT_EQ(list.size_bytes(), 7u);
  EXPECT_EQ(list.join(), "ab, cde");
  list.clear();
  EXPECT_EQ(list.size_bytes(), 0u);
  EXPECT_EQ(list.join(), "");

  // An item that would make the text reach 4096 bytes is left out; a later
  // shorter one still fits.
  list.items = {std::string(4000, 'a'), std::string(100, 'b'), "c"};
  // The two-byte separator counts towards the limit: 4000 + 2 + 100 = 4102 does not fit, while
  // 4000 + 2 + 1 = 4003 does.
  const std::string joined = list.join();
  EXPECT_EQ(joined, std::string(4000, 'a') + ", c");
  list.items = {std::string(4000, 'a'), std::string(93, 'b')};  // 4095 bytes
  EXPECT_EQ(list.join().size(), 4095u);
  // 4000 + 2 + 94 = 4096 is one too many, as 4095 is the longest text allowed. The item is dropped
  // whole together with its separator, never cut.
  list.items = {std::string(4000, 'a'), std::string(94, 'b')};  // would be 4096
  EXPECT_EQ(list.join().size(), 4000u);
}

// The lookup compares the whole word, so "Keyword" without its final s is unknown, as are the
// placeholder and the empty text.
TEST(MetaKeywords, KnownKeywordsIgnoreCase) {
  struct row {
    const char* keyword;
    int index;
    const char* caption;
    int kind;
  } rows[] = {
      {"keywords", META_KEYWORD_KEYWORDS, "Search/Indexing Keywords", -1},
      {"KEYWORDS", META_KEYWORD_KEYWORDS, "Search/Indexing Keywords", -1},
      {"Refresh", 23, "Refresh Page", 1},
      {"charset", 13, "Character Set", 3},
      {"Distribution", 5, "Document Destribution", 0},
      {"Site-Exit", 26, "Site Exit", 0},
      {"(make a selection)", -1, nullptr, 0},
      {"", -1, nullptr, 0},
      {"Keyword", -1, nullptr, 0},
  };
  for (const row& r : rows) {
    const int index = meta_keyword_index(r.keyword);
    EXPECT_EQ(index, r.index) << r.keyword;
    // An index of -1 must not reach meta_keyword, so the table entry is compared for known
    // keywords alone.
    if (index >= 0) {
      EXPECT_STREQ(meta_keyword(index).caption, r.caption) << r.keyword;
      EXPECT_EQ(meta_keyword(index).kind, r.kind) << r.keyword;
      EXPECT_EQ(meta_keyword(index).help_id, 3701 + index) << r.keyword;
    }
  }
}

}  // namespace

namespace {

// The messages and lists the meta editors show come from the library's
// string table under these numbers.
TEST(MetaKeywords, StringTableHoldsTheEditorsTexts) {
  // Ids 3731, 3744, 3752 and 3765 sit at the borders of the lists: the placeholder, the last name,
  // and the first and last HTTP-Equiv value. A string inserted or lost in between shifts one of
  // them.
  struct row {
    int id;
    const char* text;
  } rows[] = {
      {MSG_META_KEYWORDS_TRUNCATED, "|I||Keywords over 128 characters have been truncated."},
      {MSG_META_KEYWORD_DUPLICATE, "|X||Action creates a duplicate keyword \"%s\"."},
      {MSG_META_DUPLICATES, "|I||Removed %d duplicate items."},
      {3533, "|X||Provide either and content value or scheme value."},
      {3731, "(make a selection)"},
      {3744, "Title"},
      {3752, "Charset"},
      {3765, "Site-Exit"},
      {3828, "None"},
  };
  for (const row& r : rows) {
    const char* text = support::load_module_string(format::instance(), r.id);
    // A missing string ends the test here, before its text is compared.
    ASSERT_NE(text, nullptr) << r.id;
    EXPECT_STREQ(text, r.text) << r.id;
  }
  // The lists name the known keywords: names 0 to 12, HTTP-Equiv values 13 to 26.
  for (int i = 0; i < 13; ++i) EXPECT_STREQ(support::load_module_string(format::instance(), 3732 + i), meta_keyword(i).keyword);
  // The second list restarts its numbering at 3752, so the 13 is taken off again: index 13 reads
  // 3752 and index 26 reads 3752 + 26 - 13 = 3765.
  for (int i = 13; i < META_KEYWORD_COUNT; ++i)
    EXPECT_STREQ(support::load_module_string(format::instance(), 3752 + i - 13), meta_keyword(i).keyword);
}

}  // namespace
