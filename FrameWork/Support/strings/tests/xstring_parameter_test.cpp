// Parameter text: single-item reads and their typed forms, the item walk,
// building text, and the name=value list helpers.
#include "FrameWork/Support/strings/xstring_parameter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

using namespace xString;

TEST(ParameterValue, ReadsItemsByName) {
  // The spaces are uneven on purpose: names and values must come out trimmed. Without ";" as a
  // delimiter the whole line is one item named "a", so "b" is only part of its value and is not
  // found.
  const char* text = "a: 1; b : two words ;c:3";
  struct Case {
    const char* name;
    const char* delimiters;
    int result;
    const char* value;
  } cases[] = {
      {"a", ";", 0, "1"},
      {"b", ";", 0, "two words"},  // "b " is trimmed before the comparison
      {"c", ";", 0, "3"},
      {"d", ";", ERROR_EOD, ""},
      {"A", ";", ERROR_EOD, ""},  // names keep their case
      {"a", nullptr, 0, "1; b : two words ;c:3"},  // the value runs to the line end
      {"b", nullptr, ERROR_EOD, ""},
  };
  for (const Case& c : cases) {
    // The old content must be gone even when the name is missing, so that a caller never mistakes
    // a stale value for a found one.
    char output[64] = "junk";
    EXPECT_EQ(get_parameter_value(text, c.name, output, sizeof output, c.delimiters), c.result) << c.name;
    EXPECT_STREQ(output, c.value) << c.name;
  }
}

TEST(ParameterValue, ItemsWithoutValuesAndOddLayouts) {
  char output[32] = "junk";
  // An item without a colon is found with an empty value. The result 0 sets it apart from a
  // missing item, which gives ERROR_EOD and the same empty text.
  EXPECT_EQ(get_parameter_value("flag\r\nx: 2", "flag", output, sizeof output, nullptr), 0);
  EXPECT_STREQ(output, "");
  EXPECT_EQ(get_parameter_value("flag\r\nx: 2", "x", output, sizeof output, nullptr), 0);
  EXPECT_STREQ(output, "2");
  // Line breaks, blanks and empty items before the name are skipped, and tabs around the value are
  // trimmed like spaces.
  EXPECT_EQ(get_parameter_value("\n\t ;;x:\t 5 \t;", "x", output, sizeof output, ";"), 0);
  EXPECT_STREQ(output, "5");
  EXPECT_EQ(get_parameter_value("x:", "x", output, sizeof output, ";"), 0);
  EXPECT_STREQ(output, "");
  // The first item of the name wins.
  EXPECT_EQ(get_parameter_value("x: 1\nx: 2", "x", output, sizeof output, nullptr), 0);
  EXPECT_STREQ(output, "1");
  // Percent escapes are the parameter class's business: read as written.
  EXPECT_EQ(get_parameter_value("t: a%3Ab%25", "t", output, sizeof output, ";"), 0);
  EXPECT_STREQ(output, "a%3Ab%25");

  // A null text or name means that nothing was found, while a null output or a negative size is a
  // parameter error.
  EXPECT_EQ(get_parameter_value(nullptr, "x", output, sizeof output, nullptr), ERROR_EOD);
  EXPECT_STREQ(output, "");
  EXPECT_EQ(get_parameter_value("x: 1", nullptr, output, sizeof output, nullptr), ERROR_EOD);
  EXPECT_EQ(get_parameter_value("x: 1", "x", nullptr, 8, nullptr), ERROR_PARAMETER);
  EXPECT_EQ(get_parameter_value("x: 1", "x", output, -1, nullptr), ERROR_PARAMETER);
}

TEST(ParameterValue, ValuesAreCutAtTheBufferSize) {
  char output[8] = "junk";
  // Seven characters fit a buffer of 8; trailing white space counts too.
  EXPECT_EQ(get_parameter_value("v: 1234567; w: 12345678", "v", output, sizeof output, ";"), 0);
  EXPECT_STREQ(output, "1234567");
  // Eight characters and a terminator need nine bytes. The value is not handed over in part: the
  // result looks like that of a missing item, and the output is empty.
  EXPECT_EQ(get_parameter_value("v: 1234567; w: 12345678", "w", output, sizeof output, ";"), ERROR_EOD);
  EXPECT_STREQ(output, "");
  // The length is checked before the trailing blanks are trimmed. "123456" with one blank is seven
  // characters and fits, but with two blanks it is eight and fails, although the trimmed value has
  // only six.
  EXPECT_EQ(get_parameter_value("v: 123456 ;", "v", output, sizeof output, ";"), 0);
  EXPECT_EQ(get_parameter_value("v: 123456  ;", "v", output, sizeof output, ";"), ERROR_EOD);
  // A long value of another item does not disturb the search.
  EXPECT_EQ(get_parameter_value("w: 123456789012; v: 1", "v", output, sizeof output, ";"), 0);
  EXPECT_STREQ(output, "1");
}

TEST(ParameterValue, NameOf255CharactersEndsTheSearch) {
  char output[16];
  // A name of 254 characters is passed over and x behind it is found. With one character more, x
  // can no longer be reached, and the caller sees the same result as for a missing item.
  std::string text = std::string(254, 'n') + ": 1; x: 2";
  EXPECT_EQ(get_parameter_value(text.c_str(), "x", output, sizeof output, ";"), 0);
  text = std::string(255, 'n') + ": 1; x: 2";
  EXPECT_EQ(get_parameter_value(text.c_str(), "x", output, sizeof output, ";"), ERROR_EOD);
  EXPECT_STREQ(output, "");
}

TEST(ParameterValue, IntAndFlagForms) {
  // 77 marks an output that must stay unchanged. The flag form takes both numbers and words and
  // reduces them to 0 or 1, so -12 is stored as 1. The int form refuses words. An empty value is
  // an error for both, not zero.
  struct Case {
    const char* text;
    int int_result, int_value;
    int bool_result, bool_value;
  } cases[] = {
      {"v: -12", 0, -12, 0, 1},  // a non-zero number is a true word
      {"v: 12a", ERROR_SYNTAX, 77, ERROR_SYNTAX, 77},
      {"v: yes", ERROR_SYNTAX, 77, 0, 1},
      {"v: n", ERROR_SYNTAX, 77, 0, 0},
      {"v: 7", 0, 7, 0, 1},
      {"v: 0", 0, 0, 0, 0},
      {"v: maybe", ERROR_SYNTAX, 77, ERROR_SYNTAX, 77},
      {"v:", ERROR_SYNTAX, 77, ERROR_SYNTAX, 77},
      {"v: 2147483648", ERROR_OVERFLOW, 77, ERROR_OVERFLOW, 77},
      {"w: 1", ERROR_EOD, 77, ERROR_EOD, 77},
  };
  for (const Case& c : cases) {
    int value = 77;
    EXPECT_EQ(apply_parameter_value(c.text, "v", &value), c.int_result) << c.text;
    EXPECT_EQ(value, c.int_value) << c.text;
    value = 77;
    EXPECT_EQ(apply_parameter_as_bool(c.text, "v", &value), c.bool_result) << c.text;
    EXPECT_EQ(value, c.bool_value) << c.text;
  }
  // 63 characters fit the number area, 64 do not.
  int value = 77;
  // Zeros keep the number small, so only the length of the text is tested. One that is too long
  // gives ERROR_EOD, while ERROR_OVERFLOW is for a number out of range such as 2147483648.
  std::string text = "v: " + std::string(63, '0');
  EXPECT_EQ(apply_parameter_value(text.c_str(), "v", &value), 0);
  EXPECT_EQ(value, 0);
  text = "v: " + std::string(64, '0');
  EXPECT_EQ(apply_parameter_value(text.c_str(), "v", &value), ERROR_EOD);
  // The general form takes its own delimiters.
  EXPECT_EQ(get_parameter_value("v: 5, w: 6", "w", &value, ","), 0);
  EXPECT_EQ(value, 6);

  EXPECT_EQ(is_parameter_true("Silent: yes; Query: 0", "Silent"), 1);
  EXPECT_EQ(is_parameter_true("Silent: yes; Query: 0", "Query"), 0);
  // A missing name and a false value both give 0, so this call cannot tell them apart.
  EXPECT_EQ(is_parameter_true("Silent: yes; Query: 0", "Repeat"), 0);
}

TEST(ParameterValue, HexadecimalWordOrPackedMeasure) {
  // Hexadecimal is tried before a measure, which is why "10" is 16. "12pt" is no hexadecimal
  // number and becomes a measure in hundredths with its unit bits, 12 * 100 = 1200. "100000000" is
  // 2^32 in hexadecimal, one past the largest word, and fails as a measure too, so the error comes
  // from the measure codes.
  struct Case {
    const char* value;
    int result;
    uint32_t word;
  } cases[] = {
      {"ff", 0, 255},
      {"0xFF", 0, 255},
      {"0XfF", 0, 255},
      {"10", 0, 16},  // decimal-looking values are hexadecimal
      {"", 0, 0},
      {"FFFFFFFF", 0, 0xFFFFFFFFu},
      {"12pt", 0, PT_PT | 1200},
      {"1.5", 0, PT_INT | 150},
      {"100000000", PV_ERROR_OVERFLOW, 0xDEADBEEF},  // past 32 bits, then too big a measure
      {"auto", PV_ERROR_SYNTAX, 0xDEADBEEF},
  };
  for (const Case& c : cases) {
    std::string text = std::string("v: ") + c.value;
    // The type of this variable selects the hexadecimal form; an int would select the decimal one.
    // The start value must survive each failure.
    uint32_t word = 0xDEADBEEF;
    EXPECT_EQ(apply_parameter_value(text.c_str(), "v", &word), c.result) << c.value;
    EXPECT_EQ(word, c.word) << c.value;
  }
}

TEST(ParameterValue, BufferFormThroughAWorkBuffer) {
  char output[8];
  // This form returns the length of the value, not 0 for success.
  EXPECT_EQ(apply_parameter_value("t: hello; u: x", "t", output, sizeof output), 5);
  EXPECT_STREQ(output, "hello");
  // A value that is too long is cut to the buffer and reported as an overflow, whereas
  // get_parameter_value reports it as missing and leaves the output empty.
  EXPECT_EQ(apply_parameter_value("t: 12345678", "t", output, sizeof output), ERROR_OVERFLOW);
  EXPECT_STREQ(output, "1234567");
  EXPECT_EQ(apply_parameter_value("t: 1234567", "t", output, sizeof output), 7);
  EXPECT_EQ(apply_parameter_value("t: 1", "x", output, sizeof output), ERROR_EOD);
  EXPECT_STREQ(output, "");

  // Size 0 means 0xFFFFF: a long value comes through whole.
  std::string value(70000, 'v');
  std::string text = "t: " + value;
  // The buffer must really be this large, since size 0 lets the call write that far. The 70000
  // characters also go past 65535, so a length held in 16 bits would show.
  std::vector<char> big(0xFFFFF);
  EXPECT_EQ(apply_parameter_value(text.c_str(), "t", big.data(), 0), 70000);
  EXPECT_EQ(std::string(big.data()), value);
}

TEST(ParameterSplit, WalksEveryItem) {
  const char* text = "Format: HTML; flag\nSize : 5 ; Empty:;";
  // Result 1 means that the item had a colon, even with nothing after it, as in "Empty:". Result 0
  // is a bare name such as "flag". The end is listed twice because asking again after it must give
  // the same answer.
  struct Step {
    int result;
    const char* name;
    const char* value;
  } steps[] = {
      {1, "Format", "HTML"},
      {0, "flag", ""},
      {1, "Size", "5"},
      {1, "Empty", ""},
      {ERROR_EOD, "", ""},
      {ERROR_EOD, "", ""},
  };
  // The position carries the walk from one call to the next, so it is set once, outside the loop.
  int position = 0;
  for (const Step& s : steps) {
    char name[16] = "junk", value[16] = "junk";
    EXPECT_EQ(split_parameter_value(text, name, value, &position, sizeof name, sizeof value, ";"), s.result);
    EXPECT_STREQ(name, s.name);
    EXPECT_STREQ(value, s.value);
  }
  // At the end the position rests on the terminator, not beyond it, so it remains valid for
  // another call.
  EXPECT_EQ(position, static_cast<int>(std::strlen(text)));
}

TEST(ParameterSplit, OverlongNamesAndValues) {
  char name[5], value[5];
  int position = 0;
  // Exactly four characters fit a buffer of 5.
  EXPECT_EQ(split_parameter_value("abcd: wxyz; n: 1", name, value, &position, 5, 5, ";"), 1);
  EXPECT_STREQ(name, "abcd");
  EXPECT_STREQ(value, "wxyz");

  position = 0;
  EXPECT_EQ(split_parameter_value("abcde: 1; n: 2", name, value, &position, 5, 5, ";"), ERROR_OVERFLOW);
  EXPECT_STREQ(name, "abcd");
  // Since the position stays, the same call would meet the same name again. A loop over the items
  // must stop on this error or move the position itself.
  EXPECT_EQ(position, 0);  // not moved

  position = 0;
  EXPECT_EQ(split_parameter_value("n: 123456; m: 2", name, value, &position, 5, 5, ";"), ERROR_OVERFLOW);
  EXPECT_STREQ(name, "n");
  // A long value is cut to four characters, but here the position does move, so the same error
  // code leaves the walk in a different state than a long name does.
  EXPECT_STREQ(value, "1234");
  EXPECT_EQ(split_parameter_value("n: 123456; m: 2", name, value, &position, 5, 5, ";"), 1);
  EXPECT_STREQ(name, "m");  // the walk goes on after the long value

  // Without a position the call reads the first item.
  EXPECT_EQ(split_parameter_value("n: 1", name, value, nullptr, 5, 5, ";"), 1);
  position = 9;
  // The text has four characters, so 9 lies outside it and is refused before anything is read
  // there.
  EXPECT_EQ(split_parameter_value("n: 1", name, value, &position, 5, 5, ";"), ERROR_RANGE);
  EXPECT_EQ(split_parameter_value(nullptr, name, value, nullptr, 5, 5, ";"), ERROR_PARAMETER);
}

TEST(ParameterAppend, BuildsItems) {
  // append_parameter is given no size and counts on a buffer of 0xFFFFF bytes. The zeros make it
  // an empty text to begin with.
  std::vector<char> text(0xFFFFF, 0);
  EXPECT_EQ(append_parameter(text.data(), "size", 10), 0);
  EXPECT_STREQ(text.data(), "size: 10");
  EXPECT_EQ(append_parameter(text.data(), "mode", "%s", "fast"), 0);
  // The separator is written only between items, so the first one has nothing before it.
  EXPECT_STREQ(text.data(), "size: 10; mode: fast");

  // Lambdas without captures convert to plain function pointers, so calls to different overloads
  // fit in one table. The argument type sets the form: 16, 32 and 64 bits give 4, 8 and 16
  // hexadecimal digits, and an int is written in decimal. A null string gives an empty value.
  struct Case {
    int (*append)(char*);
    const char* item;
  } typed[] = {
      {[](char* t) { return append_parameter(t, "w", uint16_t{0xAB}); }, "w: 0x00AB"},
      {[](char* t) { return append_parameter(t, "d", uint32_t{0xABC}); }, "d: 0x00000ABC"},
      {[](char* t) { return append_parameter(t, "q", (uint64_t{1} << 32) + 2); }, "q: 0x0000000100000002"},
      {[](char* t) { return append_parameter(t, "n", -5); }, "n: -5"},
      {[](char* t) { return append_parameter(t, "z", static_cast<const char*>(nullptr)); }, "z: "},
      // Written as given: the parameter class does the escaping.
      {[](char* t) { return append_parameter(t, "t", "%s", "a:b;c%"); }, "t: a:b;c%"},
  };
  for (const Case& c : typed) {
    // Ending the text at its first byte empties it, so each item is written without a separator.
    text[0] = 0;
    EXPECT_EQ(c.append(text.data()), 0);
    EXPECT_STREQ(text.data(), c.item);
  }
}

TEST(ParameterAppend, CutsItemsAndRefusesToOverflow) {
  std::vector<char> text(0xFFFFF, 0);
  std::string value(5000, 'v');
  // An item is cut at 4095 characters and the call still returns 0, so the caller is not told of
  // the loss.
  EXPECT_EQ(append_parameter(text.data(), "n", "%s", value.c_str()), 0);
  EXPECT_EQ(std::strlen(text.data()), 4095u);  // "n: " and 4092 characters

  // The text's length plus the item's plus 3 must stay below 0xFFFFF.
  std::fill(text.begin(), text.end() - 1, 'x');
  text[0xFFFF8] = 0;
  // 0xFFFF8 + 4 + 3 is exactly 0xFFFFF, which is not below the limit. The text must keep its old
  // length after the refusal.
  EXPECT_EQ(append_parameter(text.data(), "a", "%s", "1"), ERROR_OVERFLOW);  // "a: 1" is 4
  EXPECT_EQ(std::strlen(text.data()), 0xFFFF8u);
  text[0xFFFF7] = 0;
  EXPECT_EQ(append_parameter(text.data(), "a", "%s", "1"), 0);
  // One character less gives 0xFFFFE and passes. The text grows by 6: two for the separator and
  // four for the item.
  EXPECT_EQ(std::strlen(text.data()), 0xFFFF7u + 6);

  // A text without a terminator inside the buffer is refused.
  std::fill(text.begin(), text.end(), 'x');
  EXPECT_EQ(append_parameter(text.data(), "a", 1), ERROR_OVERFLOW);
  EXPECT_EQ(append_parameter(nullptr, "a", 1), ERROR_PARAMETER);
}

TEST(NameValueLists, SplitSemicolonList) {
  // This is an array and not a string literal because the function takes a writable text. A
  // semicolon inside quotes does not split, and the quotes stay in the item. Blanks after an item
  // stay too, while those before it are dropped.
  char text[] = "a;b c ;\"x;y\"";
  char* items[8];
  EXPECT_EQ(split_semicolon_parameter_list(text, items, 8), 3);
  EXPECT_STREQ(items[0], "a");
  EXPECT_STREQ(items[1], "b c ");
  EXPECT_STREQ(items[2], "\"x;y\"");
  EXPECT_EQ(items[3], nullptr);

  char unclosed[] = "a; \"b;c";
  // The 7 joined to the error code equals the length of the text, where the quote is still open.
  // Items completed before it stay in the list, and a null follows them.
  EXPECT_EQ(split_semicolon_parameter_list(unclosed, items, 8), ERROR_SYNTAX | 7);
  EXPECT_STREQ(items[0], "a");
  EXPECT_EQ(items[1], nullptr);

  char many[] = "1;2;3;4";
  EXPECT_EQ(split_semicolon_parameter_list(many, items, 4), ERROR_OVERFLOW);  // room for two
  EXPECT_STREQ(items[1], "2");
  char two[] = " 1 ; 2 ; ";
  // Two items are the most that four slots take, and the blank after the last semicolon does not
  // count as a third.
  EXPECT_EQ(split_semicolon_parameter_list(two, items, 4), 2);
  EXPECT_STREQ(items[0], "1 ");
  char empty[] = "  ";
  EXPECT_EQ(split_semicolon_parameter_list(empty, items, 4), 0);
  EXPECT_EQ(items[0], nullptr);
  // With no slots there is no room even for the null that ends an empty list.
  EXPECT_EQ(split_semicolon_parameter_list(empty, items, 0), ERROR_PARAMETER);
}

TEST(NameValueLists, FindNameAndEqualValue) {
  // The search asks whether an item's name begins the name sought, not the reverse. "w" therefore
  // matches "width" at index 0, ahead of the exact item, but "width" does not match "wi". The
  // empty name in "=3" and an item without "=" match nothing. Indexes count from the pointer
  // passed, so "widths" is found at 0 of items + 1.
  const char* items[] = {"w=1", "width=2", "=3", "plain", nullptr};
  EXPECT_EQ(find_parameter_name_in_list("width", items), 0);  // "w" begins "width"
  EXPECT_EQ(find_parameter_name_in_list("wi", items + 1), ERROR_EOD);
  EXPECT_EQ(find_parameter_name_in_list("widths", items + 1), 0);
  EXPECT_EQ(find_parameter_name_in_list("plain", items), ERROR_EOD);
  EXPECT_EQ(find_parameter_name_in_list(nullptr, items), ERROR_EOD);

  // The result is the length of the value, without its quotes. Only the first "=" divides the
  // text, so "x=a=b" gives "a=b", and a text with no "=" is taken whole. A missing closing quote
  // is accepted. With size 5, four characters fit; a fifth causes a cut and an overflow.
  struct Case {
    const char* text;
    int size;
    int result;
    const char* value;
  } cases[] = {
      {"title=\"A B\" ", 32, 3, "A B"},
      {"x=1", 32, 1, "1"},
      {"plain", 32, 5, "plain"},
      {"x= \"q\"", 32, 4, " \"q\""},  // a quote only counts right after '='
      {"x=\"open", 32, 4, "open"},
      {"x=a=b", 32, 3, "a=b"},
      {"x=12345", 5, ERROR_OVERFLOW, "1234"},
      {"x=1234", 5, 4, "1234"},
  };
  for (const Case& c : cases) {
    char output[32] = "junk";
    // The size comes from the row and not from the buffer, so small limits can be tried without a
    // second array.
    EXPECT_EQ(get_parameter_equal_value(c.text, output, c.size), c.result) << c.text;
    EXPECT_STREQ(output, c.value) << c.text;
  }
}
