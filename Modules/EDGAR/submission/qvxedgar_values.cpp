// Small services of the project model: its form by name, the codes of coded
// submission XML elements both ways, the project-window page of each field,
// and the check that guards the confirming-copy option.
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_host.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"

namespace {

// Element tokens of the coded elements.
enum : unsigned long {
  tok_absAssetClass = 0x10000065,
  tok_absSubAssetClass = 0x1000006D,
  tok_acceleratedFilerStatus = 0x1000006F,
  tok_acquiringInvCompanyType = 0x10000074,
  tok_act = 0x10000076,
  tok_assetClassType = 0x10000077,
  tok_comboFormType = 0x10000080,
  tok_edgarSubmission = 0x1000009E,
  tok_eligibleFundFlag = 0x100000A0,
  tok_emergingGrowthCompanyFlag = 0x100000A1,
  tok_exTransitionPeriodFlag = 0x100000A3,
  tok_feeOfferingSecurityName = 0x100000A8,
  tok_feeOfferingTypeOfPayment = 0x100000AA,
  tok_feePaymentMethod = 0x100000AB,
  tok_feeTableIncludedFlag = 0x100000AD,
  tok_filedItem101 = 0x100000AF,
  tok_filerFormType = 0x100000B4,
  tok_filerNewRegistrantFlag = 0x100000B8,
  tok_filerRelationship = 0x100000B9,
  tok_insuranceSubstitutionFlag = 0x100000C4,
  tok_invCompanyType = 0x100000C7,
  tok_isRegistered = 0x100000CE,
  tok_issuingEntityHasFileNumber = 0x100000D4,
  tok_item = 0x100000D6,
  tok_itemSubmissionType = 0x100000D9,
  tok_itemType2 = 0x100000DA,
  tok_offsetFormType = 0x100000F2,
  tok_pursuantGeneralInstructionFlag = 0x100000F8,
  tok_resourceExtIssuer = 0x10000100,
  tok_rule15Ga1Item = 0x1000010D,
  tok_rule15Ga2Item = 0x1000010F,
  tok_securitizerHas025FileNumber = 0x10000124,
  tok_securitizerHasCik = 0x10000125,
  tok_shellCompanyFlag = 0x1000012E,
  tok_sroId = 0x10000131,
  tok_submissionType = 0x1000013B,
  tok_successorFilingFlag = 0x1000013E,
  tok_targetInvCompanyType = 0x10000143,
  tok_voluntaryFilerFlag = 0x1000014A,
  tok_wellKnownSeasonedIssuerFlag = 0x1000014B,
};

// Elements whose value is a plain code list, both ways.
struct list_element {
  // Searched by equality from the top, so the rows need no order, but a token must appear just
  // once: a second row for it would never be reached.
  unsigned long token;
  // Must be an id that find_code_list recognises, because both conversions dereference its result
  // without a null test.
  int first_id;
};
// One row here serves both directions, string_to_flag and flag_to_string. Both try this table
// before their own branches, so a token added here no longer reaches a special case further down.
constexpr list_element list_elements[] = {
    {tok_absAssetClass, edgar_strings::absasset_class},
    {tok_absSubAssetClass, edgar_strings::abssubasset_class},
    {tok_acceleratedFilerStatus, edgar_strings::accelerated_status},
    {tok_act, edgar_strings::act},
    {tok_feeOfferingSecurityName, edgar_strings::offering_security_type},
    {tok_feeOfferingTypeOfPayment, edgar_strings::offering_payment},
    {tok_feePaymentMethod, edgar_strings::fee_payment_method},
    {tok_filerRelationship, edgar_strings::filer_relation},
    {tok_item, edgar_strings::item},
    {tok_itemSubmissionType, edgar_strings::item_sub_type},
    {tok_offsetFormType, edgar_strings::offset_form},
    {tok_rule15Ga1Item, edgar_strings::rule_15ga1_item},
    {tok_rule15Ga2Item, edgar_strings::rule_15ga2_item},
    {tok_sroId, edgar_strings::sro},
};

// Null means the token is not a plain list, which sends the callers on to their special cases.
const list_element* find_list_element(unsigned long token) {
  for (const list_element& e : list_elements)
    if (e.token == token) return &e;
  return nullptr;
}

// These elements go through parse_quest_tf and get_question_tf. A token belongs in either this set
// or the yes/no set: both conversions test this one first, so it would win.
bool is_true_false_answer(unsigned long token) {
  switch (token) {
    case tok_eligibleFundFlag:
    case tok_filerNewRegistrantFlag:
    case tok_insuranceSubstitutionFlag:
    case tok_pursuantGeneralInstructionFlag:
    case tok_shellCompanyFlag:
    case tok_voluntaryFilerFlag:
    case tok_wellKnownSeasonedIssuerFlag:
      return true;
    default:
      return false;
  }
}

// Same codes as the true/false set (6 yes, 7 no, -1 open), but read and written through
// parse_quest and get_question.
bool is_yes_no_answer(unsigned long token) {
  switch (token) {
    case tok_emergingGrowthCompanyFlag:
    case tok_exTransitionPeriodFlag:
    case tok_feeTableIncludedFlag:
    case tok_filedItem101:
    case tok_isRegistered:
    case tok_issuingEntityHasFileNumber:
    case tok_resourceExtIssuer:
    case tok_securitizerHas025FileNumber:
    case tok_securitizerHasCik:
    case tok_successorFilingFlag:
      return true;
    default:
      return false;
  }
}

// The code of these elements is an index into the forms library, so it has meaning only against
// the library currently loaded.
bool is_form_element(unsigned long token) {
  return token == tok_comboFormType || token == tok_filerFormType || token == tok_submissionType;
}

constexpr int message_disabled = 6255;
constexpr int message_hold_shift = 6253;
constexpr int message_confirm_copy = 6254;

}  // namespace

// With no form selected, or an index outside the library, the buffer receives an empty text and
// the result is ERROR_EOD.
int qvxedgar::get_form_name(char* buffer, size_t size) const {
  const edgar_form_s* form = qvxedgar_man::instance().get_form(fSubmissionType);
  qvxedgar_text::copy(buffer, size, form ? form->name : "");
  return form ? 0 : ERROR_EOD;
}

// Returns 0 even for an unknown name. The lookup then stores -1, which shows up later as ERROR_EOD
// from get_form_name and as no tabs in field_to_page.
int qvxedgar::set_form_name(const char* name) {
  fSubmissionType = qvxedgar_man::instance().lookup_form_type(name);
  return 0;
}

int qvxedgar::string_to_flag(unsigned long token, const char* text) {
  if (const list_element* e = find_list_element(token))
    return edgar_strings::lookup(*edgar_strings::find_code_list(e->first_id), text);
  if (token == tok_assetClassType) return qvxedgar_man::lookup_asset_class(text);
  // All three company-type elements are read through one label list; they differ only when written
  // back.
  if (token == tok_invCompanyType || token == tok_acquiringInvCompanyType || token == tok_targetInvCompanyType)
    return qvxedgar_man::lookup_investment_type_lbl(text);
  if (is_form_element(token)) return qvxedgar_man::instance().lookup_form_type(text);
  if (is_true_false_answer(token)) return qvxedgar_man::parse_quest_tf(text);
  if (is_yes_no_answer(token)) return qvxedgar_man::parse_quest(text);
  return ERROR_EOD;
}

int qvxedgar::flag_to_string(unsigned long token, int code, char* buffer, size_t size) {
  // Emptied before the token is examined, so an unknown element leaves an empty text along with
  // ERROR_EOD.
  qvxedgar_text::copy(buffer, size, "");
  if (const list_element* e = find_list_element(token))
    return edgar_strings::get(*edgar_strings::find_code_list(e->first_id), code, buffer, size);
  switch (token) {
    case tok_assetClassType:
      return qvxedgar_man::get_asset_class(code, buffer, size);
    case tok_itemType2:
      return qvxedgar_man::get_item2(code, buffer, size);
    case tok_invCompanyType:
      return qvxedgar_man::get_investment_type_lbl(code, buffer, size, 0);
    // These two pass show_none as 1, where the plain company type above passes 0.
    case tok_acquiringInvCompanyType:
    case tok_targetInvCompanyType:
      return qvxedgar_man::get_investment_type_lbl(code, buffer, size, 1);
    // Takes a form index like the form elements below, but yields the form's description instead
    // of its name.
    case tok_edgarSubmission:
      return qvxedgar_man::instance().get_form_type_desc(code, buffer, size);
    default:
      break;
  }
  if (is_form_element(token)) return qvxedgar_man::instance().get_form_type(code, buffer, size);
  if (is_true_false_answer(token)) return qvxedgar_man::get_question_tf(code, buffer, size);
  if (is_yes_no_answer(token)) return qvxedgar_man::get_question(code, buffer, size);
  return ERROR_EOD;
}

// Page numbers are not simply tab bit positions. N to FF (bits 1 to 9) and SA to SC (bits 11 to
// 13) do match, but C is bit 10 on page 14 and AC is bit 14 on page 15.
int qvxedgar::field_to_page(int field, int* page) const {
  if (page) *page = -1;
  if (field < 0 || field > 184) return ERROR_EOD;
  const edgar_form_s* form = qvxedgar_man::instance().get_form(fSubmissionType);
  // Without a form there are no tabs, so each field that depends on a tab fails while page 0
  // fields still succeed.
  uint32_t t = form ? form->tabs : 0;
  auto has = [t](uint32_t bit) { return (t & bit) != 0; };
  auto in = [field](int low, int high) { return field >= low && field <= high; };
  // Page 0 is the fallback for a field no branch below names, such as 5, 20 or 101, whatever tabs
  // the form has.
  int result = 0;
  if (in(0, 4)) {
    result = has(edgar_tabs::R) ? 2 : -1;
  } else if (in(12, 19)) {
    result = has(edgar_tabs::C) ? 14 : -1;
  } else if (in(21, 25) || field == 47 || in(53, 57) || field == 71 || field == 73 || in(134, 155) ||
             in(157, 159)) {
    // These fields have no page on any form.
    result = -1;
  } else if (field == 26 || field == 28 || field == 68 || field == 69) {
    // Fields shared by the fee tabs go to the first one present, in the order FA to FF. Tabs
    // 0x0240 (FC and FF) give page 6.
    result = has(edgar_tabs::FA)   ? 4
             : has(edgar_tabs::FB) ? 5
             : has(edgar_tabs::FC) ? 6
             : has(edgar_tabs::FD) ? 7
             : has(edgar_tabs::FE) ? 8
             : has(edgar_tabs::FF) ? 9
                                   : -1;
  } else if (field == 27) {
    result = has(edgar_tabs::FD) ? 7 : -1;
  } else if (field == 43 || field == 49) {
    result = has(edgar_tabs::N) ? 1 : -1;
  } else if (in(58, 62)) {
    // FA, FD and FF don't count here: a form with FD and FE gives page 8, and one with only FD
    // gives none.
    result = has(edgar_tabs::FB) ? 5 : has(edgar_tabs::FC) ? 6 : has(edgar_tabs::FE) ? 8 : -1;
  } else if (in(63, 67)) {
    result = has(edgar_tabs::O) ? 3 : -1;
  } else if (field == 72 || field == 74 || field == 78 || field == 79) {
    // FF is preferred over FA, the reverse of the shared fee fields: on a form with both, field 72
    // is on page 9 but field 26 on page 4.
    result = has(edgar_tabs::FF) ? 9 : has(edgar_tabs::FA) ? 4 : -1;
  } else if (in(75, 77) || in(178, 180)) {
    result = has(edgar_tabs::FF) ? 9 : -1;
  } else if (in(80, 83)) {
    result = has(edgar_tabs::SB) ? 12 : -1;
  } else if (in(84, 93)) {
    result = has(edgar_tabs::SC) ? 13 : -1;
  } else if (in(94, 100)) {
    result = has(edgar_tabs::SA) ? 11 : -1;
  } else if (in(167, 173)) {
    result = has(edgar_tabs::AC) ? 15 : -1;
  }
  // *page still holds the -1 set on entry. A null page is allowed for callers that only need to
  // know whether the field has a page.
  if (result < 0) return ERROR_EOD;
  if (page) *page = result;
  return 0;
}

// Returns 6 to go ahead and 7 to refuse, after showing one message on each path. The setting is
// tested first, so holding Shift cannot override it; a missing setting reads as 0 and leaves the
// option available.
int qvxedgar::confirm_copy_warning() {
  const qvxedgar_host_s& host = qvxedgar_model_host();
  if (host.get_int_setting("Disable Confirming Copy", 0) == 1) {
    host.inform(message_disabled);
    return 7;
  }
  // Any answer other than 6 becomes 7, so callers see just these two values.
  if (host.is_shift_down()) return host.ask_yes_no(message_confirm_copy) == 6 ? 6 : 7;
  host.inform(message_hold_shift);
  return 7;
}
