// The library's own open and save file dialog, built from the window
// layer's controls: a folder list with its files by the selected filter,
// a name field and the file types. Browse requests run it; tests put a
// stand-in of their own in its place.
#pragma once
#include <cstdint>

#include "Platform/win_types.h"

// Extended errors of a failed dialog (the names the system's file dialog
// uses); a dialog that cannot be made answers the window layer's error.
constexpr uint32_t FNERR_BUFFERTOOSMALL = 0x3003;

// One run of the dialog.
struct file_dialog_s {
  HWND owner;
  const char* filters;            // list form; null: every file
  int32_t filter_index;           // 1-based; in and out
  const char* initial_folder;     // null or empty: the current folder
  const char* title;
  const char* default_extension;  // without the dot; a typed name without one gets it
  char* file;                     // in: the initial name; out: the full path, or for several
  uint32_t file_size;             //   files the folder, NUL, each name, NUL, a second NUL
  bool save;                      // the folder must exist; the file need not
  bool multiple;                  // several files may be chosen
  uint32_t error;                 // out: 0 when the user cancelled, else the failure
  const char* places[4];          // folders offered beside the list, null-ended
};

namespace file_dialog {

// 1 when a file was chosen, else 0 with `error` set.
typedef int (*runner)(file_dialog_s* request);
int run(file_dialog_s* request);
// The dialog the browse requests use: null puts the library's own back.
void set_runner(runner replacement);
runner current_runner();

}  // namespace file_dialog
