// Spelling dictionaries over a small fixture: look-ups, suggestions and the
// user's custom word list.
#include "FrameWork/Support/strings/dictionary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/settings_test_folder.h"
#include "FrameWork/Support/core/tests/test_support.h"

namespace {

// Writes small program word lists into a temporary folder, points the application record at it,
// and checks look-ups, suggestions, number splitting and the user's custom list. An entry is a
// line of its own, optionally with information after a bar, and look-ups depend on byte order. The
// lists are loaded by a look-up and then kept for the process, so a test that changes a loaded
// file must call cleanup before the next look-up sees the change. The fixture cleans up before and
// after each test for the same reason.
const char* const main_words =
    "; spelling fixture\n"
    " spaced\n"
    "ant\n"
    "cat\n"
    "cot\n"
    "eat\n"
    "int\n"
    "kat\n"
    "kitten|small cat\n"
    "oat\n"
    "school\n"
    "zebra\n"
    "\n"
    "zzz\n";

// Splits a run of null-terminated strings that ends with an empty one; a list that starts with a
// null byte gives no entries.
std::vector<std::string> entries(const char* list) {
  std::vector<std::string> out;
  for (const char* p = list; *p; p += std::strlen(p) + 1) out.emplace_back(p);
  return out;
}

class DictionaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program = settings.folder / "program";
    std::filesystem::create_directories(program);
    put("us-spl.dic", main_words);
    put("us-abb.dic", "Inc|Incorporated\r\nMr\r\n");
    put("us-hyp.dic", "x-ray\n");
    put("us-nb.dic", "New York\n");
    // The second correction is quoted, so its comma does not split it and each doubled quote
    // stands for one. The fields come out as receive and deceive, or "not".
    put("us-com.dic", "recieve|receive, \"deceive, or \"\"not\"\"\"\nteh|the\n");
    dll_control_s* record = support::app();
    // Copied before the path is overwritten, for TearDown to put back.
    saved_path = record->app_path;
    std::string folder = program.string() + "/";
    std::strncpy(record->app_path, folder.c_str(), sizeof record->app_path - 1);
    // Comes last, so that the next look-up loads from the files and the path just set up.
    dictionary::cleanup();
  }
  void TearDown() override {
    dictionary::cleanup();
    std::strncpy(support::app()->app_path, saved_path.c_str(), sizeof support::app()->app_path - 1);
  }
  void put(const char* name, const char* text) { settings_test_folder::put((program / name).string(), text); }
  // The custom list lives under the settings folder, apart from the program's own lists.
  std::string custom_file() const { return settings.path("Quorvane/us-cus.dic"); }

  settings_test_folder settings;
  std::filesystem::path program;
  std::string saved_path;
};

TEST_F(DictionaryTest, LookUpsSkipCommentsAndStopAtTheFirstEmptyLine) {
  char info[dictionary::INFO_SIZE];
  struct {
    const char* word;
    int found;
  } cases[] = {{"ant", 1}, {"zebra", 1}, {"cat", 1}, {"kitten", 1}, {"spaced", 0}, {" spaced", 0},
               {"; spelling fixture", 0}, {"zzz", 0}, {"Cat", 0}, {"", 0}, {"aa", 0}, {"zzzz", 0}};
  // The words cover the edges: an entry is found without its information, case counts, and "aa"
  // and "zzzz" fall before the first and after the last entry. "zzz" stands in the file behind the
  // empty line, so it must not be found.
  for (const auto& c : cases) EXPECT_EQ(dictionary::is_string_in_main(c.word, info), c.found) << c.word;
  EXPECT_EQ(dictionary::is_string_in_main("kitten", info), 1);
  EXPECT_STREQ(info, "small cat");
  // An entry without information must clear the buffer, or "small cat" from the look-up before
  // would remain.
  EXPECT_EQ(dictionary::is_string_in_main("cat", info), 1);
  EXPECT_STREQ(info, "");
  EXPECT_EQ(dictionary::is_string_in_abbr("Inc", info), 1);
  EXPECT_STREQ(info, "Incorporated");
  EXPECT_EQ(dictionary::is_string_in_hyphen("x-ray", nullptr), 1);
  EXPECT_EQ(dictionary::is_string_in_non_break("New York", nullptr), 1);
  EXPECT_EQ(dictionary::is_string_in_dictionaries("Mr", info), 1);
  // A listed misspelling is not a word: the combined look-up finds abbreviations such as "Mr" but
  // leaves the misspellings out.
  EXPECT_EQ(dictionary::is_string_in_dictionaries("teh", info), 0);
}

// Look-ups that want no information answer as the binary search does: on
// the lists as loaded, after a list of the same size is loaded in its place,
// and on a list out of byte order (searched as it stands).
TEST_F(DictionaryTest, PlainLookUpsAnswerAsTheSearchWithInformation) {
  const char* const words[] = {"ant", "zebra", "cat", "cut", "kitten", "kitten|small cat", "spaced", "zzz",
                               "Cat", "", "aa", "zzzz", "school", "oat", "Mr", "x-ray", "New York"};
  // Asks each word twice, with a null buffer and with a real one, and requires the same answer
  // from both ways of searching.
  auto same_answers = [&](const char* what) {
    char info[dictionary::INFO_SIZE];
    for (const char* word : words) {
      EXPECT_EQ(dictionary::is_string_in_main(word, nullptr), dictionary::is_string_in_main(word, info))
          << what << ": " << word;
      EXPECT_EQ(dictionary::is_string_in_dictionaries(word, nullptr), dictionary::is_string_in_dictionaries(word, info))
          << what << ": " << word;
    }
  };
  same_answers("in byte order");
  EXPECT_EQ(dictionary::is_string_in_main("cat", nullptr), 1);
  // The same bytes but for one word: the new list is the one asked.
  dictionary::cleanup();
  put("us-spl.dic", "ant\ncut\ncot\neat\nint\nkat\nkitten|small cat\noat\nschool\nzebra\n");
  EXPECT_EQ(dictionary::is_string_in_main("cat", nullptr), 0);
  EXPECT_EQ(dictionary::is_string_in_main("cut", nullptr), 1);
  same_answers("reloaded");
  dictionary::cleanup();
  put("us-spl.dic", "zebra\nant\ncat\nschool\nkitten\noat\n");
  // Only agreement is required here: with the list unsorted, a search may miss a word that is
  // present, but both ways must then miss it.
  same_answers("out of order");
}

TEST_F(DictionaryTest, LoadStopsAtTheThirdLineWhenItIsEmpty) {
  xStringPool text, list;
  text.append_string("one\ntwo\n\nthree\n");
  ASSERT_EQ(dictionary::load(&text, &list, -1), 0);
  // Receives a byte offset into the list: where the word is or, if absent, where it would have to
  // be inserted. "one" and its null byte fill offsets 0 to 3, so "two" starts at 4.
  int at = 0;
  EXPECT_EQ(dictionary::search_pool(&list, "two", nullptr, &at), 1);
  EXPECT_EQ(dictionary::search_pool(&list, "three", nullptr, &at), 0);
  EXPECT_EQ(at, 4);  // before "two"
  EXPECT_EQ(dictionary::search_pool(&list, "zzz", nullptr, &at), 0);
  EXPECT_EQ(at, list.get_pool_size());  // after the last entry
  EXPECT_EQ(dictionary::search_pool(&list, "abc", nullptr, &at), 0);
  EXPECT_EQ(at, 0);
  // A prefix is not a match and sorts before the longer word, hence the offset of "two" itself.
  EXPECT_EQ(dictionary::search_pool(&list, "tw", nullptr, &at), 0);
  EXPECT_EQ(at, 4);
}

// A word's phonetic matches must include the word itself, whichever program list it comes from.
TEST_F(DictionaryTest, EveryCodedEntryIsFoundByItsKeys) {
  char list[4096];
  for (const char* word : {"ant", "cat", "eat", "kitten", "school", "zebra", "x-ray"}) {
    ASSERT_EQ(dictionary::find_phonetic_matches(word, list, sizeof list), 0);
    auto found = entries(list);
    EXPECT_NE(std::find(found.begin(), found.end(), word), found.end()) << word;
  }
}

TEST_F(DictionaryTest, MissingProgramListsAreReportedOnceAndRetried) {
  std::filesystem::remove(program / "us-hyp.dic");
  test_boxes::box_texts().clear();
  // Replaces the dialog, so that the message texts are collected and the test does not wait for a
  // user.
  mb::set_dialog_runner(test_boxes::answer_box<1>);
  // Every look-up tries the load again; the missing list is said once, in
  // plain words and not as an internal error.
  for (const char* word : {"cat", "dog", "eat"}) EXPECT_EQ(dictionary::is_string_in_main(word, nullptr), ERROR_FILE_INTERNAL);
  // One missing list leaves the whole set unloaded, which is why words from the main list fail as
  // well.
  EXPECT_EQ(dictionary::bLoaded, 0);
  ASSERT_EQ(test_boxes::box_texts().size(), 1u);
  EXPECT_EQ(test_boxes::box_texts()[0], "The spelling dictionary " + program.string() +
                                            "/us-hyp.dic is missing; words are not looked up until it is installed.");
  put("us-hyp.dic", "x-ray\n");
  // Works without a cleanup in between, because the failed load is tried again as soon as the file
  // is back.
  EXPECT_EQ(dictionary::is_string_in_main("cat", nullptr), 1);
  EXPECT_EQ(test_boxes::box_texts().size(), 1u);  // the missing custom file is silent
  mb::set_dialog_runner(nullptr);
}

TEST_F(DictionaryTest, AProgramListThatCannotBeReadIsAnInternalError) {
  // A folder where the list should be: there, but not readable as a file.
  std::filesystem::remove(program / "us-abb.dic");
  std::filesystem::create_directories(program / "us-abb.dic");
  test_boxes::box_texts().clear();
  mb::set_dialog_runner(test_boxes::answer_box<1>);
  EXPECT_EQ(dictionary::is_string_in_main("cat", nullptr), ERROR_FILE_INTERNAL);
  ASSERT_EQ(test_boxes::box_texts().size(), 1u);
  // The result code is the same as for a missing list; only the message tells the two apart, here
  // by naming the function that failed.
  EXPECT_EQ(test_boxes::box_texts()[0].find("is missing"), std::string::npos) << test_boxes::box_texts()[0];
  EXPECT_NE(test_boxes::box_texts()[0].find("dictionary::load"), std::string::npos) << test_boxes::box_texts()[0];
  mb::set_dialog_runner(nullptr);
}

TEST_F(DictionaryTest, SuggestionsByRule) {
  struct {
    const char* word;
    // The full list in the order offered; one suggestion more, or a different order, fails the
    // test.
    std::vector<std::string> expected;
  } cases[] = {
      {"recieve", {"receive", "deceive, or \"not\""}},
      {"AT&T", {"AT & T"}},
      {"&x", {"& x"}},
      {"10am", {"10 am"}},
      {"mr", {"Mr"}},
      {"Scool", {"School"}},
      {"cut", {"cat", "cot", "kat"}},  // "k" offered for "c"
      {"kut", {"cat", "cot", "kat"}},
      {"iat", {"eat", "oat"}},  // other vowels are offered...
      {"ont", {}},              // ...but not before "n"
  };
  char list[4096];
  for (const auto& c : cases) {
    // Having nothing to suggest is not an error: "ont" returns 0 with an empty list.
    EXPECT_EQ(dictionary::suggest_words(c.word, list, sizeof list, 5), 0) << c.word;
    EXPECT_EQ(entries(list), c.expected) << c.word;
  }
}

TEST_F(DictionaryTest, SuggestionListsEndCleanlyWhenFull) {
  char list[16];
  // Filled with a visible character, so that a missing end mark would show up as extra text in the
  // entries.
  std::memset(list, 'x', sizeof list);
  // On overflow the list keeps the suggestions that fitted and is still properly ended, so a
  // caller can use it despite the error.
  EXPECT_EQ(dictionary::suggest_words("cut", list, 10, 5), ERROR_OVERFLOW);
  EXPECT_EQ(entries(list), (std::vector<std::string>{"cat"}));
  // The misspellings path cuts the field that does not fit and answers 0.
  EXPECT_EQ(dictionary::suggest_words("recieve", list, 16, 5), 0);
  EXPECT_EQ(entries(list), (std::vector<std::string>{"receive", "dec"}));
  // Three bytes cannot hold "cat" and its null byte, so the list must come back empty.
  EXPECT_EQ(dictionary::suggest_words("cut", list, 3, 5), ERROR_OVERFLOW);
  EXPECT_EQ(list[0], 0);
}

// Puts a space where letters and a number meet. A point inside a number, as in 1.5, does not split
// it. ERROR_EOD means that there was nothing to split, and the output then still holds a copy of
// the word.
TEST_F(DictionaryTest, ExpandNumbers) {
  struct {
    const char* word;
    const char* out;
    int result;
  } cases[] = {{"abc123def", "abc 123 def", 0}, {"1.5x", "1.5 x", 0}, {"10am", "10 am", 0}, {"A4", "A 4", 0},
               {"$100", "$100", ERROR_EOD},    {"3,000", "3,000", ERROR_EOD}, {"-5", "-5", ERROR_EOD},
               {"word", "word", ERROR_EOD}};
  char out[64];
  for (const auto& c : cases) {
    EXPECT_EQ(dictionary::expand_numbers(c.word, out, sizeof out), c.result) << c.word;
    EXPECT_STREQ(out, c.out);
  }
  // "a 1" needs four bytes with its null byte, one more than the buffer is said to have.
  EXPECT_EQ(dictionary::expand_numbers("a1", out, 3), ERROR_OVERFLOW);
}

TEST_F(DictionaryTest, CustomWordsStayInByteOrderInListAndFile) {
  for (const char* word : {"mango", "apple", "Zulu", "kiwi"}) EXPECT_EQ(dictionary::add_to_cust(word), 0);
  // Capitals come before small letters in byte order, so "Zulu" leads although it was added third.
  const std::string expected = "Zulu\r\napple\r\nkiwi\r\nmango\r\n";
  EXPECT_EQ(settings_test_folder::contents(custom_file()), expected);
  // Adding a word that is already there succeeds and leaves the file as it was.
  EXPECT_EQ(dictionary::add_to_cust("kiwi"), 0);
  EXPECT_EQ(settings_test_folder::contents(custom_file()), expected);
  EXPECT_EQ(dictionary::is_string_in_custom("kiwi", nullptr), 1);
  // The bar separates a word from its information, so a word that contains one is refused.
  EXPECT_EQ(dictionary::add_to_cust("bad|word"), ERROR_PARAMETER);
  // A new process (after clean-up) reads them back.
  dictionary::cleanup();
  EXPECT_EQ(dictionary::is_string_in_dictionaries("mango", nullptr), 1);
  EXPECT_EQ(dictionary::is_string_in_custom("Zulu", nullptr), 1);
}

TEST_F(DictionaryTest, CustomFileThatCannotBeWrittenKeepsTheWordForTheProcess) {
  // Loads the lists while the vendor folder is still usable, so that what fails afterwards is the
  // writing.
  ASSERT_EQ(dictionary::is_string_in_main("cat", nullptr), 1);
  // The vendor folder is a file, so the custom file can be neither opened nor made.
  std::filesystem::remove_all(settings.path("Quorvane"));
  settings_test_folder::put(settings.path("Quorvane"), "not a folder");
  box_counter boxes;
  // The negative result reports the failed write only; the word has still gone into the list in
  // memory, as the last check shows.
  EXPECT_LT(dictionary::add_to_cust("mango"), 0);
  EXPECT_EQ(boxes.count(), 1u);  // message 7045
  EXPECT_EQ(dictionary::is_string_in_custom("mango", nullptr), 1);
}

}  // namespace
