// file_tools: the file commands of the text edit window. This part holds
// the split of a saved document into numbered segment files and their
// reassembly into the master. The view builds one object on its stack for
// each command and destroys it afterwards.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/win_types.h"

class edit_data_exchange;
class mapped_data;
class progress;
struct edit_area_s;

namespace file_tools_messages {
constexpr int SPLIT_UNTITLED = 7130;
constexpr int SPLIT_NO_SEGMENTS = 7131;
constexpr int SPLIT_WRITTEN = 7132;
constexpr int SPLIT_MODIFIED = 7133;
constexpr int SPLIT_SECTIONS_HTML_ONLY = 7134;
constexpr int SPLIT_HAS_INCLUDES = 7135;
constexpr int ASSEMBLE_UNTITLED = 7136;
constexpr int ASSEMBLE_ERRORS = 7137;
constexpr int ASSEMBLE_NO_SEGMENTS = 7138;
constexpr int ASSEMBLE_MODIFIED = 7139;
constexpr int DELETE_UNTITLED = 7141;
constexpr int DELETE_UNAVAILABLE = 7142;
constexpr int DELETE_NO_SEGMENTS = 7143;
constexpr int SPLIT_SEGMENT_NOT_WRITTEN = 7144;
constexpr int MARKERS_NONE = 7151;
constexpr int MARKER_SELECTION = 7152;
constexpr int MARKER_PLAIN_TEXT_NOTE = 7153;
constexpr int MARKER_BAD_POSITION = 7154;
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

// ---- Sections of financial reports (HTML) ----
// Section class of one outline entry: 0 none, 1 the financial statements
// begin, 2 a note, 3 the section after the notes. kind is the entry's type
// (3 heading, 10 financial table), words its word count, text its text in
// Windows-1252 (null for none).
int split_section_class(uint32_t kind, int words, const char* text);
// One outline entry as the section walk sees it.
struct split_outline_entry_s {
  uint32_t kind;
  int32_t words;
  const char* text;
  int32_t start_line;
  // Where a boundary there begins in its line: 0 when only blanks come
  // before the entry, else the entry's own start (a document of few long
  // lines is cut inside them).
  int32_t start_position = 0;
};
// The section map over outline entries: boundaries at the first class 1,
// each following class 2 and a class 3 after them; the last segment ends
// with the document, so that no text is left outside the segments.
void split_section_map(const std::vector<split_outline_entry_s>& entries, int line_count,
                       std::vector<split_segment_s>* map);
// The section map of an HTML document by its outline; has_includes (may be
// null) tells whether the outline met an Include-Text field.
int split_map_sections(edit_data_exchange* exchange, std::vector<split_segment_s>* map, int* has_includes);

// An open block at a position: innermost first, as the HTML scanner's
// context stack gives them (only paragraph and block entries).
struct div_block_s {
  int32_t start_position, start_line, end_position, end_line;
  uint32_t element;
  uint32_t flags;
};
constexpr int SPLIT_BLOCK_LIMIT = 30;
// The area from the document start to the end of the BODY start tag, and
// from the start of the BODY end tag to the end: 0, or the parser's
// negative result when there is no BODY end tag.
int split_html_container(mapped_data* document, edit_area_s* head, edit_area_s* tail);
// The open blocks at a position: their number, or ERROR_OVERFLOW beyond 30.
int split_open_blocks(mapped_data* document, int position, int line, div_block_s* blocks);
// Moves boundaries that would cut a block opened inside a segment back to
// that block's start tag, from segment first on.
int split_fix_nesting(mapped_data* document, std::vector<split_segment_s>* map, int first);
// The text of an area, lines joined by CR LF; an end line equal to the line
// count means the end of the last line.
int split_read_area(mapped_data* document, int start_position, int start_line, int end_position, int end_line,
                    std::string* text);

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

// The status column of a segment row: "OK", "In Use" (a sharing
// violation), or "Error %d" with the low 16 bits of the status; then a tab.
std::string split_status_text(int status);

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
  // The assembly of a master of the include-based split: its Include-Text
  // fields are refreshed from the segment files and dissolved, their
  // contents kept. Mode 1 leaves the transaction open and the save to the
  // caller and answers whether to save. Other masters go to assemble_files.
  int assemble_files_include(edit_data_exchange* exchange, const char* parameters, int mode);
  // 1 when an Include-Text field comes before the master's first body
  // element, 0 when not, or a severe parser failure.
  int assemble_files_check_includes(edit_data_exchange* exchange);
  // Moves the segment files of the exchange's document to the Trash after
  // `confirm` ("Delete Split Segment Files") has seen their status rows.
  int split_delete_files(edit_data_exchange* exchange);
  // Puts a split marker on its own line before the block at the caret (the
  // caret's line in a document that is not HTML). Its name comes from the
  // Insert Split Marker dialog, or with "NoQuery" from the "Name"
  // parameter. 7152 with a selection, 7154 where no block starts; 7153
  // once per process for plain text.
  int split_marker_insert(edit_data_exchange* exchange, const char* parameters);
  // The Split Segment Markers dialog over the document's markers; on OK
  // the renamed and deleted ones are written back in one transaction.
  // 7151 and ERROR_CANCEL when there are none.
  int split_marker_properties(edit_data_exchange* exchange);
  // 1 when the document has a marker line, 0 when not, or a read failure.
  static int has_split_markers(edit_data_exchange* exchange);
  // The include-based split of an HTML document: each segment becomes a
  // whole HTML file (the master's head and tail around it) and the master
  // holds Include-Text fields in their place, in a transaction left open
  // for the caller. Other documents are split by split_file.
  int split_file_include(edit_data_exchange* exchange, int mode, int count, int overwrite, const char* head_insert,
                         int update_fields, int allow_modified);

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
  // The progress display of the commands; without one a command opens a
  // progress window of its own (options 257).
  progress* progress_display = nullptr;

 private:
  int show_message(int id, std::string argument = {});
  // 0 for a master saved under a name and unmodified since, else its
  // message shown and ERROR_CANCEL.
  int assemble_master_ready(mapped_data* master);
  // Opens the command's progress: caption, phases and first message.
  void progress_open(const char* caption, int phases, const char* message);
  void progress_phase(const char* message);
  void progress_update(int percent);
  void progress_close();
  // Refusals of a split: 7130 or 7133 shown and ERROR_CANCEL, else 0. A
  // cloud file's address is taken only when allow_cloud is set.
  int split_refusal(edit_data_exchange* given, int allow_modified, int allow_cloud);
  // Resolves the options and builds the map of the exchange's document.
  int split_prepare(edit_data_exchange* given, int mode, int count, int overwrite, std::vector<split_segment_s>* map,
                    int* has_includes);
  // Lists old segments and their backups, asks and recycles them.
  int split_delete_old(const char* name);
  std::unique_ptr<progress> own_progress;
  progress* active_progress = nullptr;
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
