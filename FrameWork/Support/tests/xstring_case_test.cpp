// Initial capitals over ASCII and Latin-1 letters.
#include <gtest/gtest.h>

#include <cstring>

#include "FrameWork/Support/xstring_case.h"

namespace {

TEST(XStringCase, InitialCaps) {
  struct Case {
    const char* text;
    const char* result;
  } cases[] = {
      {"hello wORLD\tfoo", "Hello World\tFoo"},
      {"01/05/24 at 09:30 AM", "01/05/24 At 09:30 Am"},
      {"(mixed) CASE-words", "(mixed) Case-words"},
      {"\xE9\x43OLE \xC9T\xC9", "\xC9\x63ole \xC9t\xE9"},  // e-acute and E-acute
      {"a\xD7\x42 \xF7x", "A\xD7\x62 \xF7x"},              // the multiplication and division signs stay
      {"", ""},
  };
  for (const Case& c : cases) {
    char out[64];
    EXPECT_EQ(0, xString::initial_caps(c.text, out));
    EXPECT_STREQ(c.result, out) << c.text;
    char in_place[64];
    std::strcpy(in_place, c.text);
    xString::initial_caps(in_place);
    EXPECT_STREQ(c.result, in_place);
  }
}

}  // namespace
