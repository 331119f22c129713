// The test of a file about to be written, on real files: missing files and
// folders, files without rights, files another open holds, bad names, and
// the overwrite question with its answers.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Dialog/controls/tests/browse_box_recorder.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/file_handle.h"

namespace fs = std::filesystem;

namespace {

// The part shared by the refusals; the low bits added to it tell the reason, such as 3 for a
// missing folder or 32 for a locked file.
constexpr int REFUSED = ERROR_FILE | 0x800000;

// Gives each test its own folder with one file whose text, "kept", shows whether a check altered
// it.
class BrowseSaveExist : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/browse_save_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    present = root + "/present.txt";
    std::ofstream(present) << "kept";
  }
  void TearDown() override { fs::remove_all(root); }
  std::string contents(const std::string& name) {
    std::ifstream in(name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string root, present;
};

// A missing file in an existing folder passes silently. A parent that is missing and one that is a
// file give the same code, 3. Code 123 comes with two boxes: 5026 when no file name is left, 5025
// for a control character. The 300-character name exceeds what common Linux file systems allow for
// one name.
TEST_F(BrowseSaveExist, RefusalsByTheirMessagesAndCodes) {
  struct {
    std::string path;
    int flags;
    int result;
    std::vector<int> boxes;
  } cases[] = {
      {root + "/missing.txt", 0, 0, {}},
      {root + "/no_folder/missing.txt", 0, REFUSED | 3, {5021}},
      {present + "/below_a_file.txt", 0, REFUSED | 3, {5021}},
      {root + "/", 0, REFUSED | 123, {5026}},
      {"", 0, REFUSED | 123, {5026}},
      {root + "/bad\x01name.txt", 0, REFUSED | 123, {5025}},
      {root + "/" + std::string(300, 'n'), 0, REFUSED | 206, {5024}},
  };
  for (const auto& k : cases) {
    // A recorder for each case starts with no boxes, so the numbers compared belong to that case
    // alone.
    browse_test::box_recorder boxes;
    EXPECT_EQ(browse::save_file_exist(k.path.c_str(), k.flags), k.result) << k.path;
    EXPECT_EQ(boxes.ids(), k.boxes) << k.path;
  }
}

// Yes overwrites (0), anything else cancels; 0x10 answers at once.
TEST_F(BrowseSaveExist, AnExistingFileIsOfferedForOverwriting) {
  struct {
    int flags;
    int answer;
    int result;
    std::vector<int> boxes;
  } cases[] = {
      {0, mb::IDYES, 0, {5027}},
      {0, mb::IDNO, ERROR_CANCEL, {5027}},
      {0, mb::IDCANCEL, ERROR_CANCEL, {5027}},
      {SFE_EXISTING_IS_ERROR, mb::IDYES, ERROR_SOFT | 0x50, {}},
  };
  for (const auto& k : cases) {
    browse_test::box_recorder boxes;
    browse_test::next_answer() = k.answer;
    EXPECT_EQ(browse::save_file_exist(present.c_str(), k.flags), k.result) << k.flags << " " << k.answer;
    EXPECT_EQ(boxes.ids(), k.boxes);
    if (!k.boxes.empty()) {
      // The question must name the file in quotes and without its folder.
      EXPECT_NE(browse_test::shown()[0].text.find("\"present.txt\""), std::string::npos);
    }
  }
  // Even after a Yes the text is intact: the check only answers, and the writing is left to the
  // caller.
  EXPECT_EQ(contents(present), "kept");
}

TEST_F(BrowseSaveExist, AFileAnotherOpenHoldsIsLocked) {
  platform::file_open_request exclusive;
  // With neither reading nor writing shared, a second open is refused even within this process.
  exclusive.share_read = false;
  exclusive.share_write = false;
  HANDLE holder = platform::file_open_shared(present.c_str(), exclusive);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  {
    browse_test::box_recorder boxes;
    EXPECT_EQ(browse::save_file_exist(present.c_str(), 0), REFUSED | 32);
    EXPECT_EQ(boxes.ids(), std::vector<int>{5020});
  }
  {
    browse_test::box_recorder boxes;
    browse_test::next_answer() = mb::IDYES;
    // SFE_OFFER_LOCKED turns the refusal into the overwrite question, and a Yes gives 0 although
    // the holder still has the file open.
    EXPECT_EQ(browse::save_file_exist(present.c_str(), SFE_OFFER_LOCKED), 0);
    EXPECT_EQ(boxes.ids(), std::vector<int>{5027});
  }
  platform::file_close(holder);
  EXPECT_EQ(contents(present), "kept");
}

TEST_F(BrowseSaveExist, AFileWithoutRightsIsRefusedUnlessOffered) {
  // Root writes through file modes, so a file the kernel itself refuses serves.
  std::string guarded = present;
  // The refusal must come from the system, as changing the mode of the test file would not stop
  // root.
  if (geteuid() == 0) guarded = "/sys/kernel/notes";
  else chmod(present.c_str(), 0444);
  {
    browse_test::box_recorder boxes;
    EXPECT_EQ(browse::save_file_exist(guarded.c_str(), 0), REFUSED | 5);
    EXPECT_EQ(boxes.ids(), std::vector<int>{5022});
  }
  browse_test::box_recorder boxes;
  browse_test::next_answer() = mb::IDNO;
  // The flag replaces box 5022 with the overwrite question, so a No ends as a cancel and not as a
  // refusal with code 5.
  EXPECT_EQ(browse::save_file_exist(guarded.c_str(), SFE_OFFER_NO_RIGHTS), ERROR_CANCEL);
  EXPECT_EQ(boxes.ids(), std::vector<int>{5027});
}

}  // namespace
