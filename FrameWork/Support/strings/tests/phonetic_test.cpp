// Phonetic keys and edit distance.
#include "FrameWork/Support/strings/phonetic.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FrameWork/Support/core/tests/test_support.h"

namespace {

// In the table below the flag is true exactly where the two keys differ; without an alternate the
// second key repeats the first.
struct key_case {
  const char* word;
  const char* primary;  // the whole buffer: 7 characters, spaces padded
  const char* alternate;
  bool alternate_flag;
};

TEST(DoubleMetaphoneTest, KeysOfPublishedExamples) {
  const key_case cases[] = {
      {"sugar", "XKR    ", "SKR    ", true},
      {"school", "SKL    ", "SKL    ", false},
      {"xylem", "SLM    ", "SLM    ", false},
      {"knight", "NT     ", "NT     ", false},
      {"MISSION", "MSN    ", "MXN    ", true},
      {"Smith", "SM0    ", "XMT    ", true},
      {"Schmidt", "XMT    ", "SMT    ", true},
      {"Jose", "HS     ", "HS     ", false},
      {"Xavier", "SF     ", "SFR    ", true},
      {"Caesar", "SSR    ", "SSR    ", false},
      {"Arnow", "ARN    ", "ARNF   ", true},
      {"a", "A      ", "A      ", false},
      {"", "       ", "       ", false},
      // Windows-1252 letters are upper-cased and keyed: c cedilla, n tilde.
      {"\xE7" "a", "S      ", "S      ", false},
      {"pi\xF1" "a", "PN     ", "PN     ", false},
  };
  for (const auto& c : cases) {
    // The constructor already computes both keys, so they can be read at once.
    doublemetaphone keys(c.word);
    EXPECT_STREQ(keys.get_primary(), c.primary) << c.word;
    EXPECT_STREQ(keys.get_alternate(), c.alternate) << c.word;
    EXPECT_EQ(keys.has_alternate(), c.alternate_flag) << c.word;
  }
}

TEST(DoubleMetaphoneTest, LongKeysStayInsideTheirBuffers) {
  // Every letter adds to the keys; they stop at 7 characters.
  doublemetaphone keys("bbbdddfffkkklllmmmnnnppp");
  // The size is 7 because the padding spaces count. Only 4 of the places hold key characters, as
  // primary_length shows.
  EXPECT_EQ(std::string(keys.get_primary()).size(), 7u);
  EXPECT_EQ(keys.primary_length, 4);
  // Rules adding two characters may pass 4.
  doublemetaphone two("accident");
  EXPECT_EQ(std::string(two.get_primary()), "AKST   ");
  doublemetaphone five("waxes");
  // Only the lower bound is checked, because a rule that adds two characters can carry the length
  // past 4.
  EXPECT_GE(five.primary_length, 4);
}

TEST(DoubleMetaphoneTest, OverlongWordGivesKeysOfSpaces) {
  std::string word(300, 'b');
  doublemetaphone keys(word.c_str());
  EXPECT_STREQ(keys.get_primary(), "       ");
  // The string is a temporary and is gone after this line, so the keys read below must not depend
  // on the word's storage.
  doublemetaphone fits(std::string(259, 'b').c_str());
  // Doubled letters count once: "BB" is one P.
  EXPECT_STREQ(fits.get_primary(), "PPPP   ");
}

TEST(DoubleMetaphoneTest, HelpersRespectTheWordBounds) {
  // The letters stand at positions 0 to 3, so -1 and 4 are the first positions outside the word on
  // either side.
  doublemetaphone keys("Wicz");
  EXPECT_EQ(keys.is_slavo(), 1);
  EXPECT_EQ(keys.is_vowel(1), 1);
  EXPECT_EQ(keys.is_vowel(-1), 0);
  EXPECT_EQ(keys.is_vowel(4), 0);
  EXPECT_EQ(keys.strs_at(-1, 2, "WI", ""), 0);
  EXPECT_EQ(keys.strs_at(1, 3, "XYZ", "ICZ", ""), 1);
  // Two characters from position 3 reach one past the 'Z' and match a blank there, so rules may
  // look a little beyond the end. The next check asks for nine and must fail although its
  // candidate is blank-filled too.
  EXPECT_EQ(keys.strs_at(3, 2, "Z ", ""), 1);
  EXPECT_EQ(keys.strs_at(3, 9, "Z        ", ""), 0);
}

TEST(DoubleMetaphoneTest, AddToKeyAlternateForms) {
  doublemetaphone keys;
  keys.add_to_key("A");
  // An empty alternate adds "B" to both keys and leaves the flag unset.
  keys.add_to_key("B", "");
  EXPECT_FALSE(keys.has_alternate());
  // A blank alternate adds "L" to the primary key only and sets the flag. The later "R" goes to
  // the alternate only, which gives ABL and ABR.
  keys.add_to_key("L", " ");
  EXPECT_TRUE(keys.has_alternate());
  keys.add_to_key("", "R");
  EXPECT_STREQ(keys.get_primary(), "ABL    ");
  EXPECT_STREQ(keys.get_alternate(), "ABR    ");
}

TEST(LevenshteinTest, DistanceTable) {
  struct distance_case {
    const char* a;
    const char* b;
    int distance;
  } cases[] = {
      {"kitten", "sitting", 3}, {"abc", "ABC", 3}, {"", "word", 4}, {"word", "", 4}, {"", "", 0},
      {"same", "same", 0},      {"flaw", "lawn", 2}, {"ab", "ba", 2}, {"a", "ab", 1},
  };
  // One object computes all the pairs, so a result must not depend on what an earlier pair left in
  // it.
  auto distance = std::make_unique<levendistance>();
  for (const auto& c : cases) EXPECT_EQ(distance->compute(c.a, c.b), c.distance) << c.a << " " << c.b;
}

TEST(LevenshteinTest, OverlongStringsAreFarApart) {
  auto distance = std::make_unique<levendistance>();
  // 254 characters are the most that are compared. Reducing them to a single "x" takes 253
  // deletions; one character more gives the fixed result 87 and a message box, whichever side is
  // too long.
  std::string longest(254, 'x'), too_long(255, 'x');
  box_counter boxes;
  EXPECT_EQ(distance->compute(longest.c_str(), "x"), 253);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(distance->compute(too_long.c_str(), "x"), 87);
  EXPECT_EQ(distance->compute("x", too_long.c_str()), 87);
  EXPECT_EQ(boxes.count(), 2u);
}

}  // namespace
