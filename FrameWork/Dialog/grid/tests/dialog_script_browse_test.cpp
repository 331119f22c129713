// The Browse functions' own rules: the script filter syntax turned into a
// filter list in place, and the request flags BrowseSaveFile sends.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Dialog/grid/dialog_script.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// The buffer's text up to the double NUL, each NUL written as "|".
std::string as_bars(const char* buffer, size_t size) {
  std::string out;
  for (size_t i = 0; i + 1 < size && !(buffer[i] == 0 && buffer[i + 1] == 0); ++i) out += buffer[i] ? buffer[i] : '|';
  return out;
}

}  // namespace

TEST(BrowseScript, FilterTranslation) {
  struct {
    const char* text;
    int result;
    const char* after;  // NULs as "|"; a stop leaves its separator
  } cases[] = {
      {"Text|*.txt&Web pages|*.htm;*.html", 0, "Text|*.txt|Web pages|*.htm;*.html"},
      {"Only a description", 0, "Only a description"},
      {"Text|*.txt&", 0, "Text|*.txt"},
      {"", 0, ""},
      // A separator out of order stops the walk and stays in the text.
      {"&Text|*.txt", ERROR_SYNTAX, "&Text|*.txt"},
      {"Text|*.txt|*.htm", ERROR_SYNTAX, "Text|*.txt|*.htm"},
      {"Text|*.txt&&x", ERROR_SYNTAX, "Text|*.txt|&x"},
  };
  for (const auto& k : cases) {
    char buffer[1024] = {};
    std::strcpy(buffer, k.text);
    EXPECT_EQ(dialog_module::sk_translate_filters(buffer), k.result) << k.text;
    EXPECT_EQ(as_bars(buffer, sizeof buffer), k.after) << k.text;
  }
}

TEST(BrowseScript, SaveFlagsFromTheScriptFlags) {
  struct {
    uint32_t script_flags;
    bool extension;
    uint32_t flags;
  } cases[] = {
      {0, false, 0x8001}, {0, true, 0x18001}, {1, false, 0x8101}, {2, false, 0x8201}, {3, true, 0x18301},
  };
  for (const auto& k : cases)
    EXPECT_EQ(dialog_script::save_request_flags(k.script_flags, k.extension), k.flags) << k.script_flags;
}
