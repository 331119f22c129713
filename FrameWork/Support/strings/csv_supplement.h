// The continuation routine of the data sheet's CSV import: it joins the
// next line of the document to a record whose quoted field is still open.
#pragma once

#include "FrameWork/Support/strings/csv_string.h"

// The longest record the import lets a supplement build; its record buffer
// holds this many bytes plus two.
constexpr int CSV_SUPPLEMENT_RECORD_LIMIT = 2097150;

// The namespace is not the sheet's: data_sheet names the document class.
namespace data_sheet_strings {

// Set as a reader's supplement with the document (a mapped_data) in
// supplement_document, the line last joined in supplement_line and the
// record buffer (CSV_SUPPLEMENT_RECORD_LIMIT + 2 bytes) as the record.
// Writes a carriage return at `end`, reads the next document line after it
// and advances supplement_line and supplement_lines_added: 0, ERROR_EOD
// without a document or a next line, ERROR_OVERFLOW when the record would
// pass the limit, or the read error.
int import_from_csv_supplement(csvString* reader, int end);

}  // namespace data_sheet_strings
