// The submission XML's fee sections (the fee block with its payor, the
// offerings, offsets and sales of shares) and the depositor, asset-class
// and module-reference sections; all their children are in the common or
// fee namespace.
#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/submission_xml.h"
#include "Modules/EDGAR/submission/submission_xml_section.h"

using submission_xml::section;
using submission_xml::with_namespace;

namespace {

// Writers of a list of elements that are left out while empty.
struct optional_text {
  // The start token of the element that will hold the text.
  uint32_t token;
  // Borrowed from the model or one of its records and read without a null check, so it must be a
  // valid string for the length of the call.
  const char* text;
};

// Writes the rows in the order given and stops at the first failure. N comes from the braced list
// at the call, so a row can be added there without keeping a count.
template <size_t N>
int write_if_set(const qvxedgar& model, qvxedgar_save_data_s* save, const optional_text (&rows)[N]) {
  for (const optional_text& row : rows) {
    // An empty row is passed over without touching the result, so a list of nothing but empty
    // texts returns 0.
    if (!row.text[0]) continue;
    int result = model.sf_data_element(save, row.token, row.text);
    if (result < 0) return result;
  }
  return 0;
}

}  // namespace

int qvxedgar::sf_depositor_data(qvxedgar_save_data_s* save) const {
  // Either value is enough to start the section. With only a file number set, depositorId is still
  // passed on with its empty text.
  if (!sDepCIK[0] && !sDepNum[0]) return 0;
  return section(save, elo_tag::depositor, elo_ns::com, [&] {
    int result = sf_data_element(save, elo_tag::depositorId, sDepCIK);
    if (result >= 0 && sDepNum[0]) result = sf_data_element(save, elo_tag::depositorFileNumber, sDepNum);
    return result;
  });
}

int qvxedgar::sf_absasset_data(qvxedgar_save_data_s* save) const {
  // A first code of -1 marks an empty list. Testing it before the section starts avoids an element
  // with no children.
  if (fABSAssetClassType[0] == -1) return 0;
  return section(save, elo_tag::absAssetClasses, elo_ns::com,
                 [&] { return submission_xml::code_list(*this, save, elo_tag::absAssetClass, fABSAssetClassType); });
}

int qvxedgar::sf_abssubasset_data(qvxedgar_save_data_s* save) const {
  // The same end mark as in the asset-class list, but tested on its own, so either list can be
  // written without the other.
  if (fABSSubAssetClassType[0] == -1) return 0;
  return section(save, elo_tag::absSubAssetClasses, elo_ns::com, [&] {
    return submission_xml::code_list(*this, save, elo_tag::absSubAssetClass, fABSSubAssetClassType);
  });
}

int qvxedgar::sf_modsegref_data(qvxedgar_save_data_s* save) const {
  // An empty list leaves out the moduleSegments element altogether.
  if (Mods.empty()) return 0;
  return section(save, elo_tag::moduleSegments, elo_ns::com, [&] {
    for (const qvxedgar_mod_ref_s& ref : Mods) {
      int result = section(save, elo_tag::moduleSegment, elo_ns::com, [&] {
        // Exactly 1 gives "M"; any other value, not just 0, gives "S".
        int step = sf_data_element(save, elo_tag::modOrSegFlag, ref.bModule == 1 ? "M" : "S");
        if (step >= 0) step = sf_data_element(save, elo_tag::nickName, ref.sName);
        // The two identifiers are optional and sit between nickName and documentType, which are
        // passed on whether or not they hold text.
        if (step >= 0) step = write_if_set(*this, save, {optional_text{elo_tag::cik, ref.sCIK}, {elo_tag::ccc, ref.sCCC}});
        if (step >= 0) step = sf_data_element(save, elo_tag::documentType, ref.sType);
        // The long name goes out as a comment line rather than an element of its own.
        if (step >= 0) step = sf_comment_field(save, "Name", ref.sLongName);
        return step;
      });
      if (result < 0) return result;
    }
    return 0;
  });
}

int qvxedgar::sf_fee_data(qvxedgar_save_data_s* save, int force, int fee_namespace) const {
  // The CIK or the CCC alone makes a payor. The payor's name does not count, so a name without
  // either is not written.
  const bool payor = sPayorCIK[0] || sPayorCCC[0];
  // A nonzero force gets past this test, so a submissionFee element is started even when payor,
  // amount and basis are all empty.
  if (!payor && !sFeeAmount[0] && !sFeeBasis[0] && !force) return 0;
  // A nonzero fee_namespace switches the prefix to the fee namespace. With 0 the current prefix is
  // handed back in, so one declaration serves both cases.
  with_namespace block(save, fee_namespace ? elo_ns::comf : save->name_space);
  return section(save, elo_tag::submissionFee, elo_ns::comf, [&] {
    int result = 0;
    if (payor) {
      result = section(save, elo_tag::feePayorInformation, elo_ns::comf, [&] {
        // Inside the payor block both identifiers are passed on, even if only one of them is set.
        int step = sf_data_element(save, elo_tag::filerId, sPayorCIK);
        if (step >= 0) step = sf_data_element(save, elo_tag::filerCcc, sPayorCCC);
        if (step >= 0) step = sf_comment_field(save, "Name", sPayorName);
        return step;
      });
    }
    if (result >= 0)
      result = write_if_set(*this, save, {optional_text{elo_tag::feeAmount, sFeeAmount}, {elo_tag::feeBasis, sFeeBasis}});
    return result;
  });
}

// Has no test for an empty offer: the element is started for each call, so the caller decides
// which offers are written.
int qvxedgar::sf_fee_sub_offer_data(qvxedgar_save_data_s* save, const qvxedgar_offer_s& offer) const {
  return section(save, elo_tag::submissionOffering, elo_ns::comf, [&] {
    int result = 0;
    // Only -1 means that no payment type was chosen; a code of 0 is written.
    if (offer.fTypePayment != -1) result = sf_data_element(save, elo_tag::feeOfferingTypeOfPayment, offer.fTypePayment);
    if (result >= 0)
      result = write_if_set(*this, save,
                            {optional_text{elo_tag::feeOfferingSecurityName, offer.sSecName},
                             {elo_tag::feeOfferingShares, offer.sOffering},
                             {elo_tag::feeOfferingAmountPerShare, offer.sAmntPerShare},
                             {elo_tag::feeOfferingAggregatePrice, offer.sPrice}});
    return result;
  });
}

int qvxedgar::sf_fee_sub_offset_data(qvxedgar_save_data_s* save, const qvxedgar_fee_off_s& offset) const {
  return section(save, elo_tag::submissionOffset, elo_ns::comf, [&] {
    // The optional texts are split over two calls because the form type, a code with its own -1
    // test, has to stand between the CIK and the file number.
    int result = write_if_set(*this, save, {optional_text{elo_tag::offsetCik, offset.sCIK}});
    if (result >= 0 && offset.fFormType != -1) result = sf_data_element(save, elo_tag::offsetFormType, offset.fFormType);
    if (result >= 0)
      result = write_if_set(*this, save,
                            {optional_text{elo_tag::offsetFileNumber, offset.sFileNum},
                             {elo_tag::offsetFilingDate, offset.dDate},
                             {elo_tag::offsetAmount, offset.sAmount}});
    return result;
  });
}

int qvxedgar::sf_fee_sub_shares_data(qvxedgar_save_data_s* save, const qvxedgar_shares_s& shares) const {
  // Sets the fee prefix itself instead of relying on the caller, although sf_fee_sales has already
  // set the same one.
  with_namespace block(save, elo_ns::comf);
  return section(save, elo_tag::salesSharesInformation, elo_ns::comf, [&] {
    int result = write_if_set(*this, save, {optional_text{elo_tag::saleSharesSeriesOrClassId, shares.sSeries}});
    // Sales proceeds, net value and fee amount are passed on even when empty, while the series and
    // the redeemed values are left out when not set. The calls are broken up this way to keep the
    // elements in order.
    if (result >= 0) result = sf_data_element(save, elo_tag::salesSharesSalesProceeds, shares.sSalesProceeds);
    if (result >= 0)
      result = write_if_set(*this, save,
                            {optional_text{elo_tag::salesSharesRedeemedValue, shares.sRedeemedVal},
                             {elo_tag::salesSharesRedeemedValueCurrent, shares.sRedeemedValCur},
                             {elo_tag::salesSharesRedeemedValuePrior, shares.sRedeemedValPri},
                             {elo_tag::salesSharesRedeemedValueCredit, shares.sRedeemedValCrd}});
    if (result >= 0) result = sf_data_element(save, elo_tag::salesSharesNetValue, shares.sNetValue);
    if (result >= 0) result = sf_data_element(save, elo_tag::salesSharesFeeAmount, shares.sFeeAmount);
    return result;
  });
}

int qvxedgar::sf_fee_sales(qvxedgar_save_data_s* save) const {
  // A nonzero itemize flag is enough to write the section with no shares in the list. The
  // last-filing flag, payment year and fiscal year end do not start it by themselves.
  if (Shares.empty() && bSharesItemized == 0) return 0;
  with_namespace block(save, elo_ns::comf);
  return section(save, elo_tag::submissionSalesShares, elo_ns::comf, [&] {
    int result = sf_data_element_tf(save, elo_tag::salesSharesItemizeFlag, bSharesItemized);
    if (result >= 0) result = sf_data_element_tf(save, elo_tag::salesSharesLastFilingFlag, bLastFiling);
    if (result >= 0)
      result = write_if_set(*this, save,
                            {optional_text{elo_tag::salesSharesPaymentYear, sPaymentYear},
                             {elo_tag::salesSharesFiscalYearEnd, sPaymentFYE}});
    // The result is part of the loop condition, so a failure in the flags or dates skips the
    // shares, and a failing share ends the loop with its code. With no shares the earlier result
    // is returned.
    for (size_t i = 0; result >= 0 && i < Shares.size(); ++i) result = sf_fee_sub_shares_data(save, Shares[i]);
    return result;
  });
}
