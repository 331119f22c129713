// The MDI client: the window class "MDICLIENT" that keeps a frame's document
// windows (MDI children) with one active child, cascading, maximising and
// restoring them, and lists them in the frame's window menu (the active one
// checked; choosing one, WM_COMMAND with its id sent to the client,
// activates it); and DefMDIChildProcA, the default procedure of a child.
#pragma once
#include "Platform/win/win_defs.h"

namespace win {

constexpr const char* MDI_CLIENT_CLASS = "MDICLIENT";

enum : UINT {
  WM_CHILDACTIVATE = 0x0022,
  WM_MDICREATE = 0x0220,
  WM_MDIDESTROY = 0x0221,
  WM_MDIACTIVATE = 0x0222,
  WM_MDIRESTORE = 0x0223,
  WM_MDINEXT = 0x0224,
  WM_MDIMAXIMIZE = 0x0225,
  WM_MDIGETACTIVE = 0x0229,
  WM_MDISETMENU = 0x0230,
  WM_MDIREFRESHMENU = 0x0234,
};

// The window menu lists at most this many children, "&1 title" to "&9 title",
// with ids from the client's first child id.
constexpr int MDI_MENU_CHILDREN = 9;

constexpr DWORD WS_EX_MDICHILD = 0x00000040u;

enum : UINT { SC_MAXIMIZE_MDI = 0xF030, SC_NEXTWINDOW_MDI = 0xF040, SC_RESTORE_MDI = 0xF120 };

// The creation parameter of an MDI client.
struct CLIENTCREATESTRUCT {
  HMENU hWindowMenu;
  UINT idFirstChild;
};

// WM_MDICREATE's request; the child's creation parameter points at it.
struct MDICREATESTRUCTA {
  const char* szClass;
  const char* szTitle;
  HINSTANCE hOwner;
  int x, y, cx, cy;
  DWORD style;
  LPARAM lParam;
};

// Activation goes through the client; closing destroys the child through
// it; the system commands maximise, restore and step to the next child; a
// new title is shown in the client's window menu.
LRESULT DefMDIChildProcA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// The default procedure of a frame that holds an MDI client: the focus goes
// to the client, a resize fills the client area with it (a frame that lays
// its client out itself does not pass WM_SIZE on), window-menu commands from
// the client's first child id on activate that child, and the system
// commands of a maximised child reach the child; the rest is
// DefWindowProcA's.
LRESULT DefFrameProcA(HWND hwnd, HWND client, UINT message, WPARAM wparam, LPARAM lparam);
// The client's keys: Ctrl+F4 closes the active child and Ctrl+F6 or
// Ctrl+Tab (Shift steps back) moves to the next one, as system commands to
// the child. TRUE when the message was such a key.
BOOL TranslateMDISysAccel(HWND client, MSG* msg);

}  // namespace win
