// The clipboard object: the family's registered formats, code names,
// descriptions and file types, opening (once, with retries, redirected),
// the availability tests and the owner, on the layer's in-process clipboard.
#include "FrameWork/Support/ui/clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <atomic>
#include <chrono>
#include <thread>

#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/tests/global_block.h"
#include "Platform/win/window.h"

using win_testing::block_with;

namespace {

class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    ASSERT_EQ(clipboard::register_formats(), 0);
  }
  void TearDown() override {
    clipboard::hk_avail = nullptr;
    clipboard::hk_fake_open = 0;
    platform::ui_set_quiet(false);
  }
};

TEST_F(ClipboardTest, RegisteredFormatsHaveIdsNamesAndCodes) {
  unsigned control = clipboard::get_qvx_control_format_id();
  EXPECT_GE(control, 0xC000u);
  EXPECT_EQ(clipboard::get_qvx_delay_format_id(), win::RegisterClipboardFormatA("QVS Delay Control"));
  EXPECT_EQ(clipboard::registered_id(CBF_NATIVE), win::RegisterClipboardFormatA("Native"));
  EXPECT_EQ(clipboard::register_formats(), 0);  // a second call changes nothing
  EXPECT_EQ(clipboard::get_qvx_control_format_id(), control);

  clipboard object;
  char text[300];
  struct {
    cb_format_index index;
    const char* name;
    const char* code;
    const char* description;
    int file_type;
  } cases[] = {
      {CBF_CONTROL, "QVS Control", "cf_control", "Quorvane Application", 0},
      {CBF_EXCHANGE, "QVS Exchange", "cf_exchange", "Quorvane Exchange Data", 6404},
      {CBF_CSV, "CSV", "cf_csv", "Comma Separated Values (CSV)", 10241},
      {CBF_HTML, "HTML Format", "cf_html", "HTML Structured Data", 6401},
      {CBF_JPG, "JFIF", "cf_jpg", "Joint Photographic Experts Group (JPEG)", 12294},
      {CBF_PNG, "PNG", "cf_png", "Portable Network Graphic (PNG)", 12295},
      {CBF_COL_SELECT, "MSDEVColumnSelect", "cf_col_select", "MVS Column Select", 6404},
  };
  for (auto& c : cases) {
    unsigned id = clipboard::registered_id(c.index);
    EXPECT_EQ(object.get_format_name(id, text), 0);
    EXPECT_STREQ(text, c.name);
    EXPECT_EQ(object.get_format_code(id, text), 0);
    EXPECT_STREQ(text, c.code);
    EXPECT_EQ(object.string_to_cf_type(c.code), id);
    EXPECT_EQ(object.get_format_description(id, text), 0);
    EXPECT_STREQ(text, c.description);
    EXPECT_EQ(clipboard::get_format_file_type(id), c.file_type) << c.name;
  }
}

TEST_F(ClipboardTest, NamesAndDescriptionsOfOtherFormats) {
  clipboard object;
  char text[300];
  EXPECT_EQ(object.string_to_cf_type("cf_00C1"), 0xC1u);
  EXPECT_EQ(object.string_to_cf_type("CF_TEXT"), 1u);
  EXPECT_EQ(object.string_to_cf_type("cf_text"), 0u);
  EXPECT_EQ(object.string_to_cf_type("cf_html"), clipboard::registered_id(CBF_HTML));
  EXPECT_EQ(object.string_to_cf_type("cf_0x1F"), 0x1Fu);
  EXPECT_EQ(object.string_to_cf_type("cf_00G1"), 0u);
  EXPECT_EQ(object.string_to_cf_type("CF_DIBV5"), 17u);
  EXPECT_EQ(object.string_to_cf_type(""), 0u);

  unsigned foreign = win::RegisterClipboardFormatA("Another Program's Format");
  EXPECT_EQ(object.get_format_code(foreign, text), ERROR_EOD);
  EXPECT_EQ(text, "cf_" + [&] {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", foreign);
    return std::string(hex);
  }());
  EXPECT_EQ(object.string_to_cf_type(text), foreign);
  EXPECT_EQ(object.get_format_description(foreign, text), ERROR_SOFT);
  EXPECT_STREQ(text, "Not Known");
  EXPECT_EQ(object.get_format_name(foreign, text), 0);
  EXPECT_STREQ(text, "Another Program's Format");

  struct {
    unsigned format;
    const char* code;
    int code_result;
    const char* description;
    int description_result;
  } cases[] = {
      {1, "CF_TEXT", 0, "ANSI Text", 0},
      {15, "CF_HDROP", 0, "Drag-n-Drop", 0},
      {17, "CF_DIBV5", 0, "Device Independent Bitmap w/Color", 0},
      {0x81, "cf_0081", 0, "Text (associated with private)", 0},
      {0x2A5, "cf_02A5", ERROR_EOD, "Private Format (000002A5)", 0},
      {0x310, "cf_0310", ERROR_EOD, "GDI Format (00000310)", 0},
      {0x400, "cf_0400", ERROR_EOD, "Not Known", ERROR_SOFT},
  };
  for (auto& c : cases) {
    EXPECT_EQ(object.get_format_code(c.format, text), c.code_result) << c.format;
    EXPECT_STREQ(text, c.code);
    EXPECT_EQ(object.get_format_description(c.format, text), c.description_result) << c.format;
    EXPECT_STREQ(text, c.description);
  }
  EXPECT_EQ(object.get_format_name(13, text), 0);
  EXPECT_STREQ(text, "Unicode Text");
  EXPECT_EQ(object.get_format_name(0x400, text), ERROR_SOFT);
  EXPECT_STREQ(text, "Unknown");
}

TEST_F(ClipboardTest, FileTypesGiveFormats) {
  struct {
    int type;
    unsigned format;
    int result;
  } cases[] = {
      {6145, 1, 0},
      {26630, 1, 0},
      {26640, 1, 0},
      {6147, 13, 0},
      {6401, clipboard::registered_id(CBF_HTML), 0},
      {0x30000 | 6401, clipboard::registered_id(CBF_HTML), 0},  // the low 16 bits count
      {6404, clipboard::registered_id(CBF_RTF), 0},
      {10241, clipboard::registered_id(CBF_CSV), 0},
      {12291, 14, 0},
      {12292, 14, 0},
      {12295, clipboard::registered_id(CBF_PNG), 0},
      {26635, 77, ERROR_EOD},
      {0, 77, ERROR_EOD},
  };
  for (auto& c : cases) {
    unsigned format = 77;
    EXPECT_EQ(clipboard::file_type_to_clipboard_format(c.type, &format), c.result) << c.type;
    EXPECT_EQ(format, c.format) << c.type;
  }
  EXPECT_EQ(clipboard::file_type_to_clipboard_format(6145, nullptr), 0);
}

TEST_F(ClipboardTest, OpeningTwiceOpensOnceAndEmptiesTwice) {
  {
    clipboard object;
    EXPECT_EQ(clipboard::is_valid_class(&object), 1);
    ASSERT_EQ(object.create_new(nullptr), 0);
    EXPECT_EQ(object.is_clipboard_open(), 1);
    object.set_clipboard_data(win::CF_TEXT, block_with(std::string("a", 2)));
    EXPECT_TRUE(clipboard::ansi_available());
    ASSERT_EQ(object.create_new(nullptr), 0);
    EXPECT_FALSE(clipboard::ansi_available());
    object.set_clipboard_data(clipboard::registered_id(CBF_PNG), block_with("png"));
    object.set_clipboard_data(win::CF_UNICODETEXT, block_with(std::string("a\0\x3A\x26\0\0", 6)));
    // The destructor closes.
  }
  EXPECT_EQ(win::GetOpenClipboardWindow(), nullptr);
  EXPECT_TRUE(win::OpenClipboard(nullptr));
  win::CloseClipboard();
  EXPECT_EQ(clipboard::png_available(), 1);
  EXPECT_EQ(clipboard::image_available(), 1);
  EXPECT_EQ(clipboard::dib_available(), 0);
  EXPECT_EQ(clipboard::is_unicode_required(), 1);

  clipboard object;
  ASSERT_EQ(object.clear(nullptr), 0);  // not open: opens for writing
  object.set_clipboard_data(win::CF_UNICODETEXT, block_with(std::string("a\0\xE9\0\0\0", 6)));
  object.close();
  EXPECT_EQ(clipboard::is_unicode_required(), 0);
  EXPECT_EQ(clipboard::image_available(), 0);
}

TEST_F(ClipboardTest, RedirectedModeNeverTouchesTheClipboard) {
  clipboard writer;
  ASSERT_EQ(writer.create_new(nullptr), 0);
  writer.set_clipboard_data(win::CF_TEXT, block_with(std::string("kept", 5)));
  writer.close();

  clipboard::hk_fake_open = 1;
  static int asked = 0;
  clipboard::hk_avail = [](unsigned format, void*) {
    ++asked;
    return format == 15 ? 1 : 0;
  };
  clipboard object;
  EXPECT_EQ(object.create_new(nullptr), 0);
  EXPECT_EQ(object.is_clipboard_open(), 1);
  EXPECT_EQ(win::GetOpenClipboardWindow(), nullptr);
  EXPECT_EQ(clipboard::drop_files_available(), 1);
  EXPECT_EQ(clipboard::ansi_available(), 0);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(object.close(), 0);
  EXPECT_EQ(object.is_clipboard_open(), 0);
  clipboard::hk_fake_open = 0;
  clipboard::hk_avail = nullptr;
  EXPECT_EQ(clipboard::ansi_available(), 1);  // not emptied
}

TEST_F(ClipboardTest, OwnerIsKnownOnlyForThisProcess) {
  char path[4096] = "junk";
  win::WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = win::DefWindowProcA;
  wc.lpszClassName = "clipboard_owner_test";
  win::RegisterClassExA(&wc);
  HWND owner = win::CreateWindowExA(0, "clipboard_owner_test", "", 0, 0, 0, 0, 0, win::HWND_MESSAGE, nullptr,
                                    nullptr, nullptr);
  clipboard object;
  ASSERT_EQ(object.create_new(owner), 0);
  object.close();
  EXPECT_EQ(clipboard::get_clipboard_owner(path), 0);
  EXPECT_NE(std::string(path).find("qvxbase_tests"), std::string::npos) << path;
  win::DestroyWindow(owner);

  ASSERT_EQ(object.create_new(nullptr), 0);
  object.close();
  EXPECT_EQ(clipboard::get_clipboard_owner(path), ERROR_EOD);
  EXPECT_STREQ(path, "");
}

// Another thread holds the clipboard for longer than the retries last.
TEST_F(ClipboardTest, HeldClipboardTimesOutWithTheMessage) {
  std::atomic<bool> held{false}, release{false};
  std::thread holder([&] {
    win::OpenClipboard(nullptr);
    held = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    win::CloseClipboard();
  });
  while (!held) std::this_thread::yield();
  uint64_t boxes = platform::ui_box_count();
  clipboard object;
  EXPECT_EQ(object.create_new(nullptr), ERROR_WINDOWS_API | 5);
  EXPECT_EQ(object.is_clipboard_open(), 0);
  EXPECT_EQ(platform::ui_box_count(), boxes + 1);
  EXPECT_NE(platform::ui_last_box_text().find("another application may have the clipboard locked (0x00000005)"),
            std::string::npos)
      << platform::ui_last_box_text();
  release = true;
  holder.join();
}

}  // namespace
