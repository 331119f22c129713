// The HTML DTD's ID check.
#include <gtest/gtest.h>

#include "FrameWork/SGML/core/html_dtd.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

TEST(HtmlDtd, IdValues) {
  struct id_case { const char* text; int rc; const char* message; };
  const id_case cases[] = {
      {"main_1.a-b", 0, ""},
      {"_x", 0, ""},
      {"", static_cast<int>(0x81C00000u), ""},
      {nullptr, static_cast<int>(0x81C00000u), ""},
      {"1st", static_cast<int>(0x80400000u), "cannot lead with a digit, period or dash"},
      {"a b", static_cast<int>(0x80400000u), "invalid character 32 (0x20)  ' '"},
      {"a\tb", static_cast<int>(0x80400000u), "invalid character 9 (0x09) "},
  };
  for (const id_case& c : cases) {
    char message[1024] = "";
    EXPECT_EQ(html_dtd::validate_id(c.text, message), c.rc) << (c.text ? c.text : "null");
    EXPECT_STREQ(message, c.message);
  }
}

}  // namespace
