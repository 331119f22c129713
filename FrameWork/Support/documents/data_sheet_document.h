// Sheet readers over an open text document: its lines as one text for the
// XML readers, and the line tests that find sheets in a workbook by lines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Support/strings/csv_string.h"

class mapped_data;
class xStringPool;

namespace ds_document {

// Asks the document for its wide lines as UTF-8 when it holds any (the
// setting stays on the document); true when its text is then UTF-8.
bool deliver_utf8(mapped_data* document);
// Lines from `first` to the end joined by line feeds; with `one_sheet`, up
// to and including the first line that ends a sheet. `starts` receives each
// line's offset in the text. 0 or the first read error.
int join_lines(mapped_data* document, int first, bool one_sheet, std::string& out,
               std::vector<int64_t>* starts = nullptr);
// The line's first word is a sheet's start tag ("<s" and a blank or ">").
bool is_sheet_start(const char* line);
// The line's first word is exactly "</s>".
bool is_sheet_end(const char* line);

// The line end that an export into the pool writes, by the pool's new-lines
// setting: CR LF (1), LF (2) or CR.
const char* pool_line_end(xStringPool* pool);

// The CSV reader's continuation over a document's lines (the strings
// library's import_from_csv_supplement); the reader's record must hold
// CSV_DOCUMENT_RECORD_ROOM bytes.
csvString::supplement_function csv_continuation();

}  // namespace ds_document
