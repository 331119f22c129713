// The progress message a conversion shows names the conversion the list
// chose, also for a converter that is not there yet; script conversions
// show none of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "tests/support/scratch_folder.h"

namespace {

class message_recorder : public progress {
 public:
  int set_message(const char* format, ...) override {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    shown = text;
    return 0;
  }
  std::string shown;
};

TEST(TranslateProgress, MessageNamesTheConversion) {
  translate::initialize_conversion_list();
  support::app()->c_function_params = nullptr;
  struct {
    uint32_t from, to;
    int result;
    const char* message;
  } cases[] = {
      {FT_CSV, FT_CSV, 0, "CSV to CSV"},
      {FT_CSV, FT_HTML, static_cast<int>(0x85400003u), "CSV to HTML"},
      {FT_PDF, FT_HTML, static_cast<int>(0x85400003u), "PDF to HTML"},  // runs: the file layer's missing path
      {FT_RTF, FT_UNICODE, static_cast<int>(0x85400003u), "RTF to UNICODE"},
      {FT_WORD, FT_UNICODE, static_cast<int>(0x85400003u), "Word to Print Image"},  // the source must open
  };
  for (const auto& c : cases) {
    translate object;
    translate_select_s select{};
    std::snprintf(select.source, sizeof select.source, "%s", "/nonexistent/in.file");
    std::snprintf(select.destination, sizeof select.destination, "%s", "/nonexistent/out.file");
    select.source_format = c.from;
    select.destination_format = c.to;
    message_recorder window;
    EXPECT_EQ(object.translate_file(&select, &window), c.result) << c.message;
    EXPECT_EQ(window.shown, c.message);
    // Without a window the conversion runs the same.
    select.conversion = 0;
    EXPECT_EQ(object.translate_file(&select, nullptr), c.result) << c.message;
  }
}

// The progress window itself, offscreen: what each conversion's frame
// leaves on its message line, and the messages it showed in order.
class shown_messages : public progress {
 public:
  int set_message(const char* format, ...) override {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    seen.push_back(text);
    return progress::set_message("%s", text);
  }
  std::vector<std::string> seen;
};

TEST(TranslateProgress, TheWindowEndsWithConversionComplete) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  translate::initialize_conversion_list();
  support::app()->c_function_params = nullptr;
  const std::string folder = test_support::scratch_folder("translate_progress_").string();
  const auto made = [&](const char* name, const std::string& content) {
    std::ofstream(folder + "/" + name, std::ios::binary) << content;
    return folder + "/" + name;
  };
  const struct {
    std::string source;
    uint32_t from, to;
    std::vector<std::string> messages;
  } rows[] = {
      {made("a.txt", "Plain text.\n"), FT_ANSI, FT_HTML, {"Text to HTML", "Text to HTML", "Conversion Complete"}},
      {made("a.htm", "<p>Some <b>text</b></p>\n"), FT_HTML, FT_HTML,
       {"HTML to HTML", "HTML to HTML", "Conversion Complete"}},
      {std::string(CADREL_TEST_DATA) + "/pdf/ltnews18.pdf", FT_PDF, FT_HTML,
       {"PDF to HTML", "PDF to HTML", "Conversion Complete"}},
      // The table engine has the window; no final message of the frame's.
      {made("a.csv", "a,b\n1,2\n"), FT_CSV, FT_HTML, {"CSV to HTML", "CSV to HTML"}},
  };
  shown_messages window;
  ASSERT_EQ(window.create("Converting", 0, nullptr, nullptr), 0);
  ASSERT_NE(window.window(), nullptr);
  int n = 0;
  for (const auto& row : rows) {
    window.seen.clear();
    translate object;
    translate_select_s select{};
    std::snprintf(select.source, sizeof select.source, "%s", row.source.c_str());
    std::snprintf(select.destination, sizeof select.destination, "%s/out%d.htm", folder.c_str(), ++n);
    select.source_format = row.from;
    select.destination_format = row.to;
    EXPECT_EQ(object.translate_file(&select, &window), 0) << row.source;
    // The frame's own messages, less those the engines show between them.
    std::vector<std::string> frame;
    for (const std::string& m : window.seen)
      if (std::find(row.messages.begin(), row.messages.end(), m) != row.messages.end()) frame.push_back(m);
    EXPECT_EQ(frame, row.messages) << row.source;
    char line[256] = "";
    win::GetDlgItemTextA(window.window(), progress::ID_MESSAGE, line, sizeof line);
    EXPECT_EQ(std::string(line), row.messages.back()) << row.source;
  }
  window.destroy();
}

}  // namespace
