// Registry access over the file-backed store: key paths, values in every
// form, enumeration past the name buffer's count, the Windows result
// numbers, the read-only machine root and hostile hive files.
#include "FrameWork/Support/core/registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/settings_test_folder.h"
#include "FrameWork/Support/core/tests/test_support.h"

namespace {

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::reg_set_folders(temp.path("user").c_str(), temp.path("machine").c_str());
  }
  void TearDown() override { platform::reg_set_folders(nullptr, nullptr); }

  // Stores a value of any type straight through the store.
  void put_raw(const char* subkey, const char* name, uint32_t type, const void* data, uint32_t size) {
    HKEY key = nullptr;
    ASSERT_EQ(platform::reg_create_key(HKEY_CURRENT_USER, subkey, KEY_WRITE, &key, nullptr), 0u);
    ASSERT_EQ(platform::reg_set_value(key, name, type, data, size), 0u);
    platform::reg_close_key(key);
  }

  settings_test_folder temp;
};

TEST_F(RegistryTest, CrackKey) {
  struct {
    const char* path;
    int size;
    int result;
    const char* subkey;
    HKEY root;
  } cases[] = {
      {"HKCU\\Software", 0, 8, "Software", HKEY_CURRENT_USER},
      {"HKCU\\Software", 4, ERROR_OVERFLOW, "Sof", HKEY_CURRENT_USER},
      {"HKCU\\Software", 9, 8, "Software", HKEY_CURRENT_USER},
      {"HKLM\\A\\B", 0, 3, "A\\B", HKEY_LOCAL_MACHINE},
      {"HKEY_LOCAL_MACHINE\\A\\B", 0, 3, "A\\B", HKEY_LOCAL_MACHINE},
      {"HKCULS\\x", 0, 1, "x", HKEY_CURRENT_USER_LOCAL_SETTINGS},
      {"HKPN\\", 0, 0, "", HKEY_PERFORMANCE_NLSTEXT},
      {"hklm\\Software", 0, ERROR_SYNTAX | 1, "", nullptr},
      {"HKLM", 0, ERROR_SYNTAX, "", nullptr},
      {"", 0, ERROR_SYNTAX, "", nullptr},
  };
  for (const auto& c : cases) {
    char subkey[64] = "junk";
    HKEY root = HKEY_USERS;
    EXPECT_EQ(registry::crack_key(c.path, subkey, &root, c.size), c.result) << c.path;
    EXPECT_STREQ(subkey, c.subkey) << c.path;
    EXPECT_EQ(root, c.root) << c.path;
  }
  // A root name of 64 characters or more is refused before any look-up.
  std::string long_root(63, 'H');
  EXPECT_EQ(registry::crack_key((long_root + "\\x").c_str(), nullptr, nullptr, 0), ERROR_SYNTAX | 1);
  EXPECT_EQ(registry::crack_key((long_root + "H").c_str(), nullptr, nullptr, 0), ERROR_SYNTAX | 1);
}

TEST_F(RegistryTest, CreateKeyRefusesAnExistingKey) {
  EXPECT_EQ(registry::create_key("HKCU\\Software\\Vendor\\App"), 0);
  EXPECT_EQ(registry::create_key("HKCU\\software\\VENDOR\\app"), static_cast<int>(0x82000050u));
  EXPECT_EQ(registry::create_key("HKCU\\Software"), static_cast<int>(0x82000050u));
  xStringPool pool;
  EXPECT_EQ(registry::enumerate_keys("HKCU\\Software\\Vendor", &pool), 1);
  EXPECT_STREQ(pool.get_string_pointer(0), "App");
}

TEST_F(RegistryTest, ValuesAsText) {
  const char* key = "HKCU\\Software\\Test";
  ASSERT_EQ(registry::set_value(key, "dword", static_cast<uint32_t>(255)), 0);
  ASSERT_EQ(registry::set_value(key, "qword", static_cast<uint64_t>(1)), 0);
  ASSERT_EQ(registry::set_value(key, "text", "1234567"), 0);
  const unsigned char big_endian[] = {0x12, 0x34, 0x56, 0x78};
  put_raw("Software\\Test", "be", REG_DWORD_BIG_ENDIAN, big_endian, 4);
  put_raw("Software\\Test", "expand", REG_EXPAND_SZ, "%PATH%", 7);
  struct {
    const char* name;
    int size;
    int result;
    const char* text;
  } cases[] = {
      {"dword", 0, 0, "0x000000FF"},
      {"qword", 0, 0, "0x0000000000000001"},
      {"be", 0, 0, "0x12345678"},
      {"TEXT", 0, 0, "1234567"},
      {"text", 9, 0, "1234567"},
      {"text", 8, ERROR_OVERFLOW, nullptr},  // 8 bytes with the terminator fill size 8
      {"text", 4, ERROR_WINDOWS_API | 234, nullptr},
      {"expand", 0, ERROR_CONTEXT, nullptr},
      {"missing", 0, ERROR_WINDOWS_API | 2, nullptr},
  };
  for (const auto& c : cases) {
    char text[1100];
    EXPECT_EQ(registry::get_value(key, c.name, text, c.size), c.result) << c.name;
    if (c.text) {
      EXPECT_STREQ(text, c.text) << c.name;
    }
  }
  // Without a buffer only the result counts.
  EXPECT_EQ(registry::get_value(key, "dword", static_cast<char*>(nullptr), 0), 0);
  EXPECT_EQ(registry::get_value(key, "dword", static_cast<char*>(nullptr), 5000), ERROR_PARAMETER);
  EXPECT_EQ(registry::get_value_type(key, "expand"), static_cast<int>(REG_EXPAND_SZ));
  EXPECT_EQ(registry::get_value_type(key, "Dword"), static_cast<int>(REG_DWORD));
}

TEST_F(RegistryTest, NumbersAndBytes) {
  const char* key = "HKCU\\Numbers";
  const unsigned char two[] = {1, 2}, three[] = {7, 8, 9};
  const unsigned char big_endian[] = {0, 0, 1, 0};
  registry::set_value(key, "seven", static_cast<uint32_t>(7));
  registry::set_value(key, "wide", static_cast<uint64_t>(0x0123456789ABCDEFull));
  registry::set_value(key, "two", two, 2);
  registry::set_value(key, "three", three, 3);
  put_raw("Numbers", "be", REG_DWORD_BIG_ENDIAN, big_endian, 4);
  put_raw("Numbers", "four", REG_SZ, "abc", 4);

  uint64_t value64 = 99;
  int type = 99;
  EXPECT_EQ(registry::get_value(key, "seven", &value64, &type), 0);
  EXPECT_EQ(value64, 7u);
  EXPECT_EQ(type, 4);
  EXPECT_EQ(registry::get_value(key, "wide", &value64, &type), 0);
  EXPECT_EQ(value64, 0x0123456789ABCDEFull);
  EXPECT_EQ(registry::get_value(key, "be", &value64, nullptr), 0);
  EXPECT_EQ(value64, 256u);
  EXPECT_EQ(registry::get_value(key, "two", &value64, &type), ERROR_OVERFLOW);
  EXPECT_EQ(value64, 0u);
  EXPECT_EQ(registry::get_value(key, "four", &value64, &type), ERROR_CONTEXT);

  uint32_t value32 = 99;
  struct {
    const char* name;
    int result;
    uint32_t value;
  } cases32[] = {
      {"seven", 0, 7}, {"be", 0, 256}, {"wide", ERROR_OVERFLOW, 0}, {"four", ERROR_CONTEXT, 0},
      {"none", ERROR_WINDOWS_API | 2, 0},
  };
  for (const auto& c : cases32) {
    EXPECT_EQ(registry::get_value(key, c.name, &value32), c.result) << c.name;
    EXPECT_EQ(value32, c.value) << c.name;
  }

  unsigned char data[16];
  std::memset(data, 0xEE, sizeof data);
  uint32_t size = sizeof data;
  EXPECT_EQ(registry::get_value(key, "three", data, &size), 0);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(data[0], 7);
  EXPECT_EQ(data[2], 9);
  for (int i = 3; i < 16; i++) EXPECT_EQ(data[i], 0) << i;
  size = 2;
  EXPECT_EQ(registry::get_value(key, "three", data, &size), ERROR_WINDOWS_API | 234);
  size = sizeof data;
  EXPECT_EQ(registry::get_value(key, "seven", data, &size), ERROR_CONTEXT);
}

TEST_F(RegistryTest, MissingKeyIsPathNotFoundEverywhere) {
  const char* missing = "HKCU\\No\\Such\\Key";
  const int not_found = ERROR_WINDOWS_API | 3;
  char text[16];
  unsigned char data[4];
  uint32_t size = sizeof data, value32 = 0;
  uint64_t value64 = 0;
  xStringPool keys, names;
  EXPECT_EQ(registry::enumerate_keys(missing, &keys), not_found);
  EXPECT_EQ(registry::enumerate_names(missing, &names), not_found);
  EXPECT_EQ(registry::delete_key(missing, "x"), not_found);
  EXPECT_EQ(registry::delete_value(missing, "x"), not_found);
  EXPECT_EQ(registry::get_value_type(missing, "x"), not_found);
  EXPECT_EQ(registry::get_value(missing, "x", text, sizeof text), not_found);
  EXPECT_EQ(registry::get_value(missing, "x", data, &size), not_found);
  EXPECT_EQ(registry::get_value(missing, "x", &value32), not_found);
  EXPECT_EQ(registry::get_value(missing, "x", &value64, nullptr), not_found);
  EXPECT_EQ(registry::get_value("HKLM\\Software", "x", text, sizeof text), not_found);
}

TEST_F(RegistryTest, DeletingKeysAndValues) {
  registry::set_value("HKCU\\Top\\Middle\\Leaf", "v", static_cast<uint32_t>(1));
  registry::set_value("HKCU\\Top", "name", "x");
  EXPECT_EQ(registry::delete_key("HKCU\\Top", "Middle"), ERROR_WINDOWS_API | 5);  // it has a subkey
  EXPECT_EQ(registry::delete_key("HKCU\\Top", "middle\\LEAF"), 0);
  EXPECT_EQ(registry::delete_key("HKCU\\Top", "Middle"), 0);
  EXPECT_EQ(registry::delete_key("HKCU\\Top", "Middle"), ERROR_WINDOWS_API | 2);
  EXPECT_EQ(registry::delete_value("HKCU\\Top", "NAME"), 0);
  EXPECT_EQ(registry::delete_value("HKCU\\Top", "name"), ERROR_WINDOWS_API | 2);
  xStringPool pool;
  EXPECT_EQ(registry::enumerate_keys("HKCU\\Top", &pool), 0);
}

TEST_F(RegistryTest, MachineRootIsReadOnly) {
  EXPECT_EQ(registry::set_value("HKLM\\Software\\X", "v", "x"), ERROR_WINDOWS_API | 5);
  EXPECT_EQ(registry::create_key("HKLM\\Software\\X"), ERROR_WINDOWS_API | 5);
  EXPECT_EQ(registry::set_value("HKCR\\.txt", "", "txtfile"), ERROR_WINDOWS_API | 5);
  // What the machine's hive holds is read.
  std::filesystem::create_directories(temp.path("machine"));
  settings_test_folder::put(temp.path("machine/HKEY_LOCAL_MACHINE.hive"),
                            "QVXREG1\nK Software%5CVendor\nV Version 4 07000000\n");
  uint32_t value = 0;
  EXPECT_EQ(registry::get_value("HKLM\\Software\\Vendor", "version", &value), ERROR_WINDOWS_API | 3);
  settings_test_folder::put(temp.path("machine/HKEY_LOCAL_MACHINE.hive"),
                            "QVXREG1\nK Software\\Vendor\nV Version 4 07000000\n");
  EXPECT_EQ(registry::get_value("HKLM\\Software\\Vendor", "version", &value), 0);
  EXPECT_EQ(value, 7u);
}

TEST_F(RegistryTest, EnumerationPastTheNameBufferCount) {
  // The hive is written whole: a key at a time would rewrite it 1,100 times.
  const int count = 1100;
  std::string hive = "QVXREG1\n";
  for (int i = 0; i < count; i++) {
    char line[32];
    std::snprintf(line, sizeof line, "K Many\\%04d\n", i);
    hive += line;
  }
  std::filesystem::create_directories(temp.path("user"));
  settings_test_folder::put(temp.path("user/HKEY_CURRENT_USER.hive"), hive);
  xStringPool pool;
  ASSERT_EQ(registry::enumerate_keys("HKCU\\Many", &pool), count);
  int used = 0;
  const int32_t* index = static_cast<const int32_t*>(pool.index_get_pointer(&used));
  ASSERT_EQ(used, count);
  for (int i = 0; i < count; i += 137) {
    char name[16];
    std::snprintf(name, sizeof name, "%04d", i);
    EXPECT_STREQ(pool.get_string_pointer(index[i]), name) << i;
  }
  EXPECT_STREQ(pool.get_string_pointer(index[count - 1]), "1099");
  // A pool that already has an index is refused.
  box_counter boxes;
  EXPECT_EQ(registry::enumerate_keys("HKCU\\Many", &pool), ERROR_CONDITION);
}

TEST_F(RegistryTest, ValueNamesInStoredOrderAndOverLongNames) {
  registry::set_value("HKCU\\V", "zeta", static_cast<uint32_t>(1));
  registry::set_value("HKCU\\V", "alpha", static_cast<uint32_t>(2));
  registry::set_value("HKCU\\V", "ZETA", static_cast<uint32_t>(3));  // the same value
  xStringPool pool;
  ASSERT_EQ(registry::enumerate_names("HKCU\\V", &pool), 2);
  int used = 0;
  const int32_t* index = static_cast<const int32_t*>(pool.index_get_pointer(&used));
  EXPECT_STREQ(pool.get_string_pointer(index[0]), "zeta");
  EXPECT_STREQ(pool.get_string_pointer(index[1]), "alpha");
  std::string long_name(1100, 'n');
  registry::set_value("HKCU\\V", long_name.c_str(), "x");
  xStringPool again;
  EXPECT_EQ(registry::enumerate_names("HKCU\\V", &again), ERROR_WINDOWS_API | 234);
}

TEST_F(RegistryTest, HostileHiveFilesAreReadWithoutHarm) {
  std::filesystem::create_directories(temp.path("user"));
  const std::string hives[] = {
      "QVXREG1\nV orphan 4 01000000\n",
      "K a\\\\b\nV x 4 0\nV y 99999999999 00\nV z 4 GG\n",
      "K %\nK %4\nK %ZZ\nV % 1 00\n",
      std::string("K ") + std::string(300, 'k') + "\n",
      "K good\nV v 1 6100\nV v 1 6200\n",
  };
  for (const std::string& hive : hives) {
    settings_test_folder::put(temp.path("user/HKEY_CURRENT_USER.hive"), hive);
    xStringPool pool;
    EXPECT_GE(registry::enumerate_keys("HKCU\\", &pool), 0) << hive;
  }
  char text[8];
  EXPECT_EQ(registry::get_value("HKCU\\good", "v", text, sizeof text), 0);
  EXPECT_STREQ(text, "a");  // the first of two equal names counts
  EXPECT_EQ(registry::set_value("HKCU\\good", "w", "b"), 0);
  EXPECT_EQ(registry::get_value("HKCU\\good", "v", text, sizeof text), 0);
}

}  // namespace
