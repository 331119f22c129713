// The section readers: each walks one section element of the submission
// XML and fills the model and its lists. Series and classes have their
// own file (series_readers.cpp), documents theirs (embedded_documents.cpp).
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/project_reader.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"

namespace {

using namespace load_detail;
namespace tag = elo_tag;

// These texts go to the load log as they stand. The limits named in the first three are plain
// text, while sr_code_set takes the real limit from the length of the array it is given, so a
// change to an array's size needs a change to its text too.
constexpr char MSG_TOO_MANY_ASSETS[] = "Too many ABS Assets (max 17)";
constexpr char MSG_TOO_MANY_SUB_ASSETS[] = "Too many ABS Sub Assets (max 16)";
constexpr char MSG_TOO_MANY_SROS[] = "Too many SRO IDs (max 13)";
constexpr char MSG_EXCEEDS_LIMIT[] = "data exceeds limit";
// Logged as an advisory through load_log_advisory; the other texts here are logged as errors.
constexpr char MSG_FEE_METHOD[] = "field no longer accepted by EDGAR. Value ignored.";
constexpr char MSG_OCCURANCES[] = "too many occurances";
constexpr char MSG_PRECEDED[] = "preceeded period";

// A code set with a fixed number of slots, ended by -1 when not full.
// Each non-empty value of `child` looked up in `first_id`; past the last
// slot `overflow` is logged once and the rest of the section skipped (an
// empty `overflow` logs "data exceeds limit" and drops the rest).
template <size_t N>
int sr_code_set(qvxedgar_load_data_s* ld, uint32_t section, uint32_t child, int first_id, int32_t (&codes)[N],
                const char* overflow, const char* text_message, bool skip_on_overflow) {
  // Counting starts behind the codes already in the array, so a second section of the same kind
  // adds to the first instead of replacing it. With N = 3 and {5, -1, -1} count starts at 1; with
  // no -1 in the array it starts at N and the first child already overflows. Free slots therefore
  // have to hold -1 before the first call.
  size_t count = 0;
  while (count < N && codes[count] != -1) ++count;
  // Lives across the steps of the walk, so a section with five values too many logs one error and
  // not five.
  bool logged = false;
  const int result = walk(ld, section, text_message, [&](uint32_t t) -> int {
    if (t != child) return STEP_UNKNOWN;
    // Tested before the value is read, so the store into codes[count] below runs only with count <
    // N.
    if (count >= N) {
      // skip_on_overflow alone picks the mode, whatever the message text is: true logs once, skips
      // to the end of the section and ends the reader; false keeps walking and drops each further
      // value.
      if (skip_on_overflow) {
        qvxedgar::load_log_error(ld, overflow);
        skip_to_end(ld, section);
        return STEP_END_READER;
      }
      char text[LOAD_TEXT_SIZE];
      // The text is dropped, but reading it still lets a read failure reach the walk.
      const int read = read_value(ld, text);
      if (!logged) qvxedgar::load_log_error(ld, t, overflow);
      logged = true;
      // An empty element is no failure here, so its result is turned into 0; other results pass
      // through unchanged.
      return read == LOAD_EMPTY_ELEMENT ? 0 : read;
    }
    // -1 means both "nothing found" and "end of the set", so it must not be stored: a -1 in the
    // middle would hide the codes after it from the counting loop above. Equal codes are not
    // filtered and take one slot each.
    int32_t code = -1;
    const int read = read_code(ld, first_id, &code, INVALID_VALUE);
    if (code != -1) codes[count++] = code;
    return read == LOAD_EMPTY_ELEMENT ? 0 : read;
  }, pass_comment);
  // A full array carries no end mark, so a loop over it has to stop at N as well as at -1. The
  // mark is also written after a failed walk, which leaves the codes taken so far properly ended.
  if (count < N) codes[count] = -1;
  return result;
}

// Makes room for one more entry of a list; ERROR_MEMORY when it cannot.
template <typename T>
int sr_room(std::vector<T>& list) {
  // Turns the exception of a failed reserve into a result code, the only kind of failure the
  // readers pass on.
  try {
    // Growth comes one entry early, so the caller's push_back finds a free slot and does not
    // allocate outside this try. A list without storage reserves 16; at 15 entries of 16 the test
    // 15 + 1 >= 16 holds and 32 are reserved. Doubling keeps the cost of many appends low.
    if (list.size() + 1 >= list.capacity()) list.reserve(list.capacity() < 8 ? 16 : list.capacity() * 2);
  } catch (...) {
    return ERROR_MEMORY;
  }
  return 0;
}

}  // namespace

// Overflow ends the section here: the first class too many is logged and the rest is not read. The
// sub asset and SRO readers below pass the same mode.
int qvxedgar::load_absasset_data(qvxedgar_load_data_s* ld) {
  return sr_code_set(ld, tag::absAssetClasses, tag::absAssetClass, edgar_strings::absasset_class, fABSAssetClassType,
                     MSG_TOO_MANY_ASSETS, EXTRANEOUS_WITH_IN, true);
}

int qvxedgar::load_abssubasset_data(qvxedgar_load_data_s* ld) {
  return sr_code_set(ld, tag::absSubAssetClasses, tag::absSubAssetClass, edgar_strings::abssubasset_class,
                     fABSSubAssetClassType, MSG_TOO_MANY_SUB_ASSETS, EXTRANEOUS_WITH_IN, true);
}

int qvxedgar::load_sros_data(qvxedgar_load_data_s* ld) {
  return sr_code_set(ld, tag::sros, tag::sroId, edgar_strings::sro, fSRO, MSG_TOO_MANY_SROS, EXTRANEOUS, true);
}

// Items past the last slot are dropped one by one under a single error, so the section is walked
// to its end, unlike the asset and SRO sets.
int qvxedgar::load_items_data(qvxedgar_load_data_s* ld) {
  return sr_code_set(ld, tag::items, tag::item, edgar_strings::item, fItemIDs, MSG_EXCEEDS_LIMIT, EXTRANEOUS, false);
}

// Has its own array and its own code list, so the two kinds of items do not use up each other's
// slots.
int qvxedgar::load_items2_data(qvxedgar_load_data_s* ld) {
  return sr_code_set(ld, tag::itemsType2, tag::itemType2, edgar_strings::item2, fItemType2, MSG_EXCEEDS_LIMIT,
                     EXTRANEOUS, false);
}

// The texts go straight into fields of the model, while the nested filers go through
// load_absee_coregs_data into the ABSCo list.
int qvxedgar::load_absee_data(qvxedgar_load_data_s* ld) {
  return walk(ld, tag::abseeElements, EXTRANEOUS_WITH_IN, [&](uint32_t t) -> int {
    switch (t) {
      case tag::abseeAccessionNumber: return read_text(ld, dABSEEAccession);
      case tag::abseeEndPeriod: return read_text(ld, dABSEEEndPeriod);
      case tag::abseeFileNumber: return read_text(ld, dABSEENum);
      case tag::abseeStartPeriod: return read_text(ld, dABSEEStartPeriod);
      case tag::abseeCoregs:
        // The nested reader starts a walk of its own, so it is entered only for an element that
        // has content.
        if (is_empty_element(ld)) return 0;
        load_absee_coregs_data(ld);  // its result is not looked at
        return 0;
      default: return STEP_UNKNOWN;
    }
  }, pass_comment);
}

// Each filer is read into a local record and appended to ABSCo only when load_filer_data succeeds,
// so a filer that broke off halfway does not appear in the list.
int qvxedgar::load_absee_coregs_data(qvxedgar_load_data_s* ld) {
  return walk(ld, tag::abseeCoregs, EXTRANEOUS, [&](uint32_t t) -> int {
    if (t != tag::filer) return STEP_UNKNOWN;
    if (is_empty_element(ld)) return 0;
    // Room is made before the filer is read, so a lack of memory shows up before any of its
    // elements are used, and the push_back below needs no new storage.
    if (const int room = sr_room(ABSCo); room < 0) return room;
    qvxedgar_filer_s filer = new_filer();
    const int result = load_filer_data(ld, &filer);
    if (result >= 0) ABSCo.push_back(filer);
    return result;
  }, pass_comment);
}

// Takes the same steps as load_absee_coregs_data but appends to CoReg, so a change to how a filer
// is taken over belongs in both.
int qvxedgar::load_coregs_data(qvxedgar_load_data_s* ld) {
  return walk(ld, tag::coregs, EXTRANEOUS, [&](uint32_t t) -> int {
    if (t != tag::filer) return STEP_UNKNOWN;
    if (is_empty_element(ld)) return 0;
    if (const int room = sr_room(CoReg); room < 0) return room;
    // new_filer supplies the start values, which stand for every element the XML leaves out.
    qvxedgar_filer_s filer = new_filer();
    const int result = load_filer_data(ld, &filer);
    if (result >= 0) CoReg.push_back(filer);
    return result;
  }, pass_comment);
}

// Takes up to two form types, oFiler.fFormType first and fFormType2 second, with -1 marking a free
// slot. A form type set before this section already holds the first slot, so only one combo type
// then fits and the next is logged as out of context.
int qvxedgar::load_combo_data(qvxedgar_load_data_s* ld) {
  return walk(ld, tag::comboFormTypes, EXTRANEOUS, [&](uint32_t t) -> int {
    if (t != tag::comboFormType) return STEP_UNKNOWN;
    char text[LOAD_TEXT_SIZE];
    const int read = read_value(ld, text);
    if (read < 0) return read == LOAD_EMPTY_ELEMENT ? 0 : read;
    // An element without text must not use up a slot, so it leaves before the lookup.
    if (!text[0]) return 0;
    const int form = qvxedgar_man::instance().lookup_form_type(text);
    if (oFiler.fFormType == -1) oFiler.fFormType = form;
    else if (oFiler.fFormType2 == -1) oFiler.fFormType2 = form;
    else load_log_error(ld, t, OUT_OF_CONTEXT);
    return 0;
  }, pass_comment);
}

// The caller names the section, so one reader serves contact blocks under different element names.
// Old and new child names share their fields: phoneNumber and contactPhoneNumber both end in
// sConPhone.
int qvxedgar::load_contact_data(qvxedgar_load_data_s* ld, uint32_t section) {
  return walk(ld, section, EXTRANEOUS, [&](uint32_t t) -> int {
    // The value readings' results are not looked at here.
    switch (t) {
      case tag::name: read_text(ld, sConName); return 0;
      case tag::phoneNumber: read_text(ld, sConPhone); return 0;
      default: break;
    }
    // These names are matched as text, and only after the switch on the tag value has found
    // nothing. The comparison is exact, including case.
    const std::string name = local_name(ld);
    if (name == "contactName") read_text(ld, sConName);
    else if (name == "contactPhoneNumber") read_text(ld, sConPhone);
    else if (name == "contactEmailAddress") read_text(ld, sConEmail);
    else return STEP_UNKNOWN;
    return 0;
  }, pass_comment);
}

// Both steps report 0 whatever the reading gave, so a value that cannot be read does not by itself
// end the section. load_rule15ga2_data calls this for its nested depositor.
int qvxedgar::load_depositor_data(qvxedgar_load_data_s* ld) {
  return walk(ld, tag::depositor, EXTRANEOUS, [&](uint32_t t) -> int {
    switch (t) {
      case tag::depositorFileNumber: read_text(ld, sDepNum); return 0;
      case tag::depositorId: read_text(ld, sDepCIK); return 0;
      default: return STEP_UNKNOWN;
    }
  }, pass_comment);
}

// Sorts the fee section into its parts: offerings and offsets become list entries, one per
// element, while the fee itself and the sales shares go to readers that write to the model
// directly.
int qvxedgar::load_fee_data(qvxedgar_load_data_s* ld) {
  return walk(ld, tag::edgarFee, EXTRANEOUS, [&](uint32_t t) -> int {
    // Passing over the empty ones also keeps blank entries out of Offers and Offsets. An empty
    // element of another name still goes on to the switch and comes out as STEP_UNKNOWN.
    if (is_empty_element(ld) && (t == tag::submissionFee || t == tag::submissionOffering ||
                                 t == tag::submissionOffset || t == tag::submissionSalesShares))
      return 0;
    switch (t) {
      case tag::submissionFee: return load_fee_sub_data(ld);
      case tag::submissionOffering: {
        if (const int room = sr_room(Offers); room < 0) return room;
        // The record stays local until its reader succeeds, so a failed offering leaves Offers
        // unchanged. The offset case below follows the same order: room, record, read, append.
        qvxedgar_offer_s offer = new_offer();
        const int result = load_fee_sub_offer_data(ld, &offer);
        if (result >= 0) Offers.push_back(offer);
        return result;
      }
      case tag::submissionOffset: {
        if (const int room = sr_room(Offsets); room < 0) return room;
        qvxedgar_fee_off_s offset = new_fee_offset();
        const int result = load_fee_sub_offset_data(ld, &offset);
        if (result >= 0) Offsets.push_back(offset);
        return result;
      }
      case tag::submissionSalesShares: return load_fee_sub_sales_data(ld);
      default: return STEP_UNKNOWN;
    }
  }, pass_comment);
}

// There is one set of fee fields in the model, so a repeated submissionFee writes to the same
// fields and makes no second entry.
int qvxedgar::load_fee_sub_data(qvxedgar_load_data_s* ld) {
  return walk(ld, tag::submissionFee, EXTRANEOUS, [&](uint32_t t) -> int {
    switch (t) {
      case tag::feeAmount: return read_text(ld, sFeeAmount);
      case tag::feeBasis: return read_text(ld, sFeeBasis);
      case tag::feePaymentMethod: {
        char text[LOAD_TEXT_SIZE];
        const int read = read_value(ld, text);
        // The value is read only to find out whether there was one. It is stored nowhere, and an
        // element without text gives no advisory.
        if (read >= 0 && text[0]) load_log_advisory(ld, MSG_FEE_METHOD);
        return read == LOAD_EMPTY_ELEMENT ? 0 : read;
      }
      case tag::feePayorInformation: return is_empty_element(ld) ? 0 : load_fee_payor_data(ld);
      default: return STEP_UNKNOWN;
    }
  }, pass_comment);
}

// The record belongs to the caller, who appends it on success. Fields whose element is absent keep
// what new_offer put there.
int qvxedgar::load_fee_sub_offer_data(qvxedgar_load_data_s* ld, qvxedgar_offer_s* offer) {
  return walk(ld, tag::submissionOffering, EXTRANEOUS, [&](uint32_t t) -> int {
    switch (t) {
      case tag::feeOfferingAggregatePrice: return read_text(ld, offer->sPrice);
      case tag::feeOfferingAmountPerShare: return read_text(ld, offer->sAmntPerShare);
      case tag::feeOfferingSecurityName: return read_text(ld, offer->sSecName);
      case tag::feeOfferingShares: return read_text(ld, offer->sOffering);
      case tag::feeOfferingTypeOfPayment:
        // The only value of an offering kept as a code from a list; the others stay texts as read.
        return read_code(ld, edgar_strings::offering_payment, &offer->fTypePayment, INVALID_VALUE);
      default: return STEP_UNKNOWN;
    }
  }, pass_comment);
}

// The filing date is stored as text like the amount and the numbers; only the form type becomes a
// code, taken from the offset_form list.
int qvxedgar::load_fee_sub_offset_data(qvxedgar_load_data_s* ld, qvxedgar_fee_off_s* offset) {
  return walk(ld, tag::submissionOffset, EXTRANEOUS, [&](uint32_t t) -> int {
    switch (t) {
      case tag::offsetAmount: return read_text(ld, offset->sAmount);
      case tag::offsetCik: return read_text(ld, offset->sCIK);
      case tag::offsetFileNumber: return read_text(ld, offset->sFileNum);
      case tag::offsetFilingDate: return read_text(ld, offset->dDate);
      case tag::offsetFormType: return read_code(ld, edgar_strings::offset_form, &offset->fFormType, INVALID_VALUE);
      default: return STEP_UNKNOWN;
    }
  }, pass_comment);
}

// This form reads the section itself, and the overload with a shares record reads one
// salesSharesInformation inside it. Payment year, year end and the two flags exist once in the
// model, while Shares gets an entry per information element.
int qvxedgar::load_fee_sub_sales_data(qvxedgar_load_data_s* ld) {
  return walk(ld, tag::submissionSalesShares, EXTRANEOUS, [&](uint32_t t) -> int {
    switch (t) {
      case tag::salesSharesFiscalYearEnd: return read_text(ld, sPaymentFYE);
      case tag::salesSharesPaymentYear: return read_text(ld, sPaymentYear);
      case tag::salesSharesItemizeFlag: return read_flag(ld, &bSharesItemized);
      case tag::salesSharesLastFilingFlag: return read_flag(ld, &bLastFiling);
      case tag::salesSharesInformation: {
        if (is_empty_element(ld)) return 0;
        if (const int room = sr_room(Shares); room < 0) return room;
        // The empty braces give every field a defined start value, so an amount missing from the
        // XML does not show up as leftover memory.
        qvxedgar_shares_s shares{};
        const int result = load_fee_sub_sales_data(ld, &shares);
        if (result >= 0) Shares.push_back(shares);
        return result;
      }
      default: return STEP_UNKNOWN;
    }
  }, pass_comment);
}

// Amounts are kept as text; nothing is converted, added up or compared with the fee at this point.
int qvxedgar::load_fee_sub_sales_data(qvxedgar_load_data_s* ld, qvxedgar_shares_s* shares) {
  return walk(ld, tag::salesSharesInformation, EXTRANEOUS, [&](uint32_t t) -> int {
    switch (t) {
      case tag::saleSharesSeriesOrClassId: return read_text(ld, shares->sSeries);
      case tag::salesSharesSalesProceeds: return read_text(ld, shares->sSalesProceeds);
      case tag::salesSharesRedeemedValue: return read_text(ld, shares->sRedeemedVal);
      case tag::salesSharesRedeemedValueCurrent: return read_text(ld, shares->sRedeemedValCur);
      case tag::salesSharesRedeemedValuePrior: return read_text(ld, shares->sRedeemedValPri);
      case tag::salesSharesRedeemedValueCredit: return read_text(ld, shares->sRedeemedValCrd);
      case tag::salesSharesNetValue: return read_text(ld, shares->sNetValue);
      case tag::salesSharesFeeAmount: return read_text(ld, shares->sFeeAmount);
      default: return STEP_UNKNOWN;
    }
  }, pass_comment);
}

// The payor's id and CCC come from elements, but the name comes only from an XML comment, which
// the second lambda picks up.
int qvxedgar::load_fee_payor_data(qvxedgar_load_data_s* ld) {
  return walk(ld, tag::feePayorInformation, EXTRANEOUS, [&](uint32_t t) -> int {
    switch (t) {
      case tag::filerId: return read_text(ld, sPayorCIK);
      case tag::filerCcc: return read_text(ld, sPayorCCC);
      default: return STEP_UNKNOWN;
    }
  }, [&]() -> int {
    std::string id, value;
    // A comment that is no data field falls into two cases: a coded field is passed over with
    // STEP_DONE, and any other comment gives STEP_END_READER. The filer, module segment and series
    // readers decide in the same way, so a change here belongs there too.
    if (!data_field(ld, &id, &value)) return is_coded_field(ld) ? STEP_DONE : STEP_END_READER;
    // An id other than "Name" is ignored without an error.
    if (id == "Name") take_comment_value(ld, sPayorName, sizeof sPayorName, value);
    return STEP_DONE;
  });
}

// Fills a record owned by the caller and does not touch a list itself. The CoReg and ABSCo readers
// both use it, so a new field here reaches both lists.
int qvxedgar::load_filer_data(qvxedgar_load_data_s* ld, qvxedgar_filer_s* filer) {
  return walk(ld, tag::filer, EXTRANEOUS, [&](uint32_t t) -> int {
    switch (t) {
      // The value readings' results are not looked at here.
      case tag::filerId: read_text(ld, filer->sCIK); return 0;
      case tag::filerCcc: read_text(ld, filer->sCCC); return 0;
      case tag::fileNumber: read_text(ld, filer->sNum); return 0;
      case tag::iaFileNumber: read_text(ld, filer->siaNum); return 0;
      case tag::filerFormType: {
        char text[LOAD_TEXT_SIZE];
        const int read = read_value(ld, text);
        // Three cases leave here with the form type untouched: a failed read, which is passed on,
        // an empty element, which gives 0, and an element whose text is empty.
        if (read < 0 || !text[0]) return read == LOAD_EMPTY_ELEMENT ? 0 : read;
        const int form = qvxedgar_man::instance().lookup_form_type(text);
        // Text the lookup does not know is logged, and the record keeps its earlier form type. The
        // step still returns 0, so the rest of the filer is read.
        if (form >= 0) filer->fFormType = form;
        else load_log_error(ld, t, INVALID_VALUE);
        return 0;
      }
      case tag::dutyToFileReportsRemains: return read_flag(ld, &filer->bDuty);
      case tag::emergingGrowthCompanyFlag: return read_flag(ld, &filer->bEmerging);
      case tag::exTransitionPeriodFlag: return read_flag(ld, &filer->bExTransition);
      // Goes to fRelation of the model and not into the filer record, so the filers read through
      // here share this one field.
      case tag::filerRelationship: return read_code(ld, edgar_strings::filer_relation, &fRelation, INVALID_VALUE);
      default: return STEP_UNKNOWN;
    }
  }, [&]() -> int {
    std::string ccc;
    // Tried before data_field, because a comment taken as an encrypted CCC is finished with and
    // must not be looked at as a named field. It fills the same sCCC as the filerCcc element.
    if (encrypted_ccc(ld, &ccc)) {
      take_comment_value(ld, filer->sCCC, sizeof filer->sCCC, ccc);
      return STEP_DONE;
    }
    std::string id, value;
    if (!data_field(ld, &id, &value)) return is_coded_field(ld) ? STEP_DONE : STEP_END_READER;
    // Name and SIC reach the record only through comments; no element above fills them.
    if (id == "Name") take_comment_value(ld, filer->sName, sizeof filer->sName, value);
    else if (id == "SIC") take_comment_value(ld, filer->sSIC, sizeof filer->sSIC, value);
    return STEP_DONE;
  });
}

int qvxedgar::load_fiscal_data(qvxedgar_load_data_s* ld) {
  // Belongs to one call, so each fiscalYear section starts again with its first value allowed.
  bool first = true;
  return walk(ld, tag::fiscalYear, EXTRANEOUS, [&](uint32_t t) -> int {
    if (t != tag::fiscalYearEnd) return STEP_UNKNOWN;
    // A later fiscalYearEnd is read, logged and dropped, so it cannot replace the date already
    // taken.
    if (!first) {
      char text[LOAD_TEXT_SIZE];
      const int read = read_value(ld, text);
      load_log_error(ld, t, OUT_OF_CONTEXT);
      return read == LOAD_EMPTY_ELEMENT ? 0 : read;
    }
    // Cleared before the read, so the first element uses up the turn whether or not it holds a
    // value.
    first = false;
    return read_text(ld, dFiscalYear);
  }, pass_comment);
}

// Each flag has its own field in the model, so the order of the elements does not matter. The
// caller says which section element encloses them.
int qvxedgar::load_flags_data(qvxedgar_load_data_s* ld, uint32_t section) {
  return walk(ld, section, EXTRANEOUS, [&](uint32_t t) -> int {
    switch (t) {
      case tag::confirmingCopyFlag: return read_flag(ld, &bConfirmCopy);
      case tag::delayingAmendmentFlag: return read_flag(ld, &bDelayAmend);
      case tag::overrideInternetFlag: return read_flag(ld, &bOverrideInternet);
      case tag::returnCopyFlag: return read_flag(ld, &bRetCopy);
      case tag::serialFlag: return read_flag(ld, &bSerial);
      default: break;
    }
    // Matched by its name as text, once the switch has found no tag value for it.
    if (local_name(ld) == "insuranceProductFlag") return read_flag(ld, &bInsPrd);
    return STEP_UNKNOWN;
  }, pass_comment);
}

// The type can stand directly in investCompany or inside a nested investmentCompany section; both
// ways write to fInvComp.
int qvxedgar::load_invcompany_data(qvxedgar_load_data_s* ld) {
  return walk(ld, tag::invCompany, EXTRANEOUS, [&](uint32_t t) -> int {
    switch (t) {
      case tag::investCompany: return read_code(ld, edgar_strings::investment_type, &fInvComp, INVALID_TEXT);
      case tag::investmentCompany:
        return is_empty_element(ld) ? 0 : load_investmentcompany_data(ld, tag::investmentCompany);
      default: return STEP_UNKNOWN;
    }
  }, pass_comment);
}

// load_subcompany_data uses this for filerInvCompany too, so both sections share fInvComp and
// bInvComp. The last argument of walk depends on the section: investmentCompany or filerInvCompany
// gives invCompany, and invCompany itself gives 0, as it has no second end to watch for.
int qvxedgar::load_investmentcompany_data(qvxedgar_load_data_s* ld, uint32_t section) {
  // The reader also ends at the end of an enclosing invCompany.
  return walk(ld, section, EXTRANEOUS, [&](uint32_t t) -> int {
    switch (t) {
      case tag::invCompanyType: return read_code(ld, edgar_strings::investment_type, &fInvComp, INVALID_TEXT);
      case tag::isImCompany: return read_flag(ld, &bInvComp);
      default: return STEP_UNKNOWN;
    }
  }, pass_comment, section == tag::invCompany ? 0u : uint32_t(tag::invCompany));
}

// Yes/no answers such as qIssEntHasNum go through read_yn, while flags such as bInvComp go through
// read_flag. The answer and the file number are stored independently and not checked against each
// other.
int qvxedgar::load_issuer_data(qvxedgar_load_data_s* ld) {
  return walk(ld, tag::issuer, EXTRANEOUS, [&](uint32_t t) -> int {
    switch (t) {
      case tag::issuingEntityCik: return read_text(ld, sIssEntCIK);
      case tag::issuingEntityName: return read_text(ld, sIssEntName);
      case tag::issuingEntityHasFileNumber: return read_yn(ld, &qIssEntHasNum);
      case tag::issuingEntityFileNumber: return read_text(ld, sIssEntNum);
      default: return STEP_UNKNOWN;
    }
  }, pass_comment);
}

// This form builds the Mods list; the overload below reads one moduleSegment into the entry it is
// given. An empty moduleSegment adds no entry.
int qvxedgar::load_modseg_data(qvxedgar_load_data_s* ld) {
  return walk(ld, tag::moduleSegments, EXTRANEOUS, [&](uint32_t t) -> int {
    if (t != tag::moduleSegment) return STEP_UNKNOWN;
    if (is_empty_element(ld)) return 0;
    if (const int room = sr_room(Mods); room < 0) return room;
    qvxedgar_mod_ref_s entry{};
    const int result = load_modseg_data(ld, &entry);
    if (result >= 0) Mods.push_back(entry);
    return result;
  }, pass_comment);
}

// An entry has two names from two sources: sName from the nickName element and sLongName from the
// "Name" field of a comment.
int qvxedgar::load_modseg_data(qvxedgar_load_data_s* ld, qvxedgar_mod_ref_s* entry) {
  return walk(ld, tag::moduleSegment, EXTRANEOUS, [&](uint32_t t) -> int {
    switch (t) {
      case tag::ccc: return read_text(ld, entry->sCCC);
      case tag::cik: return read_text(ld, entry->sCIK);
      case tag::documentType: return read_text(ld, entry->sType);
      case tag::nickName: return read_text(ld, entry->sName);
      case tag::modOrSegFlag: {
        char text[LOAD_TEXT_SIZE];
        const int read = read_value(ld, text);
        // Only the exact text "M" marks a module. Other text, "m" included, leaves bModule as the
        // caller set it up, and no error is logged.
        if (read >= 0 && std::strcmp(text, "M") == 0) entry->bModule = 1;
        return read == LOAD_EMPTY_ELEMENT ? 0 : read;
      }
      default: return STEP_UNKNOWN;
    }
  }, [&]() -> int {
    std::string id, value;
    if (!data_field(ld, &id, &value)) return is_coded_field(ld) ? STEP_DONE : STEP_END_READER;
    if (id == "Name") take_comment_value(ld, entry->sLongName, sizeof entry->sLongName, value);
    return STEP_DONE;
  });
}

namespace {

// A list of texts, one entry per value of `child`.
int sr_text_list(qvxedgar* model, qvxedgar_load_data_s* ld, uint32_t section, std::initializer_list<uint32_t> children,
                 std::vector<qvxedgar_text_s>& list) {
  (void)model;
  // The lambda holds children and list by reference, so it relies on walk running it before this
  // call returns.
  return walk(ld, section, EXTRANEOUS, [&](uint32_t t) -> int {
    // Every name in children feeds the same list in the order of the XML, and an entry does not
    // show which name it came under.
    bool named = false;
    for (uint32_t child : children) named = named || child == t;
    if (!named) return STEP_UNKNOWN;
    if (const int room = sr_room(list); room < 0) return room;
    qvxedgar_text_s entry{};
    const int read = read_text(ld, entry.text);
    // An entry is added for each successful read, even one with empty text. A negative result,
    // LOAD_EMPTY_ELEMENT among them, adds nothing.
    if (read >= 0) list.push_back(entry);
    return read == LOAD_EMPTY_ELEMENT ? 0 : read;
  }, pass_comment);
}

}  // namespace

int qvxedgar::load_multiaccessions_data(qvxedgar_load_data_s* ld) {
  return sr_text_list(this, ld, tag::multiAccessionNumbers, {tag::accessionNumber}, Access);
}

// Both kinds of address end in the one Emails list. The caller names the section, so the reader is
// not tied to one enclosing element.
int qvxedgar::load_notifications_data(qvxedgar_load_data_s* ld, uint32_t section) {
  return sr_text_list(this, ld, section, {tag::internetNotificationAddress, tag::notificationEmailAddress}, Emails);
}

int qvxedgar::load_serials_data(qvxedgar_load_data_s* ld) {
  return sr_text_list(this, ld, tag::serials, {tag::serialCompanyName}, SN);
}

// The 462b reference is a single field, while each 429 reference becomes an entry of List429.
int qvxedgar::load_references_data(qvxedgar_load_data_s* ld) {
  return walk(ld, tag::references, EXTRANEOUS, [&](uint32_t t) -> int {
    if (t == tag::references_462b) return read_text(ld, sRef462B);
    if (t != tag::references_429) return STEP_UNKNOWN;
    if (const int room = sr_room(List429); room < 0) return room;
    qvxedgar_text_s entry{};
    const int read = read_text(ld, entry.text);
    if (read >= 0) List429.push_back(entry);
    return read == LOAD_EMPTY_ELEMENT ? 0 : read;
  }, pass_comment);
}

// groupName can repeat and each one becomes an entry of Groups; the other values have one field
// each, so a repeated element writes to the same place.
int qvxedgar::load_subcompany_data(qvxedgar_load_data_s* ld) {
  return walk(ld, tag::subCompanyFiler, EXTRANEOUS, [&](uint32_t t) -> int {
    switch (t) {
      // These value readings' results are not looked at.
      case tag::fileNumber: read_text(ld, sSubComNum); return 0;
      case tag::filerId: read_text(ld, sSubComCIK); return 0;
      case tag::filerName: read_text(ld, sSubComName); return 0;
      case tag::irsNumber: read_text(ld, sSubComIRS); return 0;
      case tag::groupName: {
        if (const int room = sr_room(Groups); room < 0) return room;
        qvxedgar_text_s entry{};
        const int read = read_text(ld, entry.text);
        if (read >= 0) Groups.push_back(entry);
        return read == LOAD_EMPTY_ELEMENT ? 0 : read;
      }
      case tag::filerInvCompany:
        return is_empty_element(ld) ? 0 : load_investmentcompany_data(ld, tag::filerInvCompany);
      default: return STEP_UNKNOWN;
    }
  }, pass_comment);
}

// The file number and the yes/no answer are read independently; neither is required by the other
// here.
int qvxedgar::load_successor_data(qvxedgar_load_data_s* ld) {
  return walk(ld, tag::successorCompany, EXTRANEOUS_WITH_IN, [&](uint32_t t) -> int {
    switch (t) {
      case tag::successorFileNumber: return read_text(ld, sFileNumberSucc);
      case tag::successorFilingFlag: return read_yn(ld, &qSuccessor);
      default: return STEP_UNKNOWN;
    }
  }, pass_comment);
}

int qvxedgar::load_rule13_data(qvxedgar_load_data_s* ld) {
  return walk(ld, tag::rule13, EXTRANEOUS, [&](uint32_t t) -> int {
    // Limited to the two known names, so an empty element of another name still comes out as
    // STEP_UNKNOWN.
    if (is_empty_element(ld) && (t == tag::rule13P1 || t == tag::rule13Q1)) return 0;
    switch (t) {
      case tag::rule13P1: return load_rule13p1_data(ld);
      case tag::rule13Q1: return load_rule13q1_data(ld);
      default: return STEP_UNKNOWN;
    }
  }, pass_comment);
}

int qvxedgar::load_rule13p1_data(qvxedgar_load_data_s* ld) {
  // Counts only periods with content, because empty ones return before the increment.
  int periods = 0;
  return walk(ld, tag::rule13P1, EXTRANEOUS, [&](uint32_t t) -> int {
    if (t != tag::rule13P1ItemPeriod) return STEP_UNKNOWN;
    if (is_empty_element(ld)) return 0;
    // A third period is still read in full, so its values reach the model before the error is
    // logged. The step returns the reader's result, so the error alone does not end the walk.
    if (++periods > 2) {
      const int result = load_rule13p1itemperiod_data(ld);
      load_log_error(ld, t, MSG_OCCURANCES);
      return result;
    }
    return load_rule13p1itemperiod_data(ld);
  }, pass_comment);
}

// Items and periods are paired by their order: an item chooses the field that the next period
// fills. With an item of code 1, bRule13P1Item102 is set, item becomes 1 and a following period
// goes to dRule13P1Item102. A period before any valid item is logged and not stored.
int qvxedgar::load_rule13p1itemperiod_data(qvxedgar_load_data_s* ld) {
  // Starts at -1 in every call, so an item does not carry over into the next rule13P1ItemPeriod.
  int item = -1;  // 0 for 1.01, 1 for 1.02
  return walk(ld, tag::rule13P1ItemPeriod, EXTRANEOUS, [&](uint32_t t) -> int {
    char text[LOAD_TEXT_SIZE];
    if (t == tag::rule13P1Item) {
      const int read = read_value(ld, text);
      if (read < 0 || !text[0]) return read == LOAD_EMPTY_ELEMENT ? 0 : read;
      // The returned pointer is used at once, so the list id has to be one that find_code_list
      // knows.
      const int code = edgar_strings::lookup(*edgar_strings::find_code_list(edgar_strings::rule_13p1_item), text);
      if (code == 0) bRule13P1Item101 = 1;
      else if (code == 1) bRule13P1Item102 = 1;
      else load_log_error(ld, t, INVALID_VALUE);
      // Only a valid code changes the pairing; after an unknown one, item keeps its earlier value.
      if (code == 0 || code == 1) item = code;
      // Set for any item with text, also one just logged as invalid.
      bRule13P1 = 1;
      return 0;
    }
    if (t != tag::period) return STEP_UNKNOWN;
    const int read = read_value(ld, text);
    if (read < 0 || !text[0]) return read == LOAD_EMPTY_ELEMENT ? 0 : read;
    if (item == -1) load_log_error(ld, t, MSG_PRECEDED);
    else qvxedgar_text::copy(item == 0 ? dRule13P1Item101 : dRule13P1Item102, text);
    return 0;
  }, pass_comment);
}

// Unlike the 13P1 reader, this one stores the period whether or not an item came before it, as
// there is only one date field to fill.
int qvxedgar::load_rule13q1_data(qvxedgar_load_data_s* ld) {
  return walk(ld, tag::rule13Q1, EXTRANEOUS, [&](uint32_t t) -> int {
    char text[LOAD_TEXT_SIZE];
    switch (t) {
      case tag::period: {
        const int read = read_value(ld, text);
        if (read >= 0 && text[0]) qvxedgar_text::copy(dRule13Q1Item201, text);
        return read == LOAD_EMPTY_ELEMENT ? 0 : read;
      }
      case tag::resourceExtIssuer: return read_yn(ld, &qResourceExtIssuer);
      case tag::rule13Q1Item: {
        const int read = read_value(ld, text);
        if (read < 0 || !text[0]) return read == LOAD_EMPTY_ELEMENT ? 0 : read;
        // Any code found in the list sets the same flag, so the position in the list does not
        // matter here.
        if (edgar_strings::lookup(*edgar_strings::find_code_list(edgar_strings::rule_13q1_item), text) >= 0)
          bRule13Q1Item201 = 1;
        else
          load_log_error(ld, t, INVALID_VALUE);
        bRule13Q1 = 1;
        return 0;
      }
      default: return STEP_UNKNOWN;
    }
  }, pass_comment);
}

int qvxedgar::load_rule15ga_data(qvxedgar_load_data_s* ld) {
  return walk(ld, tag::rule15GaType, EXTRANEOUS, [&](uint32_t t) -> int {
    // Checked before the switch, so neither nested reader starts on an element without content.
    if (is_empty_element(ld) && (t == tag::rule15Ga1Type || t == tag::rule15Ga2Type)) return 0;
    switch (t) {
      case tag::rule15Ga1Type: return load_rule15ga1_data(ld);
      case tag::rule15Ga2Type: return load_rule15ga2_data(ld);
      default: return STEP_UNKNOWN;
    }
  }, pass_comment);
}

int qvxedgar::load_rule15ga1_data(qvxedgar_load_data_s* ld) {
  return walk(ld, tag::rule15Ga1Type, EXTRANEOUS, [&](uint32_t t) -> int {
    char text[LOAD_TEXT_SIZE];
    // Set only by the three cases that break out of the switch; every other case returns inside
    // it. The pointer is therefore not null when it is used below, and a new case that breaks has
    // to set it too.
    int32_t* y_flag = nullptr;
    switch (t) {
      case tag::filedItem101: return read_yn(ld, &qFiledItem101);
      case tag::fileNumberItem101: return read_text(ld, sFileNumberItem101);
      case tag::isRule15Ga1: return read_flag(ld, &bRule15ga1);
      case tag::noActivityAnnual: y_flag = &bNoActAnnual; break;
      case tag::noActivityInitial: y_flag = &bNoActInitial; break;
      case tag::noActivityQtr: y_flag = &bNoActQtr; break;
      case tag::rule15Ga1Item: return read_code(ld, edgar_strings::rule_15ga1_item, &fRule15ga1Item, INVALID_VALUE);
      default: return STEP_UNKNOWN;
    }
    const int read = read_value(ld, text);
    // "Y" sets the flag to 1. Other text leaves it as it was: it is not cleared and nothing is
    // logged.
    if (read >= 0 && qvxedgar_text::equal_nc(text, "Y")) *y_flag = 1;
    return read == LOAD_EMPTY_ELEMENT ? 0 : read;
  }, pass_comment);
}

int qvxedgar::load_rule15ga2_data(qvxedgar_load_data_s* ld) {
  return walk(ld, tag::rule15Ga2Type, EXTRANEOUS, [&](uint32_t t) -> int {
    // Only the three nested sections are stopped here; the other elements go on to their value
    // readers even when empty.
    if (is_empty_element(ld) && (t == tag::depositor || t == tag::issuer || t == tag::securitizer)) return 0;
    switch (t) {
      case tag::depositor: load_depositor_data(ld); return 0;  // not looked at
      case tag::issuer: return load_issuer_data(ld);
      case tag::securitizer: return load_securitizer_data(ld);
      case tag::isRegistered: return read_yn(ld, &qRegistered);
      case tag::isRule15Ga2: return read_flag(ld, &bRule15ga2);
      case tag::rule15Ga2Item: return read_code(ld, edgar_strings::rule_15ga2_item, &fRule15ga2Item, INVALID_VALUE);
      case tag::underwriterCik: return read_text(ld, sUnderCIK);
      default: return STEP_UNKNOWN;
    }
  }, pass_comment);
}

// The answers about having a CIK or a file number are stored next to the values themselves,
// without a check that they agree.
int qvxedgar::load_securitizer_data(qvxedgar_load_data_s* ld) {
  return walk(ld, tag::securitizer, EXTRANEOUS, [&](uint32_t t) -> int {
    switch (t) {
      case tag::securitizerCik: return read_text(ld, sSecCIK);
      case tag::securitizerHasCik: return read_yn(ld, &qSecHasCIK);
      case tag::securitizerHas025FileNumber: return read_yn(ld, &qSecHasNum);
      case tag::securitizerFileNumber: return read_text(ld, sSecNum);
      default: return STEP_UNKNOWN;
    }
  }, pass_comment);
}
