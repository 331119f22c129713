// Trusted patterns: long patterns within their own limit, compiled once and
// shared between threads, while script patterns keep their limits.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_regex.h"
#include "Platform/win_error.h"

namespace {

// An alternation of many names, as the built-in name tables use.
std::string many_names(int count) {
  // The first name goes in without a bar, so a count of 3 gives "(Name0|Name1|Name2)". The last
  // name is always one below the count, which the tests use to pick names that must and must not
  // match.
  std::string pattern = "(";
  for (int i = 0; i < count; ++i) pattern += (i ? "|Name" : "Name") + std::to_string(i);
  return pattern + ")";
}

}  // namespace

// Both entries answer 0 for a refusal and for a plain mismatch, so only the last error tells them
// apart: ERROR_OVERFLOW when the script entry turns the pattern down, 0 when the trusted entry has
// run it and found nothing.
TEST(RegexTrusted, LongPatternsPassWhereScriptPatternsStop) {
  const std::string pattern = many_names(400);  // some 3.5 KB
  // Stops the test if the script limit grows past this pattern, since the refusal expected next
  // would then have no cause.
  ASSERT_GT(pattern.size(), static_cast<size_t>(xString::REGEX_MAX_PATTERN));
  EXPECT_EQ(xString::regex_match(pattern.c_str(), "Name399", 1), 0);
  EXPECT_EQ(static_cast<int>(win_error::get_last()), ERROR_OVERFLOW);
  // Name399 is the last alternative, so a match shows that the pattern was taken to its end and
  // not cut.
  EXPECT_EQ(xString::regex_match_trusted(pattern.c_str(), "Name399", 1), 1);
  EXPECT_EQ(win_error::get_last(), 0u);
  EXPECT_EQ(xString::regex_match_trusted(pattern.c_str(), "Name400", 1), 0);
  EXPECT_EQ(win_error::get_last(), 0u);
  // The last argument is the case switch: 0 lets "name7" match Name7, 1 does not.
  EXPECT_EQ(xString::regex_match_trusted(pattern.c_str(), "name7", 0), 1);
  EXPECT_EQ(xString::regex_match_trusted(pattern.c_str(), "name7", 1), 0);
}

// Handles are compared as pointers: the same text with the same case switch has to give the same
// object.
TEST(RegexTrusted, OneCompiledFormPerPatternAndCase) {
  const std::string pattern = "[0-9]{4}-[0-9]{2}";
  const xString::trusted_regex* first = xString::regex_trusted(pattern.c_str(), 1);
  ASSERT_NE(first, nullptr);
  // The temporary string has its own buffer, so an equal handle shows that the lookup goes by the
  // characters and not by the address.
  EXPECT_EQ(xString::regex_trusted(std::string(pattern).c_str(), 1), first);  // same text elsewhere
  // The case switch is part of the key; sharing one form here would give one of the two callers
  // the wrong folding.
  EXPECT_NE(xString::regex_trusted(pattern.c_str(), 0), first);
  EXPECT_EQ(xString::regex_match(first, "2022-12"), 1);
  // A match must cover the whole text, so the trailing x fails it, while a search accepts the
  // seven fitting characters anywhere inside.
  EXPECT_EQ(xString::regex_match(first, "2022-12x"), 0);
  EXPECT_EQ(xString::regex_search(first, "x2022-12x"), 1);
}

TEST(RegexTrusted, FaultsAnswerNullAndTheLastError) {
  // The first two patterns are malformed. The other three are well formed but too large, each in
  // its own way: one character over the length limit, 65 nested groups, and a repeat count of 20
  // digits. That is why they expect ERROR_OVERFLOW and not ERROR_SYNTAX.
  struct Case {
    std::string pattern;
    int error;
  } cases[] = {
      {"(unclosed", ERROR_SYNTAX},
      {"(a)\\1(", ERROR_SYNTAX},
      {std::string(xString::REGEX_TRUSTED_MAX_PATTERN + 1, 'a'), ERROR_OVERFLOW},
      {std::string(65, '(') + "a" + std::string(65, ')'), ERROR_OVERFLOW},
      {"a{1,99999999999999999999}", ERROR_OVERFLOW},
  };
  for (const Case& c : cases) {
    for (int attempt = 0; attempt < 2; ++attempt) {  // a remembered failure answers the same
      // The message shows 20 characters at most, as one of the patterns is longer than the trusted
      // limit.
      EXPECT_EQ(xString::regex_trusted(c.pattern.c_str(), 1), nullptr) << c.pattern.substr(0, 20);
      EXPECT_EQ(static_cast<int>(win_error::get_last()), c.error) << c.pattern.substr(0, 20);
      // Matching straight from the text of a bad pattern answers 0, as a mismatch does, but leaves
      // the same error as the compile call.
      EXPECT_EQ(xString::regex_match_trusted(c.pattern.c_str(), "a", 1), 0);
      EXPECT_EQ(static_cast<int>(win_error::get_last()), c.error);
    }
  }
  // The casts give each null a definite pointer type, so that the overload meant here is the one
  // called.
  EXPECT_EQ(xString::regex_trusted(static_cast<const char*>(nullptr), 1), nullptr);
  EXPECT_EQ(xString::regex_match(static_cast<const xString::trusted_regex*>(nullptr), "a"), 0);
  EXPECT_EQ(static_cast<int>(win_error::get_last()), ERROR_SYNTAX);
  // The pattern .* accepts even an empty text, so the 0 below can only come from the null text
  // itself.
  const xString::trusted_regex* any = xString::regex_trusted(".*", 1);
  EXPECT_EQ(xString::regex_match(any, static_cast<const char*>(nullptr)), 0);
  EXPECT_EQ(static_cast<int>(win_error::get_last()), ERROR_SYNTAX);
}

// Short texts take the depth-first engine, long ones the breadth-first one;
// both answer alike and stop runaway work at the step budget.
TEST(RegexTrusted, ShortAndLongTextsAnswerAlike) {
  // Words of lower-case letters with one space between them. A letter run can be divided only one
  // way, but the engine still has to carry the repeat through the whole text.
  const xString::trusted_regex* words = xString::regex_trusted("([a-z]+ )*[a-z]+", 1);
  // With four letters a word and the spaces between, the texts are 4, 499 and 49999 characters
  // long.
  for (size_t words_count : {1u, 100u, 10000u}) {
    std::string text;
    for (size_t i = 0; i < words_count; ++i) text += i ? " word" : "word";
    EXPECT_EQ(xString::regex_match(words, text.c_str()), 1) << words_count;
    // The digit at the very end spoils the match only after all the words have fitted, which is
    // the costly way to fail.
    EXPECT_EQ(xString::regex_match(words, (text + " 1").c_str()), 0) << words_count;
  }
  // A word boundary keeps the pattern with the engine, whose work the
  // budget stops; without it the table of states answers in one pass.
  const xString::trusted_regex* runaway = xString::regex_trusted("(a|a)*\\bb", 1);
  // Either branch can take each a, so 200 of them allow 2^200 paths, and with no b in the text
  // none succeeds. The 0 comes with ERROR_OVERFLOW, which means the work was given up and not that
  // a mismatch was proved.
  EXPECT_EQ(xString::regex_match(runaway, std::string(200, 'a').c_str()), 0);
  EXPECT_EQ(static_cast<int>(win_error::get_last()), ERROR_OVERFLOW);
  EXPECT_EQ(xString::regex_match(runaway, std::string(5000, 'a').c_str()), 0);
  const xString::trusted_regex* regular = xString::regex_trusted("(a|a)*b", 1);
  // Here the 0 is a real answer: the last error stays 0 even at 200000 characters, and one b added
  // at the end turns the result to 1.
  EXPECT_EQ(xString::regex_match(regular, std::string(200000, 'a').c_str()), 0);
  EXPECT_EQ(win_error::get_last(), 0u);
  EXPECT_EQ(xString::regex_match(regular, (std::string(200000, 'a') + "b").c_str()), 1);
}

TEST(RegexTrusted, WideTextMatchesByCodePoint) {
  EXPECT_EQ(xString::regex_match_trusted(u"Qu\u00E9bec|Quebec", u"Qu\u00E9bec", 1), 1);
  // U+1F600 takes two 16-bit units, so this text has three units but two code points. It matches
  // two dots only if a dot takes the pair as one.
  EXPECT_EQ(xString::regex_match_trusted(u"..", u"\U0001F600x", 1), 1);
  EXPECT_EQ(xString::regex_match_trusted(u"(", u"", 1), 0);
  EXPECT_EQ(static_cast<int>(win_error::get_last()), ERROR_SYNTAX);
}

// Many threads asking for the same new patterns at once get one compiled
// form each and the same answers.
TEST(RegexTrusted, ThreadsShareOneCompiledForm) {
  std::vector<std::string> patterns;
  // The patterns hold 50 to 57 names. Name49 is therefore in all of them and Name99 in none, which
  // gives the threads one fixed answer for each.
  for (int i = 0; i < 8; ++i) patterns.push_back(many_names(50 + i));
  std::vector<std::vector<const xString::trusted_regex*>> seen(8);
  // Each thread writes only its own element here and in the list of handles, so neither needs a
  // lock. The counts are checked after the join, which keeps the test assertions out of the
  // threads.
  std::vector<int> wrong(8, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // The thread number is captured by value because the loop goes on changing it while the
    // threads run. The vectors are captured by reference and outlive the threads through the join.
    threads.emplace_back([&, t] {
      for (int round = 0; round < 200; ++round) {
        for (const std::string& p : patterns) {
          const xString::trusted_regex* r = xString::regex_trusted(p.c_str(), 1);
          // Only the first round is kept, as that is when the threads compete to compile the
          // patterns.
          if (round == 0) seen[t].push_back(r);
          if (xString::regex_match(r, "Name49") != 1 || xString::regex_match(r, "Name99") != 0) ++wrong[t];
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < 8; ++t) {
    EXPECT_EQ(wrong[t], 0);
    // Each thread walks the patterns in the same order, so equal lists mean the same pointer for
    // every pattern.
    EXPECT_EQ(seen[t], seen[0]);
  }
}

// A long alternation is matched through the alternatives that can begin
// with the text's first character; the answers are the plain engine's.
TEST(RegexTrusted, LongAlternationsAnswerAsTheEngine) {
  // Many alternatives have more than one possible first character, or an open one: x?y can begin
  // with x or y, z{0,2}w with z or w, and .x with almost anything. A filter that missed one of
  // these would turn away a text that matches.
  const std::vector<std::string> patterns = {
      "([Aa]fghanistan|[Aa]lbania|[Gg]ermany|[Gg]hana|(([Tt]he[ ]+)?[Rr]epublic[ ]+[Oo]f[ ]+)?[Aa]rgentina|"
      "[Bb]ra[sz]il|[Cc][Oo]te d'[Ii]voire|\\d+ [Ss]tates|[Xx]?[Yy]emen|[Zz]ambia|.x)",
      "one|two|three|four|five|six|seven|eight|nine|ten|(?:eleven|twelve)|(a|b)*c|\\s+d",
      "(?:Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)[0-9]{1,2}|[0-9]{4}|x?y|z{0,2}w|\\x41B|[\\-.]q|-?r",
      // Shorter patterns only turn away texts by their first character.
      "[0-9]{1,2}/[0-9]{4}", "(([Tt]he\\s+)?[Gg]ermany)", "a?b", "(x|y)+z", "^[ \t]*c", "(?:A|y)emen",
  };
  // Some texts share only a first letter with an alternative, such as Gabon with Germany and
  // Ghana, so passing the filter must not count as a match. The empty text has no first character
  // at all.
  const std::vector<std::string> texts = {
      "Afghanistan", "afghanistan", "The Republic Of Argentina", "Republic of Argentina", "Argentina", "Brasil",
      "Brazil", "Cote d'Ivoire", "12 States", "Yemen", "XYemen", "Zambia", "Germany", "Ghana", "Gabon", "ax", "xx",
      "", " ", "one", "twelve", "ababc", "c", "  d", "d", "Jan5", "Dec31", "2024", "y", "xy", "zzw", "w", "AB", "-q",
      ".q", "r", "-r", "q", "ONE", "Albania2", "5/2024",
      "12/2024", "The Germany", "germany", "b", "ab", "xyz", "z", " c", "\tc", "Aemen", "yemen", "emen"};
  for (const std::string& pattern : patterns) {
    // The standard library's ECMAScript engine supplies the expected answers. It keeps case, so
    // the trusted form is compiled with case too.
    const std::regex plain(pattern, std::regex::ECMAScript);
    const xString::trusted_regex* trusted = xString::regex_trusted(pattern.c_str(), 1);
    ASSERT_NE(trusted, nullptr) << pattern;
    for (const std::string& text : texts)
      EXPECT_EQ(xString::regex_match(trusted, text.c_str()), std::regex_match(text, plain) ? 1 : 0)
          << pattern.substr(0, 30) << " '" << text << "'";
  }
}

// A list of patterns answers the first in order that matches, through one
// table where all are regular and pattern by pattern where one is not.
TEST(RegexTrusted, PatternListsAnswerTheFirstThatMatches) {
  const char* regular[] = {"(The )?New York Stock Exchange", "NYSE( Arca)?", "[A-Z ]+", ".*Exchange"};
  // Only the closing word boundary differs from the regular list, so both lists must give the same
  // answers by their different ways.
  const char* mixed[] = {"(The )?New York Stock Exchange", "NYSE( Arca)?", "[A-Z ]+", ".*Exchange\\b"};
  // A pattern that does not compile never matches but keeps its index. The full exchange name then
  // falls through to number 3, since its small letters rule out number 2.
  const char* broken[] = {"(unclosed", "NYSE( Arca)?", "[A-Z ]+", ".*Exchange"};
  const xString::trusted_regex_set* sets[] = {xString::regex_trusted_set(regular, 4, 1),
                                              xString::regex_trusted_set(mixed, 4, 1),
                                              xString::regex_trusted_set(broken, 4, 1)};
  EXPECT_EQ(xString::regex_trusted_set(regular, 4, 1), sets[0]);
  struct Case {
    const char* text;
    int first[3];
  } cases[] = {
      {"The New York Stock Exchange", {0, 0, 3}}, {"NYSE", {1, 1, 1}}, {"NYSE Arca", {1, 1, 1}},
      {"NASDAQ", {2, 2, 2}},  {"Cboe Exchange", {3, 3, 3}}, {"nyse", {-1, -1, -1}}, {"", {-1, -1, -1}},
  };
  // The number k picks both the set and its column of expected answers. NYSE fits patterns 1 and 2
  // alike, and the lower index wins.
  for (int k = 0; k < 3; ++k) {
    ASSERT_NE(sets[k], nullptr) << k;
    for (const Case& c : cases) {
      EXPECT_EQ(xString::regex_match_first(sets[k], c.text), c.first[k]) << k << " '" << c.text << "'";
      EXPECT_EQ(win_error::get_last(), 0u);
    }
  }
  // A null set answers -1 like a text that nothing matches; only the last error differs.
  EXPECT_EQ(xString::regex_match_first(nullptr, "NYSE"), -1);
  EXPECT_EQ(static_cast<int>(win_error::get_last()), ERROR_SYNTAX);
  EXPECT_EQ(xString::regex_trusted_set(nullptr, 2, 1), nullptr);
  EXPECT_EQ(xString::regex_trusted_set(regular, 0, 1), nullptr);
}

// A compiled pattern replaces as the script entry does with the same
// pattern, text and format, and cuts at the caller's size.
TEST(RegexTrusted, ReplaceGivesTheScriptEntrysResult) {
  // The rows cover groups that take no part in a match, swapped groups, folded case, matches of no
  // length, and an empty text without a match. The last one still returns 1, so the result means
  // success and is not a count.
  struct Case {
    const char* pattern;
    int with_case;
    const char* text;
    const char* format;
  } cases[] = {
      {"([a-z&])([&A-Z0-9])|([^ ])([A-Z][a-z])|([0-9])([a-z])", 1, "Base64EncodeReadLine2", "$1$3$5 $2$4$6"},
      {"(a)(b)", 1, "xabyab", "$2$1"},
      {"A", 0, "banana", "[$&]"},
      {"x*", 1, "abc", "-"},
      {"q", 1, "", "z"},
  };
  for (const Case& c : cases) {
    const xString::trusted_regex* compiled = xString::regex_trusted(c.pattern, c.with_case);
    ASSERT_NE(compiled, nullptr) << c.pattern;
    char expected[256], got[256];
    ASSERT_EQ(xString::regex_replace(c.pattern, c.text, c.format, expected, sizeof expected, c.with_case), 1);
    EXPECT_EQ(xString::regex_replace(compiled, c.text, c.format, got, sizeof got), 1) << c.pattern;
    EXPECT_STREQ(got, expected) << c.pattern;
    EXPECT_EQ(win_error::get_last(), 0u);
  }
  char small[4];
  // The full result would be aBcaBc. Four bytes hold three characters and the terminator, and the
  // call still returns 1, so the result does not tell the caller about the cut.
  EXPECT_EQ(xString::regex_replace(xString::regex_trusted("b", 1), "abcabc", "B", small, sizeof small), 1);
  EXPECT_STREQ(small, "aBc");
  // The buffer still holds aBc from the call above, so the empty string checked below shows that a
  // failed call clears the output.
  EXPECT_EQ(xString::regex_replace(nullptr, "abc", "x", small, sizeof small), 0);
  EXPECT_EQ(static_cast<int>(win_error::get_last()), ERROR_SYNTAX);
  EXPECT_STREQ(small, "");
}
