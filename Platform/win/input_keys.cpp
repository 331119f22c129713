// Synthesised keyboard input (SendInput): keys go down and up for the focus
// window of the calling thread as the toolkit's typed keys do, with the
// characters of the US layout and Alt with keypad digits for the others.
#include <cstring>
#include <string>

#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "Platform/win/window_detail.h"

namespace win {

namespace {

// Punctuation keys of the US layout: the key, its plain and shifted character.
struct punctuation_key {
  uint8_t virtual_key;
  char plain;
  char shifted;
};
constexpr punctuation_key punctuation[] = {
    {0xBA, ';', ':'}, {0xBB, '=', '+'}, {0xBC, ',', '<'}, {0xBD, '-', '_'}, {0xBE, '.', '>'}, {0xBF, '/', '?'},
    {0xC0, '`', '~'}, {0xDB, '[', '{'}, {0xDC, '\\', '|'}, {0xDD, ']', '}'}, {0xDE, '\'', '"'},
};
constexpr char shifted_digits[] = ")!@#$%^&*(";

// The character a key types on the US layout, 0 for none.
char character_of(WORD key, bool shift) {
  if (key >= 'A' && key <= 'Z') return static_cast<char>(shift ? key : key + 32);
  if (key >= '0' && key <= '9') return shift ? shifted_digits[key - '0'] : static_cast<char>(key);
  for (const punctuation_key& p : punctuation)
    if (p.virtual_key == key) return shift ? p.shifted : p.plain;
  switch (key) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 27;
    case VK_BACK: return 8;
    default: return 0;
  }
}

// The modifier state of one run of inputs, and the keypad number typed
// while Alt is down.
struct typing_state {
  bool shift = false;
  bool alt = false;
  int keypad_digits = 0;
  int keypad_value = 0;
};

void key_down(HWND focus, typing_state& state, WORD key) {
  if (key == VK_SHIFT || key == VK_LSHIFT || key == VK_RSHIFT) state.shift = true;
  if (key == VK_MENU || key == VK_LMENU || key == VK_RMENU) {
    state.alt = true;
    state.keypad_digits = state.keypad_value = 0;
  }
  if (state.alt && key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
    ++state.keypad_digits;
    state.keypad_value = (state.keypad_value * 10 + (key - VK_NUMPAD0)) & 0xFFFF;
  }
  char typed = state.alt ? 0 : character_of(key, state.shift);
  std::u16string text;
  if (typed != 0) text.push_back(static_cast<char16_t>(static_cast<unsigned char>(typed)));
  UINT message = state.alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
  detail::post_typed_key(focus, message, key, 1, text.data(), static_cast<int>(text.size()));
}

void key_up(HWND focus, typing_state& state, WORD key) {
  if (key == VK_SHIFT || key == VK_LSHIFT || key == VK_RSHIFT) state.shift = false;
  bool alt_key = key == VK_MENU || key == VK_LMENU || key == VK_RMENU;
  PostMessageA(focus, state.alt ? WM_SYSKEYUP : WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
  if (!alt_key) return;
  state.alt = false;
  // Alt up after keypad digits types the code page's character: as a
  // VK_PACKET key carrying it, so that it stays in order with the
  // characters the key-downs before it still have to translate into.
  if (state.keypad_digits > 0 && state.keypad_value > 0 && state.keypad_value < 256) {
    char byte = static_cast<char>(state.keypad_value);
    std::u16string wide = detail::ansi_to_wide(&byte, 1);
    detail::post_typed_key(focus, WM_KEYDOWN, VK_PACKET, 1, wide.data(), static_cast<int>(wide.size()));
    PostMessageA(focus, WM_KEYUP, VK_PACKET, static_cast<LPARAM>(0xC0000001u));
  }
  state.keypad_digits = state.keypad_value = 0;
}

}  // namespace

UINT SendInput(UINT count, const INPUT* inputs, int size) {
  if (!inputs || size != static_cast<int>(sizeof(INPUT))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  HWND focus = GetFocus();
  if (!focus || !IsWindow(focus)) return 0;
  typing_state state;
  UINT taken = 0;
  for (; taken < count; ++taken) {
    const INPUT& input = inputs[taken];
    if (input.type != INPUT_KEYBOARD) break;
    bool up = (input.ki.dwFlags & KEYEVENTF_KEYUP) != 0;
    set_key_state(input.ki.wVk, !up);
    if (up) key_up(focus, state, input.ki.wVk);
    else key_down(focus, state, input.ki.wVk);
  }
  return taken;
}

}  // namespace win
