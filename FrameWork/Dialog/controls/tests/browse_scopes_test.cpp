// The open and save path scopes: their limits (ten folders, the 2,048-byte
// text area), the entries read back by number, the test of a path against
// real folders with ".." and symbolic links, and the reported test's modes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Dialog/controls/tests/browse_box_recorder.h"
#include "FrameWork/Support/core/result_codes.h"

namespace fs = std::filesystem;

namespace {

class BrowseScopes : public ::testing::Test {
 protected:
  void SetUp() override {
    browse::add_open_path_scope("");
    browse::add_save_path_scope(nullptr);
    char pattern[] = "/tmp/browse_scopes_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
  }
  void TearDown() override {
    browse::add_open_path_scope("");
    browse::add_save_path_scope("");
    fs::remove_all(root);
  }
  std::string folder(const std::string& name) {
    fs::create_directories(root + "/" + name);
    return root + "/" + name;
  }
  std::string root;
};

TEST_F(BrowseScopes, AnEmptyScopeAdmitsEverythingAndHasNoEntries) {
  EXPECT_EQ(browse::is_open_in_scope("/anywhere/at/all"), 1);
  EXPECT_EQ(browse::is_save_in_scope(""), 1);
  char out[FB_PATH_SIZE] = "stale";
  EXPECT_EQ(browse::get_open_scope_path(out, 0), ERROR_EOD);
  EXPECT_STREQ(out, "");
  std::snprintf(out, sizeof out, "stale");
  EXPECT_EQ(browse::get_open_scope_path(out, 10), ERROR_RANGE);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(browse::get_save_scope_path(out, -1), ERROR_RANGE);
}

TEST_F(BrowseScopes, TenFoldersAtMostInTheOrderAdded) {
  for (int i = 0; i < BROWSE_SCOPE_ENTRIES; ++i)
    ASSERT_EQ(browse::add_open_path_scope(("/data/f" + std::to_string(i)).c_str()), 0) << i;
  EXPECT_EQ(browse::add_open_path_scope("/data/eleventh"), ERROR_OVERFLOW | 1);
  // The same folder again is no new entry, even when the scope is full.
  EXPECT_EQ(browse::add_open_path_scope("/data/f3"), 0);
  char out[FB_PATH_SIZE];
  for (int i = 0; i < BROWSE_SCOPE_ENTRIES; ++i) {
    ASSERT_EQ(browse::get_open_scope_path(out, i), 0);
    EXPECT_EQ(std::string(out), "/data/f" + std::to_string(i));
  }
  EXPECT_EQ(browse::is_open_in_scope("/data/eleventh/x"), 0);
  // The save scope is another list.
  EXPECT_EQ(browse::is_save_in_scope("/data/eleventh/x"), 1);
  // An empty path empties the scope.
  EXPECT_EQ(browse::add_open_path_scope(""), 0);
  EXPECT_EQ(browse::get_open_scope_path(out, 0), ERROR_EOD);
}

// The area holds the texts and their NULs; a folder that would bring the
// stored length plus 4 to 2,048 is refused and nothing changes.
TEST_F(BrowseScopes, TheTextAreaHoldsTwoThousandFortyEightBytes) {
  const std::string first = "/" + std::string(999, 'a');   // 1,000 bytes
  const std::string second = "/" + std::string(1041, 'b');  // 1000 + 1042 + 1 + 4 = 2047: fits
  ASSERT_EQ(browse::add_save_path_scope(first.c_str()), 0);
  EXPECT_EQ(browse::add_save_path_scope((second + "b").c_str()), ERROR_OVERFLOW | 2);
  char out[FB_PATH_SIZE];
  EXPECT_EQ(browse::get_save_scope_path(out, 1), ERROR_EOD);
  ASSERT_EQ(browse::add_save_path_scope(second.c_str()), 0);
  ASSERT_EQ(browse::get_save_scope_path(out, 1), 0);
  EXPECT_EQ(std::string(out), second);
  EXPECT_EQ(browse::add_save_path_scope("/c"), ERROR_OVERFLOW | 2);
  // A single folder alone past the area.
  browse::add_save_path_scope("");
  EXPECT_EQ(browse::add_save_path_scope(("/" + std::string(2043, 'c')).c_str()), ERROR_OVERFLOW | 2);
}

// A path lies in a scope folder only on a folder boundary, after ".." is
// folded and links are followed; case is kept.
TEST_F(BrowseScopes, APathLiesInAFolderAsTheFileSystemSeesIt) {
  const std::string pub = folder("data/pub");
  folder("data/public2");
  folder("data/Pub");
  const std::string outside = folder("etc");
  fs::create_directory_symlink(outside, pub + "/leak");
  fs::create_directory_symlink(pub, root + "/pub_link");
  ASSERT_EQ(browse::add_open_path_scope(pub.c_str()), 0);
  struct {
    std::string path;
    int in;
  } cases[] = {
      {pub, 1},
      {pub + "/", 1},
      {pub + "/report.txt", 1},
      {pub + "/new/folder/not/there", 1},
      {root + "/data/public2", 0},
      {root + "/data/public2/x", 0},
      {root + "/data/Pub/x", 0},
      {pub + "/../etc", 0},
      {pub + "/../pub/./x", 1},
      {pub + "/leak", 0},
      {pub + "/leak/passwd", 0},
      {root + "/pub_link/x", 1},
      {root + "/data", 0},
      {"", 0},
  };
  for (const auto& k : cases) EXPECT_EQ(browse::is_open_in_scope(k.path.c_str()), k.in) << k.path;
  // Backslashes are delimiters too.
  std::string windows = pub + "\\sub\\file.txt";
  EXPECT_EQ(browse::is_open_in_scope(windows.c_str()), 1);
}

TEST_F(BrowseScopes, FoldersDifferingInCaseAreTwoEntries) {
  ASSERT_EQ(browse::add_open_path_scope("/Data/Reports"), 0);
  ASSERT_EQ(browse::add_open_path_scope("/data/reports"), 0);
  ASSERT_EQ(browse::add_open_path_scope("/data/reports/"), 0);
  char out[FB_PATH_SIZE];
  EXPECT_EQ(browse::get_open_scope_path(out, 1), 0);
  EXPECT_STREQ(out, "/data/reports");
  EXPECT_EQ(browse::get_open_scope_path(out, 2), ERROR_EOD);
}

TEST_F(BrowseScopes, TheReportedTestByMode) {
  const std::string open_only = folder("open"), save_only = folder("save");
  ASSERT_EQ(browse::add_open_path_scope(open_only.c_str()), 0);
  ASSERT_EQ(browse::add_save_path_scope(save_only.c_str()), 0);
  struct {
    std::string path;
    int mode;
    int result;
  } cases[] = {
      {save_only + "/a", 0, 0},
      {open_only + "/a", 0, 0},
      {root + "/neither", 0, ERROR_CANCEL | 0x100001},
      {open_only + "/a", 1, 0},
      {save_only + "/a", 1, ERROR_CANCEL | 0x100002},
      {save_only + "/a", 2, 0},
      {open_only + "/a", 2, ERROR_CANCEL | 0x100003},
      {root + "/neither", 3, 0},
      {root + "/neither", -1, 0},
  };
  for (const auto& k : cases) {
    browse_test::box_recorder boxes;
    EXPECT_EQ(browse::test_and_report_path_scope(k.path.c_str(), k.mode), k.result) << k.path << " " << k.mode;
    EXPECT_EQ(boxes.ids(), k.result ? std::vector<int>{5031} : std::vector<int>{}) << k.path << " " << k.mode;
  }
  browse_test::box_recorder boxes;
  EXPECT_EQ(browse::test_and_warn_edit_scope((open_only + "/a").c_str()), 0);
  EXPECT_EQ(browse::test_and_warn_edit_scope((save_only + "/a").c_str()), 0);
  EXPECT_EQ(boxes.ids(), std::vector<int>{5032});
}

}  // namespace
