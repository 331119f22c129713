// Putting text into a string pool: appended and stored 8- and 16-bit text,
// separators and offsets, slots, terminators, in-place writers, reserving,
// trimming and log records; failures leave the pool as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/test_support.h"

namespace {

// The size is checked first because asking a pool without memory for an address raises a box and
// returns null. The explicit length keeps NULs between entries in the result.
std::string bytes_of(xStringPool& pool) {
  if (!pool.get_pool_size()) return {};
  return std::string(pool.get_string_pointer(0), pool.get_pool_size());
}

// Copies each unit with memcpy because 16-bit text may start at an odd offset, as in
// PlainWideEntries. Nothing but a 16-bit zero stops the loop, so the text at offset must end with
// one.
std::u16string units_at(xStringPool& pool, int offset) {
  std::u16string text;
  const char* at = pool.get_string_pointer(offset);
  for (char16_t unit;; at += 2) {
    std::memcpy(&unit, at, 2);
    if (!unit) return text;
    text += unit;
  }
}

// A caller's buffer shown as a fixed text, with guard bytes behind the
// capacity that no write may reach.
struct guarded_text {
  static constexpr int capacity = 16;
  char buffer[capacity + 16];
  // Declared after buffer and so destroyed before it; the pool never outlives the memory it points
  // to.
  xStringPool pool;
  guarded_text() {
    // The fill covers capacity and guard alike; the zero at the front then makes the fixed text
    // start out empty.
    std::memset(buffer, 'G', sizeof buffer);
    buffer[0] = 0;
    // Makes a full text return ERROR_OVERFLOW without a box. A pool that is not silent returns
    // ERROR_CONDITION instead, as FixedTextWithoutSpareCapacity shows.
    pool.set_silent_memory_errors();
    pool.set_pool_pointer(buffer, 0, capacity);
  }
  bool guard_intact() const {
    for (int i = capacity; i < capacity + 16; ++i)
      if (buffer[i] != 'G') return false;
    return true;
  }
};

}  // namespace

TEST(StringPoolAppend, ContinuesOneString) {
  xStringPool pool;
  int offset = -1;
  EXPECT_EQ(pool.append_string("abc", -1, &offset), 0);
  EXPECT_EQ(offset, 0);
  EXPECT_EQ(pool.append_string("defgh", 2, &offset), 0);
  EXPECT_EQ(offset, 3);
  // Null text adds nothing, yet the offset is still set, here to the end of the text.
  EXPECT_EQ(pool.append_string(static_cast<const char*>(nullptr), -1, &offset), 0);
  EXPECT_EQ(offset, 5);
  EXPECT_STREQ(pool.data, "abcde");
  EXPECT_EQ(pool.get_pool_size(), 5);
  EXPECT_EQ(pool.write_column, 5);

  char* address = nullptr;
  EXPECT_EQ(pool.append_string("!", 1, &address), 0);
  EXPECT_EQ(address, pool.data + 5);
}

TEST(StringPoolAppend, PositionTracking) {
  struct row {
    const char* text;
    bool tracking;
    int column;
    int line;
  };
  // With tracking, a CR raises the line and sets the column to 0. In the first row the LF, "e" and
  // "f" after the second CR then make column 3; without tracking the nine bytes simply add up.
  const row rows[] = {
      {"ab\rcd\r\nef", true, 3, 2},
      {"ab\rcd\r\nef", false, 9, 0},
      {"\n\n", true, 2, 0},  // line feeds count as columns
  };
  for (const row& r : rows) {
    xStringPool pool;
    if (r.tracking) pool.track_xy_write_position();
    pool.append_string(r.text);
    EXPECT_EQ(pool.write_column, r.column) << r.text;
    EXPECT_EQ(pool.write_line, r.line) << r.text;
  }
}

TEST(StringPoolAppend, LineEndings) {
  struct row {
    int mode;
    const char* end;
    int column;
    int line;
  };
  // Mode 2 ends at column 1, not 5: the line end starts the column afresh at its line feed, where
  // a line feed in ordinary text would just add one. The line number follows the CR, so mode 2
  // leaves it at 0.
  const row rows[] = {{1, "\r\n", 1, 1}, {2, "\n", 1, 0}, {0, "\r", 0, 1}};
  for (const row& r : rows) {
    xStringPool pool;
    pool.set_new_lines_flag(r.mode);
    pool.track_xy_write_position();
    pool.append_string("text");
    EXPECT_EQ(pool.append_string_line_ending(), 0);
    EXPECT_EQ(bytes_of(pool), std::string("text") + r.end);
    EXPECT_EQ(pool.write_column, r.column) << r.mode;
    EXPECT_EQ(pool.write_line, r.line) << r.mode;

    xStringPool wide;
    wide.set_new_lines_flag(r.mode);
    wide.append_string("x");  // odd size: the wide line end is aligned
    EXPECT_EQ(wide.append_w_string_line_ending(), 0);
    EXPECT_EQ(units_at(wide, 2), std::u16string(r.end, r.end + std::strlen(r.end)));
  }
}

TEST(StringPoolAppend, Pads) {
  struct row {
    int count;
    int appended;
  };
  // One call adds at most 510 blanks. A larger or a negative count gives 510 too, and the result
  // is still 0.
  const row rows[] = {{3, 3}, {0, 0}, {510, 510}, {600, 510}, {-1, 510}};
  for (const row& r : rows) {
    xStringPool pool;
    pool.append_string("x");
    EXPECT_EQ(pool.append_pad(r.count), 0);
    EXPECT_EQ(bytes_of(pool), "x" + std::string(r.appended, ' ')) << r.count;
    xStringPool wide;
    // The count is in characters, so the 16-bit pad takes twice as many bytes under the same
    // limit.
    EXPECT_EQ(wide.append_w_pad(r.count), 0);
    EXPECT_EQ(wide.get_pool_size(), 2 * r.appended) << r.count;
  }
  xStringPool pool;
  pool.append_string("ab");
  char* address = nullptr;
  EXPECT_EQ(pool.append_pad(2, &address), 0);
  EXPECT_EQ(address, pool.data + 2);
}

TEST(StringPoolAppend, Delimiters) {
  struct row {
    const char* before;
    const char* delimiter;
    const char* after;
  };
  // No delimiter is added to an empty pool or to a text that already ends with it, and null stands
  // for a space. A text shorter than the delimiter gets none either: "a" stays as it is before ",
  // ", while "ab" takes it.
  const row rows[] = {
      {"a", ",", "a,"},     {"a,", ",", "a,"},   {"", ",", ""},    {"a", nullptr, "a "},
      {"a ", nullptr, "a "}, {"a", ", ", "a"},    {"ab", ", ", "ab, "}, {"ab, ", ", ", "ab, "},
  };
  for (const row& r : rows) {
    xStringPool pool;
    // An empty text is not appended, so that row runs on a pool without memory.
    if (*r.before) pool.append_string(r.before);
    EXPECT_EQ(pool.append_delimiter(r.delimiter), 0);
    EXPECT_EQ(bytes_of(pool), r.after) << r.before << "|" << (r.delimiter ? r.delimiter : "null");
  }
  xStringPool wide;
  EXPECT_EQ(wide.append_w_delimiter(u","), 0);
  EXPECT_EQ(wide.get_pool_size(), 0);
  wide.append_string(u"ab");
  wide.append_w_delimiter(u",");
  wide.append_w_delimiter(u",");
  EXPECT_EQ(units_at(wide, 0), u"ab,");
}

TEST(StringPoolAppend, Print) {
  xStringPool pool;
  pool.append_string("n=");
  EXPECT_EQ(pool.print("%d/%s", 42, "x"), 0);
  EXPECT_EQ(bytes_of(pool), "n=42/x");
  std::string long_text(5000, 'l');
  // The cut is not reported as an error: the result is 0 and the size shows what was kept.
  EXPECT_EQ(pool.print("%s", long_text.c_str()), 0);
  EXPECT_EQ(pool.get_pool_size(), 6 + 4095);  // cut to the work buffer
}

TEST(StringPoolAppend, InsertString) {
  struct row {
    const char* before;
    const char* text;
    int position;
    int length;
    const char* after;
  };
  // A length of 0 or -1 inserts the whole text. Positions are brought into the text: 99 becomes
  // the end of "abc" and -5 its start.
  const row rows[] = {
      {"held", "ll", 2, 0, "hellld"},  {"world", "hello ", 0, -1, "hello world"},
      {"abc", "XYZ", 99, 0, "abcXYZ"}, {"abc", "XYZ", 1, 2, "aXYbc"},
      {"abc", "X", -5, 0, "Xabc"},     {"abc", "XY", 1, 10, "aXYbc"},  // length cut to the text
  };
  for (const row& r : rows) {
    xStringPool pool;
    pool.append_string(r.before);
    EXPECT_EQ(pool.insert_string(r.text, r.position, r.length), 0);
    EXPECT_EQ(bytes_of(pool), r.after) << r.before << " + " << r.text;
    // The terminator lies behind the counted size, so bytes_of cannot show whether it moved along
    // with the tail.
    EXPECT_EQ(pool.data[pool.get_pool_size()], 0);
  }
  xStringPool pool;
  // Null is an error here, unlike in append_string, which takes it as nothing to add.
  EXPECT_EQ(pool.insert_string(nullptr, 0, 1), ERROR_PARAMETER);
  EXPECT_EQ(pool.insert_string("first", 0, 0), 0);  // sets up memory
  EXPECT_EQ(bytes_of(pool), "first");
}

TEST(StringPoolAppend, InsertIntoFixedTextStaysInside) {
  guarded_text fixed;
  fixed.pool.append_string("0123456789");
  // 10 + 6 bytes would fill all 16 and leave no place for the terminator, so the insert is refused
  // before anything moves.
  EXPECT_EQ(fixed.pool.insert_string("abcdef", 2, 0), ERROR_OVERFLOW);
  EXPECT_EQ(bytes_of(fixed.pool), "0123456789");
  EXPECT_TRUE(fixed.guard_intact());
}

TEST(StringPoolAppend, WideAppends) {
  xStringPool pool;
  pool.append_string("a");
  int offset = -1;
  EXPECT_EQ(pool.append_string(u"xy", -1, &offset), 0);  // plain: no alignment
  EXPECT_EQ(offset, 1);
  EXPECT_EQ(pool.pool_flags & xStringPool::POOL_WIDE, 0u);
  EXPECT_EQ(pool.append_w_string(u"zz", 2, &offset), 0);  // size 5 raised to 6
  EXPECT_EQ(offset, 6);
  EXPECT_EQ(pool.get_pool_size(), 10);
  EXPECT_NE(pool.pool_flags & xStringPool::POOL_WIDE, 0u);
  EXPECT_EQ(units_at(pool, 6), u"zz");
  // The column counts characters: one 8-bit character and two pairs of 16-bit ones. The alignment
  // byte adds nothing.
  EXPECT_EQ(pool.write_column, 1 + 2 + 2);

  char16_t* address = nullptr;
  EXPECT_EQ(pool.append_w_string(u"w", 1, &address), 0);
  EXPECT_EQ(reinterpret_cast<char*>(address), pool.data + 10);
}

TEST(StringPoolStore, SeparatedEntriesAndOffsets) {
  xStringPool pool;
  int first = -1, second = -1;
  EXPECT_EQ(pool.put_string("a", -1, &first), 0);
  EXPECT_EQ(pool.put_string("b", -1, &second), 0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 2);
  // The separator is written in front of a new entry, and the terminator of the last one is not
  // part of the size: "a", NUL and "b" make 3.
  EXPECT_EQ(pool.get_pool_size(), 3);
  EXPECT_EQ(bytes_of(pool), std::string("a\0b", 3));
  EXPECT_EQ(pool.data[3], 0);
  // An 8-bit entry starts its column at 0, so "b" ends at column 1 and not 2.
  EXPECT_EQ(pool.write_column, 1);

  uint64_t wide_offset = 0;
  // Length 2 stores "cc" at 3 + 1 = 4 and brings the size to 6. The empty entry below then takes a
  // separator alone and starts at 7.
  EXPECT_EQ(pool.put_string("ccc", 2, &wide_offset), 0);
  EXPECT_EQ(wide_offset, 4u);
  char* address = nullptr;
  EXPECT_EQ(pool.put_string("", 0, &address), 0);
  EXPECT_EQ(address, pool.data + 7);
  EXPECT_STREQ(pool.get_string_pointer(4), "cc");
}

TEST(StringPoolStore, EightBitAfterWideKeepsA16BitTerminator) {
  xStringPool pool;
  pool.put_string("a");  // size 1
  int wide = -1, narrow = -1;
  EXPECT_EQ(pool.put_w_string(u"xy", -1, &wide), 0);
  EXPECT_EQ(wide, 4);  // odd size raised to 2, then the separator
  EXPECT_EQ(pool.get_pool_size(), 8);
  EXPECT_EQ(pool.put_string("b", -1, &narrow), 0);
  EXPECT_EQ(narrow, 10);  // two NULs: the wide entry ends with a full 16-bit zero
  EXPECT_EQ(units_at(pool, 4), u"xy");
  EXPECT_STREQ(pool.get_string_pointer(narrow), "b");
  // The bit tells the next 8-bit store that 16-bit text came last and needs two NULs. This store
  // clears it, so the entry after "b" gets the usual single one.
  EXPECT_EQ(pool.pool_flags & xStringPool::POOL_WIDE, 0u);
}

TEST(StringPoolStore, PlainWideEntries) {
  xStringPool pool;
  int offset = -1;
  pool.put_string("a");
  EXPECT_EQ(pool.put_string(u"xy", -1, &offset), 0);
  EXPECT_EQ(offset, 3);  // no alignment, one 16-bit separator
  // The column carries on from "a" here, whereas an 8-bit put_string starts it again.
  EXPECT_EQ(pool.write_column, 1 + 2);
  pool.put_w_string(u"w");
  int after_wide = -1;
  EXPECT_EQ(pool.put_string(u"v", -1, &after_wide), 0);
  // The aligned "w" ends at 12, two 16-bit separators lead to 16, and "v" brings the size to 18.
  EXPECT_EQ(after_wide, pool.get_pool_size() - 2);
  EXPECT_EQ(units_at(pool, after_wide), u"v");
  EXPECT_EQ(pool.data[after_wide - 1], 0);
  EXPECT_EQ(pool.data[after_wide - 4], 0);  // two 16-bit zeros after wide text
}

TEST(StringPoolStore, WideSeparatorsStayInsideAFixedText) {
  // Two 16-bit separators, the text and its terminator need more than the
  // margin of four bytes: the store is refused rather than run past the end.
  guarded_text fixed;
  fixed.pool.append_w_string(u"abc");  // size 6, wide bit set
  // The 8-bit append leaves the wide bit set, so the store below still asks for two separators.
  fixed.pool.append_string("x");       // size 7
  // 7 bytes used, 4 of separators, 4 of text and 2 of terminator make 17, one more than the
  // capacity. The cast picks the overload for an int offset, which is not wanted here.
  EXPECT_EQ(fixed.pool.put_string(u"ab", 2, static_cast<int*>(nullptr)), ERROR_OVERFLOW);
  EXPECT_EQ(fixed.pool.get_pool_size(), 7);
  EXPECT_TRUE(fixed.guard_intact());
}

TEST(StringPoolStore, SegmentLists) {
  xStringPool pool;
  pool.put_string_for_segment("one");
  pool.put_string_for_segment("two");
  EXPECT_EQ(pool.get_pool_size(), 7);
  // The list closes with an extra NUL behind the size of 7. The next entry overwrites it, so the
  // list is closed after each store without growing by the closing byte.
  EXPECT_EQ(std::string(pool.data, 9), std::string("one\0two\0\0", 9));

  xStringPool wide;
  wide.put_w_string_for_segment(u"ab");
  int second = -1;
  wide.put_w_string_for_segment(u"c", -1, &second);
  EXPECT_EQ(second, 6);
  EXPECT_EQ(wide.get_pool_size(), 8);
  // Two 16-bit zeros, the terminator and the closing one, lie behind the counted size.
  for (int i = 8; i < 12; ++i) EXPECT_EQ(wide.data[i], 0) << i;

  guarded_text fixed;
  fixed.pool.put_w_string(u"abc");     // size 6, wide bit set
  // Two separators, the text, its terminator and the closing NUL.
  EXPECT_EQ(fixed.pool.put_string_for_segment("abcdefg"), ERROR_OVERFLOW);  // 6 + 11 bytes
  EXPECT_EQ(fixed.pool.put_string_for_segment("abcdef"), 0);                // 6 + 10 bytes
  EXPECT_TRUE(fixed.guard_intact());
}

TEST(StringPoolStore, Slots) {
  xStringPool pool;
  pool.put_string("z");
  int offset = -1;
  EXPECT_EQ(pool.put_string_alloc_slot("abc", 8, 3, &offset), 0);
  EXPECT_EQ(offset, 2);
  // The whole slot counts toward the size, padding included: it starts at 2 and its 8 bytes end at
  // 10.
  EXPECT_EQ(pool.get_pool_size(), 10);
  EXPECT_EQ(std::string(pool.data + 2, 8), std::string("abc\0\0\0\0\0", 8));
  EXPECT_EQ(pool.write_column, 3);

  // A slot never holds less than the text and its terminator.
  EXPECT_EQ(pool.put_string_alloc_slot("longer", 2, -1, &offset), 0);
  // The slot starts at 10 + 1 = 11 and takes 7 bytes, six characters and a NUL, in place of the 2
  // asked for.
  EXPECT_EQ(pool.get_pool_size(), 11 + 7);

  // The last entry is widened in place.
  EXPECT_EQ(pool.put_string_expand_end("much longer text", 4, -1, offset), 0);
  EXPECT_STREQ(pool.get_string_pointer(offset), "much longer text");
  // The entry keeps its offset of 11 and grows to 16 characters and a NUL, which replaces the 7
  // bytes it had.
  EXPECT_EQ(pool.get_pool_size(), offset + 17);
  EXPECT_EQ(pool.put_string_expand_end("x", 4, -1, pool.get_pool_size() + 1), ERROR_RANGE);

  xStringPool wide;
  wide.put_string("a");
  // The slot size is in units: size 1 is raised to 2, the separator leads to 4, and four units end
  // at 12.
  EXPECT_EQ(wide.put_w_string_alloc_slot(u"xy", 4, 2, &offset), 0);
  EXPECT_EQ(offset, 4);
  EXPECT_EQ(wide.get_pool_size(), 12);
  EXPECT_EQ(units_at(wide, 4), u"xy");
  EXPECT_EQ(wide.put_w_string_expand_end(u"longer", 2, -1, offset), 0);
  EXPECT_EQ(units_at(wide, offset), u"longer");
  EXPECT_EQ(wide.get_pool_size(), offset + 14);
  EXPECT_NE(wide.pool_flags & xStringPool::POOL_WIDE, 0u);
}

TEST(StringPoolStore, Terminators) {
  xStringPool pool;
  pool.append_string("ab");
  int offset = -1;
  EXPECT_EQ(pool.terminate(&offset), 0);
  // The offset is the one behind the new NUL, where the next text would go. Unlike the terminator
  // of a stored entry, this NUL counts toward the size.
  EXPECT_EQ(offset, 3);
  EXPECT_EQ(pool.write_column, 0);
  EXPECT_EQ(pool.w_terminate(&offset), 0);
  // The two bytes go in at the odd size 3 as it is, without alignment.
  EXPECT_EQ(offset, 5);
  EXPECT_NE(pool.pool_flags & xStringPool::POOL_WIDE, 0u);
  // After a 16-bit terminator this still adds one byte, not two, so the total is 2 + 1 + 2 + 1 =
  // 6.
  EXPECT_EQ(pool.terminate(), 0);
  EXPECT_EQ(pool.pool_flags & xStringPool::POOL_WIDE, 0u);
  EXPECT_EQ(bytes_of(pool), std::string("ab\0\0\0\0", 6));
}

TEST(StringPoolStore, StoringACopyOfItsOwnEntryAcrossAGrow) {
  xStringPool pool;
  std::string entry(3000, 'e');
  int offset = -1;
  pool.put_string(entry.c_str(), -1, &offset);
  // Points into the pool's own block. Two entries of 3000 bytes do not fit in 4096, so the store
  // has to take its text from the block it is replacing. The pointer must not be used after that
  // store.
  const char* own = pool.get_string_pointer(offset);
  int copy = -1;
  ASSERT_EQ(pool.put_string(own, -1, &copy), 0);  // the block moves while storing
  EXPECT_GT(pool.get_pool_allocated_size(), 4096);
  EXPECT_EQ(std::string(pool.get_string_pointer(copy)), entry);
  // The length is explicit because the source begins with the first entry. The bytes join the last
  // entry, which becomes the text twice over.
  ASSERT_EQ(pool.append_string(pool.get_string_pointer(0), 3000), 0);
  EXPECT_EQ(std::string(pool.get_string_pointer(copy)), entry + entry);
}

// A pool only its owner reaches stores as any other does: the same bytes,
// offsets, size and column, whether the text fits its block or makes it grow.
TEST(StringPoolStore, OwnerOnlyStoresAsAnyPool) {
  struct row {
    const char* what;
    int used;  // filled before, in a block of 4096 bytes (0: nothing stored)
    std::string text;
    bool wide_before;  // a 16-bit entry stored last
    bool grows;
  } rows[] = {
      {"the first entry", 0, "abc", false, false},
      {"after an entry", 100, "abc", false, false},
      {"an empty text", 100, "", false, false},
      {"an empty first entry", 0, "", false, false},
      {"a NUL inside", 100, std::string("a\0b", 3), false, false},
      // (999 bytes used: the separator, the text, a margin of two with the terminator.)
      {"the last byte the room test allows", 1000, std::string(4096 - 999 - 3, 'x'), false, false},
      {"one byte more: the block grows", 1000, std::string(4096 - 999 - 2, 'y'), false, true},
      {"larger than the block", 10, std::string(9000, 'z'), false, true},
      {"after a 16-bit entry", 101, "abc", true, false},
  };
  for (const row& r : rows) {
    // The twin is never made owner-only and gives the expected values, so no offset or size has to
    // be written out by hand.
    xStringPool pool, twin;
    for (xStringPool* p : {&pool, &twin}) {
      ASSERT_EQ(p->init_pool(4096), 0);
      // Stores used - 1 characters, so 1000 means 999 bytes. The largest text that fits is then
      // 3094: 999 + 1 + 3094 + 2 = 4096.
      if (r.used > 0) ASSERT_EQ(p->put_string(std::string(size_t(r.used) - 1, 'u').c_str()), 0) << r.what;
      if (r.wide_before) ASSERT_EQ(p->put_w_string(u"w"), 0) << r.what;
    }
    // Set after the filling, so both pools reach the tested store by the same steps.
    pool.set_owner_only();
    // Different start values: if neither store set its offset, the comparison below would fail
    // instead of passing by accident.
    int offset = -1, expected = -2;
    ASSERT_EQ(pool.put_string(r.text.data(), static_cast<int>(r.text.size()), &offset), 0) << r.what;
    ASSERT_EQ(twin.put_string(r.text.data(), static_cast<int>(r.text.size()), &expected), 0) << r.what;
    EXPECT_EQ(offset, expected) << r.what;
    EXPECT_EQ(bytes_of(pool), bytes_of(twin)) << r.what;
    EXPECT_EQ(pool.data[pool.get_pool_size()], 0) << r.what;
    EXPECT_EQ(pool.write_column, twin.write_column) << r.what;
    EXPECT_EQ(pool.pool_flags & xStringPool::POOL_WIDE, 0u) << r.what;
    EXPECT_EQ(std::string(pool.get_string_pointer(offset), r.text.size()), r.text) << r.what;
    EXPECT_EQ(pool.get_pool_allocated_size() > 4096, r.grows) << r.what;
  }
}

TEST(StringPoolWrite, InPlaceWriters) {
  xStringPool pool;
  box_counter boxes;
  EXPECT_EQ(pool.write_string(0, "x"), ERROR_CONDITION);  // no text
  EXPECT_EQ(boxes.count(), 1u);

  pool.append_string("ab");
  EXPECT_EQ(pool.write_string(0, "xy"), 0);  // offset size - 2, two characters
  EXPECT_EQ(bytes_of(pool), "xy");
  EXPECT_EQ(pool.data[2], 0);
  // Writers in place do not lengthen the text: three characters at 0 pass the size of 2 and
  // nothing is written.
  EXPECT_EQ(pool.write_string(0, "xyz"), ERROR_OVERFLOW);
  EXPECT_EQ(pool.write_string(-1, "x"), ERROR_RANGE);
  EXPECT_EQ(pool.write_string(0, nullptr), ERROR_PARAMETER);
  EXPECT_EQ(bytes_of(pool), "xy");

  pool.append_string("cdef");
  // layer_string replaces characters without adding a terminator, so "def" still follows.
  // write_string puts a NUL behind its text and thereby cuts the string at that point, though the
  // size stays 6.
  EXPECT_EQ(pool.layer_string(1, "ZZ"), 0);
  EXPECT_EQ(bytes_of(pool), "xZZdef");
  EXPECT_EQ(pool.write_string(1, "Q"), 0);
  EXPECT_EQ(std::string(pool.data, 6), std::string("xQ\0def", 6));

  xStringPool wide;
  wide.append_w_string(u"abcd");
  // The offset is in bytes, so 2 is the second unit. "XY" takes bytes 2 to 5 and its terminator
  // replaces the "d" at 6.
  EXPECT_EQ(wide.write_w_string(2, u"XY"), 0);
  EXPECT_EQ(units_at(wide, 0), u"aXY");
  EXPECT_EQ(wide.layer_w_string(6, u"Q"), 0);
  EXPECT_EQ(units_at(wide, 6), u"Q");
  // Byte 6 is the last unit of the text; a second one would pass the size of 8.
  EXPECT_EQ(wide.layer_w_string(6, u"QR"), ERROR_OVERFLOW);
  EXPECT_EQ(wide.write_w_string(0, u"abcde"), ERROR_OVERFLOW);
}

TEST(StringPoolWrite, TerminatorMustFitTheFixedText) {
  char buffer[8] = {'a', 'b', 'c', 'd', 'G', 'G', 'G', 'G'};
  xStringPool pool;
  pool.set_pool_pointer(buffer, 4, 4);  // no room behind the text
  // The text would end at 4, and its terminator would be a fifth byte in a capacity of four. In a
  // growable pool the same write at size - 2 succeeds, and layer_string fits here because it adds
  // no terminator.
  EXPECT_EQ(pool.write_string(2, "xy"), ERROR_OVERFLOW);
  EXPECT_EQ(pool.layer_string(2, "xy"), 0);
  EXPECT_EQ(std::string(buffer, 8), "abxyGGGG");
}

TEST(StringPoolReserve, Reservations) {
  xStringPool pool;
  int offset = -1;
  EXPECT_EQ(pool.alloc_n_get_offset(10000, &offset), 0);  // sets up 10000 bytes
  EXPECT_EQ(offset, 0);
  // The block is rounded up to whole steps of 4096: 10000 bytes need three of them.
  EXPECT_EQ(pool.get_pool_allocated_size(), 12288);
  EXPECT_EQ(pool.get_pool_size(), 10000);
  char* area = pool.alloc_n_get_pointer(5000, &offset);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(offset, 10000);
  // 15000 bytes pass the 12288 of the block, so it has to grow; the address is compared with
  // pool.data as it is after the call.
  EXPECT_EQ(area, pool.data + 10000);
  EXPECT_EQ(pool.get_pool_size(), 15000);
  EXPECT_EQ(pool.alloc_n_get_offset(-1, &offset), ERROR_PARAMETER);
}

// The lock-free reservation of an owner-only pool gives what
// alloc_n_get_offset gives while the block has room (its bytes, a margin
// of two and a terminator), and does nothing otherwise.
TEST(StringPoolReserve, InRoomOnlyForAnOwnerOnlyPoolWithRoom) {
  struct row {
    const char* what;
    bool owner_only;
    int used, count;  // in a block of 4096 bytes
    bool taken;
  } rows[] = {
      {"room", true, 100, 50, true},
      {"the last byte the room test allows", true, 1000, 4096 - 1000 - 3, true},
      {"one byte more", true, 1000, 4096 - 1000 - 2, false},
      {"nothing", true, 100, 0, true},
      {"a negative count", true, 100, -1, false},
      {"a pool others reach", false, 100, 50, false},
  };
  for (const row& r : rows) {
    xStringPool pool, twin;
    for (xStringPool* p : {&pool, &twin}) {
      ASSERT_EQ(p->init_pool(4096), 0);
      ASSERT_EQ(p->get_pool_allocated_size(), 4096) << r.what;
      int start = 0;
      ASSERT_EQ(p->alloc_n_get_offset(r.used, &start), 0);
    }
    if (r.owner_only) pool.set_owner_only();
    // A value no reservation yields, which shows below that a refusal leaves the offset alone.
    int offset = -7;
    char* room = pool.reserve_in_room(r.count, &offset);
    if (!r.taken) {
      // Null together with an unchanged size lets the caller turn to alloc_n_get_offset as if
      // nothing had been tried.
      EXPECT_EQ(room, nullptr) << r.what;
      EXPECT_EQ(offset, -7) << r.what;
      EXPECT_EQ(pool.get_pool_size(), r.used) << r.what;
      continue;
    }
    int expected = -1;
    ASSERT_EQ(twin.alloc_n_get_offset(r.count, &expected), 0) << r.what;
    EXPECT_EQ(offset, expected) << r.what;
    EXPECT_EQ(room, pool.get_string_pointer(0) + offset) << r.what;
    EXPECT_EQ(pool.get_pool_size(), twin.get_pool_size()) << r.what;
    EXPECT_EQ(pool.get_pool_allocated_size(), 4096) << r.what;
  }
  xStringPool fresh;  // not set up: the general way sets it up
  fresh.set_owner_only();
  int offset = 0;
  EXPECT_EQ(fresh.reserve_in_room(10, &offset), nullptr);
  char buffer[64] = "abcd";
  xStringPool fixed;
  fixed.set_owner_only();
  fixed.set_pool_pointer(buffer, 4, 64);
  // Refused although 60 bytes are free: the short way does not serve a text in a caller's buffer.
  EXPECT_EQ(fixed.reserve_in_room(10, &offset), nullptr);
}

TEST(StringPoolReserve, FixedTextWithoutSpareCapacity) {
  char buffer[8] = "abcd";
  // The buffer can serve both rounds because a refused reservation writes nothing. The silent
  // setting changes the error code as well as the boxes.
  for (bool silent : {true, false}) {
    xStringPool pool;
    if (silent) pool.set_silent_memory_errors();
    pool.set_pool_pointer(buffer, 4, 4);
    box_counter boxes;
    int offset = -7;
    EXPECT_EQ(pool.alloc_n_get_offset(1, &offset), silent ? ERROR_OVERFLOW : ERROR_CONDITION);
    EXPECT_EQ(offset, -7);
    EXPECT_EQ(pool.alloc_n_get_pointer(1, &offset), nullptr);
    EXPECT_EQ(offset, -7);
    // One box for each of the two failed calls unless the pool is silent.
    EXPECT_EQ(boxes.count(), silent ? 0u : 2u);
    EXPECT_EQ(pool.get_pool_size(), 4);
  }
}

TEST(StringPoolTrim, TrailingWhiteSpace) {
  xStringPool pool;
  pool.track_xy_write_position();
  pool.append_string("ab \r\n\t");
  EXPECT_EQ(pool.write_line, 1);
  EXPECT_EQ(pool.trim(), 2);
  EXPECT_EQ(bytes_of(pool), "ab");
  EXPECT_EQ(pool.data[2], 0);
  // The CR that had raised the line was trimmed away, so the line number goes back with it.
  EXPECT_EQ(pool.write_line, 0);
  EXPECT_EQ(pool.write_column, 2);

  xStringPool lines;
  lines.append_string("x\ryz \f");
  EXPECT_EQ(lines.trim(), 4);
  // Trimming works the column out anew from the remaining text: two characters follow the CR, even
  // though this pool does not track positions.
  EXPECT_EQ(lines.write_column, 2);  // the characters after the last return

  xStringPool empty;
  // A pool without memory is trimmed to 0 without an error.
  EXPECT_EQ(empty.trim(), 0);
  xStringPool blank;
  blank.append_string(" \t ");
  EXPECT_EQ(blank.trim(), 0);
  EXPECT_EQ(blank.get_pool_size(), 0);
}

TEST(StringPoolTrim, WideTrailingWhiteSpace) {
  xStringPool pool;
  pool.append_w_string(u"ab \r\n\t");
  // The result counts units while the pool size counts bytes, hence 2 here and 4 below.
  EXPECT_EQ(pool.w_trim(), 2);
  EXPECT_EQ(pool.get_pool_size(), 4);
  EXPECT_EQ(units_at(pool, 0), u"ab");

  xStringPool form_feed;
  form_feed.append_w_string(u"a\f");
  // The 8-bit trim above does remove a form feed, so the two do not agree on what white space is.
  EXPECT_EQ(form_feed.w_trim(), 2);  // form feed is kept in wide text
}

TEST(StringPoolLog, TwoEntries) {
  xStringPool pool;
  // The value needs more than 32 bits, so a record that cut the handle short would show it.
  HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x0000001200ABCDEFull));
  EXPECT_EQ(pool.add_log_message("Error: bad", 4, 0, 0, 0, 0, "file.txt", nullptr, "x", window), 0);
  const char* first = pool.get_string_pointer(0);
  // One call stores two entries, the record and then the message. The null argument leaves an
  // empty field between two commas, and the handle is written as 16 hexadecimal digits.
  EXPECT_STREQ(first, "0,0,0,0,4,file.txt,,x,0000001200ABCDEF");
  // The message begins just behind the NUL that ends the record.
  EXPECT_STREQ(pool.get_string_pointer(static_cast<int>(std::strlen(first)) + 1), "Error: bad");
}

TEST(StringPoolFailure, FailedStoresLeaveThePoolUnchanged) {
  guarded_text fixed;
  fixed.pool.put_string("abc");
  // Set by hand to a value the stored text would not give, so a failing call that resets or
  // advances the column is noticed.
  fixed.pool.write_column = 42;
  const std::string before = bytes_of(fixed.pool);
  const uint32_t flags = fixed.pool.pool_flags;
  std::string big(20, 'x');
  EXPECT_EQ(fixed.pool.append_string(big.c_str()), ERROR_OVERFLOW);
  EXPECT_EQ(fixed.pool.put_string(big.c_str()), ERROR_OVERFLOW);
  EXPECT_EQ(fixed.pool.put_w_string(u"0123456789"), ERROR_OVERFLOW);
  EXPECT_EQ(fixed.pool.append_w_string(u"0123456789"), ERROR_OVERFLOW);
  // Here the slot is too large, not the text: 3 bytes used, a separator and 20 more pass the 16.
  EXPECT_EQ(fixed.pool.put_string_alloc_slot("x", 20, 1, nullptr), ERROR_OVERFLOW);
  EXPECT_EQ(fixed.pool.append_pad(20), ERROR_OVERFLOW);
  EXPECT_EQ(bytes_of(fixed.pool), before);
  EXPECT_EQ(fixed.pool.write_column, 42);
  EXPECT_EQ(fixed.pool.pool_flags, flags);
  // The terminator of "abc" lies behind the counted size, where bytes_of does not look. A store
  // that wrote part of its text before failing could have replaced it.
  EXPECT_EQ(fixed.buffer[3], 0);
  EXPECT_TRUE(fixed.guard_intact());
}

// A growable pool asked to pass its 32-bit sizes is out of memory, as the
// memory layer says of such a block, so that its callers report the memory
// error; a fixed text still overflows. Nothing is read or written.
TEST(StringPoolFailure, PastThirtyTwoBitSizesIsOutOfMemory) {
  xStringPool pool;
  ASSERT_EQ(pool.put_string("abc"), 0);
  const int size = pool.get_pool_size();
  // A single byte passed with a huge length: the size has to be refused before the source is read,
  // or the copy would run far past this variable.
  const char one = 'x';
  struct row {
    const char* what;
    int result;
  } rows[] = {
      {"append", pool.append_string(&one, INT32_MAX - 2)},
      {"put", pool.put_string(&one, INT32_MAX - 2)},
  };
  // The class is compared and not the whole code, so any further detail carried in the result does
  // not matter.
  for (const row& r : rows) EXPECT_EQ(GetErrorClass(r.result), ERROR_MEMORY) << r.what;
  EXPECT_EQ(pool.get_pool_size(), size);
  guarded_text fixed;
  // The same length on a fixed text gives the plain overflow code, since its capacity is the limit
  // there.
  EXPECT_EQ(fixed.pool.append_string(&one, INT32_MAX - 2), ERROR_OVERFLOW);
}
