// mdi_tab: the strip of document tabs above the MDI client area, one tab per
// document container, ordered by the manager's tab order numbers (highest
// leftmost), with a window-list arrow and a close box at its right end.
#pragma once
#include <cstdint>

#include "Platform/win/gdi.h"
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

  // The window list, the popup menu and the activation of an entry's window.
  int drop_menu();
  int pop_menu(win::POINT* point);
  int change_focus(int entry_index);

  // Mouse handlers.
  int mousemove(mditab_message_s* message);
  int mouseleave(mditab_message_s* message);
  int lbuttondown(mditab_message_s* message);
  int rbuttondown(mditab_message_s* message);
  int x_lbuttondown(mditab_message_s* message);
  int arrow_lbuttondown(mditab_message_s* message);
  int tab_lbuttondown(win::POINT point, int position);

  // Painting: the whole strip for WM_PAINT, the strip at once with the tab
  // at a list position raised, and the two boxes (a null DC: the strip's).
  int paint(mditab_message_s* message);
  int paint(int position);
  int paint_x_tb(win::HDC dc);
  int paint_x_rb(win::HDC dc);
  int paint_arrow_tb(win::HDC dc);
  int paint_arrow_rb(win::HDC dc);
  int ncdestroy(mditab_message_s* message);

  // The list position of the shown tab at a strip x, or -1.
  int tab_at(int x);
  // The number of tabs in the list and the entry at a list position.
  int tab_count();
  int entry_at(int position);

  // Whether the window list is sorted by caption (for the run).
  static int tab_menu_sort_by_name;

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

 private:
  // Draws the strip; raised: a list position, or -1 for the active window.
  // Answers whether the active window's tab was drawn and how many tabs were.
  void draw(win::HDC dc, int raised, bool* active_drawn, int* drawn);
  void draw_boxes(win::HDC dc);
  // Follows the mouse over a box until the button is up; answers whether it
  // was released inside.
  bool track_box(int left, int right, int32_t* pressed, int32_t* hot, bool close_box);
  void paint_x_tb_or_rb();
  void paint_arrow_tb_or_rb();
};
