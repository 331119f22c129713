// The public EDGAR look-ups: the page readers (the archive paths and the
// filing rows of a company browse page, the company block of a
// file-number page), the page fetches and the paged and month walks.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/progress_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_io.h"
#include "Modules/EDGAR/access/ea_object.h"
#include "Platform/clock_seam.h"

namespace {

// Negative once cast to int, so it passes through the callers' "< 0" tests like the other error
// codes. An empty page, a page with a "No matching" notice and a company page without its filer
// block all give this code.
constexpr int EA_NO_SUCH_FILER = static_cast<int>(0x88000002u);
constexpr size_t EA_PAGE_LIMIT = 16u * 1024 * 1024;  // a page beyond this is not read

// The searched texts begin with the ">" that closes a tag, so a hit at position 0 has no tag
// before it and does not count.
bool lookup_no_match(const std::string& page) {
  const size_t cik = page.find(">No matching CIK.<");
  const size_t ticker = page.find(">No matching Ticker Symbol.<");
  return (cik != std::string::npos && cik > 0) || (ticker != std::string::npos && ticker > 0);
}

// The markers every page reader checks first.
int lookup_page_markers(const std::string& page, int invalid_code) {
  if (page.empty() || lookup_no_match(page)) return EA_NO_SUCH_FILER;
  if (page.size() > EA_PAGE_LIMIT) return ERROR_OVERFLOW;
  // The caller picks this code: the two list readers pass ERROR_OVERFLOW, the company reader
  // ERROR_PARAMETER.
  if (page.find(">Invalid parameter<") != std::string::npos) return invalid_code;
  return 0;
}

// CR counts as white space here although the readers below also use it as their line separator, so
// lookup_trim takes leading and trailing separators off too. The entity "&nbsp;" is not decoded
// and does not count.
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
  // When true, name and attributes are filled and text stays empty; when false, only text is.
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
    // The name ends at white space or "/", so "<br/>" gives "br" with "/" left as attributes. A
    // "/" in first place stops this scan at 0, and the branch below then reads the end tag's name
    // with its slash: "</TD>" gives "/td".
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
  // Names are searched in a lower-cased copy while the value is cut from the original, so the
  // value keeps its case. Both have the same length, so a position in one holds in the other.
  std::string lower;
  for (char c : attributes) lower += lookup_lower(c);
  const std::string wanted = std::string(name) + "=";
  size_t at = 0;
  for (;;) {
    at = lower.find(wanted, at);
    if (at == std::string::npos) return "";
    // The name must open the text or follow white space; otherwise "data-class=" would be taken
    // for "class=".
    if (at == 0 || lookup_space(lower[at - 1])) break;
    at += wanted.size();
  }
  size_t start = at + wanted.size();
  if (start < attributes.size() && (attributes[start] == '"' || attributes[start] == '\'')) {
    const char quote = attributes[start];
    // A value whose closing quote is missing runs to the end of the attribute text.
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
  // Only the item's own leading white space makes a gap: "CIK" followed by "#:" joins to "CIK#:",
  // followed by " No" to "CIK No". No space follows a CR, so a new line starts at its first word.
  // raw[0] exists because the trimmed text is not empty.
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
    // The position before the item is kept so that an ending tag can be given back. The caller
    // looks for the next "td" or "/tr" itself and would miss a cell or run past the row if the tag
    // were consumed here.
    const size_t before = *at;
    if (!lookup_next_item(page, at, &item)) break;
    if (item.tag) {
      if (item.name == "/td" || item.name == "/tr" || item.name == "td" || item.name == "/table") {
        *at = before;
        break;
      }
      // Only the first tag inside the cell is asked for its link; when it has no href the result
      // is empty, even if a later tag has one.
      if (first_element && first_href) *first_href = lookup_attribute(item.attributes, "href");
      first_element = false;
      if (item.name == "br") out += '\r';
    } else {
      lookup_append_text(&out, item.text);
    }
    // Leaving at the limit keeps *at inside the cell; the caller's search for the next cell then
    // passes over what remains. The last item may have gone past the limit, hence the cut after
    // the loop.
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
    // The name must start the line and be followed by a colon, with blanks allowed between them.
    // For "SIC", the line "SIC: 3571" gives "3571", while "SIC Code: 3571" is passed over because
    // "Code" comes before the colon.
    if (line.compare(0, n, name) == 0) {
      std::string rest = lookup_trim(line.substr(n));
      if (!rest.empty() && rest[0] == ':') return lookup_trim(rest.substr(1));
    }
    start = end + 1;
  }
  return "";
}

// `stops` is a set of single characters, not a phrase: the value ends before the first of any of
// them.
std::string lookup_cut(std::string value, const char* stops) {
  const size_t at = value.find_first_of(stops);
  if (at != std::string::npos) value.resize(at);
  return value;
}

}  // namespace

// Tells a page reader whether a row is already too old, before the row is stored. Dates are
// compared as text, which gives calendar order for YYYY-MM-DD. The limits are inclusive: a row
// dated on the stop date or the boundary is not taken. With no row taken yet from the page, the
// answer is ERROR_EOD instead of 1 or 2.
int ea_object::date_stop(const std::string& date, const char* boundary, bool took) const {
  // A text without the dashes in their places is not treated as a date, and its row is taken.
  if (date.size() < 10 || date[4] != '-' || date[7] != '-') return 0;
  const std::string day = date.substr(0, 10);
  // The stop date is tested before the month boundary, so a row past both ends the whole walk and
  // not just the month.
  if (stop_date[0] && day <= std::string(stop_date)) return took ? 1 : ERROR_EOD;
  if (boundary && boundary[0] && day <= std::string(boundary)) return took ? 2 : ERROR_EOD;
  return 0;
}

// Appends to archive_list without clearing it, so the pages of a walk add up; fetch_archive_list
// does the clearing. Rows are found by the accession marker alone, without reading the table's
// structure.
int ea_object::read_archive_folder_page(const std::string& page, const char* boundary) {
  if (const int marker = lookup_page_markers(page, ERROR_OVERFLOW); marker < 0) return marker;
  static const std::string ACC = ">Acc-no: ";
  size_t at = page.find(ACC);
  if (at == std::string::npos || at == 0) return ERROR_EOD;
  bool took = false;
  for (; at != std::string::npos; at = page.find(ACC, at + ACC.size())) {
    // An accession number has 20 characters, such as 0001234567-24-000123. A shorter rest means
    // the page was cut off, and the reading ends there.
    const std::string accession = page.substr(at + ACC.size(), 20);
    if (accession.size() < 20) break;
    // The date is read with a stop date, and with a month boundary too.
    if (stop_date[0] || (boundary && boundary[0])) {
      const size_t cell = page.find("<td>", at);
      // Without a following plain "<td>" the row has no date to test and is taken.
      if (cell != std::string::npos) {
        if (const int stop = date_stop(page.substr(cell + 4, 10), boundary, took); stop != 0) return stop;
      }
    }
    // The folder is the accession number without its two dashes, at positions 10 and 13:
    // 0001234567-24-000123 gives 000123456724000123, and the stored path is
    // "000123456724000123/0001234567-24-000123.txt".
    const std::string folder = accession.substr(0, 10) + accession.substr(11, 2) + accession.substr(14);
    archive_list.push_back({folder + "/" + accession + ".txt", 0});
    took = true;
    // The count is of the whole list, not of this page. ERROR_EOD stops the walk, and fetch_walk
    // turns it into success.
    if (max_count && archive_list.size() >= max_count) return ERROR_EOD;
  }
  return took ? 0 : ERROR_EOD;
}

// Walks the results table item by item and appends to filing_rows, which fetch_filing_index clears
// beforehand. One cursor, `at`, is shared by all the loops, so each must leave it where the next
// expects it: after the heading row, after a row's "tr", after a cell's "td".
int ea_object::read_filing_index_page(const std::string& page, const char* boundary) {
  if (const int marker = lookup_page_markers(page, ERROR_OVERFLOW); marker < 0) return marker;
  const size_t results = page.find("summary=\"Results\"");
  if (page.find(">Acc-no: ") == std::string::npos || results == std::string::npos) return ERROR_EOD;
  // The marker lies inside the table's own tag, so reading starts on the next line; from the
  // marker, the rest of that tag would be read as text.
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
    // By position: form, link to the filing, description with the accession number, date, and file
    // number with film number. Further cells of the row are ignored.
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
      // 8 is the length of "Acc-no: ". The number ends at the first undecoded "&nbsp;": "Acc-no:
      // 0001234567-24-000123&nbsp;(34 Act)" gives 0001234567-24-000123. A row without the marker
      // is still kept, with an empty accession.
      r.accession = cells[2].substr(acc + 8);
      const size_t nbsp = r.accession.find("&nbsp;");
      if (nbsp != std::string::npos) r.accession.resize(nbsp);
      r.accession = lookup_trim(r.accession);
    }
    r.date = cells[3];
    // Trimmed before the split, since a leading "br" would otherwise leave an empty first line as
    // the file number. "001-12345", CR, "24123456" gives the file number and then the film number;
    // with no CR the film number is empty.
    const std::string numbers = lookup_trim(cells[4]);
    const size_t line = numbers.find('\r');
    r.file_number = lookup_trim(numbers.substr(0, line));
    r.film_number = line == std::string::npos ? "" : lookup_trim(numbers.substr(line + 1));
    // Tested before the row is stored, so the row that ends the page is not in the list.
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
  // Cleared first, so the caller finds empty fields and not old ones on every later error return.
  std::memset(company, 0, sizeof *company);
  if (const int marker = lookup_page_markers(page, ERROR_PARAMETER); marker < 0) return marker;
  const size_t start = page.find("<!-- START FILER DIV -->");
  if (start == std::string::npos) return EA_NO_SUCH_FILER;
  size_t end = page.find("<!-- END FILER DIV -->", start);
  // Only the filer block is searched, so elements of the same class elsewhere on the page have no
  // effect. Without the end marker the block runs to the end of the page.
  const std::string block = page.substr(start, end == std::string::npos ? std::string::npos : end - start);
  size_t at = 0;
  page_item item;
  // The heading seen last decides where the following address lines go; lines before the first
  // heading are dropped.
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
      // The first text that is not blank is the name, and everything after it goes to `info`. This
      // loop moves the same cursor as the outer one, which continues behind the closing tag.
      bool named = false;
      while (lookup_next_item(block, &at, &item)) {
        if (item.tag) {
          if (item.name == "/p" || item.name == "/div") break;
          // Each break or closed span starts a new line in `info`, because lookup_parameter finds
          // a value only at the start of a line.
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
            // A space is added only where the page had white space before the word. The items
            // "CIK", "#:" and "0000123456 (see all)" therefore build "CIK#:0000123456 (see all)",
            // in which the name "CIK#" can be found.
            if (!info.empty() && info.back() != '\r' && word > begin) info += ' ';
            info += text;
          }
        }
      }
      if (info.size() > 255) info.resize(255);
      lookup_set(company->company_name, name);
      // lookup_parameter gives "0000123456 (see all)" and the cut at the first blank or
      // parenthesis leaves "0000123456". The value is already trimmed; a leading blank would make
      // the cut leave nothing.
      lookup_set(company->cik, lookup_cut(lookup_parameter(info, "CIK#"), " ("));
      lookup_set(company->sic, lookup_cut(lookup_parameter(info, "SIC"), " -"));
      lookup_set(company->state_of_inc, lookup_parameter(info, "State of Inc."));
      lookup_set(company->fye, lookup_parameter(info, "Fiscal Year End"));
      lookup_set(company->file_number, lookup_parameter(info, "File Number"));
    } else if (kind == "mailer") {
      // The heading counts only when it is the item right after the tag.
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
        // The first two business lines form the address, joined by a CR, and a later one is the
        // phone number: "1 Main St", "Springfield", "555-0100" puts the third in phone. With more
        // than three lines the last one stays as the phone number. Mailing lines are all kept as
        // address.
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

// ---- Fetching the pages and walking the lists ----

namespace {

constexpr char PUBLIC_HOSTS_SECTION[] = "EDGAR Hosts";
constexpr char PUBLIC_SITE_DEFAULT[] = "https://www.sec.gov";
constexpr char PUBLIC_ARCHIVES_DEFAULT[] = "http://www.sec.gov";
constexpr int PUBLIC_FIRST_YEAR = 1993;   // the month walk goes back no further
constexpr int PUBLIC_LATEST_START = 2017;  // it starts no earlier than this year

// A setting's "scheme://host[:port]" when it is one, else the default: a
// setting cannot add a path, a query or credentials to the address.
std::string public_fetch_origin(const char* key, const char* fallback) {
  char value[256] = {};
  // A failed read and an empty setting both mean the default.
  if (ini::get_single_entry(nullptr, PUBLIC_HOSTS_SECTION, key, value, sizeof value) < 0 || !value[0]) return fallback;
  std::string text = lookup_trim(value);
  while (!text.empty() && text.back() == '/') text.pop_back();
  size_t rest = 0;
  if (text.compare(0, 8, "https://") == 0) rest = 8;
  else if (text.compare(0, 7, "http://") == 0) rest = 7;
  else return fallback;
  if (rest == text.size()) return fallback;
  // The host part is checked character by character, and one that does not fit rejects the whole
  // setting; it is not shortened to its valid part. Trailing slashes are already gone, so a "/"
  // found here belongs to a path.
  for (size_t i = rest; i < text.size(); ++i) {
    const char c = text[i];
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == ':' || c == '[' || c == ']' || c == '_';
    if (!plain) return fallback;
  }
  return text;
}

// A query value: letters, digits, "-", "_" and "." as they are, the rest
// %-escaped, so an outside text never adds a parameter.
std::string public_fetch_escape(const char* text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  // The bytes are read as unsigned so that one above 127 gives digit indexes from 0 to 15; as a
  // signed char, the shift could give a negative index. "&" (0x26) becomes "%26". Null is treated
  // as an empty text.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p) {
    const unsigned char c = *p;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += digits[c >> 4];
      out += digits[c & 15];
    }
  }
  return out;
}

// One page read like a file: the text, or the file layer's code. Pages
// are never taken from the download cache, and one beyond the page limit
// is refused.
int public_fetch_page(const std::string& url, std::string* page) {
  page->clear();
  xStringPool pool("EDGAR Page");
  const int mode = file::FO_READ | file::FO_SHARE_READ | file::FO_NO_HTTP_CACHE;
  // One byte more than the limit is asked for, so that a page beyond it can be told from one of
  // exactly that size.
  const int result = pool.append_from_file(url.c_str(), mode, static_cast<int>(EA_PAGE_LIMIT) + 1);
  if (result < 0) return result;
  const int size = pool.get_pool_size();
  if (size > static_cast<int>(EA_PAGE_LIMIT)) return ERROR_OVERFLOW;
  // An empty page is a success with empty text here; the page readers then answer
  // EA_NO_SUCH_FILER.
  if (size > 0) page->assign(pool.get_string_pointer(0), static_cast<size_t>(size));
  return 0;
}

int public_fetch_current_year() {
  SYSTEMTIME local{};
  if (platform::seam_local_time(&local)) return local.wYear;
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  // tm_year counts from 1900.
  return parts.tm_year + 1900;
}

}  // namespace

std::string ea_object::public_site() { return public_fetch_origin("Public Site", PUBLIC_SITE_DEFAULT); }

std::string ea_object::public_archives() { return public_fetch_origin("Public Archives", PUBLIC_ARCHIVES_DEFAULT); }

int ea_object::fetch_public_page(const std::string& url, std::string* page) {
  if (!page) return ERROR_PARAMETER;
  return public_fetch_page(url, page);
}

int ea_object::fetch_archive_url(uint64_t cik, std::string* output) const {
  if (!output) return ERROR_PARAMETER;
  *output = public_archives() + "/Archives/edgar/data/" + std::to_string(cik) + "/";
  return 0;
}

int ea_object::fetch_archive_folder(const std::string& url, const char* boundary) {
  std::string page;
  if (const int result = public_fetch_page(url, &page); result < 0) return result;
  return read_archive_folder_page(page, boundary);
}

int ea_object::fetch_filing_index_page(const std::string& url, const char* boundary) {
  std::string page;
  if (const int result = public_fetch_page(url, &page); result < 0) return result;
  return read_filing_index_page(page, boundary);
}

size_t ea_object::fetch_count(walk_kind kind) const {
  return kind == walk_kind::archive_list ? archive_list.size() : filing_rows.size();
}

// The pages of one query, 100 rows at a time: the first page result other
// than 0 (2 goes on too in a month), or ERROR_OVERFLOW after the page cap.
int ea_object::fetch_walk_pages(walk_kind kind, const std::string& query, const char* boundary, int year, int month) {
  // The site is read once per query, so all its pages come from the same host.
  const std::string site = public_site();
  for (int page = 0;; ++page) {
    // With 100 rows a page, the cap of 100 pages ends a query after 10,000 rows. In a month walk
    // it applies to each month separately.
    if (page >= PAGE_CAP) return ERROR_OVERFLOW;  // a site that never stops listing
    if (progress_window) {
      // Asked before each fetch, so a cancelled walk requests no further page. The window's
      // negative answer is returned unchanged.
      if (const int answer = progress_seam::update(progress_window, 0); answer < 0) return answer;
    }
    const std::string url = site + query + "&start=" + std::to_string(page * 100) + "&count=100";
    const int result = kind == walk_kind::archive_list ? fetch_archive_folder(url, boundary)
                                                       : fetch_filing_index_page(url, boundary);
    if (progress_window) {
      const int count = static_cast<int>(fetch_count(kind));
      // Month 0 marks a query that is not part of a month walk; it decides both this message and
      // the handling of result 2 below.
      if (month)
        progress_seam::set_submessage(progress_window, "Discovered %d items (%4d-%02d)", count, year, month);
      else
        progress_seam::set_submessage(progress_window, "Discovered %d items", count);
    }
    // After a 2 one more page is asked: when it starts with a row at or before the boundary,
    // nothing is taken and the reader answers ERROR_EOD, which ends the month.
    if (result != 0 && !(month && result == 2)) return result;
  }
}

int ea_object::fetch_walk(walk_kind kind, const std::string& query, bool month_walk) {
  if (!month_walk) {
    const int result = fetch_walk_pages(kind, query, nullptr, 0, 0);
    // ERROR_EOD is the normal end of a list, and a stop date reached (1) is a success too; both
    // become 0.
    return result < 0 && result != ERROR_EOD ? result : 0;
  }
  // Month by month, newest first. The query holds "%s" where the month's
  // "dateb" goes.
  const size_t slot = query.find("%s");
  int last = 0;
  bool any_year = false;
  for (int year = std::max(public_fetch_current_year(), PUBLIC_LATEST_START); year >= PUBLIC_FIRST_YEAR; --year) {
    bool took = false, failed = false;
    for (int month = 12; month >= 1; --month) {
      char dateb[24], boundary[24];
      // Day 31 is used for every month, since the dates serve only as limits. For March 2024 dateb
      // is 20240331 and the boundary 2024-02-31, which as text follows every day of February and
      // precedes March 1. The boundary keeps a month's pages from running on into older months,
      // which would list those filings again.
      std::snprintf(dateb, sizeof dateb, "%04d%02d31", year, month);
      if (month == 1)
        std::snprintf(boundary, sizeof boundary, "%04d-12-31", year - 1);
      else
        std::snprintf(boundary, sizeof boundary, "%04d-%02d-31", year, month - 1);
      const std::string month_query = query.substr(0, slot) + dateb + query.substr(slot + 2);
      const size_t before = fetch_count(kind);
      const int result = fetch_walk_pages(kind, month_query, boundary, year, month);
      // Growth of the list is the test, because a month that had rows can still end with
      // ERROR_EOD.
      if (fetch_count(kind) > before) took = true;
      // Later months of the walk are older still, so nothing more can be taken.
      if (result == 1) return 1;
      last = result;
      if (result == ERROR_CANCEL) return result;  // the user ended the walk
      if (result < 0 && result != ERROR_EOD) failed = true;
    }
    // A year without rows ends the walk once an earlier year had some, or
    // when its pages failed; empty years before the company's newest filing
    // do not (else a company that has not filed yet this year lists nothing).
    if (!took && (any_year || failed)) break;
    // Years run backwards, so the years walked before this one are the newer ones. Once this is
    // set, a single year without rows ends the walk.
    any_year = any_year || took;
  }
  return last < 0 && last != ERROR_EOD ? last : 0;
}

int ea_object::fetch_archive_list(uint64_t cik, int exclude_owner) {
  archive_list.clear();
  // The month walk is used only when paging is 0, there is no max_count and the two dates are not
  // both set. It ignores before_date, since each month supplies its own "dateb"; a stop date still
  // applies through date_stop.
  const bool paged = (before_date[0] && stop_date[0]) || max_count || paging;
  const std::string owner = exclude_owner ? "&owner=exclude" : "&owner=include";
  const std::string head = "/cgi-bin/browse-edgar?action=getcompany&CIK=" + std::to_string(cik) + "&type=&dateb=";
  if (paged) return fetch_walk(walk_kind::archive_list, head + public_fetch_escape(before_date) + owner, false);
  return fetch_walk(walk_kind::archive_list, head + "%s" + owner, true);
}

int ea_object::fetch_filing_index(uint64_t cik, const char* file_number, int exclude_owner) {
  // Cleared at the start of each look-up; rows read before a later failure stay in the list.
  filing_rows.clear();
  const std::string owner = exclude_owner ? "&owner=exclude" : "&owner=include";
  // An empty before_date leaves "dateb=" without a value.
  const std::string dateb = public_fetch_escape(before_date);
  // A file-number query always pages: the month walk has only the CIK form.
  if (file_number && file_number[0])
    return fetch_walk(walk_kind::filing_rows,
                      "/cgi-bin/browse-edgar?&filenum=" + public_fetch_escape(file_number) + "&type=&dateb=" + dateb +
                          owner,
                      false);
  const bool paged = (before_date[0] && stop_date[0]) || max_count || paging;
  const std::string head = "/cgi-bin/browse-edgar?action=getcompany&CIK=" + std::to_string(cik) + "&type=&dateb=";
  if (paged) return fetch_walk(walk_kind::filing_rows, head + dateb + owner, false);
  return fetch_walk(walk_kind::filing_rows, head + "%s" + owner, true);
}

int ea_object::fetch_company_data_by_file_number(const char* file_number, ea_filer_data_s* company) {
  if (!company) return ERROR_PARAMETER;
  // Cleared before the fetch, so a failed fetch leaves empty fields as well; read_company_page
  // clears again for those who call it directly.
  std::memset(company, 0, sizeof *company);
  std::string page;
  const std::string url =
      public_site() + "/cgi-bin/browse-edgar?&filenum=" + public_fetch_escape(file_number) + "&owner=exclude";
  if (const int result = public_fetch_page(url, &page); result < 0) return result;
  return read_company_page(page, company);
}
