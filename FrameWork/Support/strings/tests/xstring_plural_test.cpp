// Singular and plural: the irregular pairs as their rows stand, the list
// exceptions, the suffix rules and their case, over a small dictionary.
#include "FrameWork/Support/strings/xstring_plural.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/strings/dictionary.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/settings_test_folder.h"
#include "FrameWork/Support/core/tests/test_support.h"

namespace {

// Dictionaries that know a few words, so that the look-up rules are seen
// taking both ways.
class PluralTest : public ::testing::Test {
 protected:
  // The folder and files must exist, and app_path must point to them, before dictionary::cleanup
  // runs, so that the look-ups after it meet this word list and not one left by an earlier test.
  void SetUp() override {
    program = settings.folder / "program";
    std::filesystem::create_directories(program);
    // One form of each pair is listed on purpose. "boxes" gives "box" because "box" is here, while
    // "box" gets no plural because "boxes" is not; "wish" works the other way round through
    // "wishes".
    put("us-spl.dic", "box\ncats\ncrisis\nhorse\nwishes\n");
    // These files hold only a word that no case uses. They have to be present all the same, since
    // a look-up that fails for want of dictionaries counts as found.
    for (const char* name : {"us-abb.dic", "us-hyp.dic", "us-nb.dic", "us-com.dic"}) put(name, "zz\n");
    saved_path = support::app()->app_path;
    std::string folder = program.string() + "/";
    // The copy leaves the last byte of app_path as it was, so a path that fills the field relies
    // on that byte being zero already.
    std::strncpy(support::app()->app_path, folder.c_str(), sizeof support::app()->app_path - 1);
    dictionary::cleanup();
  }
  // The list is dropped before the path goes back, so later tests do not look words up in this
  // one.
  void TearDown() override {
    dictionary::cleanup();
    std::strncpy(support::app()->app_path, saved_path.c_str(), sizeof support::app()->app_path - 1);
  }
  void put(const char* name, const char* text) { settings_test_folder::put((program / name).string(), text); }

  settings_test_folder settings;
  std::filesystem::path program;
  std::string saved_path;
};

// The output text is checked for failures too: it shows whether a refused word empties the buffer
// or leaves it alone.
struct Case {
  const char* word;
  int result;
  const char* output;
};

// A failure here empties the output: "junk" becomes "". "parties" and "movies" succeed although
// neither of their forms is in the word list, while "tunes" needs a listed form and has none.
TEST_F(PluralTest, Singular) {
  const Case cases[] = {
      {"alumnus", 0, "alumni"},  // the pair rows as they stand
      {"Children", 0, "child"},
      {"series", ERROR_CANCEL, ""},
      {"cat", ERROR_CANCEL, ""},
      {"is", 0, "is"},  // short words pass unchanged
      {"PARTIES", 0, "PARTY"},
      {"parties", 0, "party"},
      {"movies", 0, "movie"},
      {"heroes", 0, "hero"},
      {"horses", 0, "horse"},
      {"boxes", 0, "box"},
      {"crises", 0, "crisis"},
      {"tunes", ERROR_CANCEL, ""},  // no form found in the dictionaries
      {"physics", ERROR_CANCEL, ""},
      {"bonus", ERROR_CANCEL, ""},
      {"cats", 0, "cat"},
  };
  for (const Case& c : cases) {
    char word[64], output[64] = "junk";
    strcpy(word, c.word);
    EXPECT_EQ(xString::word_to_singular(word, output), c.result) << c.word;
    EXPECT_STREQ(output, c.output) << c.word;
    // With a separate output buffer the input word must come back unchanged, capitals included.
    EXPECT_STREQ(word, c.word);
  }
}

// Unlike the singular direction, a failure leaves the output untouched, so "junk" survives.
// Endings follow the case of the word: "Party" gives "Parties" and "PARTY" gives "PARTIES".
TEST_F(PluralTest, Plural) {
  const Case cases[] = {
      {"data", 0, "datum"},
      {"ox", 0, "oxen"},
      {"dice", ERROR_CANCEL, "junk"},
      {"PARTY", 0, "PARTIES"},
      {"Party", 0, "Parties"},
      {"day", 0, "daies"},  // no vowel test
      {"class", 0, "classes"},
      {"basis", 0, "bases"},
      {"BASIS", 0, "BASES"},
      {"bus", ERROR_CANCEL, "junk"},
      {"matrix", 0, "matrices"},
      {"index", 0, "indeces"},
      {"box", ERROR_CANCEL, "junk"},
      {"cat", 0, "cats"},
      {"wish", 0, "wishes"},
      {"zzyzx", ERROR_CANCEL, "junk"},
      {"tune", ERROR_CANCEL, "junk"},
      {"", ERROR_CANCEL, "junk"},
  };
  for (const Case& c : cases) {
    char word[64], output[64] = "junk";
    strcpy(word, c.word);
    EXPECT_EQ(xString::word_to_plural(word, output), c.result) << c.word;
    EXPECT_STREQ(output, c.output) << c.word;
  }
}

// A null output means the result replaces the word itself, so the caller's buffer needs room for a
// longer form, as when "Party" grows to "Parties".
TEST_F(PluralTest, InPlaceAndLimits) {
  char word[600] = "Party";
  EXPECT_EQ(xString::word_to_plural(word, nullptr), 0);
  EXPECT_STREQ(word, "Parties");
  EXPECT_EQ(xString::word_to_singular(word, nullptr), 0);
  EXPECT_STREQ(word, "Party");
  strcpy(word, "tunes");
  EXPECT_EQ(xString::word_to_singular(word, nullptr), ERROR_CANCEL);
  EXPECT_STREQ(word, "tunes");  // a word with no form is left whole
  // A word of exactly PLURAL_WORD_MAX characters is already too long. Cutting one character below
  // brings it under the limit, and the answer changes from ERROR_MEMORY to ERROR_CANCEL, the
  // ordinary result for a word with no form.
  std::string long_word(xString::PLURAL_WORD_MAX, 'a');
  strcpy(word, long_word.c_str());
  EXPECT_EQ(xString::word_to_plural(word, nullptr), ERROR_MEMORY);
  EXPECT_EQ(xString::word_to_singular(word, nullptr), ERROR_MEMORY);
  word[xString::PLURAL_WORD_MAX - 1] = 0;
  EXPECT_EQ(xString::word_to_singular(word, nullptr), ERROR_CANCEL);
  EXPECT_EQ(xString::word_to_plural(nullptr, nullptr), ERROR_PARAMETER);
}

// With no dictionaries at all a failing look-up counts as found.
TEST(PluralNoDictionary, FailingLookUpCountsAsFound) {
  settings_test_folder settings;
  box_counter boxes;  // the failed load reports once
  std::string saved = support::app()->app_path;
  // Nothing creates this folder, so there is no dictionary file to load from it.
  std::string folder = (settings.folder / "empty").string() + "/";
  std::strncpy(support::app()->app_path, folder.c_str(), sizeof support::app()->app_path - 1);
  dictionary::cleanup();
  char word[16] = "tune";
  // PluralTest refuses the same word, because its dictionaries load and do not list "tunes".
  EXPECT_EQ(xString::word_to_plural(word, nullptr), 0);
  EXPECT_STREQ(word, "tunes");
  dictionary::cleanup();
  std::strncpy(support::app()->app_path, saved.c_str(), sizeof support::app()->app_path - 1);
}

}  // namespace
