// The option sets of the pastes: following the application settings until a
// confirmed Paste Special leaves them different, and the numbered name of a
// dropped picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "FrameWork/Clipboard/module/copy_paste.h"
#include "FrameWork/Clipboard/offers/offers_detail.h"
#include "FrameWork/Support/core/tests/test_files.h"

namespace {

// Checks how the paste option sets relate to the application's stored settings, and how a dropped
// picture gets its name. The sets live in clip::option_copies(), outside the copy_paste object,
// with a state for each: 0 is not loaded, 1 follows the settings, 2 keeps its own values. A get
// call loads a set and moves it to state 1, and perform_option_compare moves it to 2 if it differs
// by then. DroppedImageName builds on the same fixture, because the picture's name is kept in the
// eii set.
class PasteOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    // A new copy_paste object does not clear the copies, so each test puts them back to state 0
    // itself.
    clip::option_copies() = clip::paste_option_copies{};
    translate_options::get_hth_options(&kept_hth_);
    translate_options::get_rpi_options(&kept_rpi_);
    translate_options::get_eii_options(&kept_eii_);
  }
  void TearDown() override {
    // The stored settings belong to the whole process; without this a changed value would reach
    // the tests that run later.
    translate_options::set_hth_options(&kept_hth_);
    translate_options::set_rpi_options(&kept_rpi_);
    translate_options::set_eii_options(&kept_eii_);
    clip::option_copies() = clip::paste_option_copies{};
  }
  // The application's stored set with one change.
  static void store_remove_all_style_data(int value) {
    // Reads the full set before writing it back, so the other fields keep their stored values.
    hth_options_s stored;
    translate_options::get_hth_options(&stored);
    stored.remove_all_style_data = value;
    translate_options::set_hth_options(&stored);
  }
  hth_options_s kept_hth_;
  rpi_options_s kept_rpi_;
  eii_options_s kept_eii_;
  copy_paste object_;
};

TEST_F(PasteOptions, StateOneFollowsTheApplicationSettings) {
  EXPECT_EQ(copy_paste::has_options_changed(), 0);  // not loaded
  hth_options_s got;
  store_remove_all_style_data(0);
  ASSERT_EQ(object_.get_hth_options(&got), 0);
  EXPECT_EQ(got.remove_all_style_data, 0);
  EXPECT_EQ(clip::option_copies().hth_state, 1);
  store_remove_all_style_data(1);
  // In state 1 a get reads the settings again, so the copy goes from 0 to 1 along with the stored
  // value.
  object_.get_hth_options(&got);
  EXPECT_EQ(got.remove_all_style_data, 1);
  // A copy left equal to the settings stays in state 1.
  object_.perform_option_compare();
  EXPECT_EQ(clip::option_copies().hth_state, 1);
  EXPECT_EQ(copy_paste::has_options_changed(), 0);
}

TEST_F(PasteOptions, AChangeLeftByPasteSpecialSticks) {
  store_remove_all_style_data(0);
  hth_options_s got;
  object_.get_hth_options(&got);
  // What the dialog writes.
  clip::option_copies().hth.remove_all_style_data = 1;
  EXPECT_EQ(copy_paste::has_options_changed(), 1);  // state 1, different
  object_.perform_option_compare();
  EXPECT_EQ(clip::option_copies().hth_state, 2);
  EXPECT_EQ(copy_paste::has_options_changed(), 1);
  store_remove_all_style_data(0);
  hth_options_s stored;
  translate_options::get_hth_options(&stored);
  // Changes a second field, which the dialog never touched. The get below must still return its
  // old value, because state 2 holds the whole set and not just the changed field.
  stored.import_hyperlinks = !stored.import_hyperlinks;
  translate_options::set_hth_options(&stored);
  object_.get_hth_options(&got);
  EXPECT_EQ(got.remove_all_style_data, 1);
  EXPECT_EQ(got.import_hyperlinks, kept_hth_.import_hyperlinks);
}

TEST_F(PasteOptions, CompareLeavesUnloadedSetsAloneAndCoversEverySet) {
  rpi_options_s rpi;
  eii_options_s eii;
  object_.get_rpi_options(&rpi);
  object_.get_eii_options(&eii);
  // Picks a value that differs from the loaded one in either case: 5 becomes 1, anything else
  // becomes 5.
  clip::option_copies().rpi.horizontal_scaling = rpi.horizontal_scaling == 5 ? 1 : 5;
  clip::option_copies().hth.remove_all_style_data = 1;  // hth never loaded: state 0
  object_.perform_option_compare();
  EXPECT_EQ(clip::option_copies().rpi_state, 2);
  EXPECT_EQ(clip::option_copies().eii_state, 1);
  EXPECT_EQ(clip::option_copies().hth_state, 0);
  // Still 0 although the rpi set has reached state 2; in these tests it takes a changed hth set to
  // turn the answer to 1.
  EXPECT_EQ(copy_paste::has_options_changed(), 0);
  // Starts at -1, so the 0 checked below must come from the call.
  int rta = -1;
  EXPECT_EQ(object_.get_rta_options(&rta), 0);
  EXPECT_EQ(rta, 0);
}

class DroppedImageName : public PasteOptions {
 protected:
  void SetUp() override {
    PasteOptions::SetUp();
    // The process id keeps test programs running side by side out of each other's folder.
    // Leftovers are removed first, since an old picture file would take a number and shift the
    // expected names.
    folder_ = std::filesystem::temp_directory_path() / ("drop_image_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    PasteOptions::TearDown();
  }
  // The dropped file itself is never created; the tests use the path for its folder.
  std::string drop_path() const { return (folder_ / "dropped.bmp").string(); }
  std::filesystem::path folder_;
};

// The search starts at the number in the stored name and looks at files with the target extension.
// For picture_007.gif pasted as JPEG, 007 and 008 exist as .jpg, so 009 is taken even though
// picture_009.gif exists. As PNG nothing is in the way and 007 itself is used. The width of three
// digits is kept, and an empty name starts at image_001.
TEST_F(DroppedImageName, TakesTheNextFreeNumberInTheTargetFormat) {
  test_files::write_file(folder_ / "picture_007.jpg", "j");
  test_files::write_file(folder_ / "picture_008.jpg", "j");
  test_files::write_file(folder_ / "picture_009.gif", "g");
  const struct {
    int paste_type;
    const char* module_name;
    const char* expected;
  } rows[] = {
      {11049, "picture_007.gif", "picture_009.jpg"},
      {11065, "picture_007", "picture_009.jpg"},
      {11057, "picture_009.gif", "picture_010.gif"},
      {11063, "picture_007.gif", "picture_007.png"},
      {11050, "", "image_001.png"},
      {11049, "pic:ture_007.gif", "pic:ture_007.jpg"},  // no drive letter here
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.paste_type);
    // Set again for each row, because the call writes its result into this same field.
    std::snprintf(clip::option_copies().eii.image_base_filename, 4096, "%s", r.module_name);
    std::snprintf(clip::option_copies().eii.image_sub_path, 4096, "graphics");
    // The call takes a writable buffer, so each row hands it a new string.
    std::string path = drop_path();
    EXPECT_EQ(copy_paste::prep_drag_drop_image(path.data(), r.paste_type), 0);
    EXPECT_STREQ(clip::option_copies().eii.image_base_filename, r.expected);
    // The full path joins the drop's folder and the new name; the sub path "graphics" is not part
    // of it and stays as it was.
    EXPECT_EQ(std::string(clip::eii_full_path(&clip::option_copies().eii)), (folder_ / r.expected).string());
    EXPECT_STREQ(clip::option_copies().eii.image_sub_path, "graphics");
  }
}

// Leaving the name alone is not an error: the call returns 0 in all three rows. The last name ends
// in eleven digits, one more than the limit.
TEST_F(DroppedImageName, LeavesTheSettingsAloneWhenNoNumberFits) {
  const struct {
    int paste_type;
    const char* module_name;
  } rows[] = {
      {11044, "picture_007.gif"},      // not an image paste
      {11049, "picture.gif"},          // no trailing digits
      {11049, "picture_12345678901"},  // more than ten digits
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.module_name);
    std::snprintf(clip::option_copies().eii.image_base_filename, 4096, "%s", r.module_name);
    // Cleared first, so an empty path afterwards shows that the call wrote none.
    clip::eii_full_path(&clip::option_copies().eii)[0] = 0;
    std::string path = drop_path();
    EXPECT_EQ(copy_paste::prep_drag_drop_image(path.data(), r.paste_type), 0);
    EXPECT_STREQ(clip::option_copies().eii.image_base_filename, r.module_name);
    EXPECT_STREQ(clip::eii_full_path(&clip::option_copies().eii), "");
  }
}

// A stored name with folder parts names a file in those folders; the dropped
// picture's name keeps only its file-name part, in the drop's own folder.
TEST_F(DroppedImageName, FolderPartsOfTheStoredNameAreDropped) {
  // Covers both kinds of slash, an absolute path and a name without an extension. The drop folder
  // holds no pictures in this test, so number 003 is free and stays.
  const char* names[] = {"../outside/picture_003.gif", "/tmp/elsewhere/picture_003.gif", "..\\up\\picture_003.gif",
                         "sub/dir/picture_003"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    std::snprintf(clip::option_copies().eii.image_base_filename, 4096, "%s", name);
    std::string path = drop_path();
    EXPECT_EQ(copy_paste::prep_drag_drop_image(path.data(), 11049), 0);
    EXPECT_STREQ(clip::option_copies().eii.image_base_filename, "picture_003.jpg");
    EXPECT_EQ(std::string(clip::eii_full_path(&clip::option_copies().eii)), (folder_ / "picture_003.jpg").string());
  }
  // Nothing left after the folders: the default name.
  std::snprintf(clip::option_copies().eii.image_base_filename, 4096, "%s", "../");
  std::string path = drop_path();
  EXPECT_EQ(copy_paste::prep_drag_drop_image(path.data(), 11050), 0);
  EXPECT_STREQ(clip::option_copies().eii.image_base_filename, "image_001.png");
}

}  // namespace
