// The data sheet's CSV continuation: a quoted field that runs over a line
// end of the document goes on with the document's next line.
#include "FrameWork/Support/strings/csv_supplement.h"

#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Bytes the next line may take in the record: a wide line written out as
// UTF-8 can take three bytes per unit.
int line_room(mapped_data* document, int line, int* room) {
  int size = 0;
  if (const int r = mapped_data_seam::get_native_data_size(document, line, &size, nullptr); r < 0) return r;
  uint16_t flags = 0;
  mapped_data_seam::get_line_flags(document, line, &flags);
  if ((flags & MD_LINE_WIDE) != 0 && (mapped_data_seam::state(document) & MD_MAP_UTF_8_OUTPUT) != 0) {
    size = size * 3 > MD_MAX_LINE_LENGTH ? MD_MAX_LINE_LENGTH : size * 3;
  }
  *room = size;
  return 0;
}

}  // namespace

namespace data_sheet_strings {

int import_from_csv_supplement(csvString* reader, int end) {
  if (reader == nullptr || reader->supplement_document == nullptr || reader->record == nullptr) return ERROR_EOD;
  auto* document = static_cast<mapped_data*>(reader->supplement_document);
  const int next = reader->supplement_line + 1;
  // Past the last line the field stays open: there is nothing to join.
  if (next < 0 || next >= mapped_data_seam::line_count(document)) return ERROR_EOD;
  if (end < 0 || end > CSV_SUPPLEMENT_RECORD_LIMIT) return ERROR_OVERFLOW;
  int room = 0;
  if (const int r = line_room(document, next, &room); r < 0) return r;
  if (static_cast<int64_t>(room) + end + 2 > CSV_SUPPLEMENT_RECORD_LIMIT) return ERROR_OVERFLOW;
  reader->record[end] = '\r';
  if (const int r = mapped_data_seam::read_line(document, next, reader->record + end + 1, nullptr, nullptr); r < 0) {
    reader->record[end] = 0;
    return r;
  }
  ++reader->supplement_line;
  ++reader->supplement_lines_added;
  return 0;
}

}  // namespace data_sheet_strings
