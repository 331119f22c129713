// Three file commands of the IDE: the File New list of document types, the
// Open popup menu (the open commands and the file history) and Open URL,
// which checks that an address can be read and detects its file type.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

struct dll_control_s;

namespace open_messages {
constexpr int NO_SELECTION = 7001;
constexpr int DEFAULT_SET = 7002;
constexpr int URL_FAILED = 7120;
}  // namespace open_messages

constexpr int NEW_FILE_LIST_LIMIT = 127;
constexpr uint32_t NEW_FILE_FALLBACK_TYPE = 6162;

// One row of the File New list; a row with type 0 ends the list.
struct new_file_list_s {
  uint32_t type;
  HICON small_icon;
  HICON large_icon;
  const char* name;
  const char* description;
};

// The texts File New fills in for rows that leave them empty; they live as
// long as the list's completion.
struct new_file_texts_s {
  std::vector<std::string> names;
  std::vector<std::string> descriptions;
};

// Step 2 of File New: empty names, descriptions and icons filled from the
// rows' types. The number of rows.
int new_file_complete(new_file_list_s* list, new_file_texts_s* texts);
// The grid text of row n (from 0): 0x01 "I%d" 0x01 and the name.
std::string new_file_row_text(const new_file_list_s& row, int n);
// The chosen row, or a negative code. A remembered default is returned at
// once unless Shift is held; otherwise the dialog runs on the completed list.
int new_file(new_file_list_s* list);
// The remembered default: 0 for none, else the row plus 1.
int& new_file_default();
// The dialog: the chosen row and the default box, or the dialog's result.
struct new_file_choice_s {
  int row = -1;
  int set_default = 0;
};
using new_file_runner = int (*)(new_file_list_s* list, int rows, new_file_choice_s* choice);
void new_file_set_dialog_runner(new_file_runner runner);
// The "FileNew01Dlg" page itself, run when no other runner is set.
new_file_runner new_file_default_dialog_runner();
// Whether Shift is held; the window layer's key state unless a test says.
void new_file_set_shift_query(bool (*query)());

// One item of the Open popup: its function, its text; a separator has an
// empty function.
struct open_popup_item_s {
  std::string function;
  std::string text;
};
// The items the record allows, each kept only when its function exists
// (and, for "FILE_OPEN_QSS", is enabled), with the separator before the
// first of the last four that is added.
std::vector<open_popup_item_s> open_popup_items(const dll_control_s& record, int cloud_browse_mode,
                                                const std::function<bool(const char*)>& exists,
                                                const std::function<bool(const char*)>& enabled);
// The popup: with a menu, its first submenu gets the history entries;
// without one the menu is built, shown at the point and destroyed.
int open_popup(win::HMENU menu, int x, int y);

// Open URL's address: unchanged with a URI scheme or a root, else
// "http://" in front.
std::string open_url_address(const std::string& typed);
// What the Open URL dialog keeps: the address and its detected type.
struct open_url_state_s {
  std::string url;
  uint32_t url_file_type = 0;
  int message_id = 0;            // 7120 after a failed check
  std::string message_argument;  // its error text
};
// The dialog's check of a typed address: 0 with the address and its type
// kept, or the open failure (message 7120 shown; the dialog stays open).
int open_url_check(const std::string& typed, open_url_state_s* state);
// The command: the dialog, then the frame's open-file function with the
// address and its type. A cancel returns the dialog's result.
int open_url(const char* template_name);
// Runs the Open URL dialog over the state (its validate calls
// open_url_check): 0 when confirmed, or the dialog's result.
using open_url_runner = int (*)(const char* template_name, const std::vector<std::string>& history,
                                open_url_state_s* state);
void open_url_set_dialog_runner(open_url_runner runner);
// The "OpenURL01Dlg" page itself, run when no other runner is set.
open_url_runner open_url_default_dialog_runner();
// The history entries that are URLs, in history order.
std::vector<std::string> open_url_history();
