// The file history's user-facing tools: opening an entry from the menu or
// the "File Open History" dialog, the dialog's filters by date, type, text
// and folder, and the history as an HTML table for scripts.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/win_types.h"

class xStringPool;

namespace history_messages {
constexpr int REMOVE_FROM_HISTORY = 7110;
constexpr int DATES_OVERLAP = 7201;
constexpr int TYPE_NOT_WILD = 7221;
constexpr int RANGE_FIRST = 7550;  // "Specify" ... "Clear/Any"
}  // namespace history_messages

// Rows of the date filter's "Range" list.
enum fh_range : int {
  FH_RANGE_SPECIFY = 0,
  FH_RANGE_TODAY,
  FH_RANGE_YESTERDAY,
  FH_RANGE_THIS_WEEK,
  FH_RANGE_LAST_WEEK,
  FH_RANGE_THIS_MONTH,
  FH_RANGE_LAST_MONTH,
  FH_RANGE_THIS_YEAR,
  FH_RANGE_LAST_YEAR,
  FH_RANGE_CLEAR,
};

constexpr int FH_FIRST_MENU_ID = 9001;
constexpr int FH_LAST_MENU_ID = 9011;
constexpr int FH_PATH_SIZE = 4096;

// The filters of the history dialog, kept for the rest of the run.
struct fh_filters_s {
  std::string before;    // ISO date: entries opened after it are left out
  std::string after;     // ISO date: entries opened before it are left out
  std::string types;     // wildcard list the path must match
  std::string contains;  // text the path must hold (any case)
  std::string folder;    // prefix of the entry's folder (any case)
  int32_t range_choice = 0;
  uint16_t sort_state[2] = {};
};

// One history entry as the tools read it.
struct fh_item_s {
  std::string time_stamp;  // "YYYYMMDDhhmmss"
  std::string path;        // a file or a URL
};

fh_filters_s& fh_filters();
void fh_clear_filters(fh_filters_s* filters);

// The ISO date ("2024-03-15") of an entry's stamp; empty when it does not
// parse.
std::string fh_iso_date(const std::string& time_stamp);
// Whether an entry passes every filter that is set.
bool fh_entry_passes(const fh_item_s& item, const fh_filters_s& filters);
// 1 when the path has a URI scheme ("http:", "file:"; not a drive letter).
int fh_is_url(const std::string& path);
// The dialog's row: 0xA0 and the URL, or a space and the folder; then the
// name, the extension and the last-open time, joined by tabs.
std::string fh_row_text(const fh_item_s& item);
// "Filters: before ..., after ..., type '...', contains '...', path '...'"
// for the filters set; empty without any.
std::string fh_filter_summary(const fh_filters_s& filters);
// The (before, after) pair of a range row from today's date; "Specify" and
// "Clear/Any" clear both.
void fh_range_dates(int choice, const SYSTEMTIME& today, std::string* before, std::string* after);
// The type page's text as a filter: "" clears it (empty or "(..." input),
// "htm" gives "*.htm" and ".txt" "*.txt". 0, or 7221 when the result is not
// a wildcard text.
int fh_type_filter_text(const std::string& input, std::string* filter);
// The date page's check: 0 with the dates stored, or 7201 when before
// sorts before after.
int fh_store_dates(const std::string& before, const std::string& after, int choice, fh_filters_s* filters);
// The state shown beside a chosen local path: "(OK)", or
// "(Not Available %d)" with the Windows error.
std::string fh_path_state(const std::string& path);
// The type page's list: the fixed choices on top (edgar adds "*.pqp" and
// "*.xfr"), the separator, then "*." with each distinct extension.
std::vector<std::string> fh_type_choices(const std::vector<fh_item_s>& items, bool edgar);
// The folder page's list: every distinct folder of the history.
std::vector<std::string> fh_folder_choices(const std::vector<fh_item_s>& items);

// The history as an HTML table (parameters "Columns", "Size", "Mask",
// "Class") appended to the pool, for the items and the time now: 0, or
// the failure.
int fh_history_as_html(const std::vector<fh_item_s>& items, const char* parameters, const SYSTEMTIME& now,
                       xStringPool* pool);
// The same over the file library's history: its failure (an empty history
// too), else 0.
int get_file_history_as_html(xStringPool* pool, const char* parameters);
// The cell of a last-open time by its distance from now.
std::string fh_time_cell(const std::string& time_stamp, const SYSTEMTIME& now);

// The entries of the file library's history in their order.
std::vector<fh_item_s> fh_history_items();

// Opening: the frame's open-file function and the answers of message 7110
// come through these seams, so that a caller without the IDE can give them.
using fh_open_file = int (*)(const char* path, int file_type, int reserved);
// Menu function 9001 to 9011: the history entry behind the id.
int open_file_from_history_list(int id);
// Opens a chosen path as the history dialog does after OK.
int fh_open_chosen(const char* path, fh_open_file open);
// The dialog: a cancel returns its result; the chosen path is opened.
int open_history(const char* template_name);
// Runs the dialog and gives its chosen path: 0, or the dialog's result.
using fh_dialog_runner = int (*)(const char* template_name, std::string* chosen);
void fh_set_dialog_runner(fh_dialog_runner runner);
// The filter pages by their tool functions: 0 when confirmed (the filter
// is set), or the page's result.
constexpr int FH_FILTER_DATE = 11222;
constexpr int FH_FILTER_TYPE = 11223;
constexpr int FH_FILTER_TEXT = 11224;
constexpr int FH_FILTER_PATH = 11225;
int fh_filter_page(int function);
// The "FileHistory01Dlg" page itself, run when no other runner is set.
fh_dialog_runner fh_default_dialog_runner();
