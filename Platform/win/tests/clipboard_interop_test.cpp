// The clipboard against another program on a real display: what this
// process posts is read by xclip with the expected bytes, and what xclip
// posts is read back. Runs under xvfb-run (CTest test
// window_layer.clipboard_interop); skipped without a display or xclip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/file_handle.h"
#include "Platform/process.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/tests/global_block.h"
#include "Platform/win/tests/xclip_run.h"

using namespace win;
using win_testing::block_with;

namespace {

bool have_display_and_xclip() {
  const char* display = std::getenv("DISPLAY");
  return display && *display && std::system("command -v xclip > /dev/null 2>&1") == 0;
}

std::string scratch(const char* name) {
  const char* folder = std::getenv("TMPDIR");
  return std::string(folder && *folder ? folder : "/tmp") + "/clipboard_interop_" + name;
}

// Runs xclip while this process answers its requests; its output.
std::string run_xclip(const std::vector<std::string>& arguments) {
  return xclip_run::output(arguments, scratch("out"));
}

// xclip's output once it is the expected one: on a busy machine the
// toolkit may take a while to claim the selection, so a first read can
// find it empty.
std::string read_with_xclip(const std::vector<std::string>& arguments, const std::string& expected) {
  std::string out;
  for (int tries = 0; tries < 5 && out != expected; ++tries) out = run_xclip(arguments);
  return out;
}

// The format's data once it is what xclip posted: xclip takes the selection
// in its background child, so what was there before may still show a while.
std::string read_format(UINT format, const std::string& expected, bool html) {
  std::string out;
  for (int tries = 0; tries < 500 && out != expected; ++tries) {
    clipboard_serve(20);
    if (!OpenClipboard(nullptr)) continue;
    if (HANDLE block = GetClipboardData(format)) {
      out.assign(static_cast<char*>(GlobalLock(block)), GlobalSize(block));
      GlobalUnlock(block);
      if (html) out = cf_html_strip(out);
    }
    CloseClipboard();
  }
  return out;
}

const std::string png_bytes("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);

}  // namespace

TEST(ClipboardInterop, PostedDataIsReadByXclip) {
  if (!have_display_and_xclip()) GTEST_SKIP() << "needs a display and xclip";
  UINT html = RegisterClipboardFormatA("HTML Format"), png = RegisterClipboardFormatA("PNG");
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  std::u16string text = u"h\u00E9llo \u263A";
  std::string wide;
  for (char16_t c : text + u'\0') {
    wide += static_cast<char>(c & 0xFF);
    wide += static_cast<char>(c >> 8);
  }
  SetClipboardData(CF_UNICODETEXT, block_with(wide));
  SetClipboardData(html, block_with(cf_html_wrap("<p>hi</p>")));
  SetClipboardData(png, block_with(png_bytes));
  ASSERT_TRUE(CloseClipboard());

  const std::string utf8 = "h\xC3\xA9llo \xE2\x98\xBA";
  EXPECT_EQ(read_with_xclip({"-o", "-t", "text/plain"}, utf8), utf8);
  EXPECT_EQ(read_with_xclip({"-o", "-t", "UTF8_STRING"}, utf8), utf8);
  EXPECT_EQ(read_with_xclip({"-o", "-t", "text/html"}, "<p>hi</p>"), "<p>hi</p>");
  EXPECT_EQ(read_with_xclip({"-o", "-t", "image/png"}, png_bytes), png_bytes);
}

TEST(ClipboardInterop, XclipDataIsReadBack) {
  if (!have_display_and_xclip()) GTEST_SKIP() << "needs a display and xclip";
  std::string path = scratch("in");
  struct {
    const char* type;
    std::string bytes;
    const char* format;
    std::string expected;
  } cases[] = {
      {"text/plain", "from xclip \xC3\xA9", nullptr, std::string("f\0r\0o\0m\0 \0x\0c\0l\0i\0p\0 \0\xE9\0\0\0", 26)},
      {"text/html", "<i>x</i>", "HTML Format", "<i>x</i>"},
      {"image/png", png_bytes, "PNG", png_bytes},
  };
  for (auto& c : cases) {
    std::ofstream(path, std::ios::binary) << c.bytes;
    run_xclip({"-i", "-t", c.type, path});
    UINT format = c.format ? RegisterClipboardFormatA(c.format) : static_cast<UINT>(CF_UNICODETEXT);
    bool html = c.format && std::string(c.format) == "HTML Format";
    EXPECT_EQ(read_format(format, c.expected, html), c.expected) << c.type;
  }
  std::remove(path.c_str());
}

// Data larger than one increment is served in increments: every byte of
// each format arrives, for each reader and for what was posted last.
TEST(ClipboardInterop, LargeDataIsReadWhole) {
  if (!have_display_and_xclip()) GTEST_SKIP() << "needs a display and xclip";
  UINT html = RegisterClipboardFormatA("HTML Format"), png = RegisterClipboardFormatA("PNG");
  // 1.3 MB of UTF-8 (not a whole number of increments) from 1.6 MB of UTF-16.
  std::u16string line = u"abc\u00E9\u20AC\U0001F600\n";
  std::string utf8_line = "abc\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\n";
  std::string wide, utf8;
  for (int i = 0; i < 100000; ++i) {
    for (char16_t c : line) {
      wide += static_cast<char>(c & 0xFF);
      wide += static_cast<char>(c >> 8);
    }
    utf8 += utf8_line;
  }
  wide.append(2, '\0');
  std::string page = "<p>" + std::string(700000, 'x') + "</p>";
  std::string image = png_bytes;
  for (int i = 0; i < 500000; ++i) image += static_cast<char>(i * 7);
  auto post = [&](const std::string& text_block) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, block_with(text_block));
    SetClipboardData(html, block_with(cf_html_wrap(page)));
    SetClipboardData(png, block_with(image));
    ASSERT_TRUE(CloseClipboard());
  };
  post(wide);
  struct {
    const char* target;
    const std::string& expected;
  } cases[] = {
      {"text/plain", utf8}, {"UTF8_STRING", utf8}, {"text/html", page}, {"image/png", image}, {"text/plain", utf8},
  };
  for (auto& c : cases) {
    std::string out = read_with_xclip({"-o", "-t", c.target}, c.expected);
    EXPECT_EQ(out.size(), c.expected.size()) << c.target;
    EXPECT_TRUE(out == c.expected) << c.target;
  }

  // New data replaces the old for the next reader.
  std::string other_wide(wide.size() - 2, 'y');
  for (size_t i = 1; i < other_wide.size(); i += 2) other_wide[i] = '\0';
  post(other_wide + std::string(2, '\0'));
  std::string other(other_wide.size() / 2, 'y');
  std::string out = read_with_xclip({"-o", "-t", "text/plain"}, other);
  EXPECT_EQ(out.size(), other.size());
  EXPECT_TRUE(out == other);
}
