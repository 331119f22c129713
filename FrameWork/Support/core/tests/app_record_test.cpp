// The shared application record: its layout stamp, the default record and
// the refusal of a record with the wrong stamp.
#include "FrameWork/Support/core/app_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "Platform/user_interface.h"

TEST(AppRecord, DefaultRecordBeforeStartUp) {
  dll_control_s* record = support::default_app_record();
  EXPECT_EQ(record->cs_size, APP_RECORD_SIZE);
  EXPECT_STREQ(record->app_title, "Quorvane Default DLL");
  EXPECT_STREQ(record->app_name, "Quorvane Default DLL");
  EXPECT_EQ(record->hResult, INVALID_HANDLE_VALUE);
  EXPECT_EQ(record->hfADM, INVALID_HANDLE_VALUE);
  EXPECT_EQ(record->ini_name[0], 0);
  EXPECT_EQ(record->fnLog[0], 0);
  // The default record names the base library's own file.
  EXPECT_NE(strstr(record->app_path, "libqvxbase"), nullptr) << record->app_path;
  EXPECT_NE(record->tmp_path[0], 0);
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
