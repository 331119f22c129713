// The look-up's failure texts against company names that resemble them.
#include "Modules/EDGAR/access/sec_cik_lookup.h"

#include <gtest/gtest.h>

namespace {

TEST(SecCikLookup, FailureTextsAreToldFromNames) {
  struct Case {
    const char* text;
    int expected;
  };
  const Case cases[] = {
      {"(CIK/CCC combination is invalid)", 1},
      {"CIK/CCC combination is invalid", 1},
      {"Error: CIK/CCC not verified. Try again", 1},
      {"CCC is incorrect - use the current code", 1},
      {"CIK/CCC combination is invalid.", 0},  // equality, not containment
      {" (CIK/CCC combination is invalid)", 0},
      {"cik/ccc not verified.", 0},            // the texts compare with case
      {"The Clorox Company", 0},
      {"", 0},
      {nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    EXPECT_EQ(sec_cik_lookup::is_name_bad_cik_ccc(c.text, nullptr), c.expected);
  }
}

}  // namespace
