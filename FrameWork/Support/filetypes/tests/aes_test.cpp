// AES against the FIPS-197 and SP 800-38A vectors and OpenSSL on random
// input, through the AES instructions and through the tables; paddings,
// output sizes and the error codes.
#include "FrameWork/Support/filetypes/aes.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/aes_detail.h"

namespace {

using bytes = std::vector<unsigned char>;

bytes from_hex(const std::string& text) {
  bytes out;
  for (size_t i = 0; i + 1 < text.size(); i += 2) out.push_back(static_cast<unsigned char>(std::stoi(text.substr(i, 2), nullptr, 16)));
  return out;
}

bytes random_bytes(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  bytes v(n);
  for (auto& b : v) b = static_cast<unsigned char>(gen());
  return v;
}

// Every test runs once with the AES instructions (where present) and once
// with the tables.
class AesTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { aes_detail::allow_instructions(GetParam()); }
  void TearDown() override { aes_detail::allow_instructions(true); }
};

INSTANTIATE_TEST_SUITE_P(Paths, AesTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Instructions" : "Tables"; });

TEST_P(AesTest, Fips197Examples) {
  bytes plain = from_hex("00112233445566778899aabbccddeeff");
  struct {
    const char* key;
    const char* cipher;
  } cases[] = {
      {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a"},
      {"000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191"},
      {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "8ea2b7ca516745bfeafc49904b496089"},
  };
  for (auto& c : cases) {
    bytes key = from_hex(c.key), out(16), back(16);
    unsigned long bits = key.size() * 8;
    ASSERT_EQ(aes::encrypt(key.data(), bits, plain.data(), 16, out.data(), AES_MODE_ECB, nullptr, AES_PAD_NOPADDING), 16);
    EXPECT_EQ(out, from_hex(c.cipher)) << bits;
    ASSERT_EQ(aes::decrypt(key.data(), bits, out.data(), 16, back.data(), AES_MODE_ECB, nullptr, AES_PAD_NOPADDING), 16);
    EXPECT_EQ(back, plain);
  }
}

TEST_P(AesTest, Sp800_38aVectors) {
  bytes iv = from_hex("000102030405060708090a0b0c0d0e0f");
  struct {
    unsigned char mode;
    const char* key;
    const char* plain;
    const char* cipher;
  } cases[] = {
      {AES_MODE_ECB, "2b7e151628aed2a6abf7158809cf4f3c", "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51",
       "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"},
      {AES_MODE_CBC, "2b7e151628aed2a6abf7158809cf4f3c", "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51",
       "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"},
      {AES_MODE_CBC, "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
       "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51",
       "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"},
      {AES_MODE_CBC, "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
       "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51",
       "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"},
      // CFB1 over the vectors' first sixteen bits (6b c1): cipher 68 b3.
      {AES_MODE_CFB1, "2b7e151628aed2a6abf7158809cf4f3c", "6bc1", "68b3"},
      {AES_MODE_CFB1, "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b", "6bc1", "9359"},
      {AES_MODE_CFB1, "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4", "6bc1", "9029"},
  };
  for (auto& c : cases) {
    bytes key = from_hex(c.key), plain = from_hex(c.plain), expected = from_hex(c.cipher);
    unsigned long bits = key.size() * 8;
    bytes out(plain.size() + 32);
    int n = aes::encrypt(key.data(), bits, plain.data(), (unsigned long)plain.size(), out.data(), c.mode, iv.data(),
                         AES_PAD_ZEROFILL);
    ASSERT_GT(n, 0);
    EXPECT_EQ(bytes(out.begin(), out.begin() + expected.size()), expected) << int(c.mode) << " " << bits;
    bytes back(n);
    ASSERT_EQ(aes::decrypt(key.data(), bits, out.data(), n, back.data(), c.mode, iv.data(), AES_PAD_ZEROFILL), n);
    EXPECT_EQ(bytes(back.begin(), back.begin() + plain.size()), plain);
  }
}

const EVP_CIPHER* openssl_cipher(unsigned char mode, int bits) {
  switch (mode) {
    case AES_MODE_ECB: return bits == 128 ? EVP_aes_128_ecb() : bits == 192 ? EVP_aes_192_ecb() : EVP_aes_256_ecb();
    case AES_MODE_CBC: return bits == 128 ? EVP_aes_128_cbc() : bits == 192 ? EVP_aes_192_cbc() : EVP_aes_256_cbc();
    default: return bits == 128 ? EVP_aes_128_cfb1() : bits == 192 ? EVP_aes_192_cfb1() : EVP_aes_256_cfb1();
  }
}

bytes openssl_run(unsigned char mode, const bytes& key, const bytes& iv, const bytes& data, bool encrypt, bool pad) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_CipherInit_ex(ctx, openssl_cipher(mode, int(key.size() * 8)), nullptr, key.data(), iv.data(), encrypt ? 1 : 0);
  EVP_CIPHER_CTX_set_padding(ctx, pad ? 1 : 0);
  bytes out(data.size() + 32);
  int n = 0, m = 0;
  EVP_CipherUpdate(ctx, out.data(), &n, data.data(), int(data.size()));
  EVP_CipherFinal_ex(ctx, out.data() + n, &m);
  EVP_CIPHER_CTX_free(ctx);
  out.resize(size_t(n + m));
  return out;
}

TEST_P(AesTest, AgreesWithOpenSslOnRandomData) {
  unsigned seed = 100;
  for (unsigned char mode : {AES_MODE_ECB, AES_MODE_CBC, AES_MODE_CFB1})
    for (int bits : {128, 192, 256})
      for (size_t length : {size_t(16), size_t(48), size_t(160), size_t(1024)}) {
        bytes key = random_bytes(size_t(bits / 8), seed++), iv = random_bytes(16, seed++),
              data = random_bytes(length, seed++);
        bytes ours(length + 16);
        int n = aes::encrypt(key.data(), bits, data.data(), (unsigned long)length, ours.data(), mode, iv.data(),
                             AES_PAD_NOPADDING);
        ASSERT_EQ(n, int(length));
        ours.resize(length);
        EXPECT_EQ(ours, openssl_run(mode, key, iv, data, true, false)) << int(mode) << " " << bits << " " << length;
        if (mode != AES_MODE_CFB1) {  // RFC 2040 padding is PKCS#7
          bytes padded(length + 16);
          n = aes::encrypt(key.data(), bits, data.data(), (unsigned long)length, padded.data(), mode, iv.data(),
                           AES_PAD_RFC2040);
          padded.resize(size_t(n));
          EXPECT_EQ(padded, openssl_run(mode, key, iv, data, true, true));
          bytes back(padded.size());
          n = aes::decrypt(key.data(), bits, padded.data(), (unsigned long)padded.size(), back.data(), mode, iv.data(),
                           AES_PAD_RFC2040);
          ASSERT_EQ(n, int(length));
          back.resize(length);
          EXPECT_EQ(back, data);
        }
      }
}

TEST_P(AesTest, PaddingSizesAndInPlace) {
  bytes key = random_bytes(16, 1), data = random_bytes(64, 2);
  bytes out(96), back(96);
  EXPECT_EQ(aes::encrypt(key.data(), 128, data.data(), 16, out.data(), AES_MODE_CBC, nullptr, AES_PAD_RFC2040), 32);
  EXPECT_EQ(aes::decrypt(key.data(), 128, out.data(), 32, back.data(), AES_MODE_CBC, nullptr, AES_PAD_RFC2040), 16);
  EXPECT_EQ(bytes(back.begin(), back.begin() + 16), bytes(data.begin(), data.begin() + 16));

  EXPECT_EQ(aes::encrypt(key.data(), 128, data.data(), 5, out.data(), AES_MODE_ECB, nullptr, AES_PAD_ZEROFILL), 16);
  EXPECT_EQ(aes::decrypt(key.data(), 128, out.data(), 16, back.data(), AES_MODE_ECB, nullptr, AES_PAD_NOPADDING), 16);
  EXPECT_EQ(bytes(back.begin(), back.begin() + 5), bytes(data.begin(), data.begin() + 5));
  EXPECT_EQ(bytes(back.begin() + 5, back.begin() + 16), bytes(11, 0));

  EXPECT_EQ(aes::encrypt(key.data(), 128, data.data(), 16, out.data(), AES_MODE_CFB1, nullptr, AES_PAD_ZEROFILL), 32);
  EXPECT_EQ(aes::decrypt(key.data(), 128, out.data(), 32, back.data(), AES_MODE_CFB1, nullptr, AES_PAD_ZEROFILL), 32);
  EXPECT_EQ(bytes(back.begin(), back.begin() + 16), bytes(data.begin(), data.begin() + 16));
  EXPECT_EQ(bytes(back.begin() + 16, back.begin() + 32), bytes(16, 0));
  // CFB1 without padding leaves the tail a copy of the input.
  EXPECT_EQ(aes::encrypt(key.data(), 128, data.data(), 20, out.data(), AES_MODE_CFB1, nullptr, AES_PAD_NOPADDING), 16);
  EXPECT_EQ(bytes(out.begin() + 16, out.begin() + 20), bytes(data.begin() + 16, data.begin() + 20));

  // In place: the same buffer in and out, for every mode.
  for (unsigned char mode : {AES_MODE_ECB, AES_MODE_CBC, AES_MODE_CFB1}) {
    bytes buffer(data);
    buffer.resize(96);
    int n = aes::encrypt(key.data(), 128, buffer.data(), 64, buffer.data(), mode, data.data(), AES_PAD_RFC2040);
    ASSERT_EQ(n, 80);
    n = aes::decrypt(key.data(), 128, buffer.data(), 80, buffer.data(), mode, data.data(), AES_PAD_RFC2040);
    ASSERT_GE(n, 64);
    EXPECT_EQ(bytes(buffer.begin(), buffer.begin() + 64), data) << int(mode);
  }

  // CBC depends on the IV, ECB does not.
  bytes iv1(16, 1), iv2(16, 2), a(32), b(32);
  aes::encrypt(key.data(), 128, data.data(), 16, a.data(), AES_MODE_CBC, iv1.data(), AES_PAD_NOPADDING);
  aes::encrypt(key.data(), 128, data.data(), 16, b.data(), AES_MODE_CBC, iv2.data(), AES_PAD_NOPADDING);
  EXPECT_NE(bytes(a.begin(), a.begin() + 16), bytes(b.begin(), b.begin() + 16));
  aes::encrypt(key.data(), 128, data.data(), 16, a.data(), AES_MODE_ECB, iv1.data(), AES_PAD_NOPADDING);
  aes::encrypt(key.data(), 128, data.data(), 16, b.data(), AES_MODE_ECB, iv2.data(), AES_PAD_NOPADDING);
  EXPECT_EQ(a, b);
}

TEST_P(AesTest, ErrorCodes) {
  bytes key = random_bytes(32, 5), data = random_bytes(64, 6), out(96);
  EXPECT_EQ(aes::encrypt(key.data(), 64, data.data(), 16, out.data(), AES_MODE_ECB, nullptr, 0), int(0xC6000002u));
  EXPECT_EQ(aes::encrypt(key.data(), 320, data.data(), 16, out.data(), AES_MODE_ECB, nullptr, 0), int(0xC6000002u));
  EXPECT_EQ(aes::encrypt(key.data(), 128, data.data(), 16, out.data(), 0, nullptr, 0), int(0xC6000001u));
  EXPECT_EQ(aes::decrypt(key.data(), 128, data.data(), 16, out.data(), 4, nullptr, 0), int(0xC6000001u));
  EXPECT_EQ(aes::encrypt(nullptr, 128, data.data(), 16, out.data(), AES_MODE_ECB, nullptr, 0), int(0xC6000001u));
  aes_key_s record;
  EXPECT_EQ(aes::setup_key(key.data(), 128, 2, &record), int(0xC6000003u));

  // A last plain byte of 0x11, a wrong pad byte, and fewer than 16 bytes.
  bytes pad_0x11(16, 0), pad_mixed(16, 0);
  pad_0x11[15] = 0x11;
  pad_mixed[13] = 2, pad_mixed[14] = 3, pad_mixed[15] = 3;
  for (const bytes& plain : {pad_0x11, pad_mixed}) {
    bytes cipher(16);
    aes::encrypt(key.data(), 128, plain.data(), 16, cipher.data(), AES_MODE_ECB, nullptr, AES_PAD_NOPADDING);
    EXPECT_EQ(aes::decrypt(key.data(), 128, cipher.data(), 16, out.data(), AES_MODE_ECB, nullptr, AES_PAD_RFC2040),
              ERROR_CONDITION);
  }
  EXPECT_EQ(aes::decrypt(key.data(), 128, data.data(), 15, out.data(), AES_MODE_CBC, nullptr, AES_PAD_RFC2040),
            ERROR_CONDITION);
  EXPECT_EQ(aes::encrypt(key.data(), 128, data.data(), 0, out.data(), AES_MODE_CBC, nullptr, AES_PAD_RFC2040), 0);

  // Keys of the wrong direction.
  aes_cipher_s cipher;
  aes::setup_cipher(AES_MODE_ECB, nullptr, &cipher);
  aes::setup_key(key.data(), 128, 1, &record);
  EXPECT_EQ(aes::block_encrypt(&cipher, &record, data.data(), 128, out.data()), ERROR_PARAMETER);
  EXPECT_EQ(aes::padded_encrypt(&cipher, &record, data.data(), 16, out.data()), ERROR_PARAMETER);
  aes::setup_key(key.data(), 128, 0, &record);
  EXPECT_EQ(aes::block_decrypt(&cipher, &record, data.data(), 128, out.data()), ERROR_PARAMETER);
  EXPECT_EQ(aes::padded_decrypt(&cipher, &record, data.data(), 16, out.data()), ERROR_PARAMETER);
  aes::setup_cipher(AES_MODE_CFB1, nullptr, &cipher);
  EXPECT_EQ(aes::block_decrypt(&cipher, &record, data.data(), 128, out.data()), 128);  // either direction in CFB1
  EXPECT_EQ(aes::padded_encrypt(&cipher, &record, data.data(), 16, out.data()), ERROR_PARAMETER);
  EXPECT_EQ(aes::block_encrypt(&cipher, &record, data.data(), 100, out.data()), 0);  // less than a block
}

}  // namespace
