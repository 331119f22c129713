// Transforming copies: the examples of each member, limits at their edge,
// in-place use and null texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/strings/xstring_copy.h"

namespace {

// The size counts the terminator: "abcde" needs 6, and with 5 four characters stay and
// ERROR_OVERFLOW comes back. Success returns the length. A null source copies as empty text, while
// a null destination or a negative size is refused.
TEST(XStringCopy, BoundedCopies) {
  char out[8] = "junk";
  EXPECT_EQ(xString::copy_string("abcde", out, 6), 5);
  EXPECT_STREQ(out, "abcde");
  EXPECT_EQ(xString::copy_and_truncate("abcde", out, 5), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "abcd");
  EXPECT_EQ(xString::copy_string(nullptr, out, 8), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(xString::copy_string("a", out, 1), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(xString::copy_string("a", nullptr, 4), ERROR_PARAMETER);
  EXPECT_EQ(xString::copy_string("a", out, -1), ERROR_PARAMETER);

  const char* source = "xyz";
  // This overload takes the source as an address in a 64-bit integer. Size 0 means no limit.
  EXPECT_EQ(xString::copy_string(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(source)), out, 0), 3);
  EXPECT_STREQ(out, "xyz");

  char16_t wide[4];
  EXPECT_EQ(xString::copy_string(u"\u00E9bcd", wide, 4), ERROR_OVERFLOW);
  EXPECT_EQ(std::u16string(wide), u"\u00E9bc");
}

// A lone \n, a lone \r, and \r\n or \n\r as a pair each become one \r\n, whereas \n\n is two
// breaks. Under a limit a character is taken only while a whole pair and the terminator would
// still fit: with size 5 and three written, 3 + 2 + 1 is 6, so the copy stops. The overflow result
// carries the number of characters written in its low bits.
TEST(XStringCopy, LineEndings) {
  struct Case {
    const char* text;
    int size;
    int result;
    const char* expected;
  } cases[] = {
      {"a\n\rb", 0, 4, "a\r\nb"},
      {"a\nb\rc\r\nd\n\ne", 0, 15, "a\r\nb\r\nc\r\nd\r\n\r\ne"},
      {"", 0, 0, ""},
      {"abc", 5, 3, "abc"},
      {"abcd", 5, ERROR_OVERFLOW | 3, "abc"},
      {"a\nb", 5, ERROR_OVERFLOW | 3, "a\r\n"},  // b would leave no room for a pair
  };
  for (const Case& c : cases) {
    char out[32] = "junk";
    EXPECT_EQ(xString::copy_add_newlines(c.text, out, c.size), c.result) << c.text;
    EXPECT_STREQ(out, c.expected);
  }
  char in_place[16] = "a\nb\n";
  // A null destination converts in place. The text grows from 4 to 6 characters, so the size must
  // be that of the array and not of the text.
  EXPECT_EQ(xString::copy_add_newlines(in_place, nullptr, 16), 6);
  EXPECT_STREQ(in_place, "a\r\nb\r\n");

  char out[8];
  // Only \n is removed, so the \r of a pair stays and is counted in the result.
  EXPECT_EQ(xString::copy_delete_newlines("a\r\nb\n", out, 0), 3);
  EXPECT_STREQ(out, "a\rb");
  // Cut text is not reported here: the result is just the number of characters kept.
  EXPECT_EQ(xString::copy_delete_newlines("a\nbcd", out, 3), 2);
  EXPECT_STREQ(out, "ab");
  char dropped[] = "\nx\n";
  EXPECT_EQ(xString::copy_delete_newlines(dropped, nullptr, 0), 1);
  EXPECT_STREQ(dropped, "x");
}

// Success returns 0 and not a length. An unknown escape, or a backslash at the very end, gives
// ERROR_SOFT with the position of that backslash, and a separate destination keeps what was
// converted before it.
TEST(XStringCopy, Escapes) {
  char out[32];
  EXPECT_EQ(xString::copy_from_escape_characters("a\\tb\\\\c\\n\\r\\f\\b", out), 0);
  EXPECT_STREQ(out, "a\tb\\c\n\r\f\b");
  EXPECT_EQ(xString::copy_from_escape_characters("abc\\qd", out), ERROR_SOFT | 3);
  EXPECT_STREQ(out, "abc");
  EXPECT_EQ(xString::copy_from_escape_characters("ab\\", out), ERROR_SOFT | 2);
  char bad[] = "x\\tq\\z";
  // The position counts source characters: the second backslash is at 4, although just three
  // characters were converted by then.
  EXPECT_EQ(xString::copy_from_escape_characters(bad, nullptr), ERROR_SOFT | 4);
  EXPECT_STREQ(bad, "x\\tq\\z");  // in place the text stays

  EXPECT_EQ(xString::copy_to_escape_characters("a\tb\\\r\n\f\b", out), 0);
  EXPECT_STREQ(out, "a\\tb\\\\\\r\\n\\f\\b");
  // Two of the four characters double, so the array needs room for 6 and the terminator.
  char round[32] = "p\tq\\";
  EXPECT_EQ(xString::copy_to_escape_characters(round, nullptr), 0);
  EXPECT_EQ(xString::copy_from_escape_characters(round, nullptr), 0);
  EXPECT_STREQ(round, "p\tq\\");

  // In place the work area holds 8190 characters.
  std::string fits(8190, 'a'), over(8191, 'a');
  EXPECT_EQ(xString::copy_from_escape_characters(fits.data(), nullptr), 0);
  EXPECT_EQ(xString::copy_from_escape_characters(over.data(), nullptr), ERROR_OVERFLOW);
  std::vector<char> grows(8200, 0);
  // The limit applies to the converted text: 4095 tabs become 8190 characters and pass, 4096 would
  // become 8192.
  std::memset(grows.data(), '\t', 4095);
  EXPECT_EQ(xString::copy_to_escape_characters(grows.data(), nullptr), 0);  // 8190 characters
  // The last call left 8190 characters here. Without clearing them, the text would run on after
  // the 4096 tabs.
  std::memset(grows.data(), 0, grows.size());
  std::memset(grows.data(), '\t', 4096);
  EXPECT_EQ(xString::copy_to_escape_characters(grows.data(), nullptr), ERROR_OVERFLOW);
  // On overflow the text in place stays as it was.
  EXPECT_EQ(std::string(grows.data()), std::string(4096, '\t'));
}

TEST(XStringCopy, CharacterMaps) {
  char out[16];
  EXPECT_EQ(xString::copy_from_underbars("a_b__c", out, 0), 0);
  EXPECT_STREQ(out, "a b  c");
  EXPECT_EQ(xString::copy_to_underbars("a b\tc\r\n", out, 0), 0);
  EXPECT_STREQ(out, "a_b_c__");
  EXPECT_EQ(xString::copy_to_underbars("abc", out, 3), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "ab");
  // A soft break is the \n alone; \r passes unchanged.
  EXPECT_EQ(xString::copy_soft_breaks_to_spaces("a\nb\r", out, 0), 0);
  EXPECT_STREQ(out, "a b\r");

  EXPECT_EQ(xString::copy_no_codes("\tx", out, 0), 0);
  EXPECT_STREQ(out, ".x");
  // The limit is met once written, even when the text ends there.
  EXPECT_EQ(xString::copy_no_codes("ab", out, 3), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "ab");
  EXPECT_EQ(xString::copy_no_codes("a", out, 3), 0);

  // Each run of characters that are not letters becomes one space, and a run at the end is
  // dropped: "-" and "/" leave a space each, " 24" leaves nothing.
  EXPECT_EQ(xString::copy_to_lexicon("e-mail/Fax 24", out, 0), 0);
  EXPECT_STREQ(out, "e mail Fax");
  EXPECT_EQ(xString::copy_to_lexicon("caf\xE9\xD7\\x", out, 0), 0);
  EXPECT_STREQ(out, "caf\xE9 x");
  // This limit is one tighter than that of copy_string: size 5 holds three letters.
  EXPECT_EQ(xString::copy_to_lexicon("abcd", out, 5), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "abc");
  EXPECT_EQ(xString::copy_to_lexicon("abc", out, 5), 0);
  char in_place[] = "a1-b";
  EXPECT_EQ(xString::copy_to_lexicon(in_place, nullptr, 0), 0);
  EXPECT_STREQ(in_place, "a b");
  EXPECT_EQ(xString::copy_no_codes(nullptr, out, 4), 0);
  EXPECT_STREQ(out, "");
}

// A tab fills up to the next multiple of the width: after "ab" at width 4 it adds two, after
// "abcd" a full four, and a line break restarts the count. Width 0 counts as 8. With a fill
// character the tab itself stays and the fill follows, so "\tx" gives the tab, seven dots and x.
// Success returns the length, but a buffer filled to its last place reports ERROR_OVERFLOW even
// when the whole text is in it.
TEST(XStringCopy, ExpandTabs) {
  struct Case {
    const char* text;
    int size, width;
    char fill;
    int result;
    const char* expected;
  } cases[] = {
      {"ab\tc", 32, 4, 0, 5, "ab  c"},
      {"\tx", 32, 0, '.', 9, "\t.......x"},
      {"abcd\tx\n\ty", 32, 4, 0, 15, "abcd    x\n    y"},
      {"abc", 4, 4, 0, ERROR_OVERFLOW, "abc"},  // exactly full
      {"a\tb", 4, 4, 0, ERROR_OVERFLOW, "a  "},
      {"", 1, 4, 0, ERROR_OVERFLOW, ""},
  };
  for (const Case& c : cases) {
    char out[32];
    EXPECT_EQ(xString::expand_tabs(c.text, out, c.size, c.width, c.fill), c.result) << c.text;
    EXPECT_STREQ(out, c.expected);
  }
  char out[4];
  EXPECT_EQ(xString::expand_tabs("a", nullptr, 4, 4, 0), ERROR_PARAMETER);
  EXPECT_EQ(xString::expand_tabs("a", out, 0, 4, 0), ERROR_PARAMETER);
}

// Reading a menu text drops a single "&", turns "&&" into "&" and ends at the tab before the
// shortcut. Writing doubles each "&".
TEST(XStringCopy, MenuMnemonics) {
  char out[32];
  EXPECT_EQ(xString::copy_from_underlines("&File\tCtrl+F", out), 0);
  EXPECT_STREQ(out, "File");
  EXPECT_EQ(xString::copy_from_underlines("R&&D", out), 0);
  EXPECT_STREQ(out, "R&D");
  char in_place[] = "&Save &&Close";
  EXPECT_EQ(xString::copy_from_underlines(in_place, nullptr), 0);
  EXPECT_STREQ(in_place, "Save &Close");

  EXPECT_EQ(xString::copy_to_underlines("R&D", out, 0), 0);
  EXPECT_STREQ(out, "R&&D");
  EXPECT_EQ(xString::copy_to_underlines("ab&", out, 5), 0);  // the pair just fits
  EXPECT_STREQ(out, "ab&&");
  // Cut after as many characters as were read: "R&" read, "R&&" written.
  EXPECT_EQ(xString::copy_to_underlines("R&Dxyz", out, 4), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "R&");
  EXPECT_EQ(xString::copy_to_underlines("ab&", out, 4), ERROR_OVERFLOW);  // no half pair
  EXPECT_STREQ(out, "ab");
}

// In place, a size above 1024 or below 0 is refused before the text changes. Each refusal also
// adds one to the box counter.
TEST(XStringCopy, WorkAreaSizesRefusedInPlace) {
  box_counter boxes;
  char text[] = "a b";
  EXPECT_EQ(xString::copy_to_underlines(text, nullptr, 1025), ERROR_PARAMETER + 3);
  EXPECT_EQ(xString::copy_no_punctuation(text, nullptr, -1), ERROR_PARAMETER + 3);
  EXPECT_EQ(xString::copy_no_spaces(text, nullptr, 2000), ERROR_PARAMETER + 3);
  EXPECT_EQ(boxes.count(), 3u);
  EXPECT_STREQ(text, "a b");
  EXPECT_EQ(xString::copy_no_spaces(text, nullptr, 1024), 0);
  EXPECT_STREQ(text, "ab");
}

// Punctuation vanishes and a run of white space becomes one space. Leading white space is dropped,
// but one space at the end stays. Dropped characters don't split a run: the spaces on both sides
// of \xD7 merge.
TEST(XStringCopy, PunctuationAndSpaces) {
  struct Case {
    const char* text;
    int size;
    int result;
    const char* expected;
  } cases[] = {
      {"Hello, world! 42", 0, 0, "Hello world 42"},
      {"  \t-a \r\n b- ", 0, 0, "a b "},
      {"caf\xE9 \xD7 1", 0, 0, "caf\xE9 1"},
      {"abc", 4, 0, "abc"},
      {"abcd", 4, ERROR_OVERFLOW, "abc"},
      {"abc!", 4, ERROR_OVERFLOW, "abc"},  // tested before each character
  };
  for (const Case& c : cases) {
    char out[32];
    EXPECT_EQ(xString::copy_no_punctuation(c.text, out, c.size), c.result) << c.text;
    EXPECT_STREQ(out, c.expected);
  }
  char out[32];
  EXPECT_EQ(xString::copy_no_spaces(" a b\tc ", out, 0), 0);
  EXPECT_STREQ(out, "ab\tc");
  // The limit is met as soon as the second letter is written. In "a " the space writes nothing, so
  // that text passes with the same size.
  EXPECT_EQ(xString::copy_no_spaces("ab", out, 3), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "ab");
  EXPECT_EQ(xString::copy_no_spaces("a ", out, 3), 0);
}

TEST(XStringCopy, NonBreakingSpaces) {
  char out[16];
  EXPECT_EQ(xString::copy_nbsp_to_spaces("a&nbsp;b", out, 0), 0);
  EXPECT_STREQ(out, "a b");
  // The UTF-8 pair C2 A0 and the numeric entity give one space each. A lone A0 byte and other
  // entities pass through.
  EXPECT_EQ(xString::copy_nbsp_to_spaces("\xC2\xA0x&#160;\xA0&amp;", out, 0), 0);
  EXPECT_STREQ(out, " x \xA0&amp;");
  // size characters and a terminator.
  EXPECT_EQ(xString::copy_nbsp_to_spaces("abc", out, 3), 0);
  EXPECT_STREQ(out, "abc");
  EXPECT_EQ(xString::copy_nbsp_to_spaces("abcd", out, 3), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "abc");
  // Unlike the members above that take a null destination, this one has no form in place.
  EXPECT_EQ(xString::copy_nbsp_to_spaces("a", nullptr, 3), ERROR_PARAMETER);
}

}  // namespace
