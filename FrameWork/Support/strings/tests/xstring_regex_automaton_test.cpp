// The table of states of a trusted pattern answers as the plain engine on
// every short text over a small alphabet, for the constructs whose reading
// is easy to get wrong; patterns with other constructs get no table and
// stay with the engine.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "FrameWork/Support/strings/xstring_regex.h"
#include "FrameWork/Support/strings/xstring_regex_automaton.h"

namespace {

using automaton = xString::detail::regex_automaton<char>;
using wide_automaton = xString::detail::regex_automaton<wchar_t>;

// Every text up to four characters over the alphabet.
std::vector<std::string> all_texts(const std::string& alphabet) {
  std::vector<std::string> texts{""};
  for (size_t length = 1, from = 0; length <= 4; ++length) {
    const size_t to = texts.size();
    for (size_t t = from; t < to; ++t)
      for (char c : alphabet) texts.push_back(texts[t] + c);
    from = to;
  }
  return texts;
}

std::wstring wide_of(const std::string& bytes) {
  std::wstring out;
  for (char c : bytes) out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

TEST(RegexAutomaton, AnswersAsTheEngineOnEveryShortText) {
  struct Case {
    const char* pattern;
    bool with_case;
  } cases[] = {
      {"a?$^", true},          {"$^", true},          {"^a|b$", true},       {"a^b", true},
      {"(a|)*b", true},        {"(a*)*", true},       {"a{2,3}", true},      {"(ab){1,}-?", true},
      {"a{0}b", true},         {"(?:a|b)+?", true},   {"[^a]*", true},       {"[a-]+", true},
      {"[-b]a", true},         {"[\\w-]+", true},     {"\\W\\S", true},      {"[^\\s\\d]", true},
      {".a", true},            {"A+b", false},        {"[a-b]+", false},     {"[^A]", false},
      {"((?![b])[a-z])+", true}, {"(?=[A-Z])\\w-", true}, {"\xE9|a", true},    {"[\\x80-\\xFF]a", true},
      {"[\\xE0-\\xFF]", false}, {"a||b", true},       {"()a", true},         {"\\-\\.|\\x61", true},
  };
  const std::vector<std::string> texts = all_texts("abA-\xE9");
  for (const Case& c : cases) {
    auto options = std::regex::ECMAScript;
    if (!c.with_case) options |= std::regex::icase;
    const std::regex plain(c.pattern, options);
    const std::wregex wide_plain(wide_of(c.pattern), options);
    const auto narrow = automaton::make(c.pattern, c.with_case);
    const auto wide = wide_automaton::make(wide_of(c.pattern), c.with_case);
    ASSERT_NE(narrow, nullptr) << c.pattern;
    ASSERT_NE(wide, nullptr) << c.pattern;
    for (const std::string& text : texts) {
      EXPECT_EQ(narrow->match(text), std::regex_match(text, plain)) << c.pattern << " '" << text << "'";
      EXPECT_EQ(narrow->search(text), std::regex_search(text, plain) ? 1 : 0) << c.pattern << " '" << text << "'";
      EXPECT_EQ(wide->match(wide_of(text)), std::regex_match(wide_of(text), wide_plain)) << c.pattern << " '" << text << "'";
    }
  }
}

// Characters past 255 fall in the runs between the pattern's own bounds;
// UTF-16 pairs are read as one character.
TEST(RegexAutomaton, WideCharactersByRuns) {
  const auto table = wide_automaton::make(L"[\u0400-\u04FF]+|\u00E9.|[^\u2028]\U0001F600", true);
  ASSERT_NE(table, nullptr);
  struct Case {
    std::u16string text;
    bool matches;
  } cases[] = {
      {u"\u0410\u04FF", true}, {u"\u03FF", false}, {u"\u0500", false}, {u"\u00E9\u2029", false},
      {u"\u00E9\u3000", true}, {u"x\U0001F600", true}, {u"\u2028\U0001F600", false}, {u"x\xD83D", false},
  };
  for (const Case& c : cases) EXPECT_EQ(table->match_utf16(c.text), c.matches) << c.text.size();
}

TEST(RegexAutomaton, OtherConstructsStayWithTheEngine) {
  for (const char* pattern : {"\\bword", "(a)\\1", "(?=ab)a", "[[:alpha:]]", "a\\B", "[]a]", "\\cA", "(?!b)a*", "(?![b])[a-z]+"}) {
    EXPECT_EQ(automaton::make(pattern, true), nullptr) << pattern;
  }
  // The engine still answers them through the trusted entry point.
  EXPECT_EQ(xString::regex_match_trusted("\\bword", "word", 1), 1);
  EXPECT_EQ(xString::regex_match_trusted("(a)\\1", "aa", 1), 1);
  EXPECT_EQ(xString::regex_match_trusted("[[:alpha:]]+", "abc", 1), 1);
}

// Counted repeats expand into copies; past the table's limits a pattern
// stays with the engine instead.
TEST(RegexAutomaton, LargeRepeatsStayWithinTheLimits) {
  const auto counted = automaton::make("[0-9]{1,3}(,[0-9]{3})*", true);
  ASSERT_NE(counted, nullptr);
  EXPECT_TRUE(counted->match("1,234,567"));
  EXPECT_FALSE(counted->match("1234,567"));
  EXPECT_EQ(automaton::make("(a{1,1000}){1,1000}", true), nullptr);
  EXPECT_EQ(automaton::make("a{1001}", true), nullptr);
}
