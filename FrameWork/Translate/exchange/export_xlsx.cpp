// The workbook writer's object and package: the sheet table, the export
// sequence (each part written into the writer's own work folder, then zipped
// into the destination) and the package parts around the sheets.
#include "FrameWork/Translate/exchange/export_xlsx.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/filetypes/pk_zip.h"
#include "FrameWork/Translate/exchange/export_xlsx_detail.h"
#include "Platform/clock.h"
#include "Platform/file_system.h"
#include "Platform/module_path.h"
#include "Platform/process.h"

namespace xlsx_detail {

// The XML declaration has to be the very first text of a part, so the pool must be empty when this
// is called.
void begin_part(std::string* pool) {
  pool->append("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n");
}

// Formats into a stack buffer and turns to the heap only for longer text. vsnprintf returns the
// full length even when it cuts, so 1023 characters still fit and 1024 take the second path.
void append_format(std::string* pool, const char* format, ...) {
  char buffer[1024];
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  if (length < 0) return;
  if (static_cast<size_t>(length) < sizeof buffer) {
    pool->append(buffer, static_cast<size_t>(length));
    return;
  }
  std::string large(static_cast<size_t>(length) + 1, '\0');
  // The first vsnprintf used up the argument list, so it has to be started again for the second
  // pass.
  va_start(arguments, format);
  std::vsnprintf(large.data(), large.size(), format, arguments);
  va_end(arguments);
  // The extra character was room for the terminator, which must not reach the pool.
  large.pop_back();
  pool->append(large);
}

// Copies unchanged text in runs, with clean marking where the pending run starts. For "a<b" the
// loop appends "a" and "&lt;" at index 1 and sets clean to 2; the last append adds "b". Control
// characters, tabs included, become spaces. Line ends stay as they are in element text but become
// character references in attributes, where an XML reader would otherwise turn them into spaces.
void append_escaped(std::string* pool, const char* text, size_t length, bool attribute) {
  size_t clean = 0;
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const char* replacement = nullptr;
    if (c == '&')
      replacement = "&amp;";
    else if (c == '<')
      replacement = "&lt;";
    else if (c == '>')
      replacement = "&gt;";
    else if (c == '"' && attribute)
      replacement = "&quot;";
    else if (c < 0x20 && c != '\r' && c != '\n')
      replacement = " ";
    else if (attribute && (c == '\r' || c == '\n'))
      replacement = c == '\r' ? "&#13;" : "&#10;";
    if (replacement == nullptr) continue;
    pool->append(text + clean, i - clean);
    pool->append(replacement);
    clean = i + 1;
  }
  pool->append(text + clean, length - clean);
}

// Takes a zero-based column. The letters have no zero digit, hence the n - 1 at each step: column
// 25 gives "Z", column 26 (n = 27) gives "AA" and column 701 gives "ZZ". A negative column gives
// an empty string.
std::string column_letters(int column) {
  std::string letters;
  for (int n = column + 1; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  return letters;
}

// Both indexes are zero-based, while the row in the address counts from 1: row 0, column 27 is
// "AB1".
std::string cell_address(int row, int column) { return column_letters(column) + std::to_string(row + 1); }

std::string trim_padding(const char* text) {
  if (text == nullptr) return std::string();
  size_t begin = 0, end = std::strlen(text);
  while (begin < end && is_word_space(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && is_word_space(static_cast<unsigned char>(text[end - 1]))) --end;
  return std::string(text + begin, end - begin);
}

// Copies well-formed sequences unchanged and puts one "?" in place of each broken one, so that the
// text can stand in an XML part.
std::string valid_utf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  for (size_t i = 0; i < size;) {
    const unsigned char c = bytes[i];
    size_t need = 0;
    uint32_t lowest = 0;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    // Lead bytes C0 and C1 could only start overlong forms, so they are left out. Like stray
    // continuation bytes and F5 upward, they keep need at 0 and are refused below.
    if (c >= 0xC2 && c <= 0xDF) {
      need = 1;
      lowest = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      need = 2;
      lowest = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      need = 3;
      lowest = 0x10000;
    }
    bool good = need > 0;
    // Keeps the payload bits of the lead byte; the loop adds six from each continuation byte. E2
    // 82 AC goes from 2 to 0x82 to 0x20AC.
    uint32_t code = need == 1 ? c & 0x1F : need == 2 ? c & 0x0F : c & 0x07;
    for (size_t k = 1; good && k <= need; ++k) {
      // The size test comes first, so a sequence cut off by the end of the text is refused without
      // reading past it.
      if (i + k >= size || (bytes[i + k] & 0xC0) != 0x80) {
        good = false;
        break;
      }
      code = code << 6 | (bytes[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and the two non-characters XML refuses.
    if (good && (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE ||
                 code == 0xFFFF))
      good = false;
    if (!good) {
      // Only the lead byte and continuation bytes are dropped: C3 28 becomes "?(", keeping the
      // parenthesis.
      out.push_back('?');
      ++i;
      // The continuation bytes of the broken sequence go with it.
      while (i < size && (bytes[i] & 0xC0) == 0x80) ++i;
      continue;
    }
    out.append(text, i, need + 1);
    i += need + 1;
  }
  return out;
}

// Encodes by size of the code: 0xE9 becomes C3 A9. The code is not checked, so surrogates and
// values above 0x10FFFF must be kept out by the caller.
void append_utf8(std::string* pool, uint32_t code) {
  if (code < 0x80) {
    pool->push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    pool->push_back(static_cast<char>(0xC0 | code >> 6));
    pool->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    pool->push_back(static_cast<char>(0xE0 | code >> 12));
    pool->push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
    pool->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    pool->push_back(static_cast<char>(0xF0 | code >> 18));
    pool->push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
    pool->push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
    pool->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

namespace {

// The number text a currency-formatted cell stands for: its digits, minus
// signs and points.
std::string reduce_to_number(const std::string& text) {
  std::string digits;
  for (char c : text)
    if ((c >= '0' && c <= '9') || c == '-' || c == '.') digits.push_back(c);
  return digits;
}

}  // namespace

// Turns the shown amount into plain number text, an opening parenthesis meaning negative:
// "($1,234.50)" gives "-1234.50". A minus further inside is kept, which lets passes_currency_test
// refuse such text.
std::string number_value(const std::string& text) {
  std::string digits = reduce_to_number(text);
  std::string sign;
  if (!text.empty() && text[0] == '(') sign = "-";
  size_t at = 0;
  while (at < digits.size() && digits[at] == '-') sign.push_back(digits[at++]);
  // Leading zeros go; one stays as the only digit before the point.
  size_t first = at;
  while (first < digits.size() && digits[first] == '0') ++first;
  // Steps back onto one zero when nothing or a point follows: "000" gives "0", "0.5" stays, while
  // "007" gives "7".
  if (first > at && (first == digits.size() || digits[first] == '.')) --first;
  return sign + digits.substr(first);
}

bool passes_currency_test(const std::string& text) {
  if (text.empty()) return false;
  // First pass: one character outside the accepted set makes the cell text. Passing it is not
  // enough, since "$" and "1.2.3" do so too.
  for (unsigned char c : text) {
    if ((c >= '0' && c <= '9') || c == '$' || c == '(' || c == ')' || c == ',' || c == '-' || c == '.') continue;
    if (c == 0x80 || c == 0xA2 || c == 0xA3 || c == 0xA5) continue;
    return false;
  }
  // What is written as a number must read as one: an optional sign, digits
  // and at most one point ("$", "1.2.3" or "--5" stay text).
  const std::string value = number_value(text);
  // The value can be empty here, as for "$". Index 0 of an empty string reads as the terminator,
  // so the loop is skipped and the digit count of 0 refuses it.
  size_t at = value[0] == '-' ? 1 : 0;
  int digit_count = 0, points = 0;
  for (; at < value.size(); ++at) {
    if (value[at] == '.')
      ++points;
    else if (value[at] >= '0' && value[at] <= '9')
      ++digit_count;
    else
      return false;
  }
  return digit_count > 0 && points <= 1;
}

// Folds only the ASCII letters; other bytes must match exactly. Both strings must be non-null and
// terminated.
bool equal_ignoring_case(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return false;
    if (x == 0) return true;
  }
}

}  // namespace xlsx_detail

using namespace xlsx_detail;

export_xlsx::export_xlsx() {
  // clean_and_add stops at this same count, so its push_back never has to move the entries.
  sheet_table.reserve(ETX_MAX_SHEETS);
  list_sheet_name[0] = 0;
}

export_xlsx::~export_xlsx() {
  // Only sheets created by the writer are deleted; those handed in by the caller stay the
  // caller's.
  for (etx_sheet_s& entry : sheet_table)
    if (entry.entry_flags & ETX_OWNS_SHEET) delete entry.sheet_data;
  // The parts go before the folder, so that it is empty when it is removed.
  remove_written_parts();
  delete zip;
  if (!work_folder.empty()) platform::fs_remove_directory(work_folder.c_str());
}

// ---- The sheet table.

int export_xlsx::clean_and_add(const char* name, data_sheet* sheet, int hidden, bool owned, size_t limit) {
  // Shared by both add_sheet overloads. The given name is preferred, then the sheet's own. The
  // result is the new table index or a negative error, and a refused sheet is left to the caller
  // to dispose of.
  std::string source = name != nullptr ? name : "";
  if (source.empty() && sheet != nullptr) source = sheet->sheet_name;
  if (source.size() > 255) source.resize(255);
  std::string cleaned;
  for (char c : source) {
    if (c == '*' || c == '[' || c == ']' || c == ':' || c == '?') continue;
    cleaned.push_back(c == '/' || c == '\\' ? ' ' : c);
  }
  // The limit counts bytes, so a multi-byte character can be split here; valid_utf8 replaces the
  // remainder when the name is written.
  if (cleaned.size() > limit) cleaned.resize(limit);
  // A workbook cannot hold a sheet without a name.
  if (cleaned.empty()) return ERROR_PARAMETER;
  if (sheet_table.size() >= ETX_MAX_SHEETS) return ERROR_OVERFLOW;
  // Duplicates are looked for after cleaning and cutting and without regard to case, because the
  // workbook sees only the final names: "Q1/Q2" and "q1 q2" collide.
  for (const etx_sheet_s& entry : sheet_table)
    if (equal_ignoring_case(entry.sheet_name, cleaned.c_str())) return ERROR_RANGE;
  etx_sheet_s entry{};
  std::snprintf(entry.sheet_name, sizeof entry.sheet_name, "%s", cleaned.c_str());
  entry.sheet_data = sheet;
  entry.entry_flags = (owned ? ETX_OWNS_SHEET : 0) | (hidden ? ETX_HIDDEN : 0);
  sheet_table.push_back(std::move(entry));
  return static_cast<int>(sheet_table.size()) - 1;
}

// The sheet is borrowed and must outlive the writer's use of it. Unlike the other overload,
// success is 0 and not the index.
int export_xlsx::add_sheet(const char* name, data_sheet* sheet, int hidden) {
  if (sheet == nullptr) return ERROR_PARAMETER;
  const int result = clean_and_add(name, sheet, hidden, false, 31);
  return result < 0 ? result : 0;
}

int export_xlsx::add_sheet(const char* name, int hidden) {
  std::unique_ptr<data_sheet> sheet(new (std::nothrow) data_sheet);
  if (!sheet) return ERROR_MEMORY;
  int result = sheet->initialize_sheet();
  if (result < 0) return result;
  result = clean_and_add(name, sheet.get(), hidden, true, 30);
  // Ownership passes to the table only once the entry exists; on a refusal the unique_ptr deletes
  // the sheet.
  if (result >= 0) sheet.release();
  return result;
}

// Searches from the front, so the first entry for a cell wins. The result is its position; pass a
// null text when only that is wanted.
int export_xlsx::find_html_string(int sheet, int cell, std::string* text) const {
  for (size_t i = 0; i < html_strings.size(); ++i) {
    if (html_strings[i].sheet != sheet || html_strings[i].cell != cell) continue;
    if (text != nullptr) *text = html_text_pool[static_cast<size_t>(html_strings[i].text)];
    return static_cast<int>(i);
  }
  return ERROR_EOD;
}

// ---- The work folder.

// Each writer has a folder of its own in the private temporary folder, so
// two writers never remove each other's parts.
int export_xlsx::make_work_folder() {
  // A later export by the same writer uses the folder it already has.
  if (!work_folder.empty()) return 0;
  static std::atomic<int> folder_counter{0};
  const std::string base = platform::temp_folder();
  if (base.empty()) return ERROR_FILE | 3;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    char name[96];
    // The process id separates processes and the atomic counter separates writers within one, such
    // as "pqxlsx-4120-7/". A name that cannot be created is passed over for the next number. The
    // closing slash lets write_part append a file name directly.
    std::snprintf(name, sizeof name, "pqxlsx-%u-%d/", platform::current_process_id(),
                  ++folder_counter);
    const std::string path = base + name;
    if (platform::fs_make_directory(path.c_str())) {
      work_folder = path;
      return 0;
    }
  }
  return ERROR_FILE | 80;
}

// Stores one part as a file in the work folder and enters it in the zip. A null archive_folder is
// used for [Content_Types].xml, which belongs at the package root.
int export_xlsx::write_part(const std::string& content, const char* file_name, const char* archive_folder) {
  const std::string path = work_folder + file_name;
  int result = 0;
  // Parts are scratch files: written in place, without the flushes that
  // make a save durable.
  file::stream_creates in_place;
  HANDLE handle = file::create(path.c_str(), file::FO_WRITE | file::FO_NO_ERROR_REPORT, &result);
  if (handle == INVALID_HANDLE_VALUE) return result < 0 ? result : ERROR_FILE;
  // Noted as soon as the file exists, so that a part whose writing fails is removed as well.
  written_parts.push_back(path);
  int outcome = 0;
  for (size_t at = 0; at < content.size() && outcome >= 0;) {
    // file::write takes an int length, so large content goes out in pieces of at most 1 GiB: 2.5
    // GiB makes three calls.
    const size_t chunk = std::min<size_t>(content.size() - at, size_t(1) << 30);
    outcome = file::write(handle, content.data() + at, static_cast<int>(chunk));
    at += chunk;
  }
  if (outcome > 0) outcome = 0;
  result = file::finish(handle, outcome);
  if (result < 0) return result;
  return zip->add_file(path.c_str(), archive_folder, 1, 1);
}

void export_xlsx::remove_written_parts() {
  for (const std::string& path : written_parts) file::delete_file(path.c_str(), file::FO_NO_ERROR_REPORT);
  written_parts.clear();
}

// ---- Export.

int export_xlsx::export_data(const char* file_name, progress* /*window*/) {
  // Opens the destination and leaves the work to the handle overload, whose result decides through
  // file::finish what becomes of the file.
  if (file_name == nullptr || *file_name == 0) return ERROR_PARAMETER;
  int result = 0;
  HANDLE handle = file::create(file_name, 0x20001, &result);
  if (handle == INVALID_HANDLE_VALUE) return result < 0 ? result : ERROR_FILE;
  // A failed export drops the new file: no half-written workbook stays.
  return file::finish(handle, export_data(handle, nullptr));
}

int export_xlsx::export_data(HANDLE file, progress* /*window*/) {
  if (sheet_table.empty()) return ERROR_PARAMETER;
  int result = make_work_folder();
  if (result < 0) return result;
  // Each export starts with a new zip object, so entries of an earlier run cannot appear in this
  // one.
  delete zip;
  zip = new (std::nothrow) pk_zip;
  if (zip == nullptr) return ERROR_MEMORY;
  result = export_parts(file);
  // Runs after success and failure alike, but not before export_parts returns, since the zip is
  // written from there.
  remove_written_parts();
  return result;
}

// The numbered steps depend on their order: styles and strings are collected before the parts that
// list them, and the destination handle is first used by write_zip, so an earlier failure has
// written nothing to it.
int export_xlsx::export_parts(HANDLE file) {
  // 1. The lists of list-box cells; only a severe failure ends the export.
  int result = record_list_boxes();
  // Severe means that both top bits are set: 0xC0000001 ends the export, while 0x80000001, also
  // negative, lets it go on.
  if (result < 0 && static_cast<uint32_t>(result) >= 0xC0000000u) return result;
  std::string pool;
  auto part = [&](const char* name, const char* folder) {
    const int written = write_part(pool, name, folder);
    // All parts share this pool; clearing it even after a failed write lets the next one start
    // with its declaration.
    pool.clear();
    return written;
  };
  // 2, 3.
  pool = resource("XLSX_DEF_RELS_FILE");
  if ((result = part(".rels", "_rels")) < 0) return result;
  if ((result = write_content_types(&pool)) < 0 || (result = part("[Content_Types].xml", nullptr)) < 0) return result;
  if ((result = write_app_properties(&pool)) < 0 || (result = part("app.xml", "docProps")) < 0) return result;
  if ((result = write_core_properties(&pool)) < 0 || (result = part("core.xml", "docProps")) < 0) return result;
  // 4, 5.
  if ((result = build_style_list()) < 0) return result;
  if ((result = write_workbook_relations(&pool)) < 0 || (result = part("workbook.xml.rels", "xl\\_rels")) < 0)
    return result;
  pool = resource("XLSX_DEF_THEME_FILE");
  if ((result = part("theme1.xml", "xl\\theme")) < 0) return result;
  if ((result = write_xl_styles(&pool)) < 0 || (result = part("styles.xml", "xl")) < 0) return result;
  // 6.
  if ((result = build_string_table()) < 0) return result;
  if ((result = write_workbook(&pool)) < 0 || (result = part("workbook.xml", "xl")) < 0) return result;
  if ((result = write_shared_strings(&pool)) < 0 || (result = part("sharedStrings.xml", "xl")) < 0) return result;
  // 7.
  for (int i = 0; i < sheet_count(); ++i) {
    char name[32];
    // File names count from 1 while the table counts from 0. write_content_types and
    // write_workbook_relations build the same names, so change all three together.
    std::snprintf(name, sizeof name, "sheet%d.xml", i + 1);
    if ((result = write_worksheet(i, &pool)) < 0 || (result = part(name, "xl\\worksheets")) < 0) return result;
  }
  if ((result = zip->add_file_wrapup()) < 0) return result;
  result = zip->write_zip(file);
  return result < 0 ? result : 0;
}

// ---- Package parts.

int export_xlsx::write_content_types(std::string* pool) const {
  begin_part(pool);
  pool->append(text(9001));
  // The format text comes from text(), so its placeholders must agree in number and type with the
  // arguments given here.
  append_format(pool, text(9002), "/xl/workbook.xml", text(9011));
  for (int i = 1; i <= sheet_count(); ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "/xl/worksheets/sheet%d.xml", i);
    append_format(pool, text(9002), name, text(9010));
  }
  append_format(pool, text(9002), "/xl/theme/theme1.xml", text(9009));
  append_format(pool, text(9002), "/xl/styles.xml", text(9008));
  append_format(pool, text(9002), "/xl/sharedStrings.xml", text(9007));
  append_format(pool, text(9002), "/docProps/core.xml", text(9006));
  append_format(pool, text(9002), "/docProps/app.xml", text(9005));
  pool->append(text(9003));
  return 0;
}

int export_xlsx::write_app_properties(std::string* pool) const {
  begin_part(pool);
  append_format(pool, text(9020), sheet_count(), sheet_count());
  for (const etx_sheet_s& entry : sheet_table) {
    pool->append("<vt:lpstr>");
    // Repairs the encoding first and escapes second, as either a bad byte or a bare "&" would make
    // the part unreadable as XML.
    append_escaped(pool, valid_utf8(entry.sheet_name), false);
    pool->append("</vt:lpstr>");
  }
  pool->append(text(9021));
  return 0;
}

namespace {

// "Y-m-d\TH:i:s\Z" of the current time in UTC.
std::string xlsx_utc_now() {
  // The clock counts units of 100 ns from 1601; the subtracted constant is the number of seconds
  // from there to 1970.
  const int64_t seconds = static_cast<int64_t>(platform::system_time_ticks() / 10000000ull) - 11644473600LL;
  int64_t days = seconds / 86400, rest = seconds % 86400;
  // Division rounds toward zero, so times before 1970 need a step back: -1 second becomes day -1
  // with 86399 seconds.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // Civil date from days since 1970-01-01.
  const int64_t z = days + 719468, era = (z >= 0 ? z : z - 146096) / 146097;
  // Works in eras of 400 years (146097 days) whose years begin on 1 March, which puts the leap day
  // last. Day 19782 gives era 5, doe 8765 and yoe 23.
  const int64_t doe = z - era * 146097, yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  // Counts days and months from March: the same example has doy 365 and mp 11.
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
  // Maps back to calendar months, giving day 29, month 2. January and February belong to the
  // following calendar year, hence the 1 added below: 2024-02-29.
  const int64_t day = doy - (153 * mp + 2) / 5 + 1, month = mp < 10 ? mp + 3 : mp - 9;
  const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  char text[40];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ", static_cast<long long>(year),
                static_cast<long long>(month), static_cast<long long>(day), static_cast<long long>(rest / 3600),
                static_cast<long long>(rest / 60 % 60), static_cast<long long>(rest % 60));
  return text;
}

}  // namespace

int export_xlsx::write_core_properties(std::string* pool) const {
  // The buffers start empty, so a name that is not filled in reads as an empty string.
  char name[1024] = "", domain[1024] = "", display[1024] = "";
  sysman::get_user_name(name, domain, display);
  std::string user;
  // Prefers the display name and falls back to the account name. Escaping before the UTF-8 repair
  // is harmless, because both insert only ASCII and "?" needs no escape.
  append_escaped(&user, display[0] != 0 ? display : name, std::strlen(display[0] != 0 ? display : name), false);
  user = valid_utf8(user);
  const std::string now = xlsx_utc_now();
  begin_part(pool);
  append_format(pool, text(9025), user.c_str(), user.c_str(), now.c_str(), now.c_str());
  return 0;
}

// Sheets take rId1 to rIdn so that write_workbook can derive their ids from the index; the fixed
// parts follow. With three sheets the theme is rId4, the styles rId5 and the strings rId6.
int export_xlsx::write_workbook_relations(std::string* pool) const {
  const int n = sheet_count();
  char id[32];
  begin_part(pool);
  pool->append(text(9030));
  std::snprintf(id, sizeof id, "rId%d", n + 2);
  append_format(pool, text(9031), id, text(9033), "styles.xml");
  std::snprintf(id, sizeof id, "rId%d", n + 1);
  append_format(pool, text(9031), id, text(9034), "theme/theme1.xml");
  for (int i = 1; i <= n; ++i) {
    char target[64];
    std::snprintf(id, sizeof id, "rId%d", i);
    std::snprintf(target, sizeof target, "worksheets/sheet%d.xml", i);
    append_format(pool, text(9031), id, text(9035), target);
  }
  std::snprintf(id, sizeof id, "rId%d", n + 3);
  append_format(pool, text(9031), id, text(9036), "sharedStrings.xml");
  pool->append(text(9032));
  return 0;
}

int export_xlsx::write_workbook(std::string* pool) const {
  begin_part(pool);
  pool->append(text(9040));
  pool->append("<sheets>");
  for (int i = 0; i < sheet_count(); ++i) {
    const etx_sheet_s& entry = sheet_table[static_cast<size_t>(i)];
    pool->append("<sheet name=\"");
    append_escaped(pool, valid_utf8(entry.sheet_name), true);
    // The r:id must match the one write_workbook_relations gave this sheet, or the entry would
    // open another part.
    append_format(pool, "\" sheetId=\"%d\" r:id=\"rId%d\"", i + 1, i + 1);
    pool->append(entry.entry_flags & ETX_HIDDEN ? " state=\"hidden\" />" : " />");
  }
  pool->append("</sheets>");
  // The element is left out when there are no names, since the format does not allow an empty
  // list.
  if (!defined_names.empty()) {
    pool->append("<definedNames>");
    for (const etx_name_s& name : defined_names) {
      pool->append("<definedName name=\"");
      append_escaped(pool, name_pool[static_cast<size_t>(name.name)], true);
      // localSheetId is the zero-based position in the sheet list, unlike sheetId above, so
      // name.sheet has to be a table index.
      append_format(pool, "\" localSheetId=\"%d\">", name.sheet);
      append_escaped(pool, name_pool[static_cast<size_t>(name.reference)], false);
      pool->append("</definedName>");
    }
    pool->append("</definedNames>");
  }
  pool->append(text(9041));
  return 0;
}
