// The About box run modally offscreen under a watchdog: its lines by the
// record's fields, the notices' button and menu by the files set, a notice
// from a rich-text file and the system's description, the failures of a
// notice, and the logo from a resource or the about bitmap file, freed by
// the library's end. The box is also written as a PNG beside the program.
#include "FrameWork/Frame/frame/app_about.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Frame/frame/tests/frame_jig.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_control_detail.h"
#include "FrameWork/Support/core/dll_control.h"
#include "Platform/library.h"
#include "Platform/module_path.h"
#include "Platform/win/gdi.h"
#include "Platform/win/images.h"
#include "Platform/win/window.h"
#include "tests/support/dialog_steps.h"
#include "tests/support/posted_steps.h"

namespace {

using namespace win;
using dialog_steps::text;
using dialog_steps::visible;
using page_step = dialog_steps::page_step;

// A 24-bit bitmap file: `edge` around the border, `inside` within.
std::vector<uint8_t> bitmap_file(int width, int height, COLORREF edge, COLORREF inside) {
  // Bitmap rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16,
  // while the 40 and 24 used below give 120 and 72 without padding.
  const int row = (width * 3 + 3) & ~3;
  const uint32_t size = 54 + static_cast<uint32_t>(row * height);
  std::vector<uint8_t> bytes(size, 0);
  auto put = [&](size_t at, uint32_t value, int count) {
    for (int i = 0; i < count; i++) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
  };
  bytes[0] = 'B', bytes[1] = 'M';
  // The fields not written here stay zero from the vector's fill, which among others means no
  // compression. A positive height stores the bottom row first; the frame is symmetrical, so the
  // loop below need not turn y round.
  put(2, size, 4), put(10, 54, 4), put(14, 40, 4), put(18, static_cast<uint32_t>(width), 4);
  put(22, static_cast<uint32_t>(height), 4), put(26, 1, 2), put(28, 24, 2);
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      COLORREF c = (x == 0 || y == 0 || x == width - 1 || y == height - 1) ? edge : inside;
      size_t at = 54 + static_cast<size_t>(y * row + x * 3);
      bytes[at] = GetBValue(c), bytes[at + 1] = GetGValue(c), bytes[at + 2] = GetRValue(c);
    }
  return bytes;
}

constexpr COLORREF MAGENTA = RGB(255, 0, 255), RED = RGB(200, 0, 0), BLUE = RGB(0, 0, 200);

// Gives each test a folder of its own, known names in the application's record and cleared About
// settings, and supplies the steps that work the modal box. A test sets what it needs, then calls
// drive, which returns once the box has closed.
class AboutBox : public frame_jig::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The test's name is part of the path, so files written by one test cannot be found by
    // another.
    folder = platform::temp_folder() + "about_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    std::filesystem::create_directories(folder + "Help");
    dll_control_s* record = support::app();
    std::snprintf(record->app_path, sizeof record->app_path, "%s", folder.c_str());
    std::snprintf(record->app_name, sizeof record->app_name, "%s", "Cadrel IDE");
    std::snprintf(record->app_title, sizeof record->app_title, "%s", "Cadrel Integrated Editor");
    std::snprintf(record->app_version, sizeof record->app_version, "%s", "1.2");
    // With the alternate name empty and both flags zero, the caption is app_name and the title
    // line app_title; tests change only the fields they are about.
    record->ais_alternate[0] = 0;
    record->ais_flags = 0;
    record->adm_flag = 0;
    reset_settings();
  }
  void TearDown() override {
    reset_settings();
    std::filesystem::remove_all(folder);
    FrameTest::TearDown();
  }
  // The settings belong to no object and would carry over into the next test, so they are cleared
  // both before and after each one.
  static void reset_settings() {
    app_about::set_instance(nullptr);
    app_about::set_dialog_name(nullptr);
    app_about::set_copyright(nullptr);
    app_about::set_edgar_version(nullptr);
    app_about::set_image(nullptr);
    app_about::set_license_file(nullptr);
    app_about::set_copyright_file(nullptr);
    app_about::set_credits_file(nullptr);
    app_about::cleanup();
  }
  void write(const std::string& name, const std::string& content) {
    // The stream is a temporary, closed at the end of the statement, so the file is complete on
    // return. Binary mode keeps the bitmap's bytes unchanged. SetUp has already made the Help
    // folder.
    std::ofstream(folder + name, std::ios::binary) << content;
  }

  // The About box run with the steps, which start once `caption` is open;
  // its result.
  int drive(const std::string& caption, std::vector<std::function<void()>> steps) {
    // Taken before the vector is moved into the run, since its size cannot be relied on
    // afterwards.
    const size_t count = steps.size();
    bool fired = false;
    const int result = posted_steps::run(
        caption, {"Software Credits", "Software License", "Copyright Notice", "System Information", caption},
        std::move(steps), [] { return app_about::about(); }, &fired);
    // Most checks sit inside the steps. Without these two, a box that hung or closed early would
    // skip them and the test could still pass.
    EXPECT_FALSE(fired) << caption << " ran into its watchdog";
    EXPECT_EQ(posted_steps::current().next, count) << "every step ran on the open box";
    return result;
  }
  static std::function<void()> on(const std::string& caption, page_step act) {
    return dialog_steps::on(caption, std::move(act));
  }
  // Closing with IDCANCEL is why the tests expect a result below zero from a box that worked.
  static std::function<void()> close(const std::string& caption) { return dialog_steps::close(caption, IDCANCEL); }
  static std::function<void()> keys(const std::string& caption, std::vector<WPARAM> list) {
    // The window is looked up when the step runs, not when the list is built, as the box does not
    // exist yet then. Posting only queues the keys, so the step returns at once and the open menu
    // takes them in order.
    return [caption, list] {
      HWND box = FindWindowA(nullptr, caption.c_str());
      for (WPARAM key : list) PostMessageA(box, WM_KEYDOWN, key, 0);
    };
  }
  static std::function<void()> gone(const std::string& caption) {
    return posted_steps::wait_until([caption] { return !FindWindowA(nullptr, caption.c_str()); });
  }

  std::string folder;
};

// Flag 1 puts the version in place of the application's title, and the EDGAR version adds a suffix
// to either. An alternate name becomes the caption and also goes before the title with a carriage
// return, so the fourth row, with flags 0, shows all three pieces.
TEST_F(AboutBox, TheLinesFollowTheRecord) {
  const struct {
    const char* alternate;
    uint32_t flags;
    const char* edgar;
    uint32_t debug;
    const char* caption;
    const char* title;
  } rows[] = {
      {"", 0, nullptr, 0, "Cadrel IDE", "Cadrel Integrated Editor"},
      {"", 1, nullptr, 0, "Cadrel IDE", "Version 1.2"},
      {"", 1, "24.4", 1, "Cadrel IDE", "Version 1.2 for EDGAR 24.4"},
      {"Filer", 0, "24.4", 0, "Filer", "Filer\rCadrel Integrated Editor for EDGAR 24.4"},
  };
  for (const auto& row : rows) {
    dll_control_s* record = support::app();
    std::snprintf(record->ais_alternate, sizeof record->ais_alternate, "%s", row.alternate);
    record->ais_flags = row.flags;
    record->adm_flag = row.debug;
    app_about::set_edgar_version(row.edgar);
    app_about::set_copyright("Copyright (c) Quorvane");
    EXPECT_LT(drive(row.caption, {on(row.caption,
                                     [&](HWND page) {
                                       EXPECT_EQ(text(page, about_box::ID_TITLE), row.title);
                                       EXPECT_EQ(text(page, about_box::ID_PLATFORM), "x64 App");
                                       EXPECT_EQ(text(page, about_box::ID_COPYRIGHT), "Copyright (c) Quorvane");
                                       EXPECT_EQ(text(page, about_box::ID_DEBUG),
                                                 row.debug ? "DEBUG -- Do Not Release" : "");
                                       EXPECT_FALSE(visible(page, about_box::ID_NOTICES));
                                     }),
                                  close(row.caption)}),
              0)
        << row.title;
  }
}

TEST_F(AboutBox, ThePatchLevelsOfTheModules) {
  dll_control module;
  std::snprintf(module.file_name, sizeof module.file_name, "%s", "qvxedgar.dll");
  module.version[DLL_VERSION_PATCH] = 'c';
  // Searches from the top down for a slot without a module, so that entries already registered
  // stay in place.
  int slot = app_control::MODULE_TABLE_SIZE - 1;
  while (slot > 0 && app_control::get_dll_control_class(slot)) --slot;
  app_control::detail::put_module(slot, &module);
  std::string platform;
  drive("Cadrel IDE",
        {on("Cadrel IDE", [&](HWND page) { platform = text(page, about_box::ID_PLATFORM); }), close("Cadrel IDE")});
  // The entry is taken out while module is still alive and before another test can list it.
  app_control::detail::put_module(slot, nullptr);
  // The literal is split after the escape because c is a hexadecimal digit and would otherwise be
  // read as part of it.
  EXPECT_EQ(platform,
            "x64 App, Patch Level: qvxedgar.dll\xB7"
            "c");
}

// Only the credits are set: the menu offers them and the system's
// description. Enter on the copyright and licence items, whose files are
// missing, closes the menu without a notice.
TEST_F(AboutBox, TheNoticesMenuOffersWhatIsSet) {
  write("Help/credits.rtf", "{\\rtf1\\ansi {\\b Credits} to the team.\\par}");
  app_about::set_credits_file("Help/credits.rtf");
  std::string credits, system, credits_caption;
  const std::string box = "Cadrel IDE";
  EXPECT_LT(drive(box, {on(box, [](HWND page) { EXPECT_TRUE(visible(page, about_box::ID_NOTICES)); }),
                        on(box, dialog_steps::press(about_box::ID_NOTICES)), keys(box, {VK_DOWN, VK_RETURN}),
                        on(box, dialog_steps::press(about_box::ID_NOTICES)), keys(box, {VK_DOWN, VK_DOWN, VK_RETURN}),
                        on(box, dialog_steps::press(about_box::ID_NOTICES)),
                        keys(box, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}), posted_steps::wait_for("Software Credits"),
                        on("Software Credits", [&](HWND page) { credits = text(page, about_box::ID_NOTICE_TEXT); }),
                        close("Software Credits"), gone("Software Credits"),
                        on(box, dialog_steps::press(about_box::ID_NOTICES)), keys(box, {VK_UP, VK_RETURN}),
                        posted_steps::wait_for("System Information"),
                        on("System Information", [&](HWND page) { system = text(page, about_box::ID_NOTICE_TEXT); }),
                        close("System Information"), gone("System Information"), close(box)}),
            0);
  EXPECT_NE(credits.find("Credits to the team."), std::string::npos) << credits;
  EXPECT_EQ(credits.find("rtf1"), std::string::npos) << "the rich text is shown as text";
  EXPECT_FALSE(system.empty());
  EXPECT_TRUE(frame_jig::box_texts().empty()) << "no notice of a missing file was tried";
}

TEST_F(AboutBox, ANoticeWithoutItsFileShowsNothing) {
  // With no file name set, both calls return this value and raise no message. The cast allows the
  // negative int to be compared with the unsigned constant.
  EXPECT_EQ(static_cast<uint32_t>(app_about::copyright()), 0x80000000u);
  EXPECT_EQ(static_cast<uint32_t>(app_about::license()), 0x80000000u);
  EXPECT_TRUE(frame_jig::box_texts().empty());
  // A missing file is the read's error; an empty one has no text.
  app_about::set_license_file("Help/license.rtf");
  EXPECT_LT(app_about::license(), 0);
  write("Help/license.rtf", "");
  // Drops whatever the failed read reported, so the count of one below belongs to the empty file
  // alone.
  frame_jig::box_texts().clear();
  EXPECT_EQ(app_about::license(), ERROR_CONDITION);
  ASSERT_EQ(frame_jig::box_texts().size(), 1u);
  EXPECT_NE(frame_jig::box_texts()[0].find("notice_display"), std::string::npos) << frame_jig::box_texts()[0];
}

TEST_F(AboutBox, TheCopyrightNoticeByItsOwnCall) {
  write("Help/copyright.rtf", "{\\rtf1 All rights kept.}");
  app_about::set_copyright_file("Help/copyright.rtf");
  std::string shown;
  bool fired = false;
  // Runs the steps directly because drive opens the About box, while here the notice is the only
  // window.
  int result = posted_steps::run(
      "Copyright Notice", {"Copyright Notice"},
      {on("Copyright Notice", [&](HWND page) { shown = text(page, about_box::ID_NOTICE_TEXT); }),
       close("Copyright Notice")},
      [] { return app_about::copyright(); }, &fired);
  EXPECT_EQ(result, ERROR_CANCEL) << "the notice's Close is the dialog's cancel";
  EXPECT_FALSE(fired);
  EXPECT_NE(shown.find("All rights kept."), std::string::npos) << shown;
}

// The logo: a name without an extension is a resource of the about
// instance, one with an extension loads the record's about bitmap file. The
// top-left pixel's colour is transparent.
TEST_F(AboutBox, TheLogoFromAResourceOrTheAboutFile) {
  static const HINSTANCE program = reinterpret_cast<HINSTANCE>(0x7E57AB01);
  std::vector<uint8_t> resource = bitmap_file(40, 30, MAGENTA, RED);
  ASSERT_TRUE(add_bitmap_resource(program, "LOGO01", resource.data(), resource.size()));
  std::vector<uint8_t> file = bitmap_file(24, 16, MAGENTA, BLUE);
  write("about.bmp", std::string(file.begin(), file.end()));
  std::snprintf(support::app()->ais_about_bmp, sizeof support::app()->ais_about_bmp, "%s", "about.bmp");
  // The same handle was given to add_bitmap_resource above; this match is what lets LOGO01 be
  // found.
  app_about::set_instance(program);
  app_about::set_copyright("Copyright (c) Quorvane Software. All rights reserved.");
  app_about::set_credits_file("Help/credits.rtf");
  support::app()->ais_flags = 1;
  // In the second row logo.bmp is never written. Its extension only selects the source, and the
  // picture comes from about.bmp, which the size 24 by 16 and the blue middle confirm.
  const struct {
    const char* image;
    int width, height;
    COLORREF inside;
    const char* snapshot;
  } rows[] = {{"LOGO01", 40, 30, RED, "about_box_snapshot.png"}, {"logo.bmp", 24, 16, BLUE, nullptr}};
  for (const auto& row : rows) {
    // Drops the logo of the previous row, so the second row has to load its own.
    app_about::cleanup();
    app_about::set_image(row.image);
    COLORREF corner = 0, middle = 0;
    drive("Cadrel IDE", {[] {},
                         on("Cadrel IDE",
                            [&](HWND page) {
                              HWND box = GetAncestor(page, GA_ROOT);
                              // Paints the box and its children at once, so the pixels read below
                              // come from a finished picture.
                              RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                              HBITMAP surface = window_surface(box);
                              HDC dc = CreateCompatibleDC(nullptr);
                              HGDIOBJ old = SelectObject(dc, surface);
                              POINT origin{0, 0};
                              ClientToScreen(page, &origin);
                              RECT outer{};
                              GetWindowRect(box, &outer);
                              // The surface starts at the window's outer corner, frame included,
                              // while origin is the page's corner on the screen. With the page at
                              // (110, 140) and the window at (100, 100), the logo's first pixel is
                              // at (10, 40).
                              int x = origin.x - outer.left, y = origin.y - outer.top;
                              corner = GetPixel(dc, x, y);
                              middle = GetPixel(dc, x + row.width / 2, y + row.height / 2);
                              SelectObject(dc, old);
                              DeleteDC(dc);
                              if (row.snapshot) {
                                std::string path = platform::program_folder() + "/" + row.snapshot;
                                // An older picture is removed first, so a failed save cannot leave
                                // it behind looking like a new one.
                                std::remove(path.c_str());
                                EXPECT_TRUE(save_bitmap_png(surface, path.c_str())) << path;
                              }
                            }),
                         close("Cadrel IDE")});
    // The logo outlives the box. The test stops here if there is none, as the size checks below
    // need a bitmap.
    ASSERT_NE(app_about::logo(), nullptr) << row.image;
    BITMAP size{};
    ASSERT_TRUE(GetObjectA(app_about::logo(), sizeof size, &size));
    EXPECT_EQ(size.bmWidth, row.width) << row.image;
    EXPECT_EQ(size.bmHeight, row.height) << row.image;
    EXPECT_EQ(middle, row.inside) << row.image;
    // The corner pixel of both bitmaps is magenta, so any other colour here shows that the
    // background came through.
    EXPECT_NE(corner, MAGENTA) << row.image;
  }
  // The library's end frees it.
  frame::dll_destroy();
  EXPECT_EQ(app_about::logo(), nullptr);
}

TEST_F(AboutBox, AMissingLogoDrawsNothing) {
  // The name has no extension, so it is looked up as a resource and not found. The box must still
  // open and close normally, which drive checks; the negative result is the usual one for
  // IDCANCEL.
  app_about::set_image("NO_SUCH_LOGO");
  EXPECT_LT(drive("Cadrel IDE", {[] {}, close("Cadrel IDE")}), 0);
  EXPECT_EQ(app_about::logo(), nullptr);
}

}  // namespace
