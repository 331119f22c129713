// Window messages over the in-process message bus that stands for the window
// system, key translation to menu function commands, and keyboard typing.
#include "FrameWork/Support/core/window_message.h"

#include <cstdio>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message_detail.h"
#include "Platform/dialog_items.h"
#include "Platform/key_state.h"
#include "Platform/message_bus.h"
#include "Platform/win/input.h"

namespace {

constexpr int WINDOWS_INVALID_WINDOW_HANDLE = 1400;
constexpr WPARAM COMMAND_FROM_KEY = 0x13000000;

WPARAM as_wparam(const void* pointer) { return static_cast<WPARAM>(reinterpret_cast<uintptr_t>(pointer)); }

}  // namespace

namespace message {

LRESULT send(HWND window, UINT msg) { return platform::send_message(window, msg, 0, 0); }
LRESULT send(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  return platform::send_message(window, msg, wparam, lparam);
}
LRESULT send(HWND window, UINT msg, int wparam, int lparam) {
  return platform::send_message(window, msg, static_cast<WPARAM>(static_cast<int64_t>(wparam)), lparam);
}
LRESULT send(HWND window, const wm_packet_s& packet) {
  return platform::send_message(window, packet.message, packet.wparam, packet.lparam);
}
// The bus carries no text encoding of its own: wide and 8-bit senders are one.
LRESULT send_w(HWND window, UINT msg) { return send(window, msg); }
LRESULT send_w(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) { return send(window, msg, wparam, lparam); }
LRESULT send_w(HWND window, UINT msg, int wparam, int lparam) { return send(window, msg, wparam, lparam); }
LRESULT send_w(HWND window, const wm_packet_s& packet) { return send(window, packet); }

int handled_answer(LRESULT answer) {
  const int32_t low = static_cast<int32_t>(static_cast<uint32_t>(answer));
  if (low < 0) return low;
  if ((static_cast<uint32_t>(low) >> 24) == (MESSAGE_HANDLED >> 24)) return low & 0x00FFFFFF;
  return ERROR_SOFT;
}

int send_safe(HWND window, UINT msg, const void* wparam, LPARAM lparam) {
  return handled_answer(send(window, msg, as_wparam(wparam), lparam));
}
int send_safe(HWND window, UINT msg, int wparam, int lparam) { return handled_answer(send(window, msg, wparam, lparam)); }
int send_safe(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  return handled_answer(send(window, msg, wparam, lparam));
}
int send_safe(HWND window, const wm_packet_s& packet) { return handled_answer(send(window, packet)); }

LRESULT send_control(HWND dialog, int control_id, UINT msg) {
  return platform::send_dialog_item_message(dialog, control_id, msg, 0, 0);
}
LRESULT send_control(HWND dialog, int control_id, UINT msg, WPARAM wparam, LPARAM lparam) {
  return platform::send_dialog_item_message(dialog, control_id, msg, wparam, lparam);
}
LRESULT send_control(HWND dialog, int control_id, UINT msg, int wparam, int lparam) {
  return platform::send_dialog_item_message(dialog, control_id, msg, static_cast<WPARAM>(static_cast<int64_t>(wparam)),
                                            lparam);
}
LRESULT send_control(HWND dialog, int control_id, UINT msg, const void* wparam, int lparam) {
  return platform::send_dialog_item_message(dialog, control_id, msg, as_wparam(wparam), lparam);
}
int send_control_safe(HWND dialog, int control_id, UINT msg, const void* wparam, LPARAM lparam) {
  return handled_answer(send_control(dialog, control_id, msg, as_wparam(wparam), lparam));
}
int send_control_safe(HWND dialog, int control_id, UINT msg, WPARAM wparam, LPARAM lparam) {
  return handled_answer(send_control(dialog, control_id, msg, wparam, lparam));
}

int post(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (platform::post_message(window, msg, wparam, lparam)) return 0;
  return ERROR_WINDOWS_API | WINDOWS_INVALID_WINDOW_HANDLE;
}

void* get_window_class(HWND window) {
  return reinterpret_cast<void*>(static_cast<uintptr_t>(send(window, WM_PRIVATE_CLASS_QUERY)));
}
void* get_vic_class(HWND window) { return get_window_class(window); }
wfc* get_wfc_class(HWND window) {
  return reinterpret_cast<wfc*>(static_cast<uintptr_t>(send(window, WM_PRIVATE_WFC_QUERY)));
}

int edit_set_caret_position(HWND window, int column, int line, int wparam) {
  int32_t block[6] = {column, line, 0, 0, 0, 0};
  return send_safe(window, WM_PRIVATE_SET_CARET_POSITION, static_cast<WPARAM>(static_cast<int64_t>(wparam)),
                   static_cast<LPARAM>(reinterpret_cast<intptr_t>(block)));
}

int edit_get_edx(HWND window, edit_data_exchange* exchange) {
  LRESULT answer = send(window, WM_PRIVATE_GET_EDIT_EXCHANGE, WPARAM(0),
                        static_cast<LPARAM>(reinterpret_cast<intptr_t>(exchange)));
  int result = handled_answer(answer);
  if (result < 0) return result;
  if (static_cast<uint32_t>(result) != message::EDIT_EXCHANGE_ANSWER) return ERROR_SOFT + 1;
  // The exchange's own class check belongs to the document model; a filled
  // exchange is at least not null.
  return exchange ? 0 : ERROR_SOFT + 2;
}

}  // namespace message

// ---- Key translation ----

namespace {

bool matches(message_detail::modifier wanted, bool down) {
  return wanted == message_detail::ANY || (wanted == message_detail::DOWN) == down;
}

}  // namespace

int key_translate::function_id(int virtual_key, bool control, bool shift, bool alt) {
  for (int i = 0; i < message_detail::key_row_count; ++i) {
    const message_detail::key_row& row = message_detail::key_rows[i];
    if (virtual_key < row.first_key || virtual_key > row.last_key) continue;
    if (matches(row.control, control) && matches(row.shift, shift) && matches(row.alt, alt))
      return row.base + virtual_key;
  }
  return 0;
}

std::string key_translate::function_name(int id) {
  for (int i = 0; i < message_detail::key_row_count; ++i) {
    const message_detail::key_row& row = message_detail::key_rows[i];
    int key = id - row.base;
    if (key < row.first_key || key > row.last_key) continue;
    if (row.name) return row.name;
    char name[40];
    if (key >= 112)
      std::snprintf(name, sizeof name, "F%d_KEY%s", key - 111, row.suffix);
    else
      std::snprintf(name, sizeof name, "%c_KEY%s", key, row.suffix);
    return name;
  }
  return "";
}

int key_translate::process_message(UINT msg, WPARAM wparam, LPARAM) {
  // Step 1.
  if (msg != WM_KEYDOWN && msg != WM_SYSKEYDOWN) return ERROR_EOD;
  // Step 2.
  const int key = static_cast<int>(wparam & 0xFF);
  const bool alt = keyboard::is_key_pressed(keyboard::VK_MENU) != 0;
  const bool control = keyboard::is_key_pressed(keyboard::VK_CONTROL) != 0;
  const bool shift = keyboard::is_key_pressed(keyboard::VK_SHIFT) != 0;
  if (!alt && !control && !shift && (key < 112 || key > 135)) return ERROR_EOD;
  // Step 3.
  const int id = function_id(key, control, shift, alt);
  if (id == 0) return ERROR_EOD;
  // Step 4 has nothing to do: the bus holds no pending keyboard messages.
  // Step 5.
  message::send(window, WM_COMMAND, static_cast<WPARAM>(id) | COMMAND_FROM_KEY,
                static_cast<LPARAM>(reinterpret_cast<intptr_t>(window)));
  return 0;
}

// ---- Keyboard ----

namespace keyboard {

int is_key_pressed(int virtual_key) { return platform::key_is_down(virtual_key) ? 1 : 0; }

namespace {

void press(std::vector<key_input>* inputs, uint8_t key) {
  inputs->push_back({key, false});
  inputs->push_back({key, true});
}

}  // namespace

int keyboard_string_inputs(const char* text, std::vector<key_input>* inputs) {
  if (!text || !inputs) return ERROR_PARAMETER;
  int first_missing = -1;
  for (int i = 0; text[i]; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 128) {
      // Alt and the byte's code on the numeric keypad.
      char digits[8];
      std::snprintf(digits, sizeof digits, "%04d", c);
      inputs->push_back({VK_MENU, false});
      for (int d = 0; d < 4; ++d) press(inputs, static_cast<uint8_t>(0x60 + digits[d] - '0'));
      inputs->push_back({VK_MENU, true});
      continue;
    }
    message_detail::typing_key key = message_detail::typing_key_of(c);
    if (key.virtual_key == 0) {
      if (first_missing < 0) first_missing = i;
      continue;
    }
    if (key.shift) inputs->push_back({VK_SHIFT, false});
    press(inputs, key.virtual_key);
    if (key.shift) inputs->push_back({VK_SHIFT, true});
  }
  return first_missing < 0 ? 0 : (first_missing | ERROR_SOFT);
}

int post_keyboard_string(const char* text) {
  if (!text) return ERROR_PARAMETER;
  std::vector<key_input> keys;
  int result = keyboard_string_inputs(text, &keys);
  if (keys.empty()) return result;
  std::vector<win::INPUT> inputs(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    inputs[i].type = win::INPUT_KEYBOARD;
    inputs[i].ki.wVk = keys[i].virtual_key;
    inputs[i].ki.dwFlags = keys[i].up ? DWORD{win::KEYEVENTF_KEYUP} : 0u;
  }
  // Keys reach only this program's windows: with none focused there is
  // nothing to type into.
  if (win::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(win::INPUT)) == 0)
    return ERROR_FUNCTION_NOT_SUPPORTED;
  return result;
}

}  // namespace keyboard
