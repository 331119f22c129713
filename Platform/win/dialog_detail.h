// Inside the window layer: what the property sheets share with the dialog
// boxes (creation from a read template, the modal loop, template sizes).
#pragma once
#include "Platform/win/dialog.h"

namespace win::detail {

// Makes a dialog from a read template; `modal` marks it for EndDialog.
HWND create_dialog_from_info(HINSTANCE instance, const dialog_template_info& info, HWND parent, DLGPROC proc,
                             LPARAM param, bool modal);
// Runs the modal loop of a dialog made with `modal` set: disables the owner,
// shows the dialog, ends on EndDialog, its destruction or WM_QUIT, then
// destroys it and answers the end value.
INT_PTR run_modal_dialog(HWND dialog, DWORD style);
// The size in pixels a template's dialog would have (its font's units).
SIZE dialog_template_pixels(const dialog_template_info& info);

}  // namespace win::detail
