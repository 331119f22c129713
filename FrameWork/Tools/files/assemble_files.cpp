// file_tools: the segment list of assembly and the plain reassembly of a
// master from its segment files.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/SGML/html/html_header.h"
#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/parameter.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/folder_list.h"
#include "FrameWork/Tools/files/file_tools.h"
#include "FrameWork/Tools/files/file_tools_pages.h"

namespace {

constexpr uint32_t ASSEMBLE_HTML_FILE_TYPE = 6401;

// Joins the two halves with the high one on top, so high 1 and low 5 give 4294967301. The count
// stays in FILETIME's own 100-nanosecond units, so it may only be compared with values made here.
int64_t assemble_file_time(const FILETIME& time) {
  return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

// The modified time of one file, 0 when it cannot be listed.
int64_t assemble_modified_time(const char* name) {
  folder list;
  // Tests both the result and the count, because entry(0) needs at least one entry.
  if (list.append_to_list(name, ~0x10, 0, 0) < 0 || list.count() < 1) return 0;
  return assemble_file_time(list.entry(0)->modified_time);
}

// Returns the first match or npos. Writing the bound as i + n <= text.size() keeps the unsigned
// sizes from wrapping when the word is longer than the text. The casts are needed because tolower
// is undefined for negative char values.
size_t assemble_find_no_case(const std::string& text, const char* word) {
  const size_t n = std::strlen(word);
  for (size_t i = 0; i + n <= text.size(); ++i) {
    size_t k = 0;
    while (k < n && std::tolower(static_cast<unsigned char>(text[i + k])) == std::tolower(static_cast<unsigned char>(word[k])))
      ++k;
    if (k == n) return i;
  }
  return std::string::npos;
}

// The character offset of the body's start in an HTML text, by the head map
// of a temporary document; -1 when it cannot be mapped.
int64_t assemble_body_offset(const std::string& text) {
  mapped_data scratch;
  // The offset is later applied to the original string, so tabs must stay single characters;
  // expanding them would shift it.
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (scratch.map_string(text.c_str(), &flags, nullptr) < 0) return -1;
  scratch.file_type = ASSEMBLE_HTML_FILE_TYPE;
  html_header head;
  if (head.map_header(&scratch) < 0 || head.body_start.line < 0) return -1;
  int64_t offset = 0;
  if (scratch.get_abs_character_position(head.body_start.column, head.body_start.line, &offset, 2) < 0) return -1;
  return offset;
}

// A segment's body text: from the body start to the first "</BODY" (or
// "</HTML" when there is none).
std::string assemble_strip_header(const std::string& text) {
  const int64_t start = assemble_body_offset(text);
  // Both -1 (not mapped) and 0 leave the text whole. The size test keeps substr from throwing on
  // an offset past the end; an offset equal to the size gives an empty body.
  std::string body = start > 0 && static_cast<size_t>(start) <= text.size() ? text.substr(static_cast<size_t>(start)) : text;
  size_t end = assemble_find_no_case(body, "</BODY");
  if (end == std::string::npos) end = assemble_find_no_case(body, "</HTML");
  // Cuts before the closing tag: "<P>a</P></BODY></HTML>" has its match at 8 and leaves
  // "<P>a</P>".
  if (end != std::string::npos) body.resize(end);
  return body;
}

}  // namespace

int file_tools::list_segments(const char* document_name, int64_t master_modified, int time_check,
                              std::vector<split_listed_s>* rows, std::string* findings) {
  // Both outputs are emptied before the first return, so a failed call leaves no rows of an
  // earlier one.
  rows->clear();
  findings->clear();
  const std::string wildcard = split_segment_wildcard(document_name ? document_name : "");
  if (wildcard.empty()) return ERROR_PARAMETER;
  folder list;
  const int listed = list.append_to_list(wildcard.c_str(), ~0x10, 0, 0);
  // Only codes from 0xC0000000 up end the call. A milder negative result goes on with whatever was
  // listed, possibly nothing, so callers must test for empty rows as well as for a negative
  // result.
  if (listed < 0 && static_cast<uint32_t>(listed) >= 0xC0000000u) return listed;
  for (int i = 0; i < list.count(); ++i) {
    if (list.is_folder(i)) continue;
    char path[4096] = "";
    if (list.get_qualified_filename(i, path) < 0) continue;
    split_listed_s row;
    row.path = path;
    const size_t slash = row.path.find_last_of("\\/");
    row.name = slash == std::string::npos ? row.path : row.path.substr(slash + 1);
    row.modified = assemble_file_time(list.entry(i)->modified_time);
    rows->push_back(std::move(row));
  }
  // The number check below relies on this order. Names with a zero-padded four-digit number sort
  // as text in numeric order.
  std::sort(rows->begin(), rows->end(),
            [](const split_listed_s& a, const split_listed_s& b) { return a.name < b.name; });
  bool gap = false, newer = false;
  int expected = 1;
  for (split_listed_s& row : *rows) {
    row.status = "OK\t";
    const int number = split_segment_number(row.name);
    if (number < 0 || number != expected) {
      row.status = "Gap\t";
      gap = true;
      // Counting resumes from the number found, so one hole marks one row: with 1, 2, 4, 5 the 4
      // is a gap (3 was expected), expected becomes 5 and the 5 is OK. A name without a number
      // uses up one place.
      expected = number < 0 ? expected + 1 : number + 1;
    } else {
      ++expected;
    }
    if (master_modified > row.modified) {
      newer = true;
      // "Time" replaces a "Gap" already set on the row, but the gap flag stays, so both findings
      // can still be reported.
      if (time_check) row.status = "Time\t";
    }
  }
  if (gap) *findings += "Files are Missing/Out of Sequence\r    ";
  if (newer && time_check) *findings += "Master Modified After Split\r    ";
  return 0;
}

int file_tools::assemble_master_ready(mapped_data* master) {
  const char* name = master->get_filename();
  // Segments are looked up by the master's file name, so a document without a name on disk, or
  // with a "://" address, is refused.
  if (name == nullptr || *name == 0 || master->is_untitled() || std::strstr(name, "://") != nullptr) {
    show_message(file_tools_messages::ASSEMBLE_UNTITLED);
    return ERROR_CANCEL;
  }
  // Assembly replaces or rewrites the master's text and compares file times, so it starts from a
  // state that matches the saved file.
  if (master->edits_since_save != 0) {
    show_message(file_tools_messages::ASSEMBLE_MODIFIED);
    return ERROR_CANCEL;
  }
  return 0;
}

// Everything is read and built in memory first; the master changes only in the single write near
// the end. A failure before that write leaves its text as it was.
int file_tools::assemble_files(edit_data_exchange* given, const char* parameters) {
  if (given == nullptr || given->document == nullptr) return ERROR_PARAMETER;
  mapped_data* master = given->document;
  parameter options;
  options.set_parameter_string(parameters ? parameters : "");
  const int no_query = options.is_no_query();
  int save_after = options.is_parameter_true("SaveAfter");
  int delete_files = options.is_parameter_true("DeleteFiles");
  // 1. A saved, unmodified master.
  if (const int rc = assemble_master_ready(master); rc < 0) return rc;
  const char* name = master->get_filename();
  // 2. A master of the include-based split.
  if (master->file_type == ASSEMBLE_HTML_FILE_TYPE) {
    const int includes = assemble_files_check_includes(given);
    if (includes < 0) return includes;
    // The hand-over comes before any progress is opened here. The include assembly comes back only
    // when the same check does not answer 1, so the two do not call each other endlessly.
    if (includes == 1) return assemble_files_include(given, parameters, 0);
  }
  // Closes the progress on every return below, early failures included.
  struct progress_guard {
    file_tools* tools;
    ~progress_guard() { tools->progress_close(); }
  } guard{this};
  // 3. The segments in name order.
  progress_open("Assemble Files ...", 3, "Finding Files ...");
  std::vector<split_listed_s> rows;
  std::string findings;
  const int listed = list_segments(name, assemble_modified_time(name), 1, &rows, &findings);
  if (listed < 0) return listed;
  if (rows.empty()) {
    // Closed before the message is shown. The guard closes it again on return, so progress_close
    // must bear a second call.
    progress_close();
    show_message(file_tools_messages::ASSEMBLE_NO_SEGMENTS);
    return ERROR_EOD;
  }
  // 4. Unless NoQuery, the Assembly dialog (the time checked).
  progress_phase(nullptr);
  if (!no_query) {
    // The dialog gets the two options by address and may change them, so they are final only after
    // this call. A negative result ends the command with the master untouched.
    if (const int r = assemble_files_dialog_run(rows, assemble_modified_time(name), 1, &save_after, &delete_files); r < 0)
      return r;
  }
  progress_phase("Assemble Files ...");
  // Has to follow the dialog. Without a save the master on disk would lack the text, and the
  // segments would be its only saved copy.
  if (!save_after) delete_files = 0;
  exchange = given;
  document = master;
  const bool html = master->file_type == ASSEMBLE_HTML_FILE_TYPE;
  // 6.-8. The new text: the master up to its body start (HTML), each
  // segment's text (its body for HTML), and the closing tags.
  std::string text;
  if (html) {
    std::string whole;
    // One more than the longest line.
    std::vector<char> buffer(MD_MAX_LINE_LENGTH + 1);
    for (int i = 0; i < master->get_total_lines(); ++i) {
      int length = 0;
      if (const int r = master->read_line(i, buffer.data(), &length); r < 0) return r;
      whole.append(buffer.data(), static_cast<size_t>(std::max(length, 0)));
      // Breaks go between lines only, none after the last, so the offset found below fits this
      // same string.
      if (i + 1 < master->get_total_lines()) whole += "\r\n";
    }
    const int64_t start = assemble_body_offset(whole);
    if (start > 0 && static_cast<size_t>(start) <= whole.size()) text = whole.substr(0, static_cast<size_t>(start));
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    const split_listed_s& row = rows[i];
    // Counts finished files: three rows show 0, 33 and 66.
    progress_update(static_cast<int>(i * 100 / rows.size()));
    // Binary mode keeps the line ends as they are in the file.
    std::ifstream in(row.path, std::ios::binary);
    // One unreadable segment ends the whole assembly, before the transaction is opened.
    if (!in) return ERROR_FILE;
    std::string segment((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Nothing is put between segments, so a line break at a seam has to come from the files
    // themselves.
    text += html ? assemble_strip_header(segment) : segment;
  }
  // Stripping removed the closing tags of each segment, so one pair is added for the whole.
  if (html) text += "</BODY>\r</HTML>\r";
  // The whole master is replaced in one transaction.
  const int last = master->get_total_lines() - 1;
  int last_length = 0;
  if (last >= 0) {
    std::vector<char> buffer(MD_MAX_LINE_LENGTH + 1);
    if (const int r = master->read_line(last, buffer.data(), &last_length); r < 0) return r;
  }
  md_segment_s segment{};
  // From the first character to the end of the last line: 10 lines with 25 characters in the last
  // give 0, 0, 25, 9. An empty document gives all zeros.
  segment.region = edit_area_s{0, 0, last_length, last < 0 ? 0 : last};
  // Only a pointer is handed over, so text must stay alive and unchanged until write_segment
  // returns.
  segment.text = text.data();
  if (const int r = given->transaction_open(1); r < 0) return r;
  const int written = given->write_segment(&segment);
  // Closed before the result is tested, so a failed write does not leave the transaction open.
  given->transaction_close();
  if (written < 0) return written;
  // The old caret position may not exist in the new text.
  given->caret_column = given->caret_line = 0;
  // 10. Save and recycle.
  if (save_after) {
    progress_phase("Saving Master File ...");
    const int saved = master->save(nullptr, 0, nullptr);
    // A failed save returns here, before the recycling, so the segment files are kept.
    if (saved < 0) return saved;
  }
  if (delete_files) {
    progress_phase("Delete/Recycle Files ...");
    folder bin;
    for (const split_listed_s& row : rows) bin.add_entry(row.path.c_str());
    bin.recycle_files(0xFFFFFFFFu);
  }
  return 0;
}
