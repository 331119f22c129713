// Cleaning cell and fact texts of their HTML code.
#include "FrameWork/SGML/ixbrl/vtq_data_type.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_edit.h"
#include "FrameWork/Support/strings/xstring_next_word.h"

TEST(VtqCleanOutHtmlCode, ItemsSpacesAndEntities) {
  struct Case {
    const char* text;
    const char* cleaned;
  } cases[] = {
      {"1,234", "1,234"},
      {"<ix:nonFraction name=\"a\">1,234</ix:nonFraction>", "1,234"},
      {"  31   December\t\n2022  ", " 31 December 2022"},  // white space before an item is one blank
      {"one<br>two<BR/>three<br class=\"x\">", "one\rtwo\rthree\r"},
      {"<b>bold</b> <bdo>x</bdo>", "bold x"},  // tags that merely begin with b are dropped
      {"5&nbsp;6&#160;7&#xA0;8", "5 6 7 8"},
      {"&#2406;&#2409;&#x96F;&#2416;", "039&#2416;"},  // Devanagari digits, then a letter left as written
      {"&amp; &#8217;", "&amp; &#8217;"},
      {"", ""},
  };
  for (const Case& c : cases) {
    // The junk in the buffer makes the empty text a real check: a result of 0 is not enough, the
    // terminator must also be written over the old content.
    char out[256] = "junk";
    EXPECT_EQ(vtq_data_type::clean_out_html_code(c.text, out, sizeof out), 0) << c.text;
    EXPECT_EQ(std::string(out), c.cleaned) << c.text;
  }
}

// Six bytes hold five characters and the terminator, so "12345" just fits and "123456" is one too
// many.
TEST(VtqCleanOutHtmlCode, FullBufferIsAnOverflow) {
  char out[6];
  EXPECT_EQ(vtq_data_type::clean_out_html_code("12345", out, sizeof out), 0);
  EXPECT_STREQ(out, "12345");
  EXPECT_EQ(vtq_data_type::clean_out_html_code("123456", out, sizeof out), ERROR_OVERFLOW);
  // The items "12" and "45" with the blank between them take five characters. The blank before
  // "78" finds no room, so the call fails, but the buffer stays terminated after the last piece
  // that fitted.
  EXPECT_EQ(vtq_data_type::clean_out_html_code("12 45 78", out, sizeof out), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "12 45");  // what fitted
  // A size of 0 leaves no room even for the terminator and is refused as a parameter error, not as
  // an overflow.
  EXPECT_EQ(vtq_data_type::clean_out_html_code("x", out, 0), ERROR_PARAMETER);
  // A null text counts as an empty one: the call succeeds and clears what the earlier calls left
  // in the buffer.
  EXPECT_EQ(vtq_data_type::clean_out_html_code(nullptr, out, sizeof out), 0);
  EXPECT_STREQ(out, "");
}

namespace {

// The cleaning item by item through the markup word scanner, as it was
// written before the one-pass scan: the reference the scan must equal.
long reference_entity_value(const char* item) {
  if (item[0] != '&' || item[1] != '#') return -1;
  const bool hex = item[2] == 'x' || item[2] == 'X';
  long value = 0;
  const char* p = item + (hex ? 3 : 2);
  // Without this test "&#;" and "&#x;" would skip the loop and come out as the valid value 0.
  if (*p == ';') return -1;
  for (; *p && *p != ';'; ++p) {
    int digit;
    if (*p >= '0' && *p <= '9')
      digit = *p - '0';
    else if (hex && (*p | 0x20) >= 'a' && (*p | 0x20) <= 'f')
      digit = (*p | 0x20) - 'a' + 10;
    else
      return -1;
    value = value * (hex ? 16 : 10) + digit;
    // Checking after each digit keeps the value small however long the digit string is. Leading
    // zeros do no harm: "&#0000000160;" still gives 160.
    if (value > 0x10FFFF) return -1;
  }
  // The semicolon must be there and must be the last character, so a cut-off "&#xa0" is no entity.
  return *p == ';' && p[1] == 0 ? value : -1;
}

int reference_clean(const char* text, char* buffer, int size) {
  buffer[0] = 0;
  if (text[0] == 0) return 0;
  // One item can be as long as the whole text, so the word buffer has the text's size plus a
  // terminator. The cursor keeps plain pointers into both strings, which must therefore outlive
  // the loop.
  std::string data(text), word(data.size() + 1, '\0');
  char space[8];
  next_word_s cursor{};
  cursor.data = data.data();
  cursor.word = word.data();
  cursor.word_size = static_cast<int32_t>(word.size());
  cursor.space = space;
  cursor.space_size = sizeof space;
  cursor.flags = NW_OPTION_SGML;
  int position = 0;
  while (xString::next_word(&cursor, 0) > 0) {
    const char* item = cursor.word;
    // The blank is written before the item is looked at, so white space in front of a dropped tag
    // still counts: "</b> <bdo>x" gives " x". White space at the end of the text has no item after
    // it and gives nothing.
    if (cursor.space_count > 0 && xString::append_string(" ", buffer, &position, size) < 0) return ERROR_OVERFLOW;
    const char* piece = item;
    char digit[2] = {0, 0};
    if (item[0] == '<') {
      // Reads the fourth character one step at a time, so that an item as short as "<" is not read
      // past its terminator.
      const char after = item[1] ? item[2] ? item[3] : 0 : 0;
      const bool br = (item[1] | 0x20) == 'b' && (item[2] | 0x20) == 'r' &&
                      (after == '>' || after == '/' || after == ' ' || after == '\t' || after == '\r' || after == '\n');
      if (!br) continue;
      piece = "\r";
    } else if (item[0] == '&') {
      const long value = reference_entity_value(item);
      // The named form must match in exact case. The numeric forms meet in the value 160, whether
      // written as decimal or hexadecimal.
      if (std::strcmp(item, "&nbsp;") == 0 || value == 0xA0) {
        piece = " ";
      } else if (value >= 0x966 && value <= 0x96F) {
        // The ten digits are consecutive code points: 2409 is 0x969, three past 0x966, and becomes
        // '3'.
        digit[0] = static_cast<char>('0' + (value - 0x966));
        piece = digit;
      }
    }
    if (xString::append_string(piece, buffer, &position, size) < 0) return ERROR_OVERFLOW;
  }
  return 0;
}

// Runs both cleaners with the same buffer size and compares the result code and the text,
// including the part that fitted before an overflow. A failed ASSERT leaves only this helper, so
// the calling loop goes on with its next text.
void expect_same_as_reference(const std::string& text, int size) {
  std::string ours(static_cast<size_t>(size), '\x7F'), theirs(static_cast<size_t>(size), '\x7F');
  const int a = vtq_data_type::clean_out_html_code(text.c_str(), ours.data(), size);
  const int b = reference_clean(text.c_str(), theirs.data(), size);
  ASSERT_EQ(a, b) << "text: " << text << " size " << size;
  ASSERT_STREQ(ours.c_str(), theirs.c_str()) << "text: " << text << " size " << size;
}

}  // namespace

// Texts built from the characters that steer the scan (tags, comments,
// CDATA, entities of every length, "]]>", the separators and the form feed
// that is none), at every buffer size from full to one byte.
TEST(VtqCleanOutHtmlCode, OnePassEqualsTheWordScannerOnGeneratedTexts) {
  static const char* const pieces[] = {
      "<",    ">",   "&",   ";",    "#",      "x",      "X",     "a",     "br",    "BR",   "<br>", "<br/>",
      "<br ", "<b>", "!--", "--",   "-->",    "<!--",   "<![CDATA[", "]]>", "]",   "]]",   "&nbsp;", "&#160;",
      "&#xA0;", "&#xa0", "&#2406;", "&#x96F;", "&#0000000160;", "&;", "&#;", "&#x;", "1,234", " ", "  ",
      "\t", "\n", "\r", "\b", "\f", "\v", "\xC2\xA0", "\xE2\x80\x93", "0", "9", "f", "g", "/", "'", "\""};
  // The fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937 rng(51);
  for (int round = 0; round < 60000; ++round) {
    std::string text;
    const int count = static_cast<int>(rng() % 12);
    for (int k = 0; k < count; ++k) text += pieces[rng() % std::size(pieces)];
    // Cleaning does not lengthen a text, so its own size plus one byte is enough. The second call
    // picks a size from one byte up to that full size, which reaches the overflow at varying
    // points.
    expect_same_as_reference(text, static_cast<int>(text.size()) + 1);
    expect_same_as_reference(text, 1 + static_cast<int>(rng() % (text.size() + 1)));
  }
}

// Every stretch of the Clorox filing between two '<' after a fact's opening
// tag, and windows across tags, as the loaders hand facts in.
TEST(VtqCleanOutHtmlCode, OnePassEqualsTheWordScannerOnTheFiling) {
  const std::string path = CADREL_TEST_DATA "/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm";
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "no " << path;
  const std::string filing((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::mt19937 rng(7);
  size_t checked = 0;
  for (size_t at = filing.find("<ix:"); at != std::string::npos; at = filing.find("<ix:", at + 1)) {
    const size_t end = filing.find("</ix:", at);
    if (end == std::string::npos) break;
    // The 40 bytes past the "</ix:" take in the closing tag, and the limit of 4000 keeps long
    // facts from dominating the run.
    const std::string fact = filing.substr(at, std::min<size_t>(end - at + 40, 4000));
    expect_same_as_reference(fact, static_cast<int>(fact.size()) + 1);
    // The window starts up to 199 bytes after the opening and may begin or end in the middle of a
    // tag or an entity.
    const size_t from = at + rng() % 200, length = rng() % 600;
    // substr throws when its start lies past the end of the string, hence the test. It may return
    // less than length near the end, and the buffer is then merely larger than needed.
    if (from < filing.size()) expect_same_as_reference(filing.substr(from, length), static_cast<int>(length) + 1);
    ++checked;
  }
  // Without a minimum, a file in which hardly any facts are found would pass without having
  // compared much.
  EXPECT_GT(checked, 1000u);
}
