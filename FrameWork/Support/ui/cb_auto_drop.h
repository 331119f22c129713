// An auto-completing drop list for a combo box: while the user types into
// the combo box's edit part, the candidates that begin with the text are
// listed in a select box (a "data_control" window) under it, and choosing
// one copies it into the combo box and tells the dialog (code 100).
#pragma once
#include <cstdint>
#include <vector>

#include "Platform/win_types.h"

class cb_auto_drop {
 public:
  // The dialog's notification code for an entry chosen from the list.
  static constexpr int CODE_CHOSEN = 100;
  // The select box's notification of a changed selection.
  static constexpr int CODE_SELECTION_CHANGED = 35;

  cb_auto_drop() = default;
  ~cb_auto_drop() = default;
  cb_auto_drop(const cb_auto_drop&) = delete;
  cb_auto_drop& operator=(const cb_auto_drop&) = delete;

  int setup_control(HWND dialog, int id);
  // Candidates: pointers only; the texts stay the caller's and must live
  // until the next list_start or the object's end.
  int list_start(int count);
  int list_add(const char* text);
  // Every WM_COMMAND notification of the dialog: 1 when it was the object's.
  int control_action(int id, int code, HWND from);
  int create_select_box();
  int select_box_show();
  int select_box_hide();
  int parent_dialog_moved();
  int is_in_error_state() const { return (flags & FLAG_ERROR) ? 1 : 0; }

  HWND dialog = nullptr;
  int control_id = -1;
  HWND combo_window = nullptr;
  uint32_t flags = 0;
  HWND select_box = nullptr;
  std::vector<const char*> candidates;

  static constexpr uint32_t FLAG_ERROR = 0x1;
  static constexpr uint32_t FLAG_SHOWN = 0x10;

 private:
  int place_under_combo();
  int list_matches();
  int take_choice();
};
