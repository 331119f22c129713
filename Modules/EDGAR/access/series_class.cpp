// The series/class table of a trust: the public site's series page read
// into records, the sort by series name and the CSV export.
#include "Modules/EDGAR/access/series_class.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "Modules/EDGAR/access/ea_object.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Platform/file_save.h"

namespace {

constexpr int SCL_PAGE_LIMIT = 16 << 20;  // a series page beyond this is not read

constexpr int SCL_FIRST_TEXT = 6271;  // the string-table entry of 0x80000001

char scl_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

size_t scl_find_nocase(const std::string& text, const char* needle, size_t from = 0) {
  const size_t n = std::strlen(needle);
  for (size_t i = from; i + n <= text.size(); ++i) {
    size_t k = 0;
    while (k < n && scl_lower(text[i + k]) == scl_lower(needle[k])) ++k;
    if (k == n) return i;
  }
  return std::string::npos;
}

void scl_copy(char* out, size_t size, const std::string& text) { std::snprintf(out, size, "%s", text.c_str()); }

// A cell's text: tags dropped, entities decoded, blanks trimmed.
std::string scl_cell_text(const std::string& markup) {
  std::string plain;
  bool in_tag = false;
  for (char c : markup) {
    if (c == '<') in_tag = true;
    else if (c == '>') in_tag = false;
    else if (!in_tag) plain += c;
  }
  std::string decoded(plain.size() + 1, '\0');
  character_entities::entities_to_string(plain.c_str(), decoded.data(), static_cast<int>(decoded.size()));
  decoded.resize(std::strlen(decoded.c_str()));
  size_t a = 0, b = decoded.size();
  while (a < b && (static_cast<unsigned char>(decoded[a]) <= ' ' || static_cast<unsigned char>(decoded[a]) == 0xA0))
    ++a;
  while (b > a &&
         (static_cast<unsigned char>(decoded[b - 1]) <= ' ' || static_cast<unsigned char>(decoded[b - 1]) == 0xA0))
    --b;
  return decoded.substr(a, b - a);
}

// The name of the tag at `at` ('<' there), lower case, with "/" for an end
// tag; empty for comments and the like.
std::string scl_tag_name(const std::string& text, size_t at, size_t* end) {
  size_t e = text.find('>', at);
  *end = e == std::string::npos ? text.size() : e + 1;
  size_t i = at + 1;
  std::string name;
  if (i < text.size() && text[i] == '/') {
    name += '/';
    ++i;
  }
  while (i < text.size() && ((text[i] >= 'a' && text[i] <= 'z') || (text[i] >= 'A' && text[i] <= 'Z'))) {
    name += scl_lower(text[i]);
    ++i;
  }
  return name;
}

// The rows and cell texts of the table that starts at `at`; nested tables
// stay inside their cell.
std::vector<std::vector<std::string>> scl_map_table(const std::string& text, size_t at) {
  std::vector<std::vector<std::string>> rows;
  int depth = 0;
  bool in_cell = false;
  size_t cell_start = 0;
  auto close_cell = [&](size_t where) {
    if (in_cell && !rows.empty()) rows.back().push_back(scl_cell_text(text.substr(cell_start, where - cell_start)));
    in_cell = false;
  };
  size_t i = at;
  while (i < text.size()) {
    const size_t lt = text.find('<', i);
    if (lt == std::string::npos) break;
    size_t end = 0;
    const std::string name = scl_tag_name(text, lt, &end);
    if (name == "table") {
      ++depth;
    } else if (name == "/table") {
      if (--depth == 0) {
        close_cell(lt);
        break;
      }
    } else if (depth == 1) {
      if (name == "tr") {
        close_cell(lt);
        rows.emplace_back();
      } else if (name == "/tr") {
        close_cell(lt);
      } else if (name == "td" || name == "th") {
        close_cell(lt);
        if (rows.empty()) rows.emplace_back();
        in_cell = true;
        cell_start = end;
      } else if (name == "/td" || name == "/th") {
        close_cell(lt);
      }
    }
    i = end;
  }
  return rows;
}

std::string scl_column(const std::vector<std::string>& row, size_t column) {
  return column < row.size() ? row[column] : std::string();
}

// One CSV line of fields, ended with CR LF.
std::string scl_csv_line(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    std::vector<char> field(fields[i].size() * 2 + 4);
    csvString::create_field(fields[i].c_str(), field.data(), static_cast<int>(field.size()));
    if (i) line += ',';
    line += field.data();
  }
  return line + "\r\n";
}

}  // namespace

series_class::series_class() {
  table.alloc(static_cast<int>(sizeof(sc_record_s)), "SLM", "series_class::load", 16);
}

series_class::~series_class() { table.release(); }

int series_class::reset() {
  static_cast<mem_acd_s*>(table)->used = 0;
  index.clear();
  trust_cik[0] = 0;
  trust_name[0] = 0;
  load_detail = 0;
  return 0;
}

int series_class::add_record(const sc_record_s& r) {
  void* address = nullptr;
  const int result = table.auto_realloc(&address, 1);
  if (result < 0) return result;
  mem_acd_s* d = table;
  std::memcpy(static_cast<sc_record_s*>(address) + d->used, &r, sizeof r);
  index.push_back(d->used);
  d->used++;
  return 0;
}

int series_class::load_from_sec(const char* cik) {
  xStringPool pool("Series Page");
  int result = load_raw_sec_data(cik, &pool);
  if (result < 0) return result;
  const char* text = pool.get_string_pointer(0);
  return load_from_string(text ? text : "");
}

int series_class::load_raw_sec_data(const char* cik, xStringPool* pool) {
  // 1. The page, read like a file (never from the download cache). The CIK
  // goes as typed, escaped so that it cannot add a parameter.
  load_detail = 0;
  std::string escaped;
  static const char digits[] = "0123456789ABCDEF";
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(cik ? cik : ""); *p; ++p) {
    if ((*p >= '0' && *p <= '9') || (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z') || *p == '-' || *p == '.')
      escaped += static_cast<char>(*p);
    else
      escaped += std::string("%") + digits[*p >> 4] + digits[*p & 15];
  }
  const std::string url =
      ea_object::public_site() + "/cgi-bin/browse-edgar?scd=series&CIK=" + escaped + "&action=getcompany";
  xStringPool page("Series Page");
  const int mode = file::FO_READ | file::FO_SHARE_READ | file::FO_NO_HTTP_CACHE;
  const int fetched = page.append_from_file(url.c_str(), mode, SCL_PAGE_LIMIT);
  if (fetched < 0) {
    load_detail = fetched;
    return SC_ERROR_LOADING;
  }
  // 2.
  const char* got = page.get_string_pointer(0);
  const std::string text = got ? std::string(got, static_cast<size_t>(page.get_pool_size())) : std::string();
  if (!text.empty() && pool->append_string(text.c_str(), static_cast<int>(std::strlen(text.c_str()))) < 0) {
    mb::internal("series_class::load_from_sec", 1, -1);
    return static_cast<int>(0xC8000001u);
  }
  if (pool->get_pool_size() == 0) return SC_ERROR_UNEXPECTED;
  // 3. What kind of page it is.
  if (scl_find_nocase(text, "No matching series") != std::string::npos) return SC_ERROR_NO_DATA;
  if (scl_find_nocase(text, "The value you submitted is not valid") != std::string::npos) return SC_ERROR_NO_CIK;
  if (scl_find_nocase(text, "ERROR 404: File Not Found") != std::string::npos) return SC_ERROR_BAD_QUERY;
  if (scl_find_nocase(text, "Series for CIK") != std::string::npos ||
      scl_find_nocase(text, "Series with Series") != std::string::npos)
    return 0;
  return SC_ERROR_UNEXPECTED;
}

int series_class::load_from_file(const char* path) {
  load_detail = 0;
  xStringPool pool("Series Page");
  const int result = pool.append_from_file(path, file::FO_READ | file::FO_SHARE_READ, SCL_PAGE_LIMIT);
  if (result < 0) return result;
  const char* text = pool.get_string_pointer(0);
  return load(text ? text : "");
}

int series_class::load_from_string(const char* text) {
  load_detail = 0;
  return load(text ? text : "");
}

int series_class::load(const std::string& text) {
  // 1. The heading line.
  load_detail = 0;
  size_t line_start = 0, heading = std::string::npos, phrase = std::string::npos;
  bool for_cik = false;
  while (line_start < text.size()) {
    size_t line_end = text.find('\n', line_start);
    if (line_end == std::string::npos) line_end = text.size();
    const std::string line = text.substr(line_start, line_end - line_start);
    const size_t a = scl_find_nocase(line, "Series for CIK");
    const size_t b = scl_find_nocase(line, "Series with Series");
    if (a != std::string::npos || b != std::string::npos) {
      heading = line_start;
      for_cik = a != std::string::npos;
      phrase = line_start + (for_cik ? a : b);
      break;
    }
    line_start = line_end + 1;
  }
  if (heading == std::string::npos) return SC_ERROR_UNEXPECTED;
  // 2. The trust CIK after "Series for CIK".
  if (for_cik) {
    size_t i = std::min(phrase + 16, text.size());
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::string word;
    while (i < text.size() && word.size() < 11 && text[i] > ' ' && text[i] != '<') word += text[i++];
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos) return SC_ERROR_UNEXPECTED;
    scl_copy(trust_cik, sizeof trust_cik, word.substr(0, 10));
  }
  // 3. The table.
  const size_t table_at = scl_find_nocase(text, "<table", heading);
  if (table_at == std::string::npos) return SC_ERROR_NO_TABLE;
  const auto rows = scl_map_table(text, table_at);
  // 4, 5.
  static_cast<mem_acd_s*>(table)->used = 0;
  index.clear();
  if (rows.size() < 6) return 0;
  if (!trust_cik[0]) scl_copy(trust_cik, sizeof trust_cik, scl_column(rows[4], 0).substr(0, 10));
  scl_copy(trust_name, sizeof trust_name, scl_column(rows[4], 3));
  // 6. The rows.
  std::string current_series;
  for (size_t r = 5; r < rows.size(); ++r) {
    sc_record_s record{};
    const std::string series = scl_column(rows[r], 1);
    if (!series.empty() && series[0] == 'S') {
      if (series.size() > 10) return SC_ERROR_ID_FORMAT;
      scl_copy(record.series_id, sizeof record.series_id, series);
      scl_copy(record.series_name, sizeof record.series_name, scl_column(rows[r], 3));
      current_series = series;
    } else {
      const std::string cls = scl_column(rows[r], 2);
      if (cls.empty() || cls[0] != 'C') continue;
      if (cls.size() > 10) return SC_ERROR_ID_FORMAT;
      scl_copy(record.series_id, sizeof record.series_id, current_series);
      scl_copy(record.class_id, sizeof record.class_id, cls);
      scl_copy(record.class_name, sizeof record.class_name, scl_column(rows[r], 3));
      scl_copy(record.ticker, sizeof record.ticker, scl_column(rows[r], 4));
    }
    const int added = add_record(record);
    if (added < 0) return added;
  }
  return 0;
}

int series_class::class_sort(void* context, const void* a_number, const void* b_number) {
  series_class* self = static_cast<series_class*>(context);
  const sc_record_s* a = self->record(*static_cast<const int*>(a_number));
  const sc_record_s* b = self->record(*static_cast<const int*>(b_number));
  auto compare = [](const char* x, const char* y) {
    return std::strcmp(x, y);  // byte by byte, unsigned
  };
  // 1. Different series: by their series records' names, then IDs.
  if (std::strcmp(a->series_id, b->series_id) != 0) {
    const sc_record_s* series_a = nullptr;
    const sc_record_s* series_b = nullptr;
    for (int i = 0; i < self->count(); ++i) {
      const sc_record_s* r = self->record(i);
      if (r->class_id[0]) continue;
      if (!series_a && std::strcmp(r->series_id, a->series_id) == 0) series_a = r;
      if (!series_b && std::strcmp(r->series_id, b->series_id) == 0) series_b = r;
    }
    if (series_a && series_b) {
      int d = compare(series_a->series_name, series_b->series_name);
      if (d) return d;
      d = compare(series_a->series_id, series_b->series_id);
      if (d) return d;
    }
  }
  // 2. The same series: class names, then class IDs (the series record's
  // empty name first).
  const int d = compare(a->class_name, b->class_name);
  if (d) return d;
  return compare(a->class_id, b->class_id);
}

int series_class::sort_classes() {
  if (static_cast<int>(index.size()) != count()) {
    index.resize(static_cast<size_t>(count()));
    for (int i = 0; i < count(); ++i) index[static_cast<size_t>(i)] = i;
  }
  std::stable_sort(index.begin(), index.end(), [this](int a, int b) { return class_sort(this, &a, &b) < 0; });
  return 0;
}

int series_class::export_to_csv(xStringPool* pool, uint32_t mask) {
  std::string text = scl_csv_line({"Trust CIK", "Trust Name", "Series ID", "Series Name", "Class ID", "Class Name",
                                    "Ticker"});
  text += scl_csv_line({trust_cik, trust_name, "", "", "", "", ""});
  for (int n : index) {
    const sc_record_s* r = record(n);
    if (!(r->flags & mask)) continue;
    if (r->class_id[0])
      text += scl_csv_line({"", "", "", "", r->class_id, r->class_name, r->ticker});
    else
      text += scl_csv_line({"", "", r->series_id, r->series_name, "", "", ""});
  }
  const int result = pool->append_string(text.c_str(), static_cast<int>(text.size()));
  return result < 0 ? result : 0;
}

int series_class::export_to_csv(const char* path, uint32_t mask) {
  xStringPool pool("Series CSV");
  int result = export_to_csv(&pool, mask);
  if (result < 0) return result;
  const char* text = pool.get_string_pointer(0);
  const size_t size = text ? std::strlen(text) : 0;
  if (!platform::save_whole_file(path, text ? text : "", size)) return ERROR_FILE;
  return 0;
}

int series_class::translate_error(int code, char* out) {
  if (!out) return ERROR_PARAMETER;
  const uint32_t value = static_cast<uint32_t>(code);
  const uint32_t kind = value & 0xFF000000u;
  if (kind == static_cast<uint32_t>(ERROR_FILE)) {
    char reason[support::WINDOWS_ERROR_TEXT_SIZE] = {};
    support::translate_windows_error(code, reason, 1);
    std::snprintf(out, 256, "Error reading Series/Class data: %.200s", reason);
    return 0;
  }
  if (value >= 0x80000001u && value <= 0x80000007u) {
    const char* text = edgar_strings::get_string(SCL_FIRST_TEXT + static_cast<int>(value - 0x80000001u));
    if (!text) {
      mb::internal("series_class::translate_error", 1, -1);
      return ERROR_CONDITION;
    }
    if (value == 0x80000007u) std::snprintf(out, 256, text, static_cast<uint32_t>(load_detail));
    else std::snprintf(out, 256, "%s", text);
    return 0;
  }
  std::snprintf(out, 256, "Error %08X Series/Class data", value);
  return 0;
}

int series_class::dump_list() {
  for (int i = 0; i < count(); ++i) {
    const sc_record_s* r = record(i);
    support::adm_printf("%3d %08X %-10s %-40.40s %-10s %-40.40s %s\n", i, r->flags, r->series_id, r->series_name,
                        r->class_id, r->class_name, r->ticker);
  }
  return 0;
}
