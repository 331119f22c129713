// Settings functions: the choice of the settings file, plain values, values
// enciphered under the key tiers and the default key, the size limits and
// the parameter errors.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/aes.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/fn_general/script_functions_settings.h"
#include "FrameWork/Support/fn_general/tests/script_functions_fixture.h"
#include "FrameWork/Support/strings/encoding.h"

namespace fs = std::filesystem;

namespace {

class settings_test : public functions_test {
 public:
  fs::path folder;
  std::string file;
  settings_test() {
    folder = fs::temp_directory_path() /
             ("settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
    file = (folder / "s.ini").string();
  }
  ~settings_test() override { fs::remove_all(folder); }

  std::string stored(const char* key) {
    char value[0x20000] = {};
    ini::get_single_entry(file.c_str(), "S", key, value, sizeof value);
    return value;
  }
  int put_encrypted(const std::string& value, const std::string& password) {
    start().astring(file).astring("S").astring("E").astring(value).astring(password);
    return run(&script::put_encrypted_setting);
  }
  std::string get_encrypted(const std::string& password) {
    start().astring(file).astring("S").astring("E").astring(password);
    EXPECT_EQ(run(&script::get_encrypted_setting), 0);
    return text();
  }
  // The stored value deciphered with a key of exactly key_size bytes.
  std::string decipher(const unsigned char* key, int key_size) {
    std::string text = stored("E");
    std::vector<uint8_t> cipher(text.size());
    int count = 0;
    EXPECT_EQ(encoding::base64_decode_line(text.substr(1, text.size() - 2).c_str(), cipher.data(), &count), 0);
    std::vector<char> plain(size_t(count) + 17, 0);
    if (aes::decrypt(key, key_size * 8, cipher.data(), count, plain.data(), AES_MODE_CBC, nullptr, 0) < 0) return "";
    return plain.data();
  }
};

std::string application_data() {
  char folder[4096] = {};
  file::get_application_data_path(folder, 0);
  std::string text = folder;
  if (!text.empty() && text.back() != '/') text += '/';
  return text;
}

TEST_F(settings_test, ScriptsWithoutAFileParameterUseAnIniNamedAfterThemselves) {
  struct row {
    const char* script_path;
    const char* ini;
  } rows[] = {{"/work/report.cx", "report.ini"}, {"/a/b.c.cx", "b.c.ini"}, {"/a/noextension", "noextension.ini"}};
  for (const row& r : rows) {
    std::strcpy(s.file_path, r.script_path);
    start().astring("S").astring("K");
    int n = 0;
    std::string path;
    ASSERT_EQ(s.settings_file_parameter(call.get(), 3, &n, &path), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(path, application_data() + r.ini) << r.script_path;
  }
  // A script run from a string has no file to be named after.
  s.file_path[0] = 0;
  start().astring("S").astring("K");
  EXPECT_EQ(static_cast<uint32_t>(run(&script::get_setting)), 0x87000FECu);
  start().astring("S").astring("K").integer(1);
  EXPECT_EQ(static_cast<uint32_t>(run(&script::put_setting)), 0x87000FECu);
}

TEST_F(settings_test, FileParameterForms) {
  std::string bare = "my.ini", qualified = "/x/y/my.ini", empty;
  ASSERT_EQ(script::settings_file_resolve(&bare), 0);
  EXPECT_EQ(bare, application_data() + "my.ini");
  ASSERT_EQ(script::settings_file_resolve(&qualified), 0);
  EXPECT_EQ(qualified, "/x/y/my.ini");
  ASSERT_EQ(script::settings_file_resolve(&empty), 0);
  EXPECT_EQ(empty, application_data() + support::app()->ini_name);
  std::string long_name(4090, 'n');
  EXPECT_EQ(script::settings_file_resolve(&long_name), ERROR_OVERFLOW);
  // A bare name too long for the folder is the call's dword result.
  start().astring(std::string(4090, 'n')).astring("S").astring("K");
  ASSERT_EQ(run(&script::get_setting), 0);
  EXPECT_EQ(code(), static_cast<uint32_t>(ERROR_OVERFLOW));
  EXPECT_EQ(last_error(), static_cast<uint32_t>(ERROR_OVERFLOW));
}

TEST_F(settings_test, PlainValuesRoundTrip) {
  start().astring(file).astring("S").astring("K").integer(42);
  ASSERT_EQ(run(&script::put_setting), 0);
  EXPECT_EQ(code(), 0u);
  EXPECT_EQ(stored("K"), "42");
  start().astring(file).astring("S").astring("T").astring("some text");
  ASSERT_EQ(run(&script::put_setting), 0);
  start().astring(file).astring("S").astring("T");
  ASSERT_EQ(run(&script::get_setting), 0);
  EXPECT_EQ(text(), "some text");
  start().astring(file).astring("S").astring("missing");
  ASSERT_EQ(run(&script::get_setting), 0);
  EXPECT_EQ(text(), "");
  EXPECT_EQ(last_error() & 0xFF000000u, 0x81000000u);
}

TEST_F(settings_test, ParameterErrors) {
  std::string long_name(256, 's');
  start().astring(file).astring(long_name).astring("K");
  EXPECT_EQ(run(&script::get_setting), SP_ERROR_TOO_LONG);
  start().astring(file).astring("S").astring("K").wstring(u"wide");
  EXPECT_EQ(run(&script::put_setting), SP_ERROR_TYPE);
  EXPECT_STREQ(s.extended_error_text, "Parameter 4, must be compatible 8-bit (ANSI) string.");
  start().astring(file).astring("S").astring("K").real(1.5);
  EXPECT_EQ(run(&script::put_setting), SP_ERROR_TYPE);
  EXPECT_STREQ(s.extended_error_text, "Parameter 4, must be compatible integer (long).");
  // The file is there only with the full count: four parameters to
  // GetSetting are section, key and an extra one.
  start().astring(file).astring("S").astring("K").astring("x");
  EXPECT_EQ(static_cast<uint32_t>(run(&script::get_setting)), 0x87000FECu);
  std::strcpy(s.file_path, "/a/b.cx");
  start().astring("S").astring("K").astring("x").astring("y");
  EXPECT_EQ(run(&script::get_setting), SP_ERROR_EXTRA);
  // Three parameters to GetEncryptedSetting: no file, and the password given.
  start().astring("S").astring("E").astring("pw");
  EXPECT_EQ(run(&script::get_encrypted_setting), 0);
  start().astring(file).astring("S").astring("E").astring("v").integer(7);
  // The password may be of any type; with five parameters nothing is missing.
  EXPECT_EQ(run(&script::put_encrypted_setting), 0);
}

TEST_F(settings_test, EncipheredValuesUseTheKeyTiers) {
  struct row {
    std::string password;
    int key_size;
  } rows[] = {{"short", 16}, {"0123456789abcdef", 24}, {std::string(23, 'k'), 24}, {std::string(24, 'k'), 32},
              {std::string(40, 'z'), 32}};
  for (const row& r : rows) {
    ASSERT_EQ(put_encrypted("the value", r.password), 0) << r.password;
    std::string text = stored("E");
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.front(), '?');
    EXPECT_EQ(text.back(), '?');
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    unsigned char key[32] = {};
    std::memcpy(key, r.password.data(), std::min<size_t>(r.password.size(), 32));
    unsigned char marker[4];
    settings_cipher::check_marker(marker);
    EXPECT_EQ(decipher(key, r.key_size), std::string(reinterpret_cast<char*>(marker), 4) + "the value")
        << r.password;
    EXPECT_EQ(get_encrypted(r.password), "the value");
    EXPECT_EQ(last_error(), 0u);
  }
  // A 16-character password is not an AES-128 key.
  put_encrypted("v", "0123456789abcdef");
  EXPECT_EQ(decipher(reinterpret_cast<const unsigned char*>("0123456789abcdef"), 16).find("v"), std::string::npos);
}

TEST_F(settings_test, WrongKeysPlainValuesAndTheDefaultKey) {
  ASSERT_EQ(put_encrypted("secret", "right"), 0);
  EXPECT_EQ(get_encrypted("wrong"), "");
  EXPECT_EQ(last_error(), static_cast<uint32_t>(ERROR_SOFT));
  // A value written plainly comes back as it is, with the note 1.
  start().astring(file).astring("S").astring("E").astring("plain");
  run(&script::put_setting);
  EXPECT_EQ(get_encrypted("any"), "plain");
  EXPECT_EQ(last_error(), 1u);
  // Damaged Base64 is the decoder's error.
  start().astring(file).astring("S").astring("E").astring("?@@@@?");
  run(&script::put_setting);
  EXPECT_EQ(get_encrypted("any"), "");
  EXPECT_LT(s.last_error_code, 0);
  // An empty password is the installation's default key.
  ASSERT_EQ(put_encrypted("by default", ""), 0);
  unsigned char key[16];
  settings_cipher::default_key(key);
  EXPECT_EQ(decipher(key, 16).substr(4), "by default");
  EXPECT_EQ(get_encrypted(""), "by default");
}

TEST_F(settings_test, SizeLimits) {
  std::string longest(0xBFEF, 'v');
  ASSERT_EQ(put_encrypted(longest, "pw"), 0);
  EXPECT_EQ(code(), 0u);
  // What was written reads back.
  EXPECT_EQ(get_encrypted("pw"), longest);
  ASSERT_EQ(put_encrypted(longest + "v", "pw"), 0);
  EXPECT_EQ(code(), static_cast<uint32_t>(ERROR_OVERFLOW));
  EXPECT_EQ(last_error(), static_cast<uint32_t>(ERROR_OVERFLOW));
  EXPECT_STREQ(s.last_error_text, "Source data is too larg (0xC000 limit).");
  EXPECT_EQ(get_encrypted("pw"), longest);
}

}  // namespace
