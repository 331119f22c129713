// String pools: offsets of appended and put strings, overlays, line endings,
// character data, positions and the file name check.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_strings/tests/strings_fixture.h"

namespace {

// A pool is a growing text buffer behind a handle, with a current end where the next text goes.
// Appending and putting return the offset at which the text was stored, and the other calls read,
// overwrite or move that end. Resetting or setting the position changes where later text lands, so
// the tests depend on the order of calls. Out-of-range values and foreign handles leave run at 0
// and are told by last(), or by the returned number for an overlay.
constexpr uint32_t POOL_APPEND = 0x400341;
constexpr uint32_t POOL_APPEND_AS_PCDATA = 0x400342;
constexpr uint32_t POOL_APPEND_AS_XSTRING = 0x400343;
constexpr uint32_t POOL_APPEND_FORMATTED_STRING = 0x400345;
constexpr uint32_t POOL_APPEND_NEW_LINE = 0x400346;
constexpr uint32_t POOL_CREATE = 0x400347;
constexpr uint32_t POOL_GET_POOL = 0x400348;
constexpr uint32_t POOL_GET_POSITION = 0x400349;
constexpr uint32_t POOL_GET_STRING = 0x400352;
constexpr uint32_t POOL_OVERLAY = 0x400353;
constexpr uint32_t POOL_PUT = 0x400354;
constexpr uint32_t POOL_RESET = 0x400355;
constexpr uint32_t POOL_SET_NEW_LINE_MODE = 0x400356;
constexpr uint32_t POOL_SET_POSITION = 0x400357;
constexpr uint32_t POOL_WRITE_FILE = 0x400358;

// SetUp makes a new pool for each test, so offsets start from 0. The helpers reset the shared call
// object, and a result must be read before the next helper runs.
struct Pool : ::testing::Test {
  strings_call c;
  void* pool = nullptr;
  void SetUp() override {
    ASSERT_EQ(c.run(POOL_CREATE), 0);
    pool = c.call->result.handle_result;
    ASSERT_NE(pool, nullptr);
  }
  int64_t with_text(uint32_t code, const std::string& text) {
    c.reset().handle(pool).text(text);
    EXPECT_EQ(c.run(code), 0);
    return static_cast<int32_t>(c.number());
  }
  // The text is read up to its first zero character, which matters once strings have been put and
  // not appended.
  std::string whole() {
    c.reset().handle(pool);
    c.run(POOL_GET_POOL);
    return c.str();
  }
  int64_t position() {
    c.reset().handle(pool);
    c.run(POOL_GET_POSITION);
    return c.number();
  }
};

TEST_F(Pool, AppendPutAndRead) {
  EXPECT_EQ(position(), 0);
  EXPECT_EQ(whole(), "");
  EXPECT_EQ(with_text(POOL_APPEND, "ab"), 0);
  // Appended texts join without a gap, so the second starts at 2, right after "ab".
  EXPECT_EQ(with_text(POOL_APPEND, "cd"), 2);
  EXPECT_EQ(whole(), "abcd");
  c.reset().handle(pool);
  EXPECT_EQ(c.run(POOL_RESET), 0);
  EXPECT_EQ(with_text(POOL_PUT, "x"), 0);
  // A put string keeps its closing zero: "x" takes offsets 0 and 1, so "y" starts at 2. For the
  // same reason the whole pool reads as "x" alone, and "y" is reached by its offset.
  EXPECT_EQ(with_text(POOL_PUT, "y"), 2);
  c.reset().handle(pool).integer(2);
  c.run(POOL_GET_STRING);
  EXPECT_EQ(c.str(), "y");
  EXPECT_EQ(whole(), "x");
  c.reset().handle(pool).integer(9);
  c.run(POOL_GET_STRING);
  EXPECT_EQ(c.last(), uint32_t(ERROR_RANGE));
}

TEST_F(Pool, OverlayKeepsTheEnd) {
  with_text(POOL_APPEND, "abcd");
  // Two characters are overwritten in place from offset 1, and the rest of the text stays.
  c.reset().handle(pool).integer(1).text("XY");
  EXPECT_EQ(c.run(POOL_OVERLAY), 0);
  EXPECT_EQ(whole(), "aXYd");
  // The extra 1 closes the overlaid text with a zero, which takes the place of "d". The text now
  // reads shorter, but the pool's end is still 4.
  c.reset().handle(pool).integer(1).text("XY").integer(1);
  EXPECT_EQ(c.run(POOL_OVERLAY), 0);
  EXPECT_EQ(whole(), "aXY");
  EXPECT_EQ(position(), 4);
  // Offset 3 plus two characters would reach 5, past the end at 4. An overlay does not grow the
  // pool, and the error comes back as the result number.
  c.reset().handle(pool).integer(3).text("XY");
  EXPECT_EQ(c.run(POOL_OVERLAY), 0);
  EXPECT_EQ(static_cast<uint32_t>(c.number()), uint32_t(ERROR_OVERFLOW));
}

TEST_F(Pool, LineEndingsAndCharacterData) {
  c.reset().handle(pool).integer(1001);
  EXPECT_EQ(c.run(POOL_APPEND_NEW_LINE), 0);
  EXPECT_EQ(c.last(), uint32_t(ERROR_RANGE));
  // Zero line ends are allowed and add nothing. The position of 0 also shows that the refused call
  // with 1001 wrote nothing.
  c.reset().handle(pool).integer(0);
  EXPECT_EQ(c.run(POOL_APPEND_NEW_LINE), 0);
  EXPECT_EQ(position(), 0);
  c.reset().handle(pool).text("one\rtwo").integer(0x1 | 0x2);
  EXPECT_EQ(c.run(POOL_APPEND_AS_PCDATA), 0);
  EXPECT_EQ(whole(), "one<br />two");
  c.reset().handle(pool);
  c.run(POOL_RESET);
  // The mode is set after the reset and before the append that it is meant to affect: with mode 1
  // the lone carriage return is stored as a CR LF pair.
  c.reset().handle(pool).integer(1);
  c.run(POOL_SET_NEW_LINE_MODE);
  c.reset().handle(pool).text("one\rtwo").integer(0x40);
  c.run(POOL_APPEND_AS_PCDATA);
  EXPECT_EQ(whole(), "one\r\ntwo");
  c.reset().handle(pool);
  c.run(POOL_RESET);
  // The input is ANSI text: the bracket is escaped and byte E9 becomes the two UTF-8 bytes C3 A9.
  with_text(POOL_APPEND_AS_XSTRING, "a<b \xE9");
  EXPECT_EQ(whole(), "a&lt;b \xC3\xA9");
  c.reset().handle(pool).text("%d+%s").integer(4).text("x");
  EXPECT_EQ(c.run(POOL_APPEND_FORMATTED_STRING), 0);
  // The literal is split because the 4 would otherwise be read as one more hex digit of the escape
  // before it.
  EXPECT_EQ(whole(), "a&lt;b \xC3\xA9" "4+x");
}

TEST_F(Pool, PositionsAndFileNames) {
  with_text(POOL_APPEND, "abcdef");
  // Setting the position returns the old one, 6, and the next append lands at 2.
  c.reset().handle(pool).integer(2);
  EXPECT_EQ(c.run(POOL_SET_POSITION), 0);
  EXPECT_EQ(c.number(), 6);
  EXPECT_EQ(with_text(POOL_APPEND, "Z"), 2);
  c.reset().handle(pool).integer(-1);
  EXPECT_EQ(c.run(POOL_SET_POSITION), 0);
  EXPECT_EQ(c.last(), uint32_t(ERROR_RANGE));
  // A name of blanks counts as no name, so the write is refused with its own code and message.
  c.reset().handle(pool).text("   ");
  EXPECT_EQ(c.run(POOL_WRITE_FILE), 0);
  EXPECT_EQ(c.last(), 0xC6000002u);
  EXPECT_EQ(c.last_text(), "Qualified filename required.");
  c.reset().handle(&c).text("x");
  EXPECT_EQ(c.run(POOL_APPEND), 0);
  EXPECT_EQ(c.last(), 0x85000006u);
  c.reset().handle(&c);
  EXPECT_EQ(c.run(POOL_GET_POSITION), 0);
  // For a foreign handle the position is -1, which cannot be confused with the 0 of an empty pool.
  EXPECT_EQ(c.number(), -1);
}

}  // namespace
