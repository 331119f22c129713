// Find in Files: searches a text in every listed file of a folder, a folder
// tree or the open project and logs each match, highlighted, for the
// information pane's "Find in Files" tab or for a calling script.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class folder;
class log;
class progress;

namespace find_in_files_messages {
constexpr int PROJECT_NOT_OPEN = 7181;
constexpr int FOLDER_NOT_QUALIFIED = 7182;
constexpr int NO_FILES_OF_TYPE = 7191;
constexpr int NO_MATCHES = 7192;
constexpr int MATCHES = 7193;
constexpr int CANCELED = 7194;
constexpr int CANCELED_WITH_MATCHES = 7195;
constexpr int LOOK_WHERE_FIRST = 7300;  // "Project", "Folder", "Folder and Subfolders"
constexpr int TYPES_FIRST = 7310;       // "*.txt" ... "*.*"
constexpr int TYPES_COUNT = 5;
}  // namespace find_in_files_messages

// Where a request searches.
constexpr int FIF_PROJECT = 0;
constexpr int FIF_FOLDER = 1;
constexpr int FIF_FOLDERS = 2;

// Results of find_in_files beside 0 and the searches' own codes.
constexpr int FIF_NO_FILES = static_cast<int>(0x82100000u);
constexpr int FIF_BAD_LOOK_WHERE = static_cast<int>(0x87000001u);
constexpr int FIF_NO_FOLDER = static_cast<int>(0x87000003u);

constexpr int FIF_TEXT_SIZE = 1024;
constexpr int FIF_FOLDER_SIZE = 4096;
constexpr int FIF_TYPES_SIZE = 256;
constexpr int FIF_MATCH_LIMIT = 0xFFFFF;
constexpr int FIF_HISTORY_LIMIT = 100;
constexpr int FIF_FOLDER_HISTORY_LIMIT = 10;
// Log lines are cut to these lengths.
constexpr int FIF_TEXT_LINE_CUT = 512;
constexpr int FIF_HTML_LINE_CUT = 256;
// The marks put around a match while its log line is built.
constexpr char FIF_MARK_START = 0x18;
constexpr char FIF_MARK_END = 0x19;

// One search request.
struct fif_control_s {
  const char* text;
  int32_t whole_words;
  int32_t match_case;
  int32_t word_spaces;
  int32_t code_as_text;
  int32_t where;
  char folder[FIF_FOLDER_SIZE];
  char types[FIF_TYPES_SIZE];
  int32_t include_hidden;
  int32_t include_system;
  ::progress* progress;
  uint64_t done;
  uint64_t total;
};

// The command: parameters from the function-parameter text, or the dialog
// on the process-wide request. 0 after a search, with or without matches.
int find_in_files();
// The open project's files whose names match types ("" and "*.*" take all)
// into list, relative to the project's folder: 0, ERROR_EOD without a
// project, or a list failure.
int load_project_files(folder* list, const char* types);
// One file: the matches found (at most FIF_MATCH_LIMIT) or a negative code.
// HTML files are searched as a reader sees them (tags left out, entities
// decoded), every other file as plain text.
int find_in_file_html(const char* path, fif_control_s* request, class log* target);
int find_in_file_text(const char* path, fif_control_s* request, class log* target);
// The piece a file the text search reads in its bytes is read in, so that
// the piece stays in the core's cache while it is searched (0: the usual
// FIF_READ_PIECE). Small pieces put every piece edge of a file in reach.
constexpr size_t FIF_READ_PIECE = size_t{128} << 10;
void fif_set_read_piece(size_t bytes);

// The log text of a match in its line: the start mark at start, the end
// mark at end when the match ends on the line (end -1 otherwise), the line
// cut to cut characters, "&", "<" and ">" escaped and the marks turned into
// the highlighting tags.
std::string fif_match_line(std::string_view line, int start, int end, int cut);
// The same text added to *out, for callers that put a message together.
void fif_append_match_line(std::string* out, std::string_view line, int start, int end, int cut);
// The options text of the log's header ("Whole Words Only, ..." with its
// trailing ", ") and its trimmed form for "RequestedOptions".
std::string fif_options_text(const fif_control_s& request);
std::string fif_requested_options(const fif_control_s& request);

// The process-wide request the dialog edits; its first use sets the folder
// search without options.
fif_control_s& fif_dialog_request();
// The search history, newest first (at most FIF_HISTORY_LIMIT texts).
std::vector<std::string>& fif_search_history();
// A confirmed search text: an exact entry trades places with the newest,
// any other text becomes the newest and the 100th entry is dropped.
void fif_add_search_text(const std::string& text);
// The folder list of the settings keys "Folder History %02d" (1 to 10,
// ending at the first empty one) and its write-back with a confirmed folder
// put on top when it is not listed yet; "Last Filter" holds the types.
std::vector<std::string> fif_read_folder_history(const char* profile);
int fif_write_folder_history(const char* profile, std::vector<std::string> folders, const std::string& folder,
                             const std::string& types);
std::string fif_read_last_filter(const char* profile);

// The dialog's check of a request (the text, the folder or the project and
// the types): 0, or the message that keeps the dialog open, with the
// control it returns to in control.
int fif_validate_request(const fif_control_s& request, int* message, int* control);

// Runs the "FindInFiles01Dlg" page on a request: 0 when confirmed, or the
// dialog's result. Tests and callers with a dialog of their own set one.
using fif_dialog_runner = int (*)(fif_control_s* request);
void fif_set_dialog_runner(fif_dialog_runner runner);
// The "FindInFiles01Dlg" page itself, run when no other runner is set.
fif_dialog_runner fif_default_dialog_runner();
