// file_tools: the include-based split of an HTML document. Each segment is
// written as a whole HTML file (the master's head and tail around the
// segment's text in a Named-Area) and the master keeps Include-Text fields
// in their place.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "FrameWork/Format/fields/html_field.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/cloud.h"
#include "FrameWork/Tools/files/file_tools.h"
#include "Platform/file_save.h"

namespace {

constexpr uint32_t INCLUDE_HTML_FILE_TYPE = 6401;
constexpr size_t INCLUDE_PART_LIMIT = 2097151;
constexpr const char* INCLUDE_AREA_OPEN = "\r\n<!-- Field: Named-Area; Name: Contents -->\r\n";
constexpr const char* INCLUDE_AREA_CLOSE = "\r\n<!-- Field: /Named-Area; -->\r\n";

size_t include_find_no_case(const std::string& text, const char* word) {
  const size_t n = std::char_traits<char>::length(word);
  for (size_t i = 0; i + n <= text.size(); ++i) {
    size_t k = 0;
    while (k < n && std::tolower(static_cast<unsigned char>(text[i + k])) == word[k]) ++k;
    if (k == n) return i;
  }
  return std::string::npos;
}

// The head text with the caller's insert: before the first "<body", else
// after the first "</head>", else at the end.
void include_insert_into_head(std::string* head, const std::string& insert) {
  if (insert.empty()) return;
  const size_t body = include_find_no_case(*head, "<body");
  if (body != std::string::npos) {
    head->insert(body, insert);
    return;
  }
  const size_t head_end = include_find_no_case(*head, "</head>");
  if (head_end != std::string::npos) {
    head->insert(head_end + 7, insert);
    return;
  }
  *head += insert;
}

bool include_before(int x1, int y1, int x2, int y2) { return y1 < y2 || (y1 == y2 && x1 < x2); }

std::string include_file_part(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int file_tools::split_file_include(edit_data_exchange* given, int mode, int count, int overwrite,
                                   const char* head_insert, int update_fields, int allow_modified) {
  if (given == nullptr || given->document == nullptr) return ERROR_PARAMETER;
  // 1.
  if (const int refused = split_refusal(given, allow_modified, 1); refused < 0) return refused;
  mapped_data* source = given->document;
  if (source->file_type != INCLUDE_HTML_FILE_TYPE) return split_file(given, mode, count, overwrite);
  const std::string name = source->get_filename();
  struct progress_guard {
    file_tools* tools;
    ~progress_guard() { tools->progress_close(); }
  } guard{this};
  // 2.-3. The options and the map, with the Include-Text report.
  std::vector<split_segment_s> map;
  int has_includes = 0;
  if (const int mapped = split_prepare(given, mode, count, overwrite, &map, &has_includes); mapped < 0) return mapped;
  // 4.
  if (map.size() < 2) {
    progress_close();
    show_message(file_tools_messages::SPLIT_NO_SEGMENTS);
    return ERROR_CANCEL;
  }
  if (remembered_mode() == SPLIT_MODE_SECTIONS && has_includes) {
    progress_close();
    show_message(file_tools_messages::SPLIT_HAS_INCLUDES);
    return ERROR_CANCEL;
  }
  // 5.
  if (const int deleted = split_delete_old(name.c_str()); deleted != 0) return deleted;
  // 6. The head up to the BODY start tag and the tail from the BODY end tag.
  edit_area_s head{}, tail{};
  std::string head_text, tail_text;
  const bool container = split_html_container(source, &head, &tail) == 0;
  if (container) {
    if (const int r = split_read_area(source, 0, 0, head.end_x, head.end_y, &head_text); r < 0) return r;
    if (const int r = split_read_area(source, tail.start_x, tail.start_y, tail.end_x, tail.end_y, &tail_text); r < 0)
      return r;
    if (head_text.size() > INCLUDE_PART_LIMIT) head_text.resize(INCLUDE_PART_LIMIT);
    if (tail_text.size() > INCLUDE_PART_LIMIT) tail_text.resize(INCLUDE_PART_LIMIT);
    include_insert_into_head(&head_text, head_insert ? head_insert : "");
  }
  // 7. The first segment starts after the head's last line, or after the
  // head itself when more follows it on that line.
  size_t first = 0;
  if (container) {
    split_segment_s& opening = map[0];
    std::string rest;
    if (const int r = split_read_area(source, head.end_x, head.end_y, 0, head.end_y + 1, &rest); r < 0) return r;
    const bool blank_rest = rest.find_first_not_of(" \t\r\n") == std::string::npos;
    const int from_x = blank_rest ? 0 : head.end_x, from_y = blank_rest ? head.end_y + 1 : head.end_y;
    if (include_before(opening.start_position, opening.start_line, from_x, from_y)) {
      opening.start_line = from_y;
      opening.start_position = from_x;
    }
    if (!include_before(opening.start_position, opening.start_line, opening.end_position, opening.end_line)) first = 1;
  }
  // 8.
  if (const int fixed = split_fix_nesting(source, &map, static_cast<int>(first)); fixed < 0) return fixed;
  // 9. The segment files, and the master's fields in their order; the
  // files' flushes are made once, at the end.
  progress_phase("Writing split files");
  platform::batched_flushes one_flush;
  segments_written = 0;
  std::string master, text, first_written;
  int last_x = 0, last_y = 0;
  for (size_t k = first; container && k < map.size(); ++k) {
    progress_update(static_cast<int>(k * 100 / map.size()));
    const split_segment_s& segment = map[k];
    if (!include_before(segment.start_position, segment.start_line, tail.start_x, tail.start_y)) break;
    int end_x = segment.end_position, end_y = segment.end_line;
    if (end_y >= source->get_total_lines()) {
      end_y = source->get_total_lines();
      end_x = 0;
    }
    if (include_before(tail.start_x, tail.start_y, end_x, end_y)) {
      end_x = tail.start_x;
      end_y = tail.start_y;
    }
    if (const int r = split_read_area(source, segment.start_position, segment.start_line, end_x, end_y, &text); r < 0)
      return r;
    const std::string target = split_segment_name(name, static_cast<int>(k) + 1);
    if (target.empty()) return ERROR_PARAMETER;
    const std::string file = head_text + INCLUDE_AREA_OPEN + text + INCLUDE_AREA_CLOSE + tail_text;
    // A segment that cannot be written ends the split: the files written
    // stay, the master is not changed, and the message names the file.
    if (const int written = file_cloud::save_whole_file(target.c_str(), file.data(), file.size()); written < 0) {
      progress_close();
      show_message(file_tools_messages::SPLIT_SEGMENT_NOT_WRITTEN, include_file_part(target));
      return written;
    }
    char field[4096 + 128];
    std::snprintf(field, sizeof field,
                  "<!-- Field: Include-Text; File: %s; Date: %s; Size: %d; Name: Contents -->\r\n"
                  "<!-- Field: /Include-Text -->\r\n",
                  include_file_part(target).c_str(), "2000-01-01", static_cast<int>(file.size()));
    master += field;
    if (first_written.empty()) first_written = include_file_part(target);
    last_x = end_x;
    last_y = end_y;
    ++segments_written;
  }
  progress_close();
  // No container, or no segment before the tail: nothing was written.
  if (segments_written == 0) {
    show_message(file_tools_messages::SPLIT_NO_SEGMENTS);
    return ERROR_CANCEL;
  }
  // 10. The master's segments become the fields, in a transaction left
  // open for the caller.
  md_segment_s replaced{};
  replaced.region = edit_area_s{map[first].start_position, map[first].start_line, last_x, last_y};
  replaced.text = master.data();
  if (const int r = given->transaction_open(1); r < 0) return r;
  if (const int r = given->write_segment(&replaced); r < 0) return r;
  if (update_fields == 1) {
    html_field fields;
    fld_update_s request{};
    request.include_text = 1;
    request.force_update = 1;
    if (const int r = fields.update_fields(given, &request); r < 0) return r;
  }
  // 11.
  show_message(file_tools_messages::SPLIT_WRITTEN, first_written);
  return 0;
}
