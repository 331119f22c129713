// Folders and volumes: making whole paths, removing empty folders, and the
// volume questions answered from a small mount table of a root file system,
// a RAM disk and a mounted network share.
#include "FrameWork/Support/files/file_directory.h"

#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/tests/file_table_test_folder.h"
#include "Platform/volumes.h"

namespace {

class FileDirectory : public ::testing::Test {
 protected:
  file_table_test_folder folder;
};

TEST_F(FileDirectory, CreatePathMakesEveryMissingLevel) {
  std::string base = folder.path("a");
  ASSERT_TRUE(std::filesystem::create_directory(base));
  std::string deep = base + "\\b/c";  // either delimiter
  EXPECT_EQ(file::create_directory_path(deep.c_str()), 0);
  EXPECT_TRUE(std::filesystem::is_directory(base + "/b/c"));
  EXPECT_EQ(file::create_directory_path(base.c_str()), 0);  // all there already
  EXPECT_EQ(file::create_directory_path((base + "/d/").c_str()), 0);
  EXPECT_TRUE(std::filesystem::is_directory(base + "/d"));

  file_table_test_folder::put(base + "/file", "x");
  int code = file::create_directory_path((base + "/file/sub").c_str());
  EXPECT_EQ(code & int(0xFFFF0000u), ERROR_FILE | ERROR_CT_WINDOWS);
  EXPECT_EQ(file::create_directory_path(std::string(5000, 'x').c_str()), ERROR_OVERFLOW);
}

TEST_F(FileDirectory, CreateAndDeleteOneFolder) {
  std::string one = folder.path("one");
  EXPECT_EQ(file::create_directory(one.c_str()), 0);
  EXPECT_EQ(file::create_directory(one.c_str()), 0);  // 183 counts as done
  EXPECT_EQ(file::create_directory(folder.path("no/two").c_str()), ERROR_FILE | ERROR_CT_WINDOWS | 3);
  file_table_test_folder::put(one + "/inside", "x");
  EXPECT_EQ(file::delete_directory(one.c_str()), ERROR_FILE | 145);  // not empty
  std::filesystem::remove(one + "/inside");
  EXPECT_EQ(file::delete_directory(one.c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(one));
  EXPECT_EQ(file::delete_directory(one.c_str()), ERROR_FILE | 2);
  EXPECT_EQ(file::does_path_exist(folder.path("").c_str()), 1);
  EXPECT_EQ(file::does_path_exist(one.c_str()), 0);
}

class FileVolumes : public ::testing::Test {
 protected:
  FileVolumes() {
    platform::volume_set_mount_table(
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "30 22 0:40 / /mnt/ram rw - tmpfs tmpfs rw\n"
        "31 22 0:41 / /mnt/my\\040docs rw - cifs //srv/docs rw\n"
        "32 22 0:42 / /mnt/nfs rw - nfs4 fileserver:/export/pub rw\n");
  }
  ~FileVolumes() override { platform::volume_set_mount_table(nullptr); }
};

TEST_F(FileVolumes, DiskTypesFollowTheMounts) {
  struct type_case {
    const char* path;
    int type;
  } cases[] = {
      {"/home/user/a.txt", platform::DRIVE_FIXED},
      {"/mnt/ram/x", platform::DRIVE_RAMDISK},
      {"/mnt/ramp/x", platform::DRIVE_FIXED},  // a longer name is not inside /mnt/ram
      {"/mnt/my docs/report.htm", platform::DRIVE_REMOTE},
      {"C:\\Docs\\a.txt", ERROR_EOD | 1},  // drive letters have no root here
      {"relative.txt", ERROR_EOD | 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(file::get_disk_type(c.path), c.type);
  }
}

TEST_F(FileVolumes, SharesGiveTheirNetworkNames) {
  char text[4096];
  EXPECT_EQ(file::get_unc_label("/mnt/my docs/sub/a.htm", text), 0);
  EXPECT_STREQ(text, "docs on 'srv'");
  EXPECT_EQ(file::get_unc_label_only("/mnt/my docs/sub/a.htm", text), 0);
  EXPECT_STREQ(text, "docs");
  EXPECT_EQ(file::path_to_unc("/mnt/my docs/sub/a.htm", text), 0);
  EXPECT_STREQ(text, "//srv/docs/sub/a.htm");
  EXPECT_EQ(file::path_to_unc("/mnt/nfs/a", text), 0);
  EXPECT_STREQ(text, "//fileserver/export/pub/a");
  EXPECT_EQ(file::get_volume_label("/mnt/my docs/x", text), 0);
  EXPECT_STREQ(text, "docs");
  EXPECT_EQ(file::path_to_unc("/home/user/a", text), ERROR_WINDOWS_API | 2250);
  EXPECT_STREQ(text, "");
}

TEST_F(FileVolumes, VolumeRootsAndSerialText) {
  char text[32];
  EXPECT_EQ(file::get_volume_serial_number("C:\\x", text), ERROR_CONTEXT);
  EXPECT_EQ(file::get_volume_serial_number("relative", text), ERROR_PARAMETER | 1);
  EXPECT_EQ(file::get_volume_serial_number("\\\\nobody\\share\\x", text) & int(0xFFFF0000u),
            ERROR_FILE | ERROR_CT_WINDOWS);
  platform::volume_set_mount_table(nullptr);  // the real root volume
  ASSERT_EQ(file::get_volume_serial_number("/", text), 0);
  ASSERT_EQ(std::strlen(text), 9u);
  EXPECT_EQ(text[4], '-');
  for (int i : {0, 1, 2, 3, 5, 6, 7, 8}) EXPECT_TRUE(std::isxdigit(text[i]) && !std::islower(text[i])) << text;
  uint64_t free_bytes = 0, size = 0;
  EXPECT_EQ(file::get_disk_free_space("/", &free_bytes), 0);
  EXPECT_EQ(file::get_disk_size("/", &size), 0);
  EXPECT_GE(size, free_bytes);
  EXPECT_GT(size, 0u);
  EXPECT_EQ(file::get_disk_size("C:\\", &size), ERROR_FILE | 3);
  EXPECT_EQ(size, 0u);
}

}  // namespace
