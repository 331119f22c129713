// The series and class rules on small projects built in code: run skipping
// over the existing list, the investment type's lists, the merger CIK
// against the filer's and the non-investment gate.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/submission/tests/reader_test_support.h"
#include "Modules/EDGAR/submission/tests/value_check_fixture.h"

namespace {

// Shared by all three forms below. Every field is marked O except the filer's CIK, which is marked
// R.
const char* const series_form_fields =
    "oExSeries_sClassID=O\noExSeries_sSeriesID=O\nfInvComp=O\noMergSeries_sAcqCIK=O\noMergSeries_fAcqInvComp=O\n"
    "oFiler_sCIK=R\n";

void load_series_forms() {
  // "N-1A" and "POS AMI" differ in name only, so a different result between them comes from a rule
  // about the name. "485BPOS" also gets bInvComp, which the last test switches off.
  const std::string text = std::string("Series forms\nskipped\n") + "[N-1A]\nTemplate=CoReg_Serial\n" +
                           series_form_fields + "[POS AMI]\nTemplate=CoReg_Serial\n" + series_form_fields +
                           "[485BPOS]\nTemplate=CoReg_Serial\nbInvComp=O\n" + series_form_fields;
  ASSERT_EQ(qvxedgar_man::instance().load_forms_text(text.data(), static_cast<int>(text.size())), 0);
}

struct series_project {
  // The filer's CIK is fixed here because the merger test enters the same number as the acquiring
  // CIK to make the two match.
  explicit series_project(const char* form, int investment_type) {
    model.set_form_name(form);
    model.fInvComp = investment_type;
    qvxedgar_text::copy(model.oFiler.sCIK, "0000320193");
  }
  void existing(const char* series, const char* class_id) {
    qvxedgar_series_s entry{};
    // The braces would leave 0 in the two company types; -1 marks them as not chosen.
    entry.fAcqInvComp = entry.fTarInvComp = -1;
    qvxedgar_text::copy(entry.sSeriesID, series);
    qvxedgar_text::copy(entry.sClassID, class_id);
    model.ExSer.push_back(entry);
  }
  // Returns one field's messages without their indent. Record and log are built anew on each call,
  // so the merger test can change its entry and ask again.
  std::vector<std::string> field_log(int field) {
    qvxedgar_validate_s record{};
    for (int& s : record.selection) s = -1;
    info_view_log log;
    record.log = &log;
    record.field = field;
    model.get_form_name(record.form_name, sizeof record.form_name);
    model.validate_with_context(&record);
    std::vector<std::string> out;
    for (const std::string& line : reader_testing::lines(log)) {
      size_t at = line.find_first_not_of(' ');
      // substr would throw on npos, so a line without any non-blank is kept unchanged.
      out.push_back(at == std::string::npos ? line : line.substr(at));
    }
    return out;
  }
  int count_containing(int field, const std::string& part) {
    int n = 0;
    for (const std::string& line : field_log(field)) n += line.find(part) != std::string::npos;
    return n;
  }
  qvxedgar model;
};

// Fetches the type's name from the same source as the forms code, so the expected messages need
// not spell it out.
std::string investment_type_name(int type) {
  char name[256] = {};
  qvxedgar_man::get_investment_type(type, name, sizeof name, 0);
  return name;
}

}  // namespace

class ContextRulesSeries : public ::testing::Test {
 protected:
  void SetUp() override {
    value_check_testing::load_reference_data();
    load_series_forms();
  }
  // Puts the normal library back into the shared instance, since the three forms above would
  // otherwise remain for later tests.
  void TearDown() override { qvxedgar_man::instance().load_forms_library(EDGAR_FORMS_FILE); }
};

TEST_F(ContextRulesSeries, RunsOfEqualSeriesIdsAreCheckedOnce) {
  series_project p("N-1A", 1);
  // Ids of the wrong shape: every check of one logs one line naming it.
  p.existing("S1", "C1");
  p.existing("S1", "C2");
  p.existing("S2", "C3");
  // The entries S1, S1, S2 form two runs of equal series IDs, so the series field logs two lines.
  // The class field logs three, as each entry has a class ID of its own.
  EXPECT_EQ(p.field_log(83).size(), 2u);
  EXPECT_EQ(p.field_log(80).size(), 3u);
}

TEST_F(ContextRulesSeries, InvestmentTypeDecidesTheLists) {
  const std::string not_allowed_line = "Error: Field \"Existing Class ID\" should not contain data when \"Investment Company "
                                  "Type\" is set to value \"" + investment_type_name(2) + "\".";
  // Type 2 does not allow existing class IDs, so the single well-formed ID is itself the error.
  series_project n2("N-1A", 2);
  n2.existing("", "C000000001");
  EXPECT_EQ(n2.field_log(80), std::vector<std::string>{not_allowed_line});

  const std::string missing = "Error: Field \"Existing Class ID\" should contain data when \"Investment Company "
                              "Type\" is set to value \"" + investment_type_name(1) + "\".";
  struct missing_case {
    const char* form;
    int itemized;
    bool told;
  };
  // No existing entry is added in these cases. Type 1 then asks for one on "N-1A", but not on "POS
  // AMI", and not when the shares are itemized.
  const missing_case cases[] = {{"N-1A", 0, true}, {"POS AMI", 0, false}, {"N-1A", 1, false}};
  for (const missing_case& c : cases) {
    series_project p(c.form, 1);
    p.model.bSharesItemized = c.itemized;
    EXPECT_EQ(p.field_log(80), c.told ? std::vector<std::string>{missing} : std::vector<std::string>{}) << c.form;
  }
}

TEST_F(ContextRulesSeries, MergerCikOfTheFilerCarriesItsType) {
  series_project p("N-1A", 1);
  qvxedgar_series_s merger{};
  // The acquiring CIK is the filer's own, so its type must agree with the project's: 3 against 1
  // gives the error, and setting it to 1 below clears it.
  merger.fAcqInvComp = 3;
  merger.fTarInvComp = -1;
  qvxedgar_text::copy(merger.sAcqCIK, "0000320193");
  p.model.MerSer.push_back(merger);
  EXPECT_EQ(p.field_log(84),
            std::vector<std::string>{"Error: The value for field \"Merging Acquiring Investment Company Type\" should "
                                     "match the value from \"Investment Company Type\" when \"Merging Acquiring CIK\" "
                                     "is the same as \"Filer CIK\"."});
  p.model.MerSer[0].fAcqInvComp = 1;
  EXPECT_EQ(p.field_log(84), std::vector<std::string>{});
}

TEST_F(ContextRulesSeries, NotAnInvestmentCompany) {
  series_project p("485BPOS", 1);
  // With the flag at 0, any series or class data is refused, even though the project still has
  // investment type 1. The IDs are well formed, so no message about their shape joins the one
  // expected line.
  p.model.bInvComp = 0;
  p.existing("S000000001", "C000000001");
  for (int field : {80, 83}) {
    char label[128] = {};
    // The label comes from the field table, so one expected text serves both fields.
    qvxedgar_man::get_field_name(field, label, sizeof label);
    EXPECT_EQ(p.field_log(field),
              std::vector<std::string>{std::string("Error: Field \"") + label +
                                       "\" should not contain data when \"Is Investment Company\" is set to value "
                                       "\"false\"."});
  }
}
