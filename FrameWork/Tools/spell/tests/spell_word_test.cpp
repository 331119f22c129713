// The word rules: a raw word conditioned into the word looked up, its range
// and flags; the option bits that keep a word from being judged; the
// ignore-all list shared by every run.
#include <gtest/gtest.h>

#include <memory>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Tools/spell/spell_check.h"

namespace {

struct entity_s {
  int source_length;
  unsigned char character;
  int index;
};

struct condition_case_s {
  const char* raw;
  int source_length;  // the raw word's length in the source
  std::vector<entity_s> entities;
  int result;
  const char* word;
  int start, end;     // the range after conditioning (started at 0, source_length)
  const char* flags;  // C all capitals, I initial capital, P trailing period, S possessive,
                      // D has digit, N numeric, ( opening and ) closing parenthesis
};

std::string flag_letters(const sc_word_flags_s& f) {
  std::string out;
  if (f.all_capitals) out += 'C';
  if (f.initial_capital) out += 'I';
  if (f.trailing_period) out += 'P';
  if (f.possessive) out += 'S';
  if (f.has_digit) out += 'D';
  if (f.numeric) out += 'N';
  if (f.open_parenthesis) out += '(';
  if (f.close_parenthesis) out += ')';
  return out;
}

std::unique_ptr<spell_check> conditioned(const char* raw, int source_length, const std::vector<entity_s>& entities,
                                         int* result) {
  auto made = std::make_unique<spell_check>();
  spell_check& check = *made;
  check.word = raw;
  check.range = {0, 3, source_length, 3};
  for (const entity_s& e : entities) EXPECT_TRUE(check.add_entity(e.source_length, e.character, e.index));
  *result = check.condition_word();
  return made;
}

TEST(spell_word, ConditioningTable) {
  const condition_case_s cases[] = {
      {"(hte)", 5, {}, 0, "hte", 0, 5, "()"},
      {"don't", 5, {}, 0, "don't", 0, 5, ""},
      {"don\x92t", 5, {}, 0, "don't", 0, 5, ""},  // the typographic apostrophe becomes 0x27
      {"e.g.", 4, {}, 0, "e.g.", 0, 4, "P"},
      {"AT&T", 4, {}, 0, "AT&T", 0, 4, "CI"},
      {"end.", 4, {}, 0, "end.", 0, 4, "P"},
      {"end..", 5, {}, 0, "end.", 0, 4, "P"},
      {"1990s", 5, {}, 0, "1990s", 0, 5, "DN"},
      {"2nd", 3, {}, 0, "2nd", 0, 3, "D"},
      {"NASA", 4, {}, 0, "NASA", 0, 4, "CI"},
      {"John's", 6, {}, 0, "John", 0, 6, "IS"},  // the 's stays in the range
      {"John\xB4s", 6, {}, 0, "John", 0, 6, "IS"},
      {"it's", 4, {}, 0, "it", 0, 4, "S"},
      {"\"Hello,\"", 8, {}, 0, "Hello", 1, 6, "I"},
      {"well-known", 10, {}, 0, "well-known", 0, 10, ""},
      {"(abc).", 6, {}, 0, "abc)", 0, 6, "P()"},
      {"R&D", 3, {}, 0, "R&D", 0, 3, "CI"},
      // An ampersand before the letters belongs to the word; the letter taken
      // with it in the same step is not looked at for the case flags.
      {"&c", 2, {}, 0, "&c", 0, 2, "C"},
      // Entities count with their source length: &laquo;word&raquo;
      {"\xABword\xBB", 18, {{7, 0xAB, 0}, {7, 0xBB, 5}}, 0, "word", 7, 11, ""},
      // caf&eacute; keeps its entity inside the range
      {"caf\xE9", 11, {{8, 0xE9, 3}}, 0, "caf\xE9", 0, 11, ""},
      {"...", 3, {}, ERROR_SYNTAX, "...", 0, 3, ""},
      {"", 0, {}, ERROR_SYNTAX, "", 0, 0, ""},
      {"--", 2, {}, ERROR_SYNTAX, "--", 0, 2, ""},
  };
  for (const condition_case_s& c : cases) {
    SCOPED_TRACE(c.raw);
    int result = 0;
    const auto made = conditioned(c.raw, c.source_length, c.entities, &result);
    spell_check& check = *made;
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(check.word, c.word);
    EXPECT_EQ(check.range.start_column, c.start);
    EXPECT_EQ(check.range.end_column, c.end);
    EXPECT_EQ(check.range.start_line, 3);
    EXPECT_EQ(check.range.end_line, 3);
    if (result == 0) {
      EXPECT_EQ(flag_letters(check.flags), c.flags);
    }
  }
}

TEST(spell_word, OptionsKeepWordsFromBeingJudged) {
  struct option_case_s {
    const char* raw;
    uint32_t options;
    bool skipped;
  } cases[] = {
      {"(a)", SPELL_IGNORE_SMALL_PARENTHESES, true},
      {"(a)", 0, false},
      {"(abcd)", SPELL_IGNORE_SMALL_PARENTHESES, false},  // four letters are not small
      {"(a", SPELL_IGNORE_SMALL_PARENTHESES, false},      // both parentheses are needed
      {"ie.", SPELL_IGNORE_SMALL_PERIOD, true},
      {"etc.", SPELL_IGNORE_SMALL_PERIOD, false},
      {"ie.", 0, false},
      {"2nd", SPELL_IGNORE_NUMBERS, true},
      {"2nd", 0, false},
      {"NASA", SPELL_IGNORE_CAPITALS, true},
      {"NASA", 0, false},
      {"Nasa", SPELL_IGNORE_CAPITALS, false},
      {"1990s", 0, true},  // numeric words are never judged
      {"1990", 0, true},
  };
  for (const option_case_s& c : cases) {
    SCOPED_TRACE(std::string(c.raw) + " options " + std::to_string(c.options));
    int result = -1;
    const auto made = conditioned(c.raw, static_cast<int>(std::string(c.raw).size()), {}, &result);
    spell_check& check = *made;
    ASSERT_EQ(result, 0);
    EXPECT_EQ(check.skipped_by_options(c.options), c.skipped);
  }
}

TEST(spell_word, EntityTableHoldsSixteenAndAZeroEntryEndsIt) {
  spell_check check;
  for (int i = 0; i < spell_check::ENTITY_SLOTS; ++i) EXPECT_TRUE(check.add_entity(6, 0xE9, i));
  EXPECT_FALSE(check.add_entity(6, 0xE9, 16));
  EXPECT_EQ(check.size_of_ent(0xE9, 15), 6);
  EXPECT_EQ(check.size_of_ent(0xE9, 16), 1);
  EXPECT_EQ(check.size_of_ent('e', 0), 1);  // same index, another character
  check.clear_entities();
  EXPECT_EQ(check.size_of_ent(0xE9, 0), 1);
}

TEST(spell_word, IgnoreListMatchesAnyCaseAndIsSharedByThreads) {
  ASSERT_EQ(spell_check::add_to_ignore_list("Qwertyx"), 0);
  EXPECT_EQ(spell_check::is_on_ignore_list("qwertyx"), 1);
  EXPECT_EQ(spell_check::is_on_ignore_list("QWERTYX"), 1);
  EXPECT_EQ(spell_check::is_on_ignore_list("Qwerty"), 0);  // whole entries only
  EXPECT_EQ(spell_check::is_on_ignore_list("Qwertyxz"), 0);
  EXPECT_EQ(spell_check::is_on_ignore_list(""), 0);
  EXPECT_EQ(spell_check::add_to_ignore_list(""), ERROR_PARAMETER);
  EXPECT_EQ(spell_check::is_on_ignore_list("\xC9t\xE9x"), 0);
  ASSERT_EQ(spell_check::add_to_ignore_list("\xC9t\xE9x"), 0);
  EXPECT_EQ(spell_check::is_on_ignore_list("\xE9t\xC9X"), 1);  // Windows-1252 letters fold too

  // Appends on one thread while others look up: every word appended before a
  // look-up began is found, and the pool is never read while it grows.
  std::atomic<int> appended{0};
  std::atomic<bool> missing{false};
  std::vector<std::thread> readers;
  std::thread writer([&] {
    for (int i = 0; i < 400; ++i) {
      spell_check::add_to_ignore_list(("zzthread" + std::to_string(i)).c_str());
      appended.store(i + 1);
    }
  });
  for (int t = 0; t < 3; ++t)
    readers.emplace_back([&] {
      for (int round = 0; round < 200; ++round) {
        int known = appended.load();
        if (known > 0 && !spell_check::is_on_ignore_list(("ZZTHREAD" + std::to_string(known - 1)).c_str()))
          missing = true;
      }
    });
  writer.join();
  for (std::thread& reader : readers) reader.join();
  EXPECT_FALSE(missing.load());
}

}  // namespace
