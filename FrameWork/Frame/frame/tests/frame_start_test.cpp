// The library's start: the record hand-over, the registrations it makes, the
// e-mail services against a recorder of the mail layer, and the forced end.
#include <string>
#include <vector>

#include "FrameWork/Frame/frame/frame_managers.h"
#include "FrameWork/Frame/frame/frame_menu.h"
#include "FrameWork/Frame/frame/fw_options.h"
#include "FrameWork/Frame/frame/tests/frame_jig.h"
#include "FrameWork/Frame/views/mdi_container.h"
#include "FrameWork/Frame/views/tab_rack.h"
#include "FrameWork/Frame/views/vic.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

using frame_jig::FrameTest;

bool settings_registered(const char* name) {
  for (int slot = 0; slot < 128; slot++) {
    dll_settings* s = app_settings::get_dll_settings_class(slot);
    if (s && std::string(s->name) == name) return true;
  }
  return false;
}

bool module_registered(const char* name) {
  for (int slot = 0; slot < 128; slot++) {
    dll_control* m = app_control::get_dll_control_class(slot);
    if (m && std::string(m->name) == name) return true;
  }
  return false;
}

class StartTest : public FrameTest {
 protected:
  void TearDown() override {
    frame_module::keep_record(nullptr);
    FrameTest::TearDown();
  }
};

TEST_F(StartTest, RecordsOfAnotherSizeAreRefusedAndTheDefaultRecordStays) {
  for (uint32_t stamp : {84623u, 84625u}) {
    auto record = std::make_unique<dll_control_s>();
    record->cs_size = stamp;
    std::snprintf(record->app_name, sizeof record->app_name, "%s", "Other");
    platform::ui_reset_box_count();
    EXPECT_EQ(frame::set_app_data(record.get()), static_cast<int>(0xC6000000u)) << stamp;
    EXPECT_EQ(platform::ui_box_count(), 1u);
    EXPECT_EQ(platform::ui_last_box_text(), "Internal Error #1 \"set_app_data()\"");
    EXPECT_STREQ(frame_module::app()->app_name, "Quorvane Default DLL");
  }
}

TEST_F(StartTest, WithoutAMenuObjectOnlyTheSettingsAreRegistered) {
  auto record = std::make_unique<dll_control_s>();
  record->cs_size = APP_RECORD_SIZE;
  record->menu = nullptr;
  EXPECT_EQ(frame::set_app_data(record.get()), static_cast<int>(0xC8000000u));
  EXPECT_TRUE(settings_registered("Frame"));
  EXPECT_EQ(frame_module::app(), record.get());
}

TEST_F(StartTest, WithAMenuObjectTheModuleAndItsVerbsAreRegistered) {
  auto record = std::make_unique<dll_control_s>();
  record->cs_size = APP_RECORD_SIZE;
  menu shared;
  record->menu = &shared;
  EXPECT_EQ(frame::set_app_data(record.get()), 0);
  EXPECT_TRUE(module_registered("Frame"));
  int index = -1;
  dll_control* found = app_control::get_dll_control_class_for_verb("getapplicationpreferences", &index);
  EXPECT_NE(found, nullptr);
  EXPECT_EQ(index, 2);
  // The library's end, as a program's: the record goes with this test, and
  // the permission object the start made is freed through it.
  frame::dll_destroy();
}

// A permission object's maker that counts what it makes and destroys.
int permission_objects = 0;
void* destroyed_permission_object = nullptr;
void* make_permission_object() {
  permission_objects++;
  return &permission_objects;
}
void destroy_permission_object(void* object) {
  permission_objects--;
  destroyed_permission_object = object;
}

TEST_F(StartTest, ThePermissionObjectLivesFromTheStartToTheLibraryEnd) {
  frame::install_permissions({make_permission_object, destroy_permission_object});
  permission_objects = 0;
  auto record = std::make_unique<dll_control_s>();
  record->cs_size = APP_RECORD_SIZE;
  // Not made when the start fails for want of a menu object.
  EXPECT_EQ(frame::set_app_data(record.get()), static_cast<int>(0xC8000000u));
  EXPECT_EQ(record->upl, nullptr);
  EXPECT_EQ(permission_objects, 0);
  menu shared;
  record->menu = &shared;
  ASSERT_EQ(frame::set_app_data(record.get()), 0);
  EXPECT_EQ(record->upl, &permission_objects);
  EXPECT_EQ(permission_objects, 1);
  EXPECT_EQ(frame::dll_destroy(), 0);
  EXPECT_EQ(record->upl, nullptr);
  EXPECT_EQ(permission_objects, 0);
  EXPECT_EQ(destroyed_permission_object, &permission_objects);
  EXPECT_EQ(frame::dll_destroy(), 0);
  EXPECT_EQ(permission_objects, 0) << "destroyed twice";
}

// The mail layer's recorder.
std::vector<std::string>& mail_calls() {
  static std::vector<std::string> list;
  return list;
}

TEST_F(StartTest, EmailServicesFollowTheSendModeAndTheHost) {
  frame_mail_s recorder{};
  recorder.set_postmaster_address = [](const char* a) {
    mail_calls().push_back(std::string("address ") + a);
    return 0;
  };
  recorder.start_postmaster = [](const char* host, const char* user, const char*, unsigned short port) {
    mail_calls().push_back(std::string("start ") + host + " " + user + " " + std::to_string(port));
    return 0;
  };
  recorder.stop_postmaster = [] { return 0; };
  recorder.set_global_email_parameters = [](int mode, const char*, const char* host, const char*, const char*,
                                            unsigned short port, const char* from) {
    mail_calls().push_back("global " + std::to_string(mode) + " " + host + " " + std::to_string(port) + " " + from);
    return 0;
  };
  frame::set_mail_layer(recorder);
  struct row_s {
    int mode;
    const char* host;
    std::vector<std::string> expected;
  };
  const row_s rows[] = {
      {0, "", {}},
      {0, "smtp.example", {}},
      {1, "", {"address me@example", "global 1  25 me@example"}},
      {1, "smtp.example",
       {"address me@example", "start smtp.example user 25", "global 1 smtp.example 25 me@example"}},
  };
  fw_options& o = fw_options::settings();
  for (const row_s& row : rows) {
    o.set_defaults();
    o.set_parameters("[Application Frame]\r\nEmail Send Mode=0\r\nSMTP User=user\r\nSMTP From Email=me@example\r\n");
    o.email_send_mode = row.mode;
    std::snprintf(o.smtp_hostname, sizeof o.smtp_hostname, "%s", row.host);
    mail_calls().clear();
    EXPECT_EQ(frame::start_services(), 0);
    EXPECT_EQ(mail_calls(), row.expected) << row.mode << " " << row.host;
  }
  o.set_defaults();
  frame::set_mail_layer({});
}

TEST_F(StartTest, SettingsTextNeverCarriesThePassword) {
  fw_options& o = fw_options::settings();
  o.set_defaults();
  o.set_parameters("[Application Frame]\r\nSMTP Hostname=mail.example\r\nSMTP Port=587\r\n");
  std::snprintf(o.smtp_password, sizeof o.smtp_password, "%s", "secret");
  xStringPool pool("test");
  o.get_parameters(&pool);
  std::string text(pool.get_string_pointer(0));
  EXPECT_NE(text.find("SMTP Hostname=mail.example"), std::string::npos);
  EXPECT_NE(text.find("SMTP Port=587"), std::string::npos);
  EXPECT_EQ(text.find("secret"), std::string::npos);
  o.set_defaults();
}

TEST_F(StartTest, ForcedEndAsksFirst) {
  frame_jig::box_answers() = {mb::IDCANCEL};
  EXPECT_EQ(frame::crash_frame(), static_cast<int>(0x82000000u));
  ASSERT_EQ(frame_jig::box_texts().size(), 1u);
  EXPECT_NE(frame_jig::box_texts()[0].find("Forcibly terminate application?"), std::string::npos);
}

TEST_F(StartTest, ForcedEndOnOkEndsTheProcessWithStatus255) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        frame_jig::box_answers() = {mb::IDOK};
        frame::crash_frame();
      },
      ::testing::ExitedWithCode(255), "");
}

bool class_registered(const char* name) {
  win::WNDCLASSEXA info{};
  info.cbSize = sizeof info;
  return win::GetClassInfoExA(frame_module::instance(), name, &info) != 0;
}

TEST_F(StartTest, LibraryEndReleasesTheClassesAndTheParameterCopy) {
  HWND window = make_frame(1);
  ASSERT_NE(window, nullptr);
  const char* mdi_classes[] = {MDI_CONTAINER_CLASS, MDI_FRAME_CONTAINER_CLASS, MDI_CORNER_CLASS,
                               MDI_GRIP_CLASS,      MDI_GRIP_MOVE_CLASS,       MDI_FAKE_CAPTION_CLASS,
                               MDI_LAYERED_RECT_CLASS, TAB_RACK_CLASS,         TAB_INDEX_CLASS};
  for (int i = 0; i < MDI_WINDOW_CLASS_COUNT; i++) {
    EXPECT_TRUE(class_registered(mdi_classes[i])) << mdi_classes[i];
    EXPECT_STREQ(mdi_window_classes()[i].name, mdi_classes[i]);
    EXPECT_NE(mdi_window_classes()[i].atom, 0) << mdi_classes[i];
  }
  ASSERT_EQ(vic::set_function_parameters("Silent: true"), 0);
  ASSERT_NE(support::app()->c_function_params, nullptr);
  win::DestroyWindow(window);
  frame_jig::pump();
  EXPECT_EQ(frame::dll_destroy(), 0);
  EXPECT_EQ(vic::function_parameter_pool(), nullptr);
  EXPECT_EQ(support::app()->c_function_params, nullptr);
  EXPECT_EQ(description.atom, 0);
  EXPECT_EQ(description.class_name[0], 0);
  for (int i = 0; i < MDI_WINDOW_CLASS_COUNT; i++) {
    EXPECT_FALSE(class_registered(mdi_classes[i])) << mdi_classes[i];
    EXPECT_EQ(mdi_window_classes()[i].atom, 0);
    EXPECT_EQ(mdi_window_classes()[i].name[0], 0);
  }
  EXPECT_EQ(frame::dll_destroy(), 0);  // twice is harmless
  // A frame made afterwards registers them again (the first frame's end is
  // forgotten, as a new test would).
  support::app()->flags &= ~(APP_FLAG_CLIENT_DESTROYED | APP_FLAG_NON_CLIENT_DESTROYED);
  description = frame_window_s{};
  ASSERT_NE(make_frame(1), nullptr);
  for (const char* name : mdi_classes) EXPECT_TRUE(class_registered(name)) << name;
}

TEST_F(StartTest, CloseFramePostsCloseToTheFrame) {
  HWND window = make_frame(1 | FW_STATUS_BAR);
  ASSERT_NE(window, nullptr);
  EXPECT_NE(frame::close_frame(), 0);
  win::MSG msg;
  ASSERT_TRUE(win::PeekMessageA(&msg, window, win::WM_CLOSE, win::WM_CLOSE, win::PM_REMOVE));
}

}  // namespace
