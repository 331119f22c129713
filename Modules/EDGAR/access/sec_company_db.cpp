// The company database's detailed page of a CIK: its request and its
// reader, which need no session manager (CadrelBasic's look-ups use them),
// and what the CIK checks share with them (sec_cik_pages.h).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "Modules/EDGAR/access/sec_cik_lookup.h"
#include "Modules/EDGAR/access/sec_cik_pages.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/access/sec_man_detail.h"

namespace sec_man {

void point_site_connection(http& conn, const char* host, ::progress* window) {
  std::string name = host;
  uint16_t port = 0;
  const size_t colon = name.rfind(':');
  if (colon != std::string::npos && colon + 1 < name.size() && name.size() - colon <= 6 &&
      name.find_first_not_of("0123456789", colon + 1) == std::string::npos) {
    port = static_cast<uint16_t>(std::stoul(name.substr(colon + 1)));
    name.resize(colon);
  }
  std::snprintf(conn.server_name, sizeof conn.server_name, "%s", name.c_str());
  conn.port = port;
  conn.secure = 1;
  conn.progress = window;
}

}  // namespace sec_man

namespace cikl_page {

constexpr int CIKL_PAGE_LIMIT = 16 << 20;

void cikl_copy(char* out, size_t size, const std::string& text) { qvxedgar_text::copy(out, size, text.c_str()); }

// The position of `needle` in `text` from `from` without regard to case.
size_t cikl_find_nocase(const std::string& text, const char* needle, size_t from) {
  const size_t n = std::strlen(needle);
  if (n == 0) return from <= text.size() ? from : std::string::npos;
  for (size_t i = from; i + n <= text.size(); ++i) {
    size_t k = 0;
    while (k < n && qvxedgar_text::lower(text[i + k]) == qvxedgar_text::lower(needle[k])) ++k;
    if (k == n) return i;
  }
  return std::string::npos;
}

std::string cikl_decode(const std::string& text) {
  std::string out(text.size() + 1, '\0');
  character_entities::entities_to_string(text.c_str(), out.data(), static_cast<int>(out.size()));
  out.resize(std::strlen(out.c_str()));
  return out;
}

// Text of markup without its tags.
std::string cikl_strip_tags(const std::string& text) {
  std::string out;
  bool in_tag = false;
  for (char c : text) {
    if (c == '<') in_tag = true;
    else if (c == '>') in_tag = false;
    else if (!in_tag) out += c;
  }
  return out;
}


bool cikl_next_cell(const std::string& page, size_t& at, cikl_cell* cell) {
  size_t open = at;
  while (true) {
    open = cikl_find_nocase(page, "<td", open);
    if (open == std::string::npos) return false;
    const char after = open + 3 < page.size() ? page[open + 3] : '>';
    if (after == '>' || after == ' ' || after == '\t' || after == '\r' || after == '\n') break;
    open += 3;
  }
  const size_t tag_end = page.find('>', open);
  if (tag_end == std::string::npos) return false;
  const std::string tag = page.substr(open, tag_end - open);
  cell->cls.clear();
  cell->has_class = false;
  const size_t cls = cikl_find_nocase(tag, "class=");
  if (cls != std::string::npos) {
    size_t v = cls + 6;
    cell->has_class = true;
    if (v < tag.size() && (tag[v] == '"' || tag[v] == '\'')) {
      const char quote = tag[v++];
      const size_t e = tag.find(quote, v);
      cell->cls = tag.substr(v, e == std::string::npos ? std::string::npos : e - v);
    } else {
      size_t e = v;
      while (e < tag.size() && tag[e] != ' ' && tag[e] != '\t') ++e;
      cell->cls = tag.substr(v, e - v);
    }
  }
  // The matching end tag, nested cells counted.
  int depth = 1;
  size_t scan = tag_end + 1;
  size_t inner_end = page.size();
  while (depth > 0) {
    const size_t next_open = cikl_find_nocase(page, "<td", scan);
    const size_t next_close = cikl_find_nocase(page, "</td", scan);
    if (next_close == std::string::npos) {
      inner_end = page.size();
      scan = page.size();
      break;
    }
    if (next_open != std::string::npos && next_open < next_close) {
      ++depth;
      scan = next_open + 3;
    } else {
      --depth;
      inner_end = next_close;
      scan = next_close + 4;
    }
  }
  cell->inner = page.substr(tag_end + 1, inner_end - tag_end - 1);
  const size_t close = page.find('>', scan);
  at = close == std::string::npos ? page.size() : close + 1;
  return true;
}

bool cikl_class_is(const cikl_cell& cell, const char* name) {
  if (cell.cls.size() != std::strlen(name)) return false;
  return cikl_find_nocase(cell.cls, name) == 0;
}

std::string cikl_cell_text(const cikl_cell& cell, size_t limit) {
  std::string text(qvxedgar_text::trim(cikl_decode(cikl_strip_tags(cell.inner))));
  if (text.size() > limit) text.resize(limit);
  return text;
}

int cikl_get_page(http& conn, const char* host, const char* path, const char* query, xStringPool* pool,
                  ::progress* window) {
  sec_man::point_site_connection(conn, host, window);
  conn.set_transfer_limits(CIKL_PAGE_LIMIT, 0, 0, 0);
  int result = conn.connect();
  if (result < 0) return result;
  result = conn.get(path, query);
  if (result < 0) return result;
  if (conn.status < 200 || conn.status > 300) return 0;
  return conn.read(pool);
}

std::string cikl_pool_text(xStringPool& pool) {
  const char* text = pool.get_string_pointer(0);
  return text ? std::string(text) : std::string();
}
}  // namespace cikl_page

namespace {

using namespace cikl_page;

constexpr char CIKL_DEFAULT_COMPANY_DB[] = "www.edgarcompany.sec.gov";

char* cikl_company_field(cik_data_s* d, const std::string& label, size_t* size) {
  struct entry {
    const char* label;
    size_t offset;
    size_t size;
  };
  static const entry table[] = {
      {"Company Name:", offsetof(cik_data_s, company_name), sizeof d->company_name},
      {"CIK:", offsetof(cik_data_s, cik), sizeof d->cik},
      {"IRS Number:", offsetof(cik_data_s, irs_number), sizeof d->irs_number},
      {"Reporting File Number:", offsetof(cik_data_s, file_number), sizeof d->file_number},
      {"Regulated Entity Type:", offsetof(cik_data_s, entity_type), sizeof d->entity_type},
      {"SIC Code:", offsetof(cik_data_s, sic_code), sizeof d->sic_code},
      {"Address:", offsetof(cik_data_s, address), sizeof d->address},
      {"Phone Number:", offsetof(cik_data_s, phone), sizeof d->phone},
      {"State of Incorporation:", offsetof(cik_data_s, state_incorporation), sizeof d->state_incorporation},
      {"Fiscal Year End:", offsetof(cik_data_s, fiscal_year_end), sizeof d->fiscal_year_end},
      {"Date of Last Update:", offsetof(cik_data_s, last_update), sizeof d->last_update},
  };
  for (const entry& e : table)
    if (label == e.label) {
      *size = e.size;
      return reinterpret_cast<char*>(d) + e.offset;
    }
  return nullptr;
}

int cikl_add_record(mem_object* table, const cik_series_s& record) {
  void* address = nullptr;
  const int result = table->auto_realloc(&address, 1);
  if (result < 0) return result;
  mem_acd_s* d = *table;
  std::memcpy(static_cast<char*>(address) + static_cast<size_t>(d->used) * sizeof record, &record, sizeof record);
  d->used++;
  return 0;
}

}  // namespace

std::string sec_cik_lookup::company_db_host() {
  char value[256] = {};
  if (ini::get_single_entry(nullptr, "EDGAR Hosts", "Company Database", value, sizeof value) < 0 || !value[0])
    return CIKL_DEFAULT_COMPANY_DB;
  std::string text(qvxedgar_text::trim(value));
  if (text.compare(0, 8, "https://") == 0) text = text.substr(8);
  while (!text.empty() && text.back() == '/') text.pop_back();
  if (text.empty()) return CIKL_DEFAULT_COMPANY_DB;
  for (char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == ':';
    if (!plain) return CIKL_DEFAULT_COMPANY_DB;
  }
  return text;
}


// ---- Company database read ----

int sec_cik_lookup::get_cik_data(const char* cik, cik_data_s* data) {
  if (!data) return ERROR_PARAMETER;
  // 1. The CIK as a number.
  uint64_t number = 0;
  const char* p = cik ? cik : "";
  while (*p == ' ') ++p;
  if (!*p) return ERROR_SYNTAX;
  for (; *p; ++p) {
    if (*p < '0' || *p > '9' || number > 999999999999ull) return ERROR_SYNTAX;
    number = number * 10 + static_cast<uint64_t>(*p - '0');
  }
  if (number > 9999999999ull) return ERROR_OVERFLOW;
  // 2. The page.
  char query[96];
  std::snprintf(query, sizeof query, "page=detailed&cik=%010llu&main_back=2", static_cast<unsigned long long>(number));
  http conn;
  xStringPool pool;
  const std::string host = company_db_host();
  int result = cikl_get_page(conn, host.c_str(), "/servlet/CompanyDBSearch", query, &pool, nullptr);
  if (result < 0) return result;
  if (conn.status < 200 || conn.status > 300) return http::status_to_windows_error(conn.status);
  const std::string page = cikl_pool_text(pool);
  return read_company_db_page(page.c_str(), data);
}

int sec_cik_lookup::read_company_db_page(const char* page_text, cik_data_s* d) {
  if (!d) return ERROR_PARAMETER;
  // 1. Empty fields.
  std::memset(d, 0, offsetof(cik_data_s, series_list));
  if (d->series_list && d->series_list_size > 0) d->series_list[0] = 0;
  const std::string page = page_text ? page_text : "";
  // 3. The markers, line by line.
  {
    bool found = false;
    size_t line_start = 0;
    while (line_start < page.size() && !found) {
      size_t line_end = page.find('\n', line_start);
      if (line_end == std::string::npos) line_end = page.size();
      const std::string line = page.substr(line_start, line_end - line_start);
      if (cikl_find_nocase(line, "selected company was not found") != std::string::npos) return ERROR_EOD;
      if (line.find("information was found for the selected company") != std::string::npos) found = true;
      line_start = line_end + 1;
    }
    if (!found) return CIK_DATA_NO_MARKER;
  }
  // 4. The company part.
  size_t at = 0;
  cikl_cell cell;
  bool series_part = false;
  size_t series_at = 0;
  while (cikl_next_cell(page, at, &cell)) {
    if (!cikl_class_is(cell, "c0")) continue;
    const std::string label = cikl_cell_text(cell, 255);
    if (label == "Series ID:") {
      series_part = true;
      series_at = at;
      break;
    }
    cikl_cell value;
    if (!cikl_next_cell(page, at, &value)) return static_cast<int>(0x84001002u);
    if (!cikl_class_is(value, "c2")) return static_cast<int>(0x84001003u);
    size_t size = 0;
    char* field = cikl_company_field(d, label, &size);
    if (field) cikl_copy(field, size, cikl_cell_text(value, 4095));
  }
  if (!series_part) return 0;
  // 5.
  if (!d->series_list && !d->series) return 0;
  if (d->series) {
    if (!d->series->is_allocated()) {
      const int r = d->series->alloc(static_cast<int>(sizeof(cik_series_s)), "cik_data", "sec_cik_lookup", 8);
      if (r < 0) return r;
    }
    mem_acd_s* acd = *d->series;
    acd->used = 0;
  }
  if (d->series_list && d->series_list_size > 0) d->series_list[0] = 0;
  // 6. The series part, from the "Series ID:" label on.
  std::string list;
  int current = -1;  // the table's record of the current series
  auto series_record = [&]() -> cik_series_s* {
    if (current < 0 || !d->series) return nullptr;
    return static_cast<cik_series_s*>(d->series->get_pointer()) + current;
  };
  at = series_at;
  std::string label = "Series ID:";
  bool first = true;
  while (true) {
    if (!first) {
      if (!cikl_next_cell(page, at, &cell)) break;
      if (!cikl_class_is(cell, "c0")) continue;
      label = cikl_cell_text(cell, 255);
    }
    first = false;
    cikl_cell value;
    if (!cikl_next_cell(page, at, &value)) return static_cast<int>(0x84001007u);
    if (value.has_class && !cikl_class_is(value, "c1")) return static_cast<int>(0x84001006u);
    if (label == "Series ID:") {
      cik_series_s series{};
      series.kind = 'S';
      cikl_copy(series.id, sizeof series.id, cikl_cell_text(value, 10));
      const std::string id = series.id;
      if (!list.empty()) list += ' ';
      list += id;
      if (d->series) {
        const int r = cikl_add_record(d->series, series);
        if (r < 0) return r;
        current = static_cast<mem_acd_s*>(*d->series)->used - 1;
      }
    } else if (label == "Series Name:") {
      if (cik_series_s* s = series_record()) cikl_copy(s->name, sizeof s->name, cikl_cell_text(value, 4095));
    } else if (label == "Series Status:") {
      if (cik_series_s* s = series_record()) cikl_copy(s->status, sizeof s->status, cikl_cell_text(value, 4095));
    } else if (label == "Classes (Contracts) Data:") {
      std::vector<std::string> texts;
      size_t inner_at = 0;
      cikl_cell inner;
      while (cikl_next_cell(value.inner, inner_at, &inner))
        if (cikl_class_is(inner, "c0")) texts.push_back(cikl_cell_text(inner, 4095));
      for (size_t k = 0; k + 4 <= texts.size(); k += 4) {
        cik_series_s cls{};
        cls.kind = 'C';
        cikl_copy(cls.id, sizeof cls.id, texts[k]);
        cikl_copy(cls.name, sizeof cls.name, texts[k + 1]);
        cikl_copy(cls.ticker, sizeof cls.ticker, texts[k + 2]);
        cikl_copy(cls.status, sizeof cls.status, texts[k + 3]);
        if (d->series) {
          const int added = cikl_add_record(d->series, cls);
          if (added < 0) return added;
        }
      }
    }
  }
  if (d->series_list && d->series_list_size > 0) cikl_copy(d->series_list, static_cast<size_t>(d->series_list_size), list);
  return 0;
}