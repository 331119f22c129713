// The contextual rules on hostile projects: long lists, maximal and empty
// texts, inconsistent flags and form indexes the library does not have.
// Every field ends with a message or nothing, and the duplicate checks stay
// linear over long lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/submission/tests/value_check_fixture.h"

namespace {

// Every field of the project validated in context; the number of log lines.
int validate_every_field(qvxedgar& model) {
  info_view_log log;
  for (int field = -2; field <= 190; ++field) {
    qvxedgar_validate_s record{};
    for (int& s : record.selection) s = -1;
    record.log = &log;
    record.field = field;
    record.required = 1;
    model.get_form_name(record.form_name, sizeof record.form_name);
    model.validate_with_context(&record);
  }
  return log.total_count;
}

template <size_t N>
void fill_text(char (&text)[N], char c) {
  std::memset(text, c, N - 1);
  text[N - 1] = 0;
}

}  // namespace

class ContextRulesBadInput : public ::testing::Test {
 protected:
  void SetUp() override { value_check_testing::load_reference_data(); }
};

TEST_F(ContextRulesBadInput, LongListsAndMaximalTexts) {
  qvxedgar model;
  model.set_form_name("485BPOS");
  model.fInvComp = 1;
  qvxedgar_filer_s filer{};
  fill_text(filer.sCIK, '9');
  fill_text(filer.sCCC, '#');
  fill_text(filer.sName, 'N');
  qvxedgar_text_s text{};
  qvxedgar_series_s series{};
  fill_text(series.sSeriesID, 'S');
  fill_text(series.sClassID, 'C');
  fill_text(series.sAcqCIK, '1');
  fill_text(series.sTarCIK, '2');
  series.fAcqInvComp = 99;
  series.fTarInvComp = -7;
  qvxedgar_offer_s offer{};
  fill_text(offer.sPrice, '9');
  fill_text(offer.sOffering, '9');
  fill_text(offer.sAmntPerShare, '9');
  offer.fTypePayment = 12345;
  qvxedgar_shares_s shares{};
  for (int i = 0; i < 5000; ++i) {
    model.CoReg.push_back(filer);
    model.ABSCo.push_back(filer);
    // Equal addresses in long runs: the duplicate warnings are many, their
    // search is not quadratic.
    std::snprintf(text.text, sizeof text.text, "user%d@example.com", i % 50);
    model.Emails.push_back(text);
    model.ExSer.push_back(series);
    model.MerSer.push_back(series);
    model.NewSer.push_back(series);
    model.Offers.push_back(offer);
    model.Shares.push_back(shares);
  }
  fill_text(model.sFeeAmount, '9');
  fill_text(model.sFeeCalculated, '8');
  for (int& code : model.fItemIDs) code = 24;
  model.bSeasoned = model.bShellComp = model.bVoluntary = 6;
  EXPECT_GT(validate_every_field(model), 0);
}

TEST_F(ContextRulesBadInput, UnknownFormIndexes) {
  for (int form : {-1, -1000, 1 << 30}) {
    qvxedgar model;
    model.fSubmissionType = form;
    model.Emails.push_back(qvxedgar_text_s{});
    model.CoReg.push_back(qvxedgar_filer_s{});
    model.MerSer.push_back(qvxedgar_series_s{});
    validate_every_field(model);
  }
}
