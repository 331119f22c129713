// MD5, HMAC-MD5 and RC4 against the RFC 1321, RFC 2104 and RFC 6229
// vectors and against OpenSSL (RC4 through its legacy provider) on random
// input; file digests by name and by handle.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/provider.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/filetypes/md5.h"
#include "FrameWork/Support/filetypes/rc4.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"

namespace {

// Digests and cipher output are turned into lower-case hex, so that a failed comparison prints
// readable text, and checked against published vectors and OpenSSL. The MD5 tests feed one message
// whole, in growing pieces, as an HMAC and from a file. The RC4 tests cover the bare key stream,
// encryption in place and a context carried over several calls. Random input has fixed seeds, so a
// failure can be repeated.
std::string hex(const unsigned char* bytes, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; i++) {
    s += digits[bytes[i] >> 4];
    s += digits[bytes[i] & 15];
  }
  return s;
}

std::vector<unsigned char> random_bytes(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::vector<unsigned char> v(n);
  for (auto& b : v) b = static_cast<unsigned char>(gen());
  return v;
}

TEST(Md5Test, Rfc1321Suite) {
  struct {
    const char* text;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  unsigned char digest[16];
  for (auto& c : cases) {
    // The length -1 has the text measured up to its NUL; the file test passes an explicit length
    // instead.
    ASSERT_EQ(md5::digest_string(c.text, digest, -1), 0);
    EXPECT_EQ(hex(digest, 16), c.digest) << c.text;
  }
}

TEST(Md5Test, AgreesWithOpenSslAcrossPieces) {
  auto data = random_bytes(5000, 11);
  // Padding needs one byte and an 8-byte length. 55 bytes still fit in a 64-byte block with it and
  // 56 spill into another; 119 and 120 do the same one block later.
  for (size_t length : {0, 55, 56, 63, 64, 65, 119, 120, 1000, 5000}) {
    unsigned char ours[16], theirs[16];
    unsigned int n = 16;
    EVP_Digest(data.data(), length, theirs, &n, EVP_md5(), nullptr);
    md5_context_s context;
    md5::init_code(&context);
    size_t at = 0;
    // The pieces are 1, 4, 13, 40, 121 and so on, so updates begin and end inside blocks. 119
    // bytes go in as 1, 4, 13, 40 and 61. Length 0 makes no update at all.
    for (size_t piece = 1; at < length; piece = piece * 3 + 1) {
      size_t take = std::min(piece, length - at);
      md5::update_code(&context, data.data() + at, take);
      at += take;
    }
    md5::finish_code(&context, ours);
    EXPECT_EQ(hex(ours, 16), hex(theirs, 16)) << length;
  }
}

TEST(Md5Test, Rfc2104VectorsAndOpenSsl) {
  unsigned char digest[16];
  std::string key1(16, '\x0b');
  // Both pointers come before both lengths: key, text, key length, text length.
  md5::hmac_digest(key1.data(), "Hi There", 16, 8, digest);
  EXPECT_EQ(hex(digest, 16), "9294727a3638bb1c13f48ef8158bfc9d");
  md5::hmac_digest("Jefe", "what do ya want for nothing?", 4, 28, digest);
  EXPECT_EQ(hex(digest, 16), "750c783e6ab0b503eaa86e310a5db738");
  std::string key3(16, '\xaa'), data3(50, '\xdd');
  md5::hmac_digest(key3.data(), data3.data(), 16, 50, digest);
  EXPECT_EQ(hex(digest, 16), "56be34521d144c88dbb8c733f0e8b3f6");
  // An 80-byte key is hashed first (RFC 2202 test 6).
  std::string key80(80, '\xaa');
  const char* text = "Test Using Larger Than Block-Size Key - Hash Key First";
  md5::hmac_digest(key80.data(), text, 80, int(strlen(text)), digest);
  EXPECT_EQ(hex(digest, 16), "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd");
  auto data = random_bytes(3000, 12);
  // Keys up to the 64-byte block are padded with zeros and longer ones are hashed first, so 64 and
  // 65 lie on both sides of that choice.
  for (int key_length : {0, 1, 63, 64, 65, 200}) {
    unsigned char theirs[16];
    unsigned int n = 16;
    HMAC(EVP_md5(), data.data() + 2000, key_length, data.data(), 1000, theirs, &n);
    md5::hmac_digest(data.data() + 2000, data.data(), key_length, 1000, digest);
    EXPECT_EQ(hex(digest, 16), hex(theirs, 16)) << key_length;
  }
}

TEST(Md5Test, FileDigests) {
  peer::scratch_folder folder;
  // An empty file, a whole number of 64-byte blocks, and a size that leaves 33 bytes over.
  for (size_t length : {size_t(0), size_t(65536), size_t(100001)}) {
    auto data = random_bytes(length, unsigned(length));
    std::string bytes(data.begin(), data.end());
    peer::write_file(folder.file("f"), bytes);
    unsigned char ours[16], theirs[16];
    unsigned int n = 16;
    EVP_Digest(data.data(), length, theirs, &n, EVP_md5(), nullptr);
    ASSERT_EQ(md5::digest_file(folder.file("f").c_str(), ours), 0);
    EXPECT_EQ(hex(ours, 16), hex(theirs, 16)) << length;
  }
  // By handle: from the current position on.
  HANDLE h = file::open(folder.file("f").c_str(), 48);
  // The file still has the 100001 bytes of the last pass, so exactly one byte is left to digest.
  file::set_position(h, uint64_t(100000));
  unsigned char ours[16], tail[16];
  ASSERT_EQ(md5::digest_file(h, ours), 0);
  file::close(h);
  std::string whole = peer::read_file(folder.file("f"));
  md5::digest_string(whole.data() + 100000, tail, 1);
  EXPECT_EQ(hex(ours, 16), hex(tail, 16));
  EXPECT_LT(md5::digest_file(folder.file("missing").c_str(), ours), 0);
}

std::vector<unsigned char> openssl_rc4(const std::vector<unsigned char>& key, const std::vector<unsigned char>& data) {
  static OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
  // Loading a provider explicitly stops OpenSSL from loading the default one by itself, so it has
  // to be loaded here as well. Being static, both are loaded once per process.
  static OSSL_PROVIDER* base = OSSL_PROVIDER_load(nullptr, "default");
  (void)base;
  std::vector<unsigned char> out(data.size());
  // An empty result tells the caller to skip.
  if (!legacy) return {};
  EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "RC4", nullptr);
  if (!cipher) return {};
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_EncryptInit_ex2(ctx, cipher, nullptr, nullptr, nullptr);
  // The length must be set after the cipher is chosen and before the key is given, because RC4
  // otherwise takes 16 key bytes.
  EVP_CIPHER_CTX_set_key_length(ctx, int(key.size()));
  EVP_EncryptInit_ex2(ctx, nullptr, key.data(), nullptr, nullptr);
  int n = 0;
  EVP_EncryptUpdate(ctx, out.data(), &n, data.data(), int(data.size()));
  EVP_CIPHER_CTX_free(ctx);
  EVP_CIPHER_free(cipher);
  return out;
}

TEST(Rc4Test, Rfc6229KeyStreams) {
  // Offsets 0 and 1520 of the 40-bit and 128-bit key streams.
  struct {
    std::vector<unsigned char> key;
    size_t offset;
    const char* stream;
  } cases[] = {
      {{1, 2, 3, 4, 5}, 0, "b2396305f03dc027ccc3524a0a1118a8"},
      {{1, 2, 3, 4, 5}, 1520, "3294f744d8f9790507e70f62e5bbceea"},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 0, "9ac7cc9a609d1ef7b2932899cde41b97"},
  };
  for (auto& c : cases) {
    // Zeros XORed with the key stream give the key stream itself. RC4 can't jump ahead, so
    // everything before the offset is produced too.
    std::vector<unsigned char> zeros(c.offset + 16), out(c.offset + 16);
    ASSERT_EQ(rc4::encrypt(c.key.data(), int(c.key.size()), zeros.data(), zeros.size(), out.data()), 0);
    EXPECT_EQ(hex(out.data() + c.offset, 16), c.stream) << c.offset;
  }
}

TEST(Rc4Test, TextVectors) {
  struct {
    const char* key;
    const char* plain;
    const char* cipher;
  } cases[] = {
      {"Key", "Plaintext", "bbf316e8d940af0ad3"},
      {"Wiki", "pedia", "1021bf0420"},
      {"Secret", "Attack at dawn", "4543cb48deea40ac797757fb1333"},
  };
  for (auto& c : cases) {
    std::string data = c.plain;
    // Input and output are the same buffer, so this also tests encryption in place.
    rc4::encrypt(c.key, int(std::strlen(c.key)), data.data(), data.size(), data.data());
    EXPECT_EQ(hex(reinterpret_cast<const unsigned char*>(data.data()), data.size()), c.cipher) << c.key;
  }
}

TEST(Rc4Test, PiecesContinueAndAgreeWithOpenSsl) {
  auto data = random_bytes(10000, 21);
  // 256 bytes is the longest key that RC4's key schedule can use in full.
  for (size_t key_length : {size_t(1), size_t(5), size_t(16), size_t(256)}) {
    std::vector<unsigned char> key(data.begin(), data.begin() + key_length);
    auto theirs = openssl_rc4(key, data);
    if (theirs.empty()) GTEST_SKIP() << "OpenSSL's legacy provider is not available";
    std::vector<unsigned char> ours(data.size());
    rc4_context_s context;
    ASSERT_EQ(rc4::init(&context, key.data(), int(key_length)), 0);
    rc4::finish(&context, data.data(), ours.data(), 3333);
    // The second call goes on in the key stream where the first stopped; starting again would
    // spoil everything after byte 3333.
    rc4::finish(&context, data.data() + 3333, ours.data() + 3333, data.size() - 3333);
    EXPECT_EQ(ours, theirs) << key_length;
  }
}

TEST(Rc4Test, EmptyKeyAndUnscheduledContext) {
  unsigned char byte = 0;
  // The zeroed context stays without a key after the refused init, and the last check depends on
  // that.
  rc4_context_s context{};
  EXPECT_EQ(rc4::init(&context, "k", 0), ERROR_PARAMETER);
  EXPECT_EQ(rc4::encrypt("k", 0, &byte, 1, &byte), ERROR_PARAMETER);
  EXPECT_EQ(rc4::finish(&context, &byte, &byte, 1), ERROR_CONDITION);
}

}  // namespace
