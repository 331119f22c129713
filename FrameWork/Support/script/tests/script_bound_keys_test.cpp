// The register machine's test of a key the subscript fetch takes as it is,
// against the fetch's rule byte by byte: 1 to 79 characters, none below 32,
// no space at either end.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "FrameWork/Support/script/script_bound_machine.h"

namespace {

bool plain_by_bytes(std::string_view key) {
  if (key.empty() || key.size() > 79 || key.front() == ' ' || key.back() == ' ') return false;
  for (const char c : key)
    if (static_cast<unsigned char>(c) < 32) return false;
  return true;
}

// Every length a word test treats apart (1 to 3, 4 to 7, 8, 9 to 16, past
// 16, the longest), each byte in turn set to each value about the bounds,
// the others plain, read from a buffer whose bytes past the key are not.
TEST(RegisterKeys, PlainKeyAsTheFetchTakesIt) {
  const unsigned char values[] = {0, 1, 9, 0x1F, ' ', '!', 'a', '~', 0x7F, 0x80, 0xA0, 0xC3, 0xFF};
  for (const size_t length : {1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 23, 24, 25, 40, 78, 79}) {
    for (size_t at = 0; at < length; ++at) {
      for (const unsigned char value : values) {
        std::string buffer(length, 'k');
        buffer[at] = static_cast<char>(value);
        // (Past the key: a NUL, then control bytes the test must not read.)
        const std::string held = buffer + std::string(1, '\0') + std::string(16, '\x01');
        const std::string_view key(held.data(), length);
        EXPECT_EQ(sl_machine::plain_key(key), plain_by_bytes(key))
            << "length " << length << ", byte " << at << " = " << int(value);
      }
    }
  }
  // Spaces at both ends, inside alone, and keys of no length or too long.
  for (const char* text : {" a ", "a b", "  ", " ", "ab ", " abcd", "abcdefg ", " abcdefgh", "abcdefghi "})
    EXPECT_EQ(sl_machine::plain_key(text), plain_by_bytes(text)) << '"' << text << '"';
  EXPECT_FALSE(sl_machine::plain_key(std::string_view()));
  EXPECT_FALSE(sl_machine::plain_key(std::string(80, 'k')));
  EXPECT_TRUE(sl_machine::plain_key(std::string(79, 'k')));
}

}  // namespace
