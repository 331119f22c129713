// The CIK and CCC checks: the EDGAR Next API path, the web path through
// the filing site's company area, the company database's pages, and the
// verdict texts that stand where a company name would.
#include "Modules/EDGAR/access/sec_cik_lookup.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/strings/xstring_case_change.h"
#include "FrameWork/Support/strings/xstring_regex.h"
#include "FrameWork/Support/strings/xstring_shorten.h"
#include "FrameWork/Support/ui/progress.h"
#include "Modules/EDGAR/access/sec_api.h"
#include "Modules/EDGAR/access/sec_cik_pages.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/access/sec_man_detail.h"
#include "Modules/EDGAR/submission/edgar_strings.h"

namespace {

using namespace cikl_page;

constexpr int CIKL_6144 = 6144;  // could not connect to site
constexpr int CIKL_6145 = 6145;  // could not access site
constexpr int CIKL_6153 = 6153;  // encountered an API error
// The longest name, value or table cell taken from a page, in characters. The cut is made on the
// raw page text, before cikl_decode where that is used.
constexpr int CIKL_CELL_LIMIT = 511;

// The lock that keeps web checks one at a time (they share the filing
// site's sign-in).
std::timed_mutex& cikl_web_lock() {
  // A static local is built on the first call, and the language makes that safe when several
  // threads call at once.
  static std::timed_mutex lock;
  return lock;
}

// A message of the library's string table with one to three texts.
void cikl_show(int id, const char* a, const char* b = "", const char* c = "") {
  mb::ok(edgar_strings::instance(), id, a, b, c);
}

// ---- Descriptions ----

// The description of a company from its values: one line, or (detailed) a
// record of double-quoted fields with those the flags add.
std::string cikl_description(const std::vector<std::string>& base, const std::vector<std::string>& extra,
                             int detailed) {
  // base: name, street 1, street 2, city, state, zip
  if (detailed) {
    // The opening quote is written here and the closing one at the return, with "," between
    // values. Empty values keep their place: Acme, 1 Main St, an empty street 2, Reno, NV, 89501
    // gives "Acme","1 Main St","","Reno","NV","89501".
    std::string out = "\"";
    bool first = true;
    auto add = [&](const std::string& v) {
      if (!first) out += "\",\"";
      out += v;
      first = false;
    };
    for (const std::string& v : base) add(v);
    for (const std::string& v : extra) add(v);
    return out + "\"";
  }
  // The one-line form leaves out the extra values, and an empty street 2 leaves no gap: Acme 1
  // Main St Reno, NV 89501. base must hold its six values, as they are taken by fixed index.
  std::string out = base[0] + " " + base[1];
  if (!base[2].empty()) out += " " + base[2];
  out += " " + base[3] + ", " + base[4] + " " + base[5];
  return out;
}

// ---- The company area's fields ----

const char* const cikl_company_fields[] = {
    "cik", "companyName", "irsNum", "stateIncorp", "yearEnd", "sic", "repNum", "parentCIK", "filerType",
    "street1", "street2", "city", "state", "country", "zip", "phone", "mstreet1", "mstreet2", "mcity",
    "mstate", "mcountry", "mzip", "cname", "cphone", "internet", "cstreet1", "cstreet2", "ccity", "cstate",
    "ccountry", "czip", "aname", "aphone", "astreet1", "astreet2", "acity", "astate", "acountry", "azip",
    "ownerOrganization", "sentDate", "lastName", "firstName", "middleName", "suffix", "companyIndividual", "tin",
    "dba", "fname", "acceleratedFilerStatus", "acceleratedFilerStatusPeriod", "regulatedEntityType"};
// The table gives 52 names, at index 0 to 51. Their order matters: read_company_area_values stops
// by index, so a name added or moved can change where reading ends.
constexpr int CIKL_FIELD_COUNT = sizeof cikl_company_fields / sizeof cikl_company_fields[0];

// The match is exact, including case, and -1 means the name is not in the table.
int cikl_field_index(const std::string& name) {
  for (int i = 0; i < CIKL_FIELD_COUNT; ++i)
    if (name == cikl_company_fields[i]) return i;
  return -1;
}

// Names are matched by part, so "street" covers street1, mstreet1 and cstreet2 alike. A state of
// two characters is taken as a code and left alone: NY stays as it is, while NEW YORK is changed.
bool cikl_takes_case_change(const std::string& name, const std::string& value) {
  if (name == "companyName") return true;
  if (name.find("street") != std::string::npos || name.find("cname") != std::string::npos ||
      name.find("city") != std::string::npos)
    return true;
  return name.find("state") != std::string::npos && value.size() != 2;
}

std::vector<std::string> cikl_area_values(const std::string& page, int flags) {
  // The values stand in the order of cikl_company_fields, so one index serves for both the name
  // and its value below.
  std::vector<std::string> values = sec_cik_lookup::read_company_area_values(page.c_str());
  if (flags & CIK_CHECK_CASE_CHANGE)
    for (int i = 0; i < CIKL_FIELD_COUNT; ++i)
      if (!values[i].empty() && cikl_takes_case_change(cikl_company_fields[i], values[i]))
        xString::case_change(values[i].data(), CASE_CHANGE_INITIAL);
  return values;
}


bool cikl_api_path_chosen() {
  if (!sec_man::exists()) return false;
  const int mode = sec_man::get_en_beta_mode();
  // Both tokens must be present; their dates are not looked at here. An expired token therefore
  // still selects the API path, and the failure shows in the API's reply.
  return (mode == 1 || mode == 2) && sec_man::has_api_tokens(1) == 1;
}

std::string cikl_api_reply_message(sec_api& api) {
  char text[256] = {};
  api.get_error_message(text, sizeof text);
  return text;
}

struct cikl_fields {
  std::vector<std::string> items;
};

// Returns the number of fields. Null or empty text gives 0, which the CIK/CCC checks take as
// nothing to do. A read error ends the list but keeps the fields already read.
int cikl_read_list(const char* text, cikl_fields* out) {
  out->items.clear();
  // The reader is given a writable pointer, so it works on a copy, and the copy must live as long
  // as the reader.
  std::string record = text ? text : "";
  if (record.empty()) return 0;
  csvString reader;
  reader.set_record(record.data());
  // No field is longer than the whole record, so a buffer of the record's size plus two takes
  // whichever field comes.
  std::vector<char> buffer(record.size() + 2);
  while (true) {
    const int r = reader.get_field(buffer.data(), static_cast<int>(buffer.size()));
    if (r < 0) break;
    out->items.push_back(std::string(qvxedgar_text::trim(buffer.data())));
    if (reader.is_last_field()) break;
  }
  return static_cast<int>(out->items.size());
}

// position carries the write point from one call to the next, so it must start at 0 together with
// an emptied output and be shared by all fields of one result.
int cikl_append(char* output, int size, int* position, const std::string& field) {
  return csvString::append_field(field.c_str(), output, position, size - 1);
}

}  // namespace

// ---- Verdict texts ----

int sec_cik_lookup::is_name_bad_cik_ccc(const char* text, char* ccc) {
  // Tells a verdict standing in the place of a company name from a real name: 1 for a verdict,
  // else 0. When given, ccc needs 9 bytes and is emptied first; it is filled only when the text
  // names the right CCC.
  if (ccc) ccc[0] = 0;
  if (!text) return 0;
  // These texts are tied to the ones the checks write. "CIK/CCC not verified." is the start that
  // check_cik_ccc_api writes, directly or through adjust_api_error, and "CCC is incorrect - use "
  // is its text for a wrong CCC. A change on one side must be made on the other.
  if (std::strcmp(text, "(CIK/CCC combination is invalid)") == 0 ||
      std::strcmp(text, "CIK/CCC combination is invalid") == 0 || std::strstr(text, "CIK/CCC not verified."))
    return 1;
  if (!std::strstr(text, "CCC is incorrect - use ")) return 0;
  if (ccc) {
    static const xString::trusted_regex* pattern =
        xString::regex_trusted("\\(?CCC is incorrect - use ([A-Za-z0-9@#$*]{8})\\)?", 1);
    const char* from = std::strstr(text, "CCC is incorrect - use ");
    // Steps back over an opening bracket so that the match begins at start, with no text before it
    // to be carried into the replacement. The test from > text keeps from[-1] inside the string.
    // For "(CCC is incorrect - use ab12cd3$)" the code is ab12cd3$.
    const char* start = from > text && from[-1] == '(' ? from - 1 : from;
    char code[64] = {};
    if (xString::regex_search(pattern, start) == 1 &&
        xString::regex_replace(pattern, start, "$1", code, sizeof code) == 1) {
      // The replacement keeps what follows the match: the code is its first
      // eight characters.
      std::snprintf(ccc, 9, "%.8s", code);
    }
  }
  return 1;
}

// message is both input and output and must hold 256 bytes. With the prefix "CIK lookup failed"
// and a full stop asked for, "Forbidden" becomes "CIK lookup failed. Filer or User token is
// invalid."
int sec_cik_lookup::adjust_api_error(const char* prefix, char* message, int add_full_stop) {
  if (!message) return 0;
  if (std::strcmp(message,
                  "CIK of the request does not match the filer API token CIK -OR- filer API token CIK has no active "
                  "delegation from request CIK") == 0 ||
      std::strstr(message, "has no active delegation from request the requested CIK"))
    std::snprintf(message, 256, "%s", "Filer does not have permission");
  else if (std::strcmp(message, "Forbidden") == 0)
    std::snprintf(message, 256, "%s", "Filer or User token is invalid");
  // The message is shortened before the prefix goes on, so the prefix is kept whole however long
  // the API's text is.
  xString::trail_off(message, 80);
  // The text is put together in a second buffer because snprintf must not read from the buffer it
  // writes to.
  char joined[256];
  std::snprintf(joined, sizeof joined, "%s. %s", prefix ? prefix : "", message);
  if (add_full_stop) {
    const size_t n = std::strlen(joined);
    // A text that already ends in a full stop does not get another, and the length test keeps a
    // byte for the terminator.
    if (n == 0 || joined[n - 1] != '.') {
      if (n + 1 < sizeof joined) {
        joined[n] = '.';
        joined[n + 1] = 0;
      }
    }
  }
  std::snprintf(message, 256, "%s", joined);
  return 0;
}

// Returns ERROR_CANCEL when the page says that nothing was found, else 0. With an output of 256
// bytes the text goes there and no box is shown; with a null output the user gets the box instead.
int sec_cik_lookup::check_not_found_page(const char* page, char* output) {
  if (output) output[0] = 0;
  if (!page) return 0;
  const char* found = nullptr;
  if (std::strstr(page, "The selected company was not found")) found = "The CIK was not found";
  else if (std::strstr(page, "No companies were found")) found = "No companies were found";
  if (!found) return 0;
  if (output) {
    std::snprintf(output, 256, "%s", found);
  } else {
    cikl_show(CIKL_6145, "Check CIK", sec_man::sec_site, found);
  }
  return ERROR_CANCEL;
}

// ---- CIK/CCC checks ----

int sec_cik_lookup::check_cik_ccc(const char* cik_list, const char* ccc_list, char* output, int output_size,
                                  int detailed, int quiet, int flags, int site) {
  // Both paths write one field for each CIK and fill detailed records in the same order, so a
  // caller need not know which one ran. site matters only to the web path.
  if (cikl_api_path_chosen()) return check_cik_ccc_api(cik_list, ccc_list, output, output_size, detailed, quiet, flags);
  return check_cik_ccc_edgar(cik_list, ccc_list, output, output_size, detailed, quiet, flags, site);
}

// A return of 0 does not mean that the CIKs are good: failures and wrong CCCs are written to
// output as texts, which is_name_bad_cik_ccc can recognise. Only an unusable output buffer gives
// an error code.
int sec_cik_lookup::check_cik_ccc_api(const char* cik_list, const char* ccc_list, char* output, int output_size,
                                      int detailed, int quiet, int flags) {
  if (!output || output_size <= 1) return ERROR_PARAMETER;
  output[0] = 0;
  cikl_fields ciks, cccs;
  if (cikl_read_list(cik_list, &ciks) == 0 || cikl_read_list(ccc_list, &cccs) == 0) return 0;
  progress window;
  if (!quiet) window.create("Checking CIKs...", 0, nullptr, nullptr), window.update(0);
  sec_api api;
  int position = 0;
  const int count = static_cast<int>(ciks.items.size());
  for (int i = 0; i < count; ++i) {
    const std::string& cik = ciks.items[i];
    // When the CCC list is shorter, the missing CCC counts as empty. A reply that holds a CCC then
    // differs from it and gives the "use" text.
    const std::string ccc = i < static_cast<int>(cccs.items.size()) ? cccs.items[i] : std::string();
    // One client serves the whole list, so it is cleared of the last reply and given its options
    // again before each CIK.
    api.reset();
    api.set_default_options();
    if (!quiet) {
      api.set_progress(&window);
      window.set_message("Checking %s (%d of %d)", cik.c_str(), i, count);
      window.update(i * 100 / count);
    }
    const int result = api.run_filer_account(cik.c_str());
    // A call that fails outright ends the whole list. Its message replaces the fields already
    // written for earlier CIKs, so output then holds a single text. A call that runs but does not
    // reach SEC_API_DONE spoils only its own field, further down.
    if (result < 0) {
      char message[256];
      std::snprintf(message, sizeof message, "%s", cikl_api_reply_message(api).c_str());
      adjust_api_error("CIK/CCC not verified", message, 0);
      std::snprintf(output, static_cast<size_t>(output_size), "%s", message);
      if (!quiet) window.destroy();
      return 0;
    }
    std::string field;
    if (api.get_state() == SEC_API_DONE) {
      // A member that is absent or cannot be read comes back as an empty string, so the code below
      // needs no error checks.
      auto member = [&api](const char* name) {
        char path[96], value[512] = {};
        std::snprintf(path, sizeof path, "obj.filerInfo[0].%s", name);
        if (api.get_reply_string(path, value, sizeof value) < 0) value[0] = 0;
        return std::string(value);
      };
      // Three outcomes follow: no access, a CCC that differs, or the description. A reply with no
      // CCC at all also leads to the description.
      const std::string reply_ccc = member("ccc");
      if (reply_ccc == "no-access") {
        field = "CIK/CCC not verified. Filer is delegated but User is not";
      } else if (!reply_ccc.empty() && reply_ccc != ccc) {
        field = "CCC is incorrect - use " + reply_ccc;
      } else {
        auto either = [&member](const char* a, const char* b) {
          std::string v = member(a);
          return v.empty() ? member(b) : v;
        };
        std::vector<std::string> base = {member("entityName"), member("mailStreet1"), member("mailStreet2"),
                                         member("mailCity"), either("mailForeignState", "mailStateCode"),
                                         member("mailZip")};
        // The order of the added fields is fixed, but their positions depend on the flags. Phone
        // and SIC alone give a detailed record of 6 + 1 + 1 = 8 fields; the business address adds
        // five more between them. read_company_area uses the same order, and the two must stay
        // alike.
        std::vector<std::string> extra;
        if (flags & CIK_CHECK_PHONE) extra.push_back(member("businessPhone"));
        if (flags & CIK_CHECK_STATE_INC) extra.push_back(member("stateCode"));
        if (flags & CIK_CHECK_BUSINESS_ADDRESS) {
          extra.push_back(member("businessStreet1"));
          extra.push_back(member("businessStreet2"));
          extra.push_back(member("businessCity"));
          extra.push_back(either("businessForeignState", "businessStateCode"));
          extra.push_back(member("businessZip"));
        }
        if (flags & CIK_CHECK_SIC) extra.push_back(member("sicCode"));
        if (flags & CIK_CHECK_FILE_NUMBER) extra.push_back(member("repFileNum"));
        field = cikl_description(base, extra, detailed);
      }
    } else {
      char message[256];
      std::snprintf(message, sizeof message, "%s", cikl_api_reply_message(api).c_str());
      adjust_api_error("CIK/CCC not verified", message, 0);
      field = message;
    }
    cikl_append(output, output_size, &position, field);
  }
  if (!quiet) window.update(100), window.destroy();
  return 0;
}

// The order is: take the lock, read the lists, sign in, then make two requests for each CIK on the
// one connection. After the login has been tried, each exit must call release and then finish. The
// lock frees itself on return.
int sec_cik_lookup::check_cik_ccc_edgar(const char* cik_list, const char* ccc_list, char* output, int output_size,
                                        int detailed, int quiet, int flags, int site) {
  if (!output || output_size <= 1) return ERROR_PARAMETER;
  // 1. One web check at a time; an interactive caller waits about 30 s.
  std::unique_lock<std::timed_mutex> hold(cikl_web_lock(), std::defer_lock);
  progress window;
  if (quiet) {
    // A quiet caller waits without a limit, as there is no window to keep alive.
    hold.lock();
  } else {
    window.create("Checking CIKs...", 0, nullptr, nullptr);
    window.set_message("Waiting on Background thread...");
    // The lock is tried in short steps so that the window can be updated in between: 1000 tries of
    // 30 ms make the 30 seconds, and attempt / 10 moves the bar from 0 to 99.
    for (int attempt = 0; attempt < 1000 && !hold.owns_lock(); ++attempt) {
      if (hold.try_lock()) break;
      window.update(attempt / 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
  }
  // 2.
  output[0] = 0;
  cikl_fields ciks, cccs;
  // Empty lists are dealt with before the sign-in, so they cost no request.
  if (cikl_read_list(cik_list, &ciks) == 0 || cikl_read_list(ccc_list, &cccs) == 0) {
    if (!quiet) window.destroy();
    return 0;
  }
  // 3. The sign-in.
  secman_con_s record{};
  int result = sec_man::setup_connection(site == 1 ? 1 : 0, &record);
  auto finish = [&](int code) {
    if (!quiet) window.destroy();
    // The record is wiped because it served for the sign-in. Writing through a volatile pointer
    // keeps the compiler from dropping stores to an object that is about to go. Nothing may use
    // the record afterwards, so release has to come first.
    volatile char* bytes = reinterpret_cast<volatile char*>(&record);
    for (size_t i = 0; i < sizeof record; ++i) bytes[i] = 0;
    return code;
  };
  if (result < 0) {
    if (quiet) std::snprintf(output, static_cast<size_t>(output_size), "%s", "Session manager not available");
    // For a quiet caller the reason is in output and the code is ERROR_CONDITION; an interactive
    // caller gets the original code.
    return finish(quiet ? ERROR_CONDITION : result);
  }
  std::snprintf(record.TaskName, sizeof record.TaskName, "Retrieve CIK Information");
  record.quiet = quiet;
  if (!quiet) {
    window.set_message("Logging in...");
    window.update(0);
    record.progress = &window;
    window.set_submessage("Waiting on Background Operation...");
  }
  result = sec_man::login(&record);
  if (result < 0) {
    sec_man::release(&record);
    if (quiet) {
      // ErrorStatus has to be copied here, since finish wipes the record that holds it.
      std::snprintf(output, static_cast<size_t>(output_size), "%s", record.ErrorStatus);
      return finish(ERROR_CONDITION);
    }
    return finish(result);
  }
  // 4.
  if (!quiet) {
    window.set_submessage("%s", "");
    window.set_message("Entering Company Area...");
  }
  http& conn = *record.conn;
  const std::string host = conn.server_name;
  sec_man::site_page_bounds bounds(conn);
  // A request's failure: the text into the output (quiet) or box 6145.
  auto request_failed = [&](int code, const std::string& reason) {
    if (quiet) std::snprintf(output, static_cast<size_t>(output_size), "%s", reason.c_str());
    else cikl_show(CIKL_6145, record.TaskName, host.c_str(), reason.c_str());
    sec_man::release(&record);
    return finish(code);
  };
  // One request and its page; 1 to go on, 0 with `code` set to return.
  auto exchange = [&](int sent, xStringPool* page, int* code) {
    // The request has already been made when this runs; sent is its result. The status is looked
    // at only if the sending worked, and 200 to 300 inclusive passes.
    if (sent >= 0 && (conn.status < 200 || conn.status > 300)) {
      char reason[256] = {};
      http::translate_status_code(conn.status, reason);
      *code = request_failed(http::status_to_windows_error(conn.status), reason);
      return 0;
    }
    // The result of the read replaces that of the sending, so both kinds of failure share the
    // branch below.
    if (sent >= 0) sent = conn.read(page);
    if (sent < 0) {
      *code = request_failed(sent, sec_man::request_error_text(sent));
      return 0;
    }
    return 1;
  };
  int position = 0;
  const int count = static_cast<int>(ciks.items.size());
  for (int i = 0; i < count; ++i) {
    // A copy, because the CIK is padded below: 12345 becomes 0000012345. A CIK with other
    // characters than digits, or with ten or more, goes on as it is.
    std::string cik = ciks.items[i];
    const std::string ccc = i < static_cast<int>(cccs.items.size()) ? cccs.items[i] : std::string();
    if (!quiet) {
      window.set_message("Checking %s (%d of %d)", cik.c_str(), i, count);
      window.update(i * 100 / count);
    }
    // 5. The company area with the CIK and CCC.
    if (!cik.empty() && cik.size() < 10 && cik.find_first_not_of("0123456789") == std::string::npos)
      cik.insert(0, 10 - cik.size(), '0');
    // Escaping turns one byte into at most three characters, so three times the length plus a
    // terminator is enough. A CCC of ab#1 becomes ab%231; unescaped, characters such as & would
    // break up the form body.
    std::string encoded_cik(cik.size() * 3 + 1, '\0');
    file::encode_uri_component(cik.c_str(), encoded_cik.data(), static_cast<int>(encoded_cik.size()));
    std::string encoded_ccc(ccc.size() * 3 + 1, '\0');
    file::encode_uri_component(ccc.c_str(), encoded_ccc.data(), static_cast<int>(encoded_ccc.size()));
    // The buffers are larger than their text, and c_str() cuts them at the terminator. Adding the
    // strings themselves would carry the unused zero bytes into the body.
    const std::string body = "handler=cikccc&CIK=" + std::string(encoded_cik.c_str()) +
                             "&CCC=" + std::string(encoded_ccc.c_str());
    xStringPool page;
    int code = 0;
    if (!exchange(conn.post("servlet/MultiHandlerServlet", body.c_str()), &page, &code)) return code;
    std::string text = cikl_pool_text(page);
    char status[256] = {};
    const int verdict = sec_man::get_status_result(text.c_str(), status);
    // A negative verdict counts only together with a text, which becomes the field for this CIK.
    // ERROR_EOD concerns this CIK alone and the next one follows; any other negative verdict ends
    // the list with ERROR_CANCEL, and the fields written so far stay in output.
    if (verdict < 0 && status[0]) {
      cikl_append(output, output_size, &position, status);
      if (verdict == ERROR_EOD) continue;
      sec_man::release(&record);
      return finish(ERROR_CANCEL);
    }
    sec_man::read_session(&record, text.c_str());
    // 6. The company's data.
    xStringPool query;
    // This request names no CIK. It relies on the post just before it, on the same connection,
    // having chosen the company, so the two must stay in this order.
    if (!exchange(conn.get("servlet/MultiHandlerServlet", "handler=companyquery"), &query, &code)) return code;
    text = cikl_pool_text(query);
    // 7, 8.
    cikl_append(output, output_size, &position, read_company_area(text.c_str(), detailed, flags));
  }
  // 9.
  sec_man::release(&record);
  if (!quiet) window.update(100);
  return finish(0);
}

// An index out of range gives an empty string, not null.
const char* sec_cik_lookup::company_area_field_name(int index) {
  return index >= 0 && index < CIKL_FIELD_COUNT ? cikl_company_fields[index] : "";
}

// Reads assignments of the form company.city = "Reno"; from the page's script. The result has an
// entry for each name in the table, empty where the page has none. If a name comes twice, the
// later value stands.
std::vector<std::string> sec_cik_lookup::read_company_area_values(const char* page_text) {
  const std::string page = page_text ? page_text : "";
  std::vector<std::string> values(CIKL_FIELD_COUNT);
  size_t at = 0;
  while ((at = page.find("company.", at)) != std::string::npos) {
    const size_t name_start = at + 8;
    const size_t space = page.find(' ', name_start);
    if (space == std::string::npos) break;
    std::string name = page.substr(name_start, space - name_start);
    if (name.size() > static_cast<size_t>(CIKL_CELL_LIMIT)) name.resize(CIKL_CELL_LIMIT);
    // Skips the four characters between name and value: space, equals sign, space and opening
    // quote. In company.city = "Reno"; this lands on the R. Other spacing on the page would shift
    // the value.
    const size_t value_start = space + 4;
    if (value_start > page.size()) break;
    const size_t end = page.find("\";", value_start);
    // A value without its closing quote and semicolon ends the reading; the values found before it
    // are kept.
    if (end == std::string::npos) break;
    // The search point moves past the value before the name is looked up. An unknown name is thus
    // skipped without being found again, and "company." inside a value is not taken for a field.
    at = end + 2;
    const int index = cikl_field_index(name);
    if (index < 0) continue;
    std::string value = page.substr(value_start, end - value_start);
    if (value.size() > static_cast<size_t>(CIKL_CELL_LIMIT)) value.resize(CIKL_CELL_LIMIT);
    values[index] = cikl_decode(value);
    // Index 49 is acceleratedFilerStatus. The first of the table's last three names to appear is
    // stored and ends the reading, so no more than one of the three is filled.
    if (index >= 49) break;
  }
  return values;
}

std::string sec_cik_lookup::read_company_area(const char* page, int detailed, int flags) {
  const std::vector<std::string> v = cikl_area_values(page ? page : "", flags);
  // The index is not checked, so each name used below must be in cikl_company_fields; a misspelt
  // one would give -1 and read outside the vector.
  auto at = [&v](const char* name) { return v[cikl_field_index(name)]; };
  // The second name is used only when the first is empty, so an address without a state shows its
  // country.
  auto either = [&at](const char* a, const char* b) {
    std::string value = at(a);
    return value.empty() ? at(b) : value;
  };
  std::vector<std::string> base = {at("companyName"), at("mstreet1"), at("mstreet2"), at("mcity"),
                                   either("mstate", "mcountry"), at("mzip")};
  std::vector<std::string> extra;
  if (flags & CIK_CHECK_PHONE) extra.push_back(at("phone"));
  if (flags & CIK_CHECK_STATE_INC) extra.push_back(at("stateIncorp"));
  if (flags & CIK_CHECK_BUSINESS_ADDRESS) {
    extra.push_back(at("street1"));
    extra.push_back(at("street2"));
    extra.push_back(at("city"));
    extra.push_back(either("state", "country"));
    extra.push_back(at("zip"));
  }
  if (flags & CIK_CHECK_SIC) extra.push_back(at("sic"));
  if (flags & CIK_CHECK_FILE_NUMBER) extra.push_back(at("repNum"));
  return cikl_description(base, extra, detailed);
}

// ---- CIK look-up ----

int sec_cik_lookup::check_cik(const char* cik, char* name, int quiet, char* file_number, char* irs_number,
                              char* address) {
  if (cikl_api_path_chosen()) return check_cik_api(cik, name, quiet, file_number, irs_number, address);
  return check_cik_edgar(cik, name, quiet, file_number, irs_number, address);
}

// name must hold 256 bytes, file_number and irs_number 32 each, and address 512.
int sec_cik_lookup::check_cik_api(const char* cik, char* name, int quiet, char* file_number, char* irs_number,
                                  char* address) {
  // The outputs are emptied first, so an early return leaves no values from an earlier call.
  for (char* out : {name, file_number, irs_number, address})
    if (out) out[0] = 0;
  auto report = [&](const char* text) {
    // In quiet mode the error text takes the place of the company name.
    if (quiet) cikl_copy(name, 256, text);
    else cikl_show(CIKL_6153, "Check CIK", text);
  };
  if (!cik || !cik[0]) {
    report("CIK not specified.");
    return ERROR_SOFT;
  }
  progress window;
  sec_api api;
  if (!quiet) {
    window.create("Retrieving CIK data...", 0, nullptr, nullptr);
    window.set_message("Calling API...");
    window.update(0);
    api.set_progress(&window);
  }
  const int result = api.run_filer_account(cik);
  char message[256];
  if (result < 0) {
    std::snprintf(message, sizeof message, "%s", cikl_api_reply_message(api).c_str());
    adjust_api_error("CIK lookup failed", message, 1);
    report(message);
    return result;
  }
  if (api.get_state() == SEC_API_DONE) {
    // A finished call without readable JSON has no members to take, so it is reported and ends
    // with ERROR_EOD.
    if (!api.get_json()) {
      report(cikl_api_reply_message(api).c_str());
      return ERROR_EOD;
    }
    if (!quiet) window.set_message("Retrieving Data...");
    auto member = [&api](const char* m) {
      char path[96], value[512] = {};
      std::snprintf(path, sizeof path, "obj.filerInfo[0].%s", m);
      if (api.get_reply_string(path, value, sizeof value) < 0) value[0] = 0;
      return std::string(value);
    };
    cikl_copy(name, 256, member("entityName"));
    cikl_copy(irs_number, 32, member("irsNumber"));
    cikl_copy(file_number, 32, member("repFileNum"));
    if (address) {
      std::string text = member("businessStreet1");
      // The parts are joined as HTML lines, for example 1 Main St<BR>Suite 5<BR>Reno, NV 89501. An
      // empty second street leaves out its <BR> as well.
      if (!member("businessStreet2").empty()) text += "<BR>" + member("businessStreet2");
      std::string state = member("businessForeignState");
      if (state.empty()) state = member("businessStateCode");
      text += "<BR>" + member("businessCity") + ", " + state + " " + member("businessZip");
      cikl_copy(address, 512, text);
    }
    if (!quiet) window.update(100);
    return 0;
  }
  // The call worked but the API gave no finished answer. The message is reported and the return is
  // still 0, so 0 alone does not tell a quiet caller that name holds a company.
  std::snprintf(message, sizeof message, "%s", cikl_api_reply_message(api).c_str());
  adjust_api_error("CIK lookup failed", message, 1);
  report(message);
  return 0;
}

// Cells are known only by their order on the page: 0 is the name, 2 the IRS number, 3 the file
// number and 6 the address. The others are counted but not used, so a cell added to the page would
// shift those after it. On a page with fewer cells the remaining outputs are left untouched.
int sec_cik_lookup::read_cik_cells(const char* page, char* name, char* file_number, char* irs_number,
                                   char* address) {
  const std::string text = page ? page : "";
  size_t at = 0;
  for (int cell = 0; cell < 10; ++cell) {
    at = cikl_find_nocase(text, "<TD CLASS=\"c2\">", at);
    if (at == std::string::npos) break;
    // 15 is the length of the tag just found, so at now stands on the first character of the cell.
    at += 15;
    size_t end = cikl_find_nocase(text, "</TD>", at);
    // A cell that is never closed runs to the end of the page and is then cut to the cell limit.
    if (end == std::string::npos) end = text.size();
    std::string value = text.substr(at, end - at);
    if (value.size() > static_cast<size_t>(CIKL_CELL_LIMIT)) value.resize(CIKL_CELL_LIMIT);
    at = end;
    switch (cell) {
      case 0: cikl_copy(name, 256, value); break;
      // Nine zeros count as no IRS number and are stored as an empty string.
      case 2: cikl_copy(irs_number, 32, value == "000000000" ? std::string() : value); break;
      case 3: cikl_copy(file_number, 32, value); break;
      case 6: cikl_copy(address, 512, value); break;
      default: break;
    }
    if (cell == 7) break;
  }
  return 0;
}

int sec_cik_lookup::check_cik_edgar(const char* cik, char* name, int quiet, char* file_number, char* irs_number,
                                    char* address) {
  for (char* out : {name, file_number, irs_number, address})
    if (out) out[0] = 0;
  const std::string host = company_db_host();
  auto report = [&](int format, const char* text) {
    if (quiet) cikl_copy(name, 256, text);
    else cikl_show(format, "Check CIK", host.c_str(), text);
  };
  if (!cik || !cik[0]) {
    report(CIKL_6145, "CIK not found.");
    return ERROR_SOFT;
  }
  progress window;
  if (!quiet) {
    window.create("Retrieving CIK data...", 0, nullptr, nullptr);
    window.set_message("Logging in...");
    window.update(0);
  }
  // The CIK goes as typed; escaped so that it cannot add a parameter.
  std::string encoded(std::strlen(cik) * 3 + 1, '\0');
  file::encode_uri_component(cik, encoded.data(), static_cast<int>(encoded.size()));
  // c_str() ends the value at its terminator; the rest of the buffer is zero bytes that must not
  // get into the query.
  const std::string query = "page=detailed&cik=" + std::string(encoded.c_str()) + "&main_back=2";
  http conn;
  xStringPool pool;
  const int result = cikl_get_page(conn, host.c_str(), "servlet/CompanyDBSearch", query.c_str(), &pool,
                                   quiet ? nullptr : &window);
  if (result < 0) {
    // A status of 0 means that no HTTP answer came, so the box speaks of the connection; otherwise
    // the site was reached but could not be used.
    report(conn.status == 0 ? CIKL_6144 : CIKL_6145, sec_man::request_error_text(result).c_str());
    return result;
  }
  if (conn.status < 200 || conn.status > 300) {
    char reason[256] = {};
    http::translate_status_code(conn.status, reason);
    std::string text = reason;
    // The hint is added only for this exact wording from translate_status_code, so a change of
    // that text would silently drop it.
    if (text == "Internal server error.") text += " CIK may be invalid.";
    report(CIKL_6145, text.c_str());
    return http::status_to_windows_error(conn.status);
  }
  const std::string page = cikl_pool_text(pool);
  // The two modes end differently when nothing is found. A quiet caller gets the text in name and
  // the return 0; an interactive one sees the box from check_not_found_page and gets ERROR_CANCEL.
  if (quiet) {
    const char* found = nullptr;
    if (page.find("The selected company was not found") != std::string::npos) found = "The CIK was not found";
    else if (page.find("No companies were found") != std::string::npos) found = "No companies were found";
    if (found) {
      if (name) cikl_copy(name, 256, found);
      else cikl_show(CIKL_6145, "Check CIK", sec_man::sec_site, (std::string(found)).c_str());
      return 0;
    }
  } else {
    if (check_not_found_page(page.c_str(), nullptr) < 0) {
      window.destroy();
      return ERROR_CANCEL;
    }
    window.update(50);
    window.set_message("Retrieving Data...");
  }
  // Reached only once the page is known not to be a "not found" page, whose cells, if it had any,
  // would otherwise be read as company data.
  read_cik_cells(page.c_str(), name, file_number, irs_number, address);
  if (!quiet) window.update(100), window.destroy();
  return 0;
}

