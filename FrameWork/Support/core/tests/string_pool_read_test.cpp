// Reading a string pool: entries by offset, comparisons and searches, columns,
// the line reader's results and limits, and line counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "Platform/user_interface.h"

namespace {

// The explicit length lets NUL bytes inside the text reach the pool, which the case "x\0y" depends
// on. A failed ASSERT here returns from this helper, not from the test that called it.
void fill(xStringPool& pool, const std::string& bytes) {
  ASSERT_EQ(pool.append_string(bytes.data(), static_cast<int>(bytes.size())), 0);
}

struct line_read {
  std::string text;
  int result;
};

// Reads until ERROR_EOD (at most 16 reads), with a buffer of max_read_size
// bytes followed by guard bytes that must stay untouched.
std::vector<line_read> read_all(xStringPool& pool) {
  std::vector<line_read> lines;
  // The size comes from the pool at the time of the call, so set_max_read_size has to run before
  // read_all.
  std::vector<char> buffer(pool.max_read_size + 16, '#');
  // The limit keeps a reader that fails to report ERROR_EOD from hanging the run; the caller then
  // sees too many lines.
  for (int i = 0; i < 16; ++i) {
    int length = -1;
    int result = pool.read_line(buffer.data(), &length);
    // Checked before the break below, so the read that reports ERROR_EOD is held to the buffer
    // size as well.
    for (size_t g = pool.max_read_size; g < buffer.size(); ++g) EXPECT_EQ(buffer[g], '#') << "buffer overrun";
    if (result == ERROR_EOD) break;
    EXPECT_EQ(length, static_cast<int>(std::string(buffer.data()).size()));
    lines.push_back({buffer.data(), result});
  }
  return lines;
}

}  // namespace

TEST(StringPoolRead, LineEndsAndResults) {
  const int no_end = xStringPool::READ_LINE_NO_END;
  // CR LF, LF CR and LF FF each count as one end, while CR FF and CR CR are two ends with an empty
  // line between them. A line closed by a stored NUL reports READ_LINE_NO_END, just as the last
  // line without an end does.
  struct {
    std::string text;
    std::vector<line_read> lines;
  } cases[] = {
      {"a\r\nb", {{"a", 0}, {"b", no_end}}},
      {"a\rb\r", {{"a", 0}, {"b", 0}}},
      {"a\nb\n", {{"a", 0}, {"b", 0}}},
      {"a\n\rb", {{"a", 0}, {"b", no_end}}},
      {"a\n\fb", {{"a", 0}, {"b", no_end}}},  // LF and FF are one end
      {"a\r\fb", {{"a", 0}, {"", 0}, {"b", no_end}}},  // the FF ends an empty line
      {"a\r\rb", {{"a", 0}, {"", 0}, {"b", no_end}}},
      {std::string("x\0y", 3), {{"x", no_end}, {"y", no_end}}},  // stored entries
      {"last", {{"last", no_end}}},
  };
  for (const auto& c : cases) {
    xStringPool pool;
    fill(pool, c.text);
    auto lines = read_all(pool);
    ASSERT_EQ(lines.size(), c.lines.size()) << c.text;
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].text, c.lines[i].text) << c.text << " line " << i;
      EXPECT_EQ(lines[i].result, c.lines[i].result) << c.text << " line " << i;
    }
  }
}

TEST(StringPoolRead, LongLinesAreReadInPiecesWithinTheBuffer) {
  xStringPool pool;
  // With a limit of 16 a piece holds 8 characters, so the 20 characters arrive as 8, 8 and 4.
  pool.set_max_read_size(16);
  fill(pool, std::string(20, 'x') + "\rz");
  auto lines = read_all(pool);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].text, std::string(8, 'x'));
  EXPECT_EQ(lines[1].text, std::string(8, 'x'));
  EXPECT_EQ(lines[2].text, std::string(4, 'x'));
  // A piece cut from a long line returns 0 like a finished line, so the result does not tell the
  // two apart.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(lines[i].result, 0);
  EXPECT_EQ(lines[3].text, "z");  // the CR went with the last piece
}

TEST(StringPoolRead, TabsExpandToStopsAndNeverPastTheBuffer) {
  xStringPool pool;
  // With stops 4 apart, the tab after "a" fills columns 1 to 3 and "b" lands on column 4. The CR
  // starts the columns afresh, so the tab before "c" gives four spaces.
  ASSERT_EQ(pool.set_tab_translation(4), 0);
  fill(pool, "a\tb\r\tc");
  auto lines = read_all(pool);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "a   b");
  EXPECT_EQ(lines[1].text, "    c");

  // A tab just before the cut would expand to the 1,024th character: it
  // stops at 1,023 and the line reports a full buffer.
  xStringPool wide_tabs;
  // From column 1015 the next stop is 1024, nine spaces away. Eight of them fit before the
  // terminator, and the tab counts as read: the next line starts at "y".
  ASSERT_EQ(wide_tabs.set_tab_translation(128), 0);
  fill(wide_tabs, std::string(1015, 'x') + "\ty");
  lines = read_all(wide_tabs);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].result, xStringPool::READ_LINE_FULL);
  EXPECT_EQ(lines[0].text.size(), 1023u);
  EXPECT_EQ(lines[1].text, "y");
}

TEST(StringPoolRead, EmptyPoolsAndProbes) {
  box_counter boxes;
  char buffer[1024] = "junk";
  xStringPool no_memory;
  EXPECT_EQ(no_memory.read_line(buffer), ERROR_EOD);
  char16_t wide[1024];
  // Without memory the 16-bit read is an error, whereas the 8-bit read above reports the end of
  // the text. The two calls together raise one box.
  EXPECT_EQ(no_memory.read_line(wide), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);

  xStringPool empty;
  ASSERT_EQ(empty.reset(), 0);
  EXPECT_EQ(empty.read_line(buffer), ERROR_EOD);
  // The buffer held "junk" until now, so a read that finds nothing still leaves an empty string in
  // it.
  EXPECT_EQ(buffer[0], 0);

  // A null buffer only tells whether a line is there.
  xStringPool pool;
  fill(pool, "ab\r");
  // The cast selects the 8-bit overload. The probe consumes nothing: the position stays 0, and the
  // size of 2 leaves out the CR.
  EXPECT_EQ(pool.read_line(static_cast<char*>(nullptr)), 0);
  EXPECT_EQ(pool.read_line_get_position(), 0);
  EXPECT_EQ(pool.read_line_get_size(), 2);

  int length = 0, start = -1;
  char terminator = 0;
  EXPECT_EQ(pool.read_line(buffer, &length, &terminator, &start), 0);
  EXPECT_EQ(terminator, '\r');
  EXPECT_EQ(start, 0);
  // The last pointer is the start of the line just read, not the place where the next read begins.
  EXPECT_EQ(pool.read_line_get_last_pointer(), pool.get_string_pointer(0));
  EXPECT_EQ(pool.read_line(buffer), ERROR_EOD);
  EXPECT_EQ(pool.read_line_get_size(), ERROR_EOD);

  // A position set outside the text reads nothing.
  EXPECT_EQ(pool.read_line_set_position(-5), 3);
  EXPECT_EQ(pool.read_line(buffer), ERROR_EOD);
}

TEST(StringPoolRead, WideLinesSkipTheByteOrderMark) {
  xStringPool pool;
  ASSERT_EQ(pool.append_w_string(u"\xFEFF" u"one\r\ntwo"), 0);
  char16_t buffer[1024];
  int length = 0;
  // The length counts 16-bit units without the byte order mark or the line end, hence 3 for "one".
  EXPECT_EQ(pool.read_line(buffer, &length), 0);
  EXPECT_EQ(std::u16string(buffer), u"one");
  EXPECT_EQ(length, 3);
  EXPECT_EQ(pool.read_line(buffer, &length), xStringPool::READ_LINE_NO_END);
  EXPECT_EQ(std::u16string(buffer), u"two");
  EXPECT_EQ(pool.read_line(buffer), ERROR_EOD);
}

TEST(StringPoolRead, LineCounts) {
  // These counts are not the number of lines read_line returns: "a\r\nb" counts as 3 but is read
  // as two lines, and "a\r\rb" counts as 4 but is read as three.
  struct {
    std::string text;
    int lines;
    int last_length;
  } cases[] = {
      {"a\r\nb", 3, 1}, {"", 1, 0}, {"a\r\n", 2, 1}, {"a\n\rbc", 3, 2}, {"a\r\rb", 4, 1}, {std::string("ab\0c", 4), 2, 2},
  };
  for (const auto& c : cases) {
    xStringPool pool;
    ASSERT_EQ(pool.reset(), 0);
    fill(pool, c.text);
    int last = -1;
    EXPECT_EQ(pool.get_line_count(&last), c.lines) << c.text;
    EXPECT_EQ(last, c.last_length) << c.text;
  }
  xStringPool wide;
  ASSERT_EQ(wide.reset(), 0);
  // An empty pool has no 16-bit lines, although the 8-bit count gives 1 for an empty text.
  EXPECT_EQ(wide.get_w_line_count(), 0);
  ASSERT_EQ(wide.append_w_string(u"a\r\nb"), 0);
  int last = 0;
  // The 16-bit count takes CR LF as one end, so the text that counts 3 above counts 2 here.
  EXPECT_EQ(wide.get_w_line_count(&last), 2);
  EXPECT_EQ(last, 1);
  xStringPool none;
  EXPECT_EQ(none.get_line_count(), ERROR_EOD);
}

TEST(StringPoolRead, EntriesAreCopiedWithinTheBuffer) {
  xStringPool pool;
  int abc = 0, ab = 0;
  ASSERT_EQ(pool.put_string("abc", -1, &abc), 0);
  ASSERT_EQ(pool.put_string("ab", -1, &ab), 0);
  char buffer[8];
  // A size of 3 leaves two characters and the terminator. "abc" is cut and reported, while "ab"
  // fits exactly and returns its length.
  EXPECT_EQ(pool.get_string(abc, buffer, 3), ERROR_OVERFLOW);
  EXPECT_STREQ(buffer, "ab");
  EXPECT_EQ(pool.get_string(ab, buffer, 3), 2);
  EXPECT_STREQ(buffer, "ab");
  // Size 0 means no limit, so the caller must provide the room. The result is then 0 and not the
  // length.
  EXPECT_EQ(pool.get_string(abc, buffer, 0), 0);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(pool.get_string_length(abc), 3);

  int wide = 0;
  ASSERT_EQ(pool.put_w_string(u"wxyz", -1, &wide), 0);
  char16_t units[4];
  // The size counts 16-bit units, not bytes: three units of text and the terminator.
  EXPECT_EQ(pool.get_w_string(wide, units, 4), ERROR_OVERFLOW);
  EXPECT_EQ(std::u16string(units), u"wxy");
  EXPECT_EQ(pool.get_w_string_length(wide), 4);

  box_counter boxes;
  xStringPool empty;
  EXPECT_EQ(empty.get_string(0, buffer, 8), ERROR_CONDITION);
  EXPECT_EQ(empty.get_string_length(0), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 2u);
}

TEST(StringPoolRead, ComparisonsAndSearches) {
  xStringPool pool;
  int a = 0, b = 0, upper_b = 0;
  ASSERT_EQ(pool.put_string("a", -1, &a), 0);
  ASSERT_EQ(pool.put_string("b", -1, &b), 0);
  ASSERT_EQ(pool.put_string("B", -1, &upper_b), 0);
  EXPECT_EQ(b, 2);
  // An integer argument is the offset of an entry. One outside the text compares as an empty
  // string: "" against -1 gives 0 and "x" against 999 gives 1. As a signed byte, \xE9 would sort
  // below "a".
  struct {
    int result;
    int expected;
  } cases[] = {
      {pool.compare("a", a), 0},       {pool.compare("a", b), -1},       {pool.compare(b, a), 1},
      {pool.compare("", -1), 0},       {pool.compare("x", 999), 1},      {pool.compare_nc(b, upper_b), 0},
      {pool.compare(b, upper_b), 1},   {pool.compare_nc("A", a), 0},     {pool.compare_async(a, a), 0},
      {pool.compare("\xE9", a), 1},  // unsigned byte order
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].result, cases[i].expected) << "case " << i;

  int offset = -1;
  // A last argument of 0 ignores case, so the search stops at "b", stored earlier; with 1 it goes
  // on to "B".
  EXPECT_EQ(pool.find_string("B", &offset, 0), 0);
  EXPECT_EQ(offset, b);
  EXPECT_EQ(pool.find_string("B", &offset, 1), 0);
  EXPECT_EQ(offset, upper_b);
  EXPECT_EQ(pool.find_string("c", &offset, 0), ERROR_EOD);
  xStringPool empty;
  EXPECT_EQ(empty.find_string("a", &offset, 1), ERROR_EOD);
}

TEST(StringPoolRead, TextInsideAnEntry) {
  xStringPool pool;
  int first = 0, second = 0;
  ASSERT_EQ(pool.put_string("Hello World", -1, &first), 0);
  ASSERT_EQ(pool.put_string("other", -1, &second), 0);
  EXPECT_EQ(pool.in_string("World", first, 1), 6);
  EXPECT_EQ(pool.in_string("world", first, 1), ERROR_EOD);
  EXPECT_EQ(pool.in_string("world", first, 0), 6);
  EXPECT_EQ(pool.in_string("other", first, 1), ERROR_EOD);  // the next entry is not searched
  // The result counts from the start of the entry, so it is 2 although the entry itself lies at
  // offset 12.
  EXPECT_EQ(pool.in_string("her", second, 1), 2);

  box_counter boxes;
  EXPECT_EQ(pool.in_string("x", 1 << 20, 1), ERROR_EOD);
  EXPECT_EQ(boxes.count(), 1u);
  xStringPool empty;
  EXPECT_EQ(empty.in_string("x", 0, 1), ERROR_EOD);
}

TEST(StringPoolRead, ZeroByteAreasLieInsideTheText) {
  xStringPool pool;
  fill(pool, std::string("ab\0\0\0\0c\0\0", 9));
  int offset = -1;
  // The zeros lie at 2 to 5. The one at 2 ends "ab" and is left out, so the area starts at 3 and
  // holds three bytes; a request for four fails.
  EXPECT_EQ(pool.find_zero_byte_area(3, &offset), 3);
  EXPECT_EQ(offset, 3);
  EXPECT_EQ(pool.find_zero_byte_area(4, &offset), ERROR_EOD);
  EXPECT_EQ(pool.find_zero_byte_area(1, nullptr), 3);
}

TEST(StringPoolRead, Columns) {
  xStringPool pool;
  fill(pool, "ab\ncd");
  // The column is the distance from the nearest line feed at or before the offset: 4 - 2 = 2 for
  // "d" and 0 for the line feed itself. With no line feed before it, as at offset 1, the result is
  // ERROR_EOD.
  EXPECT_EQ(pool.get_x_position(4), 2);
  EXPECT_EQ(pool.get_x_position(2), 0);
  EXPECT_EQ(pool.get_x_position(1), ERROR_EOD);
  EXPECT_EQ(pool.get_x_position(-1), ERROR_RANGE);

  xStringPool wide;
  ASSERT_EQ(wide.append_w_string(u"ab\ncd"), 0);
  // The offset is in bytes but the column in units: byte 8 is "d", two units after the line feed.
  EXPECT_EQ(wide.get_w_x_position(8), 2);
  EXPECT_EQ(wide.get_w_x_position(2), ERROR_EOD);
}

TEST(StringPoolRead, AddressReportsNameThePool) {
  box_counter boxes;
  xStringPool pool("reader");
  EXPECT_EQ(pool.get_string_pointer(0), nullptr);
  EXPECT_NE(platform::ui_last_box_text().find("id:reader (null)"), std::string::npos);
  ASSERT_EQ(pool.append_string("x"), 0);
  EXPECT_EQ(pool.get_string_pointer(5000), nullptr);
  // The report sets the offset against 4096, not against the single byte of text stored.
  EXPECT_NE(platform::ui_last_box_text().find("id:reader (5000/4096)"), std::string::npos);
  EXPECT_EQ(pool.get_w_string_pointer(5000), nullptr);
  // The report for a 16-bit address leaves out the pool's name.
  EXPECT_EQ(platform::ui_last_box_text().find("id:"), std::string::npos);
  EXPECT_EQ(boxes.count(), 3u);
}
