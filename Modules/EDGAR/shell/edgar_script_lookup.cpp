// The look-up script functions: a CIK's company data with its series and
// classes from the company database (EDGARLookupCIK, EDGARLookupClass,
// EDGARLookupSeries, EDGARGetClassTable). They need no session manager and
// are in CadrelBasic's table too.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "Modules/EDGAR/access/sec_cik_lookup.h"
#include "Modules/EDGAR/shell/edgar_script.h"

namespace {

// The sizes are in bytes and include the terminating zero.
constexpr int LOOKUP_CIK_TEXT = 256;
constexpr int LOOKUP_ID_TEXT = 24;
constexpr int LOOKUP_LIST_SIZE = 4096;
// The cast turns a value above INT_MAX into a negative int, here -2080374782, and the "< 0" tests
// for failure depend on that sign.
constexpr int LOOKUP_BAD_ID = static_cast<int>(0x84000002u);
constexpr int LOOKUP_CIK_NOT_FOUND = static_cast<int>(0x81000001u);
constexpr int LOOKUP_ID_NOT_FOUND = static_cast<int>(0x81000002u);

// The company data of one look-up with the buffers it fills.
struct lookup_company_s {
  // The constructor stores the addresses of this object's own list and records in data, so the
  // look-up fills them through data alone. The object must stay where it was built: a copied data
  // would still point into the first object.
  cik_data_s data{};
  char list[LOOKUP_LIST_SIZE] = {};
  mem_object records;
  lookup_company_s() {
    data.series_list = list;
    data.series_list_size = sizeof list;
    data.series = &records;
  }
  // An unallocated object counts as no records and is answered before its header is read.
  int count() {
    if (!records.is_allocated()) return 0;
    return static_cast<mem_acd_s*>(records)->used;
  }
  // There is no bounds test here; callers keep i at 0 or above and below count().
  const cik_series_s& at(int i) { return static_cast<const cik_series_s*>(records.get_pointer())[i]; }
};

// The code goes to the last error and is not returned. The result is that of the pair call, so a
// failed look-up does not by itself fail the script statement.
int lookup_empty_cluster(script* owner, sp_call_s* call, int code) {
  owner->set_last_error(code);
  return owner->set_return_cluster_pair(call, nullptr, static_cast<const char*>(nullptr), 0);
}

// Digits only, fitting 64 bits.
bool lookup_decimal(const char* text, unsigned long long* value) {
  // Without this test an empty text would pass the loop untouched and count as the number 0.
  if (!text[0]) return false;
  unsigned long long v = 0;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    const unsigned long long digit = static_cast<unsigned long long>(*p - '0');
    // Tests for overflow before multiplying. With v = 1844674407370955161 the digit 5 still fits,
    // giving the largest 64-bit value, while the digit 6 lowers the limit to 1844674407370955160
    // and is refused.
    if (v > (~0ull - digit) / 10) return false;
    v = v * 10 + digit;
  }
  *value = v;
  return true;
}

// The CIK parameter, a number or decimal text, as decimal text; 1 when the
// text is no number (the caller answers), a negative script error, else 0.
int lookup_read_cik(script* owner, sp_call_s* call, int* n, std::string* cik) {
  int result = 0;
  // Text goes through a number and back, which drops leading zeros: "0000001234" becomes "1234",
  // the same text a numeric parameter 1234 gives.
  if (owner->is_base_type_string(call, *n) == 1) {
    char text[LOOKUP_CIK_TEXT] = {};
    if ((result = owner->get_parameter(call, n, text, sizeof text)) < 0) return result;
    unsigned long long value = 0;
    // The result 1 cannot be confused with a script error, which is negative. It lets the caller
    // read its remaining parameters before it answers.
    if (!lookup_decimal(text, &value)) return 1;
    *cik = std::to_string(value);
    return 0;
  }
  int64_t number = 0;
  if ((result = owner->get_parameter(call, n, &number)) < 0) return result;
  *cik = std::to_string(number);
  return 0;
}

// A series or class identifier upper-cased in place: ten characters, the
// kind letter and nine digits.
bool lookup_id_well_formed(char* id, char kind) {
  // Only ASCII letters change, whatever the locale, and the text stays changed even when the
  // identifier is then refused. For kind 'S', "s000012345" becomes "S000012345" and passes; for
  // kind 'C' it fails on its first letter.
  for (char* p = id; *p; ++p)
    if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
  // The length is tested first so that the digit loop, which runs to index 9, stays inside the
  // text.
  if (std::strlen(id) != 10 || id[0] != kind) return false;
  for (int i = 1; i < 10; ++i)
    if (id[i] < '0' || id[i] > '9') return false;
  return true;
}

// The identifiers of the class records after record `series`, up to the
// next series, one blank apart (at most 4095 characters).
std::string lookup_classes_of(lookup_company_s& company, int series) {
  std::string list;
  // Relies on the record order, in which classes follow their series. With kinds S C C S C, series
  // 0 gives records 1 and 2, and series 3 gives record 4.
  for (int i = series + 1; i < company.count() && company.at(i).kind != 'S'; ++i) {
    if (company.at(i).kind != 'C') continue;
    // The longer list is built before it is accepted, so the limit falls between identifiers and
    // does not cut one. With ten-character identifiers 372 fit (4091 characters) and the next
    // would make 4102.
    std::string next = list.empty() ? company.at(i).id : list + " " + company.at(i).id;
    if (next.size() > LOOKUP_LIST_SIZE - 1) break;
    list = next;
  }
  return list;
}

// Taking the key as std::string lets callers pass a joined key such as p + "ID"; the temporary
// lives until the call returns.
int lookup_pair(script* owner, sp_call_s* call, const std::string& key, const char* value) {
  return owner->set_return_cluster_pair(call, key.c_str(), value, 0);
}

int lookup_cik_cluster(script* owner, sp_call_s* call, lookup_company_s& company) {
  const cik_data_s& d = company.data;
  const std::pair<const char*, const char*> fields[] = {
      {"CompanyName", d.company_name}, {"CIK", d.cik},          {"FileNumber", d.file_number},
      {"EntityType", d.entity_type},   {"SIC", d.sic_code},     {"Address", d.address},
      {"PhoneNumber", d.phone},        {"SOI", d.state_incorporation}, {"FYE", d.fiscal_year_end},
      {"LastUpdate", d.last_update}};
  int result = 0;
  for (const auto& field : fields)
    if ((result = lookup_pair(owner, call, field.first, field.second)) < 0) return result;
  // A company without a series list ends here with its ten company pairs, which is a success.
  if (!company.list[0]) return 0;
  if ((result = lookup_pair(owner, call, "SeriesList", company.list)) < 0) return result;
  std::string series;  // the identifier of the last series record met
  // The loop condition tests result too, because the last pair of either branch stores it without
  // a break of its own.
  for (int i = 0; i < company.count() && result >= 0; ++i) {
    const cik_series_s& r = company.at(i);
    if (r.kind == 'S') {
      series = r.id;
      // The series identifier prefixes the keys to keep them distinct in one flat cluster:
      // S000001234_ID for a series, S000001234_C000005678_Ticker for a class below it.
      const std::string p = series + "_";
      const std::string classes = lookup_classes_of(company, i);
      if ((result = lookup_pair(owner, call, p + "ID", r.id)) < 0) break;
      if ((result = lookup_pair(owner, call, p + "Name", r.name)) < 0) break;
      if ((result = lookup_pair(owner, call, p + "Status", r.status)) < 0) break;
      result = lookup_pair(owner, call, p + "Classes", classes.c_str());
    } else if (r.kind == 'C') {
      const std::string q = series + "_" + r.id + "_";
      if ((result = lookup_pair(owner, call, q + "ID", r.id)) < 0) break;
      if ((result = lookup_pair(owner, call, q + "Name", r.name)) < 0) break;
      if ((result = lookup_pair(owner, call, q + "Ticker", r.ticker)) < 0) break;
      result = lookup_pair(owner, call, q + "Status", r.status);
    }
  }
  return result < 0 ? result : 0;
}

// The look-up itself; its failure is the last error with an empty cluster
// (returns 1 then). `not_found` stands for the look-up's "nothing found".
int lookup_run(script* owner, sp_call_s* call, const std::string& cik, lookup_company_s* company, int not_found,
               int* answered) {
  *answered = 0;
  // Also fills company->list and company->records, through the pointers the constructor put into
  // data.
  int result = sec_cik_lookup::get_cik_data(cik.c_str(), &company->data);
  if (result >= 0) return 0;
  // Only ERROR_EOD is replaced, and a not_found of 0 leaves it as it is. Callers must test
  // *answered rather than the result, since giving the empty cluster can itself succeed.
  if (result == ERROR_EOD && not_found != 0) result = not_found;
  *answered = 1;
  return lookup_empty_cluster(owner, call, result);
}

// EDGARLookupClass (kind 'C') and EDGARLookupSeries (kind 'S').
int lookup_one_id(script* owner, sp_call_s* call, char kind) {
  int n = 0;
  std::string cik;
  int result = lookup_read_cik(owner, call, &n, &cik);
  if (result < 0) return result;
  // Kept aside because result is reused by the next reads. A script error in a later parameter
  // thus takes precedence over the bad CIK.
  const bool bad_cik = result == 1;
  char id[LOOKUP_ID_TEXT] = {};
  if ((result = owner->get_parameter(call, &n, id, sizeof id)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  if (bad_cik) return lookup_empty_cluster(owner, call, static_cast<int>(0x84000001u));
  // The identifier is checked before anything is asked of the network.
  if (!lookup_id_well_formed(id, kind)) return lookup_empty_cluster(owner, call, LOOKUP_BAD_ID);
  lookup_company_s company;
  int answered = 0;
  result = lookup_run(owner, call, cik, &company, LOOKUP_CIK_NOT_FOUND, &answered);
  if (answered) return result;
  // The loop stops at the hit, so series is then the last series record before it. With kinds S C
  // C S C and a hit at 4, series is 3.
  int hit = -1, series = -1;
  for (int i = 0; i < company.count() && hit < 0; ++i) {
    const cik_series_s& r = company.at(i);
    if (r.kind == kind && std::strcmp(r.id, id) == 0) hit = i;
    else if (r.kind == 'S') series = i;
  }
  if (hit < 0) return lookup_empty_cluster(owner, call, LOOKUP_ID_NOT_FOUND);
  const cik_series_s& r = company.at(hit);
  if ((result = lookup_pair(owner, call, "CompanyName", company.data.company_name)) < 0) return result;
  if ((result = lookup_pair(owner, call, "CIK", company.data.cik)) < 0) return result;
  if (kind == 'S') {
    // Needs a named string, because keys holds only a pointer to its characters.
    const std::string classes = lookup_classes_of(company, hit);
    const std::pair<const char*, const char*> keys[] = {
        {"SeriesID", r.id}, {"SeriesName", r.name}, {"SeriesStatus", r.status}, {"Classes", classes.c_str()}};
    for (const auto& key : keys)
      if ((result = lookup_pair(owner, call, key.first, key.second)) < 0) return result;
    return 0;
  }
  // A class with no series record before it gets no series keys at all, rather than blank ones.
  if (series >= 0) {
    const cik_series_s& s = company.at(series);
    const std::pair<const char*, const char*> keys[] = {
        {"SeriesID", s.id}, {"SeriesName", s.name}, {"SeriesStatus", s.status}};
    for (const auto& key : keys)
      if ((result = lookup_pair(owner, call, key.first, key.second)) < 0) return result;
  }
  const std::pair<const char*, const char*> keys[] = {
      {"ClassID", r.id}, {"ClassName", r.name}, {"ClassTicker", r.ticker}, {"ClassStatus", r.status}};
  for (const auto& key : keys)
    if ((result = lookup_pair(owner, call, key.first, key.second)) < 0) return result;
  return 0;
}

// The CIK of EDGARLookupCIK and EDGARGetClassTable, and their look-up.
int lookup_company_call(script* owner, sp_call_s* call, lookup_company_s* company, int* answered) {
  int n = 0;
  std::string cik;
  *answered = 1;
  // *answered was set to 1 beforehand because every early return below finishes the call. Only
  // lookup_run sets it back to 0, once the data are in company.
  int result = lookup_read_cik(owner, call, &n, &cik);
  if (result < 0) return result;
  const bool bad_cik = result == 1;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  if (bad_cik) return lookup_empty_cluster(owner, call, ERROR_SYNTAX);
  return lookup_run(owner, call, cik, company, 0, answered);
}

}  // namespace

int qvxedgar_script::sk_edgar_lookup_cik(script* owner, sp_call_s* call) {
  lookup_company_s company;
  int answered = 0;
  const int result = lookup_company_call(owner, call, &company, &answered);
  if (answered) return result;
  return lookup_cik_cluster(owner, call, company);
}

// The kind letter decides the accepted identifier, the records searched and the keys given back.
int qvxedgar_script::sk_edgar_lookup_class(script* owner, sp_call_s* call) { return lookup_one_id(owner, call, 'C'); }

int qvxedgar_script::sk_edgar_lookup_series(script* owner, sp_call_s* call) {
  return lookup_one_id(owner, call, 'S');
}

int qvxedgar_script::sk_edgar_get_class_table(script* owner, sp_call_s* call) {
  lookup_company_s company;
  int answered = 0;
  int result = lookup_company_call(owner, call, &company, &answered);
  if (answered) return result;
  // A company without series fails the statement rather than give an
  // empty table.
  if (!company.list[0] || company.count() == 0) return ERROR_SOFT;
  // The row count is announced ahead, so the loop must give a row for every record. The 5 matches
  // the pairs written per row and must change with them.
  result = owner->set_return_cluster_table_start(call, company.count(), 5);
  std::string series;
  for (int i = 0; result >= 0 && i < company.count(); ++i) {
    const cik_series_s& r = company.at(i);
    if (r.kind == 'S') series = r.id;
    // A series row is named by its identifier, a class row by both, for example
    // S000001234_C000005678.
    const std::string row = r.kind == 'S' ? series : series + "_" + r.id;
    result = owner->set_return_cluster_table_row_start(call, row.c_str());
    // The identifier column that does not apply is left blank, so that rows of both kinds have the
    // same five columns.
    if (result >= 0) result = lookup_pair(owner, call, "SeriesID", r.kind == 'S' ? r.id : "");
    if (result >= 0) result = lookup_pair(owner, call, "ClassID", r.kind == 'S' ? "" : r.id);
    if (result >= 0) result = lookup_pair(owner, call, "Name", r.name);
    if (result >= 0) result = lookup_pair(owner, call, "Ticker", r.ticker);
    if (result >= 0) result = lookup_pair(owner, call, "Status", r.status);
    if (result >= 0) result = owner->set_return_cluster_table_row_end(call);
  }
  // After a failure the open row and the table are left unclosed, and the engine's code is
  // returned.
  if (result >= 0) result = owner->set_return_cluster_table_end(call);
  return result < 0 ? result : 0;
}
