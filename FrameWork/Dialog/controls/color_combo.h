// "color_combo": a closed box with a swatch and the colour as text that
// drops a colour select control down as a popup; choosing there closes it
// and tells the parent. `cc_ctrl` wraps its messages.
#pragma once
#include <cstdint>

#include "FrameWork/Dialog/controls/color_select.h"
#include "Platform/win/gdi.h"
#include "Platform/win/win_defs.h"

constexpr UINT CCM_ENABLE_MIXED = 3092, CCM_GET_COLOR = 3094, CCM_GET_SELECT = 3096, CCM_SET_AUTO_STATE = 3098,
               CCM_SELECT_COLOR = 3100, CCM_SET_SELECT = 3104, CCM_ADD_TO_HISTORY = 3106;

class color_combo {
 public:
  static constexpr uint32_t DISABLED = 1, FOCUSED = 2, DROPPED = 0x2000, PARENT_DIALOG = 0x10000000,
                            PARENT_FONT_COLOR = 0x20000000;

  static LRESULT ColorComboProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static color_combo* from_window(HWND window);

  uint32_t size_stamp = sizeof(color_combo);
  HWND parent = nullptr, window = nullptr, popup = nullptr;
  uint32_t style = 0, state = 0;
  win::RECT client{}, drop_button{}, text_area{};
  win::HFONT font = nullptr;
  char text[512] = "Automatic";
  csc_color_s selection{0xFE000000u, "", ""};
  char automatic_text[48] = "(automatic)";
  uint32_t automatic_color = 0xFF000000u;
  COLORREF background = 0xFFFFFF;

  LRESULT message(UINT message, WPARAM wparam, LPARAM lparam);
  int create_popup();
  LRESULT refresh_selection();
  void drop(bool open);
  void repaint();
  int paint(win::HDC target);
  void notify(int code);
};

inline constexpr color_ctrl_calls color_combo_calls{CCM_ENABLE_MIXED, CCM_GET_SELECT, CCM_SET_AUTO_STATE,
                                                    CCM_SET_SELECT, CCM_ADD_TO_HISTORY};
class cc_ctrl : public color_ctrl_of<color_combo_calls> {};
