// The walk of a run in plain text and HTML: words assembled across inline
// tags and entities, block tags splitting them, the caret rules of a run's
// start and stop, and a run from the document's start ending at its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Tools/spell/spell_check.h"
#include "FrameWork/Tools/spell/tests/spell_test_support.h"

namespace {

using spell_test::mistake_s;

// A table of small documents is walked, and the mistakes found are compared in order with their
// source columns and markup flag. A case starts either from a line range or from a caret, which
// reaches spell_check through an edit_data_exchange. Further tests cover an empty document, an
// overlong word, an edit made in the middle of a run and a word added to the dictionary. They all
// rely on the scratch dictionaries that the fixture holds.
struct walk_case_s {
  const char* what;
  bool html;
  std::vector<std::string> lines;
  int caret_column, caret_line;  // -1: a run over all lines
  std::vector<mistake_s> expected;
};

class spell_walk_fixture : public ::testing::Test {
 protected:
  // The document and the exchange are local, so the mistakes are drawn here, while both still
  // exist.
  std::vector<mistake_s> run(const walk_case_s& c, int* last) {
    mapped_data document;
    spell_test::fill(document, c.lines, c.html);
    spell_check check;
    if (c.caret_line < 0) {
      // The last line is far past any real one, so the run covers the whole document.
      EXPECT_EQ(check.reset(&document, 0, 0x7FFFFFFF), 0);
    } else {
      edit_data_exchange exchange;
      EXPECT_GE(exchange.setup_from_mapped_data(&document), 0);
      // The caret is set after the exchange is filled and before reset, which takes the run's
      // start from it.
      exchange.caret_column = c.caret_column;
      exchange.caret_line = c.caret_line;
      EXPECT_EQ(check.reset(&exchange), 0);
    }
    return spell_test::mistakes(check, last);
  }
  // A new fixture object is made for each test, and this member's destructor restores opt_flags,
  // so a test may change the options freely.
  spell_test::dictionary_folder dictionaries;
};

TEST_F(spell_walk_fixture, WordsAndRangesByDocumentKindAndCaret) {
  spell_check::opt_flags = SPELL_DEFAULT_OPTIONS;
  // Ranges count source columns, tags and entities included. In "<p>The <b>c</b>att sat</p>" the c
  // is at 10 and "att" ends at 18, so "catt" is 10 to 18 with markup set. "cafx&eacute;" is five
  // characters but spans 15 to 27. With the caret at column 5 of "on teh mat" the run starts at
  // column 3, goes on to the last line, then wraps to the first, and "teh" is not reported twice.
  const walk_case_s cases[] = {
      // Plain text.
      {"plain from the start", false, {"The catt sat.", "(hte) on teh mat", "end dogg"}, 0, 0,
       {{"catt", 0, 4, 8}, {"teh", 1, 9, 12}, {"dogg", 2, 4, 8}}},
      {"plain caret inside a word starts at its start and wraps once", false,
       {"The catt sat.", "on teh mat", "end dogg"}, 5, 1,
       {{"teh", 1, 3, 6}, {"dogg", 2, 4, 8}, {"catt", 0, 4, 8}}},
      {"plain caret on a space: the word before it comes last", false, {"on teh mat", "dogg"}, 6, 0,
       {{"dogg", 1, 0, 4}, {"teh", 0, 3, 6}}},
      {"plain caret at column 0 of a later line", false, {"catt", "teh", "dogg"}, 0, 1,
       {{"teh", 1, 0, 3}, {"dogg", 2, 0, 4}, {"catt", 0, 0, 4}}},
      {"plain one line, caret in its last word", false, {"catt sat dogg"}, 11, 0,
       {{"dogg", 0, 9, 13}, {"catt", 0, 0, 4}}},
      {"plain possessive and capitals", false, {"Johnn's NASA 2nd"}, 0, 0,
       {{"Johnn's", 0, 0, 7}, {"NASA", 0, 8, 12}, {"2nd", 0, 13, 16}}},
      // HTML: an inline tag inside a word, entities, block tags.
      {"html bold inside a word", true, {"<p>The <b>c</b>att sat</p>"}, 0, 0, {{"catt", 0, 10, 18, true}}},
      {"html accented entity counts its source", true, {"<p>caf&eacute; cafx&eacute;</p>"}, 0, 0,
       {{"cafx\xE9", 0, 15, 27}}},
      {"html paragraph splits a word", true, {"<p>hou</p><p>sse</p>"}, 0, 0,
       {{"hou", 0, 3, 6}, {"sse", 0, 13, 16}}},
      {"html line break splits a word", true, {"hou<br>sse"}, 0, 0, {{"hou", 0, 0, 3}, {"sse", 0, 7, 10}}},
      {"html non-breaking space ends a word", true, {"catt&nbsp;dogg"}, 0, 0,
       {{"catt", 0, 0, 4}, {"dogg", 0, 10, 14}}},
      {"html caret on '>' starts after it", true, {"<b>teh</b> cat dogg"}, 2, 0,
       {{"teh", 0, 3, 6}, {"dogg", 0, 15, 19}}},
      {"html caret inside a tag", true, {"cat <b class=\"x\">teh</b> dogg"}, 9, 0,
       {{"teh", 0, 17, 20}, {"dogg", 0, 25, 29}}},
      {"html caret inside the tag the first line begins with", true, {"<p class=\"x\">teh cat</p>", "dogg"}, 5,
       0, {{"teh", 0, 13, 16}, {"dogg", 1, 0, 4}}},
      {"html caret inside the tag a later line begins with wraps", true, {"catt", "<p class=\"x\">teh</p>"}, 5, 1,
       {{"teh", 1, 13, 16}, {"catt", 0, 0, 4}}},
      {"html run from column 0 line 0 ends at the last line's end", true,
       {"<p>catt</p>", "<p>teh</p>", "<p>dogg</p>"}, 0, 0,
       {{"catt", 0, 3, 7}, {"teh", 1, 3, 6}, {"dogg", 2, 3, 7}}},
      {"html run over all lines", true, {"<p>catt</p>", "<p>teh</p>"}, -1, -1,
       {{"catt", 0, 3, 7}, {"teh", 1, 3, 6}}},
      {"html caret on a later line wraps", true, {"<p>catt</p>", "<p>teh dogg</p>"}, 5, 1,
       {{"teh", 1, 3, 6}, {"dogg", 1, 7, 11}, {"catt", 0, 3, 7}}},
      {"html unclosed tag and broken entity", true, {"catt &bogus; <b teh"}, 0, 0, {{"catt", 0, 0, 4}}},
  };
  for (const walk_case_s& c : cases) {
    SCOPED_TRACE(c.what);
    int last = 0;
    EXPECT_EQ(run(c, &last), c.expected);
    // This separates a run that really ended from one cut off by the limit in mistakes, which
    // would leave 0 here.
    EXPECT_EQ(last, ERROR_EOD);
  }
}

TEST_F(spell_walk_fixture, EmptyDocumentsAndLongWords) {
  mapped_data empty;
  spell_test::fill(empty, {}, true);
  edit_data_exchange exchange;
  ASSERT_GE(exchange.setup_from_mapped_data(&empty), 0);
  spell_check check;
  // No lines means nothing to walk, so the caret form of reset reports the end as well.
  EXPECT_EQ(check.reset(&exchange), ERROR_EOD);

  // A word longer than the cap ends at the cap and the run is done.
  const std::string giant(0xFFFFF, 'q');  // a line's longest
  for (bool html : {false, true}) {
    SCOPED_TRACE(html);
    mapped_data document;
    spell_test::fill(document, {"catt", giant, "dogg"}, html);
    spell_check run;
    ASSERT_EQ(run.reset(&document, 1, 2), 0);
    ASSERT_EQ(run.get_next_word(), 0);
    // The widest range allowed is one column short of the line's 0xFFFFF characters.
    EXPECT_LE(run.range.end_column - run.range.start_column, 0xFFFFE);
    // "dogg" on the next line is inside the run but is not reached.
    EXPECT_EQ(run.get_next_word(), ERROR_EOD);
  }
}

}  // namespace

namespace {

// The user may type between two steps of a run: the next word is read
// from the line as it is then, in plain text and in HTML.
TEST_F(spell_walk_fixture, AnEditBetweenTwoWordsIsSeenByTheWalk) {
  for (bool html : {false, true}) {
    SCOPED_TRACE(html);
    mapped_data document;
    spell_test::fill(document, {html ? "<p>catt dogg teh</p>" : "catt dogg teh"}, html);
    spell_check check;
    ASSERT_EQ(check.reset(&document, 0, 0), 0);
    ASSERT_EQ(check.get_next_mistake(), 0);
    EXPECT_EQ(check.word, "catt");
    // "dogg" becomes "dog" behind the run's position.
    const int at = html ? 8 : 5;
    md_change_s change{};
    ASSERT_GE(document.transaction_open(nullptr, &change), 0);
    md_segment_s segment{};
    segment.region = edit_area_s{at, 0, at + 4, 0};
    segment.text = const_cast<char*>("dog");
    ASSERT_GE(document.write_segment(&segment), 0);
    document.transaction_close();
    // The new word is one character shorter, so "teh" moves from at + 5 to at + 4: column 12 in
    // HTML, 9 in plain text. A walk over the old line would report "dogg" or the old column.
    EXPECT_EQ(spell_test::mistakes(check), (std::vector<mistake_s>{{"teh", 0, at + 4, at + 7}}));
  }
}

TEST_F(spell_walk_fixture, AddToDictionaryMakesTheWordKnown) {
  mapped_data document;
  spell_test::fill(document, {"catt qwzzk"}, false);
  ASSERT_EQ(spell_check::mnu_add_to_dict("qwzzk"), 0);
  spell_check check;
  ASSERT_EQ(check.reset(&document, 0, 0), 0);
  // "catt" is still reported, which shows that the run did judge words and only the added one
  // became known.
  EXPECT_EQ(spell_test::mistakes(check), (std::vector<mistake_s>{{"catt", 0, 0, 4}}));
  EXPECT_EQ(spell_check::mnu_add_to_dict(""), ERROR_PARAMETER);
}

}  // namespace
