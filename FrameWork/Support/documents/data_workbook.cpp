// data_workbook: building a workbook from sheets and writing its XML form,
// and opening a workbook file: its information entries read, its sheets
// found by the lines that start and end them.
#include "FrameWork/Support/documents/data_workbook.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/data_sheet_document.h"
#include "FrameWork/Support/documents/data_sheet_exchange.h"
#include "FrameWork/Support/documents/data_sheet_xml_scanner.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_sgml_tag.h"

namespace {

// Holds a workbook as a table of entries that is filled in one of two ways. When building,
// add_data_sheet() records pointers to the caller's sheets and export_xds() writes them in that
// order. When opening, open_workbook() joins the mapped file into one text, read_head() collects
// the properties and finds where the first sheet begins, and index_sheets() records the line range
// of each sheet from there on. No cell is parsed on opening: import_sheet() later hands a sheet
// the document and its first line. Both ways share `entries` and `count`, and only an opened
// workbook has a `document`.
constexpr int ERROR_NOT_A_WORKBOOK = static_cast<int>(0x84001001u);
constexpr int ERROR_OTHER_NAMESPACE = static_cast<int>(0x84001003u);
constexpr int ERROR_READER = static_cast<int>(0x84001010u);
constexpr int ERROR_INFORMATION_CONTENT = static_cast<int>(0x84001012u);
constexpr int ERROR_LINE_READ = static_cast<int>(0x84001014u);
constexpr int ERROR_TOO_MANY_SHEETS = static_cast<int>(0x84001020u);
constexpr size_t INFORMATION_VALUE_LIMIT = 0xFFFFF;

// An attribute's value decoded as bytes, cut to `limit` characters.
std::string attribute_value(const ds_xml::item_s& item, const char* name, size_t limit) {
  // A missing attribute and an empty one both give an empty string, so callers that must tell them
  // apart ask find() first.
  const std::string* raw = ds_xml::find(item, name);
  std::string value;
  if (raw != nullptr) ds_xml::decode(raw->data(), raw->size(), false, value);
  if (value.size() > limit) value.resize(limit);
  return value;
}

// A decimal number with an optional minus sign that fits an int, else -1.
int32_t position_value(const std::string& text) {
  // A lone "-" and an empty text both stop at the check below. The result -1 also stands for a
  // real "-1", so callers cannot tell the two apart.
  size_t at = text.size() > 0 && text[0] == '-' ? 1 : 0;
  if (at >= text.size()) return -1;
  int64_t value = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return -1;
    value = value * 10 + (text[at] - '0');
    // The bound is one above INT32_MAX so that "-2147483648" still passes; a positive 2147483648
    // is turned away by the range check at the end. Stopping here also keeps `value` from
    // overflowing on long digit runs.
    if (value > int64_t(INT32_MAX) + 1) return -1;
  }
  if (text[0] == '-') value = -value;
  return value < INT32_MIN || value > INT32_MAX ? -1 : static_cast<int32_t>(value);
}

}  // namespace

// The size and the class name form the stamp that is_valid_class() checks; the name with its
// terminator fills the 14 characters exactly.
data_workbook::data_workbook()
    : size(sizeof(data_workbook)), class_name("data_workbook"), document(nullptr), entries{}, count(0) {}

// Only the mapped document is owned. Sheets in `entries` belong to the caller and are left alone,
// and the cleared stamp makes is_valid_class() answer 0 from here on.
data_workbook::~data_workbook() {
  delete document;
  document = nullptr;
  size = 0;
  class_name[0] = 0;
}

int data_workbook::is_valid_class(const data_workbook* workbook) {
  if (workbook == nullptr) return 0;
  return workbook->size == sizeof(data_workbook) && std::strcmp(workbook->class_name, "data_workbook") == 0 ? 1 : 0;
}

int data_workbook::add_data_sheet(data_sheet* sheet, const char* name) {
  if (!data_sheet::is_valid_class(sheet)) return ERROR_PARAMETER;
  // The last slot is never given out here, so a built workbook takes at most 511 sheets.
  if (count >= MAX_SHEETS - 1) return ERROR_OVERFLOW | 1;
  char made[32];
  if (name == nullptr || name[0] == 0) {
    // Numbered from 1 by the slot about to be filled: the first unnamed sheet becomes "Sheet 1".
    // Names are not checked for duplicates.
    std::snprintf(made, sizeof(made), "Sheet %d", count + 1);
    name = made;
  } else if (std::strlen(name) >= sizeof(entries[0].name)) {
    return ERROR_OVERFLOW | 1;
  }
  // The sheet itself is renamed too, because export_xds() takes the name it lists from the sheet
  // and not from the entry.
  std::snprintf(sheet->sheet_name, sizeof(sheet->sheet_name), "%s", name);
  dw_sheet_entry_s& entry = entries[count];
  entry = dw_sheet_entry_s{};
  entry.sheet = sheet;
  std::snprintf(entry.name, sizeof(entry.name), "%s", name);
  entry.position = count;
  entry.first_line = entry.end_line = -1;
  ++count;
  return 0;
}

// The comparison is exact, and of several entries with the same name the first one wins.
int data_workbook::find_sheet(const char* name) const {
  if (name == nullptr) return ERROR_EOD;
  for (int i = 0; i < count; ++i)
    if (std::strcmp(entries[i].name, name) == 0) return i;
  return ERROR_EOD;
}

// ---- Writing.

int data_workbook::export_xds(xStringPool* pool) {
  if (pool == nullptr) return ERROR_PARAMETER;
  const char* line_end = ds_document::pool_line_end(pool);
  std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  head += line_end;
  head += "<!-- Type: XML Data Sheet Workbook -->\r\n<!-- Generator: ";
  head += support::app()->app_title;
  head += " -->\r\n<xds xmlns=\"";
  head += DS_XDS_NAMESPACE;
  head += "\">";
  int result = pool->append_string(head.c_str(), static_cast<int>(head.size()));
  if (result < 0) return result;
  xString::sgml_writer_s writer{};
  xString::sgml_reset(&writer, "i");
  if ((result = data_sheet::export_sheet_tag(&writer, pool, 0x40000000 | 2)) < 0) return result;
  // First pass: every sheet is checked, listed in the information block and given its number
  // before any sheet body is written. The second pass relies on this and uses the pointers
  // unchecked. A bad sheet's index is returned in the low bits of the error, and what was already
  // appended stays in the pool.
  for (int i = 0; i < count; ++i) {
    data_sheet* sheet = entries[i].sheet;
    if (!data_sheet::is_valid_class(sheet)) return ERROR_CONTEXT | i;
    char key[16];
    std::snprintf(key, sizeof(key), "_sheet%03d", i);
    if ((result = data_sheet::export_sheet_entry(&writer, pool, key, sheet->sheet_name, 4)) < 0) return result;
    sheet->sheet_number = i;
  }
  std::string close = std::string(line_end) + "    </i>" + line_end;
  if ((result = pool->append_string(close.c_str(), static_cast<int>(close.size()))) < 0) return result;
  // A failing sheet ends the loop, but the root's closing tag is still appended; the sheet's error
  // then takes precedence over the result of that append.
  int first_error = 0;
  for (int i = 0; i < count; ++i) {
    ds_export_s request{};
    request.pool = pool;
    if ((first_error = entries[i].sheet->export_as_xml(&request)) < 0) break;
  }
  std::string end = std::string("</xds>") + line_end;
  result = pool->append_string(end.c_str(), static_cast<int>(end.size()));
  if (first_error < 0) return first_error;
  return result < 0 ? result : 0;
}

int data_workbook::export_xds(const char* file_name) {
  if (file_name == nullptr || file_name[0] == 0) return ERROR_PARAMETER;
  xStringPool pool;
  // The whole text is built in memory first, so a failed export never reaches the file.
  int result = export_xds(&pool);
  if (result < 0) return result;
  result = pool.write_to_file(file_name);
  return result < 0 ? result : 0;
}

// ---- Opening.

// Steps 2 to 4: the declaration, the root and its namespace, the
// information entries; `sheet_at` receives the text offset of the first
// sheet, or -1 when the root closes without one.
int data_workbook::read_head(const char* text, int64_t length, int64_t* sheet_at) {
  *sheet_at = -1;
  ds_xml::scanner in(text, length);
  const ds_xml::item_s* item = nullptr;
  for (;;) {
    item = &in.next();
    if (item->kind == ds_xml::ITEM_TEXT) continue;
    break;
  }
  if ((item->kind != ds_xml::ITEM_START && item->kind != ds_xml::ITEM_EMPTY) || item->name != "xds")
    return ERROR_NOT_A_WORKBOOK;
  // The scanner skips the declaration without reporting it, so its presence is looked for in the
  // raw text up to the scanner's position after the root tag.
  std::string_view before(text, static_cast<size_t>(in.position()));
  if (before.find("<?xml") == std::string_view::npos) return ERROR_NOT_A_WORKBOOK;
  if (attribute_value(*item, "xmlns", 255) != DS_XDS_NAMESPACE) return ERROR_OTHER_NAMESPACE;
  // An empty root is a valid workbook without sheets: `*sheet_at` stays -1 and the result is 0.
  if (item->kind == ds_xml::ITEM_EMPTY) return 0;
  for (;;) {
    // Taken before next() moves on, so that it marks where the item begins; open_workbook() turns
    // this offset into a line number.
    int64_t at = in.position();
    item = &in.next();
    if (item->kind == ds_xml::ITEM_END || item->kind == ds_xml::ITEM_BAD) return ERROR_READER;
    if (item->kind == ds_xml::ITEM_CLOSE && item->name == "xds") return 0;
    // The first sheet ends the head, so information entries placed after it are not read.
    if ((item->kind == ds_xml::ITEM_START || item->kind == ds_xml::ITEM_EMPTY) && item->name == "s") {
      while (at < length && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) ++at;
      *sheet_at = at;
      return 0;
    }
    if (item->kind != ds_xml::ITEM_START || item->name != "i") continue;
    // The information entries, each `e` with a name becoming a property.
    for (;;) {
      item = &in.next();
      if (item->kind == ds_xml::ITEM_END || item->kind == ds_xml::ITEM_BAD) return ERROR_READER;
      if (item->kind == ds_xml::ITEM_CLOSE && item->name == "i") break;
      if ((item->kind != ds_xml::ITEM_START && item->kind != ds_xml::ITEM_EMPTY) || item->name != "e") continue;
      if (ds_xml::find(*item, "n") == nullptr) continue;
      std::string key = attribute_value(*item, "n", 255), value;
      if (item->kind == ds_xml::ITEM_START) {
        // This call moves the scanner on and refills its one current item, which is why the key
        // was copied and the kind tested beforehand.
        const ds_xml::item_s& content = in.next();
        if (content.kind == ds_xml::ITEM_TEXT) {
          // The raw length is checked before decoding, with room for six characters per decoded
          // one, as "&quot;" needs. The decoded value is then held to the limit itself.
          if (content.text_length > INFORMATION_VALUE_LIMIT * 6 ||
              !ds_xml::decode(content.text, content.text_length, false, value) ||
              value.size() > INFORMATION_VALUE_LIMIT)
            return ERROR_INFORMATION_CONTENT;
        } else if (content.kind == ds_xml::ITEM_BAD || content.kind == ds_xml::ITEM_END) {
          return ERROR_INFORMATION_CONTENT;
        } else {
          // A tag straight after the start tag, such as the closing one of an empty entry, goes
          // back so that the loop sees it; the property then gets an empty value.
          in.push_back();
        }
      }
      int result = properties.item_add_entry(key.c_str(), value.c_str());
      if (result < 0) return result;
    }
  }
}

// Step 5: every line from the first sheet's on; sheets start on a line whose
// first word is an `s` start tag and end on one whose first word is "</s>".
int data_workbook::index_sheets(int first_line) {
  std::vector<char> line;
  try {
    line.resize(MD_MAX_LINE_LENGTH + 16);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  int total = document->get_total_lines();
  // `closed` is both the number of finished sheets and the slot of the one in progress. A new
  // start before the end reuses that slot and drops the unfinished sheet, and a sheet still open
  // at the last line is not counted.
  int closed = 0;
  bool open = false;
  for (int at = first_line; at < total; ++at) {
    int length = 0;
    if (document->read_line(at, line.data(), &length) < 0) return ERROR_LINE_READ;
    if (ds_document::is_sheet_start(line.data())) {
      if (closed >= MAX_SHEETS) return ERROR_TOO_MANY_SHEETS;
      dw_sheet_entry_s& entry = entries[closed];
      entry = dw_sheet_entry_s{};
      entry.first_line = at;
      entry.end_line = -1;
      entry.position = -1;
      // Only this line is scanned. If it does not yield an `s` start tag, the entry keeps its
      // empty name and position -1.
      ds_xml::scanner in(line.data(), static_cast<int64_t>(std::strlen(line.data())));
      const ds_xml::item_s* tag = &in.next();
      while (tag->kind == ds_xml::ITEM_TEXT) tag = &in.next();
      if (tag->kind == ds_xml::ITEM_START && tag->name == "s") {
        std::snprintf(entry.name, sizeof(entry.name), "%s", attribute_value(*tag, "name", 127).c_str());
        if (ds_xml::find(*tag, "p") != nullptr) entry.position = position_value(attribute_value(*tag, "p", 32));
      }
      open = true;
    } else if (open && ds_document::is_sheet_end(line.data())) {
      entries[closed].end_line = at + 1;
      ++closed;
      open = false;
    }
  }
  // Set only after the last line was read, so an error on the way leaves `count` as it was.
  count = closed;
  return 0;
}

int data_workbook::open_workbook(const char* file_name, const char*) {
  // An object opens one file only: the document is kept even when opening fails, and a second call
  // is refused.
  if (document != nullptr) return ERROR_CONDITION;
  document = new (std::nothrow) mapped_data();
  if (document == nullptr) return ERROR_MEMORY;
  // A file that cannot be mapped leaves an empty document, which fails below.
  if (file_name != nullptr && file_name[0] != 0) document->map_file(file_name, MD_MAP_READ_ONLY | MD_MAP_SILENT);
  std::string text;
  std::vector<int64_t> starts;
  if (ds_document::join_lines(document, 0, false, text, &starts) < 0) return ERROR_LINE_READ;
  int64_t sheet_at = -1;
  int result = read_head(text.c_str(), static_cast<int64_t>(text.size()), &sheet_at);
  if (result < 0 || sheet_at < 0) return result;
  int first_line = static_cast<int>(std::upper_bound(starts.begin(), starts.end(), sheet_at) - starts.begin()) - 1;
  return index_sheets(std::max(first_line, 0));
}

int data_workbook::import_sheet(int index, data_sheet* sheet) {
  // A built workbook has no document and is refused here.
  if (document == nullptr || index < 0 || index >= count || !data_sheet::is_valid_class(sheet)) return ERROR_PARAMETER;
  ds_import_s request{};
  request.document = document;
  request.line = entries[index].first_line;
  return sheet->import_from_xml(&request);
}
