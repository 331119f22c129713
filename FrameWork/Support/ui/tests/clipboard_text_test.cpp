// Clipboard text and HTML: the text formats posted and read back, the
// CF_HTML block and its header parse, reads into buffers, pools and files,
// and the restricted mode that keeps large text inside the process.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "Platform/user_interface.h"
#include "Platform/win/clipboard.h"

namespace {

class ClipboardText : public ::testing::Test {
 protected:
  // Before the fixture's writer is made: an object takes the ids there are.
  static void SetUpTestSuite() { clipboard::register_formats(); }
  void SetUp() override {
    platform::ui_set_quiet(true);
    ASSERT_NE(clipboard::registered_id(CBF_HTML), 0u);
    ASSERT_EQ(writer.create_new(nullptr), 0);
  }
  void TearDown() override {
    support::app()->flags &= ~CB_APP_FLAG_RESTRICTED;
    platform::ui_set_quiet(false);
  }
  // What another program reads: the raw block.
  static std::string raw(unsigned format) {
    if (!win::OpenClipboard(nullptr)) return "(not open)";
    void* block = win::GetClipboardData(format);
    std::string out = block ? std::string(static_cast<char*>(win::GlobalLock(block)), win::GlobalSize(block)) : "";
    if (block) win::GlobalUnlock(block);
    win::CloseClipboard();
    return out;
  }
  std::string pool_text(int (clipboard::*reader)(xStringPool*)) {
    clipboard object;
    object.open_existing(nullptr);
    xStringPool pool;
    int result = (object.*reader)(&pool);
    if (result < 0) return "error " + std::to_string(result);
    return std::string(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size()));
  }
  clipboard writer;
};

TEST_F(ClipboardText, TextFormatsPostWithTheirTerminators) {
  ASSERT_EQ(writer.post_ansi("caf\xE9"), 0);
  ASSERT_EQ(writer.post_unicode(u"h\u00E9"), 0);
  ASSERT_EQ(writer.post_utf("h\xC3\xA9"), 0);
  ASSERT_EQ(writer.post_csv("a,b\r\n1,2"), 0);
  const unsigned char rtf[] = "{\\rtf1 x}";
  ASSERT_EQ(writer.post(rtf, 9, clipboard::registered_id(CBF_RTF)), 0);
  writer.close();
  EXPECT_EQ(raw(win::CF_TEXT), std::string("caf\xE9\0", 5));
  EXPECT_EQ(raw(win::CF_UNICODETEXT), std::string("h\0\xE9\0\0\0", 6));
  EXPECT_EQ(raw(clipboard::registered_id(CBF_UTF)), std::string("h\xC3\xA9\0", 4));
  EXPECT_EQ(raw(clipboard::registered_id(CBF_RTF)), "{\\rtf1 x}");

  EXPECT_EQ(pool_text(&clipboard::get_ansi), std::string("caf\xE9\0", 5));
  EXPECT_EQ(pool_text(&clipboard::get_csv), "a,b\r\n1,2");  // up to its NUL
  EXPECT_EQ(pool_text(&clipboard::get_rtf), "{\\rtf1 x}");
  EXPECT_EQ(pool_text(&clipboard::get_html), "error " + std::to_string(ERROR_CONDITION));

  clipboard reader;
  reader.open_existing(nullptr);
  int size = -1;
  EXPECT_EQ(reader.get_data_size(win::CF_UNICODETEXT, &size), 0);
  EXPECT_EQ(size, 6);
  EXPECT_EQ(reader.get_data_size(win::CF_WAVE, &size), ERROR_CONTEXT);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(reader.get_ansi_size(), 5);
}

TEST_F(ClipboardText, AnsiIntoABufferIsCutAndTerminated) {
  ASSERT_EQ(writer.post_ansi("0123456789abcdefghij"), 0);
  writer.close();
  clipboard reader;
  reader.open_existing(nullptr);
  char buffer[10];
  EXPECT_EQ(reader.get_ansi(buffer, sizeof buffer), ERROR_OVERFLOW | 10);
  EXPECT_STREQ(buffer, "012345678");
  char big[40];
  EXPECT_EQ(reader.get_ansi(big, sizeof big), 0);
  EXPECT_STREQ(big, "0123456789abcdefghij");
  EXPECT_EQ(clipboard::get_adjusted_buffer_size("ab\0cd", 5), 2);
}

TEST_F(ClipboardText, PostedHtmlHasFixedOffsets) {
  ASSERT_EQ(writer.post_html("", nullptr, nullptr), 0);
  writer.close();
  std::string block = raw(clipboard::registered_id(CBF_HTML));
  ASSERT_EQ(block.size(), 299u);
  cb_html_header header;
  ASSERT_EQ(clipboard::html_load_header(&header, block.data(), static_cast<int>(block.size())), 0);
  EXPECT_STREQ(header.version, "1.0");
  EXPECT_EQ(header.start_html, 151);
  EXPECT_EQ(header.start_fragment, 255);
  EXPECT_EQ(header.end_fragment, 255);
  EXPECT_EQ(header.start_selection, 255);
  EXPECT_EQ(header.end_html, 299);
  EXPECT_EQ(block.substr(151, 17), "\r\n<!doctype html>");

  clipboard again;
  again.create_new(nullptr);
  ASSERT_EQ(again.post_html("<b>x</b>", "<p>", "</p>"), 0);
  again.close();
  block = raw(clipboard::registered_id(CBF_HTML));
  ASSERT_EQ(clipboard::html_load_header(&header, block.data(), -1), 0);
  EXPECT_EQ(block.substr(header.start_fragment, header.end_fragment - header.start_fragment), "<b>x</b>");
  EXPECT_EQ(static_cast<size_t>(header.end_html), block.size());

  // The file gets the bytes from StartHTML on.
  std::string path = (std::filesystem::temp_directory_path() / "clipboard_text_html.htm").string();
  clipboard reader;
  reader.open_existing(nullptr);
  cb_html_header read_header;
  EXPECT_EQ(reader.get_html(&read_header, path.c_str()), 0);
  std::stringstream written;
  written << std::ifstream(path, std::ios::binary).rdbuf();
  EXPECT_EQ(written.str(), block.substr(static_cast<size_t>(read_header.start_html)));
  std::filesystem::remove(path);
}

TEST_F(ClipboardText, HtmlHeaderParse) {
  writer.close();
  struct {
    const char* text;
    int result;
    int start_html;
  } cases[] = {
      {"Version:1.0\r\n<html>", ERROR_SYNTAX, 0},  // one key
      {"version:0.9\r\nstarthtml:000000040\r\nendhtml:000000046\r\n<html>", 0, 40},
      {"Version:0.9\r\nStartHTML:-1\r\nEndHTML:-1\r\n<html>", ERROR_SYNTAX, -1},
      {"Version:0.9\nStartHTML: 12x\n\nEndHTML:30\n", 0, 12},
      {"Version:0.9\r\n StartHTML:12\r\nEndHTML:30\r\n", 0, 0},  // an indented key is not one
      {"Version:0.9\r\nStartHTML:1\r\na\r\nb\r\nc\r\n<html>", ERROR_SYNTAX, 1},  // three unknown lines
      {"", ERROR_SYNTAX, 0},
  };
  for (auto& c : cases) {
    cb_html_header header;
    EXPECT_EQ(clipboard::html_load_header(&header, c.text, -1), c.result) << c.text;
    EXPECT_EQ(header.start_html, c.start_html) << c.text;
  }
  cb_html_header header;
  ASSERT_EQ(clipboard::html_load_header(&header, "Version:1.0\r\nSourceURL:http://x/a%20b\r\n<p>", -1), 0);
  EXPECT_EQ(header.source_url, "http://x/a b");
  // Keys the header leaves out are absent, not offsets into the header:
  // a block without StartSelection (what browsers put there) must not
  // paste from its first byte.
  for (int32_t offset : {header.start_fragment, header.end_fragment, header.start_selection, header.end_selection})
    EXPECT_EQ(offset, -1);
  ASSERT_EQ(clipboard::html_load_header(&header, "Version:1.0\r\nStartHTML:5\r\nStartFragment:0\r\n<p>", -1), 0);
  EXPECT_EQ(header.start_fragment, 0) << "a named offset of 0 stays";
  EXPECT_EQ(header.end_fragment, -1);
  char head[1024];
  EXPECT_EQ(clipboard::post_html_create_header(&header, head), 151 + 24);
}

TEST_F(ClipboardText, RestrictedModeKeepsLargeTextInside) {
  support::app()->flags |= CB_APP_FLAG_RESTRICTED;
  std::string large(299, 'x'), small(248, 's');
  ASSERT_EQ(writer.post_ansi(large.c_str()), 0);
  writer.close();
  EXPECT_EQ(raw(win::CF_TEXT), std::string(CB_RESTRICTED_MARKER, 36));
  clipboard reader;
  reader.open_existing(nullptr);
  char buffer[400];
  EXPECT_EQ(reader.get_ansi(buffer, sizeof buffer), 0);
  EXPECT_EQ(std::string(buffer), large);
  reader.close();

  clipboard unicode;
  unicode.create_new(nullptr);
  std::u16string wide(200, u'\u263A');
  ASSERT_EQ(unicode.post_unicode(wide.c_str()), 0);
  unicode.close();
  EXPECT_EQ(raw(win::CF_UNICODETEXT).size(), 72u);

  clipboard below;
  below.create_new(nullptr);
  ASSERT_EQ(below.post_ansi(small.c_str()), 0);  // 249 bytes with the NUL
  below.close();
  EXPECT_EQ(raw(win::CF_TEXT), small + '\0');
}

TEST_F(ClipboardText, FilesPostAndRead) {
  std::string folder = std::filesystem::temp_directory_path().string();
  std::string source = folder + "/clipboard_text_source.txt", target = folder + "/clipboard_text_target.txt";
  std::ofstream(source, std::ios::binary) << "from a file";
  ASSERT_EQ(writer.post(source.c_str(), win::CF_TEXT), 0);
  writer.close();
  EXPECT_EQ(raw(win::CF_TEXT), "from a file");

  std::ofstream(source, std::ios::binary).close();
  clipboard empty;
  empty.create_new(nullptr);
  empty.post_ansi("kept");
  EXPECT_EQ(empty.post(source.c_str(), win::CF_TEXT), static_cast<int>(0x80010001u));
  empty.close();
  EXPECT_EQ(raw(win::CF_TEXT), std::string("kept", 5));

  clipboard reader;
  reader.open_existing(nullptr);
  EXPECT_EQ(reader.get_ansi(target.c_str()), 0);
  std::stringstream written;
  written << std::ifstream(target, std::ios::binary).rdbuf();
  EXPECT_EQ(written.str(), std::string("kept", 5));
  std::filesystem::remove(source);
  std::filesystem::remove(target);
}

}  // namespace
