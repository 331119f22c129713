// Literal translation: integer forms, reals, overflow and malformed numbers;
// escapes in strings, wide strings and character literals with their error
// texts; raw strings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_literals.h"
#include "FrameWork/Support/script/tests/script_host.h"

using namespace script_literal;

TEST(ScriptLiterals, NumbersByForm) {
  struct row {
    const char* word;
    int result;
    uint64_t integer;
    double real;
  } rows[] = {
      {"0", SL_LITERAL_INTEGER, 0, 0},
      {"12", SL_LITERAL_INTEGER, 12, 0},
      {"013", SL_LITERAL_INTEGER, 11, 0},
      {"0x1F", SL_LITERAL_INTEGER, 31, 0},
      {"0XFF", SL_LITERAL_INTEGER, 255, 0},
      {"0xffffffffffffffff", SL_LITERAL_INTEGER, UINT64_MAX, 0},
      {"18446744073709551615", SL_LITERAL_INTEGER, UINT64_MAX, 0},
      {"12.1", SL_LITERAL_REAL, 0, 12.1},
      {"1.2E+5", SL_LITERAL_REAL, 0, 120000.0},
      {"1.5e-3", SL_LITERAL_REAL, 0, 0.0015},
      {"3.", SL_LITERAL_REAL, 0, 3.0},
      // Malformed and out-of-range words.
      {"", number_error(4112), 0, 0},
      {".5", number_error(4112), 0, 0},
      {"08", number_error(4114), 0, 0},
      {"0x", number_error(4114), 0, 0},
      {"0x1G", number_error(4114), 0, 0},
      {"12abc", number_error(4114), 0, 0},
      {"1e5", number_error(4114), 0, 0},
      {"-5", number_error(4114), 0, 0},
      {"1.2.3", number_error(4114), 0, 0},
      {"1.5e", number_error(4114), 0, 0},
      {"1.0e999", number_error(4114), 0, 0},
      {"99999999999999999999", number_error(4113), 0, 0},
      {"18446744073709551616", number_error(4113), 0, 0},
      {"0x10000000000000000", number_error(4113), 0, 0},
  };
  for (const row& r : rows) {
    uint64_t integer = 77;
    double real = -1;
    EXPECT_EQ(r.result, translate_number(r.word, &integer, &real)) << r.word;
    if (r.result == SL_LITERAL_INTEGER) {
      EXPECT_EQ(r.integer, integer) << r.word;
    } else if (r.result == SL_LITERAL_REAL) {
      EXPECT_DOUBLE_EQ(r.real, real) << r.word;
    } else {
      EXPECT_EQ(77u, integer) << r.word;
    }
  }
  EXPECT_EQ(number_error(4112), translate_number(nullptr, nullptr, nullptr));
  EXPECT_EQ(SL_LITERAL_INTEGER, translate_number("7", nullptr, nullptr));
}

TEST(ScriptLiterals, StringEscapes) {
  struct row {
    const char* inside;
    int result;
    std::string text;  // the translation, or the detail text on error
  } rows[] = {
      {"plain", 0, "plain"},
      {R"(a\"b\'c\?d\\e)", 0, "a\"b'c?d\\e"},
      {R"(\a\b\f\n\r\t\v)", 0, "\a\b\f\n\r\t\v"},
      {R"(\101\60\0x)", 0, std::string("A0\0x", 4)},
      {R"(\1012)", 0, "A2"},
      {R"(\377)", 0, "\xFF"},
      {R"(\x41\x7e)", 0, "A~"},
      {"\x80\xE9", 0, "\x80\xE9"},
      {R"(\400)", text_error(4115), "Octal Code '400' > 255"},
      {R"(\8)", text_error(4115), "Octal Code '8'"},
      {R"(\18)", text_error(4115), "Octal Code '18'"},
      {R"(\x4)", text_error(4116), "Hex Code '4'"},
      {R"(\x)", text_error(4116), "Hex Code ''"},
      {R"(\xG1)", text_error(4116), "Hex Code 'G1'"},
      {R"(\u0041)", text_error(4117), "Bad Code 'u'"},
      {R"(\q)", text_error(4117), "Bad Code 'q'"},
      {R"(ab\)", text_error(4117), "Bad Code '\\'"},
  };
  for (const row& r : rows) {
    std::string text = "old";
    char detail[DETAIL_SIZE] = "old";
    int result = translate_text(r.inside, static_cast<int>(std::strlen(r.inside)), &text, detail);
    EXPECT_EQ(r.result, result) << r.inside;
    EXPECT_EQ(r.text, result < 0 ? std::string(detail) : text) << r.inside;
  }
}

TEST(ScriptLiterals, WideStringEscapesAndCodePage) {
  struct row {
    const char* inside;
    int result;
    std::u16string text;
    const char* detail;
  } rows[] = {
      {"ab", 0, u"ab", ""},
      {"\x80", 0, u"\u20AC", ""},                   // the euro sign of Windows-1252
      {"\x81\x8D\x8F\x90\x9D", 0, u"\x1F\x1F\x1F\x1F\x1F", ""},  // the code page's holes
      {"\xE9\x9F", 0, u"\u00E9\u0178", ""},
      {R"(\400)", 0, u"\u0100", ""},               // octal keeps its full value
      {R"(\x41)", 0, u"A", ""},
      {R"(\x20ACz)", 0, u"\u20ACz", ""},
      {R"(\xfFfF1)", 0, u"\uFFFF1", ""},           // at most four digits
      {R"(\x4")", 0, u"\u0004\"", ""},              // fewer digits end at a non-digit
      {R"(\u00e9\u20AC)", 0, u"\u00E9\u20AC", ""},
      {R"(\x80)", 0, u"\u0080", ""},               // an escape is not mapped
      {R"(\xZ)", text_error(4116), u"", "Hex Code 'Z'"},
      {R"(\x)", text_error(4116), u"", "Hex Code ''"},
      {R"(\u12)", text_error(4116), u"", "Unicode Must be \\uXXXX '12'"},
      {R"(\u12G4)", text_error(4116), u"", "Unicode Code '12G4'"},
      {R"(\9)", text_error(4115), u"", "Octal Code '9'"},
      {R"(\z)", text_error(4117), u"", "Bad Code 'z'"},
  };
  for (const row& r : rows) {
    std::u16string text;
    char detail[DETAIL_SIZE] = "old";
    int result = translate_wide_text(r.inside, static_cast<int>(std::strlen(r.inside)), &text, detail);
    EXPECT_EQ(r.result, result) << r.inside;
    if (result >= 0) {
      EXPECT_EQ(r.text, text) << r.inside;
    }
    EXPECT_STREQ(r.detail, detail) << r.inside;
  }
}

TEST(ScriptLiterals, CharacterLiterals) {
  struct row {
    const char* word;
    int result;
  } rows[] = {
      {"'A'", 65},
      {R"('\x41')", 65},
      {R"('\'')", 39},
      {R"('\\')", 92},
      {R"('\0')", 0},
      {R"('\377')", 255},
      {"'\xE9'", 0xE9},
      {"'ab'", text_error(4118)},
      {"''", text_error(4118)},
      {R"('\n\n')", text_error(4118)},
      {R"('\400')", text_error(4115)},
      {R"('\x4')", text_error(4116)},
      {R"('\u0041')", text_error(4117)},
  };
  for (const row& r : rows) {
    char detail[DETAIL_SIZE];
    EXPECT_EQ(r.result, translate_character(r.word, static_cast<int>(std::strlen(r.word)), detail)) << r.word;
  }
  EXPECT_EQ(text_error(4118), translate_character(nullptr, 0, nullptr));
}

// The script members: numbers pass through; errors in text literals leave
// their detail as the extended error text; malformed words never reach the
// literal pool.
TEST(ScriptLiterals, ScriptMembersReportDetail) {
  script object;
  uint64_t integer = 0;
  double real = 0;
  EXPECT_EQ(SL_LITERAL_INTEGER, object.parse_translate_literal("0x1F", &integer, &real));
  EXPECT_EQ(31u, integer);
  EXPECT_EQ(SL_LITERAL_REAL, object.parse_translate_literal("1.2E+5", &integer, &real));
  EXPECT_DOUBLE_EQ(120000.0, real);

  EXPECT_EQ(text_error(4115), object.parse_translate_literal(R"("\400")", 6, 1, 0));
  EXPECT_STREQ("Octal Code '400' > 255", object.extended_error_text);
  EXPECT_EQ(text_error(4116), object.parse_translate_literal_w(R"(L"\u12")", 7, 1, 0));
  EXPECT_STREQ("Unicode Must be \\uXXXX '12'", object.extended_error_text);
  EXPECT_EQ(text_error(4118), object.parse_translate_literal("'ab'"));
  EXPECT_EQ(65, object.parse_translate_literal(R"('\x41')"));

  struct bad_word {
    const char* word;
    int length;
  } bad[] = {{"\"abc", 4}, {"\"", 1}, {"abc\"", 4}, {nullptr, 0}, {"\"a\0b\"", 5}};
  for (const bad_word& b : bad) {
    EXPECT_EQ(text_error(4111), object.parse_translate_literal(b.word, b.length, 1, 0));
    EXPECT_EQ(text_error(4111), object.parse_translate_literal_r(b.word, b.length, 1, 0));
    EXPECT_EQ(text_error(4111), object.parse_translate_literal_w(b.word, b.length, 1, 0));
  }
  EXPECT_EQ(text_error(4111), object.parse_translate_literal_w("\"ab\"", 4, 1, 0));  // no L
  EXPECT_EQ(text_error(4111), object.parse_translate_literal_r("L\"ab\"", 5, 1, 0));  // no R
}

// Translated texts reach the literal pool without their quotes, once per
// place in the source.
TEST(ScriptLiterals, TextsAreStoredByPlace) {
  script object;
  ASSERT_NE(nullptr, object.literal_pool());
  ASSERT_GE(object.atom_add("--", 2, -1, -1), 0);  // as the loader does: position 0 never names a literal

  int plain = object.parse_translate_literal(R"("a\tb\"c")", 9, 3, 7);
  ASSERT_GT(plain, 0);
  EXPECT_STREQ("a\tb\"c", object.atom_get_string_pointer(plain));
  EXPECT_EQ(plain, object.parse_translate_literal(R"("a\tb\"c")", 9, 3, 7));
  int elsewhere = object.parse_translate_literal(R"("a\tb\"c")", 9, 3, 20);
  EXPECT_NE(plain, elsewhere);
  EXPECT_STREQ("a\tb\"c", object.atom_get_string_pointer(elsewhere));

  int quote_first = object.parse_translate_literal(R"("\"x\"")", 7, 4, 0);
  ASSERT_GT(quote_first, 0);
  EXPECT_STREQ("\"x\"", object.atom_get_string_pointer(quote_first));

  int raw = object.parse_translate_literal_r(R"(R"C:\new\t")", 11, 5, 0);
  ASSERT_GT(raw, 0);
  EXPECT_STREQ(R"(C:\new\t)", object.atom_get_string_pointer(raw));

  int wide = object.parse_translate_literal_w("L\"\x80\\u00e9\x81\"", 11, 6, 0);
  ASSERT_GT(wide, 0);
  EXPECT_EQ(std::u16string(u"\u20AC\u00E9\x1F"), std::u16string(object.atom_get_wstring_pointer(wide)));

  int empty = object.parse_translate_literal("\"\"", 2, 7, 0);
  ASSERT_GT(empty, 0);
  EXPECT_STREQ("", object.atom_get_string_pointer(empty));
}

// The pool starts small and grows as literals arrive: every text, stored
// before or after a growth, reads back at its position, and a script whose
// literals fill several times the first block prints each of them, on each
// of two calls of the function that holds them.
TEST(ScriptLiterals, TextsPastThePoolsFirstBlockStayWhole) {
  script object;
  ASSERT_NE(nullptr, object.literal_pool());
  ASSERT_GE(object.atom_add("--", 2, -1, -1), 0);
  std::vector<std::string> texts;
  std::vector<int> at;
  for (int n = 0; n < 600; ++n) {
    texts.push_back("\"" + std::to_string(n) + std::string(40 + n % 50, char('a' + n % 26)) + "\"");
    at.push_back(object.atom_add(texts.back().c_str(), static_cast<int>(texts.back().size()), 1, n));
    ASSERT_GT(at.back(), 0) << n;
  }
  for (int n = 0; n < 600; ++n) {
    EXPECT_STREQ(texts[size_t(n)].substr(1, texts[size_t(n)].size() - 2).c_str(),
                 object.atom_get_string_pointer(at[size_t(n)])) << n;
    EXPECT_EQ(object.atom_find(1, n), at[size_t(n)]) << n;
  }

  std::string body, expected;
  for (int n = 0; n < 300; ++n) {
    const std::string text = "line " + std::to_string(n) + " " + std::string(60, char('A' + n % 26));
    body += "  printf(\"%s\\n\", \"" + text + "\");\n";
    expected += text + "\n";
  }
  const std::string printed =
      script_testing::run_script("void lines() {\n" + body + "}\nint main() {\n  lines();\n  lines();\n  return 0;\n}\n");
  EXPECT_EQ(printed, expected + expected);
}
