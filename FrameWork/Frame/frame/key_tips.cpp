// Key-tip routing: entering and leaving the mode, the keys at the tab and
// tool levels, the typed-letter buffer and the commands found.
#include "FrameWork/Frame/frame/key_tips.h"

#include "FrameWork/Frame/frame/frame_detail.h"
#include "Platform/sound.h"
#include "Platform/win/input.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"

using namespace win;
using namespace frame_detail;

namespace {

// Runs the key-tip mode as a small state machine fed by the frame's messages. route() picks out
// the messages that matter, enter() and leave() switch the application flag that marks the mode,
// and key() turns a keystroke into a tab, a tool or a command. The state is one set of file-level
// variables, while drawing and letter matching go through the installed callbacks. The buffer
// holds the chosen tab's letter first and then the letters typed for a tool, so an empty buffer
// means that no tab is chosen.
ribbon_keys_s ribbon_keys{};
int current_level = 0;  // 0 tabs, 1 tools
int current_tab = -1;   // the chosen tab, -1 none
int current_tool = 0;
std::string buffer;
void (*beeper)() = nullptr;

void beep() {
  if (beeper) beeper();
  else platform::message_beep(-1);
}

// tab_count stands for the whole set: once it is present, tab_visible, tab_letter, tab_id and
// selected_tab are called without a null test, so an installer must supply them together.
bool keys_installed() { return ribbon_keys.tab_count != nullptr; }
bool shift_down() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

void show() {
  if (ribbon_keys.show_tips) ribbon_keys.show_tips(current_level, current_tab);
}

void enter() {
  app()->flags |= APP_FLAG_KEY_TIPS;
  current_level = 0;
  current_tab = -1;
  current_tool = 0;
  buffer.clear();
  show();
}

// Assigning the buffer drops tool letters typed under the previous tab. SendMessageA returns after
// the window has handled the command, so the tips are shown after that.
void choose_tab(HWND hwnd, int tab) {
  current_tab = tab;
  current_level = 0;
  buffer.assign(1, ribbon_keys.tab_letter(tab));
  SendMessageA(hwnd, WM_COMMAND, FW_COMMAND_RIBBON_CHOSEN, ribbon_keys.tab_id(tab));
  show();
}

int step_tab(int from, int direction) {
  int count = ribbon_keys.tab_count();
  for (int n = 1; n <= count; n++) {
    // The second modulo brings a negative step back into range: with 5 tabs, going left from 0
    // gives -1, then 4. The starting tab is tried last, and with no tabs the loop never divides by
    // zero.
    int tab = ((from + direction * n) % count + count) % count;
    if (from < 0 && direction > 0) tab = (n - 1) % count;
    if (ribbon_keys.tab_visible(tab)) return tab;
  }
  return -1;
}

void into_tools(int tab) {
  // A negative tab, as when none is selected, leaves the state as it was.
  if (tab < 0) return;
  current_tab = tab;
  current_level = 1;
  current_tool = 0;
  buffer.assign(1, ribbon_keys.tab_letter(tab));
  if (ribbon_keys.highlight_tool) ribbon_keys.highlight_tool(tab, 0);
  show();
}

void run_command(HWND hwnd, int command) {
  // The mode ends before the command is posted, so the command runs with the tips hidden.
  // RK_BEEP_ONLY lies above the 16 bits of a command id and can't clash with one.
  key_tips::leave(hwnd);
  if (command & RK_BEEP_ONLY) {
    beep();
    return;
  }
  PostMessageA(hwnd, WM_COMMAND, static_cast<WPARAM>(command & 0xFFFF), 0);
}

// A key while key tips show.
void key(HWND hwnd, int vk, char character) {
  bool shift = shift_down();
  bool empty = buffer.empty();
  switch (vk) {
    case VK_TAB:
    case VK_RIGHT:
    case VK_LEFT: {
      int direction = (vk == VK_LEFT || (vk == VK_TAB && shift)) ? -1 : 1;
      // At the tool level the keys move among the tools of the tab; otherwise they move to another
      // tab, even after tool letters were typed.
      if (!empty && current_level == 1) {
        int count = ribbon_keys.tool_count ? ribbon_keys.tool_count(current_tab) : 0;
        if (count > 0) {
          current_tool = ((current_tool + direction) % count + count) % count;
          if (ribbon_keys.highlight_tool) ribbon_keys.highlight_tool(current_tab, current_tool);
        }
        return;
      }
      int tab = step_tab(current_tab, direction);
      if (tab >= 0) choose_tab(hwnd, tab);
      return;
    }
    case VK_UP:
      current_level = 0;
      buffer.clear();
      current_tab = -1;
      show();
      return;
    case VK_DOWN:
      if (current_level == 1) return;
      into_tools(empty ? ribbon_keys.selected_tab() : current_tab);
      return;
    case VK_RETURN:
      if (current_level == 1) {
        int command = ribbon_keys.tool_command ? ribbon_keys.tool_command(current_tab, current_tool) : -1;
        // A disabled tool beeps and the mode stays on, so another can be chosen.
        if (command < 0) beep();
        else run_command(hwnd, command);
        return;
      }
      into_tools(empty ? ribbon_keys.selected_tab() : current_tab);
      return;
    case VK_SPACE:
      if (empty) PostMessageA(hwnd, WM_SYSCOMMAND, SC_KEYMENU, ' ');
      else beep();
      return;
    case VK_ESCAPE:
      if (empty) {
        key_tips::leave(hwnd);
        return;
      }
      // Each Escape takes back one letter: "HFA" becomes "HF", then "H", then empty, which returns
      // to the tabs. One more leaves the mode.
      buffer.pop_back();
      if (buffer.empty()) {
        current_tab = -1;
        current_level = 0;
        show();
        return;
      }
      show();
      if (buffer.size() > 1) {
        int command = 0;
        ribbon_keys.match_tools(current_tab, buffer.c_str() + 1, &command);
      }
      return;
    default: break;
  }
  // Shift arrives as a key of its own and would otherwise beep or be taken for a letter.
  if (vk == VK_SHIFT) return;
  // WM_KEYDOWN brings no character, but the virtual keys of letters and digits equal their
  // upper-case ASCII codes.
  char letter = character ? character : static_cast<char>(vk);
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (empty) {
    for (int tab = 0; tab < ribbon_keys.tab_count(); tab++)
      if (ribbon_keys.tab_visible(tab) && ribbon_keys.tab_letter(tab) == letter) {
        choose_tab(hwnd, tab);
        return;
      }
    beep();
    return;
  }
  if (vk < 0x30) {
    beep();
    return;
  }
  buffer += letter;
  int command = 0;
  // The tab's own letter is skipped, so "HFA" is matched as "FA". A letter that fits nothing is
  // taken back, and a partial match waits for the next one.
  int match =
      ribbon_keys.match_tools ? ribbon_keys.match_tools(current_tab, buffer.c_str() + 1, &command) : RK_NO_MATCH;
  if (match == RK_NO_MATCH) {
    buffer.pop_back();
    beep();
  } else if (match == RK_FULL) {
    run_command(hwnd, command);
  }
}

}  // namespace

void key_tips::install(const ribbon_keys_s& given) { ribbon_keys = given; }

void key_tips::set_beeper(void (*given)()) { beeper = given; }

bool key_tips::active() { return (app()->flags & APP_FLAG_KEY_TIPS) != 0; }

int key_tips::level() { return current_level; }

int key_tips::chosen_tab() { return current_tab; }

const std::string& key_tips::typed() { return buffer; }

void key_tips::leave(HWND) {
  // Leaving twice is harmless, so route() can call this for a click or focus loss without testing
  // the mode.
  if (!active()) return;
  app()->flags &= ~APP_FLAG_KEY_TIPS;
  buffer.clear();
  current_tab = -1;
  current_level = 0;
  if (ribbon_keys.show_tips) ribbon_keys.show_tips(-1, -1);
}

bool key_tips::route(frame_window_s* frame, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* answer) {
  dll_control_s* record = app();
  if (!frame || !(frame->flags & FW_RIBBON) || !keys_installed() || (record->menu_flags & FS_MENUS_NOT_HANDLED))
    return false;
  switch (message) {
    case WM_SYSCOMMAND: {
      // Windows uses the low four bits of the command internally, so they are masked off before
      // comparing.
      if ((wparam & 0xFFF0) != SC_KEYMENU) return false;
      record->menu_flags &= ~FS_KEY_TIPS_B;
      char character = static_cast<char>(lparam & 0xFF);
      // Alt alone carries no character and toggles the mode.
      if (character == 0) {
        if (active()) {
          leave(hwnd);
          if (record->menu_flags & FS_POPUP_OPEN) return false;
        } else {
          enter();
        }
        *answer = 0;
        return true;
      }
      if (character == ' ' && active()) return false;  // the system menu
      if (!active()) enter();
      key(hwnd, character == ' ' ? VK_SPACE : static_cast<int>(static_cast<unsigned char>(character)), character);
      // An empty buffer here means that no tab took the letter or that a command has run. A space
      // must keep the mode on: key() has just posted SC_KEYMENU with a space, and the test above
      // passes that on only while active; otherwise it would be posted again without end.
      if (buffer.empty() && character != ' ') leave(hwnd);
      *answer = 0;
      return true;
    }
    case WM_ENTERMENULOOP:
      // The flag works once: it keeps this menu loop from starting the mode and is cleared for the
      // next.
      if (record->menu_flags & FS_KEY_TIPS_B) {
        record->menu_flags &= ~FS_KEY_TIPS_B;
        return false;
      }
      if (!active()) enter();
      record->menu_flags |= FS_MENU_LOOP_KEY_TIPS;
      return false;
    case WM_EXITMENULOOP:
      if (record->menu_flags & FS_KEY_TIPS_A) {
        record->menu_flags &= ~FS_KEY_TIPS_A;
        return false;
      }
      leave(hwnd);
      return false;
    case WM_MENUCHAR:
      if (!active()) return false;
      key(hwnd, static_cast<int>(LOWORD(wparam)), static_cast<char>(LOWORD(wparam)));
      *answer = static_cast<LRESULT>(1) << 16;  // the menu closes
      return true;
    case WM_KEYDOWN:
      if (!active()) return false;
      if (wparam == VK_MENU) {
        leave(hwnd);
      } else {
        key(hwnd, static_cast<int>(wparam), 0);
      }
      *answer = 0;
      return true;
    case WM_KILLFOCUS:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_NCXBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
      // The mode ends but the message still goes on to its normal handling.
      leave(hwnd);
      return false;
    case WM_ACTIVATEAPP:
      if (lparam) leave(hwnd);
      return false;
    case WM_PARENTNOTIFY: {
      // A click in a child window reaches the frame only as this notice, with the mouse message in
      // the low word.
      UINT event = LOWORD(wparam);
      if (event == WM_LBUTTONDOWN || event == WM_RBUTTONDOWN || event == WM_MBUTTONDOWN) leave(hwnd);
      return false;
    }
    default: return false;
  }
}
