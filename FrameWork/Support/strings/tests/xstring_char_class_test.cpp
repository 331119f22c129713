// Character class tests: tables of characters and the answers each set gives,
// in the 8-bit (Windows-1252) and UTF-16 forms.
#include "FrameWork/Support/strings/xstring_char_class.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using test8 = int (*)(char);
using test16 = int (*)(char16_t);

struct case8 {
  const char* name;
  test8 test;
  unsigned char c;
  int expected;
};

struct case16 {
  const char* name;
  test16 test;
  char16_t c;
  int expected;
};

#define T8(f) #f, static_cast<test8>(xString::f)
#define T16(f) #f, static_cast<test16>(xString::f)

TEST(CharClass, EightBitSets) {
  const std::vector<case8> cases = {
      {T8(is_alpha), 'a', 1},          {T8(is_alpha), 'Z', 1},         {T8(is_alpha), '@', 0},
      {T8(is_alpha), '[', 0},          {T8(is_alpha), 0xE9, 1},        {T8(is_alpha), 0xC0, 1},
      {T8(is_alpha), 0xD7, 0},         {T8(is_alpha), 0xF7, 0},        {T8(is_alpha), 0xBF, 0},
      {T8(is_alpha), 0x8A, 0},         {T8(is_alpha_strict), 0xE9, 0}, {T8(is_alpha_strict), 'q', 1},
      {T8(is_alpha_numeric), 0xE9, 1}, {T8(is_alpha_numeric), '7', 1}, {T8(is_alpha_numeric), '_', 0},
      {T8(is_alpha_numeric_strict), 0xE9, 0}, {T8(is_alpha_numeric_strict), '0', 1},
      {T8(is_digit), '9', 1},          {T8(is_digit), 0xB2, 0},        {T8(is_hex), 'F', 1},
      {T8(is_hex), 'f', 1},            {T8(is_hex), 'g', 0},           {T8(is_hex), '0', 1},
      {T8(is_ansi_space), 0x08, 1},    {T8(is_ansi_space), 0xA0, 1},   {T8(is_ansi_space), '\n', 0},
      {T8(is_non_breaking_space), 0xA0, 1}, {T8(is_non_breaking_space), ' ', 0},
      {T8(is_currency), '$', 1},       {T8(is_currency), 0x80, 1},     {T8(is_currency), 0xA5, 1},
      {T8(is_currency), 0xA4, 0},      {T8(is_financial), ',', 1},     {T8(is_financial), 0xA3, 1},
      {T8(is_financial), '-', 0},      {T8(is_nil), 0x96, 1},          {T8(is_nil), 0x97, 1},
      {T8(is_nil), '_', 0},            {T8(is_negative), '-', 1},      {T8(is_draw), '|', 1},
      {T8(is_draw), 0x97, 1},          {T8(is_draw), '~', 0},          {T8(is_roman), 'D', 0},
      {T8(is_roman), 'm', 1},          {T8(is_roman), 'X', 1},         {T8(is_vowel), 'E', 1},
      {T8(is_vowel), 'y', 0},          {T8(is_extended_alpha), 0xE9, 1}, {T8(is_extended_alpha), 0xE8, 0},
      {T8(is_sentence_delimiter), 0x85, 1}, {T8(is_sentence_delimiter), ',', 0},
      {T8(is_punctuation), '!', 1},    {T8(is_punctuation), '@', 1},   {T8(is_punctuation), '`', 1},
      {T8(is_punctuation), '~', 1},    {T8(is_punctuation), 0x7F, 0},  {T8(is_punctuation), 0x8A, 0},
      {T8(is_punctuation), 0x8B, 1},   {T8(is_punctuation), 0x9A, 0},  {T8(is_punctuation), 0xA0, 0},
      {T8(is_punctuation), 0xBF, 1},   {T8(is_punctuation), 0xD7, 1},  {T8(is_punctuation), 'a', 0},
      {T8(is_expression), '\\', 1},    {T8(is_expression), '#', 0},    {T8(is_expression), '$', 0},
      {T8(is_expression), '_', 0},     {T8(is_expression), '`', 0},    {T8(is_expression), '|', 1},
      {T8(is_expression), 0xA6, 0},    {T8(is_expression_group), ']', 1}, {T8(is_expression_group), '{', 0},
      {T8(is_expression_math), '=', 1}, {T8(is_expression_math), '%', 0}, {T8(is_expression_logic), '^', 1},
      {T8(is_expression_logic), '?', 0}, {T8(is_object_notation), '~', 1}, {T8(is_object_notation), '{', 0},
      {T8(is_object_notation), '+', 0},
  };
  for (const case8& c : cases) {
    EXPECT_EQ(c.test(static_cast<char>(c.c)), c.expected) << c.name << " of 0x" << std::hex << int(c.c);
  }
}

TEST(CharClass, SixteenBitSets) {
  const std::vector<case16> cases = {
      {T16(is_alpha), 0xE9, 1},          {T16(is_alpha), 0x100, 0},        {T16(is_alpha), 0x1E9, 0},
      {T16(is_alpha_numeric), 0xE9, 0},  {T16(is_alpha_numeric), '5', 1},  {T16(is_digit), 0x0660, 0},
      {T16(is_hex), 'A', 1},             {T16(is_hex), 0x141, 0},          {T16(is_word_space), 0x0C, 1},
      {T16(is_word_space), 0xA0, 0},     {T16(is_unicode_space), 0x2009, 1}, {T16(is_unicode_space), 0x200B, 0},
      {T16(is_unicode_space), '\t', 0},  {T16(is_unicode_space), 0x3000, 1}, {T16(is_currency), 0x20AC, 1},
      {T16(is_currency), 0x20D0, 0},     {T16(is_nil), 0x2014, 1},         {T16(is_nil), 0x2015, 0},
      {T16(is_negative), 0x2212, 0},     {T16(is_negative), 0x2010, 1},    {T16(is_negative), 0x2015, 1},
      {T16(is_negative), 0xFF0D, 1},     {T16(is_negative), 0x2016, 0},    {T16(is_sentence_delimiter), 0x85, 0},
      {T16(is_sentence_delimiter), '?', 1}, {T16(is_punctuation), 0x2026, 1}, {T16(is_punctuation), 0xE9, 0},
      {T16(is_punctuation), 0x85, 1},    {T16(is_punctuation), 0x037E, 1}, {T16(is_punctuation), 0x2039, 1},
      {T16(is_punctuation), 0x203A, 1},  {T16(is_punctuation), 0x2CFF, 1}, {T16(is_punctuation), 0x2E2E, 0},
      {T16(is_punctuation), 0x061D, 0},  {T16(is_punctuation), 0x2013, 0}, {T16(is_punctuation), 0x0141, 0},
      {T16(is_expression), '\\', 1},     {T16(is_expression), 0x15C, 0},   {T16(is_object_notation), ':', 1},
      {T16(is_expression_group), 0x128, 0},
  };
  for (const case16& c : cases) {
    EXPECT_EQ(c.test(c.c), c.expected) << c.name << " of U+" << std::hex << int(c.c);
  }
}

TEST(CharClass, NoCharacterAboveAsciiIsAnExpressionCharacter) {
  for (int c = 0x80; c < 0x10000; ++c) {
    ASSERT_EQ(xString::is_expression(static_cast<char16_t>(c)), 0) << c;
    if (c < 0x100) {
      ASSERT_EQ(xString::is_expression(static_cast<char>(c)), 0) << c;
    }
  }
}

TEST(CharClass, PunctuationTableIsSortedForTheSearch) {
  // Every table entry must be found; a disorder would hide some of them.
  const char16_t samples[] = {0x037E, 0x0589, 0x066D, 0x0964, 0x104F, 0x1361, 0x2016, 0x2030, 0x2055, 0x2CF9};
  for (char16_t c : samples) EXPECT_EQ(xString::is_punctuation(c), 1) << std::hex << int(c);
  char16_t a = 5, b = 7;
  EXPECT_EQ(xString::is_punctuation_compare(&a, &b), -1);
  EXPECT_EQ(xString::is_punctuation_compare(&b, &a), 1);
  EXPECT_EQ(xString::is_punctuation_compare(&a, &a), 0);
}

TEST(CharClass, WordDelimiter) {
  struct {
    char c;
    const char* set;
    int expected;
  } cases[] = {
      {'\t', nullptr, 1}, {'\f', nullptr, 1}, {'"', nullptr, 1}, {'}', nullptr, 1}, {'-', nullptr, 0},
      {'\t', ",", 0},     {',', ",", 1},      {'\r', "x ", 1},   {'\0', nullptr, 0}, {'a', "", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(xString::is_word_delimiter(c.c, c.set), c.expected) << int(c.c);
}

TEST(CharClass, VariableChar) {
  EXPECT_EQ(xString::is_variable_char('7', 1), 0);
  EXPECT_EQ(xString::is_variable_char('7', 0), 1);
  EXPECT_EQ(xString::is_variable_char('$', 1), 1);
  EXPECT_EQ(xString::is_variable_char('_', 1), 1);
  EXPECT_EQ(xString::is_variable_char(static_cast<char>(0xE9), 1), 1);
  EXPECT_EQ(xString::is_variable_char('-', 0), 0);
}

}  // namespace

#undef T8
#undef T16
