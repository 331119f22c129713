// The pattern file of the transformation rules, read once per process: run
// once with a fixture file beside the program and once with none.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

constexpr int MISFIT = ERROR_SYNTAX | 1;

struct outcome {
  int answer;
  std::string result, message;
};

outcome apply(uint32_t code, const char* text) {
  xbrl_model model;
  char result[4096], message[1024];
  outcome out;
  out.answer = model.load_ixbrl_apply_transformation(code, 0, text, result, message, sizeof result);
  out.result = result;
  out.message = message;
  return out;
}

void use_folder(const char* folder) {
  std::snprintf(support::app()->app_path, sizeof support::app()->app_path, "%s", folder);
}

}  // namespace

#ifdef PATTERN_FIXTURE_FOLDER
TEST(PatternFile, FixtureIsReadAsUtf8) {
  use_folder(PATTERN_FIXTURE_FOLDER);
  EXPECT_EQ(apply(162, "None").result, "0");  // numwordsNoPattern
  EXPECT_EQ(apply(162, "no").result, "0");
  EXPECT_EQ(apply(162, "twenty").result, "20");
  // The later stateProvNamePattern replaced the earlier one.
  EXPECT_EQ(apply(167, "Qu\xC3\xA9" "bec").result, "QC");
  EXPECT_EQ(apply(167, "New York").result, "NY");
  const outcome blocked = apply(167, "Texas");  // in the table, but not in the file's pattern
  EXPECT_EQ(blocked.answer, MISFIT);
  EXPECT_EQ(blocked.message, "Invalid State/Province name: Texas");
  EXPECT_EQ(apply(168, "C\xC3\xB4te d'Ivoire").result, "CI");
  EXPECT_EQ(apply(168, "France").answer, MISFIT);
  // A pattern that does not compile answers for every use of it.
  const outcome broken = apply(117, "December 2022");
  EXPECT_EQ(broken.answer, MISFIT);
  EXPECT_EQ(broken.message, "Internal RegEx pattern error: December 2022");
  // Patterns the file does not give are not tested.
  EXPECT_EQ(apply(99, "31 Dec 2022").result, "2022-12-31");
}
#else
TEST(PatternFile, MissingFileLeavesTheRulesWithoutIt) {
  use_folder("/nonexistent-folder-of-the-pattern-file-test/");
  EXPECT_EQ(xbrl_model::load_ixbrl_xfrm_regex_patterns(), 0);
  EXPECT_EQ(xbrl_model::load_ixbrl_xfrm_regex_patterns(), 0);  // not tried again
  EXPECT_EQ(apply(162, "None").answer, MISFIT);
  EXPECT_EQ(apply(167, "Texas").result, "TX");
  EXPECT_EQ(apply(117, "December 2022").result, "2022-12");
}
#endif
