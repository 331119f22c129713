// Field rules: the static lists of a form, the layout of fields by number,
// the contextual requirement over a project's values, and the online-form
// identifiers (SIDs) both ways.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"

namespace {

// The forms go into the shared manager instance, not into a private one. Each test therefore loads
// them afresh and clears them at the end.
class EdgarFieldRules : public ::testing::Test {
 protected:
  // In the forms text R makes a field required, O optional and H hidden. For example,
  // oNewSeries_sSeriesID=R is field 96, which the static rules report as required and not as
  // optional.
  void SetUp() override {
    // F-SERIES carries every series field; F-FEE has the fee tabs; F-NOTYPE
    // lacks field 21 in its lists (every form has it as entry 0, so it is
    // removed by hand below).
    const std::string text =
        "v\nskip\n"
        "[F-SERIES]\nTemplate=CoReg_Serial\noExSeries_sClassID=O\noExSeries_bAllClass=O\noExSeries_bAllSeries=O\n"
        "oExSeries_sSeriesID=O\noShares_sSeries=O\noShares_sSalesProceeds=O\noNewSeries_sSeriesID=R\n"
        "oNewSeries_sClassName=O\noMergSeries_sTarClassID=O\noMergSeries_sTarSeriesID=O\nfInvComp=O\n"
        "oCoRegs_bExTransition=O\noCoRegs_sCIK=O\noCoRegs_fFormType=O\noModRefs_sCCC=O\noModRefs_sCIK=R\n"
        "[F-FE]\nTemplate=CoReg_Fee\nTabs=FE\noOffers_fTypePayment=O\noOffers_sOffering=R\nbFeeTable=O\n"
        "[F-FC]\nTemplate=CoReg_Fee\nTabs=FC\noOffers_fTypePayment=O\n"
        "[F-FEE]\nTemplate=CoReg_Fee\nTabs=FA\nsFeeAmount=O\nsFeeBasis=O\n"
        "[F-ABS]\nTemplate=ABS_15GFiler\nfItemIDs=O\nsDepCIK=O\nsDepNum=O\ndFiscalYear=O\nfABSAssetClassType=O\n"
        "fABSSubAssetClassType=O\nsSponsorCIK=O\n"
        "[F-15GA]\nTemplate=ABS_15GFiler\nfRule15ga1Item=O\nqFiledItem101=O\nsFileNumberItem101=O\nbNoActInitial=O\n"
        "bNoActQtr=R\n"
        "[SC 14N]\nTemplate=SingleFiler_SC\noExSeries_sSeriesID=O\noExSeries_sClassID=R\n"
        "[F-NOTYPE]\nTemplate=X\n";
    // A fatal failure here keeps the test body from running, so no test works on a library that
    // did not load.
    ASSERT_EQ(man.load_forms_text(text.data(), static_cast<int>(text.size())), 0);
    // Has to follow the load, which is what puts field 21 into entry 0. The form must also be
    // found, as the returned pointer is used at once.
    man.get_form(at("F-NOTYPE"))->required_fields[0] = -1;
  }
  // Forms are found by name each time, so the tests do not depend on the order of the sections.
  int at(const char* name) { return man.lookup_form_type(name); }
  // Asks for the contextual rule, which looks at the project as well as the form's lists. An entry
  // of -1 means that no particular row of a list is meant.
  int required(const char* form, int field, const qvxedgar& project, int entry = -1) {
    return man.is_field_required(at(form), field, &project, entry);
  }
  qvxedgar_man& man = qvxedgar_man::instance();
  // Empties the shared instance so that later tests in the same program do not find these forms.
  void TearDown() override { man.clear_forms_library(); }
};

TEST_F(EdgarFieldRules, StaticRulesAndTheirIndexEdges) {
  int series = at("F-SERIES");
  // F-SERIES has no line for field 21; it is required because loading gives it to every form.
  EXPECT_EQ(man.is_field_required(series, 21), 1);
  EXPECT_EQ(man.is_field_required(series, 96), 1);
  EXPECT_EQ(man.is_field_optional(series, 96), 0);
  EXPECT_EQ(man.is_field_on_form(series, 80), 1);
  EXPECT_EQ(man.is_field_on_form(series, 26), 0);
  // One below the first form, one past the last and far outside. All four questions must answer 0,
  // even for field 21.
  for (int index : {-1, man.get_form_count(), 5000}) {
    EXPECT_EQ(man.is_field_required(index, 21), 0);
    EXPECT_EQ(man.is_field_optional(index, 80), 0);
    EXPECT_EQ(man.is_field_on_form(index, 21), 0);
    EXPECT_EQ(man.is_field_on_form_inc_hidden(index, 21), 0);
  }
  // sConName is field 9. Marked hidden, it is missing from the plain question and found by the one
  // that includes hidden fields. A separate manager is used, so the shared forms stay as they are.
  const std::string hidden = "v\ns\n[H]\nTemplate=X\nsConName=H\n";
  qvxedgar_man own;
  own.load_forms_text(hidden.data(), static_cast<int>(hidden.size()));
  EXPECT_EQ(own.is_field_on_form(0, 9), 0);
  EXPECT_EQ(own.is_field_on_form_inc_hidden(0, 9), 1);
}

TEST_F(EdgarFieldRules, LayoutByFieldNumber) {
  struct Case {
    int field;
    // The group is a number from 0 up, so -1 and not 0 stands for no group. The other columns are
    // plain yes or no answers. Field 36 shows that single and multi do not exclude each other.
    int single, multi, group, main_area, is_private;
  } cases[] = {
      {-1, 0, 0, -1, 0, 0},  {0, 0, 0, -1, 0, 1},   {5, 1, 0, 0, 1, 0},    {9, 1, 0, 1, 1, 0},
      {11, 1, 0, 1, 1, 0},   {12, 0, 0, -1, 0, 0},  {26, 1, 0, 2, 0, 0},   {29, 1, 0, 3, 1, 0},
      {36, 1, 1, 3, 1, 0},   {46, 1, 0, -1, 0, 0},  {48, 0, 1, -1, 1, 0},  {52, 0, 1, -1, 1, 0},
      {68, 1, 0, 2, 0, 1},   {70, 0, 1, -1, 1, 0},  {149, 0, 1, -1, 1, 0}, {156, 0, 1, -1, 0, 0},
      {166, 1, 0, 3, 1, 0},  {174, 0, 1, -1, 1, 0}, {178, 0, 0, -1, 0, 0}, {184, 1, 0, -1, 0, 0},
      {185, 0, 0, -1, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(qvxedgar_man::is_field_single(c.field), c.single) << c.field;
    EXPECT_EQ(qvxedgar_man::is_field_multi_nogroup(c.field), c.multi) << c.field;
    EXPECT_EQ(qvxedgar_man::is_field_in_group(c.field), c.group) << c.field;
    EXPECT_EQ(qvxedgar_man::is_field_main_area(c.field), c.main_area) << c.field;
    EXPECT_EQ(qvxedgar_man::is_field_private(c.field), c.is_private) << c.field;
  }
  // Each family is one unbroken run of field numbers, with both ends included.
  struct Family {
    int (*test)(int);
    int low, high;
  } families[] = {
      {qvxedgar_man::is_field_for_attachment, 21, 23},     {qvxedgar_man::is_field_for_coregistrant, 12, 19},
      {qvxedgar_man::is_field_for_existing_series, 80, 83}, {qvxedgar_man::is_field_for_merged_series, 84, 93},
      {qvxedgar_man::is_field_for_module_data, 53, 57},     {qvxedgar_man::is_field_for_module_ref, 0, 4},
      {qvxedgar_man::is_field_for_new_series, 94, 100},     {qvxedgar_man::is_field_for_offering, 58, 62},
      {qvxedgar_man::is_field_for_offset, 63, 67},
  };
  // Sweeping the whole range checks the neighbours of each run too: for attachments 21 to 23 give
  // 1, while 20 and 24 must give 0.
  for (const Family& f : families)
    for (int field = -1; field <= 185; ++field)
      EXPECT_EQ(f.test(field), field >= f.low && field <= f.high ? 1 : 0) << f.low << " " << field;
  // The share fields 74, 78 and 79 are not one run, so they do not fit the table of low and high
  // ends.
  for (int field = -1; field <= 185; ++field)
    EXPECT_EQ(qvxedgar_man::is_field_for_shares(field), field == 74 || field == 78 || field == 79 ? 1 : 0);
}

TEST_F(EdgarFieldRules, ContextualRequirement) {
  // One project is changed step by step through the whole test. Values left by one block reach the
  // next, so the resets and clears between blocks matter when steps are moved or added.
  qvxedgar p;
  // Always required, whatever the form's lists say.
  for (int field : {21, 46, 111, 116}) EXPECT_EQ(required("F-NOTYPE", field, p), 1) << field;
  // The static rule answers 0 for form index -1, but with a project field 21 is still required, so
  // the fixed fields do not depend on a valid form.
  EXPECT_EQ(man.is_field_required(-1, 21, &p, -1), 1);
  EXPECT_EQ(required("F-NOTYPE", 9, p), 0);  // not on the form

  // Shares: the series is required only when there are two entries.
  p.Shares.resize(1);
  EXPECT_EQ(required("F-SERIES", 79, p, 0), 0);
  p.Shares.resize(2);
  EXPECT_EQ(required("F-SERIES", 79, p, 1), 1);
  EXPECT_EQ(required("F-SERIES", 79, p, 2), 0);  // past the list: the form's own rule
  EXPECT_EQ(required("F-SERIES", 78, p, 0), 1);
  p.Shares.clear();

  // Existing series by investment type.
  struct Series {
    // The form lists both ids as optional, so a 1 comes from the investment type. Types 4 and 6
    // need just the class id (field 80), types 1 and 3 also need the series id (field 83), and
    // type 2 or no type needs neither.
    int type;
    int class_id, series_id;
  } types[] = {{4, 1, 0}, {6, 1, 0}, {1, 1, 1}, {3, 1, 1}, {2, 0, 0}, {-1, 0, 0}};
  for (const Series& s : types) {
    p.fInvComp = s.type;
    EXPECT_EQ(required("F-SERIES", 80, p), s.class_id) << s.type;
    EXPECT_EQ(required("F-SERIES", 83, p), s.series_id) << s.type;
  }
  p.fInvComp = 1;
  // Itemized shares lift the class id requirement that type 1 had in the table above.
  p.bSharesItemized = 1;
  EXPECT_EQ(required("F-SERIES", 80, p), 0);
  p.bSharesItemized = 0;
  // The SC 14N forms want the series id only, whatever the type.
  p.fInvComp = -1;
  // The form's lists say the opposite, series id optional and class id required, so these two
  // results show that the rule for this form overrides them.
  EXPECT_EQ(required("SC 14N", 83, p), 1);
  EXPECT_EQ(required("SC 14N", 80, p), 0);

  // New series: the class name is required, unless existing series exist;
  // the series id of a type with series follows the form (here required).
  p.fInvComp = 1;
  p.NewSer.resize(1);
  EXPECT_EQ(required("F-SERIES", 94, p, 0), 1);
  // The class name is required even when no entry is named, unlike the co-registrant field 16
  // below.
  EXPECT_EQ(required("F-SERIES", 94, p, -1), 1);
  EXPECT_EQ(required("F-SERIES", 96, p, 0), 1);
  p.fInvComp = 4;
  // Type 4 has no series, so the series id is not required although the form marks it R.
  EXPECT_EQ(required("F-SERIES", 96, p, 0), 0);
  p.ExSer.resize(1);
  EXPECT_EQ(required("F-SERIES", 94, p, 0), 0);
  p.ExSer.clear();
  p.NewSer.clear();

  // Merging series: the target's class and series ids by its own type.
  p.fInvComp = 1;
  p.MerSer.push_back(qvxedgar::new_series());
  // The project's own type stays 1 while the target's type changes. With 4 the target needs a
  // class id (field 89) but no series id (field 93), with 3 it needs the series id, and with 2 the
  // class id is no longer required.
  p.MerSer[0].fTarInvComp = 4;
  EXPECT_EQ(required("F-SERIES", 89, p, 0), 1);
  EXPECT_EQ(required("F-SERIES", 93, p, 0), 0);
  p.MerSer[0].fTarInvComp = 3;
  EXPECT_EQ(required("F-SERIES", 93, p, 0), 1);
  p.MerSer[0].fTarInvComp = 2;
  EXPECT_EQ(required("F-SERIES", 89, p, 0), 0);

  // Co-registrants and module references by entry.
  p.CoReg.push_back(qvxedgar::new_filer());
  EXPECT_EQ(required("F-SERIES", 16, p, -1), 0);
  EXPECT_EQ(required("F-SERIES", 16, p, 0), 1);
  EXPECT_EQ(required("F-SERIES", 16, p, 1), 0);  // past the list: optional on this form
  EXPECT_EQ(required("F-SERIES", 19, p, 0), 0);
  // The emerging flag turns field 19 from optional into required for this co-registrant; field 17
  // is not affected by it.
  p.CoReg[0].bEmerging = 1;
  EXPECT_EQ(required("F-SERIES", 19, p, 0), 1);
  EXPECT_EQ(required("F-SERIES", 17, p, 0), 0);
  p.Mods.resize(1);
  EXPECT_EQ(required("F-SERIES", 0, p, 0), 0);
  // Field 0 depends on this flag, while field 1 is required for an existing entry. Neither is
  // required when no entry is named.
  p.Mods[0].bModule = 1;
  EXPECT_EQ(required("F-SERIES", 0, p, 0), 1);
  EXPECT_EQ(required("F-SERIES", 0, p, -1), 0);
  EXPECT_EQ(required("F-SERIES", 1, p, -1), 0);
  EXPECT_EQ(required("F-SERIES", 1, p, 0), 1);
  // The investment company type follows the is-investment-company flag
  // only where the form shows it; here it does not.
  EXPECT_EQ(required("F-SERIES", 50, p), 0);
}

TEST_F(EdgarFieldRules, OfferingsFeesAndAssetBackedRules) {
  qvxedgar p;
  p.Offers.push_back(qvxedgar::new_offer());
  // Expected answers for field 62 on F-FE and F-FC. Both forms list it as optional, so a 1 comes
  // from the offering. F-FE asks for it when the security name matches exactly, and the lower-case
  // spelling does not count; F-FC asks for it in all three rows.
  struct Case {
    const char* type;
    int fe, fc;
  } cases[] = {
      {"Exchange Traded Vehicle Securities", 1, 1},
      {"exchange traded vehicle securities", 0, 1},
      {"Equity", 0, 1},
  };
  for (const Case& c : cases) {
    std::strcpy(p.Offers[0].sSecName, c.type);
    EXPECT_EQ(required("F-FE", 62, p, 0), c.fe) << c.type;
    EXPECT_EQ(required("F-FC", 62, p, 0), c.fc) << c.type;
  }
  EXPECT_EQ(required("F-FE", 60, p, 0), 0);   // the offering shares: never, though the form requires them
  EXPECT_EQ(required("F-FE", 60, p, -1), 1);  // no entry: the form's rule
  // The flag is set with 7 rather than 1, and the form's own R for field 60 no longer applies.
  p.bFeeTable = 7;
  EXPECT_EQ(required("F-FE", 60, p, -1), 0);

  // Fee amount and basis require each other.
  EXPECT_EQ(required("F-FEE", 26, p), 0);
  // Filling the basis makes the amount (field 26) required, but not the basis itself (field 27),
  // which waits until the amount is filled as well.
  std::strcpy(p.sFeeBasis, "$10.00");
  EXPECT_EQ(required("F-FEE", 26, p), 1);
  EXPECT_EQ(required("F-FEE", 27, p), 0);
  std::strcpy(p.sFeeAmount, "$1.00");
  EXPECT_EQ(required("F-FEE", 27, p), 1);

  // Asset-backed: item 6.01, the SIC code 6189 and Resecuritization.
  EXPECT_EQ(required("F-ABS", 149, p), 0);
  EXPECT_EQ(required("F-ABS", 105, p), 0);
  EXPECT_EQ(required("F-ABS", 109, p), 0);
  p.fItemIDs[0] = 3;
  // Position 24 is item 6.01. It stands second, after an unrelated item, so the rule has to search
  // the list and not just look at its first entry.
  p.fItemIDs[1] = 24;
  EXPECT_EQ(required("F-ABS", 149, p), 1);
  EXPECT_EQ(required("F-ABS", 104, p), 1);
  EXPECT_EQ(required("F-ABS", 105, p), 1);
  p.fItemIDs[1] = -1;
  p.fItemIDs[2] = 24;  // after the end mark: not read
  EXPECT_EQ(required("F-ABS", 149, p), 0);
  // The list now reads 3, -1, 24 and so holds no item 6.01 before its end mark. The SIC code alone
  // brings the requirements back.
  std::strcpy(p.oFiler.sSIC, "6189");
  EXPECT_EQ(required("F-ABS", 149, p), 1);
  EXPECT_EQ(required("F-ABS", 151, p), 1);
  EXPECT_EQ(required("F-ABS", 104, p), 1);
  EXPECT_EQ(required("F-ABS", 150, p), 0);
  p.fABSAssetClassType[0] = 2;
  // The class that makes field 150 required is again in second place. The SIC code from above is
  // still set, so this step does not show the class working alone.
  p.fABSAssetClassType[1] = 14;
  EXPECT_EQ(required("F-ABS", 150, p), 1);
  p.fItemIDs[0] = 18;
  EXPECT_EQ(required("F-ABS", 109, p), 1);

  // Rule 15Ga-1 items.
  EXPECT_EQ(required("F-15GA", 137, p), 0);
  // Field 137 becomes required with this item position and field 136 does not; neither depends on
  // a list entry.
  p.fRule15ga1Item = 1;
  EXPECT_EQ(required("F-15GA", 137, p), 1);
  EXPECT_EQ(required("F-15GA", 136, p), 0);
  p.fRule15ga1Item = 0;
  EXPECT_EQ(required("F-15GA", 136, p), 0);  // simple: optional on this form
}

TEST_F(EdgarFieldRules, OnlineFormIdentifiers) {
  // The identifier is a prefix followed by a row number. The prefix gives the SID whatever its
  // case, and the digits after the last underscore give the index, or -1 when there are none.
  struct Case {
    const char* identifier;
    int sid;
    int ix;
  } cases[] = {
      {"SubCoreg_filerCcc_3", 14, 3},
      {"subcoreg_filerccc_", 14, -1},
      {"SubContact_contactName_12", 9, 12},
      {"SubTable_submissionType_", 107, -1},
      {"ModSegReferenceData_ccc_0", 0, 0},
      {"SubCoregfilerCcc", ERROR_EOD, -1},
      {"SubCoreg_filerCc_3", ERROR_EOD, -1},
      {"", ERROR_EOD, -1},
      {"_", ERROR_EOD, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(qvxedgar_man::lookup_sid(c.identifier), c.sid) << c.identifier;
    // The index is read relative to a known SID, so rows without one skip this check.
    if (c.sid >= 0) EXPECT_EQ(qvxedgar_man::get_sid_ix(c.sid, c.identifier), c.ix) << c.identifier;
  }
  EXPECT_EQ(qvxedgar_man::lookup_sid(nullptr), ERROR_EOD);
  // Every prefix finds its own SID, so the table is in the search's order.
  char name[128];
  for (int sid = 0; sid < qvxedgar_man::sid_count; ++sid) {
    qvxedgar_man::get_sid_name(sid, name, sizeof name);
    EXPECT_STRNE(name, "") << sid;
  }
  // The shared table is expanded to its prefixes alone, with the fake entries expanding to
  // nothing. A prefix's place in the array is then its SID, which the loop below relies on.
  const char* prefixes[] = {
#define EDGAR_SID(prefix, name) prefix,
#define EDGAR_FAKE_SID(identifier, label)
#include "Modules/EDGAR/submission/edgar_sid_table.inc"
#undef EDGAR_FAKE_SID
#undef EDGAR_SID
  };
  for (int sid = 0; sid < qvxedgar_man::sid_count; ++sid) {
    EXPECT_EQ(qvxedgar_man::lookup_sid(prefixes[sid]), sid) << prefixes[sid];
    // A row number after the prefix must not change which SID is found.
    EXPECT_EQ(qvxedgar_man::lookup_sid((std::string(prefixes[sid]) + "41").c_str()), sid) << prefixes[sid];
  }
  // Identifiers past their room (63 characters, a row of 31) are refused.
  std::string id_63 = "SubCoreg_filerCcc_" + std::string(63 - 18, '7');
  // The prefix has 18 characters and 45 sevens follow, which makes exactly 63; one more digit is
  // refused on the next line.
  EXPECT_EQ(qvxedgar_man::lookup_sid(id_63.c_str()), 14);
  EXPECT_EQ(qvxedgar_man::lookup_sid((id_63 + "7").c_str()), ERROR_EOD);
  std::string row_31 = "SubCoreg_filerCcc_" + std::string(30, '0') + "9";
  // Thirty zeros and a 9 are 31 digits and give row 9. The whole identifier has just 49
  // characters, so the next line, with 32 digits, tests the row limit and not the overall length.
  EXPECT_EQ(qvxedgar_man::get_sid_ix(14, row_31.c_str()), 9);
  EXPECT_EQ(qvxedgar_man::get_sid_ix(14, (row_31 + "1").c_str()), -1);

  qvxedgar_man::get_sid_name(14, name, sizeof name);
  EXPECT_STREQ(name, "Coregistrant CCC");
  // 257 belongs to a fake SID, as the look-up of "Job:" below shows, so the ordinary names have no
  // text for it.
  qvxedgar_man::get_sid_name(257, name, sizeof name);
  EXPECT_STREQ(name, "");
  qvxedgar_man::get_sid_name(-1, name, sizeof name);
  EXPECT_STREQ(name, "");
  // A fake SID is found by its label or by its identifier, the latter in any case. It has to match
  // as a whole: a row number after "SubContact_job_" is refused, unlike with the ordinary
  // prefixes.
  EXPECT_EQ(qvxedgar_man::lookup_fake_sid("Job:"), 257);
  EXPECT_EQ(qvxedgar_man::lookup_fake_sid("SubContact_job_"), 257);
  EXPECT_EQ(qvxedgar_man::lookup_fake_sid("subcontact_JOB_"), 257);
  EXPECT_EQ(qvxedgar_man::lookup_fake_sid("index+1"), 266);
  EXPECT_EQ(qvxedgar_man::lookup_fake_sid("SubContact_job_1"), ERROR_EOD);
  EXPECT_EQ(qvxedgar_man::lookup_fake_sid(nullptr), ERROR_EOD);
  // Takes a position within the fake entries and not the SID itself, which is why 257 gives an
  // empty name in the loop below.
  qvxedgar_man::get_fake_sid_name(2, name, sizeof name);
  EXPECT_STREQ(name, " PROJECT FILE -- DO NOT FILE -- ");
  for (int position : {-1, 19, 257}) {
    qvxedgar_man::get_fake_sid_name(position, name, sizeof name);
    EXPECT_STREQ(name, "") << position;
  }
  struct Family {
    int (*test)(int);
    // Attachments and module data need two ranges, because some of their SIDs lie among the fake
    // ones above 257.
    std::initializer_list<std::pair<int, int>> ranges;
  } families[] = {
      {qvxedgar_man::is_sid_for_attachment, {{18, 20}, {259, 262}}},
      {qvxedgar_man::is_sid_for_coregistrant, {{12, 16}}},
      {qvxedgar_man::is_sid_for_existing_series, {{71, 74}}},
      {qvxedgar_man::is_sid_for_merged_series, {{75, 84}}},
      {qvxedgar_man::is_sid_for_module_data, {{47, 51}, {270, 273}}},
      {qvxedgar_man::is_sid_for_module_ref, {{0, 4}}},
      {qvxedgar_man::is_sid_for_new_series, {{85, 91}}},
      {qvxedgar_man::is_sid_for_offering, {{52, 56}}},
      {qvxedgar_man::is_sid_for_offset, {{57, 61}}},
      {qvxedgar_man::is_sid_for_shares, {{68, 70}}},
  };
  for (const Family& f : families)
    for (int sid = -1; sid <= 280; ++sid) {
      // A SID belongs to the family if it falls in at least one range. The sweep runs to 280, past
      // the highest range end of 273, so the far side is checked too.
      bool in = false;
      for (const auto& [low, high] : f.ranges) in = in || (sid >= low && sid <= high);
      EXPECT_EQ(f.test(sid), in ? 1 : 0) << sid;
    }
}

}  // namespace
