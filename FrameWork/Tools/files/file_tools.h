// file_tools: the file commands of the text edit window. This part holds
// the split of a saved document into numbered segment files and their
// reassembly into the master. The view builds one object on its stack for
// each command and destroys it afterwards.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/win_types.h"

class edit_data_exchange;
class mapped_data;

namespace file_tools_messages {
constexpr int SPLIT_UNTITLED = 7130;
constexpr int SPLIT_NO_SEGMENTS = 7131;
constexpr int SPLIT_WRITTEN = 7132;
constexpr int SPLIT_MODIFIED = 7133;
constexpr int SPLIT_SECTIONS_HTML_ONLY = 7134;
constexpr int ASSEMBLE_UNTITLED = 7136;
constexpr int ASSEMBLE_ERRORS = 7137;
constexpr int ASSEMBLE_NO_SEGMENTS = 7138;
constexpr int ASSEMBLE_MODIFIED = 7139;
}  // namespace file_tools_messages

// Split modes.
constexpr int SPLIT_MODE_PAGES = 0;
constexpr int SPLIT_MODE_MARKERS = 1;
constexpr int SPLIT_MODE_LINES = 2;
constexpr int SPLIT_MODE_SECTIONS = 3;
constexpr int SPLIT_MAX_COUNT = 10000;

// One segment of a document: lines [start_line, end_line) when end_position
// is 0. Consecutive records share their boundary.
struct split_segment_s {
  int32_t start_line;
  int32_t end_line;
  int32_t start_position;
  int32_t end_position;
};

// Reads line n of a document into text (without its line end): 0 or the
// read failure.
using split_line_reader = std::function<int(int line, std::string* text)>;

// ---- Segment maps and page conventions (no document needed) ----
// Page convention of one line: 1 "<page>", 2 a CSS "page-break-...always",
// 0 a page field, 3 "<!-- PAGEBREAK"/"<!-- SEQ", else ERROR_EOD.
int split_page_type_of_line(std::string_view line);
// Page convention of a document: the first line's decisive mark, 2 when only
// CSS breaks were seen, ERROR_EOD without marks, or a read failure.
int split_page_type(int line_count, const split_line_reader& read);
// The map of a text (html 0) or HTML document in pages, markers or lines
// mode: 0 or the failing operation's code.
int split_map(int html, int mode, int count, int line_count, const split_line_reader& read,
              std::vector<split_segment_s>* map);

// ---- Segment names ----
// The file name of segment n (from 1): base " [split %04d]." ext, in the
// document's own folder; empty when the name gives no base in that folder.
std::string split_segment_name(std::string_view document_name, int n);
// The wildcards of all segments and of their backups (".bak").
std::string split_segment_wildcard(std::string_view document_name);
std::string split_backup_wildcard(std::string_view document_name);
// The number in a segment file name: the four characters after "[split "
// (any case); -1 when there are none or they do not parse.
int split_segment_number(std::string_view file_name);

// A row of the segment list of assembly.
struct split_listed_s {
  std::string name;     // file name without folder
  std::string path;     // qualified name
  int64_t modified;     // modified time (seconds since 1970)
  std::string status;   // "OK\t", "Gap\t", "Time\t" ...
};

class file_tools {
 public:
  file_tools();
  ~file_tools();
  file_tools(const file_tools&) = delete;
  file_tools& operator=(const file_tools&) = delete;

  // Cuts the exchange's saved document into segment files. Mode -1, or pages
  // and lines with count 0, would ask in the Split File dialog; without one
  // the call is canceled. 0, ERROR_CANCEL or the failing operation's code.
  int split_file(edit_data_exchange* exchange, int mode, int count, int overwrite);
  // Rebuilds the exchange's master from its segment files (the options come
  // from the parameter text: NoQuery, SaveAfter, DeleteFiles).
  int assemble_files(edit_data_exchange* exchange, const char* parameters);

  // The segment files of a document in name order, with their status rows
  // and the findings of the assembly check (7137's text; empty when none).
  static int list_segments(const char* document_name, int64_t master_modified, int time_check,
                           std::vector<split_listed_s>* list, std::string* findings);

  // The module of the commands' string table.
  static HINSTANCE instance();

  // Remembered split options, process-wide.
  static int& remembered_mode();
  static int& remembered_count();
  static int& remembered_overwrite();

  // The last message the command showed: its string id and its text
  // argument, also kept when no message box can be shown.
  int message_id = 0;
  std::string message_argument;
  // Asked before existing segment files are deleted or overwritten: the
  // caption and the sorted list; 0 goes on, anything else ends the split
  // with that result. Without one the split is canceled.
  std::function<int(const char* caption, const std::vector<std::string>& names)> confirm;
  // The segments written by the last split.
  int segments_written = 0;

 private:
  int show_message(int id, std::string argument = {});
  edit_data_exchange* exchange = nullptr;
  mapped_data* document = nullptr;
};

// ---- Split markers ----
// One marker line of a document.
struct marker_map_entry_s {
  int32_t start_position;  // the field's start in its line
  int32_t start_line;
  int32_t end_position;    // just after the field's end
  int32_t end_line;
  std::string name;
  int32_t flags;  // MARKER_ALTERED, MARKER_DELETED
};
constexpr int32_t MARKER_ALTERED = 0x1;
constexpr int32_t MARKER_DELETED = 0x2;
constexpr int SPLIT_MARKER_NAME_MAX = 256;

// The marker field: "<!-- Field: Split-Segment", "; Name: " and the escaped
// name when it is not empty, " -->".
std::string split_marker_field(std::string_view name);
// The marker in one line: 1 with the field's start and end and its name, 0
// when the line holds none that parses.
int split_marker_parse(std::string_view line, int* start, int* end, std::string* name);
// The markers of a document in order: their number or a read failure.
int marker_build_map(int line_count, const split_line_reader& read, std::vector<marker_map_entry_s>* map);
// The marker the dialog opens on: the last at or before the caret line (the
// first when none is).
int marker_current(const std::vector<marker_map_entry_s>& map, int caret_line);
// The list text of a marker ("(Untitled line %d)" without a name) and the
// position text "%d of %d (line %d)" with " - Deleted" or " - Altered".
std::string marker_list_text(const marker_map_entry_s& marker);
std::string marker_position_text(const std::vector<marker_map_entry_s>& map, int index);
// Gives a marker a new name (a list text beginning "(Untitled line" is
// empty); marks it altered when the name differs.
void marker_commit_name(marker_map_entry_s* marker, std::string_view text);
// Writes renamed and deleted markers back, last first, in one transaction;
// a deleted marker's line goes with it when nothing else is left on it.
int marker_apply_map_changes(edit_data_exchange* exchange, const std::vector<marker_map_entry_s>& map);
