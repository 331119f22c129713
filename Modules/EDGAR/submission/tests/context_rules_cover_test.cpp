// The cover item rules on small projects built in code: the rule flags
// that must be chosen, item periods, the period order, the resecuritization
// sub classes and the ABS-EE periods of a non-combined filing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/submission/tests/reader_test_support.h"
#include "Modules/EDGAR/submission/tests/value_check_fixture.h"

namespace {

// Builds a forms library with just the forms and fields these tests need. FWP is listed in both
// spellings so that each one can be opened as a form of its own.
void load_cover_forms() {
  const std::string text =
      "Cover forms\nskipped\n"
      "[ABS-15G]\nTemplate=ABS_15GFiler\nbRule15ga1=O\nbRule15ga2=O\nfRule15ga1Item=O\nfRule15ga2Item=O\n"
      "[FWP]\nTemplate=SingleFiler\nbRule163=O\nbRule433=O\n"
      "[fwp]\nTemplate=SingleFiler\nbRule163=O\nbRule433=O\n"
      "[SD]\nTemplate=SD\nbRule13P1=O\nbRule13Q1=O\nbRule13P1Item101=O\nbRule13P1Item102=O\ndRule13P1Item101=O\n"
      "[10-D]\nTemplate=CoReg\nfABSAssetClassType=O\nfABSSubAssetClassType=O\ndStartPeriod=O\ndEndPeriod=O\n"
      "bIsCombo=O\ndABSEEStartPeriod=R\ndABSEEEndPeriod=R\n";
  // ASSERT_EQ leaves only this helper, which must return void for it; it is the last step of
  // SetUp, so nothing there runs on half-loaded forms.
  ASSERT_EQ(qvxedgar_man::instance().load_forms_text(text.data(), static_cast<int>(text.size())), 0);
}

// One model of a given form. A test sets its public fields directly and then asks field_log for
// the messages of a single field.
struct cover_project {
  explicit cover_project(const char* form) { model.set_form_name(form); }
  // Each call uses a fresh log, so messages do not carry over from one check to the next.
  // `required` goes into the record unchanged, as the caller's claim that the field must be
  // filled; the rules under test may override it either way.
  std::vector<std::string> field_log(int field, int required = 0) {
    qvxedgar_validate_s record{};
    for (int& s : record.selection) s = -1;
    info_view_log log;
    record.log = &log;
    record.field = field;
    record.required = required;
    model.get_form_name(record.form_name, sizeof record.form_name);
    model.validate_with_context(&record);
    std::vector<std::string> out;
    for (const std::string& line : reader_testing::lines(log)) {
      // Leading spaces are cut so the expected texts need no indentation. A line of nothing but
      // spaces is kept as it is, since there is no position to cut at.
      size_t at = line.find_first_not_of(' ');
      out.push_back(at == std::string::npos ? line : line.substr(at));
    }
    return out;
  }
  qvxedgar model;
};

using lines_t = std::vector<std::string>;

}  // namespace

class ContextRulesCover : public ::testing::Test {
 protected:
  void SetUp() override {
    value_check_testing::load_reference_data();
    load_cover_forms();
  }
  // The forms manager is one shared instance, so the small library would stay in place for later
  // tests of the same process; loading the regular file puts it back.
  void TearDown() override { qvxedgar_man::instance().load_forms_library(EDGAR_FORMS_FILE); }
};

// With both rules at 0 the complaint appears at field 119 and not at 121, so the user is told once
// and not twice.
TEST_F(ContextRulesCover, RuleFlagsThatMustBeChosen) {
  cover_project abs("ABS-15G");
  abs.model.bRule15ga1 = 0;
  abs.model.bRule15ga2 = 0;
  EXPECT_EQ(abs.field_log(119), lines_t{"Error: \"Rule 15Ga-1\" or \"Rule 15Ga-2\" must be selected."});
  EXPECT_EQ(abs.field_log(121), lines_t{});
  // Item code 0 counts as data: together with bRule15ga1 at 0 it is enough to draw the message at
  // field 120.
  abs.model.fRule15ga1Item = 0;
  EXPECT_EQ(abs.field_log(120),
            lines_t{"Error: Field \"Rule 15ga1 Item Type\" should not contain data when \"Rule 15ga1\" is set."});
  // One of the two rules is enough to silence field 119, although bRule15ga1 is still 0.
  abs.model.bRule15ga2 = 1;
  EXPECT_EQ(abs.field_log(119), lines_t{});

  const std::string rule_433 = "Error: \"Pursuant to Rule 163\" or \"Pursuant to Rule 433\" or both must be selected.";
  struct fwp_case {
    const char* form;
    int rule163, rule433;
    bool told;
  };
  // Both flags at 0 is the only combination told, and it is told for either spelling of the form
  // name. Each flag alone satisfies the rule.
  const fwp_case cases[] = {{"FWP", 0, 0, true}, {"fwp", 0, 0, true}, {"FWP", 1, 0, false}, {"FWP", 0, 1, false}};
  for (const fwp_case& c : cases) {
    cover_project p(c.form);
    p.model.bRule163 = c.rule163;
    p.model.bRule433 = c.rule433;
    EXPECT_EQ(p.field_log(115), c.told ? lines_t{rule_433} : lines_t{}) << c.form;
  }
}

TEST_F(ContextRulesCover, Rule13p1Items) {
  // The four flags come first, then the field to validate and its complete expected log; an empty
  // list means the field must stay silent.
  struct item_case {
    int rule13p1, rule13q1, item101, item102;
    int field;
    lines_t expected;
  };
  // At field 141 a set rule 13p1 needs at least one item, one item is enough, and an item without
  // the rule is an error. At field 140 one of the two rules has to be set, and 13q1 alone will do.
  const item_case cases[] = {
      {1, 0, 0, 0, 141, {"Error: \"Item 1.01\" or \"Item 1.02\" or both must be selected."}},
      {1, 0, 1, 0, 141, {}},
      {0, 1, 1, 0, 141, {"Error: Field \"Rule 13p1 Item 1.01\" should not contain data when \"Rule 13p1\" is set."}},
      {0, 0, 0, 0, 140, {"Error: \"Rule 13p1\" or \"Rule 13q1\" or both must be selected."}},
      {0, 1, 0, 0, 140, {}},
  };
  for (const item_case& c : cases) {
    cover_project p("SD");
    p.model.bRule13P1 = c.rule13p1;
    p.model.bRule13Q1 = c.rule13q1;
    p.model.bRule13P1Item101 = c.item101;
    p.model.bRule13P1Item102 = c.item102;
    EXPECT_EQ(p.field_log(c.field), c.expected) << c.field << " " << c.rule13p1 << c.item101;
  }
  cover_project period("SD");
  // A period date with its item flag at 0 is the conflict here: the date itself is well formed, so
  // the message can only come from the flag.
  period.model.bRule13P1Item101 = 0;
  qvxedgar_text::copy(period.model.dRule13P1Item101, "2023-01-01");
  EXPECT_EQ(period.field_log(142), lines_t{"Error: Field \"Rule 13p1 Item 1.01 Period\" should not contain data when "
                                           "\"Rule 13p1 Item 1.01\" is set."});
}

TEST_F(ContextRulesCover, EndPeriodAfterStartPeriod) {
  struct period_case {
    const char* start;
    const char* end;
    bool told;
  };
  // The edges of the order rule: an end before the start is told, the same day for both passes,
  // and an empty start leaves nothing to compare, so the end date is accepted.
  const period_case cases[] = {
      {"2023-06-30", "2023-01-01", true}, {"2023-06-30", "2023-06-30", false}, {"2023-01-01", "2023-06-30", false},
      {"", "2023-01-01", false}};
  for (const period_case& c : cases) {
    cover_project p("10-D");
    qvxedgar_text::copy(p.model.dStartPeriod, c.start);
    qvxedgar_text::copy(p.model.dEndPeriod, c.end);
    const lines_t told{"Error: Value for \"End Period\" is invalid. \"End Period\" must be after \"Start Period\"."};
    EXPECT_EQ(p.field_log(153), c.told ? told : lines_t{}) << c.start << " " << c.end;
  }
}

TEST_F(ContextRulesCover, SubAssetClassesOnlyForResecuritization) {
  cover_project p("10-D");
  // Both lists are emptied to -1 first, so that only the codes set below can influence the rule.
  for (int& code : p.model.fABSAssetClassType) code = -1;
  for (int& code : p.model.fABSSubAssetClassType) code = -1;
  p.model.fABSAssetClassType[0] = 3;
  // Asset class 3 alone does not call for a sub class, and the rule wins over the caller: required
  // is passed as 1 and the log still stays empty.
  EXPECT_EQ(p.field_log(150, 1), lines_t{});
  // Code 14 in the second slot shows that the whole list is searched, not just its first entry.
  // This time required is left at 0, and the rule itself demands the sub class.
  p.model.fABSAssetClassType[1] = 14;
  EXPECT_FALSE(p.field_log(150).empty());  // now required, and nothing is chosen
}

TEST_F(ContextRulesCover, AbsEePeriodsOfANonCombinedFiling) {
  cover_project p("10-D");
  p.model.bIsCombo = 0;
  // The form lists both period fields as R and the call passes required as 1, yet neither is
  // demanded while bIsCombo is 0.
  EXPECT_EQ(p.field_log(163, 1), lines_t{});
  EXPECT_EQ(p.field_log(164, 1), lines_t{});
  p.model.bIsCombo = 1;
  // The same call with bIsCombo at 1 brings the demand back, so the silence above came from that
  // flag and not from a missing field on the form.
  EXPECT_EQ(p.field_log(163, 1), lines_t{"Error: \"ABS-EE Start Period\" is a required field."});
}
