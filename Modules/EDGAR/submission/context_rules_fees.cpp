// The contextual rules of the fee section: fee paid and basis, the
// offering lines of the fee table, offsets, the payor, the sales of shares
// and the 429 references.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "FrameWork/Support/strings/xstring_decimal_arithmetic.h"
#include "Modules/EDGAR/submission/context_rules.h"

namespace {

using context_rules::context;
using context_rules::ENDED;
using context_rules::FINAL_STEP;

constexpr int pay_as_you_go = 1;
constexpr int pay_indeterminate = 2;
constexpr int act_40 = 2;
constexpr int answer_yes = 6;
constexpr size_t fee_number_size = 160;

// The order of arguments matters: the field that lacks data comes first, the one that has it
// second. The text without_fees takes one label, and not_when_set takes the label, the deciding
// field and its value.
const char* const also_contain = "Field \"%s\" should also contain data when \"%s\" contains data.";
const char* const without_fees = "\"%s\" should not contain data without any Fees/Offerings.";
const char* const not_when_set = "Field \"%s\" should not contain data when \"%s\" is set to value \"%s\".";

template <class... A>
int fee_write(context& c, int severity, const char* format, A... args) {
  char text[qvxedgar_validate_s::MESSAGE_SIZE];
  std::snprintf(text, sizeof text, format, args...);
  return c.write(text, severity);
}

// "Value for ... may be invalid." with a reason of its own.
template <class... A>
int fee_warning(context& c, const char* reason_format, A... args) {
  // The reason is formatted first and then inserted as an argument, so a percent sign inside a
  // value is not read as a format. Both steps cut at MESSAGE_SIZE, so a long reason can lose its
  // end.
  char reason[qvxedgar_validate_s::MESSAGE_SIZE];
  std::snprintf(reason, sizeof reason, reason_format, args...);
  return fee_write(c, VALIDATE_WARNING, "Value for \"%s\" may be invalid. %s", c.record.label, reason);
}

// Returns a string by value. A call such as field_name(27).c_str() inside an argument list stays
// valid until that full expression ends, but the pointer must not be kept for later.
std::string field_name(int field) {
  char name[qvxedgar_validate_s::LABEL_SIZE] = {};
  qvxedgar_man::get_field_name(field, name, sizeof name);
  return name;
}

// Needs both the field on the form and the flag. While it holds, the rules for fee paid, fee basis
// and offering lines end without a message. The payor rules still compare their two fields before
// they stop.
bool fee_exhibit_mode(const context& c) { return c.on_form(184) && c.project.bFeeExhibitFlag == 1; }
// Calls the given predicate for the submission's form and accepts only the result 1. Without a
// selected form the answer is false and the predicate is not called.
bool form_is(const context& c, int (qvxedgar_man::*predicate)(int) const) {
  return c.form && (c.forms.*predicate)(c.project.fSubmissionType) == 1;
}
bool forty_act_without_fees(const context& c) {
  return form_is(c, &qvxedgar_man::is_form_40act_no_fees) && c.project.fAct == act_40;
}
// Three conditions must hold together: the form has field 107, the table is optional for it, and
// the filing is not under the 40 Act exception tested above.
bool optional_fee_table(const context& c) {
  return c.on_form(107) && form_is(c, &qvxedgar_man::is_form_feetableoptional) && !forty_act_without_fees(c);
}
// A line is exempt when its type of payment and the form agree: payment 1 on forms that need no
// amount for it, or payment 2 on forms with indeterminate fees. The same payment on another form
// leaves the line subject to the usual checks.
bool exempt_line(const context& c, const qvxedgar_offer_s& line) {
  return (line.fTypePayment == pay_as_you_go && form_is(c, &qvxedgar_man::is_form_no_amount_pay)) ||
         (line.fTypePayment == pay_indeterminate && form_is(c, &qvxedgar_man::is_form_ind_fees));
}
// The amount paid is deliberately no part of this test: sales of shares, offering lines or a fee
// basis count as fees, and the offsets are judged against that.
bool any_fees(const context& c) {
  return !c.project.Shares.empty() || !c.project.Offers.empty() || c.project.sFeeBasis[0];
}
std::string payment_text(int code) {
  char text[128] = {};
  qvxedgar_man::get_offering_payment(code, text, sizeof text);
  return text;
}

// A money text without its formatting.
std::string stripped(const char* text) {
  char buffer[fee_number_size] = {};
  char out[fee_number_size] = {};
  qvxedgar_text::copy(buffer, text);
  xString::sm_strip_format_decimal(buffer, out);
  return out;
}

// Follows one of two paths. If the form has field 27, the amount is compared with the fee basis
// alone; otherwise the share sales and offering lines decide whether a fee is due. A missing or
// unexpected amount ends the rule with its message, and the remaining cases return FINAL_STEP with
// the value set but not checked here.
int rule_fee_paid(context& c) {
  if (fee_exhibit_mode(c)) return ENDED;
  qvxedgar& p = c.project;
  c.set_value(p.sFeeAmount);
  const bool paid = p.sFeeAmount[0];
  if (c.on_form(27)) {
    // The comma writes the message, drops its result and returns ENDED.
    if (!p.sFeeBasis[0] && paid) return fee_write(c, VALIDATE_ERROR, without_fees, c.record.label), ENDED;
    if (p.sFeeBasis[0] && !paid)
      return fee_write(c, VALIDATE_ERROR, also_contain, c.record.label, field_name(27).c_str()), ENDED;
    return FINAL_STEP;
  }
  bool fees = !p.Shares.empty();
  if (form_is(c, &qvxedgar_man::is_form_no_amount_pay)) {
    // On these forms pay-as-you-go lines do not call for a fee. A table with payments 1 and 1
    // leaves fees false, while 1 and 2 makes it true because of the second line. Share sales count
    // in either case.
    for (const qvxedgar_offer_s& line : p.Offers) fees = fees || line.fTypePayment != pay_as_you_go;
  } else {
    fees = fees || !p.Offers.empty();
  }
  if (!fees) {
    if (paid) fee_write(c, VALIDATE_ERROR, without_fees, c.record.label);
    return ENDED;
  }
  if (!paid) return c.write("\"Fee Paid\" is required when Fees/Offerings are specified."), ENDED;
  // Both amounts lose their formatting first, so a difference in formatting alone raises no
  // warning. Without a calculated fee there is nothing to compare. A mismatch is a warning, and
  // the rule still goes on to FINAL_STEP.
  if (p.sFeeCalculated[0] && !xString::sm_equal(stripped(p.sFeeCalculated).c_str(), stripped(p.sFeeAmount).c_str()))
    fee_warning(c, "\"%s\" (%s) does not equal the calculated fees (%s). Check value and Fee Rate Table.",
                c.record.label, p.sFeeAmount, p.sFeeCalculated);
  return FINAL_STEP;
}

int rule_fee_basis(context& c) {
  if (fee_exhibit_mode(c)) return ENDED;
  c.set_value(c.project.sFeeBasis);
  // Covers the case of an amount without a basis. The reverse, a basis without an amount, is
  // reported by rule_fee_paid, so each message stands at the field that is empty.
  if (c.project.sFeeAmount[0] && !c.project.sFeeBasis[0])
    return fee_write(c, VALIDATE_ERROR, also_contain, c.record.label, field_name(26).c_str()), ENDED;
  return FINAL_STEP;
}

// The offering lines: whether they are validated at all, and the empty
// table's messages.
enum class offering_walk { none, lines, empty };
offering_walk offerings_walk(context& c) {
  // An optional table that is not answered with yes must have no lines. Any that exist are
  // reported as a group and not checked one by one.
  if (optional_fee_table(c) && c.project.bFeeTable != answer_yes) {
    if (!c.project.Offers.empty())
      fee_write(c, VALIDATE_ERROR, not_when_set, c.record.label, field_name(107).c_str(), "No");
    return offering_walk::none;
  }
  return c.project.Offers.empty() ? offering_walk::empty : offering_walk::lines;
}

// Shared walk for fields 58 to 62, where the field number selects the column of each line and the
// extra rules that apply to it.
int offering_lines(context& c, int field) {
  if (fee_exhibit_mode(c)) return ENDED;
  const offering_walk walk = offerings_walk(c);
  if (walk == offering_walk::none) return ENDED;
  if (walk == offering_walk::empty) {
    // For an empty table the price rule alone writes this text, so the five rules over the same
    // table do not repeat it. The security and payment rules run check on an empty value instead,
    // unless the 40 Act exception holds.
    if (field == 58 && c.record.required == 1) fee_write(c, VALIDATE_ERROR, "\"%s\" is a required field.", c.record.label);
    if ((field == 61 || field == 62) && !forty_act_without_fees(c)) {
      c.set_value("");
      c.set_selection(-1);
      return c.check();
    }
    return ENDED;
  }
  // The loop changes the required state from line to line, so the caller's value is kept and
  // restored at the start of each pass. Otherwise an exempt first line would set it to 0 and the
  // second line would no longer be required either.
  const int caller_required = c.record.required;
  const bool ind_fees = form_is(c, &qvxedgar_man::is_form_ind_fees);
  const std::vector<qvxedgar_offer_s>& lines = c.project.Offers;
  for (size_t i = 0; i < lines.size(); ++i) {
    const qvxedgar_offer_s& line = lines[i];
    const bool exempt = exempt_line(c, line);
    c.record.list_index = static_cast<int32_t>(i);
    c.record.required = caller_required;
    switch (field) {
      case 58: c.set_value(line.sPrice); break;
      case 59: c.set_value(line.sAmntPerShare); break;
      case 60: c.set_value(line.sOffering); break;
      case 61: c.set_value(line.sSecName); break;
      default: c.set_selection(line.fTypePayment); break;
    }
    // An exempt line may leave its price, unit price and amount empty, whatever the caller asked
    // for.
    if (field >= 58 && field <= 60 && exempt) c.record.required = 0;
    // Once a type of payment is chosen, the line needs a security type as well; -1 means no
    // choice.
    if (field == 61 && line.fTypePayment != -1) c.record.required = 1;
    // On forms with indeterminate fees the payment is demanded for this one security type. Lines
    // with another type are passed over without a check.
    if (field == 62 && ind_fees) {
      if (std::strcmp(line.sSecName, "Exchange Traded Vehicle Securities") != 0) continue;
      c.record.required = 1;
    }
    int result = c.check();
    if (result) return result;
    if ((field == 59 || field == 60 || field == 58) && exempt && line.sPrice[0])
      fee_write(c, VALIDATE_ERROR, not_when_set, c.record.label, "Type of Payment",
                payment_text(line.fTypePayment).c_str());
    // The remaining comparisons involve several columns of a line. They run for the price alone,
    // so that the rules of the other columns do not repeat them.
    if (field != 58) continue;
    if (line.sSecName[0] && !line.sPrice[0] && !exempt)
      fee_write(c, VALIDATE_ERROR, also_contain, c.record.label, "Offering Security Type");
    if (line.sPrice[0]) {
      std::string price = stripped(line.sPrice), amount = stripped(line.sOffering),
                  unit = stripped(line.sAmntPerShare);
      // The price should equal amount times unit price: 1000 units at 2.5 call for 2500, and a
      // price of 2400 brings the warning. The comparison is left out if either factor is empty or
      // the multiplication returns a negative result.
      if (!amount.empty() && !unit.empty()) {
        char product[fee_number_size] = {};
        if (xString::sm_multiply(amount.c_str(), unit.c_str(), product) >= 0) {
          xString::sm_normalize(product, 2);
          if (!xString::sm_equal(product, price.c_str()))
            fee_warning(c, "\"%s\" (%s) should equal the product of \"%s\" and \"%s\" (%s).", c.record.label,
                        price.c_str(), "Amount Being Registered", "Proposed Max. Price per Unit", product);
        }
      }
    }
  }
  return ENDED;
}
int rule_offer_price(context& c) { return offering_lines(c, 58); }
int rule_offer_unit(context& c) { return offering_lines(c, 59); }
int rule_offer_amount(context& c) { return offering_lines(c, 60); }
int rule_offer_security(context& c) { return offering_lines(c, 61); }
int rule_offer_payment(context& c) { return offering_lines(c, 62); }

// Shared walk for the offset fields 63 to 67. Each column is required as soon as the submission
// has fees. Without fees the entries are still checked, and data in the column is reported
// afterwards.
int offsets(context& c, int field) {
  const bool fees = any_fees(c);
  bool filled = false;
  const std::vector<qvxedgar_fee_off_s>& list = c.project.Offsets;
  for (size_t i = 0; i < list.size(); ++i) {
    const qvxedgar_fee_off_s& o = list[i];
    c.record.list_index = static_cast<int32_t>(i);
    c.record.required = fees ? 1 : 0;
    switch (field) {
      // Besides setting the value, each case remembers in filled whether any entry so far had data
      // in this column. For the form type, a selection of -1 counts as empty.
      case 63: c.set_value(o.sAmount), filled = filled || o.sAmount[0]; break;
      case 64: c.set_value(o.sFileNum), filled = filled || o.sFileNum[0]; break;
      case 65: c.set_value(o.dDate), filled = filled || o.dDate[0]; break;
      case 66: c.set_selection(o.fFormType), filled = filled || o.fFormType != -1; break;
      default: c.set_value(o.sCIK), filled = filled || o.sCIK[0]; break;
    }
    int result = c.check();
    if (result) return result;
  }
  // The message concerns the list and not its last entry, so the index is cleared first. It
  // appears once for a column, however many entries are filled, and not at all if a check ended
  // the walk early.
  c.record.list_index = -1;
  if (filled && !fees) fee_write(c, VALIDATE_ERROR, without_fees, c.record.label);
  return ENDED;
}
int rule_offset_amount(context& c) { return offsets(c, 63); }
int rule_offset_file_number(context& c) { return offsets(c, 64); }
int rule_offset_date(context& c) { return offsets(c, 65); }
int rule_offset_form(context& c) { return offsets(c, 66); }
int rule_offset_cik(context& c) { return offsets(c, 67); }

// Serves both halves of the CCC and CIK pair, with own as the field under check. If the CIK is
// filled and the CCC is empty, only the CCC rule writes the message, naming field 69 as the one
// with data.
int payor(context& c, const char* own, const char* other, int other_field) {
  c.set_value(own);
  if (other[0] && !own[0]) fee_write(c, VALIDATE_ERROR, also_contain, c.record.label, field_name(other_field).c_str());
  // Placed after the comparison of the pair, so that rule holds in fee exhibit mode too, while the
  // warning about a missing fee amount is left out.
  if (fee_exhibit_mode(c)) return ENDED;
  if (own[0] && !c.project.sFeeAmount[0])
    c.write("Fee Payment information should not be filled out without any fees paid.", VALIDATE_WARNING);
  return FINAL_STEP;
}
int rule_payor_ccc(context& c) { return payor(c, c.project.sPayorCCC, c.project.sPayorCIK, 69); }
int rule_payor_cik(context& c) { return payor(c, c.project.sPayorCIK, c.project.sPayorCCC, 68); }

int rule_references_429(context& c) {
  return each_entry(c, c.project.List429, [&](const qvxedgar_text_s& t) { c.set_value(t.text); });
}

// Shared walk for the share sales fields. With an empty list only field 78 can report a missing
// entry, so the other fields stay silent about the same gap.
int shares(context& c, int field) {
  const std::vector<qvxedgar_shares_s>& list = c.project.Shares;
  if (list.empty()) {
    if (field == 78 && c.record.required == 1) fee_write(c, VALIDATE_ERROR, "\"%s\" is a required field.", c.record.label);
    return ENDED;
  }
  // The fee and the net value become required as soon as there is an entry, even if the caller did
  // not ask for it. This can stand before the loop because the loop does not change the required
  // state.
  if (field == 71 || field == 73) c.record.required = 1;
  bool any_id = false;
  for (size_t i = 0; i < list.size(); ++i) {
    const qvxedgar_shares_s& s = list[i];
    c.record.list_index = static_cast<int32_t>(i);
    switch (field) {
      case 71: c.set_value(s.sFeeAmount); break;
      case 73: c.set_value(s.sNetValue); break;
      case 74: c.set_value(s.sRedeemedVal); break;
      case 78: c.set_value(s.sSalesProceeds); break;
      default: c.set_value(s.sSeries); break;
    }
    int result = c.check();
    if (result) return result;
    // The ID rules belong to field 79 alone. A missing ID is reported per entry when the shares
    // are itemized, and any_id gathers whether at least one entry has an ID for the conflict test
    // after the loop.
    if (field == 79) {
      any_id = any_id || s.sSeries[0];
      if (!s.sSeries[0] && c.project.bSharesItemized == 1)
        c.write("Shares Series/Class ID is required if adding more than one entry for Fees/Offering.");
    }
  }
  // One share entry with an ID is enough to conflict with a nonempty list of existing series. The
  // conflict lies between two lists, so it is written once with the index cleared.
  if (field == 79 && any_id && !c.project.ExSer.empty()) {
    c.record.list_index = -1;
    c.write("Shares Series/Class ID conflicts with Existing Series/Class ID.  This error may have resulted from having "
            "more than one entry for Fees/Offering or from having a Shares Series/Class ID entry with Existing "
            "Series/Class entries.");
  }
  return ENDED;
}
int rule_shares_fee(context& c) { return shares(c, 71); }
int rule_shares_net(context& c) { return shares(c, 73); }
int rule_shares_redeemed(context& c) { return shares(c, 74); }
int rule_shares_proceeds(context& c) { return shares(c, 78); }
int rule_shares_series(context& c) { return shares(c, 79); }

// Binds each field number to its rule. The shared walks receive the number again from the small
// wrapper functions, so a new row also needs a wrapper and a case in the walk's switch; without
// the case, the default column would be checked.
constexpr context_rules::rule_row fee_rule_rows[] = {
    {26, rule_fee_paid},         {27, rule_fee_basis},         {58, rule_offer_price},
    {59, rule_offer_unit},       {60, rule_offer_amount},      {61, rule_offer_security},
    {62, rule_offer_payment},    {63, rule_offset_amount},     {64, rule_offset_file_number},
    {65, rule_offset_date},      {66, rule_offset_form},       {67, rule_offset_cik},
    {68, rule_payor_ccc},        {69, rule_payor_cik},         {70, rule_references_429},
    {71, rule_shares_fee},       {73, rule_shares_net},        {74, rule_shares_redeemed},
    {78, rule_shares_proceeds},  {79, rule_shares_series},
};

}  // namespace

context_rules::rule_table context_rules::fee_rules() { return {fee_rule_rows, std::size(fee_rule_rows)}; }
