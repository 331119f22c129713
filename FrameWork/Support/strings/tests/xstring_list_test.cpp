// Lists, tables and scans: the list forms and how AUTO picks one, item
// trimming and limits, pointer arrays and tables, tokens, substrings and
// byte blocks, and the style-sheet error list.
#include "FrameWork/Support/strings/xstring_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"

TEST(ScanList, FormsAndItems) {
  struct row {
    const char* list;
    const char* word;
    int form;
    int with_case;  // 1: scan_list, 0: scan_list_nc
    int expected;
  };
  const row rows[] = {
      {"red,green, blue", "blue", SCAN_STRING_AUTO, 1, 2},
      {"a b\tc", "c", SCAN_STRING_AUTO, 1, 2},  // a blank picks the blank form; the tab separates too
      {"alpha\nbeta", "beta", SCAN_STRING_AUTO, 1, ERROR_EOD},  // no CR: one item
      {"alpha\nbeta", "alpha\nbeta", SCAN_STRING_AUTO, 1, 0},
      {"  beta  ", "beta", 7, 1, 0},
      {"", "", SCAN_STRING_AUTO, 1, 0},
      {"x,", "", SCAN_STRING_COMMA, 1, 1},
      {"A\r\nB", "b", SCAN_STRING_AUTO, 0, 1},
      {"A\r\nB", "b", SCAN_STRING_AUTO, 1, ERROR_EOD},
      {"a\r\n\r\nb", "b", SCAN_STRING_LINES, 1, 2},  // empty lines count
      {"a\n\fb", "b", SCAN_STRING_LINES, 1, 1},      // LF FF is one line end
      {"a\r\fb", "b", SCAN_STRING_LINES, 1, 2},      // CR then FF: an empty line between
      {" one ,\"t,wo\" ,three", "t,wo", SCAN_STRING_AUTO, 1, 1},
      {"a,b\r\nc", "c", SCAN_STRING_COMMA, 1, ERROR_EOD},  // the comma form ends at a line end
      {"a,b", "a", SCAN_STRING_SPACES, 1, ERROR_EOD},
      {" \t ", "", SCAN_STRING_SPACES, 1, ERROR_EOD},  // white space only: no item
      {"a\vb c", "a\vb", SCAN_STRING_AUTO, 1, 0},      // a vertical tab is no white space
      {"Alpha,BETA", "beta", SCAN_STRING_AUTO, 0, 1},
      {"x", nullptr, SCAN_STRING_AUTO, 1, ERROR_EOD},
  };
  for (const row& r : rows) {
    const int got = r.with_case ? xString::scan_list(r.list, r.word, r.form)
                                : xString::scan_list_nc(r.list, r.word, r.form);
    EXPECT_EQ(got, r.expected) << '[' << r.list << "] " << (r.word ? r.word : "(null)") << " form " << r.form;
  }
}

TEST(ScanList, ItemLimits) {
  // A CSV field of 1,023 characters fits the item buffer; one more ends the scan.
  const std::string fits(1023, 'f');
  const std::string too_long(1024, 'g');
  EXPECT_EQ(xString::scan_list((fits + ",x").c_str(), "x", SCAN_STRING_COMMA), 1);
  EXPECT_EQ(xString::scan_list((too_long + ",x").c_str(), "x", SCAN_STRING_COMMA), ERROR_EOD);
  // Words: 1,022 characters fit, 1,023 end the scan.
  const std::string word(1022, 'w');
  EXPECT_EQ(xString::scan_list((word + " x").c_str(), "x", SCAN_STRING_SPACES), 1);
  EXPECT_EQ(xString::scan_list((word + "w x").c_str(), "x", SCAN_STRING_SPACES), ERROR_EOD);
  // One item: the first 1,023 characters.
  EXPECT_EQ(xString::scan_list((fits + "tail").c_str(), fits.c_str(), 9), 0);
  // A long line goes on as a further item after 1,016 characters.
  const std::string line = std::string(1016, 'l') + "rest";
  EXPECT_EQ(xString::scan_list(line.c_str(), "rest", SCAN_STRING_LINES), 1);
}

// A list scanned again and again is read into its items once and kept: the
// kept items answer as the list read afresh does, for every form, and a
// list changed in place (the same buffer, the same length) is read again.
TEST(ScanList, AListScannedAgainAnswersAsReadAfresh) {
  struct row {
    const char* list;
    const char* word;
    int form;
    int expected_case;     // scan_list
    int expected_no_case;  // scan_list_nc
  };
  const row rows[] = {
      {"revenue,year,net,assets", "NET", SCAN_STRING_COMMA, ERROR_EOD, 2},
      {"revenue,year,net,assets", "assets", SCAN_STRING_AUTO, 3, 3},
      {" one ,\"t,wo\" ,three", "t,wo", SCAN_STRING_AUTO, 1, 1},
      {"A\r\nB\r\n\r\nc", "c", SCAN_STRING_LINES, 3, 3},
      {"a b\tC", "c", SCAN_STRING_SPACES, ERROR_EOD, 2},
      {"  beta  ", "beta", 7, 0, 0},
      {"x,", "", SCAN_STRING_COMMA, 1, 1},
      {"a,b\r\nc", "c", SCAN_STRING_COMMA, ERROR_EOD, ERROR_EOD},
      {"", "", SCAN_STRING_AUTO, 0, 0},
  };
  for (const row& r : rows) {
    // The first scans read the list as it stands, the later ones its kept
    // items; the forms of one list are kept apart.
    for (int round = 0; round < 4; ++round) {
      EXPECT_EQ(xString::scan_list(r.list, r.word, r.form), r.expected_case) << '[' << r.list << "] " << round;
      EXPECT_EQ(xString::scan_list_nc(r.list, r.word, r.form), r.expected_no_case) << '[' << r.list << "] " << round;
    }
  }
  // More lists in turn than are kept, each asked twice in a row.
  for (int round = 0; round < 3; ++round) {
    for (const row& r : rows) {
      EXPECT_EQ(xString::scan_list(r.list, r.word, r.form), r.expected_case) << '[' << r.list << "] " << round;
      EXPECT_EQ(xString::scan_list(r.list, r.word, r.form), r.expected_case) << '[' << r.list << "] " << round;
    }
  }
  // One buffer changed in place between scans, its length kept.
  char list[] = "red,green,blue";
  for (int round = 0; round < 3; ++round) EXPECT_EQ(xString::scan_list(list, "blue", SCAN_STRING_AUTO), 2);
  std::memcpy(list, "red,blue,gray", sizeof "red,blue,gray");
  EXPECT_EQ(xString::scan_list(list, "blue", SCAN_STRING_AUTO), 1);
  EXPECT_EQ(xString::scan_list(list, "blue", SCAN_STRING_AUTO), 1);
  EXPECT_EQ(xString::scan_list(list, "gray", SCAN_STRING_AUTO), 2);
  list[3] = 0;  // shorter now: "red"
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(xString::scan_list(list, "red", SCAN_STRING_AUTO), 0);
    EXPECT_EQ(xString::scan_list(list, "blue", SCAN_STRING_AUTO), ERROR_EOD);
  }
  // A long list, over the kept lists' bound, read as it stands each time.
  std::string many;
  for (int i = 0; i < 4000; ++i) many += "item" + std::to_string(i) + ",";
  many += "last";
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(xString::scan_list(many.c_str(), "last", SCAN_STRING_COMMA), 4000);
    EXPECT_EQ(xString::scan_list(many.c_str(), "item3999", SCAN_STRING_COMMA), 3999);
  }
}

TEST(ScanList, NullListInTheCommaFormIsReported) {
  box_counter boxes;
  EXPECT_EQ(xString::scan_list(static_cast<const char*>(nullptr), "a", SCAN_STRING_COMMA), ERROR_EOD);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(xString::scan_list(static_cast<const char*>(nullptr), "a", SCAN_STRING_AUTO), ERROR_EOD);
  EXPECT_EQ(boxes.count(), 1u);
}

TEST(ScanList, Partial) {
  EXPECT_EQ(xString::scan_list_partial("Main Street, Elm Road", "road"), 1);
  EXPECT_EQ(xString::scan_list_partial(",, x", ""), 2);  // empty items are skipped
  EXPECT_EQ(xString::scan_list_partial("abc", "abcd"), ERROR_EOD);
  EXPECT_EQ(xString::scan_list_partial("abc def", "EF"), 1);
}

TEST(ScanList, ArraysAndRuns) {
  const char* const names[] = {"one", "Two", "three", ""};
  EXPECT_EQ(xString::scan_list(names, "Two"), 1);
  EXPECT_EQ(xString::scan_list(names, "two"), ERROR_EOD);
  EXPECT_EQ(xString::scan_list_nc(names, "TWO"), 1);
  EXPECT_EQ(xString::scan_list(names, ""), ERROR_EOD);  // the end mark is no entry
  const char16_t* const wide[] = {u"x", u"Y", u""};
  EXPECT_EQ(xString::scan_list(wide, u"Y"), 1);
  EXPECT_EQ(xString::scan_list_nc(wide, u"y"), 1);
  const uint32_t values[] = {5, 7, 9, 0};
  EXPECT_EQ(xString::scan_list(values, 9u), 2);
  EXPECT_EQ(xString::scan_list(values, 0u), ERROR_EOD);
  const char run[] = "ab\0Cd\0ef\0";
  EXPECT_EQ(xString::scan_list_seg(run, "ef"), 2);
  EXPECT_EQ(xString::scan_list_seg(run, "cd"), ERROR_EOD);
  EXPECT_EQ(xString::scan_list_seg_nc(run, "cd"), 1);
}

TEST(ScanList, StringTable) {
  box_counter boxes;
  // 7053 to 7058 are consecutive message entries of the base library.
  EXPECT_EQ(xString::scan_list(nullptr, 7054, "|S||Application internal error %d with parameter \"%s\" at \"%s\"."),
            1);
  EXPECT_EQ(xString::scan_list(nullptr, 7053, "no such entry"), ERROR_EOD);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(xString::scan_list(nullptr, 1, "x"), ERROR_RESOURCE);
  EXPECT_EQ(boxes.count(), 1u);
}

TEST(ScanTable, LookUps) {
  const scan_table_s table[] = {
      {"Texas", 48, 0x10, "TX"},
      {"Ohio", 39, 0x20, "OH"},
      {"[0-9]{5}", 1, 0x30, ""},
      {"(", 2, 0x40, ""},  // not a valid expression
      {"a.c", 3, 0x50, ""},
      {nullptr, 0, 0, ""},
  };
  EXPECT_EQ(xString::scan_table(table, "Ohio"), 1);
  EXPECT_EQ(xString::scan_table(table, "ohio"), ERROR_EOD);
  EXPECT_EQ(xString::scan_table_nc(table, "TEXAS"), 0);
  EXPECT_STREQ(table[xString::scan_table_nc(table, "ohio")].text, "OH");
  EXPECT_EQ(xString::scan_table_dword_a(table, 3), 4);
  EXPECT_EQ(xString::scan_table_dword_b(table, 0x30), 2);
  EXPECT_EQ(xString::scan_table_dword_b(table, 0x99), ERROR_EOD);
  EXPECT_EQ(xString::scan_table_regex(table, "12345"), 2);
  EXPECT_EQ(xString::scan_table_regex(table, "abc"), 4);  // the bad entry is passed over
  EXPECT_EQ(xString::scan_table_regex(table, "123456"), ERROR_EOD);  // whole text only
  EXPECT_EQ(xString::scan_table_regex(table, "ABC"), ERROR_EOD);     // with case

  const scan_table_s empty_first[] = {{"", 1, 1, ""}, {"after", 2, 2, ""}, {nullptr, 0, 0, ""}};
  EXPECT_EQ(xString::scan_table(empty_first, "after"), ERROR_EOD);
  EXPECT_EQ(xString::scan_table(nullptr, "x"), ERROR_EOD);
}

TEST(FindToken, TokensAndSeparators) {
  struct row {
    const char* list;
    const char* text;
    int expected;
  };
  const row rows[] = {
      {"ab, abc", "abc", 0},  // "ab" begins the searched text
      {"x ,y", ",y", 2},      // a token may begin with a separator
      {"one;two|three", "three", 8},
      {"one two", "tw", ERROR_EOD},
      {"  ", "x", ERROR_EOD},
      {"Abc", "abc", ERROR_EOD},
  };
  for (const row& r : rows) {
    EXPECT_EQ(xString::find_token(r.list, r.text), r.expected) << r.list << " / " << r.text;
    EXPECT_EQ(xString::find_token_nc(r.list, r.text), r.expected) << r.list << " / " << r.text;
  }
}

TEST(Scan, CharactersAndSubstrings) {
  EXPECT_EQ(xString::scan("abc", 'c'), 2);
  EXPECT_EQ(xString::scan("abc", '\0'), ERROR_EOD);
  EXPECT_EQ(xString::scan_nc("abC", 'c'), 2);
  EXPECT_EQ(xString::scan(u"ab\u00e9", u'\u00e9'), 2);
  EXPECT_EQ(xString::scan_nc(u"xY", u'y'), 1);

  int end = -7;
  EXPECT_EQ(xString::scan("abc", "", &end), ERROR_EOD);
  EXPECT_EQ(end, -7);
  EXPECT_EQ(xString::scan("", "a", &end), ERROR_EOD);
  EXPECT_EQ(xString::scan("abcabc", "ca", &end), 2);
  EXPECT_EQ(end, 4);
  EXPECT_EQ(xString::scan("abc", "abcd"), ERROR_EOD);
  EXPECT_EQ(xString::scan_nc("xABCx", "bc", &end), 2);
  EXPECT_EQ(end, 4);
  EXPECT_EQ(xString::scan(u"hello", u"llo"), 2);
  EXPECT_EQ(xString::scan_nc(u"HELLO", u"llo"), 2);

  EXPECT_EQ(xString::is_in_string("Hello", "ell", 1), 1);
  EXPECT_EQ(xString::is_in_string("Hello", "ELL", 1), 0);
  EXPECT_EQ(xString::is_in_string("Hello", "ELL", 0), 1);
  EXPECT_EQ(xString::in_string("Hello", "lo", 1), 3);
  EXPECT_EQ(xString::in_string("Hello", "x", 1), -1);
  EXPECT_EQ(xString::is_in_string("Hello", 'o'), 1);
  EXPECT_EQ(xString::in_string("Hello", 'z'), -1);
}

TEST(Scan, MemoryBlocks) {
  EXPECT_EQ(xString::in_memory("abcd", 4, "bc", 2), 1);
  EXPECT_EQ(xString::in_memory("abcd", 4, "cd", 2), -1);  // ends at the block's end
  EXPECT_EQ(xString::in_memory("abcd", 4, "abcd", 4), -1);
  EXPECT_EQ(xString::in_memory("a\0b\0c", 5, "b\0", 2), 2);
  EXPECT_EQ(xString::in_memory("abcd", 4, "", 0), -1);
  EXPECT_EQ(xString::in_memory(nullptr, 4, "a", 1), -1);
}

TEST(Scan, Lengths) {
  EXPECT_EQ(xString::get_length("abc"), 3);
  EXPECT_EQ(xString::get_string_length(u"ab"), 2);
  EXPECT_EQ(xString::get_length(U"abcd"), 4);
  EXPECT_EQ(xString::get_length(static_cast<const char*>(nullptr)), 0);
}

TEST(CssPropertyError, BuildsAListThatFits) {
  char list[256] = "";
  EXPECT_EQ(xString::css_property_error(list, "color", "not valid"), 0);
  EXPECT_STREQ(list, "'color' not valid");
  xString::css_property_error(list, "width");
  EXPECT_STREQ(list, "'color' not valid, 'width'");
  // An item that would bring the list to 256 bytes or more is left out.
  const std::string hundred(100, 'n');
  xString::css_property_error(list, hundred.c_str());
  xString::css_property_error(list, hundred.c_str());
  ASSERT_EQ(std::strlen(list), 234u);
  xString::css_property_error(list, hundred.c_str());
  EXPECT_EQ(std::strlen(list), 234u);
  xString::css_property_error(list, "ab");
  ASSERT_EQ(std::strlen(list), 240u);
  xString::css_property_error(list, "elevenchars");  // 240 + 13 + 3 = 256: left out
  EXPECT_EQ(std::strlen(list), 240u);
  xString::css_property_error(list, "tenchars10");  // 240 + 12 + 3 = 255: appended
  EXPECT_EQ(std::strlen(list), 254u);
  char styles[256] = "";
  data_sheet_strings::string_to_style_error(styles, "margin", "negative");
  EXPECT_STREQ(styles, "'margin' negative");
  // A name longer than the item buffer is cut, not written past it.
  char other[256] = "";
  const std::string huge(300, 'h');
  xString::css_property_error(other, huge.c_str(), "bad");
  EXPECT_EQ(std::strlen(other), 127u);
}
