// The common sections of the submission XML that several form families
// write: flags, SROs, items, notifications and filer blocks. A section
// writes its own tags in the namespace current on entry and its children
// in their own; the first failing write ends it.
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/submission/edgar_fields.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/submission/submission_xml.h"
#include "Modules/EDGAR/submission/submission_xml_section.h"

using submission_xml::code_list;
using submission_xml::section;
using submission_xml::with_namespace;

using qvxedgar_fields::FIELD_EMERGING;
using qvxedgar_fields::FIELD_EX_TRANSITION;

// Each of the five flags is written whether or not it is set: sf_data_element_tf gives "true" for
// 1 and "false" for anything else. A flag whose field is not on the form is dropped later by the
// filter in sf_data_element, which returns 0, so the loop simply goes on to the next one.
int qvxedgar::sf_flags_data(qvxedgar_save_data_s* save) const {
  return section(save, elo_tag::flags, elo_ns::com, [&] {
    const struct {
      uint32_t token;
      int32_t value;
    } flags[] = {{elo_tag::confirmingCopyFlag, bConfirmCopy},
                 {elo_tag::delayingAmendmentFlag, bDelayAmend},
                 {elo_tag::overrideInternetFlag, bOverrideInternet},
                 {elo_tag::returnCopyFlag, bRetCopy},
                 {elo_tag::serialFlag, bSerial}};
    for (const auto& flag : flags) {
      int result = sf_data_element_tf(save, flag.token, flag.value);
      if (result < 0) return result;
    }
    return 0;
  });
}

// There is no test for an empty list here, unlike the item sections below: when fSRO begins with
// -1 the container is still written, with nothing in it.
int qvxedgar::sf_sros_data(qvxedgar_save_data_s* save) const {
  return section(save, elo_tag::sros, elo_ns::com, [&] { return code_list(*this, save, elo_tag::sroId, fSRO); });
}

int qvxedgar::sf_items_data(qvxedgar_save_data_s* save) const {
  // code_list stops at the first -1, so looking at the first slot is enough to know the list is
  // empty. A list of 3, 7, -1, 5 writes two elements, for 3 and 7; the 5 is not reached.
  if (fItemIDs[0] == -1) return 0;
  return section(save, elo_tag::items, 0, [&] { return code_list(*this, save, elo_tag::item, fItemIDs); });
}

int qvxedgar::sf_items2_data(qvxedgar_save_data_s* save) const {
  // Same early return as for the items; without it an empty list would leave an itemsType2 start
  // and end tag with nothing between them.
  if (fItemType2[0] == -1) return 0;
  return section(save, elo_tag::itemsType2, 0, [&] { return code_list(*this, save, elo_tag::itemType2, fItemType2); });
}

int qvxedgar::sf_notifications_data(qvxedgar_save_data_s* save) const {
  if (Emails.empty()) return 0;
  return section(save, elo_tag::notifications, elo_ns::com, [&] {
    for (const qvxedgar_text_s& address : Emails) {
      // An entry whose text is empty still produces an element, an empty one, because
      // sf_data_element does not skip empty text.
      int result = sf_data_element(save, elo_tag::internetNotificationAddress, address.text);
      if (result < 0) return result;
    }
    return 0;
  });
}

// Section 16: the same addresses in that family's own elements, in the
// namespace current on entry.
int qvxedgar::sf_notifications_data_16(qvxedgar_save_data_s* save) const {
  if (Emails.empty()) return 0;
  return section(save, elo_tag::notificationAddresses, 0, [&] {
    for (const qvxedgar_text_s& address : Emails) {
      int result = sf_data_element(save, elo_tag::notificationEmailAddress, address.text);
      if (result < 0) return result;
    }
    return 0;
  });
}

// The short type texts of the investment type list ("N-1" to "OTHER");
// code 9 ("Not an Investment Company") only where `with_nine` asks for it.
void qvxedgar::sf_inv_company_text(int code, int with_nine, char* buffer, size_t size) {
  // Code 9 is looked up as -1 unless the caller passes a nonzero with_nine; sf_inv_company_data
  // passes 0.
  if (code == 9 && !with_nine) code = -1;
  // Precondition: find_code_list has to know investment_type, because its result is dereferenced
  // at once.
  edgar_strings::get(*edgar_strings::find_code_list(edgar_strings::investment_type), code, buffer, size);
}

// The type text is looked up once, before the form is chosen, and shared by the four layouts. They
// differ in when they write: INV_COMPANY_TEXT has no test of its own, the structured and flagged
// forms write nothing while fInvComp is -1, and the subject form also accepts a set flag without a
// type.
int qvxedgar::sf_inv_company_data(qvxedgar_save_data_s* save, inv_company_form form) const {
  char type[256] = "";
  sf_inv_company_text(fInvComp, 0, type, sizeof type);
  // The flag, only when set, then the type.
  auto flagged = [&] {
    // With bInvComp at 0 the result is 0, not an error, so the type element is still written on
    // its own.
    int result = bInvComp == 1 ? sf_data_element(save, elo_tag::isImCompany, "true") : 0;
    return result < 0 ? result : sf_data_element(save, elo_tag::invCompanyType, type);
  };
  switch (form) {
    case INV_COMPANY_TEXT:
      return sf_data_element(save, elo_tag::invCompany, type);
    case INV_COMPANY_STRUCTURED:
      if (fInvComp == -1) return 0;
      return section(save, elo_tag::invCompany, 0, [&] {
        // A zero flag takes the single investCompany element; any other value takes the nested
        // container with flag and type.
        if (!bInvComp) return sf_data_element(save, elo_tag::investCompany, type);
        return section(save, elo_tag::investmentCompany, 0, [&] {
          // The inner section was opened with 0, so its children would stay in the outer namespace
          // without this. The scope ends when the lambda returns, before section writes the end
          // tag, so investmentCompany closes in the namespace it was opened in.
          with_namespace common(save, elo_ns::com);
          int result = sf_data_element_tf(save, elo_tag::isImCompany, bInvComp);
          return result < 0 ? result : sf_data_element(save, elo_tag::invCompanyType, type);
        });
      });
    case INV_COMPANY_FLAGGED:
      if (fInvComp == -1) return 0;
      return section(save, elo_tag::invCompany, elo_ns::com, flagged);
    case INV_COMPANY_SUBJECT:
      // With type -1 and flag 1 the section is written; with type -1 and flag 0 it is left out.
      if (fInvComp == -1 && bInvComp != 1) return 0;
      return section(save, elo_tag::filerInvCompany, elo_ns::com, flagged);
  }
  // Reached only when form matches none of the four cases.
  return ERROR_PARAMETER;
}

// Every step runs only while result is not negative, so the first failure skips the rest and
// section then returns without the end tag. A relationship or form_type of -1 means there is none
// to write, and emerging 0 leaves out both growth company flags.
int qvxedgar::sf_filer_data(qvxedgar_save_data_s* save, const qvxedgar_filer_s& filer, int relationship,
                            int form_type, int emerging) const {
  const qvxedgar_man& forms = qvxedgar_man::instance();
  return section(save, elo_tag::filer, 0, [&] {
    int result = sf_data_element(save, elo_tag::filerId, filer.sCIK);
    if (result >= 0) result = sf_data_element(save, elo_tag::filerCcc, filer.sCCC);
    // The two file numbers are tested for text first, since an empty string would come out as an
    // empty element. CIK and CCC have no such test and are written even when blank.
    if (result >= 0 && filer.sNum[0]) result = sf_data_element(save, elo_tag::fileNumber, filer.sNum);
    if (result >= 0 && filer.siaNum[0]) result = sf_data_element(save, elo_tag::iaFileNumber, filer.siaNum);
    if (result >= 0 && form_type != -1) {
      char name[64] = "";
      forms.get_form_type(form_type, name, sizeof name);
      result = sf_data_element(save, elo_tag::filerFormType, name);
    }
    // The form is asked here as well as in sf_data_element, because that filter is bypassed when
    // write_all is set; this test holds in both modes.
    if (result >= 0 && emerging && forms.is_field_on_form_inc_hidden(fSubmissionType, FIELD_EMERGING))
      result = sf_data_element_tf(save, elo_tag::emergingGrowthCompanyFlag, filer.bEmerging);
    // The transition flag depends on the growth flag being 1: with bEmerging 0 and bExTransition
    // 1, only emergingGrowthCompanyFlag can appear, as "false".
    if (result >= 0 && emerging && filer.bEmerging == 1 &&
        forms.is_field_on_form_inc_hidden(fSubmissionType, FIELD_EX_TRANSITION))
      result = sf_data_element_tf(save, elo_tag::exTransitionPeriodFlag, filer.bExTransition);
    if (result >= 0 && filer.bDuty == 1) result = sf_data_element(save, elo_tag::dutyToFileReportsRemains, "true");
    if (result >= 0 && relationship != -1) result = sf_data_element(save, elo_tag::filerRelationship, relationship);
    // Name and SIC go out as comment-coded fields, not elements, so the field filter does not
    // apply to them.
    if (result >= 0) result = sf_comment_field(save, "Name", filer.sName);
    if (result >= 0) result = sf_comment_field(save, "SIC", filer.sSIC);
    return result;
  });
}

int qvxedgar::sf_coreg_data(qvxedgar_save_data_s* save) const {
  if (CoReg.empty()) return 0;
  return section(save, elo_tag::coregs, 0, [&] {
    for (const qvxedgar_filer_s& filer : CoReg) {
      // A co-registrant is written without a relationship (-1), with its own form type, and with
      // the growth company flags allowed.
      int result = sf_filer_data(save, filer, -1, filer.fFormType, 1);
      if (result < 0) return result;
    }
    return 0;
  });
}
