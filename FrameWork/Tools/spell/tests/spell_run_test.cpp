// Checking runs over a plain-text document with a small fixture dictionary:
// the mistakes in order with their ranges, the option bits, ignored-once
// marks, line runs and the ends of a run.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/settings_test_folder.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/dictionary.h"
#include "FrameWork/Tools/spell/spell_check.h"

namespace {

// The tests run spell_check over a three-line document, with these words as the main dictionary in
// a scratch program folder. A test sets the option bits, calls reset with a first and last line,
// and draws mistakes until a result other than 0 ends the run. Some tests write attribute marks to
// the document first, or read them back after a menu call. The program path and opt_flags are
// process-wide, so the fixture saves them in SetUp and puts them back in TearDown.
const char* const fixture_words =
    "cat\n"
    "end\n"
    "john\n"
    "mat\n"
    "on\n"
    "sat\n"
    "the\n"
    "zebra\n";

// Columns count from 0 and end is one past the last character: "hte" in the first line is 15 to
// 18. The end line is not recorded.
struct run_mistake_s {
  std::string word;
  int line, start, end;
  bool operator==(const run_mistake_s& o) const {
    return word == o.word && line == o.line && start == o.start && end == o.end;
  }
};

std::ostream& operator<<(std::ostream& out, const run_mistake_s& m) {
  return out << "{" << m.word << " " << m.line << ":" << m.start << "-" << m.end << "}";
}

class spell_run_fixture : public ::testing::Test {
 protected:
  // The dictionary files are written first, then the path is switched, then the dictionary is
  // cleaned up. The path and options are saved ahead of the first ASSERT, so TearDown has real
  // values to restore even when the document cannot be made.
  void SetUp() override {
    program = settings.folder / "program";
    std::filesystem::create_directories(program);
    for (const char* name : {"us-abb.dic", "us-hyp.dic", "us-nb.dic", "us-com.dic"}) put(name, "");
    put("us-spl.dic", fixture_words);
    saved_path = support::app()->app_path;
    const std::string folder = program.string() + "/";
    // strncpy also fills the rest of the copied span with zeros, so no tail of a longer earlier
    // path stays behind.
    std::strncpy(support::app()->app_path, folder.c_str(), sizeof support::app()->app_path - 1);
    dictionary::cleanup();
    saved_options = spell_check::opt_flags;
    ASSERT_EQ(document.map_new(MD_MAP_SILENT, 0, 0), 0);
    const char* lines[] = {"The cat sat on hte mat.", "(teh) NASA John's 1990s 2nd end.", "Zebra zebras"};
    for (int i = 0; i < 3; ++i) ASSERT_GE(document.insert_line(i, lines[i]), 0);
  }
  // This undoes SetUp in reverse: the dictionary is cleaned up while the scratch path is still
  // set, and only then does the old path return.
  void TearDown() override {
    spell_check::opt_flags = saved_options;
    dictionary::cleanup();
    std::strncpy(support::app()->app_path, saved_path.c_str(), sizeof support::app()->app_path - 1);
  }
  void put(const char* name, const char* text) { settings_test_folder::put((program / name).string(), text); }

  std::vector<run_mistake_s> mistakes(spell_check& check, int* last = nullptr) {
    std::vector<run_mistake_s> out;
    int result = 0;
    // The guard stops a run that never ends. After 100 mistakes the last result is still 0, so a
    // caller that expects ERROR_EOD fails instead of hanging.
    for (int guard = 0; guard < 100 && (result = check.get_next_mistake()) == 0; ++guard)
      out.push_back({check.word, check.range.start_line, check.range.start_column, check.range.end_column});
    if (last) *last = result;
    return out;
  }

  settings_test_folder settings;
  std::filesystem::path program;
  std::string saved_path;
  uint32_t saved_options = 0;
  mapped_data document;
};

TEST_F(spell_run_fixture, MistakesInOrderByOptions) {
  struct case_s {
    uint32_t options;
    std::vector<run_mistake_s> expected;
  } cases[] = {
      // (teh) is a small word in parentheses, which the defaults skip.
      {SPELL_DEFAULT_OPTIONS, {{"hte", 0, 15, 18}, {"NASA", 1, 6, 10}, {"2nd", 1, 24, 27}, {"zebras", 2, 6, 12}}},
      // Judged, its range leaves both parentheses out.
      {0, {{"hte", 0, 15, 18}, {"teh", 1, 1, 4}, {"NASA", 1, 6, 10}, {"2nd", 1, 24, 27}, {"zebras", 2, 6, 12}}},
      {SPELL_IGNORE_CAPITALS | SPELL_IGNORE_NUMBERS, {{"hte", 0, 15, 18}, {"teh", 1, 1, 4}, {"zebras", 2, 6, 12}}},
  };
  // Two words of the second line are absent from each expected list: "John's" is looked up as
  // "John", which is in the dictionary, and "1990s" is numeric, which is not judged under any
  // option.
  for (const case_s& c : cases) {
    SCOPED_TRACE(c.options);
    spell_check::opt_flags = c.options;
    spell_check check;
    // The last line may lie past the document's end; the run then stops at its real last line.
    ASSERT_EQ(check.reset(&document, 0, 1000), 0);
    int last = 0;
    EXPECT_EQ(mistakes(check, &last), c.expected);
    EXPECT_EQ(last, ERROR_EOD);
    EXPECT_EQ(check.get_next_mistake(), ERROR_EOD);  // an ended run stays ended
  }
}

TEST_F(spell_run_fixture, LineRunsAndIgnoredOnceMarks) {
  // With no options set, "teh" in parentheses is judged, so it appears in the list below.
  spell_check::opt_flags = 0;
  spell_check check;
  // Both line numbers are inclusive, so 1 and 1 check the second line alone.
  ASSERT_EQ(check.reset(&document, 1, 1), 0);
  EXPECT_EQ(mistakes(check), (std::vector<run_mistake_s>{{"teh", 1, 1, 4}, {"NASA", 1, 6, 10}, {"2nd", 1, 24, 27}}));

  // "hte" carries the ignored-once mark on every character: skipped; with one
  // character unmarked it is a mistake again.
  std::vector<uint32_t> marks(23, 0);
  // Columns 15 to 17 are the three letters of "hte"; the 23 marks cover the whole line.
  for (int i = 15; i < 18; ++i) marks[i] = SPELL_MARK_IGNORED_ONCE;
  ASSERT_GE(document.write_attribute(0, marks.data(), 23), 0);
  ASSERT_EQ(check.reset(&document, 0, 0), 0);
  EXPECT_TRUE(mistakes(check).empty());
  marks[17] = 0;
  ASSERT_GE(document.write_attribute(0, marks.data(), 23), 0);
  // The same object serves again after reset, which takes the new marks into account.
  ASSERT_EQ(check.reset(&document, 0, 0), 0);
  EXPECT_EQ(mistakes(check), (std::vector<run_mistake_s>{{"hte", 0, 15, 18}}));
}

TEST_F(spell_run_fixture, IgnoreAllListSkipsAWordInAnyCase) {
  // A word of its own: the list lives for the process.
  ASSERT_GE(document.insert_line(3, "cat Qqvorm."), 0);
  spell_check check;
  ASSERT_EQ(check.reset(&document, 3, 3), 0);
  EXPECT_EQ(mistakes(check), (std::vector<run_mistake_s>{{"Qqvorm", 3, 4, 10}}));  // the period leaves the range
  // The entry is in capitals while the document has "Qqvorm", so the empty result below depends on
  // a match that ignores case.
  ASSERT_EQ(spell_check::add_to_ignore_list("QQVORM"), 0);
  ASSERT_EQ(check.reset(&document, 3, 3), 0);
  EXPECT_TRUE(mistakes(check).empty());
}

TEST_F(spell_run_fixture, EndsOfARun) {
  spell_check check;
  ASSERT_EQ(check.reset(&document, 0, 2), 0);
  check.enabled = false;
  EXPECT_EQ(check.okaytospell(), 0);
  EXPECT_EQ(check.get_next_mistake(), ERROR_EOD);

  mapped_data empty;
  ASSERT_EQ(empty.map_new(MD_MAP_SILENT, 0, 0), 0);
  spell_check other;
  // A document without lines is refused at reset. The object can still be used: the later reset
  // with the blank document succeeds.
  EXPECT_EQ(other.reset(&empty, 0, 0), ERROR_EOD);
  EXPECT_EQ(other.get_next_mistake(), ERROR_CONDITION);  // no document was taken

  // A run of blank lines and punctuation finds nothing and ends.
  mapped_data blank;
  ASSERT_EQ(blank.map_new(MD_MAP_SILENT, 0, 0), 0);
  ASSERT_GE(blank.insert_line(0, ""), 0);
  ASSERT_GE(blank.insert_line(1, " -- ... \t"), 0);
  // The string's only character is the terminator, so this line arrives as an empty C string, like
  // the first one.
  ASSERT_GE(blank.insert_line(2, std::string(1, '\0').c_str()), 0);
  ASSERT_EQ(other.reset(&blank, 0, 99), 0);
  EXPECT_EQ(other.get_next_mistake(), ERROR_EOD);
}

}  // namespace

namespace {

// Gives one value per character of the line, cut to the length read. It uses EXPECT because a
// fatal ASSERT is only allowed in functions that return void.
std::vector<uint32_t> attributes_of(mapped_data& document, int line) {
  std::vector<char> text(0x100000 + 2, 0);
  std::vector<uint32_t> values(0x100000 + 2, 0);
  int length = 0;
  EXPECT_GE(document.read_line(line, text.data(), values.data(), &length), 0);
  values.resize(static_cast<size_t>(length));
  return values;
}

TEST_F(spell_run_fixture, IgnoreAllClearsTheFirstOccurrenceInEachLine) {
  ASSERT_GE(document.insert_line(3, "wordq x wordq"), 0);
  ASSERT_GE(document.insert_line(4, "WORDQ wordq"), 0);  // the search keeps letter case
  std::vector<uint32_t> marks(13, SPELL_MARK_MISSPELT);
  // This character now holds the misspelt bit plus 0x5, so clearing the mark must leave exactly
  // 0x5 there.
  marks[1] |= 0x5;  // a character with other attribute bits keeps them
  ASSERT_GE(document.write_attribute(3, marks.data(), 13), 0);
  ASSERT_GE(document.write_attribute(4, marks.data(), 11), 0);
  ASSERT_EQ(spell_check::mnu_ignore_all_words(&document, "wordq"), 0);
  // Matching on the ignore list disregards case, unlike the search that clears the marks.
  EXPECT_EQ(spell_check::is_on_ignore_list("WordQ"), 1);

  std::vector<uint32_t> line3 = attributes_of(document, 3);
  ASSERT_EQ(line3.size(), 13u);
  // A value that would drop to 0 is stored as SPELL_MARK_NONZERO instead; the next character keeps
  // 0x5 and needs no such filler.
  EXPECT_EQ(line3[0], SPELL_MARK_NONZERO);  // nothing else was left
  EXPECT_EQ(line3[1], 0x5u);
  EXPECT_EQ(line3[4], SPELL_MARK_NONZERO);
  EXPECT_EQ(line3[5], SPELL_MARK_MISSPELT);  // the space after the word
  EXPECT_EQ(line3[8], SPELL_MARK_MISSPELT);  // the second occurrence keeps its mark
  std::vector<uint32_t> line4 = attributes_of(document, 4);
  ASSERT_EQ(line4.size(), 11u);
  EXPECT_EQ(line4[0], SPELL_MARK_MISSPELT);  // WORDQ is not the word
  // The lower-case word starts at column 6 after "WORDQ ", so it is the first exact match in this
  // line.
  EXPECT_EQ(line4[6], SPELL_MARK_NONZERO);

  EXPECT_EQ(spell_check::mnu_ignore_all_words(&document, ""), ERROR_PARAMETER);
  EXPECT_EQ(spell_check::mnu_ignore_all_words(nullptr, "x"), ERROR_PARAMETER);
}

TEST_F(spell_run_fixture, IgnoreOnceMarksTheAreaAndTheRunSkipsIt) {
  spell_check::opt_flags = SPELL_DEFAULT_OPTIONS;
  std::vector<uint32_t> marks(23, SPELL_MARK_MISSPELT);
  ASSERT_GE(document.write_attribute(0, marks.data(), 23), 0);
  const edit_area_s area{15, 0, 18, 0};
  ASSERT_EQ(spell_check::mnu_ignore_once(&document, &area), 0);
  std::vector<uint32_t> line0 = attributes_of(document, 0);
  ASSERT_EQ(line0.size(), 23u);
  EXPECT_EQ(line0[14], SPELL_MARK_MISSPELT);
  // The ignored-once mark replaces the misspelt mark; the two are not combined.
  for (int i = 15; i < 18; ++i) EXPECT_EQ(line0[static_cast<size_t>(i)], SPELL_MARK_IGNORED_ONCE) << i;
  EXPECT_EQ(line0[18], SPELL_MARK_MISSPELT);  // the end column is not part of the area

  spell_check check;
  ASSERT_EQ(check.reset(&document, 0, 0), 0);
  // "hte" is the line's only mistake, so an empty list shows that the mark alone made the run skip
  // it.
  EXPECT_TRUE(mistakes(check).empty());

  const edit_area_s outside{0, 99, 3, 99};
  EXPECT_LT(spell_check::mnu_ignore_once(&document, &outside), 0);
  EXPECT_EQ(spell_check::mnu_ignore_once(&document, nullptr), ERROR_PARAMETER);
}

}  // namespace
