// Query strings split into keyed values: the size limit of one quoted value
// and the unkeyed form a caller can ask for.
#include <string>

#include <gtest/gtest.h>

#include "FrameWork/Support/fn_general/tests/script_functions_fixture.h"
#include "FrameWork/Support/script/script_call.h"

namespace {

using QueryToArray = functions_test;

// Each backslash doubles in the quoted form, which has two quotes around it:
// 4,194,300 of them quote to 8,388,602 bytes, two more pass 8,388,603.
TEST_F(QueryToArray, AQuotedValuePastItsLimitEndsTheCall) {
  struct case_s {
    size_t backslashes;
    bool fits;
  } cases[] = {{4194300, true}, {4194301, false}, {4194302, false}};
  for (const case_s& c : cases) {
    start().astring("a=1&big=" + std::string(c.backslashes, '\\'));
    int result = run(&script::uri_query_to_array);
    if (c.fits) {
      EXPECT_EQ(result, 0) << c.backslashes;
      EXPECT_NE(cluster().find("big:\"\\\\"), std::string::npos);
    } else {
      EXPECT_EQ(static_cast<uint32_t>(result), 0x80000FFCu) << c.backslashes;
      EXPECT_NE(std::string(s.extended_error_text).find("[element exceeds 4mb]"), std::string::npos);
    }
  }
}

TEST_F(QueryToArray, AnUnkeyedRequestLeavesTheNamesOut) {
  start().astring("?a=1&b&c=x%20y");
  ASSERT_EQ(run(&script::uri_query_to_array), 0);
  std::string keyed = cluster();
  EXPECT_NE(keyed.find("a:\"1\""), std::string::npos) << keyed;

  start().astring("?a=1&b&c=x%20y");
  call->result.cluster_flags |= SP_CLUSTER_NO_KEYS;
  ASSERT_EQ(run(&script::uri_query_to_array), 0);
  std::string unkeyed = cluster();
  EXPECT_EQ(unkeyed.find("a:"), std::string::npos) << unkeyed;
  EXPECT_EQ(unkeyed.find("c:"), std::string::npos) << unkeyed;
  EXPECT_NE(unkeyed.find("\"x y\""), std::string::npos) << unkeyed;
}

}  // namespace
