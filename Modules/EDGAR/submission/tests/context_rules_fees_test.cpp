// The fee rules on small projects built in code: fee paid against the
// offerings and the calculated fee, the offering products, the iXBRL fee
// exhibit mode and offsets without fees, by their exact log lines.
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

// One "name=O" line per field, each ending in a line break so that the next section header starts
// on a line of its own.
const char* const fee_fields =
    "sFeeAmount=O\noOffers_sPrice=O\noOffers_fTypePayment=O\noOffers_sSecName=O\noOffers_sOffering=O\n"
    "oOffers_sAmntPerShare=O\nbFeeExhibitFlag=O\nsPayorCCC=O\nsPayorCIK=O\noOffsets_fFormType=O\noOffsets_sCIK=O\n"
    "oShares_sSeries=O\n";

// A no-amount-pay form and an ordinary fee form, neither with Fee Basis.
void load_fee_forms() {
  // Both sections get the same template and the same fields, so where the tests see S-3ASR and S-1
  // behave differently, the form name is the cause.
  const std::string text = std::string("Fee forms\nskipped\n") + "[S-3ASR]\nTemplate=CoReg_Fee\n" + fee_fields +
                           "[S-1]\nTemplate=CoReg_Fee\n" + fee_fields;
  // A failed ASSERT returns from this helper only; the test that follows still runs, with whatever
  // forms are then loaded.
  ASSERT_EQ(qvxedgar_man::instance().load_forms_text(text.data(), static_cast<int>(text.size())), 0);
}

// One model under test, built after SetUp has loaded the two forms above. A test changes the model
// between calls of field_log to see what a single value does to the log.
struct fee_project {
  explicit fee_project(const char* form) { model.set_form_name(form); }
  void offer(const char* security, int payment, const char* amount = "", const char* unit = "",
             const char* price = "") {
    // The braces zero the whole line first, so members that have no parameter here hold no stray
    // data.
    qvxedgar_offer_s line{};
    qvxedgar_text::copy(line.sSecName, security);
    line.fTypePayment = payment;
    qvxedgar_text::copy(line.sOffering, amount);
    qvxedgar_text::copy(line.sAmntPerShare, unit);
    qvxedgar_text::copy(line.sPrice, price);
    model.Offers.push_back(line);
  }
  // Runs the contextual rules for one field number and returns what they logged. Record and log
  // are new on each call, so lines from an earlier call on the same project never mix in.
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
      // A line of blanks only has no first non-blank, and substr would throw on npos, so it is
      // kept whole. Otherwise the indent goes: three blanks before "Error" give at = 3.
      out.push_back(at == std::string::npos ? line : line.substr(at));
    }
    return out;
  }
  // Looks for one complete line and ignores the others, for tests where the field may also log
  // something else.
  bool logs(int field, const std::string& line) {
    std::vector<std::string> logged = field_log(field);
    return std::find(logged.begin(), logged.end(), line) != logged.end();
  }
  qvxedgar model;
};

}  // namespace

class ContextRulesFees : public ::testing::Test {
 protected:
  void SetUp() override {
    value_check_testing::load_reference_data();
    load_fee_forms();
  }
  // The forms live in the one shared instance, so the normal library is put back for tests that
  // run later in the same process.
  void TearDown() override { qvxedgar_man::instance().load_forms_library(EDGAR_FORMS_FILE); }
};

TEST_F(ContextRulesFees, FeePaidAgainstOfferingsAndCalculatedFee) {
  const std::string without = "Error: \"Fee Paid\" should not contain data without any Fees/Offerings.";
  fee_project pay_as_you_go("S-3ASR");
  // Payment type 1 on S-3ASR: the offering is accepted with no fee paid, and entering a fee is
  // what raises the error. The S-1 project at the end, with payment type 0, gets the opposite
  // result.
  pay_as_you_go.offer("Common Stock", 1);
  EXPECT_EQ(pay_as_you_go.field_log(26), std::vector<std::string>{});
  qvxedgar_text::copy(pay_as_you_go.model.sFeeAmount, "100.00");
  EXPECT_EQ(pay_as_you_go.field_log(26), std::vector<std::string>{without});

  struct calculated_case {
    const char* paid;
    const char* calculated;
    bool warned;
  };
  // The amounts are compared as numbers, not as text: "100.00" equals "100" and "1,000.00" equals
  // "1000", while "99.99" against "100" is off by 0.01 and warns.
  const calculated_case cases[] = {
      {"100.00", "100", false}, {"99.99", "100", true}, {"100.00", "", false}, {"1,000.00", "1000", false}};
  for (const calculated_case& c : cases) {
    fee_project p("S-1");
    p.offer("Common Stock", 0);
    qvxedgar_text::copy(p.model.sFeeAmount, c.paid);
    qvxedgar_text::copy(p.model.sFeeCalculated, c.calculated);
    // The message quotes both amounts as they were entered, so the second case expects "(99.99)"
    // and "(100)".
    const std::string warning = std::string("Warning: Value for \"Fee Paid\" may be invalid. \"Fee Paid\" (") +
                                c.paid + ") does not equal the calculated fees (" + c.calculated +
                                "). Check value and Fee Rate Table.";
    EXPECT_EQ(p.logs(26, warning), c.warned) << c.paid << " / " << c.calculated;
  }
  fee_project unpaid("S-1");
  unpaid.offer("Common Stock", 0);
  EXPECT_EQ(unpaid.field_log(26),
            std::vector<std::string>{"Error: \"Fee Paid\" is required when Fees/Offerings are specified."});
}

TEST_F(ContextRulesFees, AggregatePriceIsTheProductOfItsFactors) {
  struct product_case {
    const char* amount;
    const char* unit;
    const char* price;
    const char* warned_price;  // null: no warning
  };
  // 1,000 units at 10.00 make 10,000.00, so the first row is silent. The second row enters
  // 9,999.00 and warns; the log prints that price without its comma, which is why the expected
  // text has a column of its own.
  const product_case cases[] = {
      {"1,000", "10.00", "10,000.00", nullptr},
      {"1,000", "10.00", "9,999.00", "9999.00"},
      {"", "10.00", "5.00", nullptr},
  };
  for (const product_case& c : cases) {
    fee_project p("S-1");
    p.offer("Common Stock", 0, c.amount, c.unit, c.price);
    std::vector<std::string> logged = p.field_log(58);
    std::vector<std::string> expected;
    // With a null price the expected list stays empty, so the comparison also fails on any
    // unrelated line for the field.
    if (c.warned_price)
      expected.push_back(std::string("Warning: Value for \"Proposed Max. Aggregate Offering Price\" may be invalid. "
                                     "\"Proposed Max. Aggregate Offering Price\" (") +
                         c.warned_price +
                         ") should equal the product of \"Amount Being Registered\" and \"Proposed Max. Price per "
                         "Unit\" (10000.00).");
    EXPECT_EQ(logged, expected) << c.price;
  }
}

TEST_F(ContextRulesFees, FeeExhibitModeLeavesOnlyThePayorPair) {
  // The project is filled with data that would normally be reported: a fee that is no number, a
  // price that misses its product by 1.00 and a payor CIK without its CCC. Only the last may still
  // show while the flag is set.
  fee_project p("S-1");
  p.model.bFeeExhibitFlag = 1;
  p.offer("Common Stock", 0, "1,000", "10.00", "9,999.00");
  qvxedgar_text::copy(p.model.sFeeAmount, "abc");
  qvxedgar_text::copy(p.model.sPayorCIK, "0000320193");
  for (int field : {26, 27, 58, 59, 60, 61, 62, 69})
    EXPECT_EQ(p.field_log(field), std::vector<std::string>{}) << field;
  EXPECT_EQ(p.field_log(68), std::vector<std::string>{
                                 "Error: Field \"Payor CCC\" should also contain data when \"Payor CIK\" contains data."});
  // Clearing the flag on the same data brings field 26 back, which proves that the flag caused the
  // silence and not the project.
  p.model.bFeeExhibitFlag = 0;
  EXPECT_FALSE(p.field_log(26).empty());
}

TEST_F(ContextRulesFees, OffsetFormTypeAloneWithoutFees) {
  fee_project p("S-1");
  qvxedgar_fee_off_s offset{};
  offset.fFormType = 3;
  p.model.Offsets.push_back(offset);
  // With no offering in the project, the offset's form type alone is an error. Its CIK was never
  // filled in, so field 67 has nothing to report.
  EXPECT_EQ(p.field_log(66),
            std::vector<std::string>{"Error: \"Offset Form Type\" should not contain data without any Fees/Offerings."});
  EXPECT_EQ(p.field_log(67), std::vector<std::string>{});
}
