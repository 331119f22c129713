// script_tools: the editing commands of the text view for script source:
// commenting and uncommenting lines with "//", serial numbers written into a
// block selection, and the pieces of the function picker (the seed taken at
// the caret, the order of the function index and the help topics). Each
// command receives the exchange of the edit window and makes its changes as
// one transaction, so each is one undo step.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/win_types.h"

namespace script_tools_messages {
constexpr int NOT_LINEAR = 4100;
constexpr int NOT_BLOCK = 4101;
constexpr int NOT_SINGLE_LINE = 4103;
constexpr int NO_FUNCTION_LIBRARY = 4131;
constexpr int NO_LOOKUP_TABLE = 4132;
constexpr int SELECT_FUNCTION = 4133;
constexpr int LOGIN_TIME_OUT = 4112;
constexpr int BAD_ADDRESS = 4113;
constexpr int BAD_LOGIN = 4114;
constexpr int LOGIN_ERROR = 4115;
constexpr int UPLOAD_ERROR = 4116;
constexpr int FTP_ERROR = 4117;
constexpr int FORMAT_LIST = 4250;
constexpr int ALIGNMENT_LIST = 4260;
// The field readers' syntax refusal, and what it says a target file name must be.
constexpr int FIELD_SYNTAX = 7063;
constexpr char PLAIN_NAME_RULE[] = "a file name without a folder";
}  // namespace script_tools_messages

// The file type of script source, the only one with a function table.
constexpr uint32_t SCRIPT_TOOLS_SCRIPT_TYPE = 26640;

// Alignment indexes of the serial number page.
constexpr int SCRIPT_SERIAL_RIGHT = 0;
constexpr int SCRIPT_SERIAL_CENTER = 1;
constexpr int SCRIPT_SERIAL_LEFT = 2;

// One entry of the function index: the sheet row, the name and description.
struct script_function_entry_s {
  int32_t row;
  const char* name;
  const char* description;
};

class data_sheet;
struct upload_control_s;

// The function lookup table's layout: data rows from 5; columns of the
// first- and second-level category names, the function name, its syntax
// and its description.
constexpr int SCRIPT_TABLE_FIRST_ROW = 5;
enum script_table_column : int {
  SCRIPT_COLUMN_CATEGORY = 0,
  SCRIPT_COLUMN_SUB_CATEGORY = 1,
  SCRIPT_COLUMN_FUNCTION = 2,
  SCRIPT_COLUMN_SYNTAX = 3,
  SCRIPT_COLUMN_DESCRIPTION = 4,
};

// The sorted function index with the texts its entries point into.
struct script_function_index {
  std::vector<std::string> names, descriptions;
  std::vector<script_function_entry_s> entries;
};

// The serial number page "ScriptSerialNumber01Dlg".
class script_serial_page : public dialog_page {
 public:
  explicit script_serial_page(int line_span);
  ~script_serial_page() override;
  int load() override;
  int validate() override;

  int line_span;
  char format[64] = "";
  int alignment = SCRIPT_SERIAL_RIGHT;
  int start = 0, end = 0, increment = 1;
};

// What upload and test hands to its caller's stand-ins: the dialog over the
// record, each progress message and each wait of the delay. Unset, the
// dialog, the progress window alone and a real sleep.
struct script_upload_hooks_s {
  std::function<int(const char* document, upload_control_s* record)> query;
  std::function<void(const char*)> show;
  std::function<void(int)> sleep;
};

class script_tools {
 public:
  script_tools() = default;

  // The module handle of the dialogs and messages.
  static HINSTANCE instance();

  int comment_lines(edit_data_exchange* exchange);
  int uncomment_lines(edit_data_exchange* exchange);
  int serially_number(edit_data_exchange* exchange);

  // The seed of the function picker: the selected text or the word at the
  // caret, split into words at case and digit changes. 0 with the seed;
  // a linear selection over more than one line shows 4103 and answers 1
  // (the command then ends with 0).
  static int get_function_seed(edit_data_exchange* exchange, std::string* seed);
  // "GetLastErrorMessage" -> "Get Last Error Message".
  static std::string split_seed_words(const std::string& text);
  // The order of the function index: names ignoring case, a missing name
  // after every other.
  static int insert_function_sort(const script_function_entry_s* a, const script_function_entry_s* b);
  // The help of a function: the topic of `name` in the help index file
  // (name: value lines, "Base", then "Index" and the topics) handed to the
  // host's help_other callback. ERROR_SOFT without an "Index" line or a
  // callback; ERROR_EOD when the function has no topic.
  static int open_function_help(const char* index_file, const char* name);
  // The reading of a help index text: the base before "Index" and the
  // topic of `name` after it. 0 when found; ERROR_SOFT without an "Index"
  // line; ERROR_EOD when the function has no topic.
  static int find_help_topic(const char* text, size_t length, const char* name, std::string* base,
                             std::string* topic);
  // The text open_function_help hands over for a base and a topic.
  static std::string help_topic_address(const std::string& base, const std::string& topic);

  // Inserts a function chosen from the lookup table at the caret. Only
  // script source has a table (4131, ERROR_FUNCTION_NOT_SUPPORTED); a table
  // that does not load gives 4132 with its code.
  int insert_function(edit_data_exchange* exchange);
  // The folder of the lookup table and the help index ("Help/" in the
  // program folder unless set).
  static std::string& help_folder();
  // The lookup table read from the XML sheet and pruned.
  static int load_function_table(const char* file_name, data_sheet* sheet);
  // Removes the rows of functions the script engine does not know (the
  // test `known`, the engine's when null), then sub-categories and
  // categories left empty.
  static int prune_function_table(data_sheet* sheet, int (*known)(const char* name) = nullptr);
  // The index of the rows with a function name, sorted, each name once.
  static int build_function_index(data_sheet* sheet, script_function_index* index);

  // The function dialog's lists. The search: an empty text leaves search
  // mode; "*..." lists every function; one or two characters give search
  // mode with nothing listed; a longer text lists the functions whose name,
  // a tab and description hold each of its first three words, ignoring
  // case. Indexes into the index's entries.
  static std::vector<int> search_functions(const script_function_index& index, const char* text, bool* search_mode);
  // The row holding "Level A", or -1.
  static int find_level_a(const data_sheet* sheet);
  // Sheet rows: the categories after the "Level A" row; the sub-categories
  // of a category row (up to the next category); the functions of a
  // sub-category row (up to the next sub-category or a row without one).
  static std::vector<int> list_categories(const data_sheet* sheet, int level_a_row);
  static std::vector<int> list_sub_categories(const data_sheet* sheet, int category_row);
  static std::vector<int> list_functions(const data_sheet* sheet, int sub_category_row);
  // What Select inserts: the function's name, with its parameters (the
  // syntax from its first '(') when asked, up to 256 characters.
  static std::string function_output(const data_sheet* sheet, int row, bool add_parameters);

  // Uploads the document by FTP or copies it to the target folder, then
  // opens the test address: an untitled document gives 4119 and
  // 0x82100000; the settings are asked for unless they repeat (Shift asks
  // again) and then stored.
  int upload_and_test(edit_data_exchange* exchange);
  // The settings dialog over the record: 0, or its error (ERROR_CANCEL
  // when cancelled).
  static int upload_and_test_query(upload_control_s* record);
  static script_upload_hooks_s& upload_hooks();

  // The upload settings of a document (its full file name): the record
  // cleared and filled from the stored settings (the password from the
  // per-user protection), or stored (the password apart). A stored value
  // that does not read whole leaves the record cleared with the error.
  static int load_settings(const char* document, upload_control_s* record);
  static int save_settings(const char* document, upload_control_s* record);
  // The stored text into the record (hex, then the run-length code): 0, or
  // the error with the record cleared.
  static int decode_settings(const char* text, upload_control_s* record);

  // The test address to the front of the history unless an entry equals
  // it; the oldest of eight drops out. 1 when the history changed.
  static int add_to_history(upload_control_s* record, const char* url);
  // A target file name is a name alone: not empty, without a folder
  // delimiter, not "." or "..", so that nothing lands outside the target
  // folder or server path.
  static bool is_plain_target_name(const char* name);
  // The message of a failed log-in or upload by the code's low 16 bits;
  // 0 for a severe code, which shows nothing.
  static int connect_failure_message(int code);
  static int upload_failure_message(int code);
  // The wait before the test address opens: "Delaying %2.1f" for each
  // 100 ms step, counting down. The milliseconds waited.
  static int run_delay(uint32_t delay, const std::function<void(const char*)>& show,
                       const std::function<void(int)>& sleep);

  // Formats one serial number: the format (one integer conversion) filled
  // with n, padded or cut to width and aligned. ERROR_SYNTAX for a format
  // that does not hold exactly one integer conversion.
  static int format_serial(const char* format, int n, int width, int alignment, std::string* out);

 private:
  int change_lines(edit_data_exchange* exchange, bool comment);
};
