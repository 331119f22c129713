// The progress message a conversion shows names the conversion the list
// chose, also for a converter that is not there yet; script conversions
// show none of their own.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Translate/exchange/translate.h"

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
      {FT_RTF, FT_UNICODE, ERROR_FUNCTION_NOT_SUPPORTED, "RTF to UNICODE"},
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

}  // namespace
