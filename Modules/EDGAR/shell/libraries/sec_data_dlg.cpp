#include "Modules/EDGAR/shell/libraries/sec_data_dlg.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/strings/xstring_case.h"
#include "FrameWork/Support/strings/xstring_case_change.h"
#include "FrameWork/Support/strings/xstring_next_word.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/progress.h"
#include "Modules/EDGAR/access/ea_object.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/sec_api.h"
#include "Modules/EDGAR/access/sec_cik_lookup.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/access/sec_man_detail.h"
#include "Modules/EDGAR/shell/libraries/cik_dialogs.h"
#include "Modules/EDGAR/shell/libraries/cik_library.h"
#include "Modules/EDGAR/shell/libraries/password_dlg.h"
#include "Modules/EDGAR/submission/edgar_strings.h"

namespace {

constexpr int SECD_CIK = 203, SECD_CCC = 204, SECD_STATUS = 401;
constexpr int SECD_DATABASE = 301, SECD_AREA = 302, SECD_API = 303;
constexpr size_t SECD_TEXT_LIMIT = 511;
constexpr char SECD_RETRIEVING[] = "Retrieving Data...";
constexpr char SECD_CHECK_CIK[] = "Check CIK";

std::string secd_cut(std::string text) {
  if (text.size() > SECD_TEXT_LIMIT) text.resize(SECD_TEXT_LIMIT);
  return text;
}

std::string secd_encoded(const char* text) {
  std::string out(std::strlen(text) * 3 + 1, '\0');
  file::encode_uri_component(text, out.data(), static_cast<int>(out.size()));
  out.resize(std::strlen(out.c_str()));
  return out;
}

void secd_show(int id, const char* a, const char* b, const char* c) { mb::ok(edgar_strings::instance(), id, a, b, c); }

std::string secd_pool_text(xStringPool& pool) {
  const char* text = pool.get_string_pointer(0);
  return text ? std::string(text) : std::string();
}

// The text between `open` and the next `close` after it (at most `limit`
// characters before the close), or empty.
std::string secd_between(const std::string& page, const char* open, const char* close, size_t limit) {
  const size_t at = page.find(open);
  if (at == std::string::npos) return {};
  const size_t start = at + std::strlen(open);
  const size_t end = page.find(close, start);
  if (end == std::string::npos || end - start >= limit) return {};
  return page.substr(start, end - start);
}

// The state's place taken by the country when it is empty.
void secd_state_or_country(std::string* state, const std::string& country) {
  if (state->empty()) *state = country;
}

bool secd_address_empty(const sec_data::address_s& a) {
  return a.street1.empty() && a.street2.empty() && a.city.empty() && a.state.empty() && a.zip.empty();
}

// The comparison's form of an address (parts kept apart).
std::string secd_address_key(const sec_data::address_s& a) {
  return a.street1 + '\x1f' + a.street2 + '\x1f' + a.city + '\x1f' + a.state + '\x1f' + a.zip;
}

}  // namespace

namespace sec_data {

// ---- The company database's address block ----

address_s split_address(const std::string& block, bool initial_caps) {
  address_s out;
  // The lines: where each "<BR>" starts.
  std::vector<size_t> breaks;
  for (size_t at = block.find("<BR>"); at != std::string::npos; at = block.find("<BR>", at + 4)) breaks.push_back(at);
  if (breaks.empty()) return out;
  // The words between two positions, joined with one blank; each word's
  // end (one past its last character) reported to `stop`, which ends the
  // run when it answers true after taking the word.
  struct word_s {
    std::string text;
    size_t end;
  };
  auto words_of = [&](size_t from, size_t to) {
    std::vector<word_s> words;
    const std::string part = block.substr(from, to - from);
    const char* cursor = part.c_str();
    size_t length = 0;
    while (const char* word = xString::next_plain_word(cursor, &length)) {
      std::string text(word, length);
      if (initial_caps) xString::initial_caps(text.data());
      words.push_back({text, from + static_cast<size_t>(word - part.c_str()) + length});
      cursor = word + length;
    }
    return words;
  };
  auto join = [](const std::vector<word_s>& words, size_t first, size_t last) {
    std::string text;
    for (size_t i = first; i < last && i < words.size(); ++i) {
      if (words[i].text.empty()) continue;  // a lone comma taken off
      if (!text.empty()) text += ' ';
      text += words[i].text;
    }
    return text;
  };
  {
    const std::vector<word_s> first = words_of(0, breaks[0]);
    out.street1 = join(first, 0, first.size());
  }
  if (breaks.size() == 2) {
    const std::vector<word_s> second = words_of(breaks[0] + 4, breaks[1]);
    out.street2 = join(second, 0, second.size());
  }
  // The last line by its two marks.
  const size_t last_start = breaks.back() + 4;
  size_t zip_mark = block.size() - 1;
  for (size_t i = block.size(); i-- > 0;)
    if (block[i] == ' ' && block.size() - i - 1 >= 4) {
      zip_mark = i;
      break;
    }
  size_t city_mark = zip_mark;
  const size_t comma = block.find(',', last_start);
  if (comma != std::string::npos && comma < zip_mark) city_mark = comma;
  std::vector<word_s> last = words_of(last_start, block.size());
  size_t w = 0;
  size_t city_end = last.size();
  for (size_t i = 0; i < last.size(); ++i)
    if (last[i].end >= city_mark) {
      city_end = i + 1;
      break;
    }
  if (city_end > 0 && city_end <= last.size() && !last[city_end - 1].text.empty() &&
      last[city_end - 1].text.back() == ',')
    last[city_end - 1].text.pop_back();
  out.city = join(last, 0, city_end);
  w = city_end;
  size_t state_end = last.size();
  for (size_t i = w; i < last.size(); ++i)
    if (last[i].end >= zip_mark) {
      state_end = i + 1;
      break;
    }
  out.state = join(last, w, state_end);
  out.zip = join(last, state_end, last.size());
  return out;
}

// ---- The address choice ----

int choose_address(const address_s addresses[4], int* kind) {
  const address_s& mailing = addresses[ADDRESS_MAILING];
  const address_s& filer = addresses[ADDRESS_FILER];
  const address_s& contact = addresses[ADDRESS_CONTACT];
  const address_s& billing = addresses[ADDRESS_BILLING];
  auto differs = [](const address_s& other, const address_s& taken) {
    return !secd_address_empty(other) && strcasecmp(secd_address_key(other).c_str(), secd_address_key(taken).c_str()) != 0;
  };
  bool conflict = false;
  if (!secd_address_empty(mailing)) {
    *kind = ADDRESS_MAILING;
    conflict = differs(filer, mailing) || differs(contact, mailing) || differs(billing, mailing);
  } else if (!secd_address_empty(filer)) {
    *kind = ADDRESS_FILER;
    conflict = differs(contact, filer) || differs(billing, filer);
  } else if (secd_address_empty(contact)) {
    *kind = ADDRESS_BILLING;
  } else {
    *kind = ADDRESS_CONTACT;
    conflict = differs(billing, contact);
  }
  if (!conflict) return 0;
  secd_af_dlg page;
  page.choice = kind;
  page.candidates = addresses;
  const int result = library_dialogs::run_modal(&page);
  return result < 0 ? result : 0;
}

// ---- Company database ----

int from_company_database(const char* cik, found_s* found) {
  progress window;
  window.create("Retrieving CIK data...", 0, nullptr, nullptr);
  window.set_message("Logging in...");
  window.update(0);
  const std::string host = sec_cik_lookup::company_db_host();
  http conn;
  sec_man::point_site_connection(conn, host.c_str(), &window);
  sec_man::site_page_bounds bounds(conn);
  int result = conn.connect();
  if (result < 0) {
    window.destroy();
    secd_show(6144, SECD_CHECK_CIK, host.c_str(), sec_man::request_error_text(result).c_str());
    return result;
  }
  const std::string query = "page=detailed&cik=" + secd_encoded(cik) + "&main_back=2";
  result = conn.get("servlet/CompanyDBSearch", query.c_str());
  if (result >= 0 && (conn.status < 200 || conn.status > 300)) {
    char reason[256] = {};
    http::translate_status_code(conn.status, reason);
    std::string text = reason;
    if (text == "Internal server error.") text += " CIK may be invalid.";
    window.destroy();
    secd_show(6145, SECD_CHECK_CIK, host.c_str(), text.c_str());
    return http::status_to_windows_error(conn.status);
  }
  xStringPool pool;
  if (result >= 0) result = conn.read(&pool);
  if (result < 0) {
    // No reply at all: the site could not be reached.
    window.destroy();
    secd_show(conn.status == 0 ? 6144 : 6145, SECD_CHECK_CIK, host.c_str(), sec_man::request_error_text(result).c_str());
    return result;
  }
  const std::string page = secd_pool_text(pool);
  if (sec_cik_lookup::check_not_found_page(page.c_str(), nullptr) < 0) {
    window.destroy();
    return ERROR_CANCEL;
  }
  window.update(50);
  window.set_message("%s", SECD_RETRIEVING);
  static const char marker[] = "<TD CLASS=\"c2\">";
  std::string block;
  size_t at = 0;
  for (int cell = 1; cell <= 8; ++cell) {
    at = page.find(marker, at);
    if (at == std::string::npos) break;
    at += sizeof marker - 1;
    size_t end = page.find("</TD>", at);
    if (end == std::string::npos) end = page.size();
    const std::string text = secd_cut(page.substr(at, end - at));
    at = end;
    switch (cell) {
      case 1: found->name = text; break;
      case 2: found->cik = text; break;
      case 3: found->irs = text == "000000000" ? std::string() : text; break;
      case 4: found->file_num = text; break;
      case 7: block = text; break;
      case 8: found->phone = text; break;
      default: break;
    }
  }
  window.update(75);
  if (!block.empty()) {
    window.set_message("Fixing Address...");
    found->address = split_address(block, edgar_prefs::preferences().fix_sec_address_casing != 0);
  }
  window.update(100);
  window.destroy();
  return 0;
}

// ---- The choice and the record, shared by the two login methods ----

namespace {

int secd_take_address(const address_s addresses[4], found_s* found) {
  int kind = ADDRESS_MAILING;
  const int result = choose_address(addresses, &kind);
  if (result < 0) return result;
  found->address = addresses[kind >= 0 && kind <= 3 ? kind : 0];
  return 0;
}

}  // namespace

// ---- Company area ----

int from_company_area(const char* cik, const char* ccc, found_s* found) {
  progress window;
  window.create("Retrieving CIK data...", 0, nullptr, nullptr);
  window.set_message("Logging in...");
  window.update(0);
  secman_con_s record{};
  int result = sec_man::setup_connection(0, &record);
  auto wipe = [&record] {
    volatile char* bytes = reinterpret_cast<volatile char*>(&record);
    for (size_t i = 0; i < sizeof record; ++i) bytes[i] = 0;
  };
  if (result < 0) {
    window.destroy();
    return result;
  }
  std::snprintf(record.TaskName, sizeof record.TaskName, "%s", "Retrieve Library CIK Data");
  record.progress = &window;
  window.set_submessage("Waiting on Background Operation...");
  result = sec_man::login(&record);
  if (result < 0) {
    sec_man::release(&record);
    window.destroy();
    wipe();
    return result;
  }
  window.update(25);
  window.set_submessage("%s", "");
  window.set_message("Entering Company Area...");
  http& conn = *record.conn;
  const std::string host = conn.server_name;
  sec_man::site_page_bounds bounds(conn);
  // One request and its page: 0 with the page, else the failure (shown,
  // the connection given back).
  auto exchange = [&](int sent, std::string* text) {
    if (sent >= 0 && (conn.status < 200 || conn.status > 300)) {
      char reason[256] = {};
      http::translate_status_code(conn.status, reason);
      window.destroy();
      secd_show(6145, record.TaskName, host.c_str(), reason);
      sec_man::release(&record);
      return http::status_to_windows_error(conn.status);
    }
    xStringPool page;
    if (sent >= 0) sent = conn.read(&page);
    if (sent < 0) {
      window.destroy();
      secd_show(6145, record.TaskName, host.c_str(), sec_man::request_error_text(sent).c_str());
      sec_man::release(&record);
      return sent;
    }
    *text = secd_pool_text(page);
    if (sec_man::check_status_result(text->c_str(), &record, 0) < 0) {
      window.destroy();
      sec_man::release(&record);
      return ERROR_CANCEL;
    }
    return 0;
  };
  const std::string body = "handler=cikccc&CIK=" + secd_encoded(cik) + "&CCC=" + secd_encoded(ccc);
  std::string page;
  if ((result = exchange(conn.post("servlet/MultiHandlerServlet", body.c_str()), &page)) < 0) return wipe(), result;
  window.update(50);
  if ((result = exchange(conn.get("servlet/MultiHandlerServlet", "handler=companyquery"), &page)) < 0)
    return wipe(), result;
  window.update(75);
  window.set_message("%s", SECD_RETRIEVING);
  std::vector<std::string> v = sec_cik_lookup::read_company_area_values(page.c_str());
  for (int i = 0; i < static_cast<int>(v.size()); ++i) {
    const std::string name = sec_cik_lookup::company_area_field_name(i);
    const bool cased = name.find("street") != std::string::npos || name.find("cname") != std::string::npos ||
                       name.find("city") != std::string::npos || name.find("state") != std::string::npos;
    if (cased && !v[i].empty()) xString::case_change(v[i].data(), CASE_CHANGE_INITIAL);
  }
  sec_man::release(&record);
  wipe();
  window.update(100);
  window.destroy();
  auto at = [&v](const char* name) -> std::string& {
    for (int i = 0; i < static_cast<int>(v.size()); ++i)
      if (std::strcmp(sec_cik_lookup::company_area_field_name(i), name) == 0) return v[i];
    static std::string none;
    return none;
  };
  address_s addresses[4];
  const char* const prefixes[4] = {"m", "", "c", "a"};  // mailing, filer, contact, billing
  for (int k = 0; k < 4; ++k) {
    const std::string p = prefixes[k];
    address_s& a = addresses[k];
    a.street1 = at((p + "street1").c_str());
    a.street2 = at((p + "street2").c_str());
    a.city = at((p + "city").c_str());
    a.state = at((p + "state").c_str());
    a.zip = at((p + "zip").c_str());
    secd_state_or_country(&a.state, at((p + "country").c_str()));
  }
  if ((result = secd_take_address(addresses, found)) < 0) return result;
  found->cik = at("cik");
  found->ccc = ccc;
  found->name = at("companyName");
  found->contact = at("cname");
  found->phone = at("cphone");
  found->irs = at("irsNum");
  found->file_num = at("repNum");
  const std::string& filer_type = at("filerType");
  const std::string& individual = at("companyIndividual");
  if (filer_type.find("AGENT") != std::string::npos) found->type = 3;
  else if (!individual.empty() && individual[0] == 'C') found->type = 1;
  else if (!individual.empty() && individual[0] == 'I') found->type = 2;
  return 0;
}

// ---- EDGAR Next API ----

int from_api(const char* cik, found_s* found, std::string* status) {
  progress window;
  window.create("Retrieving CIK data...", 0, nullptr, nullptr);
  window.set_message("Running API...");
  window.update(0);
  sec_api api;
  api.set_progress(&window);
  const int result = api.run_filer_account(cik);
  auto error_text = [&api] {
    char text[256] = {};
    api.get_error_message(text, sizeof text);
    return std::string(text);
  };
  if (result < 0) {
    window.destroy();
    *status = error_text();
    return result;
  }
  auto member = [&api](const std::string& path, bool* missing) {
    char value[SECD_TEXT_LIMIT + 1] = {};
    const int r = api.get_reply_string(path.c_str(), value, sizeof value);
    if (missing) *missing = r < 0;
    return r < 0 ? std::string() : std::string(value);
  };
  if (api.get_state() != SEC_API_DONE) {
    window.destroy();
    std::string message = member("obj.messages[0].content", nullptr);
    if (message.empty()) message = member("obj.message", nullptr);
    if (message.empty()) message = error_text();
    *status = message;
    return ERROR_SOFT;
  }
  if (!api.get_json()) {
    window.destroy();
    *status = error_text();
    return ERROR_EOD;
  }
  window.update(50);
  window.set_message("%s", SECD_RETRIEVING);
  // One member of the filer's record, with the foreign state standing in
  // for a missing state code and the letters of streets, names and cities
  // case-changed.
  auto field = [&member](const char* name) {
    const std::string path = std::string("obj.filerInfo[0].") + name;
    bool missing = false;
    std::string value = member(path, &missing);
    if (missing) {
      const size_t code = path.find("StateCode");
      if (code != std::string::npos) value = member(std::string(path).replace(code, 9, "ForeignState"), nullptr);
    }
    if ((path.find("Street") != std::string::npos || path.find("tName") != std::string::npos ||
         path.find("City") != std::string::npos) && !value.empty())
      xString::case_change(value.data(), CASE_CHANGE_INITIAL);
    return value;
  };
  address_s addresses[4];
  // mailing, filer (the business address), contact (the principal
  // executive office), billing (the account's).
  const char* const prefixes[4] = {"mail", "business", "peo", "acct"};
  for (int k = 0; k < 4; ++k) {
    const std::string p = prefixes[k];
    addresses[k].street1 = field((p + "Street1").c_str());
    addresses[k].street2 = field((p + "Street2").c_str());
    addresses[k].city = field((p + "City").c_str());
    addresses[k].state = field((p + "StateCode").c_str());
    addresses[k].zip = field((p + "Zip").c_str());
  }
  found->cik = field("cik");
  found->name = field("entityName");
  found->contact = field("contName");
  found->phone = field("contPhone");
  found->irs = field("irsNumber");
  found->file_num = field("repFileNum");
  const std::string entity_type = field("entityType");
  const std::string individual = field("individualOrCompany");
  window.update(100);
  window.destroy();
  if (const int chosen = secd_take_address(addresses, found); chosen < 0) return chosen;
  if (entity_type.find("AGENT") != std::string::npos) found->type = 3;
  else if (!individual.empty() && individual[0] == 'C') found->type = 1;
  else if (!individual.empty() && individual[0] == 'I') found->type = 2;
  return 0;
}

// ---- Ticker ----

void look_up_ticker(const char* cik, found_s* found) {
  const std::string site = ea_object::public_site();
  std::string page;
  const std::string query =
      "/cgi-bin/browse-edgar?company=&CIK=" + secd_encoded(cik) + "&type=&owner=only&count=40&action=getcurrent";
  if (ea_object::fetch_public_page(site + query, &page) < 0) return;
  if (page.find("No matching Ticker Symbol.") != std::string::npos) {
    secd_show(6145, SECD_CHECK_CIK, sec_man::sec_site, "Invalid CIK");
    return;
  }
  if (page.find("No matching CIK.") != std::string::npos) {
    secd_show(6145, SECD_CHECK_CIK, sec_man::sec_site, "No companies were found");
    return;
  }
  static const char link[] = "<a href=\"/Archives/edgar/data/";
  const std::string filing = secd_between(page, link, "-index", 512);
  // The filing's path stays inside the archive folder.
  if (filing.empty() || filing.find("..") != std::string::npos || filing.find_first_of("?#\"'<> \\") != std::string::npos)
    return;
  std::string text;
  if (ea_object::fetch_public_page(site + "/Archives/edgar/data/" + filing + ".txt", &text) < 0) return;
  found->ticker = secd_between(text, "<issuerTradingSymbol>", "</issuerTradingSymbol>", 512);
}

// ---- The exchange ----

int run(cik_text_pool* strings, cik_entry_s* result) {
  if (!strings || !result) return ERROR_PARAMETER;
  sec_data_dlg page;
  page.strings = strings;
  page.result = result;
  page.pool_mark = static_cast<int>(strings->size());
  const int answer = library_dialogs::run_modal(&page);
  if (answer < 0) {
    strings->truncate(static_cast<size_t>(page.pool_mark));
    return answer;
  }
  return 0;
}

int run(found_s* found, const char* cik) {
  if (!found) return ERROR_PARAMETER;
  sec_data_dlg page;
  page.found_out = found;
  if (cik) page.initial_cik = cik;
  const int answer = library_dialogs::run_modal(&page);
  return answer < 0 ? answer : 0;
}

}  // namespace sec_data

// ---- "LibSECDataDlg" ----

sec_data_dlg::sec_data_dlg() {
  module = library_dialogs::module();
  std::strcpy(template_name, "LibSECDataDlg");
}

int sec_data_dlg::load() {
  if (!initial_cik.empty()) tc_set(SECD_CIK, initial_cik.c_str());
  bc_set(SECD_DATABASE, 1);
  ctrl_disable(SECD_CCC);
  const qvxedgar_pref_s& p = edgar_prefs::preferences();
  const int mode = sec_man::get_en_beta_mode();
  bool login = false;
  if (mode == 0) login = p.cik[0] && p.password[0];
  else if (mode == 1) login = p.agent_cik[0] && p.agent_transitional_password[0];
  else if (mode == 2) login = p.en_username[0] && p.en_password[0] && p.agent_cik[0];
  if (!login) ctrl_disable(SECD_AREA);
  const bool api = (mode == 1 || mode == 2) && p.filer_token[0] && p.user_token[0];
  if (!api) ctrl_disable(SECD_API);
  return 1;
}

int sec_data_dlg::action() {
  if (c_id == SECD_DATABASE || c_id == SECD_API) ctrl_disable(SECD_CCC);
  else if (c_id == SECD_AREA) ctrl_enable(SECD_CCC);
  return 0;
}

void sec_data_dlg::set_status(const char* text) {
  tc_set(SECD_STATUS, text);
  yield_for_messages();
}

int sec_data_dlg::validate() {
  // 1. What an earlier attempt left in the pool goes.
  if (strings) strings->truncate(static_cast<size_t>(pool_mark));
  // 2. The CIK and the CCC, each checked.
  char text[512] = {};
  tc_get(SECD_CIK, text, sizeof text);
  std::string value = text;
  if (!cik_dialogs::check_value(0x100000b5, "Lookup CIK", &value, 0)) return SECD_CIK;
  if (value.empty()) {
    set_status("Failed. CIK may be invalid.");
    return SECD_CIK;
  }
  std::snprintf(cik, sizeof cik, "%s", value.c_str());
  text[0] = 0;
  tc_get(SECD_CCC, text, sizeof text);
  value = text;
  if (!value.empty() && !cik_dialogs::check_value(0x100000b3, "Lookup CCC", &value, 0)) return SECD_CCC;
  std::snprintf(ccc, sizeof ccc, "%s", value.c_str());
  // 3. The method chosen.
  sec_data::found_s found;
  if (bc_get(SECD_API) == 1) {
    set_status(SECD_RETRIEVING);
    std::string status;
    if (const int r = sec_data::from_api(cik, &found, &status); r < 0) {
      set_status(status.c_str());
      return r;
    }
  } else if (bc_get(SECD_AREA) == 1) {
    if (!ccc[0]) {
      mb::ok(edgar_strings::instance(), 6113);
      return ERROR_EOD;
    }
    set_status(SECD_RETRIEVING);
    if (const int r = sec_data::from_company_area(cik, ccc, &found); r < 0) {
      set_status("Failed. Verify login information.");
      return r;
    }
  } else {
    set_status(SECD_RETRIEVING);
    if (const int r = sec_data::from_company_database(cik, &found); r < 0) {
      set_status("Failed. CIK may be invalid.");
      return r;
    }
  }
  // 4. The ticker.
  sec_data::look_up_ticker(cik, &found);
  // 5.
  if (found_out) *found_out = found;
  fill_result(found);
  return 0;
}

void sec_data_dlg::fill_result(const sec_data::found_s& found) {
  if (!result || !strings) return;
  auto put = [this](int32_t* slot, const std::string& text) {
    if (!text.empty()) *slot = strings->add(text);
  };
  put(&result->cik, found.cik);
  put(&result->ccc, found.ccc);
  put(&result->name, found.name);
  put(&result->contact, found.contact);
  put(&result->phone, found.phone);
  put(&result->irs, found.irs);
  put(&result->file_num, found.file_num);
  put(&result->ticker, found.ticker);
  put(&result->street1, found.address.street1);
  put(&result->street2, found.address.street2);
  put(&result->city, found.address.city);
  put(&result->state, found.address.state);
  put(&result->zip, found.address.zip);
  if (found.type >= 0) result->type = static_cast<uint8_t>(found.type);
}

// ---- "AddressSelectDlg" ----

namespace {

// By address kind: its radio button and its text.
constexpr int SECD_KIND_RADIO[4] = {304, 301, 302, 303};
constexpr int SECD_KIND_TEXT[4] = {204, 201, 202, 203};

}  // namespace

secd_af_dlg::secd_af_dlg() {
  module = library_dialogs::module();
  std::strcpy(template_name, "AddressSelectDlg");
}

int secd_af_dlg::load() {
  for (int kind = 0; kind < 4; ++kind) {
    const sec_data::address_s& a = candidates[kind];
    std::string text = a.street1 + "\r\n";
    if (!a.street2.empty()) text += a.street2 + "\r\n";
    text += a.city + ", " + a.state + " " + a.zip;
    tc_set(SECD_KIND_TEXT[kind], text.c_str());
    if (text == "\r\n,  ") ctrl_disable(SECD_KIND_RADIO[kind]);
  }
  const int chosen = choice && *choice >= 0 && *choice <= 3 ? *choice : 0;
  for (int kind = 0; kind < 4; ++kind) bc_set(SECD_KIND_RADIO[kind], kind == chosen ? 1 : 0);
  return 1;
}

int secd_af_dlg::ok() {
  for (int kind = 0; kind < 4; ++kind)
    if (bc_get(SECD_KIND_RADIO[kind]) == 1 && choice) *choice = kind;
  return 0;
}
