// Get Mail's filing-site route, the parts that read what the site sends:
// the submission status page's table (one entry per row, with the query of
// its notice page) and the notice page itself (EDGAR's error pages, the
// notice after "<PRE>").
#include <cstring>
#include <string>

#include "FrameWork/Database/tables/data_table.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "Modules/EDGAR/access/sec_cik_pages.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "FrameWork/Support/strings/unicode.h"
#include "Modules/EDGAR/access/mail_box.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/access/sec_man_detail.h"
#include "Modules/EDGAR/submission/edgar_strings.h"

using namespace mail_box_detail;

namespace {

constexpr int MAIL_NO_NOTICE = static_cast<int>(0x8200000Du);

std::string msp_cell(data_table& table, int row, int column) {
  std::string text;
  if (table.get_cell_no_markup(row, column, &text) < 0) return {};
  return std::string(qvxedgar_text::trim(text));
}

// The query of the link in a cell's markup.
std::string msp_query(data_table& table, int row) {
  std::string markup;
  if (table.get_cell(row, 0, &markup) < 0) return {};
  static const char lead[] = "<A HREF=\"/servlet/MultiHandlerServlet?";
  std::string upper = markup;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  const size_t at = upper.find("<A HREF=\"/SERVLET/MULTIHANDLERSERVLET?");
  if (at == std::string::npos) return {};
  const size_t from = at + sizeof lead - 1;
  const size_t end = markup.find("\">", from);
  if (end == std::string::npos) return {};
  // An attribute's text: its entities ("&amp;" between the query's fields)
  // decoded.
  return cikl_page::cikl_decode(markup.substr(from, end - from));
}

}  // namespace

namespace mail_box_detail {

int read_status_rows(const char* html, std::vector<mail_status_row_s>* rows) {
  rows->clear();
  mapped_data document;
  const std::string copy = html ? html : "";
  if (const int mapped = document.map_string(copy.c_str(), nullptr, nullptr); mapped < 0) return mapped;
  data_table table;
  const int built = table.create_table_from_html(&document, nullptr, 0, 0);
  if (built < 0) return IsSevere(built) ? built : 0;
  for (int row = 1; row < table.get_rows(); ++row) {
    mail_status_row_s r{};
    set_field(r.entry.accession, sizeof r.entry.accession, msp_cell(table, row, 0).c_str());
    set_field(r.entry.form_type, sizeof r.entry.form_type, msp_cell(table, row, 1).c_str());
    set_field(r.entry.date, sizeof r.entry.date, msp_cell(table, row, 2).c_str());
    set_field(r.entry.mode, sizeof r.entry.mode, msp_cell(table, row, 3).c_str());
    set_field(r.entry.status, sizeof r.entry.status, msp_cell(table, row, 4).c_str());
    r.query = msp_query(table, row);
    if (r.entry.accession[0]) rows->push_back(std::move(r));
  }
  return 0;
}

int extract_notice(const std::string& page, std::string* text, std::string* error, bool* show) {
  text->clear();
  error->clear();
  *show = false;
  static const struct {
    const char* text;
    int result;
    bool shown;
  } errors[] = {{"EDGAR Unavailable", ERROR_CANCEL, false},
                {"EDGAR OnlineForms Unavailable", ERROR_CANCEL, false},
                {"Invalid Login", ERROR_CANCEL, false},
                {"Invalid Request", ERROR_CANCEL, false},
                {"Login Disabled", ERROR_CANCEL, false},
                {"Login Password Has Expired", ERROR_CANCEL, false},
                {"Account Disabled", ERROR_CANCEL, false},
                {"Login Session Discon", ERROR_CANCEL, false},
                {"Invalid CIK/CCC", ERROR_CANCEL, false},
                {"Notification Access Failure", ERROR_FILE, false},
                {"No Submissions Are Available", ERROR_CANCEL, true},
                {"Invalid Accession Number", ERROR_CANCEL, true},
                {"File Transmission Problem", ERROR_CANCEL, true}};
  for (const auto& e : errors) {
    if (page.find(e.text) != std::string::npos) {
      *error = e.text;
      *show = e.shown;
      return e.result;
    }
  }
  const size_t pre = page.find("<PRE>\n");
  if (pre == std::string::npos) return MAIL_NO_NOTICE;
  // The text as SGML items: markup dropped, entities as their character.
  std::string out;
  const char* at = page.c_str() + pre + 6;
  while (*at && out.size() < MAIL_NOTICE_LIMIT) {
    if (*at == '<') {
      const char* close = std::strchr(at, '>');
      if (!close) break;
      at = close + 1;
    } else if (*at == '&') {
      uint32_t code = 0;
      int length = 0;
      const int rc = character_entities::entity_to_dchar(at, &code, 0, &length);
      if (rc < 0 || length <= 0) {
        out += *at++;
        continue;
      }
      char byte = '?';
      if (code < 0x80) {
        byte = static_cast<char>(code);
      } else if (code <= 0xFFFF) {
        char mapped = '?';
        if (unicode::unicode_char_to_ansi(static_cast<char16_t>(code), &mapped) >= 0) byte = mapped;
      }
      out += byte;
      at += length;
    } else {
      out += *at++;
    }
  }
  if (out.find('\n') == std::string::npos) {
    std::string ended;
    for (char c : out) {
      ended += c;
      if (c == '\r') ended += '\n';
    }
    out.swap(ended);
  }
  text->swap(out);
  return 0;
}

}  // namespace mail_box_detail

namespace {

// What the notice fetch of a pass needs: the borrowed connection and its host.
struct msp_site_s {
  secman_con_s* record;
  const char* host;
};

int msp_fetch_notice(void* context, const std::string& query, std::string* page) {
  auto* site = static_cast<msp_site_s*>(context);
  xStringPool pool;
  const int sent = site->record->conn->get("servlet/MultiHandlerServlet", query.c_str());
  const int rc = sec_man::read_site_reply(site->record, site->host, sent, &pool, nullptr, false);
  if (rc < 0) return rc;
  page->assign(pool.get_pool_size() > 0 ? pool.get_string_pointer(0) : "",
               pool.get_pool_size() > 0 ? static_cast<size_t>(pool.get_pool_size()) : 0);
  return 0;
}

}  // namespace

int mail_box::fetch_message(int index, const std::string& page) {
  std::string text, error;
  bool show = false;
  const int rc = extract_notice(page, &text, &error, &show);
  if (rc == MAIL_NO_NOTICE) return rc;
  if (rc < 0) {
    if (show) mb::ok(edgar_strings::instance(), 6145, "Get Mail", "EDGAR", error.c_str());
    // A notice EDGAR will not hand out is skipped; other error pages end the thread.
    return rc == ERROR_FILE ? 0 : ERROR_CONDITION;
  }
  return store_notice_text(std::move(text), index);
}

int mail_box::read_status_page(const char* html, notice_fetch fetch, void* context) {
  std::vector<mail_status_row_s> rows;
  if (const int rc = read_status_rows(html, &rows); rc < 0) return rc;
  for (const mail_status_row_s& row : rows) {
    if (!running.load()) break;
    const int index = merge_entry(row.entry);
    if (index < 0) return index;
    entries[index].retain = 1;
    if (strcasecmp(row.entry.status, "In-Progress") == 0 || entries[index].deleted || entries[index].has_message)
      continue;
    if (!fetch || row.query.empty() || notice_targets(index).empty()) continue;
    std::string page;
    int rc = fetch(context, row.query, &page);
    if (rc >= 0) rc = fetch_message(index, page);
    if (rc < 0) return rc;
  }
  return 0;
}

// The filing site's route: a borrowed session enters the company area with
// the CIK and CCC, asks for the submissions of the last ten business days
// and reads the status page (kept in memory, bounded as every site page).
int mail_box::check_status_site() {
  secman_con_s record{};
  int rc = sec_man::setup_connection(0, &record);
  if (rc < 0) return rc;
  std::snprintf(record.TaskName, sizeof record.TaskName, "%s", "Get Mail");
  mail_active_tip(record.LoginCIK, "Processing...");
  rc = sec_man::login(&record);
  auto finish = [&](int result) {
    if (record.ErrorStatus[0]) set_field(last_error, sizeof last_error, record.ErrorStatus);
    sec_man::release(&record);
    return result;
  };
  const char* host = sec_man::host_of_kind(record.kind);
  if (rc < 0) {
    // The thread has no progress window, so the login showed nothing: say it here.
    if (!std::strcmp(record.ErrorStatus, "EDGAR Unavailable") ||
        !std::strcmp(record.ErrorStatus, "EDGAR OnlineForms Unavailable"))
      mb::ok(edgar_strings::instance(), 6146);
    else if (rc != ERROR_CANCEL || record.ErrorStatus[0])
      mb::ok(edgar_strings::instance(), 6145, record.TaskName, host, record.ErrorStatus);
    return finish(rc);
  }
  http& conn = *record.conn;
  const sec_man::site_page_bounds bounded(conn);
  char encoded[256] = {};
  file::encode_uri_component(ccc, encoded, sizeof encoded);
  const std::string company = std::string("handler=cikccc&CIK=") + cik + "&CCC=" + encoded;
  xStringPool page;
  rc = sec_man::read_site_reply(&record, host, conn.post("servlet/MultiHandlerServlet", company.c_str()), &page);
  if (rc < 0) return finish(rc);
  if (sec_man::check_status_result_nosess(page.get_pool_size() > 0 ? page.get_string_pointer(0) : "", &record, 0) < 0)
    return finish(ERROR_CANCEL);
  rc = sec_man::read_site_reply(
      &record, host,
      conn.post("servlet/MultiHandlerServlet",
                "handler=submitquery&LiveTestFlag=Both&AccNumber=&FilingDateRange=Within%20Last%2010%20Business%20Days"),
      &page);
  if (rc < 0) return finish(rc);
  if (!running.load()) return finish(0);
  const std::string html(page.get_pool_size() > 0 ? page.get_string_pointer(0) : "",
                         page.get_pool_size() > 0 ? static_cast<size_t>(page.get_pool_size()) : 0);
  msp_site_s site{&record, host};
  rc = read_status_page(html.c_str(), msp_fetch_notice, &site);
  if (rc < 0 && !IsSevere(rc)) {
    char reason[256];
    std::snprintf(reason, sizeof reason, "%s", record.ErrorStatus[0] ? record.ErrorStatus : "");
    mb::ok(edgar_strings::instance(), 6148, reason);
  }
  return finish(rc);
}
