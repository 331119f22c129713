// Input state of the window layer: focus, activation, mouse capture, mouse
// tracking, key states (the layer's tracked keys), cursors, system metrics
// and monitors.
#pragma once
#include "Platform/win/gdi.h"
#include "Platform/win/win_defs.h"

namespace win {

HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
BOOL TrackMouseEvent(TRACKMOUSEEVENT* event);

// Key states: bit 15 set while down. GetKeyState adds the toggle bit 0 for
// the lock keys; both read the keys the layer tracks.
short GetAsyncKeyState(int virtual_key);
short GetKeyState(int virtual_key);
// The back end (and tests) report keys going down and up.
void set_key_state(int virtual_key, bool down);

// Synthesised keyboard input: each key goes down or up for the focus window
// of the calling thread as typed keys do (a key-down carries the character
// of the US layout with the Shift state of the inputs before it; Alt with
// keypad digits types the Windows-1252 character of their number when Alt
// goes up). The inputs taken, 0 when this thread has no focus window.
struct KEYBDINPUT {
  WORD wVk;
  WORD wScan;
  DWORD dwFlags;
  DWORD time;
  uintptr_t dwExtraInfo;
};
enum : DWORD { INPUT_KEYBOARD = 1, KEYEVENTF_KEYUP = 0x0002 };
struct INPUT {
  DWORD type;
  KEYBDINPUT ki;
};
UINT SendInput(UINT count, const INPUT* inputs, int size);

// Cursors: the stock ones only (IDC_ values as small integers).
enum : uintptr_t { IDC_ARROW = 32512, IDC_IBEAM = 32513, IDC_WAIT = 32514, IDC_CROSS = 32515, IDC_SIZEALL = 32646,
                   IDC_SIZENWSE = 32642, IDC_SIZENESW = 32643, IDC_SIZEWE = 32644, IDC_SIZENS = 32645,
                   IDC_NO = 32648, IDC_HAND = 32649, IDC_APPSTARTING = 32650 };
HCURSOR LoadCursorA(HINSTANCE instance, const char* name);
// A module's own pointer pictures, which LoadCursorA then serves by name
// (names compare without case): `argb` holds width by height pixels
// (0xAARRGGBB, rows top to bottom), at most 256 each way, the hot spot
// inside. A name given again gets the new picture; handles loaded before
// keep the old one.
BOOL add_cursor_resource(HINSTANCE module, const char* name, int width, int height, int hot_x, int hot_y,
                         const uint32_t* argb);
// The picture of a module's cursor by its shape number (what the back end
// wears); false for the stock shapes.
bool cursor_pixels(uintptr_t shape, const uint32_t** argb, int* width, int* height, POINT* hot_spot);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
// The shape id (an IDC_ value) of a cursor handle, 0 for none.
uintptr_t cursor_shape(HCURSOR cursor);

UINT GetDoubleClickTime();
enum : int {
  SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXVSCROLL = 2, SM_CYHSCROLL = 3, SM_CYCAPTION = 4, SM_CXBORDER = 5,
  SM_CYBORDER = 6, SM_CXDLGFRAME = 7, SM_CYDLGFRAME = 8, SM_CXICON = 11, SM_CYICON = 12, SM_CXCURSOR = 13, SM_CYCURSOR = 14, SM_CYMENU = 15,
  SM_CXFRAME = 32, SM_CYFRAME = 33, SM_CXDOUBLECLK = 36, SM_CYDOUBLECLK = 37, SM_CXSMICON = 49, SM_CYSMICON = 50, SM_CYSMCAPTION = 51, SM_CXDRAG = 68, SM_CYDRAG = 69,
  SM_CYVSCROLL = 20, SM_CXMENUCHECK = 71, SM_CYMENUCHECK = 72,
  SM_CXVIRTUALSCREEN = 78, SM_CYVIRTUALSCREEN = 79, SM_CMONITORS = 80,
};
int GetSystemMetrics(int index);

// Monitors: one, the primary screen; its work area is the screen's
// available geometry as the back end reports it.
struct MONITORINFO {
  DWORD cbSize;
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags;
};
enum : DWORD { MONITOR_DEFAULTTONULL = 0, MONITOR_DEFAULTTOPRIMARY = 1, MONITOR_DEFAULTTONEAREST = 2 };
HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags);
HMONITOR MonitorFromPoint(POINT point, DWORD flags);
// The monitor a rectangle intersects; with MONITOR_DEFAULTTONULL null when
// it lies wholly outside the screen.
HMONITOR MonitorFromRect(const RECT* rect, DWORD flags);
BOOL GetMonitorInfoA(HMONITOR monitor, MONITORINFO* info);
// The back end sets the screen and its work area; the default is 1920x1080.
void set_screen_geometry(const RECT& screen, const RECT& work_area);
// The menu-show delay (SPI_GETMENUSHOWDELAY) is 400 ms until a program sets
// another with SPI_SETMENUSHOWDELAY (the delay in `param`).
enum : UINT {
  SPI_GETWORKAREA = 0x0030, SPI_GETNONCLIENTMETRICS = 0x0029, SPI_GETMENUSHOWDELAY = 0x006A,
  SPI_SETMENUSHOWDELAY = 0x006B
};
struct NONCLIENTMETRICSA {
  UINT cbSize;
  int iBorderWidth;
  int iScrollWidth;
  int iScrollHeight;
  int iCaptionWidth;
  int iCaptionHeight;
  LOGFONTA lfCaptionFont;
  int iSmCaptionWidth;
  int iSmCaptionHeight;
  LOGFONTA lfSmCaptionFont;
  int iMenuWidth;
  int iMenuHeight;
  LOGFONTA lfMenuFont;
  LOGFONTA lfStatusFont;
  LOGFONTA lfMessageFont;
  int iPaddedBorderWidth;
};
static_assert(sizeof(NONCLIENTMETRICSA) == 344, "the Windows layout");
BOOL SystemParametersInfoA(UINT action, UINT param, void* data, UINT flags);

}  // namespace win
