// Window classes and windows: registration by name (case ignored), creation
// and destruction with the usual message sequence, window longs, the tree,
// text, geometry, visibility and the default window procedure.
#pragma once
#include "Platform/win/win_defs.h"

namespace win {

enum : DWORD { ERROR_CANNOT_FIND_WND_CLASS = 1407 };

ATOM RegisterClassExA(const WNDCLASSEXA* window_class);
BOOL UnregisterClassA(const char* class_name, HINSTANCE instance);
BOOL GetClassInfoExA(HINSTANCE instance, const char* class_name, WNDCLASSEXA* out);
int GetClassNameA(HWND hwnd, char* buffer, int size);

// A family of classes a library registers on first need instead of at its
// start: the layer runs register_all once, the first time a lookup (a
// window made, a class asked about or unregistered) finds no class, or
// before a class is registered under a name the family registers (names
// answers whether it does, case ignored), unless the family is withdrawn
// first. Families run in the order added; adding one already pending does
// nothing.
struct class_family {
  bool (*names)(const char* class_name);
  void (*register_all)();
};
void add_class_family(const class_family* family);
void withdraw_class_family(const class_family* family);
uintptr_t GetClassLongPtrA(HWND hwnd, int index);
uintptr_t SetClassLongPtrA(HWND hwnd, int index, uintptr_t value);

HWND CreateWindowExA(DWORD ex_style, const char* class_name, const char* window_name, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* process_id);
DWORD GetCurrentThreadId();

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index);
LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value);
LONG GetWindowLongA(HWND hwnd, int index);
LONG SetWindowLongA(HWND hwnd, int index, LONG value);

HWND GetParent(HWND hwnd);
HWND SetParent(HWND hwnd, HWND new_parent);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetAncestor(HWND hwnd, UINT flags);
enum : UINT { GA_PARENT = 1, GA_ROOT = 2, GA_ROOTOWNER = 3 };
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
typedef BOOL (*WNDENUMPROC)(HWND, LPARAM);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lparam);
HWND FindWindowA(const char* class_name, const char* window_name);
// The children of `parent` (null: the top-level windows) after `child_after`
// (null: from the first); a class given as an atom or a name.
HWND FindWindowExA(HWND parent, HWND child_after, const char* class_name, const char* window_name);
HWND GetDesktopWindow();

BOOL SetWindowTextA(HWND hwnd, const char* text);
int GetWindowTextA(HWND hwnd, char* buffer, int size);
int GetWindowTextLengthA(HWND hwnd);

BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int width, int height, UINT flags);
// A layered window's constant alpha (LWA_ALPHA) and colour key; the colour
// key is kept but not drawn.
BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags);
BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags);
BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);
// Minimised and maximised by the window manager (the user).
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
HWND WindowFromPoint(POINT point);
HWND ChildWindowFromPoint(HWND parent, POINT point);

// Scroll bars: a window's own bars (SB_HORZ, SB_VERT) and a scroll-bar
// control's bar (SB_CTL) keep range, page, position and track position.
enum : int { SB_HORZ = 0, SB_VERT = 1, SB_CTL = 2 };
enum : UINT { SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_THUMBPOSITION = 4,
              SB_THUMBTRACK = 5, SB_TOP = 6, SB_BOTTOM = 7, SB_ENDSCROLL = 8 };
enum : UINT { SIF_RANGE = 0x1, SIF_PAGE = 0x2, SIF_POS = 0x4, SIF_DISABLENOSCROLL = 0x8, SIF_TRACKPOS = 0x10,
              SIF_ALL = 0x17 };
struct SCROLLINFO {
  UINT cbSize;
  UINT fMask;
  int nMin;
  int nMax;
  UINT nPage;
  int nPos;
  int nTrackPos;
};
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info);
// Where the user drags a bar's thumb to: the toolkit back end (and tests)
// report it here before sending SB_THUMBTRACK.
BOOL set_scroll_track_position(HWND hwnd, int bar, int position);

// Painting bookkeeping; BeginPaint and EndPaint are with the device contexts.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);

// A window's placement. The layer keeps no restored rectangle of its own
// apart from the window's rectangle: the normal position is the window's
// rectangle (screen coordinates for a top-level window, the parent's client
// coordinates for a child); showCmd follows the minimised and maximised
// styles.
struct WINDOWPLACEMENT {
  UINT length;
  UINT flags;
  UINT showCmd;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
};
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement);

// Repainting on demand: RDW_INVALIDATE marks the rectangle (null: all),
// RDW_ERASE asks for the background, RDW_UPDATENOW or RDW_ERASENOW paints
// at once, RDW_ALLCHILDREN takes the children along. RDW_FRAME has no
// non-client area to redraw here (the window manager draws the frame) and
// is accepted as a no-op beside the other bits.
enum : UINT {
  RDW_INVALIDATE = 0x0001, RDW_INTERNALPAINT = 0x0002, RDW_ERASE = 0x0004, RDW_VALIDATE = 0x0008,
  RDW_NOINTERNALPAINT = 0x0010, RDW_NOERASE = 0x0020, RDW_NOCHILDREN = 0x0040, RDW_ALLCHILDREN = 0x0080,
  RDW_UPDATENOW = 0x0100, RDW_ERASENOW = 0x0200, RDW_FRAME = 0x0400, RDW_NOFRAME = 0x0800
};
BOOL RedrawWindow(HWND hwnd, const RECT* rect, void* region, UINT flags);

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// Rectangle helpers.
BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* rect);
BOOL IsRectEmpty(const RECT* rect);
BOOL PtInRect(const RECT* rect, POINT point);
BOOL OffsetRect(RECT* rect, int dx, int dy);
BOOL InflateRect(RECT* rect, int dx, int dy);
BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* out, const RECT* a, const RECT* b);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL CopyRect(RECT* out, const RECT* in);

// Windows last error, shared with the rest of the platform layer.
DWORD GetLastError();
void SetLastError(DWORD code);

}  // namespace win
