// The per-user protection of stored secrets: round trips, the key file's
// mode, clear values, another user's key and damaged values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "Platform/user_protection.h"

namespace fs = std::filesystem;

namespace {

struct protection_fixture : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("protect-" + std::to_string(getpid()));
    fs::remove_all(dir);
    platform::set_protection_key_file((dir / "keys" / "user.key").string());
  }
  void TearDown() override {
    platform::set_protection_key_file("");
    fs::remove_all(dir);
  }
};

TEST_F(protection_fixture, SecretsRoundTripUnderOneKey) {
  for (const std::string& secret : {std::string("pa55word"), std::string(), std::string(63, 'x'),
                                   std::string("\0\xff\x01 binary", 10)}) {
    std::string sealed, back;
    ASSERT_TRUE(platform::protect_secret(secret, &sealed));
    EXPECT_TRUE(platform::is_protected_secret(sealed));
    EXPECT_EQ(sealed.find(secret.empty() ? std::string("\x01") : secret), std::string::npos);
    EXPECT_EQ(platform::unprotect_secret(sealed, &back), 1);
    EXPECT_EQ(back, secret);
  }
  // A fresh nonce each time: the same secret seals differently.
  std::string first, second;
  ASSERT_TRUE(platform::protect_secret("same", &first));
  ASSERT_TRUE(platform::protect_secret("same", &second));
  EXPECT_NE(first, second);
  EXPECT_EQ(fs::status(dir / "keys" / "user.key").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::file_size(dir / "keys" / "user.key"), 32u);
}

TEST_F(protection_fixture, ClearAndBrokenValues) {
  std::string back;
  EXPECT_EQ(platform::unprotect_secret("plain-old", &back), 0);
  EXPECT_EQ(back, "plain-old");
  std::string sealed;
  ASSERT_TRUE(platform::protect_secret("secret", &sealed));
  struct row {
    std::string text;
    int result;
  };
  std::string flipped = sealed;
  // A character inside the cipher text (the last ones may be padding bits).
  const size_t inside = std::string(platform::PROTECTED_SECRET_MARKER).size() + 20;
  flipped[inside] = flipped[inside] == 'A' ? 'B' : 'A';
  const row rows[] = {
      {std::string(platform::PROTECTED_SECRET_MARKER) + "not*base64", -1},
      {std::string(platform::PROTECTED_SECRET_MARKER) + "QUJD", -1},  // shorter than nonce and tag
      {std::string(platform::PROTECTED_SECRET_MARKER), -1},
      {flipped, -1},
  };
  for (const row& r : rows) EXPECT_EQ(platform::unprotect_secret(r.text, &back), r.result) << r.text;
  // Another user's key does not open it.
  platform::set_protection_key_file((dir / "other.key").string());
  EXPECT_EQ(platform::unprotect_secret(sealed, &back), -1);
  // A key file of the wrong size is refused, not replaced.
  std::ofstream(dir / "short.key") << "short";
  platform::set_protection_key_file((dir / "short.key").string());
  EXPECT_FALSE(platform::protect_secret("x", &sealed));
  EXPECT_EQ(fs::file_size(dir / "short.key"), 5u);
}

}  // namespace
