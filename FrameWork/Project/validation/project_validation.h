// Project validation: the process-wide registry of validators by file type
// (functions of other libraries, Cadrel scripts, or message-only slots for
// types that are not checked), and the runs over a whole project or a list
// of its entries, one file, or one open document, into an information log.
#pragma once
#include <cstdint>

#include "FrameWork/Tools/html/validator_fn.h"

class info_view_log;
class mapped_data;
class progress;

constexpr int VALIDATOR_SLOTS = 128;
constexpr int VALIDATOR_SCRIPT_SIZE = 4096;
constexpr int VALIDATOR_MESSAGE_SIZE = 256;
// validate_file's answer when no validator checks the type.
constexpr int VALIDATE_NO_VALIDATOR = 50;
// A validator script without the function the run asks for.
constexpr int VALIDATE_SCRIPT_NO_FUNCTION = static_cast<int>(0x80100000u);

struct validator_entry_s {
  int32_t file_type;  // 0: a free slot
  validator_fn function;
  char script[VALIDATOR_SCRIPT_SIZE];
  char message[VALIDATOR_MESSAGE_SIZE];
  int32_t message_type;
};

namespace project {

// A function validator, or with a null function a message-only slot; the
// same type and function again replaces the message. 0 or ERROR_OVERFLOW.
int register_validator(int file_type, validator_fn function, const char* message, int message_type);
// A script validator; the same type and script again keeps one slot.
int register_validator(int file_type, const char* script_path);
// A copy of slot `index` (0 to 127): 0, or ERROR_RANGE.
int get_validator(int index, validator_entry_s* out);

// The listed entries (indexes ended by -1; null: the whole project) into
// the log (null: a log of the run's own, shown as a tab and freed).
int validate_files(const int* items, info_view_log* log, progress* report, int private_image_check,
                   uint32_t flags);
// The first slot of the type for one file: its result, or 50.
int validate_file(const char* path, int file_type, info_view_log* log, progress* report);
int validate_file(const char* path, int file_type);
// The first slot of the document's type: 0, a severe result, or
// ERROR_FUNCTION_NOT_SUPPORTED.
int validate_mapped_data(mapped_data* document);
// Runs the script of slot `slot` for a path or, with an empty path, an open
// document; its log is imported into `log` when given.
int validate_file_via_script(int slot, const char* path, mapped_data* document, info_view_log* log,
                             progress* report);

// The application record's callbacks: a file name (its type taken from the
// name), and an open document.
int validate_file_callback(void* path);
int validate_mapped_data_callback(void* document);

// Where an own log goes at the end of a run: the information pane's new
// tab, unless a test puts its own display here (null restores the pane).
using validation_tab_display = int (*)(info_view_log* log, const char* tab_name);
void set_validation_tab_display(validation_tab_display display);
// Shows a log as a tab the way a run's own log is shown.
int display_validation_tab(info_view_log* log, const char* tab_name);
// The 16 x 16 icon of validation tabs (loaded once), or null.
HANDLE validation_icon();

}  // namespace project
