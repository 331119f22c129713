// Plain text against another program on a real display: a copy here is
// read by xclip as UTF-8 with the family's formats among the targets, and
// text that xclip puts on the clipboard pastes exactly. Runs under xvfb-run
// (CTest test clipboard_library.xclip); skipped without a display or xclip.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Clipboard/module/copy_paste.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/file_handle.h"
#include "Platform/process.h"
#include "Platform/user_interface.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/tests/xclip_run.h"

namespace {

bool have_display_and_xclip() {
  const char* display = std::getenv("DISPLAY");
  return display && *display && std::system("command -v xclip > /dev/null 2>&1") == 0;
}

std::string scratch(const char* name) {
  const char* folder = std::getenv("TMPDIR");
  return std::string(folder && *folder ? folder : "/tmp") + "/qvxclip_interop_" + name;
}

// Runs xclip while this process answers its requests; its output.
std::string run_xclip(const std::vector<std::string>& arguments) {
  return xclip_run::output(arguments, scratch("out"));
}

// A busy machine may take a while to hand the selection over.
std::string read_with_xclip(const std::vector<std::string>& arguments, const std::string& expected) {
  std::string out;
  for (int tries = 0; tries < 5 && out.find(expected) == std::string::npos; ++tries) out = run_xclip(arguments);
  return out;
}

std::string document_text(mapped_data* document) {
  std::string all;
  char line[4096];
  for (int n = 0; n < document->line_count; ++n) {
    int length = 0;
    document->read_line(n, line, &length);
    if (n > 0) all += '\r';
    all.append(line, length);
  }
  return all;
}

class PlainTextInterop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { clipboard::register_formats(); }
  void SetUp() override {
    if (!have_display_and_xclip()) GTEST_SKIP() << "needs a display and xclip";
    platform::ui_set_quiet(true);
  }
  void TearDown() override { platform::ui_set_quiet(false); }
};

TEST_F(PlainTextInterop, CopyIsReadByXclip) {
  mapped_data document;
  uint64_t flags = 0;
  // Documents hold the system code page (Windows-1252): the euro sign is 0x80.
  ASSERT_EQ(document.map_string("h\xE9llo \x80\rzweite Zeile", &flags, nullptr), 0);
  edit_data_exchange exchange;
  ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
  exchange.set_select(0, 0, 12, 1, 1, 0);
  copy_paste object;
  ASSERT_EQ(object.copy_ansi(&exchange, nullptr), 0);
  const std::string expected = "h\xC3\xA9llo \xE2\x82\xAC\r\nzweite Zeile";
  EXPECT_EQ(read_with_xclip({"-o"}, expected), expected);
  const std::string targets = read_with_xclip({"-o", "-t", "TARGETS"}, "QVS Control");
  EXPECT_NE(targets.find("QVS Control"), std::string::npos) << targets;
}

TEST_F(PlainTextInterop, XclipTextPastesExactly) {
  struct row {
    const char* name;
    std::string bytes;
    const char* result;
  } rows[] = {
      // UTF-8 in, the document's code page out.
      {"beyond ASCII", "caf\xC3\xA9 \xE2\x82\xAC 5", "caf\xE9 \x80 5"},
      // Characters the code page lacks cannot be held by a plain text document.
      {"outside the code page", "\xD0\x9F\xE4\xB8\x96", "??"},
      {"CR LF file", "one\r\ntwo\r\n", "one\rtwo\r"},
      {"LF file", "one\ntwo\nthree", "one\rtwo\rthree"},
  };
  const std::string path = scratch("in");
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    std::ofstream(path, std::ios::binary) << r.bytes;
    run_xclip({"-i", path});
    mapped_data document;
    uint64_t flags = 0;
    ASSERT_EQ(document.map_string("", &flags, nullptr), 0);
    edit_data_exchange exchange;
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
    exchange.select_mode = 0;
    std::string text;
    for (int tries = 0; tries < 200 && text != r.result; ++tries) {
      win::clipboard_serve(20);
      mapped_data fresh;
      uint64_t none = 0;
      fresh.map_string("", &none, nullptr);
      edit_data_exchange attempt;
      attempt.setup_from_mapped_data(&fresh);
      attempt.select_mode = 0;
      copy_paste object;
      if (object.paste_ansi(&attempt, nullptr, nullptr, 0) == 0) text = document_text(&fresh);
    }
    EXPECT_EQ(text, r.result);
  }
  std::remove(path.c_str());
}

}  // namespace
