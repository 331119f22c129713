// Messages to the controls of a dialog page, as SendDlgItemMessageA sends
// them: through a registered sender (tests), else to the window layer's
// control; a page that is no window fails with CB_ERR and error 1400.
#pragma once
#include <cstdint>

#include "Platform/win_types.h"

constexpr uint32_t CB_ADDSTRING = 0x0143;
constexpr LRESULT CB_ERR = -1;
constexpr LRESULT CB_ERRSPACE = -2;

namespace platform {

typedef LRESULT (*dialog_item_sender)(HWND page, int control_id, uint32_t message, WPARAM wparam,
                                      LPARAM lparam);

// Registers the windowed layer's sender (null removes it).
void set_dialog_item_sender(dialog_item_sender sender);
LRESULT send_dialog_item_message(HWND page, int control_id, uint32_t message, WPARAM wparam, LPARAM lparam);

}  // namespace platform
