// The shared application record: its layout stamp, the default record, the
// refusal of a record with the wrong stamp, and the private temporary
// folder it names.
#include "FrameWork/Support/core/app_record.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "Platform/module_path.h"
#include "Platform/user_interface.h"

// The record as a process has it before anything starts the application,
// looked at in a fresh run of this program: a test that ran before in the
// same process may have set the application's name.
TEST(AppRecord, DefaultRecordBeforeStartUp) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto check_fresh_record = [] {
    const dll_control_s* record = support::default_app_record();
    std::string wrong;
    if (record->cs_size != APP_RECORD_SIZE) wrong += " cs_size";
    if (std::strcmp(record->app_title, "Quorvane Default DLL") != 0) wrong += std::string(" app_title=") + record->app_title;
    if (std::strcmp(record->app_name, "Quorvane Default DLL") != 0) wrong += std::string(" app_name=") + record->app_name;
    if (record->hResult != INVALID_HANDLE_VALUE) wrong += " hResult";
    if (record->hfADM != INVALID_HANDLE_VALUE) wrong += " hfADM";
    if (record->ini_name[0] != 0) wrong += " ini_name";
    if (record->fnLog[0] != 0) wrong += " fnLog";
    // The default record names the base library's own file.
    if (std::strstr(record->app_path, "libqvxbase") == nullptr) wrong += std::string(" app_path=") + record->app_path;
    if (record->tmp_path[0] == 0) wrong += " tmp_path";
    std::fprintf(stderr, "wrong:%s\n", wrong.c_str());
    std::_Exit(wrong.empty() ? 0 : 1);
  };
  EXPECT_EXIT(check_fresh_record(), ::testing::ExitedWithCode(0), "wrong:\n");
}

TEST(AppRecord, WrongStampIsRefusedWithABoxCaptionedByTheLibrary) {
  auto record = std::make_unique<dll_control_s>();
  memset(record.get(), 0, sizeof(dll_control_s));
  for (uint32_t stamp : {0u, APP_RECORD_SIZE - 1}) {
    record->cs_size = stamp;
    box_counter boxes;
    EXPECT_EQ(support::check_app_record(record.get(), "libqvxbase.so"), ERROR_PARAMETER);
    EXPECT_EQ(boxes.count(), 1u);
    EXPECT_EQ(platform::ui_last_box_text(), "Internal Error #1 \"set_app_data()\"");
  }
  record->cs_size = APP_RECORD_SIZE;
  EXPECT_EQ(support::check_app_record(record.get(), "libqvxbase.so"), 0);
  box_counter boxes;
  EXPECT_EQ(support::check_app_record(nullptr, "libqvxbase.so"), ERROR_PARAMETER);
  EXPECT_EQ(boxes.count(), 1u);
}

// The private temporary folder under $TMPDIR: made 0700 when missing, taken
// as it is when it is ours and closed to others, refused otherwise.
TEST(AppRecord, ThePrivateTemporaryFolderIsMadeOnceAndCheckedEveryTime) {
  namespace fs = std::filesystem;
  const char* old = std::getenv("TMPDIR");
  std::string saved = old ? old : "";
  fs::path base = fs::temp_directory_path() /
                  (std::string("temp_folder_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(base);
  fs::create_directories(base);
  setenv("TMPDIR", base.c_str(), 1);
  const std::string expected = base.string() + "/cadrel-" + std::to_string(getuid()) + "/";
  const fs::path mine = expected;
  struct row {
    const char* what;
    void (*prepare)(const fs::path& folder);
    bool taken;
  };
  const row rows[] = {
      {"missing", [](const fs::path&) {}, true},
      {"ours, closed", [](const fs::path& f) { fs::create_directory(f), chmod(f.c_str(), 0700); }, true},
      {"open to others", [](const fs::path& f) { fs::create_directory(f), chmod(f.c_str(), 0755); }, false},
      {"a link to a folder", [](const fs::path& f) {
         fs::create_directory(f.string() + ".real");
         chmod((f.string() + ".real").c_str(), 0700);
         fs::create_directory_symlink(f.string() + ".real", f);
       }, false},
      {"a file", [](const fs::path& f) { std::fclose(std::fopen(f.c_str(), "w")); }, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    fs::path folder = expected.substr(0, expected.size() - 1);
    fs::remove_all(folder);
    fs::remove_all(folder.string() + ".real");
    r.prepare(folder);
    std::string got = platform::temp_folder();
    EXPECT_EQ(got, r.taken ? expected : std::string());
    if (r.taken) {
      struct stat st{};
      ASSERT_EQ(lstat(folder.c_str(), &st), 0);
      EXPECT_TRUE(S_ISDIR(st.st_mode));
      EXPECT_EQ(st.st_mode & 077, 0u);
    }
  }
  if (old) setenv("TMPDIR", saved.c_str(), 1);
  else unsetenv("TMPDIR");
  fs::remove_all(base);
}
