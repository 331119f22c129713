// data_sheet text exchange: CSV and delimited text read into a sheet, and
// the sheet written as CSV (four encodings) or tab-separated text.
#include <algorithm>
#include <cstdio>
#include <new>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/data_sheet_document.h"
#include "FrameWork/Support/documents/data_sheet_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/files/file_object.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/strings/unicode.h"

namespace {

// Exported text goes to its pool or file in blocks of about this size.
constexpr size_t EXPORT_BLOCK = size_t{1} << 22;

// A field of this many bytes plus its two enclosing quotes comes to 2,097,151, the 0x1FFFFF that
// export_as_csv_field still accepts. Doubled inner quotes can push it past that.
constexpr size_t CSV_FIELD_LIMIT = 2097149;
constexpr int DETECTION_BYTES = 4096;

bool is_ascii(const std::string& s) {
  // The loop variable is unsigned because plain char may be signed, and bytes from 0x80 up would
  // then compare as negative.
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// Windows-1252 bytes to UTF-8; false when the conversion fails.
bool ansi_to_utf8(std::string& text) {
  // ASCII bytes are the same in both encodings, so such text needs no buffer.
  if (is_ascii(text)) return true;
  // One Windows-1252 byte becomes at most three UTF-8 bytes; the euro sign 0x80 becomes E2 82 AC.
  std::vector<char> out(text.size() * 3 + 4);
  int n = unicode::ansi_to_utf_8(text.c_str(), out.data(), static_cast<int>(out.size()));
  // The text is replaced only after a successful conversion, so a failure leaves the caller's
  // bytes as they were.
  if (n < 0) return false;
  text.assign(out.data(), n);
  return true;
}

// A line break: CR or LF, with a directly following CR or LF taken along.
size_t line_break_length(const char* at, const char* end) {
  if (at >= end || (*at != '\r' && *at != '\n')) return 0;
  return (at + 1 < end && (at[1] == '\r' || at[1] == '\n')) ? 2 : 1;
}

// One CSV record from `at`: its fields, and the position after its break.
const char* read_csv_record(const char* at, const char* end, char delimiter, std::vector<std::string>& fields) {
  // An empty remainder gives no fields at all, while an empty line gives one empty field; the
  // callers tell a blank row by the latter.
  fields.clear();
  if (at >= end) return at;
  for (;;) {
    std::string field;
    // Spaces are skipped with a second pointer, so they are lost only in front of a quote: ` "a"`
    // reads as `a`, but ` a` keeps its space.
    const char* look = at;
    while (look < end && *look == ' ') ++look;
    if (look < end && *look == '"') {
      at = look + 1;
      for (;;) {
        // Inside quotes only the next quote matters, so delimiters and line breaks up to it are
        // content.
        const char* quote = static_cast<const char*>(std::memchr(at, '"', end - at));
        const char* stop = quote != nullptr ? quote : end;
        // Text beyond the limit is dropped but still scanned, so the record stays in step. The
        // inner min keeps the unsigned subtraction from wrapping.
        size_t room = CSV_FIELD_LIMIT - std::min(CSV_FIELD_LIMIT, field.size());
        field.append(at, std::min<size_t>(room, stop - at));
        at = stop;
        // An opening quote without a closing one takes all the remaining text into this field.
        if (quote == nullptr) break;
        // A doubled quote stands for one quote and the field goes on: `"a""b"` appends `a`, then a
        // quote, then `b`, and ends at the last quote.
        if (quote + 1 < end && quote[1] == '"') {
          if (field.size() < CSV_FIELD_LIMIT) field.push_back('"');
          at = quote + 2;
          continue;
        }
        at = quote + 1;
        break;
      }
      // Anything between the closing quote and the next delimiter is dropped.
      while (at < end && *at != delimiter && *at != '\r' && *at != '\n') ++at;
    } else {
      // A quote that is not the first non-space character is ordinary text here, so `a"b` is kept
      // whole.
      const char* stop = at;
      while (stop < end && *stop != delimiter && *stop != '\r' && *stop != '\n') ++stop;
      field.assign(at, std::min<size_t>(CSV_FIELD_LIMIT, stop - at));
      at = stop;
    }
    fields.push_back(std::move(field));
    // Going round again after a delimiter means a trailing one adds an empty field: `a,` gives `a`
    // and an empty string. import_delimited_line treats that case differently.
    if (at < end && *at == delimiter) {
      ++at;
      continue;
    }
    return at + line_break_length(at, end);
  }
}

// Moves only the end pointer back, so leading blanks stay. Tabs are trimmed too, and with a tab
// delimiter the empty fields at the end of a line disappear with them.
void trim_line(const char* start, const char*& stop) {
  while (stop > start &&
         (stop[-1] == ' ' || stop[-1] == '\t' || stop[-1] == '\n' || stop[-1] == '\f' || stop[-1] == '\r' || stop[-1] == '\b'))
    --stop;
}

// The next line of a delimited text: lines end at CR, LF, CR LF, LF CR or FF.
const char* next_line(const char* at, const char* end, const char** line_end) {
  const char* stop = at;
  while (stop < end && *stop != '\r' && *stop != '\n' && *stop != '\f') ++stop;
  *line_end = stop;
  if (stop >= end) return end;
  if (*stop == '\f') return stop + 1;
  // Only two different characters form a pair, so LF LF ends two lines here, whereas
  // line_break_length takes both as one break.
  if (stop + 1 < end && (stop[1] == '\r' || stop[1] == '\n') && stop[1] != stop[0]) return stop + 2;
  return stop + 1;
}

// The result of the update call is dropped, so a cancel cannot come through here; report_lines
// passes it on.
void report(ds_progress_s* p, int percentage) {
  if (p != nullptr && p->update != nullptr) p->update(p->context, percentage);
}

}  // namespace

// Adds one row at the bottom of the sheet, widening the sheet first when the record has more
// fields than columns. All the imports end up here. Text is copied into the pool, a cell slot
// points to it, and the map links the position to the slot. The pool must already be allocated.
int data_sheet::import_append_row(const std::vector<std::string>& fields, bool utf8, uint32_t* flags,
                                  const std::vector<int>* lines) {
  if (fields.size() > static_cast<size_t>(column_count)) {
    // The limit is tested with the new width before any column is inserted, in 64 bits because
    // rows times columns can exceed an int.
    if (!pool.is_allocated() || int64_t(row_count + 1) * int64_t(fields.size()) > DS_MAX_POSITIONS) return ERROR_MEMORY;
    int result = column_insert_empty_columns(-1, static_cast<int>(fields.size()) - column_count);
    if (result < 0) return result;
  }
  if (int64_t(row_count + 1) * column_count > DS_MAX_POSITIONS) return ERROR_MEMORY;
  // The map is read row by row: with 3 columns, row 2 starts at index 6. It must be computed after
  // the widening, which changes column_count.
  size_t base = size_t(row_count) * column_count;
  map.resize(std::max(map.size(), base));
  map.resize(base + column_count, -1);
  // resize sets -1 only in elements it adds. Entries already there, for instance after row_count
  // was set back to 0, must be cleared too, or the new row would show old cells.
  std::fill(map.begin() + base, map.begin() + base + column_count, -1);
  std::string converted;
  for (size_t c = 0; c < fields.size(); ++c) {
    // An empty field takes no slot; its position stays at -1, as do the columns beyond a short
    // record.
    if (fields[c].empty()) continue;
    const std::string* text = &fields[c];
    if (!utf8 && !is_ascii(fields[c])) {
      converted = fields[c];
      if (ansi_to_utf8(converted))
        text = &converted;
      else if (flags != nullptr)
        *flags |= DS_IMPORT_TOO_LONG;
    }
    char* stored = pool.store(text->data(), static_cast<int>(text->size()));
    if (stored == nullptr) return ERROR_MEMORY;
    int slot = 0;
    int result = take_slot(&slot);
    if (result < 0) return result;
    // The reference is taken only after take_slot, because a cell store that grows moves its
    // cells.
    ds_cell_s& cell = cell_store[slot];
    cell.text = stored;
    cell.text_length = static_cast<uint32_t>(text->size());
    cell.flags = DS_CF_DIRTY;
    // Only fields spanning several document lines record their line count; without the flag a cell
    // counts as a single line.
    if (lines != nullptr && c < lines->size() && (*lines)[c] > 1) {
      cell.flags |= DS_CF_D_DATA_LINES;
      cell.control_data = static_cast<uint32_t>((*lines)[c]) & DS_CD_TEXT_LINES_MASK;
    }
    map[base + c] = slot;
  }
  if (!row_array_on) row_array_alloc(row_count + 2);
  grow_row_array_to(row_count + 1);
  ds_row_s& row = rows[row_count];
  row = ds_row_s{};
  row.height = default_row.height;
  row.height_spec = default_row.height_spec;
  row.flags = default_row.flags;
  // Positions are running sums of the heights: with rows of height 20 they are 0, 20, 40. The
  // previous row must therefore be complete before this one.
  row.position = row_count > 0 ? rows[row_count - 1].position + rows[row_count - 1].height : 0;
  // The count goes up last, so an error return above leaves the unfinished row outside the sheet,
  // although columns inserted for it remain.
  ++row_count;
  map_used_count = row_count * column_count;
  return 0;
}

// Sizes the cell store, the position map and the row array once from a
// cheap count over the text (line breaks, the most commas on one line and
// all commas), so that filling them never moves what they hold. Without
// the room the import still grows them as it goes.
void data_sheet::reserve_for_csv(const char* at, const char* end) {
  // Counting starts at one line because the last may lack its LF. For "a,b\nc\n" on an empty sheet
  // with no columns this finds 3 lines, 1 comma and at most 1 per line, hence 2 columns, 6
  // positions and room for 4 cells. Quotes are ignored, as only an estimate is needed.
  int64_t lines = 1, commas = 0, on_line = 0, most = 0;
  for (const char* p = at; p < end; ++p) {
    if (*p == ',') {
      ++on_line;
    } else if (*p == '\n') {
      ++lines;
      commas += on_line;
      most = std::max(most, on_line);
      on_line = 0;
    }
  }
  commas += on_line;
  most = std::max(most, on_line);
  // The cap of 256 keeps a single line full of commas from multiplying the reservation for every
  // row.
  int64_t columns_seen = std::min<int64_t>(std::max<int64_t>(most + 1, column_count), 256);
  int64_t positions = std::min<int64_t>(int64_t(row_count + lines) * columns_seen, DS_MAX_POSITIONS);
  // No more cells than fields in the text, however ragged its lines.
  int64_t cells = std::min<int64_t>(positions, commas + lines) + static_cast<int64_t>(cell_store.size());
  // Only capacity changes here, not sizes, so a failed reservation can be ignored without undoing
  // anything.
  try {
    if (cells > static_cast<int64_t>(cell_store.capacity())) cell_store.reserve(cells);
    if (positions > static_cast<int64_t>(map.capacity())) map.reserve(positions);
    if (row_array_on && row_count + lines + 2 > static_cast<int64_t>(rows.capacity())) rows.reserve(row_count + lines + 2);
  } catch (const std::bad_alloc&) {
  }
}

// The length of -1 makes the callee measure the text, which must therefore end in a NUL.
int data_sheet::import_from_csv(const char* text, ds_progress_s* progress_window) {
  return import_from_csv_text(text, -1, progress_window);
}

int data_sheet::import_from_csv_text(const char* text, int64_t length, ds_progress_s* progress_window) {
  if (text == nullptr) return ERROR_PARAMETER;
  if (length < 0) length = static_cast<int64_t>(std::strlen(text));
  const char* at = text;
  const char* end = text + length;
  // Only the byte order mark marks the text as UTF-8. Without it, fields with bytes from 0x80 up
  // are converted from Windows-1252.
  bool utf8 = length >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0;
  if (utf8) at += 3;
  int result = 0;
  if (!pool.is_allocated() && (result = initialize_sheet(0, static_cast<int>(std::min<int64_t>(length, 1 << 24)))) < 0)
    return result;
  // This comes after the sheet is initialized, since the estimate builds on its present row and
  // column counts. Imported records are added below existing rows.
  reserve_for_csv(at, end);
  uint32_t flags = 0;
  std::vector<std::string> fields;
  int64_t records = 0;
  // With CR LF breaks, "a\r\n\r\nb" gives three rows, the middle one empty, while "a\r\n\r\n"
  // gives only one, because its empty record reaches the end.
  while (at < end) {
    at = read_csv_record(at, end, ',', fields);
    // A record with no fields is an empty row, unless it is the last.
    if (fields.size() == 1 && fields[0].empty() && at >= end) break;
    if ((result = import_append_row(fields, utf8, &flags)) < 0) return result;
    // The percentage comes from the byte position, not the record count, which is unknown until
    // the end. Records are counted only when there is a progress window.
    if (progress_window != nullptr && ++records % 256 == 0) report(progress_window, static_cast<int>((at - text) * 100 / std::max<int64_t>(length, 1)));
  }
  report(progress_window, 100);
  change_flags |= 0x4 | 0x8;
  return 0;
}

int data_sheet::import_from_delimited(const char* text, char delimiter, ds_progress_s* progress_window) {
  if (text == nullptr) return ERROR_SYNTAX;
  return import_from_delimited_text(text, static_cast<int64_t>(std::strlen(text)), delimiter, progress_window);
}

int data_sheet::import_from_delimited_text(const char* text, int64_t length, char delimiter,
                                           ds_progress_s* progress_window) {
  // Empty text is an error here, whereas the CSV import accepts it and adds no rows.
  if (text == nullptr || length <= 0) return ERROR_SYNTAX;
  const char* end = text + length;
  if (delimiter == 0) {
    const char* probe_end = text + std::min<int64_t>(length, DETECTION_BYTES);
    // The first candidate found anywhere in the probe wins, however often the others occur:
    // `a,b;c` is split at the semicolon into `a,b` and `c`.
    for (char candidate : {'\t', '|', ';', ','}) {
      if (std::find(text, probe_end, candidate) != probe_end) {
        delimiter = candidate;
        break;
      }
    }
    if (delimiter == 0) return ERROR_SYNTAX;
  }
  int result = 0;
  if (!pool.is_allocated() && (result = initialize_sheet(0, static_cast<int>(std::min<int64_t>(length, 1 << 24)))) < 0)
    return result;
  // Unlike the CSV import, this one replaces the rows: appending restarts at row 0. The column
  // count is kept, so the sheet does not get narrower.
  row_count = 0;
  std::vector<std::string> fields;
  for (const char* at = text; at < end;) {
    const char* line_end = nullptr;
    const char* next = next_line(at, end, &line_end);
    if ((result = import_delimited_line(at, line_end, delimiter, fields)) < 0) return result;
    at = next;
  }
  report(progress_window, 100);
  change_flags |= 0x4 | 0x8;
  return 0;
}

// One delimited line: trimmed, skipped when empty, split with no quoting.
int data_sheet::import_delimited_line(const char* at, const char* line_end, char delimiter,
                                      std::vector<std::string>& fields) {
  // Trimming comes first, so a line holding nothing but blanks counts as empty and adds no row.
  trim_line(at, line_end);
  if (line_end <= at) return 0;
  fields.clear();
  const char* field = at;
  // The loop runs one step past the last character to close the final field; line_end is compared
  // first, so nothing is read there. `a,b,,` gives `a`, `b` and one empty field, since the last
  // comma adds none.
  for (const char* c = at; c <= line_end; ++c) {
    if (c == line_end || *c == delimiter) {
      // A trailing delimiter adds no field.
      if (!(c == line_end && field == line_end && c > at && c[-1] == delimiter)) fields.emplace_back(field, c);
      field = c + 1;
    }
  }
  // Passing true stores the bytes as they are, with no Windows-1252 conversion.
  return import_append_row(fields, true, nullptr);
}

// ---- Imports from a document.

namespace {

// Every 4,096 document lines: the percentage and "<what> %d of %d".
int report_lines(ds_progress_s* p, const char* what, int line, int total) {
  if (p == nullptr || line % 4096 != 0 || line == 0) return 0;
  int result = 0;
  // The product is formed in 64 bits because an int would overflow beyond 21,474,836 lines. The
  // max avoids a division by zero.
  if (p->update != nullptr) result = p->update(p->context, static_cast<int>(int64_t(line) * 100 / std::max(total, 1)));
  if (p->set_submessage != nullptr) {
    char message[64];
    std::snprintf(message, sizeof(message), "%s %d of %d", what, line, total);
    p->set_submessage(p->context, message);
  }
  return result;
}

}  // namespace

// Reads the document line by line through a csvString, which fetches further lines itself when a
// field continues past a line's end. The loop then resumes after the last line the reader took.
int data_sheet::import_from_csv(mapped_data* document, ds_progress_s* progress_window) {
  if (document == nullptr) return ERROR_PARAMETER;
  bool utf8 = ds_document::deliver_utf8(document);
  int result = 0;
  if (!pool.is_allocated() && (result = initialize_sheet()) < 0) return result;
  int total = document->get_total_lines();
  // One buffer holds the record, including lines added by the reader, and the other the field
  // taken from it. Both are allocated once, outside the loop, and must outlive the reader's use of
  // them.
  std::vector<char> record, field;
  try {
    record.resize(CSV_DOCUMENT_RECORD_ROOM);
    field.resize(CSV_DOCUMENT_RECORD_ROOM);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  if (!row_array_on) row_array_alloc(std::min(total, 1 << 20) + 2);
  csvString reader;
  reader.supplement = ds_document::csv_continuation();
  reader.supplement_document = document;
  reader.supplement_buffer = record.data();
  uint32_t flags = 0;
  std::vector<std::string> fields;
  std::vector<int> lines;
  for (int line = 0; line < total;) {
    int length = 0;
    if ((result = document->read_line(line, record.data(), &length)) < 0) return result;
    reader.set_record(record.data());
    // The reader advances this number as it takes more lines, so it has to be set anew for each
    // record, together with the count of added lines.
    reader.supplement_line = line;
    reader.supplement_lines_added = 0;
    fields.clear();
    lines.clear();
    for (;;) {
      // The difference in added lines gives the height of this field alone: one that pulled in two
      // more lines counts as 3, which import_append_row stores in the cell.
      int before = reader.supplement_lines_added;
      int n = reader.get_field(field.data(), static_cast<int>(field.size()), 1);
      if (n < 0) break;  // the record's end (ERROR_SOFT or ERROR_EOD)
      fields.emplace_back(field.data(), std::min<size_t>(static_cast<size_t>(n), CSV_FIELD_LIMIT));
      lines.push_back(reader.supplement_lines_added - before + 1);
    }
    line = reader.supplement_line + 1;
    // A record with no fields is an empty row, unless it is the last.
    if (fields.empty() && line >= total) break;
    if ((result = import_append_row(fields, utf8, &flags, &lines)) < 0) return result;
    // Each line of the record is reported separately, as a multiple of 4096 may lie inside a
    // record of several lines.
    for (int seen = reader.supplement_line - reader.supplement_lines_added; seen <= reader.supplement_line; ++seen)
      report_lines(progress_window, "Row", seen, total);
  }
  report(progress_window, 100);
  change_flags |= 0x4 | 0x8;
  return 0;
}

int data_sheet::import_from_delimited(mapped_data* document, char delimiter, ds_progress_s* progress_window) {
  if (document == nullptr) return ERROR_SYNTAX;
  ds_document::deliver_utf8(document);
  int total = document->get_total_lines();
  if (total <= 0) return ERROR_SYNTAX;
  std::vector<char> line;
  try {
    line.resize(MD_MAX_LINE_LENGTH + 16);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  int result = 0;
  if (delimiter == 0) {
    // All probed lines are read before choosing, so the order of the candidates decides, not the
    // line on which one appears first.
    bool seen[4] = {};
    const char candidates[4] = {'\t', '|', ';', ','};
    for (int at = 0; at < std::min(total, 40); ++at) {
      int length = 0;
      if ((result = document->read_line(at, line.data(), &length)) < 0) return result;
      for (int k = 0; k < 4; ++k) seen[k] = seen[k] || std::strchr(line.data(), candidates[k]) != nullptr;
    }
    for (int k = 0; k < 4 && delimiter == 0; ++k)
      if (seen[k]) delimiter = candidates[k];
    if (delimiter == 0) return ERROR_SYNTAX;
  }
  if (!pool.is_allocated() && (result = initialize_sheet()) < 0) return result;
  if (!row_array_on) row_array_alloc(std::min(total, 1 << 20) + 2);
  // Existing rows are given up only after the delimiter is known and the sheet is ready, so a
  // failed detection leaves them in place.
  row_count = 0;
  std::vector<std::string> fields;
  int stopped = 0;
  for (int at = 0; at < total; ++at) {
    int length = 0;
    if ((result = document->read_line(at, line.data(), &length)) < 0) return result;
    const char* text = line.data();
    if ((result = import_delimited_line(text, text + std::strlen(text), delimiter, fields)) < 0) return result;
    // A cancel (or another error of the progress window) stops the reading;
    // the rows read so far stay.
    if ((stopped = report_lines(progress_window, "Line", at + 1, total)) < 0) break;
  }
  report(progress_window, 100);
  change_flags |= 0x4 | 0x8;
  // After a cancel the caller gets the negative code, though the rows are kept and the change
  // flags are set.
  return stopped < 0 ? stopped : 0;
}

// ---- Exports.

namespace {

struct text_output {
  ds_export_s* request;
  std::string work;
  const char* line_end;

  void finish_line() { work += line_end; }
};

// Fills in the request itself: an end of 0 becomes the sheet's size, and the exports then loop
// over these values. Ends are exclusive. A sheet without rows or columns fails with ERROR_RANGE,
// because the start then equals the end.
int check_range(const data_sheet& sheet, ds_export_s* request) {
  if (request->end_row == 0) request->end_row = sheet.row_count;
  if (request->end_column == 0) request->end_column = sheet.column_count;
  if (request->first_row < 0 || request->first_column < 0 || request->first_row >= request->end_row ||
      request->first_column >= request->end_column || request->end_row > sheet.row_count ||
      request->end_column > sheet.column_count)
    return ERROR_RANGE;
  return 0;
}

// UTF-8 to UTF-16 little-endian bytes.
void append_utf16(std::string& out, const std::string& text) {
  // UTF-8 text has at least as many bytes as UTF-16 units, so the byte count is room enough.
  std::vector<char16_t> wide(text.size() + 2);
  int n = unicode::utf_8_to_unicode(text.c_str(), static_cast<int>(text.size()), wide.data(),
                                    static_cast<int>(wide.size()));
  if (n < 0) n = 0;
  for (int i = 0; i < n; ++i) {
    // The low byte goes first: U+20AC is written as AC 20.
    out.push_back(static_cast<char>(wide[i] & 0xFF));
    out.push_back(static_cast<char>(wide[i] >> 8));
  }
}

}  // namespace

int data_sheet::export_as_csv_field(ds_export_s* request, std::string& out, const char* text) {
  if (text == nullptr) text = "";
  const size_t length = std::strlen(text);
  const bool as_required = (request->flags & DS_CSV_QUOTE_AS_REQUIRED) != 0;
  // The field is written straight onto the end of the output; the encodings
  // that change its bytes convert that tail afterwards.
  const size_t start = out.size();
  // With quoting as required, an empty field writes nothing; without that flag it is written as
  // two quotes.
  if (as_required && csvString::is_encapsulation_required(text) == 0) {
    out.append(text, length);
  } else if (!(as_required && length == 0)) {
    out.push_back('"');
    for (const char* rest = text;;) {
      const char* quote = std::strchr(rest, '"');
      if (quote == nullptr) {
        out.append(rest, text + length - rest);
        break;
      }
      // The piece includes the quote found, and the extra one doubles it: `say "hi"` becomes `"say
      // ""hi"""`.
      out.append(rest, quote - rest + 1);
      out.push_back('"');
      rest = quote + 1;
    }
    out.push_back('"');
  }
  // The size is measured with quotes but before conversion. On overflow the output is cut back to
  // where this field began, so earlier fields stay intact.
  if (out.size() - start > 0x1FFFFF) {
    out.resize(start);
    return ERROR_OVERFLOW;
  }
  switch (request->flags & DS_CSV_ENCODING_MASK) {
    case 1: {
      std::string field = out.substr(start);
      if (is_ascii(field)) break;
      std::vector<char> ansi(field.size() + 2);
      int result = unicode::utf_8_to_ansi(field.data(), ansi.data(), static_cast<int>(ansi.size()), 0x1F);
      // An ERROR_EOD result does not stop the export: its low 24 bits are added to the lost
      // characters and the converted text is used. Other errors end it.
      if (result < 0 && (result & ERROR_CLASS_MASK) != ERROR_EOD) return result;
      if (result < 0) request->lost_characters += result & 0xFFFFFF;
      out.resize(start);
      out += ansi.data();
      break;
    }
    case 3: {
      const std::string field = out.substr(start);
      out.resize(start);
      append_utf16(out, field);
      break;
    }
    default:
      break;
  }
  return 0;
}

// Sends the block to the pool if there is one, otherwise to the file, and empties it even when the
// write fails. Positive results are turned into 0, so callers need only test for negatives.
int data_sheet::export_text_out(ds_export_s* request, std::string& work) {
  if (request->pool != nullptr) {
    int result = request->pool->append_string(work.data(), static_cast<int>(work.size()));
    work.clear();
    return result < 0 ? result : 0;
  }
  if (request->file != nullptr) {
    int result = request->file->write(work.data(), static_cast<int>(work.size()));
    work.clear();
    return result < 0 ? result : 0;
  }
  return 0;
}

int data_sheet::export_as_csv(ds_export_s* request) {
  if (request == nullptr) return ERROR_PARAMETER;
  int result = check_range(*this, request);
  if (result < 0) return result;
  uint32_t encoding = request->flags & DS_CSV_ENCODING_MASK;
  const char* line_end = "\r\n";
  if (request->pool != nullptr) {
    // A pool settles its own line end; the flags that select CR LF, LF or CR count only without
    // one.
    line_end = ds_document::pool_line_end(request->pool);
  } else {
    uint32_t ending = request->flags & 0xC;
    line_end = ending == 0 ? "\r\n" : ending == 4 ? "\n" : "\r";
  }
  std::string end_bytes = line_end;
  // Breaks and separators do not pass through export_as_csv_field, so they are widened here: CR LF
  // becomes 0D 00 0A 00.
  if (encoding == 3) {
    end_bytes.clear();
    for (char c : std::string(line_end)) end_bytes += std::string(1, c) + '\0';
  }
  // The length is given explicitly because a string built from the literal alone would stop at its
  // zero byte.
  std::string separator = encoding == 3 ? std::string(",\0", 2) : ",";
  request->field_format = (request->flags & DS_CSV_QUOTE_AS_REQUIRED) ? 0x1000 : 0;
  // Rows gather here and go out in blocks of about 4 MB: room for a block
  // and its last row is taken once, so the text is never copied to grow.
  std::string out;
  try {
    out.reserve(EXPORT_BLOCK + 65536);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  // Without the mark, import_from_csv_text would read exported UTF-8 as Windows-1252.
  if ((request->flags & DS_CSV_NO_BOM) == 0) {
    if (encoding == 2) out += "\xEF\xBB\xBF";
    if (encoding == 3) out += "\xFF\xFE";
  }
  if (request->flags & DS_CSV_HEADER_ROW) {
    for (int c = request->first_column; c < request->end_column; ++c) {
      if (c > request->first_column) out += separator;
      ds_column_s* column = column_record(c);
      // The zeroed buffer supplies the terminator after the copied name, so the name array must
      // stay smaller than 261 bytes. A column without a record gets an empty heading.
      char name[261] = {};
      if (column != nullptr) std::memcpy(name, column->name, sizeof(column->name));
      if ((result = export_as_csv_field(request, out, name)) < 0) return result;
    }
    out += end_bytes;
  }
  for (int r = request->first_row; r < request->end_row; ++r) {
    for (int c = request->first_column; c < request->end_column; ++c) {
      if (c > request->first_column) out += separator;
      const char* text = get_cell_text(r, c);
      if ((result = export_as_csv_field(request, out, text)) < 0) return result;
    }
    out += end_bytes;
    // The size is tested only between rows, so a block ends with a complete row and may exceed the
    // limit by part of one.
    if (out.size() > EXPORT_BLOCK && (result = export_text_out(request, out)) < 0) return result;
  }
  return export_text_out(request, out);
}

// Writes cell text as stored, with no quoting or conversion; the encoding, header and line-end
// flags are not consulted.
int data_sheet::export_as_text(ds_export_s* request) {
  if (request == nullptr) return ERROR_PARAMETER;
  int result = check_range(*this, request);
  if (result < 0) return result;
  const char* line_end = request->pool != nullptr ? ds_document::pool_line_end(request->pool) : "\r";
  std::string out;
  for (int r = request->first_row; r < request->end_row; ++r) {
    for (int c = request->first_column; c < request->end_column; ++c) {
      if (c > request->first_column) out.push_back('\t');
      const char* text = get_cell_text(r, c);
      if (text != nullptr) out += text;
    }
    out += line_end;
    if (out.size() > EXPORT_BLOCK && (result = export_text_out(request, out)) < 0) return result;
  }
  // Sends the rows gathered since the last full block, which for a small sheet is the whole text.
  return export_text_out(request, out);
}
