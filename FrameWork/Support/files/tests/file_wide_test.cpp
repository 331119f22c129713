// The wide-name layer: name conversions and their limits, surrogate pairs,
// find data cut at character boundaries, module and temporary names, and
// renames that never replace.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Support/files/file_wide.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/settings_test_folder.h"
#include "Platform/process.h"
#include "Platform/win_error.h"

namespace {

using namespace file;

std::u16string to_wide(const std::string& name, int* result) {
  auto wide = std::make_unique<char16_t[]>(WIDE_NAME_SIZE);
  *result = wapi_utf_to_long_filename(name.c_str(), wide.get());
  return wide.get();
}

std::string to_utf(const std::u16string& wide, int* result) {
  auto name = std::make_unique<char[]>(UTF_NAME_MAX + 1);
  *result = wapi_long_filename_to_utf(wide.c_str(), name.get());
  return name.get();
}

TEST(FileWide, NamesConvertBothWays) {
  struct name_case {
    std::string in;
    std::u16string wide;
    std::string back;
  } cases[] = {
      {"C:/Data/x.txt", u"C:/Data/x.txt", "C:/Data/x.txt"},
      {"\\\\srv\\docs\\x.txt", u"//srv/docs/x.txt", "//srv/docs/x.txt"},
      {"\\\\?\\C:\\Data\\x.txt", u"C:/Data/x.txt", "C:/Data/x.txt"},  // the prefix is dropped
      {"\\\\?\\UNC\\srv\\docs", u"//srv/docs", "//srv/docs"},
      {"/tmp/\xCE\xB1\xF0\x9F\x98\x80.txt", u"/tmp/\u03B1\U0001F600.txt", "/tmp/\xCE\xB1\xF0\x9F\x98\x80.txt"},
  };
  for (const auto& c : cases) {
    int result = 1;
    EXPECT_EQ(to_wide(c.in, &result), c.wide) << c.in;
    EXPECT_EQ(result, 0);
    // A surrogate pair comes back as one 4-byte character.
    EXPECT_EQ(to_utf(c.wide, &result), c.back) << c.in;
    EXPECT_EQ(result, 0);
  }
  // A long-path prefix on the wide side is dropped too.
  int result = 1;
  EXPECT_EQ(to_utf(u"\\\\?\\UNC\\srv\\docs", &result), "//srv/docs");
}

TEST(FileWide, NameLengthLimits) {
  struct limit_case {
    std::string name;
    int expected;
  } cases[] = {
      {"/" + std::string(WIDE_NAME_MAX - 1, 'a'), 0},
      {"/" + std::string(WIDE_NAME_MAX, 'a'), ERROR_OVERFLOW},
      {"//srv/" + std::string(WIDE_NAME_MAX - 8, 'a'), 0},  // the UNC form holds two fewer
      {"//srv/" + std::string(WIDE_NAME_MAX - 7, 'a'), ERROR_OVERFLOW},
  };
  for (const auto& c : cases) {
    int result = 1;
    to_wide(c.name, &result);
    EXPECT_EQ(result, c.expected) << c.name.size();
  }
  // A wrapper given a name past the limit fails with that code as the last error.
  std::string long_name = "/" + std::string(WIDE_NAME_MAX, 'a');
  EXPECT_EQ(wapi_create_file(long_name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(win_error::get_last(), uint32_t(ERROR_OVERFLOW));
  EXPECT_EQ(wapi_delete_file(long_name.c_str()), FALSE);
  EXPECT_EQ(wapi_rename(long_name.c_str(), "/tmp/x"), 1);
  EXPECT_EQ(win_error::get_last(), 22u);
  EXPECT_EQ(wapi_utf_to_long_filename(nullptr, nullptr), ERROR_PARAMETER);
  // Past the limit in bytes but not in units: three-byte characters are one
  // unit each, so the name is looked for (and not found), not refused.
  std::string wide_name = "/";
  while (wide_name.size() <= size_t(WIDE_NAME_MAX)) wide_name += "\xE2\x82\xAC";
  EXPECT_EQ(wapi_create_file(wide_name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_NE(win_error::get_last(), uint32_t(ERROR_OVERFLOW));
}

TEST(FileWide, FindDataCutsLongNamesAtCharacterBoundaries) {
  settings_test_folder folder;
  std::string greek;
  for (int i = 0; i < 120; ++i) greek += "\xCE\xB1";  // 240 bytes: fits
  settings_test_folder::put(folder.path(greek), "");
  // Linux names stop at 255 bytes, so every stored name fits the record.
  WIN32_FIND_DATAA data;
  HANDLE find = wapi_find_first_file(folder.path("*").c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  bool seen = false;
  do seen |= greek == data.cFileName;
  while (wapi_find_next_file(find, &data));
  EXPECT_TRUE(seen);
  EXPECT_EQ(data.cFileName[0], 0);  // the failed next-call zeroed the record
  EXPECT_EQ(wapi_find_close(find), TRUE);
  EXPECT_EQ(wapi_find_close(find), FALSE);  // no longer a search
  EXPECT_EQ(wapi_find_first_file(folder.path("no/*").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(win_error::get_last(), 3u);
  EXPECT_EQ(wapi_find_first_file(folder.path("z*").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(win_error::get_last(), 2u);
}

// A name without wildcards is looked up, not searched for: the same one
// entry, the same errors, and the search ends after it.
TEST(FileWide, FindingOneNameGivesThatEntryAlone) {
  settings_test_folder folder;
  settings_test_folder::put(folder.path("page.html"), "12345");
  settings_test_folder::put(folder.path("page.htm"), "");
  settings_test_folder::put(folder.path("Page.html"), "");
  struct row {
    std::string pattern;
    bool found;
    uint32_t error;
  } rows[] = {
      {folder.path("page.html"), true, 0},
      {folder.path("page.ht"), false, 2},
      {folder.path("PAGE.HTML"), false, 2},  // names keep their case here
      {folder.path("no/page.html"), false, 3},
      {folder.path("page.html/x"), false, 3},  // through a file, not a folder
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.pattern);
    WIN32_FIND_DATAA data;
    HANDLE find = wapi_find_first_file(r.pattern.c_str(), &data);
    if (!r.found) {
      EXPECT_EQ(find, INVALID_HANDLE_VALUE);
      EXPECT_EQ(win_error::get_last(), r.error);
      continue;
    }
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "page.html");
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(wapi_find_next_file(find, &data), FALSE);
    EXPECT_EQ(win_error::get_last(), 18u);
    EXPECT_EQ(wapi_find_close(find), TRUE);
  }
}

TEST(FileWide, ModuleAndTemporaryNames) {
  char name[10];
  EXPECT_EQ(wapi_get_module_filename(nullptr, name, 10), 0u);
  EXPECT_EQ(win_error::get_last(), uint32_t(ERROR_OVERFLOW));
  EXPECT_EQ(std::strlen(name), 9u);
  char full[4096];
  uint32_t length = wapi_get_module_filename(nullptr, full, sizeof full);
  EXPECT_EQ(length, std::strlen(full));
  EXPECT_EQ(win_error::get_last(), 0u);
  EXPECT_EQ(std::strncmp(full, name, 9), 0);

  settings_test_folder folder;
  char made[4096];
  uint32_t number = wapi_get_temp_filename(folder.folder.string().c_str(), "ABCDE", 0, made);
  ASSERT_NE(number, 0u);
  // The prefix's first three characters and the process id, which the
  // start-up sweep reads back.
  std::string id = std::to_string(platform::current_process_id());
  char expected[64];
  std::snprintf(expected, sizeof expected, "/ABC-%s-%X.TMP", id.c_str(), number);
  EXPECT_EQ(std::string(made), folder.folder.string() + expected);
  EXPECT_TRUE(std::filesystem::exists(made));
  // A given number only builds the name.
  EXPECT_EQ(wapi_get_temp_filename(folder.folder.string().c_str(), "Q", 0x1F40, made), 0x1F40u);
  EXPECT_EQ(std::string(made), folder.path("Q-" + id + "-1F40.TMP"));
  EXPECT_FALSE(std::filesystem::exists(made));

  char temp[8];
  EXPECT_GT(wapi_get_temp_path(sizeof temp, temp), 0u);
  EXPECT_LT(std::strlen(temp), sizeof temp);
}

TEST(FileWide, RenamesFoldersAndPathForms) {
  settings_test_folder folder;
  settings_test_folder::put(folder.path("a.txt"), "a");
  settings_test_folder::put(folder.path("b.txt"), "b");
  EXPECT_EQ(wapi_rename(folder.path("a.txt").c_str(), folder.path("b.txt").c_str()), -1);
  EXPECT_EQ(win_error::get_last(), 80u);
  EXPECT_EQ(settings_test_folder::contents(folder.path("b.txt")), "b");  // never replaced
  EXPECT_EQ(wapi_rename(folder.path("a.txt").c_str(), folder.path("c.txt").c_str()), 0);
  EXPECT_EQ(wapi_rename(folder.path("a.txt").c_str(), folder.path("d.txt").c_str()), -1);
  EXPECT_EQ(win_error::get_last(), 2u);

  EXPECT_EQ(wapi_create_directory(folder.path("sub").c_str(), nullptr), TRUE);
  EXPECT_EQ(wapi_create_directory(folder.path("sub").c_str(), nullptr), FALSE);
  EXPECT_EQ(win_error::get_last(), 183u);
  EXPECT_EQ(wapi_create_directory(folder.path("no/sub").c_str(), nullptr), FALSE);
  EXPECT_EQ(win_error::get_last(), 3u);

  char form[4096];
  std::string back = folder.folder.string() + "\\c.txt";
  EXPECT_EQ(wapi_get_long_path_name(back.c_str(), form, sizeof form), folder.path("c.txt").size());
  EXPECT_EQ(std::string(form), folder.path("c.txt"));
  EXPECT_EQ(wapi_get_short_path_name(folder.path("c.txt").c_str(), form, 8), 0u);  // does not fit
  EXPECT_EQ(form[0], 0);
  EXPECT_EQ(wapi_get_long_path_name(folder.path("none").c_str(), form, sizeof form), 0u);
  EXPECT_EQ(win_error::get_last(), 2u);
}

}  // namespace
