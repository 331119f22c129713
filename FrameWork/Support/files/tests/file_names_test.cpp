// File names and facts: temporary names with extensions, numbered file
// sequences, corrected names, attributes and their text, times, sizes and
// existence.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_temporary.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/tests/file_table_test_folder.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "Platform/process.h"

namespace {
// A namespace of the file's own holds the using-directive: in a unity batch
// it would otherwise reach the files compiled after this one.
namespace file_names_cases {

using namespace file;

TEST(FileNames, TemporaryNamesWithAnExtension) {
  file_table_test_folder folder;
  box_counter boxes;
  char name[4096];
  ASSERT_EQ(get_temp_filename(name, "htm", "Tests"), 0);
  // "qvx-<process id>-<hex>.htm", empty, registered; the system's file is gone.
  std::string made(name);
  std::string stem = folder.path("qvx-" + std::to_string(platform::current_process_id()) + "-");
  EXPECT_EQ(made.rfind(stem, 0), 0u) << made;
  EXPECT_EQ(made.substr(made.size() - 4), ".htm");
  EXPECT_TRUE(file_table_test_folder::exists(made));
  // Only the user may read it, whatever the umask lets others do.
  EXPECT_EQ(std::filesystem::status(made).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_GE(tfm_find_file(name), 0);
  std::string system_made = made.substr(0, made.size() - 4) + ".TMP";
  EXPECT_FALSE(file_table_test_folder::exists(system_made));

  ASSERT_EQ(get_temp_filename(name, ".txt", nullptr), 0);  // a leading dot is not doubled
  EXPECT_EQ(std::string(name).find(".."), std::string::npos);
  ASSERT_EQ(get_temp_filename(name, nullptr, nullptr), 0);
  EXPECT_NE(std::string(name).find(".TMP"), std::string::npos);
  EXPECT_EQ(boxes.count(), 0u);
  support::app()->tmp_base[0] = 0;
  EXPECT_EQ(get_temp_filename(name, "htm", nullptr), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);
}

// A name whose extension is taken, in the tick the system's names come
// from: the next system name is tried while the system's file of this one
// still exists, so each try gets another; before, the system handed the
// same name back within the tick until the tries ran out (a script's two
// GetTempFile calls of one extension failed now and then).
TEST(FileNames, TemporaryNameWhoseExtensionIsTakenTriesTheNextName) {
  file_table_test_folder folder;
  box_counter boxes;
  std::set<std::string> made;
  char name[4096];
  for (int round = 0; round < 20; ++round) {
    // The system's name of this tick kept, and the next three taken with
    // the extension asked for.
    ASSERT_EQ(get_temp_filename(name, nullptr, nullptr), 0);
    const std::string kept(name);
    const size_t dash = kept.rfind('-'), dot = kept.rfind(".TMP");
    ASSERT_TRUE(dash != std::string::npos && dot != std::string::npos && dot > dash) << kept;
    const unsigned number = unsigned(std::stoul(kept.substr(dash + 1, dot - dash - 1), nullptr, 16));
    std::vector<std::string> taken;
    for (unsigned next = 1; next <= 3; ++next) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "%X.txt", (number + next) & 0xFFFF);
      const std::string other = kept.substr(0, dash + 1) + hex;
      if (file_table_test_folder::exists(other)) continue;  // made by an earlier round
      taken.push_back(other);
      std::FILE* f = std::fopen(other.c_str(), "w");
      ASSERT_NE(f, nullptr) << other;
      std::fclose(f);
    }
    ASSERT_EQ(get_temp_filename(name, round % 2 == 0 ? ".txt" : "txt", nullptr), 0) << "round " << round;
    EXPECT_TRUE(made.insert(name).second) << name;
    for (const std::string& other : taken) EXPECT_NE(other, name);
    EXPECT_TRUE(file_table_test_folder::exists(name));
    for (const std::string& other : taken) std::remove(other.c_str());
  }
  EXPECT_EQ(boxes.count(), 0u);
}

// Many names of one extension made in a row and all kept, as a script
// that writes a file for each item makes them: each is new and none fails,
// however many fall within one tick.
TEST(FileNames, ManyTemporaryNamesKeptInARow) {
  file_table_test_folder folder;
  box_counter boxes;
  std::set<std::string> made;
  for (int n = 0; n < 600; ++n) {
    char name[4096];
    ASSERT_EQ(get_temp_filename(name, "htm", nullptr), 0) << n;
    EXPECT_TRUE(made.insert(name).second) << name;
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(FileNames, SplittingSampleNames) {
  struct sample_case {
    const char* sample;
    int result;
    const char* base;
    const char* extension;
    const char* format;
  } cases[] = {
      {"C:\\Out\\image_001.jpg", 1, "C:\\Out\\image_", ".jpg", "%03d"},
      {"/out/page0042", 42, "/out/page", ".", "%04d"},
      {"/out.d/p123456789.htm", 123456789, "/out.d/p", ".htm", "%09d"},
      {"/out.d/7", 7, "/out.d/", ".", "%01d"},
      {"report.txt", ERROR_SOFT, nullptr, nullptr, nullptr},
      {"x1234567890.txt", ERROR_SOFT, nullptr, nullptr, nullptr},  // ten digits
      {".txt", ERROR_SOFT, nullptr, nullptr, nullptr},             // nothing before the extension
  };
  for (const auto& c : cases) {
    char base[4096], extension[4096], format[32];
    int number = -1;
    EXPECT_EQ(sequential_create_image(c.sample, base, extension, format, &number), c.result) << c.sample;
    if (c.result < 0) continue;
    EXPECT_STREQ(base, c.base);
    EXPECT_STREQ(extension, c.extension);
    EXPECT_STREQ(format, c.format);
    EXPECT_EQ(number, c.result);
  }
}

TEST(FileNames, FindingTheNextFreeNumberedName) {
  file_table_test_folder folder;
  box_counter boxes;
  file_table_test_folder::put(folder.path("image_001.jpg"), "");
  file_table_test_folder::put(folder.path("image_002.jpg"), "");
  auto sequence = std::make_unique<file_sequence_s>();
  std::snprintf(sequence->name, sizeof sequence->name, "%s", folder.path("image_001.jpg").c_str());
  ASSERT_EQ(sequential_create_image(sequence.get()), 0);
  EXPECT_EQ(sequential_get_next_name(sequence.get()), 3);
  EXPECT_EQ(std::string(sequence->name), folder.path("image_003.jpg"));
  EXPECT_FALSE(file_table_test_folder::exists(sequence->name));  // searching creates nothing

  // The default format, a folder in the way (taken), a missing folder (an error).
  char name[4096];
  int number = 1;
  std::string base = folder.path("page");
  std::filesystem::create_directory(base + "0001.htm");
  EXPECT_EQ(sequential_get_next_name(base.c_str(), ".htm", name, &number, nullptr), 2);
  EXPECT_EQ(std::string(name), base + "0002.htm");
  number = 1;
  EXPECT_EQ(sequential_get_next_name(folder.path("no/page").c_str(), ".htm", name, &number, nullptr), ERROR_SOFT | 3);

  // A format without the number builds the same name twice.
  number = 1;
  EXPECT_EQ(sequential_get_next_name(folder.path("image_").c_str(), ".jpg", name, &number, "001"), ERROR_SOFT);
  EXPECT_EQ(boxes.count(), 1u);
  // Formats are the caller's text, never more than one number conversion.
  for (const char* bad : {"%s", "%d%d", "%n", "%99999d", "%"})
    EXPECT_EQ(sequential_get_next_name(base.c_str(), ".htm", name, &number, bad), ERROR_PARAMETER) << bad;
  // Past the last number nothing is free.
  number = 99999;
  EXPECT_EQ(sequential_get_next_name(base.c_str(), ".htm", name, &number, nullptr), ERROR_SOFT | 80);
  EXPECT_STREQ(name, "");

  // Creating takes the free name.
  int result = 1;
  number = 1;
  HANDLE handle = sequential_create(folder.path("image_").c_str(), ".jpg", name, &number, &result, "%03d");
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(number, 3);
  EXPECT_EQ(result, 0);
  close(handle);
  EXPECT_TRUE(file_table_test_folder::exists(folder.path("image_003.jpg")));
  file_table_test_folder::put(folder.path("xx.jpg"), "");
  EXPECT_EQ(sequential_create(folder.path("x").c_str(), ".jpg", name, &number, &result, "x"), INVALID_HANDLE_VALUE);
  EXPECT_EQ(result, ERROR_PARAMETER);
}

TEST(FileNames, CorrectedLongAndShortNames) {
  file_table_test_folder folder;
  file_table_test_folder::put(folder.path("x.txt"), "");
  char name[4096];
  std::string written = folder.folder.string() + "\\x.txt";  // either delimiter
  std::snprintf(name, sizeof name, "%s", written.c_str());
  EXPECT_EQ(get_corrected_filename(name, nullptr), 0);
  EXPECT_EQ(std::string(name), folder.path("x.txt"));
  char out[4096];
  EXPECT_EQ(get_corrected_filename(const_cast<char*>("http://a.test/X.htm"), out), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_STREQ(out, "http://a.test/X.htm");
  std::string missing = folder.path("none.txt");
  std::snprintf(name, sizeof name, "%s", missing.c_str());
  EXPECT_EQ(get_corrected_filename(name, out), ERROR_FILE | 2);
  EXPECT_EQ(std::string(out), missing);  // the name unchanged

  EXPECT_EQ(get_file_long_name(folder.path("x.txt").c_str(), out), 0);
  EXPECT_STREQ(out, "x.txt");
  EXPECT_EQ(get_file_short_name(folder.path("x.txt").c_str(), out), 0);  // no 8.3 names here
  EXPECT_STREQ(out, "x.txt");
  EXPECT_EQ(get_path_short_name(folder.path("x.txt").c_str(), out), 0);
  EXPECT_EQ(std::string(out), folder.path("x.txt"));
  EXPECT_EQ(get_path_long_name(missing.c_str(), out), ERROR_FILE | 2);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(get_file_long_name(missing.c_str(), out), ERROR_FILE | 2);
}

TEST(FileNames, AttributesAndTheirText) {
  struct text_case {
    uint32_t attributes;
    int short_form;
    const char* text;
  } cases[] = {
      {0x23, 0, "Archive, Hidden, Read Only"},
      {0x23, 1, "A H R"},
      {0x5817, 0, "Compressed, Directory, Encrypted, Hidden, Offline, Read Only, System"},
      {0x80, 0, ""},
  };
  for (const auto& c : cases) {
    char text[128] = "junk";
    EXPECT_EQ(attribute_to_string(c.attributes, text, c.short_form), 0);
    EXPECT_STREQ(text, c.text);
  }

  file_table_test_folder folder;
  std::string name = folder.path("a.txt");
  file_table_test_folder::put(name, "abc");
  uint32_t attributes = 0;
  EXPECT_EQ(get_file_attributes(name.c_str(), &attributes), 0);
  EXPECT_EQ(attributes, 0x20u);
  EXPECT_EQ(get_file_attributes(folder.folder.string().c_str(), &attributes), 0);
  EXPECT_EQ(attributes & 0x10u, 0x10u);
  file_table_test_folder::put(folder.path(".hidden"), "");
  EXPECT_EQ(get_file_attributes(folder.path(".hidden").c_str(), &attributes), 0);
  EXPECT_EQ(attributes & 0x2u, 0x2u);
  EXPECT_EQ(set_file_attributes(name.c_str(), 0x1), 0);
  EXPECT_EQ(get_file_attributes(name.c_str(), &attributes), 0);
  EXPECT_EQ(attributes & 0x1u, 0x1u);
  EXPECT_EQ(set_file_attributes(name.c_str(), 0x20), 0);
  HANDLE handle = open(name.c_str(), FO_SHARE_READ);
  EXPECT_EQ(get_file_attributes(handle, &attributes), 0);
  EXPECT_EQ(attributes, 0x20u);
  close(handle);
  attributes = 7;
  EXPECT_EQ(get_file_attributes(folder.path("none").c_str(), &attributes), ERROR_FILE | ERROR_CT_WINDOWS | 2);
  EXPECT_EQ(attributes, 0u);
  EXPECT_EQ(set_file_attributes(folder.path("none").c_str(), 1), ERROR_FILE | ERROR_CT_WINDOWS | 2);
}

TEST(FileNames, TimesSizesAndExistence) {
  file_table_test_folder folder;
  box_counter boxes;
  std::string name = folder.path("t.txt");
  file_table_test_folder::put(name, std::string(5000, 'z'));
  // 2020-01-02 03:04:05 UTC as a file time.
  const uint64_t ticks = 132224390450000000ull;
  FILETIME modified = {uint32_t(ticks), uint32_t(ticks >> 32)};
  EXPECT_EQ(set_file_times(name.c_str(), nullptr, &modified), 0);
  FILETIME seen = {};
  EXPECT_EQ(get_modified_time(name.c_str(), &seen), 0);
  EXPECT_EQ(seen.dwLowDateTime, modified.dwLowDateTime);
  EXPECT_EQ(seen.dwHighDateTime, modified.dwHighDateTime);
  HANDLE handle = open(name.c_str(), FO_SHARE_READ);
  FILETIME by_handle = {};
  EXPECT_EQ(get_modified_time(handle, &by_handle, 0), 0);
  EXPECT_EQ(by_handle.dwLowDateTime, modified.dwLowDateTime);
  EXPECT_EQ(get_create_time(handle, &by_handle, 0), 0);
  EXPECT_NE(by_handle.dwHighDateTime, 0u);
  uint64_t size = 0;
  EXPECT_EQ(get_size(handle, &size, 0), 0);
  EXPECT_EQ(size, 5000u);
  close(handle);

  uint32_t small = 0;
  EXPECT_EQ(get_size(name.c_str(), &small), 0);
  EXPECT_EQ(small, 5000u);
  EXPECT_EQ(get_size(folder.path("none").c_str(), &size), ERROR_SOFT | 2);
  seen = {1, 1};
  EXPECT_EQ(get_create_time(folder.path("none").c_str(), &seen), ERROR_SOFT | 2);
  EXPECT_EQ(seen.dwLowDateTime | seen.dwHighDateTime, 0u);
  EXPECT_EQ(set_file_times(folder.path("none").c_str(), nullptr, &modified), ERROR_FILE | ERROR_CT_WINDOWS | 2);
  EXPECT_EQ(boxes.count(), 0u);
  // A bad handle is reported unless silent.
  EXPECT_EQ(get_modified_time(INVALID_HANDLE_VALUE, &seen, 1), ERROR_WINDOWS_API | 6);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(get_modified_time(INVALID_HANDLE_VALUE, &seen, 0), ERROR_WINDOWS_API | 6);
  EXPECT_EQ(boxes.count(), 1u);

  EXPECT_EQ(does_file_exist(name.c_str()), 1);
  EXPECT_EQ(does_file_exist(folder.folder.string().c_str()), 1);  // folders too
  EXPECT_EQ(does_file_exist(folder.path("none").c_str()), 0);
  EXPECT_EQ(does_file_exist(""), 0);
  EXPECT_EQ(does_file_exist(nullptr), 0);
}

// A folder counts as missing only when the system says "path not found";
// no box is shown for the probe that finds out.
TEST(FileNames, FolderExistence) {
  file_table_test_folder folder;
  box_counter boxes;
  std::string plain = folder.path("plain.txt");
  file_table_test_folder::put(plain, "x");
  std::filesystem::create_directory(folder.path("Logs"));
  struct folder_case {
    std::string path;
    int exists;
  } cases[] = {
      {folder.path("Logs") + "/", 1},
      {folder.path("Logs"), 1},  // without its closing delimiter
      {folder.path("Missing") + "/", 0},
      {folder.path("Missing/Deeper"), 0},
      {plain + "/", 0},  // a file is no folder
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(does_path_exist(c.path.c_str()), c.exists) << c.path;
  EXPECT_EQ(does_path_exist(nullptr), 0);
  EXPECT_EQ(boxes.count(), 0u);
}

}  // namespace file_names_cases
}  // namespace
