// The EDGARValidate script functions: one value checked by the EDGAR rules
// of the submission model's field checks, or by the file library's file
// name and address rules. Each answers the check's code, with its reason as
// the last error message. The handlers are set by the module's start-up.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_edgar.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/script/script.h"
#include "Modules/EDGAR/shell/edgar_script.h"
#include "Modules/EDGAR/shell/module_control.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/validation.h"

namespace {

constexpr uint32_t VALIDATE_CODE = qvxedgar_script::GROUP_CODE;
constexpr int VALIDATE_TEXT_SIZE = 4096;
constexpr int VALIDATE_LABEL_SIZE = 128;
constexpr int VALIDATE_FORM_SIZE = 64;
constexpr int VALIDATE_NUMBER_SIZE = 256;
constexpr uint32_t VALIDATE_REPORT_ERROR = 0x10000000u;
constexpr uint32_t VALIDATE_TYPE_MASK = 0x0000FFFFu;
constexpr int VALIDATE_UNKNOWN_TYPE = static_cast<int>(0x86000000u);
constexpr int VALIDATE_NO_SCHEME = static_cast<int>(0x84000000u);

// A check's verdict: a failure's code and reason go to the last error.
int validate_answer(script* owner, sp_call_s* call, int code, const char* reason) {
  if (code < 0) {
    owner->set_last_error(code);
    owner->set_last_error("%s", reason ? reason : "");
  }
  return owner->set_return_code_value(call, code);
}

std::unique_ptr<qvxedgar_validate_s> validate_request() {
  std::unique_ptr<qvxedgar_validate_s> request(new (std::nothrow) qvxedgar_validate_s);
  if (request) std::memset(request.get(), 0, sizeof *request);
  return request;
}

// The check of a data type; false for a type without one.
bool validate_by_type(uint32_t type, qvxedgar_validate_s* r, int* code) {
  switch (type) {
    case 0x01: *code = qvxedgar::validate_accession_number(r); return true;
    case 0x02: *code = qvxedgar::validate_category(r); return true;
    case 0x03: *code = qvxedgar::validate_ccc(r); return true;
    case 0x04: *code = qvxedgar::validate_cik(r); return true;
    case 0x05: *code = qvxedgar::validate_class_id(r); return true;
    case 0x06: *code = qvxedgar::validate_class_name(r); return true;
    case 0x07: *code = qvxedgar::validate_company_name(r); return true;
    case 0x08: *code = qvxedgar::validate_contact_name(r); return true;
    case 0x09: *code = qvxedgar::validate_cusip(r); return true;
    case 0x11: *code = qvxedgar::validate_date(r, '-'); return true;
    case 0x12: *code = qvxedgar::validate_date_mm_yyyy_type(r, '/'); return true;
    case 0x13: *code = qvxedgar::validate_date_yyyy(r); return true;
    case 0x14: *code = qvxedgar::validate_decimal_type_14_2(r); return true;
    case 0x15: *code = qvxedgar::validate_decimal_type_20_8(r); return true;
    case 0x16: *code = qvxedgar::validate_depository(r); return true;
    case 0x17: *code = qvxedgar::validate_description(r); return true;
    case 0x18: *code = qvxedgar::validate_document_type(r); return true;
    case 0x19: *code = qvxedgar::validate_email(r); return true;
    case 0x21: *code = qvxedgar::validate_entity_name(r); return true;
    case 0x22: *code = qvxedgar::validate_file_name(r); return true;
    case 0x23: *code = qvxedgar::validate_file_number(r); return true;
    case 0x24: *code = qvxedgar::validate_fiscal_year(r); return true;
    case 0x25: *code = qvxedgar::validate_entity_name(r); return true;
    case 0x26: *code = qvxedgar::validate_irs_number(r, 0, 0); return true;
    case 0x27: *code = qvxedgar::validate_item_id(r); return true;
    case 0x28: *code = qvxedgar::validate_item_id2(r); return true;
    // The two integer types pass every value.
    case 0x29:
    case 0x31: *code = 0; return true;
    case 0x32: *code = qvxedgar::validate_password(r); return true;
    case 0x33: *code = qvxedgar::validate_phone(r, 0); return true;
    case 0x34: *code = qvxedgar::validate_money(r, 0); return true;
    case 0x35: *code = qvxedgar::validate_number(r); return true;
    case 0x36: *code = qvxedgar::validate_security_name(r); return true;
    case 0x37: *code = qvxedgar::validate_serial_name(r); return true;
    case 0x38: *code = qvxedgar::validate_series_id(r); return true;
    case 0x39: *code = qvxedgar::validate_shares_id(r); return true;
    case 0x41: *code = qvxedgar::validate_sros(r); return true;
    case 0x42: *code = qvxedgar::validate_ss_number(r); return true;
    case 0x43: *code = qvxedgar::validate_tin_number(r); return true;
    case 0x100: *code = qvxedgar::validate_date_yyyy(r); return true;
    default: return false;
  }
}

int sk_edgar_validate_value(script* owner, sp_call_s* call) {
  auto request = validate_request();
  if (!request) return ERROR_MEMORY;
  int n = 0, type = 0;
  char label[VALIDATE_LABEL_SIZE] = {};
  int result = owner->get_parameter(call, &n, request->value, VALIDATE_TEXT_SIZE);
  if (result < 0 || (result = owner->get_parameter(call, &n, &type)) < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, label, sizeof label)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  std::snprintf(request->label, sizeof request->label, "%s", label[0] ? label : "field");
  const uint32_t bits = static_cast<uint32_t>(type);
  request->quiet = (bits & VALIDATE_REPORT_ERROR) ? 0 : 1;
  int code = 0;
  if (!validate_by_type(bits & VALIDATE_TYPE_MASK, request.get(), &code))
    return validate_answer(owner, call, VALIDATE_UNKNOWN_TYPE, "Unknown data type");
  return validate_answer(owner, call, code, request->message);
}

int sk_edgar_validate_date(script* owner, sp_call_s* call) {
  auto request = validate_request();
  if (!request) return ERROR_MEMORY;
  int n = 0, unused = 0;
  char form_type[VALIDATE_FORM_SIZE] = {};
  int result = owner->get_parameter(call, &n, request->value, VALIDATE_TEXT_SIZE);
  if (result < 0 || (result = owner->get_optional_parameter(call, &n, &unused)) < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, form_type, sizeof form_type)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  std::snprintf(request->label, sizeof request->label, "Name");
  std::snprintf(request->form_name, sizeof request->form_name, "%s", form_type);
  request->quiet = 1;
  return validate_answer(owner, call, qvxedgar::validate_date_type(request.get()), request->message);
}

int sk_edgar_validate_number(script* owner, sp_call_s* call) {
  int n = 0, flags = 0;
  uint32_t whole = 0, fraction = 0;
  char value[VALIDATE_NUMBER_SIZE] = {};
  int result = owner->get_parameter(call, &n, value, sizeof value);
  if (result < 0 || (result = owner->get_parameter(call, &n, &whole)) < 0) return result;
  if ((result = owner->get_parameter(call, &n, &fraction)) < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, &flags)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  char message[qvxedgar_validate_s::MESSAGE_SIZE] = {};
  const int code = qvxedgar::validate_number(value, whole, fraction, flags, message);
  return validate_answer(owner, call, code, message);
}

int sk_edgar_validate_filename(script* owner, sp_call_s* call) {
  int n = 0, relaxed = 0;
  std::unique_ptr<char[]> path(new (std::nothrow) char[VALIDATE_TEXT_SIZE]);
  if (!path) return ERROR_MEMORY;
  path[0] = 0;
  int result = owner->get_parameter(call, &n, path.get(), VALIDATE_TEXT_SIZE);
  if (result < 0 || (result = owner->get_optional_parameter(call, &n, &relaxed)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  std::unique_ptr<char[]> name(new (std::nothrow) char[VALIDATE_TEXT_SIZE]);
  if (!name) return ERROR_MEMORY;
  name[0] = 0;
  file::get_filename(path.get(), name.get(), VALIDATE_TEXT_SIZE);
  char message[file::EDGAR_MESSAGE_SIZE] = {};
  const int code = file::check_edgar_file_name(name.get(), message, relaxed == 0 ? 1 : 0);
  return validate_answer(owner, call, code, message);
}

int sk_edgar_validate_url(script* owner, sp_call_s* call) {
  int n = 0;
  std::unique_ptr<char[]> address(new (std::nothrow) char[VALIDATE_TEXT_SIZE]);
  if (!address) return ERROR_MEMORY;
  address[0] = 0;
  int result = owner->get_parameter(call, &n, address.get(), VALIDATE_TEXT_SIZE);
  if (result < 0 || (result = owner->check_last_parameter(call, n)) < 0) return result;
  if (!file::is_uri_scheme(address.get()))
    return validate_answer(owner, call, VALIDATE_NO_SCHEME, "URL msut have HTTP or HTTPS scheme.");
  char message[file::EDGAR_MESSAGE_SIZE] = {};
  int level = 0;
  const int code = file::check_edgar_url(address.get(), message, &level);
  // Passing or not, the check's code and text are the last error.
  owner->set_last_error(code);
  owner->set_last_error("%s", message);
  return owner->set_return_code_value(call, code | level);
}

}  // namespace

namespace qvxedgar_shell {

void register_validate_script_handlers() {
  qvxedgar_script::set_handler(VALIDATE_CODE | 0x071u, &sk_edgar_validate_date);
  qvxedgar_script::set_handler(VALIDATE_CODE | 0x072u, &sk_edgar_validate_filename);
  qvxedgar_script::set_handler(VALIDATE_CODE | 0x073u, &sk_edgar_validate_number);
  qvxedgar_script::set_handler(VALIDATE_CODE | 0x074u, &sk_edgar_validate_url);
  qvxedgar_script::set_handler(VALIDATE_CODE | 0x075u, &sk_edgar_validate_value);
}

}  // namespace qvxedgar_shell
