// The ribbon's keyboard key tips as the frame routes them: Alt enters the
// mode, keys move between tabs and tools and letters choose them. What the
// tips look like and how a tool's letters match belong to the ribbon
// manager, which installs ribbon_keys_s; without one the frame has no key
// tips.
#pragma once
#include <cstdint>
#include <string>

#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

struct frame_window_s;

// Tool-letter matches.
constexpr int RK_NO_MATCH = 0, RK_PARTIAL = 1, RK_FULL = 2;
// A command the key tips found that only beeps.
constexpr int RK_BEEP_ONLY = 0x10000;

struct ribbon_keys_s {
  int (*tab_count)();
  bool (*tab_visible)(int tab);
  char (*tab_letter)(int tab);  // upper case
  int (*tab_id)(int tab);
  int (*selected_tab)();
  // Shows the tips of a level (0 tabs, 1 the tools of a tab); -1 hides them.
  void (*show_tips)(int level, int tab);
  int (*tool_count)(int tab);
  void (*highlight_tool)(int tab, int tool);
  // The command of a tool, negative for a disabled one.
  int (*tool_command)(int tab, int tool);
  // The typed letters (after the tab's own) against a tab's tool tips.
  int (*match_tools)(int tab, const char* typed, int* command);
};

namespace key_tips {

void install(const ribbon_keys_s& keys);
// Routes a message while the frame has a ribbon: true when it was the key
// tips' (the answer in *answer).
bool route(frame_window_s* frame, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* answer);
void leave(HWND hwnd);
bool active();
// The state, for tests.
int level();
int chosen_tab();
const std::string& typed();
// What a beep does (null: the system beep).
void set_beeper(void (*beeper)());

}  // namespace key_tips
