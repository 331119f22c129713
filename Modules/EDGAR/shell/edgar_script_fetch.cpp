// The EDGARFetch script functions: a company's archive list and filings
// from the public EDGAR site, by CIK or file number, and the company behind
// a file number.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_function_state.h"
#include "Modules/EDGAR/access/ea_object.h"
#include "Modules/EDGAR/shell/edgar_script.h"

namespace {

// Runs EDGAR queries for a script and turns the answers into clusters or tables. Each of the three
// list fetches works on an ea_object that lives for one call: fetch_options stores the limits in
// it, a fetch fills its lists, and the rows are then copied out to the script. Argument errors
// return a negative result to the engine, while a failed or empty query sets the last error and
// answers an empty cluster. Rows gathered before a failure are still delivered, with the failure's
// code as the last error. The file number lookup needs no object and answers one fixed set of
// pairs.
constexpr int FETCH_CIK_TEXT = 512;
constexpr int FETCH_DATE_TEXT = 20;
constexpr int FETCH_FILE_NUMBER = 128;
constexpr int FETCH_BAD_CIK = static_cast<int>(0x84000001u);
constexpr int FETCH_BAD_DATE = static_cast<int>(0x84000003u);

// A null message means that just the code is recorded; callers pass null when they have no text of
// their own to add.
int fetch_empty_cluster(script* owner, sp_call_s* call, int code, const char* message) {
  if (message) owner->set_last_error("%s", message);
  owner->set_last_error(code);
  return owner->set_return_cluster_pair(call, nullptr, static_cast<const char*>(nullptr), 0);
}

// A decimal CIK: digits only, fitting 64 bits.
bool fetch_decimal(const char* text, uint64_t* value) {
  // An empty text is refused here, since the loop would otherwise accept it as 0. Leading zeros
  // are harmless: "0000001234" gives 1234. *value is written on success alone.
  if (!text[0]) return false;
  uint64_t v = 0;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    const uint64_t digit = static_cast<uint64_t>(*p - '0');
    // Tests before multiplying, because unsigned arithmetic would wrap silently. With v at
    // 1844674407370955161 a further 5 gives exactly UINT64_MAX and passes; a further 6 lowers the
    // limit to 1844674407370955160 and is refused.
    if (v > (UINT64_MAX - digit) / 10) return false;
    v = v * 10 + digit;
  }
  *value = v;
  return true;
}

// The parameters after the CIK or file number, shared by the three list
// fetches; 0, a script error (negative, returned to the engine) or 1 when
// the call already answered (a before-date of the wrong form).
int fetch_options(script* owner, sp_call_s* call, int* n, int* exclude_owner, ea_object* object) {
  int result = owner->get_optional_parameter(call, n, exclude_owner);
  if (result < 0) return result;
  // One optional position has two meanings, told apart by type: an integer is a maximum count,
  // anything else is read as a stop date.
  if (*n < owner->get_parameter_count(call)) {
    if (owner->is_base_type_integer(call, *n) == 1) {
      int count = 0;
      if ((result = owner->get_parameter(call, n, &count)) < 0) return result;
      // Negative counts become 0 before the cast, which would otherwise turn -1 into 4294967295.
      object->max_count = count > 0 ? static_cast<uint32_t>(count) : 0;
    } else {
      if ((result = owner->get_parameter(call, n, object->stop_date, FETCH_DATE_TEXT)) < 0) return result;
    }
  }
  char before[FETCH_DATE_TEXT] = {};
  if ((result = owner->get_optional_parameter(call, n, before, sizeof before)) < 0) return result;
  int walk = 0;
  if ((result = owner->get_optional_parameter(call, n, &walk)) < 0) return result;
  if ((result = owner->check_last_parameter(call, *n)) < 0) return result;
  if (before[0]) {
    // Tests the shape alone, eight characters that are all digits: "20240131" passes, "2024-1-31"
    // has nine characters and fails. The length test guards the loop.
    bool digits = std::strlen(before) == 8;
    for (int i = 0; digits && i < 8; ++i) digits = before[i] >= '0' && before[i] <= '9';
    if (!digits) {
      fetch_empty_cluster(owner, call, FETCH_BAD_DATE, nullptr);
      // The answer is already set, so callers turn this 1 into 0 for the engine and must not run
      // the fetch.
      return 1;
    }
    // Copies the whole FETCH_DATE_TEXT buffer, terminator included, so before_date must be at
    // least that long.
    std::memcpy(object->before_date, before, sizeof before);
  }
  // The script's flag is inverted: a nonzero walk switches paging off, and 0 switches it on.
  object->paging = walk ? 0 : 1;
  object->set_progress(owner->progress_state.object);
  return 0;
}

// The CIK, as a number or as decimal text; 1 when the call already
// answered (text that is no number).
int fetch_cik(script* owner, sp_call_s* call, int* n, uint64_t* cik) {
  int result = 0;
  if (owner->is_base_type_string(call, *n) == 1) {
    char text[FETCH_CIK_TEXT] = {};
    if ((result = owner->get_parameter(call, n, text, sizeof text)) < 0) return result;
    // 2 means that the argument was read but holds no usable CIK. Nothing has been answered yet,
    // so the caller can go on to check the remaining arguments.
    return fetch_decimal(text, cik) ? 0 : 2;
  }
  int64_t number = 0;
  if ((result = owner->get_parameter(call, n, &number)) < 0) return result;
  // A negative number must be stopped before the unsigned cast, which would make it a huge CIK.
  if (number < 0) return 2;
  *cik = static_cast<uint64_t>(number);
  return 0;
}

// Matched by position with the values array in fetch_filing_table; the 7 in the table start and in
// the inner loop is the length of both.
const char* const filing_columns[] = {"form", "date", "file_no", "film_no", "description", "accession", "uri"};

int fetch_filing_table(script* owner, sp_call_s* call, const ea_object& object, int code) {
  const auto& rows = object.get_filing_rows();
  if (rows.empty()) {
    // A failure keeps its own code; a walk that found nothing says so.
    if (code < 0) return fetch_empty_cluster(owner, call, code, nullptr);
    return fetch_empty_cluster(owner, call, ERROR_EOD, "No data returned from EDGAR System.");
  }
  // There are rows in spite of the failure, so the table is still returned and the code tells the
  // script that it may be incomplete.
  if (code < 0) owner->set_last_error(code);
  int result = owner->set_return_cluster_table_start(call, static_cast<int>(rows.size()), 7);
  // Each step runs only while result is not negative, so the first failure skips the remaining
  // rows and the closing calls and is what the function returns.
  for (size_t i = 0; result >= 0 && i < rows.size(); ++i) {
    const ea_object::filing_row& r = rows[i];
    const std::string* values[] = {&r.form, &r.date, &r.file_number, &r.film_number, &r.description, &r.accession,
                                   &r.index_path};
    result = owner->set_return_cluster_table_row_start(call, static_cast<int>(i));
    for (int k = 0; result >= 0 && k < 7; ++k)
      result = owner->set_return_cluster_pair(call, filing_columns[k], values[k]->c_str(), 0);
    if (result >= 0) result = owner->set_return_cluster_table_row_end(call);
  }
  if (result >= 0) result = owner->set_return_cluster_table_end(call);
  return result < 0 ? result : 0;
}

// EDGARFetchFilingsByCIK and EDGARFetchFilingsByFileNumber.
int fetch_filings(script* owner, sp_call_s* call, bool by_file_number) {
  ea_object object;
  // The preset for exclude_owner depends on the search: 1 by file number, 0 by CIK. fetch_options
  // then reads the optional argument over it.
  int n = 0, result = 0, exclude_owner = by_file_number ? 1 : 0;
  uint64_t cik = 0;
  char file_number[FETCH_FILE_NUMBER] = {};
  int cik_state = 0;
  if (by_file_number) {
    if ((result = owner->get_parameter(call, &n, file_number, sizeof file_number)) < 0) return result;
  } else {
    if ((cik_state = fetch_cik(owner, call, &n, &cik)) < 0) return cik_state;
  }
  if ((result = fetch_options(owner, call, &n, &exclude_owner, &object)) != 0) return result < 0 ? result : 0;
  // The bad CIK is reported after the options are read, so a malformed argument list or
  // before-date takes precedence over it.
  if (cik_state) return fetch_empty_cluster(owner, call, FETCH_BAD_CIK, nullptr);
  const int code = by_file_number ? object.fetch_filing_index(0, file_number, exclude_owner)
                                  : object.fetch_filing_index(cik, nullptr, exclude_owner);
  return fetch_filing_table(owner, call, object, code);
}

}  // namespace

// Answers one full address per archive, as values without keys. The CIK and the options are
// checked in the same order as in fetch_filings.
int qvxedgar_script::sk_edgar_fetch_archive_list(script* owner, sp_call_s* call) {
  ea_object object;
  int n = 0, exclude_owner = 0;
  uint64_t cik = 0;
  const int cik_state = fetch_cik(owner, call, &n, &cik);
  if (cik_state < 0) return cik_state;
  if (const int result = fetch_options(owner, call, &n, &exclude_owner, &object); result != 0)
    return result < 0 ? result : 0;
  if (cik_state) return fetch_empty_cluster(owner, call, FETCH_BAD_CIK, nullptr);
  const int code = object.fetch_archive_list(cik, exclude_owner);
  std::string folder;
  object.fetch_archive_url(cik, &folder);
  int taken = 0, result = 0;
  for (const ea_object::archive_record& record : object.get_archive_list()) {
    // Excluded records stay in the object's list and are skipped here, so taken, not the list's
    // size, decides whether anything was found.
    if (record.excluded) continue;
    const std::string address = folder + record.path;
    if ((result = owner->set_return_cluster_pair(call, nullptr, address.c_str(), 0)) < 0) return result;
    ++taken;
  }
  // With nothing delivered, the fetch's own failure code wins; a fetch that succeeded without a
  // usable record is reported as ERROR_EOD.
  if (taken == 0) {
    if (code < 0) return fetch_empty_cluster(owner, call, code, nullptr);
    return fetch_empty_cluster(owner, call, ERROR_EOD, "No matching entries.");
  }
  if (code < 0) owner->set_last_error(code);
  return 0;
}

int qvxedgar_script::sk_edgar_fetch_filings_by_cik(script* owner, sp_call_s* call) {
  return fetch_filings(owner, call, false);
}

int qvxedgar_script::sk_edgar_fetch_filings_by_file_number(script* owner, sp_call_s* call) {
  return fetch_filings(owner, call, true);
}

int qvxedgar_script::sk_edgar_fetch_file_number_info(script* owner, sp_call_s* call) {
  int n = 0;
  char file_number[FETCH_FILE_NUMBER] = {};
  int result = owner->get_parameter(call, &n, file_number, sizeof file_number);
  if (result < 0 || (result = owner->check_last_parameter(call, n)) < 0) return result;
  ea_filer_data_s company;
  if ((result = ea_object::fetch_company_data_by_file_number(file_number, &company)) < 0)
    return fetch_empty_cluster(owner, call, result, nullptr);
  const char* const keys[] = {"CompanyName",     "CIK",         "FileNumber", "SIC", "MailingAddress",
                              "BusinessAddress", "PhoneNumber", "SOI",        "FYE"};
  // Paired by position with keys, and the 9 in the loop below is the length of both; a new field
  // needs all three changed.
  const char* const values[] = {company.company_name,     company.cik,   company.file_number,
                                company.sic,              company.mailing_address,
                                company.business_address, company.phone, company.state_of_inc,
                                company.fye};
  for (int k = 0; k < 9; ++k) {
    if ((result = owner->set_return_cluster_pair(call, keys[k], values[k], 0)) < 0) return result;
  }
  return 0;
}
