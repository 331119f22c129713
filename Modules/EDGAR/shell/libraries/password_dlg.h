// password_dlg: asks for the library password ("PasswordDlg") or changes it
// ("PasswordChgDlg"). The texts it holds are wiped when it goes.
#pragma once
#include "FrameWork/Support/ui/dialog_page.h"
#include "Modules/EDGAR/shell/libraries/library_control_file.h"

class library;

class password_dlg : public dialog_page {
 public:
  static constexpr int MODE_ENTER = 0;
  static constexpr int MODE_CHANGE = 1;

  password_dlg();
  ~password_dlg() override;
  static password_dlg* make() { return new password_dlg(); }

  int load() override;
  int ok() override;
  int validate() override;

  // Runs the dialog modally: 0 after OK, ERROR_CANCEL, or the dialog's
  // failure.
  int run();

  // The prompt of library::open_for_editing: the enter dialog.
  static int prompt(char* password, int* remember);
  // The change of the library password of an open library: the dialog in
  // change mode over the header's password; OK replaces it and marks the
  // header for rewriting. 0 after OK, else the dialog's result.
  static int change_password(library* lib);

  char password[library_control::PASSWORD_SIZE] = {};
  char current_password[library_control::PASSWORD_SIZE] = {};
  char* caption = nullptr;
  int mode = MODE_ENTER;
  int remember = 0;
};

namespace library_dialogs {

// The module the library dialogs' templates are registered under.
HINSTANCE module();
// Runs one page as a modal dialog of that module (owned by `parent` when
// given): the dialog's result.
int run_modal(dialog_page* page, HWND parent = nullptr);
// The menu resource `name` of that module and its first popup; on failure
// the internal error of `where` (step 1 the menu, 2 its popup) and the
// system's code, with nothing left loaded. The caller destroys `*menu`.
int load_popup(const char* name, const char* where, win::HMENU* menu, win::HMENU* popup);
// Where a button's popup opens: the control's lower left corner.
win::POINT below(HWND page, int id);

}  // namespace library_dialogs
