// Clipboard HTML through the clean-up: a CF_HTML block as the window layer
// holds it (its description header and offsets), read by the clipboard
// layer into a file from StartHTML on, and cleaned as the HTML of the
// program that put it there.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/Translate/exchange/html_to_html.h"
#include "FrameWork/Translate/exchange/translate_options.h"
#include "Platform/user_interface.h"

namespace {

constexpr uint32_t chrome = 0x10030100u, firefox = 0x10050100u, explorer = 0x10041400u, own = 0x10000100u;

// A CF_HTML block with nine-digit offsets: StartHTML at the HTML, the
// fragment between the markers when there are markers, else the whole HTML.
std::string cf_html(const std::string& html, const char* version = "0.9") {
  const std::string layout = std::string("Version:") + version +
                             "\r\nStartHTML:%09zu\r\nEndHTML:%09zu\r\nStartFragment:%09zu\r\nEndFragment:%09zu\r\n";
  char header[256];
  const size_t start = static_cast<size_t>(std::snprintf(header, sizeof header, layout.c_str(), size_t(0), size_t(0),
                                                         size_t(0), size_t(0)));
  size_t fragment = html.find("StartFragment");
  fragment = fragment == std::string::npos ? 0 : html.find("-->", fragment) + 3;
  size_t fragment_end = html.find("<!--EndFragment");
  if (fragment_end == std::string::npos) fragment_end = html.find("<!-- EndFragment");
  if (fragment_end == std::string::npos) fragment_end = html.size();
  std::snprintf(header, sizeof header, layout.c_str(), start, start + html.size(), start + fragment,
                start + fragment_end);
  return header + html;
}

struct clipboard_run {
  int header = 0;     // the header parse
  int read = 0;       // the clipboard read into the file
  size_t written = 0; // bytes in the file
  int result = 0;     // the clean-up
  std::string output;
};

class HthClipboard : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { clipboard::register_formats(); }
  void SetUp() override { platform::ui_set_quiet(true); }
  void TearDown() override {
    std::filesystem::remove(path);
    platform::ui_set_quiet(false);
  }

  clipboard_run paste(const std::string& block, uint32_t source) {
    clipboard_run r;
    cb_html_header header;
    r.header = clipboard::html_load_header(&header, block.data(), static_cast<int>(block.size()));
    clipboard writer;
    EXPECT_EQ(writer.create_new(nullptr), 0);
    EXPECT_EQ(writer.post(reinterpret_cast<const unsigned char*>(block.data()), static_cast<int>(block.size()),
                          clipboard::registered_id(CBF_HTML)),
              0);
    writer.close();
    clean(source, &r);
    return r;
  }

  // What is on the clipboard, read into the file and cleaned.
  void clean(uint32_t source, clipboard_run* out) {
    clipboard_run& r = *out;
    clipboard reader;
    EXPECT_GE(reader.open_existing(nullptr), 0);
    cb_html_header read_header;
    r.read = reader.get_html(&read_header, path.c_str());
    reader.close();
    r.written = std::filesystem::exists(path) ? static_cast<size_t>(std::filesystem::file_size(path)) : 0;

    html_to_html converter;
    class log message_log;
    iStream input;
    input.set_silent();
    EXPECT_GE(input.give_file(path.c_str(), 1), 0);
    oStream stream;
    static char memory[1 << 18];
    stream.set_silent();
    stream.give_pointer(memory, sizeof memory);
    translate_options::set_hth_defaults(&converter.options);
    converter.options.include_html_header = 0;
    converter.input_stream = &input;
    converter.output_stream = &stream;
    converter.message_log = &message_log;
    converter.source_file = path.c_str();
    converter.clipboard_source = source;
    r.result = converter.stream_to_html("HTML to HTML from Clipboard");
    stream.flush();
    int length = 0;
    stream.get_position(&length);
    r.output.assign(memory, static_cast<size_t>(length));
  }

  // A file of each test's own: CTest runs the tests of this suite at once.
  std::string path = (std::filesystem::temp_directory_path() /
                      (std::string("hth_clipboard_") +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".htm"))
                         .string();
};

bool has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The header is read, the HTML from StartHTML on reaches the clean-up, and
// only the copied fragment comes out.
TEST_F(HthClipboard, TheFragmentOfEachSourceIsCleaned) {
  struct paste_case {
    const char* name;
    std::string block;
    uint32_t source;
    const char* kept;
    const char* dropped;
  };
  const paste_case cases[] = {
      {"Chrome, markers and UTF-8",
       cf_html("<html><body>before<!--StartFragment--><p>caf\xC3\xA9 au lait</p><!--EndFragment-->after</body></html>"),
       chrome, "caf&eacute; au lait", "before"},
      {"Chrome, the text after the fragment",
       cf_html("<html><body><!--StartFragment--><p>kept</p><!--EndFragment--><p>after</p></body></html>"), chrome,
       "kept", "after"},
      {"Firefox, spaced markers",
       cf_html("<html><body><p>before</p><!-- StartFragment --><p>copied</p><!-- EndFragment --></body></html>"),
       firefox, "copied", "before"},
      // The window layer's own wrapping of a program's text/html: no
      // markers, the fragment is the body.
      {"no markers",
       cf_html("<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\"></head>"
               "<body><p><b>bold</b> words</p></body></html>"),
       firefox, "<B>bold</B> words", "StartHTML"},
      {"Internet Explorer without a start marker",
       cf_html("<html><body><p>first</p><!--EndFragment--><p>second</p></body></html>"), explorer, "second",
       "Version"},
  };
  for (const paste_case& c : cases) {
    const clipboard_run r = paste(c.block, c.source);
    EXPECT_EQ(r.header, 0) << c.name;
    EXPECT_EQ(r.read, 0) << c.name;
    EXPECT_EQ(r.result, 0) << c.name;
    EXPECT_TRUE(has(r.output, c.kept)) << c.name << "\n" << r.output;
    EXPECT_FALSE(has(r.output, c.dropped)) << c.name << "\n" << r.output;
    EXPECT_FALSE(has(r.output, "StartFragment")) << c.name << "\n" << r.output;
  }
}

// The system's own block, as the clipboard layer posts it (Version 1.0,
// title and markers of its own), cleaned as the system's clipboard HTML.
TEST_F(HthClipboard, TheSystemsOwnBlock) {
  clipboard writer;
  ASSERT_EQ(writer.create_new(nullptr), 0);
  ASSERT_EQ(writer.post_html("<P>own <I>words</I></P>", nullptr, nullptr), 0);
  writer.close();
  clipboard_run r;
  clean(own, &r);
  EXPECT_EQ(r.read, 0);
  EXPECT_EQ(r.result, 0);
  EXPECT_TRUE(has(r.output, "own <I>words</I>")) << r.output;
  EXPECT_FALSE(has(r.output, "Clipboard")) << r.output;
}

// A header whose offsets are missing or lie outside the block is refused
// by the header parse, and nothing of the block, header lines included,
// reaches the output.
TEST_F(HthClipboard, BadOffsetsAreRefused) {
  struct bad_case {
    const char* name;
    std::string block;
    int header;
    bool whole;      // the clipboard read left the whole block in the file, else nothing
    int result;      // the clean-up's
  };
  const bad_case cases[] = {
      // Nothing is read from the block: nothing to clean.
      {"offsets of -1", "Version:0.9\r\nStartHTML:-1\r\nEndHTML:-1\r\n<p>gone</p>", ERROR_SYNTAX, false, 0},
      {"StartHTML past the end", "Version:0.9\r\nStartHTML:000099999\r\nEndHTML:000099999\r\n<p>gone</p>", 0, false, 0},
      // The block from its start, header and all: refused.
      {"no StartHTML", "Version:0.9\r\nEndHTML:000000040\r\n<p>gone</p>", 0, true, ERROR_SYNTAX},
      {"no offsets at all", "Version:0.9\r\n<p>gone</p>", ERROR_SYNTAX, true, ERROR_SYNTAX},
      {"StartHTML at the header", "Version:0.9\r\nStartHTML:000000000\r\nEndHTML:000000057\r\n<p>gone</p>", 0, true,
       ERROR_SYNTAX},
  };
  for (const bad_case& c : cases) {
    const clipboard_run r = paste(c.block, chrome);
    EXPECT_EQ(r.header, c.header) << c.name;
    EXPECT_EQ(r.written, c.whole ? c.block.size() : 0u) << c.name;
    EXPECT_EQ(r.result, c.result) << c.name;
    EXPECT_FALSE(has(r.output, "gone")) << c.name << "\n" << r.output;
    EXPECT_FALSE(has(r.output, "Version")) << c.name << "\n" << r.output;
    EXPECT_FALSE(has(r.output, "StartHTML")) << c.name << "\n" << r.output;
  }
}

}  // namespace
