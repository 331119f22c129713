// The colour select control "color_select": a palette of an automatic
// entry, sixteen recent colours shared by the process, forty standard
// colours, a custom entry, the selection as text and "More Colors ...",
// placed in a dialog or dropped down by the colour combo. `cs_ctrl` wraps
// its messages for dialog code.
#pragma once
#include <cstdint>
#include <vector>

#include "Platform/win/gdi.h"
#include "Platform/win/win_defs.h"

// One palette entry; callers receive it through the get_select_color calls.
struct csc_color_s {
  uint32_t color;  // COLORREF, or a code in the top byte: 0xFD mixed, 0xFE automatic, 0xFF transparent
  char name[48];
  char description[48];  // empty: the entry is not matched by colour
};

constexpr UINT CSM_ENABLE_MIXED = 3072, CSM_GET_SIZE = 3073, CSM_GET_SELECT = 3074, CSM_SET_AUTO_STATE = 3076,
               CSM_SELECT_COLOR = 3078, CSM_SET_SELECT = 3080, CSM_SHOW_FOCUS = 3082, CSM_ADD_TO_HISTORY = 3084;

// The special codes of csc_color_s::color.
constexpr uint32_t CSC_MIXED = 0xFD808080u, CSC_AUTOMATIC = 0xFE000000u, CSC_TRANSPARENT = 0xFF000000u;

class color_select {
 public:
  static constexpr int ENTRY_COUNT = 100, SEARCHED = 45;
  static constexpr int AUTOMATIC = 0, MIXED = 1, CUSTOM = 2, MORE = 3, STANDARD = 5, RECENT = 50;
  static constexpr int STANDARD_COUNT = 40, RECENT_COUNT = 16;
  static constexpr int CONTENT_WIDTH = 154;
  // Section types, as the painter knows them.
  static constexpr int SECTION_TEXT_ROW = 0, SECTION_STANDARD = 1, SECTION_RECENT = 3, SECTION_SELECTION = 5,
                       SECTION_MORE = 6, SECTION_CUSTOM = 7;
  // Hit-area kinds.
  static constexpr int HIT_SWATCH = 0, HIT_MORE = 1, HIT_ROW = 3;
  // State bits.
  static constexpr uint32_t DISABLED = 1, FOCUSED = 2, PRESSED = 4, MEASURING = 8, IN_DIALOG = 0x10000000;
  // Window style bit of the popup the colour combo drops down.
  static constexpr uint32_t POPUP_MODE = 0x1000;

  struct section_s {
    int type;
    int entry;
  };
  struct hit_area_s {
    int kind;
    int entry;
    win::RECT rect;
  };

  // The process's sixteen recent colours.
  static csc_color_s* recent_colors();
  // What each new control does first: while entry 0 has no description the
  // table takes the sixteen HTML colours.
  static void fill_recent_colors();
  static const csc_color_s* standard_colors();
  // ERROR_RANGE for a colour with a top byte, 1 when one of the first eight
  // recent entries already holds it, 2 when it became entry 0.
  static int add_to_history(uint32_t color, const char* name);

  static LRESULT procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static color_select* from_window(HWND window);

  // A record with its entries and the six default sections; no window.
  color_select();

  int enable_mixed();
  // 0 automatic, 1 transparent, 2 no automatic row, 3 default.
  int set_auto_state(int state, uint32_t automatic);
  int select_color(uint32_t color);
  int select_text(const char* text);
  // Selecting by wParam 0 colour, 1 text, 2 nothing.
  int set_select(WPARAM kind, LPARAM value);
  const csc_color_s* selected_entry() const;
  // The height of the content for the sections as they are.
  int content_height();

  uint32_t size_stamp;
  HWND parent = nullptr, window = nullptr;
  uint32_t style = 0, state = 0;
  int width = 0, height = 0;
  win::HFONT font = nullptr;
  char text[512];
  uint32_t automatic_color = CSC_TRANSPARENT;
  std::vector<csc_color_s> entries;
  std::vector<section_s> sections;
  std::vector<hit_area_s> hit_areas;
  int selected = -1, hot = -1, tooltip_index = -1;
  int hot_area = -1;

  // Window side (color_select.cpp).
  int paint(win::HDC target, bool measure_only);
  LRESULT message(UINT message, WPARAM wparam, LPARAM lparam);
  int hit_test(win::POINT point) const;
  void notify(int code);
  void repaint();
  void press(win::POINT point);
  void mouse_move(win::POINT point);
  int open_mixer();
};

// The calls of cs_ctrl and cc_ctrl over one control's message numbers.
struct color_ctrl_calls {
  UINT enable_mixed, get_select, auto_state, set_select, add_history;
  int enable_mixed_state(HWND hwnd, int id) const;
  int get_select_color(HWND hwnd, int id, unsigned long* color) const;
  int get_select_color(HWND hwnd, int id, char* name) const;
  int get_select_color(HWND hwnd, int id, csc_color_s* entry) const;
  int set_auto_state(HWND hwnd, int id, int state, unsigned long color) const;
  int set_select_color(HWND hwnd, int id, unsigned long color) const;
  int set_select_color(HWND hwnd, int id, char* text) const;
  int add_color_to_history(HWND hwnd, int id, unsigned long color, char* name) const;
};

// The static calls of a dialog's colour control by owner window and id,
// over that control's messages (cs_ctrl, cc_ctrl).
template <const color_ctrl_calls& Calls>
class color_ctrl_of {
 public:
  static int enable_mixed_state(HWND hwnd, int id) { return Calls.enable_mixed_state(hwnd, id); }
  static int get_select_color(HWND hwnd, int id, unsigned long* color) { return Calls.get_select_color(hwnd, id, color); }
  static int get_select_color(HWND hwnd, int id, char* name) { return Calls.get_select_color(hwnd, id, name); }
  static int get_select_color(HWND hwnd, int id, csc_color_s* entry) { return Calls.get_select_color(hwnd, id, entry); }
  static int set_auto_state(HWND hwnd, int id, int state, unsigned long color) {
    return Calls.set_auto_state(hwnd, id, state, color);
  }
  static int set_select_color(HWND hwnd, int id, unsigned long color) { return Calls.set_select_color(hwnd, id, color); }
  static int set_select_color(HWND hwnd, int id, char* text) { return Calls.set_select_color(hwnd, id, text); }
  // A whole record is not sent; the call answers 0.
  static int set_select_color(HWND, int, csc_color_s*) { return 0; }
  static int add_color_to_history(HWND hwnd, int id, unsigned long color, char* name) {
    return Calls.add_color_to_history(hwnd, id, color, name);
  }
  static int get_optimum_size(HWND, int, win::POINT*) { return 0; }
};

inline constexpr color_ctrl_calls color_select_calls{CSM_ENABLE_MIXED, CSM_GET_SELECT, CSM_SET_AUTO_STATE,
                                                     CSM_SET_SELECT, CSM_ADD_TO_HISTORY};
class cs_ctrl : public color_ctrl_of<color_select_calls> {};
