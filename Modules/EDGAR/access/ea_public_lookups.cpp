// The page readers of the public EDGAR look-ups: the archive paths and the
// filing rows of a company browse page, and the company block of a
// file-number page.
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/access/ea_object.h"

namespace {

constexpr int EA_NO_SUCH_FILER = static_cast<int>(0x88000002u);
constexpr size_t EA_PAGE_LIMIT = 16u * 1024 * 1024;  // a page beyond this is not read

bool lookup_no_match(const std::string& page) {
  const size_t cik = page.find(">No matching CIK.<");
  const size_t ticker = page.find(">No matching Ticker Symbol.<");
  return (cik != std::string::npos && cik > 0) || (ticker != std::string::npos && ticker > 0);
}

// The markers every page reader checks first.
int lookup_page_markers(const std::string& page, int invalid_code) {
  if (page.empty() || lookup_no_match(page)) return EA_NO_SUCH_FILER;
  if (page.size() > EA_PAGE_LIMIT) return ERROR_OVERFLOW;
  if (page.find(">Invalid parameter<") != std::string::npos) return invalid_code;
  return 0;
}

bool lookup_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string lookup_trim(const std::string& text) {
  size_t a = 0, b = text.size();
  while (a < b && lookup_space(text[a])) ++a;
  while (b > a && lookup_space(text[b - 1])) --b;
  return text.substr(a, b - a);
}

char lookup_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// One item of a page: a tag (its lower-cased name, "/" first for an end
// tag, and its attribute text) or a text.
struct page_item {
  bool tag = false;
  std::string name;
  std::string attributes;
  std::string text;
};

// Reads the item at *at; false at the end.
bool lookup_next_item(const std::string& page, size_t* at, page_item* item) {
  if (*at >= page.size()) return false;
  *item = page_item{};
  if (page[*at] == '<') {
    const size_t end = page.find('>', *at);
    const size_t stop = end == std::string::npos ? page.size() : end;
    std::string inside = page.substr(*at + 1, stop - *at - 1);
    *at = end == std::string::npos ? page.size() : end + 1;
    item->tag = true;
    size_t k = 0;
    while (k < inside.size() && !lookup_space(inside[k]) && inside[k] != '/') ++k;
    if (k == 0 && !inside.empty() && inside[0] == '/') {
      k = 1;
      while (k < inside.size() && !lookup_space(inside[k])) ++k;
    }
    for (size_t i = 0; i < k; ++i) item->name += lookup_lower(inside[i]);
    item->attributes = inside.substr(k);
    return true;
  }
  const size_t next = page.find('<', *at);
  const size_t stop = next == std::string::npos ? page.size() : next;
  item->text = page.substr(*at, stop - *at);
  *at = stop;
  return true;
}

// An attribute's value (quoted or not), empty when absent.
std::string lookup_attribute(const std::string& attributes, const char* name) {
  std::string lower;
  for (char c : attributes) lower += lookup_lower(c);
  const std::string wanted = std::string(name) + "=";
  size_t at = 0;
  for (;;) {
    at = lower.find(wanted, at);
    if (at == std::string::npos) return "";
    if (at == 0 || lookup_space(lower[at - 1])) break;
    at += wanted.size();
  }
  size_t start = at + wanted.size();
  if (start < attributes.size() && (attributes[start] == '"' || attributes[start] == '\'')) {
    const char quote = attributes[start];
    const size_t end = attributes.find(quote, start + 1);
    return attributes.substr(start + 1, (end == std::string::npos ? attributes.size() : end) - start - 1);
  }
  size_t end = start;
  while (end < attributes.size() && !lookup_space(attributes[end]) && attributes[end] != '/') ++end;
  return attributes.substr(start, end - start);
}

// Appends a text item: a space before an item that followed white space.
void lookup_append_text(std::string* out, const std::string& raw) {
  const std::string trimmed = lookup_trim(raw);
  if (trimmed.empty()) return;
  if (!out->empty() && out->back() != '\r' && lookup_space(raw[0])) *out += ' ';
  *out += trimmed;
}

// The text of the cell that begins at *at (after its "td" tag), up to its
// end or the row's; a CR for each "br". *at stops on the ending tag.
std::string lookup_cell_text(const std::string& page, size_t* at, std::string* first_href, size_t limit) {
  std::string out;
  page_item item;
  bool first_element = true;
  for (;;) {
    const size_t before = *at;
    if (!lookup_next_item(page, at, &item)) break;
    if (item.tag) {
      if (item.name == "/td" || item.name == "/tr" || item.name == "td" || item.name == "/table") {
        *at = before;
        break;
      }
      if (first_element && first_href) *first_href = lookup_attribute(item.attributes, "href");
      first_element = false;
      if (item.name == "br") out += '\r';
    } else {
      lookup_append_text(&out, item.text);
    }
    if (out.size() >= limit) break;
  }
  if (out.size() > limit) out.resize(limit);
  return out;
}

template <size_t N>
void lookup_set(char (&field)[N], const std::string& value) {
  const size_t n = value.size() < N - 1 ? value.size() : N - 1;
  std::memcpy(field, value.data(), n);
  field[n] = 0;
}

// "name: value" from CR-separated lines; empty when absent.
std::string lookup_parameter(const std::string& text, const char* name) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\r', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = lookup_trim(text.substr(start, end - start));
    const size_t n = std::strlen(name);
    if (line.compare(0, n, name) == 0) {
      std::string rest = lookup_trim(line.substr(n));
      if (!rest.empty() && rest[0] == ':') return lookup_trim(rest.substr(1));
    }
    start = end + 1;
  }
  return "";
}

std::string lookup_cut(std::string value, const char* stops) {
  const size_t at = value.find_first_of(stops);
  if (at != std::string::npos) value.resize(at);
  return value;
}

}  // namespace

int ea_object::date_stop(const std::string& date, const char* boundary, bool took) const {
  if (date.size() < 10 || date[4] != '-' || date[7] != '-') return 0;
  const std::string day = date.substr(0, 10);
  if (stop_date[0] && day <= std::string(stop_date)) return took ? 1 : ERROR_EOD;
  if (boundary && boundary[0] && day <= std::string(boundary)) return took ? 2 : ERROR_EOD;
  return 0;
}

int ea_object::read_archive_folder_page(const std::string& page, const char* boundary) {
  if (const int marker = lookup_page_markers(page, ERROR_OVERFLOW); marker < 0) return marker;
  static const std::string ACC = ">Acc-no: ";
  size_t at = page.find(ACC);
  if (at == std::string::npos || at == 0) return ERROR_EOD;
  bool took = false;
  for (; at != std::string::npos; at = page.find(ACC, at + ACC.size())) {
    const std::string accession = page.substr(at + ACC.size(), 20);
    if (accession.size() < 20) break;
    // The date is read with a stop date, and with a month boundary too.
    if (stop_date[0] || (boundary && boundary[0])) {
      const size_t cell = page.find("<td>", at);
      if (cell != std::string::npos) {
        if (const int stop = date_stop(page.substr(cell + 4, 10), boundary, took); stop != 0) return stop;
      }
    }
    const std::string folder = accession.substr(0, 10) + accession.substr(11, 2) + accession.substr(14);
    archive_list.push_back({folder + "/" + accession + ".txt", 0});
    took = true;
    if (max_count && archive_list.size() >= max_count) return ERROR_EOD;
  }
  return took ? 0 : ERROR_EOD;
}

int ea_object::read_filing_index_page(const std::string& page, const char* boundary) {
  if (const int marker = lookup_page_markers(page, ERROR_OVERFLOW); marker < 0) return marker;
  const size_t results = page.find("summary=\"Results\"");
  if (page.find(">Acc-no: ") == std::string::npos || results == std::string::npos) return ERROR_EOD;
  size_t at = page.find('\n', results);
  if (at == std::string::npos) return ERROR_EOD;
  page_item item;
  // The heading row.
  while (lookup_next_item(page, &at, &item))
    if (item.tag && item.name == "/tr") break;
  bool took = false;
  for (;;) {
    // The next row, or the table's end.
    bool row = false;
    while (lookup_next_item(page, &at, &item)) {
      if (item.tag && item.name == "/table") break;
      if (item.tag && item.name == "tr") {
        row = true;
        break;
      }
    }
    if (!row) break;
    std::string cells[5];
    std::string href;
    int count = 0;
    while (count < 5) {
      // To the next cell's start within the row.
      bool cell = false;
      while (lookup_next_item(page, &at, &item)) {
        if (item.tag && (item.name == "/tr" || item.name == "/table")) break;
        if (item.tag && item.name == "td") {
          cell = true;
          break;
        }
      }
      if (!cell) break;
      cells[count] = lookup_cell_text(page, &at, count == 1 ? &href : nullptr, 4095);
      ++count;
    }
    if (count < 5) break;  // a row that lacks a cell ends the page
    filing_row r;
    r.form = cells[0];
    r.index_path = href;
    r.description = cells[2];
    const size_t acc = cells[2].find("Acc-no: ");
    if (acc != std::string::npos) {
      r.accession = cells[2].substr(acc + 8);
      const size_t nbsp = r.accession.find("&nbsp;");
      if (nbsp != std::string::npos) r.accession.resize(nbsp);
      r.accession = lookup_trim(r.accession);
    }
    r.date = cells[3];
    const std::string numbers = lookup_trim(cells[4]);
    const size_t line = numbers.find('\r');
    r.file_number = lookup_trim(numbers.substr(0, line));
    r.film_number = line == std::string::npos ? "" : lookup_trim(numbers.substr(line + 1));
    if (const int stop = date_stop(r.date, boundary, took); stop != 0) return stop;
    filing_rows.push_back(r);
    took = true;
    if (max_count && filing_rows.size() >= max_count) return ERROR_EOD;
    // To the row's end.
    while (lookup_next_item(page, &at, &item))
      if (item.tag && item.name == "/tr") break;
  }
  return took ? 0 : ERROR_EOD;
}

int ea_object::read_company_page(const std::string& page, ea_filer_data_s* company) {
  if (!company) return ERROR_PARAMETER;
  std::memset(company, 0, sizeof *company);
  if (const int marker = lookup_page_markers(page, ERROR_PARAMETER); marker < 0) return marker;
  const size_t start = page.find("<!-- START FILER DIV -->");
  if (start == std::string::npos) return EA_NO_SUCH_FILER;
  size_t end = page.find("<!-- END FILER DIV -->", start);
  const std::string block = page.substr(start, end == std::string::npos ? std::string::npos : end - start);
  size_t at = 0;
  page_item item;
  enum { NONE, MAILING, BUSINESS } address = NONE;
  std::string mailing, business;
  int business_lines = 0;
  while (lookup_next_item(block, &at, &item)) {
    if (!item.tag) continue;
    const std::string kind = lookup_attribute(item.attributes, "class");
    if (kind == "companyName") {
      // The name, then the identity texts up to the paragraph's or
      // division's end.
      std::string name, info;
      bool named = false;
      while (lookup_next_item(block, &at, &item)) {
        if (item.tag) {
          if (item.name == "/p" || item.name == "/div") break;
          if (named && (item.name == "br" || item.name == "/span")) info += '\r';
          continue;
        }
        if (!named) {
          name = lookup_trim(item.text);
          if (name.empty()) continue;
          named = true;
          continue;
        }
        // Word by word: a lone "|" separates two values.
        const std::string& raw = item.text;
        size_t w = 0;
        while (w < raw.size()) {
          const size_t begin = w;
          while (w < raw.size() && lookup_space(raw[w])) ++w;
          const size_t word = w;
          while (w < raw.size() && !lookup_space(raw[w])) ++w;
          if (word == w) break;
          const std::string text = raw.substr(word, w - word);
          if (text == "|") {
            info += '\r';
          } else if (info.size() < 255) {
            if (!info.empty() && info.back() != '\r' && word > begin) info += ' ';
            info += text;
          }
        }
      }
      if (info.size() > 255) info.resize(255);
      lookup_set(company->company_name, name);
      lookup_set(company->cik, lookup_cut(lookup_parameter(info, "CIK#"), " ("));
      lookup_set(company->sic, lookup_cut(lookup_parameter(info, "SIC"), " -"));
      lookup_set(company->state_of_inc, lookup_parameter(info, "State of Inc."));
      lookup_set(company->fye, lookup_parameter(info, "Fiscal Year End"));
      lookup_set(company->file_number, lookup_parameter(info, "File Number"));
    } else if (kind == "mailer") {
      if (lookup_next_item(block, &at, &item) && !item.tag) {
        const std::string first = lookup_trim(item.text);
        if (first.compare(0, 7, "Mailing") == 0) address = MAILING;
        if (first.compare(0, 8, "Business") == 0) address = BUSINESS;
      }
    } else if (kind == "mailerAddress") {
      std::string line;
      while (lookup_next_item(block, &at, &item)) {
        if (item.tag && (item.name == "/span" || item.name == "/div")) break;
        if (!item.tag) lookup_append_text(&line, item.text);
      }
      if (address == MAILING) {
        if (!mailing.empty()) mailing += '\r';
        mailing += line;
      } else if (address == BUSINESS) {
        if (business_lines < 2) {
          if (!business.empty()) business += '\r';
          business += line;
        } else {
          lookup_set(company->phone, line);
        }
        ++business_lines;
      }
    }
  }
  lookup_set(company->mailing_address, mailing);
  lookup_set(company->business_address, business);
  return 0;
}
