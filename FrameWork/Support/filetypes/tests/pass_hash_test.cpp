// pass_hash: encoded lengths, random padding, round trips under default and
// given keys, in place, wrong keys and lengths, and the base64 form.
#include "FrameWork/Support/filetypes/pass_hash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/encoding.h"

namespace {

// Encodes short texts with pass_hash and checks that decoding restores them, while bad lengths,
// missing length pointers, foreign keys and control bytes lead to an error or a different text.
// The helper here produces fresh encoded bytes for the tests, and a null key selects the default
// one. The length argument travels both ways: it holds the input size before a call and the output
// size after it.
std::vector<unsigned char> encoded(const std::string& text, const _hash_key* key = nullptr) {
  std::vector<unsigned char> out(text.size() + 32);
  int length = int(text.size());
  std::vector<unsigned char> in(text.begin(), text.end());
  EXPECT_EQ(pass_hash::encode(in.data(), &length, out.data(), key), 0);
  out.resize(size_t(length));
  return out;
}

TEST(PassHashTest, LengthsAndRoundTrips) {
  struct {
    size_t n;
    // The expected size is n + 4 rounded up to a multiple of 16: 12 gives exactly 16, 13 gives 17
    // and so 32, 200 gives 204 and so 208.
    int encoded;
  } cases[] = {{0, 16}, {1, 16}, {12, 16}, {13, 32}, {28, 32}, {29, 48}, {200, 208}};
  _hash_key key = {{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0xF0, 0xE1, 0xD2, 0xC3, 0xB4, 0xA5}};
  for (auto& c : cases)
    for (const _hash_key* k : {static_cast<const _hash_key*>(nullptr), static_cast<const _hash_key*>(&key)}) {
      std::string text;
      for (size_t i = 0; i < c.n; i++) text += char(i * 37 + 1);
      auto a = encoded(text, k), b = encoded(text, k);
      ASSERT_EQ(int(a.size()), c.encoded) << c.n;
      if (c.n % 16 != 12) { EXPECT_NE(a, b) << c.n; }  // random padding, where there is any
      for (auto* buffer : {&a, &b}) {
        std::vector<unsigned char> back(buffer->size());
        int length = int(buffer->size());
        ASSERT_EQ(pass_hash::decode(buffer->data(), &length, back.data(), k), 0);
        EXPECT_EQ(std::string(back.begin(), back.begin() + length), text);
      }
    }
}

TEST(PassHashTest, InPlaceAndWrongInput) {
  char buffer[32] = "secret";
  int length = 6;
  ASSERT_EQ(pass_hash::encode(buffer, &length, nullptr, nullptr), 0);
  EXPECT_EQ(length, 16);
  EXPECT_NE(std::memcmp(buffer, "secret", 6), 0);
  // Decoding in place overwrites buffer, so the encoded block is kept here for the refusal checks
  // below.
  std::vector<char> copy(buffer, buffer + 16);
  ASSERT_EQ(pass_hash::decode(buffer, &length, nullptr, nullptr), 0);
  EXPECT_EQ(std::string(buffer, size_t(length)), "secret");

  // 20 is not a multiple of 16, and 0 holds no block at all; both lengths are refused.
  length = 20;
  EXPECT_EQ(pass_hash::decode(copy.data(), &length, buffer, nullptr), ERROR_PARAMETER);
  length = 0;
  EXPECT_EQ(pass_hash::decode(copy.data(), &length, buffer, nullptr), ERROR_PARAMETER);
  EXPECT_EQ(pass_hash::decode(copy.data(), nullptr, buffer, nullptr), ERROR_EOD);
  EXPECT_EQ(pass_hash::encode(copy.data(), nullptr, buffer, nullptr), ERROR_EOD);

  // Another key: a refused length or a different text, never a read past the buffer.
  _hash_key other = {{1}};
  int wrong_hits = 0;
  for (int trial = 0; trial < 20; trial++) {
    auto data = encoded("password" + std::to_string(trial));
    char out[64] = {};
    length = int(data.size());
    int result = pass_hash::decode(data.data(), &length, reinterpret_cast<unsigned char*>(out), &other);
    // The short circuit matters: after ERROR_SYNTAX, length is not used as the size of a text in
    // out.
    if (result == ERROR_SYNTAX || std::string(out, size_t(length)) != "password" + std::to_string(trial)) wrong_hits++;
    if (result == 0) { EXPECT_LE(length, int(data.size()) - 4); }
  }
  EXPECT_EQ(wrong_hits, 20);
}

TEST(PassHashTest, DecodeFromBase64) {
  auto data = encoded("Pa$$ word\twith tab");
  char text[128];
  ASSERT_EQ(encoding::base64_encode_line(data.data(), text, int(data.size()), 0), 0);
  char output[257];
  EXPECT_EQ(pass_hash::decode_from_base64(text, output, nullptr), 18);
  EXPECT_STREQ(output, "Pa$$ word\twith tab");

  // The bytes 1 and 2 decode correctly but are refused as text, whereas the tab above is accepted.
  auto binary = encoded(std::string("\x01\x02zz", 4));
  encoding::base64_encode_line(binary.data(), text, int(binary.size()), 0);
  EXPECT_EQ(pass_hash::decode_from_base64(text, output, nullptr), ERROR_SOFT);
  // A refusal also clears output, which still held the text from the successful call.
  EXPECT_STREQ(output, "");
  EXPECT_EQ(pass_hash::decode_from_base64("not base64 at all!", output, nullptr), ERROR_SOFT);
  // 1000 base64 letters stand for 750 bytes, far more than the 257 that output can hold.
  EXPECT_EQ(pass_hash::decode_from_base64(std::string(1000, 'A').c_str(), output, nullptr), ERROR_SOFT);
}

}  // namespace
