// Window messages: sending and posting with the private-message answer
// convention (0x20000000 ORed with the result when handled), key-downs
// translated to menu function commands, and key states and typing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

class edit_data_exchange;
class wfc;

// One window message as handed to the operations of wfc; the packet forms
// of send take it too (to a window given apart). `context` is free for the
// window procedure; `flags` bit 0x1 marks a wParam, 0x2 an lParam that is
// not a 32-bit value.
struct wm_packet_s {
  HWND hwnd;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
  void* context;
  uint32_t wparam32;
  uint32_t lparam32;
  uint32_t flags;
};

// The window layer's own message numbers, so that both names are one.
using win::WM_CHAR;
using win::WM_COMMAND;
using win::WM_KEYDOWN;
using win::WM_KEYUP;
using win::WM_SYSKEYDOWN;
constexpr UINT WM_UNICHAR = 0x0109;

// Private messages of the system.
constexpr UINT WM_PRIVATE_CLASS_QUERY = 0x910;
constexpr UINT WM_PRIVATE_WFC_QUERY = 0x914;
constexpr UINT WM_PRIVATE_SET_CARET_POSITION = 0x984;
constexpr UINT WM_PRIVATE_GET_EDIT_EXCHANGE = 0x98A;
// A view takes its map class (text, page, information pane) and the
// handle of the container it sits in.
constexpr UINT WM_SET_MAP_CLASS = 2310;
constexpr UINT WM_SET_VIEW_CONTAINER_HANDLE = 2334;
// Sent to the frame window during long work (a transfer, a script): it
// dispatches the messages that are waiting.
constexpr UINT WM_YIELD_FOR_MESSAGES = 0x0A0A;

// The mark of a handled private message.
constexpr uint32_t MESSAGE_HANDLED = 0x20000000;

namespace message {

LRESULT send(HWND window, UINT message);
LRESULT send(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT send(HWND window, UINT message, int wparam, int lparam);
LRESULT send(HWND window, const wm_packet_s& packet);
LRESULT send_w(HWND window, UINT message);
LRESULT send_w(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT send_w(HWND window, UINT message, int wparam, int lparam);
LRESULT send_w(HWND window, const wm_packet_s& packet);

// The answer by the handled-answer convention: negative unchanged, top byte
// 0x20 gives the low 24 bits, anything else ERROR_SOFT (nobody handled it).
int handled_answer(LRESULT answer);

int send_safe(HWND window, UINT message, const void* wparam, LPARAM lparam);
int send_safe(HWND window, UINT message, int wparam, int lparam);
int send_safe(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
int send_safe(HWND window, const wm_packet_s& packet);

LRESULT send_control(HWND dialog, int control_id, UINT message);
LRESULT send_control(HWND dialog, int control_id, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT send_control(HWND dialog, int control_id, UINT message, int wparam, int lparam);
LRESULT send_control(HWND dialog, int control_id, UINT message, const void* wparam, int lparam);
int send_control_safe(HWND dialog, int control_id, UINT message, const void* wparam, LPARAM lparam);
int send_control_safe(HWND dialog, int control_id, UINT message, WPARAM wparam, LPARAM lparam);

// 0, or the system's last error ORed with ERROR_WINDOWS_API.
int post(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The window's object pointer (0x910), null when unhandled.
void* get_window_class(HWND window);
void* get_vic_class(HWND window);
wfc* get_wfc_class(HWND window);

int edit_set_caret_position(HWND window, int column, int line, int wparam);
// What an edit window answers to 0x98A (under the handled mark) once it
// filled the exchange: the exchange's size stamp.
constexpr uint32_t EDIT_EXCHANGE_ANSWER = 0xA38;
int edit_get_edx(HWND window, edit_data_exchange* exchange);

}  // namespace message

// Key-downs with Ctrl, Alt or Shift, and the function keys, as menu
// function commands sent to the served window.
class key_translate {
 public:
  key_translate() = default;

  // 0 when a command was sent, ERROR_EOD otherwise.
  int process_message(UINT message, WPARAM wparam, LPARAM lparam);

  // The function id of a key with the modifiers given, or 0 for none.
  static int function_id(int virtual_key, bool control, bool shift, bool alt);
  // The menu function definition name of an id ("F5_KEY"), or "".
  static std::string function_name(int id);

  HWND window = nullptr;
};

namespace keyboard {

using win::VK_CONTROL;
using win::VK_MENU;
using win::VK_SHIFT;

// One synthesised keyboard input.
struct key_input {
  uint8_t virtual_key;
  bool up;
};

int is_key_pressed(int virtual_key);
// The inputs that type `text` on a US English layout: 0, or the index of
// the first character without a key ORed with ERROR_SOFT.
int keyboard_string_inputs(const char* text, std::vector<key_input>* inputs);
// Types into the focused window of this thread through the window layer;
// with no window focused a text with keys answers
// ERROR_FUNCTION_NOT_SUPPORTED, an empty one 0.
int post_keyboard_string(const char* text);

}  // namespace keyboard
