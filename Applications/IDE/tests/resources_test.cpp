// The program's compiled resources: the icon at both sizes, the two
// pictures, the start-up window built from "AppProgress01Dlg" around its
// picture, and the string table's titles and start-up messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "Applications/IDE/app_root.h"
#include "Applications/IDE/ide_host.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/icons.h"
#include "Platform/win/images.h"
#include "Platform/win/window.h"

namespace {

// Registration comes first because the loads below look their names up in ide::module(); a failure
// there ends the test before any of them is tried.
TEST(IdeResources, IconAndPicturesLoad) {
  ASSERT_EQ(ide::register_resources(), 0);
  // Both sizes are asked for by the same resource name, so measuring each result shows that the
  // icon holds a picture of 32 and one of 16.
  for (int size : {32, 16}) {
    auto icon = static_cast<HICON>(win::LoadImageA(ide::module(), "APP_ICON", win::IMAGE_ICON, size, size, 0));
    ASSERT_NE(icon, nullptr) << size;
    win::ICONINFO info{};
    ASSERT_TRUE(win::GetIconInfo(icon, &info));
    win::BITMAP colour{};
    ASSERT_NE(info.hbmColor, nullptr);
    win::GetObjectA(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, size);
    EXPECT_EQ(colour.bmHeight, size);
    // GetIconInfo makes new colour and mask bitmaps that belong to the caller, so they are deleted
    // separately from the icon.
    win::DeleteObject(info.hbmColor);
    win::DeleteObject(info.hbmMask);
    win::DestroyIcon(icon);
  }
  struct picture {
    const char* name;
    int width, height;
  };
  for (const picture& p : {picture{"LOGO01", 120, 120}, picture{"LOGO02", 414, 260}}) {
    // Zero width and height without a default-size flag ask for the picture's stored size, so the
    // shape measured below is the resource's own.
    auto bitmap = static_cast<win::HBITMAP>(win::LoadImageA(ide::module(), p.name, win::IMAGE_BITMAP, 0, 0, 0));
    ASSERT_NE(bitmap, nullptr) << p.name;
    win::BITMAP shape{};
    win::GetObjectA(bitmap, sizeof shape, &shape);
    EXPECT_EQ(shape.bmWidth, p.width) << p.name;
    EXPECT_EQ(shape.bmHeight, p.height) << p.name;
    win::DeleteObject(bitmap);
  }
}

TEST(IdeResources, StringTable) {
  struct row {
    int id;
    const char* start;  // the text's beginning
  };
  const row rows[] = {
      {20000, "Cadrel IDE"},
      {20001, "Cadrel IDE 1.6b"},
      {30201, "|S||One or more underying DLL versions do not match."},
      {30202, "|X||One or more underying DLL letter versions do not match."},
      {30231, "|X||Unable to load application settings (%08X).|"},
      {30232, "|X||Unable to load application settings: %s.|"},
      {30271, "|S||Unable to access resource '%s'.\r\rError 0x%08X.|"},
      {30272, "|S||Errors in resource '%s'.|Check the application log for details.\r\n\r\n"},
      {11209, "FILE_EXIT|"},
      {11601, "HELP_ABOUT|"},
      {11663, "HELP_WELCOME_PAGE|"},
      {13247, "PROJECT_HELP|"},
  };
  for (const row& r : rows) {
    const char* text = ide::load_string(r.id);
    ASSERT_NE(text, nullptr) << r.id;
    // Only the beginning is compared, so "FILE_EXIT|" passes whatever follows the bar. A text
    // shorter than its expected beginning comes back whole from substr and fails the comparison.
    EXPECT_EQ(std::string(text).substr(0, std::strlen(r.start)), r.start) << r.id;
  }
  // The loop above would also accept the text of 20001 here, as it begins with the same ten
  // characters, so both titles are compared whole.
  EXPECT_STREQ(ide::load_string(20000), "Cadrel IDE");
  EXPECT_STREQ(ide::load_string(20001), "Cadrel IDE 1.6b");
  // An id without a string must give null, not an empty text.
  EXPECT_EQ(ide::load_string(30203), nullptr);
}

// The start-up window: 276 x 160 dialog units, its picture behind two text
// lines, the bar and Cancel; the messages reach the lines.
TEST(IdeResources, StartUpWindowFromItsTemplate) {
  // Qt chooses its platform when the application object is made, so this has to be set before any
  // window exists.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ASSERT_EQ(ide::register_resources(), 0);
  // The program's own progress object, as its start makes it.
  ASSERT_EQ(ide_root().create_progress(), 0);
  ASSERT_NE(ide_root().start_progress, nullptr);
  progress& start = *ide_root().start_progress;
  ASSERT_GE(start.create(nullptr, 0, "AppProgress01Dlg", ide::module()), 0);
  start.create_now();
  ASSERT_TRUE(start.shown()) << "the template made no window";
  HWND window = start.window();
  // 201 and 202 are the text lines read back below, 203 is the bar, and 2 is the value of
  // IDCANCEL.
  for (int id : {201, 202, 203, 2}) EXPECT_NE(win::GetDlgItem(window, id), nullptr) << id;
  win::RECT area{};
  win::GetClientRect(window, &area);
  // The dialog font's units: about 1.5 pixels across and 1.6 down.
  EXPECT_GT(area.right - area.left, 276);
  // The bounds are only lower limits because pixels depend on the font: at those rates the
  // template comes to about 414 by 256.
  EXPECT_GT(area.bottom - area.top, 160);
  start.set_message("Load DLLs...");
  start.set_submessage("Communications");
  char text[64] = "";
  // Reading the controls themselves shows that the message and the sub-message each reach their
  // own line.
  win::GetDlgItemTextA(window, 201, text, sizeof text);
  EXPECT_STREQ(text, "Load DLLs...");
  win::GetDlgItemTextA(window, 202, text, sizeof text);
  EXPECT_STREQ(text, "Communications");
  // The reference `start` names the object destroyed here, so nothing may use it afterwards.
  ide_root().destroy_progress();
}

}  // namespace
