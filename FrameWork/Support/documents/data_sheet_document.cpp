// Sheet readers over an open text document: its lines joined into one text,
// and the first-word tests of sheet starts and ends.
#include "FrameWork/Support/documents/data_sheet_document.h"

#include <cstring>
#include <new>

#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/csv_supplement.h"

namespace ds_document {

namespace {

// Text goes from the document to a reader in two steps: the document is first switched to UTF-8
// delivery where it needs that, then its lines are gathered into one string, optionally with the
// offset where each began. The sheet tests skip leading blanks and look at the first word alone,
// and the gathering uses the end test to stop after one sheet.
const char* skip_blanks(const char* line) {
  while (*line == ' ' || *line == '\t' || *line == '\r' || *line == '\n' || *line == '\f') ++line;
  return line;
}

bool ends_word(char c) { return c == 0 || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

}  // namespace

bool deliver_utf8(mapped_data* document) {
  if (document->does_file_contain_unicode() > 0) {
    document->state |= MD_MAP_UTF_8_OUTPUT;
    return true;
  }
  return (document->state & MD_STATE_ENCODING_UTF_8) != 0;
}

int join_lines(mapped_data* document, int first, bool one_sheet, std::string& out, std::vector<int64_t>* starts) {
  out.clear();
  if (starts != nullptr) starts->clear();
  if (document == nullptr) return ERROR_PARAMETER;
  deliver_utf8(document);
  try {
    std::vector<char> line(MD_MAX_LINE_LENGTH + 16);
    int total = document->get_total_lines();
    for (int at = first < 0 ? 0 : first; at < total; ++at) {
      int length = 0;
      int result = document->read_line(at, line.data(), &length);
      // The lines gathered before a failed read stay in the output.
      if (result < 0) return result;
      // Taken before the append, so it is the line's own start: lines "ab" and "c" give offsets 0
      // and 3.
      if (starts != nullptr) starts->push_back(static_cast<int64_t>(out.size()));
      out.append(line.data());
      out.push_back('\n');
      if (one_sheet && is_sheet_end(line.data())) break;
    }
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

bool is_sheet_start(const char* line) {
  line = skip_blanks(line);
  // A longer name such as "style" is refused, because its t does not end the word.
  return line[0] == '<' && line[1] == 's' && (ends_word(line[2]) || line[2] == '>');
}

bool is_sheet_end(const char* line) {
  line = skip_blanks(line);
  // The fifth character is read only once four have matched, so a shorter line is not read past
  // its zero.
  return std::strncmp(line, "</s>", 4) == 0 && ends_word(line[4]);
}

const char* pool_line_end(xStringPool* pool) {
  int mode = pool->get_new_lines_flag();
  return mode == 1 ? "\r\n" : mode == 2 ? "\n" : "\r";
}

csvString::supplement_function csv_continuation() { return data_sheet::import_from_csv_supplement; }

}  // namespace ds_document
