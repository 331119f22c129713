// The project exported as a folder listing and as text, with and without
// patterns and dependency records, and the view settings text both ways.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/folder_list.h"

namespace fs = std::filesystem;

namespace {

// Two pages, an image, a virtual entry, a title placeholder and a page
// that is not on the disk; one dependency record.
struct export_fixture : ::testing::Test {
  pdb_class pdb;
  fs::path dir;

  void SetUp() override {
    // The process id and the test's name make up the folder's name, so tests running in separate
    // processes do not share files, and remove_all clears what a broken run with the same name
    // left behind.
    dir = fs::temp_directory_path() / ("pdb-export-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "img");
    std::ofstream(dir / "index.htm") << "12345";
    std::ofstream(dir / "about.htm") << "1";
    std::ofstream(dir / "img" / "logo.gif") << "GIF89a";
    std::ofstream(dir / "s.xsd") << "<x/>";
    // The project's folder comes from this name: relative entry names resolve against it and the
    // folder listing reports it as base_path. The fixture does not create site.kvf itself.
    pdb.set_project_filename((dir / "site.kvf").string().c_str());
    add("index.htm", 0);
    add("virtual.htm", PDB_FLAG_VIRTUAL);
    add("::Title::Cover", PDB_FLAG_TITLE_PLACEHOLDER);
    add("img/logo.gif", 0);
    add("about.htm", 0);
    // No gone.htm is written above. 0x102 is the flag word a refresh gives a missing file, and
    // both exports must list the entry all the same.
    add("gone.htm", 0x102);
    pdl_entry_s record{};
    record.name = const_cast<char*>("s.xsd");
    pdb.da_add_entry(&record);
  }
  void TearDown() override { fs::remove_all(dir); }
  void add(const char* name, uint32_t flags) {
    pdb_entry_s entry{};
    entry.name = const_cast<char*>(name);
    entry.flags = flags;
    // Position -1 appends, so entries stand in the order of the calls; the expected name lists
    // below depend on that order.
    pdb.insert_entry(&entry, -1);
  }
};

TEST_F(export_fixture, ExportsLeaveOutVirtualEntriesAndPlaceholders) {
  struct row {
    int with_dependencies;
    const char* patterns;
    std::vector<std::string> names;
  };
  // A null and an empty pattern text both mean no filter, and semicolon and comma both separate
  // patterns. Dependency records follow the entries, as s.xsd does in the third row.
  const std::vector<row> rows = {
      {0, nullptr, {"index.htm", "img/logo.gif", "about.htm", "gone.htm"}},
      {0, "", {"index.htm", "img/logo.gif", "about.htm", "gone.htm"}},
      {1, nullptr, {"index.htm", "img/logo.gif", "about.htm", "gone.htm", "s.xsd"}},
      {0, "*.htm;*.gif", {"index.htm", "img/logo.gif", "about.htm", "gone.htm"}},
      {0, "*.gif", {"img/logo.gif"}},
      {1, "*.xsd,a*", {"about.htm", "s.xsd"}},
      {0, "*.pdf", {}},
  };
  for (const row& r : rows) {
    const std::string label = std::string(r.patterns ? r.patterns : "(null)") + " " + std::to_string(r.with_dependencies);
    // A fresh pool for each row keeps one row's text out of the next comparison.
    xStringPool text("test");
    ASSERT_EQ(pdb.export_to_text(&text, r.with_dependencies, r.patterns), 0) << label;
    std::string expected;
    for (const std::string& name : r.names) expected += name + "\r";  // the pool's line ending
    // The "*.pdf" row leaves the pool empty; it is then compared as an empty text without asking
    // for a string pointer.
    EXPECT_EQ(std::string(text.get_pool_size() ? text.get_string_pointer(0) : ""), expected) << label;

    // The folder listing matches the patterns against the qualified path.
    std::string folder_patterns = r.patterns ? r.patterns : "";
    // A qualified path begins with the folder, so a bare "a*" would not match about.htm here and
    // needs the folder in front. Patterns such as "*.gif" work unchanged, because their star
    // covers the folder too.
    if (folder_patterns == "*.xsd,a*") folder_patterns = "*.xsd," + dir.string() + "/a*";
    ::folder listing;
    // A null pattern is passed on as null rather than as the empty copy, so both forms reach the
    // folder export.
    ASSERT_EQ(pdb.export_to_folder_class(&listing, r.with_dependencies, r.patterns ? folder_patterns.c_str() : nullptr), 0)
        << label;
    std::vector<std::string> listed;
    for (int i = 0; i < listing.count(); ++i) listed.push_back(listing.entry(i)->name);
    EXPECT_EQ(listed, r.names) << label;
    EXPECT_EQ(std::string(listing.base_path), dir.string() + "/");
  }
}

TEST_F(export_fixture, TheListingCarriesWhatTheFileSystemSays) {
  ::folder listing;
  listing.add_entry("already.txt");  // records are appended after existing ones
  ASSERT_EQ(pdb.export_to_folder_class(&listing, 0, nullptr), 0);
  ASSERT_EQ(listing.count(), 5);
  EXPECT_STREQ(listing.entry(0)->name, "already.txt");
  EXPECT_STREQ(listing.entry(1)->name, "index.htm");
  // index.htm was written with the five characters "12345".
  EXPECT_EQ(listing.entry(1)->size_low, 5u);
  EXPECT_NE(listing.entry(1)->modified_time.dwHighDateTime, 0u);
  const folder_file_s* gone = listing.entry(4);
  EXPECT_STREQ(gone->name, "gone.htm");
  // The values are joined with OR, so one comparison with zero shows that each of them is zero.
  EXPECT_EQ(gone->size_low | gone->size_high | gone->attributes, 0u);
  EXPECT_EQ(gone->modified_time.dwHighDateTime | gone->create_time.dwHighDateTime | gone->access_time.dwHighDateTime, 0u);
}

// A stored name with a wildcard stands for that one path, not for the files it would match.
TEST_F(export_fixture, WildcardNamesStatOnlyTheirOwnPath) {
  pdb_class other;
  other.set_project_filename((dir / "x.kvf").string().c_str());
  pdb_entry_s entry{};
  // index.htm and about.htm lie in the same folder and would match this name as a pattern. If the
  // export searched with it, a size of 5 or 1 would appear instead of 0.
  entry.name = const_cast<char*>("*.htm");
  other.insert_entry(&entry, -1);
  ::folder listing;
  ASSERT_EQ(other.export_to_folder_class(&listing, 0, nullptr), 0);
  ASSERT_EQ(listing.count(), 1);
  EXPECT_EQ(listing.entry(0)->size_low, 0u);
  EXPECT_EQ(listing.entry(0)->modified_time.dwHighDateTime, 0u);
}

TEST(pdb_view_settings, TextBothWays) {
  pdb_class pdb;
  char text[256];
  ASSERT_EQ(pdb.get_view_settings(text), 0);
  // The text is the letter A, the flags as eight hexadecimal digits and twenty column widths in
  // decimal.
  EXPECT_STREQ(text, "A 0x00000104 150 70 150 90 90 90 60 60 0 0 0 0 0 0 0 0 0 0 0 0");
  const std::string nineteen = "A 0x00000003 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19";
  struct row {
    std::string text;
    int result;
    uint32_t flags;
    std::vector<int> widths;  // the first ones checked
  };
  // The rows run in order on one project, so each starts from what the row before left. The second
  // row gives nineteen widths and returns ERROR_EOD, yet the twentieth is still 20 from the first
  // row. "A 104 5 6 x" shows that flags are read as hexadecimal without a prefix and that values
  // read before the error are kept: flags 0x104, widths 5 and 6, the third still 0.
  const std::vector<row> rows = {
      {nineteen + " 20", 0, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
      {nineteen, ERROR_EOD, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
      {"A 0x1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", ERROR_EOD, 1, {0, 0, 0}},
      {"B 0x104 1 2", ERROR_SYNTAX, 1, {0, 0, 0}},  // nothing changes
      {"a 0x104", ERROR_SYNTAX, 1, {0}},
      {"", ERROR_EOD, 1, {0}},
      {"A 0xZZ 1", ERROR_SYNTAX, 1, {0}},
      {"A 104 5 6 x", ERROR_SYNTAX, 0x104, {5, 6, 0}},
      {"  A\t0x00000010  7\r\n8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26", 0, 0x10, {7, 8, 9, 10, 11}},
  };
  for (const row& r : rows) {
    EXPECT_EQ(pdb.set_view_settings(r.text.c_str()), r.result) << r.text;
    EXPECT_EQ(pdb.view_flags, r.flags) << r.text;
    for (size_t i = 0; i < r.widths.size(); ++i) EXPECT_EQ(pdb.column_widths[i], r.widths[i]) << r.text << " " << i;
  }
  ASSERT_EQ(pdb.set_view_settings("A 0x00000001 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20"), 0);
  // With 1 the flags stay and the first thirteen widths return to their defaults, while widths 14
  // to 20 keep the values just set. With 0, further down, the flags return to 0x104 as well.
  ASSERT_EQ(pdb.reset_view_settings(1), 0);
  EXPECT_EQ(pdb.view_flags, 1u);
  ASSERT_EQ(pdb.get_view_settings(text), 0);
  EXPECT_STREQ(text, "A 0x00000001 150 70 150 90 90 90 60 60 0 0 0 0 0 14 15 16 17 18 19 20");
  ASSERT_EQ(pdb.reset_view_settings(0), 0);
  EXPECT_EQ(pdb.view_flags, 0x104u);
  EXPECT_EQ(pdb.export_csv(nullptr), 0);
  EXPECT_EQ(pdb.duplicate_project(nullptr, nullptr), 0);
}

}  // namespace
