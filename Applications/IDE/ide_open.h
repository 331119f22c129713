// How the IDE opens documents: by name (with backup and shortcut checks),
// through the open-file and cloud dialogs, as new files from the seven
// templates, and back from their recovery journals after a crash. Every
// document opens in a text edit window.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/win/win_defs.h"

struct file_browse_s;

namespace ide {

// Messages of the program's string table.
constexpr int MESSAGE_SHORTCUT_TO_SHORTCUT = 24013;
constexpr int MESSAGE_OPEN_STOPPED = 24016;
constexpr int MESSAGE_BACKUP_FILE = 24017;
constexpr int MESSAGE_RECOVER_FAILED = 24035;
constexpr int STRING_OPEN_TITLE = 24102;
constexpr int STRING_OPEN_FILTER = 24103;

// The map flags of a document the IDE opens by name.
constexpr uint64_t OPEN_MAP_FLAGS = 0x0000100000013014ull;
// The selection room of the open-file dialog, in characters.
constexpr uint32_t OPEN_SELECTION_SIZE = 0xFFFFF;

// One row of the File New list.
struct new_file_entry_s {
  int file_type;
  const char* title;
  const char* description;
};
// The seven entries, in their order.
const std::vector<new_file_entry_s>& new_file_entries();

int open_file(const char* name, int type_override, int flag);
int em_open_file(const char* name, int type, int flag);
int em_open_edit_file(const char* name);
int em_open_file_browse(const char* name);
int file_open(const char* name);
int file_open_cloud();
int file_new();
int file_new_popup(win::HMENU menu, const win::POINT* point);

// One document the recovery dialog lists, read from its journal.
struct recovery_entry_s {
  int selected = 1;
  std::string document_name;
  std::string journal_name;
  std::string side_file_name;
  int modified = 0;
  int view_type = 0;
  FILETIME last_save{};
};
// The dialog's rows from the program's recovery list.
std::vector<recovery_entry_s> recovery_entries();
// A row's cells: check, type, status, last save time, file, path.
std::vector<std::string> recovery_row(const recovery_entry_s& entry);
int recover_files();
int recover_entries(std::vector<recovery_entry_s>* entries);
int delete_recovery_files();

// Seams for the dialogs, so that a test can answer them: null restores
// the real dialog.
using open_dialog_runner = int (*)(file_browse_s* request);
void set_open_dialog(open_dialog_runner runner);
// The recovery page: 1 after "Recover" with the rows' selection applied,
// 2 after "Ignore", or the dialog's failure.
using recovery_dialog_runner = int (*)(std::vector<recovery_entry_s>* entries);
void set_recovery_dialog(recovery_dialog_runner runner);

}  // namespace ide
