// Hash and cipher functions: the string hash, MD5 against md5sum and
// through digest objects, AES key tiers, IVs and room checked against
// openssl enc, RC4 against OpenSSL's legacy provider, password encodings and
// RFC 6238's one-time passwords.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/aes.h"
#include "FrameWork/Support/fn_general/tests/script_functions_binary_fixture.h"

namespace fs = std::filesystem;

namespace {

// Runs the hash, digest, cipher and one-time password handlers of a script through a filled call
// record and checks their answers. A test calls reset(), adds the arguments in the order the
// handler reads them, calls run(), then reads the result from the record or the last error from
// the script. Arrays live in the pool and outlast reset(), so again() can pass one call's output
// to the next. Bad data mostly shows as an error code behind a handler status of 0. Where a
// command line tool serves as reference, files in the test's own folder carry the data to it and
// back.
class cipher_test : public ::testing::Test, public binary_fixture {
 public:
  fs::path folder;
  cipher_test() {
    // The running test's name is part of the path, so tests of this fixture do not share a folder.
    folder = fs::temp_directory_path() /
             ("ciphers_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted run may have left, since the destructor would not have run then.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  ~cipher_test() override { fs::remove_all(folder); }
  typedef int (script::*handler)(sp_call_s*);
  int run(handler h) { return (s.*h)(call.get()); }
  std::string text() { return string_result(); }
  // Counts up through the whole test and is not touched between calls, so arrays become v0, v1 and
  // so on without a name clash in the pool.
  int names = 0;
  // A byte or dword array of its own name as the next argument.
  int fresh(int type, int size) { return array(("v" + std::to_string(names++)).c_str(), type, size); }
  // An array made earlier, as the next argument.
  void again(int entry) {
    // The slot is pointed at the existing variable by pool and index, so the handler works on the
    // bytes an earlier call wrote.
    sp_parameter_s& slot = next(VP_BASE_ASTRING);
    slot.kind = SP_KIND_VARIABLE | SP_KIND_ARRAY;
    slot.pool = pool();
    slot.variable_index = entry;
  }

  // What `openssl enc` makes of data with a hexadecimal key (and IV).
  std::string openssl(const std::string& options, const std::string& data) {
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before openssl opens it.
    std::ofstream((folder / "in").string(), std::ios::binary) << data;
    std::string command = "openssl enc " + options + " -in " + (folder / "in").string() + " -out " +
                          (folder / "out").string() + " 2>/dev/null";
    // The marker lets a caller tell a missing cipher from real output: the RC4 test leaves out its
    // comparison on it, while the AES test fails.
    if (std::system(command.c_str()) != 0) return "(failed)";
    std::ifstream in((folder / "out").string(), std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
  }
  static std::string hex(const std::string& bytes) {
    std::string out;
    char two[3];
    // The loop variable must be unsigned: a negative char would be widened to ffffff80 and cut to
    // "ff" by the three-byte buffer.
    for (unsigned char c : bytes) {
      std::snprintf(two, sizeof two, "%02x", c);
      out += two;
    }
    return out;
  }
};

bool have_openssl() { return std::system("openssl version >/dev/null 2>&1") == 0; }

TEST_F(cipher_test, HashStringTable) {
  struct row {
    const char* text;
    int64_t seed;
    bool seeded;
    // The values follow hash * 33 + character: "ab" gives 97 * 33 + 98 = 3299. The seed is the
    // starting value, cut to 16 bits, so 65537 starts as 1.
    int hash;
  } rows[] = {{"", 0, false, 0}, {"", 5, true, 5}, {"a", 0, false, 97}, {"ab", 0, false, 3299}, {"", 65537, true, 1}};
  for (const row& r : rows) {
    reset();
    astring(r.text);
    // Unseeded rows leave the argument out instead of passing 0, which exercises the default.
    if (r.seeded) integer(r.seed);
    ASSERT_EQ(run(&script::hash_string), 0);
    EXPECT_EQ(result(), r.hash) << r.text << " " << r.seed;
  }
}

TEST_F(cipher_test, Md5OfTextsArraysFilesAndDigestObjects) {
  // The last text has 80 characters, more than MD5's 64-byte block, so the digest has to carry its
  // state from one block into the next.
  struct row {
    const char* text;
    const char* digest;
  } rows[] = {{"", "d41d8cd98f00b204e9800998ecf8427e"},
              {"abc", "900150983cd24fb0d6963f7d28e17f72"},
              {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
              {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
               "57edf4a22be3c955ac49da2e2107b67a"}};
  for (const row& r : rows) {
    reset();
    astring(r.text);
    ASSERT_EQ(run(&script::md5_create_digest), 0);
    EXPECT_EQ(text(), r.digest) << r.text;
  }
  reset();
  // The optional length cuts the text to "abc", hence the digest of "abc" below.
  astring("abcdef").integer(3);
  ASSERT_EQ(run(&script::md5_create_digest), 0);
  EXPECT_EQ(text(), "900150983cd24fb0d6963f7d28e17f72");
  reset();
  // The terminating zero does not count as data here: 4 is one more than the three characters and
  // is refused.
  astring("abc").integer(4);
  ASSERT_EQ(run(&script::md5_create_digest), 0);
  EXPECT_EQ(text(), "");
  EXPECT_EQ(last_error(), 0x87000000u);
  EXPECT_EQ(last_text(), "Specified size exceeds allocated area of data");
  // A byte array's whole data.
  reset();
  int entry = fresh(VP_TYPE_BYTE, 3);
  std::memcpy(bytes(entry), "abc", 3);
  ASSERT_EQ(run(&script::md5_create_digest), 0);
  EXPECT_EQ(text(), "900150983cd24fb0d6963f7d28e17f72");

  reset();
  ASSERT_EQ(run(&script::md5_new_digest_object), 0);
  // Kept in a local because the calls that follow reuse the same record.
  void* digest = call->result.handle_result;
  // Adding "a" and then "bc" must equal "abc" in one go, which shows that the object keeps its
  // state between calls.
  for (const char* piece : {"a", "bc"}) {
    reset();
    handle(digest).astring(piece);
    ASSERT_EQ(run(&script::md5_add_to_digest), 0);
    EXPECT_EQ(code(), 0u);
  }
  reset();
  // The refused piece must not reach the digest; the finish below still has to give the value for
  // "abc".
  handle(digest).astring("xyz").integer(9);
  ASSERT_EQ(run(&script::md5_add_to_digest), 0);
  EXPECT_EQ(code(), 0x87000000u);
  reset();
  handle(digest);
  ASSERT_EQ(run(&script::md5_finish_digest), 0);
  EXPECT_EQ(text(), "900150983cd24fb0d6963f7d28e17f72");
  reset();
  // Finishing uses the object up, so a second finish gives an empty text and an error instead of
  // the digest again.
  handle(digest);
  ASSERT_EQ(run(&script::md5_finish_digest), 0);
  EXPECT_EQ(text(), "");
  EXPECT_EQ(last_error(), 0x85000006u);
  reset();
  // The fixture's own address is readable memory but no digest object, so the handler has to
  // recognise its objects and not just test for null.
  handle(this).astring("x");
  ASSERT_EQ(run(&script::md5_add_to_digest), 0);
  EXPECT_EQ(code(), 0x80000006u);
  EXPECT_EQ(last_error(), 0x80000006u);
}

TEST_F(cipher_test, Md5OfAFileObjectEqualsMd5sum) {
  std::string name = (folder / "data.bin").string();
  std::string data;
  // The pattern repeats after 251 bytes, a prime, so it never lines up with power-of-two buffers
  // and a skipped or repeated block would change the digest.
  for (int i = 0; i < 100000; ++i) data += static_cast<char>(i * 31 % 251);
  std::ofstream(name, std::ios::binary) << data;
  reset();
  astring(name.c_str());
  ASSERT_EQ(run(&script::open_file), 0);
  void* file = call->result.handle_result;
  ASSERT_NE(file, nullptr);
  // The object's position does not matter: the whole file is digested.
  reset();
  handle(file).integer(500);
  run(&script::set_file_position);
  reset();
  handle(file);
  ASSERT_EQ(run(&script::md5_create_digest), 0);
  std::string ours = text();
  reset();
  // A length is not accepted along with a file. This is a parameter error, so it comes back as the
  // handler's status and not as a code in the result.
  handle(file).integer(3);
  EXPECT_EQ(run(&script::md5_create_digest), SP_ERROR_EXTRA);
  // Skipped only at this point, so the checks above also run where md5sum is not installed.
  if (std::system("md5sum --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "md5sum is missing";
  std::string command = "md5sum " + name + " > " + (folder / "sum").string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in((folder / "sum").string());
  // md5sum prints the digest, blanks and the file name; reading one word takes just the digest.
  std::string theirs;
  in >> theirs;
  EXPECT_EQ(ours, theirs);
}

TEST_F(cipher_test, AesKeyTiersAgreeWithOpenssl) {
  if (!have_openssl()) GTEST_SKIP() << "openssl is missing";
  std::string data(32, '\0');
  for (int i = 0; i < 32; ++i) data[size_t(i)] = static_cast<char>('A' + i);
  struct row {
    std::string key;
    const char* cipher;
    // The key text's length picks the tier: 15 characters give AES-128, 16 already give AES-192,
    // and 40 give AES-256.
    int key_bytes;
  } rows[] = {{"fifteen chars!!", "aes-128-cbc", 16},
              {"sixteen chars!!!", "aes-192-cbc", 24},
              {std::string(40, 'k'), "aes-256-cbc", 32}};
  for (const row& r : rows) {
    reset();
    astring(r.key.c_str());
    int source = fresh(VP_TYPE_BYTE, 32);
    std::memcpy(bytes(source), data.data(), 32);
    int target = fresh(VP_TYPE_BYTE, 32);
    integer(AES_MODE_CBC).integer(32).integer(AES_PAD_NOPADDING);
    ASSERT_EQ(run(&script::encrypt_as_aes), 0);
    EXPECT_EQ(result(), 32);
    // Rebuilds the key the handler is expected to use: at most 32 characters, then zeros up to the
    // tier's size. The 16-character key thus gets eight zero bytes, and the 40-character one loses
    // its last eight.
    std::string key = r.key.substr(0, 32);
    key.resize(size_t(r.key_bytes), '\0');
    // With -K openssl takes the key as given and derives nothing from a password. The 32
    // hexadecimal zeros are a 16-byte IV, matching the script call, which passes none.
    std::string expected = openssl(std::string("-") + r.cipher + " -nopad -K " + hex(key) + " -iv " +
                                       std::string(32, '0'),
                                   data);
    EXPECT_EQ(hex(std::string(reinterpret_cast<char*>(bytes(target)), 32)), hex(expected)) << r.cipher;
  }
}

TEST_F(cipher_test, AesRawKeysIvsAndRoom) {
  struct row {
    int key_elements;
    const char* iv;
    int destination;
    int padding;
    // Holds either the number of bytes written or an error code. An IV text of 15 characters
    // passes while 16 are refused. Sixteen bytes of data with either padding need a whole extra
    // block, so a 16-byte destination is too small.
    uint32_t code;
  } rows[] = {
      {4, nullptr, 32, AES_PAD_NOPADDING, 16},           // a dword array of 16 bytes is an AES-128 key
      {5, nullptr, 32, AES_PAD_NOPADDING, 0x87000001u},  // 20 bytes are no key
      {4, "0123456789abcdef", 32, AES_PAD_NOPADDING, 0x87000005u},
      {4, "0123456789abcde", 32, AES_PAD_NOPADDING, 16},
      {4, nullptr, 16, AES_PAD_RFC2040, 0x87000003u},  // the padding block would not fit
      {4, nullptr, 16, AES_PAD_ZEROFILL, 0x87000003u},
      {4, nullptr, 32, AES_PAD_RFC2040, 32},
  };
  for (const row& r : rows) {
    reset();
    fresh(VP_TYPE_DWORD, r.key_elements);
    // The text has 15 characters, so the length of 16 passed below takes in its terminating zero.
    astring("sixteen bytes!!");
    int target = fresh(VP_TYPE_BYTE, r.destination);
    // A known fill makes it visible below whether a refused call wrote to the destination.
    std::memset(bytes(target), 0x5A, size_t(r.destination));
    integer(AES_MODE_CBC);
    // The IV stands between the mode and the length and is left out when absent, so the handler
    // must tell a text from a number at that place.
    if (r.iv != nullptr) astring(r.iv);
    integer(16).integer(r.padding);
    ASSERT_EQ(run(&script::encrypt_as_aes), 0);
    EXPECT_EQ(code(), r.code) << r.key_elements << " " << (r.iv ? r.iv : "") << " " << r.destination;
    // Error codes have the top bit set and are negative as int, which separates them from the
    // sizes 16 and 32.
    if (static_cast<int>(r.code) < 0) {
      EXPECT_EQ(last_error(), r.code);
      EXPECT_EQ(bytes(target)[0], 0x5A);  // nothing written
    }
  }
}

TEST_F(cipher_test, AesRoundTripAndPadding) {
  reset();
  astring("key");
  int source = fresh(VP_TYPE_BYTE, 20);
  // Twenty bytes leave 12 free in the second block, so the padding is twelve bytes of value 12 and
  // the result is 32 bytes long.
  for (int i = 0; i < 20; ++i) bytes(source)[i] = static_cast<uint8_t>(i + 1);
  int cipher = fresh(VP_TYPE_BYTE, 32);
  integer(AES_MODE_CBC).integer(20).integer(AES_PAD_RFC2040);
  ASSERT_EQ(run(&script::encrypt_as_aes), 0);
  EXPECT_EQ(result(), 32);
  for (int padding : {AES_PAD_RFC2040, AES_PAD_ZEROFILL}) {
    reset();
    astring("key");
    again(cipher);
    int back = array(padding == AES_PAD_RFC2040 ? "back1" : "back0", VP_TYPE_BYTE, 32);
    integer(AES_MODE_CBC).integer(32).integer(padding);
    ASSERT_EQ(run(&script::decrypt_as_aes), 0);
    // Decrypting with the same padding strips the 12 bytes and answers 20. With zero fill nothing
    // is stripped, so 32 bytes come back and the last one is still the padding value 12.
    EXPECT_EQ(result(), padding == AES_PAD_RFC2040 ? 20 : 32);
    EXPECT_EQ(bytes(back)[19], 20);
    if (padding == AES_PAD_ZEROFILL) {
      EXPECT_EQ(bytes(back)[31], 12);
    }
  }
}

TEST_F(cipher_test, Rc4AgreesWithOpensslAndRestores) {
  reset();
  astring("Key");
  int source = fresh(VP_TYPE_BYTE, 9);
  std::memcpy(bytes(source), "Plaintext", 9);
  int target = fresh(VP_TYPE_BYTE, 9);
  ASSERT_EQ(run(&script::encrypt_as_rc4), 0);
  EXPECT_EQ(code(), 0u);
  std::string ours(reinterpret_cast<char*>(bytes(target)), 9);
  EXPECT_EQ(hex(ours), "bbf316e8d940af0ad3");  // RFC 6229's well-known "Key"/"Plaintext" pair
  // openssl enc takes 16-byte RC4 keys.
  if (have_openssl()) {
    reset();
    astring("sixteen byte key");
    int plain = fresh(VP_TYPE_BYTE, 9);
    std::memcpy(bytes(plain), "Plaintext", 9);
    int made = fresh(VP_TYPE_BYTE, 9);
    ASSERT_EQ(run(&script::encrypt_as_rc4), 0);
    // OpenSSL 3 keeps RC4 in its legacy provider. A build without it, or an older one that does
    // not know the option, fails and the comparison is left out.
    std::string theirs =
        openssl("-rc4 -provider legacy -provider default -nosalt -K " + hex("sixteen byte key"), "Plaintext");
    if (theirs != "(failed)") {
      EXPECT_EQ(hex(std::string(reinterpret_cast<char*>(bytes(made)), 9)), hex(theirs));
    }
  }
  // Twice restores the text; a length beyond the source and an empty key
  // are refused.
  reset();
  // RC4 combines the data with a key stream by exclusive or, so the encrypting handler also
  // decrypts when it gets its own output and the same key.
  astring("Key");
  again(target);
  int back = fresh(VP_TYPE_BYTE, 9);
  ASSERT_EQ(run(&script::encrypt_as_rc4), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes(back)), 9), "Plaintext");
  reset();
  astring("");
  astring("abc");
  fresh(VP_TYPE_BYTE, 8);
  ASSERT_EQ(run(&script::encrypt_as_rc4), 0);
  EXPECT_EQ(code(), 0x87000001u);
  reset();
  astring("k");
  astring("abc");
  fresh(VP_TYPE_BYTE, 8);
  // Five is beyond "abc" even with its terminating zero counted.
  integer(5);
  ASSERT_EQ(run(&script::encrypt_as_rc4), 0);
  EXPECT_EQ(code(), 0x87000002u);
}

TEST_F(cipher_test, PasswordEncodings) {
  std::string first, second;
  for (std::string* out : {&first, &second}) {
    reset();
    astring("secret");
    ASSERT_EQ(run(&script::encode_password), 0);
    *out = text();
    EXPECT_EQ(out->find_first_of("\r\n"), std::string::npos);
    EXPECT_FALSE(out->empty());
  }
  // Encoding the same password twice must not give the same text, so stored encodings cannot be
  // compared to see whether passwords match.
  EXPECT_NE(first, second);
  reset();
  astring("secret");
  ASSERT_EQ(run(&script::encrypt_settings_string), 0);
  EXPECT_FALSE(text().empty());
  // The decoder only checks: nothing comes back.
  reset();
  astring(first.c_str());
  ASSERT_EQ(run(&script::decode_password), 0);
  EXPECT_EQ(text(), "");
  // The text is empty for good and bad input alike; only the last error tells them apart.
  EXPECT_EQ(last_error(), 0u);
  reset();
  astring("not base64 !");
  ASSERT_EQ(run(&script::decode_password), 0);
  EXPECT_EQ(text(), "");
  EXPECT_LT(s.last_error_code, 0);
}

TEST_F(cipher_test, OneTimePasswordsOfRfc6238) {
  // Base32 holds 5 bits in a character, so 32 characters make the 20 key bytes.
  const char* secret = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";  // "12345678901234567890"
  struct row {
    const char* time;
    int digits;
    // The password is a number, so leading zeros are lost: 07081804 is compared as 7081804. Fewer
    // digits keep the low end, as 94287082 becomes 287082. No period is passed, and second 59
    // falls into step 59 / 30 = 1.
    int64_t code;
  } rows[] = {{"1970-01-01T00:00:59", 8, 94287082},
              {"1970-01-01T00:00:59", 6, 287082},
              {"2005-03-18T01:58:29", 8, 7081804},
              {"2009-02-13T23:31:30", 8, 89005924}};
  for (const row& r : rows) {
    reset();
    astring(secret).astring("SHA1").astring(r.time).integer(r.digits);
    ASSERT_EQ(run(&script::generate_totp), 0);
    EXPECT_EQ(result(), r.code) << r.time;
  }
  // The same key as raw bytes.
  reset();
  // A byte array is taken as the key itself, without Base32 decoding, and must give the same
  // password as the text.
  int key = fresh(VP_TYPE_BYTE, 20);
  std::memcpy(bytes(key), "12345678901234567890", 20);
  astring("SHA1").astring("1970-01-01T00:00:59").integer(8);
  ASSERT_EQ(run(&script::generate_totp), 0);
  EXPECT_EQ(result(), 94287082);

  struct refusal {
    const char* secret;
    const char* algorithm;
    const char* time;
    int period;
    // The mask selects the bits to compare: two refusals are matched exactly, the unknown
    // algorithm by its top byte alone.
    uint32_t mask, code;
  } refusals[] = {{"!!!!", "SHA1", "", 30, 0xFFFFFFFFu, 0x84000FE7u},
                  {secret, "SHA1", "", 0, 0xFFFFFFFFu, 0x87000000u},
                  {secret, "NOSUCH", "1970-01-01T00:00:59", 30, 0xFF000000u, 0xC5000000u}};
  for (const refusal& r : refusals) {
    reset();
    astring(r.secret).astring(r.algorithm).astring(r.time).integer(6).integer(r.period);
    ASSERT_EQ(run(&script::generate_totp), 0);
    EXPECT_EQ(code() & r.mask, r.code) << r.secret << " " << r.algorithm << " " << r.period;
    EXPECT_EQ(last_error() & r.mask, r.code);
  }
  reset();
  // Digits and period are left out here, so the unreadable time is the one thing to refuse.
  astring(secret).astring("SHA1").astring("no date at all");
  ASSERT_EQ(run(&script::generate_totp), 0);
  EXPECT_LT(static_cast<int>(code()), 0);
}

}  // namespace
