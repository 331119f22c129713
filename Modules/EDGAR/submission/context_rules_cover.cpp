// The contextual rules of the remaining cover items: serial companies,
// SROs, act, depositor, fiscal-year and period items, rule flags, the
// asset-backed issuer items, the Rule 13p1 and 13q1 items, successor
// filings, the ABS-EE data and co-registrants.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "FrameWork/Support/strings/date_text.h"
#include "Modules/EDGAR/submission/context_rules.h"
#include "Modules/EDGAR/submission/edgar_fields.h"

namespace {

using context_rules::context;
using context_rules::ENDED;
using context_rules::FINAL_STEP;

// A rule here typically loads one project field into the record, adjusts record.required, adds
// cross-field messages and tells validate_context_rules how to go on. FINAL_STEP asks it to check
// the loaded value. ENDED stops there, because the field does not apply, a conflict was reported
// or the rule has done its own checking. The caller's required setting is raised or dropped
// according to other project fields and to the field numbers the form carries. The rules are
// reached through the table at the end, which find_rule searches by field number.
constexpr int cover_yes = 6;
constexpr int cover_no = 7;

const char* const cover_not_when_set = "Field \"%s\" should not contain data when \"%s\" is set.";
const char* const cover_must_select = "\"%s\" or \"%s\" %smust be selected.";

// Formats the text, cut to MESSAGE_SIZE, and writes it through the record. VALIDATE_ERROR keeps
// the record's own severity; another value holds for this message alone. The rules below drop the
// result, so a cross-field message does not by itself make a rule return a severe code. The
// formats use %s, so the arguments must be C strings and not std::string.
template <class... A>
int cover_write(context& c, int severity, const char* format, A... args) {
  char text[qvxedgar_validate_s::MESSAGE_SIZE];
  std::snprintf(text, sizeof text, format, args...);
  return c.write(text, severity);
}

// The list ends at the first -1 or after SELECTION_SIZE entries: in 5, 9, -1, 12 the 12 is not
// seen.
bool item_selected(const context& c, int code) {
  for (int i = 0; i < qvxedgar_validate_s::SELECTION_SIZE && c.project.fItemIDs[i] != -1; ++i)
    if (c.project.fItemIDs[i] == code) return true;
  return false;
}
bool sic_6189(const context& c) { return std::strcmp(c.project.oFiler.sSIC, "6189") == 0; }
// False when the form is unknown. Where it is true, the fiscal year and the depositor file number
// end without a check.
bool ccfn_confirming(const context& c) { return c.form && c.form->ccfn == 1 && c.project.bConfirmCopy == 1; }
bool form_requires(const context& c, int field) {
  return c.project.fSubmissionType >= 0 && c.forms.is_field_required(c.project.fSubmissionType, field) == 1;
}
// Sets every slot to -1 and copies at most SELECTION_SIZE - 1 codes, so the last slot stays -1 and
// ends the list even when the source is longer. N is deduced from the argument, which must
// therefore be a real array and not a pointer.
template <size_t N>
void load_set(context& c, const int32_t (&codes)[N]) {
  for (int& s : c.record.selection) s = -1;
  for (size_t i = 0; i < N && i < qvxedgar_validate_s::SELECTION_SIZE - 1; ++i) c.record.selection[i] = codes[i];
}
// `required` stays the caller's only when the condition holds.
void keep_required_if(context& c, bool keep) {
  // Lowers the flag and never raises it: a field the caller left optional stays optional even when
  // the condition holds.
  if (!keep) c.record.required = 0;
}

// The comma expression loads the record first and then returns FINAL_STEP, so the value is checked
// after the rule has returned, with required as the rule left it.
int text_rule(context& c, const char* text) { return c.set_value(text), FINAL_STEP; }
int answer_rule(context& c, int answer) { return c.set_selection(answer), FINAL_STEP; }

// Checks the names one by one and then reports an empty list when the serial flag is set and the
// form carries field 45. Returning ENDED keeps the caller from checking the last loaded name
// again.
int rule_serial_names(context& c) {
  int result = each_entry(c, c.project.SN, [&](const qvxedgar_text_s& t) { c.set_value(t.text); });
  if (context_rules::is_severe(result)) return result;
  if (c.on_form(45) && c.project.bSerial == 1 && c.project.SN.empty())
    cover_write(c, VALIDATE_ERROR, "Field \"%s\" should contain data when \"%s\" is set to value \"%s\".",
                c.record.label, "Serial", "true");
  return ENDED;
}
// Required whatever the caller set. The codes are checked together as one selection, so ENDED
// follows and there is no second check.
int rule_sros(context& c) {
  c.record.required = 1;
  load_set(c, c.project.fSRO);
  int result = c.check();
  return result ? result : ENDED;
}
int rule_act(context& c) { return answer_rule(c, c.project.fAct); }

// Works out in stages whether the depositor CIK is required; if it is not, ENDED leaves the value
// unchecked. Form fields 52, 108, 121 and 149 pick the condition, and a form with none of them
// requires the CIK outright. A form with 52 but not 121 requires it when ITEM_601 is selected,
// when the SIC code is 6189 or when the form itself requires field 104.
int rule_depositor_cik(context& c) {
  const bool uses_52 = c.on_form(52), uses_108 = c.on_form(108), uses_121 = c.on_form(121);
  bool wanted = false;
  if (uses_52)
    wanted = item_selected(c, qvxedgar_fields::ITEM_601);
  else if (uses_108)
    wanted = c.project.bFirst == 1 &&
             !(c.forms.is_form_no_dep_on_cc(c.project.fSubmissionType) == 1 && c.project.bConfirmCopy == 1);
  // On a form with 108 but not 52, the SIC code and the form's own requirement do not count. There
  // bFirst decides, with an exception for confirming copies of certain forms: bFirst at 1 without
  // a confirming copy requires the CIK, and any other bFirst ends the rule unless field 121
  // applies.
  const bool uses_108_only = !uses_52 && uses_108;
  if (form_requires(c, 104) && !uses_108_only && !uses_121) wanted = true;
  c.set_value(c.project.sDepCIK);
  if (sic_6189(c) && !uses_108_only && !uses_121) {
    c.record.required = 1;
    return FINAL_STEP;
  }
  // On a form with field 121, a chosen Rule 15Ga-2 item is enough by itself.
  if ((uses_121 && c.project.fRule15ga2Item != -1) || wanted ||
      (!uses_108_only && !uses_52 && !c.on_form(149) && !uses_121)) {
    c.record.required = 1;
    return FINAL_STEP;
  }
  return ENDED;
}

// Field 52 is looked at first: without ITEM_601 the rule ends before field 123 can matter. Where
// the form has field 123, qRegistered replaces the decision made so far, so an answer other than
// yes ends the rule even when bFirst is 1. The required flag is left as the caller set it.
int rule_depositor_file_number(context& c) {
  bool wanted;
  if (c.on_form(52)) {
    if (!item_selected(c, qvxedgar_fields::ITEM_601)) return ENDED;
    wanted = true;
  } else {
    wanted = !c.on_form(108) || c.project.bFirst == 1;
  }
  if (c.on_form(123)) wanted = c.project.qRegistered == cover_yes;
  if (ccfn_confirming(c) || !wanted) return ENDED;
  return text_rule(c, c.project.sDepNum);
}

int rule_depository(context& c) { return text_rule(c, c.project.sDepository); }
int rule_fee_table(context& c) { return answer_rule(c, c.project.bFeeTable); }

// Forms with field 52 go on only when ITEM_503 is selected. Other forms go on unless this is a
// confirming copy on a ccfn form.
int rule_fiscal_year(context& c) {
  const bool wanted = c.on_form(52) ? item_selected(c, qvxedgar_fields::ITEM_503) : true;
  if (!wanted || ccfn_confirming(c)) return ENDED;
  return text_rule(c, c.project.dFiscalYear);
}

int rule_period(context& c) {
  if (c.on_form(120) && c.project.bRule15ga1 == 1 && c.project.fRule15ga1Item != 1) c.record.required = 0;
  // Forms with field 139 also carry a period start, so the label is changed in the record and
  // later messages for this field say Period End. validate_context_rules fills the label anew for
  // the next field.
  if (c.on_form(139) && c.project.bRule15ga1 == 1) qvxedgar_text::copy(c.record.label, "Period End");
  return text_rule(c, c.project.dPeriod);
}
int rule_462b(context& c) { return text_rule(c, c.project.sRef462B); }

// A pure cross-check that loads no value. Either flag is enough, and a form other than FWP, or an
// unknown one, gets no message.
int rule_rule_433(context& c) {
  if (c.form && qvxedgar_text::equal_nc(c.form->name, "FWP") && c.project.bRule163 != 1 && c.project.bRule433 != 1)
    c.write("\"Pursuant to Rule 163\" or \"Pursuant to Rule 433\" or both must be selected.");
  return ENDED;
}
int rule_accession(context& c) { return text_rule(c, c.project.sAccession); }
int rule_asset_class(context& c) { return answer_rule(c, c.project.fAssetClass); }

int rule_15ga1(context& c) {
  if (c.project.bRule15ga1 == 0 && c.project.bRule15ga2 == 0)
    cover_write(c, VALIDATE_ERROR, cover_must_select, "Rule 15Ga-1", "Rule 15Ga-2", "");
  return ENDED;
}
// With the rule flag at 0 the item becomes optional, and a chosen item gives the conflict message
// and ends there. An unchosen item, -1, still goes on to the value check, now as not required.
int item_type_of_rule(context& c, int rule, int item, const char* rule_name) {
  c.set_selection(item);
  if (rule == 0) {
    c.record.required = 0;
    if (item != -1) return cover_write(c, VALIDATE_ERROR, cover_not_when_set, c.record.label, rule_name), ENDED;
  }
  return FINAL_STEP;
}
int rule_15ga1_item(context& c) {
  return item_type_of_rule(c, c.project.bRule15ga1, c.project.fRule15ga1Item, "Rule 15ga1");
}
int rule_15ga2_item(context& c) {
  return item_type_of_rule(c, c.project.bRule15ga2, c.project.fRule15ga2Item, "Rule 15ga2");
}

// True on a form with field 122 while no Rule 15Ga-2 item is chosen; the questions that depend on
// that item then become optional.
bool item2_unset(const context& c) { return c.on_form(122) && c.project.fRule15ga2Item == -1; }
int rule_registered(context& c) {
  if (item2_unset(c)) c.record.required = 0;
  return answer_rule(c, c.project.qRegistered);
}
// On forms with field 122, qRegistered divides the issuer fields: yes keeps the CIK and the
// has-number question required, no keeps the name required. Without a chosen 15Ga-2 item all three
// are optional. Other forms keep the caller's setting.
int rule_issuer_cik(context& c) {
  if (c.on_form(122)) keep_required_if(c, c.project.qRegistered == cover_yes && c.project.fRule15ga2Item != -1);
  return text_rule(c, c.project.sIssEntCIK);
}
int rule_issuer_name(context& c) {
  if (c.on_form(122)) keep_required_if(c, c.project.fRule15ga2Item != -1 && c.project.qRegistered == cover_no);
  return text_rule(c, c.project.sIssEntName);
}
int rule_issuer_has_number(context& c) {
  if (c.on_form(122)) keep_required_if(c, c.project.qRegistered == cover_yes && c.project.fRule15ga2Item != -1);
  return answer_rule(c, c.project.qIssEntHasNum);
}
// The number stays required only after a yes to the question before it. The securitizer fields
// below form a similar chain: the CIK question governs the CIK and the number question, which in
// turn governs the number.
int rule_issuer_number(context& c) {
  if (c.on_form(126)) keep_required_if(c, c.project.qIssEntHasNum == cover_yes);
  return text_rule(c, c.project.sIssEntNum);
}
int rule_securitizer_cik(context& c) {
  if (c.on_form(129)) keep_required_if(c, c.project.qSecHasCIK == cover_yes);
  return text_rule(c, c.project.sSecCIK);
}
int rule_securitizer_has_cik(context& c) {
  if (item2_unset(c)) c.record.required = 0;
  return answer_rule(c, c.project.qSecHasCIK);
}
int rule_securitizer_has_number(context& c) {
  if (c.on_form(129)) keep_required_if(c, c.project.qSecHasCIK == cover_yes);
  return answer_rule(c, c.project.qSecHasNum);
}
int rule_securitizer_number(context& c) {
  if (c.on_form(130)) keep_required_if(c, c.project.qSecHasNum == cover_yes);
  return text_rule(c, c.project.sSecNum);
}
// On forms with field 122, only item 1 of Rule 15Ga-2 keeps the underwriter CIK required.
int rule_underwriter_cik(context& c) {
  if (c.on_form(122)) keep_required_if(c, c.project.fRule15ga2Item == 1);
  return text_rule(c, c.project.sUnderCIK);
}
int rule_filed_item_101(context& c) {
  if (c.on_form(120) && c.project.fRule15ga1Item != 1) c.record.required = 0;
  return answer_rule(c, c.project.qFiledItem101);
}
// Either test can drop the requirement: with form field 120 the Rule 15Ga-1 item must be 1, and
// with form field 134 the Item 1.01 question must be answered yes.
int rule_item_101_number(context& c) {
  if (c.on_form(120) && c.project.fRule15ga1Item != 1) c.record.required = 0;
  if (c.on_form(134) && c.project.qFiledItem101 != cover_yes) c.record.required = 0;
  return text_rule(c, c.project.sFileNumberItem101);
}
int rule_period_start(context& c) {
  if (c.on_form(120) && c.project.fRule15ga1Item != 1) c.record.required = 0;
  return text_rule(c, c.project.dPeriodStart);
}

int rule_13p1(context& c) {
  if (c.project.bRule13P1 == 0 && c.project.bRule13Q1 == 0)
    cover_write(c, VALIDATE_ERROR, cover_must_select, "Rule 13p1", "Rule 13q1", "or both ");
  return ENDED;
}
// This rule alone reports that neither item is selected, so the message is not given twice. The
// rule for Item 1.02 tests just its own conflict with an unset Rule 13p1.
int rule_13p1_item101(context& c) {
  const qvxedgar& p = c.project;
  if (p.bRule13P1 == 1 && p.bRule13P1Item101 != 1 && p.bRule13P1Item102 != 1)
    cover_write(c, VALIDATE_ERROR, cover_must_select, "Item 1.01", "Item 1.02", "or both ");
  if (p.bRule13P1 == 0 && p.bRule13P1Item101 == 1)
    cover_write(c, VALIDATE_ERROR, cover_not_when_set, c.record.label, "Rule 13p1");
  return ENDED;
}
int rule_13p1_item102(context& c) {
  if (c.project.bRule13P1 == 0 && c.project.bRule13P1Item102 == 1)
    cover_write(c, VALIDATE_ERROR, cover_not_when_set, c.record.label, "Rule 13p1");
  return ENDED;
}
// A period that belongs to an item check box.
int item_period(context& c, int item, const char* period, const char* item_name) {
  c.set_value(period);
  // A period filled in while its item is 0 gives the conflict message and ends the rule. An empty
  // period then goes on with the caller's required setting, and an item of 1 makes the period
  // required.
  if (item == 0 && period[0]) return cover_write(c, VALIDATE_ERROR, cover_not_when_set, c.record.label, item_name), ENDED;
  if (item == 1) c.record.required = 1;
  return FINAL_STEP;
}
int rule_13p1_period101(context& c) {
  return item_period(c, c.project.bRule13P1Item101, c.project.dRule13P1Item101, "Rule 13p1 Item 1.01");
}
int rule_13p1_period102(context& c) {
  return item_period(c, c.project.bRule13P1Item102, c.project.dRule13P1Item102, "Rule 13p1 Item 1.02");
}
// Reports the two opposite mismatches between the rule and its item. The rule flag cannot be 1 and
// 0 at once, so at most one message is written.
int rule_13q1_item201(context& c) {
  if (c.project.bRule13Q1 == 1 && c.project.bRule13Q1Item201 != 1)
    cover_write(c, VALIDATE_ERROR, "Field \"%s\" should also contain data when \"%s\" contains data.", c.record.label,
                "Rule 13q1");
  if (c.project.bRule13Q1 == 0 && c.project.bRule13Q1Item201 == 1)
    cover_write(c, VALIDATE_ERROR, cover_not_when_set, c.record.label, "Rule 13q1");
  return ENDED;
}
int rule_13q1_period201(context& c) {
  return item_period(c, c.project.bRule13Q1Item201, c.project.dRule13Q1Item201, "Rule 13q1 Item 2.01");
}
// Follows the pattern of item_period, but for an answer instead of a date, with -1 meaning not
// answered.
int rule_resource_extraction(context& c) {
  c.set_selection(c.project.qResourceExtIssuer);
  if (c.project.bRule13Q1Item201 == 0 && c.project.qResourceExtIssuer != -1)
    return cover_write(c, VALIDATE_ERROR, cover_not_when_set, c.record.label, "Rule 13q1 Item 2.01"), ENDED;
  if (c.project.bRule13Q1Item201 == 1) c.record.required = 1;
  return FINAL_STEP;
}

// On a form with field 52 or 150 the classes are checked when the SIC code is 6189 or, with field
// 52, when ITEM_601 is selected. A form with neither field always has them required and checked.
int rule_abs_asset_class(context& c) {
  const bool item6 = c.on_form(52) && item_selected(c, qvxedgar_fields::ITEM_601);
  if (!sic_6189(c) && !item6 && (c.on_form(52) || c.on_form(150))) return ENDED;
  c.record.required = 1;
  load_set(c, c.project.fABSAssetClassType);
  int result = c.check();
  return result ? result : ENDED;
}
int rule_abs_sub_asset_class(context& c) {
  if (!c.on_form(149)) return ENDED;
  // Sub-classes apply only if one of the chosen main classes is ASSET_RESECURITIZATION. The scan
  // stops at the first -1 and covers at most 17 slots.
  bool resecuritization = false;
  for (int i = 0; i < 17 && c.project.fABSAssetClassType[i] != -1; ++i)
    resecuritization = resecuritization || c.project.fABSAssetClassType[i] == qvxedgar_fields::ASSET_RESECURITIZATION;
  if (!resecuritization) return ENDED;
  c.record.required = 1;
  load_set(c, c.project.fABSSubAssetClassType);
  int result = c.check();
  return result ? result : ENDED;
}
// Any of four grounds makes the CIK required: SIC code 6189, ITEM_601, the form's own requirement
// for field 151, or a form with neither field 52 nor 149. With none of them the value is left
// unchecked.
int rule_sponsor_cik(context& c) {
  if (!(sic_6189(c) || item_selected(c, qvxedgar_fields::ITEM_601) || form_requires(c, 151) || (!c.on_form(52) && !c.on_form(149))))
    return ENDED;
  c.record.required = 1;
  return text_rule(c, c.project.sSponsorCIK);
}
int rule_start_period(context& c) { return text_rule(c, c.project.dStartPeriod); }
int rule_end_period(context& c) {
  c.set_value(c.project.dEndPeriod);
  // The dates are compared only when both are filled in and the subtraction succeeds. An end one
  // day before the start gives days = -1 and the message. FINAL_STEP follows in either case, so
  // the end date still gets its own value check.
  int days = 0;
  if (c.project.dStartPeriod[0] && c.project.dEndPeriod[0] &&
      date::subtract_dates(c.project.dEndPeriod, c.project.dStartPeriod, &days) >= 0 && days < 0) {
    char reason[128];
    std::snprintf(reason, sizeof reason, "must be after \"%s\".", "Start Period");
    cover_write(c, VALIDATE_ERROR, "Value for \"%s\" is invalid. \"%s\" %s", c.record.label, c.record.label, reason);
  }
  return FINAL_STEP;
}
int rule_successor(context& c) { return answer_rule(c, c.project.qSuccessor); }
int rule_successor_number(context& c) {
  c.set_value(c.project.sFileNumberSucc);
  // A yes makes the number required. Under any other answer a filled-in number is a conflict that
  // ends the rule, while an empty one goes on as optional.
  if (c.project.qSuccessor == cover_yes) {
    c.record.required = 1;
    return FINAL_STEP;
  }
  if (c.project.sFileNumberSucc[0])
    return cover_write(c, VALIDATE_ERROR, cover_not_when_set, c.record.label, "Successor Filing Flag"), ENDED;
  c.record.required = 0;
  return FINAL_STEP;
}
int rule_items2(context& c) {
  load_set(c, c.project.fItemType2);
  int result = c.check();
  return result ? result : ENDED;
}
int rule_calendar_year_end(context& c) { return text_rule(c, c.project.dCalendarYearEnd); }
int rule_description(context& c) { return text_rule(c, c.project.sDescription); }

// Shared by the four ABS-EE items. Unless bIsCombo is 1 they are optional, but the loaded value
// still goes on to the value check.
int absee_text(context& c, const char* text) {
  if (c.project.bIsCombo != 1) c.record.required = 0;
  return text_rule(c, text);
}
int rule_absee_start(context& c) { return absee_text(c, c.project.dABSEEStartPeriod); }
int rule_absee_end(context& c) { return absee_text(c, c.project.dABSEEEndPeriod); }
int rule_absee_number(context& c) { return absee_text(c, c.project.dABSEENum); }
int rule_absee_accession(context& c) { return absee_text(c, c.project.dABSEEAccession); }

int rule_absco_duty(context& c) {
  if (c.on_form(30)) c.record.required = 1;
  return each_entry(c, c.project.ABSCo, [&](const qvxedgar_filer_s& f) { c.set_selection(f.bDuty); });
}
int rule_absco_file_number(context& c) {
  if (!(c.form && c.form->ccfn == 1) || c.project.bConfirmCopy == 1) c.record.required = 1;
  return each_entry(c, c.project.ABSCo, [&](const qvxedgar_filer_s& f) { c.set_value(f.sNum); });
}
int rule_absco_ccc(context& c) {
  return each_entry(c, c.project.ABSCo, [&](const qvxedgar_filer_s& f) { c.set_value(f.sCCC); });
}
// Walks the list itself instead of using each_entry, because two cross-checks follow each value
// check. told limits the missing-CCC message to the first entry without one, while the look-up
// warning can come up for several entries. A severe result stops the walk with list_index still at
// the entry concerned.
int rule_absco_cik(context& c) {
  bool told = false;
  for (size_t i = 0; i < c.project.ABSCo.size(); ++i) {
    const qvxedgar_filer_s& e = c.project.ABSCo[i];
    c.record.list_index = static_cast<int32_t>(i);
    c.set_value(e.sCIK);
    int result = c.check();
    if (result) return result;
    if (c.on_form(169) && !e.sCCC[0] && !told) {
      told = true;
      cover_write(c, VALIDATE_ERROR, "Field \"%s\" should also contain data when \"%s\" contains data.",
                  "ABS-EE Coreg. CCC", c.record.label);
    }
    if (context_rules::is_bad_lookup_name(e.sName))
      cover_write(c, VALIDATE_WARNING,
                  "The %s CIK/CCC combination was invalid.  Verify combination. Note: this warning may also appear if "
                  "EDGAR is unavailable or filer lacks permission (delegation).",
                  "ABS-EE Coregistrant");
  }
  return ENDED;
}
int rule_absco_form_type(context& c) {
  return each_entry(c, c.project.ABSCo, [&](const qvxedgar_filer_s& f) { c.set_selection(f.fFormType); });
}
int rule_accession_numbers(context& c) {
  // each_entry would check nothing for an empty list, so an empty value is checked once and the
  // value check still gets to see the field.
  if (c.project.Access.empty()) {
    c.set_value("");
    int result = c.check();
    return result ? result : ENDED;
  }
  int result = each_entry(c, c.project.Access, [&](const qvxedgar_text_s& t) { c.set_value(t.text); });
  return context_rules::is_severe(result) ? result : ENDED;
}
int rule_new_registrant(context& c) { return answer_rule(c, c.project.qNewReg); }
int rule_general_instruction(context& c) { return answer_rule(c, c.project.qPurGI); }
int rule_eligible_fund(context& c) { return answer_rule(c, c.project.qEligibleFund); }
int rule_payment_year(context& c) { return text_rule(c, c.project.sPaymentYear); }
int rule_payment_year_end(context& c) { return text_rule(c, c.project.sPaymentFYE); }
int rule_insurance_substitution(context& c) { return answer_rule(c, c.project.qInsSub); }
int rule_category(context& c) { return text_rule(c, c.project.sSelectedCate); }

// Rows must stay in ascending field order for the binary search in find_rule. The numbers missing
// between 101 and 182, such as 108 or 159, stand in the two field lists that
// validate_context_rules consults first, so a row added for one of them would not be reached.
constexpr context_rules::rule_row cover_rule_rows[] = {
    {101, rule_serial_names},      {102, rule_sros},                  {103, rule_act},
    {104, rule_depositor_cik},     {105, rule_depositor_file_number}, {106, rule_depository},
    {107, rule_fee_table},         {109, rule_fiscal_year},           {112, rule_period},
    {113, rule_462b},              {115, rule_rule_433},              {117, rule_accession},
    {118, rule_asset_class},       {119, rule_15ga1},                 {120, rule_15ga1_item},
    {122, rule_15ga2_item},        {123, rule_registered},            {124, rule_issuer_cik},
    {125, rule_issuer_name},       {126, rule_issuer_has_number},     {127, rule_issuer_number},
    {128, rule_securitizer_cik},   {129, rule_securitizer_has_cik},   {130, rule_securitizer_has_number},
    {131, rule_securitizer_number}, {132, rule_underwriter_cik},      {134, rule_filed_item_101},
    {135, rule_item_101_number},   {139, rule_period_start},          {140, rule_13p1},
    {141, rule_13p1_item101},      {142, rule_13p1_period101},        {143, rule_13p1_item102},
    {144, rule_13p1_period102},    {146, rule_13q1_item201},          {147, rule_13q1_period201},
    {148, rule_resource_extraction}, {149, rule_abs_asset_class},     {150, rule_abs_sub_asset_class},
    {151, rule_sponsor_cik},       {152, rule_start_period},          {153, rule_end_period},
    {154, rule_successor},         {155, rule_successor_number},      {156, rule_items2},
    {157, rule_calendar_year_end}, {158, rule_description},           {163, rule_absee_start},
    {164, rule_absee_end},         {165, rule_absee_number},          {166, rule_absee_accession},
    {167, rule_absco_duty},        {168, rule_absco_file_number},     {169, rule_absco_ccc},
    {170, rule_absco_cik},         {171, rule_absco_form_type},       {174, rule_accession_numbers},
    {175, rule_new_registrant},    {176, rule_general_instruction},   {177, rule_eligible_fund},
    {179, rule_payment_year},      {180, rule_payment_year_end},      {181, rule_insurance_substitution},
    {182, rule_category},
};

}  // namespace

// The rows have static storage, so the returned pointer stays valid for the whole run.
context_rules::rule_table context_rules::cover_rules() { return {cover_rule_rows, std::size(cover_rule_rows)}; }
