// The library's start-up: the record stamp, the module row, the default
// record before the program's, the default insert hook, and the unload.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Clipboard/module/copy_paste.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/file_system.h"
#include "Platform/user_interface.h"

namespace {

// Finds the library's row by the address of its descriptor; -1 means that it has not been
// registered in this process.
int clip_module_slot() {
  for (int slot = 0; slot < app_control::MODULE_TABLE_SIZE; ++slot)
    if (app_control::get_dll_control_class(slot) == &clip::module_object()) return slot;
  return -1;
}

TEST(ClipboardStartUp, DefaultRecordBeforeTheProgramsOwn) {
  const dll_control_s* standby = clip::default_record();
  EXPECT_STREQ(standby->app_name, "Quorvane Default DLL");
  EXPECT_STREQ(standby->app_title, "Quorvane Default DLL");
  EXPECT_EQ(standby->hResult, INVALID_HANDLE_VALUE);
  EXPECT_EQ(standby->hfADM, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(standby->tmp_base, "");
  EXPECT_EQ(standby->adm_flag, 0);
  // The path is derived from the address of a library function, so it has to name the library and
  // not the test program.
  EXPECT_NE(std::strstr(standby->app_path, "qvxclip"), nullptr) << standby->app_path;
  const std::string tmp = standby->tmp_path;
  ASSERT_FALSE(tmp.empty());
  EXPECT_EQ(tmp.back(), '/');
}

// The stamps on either side of 84624 are refused. The good row comes last, so that the refusals
// are seen before this test has started the module.
TEST(ClipboardStartUp, TheRecordStampDecides) {
  platform::ui_set_quiet(true);
  struct row {
    uint32_t stamp;
    int result;
  } rows[] = {{84623, ERROR_PARAMETER}, {84625, ERROR_PARAMETER}, {84624, 0}};
  // Static because set_app_data keeps the pointer: if an ASSERT leaves the test before the last
  // line, app() still points at a live record.
  static dll_control_s record;
  // A test earlier in the same process may have started the module already:
  // a refused record then leaves it as that start made it.
  const bool first_start = clip_module_slot() < 0;
  for (const row& r : rows) {
    // A fresh copy of the program's record each time, so that the stamp is the one difference
    // between the rows.
    std::memcpy(&record, support::app(), sizeof record);
    record.cs_size = r.stamp;
    const uint64_t boxes = platform::ui_box_count();
    EXPECT_EQ(copy_paste::set_app_data(&record), r.result) << r.stamp;
    if (r.result < 0) {
      EXPECT_EQ(platform::ui_box_count(), boxes + 1) << r.stamp;
      EXPECT_EQ(platform::ui_last_box_text(), "Internal Error #1 \"set_app_data()\"");
      if (first_start) {
        EXPECT_EQ(clip::app(), clip::default_record()) << "the default record stays";
        EXPECT_EQ(clip_module_slot(), -1) << "nothing registered";
      }
    } else {
      EXPECT_EQ(platform::ui_box_count(), boxes);
      EXPECT_EQ(clip::app(), &record);
    }
  }
  platform::ui_set_quiet(false);
  const int slot = clip_module_slot();
  ASSERT_GE(slot, 0);
  const dll_control& module = clip::module_object();
  EXPECT_STREQ(module.name, "Clipboard");
  EXPECT_NE(std::strstr(module.file_name, "qvxclip"), nullptr) << module.file_name;
  EXPECT_EQ(std::strchr(module.file_name, '/'), nullptr) << "no folder";
  // The bytes of MODULE_VERSION, 0x00620006, lowest first: 06, 00, 62 (the letter b), 00.
  const uint8_t version[4] = {6, 0, 'b', 0};
  EXPECT_EQ(std::memcmp(module.version, version, 4), 0);
  // Started again, the module keeps its one row.
  ASSERT_EQ(copy_paste::set_app_data(&record), 0);
  int rows_found = 0;
  for (int n = 0; n < app_control::MODULE_TABLE_SIZE; ++n)
    if (app_control::get_dll_control_class(n) == &module) ++rows_found;
  EXPECT_EQ(rows_found, 1);
  // Gives the library the program's record again, so that later tests do not read this test's
  // copy.
  ASSERT_EQ(copy_paste::set_app_data(support::app()), 0);
}

TEST(ClipboardStartUp, DefaultInsertHookLeavesTheCallAlone) {
  html_paste_cb hook;
  // Lets the test see that the hook does not write to its argument; the null exchange and log show
  // that it does not touch those either.
  char reserved[4] = "abc";
  EXPECT_EQ(hook.pre_insert_data(nullptr, nullptr, reserved), 0);
  EXPECT_STREQ(reserved, "abc");
  copy_paste object;
  EXPECT_EQ(object.arm_test_for_orphans(), 0);
  EXPECT_EQ(object.arm_string_to_entry("a,b,1,0", nullptr), 0);
}

TEST(ClipboardStartUp, UnloadDeletesEveryTemporaryFile) {
  copy_paste object;
  std::string names[3];
  for (int n = 0; n < 3; ++n) {
    cb_arm_entry_s entry{};
    std::snprintf(entry.source, sizeof entry.source, "/docs/picture%d.png", n);
    // File 0 has no owner, files 1 and 2 get the made-up handles 0x101 and 0x102: the unload must
    // delete both kinds.
    entry.owner = n == 0 ? nullptr : reinterpret_cast<HWND>(static_cast<uintptr_t>(0x100 + n));
    ASSERT_EQ(object.arm_add_file(&entry, nullptr), 0);
    // arm_add_file has written the name of the temporary copy into the entry.
    names[n] = entry.temp_name;
    platform::file_status status;
    ASSERT_TRUE(platform::fs_status(names[n].c_str(), &status)) << names[n];
  }
  // Called directly, since unload_guard runs it too late for a test to look.
  clip::process_detach();
  for (const std::string& name : names) {
    platform::file_status status;
    EXPECT_FALSE(platform::fs_status(name.c_str(), &status)) << name;
  }
  // The table has to forget the entries as well, not just lose the files.
  EXPECT_EQ(object.arm_find_temp_name(names[0].c_str(), nullptr), ERROR_EOD);
}

}  // namespace
