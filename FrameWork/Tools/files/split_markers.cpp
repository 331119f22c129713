// Split markers: the "Split-Segment" comment fields that open the segments
// of a split by markers, their map, and the changes of the marker dialog.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/parameter.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Tools/files/file_tools.h"
#include "FrameWork/Tools/files/file_tools_pages.h"

namespace {

// Writes, finds and edits the comment fields that mark where a split by markers opens a segment.
// split_marker_field and split_marker_parse are the two directions of one format, and the rest
// goes through them. For the properties dialog, marker_build_map collects the markers, the dialog
// works on that map, and marker_apply_map_changes writes the flagged entries back to the document.
// The positions in a map hold only as long as the document is not changed in between.
constexpr std::string_view MARKER_OPEN = "<!-- Field: Split-Segment";

// Escaping "-" and ">" keeps a name from closing the comment, ";" from ending the parameter, and
// "%" from being read as an escape. Bytes outside printable ASCII are written one by one. "A-B;
// 5%" becomes "A%2DB%3B 5%25".
std::string marker_escape(std::string_view value) {
  std::string out;
  for (const char c : value) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '%' || c == '-' || c == ';' || c == '<' || c == '>' || u < 32 || u > 126) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", u);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

int marker_hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A "%" without two hex digits after it stays as it is, so a name typed by hand such as "100%"
// survives. The bound on i + 2 makes sure both digits exist before they are read.
std::string marker_unescape(std::string_view value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '%' && i + 2 < value.size() && marker_hex(value[i + 1]) >= 0 && marker_hex(value[i + 2]) >= 0) {
      out += static_cast<char>(marker_hex(value[i + 1]) * 16 + marker_hex(value[i + 2]));
      i += 2;
    } else {
      out += value[i];
    }
  }
  return out;
}

// The result is a view into the given text and lives no longer than it. The casts are needed
// because isspace is undefined for negative char values.
std::string_view marker_trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

}  // namespace

// The name is cut before it is escaped, so the limit counts the characters of the name itself; the
// escaped form may be three times as long. An empty name leaves the parameter out.
std::string split_marker_field(std::string_view name) {
  std::string field(MARKER_OPEN);
  if (!name.empty()) field += "; Name: " + marker_escape(name.substr(0, SPLIT_MARKER_NAME_MAX));
  return field + " -->";
}

// Returns 1 for a marker and 0 for none, and looks only at the first marker opening on the line.
// On success end is one past the closing "-->", so start and end bound the whole field for a
// replacement. On 0 they are left unset, while name may already be cleared.
int split_marker_parse(std::string_view line, int* start, int* end, std::string* name) {
  const size_t at = line.find(MARKER_OPEN);
  if (at == std::string_view::npos) return 0;
  const size_t close = line.find("-->", at + MARKER_OPEN.size());
  if (close == std::string_view::npos) return 0;
  // After the type: nothing, or "; word: value" parameters.
  std::string_view rest = marker_trim(line.substr(at + MARKER_OPEN.size(), close - at - MARKER_OPEN.size()));
  name->clear();
  // Refuses a longer type that merely begins the same way: "Split-Segments" leaves "s" here, which
  // is no ";".
  if (!rest.empty() && rest.front() != ';') return 0;
  while (!rest.empty()) {
    rest.remove_prefix(1);  // the ";"
    const size_t next = rest.find(';');
    const std::string_view parameter = marker_trim(rest.substr(0, next));
    // The rest keeps its leading ";", which the top of the loop removes. Splitting comes before
    // unescaping, so a ";" escaped inside a name does not separate parameters.
    rest = next == std::string_view::npos ? std::string_view() : rest.substr(next);
    if (parameter.empty()) continue;
    const size_t colon = parameter.find(':');
    if (colon == std::string_view::npos) return 0;
    std::string word(marker_trim(parameter.substr(0, colon)));
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Other words are accepted and ignored, and of several names the last one counts.
    if (word == "name") *name = marker_unescape(marker_trim(parameter.substr(colon + 1))).substr(0, SPLIT_MARKER_NAME_MAX);
  }
  *start = static_cast<int>(at);
  *end = static_cast<int>(close + 3);
  return 1;
}

// Gives one entry per line at most, in rising line order, with the flags zero.
// marker_apply_map_changes needs this order.
int marker_build_map(int line_count, const split_line_reader& read, std::vector<marker_map_entry_s>* map) {
  map->clear();
  std::string text;
  for (int line = 0; line < line_count; ++line) {
    if (const int r = read(line, &text); r < 0) return r;
    marker_map_entry_s entry{};
    if (split_marker_parse(text, &entry.start_position, &entry.end_position, &entry.name)) {
      entry.start_line = entry.end_line = line;
      map->push_back(std::move(entry));
    }
  }
  return static_cast<int>(map->size());
}

// The last marker at or above the caret. Index 0 also stands for a caret above the first marker
// and for an empty map, so a caller must check the map's size before using it.
int marker_current(const std::vector<marker_map_entry_s>& map, int caret_line) {
  int current = 0;
  for (size_t i = 0; i < map.size(); ++i)
    if (map[i].start_line <= caret_line) current = static_cast<int>(i);
  return current;
}

std::string marker_list_text(const marker_map_entry_s& marker) {
  if (!marker.name.empty()) return marker.name;
  return "(Untitled line " + std::to_string(marker.start_line + 1) + ")";
}

std::string marker_position_text(const std::vector<marker_map_entry_s>& map, int index) {
  if (index < 0 || index >= static_cast<int>(map.size())) return {};
  const marker_map_entry_s& marker = map[static_cast<size_t>(index)];
  std::string text = std::to_string(index + 1) + " of " + std::to_string(map.size()) + " (line " +
                     std::to_string(marker.start_line + 1) + ")";
  if (marker.flags & MARKER_DELETED) text += " - Deleted";
  else if (marker.flags & MARKER_ALTERED) text += " - Altered";
  return text;
}

void marker_commit_name(marker_map_entry_s* marker, std::string_view text) {
  std::string lowered(text.substr(0, 14));
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string_view name = lowered == "(untitled line" ? std::string_view() : text;
  if (name == marker->name) return;
  marker->name = std::string(name.substr(0, SPLIT_MARKER_NAME_MAX));
  marker->flags |= MARKER_ALTERED;
}

// Works from the last marker to the first, because a replacement shifts the text after it and the
// positions of the earlier entries must stay true. The transaction is opened at the first flagged
// entry, so an unchanged map does not touch the document. A failure closes it and returns with the
// later markers already written.
int marker_apply_map_changes(edit_data_exchange* exchange, const std::vector<marker_map_entry_s>& map) {
  if (exchange == nullptr || exchange->document == nullptr) return ERROR_PARAMETER;
  mapped_data* document = exchange->document;
  bool opened = false;
  std::vector<char> buffer(MD_MAX_LINE_LENGTH + 1);
  for (size_t k = map.size(); k-- > 0;) {
    const marker_map_entry_s& marker = map[k];
    if (!(marker.flags & (MARKER_ALTERED | MARKER_DELETED))) continue;
    if (!opened) {
      if (const int r = exchange->transaction_open(1); r < 0) return r;
      opened = true;
    }
    std::string replacement =
        (marker.flags & MARKER_DELETED) ? std::string() : split_marker_field(marker.name);
    md_segment_s segment{};
    segment.region = edit_area_s{marker.start_position, marker.start_line, marker.end_position, marker.end_line};
    segment.text = replacement.data();
    if (const int r = exchange->write_segment(&segment); r < 0) {
      exchange->transaction_close();
      return r;
    }
    // When the deleted marker was alone on its line, the empty line goes too. The region runs to
    // column 0 of the next line and so takes the line end with it.
    if ((marker.flags & MARKER_DELETED) && document->is_blank_line(marker.start_line) == 1) {
      md_segment_s line{};
      const int line_count = document->get_total_lines();
      std::string nothing;
      if (marker.start_line + 1 < line_count) {
        line.region = edit_area_s{0, marker.start_line, 0, marker.start_line + 1};
      } else if (marker.start_line > 0) {
        // The last line: the line end before it goes instead.
        int length = 0;
        if (const int r = document->read_line(marker.start_line - 1, buffer.data(), &length); r < 0) {
          exchange->transaction_close();
          return r;
        }
        line.region = edit_area_s{length, marker.start_line - 1, 0, marker.start_line};
      } else {
        // The only line of the document has no line end to remove, so it stays as a blank line.
        continue;
      }
      line.text = nothing.data();
      if (const int r = exchange->write_segment(&line); r < 0) {
        exchange->transaction_close();
        return r;
      }
    }
  }
  if (opened) {
    exchange->reset_select(0);
    exchange->transaction_close();
  }
  return 0;
}

namespace {

constexpr uint32_t MARKER_HTML_FILE_TYPE = 6401;
constexpr uint32_t MARKER_TEXT_FILE_TYPE = 6145;

// The flag lives as long as the process and is shared by all file_tools objects, so the plain text
// note appears once per run.
bool& marker_note_shown() {
  static bool shown = false;
  return shown;
}

}  // namespace

// The selection and the position are checked before the name is asked for, and the transaction
// opens only after that, so a refusal or a cancelled dialog leaves the document as it was.
int file_tools::split_marker_insert(edit_data_exchange* given, const char* parameters) {
  if (given == nullptr || given->document == nullptr) return ERROR_PARAMETER;
  mapped_data* target = given->document;
  // 1.
  if (given->select_mode != 0) {
    show_message(file_tools_messages::MARKER_SELECTION);
    return ERROR_CANCEL;
  }
  // 2. The start of the block at the caret; a document that is not HTML
  // takes the marker before the caret's line.
  int x = 0, y = given->caret_line;
  if (target->file_type == MARKER_HTML_FILE_TYPE) {
    html_file_scan scan;
    scan.set_control_flags(HFS_SILENT);
    if (const int r = scan.set_mapped_data(target); r < 0) return r;
    if (const int r = scan.set_end_point(given->caret_column, given->caret_line); r < 0) {
      show_message(file_tools_messages::MARKER_BAD_POSITION);
      return ERROR_CANCEL;
    }
    int r = scan.scan_section();
    // A lesser failure of the scan still lets the block position be asked for. After that a severe
    // code goes back as it is, and any other failure becomes the message and a cancel.
    if (r >= 0 || static_cast<uint32_t>(r) < 0xC0000000u) r = scan.get_base_block_position(&x, &y);
    if (r < 0 && static_cast<uint32_t>(r) >= 0xC0000000u) return r;
    if (r < 0) {
      show_message(file_tools_messages::MARKER_BAD_POSITION);
      return ERROR_CANCEL;
    }
  } else if (y < 0 || y > target->get_total_lines()) {
    // A line number equal to the line count passes the test, which allows a marker after the last
    // line.
    show_message(file_tools_messages::MARKER_BAD_POSITION);
    return ERROR_CANCEL;
  }
  // 3. The name: the dialog's, or without one the "Name" parameter.
  parameter options;
  options.set_parameter_string(parameters ? parameters : "");
  std::string name;
  if (!options.is_no_query()) {
    if (const int r = marker_insert_dialog_run(&name); r < 0) return r;
  } else {
    char given_name[SPLIT_MARKER_NAME_MAX + 1] = "";
    options.get_parameter("Name", given_name, sizeof given_name, "");
    name = given_name;
  }
  // 4.
  std::string text = split_marker_field(name) + "\r";
  md_segment_s segment{};
  segment.region = edit_area_s{x, y, x, y};
  segment.text = text.data();
  if (const int r = given->transaction_open(1); r < 0) return r;
  // The result is kept and tested after the close, so that a failed write does not leave the
  // transaction open.
  const int written = given->write_segment(&segment);
  given->transaction_close();
  if (written < 0) return written;
  given->update_window_as_required(1);
  // 5.
  if (target->file_type == MARKER_TEXT_FILE_TYPE && !marker_note_shown()) {
    marker_note_shown() = true;
    show_message(file_tools_messages::MARKER_PLAIN_TEXT_NOTE);
  }
  return 0;
}

// Returns 1 at the first marker, 0 for none and a negative code when a line cannot be read. It
// uses the same parser as marker_build_map, so both agree on what a marker is.
int file_tools::has_split_markers(edit_data_exchange* given) {
  if (given == nullptr || given->document == nullptr) return ERROR_PARAMETER;
  mapped_data* target = given->document;
  std::vector<char> buffer(MD_MAX_LINE_LENGTH + 1);
  for (int line = 0; line < target->get_total_lines(); ++line) {
    int length = 0;
    if (const int r = target->read_line(line, buffer.data(), &length); r < 0) return r;
    int start = 0, end = 0;
    std::string found;
    if (split_marker_parse(std::string_view(buffer.data(), static_cast<size_t>(std::max(length, 0))), &start, &end,
                           &found))
      return 1;
  }
  return 0;
}

int file_tools::split_marker_properties(edit_data_exchange* given) {
  if (given == nullptr || given->document == nullptr) return ERROR_PARAMETER;
  // 1.
  exchange = given;
  document = given->document;
  std::vector<marker_map_entry_s> map;
  std::vector<char> buffer(MD_MAX_LINE_LENGTH + 1);
  // Reads through the document member, which must be set first, and reuses one buffer for all
  // lines. It refers to this call's locals and must not outlive it.
  const split_line_reader read = [this, &buffer](int line, std::string* text) {
    int length = 0;
    if (const int r = document->read_line(line, buffer.data(), &length); r < 0) return r;
    text->assign(buffer.data(), static_cast<size_t>(std::max(length, 0)));
    return 0;
  };
  const int found = marker_build_map(document->get_total_lines(), read, &map);
  if (found < 0 && static_cast<uint32_t>(found) >= 0xC0000000u) return found;
  if (found <= 0) {
    show_message(file_tools_messages::MARKERS_NONE);
    return ERROR_CANCEL;
  }
  // 2.
  if (const int r = marker_props_dialog_run(given, &map); r < 0) return r;
  // Reached only when the dialog did not return a negative result; otherwise the changed map is
  // dropped and the document stays as it is.
  const int applied = marker_apply_map_changes(given, map);
  if (applied < 0) return applied;
  given->update_window_as_required(1);
  return 0;
}
