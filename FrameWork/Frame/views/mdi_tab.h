// mdi_tab: the strip of document tabs above the MDI client area, one tab per
// document container, ordered by the manager's tab order numbers (highest
// leftmost), with a window-list arrow and a close box at its right end.
#pragma once
#include <cstdint>

#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

constexpr const char* MDI_TAB_CLASS = "qvx_mditab_class";

// One window message handed to the strip's handlers.
struct mditab_message_s {
  HWND hwnd;
  uint32_t message;
  uint64_t wparam;
  int64_t lparam;
};

class mdi_tab {
 public:
  mdi_tab();
  ~mdi_tab();
  mdi_tab(const mdi_tab&) = delete;
  mdi_tab& operator=(const mdi_tab&) = delete;

  // The frame library's single strip.
  static mdi_tab& strip();

  int init(HWND parent_window);
  int cleanup();
  int onsize();
  int hide();
  int show();
  int update();
  int repaint();
  int is_visible();

  HICON lock_icon;
  HWND hwnd;
  HWND parent;
  uint16_t class_atom;
  uint32_t style;
  int32_t arrow_left;
  int32_t close_left;
  int32_t close_pressed;
  int32_t arrow_pressed;
  int32_t close_hot;
  int32_t arrow_hot;
  int32_t tip_tab;
  win::TRACKMOUSEEVENT tme;
  uint32_t cutoff_order;
};
