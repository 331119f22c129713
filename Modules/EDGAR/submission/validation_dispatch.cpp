// Which value check a field gets: by its element token (the field table's
// check column), with the further prefix and investment-type checks of
// four tokens, and the field's value taken from the model for the driver.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string_view>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/validation.h"
#include "Modules/EDGAR/submission/value_checks_detail.h"

namespace {

// Each enumerator stands for one call in run_value_check and is also the kind column of
// value_check_table.inc. A new check therefore needs an enumerator here, a case in that switch and
// the table rows that name it.
enum class value_check_kind {
  accession_number, category, ccc, cik, class_id, class_name, contact_name, date, date_yyyy, depository,
  description_b, description_by_page, document_type, email, entity_name, file_name, file_number, fiscal_year,
  irs_number, item_id, item_id2, module_name, money, money_fee, number, phone, precision_money, rega_file_number,
  rel_form, security_name, selection, serial_name, series_id, sros, subfile_name
};

// Ties an element token to the check its value gets; the lookup reads only the token and the kind.
struct value_check_row {
  uint32_t token;
  const char* element;
  value_check_kind kind;
};

// Built from the .inc by macro, which turns the kind column into an enumerator, so a row naming an
// unknown kind does not compile. The rows must stand in ascending token order, because
// find_value_check halves the table; the compiler does not check that order.
constexpr value_check_row value_check_rows[] = {
#define VALUE_CHECK(token, element, kind) {token, element, value_check_kind::kind},
#include "Modules/EDGAR/submission/value_check_table.inc"
#undef VALUE_CHECK
};

// The four tokens that validate_by_token treats further after their table check. They need a row
// in the table too: a token without one returns before the switch is reached.
constexpr uint32_t tok_file_number_item_101 = 0x100000B1;
constexpr uint32_t tok_securitizer_file_number = 0x10000126;
constexpr uint32_t tok_references_429 = 0x100000FA;
constexpr uint32_t tok_inv_company_type = 0x100000C7;

// Binary search for the first row whose token is not below the one sought. If the token is above
// every row, low ends at the table size, which is why the size is tested before the row is read.
// Returns null when there is no such token.
const value_check_row* find_value_check(uint32_t token) {
  size_t low = 0, high = std::size(value_check_rows);
  while (low < high) {
    size_t mid = (low + high) / 2;
    if (value_check_rows[mid].token < token)
      low = mid + 1;
    else
      high = mid;
  }
  return low < std::size(value_check_rows) && value_check_rows[low].token == token ? &value_check_rows[low] : nullptr;
}

// Calls the check with the fixed arguments its kind implies: money and money_fee share
// validate_money and differ only in the flag, 0 or 1. The switch has no default, so a compiler can
// warn about an enumerator left without a case.
int run_value_check(value_check_kind kind, qvxedgar_validate_s* r) {
  using K = value_check_kind;
  switch (kind) {
    case K::accession_number: return qvxedgar::validate_accession_number(r);
    case K::category: return qvxedgar::validate_category(r);
    case K::ccc: return qvxedgar::validate_ccc(r);
    case K::cik: return qvxedgar::validate_cik(r);
    case K::class_id: return qvxedgar::validate_class_id(r);
    case K::class_name: return qvxedgar::validate_class_name(r);
    case K::contact_name: return qvxedgar::validate_contact_name(r);
    case K::date: return qvxedgar::validate_date(r, '-');
    case K::date_yyyy: return qvxedgar::validate_date_yyyy(r);
    case K::depository: return qvxedgar::validate_depository(r);
    case K::description_b: return qvxedgar::validate_description_b(r);
    // The only kind that looks at the record to choose its check: a nonzero page gets
    // validate_description, page 0 gets validate_description_l. The page must thus be set before
    // the check runs.
    case K::description_by_page:
      return r->page ? qvxedgar::validate_description(r) : qvxedgar::validate_description_l(r);
    case K::document_type: return qvxedgar::validate_document_type(r);
    case K::email: return qvxedgar::validate_email(r);
    case K::entity_name: return qvxedgar::validate_entity_name(r);
    case K::file_name: return qvxedgar::validate_file_name(r);
    case K::file_number: return qvxedgar::validate_file_number(r);
    case K::fiscal_year: return qvxedgar::validate_fiscal_year(r);
    case K::irs_number: return qvxedgar::validate_irs_number(r, 0, 0);
    case K::item_id: return qvxedgar::validate_item_id(r);
    case K::item_id2: return qvxedgar::validate_item_id2(r);
    case K::module_name: return qvxedgar::validate_module_name(r);
    case K::money: return qvxedgar::validate_money(r, 0);
    case K::money_fee: return qvxedgar::validate_money(r, 1);
    case K::number: return qvxedgar::validate_number(r);
    case K::phone: return qvxedgar::validate_phone(r, 0);
    case K::precision_money: return qvxedgar::validate_precision_money(r);
    case K::rega_file_number: return qvxedgar::validate_rega_file_number(r);
    case K::rel_form: return qvxedgar::validate_rel_form(r);
    case K::security_name: return qvxedgar::validate_security_name(r);
    case K::selection: return qvxedgar::validate_selection(r);
    case K::serial_name: return qvxedgar::validate_serial_name(r);
    case K::series_id: return qvxedgar::validate_series_id(r);
    case K::sros: return qvxedgar::validate_sros(r);
    case K::subfile_name: return qvxedgar::validate_subfile_name(r);
  }
  return 0;
}

// Returns what validate_write returns, so with a log attached the result is 0 even though the
// value broke the prefix rule.
int write_prefix_message(qvxedgar_validate_s* record, const char* label, const char* prefixes) {
  char text[qvxedgar_validate_s::MESSAGE_SIZE];
  std::snprintf(text, sizeof text, "\"%s\" should begin with %s.", label, prefixes);
  return qvxedgar::validate_write(text, record);
}

// The investment company type each of these submission types must carry.
struct inv_type_form {
  const char* form;
  int index;
};
// The form names are compared whole and with case, so an amendment such as "N-2/A" needs its own
// row beside "N-2".
constexpr inv_type_form inv_type_forms[] = {
    {"N-1", 0},   {"N-1/A", 0},  {"N-1A", 1}, {"N-1A/A", 1}, {"N-2", 2},   {"N-2/A", 2},   {"N-3", 3},
    {"N-3/A", 3}, {"N-4", 4},    {"N-4/A", 4}, {"N-5", 5},   {"N-5/A", 5}, {"N-6", 6},     {"N-6/A", 6},
    {"S-1", 7},   {"S-1/A", 7},  {"S-3", 7},  {"S-3/A", 7},  {"S-6", 8},   {"S-6/A", 8}};

// Compares the first selected index with the one the form demands. On form "N-2" a selection of 2
// passes, while 3, or -1 for nothing selected, writes the message. A form that is not in the table
// passes with any selection.
int check_inv_type_for_form(qvxedgar_validate_s* record) {
  for (const inv_type_form& row : inv_type_forms) {
    if (std::strcmp(row.form, record->form_name) != 0) continue;
    if (record->selection[0] == row.index) return 0;
    char text[qvxedgar_validate_s::MESSAGE_SIZE];
    std::snprintf(text, sizeof text, "Value for \"%s\" is invalid. \"%s\" %s", record->label, record->label,
                  "must match the submission type.");
    return qvxedgar::validate_write(text, record);
  }
  return 0;
}

bool starts_with_any(const char* value, std::initializer_list<const char*> prefixes) {
  for (const char* prefix : prefixes)
    if (std::strncmp(value, prefix, std::strlen(prefix)) == 0) return true;
  return false;
}

}  // namespace

// Fills in the token, parent token and index from the record's field number, then leaves the check
// to validate_by_token. A field that has no token is reported as an internal error but returns 0,
// so the caller goes on with the next field.
int qvxedgar::validate_by_field(qvxedgar_validate_s* record) {
  if (!record) return ERROR_PARAMETER;
  unsigned long token = 0, parent = 0;
  int index = -1;
  if (field_to_token(record->field, &token, &parent, &index) < 0) {
    mb::internal("qvxedgar::validate_by_field", 1, record->field);
    return 0;
  }
  record->token = static_cast<uint32_t>(token);
  record->parent_token = static_cast<uint32_t>(parent);
  record->index = index;
  return validate_by_token(record);
}

int qvxedgar::validate_by_token(qvxedgar_validate_s* record) {
  if (!record) return ERROR_PARAMETER;
  // Cuts the text at 4096 characters before a check reads it; value has 4100 bytes, so the
  // terminator fits.
  record->value[qvxedgar_validate_s::VALUE_LIMIT] = 0;
  const value_check_row* row = find_value_check(record->token);
  if (!row) return 0;
  // The result alone cannot show a failed check: validate_write returns 0 once its line is in the
  // log. The log's count before and after the check reveals whether something was written.
  const int logged_before = record->log ? record->log->total_count : 0;
  int result = run_value_check(row->kind, record);
  // A check passed when it returned 0 and wrote nothing to the log.
  const bool passed = result == 0 && (!record->log || record->log->total_count == logged_before);
  switch (record->token) {
    case tok_file_number_item_101:
      if (!passed) return 0;
      // An empty value is left alone, so the prefix rule applies only to a number that was
      // entered: "025-00001" passes, "333-00001" gets the message.
      if (record->value[0] && std::strncmp(record->value, "025", 3) != 0)
        return write_prefix_message(record, "Item 1.01 File Number", "'025'");
      return 0;
    case tok_securitizer_file_number:
      if (!passed) return result;
      if (record->value[0] && std::strncmp(record->value, "025", 3) != 0)
        return write_prefix_message(record, "File Number of Securitizer", "'025'");
      return 0;
    case tok_references_429:
      if (!passed) return result;
      if (record->value[0] && !starts_with_any(record->value, {"333", "033", "002"}))
        return write_prefix_message(record, "429 Reference", "'333', '033', or '002'");
      return 0;
    case tok_inv_company_type:
      if (!passed) return result;
      // Runs only after the selection itself has passed, so a value gets one message and not two.
      return check_inv_type_for_form(record);
    default:
      return result;
  }
}
