// The sender of dialog-item messages: a registered one (tests), else the
// window layer's controls.
#include "Platform/dialog_items.h"

#include <atomic>

#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "Platform/win_error.h"

namespace platform {

namespace {
// Routes a control message to the registered sender if there is one, bypassing the window checks,
// else to the control found on the page.
std::atomic<dialog_item_sender> registered_sender{nullptr};
constexpr uint32_t INVALID_WINDOW_HANDLE = 1400;
}  // namespace

void set_dialog_item_sender(dialog_item_sender sender) { registered_sender.store(sender); }

LRESULT send_dialog_item_message(HWND page, int control_id, uint32_t message, WPARAM wparam, LPARAM lparam) {
  // Loaded once into a local, so a sender removed meanwhile by another thread cannot turn this
  // into a call through null.
  if (dialog_item_sender sender = registered_sender.load()) return sender(page, control_id, message, wparam, lparam);
  if (!win::IsWindow(page)) {
    win_error::set_last(INVALID_WINDOW_HANDLE);
    return CB_ERR;
  }
  HWND item = win::GetDlgItem(page, control_id);
  return item ? win::SendMessageA(item, message, wparam, lparam) : CB_ERR;
}

}  // namespace platform
